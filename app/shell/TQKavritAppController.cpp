// The application controller's defaults, errors, template commands and settings.

#include "app/shell/TQKavritAppController.h"

#include "app/story/TQOutlinePaneViewController.h"

#include "app/shell/ShellTr.h"
#include "app/shell/TQAboutPanel.h"
#include "app/shell/TQPrivacyWindow.h"

#include "app/controls/TQSmallPopups.h"
#include "app/window/TQDocumentImports.h"
#include "app/window/TQImportPanels.h"
#include "app/window/TQKavritDocumentController.h"
#include "app/window/TQKavritDocumentTypes.h"
#include "app/window/TQTemplateManager.h"

#include "app/controls/TQPlainTextWidgets.h"
#include "app/services/TQCharacterAttributesUIClient.h"

#include "editing/TQTextEditor.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace kavrit {

namespace {

// Registers defaults, carries old quote settings over to a new key, and supplies the menus and the
// import and template commands. Template and import commands go through the document controller,
// and the failures they report end in presentErrorForOperation, which rewrites the error through
// errorForOperation before showing it. Settings and templates come from the injected objects or
// the shared ones, chosen again at each call. The spelling mode lives in TQTextEditor, and the
// menu's check marks are worked out from it. The two import panels are made on first use and then
// kept.
const QString kOldQuotesSetID = QStringLiteral("TypographerQuotes_SetID");
const QString kOldQuotesEnabled = QStringLiteral("TQTypographersQuotes_Enabled");

}  // namespace

// The options are moved into options_ before the body runs, so defaults() already answers with an
// injected store when initialize reads and writes it.
TQKavritAppController::TQKavritAppController(TQKavritDocumentController& documents,
                                             TQKavritAppControllerOptions options)
    : documents_(documents), options_(std::move(options)) {
    initialize(defaults());
}

// An injected store is held by plain pointer and not owned, so it must outlive the controller.
UserDefaults& TQKavritAppController::defaults() const {
    return options_.defaults ? *options_.defaults : UserDefaults::standardUserDefaults();
}

TQTemplateManager& TQKavritAppController::templates() const {
    return options_.templates ? *options_.templates : TQTemplateManager::sharedManager();
}

// Three named entries, then n = 4 to 20, make 20 names, with "Variable #4" at index 3. Position
// matters: the delegate's variables menu takes entry n - 1 as the fallback name of variable n.
QStringList TQKavritAppController::defaultCustomVariableNames() {
    QStringList names{ShellTr::tr("Title"), ShellTr::tr("Subject"), ShellTr::tr("Author")};
    for (int n = 4; n <= 20; ++n) names << ShellTr::tr("Variable #%1").arg(n);
    return names;
}

void TQKavritAppController::initialize(UserDefaults& defaults) {
    // A stored options ID marks the quote setup as done. Both branches below store one, so neither
    // runs again while that key holds a value.
    if (defaults.stringForKey(kTQTypographerQuotesOptionsID).isEmpty()) {
        if (const QString oldID = defaults.stringForKey(kOldQuotesSetID); !oldID.isEmpty()) {
            // The constructor takes the secondary pair before the Primery pair, open before close.
            // The key spellings belong to the stored data: a respelled key would read another,
            // probably empty, setting.
            const TQTypographerQuotesOptions options(
                defaults.stringForKey(QStringLiteral("TypographerQuotes_Secondary_Open")),
                defaults.stringForKey(QStringLiteral("TypographerQuotes_Secondary_Close")),
                defaults.stringForKey(QStringLiteral("TypographerQuotes_Primery_Open")),
                defaults.stringForKey(QStringLiteral("TypographerQuotes_Primery_Close")));
            TQTextEditor::setDefaultTypographeQuotesOptions(options);
            TQTextEditor::setTypographerQuotesEnabled(defaults.boolForKey(kOldQuotesEnabled));
            defaults.setStringForKey(oldID, kTQTypographerQuotesOptionsID);
        } else {
            // The ID comes through the translation, so a language can name its own quote set. When
            // the popup has no options for it, the editor's options stay as they were, but the
            // quotes are still switched off and the ID is stored.
            const QString id = ShellTr::tr("englishUS_id");
            if (const auto options = TQTypographerQuotesTypePopup::optionsForOptionsID(id))
                TQTextEditor::setDefaultTypographeQuotesOptions(*options);
            TQTextEditor::setTypographerQuotesEnabled(false);
            defaults.setStringForKey(id, kTQTypographerQuotesOptionsID);
        }
    }
    // Unlike the conversion above, the registration is made on each call.
    auto names = Array::make();
    for (const QString& name : defaultCustomVariableNames()) names->addObject(box(name));
    defaults.registerDefaults(Dictionary{{kTQCustomVariableNames, names}});
    TQOutlinePaneViewController::registerDefaults(defaults);
}

Error TQKavritAppController::errorForOperation(const Error& error, const QString& operation) {
    const QString reason = error.userInfo()
                               ? error.userInfo()->valueForKey<String>(kLocalizedFailureReasonErrorKey)
                                     ? error.userInfo()->valueForKey<String>(kLocalizedFailureReasonErrorKey)->string()
                                     : QString()
                               : QString();
    // An error that has its own text, or lacks a reason too, passes through unchanged. Otherwise
    // the two texts are joined: "Could not open template." and "The template x cannot be found."
    // become one line. The new error keeps the domain and code but is built without the user info.
    if (!error.text().isEmpty() || reason.isEmpty()) return error;
    return Error(error.domain(), error.code(), QStringLiteral("%1 %2").arg(operation, reason));
}

void TQKavritAppController::presentErrorForOperation(const Error& error, const QString& operation) const {
    // A cancel is dropped before anything is shown, so callers can hand over errors without
    // checking for it first.
    if (TQIsUserCancelledError(error)) return;
    const Error shown = errorForOperation(error, operation);
    if (options_.showError) {
        options_.showError(shown);
        return;
    }
    TQRunPlainWarning(QApplication::activeWindow(), operation, shown.text());
}

void TQKavritAppController::buildOpenTemplateSubmenu(QMenu& menu) {
    // This method is also its own refresh, so the old entries have to go first or a folder change
    // would list them twice.
    menu.clear();
    // The open-template window where the program has one, else the default template.
    menu.addAction(ShellTr::tr("Browse"), [this] {
        if (!documents_.showOpenTemplateWindow()) newFromDefault();
    });
    menu.addSeparator();
    for (const TQTemplateSubfolder& folder : templates().templateSubfolders()) {
        QMenu* submenu = menu.addMenu(folder.localizedName);
        for (const TQTemplateItem& item : folder.templateItems) {
            QAction* action = submenu->addAction(item.itemName);
            action->setData(item.itemID);
            // The ID is captured by value because the loop's item is gone by the time of a click.
            // The action is the context object, so clearing the menu ends the connection with it.
            QObject::connect(action, &QAction::triggered, action, [this, id = item.itemID] { openTemplateWithID(id); });
        }
    }
    // The flag keeps the refresh from connecting again each time it runs; otherwise the
    // connections would double with each folder change. The menu is the context, so the connection
    // ends when the menu is destroyed.
    if (!observingTemplates_)
        QObject::connect(&templates(), &TQTemplateManager::templateFolderChanged, &menu,
                         [this, menu = &menu] { buildOpenTemplateSubmenu(*menu); });
    observingTemplates_ = true;
}

void TQKavritAppController::openTemplateWithID(const QString& templateID) {
    const QString path = templates().templatePathForTemplateID(templateID);
    Error error;
    // An empty path skips the open call and leaves the error unset, so a "cannot be found" error
    // is made below. It carries a reason and no description, which lets errorForOperation put the
    // operation in front.
    if (path.isEmpty() || !documents_.openDocumentWithContentsOfURL(path, true, &error)) {
        if (!error.isSet())
            error = Error(kTQKavritDocumentErrorDomain, 0, QString(),
                          makeRef<Dictionary>(
                              Dictionary{{kLocalizedFailureReasonErrorKey,
                                          box(ShellTr::tr("The template %1 cannot be found.").arg(templateID))}}));
        presentErrorForOperation(error, ShellTr::tr("Could not open template."));
    }
}

// Defined here and not in the header because the unique_ptr members point to types the header only
// forward-declares; deleting them needs the full definitions.
TQKavritAppController::~TQKavritAppController() = default;

TQPlainTextImportPanel& TQKavritAppController::plainTextImportPanel() {
    // Created on the first import and reused, so later runs work with the same panel object.
    if (!plainTextImportPanel_)
        plainTextImportPanel_ = std::make_unique<TQPlainTextImportPanel>(TQImportPanelOptions{.defaults = &defaults()});
    return *plainTextImportPanel_;
}

TQRTFImportPanel& TQKavritAppController::rtfImportPanel() {
    if (!rtfImportPanel_)
        rtfImportPanel_ = std::make_unique<TQRTFImportPanel>(TQImportPanelOptions{.defaults = &defaults()});
    return *rtfImportPanel_;
}

namespace {

// The encoding chosen for one import, back to none after it whatever happened.
struct ImportEncoding {
    void (*set)(std::int32_t);
    // Sets the encoding at once; the destructor takes it back on each way out of the import, early
    // return and exception included.
    ImportEncoding(void (*setter)(std::int32_t), std::int32_t encoding) : set(setter) { set(encoding); }
    ~ImportEncoding() { set(kTQNoImportEncoding); }
    // A copy would reset the encoding when it died, while the import might still be running.
    ImportEncoding(const ImportEncoding&) = delete;
    ImportEncoding& operator=(const ImportEncoding&) = delete;
};

QString chooseImportFile(const QString& title, const QString& filter) {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!filter.isEmpty()) dialog.setNameFilter(filter);
    // Cancelling gives an empty string, which the callers take as "do nothing" and not as an
    // error.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace

void TQKavritAppController::importPlainText() {
    TQPlainTextImportPanel& panel = plainTextImportPanel();
    if (!panel.run()) return;
    // Made after the panel is accepted, so a cancelled run leaves the setting alone. It must be a
    // named variable: a temporary would reset the encoding before the import starts.
    const ImportEncoding encoding(&TQDocumentImportSettings::setTempPlainTextEncoding, panel.encoding());
    Error error;
    if (!documents_.importDocumentOfType(panel.filename(), kTQPlainTextType, &error))
        presentErrorForOperation(error, ShellTr::tr("Could not import plain text file."));
}

void TQKavritAppController::importRTF() {
    TQRTFImportPanel& panel = rtfImportPanel();
    if (!panel.run()) return;
    const ImportEncoding encoding(&TQDocumentImportSettings::setTempRTFEncoding, panel.encoding());
    // The suffix is compared in lower case: "Notes.RTFD" gives the RTFD type, and any other
    // suffix, or none, counts as plain RTF.
    const QString type =
        QFileInfo(panel.filename()).suffix().toLower() == QLatin1String("rtfd") ? kTQRTFDType : kTQRTFType;
    Error error;
    // A failure that leaves the error unset shows no alert here, unlike in the other import
    // commands.
    if (!documents_.importDocumentOfType(panel.filename(), type, &error) && error.isSet())
        presentErrorForOperation(error, ShellTr::tr("Could not import RTF file."));
}

void TQKavritAppController::importDOC() {
    const QString path = chooseImportFile(ShellTr::tr("Import Word Document"), {});
    if (path.isEmpty()) return;
    // "Report.DOCX" gives the newer Word type; any other suffix, or none, gives the older one. The
    // dialog is opened without a name filter, so such files can arrive here.
    const QString type = QFileInfo(path).suffix().toLower() == QLatin1String("docx") ? kWordXUTI : kMicrosoftWordUTI;
    Error error;
    if (!documents_.importDocumentOfType(path, type, &error))
        presentErrorForOperation(error, ShellTr::tr("Could not import Word Document."));
}

void TQKavritAppController::importOPML() {
    const QString path = chooseImportFile(ShellTr::tr("Import OPML"), ShellTr::tr("OPML (*.opml)"));
    if (path.isEmpty()) return;
    Error error;
    if (!documents_.importDocumentOfType(path, kKavritOPMLFile, &error))
        presentErrorForOperation(error, ShellTr::tr("Could not import OPML file."));
}

void TQKavritAppController::newFromDefault() {
    QString id = documents_.defaultTemplateID();
    const QString path = templates().templatePathForTemplateID(id);
    // Covers both an ID the manager cannot resolve and a path whose file no longer exists. Only
    // the ID is replaced; openTemplateWithID looks up the path again.
    if (path.isEmpty() || !QFileInfo::exists(path)) id = kTQFactoryDefaultTemplateID;
    openTemplateWithID(id);
}

void TQKavritAppController::setSpellingMode(std::int32_t mode) {
    if (TQTextEditor::defaultSpellAsYouTypeMode() == mode) return;
    TQTextEditor::setDefaultSpellAsYouTypeMode(mode);
    adjustSpellingMenu();
}

void TQKavritAppController::buildSpellingMenu(QMenu& menu) {
    // The array index is the mode number, so the order of the titles must match the editor's modes
    // 0, 1 and 2. The macro only marks the strings for translation; tr looks them up when the menu
    // is built.
    const char* const titles[] = {QT_TRANSLATE_NOOP("kavrit::ShellTr", "Don't Check Spelling"),
                                  QT_TRANSLATE_NOOP("kavrit::ShellTr", "Check Spelling per Word"),
                                  QT_TRANSLATE_NOOP("kavrit::ShellTr", "Check Spelling per Paragraph")};
    for (std::int32_t mode = 0; mode < 3; ++mode) {
        QAction* item = menu.addAction(ShellTr::tr(titles[mode]));
        item->setCheckable(true);
        QObject::connect(item, &QAction::triggered, item, [this, mode] {
            // With mode 1 set, clicking "per Word" again unchecks the item, and setSpellingMode
            // returns early because nothing differs. The call after it puts the mark back.
            setSpellingMode(mode);
            // A click checks the item itself; the marks follow the mode.
            adjustSpellingMenu();
        });
        spellingItems_[std::size_t(mode)] = item;
    }
    adjustSpellingMenu();
}

void TQKavritAppController::adjustSpellingMenu() {
    const std::int32_t mode = TQTextEditor::defaultSpellAsYouTypeMode();
    // A mode outside 0 to 2 has no item, so the marks stay as they are. Items are null until
    // buildSpellingMenu has run, which the loop allows for.
    if (mode < 0 || mode > 2) return;
    for (std::int32_t item = 0; item < 3; ++item)
        if (QAction* action = spellingItems_[std::size_t(item)]) action->setChecked(item == mode);
}

void TQKavritAppController::buildHelpMenu(QMenu& menu) {
    menu.addAction(ShellTr::tr("About Kavrit"), [] { TQAboutPanel::sharedPanel().show(); });
    menu.addAction(ShellTr::tr("Privacy..."), [] { TQPrivacyWindow::sharedWindow().showWindow(); });
    menu.addSeparator();
    menu.addAction(ShellTr::tr("Kavrit Help"), [this] { openMakerPage(QStringLiteral("/onlinehelp")); });
    menu.addAction(ShellTr::tr("Training"), [this] { openMakerPage(QStringLiteral("/learn")); });
    menu.addAction(ShellTr::tr("License Agreement"), [this] { openMakerPage(QStringLiteral("/eula-retail")); });
}

void TQKavritAppController::openMakerPage(const QString& path) const {
    QString address = defaults().stringForKey(kTQMakerWebAddress);
    if (address.isEmpty()) return;
    while (address.endsWith(u'/')) address.chop(1);
    // Trailing slashes were cut above and the path brings its own, so an address ending in "//"
    // joined with "/learn" has one slash between them.
    const QUrl url(address + path);
    // An address stored without a scheme stops here too, since its scheme is empty.
    if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http")) return;
    if (options_.openInBrowser)
        options_.openInBrowser(url);
    else
        QDesktopServices::openUrl(url);
}

std::int64_t TQKavritAppController::quickViewPreviewLimit() const {
    // Only 0 is replaced, so a negative limit comes back as stored, and storing 0 reads back as
    // 10.
    const std::int64_t limit = defaults().integerForKey(kTQQuickViewPreviewLimit);
    return limit == 0 ? 10 : limit;
}

void TQKavritAppController::setQuickViewPreviewLimit(std::int64_t limit) {
    defaults().setIntegerForKey(limit, kTQQuickViewPreviewLimit);
}

}  // namespace kavrit
