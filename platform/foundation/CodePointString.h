#pragma once
// One code point as text. QString::fromUcs4 takes a leading U+FEFF for a byte order mark and
// drops it, so the text of that one code point would be empty; here it is the character.

#include <QString>

namespace kavrit {

inline QString TQCodePointString(char32_t c) {
    if (c == 0xFEFF) return QString(QChar(0xFEFF));
    return QString::fromUcs4(&c, 1);
}

}  // namespace kavrit
