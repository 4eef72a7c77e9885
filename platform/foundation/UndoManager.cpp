/*
 * Builds undo steps as trees of groups: registration appends to the innermost open group, and a
 * closing group moves into its parent or, at the top level, onto a stack. Undo and redo take a
 * group out and run it backwards inside a fresh group, so whatever the actions register becomes
 * the opposite step. The undoing and redoing flags choose the stack that step lands on, and
 * sessionBase_ tells its group apart from groups that were already open.
 */
#include "platform/foundation/UndoManager.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>

namespace kavrit {

// Looks through nested groups, so a group that holds nothing but empty groups counts as empty too.
bool UndoManager::Group::hasActions() const {
    return std::any_of(items.begin(), items.end(),
                       [](const Item& i) { return i.group ? i.group->hasActions() : bool(i.fn); });
}

void UndoManager::Group::removeTarget(const void* target) {
    for (auto& i : items)
        if (i.group) i.group->removeTarget(target);
    // Runs after the nested groups were cleaned, so those just emptied go as well. A group item
    // has a null target, hence the test on group first.
    std::erase_if(items, [target](const Item& i) { return i.group ? !i.group->hasActions() : i.target == target; });
}

UndoManager::UndoManager() = default;

UndoManager::~UndoManager() {
    // The pending perform captures this, so it must not outlive the manager.
    if (closeScheduled_)
        if (RunLoop* loop = RunLoop::existingCurrent()) loop->cancelPerformsWithTarget(this);
}

void UndoManager::post(const QString& name) { NotificationCenter::defaultCenter().postNotificationName(name, this); }

void UndoManager::push(std::vector<GroupPtr>& stack, GroupPtr g) {
    stack.push_back(std::move(g));
    // Drops the oldest steps from the front: with levels_ 3 and a fourth step pushed, one is
    // erased. Zero means no limit.
    if (levels_ > 0 && stack.size() > levels_)
        stack.erase(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(stack.size() - levels_));
}

std::size_t UndoManager::ownGroupCount() const {
    // Leaves out the groups of a running undo or redo. For a nested undo inside one open group,
    // open_ holds 2 and sessionBase_ is 1, so the answer is 1.
    return (undoing_ || redoing_) ? std::min(sessionBase_, open_.size()) : open_.size();
}

void UndoManager::beginUndoGrouping() {
    if (!open_.empty()) post(kUndoManagerCheckpointNotification);
    open_.push_back(std::make_unique<Group>());
    post(kUndoManagerDidOpenUndoGroupNotification);
}

void UndoManager::endUndoGrouping() {
    if (open_.empty())
        TQRaise(kInternalInconsistencyException,
                QStringLiteral("UndoManager::endUndoGrouping: called with no open undo group"));
    post(kUndoManagerCheckpointNotification);
    post(kUndoManagerWillCloseUndoGroupNotification);
    GroupPtr g = std::move(open_.back());
    open_.pop_back();
    // Taken after the pop, so this is the number of groups still open around the closed one.
    const std::size_t depth = open_.size();
    // A group without actions is dropped here and never becomes a step.
    if (g->hasActions()) {
        // The group that perform() opened closes at exactly sessionBase_ and goes to a stack even
        // when other groups remain open below it. Groups that the actions open close deeper and
        // nest in it as usual.
        if ((undoing_ || redoing_) && depth == sessionBase_)
            push(undoing_ ? redoStack_ : undoStack_, std::move(g));
        else if (depth > 0)
            open_.back()->items.push_back(Item{nullptr, {}, std::move(g)});
        else
            push(undoStack_, std::move(g));
    }
    post(kUndoManagerDidCloseUndoGroupNotification);
}

void UndoManager::registerUndoWithTarget(const void* target, Action fn) {
    if (!fn) TQRaise(kInvalidArgumentException, QStringLiteral("UndoManager::registerUndoWithTarget: no action"));
    if (disabled_ > 0) return;
    if (open_.empty()) {
        if (!groupsByEvent_)
            TQRaise(kInternalInconsistencyException,
                    QStringLiteral("UndoManager::registerUndoWithTarget: must begin a group before registering undo"));
        beginUndoGrouping();
        // One close is pending at a time. If undo() closes the group early and another opens
        // before the perform runs, that same perform closes the later one, so it tests the state
        // afresh instead of assuming its group is still there.
        if (!closeScheduled_) {
            closeScheduled_ = true;
            RunLoop::current().performWithOrder(kUndoCloseGroupingRunLoopOrdering, this, [this] {
                closeScheduled_ = false;
                if (groupsByEvent_ && !undoing_ && !redoing_ && !open_.empty()) endUndoGrouping();
            });
        }
    }
    // A new change makes the redo steps stale. During a redo the remaining ones still apply, and
    // during an undo the stack is about to receive a step, so both leave it alone.
    if (!undoing_ && !redoing_) redoStack_.clear();
    open_.back()->items.push_back(Item{target, std::move(fn), nullptr});
}

void UndoManager::undo() {
    if (undoing_ || redoing_)
        TQRaise(kInternalInconsistencyException, QStringLiteral("UndoManager::undo: called while undoing or redoing"));
    if (open_.size() > 1)
        TQRaise(kInternalInconsistencyException,
                QStringLiteral("UndoManager::undo: called with more than one open undo group"));
    // Turns the work in progress into the top step, which is then the one undone. If the group is
    // empty it is dropped and the step before it is undone.
    if (open_.size() == 1) endUndoGrouping();
    undoNestedGroup();
}

void UndoManager::undoNestedGroup() {
    if (undoing_ || redoing_)
        TQRaise(kInternalInconsistencyException,
                QStringLiteral("UndoManager::undoNestedGroup: called while undoing or redoing"));
    post(kUndoManagerCheckpointNotification);
    GroupPtr g;
    if (open_.empty()) {
        if (undoStack_.empty()) return;
        g = std::move(undoStack_.back());
        undoStack_.pop_back();
    } else {
        auto& items = open_.back()->items;
        if (items.empty()) return;
        // Only a closed group can be undone here. A loose action at the end raises before anything
        // is removed.
        if (!items.back().group)
            TQRaise(kInternalInconsistencyException,
                    QStringLiteral(
                        "UndoManager::undoNestedGroup: the open undo group ends with actions outside a closed group"));
        g = std::move(items.back().group);
        items.pop_back();
    }
    perform(std::move(g), Session::undoing);
}

void UndoManager::redo() {
    if (undoing_ || redoing_)
        TQRaise(kInternalInconsistencyException, QStringLiteral("UndoManager::redo: called while undoing or redoing"));
    post(kUndoManagerCheckpointNotification);
    if (redoStack_.empty()) return;
    GroupPtr g = std::move(redoStack_.back());
    redoStack_.pop_back();
    perform(std::move(g), Session::redoing);
}

void UndoManager::runReversed(Group& g) {
    // Later actions run first, and a nested group is reversed in its own place: A, [B, C], D runs
    // as D, C, B, A. The test before the decrement keeps the unsigned index from wrapping on an
    // empty group.
    for (auto i = g.items.size(); i-- > 0;) {
        Item& item = g.items[i];
        if (item.group)
            runReversed(*item.group);
        else
            item.fn();
    }
}

// Owns the group while its actions run, so an action that clears the stacks does not destroy the
// closures being executed.
void UndoManager::perform(GroupPtr g, Session session) {
    const bool undoing = session == Session::undoing;
    post(undoing ? kUndoManagerWillUndoChangeNotification : kUndoManagerWillRedoChangeNotification);
    (undoing ? undoing_ : redoing_) = true;
    // Recorded before the new group opens, so open_[sessionBase_] is that group.
    sessionBase_ = open_.size();
    beginUndoGrouping();
    // The opposite step inherits the name, so redo shows what undo showed, unless an action sets
    // another name on the way.
    open_.back()->actionName = g->actionName;
    // Whatever the actions registered goes to the other stack, also when one of them raises.
    auto finish = [this] {
        while (open_.size() > sessionBase_) endUndoGrouping();
        // Cleared only after the groups are closed, because endUndoGrouping() reads these flags to
        // choose the stack.
        undoing_ = redoing_ = false;
        sessionBase_ = 0;
    };
    try {
        runReversed(*g);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    post(undoing ? kUndoManagerDidUndoChangeNotification : kUndoManagerDidRedoChangeNotification);
}

bool UndoManager::canUndo() const {
    if (!undoStack_.empty()) return true;
    // Actions in groups opened before any running session count, as undo() could turn them into a
    // step.
    const std::size_t n = ownGroupCount();
    for (std::size_t i = 0; i < n; ++i)
        if (open_[i]->hasActions()) return true;
    return false;
}

bool UndoManager::canRedo() {
    post(kUndoManagerCheckpointNotification);
    return !redoStack_.empty();
}

void UndoManager::setActionName(const QString& name) {
    if (undoing_ || redoing_) {
        if (open_.size() > sessionBase_) open_[sessionBase_]->actionName = name;
    } else if (!open_.empty()) {
        // The outermost group takes the name, since it is the one that becomes the step.
        open_.front()->actionName = name;
    } else if (!undoStack_.empty()) {
        undoStack_.back()->actionName = name;
    }
}

QString UndoManager::undoActionName() const {
    const std::size_t n = ownGroupCount();
    for (std::size_t i = 0; i < n; ++i)
        if (open_[i]->hasActions()) return open_.front()->actionName;
    return undoStack_.empty() ? QString() : undoStack_.back()->actionName;
}

QString UndoManager::redoActionName() const { return redoStack_.empty() ? QString() : redoStack_.back()->actionName; }

void UndoManager::setLevelsOfUndo(std::size_t levels) {
    levels_ = levels;
    // Trims both stacks at once instead of waiting for the next push.
    for (auto* stack : {&undoStack_, &redoStack_})
        if (levels_ > 0 && stack->size() > levels_)
            stack->erase(stack->begin(), stack->begin() + static_cast<std::ptrdiff_t>(stack->size() - levels_));
}

void UndoManager::disableUndoRegistration() { ++disabled_; }

void UndoManager::enableUndoRegistration() {
    if (disabled_ == 0)
        TQRaise(kInternalInconsistencyException,
                QStringLiteral("UndoManager::enableUndoRegistration: registration is not disabled"));
    --disabled_;
}

void UndoManager::removeAllActions() {
    undoStack_.clear();
    redoStack_.clear();
    open_.clear();
    // Reset together with open_, so that when an action calls this in mid-undo, the closing loop
    // in perform() finds nothing left to close. A scheduled close stays pending and checks for an
    // open group itself.
    sessionBase_ = 0;
    disabled_ = 0;
}

void UndoManager::removeAllActionsWithTarget(const void* target) {
    for (auto* stack : {&undoStack_, &redoStack_}) {
        for (auto& g : *stack) g->removeTarget(target);
        std::erase_if(*stack, [](const GroupPtr& g) { return !g->hasActions(); });
    }
    // Open groups stay open even when emptied, because their endUndoGrouping() is still to come.
    for (auto& g : open_) g->removeTarget(target);
}

}  // namespace kavrit
