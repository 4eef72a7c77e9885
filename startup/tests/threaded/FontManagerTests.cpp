// The font manager asked from several threads at once: fonts by name and by family and face,
// character fonts of missing families recording their substitutes, and substitute fonts for
// characters. Needs the DejaVu and Noto fonts of scripts/setup.sh.

#include "shaping/TQEffectiveCharacterAttributes.h"
#include "shaping/TQFontManager.h"

#include "model/styles/TQCharacterFont.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "startup/tests/threaded/ThreadedTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavrit {

TEST(ThreadedFonts, FontManagerFromManyThreads) {
    TQFontManager& manager = TQFontManager::fontManager();
    Ref<TQFont> noto = manager.getFontWithPostscriptName(QStringLiteral("NotoSans-Regular"));
    ASSERT_TRUE(noto);
    struct Result {
        Ref<TQFont> byName, byFamily, hebrew;
        Ref<const TQFont> shared;
        bool substituted = false;
        QString family;
    };
    std::vector<Result> results(threadtest::kThreads);
    threadtest::runConcurrently(threadtest::kThreads, [&](int i) {
        Result& r = results[std::size_t(i)];
        r.byName = manager.getFontWithPostscriptName(QStringLiteral("DejaVuSerif-Bold"));
        r.byFamily = manager.getFontWithFamilyFace(QStringLiteral("DejaVu Serif"), QStringLiteral("Bold"));
        r.hebrew = manager.substituteFontToFontWithCharacter(*noto, char32_t(0x05D0 + i));
        // One missing family for all threads, and one of each thread's own.
        auto shared = TQCharacterFont::make(QStringLiteral("Threaded Missing Kavrit"), QStringLiteral("Bold"), true);
        r.shared = refCast<const TQFont>(shared->effectiveFont());
        auto own =
            TQCharacterFont::make(QStringLiteral("Threaded Missing Kavrit %1").arg(i), QStringLiteral("Italic"), true);
        r.substituted = own->isSubstituted() && own->effectiveFont();
        Dictionary run;
        run.setObjectForKey(own, kCharacterMainFontKey);
        TQEffectiveCharacterAttributes attributes(run, 1.0);
        double size = 0;
        std::uint16_t glyph = 0;
        bool wasSubstituted = false;
        attributes.glypherForChar(U'a', 2, &size, &glyph, &wasSubstituted);
        QString face;
        manager.getFontFamilyFaceWithPostscriptName(&r.family, &face, QStringLiteral("DejaVuSans-Bold"));
    });
    for (const Result& r : results) {
        EXPECT_TRUE(r.byName);
        EXPECT_EQ(r.byName, results[0].byName);
        EXPECT_EQ(r.byFamily, results[0].byName);
        ASSERT_TRUE(r.hebrew);
        EXPECT_EQ(r.hebrew, results[0].hebrew);
        EXPECT_TRUE(r.shared);
        EXPECT_EQ(r.shared, results[0].shared);
        EXPECT_TRUE(r.substituted);
        EXPECT_EQ(r.family, QStringLiteral("DejaVu Sans"));
    }
    for (int i = 0; i < threadtest::kThreads; ++i)
        EXPECT_NE(manager.getFamilyIndex(QStringLiteral("Threaded Missing Kavrit %1").arg(i)), kNotFound);
}

}  // namespace kavrit
