#pragma once
// Showing a widget for a window test: its window shown, exposed and active, the widget holding the
// keyboard focus, so that keys, input-method text and clicks reach it as a person's would.

class QWidget;

namespace kavrit::windowtest {

inline constexpr int kWindowWaitMilliseconds = 5000;

// Shows the window of the widget and waits (processing events) until it is exposed and active and
// the widget has the focus (a widget that takes no focus is not waited for). False when that does
// not happen within the time.
[[nodiscard]] bool showAndFocus(QWidget* widget, int timeoutMilliseconds = kWindowWaitMilliseconds);

}  // namespace kavrit::windowtest
