// The view's caret moves over a two-paragraph text: by character, word, line, paragraph and the
// whole text, collapsing a selection, extending with Shift, refusing to leave the text.

#include "app/views/tests/DocumentViewTestSupport.h"

#include <gtest/gtest.h>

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
        const char* command;
        Range from;
        Range to;
    } cases[] = {
        {"moveRight:", {0, 0}, {1, 0}},
        {"moveLeft:", {0, 0}, {0, 0}},  // nothing before the start: a beep
        {"moveLeft:", {6, 4}, {6, 0}},  // a selection collapses onto its start
        {"moveRight:", {6, 4}, {10, 0}},
        {"moveRightAndModifySelection:", {6, 0}, {6, 1}},
        {"moveWordRight:", {0, 0}, {5, 0}},
        {"moveWordLeft:", {8, 0}, {6, 0}},
        {"moveToEndOfLine:", {2, 0}, {17, 0}},
        {"moveToBeginningOfLine:", {8, 0}, {0, 0}},
        {"moveDown:", {2, 0}, {20, 0}},
        {"moveUp:", {20, 0}, {2, 0}},
        {"moveToEndOfParagraph:", {2, 0}, {17, 0}},
        {"moveToBeginningOfParagraph:", {25, 0}, {18, 0}},
        {"moveToEndOfDocument:", {3, 0}, {35, 0}},
        {"moveToBeginningOfDocumentAndModifySelection:", {20, 0}, {0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SCOPED_TRACE(c.from.location);
        ASSERT_TRUE(editor().selectDocumentTextRange(main(c.from.location, c.from.length).get(), kTQScrollNone));
        view->doCommandBySelector(QString::fromLatin1(c.command));
        const Range at = textEditor().selectedRange();
        // Up and down land within a character of the point above or below.
        if (QLatin1String(c.command).startsWith(QLatin1String("moveUp")) ||
            QLatin1String(c.command).startsWith(QLatin1String("moveDown"))) {
            EXPECT_NEAR(double(at.location), double(c.to.location), 1);
            EXPECT_EQ(at.length, 0u);
        } else {
            EXPECT_EQ(at, c.to);
        }
    }
    EXPECT_EQ(mainText(), QStringLiteral("Alpha beta gamma.\rSecond one here.\r"));
}

}  // namespace
}  // namespace kavrit::viewtest
