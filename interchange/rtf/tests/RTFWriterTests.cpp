// The RTF writer: what it writes for runs, paragraphs, sections, elements, tables and the head,
// and round trips through the reader.

#include "interchange/rtf/tests/RTFWriterTestSupport.h"

#include "maps/tests/MapsTestSupport.h"

#include "interchange/rtf/TQRTFKeywordTable.h"

#include "maps/TQXRefKimboaInfoConcrete.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQReference.h"
#include "model/content/TQReferenceFormat.h"
#include "model/styles/TQListLevel.h"
#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQTab.h"
#include "model/styles/TQTabGroup.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "shaping/TQGlyphGenerationServices.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cctype>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace kavrit {

namespace {

using namespace rtftest;
using namespace rtfwritertest;

// The start of a document, left open: a test adds its body and the closing brace. The bodies count
// on these tables: \f0 and \f1 are the two fonts, \cf1 is red and \cf2 blue, and revision authors
// 1 and 2 are Alice and Bob.
const std::string kHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}{\\f1\\froman Liberation Serif;}}"
                          "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                          "{\\*\\revtbl{Unknown;}{Alice;}{Bob;}}";

// Goes through the reader and then the writer, so a case also fails here when the reader misses
// what the body says.
std::string exported(const std::string& body, TQRTFExporterOptions options = {}) {
    return writeRTF(readBack(QByteArray::fromStdString(kHead + body + "}")), options).toStdString();
}

class RTFWriter : public ::testing::Test {
protected:
    TestDelegate delegate;
};

// A 16 by 16 pixel PNG.
constexpr const char* kTinyPNG = "89504e470d0a1a0a0000000d4948445200000010000000100802000000909168360000001649444154789"
                                 "c6338212747126218d530aa61f86a0000e4620410eb47c8c60000000049454e44ae426082";

// The strings of present must each occur somewhere in the output, in any order; those of absent
// must not occur at all. Cases give fragments, so the output between them is free to change.
struct WriterCase {
    const char* name;
    std::string body;
    std::vector<std::string> present;
    std::vector<std::string> absent = {};
};

// GoogleTest finds this overload by argument-dependent lookup and prints a case by its name;
// without it a case would be shown as raw bytes.
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

class RTFWriterCases : public RTFWriter, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(RTFWriterCases, WritesWhatChanged) {
    const WriterCase& c = GetParam();
    const std::string out = exported(c.body);
    for (const std::string& s : c.present)
        EXPECT_NE(out.find(s), std::string::npos) << c.name << ": " << s << "\n" << out;
    // A plain substring search, so \sl as an absent string rules out \slmult too.
    for (const std::string& s : c.absent)
        EXPECT_EQ(out.find(s), std::string::npos) << c.name << ": " << s << "\n" << out;
}

// The writer builds its own tables, so numbers needn't match the input: \cf2 comes back as \cf1 in
// the case with blue text. Lengths are twips, 20 to a point: a 612 point page is 12240, and
// \expndtw40 is 2 points, or 8 quarter points in \expnd8. In a right-to-left paragraph the start
// is on the right, so \li720 comes back as \ri720 with \lin720. One space ends a control word and
// belongs to it, so of the two spaces after \fs24 only the second is text.
const WriterCase kWriterCases[] = {
    {"a fresh call writes the section, paragraph and character preamble",
     "\\pard\\plain\\f0\\fs24 Hello\\par",
     {"\\sectd\\ltrsect\\pgwsxn12240\\pghsxn15840", "\\sftnbj\\pard\\ltrpar\\ql\\fi0\\li0\\ri0\\lin0\\rin0",
      "\\plain\\cf1\\up0\\f0\\fs24Hello\\par"}},
    {"two paragraphs of the same formatting share one paragraph block",
     "\\pard\\plain A\\par B\\par",
     {"A\\par B\\par"}},
    {"a right-to-left paragraph aligned at its start",
     "\\pard\\rtlpar\\qr\\li720\\ri360\\plain Shalom\\par",
     {"\\rtlpar\\qr\\fi0\\ri720\\li360\\lin720\\rin360"}},
    {"fixed line spacing", "\\pard\\sl-280\\slmult0\\plain x\\par", {"\\sl-280\\slmult0"}},
    {"proportional line spacing", "\\pard\\sl360\\slmult1\\plain x\\par", {"\\sl360\\slmult1"}},
    {"single spacing writes nothing", "\\pard\\plain x\\par", {}, {"\\sl"}},
    {"tracking in quarter points and twips",
     "\\pard\\plain\\fs20 a\\expndtw40 b\\expndtw0 c\\par",
     {"a\\expnd8\\expndtw40b\\expnd0\\expndtw0c"}},
    {"a space of a run after a smaller run of the same font takes its own run's size",
     "\\pard\\plain\\fs22 code\\fs24  text\\par",
     {"\\fs22code\\fs24  text"}},
    {"the colour table starts with the automatic colour",
     "\\pard\\plain\\cf2 blue\\par",
     {"{\\colortbl;\\red0\\green0\\blue255;", "\\cf1"}},
    {"a highlight is a group around its run", "\\pard\\plain a{\\highlight1 b}c\\par", {"{\\highlight2", "b}"}},
    {"underline and its end", "\\pard\\plain a\\ul b\\ulnone c\\par", {"a\\ul b\\ulnone c"}},
    {"bold without Cocoa RTF is a face word", "\\pard\\plain a\\b b\\b0 c\\par", {"a\\b b\\b0c"}},
    {"facing pages only when used", "\\pard\\plain x\\par", {}, {"\\facingp"}},
    {"facing pages when used", "\\facingp\\pard\\plain x\\par", {"\\facingp"}},
    {"a footnote",
     "\\pard\\plain Text{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn}\\tab Note.}\\par",
     {"\\chftn{\\footnote", "Note.", "\\fet2"}},
    {"an endnote",
     "\\pard\\plain Text{\\super\\chftn}{\\footnote\\ftnalt\\pard\\plain{\\super\\chftn} End.}\\par",
     {"{\\footnote\\ftnalt", "End."}},
    {"tracked insertion and deletion",
     "\\pard\\plain a{\\revised\\revauth1\\revdttm0 b}{\\deleted\\revauthdel2 c}d\\par",
     {"\\revisions", "{\\*\\revtbl{Unknown;}{Alice;}{Bob;}}", "{\\revised\\revauth1\\revdttm", "b}",
      "{\\deleted\\revauthdel2\\revdttmdel", "c}"}},
    {"a bookmark point",
     "\\pard\\plain a{\\*\\bkmkstart mark1}{\\*\\bkmkend mark1}b\\par",
     {"{\\*\\bkmkstart mark1}{\\*\\bkmkend mark1}"}},
    {"a hyperlink field",
     "\\pard\\plain {\\field{\\*\\fldinst{ HYPERLINK \"https://example.org\"}}{\\fldrslt{site}}}\\par",
     {"{\\field{\\*\\fldinst{ HYPERLINK \"https://example.org\"}}{\\fldrslt{", "site"}},
    {"page number and total pages fields",
     "\\pard\\plain {\\field{\\*\\fldinst{ PAGE }}{\\fldrslt{1}}} of {\\field{\\*\\fldinst{ NUMPAGES "
     "}}{\\fldrslt{9}}}\\par",
     {"{\\field{\\*\\fldinst{ PAGE }}{\\fldrslt{ ? }}}", "{\\field{\\*\\fldinst{ NUMPAGES }}{\\fldrslt{ ? }}}"}},
    {"a comment",
     "\\pard\\plain a{\\*\\atrfstart 7}b{\\*\\atrfend 7}{\\*\\atnid 3}{\\*\\atnauthor Alice}\\chatn"
     "{\\*\\annotation{\\*\\atnref 7}{\\*\\atndate 0}Remark}c\\par",
     {"{\\*\\atrfstart", "{\\*\\atrfend", "{\\*\\atnauthor Alice}\\chatn{\\*\\annotation{\\*\\atnref", "Remark"}},
    {"a table row",
     "\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\plain one\\cell two\\cell\\row\\pard\\plain after\\par",
     {"\\trowd\\ltrrow\\trleft0", "\\cellx2000", "\\cellx4000", "one", "\\cell", "\\row}\\pard"}},
    {"a PNG picture keeps its bytes",
     "\\pard\\plain a{\\*\\shppict{\\pict\\picscalex50\\picscaley50\\pngblip\n" + std::string(kTinyPNG) + "}}b\\par",
     {"{\\shp{\\*\\shpinst\\shpleft0\\shpright", "{\\sp{\\sn shapeType}{\\sv 75}}",
      "{\\pict\\picscalex50\\picscaley50\\pngblip\n89504e47"}},
    {"a cropped picture",
     "\\pard\\plain a{\\*\\shppict{\\pict\\piccropl40\\piccropb60\\pngblip\n" + std::string(kTinyPNG) + "}}b\\par",
     {"\\piccropl40\\piccropr0\\piccropt0\\piccropb60\\pngblip"}},
    {"a section break and the next section",
     "\\pard\\plain one\\par\\sect\\sectd\\sbknone\\pard\\plain two\\par",
     {"\\par\\sect", "\\sectd\\sbknone\\ltrsect"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RTFWriterCases, testing::ValuesIn(kWriterCases),
                         [](const testing::TestParamInfo<WriterCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in a case
                             // name, so "a footnote" becomes a_footnote. Names must stay distinct
                             // after this, or registering the cases fails.
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST_F(RTFWriter, LengthsOfLargePapersStayPositive) {
    // 33676 twips is past 32767, the largest signed 16-bit value; cut to 16 bits it would read
    // -31860.
    Read document = readBack(QByteArray::fromStdString(kHead + "\\paperw23811\\paperh33676\\pard\\plain x\\par}"));
    const std::string out = writeRTF(document).toStdString();
    EXPECT_NE(out.find("\\paperw23811\\paperh33676"), std::string::npos) << out;
    EXPECT_NE(out.find("\\pghsxn33676"), std::string::npos) << out;
}

// A negative \sl means an exact height, so the twips are written negated. 1e12 points is 2e13
// twips, past the 32-bit limit, and either sign ends at -2147483647: its negation 2147483647 still
// fits 32 bits, where that of -2147483648 would not.
TEST_F(RTFWriter, FixedLineSpacingOfAnyHeightIsAWordThatNegates) {
    Read document = readBack(QByteArray::fromStdString(kHead + "\\pard\\plain x\\par}"));
    // The text of a Read is const, so attributes are added to a copy, which then takes its place.
    auto text = makeRef<AttributedString>(*document.text);
    for (const double height : {-1e12, 1e12}) {
        // Method 1 is a fixed height in points, written with \slmult0; method 0 is a multiple of a
        // line, written with \slmult1. The second round replaces the spacing the first one set.
        text->addAttributeValueRange(xml_line_spacing, makeRef<TQLineSpacing>(1, height), Range{0, text->length()});
        document.text = text;
        const std::string out = writeRTF(document).toStdString();
        EXPECT_NE(out.find("\\sl-2147483647\\slmult0"), std::string::npos) << height << "\n" << out;
    }
}

// Proportional spacing and a size far past any twips are written as the largest word, not as an
// overflowed conversion.
TEST_F(RTFWriter, ProportionalSpacingAndSizesPastAnyWordAreTheLargest) {
    Read document = readBack(QByteArray::fromStdString(kHead + "\\pard\\plain x\\par}"));
    auto text = makeRef<AttributedString>(*document.text);
    // 1e300 lines times 240 is still a finite double, but converting it to an integer is undefined
    // in C++, so the bound has to come before the conversion. The size, written in half points,
    // meets the same limit.
    text->addAttributeValueRange(xml_line_spacing, makeRef<TQLineSpacing>(0, 1e300), Range{0, text->length()});
    text->addAttributeValueRange(kCharacterMainSizeKey, makeRef<TQFloat>(1e300), Range{0, text->length()});
    document.text = text;
    const std::string out = writeRTF(document).toStdString();
    EXPECT_NE(out.find("\\sl2147483647\\slmult1"), std::string::npos) << out;
    EXPECT_NE(out.find("\\fs2147483647"), std::string::npos) << out;
}

// A document's package holds the spacing as a float: 1.15 lines a little under 276/240.
TEST_F(RTFWriter, ProportionalSpacingIsItsNearestWord) {
    Read document = readBack(QByteArray::fromStdString(kHead + "\\pard\\plain x\\par}"));
    auto text = makeRef<AttributedString>(*document.text);
    // A \slmult1 value counts 240ths of a line: 1.15 as a float is about 1.14999998, times 240
    // about 275.999994, which truncation would write as 275.
    text->addAttributeValueRange(xml_line_spacing, makeRef<TQLineSpacing>(0, static_cast<float>(1.15)),
                                 Range{0, text->length()});
    document.text = text;
    const std::string out = writeRTF(document).toStdString();
    EXPECT_NE(out.find("\\sl276\\slmult1"), std::string::npos) << out;
}

// Lengths a document holds as floats (a package's, a DOCX reader's indents) are the twips they
// stand for, not the twip below: 35.45 points a little under 709 twips.
TEST_F(RTFWriter, LengthsHeldAsFloatsAreTheirTwips) {
    Read document = readBack(QByteArray::fromStdString(kHead + "\\pard\\plain x\\par}"));
    auto text = makeRef<AttributedString>(*document.text);
    const Range all{0, text->length()};
    // The indent is measured from the margin and not from the start, while \fi is relative to \li:
    // 70.9 - 35.45 points is 35.45, or 709 twips. \lin and \rin repeat \li and \ri in this
    // left-to-right paragraph.
    text->addAttributeValueRange(xml_margins,
                                 TQParagraphMargins::marginsWithStartEndIndent(
                                     static_cast<float>(35.45), static_cast<float>(70.9), static_cast<float>(70.9)),
                                 all);
    // 212.65 as a float is about 212.649994; times 20 that is about 4252.9999, so truncation would
    // give \tx4252 where 4253 is expected.
    text->addAttributeValueRange(
        xml_tab_stops,
        makeRef<TQTabGroup>(TQTabGroup::Tabs{makeRef<TQTab>(nullptr, static_cast<float>(141.8), u'.', nullptr, 0),
                                             makeRef<TQTab>(nullptr, static_cast<float>(212.65), u'.', nullptr, 0)}),
        all);
    document.text = text;
    const std::string out = writeRTF(document).toStdString();
    EXPECT_NE(out.find("\\fi709\\li709\\ri1418\\lin709\\rin1418\\tx2836\\tx4253"), std::string::npos) << out;
}

// Each level of a list counts on its own, the level being the list level value a document holds.
TEST_F(RTFWriter, ListNumbersCountEachLevelOnItsOwn) {
    Read document = readBack(QByteArray::fromStdString(kHead + "\\pard\\plain one\\par two\\par three\\par}"));
    const Ref<TQListStyle> numbers = TQListStyle::withListStyleNameCharacterStyle(
        QStringLiteral("Numbers"), TQCharacterStyle::withCharacterStyleName(QStringLiteral("c")));
    for (const std::int32_t level : {1, 2})
        numbers->setListLevelAttributesForLevel(TQListLevelAttributes::make(36, 36, 18, 0, 1, nullptr), level);
    auto text = makeRef<AttributedString>(*document.text);
    // A paragraph break counts as one character: 4 for one, 4 for two and 6 for three make 14, and
    // the ranges below split the same 14.
    text->addAttributeValueRange(kListStyleKey, numbers, Range{0, 14});
    const struct {
        std::int32_t level;
        Range paragraph;
    } paragraphs[] = {{1, {0, 4}}, {2, {4, 4}}, {1, {8, 6}}};
    for (const auto& p : paragraphs)
        text->addAttributeValueRange(kListLevel, ObjectRef(TQListLevel::listLevelWithValue(p.level)), p.paragraph);
    document.text = text;
    const std::string out = writeRTF(document).toStdString();
    // Expects 1, 1, 2: the paragraph at level 2 starts a count of its own, and the third goes on
    // from the first as 2 instead of starting again or counting the second. [^{]* lets no other
    // group come between a number and its text.
    const std::regex numbered(
        R"( 1\.\\tab\}[^{]*one\\par[^{]*\{[^}]* 1\.\\tab\}[^{]*two\\par[^{]*\{[^}]* 2\.\\tab\}[^{]*three\\par)");
    EXPECT_TRUE(std::regex_search(out, numbered)) << out;
}

TEST_F(RTFWriter, TheClipboardFormIsCocoaRTFInMacRoman) {
    Read document = readBack(QByteArray::fromStdString(kHead + "\\pard\\plain\\b bold\\par}"));
    const std::string out = TQRTFExporter::produceRTFData(document.text, nullptr, {}, document.noteStreams, nullptr,
                                                          nullptr, {}, false, false)
                                .toStdString();
    // rfind from position 0 matches at the very start or not at all, so this tests how the output
    // begins.
    EXPECT_EQ(out.rfind("{\\rtf1\\ansi\\ansicpg10000\\kavritrtf1\n", 0), 0u) << out;
    EXPECT_NE(out.find("\\fcharset77"), std::string::npos) << out;
    // Bold must not appear as a face word here, where exported with its default options writes \b.
    // The space in the search string keeps longer words such as \brdrs from matching.
    EXPECT_EQ(out.find("\\b "), std::string::npos) << out;
}

TEST_F(RTFWriter, OutputEncodingsWithoutAWindowsCodePageBecomeMacRoman) {
    // The two Windows encodings keep their own code page; Unicode and the Mac Hebrew one both end
    // as code page 10000, Mac Roman, with font charset 77.
    const struct {
        std::int32_t encoding;
        const char* codePage;
        const char* charset;
    } cases[] = {
        {TQEncodingNumber::GreekWindows, "\\ansicpg1253", "\\fcharset1"},
        {TQEncodingNumber::RomanWindows, "\\ansicpg1252", "\\fcharset0"},
        {TQEncodingNumber::Unicode, "\\ansicpg10000", "\\fcharset77"},
        {TQEncodingNumber::HebrewMac, "\\ansicpg10000", "\\fcharset77"},
    };
    for (const auto& c : cases) {
        TQRTFExporterOptions options;
        options.outputEncoding = c.encoding;
        const std::string out = exported("\\pard\\plain x\\par", options);
        EXPECT_NE(out.find(c.codePage), std::string::npos) << c.encoding << out;
        EXPECT_NE(out.find(c.charset), std::string::npos) << c.encoding << out;
    }
}

TEST_F(RTFWriter, NoteNumberingWordsReadBackAsTheirSymbolTypes) {
    for (std::int32_t type = 0; type <= 11; ++type) {
        for (const bool endnotes : {false, true}) {
            const char* word = TQRTFNoteNumberingKeyword(type, endnotes);
            ASSERT_NE(word, nullptr) << type;
            const TQRTFKeyword* row = TQRTFLookUpKeyword(word);
            ASSERT_NE(row, nullptr) << word;
            // Types with a word of their own read back as themselves.
            const bool ownWord = type != 1 && type < 7;
            // Type 1 and types 7 to 11 have no word of their own, so for them it is enough that
            // the reader's table knows the word written.
            if (ownWord) EXPECT_EQ(row->value, type) << word;
        }
    }
    // 12 is the first type past the range, and null is how the lookup says so.
    EXPECT_EQ(TQRTFNoteNumberingKeyword(12, false), nullptr);
    EXPECT_STREQ(TQRTFNoteNumberingKeyword(6, true), "aftnnchi");
}

TEST_F(RTFWriter, AFloatingElementIsAShapeOnThePageBetweenTwoChunks) {
    // The shape gives a text box of 2880 by 1440 twips, 144 by 72 points, whose object is then
    // placed into documents of two paragraphs.
    const Read boxed = readBack(QByteArray::fromStdString(
        kHead + "\\pard\\plain {\\shp{\\*\\shpinst\\shpleft0\\shpright2880\\shptop0\\shpbottom1440"
                "{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt\\pard\\plain Boxed words\\par}}}\\par}"));
    const qsizetype at = boxed.text->string().indexOf(QChar(0xFFFC));
    ASSERT_GE(at, 0);
    // A bare pointer into the attributes of boxed.text, which boxed keeps alive until the element
    // below holds its own reference.
    const auto* box = boxed.text->attributesAtIndex(static_cast<std::uint64_t>(at))
                          ->valueForKey<TQGraphicObject>(kInlineElementObjectKey);
    ASSERT_NE(box, nullptr);
    // The point lies 72 points from the left and from the bottom of the page; the shape's words
    // measure down from the top, hence the subtraction from the page height below.
    const auto element =
        makeRef<TQFloatingElement>(Ref<const TQGraphicObject>(box), QStringLiteral("FE-1"), 0, MakePoint(72, 72));
    // The page height is the page range's, turned in a landscape range.
    for (const auto& [section, pageHeight] : {std::pair{"", 792}, std::pair{"\\sectd\\lndscpsxn", 612}}) {
        const Read document = readBack(QByteArray::fromStdString(kHead + section + "\\pard\\plain One\\par Two\\par}"));
        // Offset 4 is just past One and its break, so the shape is expected between the two
        // paragraphs.
        const std::string out = writeRTF(document, {}, {{element, 4}}).toStdString();
        const Rect frame = element->frame();
        // With a frame of 144 by 72 points on a page 792 high, the shape spans left 1440 to right
        // 4320 and top 12960 to bottom 14400; at 612 high, top 9360 to bottom 10800. Adding 1e-6
        // keeps a product that falls a hair short of a whole twip from being cut to the one below.
        const std::string shape =
            "{\\shp{\\*\\shpinst\\shpleft1440\\shpright" +
            std::to_string(static_cast<int>((72 + frame.size.width) * 20 + 1e-6)) + "\\shptop" +
            std::to_string(static_cast<int>((pageHeight - (72 + frame.size.height)) * 20 + 1e-6)) + "\\shpbottom" +
            std::to_string((pageHeight - 72) * 20) + "\\shpbxpage\\shpbypage";
        EXPECT_NE(out.find("One\\par" + shape), std::string::npos) << section << out;
    }
    const Read document = readBack(QByteArray::fromStdString(kHead + "\\pard\\plain One\\par Two\\par}"));
    const std::string out = writeRTF(document, {}, {{element, 4}}).toStdString();
    EXPECT_NE(out.find("{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt"), std::string::npos) << out;
    EXPECT_NE(out.find("Boxed words"), std::string::npos) << out;
    // The text goes on after the shape: no section (nor page) starts there.
    EXPECT_NE(out.find("Boxed words}}}Two\\par"), std::string::npos) << out;
    // The inner find gives the first section word and the search goes on one character past it, so
    // a second one anywhere after it would be found.
    EXPECT_EQ(out.find("\\sectd", out.find("\\sectd") + 1), std::string::npos) << out;
}

// The writer numbers the document's headings as layout does: those of a text box in the line, of a
// floating box and of a table cell at their places inside them, so the headings after them count
// them.
TEST(RTFWriterAutotitles, HeadingsInTextBoxesAndCellsAreNumberedAtTheirPlaces) {
    // Makes a new dictionary for each call, since append adds an object to it; a shared one would
    // carry that object on to the next piece of text.
    const auto paragraph = [] {
        auto d = Dictionary::make();
        d->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)), xml_direction);
        return d;
    };
    const auto append = [&](AttributedString& text, const QString& units, const QString& key = QString(),
                            ObjectRef object = nullptr) {
        Ref<Dictionary> d = paragraph();
        if (object) d->setObjectForKey(object, key);
        text.appendAttributedString(AttributedString(units, Ref<const Dictionary>(d)));
    };
    const auto heading = [&](AttributedString& text, const char* title) {
        // A heading takes five characters in the model, the same placeholder five times under one
        // autotitle object.
        append(text, QString(5, QChar(TQAutotitleCharacter)), kInlineAutotitleKey,
               mapstest::autotitle({0, 0}, QString::fromLatin1(title)));
    };
    const auto boxOf = [&](const char* title) {
        AttributedString inside;
        heading(inside, title);
        append(inside, QString(QChar(TQEndOfTextCharacter)));
        return TQTextBox::textBoxWithText(inside, {100, 40});
    };
    AttributedString cellText;
    heading(cellText, "Cell");
    append(cellText, QString(QChar(TQEndOfTextCharacter)));
    const TQTableGrid grid(std::vector<double>{100}, std::vector<double>{20}, 0, false);
    const auto table = makeRef<TQTable>(
        std::vector<Ref<const TQTableCell>>{TQTableCell::cellWithGridRect(TQGridRectMake(0, 0, 1, 1), cellText)}, grid,
        0, 0, 7);
    const Ref<TQTextBox> inLine = boxOf("Boxed");
    inLine->setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(0));

    AttributedString text;
    heading(text, "Intro");
    append(text, QStringLiteral("\r"));
    append(text, QString(QChar(TQGraphicObjectCharacter)), kInlineElementObjectKey, inLine);
    append(text, QStringLiteral("\r"));
    append(text, QString(QChar(TQTableCharacter)), kInlineTableKey, table);
    // Heading 5, break 1, box 1, break 1 and table 1 make 9: the floating box is anchored after
    // the table and before that paragraph's break, so its heading is numbered after the cell's and
    // before After.
    const std::uint64_t page = text.length();
    append(text, QStringLiteral("\r"));
    heading(text, "After");
    append(text, QStringLiteral("\r"));
    heading(text, "Last");
    append(text, QString(QChar(TQEndOfTextCharacter)));
    const auto floating = makeRef<TQFloatingElement>(boxOf("Floating"), QStringLiteral("FE-1"), 0, MakePoint(72, 72));
    const auto notes = makeRef<TQNoteStreamContainer>(TQNoteStreamList{}, TQFloat::floatWithNumber(60), TQBool::yes(),
                                                      TQBool::no(), nullptr, nullptr);
    TQRTFExporter exporter(makeRef<AttributedString>(text), mapstest::numberedSetup(), {}, notes,
                           TQKavritDocumentSetup::defaultDocumentSetup(), {{floating, page}}, {});
    const QString out = QString::fromLatin1(exporter.produceRTF(nullptr, nullptr, nullptr));
    // The numbers run on through the containers: if the cell weren't counted, Floating would be 3
    // and After 4, so a container passed over shows in the headings that follow it.
    for (const char* shown : {"1 Intro", "2 Boxed", "3 Cell", "4 Floating", "5 After", "6 Last"})
        EXPECT_TRUE(out.contains(QString::fromLatin1(shown))) << shown << "\n" << out.toStdString();
}

// Written and read back, a text read from RTF describes the same, run by run.
void expectRoundTrip(const Read& first, const char* what) {
    // first has been through the reader already, so both sides are what the reader makes of RTF;
    // what it drops from the source in the first read isn't noticed here.
    const QByteArray rtf = writeRTF(first);
    const Read second = readBack(rtf);
    const QString before = describeText(*first.text), after = describeText(*second.text);
    EXPECT_EQ(shown(first.text->string()).toStdString(), shown(second.text->string()).toStdString()) << what;
    // The check is on a bool, with the first differing line as its message; EXPECT_EQ would print
    // both descriptions whole.
    EXPECT_TRUE(before == after) << what << ": " << firstDifference(before, after);
}

// Targets by identifier, each with its image title.
class TitledTargets final : public TQXReferenceResolver {
public:
    struct Item final : TQXRefItem {
        Ref<const TQXRefKimboaInfo> info;
        Ref<const TQXRefKimboaInfo> kimboaInfo() const override { return info; }
    };
    void add(const QString& id, const QString& title) {
        TQXRefKimboaInfoFields fields;
        fields.imageTitle = title;
        items_[id].info = makeRef<TQXRefKimboaInfoConcrete>(fields);
    }
    // The pointer goes into the map, whose nodes stay where they are when more targets are added,
    // so it stays valid as long as the resolver lives. An unknown identifier gives null.
    const TQXRefItem* xRefItemForKey(const QString& key) const override {
        const auto it = items_.find(key);
        return it == items_.end() ? nullptr : &it->second;
    }

private:
    std::map<QString, Item> items_;
};

// References of one format show each its own target's text in its own character attributes,
// however many alike ones come before.
TEST_F(RTFWriter, ReferencesShowTheirOwnTargetsTextsInTheirAttributes) {
    // The free text is the same whatever the target, and the image title comes from the resolver,
    // so a reference to a shows "see " and then Alpha.
    const auto format = TQReferenceFormat::referenceFormatWithElements(
        {makeRef<TQReferenceFormatElement>(TQReferenceFormatElementType::FreeText,
                                           Ref<const Dictionary>(makeRef<Dictionary>(Dictionary{
                                               {QStringLiteral("default"), makeRef<String>(QStringLiteral("see "))}})),
                                           nullptr),
         makeRef<TQReferenceFormatElement>(TQReferenceFormatElementType::ImageTitle, nullptr, nullptr)},
        std::nullopt);
    TitledTargets targets;
    targets.add(QStringLiteral("a"), QStringLiteral("Alpha"));
    targets.add(QStringLiteral("b"), QStringLiteral("Beta"));
    // The order mixes repeats with changes: the third equals the first with b between them, the
    // fourth changes the size alone, and the last returns to a at 12. A result taken over from an
    // earlier reference by format, target or size alone would show up as a wrong entry.
    const struct {
        const char* target;
        double size;
    } references[] = {{"a", 12}, {"b", 12}, {"a", 12}, {"a", 20}, {"b", 12}, {"a", 12}};
    auto text = makeRef<AttributedString>();
    int n = 0;
    for (const auto& r : references) {
        const auto reference = TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
            QString::fromLatin1(r.target), format, QStringLiteral("xr-%1").arg(n++), 1);
        text->appendAttributedString(AttributedString(
            QString(QChar(TQReferenceCharacter)),
            Ref<const Dictionary>(makeRef<Dictionary>(
                Dictionary{{kInlineReferenceKey, reference}, {kCharacterMainSizeKey, makeRef<TQFloat>(r.size)}}))));
        text->appendAttributedString(AttributedString(QStringLiteral(" | ")));
    }
    TQRTFExporter exporter(text, nullptr, {}, nullptr, TQKavritDocumentSetup::defaultDocumentSetup(), {}, {});
    const std::string rtf = exporter.produceRTF(nullptr, &targets, nullptr).toStdString();
    // Each element's text is a group of its own: {\\plain\\up0\\fs<half points><text>}.
    std::vector<std::string> shown;
    // \fs counts half points, so sizes 12 and 20 appear as 24 and 40. The class without braces and
    // backslashes keeps a match inside one group that has no further control words.
    const std::regex group(R"(\{\\plain\\up0\\fs(\d+)([^{}\\]+)\})");
    for (std::sregex_iterator it(rtf.begin(), rtf.end(), group), end; it != end; ++it)
        if ((*it)[2] != "see ") shown.push_back((*it)[2].str() + "@" + (*it)[1].str());
    EXPECT_EQ(shown, (std::vector<std::string>{"Alpha@24", "Beta@24", "Alpha@24", "Alpha@40", "Beta@24", "Alpha@24"}))
        << rtf;
}

TEST_F(RTFWriter, RoundTripOfAHandMadeDocument) {
    const std::string body =
        "\\paperw11906\\paperh16838\\margl1134\\margr1134"
        "\\sectd\\pard\\plain\\f0\\fs24 Plain {\\b bold} {\\i italic} {\\cf1 red} {\\ul under}"
        " {\\highlight2 marked} {\\expndtw20 spaced} x{\\super 2} {\\f1 serif}\\par"
        "\\pard\\rtlpar\\qr\\plain\\f0 \\u1513?\\u1500?\\u1493?\\u1501? \\u1506?\\u1493?\\u1500?\\u1501?\\par"
        "\\pard\\qc\\sb240\\sa120\\li720\\fi-360\\tx1440\\tqr\\tldot\\tx4320\\plain A\\tab B\\tab C\\par"
        "\\pard\\plain Note{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} The note.}\\par"
        "\\pard\\plain a{\\revised\\revauth1\\revdttm130448030 inserted}{\\deleted\\revauthdel2\\revdttmdel130448030 "
        "gone} z\\par"
        "\\pard\\plain see {\\field{\\*\\fldinst{ HYPERLINK \"https://example.org/\"}}{\\fldrslt{the site}}}\\par"
        "\\pard\\plain b{\\*\\bkmkstart here}{\\*\\bkmkend here}m\\par"
        "\\pard\\plain c{\\*\\atrfstart 1}commented{\\*\\atrfend 1}{\\*\\atnid 5}{\\*\\atnauthor Alice}\\chatn"
        "{\\*\\annotation{\\*\\atnref 1}{\\*\\atndate 0}A remark}d\\par"
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\plain one\\cell two\\cell\\row"
        "\\pard\\plain end of section\\par\\sect\\sectd\\sbkpage\\lndscpsxn\\pgwsxn16838\\pghsxn11906"
        "{\\headerr\\pard\\plain Head\\par}{\\footerr\\pard\\plain Foot\\par}\\pard\\plain landscape\\par";
    expectRoundTrip(readBack(QByteArray::fromStdString(kHead + body + "}")), "hand-made");
}

// Paragraphs starting or ending inside an insertion keep their own properties, and so does the
// paragraph after it (the sources restate a paragraph's properties after a group it starts in).
TEST_F(RTFWriter, RoundTripOfInsertedParagraphs) {
    // Closing a group restores the state from before its opening brace, so what a \pard inside an
    // insertion sets ends with it. The bodies close the group after a break, just before one, and
    // in the middle of a paragraph's text.
    const struct {
        const char* what;
        const char* body;
    } cases[] = {
        {"a whole paragraph", "\\pard\\plain before\\par{\\revised\\revauth1\\revdttm130448030 \\pard\\rtlpar\\qr"
                              "\\plain \\u1513?\\u1500?\\par}\\pard\\plain after\\par"},
        {"across a break", "\\pard\\rtlpar\\qr\\plain \\u1513?{\\revised\\revauth1\\revdttm130448030 \\u1500?\\par"
                           "\\pard\\ltrpar\\qc\\plain new}\\pard\\ltrpar\\qc\\plain\\par\\pard\\plain after\\par"},
        {"over three paragraphs",
         "\\pard\\plain a{\\revised\\revauth1\\revdttm130448030 b\\par\\pard\\rtlpar"
         "\\plain \\u1513?\\par\\pard\\li720\\plain c}\\pard\\li720\\plain d\\par\\pard\\plain after\\par"},
    };
    for (const auto& c : cases) expectRoundTrip(readBack(QByteArray::fromStdString(kHead + c.body + "}")), c.what);
}

// A cell over two rows is its first row's, the row under it merging into it: other readers show
// one cell, where an empty one stood under it.
TEST_F(RTFWriter, ACellOverRowsIsMergedInto) {
    Read document = readBack(QByteArray::fromStdString(kHead + "\\pard\\plain x\\par}"));
    const Ref<const TQCellBorder> line = TQCellBorder::cellBorderWithBorderTypeWidthColor(0, 1.0, nullptr);
    const auto cell = [&](TQGridRect rect, const QString& text) -> Ref<const TQTableCell> {
        return makeRef<TQTableCell>(rect, AttributedString(text + QChar(TQEndOfTextCharacter), Dictionary::make()),
                                    TQCellVerticalAlignment::top(), 2.0, TQBackgroundColor::clearColor(), line, line,
                                    line, line, line, line);
    };
    // The rectangle of tall is one column by two rows, so the place at column 0, row 1 has no cell
    // of its own in the list; the writer has to fill it when it writes the second row.
    const auto table =
        makeRef<TQTable>(std::vector<Ref<const TQTableCell>>{cell(TQGridRectMake(0, 0, 1, 2), QStringLiteral("tall")),
                                                             cell(TQGridRectMake(1, 0, 1, 1), QStringLiteral("a")),
                                                             cell(TQGridRectMake(1, 1, 1, 1), QStringLiteral("b"))},
                         TQTableGrid({100, 100}, {TQTableGrid::kNewRowHeight, TQTableGrid::kNewRowHeight}, 0, false),
                         0.5, 0.5, TQTable::getUniqueIdentification());
    auto text = makeRef<AttributedString>(*document.text);
    text->insertAttributedStringAtIndex(*table->modelString(*text->attributesAtIndex(0)), 0);
    document.text = text;
    const std::string out = writeRTF(document).toStdString();
    // Columns of 100 points end at 2000 and 4000 twips. \clvmgf opens a vertical merge in the
    // first row and \clvmrg continues it in the second; standing before \cellx2000, both belong to
    // the first column.
    EXPECT_NE(out.find("\\clvmgf\\cellx2000\\cellx4000"), std::string::npos) << out;
    EXPECT_NE(out.find("\\clvmrg\\cellx2000\\cellx4000"), std::string::npos) << out;
    // First and last occurrence at the same place means the merged cell below doesn't repeat the
    // text.
    EXPECT_EQ(out.find("tall"), out.rfind("tall")) << out;
}

// A table's paragraph keeps its own formatting, its characters' too, whatever the paragraphs
// around it have.
TEST_F(RTFWriter, RoundTripOfATablesParagraph) {
    const struct {
        const char* what;
        const char* body;
    } cases[] = {
        {"characters unlike those before the table",
         "\\pard\\plain\\f1\\fs40 before\\par\\trowd\\cellx2000\\pard\\intbl\\qc\\plain\\f0\\fs24 a\\cell\\row"
         "\\pard\\plain\\f0\\fs24 after\\par"},
        {"a paragraph after it of its own alignment and indents",
         "\\pard\\plain before\\par\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\qc\\plain one\\cell two\\cell\\row"
         "\\pard\\qr\\li720\\sb360\\plain after\\par"},
    };
    for (const auto& c : cases) expectRoundTrip(readBack(QByteArray::fromStdString(kHead + c.body + "}")), c.what);
}

TEST_F(RTFWriter, RoundTripOfTableBordersInBothDirections) {
    // The side widths are 1, 2 and 3 points (20, 40 and 60 twips), so a side written in another's
    // place shows by its width. The diagonals, half a point wide, sit on different cells and are
    // told apart by name.
    const std::string row = "\\clbrdrt\\brdrs\\brdrw20\\clbrdrl\\brdrs\\brdrw40\\cldgll\\brdrs\\brdrw10\\cellx2000"
                            "\\clbrdrr\\brdrs\\brdrw60\\cldglu\\brdrs\\brdrw10\\cellx4000"
                            "\\pard\\intbl\\plain one\\cell two\\cell\\row";
    // The cell words name left and right, the descriptions leading and trailing, so the mapping
    // between them is tried in both row directions.
    for (const char* direction : {"\\ltrrow", "\\rtlrow"})
        expectRoundTrip(
            readBack(QByteArray::fromStdString(kHead + "\\trowd" + direction + row + "\\pard\\plain after\\par}")),
            direction);
}

TEST_F(RTFWriter, RoundTripOfALibreOfficeDocument) {
    QFile file(QStringLiteral(KAVRIT_SOURCE_DIR "/testdata/rtf/libreoffice-full.rtf"));
    // Without this stop an unopened file would give no bytes, and the round trip would be one of
    // an empty input.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    expectRoundTrip(readBack(file.readAll()), "libreoffice-full.rtf");
}

}  // namespace

}  // namespace kavrit
