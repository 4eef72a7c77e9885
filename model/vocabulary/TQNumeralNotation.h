#pragma once
// How a number is written: the notations of list symbols, automatic-title numbers and line
// numbers (nine numeral systems, academic Greek and fifteen fixed symbols that stand in for the
// number), and the notations of page numbers (the ten numeral systems only).

#include "model/vocabulary/TQEnum.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQNumericNotationType final : public TQEnumKind<TQNumericNotationType> {
    TQENUM_CLASS(TQNumericNotationType)
public:
    // A value without an entry gives "arabic" (the base lookup still logs the miss).
    static const TQNumericNotationType* numericNotationTypeWithValue(std::int32_t value) { return lookup(value); }
    static const TQEnum* lookupInstance(std::int32_t value, TQEnumInstances instances);
    // The notations that really write the number: values 0-8 and 24, in that order.
    static std::vector<const TQNumericNotationType*> allNumbericInstances();

    // The number in this notation; the symbol notations (9-23) answer their symbol whatever the
    // number.
    QString stringWithInt(std::int64_t number) const;
    QString stringDescription() const override;
};

class TQPageNumberType final : public TQEnumKind<TQPageNumberType> {
    TQENUM_CLASS(TQPageNumberType)
public:
    static const TQPageNumberType* pageNumberTypeWithValue(std::int32_t value) { return lookup(value); }
    // The page number in the notation of a page-number type value; "#" for a value without one.
    static QString pageNumberStringWithPageNumber(std::int64_t pageNumber, std::int32_t type);
    QString stringDescription() const override;
};

}  // namespace kavrit
