// Plain-text export: the golden bytes of each encoding, and what lists, notes, tables, inline
// elements and placeholders become.

#include "interchange/text/TQPlainTextExporter.h"

#include "maps/tests/MapsTestSupport.h"

#include "model/content/TQHyperlink.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStream.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/content/TQTextBox.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQListStyle.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/encoding/TQEncodingNumbers.h"
#include "base/encoding/TQTextEncodingConverters.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Makes a new dictionary on each call, so a test can add list keys to one result without changing
// the paragraphs built before it.
Ref<Dictionary> paragraph(bool rtl = false) {
    auto d = Dictionary::make();
    d->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(rtl)), xml_direction);
    return d;
}

// Appends text with the attributes, and the object under key over it when given.
void append(AttributedString& s, const QString& text, const Ref<Dictionary>& attributes, const QString& key = QString(),
            ObjectRef object = nullptr) {
    // Works on a copy: the caller's dictionary doesn't gain the object, and changing that
    // dictionary later doesn't alter text already appended.
    auto d = makeRef<Dictionary>(*attributes);
    if (object) d->setObjectForKey(object, key);
    s.appendAttributedString(AttributedString(text, Ref<const Dictionary>(d)));
}

Ref<TQNoteStream> stream(const char* name) {
    return makeRef<TQNoteStream>(QString::fromLatin1(name), TQNoteStream::uniqueIdentification(), nullptr, QString(),
                                 1);
}

Ref<TQNoteStreamContainer> container(TQNoteStreamList streams) {
    return makeRef<TQNoteStreamContainer>(std::move(streams), TQFloat::floatWithNumber(60), TQBool::yes(), TQBool::no(),
                                          nullptr, nullptr);
}

// Returns the exporter's text before it is converted to an encoding, so expected values can be
// written as Unicode strings. It passes no autotitle setup, which is why the heading test builds
// its own exporter.
QString plain(const AttributedString& s, const TQNoteStreamContainer* notes = nullptr,
              TQPlainTextExportOptions options = {}, TQPlainTextLastCharacter last = TQPlainTextLastCharacter::drop) {
    TQPlainTextExporter exporter(s, nullptr, nullptr, nullptr, notes, options);
    return exporter.producePlainTextBuffer(nullptr, nullptr, last).getString();
}

QByteArray golden(const char* name) {
    QFile file(QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/plaintext/") + QString::fromLatin1(name));
    // EXPECT rather than ASSERT, since GoogleTest's ASSERT macros need a function returning void.
    // A file that can't be opened is reported by name and the test goes on with empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Runs one text through four encodings and compares whole files byte for byte, so line ends, the
// note's mark and the list's marker are checked together with the accented letters, quotes, dash
// and euro sign.
TEST(PlainTextExport, EncodingsMatchTheirGoldenFiles) {
    // "Café “naïve” – 5 €" with a footnote, a list paragraph without a list style, the end.
    const Ref<TQNoteStream> footnotes = stream("Footnotes");
    const Ref<TQNoteStreamContainer> notes = container({footnotes});
    AttributedString text;
    append(text, QStringLiteral("Café “naïve” – 5 €"), paragraph());
    // The text holds just a placeholder character for the note; its body travels in the attribute
    // under kInlineNoteKey. The \x03 that closes the body is the end-of-text character.
    append(text, QString(QChar(TQNoteCharacter)), paragraph(), kInlineNoteKey,
           makeRef<TQNote>(AttributedString(QStringLiteral("Note\x03")), footnotes));
    append(text, QStringLiteral("\r"), paragraph());
    auto list = paragraph();
    // A level without kListStyleKey: the paragraph takes the plain bullet form, not the numbered
    // or symbol form of a list style.
    list->setObjectForKey(Number::withInt(1), kListLevel);
    append(text, QStringLiteral("item\r"), list);
    append(text, QString(QChar(TQEndOfTextCharacter)), paragraph());

    const struct {
        std::int32_t encoding;
        const char* file;
    } cases[] = {
        {TQEncodingNumber::Unicode, "sample.utf16le.txt"},
        {TQEncodingNumber::UTF8, "sample.utf8.txt"},
        {TQEncodingNumber::RomanWindows, "sample.cp1252.txt"},
        {TQEncodingNumber::RomanMac, "sample.macroman.txt"},
    };
    for (const auto& c : cases) {
        // A new exporter for each encoding, so that no case can depend on what an earlier one left
        // behind.
        TQPlainTextExporter exporter(text, nullptr, nullptr, nullptr, notes.get(), {});
        EXPECT_EQ(exporter.producePlainText(nullptr, nullptr, c.encoding, kTQNoMappingQuestion,
                                            TQPlainTextLastCharacter::drop),
                  golden(c.file))
            << c.file;
    }

    // Mac Hebrew: logical order, right-to-left codes for the neutrals of right-to-left text.
    AttributedString hebrew;
    // A left-to-right paragraph ahead of the right-to-left one: its space, parentheses and digit
    // stand in the other direction, so the golden file covers both kinds of neutrals in one
    // export.
    append(hebrew, QStringLiteral("A (1)\r"), paragraph());
    append(hebrew, QStringLiteral("שלום, עולם!\r"), paragraph(true));
    append(hebrew, QString(QChar(TQEndOfTextCharacter)), paragraph());
    TQPlainTextExporter exporter(hebrew, nullptr, nullptr, nullptr, nullptr, {});
    EXPECT_EQ(exporter.producePlainText(nullptr, nullptr, TQEncodingNumber::HebrewMac, kTQNoMappingQuestion,
                                        TQPlainTextLastCharacter::drop),
              golden("hebrew.machebrew.txt"));
}

// Covers list markers with and without a list style, note marks and the notes listed after the
// text, the fate of the final end-of-text character, and text that is empty or holds nothing but
// that character.
TEST(PlainTextExport, ListsNotesAndLastCharacter) {
    auto level2 = paragraph();
    level2->setObjectForKey(Number::withInt(2), kListLevel);
    AttributedString list;
    append(list, QStringLiteral("deep\r"), level2);
    append(list, QStringLiteral("plain\r"), paragraph());
    append(list, QString(QChar(TQEndOfTextCharacter)), paragraph());
    // Without a list style the marker is one tab a level and a bullet, with no tab between bullet
    // and text: level 2 gives two tabs, then the bullet. Paragraphs of a list style, below, do get
    // that second tab.
    EXPECT_EQ(plain(list), QStringLiteral("\t\t\u2022deep\rplain\r"));
    EXPECT_EQ(plain(list, nullptr, {.doListAttributes = false}), QStringLiteral("deep\rplain\r"));
    // With keep, the end-of-text character comes out as \x03 after the last return; drop, the
    // default of plain(), leaves it off.
    EXPECT_EQ(plain(list, nullptr, {}, TQPlainTextLastCharacter::keep), QStringLiteral("\t\t\u2022deep\rplain\r\x03"));

    // Paragraphs of a list style: a tab a level, the symbol without its last character, a tab.
    auto inList = paragraph();
    inList->setObjectForKey(Number::withInt(1), kListLevel);
    inList->setObjectForKey(
        TQListStyle::withListStyleNameCharacterStyle(QStringLiteral("Numbers"),
                                                     TQCharacterStyle::withCharacterStyleName(QStringLiteral("c"))),
        kListStyleKey);
    AttributedString styled;
    append(styled, QStringLiteral("one\rtwo\r"), inList);
    append(styled, QStringLiteral("between\r"), paragraph());
    // The end-of-text character carries the list attributes too, yet it must not produce a marker
    // of its own after "again".
    append(styled, QStringLiteral("again\r") + QChar(TQEndOfTextCharacter), inList);
    EXPECT_EQ(plain(styled), QStringLiteral("\t\u2022\tone\r\t\u2022\ttwo\rbetween\r\t\u2022\tagain\r"));
    // Numbered: 1, 2, and after the paragraph outside the list 1 again.
    const Ref<TQListStyle> numbers = TQListStyle::withListStyleNameCharacterStyle(
        QStringLiteral("Numbers"), TQCharacterStyle::withCharacterStyleName(QStringLiteral("c")));
    // The attributes are set for level 1, the level inList already has, so these paragraphs are
    // numbered instead of getting the bullet seen above.
    numbers->setListLevelAttributesForLevel(TQListLevelAttributes::make(36, 36, 18, 0, 1, nullptr), 1);
    // Replaces the style in the shared dictionary. The text in styled is unaffected, because
    // append stored copies of it.
    inList->setObjectForKey(numbers, kListStyleKey);
    AttributedString numbered;
    append(numbered, QStringLiteral("one\rtwo\r"), inList);
    append(numbered, QStringLiteral("between\r"), paragraph());
    append(numbered, QStringLiteral("again\r") + QChar(TQEndOfTextCharacter), inList);
    // "one" and "two" share one run of attributes but are two paragraphs, so each gets its own
    // number. "between" has no list style and ends the count, so "again" starts at 1.
    EXPECT_EQ(plain(numbered), QStringLiteral("\t1.\tone\r\t2.\ttwo\rbetween\r\t1.\tagain\r"));

    // The second note of the second stream: two stars, its number, two stars; listed after the text.
    const Ref<TQNoteStream> first = stream("Footnotes"), second = stream("Endnotes");
    // The container's order decides both the star count and the order of the listing: first gets
    // one star, second gets two.
    const Ref<TQNoteStreamContainer> notes = container({first, second});
    AttributedString text;
    // Appends a note's placeholder to text, with a body that ends in the end-of-text character.
    // The order of the calls is the order of the marks in the text.
    auto note = [&](const char* body, const Ref<TQNoteStream>& in) {
        append(text, QString(QChar(TQNoteCharacter)), paragraph(), kInlineNoteKey,
               makeRef<TQNote>(AttributedString(QString::fromLatin1(body) + QChar(TQEndOfTextCharacter)), in));
    };
    append(text, QStringLiteral("a"), paragraph());
    note("one", second);
    append(text, QStringLiteral("b"), paragraph());
    note("two", second);
    note("three", first);
    append(text, QStringLiteral("\r") + QChar(TQEndOfTextCharacter), paragraph());
    // Numbers count within a stream: "one" and "two" are 1 and 2 of the second stream, while
    // "three", although marked last, is 1 of the first. The listing goes stream by stream, so
    // "three" comes ahead of "one" and "two". The empty line between text and notes comes from a
    // further return after the text's own.
    EXPECT_EQ(plain(text, notes.get()), QStringLiteral("a**1**b**2***1*\r\r*1*three\r**1**one\r**2**two\r"));
    // Without a container the marks vanish and nothing follows.
    EXPECT_EQ(plain(text), QStringLiteral("ab\r"));

    AttributedString empty;
    append(empty, QString(QChar(TQEndOfTextCharacter)), paragraph());
    // A lone end-of-text character and a string without any characters both export as the empty
    // string.
    EXPECT_EQ(plain(empty), QString());
    EXPECT_EQ(plain(AttributedString()), QString());
}

// A row becomes one line with tabs between cells, which works only if the text of a cell brings in
// no tab or return of its own. The first case therefore puts both into a cell: the return becomes
// U+2028 and the tab a space.
TEST(PlainTextExport, TablesAreOneLineARow) {
    // Cells are one row high; x and y are the column and row, and w is the number of columns
    // covered.
    auto cell = [](std::int64_t x, std::int64_t y, std::int64_t w, const char* text) {
        return Ref<const TQTableCell>(TQTableCell::cellWithGridRect(
            TQGridRectMake(x, y, w, 1), AttributedString(QString::fromUtf8(text) + QChar(TQEndOfTextCharacter))));
    };
    const struct {
        std::vector<Ref<const TQTableCell>> cells;
        std::size_t columns, rows;
        const char* expected;
    } cases[] = {
        {{cell(0, 0, 1, "a\rx\ty"), cell(1, 0, 1, "b"), cell(0, 1, 1, "c"), cell(1, 1, 1, "d")},
         2,
         2,
         "a\u2028x y\tb\rc\td\r"},
        // A cell over two columns is written once, with one separator after it.
        {{cell(0, 0, 2, "wide"), cell(2, 0, 1, "z")}, 3, 1, "wide\tz\r"},
    };
    for (const auto& c : cases) {
        // The grid needs as many widths and heights as the case has columns and rows. The sizes
        // themselves don't show in the expected text.
        const TQTableGrid grid(std::vector<double>(c.columns, 50), std::vector<double>(c.rows, 20), 0, false);
        const auto table = makeRef<TQTable>(c.cells, grid, 0, 0, 7);
        AttributedString text;
        append(text, QString(QChar(TQTableCharacter)), paragraph(), kInlineTableKey, table);
        append(text, QStringLiteral("\r") + QChar(TQEndOfTextCharacter), paragraph());
        // The extra return is the one appended after the table's placeholder; the table has
        // already ended its last row with a return.
        EXPECT_EQ(plain(text), QString::fromUtf8(c.expected) + u'\r') << c.expected;
    }
}

// The export numbers the document's headings as layout does: those of a text box (which writes
// nothing) and of a table cell at their places inside them, so the headings after them count them.
TEST(PlainTextExport, HeadingsInTextBoxesAndCellsAreCountedAtTheirPlaces) {
    // The title sits in one autotitle object spread over five placeholder characters. The expected
    // text holds each title once, so the run has to be read as one element and not as five.
    const auto heading = [](AttributedString& text, const char* title) {
        append(text, QString(5, QChar(TQAutotitleCharacter)), paragraph(), kInlineAutotitleKey,
               mapstest::autotitle({0, 0}, QString::fromLatin1(title)));
    };
    AttributedString boxText;
    heading(boxText, "Boxed");
    append(boxText, QString(QChar(TQEndOfTextCharacter)), paragraph());
    // The box has a heading but leaves no text in the export, so the number it uses up can be seen
    // only as a gap in the numbers that follow.
    const Ref<TQTextBox> box = TQTextBox::textBoxWithText(boxText, {100, 40});
    AttributedString cellText;
    heading(cellText, "Cell");
    append(cellText, QString(QChar(TQEndOfTextCharacter)), paragraph());
    const TQTableGrid grid(std::vector<double>{100}, std::vector<double>{20}, 0, false);
    const auto table = makeRef<TQTable>(
        std::vector<Ref<const TQTableCell>>{TQTableCell::cellWithGridRect(TQGridRectMake(0, 0, 1, 1), cellText)}, grid,
        0, 0, 7);

    AttributedString text;
    heading(text, "Intro");
    append(text, QStringLiteral("\r"), paragraph());
    append(text, QString(QChar(TQGraphicObjectCharacter)), paragraph(), kInlineElementObjectKey, box);
    append(text, QStringLiteral("\r"), paragraph());
    append(text, QString(QChar(TQTableCharacter)), paragraph(), kInlineTableKey, table);
    append(text, QStringLiteral("\r"), paragraph());
    heading(text, "After");
    append(text, QString(QChar(TQEndOfTextCharacter)), paragraph());
    // plain() passes no setup, and here the numbers are the point, so the exporter is built by
    // hand with one.
    const Ref<TQAutotitleSetup> setup = mapstest::numberedSetup();
    TQPlainTextExporter exporter(text, setup.get(), nullptr, nullptr, nullptr, {});
    // "Boxed" takes 2 without being written, so the cell reads 3 and the last heading 4. The empty
    // lines are the returns after the box and after the table, whose row has already ended its own
    // line.
    EXPECT_EQ(exporter.producePlainTextBuffer(nullptr, nullptr, TQPlainTextLastCharacter::drop).getString(),
              QStringLiteral("1 Intro\r\r3 Cell\r\r4 After"));
}

// Exports the same text with and without addresses. The display text of a link is written in both
// cases; with includeURLWithHyperlinks the address follows it in parentheses.
TEST(PlainTextExport, InlineElementsAndPlaceholdersReadAsText) {
    AttributedString text;
    append(text, QString(QChar(TQHyperlinkCharacter)), paragraph(), kHyperlinkKey,
           TQHyperlink::hyperlinkWithDisplayText(AttributedString(QStringLiteral("site")),
                                                 QStringLiteral("https://example.org")));
    // A section break, the page number, the page count, a custom inline and a picture.
    const QString placeholders = QString(QChar(TQSectionBreakCharacter)) + QChar(TQPageNumberCharacter) +
                                 QChar(TQTotalPagesCharacter) + QChar(TQCustomInlineCharacter) +
                                 QChar(TQGraphicObjectCharacter) + QChar(TQPageStyleBreakCharacter) + u'!';
    // The section break becomes a return, the page number and the page count a # each, the custom
    // inline and the picture nothing, and the page style break a form feed. The final "!" shows
    // that ordinary text after the placeholders still comes through.
    append(text, placeholders, paragraph());
    append(text, QStringLiteral("\r") + QChar(TQEndOfTextCharacter), paragraph());
    EXPECT_EQ(plain(text, nullptr, {.includeURLWithHyperlinks = true}),
              QStringLiteral("site(https://example.org)\r##\f!\r"));
    EXPECT_EQ(plain(text), QStringLiteral("site\r##\f!\r"));
}

}  // namespace
}  // namespace kavrit
