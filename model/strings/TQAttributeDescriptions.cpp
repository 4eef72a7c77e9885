/*
 * Turns a dictionary of attributes into one line of text, such as a name, a colon and a value for
 * each attribute shown. Each kind of attribute pairs an ordered list of keys with two tables, one
 * of names and one of number formats, and all kinds go through describeAttributesFromList. The key
 * list decides what appears and in which order; the tables decide only the wording. Values take
 * one of two ways: with a format they are read as a number and filled in, without one they
 * describe themselves. The tables are built on first use and then kept, so their localized texts
 * stay as they were at that moment.
 */
#include "model/strings/TQAttributeDescriptions.h"

#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQFloat.h"

#include "base/TQFoundationAdditions.h"
#include "base/archive/TQColorValue.h"

#include <cstdint>
#include <initializer_list>

namespace kavrit {

// The first matching kind wins, so a value that describes itself is asked before the plain string
// and number cases. A kind not listed gives a null string, and describeAttributesFromList then
// writes the name alone.
QString TQAttributeValueStringDescription(const Object& value) {
    if (const auto* v = dynamic_cast<const TQStringDescribing*>(&value)) return v->stringDescription();
    if (const auto* v = dynamic_cast<const String*>(&value)) return v->string();
    if (const auto* v = dynamic_cast<const Number*>(&value)) return v->description();
    // Below the model's vocabulary: described here.
    if (const auto* v = dynamic_cast<const TQColorValue*>(&value)) {
        const TQRGBAColor c = v->rgba();
        // Only red, green and blue are passed on, so two colours that differ in opacity alone read
        // the same.
        return stringDescription(TQRGBColor{c.Red, c.Green, c.Blue});
    }
    return QString();
}

// A value of another kind counts as 0. Giving a format to a key whose values are not numeric
// therefore prints a plausible but false number, such as "0.0 pt" for "%.1f pt".
double TQAttributeValueFloat(const Object& value) {
    if (const auto* v = dynamic_cast<const Number*>(&value)) return tqfloatValue(*v);
    if (const auto* v = dynamic_cast<const TQFloat*>(&value)) return v->tqfloatValue();
    if (const auto* v = dynamic_cast<const String*>(&value)) return tqfloatValue(*v);
    return 0;
}

// Reads the format itself and never hands it to printf, so an unexpected conversion in a
// translated text comes out as written instead of reading a missing argument. For "%.1f%%" and
// 87.5, the first conversion gives "87.5" and the doubled sign gives "%", together "87.5%". Only
// one number is available, so a second conversion stays literal.
QString TQAttributeFillNumberFormat(const QString& format, double number) {
    QString out;
    bool filled = false;
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = format[i];
        // A percent sign that ends the format has nothing to convert and is copied like any other
        // character.
        if (c != QLatin1Char('%') || i + 1 >= n) {
            out += c;
            ++i;
            continue;
        }
        if (format[i + 1] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            i += 2;
            continue;
        }
        // "%" [ "." digits ] "f", or "%" [ "l" ] ("d" | "i").
        qsizetype j = i + 1;
        // Six decimals is what C uses for a bare "%f". A dot without digits, as in "%.f", means 0.
        int precision = 6;
        bool hasPrecision = false;
        if (j < n && format[j] == QLatin1Char('.')) {
            ++j;
            int digits = 0;
            precision = 0;
            // isDigit also accepts digits of other scripts, for which subtracting '0' would give
            // nonsense, hence the ASCII test. At most two digits are read: in "%.123f" the 3 is
            // then taken for the conversion, does not match, and the whole text stays literal.
            while (j < n && format[j].isDigit() && format[j].unicode() < 0x80 && digits < 2) {
                precision = precision * 10 + (format[j].unicode() - '0');
                ++j;
                ++digits;
            }
            hasPrecision = true;
        }
        bool isLong = false;
        if (!hasPrecision && j < n && format[j] == QLatin1Char('l')) {
            isLong = true;
            ++j;
        }
        // At the end of the format this is a null character, which matches no conversion.
        const QChar conversion = j < n ? format[j] : QChar();
        // The "l" belongs to whole numbers only, so "%lf" is not taken, just as "%.1d" is not.
        const bool isFloat = !isLong && conversion == QLatin1Char('f');
        const bool isWhole = !hasPrecision && (conversion == QLatin1Char('d') || conversion == QLatin1Char('i'));
        // Copies only the percent sign and goes on right after it, so the rest is scanned afresh:
        // "%5d" comes out unchanged, and in "%x%d" the second conversion still gets the number.
        if (filled || (!isFloat && !isWhole)) {
            out += c;
            ++i;
            continue;
        }
        // QString::number writes a point as decimal separator whatever the user's locale, so only
        // the words around the number follow the language.
        out += isWhole ? TQWholeNumberText(number) : QString::number(number, 'f', precision);
        filled = true;
        i = j + 1;
    }
    return out;
}

// Goes through keys, not through the dictionary, so the order is stable and attributes outside the
// list are silently left out. With separator ", " and terminator ".", a font size of 12 followed
// by a tracking of 5 gives "Font size: 12.0 pt, Tracking: 5." in English. The separator is written
// before an entry once another has been written, so skipped keys leave no stray one.
QString describeAttributesFromList(const Dictionary& attributes, const TQAttributeKeyGroup& keys,
                                   const TQAttributeTextTable& names, const TQAttributeTextTable& formats,
                                   const QString& seperator, const QString& terminator) {
    QString out;
    bool wroteAny = false;
    for (const QString& key : keys) {
        const Object* value = attributes.rawObjectForKey(key);
        if (!value) continue;
        const auto nameEntry = names.constFind(key);
        // A listed key without a name still shows, as the localized "Unknown"; to hide a key its
        // name must be present and empty.
        const QString name = nameEntry != names.constEnd() ? nameEntry.value() : TQEnumLocalizedString("Unknown");
        if (name.isEmpty()) continue;

        QString valueText;
        const auto formatEntry = formats.constFind(key);
        // Three cases: no entry lets the value describe itself, an empty format drops the value
        // and keeps the name, and other formats take the value as a number.
        if (formatEntry != formats.constEnd()) {
            if (!formatEntry.value().isEmpty())
                valueText = TQAttributeFillNumberFormat(formatEntry.value(), TQAttributeValueFloat(*value));
        } else {
            valueText = TQAttributeValueStringDescription(*value);
        }

        if (wroteAny) out += seperator;
        out += name;
        if (!valueText.isEmpty()) {
            out += QStringLiteral(": ");
            out += valueText;
        }
        wroteAny = true;
    }
    // Nothing written means no terminator either, so callers can test the result for emptiness.
    if (wroteAny) out += terminator;
    return out;
}

namespace {

// One row of a kind's tables: key, English name, English format (nullptr: no format entry).
struct DescriptionRow {
    // A reference, so the key must outlive the row. Rows last only for the makeTables call, and
    // the tables hold their own entries afterwards.
    const QString& key;
    const char* name;
    const char* format;
};

struct DescriptionTables {
    TQAttributeTextTable names;
    TQAttributeTextTable formats;
};

// Names and formats are both localized here, so a translation may move the unit or the number, but
// it must keep a conversion that TQAttributeFillNumberFormat knows or the number is lost.
DescriptionTables makeTables(std::initializer_list<DescriptionRow> rows) {
    DescriptionTables tables;
    for (const DescriptionRow& row : rows) {
        tables.names.insert(row.key, TQEnumLocalizedString(row.name));
        // A null format must not become an entry: as an empty one it would suppress the value
        // instead of letting it describe itself.
        if (row.format) tables.formats.insert(row.key, TQEnumLocalizedString(row.format));
    }
    return tables;
}

// Numbers are shown as stored, with no scaling on the way: a secondary font scale of 90 reads
// "90.0%", one of 0.9 reads "0.9%". The order of rows has no effect on the text. A function-local
// static is built once even when threads meet here, and not before the first call, when the keys
// are needed.
const DescriptionTables& characterTables() {
    static const DescriptionTables tables = makeTables({
        {kCharacterStyleKey, "Character style", nullptr},
        {kCharacterStyleVariationKey, "Variation", nullptr},
        {kTextLanguageKey, "Language", nullptr},
        {kMarkerKey, "Marker", nullptr},
        {kCharacterMainFontKey, "Font", nullptr},
        {kCharacterMainSizeKey, "Font size", "%.1f pt"},
        {kCharacterSecondaryFontScriptKey, "Secondary font Script", nullptr},
        {kCharacterSecondaryFontKey, "Secondary font", nullptr},
        {kCharacterSecondaryFontScaleKey, "Secondary font Scale", "%.1f%%"},
        {kCharacterDirectionKey, "Character direction", nullptr},
        {kCharacterFillTypeKey, "Fill type", nullptr},
        {kCharacterColorKey, "Fill colour", nullptr},
        {kCharacterStrokeTypeKey, "Stroke type", nullptr},
        {kCharacterStrokeColorKey, "Stroke colour", nullptr},
        {kCharacterStrokeWeightKey, "Stroke weight", "%.2f pt"},
        {kCharacterLineTypeKey, "Line type", nullptr},
        {kCharacterLineStrokeTypeKey, "Line stroke", nullptr},
        {kCharacterLineStrokeColorKey, "Line colour", nullptr},
        {kCharacterLineStrokeWeightKey, "Line stroke Weight", "%.2f pt"},
        {kCharacterBackgroundTypeKey, "Background type", nullptr},
        {kCharacterBackgroundColorKey, "Background colour", nullptr},
        {kCharacterSupersubKey, "Position", nullptr},
        {kCharacterBaselineShiftKey, "Baseline shift", "%.0f pt"},
        {kCharacterTrackingKey, "Tracking", "%.0f"},
        {kCharacterLigaturesKey, "Ligatures", nullptr},
        {kCharacterKashidaKey, "Kashida", nullptr},
        {kCharacterOpenTypeFeatureKey, "OpenType", nullptr},
        {kCharacterCaseTypeKey, "Case", nullptr},
    });
    return tables;
}

// Paragraphs keep their own list here, where the other kinds use shared key groups. A new
// paragraph key needs an entry in this list as well as a row in paragraphTables: without the entry
// it never shows, without the row it shows as "Unknown".
const TQAttributeKeyGroup& paragraphDescriptionKeys() {
    static const TQAttributeKeyGroup keys = {
        xml_paragraph_style,
        xml_direction,
        kListLevel,
        xml_alignment,
        xml_margins,
        xml_tab_stops,
        xml_line_spacing,
        xml_space_above,
        xml_space_below,
        xml_space_above_top,
        xml_whitespace_compression_limit,
    };
    return keys;
}

// The list level is called "List Level" here and "Level" in listTables; one key may have a
// different name in each kind, which is why the tables are kept apart.
const DescriptionTables& paragraphTables() {
    static const DescriptionTables tables = makeTables({
        {xml_paragraph_style, "Style", nullptr},
        {xml_direction, "Direction", nullptr},
        {kListLevel, "List Level", nullptr},
        {xml_alignment, "Alignment", nullptr},
        {xml_margins, "Margins", nullptr},
        {xml_tab_stops, "Tabs", ""},
        {xml_line_spacing, "Line spacing", nullptr},
        {xml_space_above, "Space above", "%.1f pt"},
        {xml_space_below, "Space below", "%.1f pt"},
        {xml_space_above_top, "Space above at top", nullptr},
        {xml_whitespace_compression_limit, "Whitespace compression limit", "%.1f%% "},
    });
    return tables;
}

const DescriptionTables& listTables() {
    static const DescriptionTables tables = [] {
        DescriptionTables t = makeTables({
            {kListStyleKey, "Style", nullptr},
            {kListLevel, "Level", nullptr},
        });
        static const char* const levelNames[] = {"Level 1", "Level 2", "Level 3", "Level 4", "Level 5",
                                                 "Level 6", "Level 7", "Level 8", "Level 9"};
        static const char* const startNames[] = {"Level 1 start at", "Level 2 start at", "Level 3 start at",
                                                 "Level 4 start at", "Level 5 start at", "Level 6 start at",
                                                 "Level 7 start at", "Level 8 start at", "Level 9 start at"};
        // Both groups are taken by position, entry 0 being level 1, so they must stay in level
        // order or the names go to the wrong levels.
        const TQAttributeKeyGroup& overrides = allListLevelOverrideKeys();
        const TQAttributeKeyGroup& starts = allListStartAtKeys();
        const QString startFormat = TQEnumLocalizedString("%d");
        // The size test keeps a shorter group from being read past its end. Entries after the
        // ninth get no name and would read "Unknown" if listed.
        for (std::size_t i = 0; i < 9 && i < overrides.size(); ++i)
            t.names.insert(overrides[i], TQEnumLocalizedString(levelNames[i]));
        for (std::size_t i = 0; i < 9 && i < starts.size(); ++i) {
            t.names.insert(starts[i], TQEnumLocalizedString(startNames[i]));
            // Start numbers go through the "%d" branch and so through TQWholeNumberText, while the
            // level overrides have no format and describe themselves.
            t.formats.insert(starts[i], startFormat);
        }
        return t;
    }();
    return tables;
}

// The column count uses "%.0f", which rounds to no decimals in QString::number, while the line
// numbering start uses "%d" and TQWholeNumberText. Switches such as the balancing of columns have
// no format, as one would turn them into numbers.
const DescriptionTables& sectionTables() {
    static const DescriptionTables tables = makeTables({
        {kSectionStyleKey, "Style", nullptr},
        {kColumnOrderKey, "Order", nullptr},
        {kSectionStartOnKey, "Section start on", nullptr},
        {kColumnCountOverride, "Columns", "%.0f"},
        {kBalanceColumnOverride, "Balance columns", nullptr},
        {kColumnGutterWidthOverride, "Gutter width", "%.1f pt"},
        {kColumnGutterLineTypeOverride, "Gutter line type", nullptr},
        {kColumnGutterLineColorOverride, "Gutter line colour", nullptr},
        {kColumnGutterLineWidthOverride, "Gutter line width", "%.2f pt"},
        {kColumnGutterLineTopDistanceOverride, "Gutter line from top", "%.1f pt"},
        {kColumnGutterLineBottomDistanceOverride, "Gutter line from bottom", "%.1f pt"},
        {kColumnBackColorOverride, "Background color", nullptr},
        {kSpaceAboveColumns, "Space above", "%.1f pt"},
        {kLineNumbering, "Line Numbering", ""},
        {kLineNumberingStartAt, "Line Numbering start", "%d"},
        {kSectionTagKey, "", ""},
    });
    return tables;
}

// First, odd and even pages have separate rows. The odd ones carry the plain names, so "Header" in
// the result speaks of the odd-page switch, while the others say "First" or "Even".
const DescriptionTables& pageTables() {
    // Heights are never shown; their automatic-height switches are.
    static const DescriptionTables tables = makeTables({
        {kPageStyleKey, "Style", nullptr},
        {kPageRangeStartOn, "Page Range Starts", nullptr},
        {kPageNumberingRestartOn, "Restart numbering", nullptr},
        {kPageNumberingRestartOrigin, "Start at", "%.0f"},
        {kFloatingElementsKey, "", ""},
        {kDifferentFirstPageOverride, "Different first page", nullptr},
        {kDifferentOddAndEvenPagesOverride, "Different Odd/Even", nullptr},
        {kPageNumberTypeOverride, "Numbering unit", nullptr},
        {kMarginsAndOrientationOverride, "Margins and Orientation", ""},
        {kOddBackgroundColor, "Background color", nullptr},
        {kEvenBackgroundColor, "Even background color", nullptr},
        {kFirstPageBackgroundColor, "First page background color", nullptr},
        {kOddBackgroundImage, "Background image", ""},
        {kEvenBackgroundImage, "Even background image", ""},
        {kFirstPageBackgroundImage, "First page background image", ""},
        {kFirstPageHeaderVisibleOverride, "First header", nullptr},
        {kFirstPageHeaderHeightOverride, "", nullptr},
        {kFirstPageHeaderAutoHeightOverride, "First header automatic height", nullptr},
        {kFirstPageHeaderTextOverride, "First header text", ""},
        {kFirstPageFooterVisibleOverride, "First footer", nullptr},
        {kFirstPageFooterHeightOverride, "", nullptr},
        {kFirstPageFooterAutoHeightOverride, "First footer automatic height", nullptr},
        {kFirstPageFooterTextOverride, "First footer text", ""},
        {kOddHeaderVisibleOverride, "Header", nullptr},
        {kOddHeaderHeightOverride, "", nullptr},
        {kOddHeaderAutoHeightOverride, "Header automatic height", nullptr},
        {kOddHeaderTextOverride, "Header text", ""},
        {kOddFooterVisibleOverride, "Footer", nullptr},
        {kOddFooterHeightOverride, "", nullptr},
        {kOddFooterAutoHeightOverride, "Footer automatic height", nullptr},
        {kOddFooterTextOverride, "Footer text", ""},
        {kEvenHeaderVisibleOverride, "Even header", nullptr},
        {kEvenHeaderHeightOverride, "", nullptr},
        {kEvenHeaderAutoHeightOverride, "Even header automatic height", nullptr},
        {kEvenHeaderTextOverride, "Even header text", ""},
        {kEvenFooterVisibleOverride, "Even footer", nullptr},
        {kEvenFooterHeightOverride, "", nullptr},
        {kEvenFooterAutoHeightOverride, "Even footer automatic height", nullptr},
        {kEvenFooterTextOverride, "Even footer text", ""},
    });
    return tables;
}

// Passing the names and formats as one pair keeps a caller from mixing the tables of two kinds.
QString describeWith(const Dictionary& attributes, const TQAttributeKeyGroup& keys, const DescriptionTables& tables,
                     const QString& seperator, const QString& terminator) {
    return describeAttributesFromList(attributes, keys, tables.names, tables.formats, seperator, terminator);
}

}  // namespace

// Entries come in the order of allCharacterAttributeKeys, so a key added to that group needs a row
// in characterTables or it reads "Unknown".
QString describeCharacterAttributesWithSeperator(const Dictionary& attributes, const QString& seperator,
                                                 const QString& terminator) {
    return describeWith(attributes, allCharacterAttributeKeys(), characterTables(), seperator, terminator);
}

// The order and the choice of keys come from the list in this file, not from a shared group.
QString describeParagraphAttributesWithSeperator(const Dictionary& attributes, const QString& seperator,
                                                 const QString& terminator) {
    return describeWith(attributes, paragraphDescriptionKeys(), paragraphTables(), seperator, terminator);
}

QString describeListAttributesWithSeperator(const Dictionary& attributes, const QString& seperator,
                                            const QString& terminator) {
    return describeWith(attributes, allListAttributeKeys(false), listTables(), seperator, terminator);
}

QString describeSectionAttributesWithSeperator(const Dictionary& attributes, const QString& seperator,
                                               const QString& terminator) {
    return describeWith(attributes, allSectionAttributeKeys(), sectionTables(), seperator, terminator);
}

// The shared page group also holds keys meant to stay silent, and those need a row too: leaving
// one out would show it as "Unknown", not hide it.
QString describePageAttributesWithSeperator(const Dictionary& attributes, const QString& seperator,
                                            const QString& terminator) {
    return describeWith(attributes, allPageAttributeKeys(), pageTables(), seperator, terminator);
}

}  // namespace kavrit
