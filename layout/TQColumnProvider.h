#pragma once
// The column provider: the one current column the layout loop fills, and behind it the planned
// pages, their flachtas and columns, made in document order from the page provider's page models.
// It carries out every break the loop meets: the end of a column (the next column of the flachta,
// or a new page with a flachta of the same section), a page break, a page-style break (a new page
// range: a blank page first when the range must start on the other side, the first page's number
// raised by one when a restart gives the wrong parity), a section break (on the same page as an
// experimental flachta the loop may abandon, when room is left and the loop allows it; otherwise
// on the next, next even or next odd page, with a blank page where needed) and a column break. It
// keeps the engine state snapshot handed over with each new flachta (told when its flachta opened
// a page), and answers page-number questions for the lines being set: the current page's number,
// and "#" for the total, which does not exist while laying out.
//
// A flachta that does not fit on a page is not made (the one before stays current); on a fresh
// page only a page without content height fails. Offsets are text offsets of the main text. One
// provider serves one layout run on one thread; its planned pages are the run's result.

#include "layout/TQEffectiveSectionAttributesConcrete.h"
#include "layout/TQListSymbol.h"
#include "layout/TQNoteState.h"
#include "layout/TQPageMap.h"
#include "layout/TQPlanSplice.h"
#include "layout/TQPlannedPage.h"

#include "shaping/TQGlyphGenerationServices.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kavrit {

class TQTextModel;
class TQXReferenceResolver;

// The layout state saved at a flachta's start.
class TQEngineStateSnapshot : public Object {
public:
    // The flachta opened a page: note numbers that restart on every page restart in the state the
    // loop will resume from.
    virtual void didCrossPages() = 0;
};

class TQEngineStateSnapshotImp final : public TQEngineStateSnapshot {
public:
    // initWithNoteState:listStatus:lastLine: the states are copied, the line kept.
    TQEngineStateSnapshotImp(const TQNoteState& noteState, const TQListStatus& listStatus,
                             Ref<const TQLineStrike> lastLine)
        : noteState_(noteState), listStatus_(listStatus), lastLine_(std::move(lastLine)) {}
    const TQNoteState& noteState() const { return noteState_; }
    const TQListStatus& listStatus() const { return listStatus_; }
    const Ref<const TQLineStrike>& lastLine() const { return lastLine_; }
    void didCrossPages() override { noteState_.startNewPageAndStoreState(); }
    QString className() const override { return QStringLiteral("TQEngineStateSnapshotImp"); }

private:
    TQNoteState noteState_;
    TQListStatus listStatus_;
    Ref<const TQLineStrike> lastLine_;
};

using TQPlannedPages = std::vector<Ref<TQPlannedPage>>;

// The page a line opened (TQColumnProvider::pageOpenedBy): null page when it opened none.
struct TQOpenedPage {
    TQPlannedPage* page = nullptr;
    std::uint64_t pageIndex = 0;
    // The offset the current section's attributes come from, and the next page's number.
    std::uint64_t sectionStart = 0;
    std::int64_t nextPageNumber = 0;
};

class TQColumnProvider : public TQPageInfoProvider {
public:
    virtual void columnProviderStart(const Ref<TQEngineStateSnapshot>& snapshot) = 0;
    virtual void columnProviderEnd(std::uint64_t offset) = 0;
    // The column before the last column step (null after a break), and whether that step opened
    // a page.
    virtual TQPlannedColumn* previousColumn(bool* didCrossPages) const = 0;
    virtual TQPlannedColumn* currentColumn() const = 0;
    // The current column is full at offset: the next column; true when a page was started.
    virtual bool flushCurrentColumn(std::uint64_t offset, const Ref<TQEngineStateSnapshot>& snapshot) = 0;
    virtual void pageBreak(std::uint64_t offset, const Ref<TQEngineStateSnapshot>& snapshot) = 0;
    virtual void pageStyleBreak(std::uint64_t offset, const Ref<TQEngineStateSnapshot>& snapshot) = 0;
    virtual void sectionBreak(std::uint64_t offset, const Ref<TQEngineStateSnapshot>& snapshot,
                              bool continueWithPage) = 0;
    virtual bool columnBreak(std::uint64_t offset, const Ref<TQEngineStateSnapshot>& snapshot) = 0;
    virtual void abandonCurrentFlachta(const Ref<TQEngineStateSnapshot>& snapshot) = 0;
    virtual TQPlannedFlachta* currentLayoutFlachta() const = 0;
    virtual std::uint64_t currentColumnIndex() const = 0;
    virtual const Ref<TQEngineStateSnapshot>& engineStateSnapshot() const = 0;
    virtual void abandonPreviousColumnFlachta(const Ref<TQEngineStateSnapshot>& snapshot) = 0;
    // The pages begun so far (0 for a provider that does not count them).
    virtual std::uint64_t pageCount() const { return 0; }
    // The current page when the line is the only thing in the first column of its only flachta.
    virtual TQOpenedPage pageOpenedBy(const TQLineStrike& line) const {
        (void)line;
        return {};
    }
    // The current page (the one at the index) and all after it are the splice's previous pages;
    // the run ends. Providers that cannot do this keep going.
    virtual bool takeRestOfPlan(const TQPlanSplice& splice, std::uint64_t fromIndex) {
        (void)splice;
        (void)fromIndex;
        return false;
    }
    // Starts the run at the splice's previous page of the index, in place of columnProviderStart:
    // the pages before it as they were, the page models walked to it, the page opened again with
    // its recorded first line. False (nothing changed) when that cannot be done.
    virtual bool resumeAt(const TQPlanSplice& splice, std::uint64_t pageIndex) {
        (void)splice;
        (void)pageIndex;
        return false;
    }
};

class TQColumnProviderImp final : public TQColumnProvider {
public:
    // initWithTextModel:pageMap:xrefResolver:editableHooter...: the model, map and resolver must
    // outlive the provider.
    TQColumnProviderImp(const TQTextModel& textModel, TQPageMap& pageMap, const TQXReferenceResolver* xrefResolver,
                        TQEditableHooter editableHooter = {});
    // What the text of the floating text boxes of each new page is laid out with, as the page
    // starts, so that their headings are numbered before the page's lines are built (null: not then).
    void setFloatingTextProviders(const TQTextProviders& providers) { floatingTextProviders_ = providers; }
    // The page count the page-total fields of the text show (0: unknown).
    void setPageTotal(std::uint64_t total) { pageTotal_ = total; }

    // ---- TQPageInfoProvider
    QString getPageNumberString() const override;
    // The last page's number in the current page's numbering, of the page total set ("#" while
    // none is: the first flow of a document).
    QString getTotalPageNumberString() const override;

    // ---- TQColumnProvider
    void columnProviderStart(const Ref<TQEngineStateSnapshot>& snapshot) override;
    void columnProviderEnd(std::uint64_t offset) override;
    TQPlannedColumn* previousColumn(bool* didCrossPages) const override;
    TQPlannedColumn* currentColumn() const override { return currentColumn_; }
    bool flushCurrentColumn(std::uint64_t offset, const Ref<TQEngineStateSnapshot>& snapshot) override;
    void pageBreak(std::uint64_t offset, const Ref<TQEngineStateSnapshot>& snapshot) override;
    void pageStyleBreak(std::uint64_t offset, const Ref<TQEngineStateSnapshot>& snapshot) override;
    void sectionBreak(std::uint64_t offset, const Ref<TQEngineStateSnapshot>& snapshot, bool continueWithPage) override;
    bool columnBreak(std::uint64_t offset, const Ref<TQEngineStateSnapshot>& snapshot) override {
        return flushCurrentColumn(offset, snapshot);
    }
    void abandonCurrentFlachta(const Ref<TQEngineStateSnapshot>& snapshot) override;
    TQPlannedFlachta* currentLayoutFlachta() const override { return currentFlachta_; }
    std::uint64_t currentColumnIndex() const override { return currentColumnIndex_; }
    const Ref<TQEngineStateSnapshot>& engineStateSnapshot() const override { return currentEngineStateSnapshot_; }
    void abandonPreviousColumnFlachta(const Ref<TQEngineStateSnapshot>& snapshot) override;
    TQOpenedPage pageOpenedBy(const TQLineStrike& line) const override;
    bool takeRestOfPlan(const TQPlanSplice& splice, std::uint64_t fromIndex) override;
    bool resumeAt(const TQPlanSplice& splice, std::uint64_t pageIndex) override;

    std::uint64_t pageCount() const override { return plannedPages_.size(); }
    const TQPlannedPages& plannedPages() const { return plannedPages_; }
    TQPlannedPages takePlannedPages() { return std::move(plannedPages_); }
    // Told, as each page opens, how many pages from the first no later line can reach: all but
    // the page just opened and the one before it (whose last flachta the loop may still abandon).
    void setPagesFinished(std::function<void(const TQPlannedPages& pages, std::uint64_t count)> told) {
        pagesFinished_ = std::move(told);
    }
    TQPlannedPage* currentPage() const { return currentPage_; }
    const TQEffectiveSectionAttributesConcrete* currentSectionAttributes() const {
        return currentSectionAttributes_.get();
    }

private:
    void setupDeviderHeights();
    void loadNextPage(std::uint64_t offset);
    void loadSectionAttributes();
    bool addFlachta(const Ref<TQEngineStateSnapshot>& snapshot, bool firstInSection);
    void addBlankPage(std::uint64_t offset);
    // The page map's models handed out again, numbered as before, through previous[pageIndex];
    // that page's, or none when the map no longer holds the same.
    Ref<TQNewPageModel> sameModelsThrough(const TQPlannedPages& previous, std::uint64_t pageIndex);
    void resetColumns();
    void setCurrentFlachtaNominalOffset(std::uint64_t offset);
    const Dictionary& attributesAt(std::uint64_t offset) const;

    const TQTextModel* textModel_;
    TQPageMap* pageMap_;
    TQPageProvider pageProvider_;
    std::optional<TQTextProviders> floatingTextProviders_;
    Ref<TQEffectiveSectionAttributesConcrete> currentSectionAttributes_;
    TQPlannedPage* currentPage_ = nullptr;
    Ref<TQEngineStateSnapshot> currentEngineStateSnapshot_;
    TQPlannedFlachta* currentFlachta_ = nullptr;
    TQPlannedColumn* currentColumn_ = nullptr;
    std::uint64_t numOfColumnsInFlachta_ = 0;
    std::uint64_t currentColumnIndex_ = 0;
    std::uint64_t currentColumnOffset_ = 0;
    TQPlannedColumn* previousColumn_ = nullptr;
    bool didCrossPagesForPreviousColumn_ = false;
    TQPlannedPages plannedPages_;
    std::function<void(const TQPlannedPages&, std::uint64_t)> pagesFinished_;
    std::uint64_t pageTotal_ = 0;
    // The rest of the plan came from the previous run: nothing is laid out or closed any more.
    bool tookRestOfPlan_ = false;
    double maxNoteHeightPercent_ = 100;
    double footnoteDeviderHeight_ = 0;
    double bottomnoteDeviderHeight_ = 0;
    double endnoteDeviderHeight_ = 0;
};

}  // namespace kavrit
