#pragma once
// The order of index sort texts. Simple sorting compares the whole texts with the given string
// comparison; letter-by-letter and word-by-word sorting compare them slice by slice (the slices of
// TQIndexStringComperatorScanner): at one position an ended text comes first, then a
// parenthesis, a comma, a number, a symbol, letters; numbers compare by value, letter runs by the
// string comparison, two parentheses, commas or symbols compare the same.
//
// The locale comparison of index texts is an ICU collator at secondary strength (case and the
// like ignored), ties broken at tertiary strength, then by code point, so that only equal texts
// compare the same. Pure functions; a comparator is used by one thread at a time.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLocale;

namespace kavrit {

// -1, 0 or +1.
using TQIndexTextComparison = std::function<int(const QString& a, const QString& b)>;

struct TQIndexStringComparisonOptions {
    // A TQIndexSortingType value: 0 simple, 1 letter by letter, 2 word by word.
    std::int32_t sortingType = 1;
    // "/" escapes are honoured in the first, the second text.
    bool firstAllowsEscapes = false;
    bool secondAllowsEscapes = false;
};

int TQIndexCompareSortStrings(const QString& first, const QString& second, TQIndexStringComparisonOptions options,
                              const TQIndexTextComparison& compareLetters);

// Two digit strings (any decimal digits, Arabic-Indic and Persian by their values) by the
// numbers they write, of any length: leading zeros stripped, then the count of digits, then the
// digits.
int TQIndexCompareDigitStrings(const QString& a, const QString& b);

// The case-insensitive comparison of index texts under the locale; the root order without one.
class TQIndexLocaleComparator {
public:
    explicit TQIndexLocaleComparator(const std::optional<QLocale>& locale);
    ~TQIndexLocaleComparator();
    TQIndexLocaleComparator(const TQIndexLocaleComparator&) = delete;
    TQIndexLocaleComparator& operator=(const TQIndexLocaleComparator&) = delete;

    int compare(const QString& a, const QString& b) const;
    TQIndexTextComparison comparison() const {
        return [this](const QString& a, const QString& b) { return compare(a, b); };
    }

private:
    struct Collators;
    std::unique_ptr<Collators> collators_;
};

}  // namespace kavrit
