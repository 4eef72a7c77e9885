/*
 * Shapes runs of glyphs in place: an OpenType run gets its font's substitutions and positions, a
 * regular run gets Arabic shaping where asked, ligatures and the glypher's own positions.
 * GG_ShapeOpenTypeRun writes glyph classes, then takes each run of one script and language through
 * GSUB, a bound on the glyphs made, and GPOS. Substitution changes the array's length, so the
 * functions that substitute return the net count added, and callers move their end by it before
 * the next step. Marks are gathered into clusters before positioning, which uses the clusters to
 * tell bases from marks.
 */
#include "shaping/TQOpenTypeShaping.h"

#include "shaping/TQOTScriptLookup.h"
#include "shaping/TQRegularShaping.h"
#include "shaping/TQShapingLimits.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/ScopeGuard.h"

#include <algorithm>
#include <span>

namespace kavrit {

// ---- The font's tables ------------------------------------------------------------------------

const TQOpenTypeGlypherTables* TQOpenTypeTablesOfGlypher(const TQGlypher* glypher) {
    if (!glypher || !(glypher->glypherFlags(nullptr) & kTQGlypherOpenTypeFont)) return nullptr;
    return dynamic_cast<const TQOpenTypeGlypherTables*>(glypher);
}

TQFontOpenTypeTables::~TQFontOpenTypeTables() {
    // GSUB and GPOS were made with gdef_, so GDEF is disposed of last.
    TQGPOS_Dispose(gpos_);
    TQGSUB_Dispose(gsub_);
    TQGDEF_Dispose(gdef_);
}

void TQFontOpenTypeTables::initializeOpentypeTables(const TQOpenTypeTableSource& font) {
    if (initialized_) return;
    // Set before loading, so a font that lacks tables isn't read again at each call. The tables
    // stay those of the first font passed; a later argument is ignored.
    initialized_ = true;
    gdef_ = TQGDEF_AllocWithFontRef(font);
    gsub_ = TQGSUB_AllocWithFontRef(font, gdef_);
    gpos_ = TQGPOS_AllocWithFontRef(font, gdef_);
}

std::uint32_t TQFontOpenTypeTables::figureOutDefaultOpenTypeScript(const TQOpenTypeTableSource& font) {
    initializeOpentypeTables(font);
    TQTA* gsubScripts = gsub_ ? TQGSUB_GetScriptArray(gsub_) : nullptr;
    TQTA* gposScripts = gpos_ ? TQGPOS_GetScriptArray(gpos_) : nullptr;
    const std::uint64_t a = gsubScripts ? gsubScripts->count : 0, b = gposScripts ? gposScripts->count : 0;
    std::uint32_t script = 0;
    // A script counts as the default only when it is unambiguous: one in each table and the same,
    // or one in a single table and none in the other. One script in GSUB beside two in GPOS gives
    // 0, no default.
    if (a == 1 && b == 1) {
        if (gsubScripts->items[0] == gposScripts->items[0]) script = gsubScripts->items[0];
    } else if (a == 1 && b == 0) {
        script = gsubScripts->items[0];
    } else if (b == 1 && a == 0) {
        script = gposScripts->items[0];
    }
    TQTA_Dispose(gsubScripts);
    TQTA_Dispose(gposScripts);
    return script;
}

const std::vector<TQOptionalFeature>& TQOptionalFeatureTable() {
    // Rows apply from top to bottom, each feature seeing the glyphs the earlier ones left, so
    // moving a row can change the result. Each bit has one row; GG_ApplyGSUBTables clears a bit
    // after its row and would pass over a second one.
    static const std::vector<TQOptionalFeature> rows{
        {0x80, TQOTTag("smcp"), 0},
        {0x100000, TQOTTag("c2sc"), 0},
        {0x20, TQOTTag("titl"), 0},
        {0x1000, TQOTTag("lnum"), TQOTTag("tnum")},
        {0x2000, TQOTTag("lnum"), TQOTTag("pnum")},
        {0x4000, TQOTTag("onum"), TQOTTag("pnum")},
        {0x8000, TQOTTag("onum"), TQOTTag("tnum")},
        {0x10, TQOTTag("swsh"), 0},
        {0x100, TQOTTag("sups"), 0},
        {0x200, TQOTTag("sinf"), TQOTTag("subs")},
        {0x8, TQOTTag("ordn"), 0},
        {0x4, TQOTTag("frac"), 0},
        {0x400, TQOTTag("numr"), 0},
        {0x800, TQOTTag("dnom"), 0},
        {0x40, TQOTTag("calt"), 0},
        {0x1, TQOTTag("liga"), TQOTTag("clig")},
        {0x2, TQOTTag("dlig"), 0},
        {0x10000, TQOTTag("salt"), 0},
        {0x20000, TQOTTag("jalt"), 0},
        {0x40000, TQOTTag("hist"), 0},
        {0x80000, TQOTTag("hlig"), 0},
    };
    return rows;
}

namespace {

constexpr std::uint32_t kDFLT = TQOTTag("DFLT");

std::uint32_t languageOf(const TQGlyphArray* array, std::uint64_t index, const TQGSUB* gsub, std::uint32_t script) {
    const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(array, array->fGlyphs[index]);
    const std::uint32_t language = run ? run->openTypeLanguage : kTQDefaultOpenTypeLanguage;
    // An unsupported language becomes the default one, so neighbouring runs that differ only in
    // unsupported languages are shaped together.
    if (language != kTQDefaultOpenTypeLanguage && TQGSUB_SupportsLanguage(gsub, script, language)) return language;
    return kTQDefaultOpenTypeLanguage;
}

bool sameColor(const TQRGBColor& a, const TQRGBColor& b) {
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

bool validRange(const char* function, const TQGlyphArray* array, std::uint64_t start, std::uint64_t end) {
    // An empty range passes, even at fCount; a function that reads the glyph at start has to rule
    // out start == end itself.
    if (array && start <= end && end <= array->fCount) return true;
    TQLog_imp(1, QStringLiteral("%1: range outside the glyph array"), QString::fromLatin1(function));
    return false;
}

std::uint64_t clampEnd(std::uint64_t end, std::int64_t added) {
    // Signed arithmetic, since added may be negative: end 10 with -3 gives 7, and with -12 gives 0
    // instead of wrapping round.
    return std::uint64_t(std::max<std::int64_t>(0, std::int64_t(end) + added));
}

// Cluster marks: a glyph (a whole component when partial) and the marks after it.
template <class IsMark>
bool markClusters(TQGlyphArray* array, std::uint64_t start, std::uint64_t end, IsMark isMark) {
    TQGlyphRecord* g = array->fGlyphs;
    bool found = false;
    // For a partial glyph fGlyphCharacterCount is taken as the number of glyphs in its component,
    // which together stand for one character; otherwise the glyph stands alone and the field
    // counts its characters.
    const auto extent = [&](std::uint64_t i) {
        return g[i].fGlyphIsPartial ? std::max<std::uint64_t>(1, g[i].fGlyphCharacterCount) : 1;
    };
    const auto characters = [&](std::uint64_t i) { return g[i].fGlyphIsPartial ? 1 : g[i].fGlyphCharacterCount; };
    for (std::uint64_t i = start; i < end;) {
        const std::uint64_t headEnd = std::min(end, i + extent(i));
        // A two-character ligature followed by two one-character marks: total starts at 2, the
        // marks get offsets 2 and 3, and all three glyphs get cluster size 4.
        std::uint64_t total = characters(i);
        for (std::uint64_t j = i; j < headEnd; ++j) {
            g[j].fClusterSize = 1;
            g[j].fOffsetInsideCluster = 0;
        }
        std::uint64_t k = headEnd;
        while (k < end && isMark(g[k])) {
            const std::uint64_t markEnd = std::min(end, k + extent(k));
            for (std::uint64_t j = k; j < markEnd; ++j) g[j].fOffsetInsideCluster = total;
            total += characters(k);
            k = markEnd;
        }
        if (k > headEnd) {
            found = true;
            for (std::uint64_t j = i; j < k; ++j) g[j].fClusterSize = total;
        }
        i = k;
    }
    return found;
}

}  // namespace

// ---- OpenType runs ----------------------------------------------------------------------------

void GG_ResolveScripts(TQGlyphArray* array) {
    if (!array) return;
    TQGlyphRecord* g = array->fGlyphs;
    for (std::uint64_t i = 0; i < array->fCount;) {
        const TQGlypher* glypher = g[i].fGlyphGlypher;
        std::uint64_t end = i;
        while (end < array->fCount && g[end].fGlyphGlypher == glypher) ++end;
        std::uint32_t defaultScript = 0;
        const bool openType = glypher && (glypher->glypherFlags(&defaultScript) & kTQGlypherOpenTypeFont);
        if (openType && defaultScript != 0) {
            for (std::uint64_t k = i; k < end; ++k) g[k].fGlyphScript = defaultScript;
        } else if (openType) {
            std::uint32_t first = 0, last = 0, script = kDFLT, lastSeen = 0;
            bool haveRange = false;
            std::uint64_t leading = i;  // glyphs before the first one with a script
            for (std::uint64_t k = i; k < end; ++k) {
                const std::uint32_t c = g[k].fGlyphUnicode;
                // The last row's range answers for characters inside it without a new search. DFLT
                // comes with an empty range, so the character after it is looked up again.
                if (!haveRange || c < first || c > last) {
                    script = GetOTScript(c, &first, &last);
                    haveRange = first != 0 || last != 0;
                }
                // Characters without a script of their own take the one before them, and those at
                // the front the first one found. A bracket, a Cyrillic letter and a comma all
                // become cyrl; a run with no script at all becomes latn.
                if (script != kDFLT) {
                    if (lastSeen == 0)
                        for (; leading < k; ++leading) g[leading].fGlyphScript = script;
                    lastSeen = script;
                    g[k].fGlyphScript = script;
                } else if (lastSeen != 0) {
                    g[k].fGlyphScript = lastSeen;
                }
            }
            if (lastSeen == 0)
                for (std::uint64_t k = i; k < end; ++k) g[k].fGlyphScript = TQOTTag("latn");
        }
        i = end;
    }
    array->fScriptsResolved = true;
}

std::uint64_t GG_FindNextScriptAndLanguageRun(TQGlyphArray* array, const TQGSUB* gsub, std::uint64_t start,
                                              std::uint64_t end, std::uint32_t* outScript, std::uint32_t* outLanguage) {
    if (!validRange("GG_FindNextScriptAndLanguageRun", array, start, end) || start == end) return end;
    if (!array->fScriptsResolved) GG_ResolveScripts(array);
    const TQGlyphRecord* g = array->fGlyphs;
    const std::uint32_t script = g[start].fGlyphScript;
    const std::uint32_t language = languageOf(array, start, gsub, script);
    std::uint64_t i = start + 1;
    for (; i < end; ++i) {
        if (g[i].fGlyphScript != script) break;
        // Language comes from the run attributes, so it is looked up again only where the
        // attribute run changes.
        if (g[i].fGlyphRunIndex != g[i - 1].fGlyphRunIndex && languageOf(array, i, gsub, script) != language) break;
    }
    if (outScript) *outScript = script;
    if (outLanguage) *outLanguage = language;
    return i;
}

std::uint64_t GG_FindNextColorRun(const TQGlyphArray* array, std::uint64_t start, std::uint64_t end,
                                  std::uint32_t* outFeatures) {
    std::uint32_t features = 0;
    if (!validRange("GG_FindNextColorRun", array, start, end) || start == end) {
        if (outFeatures) *outFeatures = 0;
        return end;
    }
    const TQGlyphRunAttributes* first = GG_RunAttributesOfGlyph(array, array->fGlyphs[start]);
    std::uint64_t i = start;
    for (; i < end; ++i) {
        const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(array, array->fGlyphs[i]);
        // Colours are compared with the first glyph's; a glyph without attributes doesn't end the
        // run. features gathers the bits of all its glyphs, so a bit may hold for part of the run
        // only, and GG_ApplyGSUBOptionalFeature tests it glyph by glyph.
        if (first && run && !sameColor(first->fillColor, run->fillColor)) break;
        if (run) features |= run->opentypeFeatures;
    }
    if (outFeatures) *outFeatures = features;
    return i;
}

std::int64_t GG_ApplyGSUBOptionalFeature(TQGlyphArray* array, const TQGSUB* gsub, std::uint32_t bit,
                                         std::uint32_t script, std::uint32_t language, std::uint32_t tag,
                                         std::uint32_t secondTag, std::uint64_t start, std::uint64_t end,
                                         TQOTGlyphDigest* digest) {
    if (!validRange("GG_ApplyGSUBOptionalFeature", array, start, end)) return 0;
    std::int64_t added = 0;
    const auto hasBit = [&](std::uint64_t i) {
        const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(array, array->fGlyphs[i]);
        return run && (run->opentypeFeatures & bit);
    };
    // The end is worked out anew at each turn. In range 0 to 10 with the bit on for glyphs 2 to 4,
    // a feature that adds one glyph moves i from 5 to 6 and the end to 11.
    for (std::uint64_t i = start; i < clampEnd(end, added);) {
        const bool on = hasBit(i);
        std::uint64_t e = i + 1;
        while (e < clampEnd(end, added) && hasBit(e) == on) ++e;
        if (!on) {
            i = e;
            continue;
        }
        std::int64_t here = TQGSUB_ApplyFeatureWithRange(gsub, tag, script, language, array, i, e, digest);
        if (secondTag != 0)
            here +=
                TQGSUB_ApplyFeatureWithRange(gsub, secondTag, script, language, array, i, clampEnd(e, here), digest);
        added += here;
        i = clampEnd(e, here);
    }
    return added;
}

std::int64_t GG_ApplyGSUBTables(TQGlyphArray* array, std::uint64_t start, std::uint64_t end, const TQGSUB* gsub,
                                std::uint32_t script, std::uint32_t language) {
    if (!validRange("GG_ApplyGSUBTables", array, start, end) || !gsub) return 0;
    const bool syriac = script == TQOTTag("syrc"), arabic = script == TQOTTag("arab");
    // Joining is analysed over the whole script run, before colour splits it and before features
    // change its glyphs.
    if (syriac) TQUSUB_AnalyseSyriacCursivity(array, start, end);
    if (arabic) TQUSUB_AnalyseArabicCursivity(array, start, end);
    // All features together may grow the range to kGGMaxSubstitutionGrowth times its length.
    const ScopedValue growth(array->fGrowthAllowance, array->fGrowthAllowance != kTQUnlimitedGlyphGrowth
                                                          ? array->fGrowthAllowance
                                                          : std::int64_t((kGGMaxSubstitutionGrowth - 1) *
                                                                         std::max<std::uint64_t>(1, end - start)));
    std::int64_t added = 0;
    for (std::uint64_t a = start; a < clampEnd(end, added);) {
        std::uint32_t bits = 0;
        const std::uint64_t e = GG_FindNextColorRun(array, a, clampEnd(end, added), &bits);
        // here counts growth inside this colour run and joins added only at its end, because e
        // already includes the earlier growth.
        std::int64_t here = 0;
        // The glyphs the colour run may hold, substitutes added by each feature.
        TQOTGlyphDigest digest = TQOTDigestOfGlyphs(array, a, e);
        const auto feature = [&](const char(&tag)[5]) {
            here += TQGSUB_ApplyFeatureWithRange(gsub, TQOTTag(tag), script, language, array, a, clampEnd(e, here),
                                                 &digest);
        };
        // ccmp goes first so that the later features see composed or decomposed glyphs.
        feature("ccmp");
        if (syriac || arabic) {
            here += syriac ? TQGSUB_ApplySyriacCursiveFeatures(gsub, language, array, a, clampEnd(e, here), &digest)
                           : TQGSUB_ApplyArabicCursiveFeatures(gsub, language, array, a, clampEnd(e, here), &digest);
            feature("rlig");
            feature("calt");
        } else {
            feature("locl");
        }
        for (const TQOptionalFeature& row : TQOptionalFeatureTable()) {
            if (bits == 0) break;
            if (!(bits & row.bit)) continue;
            here += GG_ApplyGSUBOptionalFeature(array, gsub, row.bit, script, language, row.tag, row.secondTag, a,
                                                clampEnd(e, here), &digest);
            bits &= ~row.bit;
        }
        added += here;
        // Moves on by at least one glyph, so the loop ends even when substitution leaves the run
        // empty.
        a = std::max(a + 1, clampEnd(e, here));
    }
    return added;
}

void GG_MarkClustersOpenType(TQGlyphArray* array, std::uint64_t start, std::uint64_t end) {
    // Needs the class bits that TQGDEF_ProcessGlyphs wrote; in a font without glyph classes
    // nothing is a mark, and each glyph or component is a cluster of its own.
    if (!validRange("GG_MarkClustersOpenType", array, start, end)) return;
    markClusters(array, start, end,
                 [](const TQGlyphRecord& g) { return (g.fGlyphDefinition & kTQGlyphClassMark) != 0; });
}

void GG_ApplyGPOSTables(TQGlyphArray* array, std::uint64_t start, std::uint64_t end, const TQGPOS* gpos,
                        std::uint32_t script, std::uint32_t language) {
    if (!validRange("GG_ApplyGPOSTables", array, start, end) || start == end) return;
    TQGlyphRecord* g = array->fGlyphs;
    // The first glyph decides font, direction, scale and tracking for the whole range, so the
    // caller must pass a range uniform in these.
    const TQOpenTypeGlypherTables* font = TQOpenTypeTablesOfGlypher(g[start].fGlyphGlypher);
    if (!font) return;
    const bool rtl = g[start].fGlyphDirLevel & 1;
    const double scale = g[start].fGlyphScale;
    const std::uint16_t unitsPerEM = font->getUnitsPerEM();
    GG_MarkClustersOpenType(array, start, end);
    GG_SetPositionAsRTL(array, rtl);
    const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(array, array->fGlyphs[start]);
    const std::int64_t advance = font->positionOTGlyphs(g + start, end - start, run ? run->tracking : 0, rtl);
    GG_SetNextPos(array, advance, 0, start, end);
    if (gpos) {
        static constexpr std::uint32_t arabic[] = {TQOTTag("curs"), TQOTTag("kern"), TQOTTag("mark"), TQOTTag("mkmk")};
        static constexpr std::uint32_t hebrew[] = {TQOTTag("kern"), TQOTTag("mark")};
        static constexpr std::uint32_t other[] = {TQOTTag("kern"), TQOTTag("mark"), TQOTTag("mkmk")};
        const std::span<const std::uint32_t> features =
            script == TQOTTag("arab")   ? std::span<const std::uint32_t>(arabic)
            : script == TQOTTag("hebr") ? std::span<const std::uint32_t>(hebrew)
                                        : std::span<const std::uint32_t>(other);
        // GPOS moves glyphs without replacing them, so one digest holds for every feature, unlike
        // in GSUB, where each feature adds its substitutes.
        const TQOTGlyphDigest digest = TQOTDigestOfGlyphs(array, start, end);
        for (std::uint32_t feature : features)
            TQGPOS_ApplyFeatureWithRange(gpos, feature, script, language, array, start, end, &digest);
    }
    GG_AdjustToPosition(array, array->fPositionEnd);

    // The integer positions are in font units; an em size of 0 gives factor 0 instead of a
    // division by zero.
    const double factor = unitsPerEM ? scale / unitsPerEM : 0;
    std::int64_t lastBaseX = 0;
    std::uint64_t lastBase = kTQNoGlyphIndex;
    for (std::uint64_t i = start; i < end; ++i) {
        TQGlyphRecord& r = g[i];
        // Integers are read before any fFloat is stored, and lastBaseX keeps the base's integer x,
        // since its marks and the next base are still measured from it.
        const std::int64_t x = r.fGlyphX.fInt, y = r.fGlyphY.fInt, extra = r.fGlyphTrackingExtra.fInt;
        const bool base = r.fOffsetInsideCluster == 0;
        if (!rtl) {
            if (base) {
                // Left to right, a base's fGlyphX becomes the distance to the next base, so it can
                // be written only when that one is reached. With factor 0.01, bases at 0 and 600
                // and a run advance of 1100 get 6 and 5; a mark at 650 gets its offset from the
                // second base, 0.5.
                if (lastBase != kTQNoGlyphIndex) g[lastBase].fGlyphX.fFloat = double(x - lastBaseX) * factor;
                lastBase = i;
                lastBaseX = x;
            } else {
                r.fGlyphX.fFloat = double(x - lastBaseX) * factor;
            }
        } else {
            // Right to left, the distance is taken from the previous base, so it is written at
            // once: bases at -500 and -1100 with factor 0.01 get 5 and 6. A mark keeps the signed
            // offset from its base.
            const double offset = double(x - lastBaseX) * factor;
            r.fGlyphX.fFloat = base ? -offset : offset;
            if (base) lastBaseX = x;
        }
        r.fGlyphY.fFloat = double(y) * factor + r.fGlyphYExtra;
        r.fGlyphTrackingExtra.fFloat = double(extra) * factor;
    }
    // No later base closes the last one, so its advance runs to the end of the run.
    if (!rtl && lastBase != kTQNoGlyphIndex)
        g[lastBase].fGlyphX.fFloat = double(array->fRunAdvance - lastBaseX) * factor;
}

namespace {

// Cuts the glyphs substitution made of a script run of `glyphs` glyphs, now [start, end), to the
// shaping bounds; answers the glyphs removed.
std::uint64_t boundShapedGlyphs(TQGlyphArray* array, std::uint64_t start, std::uint64_t end, std::uint64_t glyphs) {
    const std::uint64_t limit = kTQShapingMostGlyphsPerRunCharacter * glyphs + kTQShapingRunGlyphSlack;
    std::uint64_t most = kTQShapingMostGlyphsOfOneCharacter;
    // A run over its limit takes its cut per character from GG_ComponentCutWithin; a run inside it
    // is still held to the most allowed for one character.
    if (end - start > limit) most = GG_ComponentCutWithin(array, start, end, most, limit);
    const std::uint64_t made = end - start;
    const std::uint64_t removed = GG_CutComponents(array, start, end, most);
    if (removed > 0)
        TQLog_imp(1,
                  QStringLiteral("GG_ShapeOpenTypeRun: the font's substitutions made %1 glyphs of %2; %3 dropped "
                                 "(at most %4 glyphs a character)"),
                  made, glyphs, removed, most);
    return removed;
}

}  // namespace

std::int64_t GG_ShapeOpenTypeRun(TQGlyphArray* array, std::uint64_t start, std::uint64_t end) {
    if (!validRange("GG_ShapeOpenTypeRun", array, start, end) || start == end) return 0;
    const TQOpenTypeGlypherTables* font = TQOpenTypeTablesOfGlypher(array->fGlyphs[start].fGlyphGlypher);
    if (!font) {
        TQLog_imp(1, QStringLiteral("GG_ShapeOpenTypeRun: the run's glypher is no OpenType font"));
        return 0;
    }
    const TQGSUB* gsub = font->gsub();
    const TQGPOS* gpos = font->gpos();
    // Classes come first and for the whole range, since both the lookup skip rule and the cluster
    // marking read them.
    TQGDEF_ProcessGlyphs(font->gdef(), array->fGlyphs + start, end - start, true);
    std::int64_t added = 0;
    for (std::uint64_t s = start; s < clampEnd(end, added);) {
        std::uint32_t script = 0, language = 0;
        const std::uint64_t runEnd =
            GG_FindNextScriptAndLanguageRun(array, gsub, s, clampEnd(end, added), &script, &language);
        std::int64_t here = gsub ? GG_ApplyGSUBTables(array, s, runEnd, gsub, script, language) : 0;
        // Runs that grew are cut before positioning, so no positions are worked out for glyphs
        // about to go, and here drops by what was removed. runEnd - s is the length before
        // substitution.
        if (here > 0) here -= std::int64_t(boundShapedGlyphs(array, s, clampEnd(runEnd, here), runEnd - s));
        GG_ApplyGPOSTables(array, s, clampEnd(runEnd, here), gpos, script, language);
        added += here;
        s = std::max(s + 1, clampEnd(runEnd, here));
    }
    return added;
}

// ---- Regular runs -----------------------------------------------------------------------------

bool GG_MarkClustersRegular(TQGlyphArray* array, std::uint64_t start, std::uint64_t end) {
    if (!validRange("GG_MarkClustersRegular", array, start, end)) return false;
    return markClusters(array, start, end,
                        [](const TQGlyphRecord& g) { return TQUDB_ISNonSpacingMark(g.fGlyphUnicode); });
}

void GG_PositionMarksRegular(TQGlyphArray* array, std::uint64_t start, std::uint64_t end) {
    if (!validRange("GG_PositionMarksRegular", array, start, end)) return;
    double advance = 0;
    for (std::uint64_t i = start; i < end; ++i) {
        TQGlyphRecord& g = array->fGlyphs[i];
        // Left to right, a mark takes its base's advance as its own fGlyphX: a base with 7.5 gives
        // its marks 7.5. Right to left, or with a base advance of zero, marks keep what the
        // glypher set.
        if (g.fOffsetInsideCluster == 0)
            advance = (g.fGlyphDirLevel & 1) ? 0 : g.fGlyphX.fFloat;
        else if (advance > 0)
            g.fGlyphX.fFloat = advance;
    }
}

void GG_PositionRegularRun(TQGlyphArray* array, std::uint64_t start, std::uint64_t end) {
    if (!validRange("GG_PositionRegularRun", array, start, end)) return;
    // Clusters are marked before positioning, but marks are placed after it, because
    // GG_PositionMarksRegular reads the advances positionGlyphs wrote. Without marks the second
    // pass is left out.
    const bool marks = GG_MarkClustersRegular(array, start, end);
    TQGlyphRecord* g = array->fGlyphs;
    for (std::uint64_t i = start; i < end;) {
        std::uint64_t e = i + 1;
        while (e < end && g[e].fGlyphGlypher == g[i].fGlyphGlypher && g[e].fGlyphRunIndex == g[i].fGlyphRunIndex) ++e;
        // The stretch shares one glypher and one attribute run, as positionGlyphs takes a single
        // tracking value; glyphs without a glypher are passed over.
        if (const TQGlypher* glypher = g[i].fGlyphGlypher) {
            const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(array, array->fGlyphs[i]);
            glypher->positionGlyphs(g + i, e - i, run ? run->tracking : 0);
        }
        i = e;
    }
    if (marks) GG_PositionMarksRegular(array, start, end);
}

std::int64_t GG_ShapeRegularRun(TQGlyphArray* array, std::uint64_t start, std::uint64_t end, std::uint32_t needs) {
    if (!validRange("GG_ShapeRegularRun", array, start, end)) return 0;
    std::int64_t added = 0;
    // Arabic shaping precedes ligatures, which therefore work on the shaped glyphs; the end
    // follows each change in length, and positioning comes last, on the final glyphs.
    if (needs & 0x002) added += TQUSUB_ShapeArabic(array, start, end);
    added += TQUSUB_GenerateLigatures(array, start, clampEnd(end, added));
    GG_PositionRegularRun(array, start, clampEnd(end, added));
    return added;
}

}  // namespace kavrit
