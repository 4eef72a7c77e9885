#pragma once
// The editing platform of programs that run a QGuiApplication (TQEditingPlatform.h): the system
// clipboard (TQClipboardPasteboard.h), pasted HTML read by a QTextDocument (TQPastedHTML.h) and,
// under X11, the server's keymap read through xkbcommon-x11.

namespace kavrit {

class TQEditingPlatform;

// The platform the binding below binds (tests shadow the hook with it).
const TQEditingPlatform& TQDesktopEditingPlatform();

// Binds editing's TQEditingPlatformHook; call before startUp(), on the main thread. The clipboard
// and the server's keymap are reached once a QGuiApplication runs; before that the clipboard holds
// nothing and there is no server layout.
void bindEditingDesktopHooks();

}  // namespace kavrit
