/*
 * A small text document makes its changes through the undo manager, and the tests look at how
 * those changes fall into undo steps. Normally the end of a run loop pass closes the current
 * group; asking to leave it open lets the next change join the same step. Undoing step by step and
 * noting the text after each one shows where the groups were cut. The last test repeats this with
 * the real Qt event loop in place of single passes run by hand.
 */
#include "base/TQUndoManager.h"

#include "base/TQTypingRunEditor.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/tests/TestApplication.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace kavrit {

namespace {

// A text that appends and removes characters through the undo manager, and records its caret as
// the editing state.
struct Doc : TQUndoManagerOwner {
    // Initialised first, with the document as its owner, at a time when the text and caret below
    // are not yet set up.
    std::unique_ptr<TQUndoManager> um;
    QString text;
    qsizetype caret = 0;
    int snapshots = 0;

    explicit Doc(bool ignoreFirstLeaveOpen) : um(std::make_unique<TQUndoManager>(this, ignoreFirstLeaveOpen)) {}

    // The caret is copied now because it will have moved by the time of the undo. This is
    // registered ahead of the change's own inverse and undo runs backwards, so the text is
    // restored first and the caret last.
    void snapshotEditingState(UndoManager* m) override {
        ++snapshots;
        const qsizetype at = caret;
        m->registerUndoWithTarget(this, [this, at] { caret = at; });
    }
    void append(QChar ch) {
        // Must come before the text and caret are touched, or the old editing state would be lost.
        UndoManager* m = um->willChange();
        text += ch;
        caret = text.size();
        m->registerUndoWithTarget(this, [this] { removeLast(); });
    }
    // The inverse of append. Each registers the other, which is what makes redo work. The text
    // must not be empty.
    void removeLast() {
        UndoManager* m = um->willChange();
        const QChar ch = text.back();
        text.chop(1);
        caret = text.size();
        m->registerUndoWithTarget(this, [this, ch] { append(ch); });
    }
    // Undoes step by step, noting the text after each step.
    QStringList undoAll() {
        QStringList texts;
        // The limit of 20 ends the loop even if the manager should keep reporting that it can
        // undo.
        while (um->undoManager()->canUndo() && texts.size() < 20) {
            um->undo();
            texts << text;
        }
        return texts;
    }
};

// Typing runs as the text editor keeps them: a run continues while the caret stays where the
// typing left it.
struct Editor : TQTypingRunEditor {
    Doc& doc;
    bool inRun = false;
    bool willStart = false;
    qsizetype typedAt = -1;
    explicit Editor(Doc& d) : doc(d) {}
    // Called before a character is typed. If the caret is still where typing left it, the open
    // group is kept for this character; otherwise a new run is noted and the group is left to
    // close.
    void willContinueTyping(bool force) override {
        if (force || (inRun && doc.caret == typedAt)) {
            doc.um->leaveOpen();
            willStart = false;
        } else {
            willStart = true;
        }
    }
    void didType() {
        // The first character of a run asks only after its change, so it lands in a new group that
        // the next character can then join.
        if (willStart) doc.um->leaveOpen();
        inRun = true;
        willStart = false;
        typedAt = doc.caret;
    }
};

class TQUndoManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication::ensure();
        TQIdleBeatManager::sharedManager()->applicationDidFinishLaunching();
    }
    static void pass() { RunLoop::current().runPass(); }
};

struct GroupingCase {
    const char* script;  // letters: a change; '+' leaveOpen first; '~' typed through the editor;
                         // '^' the caret moves; '|' a pass of the run loop
    bool ignoreFirstLeaveOpen;
    QStringList textsAfterEachUndo;
};

}  // namespace

// In "+a|+b|+c|d|" the first three changes each ask to stay open and share a step, while d does
// not and gets its own. With the first request ignored, a closes at its pass and only b and c are
// joined. In the last case the caret moves before c, so c starts a new run with d.
TEST_F(TQUndoManagerTest, ChangesGroupByPassAndTypingRunsStayInOneStep) {
    const GroupingCase cases[] = {
        {"ab|", false, {""}},           {"a|b|", false, {"a", ""}},
        {"+a|+b|+c|", false, {""}},     {"+a|+b|+c|d|", false, {"abc", ""}},
        {"+a|+b|+c|", true, {"a", ""}}, {"+a|||", false, {""}},
        {"+a|||b|", false, {"a", ""}},  {"~a|~b|~c|", false, {""}},
        {"~a|~b|~c|", true, {"a", ""}}, {"~a|~b|^~c|~d|", false, {"ab", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Doc doc(c.ignoreFirstLeaveOpen);
        Editor editor(doc);
        bool leave = false, typed = false;
        for (const char* p = c.script; *p; ++p) {
            switch (*p) {
            case '+': leave = true; break;
            case '~': typed = true; break;
            case '^': doc.caret = 0; break;
            case '|': pass(); break;
            default:
                // A marker only takes effect at the next letter and is cleared after it.
                if (leave) doc.um->leaveOpen();
                if (typed) editor.willContinueTyping(false);
                doc.append(QLatin1Char(*p));
                if (typed) editor.didType();
                leave = typed = false;
            }
        }
        EXPECT_EQ(doc.undoAll(), c.textsAfterEachUndo);
    }
}

TEST_F(TQUndoManagerTest, EveryChangeSnapshotsTheEditingStateAndUndoClosesTheOpenGroup) {
    Doc doc(false);
    doc.caret = 7;
    doc.um->leaveOpen();
    doc.append('a');
    pass();
    doc.um->leaveOpen();
    doc.append('b');
    EXPECT_EQ(doc.snapshots, 2);
    // The pass in between did not close the group, so both changes are in it and are counted
    // together.
    EXPECT_EQ(doc.um->undoManager()->groupingLevel(), 1);
    EXPECT_EQ(doc.um->changeCount(), 2u);

    // The platform path (the Edit menu) goes through the owner and closes the group first.
    doc.um->undoManager()->undo();
    EXPECT_EQ(doc.text, QString());
    EXPECT_EQ(doc.caret, 7);
    EXPECT_EQ(doc.um->undoManager()->groupingLevel(), 0);
    EXPECT_FALSE(doc.um->undoManager()->canUndo());
    doc.um->redo();
    // Undo removed b before a, and redo runs those steps backwards again, so the letters return in
    // their typed order.
    EXPECT_EQ(doc.text, QStringLiteral("ab"));
    pass();
    doc.um->undo();
    EXPECT_EQ(doc.text, QString());
}

TEST_F(TQUndoManagerTest, CloseResetAndIgnoringOneLeaveOpen) {
    Doc doc(true);
    doc.um->leaveOpen();  // swallowed by the ignore flag
    EXPECT_EQ(doc.um->leaveOpenForBeat(), TQUndoManager::kNoBeat);
    EXPECT_FALSE(doc.um->ignoreNextLeaveOpen());
    doc.um->leaveOpen();
    // A request is remembered as the beat in which it was made.
    EXPECT_EQ(doc.um->leaveOpenForBeat(), doc.um->beatCount());
    doc.append('a');
    pass();
    pass();
    EXPECT_EQ(doc.um->undoManager()->groupingLevel(), 1);  // left open, no further change
    doc.um->closeAllOpenGroups();                          // a save
    EXPECT_EQ(doc.um->undoManager()->groupingLevel(), 0);
    EXPECT_EQ(doc.um->changeCount(), 0u);
    // The flag is set again, so the next request is swallowed and b becomes a step apart from a.
    doc.um->setIgnoreNextLeaveOpen(true);
    doc.um->leaveOpen();
    doc.append('b');
    pass();
    EXPECT_EQ(doc.undoAll(), (QStringList{"a", ""}));

    doc.append('c');
    EXPECT_GT(doc.um->beatCount(), 0u);
    doc.um->reset();
    EXPECT_FALSE(doc.um->undoManager()->canUndo());
    EXPECT_EQ(doc.um->undoManager()->groupingLevel(), 0);
    EXPECT_EQ(doc.um->beatCount(), 0u);
    EXPECT_EQ(doc.um->changeCount(), 0u);
    // The flag was used up before b was added, so it is the reset that turned it on again.
    EXPECT_TRUE(doc.um->ignoreNextLeaveOpen());
}

TEST_F(TQUndoManagerTest, QtEventLoopPassesCloseTheGroups) {
    Doc doc(false);
    // The changes run from a timer, inside a pass of the event loop, so it is the end of that pass
    // which closes their group.
    QTimer::singleShot(0, [&] {
        doc.append('a');
        doc.append('b');
    });
    ASSERT_TRUE(TestApplication::spinUntil(
        [&] { return doc.text == QStringLiteral("ab") && doc.um->undoManager()->groupingLevel() == 0; }));
    doc.um->leaveOpen();
    doc.append('c');
    TestApplication::spin();
    doc.um->leaveOpen();
    doc.append('d');
    TestApplication::spin();
    EXPECT_EQ(doc.um->undoManager()->groupingLevel(), 1);
    // This change does not ask for an open group, so the one holding c and d is closed first and e
    // gets its own step.
    doc.append('e');
    TestApplication::spin();
    EXPECT_EQ(doc.undoAll(), (QStringList{"abcd", "ab", ""}));
}

}  // namespace kavrit
