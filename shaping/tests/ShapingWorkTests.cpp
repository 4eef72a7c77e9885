// What makes shaping fast must not change what it makes: lookups passed over by their digests
// give the same glyphs and positions as trying every subtable everywhere, over the crafted font
// and installed fonts of several scripts; and shaping paragraphs one after the other allocates
// nothing per glyph once its buffers are warm (counted through the sanitizer's allocation hooks).

#include "shaping/TQFontManager.h"
#include "shaping/TQGlyphGeneration.h"
#include "shaping/TQOpenTypeShaping.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/archive/TQColorValue.h"

#include "shaping/tests/GlyphTestSupport.h"
#include "shaping/tests/OpenTypeTestFont.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Set only when the compiler reports the address or thread sanitizer through __has_feature. In
// other builds the allocation test at the end is not compiled at all, so it does not even show as
// skipped.
#define KAVRIT_ALLOCATION_HOOKS 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

namespace kavrit {
namespace {

using glyphtest::defaultRun;
using glyphtest::glyphsOf;
using opentypetest::installedFontFile;
using opentypetest::openFont;
using opentypetest::testdataFile;

// ---- Digests on and off -----------------------------------------------------------------------

struct Shaped {
    // The vectors run in parallel: index i in each describes the same glyph of the shaped array,
    // so a difference in glyph count shows as a difference in length.
    std::vector<int> glyphs;
    std::vector<double> x, y, tracking;
    std::vector<std::uint64_t> clusters, characters;
};

// Each call builds its own glyph array from the text, because shaping rewrites the array in place.
// Two calls with the same arguments therefore differ only in what the digest hook says at the
// time.
Shaped shapeRun(const TQFont* font, const std::u32string& text, std::uint32_t features, std::int16_t level) {
    TQGlyphRunAttributes run = defaultRun();
    run.opentypeFeatures = features;
    TQGlyphArrayRef array = glyphsOf(text, font, run, level);
    for (std::uint64_t i = 0; i < array->fCount; ++i) array->fGlyphs[i].fGlyphScale = font->getUnitsPerEM();
    GG_ShapeOpenTypeRun(array.get(), 0, array->fCount);
    Shaped out;
    // The count is read again after shaping, since substitutions such as ligatures can leave a
    // different number of glyphs than the text began with.
    for (std::uint64_t i = 0; i < array->fCount; ++i) {
        const TQGlyphRecord& g = array->fGlyphs[i];
        out.glyphs.push_back(g.fGlyphGID);
        out.x.push_back(g.fGlyphX.fFloat);
        out.y.push_back(g.fGlyphY.fFloat);
        out.tracking.push_back(g.fGlyphTrackingExtra.fFloat);
        out.clusters.push_back(g.fClusterSize);
        out.characters.push_back(g.fGlyphCharacterCount);
    }
    return out;
}

// Positions are compared exactly, without a tolerance: both ways must apply the same adjustments
// in the same order, so even a rounding difference counts as a failure. The checks do not stop the
// test, so one mismatch reports each field that differs.
void expectSame(const Shaped& a, const Shaped& b, const std::string& what) {
    EXPECT_EQ(a.glyphs, b.glyphs) << what;
    EXPECT_EQ(a.x, b.x) << what;
    EXPECT_EQ(a.y, b.y) << what;
    EXPECT_EQ(a.tracking, b.tracking) << what;
    EXPECT_EQ(a.clusters, b.clusters) << what;
    EXPECT_EQ(a.characters, b.characters) << what;
}

// Each text is shaped twice with the same font, features and level, first with the digests in use
// and then with them ignored. The second result is the reference, because there no subtable is
// passed over by its digest.
TEST(ShapingWork, LookupsPassedOverByTheirDigestsWouldNotHaveMatched) {
    // Every optional feature bit, and none.
    std::uint32_t all = 0;
    // The bits are gathered from the feature table itself, so a feature added there is covered
    // here without a change to the test.
    for (const TQOptionalFeature& row : TQOptionalFeatureTable()) all |= row.bit;
    struct Case {
        const char* file;  // installed, or the crafted font when it starts with '/'
        std::int16_t level;
        std::u32string text;
    };
    // This string must outlive the cases, as the first two hold pointers into its buffer. Its path
    // must also be absolute: one without a leading '/' would be looked up among the installed
    // fonts.
    const std::string crafted = testdataFile("OTLayoutTest.ttf");
    const Case cases[] = {
        {crafted.c_str(), 0, U"ffi ff\u0301i f\u0300i f\uE000i ed ac gg ABD A\u0301\u0300B\u0300 \u0628\u0628\u0628"},
        {crafted.c_str(), 1, U"\u05D0\u0301\u0300 \u05D0\u0301\u05D0 \u0628\u0628\u0628\u0628"},
        {"NotoSans-Regular.ttf", 0, U"The office staff fixed the final draft: AVATAR Wave, 1/2 3rd 0123 fjord."},
        {"DejaVuSerif.ttf", 0, U"Affable officers \u00E9l\u00E8ve ffl Tr\u00E9 To We Ya, 1234."},
        {"DejaVuSans.ttf", 0, U"\u0393\u03B5\u03B9\u03AC \u03C3\u03BF\u03C5 office 12:30"},
        {"NotoNaskhArabic-Regular.ttf", 1,
         U"\u0628\u0650\u0633\u0652\u0645\u0650 \u0627\u0644\u0644\u0651\u064E\u0647\u0650 \u0644\u0627 "
         U"\u0644\u0623\u0646 \u0643\u062A\u0628 \u0641\u064A \u0647\u0630\u0627"},
        {"Amiri-Regular.ttf", 1, U"\u0628\u0645\u0628\u0633 \u0644\u0644\u0647 \u0645\u062D\u0645\u062F \u0641\u064A"},
        {"NotoSerifHebrew-Regular.ttf", 1,
         U"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA \u05D1\u05BC\u05B8\u05E8\u05B8\u05D0 "
         U"\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD"},
        {"NotoSansSyriac-Regular.ttf", 1,
         U"\u0710\u0712\u0713\u0715 \u0718\u0710 \u0712\u0710 \u0715\u0710 \u0720\u0710\u0733\u0717\u0710 "
         U"\u0722\u0718\u0728\u0710"},
    };
    int shaped = 0;
    for (const Case& c : cases) {
        const std::string path = c.file[0] == '/' ? std::string(c.file) : installedFontFile(c.file);
        // A font that is not installed is passed over rather than failed, so the scripts covered
        // depend on the machine.
        if (path.empty()) continue;
        const Ref<TQFont> font = openFont(path);
        ASSERT_TRUE(font) << path;
        ++shaped;
        // Each word alone too, so that lookups meet runs without the glyphs they need.
        std::vector<std::u32string> texts{c.text};
        // Splits at spaces. For "ffi ff" the first space is at 3, which gives "ffi" and moves on
        // to 4; the next find returns npos, min turns that into the size 6, which gives "ff", and
        // from becomes 7 and ends the loop.
        for (std::size_t from = 0; from < c.text.size();) {
            const std::size_t space = std::min(c.text.find(U' ', from), c.text.size());
            texts.push_back(c.text.substr(from, space - from));
            from = space + 1;
        }
        for (const std::u32string& text : texts) {
            // No optional feature, the lowest bit alone, and all bits together, so lookups are
            // tried both apart from and alongside those of other features.
            for (const std::uint32_t features : {0u, 0x1u, all}) {
                // This must come before the hook is set, or both results would be made without
                // digests. The hook lasts to the end of the loop body, so the next round's first
                // shaping uses digests again.
                const Shaped fast = shapeRun(font.get(), text, features, c.level);
                const ScopedHook plain(TQOTLookupDigestsHook(), TQOTLookupDigests::Ignore);
                expectSame(fast, shapeRun(font.get(), text, features, c.level),
                           path + " features " + std::to_string(features) + " text of " + std::to_string(text.size()));
            }
        }
    }
    // The crafted font accounts for two cases by itself, so this holds with no installed fonts and
    // fails if the crafted ones were passed over.
    EXPECT_GE(shaped, 2);
}

// Every lookup of every feature of every script the font names, one by one over each text, both
// ways: a digest that missed a glyph its subtable starts on would show here even when run shaping
// never asks for the feature.
TEST(ShapingWork, EveryFeatureOfTheFontsGivesTheSameGlyphsBothWays) {
    const struct {
        const char* file;
        std::u32string text;
    } fonts[] = {
        {"NotoNaskhArabic-Regular.ttf",
         U"\u0628\u0650\u0633\u0652\u0645\u0650 \u0644\u0627 \u0661\u0662 \u0643\u062A\u0628"},
        {"NotoSansSyriac-Regular.ttf", U"\u0710\u0712\u0713\u0715 \u0718\u0710 \u0720\u0710\u0733\u0717\u0710"},
        {"NotoSans-Regular.ttf", U"office 1/2 AVA fjord \u00E9"},
    };
    int checked = 0;
    for (const auto& f : fonts) {
        const std::string path = installedFontFile(f.file);
        if (path.empty()) continue;
        const Ref<TQFont> font = openFont(path);
        // The assertion comes before the script and feature arrays are obtained. Past this point
        // only EXPECT is used, so no early return skips the TQTA_Dispose calls below.
        ASSERT_TRUE(font);
        ++checked;
        TQTA* scripts = TQGSUB_GetScriptArray(font->gsub());
        for (std::uint64_t s = 0; s < scripts->count; ++s) {
            const std::uint32_t script = scripts->items[s];
            TQTA* features = TQGSUB_GetFeatureArray(font->gsub(), script, kTQDefaultOpenTypeLanguage);
            for (std::uint64_t k = 0; k < features->count; ++k) {
                // Applies one feature to a fresh array, since substitution changes the glyphs in
                // place and a second run over the same array would start from the first run's
                // result.
                const auto apply = [&] {
                    TQGlyphArrayRef array = glyphsOf(f.text, font.get(), defaultRun(), 0);
                    // The glyph classes of GDEF have to be set first: lookup flags that skip
                    // marks, ligatures or base glyphs are decided by them, so without this step
                    // those lookups would match differently from real shaping.
                    TQGDEF_ProcessGlyphs(font->gdef(), array->fGlyphs, array->fCount, true);
                    TQGSUB_ApplyFeatureWithRange(font->gsub(), features->items[k], script, kTQDefaultOpenTypeLanguage,
                                                 array.get(), 0, array->fCount);
                    std::vector<int> out;
                    // Glyph ids are enough here, because GSUB substitutes glyphs and does not
                    // position them.
                    for (std::uint64_t i = 0; i < array->fCount; ++i) out.push_back(array->fGlyphs[i].fGlyphGID);
                    return out;
                };
                const std::vector<int> fast = apply();
                // Set after the first run and dropped at the end of the body, so each feature is
                // tried with digests first and without them second.
                const ScopedHook plain(TQOTLookupDigestsHook(), TQOTLookupDigests::Ignore);
                EXPECT_EQ(fast, apply()) << f.file << " feature " << std::hex << features->items[k];
            }
            TQTA_Dispose(features);
        }
        TQTA_Dispose(scripts);
    }
    // With no font found the loops have compared nothing, so the test reports itself skipped
    // instead of passed.
    if (checked == 0) GTEST_SKIP() << "none of the fonts is installed";
}

// The digests hold every glyph the coverage of a subtable's first glyph holds, for every lookup of
// the fonts' tables, and rule out most of the others.
std::vector<bool> coveredGlyphs(const TQOTLayoutTable& layout, const TQOTLookup& lookup, const TQOTSubtable& s,
                                bool gsub, std::uint16_t glyphCount) {
    const TQOTBytes& t = layout.bytes();
    // The same numbers mean different lookups in the two tables: contextual is 5 in GSUB and 7 in
    // GPOS, chaining is 6 and 8. GSUB type 8, reverse chaining, belongs to neither and keeps its
    // coverage where the simple types do.
    const bool contextual = lookup.type == (gsub ? 5 : 7), chaining = lookup.type == (gsub ? 6 : 8);
    // Contextual and chaining subtables place the coverage of their first glyph differently by
    // format, so helpers find it. The others hold a 16-bit offset at byte 2, counted from the
    // subtable: with the subtable at 1000 and 30 stored there, the coverage is at 1030.
    const std::size_t coverage = contextual ? TQOTContextualStartCoverage(t, s.offset)
                                 : chaining ? TQOTChainingStartCoverage(t, s.offset)
                                            : s.offset + t.u16(s.offset + 2);
    std::vector<bool> covered(glyphCount);
    // Asks the font's own coverage table about each glyph without using a digest, which makes the
    // result an independent reference for the digests.
    for (std::uint32_t g = 0; g < glyphCount; ++g)
        covered[g] = GetCoverageIndex(t, coverage, std::uint16_t(g)) != kTQNotCovered;
    return covered;
}

// A digest may answer yes for a glyph its subtable does not start on, which costs only a wasted
// try. It must not answer no for one that it does, as the lookup would then be passed over and the
// output would change. The two expectations below check these sides separately.
TEST(ShapingWork, DigestsHoldEveryGlyphTheirSubtablesStartOn) {
    int checked = 0;
    for (const char* name : {"NotoSans-Regular.ttf", "NotoNaskhArabic-Regular.ttf", "NotoSansSyriac-Regular.ttf",
                             "NotoSerifHebrew-Regular.ttf", "DejaVuSerif.ttf", "Amiri-Regular.ttf"}) {
        const std::string path = installedFontFile(name);
        if (path.empty()) continue;
        ++checked;
        const Ref<TQFont> font = openFont(path);
        ASSERT_TRUE(font);
        const opentypetest::FontFileTables tables(path);
        for (const bool gsub : {true, false}) {
            const TQOTLayoutTable* layout = gsub ? (tables.gsub() ? &tables.gsub()->layout : nullptr)
                                                 : (tables.gpos() ? &tables.gpos()->layout : nullptr);
            // A font may lack either table; the other one is still checked.
            if (!layout) continue;
            // Counted over all subtables of the table, so one glyph adds to these once for each
            // subtable it is tested against.
            std::uint64_t missed = 0, uncovered = 0, excluded = 0;
            for (const TQOTLookup& lookup : layout->lookups()) {
                for (const TQOTSubtable& s : lookup.subtables) {
                    const std::vector<bool> covered = coveredGlyphs(*layout, lookup, s, gsub, font->numOfGlyphs());
                    // g cannot wrap before the loop ends: coveredGlyphs takes a 16-bit count, so
                    // the size is at most 65535.
                    for (std::uint16_t g = 0; g < covered.size(); ++g) {
                        if (covered[g]) {
                            // Both digests have to admit the glyph, since a no from either the
                            // lookup or the subtable is enough to pass the subtable over.
                            if (!s.starts.mayHave(g) || !lookup.starts.mayHave(g)) ++missed;
                        } else {
                            ++uncovered;
                            // Only the subtable's digest is asked here. The lookup's digest has to
                            // admit the starts of all its subtables, so it may rightly hold glyphs
                            // that this one lacks.
                            if (!s.starts.mayHave(g)) ++excluded;
                        }
                    }
                }
            }
            const char* table = gsub ? " GSUB" : " GPOS";
            EXPECT_EQ(missed, 0u) << name << table;
            // Guards against digests that are correct but useless: one answering yes to everything
            // misses nothing yet saves no work. With 1000 uncovered glyphs, at least 501 must be
            // ruled out.
            EXPECT_GT(excluded * 2, uncovered) << name << table << ": " << excluded << " of " << uncovered;
        }
    }
    if (checked == 0) GTEST_SKIP() << "none of the fonts is installed";
}

// The direct tables of the class definitions of pair adjustments answer as the definitions do.
TEST(ShapingWork, DirectClassTablesAnswerAsTheirDefinitions) {
    int tables = 0;
    for (const char* name : {"NotoSans-Regular.ttf", "DejaVuSerif.ttf", "NotoNaskhArabic-Regular.ttf"}) {
        const std::string path = installedFontFile(name);
        if (path.empty()) continue;
        const opentypetest::FontFileTables font(path);
        if (!font.gpos()) continue;
        const TQOTLayoutTable& layout = font.gpos()->layout;
        const TQOTBytes& t = layout.bytes();
        for (const TQOTLookup& lookup : layout.lookups()) {
            for (const TQOTSubtable& s : lookup.subtables) {
                // Pair adjustment by class has two class definitions, one for the first glyph of
                // the pair and one for the second.
                for (int k = 0; k < 2; ++k) {
                    // This side of the subtable has no direct table, so there is nothing to
                    // compare.
                    if (s.classTables[k] == kTQOTNoClassTable) continue;
                    ++tables;
                    // The offsets of the two definitions lie next to each other, at byte 8 for k =
                    // 0 and byte 10 for k = 1, and count from the start of the subtable.
                    const std::size_t classDef = s.offset + t.u16(s.offset + 8 + 2 * std::size_t(k));
                    // Goes through all 65536 ids, also those past the font's last glyph, where the
                    // two must agree as well. The counter is 32 bits wide because a 16-bit one
                    // would wrap from 0xFFFF to 0 and never end the loop.
                    for (std::uint32_t g = 0; g <= 0xFFFF; ++g)
                        ASSERT_EQ(layout.glyphClass(s.classTables[k], classDef, std::uint16_t(g)),
                                  GetGlyphClass(t, classDef, std::uint16_t(g)))
                            << name << " glyph " << g;
                }
            }
        }
    }
    if (tables == 0) GTEST_SKIP() << "no font with class pair adjustments is installed";
}

// ---- Allocations ------------------------------------------------------------------------------

#ifdef KAVRIT_ALLOCATION_HOOKS

// Allocations of the calling thread while counting is on.
std::atomic<std::uint64_t> allocations{0};
// Per thread, because the hooks are called for allocations of the whole process and those of other
// threads must not enter the count.
thread_local bool counting = false;

// Runs inside the allocator, so it must not allocate itself, which would call it again. Relaxed
// order is enough: the number is read back by the same thread that counted.
void countAllocation(const volatile void*, std::size_t) {
    if (counting) allocations.fetch_add(1, std::memory_order_relaxed);
}
void ignoreFree(const volatile void*) {}

// The sanitizer keeps a few hook pairs and never removes one: installed once per process.
void installAllocationHooks() {
    // The static's initializer runs on the first call only, so repeated measurements do not use up
    // the sanitizer's few places.
    static const bool installed = [] {
        return __sanitizer_install_malloc_and_free_hooks(countAllocation, ignoreFree);
    }();
    (void)installed;
}

// Allocations made by f on this thread.
template <class F>
std::uint64_t allocationsOf(F f) {
    // The hooks go in before counting is switched on, so whatever installing them allocates is
    // left out. Counting is switched off again before the total is read.
    installAllocationHooks();
    allocations = 0;
    counting = true;
    f();
    counting = false;
    return allocations.load();
}

// Shapes a short and a four times longer paragraph of the same word and compares their allocation
// counts. A paragraph may allocate a fixed amount; what must not happen is that the amount grows
// with its length.
TEST(ShapingWork, ParagraphsAllocateNothingPerGlyphOnceWarm) {
    struct Case {
        const char* family;
        const char* face;
        std::int32_t direction;
        QString word;
    };
    const Case cases[] = {
        {"DejaVu Serif", "Book", 0, QStringLiteral("office affine ")},
        {"Noto Naskh Arabic", "Regular", 3, QStringLiteral("\u0628\u0650\u0633\u0652\u0645\u0650 \u0644\u0627 ")},
        {"Noto Serif Hebrew", "Regular", 3, QStringLiteral("\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0 ")},
        {"Noto Sans Syriac", "Regular", 3, QStringLiteral("\u0710\u0712\u0713\u0715 \u0718\u0710 ")},
    };
    int measured = 0;
    for (const Case& c : cases) {
        bool substituted = false;
        const QString family = QString::fromLatin1(c.family), face = QString::fromLatin1(c.face);
        // A substituted font would measure another script's lookups under this case's name, so the
        // case is left out unless the very family and face are there.
        if (!TQFontManager::fontManager().getFontWithFamilyFace(family, face, &substituted) || substituted) continue;
        ++measured;
        Ref<Dictionary> attributes = Dictionary::make();
        attributes->setObjectForKey(
            TQCharacterStyle::withMainFontFamilyFaceSizeColor(family, face, 12, TQColorValue::blackColor()),
            kCharacterStyleKey);
        attributes->setObjectForKey(TQCharacterFont::characterFontWithFamilyFace(family, face), kCharacterMainFontKey);
        // Both paragraphs end in a carriage return and differ only in repeats: "office affine "
        // has 14 characters, so they hold 281 and 1121.
        const AttributedString shorter(c.word.repeated(20) + QChar(0x000D), attributes);
        const AttributedString longer(c.word.repeated(80) + QChar(0x000D), attributes);
        // One array serves all calls of a case, so that the buffer grown while warming is still
        // there when measuring. A new array for each call would have to grow again.
        TQGlyphArrayRef glyphs(GG_Alloc());
        const auto shape = [&](const AttributedString& paragraph) {
            return allocationsOf([&] {
                NEW_GetParagraphGlyphsAtOffset(paragraph, 0, c.direction, glyphs.get(), nullptr, nullptr, nullptr,
                                               nullptr, 0, false);
            });
        };
        // Warm: the font's tables, the array's buffer and the scratch of the longer paragraph.
        shape(longer);
        // The shorter one is warmed too, so each measured call follows an earlier call over the
        // same text.
        shape(shorter);
        const std::uint64_t few = shape(shorter), many = shape(longer);
        // Equality is asked rather than zero, which leaves room for a fixed cost per paragraph. A
        // single allocation per glyph would already set the two counts hundreds apart.
        EXPECT_EQ(many, few) << c.family << ": four times the glyphs, " << many << " allocations against " << few;
    }
    if (measured == 0) GTEST_SKIP() << "none of the fonts is installed";
}

#endif

}  // namespace
}  // namespace kavrit
