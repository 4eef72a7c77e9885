// One font glypher on several threads at once: its tables are made on first use by whichever
// thread comes first, its FreeType face is shared under its lock, and runs are drawn into
// contexts of each thread's own.

#include "shaping/TQFont.h"
#include "shaping/TQGlyphArray.h"

#include "startup/tests/threaded/ThreadedTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavrit {

namespace {

// What one thread reads from the font, copied into plain values so that results can be compared
// field by field once the threads have ended.
struct Result {
    std::vector<std::uint16_t> glyphs;
    std::vector<double> advances;
    std::uint16_t kashida = 0;
    std::uint32_t ink = 0;
};

// Puts one font through its look-ups, positioning, metrics and drawing, in an order where later
// steps use earlier ones: positionGlyphs needs the glyph IDs already in the records, and the
// strikes are made from records that have been positioned.
Result useFont(const TQFont& font) {
    Result r;
    // Ten characters: five Latin ones with a space among them, a Hebrew alef, an Arabic beh, a
    // tatweel, a no-break space and an em space.
    const std::u32string text = U"AV To\u05D0\u0628\u0640\u00A0\u2003";
    std::vector<TQGlyphRecord> records;
    for (char32_t c : text) {
        TQGlyphRecord g;
        g.fGlyphGID = font.getGlyphID(c);
        g.fGlyphScale = 12;
        r.glyphs.push_back(g.fGlyphGID);
        records.push_back(g);
    }
    font.positionGlyphs(records.data(), records.size(), -20);
    for (const TQGlyphRecord& g : records) r.advances.push_back(g.fGlyphX.fFloat);
    r.kashida = font.kashidaGlyph();
    font.metrics();
    font.glypherFlags(nullptr);
    auto context = TQGraphicsContext::makeImage(60, 20);
    std::vector<TQStrikeGlyph> strike;
    for (const TQGlyphRecord& g : records) strike.push_back(TQStrikeGlyphMake(g));
    // Draws the first four strikes, which stand for "AV T".
    font.drawGlyphs(strike.data(), 4,
                    {.at = {2, 5}, .context = context.get(), .scale = 12, .renderOptions = kTQRenderDrawGlyphs});
    // Sums the top byte of the 1200 pixels. At most that is 1200 * 255 = 306000, well inside 32
    // bits.
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 20; ++y) r.ink += context->pixelAt(x, y) >> 24;
    return r;
}

}  // namespace

TEST(ThreadedFonts, OneFontFromManyThreads) {
    for (const char* name : {"DejaVuSans", "Amiri-Regular"}) {
        Ref<TQFont> font = TQFont::fontWithPostscriptName(QString::fromLatin1(name));
        ASSERT_TRUE(font) << name;
        std::vector<Result> results(threadtest::kThreads);
        // The vector has its full size before the threads start, so a thread writes to its own
        // element and nothing reallocates.
        threadtest::runConcurrently(threadtest::kThreads, [&](int i) { results[i] = useFont(*font); });
        // Thread 0 is the reference, so these checks show agreement between threads, not that the
        // values are right.
        for (const Result& r : results) {
            EXPECT_EQ(r.glyphs, results[0].glyphs) << name;
            EXPECT_EQ(r.advances, results[0].advances) << name;
            EXPECT_EQ(r.kashida, results[0].kashida) << name;
            EXPECT_EQ(r.ink, results[0].ink) << name;
        }
        // Without this, threads that all drew nothing would still agree.
        EXPECT_GT(results[0].ink, 0u) << name;
    }
}

}  // namespace kavrit
