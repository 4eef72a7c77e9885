/*
 * Checks UndoManager through a small value that registers its own inverse on each change, so the
 * value left behind shows which actions ran and in what order. Undoing calls the same setter,
 * which registers again, and that is how the redo side gets filled. Groups are mostly opened and
 * closed by hand; the last test leaves that to the manager and the run loop. Each test makes its
 * own manager, so no undo state passes between them.
 */
#include "platform/foundation/UndoManager.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/tests/TestApplication.h"

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// A value whose every change registers its inverse, as an editing operation does.
struct Cell {
    UndoManager& um;
    int value = 0;
    // From 0, set(1) registers set(0); undoing runs set(0), which registers set(1) for redo. The
    // value is written before registering, so it stays changed if registration raises. The action
    // holds a bare pointer, so the Cell must stay in place while the manager may still run it.
    void set(int v) {
        const int old = value;
        value = v;
        um.registerUndoWithTarget(this, [this, old] { set(old); });
    }
};

// The reason is compared as well as the name, so rewording a message in the manager breaks these
// tests. Returning without an exception counts as a failure.
void expectRaises(const std::function<void()>& fn, const QString& name, const QString& reason) {
    try {
        fn();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), name);
        EXPECT_EQ(e.reason(), reason);
    }
}

}  // namespace

TEST(UndoManager, NestedGroupsFormOneStepUndoneInReverseAndRedone) {
    auto um = makeRef<UndoManager>();
    Cell c{*um};
    std::vector<int> seen;
    um->beginUndoGrouping();
    c.set(1);
    um->beginUndoGrouping();
    EXPECT_EQ(um->groupingLevel(), 2);
    c.set(2);
    um->endUndoGrouping();
    c.set(3);
    EXPECT_TRUE(um->canUndo());  // the open group counts
    um->endUndoGrouping();
    EXPECT_EQ(um->groupingLevel(), 0);

    um->undo();
    // The inverses are set(0), set(1), set(2) in order of registration. Run in reverse they end at
    // 0; run forwards they would end at 2.
    EXPECT_EQ(c.value, 0);
    EXPECT_FALSE(um->canUndo());
    EXPECT_TRUE(um->canRedo());
    um->redo();
    EXPECT_EQ(c.value, 3);
    EXPECT_FALSE(um->canRedo());
    um->undo();
    EXPECT_EQ(c.value, 0);

    // A new change empties the redo stack; registrations while disabled are dropped.
    um->beginUndoGrouping();
    um->disableUndoRegistration();
    um->disableUndoRegistration();
    c.set(7);
    um->enableUndoRegistration();
    // Disabling nests: two disables need two enables before registration is on again.
    EXPECT_FALSE(um->isUndoRegistrationEnabled());
    um->enableUndoRegistration();
    // Neither opening a group nor the dropped set(7) touches the redo stack; the recorded set(8)
    // does.
    EXPECT_TRUE(um->canRedo());
    c.set(8);
    um->endUndoGrouping();
    EXPECT_FALSE(um->canRedo());
    um->undo();
    EXPECT_EQ(c.value, 7);  // the disabled change was not recorded
}

TEST(UndoManager, UndoClosesTheOpenGroupAndUndoNestedGroupTakesTheLastClosedOne) {
    auto um = makeRef<UndoManager>();
    Cell c{*um};
    um->beginUndoGrouping();
    c.set(1);
    um->undo();  // one open group: closed first
    EXPECT_EQ(c.value, 0);
    EXPECT_EQ(um->groupingLevel(), 0);

    um->beginUndoGrouping();
    um->beginUndoGrouping();
    c.set(1);
    um->endUndoGrouping();
    um->beginUndoGrouping();
    c.set(2);
    um->endUndoGrouping();
    um->undoNestedGroup();
    // Only the second inner group, 1 to 2, is undone. The outer group stays open at level 1.
    EXPECT_EQ(c.value, 1);
    EXPECT_EQ(um->groupingLevel(), 1);
    EXPECT_TRUE(um->canRedo());
    // Recorded directly in the outer group, so that group no longer ends with a closed one and the
    // next call has nothing it may take.
    c.set(5);
    expectRaises(
        [&] { um->undoNestedGroup(); }, kInternalInconsistencyException,
        QStringLiteral("UndoManager::undoNestedGroup: the open undo group ends with actions outside a closed group"));
    um->endUndoGrouping();
    // The outer group now holds the change to 1 and the change to 5, so one undo runs set(1), then
    // set(0).
    um->undo();
    EXPECT_EQ(c.value, 0);
}

TEST(UndoManager, MisuseRaisesInternalInconsistency) {
    auto um = makeRef<UndoManager>();
    Cell c{*um};
    const QString ii = kInternalInconsistencyException;
    expectRaises([&] { c.set(1); }, ii,
                 QStringLiteral("UndoManager::registerUndoWithTarget: must begin a group before registering undo"));
    expectRaises([&] { um->endUndoGrouping(); }, ii,
                 QStringLiteral("UndoManager::endUndoGrouping: called with no open undo group"));
    expectRaises([&] { um->enableUndoRegistration(); }, ii,
                 QStringLiteral("UndoManager::enableUndoRegistration: registration is not disabled"));
    um->beginUndoGrouping();
    um->beginUndoGrouping();
    // undo() closes a single open group itself but refuses two. Both are still open after the
    // exception, as the two calls below rely on.
    expectRaises([&] { um->undo(); }, ii,
                 QStringLiteral("UndoManager::undo: called with more than one open undo group"));
    um->endUndoGrouping();
    um->endUndoGrouping();
    // No group is open here either, yet the expected reason is the missing action, so that check
    // has to come first.
    expectRaises([&] { um->registerUndoWithTarget(&c, nullptr); }, kInvalidArgumentException,
                 QStringLiteral("UndoManager::registerUndoWithTarget: no action"));
}

TEST(UndoManager, RaisingActionLeavesTheManagerUsable) {
    auto um = makeRef<UndoManager>();
    Cell c{*um};
    int target = 0;
    um->beginUndoGrouping();
    c.set(1);
    // Registered last, so undo runs it first and never reaches set(0). The cell keeps 1, which is
    // why the final undo leads back to 1 and not to 0.
    um->registerUndoWithTarget(&target, [] { TQRaise(kInternalInconsistencyException, QStringLiteral("x")); });
    um->endUndoGrouping();
    EXPECT_THROW(um->undo(), Exception);
    EXPECT_FALSE(um->isUndoing());
    EXPECT_EQ(um->groupingLevel(), 0);
    um->beginUndoGrouping();
    c.set(2);
    um->endUndoGrouping();
    um->undo();
    EXPECT_EQ(c.value, 1);
}

TEST(UndoManager, LevelsNamesAndRemovalByTarget) {
    auto um = makeRef<UndoManager>();
    Cell x{*um}, y{*um};
    // One closed group, and so one undo step, per call. The name is set while the group is open,
    // since it belongs to that step.
    auto step = [&](Cell& c, int v, const char* name) {
        um->beginUndoGrouping();
        c.set(v);
        um->setActionName(QString::fromLatin1(name));
        um->endUndoGrouping();
    };
    step(x, 1, "one");
    step(x, 2, "two");
    um->beginUndoGrouping();
    x.set(3);
    y.set(3);
    um->setActionName(QStringLiteral("both"));
    EXPECT_EQ(um->undoActionName(), QStringLiteral("both"));  // the open step
    um->endUndoGrouping();

    // Three steps are on the stack, so a limit of 2 drops the oldest at once.
    um->setLevelsOfUndo(2);
    um->undo();
    EXPECT_EQ(um->redoActionName(), QStringLiteral("both"));
    EXPECT_EQ(um->undoActionName(), QStringLiteral("two"));
    um->undo();
    EXPECT_FALSE(um->canUndo());  // "one" was dropped
    EXPECT_EQ(x.value, 1);
    um->redo();
    um->redo();
    EXPECT_EQ(x.value, 3);
    EXPECT_EQ(y.value, 3);

    // Removal works on single actions: "both" survives with its y part, while "two" held only x
    // and disappears.
    um->removeAllActionsWithTarget(&x);
    EXPECT_EQ(um->undoActionName(), QStringLiteral("both"));
    um->undo();
    EXPECT_EQ(x.value, 3);
    EXPECT_EQ(y.value, 0);
    EXPECT_FALSE(um->canUndo());  // the x-only step went away

    // Leaves a group open and registration disabled on purpose, to show that removeAllActions()
    // resets both along with the stacks.
    um->beginUndoGrouping();
    um->disableUndoRegistration();
    um->removeAllActions();
    EXPECT_EQ(um->groupingLevel(), 0);
    EXPECT_TRUE(um->isUndoRegistrationEnabled());
    EXPECT_FALSE(um->canRedo());
}

TEST(UndoManager, PostsTheNotificationsInOrder) {
    auto um = makeRef<UndoManager>();
    Cell c{*um};
    QStringList names;
    ObserverToken token;
    token.observe(QString(), um.get(), [&](const Notification& n) {
        // remove() edits in place, so it works on a copy of the name.
        names << QString(n.name).remove(QStringLiteral("UndoManager")).remove(QStringLiteral("Notification"));
    });
    um->beginUndoGrouping();
    c.set(1);
    um->endUndoGrouping();
    um->undo();
    // The first four come from the group made by hand, the rest from undo(). Between
    // WillUndoChange and DidUndoChange a second group opens and closes to collect the inverse for
    // redo.
    EXPECT_EQ(names, (QStringList{"DidOpenUndoGroup", "Checkpoint", "WillCloseUndoGroup", "DidCloseUndoGroup",
                                  "Checkpoint", "WillUndoChange", "DidOpenUndoGroup", "Checkpoint",
                                  "WillCloseUndoGroup", "DidCloseUndoGroup", "DidUndoChange"}));
    names.clear();
    um->redo();
    EXPECT_EQ(names.mid(0, 2), (QStringList{"Checkpoint", "WillRedoChange"}));
    EXPECT_EQ(names.last(), QStringLiteral("DidRedoChange"));
}

TEST(UndoManager, GroupsByEventClosesTheGroupAtTheEndOfThePass) {
    TestApplication::ensure();
    auto um = makeRef<UndoManager>();
    um->setGroupsByEvent(true);
    Cell c{*um};
    // No group was begun: with grouping by event the first registration opens one, and the second
    // joins it.
    c.set(1);
    c.set(2);
    EXPECT_EQ(um->groupingLevel(), 1);
    RunLoop::current().runPass();
    EXPECT_EQ(um->groupingLevel(), 0);
    c.set(3);
    // The same closing, this time in a pass driven by the Qt event loop.
    TestApplication::spin();
    EXPECT_EQ(um->groupingLevel(), 0);
    um->undo();
    // Each pass made one step: the first undo takes back 3, the second takes back 2 and 1
    // together.
    EXPECT_EQ(c.value, 2);
    um->undo();
    EXPECT_EQ(c.value, 0);
}

}  // namespace kavrit
