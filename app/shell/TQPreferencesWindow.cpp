/*
 * Builds the preferences window on first use and ties its controls to the stored settings. The
 * make functions create each pane and connect its handlers, which write a change straight to the
 * user defaults, the app and document controllers or the language manager, with no separate apply
 * step. The adjust and reload functions go the other way: they read the stored state back into the
 * controls, so a refused or clamped entry is replaced by the value in force. The language pane
 * also relies on a list of languages whose indexes match the rows on screen, and on a flag that
 * mutes its handlers while both are rebuilt. Closing the window commits the field being edited and
 * saves the languages.
 */
#include "app/shell/TQPreferencesWindow.h"

#include "app/lists/TQTagManager.h"

#include "app/shell/ShellTr.h"
#include "app/shell/TQKavritAppController.h"

#include "app/controls/TQPreferencesToolbar.h"
#include "app/services/TQCommands.h"
#include "app/services/TQLanguagePopups.h"
#include "app/services/TQTextLanguageManager.h"
#include "app/window/TQKavritDocumentController.h"
#include "app/window/TQKavritDocumentPreferences.h"
#include "app/window/TQTemplateBrowser.h"
#include "app/window/TQTemplateManager.h"
#include "app/window/TQTemplateSheets.h"

#include "base/TQValueTypes.h"
#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace kavrit {

namespace {

// Given to a newly added language, and to the OpenType popup when the selected row has no language
// to edit.
constexpr std::uint32_t kNoOpenTypeLanguage = 0x21212121;
// The number of rows in the variables list; stored entries beyond it are ignored when read.
constexpr int kDocumentVariableCount = 20;

// The window: its close commits and saves through the controller.
class PreferencesWindow final : public QWidget {
    Q_OBJECT
public:
    // May be left empty, in which case closing just runs the normal QWidget handling.
    std::function<void()> willClose;

protected:
    // The callback runs before the base class handles the event, while the window is still up and
    // its focused field can still be found.
    void closeEvent(QCloseEvent* event) override {
        if (willClose) willClose();
        QWidget::closeEvent(event);
    }
};

// Makes one exclusive radio button per title, with ids counting from 0 in the order given. The
// click handlers and the adjust functions use these ids as row numbers, so reordering the titles
// changes what a stored choice means. The group belongs to parent, while the buttons get their
// parent through the layout.
QButtonGroup* radioRows(QWidget* parent, QVBoxLayout* layout, std::initializer_list<QString> titles) {
    auto* group = new QButtonGroup(parent);
    int row = 0;
    for (const QString& title : titles) {
        auto* radio = new QRadioButton(title);
        group->addButton(radio, row++);
        layout->addWidget(radio);
    }
    return group;
}

// No validator is set, so any text can be typed. The handlers parse it with toLongLong, which
// gives 0 for text that isn't a number, and each decides what to do with that.
QLineEdit* numberField(int width = 50) {
    auto* field = new QLineEdit;
    field->setFixedWidth(width);
    return field;
}

// The stored names, the default ones for any missing.
QStringList documentVariableNames(const UserDefaults& defaults) {
    // Padding to the full count first means each row has an entry to index, even if nothing is
    // stored and the defaults are fewer.
    QStringList names = TQKavritAppController::defaultCustomVariableNames();
    while (names.size() < kDocumentVariableCount) names << QString();
    // Stored names replace the defaults by position. With three strings stored, rows 0 to 2 come
    // from the store and rows 3 to 19 keep their defaults; an entry that isn't a string also
    // leaves its default in place.
    if (const Ref<const Array> stored = defaults.arrayForKey(kTQCustomVariableNames))
        for (std::size_t at = 0; at < stored->count() && at < std::size_t(kDocumentVariableCount); ++at)
            if (const auto name = refCast<const String>(stored->objectAtIndex(at))) names[int(at)] = name->string();
    return names;
}

}  // namespace

// Both controllers are held by reference and must outlive this object. No widget is made here;
// that waits for the first showWindow.
TQPreferencesWindowController::TQPreferencesWindowController(TQKavritDocumentController& documents,
                                                             TQKavritAppController& controller,
                                                             TQPreferencesWindowOptions options)
    : documents_(documents), controller_(controller), options_(std::move(options)) {}

TQPreferencesWindowController::~TQPreferencesWindowController() = default;

// An object passed in the options takes the place of the shared one. The language and template
// lookups below follow the same pattern, so code here should go through these three accessors and
// not reach for the shared instances directly.
UserDefaults& TQPreferencesWindowController::defaults() const {
    return options_.defaults ? *options_.defaults : UserDefaults::standardUserDefaults();
}

TQTextLanguageManager& TQPreferencesWindowController::languages() const {
    return options_.languages ? *options_.languages : TQTextLanguageManager::sharedManager();
}

TQTemplateManager& TQPreferencesWindowController::templates() const {
    return options_.templates ? *options_.templates : TQTemplateManager::sharedManager();
}

void TQPreferencesWindowController::beep() const { TQSystemBeep(); }

// The window is built once and then reused: closing it only hides it, so a later call shows the
// same widgets. Raising and activating brings it forward when it is already open behind another
// window.
void TQPreferencesWindowController::showWindow() {
    if (!window_) windowDidLoad();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TQPreferencesWindowController::windowWillClose() {
    // A line edit reports editingFinished on Return or when it loses focus, and neither need have
    // happened when the window closes. Sending the signal by hand runs the field's own handler, so
    // text typed just before closing is checked and stored like any other.
    if (QWidget* focused = QApplication::focusWidget(); focused && window_ && window_->isAncestorOf(focused))
        if (auto* field = qobject_cast<QLineEdit*>(focused)) emit field->editingFinished();
    // The OpenType, spelling and keyboard popups change only the language object in memory; this
    // call is what saves those edits when the window closes.
    languages().saveLanguages();
}

void TQPreferencesWindowController::windowDidLoad() {
    auto* window = new PreferencesWindow;
    // Capturing this is sound because the controller owns the window through window_, so the
    // callback doesn't outlive it.
    window->willClose = [this] { windowWillClose(); };
    window->setWindowTitle(ShellTr::tr("Preferences"));
    window_.reset(window);
    const auto templatesChanged = [this] { adjustOpenSave(); };
    // The window is the context object of these connections, so Qt drops them when it is destroyed
    // and the lambdas can't run on deleted controls.
    QObject::connect(&templates(), &TQTemplateManager::templateFolderChanged, window, templatesChanged);
    QObject::connect(&documents_, &TQKavritDocumentController::defaultTemplateChanged, window, templatesChanged);
    QObject::connect(&documents_, &TQKavritDocumentController::defaultImportTemplateChanged, window, templatesChanged);
    // The reload restores the selection by row number only, which may now be a different language,
    // so the remembered one is looked up again by its identifier.
    const auto languagesChanged = [this] {
        reloadLanguages();
        selectLastSelectedLanguage();
    };
    QObject::connect(&languages(), &TQTextLanguageManager::languageListChanged, window, languagesChanged);
    QObject::connect(&languages(), &TQTextLanguageManager::inputMethodListChanged, window, languagesChanged);
    // Escape and the close command's keys close the window, whatever control has the focus.
    auto* close = new QAction(window);
    TQSetActionCommand(*close, TQCommandId::PerformClose);
    // Escape is put ahead of the command's own keys. setShortcuts replaces the whole list, so both
    // have to be passed in one call.
    close->setShortcuts(QList<QKeySequence>{QKeySequence(Qt::Key_Escape)} +
                        TQCommandShortcuts(TQCommandId::PerformClose));
    close->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    window->addAction(close);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    toolbar_ = new TQPreferencesToolbar(window);
    layout->addWidget(toolbar_);
    layout->addStretch(1);
    // Titles are kept as untranslated literals marked for the translation tools and are translated
    // when the toolbar items are made. The identifiers are never translated.
    struct Pane {
        QWidget* view;
        const char* title;
        const char* identifier;
    };
    // A braced list is evaluated from left to right, so the panes are built in the order shown,
    // which is also their order in the toolbar.
    const Pane panes[] = {
        {makeGeneralPane(), QT_TRANSLATE_NOOP("kavrit::ShellTr", "General"), "apperance"},
        {makeOpenSavePane(), QT_TRANSLATE_NOOP("kavrit::ShellTr", "Open & Save"), "openandsave"},
        {makeDocumentSetupPane(), QT_TRANSLATE_NOOP("kavrit::ShellTr", "Document setup"), "docsetup"},
        {makeTypographyPane(), QT_TRANSLATE_NOOP("kavrit::ShellTr", "Typography"), "typography"},
        {makeHyphenationPane(), QT_TRANSLATE_NOOP("kavrit::ShellTr", "Hyphenation"), "hyphenation"},
        {makeLanguagePane(), QT_TRANSLATE_NOOP("kavrit::ShellTr", "Language"), "language"},
        {makeTagsAndMarkersPane(), QT_TRANSLATE_NOOP("kavrit::ShellTr", "Tags & Markers"), "tags&markers"},
    };
    std::vector<TQPreferencesToolbarItem> items;
    for (const Pane& pane : panes) {
        // Parenting gives the window ownership of the pane. The panes aren't added to the window's
        // layout, so each is sized to its contents here and hidden, then handed to the toolbar as
        // the view of its item.
        pane.view->setParent(window);
        pane.view->adjustSize();
        pane.view->hide();
        items.push_back({.view = pane.view,
                         .icon = {},
                         .title = ShellTr::tr(pane.title),
                         .identifier = QString::fromLatin1(pane.identifier)});
    }
    toolbar_->setItems(std::move(items));
    // From here on the controls are filled in. This must follow the making of the panes, because
    // the adjust and reload functions use the control pointers without checking them.
    adjustGeneral();
    adjustTypography();
    reloadHyphenation();
    reloadLanguages();
    // Needs the rows that reloadLanguages has just built, since it looks for the remembered
    // language among them.
    selectLastSelectedLanguage();
    adjustLanguageControls();
    adjustOpenSave();
    adjustGeneralSettings();
    adjustDocumentSetupSettings();
    reloadMarkers();
}

// ---- General

QWidget* TQPreferencesWindowController::makeGeneralPane() {
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    auto* form = new QFormLayout;
    // The item order matters: index 1, moving the insertion point, is stored as true and index 0
    // as false.
    pageUpAndDown_ = new QComboBox;
    pageUpAndDown_->addItems({ShellTr::tr("Scroll the view"), ShellTr::tr("Move the insertion point")});
    form->addRow(ShellTr::tr("Page Up and Page Down:"), pageUpAndDown_);
    auto* limit = new QHBoxLayout;
    limitQuickView_ = new QCheckBox(ShellTr::tr("Limit previews to"));
    limitQuickViewField_ = numberField();
    limit->addWidget(limitQuickView_);
    limit->addWidget(limitQuickViewField_);
    limit->addWidget(new QLabel(ShellTr::tr("pages")));
    limit->addStretch(1);
    form->addRow(ShellTr::tr("Previews:"), limit);
    layout->addLayout(form);
    auto* undo = new QVBoxLayout;
    undoRadio_ = radioRows(pane, undo, {ShellTr::tr("Clear undo when saving"), ShellTr::tr("Keep undo steps:")});
    undoSteps_ = numberField();
    undo->addWidget(undoSteps_);
    layout->addLayout(undo);
    layout->addWidget(makeGeneralSettings());
    layout->addStretch(1);

    // QComboBox emits activated only for a choice made by the user, so setting the index in
    // adjustGeneral doesn't write the preference back.
    QObject::connect(pageUpAndDown_, &QComboBox::activated, pane,
                     [this](int index) { defaults().setBoolForKey(index == 1, kTQReveresePageUpAndDownMethod); });
    // Ticking the box starts with a limit of 10 pages and unticking stores -1, the value read
    // elsewhere in this pane as no limit. The refresh then enables or disables the number field to
    // match.
    QObject::connect(limitQuickView_, &QCheckBox::clicked, pane, [this](bool on) {
        controller_.setQuickViewPreviewLimit(on ? 10 : -1);
        adjustGeneral();
    });
    // Only whole numbers from 1 up are accepted. Typing 25 stores 25, while 0 or "abc", which
    // parses as 0, beeps and stores nothing; the refresh then puts the limit in force back in the
    // field.
    QObject::connect(limitQuickViewField_, &QLineEdit::editingFinished, pane, [this] {
        const std::int64_t limit = limitQuickViewField_->text().toLongLong();
        if (limit >= 1)
            controller_.setQuickViewPreviewLimit(limit);
        else
            beep();
        adjustGeneral();
    });
    QObject::connect(undoRadio_, &QButtonGroup::idClicked, pane, [this](int row) {
        TQKavritDocumentPreferences(defaults()).setClearsWhenSaving(row == 0);
        adjustGeneral();
    });
    QObject::connect(undoSteps_, &QLineEdit::editingFinished, pane, [this] {
        const std::int64_t typed = undoSteps_->text().toLongLong();
        // Out of range entries are pulled to the nearest end and stored, with a beep to show the
        // number was changed: 500 becomes 200, and text that isn't a number parses as 0 and
        // becomes 1.
        const std::int64_t steps = std::clamp<std::int64_t>(typed, 1, 200);
        if (steps != typed) beep();
        TQKavritDocumentPreferences(defaults()).setUndoCacheStepsLimit(steps);
        adjustGeneral();
    });
    return pane;
}

// Loads the pane from the stored values. The box and radio handlers listen for clicks, which
// setChecked doesn't emit, so this can be called from those handlers without looping.
void TQPreferencesWindowController::adjustGeneral() {
    pageUpAndDown_->setCurrentIndex(defaults().boolForKey(kTQReveresePageUpAndDownMethod) ? 1 : 0);
    const std::int64_t limit = controller_.quickViewPreviewLimit();
    limitQuickView_->setChecked(limit != -1);
    limitQuickViewField_->setEnabled(limit != -1);
    // With no limit set the disabled field shows 10, the same number that ticking the box would
    // store.
    limitQuickViewField_->setText(QString::number(limit == -1 ? 10 : limit));
    const TQKavritDocumentPreferences preferences(defaults());
    undoRadio_->button(preferences.clearUndoWhenSaving() ? 0 : 1)->setChecked(true);
    undoSteps_->setText(QString::number(preferences.undoCacheStepsLimit()));
    undoSteps_->setEnabled(!preferences.clearUndoWhenSaving());
}

// ---- Open & Save

QWidget* TQPreferencesWindowController::makeOpenSavePane() {
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->addWidget(new QLabel(ShellTr::tr("When a document's styles differ from the style set:")));
    changedStyles_ =
        radioRows(pane, layout, {ShellTr::tr("Keep the document's styles"), ShellTr::tr("Use the style set's styles")});
    layout->addWidget(new QLabel(ShellTr::tr("Autosave:")));
    // The row ids are cast directly to and from TQAutosaveMode, so the order of these titles must
    // follow the values of that enum.
    autosaveRadio_ =
        radioRows(pane, layout, {ShellTr::tr("Off"), ShellTr::tr("Save in place"), ShellTr::tr("Save every")});
    auto* interval = new QHBoxLayout;
    autosaveField_ = numberField();
    interval->addWidget(autosaveField_);
    interval->addWidget(new QLabel(ShellTr::tr("minutes")));
    interval->addStretch(1);
    layout->addLayout(interval);
    relaunchNote_ = new QLabel(ShellTr::tr("The new autosave setting takes effect the next time Kavrit starts."));
    layout->addWidget(relaunchNote_);
    auto* backup = new QHBoxLayout;
    backupCheckbox_ = new QCheckBox(ShellTr::tr("Back up open documents every"));
    backupField_ = numberField();
    openBackupFolder_ = new QPushButton(ShellTr::tr("Open Backup Folder"));
    backup->addWidget(backupCheckbox_);
    backup->addWidget(backupField_);
    backup->addWidget(new QLabel(ShellTr::tr("minutes")));
    backup->addWidget(openBackupFolder_);
    backup->addStretch(1);
    layout->addLayout(backup);

    auto* templateRow = new QHBoxLayout;
    defaultTemplatePreview_ = new QLabel;
    defaultTemplatePreview_->setFixedSize(64, 64);
    auto* templateText = new QVBoxLayout;
    defaultTemplateName_ = new QLabel;
    defaultTemplateDescription_ = new QLabel;
    // A template's description is as long as its maker wrote it.
    defaultTemplateDescription_->setWordWrap(true);
    templateText->addWidget(defaultTemplateName_);
    templateText->addWidget(defaultTemplateDescription_);
    defaultTemplateBrowse_ = new QPushButton(ShellTr::tr("Choose..."));
    templateRow->addWidget(new QLabel(ShellTr::tr("Default template:")));
    templateRow->addWidget(defaultTemplatePreview_);
    templateRow->addLayout(templateText, 1);
    templateRow->addWidget(defaultTemplateBrowse_);
    layout->addLayout(templateRow);
    auto* importRow = new QHBoxLayout;
    defaultImportTemplateName_ = new QLabel;
    defaultImportTemplateBrowse_ = new QPushButton(ShellTr::tr("Choose..."));
    importRow->addWidget(new QLabel(ShellTr::tr("Import template:")));
    importRow->addWidget(defaultImportTemplateName_, 1);
    importRow->addWidget(defaultImportTemplateBrowse_);
    layout->addLayout(importRow);
    packages_ = new QCheckBox(ShellTr::tr("Save documents as packages"));
    ignoreImportedLanguages_ = new QCheckBox(ShellTr::tr("Ignore language settings in imported documents"));
    layout->addWidget(packages_);
    layout->addWidget(ignoreImportedLanguages_);
    layout->addStretch(1);

    QObject::connect(changedStyles_, &QButtonGroup::idClicked, pane, [this](int row) {
        TQKavritDocumentPreferences(defaults()).setChangedStylesMatchingMethod(row == 1 ? 1 : 0);
        adjustOpenSave();
    });
    QObject::connect(autosaveRadio_, &QButtonGroup::idClicked, pane, [this](int row) {
        TQKavritDocumentPreferences preferences(defaults());
        const auto mode = static_cast<TQAutosaveMode>(row);
        // Clicking the mode that is already chosen writes nothing to the preference.
        if (preferences.autosaveModePreference() != mode) preferences.setAutosaveModePreference(mode);
        adjustOpenSave();
    });
    QObject::connect(autosaveField_, &QLineEdit::editingFinished, pane, [this] {
        // The parsed number is passed on as it is, and the refresh then shows whatever interval
        // the preferences report.
        TQKavritDocumentPreferences(defaults()).setAutosaveIntervalPreference(autosaveField_->text().toLongLong());
        adjustOpenSave();
    });
    QObject::connect(backupCheckbox_, &QCheckBox::clicked, pane, [this](bool on) {
        defaults().setBoolForKey(on, kTQAutoBackupEnabledKey);
        adjustOpenSave();
    });
    QObject::connect(backupField_, &QLineEdit::editingFinished, pane, [this] {
        // Entries are held to 1 to 60 minutes without a beep: 90 is stored as 60, and an empty
        // field parses as 0 and is stored as 1.
        const std::int64_t minutes = std::clamp<std::int64_t>(backupField_->text().toLongLong(), 1, 60);
        defaults().setObjectForKey(Number::withDouble(static_cast<double>(minutes)), kTQAutoBackupIntervalKey);
        adjustOpenSave();
    });
    QObject::connect(openBackupFolder_, &QPushButton::clicked, pane, [this] {
        // Both the support folder and the way of opening it can be replaced through the options;
        // otherwise the shared manager and the desktop's file browser are used.
        const TQApplicationSupportResourceManager& support =
            options_.supportFolder ? *options_.supportFolder : TQApplicationSupportResourceManager::sharedManager();
        const QString folder = support.composeReasourceFolderPathWhileCreatingFolders(QStringLiteral("Backup"));
        if (options_.openFolder)
            options_.openFolder(folder);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    });
    QObject::connect(defaultTemplateBrowse_, &QPushButton::clicked, pane, [this] { browseTemplate(false); });
    QObject::connect(defaultImportTemplateBrowse_, &QPushButton::clicked, pane, [this] { browseTemplate(true); });
    QObject::connect(packages_, &QCheckBox::clicked, pane,
                     [this](bool on) { TQKavritDocumentPreferences(defaults()).setSaveDocumentsAsPackages(on); });
    QObject::connect(ignoreImportedLanguages_, &QCheckBox::clicked, pane, [this](bool on) {
        TQKavritDocumentPreferences(defaults()).setIgnoreLanguageSettingsForImportedDocuments(on);
    });
    return pane;
}

// Refreshes the whole pane, whichever setting changed. It runs after edits made here and also when
// the template folder or either default template changes elsewhere.
void TQPreferencesWindowController::adjustOpenSave() {
    const TQKavritDocumentPreferences preferences(defaults());
    changedStyles_->button(preferences.changedStylesMatchingMethod() == 1 ? 1 : 0)->setChecked(true);
    const auto mode = preferences.autosaveModePreference();
    autosaveRadio_->button(static_cast<int>(mode))->setChecked(true);
    autosaveField_->setText(QString::number(preferences.autosaveIntervalPreference()));
    autosaveField_->setEnabled(mode == TQAutosaveMode::timed);
    // Compares the mode just read from the preferences with the one in the static autosave
    // settings, so the note shows only while they differ and disappears if the user switches back.
    relaunchNote_->setVisible(mode != TQKavritDocumentPreferences::autosaveSettings().mode);
    const bool backup = defaults().boolForKey(kTQAutoBackupEnabledKey);
    backupCheckbox_->setChecked(backup);
    // The interval is stored as a double and shown in whole minutes with the fraction cut off, so
    // 7.5 appears as 7.
    backupField_->setText(
        QString::number(static_cast<std::int64_t>(defaults().doubleForKey(kTQAutoBackupIntervalKey))));
    backupField_->setEnabled(backup);
    packages_->setChecked(preferences.saveDocumentsAsPackages());
    ignoreImportedLanguages_->setChecked(preferences.ignoreLanguageSettingsForImportedDocuments());

    // A template whose file is gone shows as the factory default.
    auto shown = [this](const QString& templateID) {
        const QString path = templates().templatePathForTemplateID(templateID);
        return !path.isEmpty() && QFileInfo::exists(path) ? templateID : kTQFactoryDefaultTemplateID;
    };
    const QString defaultID = shown(documents_.defaultTemplateID());
    const TQFileBrowserItem item = TQFileBrowserItem::fromTemplateID(defaultID, templates());
    defaultTemplateName_->setText(item.itemName());
    defaultTemplateDescription_->setText(item.itemDescription());
    // Fits the picture inside the 64 by 64 label without distorting it; a 200 by 100 image becomes
    // 64 by 32.
    defaultTemplatePreview_->setPixmap(QPixmap::fromImage(
        item.image().scaled(defaultTemplatePreview_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    defaultImportTemplateName_->setText(
        templates().localizedTemplateNameForID(shown(documents_.defaultImportTemplateID())));
}

// Serves both template buttons, with the flag choosing which default is read and written. An empty
// result means nothing was chosen, and the stored default is then left alone.
void TQPreferencesWindowController::browseTemplate(bool importTemplate) {
    const QString current = importTemplate ? documents_.defaultImportTemplateID() : documents_.defaultTemplateID();
    QString chosen;
    // A chooser given in the options replaces the sheet entirely, so no dialog is run.
    if (options_.chooseTemplate) {
        chosen = options_.chooseTemplate(current);
    } else {
        TQTemplateBrowserSheet sheet(current, templates(), window_.get());
        // Blocks until the sheet is closed. The choice is read only if the user made one, so
        // cancelling leaves the chosen ID empty.
        sheet.exec();
        if (sheet.didChoose()) chosen = sheet.choosenTemplateID();
    }
    if (!chosen.isEmpty()) {
        if (importTemplate)
            documents_.setDefaultImportTemplateID(chosen);
        else
            documents_.setDefaultTemplateID(chosen);
    }
    adjustOpenSave();
}

// ---- Document setup

QWidget* TQPreferencesWindowController::makeDocumentSetupPane() {
    auto* pane = new QWidget;
    auto* layout = new QFormLayout(pane);
    variables_ = new QListWidget;
    const QStringList names = documentVariableNames(defaults());
    // The rows are created before itemChanged is connected, so filling the list doesn't write
    // anything to the defaults.
    for (int row = 0; row < kDocumentVariableCount; ++row) {
        auto* item = new QListWidgetItem(row < names.size() ? names[row] : QString(), variables_);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    layout->addRow(ShellTr::tr("Document variables:"), variables_);
    authorName_ = new QLineEdit(TQKavritDocumentPreferences(defaults()).defaultAuthorName());
    layout->addRow(ShellTr::tr("Author name:"), authorName_);
    layout->addRow(makeDocumentSetupSettings());

    QObject::connect(variables_, &QListWidget::itemChanged, pane, [this](QListWidgetItem* changed) {
        const int row = variables_->row(changed);
        // The names are read afresh for each edit, so the stored list, and not the text in the
        // other rows, is the base for the change.
        QStringList cache = documentVariableNames(defaults());
        if (changed->text().isEmpty()) {
            // An emptied row gets its previous name back and nothing is stored. Setting the text
            // would emit itemChanged and enter this handler again, so the list's signals are
            // blocked until the return.
            const QSignalBlocker blocker(variables_);
            changed->setText(cache[row]);
            return;
        }
        cache[row] = changed->text();
        // The full list is written, not just the edited row. After the first edit the default
        // names of the other rows are therefore stored as well and no longer come from the
        // defaults list.
        auto array = Array::make();
        for (const QString& name : cache) array->addObject(String::with(name));
        defaults().setObjectForKey(array, kTQCustomVariableNames);
    });
    QObject::connect(authorName_, &QLineEdit::editingFinished, pane, [this] {
        TQKavritDocumentPreferences preferences(defaults());
        // An author name can't be cleared: an empty field beeps and returns to the stored name.
        if (authorName_->text().isEmpty()) {
            beep();
            authorName_->setText(preferences.defaultAuthorName());
            return;
        }
        preferences.setDefaultAuthorName(authorName_->text());
    });
    return pane;
}

// ---- Language

QWidget* TQPreferencesWindowController::makeLanguagePane() {
    auto* pane = new QWidget;
    auto* layout = new QHBoxLayout(pane);
    auto* left = new QVBoxLayout;
    languageList_ = new QListWidget;
    left->addWidget(languageList_);
    auto* buttons = new QHBoxLayout;
    addLanguage_ = new QPushButton(QStringLiteral("+"));
    deleteLanguage_ = new QPushButton(QStringLiteral("-"));
    buttons->addWidget(addLanguage_);
    buttons->addWidget(deleteLanguage_);
    buttons->addStretch(1);
    left->addLayout(buttons);
    layout->addLayout(left, 1);
    auto* form = new QFormLayout;
    openTypePopup_ = new TQOpenTypeLanguagePopup;
    spellingPopup_ = new TQSpellingDictionaryPopup;
    inputMethodPopup_ = new TQInputMethodPopup(nullptr, &languages());
    makeDefaultLanguage_ = new QCheckBox(ShellTr::tr("Default language"));
    synchronise_ = new QCheckBox(ShellTr::tr("Synchronise language and keyboard"));
    form->addRow(ShellTr::tr("OpenType language:"), openTypePopup_);
    form->addRow(ShellTr::tr("Spelling dictionary:"), spellingPopup_);
    form->addRow(ShellTr::tr("Keyboard:"), inputMethodPopup_);
    form->addRow(QString(), makeDefaultLanguage_);
    form->addRow(QString(), synchronise_);
    layout->addLayout(form, 1);

    // Also fires when code moves the selection, so adding or deleting a language updates the
    // remembered one too. During a rebuild it is muted, or the passing selection changes would
    // overwrite the identifier that selectLastSelectedLanguage needs. With no language selected
    // the old identifier stays.
    QObject::connect(languageList_, &QListWidget::currentRowChanged, pane, [this](int) {
        if (reloadingLanguages_) return;
        if (const Ref<TQTextLanguage> language = selectedLanguage())
            defaults().setStringForKey(language->identifier(), kTQPreferencesLastSelectedLanguage);
        adjustLanguageControls();
    });
    // Handles renaming in place. The signal also comes from setText while the list is filled,
    // hence the flag. The row is used as an index into unifiedLanguages_, and spacer rows,
    // built-in languages and empty names are passed over. A rename is saved at once.
    QObject::connect(languageList_, &QListWidget::itemChanged, pane, [this](QListWidgetItem* item) {
        if (reloadingLanguages_) return;
        const int row = languageList_->row(item);
        if (row < 0 || row >= static_cast<int>(unifiedLanguages_.size())) return;
        const Ref<TQTextLanguage>& language = unifiedLanguages_[static_cast<std::size_t>(row)];
        if (!language || languages().isBuiltInLanguage(*language) || item->text().isEmpty()) return;
        language->setName(item->text());
        languages().saveLanguages();
    });
    QObject::connect(addLanguage_, &QPushButton::clicked, pane, [this] { addLanguage(); });
    QObject::connect(deleteLanguage_, &QPushButton::clicked, pane, [this] { deleteLanguage(); });
    QObject::connect(openTypePopup_, &QComboBox::activated, pane, [this] {
        if (const Ref<TQTextLanguage> language = selectedLanguage())
            language->setOpenTypeLanguage(openTypePopup_->openTypeLanguage());
    });
    QObject::connect(spellingPopup_, &QComboBox::activated, pane, [this] {
        if (const Ref<TQTextLanguage> language = selectedLanguage())
            language->setSpellingLanguage(spellingPopup_->spellingDictionaryIdentifier());
    });
    QObject::connect(inputMethodPopup_, &QComboBox::activated, pane, [this] {
        if (const Ref<TQTextLanguage> language = selectedLanguage()) {
            const QString method = inputMethodPopup_->inputMethod();
            // The popup uses an empty string for no keyboard, while the language holds an empty
            // optional; adjustLanguageControls converts the other way.
            language->setInputMethodID(method.isEmpty() ? std::nullopt : std::optional<QString>(method));
        }
    });
    QObject::connect(makeDefaultLanguage_, &QCheckBox::clicked, pane, [this](bool on) {
        const Ref<TQTextLanguage> language = selectedLanguage();
        // Unticking passes null, which leaves the choice of default to the manager and names no
        // other language.
        languages().setDefaultLanguge(on ? language.get() : nullptr);
        reloadLanguages();
        adjustLanguageControls();
    });
    QObject::connect(synchronise_, &QCheckBox::clicked, pane,
                     [this](bool on) { languages().setLanguageKeyboardSynchronisationEnabled(on); });
    return pane;
}

// Returns null when nothing is selected, when the row is outside the list and when the row is a
// spacer, so callers need just one check.
Ref<TQTextLanguage> TQPreferencesWindowController::selectedLanguage() const {
    const int row = languageList_ ? languageList_->currentRow() : -1;
    if (row < 0 || row >= static_cast<int>(unifiedLanguages_.size())) return nullptr;
    return unifiedLanguages_[static_cast<std::size_t>(row)];
}

// Rebuilds the rows and unifiedLanguages_ together, keeping row n on screen equal to index n in
// the list. The selection is kept by position, not by language, so callers that need a particular
// language must select it again afterwards.
void TQPreferencesWindowController::reloadLanguages() {
    // Clearing the list and setting item texts emit the same signals as user actions; the flag
    // keeps the pane's handlers from treating them as a selection or a rename.
    reloadingLanguages_ = true;
    const int row = languageList_->currentRow();
    unifiedLanguages_ = languages().fullLanguageList();
    languageList_->clear();
    for (const Ref<TQTextLanguage>& language : unifiedLanguages_) {
        auto* item = new QListWidgetItem(languageList_);
        // A null entry is a gap between groups of languages. It still takes a row, a thin one that
        // can't be selected by the user, because skipping it would shift the later rows away from
        // their indexes.
        if (!language) {
            item->setFlags(Qt::NoItemFlags);
            item->setSizeHint(QSize(10, 8));
            continue;
        }
        item->setText(language->name());
        if (!languages().isBuiltInLanguage(*language)) item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    // If the list got shorter the selection moves to the last row: row 8 of a list cut to 6 rows
    // becomes row 5. A row of -1 stays -1.
    languageList_->setCurrentRow(std::min(row, languageList_->count() - 1));
    // The kept position may now fall on a spacer, in which case the selection is cleared.
    if (!selectedLanguage()) languageList_->setCurrentRow(-1);
    reloadingLanguages_ = false;
    // The selection handler was muted during the rebuild, so the controls have to be brought up to
    // date here.
    adjustLanguageControls();
}

// Rows are matched by object, not by name, so two languages with the same name aren't confused. If
// the remembered language no longer exists, the current selection is left as it is.
void TQPreferencesWindowController::selectLastSelectedLanguage() {
    const Ref<TQTextLanguage> language =
        languages().languageWithID(defaults().stringForKey(kTQPreferencesLastSelectedLanguage));
    if (!language) return;
    for (std::size_t row = 0; row < unifiedLanguages_.size(); ++row) {
        if (unifiedLanguages_[row].get() != language.get()) continue;
        languageList_->setCurrentRow(static_cast<int>(row));
        languageList_->scrollToItem(languageList_->item(static_cast<int>(row)));
        return;
    }
}

void TQPreferencesWindowController::adjustLanguageControls() {
    const Ref<TQTextLanguage> language = selectedLanguage();
    // The entry for no language can be selected but has nothing to edit, so it disables the
    // controls just as an empty selection does. The tests on active below also keep the null
    // pointer from being used.
    const bool active = language && !language->isNone();
    // Built-in languages keep their popups enabled but can't be deleted.
    deleteLanguage_->setEnabled(active && !languages().isBuiltInLanguage(*language));
    openTypePopup_->setEnabled(active);
    openTypePopup_->setOpenTypeLanguage(active ? language->openTypeLanguage() : kNoOpenTypeLanguage);
    spellingPopup_->setEnabled(active);
    spellingPopup_->setSpellingDictionaryIdentifier(active ? language->spellingLanguage() : QString());
    inputMethodPopup_->setEnabled(active);
    inputMethodPopup_->setInputMethod(active ? language->inputMethodID().value_or(QString()) : QString());
    makeDefaultLanguage_->setEnabled(active);
    makeDefaultLanguage_->setChecked(active && languages().defaultLanguage().get() == language.get());
    addLanguage_->setEnabled(true);
    synchronise_->setEnabled(true);
    synchronise_->setChecked(languages().languageKeyboardSynchronisationEnabled());
}

// Adds a language with a placeholder name and opens that name for editing, so the user's text
// arrives through the rename handler and is saved there.
void TQPreferencesWindowController::addLanguage() {
    auto language =
        makeRef<TQTextLanguage>(ShellTr::tr("untitled language"), TQTextLanguage::generateUniqueIdentifier(),
                                kNoOpenTypeLanguage, QString(), std::nullopt);
    languages().addCustomLanguage(language);
    // Must come before the search, since the new language has no row until the list is rebuilt.
    // The loop then finds it by object, wherever the manager has placed it.
    reloadLanguages();
    for (std::size_t row = 0; row < unifiedLanguages_.size(); ++row) {
        if (unifiedLanguages_[row].get() != language.get()) continue;
        languageList_->setCurrentRow(static_cast<int>(row));
        languageList_->scrollToItem(languageList_->item(static_cast<int>(row)));
        languageList_->editItem(languageList_->item(static_cast<int>(row)));
        break;
    }
}

void TQPreferencesWindowController::deleteLanguage() {
    // Holding a reference keeps the language alive while the manager removes it from its list.
    const Ref<TQTextLanguage> language = selectedLanguage();
    if (!language || languages().isBuiltInLanguage(*language)) return;
    const int row = languageList_->currentRow();
    // Taken before the deletion, because the rebuild replaces the list and the row numbers. It is
    // null if the first row is deleted or if a spacer lies above.
    const Ref<TQTextLanguage> above = row > 0 ? unifiedLanguages_[static_cast<std::size_t>(row - 1)] : nullptr;
    languages().deleteCustomLanguage(*language);
    reloadLanguages();
    // The last row is the fallback when there is no language above or it isn't found. With rows A,
    // spacer, X, Y, deleting Y selects X at row 2; deleting X finds the spacer above, so the last
    // row is selected, which is now Y.
    int select = languageList_->count() - 1;
    if (above) {
        for (std::size_t at = 0; at < unifiedLanguages_.size(); ++at)
            if (unifiedLanguages_[at].get() == above.get()) select = static_cast<int>(at);
    }
    languageList_->setCurrentRow(select);
}

}  // namespace kavrit

#include "TQPreferencesWindow.moc"
