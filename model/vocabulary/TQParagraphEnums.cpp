/*
 * Defines the value tables and interface texts of the paragraph and tab-stop enumerations. Each
 * getInstances builds its table once, in a function-local static, and pairs a number with an
 * identifier. The descriptions map the same numbers to localizable texts kept apart from the
 * identifiers. Tab kinds take their text, icon and cursor names from one array indexed by value.
 */
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/encoding/TQEncodingNumbers.h"

#include <array>

namespace kavrit {

// ---- TQParagraphDirection ---------------------------------------------------------------------

TQEnumInstances TQParagraphDirection::getInstances() {
    // The values are fixed by use elsewhere: leftToRight() looks up 0, and isRTL() tests for 1.
    static const Table TQParagraphDirection_Instances = makeTable({
        TQEnumInstancesMake(0, QStringLiteral("ltr")),
        TQEnumInstancesMake(1, QStringLiteral("rtl")),
    });
    return TQParagraphDirection_Instances;
}

// Maps a text encoding to the writing direction its script implies. Any encoding not listed,
// including an unknown number, gives left to right.
const TQParagraphDirection* TQParagraphDirection::paragraphDirectionWithEncodingValue(std::int32_t encoding) {
    using namespace TQEncodingNumber;
    switch (encoding) {
    case HebrewMac:
    case HebrewISO:
    case HebrewWindows:
    case ArabicMac:
    case ArabicISO:
    case ArabicWindows:
    case FarsiMac: return rightToLeft();
    default: return leftToRight();
    }
}

QString TQParagraphDirection::stringDescription() const {
    return localizedTextIn({{0, "Left to Right"}, {1, "Right to Left"}});
}

// ---- TQParagraphAlignment ---------------------------------------------------------------------

TQEnumInstances TQParagraphAlignment::getInstances() {
    static const Table TQParagraphAlignment_Instances = makeTable({
        TQEnumInstancesMake(0, QStringLiteral("start")),
        TQEnumInstancesMake(1, QStringLiteral("center")),
        TQEnumInstancesMake(2, QStringLiteral("end")),
        TQEnumInstancesMake(3, QStringLiteral("justify")),
    });
    return TQParagraphAlignment_Instances;
}

QString TQParagraphAlignment::stringDescription() const {
    // Keyed by the same values as the table above, so a new alignment needs an entry in both.
    // Identifier and text are independent: value 1 is "center" in the table and "Centre" in the
    // interface.
    return localizedTextIn({{0, "Start"}, {1, "Centre"}, {2, "End"}, {3, "Justify"}});
}

// ---- TQKeepLinesType --------------------------------------------------------------------------

TQEnumInstances TQKeepLinesType::getInstances() {
    static const Table TQKeepLinesType_Instances = makeTable({
        TQEnumInstancesMake(0, QStringLiteral("all")),
        TQEnumInstancesMake(1, QStringLiteral("separate-first-last")),
    });
    return TQKeepLinesType_Instances;
}

QString TQKeepLinesType::stringDescription() const {
    // The texts are worded as choices for the user and differ from the identifiers "all" and
    // "separate-first-last".
    return localizedTextIn({{0, "Keep entire paragraph together"}, {1, "Separate Start and End"}});
}

// ---- TQTabType --------------------------------------------------------------------------------

namespace {

// The strings are literals that live for the whole run. The text is a key for localization, while
// icon and cursor are image names used as they stand.
struct TabRow {
    const char* text;
    const char* icon;
    const char* cursor;
};

// The position of a row is its tab value, so rows can't be reordered or removed on their own. The
// first two are equal on purpose: 0 and 1 are the halves of a combination tab and look the same to
// the user. Value 4 gives "Reverse Tab" with "tab_icon_opposite".
constexpr std::array<TabRow, 7> kTabRows = {{
    {"Combo Tab", "tab_icon_combo", "tab_cursor_combo"},
    {"Combo Tab", "tab_icon_combo", "tab_cursor_combo"},
    {"Regular Tab", "tab_icon_regular", "tab_cursor_regular"},
    {"Indent Tab", "tab_icon_strong", "tab_cursor_strong"},
    {"Reverse Tab", "tab_icon_opposite", "tab_cursor_opposite"},
    {"Centre Tab", "tab_icon_center", "tab_cursor_center"},
    {"Decimal Tab", "tab_icon_decimal", "tab_cursor_decimal"},
}};

// Gives the row for 0 to 6 and null for anything else, so callers must test the result. The size
// is cast to a signed type to keep the comparison signed, and the negative test protects the cast
// to an index.
const TabRow* tabRow(std::int32_t value) {
    return value >= 0 && value < static_cast<std::int32_t>(kTabRows.size()) ? &kTabRows[static_cast<std::size_t>(value)]
                                                                            : nullptr;
}

}  // namespace

TQEnumInstances TQTabType::getInstances() {
    // Unlike the interface rows, the identifiers of 0 and 1 differ, which keeps the two halves of
    // a combination tab distinguishable.
    static const Table TQTabType_Instances = makeTable({
        TQEnumInstancesMake(0, QStringLiteral("combo-margin")),
        TQEnumInstancesMake(1, QStringLiteral("combo-indent")),
        TQEnumInstancesMake(2, QStringLiteral("regular")),
        TQEnumInstancesMake(3, QStringLiteral("indent")),
        TQEnumInstancesMake(4, QStringLiteral("reverse")),
        TQEnumInstancesMake(5, QStringLiteral("center")),
        TQEnumInstancesMake(6, QStringLiteral("decimal")),
    });
    return TQTabType_Instances;
}

QString TQTabType::stringDescription() const {
    const TabRow* row = tabRow(value());
    // A value without a row gives an empty, non-null string here, whereas the two image methods
    // below give a null one.
    return row ? TQEnumLocalizedString(row->text) : QStringLiteral("");
}

QString TQTabType::imageDescription() const {
    const TabRow* row = tabRow(value());
    // Null stands for "no image name" and can be told from an empty name with isNull().
    return row ? QString::fromLatin1(row->icon) : QString();
}

QString TQTabType::cursorImage() const {
    const TabRow* row = tabRow(value());
    return row ? QString::fromLatin1(row->cursor) : QString();
}

// ---- TQTabLeaderType --------------------------------------------------------------------------

TQEnumInstances TQTabLeaderType::getInstances() {
    // This kind has identifiers only; it declares no description of its own.
    static const Table TQTabLeaderType_Instances = makeTable({
        TQEnumInstancesMake(0, QStringLiteral("none")),
        TQEnumInstancesMake(1, QStringLiteral("dot")),
        TQEnumInstancesMake(2, QStringLiteral("dash")),
        TQEnumInstancesMake(3, QStringLiteral("asterisk")),
        TQEnumInstancesMake(4, QStringLiteral("bullet")),
        TQEnumInstancesMake(5, QStringLiteral("underscore")),
        TQEnumInstancesMake(6, QStringLiteral("ellipsis")),
    });
    return TQTabLeaderType_Instances;
}

}  // namespace kavrit
