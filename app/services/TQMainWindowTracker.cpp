/*
 * An application-wide event filter turns window activation, hiding and destruction into one
 * tracked main window. The filter hands each change to setMainWindow, which stores it and emits
 * the two signals, and redrawOnMainChanges hangs widget repaints on those. The application object
 * must exist before the first call of shared(), since the constructor installs the filter on it.
 */
#include "app/services/TQMainWindowTracker.h"

#include <QApplication>
#include <QEvent>

namespace kavrit {

TQMainWindowTracker& TQMainWindowTracker::shared() {
    static TQMainWindowTracker* tracker = new TQMainWindowTracker;  // lives as long as the program
    return *tracker;
}

TQMainWindowTracker::TQMainWindowTracker() {
    qApp->installEventFilter(this);
    // A window activated before the filter was installed sends no further event for it, so the
    // active one is the starting value.
    if (QWidget* active = QApplication::activeWindow(); active && canBecomeMain(active)) main_ = active;
}

bool TQMainWindowTracker::canBecomeMain(const QWidget* window) {
    if (!window || !window->isWindow()) return false;
    if (window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) return false;
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

void TQMainWindowTracker::redrawOnMainChanges(QWidget* widget) {
    // The window is looked up at each signal, so a widget moved to another top-level window
    // follows that one.
    const auto redrawForOwnWindow = [widget](QWidget* window) {
        if (window == widget->window()) widget->update();
    };
    TQMainWindowTracker& tracker = shared();
    connect(&tracker, &TQMainWindowTracker::windowDidResignMain, widget, redrawForOwnWindow);
    connect(&tracker, &TQMainWindowTracker::windowDidBecomeMain, widget, redrawForOwnWindow);
}

bool TQMainWindowTracker::isMainWindow(const QWidget* widget) const {
    return widget && main_ && widget->window() == main_.data();
}

bool TQMainWindowTracker::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (widget->isWindow() && canBecomeMain(widget)) setMainWindow(widget);
        break;
    case QEvent::Hide:
    case QEvent::Destroy:
        if (widget == main_.data()) setMainWindow(nullptr);
        break;
    default: break;
    }
    return false;
}

void TQMainWindowTracker::setMainWindow(QWidget* window) {
    if (main_.data() == window) return;
    QWidget* old = main_.data();
    // Stored before either signal goes out, so a slot that calls isMainWindow gets the new answer.
    main_ = window;
    if (old) emit windowDidResignMain(old);
    if (window) emit windowDidBecomeMain(window);
}

}  // namespace kavrit
