/*
 * Plans pages one after another and hands out their columns, each column belonging to a flachta
 * and each flachta to a page. Starting, flushing a column and the breaks follow one pattern:
 * record the offset where the old part ends, open a page if needed, load section attributes if the
 * section changes, add a flachta and reset the column cursor. The current page, flachta and column
 * are raw pointers into objects that plannedPages_ keeps alive. Other methods take back a flachta
 * to try again, or reuse pages of an earlier plan.
 */
#include "layout/TQColumnProvider.h"

#include "layout/TQNoteLayout.h"

#include "layout/TQLayoutAttributeValues.h"

#include "model/content/TQNoteStream.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQTextModel.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

namespace kavrit {

using namespace layoutvalues;

namespace {

// TQSectionStartOn and TQPageRangeStartOn values.
enum : std::int64_t { kSameOrAnyPage = 0, kNextPage = 1, kNextEvenPage = 2, kNextOddPage = 3 };
// These values don't match the section ones above: 1 means an odd page here but the next page
// there, so the two sets can't be swapped.
enum : std::int64_t { kRangeOddPage = 1, kRangeEvenPage = 2 };

}  // namespace

TQColumnProviderImp::TQColumnProviderImp(const TQTextModel& textModel, TQPageMap& pageMap,
                                         const TQXReferenceResolver* xrefResolver, TQEditableHooter editableHooter)
    : textModel_(&textModel), pageMap_(&pageMap),
      pageProvider_(textModel, pageMap, xrefResolver, std::move(editableHooter)) {
    setupDeviderHeights();
}

// Without a note stream container the divider heights and the note height limit keep their initial
// values; a kind of stream that is absent leaves just its own height alone.
void TQColumnProviderImp::setupDeviderHeights() {
    const TQNoteStreamContainer* streams = textModel_->noteStreamContainer().get();
    if (!streams) return;
    maxNoteHeightPercent_ = doubleOf(streams->heightLimit().get(), 100);
    if (const Ref<TQNoteStream> s = streams->firstFootnoteStream()) footnoteDeviderHeight_ = s->dividerHeight();
    if (const Ref<TQNoteStream> s = streams->firstBottomnoteStream()) bottomnoteDeviderHeight_ = s->dividerHeight();
    if (const Ref<TQNoteStream> s = streams->firstEndnoteStream()) endnoteDeviderHeight_ = s->dividerHeight();
}

// An offset at or past the end reads the last character: in a text of 10 characters, offset 10
// reads index 9. Empty text has no such character, so a static empty dictionary is returned, which
// keeps the reference valid.
const Dictionary& TQColumnProviderImp::attributesAt(std::uint64_t offset) const {
    static const Dictionary none;
    const AttributedString& text = textModel_->text();
    if (text.length() == 0) return none;
    return *text.attributesAtIndex(std::min<std::uint64_t>(offset, text.length() - 1));
}

QString TQColumnProviderImp::getPageNumberString() const {
    return currentPage_ && currentPage_->pageModel() ? currentPage_->pageModel()->getPageNumberString() : QString();
}

QString TQColumnProviderImp::getTotalPageNumberString() const {
    // The total is unknown while pageTotal_ is 0, and "#" stands in for it.
    if (pageTotal_ == 0 || !currentPage_ || !currentPage_->pageModel()) return QStringLiteral("#");
    return currentPage_->pageModel()->getTotalPageNumberStringWithTotal(pageTotal_);
}

// Closes the current page at offset and appends a new one that becomes current. It leaves
// currentFlachta_ and the column cursor on the old page, so addFlachta and resetColumns have to
// follow before columns are used again.
void TQColumnProviderImp::loadNextPage(std::uint64_t offset) {
    if (currentPage_) {
        currentPage_->setNextPageLogicalOffset(offset);
        for (const Ref<TQPlannedFlachta>& flachta : currentPage_->flachtas())
            for (const Ref<TQPlannedColumn>& column : flachta->columns()) column->releaseSpareCapacity();
    }
    Ref<TQNewPageModel> model = pageProvider_.getNextPageModel();
    auto page = makeRef<TQPlannedPage>(std::move(model));
    if (floatingTextProviders_ && page->pageModel())
        for (const Ref<TQPlannedFloatingElement>& element : page->pageModel()->plannedFloatingElements())
            element->passRendering(*floatingTextProviders_, offset);
    plannedPages_.push_back(page);
    currentPage_ = page.get();
    // Passes the number of pages before the last two: with 3 pages planned, 1. The last two are
    // held back because abandonPreviousColumnFlachta can still take a flachta from both of them.
    if (pagesFinished_ && plannedPages_.size() > 2) pagesFinished_(plannedPages_, plannedPages_.size() - 2);
}

// Reads the attributes at currentColumnOffset_ and the width of the current page, so both must be
// set first. The attributes are a new object each time, since flachtas already planned still hold
// the earlier one.
void TQColumnProviderImp::loadSectionAttributes() {
    currentSectionAttributes_ = makeRef<TQEffectiveSectionAttributesConcrete>(attributesAt(currentColumnOffset_));
    const double width =
        currentPage_ && currentPage_->pageModel() ? currentPage_->pageModel()->contentBoundsSize().width : 0;
    // The adjusted width returned here is also the width the three note dividers are made for.
    const double columnWidth = double(currentSectionAttributes_->adjustAndLimitForFrameWidth(width));
    if (const TQNoteStreamContainer* streams = textModel_->noteStreamContainer().get()) {
        const auto divider = [&](const Ref<TQNoteStream>& s) {
            return s ? ObjectRef(generateDividerForFrameWidth(*s, columnWidth)) : ObjectRef();
        };
        currentSectionAttributes_->setFootnoteDivider(divider(streams->firstFootnoteStream()));
        currentSectionAttributes_->setBottomnoteDivider(divider(streams->firstBottomnoteStream()));
        currentSectionAttributes_->setEndnoteDivider(divider(streams->firstEndnoteStream()));
    }
}

// Adds a flachta in what is left of the current page. It returns false, with page, snapshot and
// current flachta unchanged, when that height doesn't exceed the space above the columns. A page's
// first flachta needs no such space.
bool TQColumnProviderImp::addFlachta(const Ref<TQEngineStateSnapshot>& snapshot, bool firstInSection) {
    const bool top = currentPage_->flachtas().empty();
    const double spaceAbove = top ? 0 : currentSectionAttributes_->spaceAboveColumn();
    const Rect uncovered = currentPage_->uncoveredContentRect();
    const double pageHeight = currentPage_->pageModel() ? currentPage_->pageModel()->pageBounds().size.height : 0;
    // Turns the vertical axis round: on a page 800 high, an area at y 50 with height 600 gets y
    // 800 - 50 - 600 = 150.
    const Rect flipped = MakeRect(uncovered.origin.x, pageHeight - uncovered.origin.y - uncovered.size.height,
                                  uncovered.size.width, uncovered.size.height);
    // Equal heights are refused too, as no room would be left for a line. Written as a negated
    // comparison, the test also refuses a height that is not a number.
    if (!(flipped.size.height > spaceAbove)) return false;
    auto flachta = makeRef<TQPlannedFlachta>(TQPlannedFlachtaSpec{
        .sectionAttributes = currentSectionAttributes_,
        .flippedBoundingRect = flipped,
        .spaceAboveColumn = spaceAbove,
        .maxNoteHeightPercent = maxNoteHeightPercent_,
        .footnoteDeviderHeight = footnoteDeviderHeight_,
        .bottomnoteDeviderHeight = bottomnoteDeviderHeight_,
        .endNoteDeviderHeight = endnoteDeviderHeight_,
        .pageWrapZones = currentPage_->pageWrapZones().get(),
        .isTopFlachta = top,
        .isFirstOfSection = firstInSection,
    });
    currentEngineStateSnapshot_ = snapshot;
    if (top && snapshot) snapshot->didCrossPages();
    currentPage_->addFlachta(flachta);
    currentFlachta_ = flachta.get();
    return true;
}

// Puts the cursor on the first column of the current flachta. Without a flachta, or with one that
// has no columns, the current column is null.
void TQColumnProviderImp::resetColumns() {
    numOfColumnsInFlachta_ = currentFlachta_ ? currentFlachta_->columns().size() : 0;
    currentColumnIndex_ = 0;
    currentColumn_ = numOfColumnsInFlachta_ > 0 ? currentFlachta_->columns().front().get() : nullptr;
}

void TQColumnProviderImp::setCurrentFlachtaNominalOffset(std::uint64_t offset) {
    if (currentFlachta_) currentFlachta_->setNominalLogicalOffset(offset);
}

// The order matters: the page provider starts before a page is asked for, the section attributes
// need the page's width, and the flachta is built from those attributes.
void TQColumnProviderImp::columnProviderStart(const Ref<TQEngineStateSnapshot>& snapshot) {
    currentColumnOffset_ = 0;
    pageProvider_.pageProviderStart();
    loadNextPage(0);
    loadSectionAttributes();
    addFlachta(snapshot, true);
    resetColumns();
    previousColumn_ = nullptr;
}

void TQColumnProviderImp::columnProviderEnd(std::uint64_t offset) {
    // Pages taken over from an earlier plan end the document here, and takeRestOfPlan has cleared
    // the current flachta, so no offsets are written.
    if (tookRestOfPlan_) {
        pageProvider_.pageProviderEnd(true);
        return;
    }
    if (currentPage_) currentPage_->setNextPageLogicalOffset(offset);
    pageProvider_.pageProviderEnd(false);
    setCurrentFlachtaNominalOffset(offset);
}

TQPlannedColumn* TQColumnProviderImp::previousColumn(bool* didCrossPages) const {
    if (didCrossPages) *didCrossPages = didCrossPagesForPreviousColumn_;
    return previousColumn_;
}

// Moves to the next column and returns true when that took a new page. With two columns the first
// flush goes from index 0 to 1 and returns false; the second finds 2 < 2 false and opens a page.
// The column left behind stays available through previousColumn.
bool TQColumnProviderImp::flushCurrentColumn(std::uint64_t offset, const Ref<TQEngineStateSnapshot>& snapshot) {
    previousColumn_ = currentColumn_;
    if (currentColumn_) currentColumn_->setNominalLogicalOffset(offset);
    if (currentColumnIndex_ + 1 < numOfColumnsInFlachta_) {
        didCrossPagesForPreviousColumn_ = false;
        ++currentColumnIndex_;
        currentColumn_ = currentFlachta_->columns()[currentColumnIndex_].get();
        return false;
    }
    didCrossPagesForPreviousColumn_ = true;
    loadNextPage(offset);
    // On a fresh page only a page without content height refuses the flachta.
    addFlachta(snapshot, false);
    resetColumns();
    return true;
}

void TQColumnProviderImp::pageBreak(std::uint64_t offset, const Ref<TQEngineStateSnapshot>& snapshot) {
    previousColumn_ = nullptr;
    didCrossPagesForPreviousColumn_ = false;
    // Must come before addFlachta, which makes the new flachta current; afterwards the offset
    // would land on the wrong one.
    setCurrentFlachtaNominalOffset(offset);
    loadNextPage(offset);
    addFlachta(snapshot, false);
    resetColumns();
}

// Leaves currentFlachta_ and the columns as they were: the dummy flachta is known to the page
// alone. Callers go on to load a real page after it, and sectionBreak still sets the end offset of
// the old flachta after this call.
void TQColumnProviderImp::addBlankPage(std::uint64_t offset) {
    loadNextPage(offset);
    currentPage_->setIsBlank(true);
    currentPage_->addFlachta(TQPlannedFlachta::dummyFlachtaWithNominalLogicalOffset(offset));
}

void TQColumnProviderImp::pageStyleBreak(std::uint64_t offset, const Ref<TQEngineStateSnapshot>& snapshot) {
    previousColumn_ = nullptr;
    didCrossPagesForPreviousColumn_ = false;
    setCurrentFlachtaNominalOffset(offset);

    const Dictionary& attributes = attributesAt(offset);
    const std::int64_t rangeStart = integerOf(attributes.rawObjectForKey(kPageRangeStartOn));
    // The page range's own start wins; the section's is looked at only when the range asks for
    // nothing.
    const std::int64_t sectionStart = rangeStart != 0 ? 0 : integerOf(attributes.rawObjectForKey(kSectionStartOnKey));
    const bool oddWanted = rangeStart == kRangeOddPage || sectionStart == kNextOddPage;
    const bool evenWanted = rangeStart == kRangeEvenPage || sectionStart == kNextEvenPage;
    // A page without a model counts as even.
    const bool currentOdd = currentPage_->pageModel() && currentPage_->pageModel()->isOddPage();
    // The blank page belongs to the old range.
    if ((oddWanted && currentOdd) || (evenWanted && !currentOdd)) addBlankPage(offset);

    pageProvider_.loadPageModelForOffset(offset);
    currentColumnOffset_ = offset;
    loadNextPage(offset);
    if (TQNewPageModel* model = currentPage_->pageModel().get()) {
        const bool odd = model->isOddPage();
        if ((oddWanted && !odd) || (evenWanted && odd)) {
            // A restart with a number of the wrong parity: the range continues from the raised one.
            model->setPageNumber(model->pageNumber() + 1);
            pageMap_->setCurrPageNumber(pageMap_->currPageNumber() + 1);
        }
    }
    loadSectionAttributes();
    addFlachta(snapshot, true);
    resetColumns();
}

// Takes one of two ways: the section goes on below the text on the same page, when both the caller
// and the section's start allow it, or it opens a new page, after a blank one if the parity
// requires it.
void TQColumnProviderImp::sectionBreak(std::uint64_t offset, const Ref<TQEngineStateSnapshot>& snapshot,
                                       bool continueWithPage) {
    const std::int64_t start = integerOf(attributesAt(offset).rawObjectForKey(kSectionStartOnKey));
    previousColumn_ = nullptr;
    didCrossPagesForPreviousColumn_ = false;
    if (continueWithPage && start == kSameOrAnyPage) {
        setCurrentFlachtaNominalOffset(offset);
        currentColumnOffset_ = offset;
        loadSectionAttributes();
        // Stays true only if the flachta fits on the page already begun. Its first column is then
        // marked, and pageOpenedBy won't report a page for a column so marked. If it didn't fit,
        // the same section is tried at the top of a new page, without the mark.
        bool experimental = addFlachta(snapshot, true);
        if (!experimental) {
            loadNextPage(offset);
            addFlachta(snapshot, true);
        }
        resetColumns();
        if (currentColumn_) currentColumn_->setBelongsToExperimentalFlachta(experimental);
        return;
    }
    const bool currentOdd = currentPage_->pageModel() && currentPage_->pageModel()->isOddPage();
    // Starting on any page or on the next page never adds a blank one; the parity is checked for
    // the even and odd starts alone.
    if ((start == kNextEvenPage && !currentOdd) || (start == kNextOddPage && currentOdd)) addBlankPage(offset);
    setCurrentFlachtaNominalOffset(offset);
    loadNextPage(offset);
    currentColumnOffset_ = offset;
    loadSectionAttributes();
    addFlachta(snapshot, true);
    resetColumns();
}

// Takes the current flachta off its page and tries again on a new page. The page left behind then
// ends at currentColumnOffset_, where the section's text begins.
void TQColumnProviderImp::abandonCurrentFlachta(const Ref<TQEngineStateSnapshot>& snapshot) {
    // Read before the removal, so that the replacement is still known as the first of its section.
    const bool first = !currentPage_->flachtas().empty() && currentPage_->flachtas().back()->isFirstOfSection();
    currentPage_->removeLastFlachta();
    loadNextPage(currentColumnOffset_);
    addFlachta(snapshot, first);
    resetColumns();
}

void TQColumnProviderImp::abandonPreviousColumnFlachta(const Ref<TQEngineStateSnapshot>& snapshot) {
    // Past the first column, the previous column is in the same flachta, so taking back that one
    // flachta is enough and the retry goes on a new page.
    if (currentColumnIndex_ > 0) {
        const bool first = currentFlachta_ && currentFlachta_->isFirstOfSection();
        currentPage_->removeLastFlachta();
        loadNextPage(currentColumnOffset_);
        addFlachta(snapshot, first);
        resetColumns();
        return;
    }
    // In the first column, the previous one is on the page before. Both pages lose their last
    // flachta and the replacement goes on the current page, so no further page is loaded. The
    // first-of-section mark comes from the earlier flachta, the one where the abandoned text
    // began.
    bool first = false;
    if (plannedPages_.size() >= 2) {
        TQPlannedPage& before = *plannedPages_[plannedPages_.size() - 2];
        if (!before.flachtas().empty()) {
            first = before.flachtas().back()->isFirstOfSection();
            before.removeLastFlachta();
        }
    }
    currentPage_->removeLastFlachta();
    addFlachta(snapshot, first);
    resetColumns();
}

// Gives the page's place in the plan only if line is all it holds so far: first column of its
// single flachta, no other line, no notes, neither blank nor experimental. Otherwise the result is
// empty.
TQOpenedPage TQColumnProviderImp::pageOpenedBy(const TQLineStrike& line) const {
    if (!currentPage_ || !currentColumn_ || currentColumnIndex_ != 0 || currentPage_->isBlank() ||
        currentPage_->flachtas().size() != 1 || currentColumn_->belongsToExperimentalFlachta())
        return {};
    const TQLayoutLines& lines = currentColumn_->mainFrameLines();
    if (lines.size() != 1 || lines.front().get() != &line || !currentColumn_->plannedNoteFrames().empty()) return {};
    return {currentPage_, plannedPages_.size() - 1, currentColumnOffset_, pageMap_->currPageNumber()};
}

// Replaces the page just opened, and what would follow it, with pages of an earlier plan.
// fromIndex must be the index of that last page; for another index or an empty plan it returns
// false and changes nothing.
bool TQColumnProviderImp::takeRestOfPlan(const TQPlanSplice& splice, std::uint64_t fromIndex) {
    if (plannedPages_.empty() || fromIndex != plannedPages_.size() - 1) return false;
    plannedPages_.pop_back();
    splice.appendRest(plannedPages_, fromIndex);
    // The page it pointed to was dropped from the plan above, and the flachta and columns go with
    // it, so all these pointers are renewed or cleared.
    currentPage_ = plannedPages_.empty() ? nullptr : plannedPages_.back().get();
    currentFlachta_ = nullptr;
    currentColumn_ = nullptr;
    previousColumn_ = nullptr;
    numOfColumnsInFlachta_ = 0;
    tookRestOfPlan_ = true;
    return true;
}

// Runs the page provider again up to pageIndex and returns that page's model if the provider hands
// out the very same objects as before, compared by address. Otherwise it returns null, with the
// provider and the page map already moved on.
Ref<TQNewPageModel> TQColumnProviderImp::sameModelsThrough(const TQPlannedPages& previous, std::uint64_t pageIndex) {
    pageProvider_.pageProviderStart();
    std::uint64_t rangeStart = 0;
    const auto enterRange = [&](const TQNewPageModel& was) {
        // A range is loaded once, on its first page; loading it again for a later page would begin
        // it anew.
        if (was.pageRangeStart() == rangeStart) return;
        rangeStart = was.pageRangeStart();
        pageProvider_.loadPageModelForOffset(rangeStart);
    };
    std::uint64_t next = 0;  // the first page not yet handed out again
    if (!pageProvider_.overridesPages()) {
        // A range at a time: the first page of each range, back from the page's to the first.
        std::vector<std::uint64_t> firsts;
        for (std::uint64_t last = pageIndex;;) {
            const TQNewPageModel* was = previous[last]->pageModel().get();
            // An index larger than the page's position would make the unsigned subtraction below
            // wrap around, so such a plan is turned down.
            if (!was || was->indexInPageRange() > last) return nullptr;
            // For page 7 at index 2 of its range, the range starts at 5. Page 4 at index 4 then
            // gives 0 and the walk stops, with firsts holding 5 and 0.
            firsts.push_back(last - was->indexInPageRange());
            if (firsts.back() == 0) break;
            last = firsts.back() - 1;
        }
        for (auto first = firsts.rbegin(); first != firsts.rend(); ++first) {
            // One past the range's last page, the page itself left to the walk below.
            const std::uint64_t end = first + 1 == firsts.rend() ? pageIndex : *(first + 1);
            // Empty when the page wanted is itself the first of its range. In the example above,
            // pages 0 to 4 and then 5 to 6 are passed, and page 7 is left.
            if (end == *first) continue;
            const TQNewPageModel* from = previous[*first]->pageModel().get();
            const TQNewPageModel* to = previous[end - 1]->pageModel().get();
            if (!from || !to) return nullptr;
            enterRange(*from);
            if (!pageMap_->passThrough(*from, *to)) return nullptr;
            next = end;
        }
    }
    // A page at a time from there (pages an edit in progress shows on are copies, never the same).
    Ref<TQNewPageModel> model;
    for (std::uint64_t i = next; i <= pageIndex; ++i) {
        const TQNewPageModel* was = previous[i]->pageModel().get();
        if (!was) return nullptr;
        enterRange(*was);
        // Set to the page's earlier number before the model is asked for, because pageStyleBreak
        // may have raised that number beyond what plain counting gives.
        pageMap_->setCurrPageNumber(was->pageNumber());
        model = pageProvider_.getNextPageModel();
        if (model.get() != was) return nullptr;
    }
    return model;
}

// Rebuilds the state in which the page at pageIndex had just received its first line, keeping the
// pages before it. Page 0 has none before it to keep and is refused. A false result can come after
// the page provider has moved, so planning then has to begin again with columnProviderStart.
bool TQColumnProviderImp::resumeAt(const TQPlanSplice& splice, std::uint64_t pageIndex) {
    const TQPlannedPages& previous = splice.previousPages();
    if (pageIndex == 0 || pageIndex >= previous.size()) return false;
    const TQPlannedPage& page = *previous[pageIndex];
    const TQPageStartState* state = TQPageStartStateInPlace(page);
    if (!state || !state->firstLine) return false;
    Ref<TQNewPageModel> model = sameModelsThrough(previous, pageIndex);
    // The same model isn't enough: the running number must also match, or the pages after this one
    // would be numbered differently.
    if (!model || pageMap_->currPageNumber() != state->nextPageNumber) return false;

    // The earlier pages are shared, not copied. The page itself is made anew around its old model,
    // without loadNextPage, so the page before keeps the end offset it has.
    plannedPages_.assign(previous.begin(), previous.begin() + std::ptrdiff_t(pageIndex));
    auto opened = makeRef<TQPlannedPage>(std::move(model));
    plannedPages_.push_back(opened);
    currentPage_ = opened.get();
    currentColumnOffset_ = state->sectionStart;
    // Needs the current page and the section's offset, both set just above.
    loadSectionAttributes();
    // The notes, list counters and preceding line as they stood ahead of the flachta, so that a
    // later retry goes back to the same point.
    const auto atFlachta = makeRef<TQEngineStateSnapshotImp>(
        state->flachtaNoteState, TQListStatus(state->flachtaListCounters, state->flachtaListDirty),
        Ref<const TQLineStrike>(state->lineBeforeFlachta));
    if (!addFlachta(atFlachta, page.flachtas().front()->isFirstOfSection())) {
        plannedPages_.clear();
        currentPage_ = nullptr;
        return false;
    }
    resetColumns();
    previousColumn_ = nullptr;
    didCrossPagesForPreviousColumn_ = false;
    // A flachta without columns can't take the line, so the plan is emptied again and no pointer
    // is left into the dropped page.
    if (!currentColumn_) {
        plannedPages_.clear();
        currentPage_ = nullptr;
        currentFlachta_ = nullptr;
        return false;
    }
    TQLineStrike& first = const_cast<TQLineStrike&>(*state->firstLine);
    // The recorded offset lies after the first line: with offset 540 and a line of 40 characters,
    // the line starts at 500.
    const std::uint64_t offset = state->offset - first.logicalLength();
    // The line object is reused and not laid out again, so it is told its present offset before it
    // goes into the column.
    first.setLogicalOffset(offset);
    currentColumn_->addLine(Ref<TQLineStrike>(&first), offset, first.layoutLineFlags());
    // The new page carries the state as well, so a later plan can resume at it in turn.
    opened->setStartState(*state);
    return true;
}

}  // namespace kavrit
