#pragma once
// What the windowing platform gives the editors: the system clipboard, the reading of the HTML
// other programs put there, and the display server's keyboard layout. A program that runs a
// QGuiApplication binds it while it starts (editing/desktop's bindEditingDesktopHooks); without it
// the general pasteboard is one in the process's memory, pasted HTML is not read (a paste takes
// the next type the pasteboard holds) and keycaps come from the default keymap.

#include "platform/foundation/Hook.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace kavrit {

class TQKeyboardLayout;
class TQPasteboard;

class TQEditingPlatform {
public:
    virtual ~TQEditingPlatform() = default;
    // The general pasteboard (TQPasteboard::generalPasteboard).
    virtual TQPasteboard& clipboard() const = 0;
    // Pasted HTML written as RTF for the RTF reader; empty when it reads as no text.
    virtual QByteArray rtfDataWithPastedHTML(const QString& html) const = 0;
    // The display server's keyboard layout; null when it gives none.
    virtual std::unique_ptr<TQKeyboardLayout> serverKeyboardLayout() const = 0;
};

Hook<const TQEditingPlatform*>& TQEditingPlatformHook();

}  // namespace kavrit
