/*
 * Turns an integer into the text of one numeral notation, each function independent and without
 * shared state. Roman, Hebrew and Greek split the value into decimal digits and look each one up
 * in the tables below, while the Latin letters come from repeated division and the symbol
 * notations repeat one character. Values below 1 are raised to 1 there, since these notations have
 * no zero. The two digit-shifting notations are the exception: they keep zero and negative numbers
 * as they are.
 */
#include "base/TQStringNumerals.h"

#include <algorithm>

namespace kavrit {

namespace {

// These tables are indexed by a decimal digit; the empty entry 0 lets a zero digit add nothing
// without a test.
constexpr const char* kRomanHundreds[10] = {"", "c", "cc", "ccc", "cd", "d", "dc", "dcc", "dccc", "cm"};
constexpr const char* kRomanTens[10] = {"", "x", "xx", "xxx", "xl", "l", "lx", "lxx", "lxxx", "xc"};
constexpr const char* kRomanUnits[10] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};

// Entry 0 is no letter but a filler that keeps index equal to digit, so callers must test for a
// zero digit before appending from here or from the Greek tables.
constexpr char16_t kHebrewUnits[10] = {0, 0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4, 0x05D5, 0x05D6, 0x05D7, 0x05D8};
constexpr char16_t kHebrewTens[10] = {0, 0x05D9, 0x05DB, 0x05DC, 0x05DE, 0x05E0, 0x05E1, 0x05E2, 0x05E4, 0x05E6};
constexpr char16_t kQof = 0x05E7, kResh = 0x05E8, kShin = 0x05E9, kTav = 0x05EA;

constexpr char16_t kGreekUnits[10] = {0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03DB, 0x03B6, 0x03B7, 0x03B8};
constexpr char16_t kGreekTens[10] = {0, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF, 0x03C0, 0x03DF};
constexpr char16_t kGreekHundreds[10] = {0, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7, 0x03C8, 0x03C9, 0x03E1};
constexpr char16_t kGreekLowerNumeralSign = 0x0375;
constexpr char16_t kGreekKeraia = 0x0374;

constexpr std::int64_t kMaxSymbolRepetitions = 100;

// Works on the finished decimal text and moves only ASCII digits, so a minus sign stays. With
// shift 0x630, '0' (0x30) becomes U+0660.
QString shifted_digits(std::int64_t value, char16_t shift) {
    QString s = QString::number(value);
    for (QChar& c : s)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) c = QChar(char16_t(c.unicode() + shift));
    return s;
}

}  // namespace

QString smallCapsRomanNumeralsWithInt(std::int64_t value) {
    if (value < 1) value = 1;
    // The cap keeps a huge value from producing a huge string; the lower three digits are still
    // written. 1994 gives "m", "cm", "xc", "iv".
    QString s(static_cast<qsizetype>(std::min<std::int64_t>(value / 1000, 9)), QLatin1Char('m'));
    const std::int64_t rest = value % 1000;
    s += QLatin1String(kRomanHundreds[rest / 100]);
    s += QLatin1String(kRomanTens[rest / 10 % 10]);
    s += QLatin1String(kRomanUnits[rest % 10]);
    return s;
}

// QString's toUpper ignores the user's locale, so "i" becomes a plain "I" everywhere.
QString capitalRomanNumeralsWithInt(std::int64_t value) { return smallCapsRomanNumeralsWithInt(value).toUpper(); }

QString hebrewNumeralsWithInt(std::int64_t value, bool addGershayim) {
    if (value < 1) value = 1;
    QString s;
    const std::int64_t thousands = std::min<std::int64_t>(value / 1000, 9);
    if (thousands > 0) {
        s.append(QChar(kHebrewUnits[thousands]));
        s.append(QLatin1Char(' '));
    }
    const std::int64_t rest = value % 1000;
    // Hundreds above 400 are sums of the four letters: 700 is 400 + 300, 900 is 400 + 400 + 100.
    // Shorter rows are padded with zeros, which the loop skips.
    static constexpr char16_t hundreds[10][3] = {
        {},           {kQof},        {kResh},       {kShin},      {kTav},
        {kTav, kQof}, {kTav, kResh}, {kTav, kShin}, {kTav, kTav}, {kTav, kTav, kQof}};
    for (char16_t letter : hundreds[rest / 100])
        if (letter) s.append(QChar(letter));
    const std::int64_t below100 = rest % 100;
    // By Hebrew convention 15 and 16 are written 9 + 6 and 9 + 7, not 10 + 5 and 10 + 6, so they
    // must be caught before the general case.
    if (below100 == 15) {
        s.append(QChar(kHebrewUnits[9]));
        s.append(QChar(kHebrewUnits[6]));
    } else if (below100 == 16) {
        s.append(QChar(kHebrewUnits[9]));
        s.append(QChar(kHebrewUnits[7]));
    } else {
        if (below100 / 10) s.append(QChar(kHebrewTens[below100 / 10]));
        if (below100 % 10) s.append(QChar(kHebrewUnits[below100 % 10]));
    }
    if (addGershayim && s.size() > 1) s.insert(s.size() - 1, QLatin1Char('"'));
    return s;
}

QString hebrewNumeralsWithInt(std::int64_t value) { return hebrewNumeralsWithInt(value, true); }

QString smallCapsLatinNumeralsWithInt(std::int64_t value) {
    if (value < 1) value = 1;
    QString s;
    while (value > 0) {
        // The decrement maps 1..26 to 0..25, as there is no zero digit. 28 becomes 27, giving 'b'
        // and a quotient of 1, which becomes 0 and gives 'a': "ab".
        --value;
        s.prepend(QChar(char16_t(u'a' + value % 26)));
        value /= 26;
    }
    return s;
}

QString capitalLatinNumeralsWithInt(std::int64_t value) { return smallCapsLatinNumeralsWithInt(value).toUpper(); }

QString greekNumeralsWithInt(std::int64_t value, bool standard) {
    // Six table positions follow, so a larger value would lose its leading digits.
    value = std::clamp<std::int64_t>(value, 1, 999999);
    static constexpr const char16_t* tables[6] = {kGreekHundreds, kGreekTens, kGreekUnits,
                                                  kGreekHundreds, kGreekTens, kGreekUnits};
    QString s;
    std::int64_t divisor = 100000;
    for (int position = 0; position < 6; ++position, divisor /= 10) {
        const std::int64_t digit = value / divisor % 10;
        if (!digit) continue;
        // Positions 0 to 2 are the thousands group, which reuses the same letters; the sign before
        // each letter tells 1000 from 1.
        if (standard && position < 3) s.append(QChar(kGreekLowerNumeralSign));
        s.append(QChar(tables[position][digit]));
    }
    // The keraia closes the part below 1000, so 2000 gets none.
    if (standard && value % 1000 != 0) s.append(QChar(kGreekKeraia));
    return s;
}

QString arabicIndicNumeralsWithInt(std::int64_t value) { return shifted_digits(value, 0x630); }

QString persianNumeralsWithInt(std::int64_t value) { return shifted_digits(value, 0x6C0); }

QString asteriskNumeralsWithInt(std::int64_t value) {
    return QString(static_cast<qsizetype>(std::clamp<std::int64_t>(value, 1, 100)), QLatin1Char('*'));
}

QString symbolNumeralsWithInt(std::int64_t value) {
    static constexpr char16_t symbols[4] = {u'*', 0x2020, 0x2021, 0x00A7};
    // Counting from 0 makes the remainder pick the symbol and the quotient the repetitions: 6
    // gives k = 5, symbol 1, twice, a doubled dagger.
    const std::int64_t k = value > 1 ? value - 1 : 0;
    const std::int64_t repetitions = std::min(k / 4 + 1, kMaxSymbolRepetitions);
    return QString(static_cast<qsizetype>(repetitions), QChar(symbols[k % 4]));
}

}  // namespace kavrit
