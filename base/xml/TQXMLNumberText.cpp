#include "base/xml/TQXMLNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

qsizetype skipSpace(QStringView s) {
    qsizetype i = 0;
    while (i < s.size() && s[i].isSpace()) ++i;
    return i;
}

template <class T>
T integerValue(QStringView s) {
    qsizetype i = skipSpace(s);
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    // Accumulate towards the sign so the most negative value is reachable.
    T v = 0;
    constexpr T kMax = std::numeric_limits<T>::max();
    constexpr T kMin = std::numeric_limits<T>::min();
    for (; i < s.size() && isDigit(s[i].unicode()); ++i) {
        const T d = static_cast<T>(s[i].unicode() - u'0');
        if (negative) {
            if (v < (kMin + d) / 10) return kMin;
            v = v * 10 - d;
        } else {
            if (v > (kMax - d) / 10) return kMax;
            v = v * 10 + d;
        }
    }
    return v;
}

}  // namespace

std::int32_t TQStringIntValue(QStringView s) { return integerValue<std::int32_t>(s); }
std::int64_t TQStringLongLongValue(QStringView s) { return integerValue<std::int64_t>(s); }

double TQStringDoubleValue(QStringView s) {
    qsizetype i = skipSpace(s);
    std::string text;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        if (negative) text += '-';
        ++i;
    }
    // Decimal magnitude estimate, used only to tell overflow from underflow.
    long long magnitude = 0;
    bool seenNonZero = false;
    int digits = 0;
    for (; i < s.size() && isDigit(s[i].unicode()); ++i, ++digits) {
        text += static_cast<char>(s[i].unicode());
        if (s[i] != u'0') seenNonZero = true;
        if (seenNonZero) ++magnitude;
    }
    if (i < s.size() && s[i] == u'.') {
        text += '.';
        for (++i; i < s.size() && isDigit(s[i].unicode()); ++i, ++digits) {
            text += static_cast<char>(s[i].unicode());
            if (!seenNonZero) {
                if (s[i] == u'0') --magnitude;
                else seenNonZero = true;
            }
        }
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == u'-' || s[j] == u'+')) negativeExponent = s[j++] == u'-';
        if (j < s.size() && isDigit(s[j].unicode())) {
            text += negativeExponent ? "e-" : "e";
            long long exponent = 0;
            for (; j < s.size() && isDigit(s[j].unicode()); ++j) {
                text += static_cast<char>(s[j].unicode());
                exponent = std::min<long long>(exponent * 10 + (s[j].unicode() - u'0'), 1'000'000'000);
            }
            magnitude += negativeExponent ? -exponent : exponent;
        }
    }
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        if (!seenNonZero || magnitude <= 0) return negative ? -0.0 : 0.0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return r.ec == std::errc() ? v : 0;
}

float TQFloatFromDouble(double d) {
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

float TQStringFloatValue(QStringView s) { return TQFloatFromDouble(TQStringDoubleValue(s)); }

bool TQStringBoolValue(QStringView s) {
    qsizetype i = skipSpace(s);
    if (i >= s.size()) return false;
    const char16_t c = s[i].unicode();
    if (c == u'Y' || c == u'y' || c == u'T' || c == u't') return true;
    if (c == u'-' || c == u'+') ++i;
    while (i < s.size() && s[i] == u'0') ++i;
    return i < s.size() && s[i] >= u'1' && s[i] <= u'9';
}
