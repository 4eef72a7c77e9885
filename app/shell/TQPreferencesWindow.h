#pragma once
// The preferences window: a preferences toolbar of seven panes over the application-wide
// settings. Every control reads its value from the setting's owner when the window loads and
// writes a change back through that owner at once; closing keeps everything and saves the text
// languages. Built: General (page up and down, the preview limit, undo), Open & Save (changed
// styles, autosave, backups, the backup folder, the default and import templates, packages,
// imported languages), Document setup (the document variables, the author name), Typography (quotes,
// the decimal tab character, substitute fonts, outline and story point sizes; TQPreferencesPanes.cpp),
// Hyphenation (the user's words and the installed dictionaries) and Language; the General and
// Document setup panes' other settings and the Tags & Markers pane (the tag definitions of the
// support folder, the markers) in TQPreferencesSettings.cpp.
//
// Main thread only.

#include "app/autotitleui/TQXrefFormatManager.h"
#include "app/controls/TQEnumPopups.h"

#include "platform/foundation/Value.h"

#include <QString>
#include <QWidget>

#include <array>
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
class TQCharacterAttributesButton;
class TQColorSwatchButton;
class TQMarkerEditView;
class TQTagListController;
class TQTagManager;
class TQZoomPopup;
class TQHyphenationManager;
class TQSizePopup;
class TQTypographerQuotesTypePopup;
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
inline const QString kTQBibliographyApplicationSignature = QStringLiteral("TQBibliographyApplicationSignature");
inline const QString kTQLimitStoryElementImageSizes = QStringLiteral("limit-story-element-image-sizes");

// The controls of the General pane beyond page keys, previews and undo.
struct TQPreferencesGeneralOutlets {
    TQMeasureUnitPopup* units = nullptr;
    // Items numbered 0 (never) to 3 (every month) in their data.
    QComboBox* checkForUpdates = nullptr;
    // Document background, full-screen background, hyperlink.
    std::array<QComboBox*, 3> colorPopups{};
    std::array<TQColorSwatchButton*, 3> colorWells{};
    // Blanks, breaks, punctuation.
    std::array<QCheckBox*, 3> statistics{};
    QComboBox* bibApplication = nullptr;
    QComboBox* defaultReferenceFormat = nullptr;
    QListWidget* characterStyleVariationList = nullptr;
    QCheckBox* limitStoryElementImageSize = nullptr;
};

// The controls of the Document setup pane beyond the variables and the author name.
struct TQPreferencesDocumentSetupOutlets {
    TQAuthorColorPopup* authorColor = nullptr;
    // The comments' character attributes, over the default annotation style.
    TQCharacterAttributesButton* commentCharacterAttributes = nullptr;
    QCheckBox* bubbleShowUserName = nullptr;
    QCheckBox* bubbleShowDate = nullptr;
    TQZoomPopup* defaultZoom = nullptr;
};

// The Tags & Markers pane: the tag list with its add button, the eight marker rows and the reset
// button.
struct TQPreferencesMarkerOutlets {
    TQTagListController* tags = nullptr;
    std::array<TQMarkerEditView*, 8> markers{};
    QPushButton* reset = nullptr;
};

struct TQPreferencesWindowOptions {
    // Null: the standard defaults, the shared support folder and managers.
    UserDefaults* defaults = nullptr;
    const TQApplicationSupportResourceManager* supportFolder = nullptr;
    TQTextLanguageManager* languages = nullptr;
    TQTemplateManager* templates = nullptr;
    TQHyphenationManager* hyphenation = nullptr;
    TQXrefFormatManager* referenceFormats = nullptr;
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
    const TQPreferencesGeneralOutlets& general() const { return general_; }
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
    const TQPreferencesDocumentSetupOutlets& documentSetup() const { return documentSetup_; }
    // ---- Tags & Markers
    const TQPreferencesMarkerOutlets& markers() const { return markers_; }
    // ---- Typography
    QCheckBox* typographerQuotesCheckbox() const { return quotesEnabled_; }
    TQTypographerQuotesTypePopup* typographerQuotesPopup() const { return quotesPopup_; }
    // Primary opening, primary closing, alternative opening, alternative closing.
    QLineEdit* quoteField(int index) const { return quoteFields_.at(std::size_t(index)); }
    QLineEdit* decimalTabCharacterField() const { return decimalTabCharacter_; }
    QCheckBox* showSubstituteFontsCheckbox() const { return showSubstituteFonts_; }
    TQSizePopup* outlineFontSizePopup() const { return outlineFontSize_; }
    QCheckBox* editOutlineWithRealFontsCheckbox() const { return outlineRealFonts_; }
    QCheckBox* truncateOutlineLinesCheckbox() const { return truncateOutlineLines_; }
    TQSizePopup* storyPointFontSizePopup() const { return storyPointFontSize_; }
    // ---- Hyphenation
    QListWidget* hyphenationEntryList() const { return hyphenationEntries_; }
    QPushButton* hyphenationAddButton() const { return hyphenationAdd_; }
    QPushButton* hyphenationDeleteButton() const { return hyphenationDelete_; }
    QListWidget* hyphenationDictionaryList() const { return hyphenationDictionaries_; }
    QLabel* hyphenationCreditInfo() const { return hyphenationCredit_; }
    QPushButton* hyphenationRefreshDocumentsButton() const { return hyphenationRefresh_; }
    void addHyphenationEntry();
    void deleteHyphenationEntry();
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
    QWidget* makeTypographyPane();
    QWidget* makeHyphenationPane();
    void adjustTypography();
    // TQPreferencesSettings.cpp
    QWidget* makeGeneralSettings();
    QWidget* makeDocumentSetupSettings();
    QWidget* makeTagsAndMarkersPane();
    void adjustGeneralSettings();
    void adjustColorPopup(std::size_t index);
    void adjustReferenceFormats();
    void adjustDocumentSetupSettings();
    void adjustCommentAttributes();
    const TQApplicationSupportResourceManager& support() const;
    void reloadMarkers();
    void reloadHyphenation();
    void saveUserHyphenationDictionary();
    static void endEditingIn(QListWidget* list);
    TQHyphenationManager& hyphenation() const;
    void adjustGeneral();
    void adjustOpenSave();
    void adjustLanguageControls();
    void reloadLanguages();
    void selectLastSelectedLanguage();
    void browseTemplate(bool importTemplate);
    UserDefaults& defaults() const;
    TQTextLanguageManager& languages() const;
    TQTemplateManager& templates() const;
    TQXrefFormatManager& referenceFormats() const;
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
    QCheckBox* quotesEnabled_ = nullptr;
    TQTypographerQuotesTypePopup* quotesPopup_ = nullptr;
    std::array<QLineEdit*, 4> quoteFields_{};
    QLineEdit* decimalTabCharacter_ = nullptr;
    QCheckBox* showSubstituteFonts_ = nullptr;
    TQSizePopup* outlineFontSize_ = nullptr;
    QCheckBox* outlineRealFonts_ = nullptr;
    QCheckBox* truncateOutlineLines_ = nullptr;
    TQSizePopup* storyPointFontSize_ = nullptr;
    QListWidget* hyphenationEntries_ = nullptr;
    QPushButton* hyphenationAdd_ = nullptr;
    QPushButton* hyphenationDelete_ = nullptr;
    QListWidget* hyphenationDictionaries_ = nullptr;
    QLabel* hyphenationCredit_ = nullptr;
    QPushButton* hyphenationRefresh_ = nullptr;
    bool reloadingHyphenation_ = false;
    TQPreferencesGeneralOutlets general_;
    TQPreferencesDocumentSetupOutlets documentSetup_;
    TQPreferencesMarkerOutlets markers_;
    std::unique_ptr<TQTagManager> tagManager_;
};

}  // namespace kavrit
