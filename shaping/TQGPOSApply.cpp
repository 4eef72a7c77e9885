/*
 * Moves the glyphs of a run as a font's positioning lookups direct. An entry point checks its
 * range and builds one Apply, which carries the work budget and the glyph digest through the whole
 * call. applyLookup walks the range and offers each glyph to the lookup's subtables in order;
 * applySubtable reads the table bytes, adjusts or attaches glyphs and reports how far the walk may
 * advance. Contextual matches call applyLookup again for their nested lookups. Links of
 * right-to-left cursive chains are gathered during the walk and settled after it.
 */
#include "shaping/TQGPOSApply.h"

#include <algorithm>

namespace kavrit {

namespace {

// ---- Application ------------------------------------------------------------------------------

// A cursive link of a right-to-left lookup: the glyph, its follower and the vertical distance from
// the follower's entry to the glyph's exit.
struct CursiveLink {
    std::uint64_t glyph;
    std::uint64_t next;
    std::int64_t rise;
};

// Passed by reference through all nesting, so nested lookups spend from the same budget as the
// lookup that called them.
struct Apply {
    const TQGPOS* gpos = nullptr;
    TQGlyphArray* array = nullptr;
    TQOTWork work;
    int depth = 0;
    // Whether lookups pass over what their digests rule out, and the digest of the glyphs of the
    // context (positioning changes no glyph).
    bool digests = true;
    TQOTGlyphDigest range;
};

Apply makeApply(const TQGPOS* gpos, TQGlyphArray* array, std::uint64_t first, std::uint64_t end,
                std::uint64_t contextStart, std::uint64_t contextEnd, const TQOTGlyphDigest* digest = nullptr) {
    Apply apply;
    apply.gpos = gpos;
    apply.array = array;
    apply.work.kind = "TQGPOS";
    // A range of 10 glyphs gets 26 shares of work; the added 16 keeps very short ranges from
    // running dry at once. The test of end against first keeps the unsigned difference from
    // wrapping.
    apply.work.budget = kTQOTWorkPerGlyph * ((end > first ? end - first : 1) + 16);
    apply.digests = TQOTLookupDigestsHook().get() == TQOTLookupDigests::Use;
    // A digest given by the caller must cover every glyph of range and context: applyLookup drops
    // a whole lookup when the digest rules out its starting glyphs.
    if (apply.digests)
        apply.range =
            digest ? *digest : TQOTDigestOfGlyphs(array, std::min(first, contextStart), std::max(end, contextEnd));
    return apply;
}

// The cursive links of a lookup at each nesting depth, kept by the thread from one run to the next.
std::vector<CursiveLink>& linksAtDepth(int depth) {
    // A nested lookup runs while the outer one is still gathering links, so each depth needs its
    // own list. Depth runs from 0 to kTQOTMaxNesting, hence the extra element.
    thread_local std::vector<CursiveLink> links[kTQOTMaxNesting + 1];
    return links[depth];
}

void applyLookup(Apply& a, std::uint16_t lookupIndex, std::uint64_t first, std::uint64_t end,
                 std::uint64_t contextStart, std::uint64_t contextEnd);

// Only the low byte of a value format names fields, at most eight, which is the size of the array.
void adjust(Apply& a, std::uint64_t index, std::uint16_t format, std::size_t record) {
    std::int16_t values[8];
    TQOTReadValueRecord(a.gpos->layout.bytes(), format, record, values);
    GG_AdjustPositionAndAdvance(a.array, index, std::uint16_t(format & 0xFF), values);
}

// Anchor offsets count from the start of the table. In the font an offset of 0 means no anchor, so
// callers test for it before adding the offset of the enclosing array or subtable.
void attach(Apply& a, std::uint64_t base, std::uint64_t mark, std::size_t baseAnchor, std::size_t markAnchor) {
    const TQOTBytes& t = a.gpos->layout.bytes();
    const TQOTAnchor b = TQOTReadAnchor(t, baseAnchor), m = TQOTReadAnchor(t, markAnchor);
    GG_AlignAnchorPoints(a.array, base, mark, b.words, m.words);
}

// The base (or ligature) a mark at pos attaches to: back over skipped glyphs and marks, not
// before the context start.
std::uint64_t findBase(Apply& a, const TQOTLookup& lookup, std::uint64_t pos, std::uint64_t contextStart) {
    const TQGDEF* gdef = a.gpos->layout.gdef();
    // The step back comes before the read, so the glyph at contextStart is still examined and
    // nothing before it is. Marks are passed over even if the lookup's flag would not skip them:
    // with a base at 4 and marks at 5 and 6, the mark at 6 finds 4.
    while (pos > contextStart) {
        --pos;
        const TQGlyphRecord& g = a.array->fGlyphs[pos];
        if (TQOTSkipsGlyph(gdef, g, lookup.flag, lookup.markFilteringSet) || (g.fGlyphDefinition & kTQGlyphClassMark))
            continue;
        return pos;
    }
    return kTQNoGlyphIndex;
}

// The mark's class and anchor from a mark array; false when its class is outside the count.
bool markRecord(const TQOTBytes& t, std::size_t marks, std::uint16_t index, std::uint16_t classCount,
                std::uint16_t* markClass, std::size_t* anchor) {
    // The array is a count followed by four-byte records of class and anchor offset, so index 2 is
    // read at marks + 10. The anchor offset counts from the mark array, and 0 there also gives
    // false.
    if (index >= t.u16(marks)) return false;
    const std::size_t r = marks + 2 + 4 * std::size_t(index);
    *markClass = t.u16(r);
    *anchor = marks + t.u16(r + 2);
    return *markClass < classCount && t.u16(r + 2) != 0;
}

// True means the subtable matched, even if no glyph moved, and it keeps later subtables from being
// tried at pos. consumed is the number of glyphs the walk advances after a match.
bool applySubtable(Apply& a, const TQOTLookup& lookup, const TQOTSubtable& s, std::uint64_t pos,
                   std::uint64_t contextStart, std::uint64_t contextEnd, std::uint64_t* consumed,
                   std::vector<CursiveLink>* links) {
    const TQOTBytes& t = a.gpos->layout.bytes();
    TQGlyphArray* array = a.array;
    const std::size_t sub = s.offset;
    // Every try is charged to the budget; a refused charge counts as no match.
    if (!a.work.spend()) return false;
    TQGlyphRecord* g = array->fGlyphs;
    const TQOTMatchContext c{&a.gpos->layout,         array,  pos, contextStart, contextEnd, lookup.flag,
                             lookup.markFilteringSet, &a.work};
    *consumed = 1;
    if (lookup.type == 7 || lookup.type == 8) {
        TQOTRuleMatch match;
        const bool matched = lookup.type == 7 ? TQOTMatchContextual(c, s, &match) : TQOTMatchChaining(c, s, &match);
        if (!matched) return false;
        // At the nesting limit the nested lookups are left out, but the match stands and its input
        // is still consumed.
        if (a.depth < kTQOTMaxNesting) {
            ++a.depth;
            const TQOTSortedLookupRecords records(t, match.recordsOffset, match.recordCount);
            for (const auto& [sequence, nested] : records) {
                const std::uint64_t target = TQOTSequenceTarget(c, pos, sequence, match.inputEnd);
                // A target outside the matched input is passed over. The nested lookup may start
                // at this one glyph only, yet it sees the whole context.
                if (target < match.inputEnd) applyLookup(a, nested, target, target + 1, contextStart, contextEnd);
            }
            --a.depth;
        }
        *consumed = std::max<std::uint64_t>(1, match.inputEnd - pos);
        return true;
    }
    // Types 1 to 6 all keep the coverage of the glyph at pos at this place; for the mark types it
    // is the coverage of the mark.
    const std::uint16_t coverage = GetCoverageIndex(t, sub + t.u16(sub + 2), g[pos].fGlyphGID);
    if (coverage == kTQNotCovered) return false;
    switch (lookup.type) {
    case 1: {
        const std::uint16_t format = t.u16(sub + 4);
        // Format 1 has one record for all covered glyphs, format 2 one for each coverage index.
        // Record sizes are in 16-bit words, hence the factor 2: with two fields in the format,
        // coverage 3 reads at sub + 8 + 12.
        if (s.format == 1) {
            adjust(a, pos, format, sub + 6);
        } else {
            if (coverage >= t.u16(sub + 6)) return false;
            adjust(a, pos, format, sub + 8 + 2 * ValueRecordSize(format) * coverage);
        }
        return true;
    }
    case 2: {
        const std::uint64_t second = TQOTNextUnskipped(c, pos, contextEnd);
        if (second >= contextEnd) return false;
        const std::uint16_t f1 = t.u16(sub + 4), f2 = t.u16(sub + 6);
        const std::size_t s1 = ValueRecordSize(f1), s2 = ValueRecordSize(f2);
        std::size_t record = 0;
        if (s.format == 1) {
            if (coverage >= t.u16(sub + 8)) return false;
            const std::size_t set = sub + t.u16(sub + 10 + 2 * std::size_t(coverage));
            const std::size_t width = 2 * (1 + s1 + s2);
            std::size_t lo = 0, hi = t.u16(set);
            const std::uint16_t glyph = g[second].fGlyphGID;
            // The search relies on the pairs being sorted by second glyph. A found record lies at
            // least four bytes past the set's start, so 0 can stand for not found; the pair then
            // goes on to the next subtable.
            while (lo < hi) {
                const std::size_t mid = (lo + hi) / 2;
                const std::uint16_t other = t.u16(set + 2 + width * mid);
                if (other == glyph) {
                    record = set + 2 + width * mid + 2;
                    break;
                }
                if (other < glyph)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            if (record == 0) return false;
        } else {
            const TQOTLayoutTable& layout = a.gpos->layout;
            const std::uint16_t class1 = layout.glyphClass(s.classTables[0], sub + t.u16(sub + 8), g[pos].fGlyphGID);
            const std::uint16_t class2 =
                layout.glyphClass(s.classTables[1], sub + t.u16(sub + 10), g[second].fGlyphGID);
            const std::uint16_t count1 = t.u16(sub + 12), count2 = t.u16(sub + 14);
            if (class1 >= count1 || class2 >= count2) return false;
            // The records form a matrix with count2 columns. Class 2 against class 3 with five
            // columns is entry 13; with one value word per entry it starts 26 bytes after sub +
            // 16.
            record = sub + 16 + 2 * (s1 + s2) * (std::size_t(class1) * count2 + class2);
        }
        if (f1 & 0xFF) adjust(a, pos, f1, record);
        // When the second glyph was adjusted too, the walk passes it, unless the run is positioned
        // right to left; otherwise the second glyph can open the next pair. With pos 4 and second
        // 6, the walk goes on at 7 in the first case, at 5 for right to left, and at 6 without a
        // second adjustment.
        if (f2 & 0xFF) {
            adjust(a, second, f2, record + 2 * s1);
            *consumed = array->fPositionAsRTL ? 1 : second - pos + 1;
        } else {
            *consumed = second - pos;
        }
        return true;
    }
    case 3: {
        const std::uint64_t next = TQOTNextUnskipped(c, pos, contextEnd);
        if (next >= contextEnd) return false;
        const std::uint16_t nextCoverage = GetCoverageIndex(t, sub + t.u16(sub + 2), g[next].fGlyphGID);
        const std::uint16_t count = t.u16(sub + 4);
        if (coverage >= count || nextCoverage >= count) return false;
        // Each covered glyph has four bytes, entry offset then exit offset. The exit of this glyph
        // meets the entry of the next, so both must exist.
        const std::uint16_t exit = t.u16(sub + 6 + 4 * std::size_t(coverage) + 2);
        const std::uint16_t entry = t.u16(sub + 6 + 4 * std::size_t(nextCoverage));
        if (exit == 0 || entry == 0) return false;
        if (lookup.flag & kTQLookupRightToLeft) {
            // The chain hangs from its last glyph: x as for every chain, y resolved backwards.
            const std::int64_t y = g[next].fGlyphY.fInt;
            attach(a, pos, next, sub + exit, sub + entry);
            // The follower keeps the height it had before attaching, since here the earlier glyph
            // is the one to be moved vertically.
            g[next].fGlyphY.fInt = y;
            const TQOTAnchor x = TQOTReadAnchor(t, sub + exit), n = TQOTReadAnchor(t, sub + entry);
            // The third anchor word is y, a signed value. An entry at 100 and an exit at 250 give
            // a rise of -150: placed 150 below its follower, the glyph has its exit exactly at the
            // follower's entry.
            links->push_back(CursiveLink{pos, next, std::int64_t(std::int16_t(n.words[2])) - std::int16_t(x.words[2])});
        } else {
            attach(a, pos, next, sub + exit, sub + entry);
        }
        *consumed = next - pos;
        return true;
    }
    case 4:
    case 5:
    case 6: {
        if (pos <= contextStart) return false;
        const std::uint16_t classCount = t.u16(sub + 6);
        const std::size_t marks = sub + t.u16(sub + 8), bases = sub + t.u16(sub + 10);
        std::uint16_t markClass = 0;
        std::size_t markAnchor = 0;
        if (!markRecord(t, marks, coverage, classCount, &markClass, &markAnchor)) return false;
        if (lookup.type == 6) {
            std::uint64_t previous = pos;
            // Only the nearest unskipped glyph is considered, and unlike in findBase it may be a
            // mark. The check on contextStart above makes the first step back valid.
            do {
                --previous;
            } while (previous > contextStart &&
                     TQOTSkipsGlyph(a.gpos->layout.gdef(), g[previous], lookup.flag, lookup.markFilteringSet));
            // The loop also stops at contextStart, where the glyph may still be one to skip.
            if (TQOTSkipsGlyph(a.gpos->layout.gdef(), g[previous], lookup.flag, lookup.markFilteringSet)) return false;
            const std::uint16_t index = GetCoverageIndex(t, sub + t.u16(sub + 4), g[previous].fGlyphGID);
            if (index == kTQNotCovered || index >= t.u16(bases) || g[previous].fBaseIndex != g[pos].fBaseIndex)
                return false;
            // One anchor offset for each mark class in each row: row 2, class 1 of three classes
            // is entry 7, read at bases + 16.
            const std::uint16_t anchor = t.u16(bases + 2 + 2 * (std::size_t(index) * classCount + markClass));
            if (anchor == 0) return false;
            attach(a, previous, pos, bases + anchor, markAnchor);
            return true;
        }
        // The base may be the context's first glyph.
        const std::uint64_t base = findBase(a, lookup, pos, contextStart);
        if (base == kTQNoGlyphIndex) return false;
        const std::uint16_t index = GetCoverageIndex(t, sub + t.u16(sub + 4), g[base].fGlyphGID);
        if (index == kTQNotCovered || index >= t.u16(bases)) return false;
        if (lookup.type == 4) {
            const std::uint16_t anchor = t.u16(bases + 2 + 2 * (std::size_t(index) * classCount + markClass));
            if (anchor == 0) return false;
            attach(a, base, pos, bases + anchor, markAnchor);
            return true;
        }
        const std::size_t ligature = bases + t.u16(bases + 2 + 2 * std::size_t(index));
        const std::uint16_t components = t.u16(ligature);
        // Without this test, components - 1u below would wrap.
        if (components == 0) return false;
        const std::uint64_t counted =
            g[pos].fBaseIndex > g[base].fBaseIndex ? g[pos].fBaseIndex - g[base].fBaseIndex : 0;
        // The mark's component is its base index counted from the ligature's, held to the last
        // one. For three components, a difference of 1 takes the second and a difference of 5 the
        // third; a mark whose index is not above the ligature's takes the first.
        const std::size_t component = std::min<std::uint64_t>(counted, components - 1u);
        const std::uint16_t anchor = t.u16(ligature + 2 + 2 * (component * classCount + markClass));
        if (anchor == 0) return false;
        attach(a, base, pos, ligature + anchor, markAnchor);
        return true;
    }
    default: return false;
    }
}

void applyLookup(Apply& a, std::uint16_t lookupIndex, std::uint64_t first, std::uint64_t end,
                 std::uint64_t contextStart, std::uint64_t contextEnd) {
    const std::vector<TQOTLookup>& lookups = a.gpos->layout.lookups();
    if (lookupIndex >= lookups.size()) return;
    const TQOTLookup& lookup = lookups[lookupIndex];
    if (lookup.subtables.empty()) return;
    // No glyph of the context can start the lookup: it matches nowhere.
    if (a.digests && !lookup.starts.mayMeet(a.range)) return;
    TQGlyphArray* array = a.array;
    end = std::min(end, array->fCount);
    contextEnd = std::min(contextEnd, array->fCount);
    // A yes from the digest only lets the glyph be tried; the subtable's coverage still decides.
    const auto starts = [&](const TQOTGlyphDigest& digest, std::uint16_t glyph) {
        return !a.digests || digest.mayHave(glyph);
    };
    // Links are stored in walk order, so a chain A, B, C gives A-B and then B-C. Settling them
    // from the back places B by C before A is placed by B; forwards, A would take B's old height.
    std::vector<CursiveLink>& links = linksAtDepth(a.depth);
    links.clear();
    for (std::uint64_t pos = first; pos < end && !a.work.exhausted;) {
        const TQGlyphRecord& g = array->fGlyphs[pos];
        if (!starts(lookup.starts, g.fGlyphGID) ||
            TQOTSkipsGlyph(a.gpos->layout.gdef(), g, lookup.flag, lookup.markFilteringSet)) {
            ++pos;
            continue;
        }
        const std::uint16_t glyph = g.fGlyphGID;
        std::uint64_t consumed = 1;
        bool matched = false;
        // The first subtable that matches ends the search, so their order matters.
        for (const TQOTSubtable& s : lookup.subtables) {
            if (!starts(s.starts, glyph)) continue;
            if (applySubtable(a, lookup, s, pos, contextStart, contextEnd, &consumed, &links)) {
                matched = true;
                break;
            }
        }
        pos += matched ? std::max<std::uint64_t>(1, consumed) : 1;
    }
    // Right-to-left cursive chains: from the last link back, each glyph hangs from its follower.
    for (auto link = links.rbegin(); link != links.rend(); ++link)
        array->fGlyphs[link->glyph].fGlyphY.fInt = array->fGlyphs[link->next].fGlyphY.fInt + link->rise;
}

}  // namespace

void TQGPOS_ApplyLookup(const TQGPOS* gpos, std::uint16_t lookupIndex, TQGlyphArray* array, std::uint64_t first,
                        std::uint64_t end, std::uint64_t contextStart, std::uint64_t contextEnd) {
    // An empty range or one that reaches past the array changes nothing.
    if (!gpos || !array || first >= end || end > array->fCount || contextEnd > array->fCount) return;
    Apply a = makeApply(gpos, array, first, end, contextStart, contextEnd);
    applyLookup(a, lookupIndex, first, end, contextStart, contextEnd);
}

void TQGPOS_ApplyFeatureWithRange(const TQGPOS* gpos, std::uint32_t feature, std::uint32_t script,
                                  std::uint32_t language, TQGlyphArray* array, std::uint64_t first, std::uint64_t end,
                                  const TQOTGlyphDigest* digest) {
    if (!gpos || !array || first >= end || end > array->fCount) return;
    const std::vector<std::uint16_t>* lookups = gpos->layout.featureLookups(script, language, feature);
    // Greek alone has a fallback: a feature not found for it is looked up under Latin with the
    // same language.
    if (!lookups && script == TQOTTag("grek"))
        lookups = gpos->layout.featureLookups(TQOTTag("latn"), language, feature);
    if (!lookups) return;
    // All lookups of the feature share this one budget, so when it runs out the remaining ones are
    // not applied.
    Apply a = makeApply(gpos, array, first, end, first, end, digest);
    for (std::size_t i = 0; i < lookups->size() && !a.work.exhausted; ++i)
        applyLookup(a, (*lookups)[i], first, end, first, end);
}

}  // namespace kavrit
