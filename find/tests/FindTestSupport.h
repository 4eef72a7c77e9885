/*
 * Wraps the factories of the regex elements so that a test can write a pattern as nested calls,
 * such as root({lit(u"go")}), and turns ranges into short texts that compare and print easily.
 */
#pragma once
// Short names for building expressions in tests.

#include "find/TQRegex.h"

#include <QString>

#include <initializer_list>

namespace kavrit {

namespace findtest {

// Reads up to the terminating zero, so a literal can't contain a zero character.
inline TQRegex::Element lit(const char16_t* text) {
    return TQRegexLiteral::literalWithString(QString::fromUtf16(text));
}

inline Ref<const TQRegexGroup> root(std::initializer_list<TQRegex::Element> elements) {
    return TQRegexGroup::groupWithElements(TQRegex::Elements(elements));
}

inline Ref<const TQRegexGroup> group(std::initializer_list<TQRegex::Element> elements,
                                     TQRegexGroupSettings settings = {}) {
    return TQRegexGroup::groupWithElements(TQRegex::Elements(elements), std::move(settings));
}

// Repeats are not greedy unless the caller passes its own.
inline TQRegex::Element digit(TQRegexRepeats repeats = {.greedy = false}, bool negated = false) {
    return makeRef<TQRegexDigit>(TQRegexClassSettings{.negated = negated, .repeats = repeats});
}

inline TQRegex::Element anyCharacter(TQRegexRepeats repeats) { return makeRef<TQRegexAnyCharacter>(repeats); }

// The ranges as "location,length" texts, "-" for a group that captured nothing.
inline QString rangeText(Range r) {
    // An empty match is still a range, such as "4,0", and stays distinct from "-".
    return r.isNotFound() ? QStringLiteral("-") : QStringLiteral("%1,%2").arg(r.location).arg(r.length);
}

}  // namespace findtest

}  // namespace kavrit
