// The document's preferences: the autosave mode a legacy setting registers, the clamped values,
// the nominal zoom's two stored keys.

#include "app/window/TQKavritDocumentPreferences.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace kavrit {
namespace {

// Checks how stored preferences are registered, converted from legacy keys, clamped and read back.
// Each test writes raw values into a defaults store in a temporary folder, calls registerDefaults
// on it and then compares what the preferences return with what the store holds.
class DocumentPreferences : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // The path comes from the folder, so the folder must be declared first; it also outlives the
    // store.
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults"))};
};

TEST_F(DocumentPreferences, AStoredLegacySwitchRegistersTimedAutosaveWithItsIntervalClamped) {
    struct Case {
        const char* name;
        // An empty optional means the key is not written at all, which differs from storing false
        // or 0.
        std::optional<bool> legacyEnabled;
        std::optional<std::int64_t> legacyInterval;
        std::optional<std::int64_t> storedMode;
        TQAutosaveMode mode;
        std::int64_t interval;
    };
    // The interval is held between 1 and 60 minutes: 0 becomes 1 and 90 becomes 60. The presence
    // of the legacy switch selects timed autosave, not its value, so "legacy off" is timed as
    // well. A stored mode takes precedence and leaves the interval at 15, although 30 was stored
    // under the legacy key.
    const Case cases[] = {
        {"fresh install", {}, {}, {}, TQAutosaveMode::off, 15},
        {"legacy on, 0 minutes", true, 0, {}, TQAutosaveMode::timed, 1},
        {"legacy off, 90 minutes", false, 90, {}, TQAutosaveMode::timed, 60},
        {"legacy on, 30 minutes", true, 30, {}, TQAutosaveMode::timed, 30},
        {"a stored mode wins", true, 30, 1, TQAutosaveMode::inPlace, 15},
        {"the interval of a legacy switch alone", true, {}, {}, TQAutosaveMode::timed, 1},
    };
    for (const Case& c : cases) {
        // A store of its own for each case, so nothing registered or stored by one case reaches
        // the next.
        QTemporaryDir own;
        UserDefaults d(own.filePath(QStringLiteral("defaults")));
        if (c.legacyEnabled) d.setBoolForKey(*c.legacyEnabled, kTQLegacyAutosaveEnabledKey);
        if (c.legacyInterval) d.setIntegerForKey(*c.legacyInterval, kTQLegacyAutosaveIntervalKey);
        if (c.storedMode) d.setIntegerForKey(*c.storedMode, TQAutosaveModeKey);
        const TQAutosaveSettings settings = TQKavritDocumentPreferences::registerDefaults(d);
        EXPECT_EQ(settings.mode, c.mode) << c.name;
        EXPECT_EQ(settings.intervalMinutes, c.interval) << c.name;
    }
}

TEST_F(DocumentPreferences, TheRTFImageResolutionIsClampedOnReadingAndWriting) {
    TQKavritDocumentPreferences::registerDefaults(defaults);
    const TQKavritDocumentPreferences preferences(defaults);
    EXPECT_EQ(preferences.defaultImageResolutionForRTFExport(), 300);
    // The values are written straight to the store, past the setter, so the limits of 72 and 2400
    // must be applied by the getter: 10 reads as 72, and 600 passes unchanged.
    for (const auto& [stored, read] : {std::pair{10, 72}, {5000, 2400}, {600, 600}}) {
        defaults.setIntegerForKey(stored, kTQRTFExportImageResolutionKey);
        EXPECT_EQ(preferences.defaultImageResolutionForRTFExport(), read) << stored;
    }
    TQKavritDocumentPreferences(defaults).setDefaultImageResolutionForRTFExport(5000);
    // Read from the store itself, which shows that the setter had already limited 5000 before
    // writing.
    EXPECT_EQ(defaults.integerForKey(kTQRTFExportImageResolutionKey), 2400);
}

TEST_F(DocumentPreferences, TheNominalZoomStoresItsModeAndValue) {
    TQKavritDocumentPreferences::registerDefaults(defaults);
    TQKavritDocumentPreferences preferences(defaults);
    EXPECT_EQ(preferences.defaultNominalZoomPercent(), 128);
    struct Case {
        double zoom;
        std::int64_t mode;
        double value;
    };
    // 1.0 and 2.0 are expressed by modes 1 and 2, with 100 as the value beside them. Other zooms
    // use mode 0 and keep their number, as 1.5 does. Reading therefore has to look at the mode
    // first, or 2.0 would come back as 100.
    for (const Case c : {Case{1.0, 1, 100}, Case{1.5, 0, 1.5}, Case{2.0, 2, 100}, Case{150, 0, 150}}) {
        preferences.setDefaultNominalZoomPercent(c.zoom);
        EXPECT_EQ(defaults.integerForKey(kTQDefaultZoomModeKey), c.mode) << c.zoom;
        EXPECT_EQ(defaults.doubleForKey(kTQDefaultZoomValueKey), c.value) << c.zoom;
        EXPECT_EQ(preferences.defaultNominalZoomPercent(), c.zoom);
    }
}

TEST_F(DocumentPreferences, TheLegacyGlobalStylesSwitchBecomesTheMatchingMethod) {
    for (const auto& [legacy, method] : {std::pair{true, 1}, {false, 0}}) {
        QTemporaryDir own;
        UserDefaults d(own.filePath(QStringLiteral("defaults")));
        d.setBoolForKey(legacy, kTQLegacyAlwaysUseGlobalStylesKey);
        TQKavritDocumentPreferences::registerDefaults(d);
        // The new key must hold a stored value after registration; the right answer from the
        // getter alone would not show that.
        EXPECT_TRUE(d.hasStoredValueForKey(TQChangedStylesMatchingMethodPrefKey));
        EXPECT_EQ(TQKavritDocumentPreferences(d).changedStylesMatchingMethod(), method) << legacy;
    }
}

}  // namespace
}  // namespace kavrit
