/*
 * Turns numbers into text in a chosen notation and describes the notations for the interface. The
 * list notations and the page-number types have separate value tables but share numeralText, which
 * picks the converter for a numeral system. Values 9 to 23 of the list notations bypass it and
 * take a fixed one-character string from a shared array. Descriptions start from a localized text
 * whose "%@" markers are filled with sample characters.
 */
#include "model/vocabulary/TQNumeralNotation.h"

#include "base/TQStringNumerals.h"

#include <array>

namespace kavrit {

namespace {

// Each row holds a value, an identifier and an interface text. The arabic row has to stay first,
// because lookupInstance falls back to the front of the table. The number of "%@" markers in a
// text must match the strings that stringDescription supplies for that value.
constexpr TQEnumRow kNumericNotations[] = {
    {0, "arabic", "Arabic (1, 2, 3, 4)"},
    {1, "roman-caps", "Roman caps (I, II, III, IV)"},
    {2, "roman-small", "Roman (i, ii, iii, iv)"},
    {3, "hebrew", "Hebrew (%@, %@, %@)"},
    {4, "latin-caps", "Latin caps (A, B, C, D)"},
    {5, "lain-small", "Latin (a, b, c, d)"},
    {6, "arabic-indic", "Arabic Indic (%@, %@, %@)"},
    {7, "persian", "Persian (%@, %@, %@)"},
    {8, "greek", "Greek (%@%@, %@%@, %@%@)"},
    {9, "bullet", "%@ Bullet"},
    {10, "white-bullet", "%@ Bullet, white"},
    {11, "white-square", "%@ Square, white"},
    {12, "white-diamond", "%@ Diamond, white"},
    {14, "black-square", "%@ Square"},
    {15, "lower-right-shadowed-white-square", "%@ Square, shadowed"},
    {16, "black-diamond", "%@ Diamond"},
    {17, "black-diamond-white-x", "%@ Diamond, cross"},
    {18, "rightwards-three-d-arrow", "%@ Arrow, 3D"},
    {20, "checkmark", "%@ Checkmark"},
    {21, "heavy-checkmark", "%@ Checkmark, heavy"},
    {22, "black-star", "%@ Star"},
    {13, "dash", "%@ Dash"},
    {19, "blank", "Blank"},
    {23, "asterisk", "%@ Asterisk"},
    {24, "greek-academy", "Greek (academy) (%@, %@, %@)"},
};

// The symbol range is contiguous and must match kSymbolCodePoints in length: 23 - 9 + 1 = 15.
constexpr std::int32_t kFirstSymbol = 9;
constexpr std::int32_t kLastSymbol = 23;
// Academic Greek lies just past the symbols, so every range test on numeral systems has to name it
// separately from 0 to 8.
constexpr std::int32_t kGreekAcademy = 24;

// The symbols of values 9 to 23, by value.
constexpr std::array<char16_t, 15> kSymbolCodePoints = {
    0x2022, 0x25E6, 0x25A1, 0x25C7, 0x2013, 0x25A0, 0x2751, 0x25C6,
    0x2756, 0x27A2, 0x0020, 0x2713, 0x2714, 0x2605, 0x002A,
};

// The fifteen one-character strings, made once and shared for the run.
const std::array<QString, 15>& symbolStrings() {
    static const std::array<QString, 15> strings = [] {
        std::array<QString, 15> out;
        for (std::size_t i = 0; i < kSymbolCodePoints.size(); ++i) out[i] = QString(QChar(kSymbolCodePoints[i]));
        return out;
    }();
    return strings;
}

bool isSymbol(std::int32_t value) { return value >= kFirstSymbol && value <= kLastSymbol; }

// Needs a value that isSymbol accepts, since the index is value - 9. Value 13 gives index 4, the
// dash U+2013, and 19 gives index 10, a space. A value of 8 would become -1 and wrap to a huge
// unsigned index.
const QString& symbolString(std::int32_t value) {
    return symbolStrings()[static_cast<std::size_t>(value - kFirstSymbol)];
}

// Joins UTF-16 units into one string, so the sample characters can be given as code points.
QString chars(std::initializer_list<char16_t> units) {
    QString s;
    for (char16_t u : units) s += QChar(u);
    return s;
}

// Number text of the numeral systems 0-8 and academic Greek (24); a null string for others.
QString numeralText(std::int64_t number, std::int32_t notation) {
    switch (notation) {
    case 0: return QString::number(number);
    case 1: return capitalRomanNumeralsWithInt(number);
    case 2: return smallCapsRomanNumeralsWithInt(number);
    case 3: return hebrewNumeralsWithInt(number);
    case 4: return capitalLatinNumeralsWithInt(number);
    case 5: return smallCapsLatinNumeralsWithInt(number);
    case 6: return arabicIndicNumeralsWithInt(number);
    case 7: return persianNumeralsWithInt(number);
    // Both Greek notations use the same converter and differ only in its flag: true here, false
    // for academic Greek.
    case 8: return greekNumeralsWithInt(number, true);
    case kGreekAcademy: return greekNumeralsWithInt(number, false);
    default: return QString();
    }
}

// Values 0 to 8 mean the same as in kNumericNotations, but 9 is academic Greek here and the bullet
// there. A page-number type therefore can't be passed on as a notation without mapping 9 to 24.
constexpr TQEnumRow kPageNumberTypes[] = {
    {0, "arabic", "Arabic"},
    {1, "roman-caps", "Uppercase Roman"},
    {2, "roman-small", "Lowercase Roman"},
    {4, "latin-caps", "Uppercase Latin"},
    {5, "latin-small", "Lowercase Latin"},
    {3, "hebrew", "Hebrew"},
    {6, "arabic-indic", "Arabic Indic"},
    {7, "persian", "Persian"},
    {8, "greek", "Greek"},
    {9, "greek-academy", "Greek (academy)"},
};

}  // namespace

// ---- TQNumericNotationType --------------------------------------------------------------------

TQEnumInstances TQNumericNotationType::getInstances() {
    static const Table TQNumericNotationType_Instances = [] {
        const Table table = makeTable(std::span<const TQEnumRow>(kNumericNotations));
        // Called for its side effect: the symbol strings are already made by the time the table is
        // first handed out.
        symbolStrings();
        return table;
    }();
    return TQNumericNotationType_Instances;
}

// Tries the ordinary lookup first and answers the first entry when it finds nothing. The result is
// null only when the table itself is empty.
const TQEnum* TQNumericNotationType::lookupInstance(std::int32_t value, TQEnumInstances instances) {
    if (const TQEnum* found = TQEnum::lookupInstance(value, instances)) return found;
    return instances.empty() ? nullptr : instances.front().instance;
}

std::vector<const TQNumericNotationType*> TQNumericNotationType::allNumbericInstances() {
    std::vector<const TQNumericNotationType*> out;
    // Skips 9 to 23, which show a symbol instead of the number.
    for (std::int32_t value : {0, 1, 2, 3, 4, 5, 6, 7, 8, kGreekAcademy}) out.push_back(lookup(value));
    return out;
}

QString TQNumericNotationType::stringWithInt(std::int64_t number) const {
    // Symbols are tested first, so the number has no effect on them: value 9 gives the bullet for
    // 1 and for 500 alike.
    if (isSymbol(value())) return symbolString(value());
    const QString text = numeralText(number, value());
    // A null text becomes an empty, non-null string, so a notation that numeralText doesn't know
    // still yields a usable string.
    return text.isNull() ? QStringLiteral("") : text;
}

QString TQNumericNotationType::stringDescription() const {
    const QString format = localizedTextIn(kNumericNotations);
    switch (value()) {
    case 3: return TQEnumFillFormat(format, {chars({0x05D0}), chars({0x05D1}), chars({0x05D2})});
    case 6: return TQEnumFillFormat(format, {chars({0x0666}), chars({0x0665}), chars({0x0661})});
    case 7: return TQEnumFillFormat(format, {chars({0x06F1}), chars({0x06F5}), chars({0x06F6})});
    // The text for value 8 has three pairs of markers, so each letter is followed by its numeral
    // sign U+0374, making six strings. Academic Greek below shows the bare letters and needs
    // three.
    case 8:
        return TQEnumFillFormat(format, {chars({0x03B1}), chars({0x0374}), chars({0x03B2}), chars({0x0374}),
                                         chars({0x03B3}), chars({0x0374})});
    case kGreekAcademy: return TQEnumFillFormat(format, {chars({0x03B1}), chars({0x03B2}), chars({0x03B3})});
    case 19: return format;  // "Blank" has no symbol in its text
    // The numeral systems that reach this point, such as arabic and Roman, have their samples
    // written out in the text and return it unchanged.
    default: return isSymbol(value()) ? TQEnumFillFormat(format, {symbolString(value())}) : format;
    }
}

// ---- TQPageNumberType -------------------------------------------------------------------------

TQENUM_DEFINE_INSTANCES(TQPageNumberType, kPageNumberTypes)

QString TQPageNumberType::pageNumberStringWithPageNumber(std::int64_t pageNumber, std::int32_t type) {
    // The upper bound is 9 rather than 24, because this is a page-number type. Type 1 with page 4
    // gives "IV", while type 24 gives "#".
    if (type < 0 || type > 9) return QStringLiteral("#");
    // Page-number types 0-8 write as the numeric notations of the same values, 9 as academic Greek.
    return numeralText(pageNumber, type == 9 ? kGreekAcademy : type);
}

QString TQPageNumberType::stringDescription() const { return localizedTextIn(kPageNumberTypes); }

}  // namespace kavrit
