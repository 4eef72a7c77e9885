/*
 * Holds one page's planned content and answers for its text range, its free space and its final
 * rendering. Offset shifts are applied at once to the page model and the start state, but merely
 * summed up for the flachtas until they are settled. After layout, the post-rendering pass feeds
 * the cross-reference, citation and story point recorders, and makeRenderedPage builds the page to
 * draw. A page without a page model yields empty results in these steps. The search at the end
 * finds the page for a text offset among pages sorted by offset.
 */
#include "layout/TQPlannedPage.h"

#include "layout/TQLayoutStringAdditions.h"
#include "layout/TQPostRenderingMaps.h"
#include "layout/TQWrappableInlines.h"

#include "model/strings/TQDocumentPart.h"

namespace kavrit {

TQPlannedPage::TQPlannedPage(Ref<TQNewPageModel> pageModel) : pageModel_(std::move(pageModel)) {}

// The origin is at the bottom, so the footer raises y while header, footer and flachtas all reduce
// the height. Content at y 50 and 700 high, with footer 20, header 30 and flachtas of 200 and 150,
// leaves y 70 and height 300.
Rect TQPlannedPage::uncoveredContentRect() const {
    if (!pageModel_) return {};
    Rect r = pageModel_->calcContentBounds();
    const TQHooterSpace space = pageModel_->getHooterSpace();
    r.origin.y += space.footerHeight;
    r.size.height -= space.footerHeight + space.headerHeight;
    for (const Ref<TQPlannedFlachta>& flachta : flachtas()) r.size.height -= flachta->boundingSize().height;
    return r;
}

// Built on first request and then kept. The separate valid flag also remembers a null result,
// which is the answer for a page without floating elements; elements added after the first call
// are not picked up here.
const Ref<TQPageWrapZones>& TQPlannedPage::pageWrapZones() {
    if (!cacheWrapZonesValid_) {
        cacheWrapZonesValid_ = true;
        if (pageModel_ && !pageModel_->plannedFloatingElements().empty()) {
            std::vector<const TQFloatingElement*> elements;
            for (const Ref<TQPlannedFloatingElement>& element : pageModel_->plannedFloatingElements())
                elements.push_back(&element->elementModel());
            cacheWrapZones_ = TQPageWrapZones::withFloatingElements(elements, pageModel_->pageBounds().size.height);
        }
    }
    return cacheWrapZones_;
}

std::uint64_t TQPlannedPage::logicalLength() const {
    std::uint64_t sum = 0;
    for (const Ref<TQPlannedFlachta>& flachta : flachtas()) sum += flachta->logicalLength();
    return sum;
}

TQLineOffset TQPlannedPage::startLineOffset() const {
    return flachtas().empty() ? TQLineOffset{} : flachtas_.front()->startLineOffset();
}

TQLineOffset TQPlannedPage::endLineOffset() const {
    return flachtas().empty() ? TQLineOffset{} : flachtas_.back()->endLineOffset();
}

// Shifts what follows a text change of delta characters. Starts that can lie on earlier pages move
// only when they are at or after from: with from 300 and delta -20, a section start of 350 becomes
// 330 while one of 100 stays.
void TQPlannedPage::moveOffsets(std::int64_t delta, std::uint64_t from) {
    const auto moved = [delta](std::uint64_t offset) { return std::uint64_t(std::int64_t(offset) + delta); };
    if (pageModel_) {
        pageModel_->setNextPageLogicalOffset(moved(pageModel_->nextPageLogicalOffset()));
        if (pageModel_->pageRangeStart() >= from) pageModel_->setPageRangeStart(moved(pageModel_->pageRangeStart()));
    }
    // Flachtas are not visited here, which keeps repeated moves cheap: +40 followed by -15 reaches
    // them later as a single move by 25.
    unsettledDelta_ += delta;
    if (startState_) {
        startState_->offset = moved(startState_->offset);
        if (startState_->sectionStart >= from) startState_->sectionStart = moved(startState_->sectionStart);
        if (startState_->lastWrappableInlineOffsetPlusOne >= from)
            startState_->lastWrappableInlineOffsetPlusOne = moved(startState_->lastWrappableInlineOffsetPlusOne);
    }
}

// Const because it changes no answer, just when the pending move is carried out. The delta is
// cleared so that a second call moves nothing further.
void TQPlannedPage::settleFlachtaOffsets() const {
    const std::int64_t delta = unsettledDelta_;
    unsettledDelta_ = 0;
    for (const Ref<TQPlannedFlachta>& flachta : flachtas_) flachta->moveOffsets(delta);
}

std::uint64_t TQPlannedPage::countLines() const {
    std::uint64_t sum = 0;
    for (const Ref<TQPlannedFlachta>& flachta : flachtas()) sum += flachta->countLines();
    return sum;
}

void TQPlannedPage::performPostRenderingPass(TQXRefPageRecording* xrefMap, TQLineNumberingState& numberingState,
                                             TQCitationMapRecording* citationMap,
                                             TQStoryPointMapRecording* storyPointMap) {
    if (!pageModel_) return;
    // A page with nothing to record still has to tell the numbering state that a page was crossed,
    // or line numbering on later pages would miss the break.
    if (!recordsInPostRenderingPass()) {
        numberingState.didCrossPage();
        return;
    }
    // The page number has to be set before the flachtas report, since what they record belongs to
    // this page.
    if (xrefMap)
        xrefMap->setCurrentPageNumberString(pageModel_->getPageNumberString(), pageModel_->pageIndex(),
                                            pageModel_->isOddPage());
    numberingState.didCrossPage();
    for (const Ref<TQPlannedFlachta>& flachta : flachtas())
        flachta->performPostRenderingPass(xrefMap, numberingState, citationMap, storyPointMap);
    for (const Ref<TQPlannedFloatingElement>& element : pageModel_->plannedFloatingElements()) {
        const TQGlypher* box = element->passRendering(floatingTextProviders(), logicalOffset());
        const bool reports = box && (box->ownTextLineFlags() & kTQLinePostRenderingPassFlags);
        // Skips the element before the document part is looked up, unless its text has something
        // to report or it is a cross-reference target that a recorder wants.
        if (!reports && (!xrefMap || element->xRefTargetID().isEmpty())) continue;
        const Ref<const TQDocumentPart> part = TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(
            pageModel_->pageRangeStart(), element->elementModel().identification());
        if (xrefMap && !element->xRefTargetID().isEmpty())
            xrefMap->kambeaFloatingElement(*element, logicalOffset(), *part);
        if (reports) {
            // The scope lasts for this block, so just this box's report is recorded as belonging
            // to the floating element's document part.
            const TQTextBoxPassScope floating(xrefMap, citationMap, storyPointMap, *part);
            box->reportToPostRenderingMaps(xrefMap, citationMap, storyPointMap, 0);
        }
    }
}

// Works out once which parts of the pass this page needs and keeps the answer. kPassKnown is set
// in the result, so a page that needs nothing is also remembered as computed.
std::uint8_t TQPlannedPage::postRenderingPassNeeds() const {
    if (passNeeds_ & kPassKnown) return passNeeds_;
    std::uint8_t needs = kPassKnown;
    if (pageModel_) {
        for (const Ref<TQPlannedFloatingElement>& element : pageModel_->plannedFloatingElements()) {
            if (!element->xRefTargetID().isEmpty()) needs |= kPassRuns | kPassTargets;
            if (const TQGlypher* box = element->passRendering(floatingTextProviders(), logicalOffset());
                box && (box->ownTextLineFlags() & kTQLinePostRenderingPassFlags))
                needs |= kPassRuns | kPassReadsLines;
        }
        for (const Ref<TQPlannedFlachta>& flachta : flachtas_) {
            // A section start or line numbering calls for the pass to run, but not for reading the
            // lines.
            if (flachta->isFirstOfSection() || flachta->sectionAttributes()->lineNumberAttributes()) needs |= kPassRuns;
            for (const Ref<TQPlannedColumn>& column : flachta->columns()) {
                const TQColumnStatus& status = column->columnStatus();
                if (status.fHasXRef || status.fHasCitations || status.fHasStoryPoints)
                    needs |= kPassRuns | kPassReadsLines;
            }
        }
    }
    passNeeds_ = needs;
    return needs;
}

// True when nothing found on the page depends on the page total, on recorded references or
// targets, or on autotitles. The tests on the body text come first and apply to blank pages too.
bool TQPlannedPage::standsAlone() const {
    if (document_ && document_->textShowsPageTotal()) return false;
    if (postRenderingPassNeeds() & (kPassReadsLines | kPassTargets)) return false;
    for (const Ref<TQPlannedFlachta>& flachta : flachtas())
        for (const Ref<TQPlannedColumn>& column : flachta->columns())
            if (column->columnStatus().fHasAutotitles) return false;
    // Blank pages are rendered without header or footer, so there is no such text left to check.
    if (isBlank_ || !pageModel_) return true;
    const Ref<const TQSpreadPartAttributes> part = pageModel_->spreadPartAttributes();
    if (!part) return true;
    const TQHooterSpace space = pageModel_->getHooterSpace();
    const auto showsTotal = [](const Ref<const AttributedString>& text) {
        return text && containesTotalNumberOfPagesCharacter(*text);
    };
    // Header or footer text counts only if the page really has that area; a total in a hidden
    // header does not matter.
    return !(space.hasHeader && showsTotal(part->headerText())) && !(space.hasFooter && showsTotal(part->footerText()));
}

// Pending offset moves are settled first, while the columns still have their lines. Dropping the
// start state means later calls of moveOffsets skip it.
void TQPlannedPage::releaseLines() {
    settleOffsets();
    for (const Ref<TQPlannedFlachta>& flachta : flachtas_) flachta->releaseLines();
    startState_.reset();
    linesReleased_ = true;
}

TQTextProviders TQPlannedPage::floatingTextProviders() const {
    if (!document_) return {};
    return {.variableProvider = document_->variableProvider(),
            .autotitleResolver = document_->autotitleResolver(),
            .xrefResolver = document_->xrefResolver()};
}

// Builds a new rendered page from the plan. Without a document the providers are null and the page
// total is 0; without a page model the result is made from an empty spec.
Ref<TQRenderedPage> TQPlannedPage::makeRenderedPage() const {
    TQRenderedPageSpec spec;
    if (!pageModel_) return makeRef<TQRenderedPage>(std::move(spec));
    const TQPlannedPageOwner* doc = document_;
    if (!isBlank_) {
        const TQHooterSpace space = pageModel_->getHooterSpace();
        const TQHooterGenerationContext context{
            .variableProvider = doc ? doc->variableProvider() : nullptr,
            .layoutOwner = doc ? doc->layoutProcessOwner() : nullptr,
            .totalNumberOfPages = doc ? doc->lastFlowPageCount() : 0,
            .autotitleResolver = doc ? doc->autotitleResolver() : nullptr,
            .autotitleHooterResolver = doc ? doc->autotitleHooterResolver() : nullptr,
        };
        // The generated frame may be null even when the area exists; otherwise it gets the height
        // that was reserved for it in the layout.
        if (space.hasHeader)
            if ((spec.headerFrame = pageModel_->generateHeader(context)))
                spec.headerFrame->setBoxHeight(space.headerHeight);
        if (space.hasFooter)
            if ((spec.footerFrame = pageModel_->generateFooter(context)))
                spec.footerFrame->setBoxHeight(space.footerHeight);
    }
    const TQNoteStreamContainer* noteStreams = doc ? doc->noteStreamContainer() : nullptr;
    const TQLayoutProcessOwner* owner = doc ? doc->layoutProcessOwner() : nullptr;
    for (const Ref<TQPlannedFlachta>& flachta : flachtas())
        spec.flachtas.push_back(flachta->makeRenderedFlachta(noteStreams, owner));
    for (const Ref<TQPlannedFloatingElement>& element : pageModel_->plannedFloatingElements()) {
        const ObjectRef rendering = element->copyRendering(floatingTextProviders(), logicalOffset());
        // A new rendering, held by this page alone.
        if (const auto* floater = objectCast<const TQFloatingElementRendering>(rendering.get()))
            spec.floatingElements.push_back(const_cast<TQFloatingElementRendering*>(floater));
    }
    spec.pageBounds = pageModel_->pageBounds();
    spec.contentBounds = pageModel_->calcContentBounds();
    if (const Ref<const TQSpreadPartAttributes> part = pageModel_->spreadPartAttributes()) {
        spec.backgroundColor = part->backgroundColor();
        spec.backgroundImage = part->backgroundImage();
    }
    spec.pageIndex = pageModel_->pageIndex();
    spec.indexInPageRange = pageModel_->indexInPageRange();
    spec.pageRangeStart = pageModel_->pageRangeStart();
    spec.pageType = pageModel_->pageType();
    auto page = makeRef<TQRenderedPage>(std::move(spec));
    // Comes last because the containers can be placed only once the page holds them all, along
    // with its bounds.
    page->positionSubContainers();
    return page;
}

// Binary search that relies on ascending page offsets. With starts 0, 100, 100, 250 and lengths
// 100, 0, 150, 50, offset 120 gives index 2. Offsets before the first page give 0 and those past
// the last start give the last page. An empty array also gives 0, so callers must check for that
// themselves.
std::uint64_t planned_page_index_for_offset_with_array(std::uint64_t offset,
                                                       std::span<const Ref<TQPlannedPage>> pages) {
    const std::uint64_t count = pages.size();
    if (count == 0) return 0;
    std::uint64_t lo = 0, hi = count;
    while (lo < hi) {
        const std::uint64_t mid = (lo + hi) / 2;
        const std::uint64_t start = pages[mid]->logicalOffset();
        if (start < offset) {
            lo = mid + 1;
        } else if (start == offset) {
            // Empty pages share their start with the page after them, so the scan goes forward to
            // the one that holds text; in the example above, offset 100 gives 2, not 1. If no page
            // from here on has text, the last one is answered.
            for (std::uint64_t i = mid; i < count; ++i)
                if (pages[i]->logicalLength() != 0) return i;
            return count - 1;
        } else {
            if (mid == 0) return 0;
            // The offset lies between two neighbouring starts, so the earlier page holds it and
            // the search can stop early.
            if (offset >= pages[mid - 1]->logicalOffset()) return mid - 1;
            hi = mid;
        }
    }
    return count - 1;
}

}  // namespace kavrit
