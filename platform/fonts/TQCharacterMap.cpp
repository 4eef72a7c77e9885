/*
 * Turns a font's cmap into a character-to-glyph table and answers lookups in it. chooseBest picks
 * one subtable, UnicodeTableCreateFromCmap copies it into the member that suits its format and
 * sets or keeps the kind, and HackUnicodeTableIfNeeded may then rebuild the table for Hebrew
 * fonts. Lookups go through rawLookup, which branches on the kind, while UnicodeTableLookupGlyphID
 * adds the special characters and the substitutes around it. Flat entries and format 12 groups are
 * binary searched, so code that fills them must leave them sorted. The one piece of shared state
 * is a per-thread memory of the last format 4 segment.
 */
#include "platform/fonts/TQCharacterMap.h"

#include "platform/fonts/TQFontServices.h"
#include "platform/fonts/TQPlatformFont.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kavrit {

namespace {

// Answer for a null table and for a character without a glyph. It lies above kFirstSpecialGlyph,
// so a glyph number read from a font isn't returned with this value, except from a single-glyph
// table.
constexpr std::uint16_t kNone = 0xFFFF;
// Glyph identifiers from here up are the program's special codes in every font.
constexpr std::uint32_t kFirstSpecialGlyph = 0xFFE3;

// Must stay in ascending order, because isBlockedPrivateRange searches it by halves. That function
// also repeats the first and last entries as its limits, so they have to change together.
constexpr std::array<std::uint16_t, 34> kBlockedPrivateCodes = {
    0xE802, 0xE803, 0xE804, 0xE805, 0xE810, 0xE811, 0xE812, 0xE814, 0xE815, 0xE816, 0xE817, 0xE818,
    0xE819, 0xE81B, 0xE820, 0xE821, 0xE822, 0xE824, 0xE825, 0xE826, 0xE827, 0xE828, 0xE829, 0xE82B,
    0xE830, 0xE831, 0xE832, 0xE834, 0xE835, 0xE836, 0xE837, 0xE838, 0xE839, 0xE83B};

// The rows below are in byte order, not character order: 0x40 gives 0xE818 and 0x41 gives 0xE817.
// A flat table built from them therefore has to be sorted before it is searched.
struct HebrewCode {
    std::uint8_t byte;
    std::uint16_t character;
};

// A byte of an old Macintosh Hebrew (or Roman-encoded Hebrew) font and its character.
constexpr HebrewCode kHebrewCodes[] = {
    {0x40, 0xE818}, {0x41, 0xE817}, {0x42, 0xE815}, {0x43, 0xE816}, {0x44, 0xE814}, {0x45, 0xE810}, {0x46, 0xE812},
    {0x47, 0xE811}, {0x48, 0xE81B}, {0x49, 0xE819}, {0x4A, 0xE828}, {0x4B, 0xE827}, {0x4C, 0xE825}, {0x4D, 0xE826},
    {0x4E, 0xE824}, {0x4F, 0xE820}, {0x50, 0xE822}, {0x51, 0xE821}, {0x52, 0xE82B}, {0x53, 0xE829}, {0x54, 0xE838},
    {0x55, 0xE837}, {0x56, 0xE835}, {0x57, 0xE836}, {0x58, 0xE834}, {0x59, 0xE830}, {0x5A, 0xE832}, {0x5B, 0xE831},
    {0x5C, 0xE83B}, {0x5D, 0xE839}, {0x5E, 0xE803}, {0x5F, 0xE802}, {0x60, 0xE805}, {0x61, 0xFB31}, {0x62, 0xFB32},
    {0x63, 0xFB33}, {0x64, 0xFB34}, {0x65, 0xFB35}, {0x66, 0xFB36}, {0x67, 0xFB2C}, {0x68, 0xFB38}, {0x69, 0xFB39},
    {0x6A, 0xFB3A}, {0x6B, 0xFB3B}, {0x6C, 0xFB3C}, {0x6E, 0xFB3E}, {0x70, 0xFB40}, {0x71, 0xFB41}, {0x72, 0xFB2D},
    {0x74, 0xFB44}, {0x76, 0xFB46}, {0x77, 0xFB47}, {0x79, 0xFB49}, {0x7A, 0xFB4A}, {0xA0, 0x0020}, {0xA1, 0x0021},
    {0xA2, 0x0022}, {0xA3, 0x0023}, {0xA4, 0x0024}, {0xA5, 0x0025}, {0xA6, 0x20AA}, {0xA7, 0x0027}, {0xA8, 0x0028},
    {0xA9, 0x0029}, {0xAA, 0x002A}, {0xAB, 0x002B}, {0xAC, 0x002C}, {0xAD, 0x002D}, {0xAE, 0x002E}, {0xAF, 0x002F},
    {0xB0, 0x0030}, {0xB1, 0x0031}, {0xB2, 0x0032}, {0xB3, 0x0033}, {0xB4, 0x0034}, {0xB5, 0x0035}, {0xB6, 0x0036},
    {0xB7, 0x0037}, {0xB8, 0x0038}, {0xB9, 0x0039}, {0xBA, 0x003A}, {0xBB, 0x003B}, {0xBC, 0x003C}, {0xBD, 0x003D},
    {0xBE, 0x003E}, {0xBF, 0x003F}, {0xC0, 0xE804}, {0xC1, 0x201E}, {0xC2, 0xF89B}, {0xC3, 0xF89C}, {0xC4, 0xF89D},
    {0xC5, 0xF89E}, {0xC6, 0x05BC}, {0xC7, 0xFB4B}, {0xC9, 0x2026}, {0xCA, 0x00A0}, {0xCB, 0x05B8}, {0xCC, 0x05B7},
    {0xCD, 0x05B5}, {0xCE, 0x05B6}, {0xCF, 0x05B4}, {0xD0, 0x05BE}, {0xD1, 0x2014}, {0xD2, 0x201C}, {0xD3, 0x201D},
    {0xD4, 0x2018}, {0xD5, 0x2019}, {0xD6, 0xFB2A}, {0xD7, 0xFB2B}, {0xD8, 0x05BF}, {0xD9, 0x05B0}, {0xDA, 0x05B2},
    {0xDB, 0x05B1}, {0xDC, 0x05BB}, {0xDD, 0x05B9}, {0xDF, 0x05B3}, {0xE0, 0x05D0}, {0xE1, 0x05D1}, {0xE2, 0x05D2},
    {0xE3, 0x05D3}, {0xE4, 0x05D4}, {0xE5, 0x05D5}, {0xE6, 0x05D6}, {0xE7, 0x05D7}, {0xE8, 0x05D8}, {0xE9, 0x05D9},
    {0xEA, 0x05DA}, {0xEB, 0x05DB}, {0xEC, 0x05DC}, {0xED, 0x05DD}, {0xEE, 0x05DE}, {0xEF, 0x05DF}, {0xF0, 0x05E0},
    {0xF1, 0x05E1}, {0xF2, 0x05E2}, {0xF3, 0x05E3}, {0xF4, 0x05E4}, {0xF5, 0x05E5}, {0xF6, 0x05E6}, {0xF7, 0x05E7},
    {0xF8, 0x05E8}, {0xF9, 0x05E9}, {0xFA, 0x05EA}, {0xFB, 0x007D}, {0xFC, 0x005D}, {0xFD, 0x007B}, {0xFE, 0x005B},
    {0xFF, 0x007C},
};
static_assert(std::size(kHebrewCodes) == 148);

// Subsets of the one code table, each used by one repair in HackUnicodeTableIfNeeded: full by the
// second, typeOne by the third, privateLigatures by the fourth and romanSlots by the fifth.
enum class HebrewTable { full, typeOne, romanSlots, privateLigatures };

bool inHebrewTable(HebrewTable table, std::uint8_t byte) {
    switch (table) {
    case HebrewTable::full: return true;
    case HebrewTable::typeOne: return byte != 0x5B && byte != 0x5C;
    case HebrewTable::romanSlots: return byte != 0x46 && byte != 0x47;
    // These 34 bytes are exactly the rows whose characters are in kBlockedPrivateCodes, so this
    // subset can refill what the blocking removes.
    case HebrewTable::privateLigatures: return (byte >= 0x40 && byte <= 0x60) || byte == 0xC0;
    }
    return false;
}

// ---- subtable reading -------------------------------------------------------------------------

struct Record {
    std::uint16_t platform;
    std::uint16_t encoding;
    std::uint32_t offset;
};

std::vector<Record> encodingRecords(TQFontBytes cmap) {
    std::vector<Record> records;
    const std::size_t count = cmap.u16(2);
    // Records of 8 bytes follow a 4-byte header. Reading stops at the first one that doesn't fit,
    // so an overstated count gives the records that are there. The offsets aren't checked here;
    // users of a record have to test them.
    for (std::size_t i = 0; i < count && cmap.has(4 + 8 * i, 8); ++i) {
        const std::size_t r = 4 + 8 * i;
        records.push_back({cmap.u16(r), cmap.u16(r + 2), cmap.u32(r + 4)});
    }
    return records;
}

std::optional<std::uint16_t> formatAt(TQFontBytes cmap, std::uint32_t offset) {
    if (!cmap.has(offset, 2)) return std::nullopt;
    return cmap.u16(offset);
}

// The glyph of a byte in a Macintosh subtable: format 0, or format 6 from code 0 with 256
// entries; nothing for other formats.
bool macSubtableUsable(TQFontBytes sub) {
    const std::uint16_t format = sub.u16(0);
    // Asking for all 256 entries here is what lets macSubtableGlyph index with an arbitrary byte
    // and no check of its own.
    if (format == 0) return sub.has(6, 256);
    if (format == 6) return sub.u16(6) == 0 && sub.u16(8) == 256 && sub.has(10, 512);
    return false;
}

std::uint16_t macSubtableGlyph(TQFontBytes sub, std::uint8_t byte) {
    // Call it after macSubtableUsable has accepted the subtable. For byte 0x41, format 0 reads the
    // byte at 6 + 65 = 71, and format 6 the 16-bit value at 10 + 130 = 140.
    return sub.u16(0) == 0 ? sub.u8(6 + byte) : sub.u16(10 + 2 * std::size_t(byte));
}

std::size_t f4End(std::size_t) { return 7; }

// Views the subtable as 16-bit words: end codes from word 7, one padding word, then start codes,
// deltas and range offsets, each seg words long. The accessors don't check bounds; they rely on
// copyFormat4 having stored at least 8 + 4 * seg words. The vector is held by reference, so it
// must not be changed while the view is in use.
struct Format4View {
    const std::vector<std::uint16_t>& w;
    std::size_t seg;
    std::uint16_t end(std::size_t i) const { return w[f4End(0) + i]; }
    std::uint16_t start(std::size_t i) const { return w[8 + seg + i]; }
    std::uint16_t delta(std::size_t i) const { return w[8 + 2 * seg + i]; }
    std::uint16_t rangeOffset(std::size_t i) const { return w[8 + 3 * seg + i]; }
    // The glyph of a character inside segment i (start <= c <= end); nothing for a zero entry.
    std::optional<std::uint16_t> glyph(std::size_t i, std::uint32_t c) const {
        const std::uint16_t ro = rangeOffset(i);
        // The sum wraps at 16 bits, which is how a delta can be negative: 0x41 + 0xFFE4 is
        // 0x10025, so the glyph is 0x25.
        if (ro == 0) return std::uint16_t(c + delta(i));
        // The range offset counts bytes from its own slot, hence the half. With seg 2, i 0 and an
        // offset of 4, the slot is word 14 and the first character of the segment reads word 16,
        // just behind the arrays.
        const std::size_t index = 8 + 3 * seg + i + ro / 2 + (c - start(i));
        if (index >= w.size() || w[index] == 0) return std::nullopt;
        return std::uint16_t(w[index] + delta(i));
    }
};

// The table pointer is compared and not followed, and the segment is tested against the table at
// hand before it is used. Being per thread, it needs no lock.
thread_local struct {
    const TQUnicodeTable* table = nullptr;
    std::size_t segment = 0;
} tFormat4Cache;

std::optional<std::uint16_t> format4Lookup(const TQUnicodeTable& t, std::uint32_t c, bool useCache) {
    if (c > 0xFFFF || t.segCount == 0) return std::nullopt;
    const Format4View v{t.format4, t.segCount};
    std::size_t i = 0;
    // The remembered segment counts when it contains c and the one before it ends below c. Without
    // the last test, overlapping segments could give another answer than the scan, which takes the
    // first segment that doesn't end below c.
    if (useCache && tFormat4Cache.table == &t && tFormat4Cache.segment < t.segCount &&
        v.start(tFormat4Cache.segment) <= c && c <= v.end(tFormat4Cache.segment) &&
        (tFormat4Cache.segment == 0 || v.end(tFormat4Cache.segment - 1) < c)) {
        i = tFormat4Cache.segment;
    } else {
        while (i < t.segCount && v.end(i) < c) ++i;
        // A character in a gap ends here. With segments 0x41-0x5A and 0x61-0x7A, 0x5F passes the
        // first, stops at the second and is below its start. The index is tested first, since
        // start(i) would otherwise read past the segments.
        if (i == t.segCount || v.start(i) > c) return std::nullopt;
        if (useCache) tFormat4Cache = {&t, i};
    }
    return v.glyph(i, c);
}

std::optional<std::uint16_t> flatLookup(const std::vector<TQUnicodeTableEntry>& flat, std::uint32_t c) {
    if (c > 0xFFFF) return std::nullopt;
    // Finds the first entry of a character, so among duplicates the one added earliest wins, given
    // the stable sort in sortFlat.
    auto it = std::lower_bound(flat.begin(), flat.end(), c,
                               [](const TQUnicodeTableEntry& e, std::uint32_t k) { return e.character < k; });
    if (it == flat.end() || it->character != c) return std::nullopt;
    return it->glyph;
}

// The table's own answer, without the special characters.
std::optional<std::uint16_t> rawLookup(const TQUnicodeTable& t, std::uint32_t c, bool useCache = false) {
    switch (t.kind) {
    case kTQUnicodeTableFlat:
    case kTQUnicodeTableFlatRepaired: return flatLookup(t.flat, c);
    case kTQUnicodeTableFormat12: {
        // The groups are sorted by their ends, so this finds the first one not ending below c; the
        // start still has to be compared. For a group 0x1F600-0x1F64F starting at glyph 100,
        // 0x1F603 gives 103.
        auto it = std::lower_bound(t.groups.begin(), t.groups.end(), c,
                                   [](const TQUnicodeTableGroup& g, std::uint32_t k) { return g.endCharacter < k; });
        if (it == t.groups.end() || it->startCharacter > c) return std::nullopt;
        const std::uint64_t glyph = std::uint64_t(it->startGlyph) + (c - it->startCharacter);
        if (glyph > 0xFFFF) return std::nullopt;
        return std::uint16_t(glyph);
    }
    case kTQUnicodeTableFormat4Blocked:
        if (isBlockedPrivateRange(c)) return std::nullopt;
        return format4Lookup(t, c, useCache);
    case kTQUnicodeTableFormat4: return format4Lookup(t, c, useCache);
    case kTQUnicodeTableFormat4Symbol:
        // Characters above 0xFFFF pass through untranslated, and format4Lookup turns them down.
        return format4Lookup(t, c <= 0xFFFF ? TQFontToSymbolEncoding(char16_t(c)) : c, useCache);
    case kTQUnicodeTableSingleGlyph: return t.singleGlyph;
    case kTQUnicodeTableFormat10:
        if (c < t.startCharacter || c - t.startCharacter >= t.glyphs.size()) return std::nullopt;
        return t.glyphs[c - t.startCharacter];
    }
    return std::nullopt;
}

// Tells whether the table has an answer, not whether it is a drawn glyph: a flat entry that stores
// glyph 0 counts as present.
bool mapHas(const TQUnicodeTable& t, std::uint32_t c) { return rawLookup(t, c).has_value(); }

void sortFlat(std::vector<TQUnicodeTableEntry>& flat) {
    std::stable_sort(flat.begin(), flat.end(), [](const TQUnicodeTableEntry& a, const TQUnicodeTableEntry& b) {
        return a.character < b.character;
    });
}

// The format 4 subtable in native order; false when its arrays do not fit.
bool copyFormat4(TQFontBytes sub, TQUnicodeTable* t) {
    const std::size_t segCount = sub.u16(6) / 2;
    // 14 bytes of header, 2 of padding and four arrays of 2 bytes per segment. For two segments
    // that is 32, so a stated length of 20 is raised to 32. The later rounding to an even length
    // can't cut the arrays, as this sum is even.
    const std::size_t needed = 16 + 8 * segCount;
    if (segCount == 0 || !sub.has(0, needed)) return false;
    // A length too short for the arrays is a known fault of old fonts: read what the arrays need.
    std::size_t length = std::max<std::size_t>(sub.u16(2), needed);
    length = std::min(length, sub.size) & ~std::size_t(1);
    t->format4.resize(length / 2);
    for (std::size_t i = 0; i < t->format4.size(); ++i) t->format4[i] = sub.u16(2 * i);
    t->segCount = segCount;
    return true;
}

bool copyFormat12(TQFontBytes sub, TQUnicodeTable* t) {
    if (!sub.has(0, 16)) return false;
    // The stated count is limited by the bytes present before memory is reserved, so a huge number
    // in the font can't cause a huge allocation. The subtraction can't wrap, since 16 bytes were
    // checked above.
    const std::size_t count = std::min<std::size_t>(sub.u32(12), (sub.size - 16) / 12);
    t->groups.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t g = 16 + 12 * i;
        TQUnicodeTableGroup group{sub.u32(g), sub.u32(g + 4), sub.u32(g + 8)};
        // A reversed group is dropped, which keeps c - startCharacter in rawLookup within the
        // group's range.
        if (group.startCharacter <= group.endCharacter) t->groups.push_back(group);
    }
    std::stable_sort(
        t->groups.begin(), t->groups.end(),
        [](const TQUnicodeTableGroup& a, const TQUnicodeTableGroup& b) { return a.endCharacter < b.endCharacter; });
    return true;
}

bool copyFormat10(TQFontBytes sub, TQUnicodeTable* t) {
    if (!sub.has(0, 20)) return false;
    t->startCharacter = sub.u32(12);
    // Limited in the same way, here with 2 bytes per glyph after a 20-byte header.
    const std::size_t count = std::min<std::size_t>(sub.u32(16), (sub.size - 20) / 2);
    t->glyphs.resize(count);
    for (std::size_t i = 0; i < count; ++i) t->glyphs[i] = sub.u16(20 + 2 * i);
    return true;
}

// A format 4 record as a flat sorted table (kind 1), optionally without the blocked codes. Each
// character goes to the first segment whose end is not below it, as lookups do.
void convertToFlatSortedFormat(TQUnicodeTable* t, bool skipBlocked) {
    // Tables of other kinds are left as they are, so blocked codes aren't removed from one that is
    // already flat.
    if (t->kind != kTQUnicodeTableFormat4 && t->kind != kTQUnicodeTableFormat4Blocked) return;
    const Format4View v{t->format4, t->segCount};
    std::vector<TQUnicodeTableEntry> flat;
    // The highest character claimed so far. It starts at -1 so that the first segment may begin at
    // 0. If one segment ends at 0x50 and the next spans 0x40-0x60, the second adds entries from
    // 0x51 on, and no character appears twice.
    std::int64_t covered = -1;
    for (std::size_t i = 0; i < t->segCount; ++i) {
        // Leaves out 0xFFFF, the character of the segment that closes a format 4 subtable.
        const std::int64_t end = std::min<std::int64_t>(v.end(i), 0xFFFE);
        const std::int64_t first = std::max<std::int64_t>(covered + 1, v.start(i));
        for (std::int64_t c = first; c <= end; ++c) {
            if (skipBlocked && isBlockedPrivateRange(std::uint32_t(c))) continue;
            if (auto g = v.glyph(i, std::uint32_t(c))) flat.push_back({std::uint16_t(c), *g});
        }
        covered = std::max<std::int64_t>(covered, v.end(i));
    }
    t->flat = std::move(flat);
    // Cleared after the loop because the view v reads from this vector.
    t->format4.clear();
    t->segCount = 0;
    t->kind = kTQUnicodeTableFlatRepaired;
}

// A flat table from a Macintosh subtable through a Hebrew code table (glyph 0 left out).
std::vector<TQUnicodeTableEntry> flatFromHebrew(TQFontBytes sub, HebrewTable table) {
    std::vector<TQUnicodeTableEntry> flat;
    for (const HebrewCode& code : kHebrewCodes) {
        if (!inHebrewTable(table, code.byte)) continue;
        const std::uint16_t glyph = macSubtableGlyph(sub, code.byte);
        if (glyph != 0) flat.push_back({code.character, glyph});
    }
    sortFlat(flat);
    return flat;
}

// Swaps the data and the kind together: the lookup chooses the member to read by kind, so the two
// must not drift apart.
void replaceWithFlat(TQUnicodeTable* t, std::vector<TQUnicodeTableEntry> flat) {
    t->format4.clear();
    t->segCount = 0;
    t->flat = std::move(flat);
    t->kind = kTQUnicodeTableFlatRepaired;
}

void HackUnicodeTableIfNeeded(TQUnicodeTable* t, TQFontBytes cmap, std::uint16_t familyResourceID) {
    if (t->kind != kTQUnicodeTableFlat && t->kind != kTQUnicodeTableFlatRepaired && t->kind != kTQUnicodeTableFormat4 &&
        t->kind != kTQUnicodeTableFormat4Blocked)
        return;
    // Alef, shin and tav must all be there. The later repairs depend on this, so it is settled
    // before the table changes.
    const bool hasHebrewLetters = mapHas(*t, 0x05D0) && mapHas(*t, 0x05E9) && mapHas(*t, 0x05EA);
    // 1. Private-use ligature codes that collide with the program's own.
    if (hasHebrewLetters && t->kind == kTQUnicodeTableFormat4 &&
        std::any_of(kBlockedPrivateCodes.begin(), kBlockedPrivateCodes.end(),
                    [&](std::uint16_t c) { return mapHas(*t, c); }))
        t->kind = kTQUnicodeTableFormat4Blocked;

    const TQFontBytes macHebrew = GetCmapSubtable(cmap, 1, 5);
    const TQFontBytes macRoman = GetCmapSubtable(cmap, 1, 0);
    // Presence and usability are kept apart. The presence of a subtable decides which repair
    // applies; if its format can't be used, the table stays as it is and the later repairs aren't
    // tried.
    const bool macHebrewUsable = macHebrew.size && macSubtableUsable(macHebrew);
    const bool macRomanUsable = macRoman.size && macSubtableUsable(macRoman);

    // 2. A Macintosh Hebrew TrueType font.
    if (macHebrew.size && !mapHas(*t, 0x05D0) && !mapHas(*t, 0x05E9) && !mapHas(*t, 0x05EA)) {
        if (macHebrewUsable) {
            convertToFlatSortedFormat(t, true);
            replaceWithFlat(t, flatFromHebrew(macHebrew, HebrewTable::full));
        }
        return;
    }
    // 3. A Type 1 Hebrew font with misplaced letters.
    auto sameGlyph = [&](std::uint32_t a, std::uint32_t b) {
        const auto ga = rawLookup(*t, a);
        // The first test matters: two characters that are both missing would otherwise compare as
        // equal.
        return ga && ga == rawLookup(*t, b);
    };
    if (hasHebrewLetters && sameGlyph(0x05DC, 0x00CF) && sameGlyph(0x05D7, 0x00C1) && sameGlyph(0x05EA, 0x02D9) &&
        macRoman.size) {
        if (macRomanUsable) {
            // Dalet and nun keep the glyphs of the font's own table, so they are read before that
            // table is replaced; the rows for both letters take them below in place of the
            // Macintosh Roman slot.
            const auto dalet = rawLookup(*t, 0x05D3);
            const auto nun = rawLookup(*t, 0x05E0);
            convertToFlatSortedFormat(t, true);
            std::vector<TQUnicodeTableEntry> flat;
            for (const HebrewCode& code : kHebrewCodes) {
                if (!inHebrewTable(HebrewTable::typeOne, code.byte)) continue;
                std::uint16_t glyph = macSubtableGlyph(macRoman, code.byte);
                if (code.character == 0x05D3 && dalet) glyph = *dalet;
                if (code.character == 0x05E0 && nun) glyph = *nun;
                flat.push_back({code.character, glyph});
            }
            sortFlat(flat);
            replaceWithFlat(t, std::move(flat));
        }
        return;
    }
    // 4. Private Hebrew ligatures from the Macintosh Hebrew subtable.
    if (macHebrew.size) {
        if (macHebrewUsable) {
            convertToFlatSortedFormat(t, true);
            // The existing entries go in first. For a table that came from format 4 the blocked
            // codes are already gone, so 0xE818 now takes the glyph of Macintosh byte 0x40. In a
            // table that was flat from the start, an entry of its own for that code stays ahead
            // after the stable sort.
            std::vector<TQUnicodeTableEntry> flat = t->flat;
            for (const HebrewCode& code : kHebrewCodes)
                if (inHebrewTable(HebrewTable::privateLigatures, code.byte))
                    flat.push_back({code.character, macSubtableGlyph(macHebrew, code.byte)});
            sortFlat(flat);
            replaceWithFlat(t, std::move(flat));
        }
        return;
    }
    // 5. A Hebrew font in the slots of Macintosh Roman.
    if (!mapHas(*t, 0x05D0) && macRoman.size && familyResourceID >= 18432 && familyResourceID <= 18943 &&
        macRomanUsable) {
        convertToFlatSortedFormat(t, true);
        replaceWithFlat(t, flatFromHebrew(macRoman, HebrewTable::romanSlots));
    }
}

// Handles characters whose answer doesn't depend on the font. It either returns a glyph or returns
// nothing, and in the second case it may have changed lookAs: 0x00A0 is looked up as 0x0020, an
// ordinary space.
std::optional<std::uint16_t> specialBefore(std::uint32_t c, std::uint32_t* lookAs) {
    switch (c) {
    case 0x0003:
    case 0xF41B: return 0xFFFD;
    case 0x0009:
    case 0xFFFC: return 1;
    case 0x000C: return 0xFFEB;
    case 0x000D: return 0xFFEC;
    case 0x00A0:
    case 0xF500:
    case 0xF504: *lookAs = 0x0020; return std::nullopt;
    case 0x00AD: return 0xFFEA;
    case 0x2002: return 0xFFF9;
    case 0x2003: return 0xFFF8;
    case 0x2009: return 0xFFF7;
    case 0x200A: return 0xFFF6;
    case 0x200B:
    case 0xFEFF: return 0xFFFC;
    case 0x2028: return 0xFFED;
    case 0x202F: return 0xFFF5;
    case 0xF41A: return 0xFFE6;
    default: return std::nullopt;
    }
}

}  // namespace

bool isBlockedPrivateRange(std::uint32_t character) {
    // A quick refusal for most text. The search is still needed because the range has gaps: 0xE806
    // is inside it but not listed.
    if (character < 0xE802 || character > 0xE83B) return false;
    return std::binary_search(kBlockedPrivateCodes.begin(), kBlockedPrivateCodes.end(), character);
}

TQFontBytes GetCmapSubtable(TQFontBytes cmap, std::uint16_t platform, std::uint16_t encoding) {
    TQFontBytes found;
    // The loop runs on after a match, so the last readable record wins if a platform and encoding
    // occur twice. Without a match the view stays empty, which callers test by its size.
    for (const Record& r : encodingRecords(cmap))
        if (r.platform == platform && r.encoding == encoding && cmap.has(r.offset, 2)) found = cmap.from(r.offset);
    return found;
}

bool hasMacScriptTable(TQFontBytes cmap, std::uint16_t script) { return GetCmapSubtable(cmap, 1, script).size != 0; }

namespace {

struct Choice {
    TQCmapChoice choice;
    std::uint32_t offset = 0;
};

std::optional<Choice> chooseBest(TQFontBytes cmap) {
    const std::vector<Record> records = encodingRecords(cmap);
    if (records.empty()) return std::nullopt;
    // One slot per kind of subtable, each overwritten by a later record of the same kind.
    std::optional<Choice> symbol, f12, unicode4, windows4, unicode10, macOther, macRoman;
    for (const Record& r : records) {
        const auto format = formatAt(cmap, r.offset);
        if (!format) continue;
        const Choice c{{r.platform, r.encoding, *format}, r.offset};
        if (r.platform == 3 && r.encoding == 0 && *format == 4) symbol = c;
        if (*format == 12) f12 = c;
        if (r.platform == 0 && *format == 4) unicode4 = c;
        if (r.platform == 3 && r.encoding == 1 && *format == 4) windows4 = c;
        if (r.platform == 0 && *format == 10) unicode10 = c;
        if (r.platform == 1 && r.encoding != 0 && (*format == 0 || *format == 6)) macOther = c;
        if (r.platform == 1 && r.encoding == 0 && (*format == 0 || *format == 6)) macRoman = c;
    }
    // A symbol subtable goes ahead of all others unless there is a non-Roman Macintosh one. With
    // both present, symbol is passed over, as the list below doesn't contain it.
    if (symbol && !macOther) return symbol;
    // The order is the preference: a font with a Windows format 4 and a format 12 subtable gets
    // format 12.
    for (const auto* c : {&f12, &unicode4, &windows4, &unicode10, &macOther, &macRoman})
        if (*c) return **c;
    // Nothing matched, so the first record stands in, with format 0 if its offset can't be read.
    // This is why the caller checks the offset again.
    const Record& first = records.front();
    return Choice{{first.platform, first.encoding, formatAt(cmap, first.offset).value_or(0)}, first.offset};
}

}  // namespace

bool ChooseBestTable(TQFontBytes cmap, TQCmapChoice* choice) {
    const auto best = chooseBest(cmap);
    if (!best) return false;
    if (choice) *choice = best->choice;
    return true;
}

std::unique_ptr<TQUnicodeTable> UnicodeTableCreateFromCmap(TQFontBytes cmap, std::uint16_t familyResourceID) {
    const auto best = chooseBest(cmap);
    if (!best || !cmap.has(best->offset, 2)) return nullptr;
    const TQFontBytes sub = cmap.from(best->offset);
    auto t = std::make_unique<TQUnicodeTable>();
    const TQCmapChoice& c = best->choice;
    auto unreadable = [&c] {
        TQFontLog(1, QStringLiteral("UnicodeTableCreate: unreadable cmap subtable (%1, %2) of format %3")
                         .arg(c.platform)
                         .arg(c.encoding)
                         .arg(c.format));
        return nullptr;
    };
    switch (c.format) {
    case 4:
        if (!copyFormat4(sub, t.get())) return unreadable();
        t->kind = c.platform == 3 && c.encoding == 0 ? kTQUnicodeTableFormat4Symbol : kTQUnicodeTableFormat4;
        break;
    case 12:
        if (!copyFormat12(sub, t.get())) return unreadable();
        t->kind = kTQUnicodeTableFormat12;
        break;
    case 10:
        if (!copyFormat10(sub, t.get())) return unreadable();
        t->kind = kTQUnicodeTableFormat10;
        break;
    case 0:
    case 6:
        // The kind isn't set in this branch, so these entries rely on the kind a new
        // TQUnicodeTable starts with.
        if (c.platform == 1) {
            const char16_t* script = TQFontMacScriptTable(c.encoding);
            if (!script) return nullptr;
            if (c.format == 0) {
                if (!sub.has(6, 256)) return unreadable();
                for (int b = 0; b < 256; ++b) t->flat.push_back({script[b], sub.u8(6 + b)});
            } else {
                const std::size_t first = sub.u16(6);
                const std::size_t count = std::min<std::size_t>(sub.u16(8), sub.size >= 10 ? (sub.size - 10) / 2 : 0);
                // The script table is indexed by a byte, hence the stop at 256: a first code of 32
                // with a count of 300 gives 224 entries.
                for (std::size_t i = 0; i < count && first + i < 256; ++i)
                    t->flat.push_back({script[first + i], sub.u16(10 + 2 * i)});
            }
            sortFlat(t->flat);
        }
        break;
    // A format without a reader gives an empty table, not a null one, so its lookups fall back to
    // special characters and substitutes.
    default: break;
    }
    HackUnicodeTableIfNeeded(t.get(), cmap, familyResourceID);
    return t;
}

std::unique_ptr<TQUnicodeTable> UnicodeTableCreate(const TQPlatformFont& font) {
    const auto cmap = font.getTableWithTag(TQFontTag("cmap"));
    if (!cmap) return nullptr;
    // The new table copies what it needs, so the cmap bytes may go away when this function
    // returns.
    return UnicodeTableCreateFromCmap(TQFontBytes(*cmap), font.getFontFamilyResourceID());
}

std::unique_ptr<TQUnicodeTable> UTAllocateSingleGIDTable(std::uint16_t glyph) {
    auto t = std::make_unique<TQUnicodeTable>();
    t->kind = kTQUnicodeTableSingleGlyph;
    t->singleGlyph = glyph;
    return t;
}

void UnicodeTableDispose(TQUnicodeTable* table) { delete table; }

std::uint16_t UnicodeTableLookupGlyphID(const TQUnicodeTable* table, std::uint32_t character) {
    if (!table) return kNone;
    // Each pass may replace the character and try again: 0x2011 without a glyph becomes 0x002D. No
    // substitute leads to another one, so two passes are enough and the limit isn't reached.
    for (int again = 0; again < 3; ++again) {
        std::uint32_t c = character;
        // Comes before the font is asked, so a font's own glyph for a tab or a soft hyphen isn't
        // used.
        if (const auto special = specialBefore(c, &c)) return *special;
        const auto glyph = rawLookup(*table, c, true);
        // A number in the special range coming from a font is treated as missing, since callers
        // would take it for a special code. A single-glyph table is exempt and returns whatever it
        // was given.
        if (glyph && (table->kind == kTQUnicodeTableSingleGlyph || *glyph < kFirstSpecialGlyph)) return *glyph;
        switch (character) {
        case 0x05BE: character = 0x2013; continue;
        case 0x2010:
        case 0x2011:
        case 0x2012: character = 0x002D; continue;
        case 0xFBE8: character = 0xFEF3; continue;
        case 0xFBE9: character = 0xFEF4; continue;
        case 0x200C:
        // Reached when the font has no glyph for the joiners, unlike 0x200B, which gets the same
        // code without a look at the font.
        case 0x200D: return 0xFFFC;
        case 0xF300:
        case 0xF301:
        case 0xF302: return 0xFFFD;
        case 0xF400:
        case 0xF40E:
        case 0xF600: return 1;
        case 0xF40F: return 0xFFE3;
        case 0xF410: return 0xFFE4;
        case 0xF501: return 0xFFE9;
        case 0xF502: return 0xFFE8;
        case 0xF503: return 0xFFE7;
        default:
            if ((character >= 0xF6FB && character <= 0xF705) || (character >= 0xF7EC && character <= 0xF800)) return 1;
            return kNone;
        }
    }
    return kNone;
}

}  // namespace kavrit
