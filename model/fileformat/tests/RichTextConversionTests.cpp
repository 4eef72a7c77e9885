/*
 * Converts runs of plain rich text into attributed strings under a default character and paragraph
 * style, and checks the three decisions involved. A run's traits and underline give an index into
 * an optional list of mapped styles; a run without a mapped style gets the default style plus
 * overrides for whatever looks different; and line ends are reduced to one kind. The fixture
 * replaces the font look-up for the length of each test, so the results do not depend on installed
 * fonts.
 */
#include "model/fileformat/TQRichTextConversion.h"

#include "model/fileformat/TQModelTextUpgrade.h"

#include "model/styles/TQCharacterFont.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "platform/foundation/Hook.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Fonts known to the look-up: "Serif-Bold" only.
struct Fonts {
    // Holds the replacement services for as long as this object lives, so the hook is bound to the
    // fixture's lifetime.
    ScopedHook<TQModelTextUpgradeServices> services{
        TQModelTextUpgradeServicesHook(),
        TQModelTextUpgradeServices{
            .fontFamilyAndFace = [](const QString& name) -> std::optional<std::pair<QString, QString>> {
                if (name == QStringLiteral("Serif-Bold"))
                    return std::pair(QStringLiteral("Serif"), QStringLiteral("Bold"));
                // No value means that the font is unknown, which is what sends a run to the
                // fallback font.
                return std::nullopt;
            },
            .defaultLanguage = {},
            .languageForOpenTypeLanguage = {}}};
};

struct Conversion : ::testing::Test {
    // Declared first, so the hook is in place before the styles below are built and is released
    // after they are gone.
    Fonts fonts;
    // The look that runs are compared with: Serif Bold, 10 points, black. An override is expected
    // only where a run differs from it.
    Ref<const TQCharacterStyle> base = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
        QStringLiteral("Serif"), QStringLiteral("Bold"), 10, TQColorValue::blackColor());
    Ref<const TQParagraphStyle> paragraph = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body"));

    // Without mappings every run takes the default style. The direction is fixed to right-to-left
    // so that the tests can see it was applied.
    Ref<AttributedString> convert(const TQRichText& text, const Array* mappings = nullptr) const {
        return attributedStringByConvertingToKavritWithCharacterStyleMappings(text, mappings, paragraph, base,
                                                                              TQParagraphDirection::rightToLeft());
    }
};

// Null means that the character has no font override, which several checks below rely on.
const TQCharacterFont* fontAt(const AttributedString& s, std::uint64_t i) {
    return objectCast<const TQCharacterFont>(s.attributeAtIndex(kCharacterMainFontKey, i).get());
}

TEST_F(Conversion, MappingIndexPicksTheMappedStyle) {
    std::vector<Ref<TQCharacterStyle>> styles;
    auto mappings = Array::make();
    // Eight entries, one for each combination of bold, italic and underline.
    for (int i = 0; i < 8; ++i) {
        styles.push_back(TQCharacterStyle::withCharacterStyleName(QStringLiteral("mapped %1").arg(i)));
        mappings->addObject(makeRef<Dictionary>(std::initializer_list<Dictionary::Entry>{
            {kCharacterStyleKey, styles.back()}, {kCharacterStyleVariationKey, box(QStringLiteral("v"))}}));
    }
    TQRichTextRun run{.text = QStringLiteral("x"), .postScriptName = QStringLiteral("Serif-Bold"), .pointSize = 10};
    struct Case {
        std::uint32_t traits;
        std::int64_t underline;
        int index;
    };
    // Bold adds 1, italic 2 and an underline 4. Bold italic with underline is 1 + 2 + 4 = 7, and
    // italic with underline style 2 is 2 + 4 = 6, so the underline counts as present or absent,
    // not by its number.
    for (const Case& c : {Case{kTQRichTextBoldTrait | kTQRichTextItalicTrait, 1, 7}, Case{0, 0, 0},
                          Case{kTQRichTextItalicTrait, 2, 6}, Case{kTQRichTextBoldTrait, 0, 1}}) {
        run.traits = c.traits;
        run.underlineStyle = c.underline;
        EXPECT_EQ(TQRichTextMappingIndex(run), c.index);
        const auto s = convert({run}, mappings.get());
        EXPECT_EQ(s->attributeAtIndex(kCharacterStyleKey, 0).get(), styles[std::size_t(c.index)].get());
        EXPECT_TRUE(s->attributeAtIndex(kCharacterStyleVariationKey, 0));
        EXPECT_FALSE(s->attributeAtIndex(kCharacterMainFontKey, 0)) << "a mapped run gets no overrides";
    }
}

TEST_F(Conversion, UnmappedRunsGetTheDefaultStyleWithTheirLook) {
    const auto red = TQColorValue::withRGBA(1, 0, 0);
    const TQRichText text{
        {.text = QStringLiteral("a"), .postScriptName = QStringLiteral("Unknown-Face"), .pointSize = 14},
        {.text = QStringLiteral("b"),
         .postScriptName = QStringLiteral("Serif-Bold"),
         .pointSize = 0.5,
         .traits = kTQRichTextSmallCapsTrait,
         .underlineStyle = 1,
         .foregroundColor = red,
         .baselineOffset = 3,
         .superscript = -1},
        {.text = QStringLiteral("c"), .postScriptName = QStringLiteral("Serif-Bold"), .pointSize = 9, .superscript = 2},
        {.text = QStringLiteral("d"), .postScriptName = QStringLiteral("Serif-Bold"), .pointSize = 10},
    };
    // The mapping list is shorter than the index and names no style where it has entries.
    auto mappings = Array::make();
    // The single entry is an empty dictionary. Run "a" has index 0 and finds no style there, while
    // the underlined run "b" has an index past the end; both must fall back to the default style.
    mappings->addObject(Dictionary::make());
    const auto s = convert(text, mappings.get());
    ASSERT_EQ(s->string(), QStringLiteral("abcd"));
    for (std::uint64_t i = 0; i < 4; ++i) EXPECT_EQ(s->attributeAtIndex(kCharacterStyleKey, i).get(), base.get());

    ASSERT_TRUE(fontAt(*s, 0));
    // An unknown font name gives this fixed font, not the default style's Serif Bold.
    EXPECT_EQ(fontAt(*s, 0)->family(), QStringLiteral("Helvetica Neue"));
    EXPECT_EQ(fontAt(*s, 0)->face(), QStringLiteral("Regular"));
    EXPECT_EQ(objectCast<const Number>(s->attributeAtIndex(kCharacterMainSizeKey, 0).get())->doubleValue(), 14);

    EXPECT_FALSE(fontAt(*s, 1)) << "the style's own font";
    // The run asks for 0.5 points and gets 12, so a size this small is replaced instead of kept.
    EXPECT_EQ(objectCast<const Number>(s->attributeAtIndex(kCharacterMainSizeKey, 1).get())->doubleValue(), 12);
    EXPECT_TRUE(s->attributeAtIndex(kCharacterColorKey, 1)->isEqual(*red));
    EXPECT_EQ(s->attributeAtIndex(kCharacterLineTypeKey, 1).get(), TQLineType::lineTypeWithValue(1));
    EXPECT_EQ(objectCast<const TQFloat>(s->attributeAtIndex(kCharacterBaselineShiftKey, 1).get())->number(), 3);
    // The sign decides: -1 is subscript, and the 2 of run "c" is superscript just as a 1 would be.
    EXPECT_EQ(s->attributeAtIndex(kCharacterSupersubKey, 1).get(), TQSupersubType::subscript());
    EXPECT_EQ(s->attributeAtIndex(kCharacterCaseTypeKey, 1).get(), TQCaseType::caseTypeWithValue(2));
    EXPECT_EQ(s->attributeAtIndex(kCharacterSupersubKey, 2).get(), TQSupersubType::superscript());

    // "d" looks exactly like the default style: nothing but the style.
    for (const QString& key : {kCharacterMainFontKey, kCharacterMainSizeKey, kCharacterLineTypeKey, kCharacterColorKey})
        EXPECT_FALSE(s->attributeAtIndex(key, 3)) << key.toStdString();
}

TEST_F(Conversion, LineEndsBecomeParagraphReturnsUnderTheParagraphStyle) {
    // Mixes three line ends, a line feed, a carriage return with line feed and the paragraph
    // separator U+2029, and hides the right-to-left mark U+200F inside a word.
    const QString in = QStringLiteral("one\ntwo\r\nthree") + QChar(0x2029) + QStringLiteral("fo") + QChar(0x200F) +
                       QStringLiteral("ur");
    const auto s = convert({{.text = in, .pointSize = 12}});
    // The pair becomes one return, not two, and the mark disappears, so 20 characters shrink to
    // 18.
    EXPECT_EQ(s->string(), QStringLiteral("one\rtwo\rthree\rfour"));
    // Covers the returns as well as the letters: a gap at a return would leave that paragraph's
    // end without its style.
    for (std::uint64_t i = 0; i < s->length(); ++i) {
        EXPECT_EQ(s->attributeAtIndex(xml_paragraph_style, i).get(), paragraph.get());
        EXPECT_EQ(s->attributeAtIndex(xml_direction, i).get(), TQParagraphDirection::rightToLeft());
    }
    // Text without runs gives an empty string, not null.
    EXPECT_EQ(convert({})->length(), 0u);
}

}  // namespace
}  // namespace kavrit
