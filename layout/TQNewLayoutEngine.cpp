/*
 * Sets text into columns and pages one line at a time. runLayout repeats iterate, which gets the
 * line at mainLogicalOffset_ and tries to place it in the current column; afterPlacing then moves
 * the offset on and handles breaks. A line without room can flush the column or pull earlier lines
 * back, which lowers the offset, and the next iterate starts from there. Offset, note numbering,
 * list counters and last line therefore have to be rewound together. Note chunks without room wait
 * in leftoverLines_, and endnotes wait for the end of the run.
 */
#include "layout/TQNewLayoutEngine.h"

#include "layout/TQLayoutLimits.h"
#include "layout/TQNoteLayout.h"
#include "layout/TQWrappableInlines.h"

#include "shaping/TQRunResolution.h"

#include "model/content/TQNote.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/strings/TQOperationProgressNotifier.h"
#include "model/vocabulary/TQEnum.h"

#include "base/Log.h"

#include <algorithm>

namespace kavrit {

namespace {

// Two missing zones are equal and one missing zone is a difference, so a line set without zones is
// kept when the probe finds none either.
bool zonesEqual(const TQLineWrappingZones* a, const Object* b) {
    if (!a || !b) return !a && !b;
    return a->isEqual(*b);
}

// fAdvance covers text and notes together: an advance of 300 with 40 of notes puts the next text
// line at 260.
double textPosition(const TQColumnStatus& status) { return status.fAdvance - status.fNoteAdvance; }

TQColumnStatus statusOf(const TQPlannedColumn* column) { return column ? column->columnStatus() : TQColumnStatus{}; }

TQNoteState noteStateOf(const TQNoteStreamContainer* streams) {
    return streams ? TQNoteState(*streams) : TQNoteState(std::vector<TQNoteStateRecord>{});
}

}  // namespace

TQNewLayoutEngine::TQNewLayoutEngine(TQNewLayoutEngineSpec spec)
    : lineProvider_(spec.lineProvider), columnProvider_(spec.columnProvider), noteStreams_(spec.noteStreams),
      variableProvider_(spec.variableProvider), xrefResolver_(spec.xrefResolver), layoutOwner_(spec.layoutOwner),
      expandStoryPointsInline_(spec.expandStoryPointsInline), mostPages_(spec.mostPages), splice_(spec.splice),
      noteState_(noteStateOf(spec.noteStreams)) {}

// A snapshot holds note numbering, list counters and last line but no text offset, so whoever goes
// back to one must set mainLogicalOffset_ as well.
Ref<TQEngineStateSnapshot> TQNewLayoutEngine::engineStateSnapshot() const {
    return makeRef<TQEngineStateSnapshotImp>(noteState_, listStatus_, lastLine_);
}

void TQNewLayoutEngine::setEngineStateSnapshot(const TQEngineStateSnapshot& snapshot) {
    const auto* state = dynamic_cast<const TQEngineStateSnapshotImp*>(&snapshot);
    if (!state) return;
    noteState_ = state->noteState();
    listStatus_ = state->listStatus();
    lastLine_ = state->lastLine();
}

Ref<TQLineStrike> TQNewLayoutEngine::lineAt(std::uint64_t offset, const Ref<TQLineWrappingZones>& zones,
                                            bool mayBeRandom, std::uint32_t* flags) {
    *flags = 0;
    return lineProvider_->lineForOffset(offset, &noteState_, lastLine_.get(), zones, columnProvider_, mayBeRandom,
                                        flags);
}

// Equal advances mean that no main text takes up height in the column yet. The same line can have
// another height at the top of a column, so callers measure it again after a move.
double TQNewLayoutEngine::lineHeight(const TQLineStrike& line, const TQColumnStatus& status) const {
    return line.calcLineHeight(status.fAdvance == status.fNoteAdvance, status.fLastMainLineSpaceAfter, false);
}

// The snapshot is taken before the note state enters the new page, so the column provider gets the
// numbering as it stood on the old one.
bool TQNewLayoutEngine::flush(std::uint64_t offset) {
    const bool newPage = columnProvider_->flushCurrentColumn(offset, engineStateSnapshot());
    if (newPage) noteState_.startNewPageAndStoreState();
    return newPage;
}

// Starts from a stored page start if resumeFromPreviousPlan can, else from offset 0 with fresh
// state, then iterates until the text ends, the page limit is passed or the rest of an earlier
// plan is taken over.
void TQNewLayoutEngine::runLayout(TQOperationProgressNotifier* progress) {
    const TQRunResolutionScope runs;
    if (progress) progress->phaseDidStart(TQEnumLocalizedString("Rendering document..."));
    const std::uint64_t textLength = lineProvider_->textLength();
    spliced_ = false;
    leftoverLines_.removeAllChunks();
    if (!resumeFromPreviousPlan()) {
        mainLogicalOffset_ = 0;
        lastWrappableInlineOffsetPlusOne_ = 0;
        lastKeepWithNumber_ = 0;
        noteState_.reset();
        endNotes_ = {};
        endnoteHash_ = 0;
        endnoteLog_ = std::make_shared<std::vector<TQEndnoteRecord>>();
        listStatus_.resetStatus();
        lineProvider_->lineProviderStart();
        columnProvider_->columnProviderStart(engineStateSnapshot());
        if (const TQPlannedColumn* column = columnProvider_->currentColumn())
            lineProvider_->setColumnWidth(column->columnWidth());
        reloadKeepOptions_ = true;
    }

    // Autorelease-pool drains every 65 iterations have nothing to drain here.
    std::uint64_t sinceProgress = 0;
    // A page after the last one asked for has started: the pages before it are whole.
    const auto enoughPages = [&] { return mostPages_ > 0 && columnProvider_->pageCount() > mostPages_; };
    // With mostPages_ 2 the loop stops as soon as a third page exists; 0 sets no limit.
    while (mainLogicalOffset_ < textLength && !enoughPages()) {
        ++counters_.iterations;
        if (++sinceProgress == kTQLayoutProgressInterval) {
            sinceProgress = 0;
            if (progress) progress->updatePhaseProgress(double(mainLogicalOffset_) / double(textLength) * 100);
        }
        iterate(textLength);
    }

    // After a splice the remaining pages come from the earlier plan, so these closing steps are
    // left out. Balancing comes last, when no more note chunks will be added.
    if (!spliced_) {
        flushEndnotes(mainLogicalOffset_);
        flushLeftovers(mainLogicalOffset_);
        balanceColumnsIfNeeded(false);
    }
    columnProvider_->columnProviderEnd(mainLogicalOffset_);
    lineProvider_->lineProviderEnd();
    if (progress) progress->phaseDidFinish();
    lastLine_ = nullptr;
}

// Makes one attempt at the current offset. Returning without afterPlacing is normal: a column was
// flushed, an inline placed or lines pulled back, and the next call reads column, status and
// offset afresh.
void TQNewLayoutEngine::iterate(std::uint64_t textLength) {
    const std::uint64_t offset = mainLogicalOffset_;
    // Counts attempts in a row at one offset; going back to an earlier offset starts the count
    // anew.
    if (offset != guardOffset_) {
        guardOffset_ = offset;
        attemptsAtOffset_ = 0;
    }
    ++attemptsAtOffset_;

    TQPlannedColumn* column = columnProvider_->currentColumn();
    TQColumnStatus status = statusOf(column);
    Ref<TQLineWrappingZones> zones =
        status.fHasWrappingZones ? column->probeForWrappingZone(textPosition(status), 0) : Ref<TQLineWrappingZones>();
    std::uint32_t flags = 0;
    Ref<TQLineStrike> line = lineAt(offset, zones, false, &flags);
    if (!line) {
        // A provider without a line here ends the text (it already logged why).
        TQLog_imp(1, QStringLiteral("TQNewLayoutEngine: no line at offset %1").arg(offset));
        mainLogicalOffset_ = textLength;
        return;
    }
    // Placing an element can change the wrapping zones, so the line is dropped and the offset
    // tried again. Elements already placed are then skipped by their offset mark.
    if ((flags & kTQLineHasWrappableInlines) && handleWrappableInlines(*line, flags, offset, false)) return;

    double height = lineHeight(*line, status);
    const double firstHeight = height;
    // The first probe used height 0, as the height is not known before the line exists. A taller
    // line can reach a zone that probe missed; then it is set and measured again.
    if (status.fHasWrappingZones) {
        const Ref<TQLineWrappingZones> probed = column->probeForWrappingZone(textPosition(status), height);
        if (!zonesEqual(probed.get(), line->wrappingZones().get())) {
            line = lineAt(offset, probed, false, &flags);
            height = lineHeight(*line, status);
        }
    }
    // Read once at the start of a paragraph or after a pull-back. The low byte is the keep-first
    // count, then come keep-last and keep-with: 0x010302 gives 2, 3 and 1. The keep-with number
    // applies to the following paragraph, so the value saved from the paragraph before becomes
    // current here.
    if (reloadKeepOptions_) {
        const std::uint32_t keep = line->layoutLineKeepOptions();
        keepFirstCount_ = keep & 0xFF;
        keepLastCount_ = (keep >> 8) & 0xFF;
        keepWithNumber_ = lastKeepWithNumber_;
        lastKeepWithNumber_ = (keep >> 16) & 0xFF;
        reloadKeepOptions_ = false;
    }
    // Rows of the table may be pulled back here, which lowers the offset, so column, status and
    // line are fetched again, the line with the skip zone.
    if (flags & kTQLineTableRefused) {
        const Ref<TQLineWrappingZones> skip = handleTableWrap(column, firstHeight);
        column = columnProvider_->currentColumn();
        status = statusOf(column);
        line = lineAt(mainLogicalOffset_, skip, false, &flags);
        height = lineHeight(*line, status);
    }

    if (attemptsAtOffset_ > kTQLayoutMostAttemptsAtOneOffset && column) {
        // No progress at this offset for too long: the column takes the line as an empty one would,
        // set without wrap zones when the lines here kept their length at 0.
        if (line->logicalLength() == 0 && offset < textLength) line = lineAt(offset, nullptr, false, &flags);
        if (line->logicalLength() == 0 && offset < textLength) {
            TQLog_imp(1, QStringLiteral("TQNewLayoutEngine: no line moves the text on at offset %1 on page %2; "
                                        "the rest is not laid out")
                             .arg(offset)
                             .arg(columnProvider_->pageCount()));
            ++counters_.forcedPlacements;
            mainLogicalOffset_ = textLength;
            return;
        }
        if (!guardLogged_) {
            TQLog_imp(1, QStringLiteral("TQNewLayoutEngine: no progress at offset %1 on page %2 after %3 attempts; "
                                        "the line is placed where it stands")
                             .arg(mainLogicalOffset_)
                             .arg(columnProvider_->pageCount())
                             .arg(kTQLayoutMostAttemptsAtOneOffset));
            guardLogged_ = true;
        }
        ++counters_.forcedPlacements;
        column->addLine(line, mainLogicalOffset_, flags);
        // pushLine is bypassed on this path, so its note steps are done here: numbers are stepped
        // and stored, chunks placed or queued, endnotes collected.
        if (flags & kTQLineHasNotes) {
            const TQLineNotes& notes = line->getLineNotes();
            GeneratedNotes generated = generateNotes(notes, column);
            noteState_.stepThroughNotes(notes, true, mainLogicalOffset_);
            noteState_.storeState();
            pushNoteChunks(generated.chunks);
            if (generated.hasEndnotes) pushEndnotes(notes);
        }
        afterPlacing(line, flags);
        return;
    }
    // On false the line was not placed and the offset may already point to earlier text, so
    // afterPlacing must not run.
    if (!pushLine(line, mainLogicalOffset_, flags, height, column, status)) return;
    afterPlacing(line, flags);
}

// The offset and the list counters move on before the breaks are handled, because the snapshots
// and page starts made there have to describe the text after this line.
void TQNewLayoutEngine::afterPlacing(const Ref<TQLineStrike>& line, std::uint32_t flags) {
    lastLine_ = line;
    mainLogicalOffset_ += line->logicalLength();
    ++counters_.linesPlaced;
    // Lines of length 0 (skip lines) count as attempts at their offset: a run of them is bounded.
    if (line->logicalLength() > 0) attemptsAtOffset_ = 0;
    if (flags & kTQLineLastOfParagraph) reloadKeepOptions_ = true;
    if (flags & kTQLineFirstOfParagraph) stepListStatus(*line, flags);

    // Leftover note chunks are placed before these two breaks, while page and column breaks carry
    // them into the column that follows.
    if (flags & (kTQLineEndsWithPageStyleBreak | kTQLineEndsWithSectionBreak)) {
        flushLeftovers(mainLogicalOffset_);
        // The page style break hands over its snapshot before the note state starts a new page
        // range; the section break starts the new section first, so its snapshot already holds
        // that numbering.
        if (flags & kTQLineEndsWithPageStyleBreak) {
            balanceColumnsIfNeeded(false);
            columnProvider_->pageStyleBreak(mainLogicalOffset_, engineStateSnapshot());
            noteState_.startNewPageRangeAndStoreState();
        } else {
            const bool roomLeft = balanceColumnsIfNeeded(true);
            noteState_.startNewSectionAndStoreState();
            columnProvider_->sectionBreak(mainLogicalOffset_, engineStateSnapshot(), roomLeft);
        }
        if (const TQPlannedColumn* column = columnProvider_->currentColumn())
            lineProvider_->setColumnWidth(column->columnWidth());
    } else if (flags & kTQLineEndsWithPageBreak) {
        balanceColumnsIfNeeded(false);
        columnProvider_->pageBreak(mainLogicalOffset_, engineStateSnapshot());
        pushLeftoverNoteLines();
        noteState_.startNewPageAndStoreState();
    } else if (flags & kTQLineEndsWithColumnBreak) {
        if (columnProvider_->columnBreak(mainLogicalOffset_, engineStateSnapshot()))
            noteState_.startNewPageAndStoreState();
        pushLeftoverNoteLines();
    } else {
        recordPageStart(*line, flags);
    }
}

// Continues after the first line of the resume page, from the state recordPageStart stored there.
// The checks come before the engine's own state is changed, so on false runLayout can start from
// offset 0.
bool TQNewLayoutEngine::resumeFromPreviousPlan() {
    if (!splice_) return false;
    const std::uint64_t index = splice_->resumePage();
    if (index == 0) return false;
    const TQPageStartState* state = TQPageStartStateInPlace(*splice_->previousPages()[index]);
    // The log is shared and grows while its run goes on, so it may hold more records than the page
    // counted, but not fewer.
    if (!state || !state->endnotes || state->endnotes->size() < state->endnoteCount) return false;
    if (!columnProvider_->resumeAt(*splice_, index)) return false;
    counters_.resumedAtPage = index;
    mainLogicalOffset_ = state->offset;
    // The stored offset lies after the page's first line, so that is the line the next one
    // follows.
    lastLine_ = Ref<const TQLineStrike>(state->firstLine);
    noteState_ = state->noteState;
    listStatus_ = TQListStatus(state->listCounters, state->listDirty);
    keepFirstCount_ = state->keepFirstCount;
    keepLastCount_ = state->keepLastCount;
    keepWithNumber_ = state->keepWithNumber;
    lastKeepWithNumber_ = state->lastKeepWithNumber;
    reloadKeepOptions_ = state->reloadKeepOptions;
    lastWrappableInlineOffsetPlusOne_ = state->lastWrappableInlineOffsetPlusOne;
    endNotes_ = {};
    // The counted records are copied into a new log, since appending to the shared one would
    // change what the earlier plan's pages refer to. With a count of 3 and 8 records, records 0 to
    // 2 are taken.
    endnoteLog_ = std::make_shared<std::vector<TQEndnoteRecord>>(
        state->endnotes->begin(), state->endnotes->begin() + std::ptrdiff_t(state->endnoteCount));
    for (const TQEndnoteRecord& record : *endnoteLog_)
        endNotes_.addEndnote(record.note, record.noteIndex, record.stream);
    endnoteHash_ = state->endnoteHash;
    lineProvider_->lineProviderStart();
    if (const TQPlannedColumn* column = columnProvider_->currentColumn())
        lineProvider_->setColumnWidth(column->columnWidth());
    return true;
}

// Stores the state after a line that opens a page, for a later run to resume from. If a splice is
// given and the earlier plan had a matching state at this page, its remaining pages are taken over
// and the offset jumps to the end, which stops the loop.
void TQNewLayoutEngine::recordPageStart(const TQLineStrike& line, std::uint32_t flags) {
    // A paragraph that began on an earlier page, or notes and chunks carried over, tie the page
    // to what came before it.
    if (!(flags & kTQLineFirstOfParagraph) ||
        (flags & (kTQLineHasNotes | kTQLineHasWrappableInlines | kTQLineTableLine | kTQLineTableRefused)) ||
        hasLeftoverNoteChunks())
        return;
    const TQOpenedPage opened = columnProvider_->pageOpenedBy(line);
    if (!opened.page) return;
    const auto* atFlachta = dynamic_cast<const TQEngineStateSnapshotImp*>(columnProvider_->engineStateSnapshot().get());
    if (!atFlachta) return;
    TQPageStartState state{
        .offset = mainLogicalOffset_,
        .firstLine = &line,
        .lineBeforeFlachta = atFlachta->lastLine().get(),
        .pageModel = opened.page->pageModel().get(),
        .noteState = noteState_,
        .flachtaNoteState = atFlachta->noteState(),
        .listCounters = listStatus_.listStatus(),
        .flachtaListCounters = atFlachta->listStatus().listStatus(),
        .listDirty = listStatus_.isDirty(),
        .flachtaListDirty = atFlachta->listStatus().isDirty(),
        .keepFirstCount = keepFirstCount_,
        .keepLastCount = keepLastCount_,
        .keepWithNumber = keepWithNumber_,
        .lastKeepWithNumber = lastKeepWithNumber_,
        .reloadKeepOptions = reloadKeepOptions_,
        .lastWrappableInlineOffsetPlusOne = lastWrappableInlineOffsetPlusOne_,
        .endnoteCount = endNotes_.logicalSize(),
        .endnoteHash = endnoteHash_,
        .endnotes = endnoteLog_,
        .sectionStart = opened.sectionStart,
        .nextPageNumber = opened.nextPageNumber,
    };
    // Compared before the move below, which may leave the state without its contents.
    const bool matches = splice_ && splice_->matches(opened.pageIndex, state);
    opened.page->setStartState(std::move(state));
    if (matches && columnProvider_->takeRestOfPlan(*splice_, opened.pageIndex)) {
        spliced_ = true;
        counters_.splicedAtPage = opened.pageIndex;
        mainLogicalOffset_ = lineProvider_->textLength();
    }
}

// Called for the first line of a paragraph. One without a list symbol clears the counters, so a
// list after plain text starts at index 0 again.
void TQNewLayoutEngine::stepListStatus(const TQLineStrike& line, std::uint32_t flags) {
    if (flags & kTQLineHasListSymbol) {
        // The symbol's index is layout state: the run that places the line numbers it.
        if (const TQListSymbol* symbol = line.listSymbol())
            listStatus_.stepListSymbol(*const_cast<TQListSymbol*>(symbol));
    } else if (listStatus_.isDirty()) {
        listStatus_.resetStatus();
    }
}

// The pulled lines will be numbered again, so the counters must stand as they did before the first
// of them.
void TQNewLayoutEngine::restartListStatusFrom(const TQLineStrike& firstPulled) {
    if (const TQListSymbol* symbol = firstPulled.listSymbol())
        listStatus_.resetFromSymbol(*symbol);
    else
        listStatus_.resetStatus();
}

// Places the line, moving on through columns while it does not fit: with a height of 700 and an
// advance of 690, a line of 14 moves on. The loop ends at an empty column however tall the line
// is, or an oversized line would move on for good. False means that the caller has to fetch a line
// again.
bool TQNewLayoutEngine::pushLine(const Ref<TQLineStrike>& line, std::uint64_t offset, std::uint32_t flags,
                                 double height, TQPlannedColumn* column, TQColumnStatus status) {
    if (!column) return false;
    if (flags & kTQLineHasNotes) return pushLineWithNotes(line, offset, flags, height, column, status);
    while (status.fAdvance > 0 && height > status.fHeight - status.fAdvance)
        if (!moveLineOn(line, offset, flags, height, column, status)) return false;

    if (column->belongsToExperimentalFlachta() && height > status.fHeight - status.fAdvance) {
        // A same-page section whose first line has no room: the section restarts on a new page.
        columnProvider_->abandonCurrentFlachta(engineStateSnapshot());
        ++counters_.flachtasAbandoned;
        if (line->wrappingZones()) return false;
        column = columnProvider_->currentColumn();
        status = statusOf(column);
        height = lineHeight(*line, status);
        if (status.fHasWrappingZones && column->probeForWrappingZone(textPosition(status), height)) return false;
        column->addLine(line, offset, flags);
        return true;
    }
    // Tested when the last line is about to be placed, because then it is known how many of the
    // paragraph's lines stand in this column.
    if ((flags & kTQLineLastOfParagraph) && keepLastCount_ > 1 && tryKeepLast(*line, column)) return false;
    column->addLine(line, offset, flags);
    return true;
}

// Updates height, column and status for the caller, who tests the fit again after true. False
// means the line cannot be used as it is: a keep rule pulled lines back, there is no column, or
// wrapping zones are involved and it must be set anew.
bool TQNewLayoutEngine::moveLineOn(const Ref<TQLineStrike>& line, std::uint64_t offset, std::uint32_t flags,
                                   double& height, TQPlannedColumn*& column, TQColumnStatus& status) {
    if ((!(flags & kTQLineFirstOfParagraph) && keepFirstCount_ > 1) || keepWithNumber_ != 0)
        if (tryKeepFirstOrKeepWith(*line, column, flags)) return false;
    flush(offset);
    pushLeftoverNoteLines();
    if (line->wrappingZones()) return false;
    column = columnProvider_->currentColumn();
    if (!column) return false;
    status = column->columnStatus();
    height = lineHeight(*line, status);
    if (status.fHasWrappingZones && column->probeForWrappingZone(textPosition(status), height)) return false;
    return true;
}

// A line below the keep-with number stays with the paragraph before; a later line below the
// keep-first count stays with its paragraph's start, and 255 keeps the whole paragraph together.
// With a keep-first count of 3, index 1 or 2 without room pulls lines back, index 3 does not. On
// false the caller flushes as usual.
bool TQNewLayoutEngine::tryKeepFirstOrKeepWith(const TQLineStrike& line, TQPlannedColumn* column, std::uint32_t flags) {
    const std::uint64_t index = line.layoutLineIndexInParagraph();
    if (index >= keepWithNumber_) {
        if (flags & kTQLineFirstOfParagraph) return false;
        if (!(index < keepFirstCount_ || keepFirstCount_ == 255)) return false;
    }
    TQPulledLines pulled = column->pullLastParagraph();
    if (pulled.lines.empty()) return false;
    counters_.linesPulledBack += pulled.lines.size();
    restartListStatusFrom(*pulled.lines.front());
    // The pulled lines come back with their notes, so the numbers are stepped back and waiting
    // chunks dropped; otherwise the notes would be counted and set twice.
    if (!pulled.notes.empty()) {
        noteState_.stepBackThroughNotes(pulled.notes);
        noteState_.storeState();
        leftoverLines_.removeChunksForNotes(pulled.notes);
    }
    mainLogicalOffset_ -= pulled.removedLength;
    // Inlines after the new offset leave the column too, and the mark goes back with them so that
    // they are not skipped next time.
    column->pullWrappableInlinesAfter(mainLogicalOffset_);
    lastWrappableInlineOffsetPlusOne_ = mainLogicalOffset_;
    // The next line follows the one before the pulled lines.
    if (const TQLineStrike* before = column->lastLine()) lastLine_ = before;
    // flush is not called for an emptied column, so the note state has to enter the new page here.
    if (pulled.emptiedColumn) {
        columnProvider_->abandonCurrentFlachta(engineStateSnapshot());
        ++counters_.flachtasAbandoned;
        noteState_.startNewPageAndStoreState();
    } else {
        flush(mainLogicalOffset_);
    }
    pushLeftoverNoteLines();
    // Keep options are read again for the pulled text. Clearing the number unties it from the
    // paragraph before, which could otherwise be pulled back in turn.
    reloadKeepOptions_ = true;
    lastKeepWithNumber_ = 0;
    return true;
}

// Moves lines over from the previous column so that enough stand with the last one. Take a last
// line of index 4, one line already here and a keep-last count of 3: one line is pulled and two
// remain. With a keep-first count of 3 those two are too few, so the whole paragraph is pulled.
bool TQNewLayoutEngine::tryKeepLast(const TQLineStrike& line, TQPlannedColumn* column) {
    const std::uint64_t index = line.layoutLineIndexInParagraph();
    const std::uint64_t inColumn = column->columnStatus().fMainFlowLineCount;
    // The paragraph's earlier lines are then all in this column and nothing is split.
    if (index <= inColumn) return false;
    const std::uint64_t keep = keepLastCount_;
    if (inColumn + 1 >= keep) return false;
    const std::uint64_t pull = keep - 1 - inColumn;
    const std::int64_t remain = std::int64_t(index) - std::int64_t(inColumn) - std::int64_t(pull);
    const bool whole = remain <= 0 || (keepFirstCount_ > 1 && std::uint64_t(remain) < keepFirstCount_);
    bool crossed = false;
    TQPlannedColumn* previous = columnProvider_->previousColumn(&crossed);
    if (!previous) return false;
    // Asked before lines are taken out, since a refusal has to leave both columns as they are.
    if (whole ? !previous->canPullLastParagraph() : !previous->canPullLastLines(pull)) return false;
    TQPulledLines pulled = whole ? previous->pullLastParagraph() : previous->pullLastLines(pull);
    if (pulled.lines.empty()) return false;
    mainLogicalOffset_ -= pulled.removedLength;
    // The lines here follow the pulled ones in the text, so they come out as well and the offset
    // drops by both lengths.
    TQPulledLines own = column->pullAllLines();
    mainLogicalOffset_ -= own.removedLength;
    counters_.linesPulledBack += pulled.lines.size() + own.lines.size();
    TQLineNotes notes = std::move(pulled.notes);
    notes.insert(notes.end(), own.notes.begin(), own.notes.end());
    if (!notes.empty()) {
        noteState_.stepBackThroughNotes(notes);
        noteState_.storeState();
        leftoverLines_.removeChunksForNotes(notes);
    }
    // A plain pull takes later lines of the paragraph; its list symbol stays in the previous
    // column and the counters remain right. They are rewound when the first line may be among the
    // pulled ones.
    if (whole || pulled.pulledExtraLines) restartListStatusFrom(*pulled.lines.front());
    // The notes were stepped back over a page start, but the lines are set again after it, so the
    // note state enters the page anew.
    if (crossed) noteState_.startNewPageAndStoreState();
    // The next line follows the one before the pulled lines.
    if (const TQLineStrike* before = previous->lastLine()) lastLine_ = before;
    if (pulled.emptiedColumn) columnProvider_->abandonPreviousColumnFlachta(engineStateSnapshot());
    reloadKeepOptions_ = true;
    lastKeepWithNumber_ = 0;
    return true;
}

// Handles the elements anchored in a line before the line itself. True asks the caller to try the
// offset again, because something was placed or the column was left; false means nothing new was
// found and the line can be placed.
bool TQNewLayoutEngine::handleWrappableInlines(const TQLineStrike& line, std::uint32_t flags, std::uint64_t offset,
                                               bool forBalancing) {
    bool placed = false;
    const std::uint64_t startMark = lastWrappableInlineOffsetPlusOne_;
    TQPlannedColumn* column = columnProvider_->currentColumn();
    for (const Ref<Object>& object : line.layoutLineWrappableInlines()) {
        auto* element = dynamic_cast<TQWrapableInlineElement*>(object.get());
        if (!element) continue;
        const std::uint64_t at = offset + element->offsetInLine();
        // The mark is one past the last handled element, so 0 can mean none: an element at 57 sets
        // 58 and is skipped on the next try.
        if (at < lastWrappableInlineOffsetPlusOne_) continue;
        if (forBalancing) {
            if (TQPlannedFlachta* flachta = columnProvider_->currentLayoutFlachta())
                flachta->balancing_addWrappableInline(Ref<TQWrapableInlineElement>(element), line.layoutLineRTL());
            lastWrappableInlineOffsetPlusOne_ = at + 1;
            placed = true;
            continue;
        }
        if (column && column->addWrapableInline(Ref<TQWrapableInlineElement>(element), line.layoutLineRTL())) {
            lastWrappableInlineOffsetPlusOne_ = at + 1;
            placed = true;
            continue;
        }
        // Refused: keep rules first, else the elements of this line leave the column with it.
        if (((!(flags & kTQLineFirstOfParagraph) && keepFirstCount_ > 1) || keepWithNumber_ != 0) && column &&
            tryKeepFirstOrKeepWith(line, column, flags))
            return true;
        // Elements of this line placed before the refusal leave the column with it. If the
        // column's advance is 0 they stay, and the next try begins at the refused element.
        if (placed && column && column->columnStatus().fAdvance > 0) {
            column->pullWrappableInlinesAfter(startMark);
            lastWrappableInlineOffsetPlusOne_ = startMark;
        }
        flush(mainLogicalOffset_);
        pushLeftoverNoteLines();
        return true;
    }
    return placed;
}

// Finds the zone that lets text go on below the place where the table was refused. Rows just
// placed are pulled back, but the bottom is measured before that: with rows from 200 to 260 and a
// refused line of 20, the probe starts at 200 and is 80 high.
Ref<TQLineWrappingZones> TQNewLayoutEngine::handleTableWrap(TQPlannedColumn* column, double rejectedTableLineAdvance) {
    if (!column) return {};
    TQColumnStatus status = column->columnStatus();
    const double bottom = textPosition(status) + rejectedTableLineAdvance;
    if (status.fMainFlowLineCount > 0 && lastLine_ && (lastLine_->layoutLineFlags() & kTQLineTableLine) &&
        !(lastLine_->layoutLineFlags() & kTQLineLastTableBand)) {
        TQPulledLines pulled = column->pullLastTable();
        mainLogicalOffset_ -= pulled.removedLength;
        counters_.linesPulledBack += pulled.lines.size();
        lastLine_ = column->lastLine();
        if (!pulled.notes.empty()) {
            noteState_.stepBackThroughNotes(pulled.notes);
            noteState_.storeState();
            leftoverLines_.removeChunksForNotes(pulled.notes);
        }
        status = column->columnStatus();
    }
    const double position = textPosition(status);
    return column->probeForExactSkipZoneAtLocation(position, bottom - position, true);
}

// Goes back to the first column to balance and places its text again, up to the offset reached
// before, against the calculated height. finalizeFlachta runs whether or not columns were
// balanced, and its answer is returned.
bool TQNewLayoutEngine::balanceColumnsIfNeeded(bool compact) {
    TQPlannedFlachta* flachta = columnProvider_->currentLayoutFlachta();
    if (!flachta) return false;
    if (flachta->canAndShouldBalanceColumns()) {
        double columnHeight = 0;
        const Range columns =
            flachta->getRangeOfColumnsToBalanceAndCalculateHeight(&columnHeight, columnProvider_->currentColumnIndex());
        if (columns.length > 0) {
            ++counters_.flachtasBalanced;
            const std::uint64_t end = mainLogicalOffset_;
            mainLogicalOffset_ -= flachta->balancing_startAtColumn(columns.location, columnHeight, end);
            flachta->balancing_pushLeftoverNoteFrames();
            // The offset has been lowered, so numbering, counters and last line have to go back as
            // well before lines are placed again.
            if (const Ref<TQEngineStateSnapshot>& snapshot = columnProvider_->engineStateSnapshot())
                setEngineStateSnapshot(*snapshot);
            lastWrappableInlineOffsetPlusOne_ = mainLogicalOffset_;
            std::uint64_t attempts = 0;
            while (mainLogicalOffset_ < end) {
                // Each refusal moves to the next column and the last one takes everything: a bound of
                // a few attempts a line; past it the rest is left to the last column.
                if (++attempts > kTQLayoutMostBalancingAttempts) {
                    TQLog_imp(1, QStringLiteral("TQNewLayoutEngine: balancing made no progress at offset %1")
                                     .arg(mainLogicalOffset_));
                    break;
                }
                TQPlannedColumn* column = flachta->balancing_currentColumn();
                const TQColumnStatus status = statusOf(column);
                // Lines of length 0 share one offset and are told apart by the secondary offset:
                // after one with 0, the next is looked up with 1.
                const TQLineOffset at{mainLogicalOffset_, lastLine_ && lastLine_->logicalLength() == 0
                                                              ? lastLine_->secondaryOffset() + 1
                                                              : 0};
                Ref<TQLineStrike> line = flachta->balancing_lineForOffset(at);
                std::uint32_t flags = line ? line->layoutLineFlags() : 0;
                double height = 0;
                bool reused = false;
                if (line) {
                    if ((flags & kTQLineHasWrappableInlines) &&
                        handleWrappableInlines(*line, flags, mainLogicalOffset_, true))
                        continue;
                    height = lineHeight(*line, status);
                    // A line from the earlier pass is kept if the zones at its new place equal
                    // those it was set for.
                    if (status.fHasWrappingZones) {
                        const Ref<TQLineWrappingZones> probed =
                            column->probeForWrappingZone(textPosition(status), height);
                        reused = zonesEqual(probed.get(), line->wrappingZones().get());
                    } else {
                        reused = !line->wrappingZones();
                    }
                    if (reused) {
                        // Lines above a reused line may have been made anew, so its index is
                        // counted again from the line before it.
                        line->setIndexInParagraph((flags & kTQLineFirstOfParagraph) || !lastLine_
                                                      ? 0
                                                      : lastLine_->layoutLineIndexInParagraph() + 1);
                        height = 0;
                    }
                }
                if (!reused) {
                    Ref<TQLineWrappingZones> zones = status.fHasWrappingZones
                                                         ? column->probeForWrappingZone(textPosition(status), 0)
                                                         : Ref<TQLineWrappingZones>();
                    line = lineAt(mainLogicalOffset_, zones, true, &flags);
                    if (!line) break;
                    if ((flags & kTQLineHasWrappableInlines) &&
                        handleWrappableInlines(*line, flags, mainLogicalOffset_, true))
                        continue;
                    height = lineHeight(*line, status);
                    if (status.fHasWrappingZones) {
                        const Ref<TQLineWrappingZones> probed =
                            column->probeForWrappingZone(textPosition(status), height);
                        if (!zonesEqual(probed.get(), line->wrappingZones().get())) {
                            line = lineAt(mainLogicalOffset_, probed, true, &flags);
                            height = lineHeight(*line, status);
                        }
                    }
                }
                if (flags & kTQLineTableRefused) {
                    const Ref<TQLineWrappingZones> skip = handleTableWrap(column, height);
                    line = lineAt(mainLogicalOffset_, skip, false, &flags);
                }
                // Numbering, counters and offset move on when the line is taken; after a refusal
                // the next turn tries the same offset.
                if (flachta->balancing_tryToPushLine(line, mainLogicalOffset_, flags)) {
                    noteState_.stepThroughNotes(line->getLineNotes(), true, mainLogicalOffset_);
                    noteState_.storeState();
                    if (flags & kTQLineFirstOfParagraph) stepListStatus(*line, flags);
                    mainLogicalOffset_ += line->logicalLength();
                    lastLine_ = line;
                }
            }
            flachta->balancing_pushLeftoverEndNoteFrames();
            lineProvider_->resetSequanceCaches();
            flachta->balancing_finish();
        }
    }
    return flachta->finalizeFlachta(compact);
}

// ---- notes

TQNoteStreamOrder TQNewLayoutEngine::streamOrder() const {
    TQNoteStreamOrder order;
    if (noteStreams_)
        for (const Ref<TQNoteStream>& stream : noteStreams_->streams()) order.push_back(stream.get());
    return order;
}

// Lays out the line's footnotes (position 0) and bottom notes (position 1) and sums the height
// that must fit together with the line. Endnotes (position 2) are just reported, as they are set
// after the text.
TQNewLayoutEngine::GeneratedNotes TQNewLayoutEngine::generateNotes(const TQLineNotes& notes, TQPlannedColumn* column) {
    GeneratedNotes g;
    if (!column) return g;
    const TQColumnStatus& status = column->columnStatus();
    const double width = column->columnWidth();
    double carry = 0;
    for (const Ref<const TQNoteSymbolGlypher>& symbol : notes) {
        const TQNoteLayoutImp* note = TQNoteLayoutOf(symbol->note());
        const TQNoteStream* stream = note ? note->stream() : nullptr;
        if (!note || !stream) continue;
        const std::int32_t position = stream->notePosition();
        if (position == 2) {
            g.hasEndnotes = true;
            continue;
        }
        TQNoteChunks laid = note->generateChunks({.noteIndex = symbol->noteIndex(),
                                                  .frameWidth = width,
                                                  .variableProvider = variableProvider_,
                                                  .xrefResolver = xrefResolver_,
                                                  .layoutOwner = layoutOwner_,
                                                  .oldStyleLineSpacing = false,
                                                  .expandStoryPointsInline = expandStoryPointsInline_});
        if (laid.chunks.empty()) continue;
        double total = laid.totalHeight;
        double firstChunk = laid.firstChunkHeight;
        double firstParagraph = laid.firstParagraphHeight;
        const TQLineStrike* firstLine = laid.chunks.front()->lineAtIndex(0);
        // The first chunk's height depends on what stands above it. When it is measured again, the
        // difference goes to the totals: a chunk growing from 12 to 18 turns a total of 40 into
        // 46.
        if (firstLine && firstLine->spaceBefore() > 0) {
            const TQLineStrike* above = g.chunks.lastLineOfNoteStream(stream);
            if (!above && ((position == 0 && status.fHasFootnotes) || (position == 1 && status.fHasBottomNotes)))
                above = column->lastLineOfNoteStream(stream);
            const bool notFirst =
                position == 0 ? (g.hasFootnotes || status.fHasFootnotes) : (g.hasBottomNotes || status.fHasBottomNotes);
            if (notFirst || (above && (above->layoutLineFlags() & kTQLineSpaceAfterApplies))) {
                const double height = laid.chunks.front()->calcChunkHeight(!notFirst, above ? above->spaceAfter() : 0);
                total += height - firstChunk;
                firstParagraph += height - firstChunk;
                firstChunk = height;
            }
        }
        // A note that may separate needs no room by itself, but it stands before later notes, so
        // its height is carried to the next one that must stay with the line. A separable 20 and
        // then 30 that may not split need 50; if the second needs just a first chunk of 10, they
        // need 30.
        if (stream->maySeparate()) {
            carry += total;
        } else {
            const std::int32_t permission = stream->noteSplittingPermission();
            // 0 wants the whole note beside the line, 1 at least its first paragraph, other values
            // the first chunk; the rest is carried over.
            const double part = permission == 0   ? total
                                : permission == 1 ? std::max(firstChunk, firstParagraph)
                                                  : firstChunk;
            g.requiredHeight += carry + part;
            carry = total - part;
        }
        g.chunks.addNoteChunkArray(laid.chunks, note);
        if (position == 0) g.hasFootnotes = true;
        if (position == 1) g.hasBottomNotes = true;
    }
    return g;
}

// Places a line once it fits together with the required height of its notes; an empty column takes
// it regardless. Notes are stepped and pushed after addLine, so a line that moves on is not
// counted.
bool TQNewLayoutEngine::pushLineWithNotes(const Ref<TQLineStrike>& line, std::uint64_t offset, std::uint32_t flags,
                                          double height, TQPlannedColumn* column, TQColumnStatus status) {
    const TQLineNotes& notes = line->getLineNotes();
    // A trial step, undone at once. Numbers can change on a new page; if they no longer match the
    // line's symbols, the line has to be made again.
    const auto numbersKept = [&] {
        const bool same = noteState_.stepThroughNotes(notes, false, 0);
        noteState_.restoreState();
        return same;
    };
    // New chunks queue behind those already waiting, so notes that may not separate from their
    // line could not stand beside it here.
    if ((status.fAdvance > 0 && height > status.fHeight - status.fAdvance) ||
        (hasLeftoverNoteChunks() && line->hasMayNotSeparateNotes())) {
        ++counters_.linesMovedForNotes;
        if (!moveLineOn(line, offset, flags, height, column, status)) return false;
        if (!numbersKept()) return false;
    }
    GeneratedNotes generated = generateNotes(notes, column);
    // Each turn flushes a column; a column that holds nothing takes the line.
    for (std::uint64_t turn = 0; turn < kTQLayoutMostNoteFlushes; ++turn) {
        double need = generated.requiredHeight;
        // The first note of its kind in a column costs extra height: a line of 14, notes of 20 and
        // an addition of 10 need 44 of the column, and the 30 must also stay within the limit for
        // notes.
        if (generated.hasFootnotes && !status.fHasFootnotes) need += status.fFirstFootnoteHeightAddition;
        if (generated.hasBottomNotes && !status.fHasBottomNotes) need += status.fFirstBottomNoteHeightAddition;
        const bool fits = status.fAdvance <= 0 || (height + need <= status.fHeight - status.fAdvance &&
                                                   status.fNoteAdvance + need <= status.fMaxTotalNoteHeight);
        if (fits) {
            if ((flags & kTQLineLastOfParagraph) && keepLastCount_ > 1 && tryKeepLast(*line, column)) return false;
            column->addLine(line, offset, flags);
            noteState_.stepThroughNotes(notes, true, offset);
            noteState_.storeState();
            if (generated.chunks.count() > 0) pushNoteChunks(generated.chunks);
            if (generated.hasEndnotes) pushEndnotes(notes);
            return true;
        }
        ++counters_.linesMovedForNotes;
        if (!moveLineOn(line, offset, flags, height, column, status)) return false;
        if (!numbersKept()) return false;
    }
    return false;
}

// Places records from the front and answers how many stand, so the caller can keep the rest in
// order.
std::uint64_t TQNewLayoutEngine::pushNoteChunksWithNoteChunkArray(std::span<const TQNoteChunkRecord> records,
                                                                  TQPlannedColumn* column) {
    if (!column) return 0;
    const bool empty = column->columnStatus().fAdvance == 0;
    const std::size_t n = records.size();
    std::size_t i = 0;
    while (i < n) {
        const TQNote* note = records[i].note;
        const TQNoteStream* stream = note ? note->stream() : nullptr;
        const bool byParagraph = stream && stream->noteSplittingPermission() == 1;
        if (byParagraph) {
            column->snapshotColumnState();
            std::size_t paragraphStart = i;
            for (; i < n && records[i].note == note; ++i) {
                const TQNoteChunkRecord& r = records[i];
                if (!column->pushNoteChunk(r.chunk, r.note, r.isFirstChunk, r.notePosition, false, r.offset)) {
                    // If the first paragraph is too tall for an empty column, its placed chunks
                    // stay; taking them back would place nothing, and the next column would do the
                    // same.
                    if (paragraphStart == 0 && empty) return i;
                    // With chunks 0 and 1 as one paragraph and 2 to 4 as the next, a refusal at 4
                    // restores the state after 1 and answers 2.
                    column->restoreStateToSnapshot();
                    return paragraphStart;
                }
                ++counters_.noteChunksPlaced;
                if (r.chunk->lastChunkOfParagraph()) {
                    column->snapshotColumnState();
                    paragraphStart = i + 1;
                }
            }
            continue;
        }
        for (; i < n && records[i].note == note; ++i) {
            const TQNoteChunkRecord& r = records[i];
            if (!column->pushNoteChunk(r.chunk, r.note, r.isFirstChunk, r.notePosition, false, r.offset)) return i;
            ++counters_.noteChunksPlaced;
        }
    }
    return n;
}

// When chunks already wait, new ones join the queue without being tried, or they would overtake
// earlier notes.
void TQNewLayoutEngine::pushNoteChunks(const TQNoteChunkArray& chunks) {
    std::uint64_t placed = 0;
    if (!hasLeftoverNoteChunks())
        placed = pushNoteChunksWithNoteChunkArray(chunks.array(), columnProvider_->currentColumn());
    for (std::size_t i = placed; i < chunks.array().size(); ++i) {
        leftoverLines_.addNoteChunkRecord(chunks.array()[i]);
        ++counters_.noteChunksLeftOver;
    }
}

void TQNewLayoutEngine::pushLeftoverNoteLines() {
    if (!hasLeftoverNoteChunks()) return;
    const std::uint64_t placed =
        pushNoteChunksWithNoteChunkArray(leftoverLines_.array(), columnProvider_->currentColumn());
    if (placed > 0) leftoverLines_.removeChunksInRange({0, placed});
}

void TQNewLayoutEngine::flushLeftovers(std::uint64_t offset) {
    // A column that holds nothing takes a chunk, so each flush places at least one.
    for (std::uint64_t turn = 0; hasLeftoverNoteChunks() && columnProvider_->currentColumn(); ++turn) {
        if (turn > leftoverLines_.count() + kTQLayoutMostNoteFlushes) {
            TQLog_imp(1, QStringLiteral("TQNewLayoutEngine: leftover note chunks could not be placed"));
            leftoverLines_.removeAllChunks();
            break;
        }
        flush(offset);
        pushLeftoverNoteLines();
    }
}

void TQNewLayoutEngine::pushEndnotes(const TQLineNotes& notes) {
    for (const Ref<const TQNoteSymbolGlypher>& symbol : notes) {
        const TQNote* note = symbol->note();
        if (note && note->stream() && note->stream()->notePosition() == 2) {
            const std::uint64_t before = endNotes_.logicalSize();
            endNotes_.addEndnote(note, symbol->noteIndex(), note->stream());
            // A note that did not make the list grow is left out, so log and hash stay in step
            // with endNotes_.
            if (endNotes_.logicalSize() > before) {
                endnoteLog_->push_back(endNotes_.records().back());
                // The result depends on the order of the records and on object addresses, so
                // hashes can be compared just while the same notes and streams exist.
                const auto mix = [this](std::uint64_t v) {
                    endnoteHash_ ^= v + 0x9E3779B97F4A7C15ull + (endnoteHash_ << 6) + (endnoteHash_ >> 2);
                };
                mix(reinterpret_cast<std::uintptr_t>(note));
                mix(symbol->noteIndex());
                mix(reinterpret_cast<std::uintptr_t>(note->stream()));
            }
        }
    }
}

// Sets the collected endnotes behind the text, grouped in the order of streamOrder, at the width
// of the column current when the note's turn comes.
void TQNewLayoutEngine::flushEndnotes(std::uint64_t offset) {
    if (endNotes_.logicalSize() == 0) return;
    endNotes_.sortNotesByStream(streamOrder());
    bool firstEndnote = true;
    for (const TQEndnoteRecord& record : endNotes_.sortedArray()) {
        const TQNoteLayoutImp* note = TQNoteLayoutOf(record.note);
        TQPlannedColumn* column = columnProvider_->currentColumn();
        if (!note || !column) continue;
        const TQNoteChunks laid = note->generateChunks({.noteIndex = record.noteIndex,
                                                        .frameWidth = column->columnWidth(),
                                                        .variableProvider = variableProvider_,
                                                        .xrefResolver = xrefResolver_,
                                                        .layoutOwner = layoutOwner_,
                                                        .expandStoryPointsInline = expandStoryPointsInline_});
        const std::int32_t position = record.stream ? record.stream->notePosition() : 2;
        std::uint64_t chunkOffset = 0;
        bool firstChunk = true;
        for (const TQLineChunkRef& chunk : laid.chunks) {
            // A column that holds nothing takes the chunk, so this ends after one flush at most
            // (or after the leftovers before it).
            for (std::uint64_t turn = 0; column; ++turn) {
                if (column->pushNoteChunk(chunk, note, firstChunk, position, firstEndnote, chunkOffset)) {
                    ++counters_.noteChunksPlaced;
                    break;
                }
                if (turn > leftoverLines_.count() + kTQLayoutMostNoteFlushes) {
                    TQLog_imp(1, QStringLiteral("TQNewLayoutEngine: an endnote chunk could not be placed"));
                    break;
                }
                // The refused chunk is tried again in the new column, after chunks that were
                // already waiting have been put there.
                flush(offset);
                column = columnProvider_->currentColumn();
                pushLeftoverNoteLines();
            }
            firstEndnote = false;
            firstChunk = false;
            chunkOffset += chunk->logicalLength();
        }
    }
}

}  // namespace kavrit
