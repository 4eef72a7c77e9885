/*
 * Gives each note setting its own class whose values are shared instances, fetched by number
 * through lookup. Code such as TQNoteStyle holds them as plain pointers and compares them by
 * address, so a value must come from these accessors or from decoding and not be built separately.
 * The numbers in the accessors must agree with the row tables of the implementation.
 */
#pragma once
// The enumerations of note settings: where notes go, where a note may be split, how the note
// number is written and dressed, where the separator line stands, when numbering restarts and
// what follows the note symbol.

#include "model/vocabulary/TQEnum.h"

#include <cstdint>

namespace kavrit {

class TQNotePosition final : public TQEnumKind<TQNotePosition> {
    TQENUM_CLASS(TQNotePosition)
public:
    static const TQNotePosition* notePositionWithValue(std::int32_t value) { return lookup(value); }
    static const TQNotePosition* bottomOfPage() { return lookup(0); }
    static const TQNotePosition* afterText() { return lookup(1); }
    static const TQNotePosition* endOfText() { return lookup(2); }
};

class TQNoteSplittingPermission final : public TQEnumKind<TQNoteSplittingPermission> {
    TQENUM_CLASS(TQNoteSplittingPermission)
public:
    // There are no named accessors for this kind, so callers pass the number: 0 is "nowhere", 1
    // "between-paragraphs" and 2 "anywhere".
    static const TQNoteSplittingPermission* noteSplittingPermissionWithValue(std::int32_t value) {
        return lookup(value);
    }
};

// The numeral notation of a note number.
class TQNoteSymbolType final : public TQEnumKind<TQNoteSymbolType> {
    TQENUM_CLASS(TQNoteSymbolType)
public:
    // Looks up a symbol type like the other WithValue methods, although its name speaks of a rule.
    static const TQNoteSymbolType* noteRuleWithValue(std::int32_t value) { return lookup(value); }
    static const TQNoteSymbolType* arabic() { return lookup(0); }
    static const TQNoteSymbolType* asterisk() { return lookup(1); }
    static const TQNoteSymbolType* romanSmall() { return lookup(2); }
    static const TQNoteSymbolType* romanCaps() { return lookup(3); }
    static const TQNoteSymbolType* latinSmall() { return lookup(4); }
    static const TQNoteSymbolType* latinCaps() { return lookup(5); }
    // Value 6 carries the name "alternate" in the table.
    static const TQNoteSymbolType* alternateOne() { return lookup(6); }
    static const TQNoteSymbolType* hebrew() { return lookup(7); }
    static const TQNoteSymbolType* arabicIndic() { return lookup(8); }
    static const TQNoteSymbolType* persian() { return lookup(9); }
    static const TQNoteSymbolType* greek() { return lookup(10); }
    // Value 11 carries the name "greek-academy" in the table, next to plain "greek" at 10.
    static const TQNoteSymbolType* greekNonStandard() { return lookup(11); }
};

// How a note number is dressed.
class TQNoteSymbolFormat final : public TQEnumKind<TQNoteSymbolFormat> {
    TQENUM_CLASS(TQNoteSymbolFormat)
public:
    static const TQNoteSymbolFormat* noteSymbolFormatWithValue(std::int32_t value) { return lookup(value); }
    static const TQNoteSymbolFormat* none() { return lookup(0); }
    static const TQNoteSymbolFormat* roundBrackets() { return lookup(1); }
    static const TQNoteSymbolFormat* squareBrackets() { return lookup(2); }
    static const TQNoteSymbolFormat* dotAfter() { return lookup(3); }
    static const TQNoteSymbolFormat* dashAfter() { return lookup(4); }
};

class TQNoteSeperatorPlacement final : public TQEnumKind<TQNoteSeperatorPlacement> {
    TQENUM_CLASS(TQNoteSeperatorPlacement)
public:
    static const TQNoteSeperatorPlacement* noteSeperatorPlacementWithValue(std::int32_t value) { return lookup(value); }
    static const TQNoteSeperatorPlacement* none() { return lookup(0); }
    static const TQNoteSeperatorPlacement* left() { return lookup(1); }
    static const TQNoteSeperatorPlacement* right() { return lookup(2); }
    // The numbers do not follow the positions from left to right: right is 2 and center is 3.
    static const TQNoteSeperatorPlacement* center() { return lookup(3); }
};

// The table lists value 3 (per page range) before value 2 (per section).
class TQNoteIndexingType final : public TQEnumKind<TQNoteIndexingType> {
    TQENUM_CLASS(TQNoteIndexingType)
public:
    static const TQNoteIndexingType* noteIndexingTypeWithValue(std::int32_t value) { return lookup(value); }
    static const TQNoteIndexingType* serial() { return lookup(0); }
    static const TQNoteIndexingType* restartAtEveryPage() { return lookup(1); }
    static const TQNoteIndexingType* restartAtEverySection() { return lookup(2); }
    static const TQNoteIndexingType* restartAtEveryPageRange() { return lookup(3); }
};

class TQNoteSymbolSuffix final : public TQEnumKind<TQNoteSymbolSuffix> {
    TQENUM_CLASS(TQNoteSymbolSuffix)
public:
    // The number is 0 for none, 1 for a tab and 2 for a space. TQNoteStyle also archives a yes/no
    // tab flag derived from it, in which both 1 and 2 become yes.
    static const TQNoteSymbolSuffix* noteSymbolSuffixWithValue(std::int32_t value) { return lookup(value); }
};

}  // namespace kavrit
