// Line finishing: the end flags, the whitespace of every segment for the alignment, and the line
// strike of word strikes (TQLineSetter::buildLine).

#include "layout/TQInlineTextSegmentGlypher.h"
#include "layout/TQLineSetter.h"
#include "layout/TQListSymbol.h"
#include "layout/TQNoteState.h"
#include "layout/TQPostRenderingMaps.h"
#include "layout/TQSingleLineStrike.h"
#include "layout/TQTableLineStrike.h"
#include "layout/TQWrappableInlines.h"

#include "strikes/TQCGStrike.h"
#include "strikes/TQSpellingMarkArray.h"

#include "shaping/TQBidiAlgorithm.h"
#include "shaping/TQRegularShaping.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include <algorithm>

namespace kavrit {

namespace {

// kAlignStart has no case of its own in treatPiece: it takes the default branch, as would a value
// outside these four.
enum : std::int32_t { kAlignStart = 0, kAlignCentre = 1, kAlignEnd = 2, kAlignJustified = 3 };
// Compared directly with what TQUDBGetJustificationType returns, so the numbers must stay equal to
// that function's. A type outside them is logged by treatPiece and gets no stretch.
enum : std::uint32_t {
    kJustifyNone = 0,
    kJustifySpace = 1,
    kJustifyIdeograph = 2,
    kJustifyKashida = 3,
    kJustifyDashRun = 4,
};

// Slop and spacer glyphs carry room, not text, so buildLine must look past them to find the
// character that ends the line.
bool isSlopOrSpacer(const TQGlyphRecord& g) {
    return g.fGlyphUnicode == kTQSlopGlyphCharacter || g.fGlyphUnicode == kTQSpacerGlyphCharacter;
}

// The first glyph of a cluster has offset 0. Widths and stretch points are counted on it alone, so
// a letter with marks counts once.
bool isBase(const TQGlyphRecord& g) { return g.fOffsetInsideCluster == 0; }

// Holds the same characters as the cases of endFlags. Keep the two in step, or a line could be
// justified as a paragraph's last without carrying kTQLineLastOfParagraph, or the reverse.
bool endsParagraph(std::uint32_t c) {
    return c == TQEndOfTextCharacter || c == 0x000C || c == 0x000D || c == TQPageStyleBreakCharacter ||
           c == TQSectionBreakCharacter || c == TQColumnBreakCharacter;
}

// The flags of a line ending in c (first line bit apart) and whether the space after applies.
std::uint32_t endFlags(std::uint32_t c, bool* spaceAfterApplies) {
    *spaceAfterApplies = false;
    // Page style and section breaks end the paragraph without its space after; the page, column,
    // paragraph and text ends keep it. A line broken in mid-paragraph gets no end flag.
    switch (c) {
    case 0x000C: *spaceAfterApplies = true; return kTQLineLastOfParagraph | kTQLineEndsWithPageBreak;
    case TQPageStyleBreakCharacter:
        return kTQLineLastOfParagraph | kTQLineEndsWithPageBreak | kTQLineEndsWithPageStyleBreak |
               kTQLineEndsWithSectionBreak;
    case TQSectionBreakCharacter: return kTQLineLastOfParagraph | kTQLineEndsWithSectionBreak;
    case TQColumnBreakCharacter: *spaceAfterApplies = true; return kTQLineLastOfParagraph | kTQLineEndsWithColumnBreak;
    case 0x000D:
    case TQEndOfTextCharacter: *spaceAfterApplies = true; return kTQLineLastOfParagraph;
    default: return 0;
    }
}

bool allowsKashida(const TQGlyphArray* line, const TQGlyphRecord& g) {
    const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(line, g);
    return run && run->kashida;
}

}  // namespace

// ---- whitespace

// The share of a justified piece's room that goes into kashida when it has both kashida points and
// other stretch points. Kashida lengthens Arabic words; a left-to-right paragraph is justified by
// its spaces (kashida only where nothing else stretches), and a right-to-left one gives kashida
// the room in proportion to what is not left-to-right text: a line of Arabic all of it, a line
// holding Latin words the Arabic words' part, the spaces the Latin words'.
double TQLineSetter::kashidaShare(std::uint64_t start, std::uint64_t end) const {
    // At an even paragraph level, treatPiece gives the whole room to the other stretch points and
    // clears its kashida marks.
    if (paragraphLevel_ % 2 == 0) return 0;
    const TQGlyphArray* line = lineGlyphs_.get();
    double content = 0, leftToRight = 0;
    for (std::uint64_t i = start; i < end; ++i) {
        const TQGlyphRecord& g = line->fGlyphs[i];
        const std::uint32_t c = g.fGlyphUnicode;
        // Cluster followers and spaces are left out of both sums, so the share depends on the
        // widths of the words alone.
        if (!isBase(g) || TQUDBGetJustificationType(c) == kJustifySpace) continue;
        const double w = g.fGlyphX.fFloat;
        content += w;
        // The program's own placeholders (private use) are no text of either direction.
        if (TQUDBGetCharacaterDirection(c) == kTQBidiL && !(c >= 0xE000 && c <= 0xF8FF)) leftToRight += w;
    }
    // With 60 of right-to-left and 40 of left-to-right width the share is 1 - 40/100 = 0.6. A
    // piece without such content gives kashida everything, which also avoids dividing by zero.
    return content > 0 ? std::clamp(1 - leftToRight / content, 0.0, 1.0) : 1;
}

// Fits the glyphs [start, *end) into available and returns the width they then take. natural is
// their width before squeezing. An inserted slop glyph moves *end up by one, so the caller must go
// on from the updated value. When the result is below available, the caller has to place the rest.
double TQLineSetter::treatPiece(std::uint64_t start, std::uint64_t* end, double available, double natural,
                                bool endsPar) {
    TQGlyphArray* line = lineGlyphs_.get();
    std::uint64_t visibleEnd = *end;
    // Returns the width taken out, which callers subtract from natural. The limit passed is -1 or
    // the overflow: natural 105 in available 100 passes 5, and a piece that fits passes 0.
    auto squeeze = [&](double limit) {
        return GG_SqueezeWhiteSpaceAndRemoveTrackingForSegment(line, start, *end, paragraphLevel_, &visibleEnd, limit);
    };
    // Room given to the front of a segment: a slop glyph before its first glyph.
    auto insertSlopBefore = [&](double width) {
        TQGlyphRecord slop;
        // The slop takes the text offset of the glyph it precedes. It may become the line's first
        // glyph, and buildLine reads the line's logical start from there.
        TQGGMakeSlop(&slop, line->fGlyphs[start].fGlyphOffset, paragraphLevel_, width);
        GG_InsertGlyph(line, slop, start);
        // The insertion shifted every later glyph by one, so both ends move along to cover the
        // same glyphs as before plus the slop.
        ++*end;
        ++visibleEnd;
    };
    // Looks at the piece's current last glyph, so it has to be called after an insertion, not
    // before. The pointer goes into the glyph array and must not be kept across another insertion.
    auto endingSlop = [&]() -> TQGlyphRecord* {
        TQGlyphRecord& last = line->fGlyphs[*end - 1];
        return last.fGlyphUnicode == kTQSlopGlyphCharacter ? &last : nullptr;
    };

    switch (paragraphAlignment_) {
    case kAlignCentre:
    case kAlignEnd: {
        const double width = natural - squeeze(-1);
        const double room = available - width;
        // An unsegmented line gets no slop glyph here: its smaller width is returned, and
        // buildLine hands the remaining room to the line strike as slop.
        if (!isSegmented_ || room <= 0) return width;
        if (paragraphAlignment_ == kAlignCentre) {
            // With available 100 and width 60, centring puts 20 in front and sets an ending slop
            // to 20; end alignment puts all 40 in front.
            insertSlopBefore(room / 2);
            if (TQGlyphRecord* slop = endingSlop()) slop->fGlyphX.fFloat = room / 2;
        } else {
            insertSlopBefore(room);
        }
        return available;
    }
    case kAlignJustified: break;
    // Start alignment squeezes against the overflow alone, and what the piece leaves free stays
    // behind it.
    default: return natural - squeeze(std::max(0.0, natural - available));
    }

    // Justified.
    const double removed = squeeze(endsPar ? std::max(0.0, natural - available) : -1);
    // Leaving here also guarantees at least one visible glyph below, where visibleEnd - 1 would
    // otherwise wrap round for a piece starting at 0.
    if (!endsPar && visibleEnd == start) {
        // Only whitespace: one glyph takes the whole width.
        TQGGStreachGlyph(&line->fGlyphs[start], available);
        return available;
    }
    double width = natural - removed;
    // A paragraph's last line skips the stretching and keeps its natural spacing unless it is too
    // wide.
    if (!endsPar && width <= available) {
        std::uint64_t stretchPoints = 0, kashidaPoints = 0;
        const std::uint64_t lastVisible = visibleEnd - 1;
        // Walks backwards from the last visible glyph so that the first active tab met is the
        // piece's last one. k stays one above the index, which keeps the unsigned counter from
        // passing below start.
        for (std::uint64_t k = visibleEnd; k > start; --k) {
            const std::uint64_t i = k - 1;
            TQGlyphRecord& g = line->fGlyphs[i];
            const std::uint32_t type = TQUDBGetJustificationType(g.fGlyphUnicode);
            if (type == kJustifySpace) {
                // A space is marked by its glyph id, the other stretch points by
                // fGlyphMarkedForStretch; the loop that hands out the room therefore tests both.
                g.fGlyphGID = kTQGIDStretched;
                ++stretchPoints;
            } else if (type == kJustifyIdeograph) {
                // The share is added to the glyph's advance, so stretching the last visible glyph
                // would leave a gap at the line's edge instead of between characters.
                if (i != lastVisible && isBase(g)) {
                    g.fGlyphMarkedForStretch = 1;
                    ++stretchPoints;
                }
            } else if (type == kJustifyKashida) {
                // Initial and medial forms join to the letter after them, which is where a kashida
                // can go. The last visible glyph, runs without the kashida attribute and lam-alef
                // are passed over.
                if (i != lastVisible && isBase(g) &&
                    (g.fGlyphContextualFormType == kTQFormInitial || g.fGlyphContextualFormType == kTQFormMedial) &&
                    allowsKashida(line, g) && !TQUSUB_IsLamAlef(line, i)) {
                    g.fGlyphMarkedForKashida = 1;
                    ++kashidaPoints;
                }
            } else if (type == kJustifyDashRun) {
                // A run of two or more dashes is kept together and counts as one point, at its
                // last glyph, when an ideograph stands before it. A single dash gets no point.
                if (i >= start + 2 &&
                    TQUDBGetJustificationType(line->fGlyphs[i - 1].fGlyphUnicode) == kJustifyDashRun) {
                    std::uint64_t runStart = i - 1;
                    while (runStart > start &&
                           TQUDBGetJustificationType(line->fGlyphs[runStart - 1].fGlyphUnicode) == kJustifyDashRun)
                        --runStart;
                    if (runStart > start &&
                        TQUDBGetJustificationType(line->fGlyphs[runStart - 1].fGlyphUnicode) == kJustifyIdeograph) {
                        if (i != lastVisible) {
                            g.fGlyphMarkedForStretch = 1;
                            ++stretchPoints;
                        }
                        // The loop's own decrement follows. With an ideograph at 4 and dashes at 5
                        // and 6, k becomes 6, then 5, and the next glyph looked at is 4.
                        k = runStart + 1;  // go on before the run
                    }
                }
            } else if (type == kJustifyNone) {
                if (TQGGIsActiveTab(&g)) break;  // nothing before the last tab stretches
            } else {
                TQLog_imp(1, QStringLiteral("unknown justification type"));
            }
        }
        const double room = available - width;
        // One kind of point alone takes the whole room; with both, kashidaShare splits it. Room 30
        // at a share of 0.6 gives 18 to kashida and 12 to the other points.
        const double kashidaRoom = kashidaPoints == 0 || stretchPoints == 0 ? (kashidaPoints > 0 ? room : 0)
                                                                            : room * kashidaShare(start, visibleEnd);
        if (kashidaPoints > 0 && kashidaRoom > 0) {
            const double share = kashidaRoom / double(kashidaPoints);
            for (std::uint64_t i = start; i < *end; ++i) {
                TQGlyphRecord& g = line->fGlyphs[i];
                // Kashida fills the room alone, so the stretch marks set during the scan are
                // withdrawn.
                if (kashidaRoom == room) g.fGlyphMarkedForStretch = 0;
                if (!g.fGlyphMarkedForKashida) continue;
                g.fGlyphX.fFloat += share;
                g.fGlyphKashidaExtension = share;
                // The rest of the cluster gets the same increase as its base, up to the next base
                // glyph or the end of the piece.
                for (std::uint64_t m = i + 1; m < *end && !isBase(line->fGlyphs[m]); ++m)
                    line->fGlyphs[m].fGlyphX.fFloat += share;
            }
            if (kashidaRoom == room) return available;
        } else {
            // No kashida is drawn out, so the marks from the scan must go before buildLine makes
            // strikes from these glyphs.
            for (std::uint64_t i = start; i < *end; ++i) line->fGlyphs[i].fGlyphMarkedForKashida = 0;
        }
        if (stretchPoints > 0) {
            // What kashida did not take is divided evenly: 12 left over four points widens each by
            // 3.
            const double share = (room - kashidaRoom) / double(stretchPoints);
            for (std::uint64_t i = start; i < *end; ++i) {
                TQGlyphRecord& g = line->fGlyphs[i];
                if (g.fGlyphGID == kTQGIDStretched || g.fGlyphMarkedForStretch) g.fGlyphX.fFloat += share;
            }
            return available;
        }
        // Without any stretch point, a segment can still reach its width through the slop glyph
        // that ends it.
        if (isSegmented_) {
            if (TQGlyphRecord* slop = endingSlop()) {
                slop->fGlyphX.fFloat += room;
                return available;
            }
        }
        // Nothing could stretch, so the piece stays short of available and reports its real width.
        return width;
    }
    // Compression of an overfull line within its spaces' allowance; a last line that fits stays.
    if (width > available) {
        std::uint64_t spaces = 0;
        for (std::uint64_t k = visibleEnd; k > start; --k) {
            TQGlyphRecord& g = line->fGlyphs[k - 1];
            if (TQGGIsActiveTab(&g)) break;
            if (TQUDBGetJustificationType(g.fGlyphUnicode) == kJustifySpace) {
                g.fGlyphGID = kTQGIDStretched;
                ++spaces;
            }
        }
        // Without an inter-word space there is nothing to narrow: the line stays as it is.
        if (spaces == 0) return width;
        // A width of 104 in 100 with eight spaces takes 0.5 from each.
        const double loss = (width - available) / double(spaces);
        // Must cover the same glyphs and stop at the same tab as the counting loop, or the losses
        // would not add up to the overflow.
        for (std::uint64_t k = visibleEnd; k > start; --k) {
            TQGlyphRecord& g = line->fGlyphs[k - 1];
            if (TQGGIsActiveTab(&g)) break;
            if (TQUDBGetJustificationType(g.fGlyphUnicode) == kJustifySpace) g.fGlyphX.fFloat -= loss;
        }
        return available;
    }
    return width;
}

// Squeezes and aligns the whole line and leaves its final width in lineAdvance_, from which
// buildLine works out the slop. An unsegmented line is one piece set against the frame less its
// margins; a segmented one is treated segment by segment.
void TQLineSetter::treatWhitespace(bool endsPar) {
    prepareMeasures();
    TQGlyphArray* line = lineGlyphs_.get();
    if (line->fCount == 0) {
        lineAdvance_ = 0;
        return;
    }
    if (!isSegmented_) {
        std::uint64_t end = line->fCount;
        lineAdvance_ = treatPiece(0, &end, frameWidth_ - startMargin_ - endMargin_, lineAdvance_, endsPar);
        return;
    }
    double total = 0;
    for (std::uint64_t i = 0; i < line->fCount;) {
        if (line->fGlyphs[i].fGlyphUnicode == kTQSpacerGlyphCharacter) {
            // A spacer standing between segments keeps its width and is not aligned.
            total += line->fGlyphs[i].fGlyphX.fFloat;
            ++i;
            continue;
        }
        std::uint64_t end = i;
        while (end < line->fCount && line->fGlyphs[end].fGlyphUnicode != kTQSlopGlyphCharacter) ++end;
        // The closing slop belongs to its segment: glyphs A, B, slop starting at 0 give an end of
        // 3. The last segment may lack one, hence the bound.
        end = std::min(end + 1, line->fCount);
        const double width = GG_CalcAdvanceInRange(line, i, end - i);
        // Natural and available width are equal here, so the room a segment has to align is what
        // squeezing its whitespace frees.
        total += treatPiece(i, &end, width, width, endsPar);
        // treatPiece may have put a slop in front and moved end; starting from there avoids
        // treating a glyph twice.
        i = end;
    }
    lineAdvance_ = total;
}

// Gives each slop and spacer the run of the real glyph before it, and leading ones that of the
// first real glyph: slop, 3, 3, slop, 5 becomes 3, 3, 3, 3, 5. It has to follow treatWhitespace,
// which inserts slops. A line without real glyphs is left alone.
void TQLineSetter::straightenSlopAndSpacerGlyphs() {
    TQGlyphArray* line = lineGlyphs_.get();
    std::uint64_t firstReal = 0;
    while (firstReal < line->fCount && isSlopOrSpacer(line->fGlyphs[firstReal])) ++firstReal;
    if (firstReal == line->fCount) return;
    std::uint64_t run = line->fGlyphs[firstReal].fGlyphRunIndex;
    for (std::uint64_t i = 0; i < line->fCount; ++i) {
        TQGlyphRecord& g = line->fGlyphs[i];
        if (isSlopOrSpacer(g))
            g.fGlyphRunIndex = run;
        else if (i >= firstReal)
            run = g.fGlyphRunIndex;
    }
}

// ---- the line

Ref<TQLineStrike> TQLineSetter::buildLine(const TQTextLocation& base, ObjectRef wrappingZones,
                                          std::uint64_t secondaryOffset) {
    (void)base;  // the notes' rendered locations come with the note renderings
    prepareMeasures();
    TQGlyphArray* line = lineGlyphs_.get();
    // Decides the first-line flag, the space before and the list symbol together.
    const bool first = buildingParagraphStart_ && secondaryOffset == 0;

    // The ending character is read before treatWhitespace, which needs the answer and may itself
    // change the glyphs.
    std::uint64_t last = line->fCount;
    while (last > 0 && isSlopOrSpacer(line->fGlyphs[last - 1])) --last;
    const std::uint32_t lastCharacter = last > 0 ? line->fGlyphs[last - 1].fGlyphUnicode : 0;
    bool spaceAfterApplies = false;
    std::uint32_t flags = last > 0 ? endFlags(lastCharacter, &spaceAfterApplies) : 0;
    if (first) flags |= kTQLineFirstOfParagraph;
    if (spaceAfterApplies && spaceAfter_ > 0) flags |= kTQLineSpaceAfterApplies;
    if (mayContainAnnotations_) flags |= kTQLineMayHaveAnnotations;
    if (rejectedTableGlyph_) flags |= kTQLineTableRefused;

    treatWhitespace(last > 0 && endsParagraph(lastCharacter));
    if (isSegmented_) straightenSlopAndSpacerGlyphs();
    GG_BuildInlineContainers(line, paragraphLevel_);

    // Word strikes by style, and what the glyphs hold.
    std::vector<Ref<TQStrike>> words;
    TQLineNotes notes;
    std::vector<Ref<Object>> wrappables;
    bool spelling = false;
    std::uint64_t characters = 0;
    // Taken after the whitespace treatment, because inserted slops raise the count.
    const std::uint64_t n = line->fCount;
    // The line's characters, one string its strikes share.
    std::vector<std::uint16_t> lengths(n);
    const QString text = n ? TQStrikeTextOfGlyphs(line, 0, n, modelText_, lengths.data(), modelTextStart_) : QString();
    // TQSetStrikeText carries this position from strike to strike, so the runs must be handled in
    // line order.
    qsizetype textAt = 0;
    for (std::uint64_t runStart = 0; runStart < n;) {
        const std::uint64_t runEnd = GG_StrikeRunEnd(line, runStart);
        const TQGlyphRecord& head = line->fGlyphs[runStart];
        const TQGlyphRunAttributes* entry = GG_RunAttributesOfGlyph(line, head);
        TQCGStrikeSpec spec;
        spec.glyphs.reserve(runEnd - runStart);
        for (std::uint64_t i = runStart; i < runEnd; ++i) {
            const TQGlyphRecord& g = line->fGlyphs[i];
            TQAddStrikeGlyph(spec, g);
            const TQGlypher* glypher = g.fGlyphGlypher;
            switch (g.fGlyphUnicode) {
            case TQNoteCharacter:
                if (glypher && g.fGlyphGID == kTQGIDNoteSymbol)
                    if (const auto* note = dynamic_cast<const TQNoteSymbolGlypher*>(glypher))
                        notes.push_back(Ref<const TQNoteSymbolGlypher>(note));
                break;
            case TQReferenceCharacter:
            case TQBookmarkCharacter: flags |= kTQLineHasXRefItems; break;
            case TQCitationCharacter: flags |= kTQLineHasCitations; break;
            case TQHyperlinkCharacter:
            case TQLiveLocatorCharacter: flags |= kTQLineHasHyperlinks; break;
            case TQIndexMarkCharacter: flags |= kTQLineHasIndexMarks; break;
            case TQStoryPointCharacter: {
                flags |= kTQLineHasStoryPoints;
                const auto* storyPoint = dynamic_cast<const TQStoryPointStrikeContainer*>(glypher);
                // A story point whose glypher is no story point container also counts as
                // collapsed.
                if (!storyPoint || !storyPoint->expanded()) flags |= kTQLineHasCollapsedStoryPoint;
                break;
            }
            case TQAutotitleCharacter:
                if (const auto* autotitle = dynamic_cast<const TQAutotitleStrikeContainer*>(glypher)) {
                    flags |= kTQLineHasAutotitles;
                    if (!autotitle->xRefTargetID().isEmpty()) flags |= kTQLineHasXRefItems;
                }
                break;
            case TQGraphicObjectCharacter:
                // What a text box's own lines hold is reported through this line.
                if (glypher) flags |= glypher->ownTextLineFlags() & kTQLinePostRenderingPassFlags;
                if (const auto* target = dynamic_cast<const TQXRefTargetRendering*>(glypher))
                    if (!target->xRefTargetID().isEmpty()) flags |= kTQLineHasXRefItems;
                if (Ref<TQWrapableInlineElement> element = TQMakePlannedWrappableInline(glypher, characters)) {
                    if (const TQXRefTargetRendering* target = element->xrefTarget();
                        target && !target->xRefTargetID().isEmpty())
                        flags |= kTQLineHasXRefItems;
                    wrappables.push_back(std::move(element));
                }
                break;
            default: break;
            }
            if (const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(line, g); run && run->spellingMark)
                spelling = true;
        }
        TQSetStrikeText(spec, text, lengths.data() + runStart, &textAt);
        const std::uint64_t count = TQCountLineCharacters(line, runStart, runEnd);
        spec.glypher = Ref<const TQGlypher>(head.fGlyphGlypher);
        if (entry) {
            spec.fontMetrics = entry->fontMetrics;
            spec.baselineShift = entry->baselineShift;
        }
        spec.fontSize = head.fGlyphScale;
        spec.dirLevel = head.fGlyphDirLevel;
        spec.glyphEffect = std::uint8_t(head.fGlyphUsingSubstituteFont ? kTQGlyphEffectSubstituteFont : 0);
        TQSetStrikeKashida(spec, line, runStart, runEnd);
        // Relative to the line's start: runs of 5 and 3 characters get {0, 5} and {5, 3}, and the
        // line's own length becomes 8.
        spec.logicalRange = {characters, count};
        // A strike can begin inside a cluster that the previous one started. It is then told the
        // advance of that cluster's base, searched for backwards, and its own place in the
        // cluster.
        if (!isBase(head)) {
            for (std::uint64_t b = runStart; b > 0; --b)
                if (isBase(line->fGlyphs[b - 1])) {
                    spec.lastBaseAdvance = line->fGlyphs[b - 1].fGlyphX.fFloat;
                    break;
                }
            spec.lastClusterSize = head.fClusterSize;
            spec.lastClusterPosition = head.fOffsetInsideCluster;
        }
        if (runEnd < n && !isBase(line->fGlyphs[runEnd])) spec.nextClusterSize = line->fGlyphs[runEnd].fClusterSize;
        spec.strikeParameters = TQStrikeParametersRef::fromAttributes(entry);
        words.push_back(TQCGStrike::make(std::move(spec)));
        characters += count;
        runStart = runEnd;
    }

    // The slop still includes the margins: in a frame of 100 with margins 10 and 5, a justified
    // line advancing 85 has a slop of 15.
    TQLineStrikeSpec spec{
        .words = std::move(words),
        .wrappingZones = std::move(wrappingZones),
        .slop = frameWidth_ - lineAdvance_,
        .startMargin = startMargin_,
        .endMargin = endMargin_,
        .logicalRange = {n > 0 ? line->fGlyphs[0].fGlyphOffset : 0, characters},
        .secondaryOffset = secondaryOffset,
        .lineIsRTL = (paragraphLevel_ & 1) != 0,
        .alignment = std::uint8_t(paragraphAlignment_),
        .lineFlags = flags,
        .lineSpacingMethod = lineSpacingMethod_,
        .lineSpacingNumber = lineSpacingNumber_,
        .spaceBefore = first ? spaceBefore_ : 0,
        .spaceAfter = spaceAfterApplies ? spaceAfter_ : 0,
        .lineNotes = std::move(notes),
        .wrappableInlines = std::move(wrappables),
        .nextStartMargin = nextStartMargin_,
        .keepOptions = paragraphKeepOptions_,
        .hyphenationLimitIndex = hyphenationLimitIndex(),
        .spaceBeforeAtTop = spaceBeforeAtTop_,
    };
    // A table line returns here, without spelling marks or a list symbol. The spec is moved on
    // this path or the next, never on both.
    if (hasTableGlyph_) return makeRef<TQTableLineStrike>(std::move(spec), TQTableBandPosition{});

    Ref<TQLineStrike> strike = makeRef<TQLineStrike>(std::move(spec));
    if (spelling && n > 0) {
        Ref<TQSpellingMarkArray> marks = makeRef<TQSpellingMarkArray>();
        std::uint64_t offset = 0;
        // -1 means no mark is open. A mark runs from the first flagged character to the offset of
        // the next unflagged one: three flagged characters at the line's start give 0 to 3.
        std::int64_t markStart = -1;
        for (std::uint64_t i = 0; i < n;) {
            const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(line, line->fGlyphs[i]);
            const bool flagged = run && run->spellingMark;
            if (flagged && markStart < 0) markStart = std::int64_t(offset);
            if (!flagged && markStart >= 0) {
                marks->addMarkWithStartOffset(double(markStart), double(offset));
                markStart = -1;
            }
            const TQGlyphRecord& g = line->fGlyphs[i];
            // A partial glyph stands for one character spread over several glyphs: a count of 3
            // steps over three glyphs and adds one character. Any other glyph adds its own count.
            // The lower bound keeps the loop moving at a count of 0, the upper one keeps i within
            // the line.
            const std::uint64_t step =
                g.fGlyphIsPartial ? std::min<std::uint64_t>(std::max<std::uint32_t>(1, g.fGlyphCharacterCount), n - i)
                                  : 1;
            offset += g.fGlyphIsPartial ? 1 : g.fGlyphCharacterCount;
            i += step;
        }
        // A mark still open at the end is closed at the line's last offset.
        if (markStart >= 0) marks->addMarkWithStartOffset(double(markStart), double(offset));
        strike->setSpellingMarks(std::move(marks));
    }
    if (listLevelAttributes_ && first)
        strike->setListSymbol(makeRef<TQListSymbol>(listSymbolPosition_, (paragraphLevel_ & 1) != 0,
                                                    listLevelAttributes_, listLevel_, listStartAt_));
    return strike;
}

}  // namespace kavrit
