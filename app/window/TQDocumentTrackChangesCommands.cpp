// The track-changes switch of the toolbar and the strip: on at once, off only without tracked
// changes (else the exit sheet asks to accept or reject all first).

#include "app/window/TQDocumentReviewCommands.h"

#include "app/window/WindowTr.h"

#include "app/window/TQKavritDocument.h"

#include "controller/TQDocumentTrackChanges.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "model/content/TQTrackChangesDisplayMode.h"

#include <QCoreApplication>

namespace kavrit {

// Switches change tracking on and off for two commands that share one handler, one enabling test
// and one title. trackChangesButton() reads the mode, flushes the editor, then either changes the
// mode or runs the exit sheet, whose return code goes to exitTrackChangesSheetEnded().
bool TQDocumentReviewCommands::canSwitchTrackChanges() const { return document_.editingEnabled(); }

void TQDocumentReviewCommands::trackChangesButton() {
    TQKavritDocumentModel& model = this->model();
    const std::int32_t mode = model.trackChanges().trackChangesMode();
    // Comes before containsTrackedChanges(), which is therefore asked after the flush.
    model.editor().flushDocumentPartOverride(true);
    // Modes other than 0 count as on, so pressing the button in mode 2 leaves tracking instead of
    // going back to mode 1.
    if (mode != 0) {
        if (model.trackChanges().containsTrackedChanges()) {
            exitTrackChangesSheetEnded(panels_->runTrackChangesExitSheet(window()));
            return;
        }
        model.trackChanges().setTrackChangesDisplayMode(nullptr);
        model.trackChanges().setTrackChangesMode(0);
        return;
    }
    model.trackChanges().setTrackChangesDisplayMode(TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1));
    model.trackChanges().setTrackChangesMode(1);
}

// 1000 accepts all revisions and 1001 rejects them. Other codes leave the revisions alone and only
// trigger the adjustment.
void TQDocumentReviewCommands::exitTrackChangesSheetEnded(int returnCode) {
    if (returnCode == 1000 || returnCode == 1001)
        model().trackChanges().exitTrackChangesByAcceptingOrRejectingAllRevisions(returnCode == 1000);
    else
        document_.triggerTrackChangesAdjustment();
}

void TQDocumentReviewCommands::registerTrackChangesCommands() {
    // A closure, not a fixed text, so the title can follow the current mode.
    const auto title = [this] {
        return TQCommandValidation{.title = model().trackChanges().trackChangesMode() == 0
                                                ? WindowTr::tr("Activate Track Changes")
                                                : WindowTr::tr("Deactivate Track Changes")};
    };
    add(
        TQCommandId::TrackChangesButton, [this] { trackChangesButton(); }, [this] { return canSwitchTrackChanges(); },
        title);
    add(
        TQCommandId::ActivateTrackChanges, [this] { trackChangesButton(); }, [this] { return canSwitchTrackChanges(); },
        title);
}

}  // namespace kavrit
