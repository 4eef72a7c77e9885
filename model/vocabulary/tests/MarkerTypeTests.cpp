/*
 * Checks how marker types match, compare and read from XML, and how the names and colours of
 * markers 1 to 8 are kept in the user defaults. A setter changes one marker but stores the full
 * list of eight, and posts a notification; colours are read through a cache that has to be dropped
 * on each change. The fixture starts every test from the factory settings with a count of zero.
 * The two thread tests use no fixture, so they do that preparation themselves and reset again at
 * the end.
 */
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/tests/EnumTestsSupport.h"

#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <unordered_set>
#include <vector>

namespace kavrit {

using namespace enumtests;

namespace {

class MarkerType : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the reset, which removes stored settings and should touch only the
        // private defaults.
        privateDefaults();
        TQMarkerType::resetDefaultsToFactorySettings();
        // Observing starts after the reset because a reset posts a notification as well; otherwise
        // every count in these tests would be one too high.
        token.observe(TQMarkerType::defaultsChangedNotificationName(), nullptr, [this](const Notification& n) {
            // The change concerns the whole class, so the notification carries no marker as its
            // object.
            EXPECT_EQ(n.object, nullptr);
            ++notifications;
        });
    }
    static const TQMarkerType* marker(std::int32_t v) { return TQMarkerType::markerTypeWithValue(v); }
    // The division is done in float to match the class's results bit for bit. 243 / 255 in double
    // is a slightly different number, and the exact comparisons would fail.
    static float component(int c) { return static_cast<float>(c) / 255.0f; }

    // The handler uses the fixture's counter, so the observation must not outlast the fixture.
    ObserverToken token;
    int notifications = 0;
};

}  // namespace

TEST_F(MarkerType, AnyMatchesEveryMarkerButNone) {
    const TQMarkerType* any = TQMarkerType::anyMarkerType();
    EXPECT_EQ(any->value(), 65535);
    EXPECT_TRUE(any->matches(marker(3)));
    EXPECT_TRUE(marker(3)->matches(any));
    EXPECT_TRUE(any->matches(any));
    // "No marker" is outside what "any" covers, in both directions; it matches itself, as the line
    // after next shows.
    EXPECT_FALSE(any->matches(marker(0)));
    EXPECT_FALSE(marker(0)->matches(any));
    EXPECT_TRUE(marker(0)->matches(marker(0)));
    EXPECT_FALSE(marker(2)->matches(marker(3)));
    // Null is accepted as an argument and matches nothing.
    EXPECT_FALSE(marker(2)->matches(nullptr));
}

TEST_F(MarkerType, EqualityIsIdentitySoMarkersHash) {
    // With the filter rule as equality, 2 == any == 3 but 2 != 3: no hash could agree with it.
    EXPECT_FALSE(TQMarkerType::anyMarkerType()->isEqual(*marker(3)));
    EXPECT_FALSE(TQMarkerType::anyMarkerType()->isDeeplyEqual(*marker(3), false));
    // The set hashes and compares by content, not by the address in the reference, so it shows
    // that the two rules agree.
    std::unordered_set<ObjectRef, RefContentHash, RefContentEqual> set;
    for (const TQMarkerType* m : TQMarkerType::allInstances()) set.insert(ObjectRef(m));
    set.insert(ObjectRef(marker(3)));
    // Ten instances went in and marker 3 once more; the repeat is recognised, leaving 10.
    EXPECT_EQ(set.size(), 10u);
}

TEST_F(MarkerType, TableOrderAndUnknownWords) {
    const auto all = TQMarkerType::allInstances();
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all[0], TQMarkerType::anyMarkerType());
    EXPECT_EQ(all[1], marker(0));
    // "Any" takes index 0, so marker v is at index v + 1.
    EXPECT_EQ(all[9], marker(8));
    // 9 is no known word, so the first entry is used. Here that is "any", not "no marker", which
    // means unreadable input widens a filter instead of emptying it.
    EXPECT_EQ(readWithBuilder("<marker value='9'/>", TQMarkerType::xmlBuilder()).get(), TQMarkerType::anyMarkerType());
    EXPECT_EQ(readWithBuilder("<marker value='none'/>", TQMarkerType::xmlBuilder()).get(), marker(0));
    EXPECT_EQ(TQMarkerType::instanceWithXMLValue(std::nullopt), TQMarkerType::anyMarkerType());
}

TEST_F(MarkerType, FactoryNamesAndColours) {
    EXPECT_EQ(TQMarkerType::defaultMarkerNameForMarkerType(1), QStringLiteral("Banana"));
    EXPECT_EQ(marker(8)->stringDescription(), QStringLiteral("Day for Night"));
    EXPECT_EQ(marker(0)->defaultMarkerName(), QStringLiteral("no marker"));
    EXPECT_EQ(TQMarkerType::anyMarkerType()->defaultMarkerName(), QStringLiteral(""));
    EXPECT_EQ(TQMarkerType::defaultMarkerNameForMarkerType(9), QStringLiteral(""));

    const TQRGBColor banana = TQMarkerType::rgbColorWithMarkerTypeValue(1);
    EXPECT_EQ(banana.Red, component(243));
    EXPECT_EQ(banana.Green, component(240));
    EXPECT_EQ(banana.Blue, component(123));
    EXPECT_EQ(marker(5)->nsColor().Blue, component(247));
    EXPECT_EQ(marker(5)->nsColor().Alpha, 1);
    // Numbers outside 1 to 8 give white, including the two real types without a colour, 0 and
    // 65535, and a negative number.
    for (std::int32_t none : {0, 9, 65535, -1}) {
        const TQRGBColor white = TQMarkerType::rgbColorWithMarkerTypeValue(none);
        EXPECT_TRUE(white.Red == 1 && white.Green == 1 && white.Blue == 1) << none;
    }
    const Ref<const Array> colors = TQMarkerType::colorDefaultsArray();
    ASSERT_EQ(colors->count(), 8u);
    // Marker numbers start at 1, so index 6 is marker 7. The entries hold whole numbers from 0 to
    // 255, not fractions.
    EXPECT_EQ(objectCast<const Dictionary>(colors->objectAtIndex(6).get())->intForKey(green_key), 212);
}

TEST_F(MarkerType, SettingAColourStoresWholeNumbersAndRefreshesTheCache) {
    EXPECT_EQ(TQMarkerType::rgbColorWithMarkerTypeValue(2).Green, component(127));  // fills the cache
    TQMarkerType::setDefaultMarkerColor(TQRGBColorMake(1, 0.5, 0), 2);
    EXPECT_EQ(notifications, 1);

    // Reads the stored setting directly, past the cache, to see what was really written: all eight
    // entries, though only marker 2 changed.
    const Ref<const Array> stored = UserDefaults::standardUserDefaults().arrayForKey(TQMarkerTypeDefaultColors);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->count(), 8u);
    const auto* entry = objectCast<const Dictionary>(stored->objectAtIndex(1).get());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->doubleForKey(red_key), 255);
    EXPECT_EQ(entry->doubleForKey(green_key), 128);  // 127.5 rounds away from zero
    EXPECT_EQ(entry->doubleForKey(blue_key), 0);

    const TQRGBColor c = TQMarkerType::rgbColorWithMarkerTypeValue(2);
    EXPECT_EQ(c.Red, 1);
    // The colour read back has gone through the rounding: 0.5 was set, and 128 / 255, about 0.502,
    // is returned.
    EXPECT_EQ(c.Green, component(128));
    EXPECT_EQ(c.Blue, 0);
    // The other markers keep their colours; nothing gives black.
    EXPECT_EQ(TQMarkerType::rgbColorWithMarkerTypeValue(1).Red, component(243));
    TQMarkerType::setDefaultMarkerColor(std::nullopt, 3);
    EXPECT_EQ(TQMarkerType::rgbColorWithMarkerTypeValue(3).Green, 0);

    TQMarkerType::resetDefaultsToFactorySettings();
    EXPECT_EQ(TQMarkerType::rgbColorWithMarkerTypeValue(2).Green, component(127));
    // A reset removes the key instead of storing the factory colours.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasStoredValueForKey(TQMarkerTypeDefaultColors));
    // Two colour changes and one reset.
    EXPECT_EQ(notifications, 3);
}

TEST_F(MarkerType, RenamingMarkers) {
    TQMarkerType::setDefaultMarkerName(QStringLiteral("Urgent"), 4);
    EXPECT_EQ(marker(4)->defaultMarkerName(), QStringLiteral("Urgent"));
    EXPECT_EQ(TQMarkerType::defaultMarkerNames()->count(), 8u);
    TQMarkerType::setDefaultMarkerName(std::nullopt, 1);
    // Setting no name stores an empty one; it does not bring back "Banana". Only the reset does
    // that.
    EXPECT_EQ(TQMarkerType::defaultMarkerNameForMarkerType(1), QStringLiteral(""));
    EXPECT_EQ(TQMarkerType::defaultMarkerNameForMarkerType(2), QStringLiteral("Vermilion"));
    EXPECT_EQ(notifications, 2);

    // Outside 1-8 nothing changes and nothing is posted.
    const Ref<const Array> before = TQMarkerType::defaultMarkerNames();
    for (std::int32_t outside : {0, 9, 65535}) {
        TQMarkerType::setDefaultMarkerName(QStringLiteral("x"), outside);
        TQMarkerType::setDefaultMarkerColor(TQRGBColorMake(0, 0, 0), outside);
    }
    EXPECT_TRUE(TQMarkerType::defaultMarkerNames()->isEqual(*before));
    EXPECT_EQ(notifications, 2);

    TQMarkerType::resetDefaultsToFactorySettings();
    EXPECT_EQ(TQMarkerType::defaultMarkerNameForMarkerType(1), QStringLiteral("Banana"));
}

TEST_F(MarkerType, DamagedStoredSettingsFallBackToTheFactoryOnes) {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The stored list is damaged in two ways: its second entry is a number, and six entries are
    // missing. Each position is judged by itself, so "Mine" survives, marker 2 falls back because
    // its entry is no string, and marker 8 because the list ends before it.
    defaults.setObjectForKey(
        makeRef<Array>(std::vector<ObjectRef>{String::with(QStringLiteral("Mine")), Number::withInt(1)}),
        TQDefaultMarkerNames);
    EXPECT_EQ(TQMarkerType::defaultMarkerNameForMarkerType(1), QStringLiteral("Mine"));
    EXPECT_EQ(TQMarkerType::defaultMarkerNameForMarkerType(2), QStringLiteral("Vermilion"));
    EXPECT_EQ(TQMarkerType::defaultMarkerNameForMarkerType(8), QStringLiteral("Day for Night"));
    TQMarkerType::setDefaultMarkerName(QStringLiteral("Late"), 8);
    const Ref<const Array> names = defaults.arrayForKey(TQDefaultMarkerNames);
    // Changing one name writes a complete list again, with factory names filled in where the
    // stored list had no usable one.
    ASSERT_EQ(names->count(), 8u);
    EXPECT_EQ(names->objectAtIndex(0)->description(), QStringLiteral("Mine"));
    EXPECT_EQ(names->objectAtIndex(1)->description(), QStringLiteral("Vermilion"));
    EXPECT_EQ(names->objectAtIndex(7)->description(), QStringLiteral("Late"));

    defaults.setObjectForKey(makeRef<Array>(std::vector<ObjectRef>{String::with(QStringLiteral("red"))}),
                             TQMarkerTypeDefaultColors);
    TQMarkerType::setDefaultMarkerColor(TQRGBColorMake(0, 0, 1), 5);  // drops the cache
    // The entry for marker 1 was a string where a dictionary belongs, so its factory colour is
    // used.
    EXPECT_EQ(TQMarkerType::rgbColorWithMarkerTypeValue(1).Red, component(243));
    EXPECT_EQ(TQMarkerType::rgbColorWithMarkerTypeValue(5).Blue, 1);
    EXPECT_EQ(defaults.arrayForKey(TQMarkerTypeDefaultColors)->count(), 8u);
}

// The stored names and colours are process-wide: drawing threads read them while the interface
// changes them.
TEST(MarkerTypeDefaults, ChangesFromTwoThreadsAtOnceKeepBoth) {
    privateDefaults();
    TQMarkerType::resetDefaultsToFactorySettings();
    // Each thread renames only its own marker, but every call stores the whole list. Reading the
    // list, changing it and storing it must therefore be one protected step; otherwise one thread
    // could put back an old name of the other, and a final "first 99" or "second 99" would be
    // lost.
    auto rename = [](std::int32_t marker, const char* stem) {
        for (int i = 0; i < 100; ++i)
            TQMarkerType::setDefaultMarkerName(QStringLiteral("%1 %2").arg(QLatin1String(stem)).arg(i), marker);
    };
    std::thread first(rename, 1, "first");
    std::thread second(rename, 2, "second");
    first.join();
    second.join();
    EXPECT_EQ(TQMarkerType::defaultMarkerNameForMarkerType(1), QStringLiteral("first 99"));
    EXPECT_EQ(TQMarkerType::defaultMarkerNameForMarkerType(2), QStringLiteral("second 99"));
    TQMarkerType::resetDefaultsToFactorySettings();
}

TEST(MarkerTypeDefaults, ColoursReadWhileChangedAreWhole) {
    privateDefaults();
    TQMarkerType::resetDefaultsToFactorySettings();
    const TQRGBColor red = TQRGBColorMakeInteger(255, 0, 0), blue = TQRGBColorMakeInteger(0, 0, 255);
    TQMarkerType::setDefaultMarkerColor(blue, 2);
    // The colours to compare with are read back through the class, so rounding on the way through
    // the store cannot pass for a torn read.
    const TQRGBColor readBlue = TQMarkerType::rgbColorWithMarkerTypeValue(2);
    TQMarkerType::setDefaultMarkerColor(red, 2);
    const TQRGBColor readRed = TQMarkerType::rgbColorWithMarkerTypeValue(2);
    // If the two were equal, the check in the reader threads would prove little.
    ASSERT_FALSE(TQGRBColorEqual(readRed, readBlue));

    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            while (!done.load()) {
                const TQRGBColor c = TQMarkerType::rgbColorWithMarkerTypeValue(2);
                // A read that mixed the two, such as red 255 with blue 255, equals neither colour
                // and is counted.
                if (!TQGRBColorEqual(c, readRed) && !TQGRBColorEqual(c, readBlue)) ++torn;
            }
        });
    // Even steps set blue and odd ones red. The last step is 199, so red is what remains.
    for (int i = 0; i < 200; ++i) TQMarkerType::setDefaultMarkerColor(i % 2 ? red : blue, 2);
    // Must be set before the joins, since the readers loop until they see it.
    done = true;
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_TRUE(TQGRBColorEqual(TQMarkerType::rgbColorWithMarkerTypeValue(2), readRed));
    TQMarkerType::resetDefaultsToFactorySettings();
}

}  // namespace kavrit
