#pragma once
// Undo grouping by the idle beat: every change made during one pass of the run loop joins one
// undo group, which closes at the next beat. A typing run keeps its group open from keystroke to
// keystroke (leaveOpen before each change), also over the beats between them; the first change
// that does not continue the run closes the group and opens a new one.

#include "base/TQIdleBeatManager.h"
#include "platform/foundation/UndoManager.h"

#include <cstdint>

namespace kavrit {

class TQUndoManager;

// Records what restores its editing position (such as the selection) into the open group at every
// change. Adopted by the document model, which asks its multipart editor to take a snapshot into
// the undo manager and passes the request on to its document; by the header and footer view; and by
// the find expression editor. Never fails.
class TQUndoManagerOwner {
public:
    virtual ~TQUndoManagerOwner() = default;
    virtual void snapshotEditingState(UndoManager* undoManager) = 0;
};

// The platform undo manager of a TQUndoManager. Its undo() goes through the owner, so that the
// Edit menu and every other caller close open groups first.
class TQNSUndoManager : public UndoManager {
public:
    QString className() const override { return QStringLiteral("TQNSUndoManager"); }
    void undo() override;
    // The undo of the platform manager itself.
    void pleaseUndoWithSugerOnTop() { UndoManager::undo(); }
    TQUndoManager* owner() const { return owner_; }
    void setOwner(TQUndoManager* owner) { owner_ = owner; }

private:
    TQUndoManager* owner_ = nullptr;  // not retained
};

class TQUndoManager : public Object, public TQIdleBeatManagerClient {
public:
    // No beat number stored in leaveOpenForBeat.
    static constexpr std::uint64_t kNoBeat = ~std::uint64_t(0);

    // The owner is not retained. Registers with the shared idle beat.
    TQUndoManager(TQUndoManagerOwner* owner, bool ignoreFirstLeaveOpen);
    ~TQUndoManager() override;
    TQUndoManager(const TQUndoManager&) = delete;
    TQUndoManager& operator=(const TQUndoManager&) = delete;

    QString className() const override { return QStringLiteral("TQUndoManager"); }

    // Called by every editing operation before it changes anything: opens a group when none is
    // open, has the owner snapshot its editing state, counts the change. The caller registers its
    // undo actions on the manager returned.
    TQNSUndoManager* willChange();
    // The coming change continues a typing run: the open group survives the current beat.
    void leaveOpen();
    // When set, the next leaveOpen() is ignored.
    void setIgnoreNextLeaveOpen(bool ignore) { ignoreNextLeaveOpen_ = ignore; }
    // Removes every action and returns the grouping state to its start.
    void reset();
    // Closes the open groups when changes were made, then undoes the last group.
    void undo();
    void redo();
    // Ends every open group (the document calls it when it is saved).
    void closeAllOpenGroups();
    TQNSUndoManager* undoManager() const { return undoManager_.get(); }

    void idleBeat() override;

    TQUndoManagerOwner* owner() const { return owner_; }
    std::uint64_t leaveOpenForBeat() const { return leaveOpenForBeat_; }
    std::uint64_t beatCount() const { return beatCount_; }
    std::uint64_t changeCount() const { return changeCount_; }
    bool ignoreNextLeaveOpen() const { return ignoreNextLeaveOpen_; }

private:
    std::uint64_t leaveOpenForBeat_ = kNoBeat;
    Ref<TQNSUndoManager> undoManager_;
    TQUndoManagerOwner* owner_;
    bool ignoreFirstLeaveOpen_;
    bool ignoreNextLeaveOpen_;
    std::uint64_t changeCount_ = 0;  // since the current group opened
    std::uint64_t beatCount_ = 0;
};

}  // namespace kavrit
