// The kept shaping of paragraphs against the same paragraphs shaped anew, in DejaVu Sans
// (fonts-dejavu-core: kerning, ligatures, combining marks, Arabic joining).

#include "shaping/TQShapedParagraphCache.h"

#include "shaping/TQFontManager.h"
#include "shaping/TQGlyphGeneration.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"
#include "base/unicode/TQUDB.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace kavrit {
namespace {

class ShapedParagraphCache : public ::testing::Test {
protected:
    void SetUp() override {
        TQUDB_Initialize();
        if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSans")))
            GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    // The paragraph in DejaVu Sans of the size, appended to text.
    static void append(AttributedString& text, const QString& paragraph, double size) {
        Ref<Dictionary> d = Dictionary::make();
        d->setObjectForKey(TQCharacterStyle::withMainFontFamilyFaceSizeColor(
                               QStringLiteral("DejaVu Sans"), QStringLiteral("Book"), size, TQColorValue::blackColor()),
                           kCharacterStyleKey);
        text.appendAttributedString(AttributedString(paragraph + QChar(u'\r'), d));
    }
    // The paragraph at start pushed, then shaped through the cache or anew.
    static TQGlyphArrayRef shaped(const AttributedString& text, std::uint64_t start, std::int32_t direction,
                                  TQShapedParagraphCache* cache, bool* kept = nullptr) {
        TQGlyphArrayRef glyphs(GG_Alloc());
        NEW_PushParagraphGlyphsInRange(text, start, text.length(), glyphs.get(), {.direction = direction});
        const bool fromCache =
            cache ? cache->shape(glyphs.get(), start, &text, {}) : (GG_ShapeGlyphs(glyphs.get(), &text, {}), false);
        if (kept) *kept = fromCache;
        return glyphs;
    }
};

// Every field of every record and run, and the array's state.
void expectSameShaping(const TQGlyphArray* a, const TQGlyphArray* b) {
    ASSERT_EQ(a->fCount, b->fCount);
    for (std::uint64_t i = 0; i < a->fCount; ++i) {
        const TQGlyphRecord& x = a->fGlyphs[i];
        const TQGlyphRecord& y = b->fGlyphs[i];
        SCOPED_TRACE(testing::Message() << "glyph " << i);
        EXPECT_EQ(x.fGlyphOffset, y.fGlyphOffset);
        EXPECT_EQ(x.fGlyphGlypher, y.fGlyphGlypher);
        EXPECT_EQ(x.fGlyphGID, y.fGlyphGID);
        EXPECT_EQ(x.fGlyphUnicode, y.fGlyphUnicode);
        EXPECT_EQ(x.fGlyphCharacterCount, y.fGlyphCharacterCount);
        EXPECT_EQ(x.fGlyphIsPartial, y.fGlyphIsPartial);
        EXPECT_EQ(x.fGlyphX.fInt, y.fGlyphX.fInt);
        EXPECT_EQ(x.fGlyphY.fInt, y.fGlyphY.fInt);
        EXPECT_EQ(x.fGlyphScale, y.fGlyphScale);
        EXPECT_EQ(x.fGlyphRunIndex, y.fGlyphRunIndex);
        EXPECT_EQ(x.fGlyphContextualFormType, y.fGlyphContextualFormType);
        EXPECT_EQ(x.fGlyphDirLevel, y.fGlyphDirLevel);
        EXPECT_EQ(x.fGlyphCanBreakLineBefore, y.fGlyphCanBreakLineBefore);
        EXPECT_EQ(x.fClusterSize, y.fClusterSize);
        EXPECT_EQ(x.fOffsetInsideCluster, y.fOffsetInsideCluster);
        EXPECT_EQ(x.fBaseIndex, y.fBaseIndex);
        EXPECT_EQ(x.fGlyphScript, y.fGlyphScript);
        EXPECT_EQ(x.fGlyphKashidaExtension, y.fGlyphKashidaExtension);
        EXPECT_EQ(x.fGlyphTrackingExtra.fInt, y.fGlyphTrackingExtra.fInt);
        EXPECT_EQ(x.fGlyphYExtra, y.fGlyphYExtra);
        EXPECT_EQ(x.fGlyphDefinition, y.fGlyphDefinition);
        EXPECT_EQ(x.fGlyphDirection, y.fGlyphDirection);
        EXPECT_EQ(x.fGlyphJoiningClass, y.fGlyphJoiningClass);
        EXPECT_EQ(x.fGlyphIsMarker, y.fGlyphIsMarker);
        EXPECT_EQ(x.fGlyphMarkedForStretch, y.fGlyphMarkedForStretch);
        EXPECT_EQ(x.fGlyphMarkedForKashida, y.fGlyphMarkedForKashida);
        EXPECT_EQ(x.fGlyphUsingSubstituteFont, y.fGlyphUsingSubstituteFont);
        EXPECT_EQ(x.fForceBreakBefore, y.fForceBreakBefore);
    }
    ASSERT_EQ(a->fRunAttributes->fCount, b->fRunAttributes->fCount);
    for (std::uint64_t r = 0; r < a->fRunAttributes->fCount; ++r)
        EXPECT_TRUE(a->fRunAttributes->fRuns[r] == b->fRunAttributes->fRuns[r]) << "run " << r;
    EXPECT_EQ(a->fRunAttributes->fInlineDictionaries, b->fRunAttributes->fInlineDictionaries);
    EXPECT_EQ(a->fRunAttributes->fLastTableRun, b->fRunAttributes->fLastTableRun);
    EXPECT_EQ(a->fBaseDirection, b->fBaseDirection);
    EXPECT_EQ(a->fPushedDirection, b->fPushedDirection);
    EXPECT_EQ(a->fBreakBeforeNextCharacter, b->fBreakBeforeNextCharacter);
    EXPECT_EQ(a->fHasAnnotations, b->fHasAnnotations);
    EXPECT_EQ(a->fScriptsResolved, b->fScriptsResolved);
    EXPECT_EQ(a->fPositionAsRTL, b->fPositionAsRTL);
    EXPECT_EQ(a->fRunAdvance, b->fRunAdvance);
    EXPECT_EQ(a->fRunRise, b->fRunRise);
    EXPECT_EQ(a->fPositionStart, b->fPositionStart);
    EXPECT_EQ(a->fPositionEnd, b->fPositionEnd);
    EXPECT_EQ(a->fAdjustedThrough, b->fAdjustedThrough);
    EXPECT_EQ(a->fPendingXAdjustment, b->fPendingXAdjustment);
    EXPECT_EQ(a->fPendingYAdjustment, b->fPendingYAdjustment);
    EXPECT_EQ(a->fGrowthAllowance, b->fGrowthAllowance);
    // The same glyphers in the same order, the shaping's substitutes too.
    EXPECT_EQ(a->fGlyphers, b->fGlyphers);
}

TEST_F(ShapedParagraphCache, AParagraphTakesTheShapingOfAnEqualOneOnlyWhenTextAttributesAndDirectionMatch) {
    const QString latin = QStringLiteral("AVATAR Wave office flow To Ty e\u0301te\u0301 AWAY affine.");
    const QString arabic = QStringLiteral("\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 12");
    const QString astral = QStringLiteral("Bold \U0001D400 and office");
    const QString otherAstral = QStringLiteral("Bold \U0001D401 and office");
    const struct {
        const char* name;
        QString first;
        double firstSize;
        std::int32_t firstDirection;
        QString second;
        double secondSize;
        std::int32_t secondDirection;
        bool kept;
    } cases[] = {
        {"the same Latin paragraph further on", latin, 12, 0, latin, 12, 0, true},
        {"the same Arabic paragraph further on", arabic, 12, 3, arabic, 12, 3, true},
        {"another size", latin, 12, 0, latin, 14, 0, false},
        {"another direction", arabic, 12, 3, arabic, 12, 0, false},
        {"one letter changed", latin, 12, 0, QString(latin).replace(0, 1, u'B'), 12, 0, false},
        {"one letter more", latin, 12, 0, latin + u'x', 12, 0, false},
        {"the same paragraph with a letter beyond 16 bits", astral, 12, 0, astral, 12, 0, true},
        {"that letter changed beyond 16 bits", astral, 12, 0, otherAstral, 12, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttributedString text;
        append(text, c.first, c.firstSize);
        const std::uint64_t second = text.length();
        append(text, c.second, c.secondSize);
        TQShapedParagraphCache cache;
        bool kept = true;
        shaped(text, 0, c.firstDirection, &cache, &kept);
        EXPECT_FALSE(kept);
        const TQGlyphArrayRef fromCache = shaped(text, second, c.secondDirection, &cache, &kept);
        EXPECT_EQ(kept, c.kept);
        expectSameShaping(fromCache.get(), shaped(text, second, c.secondDirection, nullptr).get());
        EXPECT_EQ(cache.counters().hits, c.kept ? 1u : 0u);
    }
}

// The key keeps no code points: a hit is proved on those the kept records show, and where shaping
// changed them (an Arabic ligature takes lam and alef into one glyph, a soft hyphen after Hebrew
// is drawn as another character), on the changes kept beside them; a paragraph of the same
// glyphs is kept wherever they stand, and one differing next to a change is shaped anew.
TEST_F(ShapedParagraphCache, AParagraphWhoseShapingChangesItsCharactersIsKeptOnlyWithTheSameCharacters) {
    const QString lamAlef = QStringLiteral("\u0644\u0627");
    const QString words = QStringLiteral("\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645");
    const QString hebrew = QStringLiteral("\u05E9\u05DC\u00AD\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD");
    const struct {
        const char* name;
        QString first;
        QString second;
        bool kept;
    } cases[] = {
        {"ligatures inside", words + u' ' + words, words + u' ' + words, true},
        {"a ligature first and last", lamAlef + u' ' + words + u' ' + lamAlef, lamAlef + u' ' + words + u' ' + lamAlef,
         true},
        {"ligatures side by side", lamAlef + lamAlef + lamAlef + u' ' + words,
         lamAlef + lamAlef + lamAlef + u' ' + words, true},
        {"a soft hyphen after Hebrew", hebrew, hebrew, true},
        {"the letter before a ligature changed", words, QString(words).replace(0, 1, QChar(0x0634)), false},
        {"a ligature more", words, words + u' ' + lamAlef, false},
        {"the hyphen's letter changed", hebrew, QString(hebrew).replace(1, 1, QChar(0x05DB)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttributedString text;
        append(text, c.first, 12);
        const std::uint64_t second = text.length();
        append(text, c.second, 12);
        TQGlyphArrayRef pushed(GG_Alloc());
        NEW_PushParagraphGlyphsInRange(text, 0, second, pushed.get(), {.direction = 3});
        const std::uint64_t pushedCount = pushed->fCount;
        GG_ShapeGlyphs(pushed.get(), &text, {});
        bool changed = pushed->fCount != pushedCount;
        for (std::uint64_t i = 0; i < pushed->fCount; ++i)
            changed = changed || pushed->fGlyphs[i].fGlyphUnicode == kTQRTLSoftHyphenAfterHebrewCharacter;
        ASSERT_TRUE(changed) << "shaping changes the characters";
        TQShapedParagraphCache cache;
        shaped(text, 0, 3, &cache);
        bool kept = !c.kept;
        const TQGlyphArrayRef fromCache = shaped(text, second, 3, &cache, &kept);
        EXPECT_EQ(kept, c.kept);
        expectSameShaping(fromCache.get(), shaped(text, second, 3, nullptr).get());
    }
}

// The record fields the key holds only through its digest: one of them changed in the first or
// the last glyph of an equal paragraph's pushed glyphs makes it miss.
TEST_F(ShapedParagraphCache, APushedFieldChangedInAnyGlyphMakesTheParagraphMiss) {
    const struct {
        const char* name;
        void (*change)(TQGlyphRecord&);
        bool kept;
    } cases[] = {
        {"nothing changed", [](TQGlyphRecord&) {}, true},
        {"scale", [](TQGlyphRecord& g) { g.fGlyphScale += 0.5; }, false},
        {"kashida extension", [](TQGlyphRecord& g) { g.fGlyphKashidaExtension += 1; }, false},
        {"tracking", [](TQGlyphRecord& g) { g.fGlyphTrackingExtra.fInt += 1; }, false},
        {"vertical extra", [](TQGlyphRecord& g) { g.fGlyphYExtra += 1; }, false},
        {"script", [](TQGlyphRecord& g) { g.fGlyphScript ^= 1; }, false},
        {"line break before", [](TQGlyphRecord& g) { g.fGlyphCanBreakLineBefore ^= 1; }, false},
    };
    AttributedString text;
    append(text, QStringLiteral("Office flow"), 12);
    for (const auto& c : cases) {
        for (const bool last : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (last ? " in the last glyph" : " in the first glyph"));
            TQShapedParagraphCache cache;
            shaped(text, 0, 0, &cache);
            TQGlyphArrayRef glyphs(GG_Alloc());
            NEW_PushParagraphGlyphsInRange(text, 0, text.length(), glyphs.get(), {.direction = 0});
            ASSERT_GT(glyphs->fCount, 1u);
            c.change(glyphs->fGlyphs[last ? glyphs->fCount - 1 : 0]);
            EXPECT_EQ(cache.shape(glyphs.get(), 0, &text, {}), c.kept);
        }
    }
}

// A kept paragraph holds its records packed against each other, not a copy of them; taken at
// another start it equals the paragraph shaped anew there.
TEST_F(ShapedParagraphCache, AKeptParagraphHoldsAFractionOfItsRecords) {
    const struct {
        const char* name;
        QString sentence;
        std::int32_t direction;
    } cases[] = {
        {"Latin", QStringLiteral("The quick brown fox jumps over the lazy dog, affine office flow. "), 0},
        {"Arabic", QStringLiteral("\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 "), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttributedString text;
        append(text, c.sentence.repeated(40), 12);
        const std::uint64_t second = text.length();
        append(text, c.sentence.repeated(40), 12);
        TQShapedParagraphCache cache;
        const TQGlyphArrayRef first = shaped(text, 0, c.direction, &cache);
        ASSERT_EQ(cache.counters().entries, 1u);
        EXPECT_LT(cache.counters().bytes, first->fCount * sizeof(TQGlyphRecord) / 6);
        bool kept = false;
        const TQGlyphArrayRef fromCache = shaped(text, second, c.direction, &cache, &kept);
        EXPECT_TRUE(kept);
        expectSameShaping(fromCache.get(), shaped(text, second, c.direction, nullptr).get());
    }
}

// The bytes of a record after its flags are padding, holding whatever the copies of the record
// left there: a paragraph is kept in as many bytes whatever its padding holds.
TEST_F(ShapedParagraphCache, WhatTheRecordsPaddingHoldsIsNotKept) {
    AttributedString text;
    append(text, QStringLiteral("The quick brown fox jumps over the lazy dog, affine office flow. ").repeated(8), 12);
    std::uint64_t bytes[2] = {};
    for (const unsigned char fill : {0x00, 0xA5}) {
        TQShapedParagraphCache cache;
        TQGlyphArrayRef glyphs(GG_Alloc());
        NEW_PushParagraphGlyphsInRange(text, 0, text.length(), glyphs.get(), {.direction = 0});
        constexpr std::size_t kPadding = offsetof(TQGlyphRecord, fGlyphGID) + sizeof(std::uint16_t) + 1;
        for (std::uint64_t i = 0; i < glyphs->fCount; ++i)
            std::memset(reinterpret_cast<char*>(&glyphs->fGlyphs[i]) + kPadding, fill,
                        sizeof(TQGlyphRecord) - kPadding);
        cache.shape(glyphs.get(), 0, &text, {});
        bytes[fill ? 1 : 0] = cache.counters().bytes;
        bool kept = false;
        expectSameShaping(shaped(text, 0, 0, &cache, &kept).get(), shaped(text, 0, 0, nullptr).get());
        EXPECT_TRUE(kept);
    }
    EXPECT_EQ(bytes[1], bytes[0]);
}

// Paragraphs whose runs are equal share one table of them: a second paragraph of the style adds
// its records and text alone, one of another size its own table too; each taken back equals its
// shaping anew.
TEST_F(ShapedParagraphCache, ParagraphsOfEqualRunsShareTheirTable) {
    const struct {
        const char* name;
        double size;
        bool shares;
    } cases[] = {{"the same size", 12, true}, {"another size", 13, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttributedString text;
        append(text, QStringLiteral("first paragraph"), 12);
        const std::uint64_t second = text.length();
        append(text, QStringLiteral("other paragraph"), c.size);
        TQShapedParagraphCache cache;
        shaped(text, 0, 0, &cache);
        const std::uint64_t first = cache.counters().bytes;
        const TQGlyphArrayRef anew = shaped(text, second, 0, nullptr);
        shaped(text, second, 0, &cache);
        TQShapedParagraphCache alone;
        shaped(text, second, 0, &alone);
        const std::uint64_t table = anew->fRunAttributes->fCount * sizeof(TQGlyphRunAttributes);
        EXPECT_EQ(alone.counters().bytes - (cache.counters().bytes - first), c.shares ? table : 0);
        for (const std::uint64_t start : {std::uint64_t(0), second}) {
            bool kept = false;
            const TQGlyphArrayRef fromCache = shaped(text, start, 0, &cache, &kept);
            EXPECT_TRUE(kept);
            expectSameShaping(fromCache.get(), shaped(text, start, 0, nullptr).get());
        }
    }
}

TEST_F(ShapedParagraphCache, ParagraphsThatReadTheTextAreShapedEveryTime) {
    AttributedString text;
    append(text, QStringLiteral("a picture ") + QChar(TQGraphicObjectCharacter) + QStringLiteral(" here"), 12);
    TQShapedParagraphCache cache;
    shaped(text, 0, 0, &cache);
    bool kept = true;
    shaped(text, 0, 0, &cache, &kept);
    EXPECT_FALSE(kept);
    EXPECT_EQ(cache.counters().uncacheable, 2u);
    EXPECT_EQ(cache.counters().entries, 0u);
}

// Room for one entry and a half: within a run the first paragraph stored is kept and the next is
// not (a run larger than the budget keeps what fits for the next run); an entry no run used for a
// whole run makes room; a lowered budget drops entries at once. The paragraphs' sizes differ, so
// that each holds a run table of its own.
TEST_F(ShapedParagraphCache, OverTheBudgetARunKeepsWhatFitsAndALaterRunDropsWhatItDoesNotUse) {
    AttributedString text;
    append(text, QStringLiteral("first paragraph"), 12);
    const std::uint64_t second = text.length();
    append(text, QStringLiteral("second paragraph"), 13);
    TQShapedParagraphCache sizing;
    shaped(text, 0, 0, &sizing);
    TQShapedParagraphCache cache(sizing.counters().bytes * 3 / 2);
    bool kept = false;
    cache.startRun();
    shaped(text, 0, 0, &cache);
    shaped(text, second, 0, &cache);
    EXPECT_EQ(cache.counters().declined, 1u);
    EXPECT_EQ(cache.counters().evicted, 0u);

    cache.startRun();
    shaped(text, 0, 0, &cache, &kept);
    EXPECT_TRUE(kept) << "the first run's entry outlives its later paragraphs";
    shaped(text, second, 0, &cache, &kept);
    EXPECT_FALSE(kept);
    EXPECT_EQ(cache.counters().declined, 2u) << "the entry this run used is not dropped";

    cache.startRun();
    shaped(text, second, 0, &cache);
    EXPECT_EQ(cache.counters().declined, 3u) << "nor the one the run before used";
    cache.startRun();
    shaped(text, second, 0, &cache);
    EXPECT_EQ(cache.counters().evicted, 1u) << "an entry unused for a whole run makes room";
    shaped(text, second, 0, &cache, &kept);
    EXPECT_TRUE(kept);
    shaped(text, 0, 0, &cache, &kept);
    EXPECT_FALSE(kept);
    EXPECT_EQ(cache.counters().entries, 1u);

    cache.setBudgetBytes(0);
    EXPECT_EQ(cache.counters().entries, 0u);
    EXPECT_EQ(cache.counters().bytes, 0u);
}

}  // namespace
}  // namespace kavrit
