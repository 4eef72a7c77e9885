#pragma once
// Undo and redo stacks of groups of actions. Actions are closures registered with the object they
// act on (the target), inside an open group; groups nest, and a top-level group that closes with
// actions in it becomes one undo step. Actions registered while undoing form the redo step, those
// registered while redoing the undo step; any other registration empties the redo stack.
//
// Registration outside any group is an error unless groupsByEvent is on, in which case a group is
// opened and closed again at the end of the run-loop pass (it is off by default). Every opening and
// closing of groups, undo and redo is announced through the default notification centre with the
// manager as the object.

#include "platform/foundation/Object.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kavrit {

// Posted when a group opens or closes (except when a top-level group opens) and by canRedo().
inline const QString kUndoManagerCheckpointNotification = QStringLiteral("UndoManagerCheckpointNotification");
inline const QString kUndoManagerDidOpenUndoGroupNotification =
    QStringLiteral("UndoManagerDidOpenUndoGroupNotification");
inline const QString kUndoManagerWillCloseUndoGroupNotification =
    QStringLiteral("UndoManagerWillCloseUndoGroupNotification");
inline const QString kUndoManagerDidCloseUndoGroupNotification =
    QStringLiteral("UndoManagerDidCloseUndoGroupNotification");
inline const QString kUndoManagerWillUndoChangeNotification = QStringLiteral("UndoManagerWillUndoChangeNotification");
inline const QString kUndoManagerDidUndoChangeNotification = QStringLiteral("UndoManagerDidUndoChangeNotification");
inline const QString kUndoManagerWillRedoChangeNotification = QStringLiteral("UndoManagerWillRedoChangeNotification");
inline const QString kUndoManagerDidRedoChangeNotification = QStringLiteral("UndoManagerDidRedoChangeNotification");

// Order of the perform that closes a group opened by groupsByEvent.
inline constexpr std::uint64_t kUndoCloseGroupingRunLoopOrdering = 350000;

class UndoManager : public Object {
public:
    using Action = std::function<void()>;

    UndoManager();
    ~UndoManager() override;
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    QString className() const override { return QStringLiteral("UndoManager"); }

    void beginUndoGrouping();
    // Raises an internal-inconsistency exception when no group is open.
    void endUndoGrouping();
    int groupingLevel() const { return static_cast<int>(open_.size()); }

    bool groupsByEvent() const { return groupsByEvent_; }
    void setGroupsByEvent(bool on) { groupsByEvent_ = on; }

    // Adds fn to the innermost open group. Ignored while registration is disabled.
    void registerUndoWithTarget(const void* target, Action fn);

    // Closes the open top-level group, if any, and undoes the last step. Raises when more than one
    // group is open.
    virtual void undo();
    // Undoes the last step, or with a group open the last group closed inside it.
    void undoNestedGroup();
    void redo();
    // The open groups count: there may be groups to close before undo() can be called.
    bool canUndo() const;
    bool canRedo();
    bool isUndoing() const { return undoing_; }
    bool isRedoing() const { return redoing_; }

    // Names the step being built (the redo step while undoing), else the last undo step.
    void setActionName(const QString& name);
    QString undoActionName() const;
    QString redoActionName() const;

    // Most steps kept on each stack; 0 keeps every step. Older steps are dropped.
    std::size_t levelsOfUndo() const { return levels_; }
    void setLevelsOfUndo(std::size_t levels);

    // Calls nest; registration resumes after as many enables as disables.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return disabled_ == 0; }

    // Empties both stacks, drops the open groups and enables registration again.
    void removeAllActions();
    // Removes the actions of target everywhere; steps left empty go away.
    void removeAllActionsWithTarget(const void* target);

private:
    struct Group;
    struct Item {
        const void* target = nullptr;
        Action fn;
        std::unique_ptr<Group> group;  // a closed nested group, instead of an action
    };
    struct Group {
        std::vector<Item> items;
        QString actionName;
        bool hasActions() const;
        void removeTarget(const void* target);
    };
    using GroupPtr = std::unique_ptr<Group>;
    enum class Session { none, undoing, redoing };

    void post(const QString& name);
    void push(std::vector<GroupPtr>& stack, GroupPtr g);
    void perform(GroupPtr g, Session session);
    static void runReversed(Group& g);
    std::size_t ownGroupCount() const;

    std::vector<GroupPtr> undoStack_;  // last step at the back
    std::vector<GroupPtr> redoStack_;
    std::vector<GroupPtr> open_;   // innermost at the back
    std::size_t sessionBase_ = 0;  // open groups below the step that undo or redo builds
    std::size_t levels_ = 0;
    int disabled_ = 0;
    bool undoing_ = false;
    bool redoing_ = false;
    bool groupsByEvent_ = false;
    bool closeScheduled_ = false;
};

}  // namespace kavrit
