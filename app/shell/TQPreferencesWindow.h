#pragma once
// The preferences window: a preferences toolbar of seven panes over the application-wide
// settings. Every control reads its value from the setting's owner when the window loads and
// writes a change back through that owner at once; closing keeps everything and saves the text
// languages. Built: General (page up and down, the preview limit, undo), Open & Save (changed
// styles, autosave, backups, the backup folder, the default and import templates, packages,
// imported languages), Document setup (the document variables, the author name) and Language; the
// Typography, Hyphenation and Tags & Markers panes are empty until their owners exist.
//
// Main thread only.

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kavrit {

class TQApplicationSupportResourceManager;
class TQInputMethodPopup;
class TQKavritAppController;
class TQKavritDocumentController;
class TQOpenTypeLanguagePopup;
class TQPreferencesToolbar;
class TQSpellingDictionaryPopup;
class TQTemplateManager;
class TQTextLanguage;
class TQTextLanguageManager;
class UserDefaults;

inline const QString kTQPreferencesLastSelectedLanguage = QStringLiteral("TQPreferencesLastSelectedLanguage");
inline const QString kTQReveresePageUpAndDownMethod = QStringLiteral("ReveresePageUpAndDownMethod");

struct TQPreferencesWindowOptions {
    // Null: the standard defaults, the shared support folder and managers.
    UserDefaults* defaults = nullptr;
    const TQApplicationSupportResourceManager* supportFolder = nullptr;
    TQTextLanguageManager* languages = nullptr;
    TQTemplateManager* templates = nullptr;
    // A refused entry; null: the application's beep.
    std::function<void()> beep;
    // The template chosen for the browse buttons, empty when cancelled; null: the template
    // browser sheet on the window.
    std::function<QString(const QString& currentTemplateID)> chooseTemplate;
    // Opens a folder in the file manager; null: the desktop service.
    std::function<void(const QString& folder)> openFolder;
};

class TQPreferencesWindowController final {
public:
    TQPreferencesWindowController(TQKavritDocumentController& documents, TQKavritAppController& controller,
                                  TQPreferencesWindowOptions options = {});
    ~TQPreferencesWindowController();

    void showWindow();
    QWidget* window() const { return window_.get(); }
    TQPreferencesToolbar& toolbar() const { return *toolbar_; }
    // Commits the field being edited and saves the languages.
    void windowWillClose();

    // ---- General
    QComboBox* pageUpAndDownPopup() const { return pageUpAndDown_; }
    QCheckBox* limitQuickViewCheckbox() const { return limitQuickView_; }
    QLineEdit* limitQuickViewField() const { return limitQuickViewField_; }
    QButtonGroup* undoCacheRadioButton() const { return undoRadio_; }
    QLineEdit* undoCacheStepsLimitField() const { return undoSteps_; }
    // ---- Open & Save
    QButtonGroup* autosaveModeRadio() const { return autosaveRadio_; }
    QLineEdit* autosaveField() const { return autosaveField_; }
    QCheckBox* autobackupCheckbox() const { return backupCheckbox_; }
    QLineEdit* autobackupField() const { return backupField_; }
    QPushButton* openBackupFolderButton() const { return openBackupFolder_; }
    QLabel* defaultTemplateNameField() const { return defaultTemplateName_; }
    QPushButton* defaultTemplateBrowseButton() const { return defaultTemplateBrowse_; }
    QLabel* defaultImportTemplateField() const { return defaultImportTemplateName_; }
    QPushButton* defaultImportTemplateBrowseButton() const { return defaultImportTemplateBrowse_; }
    // ---- Document setup
    QListWidget* documentVariablesList() const { return variables_; }
    QLineEdit* authorNameField() const { return authorName_; }
    // ---- Language
    QListWidget* languageList() const { return languageList_; }
    QPushButton* addLanguageButton() const { return addLanguage_; }
    QPushButton* deleteLanguageButton() const { return deleteLanguage_; }
    TQOpenTypeLanguagePopup* openTypeLanguagePopup() const { return openTypePopup_; }
    TQSpellingDictionaryPopup* spellingDictionaryPopup() const { return spellingPopup_; }
    TQInputMethodPopup* inputMethodPopup() const { return inputMethodPopup_; }
    QCheckBox* makeDefaultLanguageCheckbox() const { return makeDefaultLanguage_; }
    QCheckBox* synchroniseLanguageAndKeyboardCheckbox() const { return synchronise_; }
    // The language of the selected row; null for none or a separator.
    Ref<TQTextLanguage> selectedLanguage() const;
    void addLanguage();
    void deleteLanguage();

private:
    void windowDidLoad();
    QWidget* makeGeneralPane();
    QWidget* makeOpenSavePane();
    QWidget* makeDocumentSetupPane();
    QWidget* makeLanguagePane();
    void adjustGeneral();
    void adjustOpenSave();
    void adjustLanguageControls();
    void reloadLanguages();
    void selectLastSelectedLanguage();
    void browseTemplate(bool importTemplate);
    UserDefaults& defaults() const;
    TQTextLanguageManager& languages() const;
    TQTemplateManager& templates() const;
    void beep() const;

    TQKavritDocumentController& documents_;
    TQKavritAppController& controller_;
    TQPreferencesWindowOptions options_;
    std::unique_ptr<QWidget> window_;
    TQPreferencesToolbar* toolbar_ = nullptr;
    std::vector<Ref<TQTextLanguage>> unifiedLanguages_;
    bool reloadingLanguages_ = false;

    QComboBox* pageUpAndDown_ = nullptr;
    QCheckBox* limitQuickView_ = nullptr;
    QLineEdit* limitQuickViewField_ = nullptr;
    QButtonGroup* undoRadio_ = nullptr;
    QLineEdit* undoSteps_ = nullptr;
    QButtonGroup* changedStyles_ = nullptr;
    QButtonGroup* autosaveRadio_ = nullptr;
    QLineEdit* autosaveField_ = nullptr;
    QLabel* relaunchNote_ = nullptr;
    QCheckBox* backupCheckbox_ = nullptr;
    QLineEdit* backupField_ = nullptr;
    QPushButton* openBackupFolder_ = nullptr;
    QLabel* defaultTemplateName_ = nullptr;
    QLabel* defaultTemplateDescription_ = nullptr;
    QLabel* defaultTemplatePreview_ = nullptr;
    QPushButton* defaultTemplateBrowse_ = nullptr;
    QLabel* defaultImportTemplateName_ = nullptr;
    QPushButton* defaultImportTemplateBrowse_ = nullptr;
    QCheckBox* packages_ = nullptr;
    QCheckBox* ignoreImportedLanguages_ = nullptr;
    QListWidget* variables_ = nullptr;
    QLineEdit* authorName_ = nullptr;
    QListWidget* languageList_ = nullptr;
    QPushButton* addLanguage_ = nullptr;
    QPushButton* deleteLanguage_ = nullptr;
    TQOpenTypeLanguagePopup* openTypePopup_ = nullptr;
    TQSpellingDictionaryPopup* spellingPopup_ = nullptr;
    TQInputMethodPopup* inputMethodPopup_ = nullptr;
    QCheckBox* makeDefaultLanguage_ = nullptr;
    QCheckBox* synchronise_ = nullptr;
    ObserverToken observer_;
};

}  // namespace kavrit
