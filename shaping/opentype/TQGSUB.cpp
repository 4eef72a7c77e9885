/*
 * Checks the subtables of a glyph substitution table, reverses chaining backtracks for fonts whose
 * version string asks for it, and forwards queries to the shared layout table. Loading runs in a
 * fixed order: the layout table is built and validated with validSubtable, then
 * fixChainingBacktracks rewrites the bytes in place. The repair walks only subtables that passed
 * the check, which is why it reads counts and offsets without testing them again. The query
 * functions accept a null table and then return an empty array, null or false.
 */
#include "shaping/opentype/TQGSUB.h"

#include <utility>

namespace kavrit {

namespace {

constexpr std::uint16_t kExtension = 7;
// Reverse chaining is also the highest type, and is passed to the layout table as the last one it
// accepts.
constexpr std::uint16_t kReverseChaining = 8;

// ---- Validation -------------------------------------------------------------------------------

// count offsets at offsets (from base), each an array of 16-bit items after its own count.
bool validCountedArrays(const TQOTBytes& t, std::size_t base, std::size_t offsets, std::uint16_t count,
                        TQOTValidationBudget& budget) {
    // The count is charged to the budget before the loop, so many offsets that lead to the same
    // arrays still cost work for each offset.
    if (!t.hasArray16(offsets, count) || !budget.spend(count)) return false;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t at = base + t.u16(offsets + 2 * std::size_t(i));
        if (!t.has(at, 2) || !t.hasArray16(at + 2, t.u16(at))) return false;
    }
    return true;
}

bool validLigatures(const TQOTBytes& t, std::size_t sub, TQOTValidationBudget& budget) {
    // Three levels are checked: the set offsets, the ligature offsets in each set, and the
    // ligature records. Set offsets count from the subtable, ligature offsets from their set.
    const std::uint16_t sets = t.u16(sub + 4);
    if (!t.hasArray16(sub + 6, sets) || !budget.spend(sets)) return false;
    for (std::uint16_t i = 0; i < sets; ++i) {
        const std::size_t set = sub + t.u16(sub + 6 + 2 * std::size_t(i));
        if (!t.has(set, 2) || !t.hasArray16(set + 2, t.u16(set)) || !budget.spend(t.u16(set))) return false;
        for (std::uint16_t k = 0; k < t.u16(set); ++k) {
            const std::size_t ligature = set + t.u16(set + 2 + 2 * std::size_t(k));
            const std::uint16_t components = t.u16(ligature + 2);
            // The component count includes the first glyph, which the coverage matches, so a
            // ligature of 3 components stores 2 glyphs after its 4-byte header. A count of 0 is
            // accepted and needs no array; the test also keeps components - 1 from wrapping.
            if (!t.has(ligature, 4) || (components > 0 && !t.hasArray16(ligature + 4, components - 1u))) return false;
        }
    }
    return true;
}

bool validReverse(const TQOTBytes& t, std::size_t sub, TQOTValidationBudget& budget) {
    // Two coverage lists follow the header, backtrack and then lookahead, each with its own count.
    // With 1 backtrack and 2 lookahead coverages the counts lie at sub + 4 and sub + 8, and the
    // substitute count at sub + 14.
    std::size_t at = sub + 4;
    for (int part = 0; part < 2; ++part) {
        const std::uint16_t count = t.u16(at);
        if (!t.has(at, 2) || !t.hasArray16(at + 2, count) || !budget.spend(count)) return false;
        for (std::uint16_t i = 0; i < count; ++i)
            if (!TQOTValidCoverage(t, sub + t.u16(at + 2 + 2 * std::size_t(i)))) return false;
        at += 2 + 2 * std::size_t(count);
    }
    // What is left after the two lists is the substitute count and one glyph for each substitute.
    return t.has(at, 2) && t.hasArray16(at + 2, t.u16(at));
}

bool validSubtable(const TQOTBytes& t, std::size_t sub, std::uint16_t type, TQOTValidationBudget& budget,
                   TQOTSubtableShape* shape) {
    const std::uint16_t format = t.u16(sub);
    // Contextual and chaining subtables keep their first coverage in a place that depends on the
    // format; in the other types its offset is the second word.
    shape->startCoverage = type == 5   ? TQOTContextualStartCoverage(t, sub)
                           : type == 6 ? TQOTChainingStartCoverage(t, sub)
                                       : sub + t.u16(sub + 2);
    const bool covered = t.has(sub, 6) && TQOTValidCoverage(t, sub + t.u16(sub + 2));
    switch (type) {
    case 1:
        // Format 1 adds a fixed delta to the glyph, so there is nothing beyond the 6-byte header
        // that covered has tested.
        if (format == 1) return covered;
        return format == 2 && covered && t.hasArray16(sub + 6, t.u16(sub + 4));
    case 2:
    // Multiple and alternate substitution have the same layout: one counted glyph array per
    // covered glyph.
    case 3: return format == 1 && covered && validCountedArrays(t, sub, sub + 6, t.u16(sub + 4), budget);
    case 4: return format == 1 && covered && validLigatures(t, sub, budget);
    case 5: return TQOTValidContextual(t, sub, budget);
    case 6: return TQOTValidChaining(t, sub, budget);
    case kReverseChaining: return format == 1 && covered && validReverse(t, sub, budget);
    default: return false;
    }
}

// ---- Repair -----------------------------------------------------------------------------------

void reverseWords(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t count) {
    // Swaps whole 16-bit items from both ends, two bytes at a time so that each keeps its byte
    // order. Three items swap 0 with 2 and leave 1; a count of 0 or 1 changes nothing.
    for (std::size_t i = 0, j = count ? count - 1u : 0; i < j; ++i, --j) {
        std::swap(bytes[at + 2 * i], bytes[at + 2 * j]);
        std::swap(bytes[at + 2 * i + 1], bytes[at + 2 * j + 1]);
    }
}

// Reverses the backtrack arrays of every chaining subtable that is not inside an extension.
void fixChainingBacktracks(TQGSUB* gsub) {
    std::vector<std::uint8_t>& bytes = gsub->layout.mutableBytes();
    // Reads go through t while bytes is written. The counts and offsets read here lie outside the
    // words being reversed within a rule.
    const TQOTBytes t(bytes);
    for (const TQOTLookup& lookup : gsub->layout.lookups()) {
        if (lookup.type != 6) continue;
        for (const TQOTSubtable& s : lookup.subtables) {
            if (s.viaExtension) continue;
            const std::size_t sub = s.offset;
            if (s.format == 3) {
                // Format 3 has a single backtrack list, of coverage offsets, right after its
                // count. Offsets can be reordered freely since each counts from the subtable.
                reverseWords(bytes, sub + 4, t.u16(sub + 2));
                continue;
            }
            // Formats 1 and 2 differ only in the header: format 2 has three class definition
            // offsets more, which moves the set count from sub + 4 to sub + 10.
            const std::size_t sets = s.format == 1 ? sub + 6 : sub + 12;
            const std::uint16_t setCount = t.u16(s.format == 1 ? sub + 4 : sub + 10);
            for (std::uint16_t i = 0; i < setCount; ++i) {
                const std::uint16_t offset = t.u16(sets + 2 * std::size_t(i));
                // A null set has no rules; following it would take the subtable's header for a
                // rule set.
                if (offset == 0) continue;
                const std::size_t set = sub + offset;
                for (std::uint16_t r = 0; r < t.u16(set); ++r) {
                    const std::size_t rule = set + t.u16(set + 2 + 2 * std::size_t(r));
                    // A rule starts with its backtrack count. OpenType stores the backtrack from
                    // the glyph nearest the input outwards, so a list in reading order has to be
                    // turned round.
                    reverseWords(bytes, rule + 2, t.u16(rule));
                }
            }
        }
    }
}

bool startsWith(const QString& s, qsizetype at, const char* text) { return s.mid(at).startsWith(QLatin1String(text)); }

}  // namespace

// ---- Loading ----------------------------------------------------------------------------------

bool TQGSUB_VersionHasBuggyType6Table(const QString& v) {
    // "OTF", up to ";", ";PS", up to ";", ";Core 1.0." and a 2 or 3 and one more digit.
    if (v.startsWith(QLatin1String("OTF"))) {
        const qsizetype ps = v.indexOf(QLatin1Char(';'));
        if (ps >= 0 && startsWith(v, ps, ";PS")) {
            // The search starts after the semicolon of \";PS\", so it finds the next field and not
            // the same one again.
            const qsizetype core = v.indexOf(QLatin1Char(';'), ps + 1);
            if (core >= 0 && startsWith(v, core, ";Core 1.0.") && v.size() >= core + 12) {
                // \";Core 1.0.\" has ten characters, which puts the two digits at core + 10 and
                // core + 11; the size test above covers both. \"OTF 1.0;PS 1.0;Core 1.0.25\"
                // matches, and the same string with 1.0.15 does not.
                const QChar a = v[core + 10], b = v[core + 11];
                if ((a == QLatin1Char('2') || a == QLatin1Char('3')) && b >= QLatin1Char('0') && b <= QLatin1Char('9'))
                    return true;
            }
        }
    }
    // "Core", up to ";", ";makeotf.lib".
    if (v.startsWith(QLatin1String("Core"))) {
        const qsizetype semicolon = v.indexOf(QLatin1Char(';'));
        if (semicolon >= 0 && startsWith(v, semicolon, ";makeotf.lib")) return true;
    }
    return false;
}

bool TQGSUB_FontHasBuggyType6Table(const TQOpenTypeTableSource& font) {
    // Name 5 is the version string, asked for in its Macintosh Roman English record (platform 1,
    // encoding 0, language 0). A font without that record gives an empty string and is not
    // repaired.
    return TQGSUB_VersionHasBuggyType6Table(font.getNameTableString(5, 1, 0, 0));
}

TQGSUB* TQGSUB_AllocWithFontRef(const TQOpenTypeTableSource& font, const TQGDEF* gdef) {
    std::vector<std::uint8_t> bytes = font.copyTableWithTag(TQOTTag("GSUB"));
    if (bytes.empty()) return nullptr;
    return TQGSUB_AllocWithBufferNoCopy(std::move(bytes), gdef, TQGSUB_FontHasBuggyType6Table(font));
}

TQGSUB* TQGSUB_AllocWithBufferNoCopy(std::vector<std::uint8_t> bytes, const TQGDEF* gdef, bool repairChaining) {
    TQGSUB* gsub =
        new TQGSUB{TQOTLayoutTable(std::move(bytes), gdef, "TQGSUB", kExtension, kReverseChaining, validSubtable)};
    // Must follow validation, which supplies the lookups walked and has bounded their arrays.
    // Reversal moves words only inside a backtrack list, so the checked offsets stay valid.
    if (repairChaining) fixChainingBacktracks(gsub);
    return gsub;
}

void TQGSUB_Dispose(TQGSUB* gsub) { delete gsub; }

// ---- Queries ----------------------------------------------------------------------------------

TQFI* TQGSUB_GetFeatureInfo(const TQGSUB* gsub, std::uint32_t script, std::uint32_t language, std::uint32_t feature) {
    return gsub ? gsub->layout.getFeatureInfo(script, language, feature) : nullptr;
}

bool TQGSUB_HasFeature(const TQGSUB* gsub, std::uint32_t script, std::uint32_t language, std::uint32_t feature) {
    // The feature record is built just to test that it exists, lookups included, and must be
    // disposed of here.
    TQFI* info = TQGSUB_GetFeatureInfo(gsub, script, language, feature);
    const bool has = info != nullptr;
    TQFI_Dispose(info);
    return has;
}

bool TQGSUB_SupportsLanguage(const TQGSUB* gsub, std::uint32_t script, std::uint32_t language) {
    return gsub && gsub->layout.supportsLanguage(script, language);
}

TQTA* TQGSUB_GetScriptArray(const TQGSUB* gsub) { return gsub ? gsub->layout.getScriptArray() : TQTA_Allocate(); }

TQTA* TQGSUB_GetLanguageArray(const TQGSUB* gsub, std::uint32_t script) {
    return gsub ? gsub->layout.getLanguageArray(script) : TQTA_Allocate();
}

TQTA* TQGSUB_GetFeatureArray(const TQGSUB* gsub, std::uint32_t script, std::uint32_t language) {
    return gsub ? gsub->layout.getFeatureArray(script, language) : TQTA_Allocate();
}

TQIA* TQGSUB_GetLookupArray(const TQGSUB* gsub, std::uint32_t script, std::uint32_t language, std::uint32_t feature) {
    return gsub ? gsub->layout.getLookupArray(script, language, feature) : TQIA_Allocate(true);
}

TQIA* TQGSUB_GetLookupAndSubtableTypes(const TQGSUB* gsub, std::uint16_t lookupIndex) {
    return gsub ? gsub->layout.getLookupAndSubtableTypes(lookupIndex) : TQIA_Allocate(false);
}

}  // namespace kavrit
