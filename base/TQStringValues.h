#pragma once
// The numeric value at the start of a text, read the way the platform's string reads it: leading
// white space skipped, an optional sign, then as many digits as follow; no number gives 0. Always
// in the C locale.

#include <QStringView>

#include <cstdint>

// Clamped to the 64-bit range on overflow.
std::int64_t TQStringIntegerValue(QStringView s);
// Digits, an optional fraction after ".", an optional exponent; "inf" and "nan" are not numbers.
double TQStringDoubleValue(QStringView s);
