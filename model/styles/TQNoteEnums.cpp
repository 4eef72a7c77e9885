/*
 * Supplies the rows behind the note enumerations, each pairing a number with a name, and binds
 * each table to its class. The named accessors of those classes ask for these numbers, so a number
 * changed here has to change there too.
 */
#include "model/styles/TQNoteEnums.h"

namespace kavrit {

namespace {

// The accessors use other words for these rows: bottomOfPage is "bottom-of-column", afterText is
// "below-text" and endOfText is "end-of-document".
constexpr TQEnumRow kNotePositions[] = {
    {0, "bottom-of-column", nullptr},
    {1, "below-text", nullptr},
    {2, "end-of-document", nullptr},
};

constexpr TQEnumRow kNoteSplittingPermissions[] = {
    {0, "nowhere", nullptr},
    {1, "between-paragraphs", nullptr},
    {2, "anywhere", nullptr},
};

constexpr TQEnumRow kNoteSymbolTypes[] = {
    {0, "arabic", nullptr},     {1, "asterisk", nullptr},    {2, "roman-small", nullptr},
    {3, "roman-caps", nullptr}, {4, "latin-small", nullptr}, {5, "latin-caps", nullptr},
    {6, "alternate", nullptr},  {7, "hebrew", nullptr},      {8, "arabic-indic", nullptr},
    {9, "persian", nullptr},    {10, "greek", nullptr},      {11, "greek-academy", nullptr},
};

constexpr TQEnumRow kNoteSymbolFormats[] = {
    {0, "none", nullptr},    {1, "wrap-round-braces", nullptr}, {2, "wrap-square-braces", nullptr},
    {3, "add-dot", nullptr}, {4, "add-dash", nullptr},
};

constexpr TQEnumRow kNoteSeperatorPlacements[] = {
    {0, "none", nullptr},
    {1, "left", nullptr},
    {2, "right", nullptr},
    {3, "center", nullptr},
};

// The number in the row counts, not its position: restartAtEverySection asks for 2 and means the
// last row.
constexpr TQEnumRow kNoteIndexingTypes[] = {
    {0, "serial", nullptr},
    {1, "restart-every-page", nullptr},
    {3, "restart-every-page-range", nullptr},
    {2, "restart-every-section", nullptr},
};

constexpr TQEnumRow kNoteSymbolSuffixes[] = {
    {0, "none", nullptr},
    {1, "tab", nullptr},
    {2, "space", nullptr},
};

}  // namespace

// The tables share one row type, so the right pairing of class and table rests on these lines.
TQENUM_DEFINE_INSTANCES(TQNotePosition, kNotePositions)
TQENUM_DEFINE_INSTANCES(TQNoteSplittingPermission, kNoteSplittingPermissions)
TQENUM_DEFINE_INSTANCES(TQNoteSymbolType, kNoteSymbolTypes)
TQENUM_DEFINE_INSTANCES(TQNoteSymbolFormat, kNoteSymbolFormats)
TQENUM_DEFINE_INSTANCES(TQNoteSeperatorPlacement, kNoteSeperatorPlacements)
TQENUM_DEFINE_INSTANCES(TQNoteIndexingType, kNoteIndexingTypes)
TQENUM_DEFINE_INSTANCES(TQNoteSymbolSuffix, kNoteSymbolSuffixes)

}  // namespace kavrit
