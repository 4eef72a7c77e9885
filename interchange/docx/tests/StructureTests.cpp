// Sections, headers and footers, fields and hyperlinks, tables, pictures and text boxes of DOCX
// bodies made in the tests.
#include "DOCXTestSupport.h"

#include "interchange/docx/TQDXIFieldReaders.h"

#include "layout/TQSingleFrameLayoutEngine.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/content/TQTextBox.h"
#include "model/styles/TQPageStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/archive/TQColorValue.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace kavrit;
using namespace kavrit::docxtest;

namespace {

const QByteArray kHeaderType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
const QByteArray kFooterType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";
const QByteArray kImageType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
const QByteArray kLinkType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";

// The text goes into the XML as it is, so callers have to escape any markup characters themselves.
QByteArray para(const QByteArray& text) { return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"; }

QByteArray hooterPart(const char* root, const QByteArray& text) { return wordPart(root, para(text)); }

// A body with the parts and relationships given (rows of id, type, target; external targets are
// marked by a leading '!').
Imported importWith(const QByteArray& inner, Parts parts, const std::vector<std::array<QByteArray, 3>>& rows) {
    QByteArray xml("<?xml version=\"1.0\"?><Relationships "
                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    for (auto [id, type, target] : rows) {
        const bool external = target.startsWith('!');
        if (external) target = target.mid(1);
        xml += "<Relationship Id=\"" + id + "\" Type=\"" + type + "\" Target=\"" + target.replace("&", "&amp;") + "\"" +
               (external ? " TargetMode=\"External\"" : "") + "/>";
    }
    // Written last, so these two entries replace whatever the caller put under the same names.
    // Relationships of the document, the settings part's included, therefore have to come in
    // through the rows.
    parts[QStringLiteral("word/_rels/document.xml.rels")] = xml + "</Relationships>";
    parts[QStringLiteral("word/document.xml")] = body(inner);
    return import(parts);
}

QByteArray sectPr(const QByteArray& inner) { return "<w:sectPr>" + inner + "</w:sectPr>"; }

// In WordprocessingML, section properties inside a paragraph describe the section which that
// paragraph ends, not the one that follows. The last section has its sectPr directly in the body,
// after its last paragraph.
QByteArray sectionParagraph(const QByteArray& text, const QByteArray& properties) {
    return "<w:p><w:pPr>" + sectPr(properties) + "</w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// Gives null both for a missing attribute and for one of another type. The pointer is borrowed
// from the text, so the Imported that holds the text has to outlive it.
template <class T>
const T* valueAt(const AttributedString& text, std::uint64_t index, const QString& key) {
    return objectCast<const T>(text.attributeAtIndex(key, index).get());
}

QString hooterText(const AttributedString& text, std::uint64_t index, int kind, bool header) {
    const auto* hooter = valueAt<AttributedString>(text, index, hooterTextOverrideKeyForPageTypeHeader(kind, header));
    return hooter ? hooter->string() : QStringLiteral("<none>");
}

const TQPageMarginsAndOrientation* marginsAt(const AttributedString& text, std::uint64_t index) {
    return valueAt<TQPageMarginsAndOrientation>(text, index, kMarginsAndOrientationOverride);
}

// Makes a real image file in memory, so nothing has to be read from disk. The fill matters because
// a new QImage has uninitialised pixels.
QByteArray pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Every drawing fragment declares these prefixes on its own outer element, so it can be placed in
// any body. The prefixes w and r are not among them and have to be declared by the part around it.
const char* const kDrawingNamespaces =
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
    "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:v=\"urn:schemas-microsoft-com:vml\"";

// The placement, "wp:inline" or "wp:anchor", is used for both the opening and the closing tag.
// Extras go in after the blip, where a crop belongs, and lines into the shape properties. Extents
// are in EMU, 12700 to a point, so the picture is shown at 72 by 36 points. The id rImg has to be
// among the rows given to importWith.
QByteArray picture(const char* placement, const QByteArray& extras, const QByteArray& lines = {}) {
    return QByteArray("<w:drawing ") + kDrawingNamespaces + "><" + placement +
           "><wp:extent cx=\"914400\" cy=\"457200\"/><a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip "
           "r:embed=\"rImg\"/>" +
           extras + "</pic:blipFill><pic:spPr>" + lines + "</pic:spPr></pic:pic></a:graphicData></a:graphic></" +
           placement + "></w:drawing>";
}

// The extent of 1270000 by 635000 EMU is 100 by 50 points.
QByteArray textBoxDrawing(const QByteArray& text, const QByteArray& lines = {}) {
    return QByteArray("<w:drawing ") + kDrawingNamespaces +
           "><wp:anchor><wp:extent cx=\"1270000\" cy=\"635000\"/><a:graphic><a:graphicData><wps:wsp><wps:spPr>" +
           lines +
           "</wps:spPr><wps:txbx>"
           "<w:txbxContent>" +
           para(text) + "</w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing>";
}

QByteArray run(const QByteArray& inner) { return "<w:p><w:r>" + inner + "</w:r></w:p>"; }

}  // namespace

// ---- Sections

TEST(DOCXSections, PageSizeMarginsAndBreaks) {
    // Lengths are in twentieths of a point: the page is 612 by 792 points, and the side margins of
    // 1800 are the 90 points checked below.
    const QByteArray portrait = "<w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" w:left=\"1800\" "
                                "w:bottom=\"1440\" w:right=\"1800\" w:header=\"720\" w:footer=\"720\"/>";
    struct Case {
        const char* what;
        QByteArray body;
        const char16_t* text;
        bool onePageRange;
    };
    // The kind of break is decided by the type of the section after it. In the last case the first
    // section is continuous but the second names no type, so the break between them is still
    // U+F501, the one that starts a new page range; U+F502 divides sections within a range.
    const Case cases[] = {
        {"continuous second section",
         sectionParagraph("a", portrait) + para("b") + sectPr("<w:type w:val=\"continuous\"/>"), u"a\uF502b\u0003",
         true},
        {"next page", sectionParagraph("a", portrait) + para("b") + sectPr("<w:type w:val=\"nextPage\"/>"),
         u"a\uF501b\u0003", false},
        {"no type", sectionParagraph("a", portrait) + para("b") + sectPr(""), u"a\uF501b\u0003", false},
        {"first section continuous",
         sectionParagraph("a", "<w:type w:val=\"continuous\"/>" + portrait) + para("b") + sectPr(""), u"a\uF501b\u0003",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Imported imported = importBody(c.body);
        ASSERT_TRUE(imported.ok);
        const AttributedString& text = imported.text();
        EXPECT_EQ(text.string(), QString::fromUtf16(c.text));
        const auto* first = marginsAt(text, 0);
        ASSERT_TRUE(first);
        EXPECT_DOUBLE_EQ(first->innerMargin(), 90);
        EXPECT_FALSE(first->landscapeOrientation());
        // Index 2 is "b", after "a" and the break. Pointer equality is meant: sections in one page
        // range share the margins object, and a new range must not show the first one's.
        EXPECT_EQ(marginsAt(text, 2) == first, c.onePageRange);
        EXPECT_TRUE(valueAt<Object>(text, 2, kSectionStyleKey));
    }
    // Negative top and bottom margins keep their distance; negative side margins are none.
    const Imported negative =
        importBody(para("x") + sectPr("<w:pgMar w:top=\"-1440\" w:left=\"-1800\" w:bottom=\"-720\" w:right=\"-20\"/>"));
    ASSERT_TRUE(negative.ok);
    const auto* n = marginsAt(negative.text(), 0);
    ASSERT_TRUE(n);
    // In points: -1440 at the top gives 72 and -720 at the bottom gives 36, while -1800 and -20 at
    // the sides give 0.
    EXPECT_EQ((std::array{n->topMargin(), n->innerMargin(), n->bottomMargin(), n->outerMargin()}),
              (std::array{72.0, 0.0, 36.0, 0.0}));
    // No orientation attribute is given, so a width of 792 over a height of 612 has to be enough
    // to make the page landscape.
    const Imported landscape = importBody(para("x") + sectPr("<w:pgSz w:w=\"15840\" w:h=\"12240\"/>"));
    ASSERT_TRUE(landscape.ok);
    EXPECT_TRUE(marginsAt(landscape.text(), 0)->landscapeOrientation());
    EXPECT_EQ(landscape.importer->pageSize(), (Size{792, 612}));
    // The gap of 708 twentieths is 35.4 points, the separator flag asks for a line between the
    // columns, and w:bidi reverses the column order.
    const Imported columns =
        importBody(para("x") + sectPr("<w:cols w:num=\"2\" w:space=\"708\" w:sep=\"1\"/><w:bidi/>"));
    const AttributedString& t = columns.text();
    EXPECT_EQ(valueAt<Number>(t, 0, kColumnCountOverride)->intValue(), 2);
    EXPECT_DOUBLE_EQ(valueAt<TQFloat>(t, 0, kColumnGutterWidthOverride)->number(), 35.4);
    EXPECT_EQ(valueAt<TQStrokeType>(t, 0, kColumnGutterLineTypeOverride)->value(), 1);
    EXPECT_EQ(objectCast<const TQColumnOrder>(t.attributeAtIndex(kColumnOrderKey, 0).get())->value(), 1);
    // Counts past the numbers a section holds.
    const std::pair<const char*, int> counts[] = {
        {"0", 1}, {"-3", 1}, {"2147483648", 2147483647}, {"1e300", 2147483647}, {"-1e300", 1}};
    // Counts are held between 1 and the largest 32-bit integer: 0 and -3 become 1, and 2147483648
    // becomes 2147483647. Exponent forms are read as numbers too, so 1e300 ends at the upper limit
    // and -1e300 at the lower.
    for (const auto& [count, read] : counts) {
        const Imported imported = importBody(para("x") + sectPr(QByteArray("<w:cols w:num=\"") + count + "\"/>"));
        ASSERT_TRUE(imported.ok) << count;
        EXPECT_EQ(valueAt<Number>(imported.text(), 0, kColumnCountOverride)->intValue(), read) << count;
    }
}

TEST(DOCXSections, HeadersAndFootersOfEachPageKind) {
    const Parts parts{{QStringLiteral("word/header1.xml"), hooterPart("hdr", "Head")},
                      {QStringLiteral("word/header2.xml"), hooterPart("hdr", "First head")},
                      {QStringLiteral("word/footer1.xml"), hooterPart("ftr", "Foot")},
                      {QStringLiteral("word/settings.xml"), wordPart("settings", "<w:evenAndOddHeaders/>")}};
    // Two ids lead to no part in different ways. The target "null" stands for a header that is
    // deliberately hidden, while "missing.xml" names a part that is not in the package, which has
    // to be reported.
    const std::vector<std::array<QByteArray, 3>> rows = {
        {"rH1", kHeaderType, "header1.xml"},   {"rH2", kHeaderType, "header2.xml"},
        {"rF1", kFooterType, "footer1.xml"},   {"rNull", kHeaderType, "null"},
        {"rGone", kHeaderType, "missing.xml"}, {"rS", kTQDXISettingsType.toUtf8(), "settings.xml"}};
    const QByteArray margins = "<w:pgMar w:top=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:right=\"1440\" "
                               "w:header=\"720\" w:footer=\"360\"/>";
    const QByteArray first = "<w:headerReference w:type=\"default\" r:id=\"rH1\"/><w:headerReference w:type=\"first\" "
                             "r:id=\"rH2\"/><w:footerReference w:type=\"default\" r:id=\"rF1\"/>" +
                             margins;
    // The second section has no references of its own, the third hides its odd header and names a
    // part the package lacks.
    const QByteArray inner = sectionParagraph("one", first) + sectionParagraph("two", "<w:titlePg/>" + margins) +
                             para("three") +
                             sectPr("<w:headerReference w:type=\"default\" r:id=\"rNull\"/><w:footerReference "
                                    "w:type=\"even\" r:id=\"rGone\"/>" +
                                    margins);
    const Imported imported = importWith(inner, parts, rows);
    ASSERT_TRUE(imported.ok);
    const AttributedString& text = imported.text();
    // Indexes within the words: "one" takes 0 to 2 and its break 3, "two" takes 4 to 6 and its
    // break 7, and "three" starts at 8. So 5 and 9 lie safely inside the second and third
    // sections.
    const std::uint64_t second = 5, third = 9;
    struct Expect {
        std::uint64_t at;
        int kind;
        bool header;
        const char16_t* text;
    };
    // Hooters that a section does not name come from the section before it. Section two has no
    // references and still shows "Head" and "Foot", and section three still has the first-page
    // header from section one. All the entries listed are also visible.
    const Expect expected[] = {
        {0, 1, true, u"Head\u0003"},
        {0, 0, true, u"First head\u0003"},
        {0, 2, true, u"\u0003"},  // made empty by the height fitting
        {0, 1, false, u"Foot\u0003"},
        {second, 1, true, u"Head\u0003"},
        {second, 1, false, u"Foot\u0003"},  // footers are kept as headers are
        {third, 0, true, u"First head\u0003"},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.at * 10 + e.kind);
        EXPECT_EQ(hooterText(text, e.at, e.kind, e.header), QString::fromUtf16(e.text));
        EXPECT_TRUE(
            valueAt<TQBool>(text, e.at, hooterVisibilityOverrideKeyForPageTypeHeader(e.kind, e.header))->boolValue());
    }
    EXPECT_TRUE(valueAt<TQBool>(text, 0, kDifferentFirstPageOverride)->boolValue());
    // "w:titlePg" gives different first pages; a first-page header kept from an earlier section
    // does not.
    EXPECT_TRUE(valueAt<TQBool>(text, second, kDifferentFirstPageOverride)->boolValue());
    EXPECT_FALSE(text.attributeAtIndex(kDifferentFirstPageOverride, third));
    // The "null" target hides the odd header; the missing part is recorded and left out.
    EXPECT_FALSE(valueAt<TQBool>(text, third, kOddHeaderVisibleOverride)->boolValue());
    // Other errors may be recorded as well, so the list is searched for this code. The import as a
    // whole has succeeded all the same, as checked above.
    bool recorded = false;
    for (const Error& error : imported.importer->recordedErrors())
        recorded |= error.code() == static_cast<std::int64_t>(TQDXIImporterError::CantReadHooter);
    EXPECT_TRUE(recorded);
    // evenAndOddHeaders gives the page style different odd and even pages.
    const auto* style = valueAt<TQPageStyle>(text, 0, kPageStyleKey);
    ASSERT_TRUE(style);
    EXPECT_TRUE(style->differentOddAndEven() && style->differentOddAndEven()->boolValue());

    // Heights: the header's distance becomes the top margin and the header takes the room to the
    // old margin, or its own height when it is taller.
    const auto* headText = valueAt<AttributedString>(text, 0, kOddHeaderTextOverride);
    // The height depends on where lines wrap, so the text has to be measured at the width the page
    // gives it: 612 points less two side margins of 72.
    const double measured =
        TQSingleFrameLayoutEngine::frameHeightForText(Ref<const AttributedString>(headText), 612 - 144);
    ASSERT_GT(measured, 0);
    const auto* fitted = marginsAt(text, 0);
    // The header distance of 720 twentieths is 36 points and the footer distance of 360 is 18.
    // These replace the old margins of 72 at the top and bottom.
    EXPECT_DOUBLE_EQ(fitted->topMargin(), 36);
    EXPECT_DOUBLE_EQ(fitted->bottomMargin(), 18);
    EXPECT_DOUBLE_EQ(valueAt<TQFloat>(text, 0, kOddHeaderHeightOverride)->number(), std::max(measured, 72.0 - 36));
    // The same rule at the bottom: the footer gets the 54 points between its distance of 18 and
    // the old margin of 72, or its measured height if that is more.
    EXPECT_DOUBLE_EQ(
        valueAt<TQFloat>(text, 0, kOddFooterHeightOverride)->number(),
        std::max(
            TQSingleFrameLayoutEngine::frameHeightForText(
                Ref<const AttributedString>(valueAt<AttributedString>(text, 0, kOddFooterTextOverride)), 612 - 144),
            72.0 - 18));

    // Without headers or footers the margins stay and the distances go.
    const Imported plain = importBody(para("x") + sectPr(margins));
    // With the same distances in the properties but no hooter to place, the top margin stays at
    // 1440 twentieths, which is 72 points, and no height is set.
    EXPECT_DOUBLE_EQ(marginsAt(plain.text(), 0)->topMargin(), 72);
    EXPECT_FALSE(plain.text().attributeAtIndex(kOddHeaderHeightOverride, 0));
}

TEST(DOCXSections, TallHeaderPushesTheBody) {
    QByteArray lines;
    // Eight paragraphs are meant to make the header taller than the 36 points between its distance
    // and the top margin.
    for (int i = 0; i < 8; ++i) lines += para("line");
    const Parts parts{{QStringLiteral("word/header1.xml"), wordPart("hdr", lines)}};
    // The reference has no w:type and is read as the default one, which is why the odd header is
    // looked up below. Side margins of 0 leave the full 612 points for measuring.
    const Imported imported = importWith(
        para("x") + sectPr("<w:headerReference r:id=\"rH\"/><w:pgMar w:top=\"1440\" w:header=\"720\" w:left=\"0\" "
                           "w:right=\"0\" w:bottom=\"0\"/>"),
        parts, {{"rH", kHeaderType, "header1.xml"}});
    ASSERT_TRUE(imported.ok);
    const auto* header = valueAt<AttributedString>(imported.text(), 0, kOddHeaderTextOverride);
    const double h = TQSingleFrameLayoutEngine::frameHeightForText(Ref<const AttributedString>(header), 612);
    // Checks the premise of the test: the header really passes the old margin of 72. A shorter one
    // would be given the 36 points of room and the next check would then be about the other case.
    ASSERT_GT(36 + h, 72);
    EXPECT_DOUBLE_EQ(valueAt<TQFloat>(imported.text(), 0, kOddHeaderHeightOverride)->number(), h);
    EXPECT_DOUBLE_EQ(marginsAt(imported.text(), 0)->topMargin(), 36);
}

// ---- Fields and hyperlinks

// A long body of fields, list paragraphs, paragraphs that start pages and sections that go on
// in their page range is read by its characters and ranges: its text is never made whole while
// it grows (each time would copy what was read before).
TEST(DOCXFields, ALongBodyIsReadWithoutMakingItsTextWhole) {
    QByteArray body;
    for (int i = 0; i < 200; ++i) {
        // Every third paragraph starts a page and each holds a complete PAGE field, so page
        // breaks, field starts and field ends all fall while the text is growing.
        body += "<w:p><w:pPr>" + QByteArray(i % 3 == 0 ? "<w:pageBreakBefore/>" : "") + "</w:pPr><w:r><w:t>Paragraph " +
                QByteArray::number(i) +
                " with a field </w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE "
                "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r><w:r>"
                "<w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
        // Adds a continuous section after paragraphs 49, 99, 149 and 199.
        if (i % 50 == 49) body += "<w:p><w:pPr><w:sectPr><w:type w:val=\"continuous\"/></w:sectPr></w:pPr></w:p>";
    }
    // The counter is shared by all texts, so only its change matters. Read it immediately before
    // the import, with nothing in between that could make a text whole.
    const std::uint64_t before = AttributedStringText::flattenings();
    const Imported imported = importBody(body);
    ASSERT_TRUE(imported.ok);
    // Compared before anything else touches the imported text, since a look at its string could
    // itself add to the count.
    EXPECT_EQ(AttributedStringText::flattenings(), before);
    // Guards against an import that passes the check above by reading little or nothing: 200
    // paragraphs of roughly 28 characters come to well over 5000.
    EXPECT_GT(imported.text().length(), 5000u);
}

TEST(DOCXFields, InstructionsByTheirFirstWord) {
    struct Case {
        const char* instruction;
        char16_t character;  // 0: no element
    };
    // The first word is compared as a whole after leading blanks, so PAGEREF is not PAGE and a
    // PAGE inside a link's address does not count. A citation in braces needs them in the right
    // order, and a HYPERLINK is a citation only when its anchor is an _ENREF_ one.
    const Case cases[] = {
        {" PAGE ", TQPageNumberCharacter},
        {"PAGE \\* MERGEFORMAT", TQPageNumberCharacter},
        {"NUMPAGES", TQTotalPagesCharacter},
        {"PAGEREF _Toc1 \\h", 0},
        {"SECTIONPAGES", 0},
        {"HYPERLINK \"http://x/PAGE\"", 0},
        {"DATE \\@ \"d\"", 0},
        {"ADDIN BEC {Smith 2001}", TQCitationCharacter},
        {"ADDIN BEC }Smith{", 0},
        {"HYPERLINK \\l \"_ENREF_1\" \\o \"Smith, 2001 #12\"", TQCitationCharacter},
        {"HYPERLINK \\l \"_Toc1\" \\o \"Smith\"", 0},
        {" ADDIN EN.CITE <EndNote><Cite><Author>Lee</Author><Year>1999</Year></Cite></EndNote>", TQCitationCharacter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instruction);
        const Ref<AttributedString> result =
            TQDXIInlineForFieldInstruction(QString::fromUtf8(c.instruction), Dictionary());
        // A null result stands for an instruction that gives no element and is compared as 0.
        // Otherwise the first character of the result is the element.
        EXPECT_EQ(result ? result->string().at(0).unicode() : 0, c.character);
    }
    const auto citationText = [](const char* instruction) {
        const Ref<AttributedString> result =
            TQDXIInlineForFieldInstruction(QString::fromUtf8(instruction), Dictionary());
        const auto* citation = result ? valueAt<TQExternalCitation>(*result, 0, kInlineExternalCitationKey) : nullptr;
        return citation ? citation->tempCitation()->string() : QStringLiteral("<none>");
    };
    EXPECT_EQ(citationText("ADDIN BEC {Smith 2001}"), u"Smith 2001");
    // The tooltip's trailing "#12" is not part of the citation text.
    EXPECT_EQ(citationText("HYPERLINK \\l \"_ENREF_1\" \\o \"Smith, 2001 #12\""), u"Smith, 2001");
    // Author and year are joined by a comma and a blank. With no year the separator goes too, so
    // the result is "Lee" and not "Lee, ".
    EXPECT_EQ(citationText(" ADDIN EN.CITE <EndNote><Cite><Author>Lee</Author><Year>1999</Year></Cite></EndNote>"),
              u"Lee, 1999");
    // A missing year stays empty.
    EXPECT_EQ(citationText(" ADDIN EN.CITE <EndNote><Cite><Author>Lee</Author></Cite></EndNote>"), u"Lee");
    const Ref<AttributedString> bibliography = TQDXIInlineForFieldInstruction(QStringLiteral("ADDIN BB"), Dictionary());
    ASSERT_TRUE(bibliography);
    EXPECT_EQ(bibliography->string(), u"\uF502<bibliography>\uF502");
    // Index 0 is the section break in front, so the tag is read at index 1, the first character of
    // the placeholder text.
    EXPECT_EQ(valueAt<String>(*bibliography, 1, kSectionTagKey)->string(), u"bibliography");
}

TEST(DOCXFields, ComplexAndSimpleFields) {
    // Builds a field from begin, instruction, separate, result and end. Without the separator
    // there is no result part and the result argument is ignored. The instruction may hold the XML
    // of another whole field, which is how the nested case is made.
    const auto field = [](const QByteArray& instruction, const QByteArray& result, bool separator = true) {
        QByteArray xml =
            "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>" + instruction + "</w:instrText></w:r>";
        if (separator) xml += "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>" + result + "</w:t></w:r>";
        return xml + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    };
    const auto p = [](const QByteArray& inner) { return "<w:p>" + inner + "</w:p>"; };
    struct Case {
        const char* what;
        QByteArray body;
        const char16_t* text;
    };
    // A known instruction replaces its stored result: the "3" after PAGE disappears. An unknown
    // one leaves its result as plain text, even across a paragraph break. A field that is not
    // closed keeps its text although its instruction is known, so "a7" remains, and a stray end
    // adds nothing. A simple field with no runs inside still gives its element.
    const Case cases[] = {
        {"page", p(field(" PAGE ", "3")), u"\uF800\u0003"},
        {"unknown keeps its result", p(field("DATE", "today")), u"today\u0003"},
        {"unknown without result", p("<w:r><w:t>a</w:t></w:r>" + field("DATE", "", false)), u"a\u0003"},
        {"nested", p(field("IF " + field("PAGE", "1") + " = 1 ", "one")), u"one\u0003"},
        {"across paragraphs",
         "<w:p><w:r><w:t>a</w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>DATE"
         "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>x</w:t></w:r></w:p><w:p>"
         "<w:r><w:t>y</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t>b</w:t></w:r></w:p>",
         u"ax\ryb\u0003"},
        {"begin without end",
         p("<w:r><w:t>a</w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r>"
           "<w:instrText>PAGE</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/>"
           "</w:r><w:r><w:t>7</w:t></w:r>"),
         u"a7\u0003"},
        {"end without begin", p("<w:r><w:t>a</w:t><w:fldChar w:fldCharType=\"end\"/></w:r>"), u"a\u0003"},
        {"simple page", "<w:p><w:fldSimple w:instr=\" PAGE \"><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>",
         u"\uF800\u0003"},
        {"simple unknown", "<w:p><w:fldSimple w:instr=\"AUTHOR\"><w:r><w:t>me</w:t></w:r></w:fldSimple></w:p>",
         u"me\u0003"},
        {"simple without runs", "<w:p><w:fldSimple w:instr=\"NUMPAGES\"/></w:p>", u"\uF6FF\u0003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Imported imported = importBody(c.body);
        ASSERT_TRUE(imported.ok);
        EXPECT_EQ(imported.text().string(), QString::fromUtf16(c.text));
    }
}

TEST(DOCXFields, Hyperlinks) {
    const std::vector<std::array<QByteArray, 3>> rows = {{"rWeb", kLinkType, "!https://example.com/a?b=1&c=2"},
                                                         {"rMail", kLinkType, "!mailto:me@example.com"},
                                                         {"rJs", kLinkType, "!javascript:alert(1)"},
                                                         {"rFile", kLinkType, "!file:///etc/passwd"}};
    struct Case {
        const char* link;
        const char* address;  // null: the text stays plain
    };
    // Web and mail addresses become links. Script and file targets, an id that no row defines and
    // an anchor inside the document leave the words in place without a link. The expected address
    // has a bare '&' because the escaping in the relationships part is undone on reading.
    const Case cases[] = {
        {"r:id=\"rWeb\"", "https://example.com/a?b=1&c=2"},
        {"r:id=\"rMail\"", "mailto:me@example.com"},
        {"r:id=\"rJs\"", nullptr},
        {"r:id=\"rFile\"", nullptr},
        {"r:id=\"rNone\"", nullptr},
        {"w:anchor=\"_Toc1\"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const Imported imported = importWith(QByteArray("<w:p><w:r><w:t>a </w:t></w:r><w:hyperlink ") + c.link +
                                                 "><w:r><w:t>site</w:t></w:r></w:hyperlink></w:p>",
                                             {}, rows);
        ASSERT_TRUE(imported.ok);
        const AttributedString& text = imported.text();
        // Index 2 is the "s" of "site", since "a " takes up 0 and 1.
        const auto* link = valueAt<TQHyperlink>(text, 2, kHyperlinkKey);
        // A missing link and a null expected address both become an empty string, so one
        // comparison covers linked and plain cases.
        EXPECT_EQ(link ? link->urlString() : QString(), c.address ? QString::fromUtf8(c.address) : QString());
        if (link)
            EXPECT_EQ(link->displayText()->string(), u"site");
        else
            EXPECT_EQ(text.string(), u"a site\u0003");
    }
}

// ---- Tables

namespace {

// Keeps the import together with the tables found in it: the table pointers are borrowed from its
// text and are valid only while it lives.
struct TableRead {
    Imported imported;
    std::vector<const TQTable*> tables;
    // Looks for the cell whose upper left corner is at column x and row y, with rows counted from
    // 0 in each table and not over the whole source table. A place covered by a spanning cell but
    // not its corner gives null.
    const TQTableCell* cell(std::size_t table, std::int64_t x, std::int64_t y) const {
        for (const auto& c : tables.at(table)->cells())
            if (c->gridRect().origin.x == x && c->gridRect().origin.y == y) return c.get();
        return nullptr;
    }
};

// One w:tbl can give several table characters in a row at the start of the text. They are
// collected up to the first other character, so their number shows how the rows were divided. The
// paragraph "after" makes sure that ordinary text follows.
TableRead readTable(const QByteArray& table) {
    TableRead read{importBody(table + para("after")), {}};
    const AttributedString& text = read.imported.text();
    for (std::uint64_t i = 0;
         i < text.length() && text.string().at(static_cast<qsizetype>(i)) == QChar(TQTableCharacter); ++i)
        read.tables.push_back(valueAt<TQTable>(text, i, kInlineTableKey));
    return read;
}

QByteArray tc(const QByteArray& text, const QByteArray& properties = {}) {
    return "<w:tc><w:tcPr>" + properties + "</w:tcPr>" + para(text) + "</w:tc>";
}

// The properties element is left out entirely when nothing is given, so plain rows are read
// without one.
QByteArray tr(const QByteArray& cells, const QByteArray& properties = {}) {
    return "<w:tr>" + (properties.isEmpty() ? QByteArray() : "<w:trPr>" + properties + "</w:trPr>") + cells + "</w:tr>";
}

QByteArray tbl(const QByteArray& rows, const QByteArray& properties = {}, const QByteArray& grid = {}) {
    return "<w:tbl><w:tblPr>" + properties + "</w:tblPr>" + grid + rows + "</w:tbl>";
}

// Widths in twentieths of a point: the columns are 100 and 200 points wide.
const QByteArray kGrid2 = "<w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"4000\"/></w:tblGrid>";

}  // namespace

TEST(DOCXTables, RowsMergesAndGrid) {
    const TableRead plain = readTable(tbl(tr(tc("a") + tc("b")) + tr(tc("c") + tc("d")), {}, kGrid2));
    ASSERT_EQ(plain.tables.size(), 2u);
    EXPECT_EQ(plain.imported.text().string(), u"\uF400\uF400\rafter\u0003");
    // The tables made from one source table carry the same identification, which is what still
    // ties them together after the division into rows.
    EXPECT_EQ(plain.tables[0]->identification(), plain.tables[1]->identification());
    EXPECT_EQ(plain.tables[0]->grid()->columns(), (std::vector<double>{100, 200}));
    // The second row is a table of its own, so "d" is at row 0 of table 1.
    EXPECT_EQ(plain.cell(1, 1, 0)->contents()->string(), u"d\u0003");
    EXPECT_FALSE(plain.imported.text().attributeAtIndex(kInlineTableKey, 2));

    const TableRead merged = readTable(tbl(tr(tc("a", "<w:vMerge w:val=\"restart\"/>") + tc("b")) +
                                           tr(tc("", "<w:vMerge/>") + tc("c")) + tr(tc("d") + tc("e"))));
    // The vertical merge ties rows 0 and 1 into one table, and row 2 becomes the next. The first
    // table has three cells: "a" over two rows, then "b" and "c".
    ASSERT_EQ(merged.tables.size(), 2u);
    EXPECT_EQ(merged.cell(0, 0, 0)->gridRect().size.height, 2);
    EXPECT_EQ(merged.tables[0]->cells().size(), 3u);
    EXPECT_TRUE(merged.cell(1, 0, 0));
    // No grid: 100 points a column.
    EXPECT_EQ(merged.tables[0]->grid()->columns(), (std::vector<double>{100, 100}));

    // A merge goes on in the cell of its columns, wherever the row's cells before it span; a mark
    // under cells of other columns is a cell of its own.
    const TableRead spanned = readTable(tbl(
        tr(tc("a", "<w:gridSpan w:val=\"2\"/>") + tc("b", "<w:vMerge w:val=\"restart\"/>")) +
        tr(tc("c") + tc("d") + tc("", "<w:vMerge/>")) + tr(tc("e", "<w:vMerge/><w:gridSpan w:val=\"2\"/>") + tc("f"))));
    // The merge of "b" ties row 1 to row 0, and the mark on "e" ties row 2 as well, though "e"
    // spans two columns under the separate cells "c" and "d" and so continues neither. That makes
    // one table with six cells: a, b, c, d, e and f.
    ASSERT_EQ(spanned.tables.size(), 1u);
    EXPECT_EQ(spanned.tables[0]->cells().size(), 6u);
    EXPECT_EQ(spanned.cell(0, 2, 0)->gridRect().size.height, 2);
    EXPECT_EQ(spanned.cell(0, 1, 1)->contents()->string(), u"d\u0003");
    EXPECT_EQ(spanned.cell(0, 0, 2)->contents()->string(), u"e\u0003");
    EXPECT_EQ(spanned.cell(0, 2, 2)->contents()->string(), u"f\u0003");

    // A short row gets an empty cell over the rest; grid-before starts with one; a wider row than
    // the grid takes the grid's average.
    const TableRead spans = readTable(tbl(tr(tc("a", "<w:gridSpan w:val=\"2\"/>") + tc("b")) + tr(tc("c")) +
                                              tr(tc("d"), "<w:gridBefore w:val=\"2\"/>"),
                                          {}, kGrid2));
    ASSERT_EQ(spans.tables.size(), 3u);
    // Row 0 needs three columns and the grid lists two, so the third gets their average, (100 +
    // 200) / 2 = 150.
    EXPECT_EQ(spans.tables[0]->grid()->columns(), (std::vector<double>{100, 200, 150}));
    // Row 1 has one cell, and the filler beside it starts at column 1 and covers the remaining
    // two. Its lines have type 0, so it shows no borders.
    EXPECT_EQ(spans.cell(1, 1, 0)->gridRect().size.width, 2);
    EXPECT_EQ(spans.cell(1, 1, 0)->topLine()->type(), 0);
    // Skipping two grid columns puts a filler of width 2 at column 0, and "d" starts at column 2.
    EXPECT_EQ(spans.cell(2, 0, 0)->gridRect().size.width, 2);
    EXPECT_EQ(spans.cell(2, 2, 0)->contents()->string(), u"d\u0003");

    // Wrappers of rows and cells are read as if absent; right-to-left tables.
    const TableRead wrapped =
        readTable(tbl("<w:sdt><w:sdtContent>" + tr("<w:customXml>" + tc("a") + "</w:customXml>" + tc("b")) +
                          "</w:sdtContent></w:sdt>",
                      "<w:bidiVisual/>"));
    ASSERT_EQ(wrapped.tables.size(), 1u);
    EXPECT_EQ(wrapped.tables[0]->cells().size(), 2u);
    EXPECT_TRUE(wrapped.tables[0]->grid()->isRTL());
}

TEST(DOCXTables, BordersAndShading) {
    struct Case {
        const char* what;
        QByteArray tableProperties;
        QByteArray cellProperties;
        std::int32_t topType;
        double topWidth;
        std::int32_t bottomType;  // inner edge of row 0
    };
    // Without any border properties a table gets half-point lines. Once tblBorders is there, an
    // edge it leaves out has type 0, as if it said none. A cell's own borders win over the
    // table's. Sizes are in eighths of a point, so 12 is 1.5.
    const Case cases[] = {
        {"no borders at all", {}, {}, 1, 0.5, 1},
        {"table says none outside",
         "<w:tblBorders><w:top w:val=\"none\"/><w:insideH w:val=\"single\" w:sz=\"4\"/>"
         "</w:tblBorders>",
         {},
         0,
         0.5,
         1},
        {"table leaves the top out",
         "<w:tblBorders><w:insideH w:val=\"dotted\" w:sz=\"8\"/></w:tblBorders>",
         {},
         0,
         0.5,
         2},
        {"cell's own", "<w:tblBorders><w:top w:val=\"none\"/></w:tblBorders>",
         "<w:tcBorders><w:top w:val=\"double\" w:sz=\"12\" w:color=\"FF0000\"/><w:bottom w:val=\"dashed\"/>"
         "</w:tcBorders>",
         1, 1.5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two unmerged rows give two tables, so the bottom line of the first cell is the edge
        // between the rows. It is therefore expected to follow insideH and not the table's outer
        // bottom border.
        const TableRead read = readTable(tbl(tr(tc("a", c.cellProperties)) + tr(tc("b")), c.tableProperties));
        ASSERT_EQ(read.tables.size(), 2u);
        const TQTableCell* cell = read.cell(0, 0, 0);
        EXPECT_EQ(cell->topLine()->type(), c.topType);
        EXPECT_DOUBLE_EQ(cell->topLine()->width(), c.topWidth);
        EXPECT_EQ(cell->bottomLine()->type(), c.bottomType);
    }
    // A fill of "auto" and one that cannot be read as a colour both leave the background undrawn;
    // "00FF00" gives full green.
    const TableRead shaded =
        readTable(tbl(tr(tc("a", "<w:shd w:val=\"clear\" w:fill=\"auto\"/>") +
                         tc("b", "<w:shd w:val=\"clear\" w:fill=\"00FF00\"/>") + tc("c", "<w:shd w:fill=\"bad\"/>"))));
    EXPECT_FALSE(shaded.cell(0, 0, 0)->backgroundColor()->isDrawn());
    EXPECT_TRUE(shaded.cell(0, 1, 0)->backgroundColor()->isDrawn());
    EXPECT_EQ(shaded.cell(0, 1, 0)->backgroundColor()->tqRGBColor().Green, 1.0);
    EXPECT_FALSE(shaded.cell(0, 2, 0)->backgroundColor()->isDrawn());
}

// ---- Pictures and text boxes

TEST(DOCXDrawings, PicturesAndTextBoxes) {
    const Parts parts{{QStringLiteral("word/media/image1.png"), pngBytes(100, 50)}};
    const std::vector<std::array<QByteArray, 3>> rows = {{"rImg", kImageType, "media/image1.png"}};
    // Returns the import together with the object found at the start of its text. The object
    // belongs to the document and not to the Imported itself, so the pointer survives the move.
    // Callers have to keep the first half of the pair, even if they do not name it again, for as
    // long as they use the object.
    const auto object = [&](const QByteArray& runInner) -> std::pair<Imported, const TQGraphicObject*> {
        Imported imported = importWith(run(runInner), parts, rows);
        const AttributedString& text = imported.text();
        // A body to which nothing was added holds only the end character, so a length of 1 means
        // there is no object to look for.
        const auto* found = text.length() > 1 && text.string().at(0) == QChar(TQGraphicObjectCharacter)
                                ? valueAt<TQGraphicObject>(text, 0, kInlineElementObjectKey)
                                : nullptr;
        return {std::move(imported), found};
    };
    {
        const auto [imported, found] = object(picture("wp:inline", {}));
        const auto* image = objectCast<const TQInlineImage>(found);
        ASSERT_TRUE(image);
        // The size comes from the extent in the drawing, 914400 / 12700 = 72 points, and not from
        // the 100 by 50 pixels of the image.
        EXPECT_EQ(image->frameSize(), (Size{72, 36}));
        EXPECT_FALSE(image->isCropped());
        // Inline pictures get wrap type 0; the anchored one below gets 5.
        EXPECT_EQ(image->wrapAroundType()->value(), 0);
        EXPECT_EQ(image->imageTitle(), u"image1.png");
    }
    {
        // Anchored, cropped 10 % on each side, with a line of 0.75 point.
        const auto [imported, found] =
            object(picture("wp:anchor", "<a:srcRect l=\"10000\" r=\"10000\" b=\"20000\"/>", "<a:ln w=\"9525\"/>"));
        const auto* image = objectCast<const TQInlineImage>(found);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->wrapAroundType()->value(), 5);
        EXPECT_TRUE(image->isCropped());
        const Size natural = image->imageSize();
        // Crops are in thousandths of a percent, so 10000 on the left and right leaves 0.8 of the
        // width, and that part has to fill the 72 points. For a natural width of 100 the scale
        // would be 72 / 80 = 0.9 and the horizontal offset -0.1 * 100 * 0.9 = -9. The vertical
        // offset comes from the bottom crop, not the top.
        EXPECT_DOUBLE_EQ(image->scaling().width, 72 / (natural.width * 0.8));
        EXPECT_DOUBLE_EQ(image->offsetFromOrigin().x, -0.1 * natural.width * image->scaling().width);
        EXPECT_DOUBLE_EQ(image->offsetFromOrigin().y, -0.2 * natural.height * image->scaling().height);
        EXPECT_EQ(image->frameStrokeType()->value(), 1);
        // Line widths are in EMU as well: 9525 / 12700 = 0.75.
        EXPECT_DOUBLE_EQ(image->frameLineWidth(), 0.75);
    }
    {
        // A line without fill is not drawn.
        const auto [imported, found] = object(picture("wp:inline", {}, "<a:ln w=\"25400\"><a:noFill/></a:ln>"));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->frameStrokeType()->value(), 0);
    }
    {
        // A crop that leaves nothing is not applied.
        const auto [imported, found] = object(picture("wp:inline", "<a:srcRect l=\"60000\" r=\"40000\"/>"));
        ASSERT_TRUE(found);
        // The crops of 60 % and 40 % add up to the whole width. Applied, they would leave a
        // visible width of 0 to divide by when scaling.
        EXPECT_FALSE(objectCast<const TQInlineImage>(found)->isCropped());
    }
    {
        const auto [imported, found] = object(textBoxDrawing("boxed"));
        const auto* box = objectCast<const TQTextBox>(found);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text()->string(), u"boxed\u0003");
        EXPECT_EQ(box->frameSize(), (Size{100, 50}));
        EXPECT_EQ(box->frameStrokeType()->value(), 0);
        EXPECT_DOUBLE_EQ(box->padding(), 2);
    }
    {
        // A text box's outline is drawn as a picture's is.
        const auto [imported, found] =
            object(textBoxDrawing("outlined", "<a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>"
                                              "</a:ln>"));
        ASSERT_TRUE(objectCast<const TQTextBox>(found));
        EXPECT_EQ(found->frameStrokeType()->value(), 1);
        EXPECT_DOUBLE_EQ(found->frameLineWidth(), 0.75);
        const auto [unlined, box] = object(textBoxDrawing("unlined", "<a:ln w=\"9525\"><a:noFill/></a:ln>"));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->frameStrokeType()->value(), 0);
    }
    {
        // Drawings of one part hold one picture, its bytes read and kept once however many show it.
        const Imported imported = importWith(run(picture("wp:inline", {}) + picture("wp:anchor", {})), parts, rows);
        const AttributedString& text = imported.text();
        ASSERT_TRUE(imported.ok);
        const auto* first = objectCast<const TQInlineImage>(valueAt<TQGraphicObject>(text, 0, kInlineElementObjectKey));
        const auto* second =
            objectCast<const TQInlineImage>(valueAt<TQGraphicObject>(text, 1, kInlineElementObjectKey));
        // The two drawings must be separate image objects, each with its own placement, while the
        // next check wants the same data object behind both.
        ASSERT_TRUE(first && second && first != second);
        EXPECT_EQ(first->imageData().get(), second->imageData().get());
    }
    {
        // A picture whose image part is missing is recorded and left out; the text goes on.
        Imported imported = importWith(run(picture("wp:inline", {})) + para("after"), {}, rows);
        ASSERT_TRUE(imported.ok);
        // The text begins with \r because the picture's paragraph stays, now empty.
        EXPECT_EQ(imported.text().string(), u"\rafter\u0003");
    }
    // Neither picture nor text box, an unsupported choice, and a choice that lists more than "wps"
    // add nothing; the "wps" choice is read.
    const QByteArray chart = QByteArray("<w:drawing ") + kDrawingNamespaces +
                             "><wp:inline><wp:extent cx=\"1\" cy=\"1\"/><a:graphic><a:graphicData/></a:graphic>"
                             "</wp:inline></w:drawing>";
    // The choice and the fallback hold different words, "alt" and "vml", so the text of the box
    // that is found shows which branch was read.
    const auto alternate = [](const char* required) {
        return QByteArray("<mc:AlternateContent ") + kDrawingNamespaces + "><mc:Choice Requires=\"" + required + "\">" +
               textBoxDrawing("alt") +
               "</mc:Choice><mc:Fallback><w:pict><v:shape style=\"width:1pt\"><v:textbox>"
               "<w:txbxContent>" +
               para("vml") +
               "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback>"
               "</mc:AlternateContent>";
    };
    EXPECT_FALSE(object(chart).second);
    // Finding no object at all also shows that the fallback is not read in place of a choice that
    // is not taken, since its VML text box would be one.
    EXPECT_FALSE(object(alternate("wpg")).second);
    EXPECT_FALSE(object(alternate("wps wpg")).second);
    const auto [altImported, altFound] = object(alternate("wps"));
    ASSERT_TRUE(objectCast<const TQTextBox>(altFound));
    EXPECT_EQ(objectCast<const TQTextBox>(altFound)->text()->string(), u"alt\u0003");
}

TEST(DOCXDrawings, VMLTextBoxesAndLengths) {
    struct Case {
        const char* style;
        Size size;
    };
    // Units are converted to points: 2in is 144, 1cm is 72 / 2.54, and 96px is 72. A length that
    // is missing or cannot be read becomes 100, each side by itself, so "width:96px" gives 72 by
    // 100. Blanks and other properties in the style do not matter.
    const Case cases[] = {
        {"width:144pt;height:72pt", {144, 72}},
        {"position:absolute; width: 2in ;height:1cm", {144, 72 / 2.54}},
        {"width:96px", {72, 100}},
        {"height:abc", {100, 100}},
        {"", {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The shape sits in a group, so the text box has to be found below the top level of the
        // w:pict element.
        const Imported imported =
            importBody(run(QByteArray("<w:pict ") + kDrawingNamespaces + "><v:group><v:shape style=\"" + c.style +
                           "\"><v:textbox><w:txbxContent>" + para("in vml") +
                           "</w:txbxContent></v:textbox></v:shape></v:group></w:pict>"));
        ASSERT_TRUE(imported.ok);
        const auto* box = valueAt<TQTextBox>(imported.text(), 0, kInlineElementObjectKey);
        ASSERT_TRUE(box);
        // Compared with a small tolerance because a length in centimetres is not exact in binary.
        EXPECT_NEAR(box->frameSize().width, c.size.width, 1e-9);
        EXPECT_NEAR(box->frameSize().height, c.size.height, 1e-9);
        EXPECT_EQ(box->text()->string(), u"in vml\u0003");
    }
    // A shape without a text box adds nothing.
    const Imported shape = importBody(run(QByteArray("<w:pict ") + kDrawingNamespaces + "><v:shape/></w:pict>"));
    EXPECT_EQ(shape.importer->documentString()->string(), u"\u0003");
}
