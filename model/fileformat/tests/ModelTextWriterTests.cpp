/*
 * Checks the XML that the text writer makes of an attributed string. A test builds a short text
 * run by run, writes it with the flags under test and compares the markup, either whole, by the
 * order of its tags or by counting elements. The helper that returns the inside of the text
 * element keeps pooled objects out of these comparisons, so styles and overrides show up there as
 * references such as cs-0 or co-0. Tests that also need the writer's count of invalid placeholders
 * look at the complete result instead.
 */
#include "model/fileformat/tests/FileFormatTestSupport.h"

#include "model/content/TQHyperlink.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "model/styles/TQListLevel.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using namespace fileformattest;

// What the text is written as inside its element.
std::string written(const AttributedString& text, std::uint32_t flags) {
    const QByteArray root = rootContent(writeText(text, flags));
    // The opening tag of the text element takes 6 characters and the closing one 7, 13 together:
    // of 20 characters, mid(6, 7) leaves the 7 between them. This holds as long as the tag carries
    // no attributes.
    return root.mid(6, root.size() - 13).toStdString();
}

// The positions of the tags in the XML, in order; -1 for one that is missing.
std::vector<qsizetype> positions(const QByteArray& xml, std::initializer_list<const char*> tags) {
    std::vector<qsizetype> out;
    qsizetype from = 0;
    for (const char* tag : tags) {
        const qsizetype at = xml.indexOf(tag, from);
        out.push_back(at);
        // The next search starts one character behind this hit, so a tag listed twice has to occur
        // twice. After a miss the start stays where it was, and the later tags are still looked
        // for.
        if (at >= 0) from = at + 1;
    }
    return out;
}

TEST(ModelTextWriter, DocumentTextWritesPageRangesSectionsListsParagraphsAndRuns) {
    const Styles s;
    AttributedString text;
    append(text, QStringLiteral("Item\r"),
           s.documentRun({{kListStyleKey, s.list}, {kListLevel, ObjectRef(TQListLevel::listLevelWithValue(2))}}));
    append(text, QStringLiteral("Plain"), s.documentRun());
    append(text, QString(QChar(TQEndOfTextCharacter)), s.documentRun());

    const QByteArray xml = QByteArray::fromStdString(written(text, 3));
    const auto at = positions(xml, {"<page-range style='pgs-0'", "<section style='ss-0' column-order='ltr'",
                                    "<list style='ls-0'", "<p style='ps-0' dir='ltr' list-level='2'",
                                    "<c style='cs-0'>Item</c>", "</p>", "</list>", "<p style='ps-0' dir='ltr'>",
                                    "<c style='cs-0'>Plain</c>", "</p>", "</section>", "</page-range>"});
    // Since positions searches forward, a value of 0 or more proves the order as well as the
    // presence of a tag: the list has to close before the plain paragraph opens.
    for (std::size_t i = 0; i < at.size(); ++i) EXPECT_GE(at[i], 0) << i << "\n" << xml.toStdString();
    EXPECT_FALSE(xml.contains("\x03")) << "the end of text is a paragraph break, never written";
}

TEST(ModelTextWriter, SpecialCharactersAndBreaks) {
    const Styles s;
    struct Case {
        const char* name;
        QString text;
        std::uint32_t flags;
        const char* expected;
    };
    // A return or break character ends up as structure or as a tag depending on the flags. In flat
    // text "one", return, "two", return gives one line break, as the last return is dropped; with
    // flag 2 a column break closes its paragraph and b starts another.
    const Case cases[] = {
        {"document variable 11", QString(QChar(0xF7F5)), 0, "<c style='cs-0'><document-variable index='11'/></c>"},
        {"fields and tab", QStringLiteral("a\tb") + QChar(0xF800) + QChar(0xF6FF) + QChar(0x00AD), 0,
         "<c style='cs-0'>a<tab/>b<page-number/><total-number-of-pages/><soft-hyphen/></c>"},
        {"U+F700 is character data", QString(QChar(0xF700)), 0, "<c style='cs-0'>\xEF\x9C\x80</c>"},
        {"flat text keeps its inner paragraph breaks as line breaks", QStringLiteral("one\rtwo\r"), 0,
         "<c style='cs-0'>one<line-break/>two</c>"},
        {"a page break in flat text leaves only its tag", QStringLiteral("one\ftwo"), 0,
         "<c style='cs-0'>one<page-break/>two</c>"},
        {"a paragraph that is only its break has one run", QStringLiteral("\r"), 2,
         "<p style='ps-0' dir='ltr'><c style='cs-0'/></p>"},
        {"column break ends the paragraph", QStringLiteral("a") + QChar(TQColumnBreakCharacter) + QStringLiteral("b"),
         2,
         "<p style='ps-0' dir='ltr'><c style='cs-0'>a<column-break/></c></p><p style='ps-0' dir='ltr'>"
         "<c style='cs-0'>b</c></p>"},
    };
    for (const Case& c : cases) {
        AttributedString text;
        // Flag 2 writes paragraph elements, which refer to a paragraph style, so these cases need
        // runs that carry one. Flat text gets character attributes alone.
        append(text, c.text, c.flags & 2 ? s.paragraphRun() : s.run());
        EXPECT_EQ(written(text, c.flags), c.expected) << c.name;
    }
}

TEST(ModelTextWriter, SelectionSentinelsAreTagsOnlyWhereMarked) {
    const Styles s;
    AttributedString text;
    append(text, QString(QChar(TQSelectionAnchorCharacter)),
           s.run({{kSelectionSentinelKey, ObjectRef(TQBool::yes())}}));
    append(text, QStringLiteral("x") + QChar(TQSelectionAnchorCharacter) + QChar(TQSelectionInsertionPointCharacter),
           s.run());
    // The first anchor has the mark and becomes a tag. The second anchor and the insertion point
    // have none and stay character data, the UTF-8 bytes of U+F300 and U+F302.
    EXPECT_EQ(written(text, 0), "<c style='cs-0'><selection-anchor/>x\xEF\x8C\x80\xEF\x8C\x82</c>");
}

TEST(ModelTextWriter, RunsSharingOneElementAndWhatOpensANewOne) {
    const Styles s;
    const auto annotation = makeAnnotation(7, AttributedString::make(QStringLiteral("note")));
    const ObjectRef annotations = makeRef<Set>(Set{annotation});
    AttributedString text;
    append(text, QStringLiteral("a"), s.run());
    append(text, QStringLiteral("b"), s.run({{kAnnotationsKey, annotations}}));
    append(text, QStringLiteral("c"), s.run({{kCharacterSpellingKey, ObjectRef(TQBool::yes())}}));
    append(text, QStringLiteral("d"), s.run({{kCharacterMainSizeKey, Number::withDouble(20)}}));
    append(text, QStringLiteral("e"), s.run({{kMarkerKey, ObjectRef(TQMarkerType::markerTypeWithValue(2))}}));
    // The annotation and the spelling key do not break the run element: a, b and c share one, with
    // the annotation set as markers around b. The changed size needs an override and the marker an
    // attribute of the element, so d and e get elements of their own.
    EXPECT_EQ(written(text, 0), "<c style='cs-0'>a<annotation-start-marker annotation='an-0'/>b"
                                "<annotation-end-marker annotation='an-0'/>c</c><c style='cs-0' over='co-0'>d</c>"
                                "<c style='cs-0' marker='" +
                                    TQMarkerType::markerTypeWithValue(2)->tqxmlValue().toStdString() + "'>e</c>");
    // Searches the complete archive, pooled objects included, so the spelling key cannot have been
    // stored as an override either.
    EXPECT_FALSE(writeText(text, 0).contains("characterSpellingKey"));
}

TEST(ModelTextWriter, SurrogatePairsStayWhole) {
    const Styles s;
    // A run boundary between the two units of a pair: the pair is written whole with the first.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    AttributedString text;
    // The first run ends in the high unit and the second starts with the low one. The first
    // element therefore gets the four UTF-8 bytes of the whole character, and the second, with its
    // changed size, is left with b.
    append(text, QStringLiteral("a") + emoji.at(0), s.run());
    append(text, QString(emoji.at(1)) + QStringLiteral("b"), s.run({{kCharacterMainSizeKey, Number::withDouble(20)}}));
    EXPECT_EQ(written(text, 0), "<c style='cs-0'>a\xF0\x9F\x98\x80</c><c style='cs-0' over='co-0'>b</c>");
}

TEST(ModelTextWriter, BaseVariationOnlyAsStored) {
    const Styles s;
    struct Case {
        const char* name;
        std::uint32_t flags;
        int variation;  // -1: none
        bool writesVar;
    };
    // A var attribute appears for variation 3 at any rate, for variation 0 only with flag 16, and
    // not at all where none is stored. So flag 16 keeps a stored 0 apart from a missing one.
    const Case cases[] = {
        {"base variation", 0, 0, false},
        {"base variation as stored", 16, 0, true},
        {"no variation as stored", 16, -1, false},
        {"alternate variation", 0, 3, true},
    };
    for (const Case& c : cases) {
        AttributedString text;
        auto attributes = s.run();
        // For -1 the key is left out altogether, which is not the same as storing variation 0.
        if (c.variation >= 0)
            attributes->setObjectForKey(
                ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(c.variation)),
                kCharacterStyleVariationKey);
        append(text, QStringLiteral("v"), attributes);
        EXPECT_EQ(written(text, c.flags).find(" var='") != std::string::npos, c.writesVar) << c.name;
    }
}

TEST(ModelTextWriter, PlaceholdersWithoutTheirObjectAreCounted) {
    const Styles s;
    LogCapture log;
    AttributedString text;
    // None of the three characters has its object among the run's attributes. Each is replaced by
    // an error text and counted, and the table at index 2 is the offset named in the log.
    append(text, QString(QChar(TQHyperlinkCharacter)) + QChar(TQNoteCharacter) + QChar(TQTableCharacter), s.run());
    const Written w = write(TextsRoot({{QStringLiteral("text"), makeRef<AttributedString>(text), 0}}));
    EXPECT_TRUE(w.xml.contains("[### error - invalid hyperink ###][### error - invalid note ###]"
                               "[### error - invalid table ###]"))
        << w.xml.toStdString();
    EXPECT_EQ(w.invalidPlaceholders, 3u);
    EXPECT_TRUE(log.messages().join('\n').contains("table character with no table data at offset 2"));
}

TEST(ModelTextWriter, InlineElementsCoverTheirRuns) {
    const Styles s;
    const ContentKindsScope kinds;
    AttributedString text;
    const auto link = TQHyperlink::hyperlinkWithDisplayText(*AttributedString::make(QStringLiteral("abc")),
                                                            QStringLiteral("https://example.org/"));
    text.appendAttributedString(*link->modelString(*s.run()));
    const std::uint64_t tables = text.length();
    append(text, QString(QChar(TQTableCharacter)).repeated(3), s.run());
    // The three table characters get different objects, two with identification 5 and one with 6.
    // Neighbours of one identification are parts of one table: that makes two table elements, but
    // three row groups, one for each character.
    text.addAttributeValueRange(kInlineTableKey, table(5, {1, 2}), Range{tables, 1});
    text.addAttributeValueRange(kInlineTableKey, table(5, {3, 4}), Range{tables + 1, 1});
    text.addAttributeValueRange(kInlineTableKey, table(6, {5}), Range{tables + 2, 1});
    const QByteArray xml = QByteArray::fromStdString(written(text, 0));
    EXPECT_EQ(xml.count("<hyperlink"), 1) << "one element for the hyperlink's run";
    EXPECT_EQ(xml.count("<table>"), 2) << "a table of another identification is a table of its own";
    EXPECT_EQ(xml.count("<row-group>"), 3) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<identification value='6'/>"));
    EXPECT_TRUE(xml.contains("<cell n='4'/>")) << xml.toStdString();
}

TEST(ModelTextWriter, AdjacentListsOfDifferentStylesStayApart) {
    const Styles s;
    const auto other = TQListStyle::withListStyleNameCharacterStyle(QStringLiteral("Other"), s.character);
    // The level is the same in the three paragraphs, so the list style is the only list attribute
    // that differs. The first two paragraphs share a list element, and the third opens a second
    // one that refers to ls-1.
    const ObjectRef level = TQListLevel::listLevelWithValue(1);
    AttributedString text;
    append(text, QStringLiteral("one\r"), s.paragraphRun({{kListStyleKey, s.list}, {kListLevel, level}}));
    append(text, QStringLiteral("two\r"), s.paragraphRun({{kListStyleKey, s.list}, {kListLevel, level}}));
    append(text, QStringLiteral("three"), s.paragraphRun({{kListStyleKey, other}, {kListLevel, level}}));
    const QByteArray xml = QByteArray::fromStdString(written(text, 2));
    EXPECT_EQ(xml.count("<list "), 2) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<list style='ls-1'>")) << xml.toStdString();
}

}  // namespace

}  // namespace kavrit
