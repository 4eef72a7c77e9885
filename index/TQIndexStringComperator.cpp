/*
 * Orders index sort texts in two layers. TQIndexCompareSortStrings moves two scanners forward in
 * step and returns at the first pair of slices that differ, handing number slices to
 * TQIndexCompareDigitStrings and letter slices to the comparison passed in.
 * TQIndexLocaleComparator provides such a comparison from two ICU collators made for one locale at
 * different strengths. Its constructor may leave a collator empty, and compare then goes on to the
 * next one and finally to plain QString order.
 */
#include "index/TQIndexStringComperator.h"

#include "model/content/TQIndexStringComperatorScanner.h"

#include "base/Log.h"

#include <QLocale>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace kavrit {

namespace {

int sign(std::int64_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// The digit values of a number slice, leading zeros dropped.
std::vector<int> digitValues(const QString& digits) {
    // Reads code points, not UTF-16 units, so a decimal digit outside the BMP counts once. Zeros
    // alone leave the vector empty, which makes "0" and "000" equal.
    std::vector<int> values;
    for (const char32_t c : digits.toUcs4()) {
        const int v = QChar::digitValue(c);
        if (v < 0) continue;
        if (values.empty() && v == 0) continue;
        values.push_back(v);
    }
    return values;
}

int codePointOrder(const QString& a, const QString& b) {
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    // UTF-16 order differs from code point order only above the surrogates; the texts compare
    // equal first in the collator anyway, so this only has to be total.
    return sign(c);
}

}  // namespace

int TQIndexCompareDigitStrings(const QString& a, const QString& b) {
    const std::vector<int> x = digitValues(a);
    const std::vector<int> y = digitValues(b);
    // Without leading zeros the longer number is the larger, and nothing is converted to an
    // integer that could overflow: "0012" gives {1, 2} and sorts before "100" because 2 digits are
    // fewer than 3.
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return 0;
}

int TQIndexCompareSortStrings(const QString& first, const QString& second, TQIndexStringComparisonOptions options,
                              const TQIndexTextComparison& compareLetters) {
    // Type 0 never reaches the scanners, so digits are not compared by value and the escape flags
    // are not read.
    if (options.sortingType == 0) return compareLetters(first, second);
    TQIndexStringComperatorScanner a(first);
    TQIndexStringComperatorScanner b(second);
    // Both scanners need the same mode or their slices would not line up.
    a.setLetterByLetter(options.sortingType == 1);
    b.setLetterByLetter(options.sortingType == 1);
    a.setAllowEscapes(options.firstAllowsEscapes);
    b.setAllowEscapes(options.secondAllowsEscapes);
    for (;;) {
        std::int32_t typeA = 0;
        std::int32_t typeB = 0;
        const QString sliceA = a.nextSlice(&typeA);
        const QString sliceB = b.nextSlice(&typeB);
        // The numeric order of the scanner's slice types is the sort order itself, so renumbering
        // them would reorder indexes.
        if (typeA != typeB) return typeA < typeB ? -1 : 1;
        switch (typeA) {
        case TQIndexStringComperatorScanner::None: return 0;
        case TQIndexStringComperatorScanner::Number:
            if (const int c = TQIndexCompareDigitStrings(sliceA, sliceB)) return c;
            break;
        case TQIndexStringComperatorScanner::Letters:
            if (const int c = compareLetters(sliceA, sliceB)) return c;
            break;
        default: break;
        }
    }
}

struct TQIndexLocaleComparator::Collators {
    std::unique_ptr<icu::Collator> secondary;
    std::unique_ptr<icu::Collator> tertiary;
};

TQIndexLocaleComparator::TQIndexLocaleComparator(const std::optional<QLocale>& locale)
    : collators_(std::make_unique<Collators>()) {
    const icu::Locale where =
        locale ? icu::Locale::createCanonical(locale->name().toUtf8().constData()) : icu::Locale::getRoot();
    // The pairs hold pointers to the two members, so resetting through them fills collators_
    // itself.
    for (auto [collator, strength] : {std::pair{&collators_->secondary, icu::Collator::SECONDARY},
                                      std::pair{&collators_->tertiary, icu::Collator::TERTIARY}}) {
        UErrorCode status = U_ZERO_ERROR;
        collator->reset(icu::Collator::createInstance(where, status));
        if (U_FAILURE(status) || !*collator) {
            TQLog_imp(1, QStringLiteral("index: no collator for %1 (%2)"), QString::fromLatin1(where.getName()),
                      QString::fromLatin1(u_errorName(status)));
            // This strength stays null while the loop still tries the other one; compare skips
            // null entries.
            collator->reset();
            continue;
        }
        (*collator)->setStrength(strength);
    }
}

TQIndexLocaleComparator::~TQIndexLocaleComparator() = default;

int TQIndexLocaleComparator::compare(const QString& a, const QString& b) const {
    const icu::UnicodeString x(reinterpret_cast<const UChar*>(a.utf16()), int32_t(a.size()));
    const icu::UnicodeString y(reinterpret_cast<const UChar*>(b.utf16()), int32_t(b.size()));
    // Secondary must come first: "emile" and "Emile" tie there and are split by the tertiary
    // collator, whereas "Émile" already differs by its accent. A comparison that ends in an error
    // counts as a tie.
    for (const auto* collator : {collators_->secondary.get(), collators_->tertiary.get()}) {
        if (!collator) continue;
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = collator->compare(x, y, status);
        if (U_SUCCESS(status) && r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
    }
    return codePointOrder(a, b);
}

}  // namespace kavrit
