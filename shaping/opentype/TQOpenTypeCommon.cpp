/*
 * Reads the structures that OpenType tables share: name strings, coverages, class definitions,
 * value records, anchors, script and feature lists, lookups and contextual rules. A
 * TQOTLayoutTable checks its table once, in its constructor, under one work budget; validate calls
 * the check passed in by the table's kind and fills the lookups, digests, class tables and feature
 * lists. Queries then go from script to language system to feature, with offset 0 meaning none.
 * Arrays and feature records returned by allocating queries belong to the caller, who frees them
 * with the matching Dispose function.
 */
#include "shaping/opentype/TQOpenTypeCommon.h"

#include "base/Log.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <unordered_map>

namespace kavrit {

// ---- Table source -----------------------------------------------------------------------------

QString TQOpenTypeTableSource::getNameTableString(std::uint16_t nameID, std::uint16_t platform, std::uint16_t encoding,
                                                  std::uint16_t language) const {
    const std::vector<std::uint8_t> bytes = copyTableWithTag(TQOTTag("name"));
    const TQOTBytes t(bytes);
    // Only format 0 is read. Without a name table all words read as 0, so no record is found and
    // the result is empty.
    if (t.u16(0) != 0) return {};
    const std::uint16_t count = t.u16(2);
    const std::size_t strings = t.u16(4);
    if (!t.hasArray16(6, count, 6)) return {};
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t r = 6 + std::size_t(i) * 12;
        // The first record in which all four numbers match decides. If its string lies outside the
        // table the result is empty, and later records are not tried.
        if (t.u16(r) != platform || t.u16(r + 2) != encoding || t.u16(r + 4) != language || t.u16(r + 6) != nameID)
            continue;
        const std::size_t length = t.u16(r + 8), at = strings + t.u16(r + 10);
        if (!t.has(at, length)) return {};
        QString text;
        if (platform == 1) {
            // On platform 1 each byte becomes the character of the same number. Indexing bytes
            // directly relies on the bounds test above.
            for (std::size_t k = 0; k < length; ++k) text.append(QChar(char16_t(bytes[at + k])));
        } else {
            // Other platforms are read as 16-bit units. The k + 1 bound leaves out an odd last
            // byte, so a length of 5 gives two characters.
            for (std::size_t k = 0; k + 1 < length; k += 2) text.append(QChar(char16_t(t.u16(at + k))));
        }
        return text;
    }
    return {};
}

// ---- Coverage and class definitions -----------------------------------------------------------

namespace {

using TQOTRead = std::uint16_t (TQOTBytes::*)(std::size_t) const;

std::uint16_t coverageFormat1(const TQOTBytes& t, std::size_t coverage, std::uint16_t count, std::uint16_t glyph,
                              TQOTRead read) {
    // The caller picks the read function once for the whole search, so one body serves arrays that
    // lie inside the table and arrays that don't.
    const auto u16 = [&](std::size_t offset) { return (t.*read)(offset); };
    // Testing both ends first rejects most outside glyphs without a search. The count test must
    // come first, or count - 1 would be taken of 0.
    if (count == 0 || glyph < u16(coverage + 4) || glyph > u16(coverage + 4 + 2 * std::size_t(count - 1)))
        return kTQNotCovered;
    // Binary search over ascending glyph ids, with hi exclusive. The position of the match is the
    // coverage index: among glyphs 5, 9 and 14, glyph 9 has index 1.
    std::size_t lo = 0, hi = count;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const std::uint16_t g = u16(coverage + 4 + 2 * mid);
        if (g == glyph) return std::uint16_t(mid);
        if (g < glyph)
            lo = mid + 1;
        else
            hi = mid;
    }
    return kTQNotCovered;
}

std::uint16_t coverageFormat2(const TQOTBytes& t, std::size_t coverage, std::uint16_t count, std::uint16_t glyph,
                              TQOTRead read) {
    const auto u16 = [&](std::size_t offset) { return (t.*read)(offset); };
    // A range record is six bytes: first glyph, last glyph, and the coverage index of the first
    // glyph.
    const auto range = [&](std::size_t i) { return coverage + 4 + 6 * i; };
    if (count == 0 || glyph < u16(range(0)) || glyph > u16(range(count - 1) + 2)) return kTQNotCovered;
    std::size_t lo = 0, hi = count;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const std::uint16_t start = u16(range(mid)), end = u16(range(mid) + 2);
        if (glyph < start)
            hi = mid;
        else if (glyph > end)
            lo = mid + 1;
        else {
            // The index counts on from the range's own start index: range 10 to 20 starting at
            // index 5 gives glyph 13 index 8. The sum is taken in 32 bits, so a large start index
            // ends as not covered instead of wrapping to a small, wrong index.
            const std::uint32_t index = std::uint32_t(u16(range(mid) + 4)) + glyph - start;
            return index >= kTQNotCovered ? kTQNotCovered : std::uint16_t(index);
        }
    }
    return kTQNotCovered;
}

std::uint16_t classFormat2(const TQOTBytes& t, std::size_t classDef, std::size_t count, std::uint16_t glyph,
                           TQOTRead read) {
    const auto u16 = [&](std::size_t offset) { return (t.*read)(offset); };
    // The same search as for coverage ranges, but the third word is the class of the whole range.
    // A glyph in no range has class 0.
    std::size_t lo = 0, hi = count;
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const std::size_t r = classDef + 4 + 6 * mid;
        if (glyph < u16(r))
            hi = mid;
        else if (glyph > u16(r + 2))
            lo = mid + 1;
        else
            return u16(r + 4);
    }
    return 0;
}

}  // namespace

std::uint16_t GetCoverageIndex(const TQOTBytes& t, std::size_t coverage, std::uint16_t glyph) {
    const std::uint16_t format = t.u16(coverage);
    const std::uint16_t count = t.u16(coverage + 2);
    // Arrays inside the table are read without a check per word; one that lies outside reads its
    // missing words as 0.
    if (format == 1) {
        if (!t.hasArray16(coverage + 4, count)) return coverageFormat1(t, coverage, count, glyph, &TQOTBytes::u16);
        return coverageFormat1(t, coverage, count, glyph, &TQOTBytes::u16Checked);
    }
    if (format == 2) {
        if (!t.hasArray16(coverage + 4, count, 3)) return coverageFormat2(t, coverage, count, glyph, &TQOTBytes::u16);
        return coverageFormat2(t, coverage, count, glyph, &TQOTBytes::u16Checked);
    }
    // Coverages accepted by TQOTValidCoverage have format 1 or 2 and never reach this line.
    TQLog_imp(1, QStringLiteral("Unknown coverage format"));
    return kTQNotCovered;
}

// ---- Glyph digests ----------------------------------------------------------------------------

void TQOTGlyphDigest::addRange(std::uint16_t start, std::uint16_t end) {
    // The digest keeps the lowest and highest glyph and three 64-bit masks, indexed by the glyph
    // id shifted right by 0, 5 and 10, modulo 64. Glyphs that share a bit can't be told apart, so
    // it may admit a glyph that was not added but doesn't lose one that was. A reversed range adds
    // nothing.
    if (start > end) return;
    first = start < first ? start : first;
    last = end > last ? end : last;
    int k = 0;
    for (int shift : {0, 5, 10}) {
        const unsigned from = unsigned(start) >> shift, to = unsigned(end) >> shift;
        // A span of 63 already touches 64 consecutive values and so every bit. For glyphs 100 to
        // 200 the first mask fills up, the second gets bits 3 to 6, the third bit 0.
        if (to - from >= 63) {
            masks[k] = ~std::uint64_t(0);
        } else {
            for (unsigned b = from; b <= to; ++b) masks[k] |= std::uint64_t(1) << (b & 63);
        }
        ++k;
    }
}

void TQOTGlyphDigest::add(const TQOTGlyphDigest& other) {
    if (other.empty()) return;
    first = other.first < first ? other.first : first;
    last = other.last > last ? other.last : last;
    // The union admits whatever either digest admits, which lets a lookup's digest stand for all
    // its subtables.
    for (int k = 0; k < 3; ++k) masks[k] |= other.masks[k];
}

bool TQOTAddCoverageToDigest(const TQOTBytes& t, std::size_t coverage, TQOTGlyphDigest* digest,
                             TQOTValidationBudget& budget) {
    const std::uint16_t format = t.u16(coverage), count = t.u16(coverage + 2);
    // Spent before the loop. False means only that the budget ran out; an unknown format adds
    // nothing and returns true.
    if (!budget.spend(count)) return false;
    if (format == 1) {
        for (std::size_t i = 0; i < count; ++i) digest->addGlyph(t.u16(coverage + 4 + 2 * i));
    } else if (format == 2) {
        for (std::size_t i = 0; i < count; ++i)
            digest->addRange(t.u16(coverage + 4 + 6 * i), t.u16(coverage + 6 + 6 * i));
    }
    return true;
}

std::uint16_t ClassDefFormat1LookupGlyphClass(const TQOTBytes& t, std::size_t classDef, std::uint16_t glyph) {
    const std::uint16_t start = t.u16(classDef + 2), count = t.u16(classDef + 4);
    // Glyphs outside the array have class 0. With start 50 and count 10, glyph 53 reads the word
    // at classDef + 12, and glyph 60 is outside.
    if (glyph < start || glyph - start >= count) return 0;
    return t.u16(classDef + 6 + 2 * std::size_t(glyph - start));
}

std::uint16_t ClassDefFormat2LookupGlyphClass(const TQOTBytes& t, std::size_t classDef, std::uint16_t glyph) {
    const std::size_t count = t.u16(classDef + 2);
    if (!t.hasArray16(classDef + 4, count, 3)) return classFormat2(t, classDef, count, glyph, &TQOTBytes::u16);
    return classFormat2(t, classDef, count, glyph, &TQOTBytes::u16Checked);
}

std::uint16_t GenericClassDefProc(const TQOTBytes&, std::size_t, std::uint16_t) { return 0; }

TQClassDefProc GetClassDefTable(const TQOTBytes& t, std::size_t classDef) {
    // Picks the lookup function once, so that a caller can keep it beside the offset and skip the
    // format test for each glyph. GetGlyphClass makes the same choice on each call and doesn't
    // log.
    const std::uint16_t format = t.u16(classDef);
    if (format == 1) return ClassDefFormat1LookupGlyphClass;
    if (format == 2) return ClassDefFormat2LookupGlyphClass;
    TQLog_imp(1, QStringLiteral("Unknown class def table fomrat %1"), format);
    return GenericClassDefProc;
}

std::uint16_t GetGlyphClass(const TQOTBytes& t, std::size_t classDef, std::uint16_t glyph) {
    switch (t.u16(classDef)) {
    case 1: return ClassDefFormat1LookupGlyphClass(t, classDef, glyph);
    case 2: return ClassDefFormat2LookupGlyphClass(t, classDef, glyph);
    default: return 0;
    }
}

bool TQOTValidCoverage(const TQOTBytes& t, std::size_t coverage) {
    if (!t.has(coverage, 4)) return false;
    const std::uint16_t format = t.u16(coverage), count = t.u16(coverage + 2);
    // Format 1 takes one word per glyph, format 2 three per range. Only format and bounds are
    // tested, which is what the unchecked reads in GetCoverageIndex need.
    if (format == 1) return t.hasArray16(coverage + 4, count);
    if (format == 2) return t.hasArray16(coverage + 4, count, 3);
    return false;
}

bool TQOTValidClassDef(const TQOTBytes& t, std::size_t classDef) {
    // The format is read before any bounds test, since a word outside the table reads as 0 and so
    // matches no format.
    const std::uint16_t format = t.u16(classDef);
    if (format == 1) return t.has(classDef, 6) && t.hasArray16(classDef + 6, t.u16(classDef + 4));
    if (format == 2) return t.has(classDef, 4) && t.hasArray16(classDef + 4, t.u16(classDef + 2), 3);
    return false;
}

bool TQOTValidAnchor(const TQOTBytes& t, std::size_t anchor) {
    const std::uint16_t format = t.u16(anchor);
    // All three formats start with format, x and y, the six bytes that TQOTReadAnchor takes.
    return format >= 1 && format <= 3 && t.has(anchor, 6);
}

// ---- Value records and anchors ----------------------------------------------------------------

std::size_t ValueRecordSize(std::uint16_t valueFormat) { return std::size_t(__builtin_popcount(valueFormat & 0xFF)); }

std::uint64_t ResolveValueRecord(const TQOTBytes& t, std::uint16_t valueFormat, std::size_t record) {
    // Only the fields whose bit is set are stored, one after another, so at moves on just for
    // those. Format 0x0005 puts its first word in bits 0 to 15 and its second, from record + 2, in
    // bits 32 to 47. Fields of the higher format bits are not packed.
    std::uint64_t packed = 0;
    std::size_t at = record;
    for (int bit = 0; bit < 4; ++bit) {
        if (valueFormat & (1u << bit)) {
            packed |= std::uint64_t(t.u16(at)) << (16 * bit);
            at += 2;
        }
    }
    return packed;
}

void TQOTReadValueRecord(const TQOTBytes& t, std::uint16_t valueFormat, std::size_t record, std::int16_t out[8]) {
    // Values are returned in stored order, not by field: format 0x0005 fills out[0] and out[1] and
    // zeroes the other six. Use ResolveValueRecord where the position has to tell the field.
    const std::size_t n = ValueRecordSize(valueFormat);
    for (std::size_t i = 0; i < 8; ++i) out[i] = i < n ? t.s16(record + 2 * i) : 0;
}

TQOTAnchor TQOTReadAnchor(const TQOTBytes& t, std::size_t anchor) {
    return TQOTAnchor{{t.u16(anchor), t.u16(anchor + 2), t.u16(anchor + 4)}};
}

// ---- Arrays -----------------------------------------------------------------------------------

namespace {

template <class A>
A* allocateItems() {
    // items is kept as long as capacity, and count says how many of them are in use; items.size()
    // is therefore not the number of values.
    A* array = new A;
    array->capacity = 4;
    array->items.resize(4);
    return array;
}

// Grows the capacity by 4 when full, moves the later items up and stores the value.
template <class A, class V>
void insertItem(A* array, V value, std::uint64_t position) {
    if (!array) return;
    // A position past the end appends.
    position = std::min(position, array->count);
    if (array->count == array->capacity) {
        array->capacity += 4;
        array->items.resize(array->capacity);
    }
    // The ranges overlap with the target one higher, so the copy must run from the back; a forward
    // copy would spread the first moved item over the rest. The growth above guarantees room for
    // count + 1.
    std::copy_backward(array->items.begin() + std::ptrdiff_t(position),
                       array->items.begin() + std::ptrdiff_t(array->count),
                       array->items.begin() + std::ptrdiff_t(array->count + 1));
    array->items[position] = value;
    ++array->count;
}

}  // namespace

TQIA* TQIA_Allocate(bool sorted) {
    TQIA* array = allocateItems<TQIA>();
    array->sorted = sorted;
    return array;
}

void TQIA_Dispose(TQIA* array) { delete array; }

void TQIA_InsertIndice(TQIA* array, std::uint16_t value, std::uint64_t position) { insertItem(array, value, position); }

void TQIA_AddIndice(TQIA* array, std::uint16_t value) {
    if (!array) return;
    std::uint64_t position = array->count;
    if (array->sorted) {
        // Equal values go after the ones present, so duplicates are kept: adding 4 to 2, 4, 7
        // gives 2, 4, 4, 7.
        position = 0;
        while (position < array->count && array->items[position] <= value) ++position;
    }
    TQIA_InsertIndice(array, value, position);
}

TQTA* TQTA_Allocate() { return allocateItems<TQTA>(); }

void TQTA_Dispose(TQTA* array) { delete array; }

void TQTA_InsertTag(TQTA* array, std::uint32_t tag, std::uint64_t position) { insertItem(array, tag, position); }

void TQTA_AppendTag(TQTA* array, std::uint32_t tag) {
    if (array) TQTA_InsertTag(array, tag, array->count);
}

TQFI* TQFI_Allocate(std::uint32_t tag, std::uint32_t featureIndex) {
    TQFI* info = new TQFI;
    info->featureTag = tag;
    info->featureIndex = featureIndex;
    // The record owns this array, and TQFI_Dispose frees both. Callers that dispose of the record
    // must first copy any lookups they need.
    info->lookups = TQIA_Allocate(true);
    return info;
}

void TQFI_Dispose(TQFI* info) {
    if (!info) return;
    TQIA_Dispose(info->lookups);
    delete info;
}

// ---- Layout tables ----------------------------------------------------------------------------

TQOTLayoutTable::TQOTLayoutTable(std::vector<std::uint8_t> bytes, const TQGDEF* gdef, const char* kind,
                                 std::uint16_t extensionType, std::uint16_t lastType, SubtableCheck check)
    : bytes_(std::move(bytes)), table_(bytes_), gdef_(gdef) {
    static std::atomic<std::uint64_t> serials{0};
    // Serials start at 1 and are not reused while the program runs, which lets langSysFor tell
    // tables apart even when one takes the address of another. Uniqueness is all that is needed,
    // so the relaxed order is enough.
    serial_ = serials.fetch_add(1, std::memory_order_relaxed) + 1;
    validate(kind, extensionType, lastType, check);
}

void TQOTLayoutTable::validate(const char* kind, std::uint16_t extensionType, std::uint16_t lastType,
                               SubtableCheck check) {
    const TQOTBytes& t = table_;
    const QString name = QString::fromLatin1(kind);
    // On this return usable_ stays unset and the table answers queries with nothing. The script
    // list is not trusted before this point.
    if (!t.has(0, 10) || t.u16(0) != 1) {
        TQLog_imp(1, QStringLiteral("%1: table header damaged, table not used"), name);
        return;
    }
    scriptList_ = t.u16(4);
    featureList_ = t.u16(6);
    lookupList_ = t.u16(8);
    // Script and feature records are three words each (a tag and an offset), lookup offsets one.
    // Passing here bounds the outer lists only; the tables they point to are tested where they are
    // followed.
    if (!t.has(scriptList_, 2) || !t.hasArray16(scriptList_ + 2, t.u16(scriptList_), 3) || !t.has(featureList_, 2) ||
        !t.hasArray16(featureList_ + 2, t.u16(featureList_), 3) || !t.has(lookupList_, 2) ||
        !t.hasArray16(lookupList_ + 2, t.u16(lookupList_))) {
        TQLog_imp(1, QStringLiteral("%1: script, feature or lookup list damaged, table not used"), name);
        scriptList_ = featureList_ = lookupList_ = 0;
        return;
    }
    // Set before the lookups are checked and left set if the budget runs out, so script, language
    // and feature queries still work on a table that ends up without lookups.
    usable_ = true;
    // One budget, sized by the table, covers all the passes below. It bounds tables in which many
    // offsets lead to the same large data and would cost far more work than their size suggests.
    TQOTValidationBudget budget(t.size());
    makeFeatureLists(budget);
    makeLangSysFeatures(budget);
    // Lookups by their offset (the first index naming it), checked subtables by offset and type
    // (with the digest of their first glyphs), coverage digests by offset.
    std::unordered_map<std::size_t, std::uint16_t> lookupAt;
    struct Checked {
        bool ok = false;
        TQOTGlyphDigest starts;
        std::uint32_t classTables[2] = {kTQOTNoClassTable, kTQOTNoClassTable};
    };
    std::unordered_map<std::size_t, std::uint32_t> classTableAt;
    const auto classTableOf = [&](std::size_t classDef) {
        if (classDef == 0) return kTQOTNoClassTable;
        // The entry goes in first with the none value, so a definition for which no direct table
        // can be made is not tried again.
        const auto [known, inserted] = classTableAt.try_emplace(classDef, kTQOTNoClassTable);
        if (inserted) known->second = makeClassTable(classDef, budget);
        return known->second;
    };
    std::unordered_map<std::uint64_t, Checked> checked;
    std::unordered_map<std::size_t, TQOTGlyphDigest> coverages;
    const auto startsOf = [&](std::size_t coverage, TQOTGlyphDigest* digest) {
        // Subtables often share a coverage, so its digest is made once per offset. False is
        // returned only when the budget runs out while making it.
        const auto [known, inserted] = coverages.try_emplace(coverage);
        if (inserted && !TQOTAddCoverageToDigest(t, coverage, &known->second, budget)) return false;
        *digest = known->second;
        return true;
    };
    const auto drop = [&](std::uint64_t count, auto logLine) {
        // Only the first drops are logged one by one, while all are counted; the total is logged
        // at the end if it passes the limit.
        if (dropped_ < kTQOTLoggedDropsPerTable) logLine();
        dropped_ += count;
    };
    const std::uint16_t lookupCount = t.u16(lookupList_);
    lookups_.resize(lookupCount);
    // Each lookup's subtables in subtables_ (first, count), viewed once they are all there.
    std::vector<std::pair<std::size_t, std::size_t>> held(lookupCount);
    for (std::uint16_t i = 0; i < lookupCount && budget.spend(); ++i) {
        TQOTLookup& lookup = lookups_[i];
        const std::size_t l = lookupList_ + t.u16(lookupList_ + 2 + 2 * std::size_t(i));
        // A lookup offset seen before is not checked again: the entry and its range of subtables
        // are copied from the first index. The copy still costs as many units as the lookup has
        // subtables, so repeated offsets can't multiply a large lookup for free.
        if (const auto [seen, inserted] = lookupAt.try_emplace(l, i); !inserted) {
            if (!budget.spend(held[seen->second].second)) break;
            lookup = lookups_[seen->second];
            held[i] = held[seen->second];
            continue;
        }
        // Only a start index is kept for now, as subtables_ may still move while it grows.
        held[i].first = subtables_.size();
        const std::uint16_t type = t.u16(l), flag = t.u16(l + 2), count = t.u16(l + 4);
        // With this flag set, one more word, the mark set index, follows the subtable offsets;
        // hence the + 1 in the bounds test and the read after the last offset.
        const bool filtering = flag & kTQLookupUseMarkFilteringSet;
        if (!t.has(l, 6) || !t.hasArray16(l + 6, std::size_t(count) + (filtering ? 1 : 0)) || type == 0 ||
            type > lastType) {
            // A lookup of an unknown type is skipped without a log line or a count. In each case
            // the entry stays in lookups_ without subtables, because features name lookups by
            // index.
            if (type != 0 && type <= lastType)
                drop(count, [&] { TQLog_imp(1, QStringLiteral("%1: lookup %2 damaged, dropped"), name, i); });
            continue;
        }
        lookup.type = type;
        lookup.flag = flag;
        lookup.markFilteringSet = filtering ? t.u16(l + 6 + 2 * std::size_t(count)) : 0;
        for (std::uint16_t s = 0; s < count && budget.spend(); ++s) {
            std::size_t sub = l + t.u16(l + 6 + 2 * std::size_t(s));
            std::uint16_t subType = type;
            bool viaExtension = false;
            bool ok = true;
            if (type == extensionType) {
                viaExtension = true;
                // An extension subtable is a format, the real type and a 32-bit offset from itself
                // to the real subtable. The header is read before it is tested; the outcome is
                // used only if ok holds.
                subType = t.u16(sub + 2);
                const std::uint32_t offset = t.u32(sub + 4);
                // An extension never points to another extension.
                ok = t.has(sub, 8) && t.u16(sub) == 1 && subType != 0 && subType != extensionType &&
                     subType <= lastType && offset != 0 && t.has(sub + offset, 2);
                sub += offset;
                // The first good extension gives the lookup its real type, and later ones must
                // agree. In a positioning lookup of type 9 whose subtables are of types 2, 2 and
                // 4, the lookup becomes type 2 and the third subtable is dropped.
                if (ok && lookup.type == extensionType) lookup.type = subType;
                if (ok && subType != lookup.type) ok = false;
            }
            TQOTGlyphDigest starts;
            std::uint32_t classTables[2] = {kTQOTNoClassTable, kTQOTNoClassTable};
            if (ok) {
                // The key joins offset and type, since the same bytes may be valid as one type and
                // not as another. The low eight bits hold the type, the offset lies above them.
                const auto [known, inserted] = checked.try_emplace((std::uint64_t(sub) << 8) | subType);
                if (inserted) {
                    TQOTSubtableShape shape;
                    known->second.ok =
                        check(t, sub, subType, budget, &shape) && startsOf(shape.startCoverage, &known->second.starts);
                    // Class tables are made only for a subtable that passed, whose class
                    // definition offsets are then known to be good.
                    if (known->second.ok)
                        for (int k = 0; k < 2; ++k) known->second.classTables[k] = classTableOf(shape.classDefs[k]);
                }
                ok = known->second.ok;
                starts = known->second.starts;
                classTables[0] = known->second.classTables[0];
                classTables[1] = known->second.classTables[1];
            }
            // Tested before ok, because a check also fails when the budget ends; otherwise a sound
            // subtable would be logged as damaged.
            if (budget.exhausted()) break;
            if (!ok) {
                drop(1, [&] {
                    TQLog_imp(1, QStringLiteral("%1: lookup %2 subtable %3 damaged or unknown, dropped"), name, i, s);
                });
                continue;
            }
            // The real subtable's offset and format are stored, so users need not follow the
            // extension again; viaExtension records how it was reached.
            subtables_.push_back(
                TQOTSubtable{std::uint32_t(sub), t.u16(sub), viaExtension, starts, {classTables[0], classTables[1]}});
            ++held[i].second;
            lookup.starts.add(starts);
        }
        // No extension in this lookup was usable, so no real type is known; 0 keeps it from being
        // taken for an extension lookup.
        if (type == extensionType && lookup.type == extensionType) lookup.type = 0;
        if (budget.exhausted()) break;
    }
    // Partial results would make some lookups work and others not, depending on their order, so
    // everything derived is dropped. Features are then found by findFeature's scan of the table
    // itself.
    if (budget.exhausted()) {
        overBudget_ = true;
        featureListOf_.clear();
        featureLists_.clear();
        classTables_.clear();
        classValues_.clear();
        langSysAt_.clear();
        langSysFeatures_.clear();
        lookups_.clear();
        lookups_.shrink_to_fit();
        subtables_.clear();
        subtables_.shrink_to_fit();
        TQLog_imp(1,
                  QStringLiteral("%1: checking the lookups of a table of %2 bytes passes its work limit, "
                                 "table used without lookups"),
                  name, std::uint64_t(t.size()));
        return;
    }
    // The spans made next point into this vector, so it must have its final place first; shrinking
    // it afterwards could move the storage and leave them dangling.
    subtables_.shrink_to_fit();
    for (std::size_t i = 0; i < lookups_.size(); ++i)
        lookups_[i].subtables = std::span<const TQOTSubtable>(subtables_).subspan(held[i].first, held[i].second);
    if (dropped_ > kTQOTLoggedDropsPerTable)
        TQLog_imp(1, QStringLiteral("%1: %2 damaged or unknown subtables dropped in all"), name, dropped_);
}

std::size_t TQOTLayoutTable::scriptTable(std::uint32_t script) const {
    if (!usable_) return 0;
    const TQOTBytes& t = table_;
    const std::uint16_t count = t.u16(scriptList_);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t r = scriptList_ + 2 + 6 * std::size_t(i);
        if (t.u32(r) != script) continue;
        const std::size_t s = scriptList_ + t.u16(r + 4);
        // The first record with the tag decides, and a damaged script table counts as absent.
        // Callers can read the language records of a non-zero result without another bounds test.
        if (!t.has(s, 4) || !t.hasArray16(s + 4, t.u16(s + 2), 3)) return 0;
        return s;
    }
    return 0;
}

std::size_t TQOTLayoutTable::langSysTable(std::size_t script, std::uint32_t language) const {
    const TQOTBytes& t = table_;
    if (script == 0) return 0;
    std::size_t found = 0;
    const std::uint16_t count = t.u16(script + 2);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t r = script + 4 + 6 * std::size_t(i);
        // The search stops at the first record of the language, even if its offset is 0; the
        // script's default language system then answers below.
        if (t.u32(r) == language) {
            if (t.u16(r + 4) != 0) found = script + t.u16(r + 4);
            break;
        }
    }
    // The default also serves a language that the script doesn't list. A language system that is
    // listed but damaged gives 0, not the default.
    if (found == 0 && t.u16(script) != 0) found = script + t.u16(script);
    if (found == 0 || !t.has(found, 6) || !t.hasArray16(found + 6, t.u16(found + 4))) return 0;
    return found;
}

std::int32_t TQOTLayoutTable::findFeature(std::size_t ls, std::uint32_t feature) const {
    const TQOTBytes& t = table_;
    if (ls == 0) return -1;
    // Pairing with 0 finds the first entry for this offset. An index is returned in 32 signed
    // bits, so 65,535 remains distinct from -1 for none.
    const auto at = std::lower_bound(langSysAt_.begin(), langSysAt_.end(), std::pair(ls, std::uint32_t(0)));
    if (at != langSysAt_.end() && at->first == ls) {
        const auto& features = langSysFeatures_[at->second];
        const auto f = std::lower_bound(features.begin(), features.end(), feature,
                                        [](const auto& entry, std::uint32_t tag) { return entry.first < tag; });
        return f != features.end() && f->first == feature ? f->second : -1;
    }
    // Reached when the language system has no sorted list, as after the budget ran out. The scan
    // returns the first match in stored order, as the stable sort does for the lists, so both ways
    // give the same feature.
    const std::uint16_t count = t.u16(ls + 4);
    const std::uint16_t featureCount = t.u16(featureList_);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t index = t.u16(ls + 6 + 2 * std::size_t(i));
        if (index < featureCount && t.u32(featureList_ + 2 + 6 * std::size_t(index)) == feature) return index;
    }
    return -1;
}

void TQOTLayoutTable::sortedFeatureLookups(std::uint16_t index, std::vector<std::uint16_t>* items) const {
    const TQOTBytes& t = table_;
    // index must be below the feature count. The offset is the last word of the six-byte record
    // and counts from the feature list.
    const std::size_t f = featureList_ + t.u16(featureList_ + 2 + 6 * std::size_t(index) + 4);
    const std::uint16_t lookups = t.u16(f + 2);
    // Cleared first, so a feature that is damaged or has no lookups gives an empty list and not
    // what the vector held before.
    items->clear();
    if (lookups == 0 || !t.has(f, 4) || !t.hasArray16(f + 4, lookups)) return;
    // Sorted at once: a feature may name up to 65,535 lookups.
    items->resize(lookups);
    for (std::uint16_t k = 0; k < lookups; ++k) (*items)[k] = t.u16(f + 4 + 2 * std::size_t(k));
    std::sort(items->begin(), items->end());
}

std::uint32_t TQOTLayoutTable::makeClassTable(std::size_t classDef, TQOTValidationBudget& budget) {
    const TQOTBytes& t = table_;
    // Only format 2 gains from a direct table, since format 1 is already an array indexed by
    // glyph. None is not an error: the class can still be looked up in the definition itself.
    if (t.u16(classDef) != 2) return kTQOTNoClassTable;
    const std::uint16_t ranges = t.u16(classDef + 2);
    if (ranges == 0 || !t.hasArray16(classDef + 4, ranges, 3) || !budget.spend(ranges)) return kTQOTNoClassTable;
    const auto range = [&](std::size_t i) { return classDef + 4 + 6 * i; };
    // Ranges must ascend without overlap. Otherwise filling them in turn could give a glyph a
    // different class from the one the binary search finds.
    for (std::size_t i = 0; i < ranges; ++i) {
        const std::uint16_t start = t.u16(range(i)), end = t.u16(range(i) + 2);
        if (start > end || (i > 0 && start <= t.u16(range(i - 1) + 2))) return kTQOTNoClassTable;
    }
    const std::uint16_t first = t.u16(range(0));
    // The table spans the first to the last glyph, gaps included: ranges 10 to 12 of class 1 and
    // 20 to 20 of class 2 need 11 entries. 32 bits are needed for a span of 0 to 65,535.
    const std::uint32_t count = std::uint32_t(t.u16(range(ranges - 1u) + 2)) - first + 1;
    // All direct tables together stay within the table's own size in entries (or 64 K).
    const std::size_t allowed = std::max<std::size_t>(std::size_t(1) << 16, t.size());
    // Two short ranges far apart could ask for 65,536 entries, which is why the total is limited
    // and the fill is charged, at one unit per 64 entries and one more.
    if (classValues_.size() + count > allowed || !budget.spend(count / 64 + 1)) return kTQOTNoClassTable;
    const ClassTable table{std::uint32_t(classValues_.size()), first, count};
    // New entries start as class 0, the class of glyphs in the gaps. In the example above entries
    // 0 to 2 become 1 and entry 10 becomes 2.
    classValues_.resize(classValues_.size() + count, 0);
    for (std::size_t i = 0; i < ranges; ++i) {
        const std::uint16_t start = t.u16(range(i)), end = t.u16(range(i) + 2), value = t.u16(range(i) + 4);
        std::fill(classValues_.begin() + std::ptrdiff_t(table.at + (start - first)),
                  classValues_.begin() + std::ptrdiff_t(table.at + (end - first) + 1), value);
    }
    classTables_.push_back(table);
    return std::uint32_t(classTables_.size() - 1);
}

void TQOTLayoutTable::makeLangSysFeatures(TQOTValidationBudget& budget) {
    const TQOTBytes& t = table_;
    const std::uint16_t featureCount = t.u16(featureList_);
    std::vector<std::pair<std::size_t, std::uint32_t>> at;
    std::unordered_map<std::size_t, std::uint32_t> seen;
    // add returns false only when the budget ends. A damaged or repeated language system is
    // skipped with true, so that the walk goes on.
    const auto add = [&](std::size_t ls) {
        if (!budget.spend()) return false;
        if (!t.has(ls, 6) || !t.hasArray16(ls + 6, t.u16(ls + 4))) return true;
        if (!seen.try_emplace(ls, 0).second) return true;
        const std::uint16_t count = t.u16(ls + 4);
        if (!budget.spend(count)) return false;
        std::vector<std::pair<std::uint32_t, std::uint16_t>> features;
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::uint16_t index = t.u16(ls + 6 + 2 * std::size_t(i));
            // Feature indices past the feature list are left out, as in the scan of findFeature.
            if (index < featureCount) features.emplace_back(t.u32(featureList_ + 2 + 6 * std::size_t(index)), index);
        }
        // Stable, so that among features of equal tag the one listed first stays in front, where
        // lower_bound finds it.
        std::stable_sort(features.begin(), features.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        at.emplace_back(ls, std::uint32_t(langSysFeatures_.size()));
        langSysFeatures_.push_back(std::move(features));
        return true;
    };
    const std::uint16_t scripts = t.u16(scriptList_);
    for (std::uint16_t i = 0; i < scripts && budget.spend(); ++i) {
        const std::size_t s = scriptList_ + t.u16(scriptList_ + 2 + 6 * std::size_t(i) + 4);
        if (!t.has(s, 4) || !t.hasArray16(s + 4, t.u16(s + 2), 3)) continue;
        // Offset 0 means no default language system. Returning here leaves langSysAt_ empty, and
        // findFeature then scans the table.
        if (t.u16(s) != 0 && !add(s + t.u16(s))) return;
        for (std::uint16_t k = 0; k < t.u16(s + 2); ++k) {
            const std::uint16_t offset = t.u16(s + 4 + 6 * std::size_t(k) + 4);
            if (offset != 0 && !add(s + offset)) return;
        }
    }
    // findFeature searches this list by offset. Sorting moves only the pairs; the second number of
    // each still names its entry in langSysFeatures_.
    std::sort(at.begin(), at.end());
    langSysAt_ = std::move(at);
}

void TQOTLayoutTable::makeFeatureLists(TQOTValidationBudget& budget) {
    const TQOTBytes& t = table_;
    const std::uint16_t count = t.u16(featureList_);
    featureListOf_.assign(count, 0);
    std::unordered_map<std::size_t, std::uint32_t> listAt;
    for (std::uint16_t i = 0; i < count && budget.spend(); ++i) {
        const std::size_t f = featureList_ + t.u16(featureList_ + 2 + 6 * std::size_t(i) + 4);
        // Features that name the same offset share one list: features 0, 1 and 2 at offsets 40, 60
        // and 40 get lists 0, 1 and 0.
        const auto [known, inserted] = listAt.try_emplace(f, std::uint32_t(featureLists_.size()));
        if (inserted) {
            // The lookup count is charged before the list is read and sorted; a count outside the
            // table reads as 0.
            if (!budget.spend(t.u16(f + 2))) return;
            sortedFeatureLookups(i, &featureLists_.emplace_back());
        }
        featureListOf_[i] = known->second;
    }
}

std::size_t TQOTLayoutTable::langSysFor(std::uint32_t script, std::uint32_t language) const {
    struct Known {
        // Serial 0 belongs to no table, so an unused entry can't match.
        std::uint64_t serial = 0;
        std::uint32_t script = 0, language = 0;
        std::size_t langSys = 0;
    };
    // The four entries are shared by all tables a thread uses, so no lock is needed. They are
    // replaced in turn, and a result of 0 is remembered as well, which spares repeated searches
    // for a script the font lacks.
    thread_local std::array<Known, 4> known{};
    thread_local std::size_t next = 0;
    for (const Known& k : known)
        if (k.serial == serial_ && k.script == script && k.language == language) return k.langSys;
    const std::size_t ls = langSysTable(scriptTable(script), language);
    known[next] = {serial_, script, language, ls};
    next = (next + 1) % known.size();
    return ls;
}

const std::vector<std::uint16_t>* TQOTLayoutTable::featureLookups(std::uint32_t script, std::uint32_t language,
                                                                  std::uint32_t feature) const {
    // Null means the feature doesn't exist, an empty list that it exists without lookups to apply.
    // The lists belong to the table and must not be used after it is gone.
    const std::int32_t index = findFeature(langSysFor(script, language), feature);
    if (index < 0) return nullptr;
    static const std::vector<std::uint16_t> none;
    // A table over its budget keeps no lookups, so its features have none to apply either.
    return std::size_t(index) < featureListOf_.size() ? &featureLists_[featureListOf_[std::size_t(index)]] : &none;
}

TQFI* TQOTLayoutTable::getFeatureInfo(std::uint32_t script, std::uint32_t language, std::uint32_t feature) const {
    // Unlike featureLookups, this reads the feature from the table and returns a copy, so it lists
    // the lookups even when validation kept none.
    const std::int32_t index = findFeature(langSysTable(scriptTable(script), language), feature);
    if (index < 0) return nullptr;
    TQFI* info = TQFI_Allocate(feature, std::uint32_t(index));
    std::vector<std::uint16_t>& items = info->lookups->items;
    sortedFeatureLookups(std::uint16_t(index), &items);
    if (items.empty()) {
        // The list was emptied by sortedFeatureLookups while capacity is still 4; without this an
        // insertion would write past the end of items.
        items.resize(4);  // the capacity of a new array
    } else {
        info->lookups->count = info->lookups->capacity = items.size();
    }
    return info;
}

bool TQOTLayoutTable::supportsLanguage(std::uint32_t script, std::uint32_t language) const {
    // The default tag stands for the script's default language system and is not a language that a
    // font lists.
    if (language == kTQDefaultOpenTypeLanguage) return false;
    const std::size_t s = scriptTable(script);
    if (s == 0) return false;
    const std::uint16_t count = table_.u16(s + 2);
    for (std::uint16_t i = 0; i < count; ++i)
        if (table_.u32(s + 4 + 6 * std::size_t(i)) == language) return true;
    return false;
}

TQTA* TQOTLayoutTable::getScriptArray() const {
    TQTA* tags = TQTA_Allocate();
    if (!usable_) return tags;
    const std::uint16_t count = table_.u16(scriptList_);
    for (std::uint16_t i = 0; i < count; ++i) TQTA_AppendTag(tags, table_.u32(scriptList_ + 2 + 6 * std::size_t(i)));
    return tags;
}

TQTA* TQOTLayoutTable::getLanguageArray(std::uint32_t script) const {
    TQTA* tags = TQTA_Allocate();
    const std::size_t s = scriptTable(script);
    if (s == 0) return tags;
    // The default language system has no record of its own in the table, so its tag is put in
    // front of the listed ones.
    if (table_.u16(s) != 0) TQTA_AppendTag(tags, kTQDefaultOpenTypeLanguage);
    const std::uint16_t count = table_.u16(s + 2);
    for (std::uint16_t i = 0; i < count; ++i) TQTA_AppendTag(tags, table_.u32(s + 4 + 6 * std::size_t(i)));
    return tags;
}

TQTA* TQOTLayoutTable::getFeatureArray(std::uint32_t script, std::uint32_t language) const {
    TQTA* tags = TQTA_Allocate();
    const std::size_t ls = langSysTable(scriptTable(script), language);
    if (ls == 0) return tags;
    const std::uint16_t count = table_.u16(ls + 4), featureCount = table_.u16(featureList_);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t index = table_.u16(ls + 6 + 2 * std::size_t(i));
        if (index < featureCount) TQTA_AppendTag(tags, table_.u32(featureList_ + 2 + 6 * std::size_t(index)));
    }
    return tags;
}

TQIA* TQOTLayoutTable::getLookupArray(std::uint32_t script, std::uint32_t language, std::uint32_t feature) const {
    TQFI* info = getFeatureInfo(script, language, feature);
    TQIA* lookups = TQIA_Allocate(true);
    // The source is sorted already, so each insertion lands at the end and duplicates stay.
    if (info)
        for (std::uint64_t i = 0; i < info->lookups->count; ++i) TQIA_AddIndice(lookups, info->lookups->items[i]);
    TQFI_Dispose(info);
    return lookups;
}

TQIA* TQOTLayoutTable::getLookupAndSubtableTypes(std::uint16_t lookupIndex) const {
    TQIA* types = TQIA_Allocate(false);
    if (lookupIndex >= lookups_.size()) return types;
    const TQOTLookup& lookup = lookups_[lookupIndex];
    // The first item is the lookup's type, with extensions resolved, and the rest are the formats
    // of the subtables kept. A chaining lookup with formats 3 and 1 gives 6, 3, 1, an order that a
    // sorted array would lose. An index out of range gives an empty array.
    TQIA_AddIndice(types, lookup.type);
    for (const TQOTSubtable& s : lookup.subtables) TQIA_AddIndice(types, s.format);
    return types;
}

// ---- Contextual and chaining rules ------------------------------------------------------------

namespace {

// A lookup record is two words, a position in the input and a lookup index. The index is not
// compared with the lookup count here.
bool validRecords(const TQOTBytes& t, std::size_t at, std::size_t count) { return t.hasArray16(at, count, 2); }

// Rule sets at sets (count offsets from base), each a list of rules checked by rule.
template <class Rule>
bool validRuleSets(const TQOTBytes& t, std::size_t base, std::size_t sets, std::uint16_t count,
                   TQOTValidationBudget& budget, Rule rule) {
    // Set offsets count from base and rule offsets from their set. Both counts are charged, so
    // sets or rules that share an offset cost as much as separate ones.
    if (!t.hasArray16(sets, count) || !budget.spend(count)) return false;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t offset = t.u16(sets + 2 * std::size_t(i));
        // A null set is valid: the covered glyph or class simply starts no rule.
        if (offset == 0) continue;
        const std::size_t set = base + offset;
        if (!t.has(set, 2) || !t.hasArray16(set + 2, t.u16(set)) || !budget.spend(t.u16(set))) return false;
        for (std::uint16_t r = 0; r < t.u16(set); ++r)
            if (!rule(set + t.u16(set + 2 + 2 * std::size_t(r)))) return false;
    }
    return true;
}

bool validCoverages(const TQOTBytes& t, std::size_t base, std::size_t offsets, std::uint16_t count,
                    TQOTValidationBudget& budget) {
    if (!t.hasArray16(offsets, count) || !budget.spend(count)) return false;
    for (std::uint16_t i = 0; i < count; ++i)
        if (!TQOTValidCoverage(t, base + t.u16(offsets + 2 * std::size_t(i)))) return false;
    return true;
}

// A contextual rule: glyph count, record count, input (count - 1), records.
bool validContextRule(const TQOTBytes& t, std::size_t rule) {
    const std::uint16_t glyphs = t.u16(rule), records = t.u16(rule + 2);
    // The glyph count includes the first glyph, already matched by the coverage or class. With 3
    // glyphs and 1 record, the input takes the 4 bytes from rule + 4 and the record starts at rule
    // + 8. A count of 0 is refused before 1 is taken from it.
    return t.has(rule, 4) && glyphs > 0 && t.hasArray16(rule + 4, glyphs - 1u) &&
           validRecords(t, rule + 4 + 2 * std::size_t(glyphs - 1), records);
}

bool validChainRule(const TQOTBytes& t, std::size_t rule) {
    // Each array's place depends on the counts before it, so every count is tested before it moves
    // at. With 1 backtrack, 2 input and 1 lookahead glyph, the counts lie at rule, + 4, + 8 and +
    // 12, and the records begin at + 14.
    std::size_t at = rule;
    if (!t.has(at, 2)) return false;
    const std::uint16_t backtrack = t.u16(at);
    at += 2 + 2 * std::size_t(backtrack);
    if (!t.has(at, 2)) return false;
    const std::uint16_t input = t.u16(at);
    if (input == 0) return false;
    // Only the input leaves out its first glyph; backtrack and lookahead are stored in full.
    at += 2 + 2 * std::size_t(input - 1);
    if (!t.has(at, 2)) return false;
    at += 2 + 2 * std::size_t(t.u16(at));
    if (!t.has(at, 2)) return false;
    return validRecords(t, at + 2, t.u16(at));
}

}  // namespace

TQOTSortedLookupRecords::TQOTSortedLookupRecords(const TQOTBytes& t, std::size_t records, std::uint16_t count)
    : count_(count) {
    // Room on the heap is taken only for more than kInline records, and data_ must point at it
    // before the records are read in below.
    if (count > kInline) {
        heap_.resize(count);
        data_ = heap_.data();
    }
    for (std::uint16_t i = 0; i < count; ++i)
        data_[i] = Record(t.u16(records + 4 * std::size_t(i)), t.u16(records + 4 * std::size_t(i) + 2));
    // Insertion sort of the usual few records, stable like the bubble sort it stands for.
    const auto before = [](const Record& a, const Record& b) {
        // Ordered by lookup index and then by input position: the records (0, 5), (1, 2) and (0,
        // 2) become (0, 2), (1, 2) and (0, 5).
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    };
    if (count > kInline) {
        std::stable_sort(data_, data_ + count, before);
        return;
    }
    for (std::size_t i = 1; i < count; ++i)
        for (std::size_t j = i; j > 0 && before(data_[j], data_[j - 1]); --j) std::swap(data_[j], data_[j - 1]);
}

std::size_t TQOTContextualStartCoverage(const TQOTBytes& t, std::size_t sub) {
    // Format 3 has a coverage for each input glyph, the first of them after the glyph and record
    // counts; formats 1 and 2 have one coverage in the second word.
    return sub + t.u16(t.u16(sub) == 3 ? sub + 6 : sub + 2);
}

std::size_t TQOTChainingStartCoverage(const TQOTBytes& t, std::size_t sub) {
    if (t.u16(sub) != 3) return sub + t.u16(sub + 2);
    // In format 3 the backtrack coverages come before the input count and have to be stepped over:
    // with 2 of them the input count is at sub + 8 and the first input coverage at sub + 10. The
    // place is computed without bounds tests, so it means something only once TQOTValidChaining
    // has passed.
    const std::size_t input = sub + 4 + 2 * std::size_t(t.u16(sub + 2));
    return sub + t.u16(input + 2);
}

bool TQOTValidContextual(const TQOTBytes& t, std::size_t sub, TQOTValidationBudget& budget) {
    const auto rule = [&](std::size_t r) { return validContextRule(t, r); };
    switch (t.u16(sub)) {
    case 1:
        return t.has(sub, 6) && TQOTValidCoverage(t, sub + t.u16(sub + 2)) &&
               validRuleSets(t, sub, sub + 6, t.u16(sub + 4), budget, rule);
    case 2:
        return t.has(sub, 8) && TQOTValidCoverage(t, sub + t.u16(sub + 2)) &&
               TQOTValidClassDef(t, sub + t.u16(sub + 4)) &&
               validRuleSets(t, sub, sub + 8, t.u16(sub + 6), budget, rule);
    case 3: {
        const std::uint16_t glyphs = t.u16(sub + 2), records = t.u16(sub + 4);
        // At least one glyph is required, since its coverage is where matching starts. The records
        // follow the coverage offsets directly.
        return t.has(sub, 6) && glyphs > 0 && validCoverages(t, sub, sub + 6, glyphs, budget) &&
               validRecords(t, sub + 6 + 2 * std::size_t(glyphs), records);
    }
    default: return false;
    }
}

bool TQOTValidChaining(const TQOTBytes& t, std::size_t sub, TQOTValidationBudget& budget) {
    const auto rule = [&](std::size_t r) { return validChainRule(t, r); };
    switch (t.u16(sub)) {
    case 1:
        return t.has(sub, 6) && TQOTValidCoverage(t, sub + t.u16(sub + 2)) &&
               validRuleSets(t, sub, sub + 6, t.u16(sub + 4), budget, rule);
    case 2:
        // Backtrack and lookahead may have no class definition, shown by offset 0, but the input
        // classes select the rule set and are required.
        return t.has(sub, 12) && TQOTValidCoverage(t, sub + t.u16(sub + 2)) &&
               (t.u16(sub + 4) == 0 || TQOTValidClassDef(t, sub + t.u16(sub + 4))) &&
               TQOTValidClassDef(t, sub + t.u16(sub + 6)) &&
               (t.u16(sub + 8) == 0 || TQOTValidClassDef(t, sub + t.u16(sub + 8))) &&
               validRuleSets(t, sub, sub + 12, t.u16(sub + 10), budget, rule);
    case 3: {
        std::size_t at = sub + 2;
        const std::uint16_t backtrack = t.u16(at);
        if (!validCoverages(t, sub, at + 2, backtrack, budget)) return false;
        at += 2 + 2 * std::size_t(backtrack);
        const std::uint16_t input = t.u16(at);
        // The count is read before its bounds test, which is harmless as a missing word reads as
        // 0. Input may not be empty, while backtrack and lookahead may.
        if (!t.has(at, 2) || input == 0 || !validCoverages(t, sub, at + 2, input, budget)) return false;
        at += 2 + 2 * std::size_t(input);
        const std::uint16_t lookahead = t.u16(at);
        if (!t.has(at, 2) || !validCoverages(t, sub, at + 2, lookahead, budget)) return false;
        at += 2 + 2 * std::size_t(lookahead);
        // After the three coverage lists comes the record count. With one coverage in each list it
        // lies at sub + 14.
        return t.has(at, 2) && validRecords(t, at + 2, t.u16(at));
    }
    default: return false;
    }
}
}  // namespace kavrit
