// DOCX written by LibreOffice Writer, pandoc and python-docx (testdata/docx, made by
// make-fixtures.sh there), and the same document read as RTF and as DOCX.
#include "interchange/docx/tests/DOCXTestSupport.h"

#include "interchange/rtf/tests/RTFTestSupport.h"

#include "model/strings/TQAttributeResolution.h"

#include "model/content/TQHyperlink.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQNote.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/content/TQTextBox.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQTab.h"
#include "model/styles/TQTabGroup.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQColorValue.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using namespace docxtest;

// Fixture for the tests that read stored files. read() has to run first, since the other helpers
// dereference the importer it makes. They find a marker word in the imported text and look at the
// attributes of that word's first character, so a marker must first occur inside the run or
// paragraph it stands for.
class DOCXFile : public ::testing::Test {
protected:
    // Each call replaces the importer, so a reference taken from text() belongs to the file read
    // last and must not be used after another read(). Tests that read several files in a row keep
    // copies instead.
    void read(const char* name) {
        importer = std::make_unique<TQDXIImporter>(
            QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/docx/") + QString::fromLatin1(name), TQDXIImporter::Setup{});
        ASSERT_TRUE(importer->runImport()) << importer->error().text().toStdString();
    }
    const AttributedString& text() const { return *importer->documentString(); }
    // The marker is decoded as UTF-8 because some are Arabic or Hebrew. When it is missing, the
    // expectation fails without stopping the test and the offset is raised from -1 to 0; cast
    // unclamped, -1 would become a huge unsigned index.
    AttributedString::Attributes at(const char* what) const {
        const qsizetype offset = text().string().indexOf(QString::fromUtf8(what));
        EXPECT_GE(offset, 0) << what;
        return text().attributesAtIndex(static_cast<std::uint64_t>(std::max<qsizetype>(offset, 0)));
    }
    // Gives an empty string when no font or face resolves, so a check for "Bold" or "Italic" fails
    // with a message instead of dereferencing null.
    QString face(const char* what) const {
        const Ref<const TQCharacterFont> font = resolveMainFont(*at(what));
        return font && font->face() ? TQCharacterFont::faceNameToGenericFaceName(*font->face()) : QString();
    }
    // A result of -1 means that no number was resolved; no font size equals it, so the comparison
    // in the test fails visibly.
    double size(const char* what) const {
        const auto* n = objectCast<const Number>(resolveCharacterAttribute(*at(what), kCharacterMainSizeKey).get());
        return n ? n->doubleValue() : -1;
    }
    // Set paragraph for keys such as xml_direction and xml_alignment, which are resolved through
    // the paragraph and not the character. The cast goes to the common base TQEnum, so one helper
    // serves all the enumerated attributes. Missing values give -1, hence a test that expects 0
    // passes only if the attribute is there and holds 0.
    std::int32_t enumAt(const char* what, const QString& key, bool paragraph = false) const {
        const ObjectRef value =
            paragraph ? resolveParagraphAttribute(*at(what), key) : resolveCharacterAttribute(*at(what), key);
        const auto* e = dynamic_cast<const TQEnum*>(value.get());
        return e ? e->value() : -1;
    }
    QString languageAt(const char* what) const {
        const Ref<const TQTextLanguage> l = resolveTextLanguage(*at(what));
        return l ? l->identifier() : QString();
    }
    // Reads the attribute straight from the text, without resolving styles. List levels count from
    // 1 here, which leaves 0 to mean a paragraph outside lists, as "A quoted" is expected to be.
    std::int32_t listLevel(const char* what) const {
        const auto* level = at(what)->valueForKey<TQListLevel>(kListLevel);
        return level ? level->value() : 0;
    }
    // Combines two attributes at the same character: the list style, and the level that picks the
    // entry in it. Null means the paragraph has no list style or the style gave nothing for that
    // level. The pointer carries no ownership.
    const TQListLevelAttributes* listLevelAttributes(const char* what) const {
        const auto* list = at(what)->valueForKey<TQListStyle>(kListStyleKey);
        return list ? list->listLevelAttributesForLevel(listLevel(what)).get() : nullptr;
    }
    std::unique_ptr<TQDXIImporter> importer;
};

TEST_F(DOCXFile, LibreOffice) {
    read("libreoffice-sample.docx");
    EXPECT_EQ(importer->paragraphCount(), 5u);
    EXPECT_TRUE(face("bold").contains(u"Bold"));
    EXPECT_TRUE(face("italic").contains(u"Italic"));
    EXPECT_EQ(enumAt("underlined", kCharacterLineTypeKey), 1);
    EXPECT_DOUBLE_EQ(size("big"), 14);
    EXPECT_DOUBLE_EQ(size("Plain"), 12);
    const auto* red = objectCast<const TQColorValue>(resolveCharacterAttribute(*at("red"), kCharacterColorKey).get());
    ASSERT_TRUE(red);
    EXPECT_GT(red->rgba().Red, 0.7);
    const auto* margins = at("Indented")->valueForKey<TQParagraphMargins>(xml_margins);
    ASSERT_TRUE(margins);
    EXPECT_DOUBLE_EQ(margins->start(), 72);
    EXPECT_DOUBLE_EQ(margins->indent(), 36);
    const auto* tabs = at("Indented")->valueForKey<TQTabGroup>(xml_tab_stops);
    ASSERT_TRUE(tabs);
    // Fatal on purpose of the indexing that follows: with fewer stops, array()[0] could read past
    // the end.
    ASSERT_EQ(tabs->array().size(), 2u);
    EXPECT_EQ(tabs->array()[0]->type()->value(), 5);
    EXPECT_DOUBLE_EQ(tabs->array()[0]->position(), 180);
    // The footnote, its text without the space after the mark.
    const qsizetype noteAt = text().string().indexOf(QChar(TQNoteCharacter));
    // Has to stop the test before the cast below, because -1 would turn into an index far beyond
    // the text.
    ASSERT_GE(noteAt, 0);
    const auto* note =
        text().attributesAtIndex(static_cast<std::uint64_t>(noteAt))->valueForKey<TQNote>(kInlineNoteKey);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text()->string(), QStringLiteral("The note text.\u0003"));
    // The inserted text is kept, the deleted text is not.
    EXPECT_GE(text().string().indexOf(QStringLiteral("Kept added end.")), 0);
    EXPECT_EQ(text().string().indexOf(QStringLiteral("gone")), -1);
    EXPECT_EQ(enumAt("هذا", xml_direction, true), 1);
    EXPECT_EQ(languageAt("هذا"), QStringLiteral("ar_EG"));
    EXPECT_EQ(languageAt("זהו"), QStringLiteral("he_IL"));
    EXPECT_EQ(languageAt("Plain"), QStringLiteral("en_US"));
    // A4 from the document's page properties.
    EXPECT_NEAR(importer->pageSize().width, 595.3, 0.01);
    // DOCX gives page sizes in twentieths of a point: A4 is 11906 by 16838, which reads as 595.3
    // by 841.9. The exact metric width, about 595.276 points, would already miss the 0.01
    // tolerance.
    EXPECT_NEAR(importer->pageSize().height, 841.9, 0.01);
}

TEST_F(DOCXFile, PandocAndLibreOfficeLists) {
    // Both files must satisfy the same expectations, and the trace tells which one failed. An
    // ASSERT in the loop body leaves the whole test, so a fatal failure in the first file keeps
    // the second from being read.
    for (const char* name : {"pandoc-features.docx", "libreoffice-features.docx"}) {
        SCOPED_TRACE(name);
        read(name);
        EXPECT_EQ(importer->paragraphCount(), 13u);
        EXPECT_TRUE(face("bold").contains(u"Bold"));
        EXPECT_TRUE(face("italic").contains(u"Italic"));
        EXPECT_EQ(enumAt("struck", kCharacterLineTypeKey), 2);
        // Sizes are only put in order here, heading one over heading two over body text, so the
        // files may use different point sizes in their styles.
        EXPECT_GT(size("Heading One"), size("Heading Two"));
        EXPECT_GT(size("Heading Two"), size("A paragraph"));
        EXPECT_EQ(listLevel("First item"), 1);
        EXPECT_EQ(listLevel("Nested letter"), 2);
        EXPECT_EQ(listLevel("Bullet one"), 1);
        EXPECT_EQ(listLevel("Nested bullet"), 2);
        EXPECT_EQ(listLevel("A quoted"), 0);
        ASSERT_TRUE(listLevelAttributes("First item"));
        EXPECT_EQ(listLevelAttributes("First item")->symbolType(), 0);
        EXPECT_EQ(listLevelAttributes("First item")->symbolFormat(), 1);
        EXPECT_EQ(listLevelAttributes("Nested letter")->symbolType(), 5);
        EXPECT_EQ(listLevelAttributes("Bullet one")->symbolType(), 9);
        // Compares object pointers, not contents: items of one list have to share a single list
        // style object, and the bullet list has to have another. Two equal copies would fail the
        // first check.
        EXPECT_EQ(at("First item")->rawObjectForKey(kListStyleKey), at("Third item")->rawObjectForKey(kListStyleKey));
        EXPECT_NE(at("First item")->rawObjectForKey(kListStyleKey), at("Bullet one")->rawObjectForKey(kListStyleKey));
        // A line break inside a paragraph becomes U+2028, whereas \r separates paragraphs, so this
        // break does not add to the paragraph count above.
        EXPECT_GE(text().string().indexOf(QStringLiteral("Line one\u2028line two")), 0);
        EXPECT_EQ(text().string().count(QChar(TQNoteCharacter)), 1);
    }
}

TEST_F(DOCXFile, PythonDocx) {
    read("python-docx-sample.docx");
    // "Derived Body" on "Base Body" on "Normal": its italic, the base's size and font, its centring.
    EXPECT_TRUE(face("Derived").contains(u"Italic"));
    EXPECT_DOUBLE_EQ(size("Derived"), 13);
    EXPECT_EQ(*resolveMainFont(*at("Derived"))->family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(enumAt("Derived", xml_alignment, true), 1);
    EXPECT_TRUE(face("loud").contains(u"Bold"));
    EXPECT_TRUE(face("bold ").contains(u"Bold"));
    EXPECT_FALSE(face("not-bold").contains(u"Bold"));
    EXPECT_EQ(enumAt("double", kCharacterLineTypeKey), 17);
    EXPECT_EQ(enumAt("wave", kCharacterLineTypeKey), 1);
    // DOCX stores font sizes in half points, so 10.5 points is the value 21; the check fails if
    // halving drops the fraction.
    EXPECT_DOUBLE_EQ(size("half"), 10.5);
    EXPECT_EQ(enumAt("marked", kCharacterBackgroundTypeKey), 1);
    EXPECT_EQ(enumAt("sup", kCharacterSupersubKey), 1);
    EXPECT_EQ(enumAt("שלום", kCharacterDirectionKey), 0);  // w:rtl sets no override
    EXPECT_EQ(languageAt("שלום"), QStringLiteral("he_IL"));
    EXPECT_EQ(enumAt("שלום", kCharacterSecondaryFontScriptKey), 0);  // one font draws a run
    EXPECT_EQ(languageAt("French"), QStringLiteral("fr_FR"));
    EXPECT_EQ(enumAt("שלום", xml_direction, true), 1);
    const auto* margins = at("Indented")->valueForKey<TQParagraphMargins>(xml_margins);
    ASSERT_TRUE(margins);
    EXPECT_DOUBLE_EQ(margins->start(), 36);
    EXPECT_DOUBLE_EQ(margins->end(), 12);
    EXPECT_DOUBLE_EQ(margins->indent(), 18);
    EXPECT_EQ(enumAt("Indented", xml_alignment, true), 3);
    // The three kinds of break inside one paragraph: U+2028 for a line, U+F503 for a column and
    // U+000C for a page. None of them is the \r that ends a paragraph.
    EXPECT_GE(text().string().indexOf(QStringLiteral("line\u2028after line\uF503after column\u000Cafter page")), 0);
    EXPECT_EQ(listLevel("numbered one"), 1);
    EXPECT_EQ(at("numbered one")->rawObjectForKey(kListStyleKey), at("numbered two")->rawObjectForKey(kListStyleKey));
    EXPECT_EQ(listLevelAttributes("bullet nested")->symbolType(), 9);
}

// The paragraphs of a text without what tracked deletions hold; an empty last paragraph (the RTF
// reader's end of text after the last paragraph break) is none.
std::vector<std::string> keptParagraphs(const AttributedString& text) {
    QString kept;
    // Goes by single characters since a deletion can begin and end anywhere. Where a deleted \r is
    // skipped, the paragraphs on both sides of it join into one.
    for (std::uint64_t i = 0; i < text.length(); ++i)
        if (!text.attributesAtIndex(i)->containsKey(kCharacterDeletionKey))
            kept += text.string().at(static_cast<qsizetype>(i));
    // Must come before the split, or the last paragraph would carry the end character and an empty
    // one would not be recognised as empty.
    kept.chop(1);  // the end-of-text character
    std::vector<std::string> paragraphs;
    // The split keeps empty parts, so "a\r\rb" gives "a", "" and "b" and blank paragraphs within
    // the text still count.
    for (const QString& paragraph : kept.split(u'\r')) paragraphs.push_back(paragraph.toStdString());
    // Takes off one empty paragraph at most: "a\rb\r" gives "a" and "b", while "a\r\r" gives "a"
    // and one empty paragraph.
    if (!paragraphs.empty() && paragraphs.back().empty()) paragraphs.pop_back();
    return paragraphs;
}

// What a text shows of its structure: per page range the odd header and footer texts and the
// orientation, per table character its grid and cells, per graphic object its kind.
struct Structure {
    struct PageRange {
        std::string header, footer;
        bool landscape = false;
        bool operator==(const PageRange&) const = default;
        // GoogleTest finds this by argument-dependent lookup and uses it to print the fields when
        // a comparison fails, where it would otherwise show raw bytes.
        friend void PrintTo(const PageRange& r, std::ostream* out) {
            *out << "{\"" << r.header << "\", \"" << r.footer << "\", " << (r.landscape ? "landscape" : "portrait")
                 << "}";
        }
    };
    // Equality is exact, column widths included, so two readers agree only if they compute the
    // same doubles.
    struct Table {
        std::vector<double> columns;
        std::size_t cells = 0;
        bool operator==(const Table&) const = default;
        friend void PrintTo(const Table& t, std::ostream* out) {
            *out << "{";
            for (const double c : t.columns) *out << c << " ";
            *out << "; " << t.cells << " cells}";
        }
    };
    std::vector<PageRange> pageRanges;
    std::vector<Table> tables;
    std::vector<std::string> objects;  // "picture", "cropped picture", "text box: TEXT"
    std::vector<std::string> links;
};

std::string plain(const Object* text) {
    const auto* string = objectCast<const AttributedString>(text);
    if (!string) return {};
    QString s = string->string();
    s.remove(QChar(TQEndOfTextCharacter));
    return s.trimmed().toStdString();
}

// Reads the text in three passes: page ranges from break to break, then placeholder characters for
// tables and objects, then link attributes. The result owns its strings and numbers, so it stays
// valid after the importer or builder it came from is gone.
Structure structureOf(const AttributedString& text) {
    Structure structure;
    const QString& s = text.string();
    std::uint64_t start = 0;
    // A page range begins at the start of the text and after each page style break, and its
    // attributes are read at its first character. Starting again one past the break makes sure the
    // loop advances; a break that ends the text opens no further range.
    while (start < text.length()) {
        const Ref<const Dictionary> attributes = text.attributesAtIndex(start);
        const auto* visible = attributes->valueForKey<TQBool>(kOddHeaderVisibleOverride);
        const auto* footerVisible = attributes->valueForKey<TQBool>(kOddFooterVisibleOverride);
        const auto* margins = attributes->valueForKey<TQPageMarginsAndOrientation>(kMarginsAndOrientationOverride);
        // A hooter's text counts only when its visibility attribute is there and true, so hidden
        // and missing ones both come out empty. Without a margins attribute the range counts as
        // portrait.
        structure.pageRanges.push_back(
            {visible && visible->boolValue() ? plain(attributes->rawObjectForKey(kOddHeaderTextOverride)) : "",
             footerVisible && footerVisible->boolValue() ? plain(attributes->rawObjectForKey(kOddFooterTextOverride))
                                                         : "",
             margins && margins->landscapeOrientation()});
        const qsizetype next = s.indexOf(QChar(TQPageStyleBreakCharacter), static_cast<qsizetype>(start));
        start = next < 0 ? text.length() : static_cast<std::uint64_t>(next) + 1;
    }
    for (std::uint64_t i = 0; i < text.length(); ++i) {
        const char16_t c = s.at(static_cast<qsizetype>(i)).unicode();
        // The attribute is looked up only at a table character, and each such character adds one
        // entry. A source table that was divided into several therefore shows up as several.
        if (const auto* table =
                c == TQTableCharacter ? text.attributesAtIndex(i)->valueForKey<TQTable>(kInlineTableKey) : nullptr)
            structure.tables.push_back({table->grid()->columns(), table->cells().size()});
        if (c != TQGraphicObjectCharacter) continue;
        const Object* object = text.attributesAtIndex(i)->rawObjectForKey(kInlineElementObjectKey);
        // Objects that are neither images nor text boxes are passed over. The order of the list is
        // the order in the text.
        if (const auto* image = objectCast<const TQInlineImage>(object))
            structure.objects.push_back(image->isCropped() ? "cropped picture" : "picture");
        else if (const auto* box = objectCast<const TQTextBox>(object))
            structure.objects.push_back("text box: " + plain(box->text().get()));
    }
    // A link's attribute covers each character of its text, so repeats of the last address are
    // folded: four linked letters give one entry. Only the last entry is compared, so the
    // addresses A, B, A give three.
    for (std::uint64_t i = 0; i < text.length(); ++i)
        if (const auto* link = text.attributesAtIndex(i)->valueForKey<TQHyperlink>(kHyperlinkKey))
            if (structure.links.empty() || structure.links.back() != link->urlString().toStdString())
                structure.links.push_back(link->urlString().toStdString());
    return structure;
}

TEST_F(DOCXFile, PythonDocxStructure) {
    read("python-docx-structure.docx");
    const Structure structure = structureOf(text());
    // Section two keeps section one's headers and has its own footer; section three goes on in
    // section two's page range.
    ASSERT_EQ(structure.pageRanges.size(), 2u);
    // The byte escapes are UTF-8 for U+F800, the page number element, and U+F6FF, the total pages
    // element: the fields in the footer have become characters that layout can fill in.
    EXPECT_EQ(structure.pageRanges[0],
              (Structure::PageRange{"Odd header one", "Page \xEF\xA0\x80 of \xEF\x9B\xBF", false}));
    EXPECT_EQ(structure.pageRanges[1], (Structure::PageRange{"Odd header one", "Footer two", true}));
    EXPECT_EQ(text().string().count(QChar(TQSectionBreakCharacter)), 3);  // one section break, two in the placeholder
    const auto* first = at("Section one")->valueForKey<AttributedString>(kFirstPageHeaderTextOverride);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->string(), u"First header one\u0003");
    EXPECT_EQ(plain(at("Section one")->rawObjectForKey(kEvenHeaderTextOverride)), "Even header one");
    EXPECT_TRUE(at("Section one")->valueForKey<TQBool>(kDifferentFirstPageOverride)->boolValue());
    EXPECT_EQ(structure.links, (std::vector<std::string>{"https://example.com/kavrit"}));
    // The page reference keeps its result; the page field and the citation become elements.
    EXPECT_TRUE(text().string().contains(u"page 2, a citation \uF6FE"));
    EXPECT_TRUE(text().string().contains(u"and the page \uF800."));
    EXPECT_TRUE(text().string().contains(u"\uF502<bibliography>\uF502"));
    // The 3 by 3 table: row 0 spans two columns, rows 1 and 2 are tied by the vertical merge.
    ASSERT_EQ(structure.tables.size(), 2u);
    EXPECT_EQ(structure.tables[0].cells, 2u);
    // Rows 1 and 2 have six grid places, and the vertically merged cell takes two of them, which
    // leaves five cells. Row 0 needs no other row and so becomes a table by itself, with two cells
    // over the same three columns.
    EXPECT_EQ(structure.tables[1].cells, 5u);
    EXPECT_EQ(structure.tables[0].columns.size(), 3u);
    EXPECT_EQ(structure.objects, (std::vector<std::string>{"cropped picture", "picture", "text box: DrawingML text box",
                                                           "text box: VML text box"}));
}

TEST_F(DOCXFile, LibreOfficeAndPandocStructure) {
    read("libreoffice-structure.docx");
    const Structure office = structureOf(text());
    EXPECT_EQ(office.links, (std::vector<std::string>{"https://example.com/kavrit"}));
    EXPECT_EQ(office.tables.size(), 2u);
    // Writer's text boxes are "wps" alternate content: read once, the fallback left.
    EXPECT_EQ(std::count_if(office.objects.begin(), office.objects.end(),
                            [](const std::string& o) { return o.starts_with("text box"); }),
              2);
    // This replaces the importer. The structure taken above can still be used because it holds
    // copies.
    read("pandoc-structure.docx");
    const Structure pandoc = structureOf(text());
    // Only the web address links; the script's text stays plain.
    EXPECT_EQ(pandoc.links, (std::vector<std::string>{"https://example.com/pandoc"}));
    EXPECT_TRUE(text().string().contains(u"unsafe link."));
    ASSERT_EQ(pandoc.tables.size(), 3u);
    EXPECT_EQ(pandoc.tables[0], (Structure::Table{{132, 132, 132}, 3}));
    EXPECT_EQ(pandoc.objects, (std::vector<std::string>{"picture"}));
    ASSERT_EQ(pandoc.pageRanges.size(), 1u);

    // Writer's landscape section has a header and an empty footer of its own.
    read("libreoffice-full.docx");
    const Structure full = structureOf(text());
    EXPECT_EQ(full.pageRanges,
              (std::vector<Structure::PageRange>{
                  {"Header of the portrait pages, page \xEF\xA0\x80 of \xEF\x9B\xBF", "Footer text", false},
                  {"Landscape header", "", true}}));
    EXPECT_EQ(full.objects, (std::vector<std::string>{"cropped picture", "picture", "text box: Text in a box"}));
}

TEST(DOCXAndRTF, TheSameSectionsHeadersAndTables) {
    rtftest::TestDelegate delegate;
    QFile rtf(QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/docx/sections.rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const Ref<TQRTFDocumentBuilderImp> builder = rtftest::readRTF(rtf.readAll().toStdString());
    TQDXIImporter importer(QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/docx/libreoffice-sections.docx"), {});
    ASSERT_TRUE(importer.runImport());
    const Structure fromRTF = structureOf(*builder->text());
    const Structure fromDOCX = structureOf(*importer.documentString());
    // The count is fixed first so that two results which are equal only because both are empty
    // cannot pass, and so that index 1 below exists.
    ASSERT_EQ(fromDOCX.pageRanges.size(), 2u);
    EXPECT_EQ(fromDOCX.pageRanges, fromRTF.pageRanges);
    EXPECT_EQ(fromDOCX.pageRanges[1].header, "Header of section two");
    ASSERT_EQ(fromDOCX.tables.size(), 2u);
    EXPECT_EQ(fromDOCX.tables, fromRTF.tables);
}

TEST(DOCXAndRTF, TheSameDocumentGivesTheSameText) {
    rtftest::TestDelegate delegate;
    QFile rtf(QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/rtf/libreoffice-sample.rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const Ref<TQRTFDocumentBuilderImp> builder = rtftest::readRTF(rtf.readAll().toStdString());
    TQDXIImporter importer(QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/docx/libreoffice-sample.docx"), {});
    ASSERT_TRUE(importer.runImport());
    // Both readers produce attributed strings, so one helper serves both. It leaves out text
    // marked as deleted, which lets a reader that keeps tracked deletions be compared with one
    // that drops them.
    const std::vector<std::string> fromRTF = keptParagraphs(*builder->text());
    EXPECT_EQ(keptParagraphs(*importer.documentString()), fromRTF);
    EXPECT_EQ(importer.paragraphCount(), fromRTF.size());
}

}  // namespace

}  // namespace kavrit
