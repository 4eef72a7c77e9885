#pragma once
// What the OpenType layout tables share: the checked big-endian reader every table read goes
// through, coverage and class definition lookups, glyph digests, value records and anchors, the
// growable arrays the table queries hand out (TQFI, TQIA, TQTA), the script, feature and lookup
// lists of GSUB and GPOS (validated once when the table is loaded, with the digest of the glyphs
// each lookup and subtable can start on) and the structure checks of contextual and chaining
// rules. Applying lookups to glyphs is shaping's (shaping/TQOpenTypeCommonApply.h).
//
// Tables stay in file byte order and are read big-endian at every access; a read outside the table
// answers 0. Loaded tables are immutable and may be used from any thread.

#include "shaping/opentype/TQOpenTypeValues.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace kavrit {

struct TQGDEF;
class TQOTValidationBudget;

// What the OpenType readers need of a font: copies of its tables.
class TQOpenTypeTableSource {
public:
    virtual ~TQOpenTypeTableSource() = default;
    // A copy of the table with the tag; empty when the font lacks it.
    virtual std::vector<std::uint8_t> copyTableWithTag(std::uint32_t tag) const = 0;
    // A string of the 'name' table (format 0; platform 1 strings are read as Latin-1); empty when
    // absent. The default reads the table through copyTableWithTag.
    virtual QString getNameTableString(std::uint16_t nameID, std::uint16_t platform, std::uint16_t encoding,
                                       std::uint16_t language) const;
};

// ---- The checked reader -----------------------------------------------------------------------

class TQOTBytes {
public:
    TQOTBytes() = default;
    explicit TQOTBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    // Whether [offset, offset + length) lies inside the table (no overflow).
    bool has(std::size_t offset, std::size_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    std::uint16_t u16(std::size_t offset) const {
        if (!has(offset, 2)) return 0;
        return std::uint16_t((bytes_[offset] << 8) | bytes_[offset + 1]);
    }
    std::int16_t s16(std::size_t offset) const { return std::int16_t(u16(offset)); }
    // u16 inside a range the caller has checked with has or hasArray16.
    std::uint16_t u16Checked(std::size_t offset) const {
        return std::uint16_t((bytes_[offset] << 8) | bytes_[offset + 1]);
    }
    std::uint32_t u32(std::size_t offset) const {
        if (!has(offset, 4)) return 0;
        return (std::uint32_t(u16(offset)) << 16) | u16(offset + 2);
    }
    // An array of count 16-bit items at offset lies inside the table.
    bool hasArray16(std::size_t offset, std::size_t count, std::size_t itemWords = 1) const {
        return has(offset, count * itemWords * 2);
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// ---- Coverage, class definitions, value records, anchors --------------------------------------

inline constexpr std::uint16_t kTQNotCovered = 0xFFFF;

// The coverage index of the glyph, or 0xFFFF.
std::uint16_t GetCoverageIndex(const TQOTBytes& table, std::size_t coverage, std::uint16_t glyph);

// ---- Glyph digests ----------------------------------------------------------------------------

// A compact superset of a set of glyphs: the least and greatest glyph and three 64-bit masks, each
// with the bit of one 6-bit slice of every glyph (bits 0-5, 5-10 and 10-15). A glyph of the set is
// always found in it (mayHave); a glyph outside it mostly is not. Two digests that share no glyph
// mostly do not meet (mayMeet), and two that share one always do.
struct TQOTGlyphDigest {
    std::uint16_t first = 0xFFFF;  // first > last: empty
    std::uint16_t last = 0;
    std::uint64_t masks[3] = {0, 0, 0};

    static TQOTGlyphDigest all() {
        TQOTGlyphDigest d;
        d.first = 0;
        d.last = 0xFFFF;
        d.masks[0] = d.masks[1] = d.masks[2] = ~std::uint64_t(0);
        return d;
    }
    bool empty() const { return first > last; }
    void addGlyph(std::uint16_t glyph) {
        first = glyph < first ? glyph : first;
        last = glyph > last ? glyph : last;
        masks[0] |= bit(glyph, 0);
        masks[1] |= bit(glyph, 5);
        masks[2] |= bit(glyph, 10);
    }
    // Glyphs from start to end, end included.
    void addRange(std::uint16_t start, std::uint16_t end);
    void add(const TQOTGlyphDigest& other);
    bool mayHave(std::uint16_t glyph) const {
        return glyph >= first && glyph <= last && (masks[0] & bit(glyph, 0)) && (masks[1] & bit(glyph, 5)) &&
               (masks[2] & bit(glyph, 10));
    }
    bool mayMeet(const TQOTGlyphDigest& other) const {
        return first <= other.last && other.first <= last && (masks[0] & other.masks[0]) &&
               (masks[1] & other.masks[1]) && (masks[2] & other.masks[2]);
    }

private:
    static std::uint64_t bit(std::uint16_t glyph, int shift) { return std::uint64_t(1) << ((glyph >> shift) & 63); }
};
static_assert(sizeof(TQOTGlyphDigest) == 32);

// The lookup functions of a class definition's format.
using TQClassDefProc = std::uint16_t (*)(const TQOTBytes& table, std::size_t classDef, std::uint16_t glyph);
std::uint16_t ClassDefFormat1LookupGlyphClass(const TQOTBytes& table, std::size_t classDef, std::uint16_t glyph);
std::uint16_t ClassDefFormat2LookupGlyphClass(const TQOTBytes& table, std::size_t classDef, std::uint16_t glyph);
std::uint16_t GenericClassDefProc(const TQOTBytes& table, std::size_t classDef, std::uint16_t glyph);
TQClassDefProc GetClassDefTable(const TQOTBytes& table, std::size_t classDef);
std::uint16_t GetGlyphClass(const TQOTBytes& table, std::size_t classDef, std::uint16_t glyph);

// Structure checks of the load-time validation: every count and array inside the table, known
// format; sorted order is not required.
bool TQOTValidCoverage(const TQOTBytes& table, std::size_t coverage);
// Adds the glyphs of a valid coverage to the digest, a unit of the budget per glyph or range; false
// (the digest unfinished) once the budget is spent.
bool TQOTAddCoverageToDigest(const TQOTBytes& table, std::size_t coverage, TQOTGlyphDigest* digest,
                             TQOTValidationBudget& budget);
bool TQOTValidClassDef(const TQOTBytes& table, std::size_t classDef);
bool TQOTValidAnchor(const TQOTBytes& table, std::size_t anchor);

// Size in 16-bit words of a value record of the format (its low eight bits).
std::size_t ValueRecordSize(std::uint16_t valueFormat);
// x placement, y placement, x advance and y advance, 16 bits each from the lowest up.
std::uint64_t ResolveValueRecord(const TQOTBytes& table, std::uint16_t valueFormat, std::size_t record);
// The record's words (at most 8) as GG_AdjustPositionAndAdvance takes them.
void TQOTReadValueRecord(const TQOTBytes& table, std::uint16_t valueFormat, std::size_t record, std::int16_t out[8]);
// An anchor as the glyph array takes it: format, x, y in native order.
struct TQOTAnchor {
    std::uint16_t words[3] = {0, 0, 0};
};
TQOTAnchor TQOTReadAnchor(const TQOTBytes& table, std::size_t anchor);

// ---- Arrays of the table queries --------------------------------------------------------------

struct TQIA {
    std::uint64_t count = 0;
    std::uint64_t capacity = 0;
    std::vector<std::uint16_t> items;
    bool sorted = false;
};
TQIA* TQIA_Allocate(bool sorted);
void TQIA_Dispose(TQIA* array);
void TQIA_InsertIndice(TQIA* array, std::uint16_t value, std::uint64_t position);
void TQIA_AddIndice(TQIA* array, std::uint16_t value);

struct TQTA {
    std::uint64_t count = 0;
    std::uint64_t capacity = 0;
    std::vector<std::uint32_t> items;
};
TQTA* TQTA_Allocate();
void TQTA_Dispose(TQTA* array);
void TQTA_InsertTag(TQTA* array, std::uint32_t tag, std::uint64_t position);
void TQTA_AppendTag(TQTA* array, std::uint32_t tag);

struct TQFI {
    std::uint32_t featureTag = 0;
    std::uint32_t featureIndex = 0;
    TQIA* lookups = nullptr;  // sorted
};
TQFI* TQFI_Allocate(std::uint32_t tag, std::uint32_t featureIndex);
void TQFI_Dispose(TQFI* info);

// ---- Validation work --------------------------------------------------------------------------

// What the load-time validation of one table may visit: records per byte of the table, beyond a
// fixed allowance, so that a table whose offsets overlap or repeat loads in time bounded by its
// length.
inline constexpr std::uint64_t kTQOTValidationWorkPerByte = 16;
inline constexpr std::uint64_t kTQOTValidationWorkBase = std::uint64_t(1) << 16;
// Dropped subtables logged one by one per table; the rest are counted in one line.
inline constexpr std::uint64_t kTQOTLoggedDropsPerTable = 8;

class TQOTValidationBudget {
public:
    explicit TQOTValidationBudget(std::size_t tableSize)
        : left_(kTQOTValidationWorkBase + kTQOTValidationWorkPerByte * std::uint64_t(tableSize)) {}
    // Takes n units; false, now and from then on, once they are not there.
    bool spend(std::uint64_t n = 1) {
        if (exhausted_ || n > left_) {
            exhausted_ = true;
            return false;
        }
        left_ -= n;
        return true;
    }
    bool exhausted() const { return exhausted_; }

private:
    std::uint64_t left_;
    bool exhausted_ = false;
};

// ---- GSUB and GPOS layout tables --------------------------------------------------------------

// Lookup flag bits.
enum : std::uint16_t {
    kTQLookupRightToLeft = 0x0001,
    kTQLookupIgnoreBaseGlyphs = 0x0002,
    kTQLookupIgnoreLigatures = 0x0004,
    kTQLookupIgnoreMarks = 0x0008,
    kTQLookupUseMarkFilteringSet = 0x0010,
    kTQLookupMarkAttachmentType = 0xFF00,
};

// What the check of a subtable tells the table about it: the coverage its first glyph must be in,
// and up to two class definitions to read through direct tables (0: none).
struct TQOTSubtableShape {
    std::size_t startCoverage = 0;
    std::size_t classDefs[2] = {0, 0};
};

inline constexpr std::uint32_t kTQOTNoClassTable = 0xFFFFFFFF;

// One subtable that passed validation; an extension subtable stands as the one it points to.
// starts holds every glyph it can match at: its coverage (the first input coverage of a contextual
// or chaining subtable of format 3). classTables name the direct tables of its shape's class
// definitions (TQOTLayoutTable::glyphClass), kTQOTNoClassTable for none.
struct TQOTSubtable {
    std::uint32_t offset = 0;  // from the table start
    std::uint16_t format = 0;
    bool viaExtension = false;
    TQOTGlyphDigest starts;
    std::uint32_t classTables[2] = {kTQOTNoClassTable, kTQOTNoClassTable};
};

// starts is the union of the subtables' starts: a glyph outside it is passed over by every one.
// The subtables are held by the layout table; lookups at the same offset share them.
struct TQOTLookup {
    std::uint16_t type = 0;  // an extension lookup has the type of its subtables
    std::uint16_t flag = 0;
    std::uint16_t markFilteringSet = 0;
    std::span<const TQOTSubtable> subtables;
    TQOTGlyphDigest starts;
};

// The common part of GSUB and GPOS: the bytes, the script and feature lists and the validated
// lookups.
class TQOTLayoutTable {
public:
    // Checks one subtable of a lookup type (not the extension type), spending a unit of the budget
    // per record it visits; the answer decides whether it is kept (false once the budget is spent).
    // A kept subtable tells its shape (offsets from the table start).
    using SubtableCheck = bool (*)(const TQOTBytes& table, std::size_t subtable, std::uint16_t type,
                                   TQOTValidationBudget& budget, TQOTSubtableShape* shape);

    // Takes the bytes; kind names the table in log lines ("TQGSUB", "TQGPOS"); extensionType is 7
    // or 9; lastType the highest lookup type. A table whose header or lists are damaged keeps no
    // lookups and no scripts. Each distinct (lookup, subtable) is checked once: lookups at the same
    // offset share the first one's result, subtables at the same offset and type one check. The
    // first dropped subtables are logged here, the rest counted in one line. A table whose
    // validation passes its budget (TQOTValidationBudget) keeps its scripts and features but no
    // lookups (logged once). The digests of the subtables' and lookups' first glyphs are made while
    // checking, each distinct coverage read once, from the same budget.
    TQOTLayoutTable(std::vector<std::uint8_t> bytes, const TQGDEF* gdef, const char* kind, std::uint16_t extensionType,
                    std::uint16_t lastType, SubtableCheck check);
    // The byte reader and the lookups view the table's own storage.
    TQOTLayoutTable(const TQOTLayoutTable&) = delete;
    TQOTLayoutTable& operator=(const TQOTLayoutTable&) = delete;

    const TQOTBytes& bytes() const { return table_; }
    // The class of the glyph in the class definition at classDef, through the direct table when
    // there is one (the same answer as GetGlyphClass).
    std::uint16_t glyphClass(std::uint32_t classTable, std::size_t classDef, std::uint16_t glyph) const {
        if (classTable == kTQOTNoClassTable) return GetGlyphClass(table_, classDef, glyph);
        const ClassTable& c = classTables_[classTable];
        return glyph >= c.first && glyph - c.first < c.count ? classValues_[c.at + (glyph - c.first)] : 0;
    }
    std::vector<std::uint8_t>& mutableBytes() { return bytes_; }
    const TQGDEF* gdef() const { return gdef_; }
    const std::vector<TQOTLookup>& lookups() const { return lookups_; }
    bool usable() const { return usable_; }
    std::uint64_t droppedSubtables() const { return dropped_; }
    // Whether validation passed its budget, so that no lookup was kept.
    bool overBudget() const { return overBudget_; }

    TQFI* getFeatureInfo(std::uint32_t script, std::uint32_t language, std::uint32_t feature) const;
    // The lookup indices of the feature for the script and language (as getFeatureInfo finds it),
    // sorted ascending; null when there is no such feature. Made once at load: no allocation.
    const std::vector<std::uint16_t>* featureLookups(std::uint32_t script, std::uint32_t language,
                                                     std::uint32_t feature) const;
    bool supportsLanguage(std::uint32_t script, std::uint32_t language) const;
    TQTA* getScriptArray() const;
    TQTA* getLanguageArray(std::uint32_t script) const;
    TQTA* getFeatureArray(std::uint32_t script, std::uint32_t language) const;
    TQIA* getLookupArray(std::uint32_t script, std::uint32_t language, std::uint32_t feature) const;
    TQIA* getLookupAndSubtableTypes(std::uint16_t lookupIndex) const;

private:
    std::size_t scriptTable(std::uint32_t script) const;                         // 0: none
    std::size_t langSysTable(std::size_t script, std::uint32_t language) const;  // 0: none
    // langSysTable(scriptTable(script), language), remembered for the last few tables and systems
    // asked for on the thread: shaping asks for several features of one system in a row.
    std::size_t langSysFor(std::uint32_t script, std::uint32_t language) const;
    // The feature index of the language system's first feature with the tag; -1 for none.
    std::int32_t findFeature(std::size_t langSys, std::uint32_t feature) const;
    void sortedFeatureLookups(std::uint16_t featureIndex, std::vector<std::uint16_t>* items) const;
    void makeFeatureLists(TQOTValidationBudget& budget);
    void makeLangSysFeatures(TQOTValidationBudget& budget);
    // The direct table of a class definition of format 2 whose ranges are sorted and apart (where
    // the binary search and the table agree), within the entries allowed; kTQOTNoClassTable else.
    std::uint32_t makeClassTable(std::size_t classDef, TQOTValidationBudget& budget);
    void validate(const char* kind, std::uint16_t extensionType, std::uint16_t lastType, SubtableCheck check);

    std::vector<std::uint8_t> bytes_;
    TQOTBytes table_;
    const TQGDEF* gdef_ = nullptr;
    bool usable_ = false;
    std::size_t scriptList_ = 0, featureList_ = 0, lookupList_ = 0;
    std::vector<TQOTLookup> lookups_;
    std::vector<TQOTSubtable> subtables_;  // what lookups_ view, each lookup's in a row
    // Per feature record the index of its sorted lookup list in featureLists_ (records naming the
    // same feature table share one).
    std::vector<std::uint32_t> featureListOf_;
    std::vector<std::vector<std::uint16_t>> featureLists_;
    // Per language system (by offset, sorted) its features as (tag, feature index), sorted by tag
    // and, for one tag, in the system's order: findFeature without a walk.
    struct ClassTable {
        std::uint32_t at = 0;
        std::uint16_t first = 0;
        std::uint32_t count = 0;
    };
    std::vector<ClassTable> classTables_;
    std::vector<std::uint16_t> classValues_;
    std::vector<std::pair<std::size_t, std::uint32_t>> langSysAt_;
    std::vector<std::vector<std::pair<std::uint32_t, std::uint16_t>>> langSysFeatures_;
    std::uint64_t dropped_ = 0;
    bool overBudget_ = false;
    // Tells this table's bytes from another's in the per-thread memory of langSysFor.
    std::uint64_t serial_ = 0;
};

// ---- Contextual and chaining rules ------------------------------------------------------------

bool TQOTValidContextual(const TQOTBytes& table, std::size_t subtable, TQOTValidationBudget& budget);
bool TQOTValidChaining(const TQOTBytes& table, std::size_t subtable, TQOTValidationBudget& budget);
// The coverage the first glyph of a contextual or chaining subtable must be in: the subtable's own
// (formats 1 and 2), or that of its first input glyph (format 3).
std::size_t TQOTContextualStartCoverage(const TQOTBytes& table, std::size_t subtable);
std::size_t TQOTChainingStartCoverage(const TQOTBytes& table, std::size_t subtable);
// The lookup records of a rule sorted by lookup index, then sequence index: (sequence, lookup)
// pairs. Rules of up to kInline records sort in place, longer ones on the heap.
class TQOTSortedLookupRecords {
public:
    using Record = std::pair<std::uint16_t, std::uint16_t>;
    TQOTSortedLookupRecords(const TQOTBytes& table, std::size_t records, std::uint16_t count);
    TQOTSortedLookupRecords(const TQOTSortedLookupRecords&) = delete;
    TQOTSortedLookupRecords& operator=(const TQOTSortedLookupRecords&) = delete;
    const Record* begin() const { return data_; }
    const Record* end() const { return data_ + count_; }
    std::size_t size() const { return count_; }

private:
    static constexpr std::size_t kInline = 16;
    Record inline_[kInline];
    std::vector<Record> heap_;
    Record* data_ = inline_;
    std::size_t count_ = 0;
};

}  // namespace kavrit
