/*
 * Runs two window-modal dialogs: one collects the name, category, description and preview for
 * saving a document as a template, the other picks a template in a browser. The save sheet writes
 * no template itself: runSheet fills the widgets from the delegate and opens the sheet, and finish
 * hands the outcome back to the delegate. saveButton checks the path from fullTemplatePath, and
 * finish builds it again from the same widgets. Changes made in code must not look like user
 * input, so the handlers rely on user-only signals or on blocked ones. The browser sheet records
 * its outcome in didChoose_ before it closes.
 */
#include "app/window/TQTemplateSheets.h"

#include "app/window/TQTemplateManager.h"
#include "app/window/WindowTr.h"

#include "app/controls/TQModalPanels.h"
#include "app/controls/TQPlainTextWidgets.h"

#include "base/TQValueTypes.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace kavrit {

namespace {

// Turns the clicked button into a code by its position: for "Replace" and "Cancel" the first gives
// kTQAlertFirstButtonReturn and the second that value plus one. A clicked button that is not in
// the list gives the code one past the last.
int runMessageBox(const TQAlert& alert) {
    QMessageBox box(QMessageBox::Warning, alert.title.isEmpty() ? alert.message : alert.title, alert.message);
    box.setInformativeText(alert.informativeText);
    TQShowPlainText(box);
    std::vector<QAbstractButton*> buttons;
    for (const QString& title : alert.buttons)
        buttons.push_back(box.addButton(title, buttons.empty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    box.exec();
    const auto found = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return kTQAlertFirstButtonReturn + static_cast<int>(found - buttons.begin());
}

// Return in the page field commits the page, not the sheet.
class PageFieldReturn final : public QObject {
    Q_OBJECT
public:
    // The field is the parent, so Qt deletes the filter together with it. That is why the
    // constructor of the sheet can create one without keeping the pointer.
    PageFieldReturn(QLineEdit* field, std::function<void()> commit) : QObject(field), commit_(std::move(commit)) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        // Returning true ends the key press here. Otherwise the dialog would click its default
        // button, Save. The field does not see the key either, so editingFinished does not commit
        // the same page a second time.
        commit_();
        return true;
    }

private:
    std::function<void()> commit_;
};

}  // namespace

// ---- TQSaveTemplateSheet

TQSaveTemplateSheet::TQSaveTemplateSheet(TQSaveTemplateSheetDelegate& delegate, QWidget* parentWindow,
                                         TQSaveTemplateSheetOptions options)
    : QDialog(parentWindow), delegate_(delegate), options_(std::move(options)) {
    // The constructor builds the widgets and their connections. The contents come later, in fill,
    // because they depend on what the delegate reports when the sheet is run.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(WindowTr::tr("Save as Template"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    name_ = new QLineEdit;
    folder_ = new QComboBox;
    description_ = new QPlainTextEdit;
    description_->setFixedHeight(60);
    form->addRow(WindowTr::tr("Name:"), name_);
    form->addRow(WindowTr::tr("Category:"), folder_);
    form->addRow(WindowTr::tr("Description:"), description_);
    layout->addLayout(form);

    previewType_ = new QButtonGroup(this);
    auto* previewRows = new QVBoxLayout;
    // The macro marks the texts for the translation tools, which cannot see them through the
    // variable passed to tr below. Its context has to name the class whose tr is called.
    const char* titles[] = {QT_TRANSLATE_NOOP("kavrit::WindowTr", "No Preview"),
                            QT_TRANSLATE_NOOP("kavrit::WindowTr", "Page:"),
                            QT_TRANSLATE_NOOP("kavrit::WindowTr", "Image:")};
    // The row number is also the button's id, which checkedId returns later, so the order of the
    // titles must agree with pagePreview and imagePreview.
    for (int row = 0; row < 3; ++row) {
        auto* radio = new QRadioButton(WindowTr::tr(titles[row]));
        previewType_->addButton(radio, row);
        auto* line = new QHBoxLayout;
        line->addWidget(radio);
        if (row == pagePreview) {
            pageField_ = new QLineEdit;
            pageField_->setFixedWidth(50);
            pageStepper_ = new QSpinBox;
            line->addWidget(pageField_);
            line->addWidget(pageStepper_);
        } else if (row == imagePreview) {
            chooseImage_ = new QPushButton(WindowTr::tr("Choose..."));
            line->addWidget(chooseImage_);
        }
        line->addStretch(1);
        previewRows->addLayout(line);
    }
    previewWell_ = new QLabel;
    previewWell_->setFixedSize(128, 128);
    previewWell_->setFrameShape(QFrame::Box);
    previewWell_->setAlignment(Qt::AlignCenter);
    auto* previewLine = new QHBoxLayout;
    previewLine->addLayout(previewRows, 1);
    previewLine->addWidget(previewWell_);
    layout->addLayout(previewLine);

    makeDefault_ = new QCheckBox(WindowTr::tr("Use as default template for new documents"));
    layout->addWidget(makeDefault_);
    auto* buttons = new QHBoxLayout;
    saveElsewhere_ = new QPushButton(WindowTr::tr("Save Elsewhere..."));
    cancel_ = new QPushButton(WindowTr::tr("Cancel"));
    save_ = new QPushButton(WindowTr::tr("Save"));
    save_->setDefault(true);
    buttons->addWidget(saveElsewhere_);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    layout->addLayout(buttons);

    connect(save_, &QPushButton::clicked, this, [this] { saveButton(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelButton(); });
    connect(saveElsewhere_, &QPushButton::clicked, this, [this] { saveElsewhereButton(); });
    // textEdited reports typing and not setText, so the name set by fill leaves the checkbox
    // alone. Once the user types another name, a tick carried over from the original template is
    // dropped, unless the user has ticked the box personally.
    connect(name_, &QLineEdit::textEdited, this, [this] {
        adjustSaveButton();
        if (!didExplicitlyMakeDefault_) makeDefault_->setChecked(false);
    });
    // clicked reports the user's action and not setChecked, so the tick set by fill does not count
    // as an explicit choice.
    connect(makeDefault_, &QCheckBox::clicked, this, [this](bool on) {
        if (on) didExplicitlyMakeDefault_ = true;
    });
    connect(folder_, &QComboBox::activated, this, [this](int index) {
        // Category items carry their name as data, and "New Category..." carries none, which tells
        // it apart whatever the language of its title.
        if (!folder_->itemData(index).isValid()) {
            chooseNewCategory();
            return;
        }
        lastFolderIndex_ = index;
    });
    connect(previewType_, &QButtonGroup::idClicked, this, [this] { adjustPreviewToType(); });
    // toInt gives 0 for text that is not a number, and pageChanged raises that to page 1.
    connect(pageField_, &QLineEdit::editingFinished, this, [this] { pageChanged(pageField_->text().toInt()); });
    new PageFieldReturn(pageField_, [this] { pageChanged(pageField_->text().toInt()); });
    // valueChanged fires for changes made in code too, so code that sets the stepper blocks its
    // signals first.
    connect(pageStepper_, &QSpinBox::valueChanged, this, [this](int page) { pageChanged(page); });
    connect(chooseImage_, &QPushButton::clicked, this, [this] {
        // Builds a filter such as "*.png *.jpg" from the formats Qt can read at run time, so
        // installed image plugins are included.
        QStringList patterns;
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            patterns << QStringLiteral("*.") + QString::fromLatin1(format);
        const QString file = QFileDialog::getOpenFileName(
            this, QString(), QString(), WindowTr::tr("Images (%1)").arg(patterns.join(QLatin1Char(' '))));
        // A file that cannot be decoded gives a null image, which empties the preview.
        if (!file.isEmpty()) setPreviewImage(QImage(file));
    });
}

TQSaveTemplateSheet::~TQSaveTemplateSheet() = default;

// Options given by the caller come first, the shared object otherwise; defaults and runAlert
// follow the same pattern.
TQTemplateManager& TQSaveTemplateSheet::templates() const {
    return options_.templates ? *options_.templates : TQTemplateManager::sharedManager();
}

UserDefaults& TQSaveTemplateSheet::defaults() const {
    return options_.defaults ? *options_.defaults : UserDefaults::standardUserDefaults();
}

// A replacement for the message box must use the same numbering of buttons, since saveButton
// compares the answer with kTQAlertFirstButtonReturn.
int TQSaveTemplateSheet::runAlert(const TQAlert& alert) const {
    return options_.runAlert ? options_.runAlert(alert) : runMessageBox(alert);
}

void TQSaveTemplateSheet::beep() const { TQSystemBeep(); }

// Applied to the category and to the name, as each becomes one part of a path. Two dots are
// refused anywhere, so "a..b" fails too, as does a name of nothing but spaces.
bool TQSaveTemplateSheet::isAcceptableFileName(const QString& name) {
    return !name.trimmed().isEmpty() && name != u"." && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(QStringLiteral(".."));
}

QString TQSaveTemplateSheet::defaultNewFolderName() const { return WindowTr::tr("My Templates"); }

// Empty while the separator or "New Category..." is current, since neither has data.
// fullTemplatePath then gives no path.
QString TQSaveTemplateSheet::selectedFolder() const { return folder_->currentData().toString(); }

// Returns an empty string when either name is refused or the user folder is not available. With
// useOriginalExtension it gives the place of an older file of the same name, which saveButton uses
// to find one that the new file would replace.
QString TQSaveTemplateSheet::fullTemplatePath(bool useOriginalExtension) const {
    const QString folder = selectedFolder();
    const QString name = name_->text();
    if (!isAcceptableFileName(folder) || !isAcceptableFileName(name)) return {};
    const QString root = QDir::cleanPath(templates().userTemplateFolderPath());
    if (root.isEmpty()) return {};
    const QString extension =
        useOriginalExtension && !originalExtension_.isEmpty() ? originalExtension_ : kTQTemplateExtension;
    const QString path = QDir::cleanPath(QStringLiteral("%1/%2/%3.%4").arg(root, folder, name, extension));
    // A last check on the finished path. The slash belongs to the comparison: without it a
    // neighbour such as "Templates2" would pass for a folder inside "Templates".
    return path.startsWith(root + QLatin1Char('/')) ? path : QString();
}

// open returns at once, so the outcome reaches the caller through saveTemplateSheetEnded and not
// as a return value.
void TQSaveTemplateSheet::runSheet() {
    fill();
    open();
}

void TQSaveTemplateSheet::fill() {
    originalExtension_.clear();
    QString name;
    QString folder;
    QString description;
    bool makeDefault = false;
    const QString original = delegate_.saveTemplateSheetOriginalFilePath(*this);
    const QString userRoot = QDir::cleanPath(templates().userTemplateFolderPath());
    if (!original.isEmpty()) {
        const QFileInfo file(original);
        // True when the original lies directly in a category folder, that is, when an existing
        // user template is being edited. Its name, category and description are then offered
        // again. For other originals these stay empty and the fallbacks below apply, and
        // originalExtension_ stays empty too.
        if (QDir::cleanPath(file.dir().absolutePath() + QStringLiteral("/..")) == userRoot) {
            folder = file.dir().dirName();
            name = file.completeBaseName();
            originalExtension_ = file.suffix();
            const QString defaultID = options_.defaultTemplateID ? options_.defaultTemplateID() : QString();
            // The box starts ticked when the edited template is the current default, so saving it
            // again under its own name is not stopped by the check in saveButton.
            makeDefault =
                TQIsUserTemplateID(defaultID) &&
                QDir::cleanPath(templates().templatePathForTemplateID(defaultID)) == QDir::cleanPath(original);
            if (const Ref<const TQKavritDocumentInfo> info = delegate_.saveTemplateSheetDocumentInfo(*this))
                description = info->templateDescription();
        }
    }
    if (name.isEmpty()) name = delegate_.saveTemplateSheetSuggestedTemplateName(*this);
    const QStringList categories = templates().userTemplateSubfolderNames();
    // The category is chosen in order: that of the original, the one last saved to, the first
    // existing one, then the standard name.
    if (folder.isEmpty()) folder = defaults().stringForKey(kTQSaveTemplateSheetDefaultFolderName);
    if (folder.isEmpty() && !categories.isEmpty()) folder = categories.front();
    if (folder.isEmpty()) folder = defaultNewFolderName();
    // The chosen category may not exist on disk, for example when the remembered one has been
    // removed. Keeping it as the new folder name lets the popup list it all the same.
    if (!categories.contains(folder)) newFolderName_ = folder;
    adjustFolderPopup(folder);
    name_->setText(name);
    if (!description.isEmpty()) description_->setPlainText(description);
    makeDefault_->setChecked(makeDefault);
    // setChecked does not emit idClicked, so adjustPreviewToType has to be called by hand further
    // down.
    previewType_->button(pagePreview)->setChecked(true);
    // At least 1, so the range of the stepper stays valid for a document that reports no pages.
    const int pages = std::max(1, delegate_.saveTemplateSheetPageCount(*this));
    {
        // Setting the range can move the value, for example from 0 up to 1, and each change would
        // ask the delegate for a preview. adjustPreviewToType asks for it once, after the field
        // and the stepper are set.
        const QSignalBlocker blocker(pageStepper_);
        pageStepper_->setRange(1, pages);
        pageStepper_->setValue(1);
    }
    pageField_->setText(QStringLiteral("1"));
    adjustPreviewToType();
    adjustSaveButton();
}

// Rebuilds the list from the folders on disk, adds the category not yet made, and puts "New
// Category..." last. A folder that is not found selects the first entry. setCurrentIndex does not
// emit activated, so this cannot start chooseNewCategory.
void TQSaveTemplateSheet::adjustFolderPopup(const QString& folder) {
    folder_->clear();
    for (const QString& name : templates().userTemplateSubfolderNames()) folder_->addItem(name, name);
    if (!newFolderName_.isEmpty() && folder_->findData(newFolderName_) < 0)
        folder_->addItem(newFolderName_, newFolderName_);
    folder_->insertSeparator(folder_->count());
    folder_->addItem(WindowTr::tr("New Category..."));
    const int index = std::max(0, folder_->findData(folder));
    folder_->setCurrentIndex(index);
    lastFolderIndex_ = index;
}

// Keeps a name and creates no folder. The name replaces an earlier new one, so the popup offers at
// most one category that is not on disk.
void TQSaveTemplateSheet::chooseNewCategory() {
    const QStringList taken = templates().userTemplateSubfolderNames();
    const auto approve = [taken](const QString& name) { return isAcceptableFileName(name) && !taken.contains(name); };
    std::optional<QString> name;
    if (options_.askFolderName) {
        name = options_.askFolderName(defaultNewFolderName(), approve);
    } else {
        TQModalStringGetterPanel panel(this);
        panel.setApprover(approve);
        name = panel.runPanel({.initialString = defaultNewFolderName(),
                               .title = WindowTr::tr("Name New Templates Folder"),
                               .parentWindow = this});
    }
    // The answer is checked once more because askFolderName may return a name without using the
    // approver. On refusal the popup goes back to the last real category; otherwise it would stay
    // on "New Category...".
    if (!name || !approve(*name)) {
        folder_->setCurrentIndex(lastFolderIndex_);
        return;
    }
    newFolderName_ = *name;
    adjustFolderPopup(*name);
}

void TQSaveTemplateSheet::setPreviewImage(const QImage& image) {
    // The full-size image is kept for saving, and the well shows a scaled copy. An image of 800 by
    // 400 is drawn at 124 by 62, as the 128-pixel well gives up 4 pixels each way.
    preview_ = image;
    previewWell_->setPixmap(image.isNull()
                                ? QPixmap()
                                : QPixmap::fromImage(image.scaled(previewWell_->size() - QSize(4, 4),
                                                                  Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TQSaveTemplateSheet::adjustPreviewToType() {
    const int type = previewType_->checkedId();
    pageField_->setEnabled(type == pagePreview);
    pageStepper_->setEnabled(type == pagePreview);
    chooseImage_->setEnabled(type == imagePreview);
    // The stepper counts pages from 1 and the delegate from 0. For the other two rows the preview
    // is emptied, and the image row stays empty until a file is chosen.
    if (type == pagePreview)
        setPreviewImage(delegate_.saveTemplateSheetPreviewForPageAtIndex(*this, pageStepper_->value() - 1));
    else
        setPreviewImage({});
}

void TQSaveTemplateSheet::pageChanged(int page) {
    // Brings every entry into range: in a document of 12 pages "40" becomes 12, and "abc", read as
    // 0, becomes 1. The field then shows the page really used.
    page = std::clamp(page, 1, std::max(1, delegate_.saveTemplateSheetPageCount(*this)));
    pageField_->setText(QString::number(page));
    {
        // Without the blocker setValue would emit valueChanged and enter this method again.
        const QSignalBlocker blocker(pageStepper_);
        pageStepper_->setValue(page);
    }
    if (previewType_->checkedId() == pagePreview)
        setPreviewImage(delegate_.saveTemplateSheetPreviewForPageAtIndex(*this, page - 1));
}

// Tests for emptiness and no more. A name with refused characters leaves the button enabled, and
// saveButton answers it with a beep.
void TQSaveTemplateSheet::adjustSaveButton() { save_->setEnabled(!name_->text().isEmpty()); }

void TQSaveTemplateSheet::saveButton() {
    const QString path = fullTemplatePath(false);
    if (path.isEmpty()) {
        beep();
        return;
    }
    const QString defaultID = options_.defaultTemplateID ? options_.defaultTemplateID() : QString();
    const QString defaultPath = defaultID.isEmpty() ? QString() : templates().templatePathForTemplateID(defaultID);
    // Saving over the default template with the box unticked is refused, because the new file
    // would take the default's path and so become the default in spite of the box. The default
    // path is cleaned before comparing, as fullTemplatePath returns a cleaned one.
    if (!makeDefault_->isChecked() && !defaultPath.isEmpty() && QDir::cleanPath(defaultPath) == path) {
        runAlert({.style = TQAlert::Style::warning,
                  .message = WindowTr::tr("Can't override default template"),
                  .informativeText = WindowTr::tr(
                      "You cannot save over the default template without making the new template the default"),
                  .buttons = {WindowTr::tr("OK")}});
        return;
    }
    const auto askToReplace = [this] {
        return runAlert(
                   {.style = TQAlert::Style::warning,
                    .message = WindowTr::tr("\"%1\" already exists. Do you want to replace it?").arg(name_->text()),
                    .informativeText = WindowTr::tr("A file with that name already exists. Replacing it will "
                                                    "overwrite its current contents."),
                    .buttons = {WindowTr::tr("Replace"), WindowTr::tr("Cancel")}}) == kTQAlertFirstButtonReturn;
    };
    Code code = save;
    // A category that is not on disk yet cannot hold a file to replace, so no question is asked.
    if (selectedFolder() == newFolderName_ && !templates().userTemplateSubfolderNames().contains(newFolderName_)) {
        code = save;
    } else if (QFileInfo::exists(path)) {
        if (!askToReplace()) return;
    } else if (!originalExtension_.isEmpty() && originalExtension_ != kTQTemplateExtension &&
               QFileInfo::exists(fullTemplatePath(true))) {
        // The edited template has an older extension and the name is unchanged, so the new file
        // would stand beside the old one under the same name. If the user agrees, the result asks
        // the delegate to delete the original. Under a changed name the older path is not found
        // and the original stays.
        if (!askToReplace()) return;
        code = saveDeletingOriginal;
    }
    // Reached when the save goes ahead, so a refused or abandoned one does not change the category
    // offered next time.
    defaults().setStringForKey(selectedFolder(), kTQSaveTemplateSheetDefaultFolderName);
    finish(code);
}

void TQSaveTemplateSheet::cancelButton() { finish(cancel); }

void TQSaveTemplateSheet::saveElsewhereButton() { finish(saveElsewhere); }

// Works on a copy, so the description and image meant for the template are not set on the info of
// the open document. A delegate without an info gets a fresh one.
Ref<TQKavritDocumentInfo> TQSaveTemplateSheet::generateTemplateInfo() {
    const Ref<const TQKavritDocumentInfo> info = delegate_.saveTemplateSheetDocumentInfo(*this);
    Ref<TQKavritDocumentInfo> copy = info ? info->copy() : makeRef<TQKavritDocumentInfo>();
    copy->clearTemplateInfo();
    copy->setTemplateDescription(description_->toPlainText());
    // A null preview comes from "No Preview" or from an image that could not be read, and the
    // template is then given no image.
    if (!preview_.isNull()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        preview_.save(&buffer, "PNG");
        copy->setTemplateImage(TQTemplateImage::withData(bytes));
    }
    return copy;
}

void TQSaveTemplateSheet::finish(Code code) {
    // The first outcome counts. A later call finds ended_ set and returns, so the delegate is not
    // told twice.
    if (ended_) return;
    ended_ = true;
    // Hidden before the delegate or the save panel takes over, which is why the file dialog below
    // uses the parent window and not this sheet as its parent.
    hide();
    setResult(code == cancel ? QDialog::Rejected : QDialog::Accepted);
    switch (code) {
    case save:
    case saveDeletingOriginal:
        delegate_.saveTemplateSheetEnded(*this,
                                         TQSaveTemplateResult{.path = fullTemplatePath(false),
                                                              .documentInfo = generateTemplateInfo(),
                                                              .deleteOriginalTemplate = code == saveDeletingOriginal,
                                                              .makeDefault = makeDefault_->isChecked()});
        return;
    case saveElsewhere: {
        // Save Elsewhere stays enabled with an empty name field, so the delegate's suggestion
        // stands in as the file name.
        const QString name =
            name_->text().isEmpty() ? delegate_.saveTemplateSheetSuggestedTemplateName(*this) : name_->text();
        const QString fileName = QStringLiteral("%1.%2").arg(name, kTQTemplateExtension);
        const QString folder = defaults().stringForKey(kTQSaveTemplateSheetSaveElsewareFolder);
        const QString chosen =
            options_.savePanel
                ? options_.savePanel(fileName, folder)
                : QFileDialog::getSaveFileName(parentWidget(), QString(), QDir(folder).filePath(fileName),
                                               WindowTr::tr("Templates (*.%1)").arg(kTQTemplateExtension));
        // Leaving the save panel counts as cancelling the whole sheet, which does not come back.
        if (chosen.isEmpty()) {
            delegate_.saveTemplateSheetEnded(*this, std::nullopt);
            return;
        }
        // The folder is remembered separately from the category used by Save, so the two choices
        // do not affect each other.
        defaults().setStringForKey(QFileInfo(chosen).absolutePath(), kTQSaveTemplateSheetSaveElsewareFolder);
        delegate_.saveTemplateSheetEnded(*this, TQSaveTemplateResult{.path = chosen,
                                                                     .documentInfo = generateTemplateInfo(),
                                                                     .deleteOriginalTemplate = false,
                                                                     .makeDefault = false});
        return;
    }
    case cancel: delegate_.saveTemplateSheetEnded(*this, std::nullopt); return;
    }
}

// ---- TQTemplateBrowserSheet

TQTemplateBrowserSheet::TQTemplateBrowserSheet(const QString& templateID, TQTemplateManager& templates,
                                               QWidget* parentWindow)
    : QDialog(parentWindow) {
    setWindowModality(Qt::WindowModal);
    resize(760, 520);
    auto* layout = new QVBoxLayout(this);
    browser_ = std::make_unique<TQFileBrowserController>(templates, this);
    browser_->setDelegate(this);
    layout->addWidget(browser_->splitView(), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(WindowTr::tr("Cancel"));
    choose_ = new QPushButton(WindowTr::tr("Choose"));
    choose_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(choose_);
    layout->addLayout(buttons);
    connect(choose_, &QPushButton::clicked, this, [this] { chooseButtonClicked(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelButtonClicked(); });
    // Selected after the buttons exist, because fileBrowserSelectionChanged uses choose_ and the
    // delegate is already set by now.
    browser_->selectItemWithID(templateID);
    // Starts as not chosen, so a sheet closed without either button does not count as a choice.
    didChoose_ = false;
}

TQTemplateBrowserSheet::~TQTemplateBrowserSheet() = default;

// Reads the current selection of the browser, not a copy made on closing, so ask for it before the
// sheet is destroyed.
QString TQTemplateBrowserSheet::choosenTemplateID() const { return browser_->selectedItemID(); }

void TQTemplateBrowserSheet::chooseButtonClicked() {
    // Set before done, which emits finished, so a slot that runs then already sees the right
    // value.
    didChoose_ = true;
    done(1);
}

void TQTemplateBrowserSheet::cancelButtonClicked() {
    didChoose_ = false;
    done(0);
}

void TQTemplateBrowserSheet::fileBrowserSelectionChanged(TQFileBrowserController& controller) {
    // Without a selected template there would be no id to return, so Choose is disabled.
    choose_->setEnabled(!controller.selectedItemID().isEmpty());
}

// Ends the sheet just as the Choose button does, with didChoose_ set.
void TQTemplateBrowserSheet::fileBrowserDidDoubleClickItem(TQFileBrowserController&) { chooseButtonClicked(); }

}  // namespace kavrit

#include "TQTemplateSheets.moc"
