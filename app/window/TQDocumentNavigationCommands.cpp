// Go to Page, page scrolling, sorting the selection, pausing track changes and visiting, accepting
// and rejecting changes.

#include "app/window/TQDocumentReviewCommands.h"

#include "app/window/TQKavritDocument.h"

#include "editing/TQTextEditor.h"

#include "model/strings/TQAnnotationLocation.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"

#include <algorithm>

namespace kavrit {

namespace {

// Annotation locations of type 1 are revisions.
constexpr std::int32_t kRevisionLocationType = 1;

}  // namespace

// ---- Go to Page

bool TQDocumentReviewCommands::canGotoPage() const {
    const TQTextDocumentView* view = document_.documentView();
    return view && view->pageCount() > 0;
}

void TQDocumentReviewCommands::gotoPage() {
    TQTextDocumentView* view = document_.documentView();
    if (!view || view->pageCount() == 0) return;
    const std::uint64_t last = view->pageCount() - 1;
    const std::uint64_t proposed =
        lastGoToPage_ != kNotFound ? std::min(lastGoToPage_, last) : view->getVisiblePageIndex();
    const double answer = panels_->runGotoPagePanel(double(proposed + 1), window());
    if (answer == -1) return;
    const double index = std::clamp(answer - 1, 0.0, double(last));
    lastGoToPage_ = std::uint64_t(index);
    view->scrollToPage(lastGoToPage_, true);
}

// ---- Sorting

TQTextEditor* TQDocumentReviewCommands::sortingEditor() const {
    TQTextEditor* text = model().editor().currentEventResponderEditor();
    return text && text->canSort() ? text : nullptr;
}

void TQDocumentReviewCommands::sort(bool ascending) {
    TQTextEditor* editor = sortingEditor();
    if (!editor) return;
    TQSortingOptions options =
        ascending ? TQSortingOptions::defaultAscendingSortOptions() : TQSortingOptions::defaultDescendingSortOptions();
    options.sortItemDelimterType = editor->preferredSortItemDelimiter();
    editor->sortSelectionWithOptions(options);
}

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
    return document_.editingEnabled() && model().trackChangesMode() != 0;
}

void TQDocumentReviewCommands::pauseTrackingChanges() {
    const std::int32_t mode = model().trackChangesMode();
    if (mode == 1) model().setTrackChangesMode(2);
    if (mode == 2) model().setTrackChangesMode(1);
}

bool TQDocumentReviewCommands::canVisitChanges() const { return model().currentDocumentTextRange() != nullptr; }

bool TQDocumentReviewCommands::jumpToNextRevisionOfAuthor(const TQChangeAuthor* author, bool forward) {
    TQKavritDocumentModel& model = this->model();
    const Ref<const TQDocumentTextRange> current = model.currentDocumentTextRange();
    const std::uint64_t length = model.textWrapper().length();
    if (!current || length == 0) return false;
    // The revisions of the main text in text order.
    TQAnnotationLocationArray all =
        model.collectAnnotationLocationsForDocumentTextRange(*TQDocumentTextRange::plainRange(Range{0, length}));
    std::vector<Ref<const TQAnnotationLocation>> revisions;
    for (const Ref<const TQAnnotationLocation>& location : all)
        if (location->locationType() == kRevisionLocationType && location->documentTextRange() &&
            (!author || location->changeAuthor().get() == author))
            revisions.push_back(location);
    if (revisions.empty()) return false;
    std::stable_sort(revisions.begin(), revisions.end(), [](const auto& a, const auto& b) {
        return a->documentTextRange()->fineRange().location < b->documentTextRange()->fineRange().location;
    });
    // Where the selection stands in the main text: a selection in another part counts from its
    // start (forward) or its end (backward).
    const bool inMain = current->documentPart()->type() == kDP_MainColumn;
    const Range selection = inMain ? current->fineRange() : Range{forward ? 0 : length, 0};
    Ref<const TQAnnotationLocation> found;
    if (forward) {
        for (const auto& revision : revisions) {
            const Range r = revision->documentTextRange()->fineRange();
            if (r.location > selection.location || (r.location == selection.location && selection.length == 0)) {
                found = revision;
                break;
            }
        }
        if (!found) found = revisions.front();
    } else {
        for (auto it = revisions.rbegin(); it != revisions.rend(); ++it) {
            if ((*it)->documentTextRange()->fineRange().location < selection.location) {
                found = *it;
                break;
            }
        }
        if (!found) found = revisions.back();
    }
    // Wrapping onto the one revision already selected finds nothing new.
    const Range target = found->documentTextRange()->fineRange();
    if (inMain && target.location == selection.location && target.length == selection.length) return false;
    model.selectDocumentTextRange(found->documentTextRange().get(), kTQScrollAlways, true);
    return true;
}

bool TQDocumentReviewCommands::nextChange(bool forward) {
    const Ref<const TQChangeAuthor> visible = model().visibleChangeAuthor();
    return jumpToNextRevisionOfAuthor(visible.get(), forward);
}

bool TQDocumentReviewCommands::canAcceptOrRejectChange() const {
    return document_.editingEnabled() && model().currentDocumentTextRange() != nullptr;
}

void TQDocumentReviewCommands::acceptOrRejectChange(bool accept) {
    TQKavritDocumentModel& model = this->model();
    const Ref<const TQDocumentTextRange> current = model.currentDocumentTextRange();
    if (!current || current->inlineType() != TQInlineLocationType::Plain) return panels_->beep();
    const Range selection = current->fineRange();
    // The revision under the selection's start.
    const Ref<const TQDocumentTextRange> around = current->locationBySettingFineRange(
        Range{selection.location > 0 ? selection.location - 1 : 0, std::max<std::uint64_t>(selection.length, 2)});
    for (const Ref<const TQAnnotationLocation>& location :
         model.collectAnnotationLocationsForDocumentTextRange(*around)) {
        if (location->locationType() != kRevisionLocationType || !location->documentTextRange()) continue;
        const Range r = location->documentTextRange()->fineRange();
        if (r.location <= selection.location && selection.location <= r.location + r.length) {
            if (accept)
                model.acceptAnnotationLocation(*location);
            else
                model.rejectAnnotationLocation(*location);
            return;
        }
    }
    panels_->beep();
}

void TQDocumentReviewCommands::registerNavigationCommands() {
    add(
        QStringLiteral("gotoPage:"), [this] { gotoPage(); }, [this] { return canGotoPage(); });
    const auto viewCommand = [this](void (TQTextDocumentView::*scroll)()) {
        return [this, scroll] {
            if (TQTextDocumentView* view = document_.documentView()) (view->*scroll)();
        };
    };
    const auto hasView = [this] { return document_.documentView() != nullptr; };
    add(QStringLiteral("scrollPageUp:"), viewCommand(&TQTextDocumentView::actualPageUp), hasView);
    add(QStringLiteral("scrollPageDown:"), viewCommand(&TQTextDocumentView::actualPageDown), hasView);
    add(QStringLiteral("scrollToBeginningOfDocument:"), viewCommand(&TQTextDocumentView::scrollToBeginningOfDocument),
        hasView);
    add(QStringLiteral("scrollToEndOfDocument:"), viewCommand(&TQTextDocumentView::scrollToEndOfDocument), hasView);

    const auto canSort = [this] { return document_.editingEnabled() && this->canSort(); };
    add(
        QStringLiteral("kavritSort_sortAscending:"), [this] { sort(true); }, canSort);
    add(
        QStringLiteral("kavritSort_sortDescending:"), [this] { sort(false); }, canSort);
    add(
        QStringLiteral("kavritSort_advancedSort:"), [this] { advancedSort(); }, canSort);
    add(
        QStringLiteral("kavritSort_repeatLastSort:"), [this] { repeatLastSort(); },
        [this] { return document_.editingEnabled() && canRepeatLastSort(); });

    add(
        QStringLiteral("pauseTrackingChanges:"), [this] { pauseTrackingChanges(); },
        [this] { return canPauseTrackingChanges(); },
        [this] {
            return TQCommandValidation{
                .title = model().trackChangesMode() == 2
                             ? QCoreApplication::translate("TQKavritDocument", "Resume Tracking Changes")
                             : QCoreApplication::translate("TQKavritDocument", "Pause Tracking Changes")};
        });
    add(
        QStringLiteral("nextChange:"), [this] { nextChange(true); }, [this] { return canVisitChanges(); });
    add(
        QStringLiteral("previousChange:"), [this] { nextChange(false); }, [this] { return canVisitChanges(); });
    add(
        QStringLiteral("acceptChange:"), [this] { acceptOrRejectChange(true); },
        [this] { return canAcceptOrRejectChange(); });
    add(
        QStringLiteral("rejectChange:"), [this] { acceptOrRejectChange(false); },
        [this] { return canAcceptOrRejectChange(); });
}

}  // namespace kavrit
