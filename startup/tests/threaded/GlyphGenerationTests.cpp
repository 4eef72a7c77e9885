// Glyph generation of one model text on several threads at once: each thread shapes the same
// mixed-direction paragraphs (level buffers, resolved attributes, OpenType runs) and must get what
// one thread alone gets. Needs DejaVu Sans (fonts-dejavu-core).

#include "shaping/TQFontManager.h"
#include "shaping/TQGlyphGeneration.h"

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

}  // namespace

TEST(ThreadedShaping, GlyphGenerationOfOneText) {
    if (!TQFontManager::fontManager().getFontWithPostscriptName(QStringLiteral("DejaVuSans")))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    Ref<Dictionary> attributes = Dictionary::make();
    attributes->setObjectForKey(TQCharacterStyle::withMainFontFamilyFaceSizeColor(QStringLiteral("DejaVu Sans"),
                                                                                  QStringLiteral("Book"), 12,
                                                                                  TQColorValue::blackColor()),
                                kCharacterStyleKey);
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
