/*
 * Shows a panel for choosing a template and hands the chosen file to the document controller. The
 * widgets are built once, on the first show, and each show selects the last remembered template
 * again. The Open button, the Return and Enter shortcuts and a double click all end in openButton,
 * while Cancel and Escape end in cancelButton. Both hide the panel before anything else, and
 * closed follows only when no document was opened.
 */
#include "app/window/TQOpenTemplateWindow.h"

#include "app/services/TQKavritBorderlessWindow.h"
#include "app/window/TQKavritDocumentController.h"
#include "app/window/TQTemplateManager.h"
#include "app/window/WindowTr.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

namespace kavrit {

namespace {}  // namespace

TQOpenTemplateWindow::TQOpenTemplateWindow(TQKavritDocumentController& documents, TQOpenTemplateWindowOptions options)
    : documents_(documents), options_(options) {}

// Defined here because the header only forward-declares the window class, and unique_ptr needs the
// complete type to delete it. The browser is declared after the window and so is destroyed before
// it.
TQOpenTemplateWindow::~TQOpenTemplateWindow() = default;

// The pointers in the options are borrowed, so whatever they point to must outlive this object.
TQTemplateManager& TQOpenTemplateWindow::templates() const {
    return options_.templates ? *options_.templates : TQTemplateManager::sharedManager();
}

UserDefaults& TQOpenTemplateWindow::defaults() const {
    return options_.defaults ? *options_.defaults : UserDefaults::standardUserDefaults();
}

void TQOpenTemplateWindow::makeWindow() {
    // Later calls return here; building again would replace the browser and connect the
    // controller's signal a second time.
    if (window_) return;
    auto* view = new QWidget;
    view->resize(800, 560);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 8);
    auto* title = new QLabel(WindowTr::tr("Open Template"));
    QFont font = title->font();
    font.setPixelSize(13);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(22);
    layout->addWidget(title);
    browser_ = std::make_unique<TQFileBrowserController>(templates(), view);
    // From here on the browser can report selection changes, although the Open button is made
    // further down; fileBrowserSelectionChanged therefore checks open_ for null.
    browser_->setDelegate(this);
    layout->addWidget(browser_->splitView(), 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->addStretch(1);
    cancel_ = new QPushButton(WindowTr::tr("Cancel"));
    open_ = new QPushButton(WindowTr::tr("Open"));
    open_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(open_);
    layout->addLayout(buttons);
    // The view is the context object, so these connections end with it.
    QObject::connect(open_, &QPushButton::clicked, view, [this] { openButton(); });
    QObject::connect(cancel_, &QPushButton::clicked, view, [this] { cancelButton(); });
    // Return opens, Escape cancels (the buttons of a panel that is not a dialog).
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, view);
        QObject::connect(shortcut, &QShortcut::activated, view, [this] {
            // The shortcut does not go through the button, so it has to check the enabled state
            // itself.
            if (open_->isEnabled()) openButton();
        });
    }
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), view), &QShortcut::activated, view,
                     [this] { cancelButton(); });

    // One unit more on every side for the content inset set below: a view of 800 by 560 gives a
    // frame of 802 by 562.
    const QSize size = view->size() + QSize(2, 2);
    QRect frame(QPoint(), size);
    // Without a primary screen the frame stays at the origin.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        frame.moveCenter(screen->availableGeometry().center());
    window_ = std::make_unique<TQKavritBorderlessWindow>(frame);
    window_->setWindowTitle(WindowTr::tr("Open Template"));
    window_->setContentInset(1);
    window_->setContentView(view);
    connect(window_.get(), &TQKavritBorderlessWindow::closed, this, &TQOpenTemplateWindow::closed);
    // Covers documents opened by other means while the panel is up. It hides without telling
    // closed, since a document did open.
    connect(&documents_, &TQKavritDocumentController::windowMade, window_.get(), [this] {
        if (window_->isVisible()) hide();
    });
}

void TQOpenTemplateWindow::show() {
    makeWindow();
    UserDefaults& store = defaults();
    browser_->selectItemWithID(store.stringForKey(kTQLastChosenTemplateID),
                               store.stringForKey(kTQLastChosenSubfolderID));
    window_->show();
    window_->raise();
    window_->activateWindow();
    browser_->focusOnBrowser();
    emit shown();
}

void TQOpenTemplateWindow::hide() {
    if (window_) window_->hide();
}

void TQOpenTemplateWindow::openButton() {
    hide();
    if (!browser_) return;
    const QString templateID = browser_->selectedItemID();
    const QString folderID = browser_->selectedSubfolderID();
    // A double click or a direct call can get here with nothing selected; that counts as closing
    // without a document.
    if (templateID.isEmpty()) {
        emit closed();
        return;
    }
    // Stored before opening, so a template that fails to open is still the one selected at the
    // next show.
    defaults().setStringForKey(templateID, kTQLastChosenTemplateID);
    defaults().setStringForKey(folderID, kTQLastChosenSubfolderID);
    Error error;
    if (documents_.openDocumentWithContentsOfURL(templates().templatePathForTemplateID(templateID), true, &error))
        return;
    documents_.presentError(error, WindowTr::tr("Could not open template."));
    emit closed();
}

void TQOpenTemplateWindow::cancelButton() {
    hide();
    emit closed();
}

void TQOpenTemplateWindow::fileBrowserSelectionChanged(TQFileBrowserController& controller) {
    if (open_) open_->setEnabled(!controller.selectedItemID().isEmpty());
}

void TQOpenTemplateWindow::fileBrowserDidDoubleClickItem(TQFileBrowserController&) { openButton(); }

}  // namespace kavrit
