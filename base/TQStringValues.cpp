/*
 * Reads a number from the start of a text and ignores whatever follows it. The integer reader
 * accumulates digits itself and saturates; the 32-bit reader narrows its result. The double reader
 * first copies the accepted characters into a plain ASCII string and lets std::from_chars convert
 * that, so no locale takes part; the float reader narrows that double. The bool reader scans on
 * its own and never computes a value.
 */
#include "base/TQStringValues.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kavrit {

namespace {

// Returns the size of the text when it is all white space, so callers must check the index before
// reading.
qsizetype skip_space(QStringView s) {
    qsizetype i = 0;
    while (i < s.size() && s[i].isSpace()) ++i;
    return i;
}

// Checks the bound itself, which lets the digit loops run to the end of the text. Only ASCII
// digits count, so the later casts to char lose nothing.
bool is_digit(QStringView s, qsizetype i) {
    return i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9');
}

}  // namespace

std::int64_t TQStringIntegerValue(QStringView s) {
    qsizetype i = skip_space(s);
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    // Accumulate as a negative number so that the minimum is reachable.
    std::int64_t value = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    bool overflow = false;
    for (; is_digit(s, i); ++i) {
        const int d = s[i].unicode() - '0';
        if (!overflow) {
            // Tests before multiplying, since signed overflow is undefined. Division truncates
            // toward zero, which gives the exact limit: after 922337203685477580 a digit 8 still
            // fits and lands on the minimum, while a 9 overflows.
            if (value < (kMin + d) / 10)
                overflow = true;
            else
                value = value * 10 - d;
        }
    }
    if (overflow) return negative ? kMin : std::numeric_limits<std::int64_t>::max();
    if (negative) return value;
    // 9223372036854775808 without a minus reaches the minimum without setting the flag, and its
    // negation does not fit 64 bits.
    return value == kMin ? std::numeric_limits<std::int64_t>::max() : -value;
}

double TQStringDoubleValue(QStringView s) {
    qsizetype i = skip_space(s);
    std::string text;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        // A plus is dropped because from_chars rejects a leading one.
        if (s[i] == QLatin1Char('-')) text.push_back('-');
        ++i;
    }
    bool digits = false;
    for (; is_digit(s, i); ++i, digits = true) text.push_back(static_cast<char>(s[i].unicode()));
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        text.push_back('.');
        for (++i; is_digit(s, i); ++i, digits = true) text.push_back(static_cast<char>(s[i].unicode()));
    }
    // Digits on either side of the point suffice, so ".5" and "5." are numbers but "-" and "."
    // give 0.
    if (!digits) return 0;
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) {
            exponent.push_back(static_cast<char>(s[j].unicode()));
            ++j;
        }
        // The exponent is collected apart and joined only once a digit is found, so "3em" reads as
        // 3.
        if (is_digit(s, j)) {
            for (; is_digit(s, j); ++j) exponent.push_back(static_cast<char>(s[j].unicode()));
            text += exponent;
        }
    }
    double value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value untouched: tell overflow from underflow by the decimal
        // position of the first non-zero digit.
        const bool negative = text[0] == '-';
        const auto e = text.find('e');
        const std::string mantissa = text.substr(0, e);
        const auto point = mantissa.find('.');
        const auto first = mantissa.find_first_of("123456789");
        // Counts the places from the first non-zero digit to the point; a minus sign shifts both
        // positions alike. "1e400" gives 1 + 400, an infinity; "0.001e-400" gives 1 - 4 - 400,
        // zero.
        long long magnitude = static_cast<long long>(point == std::string::npos ? mantissa.size() : point) -
                              static_cast<long long>(first);
        if (e != std::string::npos) {
            long long exp = 0;
            const bool minus = text[e + 1] == '-';
            const char* digits = text.data() + e + 1 + (text[e + 1] == '+' || minus);
            // An exponent too long even for 64 bits is replaced by a large one; only the sign of
            // the sum matters.
            if (std::from_chars(digits, text.data() + text.size(), exp).ec != std::errc()) exp = 1LL << 40;
            if (minus) exp = -exp;
            magnitude += exp;
        }
        if (magnitude > 0)
            return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return negative ? -0.0 : 0.0;
    }
    return value;
}

std::int32_t TQStringIntValue(QStringView s) {
    // A value already clamped to 64 bits lies outside the 32-bit range too, so it clamps again to
    // the matching end.
    const std::int64_t v = TQStringIntegerValue(s);
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

float TQFloatFromDouble(double d) {
    // NaN fails both comparisons below, so it is handled first. The range tests must precede the
    // cast, which is undefined for finite values beyond the float range.
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

float TQStringFloatValue(QStringView s) { return TQFloatFromDouble(TQStringDoubleValue(s)); }

// Letters are accepted only without a sign. "-0012" is true; "0.5" is false, because the scan
// stops at the point.
bool TQStringBoolValue(QStringView s) {
    qsizetype i = skip_space(s);
    if (i >= s.size()) return false;
    const char16_t c = s[i].unicode();
    if (c == u'Y' || c == u'y' || c == u'T' || c == u't') return true;
    if (c == u'-' || c == u'+') ++i;
    while (i < s.size() && s[i] == u'0') ++i;
    return i < s.size() && s[i] >= u'1' && s[i] <= u'9';
}

}  // namespace kavrit
