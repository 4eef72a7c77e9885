#pragma once
// The level of a list paragraph (1 to 9) and the way the number of a list item is wrapped into
// its symbol text.

#include "model/vocabulary/TQEnum.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQListLevel final : public TQEnumKind<TQListLevel> {
    TQENUM_CLASS(TQListLevel)
public:
    // Levels 1-9; any other value is logged and gives nothing.
    static const TQListLevel* listLevelWithValue(std::int32_t value) { return lookup(value); }
    static const TQListLevel* lowestLevel() { return lookup(1); }
    // The next level; level 9 answers itself.
    const TQListLevel* incrementListLevel() const;
    // The previous level; level 1 answers nothing.
    const TQListLevel* decrementListLevel() const;
    // The value as decimal text.
    QString listLevel() const { return QString::number(value()); }
    // The element a level is written as.
    static QString erxmlTag() { return QStringLiteral("list-level"); }
};

class TQListSymbolFormatType final : public TQEnumKind<TQListSymbolFormatType> {
    TQENUM_CLASS(TQListSymbolFormatType)
public:
    static const TQListSymbolFormatType* listSymbolFormatTypeWithValue(std::int32_t value) { return lookup(value); }
    // The number wrapped by the format of a value ("1." for 1); a value without a format gives
    // the number alone.
    static QString symbolTextForValue(std::int32_t value, const QString& number);
    // The menu text, with # for the number ("#)"); the empty string for a value without a format.
    static QString stringDescriptionForValue(std::int32_t value);
    QString stringDescription() const override { return stringDescriptionForValue(value()); }
    static QString erxmlTag() { return QStringLiteral("list-symbol-format-type"); }
};

}  // namespace kavrit
