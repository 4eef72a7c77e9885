/*
 * Moves a document's content view out of its normal window into a frameless window above a
 * full-screen background, and back again. Entering and leaving each tell the client before and
 * after, and hold reentranceProtection_ above zero throughout. In between, palette changes, loss
 * of activation and mouse moves reach the controller, which lays the window out again, leaves the
 * mode or shows the menu bar. The content view and menu bar come from the client, so they must
 * leave the document window before it is deleted.
 */
#include "app/controls/TQFullScreenController.h"

#include "app/controls/TQPaletteManagerAccess.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>

#include <cmath>

namespace kavrit {
namespace {

constexpr int kAnimationMilliseconds = 200;
// The pointer this close to the screen's top edge shows the menu bar.
constexpr int kMenuBarEdge = 2;

QRect mainScreenFrame() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// Screen updates of the windows held back for the length of a switch.
class UpdatesSuspended {
public:
    explicit UpdatesSuspended(QWidget* window) : window_(window) {
        if (window_) window_->setUpdatesEnabled(false);
    }
    ~UpdatesSuspended() {
        if (window_) window_->setUpdatesEnabled(true);
    }
    UpdatesSuspended(const UpdatesSuspended&) = delete;
    UpdatesSuspended& operator=(const UpdatesSuspended&) = delete;

private:
    // A QPointer, since client calls made during the switch might destroy the window before
    // updates are turned back on.
    QPointer<QWidget> window_;
};

class CounterScope {
public:
    explicit CounterScope(int& counter) : counter_(counter) { ++counter_; }
    ~CounterScope() { --counter_; }
    CounterScope(const CounterScope&) = delete;
    CounterScope& operator=(const CounterScope&) = delete;

private:
    int& counter_;
};

}  // namespace

TQFullScreenBackgroundWindow::TQFullScreenBackgroundWindow(const QColor& color)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), color_(color) {
    // Qt then skips erasing behind the window, which obliges paintEvent to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TQFullScreenBackgroundWindow::setFullscreenBackgroundColor(const QColor& color) {
    color_ = color;
    update();
}

void TQFullScreenBackgroundWindow::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), color_); }

TQFullScreenDocumentWindow::TQFullScreenDocumentWindow(QWidget* documentContentView, QWidget* background)
    : QWidget(background, Qt::Window | Qt::FramelessWindowHint), content_(documentContentView) {
    if (!documentContentView) return;
    resize(documentContentView->size());
    documentContentView->setParent(this);
    documentContentView->setGeometry(rect());
    // setParent hides a widget, so the content has to be shown again.
    documentContentView->show();
}

void TQFullScreenDocumentWindow::performClose() { emit closeRequested(); }

void TQFullScreenDocumentWindow::closeEvent(QCloseEvent* event) {
    if (closingAllowed_) return QWidget::closeEvent(event);
    event->ignore();
    performClose();
}

void TQFullScreenDocumentWindow::resizeEvent(QResizeEvent*) {
    // The parent test leaves the content alone once it has been given back to another window.
    if (content_ && content_->parentWidget() == this) content_->setGeometry(rect());
    if (menuBar_) menuBar_->setGeometry(0, 0, width(), menuBar_->sizeHint().height());
}

void TQFullScreenDocumentWindow::setMenuBar(QMenuBar* menuBar) {
    menuBar_ = menuBar;
    if (!menuBar) return;
    // Becoming a child hands the bar's deletion to this window, which is why exitFullScreenMode
    // detaches it first.
    menuBar->setParent(this);
    menuBar->setGeometry(0, 0, width(), menuBar->sizeHint().height());
    menuBar->hide();
}

void TQFullScreenDocumentWindow::setMenuBarShown(bool shown) {
    if (!menuBar_) return;
    menuBar_->setVisible(shown);
    if (shown) menuBar_->raise();
}

TQFullScreenController::TQFullScreenController(TQFullScreenControllerClient* client) : client_(client) {
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) applicationDidResignActive();
    });
}

// Leaving the mode calls the client, so the client has to outlive a controller that is still in
// it.
TQFullScreenController::~TQFullScreenController() {
    // Leaving the mode returns the content to the normal window instead of stranding it.
    exitFullScreenMode();
}

void TQFullScreenController::paletteGroupWillShow() {
    // The group is not yet visible at this point, so the layout is told true instead of asking
    // paletteGroupVisible.
    if (reacting()) layoutAnimated(true);
}

void TQFullScreenController::paletteGroupDidHide() {
    if (reacting()) layoutAnimated(false);
}

void TQFullScreenController::paletteTabDisplayDidChange() {
    if (reacting()) layoutAnimated(paletteGroupVisible());
}

bool TQFullScreenController::paletteGroupVisible() const {
    const QWidget* group = TQPaletteManagerAccessShared().fullScreenPaletteGroup();
    return group && group->isVisible();
}

void TQFullScreenController::enterFullScreenMode() {
    if (inFullScreenMode_) return;
    const UpdatesSuspended updates(client_->normalWindow());
    const CounterScope switching(reentranceProtection_);
    client_->willEnterFullScreenMode();
    background_ = new TQFullScreenBackgroundWindow(client_->backgroundColorForFullScreen());
    if (QScreen* screen = QGuiApplication::primaryScreen()) background_->setScreen(screen);
    background_->setGeometry(mainScreenFrame());
    documentWindow_ = new TQFullScreenDocumentWindow(client_->detachDocumentContentViewForFullScreen(), background_);
    connect(documentWindow_, &TQFullScreenDocumentWindow::closeRequested, this,
            &TQFullScreenController::documentWindowShouldClose);
    documentWindow_->setMenuBar(client_->fullScreenMenuBar());
    documentWindow_->addActions(client_->fullScreenActions());
    background_->showFullScreen();
    documentWindow_->show();
    if (QWidget* normal = client_->normalWindow()) normal->hide();
    TQPaletteManagerAccessShared().enterFullscreenForOwnerView(nullptr, false);
    layoutScreenWithPalettesVisible(paletteGroupVisible(), false);
    qApp->installEventFilter(this);
    inFullScreenMode_ = true;
    client_->didEnterFullScreenMode();
}

void TQFullScreenController::exitFullScreenMode() {
    if (!inFullScreenMode_) return;
    const UpdatesSuspended updates(client_->normalWindow());
    // inFullScreenMode_ stays true until near the end of this method, so the counter alone keeps a
    // deactivation or palette signal raised by the switching windows from starting a second exit
    // or a layout.
    const CounterScope switching(reentranceProtection_);
    client_->willExitFullScreenMode();
    qApp->removeEventFilter(this);
    if (documentWindow_) {
        if (QMenuBar* bar = documentWindow_->menuBar()) {
            bar->hide();
            bar->setParent(nullptr);
        }
        // Must come before the window is deleted: the content is its child and would be destroyed
        // with it.
        client_->reattachDocumentContentViewForFullScreen(documentWindow_->documentContentView());
    }
    if (QWidget* normal = client_->normalWindow()) normal->show();
    if (documentWindow_) {
        // Without this, closeEvent would ignore the close and emit closeRequested, asking the
        // client about closing the document.
        documentWindow_->allowClosing();
        documentWindow_->close();
        delete documentWindow_.data();
    }
    if (background_) {
        background_->close();
        delete background_.data();
    }
    TQPaletteManagerAccessShared().exitFullScreenMode();
    inFullScreenMode_ = false;
    client_->didExitFullScreenMode();
}

void TQFullScreenController::layoutScreenWithPalettesVisible(bool palettesVisible, bool animate) {
    if (!documentWindow_) return;
    const QRect screen = mainScreenFrame();
    const Size bottomLeft = bottomLeftMargin(), topRight = topRightMargin();
    double roomWidth = screen.width() - (bottomLeft.width + topRight.width);
    const double roomHeight = screen.height() - (bottomLeft.height + topRight.height);
    if (palettesVisible) {
        const QWidget* group = TQPaletteManagerAccessShared().fullScreenPaletteGroup();
        // A 1920 by 1080 screen leaves 1908 by 1068 inside margins of 6. A group 300 wide takes
        // 306 more, its width and a gap, which leaves 1602.
        roomWidth -= (group ? group->width() : 0) + topRight.width;
    }
    const Size size = client_->constrainFullScreenWindowSize(MakeSize(roomWidth, roomHeight));
    // These offsets count upward from the screen's bottom edge, with the centring part floored to
    // whole units. A 1000 by 800 window in a room of 1602 by 1068 gets upX 6 + 301 = 307 and upY 6
    // + 134 = 140.
    const double upX = bottomLeft.width + std::floor(static_cast<float>((roomWidth - size.width) / 2));
    const double upY = bottomLeft.height + std::floor(static_cast<float>((roomHeight - size.height) / 2));
    // Flips to Qt's downward y: on a screen 1080 high, 1080 - 140 - 800 puts the top at 140.
    targetFrame_ =
        QRect(static_cast<int>(screen.x() + upX), static_cast<int>(screen.y() + screen.height() - upY - size.height),
              static_cast<int>(size.width), static_cast<int>(size.height));
    if (animate && documentWindow_->isVisible()) {
        // With no start value the animation runs from the window's geometry at that moment, so a
        // layout asked for midway continues from there. targetFrame_ already holds the end.
        auto* animation = new QPropertyAnimation(documentWindow_, "geometry", documentWindow_);
        animation->setDuration(kAnimationMilliseconds);
        animation->setEndValue(targetFrame_);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        documentWindow_->setGeometry(targetFrame_);
    }
    // The background goes first: raising it last would cover the document window.
    if (background_) background_->raise();
    documentWindow_->raise();
}

void TQFullScreenController::layoutAnimated(bool palettesVisible) {
    layoutScreenWithPalettesVisible(palettesVisible, true);
}

void TQFullScreenController::documentSizeShouldChange() { layoutAnimated(paletteGroupVisible()); }

void TQFullScreenController::refreshBackgroundColor() {
    if (inFullScreenMode_ && background_)
        background_->setFullscreenBackgroundColor(client_->backgroundColorForFullScreen());
}

void TQFullScreenController::applicationDidResignActive() {
    if (reacting()) exitFullScreenMode();
}

void TQFullScreenController::documentWindowShouldClose() {
    // The answer may arrive after the controller is gone, so the callback holds a QPointer and
    // checks it.
    QPointer<TQFullScreenController> self(this);
    client_->canCloseDocument([self](bool shouldClose) {
        if (!self || !shouldClose) return;
        self->exitFullScreenMode();
        self->client_->closeDocument();
    });
}

void TQFullScreenController::pointerMoved(QPoint globalPosition) {
    if (!documentWindow_ || !documentWindow_->menuBar()) return;
    QMenuBar* bar = documentWindow_->menuBar();
    // Between the edge and the bar's bottom nothing changes, so the pointer can travel to the
    // menus. On a screen starting at 0, with the bar spanning 6 to 30, y up to 2 shows it, 3 to 30
    // leaves it as it is and 31 hides it.
    if (globalPosition.y() - mainScreenFrame().top() <= kMenuBarEdge)
        documentWindow_->setMenuBarShown(true);
    else if (bar->isVisible() && globalPosition.y() > bar->mapToGlobal(QPoint(0, bar->height())).y())
        documentWindow_->setMenuBarShown(false);
}

bool TQFullScreenController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) pointerMoved(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    return QObject::eventFilter(watched, event);
}

}  // namespace kavrit
