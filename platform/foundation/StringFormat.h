#pragma once
// Type-safe formatting with %1, %2 ... placeholders. Every argument is turned into text first and
// all are substituted in one pass, so a number is never taken for a field width and an argument
// that itself holds "%1" is not substituted again.

#include "platform/foundation/Object.h"

#include <QString>

#include <concepts>
#include <string_view>

namespace kavrit {

inline QString TQArgText(const QString& s) { return s; }
inline QString TQArgText(QStringView s) { return s.toString(); }
inline QString TQArgText(const char* s) { return QString::fromUtf8(s); }
inline QString TQArgText(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline QString TQArgText(QChar c) { return QString(c); }
inline QString TQArgText(char c) { return QString(QLatin1Char(c)); }
inline QString TQArgText(bool b) { return b ? QStringLiteral("YES") : QStringLiteral("NO"); }
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) QString TQArgText(T v) { return QString::number(v); }
template <std::floating_point T>
QString TQArgText(T v) {
    return QString::number(static_cast<double>(v), 'g', 17);
}
inline QString TQArgText(const Object* o) { return o ? o->description() : QStringLiteral("(null)"); }
template <class T>
QString TQArgText(const Ref<T>& r) {
    return TQArgText(static_cast<const Object*>(r.get()));
}

template <class... Args>
QString TQFormat(const QString& format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return format;
    } else {
        return format.arg(TQArgText(args)...);
    }
}

}  // namespace kavrit
