/*
 * Defines the shared instances and menu texts of the index enumerations from constant tables. Each
 * row gives a value, the word used in XML and the text shown to the user. A table is used twice,
 * once to define the instances and once by stringDescription, so both uses must name the same
 * table.
 */
#include "model/content/TQIndexEnums.h"

namespace kavrit {

namespace {
// The first row is also the fallback for an unknown word in XML, so moving another row to the top
// would change how such documents read. Here an unrecognized word gives Simple.
constexpr TQEnumRow kIndexSortingTypeRows[] = {
    {0, "simple", "Simple"},
    {1, "letter-by-letter", "Letter by Letter"},
    {2, "word-by-word", "Word by Word"},
};
// Values 3 and 4 both set numbers and symbols apart; they differ in whether the two get separate
// groups or share one.
constexpr TQEnumRow kIndexNumbersAndSymbolsGroupHandlingTypeRows[] = {
    {0, "none", "Don't Group Separately"},
    {1, "group-numbers-separately", "Group Numbers Separately"},
    {2, "group-symbols-separately", "Group Symbols Separately"},
    {3, "group-numbers-and-symbols-separately", "Group Numbers & Symbols Separately"},
    {4, "group-numbers-and-symbols-together", "Group Numbers & Symbols Together"},
};
constexpr TQEnumRow kIndexLayoutTypeRows[] = {
    {0, "indented", "Indented"},
    {1, "run-in", "Run-In"},
};
// The word, not the menu text, is what XML is matched against, so a menu text can be reworded
// without affecting stored documents, but a word cannot.
constexpr TQEnumRow kIndexRecordReferenceTypeRows[] = {
    {0, "direct", "Direct"},
    {1, "generic", "Generic"},
};
constexpr TQEnumRow kIndexLocatorRangeAbbreviationTypeRows[] = {
    {0, "none", "No Abbreviation"},
    {1, "last-two-digits", "Last Two Digits"},
    {2, "changed-digits", "Changed Digits"},
    {3, "chicago", "Chicago"},
};
// Word and menu text can differ slightly, as with ff and ff. or custom-1 and custom 1, so one
// can't stand in for the other. The custom kinds take values 7 to 11, which puts custom 1 at 7.
constexpr TQEnumRow kIndexMarkTypeRows[] = {
    {0, "regular", "Regular"},
    {1, "main", "Main"},
    {2, "footnote", "Footnote"},
    {3, "figure", "Figure"},
    {4, "table", "Table"},
    {5, "passim", "passim"},
    {6, "ff", "ff."},
    {7, "custom-1", "custom 1"},
    {8, "custom-2", "custom 2"},
    {9, "custom-3", "custom 3"},
    {10, "custom-4", "custom 4"},
    {11, "custom-5", "custom 5"},
};
// Rows are numbered from 0 without gaps, as in the other tables here; a value such as 5 has no row
// and so no instance.
constexpr TQEnumRow kIndexMarkScopeRows[] = {
    {0, "word", "Word"},
    {1, "paragraph", "Paragraph"},
    {2, "section", "Section"},
    {3, "page-range", "Page Range"},
    {4, "autotitle-section", "End of Autotitle Section"},
};
}  // namespace

TQENUM_DEFINE_INSTANCES(TQIndexSortingType, kIndexSortingTypeRows)
QString TQIndexSortingType::stringDescription() const { return localizedTextIn(kIndexSortingTypeRows); }

TQENUM_DEFINE_INSTANCES(TQIndexNumbersAndSymbolsGroupHandlingType, kIndexNumbersAndSymbolsGroupHandlingTypeRows)
QString TQIndexNumbersAndSymbolsGroupHandlingType::stringDescription() const {
    return localizedTextIn(kIndexNumbersAndSymbolsGroupHandlingTypeRows);
}

TQENUM_DEFINE_INSTANCES(TQIndexLayoutType, kIndexLayoutTypeRows)
QString TQIndexLayoutType::stringDescription() const { return localizedTextIn(kIndexLayoutTypeRows); }

TQENUM_DEFINE_INSTANCES(TQIndexRecordReferenceType, kIndexRecordReferenceTypeRows)
QString TQIndexRecordReferenceType::stringDescription() const { return localizedTextIn(kIndexRecordReferenceTypeRows); }

TQENUM_DEFINE_INSTANCES(TQIndexLocatorRangeAbbreviationType, kIndexLocatorRangeAbbreviationTypeRows)
QString TQIndexLocatorRangeAbbreviationType::stringDescription() const {
    return localizedTextIn(kIndexLocatorRangeAbbreviationTypeRows);
}

TQENUM_DEFINE_INSTANCES(TQIndexMarkType, kIndexMarkTypeRows)
QString TQIndexMarkType::stringDescription() const { return localizedTextIn(kIndexMarkTypeRows); }

TQENUM_DEFINE_INSTANCES(TQIndexMarkScope, kIndexMarkScopeRows)
QString TQIndexMarkScope::stringDescription() const { return localizedTextIn(kIndexMarkScopeRows); }

}  // namespace kavrit
