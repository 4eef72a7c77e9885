/*
 * Tests how the expression editor changes its content through typing, deleting, pasting and
 * dropping. The usual path is to load elements, act through key events, the pasteboard or the drop
 * calls, and compare the XML form of the result with xmlOf of the expected elements, so that
 * structure counts and not object identity. Offsets are positions in the editor's string, whose
 * last place belongs to the end-of-text character; end() is the caret position just before it.
 * Where undo steps matter, beat() has to run first, because it closes the open undo group.
 */
#include "app/findui/TQRegexFragments.h"
#include "app/findui/tests/RegexEditorTestSupport.h"

#include "app/testing/TestPointer.h"
#include "app/testing/TestTyping.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QMimeData>
#include <QTest>

namespace kavrit::findtest {
namespace {

// Passes no attributes, so the group is one with default attributes; the copy test below relies on
// two of these being counted as 2.
Ref<const TQRegexGroup> capturing(TQRegex::Elements elements) {
    return TQRegexGroup::groupWithElements(std::move(elements));
}

using RegexEditorEditing = RegexEditorTest;

TEST_F(RegexEditorEditing, ANewEditorHoldsOnlyTheEndOfTextWithTheCaretAtZero) {
    // The end-of-text character is part of the string, so even an empty expression has length 1
    // and end() does not fall below 0.
    EXPECT_EQ(editor->getString(), QString(QChar(TQEndOfTextCharacter)));
    EXPECT_TRUE(editor->selection().isCaretAt(0));
}

TEST_F(RegexEditorEditing, OnOneLineTheEditorKeepsTheViewportsWidthUntilItsTextIsWider) {
    editor->setSingleLine(true);
    load({literal(QStringLiteral("short"))});
    const int viewport = scroll->viewport()->width();
    EXPECT_EQ(editor->width(), viewport);
    EXPECT_EQ(editor->height(), scroll->viewport()->height());
    // 200 letters cannot fit the 300 pixel wide scroll area, so the editor has to outgrow the
    // viewport. The upper bound of 200 * 20 = 4000 pixels shows that the width follows the text
    // and is not some huge fixed line width.
    load({literal(QString(200, QLatin1Char('w')))});
    EXPECT_GT(editor->width(), viewport);
    EXPECT_LT(editor->width(), 200 * 20);
}

TEST_F(RegexEditorEditing, KeystrokesAtTheMovingCaretAreOneUndoStep) {
    QTest::keyClicks(editor, QStringLiteral("abc"));
    // Closes the group that the three keystrokes share; the single undo below then takes back
    // "abc" as a whole.
    beat();
    EXPECT_EQ(xml(), xmlOf({literal(QStringLiteral("abc"))}));
    editor->undo();
    EXPECT_EQ(xml(), xmlOf({}));
}

TEST_F(RegexEditorEditing, AClickBetweenKeystrokesStartsANewUndoStep) {
    QTest::keyClicks(editor, QStringLiteral("a"));
    beat();
    // pointOfCharacter gives the middle of "a"; three pixels further left lies in its left half,
    // so the caret goes to 0 and the next letter lands before it, giving "ba".
    windowtest::clickAt(editor, pointOfCharacter(*editor, 0) - QPoint(3, 0));
    beat();
    QTest::keyClicks(editor, QStringLiteral("b"));
    beat();
    EXPECT_EQ(xml(), xmlOf({literal(QStringLiteral("ba"))}));
    // Takes back just the "b". The click has separated the two letters, although both ended up in
    // one literal.
    editor->undo();
    EXPECT_EQ(xml(), xmlOf({literal(QStringLiteral("a"))}));
    editor->undo();
    EXPECT_EQ(xml(), xmlOf({}));
}

TEST_F(RegexEditorEditing, SettingAnEqualExpressionRegistersNoUndoStep) {
    load({literal(QStringLiteral("ab")), TQRegexDigit::make()});
    // A new object with the same elements: the editor compares by value. load() has emptied the
    // undo stack, so a step found here could only come from this call.
    editor->setRegex(TQRegexGroup::groupWithElements({literal(QStringLiteral("ab")), TQRegexDigit::make()}));
    EXPECT_FALSE(editor->regexUndoManager().undoManager()->canUndo());
    editor->setRegex(TQRegexGroup::groupWithElements({literal(QStringLiteral("x"))}));
    EXPECT_TRUE(editor->regexUndoManager().undoManager()->canUndo());
    // The delegate was in place through load() and both setRegex calls, so a count of 0 shows that
    // setting an expression from code is not reported as a change.
    EXPECT_EQ(delegate.changes, 0);
}

TEST_F(RegexEditorEditing, DeleteBackwardAfterAGroupDissolvesItThenRemovesItsElements) {
    load({capturing({literal(QStringLiteral("ab"))})});
    editor->setCaret({end(), true});
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(xml(), xmlOf({literal(QStringLiteral("ab"))}));
    // The first Backspace removes the group but not its content. "ab" stays and is left selected
    // as range (0, 2), which is why the second Backspace deletes both letters at once.
    EXPECT_EQ(editor->selection().asNSRange(), MakeRange(0, 2));
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(xml(), xmlOf({}));
}

TEST_F(RegexEditorEditing, DeleteBackwardAfterACharacterSetRemovesTheWholeSet) {
    load({literal(QStringLiteral("x")), TQRegexCharacterSet::characterSetWithString(u"abc")});
    editor->setCaret({end(), true});
    // The set counts as one thing for deletion, whatever number of characters it lists. The caret
    // ends at 1, right behind "x".
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(xml(), xmlOf({literal(QStringLiteral("x"))}));
    EXPECT_TRUE(editor->selection().isCaretAt(1));
}

TEST_F(RegexEditorEditing, ACopyAfterTwoCapturingGroupsCarriesTheirCountToThePasteFilter) {
    load({capturing({literal(QStringLiteral("a"))}), capturing({literal(QStringLiteral("b"))}),
          literal(QStringLiteral("cd"))});
    // The two positions before the end of text are "c" and "d", so the selection starts after both
    // groups whatever length the groups take in the string.
    const std::uint64_t start = end() - 2;
    editor->setSelectionRange({start, 2});
    editor->copy();
    // The number of groups before the copied text travels beside the fragment as a decimal string
    // under a type of its own.
    EXPECT_EQ(pasteboard.stringForType(kTQRegexGroupOffsetPasteboardType), QStringLiteral("2"));
    editor->setCaret({end(), true});
    editor->paste();
    // The filter receives the offset as a number. The delegate has no filterAnswer here and
    // returns the group unchanged, so the paste goes through, and "cd" joins the literal before it
    // as "cdcd".
    EXPECT_EQ(delegate.filteredOffsets, std::vector<std::int64_t>{2});
    EXPECT_EQ(xml(), xmlOf({capturing({literal(QStringLiteral("a"))}), capturing({literal(QStringLiteral("b"))}),
                            literal(QStringLiteral("cdcd"))}));
}

TEST_F(RegexEditorEditing, PastedTextOfThreeLinesIsOneLiteral) {
    pasteboard.setStringForType(QStringLiteral("one\ntwo\nthree"), kTQStringPasteboardType);
    editor->paste();
    EXPECT_EQ(xml(), xmlOf({literal(QStringLiteral("one\ntwo\nthree"))}));
    // Line breaks count as characters: 3 + 1 + 3 + 1 + 5 = 13.
    EXPECT_TRUE(editor->selection().isCaretAt(13));
}

// Fragments come from other programs too: what is no expression is refused with a beep, nothing
// changed; an offset that is no number reaches the filter as 0.
TEST_F(RegexEditorEditing, PastedFragmentsAreReadWithTheLimitsOfTheXMLForm) {
    load({literal(QStringLiteral("keep"))});
    // The tags are balanced and the document is well formed, so its nesting is the one reason to
    // refuse it. The text in the next document alone is one byte over the length limit.
    const QByteArray deep = QByteArray("<regex>") + QByteArray("<group>").repeated(int(kTQRegexXMLMaximumDepth) + 2) +
                            QByteArray("</group>").repeated(int(kTQRegexXMLMaximumDepth) + 2) + "</regex>";
    const QByteArray huge = "<regex>" + QByteArray(int(kTQRegexXMLMaximumLength) + 1, 'a') + "</regex>";
    struct Case {
        const char* name;
        QByteArray data;
    };
    for (const Case& c : {Case{"not XML", "<regex"}, Case{"another document", "<svg/>"}, Case{"too deep", deep},
                          Case{"too long", huge}}) {
        SCOPED_TRACE(c.name);
        // The counter belongs to the fixture and runs on across the cases, so it is reset to let
        // each case show exactly one beep.
        beeps = 0;
        pasteboard.setDataForType(c.data, kTQRegexXMLPasteboardType);
        editor->paste();
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(xml(), xmlOf({literal(QStringLiteral("keep"))}));
    }
    // One paste needs both types together, the expression and its offset, so they are added
    // between startAdd and endAdd.
    pasteboard.startAdd();
    pasteboard.addData(TQRegexFragmentData(*TQRegexGroup::groupWithElements({TQRegexDigit::make()})),
                       kTQRegexXMLPasteboardType);
    pasteboard.addString(QStringLiteral("two"), kTQRegexGroupOffsetPasteboardType);
    pasteboard.endAdd();
    editor->paste();
    // The single entry also shows that none of the four refused fragments got as far as the
    // filter.
    EXPECT_EQ(delegate.filteredOffsets, std::vector<std::int64_t>{0});
}

TEST(RegexGroupOffset, ReadsSigned32BitDecimalsAndElseZero) {
    struct Case {
        QString text;
        std::int64_t value;
    };
    // Spaces around the number are allowed. Hexadecimal and fractions give 0 and not a partly read
    // value, and 99999999999, beyond the 32-bit limit of 2147483647, gives 0 instead of being
    // clamped.
    for (const Case& c :
         {Case{"2", 2}, Case{" -3 ", -3}, Case{"", 0}, Case{"0x10", 0}, Case{"2.5", 0}, Case{"99999999999", 0}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TQRegexGroupOffsetFromString(c.text), c.value);
    }
}

TEST_F(RegexEditorEditing, ARefusedMoveDropBeepsAndChangesNothing) {
    load({literal(QStringLiteral("ab")), TQRegexDigit::make(), literal(QStringLiteral("cd"))});
    editor->setSelectionRange({0, 2});
    std::unique_ptr<QMimeData> data(editor->selectionMimeData());
    ASSERT_TRUE(data);
    const QString before = xml();
    // Assigning a null Ref still sets the optional. That is a refusal, unlike an unset optional,
    // which lets the group pass.
    delegate.filterAnswer = Ref<const TQRegexGroup>();
    // An empty range at end() yields the rectangle of the caret there. Its middle, moved by the
    // strike's origin, is the drop point in the editor's coordinates.
    const Rect box = editor->strike()->getSelectionRectsForRange({end(), 0}, {true, true}).front();
    const Point inView{box.midX() + editor->strike()->getOrigin().x, box.midY() + editor->strike()->getOrigin().y};
    // performDrop takes no point, so dragUpdated has to come first to settle where the drop goes.
    // With both move and copy offered, a drag inside the editor answers move.
    EXPECT_EQ(editor->dragUpdated(data.get(), inView, Qt::MoveAction | Qt::CopyAction, true), Qt::MoveAction);
    EXPECT_FALSE(editor->performDrop(data.get(), true, true));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(xml(), before);
    EXPECT_EQ(editor->selection().asNSRange(), MakeRange(0, 2));
}

TEST_F(RegexEditorEditing, AMoveDropPastTheSelectionMovesItAndOneUndoRestoresIt) {
    load({literal(QStringLiteral("ab")), TQRegexDigit::make(), literal(QStringLiteral("cd"))});
    const QString before = xml();
    editor->setSelectionRange({0, 2});
    std::unique_ptr<QMimeData> data(editor->selectionMimeData());
    const Rect box = editor->strike()->getSelectionRectsForRange({end(), 0}, {true, true}).front();
    const Point inView{box.midX() + editor->strike()->getOrigin().x, box.midY() + editor->strike()->getOrigin().y};
    ASSERT_EQ(editor->dragUpdated(data.get(), inView, Qt::MoveAction | Qt::CopyAction, true), Qt::MoveAction);
    EXPECT_TRUE(editor->performDrop(data.get(), true, true));
    // The drop point is 5 in the old text. Taking "ab" out shifts it to 3, behind the digit, "c"
    // and "d", so the moved letters join "cd" and stay selected as range (3, 2).
    EXPECT_EQ(xml(), xmlOf({TQRegexDigit::make(), literal(QStringLiteral("cdab"))}));
    EXPECT_EQ(editor->selection().asNSRange(), MakeRange(3, 2));
    beat();
    // Removing the text and inserting it again form one step, so a single undo brings back the
    // whole expression.
    editor->undo();
    EXPECT_EQ(xml(), before);
}

TEST_F(RegexEditorEditing, OverItsOwnSelectionADragShowsNoDropCaret) {
    load({literal(QStringLiteral("abcd"))});
    editor->setSelectionRange({0, 3});
    std::unique_ptr<QMimeData> data(editor->selectionMimeData());
    // Offset 1 lies inside the selected range 0 to 3. A drop there would move the text onto
    // itself, so the drag is ignored and no caret is shown.
    const Rect box = editor->strike()->getSelectionRectsForRange({1, 1}, {true, true}).front();
    const Point inView{box.midX() + editor->strike()->getOrigin().x, box.midY() + editor->strike()->getOrigin().y};
    EXPECT_EQ(editor->dragUpdated(data.get(), inView, Qt::MoveAction | Qt::CopyAction, true), Qt::IgnoreAction);
    EXPECT_FALSE(editor->dropSpotIndicatorOn());
}

}  // namespace
}  // namespace kavrit::findtest
