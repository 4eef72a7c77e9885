/*
 * Walks a range of a glyph array and rewrites its glyph ids, merging or inserting records as the
 * lookups of a loaded substitution table direct. An Apply carries the work budget, growth
 * allowance and glyph digest through the lookups it serves; useDigest has to follow makeApply
 * before the first of them. applyLookup chooses the walk by lookup type: backwards for reverse
 * chaining, one pass with a late expansion for multiple substitution, in order for the others. A
 * contextual match comes back into applyLookup through applyRecords. Counts of added glyphs are
 * signed and passed up, and callers shift the end of their range by them.
 */
#include "shaping/TQGSUBApply.h"

#include <algorithm>
#include <optional>

namespace kavrit {

namespace {

// The one lookup type walked from the end of its range to the start; applyLookup and applySubtable
// both branch on it.
constexpr std::uint16_t kReverseChaining = 8;

// ---- Application ------------------------------------------------------------------------------

struct Apply {
    const TQGSUB* gsub = nullptr;
    TQGlyphArray* array = nullptr;
    // Shared by everything the call does, nested lookups included; once exhausted is set, the
    // walks stop where they are and keep what they have already changed.
    TQOTWork work;
    // Whether lookups pass over what their digests rule out, and a digest of every glyph the
    // range has held since the call began (substitutes are added as they are made): the call's own
    // or one that calls over a run share.
    bool digests = true;
    TQOTGlyphDigest own;
    TQOTGlyphDigest* range = &own;
    // A net count: ligatures lower it, so it can go below zero and leave later multiple
    // substitutions more room.
    std::int64_t grown = 0;        // glyphs added by this call so far
    std::int64_t growthLimit = 0;  // glyphs it may add
    // Raised by applyRecords around its nested lookups, so it counts contextual matches inside one
    // another, not lookups run one after the other.
    int depth = 0;
    // The gap of the ligature lookup being applied, whose indexes are those of the array as it
    // was before its merges.
    TQGlyphMergeGap* gap = nullptr;
};

// What a matched subtable did to the walk: how far to move on and by how much the range changed
// length. The defaults fit a one-for-one substitution, so those cases leave it untouched.
struct Step {
    std::uint64_t consumed = 1;
    std::int64_t added = 0;
};

// Sets the limits from the range as it is before any change. A range of 10 glyphs gets a budget of
// 26 times kTQOTWorkPerGlyph, the extra 16 giving short ranges some room, and may grow by 10 *
// (kTQOTMaxGrowth - 1) glyphs.
Apply makeApply(const TQGSUB* gsub, TQGlyphArray* array, std::uint64_t first, std::uint64_t end,
                TQOTGlyphDigest* shared = nullptr) {
    Apply apply;
    apply.gsub = gsub;
    apply.array = array;
    const std::uint64_t length = std::max<std::uint64_t>(1, end > first ? end - first : 1);
    apply.work.kind = "TQGSUB";
    apply.work.budget = kTQOTWorkPerGlyph * (length + 16);
    apply.growthLimit = std::int64_t((kTQOTMaxGrowth - 1) * length);
    apply.digests = TQOTLookupDigestsHook().get() == TQOTLookupDigests::Use;
    // With a shared digest the range is not scanned, and own stays as constructed; applyLookup
    // must then test against the shared one.
    if (apply.digests && !shared) apply.own = TQOTDigestOfGlyphs(array, first, end);
    return apply;
}

// Apply is returned by value: its digest pointer is set where it stays.
void useDigest(Apply& a, TQOTGlyphDigest* shared) { a.range = shared && a.digests ? shared : &a.own; }

// Glyph ids are written through here so that the digest learns each substitute. Without that,
// applyLookup could dismiss a later lookup that starts only with a glyph made by an earlier one.
// Replaced glyphs stay in the digest, which costs at most a needless walk.
void setGlyph(Apply& a, std::uint64_t index, std::uint16_t glyph) {
    a.array->fGlyphs[index].fGlyphGID = glyph;
    a.range->addGlyph(glyph);
}

// The flag and mark filtering set are those of the lookup being applied, so its own skipping rules
// decide which neighbours count. The work pointer makes matching draw on the same budget as
// applying.
TQOTMatchContext matchContext(Apply& a, const TQOTLookup& lookup, std::uint64_t position, std::uint64_t contextStart,
                              std::uint64_t contextEnd) {
    return TQOTMatchContext{&a.gsub->layout,         a.array, position, contextStart, contextEnd, lookup.flag,
                            lookup.markFilteringSet, &a.work};
}

// Runs after the new ids are in place, so that later skip tests, which look at the record, go by
// the substitute and not by the glyph it replaced.
void reclassify(Apply& a, std::uint64_t index, std::uint64_t count) {
    TQGDEF_ProcessGlyphs(a.gsub->layout.gdef(), a.array->fGlyphs + index, count, false);
}

// Declared ahead because applyRecords and applyLookup call each other: nested lookups go through
// the same entry as a feature's own.
std::int64_t applyLookup(Apply& a, std::uint16_t lookupIndex, std::uint64_t first, std::uint64_t end,
                         std::uint64_t contextStart, std::uint64_t contextEnd);

// Runs the nested lookups of a contextual rule that has matched. It answers true even at the
// nesting limit, where no record is applied: the rule still counts as matched, so later subtables
// are not tried and the walk moves past its input.
bool applyRecords(Apply& a, const TQOTLookup& lookup, const TQOTMatchContext& c, const TQOTRuleMatch& match,
                  Step* step) {
    const TQOTBytes& t = a.gsub->layout.bytes();
    std::int64_t added = 0;
    if (a.depth < kTQOTMaxNesting) {
        ++a.depth;
        const TQOTSortedLookupRecords records(t, match.recordsOffset, match.recordCount);
        for (const auto& [sequence, nested] : records) {
            // The input's end moves with each nested change. For input at [4, 7), a nested
            // ligature of two glyphs gives added = -1, and the next record works within [4, 6).
            const std::uint64_t end = std::uint64_t(std::int64_t(match.inputEnd) + added);
            TQOTMatchContext here = c;
            here.contextEnd = end;
            // Sequence positions are resolved again for each record, in the array as it now is and
            // with the outer lookup's skipping rules. A position that no longer falls inside the
            // input is passed over.
            const std::uint64_t target = TQOTSequenceTarget(here, c.position, sequence, end);
            if (target >= end) continue;
            // The nested lookup may start at the target alone, but its context reaches from the
            // match's start to the input's end, so a nested ligature can take in the following
            // input glyphs and none beyond them.
            added += applyLookup(a, nested, target, target + 1, c.position, end);
        }
        --a.depth;
    }
    (void)lookup;
    step->added = added;
    // Steps over the input at its new length: [4, 7) with added = -1 gives 2. The minimum of 1
    // keeps the walk moving when nested ligatures shrink the input.
    step->consumed = std::uint64_t(std::max<std::int64_t>(1, std::int64_t(match.inputEnd - c.position) + added));
    return true;
}

// Tries one subtable at pos. True means it matched and the caller tries no further subtable; false
// also stands for a spent budget, which callers tell apart by work.exhausted.
bool applySubtable(Apply& a, const TQOTLookup& lookup, const TQOTSubtable& s, std::uint64_t pos,
                   std::uint64_t contextStart, std::uint64_t contextEnd, Step* step) {
    const TQOTBytes& t = a.gsub->layout.bytes();
    TQGlyphArray* array = a.array;
    const std::size_t sub = s.offset;
    if (!a.work.spend()) return false;
    const std::uint16_t glyph = array->fGlyphs[pos].fGlyphGID;
    const TQOTMatchContext c = matchContext(a, lookup, pos, contextStart, contextEnd);
    // Handled before the coverage lookup below, because not every format of these types keeps a
    // coverage offset at sub + 2; their matchers read the subtable by its format.
    if (lookup.type == 5 || lookup.type == 6) {
        TQOTRuleMatch match;
        const bool matched = lookup.type == 5 ? TQOTMatchContextual(c, s, &match) : TQOTMatchChaining(c, s, &match);
        return matched && applyRecords(a, lookup, c, match, step);
    }
    const std::uint16_t coverage = GetCoverageIndex(t, sub + t.u16(sub + 2), glyph);
    if (coverage == kTQNotCovered) return false;
    switch (lookup.type) {
    case 1: {
        if (s.format == 1) {
            // The addition wraps at 16 bits, which is how a downward shift is stored: glyph 10
            // with 65534 gives 8.
            setGlyph(a, pos, std::uint16_t(glyph + t.u16(sub + 4)));
        } else {
            // The coverage table and the substitute array have separate lengths; a covered glyph
            // without an entry counts as no match, and the next subtable gets its turn.
            if (coverage >= t.u16(sub + 4)) return false;
            setGlyph(a, pos, t.u16(sub + 6 + 2 * std::size_t(coverage)));
        }
        reclassify(a, pos, 1);
        return true;
    }
    // Multiple substitution: applyMultipleSubstitution.
    case 3: {
        if (coverage >= t.u16(sub + 4)) return false;
        const std::size_t set = sub + t.u16(sub + 6 + 2 * std::size_t(coverage));
        // Takes the first alternate of the set. An empty set has none to read, so it does not
        // match.
        if (t.u16(set) == 0) return false;
        setGlyph(a, pos, t.u16(set + 2));
        reclassify(a, pos, 1);
        return true;
    }
    case 4: {
        if (coverage >= t.u16(sub + 4)) return false;
        const std::size_t set = sub + t.u16(sub + 6 + 2 * std::size_t(coverage));
        const std::uint16_t count = t.u16(set);
        // Ligatures are tried in stored order and the first match wins, so a longer one is found
        // only if the font lists it before a shorter one with the same beginning.
        for (std::uint16_t k = 0; k < count; ++k) {
            if (!a.work.spend()) return false;
            const std::size_t ligature = set + t.u16(set + 2 + 2 * std::size_t(k));
            const std::uint16_t components = t.u16(ligature + 2);
            // The component count includes the glyph at pos. Zero would leave no slot for at[0],
            // and a ligature with more components than glyphs left in the context cannot match.
            if (components == 0 || pos + components > contextEnd) continue;
            // Where each component is.
            TQOTScratch<std::uint64_t, 16> at(components);
            at[0] = pos;
            bool matched = true;
            for (std::uint16_t m = 1; m < components && matched; ++m) {
                // Looks on from the previous component, past glyphs the lookup skips. The stored
                // components start at the second, since coverage has already matched the first,
                // hence m - 1.
                const std::uint64_t next = TQOTNextUnskipped(c, at[m - 1], contextEnd);
                matched =
                    next < contextEnd && array->fGlyphs[next].fGlyphGID == t.u16(ligature + 4 + 2 * std::size_t(m - 1));
                at[m] = next;
            }
            if (!matched) continue;
            // Equals components when they are adjacent. Components at 5, 6 and 8 with a skipped
            // mark at 7 give a span of 4 against 3, and the merge cannot be a plain run.
            const std::uint64_t span = at[components - 1u] - pos + 1;
            std::uint64_t ligated = pos;
            if (a.gap && span == components && a.gap->canMerge(pos, components)) {
                // The merge may place the ligature at another index than pos, so the id is written
                // at the index it answers, while the walk goes on in the old indexes by the full
                // component count.
                ligated = a.gap->merge(pos, components);
                // The glyphs after the ligature are where they were.
                step->consumed = components;
            } else {
                if (a.gap) {
                    // Merging in place needs true array indexes, so the gap is closed first and
                    // everything after it moves down: with 2 glyphs closed, pos 9 becomes 7, and
                    // the component indexes shift alike. pos is a copy here; applyInOrder corrects
                    // its own.
                    const std::uint64_t closed = a.gap->close();
                    pos -= closed;
                    for (std::uint16_t m = 0; m < components; ++m) at[m] -= closed;
                    ligated = pos;
                }
                if (span == components) {
                    GG_ManyToOne(array, pos, components);
                } else {
                    // Skipped glyphs (marks) stay in place after the ligature.
                    for (std::uint16_t m = 1; m < components; ++m) GG_Ligate(array, pos, at[m] - (m - 1));
                }
                // Covers the ligature and the skipped glyphs kept after it. For components at 5, 6
                // and 8, the second merge acts on 8 - 1 = 7, the mark ends at 6, and consumed is 4
                // - 3 + 1 = 2, so the walk resumes at 7.
                step->consumed = span - components + 1;
            }
            setGlyph(a, ligated, t.u16(ligature));
            reclassify(a, ligated, 1);
            // The glyphs removed are given back to this call's allowance, and on the next line to
            // the array's.
            a.grown -= components - 1;
            GG_ReturnGrowth(array, components - 1u);
            step->added = 1 - std::int64_t(components);
            return true;
        }
        return false;
    }
    case kReverseChaining: {
        // The counts and offset arrays have variable length, so at is moved past the backtrack and
        // then the lookahead list; it ends on the substitute count, from which the substitutes are
        // read below.
        std::size_t at = sub + 4;
        const std::uint16_t backtrack = t.u16(at);
        const std::size_t backtrackAt = at + 2;
        at += 2 + 2 * std::size_t(backtrack);
        const std::uint16_t lookahead = t.u16(at);
        const std::size_t lookaheadAt = at + 2;
        at += 2 + 2 * std::size_t(lookahead);
        if (coverage >= t.u16(at)) return false;
        std::uint64_t i = pos;
        // The first lookahead coverage belongs to the nearest unskipped glyph after pos, the next
        // to the one after that.
        for (std::uint16_t k = 0; k < lookahead; ++k) {
            i = TQOTNextUnskipped(c, i, contextEnd);
            if (i >= contextEnd || GetCoverageIndex(t, sub + t.u16(lookaheadAt + 2 * std::size_t(k)),
                                                    array->fGlyphs[i].fGlyphGID) == kTQNotCovered)
                return false;
        }
        i = pos;
        // Backtrack coverages are also nearest first, so i runs towards the start of the array
        // while k rises. Zero is tested before the decrement because i is unsigned.
        for (std::uint16_t k = 0; k < backtrack; ++k) {
            do {
                if (i == 0) return false;
                --i;
            } while (TQOTSkipsGlyph(a.gsub->layout.gdef(), array->fGlyphs[i], lookup.flag, lookup.markFilteringSet));
            if (GetCoverageIndex(t, sub + t.u16(backtrackAt + 2 * std::size_t(k)), array->fGlyphs[i].fGlyphGID) ==
                kTQNotCovered)
                return false;
        }
        setGlyph(a, pos, t.u16(at + 2 + 2 * std::size_t(coverage)));
        reclassify(a, pos, 1);
        return true;
    }
    default: return false;
    }
}

// A multiple substitution lookup over [first, end): as applySubtable glyph by glyph (a glyph's
// substitution depends on that glyph alone, and the glyphs it adds are not visited), with every
// glyph that grows expanded in one pass at the end, so the lookup is linear in the run.
std::int64_t applyMultipleSubstitution(Apply& a, const TQOTLookup& lookup, std::uint64_t first, std::uint64_t end) {
    const TQOTBytes& t = a.gsub->layout.bytes();
    TQGlyphArray* array = a.array;
    const TQGDEF* gdef = a.gsub->layout.gdef();
    // A glyph waiting to be expanded: its index before any expansion, and the byte offset of its
    // replacement sequence in the table.
    struct Growing {
        std::uint64_t index;
        std::size_t sequence;
    };
    std::vector<Growing> growing;
    std::vector<TQGlyphExpansion> expansions;
    // Can be fixed up front, because the array keeps its length until the expansions after the
    // loop.
    const std::uint64_t stop = std::min(end, array->fCount);
    // A glyph the lookup left as it was is left again: what it would become and the growth left
    // only lessen within the pass.
    std::optional<std::uint16_t> unchanged;
    for (std::uint64_t pos = first; pos < stop && !a.work.exhausted; ++pos) {
        const TQGlyphRecord& g = array->fGlyphs[pos];
        if ((a.digests && !lookup.starts.mayHave(g.fGlyphGID)) || g.fGlyphGID == unchanged ||
            TQOTSkipsGlyph(gdef, g, lookup.flag, lookup.markFilteringSet))
            continue;
        const std::uint16_t glyph = g.fGlyphGID;
        bool substituted = false;
        for (const TQOTSubtable& s : lookup.subtables) {
            if (a.digests && !s.starts.mayHave(glyph)) continue;
            // Once the budget is spent the remaining subtables fall through here, and the glyph is
            // not noted as unchanged, since they were never tried.
            if (!a.work.spend()) continue;
            const std::size_t sub = s.offset;
            const std::uint16_t coverage = GetCoverageIndex(t, sub + t.u16(sub + 2), glyph);
            if (coverage == kTQNotCovered || coverage >= t.u16(sub + 4)) continue;
            const std::size_t sequence = sub + t.u16(sub + 6 + 2 * std::size_t(coverage));
            const std::uint16_t n = t.u16(sequence);
            // An empty sequence does not match; growth stops at the call's limit and the run's.
            if (n == 0 || a.grown + (n - 1) > a.growthLimit || !GG_TakeGrowth(array, n - 1u)) continue;
            // A one-glyph sequence changes no index and is written at once; longer ones wait, so
            // pos stays valid and the expansions are collected in ascending order.
            if (n == 1) {
                setGlyph(a, pos, t.u16(sequence + 2));
                reclassify(a, pos, 1);
            } else {
                growing.push_back({pos, sequence});
                expansions.push_back({pos, n});
                a.grown += n - 1;
            }
            substituted = true;
            break;
        }
        if (!substituted && !a.work.exhausted) unchanged = glyph;
    }
    GG_OneToManyEach(array, expansions);
    std::int64_t added = 0;
    for (const Growing& grown : growing) {
        // Moves the old index by what earlier expansions added. Glyph 2 growing to three and glyph
        // 5 to two: the first is written at 2, the second at 5 + 2 = 7, and the total is 3.
        const std::uint64_t at = grown.index + std::uint64_t(added);
        const std::uint16_t n = t.u16(grown.sequence);
        for (std::uint16_t k = 0; k < n; ++k) setGlyph(a, at + k, t.u16(grown.sequence + 2 + 2 * std::size_t(k)));
        reclassify(a, at, n);
        added += n - 1;
    }
    return added;
}

// The lookup's subtables at each glyph of [first, end) in turn. With ligatures, the merges of
// a.gap: pos, end and contextEnd are indexes of the array as it was, the gap's size apart from
// the array as it is.
template <bool kLigatures>
std::int64_t applyInOrder(Apply& a, const TQOTLookup& lookup, std::uint64_t first, std::uint64_t end,
                          std::uint64_t contextStart, std::uint64_t contextEnd) {
    TQGlyphArray* array = a.array;
    const TQGDEF* gdef = a.gsub->layout.gdef();
    const auto starts = [&](const TQOTGlyphDigest& digest, std::uint16_t glyph) {
        return !a.digests || digest.mayHave(glyph);
    };
    const auto gapSize = [&]() -> std::int64_t {
        if constexpr (kLigatures)
            return std::int64_t(a.gap->size());
        else
            return 0;
    };
    std::int64_t added = 0;
    std::uint64_t pos = first;
    // The bound is worked out anew on each turn. Over [0, 6), merging two adjacent glyphs gives
    // added = -1 and a gap of 1, so the bound stays 6 in old indexes; once the gap closes, it is
    // 5.
    while (std::int64_t(pos) < std::int64_t(end) + added + gapSize() && pos < array->fCount && !a.work.exhausted) {
        const TQGlyphRecord& g = array->fGlyphs[pos];
        if (!starts(lookup.starts, g.fGlyphGID) || TQOTSkipsGlyph(gdef, g, lookup.flag, lookup.markFilteringSet)) {
            ++pos;
            continue;
        }
        const std::uint16_t glyph = g.fGlyphGID;
        // Kept signed until it is clamped at zero, as a negative sum turned unsigned would become
        // a huge context end.
        const std::uint64_t contextNow =
            std::uint64_t(std::max<std::int64_t>(0, std::int64_t(contextEnd) + added + gapSize()));
        Step step;
        bool matched = false;
        // Taken before the subtables run, because a ligature made in place closes the gap and its
        // size is then lost.
        const std::int64_t gapBefore = gapSize();
        for (const TQOTSubtable& s : lookup.subtables) {
            if (!starts(s.starts, glyph)) continue;
            if (applySubtable(a, lookup, s, pos, contextStart, std::min(contextNow, array->fCount), &step)) {
                matched = true;
                break;
            }
        }
        // After an in-place ligature pos must change from old to true indexes: with a gap of 2,
        // pos 9 becomes 7, and a consumed of 2 then leads to 9.
        if (matched) {
            // A ligature made in place closed the gap first.
            if (gapSize() < gapBefore) pos -= std::uint64_t(gapBefore);
            added += step.added;
            pos += std::max<std::uint64_t>(1, step.consumed);
        } else {
            ++pos;
        }
    }
    return added;
}

// Applies one lookup to the glyphs of [first, end), for a feature or for a contextual match, and
// answers the signed change in length. An index past the lookup list or a lookup without subtables
// changes nothing.
std::int64_t applyLookup(Apply& a, std::uint16_t lookupIndex, std::uint64_t first, std::uint64_t end,
                         std::uint64_t contextStart, std::uint64_t contextEnd) {
    const std::vector<TQOTLookup>& lookups = a.gsub->layout.lookups();
    if (lookupIndex >= lookups.size()) return 0;
    const TQOTLookup& lookup = lookups[lookupIndex];
    if (lookup.subtables.empty()) return 0;
    // No glyph the range has held can start the lookup: it matches nowhere.
    if (a.digests && !lookup.starts.mayMeet(*a.range)) return 0;
    TQGlyphArray* array = a.array;
    const TQGDEF* gdef = a.gsub->layout.gdef();
    // Whether a glyph can start the lookup, and each subtable.
    const auto starts = [&](const TQOTGlyphDigest& digest, std::uint16_t glyph) {
        return !a.digests || digest.mayHave(glyph);
    };
    if (lookup.type == kReverseChaining) {
        end = std::min(end, array->fCount);
        // Going backwards lets the lookahead see glyphs already substituted while the backtrack
        // still sees the originals. Decrementing inside the body lets the loop reach first, even
        // when it is 0, without wrapping.
        for (std::uint64_t pos = end; pos > first && !a.work.exhausted;) {
            --pos;
            const TQGlyphRecord& g = array->fGlyphs[pos];
            if (!starts(lookup.starts, g.fGlyphGID) || TQOTSkipsGlyph(gdef, g, lookup.flag, lookup.markFilteringSet))
                continue;
            const std::uint16_t glyph = g.fGlyphGID;
            Step step;
            for (const TQOTSubtable& s : lookup.subtables)
                if (starts(s.starts, glyph) && applySubtable(a, lookup, s, pos, contextStart, contextEnd, &step)) break;
        }
        // Reverse chaining replaces one glyph by one, so the length never changes.
        return 0;
    }
    // Needs no context: each glyph is judged by itself.
    if (lookup.type == 2) return applyMultipleSubstitution(a, lookup, first, end);
    if (lookup.type != 4) return applyInOrder<false>(a, lookup, first, end, contextStart, contextEnd);
    // A ligature lookup's merges leave a gap behind it that closes once (TQGlyphMergeGap). (A
    // ligature lookup calls none other.)
    TQGlyphMergeGap gap(array);
    a.gap = &gap;
    const std::int64_t added = applyInOrder<true>(a, lookup, first, end, contextStart, contextEnd);
    // Has to happen before returning, since the next lookup expects a contiguous array; the
    // pointer is then cleared because gap lives only in this function.
    gap.close();
    a.gap = nullptr;
    return added;
}

}  // namespace

// ---- Applying ---------------------------------------------------------------------------------

std::int64_t TQGSUB_ApplyLookup(const TQGSUB* gsub, std::uint16_t lookupIndex, TQGlyphArray* array, std::uint64_t first,
                                std::uint64_t end, std::uint64_t contextStart, std::uint64_t contextEnd) {
    if (!gsub || !array || first >= end || end > array->fCount || contextEnd > array->fCount) return 0;
    // The context may be wider than the range, but the budget and growth allowance follow the
    // range alone.
    Apply a = makeApply(gsub, array, first, end);
    useDigest(a, nullptr);
    // Nested lookups may start anywhere in the context.
    if (a.digests) a.own.add(TQOTDigestOfGlyphs(array, std::min(first, contextStart), std::max(end, contextEnd)));
    return applyLookup(a, lookupIndex, first, end, contextStart, contextEnd);
}

namespace {

// The feature's lookups, with 'latn' standing in for a 'grek' the table lacks.
const std::vector<std::uint16_t>* featureWithFallback(const TQOTLayoutTable& layout, std::uint32_t script,
                                                      std::uint32_t language, std::uint32_t feature) {
    // Null means nothing was found for this script, language and feature; for 'grek' only that
    // leads to the second query, so its own lookups win.
    const std::vector<std::uint16_t>* lookups = layout.featureLookups(script, language, feature);
    if (!lookups && script == TQOTTag("grek")) lookups = layout.featureLookups(TQOTTag("latn"), language, feature);
    return lookups;
}

}  // namespace

// Runs the feature's lookups one after another over the whole range, each seeing the results of
// those before it. A shared digest must already cover the range, as it is not scanned here;
// substitutes are added to it for the caller's next feature.
std::int64_t TQGSUB_ApplyFeatureWithRange(const TQGSUB* gsub, std::uint32_t feature, std::uint32_t script,
                                          std::uint32_t language, TQGlyphArray* array, std::uint64_t first,
                                          std::uint64_t end, TQOTGlyphDigest* shared) {
    if (!gsub || !array || first >= end || end > array->fCount) return 0;
    const std::vector<std::uint16_t>* lookups = featureWithFallback(gsub->layout, script, language, feature);
    if (!lookups) return 0;
    // One Apply serves all the lookups, so they draw on a single budget and growth allowance.
    Apply a = makeApply(gsub, array, first, end, shared);
    useDigest(a, shared);
    std::int64_t added = 0;
    for (std::size_t i = 0; i < lookups->size() && !a.work.exhausted; ++i) {
        // The range follows its own growth: if the first lookup over [0, 10) forms two ligatures
        // of two glyphs, the next runs over [0, 8).
        const std::uint64_t e = std::uint64_t(std::int64_t(end) + added);
        if (e <= first) break;
        added += applyLookup(a, (*lookups)[i], first, e, first, e);
    }
    return added;
}

// Goes glyph by glyph and runs all the feature's lookups at each one whose form type matches,
// unlike the whole-range passes of the plain feature call. The form types must already be set on
// the records.
std::int64_t TQGSUB_ApplyCursiveFeature(const TQGSUB* gsub, std::uint32_t script, std::uint32_t language,
                                        std::uint32_t feature, std::uint16_t formType, TQGlyphArray* array,
                                        std::uint64_t first, std::uint64_t end, TQOTGlyphDigest* shared) {
    if (!gsub || !array || first >= end || end > array->fCount) return 0;
    const std::vector<std::uint16_t>* lookups = gsub->layout.featureLookups(script, language, feature);
    if (!lookups) return 0;
    Apply a = makeApply(gsub, array, first, end, shared);
    useDigest(a, shared);
    std::int64_t added = 0;
    for (std::uint64_t pos = first;
         std::int64_t(pos) < std::int64_t(end) + added && pos < array->fCount && !a.work.exhausted;) {
        const TQGlyphRecord& g = array->fGlyphs[pos];
        std::int64_t here = 0;
        // Tested once per position, before the lookups, so a substitution made here does not alter
        // which of them run.
        if (g.fGlyphContextualFormType == formType && g.fGlyphJoiningClass != 5) {
            for (const std::uint16_t lookup : *lookups) {
                const std::uint64_t e = std::uint64_t(std::int64_t(end) + added + here);
                // Only the glyph at pos may start a match, but the context is the whole range, so
                // neighbours of other forms can be matched against or joined in a ligature.
                here += applyLookup(a, lookup, pos, pos + 1, first, e);
            }
        }
        added += here;
        // Glyphs a lookup put in at this position are not visited again.
        pos += 1 + std::uint64_t(std::max<std::int64_t>(0, here));
    }
    return added;
}

namespace {

// Applies the form features in the order given, each over the range as the previous ones left it.
// Each is a separate call with its own work budget and growth limit.
std::int64_t applyForms(const TQGSUB* gsub, std::uint32_t script, std::uint32_t language, TQGlyphArray* array,
                        std::uint64_t first, std::uint64_t end, TQOTGlyphDigest* shared,
                        std::initializer_list<std::pair<const char*, std::uint16_t>> forms) {
    std::int64_t added = 0;
    for (const auto& [tag, form] : forms) {
        // Packs the four letters with the first in the top byte, so "isol" gives 0x69736F6C.
        // Casting through an unsigned byte keeps a signed char from spreading its sign bit.
        const std::uint32_t feature = (std::uint32_t(std::uint8_t(tag[0])) << 24) |
                                      (std::uint32_t(std::uint8_t(tag[1])) << 16) |
                                      (std::uint32_t(std::uint8_t(tag[2])) << 8) | std::uint32_t(std::uint8_t(tag[3]));
        const std::int64_t e = std::int64_t(end) + added;
        // Compared as signed numbers before the cast below, so a range that has shrunk to nothing
        // ends the passes.
        if (e <= std::int64_t(first)) break;
        added +=
            TQGSUB_ApplyCursiveFeature(gsub, script, language, feature, form, array, first, std::uint64_t(e), shared);
    }
    return added;
}

}  // namespace

std::int64_t TQGSUB_ApplyArabicCursiveFeatures(const TQGSUB* gsub, std::uint32_t language, TQGlyphArray* array,
                                               std::uint64_t first, std::uint64_t end, TQOTGlyphDigest* shared) {
    return applyForms(
        gsub, TQOTTag("arab"), language, array, first, end, shared,
        {{"isol", kTQFormIsolated}, {"fina", kTQFormFinal}, {"medi", kTQFormMedial}, {"init", kTQFormInitial}});
}

// Alaph forms have passes of their own: form types are compared for equality, so a glyph marked
// for "fin2" is changed in that pass and not in the one for "fina".
std::int64_t TQGSUB_ApplySyriacCursiveFeatures(const TQGSUB* gsub, std::uint32_t language, TQGlyphArray* array,
                                               std::uint64_t first, std::uint64_t end, TQOTGlyphDigest* shared) {
    return applyForms(gsub, TQOTTag("syrc"), language, array, first, end, shared,
                      {{"isol", kTQFormIsolated},
                       {"fina", kTQFormFinal},
                       {"fin2", kTQFormAlaphFinal2},
                       {"fin3", kTQFormAlaphFinal3},
                       {"medi", kTQFormMedial},
                       {"med2", kTQFormAlaphMedial2},
                       {"init", kTQFormInitial}});
}

}  // namespace kavrit
