#pragma once
// One page of the layout result: its page model and the planned flachtas laid on it, top to
// bottom. The list of planned pages is the document's page plan; it holds nothing drawable, and a
// view or an export asks a page for its TQRenderedPage when it needs one (header and footer from
// the page model, then the flachtas, then the floating elements). The plan answers where text
// landed (planned_page_index_for_offset_with_array), the room a page has left for the next
// flachta, the wrap zones of its floating elements (computed once), and feeds the pass after
// layout, which the document runs over every page in page order: a page crossing to the line
// numbering, and on a page that records anything the page's number to the cross-reference map,
// every flachta's pass, then the floating elements that are cross-reference targets.
//
// A blank page (made so that the next range or section starts on the right side) holds one dummy
// flachta and renders without header, footer or lines. The owner (the document, or the preview's
// loader) is borrowed and set after layout. Built on the layout's thread; then read by one thread
// at a time.

#include "layout/TQNewPageModel.h"
#include "layout/TQPlanSplice.h"
#include "layout/TQPlannedFlachta.h"

#include "strikes/TQRenderedPage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kavrit {

class TQDocumentPart;

// The page-level calls of the cross-reference map, beside what lines report.
class TQXRefPageRecording : public TQXRefKimboaRecording {
public:
    virtual void setCurrentPageNumberString(const QString& pageNumber, std::uint64_t pageIndex, bool isOdd) = 0;
    virtual void kambeaFloatingElement(const TQPlannedFloatingElement& element, std::uint64_t offset,
                                       const TQDocumentPart& documentPart) = 0;
};

// What a planned page asks of the document that owns the plan (the variable provider and layout
// owner of its headers and footers, its last page count, autotitle map and note streams).
class TQPlannedPageOwner {
public:
    virtual ~TQPlannedPageOwner() = default;
    virtual const TQTextVariableProvider* variableProvider() const = 0;
    virtual const TQLayoutProcessOwner* layoutProcessOwner() const = 0;
    virtual std::uint64_t lastFlowPageCount() const = 0;
    // Whether the main text shows the page total (known only once the run ends).
    virtual bool textShowsPageTotal() const { return false; }
    // The autotitle map as line building and as header layout ask it; null for none.
    virtual TQAutotitleResolver* autotitleResolver() const = 0;
    virtual TQAutotitleHooterResolver* autotitleHooterResolver() const = 0;
    virtual const TQNoteStreamContainer* noteStreamContainer() const = 0;
    // What the pages' text resolves cross references with when a page is drawn; it lives as long
    // as the document (null for none).
    virtual const TQXReferenceResolver* xrefResolver() const = 0;
};

class TQPlannedPage final : public Object {
public:
    explicit TQPlannedPage(Ref<TQNewPageModel> pageModel);

    const Ref<TQNewPageModel>& pageModel() const { return pageModel_; }
    // Settles the offsets first (moveOffsets).
    const std::vector<Ref<TQPlannedFlachta>>& flachtas() const {
        settleOffsets();
        return flachtas_;
    }
    void addFlachta(Ref<TQPlannedFlachta> flachta) { flachtas_.push_back(std::move(flachta)); }
    void removeLastFlachta() {
        if (!flachtas_.empty()) flachtas_.pop_back();
    }
    bool isBlank() const { return isBlank_; }
    void setIsBlank(bool blank) { isBlank_ = blank; }
    // Not retained.
    void setDocument(const TQPlannedPageOwner* document) { document_ = document; }
    const TQPlannedPageOwner* document() const { return document_; }
    void setNextPageLogicalOffset(std::uint64_t offset) {
        if (pageModel_) pageModel_->setNextPageLogicalOffset(offset);
    }
    // The layout state after the page's first line, when the page may take a relayout's splice.
    const std::optional<TQPageStartState>& startState() const { return startState_; }
    void setStartState(TQPageStartState state) { startState_ = std::move(state); }
    // Every text offset moved by delta (the page lies after an edit); the page range start, the
    // section start and the state's wrappable-inline mark only when at or after from (old text).
    // The page model's and the state's offsets move now; the flachtas' (their columns, the note
    // references and wrappable inline elements of their lines) when the page is next read, so
    // that a relayout does not walk every page after the edit.
    void moveOffsets(std::int64_t delta, std::uint64_t from);
    // Moves the flachtas' offsets by what moveOffsets left pending; a no-op when nothing is.
    void settleOffsets() const {
        if (unsettledDelta_ != 0) settleFlachtaOffsets();
    }

    // The content area (unflipped) less the header, the footer and the flachtas already placed.
    Rect uncoveredContentRect() const;
    // Null when no floating element wraps text.
    const Ref<TQPageWrapZones>& pageWrapZones();

    // ---- text range (empty without flachtas)
    std::uint64_t logicalOffset() const { return flachtas().empty() ? 0 : flachtas_.front()->logicalOffset(); }
    std::uint64_t logicalLength() const;
    std::uint64_t logicalEnd() const { return logicalOffset() + logicalLength(); }
    TQLineOffset startLineOffset() const;
    TQLineOffset endLineOffset() const;
    std::uint64_t countLines() const;

    void performPostRenderingPass(TQXRefPageRecording* xrefMap, TQLineNumberingState& numberingState,
                                  TQCitationMapRecording* citationMap, TQStoryPointMapRecording* storyPointMap);
    // Whether the pass does more than cross the page: the page starts a section, numbers lines,
    // holds cross-reference items, citations or story points (in its lines or in a floating text
    // box, whose text it walks after the lines), or a floating element that is a cross-reference
    // target. Answered once: a finished page's content does not change.
    bool recordsInPostRenderingPass() const { return postRenderingPassNeeds() & kPassRuns; }
    // Whether the pass records items of lines or note frames: a note frame's items read where
    // the note's reference landed, which may be on an earlier page.
    bool recordsLineItemsInPostRenderingPass() const { return postRenderingPassNeeds() & kPassReadsLines; }
    // Placed (positionSubContainers); without a document, no header or footer text variables,
    // autotitles or note streams.
    Ref<TQRenderedPage> makeRenderedPage() const;

    // Whether the page can go through the pass after layout and be drawn while the pages after it
    // are still being laid out, and be let go once drawn: its pass records nothing that reads
    // other pages (cross-reference items, citations, story points, floating targets), no outline
    // entry points into it (autotitles) and neither its header and footer nor the document's text
    // show a page total (known only once the run ends).
    bool standsAlone() const;
    // Lets every line of the page go (TQPlannedColumn::releaseLines): the page keeps its model,
    // flachtas, text range and line count, and renders without lines.
    void releaseLines();
    bool linesReleased() const { return linesReleased_; }

    QString className() const override { return QStringLiteral("TQPlannedPage"); }

private:
    // What the text of a floating text box is laid out with: the document's variables, autotitle
    // map and cross-reference resolver, which live as long as the document (the box is also laid
    // out when its page is drawn, after the flow).
    TQTextProviders floatingTextProviders() const;
    Ref<TQNewPageModel> pageModel_;
    std::vector<Ref<TQPlannedFlachta>> flachtas_;
    bool isBlank_ = false;
    Ref<TQPageWrapZones> cacheWrapZones_;
    bool cacheWrapZonesValid_ = false;
    const TQPlannedPageOwner* document_ = nullptr;
    std::optional<TQPageStartState> startState_;
    mutable std::int64_t unsettledDelta_ = 0;
    bool linesReleased_ = false;
    static constexpr std::uint8_t kPassRuns = 1, kPassReadsLines = 2, kPassKnown = 4, kPassTargets = 8;
    mutable std::uint8_t passNeeds_ = 0;

    void settleFlachtaOffsets() const;
    std::uint8_t postRenderingPassNeeds() const;
};

using TQPlannedPages = std::vector<Ref<TQPlannedPage>>;

// The index of the page that holds the offset: a binary search over the pages' offsets; a page
// starting exactly there that holds no text (a blank page) gives way to the next one that does.
std::uint64_t planned_page_index_for_offset_with_array(std::uint64_t offset, std::span<const Ref<TQPlannedPage>> pages);

}  // namespace kavrit
