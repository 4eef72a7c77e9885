#pragma once
// The main window: the last activated top-level widget that can become main. Qt knows only the
// active window, so palettes, popovers and other tool windows taking the focus would make every
// window look inactive; the tracker ignores them and keeps the window behind them main. A main
// window that hides or goes away leaves no main window until another one is activated. Changes
// are the signals windowDidResignMain and windowDidBecomeMain, the old main window's first. The
// tracker watches activations from its first use on: start-up calls shared() before any window
// shows. Main thread only.
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace kavrit {

class TQMainWindowTracker final : public QObject {
    Q_OBJECT
public:
    static TQMainWindowTracker& shared();

    QWidget* mainWindow() const { return main_; }
    // The widget's top-level window is the main window.
    bool isMainWindow(const QWidget* widget) const;
    // Ordinary windows and dialogs can; tool windows, popups, tool tips, splash screens and
    // frameless panels marked with Qt::WindowDoesNotAcceptFocus cannot.
    static bool canBecomeMain(const QWidget* window);
    // Redraws the widget whenever its window becomes or resigns main, as long as the widget lives.
    static void redrawOnMainChanges(QWidget* widget);

signals:
    void windowDidResignMain(QWidget* window);
    void windowDidBecomeMain(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TQMainWindowTracker();
    void setMainWindow(QWidget* window);
    QPointer<QWidget> main_;
};

}  // namespace kavrit
