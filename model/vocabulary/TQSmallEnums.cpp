/*
 * Holds the tables of the smaller enumerations and the few methods that do more than look up a
 * value. Tables with localized texts are read through localizedTextIn, while stroke texts are
 * returned as they stand. Types whose texts are null have no stringDescription here. Wrapping and
 * enclosure types add rules that depend on the numeric values, so the order of their entries
 * matters.
 */
#include "model/vocabulary/TQSmallEnums.h"

namespace kavrit {

namespace {

// The word's number is one less than the value: 2 is "dash-1". Lengths in the texts alternate dash
// and gap, so "4, 1, 1, 1" is a dash of 4, a gap of 1, a dash of 1 and a gap of 1.
constexpr TQEnumRow kStrokeType[] = {
    {0, "none", "None"},
    {1, "solid", "Solid"},
    {2, "dash-1", "Dash 1 (0.5, 0.5)"},
    {3, "dash-2", "Dash 2 (1, 1)"},
    {4, "dash-3", "Dash 3 (2, 1)"},
    {5, "dash-4", "Dash 4 (1, 2)"},
    {6, "dash-5", "Dash 5 (4, 1)"},
    {7, "dash-6", "Dash 6 (4, 1, 1, 1)"},
    {8, "dash-7", "Dash 7 (4, 1, 1, 1, 1, 1)"},
    {9, "dash-8", "Dash 8 (8, 1)"},
};

constexpr TQEnumRow kCellBorderType[] = {
    {0, nullptr, nullptr},
    {1, nullptr, nullptr},
};

constexpr TQEnumRow kFillType[] = {
    {0, "none", "None"},
    {1, "solid", "Solid"},
};

// Names the wrap values for the comparisons in wrapAroundTypeSuitableForFloating. They count up
// from 0, so an entry inserted in the middle would renumber all that follow.
enum WrapAround : std::int32_t {
    kWrapNone,
    kWrapLeft,
    kWrapRight,
    kWrapLeftAndRight,
    kWrapBiggerSide,
    kWrapSkipCenter,
    kWrapSkipAndAlignLeft,
    kWrapSkipAndAlignRight,
};

constexpr TQEnumRow kWrapAroundType[] = {
    {kWrapNone, "none", nullptr},
    {kWrapLeft, "left", nullptr},
    {kWrapRight, "right", nullptr},
    {kWrapLeftAndRight, "left-and-right", nullptr},
    {kWrapBiggerSide, "bigger-side", nullptr},
    {kWrapSkipCenter, "skip-center", nullptr},
    {kWrapSkipAndAlignLeft, "skip-and-align-left", nullptr},
    {kWrapSkipAndAlignRight, "skip-and-align-right", nullptr},
};

constexpr TQEnumRow kZoomMode[] = {
    {0, "explicit", nullptr},
    {1, "fit-width", nullptr},
    {2, "fit-page", nullptr},
};

constexpr TQEnumRow kSpreadMode[] = {
    {0, "one-up", "One up"},
    {1, "two-up", "Two up"},
    {2, "four-up", "Four up"},
    {3, "spread", "Spread"},
};

constexpr TQEnumRow kStyleSetLockingState[] = {
    {0, "unlocked", nullptr},
    {1, "locked-by-user", nullptr},
    {2, "locked-by-hardware", nullptr},
};

constexpr TQEnumRow kIgnoreEnclosureType[] = {
    {0, "parenthesis", nullptr},
    {1, "square-brackets", nullptr},
    {2, "curly-brackets", nullptr},
    {3, "angle-brackets", nullptr},
};
// Both bracket arrays are indexed by the enclosure type's value and must keep the order of the
// rows above: 2 gives "{" and "}".
constexpr const char* kOpenings[] = {"(", "[", "{", "<"};
constexpr const char* kClosings[] = {")", "]", "}", ">"};

// valueForMention relies on 0 being "none" and 1 being "return": a page break, 3, becomes 1.
constexpr TQEnumRow kAutotitleInsertionPrefixType[] = {
    {0, "none", "None"},
    {1, "return", "Return"},
    {2, "column-break", "Column break"},
    {3, "page-break", "Page break"},
    {4, "section-break", "Section break"},
    {5, "page-style-break", "Page style break"},
};

// Takes arrays of exactly four, so adding a fifth bracket does not compile until this size, and
// with it the bound below, is looked at. Other values give an empty string that is not null.
QString bracket(const char* const (&brackets)[4], std::int32_t value) {
    return value >= 0 && value < 4 ? QString::fromLatin1(brackets[value]) : QStringLiteral("");
}

}  // namespace

TQENUM_DEFINE_INSTANCES(TQStrokeType, kStrokeType)
QString TQStrokeType::stringDescription() const {
    for (const TQEnumRow& row : kStrokeType)
        if (row.value == value()) return QString::fromLatin1(row.text);
    return QStringLiteral("");
}

TQENUM_DEFINE_INSTANCES(TQCellBorderType, kCellBorderType)

TQENUM_DEFINE_INSTANCES(TQFillType, kFillType)
QString TQFillType::stringDescription() const { return localizedTextIn(kFillType); }

TQENUM_DEFINE_INSTANCES(TQWrapAroundType, kWrapAroundType)
const TQWrapAroundType* TQWrapAroundType::wrapAroundTypeSuitableForFloating(bool floating) const {
    // The sides cross over: 7 becomes 1 and 6 becomes 2. The change is one-way, since a type that
    // became "left" stays "left" when the object is made inline again. This instance is not
    // modified; the caller has to store the result.
    if (floating) {
        if (value() == kWrapSkipAndAlignRight) return wrapAroundTypeWithValue(kWrapLeft);
        if (value() == kWrapSkipAndAlignLeft) return wrapAroundTypeWithValue(kWrapRight);
    } else if (value() == kWrapBiggerSide) {
        return wrapAroundTypeWithValue(kWrapLeftAndRight);
    }
    return this;
}

TQENUM_DEFINE_INSTANCES(TQZoomMode, kZoomMode)

TQENUM_DEFINE_INSTANCES(TQSpreadMode, kSpreadMode)
QString TQSpreadMode::stringDescription() const { return localizedTextIn(kSpreadMode); }

TQENUM_DEFINE_INSTANCES(TQStyleSetLockingState, kStyleSetLockingState)

TQENUM_DEFINE_INSTANCES(TQIgnoreEnclosureType, kIgnoreEnclosureType)
QString TQIgnoreEnclosureType::opening() const { return bracket(kOpenings, value()); }
QString TQIgnoreEnclosureType::closing() const { return bracket(kClosings, value()); }

TQENUM_DEFINE_INSTANCES(TQAutotitleInsertionPrefixType, kAutotitleInsertionPrefixType)
QString TQAutotitleInsertionPrefixType::stringDescription() const {
    return localizedTextIn(kAutotitleInsertionPrefixType);
}

}  // namespace kavrit
