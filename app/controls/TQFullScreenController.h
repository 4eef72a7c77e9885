#pragma once
// The own full-screen mode of a document: a frameless background window covering the main screen
// in the full-screen colour (showFullScreen, over the desktop's panels), and the document's window
// content moved into a frameless document window transient above it, centred in the room left of
// the full-screen palette group. The client's menu bar, when it has one, shows at the top of the
// document window while the pointer is within 2 points of the screen's top edge. The application
// losing activation leaves the mode; a palette group showing or hiding lays the window out again.
// Screen updates are held back (setUpdatesEnabled) while the mode switches. A controller released
// in the mode first leaves it, so the content returns to the normal window. Main thread only.
#include "platform/foundation/Geometry.h"

#include <QColor>
#include <QList>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class QAction;

namespace kavrit {

class TQFullScreenControllerClient {
public:
    virtual ~TQFullScreenControllerClient() = default;
    // The window content, taken out of the normal window.
    virtual QWidget* detachDocumentContentViewForFullScreen() = 0;
    virtual void reattachDocumentContentViewForFullScreen(QWidget* view) = 0;
    virtual Size constrainFullScreenWindowSize(Size size) = 0;
    virtual QWidget* normalWindow() = 0;
    virtual QColor backgroundColorForFullScreen() = 0;
    virtual void willEnterFullScreenMode() = 0;
    virtual void didEnterFullScreenMode() = 0;
    virtual void willExitFullScreenMode() = 0;
    virtual void didExitFullScreenMode() = 0;
    // The document's close question, answered through the callback (at once or later).
    virtual void canCloseDocument(std::function<void(bool)> answer) = 0;
    virtual void closeDocument() = 0;
    // Shown at the top while the pointer is at the screen's top edge; not owned. None by default.
    virtual QMenuBar* fullScreenMenuBar() { return nullptr; }
    // The commands' actions of the normal window (the menu bar's registry's), added to the
    // full-screen window so that their keys work there too; not owned. None by default.
    virtual QList<QAction*> fullScreenActions() { return {}; }
};

class TQFullScreenBackgroundWindow final : public QWidget {
    Q_OBJECT

public:
    explicit TQFullScreenBackgroundWindow(const QColor& color);
    void setFullscreenBackgroundColor(const QColor& color);
    const QColor& backgroundColor() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

// Closing it asks the controller (closeRequested) instead of closing.
class TQFullScreenDocumentWindow final : public QWidget {
    Q_OBJECT

public:
    TQFullScreenDocumentWindow(QWidget* documentContentView, QWidget* background);
    QWidget* documentContentView() const { return content_; }
    void performClose();
    void setMenuBar(QMenuBar* menuBar);
    QMenuBar* menuBar() const { return menuBar_; }
    void setMenuBarShown(bool shown);
    // The controller closes it for good.
    void allowClosing() { closingAllowed_ = true; }

signals:
    // Close was asked for; the window stays until its controller closes it.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> content_;
    QPointer<QMenuBar> menuBar_;
    bool closingAllowed_ = false;
};

class TQFullScreenController final : public QObject {
    Q_OBJECT

public:
    explicit TQFullScreenController(TQFullScreenControllerClient* client);
    ~TQFullScreenController() override;

    static Size topRightMargin() { return MakeSize(6, 6); }
    static Size bottomLeftMargin() { return MakeSize(6, 6); }

    void enterFullScreenMode();
    void exitFullScreenMode();
    bool inFullScreenMode() const { return inFullScreenMode_; }
    TQFullScreenDocumentWindow* fullScreenDocumentWindow() const { return documentWindow_; }
    TQFullScreenBackgroundWindow* fullScreenBackgroundWindow() const { return background_; }

    // Places the document window; the frame it goes to (Qt's screen coordinates), reached at once
    // without animation.
    void layoutScreenWithPalettesVisible(bool palettesVisible, bool animate);
    QRect documentWindowTargetFrame() const { return targetFrame_; }
    void documentSizeShouldChange();
    void refreshBackgroundColor();

    // The application became inactive: leaves the mode, except while the mode switches.
    void applicationDidResignActive();
    // Shows the menu bar at the screen's top edge and hides it once the pointer leaves it.
    void pointerMoved(QPoint globalPosition);

    // The palettes, which live above the controls: their maker connects the palette manager's
    // heapGroupWillShow, heapGroupDidHide and tabDisplayDidChange to these. In the mode, the
    // document window makes room for the palettes or takes it back.
    void paletteGroupWillShow();
    void paletteGroupDidHide();
    void paletteTabDisplayDidChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool reacting() const { return inFullScreenMode_ && reentranceProtection_ == 0; }
    bool paletteGroupVisible() const;
    void layoutAnimated(bool palettesVisible);
    void documentWindowShouldClose();

    TQFullScreenControllerClient* client_;
    bool inFullScreenMode_ = false;
    int reentranceProtection_ = 0;
    QPointer<TQFullScreenBackgroundWindow> background_;
    QPointer<TQFullScreenDocumentWindow> documentWindow_;
    QRect targetFrame_;
};

}  // namespace kavrit
