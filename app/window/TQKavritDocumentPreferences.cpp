/*
 * Reads and writes the application's preferences through a UserDefaults store and supplies the
 * values used when nothing has been chosen. Registration comes first: it carries legacy settings
 * over, fills in the defaults and returns the autosave settings, which autosaveSettings() then
 * keeps for the rest of the run. The accessors go to the store on each call, and some check ranges
 * or translate between stored numbers or XML values and the types callers use. The story point
 * font size reaches further, since it is also written into the shared character style.
 */
#include "app/window/TQKavritDocumentPreferences.h"

#include "app/window/TQAllDocuments.h"

#include "model/content/TQAuthorColor.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQSmallEnums.h"

#include <QProcessEnvironment>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

namespace kavrit {

namespace {

// The user's full name as the password database has it (the first field of its comment), else
// the login name.
QString fullUserName() {
    // The entry belongs to the C library and a later lookup may overwrite it, so its text is
    // copied into QStrings at once. A comment field of "Full Name,Room 4" gives "Full Name"; a
    // blank first field falls through to the login name.
    if (const passwd* entry = getpwuid(getuid())) {
        const QString gecos = QString::fromLocal8Bit(entry->pw_gecos ? entry->pw_gecos : "").section(u',', 0, 0);
        if (!gecos.trimmed().isEmpty()) return gecos.trimmed();
        if (entry->pw_name) return QString::fromLocal8Bit(entry->pw_name);
    }
    // Reached only when the database has no entry for the user, or one without a login name.
    return QProcessEnvironment::systemEnvironment().value(QStringLiteral("USER"));
}

void registerOne(UserDefaults& defaults, const QString& key, ObjectRef value) {
    // One key at a time, so that a step can read back what was registered just before it.
    defaults.registerDefaults(Dictionary{{key, std::move(value)}});
}

}  // namespace

std::int64_t TQKavritDocumentPreferences::validateOldStyleAutosaveIntervalValue(std::int64_t minutes) {
    // Minutes are held to 1 through 60: 0 becomes 1 and 90 becomes 60.
    return std::clamp<std::int64_t>(minutes, 1, 60);
}

std::int64_t TQKavritDocumentPreferences::validateDefaultResolutionForRTFExport(std::int64_t dpi) {
    return std::clamp<std::int64_t>(dpi, 72, 2400);
}

TQAutosaveSettings TQKavritDocumentPreferences::registerDefaults(UserDefaults& defaults) {
    registerOne(defaults, kTQStoryPointFontSizeKey, Number::withDouble(11));
    // Has to follow the registration above, because it reads the size back from the defaults.
    TQKavritDocumentPreferences(defaults).applyStoryPointFontSize();
    // A legacy autosave switch, whatever it holds, means the old timed autosave.
    if (!defaults.hasStoredValueForKey(TQAutosaveModeKey) &&
        defaults.hasStoredValueForKey(kTQLegacyAutosaveEnabledKey)) {
        // These are registered, not stored, so the legacy keys are consulted again on each launch
        // until a mode is stored. The old interval is clamped: 0 becomes 1 minute.
        registerOne(defaults, TQAutosaveModeKey, Number::withInt(std::int64_t(TQAutosaveMode::timed)));
        registerOne(defaults, TQOldStyleAutosaveInterval,
                    Number::withInt(
                        validateOldStyleAutosaveIntervalValue(defaults.integerForKey(kTQLegacyAutosaveIntervalKey))));
    } else {
        // Also taken when a mode is already stored; the legacy interval is then ignored, and 15
        // minutes is the fallback.
        registerOne(defaults, TQAutosaveModeKey, Number::withInt(std::int64_t(TQAutosaveMode::off)));
        registerOne(defaults, TQOldStyleAutosaveInterval, Number::withInt(15));
    }
    TQAutosaveSettings settings;
    // Read back through the defaults so that a stored choice wins over the value just registered.
    // A number outside 0 to 2 names no mode and counts as off.
    const std::int64_t mode = defaults.integerForKey(TQAutosaveModeKey);
    settings.mode = mode >= 0 && mode <= 2 ? TQAutosaveMode(mode) : TQAutosaveMode::off;
    settings.intervalMinutes =
        validateOldStyleAutosaveIntervalValue(defaults.integerForKey(TQOldStyleAutosaveInterval));
    registerOne(defaults, kTQAutoBackupEnabledKey, Number::withBool(true));
    registerOne(defaults, kTQAutoBackupIntervalKey, Number::withDouble(30.0));
    if (!defaults.hasStoredValueForKey(TQChangedStylesMatchingMethodPrefKey)) {
        // The legacy switch is turned into a stored value here, 1 for on and 0 for off. Once it is
        // stored, the enclosing test fails on later launches and a later choice isn't overwritten.
        registerOne(defaults, TQChangedStylesMatchingMethodPrefKey, Number::withInt(0));
        if (defaults.hasStoredValueForKey(kTQLegacyAlwaysUseGlobalStylesKey))
            defaults.setIntegerForKey(defaults.boolForKey(kTQLegacyAlwaysUseGlobalStylesKey) ? 1 : 0,
                                      TQChangedStylesMatchingMethodPrefKey);
    }
    registerOne(defaults, kTQDefaultAuthorNameKey, String::with(fullUserName()));
    registerOne(defaults, kTQDefaultAuthorColorKey,
                String::with(TQAuthorColor::xmlValueWithInstance(TQAuthorColor::defaultInstance())));
    registerOne(defaults, TQClearsUndoWhenSaving, Number::withBool(true));
    registerOne(defaults, TQUndoStepsLimit, Number::withInt(30));
    registerOne(defaults, TQSaveDocumentsAsPackages, Number::withBool(false));
    // Mode 0 means the zoom value is a real percentage, so an untouched store gives 128.
    registerOne(defaults, kTQDefaultZoomModeKey, Number::withInt(0));
    registerOne(defaults, kTQDefaultZoomValueKey, Number::withDouble(128.0));
    registerOne(defaults, TQDefaultSpreadMode,
                String::with(TQSpreadMode::xmlValueWithInstance(TQSpreadMode::defaultInstance())));
    registerOne(defaults, kTQRTFExportImageResolutionKey, Number::withInt(300));
    registerOne(defaults, kTQIgnoreImportLanguageKey, Number::withBool(false));
    return settings;
}

TQAutosaveSettings TQKavritDocumentPreferences::autosaveSettings() {
    // The static runs the registration once, on the first call. Its result is a snapshot: a mode
    // or interval set later shows in the preference getters but not here.
    static const TQAutosaveSettings settings = registerDefaults();
    return settings;
}

TQAutosaveMode TQKavritDocumentPreferences::autosaveModePreference() const {
    const std::int64_t mode = defaults_.integerForKey(TQAutosaveModeKey);
    // The range is checked before the cast, as in registration, so an unknown stored number never
    // becomes an enumerator.
    return mode >= 0 && mode <= 2 ? TQAutosaveMode(mode) : TQAutosaveMode::off;
}
void TQKavritDocumentPreferences::setAutosaveModePreference(TQAutosaveMode mode) {
    defaults_.setIntegerForKey(std::int64_t(mode), TQAutosaveModeKey);
}
std::int64_t TQKavritDocumentPreferences::autosaveIntervalPreference() const {
    // Clamped on reading as well as on writing, since the store may hold a value that didn't come
    // through the setter.
    return validateOldStyleAutosaveIntervalValue(defaults_.integerForKey(TQOldStyleAutosaveInterval));
}
void TQKavritDocumentPreferences::setAutosaveIntervalPreference(std::int64_t minutes) {
    defaults_.setIntegerForKey(validateOldStyleAutosaveIntervalValue(minutes), TQOldStyleAutosaveInterval);
}
bool TQKavritDocumentPreferences::autoBackupEnabled() const { return defaults_.boolForKey(kTQAutoBackupEnabledKey); }
double TQKavritDocumentPreferences::autoBackupIntervalMinutes() const {
    return defaults_.doubleForKey(kTQAutoBackupIntervalKey);
}
std::int32_t TQKavritDocumentPreferences::changedStylesMatchingMethod() const {
    return std::int32_t(defaults_.integerForKey(TQChangedStylesMatchingMethodPrefKey));
}
void TQKavritDocumentPreferences::setChangedStylesMatchingMethod(std::int32_t method) {
    defaults_.setIntegerForKey(method, TQChangedStylesMatchingMethodPrefKey);
}
QString TQKavritDocumentPreferences::defaultAuthorName() const {
    return defaults_.stringForKey(kTQDefaultAuthorNameKey);
}
void TQKavritDocumentPreferences::setDefaultAuthorName(const QString& name) {
    defaults_.setStringForKey(name, kTQDefaultAuthorNameKey);
}
const TQAuthorColor* TQKavritDocumentPreferences::defaultAuthorColor() const {
    return TQAuthorColor::instanceWithXMLValue(defaults_.stringForKey(kTQDefaultAuthorColorKey));
}
void TQKavritDocumentPreferences::setDefaultAuthorColor(const TQAuthorColor* color) {
    defaults_.setStringForKey(TQAuthorColor::xmlValueWithInstance(color), kTQDefaultAuthorColorKey);
}
bool TQKavritDocumentPreferences::clearUndoWhenSaving() const { return defaults_.boolForKey(TQClearsUndoWhenSaving); }
void TQKavritDocumentPreferences::setClearsWhenSaving(bool clear) {
    defaults_.setBoolForKey(clear, TQClearsUndoWhenSaving);
}
std::int64_t TQKavritDocumentPreferences::undoCacheStepsLimit() const {
    return defaults_.integerForKey(TQUndoStepsLimit);
}
void TQKavritDocumentPreferences::setUndoCacheStepsLimit(std::int64_t steps) {
    defaults_.setIntegerForKey(steps, TQUndoStepsLimit);
}
bool TQKavritDocumentPreferences::saveDocumentsAsPackages() const {
    return defaults_.boolForKey(TQSaveDocumentsAsPackages);
}
void TQKavritDocumentPreferences::setSaveDocumentsAsPackages(bool packages) {
    defaults_.setBoolForKey(packages, TQSaveDocumentsAsPackages);
}
double TQKavritDocumentPreferences::defaultNominalZoomPercent() const {
    const std::int64_t mode = defaults_.integerForKey(kTQDefaultZoomModeKey);
    // Modes 1 and 2 are returned as the numbers 1 and 2 in place of a percentage, so callers must
    // test for them before scaling by the result.
    if (mode == 2 || mode == 1) return double(mode);
    return defaults_.doubleForKey(kTQDefaultZoomValueKey);
}
void TQKavritDocumentPreferences::setDefaultNominalZoomPercent(double percent) {
    // The reverse of the getter: 150 is stored as mode 0 with value 150, while 2 is stored as mode
    // 2 with value 100. Exactly 1 or 2 percent therefore can't be kept as a true zoom.
    const std::int64_t mode = percent == 2 ? 2 : percent == 1 ? 1 : 0;
    defaults_.setIntegerForKey(mode, kTQDefaultZoomModeKey);
    defaults_.setDoubleForKey(mode == 0 ? percent : 100.0, kTQDefaultZoomValueKey);
}
const TQSpreadMode* TQKavritDocumentPreferences::defaultSpreadMode() const {
    return TQSpreadMode::instanceWithXMLValue(defaults_.stringForKey(TQDefaultSpreadMode));
}
void TQKavritDocumentPreferences::setDefaultSpreadMode(const TQSpreadMode* mode) {
    defaults_.setStringForKey(TQSpreadMode::xmlValueWithInstance(mode), TQDefaultSpreadMode);
}
std::int64_t TQKavritDocumentPreferences::defaultImageResolutionForRTFExport() const {
    return validateDefaultResolutionForRTFExport(defaults_.integerForKey(kTQRTFExportImageResolutionKey));
}
void TQKavritDocumentPreferences::setDefaultImageResolutionForRTFExport(std::int64_t dpi) {
    defaults_.setIntegerForKey(validateDefaultResolutionForRTFExport(dpi), kTQRTFExportImageResolutionKey);
}
bool TQKavritDocumentPreferences::ignoreLanguageSettingsForImportedDocuments() const {
    return defaults_.boolForKey(kTQIgnoreImportLanguageKey);
}
void TQKavritDocumentPreferences::setIgnoreLanguageSettingsForImportedDocuments(bool ignore) {
    defaults_.setBoolForKey(ignore, kTQIgnoreImportLanguageKey);
}

double TQKavritDocumentPreferences::defaultStoryPointFontSize() const {
    return defaults_.doubleForKey(kTQStoryPointFontSizeKey);
}

void TQKavritDocumentPreferences::setDefaultStoryPointFontSize(double size) {
    defaults_.setDoubleForKey(size, kTQStoryPointFontSizeKey);
    // The order matters: the new size is stored first because this call reads it from the
    // defaults, and the refresh is requested last, when the shared style already has it.
    applyStoryPointFontSize();
    emit TQAllDocuments::shared().refreshRequested();
}

void TQKavritDocumentPreferences::applyStoryPointFontSize() const {
    const double size = defaultStoryPointFontSize();
    // A size of zero or less leaves the style as it was. The style is reached through a static
    // call and isn't tied to one document.
    if (size > 0) TQCharacterStyle::storyPointCharacterStyle()->setMainFontSizeInVariation(float(size), 0);
}

}  // namespace kavrit
