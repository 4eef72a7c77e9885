/*
 * Groups undo actions by comparing the beat stored by leaveOpen with the running beat count. An
 * edit calls leaveOpen, if it continues typing, and then willChange; idleBeat closes the group
 * unless a beat is stored. An undo on the platform manager passes through the owner, which closes
 * open groups first.
 */
#include "base/TQUndoManager.h"

namespace kavrit {

void TQNSUndoManager::undo() {
    if (owner_)
        owner_->undo();
    else
        pleaseUndoWithSugerOnTop();
}

TQUndoManager::TQUndoManager(TQUndoManagerOwner* owner, bool ignoreFirstLeaveOpen)
    : undoManager_(makeRef<TQNSUndoManager>()), owner_(owner), ignoreFirstLeaveOpen_(ignoreFirstLeaveOpen),
      ignoreNextLeaveOpen_(ignoreFirstLeaveOpen) {
    // Groups are opened and closed by hand here, so automatic grouping must be off.
    undoManager_->setGroupsByEvent(false);
    undoManager_->setOwner(this);
    TQIdleBeatManager::sharedManager()->registerForIdleBeat(this);
}

TQUndoManager::~TQUndoManager() {
    undoManager_->removeAllActions();
    TQIdleBeatManager::sharedManager()->unregisterForIdleBeat(this);
    // Whoever still holds the platform manager must not reach this object.
    undoManager_->setOwner(nullptr);
}

TQNSUndoManager* TQUndoManager::willChange() {
    // A run stored at beat 7 survives the tick to 8. The next keystroke stores 8 and joins the
    // group; a change without leaveOpen finds 7 against 8 and starts a new one.
    if (leaveOpenForBeat_ != kNoBeat && leaveOpenForBeat_ != beatCount_) {
        // A beat has passed since the typing run last continued.
        if (changeCount_ > 0) closeAllOpenGroups();
        changeCount_ = 0;
        leaveOpenForBeat_ = kNoBeat;
    }
    if (undoManager_->groupingLevel() == 0) {
        undoManager_->beginUndoGrouping();
        changeCount_ = 0;
    }
    // Needs the open group from above, and comes before the change so that the earlier editing
    // state is recorded.
    if (owner_) owner_->snapshotEditingState(undoManager_.get());
    ++changeCount_;
    return undoManager_.get();
}

void TQUndoManager::leaveOpen() {
    if (!ignoreNextLeaveOpen_) leaveOpenForBeat_ = beatCount_;
    ignoreNextLeaveOpen_ = false;
}

void TQUndoManager::idleBeat() {
    if (changeCount_ > 0 && leaveOpenForBeat_ == kNoBeat) closeAllOpenGroups();
    ++beatCount_;
}

void TQUndoManager::closeAllOpenGroups() {
    while (undoManager_->groupingLevel() > 0) undoManager_->endUndoGrouping();
    changeCount_ = 0;
}

void TQUndoManager::undo() {
    if (changeCount_ > 0) closeAllOpenGroups();
    changeCount_ = 0;
    // Calling undo() on the platform manager would lead back here without end.
    undoManager_->pleaseUndoWithSugerOnTop();
}

void TQUndoManager::redo() { undoManager_->redo(); }

void TQUndoManager::reset() {
    undoManager_->removeAllActions();
    changeCount_ = 0;
    // Cleared along with the counter, as an old beat number could match a later beat once counting
    // restarts.
    leaveOpenForBeat_ = kNoBeat;
    beatCount_ = 0;
    ignoreNextLeaveOpen_ = ignoreFirstLeaveOpen_;
}

}  // namespace kavrit
