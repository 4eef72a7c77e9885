/*
 * Hands out the lines of a text one at a time, by character offset, for a flow that passes each
 * finished line back in as the last one. A line comes from the line cache while its notes,
 * numbering and wrapping zones still agree, else from inside a damaged range when what it was set
 * from compares equal, else it is set anew from shaped glyphs. The glyphs of one paragraph, or of
 * a piece of a long one, stay loaded between calls, so successive lines of a paragraph share the
 * shaping. lineProviderStart() drops that state, and the column width must be set before lines are
 * asked for. Text offsets count from the start of the whole text, while glyph look-ups and the
 * hyphenator take offsets from the start of the loaded piece.
 */
#include "layout/TQLineProvider.h"

#include "layout/TQEffectiveParagraphAttributes.h"
#include "layout/TQLayoutRenderingFactory.h"
#include "layout/TQNoteState.h"
#include "layout/TQSingleLineStrike.h"
#include "layout/TQTableLineStrike.h"
#include "layout/hyphenation/TQHyphenator.h"

#include "shaping/TQGlyphGeneration.h"
#include "shaping/TQGlyphGenerationServices.h"
#include "shaping/TQShapedParagraphCache.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQNote.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTable.h"
#include "model/strings/TQStringBoundaries.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/ScopeGuard.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <list>
#include <mutex>
#include <unordered_map>

namespace kavrit {

namespace {

// Null when the glyph's offset lies at or past the end of the text, or when the character there
// carries no table. Callers treat null as "no table", so a stray table character isn't followed
// any further.
const TQTable* tableOfGlyph(const AttributedString& text, const TQGlyphRecord& glyph) {
    if (glyph.fGlyphOffset >= text.length()) return nullptr;
    return objectCast<const TQTable>(text.attributeAtIndex(kInlineTableKey, glyph.fGlyphOffset).get());
}

// A page-number field shows the number of the page the line lands on, a page-total field the
// count of the run before: such a line (or a table band whose cells hold one) is built again on
// every run.
bool holdsPageNumberField(const AttributedString& text, std::uint64_t offset, std::uint64_t length) {
    const auto isField = [](QChar c) { return c == QChar(TQPageNumberCharacter) || c == QChar(TQTotalPagesCharacter); };
    // Clamped because the length can come from a cached line, set before the text was edited, and
    // may reach past the present end.
    const std::uint64_t end = std::min<std::uint64_t>(offset + length, text.length());
    for (std::uint64_t i = offset; i < end; ++i) {
        const char16_t c = text.unitAtIndex(i);
        if (isField(c)) return true;
        if (c != TQTableCharacter) continue;
        const TQTable* table = objectCast<const TQTable>(text.attributeAtIndex(kInlineTableKey, i).get());
        if (!table) continue;
        for (const Ref<const TQTableCell>& cell : table->cells())
            if (const Ref<AttributedString> contents = cell->contents();
                contents && std::any_of(contents->string().begin(), contents->string().end(), isField))
                return true;
    }
    return false;
}

// Placeholders (notes, tables, fields, variables, inline objects): a line that holds one, or looks
// ahead at one, depends on more than its glyphs and text.
bool isPlaceholder(char16_t c) { return (c >= 0xE000 && c <= 0xF8FF) || c == 0xFFFC; }
// Explicit direction controls: levels that reach across lines.
bool isDirectionControl(char16_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

// The reach of a damage whose paragraphs' lines keep their inputs: wider ones (a style set
// switched, a long paste) are flows from nothing in all but name.
constexpr std::uint64_t kKeptDemageReach = std::uint64_t(1) << 16;

// What a line built in an edit's flow was set from: the glyphs and model text it read, from its
// start through two words past its end, and its paragraph, start and column width.
class KeptLineInputs final : public Object {
public:
    // The glyphs it read, and the glyph after them unless they reach the paragraph's end.
    TQGlyphArrayRef glyphs;
    // The array holds this many glyphs when the line read up to the paragraph's end, and one more
    // otherwise. setsAsBefore() tells the two cases apart by that difference.
    std::uint64_t count = 0;  // of them the line read
    QString text;
    std::uint64_t offset = 0;  // the line's offset, as the glyphs' offsets have it
    // Characters from the line's start to the paragraph's end. It is compared when the glyphs read
    // run to the end, where there is no following glyph whose offset could be compared.
    std::uint64_t toParagraphEnd = 0;
    Ref<const Dictionary> style;
    Ref<const TQAutotitleSetup> autotitleSetup;
    std::int32_t baseDirection = 0;
    bool hasAnnotations = false;
    bool paragraphStart = false;
    // Stays 0 for a line that starts its paragraph. Such a line takes its start from the
    // paragraph's attributes, so neither this nor the hyphenation value is compared for it.
    double startMargin = 0;
    std::uint8_t startHyphenated = 0;
    double columnWidth = 0;
};

// The inputs the lines of edits' flows keep, by number, within kTQKeptLineInputsBudget bytes: the
// least recently built or compared are let go first, those of lines in the caret's paragraph only
// once no others are left (a flow keeping more than the budget, as one completing an open's first
// pages in a short text may, would otherwise let go of what the next key compares), and a line
// whose inputs were let go is built again when an edit next reaches it. Lines hold only the
// number, so a document edited all over holds no more than the budget. Any thread.
class KeptInputsStore {
public:
    // Returns the number under which find() gives the inputs back. Say the budget were 100, with
    // 70 bytes of caret lines and two others of 20 each: at 110 the older of the two others goes,
    // leaving 90. The entry just added can itself be let go when it is the last of the others, and
    // its line is then simply built again. One entry stays even if it alone exceeds the budget.
    std::uint64_t keep(Ref<const KeptLineInputs> inputs, bool atCaret) {
        const std::size_t bytes = bytesOf(*inputs);
        std::lock_guard lock(mutex_);
        const std::uint64_t number = next_++;
        std::list<Kept>& list = atCaret ? atCaret_ : others_;
        list.push_back({number, std::move(inputs), bytes, atCaret});
        // The map holds list iterators, which stay valid while other entries are added, removed or
        // moved. An entry must leave the map before it leaves its list, as the loop below does.
        byNumber_.emplace(number, std::prev(list.end()));
        bytes_ += bytes;
        while (bytes_ > kTQKeptLineInputsBudget && others_.size() + atCaret_.size() > 1) {
            std::list<Kept>& from = others_.empty() ? atCaret_ : others_;
            bytes_ -= from.front().bytes;
            byNumber_.erase(from.front().number);
            from.pop_front();
        }
        return number;
    }
    // Empty for a number whose inputs were let go. The reference is copied while the lock is held,
    // so the inputs outlive a later removal by another thread for as long as the caller holds
    // them.
    Ref<const KeptLineInputs> find(std::uint64_t number) {
        std::lock_guard lock(mutex_);
        const auto found = byNumber_.find(number);
        if (found == byNumber_.end()) return {};
        // The most recently used last.
        std::list<Kept>& list = found->second->atCaret ? atCaret_ : others_;
        // Splicing relinks the node without copying it, so the iterator in byNumber_ still points
        // at it. Source and target must be the list the entry lives in, which is why the entry
        // records atCaret.
        list.splice(list.end(), list, found->second);
        return found->second->inputs;
    }
    std::size_t bytes() {
        std::lock_guard lock(mutex_);
        return bytes_;
    }

private:
    // Needs glyphs to be set, which keptInputs() checks before it stores anything. The run
    // attributes and the shared style aren't counted, so the budget bounds records and text rather
    // than all memory held.
    static std::size_t bytesOf(const KeptLineInputs& inputs) {
        return sizeof(KeptLineInputs) + std::size_t(inputs.glyphs->fCount) * sizeof(TQGlyphRecord) +
               std::size_t(inputs.text.size()) * sizeof(QChar);
    }
    struct Kept {
        std::uint64_t number;
        Ref<const KeptLineInputs> inputs;
        // Measured once when stored, so that what is subtracted on removal equals what was added.
        std::size_t bytes;
        bool atCaret;
    };
    std::mutex mutex_;
    // Starts at 1 because a line's number of 0 means that it keeps no inputs.
    std::uint64_t next_ = 1;
    std::list<Kept> others_;
    std::list<Kept> atCaret_;
    std::unordered_map<std::uint64_t, std::list<Kept>::iterator> byNumber_;
    std::size_t bytes_ = 0;
};

// One store for all providers in the process, made on first use. Function-local statics are
// initialised once even when several threads arrive together, and the store's own mutex guards it
// after that.
KeptInputsStore& keptInputsStore() {
    static KeptInputsStore store;
    return store;
}

bool samePosition(TQGlyphPosition a, TQGlyphPosition b) { return a.fInt == b.fInt; }
// Compares the bits, with no tolerance: 0.0 and -0.0 differ, and a NaN equals itself if its bits
// match. A needless difference costs one rebuild, while a missed one would keep a line set from
// other values.
bool sameDouble(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Every field the line setter and the hyphenator read, offsets from the line's start; the run
// index is compared by the caller (by attributes and where runs change) and the base index not
// at all: only shaping reads it.
bool sameGlyph(const TQGlyphRecord& a, std::uint64_t aStart, const TQGlyphRecord& b, std::uint64_t bStart) {
    // Stops the build when the record changes size, so that a new field can't go uncompared and
    // let an outdated line pass as unchanged.
    static_assert(sizeof(TQGlyphRecord) == 112, "a glyph record field was added: compare it in sameGlyph");
    // Offsets are compared by their distance from the line's start, so text inserted earlier
    // doesn't matter: a glyph at 105 in a line from 100 matches one at 112 in a line from 107,
    // both being 5 in.
    return a.fGlyphOffset - aStart == b.fGlyphOffset - bStart && a.fGlyphGlypher == b.fGlyphGlypher &&
           sameDouble(a.fGlyphScale, b.fGlyphScale) && sameDouble(a.fGlyphKashidaExtension, b.fGlyphKashidaExtension) &&
           samePosition(a.fGlyphX, b.fGlyphX) && samePosition(a.fGlyphY, b.fGlyphY) &&
           samePosition(a.fGlyphTrackingExtra, b.fGlyphTrackingExtra) && sameDouble(a.fGlyphYExtra, b.fGlyphYExtra) &&
           a.fGlyphUnicode == b.fGlyphUnicode && a.fGlyphScript == b.fGlyphScript && a.fClusterSize == b.fClusterSize &&
           a.fOffsetInsideCluster == b.fOffsetInsideCluster && a.fGlyphIsPartial == b.fGlyphIsPartial &&
           a.fGlyphCharacterCount == b.fGlyphCharacterCount && a.fGlyphDefinition == b.fGlyphDefinition &&
           a.fGlyphDirection == b.fGlyphDirection && a.fGlyphJoiningClass == b.fGlyphJoiningClass &&
           a.fGlyphDirLevel == b.fGlyphDirLevel && a.fGlyphContextualFormType == b.fGlyphContextualFormType &&
           a.fGlyphGID == b.fGlyphGID && a.fGlyphCanBreakLineBefore == b.fGlyphCanBreakLineBefore &&
           a.fGlyphIsMarker == b.fGlyphIsMarker && a.fGlyphMarkedForStretch == b.fGlyphMarkedForStretch &&
           a.fGlyphMarkedForKashida == b.fGlyphMarkedForKashida &&
           a.fGlyphUsingSubstituteFont == b.fGlyphUsingSubstituteFont && a.fForceBreakBefore == b.fForceBreakBefore;
}

// Two nulls match and a null never matches a run. Different pointers are compared by value, since
// the kept glyphs are in an array of their own.
bool sameRun(const TQGlyphRunAttributes* a, const TQGlyphRunAttributes* b) { return a == b || (a && b && *a == *b); }

}  // namespace

// A null text becomes an empty string, so the other methods use text_ without a check. The
// remaining pointers may be null where the code tests them, such as the cache, the layout owner
// and the shaped paragraphs.
TQLineProviderImp::TQLineProviderImp(TQLineProviderSpec spec)
    : text_(spec.text ? std::move(spec.text) : makeRef<AttributedString>()), lineCache_(spec.lineCache),
      shapedParagraphs_(spec.shapedParagraphs), layoutOwner_(spec.layoutOwner),
      variableProvider_(spec.variableProvider), noteStreams_(spec.noteStreams),
      autotitleResolver_(spec.autotitleResolver), xrefResolver_(spec.xrefResolver),
      markNotesOnScreen_(spec.markNotesOnScreen), markNotesOnPrint_(spec.markNotesOnPrint),
      doAutotitlesInTables_(spec.doAutotitlesInTables), useOldStyleLineSpacing_(spec.useOldStyleLineSpacing),
      resolveNotesPerParagraph_(spec.resolveNotesPerParagraph), expandStoryPointsInline_(spec.expandStoryPointsInline),
      keepTableRenderings_(spec.keepTableRenderings), paragraphGlyphs_(GG_Alloc()), inlineAccessString_(*text_),
      keepInputsAt_(spec.keepInputsAt), pieceLength_(spec.pieceLength),
      baseTextLocationForLines_(spec.baseTextLocationForLines) {
    // Notes resolved per paragraph are resolved when the paragraph's glyphs are loaded. A line
    // from the cache needs no load, so its paragraph's notes would be passed over; the two
    // settings therefore exclude each other.
    if (resolveNotesPerParagraph_ && lineCache_)
        TQRaise(kInternalInconsistencyException,
                QStringLiteral("TQLineProviderImp: resolveNotesPerParagraph=YES with a line cache"));
}

TQLineProviderImp::~TQLineProviderImp() = default;

// Forgets the loaded paragraph and what was learnt from earlier lines, so the next line loads its
// paragraph again from the text. The column width, the line cache and the counters are left as
// they are.
void TQLineProviderImp::lineProviderStart() {
    paragraphAttributes_.reset();
    resolvedFrom_.reset();
    resolved_.reset();
    currParagraphHyphenator_ = nullptr;
    GG_RemoveAllGlyphs(paragraphGlyphs_.get());
    currParagraphGlyphCount_ = 0;
    currParagraphStart_ = currParagraphEnd_ = 0;
    pieceStart_ = pieceEnd_ = 0;
    pieceEmbeddings_.clear();
    pieceTextValid_ = false;
    lastParagraphStartOffset_ = 0;
    // Without this, the next load could take a paragraph start remembered from the previous run,
    // whose offsets may no longer fit the text.
    lastParagraphStartOffsetValid_ = false;
    // An empty range holds no offset, so the cache may be asked for every line again.
    forbiddenRangeStart_ = forbiddenRangeEnd_ = 0;
}

// The width is held twice: the line setter breaks lines by it, and columnWidth_ serves the
// wrapping zones and the comparison of kept inputs. Both must change together, or a line kept at
// one width could be accepted at another.
void TQLineProviderImp::setColumnWidth(double width) {
    columnWidth_ = width;
    lineSetter_.setFrameWidth(width);
}

// ---- lines

Ref<TQLineStrike> TQLineProviderImp::lineForOffset(std::uint64_t offset, TQNoteState* noteState,
                                                   const TQLineStrike* lastLine,
                                                   const Ref<TQLineWrappingZones>& wrappingZones,
                                                   const TQPageInfoProvider* pageInfoProvider, bool mayBeRandom,
                                                   std::uint32_t* lineFlags) {
    // A last line that took up no characters leaves the offset where it was, so the secondary
    // offset tells the lines there apart. After two empty lines at 40, numbered 40/0 and 40/1, the
    // next line is 40/2; after a line with characters the count is back to 0.
    const TQLineOffset lineOffset{offset,
                                  lastLine && lastLine->logicalLength() == 0 ? lastLine->secondaryOffset() + 1 : 0};
    Ref<TQLineStrike> line;
    bool numberingChanged = false;
    // Set once a renumbered line has been met, to the whole of its paragraph. The later lines of
    // that paragraph then bypass both the cache and the damaged lines, since they may follow from
    // a line that was set differently.
    const bool forbidden = offset >= forbiddenRangeStart_ && offset < forbiddenRangeEnd_;
    if (!forbidden && lineCache_) line = lineCache_->getLineAtOffset(lineOffset);
    if (line && holdsPageNumberField(*text_, offset, line->logicalLength())) line.reset();
    if (line) {
        if (autotitleResolver_ && autotitleResolver_->shouldRecalculateLine(Range{offset, line->logicalLength()})) {
            numberingChanged = true;
            line.reset();
        } else if (noteState && (line->layoutLineFlags() & kTQLineHasNotes)) {
            // A trial run: the line's notes are stepped through to see whether they would get the
            // same numbers as before. The state is put back whatever the answer, so a rebuild
            // starts numbering from the same point.
            const bool same = noteState->stepThroughNotes(line->getLineNotes(), false, 0);
            noteState->restoreState();
            if (!same) line.reset();
        }
        if (line && !TQLineWrappingZones::zonesEqual(
                        wrappingZones.get(), objectCast<const TQLineWrappingZones>(line->wrappingZones().get())))
            line.reset();
    }
    bool insideDemage = false;
    // A line turned down above for its notes, zones or page fields can still get here. The checks
    // in lineInsideDemage() are strict enough to refuse one whose zones changed or whose text
    // holds placeholders.
    if (!line && !forbidden && !numberingChanged && lineCache_) {
        line = lineInsideDemage(lineOffset, noteState, lastLine, wrappingZones, mayBeRandom);
        insideDemage = line != nullptr;
    }
    if (line) {
        // The old line takes its place in the new text.
        line->setLogicalOffset(offset);
        ++counters_.linesFromCache;
        // Adds 1 or 0, so these lines are also part of linesFromCache.
        counters_.linesFromInsideDemage += insideDemage;
    } else {
        line = buildLineAtOffset(lineOffset, noteState, lastLine, wrappingZones, pageInfoProvider, mayBeRandom);
        if (numberingChanged) {
            // Read after the build, because building is what loads the paragraph holding this
            // offset. Before it, the range could still be that of an earlier paragraph.
            forbiddenRangeStart_ = currParagraphStart_;
            forbiddenRangeEnd_ = currParagraphEnd_;
        }
    }

    const std::uint32_t flags = line->layoutLineFlags();
    // The next paragraph starts where this one's last line ends, for cached lines too: offset 100
    // and length 25 give 125. The next load can then use it without searching the text backwards.
    if (flags & kTQLineLastOfParagraph) {
        lastParagraphStartOffset_ = offset + line->logicalLength();
        lastParagraphStartOffsetValid_ = true;
    }
    if (flags & kTQLineLastTableBand)
        if (auto* table = dynamic_cast<TQTableLineStrike*>(line.get())) table->setHeightRoundingExtra(0);
    // Set again on cached lines as well, because an edit above may have changed how many lines
    // come before them in the paragraph. Without a last line the count starts at 0.
    line->setIndexInParagraph(
        (flags & kTQLineFirstOfParagraph) || !lastLine ? 0 : lastLine->layoutLineIndexInParagraph() + 1);
    if (flags & kTQLineHasWrappableInlines) line->setWrappableInlinesLineOffset(offset);
    if (lineFlags) *lineFlags = flags;
    return line;
}

std::size_t TQKeptLineInputsBytes() { return keptInputsStore().bytes(); }

// Offers the old lines around this offset that could still stand after an edit and returns the
// first whose inputs all match, or null to have the line built. Only plain lines are considered,
// with no secondary offset, skip zone or segments, which matches what setLineAtOffset() keeps
// inputs for.
Ref<TQLineStrike> TQLineProviderImp::lineInsideDemage(TQLineOffset lineOffset, TQNoteState* noteState,
                                                      const TQLineStrike* lastLine,
                                                      const Ref<TQLineWrappingZones>& wrappingZones, bool mayBeRandom) {
    if (lineOffset.secondaryOffset != 0 ||
        (wrappingZones && (wrappingZones->isSkipZone() || wrappingZones->segmentCount() > 0)))
        return {};
    Ref<TQLineStrike> candidates[2];
    lineCache_->linesInsideDemage(lineOffset, candidates);
    // Leaves before the paragraph is loaded, since loading and shaping are the costly part and no
    // candidate could be compared.
    if ((!candidates[0] || !candidates[0]->keptInputs()) && (!candidates[1] || !candidates[1]->keptInputs())) return {};
    const std::uint64_t offset = lineOffset.location;
    // Loaded as building the line would load it.
    if (!paragraphHolds(offset)) {
        // A jump may have passed over paragraphs, so the remembered start may belong to an earlier
        // one. Clearing it makes the load search for the right start.
        if (mayBeRandom) lastParagraphStartOffsetValid_ = false;
        loadParagraphGlyphsForOffset(offset, noteState);
        lineSetter_.startNewParagraph(*paragraphAttributes_, paragraphGlyphs_->fRunAttributes,
                                      paragraphGlyphs_->fHasAnnotations);
    }
    if (!paragraphKeepsLines()) return {};
    for (const Ref<TQLineStrike>& candidate : candidates) {
        if (!candidate || !candidate->keptInputs()) continue;
        const std::uint64_t length = candidate->logicalLength();
        // The old line must fit inside the paragraph as it is now. An empty line has no inputs to
        // compare.
        if (length == 0 || offset + length > currParagraphEnd_) continue;
        if (autotitleResolver_ && autotitleResolver_->shouldRecalculateLine(Range{offset, length})) continue;
        if (!TQLineWrappingZones::zonesEqual(wrappingZones.get(),
                                             objectCast<const TQLineWrappingZones>(candidate->wrappingZones().get())))
            continue;
        if (setsAsBefore(*candidate, offset, lastLine)) return candidate;
    }
    return {};
}

// Both the setting of a line and the comparison with an old one go through here, so they agree on
// where a line starts. The line setter's margin and a hyphenation value of 0 stand unless the last
// line supplies its own. The hyphenated pointer must not be null.
double TQLineProviderImp::startMarginAfter(const TQLineStrike* lastLine, std::uint8_t* hyphenated) const {
    double margin = lineSetter_.nextStartMargin();
    *hyphenated = 0;
    if (lastLine) lastLine->getNextStartMargin(&margin, hyphenated);
    return margin;
}

// Says whether lines of the loaded paragraph may be kept and compared. The answer is worked out
// once per load: -1 means not yet known, then 0 or 1, and each load or reshaping sets it back to
// -1. The paragraph must be loaded whole, hold no inlines and no direction controls, and be a kept
// one or touched by damage of limited reach.
bool TQLineProviderImp::paragraphKeepsLines() {
    if (paragraphKeepsLines_ < 0) {
        bool keeps =
            (inKeptParagraph() ||
             (lineCache_ && lineCache_->demageTouches(currParagraphStart_, currParagraphEnd_, kKeptDemageReach))) &&
            !resolveNotesPerParagraph_ && resolvedFrom_ && paragraphAttributes_ && pieceStart_ == currParagraphStart_ &&
            pieceEnd_ == currParagraphEnd_ && !inlineAccessString_.hasInlines();
        if (keeps) {
            // Read after the cheaper tests have passed, as this scans the whole paragraph.
            const QStringView units = pieceText();
            keeps = std::none_of(units.begin(), units.end(), [](QChar c) { return isDirectionControl(c.unicode()); });
        }
        paragraphKeepsLines_ = keeps;
    }
    return paragraphKeepsLines_ > 0;
}

// Finds what setting a line looks at: its own glyphs and two words more, as glyph indices from
// first up to but not including end. With "aa bb cc dd", one glyph per character and breaks
// allowed before each word, the line "aa " ends at glyph 3; the walk passes the breaks at 6 and 9
// and stops at 9. The glyph it starts from isn't counted as a break.
TQLineProviderImp::LineReach TQLineProviderImp::lineReach(std::uint64_t offset, std::uint64_t length) {
    TQGlyphArray* glyphs = paragraphGlyphs_.get();
    const std::uint64_t count = currParagraphGlyphCount_;
    const std::uint64_t lineEnd = offset + length;
    LineReach reach;
    reach.first = GG_CharacterToGlyphOffset(glyphs, offset - pieceStart_);
    reach.end = lineEnd >= currParagraphEnd_ ? count : GG_CharacterToGlyphOffset(glyphs, lineEnd - pieceStart_);
    // The word that did not fit, and the one after it.
    for (int words = 0; reach.end < count && words < 2;)
        if (++reach.end < count && glyphs->fGlyphs[reach.end].fGlyphCanBreakLineBefore) ++words;
    // The larger of the two keeps the text from ending before the line does, whatever offset the
    // following glyph has.
    reach.textEnd = reach.end < count ? std::max(lineEnd, glyphs->fGlyphs[reach.end].fGlyphOffset) : currParagraphEnd_;
    return reach;
}

// Stores what the line was set from and returns its number, or 0 when nothing is kept and the line
// will be built again after an edit. The margin and hyphenation value must be those the line was
// started with, since setsAsBefore() compares them exactly.
std::uint64_t TQLineProviderImp::keptInputs(std::uint64_t offset, std::uint64_t length, double margin,
                                            std::uint8_t hyphenated) {
    if (!paragraphKeepsLines()) return 0;
    const LineReach reach = lineReach(offset, length);
    const QStringView units = pieceText();
    if (reach.textEnd - pieceStart_ > std::uint64_t(units.size())) return 0;
    // Takes one glyph past those read, if there is one. Reading glyphs 10 to 29 of 200 packs 21
    // with a count of 20; reading up to glyph 199 packs just as many as were read, which marks the
    // paragraph's end.
    const std::uint64_t packed = std::min(reach.end + 1, currParagraphGlyphCount_);
    auto inputs = makeRef<KeptLineInputs>();
    inputs->glyphs.reset(GG_PackRangeWithAttributes(paragraphGlyphs_.get(), reach.first, packed, false));
    if (!inputs->glyphs) return 0;
    inputs->count = reach.end - reach.first;
    // Copied into a string of its own, because the view is tied to the loaded piece and won't
    // outlast it.
    inputs->text = units.sliced(qsizetype(offset - pieceStart_), qsizetype(reach.textEnd - offset)).toString();
    inputs->offset = offset;
    inputs->toParagraphEnd = currParagraphEnd_ - offset;
    inputs->style = resolvedFrom_;
    inputs->autotitleSetup = Ref<const TQAutotitleSetup>(resolvedWithSetup_);
    inputs->baseDirection = paragraphGlyphs_->fBaseDirection;
    inputs->hasAnnotations = paragraphGlyphs_->fHasAnnotations;
    inputs->paragraphStart = offset == currParagraphStart_;
    inputs->startMargin = margin;
    inputs->startHyphenated = hyphenated;
    inputs->columnWidth = columnWidth_;
    return keptInputsStore().keep(std::move(inputs), inKeptParagraph());
}

// Compares the old line's inputs with what the loaded paragraph holds now, cheap tests first, and
// returns true only if all agree. Any doubt, including inputs already let go, gives false and
// costs a rebuild. The caller must have loaded the paragraph and checked paragraphKeepsLines(), as
// the reach is measured in whole-paragraph glyphs.
bool TQLineProviderImp::setsAsBefore(const TQLineStrike& old, std::uint64_t offset, const TQLineStrike* lastLine) {
    const Ref<const KeptLineInputs> inputs = keptInputsStore().find(old.keptInputs());
    if (!inputs) return false;
    if (inputs->style != resolvedFrom_ || inputs->autotitleSetup.get() != resolvedWithSetup_ ||
        !sameDouble(inputs->columnWidth, columnWidth_))
        return false;
    // The start setLineAtOffset would give the line.
    if (inputs->paragraphStart != (offset == currParagraphStart_)) return false;
    // The first line of a paragraph is started without a margin from the line before, so there is
    // nothing to compare.
    if (!inputs->paragraphStart) {
        std::uint8_t hyphenated = 0;
        const double margin = startMarginAfter(lastLine, &hyphenated);
        if (!sameDouble(margin, inputs->startMargin) || hyphenated != inputs->startHyphenated) return false;
    }
    TQGlyphArray* glyphs = paragraphGlyphs_.get();
    const TQGlyphArray* was = inputs->glyphs.get();
    if (glyphs->fBaseDirection != inputs->baseDirection || glyphs->fHasAnnotations != inputs->hasAnnotations)
        return false;

    // The glyphs it reads, and where they end: at the paragraph's end, or at the same glyph.
    const LineReach reach = lineReach(offset, old.logicalLength());
    const std::uint64_t n = inputs->count;
    if (reach.end - reach.first != n) return false;
    const bool atEnd = reach.end == currParagraphGlyphCount_;
    // One line read up to the paragraph's end and the other didn't, so they could have stopped for
    // different reasons even with the same glyphs.
    if (atEnd != (was->fCount == n)) return false;
    if (atEnd ? currParagraphEnd_ - offset != inputs->toParagraphEnd
              : glyphs->fGlyphs[reach.end].fGlyphOffset - offset != was->fGlyphs[n].fGlyphOffset - inputs->offset)
        return false;
    for (std::uint64_t i = 0; i < n; ++i) {
        const TQGlyphRecord& g = glyphs->fGlyphs[reach.first + i];
        const TQGlyphRecord& w = was->fGlyphs[i];
        if (!sameGlyph(g, offset, w, inputs->offset)) return false;
        // Run indices belong to their own array and can't be compared directly. Indices 3, 3, 4
        // now and 0, 0, 1 before match, as both change at the third glyph; the attributes are then
        // compared once per run instead of once per glyph.
        const bool newRun = i == 0 || g.fGlyphRunIndex != glyphs->fGlyphs[reach.first + i - 1].fGlyphRunIndex;
        if (newRun != (i == 0 || w.fGlyphRunIndex != was->fGlyphs[i - 1].fGlyphRunIndex)) return false;
        if (newRun && !sameRun(GG_RunAttributesOfGlyph(glyphs, g), GG_RunAttributesOfGlyph(was, w))) return false;
    }
    // The model text over them.
    const QStringView units = pieceText();
    const std::uint64_t length = reach.textEnd - offset;
    if (length != std::uint64_t(inputs->text.size()) || reach.textEnd - pieceStart_ > std::uint64_t(units.size()))
        return false;
    const QStringView now = units.sliced(qsizetype(offset - pieceStart_), qsizetype(length));
    // Refused even when the text is the same, because what a placeholder shows can change without
    // its character changing.
    if (std::any_of(now.begin(), now.end(), [](QChar c) { return isPlaceholder(c.unicode()); })) return false;
    return now == inputs->text;
}

// Makes the paragraph holding the offset the current one: finds its start, resolves its attributes
// and shapes its glyphs, as a piece if it is long. Callers must then start the paragraph in the
// line setter, which this doesn't do.
void TQLineProviderImp::loadParagraphGlyphsForOffset(std::uint64_t offset, TQNoteState* noteState) {
    paragraphAttributes_.reset();
    paragraphKeepsLines_ = -1;
    const AttributedString& text = *text_;
    // The remembered start is used if it isn't past the offset, which relies on callers clearing
    // it for jumps. After a paragraph ending at 125, a line at 125 uses it directly.
    const std::uint64_t start = lastParagraphStartOffsetValid_ && lastParagraphStartOffset_ <= offset
                                    ? lastParagraphStartOffset_
                                    : getParagraphStart(text, offset);
    // A start at the end of the text, as in an empty text, has no character to take attributes
    // from, so an empty dictionary stands in.
    const Ref<const Dictionary> attributes = start < text.length() ? text.attributesAtIndex(start) : Dictionary::make();
    const TQAutotitleSetup* setup = layoutOwner_ ? layoutOwner_->autotitleSetup() : nullptr;
    // Paragraphs in a row often share their attributes, so the resolved form is reused until the
    // dictionary or the autotitle setup changes.
    if (!resolved_ || resolvedFrom_ != attributes || resolvedWithSetup_ != setup) {
        resolved_ = makeRef<TQEffectiveParagraphAttributes>(*attributes, setup);
        resolvedFrom_ = attributes;
        resolvedWithSetup_ = setup;
    }
    paragraphAttributes_ = resolved_;
    currParagraphHyphenator_ = paragraphAttributes_->hyphenator().get();
    currParagraphStart_ = start;
    paragraphInlineTextValid_ = false;
    ++counters_.paragraphsShaped;
    // Shaping a piece saves time on long paragraphs. Notes resolved per paragraph need all its
    // glyphs at once, so that setting shapes the paragraph whole, as does a paragraph whose last
    // character lies in an inline element.
    if (pieceLength_ > 0 && !resolveNotesPerParagraph_) {
        currParagraphEnd_ = GG_ParagraphEnd(text, start);
        if (currParagraphEnd_ - start > pieceLength_ && !GG_IsInInlineElement(text, currParagraphEnd_ - 1)) {
            // Looked up over the full range, because a piece knows just its own characters and
            // every line of the paragraph must be set with the same answer.
            paragraphHasAnnotations_ = GG_RangeHasAnnotations(text, start, currParagraphEnd_);
            if (loadPiece(offset, pieceLength_)) return;
        }
    }
    shapeParagraphWhole();
    if (noteState && resolveNotesPerParagraph_)
        GG_ResolveAllNotes(paragraphGlyphs_.get(), noteStreams_, text_.get(), &collectedNotes_, noteState);
}

// Shapes the whole current paragraph, which is also the way out whenever a piece can't be made. It
// needs the paragraph's start and attributes to be set and finds the end itself.
void TQLineProviderImp::shapeParagraphWhole() {
    TQInlineAccessString* inlines = currParagraphHyphenator_ ? &inlineAccessString_ : nullptr;
    const TQParagraphPushSpec spec{.direction = paragraphAttributes_->direction() == 1 ? 3 : 0,
                                   .inlineAccessString = inlines,
                                   .variableProvider = variableProvider_,
                                   .autotitleResolver = autotitleResolver_,
                                   .xrefResolver = xrefResolver_,
                                   .expandStoryPointsInline = expandStoryPointsInline_};
    currParagraphEnd_ =
        NEW_PushParagraphGlyphsInRange(*text_, currParagraphStart_, text_->length(), paragraphGlyphs_.get(), spec);
    const TQTextProviders providers{variableProvider_, autotitleResolver_, xrefResolver_};
    if (!shapedParagraphs_)
        GG_ShapeGlyphs(paragraphGlyphs_.get(), text_.get(), providers);
    else if (shapedParagraphs_->shape(paragraphGlyphs_.get(), currParagraphStart_, text_.get(), providers))
        ++counters_.paragraphsFromShapingCache;
    // With no hyphenator the push above didn't fill this string, so inlines left from an earlier
    // paragraph must not be taken for this one's.
    if (!currParagraphHyphenator_) inlineAccessString_.clear();
    pieceStart_ = currParagraphStart_;
    pieceEnd_ = currParagraphEnd_;
    pieceTextValid_ = false;
    paragraphInlineTextValid_ = false;
    currParagraphGlyphCount_ = paragraphGlyphs_->fCount;
    // The look-up from characters to glyphs remembers earlier answers, which belong to the glyphs
    // just replaced.
    GG_ResetCharacterToGlyphOffsetCache(paragraphGlyphs_.get());
    paragraphKeepsLines_ = -1;
}

// Shapes part of the current paragraph from the offset on. On false the piece's bounds haven't
// been updated, so each caller goes on to shape the paragraph whole.
bool TQLineProviderImp::loadPiece(std::uint64_t offset, std::uint64_t length) {
    const std::uint64_t paragraphEnd = currParagraphEnd_;
    TQParagraphPiece piece{.paragraphStart = currParagraphStart_,
                           .paragraphEnd = paragraphEnd,
                           .start = offset,
                           .end = paragraphEnd - offset <= length + length / 4 ? paragraphEnd : offset + length,
                           .embeddings = &pieceEmbeddings_};
    const TQParagraphPushSpec spec{.direction = paragraphAttributes_->direction() == 1 ? 3 : 0,
                                   .inlineAccessString = currParagraphHyphenator_ ? &inlineAccessString_ : nullptr,
                                   .variableProvider = variableProvider_,
                                   .autotitleResolver = autotitleResolver_,
                                   .xrefResolver = xrefResolver_,
                                   .expandStoryPointsInline = expandStoryPointsInline_};
    if (!GG_ShapeParagraphPiece(*text_, piece, paragraphGlyphs_.get(), spec)) return false;
    paragraphKeepsLines_ = -1;
    // Read back from the piece after shaping rather than from the request, so that the bounds are
    // the ones the glyphs were made for.
    pieceStart_ = piece.start;
    pieceEnd_ = piece.end;
    pieceTextValid_ = false;
    paragraphInlineTextValid_ = false;
    currParagraphGlyphCount_ = paragraphGlyphs_->fCount;
    paragraphGlyphs_->fHasAnnotations = paragraphHasAnnotations_;
    ++counters_.piecesShaped;
    return true;
}

// The text of the piece and up to kPieceTextReach characters beyond it, within the paragraph, so
// that a word cut by the piece's end can be read further. It is fetched on first use after a load,
// and the view holds until the piece changes.
QStringView TQLineProviderImp::pieceText() {
    if (!pieceTextValid_) {
        const std::uint64_t end = std::min(currParagraphEnd_, pieceEnd_ + kPieceTextReach);
        pieceText_ = text_->viewOfRange(Range{pieceStart_, end - pieceStart_}, pieceScratch_);
        pieceTextValid_ = true;
    }
    return pieceText_;
}

// Takes an offset in the whole text and hands the hyphenator one from the piece's start, so the
// hyphens it returns count from there too. Null when the paragraph has no hyphenator.
std::unique_ptr<TQHyphenationResult> TQLineProviderImp::hyphenate(std::uint64_t lineBreakOffset, bool mustTry) {
    if (!currParagraphHyphenator_) return {};
    if (inlineAccessString_.hasInlines()) {
        // The hyphenator reads the inlines' display text: the piece (the paragraph when whole) with
        // the text pieceText() reaches as a string of its own.
        if (!paragraphInlineTextValid_) {
            const std::uint64_t end =
                pieceRunsOut() ? std::min(currParagraphEnd_, pieceEnd_ + kPieceTextReach) : currParagraphEnd_;
            paragraphInlineText_ = inlineAccessString_.substringWithRange(Range{pieceStart_, end - pieceStart_});
            paragraphInlineTextValid_ = true;
        }
        return currParagraphHyphenator_->newHyphenationWithLineBreakOffset(
            lineBreakOffset - pieceStart_, paragraphInlineText_, paragraphGlyphs_.get(), 0, mustTry);
    }
    return currParagraphHyphenator_->newHyphenationWithLineBreakOffset(lineBreakOffset - pieceStart_, pieceText(),
                                                                       paragraphGlyphs_.get(), 0, mustTry);
}

// Sets the line after making sure that enough glyphs are loaded. Glyphs loaded by
// lineInsideDemage() are found here and not loaded again.
Ref<TQLineStrike> TQLineProviderImp::buildLineAtOffset(TQLineOffset lineOffset, TQNoteState* noteState,
                                                       const TQLineStrike* lastLine,
                                                       const Ref<TQLineWrappingZones>& wrappingZones,
                                                       const TQPageInfoProvider* pageInfoProvider, bool mayBeRandom) {
    const std::uint64_t offset = lineOffset.location;
    TQGlyphArray* glyphs = paragraphGlyphs_.get();
    const bool wasLoaded = paragraphHolds(offset);
    if (!wasLoaded) {
        if (mayBeRandom) lastParagraphStartOffsetValid_ = false;
        loadParagraphGlyphsForOffset(offset, noteState);
        lineSetter_.startNewParagraph(*paragraphAttributes_, glyphs->fRunAttributes, glyphs->fHasAnnotations);
    }

    if (wrappingZones && wrappingZones->isSkipZone()) {
        double height = wrappingZones->skipZoneHeight();
        const double spacing = paragraphAttributes_->lineSpacingNumber();
        // Keeps the text below the skipped zone on the line grid by rounding up to whole spacings:
        // a height of 50 with a spacing of 12 becomes 60.
        if (paragraphAttributes_->lineSpacingMethod() == 1 && spacing > 0)
            height = std::ceil(height / spacing) * spacing;
        const bool wouldHaveBeenTable =
            wrappingZones->blockWouldHaveBeenTable() ? false : wouldHaveBeenTableAtOffset(offset);
        ++counters_.linesBuilt;
        return TQLineStrike::buildSkipLineAtOffset(offset, lineOffset.secondaryOffset, wrappingZones, height,
                                                   columnWidth_, lastLine, wouldHaveBeenTable);
    }

    // A piece reaches a quarter of its length past the line's start, and is made longer for a
    // line that runs past it.
    if (pieceRunsOut() && (offset < pieceStart_ || offset + pieceLength_ / 4 > pieceEnd_) &&
        !loadPiece(offset, pieceLength_))
        shapeParagraphWhole();
    // A paragraph loaded just above has already been started in the line setter. One loaded
    // earlier may have had lines set since, so it must be started again if this line is its first.
    bool startParagraph = wasLoaded;
    // Each failed try doubles the piece: from 4000 it goes to 8000, then 16000, until the line
    // fits or the whole paragraph is loaded.
    for (std::uint64_t length = pieceLength_;; length *= 2) {
        if (Ref<TQLineStrike> line =
                setLineAtOffset(lineOffset, noteState, lastLine, wrappingZones, pageInfoProvider, startParagraph))
            return line;
        // The failed try has already pushed glyphs into the line setter, so the paragraph's start
        // must be set up afresh.
        startParagraph = true;
        if (!loadPiece(offset, length * 2)) shapeParagraphWhole();
    }
}

// Feeds glyphs to the line setter, segment by segment, until the line is full or something ends
// it. Returns null when the loaded piece runs out first; the caller then loads a longer one and
// calls again for the same line.
Ref<TQLineStrike> TQLineProviderImp::setLineAtOffset(TQLineOffset lineOffset, TQNoteState* noteState,
                                                     const TQLineStrike* lastLine,
                                                     const Ref<TQLineWrappingZones>& wrappingZones,
                                                     const TQPageInfoProvider* pageInfoProvider, bool startParagraph) {
    const std::uint64_t offset = lineOffset.location;
    TQGlyphArray* glyphs = paragraphGlyphs_.get();
    std::uint8_t previousHyphenated = 0;
    double margin = 0;
    if (offset == currParagraphStart_) {
        if (startParagraph)
            lineSetter_.startNewParagraph(*paragraphAttributes_, glyphs->fRunAttributes, glyphs->fHasAnnotations);
    } else {
        margin = startMarginAfter(lastLine, &previousHyphenated);
        lineSetter_.startNewLine(margin, previousHyphenated);
    }

    // Zones without segments (a caller's own) set the line unsegmented.
    const TQLineWrappingZones* zones =
        wrappingZones && wrappingZones->segmentCount() > 0 ? wrappingZones.get() : nullptr;
    lineSetter_.setIsSegmented(zones != nullptr);
    const std::uint64_t segmentCount = zones ? zones->segmentCount() : 0;
    const bool rtl = paragraphAttributes_->direction() == 1;
    const TQHyphenator* hyphenator = currParagraphHyphenator_;
    const std::uint64_t count = currParagraphGlyphCount_;
    const std::uint64_t lineStartGlyph = GG_CharacterToGlyphOffset(glyphs, offset - pieceStart_);
    // The notes the line steps through are stepped back however the line ends.
    ScopeExit restoreNotes([&] {
        // generateNoteGlyph() steps the note state as it meets notes. Stepping back lets the same
        // line be set again from a longer piece with the same note numbers.
        if (!resolveNotesPerParagraph_ && noteState) noteState->restoreState();
    });
    // A line that needs glyphs past its piece is set again from a longer one.
    const auto ranOut = [] { return Ref<TQLineStrike>(); };
    // Hyphens past the piece have no glyph there: the line would go on to them.
    const auto hyphensPastPiece = [&](const TQHyphenationResult& result) {
        // Hyphens count from the piece's start, so for a piece from 1000 to 5000 a hyphen at 4000
        // or more lies beyond its glyphs.
        return pieceRunsOut() && !result.hyphens().empty() && result.hyphens().back() >= pieceEnd_ - pieceStart_;
    };

    std::uint64_t current = offset;
    bool lineEnded = false;
    std::uint64_t s = 0;
    for (;; ++s) {
        std::uint64_t g = GG_CharacterToGlyphOffset(glyphs, current - pieceStart_);
        if (zones) lineSetter_.startSegmentWithRange(zones->segmentAtIndex(s, rtl, columnWidth_), current);
        const std::uint64_t segmentStart = current;
        bool hyphenationTried = false;
        std::unique_ptr<TQHyphenationResult> hyphenation;
        std::uint64_t expectedHyphen = kTQNoGlyphIndex;
        if (s == 0 && g < count) {
            const TQGlyphRunAttributes* run = GG_RunAttributesOfGlyph(glyphs, glyphs->fGlyphs[g]);
            lineSetter_.setStoryPointLineMode(run && run->isExpandedStoryPoint);
        }
        // Each pass takes a glyph or ends the segment, except one restart for hyphenation.
        while (true) {
            if (g >= count) {
                // The end of a piece isn't the end of the paragraph, so a line ended here would be
                // broken too early.
                if (pieceRunsOut()) return ranOut();
                lineEnded = true;
                break;
            }
            // A copy, so that a number or note symbol put in its place leaves the paragraph's
            // glyph as it was for the next time the line is set.
            TQGlyphRecord glyph = glyphs->fGlyphs[g];
            // Asked only of a line that already holds something. Otherwise a glyph with a forced
            // break would end its own line before being placed, and the offset would not move on.
            if (glyph.fForceBreakBefore && !lineSetter_.isEmpty()) {
                lineEnded = true;
                break;
            }
            switch (glyph.fGlyphUnicode) {
            case TQPageNumberCharacter:
            case TQTotalPagesCharacter: {
                const QString number = !pageInfoProvider ? QString()
                                       : glyph.fGlyphUnicode == TQPageNumberCharacter
                                           ? pageInfoProvider->getPageNumberString()
                                           : pageInfoProvider->getTotalPageNumberString();
                glyph = stringGlyphFromGlyphGG(*text_, glyphs, glyph, number);
                break;
            }
            case TQNoteCharacter:
                if (noteState && !resolveNotesPerParagraph_) glyph = generateNoteGlyph(glyph, noteState);
                break;
            case TQTableCharacter:
                // A table band needs a line to itself, so it ends a line that has begun and is met
                // again as the first glyph of the next. The break leaves just the switch; the test
                // after it leaves the loop.
                if (!lineSetter_.isEmpty()) {
                    lineEnded = true;
                    break;
                }
                glyph = generateTableGlyph(glyph, g, noteState, pageInfoProvider);
                break;
            default: break;
            }
            if (lineEnded) break;
            if (lineSetter_.pushGlyph(glyph)) {
                if (lineSetter_.segmentDone()) {
                    if (lineSetter_.lineDone()) lineEnded = true;
                    break;
                }
                ++g;
                // The glyphs up to a possible hyphen are in. The setter either goes on towards the
                // next one or, when there are no more, settles on the last that fitted.
                if (g == expectedHyphen) {
                    if (!lineSetter_.pushHyphenationPoint()) break;
                    expectedHyphen = hyphenation->nextHyphenGlyphOffset();
                    if (expectedHyphen == kTQNoGlyphIndex && hyphensPastPiece(*hyphenation)) return ranOut();
                    if (expectedHyphen == kTQNoGlyphIndex) {
                        lineSetter_.realiseLastHyphen();
                        break;
                    }
                }
                continue;
            }
            // The glyph didn't fit. One hyphenation is tried per segment, so a second misfit ends
            // it, and so does a line that already ends in a soft hyphen.
            if (hyphenationTried || !hyphenator || lineSetter_.isTerminatedBySoftHyphen()) break;
            // Not even one word fits the line, so a break inside it is forced from the line's
            // start, without regard to the limits below.
            if (!zones && lineSetter_.lessThenOneWordFitted()) {
                if (auto forced = hyphenate(offset, true))
                    lineSetter_.tryToHyphenateFromLineStart(*forced, lineStartGlyph);
                break;
            }
            const std::uint8_t limit = hyphenator->hyphenationLimit();
            // Segments before the last are tried without further conditions. The last one, or an
            // unsegmented line, must have more room than the hyphenation zone and follow fewer
            // hyphenated lines than the limit: with a limit of 2, a line after two hyphenated ones
            // isn't tried.
            const bool tryIt = s + 1 < segmentCount || (lineSetter_.horizontalLimit() > hyphenator->hyphenationZone() &&
                                                        previousHyphenated < limit);
            if (!tryIt) break;
            hyphenationTried = true;
            const std::uint64_t breakOffset = segmentStart + lineSetter_.segmentCharacterCount();
            hyphenation = hyphenate(breakOffset, false);
            if (!hyphenation) break;
            expectedHyphen = hyphenation->nextHyphenGlyphOffset();
            if (expectedHyphen == kTQNoGlyphIndex && hyphensPastPiece(*hyphenation)) return ranOut();
            if (expectedHyphen == kTQNoGlyphIndex) break;
            lineSetter_.enterHyphenationMode(hyphenation->isHebrew());
            // Goes back to the break offset and pushes the glyphs again, this time stopping at
            // each possible hyphen.
            g = GG_CharacterToGlyphOffset(glyphs, breakOffset - pieceStart_);
        }
        current = segmentStart + lineSetter_.segmentCharacterCount();
        if (!zones) break;
        lineSetter_.finalizeSegment(current);
        if (lineEnded || lineSetter_.lineDone() || s + 1 >= segmentCount) break;
    }
    if (zones) {
        // Segments the text didn't reach are still opened and closed, empty, so the line has one
        // for each of its zones.
        for (std::uint64_t t = s + 1; t < segmentCount; ++t) {
            lineSetter_.startSegmentWithRange(zones->segmentAtIndex(t, rtl, columnWidth_), current);
            lineSetter_.finalizeSegment(current);
        }
        const TQFloatRange terminating = zones->terminatingZoneWithFrameWidth(columnWidth_, rtl);
        if (terminating.length > 0) {
            // An empty segment at the far edge of the terminating zone extends the line across it.
            lineSetter_.startSegmentWithRange(TQFloatRangeMake(TQFloatRangeMax(terminating), 0), current);
            lineSetter_.finalizeSegment(current);
        }
    }
    // Must come before buildLine(), with the offset at which this text starts in the whole.
    lineSetter_.setModelText(pieceText(), pieceStart_);
    Ref<TQLineStrike> line =
        lineSetter_.buildLine(baseTextLocationForLines_, ObjectRef(wrappingZones), lineOffset.secondaryOffset);
    ++counters_.linesBuilt;
    // The same kinds of line that lineInsideDemage() accepts; for others the inputs would be
    // stored and not looked at.
    if (!zones && lineOffset.secondaryOffset == 0 && line->logicalLength() > 0)
        line->setKeptInputs(keptInputs(offset, line->logicalLength(), margin, previousHyphenated));
    return line;
}

// Replaces a note's placeholder with its symbol, numbered by stepping the note state, or with a
// fixed text when the note or the note streams are missing. An odd direction level means right to
// left and is passed on as 3.
TQGlyphRecord TQLineProviderImp::generateNoteGlyph(const TQGlyphRecord& glyph, TQNoteState* noteState) {
    const AttributedString& text = *text_;
    const Ref<const Dictionary> attributes =
        glyph.fGlyphOffset < text.length() ? text.attributesAtIndex(glyph.fGlyphOffset) : Dictionary::make();
    const TQNote* note = attributes->valueForKey<TQNote>(kInlineNoteKey);
    if (!noteStreams_ || !note) return stringGlyphFromGlyphGG(text, paragraphGlyphs_.get(), glyph, kTQMissingNoteText);
    const std::uint64_t number = noteState ? noteState->stepNote(note->stream()) : 0;
    const Ref<const TQNoteSymbolGlypher> symbol =
        makeRef<TQNoteSymbolGlypher>(Ref<const TQNote>(note), number, *attributes, (glyph.fGlyphDirLevel & 1) ? 3 : 0,
                                     TQStringGlyphFrames{markNotesOnScreen_, markNotesOnPrint_});
    // The record points at the glypher without owning it, so the glyph array must hold it once the
    // local reference is gone.
    GG_RetainGlypher(paragraphGlyphs_.get(), symbol.get());
    TQGlyphRecord r = glyph;
    r.fGlyphGlypher = symbol.get();
    r.fGlyphGID = kTQGIDNoteSymbol;
    r.fGlyphX.fFloat = symbol->getGlyphWidth(kTQGIDNoteSymbol);
    return r;
}

// Makes one band of a table into a glyph. Without table data, or when no rendering can be made,
// the placeholder glyph comes back unchanged.
TQGlyphRecord TQLineProviderImp::generateTableGlyph(const TQGlyphRecord& glyph, std::uint64_t glyphIndex,
                                                    TQNoteState* noteState,
                                                    const TQPageInfoProvider* pageInfoProvider) {
    const AttributedString& text = *text_;
    const TQTable* table = tableOfGlyph(text, glyph);
    if (!table) {
        TQLog_imp(1, QStringLiteral("Encountered table character without table data"));
        return glyph;
    }
    TQGlyphArray* glyphs = paragraphGlyphs_.get();
    // Neighbouring table characters with the same identification are bands of one table. An index
    // past the last glyph counts as not the same.
    const auto sameTable = [&](std::uint64_t i) {
        if (i >= glyphs->fCount || glyphs->fGlyphs[i].fGlyphUnicode != TQTableCharacter) return false;
        const TQTable* other = tableOfGlyph(text, glyphs->fGlyphs[i]);
        return other && other->identification() == table->identification();
    };
    TQTableRenderingRequest request;
    request.frameWidth = lineSetter_.frameWidth();
    request.noteState = noteState;
    request.variableProvider = variableProvider_;
    request.noteStreams = noteStreams_;
    request.pageInfoProvider = pageInfoProvider;
    // Of three bands in a row, the first has no match before it, the last none after it, and the
    // middle one is neither. The test for 0 comes first, as subtracting 1 from it would wrap
    // around.
    request.firstOfTable = glyphIndex == 0 || !sameTable(glyphIndex - 1);
    request.lastOfTable = !sameTable(glyphIndex + 1);
    request.autotitleResolver = doAutotitlesInTables_ ? autotitleResolver_ : nullptr;
    request.offset = glyph.fGlyphOffset;
    request.xrefResolver = xrefResolver_;
    request.oldStyleLineSpacing = useOldStyleLineSpacing_;
    request.expandStoryPointsInline = expandStoryPointsInline_;
    request.layoutOwner = layoutOwner_;
    request.keepRendering = keepTableRenderings_;
    const Ref<const TQGlypher> rendering = TQLayoutRenderingFactory::factory().makeTableRendering(*table, request);
    if (!rendering) return glyph;
    if (keepTableRenderings_) return TQTableBandGlyph(glyphs, glyph, *rendering);
    // A band is a line of its own: the line built next holds its rendering, so the paragraph (a
    // long table is one) holds only the band being set, not every band it met.
    bandRendering_ = rendering;
    return TQTableBandGlyph(glyphs, glyph, *rendering, false);
}

// Asks the text rather than the glyphs, and is false at the end of the text.
bool TQLineProviderImp::wouldHaveBeenTableAtOffset(std::uint64_t offset) const {
    return offset < text_->length() && text_->attributeAtIndex(kInlineTableKey, offset);
}

}  // namespace kavrit
