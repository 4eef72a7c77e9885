#pragma once
// The enumerations of the index model. Each value is a shared instance looked up by value (nothing,
// logged, outside the table) and read from XML by its word (an unknown word gives the first entry);
// the descriptions are the localized menu texts.

#include "model/vocabulary/TQEnum.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// How index entries are sorted.
class TQIndexSortingType final : public TQEnumKind<TQIndexSortingType> {
    TQENUM_CLASS(TQIndexSortingType)
public:
    static const TQIndexSortingType* indexSortingTypeWithValue(std::int32_t value) { return lookup(value); }
    static QString erxmlTag() { return QStringLiteral("index-sorting-type"); }
    QString stringDescription() const override;
};

// Whether entries starting with numbers or symbols get groups of their own.
class TQIndexNumbersAndSymbolsGroupHandlingType final : public TQEnumKind<TQIndexNumbersAndSymbolsGroupHandlingType> {
    TQENUM_CLASS(TQIndexNumbersAndSymbolsGroupHandlingType)
public:
    static const TQIndexNumbersAndSymbolsGroupHandlingType*
    indexNumbersAndSymbolsGroupHandlingTypeWithValue(std::int32_t value) {
        return lookup(value);
    }
    static QString erxmlTag() { return QStringLiteral("index-numbers-and-symbols-handling-type"); }
    QString stringDescription() const override;
};

// How sub-entries are laid out.
class TQIndexLayoutType final : public TQEnumKind<TQIndexLayoutType> {
    TQENUM_CLASS(TQIndexLayoutType)
public:
    static const TQIndexLayoutType* indexLayoutTypeWithValue(std::int32_t value) { return lookup(value); }
    static QString erxmlTag() { return QStringLiteral("index-layout-type"); }
    QString stringDescription() const override;
};

// What a cross reference of an index record points to: another record, or free text.
class TQIndexRecordReferenceType final : public TQEnumKind<TQIndexRecordReferenceType> {
    TQENUM_CLASS(TQIndexRecordReferenceType)
public:
    static const TQIndexRecordReferenceType* indexRecordReferenceTypeWithValue(std::int32_t value) {
        return lookup(value);
    }
    static QString erxmlTag() { return QStringLiteral("index-record-reference-type"); }
    QString stringDescription() const override;
};

// How the second number of a page range is abbreviated.
class TQIndexLocatorRangeAbbreviationType final : public TQEnumKind<TQIndexLocatorRangeAbbreviationType> {
    TQENUM_CLASS(TQIndexLocatorRangeAbbreviationType)
public:
    static const TQIndexLocatorRangeAbbreviationType* indexLocatorAbbreviationTypeWithValue(std::int32_t value) {
        return lookup(value);
    }
    static QString erxmlTag() { return QStringLiteral("index-locator-range-abbreviation-type"); }
    QString stringDescription() const override;
};

// The kind of locator an index mark or a manual locator gives.
class TQIndexMarkType final : public TQEnumKind<TQIndexMarkType> {
    TQENUM_CLASS(TQIndexMarkType)
public:
    static const TQIndexMarkType* indexMarkTypeWithValue(std::int32_t value) { return lookup(value); }
    static QString erxmlTag() { return QStringLiteral("index-mark-type"); }
    QString stringDescription() const override;
};

// How much text an index mark covers.
class TQIndexMarkScope final : public TQEnumKind<TQIndexMarkScope> {
    TQENUM_CLASS(TQIndexMarkScope)
public:
    static const TQIndexMarkScope* indexMarkScopeWithValue(std::int32_t value) { return lookup(value); }
    static QString erxmlTag() { return QStringLiteral("index-mark-scope"); }
    QString stringDescription() const override;
};

}  // namespace kavrit
