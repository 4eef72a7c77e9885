/*
 * Builds small attributed strings whose placeholder characters carry tables, notes, links, dates
 * and other inline objects, flattens them in place, and compares the text and attributes that
 * remain. Many cases go through sentence(), which puts a run of placeholders between two pieces of
 * host text and closes with the end-of-text character, and then through flatten() with a mask of
 * kinds and a set of options. The last group leaves flattening aside and checks how annotation
 * sets over a range are merged, split and dropped when one annotation is added, removed or
 * updated.
 */
#include "model/strings/TQFlattening.h"

#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/tests/LogCapture.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

QString repeated(char16_t c, int n) { return QString(n, QChar(c)); }

// The cell covers one column and one row, with x as the column and y as the row. The tests list
// their cells row by row, so the vector order and the coordinates agree.
Ref<const TQTableCell> cellAt(std::int64_t x, std::int64_t y, Ref<AttributedString> contents) {
    return makeRef<FakeCell>(std::move(contents), TQGridRectMake(x, y, 1, 1));
}

// A date shown as the day it is shown on.
Ref<const TQInlineDate> isoDate() {
    // The fixed format lets a test build the expected text by formatting the current date in the
    // same way.
    return makeRef<TQInlineDate>(TQInlineDateType::DocumentCreationDate, QStringLiteral("yyyy-MM-dd"));
}

Ref<const TQStoryPoint> storyPoint(const QString& name) {
    return makeRef<TQStoryPoint>(name, std::nullopt, std::nullopt, 0, 0, nullptr, nullptr, 0);
}

// A cross reference is only recognised by being there.
class FakeReference final : public Object {};

// Attributes for the placeholder run inside sentence(). Style and alignment repeat those of the
// surrounding text, so the inline key is the one thing that sets the placeholders apart from their
// host.
Ref<const Dictionary> with(const QString& key, ObjectRef object) {
    return attrs({{key, std::move(object)}, {kCharacterStyleKey, box("host")}, {xml_alignment, box("left")}});
}

// The end-of-text character is added after the last piece, so callers leave it out. The result is
// one longer than the three parts together: "One", one placeholder and " two" give 3 + 1 + 4 + 1 =
// 9 characters.
Ref<AttributedString> sentence(const QString& before, const QString& placeholders,
                               Ref<const Dictionary> inlineAttributes, const QString& after) {
    auto s = text(before, attrs({{kCharacterStyleKey, box("host")}, {xml_alignment, box("left")}}));
    append(*s, placeholders, std::move(inlineAttributes));
    append(*s, after + kEOT, attrs({{kCharacterStyleKey, box("host")}, {xml_alignment, box("left")}}));
    return s;
}

// Works on s itself, so a test that needs the earlier text has to keep a copy before calling.
void flatten(AttributedString& s, std::uint32_t mask, const TQFlatteningOptions& options = {}) {
    flattenDiggingPlaces(s, mask, options);
}

// Goes character by character rather than by run, so a key left behind on a single character is
// still found. It asks whether the key is present, whatever its value.
bool anyInlineAttribute(const AttributedString& s) {
    for (std::uint64_t i = 0; i < s.length(); ++i)
        for (const QString& key : allInlineAttributes())
            if (s.attributesAtIndex(i)->containsKey(key)) return true;
    return false;
}

class Flattening : public ::testing::Test {
protected:
    // GoogleTest runs this once, before the first test of the suite, so the character database is
    // set up before any string here is built or flattened.
    static void SetUpTestSuite() { initializeCharacterDatabase(); }
};

TEST_F(Flattening, TableBecomesTabbedRowsInItsParagraph) {
    // Cells are aligned right and styled "cell" while the host is aligned left and styled "host",
    // so the checks at the end can tell which side each attribute came from.
    auto cellText = [](const char* letter) {
        return text(QString::fromUtf8(letter) + kEOT,
                    attrs({{kCharacterStyleKey, box("cell")}, {xml_alignment, box("right")}}));
    };
    const auto table = makeRef<FakeTable>(
        std::vector<Ref<const TQTableCell>>{cellAt(0, 0, cellText("a")), cellAt(1, 0, cellText("b")),
                                            cellAt(0, 1, cellText("c")), cellAt(1, 1, cellText("d"))});
    auto s = sentence(QStringLiteral("X"), QString(QChar(TQTableCharacter)), with(kInlineTableKey, table),
                      QStringLiteral("Y"));

    flatten(*s, TQDiggingPlaceAll);
    // Cells in a row are joined by a tab and each row ends in a paragraph break: "a", tab, "b",
    // break, then "c", tab, "d", break. The end-of-text characters of the cells do not appear; the
    // one left is the host's.
    EXPECT_EQ(s->string(), QStringLiteral("Xa\tb\rc\td\rY") + kEOT);
    EXPECT_FALSE(anyInlineAttribute(*s));
    // The cells keep their character attributes; the host paragraph's attributes hold over them.
    const auto cellAttributes = s->attributesAtIndex(1);
    // Index 1 is the "a" of the first cell, directly after the "X".
    EXPECT_EQ(cellAttributes->stringForKey(kCharacterStyleKey), QStringLiteral("cell"));
    EXPECT_EQ(cellAttributes->stringForKey(xml_alignment), QStringLiteral("left"));
}

TEST_F(Flattening, TableInsideATableCellIsFlattenedToo) {
    const auto inner = makeRef<FakeTable>(
        std::vector<Ref<const TQTableCell>>{cellAt(0, 0, text("i" + kEOT)), cellAt(1, 0, text("j" + kEOT))});
    // The outer cell holds nothing but the inner table's placeholder and the end of text, so all
    // the visible text has to come from the second level.
    auto outerCell = text(QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, inner}}));
    append(*outerCell, kEOT);
    const auto outer = makeRef<FakeTable>(std::vector<Ref<const TQTableCell>>{cellAt(0, 0, outerCell)});
    auto s = text(QString(QChar(TQTableCharacter)), attrs({{kInlineTableKey, outer}}));
    append(*s, kEOT);

    // The inner table gives "i", tab, "j", break; the outer table's single row then adds its own
    // break, which is why two stand before the end of text.
    flatten(*s, TQDiggingPlaceTable);
    // The inner table's rows stand where it stood in the outer table's only row.
    EXPECT_EQ(s->string(), QStringLiteral("i\tj\r\r") + kEOT);
}

// Unlike a table's cells, a note's text does not take over the paragraph attributes of its host:
// the alignment is absent from the inserted characters, and only what the note's text carried
// itself is there.
TEST_F(Flattening, NoteInTheMiddleOfASentenceBecomesItsTextAndASpace) {
    const auto note = makeRef<FakeNote>(text("note" + kEOT, attrs({{kCharacterStyleKey, box("noteText")}})));
    auto s = sentence(QStringLiteral("One"), QString(QChar(TQNoteCharacter)), with(kInlineNoteKey, note),
                      QStringLiteral(" two"));
    flatten(*s, TQDiggingPlaceNote);
    // The note's end-of-text character turns into a space, and the host's " two" brings its own,
    // hence two spaces in a row.
    EXPECT_EQ(s->string(), QStringLiteral("Onenote  two") + kEOT);
    // Index 3 is the first character after "One", the "n" of the note.
    const auto noteAttributes = s->attributesAtIndex(3);
    EXPECT_EQ(noteAttributes->stringForKey(kCharacterStyleKey), QStringLiteral("noteText"));
    EXPECT_FALSE(noteAttributes->containsKey(xml_alignment));
    EXPECT_FALSE(noteAttributes->containsKey(kInlineNoteKey));
    // The note is shared with whoever else holds it, so flattening must leave its stored text as
    // it was, end-of-text character included.
    EXPECT_EQ(note->text()->string(), "note" + kEOT);
}

// Each pass replaces the placeholder by "n", a new placeholder and a space, so without a limit the
// work would never end. The limit shows in the counts: 64 levels are expanded, giving 64 times
// "n", and the placeholder of the next level stays in the text.
TEST_F(Flattening, NoteHoldingItselfStopsAtTheNestingLimit) {
    const auto noteText = text("n" + kEOT);
    const auto note = makeRef<FakeNote>(noteText);
    // Inserted at 1, between the "n" and the end of text. From here the note holds the text and
    // the text's attributes hold the note, so reference counting alone can't free either of them.
    noteText->insertAttributedStringAtIndex(*text(QString(QChar(TQNoteCharacter)), attrs({{kInlineNoteKey, note}})), 1);
    auto s = text(QString(QChar(TQNoteCharacter)), attrs({{kInlineNoteKey, note}}));
    append(*s, kEOT);
    flatten(*s, TQDiggingPlaceNote);
    EXPECT_EQ(s->string().count(QChar(TQNoteCharacter)), 1);
    EXPECT_EQ(s->string().count(QLatin1Char('n')), 64);
    noteText->deleteCharactersInRange(Range{1, 1});  // breaks the cycle
}

// The number of placeholder characters has no bearing on the result: nine reference characters
// become one "<ref>", and five link characters become the four of "site". The host's "<" and ">"
// on either side show that neither too much nor too little was replaced.
TEST_F(Flattening, ShownTextsReplaceTheirWholeRange) {
    const QDateTime before = QDateTime::currentDateTime();
    struct Case {
        const char* what;
        QString placeholders;
        QString key;
        ObjectRef object;
        QString shown;
    };
    // The end of text is handled by kind. An autotitle drops it, so "Fig" stays "Fig", while a
    // text box turns it into a space and gives "boxed ". A cross reference and an image have no
    // text to offer and show a fixed word.
    const Case cases[] = {
        {"autotitle", repeated(TQAutotitleCharacter, 3), kInlineAutotitleKey, makeAutotitle(text("Fig" + kEOT)),
         QStringLiteral("Fig")},
        {"citation", repeated(TQCitationCharacter, 2), kInlineExternalCitationKey,
         makeCitation(text(QStringLiteral("[1]"))), QStringLiteral("[1]")},
        {"hyperlink", repeated(TQHyperlinkCharacter, 5), kHyperlinkKey, makeHyperlink(QStringLiteral("site")),
         QStringLiteral("site")},
        {"live locator", repeated(TQLiveLocatorCharacter, 4), xml_live_locator,
         makeRef<TQLiveLocator>(QStringLiteral("p. 4"), QStringLiteral("t")), QStringLiteral("p. 4")},
        {"cross reference", repeated(TQReferenceCharacter, 9), kInlineReferenceKey, makeRef<FakeReference>(),
         QStringLiteral("<ref>")},
        {"story point", repeated(TQStoryPointCharacter, 1), kInlineStoryPointKey, storyPoint(QStringLiteral("Scene")),
         QStringLiteral("Scene")},
        {"text box", repeated(TQGraphicObjectCharacter, 1), kInlineElementObjectKey,
         makeRef<FakeTextBox>(text("boxed" + kEOT)), QStringLiteral("boxed ")},
        {"image", repeated(TQGraphicObjectCharacter, 1), kInlineElementObjectKey, makeRef<FakeImage>(),
         QStringLiteral("<graphic>")},
        // Today's date, not the date the element was written.
        {"date", repeated(TQDateCharacter, 1), kInlineDateKey, isoDate(),
         before.toString(QStringLiteral("yyyy-MM-dd"))},
    };
    // A fresh string for each case, since flattening changes it. The name of the case is printed
    // on failure because the loop hides which one ran.
    for (const Case& c : cases) {
        auto s = sentence(QStringLiteral("<"), c.placeholders, with(c.key, c.object), QStringLiteral(">"));
        flatten(*s, TQDiggingPlaceAll);
        EXPECT_EQ(s->string(), "<" + c.shown + ">" + kEOT) << c.what;
        EXPECT_FALSE(anyInlineAttribute(*s)) << c.what;
    }
}

TEST_F(Flattening, WhatHasNothingToShowStaysAndTheMaskChoosesTheKinds) {
    // Three placeholders with nothing to show: a link with an empty text, a note character without
    // a note attribute, and a story point with an empty name. The date at the end is the one that
    // could be replaced.
    auto s = sentence(QString(), repeated(TQHyperlinkCharacter, 1), with(kHyperlinkKey, makeHyperlink(QString())),
                      QString());
    append(*s, QString(QChar(TQNoteCharacter)));  // without its note
    append(*s, QString(QChar(TQStoryPointCharacter)), with(kInlineStoryPointKey, storyPoint(QString())));
    append(*s, QString(QChar(TQDateCharacter)), with(kInlineDateKey, isoDate()));
    const QString unchanged = s->string();
    auto copy = makeRef<AttributedString>(*s);

    // With dates masked out, the other kinds are visited but must leave their placeholders
    // standing rather than delete them.
    flatten(*copy, TQDiggingPlaceAll & ~TQDiggingPlaceDate);
    EXPECT_EQ(copy->string(), unchanged);
    // An empty mask leaves even the date alone, so the change in the next call is due to the date
    // bit.
    flatten(*copy, 0);
    EXPECT_EQ(copy->string(), unchanged);
    flatten(*copy, TQDiggingPlaceDate);
    EXPECT_EQ(copy->string().indexOf(QChar(TQDateCharacter)), -1);
}

TEST_F(Flattening, ShortDisplayTextDoesNotHideWhatFollows) {
    // A live locator showing less than the characters it occupies, directly before a date.
    auto s =
        sentence(QString(), repeated(TQLiveLocatorCharacter, 5),
                 with(xml_live_locator, makeRef<TQLiveLocator>(QStringLiteral("p"), QStringLiteral("t"))), QString());
    // Offset 5 is just behind the five locator characters. Once they shrink to "p" the date stands
    // at 1, so a scan that went on from the old offset 5 would step over it.
    s->insertAttributedStringAtIndex(*text(QString(QChar(TQDateCharacter)), with(kInlineDateKey, isoDate())), 5);
    flatten(*s, TQDiggingPlaceAll);
    EXPECT_EQ(s->string(), "p" + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd")) + kEOT);
}

// The mask is 0 here, so the two removal options are tested by themselves. Custom inline
// characters form one group; bookmark, index mark and story point characters form the other. The
// custom character occurs twice, once between characters of the other group and once before the
// "b".
TEST_F(Flattening, InlineCharactersAreDeletedByKind) {
    QString raw = QStringLiteral("a");
    for (const char16_t c : {TQBookmarkCharacter, TQCustomInlineCharacter, TQIndexMarkCharacter, TQStoryPointCharacter,
                             TQCustomInlineCharacter})
        raw.append(QChar(c));
    raw += QStringLiteral("b") + kEOT;
    struct Case {
        bool normal;
        bool custom;
        QString result;
    };
    const Case cases[] = {
        {false, true,
         QStringLiteral("a") + QChar(TQBookmarkCharacter) + QChar(TQIndexMarkCharacter) + QChar(TQStoryPointCharacter) +
             QStringLiteral("b") + kEOT},
        {true, false,
         QStringLiteral("a") + QChar(TQCustomInlineCharacter) + QChar(TQCustomInlineCharacter) + QStringLiteral("b") +
             kEOT},
        {true, true, QStringLiteral("ab") + kEOT},
        {false, false, raw},
    };
    for (const Case& c : cases) {
        auto s = text(raw);
        flatten(*s, 0, {.removeNormalInlines = c.normal, .removeCustomInlines = c.custom});
        EXPECT_EQ(s->string(), c.result) << c.normal << c.custom;
    }
}

// The carriage return, the form feed 0x000C and the end-of-text character each become one space,
// so the result ends in a space and has no end of text.
TEST_F(Flattening, ParagraphBreaksBecomeSpaces) {
    auto s = text("one\rtwo" + QString(QChar(0x000C)) + "three" + kEOT);
    flatten(*s, 0, {.flattenParagraphs = true});
    EXPECT_EQ(s->string(), QStringLiteral("one two three "));
}

TEST_F(Flattening, EverythingAtOnceGivesPlainText) {
    const auto note = makeRef<FakeNote>(text("n\rm" + kEOT));
    auto s = sentence(QStringLiteral("a\rb"), QString(QChar(TQNoteCharacter)), with(kInlineNoteKey, note),
                      QStringLiteral("c"));
    // The bookmark goes between "a" and the break, so removing it must not disturb the break that
    // follows.
    s->insertAttributedStringAtIndex(*text(QString(QChar(TQBookmarkCharacter))), 1);
    flatten(*s, TQDiggingPlaceAll,
            {.removeNormalInlines = true, .removeCustomInlines = true, .flattenParagraphs = true});
    // The note's text has a break of its own, which also has to become a space. "a", space, "b" is
    // followed by the note's "n m " and then by "c" with the host's end of text as the last space.
    EXPECT_EQ(s->string(), QStringLiteral("a bn m c "));
}

// ---- Annotation sets

Ref<const Set> annotationsAt(const AttributedString& s, std::uint64_t i) {
    // The result is null where the character has no annotation set, so tests assert it before
    // looking inside.
    return Ref<const Set>(s.attributesAtIndex(i)->valueForKey<Set>(kAnnotationsKey));
}

// The range of the operation covers two runs with different sets, and each has to be changed on
// its own terms instead of getting one common set.
TEST_F(Flattening, AddingAndRemovingOverAHalfCoveredRangeRestoresTheFirstSet) {
    const auto x = makeAnnotation(1, text("x"));
    const auto y = makeAnnotation(2, text("y"));
    auto s = text(QStringLiteral("abcd"));
    // Only "ab" starts with a set; "cd" has no annotation key at all.
    s->addAttributeValueRange(kAnnotationsKey, makeRef<Set>(Set{y}), Range{0, 2});

    annotationBottleneckWithAnnotationOperationRange(*s, x, kTQAnnotationOperationAdd, Range{0, 4});
    ASSERT_TRUE(annotationsAt(*s, 0));
    EXPECT_TRUE(annotationsAt(*s, 0)->isEqual(Set{x, y}));
    EXPECT_TRUE(annotationsAt(*s, 3)->isEqual(Set{x}));

    annotationBottleneckWithAnnotationOperationRange(*s, x, kTQAnnotationOperationRemove, Range{0, 4});
    ASSERT_TRUE(annotationsAt(*s, 1));
    EXPECT_TRUE(annotationsAt(*s, 1)->isEqual(Set{y}));
    // When the last annotation goes, the key goes with it. An empty set left behind would differ
    // from the untouched text.
    EXPECT_FALSE(s->attributesAtIndex(2)->containsKey(kAnnotationsKey));
    // The two runs are "ab" with y and "cd" without a set; splits made along the way must not
    // remain.
    EXPECT_EQ(s->runCount(), 2u);
}

TEST_F(Flattening, RemovingAnAbsentAnnotationLogsAndChangesNothing) {
    const auto x = makeAnnotation(1, text("x"));
    const auto y = makeAnnotation(2, text("y"));
    auto s = text(QStringLiteral("ab"));
    // "a" has a set that lacks x and "b" has no set, so both ways of being absent lie in the
    // range.
    s->addAttributeValueRange(kAnnotationsKey, makeRef<Set>(Set{y}), Range{0, 1});
    const auto before = makeRef<AttributedString>(*s);

    LogCapture log;
    annotationBottleneckWithAnnotationOperationRange(*s, x, kTQAnnotationOperationRemove, Range{0, 2});
    EXPECT_TRUE(s->isEqualToAttributedString(*before));
    ASSERT_FALSE(log.messages().isEmpty());
    // The number of messages is left open, but there must be at least one and each must read the
    // same.
    for (const QString& message : log.messages())
        EXPECT_EQ(
            message,
            QStringLiteral("_annotationBottleneckWithAnnotationID:annotation:operation:range: no attribute to remove"));
}

// The match is by identifier, not by object: first and revised both have 7, so revised takes the
// place of first while other, with 8, stays.
TEST_F(Flattening, UpdateReplacesTheAnnotationWithTheSameIdentifier) {
    const auto first = makeAnnotation(7, text("old"));
    const auto other = makeAnnotation(8, text("other"));
    const auto revised = makeAnnotation(7, text("new"));
    auto s = text(QStringLiteral("abc"));
    s->addAttributeValueRange(kAnnotationsKey, makeRef<Set>(Set{first, other}), Range{0, 2});

    annotationBottleneckWithAnnotationOperationRange(*s, revised, kTQAnnotationOperationUpdate, Range{0, 3});
    EXPECT_TRUE(annotationsAt(*s, 0)->isEqual(Set{other, revised}));
    // The "c" lay inside the updated range but never had the annotation. An update replaces; it
    // does not add.
    EXPECT_FALSE(s->attributesAtIndex(2)->containsKey(kAnnotationsKey));

    // The range runs from 2 to 7 in a string of three characters, so the call must throw.
    EXPECT_THROW(annotationBottleneckWithAnnotationOperationRange(*s, revised, kTQAnnotationOperationAdd, Range{2, 5}),
                 Exception);
}

}  // namespace

}  // namespace kavrit
