#pragma once
// The numeric value at the start of a text, read the way the platform's string reads it: leading
// white space skipped, an optional sign, then as many digits as follow; no number gives 0. Always
// in the C locale.

#include <QStringView>

#include <cstdint>

namespace kavrit {

// Clamped to the 64-bit range on overflow.
std::int64_t TQStringIntegerValue(QStringView s);
inline std::int64_t TQStringLongLongValue(QStringView s) { return TQStringIntegerValue(s); }
// The same, clamped to the 32-bit range.
std::int32_t TQStringIntValue(QStringView s);
// Digits, an optional fraction after ".", an optional exponent; "inf" and "nan" are not numbers.
// Overflow gives an infinity, underflow zero.
double TQStringDoubleValue(QStringView s);
// The double value in single precision.
float TQStringFloatValue(QStringView s);
// True for a text starting with Y, y, T or t, or with a non-zero digit after an optional sign and
// zeros.
bool TQStringBoolValue(QStringView s);

// A double in single precision; values beyond the float range give an infinity.
float TQFloatFromDouble(double d);

}  // namespace kavrit
