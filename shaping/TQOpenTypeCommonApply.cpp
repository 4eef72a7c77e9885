/*
 * Prepares glyph records for lookups and matches contextual and chaining rules at one position of
 * a glyph array. TQGDEF_ProcessGlyphs has to write the class bits first, because TQOTSkipsGlyph
 * reads them from the record, and the matchers step over glyphs by that test alone. Each rule try
 * draws on the budget shared through the match context. A match reports where the input ended and
 * where the lookup records lie; applying those records is left to the caller.
 */
#include "shaping/TQOpenTypeCommonApply.h"

#include "base/Log.h"

#include <algorithm>

namespace kavrit {

// ---- Digests -----------------------------------------------------------------------------------

Hook<TQOTLookupDigests>& TQOTLookupDigestsHook() {
    static Hook<TQOTLookupDigests> hook("TQOTLookupDigestsHook");
    return hook;
}

TQOTGlyphDigest TQOTDigestOfGlyphs(const TQGlyphArray* array, std::uint64_t first, std::uint64_t end) {
    TQOTGlyphDigest digest;
    end = std::min(end, array->fCount);
    for (std::uint64_t i = first; i < end; ++i) digest.addGlyph(array->fGlyphs[i].fGlyphGID);
    return digest;
}

// ---- Glyph classes, skipping and work ----------------------------------------------------------

void TQGDEF_ProcessGlyphs(const TQGDEF* gdef, TQGlyphRecord* first, std::uint64_t count, bool countBases) {
    if (!first) return;
    if (!gdef || gdef->glyphClassDef == 0) {
        // With definition 0 a glyph has no ignore bit and is no mark, so TQOTSkipsGlyph keeps it
        // under every flag. fBaseIndex isn't touched on this path.
        for (std::uint64_t i = 0; i < count; ++i) first[i].fGlyphDefinition = 0;
        return;
    }
    // n counts the glyphs that are not marks, so a mark shares the number of the glyph before it:
    // base, mark, mark, base get 1, 1, 1, 2, and a mark with no base before it gets 0.
    std::uint64_t n = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        TQGlyphRecord& g = first[i];
        g.fGlyphDefinition = TQGDEF_GlyphDefinition(gdef, g.fGlyphGID);
        if (!(g.fGlyphDefinition & kTQGlyphClassMark)) ++n;
        if (countBases) g.fBaseIndex = n;
    }
}

bool TQOTSkipsGlyph(const TQGDEF* gdef, const TQGlyphRecord& glyph, std::uint16_t flag, std::uint16_t markSet) {
    const std::uint16_t definition = glyph.fGlyphDefinition;
    // Only the three ignore bits: 0x10 is the mark filtering set, never the component class.
    if (definition & flag & (kTQLookupIgnoreBaseGlyphs | kTQLookupIgnoreLigatures | kTQLookupIgnoreMarks)) return true;
    if (definition & kTQGlyphClassMark) {
        // The filtering set takes precedence: with its bit on, the attachment type in the flag's
        // high byte is not looked at.
        if (flag & kTQLookupUseMarkFilteringSet) return !TQGDEF_MarkSetCovers(gdef, markSet, glyph.fGlyphGID);
        // High byte against high byte: flag 0x0200 keeps marks whose definition has 2 there and
        // skips the others.
        if ((flag & kTQLookupMarkAttachmentType) && (flag >> 8) != (definition >> 8)) return true;
    }
    return false;
}

bool TQOTWork::spend() {
    if (budget > 0) {
        --budget;
        return true;
    }
    // A budget of 2 answers true, true, false, and only the first false logs. The default budget
    // is 0, so the owner has to set it before matching.
    if (!exhausted) {
        exhausted = true;
        TQLog_imp(1, QStringLiteral("%1: lookup work limit reached, rest of the run left as it is"),
                  QString::fromLatin1(kind));
    }
    return false;
}
// ---- Contextual and chaining rules ------------------------------------------------------------

namespace {
enum class Item { Glyph, Class, Coverage };

struct Sequence {
    Item kind = Item::Glyph;
    std::size_t items = 0;     // the 16-bit items (glyphs, classes or coverage offsets)
    std::size_t base = 0;      // what coverage offsets count from
    std::size_t classDef = 0;  // for classes
};

bool itemMatches(const TQOTBytes& t, const Sequence& s, std::size_t k, std::uint16_t glyph) {
    const std::uint16_t value = t.u16(s.items + 2 * k);
    switch (s.kind) {
    case Item::Glyph: return glyph == value;
    case Item::Class:
        // A class definition the subtable leaves out puts every glyph in class 0.
        return (s.classDef ? GetGlyphClass(t, s.classDef, glyph) : 0) == value;
    case Item::Coverage: return GetCoverageIndex(t, s.base + value, glyph) != kTQNotCovered;
    }
    return false;
}

std::uint64_t previousUnskipped(const TQOTMatchContext& c, std::uint64_t index, std::uint64_t floor) {
    const TQGDEF* gdef = c.table->gdef();
    // The bound is tested before the step down, so index can't wrap below 0 when floor is 0. floor
    // itself may be returned, the starting index never.
    while (index > floor) {
        --index;
        if (!TQOTSkipsGlyph(gdef, c.glyphs->fGlyphs[index], c.flag, c.markSet)) return index;
    }
    return kTQNoGlyphIndex;
}

// Input after the first glyph: items 0.. stand for input glyphs 1.. (skip = 1 when the sequence
// names the first glyph too).
bool matchInput(const TQOTMatchContext& c, const Sequence& s, std::uint16_t count, std::size_t skip,
                std::uint64_t* inputEnd) {
    // The first glyph is not compared here; the caller has already tested it by coverage or class.
    // Skipped glyphs only lengthen the input, so position 5 with count 3 can't fit a contextEnd of
    // 7.
    if (count == 0 || c.position + count > c.contextEnd) return false;
    std::uint64_t i = c.position;
    for (std::uint16_t k = 1; k < count; ++k) {
        i = TQOTNextUnskipped(c, i, c.contextEnd);
        if (i >= c.contextEnd) return false;
        // With skip 0 the second glyph, k = 1, reads item 0; with skip 1 it reads item 1, as item
        // 0 names the first glyph.
        if (!itemMatches(c.table->bytes(), s, k - 1 + skip, c.glyphs->fGlyphs[i].fGlyphGID)) return false;
    }
    *inputEnd = i + 1;
    return true;
}

bool matchBacktrack(const TQOTMatchContext& c, const Sequence& s, std::uint16_t count, std::uint64_t floor) {
    // Backtrack items run outwards from the position: item 0 is for the nearest unskipped glyph
    // before it.
    std::uint64_t i = c.position;
    for (std::uint16_t k = 0; k < count; ++k) {
        i = previousUnskipped(c, i, floor);
        if (i == kTQNoGlyphIndex) return false;
        if (!itemMatches(c.table->bytes(), s, k, c.glyphs->fGlyphs[i].fGlyphGID)) return false;
    }
    return true;
}

bool matchLookahead(const TQOTMatchContext& c, const Sequence& s, std::uint16_t count, std::uint64_t inputEnd) {
    // TQOTNextUnskipped looks strictly after its index, so starting one earlier makes inputEnd the
    // first candidate.
    std::uint64_t i = inputEnd - 1;
    for (std::uint16_t k = 0; k < count; ++k) {
        i = TQOTNextUnskipped(c, i, c.contextEnd);
        if (i >= c.contextEnd) return false;
        if (!itemMatches(c.table->bytes(), s, k, c.glyphs->fGlyphs[i].fGlyphGID)) return false;
    }
    return true;
}

// One chaining rule at rule (formats 1 and 2).
bool matchChainRule(const TQOTMatchContext& c, std::size_t rule, Item kind, std::size_t backtrackDef,
                    std::size_t inputDef, std::size_t lookaheadDef, TQOTRuleMatch* match) {
    const TQOTBytes& t = c.table->bytes();
    Sequence backtrack{kind, rule + 2, 0, backtrackDef};
    const std::uint16_t backtrackCount = t.u16(rule);
    // The parts have variable length, so each count locates the next part. For a rule at 100 with
    // 2 backtrack, 3 input and 1 lookahead glyphs, the input count is at 106, the lookahead count
    // at 112 and the record count at 116. The input list omits the first glyph, hence inputCount -
    // 1 below.
    const std::size_t inputAt = rule + 2 + 2 * std::size_t(backtrackCount);
    const std::uint16_t inputCount = t.u16(inputAt);
    Sequence input{kind, inputAt + 2, 0, inputDef};
    const std::size_t lookaheadAt = inputAt + 2 + 2 * std::size_t(inputCount - 1);
    const std::uint16_t lookaheadCount = t.u16(lookaheadAt);
    Sequence lookahead{kind, lookaheadAt + 2, 0, lookaheadDef};
    const std::size_t recordsAt = lookaheadAt + 2 + 2 * std::size_t(lookaheadCount);
    if (c.position < backtrackCount || c.position + inputCount + lookaheadCount > c.contextEnd) return false;
    std::uint64_t inputEnd = 0;
    // Input comes first because lookahead starts from the inputEnd it finds; match is written only
    // once all three agree.
    if (!matchInput(c, input, inputCount, 0, &inputEnd) ||
        !matchBacktrack(c, backtrack, backtrackCount, c.contextStart) ||
        !matchLookahead(c, lookahead, lookaheadCount, inputEnd))
        return false;
    *match = TQOTRuleMatch{inputEnd, recordsAt + 2, t.u16(recordsAt)};
    return true;
}

}  // namespace

std::uint64_t TQOTNextUnskipped(const TQOTMatchContext& c, std::uint64_t index, std::uint64_t end) {
    const TQGDEF* gdef = c.table->gdef();
    end = std::min(end, c.glyphs->fCount);
    for (++index; index < end; ++index)
        if (!TQOTSkipsGlyph(gdef, c.glyphs->fGlyphs[index], c.flag, c.markSet)) return index;
    return end;
}

std::uint64_t TQOTSequenceTarget(const TQOTMatchContext& c, std::uint64_t first, std::uint16_t sequenceIndex,
                                 std::uint64_t end) {
    // Index 0 is first itself, with no skip test. If glyph 11 is skipped, index 1 counted from 10
    // is 12.
    std::uint64_t i = first;
    for (std::uint16_t k = 0; k < sequenceIndex && i < end; ++k) i = TQOTNextUnskipped(c, i, end);
    return std::min(i, end);
}
bool TQOTMatchContextual(const TQOTMatchContext& c, const TQOTSubtable& subtable, TQOTRuleMatch* match) {
    const TQOTBytes& t = c.table->bytes();
    const std::size_t sub = subtable.offset;
    const std::uint16_t glyph = c.glyphs->fGlyphs[c.position].fGlyphGID;
    if (subtable.format == 3) {
        const std::uint16_t count = t.u16(sub + 2), records = t.u16(sub + 4);
        Sequence input{Item::Coverage, sub + 6, sub, 0};
        if (!c.work->spend() || !itemMatches(t, input, 0, glyph)) return false;
        std::uint64_t inputEnd = 0;
        if (!matchInput(c, input, count, 1, &inputEnd)) return false;
        *match = TQOTRuleMatch{inputEnd, sub + 6 + 2 * std::size_t(count), records};
        return true;
    }
    const std::uint16_t coverageIndex = GetCoverageIndex(t, sub + t.u16(sub + 2), glyph);
    if (coverageIndex == kTQNotCovered) return false;
    std::size_t classDef = 0, sets = sub + 6;
    // Format 1 picks the rule set by coverage index, format 2 by the glyph's class; coverage still
    // decides in both whether the subtable applies.
    std::uint16_t setIndex = coverageIndex, setCount = t.u16(sub + 4);
    if (subtable.format == 2) {
        classDef = sub + t.u16(sub + 4);
        setIndex = GetGlyphClass(t, classDef, glyph);
        setCount = t.u16(sub + 6);
        sets = sub + 8;
    }
    // A set offset of 0 means that no rule begins with this glyph or class.
    if (setIndex >= setCount || t.u16(sets + 2 * std::size_t(setIndex)) == 0) return false;
    const std::size_t set = sub + t.u16(sets + 2 * std::size_t(setIndex));
    const std::uint16_t rules = t.u16(set);
    for (std::uint16_t r = 0; r < rules; ++r) {
        if (!c.work->spend()) return false;
        const std::size_t rule = set + t.u16(set + 2 + 2 * std::size_t(r));
        const std::uint16_t count = t.u16(rule), records = t.u16(rule + 2);
        Sequence input{subtable.format == 2 ? Item::Class : Item::Glyph, rule + 4, 0, classDef};
        std::uint64_t inputEnd = 0;
        // Rules are tried in stored order and the first match wins. matchInput refuses a count of
        // 0, so count - 1 below doesn't go negative.
        if (!matchInput(c, input, count, 0, &inputEnd)) continue;
        *match = TQOTRuleMatch{inputEnd, rule + 4 + 2 * std::size_t(count - 1), records};
        return true;
    }
    return false;
}

bool TQOTMatchChaining(const TQOTMatchContext& c, const TQOTSubtable& subtable, TQOTRuleMatch* match) {
    const TQOTBytes& t = c.table->bytes();
    const std::size_t sub = subtable.offset;
    const std::uint16_t glyph = c.glyphs->fGlyphs[c.position].fGlyphGID;
    if (subtable.format == 3) {
        if (!c.work->spend()) return false;
        // at walks three counted lists. With counts 1, 2 and 1 these counts stand at sub + 2, sub
        // + 6 and sub + 12, and the record count at sub + 16. The input list includes the first
        // glyph here, so its whole count is stepped over, unlike in matchChainRule.
        std::size_t at = sub + 2;
        const std::uint16_t backtrackCount = t.u16(at);
        Sequence backtrack{Item::Coverage, at + 2, sub, 0};
        at += 2 + 2 * std::size_t(backtrackCount);
        const std::uint16_t inputCount = t.u16(at);
        Sequence input{Item::Coverage, at + 2, sub, 0};
        at += 2 + 2 * std::size_t(inputCount);
        const std::uint16_t lookaheadCount = t.u16(at);
        Sequence lookahead{Item::Coverage, at + 2, sub, 0};
        at += 2 + 2 * std::size_t(lookaheadCount);
        std::uint64_t inputEnd = 0;
        if (!itemMatches(t, input, 0, glyph) || !matchInput(c, input, inputCount, 1, &inputEnd) ||
            !matchBacktrack(c, backtrack, backtrackCount, c.contextStart) ||
            !matchLookahead(c, lookahead, lookaheadCount, inputEnd))
            return false;
        *match = TQOTRuleMatch{inputEnd, at + 2, t.u16(at)};
        return true;
    }
    const std::uint16_t coverageIndex = GetCoverageIndex(t, sub + t.u16(sub + 2), glyph);
    if (coverageIndex == kTQNotCovered) return false;
    std::size_t backtrackDef = 0, inputDef = 0, lookaheadDef = 0, sets = sub + 6;
    std::uint16_t setIndex = coverageIndex, setCount = t.u16(sub + 4);
    Item kind = Item::Glyph;
    if (subtable.format == 2) {
        kind = Item::Class;
        // An absent definition stays 0, which itemMatches takes as class 0 for every glyph; adding
        // sub would point it at the subtable's own header.
        backtrackDef = t.u16(sub + 4) ? sub + t.u16(sub + 4) : 0;
        inputDef = sub + t.u16(sub + 6);
        lookaheadDef = t.u16(sub + 8) ? sub + t.u16(sub + 8) : 0;
        setIndex = GetGlyphClass(t, inputDef, glyph);
        setCount = t.u16(sub + 10);
        sets = sub + 12;
    }
    if (setIndex >= setCount || t.u16(sets + 2 * std::size_t(setIndex)) == 0) return false;
    const std::size_t set = sub + t.u16(sets + 2 * std::size_t(setIndex));
    const std::uint16_t rules = t.u16(set);
    for (std::uint16_t r = 0; r < rules; ++r) {
        if (!c.work->spend()) return false;
        const std::size_t rule = set + t.u16(set + 2 + 2 * std::size_t(r));
        if (matchChainRule(c, rule, kind, backtrackDef, inputDef, lookaheadDef, match)) return true;
    }
    return false;
}

}  // namespace kavrit
