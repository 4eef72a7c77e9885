#pragma once
// The two template sheets. The save-as-template sheet asks for a template's name, category,
// description and preview before the document writes itself as a user template; it refuses to
// save over the default template without making the new one the default, asks before replacing
// a template, and can save anywhere through a save panel. The template browser sheet lets the
// preferences choose a template.
//
// Names typed for templates and categories are file names: one holding "/", "\\" or ".." (or
// being ".") is refused, and every path built from them must stay inside "Templates".
//
// Main thread only; both sheets are window-modal dialogs.

#include "app/window/TQKavritDocumentHost.h"
#include "app/window/TQTemplateBrowser.h"

#include "model/vocabulary/TQDocumentInfo.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace kavrit {

class TQSaveTemplateSheet;
class TQTemplateManager;
class UserDefaults;

inline const QString kTQSaveTemplateSheetDefaultFolderName = QStringLiteral("TQSaveTemplateSheetDefaultFolderName");
inline const QString kTQSaveTemplateSheetSaveElsewareFolder = QStringLiteral("TQSaveTemplateSheetSaveElsewareFolder");
inline const QString kTQTemplateExtension = QStringLiteral("kavtem");

// What the sheet ends with: nothing (cancelled), or where and what the document writes.
struct TQSaveTemplateResult {
    QString path;
    // A copy of the document's information with the sheet's template description and picture.
    Ref<TQKavritDocumentInfo> documentInfo;
    bool deleteOriginalTemplate = false;
    bool makeDefault = false;
};

class TQSaveTemplateSheetDelegate {
public:
    virtual ~TQSaveTemplateSheetDelegate() = default;
    // The path the document was opened from, or empty.
    virtual QString saveTemplateSheetOriginalFilePath(TQSaveTemplateSheet& sheet) = 0;
    virtual QString saveTemplateSheetSuggestedTemplateName(TQSaveTemplateSheet& sheet) = 0;
    virtual Ref<const TQKavritDocumentInfo> saveTemplateSheetDocumentInfo(TQSaveTemplateSheet& sheet) = 0;
    virtual int saveTemplateSheetPageCount(TQSaveTemplateSheet& sheet) = 0;
    virtual QImage saveTemplateSheetPreviewForPageAtIndex(TQSaveTemplateSheet& sheet, int page) = 0;
    virtual void saveTemplateSheetEnded(TQSaveTemplateSheet& sheet, std::optional<TQSaveTemplateResult> result) = 0;
};

struct TQSaveTemplateSheetOptions {
    // Null: the shared template manager and the standard defaults.
    TQTemplateManager* templates = nullptr;
    UserDefaults* defaults = nullptr;
    // The default template's id (the document controller's).
    std::function<QString()> defaultTemplateID;
    // The alerts (the first button answers kTQAlertFirstButtonReturn); null: a message box.
    std::function<int(const TQAlert&)> runAlert;
    // The new category's name, none when cancelled; the approver refuses taken names.
    std::function<std::optional<QString>(const QString& initial, const std::function<bool(const QString&)>& approve)>
        askFolderName;
    // Save Elsewhere's save panel: the suggested file name and the folder it starts in; empty
    // when cancelled.
    std::function<QString(const QString& fileName, const QString& folder)> savePanel;
};

class TQSaveTemplateSheet final : public QDialog {
    Q_OBJECT
public:
    enum Code { save = 0, saveDeletingOriginal = 1, saveElsewhere = 2, cancel = 3 };
    enum PreviewType { noPreview = 0, pagePreview = 1, imagePreview = 2 };

    TQSaveTemplateSheet(TQSaveTemplateSheetDelegate& delegate, QWidget* parentWindow,
                        TQSaveTemplateSheetOptions options = {});
    ~TQSaveTemplateSheet() override;

    // Fills the sheet and opens it on the parent window.
    void runSheet();

    // The new template's path: the user folder, category, name and "kavtem" (the original
    // extension when asked); empty when a name is refused or the path leaves "Templates".
    QString fullTemplatePath(bool useOriginalExtension) const;
    static bool isAcceptableFileName(const QString& name);
    QString defaultNewFolderName() const;
    // The popup's categories, the new one and "New Category..." after a separator; selects folder.
    void adjustFolderPopup(const QString& folder);
    void adjustPreviewToType();
    void adjustSaveButton();
    void pageChanged(int page);
    void chooseNewCategory();

    void saveButton();
    void cancelButton();
    void saveElsewhereButton();

    QLineEdit* templateNameField() const { return name_; }
    QComboBox* templateFolderPopup() const { return folder_; }
    QPlainTextEdit* templateDescriptionField() const { return description_; }
    QLineEdit* pageNumberField() const { return pageField_; }
    QSpinBox* pageNumberStepper() const { return pageStepper_; }
    QButtonGroup* previewTypeRadioButton() const { return previewType_; }
    QCheckBox* makeDefaultCheckbox() const { return makeDefault_; }
    QPushButton* saveButtonControl() const { return save_; }
    QPushButton* saveElsewhereButtonControl() const { return saveElsewhere_; }
    const QImage& previewImage() const { return preview_; }
    void setPreviewImage(const QImage& image);
    const QString& newFolderName() const { return newFolderName_; }

private:
    void fill();
    QString selectedFolder() const;
    void finish(Code code);
    int runAlert(const TQAlert& alert) const;
    void beep() const;
    TQTemplateManager& templates() const;
    UserDefaults& defaults() const;
    Ref<TQKavritDocumentInfo> generateTemplateInfo();

    TQSaveTemplateSheetDelegate& delegate_;
    TQSaveTemplateSheetOptions options_;
    QString newFolderName_;
    QString originalExtension_;
    bool didExplicitlyMakeDefault_ = false;
    int lastFolderIndex_ = 0;
    bool ended_ = false;
    QImage preview_;

    QLineEdit* name_;
    QComboBox* folder_;
    QPlainTextEdit* description_;
    QButtonGroup* previewType_;
    QLineEdit* pageField_;
    QSpinBox* pageStepper_;
    QPushButton* chooseImage_;
    QLabel* previewWell_;
    QCheckBox* makeDefault_;
    QPushButton* save_;
    QPushButton* cancel_;
    QPushButton* saveElsewhere_;
};

// A window-modal chooser of one template around the template browser.
class TQTemplateBrowserSheet final : public QDialog, private TQFileBrowserControllerDelegate {
    Q_OBJECT
public:
    TQTemplateBrowserSheet(const QString& templateID, TQTemplateManager& templates, QWidget* parentWindow);
    ~TQTemplateBrowserSheet() override;

    bool didChoose() const { return didChoose_; }
    QString choosenTemplateID() const;
    TQFileBrowserController& browserController() const { return *browser_; }
    QPushButton* chooseButton() const { return choose_; }
    void chooseButtonClicked();
    void cancelButtonClicked();

private:
    void fileBrowserSelectionChanged(TQFileBrowserController& controller) override;
    void fileBrowserDidDoubleClickItem(TQFileBrowserController& controller) override;

    std::unique_ptr<TQFileBrowserController> browser_;
    QPushButton* choose_;
    QPushButton* cancel_;
    bool didChoose_ = false;
};

}  // namespace kavrit
