/*
 * Defines the nine list levels and the eight symbol formats as fixed tables, steps from one level
 * to the next, and turns a format into text. The text methods switch on the plain number, so they
 * also answer for values that have no table row.
 */
#include "model/styles/TQListLevel.h"

namespace kavrit {

namespace {

constexpr TQEnumRow kListLevels[] = {
    {1, "1", nullptr}, {2, "2", nullptr}, {3, "3", nullptr}, {4, "4", nullptr}, {5, "5", nullptr},
    {6, "6", nullptr}, {7, "7", nullptr}, {8, "8", nullptr}, {9, "9", nullptr},
};

// Both text methods below switch on these numbers. A row added without a case there would give the
// bare number and an empty description.
constexpr TQEnumRow kListSymbolFormatTypes[] = {
    {0, "none", nullptr},
    {1, "add-dot", nullptr},
    {2, "add-round-brace", nullptr},
    {3, "add-angle-brace", nullptr},
    {4, "wrap-round-braces", nullptr},
    {5, "wrap-square-braces", nullptr},
    {6, "add-dash", nullptr},
    {7, "add-space-and-dash", nullptr},
};

// Outside Latin-1, so it is wrapped in QChar where the other signs use QLatin1Char.
constexpr char16_t kEnDash = 0x2013;

}  // namespace

TQENUM_DEFINE_INSTANCES(TQListLevel, kListLevels)

const TQListLevel* TQListLevel::incrementListLevel() const {
    // Stops before the lookup, which would log a 10: level 8 gives 9, and 9 stays 9.
    return value() >= 9 ? this : listLevelWithValue(value() + 1);
}

const TQListLevel* TQListLevel::decrementListLevel() const {
    // Unlike the upper end, level 1 gives null, so callers must check the result.
    return value() <= 1 ? nullptr : listLevelWithValue(value() - 1);
}

TQENUM_DEFINE_INSTANCES(TQListSymbolFormatType, kListSymbolFormatTypes)

QString TQListSymbolFormatType::symbolTextForValue(std::int32_t value, const QString& number) {
    // For the number "3", value 4 gives "(3)" and value 5 gives "[3]"; 0 falls to the default and
    // gives "3".
    switch (value) {
    case 1: return number + QLatin1Char('.');
    case 2: return number + QLatin1Char(')');
    case 3: return number + QLatin1Char('>');
    case 4: return QLatin1Char('(') + number + QLatin1Char(')');
    case 5: return QLatin1Char('[') + number + QLatin1Char(']');
    case 6: return number + QChar(kEnDash);
    case 7: return number + QLatin1Char(' ') + QChar(kEnDash);
    default: return number;
    }
}

QString TQListSymbolFormatType::stringDescriptionForValue(std::int32_t value) {
    const QString dash = QString(QChar(kEnDash));
    switch (value) {
    case 0: return TQEnumLocalizedString("None");
    case 1: return QStringLiteral("#.");
    case 2: return QStringLiteral("#)");
    case 3: return QStringLiteral("#>");
    case 4: return QStringLiteral("(#)");
    case 5: return QStringLiteral("[#]");
    case 6: return TQEnumFillFormat(TQEnumLocalizedString("#%@"), {dash});
    // The dash is filled in after localization, so a translation can place it freely.
    case 7: return TQEnumFillFormat(TQEnumLocalizedString("# %@"), {dash});
    default: return QStringLiteral("");
    }
}

}  // namespace kavrit
