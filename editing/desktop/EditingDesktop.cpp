/*
 * Supplies the desktop versions of the services editing asks of its platform: clipboard, HTML
 * conversion and the X server's keyboard layout. A single DesktopPlatform object forwards each
 * request, and binding stores its address in the hook.
 */
#include "editing/desktop/EditingDesktop.h"

#include "editing/desktop/TQClipboardPasteboard.h"
#include "editing/desktop/TQPastedHTML.h"

#include "editing/TQEditingPlatform.h"
#include "editing/TQKeycap.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace kavrit {

namespace {

std::unique_ptr<TQKeyboardLayout> x11ServerLayout() {
    // Other platforms, such as Wayland, have no X connection to ask, and null tells the caller
    // there is no server layout.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // The XKB extension has to be set up on the connection before the keyboard device can be
    // queried.
    if (!connection ||
        !xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return nullptr;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    // The library reports a failed lookup as -1.
    if (device < 0) return nullptr;
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) return nullptr;
    return TQKeyboardLayout::withKeymap(
        context, xkb_x11_keymap_new_from_device(context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

class DesktopPlatform final : public TQEditingPlatform {
public:
    TQPasteboard& clipboard() const override { return clipboard_; }
    QByteArray rtfDataWithPastedHTML(const QString& html) const override { return TQRTFDataWithPastedHTML(html); }
    std::unique_ptr<TQKeyboardLayout> serverKeyboardLayout() const override { return x11ServerLayout(); }

private:
    // Mutable because the const accessor hands out a non-const reference for writing.
    mutable TQClipboardPasteboard clipboard_;
};

}  // namespace

const TQEditingPlatform& TQDesktopEditingPlatform() {
    // Built on the first call and kept until the program exits, so the address given to the hook
    // stays valid.
    static const DesktopPlatform platform;
    return platform;
}

void bindEditingDesktopHooks() { TQEditingPlatformHook().bind(&TQDesktopEditingPlatform()); }

}  // namespace kavrit
