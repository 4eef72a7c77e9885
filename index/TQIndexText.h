#pragma once
// Generated index text as plain lines: one line a paragraph, live locators as the page texts they
// show, other placeholders left out. What kavrit-index prints and the window's tests compare.

#include "platform/foundation/AttributedString.h"

#include <QStringList>

namespace kavrit {

QStringList TQIndexTextLines(const AttributedString& text);

}  // namespace kavrit
