// The font manager asked from several threads at once: fonts by name and by family and face,
// character fonts of missing families recording their substitutes, and substitute fonts for
// characters; the fonts' patterns listed ahead on one thread while the others ask. Needs the
// DejaVu and Noto fonts of scripts/setup.sh.

#include "shaping/TQEffectiveCharacterAttributes.h"
#include "shaping/TQFontManager.h"

#include "model/styles/TQCharacterFont.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/fonts/TQFontconfigConfiguration.h"
#include "platform/fonts/TQPlatformFont.h"
#include "platform/fonts/TQPlatformFontManager.h"

#include "startup/tests/threaded/ThreadedTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <latch>
#include <thread>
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

// A suite of its own, so that its process has listed no patterns before: one thread lists them
// ahead while the others ask which font has a character and about families and faces; every
// answer is the one the listed catalogue gives afterwards.
TEST(ThreadedFontsAhead, PatternsListedAheadWhileOtherThreadsAsk) {
    TQPlatformFontManager& manager = TQPlatformFontManager::sharedManager();
    struct Answers {
        QString substitute, system, bold;
        bool hasA = false;
        bool operator==(const Answers&) const = default;
    };
    const auto ask = [&](int i) {
        return Answers{
            manager.substituteFontToFontWithName(QStringLiteral("NotoSans-Regular"), char32_t(0x05D0 + i), 0),
            manager.nameOfSystemFont(),
            manager.convertFontWithNameToHaveTrait(QStringLiteral("DejaVuSans"), kTQPlatformBoldTrait),
            manager.fontWithNameHasCharacter(QStringLiteral("DejaVuSans"), U'a')};
    };
    std::vector<Answers> answers(threadtest::kThreads);
    threadtest::runConcurrently(threadtest::kThreads, [&](int i) {
        if (i == 0)
            manager.listPatternsAhead();
        else
            answers[std::size_t(i)] = ask(i);
    });
    manager.listPatternsAhead();
    for (int i = 1; i < threadtest::kThreads; ++i) {
        EXPECT_EQ(answers[std::size_t(i)], ask(i)) << i;
        EXPECT_FALSE(answers[std::size_t(i)].substitute.isEmpty()) << i;
        EXPECT_TRUE(answers[std::size_t(i)].hasA) << i;
    }
}

// A suite of its own, so that its process has added no fonts of its own: a font found by name in
// the catalogue does not wait for fontconfig, which another thread holds (as a listing ahead holds
// it while a document is read). The holder lets go when the search returns, or after a minute.
TEST(ThreadedFontsByName, FoundInTheCatalogueWhileAnotherThreadHoldsFontconfig) {
    // The catalogue is read first, as the listing ahead reads it before it holds fontconfig.
    ASSERT_TRUE(TQPlatformFont::fontWithPostscriptName(QStringLiteral("DejaVuSans")));
    std::latch holding(1);
    std::promise<void> found;
    bool heldToTheEnd = false;
    std::thread holder([&] {
        TQFontconfigConfiguration::shared().withConfig([&](auto*) {
            holding.count_down();
            heldToTheEnd = found.get_future().wait_for(std::chrono::minutes(1)) == std::future_status::timeout;
        });
    });
    holding.wait();
    const Ref<TQPlatformFont> font = TQPlatformFont::fontWithPostscriptName(QStringLiteral("DejaVuSerif-Bold"));
    found.set_value();
    holder.join();
    EXPECT_TRUE(font);
    EXPECT_FALSE(heldToTheEnd);
}

}  // namespace kavrit
