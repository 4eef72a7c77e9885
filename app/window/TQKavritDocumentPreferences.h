#pragma once
// The document's application-wide preferences in the user defaults: their keys, registration and
// accessors with their range rules.
//
// registerDefaults registers every key (a legacy "tqAutosaveEnabled" stored without
// TQAutosaveModeKey registers timed autosave with the legacy interval; otherwise mode 0, Linux
// having no autosave in place of its own) and answers the autosave mode and interval in effect;
// the document keeps the answer of the first registration for the whole run (autosaveSettings).
//
// Nominal zoom percents: 1 fits the width, 2 the page, any other value is a percentage.
// The accessors read and write the defaults given (the standard defaults by default); main thread.

#include "platform/foundation/UserDefaults.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQAuthorColor;
class TQSpreadMode;

inline const QString kTQStoryPointFontSizeKey = QStringLiteral("default-story-point-font-size");
inline const QString TQAutosaveModeKey = QStringLiteral("TQAutosaveModeKey");
inline const QString TQOldStyleAutosaveInterval = QStringLiteral("TQOldStyleAutosaveInterval");
inline const QString kTQLegacyAutosaveEnabledKey = QStringLiteral("tqAutosaveEnabled");
inline const QString kTQLegacyAutosaveIntervalKey = QStringLiteral("tqAutosaveInterval");
inline const QString kTQAutoBackupEnabledKey = QStringLiteral("tqAutoBackupEnabled");
inline const QString kTQAutoBackupIntervalKey = QStringLiteral("tqAutoBackupInterval");
inline const QString TQChangedStylesMatchingMethodPrefKey = QStringLiteral("TQChangedStylesMatchingMethodPrefKey");
inline const QString kTQLegacyAlwaysUseGlobalStylesKey = QStringLiteral("Always Use Global Styles");
inline const QString kTQDefaultAuthorNameKey = QStringLiteral("default author name");
inline const QString kTQDefaultAuthorColorKey = QStringLiteral("default author color identification");
inline const QString TQClearsUndoWhenSaving = QStringLiteral("TQClearsUndoWhenSaving");
inline const QString TQUndoStepsLimit = QStringLiteral("TQUndoStepsLimit");
inline const QString TQSaveDocumentsAsPackages = QStringLiteral("TQSaveDocumentsAsPackages");
inline const QString kTQDefaultZoomModeKey = QStringLiteral("defaultZoomMode");
inline const QString kTQDefaultZoomValueKey = QStringLiteral("defaultZoomValue");
inline const QString TQDefaultSpreadMode = QStringLiteral("TQDefaultSpreadMode");
inline const QString kTQRTFExportImageResolutionKey = QStringLiteral("default image resolution for rtf export");
inline const QString kTQIgnoreImportLanguageKey = QStringLiteral("ignore-language-settings-for-imported-documents");

// 0 off, 1 autosave in place, 2 timed autosave every interval minutes (1-60).
enum class TQAutosaveMode : std::int32_t { off = 0, inPlace = 1, timed = 2 };

struct TQAutosaveSettings {
    TQAutosaveMode mode = TQAutosaveMode::off;
    std::int64_t intervalMinutes = 15;
};

class TQKavritDocumentPreferences {
public:
    // Registers the keys in their order; the autosave mode and interval in effect.
    static TQAutosaveSettings registerDefaults(UserDefaults& defaults = UserDefaults::standardUserDefaults());
    // The settings of the first registration of the run (registering the standard defaults then).
    static TQAutosaveSettings autosaveSettings();

    static std::int64_t validateOldStyleAutosaveIntervalValue(std::int64_t minutes);
    static std::int64_t validateDefaultResolutionForRTFExport(std::int64_t dpi);

    explicit TQKavritDocumentPreferences(UserDefaults& defaults = UserDefaults::standardUserDefaults())
        : defaults_(defaults) {}

    TQAutosaveMode autosaveModePreference() const;
    void setAutosaveModePreference(TQAutosaveMode mode);
    std::int64_t autosaveIntervalPreference() const;
    void setAutosaveIntervalPreference(std::int64_t minutes);
    bool autoBackupEnabled() const;
    double autoBackupIntervalMinutes() const;
    std::int32_t changedStylesMatchingMethod() const;
    void setChangedStylesMatchingMethod(std::int32_t method);
    QString defaultAuthorName() const;
    void setDefaultAuthorName(const QString& name);
    // The instance of the stored XML value; the first instance for an unknown one.
    const TQAuthorColor* defaultAuthorColor() const;
    void setDefaultAuthorColor(const TQAuthorColor* color);
    bool clearUndoWhenSaving() const;
    void setClearsWhenSaving(bool clear);
    std::int64_t undoCacheStepsLimit() const;
    void setUndoCacheStepsLimit(std::int64_t steps);
    bool saveDocumentsAsPackages() const;
    void setSaveDocumentsAsPackages(bool packages);
    // Mode 2 gives 2, mode 1 gives 1, any other the stored value.
    double defaultNominalZoomPercent() const;
    // Exactly 2: mode 2 and value 100; exactly 1: mode 1 and 100; otherwise mode 0 and the value.
    void setDefaultNominalZoomPercent(double percent);
    const TQSpreadMode* defaultSpreadMode() const;
    void setDefaultSpreadMode(const TQSpreadMode* mode);
    // 72 to 2400, on reading and on writing.
    std::int64_t defaultImageResolutionForRTFExport() const;
    void setDefaultImageResolutionForRTFExport(std::int64_t dpi);
    bool ignoreLanguageSettingsForImportedDocuments() const;
    void setIgnoreLanguageSettingsForImportedDocuments(bool ignore);
    // The size of story point characters (registered 11): stored, given to the story point
    // character style, and every document drawn again.
    double defaultStoryPointFontSize() const;
    void setDefaultStoryPointFontSize(double size);
    void applyStoryPointFontSize() const;
    // Where the preferences are kept (the export panels keep their choices there too).
    UserDefaults& defaults() const { return defaults_; }

private:
    UserDefaults& defaults_;
};

}  // namespace kavrit
