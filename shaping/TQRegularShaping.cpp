/*
 * Edits glyph records in place from their code points, joining classes and levels, using fixed
 * tables and switches. Arabic goes through three steps in order: lam-alef pairs merge, joining
 * classes give each glyph a form, and the form picks a presentation code point. The OpenType entry
 * points share the joining step and stop there. Functions that change the number of glyphs answer
 * the change, by which the caller must move its range end before using the range again.
 */
#include "shaping/TQRegularShaping.h"

#include "shaping/TQBidiAlgorithm.h"
#include "shaping/TQRegularShapingTables.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace kavrit {

namespace {

enum : std::int16_t {
    kRightJoining = 0,
    kLeftJoining = 1,
    kDualJoining = 2,
    kJoinCausing = 3,
    kNonJoining = 4,
    kTransparent = 5,
};

constexpr std::uint32_t kLam = 0x0644;
constexpr std::uint32_t kAlaph = 0x0710;

// Whether class c connects to the glyph after it in text order; joinsBackward asks about the glyph
// before. A right-joining alef connects only backward.
bool joinsForward(int c) { return c == kLeftJoining || c == kDualJoining || c == kJoinCausing; }
bool joinsBackward(int c) { return c == kRightJoining || c == kDualJoining || c == kJoinCausing; }

// An empty range passes, but a null array is refused even for 0 to 0. After a refusal the callers
// leave the array alone.
bool validRange(const char* function, const TQGlyphArray* array, std::uint64_t start, std::uint64_t end) {
    if (array && start <= end && end <= array->fCount) return true;
    TQLog_imp(1, QStringLiteral("%1: glyphs %2 to %3 outside an array of %4"), function, start, end,
              array ? array->fCount : 0);
    return false;
}

bool glypherHas(const TQGlyphRecord& g, std::uint32_t codePoint) {
    return g.fGlyphGlypher && g.fGlyphGlypher->getGlyphID(codePoint) != kTQGIDNoGlyph;
}

// The lam-alef ligature of an alef, or 0.
std::uint32_t lamAlefFor(std::uint32_t alef) {
    switch (alef) {
    case 0x0622: return 0xFEF5;
    case 0x0623: return 0xFEF7;
    case 0x0625: return 0xFEF9;
    case 0x0627: return 0xFEFB;
    default: return 0;
    }
}

bool isLamAlefLigature(std::uint32_t c) { return c == 0xFEF5 || c == 0xFEF7 || c == 0xFEF9 || c == 0xFEFB; }

// Joining analysis over [start, end). The OpenType analysis also passes over leading transparent
// glyphs and starts from a non-joining glyph; regular shaping starts from the glyph before the run.
void analyseJoining(TQGlyphArray* array, std::uint64_t start, std::uint64_t end, bool openType, bool syriac) {
    TQGlyphRecord* g = array->fGlyphs;
    std::uint64_t first = start;
    while (first < end &&
           (g[first].fGlyphJoiningClass == kNonJoining || (openType && g[first].fGlyphJoiningClass == kTransparent)))
        ++first;
    if (first == end) return;

    int p = kNonJoining;
    std::uint32_t previousCharacter = 0;
    // Only a run starting with a glyph that may join looks back; skipped non-joining glyphs
    // already settle the neighbour. A run that begins in mid-word so joins to the letters before
    // start.
    if (!openType && first == start) {
        for (std::uint64_t k = start; k > 0; --k) {
            if (g[k - 1].fGlyphJoiningClass == kTransparent) continue;
            p = g[k - 1].fGlyphJoiningClass;
            previousCharacter = g[k - 1].fGlyphUnicode;
            break;
        }
    }
    // Looks past transparent marks but not past end, so the last letter sees a non-joining
    // neighbour whatever follows the range.
    auto nextClass = [&](std::uint64_t i, std::uint32_t* character) {
        for (std::uint64_t k = i + 1; k < end; ++k) {
            if (g[k].fGlyphJoiningClass == kTransparent) continue;
            if (character) *character = g[k].fGlyphUnicode;
            return int(g[k].fGlyphJoiningClass);
        }
        if (character) *character = 0;
        return int(kNonJoining);
    };

    for (std::uint64_t i = first; i < end; ++i) {
        const int c = g[i].fGlyphJoiningClass;
        // p is left alone, so letters join across a mark: beh, fatha, beh, alef get initial,
        // isolated, medial, final.
        if (c == kTransparent) {
            g[i].fGlyphContextualFormType = kTQFormIsolated;
            continue;
        }
        std::uint32_t nextCharacter = 0;
        const int n = nextClass(i, &nextCharacter);
        std::uint16_t form = kTQFormIsolated;
        // The form of an alaph depends on neighbouring characters as well as classes, not on its
        // own class. A next character in U+070F..U+072E means the word goes on; otherwise the
        // final forms differ by what stands before.
        if (syriac && g[i].fGlyphUnicode == kAlaph) {
            if (nextCharacter >= 0x070F && nextCharacter <= 0x072E)
                form = joinsForward(p) ? kTQFormAlaphMedial2 : kTQFormIsolated;
            else if (joinsForward(p))
                form = kTQFormFinal;
            else if (previousCharacter == 0x0715 || previousCharacter == 0x0716 || previousCharacter == 0x072A)
                form = kTQFormAlaphFinal3;
            else
                form = kTQFormAlaphFinal2;
        } else if (c == kDualJoining) {
            if (joinsForward(p) && joinsBackward(n))
                form = kTQFormMedial;
            else if (joinsForward(p))
                form = kTQFormFinal;
            else if (joinsBackward(n))
                form = kTQFormInitial;
        } else if (c == kLeftJoining) {
            if (joinsBackward(n)) form = kTQFormInitial;
        } else if (c == kRightJoining) {
            if (joinsForward(p)) form = kTQFormFinal;
        }
        g[i].fGlyphContextualFormType = form;
        p = c;
        previousCharacter = g[i].fGlyphUnicode;
    }
}

std::uint32_t mirrorOf(std::uint32_t c) {
    switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '<': return '>';
    case '>': return '<';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    case 0x00AB: return 0x00BB;
    case 0x00BB: return 0x00AB;
    case 0x2039: return 0x203A;
    case 0x203A: return 0x2039;
    default: return 0;
    }
}

// Coverage index of a first character of the compositions, or -1.
std::int64_t compositionCoverage(std::uint32_t c) {
    using namespace TQRegularShapingTables;
    // Binary search, so the ranges must ascend without overlap. A range of 0x61, 0x7A, 10 would
    // put 0x63 at index 12.
    std::uint32_t lo = 0, hi = kCoverageRangeCount;
    while (lo < hi) {
        const std::uint32_t mid = (lo + hi) / 2;
        const std::uint16_t* range = kCoverage + 3 * mid;
        if (c < range[0])
            hi = mid;
        else if (c > range[1])
            lo = mid + 1;
        else
            return range[2] + (c - range[0]);
    }
    return -1;
}

// The record after following jumps; kTrieRecordCount when the table is broken.
std::uint32_t resolveJumps(std::uint32_t node) {
    using namespace TQRegularShapingTables;
    // The hop limit ends a cycle of jumps; a chain still on a jump after 8 hops counts as broken.
    for (int hops = 0; node < kTrieRecordCount && kTrie[node].type == kTQCompositionJump && hops < 8; ++hops)
        node = kTrie[node].target;
    return node < kTrieRecordCount && kTrie[node].type != kTQCompositionJump ? node : kTrieRecordCount;
}

}  // namespace

std::uint32_t TQUSUB_ArabicPresentationForm(std::uint32_t codePoint, std::uint16_t form) {
    // These checks keep the index inside the table of four columns: U+0628 in final form (2) reads
    // entry 40 * 4 + 2 = 162.
    if (codePoint < 0x0600 || codePoint > 0x06FF || form > kTQFormIsolated) return codePoint;
    return TQRegularShapingTables::kArabicForms[(codePoint - 0x0600) * 4 + form];
}

std::int64_t TQUSUB_BuildArabicLigatures(TQGlyphArray* array, std::uint64_t start, std::uint64_t end) {
    if (!validRange("TQUSUB_BuildArabicLigatures", array, start, end)) return 0;
    // One pass: the glyphs after an alef taken into a ligature move down over it as the pass
    // reaches them, and the glyphs after the range once at the end.
    TQGlyphRecord* g = array->fGlyphs;
    // kept is where the next surviving glyph goes, i the next one read. For lam, fatha, alef, beh
    // the lam becomes the ligature, i jumps to 3 with kept at 2, beh moves down to 2, and one
    // glyph is removed.
    std::uint64_t kept = start;
    for (std::uint64_t i = start; i < end;) {
        std::uint64_t alef = i + 1;
        if (g[i].fGlyphUnicode == kLam)
            while (alef < end && g[alef].fGlyphJoiningClass == kTransparent) ++alef;
        const std::uint32_t ligature = g[i].fGlyphUnicode == kLam && alef < end ? lamAlefFor(g[alef].fGlyphUnicode) : 0;
        if (!ligature || !glypherHas(g[i], ligature) || g[alef - 1].fGlyphIsPartial || g[alef].fGlyphIsPartial) {
            if (kept != i) g[kept] = g[i];
            ++kept;
            ++i;
            continue;
        }
        GG_SetGlyphUnicode(array, i, ligature);
        // As right-joining, the ligature can only become final or isolated in the later analysis,
        // and the next letter does not join to it.
        g[i].fGlyphJoiningClass = kRightJoining;
        // The alef's characters go to the glyph just before it, the lam or its last mark, so the
        // range's character counts keep their sum.
        g[alef - 1].fGlyphCharacterCount = g[alef - 1].fGlyphCharacterCount + g[alef].fGlyphCharacterCount;
        for (; i < alef; ++i, ++kept)
            if (kept != i) g[kept] = g[i];
        i = alef + 1;
    }
    const std::uint64_t removed = end - kept;
    GG_RemoveGlyphs(array, kept, removed);
    return -std::int64_t(removed);
}

std::int64_t TQUSUB_ShapeArabic(TQGlyphArray* array, std::uint64_t start, std::uint64_t end) {
    if (!validRange("TQUSUB_ShapeArabic", array, start, end)) return 0;
    const std::int64_t added = TQUSUB_BuildArabicLigatures(array, start, end);
    // Merging comes before the analysis because a ligature joins differently from its lam; the
    // shorter end keeps the analysis off the glyphs that moved down behind the range.
    end = std::uint64_t(std::int64_t(end) + added);
    analyseJoining(array, start, end, false, false);
    for (std::uint64_t i = start; i < end; ++i) {
        const TQGlyphRecord& g = array->fGlyphs[i];
        const std::uint16_t form = g.fGlyphContextualFormType;
        std::uint32_t shaped = g.fGlyphUnicode;
        // Ligatures lie outside the U+0600 table, so the final form is reached by adding 1: U+FEFB
        // becomes U+FEFC.
        if (isLamAlefLigature(shaped)) {
            if (form == kTQFormFinal) shaped += 1;
        } else {
            shaped = TQUSUB_ArabicPresentationForm(shaped, form);
        }
        if (shaped != g.fGlyphUnicode && glypherHas(g, shaped)) GG_SetGlyphUnicode(array, i, shaped);
    }
    return added;
}

// Looks at characters only, not at what the glypher has, and searches to the array's end. It
// accepts more than TQUSUB_BuildArabicLigatures merges: also lams U+06B5..U+06B8 and alefs
// U+0671..U+0675 except U+0674.
bool TQUSUB_IsLamAlef(const TQGlyphArray* array, std::uint64_t index) {
    if (!array || index >= array->fCount) return false;
    const TQGlyphRecord* g = array->fGlyphs;
    const std::uint32_t lam = g[index].fGlyphUnicode;
    if (lam != kLam && (lam < 0x06B5 || lam > 0x06B8)) return false;
    std::uint64_t k = index + 1;
    while (k < array->fCount && g[k].fGlyphJoiningClass == kTransparent) ++k;
    if (k >= array->fCount) return false;
    const std::uint32_t alef = g[k].fGlyphUnicode;
    return lamAlefFor(alef) != 0 || (alef >= 0x0671 && alef <= 0x0675 && alef != 0x0674);
}

void TQUSUB_AnalyseArabicCursivity(TQGlyphArray* array, std::uint64_t start, std::uint64_t end) {
    if (validRange("TQUSUB_AnalyseArabicCursivity", array, start, end)) analyseJoining(array, start, end, true, false);
}

void TQUSUB_AnalyseSyriacCursivity(TQGlyphArray* array, std::uint64_t start, std::uint64_t end) {
    if (validRange("TQUSUB_AnalyseSyriacCursivity", array, start, end)) analyseJoining(array, start, end, true, true);
}

// Follows the trie one edge per glyph, trying longer compositions first and stacking shorter ones
// as fallbacks. The array is edited only once a leaf the glypher has is found. Answers 0 when
// nothing composes; three glyphs made one give -2.
std::int64_t TQUSUB_BuildLigatureFrom(TQGlyphArray* array, std::uint64_t index, std::uint64_t end) {
    using namespace TQRegularShapingTables;
    if (!validRange("TQUSUB_BuildLigatureFrom", array, index, end) || index >= end) return 0;
    const TQGlyphRecord* g = array->fGlyphs;
    const std::uint32_t first = g[index].fGlyphUnicode;
    if (first <= 0x40) return 0;
    const std::int64_t coverage = compositionCoverage(first);
    if (coverage < 0 || index + 1 >= end || !GG_CanLigateGlyph(array, index + 1)) return 0;

    struct Alternative {
        std::uint32_t node;
        std::uint64_t end;  // glyphs consumed up to here
    };
    Alternative stack[256];
    int depth = 0;
    std::uint32_t node = resolveJumps(std::uint32_t(coverage));
    std::uint64_t at = index + 1;
    std::uint32_t composed = 0;
    while (node < kTrieRecordCount) {
        const TQCompositionRecord& r = kTrie[node];
        bool deadEnd = false;
        if (r.type == kTQCompositionLeaf) {
            if (glypherHas(g[index], r.target)) {
                composed = r.target;
                break;
            }
            deadEnd = true;
        } else {
            // If the table holds ff and ffi but the glypher lacks ffi, the walk over f, f, i comes
            // back to the ff leaf stacked here, with at back at index + 2, and the i stays.
            if (r.target != 0) {
                if (depth < 256)
                    stack[depth++] = {r.target, at};
                else
                    qWarning("buildLigatureFrom stack overflow");
            }
            // Key 0 takes no edge, so the range's end and a glyph that may not ligate both stop
            // the walk. Edge keys have 16 bits, so characters above U+FFFF match none.
            const std::uint32_t key = at < end && GG_CanLigateGlyph(array, at) ? g[at].fGlyphUnicode : 0;
            const TQCompositionRecord* edges = kTrie + node + 1;
            // The count is cut to the records left in the table. The edges must be sorted by key
            // for lower_bound.
            const TQCompositionRecord* edgesEnd =
                edges + std::min<std::uint32_t>(r.keyOrCount, kTrieRecordCount - node - 1);
            const TQCompositionRecord* edge = std::lower_bound(
                edges, edgesEnd, key, [](const TQCompositionRecord& e, std::uint32_t k) { return e.keyOrCount < k; });
            if (key != 0 && edge != edgesEnd && edge->keyOrCount == key) {
                node = resolveJumps(edge->target);
                ++at;
                continue;
            }
            deadEnd = true;
        }
        if (deadEnd) {
            if (depth == 0) return 0;
            --depth;
            node = resolveJumps(stack[depth].node);
            at = stack[depth].end;
        }
    }
    if (!composed) return 0;
    const std::uint64_t consumed = at - index;
    GG_ManyToOne(array, index, consumed);
    GG_SetGlyphUnicode(array, index, composed);
    return 1 - std::int64_t(consumed);
}

std::int64_t TQUSUB_GenerateLigatures(TQGlyphArray* array, std::uint64_t start, std::uint64_t end) {
    if (!validRange("TQUSUB_GenerateLigatures", array, start, end)) return 0;
    std::int64_t added = 0;
    for (std::uint64_t i = start; i < end;) {
        const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(array, array->fGlyphs[i]);
        const std::int64_t change = run && run->ligatures ? TQUSUB_BuildLigatureFrom(array, i, end) : 0;
        // Only a glyph that composes nothing moves i on; each composition shortens the range, so
        // the loop ends.
        if (change == 0) {
            ++i;
            continue;
        }
        // The composed character may compose again with the marks after it.
        end = std::uint64_t(std::int64_t(end) + change);
        added += change;
    }
    return added;
}

void EUSUB_ResolveRTLHyphensAndMirroring(TQGlyphArray* array, std::uint64_t start, std::uint64_t end) {
    if (!validRange("EUSUB_ResolveRTLHyphensAndMirroring", array, start, end)) return;
    TQGlyphRecord* g = array->fGlyphs;
    for (std::uint64_t i = start; i < end; ++i) {
        const std::uint32_t c = g[i].fGlyphUnicode;
        // The glyph before may lie ahead of start. A soft hyphen at the front of the array has
        // none and stays as it is.
        if (c == 0x00AD && i > 0) {
            g[i].fGlyphUnicode = g[i - 1].fGlyphDirection == kTQBidiHebrew ? kTQRTLSoftHyphenAfterHebrewCharacter
                                                                           : kTQRTLSoftHyphenCharacter;
            continue;
        }
        // Odd levels run right to left: an opening parenthesis at level 1 takes the closing one's
        // glyph, at level 2 it is left alone.
        const std::uint32_t partner = (g[i].fGlyphDirLevel & 1) ? mirrorOf(c) : 0;
        if (partner && glypherHas(g[i], partner)) GG_OverrideGIDWithGIDOfUnicode(array, i, partner);
    }
}

std::int64_t TQUSUB_ChangeCaseInRun(TQGlyphArray* array, std::int32_t caseType, std::uint64_t start,
                                    std::uint64_t end) {
    if (caseType != kTQCaseAllCaps && caseType != kTQCaseSmallCaps) return 0;
    if (!validRange("TQUSUB_ChangeCaseInRun", array, start, end)) return 0;
    TQUDB_Initialize();
    const double scale = caseType == kTQCaseSmallCaps ? kTQSmallCapsScale : 1.0;
    std::int64_t added = 0;
    std::vector<std::uint32_t> upper;
    for (std::uint64_t i = start; i < end;) {
        const TQGlyphRecord& g = array->fGlyphs[i];
        const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(array, g);
        upper.clear();
        // Asked before the database, whose lookup takes no language: a Turkish i keeps its dot as
        // a capital.
        if (g.fGlyphUnicode == 'i' && run && run->openTypeLanguage == TQOTTag("TRK ")) {
            upper.push_back(0x0130);
        } else if (const std::uint32_t mapping = TQUDBGetUppercase(g.fGlyphUnicode); mapping & kTQUDBPoolMappingBit) {
            // With the pool bit set, the rest of the mapping is an offset to a zero-terminated
            // string; without it the mapping is the capital itself, or 0 for none.
            for (const std::uint32_t* s = TQUDBCharacterPoolGetStringAtOffset(mapping & ~kTQUDBPoolMappingBit); *s; ++s)
                upper.push_back(*s);
        } else if (mapping != 0) {
            upper.push_back(mapping);
        }
        if (upper.empty()) {
            ++i;
            continue;
        }
        const std::uint64_t n = upper.size();
        if (n >= 2) {
            // The glyph is split before its characters are set. If ß maps to two letters, n is 2,
            // and end and added each grow by 1. The records are then read from the array again,
            // since growing it may move them.
            GG_OneToMany(array, i, n);
            end += n - 1;
            added += std::int64_t(n) - 1;
        }
        for (std::uint64_t k = 0; k < n; ++k) {
            TQGlyphRecord& part = array->fGlyphs[i + k];
            if (!glypherHas(part, upper[k])) continue;
            GG_SetGlyphUnicode(array, i + k, upper[k]);
            // Multiplied, not set: a glyph already at scale 0.5 ends at 0.35 in small caps.
            part.fGlyphScale *= scale;
        }
        i += n;
    }
    return added;
}

}  // namespace kavrit
