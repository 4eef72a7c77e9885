// The document window: the view in its scroll area, the commands, the title; the plain Qt host
// and the edit delegate over the language manager.

#include "app/window/TQKavritDocumentWindow.h"

#include "app/window/TQDocumentQuickIndexClient.h"

#include "app/views/TQDocumentParagraphUI.h"
#include "app/window/TQDocumentExports.h"
#include "app/window/TQDocumentPrinting.h"
#include "app/window/TQDocumentToolbar.h"
#include "app/window/TQDocumentValidation.h"
#include "app/window/TQDocumentZoomClient.h"
#include "app/window/WindowTr.h"

#include "app/palettes/TQParagraphToolbarController.h"
#include "app/views/TQMarginRulerView.h"

#include "app/autotitleui/TQAutotitleSetupList.h"
#include "app/styleui/TQStyleSetManager.h"

#include "model/styles/TQDocumentStyleEnvironment.h"

#include "app/controls/TQKavritUIColorManager.h"
#include "app/controls/TQPlainTextWidgets.h"
#include "app/services/TQTextLanguageManager.h"

#include "editing/multipart/TQMultipartEditor.h"

#include "interchange/rtf/TQRTFFontManager.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <cmath>

namespace kavrit {

// The window takes ownership of the document. Its parts and commands are built first, the title
// and the shared registrations follow, and the saved settings come last because they act on the
// widgets set up before them.
TQKavritDocumentWindow::TQKavritDocumentWindow(std::unique_ptr<TQKavritDocument> document, QWidget* parent)
    : QWidget(parent), document_(std::move(document)) {
    // close() only hides the widget. The window is held by a unique_ptr from open(), so Qt
    // deleting it as well would free it twice.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setupWindow();
    setupFullScreen();
    setupFileCommands();

    // The signal reports later changes of name only, so the title is also set once by hand.
    connect(document_.get(), &TQKavritDocument::displayNameChanged, this, &TQKavritDocumentWindow::updateTitle);
    updateTitle();
    TQKavritDocumentManagers::shared().registerDocument(*document_);
    TQFindSetClients::registerClient(this);

    // The saved settings; the caret where the document was saved, else at the start.
    setupUIAndViewSettingsFromSaved(false);
}

// Takes the window out of everything that points at it from outside before any member is
// destroyed: the find set clients, the shared zoom manager, the quick index panel and the document
// itself.
TQKavritDocumentWindow::~TQKavritDocumentWindow() {
    TQFindSetClients::unregisterClient(this);
    // The connection goes before the link is cleared, so a late focus change can't put the find
    // field's commands back into the chain.
    disconnect(findFieldFocus_);
    chain_.setResponder(TQResponderChain::Link::FrontEditor, nullptr);
    // The member is tested directly, since zoomClient() would make a client just to resign it. The
    // quick index client below is handled the same way.
    if (zoomClient_) TQZoomManager::sharedManager().resignFrontClient(zoomClient_.get());
    if (TQQuickIndexPanel* quickIndex = TQQuickIndexPanel::existingPanel())
        if (quickIndexClient_) quickIndex->resignFrontClient(quickIndexClient_.get());
    // The window's members go before its connections would.
    disconnect(document_.get(), nullptr, this, nullptr);
    // document_ is declared first, so it is destroyed last of the members and outlives the panes,
    // while the child widgets go later still, in the QWidget destructor. Its pointers to them are
    // cleared here so that its own destruction can't reach a pane already gone.
    document_->validation().setWindow(nullptr);
    document_->setPanes(nullptr);
    document_->setDocumentView(nullptr);
}

void TQKavritDocumentWindow::setupFileCommands() {
    windowCommands_.addCommand(TQCommandId::SaveDocument, [this] { document_->saveDocument(); });
    windowCommands_.addCommand(TQCommandId::SaveDocumentAs, [this] { document_->saveDocumentAs(); });
    windowCommands_.addCommand(TQCommandId::PerformClose, [this] { close(); });
    windowCommands_.addCommand(TQCommandId::RunPageLayout, [this] { document_->printing().runPageLayout(); });
    windowCommands_.addCommand(TQCommandId::PrintDocument,
                               [this] { document_->printing().printShowingPrintPanel(true); });
    // Each handler keeps its own copy of the format. The loop variable is a reference that ends
    // with its iteration, so capturing it by reference would dangle when the command runs.
    for (const auto& exported : {std::pair{TQCommandId::ExportPlainText, TQExportFormat::plainText},
                                 std::pair{TQCommandId::ExportRTF, TQExportFormat::rtf},
                                 std::pair{TQCommandId::ExportWordFormat, TQExportFormat::word},
                                 std::pair{TQCommandId::ExportOpml, TQExportFormat::opml},
                                 std::pair{TQCommandId::ExportPDF, TQExportFormat::pdf}})
        windowCommands_.addCommand(exported.first,
                                   [this, format = exported.second] { document_->exports().beginExport(format); });
}

// The file is read and its lock claimed before a window exists, so either failure returns null and
// simply drops the document.
std::unique_ptr<TQKavritDocumentWindow> TQKavritDocumentWindow::open(const QString& path, TQKavritDocumentHost& host,
                                                                     Error* error, TQKavritDocumentOptions options) {
    // Set whatever the caller passed; options is a by-value copy, so the caller's own is
    // untouched.
    options.readsFile = true;
    auto document = std::make_unique<TQKavritDocument>(host, options);
    if (!document->readFromPath(path, QString(), error)) return nullptr;
    // A lock not obtained is reported as a cancelled open, which presentError of the plain host
    // passes over without a message.
    if (!document->claimFileLock()) {
        TQSetError(error, TQUserCancelledErrorMake());
        return nullptr;
    }
    return std::make_unique<TQKavritDocumentWindow>(std::move(document));
}

void TQKavritDocumentWindow::updateTitle() {
    // Qt replaces the [*] placeholder with its modified mark while windowModified is set, and with
    // nothing otherwise.
    setWindowTitle(document_->displayName() + QStringLiteral("[*]"));
    setWindowModified(document_->isDocumentEdited());
}

void TQKavritDocumentWindow::closeEvent(QCloseEvent* event) {
    // A running find set refuses the close before the host is asked, so no question appears for a
    // window that can't close anyway.
    if (findSetRunning_ || !document_->host().documentShouldClose(*document_)) {
        event->ignore();
        return;
    }
    document_->windowWillClose();
    QWidget::closeEvent(event);
    // Told last, after the document's own closing work and the base class, so nothing here touches
    // the window once the host has been informed.
    document_->host().documentDidClose(*document_);
}

void TQKavritDocumentWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const double zoom = document_->documentModel().viewSettings().nominalZoomPercent;
    // Only the stored values 1 and 2 depend on the window's size here; at 100, for example, a
    // resize leaves the view's options alone. Both are exact as doubles, so comparing with == is
    // reliable.
    if (zoom == 1 || zoom == 2) syncDocumentViewToViewOptions();
}

void TQKavritDocumentWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // ActivationChange arrives on gaining and on losing activation, so the buttons follow both
    // ways, while the block below acts on gaining only.
    if (event->type() == QEvent::ActivationChange) setBottomBarButtonEnabled(isActiveWindow());
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        windowDidBecomeKey();
        windowDidBecomeMain();
        TQFindSetClients::clientBecameKey(this);
    }
    if (event->type() == QEvent::WindowStateChange) adjustToWindowViewOptions();
}

// ---- The plain Qt host

int TQKavritWidgetsDocumentHost::runAlert(const TQAlert& alert) {
    QMessageBox box(alert.style == TQAlert::Style::critical        ? QMessageBox::Critical
                    : alert.style == TQAlert::Style::informational ? QMessageBox::Information
                                                                   : QMessageBox::Warning,
                    alert.title.isEmpty() ? alert.message : alert.title, alert.message, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setInformativeText(alert.informativeText);
    TQShowPlainText(box);
    std::vector<QPushButton*> buttons;
    for (const QString& title : alert.buttons) {
        // Beside a Cancel the other answers discard (Don't Save).
        const int index = int(buttons.size());
        // The first button accepts, even if it is named as the cancel button. With Save, Cancel,
        // Don't Save and cancelButton 1, the roles are accept, reject, destructive; without a
        // cancelButton every later button rejects.
        const QMessageBox::ButtonRole role = index == 0 ? QMessageBox::AcceptRole
                                             : !alert.cancelButton || index == *alert.cancelButton
                                                 ? QMessageBox::RejectRole
                                                 : QMessageBox::DestructiveRole;
        // Kept in the alert's order, as the result is an index into it; the box may arrange
        // buttons differently on screen by their roles.
        buttons.push_back(box.addButton(title, role));
    }
    if (!buttons.empty()) box.setDefaultButton(buttons.front());
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // one. An index out of range leaves the choice of escape button to Qt.
    if (alert.cancelButton && *alert.cancelButton >= 0 && std::size_t(*alert.cancelButton) < buttons.size())
        box.setEscapeButton(buttons[std::size_t(*alert.cancelButton)]);
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return kTQAlertFirstButtonReturn + int(i);
    // Reached when no listed button was clicked: the answer is then the last one, so three buttons
    // give first + 2. The max keeps an empty list from wrapping below zero and gives first + 0.
    return kTQAlertFirstButtonReturn + int(std::max<std::size_t>(buttons.size(), 1) - 1);
}

void TQKavritWidgetsDocumentHost::presentError(const Error& error, const QString& operation) {
    // A cancelled operation is the user's own choice and is not announced.
    if (TQIsUserCancelledError(error)) return;
    TQRunPlainWarning(QApplication::activeWindow(),
                      operation == u"save" ? WindowTr::tr("The document could not be saved.")
                                           : WindowTr::tr("The document could not be opened."),
                      error.text());
}

QString TQKavritWidgetsDocumentHost::savePathForDocument(TQKavritDocument& document, const QString& suggestedName) {
    // An untitled document has no folder yet and starts in Documents; a titled one starts beside
    // its present file. Cancelling the dialog returns an empty string.
    const QString folder = document.isUntitled() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                                 : QFileInfo(document.filePath()).absolutePath();
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), WindowTr::tr("Save"),
                                        folder + u'/' + suggestedName, WindowTr::tr("Kavrit documents (*.kavrit)"));
}

QString TQKavritWidgetsDocumentHost::backupFolderPath() {
    return TQApplicationSupportResourceManager::sharedManager().composeReasourceFolderPathWhileCreatingFolders(
        QStringLiteral("Backup"));
}

bool TQKavritWidgetsDocumentHost::moveToTrash(const QString& path) { return QFile::moveToTrash(path); }

// ---- The edit delegate

Ref<TQStyleSet> TQKavritEditDelegate::getDefaultStyleSet() const {
    return TQStyleSetManager::sharedManager().getDefaultStyleSet();
}

Ref<TQTextLanguage> TQKavritEditDelegate::defaultLanguage() const {
    Ref<TQTextLanguage> language = TQTextLanguageManager::sharedManager().defaultLanguage();
    return language ? language : TQTextLanguage::noneLanguage();
}

// The const_cast is there because the environment takes a mutable style set. The local reference
// keeps the environment alive throughout the lookup, which receives only a raw pointer.
Ref<const TQAutotitleSetup> TQKavritEditDelegate::getDefaultAutotitleSetup(const TQStyleSet& styleSet) const {
    // The setup's formats hold styles, matched against the set while the setup is read.
    const auto environment = makeRef<TQDocumentStyleEnvironment>(Ref<TQStyleSet>(const_cast<TQStyleSet*>(&styleSet)));
    return TQAutotitleSetupList::sharedList().getDefaultSetup(environment.get());
}

// An unknown code falls back in two steps: to the default language, and through defaultLanguage()
// to the none language if there is no default.
Ref<TQTextLanguage> TQKavritEditDelegate::languageForRTFLanguageCode(std::int32_t code) const {
    Ref<TQTextLanguage> language = TQTextLanguageManager::sharedManager().languageForRTFLanguageCode(code);
    return language ? language : defaultLanguage();
}

std::int32_t TQKavritEditDelegate::rtfLanguageCodeForLanguage(const TQTextLanguage& language) const {
    return TQTextLanguageManager::sharedManager().rtfLanguageCodeForLanguage(&language);
}

bool TQKavritEditDelegate::resolveRTFFontTable(Object& fontTable, bool checkPostscriptNames, bool blockPanel) const {
    return TQRTFFontManager::resolveFontTableObject(fontTable, checkPostscriptNames, blockPanel);
}

// The hyperlink colour the user chose in the preferences (blue by default).
Ref<const TQColorValue> TQKavritEditDelegate::defaultHyperlinkColor() const {
    // Read anew on each call, so a changed preference shows in the next colour asked for.
    const TQContextColor color =
        TQKavritUIColorManager::sharedManager().defaultColorForType(kTQKavritHyperlinkColorType).color;
    return TQColorValue::withRGBA(color.red, color.green, color.blue, color.alpha);
}

}  // namespace kavrit
