// Resolved character attributes over installed fonts: DejaVu Sans (fonts-dejavu-core) has Hebrew,
// Noto Sans (fonts-noto-core) has none; no font has the unassigned U+0378.

#include "shaping/TQEffectiveCharacterAttributes.h"
#include "shaping/TQFontManager.h"

#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"

#include "base/archive/TQColorValue.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// The script numbers used in these tests are 1 for Hebrew, 2 for Latin and 0 for characters common
// to all scripts.
constexpr std::int32_t kHebrewScript = 1;

// Gives the tests one style, DejaVu Sans Book at 12 in black, and the two platform fonts to
// compare results with. Expected sizes of 12, 24 or 6 all come from that 12.
class EffectiveAttributes : public ::testing::Test {
protected:
    void SetUp() override {
        // These are the manager's own objects, so tests can compare a resolved font by identity
        // and need not go by its name.
        sans_ = TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSans"));
        noto_ = TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("NotoSans-Regular"));
        if (!sans_ || !noto_) GTEST_SKIP() << "DejaVu Sans or Noto Sans is not installed";
        style_ = TQCharacterStyle::withMainFontFamilyFaceSizeColor(
            QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), 12, TQColorValue::blackColor());
    }

    // The run's attributes: the style and the given overrides.
    Ref<const TQEffectiveCharacterAttributes> resolve(std::initializer_list<Dictionary::Entry> overrides,
                                                      double scale = 1.0) const {
        Dictionary d(overrides);
        // setObjectForKey takes the value first and the key second, the reverse of the entries
        // above. The style goes in last, so it would replace an override given under the same key.
        d.setObjectForKey(style_, kCharacterStyleKey);
        return makeRef<TQEffectiveCharacterAttributes>(d, scale);
    }
    // This is the character font, as a run's dictionary stores it. The platform font it should
    // resolve to is noto_.
    static ObjectRef notoFont() {
        return TQCharacterFont::characterFontWithFamilyFace(QStringLiteral("Noto Sans"), QStringLiteral("Regular"));
    }
    Ref<TQFont> sans_, noto_;
    Ref<TQCharacterStyle> style_;
};

}  // namespace

TEST_F(EffectiveAttributes, SizeAndScale) {
    struct Row {
        ObjectRef size;  // null: the style's 12
        double scale;
        double expected;
    };
    // Sizes below 1 are raised to 1 before the scale is applied. At scale 3 the size 0.05 gives 3,
    // whereas raising it after scaling would turn 0.15 into 1.
    const Row rows[] = {
        {nullptr, 1.0, 12},
        {nullptr, 2.0, 24},
        {Number::withDouble(0), 1.0, 1.0},
        {Number::withDouble(0.05), 3.0, 3.0},
        {Number::withDouble(9.5), 1.0, 9.5},
    };
    for (const Row& row : rows) {
        // A null size means no entry in the dictionary at all, so the style's size is used.
        auto a = row.size ? resolve({{kCharacterMainSizeKey, row.size}}, row.scale) : resolve({}, row.scale);
        EXPECT_DOUBLE_EQ(a->mainFontSize(), row.expected);
    }
    auto a = resolve({}, 2.0);
    // The platform font's metrics are for size 1, so they are multiplied by the scaled size, 12
    // times 2.
    EXPECT_NEAR(a->fontMetrics().ascent, sans_->metrics().ascent * 24, 1e-9);
}

TEST_F(EffectiveAttributes, ValuesFromOverridesAndStyle) {
    auto plain = resolve({});
    EXPECT_EQ(plain->mainFont(), sans_);
    // Ligatures are on by default and add bit 0x1.
    EXPECT_EQ(plain->opentypeFeatures(), 0x1u);
    EXPECT_EQ(resolve({{kCharacterLigaturesKey, ObjectRef(TQBool::no())}})->opentypeFeatures(), 0u);
    EXPECT_EQ(plain->openTypeLanguage(), kTQDefaultOpenTypeLanguage);
    // Tracking far past the editor's range is kept short of overflowing the glyph positions.
    EXPECT_EQ(resolve({{kCharacterTrackingKey, ObjectRef(Number::withDouble(1e308))}})->tracking(), 1'000'000);
    EXPECT_EQ(resolve({{kCharacterTrackingKey, ObjectRef(Number::withDouble(-1e308))}})->tracking(), -1'000'000);
    EXPECT_EQ(plain->characterInsertionDeletionType(), 0);
    EXPECT_EQ(plain->markerType(), 0);
    EXPECT_FALSE(plain->spellingMark());
    // Without an inline string the result is a null string, which isNull tells apart from one that
    // is merely empty.
    EXPECT_TRUE(plain->inlineStringGlyphString().isNull());

    // The two authors have different IDs, 7 and 9, so the checks below can tell which change an ID
    // came from.
    auto author = TQChangeAuthor::changeAuthorWithNameColorAuthorIDMarkupVisible(QStringLiteral("A"), nullptr, 7, true);
    auto insertion = makeRef<TQCharacterInsertionDeletion>(TQCharacterInsertion, false, author, 0);
    auto deletion = makeRef<TQCharacterInsertionDeletion>(
        TQCharacterDeletion, false,
        TQChangeAuthor::changeAuthorWithNameColorAuthorIDMarkupVisible(QStringLiteral("B"), nullptr, 9, true), 0);
    auto a = resolve({{kCharacterLigaturesKey, ObjectRef(TQBool::yes())},
                      {kCharacterOpenTypeFeatureKey, TQOpenTypeFeatures::featuresWithValue(0x80)},
                      {kCharacterColorKey, TQColorValue::withRGBA(1, 0.5, 0)},
                      {kCharacterInsertionKey, insertion},
                      {kMarkerKey, ObjectRef(TQMarkerType::markerTypeWithValue(3))},
                      {kCharacterSpellingKey, Number::withBool(true)},
                      {kInlineStringGlyphKey, String::with(QStringLiteral("12"))}});
    // The features of the run are added to the ligature bit: 0x80 and 0x1 give 0x81.
    EXPECT_EQ(a->opentypeFeatures(), 0x81u);
    EXPECT_DOUBLE_EQ(a->fillColor().Red, 1);
    EXPECT_DOUBLE_EQ(a->fillColor().Green, 0.5);
    EXPECT_EQ(a->characterInsertionDeletionType(), TQCharacterInsertion);
    EXPECT_EQ(a->characterInsertionDeletionAuthorID(), 7u);
    EXPECT_EQ(a->markerType(), 3);
    EXPECT_TRUE(a->spellingMark());
    EXPECT_EQ(a->inlineStringGlyphString(), QStringLiteral("12"));
    // A deletion wins over an insertion.
    auto both = resolve({{kCharacterInsertionKey, insertion}, {kCharacterDeletionKey, deletion}});
    EXPECT_EQ(both->characterInsertionDeletionType(), TQCharacterDeletion);
    // The author goes with the change that wins, so the ID is the deletion's 9 and never the
    // insertion's 7 beside a deletion type.
    EXPECT_EQ(both->characterInsertionDeletionAuthorID(), 9u);

    TQGlyphRunAttributes entry;
    // Set beforehand to show that filling overwrites the field. A reused entry must not keep the
    // hyperlink of an earlier run.
    entry.isHyperlink = true;
    a->fillGlyphRunAttributes(&entry);
    EXPECT_EQ(entry.opentypeFeatures, 0x81u);
    EXPECT_EQ(entry.characterInsertionDeletionAuthorID, 7u);
    EXPECT_EQ(entry.markerType, 3);
    EXPECT_FALSE(entry.isHyperlink);
    EXPECT_EQ(entry.inlineDictionary, nullptr);
    EXPECT_DOUBLE_EQ(entry.fontMetrics.ascent, a->fontMetrics().ascent);
}

TEST_F(EffectiveAttributes, FontChoice) {
    const ObjectRef hebrew(TQScript::scriptWithValue(kHebrewScript));
    // The expected font is "substitute" where the choice depends on the fonts installed. Those
    // rows check that the font was marked as substituted and has the character, not which font it
    // is.
    struct Row {
        const char* name;
        bool secondary;  // Hebrew secondary script in Noto Sans at 50 %
        bool notoMain;   // Noto Sans as the main font
        char32_t character;
        std::int32_t script;
        const char* expectedFont;  // PostScript name, or "substitute"
        double expectedSize;
        bool glyphZero;
    };
    // The scale of 50 is a percentage and goes with the secondary font: 12 becomes 6 only where
    // that font is used. Noto Sans lacks Hebrew, so in the second row the letter returns to the
    // main font and also to its full 12. In the last row no font has the character, and the
    // secondary font's glyph 0 is drawn at 6.
    const Row rows[] = {
        {"latin in the main font", false, false, U'a', 2, "DejaVuSans", 12, false},
        {"hebrew the secondary font lacks: main font, main size", true, false, 0x05D0, kHebrewScript, "DejaVuSans", 12,
         false},
        {"latin with a secondary script: main font", true, false, U'a', 2, "DejaVuSans", 12, false},
        {"hebrew the main font lacks: substitute at the main size", false, true, 0x05D0, kHebrewScript, "substitute",
         12, false},
        {"nothing has it: main font glyph 0", false, false, 0x0378, 0, "DejaVuSans", 12, true},
        {"nothing has it, secondary script: secondary font glyph 0", true, true, 0x0378, kHebrewScript,
         "NotoSans-Regular", 6, true},
    };
    for (const Row& row : rows) {
        std::vector<Dictionary::Entry> overrides;
        if (row.notoMain) overrides.push_back({kCharacterMainFontKey, notoFont()});
        if (row.secondary) {
            overrides.push_back({kCharacterSecondaryFontScriptKey, hebrew});
            overrides.push_back({kCharacterSecondaryFontKey, notoFont()});
            overrides.push_back({kCharacterSecondaryFontScaleKey, Number::withDouble(50)});
        }
        // The entries depend on the row, so the dictionary is built here, in the same way as the
        // fixture's resolve does it from a fixed list.
        Dictionary d;
        for (auto& [key, value] : overrides) d.setObjectForKey(value, key);
        d.setObjectForKey(style_, kCharacterStyleKey);
        TQEffectiveCharacterAttributes a(d, 1.0);
        double size = 0;
        // Starts at a value that the checks reject, so a glyph that is not written cannot look
        // like a real one or like glyph 0.
        std::uint16_t glyph = 0xFFFF;
        bool substituted = false;
        const TQGlypher* glypher = a.glypherForChar(row.character, row.script, &size, &glyph, &substituted);
        // The choice is answered as a general glypher, and the PostScript name needs the concrete
        // font. The assertion stops the test before a null is used.
        const auto* font = dynamic_cast<const TQFont*>(glypher);
        ASSERT_TRUE(font) << row.name;
        if (QLatin1String(row.expectedFont) == QLatin1String("substitute")) {
            EXPECT_TRUE(substituted) << row.name;
            // The glyph must be the one that the returned font itself has for the character, since
            // glyph numbers mean nothing in another font.
            EXPECT_EQ(font->getGlyphID(row.character), glyph) << row.name;
            EXPECT_NE(glyph, 0xFFFF) << row.name;
        } else {
            EXPECT_FALSE(substituted) << row.name;
            EXPECT_EQ(font->postscriptName(), QLatin1String(row.expectedFont)) << row.name;
        }
        EXPECT_DOUBLE_EQ(size, row.expectedSize) << row.name;
        EXPECT_EQ(glyph == 0, row.glyphZero) << row.name;
    }
}

// In Noto Sans, which lacks Hebrew, a common character among Hebrew letters is drawn in the
// Hebrew letters' substitute when that has it, though Noto Sans has it; among Latin letters, or
// without letters around it, in Noto Sans.
TEST_F(EffectiveAttributes, CommonCharactersAmongSubstitutedLettersTakeTheLettersSubstitute) {
    constexpr std::int32_t kLatinScript = 2;
    const Ref<const TQEffectiveCharacterAttributes> a = resolve({{kCharacterMainFontKey, notoFont()}});
    double size = 0;
    std::uint16_t glyph = 0;
    bool substituted = false;
    // This first call finds out which font substitutes for Hebrew on this machine, and the rows
    // are then measured against it.
    const TQGlypher* hebrew = a->glypherForChar(0x05D0, kHebrewScript, &size, &glyph, &substituted);
    ASSERT_TRUE(substituted);
    const auto* letters = static_cast<const TQFont*>(hebrew);
    // The script is a pair: the character's own script, 0 for common ones, and the script of the
    // letters around it. A plain 0 has no letters around it.
    struct Row {
        char32_t character;
        TQCharacterScript script;
        bool inLetters;  // in the Hebrew letters' substitute, else in Noto Sans
    };
    // Whether the substitute has a full stop or a digit depends on the font installed, so those
    // expectations are asked of the font. Where it lacks the character, Noto Sans is expected.
    const Row rows[] = {
        {U' ', {0, kHebrewScript}, true},
        {U'.', {0, kHebrewScript}, letters->getGlyphID(U'.') != kTQGIDNoGlyph},
        {U'1', {0, kHebrewScript}, letters->getGlyphID(U'1') != kTQGIDNoGlyph},
        {U' ', {0, kLatinScript}, false},
        {U' ', 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << std::uint32_t(row.character) << " context "
                                        << row.script.context);
        const TQGlypher* glypher = a->glypherForChar(row.character, row.script, &size, &glyph, &substituted);
        // The same font object as for the letters is expected, so a space between Hebrew words
        // does not switch fonts and break the run there.
        EXPECT_EQ(glypher, row.inLetters ? hebrew : noto_.get());
        EXPECT_EQ(substituted, row.inLetters);
        EXPECT_EQ(glyph, static_cast<const TQFont*>(glypher)->getGlyphID(row.character));
        EXPECT_DOUBLE_EQ(size, 12);
    }
    // The Hebrew letters' substitute has the space: the first row is not vacuous.
    EXPECT_NE(letters->getGlyphID(U' '), kTQGIDNoGlyph);
}

// A run in a family and face that are not installed, its font made without a recorded
// substitute (as importers make them), is drawn and measured in the face fontconfig matches.
TEST_F(EffectiveAttributes, AFaceThatIsNotInstalledIsDrawnInTheMatchedFace) {
    const QString family = QStringLiteral("Times New Roman"), face = QStringLiteral("Bold");
    const Ref<const TQCharacterFont> missing = TQCharacterFont::characterFontWithFamilyFace(family, face);
    // The case needs a font that holds no platform font of its own, neither an installed face nor
    // a recorded substitute. Otherwise the fallback to the matched face would not be reached.
    ASSERT_FALSE(missing->effectiveFont());
    const Ref<TQFont> matched = TQFontManager::fontManager().getMatchedFontForFamilyFace(family, face);
    ASSERT_TRUE(matched);
    auto a = resolve({{kCharacterMainFontKey, missing}, {kCharacterMainSizeKey, Number::withDouble(16)}});
    EXPECT_EQ(a->mainFont(), matched);
    EXPECT_NEAR(a->fontMetrics().ascent, matched->metrics().ascent * 16, 1e-9);
    // The comparison above would also hold if both sides were zero. A height of more than 8, half
    // the size of 16, shows that the metrics are real.
    EXPECT_GT(a->fontMetrics().ascent + a->fontMetrics().descent, 8);
    double size = 0;
    std::uint16_t glyph = 0xFFFF;
    bool substituted = false;
    // Drawing takes the same matched font that gave the metrics, so the glyphs fit the line height
    // computed for them.
    EXPECT_EQ(a->glypherForChar(U'H', 2, &size, &glyph, &substituted), matched.get());
    EXPECT_NE(glyph, 0xFFFF);
}

TEST_F(EffectiveAttributes, MetricsTakeTheLargerOfBothFonts) {
    const ObjectRef hebrew(TQScript::scriptWithValue(kHebrewScript));
    auto a = resolve({{kCharacterSecondaryFontScriptKey, hebrew},
                      {kCharacterSecondaryFontKey, notoFont()},
                      {kCharacterSecondaryFontScaleKey, Number::withDouble(200)}});
    const TQFontMetrics main = sans_->metrics(), secondary = noto_->metrics();
    // The secondary font counts at 200 percent of 12, which is 24. Ascent and descent are compared
    // separately, so one may come from the main font and the other from the secondary.
    EXPECT_NEAR(a->fontMetrics().ascent, std::max(main.ascent * 12, secondary.ascent * 24), 1e-9);
    EXPECT_NEAR(a->fontMetrics().descent, std::max(main.descent * 12, secondary.descent * 24), 1e-9);
    // Without a secondary script the secondary font does not count.
    auto plain =
        resolve({{kCharacterSecondaryFontKey, notoFont()}, {kCharacterSecondaryFontScaleKey, Number::withDouble(200)}});
    EXPECT_NEAR(plain->fontMetrics().ascent, main.ascent * 12, 1e-9);
}

TEST_F(EffectiveAttributes, GlyphRecord) {
    auto a = resolve({{kCharacterMainFontKey, notoFont()}});
    TQGlyphRecord record;
    // Set beforehand to show that filling clears it. Records are reused, as the second call below
    // does, and an old marker flag must not survive.
    record.fGlyphIsMarker = 1;
    // After the character and its script come its offset in the text, 40, and its length, 1. The
    // number after the record is the index of the run, 3.
    a->fillGlyphGlyphForCharacter(0x05D0, kHebrewScript, 40, 1, &record, 3);
    EXPECT_EQ(record.fGlyphUnicode, 0x05D0u);
    EXPECT_EQ(record.fGlyphOffset, 40u);
    EXPECT_EQ(record.fGlyphScript, TQOTTag("DFLT"));
    EXPECT_EQ(record.fGlyphRunIndex, 3u);
    EXPECT_EQ(record.fGlyphCharacterCount, 1u);
    EXPECT_EQ(record.fGlyphScale, 12);
    // Noto Sans is the main font and lacks Hebrew, so the letter comes from a substitute and the
    // record says so.
    EXPECT_EQ(record.fGlyphUsingSubstituteFont, 1);
    EXPECT_EQ(record.fGlyphIsMarker, 0);
    EXPECT_EQ(record.fGlyphContextualFormType, kTQFormIsolated);
    EXPECT_EQ(record.fGlyphDirection, 19);  // Hebrew letter
    ASSERT_TRUE(record.fGlyphGlypher);
    // The glyph number belongs to the glypher stored beside it, so the two must be kept and used
    // together.
    EXPECT_EQ(record.fGlyphGlypher->getGlyphID(0x05D0), record.fGlyphGID);

    // The character lies above U+FFFF and takes two UTF-16 units, so a count of 2 is passed. The
    // record has to keep it, since the next character starts at 43 and not at 42.
    a->fillGlyphGlyphForCharacter(0x1F600, 0, 41, 2, &record, 3);
    EXPECT_EQ(record.fGlyphCharacterCount, 2u);
}

}  // namespace kavrit
