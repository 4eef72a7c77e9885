/*
 * Tests how the editor answers raw input: arrow and function keys, shortcut overrides, double
 * clicks, drags that begin in the selection, and input method events. Events are sent to the
 * widget as Qt would deliver them, and the tests then look at the selection, the expression or a
 * recorded effect such as an opened element editor or a started drag. Mouse points are derived
 * from character offsets by pointOfCharacter, so they do not depend on the font. Time in the drag
 * test comes from a manual clock, so no test has to wait for a hold to pass.
 */
#include "app/findui/tests/RegexEditorTestSupport.h"

#include "app/services/tests/ManualMouseClock.h"
#include "app/services/tests/TestDrags.h"
#include "app/testing/TestPointer.h"
#include "app/testing/TestTyping.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <QApplication>
#include <QDrag>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <deque>
#include <functional>

namespace kavrit::findtest {
namespace {

// A double click as widgets receive it: press, release, the double click, release.
void doubleClickAt(QWidget* widget, QPoint point) {
    QTest::mousePress(widget, Qt::LeftButton, {}, point);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
    // The button is still down when this function returns. The caller sends the last release
    // itself and can put a drag before it.
    QMouseEvent twice(QEvent::MouseButtonDblClick, point, widget->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &twice);
}

using windowtest::postMouse;
using windowtest::runSteps;

using RegexEditorKeys = RegexEditorTest;

TEST_F(RegexEditorKeys, RightAndLeftPassACharacterRangeInOneStep) {
    load({TQRegexCharacterRange::characterRangeWithStartEnd('a', 'z'), literal(QStringLiteral("x"))});
    // The range from a to z takes five positions in the string, "x" one and the end of text one.
    // The offsets 5 and 0 below rest on this, so the test stops if it does not hold.
    ASSERT_EQ(editor->length(), 7u);
    editor->setCaret({0, true});
    QTest::keyClick(editor, Qt::Key_Right);
    EXPECT_TRUE(editor->selection().isCaretAt(5));
    QTest::keyClick(editor, Qt::Key_Left);
    EXPECT_TRUE(editor->selection().isCaretAt(0));
}

TEST_F(RegexEditorKeys, OverARangeTheArrowsStopAtItsEndsSwappedRightToLeft) {
    load({literal(QStringLiteral("abcdef"))});
    struct Case {
        bool rightToLeft;
        Qt::Key key;
        std::uint64_t caret;
    };
    // The range (1, 3) runs from 1 to 4. Left to right, Right collapses it to 4 and Left to 1;
    // right to left the two are exchanged, because the end of the text then lies on the left.
    for (const Case& c : {Case{false, Qt::Key_Right, 4}, Case{false, Qt::Key_Left, 1}, Case{true, Qt::Key_Right, 1},
                          Case{true, Qt::Key_Left, 4}}) {
        SCOPED_TRACE(testing::Message() << "rtl " << c.rightToLeft << " key " << c.key);
        editor->setRightToLeft(c.rightToLeft);
        // Set again for each case, since the arrow key of the case before has turned the range
        // into a caret.
        editor->setSelectionRange({1, 3});
        QTest::keyClick(editor, c.key);
        EXPECT_TRUE(editor->selection().isCaretAt(c.caret));
    }
}

TEST_F(RegexEditorKeys, SelectAllLeavesOutTheEndOfText) {
    load({literal(QStringLiteral("ab")), TQRegexDigit::make()});
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    // "a", "b" and the digit picture take one position each; the fourth position is the end of
    // text, which must not be copied or deleted along with them.
    EXPECT_EQ(editor->selection().asNSRange(), MakeRange(0, 3));
}

TEST_F(RegexEditorKeys, CopyWithACaretBeeps) {
    load({literal(QStringLiteral("ab"))});
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(beeps, 1);
    // With nothing selected the pasteboard is not written at all, so an earlier copy would
    // survive.
    EXPECT_TRUE(pasteboard.isEmpty());
}

TEST_F(RegexEditorKeys, AltTabInsertsATabElement) {
    QTest::keyClick(editor, Qt::Key_Tab, Qt::AltModifier);
    // The tab becomes a special character element with code 9 and does not go into a literal.
    EXPECT_EQ(xml(), xmlOf({TQRegexSpecialCharacter::specialCharacterWithUnilong(9)}));
}

// A letter is the editor's before the window's shortcuts; with Alt it is the menu bar's mnemonic.
TEST_F(RegexEditorKeys, LettersOverrideShortcutsButNotWithAlt) {
    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool editors;
    };
    for (const Case& c : {Case{Qt::NoModifier, true}, Case{Qt::ShiftModifier, true}, Case{Qt::AltModifier, false}}) {
        QKeyEvent asked(QEvent::ShortcutOverride, Qt::Key_E, c.modifiers, QStringLiteral("e"));
        // Starts the event as not accepted, so that acceptance can only come from the editor.
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press and not
        // trigger a shortcut.
        asked.ignore();
        QApplication::sendEvent(editor, &asked);
        EXPECT_EQ(asked.isAccepted(), c.editors) << int(c.modifiers);
    }
}

TEST_F(RegexEditorKeys, FunctionKeysSetTheStyleVariation) {
    struct Case {
        Qt::Key key;
        std::int32_t variation;
    };
    // The variation is one less than the number of the key: F1 gives 0 and F8 gives 7.
    for (const Case& c : {Case{Qt::Key_F1, 0}, Case{Qt::Key_F8, 7}}) {
        QTest::keyClick(editor, c.key);
        EXPECT_EQ(editor->characterAttributes()->rawObjectForKey(kCharacterStyleVariationKey),
                  TQCharacterStyleVariation::characterStyleVariationWithValue(c.variation));
    }
}

TEST_F(RegexEditorKeys, ADoubleClickOnAPictureOpensItsEditorOnRelease) {
    load({literal(QStringLiteral("a")), TQRegexDigit::make()});
    std::vector<QString> opened;
    // Stands in for the real panel: it notes the title it is asked to open and returns null in
    // place of an edited element.
    editor->setElementEditorFactory([&opened](const TQRegex&, const QString& title, QWidget*) {
        opened.push_back(title);
        return Ref<const TQRegex>();
    });
    const QPoint digit = pointOfCharacter(*editor, 1);
    doubleClickAt(editor, digit);
    // Completes the double click. The digit at offset 1 is then the selected range, and its editor
    // has been opened once.
    QTest::mouseRelease(editor, Qt::LeftButton, {}, digit);
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("Digit")});
    EXPECT_EQ(editor->selection().asNSRange(), MakeRange(1, 1));
}

TEST_F(RegexEditorKeys, ADoubleClickAndDragExtendsByWordsAndOpensNothing) {
    load({literal(QStringLiteral("one two three"))});
    int opened = 0;
    editor->setElementEditorFactory([&opened](const TQRegex&, const QString&, QWidget*) {
        ++opened;
        return Ref<const TQRegex>();
    });
    const QPoint first = pointOfCharacter(*editor, 1);
    doubleClickAt(editor, first);
    EXPECT_EQ(editor->selection().asNSRange(), MakeRange(0, 3));
    // A move with the button held has no button that caused it, but lists the left one among those
    // down; the editor needs this to tell a drag from a plain move.
    QMouseEvent move(QEvent::MouseMove, pointOfCharacter(*editor, 5), editor->mapToGlobal(pointOfCharacter(*editor, 5)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &move);
    QTest::mouseRelease(editor, Qt::LeftButton, {}, pointOfCharacter(*editor, 5));
    // The double click took "one", offsets 0 to 3. Offset 5 is the "w" of "two", and the selection
    // grows to the end of that word, offset 7, not just to the pointer.
    EXPECT_EQ(editor->selection().asNSRange(), MakeRange(0, 7));
    EXPECT_EQ(opened, 0);
}

TEST_F(RegexEditorKeys, APressInTheSelectionDragsItOnceMovedPastTwoPointsOrHeldHalfASecond) {
    const auto clock = std::make_shared<ManualMouseClock>();
    // This clock moves only when a step advances it, so 0.4 and 0.5 seconds are exact and cost no
    // real time.
    editor->setMouseLoopClock(clock);
    struct Case {
        const char* name;
        double moved;  // points to the right before the release
        double held;   // seconds before the move and the release
        bool drags;
    };
    // The cases sit on both sides of each limit: 2 points are not enough but 3 are, and 0.4
    // seconds are not enough but 0.5 are.
    for (const Case& c : {Case{"released unmoved", 0, 0, false}, Case{"moved 2 points", 2, 0, false},
                          Case{"moved 3 points", 3, 0, true}, Case{"held still 0.4 s", 0, 0.4, false},
                          Case{"held still 0.5 s", 0, 0.5, true}}) {
        SCOPED_TRACE(c.name);
        // Made anew in each pass, so drags recorded for one case cannot be counted in the next.
        const TestDrags drags;
        load({literal(QStringLiteral("one two three"))});
        editor->setSelectionRange({4, 3});
        // Left of the middle of "w": the caret goes before it.
        const QPointF press = QPointF(pointOfCharacter(*editor, 5)) - QPointF(2, 0);
        const QPointF release = press + QPointF(c.moved, 0);
        // The clock advances before the move and the release, so the hold is over when they
        // arrive. The steps refer to locals of this pass and must have run before it ends.
        std::deque<std::function<void()>> steps{[&] { clock->advance(c.held); }};
        if (c.moved > 0) steps.push_back([&] { postMouse(editor, QEvent::MouseMove, release); });
        steps.push_back([&] { postMouse(editor, QEvent::MouseButtonRelease, release); });
        // Handed over before the press, because the steps have to be waiting while the editor
        // handles it.
        runSteps(std::move(steps));
        QTest::mousePress(editor, Qt::LeftButton, {}, press.toPoint());
        QCoreApplication::processEvents();
        QStringList dragged;
        for (const TestDrag& drag : drags.all()) {
            dragged << drag.data->text();
            EXPECT_EQ(drag.actions, Qt::CopyAction | Qt::MoveAction);
            EXPECT_EQ(drag.defaultAction, Qt::CopyAction);
        }
        // The list is compared as a whole, so a case that drags must start exactly one drag,
        // carrying the selected word at offsets 4 to 7.
        EXPECT_EQ(dragged, c.drags ? QStringList{QStringLiteral("two")} : QStringList{});
        // A click puts the caret at the press; a drag leaves the selection as it was.
        EXPECT_EQ(editor->selection().asNSRange(), c.drags ? MakeRange(4, 3) : MakeRange(5, 0));
    }
}

using RegexEditorInputMethod = RegexEditorTest;

TEST_F(RegexEditorInputMethod, ACompositionEndedByAClickKeepsItsCharacters) {
    const QString arabic = QStringLiteral("\u0643\u062A\u0628");
    // The text is given as preedit only and nothing is committed. The click that follows ends the
    // composition, and the three letters must then stand in the expression as an ordinary literal.
    QInputMethodEvent compose(arabic, {});
    QApplication::sendEvent(editor, &compose);
    windowtest::clickAt(editor, pointOfCharacter(*editor, 0) - QPoint(3, 0));
    EXPECT_EQ(xml(), xmlOf({literal(arabic)}));
}

TEST_F(RegexEditorInputMethod, CommittedHebrewTypesOneLiteral) {
    const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
    ASSERT_TRUE(windowtest::commitText(hebrew, {.widget = editor}));
    EXPECT_EQ(xml(), xmlOf({literal(hebrew)}));
    // Closes the undo group of the commit; one undo then removes all four letters together.
    beat();
    editor->undo();
    EXPECT_EQ(xml(), xmlOf({}));
}

}  // namespace
}  // namespace kavrit::findtest
