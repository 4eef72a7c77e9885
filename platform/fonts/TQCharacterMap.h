#pragma once
// The character map of a font: the best subtable of its 'cmap' table in one of several in-memory
// kinds, the glyph of a character, and the program's own special characters (breaks, fixed
// spaces, inline placeholders), which get special glyph codes before and after the table is
// asked. Maps of several families of old Hebrew fonts are repaired (Mac Hebrew-encoded TrueType
// fonts, Type 1 Hebrew fonts with misplaced letters, fonts whose private-use ligature codes
// collide) so that their letters, points and ligatures are reached by their Unicode characters.
//
// A record is immutable once made; lookups may run on any thread (the format 4 kinds remember
// the last segment found per thread).

#include "platform/fonts/TQFontBytes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kavrit {

class TQPlatformFont;

enum TQUnicodeTableKind : std::uint32_t {
    kTQUnicodeTableFlat = 0,          // a Macintosh subtable, or empty
    kTQUnicodeTableFlatRepaired = 1,  // a format 4 subtable flattened by a repair
    kTQUnicodeTableFormat12 = 2,
    kTQUnicodeTableFormat4 = 3,
    kTQUnicodeTableFormat4Blocked = 4,  // private-use ligature codes blocked
    kTQUnicodeTableFormat4Symbol = 5,   // a Windows symbol subtable
    kTQUnicodeTableSingleGlyph = 6,
    kTQUnicodeTableFormat10 = 7,
};

struct TQUnicodeTableEntry {
    std::uint16_t character = 0;
    std::uint16_t glyph = 0;
};

struct TQUnicodeTableGroup {
    std::uint32_t startCharacter = 0;
    std::uint32_t endCharacter = 0;
    std::uint32_t startGlyph = 0;
};

struct TQUnicodeTable {
    std::uint32_t kind = kTQUnicodeTableFlat;
    std::vector<TQUnicodeTableEntry> flat;    // kinds 0 and 1, sorted by character
    std::vector<TQUnicodeTableGroup> groups;  // kind 2
    // Kinds 3 to 5: the subtable's 16-bit words in native order, and its segment count.
    std::vector<std::uint16_t> format4;
    std::size_t segCount = 0;
    // Kind 7: the first character and the glyphs.
    std::uint32_t startCharacter = 0;
    std::vector<std::uint16_t> glyphs;
    std::uint16_t singleGlyph = 0xFFFF;  // kind 6
};

// The special glyph answers and the table, for a font's map (null without one).
std::unique_ptr<TQUnicodeTable> UnicodeTableCreate(const TQPlatformFont& font);
// The same from the bytes of a 'cmap' table; the repairs that need the font's family resource
// number take 0xFFFF.
std::unique_ptr<TQUnicodeTable> UnicodeTableCreateFromCmap(TQFontBytes cmap, std::uint16_t familyResourceID = 0xFFFF);
std::unique_ptr<TQUnicodeTable> UTAllocateSingleGIDTable(std::uint16_t glyph);
void UnicodeTableDispose(TQUnicodeTable* table);

// The glyph or a special code of a character; 0xFFFF when none (also for a null record).
std::uint16_t UnicodeTableLookupGlyphID(const TQUnicodeTable* table, std::uint32_t character);

struct TQCmapChoice {
    std::uint16_t platform = 0;
    std::uint16_t encoding = 0;
    std::uint16_t format = 0;
};
// The best subtable of a 'cmap' table; false when it has no encoding record.
bool ChooseBestTable(TQFontBytes cmap, TQCmapChoice* choice);
// The subtable of a platform and encoding (the last record of the pair), empty when none.
TQFontBytes GetCmapSubtable(TQFontBytes cmap, std::uint16_t platform, std::uint16_t encoding);
bool hasMacScriptTable(TQFontBytes cmap, std::uint16_t script);
// Membership in the 34 private-use codes of old Macintosh Hebrew ligatures.
bool isBlockedPrivateRange(std::uint32_t character);

}  // namespace kavrit
