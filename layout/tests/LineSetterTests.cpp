// The line setter over hand-made glyphs of 10 points (fitting, tabs, hyphens, components, tables,
// segments, whitespace and justification), and over shaped text: Noto Naskh Arabic
// (fonts-noto-core) for kashida, DejaVu Serif for whole paragraphs, the en_US patterns
// (hyphen-en-us) for hyphenation.

#include "layout/TQEffectiveParagraphAttributes.h"
#include "layout/TQLineSetter.h"
#include "layout/TQParagraphLineLoop.h"
#include "layout/hyphenation/TQHyphenator.h"
#include "layout/hyphenation/TQLiangPatterns.h"

#include "shaping/TQFontManager.h"
#include "shaping/TQGlyphGeneration.h"
#include "shaping/tests/GlyphTestSupport.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQTab.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"
#include "base/xml/TQPropertyList.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavrit {
namespace {

using glyphtest::TestGlypher;

// The settings a test may vary, with defaults for a plain left-to-right paragraph, so that a test
// names just what it is about. A compressionLimit of 100 percent leaves spaces at full width; 80
// lets them shrink by a fifth.
struct Paragraph {
    std::int32_t alignment = 0;
    double compressionLimit = 100;
    double start = 0, end = 0, indent = 0;
    TQTabGroup::Tabs tabs;
    double spaceBelow = 0;
    bool rtl = false;
};

// Turns the settings into the attributes that the setter reads. Both fixtures use it: the
// hand-made glyphs need no font, so no character style is set here, and ShapedSetter::shape adds
// one.
Ref<Dictionary> paragraphAttributes(const Paragraph& p) {
    Ref<Dictionary> s = Dictionary::make();
    s->setObjectForKey(ObjectRef(TQParagraphAlignment::alignmentWithValue(p.alignment)), xml_alignment);
    s->setObjectForKey(TQFloat::floatWithNumber(p.compressionLimit), xml_whitespace_compression_limit);
    s->setObjectForKey(TQParagraphMargins::marginsWithStartEndIndent(p.start, p.end, p.indent), xml_margins);
    s->setObjectForKey(TQFloat::floatWithNumber(p.spaceBelow), xml_space_below);
    // Left out when there are none, so that the paragraph has no tab group at all instead of an
    // empty one.
    if (!p.tabs.empty()) s->setObjectForKey(makeRef<TQTabGroup>(p.tabs), xml_tab_stops);
    auto d = Dictionary::make();
    d->setObjectForKey(TQParagraphStyle::make("p", "TQPS-setter", "", s.get()), xml_paragraph_style);
    d->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(p.rtl)), xml_direction);
    return d;
}

// Of the types used below, 2 starts the text at the stop, 4 ends it there and 5 centres it there,
// as the expected widths show.
Ref<const TQTab> tab(int type, double position) {
    return makeRef<TQTab>(TQTabType::tabTypeWithValue(type), position, u'.', TQTabLeaderType::tabLeaderTypeWithValue(0),
                          0);
}

// Glyphs of 10 points (hyphens too: the glypher's 0.5 at scale 20); soft hyphens have no width;
// a glyph after a space may break the line before it.
class Setter : public ::testing::Test {
protected:
    // Makes the glyphs, gives them round widths and starts the paragraph, leaving the setter ready
    // for fill. Changes to single glyphs, such as tracking or partial groups, must come after this
    // call, since it replaces the whole array.
    void set(const std::u32string& text, Paragraph p = {}, double frame = 100) {
        glyphs_ = glyphtest::glyphsOf(text, glypher_.get());
        for (std::uint64_t i = 0; i < glyphs_->fCount; ++i) {
            TQGlyphRecord& g = glyphs_->fGlyphs[i];
            g.fGlyphScale = 20;
            // A soft hyphen has no width while it stands inside a line; it gets that of its hyphen
            // only when the line ends with it.
            g.fGlyphX.fFloat =
                g.fGlyphUnicode == kTQRTLSoftHyphenCharacter || g.fGlyphUnicode == kTQRTLSoftHyphenAfterHebrewCharacter
                    ? 0
                    : 10;
            // Relies on one glyph per character, so that the index serves both text and glyphs.
            // The first glyph never gets the mark, as there is no line before it to break.
            g.fGlyphCanBreakLineBefore = i > 0 && text[i - 1] == U' ';
            g.fGlyphDirLevel = p.rtl ? 1 : 0;
        }
        attributes_ = makeRef<TQEffectiveParagraphAttributes>(*paragraphAttributes(p), nullptr);
        // The width is set before the paragraph is started, since margins too wide for the frame
        // are reduced to fit it. The attributes and glyphs are members so that they last until the
        // line is built.
        setter_.setFrameWidth(frame);
        setter_.startNewParagraph(*attributes_, glyphs_->fRunAttributes, false);
    }
    // Pushes from glyph from until a glyph is refused or the line is done; the glyphs taken.
    std::uint64_t fill(std::uint64_t from = 0) {
        std::uint64_t i = from;
        while (i < glyphs_->fCount && setter_.pushGlyph(glyphs_->fGlyphs[i])) {
            ++i;
            // Looked at after counting, so the glyph that finished the line, such as a paragraph
            // end, is part of the result.
            if (setter_.lineDone()) break;
        }
        return i - from;
    }
    // The index is that of the setter's line, not of glyphs_. Once the line is built the two can
    // differ, because slop and spacer glyphs are inserted among the text.
    const TQGlyphRecord& at(std::uint64_t i) const { return setter_.lineGlyphs()->fGlyphs[i]; }
    std::u32string lineText() const {
        std::u32string s;
        for (std::uint64_t i = 0; i < setter_.glyphCount(); ++i) s += char32_t(at(i).fGlyphUnicode);
        return s;
    }

    // A member, so that a test can put in a glypher that lacks certain characters before it calls
    // set.
    Ref<TestGlypher> glypher_ = makeRef<TestGlypher>();
    TQGlyphArrayRef glyphs_;
    Ref<TQEffectiveParagraphAttributes> attributes_;
    TQLineSetter setter_;
};

TEST_F(Setter, MarginsShareAnOverfullFrame) {
    set(U"ab", {.end = 200, .indent = 300}, 400);
    fill();
    // The first line's indent of 300 and the end margin of 200 ask for 500 of 400 points. Both are
    // scaled by 400 / 500 = 0.8, to 240 and 160, which fill the frame exactly and keep their
    // proportion.
    EXPECT_DOUBLE_EQ(setter_.startMargin(), 240);
    EXPECT_DOUBLE_EQ(setter_.endMargin(), 160);
}

TEST_F(Setter, EndAndCentreTabsWaitForTheTextAfterThem) {
    struct Case {
        int type;
        double width;
    };
    for (const Case c : {Case{4, 70}, Case{5, 85}}) {
        set(U"\tabc\r", {.tabs = {tab(c.type, 100)}}, 300);
        fill();
        // The stop is at 100 and "abc" is 30 wide. To end there the text must start at 70, and to
        // be centred at 100 - 15 = 85, so the tab's width is known only when the text after it is
        // complete. The paragraph end adds another 10.
        EXPECT_DOUBLE_EQ(at(0).fGlyphX.fFloat, c.width) << c.type;
        EXPECT_DOUBLE_EQ(setter_.lineAdvance(), c.width + 40);  // and the paragraph end
    }
}

// A right-to-left line measures its stops from its start edge, the right, as a left-to-right one
// from the left: each tab takes the same room in both, at the paragraph's level.
TEST_F(Setter, TabsOfARightToLeftLineTakeTheRoomOfTheLeftToRightOne) {
    struct Case {
        int type;
        double position;
        double width;  // of the tab after "ab"
    };
    // "ab" takes 20 and "cde" 30. A stop at 30 leaves the tab 10, and one at 21 just 1. Ending at
    // 100 leaves 100 - 20 - 30 = 50, and centring there 100 - 20 - 15 = 65.
    for (const Case c : {Case{2, 30, 10}, Case{2, 21, 1}, Case{4, 100, 50}, Case{5, 100, 65}}) {
        for (const bool rtl : {false, true}) {
            set(U"ab\tcde\r", {.tabs = {tab(c.type, c.position)}, .rtl = rtl}, 300);
            fill();
            EXPECT_DOUBLE_EQ(at(2).fGlyphX.fFloat, c.width) << c.type << " at " << c.position << (rtl ? " rtl" : "");
            EXPECT_EQ(at(2).fGlyphDirLevel, rtl ? 1 : 0);
        }
    }
}

TEST_F(Setter, FittingAtTheLineEnd) {
    // A word wider than the line keeps its glyphs up to the line end.
    set(U"abcdefghij", {}, 45);
    // Four glyphs make 40, a fifth would make 50 of 45. There is no break to go back to, so the
    // four stay and the setter reports that not even one word fitted.
    EXPECT_EQ(fill(), 4u);
    EXPECT_TRUE(setter_.lessThenOneWordFitted());

    // Whole words otherwise; trailing spaces hang past the end and never break.
    set(U"ab cd     ef", {}, 50);
    // "ab cd" fills the 50 points exactly. The five spaces after it are accepted beyond the end,
    // and only the "e" is refused, so the count is 5 + 5 = 10.
    EXPECT_EQ(fill(), 10u);
    EXPECT_EQ(lineText(), U"ab cd     ");
    EXPECT_FALSE(setter_.lessThenOneWordFitted());

    // The last glyph's tracking need not fit.
    set(U"abc", {}, 30);
    // The three advances add up to 32 of 30 points, but 2 of them are tracking after the last
    // glyph. Without it the line measures 30 and fits.
    glyphs_->fGlyphs[2].fGlyphX.fFloat = 12;
    glyphs_->fGlyphs[2].fGlyphTrackingExtra.fFloat = 2;
    EXPECT_EQ(fill(), 3u);
}

TEST_F(Setter, APartialGroupIsNeverSplit) {
    // Marks three glyphs as one unit that stands for three characters together. Breaking within it
    // would give a line part of a unit that has no boundary inside.
    auto group = [&](std::uint64_t first) {
        for (std::uint64_t i = first; i < first + 3; ++i) {
            glyphs_->fGlyphs[i].fGlyphIsPartial = 1;
            glyphs_->fGlyphs[i].fGlyphCharacterCount = 3;
        }
    };
    // Starting the line: taken whole, and the line ends with it.
    set(U"xyz", {}, 25);
    group(0);
    // The three glyphs need 30 of 25 points, but the line would stay empty without them. It takes
    // them all and is done, so the next glyph goes to a new line.
    EXPECT_EQ(fill(), 3u);
    EXPECT_TRUE(setter_.lineDone());
    // After a word: the line goes back to the group's start.
    set(U"a xyz", {}, 35);
    group(2);
    // "a", the space and "x" reach 30 and are accepted; "y" would reach 40 of 35. As the group may
    // not be split, "x" is given back: three glyphs were pushed, two remain.
    EXPECT_EQ(fill(), 3u);
    EXPECT_EQ(lineText(), U"a ");
}

TEST_F(Setter, SoftHyphenEndsTheLineWithItsHyphen) {
    struct Case {
        std::u32string text;
        std::uint32_t hyphen;
        // Characters the font is made to lack, which leads to the fallback in the last two rows.
        std::u32string lacking;
        std::uint16_t gid;
    };
    const Case cases[] = {
        {U"ab cdef\uF41Cghij", '-', U"", '-'},
        {U"ab cdef\uF41Dghij", 0x05BE, U"", 0x05BE},
        // A font without U+05BE shows U+002D; one without either no hyphen at all.
        {U"ab cdef\uF41Dghij", '-', U"\u05BE", '-'},
        {U"ab cdef\uF41Cghij", '-', U"-\u05BE", kTQGIDHidden},
    };
    for (const Case& c : cases) {
        glypher_ = makeRef<TestGlypher>(c.lacking);
        set(c.text, {}, 85);
        fill();
        // "ab cdef" takes 70 and "g" fits at 80, but "h" would reach 90 of 85. The line goes back
        // to the soft hyphen at index 7, whose hyphen brings it to 80; with a hidden glyph it adds
        // nothing and the line stays at 70.
        ASSERT_EQ(setter_.glyphCount(), 8u);
        EXPECT_TRUE(setter_.isTerminatedBySoftHyphen());
        EXPECT_EQ(at(7).fGlyphGID, c.gid);
        EXPECT_EQ(setter_.lineAdvance(), c.gid == kTQGIDHidden ? 70 : 80);
        // The hyphen made directly must agree with the one the line ended with. When the font has
        // neither form, the character is still U+002D and only its glyph is hidden.
        const TQGlyphRecord hyphen = setter_.makeAutohyphenGlyph(6, c.hyphen == 0x05BE);
        EXPECT_EQ(hyphen.fGlyphUnicode, c.hyphen);
        EXPECT_EQ(hyphen.fGlyphGID, c.gid);
    }
}

TEST_F(Setter, CompressionAllowanceOfJustifiedSpaces) {
    // 80 %: each space lets the line run 2 points over; the line is then narrowed to fit.
    set(U"aaaa bbbb cccc dd", {.alignment = 3, .compressionLimit = 80}, 138);
    fill();
    // Up to "cccc" the line measures 140 of 138. The two spaces before it may give 2 points each,
    // so up to 142 would be accepted; the space after it hangs past the end, and "dd" is refused.
    EXPECT_EQ(lineText(), U"aaaa bbbb cccc ");
    const Ref<TQLineStrike> line = setter_.buildLine({}, {}, 0);
    EXPECT_DOUBLE_EQ(setter_.lineAdvance(), 138);
    EXPECT_DOUBLE_EQ(line->slop(), 0);
    // The excess of 2 is shared by the two inner spaces, at indexes 4 and 9, so each goes from 10
    // to 9 and not down to the permitted 8.
    EXPECT_DOUBLE_EQ(at(4).fGlyphX.fFloat, 9);
    EXPECT_DOUBLE_EQ(at(9).fGlyphX.fFloat, 9);
    // Without it the last word goes.
    set(U"aaaa bbbb cccc dd", {.alignment = 3}, 138);
    fill();
    EXPECT_EQ(lineText(), U"aaaa bbbb ");
    // An overfull line without spaces stays as it is.
    set(U"W", {.alignment = 3, .compressionLimit = 80}, 5);
    fill();
    setter_.buildLine({}, {}, 0);
    // With no space to narrow, the glyph keeps its 10 points and sticks out of the 5-point frame;
    // letters are never squeezed.
    EXPECT_DOUBLE_EQ(at(0).fGlyphX.fFloat, 10);
}

TEST_F(Setter, TablesStartLinesOfTheirOwn) {
    set(U"\uF400", {.indent = 20}, 100);
    EXPECT_TRUE(setter_.pushGlyph(glyphs_->fGlyphs[0]));
    EXPECT_TRUE(setter_.hasTableGlyph());
    // The indent of 20 is dropped once the table is in, so it starts at the edge of the frame.
    EXPECT_EQ(setter_.startMargin(), 0);
    // Into a line of spacers only: refused.
    set(U"\uF400", {}, 100);
    setter_.setIsSegmented(true);
    // The segment begins at 50, so a spacer comes before any text. The line has no text yet, but
    // it is no longer empty, and a table must start its line.
    setter_.startSegmentWithRange({50, 50}, 0);
    EXPECT_FALSE(setter_.pushGlyph(glyphs_->fGlyphs[0]));
    EXPECT_TRUE(setter_.rejectedTableGlyph());
    // The refusal is passed on in the line's flags, so whoever asked for the line can learn of it
    // without looking at the setter.
    EXPECT_TRUE(setter_.buildLine({}, {}, 0)->layoutLineFlags() & kTQLineTableRefused);
}

TEST_F(Setter, CentreAndEndKeepTrailingSpacesOutOfTheWidth) {
    for (std::int32_t alignment : {1, 2}) {
        set(U"ab cd   ", {.alignment = alignment}, 100);
        fill();
        const Ref<TQLineStrike> line = setter_.buildLine({}, {}, 0);
        // The three trailing spaces do not count: "ab cd" is 50 wide and leaves 50. Centred, half
        // of that, 25, goes to the left; with end alignment all of it does. Counting the spaces
        // would shift the text by their width.
        EXPECT_DOUBLE_EQ(setter_.lineAdvance(), 50);
        double left = 0, right = 0;
        line->getLeftSlop(&left, &right);
        EXPECT_DOUBLE_EQ(left, alignment == 1 ? 25 : 50);
    }
}

struct JustifyCase {
    const char* name;
    std::u32string text;
    double frame;
    // The widths add up to the frame in the stretched rows. For "ab cd ef " the text takes 80 of
    // 100, so the two inner spaces get 10 more each and the trailing one shrinks to 0.
    std::vector<double> widths;  // every glyph's advance after finishing
};

TEST_F(Setter, JustifiesSpacesIdeographsAndAfterTheLastTab) {
    const JustifyCase cases[] = {
        {"spaces", U"ab cd ef ", 100, {10, 10, 20, 10, 10, 20, 10, 10, 0}},
        // The room after every ideograph but the last.
        {"ideographs", U"\u4E00\u4E01\u4E02\u4E03", 70, {20, 20, 20, 10}},
        // Only the space after the tab stretches.
        {"tab", U"a b\tc d ", 100, {10, 10, 10, 10, 10, 40, 10, 0}},
        // Only spaces: the first takes the whole width.
        {"only spaces", U"   ", 100, {100, 0, 0}},
        // A last line is not stretched.
        {"last line", U"ab cd\r", 100, {10, 10, 10, 10, 10, 10}},
    };
    for (const JustifyCase& c : cases) {
        set(c.text, {.alignment = 3, .tabs = {tab(2, 40)}}, c.frame);
        fill();
        // The glyphs get their final widths here. In the tab row the text reaches 70 of 100
        // without its last space, and the missing 30 go to the space after the tab, 10 to 40,
        // because stretching one before it would move the text off its stop.
        setter_.buildLine({}, {}, 0);
        ASSERT_EQ(setter_.glyphCount(), c.widths.size()) << c.name;
        for (std::uint64_t i = 0; i < c.widths.size(); ++i)
            EXPECT_DOUBLE_EQ(at(i).fGlyphX.fFloat, c.widths[i]) << c.name << " glyph " << i;
    }
}

TEST_F(Setter, EachSegmentOfACentredLineIsCentredInItsRange) {
    set(U"abcd", {.alignment = 1}, 300);
    // Must follow set, which starts the paragraph, and come before the first segment.
    setter_.setIsSegmented(true);
    setter_.startSegmentWithRange({0, 100}, 0);
    ASSERT_TRUE(setter_.pushGlyph(glyphs_->fGlyphs[0]));
    ASSERT_TRUE(setter_.pushGlyph(glyphs_->fGlyphs[1]));
    // The number is that of the text glyphs pushed so far, 2 and later 4, without the slop and
    // spacer glyphs that the setter adds itself. A segment is closed before the next one starts.
    setter_.finalizeSegment(2);
    setter_.startSegmentWithRange({200, 100}, 2);
    ASSERT_TRUE(setter_.pushGlyph(glyphs_->fGlyphs[2]));
    ASSERT_TRUE(setter_.pushGlyph(glyphs_->fGlyphs[3]));
    setter_.finalizeSegment(4);
    setter_.buildLine({}, {}, 0);
    // Two glyphs take 20 of each 100-point range, leaving 40 on either side. The spacer of 100
    // covers the gap from 100 to 200, so the line measures 100 + 100 + 100 = 300.
    const std::vector<std::pair<std::uint32_t, double>> expected = {
        {kTQSlopGlyphCharacter, 40}, {'a', 10}, {'b', 10}, {kTQSlopGlyphCharacter, 40}, {kTQSpacerGlyphCharacter, 100},
        {kTQSlopGlyphCharacter, 40}, {'c', 10}, {'d', 10}, {kTQSlopGlyphCharacter, 40},
    };
    ASSERT_EQ(setter_.glyphCount(), expected.size());
    for (std::uint64_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(at(i).fGlyphUnicode, expected[i].first) << i;
        EXPECT_DOUBLE_EQ(at(i).fGlyphX.fFloat, expected[i].second) << i;
    }
    EXPECT_DOUBLE_EQ(setter_.lineAdvance(), 300);
}

TEST_F(Setter, LineFlagsFromTheLastCharacter) {
    struct Case {
        std::u32string text;
        bool first;
        // The lowest bit is set in just the rows for a first line, as 0x12 and 0x13 show for the
        // same text. The rows with 0x400 are those that get the space below of 6.
        std::uint32_t flags;
        double spaceAfter;
    };
    const Case cases[] = {
        {U"ab\uF502", false, 0x12, 0}, {U"ab\uF502", true, 0x13, 0},  {U"ab\r", false, 0x402, 6},
        {U"ab\u000C", true, 0x407, 6}, {U"ab\uF501", false, 0x1E, 0}, {U"ab\uF503", false, 0x422, 6},
        {U"ab ", false, 0, 0},
    };
    for (const Case& c : cases) {
        set(c.text, {.spaceBelow = 6});
        // set has started the paragraph, so the line under way is its first. Starting a new one
        // makes it a later line.
        if (!c.first) setter_.startNewLine(0, 0);
        fill();
        const Ref<TQLineStrike> line = setter_.buildLine({}, {}, 0);
        EXPECT_EQ(line->layoutLineFlags(), c.flags) << std::hex << c.flags;
        EXPECT_EQ(line->spaceAfter(), c.spaceAfter);
    }
}

// ---- shaped text

class ShapedSetter : public ::testing::Test {
protected:
    // Compiles the installed pattern file to property list data, reads that back and makes a
    // dictionary from it. Null comes back if the file is absent or a step fails, and the caller
    // then skips its test.
    static Ref<TQHyphenationDictionary> americanEnglish() {
        QByteArray data;
        QString reason;
        if (!TQCompileLiangPatternFileToDictionaryData(QStringLiteral("/usr/share/hyphen/hyph_en_US.dic"),
                                                       QStringLiteral("en_US"), &data, &reason))
            return {};
        Error error;
        const ObjectRef plist = TQPropertyListWithData(data, &error);
        const auto* d = objectCast<const Dictionary>(plist.get());
        return d ? TQHyphenationDictionary::makeWithPropertyList(QStringLiteral("en_US"), *d) : nullptr;
    }

    // The paragraph (ending with its break) in the font at 12 points.
    void shape(const QString& text, const QString& family, const QString& face, Paragraph p) {
        Ref<Dictionary> a = paragraphAttributes(p);
        a->setObjectForKey(
            TQCharacterStyle::withMainFontFamilyFaceSizeColor(family, face, 12, TQColorValue::blackColor()),
            kCharacterStyleKey);
        model_ = AttributedString(text + QChar(TQEndOfTextCharacter), a);
        attributes_ = makeRef<TQEffectiveParagraphAttributes>(*a, nullptr);
        NEW_GetParagraphGlyphsAtOffset(model_, 0, p.rtl ? 3 : 0, glyphs_.get(), nullptr, nullptr, nullptr, nullptr, 0,
                                       false);
    }
    // Runs the whole paragraph through the setter, from the first glyph to the end character.
    // Without a hyphenator, lines break only where the text itself allows it.
    std::vector<Ref<TQLineStrike>> lines(double frame, const TQHyphenator* hyphenator = nullptr) {
        setter_.setFrameWidth(frame);
        return TQSetParagraphLines(setter_, {.attributes = attributes_.get(),
                                             .glyphs = glyphs_.get(),
                                             .text = model_.string(),
                                             .hyphenator = hyphenator});
    }
    // The line's characters in the model, without soft hyphens. A hyphen shown at the line's end
    // is not in the model, so a line that looks like "An hy-" gives "An hy".
    QString text(const TQLineStrike& line) const {
        QString s = model_.string().mid(qsizetype(line.logicalRange().location), qsizetype(line.logicalLength()));
        s.remove(QChar(0x00AD));
        return s;
    }

    AttributedString model_;
    Ref<TQEffectiveParagraphAttributes> attributes_;
    TQGlyphArrayRef glyphs_{GG_Alloc()};
    TQLineSetter setter_;
};

TEST_F(ShapedSetter, ArabicJustificationGoesIntoKashida) {
    if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("NotoNaskhArabic-Regular")))
        GTEST_SKIP() << "Noto Naskh Arabic is not installed";
    // Two words and a lam before an alef; not the paragraph's end.
    shape(QStringLiteral("\u0643\u062A\u0628 \u0633\u0644\u0627\u0645 \u0645\u0646"),
          QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Regular"), {.alignment = 3, .rtl = true});
    setter_.setFrameWidth(200);
    setter_.startNewParagraph(*attributes_, glyphs_->fRunAttributes, false);
    std::vector<double> spaces;
    // Leaves out the end-of-text glyph. With it this would be the paragraph's last line, which is
    // not stretched, and there would be no kashida to look at.
    for (std::uint64_t i = 0; i + 1 < glyphs_->fCount; ++i) {
        ASSERT_TRUE(setter_.pushGlyph(glyphs_->fGlyphs[i]));
        // The widths are noted before buildLine, which may change them.
        if (glyphs_->fGlyphs[i].fGlyphUnicode == ' ') spaces.push_back(glyphs_->fGlyphs[i].fGlyphX.fFloat);
    }
    const Ref<TQLineStrike> line = setter_.buildLine({}, {}, 0);
    EXPECT_NEAR(setter_.lineAdvance(), 200, 0.001);
    // The lengthened letters stand in the line's one glyph run with the others.
    EXPECT_EQ(line->strikes().size(), 1u);
    double kashida = 0;
    std::uint64_t lastLetter = 0, lams = 0;
    for (std::uint64_t i = 0; i < setter_.glyphCount(); ++i) {
        const TQGlyphRecord& g = setter_.lineGlyphs()->fGlyphs[i];
        // The spaces keep their natural width, so all the extra room must have gone into the
        // letters.
        if (g.fGlyphUnicode == ' ') EXPECT_DOUBLE_EQ(g.fGlyphX.fFloat, spaces.front());  // spaces as they were
        if (g.fGlyphUnicode == 0x0644) {                                                 // lam before alef
            // A lam and the alef after it are drawn as one joined form, which a kashida between
            // them would tear apart.
            EXPECT_EQ(g.fGlyphKashidaExtension, 0);
            ++lams;
        }
        // Marks sit inside the cluster of their letter and have an offset other than 0, so they
        // are passed over. What remains at the end is the last letter of the line, which has
        // nothing after it to be joined to and must not be lengthened.
        if (g.fGlyphUnicode != ' ' && g.fOffsetInsideCluster == 0) lastLetter = i;
        kashida += g.fGlyphKashidaExtension;
    }
    EXPECT_EQ(setter_.lineGlyphs()->fGlyphs[lastLetter].fGlyphKashidaExtension, 0);
    EXPECT_EQ(lams, 1u);
    EXPECT_GT(kashida, 100);
}

// Where a justified line's extra width goes, by the paragraph's direction and the line's text:
// kashida lengthens the Arabic words of a right-to-left paragraph, in proportion to their part of
// the line's text; a left-to-right paragraph stretches its spaces, and kashida only a line with
// none.
TEST_F(ShapedSetter, KashidaTakesTheRoomAsTheParagraphsDirectionAllows) {
    if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("NotoNaskhArabic-Regular")))
        GTEST_SKIP() << "Noto Naskh Arabic is not installed";
    // The share of the extra room that goes into kashida: all of it, the part that matches the
    // Arabic text, or nothing, in which case the spaces take it.
    enum class Kashida { All, ArabicPart, None };
    struct Case {
        const char* name;
        bool rtl;
        const char16_t* text;
        Kashida kashida;
    };
    const Case cases[] = {
        {"Arabic, right to left", true, u"\u0643\u062A\u0628 \u0633\u0644\u0627\u0645 \u0645\u0646", Kashida::All},
        {"Arabic and Latin, right to left", true, u"\u0643\u062A\u0628 \u0633\u0644\u0627\u0645 written words here",
         Kashida::ArabicPart},
        {"Latin, right to left", true, u"written words here", Kashida::None},
        {"an Arabic word in Latin, left to right", false, u"written \u0643\u062A\u0628 \u0633\u0644\u0627\u0645 words",
         Kashida::None},
        {"Arabic without a space, left to right", false, u"\u0643\u062A\u0628\u0643\u062A\u0628\u0643\u062A\u0628",
         Kashida::All},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shape(QString::fromUtf16(c.text), QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Regular"),
              {.alignment = 3, .rtl = c.rtl});
        double natural = 0, latin = 0, content = 0;
        std::vector<double> before;
        for (std::uint64_t i = 0; i + 1 < glyphs_->fCount; ++i) {
            const TQGlyphRecord& g = glyphs_->fGlyphs[i];
            // Stored before marks are skipped, so that before[i] belongs to glyph i of the line as
            // well. The sums below count base glyphs alone.
            before.push_back(g.fGlyphX.fFloat);
            if (g.fOffsetInsideCluster != 0) continue;
            natural += g.fGlyphX.fFloat;
            if (g.fGlyphUnicode == ' ') continue;
            content += g.fGlyphX.fFloat;
            if (g.fGlyphUnicode < 0x80) latin += g.fGlyphX.fFloat;
        }
        const double room = 40;
        // The frame is the natural width plus 40, so the text fits in one line and exactly 40
        // points are left to hand out, whatever the font's widths are.
        setter_.setFrameWidth(natural + room);
        setter_.startNewParagraph(*attributes_, glyphs_->fRunAttributes, false);
        for (std::uint64_t i = 0; i + 1 < glyphs_->fCount; ++i) ASSERT_TRUE(setter_.pushGlyph(glyphs_->fGlyphs[i]));
        setter_.buildLine({}, {}, 0);
        ASSERT_NEAR(setter_.lineAdvance(), natural + room, 0.001);
        double kashida = 0, spaces = 0;
        for (std::uint64_t i = 0; i < setter_.glyphCount(); ++i) {
            const TQGlyphRecord& g = setter_.lineGlyphs()->fGlyphs[i];
            kashida += g.fGlyphKashidaExtension;
            if (g.fGlyphUnicode == ' ') spaces += g.fGlyphX.fFloat - before[i];
        }
        // The Latin share is measured on the letters without spaces. If Latin took a quarter of
        // that width, kashida would get 40 * 0.75 = 30 and the spaces the other 10.
        const double expected = c.kashida == Kashida::All          ? room
                                : c.kashida == Kashida::ArabicPart ? room * (1 - latin / content)
                                                                   : 0;
        EXPECT_NEAR(kashida, expected, 0.001);
        // Together with the check before it, this accounts for the whole room: what kashida does
        // not take must be in the spaces. The row without a space expects 0 here.
        EXPECT_NEAR(spaces, room - expected, 0.001);
    }
}

TEST_F(ShapedSetter, JustifiedParagraphsFillTheirLines) {
    if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSerif")))
        GTEST_SKIP() << "DejaVu Serif is not installed";
    shape(QStringLiteral("Typography is the art and technique of arranging type to make written language legible, "
                         "readable and appealing when displayed, with typefaces, point sizes and line lengths."),
          QStringLiteral("DejaVu Serif"), QStringLiteral("Book"), {.alignment = 3, .compressionLimit = 80});
    const std::vector<Ref<TQLineStrike>> set = lines(160);
    ASSERT_GT(set.size(), 4u);
    std::uint64_t next = 0;
    for (const Ref<TQLineStrike>& line : set) {
        EXPECT_EQ(line->logicalRange().location, next);
        next += line->logicalLength();
        const double advance = line->bounds().size.width - line->slop();
        // The bounds include the slop, so this checks that the line is as wide as the frame. The
        // next check is the stricter one: in all lines but the last the glyphs themselves must
        // reach 160.
        EXPECT_NEAR(advance + line->slop(), 160, 1e-9);
        if (!line->lastOfParagraph()) EXPECT_NEAR(advance, 160, 0.001) << text(*line).toStdString();
    }
    EXPECT_EQ(next, model_.length());
    EXPECT_TRUE(set.back()->lastOfParagraph());
}

TEST_F(ShapedSetter, HyphenatesByTheRoomLeft) {
    if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSerif")))
        GTEST_SKIP() << "DejaVu Serif is not installed";
    const Ref<TQHyphenationDictionary> dictionary = americanEnglish();
    if (!dictionary) GTEST_SKIP() << "hyphen-en-us is not installed";
    // The word to be hyphenated is the last of its paragraph, so the minimums for the paragraph's
    // end are set to 0; otherwise they could rule out the breaks expected below.
    const TQHyphenatorImp hyphenator(dictionary, {.minBeforeHyphenParEnd = 0, .minAfterHyphenParEnd = 0});
    shape(QStringLiteral("An hyphenation"), QStringLiteral("DejaVu Serif"), QStringLiteral("Book"), {});
    // The room decides: "An hy-" is about 39 points wide, "An hyphen-" about 69.
    struct Case {
        double frame;
        const char* first;
    };
    // At 45 points "An hy-" fits with its 39, and "An hyphen-" with 69 does not; at 80 both fit
    // and the later break wins. The room for the hyphen itself is part of these widths.
    for (const Case c : {Case{45, "An hy"}, Case{80, "An hyphen"}}) {
        const std::vector<Ref<TQLineStrike>> set = lines(c.frame, &hyphenator);
        ASSERT_GE(set.size(), 2u) << c.frame;
        EXPECT_EQ(text(*set[0]), QString::fromLatin1(c.first)) << c.frame;
        // One hyphenated line in a row so far, as this is the first line.
        EXPECT_EQ(set[0]->hyphenationLimitIndex(), 1);
    }
    // A word longer than the line breaks at the last hyphen with room for it.
    shape(QStringLiteral("hyphenation"), QStringLiteral("DejaVu Serif"), QStringLiteral("Book"), {});
    // There is no space to go back to, so the break must come from the hyphenator rather than from
    // cutting the word at the last letter that fits.
    const std::vector<Ref<TQLineStrike>> set = lines(55, &hyphenator);
    ASSERT_GE(set.size(), 2u);
    EXPECT_EQ(text(*set[0]), QStringLiteral("hyphen"));
    // The width without slop includes the hyphen shown at the end, so it too stays within the 55
    // points.
    EXPECT_LE(set[0]->bounds().size.width - set[0]->slop(), 55);
}

}  // namespace
}  // namespace kavrit
