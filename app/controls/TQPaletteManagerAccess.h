#pragma once
// What the controls ask of the floating palettes' manager, which lives above them: the screen
// area left free by the shown palette groups, the palette windows, the group shown in full-screen
// mode, and enabling or hiding every palette while a modal panel runs. The palettes' start-up
// binds the manager; until then (and in programs without palettes) the answers are those of a
// program with no palette: the whole area, no windows, nothing to enable. Main thread only.
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Hook.h"

#include <QRect>
#include <QString>

#include <vector>

class QWidget;

namespace kavrit {

// The view whose area the palette manager places the full-screen palette group in.
class TQTPaletteFullScreenOwnerView {
public:
    virtual ~TQTPaletteFullScreenOwnerView() = default;
    // Qt's screen coordinates; empty without a window.
    virtual QRect paletteAreaOnScreen() const = 0;
};

class TQPaletteManagerAccess {
public:
    virtual ~TQPaletteManagerAccess() = default;
    // The visible frame (y-up screen space) less the shown palette groups on it.
    virtual Rect visibleFrameMinusPalettes(const Rect& visibleFrame) const { return visibleFrame; }
    // Centres the window on the free area of its screen.
    virtual void centerOnVisibleFrameMinusPalettes(QWidget* window);
    virtual std::vector<QWidget*> paletteWindows() const { return {}; }
    virtual bool isPaletteWindow(const QWidget*) const { return false; }
    // The palette group placed in the full-screen window; null for none.
    virtual QWidget* fullScreenPaletteGroup() const { return nullptr; }
    // The width of the group placed in full screen; 0 for none.
    virtual double fullScreenHeapGroupWidth() const { return 0; }
    // Places the full-screen group in its owner view's palette area.
    virtual void positionFullScreenPalette() {}
    // The own full-screen mode: no owner view (null), and back.
    virtual void enterFullscreenForOwnerView(QWidget* /*ownerView*/, bool /*toolbarVisible*/) {}
    virtual void exitFullScreenMode() {}
    virtual void setPalettesEnabled(bool) {}
    virtual void setPalettesHidden(bool) {}
};

Hook<TQPaletteManagerAccess*>& TQPaletteManagerAccessHook();
// The bound manager, else the stand-in without palettes.
TQPaletteManagerAccess& TQPaletteManagerAccessShared();

}  // namespace kavrit
