// Go to Page, page scrolling, sorting the selection, pausing track changes and visiting, accepting
// and rejecting changes.

#include "app/window/TQDocumentReviewCommands.h"

#include "app/window/WindowTr.h"

#include "app/window/TQAnnotationLocationEnumerator.h"
#include "app/window/TQKavritDocument.h"

#include "app/views/TQPageView.h"
#include "app/views/TQTextDocumentView.h"

#include "controller/TQDocumentTrackChanges.h"

#include "editing/TQTextEditor.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "model/strings/TQAnnotationLocation.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"

#include <QCoreApplication>

#include <algorithm>

namespace kavrit {

namespace {

// Annotation locations of type 1 are revisions.
constexpr std::int32_t kRevisionLocationType = 1;

// The page views' locations: the main text, notes, headers, footers and comments of each page.
class PageAnnotations final : public TQAnnotationLocationEnumeratorOwner {
public:
    explicit PageAnnotations(TQTextDocumentView& view) : view_(view) {}
    std::uint64_t annotationPageCount() override { return view_.pageViews().size(); }
    std::vector<Ref<const TQAnnotationLocation>> annotationLocationsOfPage(std::uint64_t pageIndex) override {
        return pageIndex < view_.pageViews().size() ? view_.pageViews()[std::size_t(pageIndex)]->annotationLocations()
                                                    : std::vector<Ref<const TQAnnotationLocation>>{};
    }

private:
    TQTextDocumentView& view_;
};

}  // namespace

// ---- Go to Page

bool TQDocumentReviewCommands::canGotoPage() const {
    const TQTextDocumentView* view = document_.documentView();
    return view && view->pageCount() > 0;
}

// The panel counts pages from one, while the view and lastGoToPage_ count from zero, hence the + 1
// on the way out and the - 1 on the way back.
void TQDocumentReviewCommands::gotoPage() {
    TQTextDocumentView* view = document_.documentView();
    if (!view || view->pageCount() == 0) return;
    const std::uint64_t last = view->pageCount() - 1;
    // Proposes the page of the last jump, or the visible page if there was none. The limit matters
    // when the document has shrunk: with index 9 remembered and 5 pages left, last is 4 and the
    // panel shows 5.
    const std::uint64_t proposed =
        lastGoToPage_ != kNotFound ? std::min(lastGoToPage_, last) : view->getVisiblePageIndex();
    const double answer = panels_->runGotoPagePanel(double(proposed + 1), window());
    if (answer == -1) return;
    // An answer of -1 has already returned as a cancel. The rest is clamped while still a double,
    // since a negative value must not be converted to unsigned. With 5 pages, 0 gives index 0, 99
    // gives index 4, and 2.7 is cut to index 1.
    const double index = std::clamp(answer - 1, 0.0, double(last));
    lastGoToPage_ = std::uint64_t(index);
    view->scrollToPage(lastGoToPage_, true);
}

// ---- Sorting

TQTextEditor* TQDocumentReviewCommands::sortingEditor() const {
    // The sort methods here get their editor from this method, so null means that there is no text
    // editor or that it cannot sort now.
    TQTextEditor* text = model().editor().currentEventResponderEditor();
    return text && text->canSort() ? text : nullptr;
}

void TQDocumentReviewCommands::sort(bool ascending) {
    TQTextEditor* editor = sortingEditor();
    if (!editor) return;
    TQSortingOptions options =
        ascending ? TQSortingOptions::defaultAscendingSortOptions() : TQSortingOptions::defaultDescendingSortOptions();
    // The editor's preferred delimiter replaces the one in the defaults. Unlike advancedSort, this
    // method does not store its options as the last ones.
    options.sortItemDelimterType = editor->preferredSortItemDelimiter();
    editor->sortSelectionWithOptions(options);
}

// The dialog opens with the last options used, or the ascending defaults the first time.
// Cancelling it leaves both the text and the stored options as they were.
void TQDocumentReviewCommands::advancedSort() {
    TQTextEditor* editor = sortingEditor();
    if (!editor) return;
    const TQSortingOptions start =
        TQSortingOptions::lastSortingOptions().value_or(TQSortingOptions::defaultAscendingSortOptions());
    const std::int32_t preferred = editor->preferredSortItemDelimiter();
    const std::optional<TQSortingOptions> chosen =
        panels_->runSortDialog(start, preferred == 5 || preferred == 6, window());
    if (!chosen) return;
    // The dialog may have run events; the editor is asked for again.
    if (TQTextEditor* now = sortingEditor()) now->sortSelectionWithOptions(*chosen);
    // Stored even if the editor could no longer sort after the dialog, so the choice is offered
    // next time. The options belong to TQSortingOptions and not to this document.
    TQSortingOptions::setLastSortingOptions(*chosen);
}

bool TQDocumentReviewCommands::canRepeatLastSort() const {
    return canSort() && TQSortingOptions::lastSortingOptions().has_value();
}

void TQDocumentReviewCommands::repeatLastSort() {
    const std::optional<TQSortingOptions> last = TQSortingOptions::lastSortingOptions();
    if (TQTextEditor* editor = sortingEditor(); editor && last) editor->sortSelectionWithOptions(*last);
}

// ---- Track changes

bool TQDocumentReviewCommands::canPauseTrackingChanges() const {
    return document_.editingEnabled() && model().trackChanges().trackChangesMode() != 0;
}

// Swaps modes 1 and 2 and leaves others alone. The mode is read once beforehand; reading it again
// for the second test would switch 1 to 2 and straight back.
void TQDocumentReviewCommands::pauseTrackingChanges() {
    const std::int32_t mode = model().trackChanges().trackChangesMode();
    if (mode == 1) model().trackChanges().setTrackChangesMode(2);
    if (mode == 2) model().trackChanges().setTrackChangesMode(1);
}

bool TQDocumentReviewCommands::canVisitChanges() const { return model().currentDocumentTextRange() != nullptr; }

// Selects the nearest revision in the given direction and returns true, or returns false with the
// selection unchanged. A null author accepts revisions by anyone. The walk starts on the page of
// the selection, at the position its annotation locations give for it.
bool TQDocumentReviewCommands::jumpToNextRevisionOfAuthor(const TQChangeAuthor* author, bool forward) {
    TQTextDocumentView* view = document_.documentView();
    Ref<const TQDocumentTextRange> current = model().currentDocumentTextRange();
    if (!view || !current || view->pageViews().empty()) return false;
    std::uint64_t pageIndex = view->pageIndexAtDocumentLocation(*current);
    if (pageIndex >= view->pageViews().size() && current->inlineType() != TQInlineLocationType::Plain) {
        // Inside a comment or an inline's text: where the inline stands.
        current = current->locationBySteppingOutOfInline();
        pageIndex = view->pageIndexAtDocumentLocation(*current);
    }
    // A selection that still maps to no page view falls back to the visible page, and that index
    // is checked too before it is used as a subscript.
    if (pageIndex >= view->pageViews().size()) pageIndex = view->getVisiblePageIndex();
    if (pageIndex >= view->pageViews().size()) return false;
    bool exact = false;
    const std::uint64_t index =
        view->pageViews()[std::size_t(pageIndex)]->indexOfAnnotationLocationCorrespondingToDocumentTextRange(current,
                                                                                                             &exact);
    // The index is of the first location at or after the selection. Unless it is the selection
    // itself, forward it comes first and backward last (the walk starts just before it); the
    // selection's own revision comes last of all.
    PageAnnotations pages(*view);
    // Signed, because the start can be -1: going backward from a selection that lies before the
    // page's first location gives index 0 minus 1. With index 3 and no exact match, forward starts
    // at 3 and backward at 2.
    const std::int64_t at = std::int64_t(index);
    TQAnnotationLocationEnumerator walk(pages, pageIndex, forward || exact ? at : at - 1, forward, !exact);
    while (const Ref<const TQAnnotationLocation> location = walk.nextAnnotation()) {
        if (location->locationType() != kRevisionLocationType || !location->documentTextRange()) continue;
        // Authors are compared by address, so the caller must pass the object that the revisions
        // themselves refer to.
        if (author && location->changeAuthor().get() != author) continue;
        document_.selectAnnotationLocation(*location);
        return true;
    }
    return false;
}

bool TQDocumentReviewCommands::nextChange(bool forward) {
    const Ref<const TQChangeAuthor> visible = model().trackChanges().visibleChangeAuthor();
    return jumpToNextRevisionOfAuthor(visible.get(), forward);
}

bool TQDocumentReviewCommands::canAcceptOrRejectChange() const {
    return document_.editingEnabled() && model().currentDocumentTextRange() != nullptr;
}

// Handles one revision, the first collected that touches the selection's start, and beeps if there
// is none. A selection inside an inline's text is refused with a beep as well.
void TQDocumentReviewCommands::acceptOrRejectChange(bool accept) {
    TQKavritDocumentModel& model = this->model();
    const Ref<const TQDocumentTextRange> current = model.currentDocumentTextRange();
    if (!current || current->inlineType() != TQInlineLocationType::Plain) return panels_->beep();
    const Range selection = current->fineRange();
    // The revision under the selection's start.
    const Ref<const TQDocumentTextRange> around = current->locationBySettingFineRange(
        Range{selection.location > 0 ? selection.location - 1 : 0, std::max<std::uint64_t>(selection.length, 2)});
    // The range asked for starts one character early and is at least two long, so that revisions
    // on either side of a caret are collected. A caret at 10 gives location 9, length 2, which
    // covers characters 9 and 10; a caret at 0 gives 0 and 2.
    for (const Ref<const TQAnnotationLocation>& location :
         model.trackChanges().collectAnnotationLocationsForDocumentTextRange(*around)) {
        if (location->locationType() != kRevisionLocationType || !location->documentTextRange()) continue;
        const Range r = location->documentTextRange()->fineRange();
        // Both ends count as inside. A revision at 5 of length 5 still matches a caret at 10,
        // directly behind its last character. The wider range above can also bring in revisions
        // that do not touch the start, and this test drops them.
        if (r.location <= selection.location && selection.location <= r.location + r.length) {
            if (accept)
                model.trackChanges().acceptAnnotationLocation(*location);
            else
                model.trackChanges().rejectAnnotationLocation(*location);
            return;
        }
    }
    panels_->beep();
}

void TQDocumentReviewCommands::registerNavigationCommands() {
    add(
        TQCommandId::GotoPage, [this] { gotoPage(); }, [this] { return canGotoPage(); });
    // Makes a command from a scroll method of the view. The method pointer is captured by value
    // because the command outlives this function, and the view is fetched when the command runs,
    // as it may be null or another one by then.
    const auto viewCommand = [this](void (TQTextDocumentView::*scroll)()) {
        return [this, scroll] {
            if (TQTextDocumentView* view = document_.documentView()) (view->*scroll)();
        };
    };
    const auto hasView = [this] { return document_.documentView() != nullptr; };
    add(TQCommandId::ScrollPageUp, viewCommand(&TQTextDocumentView::actualPageUp), hasView);
    add(TQCommandId::ScrollPageDown, viewCommand(&TQTextDocumentView::actualPageDown), hasView);
    add(TQCommandId::ScrollToBeginningOfDocument, viewCommand(&TQTextDocumentView::scrollToBeginningOfDocument),
        hasView);
    add(TQCommandId::ScrollToEndOfDocument, viewCommand(&TQTextDocumentView::scrollToEndOfDocument), hasView);

    // Adds the editing check that the member canSort is not asked for here. The explicit this-> is
    // needed, since the plain name would refer to the lambda being declared.
    const auto canSort = [this] { return document_.editingEnabled() && this->canSort(); };
    add(
        TQCommandId::SortAscending, [this] { sort(true); }, canSort);
    add(
        TQCommandId::SortDescending, [this] { sort(false); }, canSort);
    add(
        TQCommandId::AdvancedSort, [this] { advancedSort(); }, canSort);
    add(
        TQCommandId::RepeatLastSort, [this] { repeatLastSort(); },
        [this] { return document_.editingEnabled() && canRepeatLastSort(); });

    // The last callback supplies the menu title: mode 2 is the paused state, so the item then
    // offers to resume. The command itself is disabled in mode 0.
    add(
        TQCommandId::PauseTrackingChanges, [this] { pauseTrackingChanges(); },
        [this] { return canPauseTrackingChanges(); },
        [this] {
            return TQCommandValidation{.title = model().trackChanges().trackChangesMode() == 2
                                                    ? WindowTr::tr("Resume Tracking Changes")
                                                    : WindowTr::tr("Pause Tracking Changes")};
        });
    // Visiting changes needs only a current text range, so it works without editing, whereas
    // accepting and rejecting below also require editing to be enabled.
    add(
        TQCommandId::NextChange, [this] { nextChange(true); }, [this] { return canVisitChanges(); });
    add(
        TQCommandId::PreviousChange, [this] { nextChange(false); }, [this] { return canVisitChanges(); });
    add(
        TQCommandId::AcceptChange, [this] { acceptOrRejectChange(true); },
        [this] { return canAcceptOrRejectChange(); });
    add(
        TQCommandId::RejectChange, [this] { acceptOrRejectChange(false); },
        [this] { return canAcceptOrRejectChange(); });
}

}  // namespace kavrit
