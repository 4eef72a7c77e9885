/*
 * Exercises range queries and marking on the string model: average text height, list styles in
 * use, spelling marks, and the rendering cache cleanup. Heights come from a replaced metrics hook,
 * so they don't depend on real fonts, and notifications are counted by a client registered on the
 * model. That client counts damage and flushes separately, because spelling marks must cause only
 * the latter.
 */
#include "model/strings/TQString.h"
#include "model/strings/TQTextMetricsServices.h"
#include "model/strings/tests/ModelStringTestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace modelstring_test;

namespace {

class CountingClient final : public TQStringClient {
public:
    void tqStringClientStringChangedDemage(TQString&, TQTextModelDemage) override { ++changes; }
    void tqStringClientflushChangesWithoutUndo(TQString&) override { ++flushes; }
    int changes = 0;
    int flushes = 0;
};

class StringServices : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initializeCharacterDatabase(); }
};

TEST_F(StringServices, AverageTextHeightIsAMeanPerRun) {
    // The size under the main size key stands for the height of its run.
    const ScopedHook metrics(TQTextRunMetricsProviderHook(),
                             TQTextRunMetricsProvider([](const Dictionary& attributes, double scale) {
                                 EXPECT_EQ(scale, 1.0);
                                 const double size = attributes.doubleForKey(kCharacterMainSizeKey);
                                 // The three parts add up to `size`, so a run of size 10 measures
                                 // 10 and the expected means can be read off the sizes.
                                 return TQTextRunMetrics{size * 0.7, size * 0.2, size * 0.1};
                             }));
    auto s = text(QStringLiteral("short"), attrs({{kCharacterMainSizeKey, Number::withDouble(10)}}));
    append(*s, QStringLiteral("a much longer run") + kEOT, attrs({{kCharacterMainSizeKey, Number::withDouble(20)}}));
    const auto model = TQString::withTextString(*s, nullptr, false, false);
    // Both runs count once whatever their length: (10 + 20) / 2 = 15. Weighted by characters it
    // would be (5 * 10 + 17 * 20) / 22, about 17.7.
    EXPECT_DOUBLE_EQ(model->avarageTextHeightInRange(MakeRange(0, 22)), 15.0);
    EXPECT_DOUBLE_EQ(model->avarageTextHeightInRange(MakeRange(1, 2)), 10.0);
    // A range starting inside the first run still measures it whole.
    EXPECT_DOUBLE_EQ(model->avarageTextHeightInRange(MakeRange(4, 3)), 15.0);

    LogCapture log;
    // Position 3 lies in the size 10 run, so 12 is a fallback for an empty range and not a
    // measurement.
    EXPECT_DOUBLE_EQ(model->avarageTextHeightInRange(MakeRange(3, 0)), 12.0);
    EXPECT_EQ(log.messages().filter(QStringLiteral("Zero range in avarageTextHeightInRange")).size(), 1);
}

TEST_F(StringServices, StylesInUseInFirstOccurrenceOrder) {
    const auto a = style("A"), b = style("B");
    const QString listOverride = allListLevelOverrideKeys().front();
    auto s = text(QStringLiteral("x"), attrs({{kListStyleKey, b}}));  // no list level: not counted
    append(*s, QStringLiteral("y"), attrs({{kListStyleKey, a}, {kListLevel, Number::withInt(0)}}));
    // The second use of `a` adds nothing to the list of styles, but its override key puts `a` into
    // `overridden`.
    append(*s, QStringLiteral("z"),
           attrs({{kListStyleKey, a}, {kListLevel, Number::withInt(1)}, {listOverride, Number::withInt(1)}}));
    append(*s, kEOT);
    const auto model = TQString::withTextString(*s, nullptr, false, false);
    std::vector<ObjectRef> overridden;
    const std::vector<ObjectRef> lists = model->collectListStylesInRange(MakeRange(0, 3), overridden);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].get(), a.get());
    ASSERT_EQ(overridden.size(), 1u);
    EXPECT_EQ(overridden[0].get(), a.get());
}

TEST_F(StringServices, SpellingMarksBypassUndoAndTellClientsOnlyWhenSomethingChanged) {
    const auto model = TQString::withTextString(*text(QStringLiteral("wrod here") + kEOT), nullptr, false, false);
    CountingClient client;
    model->registerClient(&client);
    EXPECT_FALSE(model->removeSpellingMarksInRange(MakeRange(0, 9)));
    EXPECT_EQ(client.flushes, 0);
    model->setMisspelledRangePassOn(MakeRange(0, 4), false);
    EXPECT_EQ(client.flushes, 0);
    EXPECT_TRUE(model->attributedString().attributeAtIndex(kCharacterSpellingKey, 0));
    // The range is already marked, yet one flush follows: here the flag asks for the notification.
    model->setMisspelledRangePassOn(MakeRange(0, 4), true);
    EXPECT_EQ(client.flushes, 1);
    EXPECT_TRUE(model->removeSpellingMarksInRange(MakeRange(0, 9)));
    EXPECT_EQ(client.flushes, 2);
    EXPECT_EQ(client.changes, 0) << "no damage";
    EXPECT_FALSE(model->attributedString().attributeAtIndex(kCharacterSpellingKey, 0));
    // `client` is declared after `model` and so is destroyed first; without this call the model
    // would be left with a pointer to a dead client.
    model->unregisterClient(&client);
}

TEST_F(StringServices, RenderingCacheCleanupDamagesTheWholeText) {
    const auto model = TQString::withTextString(*text(QStringLiteral("ab\rcd") + kEOT), nullptr, false, false);
    CountingClient client;
    model->registerClient(&client);
    model->cleanupRenderingCachesAndRefresh();
    EXPECT_EQ(client.changes, 1);
    EXPECT_EQ(model->getString(), QStringLiteral("ab\rcd") + kEOT);
    model->unregisterClient(&client);
}

}  // namespace

}  // namespace kavrit
