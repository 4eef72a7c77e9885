/*
 * Tests the counting of characters, words, paragraphs and inline elements, mostly by building a
 * small attributed string and comparing the counters with totals worked out by hand. Placeholder
 * characters carry the inline objects, whose own texts add to the counts of the text around them.
 * The last tests look at the buffer the counter reads through and at the result the string model
 * keeps between calls, which depends on the options and is dropped when the text is edited through
 * the model.
 */
#include "model/strings/TQSAStatistics.h"
#include "model/strings/TQString.h"
#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/content/TQAutotitleFormat.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

// Starts from a fresh counter for each call, so nothing carries over between two counts, and
// covers the whole string without an autotitle setup.
TQGeneralStatistics count(const AttributedString& s, std::uint64_t options = 0) {
    TQGeneralStatistics statistics;
    collectGeneralStatisticsInRangeAutotitleSetupOptionsScanPageRanges(s, &statistics, Range{0, s.length()}, nullptr,
                                                                       options, true);
    return statistics;
}

Ref<AttributedString> withInline(const QString& before, char16_t character, int runLength, const QString& key,
                                 const ObjectRef& object, const QString& after = QString()) {
    auto s = text(before);
    // All runLength characters carry the same object in one attribute, so the run stands for a
    // single element however long it is.
    append(*s, QString(runLength, QChar(character)), attrs({{key, object}}));
    append(*s, after);
    return s;
}

Ref<const TQTable> tableOf(const QString& cellText, std::uint64_t identification) {
    // The identification is chosen by the caller, because the table counter goes by it: separate
    // table objects with the same number count as one table.
    return makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{makeRef<FakeCell>(text(cellText))}, identification);
}

class Statistics : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initializeCharacterDatabase(); }
};

TEST_F(Statistics, CharactersWordsAndParagraphsOfPlainText) {
    // Blanks, punctuation and breaks are left out unless their option is set. "a, b." with
    // punctuation gives a, comma, b and full stop, 4, without the blank; "1,000" gives 5 without
    // that option, as the separator belongs to the number.
    const struct {
        const char* label;
        QString text;
        std::uint64_t options;
        std::uint64_t characters, words, paragraphs;
    } cases[] = {
        {"two words", QStringLiteral("Hello world"), 0, 10, 2, 1},
        {"blanks counted", QStringLiteral("Hello world"), kTQStatisticsCountBlanks, 11, 2, 1},
        {"a number with a separator is one word", QStringLiteral("1,000"), 0, 5, 1, 1},
        {"punctuation counted", QStringLiteral("a, b."), kTQStatisticsCountPunctuation, 4, 2, 1},
        {"a break ends the paragraph", QStringLiteral("ab\r"), 0, 2, 1, 1},
        {"an empty paragraph is not counted", QStringLiteral("a\r\r"), 0, 1, 1, 1},
        {"breaks counted but not the end of text", QStringLiteral("a\rb") + kEOT, kTQStatisticsCountBreaks, 3, 2, 2},
        {"a combining mark adds nothing", QStringLiteral("e\u0301"), 0, 1, 1, 1},
        {"ideographs are a word each", QStringLiteral("\u65E5\u672C"), 0, 2, 2, 1},
        {"a document variable is a word", QStringLiteral("a ") + QChar(TQFirstDocumentVariableCharacter), 0, 2, 2, 1},
        {"a surrogate pair is one character", QStringLiteral("\U0001D400b"), 0, 2, 1, 1},
        {"empty", QString(), 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const TQGeneralStatistics s = count(*text(c.text), c.options);
        EXPECT_EQ(s.documentCharacterCount, c.characters) << c.label;
        EXPECT_EQ(s.documentWordCount, c.words) << c.label;
        EXPECT_EQ(s.documentParagraphCount, c.paragraphs) << c.label;
    }
}

TEST_F(Statistics, InlineElementsAddTheirTextsAndCounts) {
    const auto link =
        withInline(QStringLiteral("x "), TQHyperlinkCharacter, 4, kHyperlinkKey, makeHyperlink(QStringLiteral("abc")));
    TQGeneralStatistics s = count(*link);
    // x and the three letters of "abc" make 4. The four placeholder characters do not count
    // themselves; the link's own text does.
    EXPECT_EQ(s.documentCharacterCount, 4u);
    EXPECT_EQ(s.documentWordCount, 2u);
    EXPECT_EQ(s.documentParagraphCount, 1u);
    EXPECT_EQ(s.hyperlinkCount, 1u);

    const auto citation = makeCitation(text(QStringLiteral("Doe 2020")));
    // The run is as long as the rendered citation, so that the placeholders match the text they
    // stand for.
    s = count(*withInline(QString(), TQCitationCharacter, int(citation->renderedString()->length()),
                          kInlineExternalCitationKey, citation));
    EXPECT_EQ(s.citationCount, 1u);
    EXPECT_EQ(s.documentWordCount, 2u);
    EXPECT_EQ(s.documentParagraphCount, 1u) << "the main text's paragraph, none of the citation's";

    s = count(
        *withInline(QStringLiteral("a"), TQGraphicObjectCharacter, 1, kInlineElementObjectKey, makeRef<FakeImage>()));
    EXPECT_EQ(s.imageCount, 1u);
    EXPECT_EQ(s.documentCharacterCount, 1u);

    s = count(*withInline(QStringLiteral("a"), TQGraphicObjectCharacter, 1, kInlineElementObjectKey,
                          makeRef<FakeTextBox>(text(QStringLiteral("in box")))));
    EXPECT_EQ(s.imageCount, 0u);
    // "a" and the two words in the box. A text box uses the same placeholder as an image, so the
    // counter must look at the object to tell them apart.
    EXPECT_EQ(s.documentWordCount, 3u);

    s = count(*withInline(QStringLiteral("a"), TQDateCharacter, 1, kInlineDateKey, String::with(QStringLiteral("d"))));
    // Only the "a" counts; the date's placeholder adds no character.
    EXPECT_EQ(s.documentCharacterCount, 1u);
}

TEST_F(Statistics, TablesCountOncePerIdentification) {
    auto s = text(QString());
    // Every turn creates a new table object, but all three share one identification, as the parts
    // of a single table do.
    for (int i = 0; i < 3; ++i)
        append(*s, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, tableOf(QStringLiteral("one"), 4711)}}));
    TQGeneralStatistics st = count(*s);
    EXPECT_EQ(st.tableCount, 1u);
    EXPECT_EQ(st.documentWordCount, 3u);  // the cells of all three row groups

    append(*s, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, tableOf(QStringLiteral("two"), 4712)}}));
    EXPECT_EQ(count(*s).tableCount, 2u);
}

TEST_F(Statistics, NotesAddToTheDocumentAndNoteCounters) {
    auto noteText = text(QStringLiteral("two words "));
    // The note holds a table as well, to show that counting goes on through a note into its cells.
    append(*noteText, QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, tableOf(QStringLiteral("x"), 4713)}}));
    const auto note = makeRef<FakeNote>(noteText);
    const auto s = withInline(QStringLiteral("Main"), TQNoteCharacter, 1, kInlineNoteKey, note);

    const TQGeneralStatistics st = count(*s);
    EXPECT_EQ(st.noteCount, 1u);
    EXPECT_EQ(st.documentWordCount, 4u);  // "Main", the note's two and its cell's one
    EXPECT_EQ(st.notesWordCount, 3u);
    // "two", "words" and the cell's "x": 3 + 5 + 1 = 9. The blanks are left out, and "Main"
    // belongs to the document only.
    EXPECT_EQ(st.notesCharacterCount, 9u);
    EXPECT_EQ(st.tableCount, 1u);
    EXPECT_EQ(st.documentParagraphCount, 1u);

    const TQGeneralStatistics skipped = count(*s, kTQStatisticsSkipNotes);
    EXPECT_EQ(skipped.noteCount, 0u);
    EXPECT_EQ(skipped.documentWordCount, 1u);
    // The only table is inside the note, so skipping notes has to drop it as well.
    EXPECT_EQ(skipped.tableCount, 0u);
}

TEST_F(Statistics, AnAutotitleCountsItsFormatsTextWithoutAParagraph) {
    const auto format = TQAutotitleFormat::autotitleFormatWithElements(
        {TQAutotitleFormatElement::freeTextElementWithText(QStringLiteral("Figure ")),
         TQAutotitleFormatElement::currentLevelNumberElement(), TQAutotitleFormatElement::tabElement(),
         TQAutotitleFormatElement::titleElement()},
        nullptr);
    TQGeneralStatistics st;
    // Starts at 5 and not 0, to show that the call leaves the paragraph count as it was instead of
    // resetting it.
    st.documentParagraphCount = 5;
    collectGeneralStatisticsTitleOptions(*format, &st, QStringLiteral("A cat"), 0);
    // 6 + 1 + 1 + 3 = 11, with the blanks and the tab left out. The tab still separates the number
    // from the title, so "0" and "A" are two words.
    EXPECT_EQ(st.documentCharacterCount, 11u);  // Figure, 0, A, cat
    EXPECT_EQ(st.documentWordCount, 4u);
    EXPECT_EQ(st.documentParagraphCount, 5u);
}

TEST_F(Statistics, TheBufferNeverSplitsASurrogatePair) {
    // The surrogate pair takes units 1023 and 1024, so it would straddle the end of a buffer
    // filled with 1024 units.
    QString long_(1023, QLatin1Char('a'));
    long_ += QStringLiteral("\U0001D400");
    const auto s = text(long_);
    TQStatBuffer buffer;
    std::uint64_t end = 0;
    fillStatBufferAtOffsetBufferEndLimit(*s, buffer, 0, &end, s->length());
    // The fill stops one unit early and leaves the slot zero; the next fill can then start with
    // the complete pair.
    EXPECT_EQ(end, 1023u);
    EXPECT_EQ(buffer[1023], 0);
    const TQGeneralStatistics st = count(*s);
    EXPECT_EQ(st.documentCharacterCount, 1024u);
    // The word runs on across the refill: 1023 letters and the pair make 1024 characters and still
    // one word, so the counter must keep its state between buffers.
    EXPECT_EQ(st.documentWordCount, 1u);
}

TEST_F(Statistics, TheStringModelCountsOnceUntilTheTextChanges) {
    const auto model = TQString::withTextString(*text(QStringLiteral("Hello world") + kEOT), nullptr, false, false);
    TQGeneralStatistics first, second;
    model->collectGeneralStatisticsAutotitleSetupOptions(&first, nullptr, 0);
    // Changing the text behind the string model's back shows whether it counted again.
    model->skankyGetMutableAttributedString().replaceCharactersInRangeWithString(MakeRange(0, 5), QStringLiteral("Hi"));
    model->collectGeneralStatisticsAutotitleSetupOptions(&second, nullptr, 0);
    // The text is now "Hi world" with 7 characters, but the stored result for the same options is
    // returned: still the 10 of "Hello world".
    EXPECT_EQ(second, first);
    model->collectGeneralStatisticsAutotitleSetupOptions(&second, nullptr, kTQStatisticsCountBlanks);
    EXPECT_EQ(second.documentCharacterCount, 8u) << "other options count again";
    model->collectGeneralStatisticsAutotitleSetupOptions(&second, nullptr, 0);
    // Counting with other options has replaced the stored result, so the old 10 is gone and the
    // current text is counted.
    EXPECT_EQ(second.documentCharacterCount, 7u);
    model->insertCharactersAtOffset(QStringLiteral("s"), 2);
    model->collectGeneralStatisticsAutotitleSetupOptions(&second, nullptr, 0);
    EXPECT_EQ(second.documentCharacterCount, 8u) << "a typed character counts again";
    model->skankyGetMutableAttributedString().replaceCharactersInRangeWithString(MakeRange(0, 0), QStringLiteral("x"));
    // An edit through the mutable string does not reset the stored result, as the first change
    // above showed, so it has to be dropped by hand. "xHis world" then gives 9.
    model->invalidateStatisticsCache();
    model->collectGeneralStatisticsAutotitleSetupOptions(&second, nullptr, 0);
    EXPECT_EQ(second.documentCharacterCount, 9u);
}

}  // namespace

}  // namespace kavrit
