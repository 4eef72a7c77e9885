// Shaping on several threads at once: glyph arrays with their spare buffers, bidirectional levels
// with their bracket stacks, regular shaping and the shared blank glypher.

#include "shaping/TQBidiAlgorithm.h"
#include "shaping/TQRegularShaping.h"

#include "shaping/tests/GlyphTestSupport.h"
#include "startup/tests/threaded/ThreadedTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavrit {

namespace {

using glyphtest::codePointsOf;

// Beh, lam, fatha and alef, then two behs, then "ffi". The fatha stands between the lam and the
// alef, so joining and ligatures have to cope with a mark inside the pair.
const std::u32string kArabic = U"\u0628\u0644\u064E\u0627 \u0628\u0628 ffi";

// Looks up one direction class per code point and resolves them into a level buffer of the same
// length, so levels[i] belongs to text[i].
std::vector<std::int16_t> levelsOf(const std::u32string& text) {
    std::vector<std::int32_t> classes;
    for (char32_t c : text) classes.push_back(std::int32_t(TQUDBGetCharacaterDirection(c)));
    std::vector<std::int16_t> levels(classes.size());
    TQBidiAlgorithm::resolveDirectionsUnicode(0, classes.data(), levels.data(), classes.size());
    return levels;
}

// Runs one array through Arabic shaping, ligatures, an appended spacer and packing, and returns
// the outcome as text that can be compared across threads.
QString shaped(const TQGlypher* font) {
    TQGlyphRunAttributes run = glyphtest::defaultRun();
    run.ligatures = true;
    TQGlyphArrayRef a = glyphtest::glyphsOf(kArabic, font, run);
    TQUSUB_ShapeArabic(a.get(), 0, a->fCount);
    // The count is read again here instead of being kept from before the Arabic shaping, so the
    // range fits the array as that step left it.
    TQUSUB_GenerateLigatures(a.get(), 0, a->fCount);
    TQGlyphRecord spacer;
    TQGGMakeSpacer(&spacer, 0, 0, 4);
    // The spacer brings a glypher other than the font, which the array is made to retain before
    // the glyph that refers to it is appended.
    GG_RetainGlypher(a.get(), spacer.fGlyphGlypher);
    GG_AppendGlyph(a.get(), spacer);
    TQGlyphArrayRef packed(GG_PackWithAttributes(a.get()));
    // The number of glyphers goes into the text too, so a difference in the packed glypher list
    // shows even when the code points agree.
    return codePointsOf(packed.get()) + QStringLiteral(" %1").arg(packed->fGlyphers.size());
}

}  // namespace

TEST(ThreadedShaping, GlyphArraysAndLevelsOnManyThreads) {
    // Done before the main thread computes the expected levels, which read the character database.
    TQUDB_Initialize();
    const Ref<glyphtest::TestGlypher> font = makeRef<glyphtest::TestGlypher>();
    std::u32string paragraph;
    // Thirteen code points per piece, 3900 in all, mixing Hebrew, Latin, Arabic and a digit, with
    // square brackets nested inside round ones.
    for (int i = 0; i < 300; ++i) paragraph += U"(\u05D0\u05D1 [x] \u0628-5) ";
    const std::vector<std::int16_t> levels = levelsOf(paragraph);
    const QString expected = shaped(font.get());

    threadtest::runConcurrently(threadtest::kThreads, [&](int index) {
        // Repeating the work lets arrays be released and made again while other threads do the
        // same.
        for (int round = 0; round < 50; ++round) {
            if (shaped(font.get()) != expected) {
                ADD_FAILURE() << "thread " << index << ": shaping differs";
                return;
            }
            if (levelsOf(paragraph) != levels) {
                ADD_FAILURE() << "thread " << index << ": levels differ";
                return;
            }
        }
        // The arrays of the fifty rounds have been released by now, and at least one buffer must
        // have been kept as a spare.
        EXPECT_GT(GG_SpareBufferCount(), 0u);
    });
}

}  // namespace kavrit
