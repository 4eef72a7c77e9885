// The view's caret moves over a two-paragraph text: by character, word (UAX #29's), line,
// paragraph and the whole text, collapsing a selection, extending with Shift, refusing to leave the text; and by
// visual order through a right-to-left line holding a left-to-right phrase; from cell to cell with
// Tab and Shift+Tab.

#include "app/views/tests/DocumentViewTestSupport.h"

#include <gtest/gtest.h>

#include <QTest>

namespace kavrit::viewtest {
namespace {

class CaretMovement : public DocumentViewTest {
protected:
    void SetUp() override {
        DocumentViewTest::SetUp();
        if (IsSkipped()) return;
        add(QStringLiteral("Alpha beta gamma.\rSecond one here.\r"));
        open();
    }
};

TEST_F(CaretMovement, CommandsMoveTheSelectionsEnd) {
    // "Alpha beta gamma." is 0-17 with its break at 17; "Second one here." 18-34, its break 34.
    struct Case {
        TQCommandId command;
        Range from;
        Range to;
    } cases[] = {
        {TQCommandId::MoveRight, {0, 0}, {1, 0}},
        {TQCommandId::MoveLeft, {0, 0}, {0, 0}},  // nothing before the start: a beep
        {TQCommandId::MoveLeft, {6, 4}, {6, 0}},  // a selection collapses onto its start
        {TQCommandId::MoveRight, {6, 4}, {10, 0}},
        {TQCommandId::MoveRightAndModifySelection, {6, 0}, {6, 1}},
        {TQCommandId::MoveWordRight, {0, 0}, {5, 0}},
        {TQCommandId::MoveWordLeft, {8, 0}, {6, 0}},
        {TQCommandId::MoveToEndOfLine, {2, 0}, {17, 0}},
        {TQCommandId::MoveToBeginningOfLine, {8, 0}, {0, 0}},
        {TQCommandId::MoveDown, {2, 0}, {20, 0}},
        {TQCommandId::MoveUp, {20, 0}, {2, 0}},
        {TQCommandId::MoveToEndOfParagraph, {2, 0}, {17, 0}},
        {TQCommandId::MoveToBeginningOfParagraph, {25, 0}, {18, 0}},
        {TQCommandId::MoveToEndOfDocument, {3, 0}, {35, 0}},
        // A selection's edge goes on to the text's, the line's or the paragraph's edge.
        {TQCommandId::MoveToEndOfDocument, {6, 4}, {35, 0}},
        {TQCommandId::MoveToBeginningOfDocument, {20, 4}, {0, 0}},
        {TQCommandId::MoveToEndOfLine, {6, 4}, {17, 0}},
        {TQCommandId::MoveToBeginningOfLine, {20, 4}, {18, 0}},
        {TQCommandId::MoveToBeginningOfDocumentAndModifySelection, {20, 0}, {0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TQCommandInfoOf(c.command).selector);
        SCOPED_TRACE(c.from.location);
        ASSERT_TRUE(editor().selectDocumentTextRange(main(c.from.location, c.from.length).get(), kTQScrollNone));
        view->doCommandBySelector(c.command);
        const Range at = textEditor().selectedRange();
        // Up and down land within a character of the point above or below.
        if (c.command == TQCommandId::MoveUp || c.command == TQCommandId::MoveDown) {
            EXPECT_NEAR(double(at.location), double(c.to.location), 1);
            EXPECT_EQ(at.length, 0u);
        } else {
            EXPECT_EQ(at, c.to);
        }
    }
    EXPECT_EQ(mainText(), QStringLiteral("Alpha beta gamma.\rSecond one here.\r"));
}

// Ctrl+Shift+Right and Ctrl+Shift+Left go by the words of UAX #29: letters and digits together,
// a number with its separators, an abbreviation's inner full stops.
TEST_F(DocumentViewTest, WordMovesKeepLettersAndDigitsTogether) {
    add(QStringLiteral("word42x 1,000.50 e.g. end\r"));
    open();
    ASSERT_TRUE(editor().selectDocumentTextRange(main(0).get(), kTQScrollNone));
    std::vector<Range> selected;
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(view, key, Qt::ControlModifier | Qt::ShiftModifier);
        keys->advance(0.02);
        selected.push_back(textEditor().selectedRange());
    };
    for (int i = 0; i < 4; ++i) press(Qt::Key_Right);
    for (int i = 0; i < 2; ++i) press(Qt::Key_Left);
    EXPECT_EQ(selected, (std::vector<Range>{{0, 7}, {0, 16}, {0, 20}, {0, 25}, {0, 22}, {0, 17}}));
}

// A Hebrew paragraph holding an English phrase: "אב cd הו" (0-7, its break at 8), then "end".
class MixedLineMovement : public DocumentViewTest {
protected:
    void SetUp() override {
        DocumentViewTest::SetUp();
        if (IsSkipped()) return;
        const Ref<Dictionary> rtl = attributes();
        rtl->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(true)), xml_direction);
        text.appendAttributedString(AttributedString(QStringLiteral("אב cd הו\r"), rtl));
        add(QStringLiteral("end"));
        open();
    }
    // The caret's edge after each press of the key.
    std::vector<std::pair<std::uint64_t, bool>> press(Qt::Key key, int times, Qt::KeyboardModifiers modifiers = {}) {
        std::vector<std::pair<std::uint64_t, bool>> edges;
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(view, key, modifiers);
            keys->advance(0.02);
            edges.emplace_back(textEditor().selection().end(), textEditor().selection().leadingEdge());
        }
        return edges;
    }
};

TEST_F(MixedLineMovement, ArrowsFollowTheVisualOrder) {
    using Edges = std::vector<std::pair<std::uint64_t, bool>>;
    // From the break at the line's visual left end rightwards: the Hebrew word, the English phrase
    // in its own order, the other Hebrew word, and nothing further right of the first line.
    ASSERT_TRUE(editor().selectDocumentTextRange(main(8).get(), kTQScrollNone));
    EXPECT_EQ(
        press(Qt::Key_Right, 9),
        (Edges{{7, true}, {6, true}, {5, true}, {4, false}, {5, false}, {2, true}, {1, true}, {0, true}, {0, true}}));
    // Back leftwards, and from the left end on into the next line's end.
    EXPECT_EQ(
        press(Qt::Key_Left, 9),
        (Edges{
            {1, false}, {2, false}, {3, false}, {4, true}, {3, true}, {6, false}, {7, false}, {8, false}, {12, true}}));
}

// Home and End go to the line's start and end in reading order: its right edge and its left
// edge before the break in a right-to-left line; with Shift from the anchor.
TEST_F(MixedLineMovement, HomeAndEndGoToTheLinesStartAndEnd) {
    using Edges = std::vector<std::pair<std::uint64_t, bool>>;
    ASSERT_TRUE(editor().selectDocumentTextRange(main(3).get(), kTQScrollNone));
    EXPECT_EQ(press(Qt::Key_Home, 1), (Edges{{0, true}}));
    EXPECT_EQ(press(Qt::Key_End, 1), (Edges{{8, true}}));
    press(Qt::Key_Home, 1, Qt::ShiftModifier);
    EXPECT_EQ(textEditor().selectedRange(), (Range{0, 8}));
    // Ctrl+End from the selection: the text's end, ready for typing there.
    press(Qt::Key_End, 1, Qt::ControlModifier);
    EXPECT_EQ(textEditor().selectedRange(), (Range{12, 0}));
}

TEST_F(MixedLineMovement, ShiftExtendsFromTheAnchor) {
    ASSERT_TRUE(editor().selectDocumentTextRange(main(8).get(), kTQScrollNone));
    press(Qt::Key_Right, 2, Qt::ShiftModifier);
    EXPECT_EQ(textEditor().selection().anchore(), 8u);
    EXPECT_EQ(textEditor().selectedRange(), (Range{6, 2}));
}

// Tab and Shift+Tab in a cell's text: to the next and the previous cell, typing nothing.
TEST_F(DocumentViewTest, TabKeysInACellGoFromCellToCell) {
    add(QStringLiteral("Body "));
    const std::uint64_t tableAt =
        addInline(*table({styledText(QStringLiteral("left")), styledText(QStringLiteral("right"))}));
    add(QStringLiteral(" end\r"));
    open();
    const QString before = mainText();
    ASSERT_TRUE(editor().selectDocumentTextRange(
        TQDocumentTextRange::documentTextRangeWithDocumentPartLocation(TQDocumentPart::mainColumnPart(),
                                                                       TQTextLocationMakeTableCell(tableAt, 0, 2))
            .get(),
        kTQScrollNone));
    QTest::keyClick(view, Qt::Key_Tab);
    keys->advance(0.02);
    ASSERT_TRUE(editor().isEditingTableCell());
    EXPECT_EQ(editor().currentDocumentTextRange()->cellIndex(), 1u);
    EXPECT_EQ(textEditor().selectedRange(), (Range{0, 5})) << "the next cell's contents";
    QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier);
    keys->advance(0.02);
    EXPECT_EQ(editor().currentDocumentTextRange()->cellIndex(), 0u);
    EXPECT_EQ(mainText(), before);
}

}  // namespace
}  // namespace kavrit::viewtest
