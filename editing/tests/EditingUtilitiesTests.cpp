// A rectangle kept inside a bounding rectangle, and the size a text box needs for its text.

#include "editing/TQEditingUtilities.h"

#include "editing/tests/EmbeddedTextTestSupport.h"

#include "model/content/TQTextBox.h"
#include "model/vocabulary/TQSmallEnums.h"

namespace kavrit::embedtest {
namespace {

TEST(MoveRectInsideRect, KeepsAStripOfTheInsetInsideAndNeverChangesTheSize) {
    const Rect bounds{{0, 0}, {100, 100}};
    const struct {
        const char* name;
        Rect r;
        Point origin;
    } cases[] = {
        {"partly inside: unchanged", {{90, 90}, {40, 40}}, {90, 90}},
        {"beyond the right and bottom", {{150, 130}, {20, 20}}, {99, 99}},
        {"beyond the left and top", {{-50, -40}, {20, 20}}, {-19, -19}},
        {"beyond the right only", {{120, 10}, {20, 20}}, {99, 10}},
    };
    for (const auto& c : cases) {
        const Rect moved = TQMoveRectInsideRect(c.r, bounds, 1);
        EXPECT_EQ(moved.origin.x, c.origin.x) << c.name;
        EXPECT_EQ(moved.origin.y, c.origin.y) << c.name;
        EXPECT_EQ(moved.size.width, c.r.size.width) << c.name;
        EXPECT_EQ(moved.size.height, c.r.size.height) << c.name;
    }
}

using TextBoxFitting = EmbeddedTextDocument;

TEST_F(TextBoxFitting, AFramedBoxHasItsPaddingAndHalfItsLineAsMarginAndStaysWithinTheLimit) {
    const auto box = TQTextBox::textBoxWithText(
        *styledText(QStringLiteral("a text box with a line far longer than one hundred points")), {50, 50});
    box->setPadding(4);
    box->setFrameLineWidth(2);
    box->setFrameStrokeType(TQStrokeType::strokeTypeWithValue(1));
    EXPECT_EQ(TQTextBoxInnerMargin(*box), 5.0);
    box->setFrameStrokeType(TQStrokeType::strokeTypeWithValue(0));
    EXPECT_EQ(TQTextBoxInnerMargin(*box), 4.0) << "no frame drawn";
    box->setFrameStrokeType(TQStrokeType::strokeTypeWithValue(1));

    const Size limited = TQTextBoxFittingSizeForWidth(*box, 0, {100, 0});
    EXPECT_EQ(limited.width, 100.0);
    const Size wide = TQTextBoxFittingSizeForWidth(*box, 0, {10000, 0});
    EXPECT_GT(wide.width, 100.0);
    EXPECT_EQ(wide.width, std::ceil(wide.width));
    EXPECT_GT(limited.height, wide.height) << "the narrow box wraps into more lines";
    EXPECT_EQ(TQTextBoxFittingSizeForWidth(*box, 0, {100, 20}).height, 20.0);
    EXPECT_EQ(TQTextBoxFittingSizeForWidth(*box, 300, {100, 0}).width, 300.0) << "a given width is kept";
}

}  // namespace
}  // namespace kavrit::embedtest
