/*
 * Gives callers a palette manager to talk to at any time: the one bound to the hook or, while none
 * is bound, a shared base object that answers as a program without palettes.
 */
#include "app/controls/TQPaletteManagerAccess.h"

#include <QScreen>
#include <QWidget>

namespace kavrit {

void TQPaletteManagerAccess::centerOnVisibleFrameMinusPalettes(QWidget* window) {
    if (!window || !window->screen()) return;
    const QRect available = window->screen()->availableGeometry();
    // A window 400 x 300 on an area centred at (959, 519) is moved to (759, 369).
    window->move(available.center() - QPoint(window->width() / 2, window->height() / 2));
}

Hook<TQPaletteManagerAccess*>& TQPaletteManagerAccessHook() {
    static Hook<TQPaletteManagerAccess*> hook("TQPaletteManagerAccessHook");
    return hook;
}

TQPaletteManagerAccess& TQPaletteManagerAccessShared() {
    static TQPaletteManagerAccess none;
    TQPaletteManagerAccess* bound = TQPaletteManagerAccessHook().get();
    return bound ? *bound : none;
}

}  // namespace kavrit
