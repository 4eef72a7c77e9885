// Glyph generation of one model text on several threads at once: each thread shapes the same
// mixed-direction paragraphs (level buffers, resolved attributes, OpenType runs), also through one
// kept paragraph shaping, and must get what one thread alone gets. Needs DejaVu Sans
// (fonts-dejavu-core).

#include "shaping/TQFontManager.h"
#include "shaping/TQGlyphGeneration.h"
#include "shaping/TQShapedParagraphCache.h"

#include "model/content/TQHyperlink.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"

#include "startup/tests/threaded/ThreadedTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavrit {

namespace {

// Glyph, offset, count and level of every glyph of every paragraph.
std::vector<std::uint64_t> shapeAll(const AttributedString& text) {
    std::vector<std::uint64_t> out;
    TQGlyphArrayRef glyphs(GG_Alloc());
    for (std::uint64_t offset = 0; offset < text.length();) {
        offset =
            NEW_GetParagraphGlyphsAtOffset(text, offset, 3, glyphs.get(), nullptr, nullptr, nullptr, nullptr, 0, false);
        for (std::uint64_t i = 0; i < glyphs->fCount; ++i) {
            const TQGlyphRecord& g = glyphs->fGlyphs[i];
            out.insert(out.end(),
                       {g.fGlyphGID, g.fGlyphOffset, g.fGlyphCharacterCount, std::uint64_t(g.fGlyphDirLevel)});
        }
    }
    return out;
}

// Glyph, offset, count, level and advance of every glyph of the paragraph at start, shaped
// through the cache or anew.
std::vector<std::uint64_t> shapeParagraph(const AttributedString& text, std::uint64_t start,
                                          TQShapedParagraphCache* cache) {
    TQGlyphArrayRef glyphs(GG_Alloc());
    NEW_PushParagraphGlyphsInRange(text, start, text.length(), glyphs.get(), {.direction = 3});
    if (cache)
        cache->shape(glyphs.get(), start, &text, {});
    else
        GG_ShapeGlyphs(glyphs.get(), &text, {});
    std::vector<std::uint64_t> out;
    for (std::uint64_t i = 0; i < glyphs->fCount; ++i) {
        const TQGlyphRecord& g = glyphs->fGlyphs[i];
        out.insert(out.end(), {g.fGlyphGID, g.fGlyphOffset, g.fGlyphCharacterCount, std::uint64_t(g.fGlyphDirLevel),
                               std::uint64_t(g.fGlyphX.fInt)});
    }
    return out;
}

Ref<Dictionary> dejaVu() {
    Ref<Dictionary> attributes = Dictionary::make();
    attributes->setObjectForKey(TQCharacterStyle::withMainFontFamilyFaceSizeColor(QStringLiteral("DejaVu Sans"),
                                                                                  QStringLiteral("Book"), 12,
                                                                                  TQColorValue::blackColor()),
                                kCharacterStyleKey);
    return attributes;
}

}  // namespace

// One kept shaping asked by every thread, each starting runs of its own, for paragraphs that
// repeat, on a budget that holds a few of them: entries are taken, dropped and stored again while
// other threads copy them out, and every thread gets each paragraph as shaped anew.
TEST(ThreadedShaping, OneKeptShapingOnManyThreads) {
    if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSans")))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    const Ref<Dictionary> attributes = dejaVu();
    AttributedString text;
    std::vector<std::uint64_t> starts;
    // Four rounds of twelve paragraphs, each round six texts of its own twice.
    constexpr std::size_t kRounds = 4, kPerRound = 12;
    for (std::size_t p = 0; p < kRounds * kPerRound; ++p) {
        starts.push_back(text.length());
        text.appendAttributedString(AttributedString(
            QStringLiteral("office \u0633\u0644\u0627\u0645 flow %1 AVATAR\r").arg(p % 6 + 6 * (p / kPerRound)),
            attributes));
    }
    std::vector<std::vector<std::uint64_t>> expected;
    for (const std::uint64_t start : starts) expected.push_back(shapeParagraph(text, start, nullptr));
    TQShapedParagraphCache cache(4096);
    threadtest::runConcurrently(threadtest::kThreads, [&](int index) {
        for (std::size_t round = 0; round < kRounds; ++round) {
            cache.startRun();
            for (std::size_t p = 0; p < kPerRound; ++p) {
                // Each thread in its own order.
                const std::size_t at = round * kPerRound + (p * 5 + std::size_t(index)) % kPerRound;
                if (shapeParagraph(text, starts[at], &cache) != expected[at]) {
                    ADD_FAILURE() << "thread " << index << ": paragraph " << at << " differs";
                    return;
                }
            }
        }
    });
    EXPECT_GT(cache.counters().hits, 0u);
}

TEST(ThreadedShaping, GlyphGenerationOfOneText) {
    if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSans")))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    const Ref<Dictionary> attributes = dejaVu();
    auto text = makeRef<AttributedString>();
    for (int p = 0; p < 40; ++p)
        text->appendAttributedString(AttributedString(
            QStringLiteral("office \u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD (%1) ffi\r").arg(p), attributes));
    Ref<Dictionary> linked = makeRef<Dictionary>(*attributes);
    linked->setObjectForKey(TQHyperlink::hyperlinkWithDisplayText(AttributedString(QStringLiteral("link"), attributes),
                                                                  QStringLiteral("https://x.org")),
                            kHyperlinkKey);
    text->appendAttributedString(AttributedString(QString(3, QChar(TQHyperlinkCharacter)), linked));

    const std::vector<std::uint64_t> expected = shapeAll(*text);
    ASSERT_FALSE(expected.empty());
    std::vector<std::vector<std::uint64_t>> results(threadtest::kThreads);
    threadtest::runConcurrently(threadtest::kThreads, [&](int i) { results[std::size_t(i)] = shapeAll(*text); });
    for (const auto& r : results) EXPECT_EQ(r, expected);
}

}  // namespace kavrit
