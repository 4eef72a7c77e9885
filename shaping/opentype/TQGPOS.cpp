/*
 * Checks the subtables of a glyph positioning table and forwards queries about it to the shared
 * layout table. TQOTLayoutTable calls validSubtable while it is being constructed, handing it
 * subtables already taken out of their extensions, and keeps those that pass. The check also
 * reports which coverage and class definitions a subtable uses, so that digests and class tables
 * can be made for them. The query functions accept a null table and then return an empty array, or
 * null for a feature.
 */
#include "shaping/opentype/TQGPOS.h"

namespace kavrit {

namespace {

constexpr std::uint16_t kExtension = 9;
constexpr std::uint16_t kLastType = 9;

// ---- Validation -------------------------------------------------------------------------------

bool validAnchorOrNull(const TQOTBytes& t, std::size_t base, std::uint16_t offset) {
    // Offset 0 means that this record has no anchor, which is allowed; another offset must lead to
    // a readable anchor.
    return offset == 0 || TQOTValidAnchor(t, base + offset);
}

// count records of width words at records, the anchor offsets among them counting from base.
bool validAnchorRecords(const TQOTBytes& t, std::size_t base, std::size_t records, std::size_t count, std::size_t width,
                        std::size_t firstAnchor, TQOTValidationBudget& budget) {
    // The array is bounded and its cost spent before the first word is read. With width 4 and
    // firstAnchor 0, ten records cost 40 units and hold up to 40 anchor offsets.
    if (!t.hasArray16(records, count, width) || !budget.spend(count * width)) return false;
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t k = firstAnchor; k < width; ++k)
            if (!validAnchorOrNull(t, base, t.u16(records + 2 * (i * width + k)))) return false;
    return true;
}

bool validMarkArray(const TQOTBytes& t, std::size_t array, TQOTValidationBudget& budget) {
    // A mark record is a class followed by an anchor offset, hence width 2 with the anchors
    // starting at word 1. The offsets count from the mark array, not from the subtable.
    return t.has(array, 2) && validAnchorRecords(t, array, array + 2, t.u16(array), 2, 1, budget);
}

bool validSubtable(const TQOTBytes& t, std::size_t sub, std::uint16_t type, TQOTValidationBudget& budget,
                   TQOTSubtableShape* shape) {
    // The shape is filled before anything is checked; the layout table uses it only when this
    // function returns true. For the mark attachment types the coverage at sub + 2 is that of the
    // marks.
    const std::uint16_t format = t.u16(sub);
    shape->startCoverage = type == 7   ? TQOTContextualStartCoverage(t, sub)
                           : type == 8 ? TQOTChainingStartCoverage(t, sub)
                                       : sub + t.u16(sub + 2);
    // Pair adjustment by classes reads both class definitions at every pair.
    if (type == 2 && format == 2)
        shape->classDefs[0] = sub + t.u16(sub + 8), shape->classDefs[1] = sub + t.u16(sub + 10);
    const bool covered = t.has(sub, 6) && TQOTValidCoverage(t, sub + t.u16(sub + 2));
    switch (type) {
    case 1: {
        // Format 1 has one value record for the whole coverage, format 2 a count and then one
        // record for each covered glyph.
        const std::size_t size = ValueRecordSize(t.u16(sub + 4));
        if (format == 1) return covered && t.hasArray16(sub + 6, size);
        return format == 2 && covered && t.has(sub, 8) && t.hasArray16(sub + 8, t.u16(sub + 6), size);
    }
    case 2: {
        const std::size_t s1 = ValueRecordSize(t.u16(sub + 4)), s2 = ValueRecordSize(t.u16(sub + 6));
        if (format == 1) {
            const std::uint16_t sets = t.u16(sub + 8);
            if (!covered || !t.has(sub, 10) || !t.hasArray16(sub + 10, sets) || !budget.spend(sets)) return false;
            for (std::uint16_t i = 0; i < sets; ++i) {
                const std::size_t set = sub + t.u16(sub + 10 + 2 * std::size_t(i));
                // A pair record is the second glyph and both value records. With one value in the
                // first format and none in the second, s1 + s2 + 1 is 2 words, so five pairs need
                // 20 bytes.
                if (!t.has(set, 2) || !t.hasArray16(set + 2, t.u16(set), 1 + s1 + s2)) return false;
            }
            return true;
        }
        // The matrix has a cell for every pair of classes: 3 first and 4 second classes with one
        // value word per cell need 12 words. The product is taken in size_t so that it can't
        // overflow 32-bit arithmetic.
        return format == 2 && covered && t.has(sub, 16) && TQOTValidClassDef(t, sub + t.u16(sub + 8)) &&
               TQOTValidClassDef(t, sub + t.u16(sub + 10)) &&
               t.hasArray16(sub + 16, std::size_t(t.u16(sub + 12)) * t.u16(sub + 14), s1 + s2);
    }
    case 3: return format == 1 && covered && validAnchorRecords(t, sub, sub + 6, t.u16(sub + 4), 2, 0, budget);
    case 4:
    case 5:
    case 6: {
        // Types 4, 5 and 6 share a header: mark coverage, base coverage, class count, mark array,
        // base array. Only the ligature type has a further level below the base array.
        if (format != 1 || !covered || !t.has(sub, 12) || !TQOTValidCoverage(t, sub + t.u16(sub + 4))) return false;
        const std::size_t classes = t.u16(sub + 6);
        const std::size_t marks = sub + t.u16(sub + 8), bases = sub + t.u16(sub + 10);
        if (!validMarkArray(t, marks, budget) || !t.has(bases, 2)) return false;
        // Each base, or each mark attached to, has one anchor offset per mark class.
        if (type != 5) return validAnchorRecords(t, bases, bases + 2, t.u16(bases), classes, 0, budget);
        const std::uint16_t ligatures = t.u16(bases);
        if (!t.hasArray16(bases + 2, ligatures) || !budget.spend(ligatures)) return false;
        for (std::uint16_t i = 0; i < ligatures; ++i) {
            // A ligature's own table holds one record per component, and its anchor offsets count
            // from that table, not from the ligature array.
            const std::size_t attach = bases + t.u16(bases + 2 + 2 * std::size_t(i));
            if (!t.has(attach, 2) || !validAnchorRecords(t, attach, attach + 2, t.u16(attach), classes, 0, budget))
                return false;
        }
        return true;
    }
    case 7: return TQOTValidContextual(t, sub, budget);
    case 8: return TQOTValidChaining(t, sub, budget);
    // The extension type ends here too: the layout table unpacks it before the check, and an
    // extension inside another is refused there.
    default: return false;
    }
}

}  // namespace

TQGPOS* TQGPOS_AllocWithFontRef(const TQOpenTypeTableSource& font, const TQGDEF* gdef) {
    std::vector<std::uint8_t> bytes = font.copyTableWithTag(TQOTTag("GPOS"));
    if (bytes.empty()) return nullptr;
    return TQGPOS_AllocWithBufferNoCopy(std::move(bytes), gdef);
}

TQGPOS* TQGPOS_AllocWithBufferNoCopy(std::vector<std::uint8_t> bytes, const TQGDEF* gdef) {
    // The layout table validates during construction, so the record is ready for queries on
    // return.
    return new TQGPOS{TQOTLayoutTable(std::move(bytes), gdef, "TQGPOS", kExtension, kLastType, validSubtable)};
}

void TQGPOS_Dispose(TQGPOS* gpos) { delete gpos; }

TQFI* TQGPOS_GetFeatureInfo(const TQGPOS* gpos, std::uint32_t script, std::uint32_t language, std::uint32_t feature) {
    return gpos ? gpos->layout.getFeatureInfo(script, language, feature) : nullptr;
}

TQTA* TQGPOS_GetScriptArray(const TQGPOS* gpos) { return gpos ? gpos->layout.getScriptArray() : TQTA_Allocate(); }

TQTA* TQGPOS_GetLanguageArray(const TQGPOS* gpos, std::uint32_t script) {
    return gpos ? gpos->layout.getLanguageArray(script) : TQTA_Allocate();
}

TQTA* TQGPOS_GetFeatureArray(const TQGPOS* gpos, std::uint32_t script, std::uint32_t language) {
    return gpos ? gpos->layout.getFeatureArray(script, language) : TQTA_Allocate();
}

TQIA* TQGPOS_GetLookupArray(const TQGPOS* gpos, std::uint32_t script, std::uint32_t language, std::uint32_t feature) {
    // The empty array is made sorted, as the one from a real table is; the subtable type list
    // below is unsorted because its order has meaning.
    return gpos ? gpos->layout.getLookupArray(script, language, feature) : TQIA_Allocate(true);
}

TQIA* TQGPOS_GetLookupAndSubtableTypes(const TQGPOS* gpos, std::uint16_t lookupIndex) {
    return gpos ? gpos->layout.getLookupAndSubtableTypes(lookupIndex) : TQIA_Allocate(false);
}

}  // namespace kavrit
