#pragma once
// The one source of the application's text languages: the built-in languages of the shipped
// "language_data" (one line a language: "identifier", "OpenType tag", "spelling language", then
// optional RTF language codes, the first the language's own), the user's custom languages and the
// per-language settings kept in the support folder's "Languages", the favourites offered first in
// menus, the default language of new text, the RTF language codes, and the current input
// language of typing, which may follow the keyboard's input source (TQKeyboardInputSources).
// Main thread only.
//
// Files in "Languages", property lists written atomically under the current version's name and
// read newest version first: "built in lanugage settings.v1.settings" (identifier to a dictionary
// of "spelling-language", "open-type-language-tag" and "input-method-id"), "Custom
// Languages.v1.languages" (an array of dictionaries with the language's archive keys), "assigned
// input methods list.list" (input sources whose default language was assigned) and, read only,
// "input method assignments.settings" (input source to language identifier).
//
// Changes are the manager's signals: languageListChanged, inputMethodListChanged and
// currentInputLanguageChanged.

#include "app/services/TQInputLanguageSwitch.h"

#include "editing/TQAttributesUIManagers.h"

#include "model/vocabulary/TQTextLanguage.h"

#include "platform/foundation/NotificationCenter.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kavrit {

class TQApplicationSupportResourceManager;
class TQKeyboardInputSources;
class UserDefaults;

inline const QString kTQTextLanguageManagerLanguageKeyboardSynchronisationEnabled =
    QStringLiteral("TQTextLanguageManagerLanguageKeyboardSynchronisationEnabled");
// The defaults key of the default language of a version: "TQDefaultTextLanguage.v<n>", and the
// unversioned "TQDefaultTextLanguage" for version 0.
QString TQDefaultTextLanguageKey(std::uint64_t version);
inline constexpr std::uint64_t kTQTextLanguageFilesVersion = 1;

// Everything the manager reads, so that tests give their own.
struct TQTextLanguageManagerSources {
    const TQApplicationSupportResourceManager* support = nullptr;
    UserDefaults* defaults = nullptr;
    // May be null: no input sources.
    TQKeyboardInputSources* inputSources = nullptr;
    // The content of "language_data"; empty reads the shipped one.
    QByteArray languageData;
    // Whether the spell checker offers a spelling language; unset asks the Hunspell service.
    std::function<bool(const QString&)> spellingLanguageAvailable;
    // The localized name of a built-in identifier; unset reads the shipped name table.
    std::function<QString(const QString&)> localizedName;
};

// The input-language switch of the document view and the text language interface of the editors,
// which hand it the language at the selection.
class TQTextLanguageManager final : public QObject, public TQInputLanguageSwitch, public TQTextLanguageUIManager {
    Q_OBJECT
public:
    explicit TQTextLanguageManager(TQTextLanguageManagerSources sources);
    ~TQTextLanguageManager() override;
    TQTextLanguageManager(const TQTextLanguageManager&) = delete;
    TQTextLanguageManager& operator=(const TQTextLanguageManager&) = delete;

    // Over the shared support folder, the standard defaults, the input-method locale and Hunspell;
    // made on first use (needs a QGuiApplication) and never freed.
    static TQTextLanguageManager& sharedManager();

    // Lists and lookups. A separator of the full list is null.
    const std::vector<Ref<TQTextLanguage>>& builtInLanguages();
    const std::vector<Ref<TQTextLanguage>>& customLanguages();
    const std::vector<Ref<TQTextLanguage>>& allLanguages();
    std::vector<Ref<TQTextLanguage>> favoriteLanguages();
    const std::vector<Ref<TQTextLanguage>>& fullLanguageList();
    Ref<TQTextLanguage> languageWithID(const QString& identifier);
    bool isBuiltInLanguage(const TQTextLanguage& language);
    // Null for "!!!!"; an unknown tag gets a registered "Custom OT '<tag>'" language that is not
    // added to the custom languages.
    Ref<TQTextLanguage> languageForOpenTypeLanguage(std::uint32_t openTypeLanguage);
    // The none language for an unknown code; 0 for a language without one.
    Ref<TQTextLanguage> languageForRTFLanguageCode(std::int32_t code);
    std::int32_t rtfLanguageCodeForLanguage(const TQTextLanguage* language);

    // Editing and storing. An added language is registered (a registered one of its identifier
    // is added in its place).
    void addCustomLanguage(const Ref<TQTextLanguage>& language);
    void deleteCustomLanguage(const TQTextLanguage& language);
    void saveLanguages();
    Ref<TQTextLanguage> defaultLanguage();
    // Null means the none language.
    void setDefaultLanguge(const TQTextLanguage* language);
    bool languageKeyboardSynchronisationEnabled() const { return synchronisationEnabled_; }
    void setLanguageKeyboardSynchronisationEnabled(bool enabled);

    // The input language.
    TQTextLanguage* currentInputLanguage(bool followKeyboard) override;
    void setCurrentInputLanguage(const Ref<TQTextLanguage>& language);
    void setCurrentInputLanguage(const TQTextLanguage& language) override;
    // With no favourites both keep the current language.
    void toggleInputLanguage() override;
    void cycleInputLanguage() override;
    // The favourite after the language, wrapping; the first favourite when it is none; null when
    // there are no favourites.
    Ref<TQTextLanguage> nextFavoriteLanguageForLanguage(const TQTextLanguage* language);

    // Input sources.
    TQKeyboardInputSources* inputSources() const { return sources_.inputSources; }
    QStringList activeInputMethodIDList() const;
    QString currentInputMethodID() const;
    std::vector<Ref<TQTextLanguage>> languagesForInputMethod(const QString& identifier);
    Ref<TQTextLanguage> lastLanguageForInputMethod(const QString& identifier) const;
    void setLastLanguageForInputMethod(const Ref<TQTextLanguage>& language, const QString& identifier);
    const QString& lastKnownInputMethod() const { return lastKnownInputMethod_; }
    void setLastKnownInputMethod(const QString& identifier) { lastKnownInputMethod_ = identifier; }
    // The enabled sources changed: caches dropped, new sources assigned, inputMethodListChanged told.
    void refreshInputMethodList();

signals:
    // A language added, deleted or changed.
    void languageListChanged();
    void inputMethodListChanged();
    void currentInputLanguageChanged();

private:
    void loadBuiltInLanguages();
    void applySavedBuiltInSettings();
    void applyOldInputMethodAssignments(const std::vector<Ref<TQTextLanguage>>& languages, bool recordAssigned);
    void assignDefaultInputMethods(bool considerAll);
    void loadCustomLanguages();
    void saveCustomLanguages();
    // Saved, caches dropped, languageListChanged told.
    void customLanguagesChanged();
    QStringList& assignedInputMethods();
    void saveAssignedInputMethods();
    void clearCaches();
    void startToggleStore();
    void setCurrentInputLanguageValue(const Ref<TQTextLanguage>& language);
    Ref<TQTextLanguage> currentInputLanguageValueForKeyboard(bool forKeyboard);
    QString languagesFilePath(const QString& file, std::uint64_t version, const QString& extension) const;
    QString existingVersionedFile(const QString& name, const QString& extension, std::uint64_t* version) const;

    TQTextLanguageManagerSources sources_;
    bool builtInLoaded_ = false;
    bool customLoaded_ = false;
    std::vector<Ref<TQTextLanguage>> builtInLanguages_;
    std::vector<Ref<TQTextLanguage>> customLanguages_;
    std::optional<std::vector<Ref<TQTextLanguage>>> allLanguagesCache_;
    std::optional<std::vector<Ref<TQTextLanguage>>> fullLanguageListCache_;
    QHash<QString, Ref<TQTextLanguage>> languageIDToLanguage_;
    std::map<std::int32_t, Ref<TQTextLanguage>> rtfCodeToLanguage_;
    QHash<QString, std::int32_t> languageToRTFCode_;
    bool synchronisationEnabled_ = false;
    Ref<TQTextLanguage> currentInputLanguage_;
    bool needToStoreInputMethodAssociation_ = false;
    std::optional<QStringList> assignedInputMethods_;
    QHash<QString, std::vector<Ref<TQTextLanguage>>> languagesForInputMethodCache_;
    QHash<QString, Ref<TQTextLanguage>> lastLanguageForInputMethod_;
    QString lastKnownInputMethod_;
    // The previous and the current input language.
    std::array<Ref<TQTextLanguage>, 2> toggleStore_;
    bool toggleStoreStarted_ = false;
    ObserverToken observer_;
};

// Binds TQInputLanguageSwitch to the shared manager; the program calls it at start-up.
void bindTextLanguageHooks();

}  // namespace kavrit
