#pragma once
// Numbers read from element and attribute text, always in the C locale and never through the
// user's locale. Each reads a prefix after leading white space and gives 0 when there is none.

#include <QStringView>

#include <cstdint>

// Optional sign and decimal digits; saturates at the 32-bit limits.
std::int32_t TQStringIntValue(QStringView s);
// The same, 64-bit.
std::int64_t TQStringLongLongValue(QStringView s);
// Optional sign, digits with an optional full stop, an optional exponent. Overflow gives an
// infinity, underflow zero.
double TQStringDoubleValue(QStringView s);
// The double value in single precision.
float TQStringFloatValue(QStringView s);
// True for a text starting with Y, y, T or t, or with a non-zero digit after an optional sign and
// zeros.
bool TQStringBoolValue(QStringView s);

// A double in single precision; values beyond the float range give an infinity.
float TQFloatFromDouble(double d);
