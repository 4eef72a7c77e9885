// Styles: bases, document defaults, defaults of each kind; numbering: definitions, levels and the
// list attributes of paragraphs.
#include "interchange/docx/tests/DOCXTestSupport.h"

#include "interchange/docx/TQDXIStyleReaders.h"

#include "layout/TQLineStrike.h"
#include "layout/TQListSymbol.h"
#include "layout/TQSingleFrameLayoutEngine.h"

#include "model/strings/TQAttributeResolution.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQListStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

using namespace docxtest;

// The document defaults stand before the first "<w:style", so other tests cut this text there to
// keep the defaults alone. A "w:sz" counts half points: 30, 40 and 50 are read back as 15, 20 and
// 25. X and Y name each other as base, and FromPara and FromChar each name a base of the other
// kind.
const QByteArray kStyles =
    "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"30\"/></w:rPr></w:rPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:styleId=\"A\"><w:name w:val=\"Style A\"/><w:pPr><w:jc w:val=\"center\"/>"
    "</w:pPr><w:rPr><w:sz w:val=\"40\"/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"B\"><w:name w:val=\"Style B\"/><w:basedOn w:val=\"A\"/>"
    "<w:rPr><w:i/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"C\"><w:basedOn w:val=\"B\"/><w:pPr><w:bidi/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"X\"><w:basedOn w:val=\"Y\"/><w:pPr><w:jc w:val=\"right\"/></w:pPr>"
    "</w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Y\"><w:basedOn w:val=\"X\"/><w:rPr><w:sz "
    "w:val=\"50\"/></w:rPr></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"FromPara\"><w:basedOn w:val=\"A\"/><w:rPr><w:b/></w:rPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"FromChar\"><w:basedOn w:val=\"FromPara\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:default=\"true\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
    "<w:pPr><w:jc w:val=\"both\"/></w:pPr></w:style>"
    "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:name w:val=\"Grid\"/></w:style>";

// Resolves the size through the styles as well as the run's own attributes. A size that is absent
// or no Number gives -1, so the expectation fails with a value to read instead of following a null
// pointer.
double sizeAt(const Dictionary& a) {
    const auto* size = objectCast<const Number>(resolveCharacterAttribute(a, kCharacterMainSizeKey).get());
    return size ? size->doubleValue() : -1;
}

// Gives the raw value of the resolved alignment: the tests expect 1 for "center", 2 for "right"
// and 3 for "both". With no alignment found it is -1, which none of them expects.
std::int32_t alignmentAt(const Dictionary& a) {
    const auto* alignment = objectCast<const TQParagraphAlignment>(resolveParagraphAttribute(a, xml_alignment).get());
    return alignment ? alignment->value() : -1;
}

// Reads the style set on the paragraph itself, not one of its bases. Without a style the name is a
// null string, which compares equal to an empty one.
QString styleName(const Dictionary& a) {
    const auto* style = a.valueForKey<TQStyle>(xml_paragraph_style);
    return style ? style->name() : QString();
}

// Both arguments go into the XML unescaped, so they must hold no markup characters. The text is
// also what the tests look the paragraph up by, so each paragraph in a body gets its own.
QByteArray styledParagraph(const char* style, const char* text) {
    return QByteArray("<w:p><w:pPr><w:pStyle w:val=\"") + style + "\"/></w:pPr><w:r><w:t>" + text +
           "</w:t></w:r></w:p>";
}

TEST(DOCXStyles, BasesDefaultsAndKinds) {
    // Grid is named here as a paragraph style although it is a table style, and FromPara is
    // applied to a run rather than a paragraph, so each wrong or mixed kind is reached through the
    // body.
    Imported imported = importBody(styledParagraph("A", "inA") + styledParagraph("B", "inB") +
                                       styledParagraph("C", "inC") + styledParagraph("X", "inX") +
                                       styledParagraph("FromChar", "inFromChar") + styledParagraph("Grid", "inGrid") +
                                       "<w:p><w:r><w:rPr><w:rStyle w:val=\"FromPara\"/></w:rPr><w:t>run</w:t></w:r>"
                                       "</w:p>",
                                   {{QStringLiteral("word/styles.xml"), wordPart("styles", kStyles)}});
    // The assertion leaves the test when the import fails; the lookups below dereference their
    // results and need an imported text.
    ASSERT_TRUE(imported.ok);
    const auto at = [&](const char* text) { return imported.at(QString::fromLatin1(text)); };
    // A chain of bases: C has B's italic, A's size and alignment, and its own direction.
    EXPECT_EQ(styleName(*at("inC")), QStringLiteral("C"));  // no "w:name": the identifier
    // Neither C nor B sets a size, so the lookup goes two bases down to A, whose 40 half points
    // make 20. The document default of 15 must not win over it.
    EXPECT_DOUBLE_EQ(sizeAt(*at("inC")), 20);
    EXPECT_EQ(alignmentAt(*at("inC")), 1);
    EXPECT_EQ(
        objectCast<const TQParagraphDirection>(resolveParagraphAttribute(*at("inC"), xml_direction).get())->value(), 1);
    // The italic of B shows in the face of the resolved font, not in an attribute of its own, so
    // the face name is turned into its generic form before the search for "Italic".
    const Ref<const TQCharacterFont> italic = resolveMainFont(*at("inB"));
    EXPECT_TRUE(TQCharacterFont::faceNameToGenericFaceName(*italic->face()).contains(u"Italic"));
    EXPECT_DOUBLE_EQ(sizeAt(*at("inA")), 20);
    // A cycle of bases ends: X based on Y based on X is made once, with Y's size through its base.
    EXPECT_EQ(alignmentAt(*at("inX")), 2);
    // X sets only its alignment. The 50 half points of Y reach it as 25, which shows that the
    // cycle is cut after Y and not before it.
    EXPECT_DOUBLE_EQ(sizeAt(*at("inX")), 25);
    // A character style based on a paragraph style has its associated character style's size.
    EXPECT_DOUBLE_EQ(sizeAt(*at("run")), 20);
    // A paragraph style based on a character style is based on the document default (size 15).
    EXPECT_DOUBLE_EQ(sizeAt(*at("inFromChar")), 15);
    // A table style is none: the paragraph has the default paragraph style, "w:default" "true".
    EXPECT_EQ(styleName(*at("inGrid")), QStringLiteral("Normal"));
    // Normal alone sets "both", so the 3 proves that the paragraph has the default style's
    // attributes and not just its name.
    EXPECT_EQ(alignmentAt(*at("inGrid")), 3);
}

TEST(DOCXStyles, LongChainsOfBasesAreCutAtTheirDepth) {
    // S0 has size 20; each Sn is based on Sn-1; a ring of three closes on itself at the end.
    constexpr int kChain = 5000;
    // Keeps the document defaults alone, so a chain that is cut falls back on size 15, which
    // differs from the 20 of S0 and the 30 of the ring.
    QByteArray styles = kStyles.left(kStyles.indexOf("<w:style"));
    styles += "<w:style w:type=\"paragraph\" w:styleId=\"S0\"><w:rPr><w:sz w:val=\"40\"/></w:rPr></w:style>";
    // Makes S1 to S4999, each with nothing but its base, so that a size found on any of them can
    // only have come down the chain from S0 or from the document defaults.
    for (int i = 1; i < kChain; ++i)
        styles += QStringLiteral("<w:style w:type=\"paragraph\" w:styleId=\"S%1\"><w:basedOn w:val=\"S%2\"/></w:style>")
                      .arg(i)
                      .arg(i - 1)
                      .toUtf8();
    // R0 is based on R2, R2 on R1 and R1 on R0 again. Only R2 has a size, one step from R0, so R0
    // must get it before the ring is cut.
    styles += "<w:style w:type=\"paragraph\" w:styleId=\"R0\"><w:basedOn w:val=\"R2\"/></w:style>"
              "<w:style w:type=\"paragraph\" w:styleId=\"R1\"><w:basedOn w:val=\"R0\"/></w:style>"
              "<w:style w:type=\"paragraph\" w:styleId=\"R2\"><w:basedOn w:val=\"R1\"/>"
              "<w:rPr><w:sz w:val=\"60\"/></w:rPr></w:style>";
    const QByteArray last = QByteArray::number(kChain - 1);
    // This style is exactly as many steps from S0 as the limit allows. The sum at the end of the
    // test counts 65 styles for it, S0 to S64, so it fits a limit of 64. The leaf's 60 follow from
    // the same limit: a cut every 65 styles puts the last at S4940, and S4940 to S4999 are 60.
    // Another limit needs new counts.
    const QByteArray deepest = QByteArray::number(kTQDXIMaxStyleBaseDepth);
    // One step more than the limit: the chain is cut before S0, and the size of S0 is lost.
    const QByteArray beyond = QByteArray::number(kTQDXIMaxStyleBaseDepth + 1);
    Imported imported = importBody(
        styledParagraph(("S" + last).constData(), "leaf") + styledParagraph(("S" + deepest).constData(), "deepest") +
            styledParagraph(("S" + beyond).constData(), "beyond") + styledParagraph("R0", "ring"),
        {{QStringLiteral("word/styles.xml"), wordPart("styles", styles)}});
    ASSERT_TRUE(imported.ok);
    // A cut drops bases, never the style the paragraph names: the leaf keeps its own name however
    // long its chain is.
    EXPECT_EQ(styleName(*imported.at(QStringLiteral("leaf"))), QString::fromLatin1("S" + last));
    EXPECT_DOUBLE_EQ(sizeAt(*imported.at(QStringLiteral("deepest"))), 20);
    EXPECT_DOUBLE_EQ(sizeAt(*imported.at(QStringLiteral("beyond"))), 15);  // on the document default
    // The 60 half points of R2, found although the bases form a ring.
    EXPECT_DOUBLE_EQ(sizeAt(*imported.at(QStringLiteral("ring"))), 30);
    // Only the styles the text names and their bases are made: the 60 of the leaf's chain since
    // its last cut, the 65 of the deepest, the one beyond, the ring's three, the document defaults.
    EXPECT_LE(imported.importer->stylesMade(), 60u + 65u + 1u + 3u + 2u);
}

TEST(DOCXStyles, DocumentDefaultsWithoutStylesOfTheirKind) {
    // The part has document defaults but no style at all, and the paragraph names none, so both
    // kinds of style must come from the defaults.
    Imported imported = importBody(
        "<w:p><w:r><w:t>x</w:t></w:r></w:p>",
        {{QStringLiteral("word/styles.xml"), wordPart("styles", kStyles.left(kStyles.indexOf("<w:style")))}});
    ASSERT_TRUE(imported.ok);
    // Takes the character style set on the text directly, without resolving, since the test is
    // about which style object the import chose.
    const auto* character = imported.at(QStringLiteral("x"))->valueForKey<TQStyle>(kCharacterStyleKey);
    ASSERT_TRUE(character);
    EXPECT_EQ(character->name(), QStringLiteral("Document default"));
    // The defaults give 30 half points, so the style made from them has size 15.
    EXPECT_DOUBLE_EQ(sizeAt(*imported.at(QStringLiteral("x"))), 15);
    // The document default paragraph style is then the built-in one.
    EXPECT_EQ(imported.at(QStringLiteral("x"))->rawObjectForKey(xml_paragraph_style),
              TQParagraphStyle::defaultParagraphStyle().get());
}

TEST(DOCXStyles, AParagraphStyleThatStartsAPage) {
    // Part says nothing about pages itself; it can only get the break from Chapter.
    const QByteArray styles = wordPart(
        "styles", "<w:style w:type=\"paragraph\" w:styleId=\"Chapter\"><w:pPr><w:pageBreakBefore/></w:pPr></w:style>"
                  "<w:style w:type=\"paragraph\" w:styleId=\"Part\"><w:basedOn w:val=\"Chapter\"/></w:style>");
    // Its own paragraphs and those of a style based on it start pages; one that says otherwise
    // does not.
    Imported imported = importBody(
        styledParagraph("Chapter", "a") + styledParagraph("Chapter", "b") + styledParagraph("Part", "c") +
            "<w:p><w:pPr><w:pStyle w:val=\"Chapter\"/><w:pageBreakBefore w:val=\"false\"/></w:pPr><w:r><w:t>d"
            "</w:t></w:r></w:p>",
        {{QStringLiteral("word/styles.xml"), styles}});
    ASSERT_TRUE(imported.ok);
    // A form feed opens the paragraph that starts a page, after the return that ends the one
    // before. The first paragraph, "a", gets none, as it already begins the text. "d" turns the
    // break of its style off and follows "c" after a plain return. U+0003 ends the text, with no
    // return before it.
    EXPECT_EQ(imported.text().string(), QString::fromUtf16(u"a\r\u000Cb\r\u000Cc\rd\u0003"));
}

TEST(DOCXNumbering, FormatsAndLevelTexts) {
    struct Case {
        const char* format;
        const char* text;
        std::int32_t type, symbolFormat;
    };
    // A row holds two separate checks: the format gives the symbol type, and the text gives the
    // symbol format. A text with two numbers, "%1.%2.", gives format 0, just as a bullet or an
    // empty text does. "ordinal" gives the same type as "decimal".
    const Case cases[] = {
        {"decimal", "%1.", 0, 1},         {"lowerLetter", "%1)", 5, 2}, {"upperRoman", "(%1)", 1, 4},
        {"bullet", "\xEF\x82\xB7", 9, 0}, {"none", "", 19, 0},          {"hebrew2", "[%1]", 3, 5},
        {"decimal", "%1.%2.", 0, 0},      {"ordinal", "-%1", 0, 6},     {"arabicAlpha", "%1- ", 6, 7},
    };
    // Each expectation prints its input on failure, since the rows share one line of code. The
    // level texts are read as UTF-8 because the bullet is not ASCII.
    for (const Case& c : cases) {
        EXPECT_EQ(TQDXISymbolTypeFromNumberFormat(QString::fromLatin1(c.format)), c.type) << c.format;
        EXPECT_EQ(TQDXISymbolFormatFromLevelText(QString::fromUtf8(c.text)), c.symbolFormat) << c.text;
    }
}

TEST(DOCXNumbering, ListsNumberAsTheDocumentCounts) {
    // The start is a whole element, or an empty string for a level that has none; the level
    // numbers given here count from 0.
    const auto level = [](int i, const char* format, const char* text, const char* start) {
        return QByteArray("<w:lvl w:ilvl=\"") + QByteArray::number(i) + "\">" + start + "<w:numFmt w:val=\"" + format +
               "\"/><w:lvlText w:val=\"" + text + "\"/></w:lvl>";
    };
    // Numberings 1, 2 and 4 share definition 0 and therefore one running count; 3 and 5 have
    // definitions of their own. Numbering 4 also overrides the start of level 0 with 10. Level 1
    // of definition 2 has no start and counts from 0.
    const QByteArray numbering = wordPart(
        "numbering", "<w:abstractNum w:abstractNumId=\"0\">" + level(0, "decimal", "%1.", "<w:start w:val=\"1\"/>") +
                         level(1, "lowerLetter", "%2)", "<w:start w:val=\"1\"/>") +
                         "</w:abstractNum><w:abstractNum w:abstractNumId=\"1\">" +
                         level(0, "upperLetter", "%1.", "<w:start w:val=\"1\"/>") +
                         "</w:abstractNum><w:abstractNum w:abstractNumId=\"2\">" +
                         level(0, "decimal", "(%1)", "<w:start w:val=\"4\"/>") + level(1, "decimal", "%2.", "") +
                         "</w:abstractNum>"
                         "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
                         "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"0\"/></w:num>"
                         "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"1\"/></w:num>"
                         "<w:num w:numId=\"4\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"0\">"
                         "<w:startOverride w:val=\"10\"/></w:lvlOverride></w:num>"
                         "<w:num w:numId=\"5\"><w:abstractNumId w:val=\"2\"/></w:num>");
    struct Item {
        // Numbering 0: a paragraph of no list; -1: a table (which restarts none); -2: a page break
        // opening the next item's paragraph, a paragraph of its own out of the list.
        int numbering, level;
        // Empty when the line must have no list symbol.
        const char* shown;
    };
    // Level 1 begins again at "a)" after "3.", but goes on to "b)" after a plain paragraph.
    // Numbering 2 continues numbering 1 with "4.", and the "A." between does not disturb "5.".
    // Numbering 4 jumps to "10." by its override, and numbering 1 then goes on from there with
    // "12.". Neither the table nor the page break disturbs the count of numbering 5, which runs
    // from "(4)" to "(7)".
    const Item items[] = {
        {1, 0, "1."},  {1, 0, "2."},  {1, 1, "a)"},  {0, 0, ""},    {1, 0, "3."}, {1, 1, "a)"},
        {0, 0, ""},    {1, 1, "b)"},  {2, 0, "4."},  {3, 0, "A."},  {1, 0, "5."}, {3, 0, "B."},
        {4, 0, "10."}, {4, 0, "11."}, {1, 0, "12."}, {5, 0, "(4)"}, {5, 1, "0."}, {5, 0, "(5)"},
        {-1, 0, ""},   {5, 0, "(6)"}, {-2, 0, ""},   {5, 0, "(7)"},
    };
    QByteArray body;
    // Holds a break until the next list item takes it. The plain and table branches do not use it,
    // so a -2 in the items must be followed directly by a list item.
    QByteArray pageBreak;
    for (const Item& item : items) {
        // Adds no paragraph of its own, yet has its row in the items, because the break is laid
        // out as a line without a symbol.
        if (item.numbering == -2) {
            pageBreak = "<w:br w:type=\"page\"/>";
            continue;
        }
        // Taking the break with std::exchange empties it, so only the first list item after a -2
        // opens with one.
        body += item.numbering < 0 ? QByteArray("<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc>"
                                                "</w:tr></w:tbl>")
                : item.numbering == 0
                    ? QByteArray("<w:p><w:r><w:t>plain</w:t></w:r></w:p>")
                    : "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"" + QByteArray::number(item.level) +
                          "\"/><w:numId w:val=\"" + QByteArray::number(item.numbering) + "\"/></w:numPr></w:pPr><w:r>" +
                          std::exchange(pageBreak, {}) + "<w:t>item</w:t></w:r></w:p>";
    }
    Imported imported = importBody(body, {{QStringLiteral("word/numbering.xml"), numbering}});
    ASSERT_TRUE(imported.ok);
    // The symbols are made by the layout, so the text is laid out to read what a reader would see.
    // Each item is short enough for one line, the table's single cell included.
    const TQSingleFrameLayoutResult laid = TQSingleFrameLayoutEngine::layoutText(
        Ref<const AttributedString>(&imported.text()), 400, TQSingleFrameLayoutOptions{});
    // Lines and items are compared by index, so a count that differs must end the test before the
    // loop.
    ASSERT_EQ(laid.lines.size(), std::size(items));
    for (std::size_t i = 0; i < std::size(items); ++i) {
        // The symbol's text ends with the end-of-text character.
        const TQListSymbol* symbol = laid.lines[i]->listSymbol();
        // A line without a symbol gives a null string, which equals the empty text of plain
        // paragraphs, tables and page breaks.
        EXPECT_EQ(symbol ? symbol->resolvedString().chopped(1) : QString(), QString::fromLatin1(items[i].shown)) << i;
    }
}

TEST(DOCXNumbering, BulletTextsGiveTheirSymbols) {
    // Symbol's bullet, Courier New's "o", Wingdings' square and arrow, and Unicode's own.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"\xEF\x82\xB7", 9},
        {"o", 10},
        {"\xEF\x82\xA7", 14},
        {"\xEF\x83\x98", 18},
        {"\xE2\x96\xAA", 14},
        {"\xE2\x80\x93", 13},
        {"\xE2\x9C\x93", 20},
        {"\xE2\x80\xA2", 9},
        {"x", 9},
        {"", 9},
    };
    // The last two cases are the fallback: a text that is no known bullet, and an empty one, both
    // give 9, the type of the ordinary bullet.
    for (const auto& [text, type] : cases)
        EXPECT_EQ(TQDXIBulletSymbolTypeFromLevelText(QString::fromUtf8(text)), type) << text;
    // A bullet level shows its symbol, with no format around it.
    const QByteArray numbering =
        wordPart("numbering", "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/>"
                              "<w:lvlText w:val=\"-\"/></w:lvl><w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"bullet\"/>"
                              "<w:lvlText w:val=\"o\"/></w:lvl></w:abstractNum>"
                              "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/></w:num>");
    Imported imported = importBody("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"1\"/></w:numPr>"
                                   "</w:pPr><w:r><w:t>item</w:t></w:r></w:p>",
                                   {{QStringLiteral("word/numbering.xml"), numbering}});
    ASSERT_TRUE(imported.ok);
    // The list style holds all levels of the definition, so the one paragraph, at "w:ilvl" 1, is
    // enough to check both.
    const auto* list = imported.at(QStringLiteral("item"))->valueForKey<TQListStyle>(kListStyleKey);
    ASSERT_TRUE(list);
    // List levels count from 1 where "w:ilvl" counts from 0, so level 1 here is the one with the
    // hyphen. It gives the dash's type, 13.
    EXPECT_EQ(list->listLevelAttributesForLevel(1)->symbolType(), 13);
    EXPECT_EQ(list->listLevelAttributesForLevel(1)->symbolFormat(), 0);
    EXPECT_EQ(list->listLevelAttributesForLevel(2)->symbolType(), 10);
}

TEST(DOCXNumbering, ListAttributesOfParagraphs) {
    // Definition 5 has no levels, only a link to the style Outline, and stands before definition
    // 4, which carries that style; the link must be found whatever the order. One definition has
    // no identifier, which must not fail the import. Numbering 9 names a definition, 99, that does
    // not exist.
    const QByteArray numbering = wordPart(
        "numbering", "<w:abstractNum w:abstractNumId=\"5\"><w:numStyleLink w:val=\"Outline\"/></w:abstractNum>"
                     "<w:abstractNum w:abstractNumId=\"4\"><w:styleLink w:val=\"Outline\"/><w:lvl w:ilvl=\"0\">"
                     "<w:numFmt w:val=\"lowerLetter\"/>"
                     "<w:lvlText w:val=\"%1)\"/></w:lvl><w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"bullet\"/></w:lvl>"
                     "<w:lvl w:ilvl=\"2\"><w:numFmt w:val=\"none\"/><w:lvlText w:val=\"\"/></w:lvl></w:abstractNum>"
                     "<w:abstractNum><w:lvl w:ilvl=\"0\"/></w:abstractNum>"
                     "<w:num w:numId=\"7\"><w:abstractNumId w:val=\"4\"/></w:num>"
                     "<w:num w:numId=\"8\"><w:abstractNumId w:val=\"4\"/></w:num>"
                     "<w:num w:numId=\"9\"><w:abstractNumId w:val=\"99\"/></w:num>"
                     "<w:num w:numId=\"10\"><w:abstractNumId w:val=\"5\"/></w:num>");
    // Gives its paragraphs a list through the style alone: numbering 7 at "w:ilvl" 1.
    const QByteArray styles =
        wordPart("styles", "<w:style w:type=\"paragraph\" w:styleId=\"Listed\"><w:pPr><w:numPr>"
                           "<w:ilvl w:val=\"1\"/><w:numId w:val=\"7\"/></w:numPr></w:pPr></w:style>");
    // Takes the inside of "w:numPr" as it is, so that a case can leave out the level or the
    // numbering.
    const auto paragraph = [](const char* numPr, const char* text) {
        return QByteArray("<w:p><w:pPr><w:numPr>") + numPr + "</w:numPr></w:pPr><w:r><w:t>" + text +
               "</w:t></w:r></w:p>";
    };
    // The odd cases are a level beyond the last ("deep"), numbering 0, which takes a paragraph out
    // of lists ("unlisted"), a level without a numbering ("defaultList") and a numbering without a
    // level ("missing").
    Imported imported = importBody(
        paragraph("<w:ilvl w:val=\"0\"/><w:numId w:val=\"7\"/>", "first") +
            paragraph("<w:ilvl w:val=\"1\"/><w:numId w:val=\"8\"/>", "second") +
            paragraph("<w:ilvl w:val=\"12\"/><w:numId w:val=\"7\"/>", "deep") +
            paragraph("<w:ilvl w:val=\"0\"/><w:numId w:val=\"0\"/>", "unlisted") +
            paragraph("<w:ilvl w:val=\"2\"/>", "defaultList") + paragraph("<w:numId w:val=\"9\"/>", "missing") +
            styledParagraph("Listed", "byStyle") + paragraph("<w:ilvl w:val=\"0\"/><w:numId w:val=\"10\"/>", "linked"),
        {{QStringLiteral("word/numbering.xml"), numbering}, {QStringLiteral("word/styles.xml"), styles}});
    ASSERT_TRUE(imported.ok);
    // Gives the pointer itself, null without a list, so the comparisons below test for the very
    // same list style and not for an equal one.
    const auto list = [&](const char* text) {
        return imported.at(QString::fromLatin1(text))->valueForKey<TQListStyle>(kListStyleKey);
    };
    // Levels begin at 1, so 0 stands for a paragraph that has none.
    const auto level = [&](const char* text) {
        const auto* l = imported.at(QString::fromLatin1(text))->valueForKey<TQListLevel>(kListLevel);
        return l ? l->value() : 0;
    };
    ASSERT_TRUE(list("first"));
    // Every numbering of one definition shares its list style.
    EXPECT_EQ(list("first"), list("second"));
    EXPECT_EQ(list("first")->name(), QStringLiteral("Default 5"));
    // The definition gives no indents, so the positions below are the ones a level gets by itself:
    // the symbol at 0 and the text at 18, on the first line and the following ones alike.
    const Ref<const TQListLevelAttributes> one = list("first")->listLevelAttributesForLevel(1);
    EXPECT_EQ(one->symbolType(), 5);
    EXPECT_EQ(one->symbolFormat(), 2);
    EXPECT_DOUBLE_EQ(one->marginPosition(), 18);
    EXPECT_DOUBLE_EQ(one->indentPosition(), 18);
    EXPECT_DOUBLE_EQ(one->symbolPosition(), 0);
    // This bullet level has no "w:lvlText" at all and still gets the ordinary bullet.
    EXPECT_EQ(list("first")->listLevelAttributesForLevel(2)->symbolType(), 9);
    // A level showing no number takes no room: its paragraphs stay at their margins.
    const Ref<const TQListLevelAttributes> blank = list("first")->listLevelAttributesForLevel(3);
    // Type 19 is what the number format "none" gives.
    EXPECT_EQ(blank->symbolType(), 19);
    EXPECT_DOUBLE_EQ(blank->marginPosition(), 0);
    EXPECT_DOUBLE_EQ(blank->indentPosition(), 0);
    EXPECT_EQ(level("first"), 1);
    EXPECT_EQ(level("second"), 2);
    // "w:ilvl" 12 would be level 13; it is held at 9, the last level.
    EXPECT_EQ(level("deep"), 9);
    EXPECT_FALSE(list("unlisted"));
    // With a level but no numbering, the paragraph joins the importer's own default list, and its
    // "w:ilvl" 2 still counts, as level 3.
    EXPECT_EQ(list("defaultList"), imported.importer->defaultListStyle().get());
    EXPECT_EQ(level("defaultList"), 3);
    // A numbering without its definition gives no list; a paragraph style's numbering applies.
    EXPECT_FALSE(list("missing"));
    EXPECT_EQ(list("byStyle"), list("first"));
    // The level comes from the style too: its "w:ilvl" 1 is level 2.
    EXPECT_EQ(level("byStyle"), 2);
    // A definition of a numbering style has the levels of the definition linked to that style.
    EXPECT_EQ(list("linked"), list("first"));
}

}  // namespace

}  // namespace kavrit
