// The margin lines and the text area: drawing, dragging and the arrow keys.
#include "app/pagesetup/tests/PageWidgetTestSupport.h"

#include "app/pagesetup/TQPageWidgetBorder.h"

#include "app/controls/TQLineThicknessCombo.h"

#include "strikes/TQViewFeatureZone.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

namespace kavrit::pagewidgettest {
namespace {

// Checks how the margin lines are drawn and hit, where they lie around the text area, and which
// margins a drag or an arrow key sends to the owner. Single borders are drawn into a recording
// context and judged by the calls it kept; the fixture then tests the four borders together on a
// picture of a page. There a position in the picture is turned into a margin in page points and
// sent as a full set of margins. The picture's y axis points up, so a larger y is nearer the top
// of the page.
bool colourIs(const TQContextColor& c, double r, double g, double b) {
    return std::abs(c.red - r) < 1e-9 && std::abs(c.green - g) < 1e-9 && std::abs(c.blue - b) < 1e-9;
}

TEST(PageWidgetBorder, DisabledIsAGreyDashedLineStillHitByItsHandle) {
    TQPageWidgetBorder border(true);
    border.setStart(MakePoint(10.5, 20.5), 100, 5, 5);
    border.setEnabled(false);
    TQRecordingGraphicsContext context;
    border.drawInContext(context);
    const auto strokes = context.callsOfKind(TQGraphicsCallKind::setStrokeColor);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_TRUE(colourIs(strokes[0].color, 197 / 255.0, 197 / 255.0, 197 / 255.0));
    ASSERT_FALSE(context.callsOfKind(TQGraphicsCallKind::setLineDash).empty());
    // The last dash set is the one that counts; an empty pattern would make the line solid again.
    EXPECT_FALSE(context.callsOfKind(TQGraphicsCallKind::setLineDash).back().values.empty());
    EXPECT_TRUE(context.callsOfKind(TQGraphicsCallKind::fillRects).empty());  // no grip
    // The handle is 11 x 5 around the middle of the line: 10.5 + 100 / 2 = 60.5 less 5.5 gives 55,
    // and 20.5 less 2.5 gives 18. The lengths of 5 at both ends do not move it.
    EXPECT_EQ(border.handleFrame(), MakeRect(55, 18, 11, 5));
    EXPECT_TRUE(border.hitTest(MakePoint(60, 20)));
    // On the line but away from the handle: the line itself cannot be grabbed.
    EXPECT_FALSE(border.hitTest(MakePoint(30, 20.5)));
}

TEST(PageWidgetBorder, SelectedShowsTheBlueGlowDiscAndWhiteGrip) {
    TQPageWidgetBorder border(false);
    border.setStart(MakePoint(20.5, 10.5), 100, 0, 0);
    border.setSelected(true);
    TQRecordingGraphicsContext context;
    border.drawInContext(context);
    const auto widths = context.callsOfKind(TQGraphicsCallKind::setLineWidth);
    // One of the strokes is 3 wide, the glow around the line; the others are not fixed here.
    EXPECT_TRUE(std::any_of(widths.begin(), widths.end(), [](const TQGraphicsCall& c) { return c.value == 3; }));
    const auto ellipses = context.callsOfKind(TQGraphicsCallKind::addEllipseInRect);
    ASSERT_EQ(ellipses.size(), 1u);
    // The disc is 13 across, centred on the middle of the vertical line at (20.5, 60.5).
    EXPECT_EQ(ellipses[0].rects[0], MakeRect(20.5 - 6.5, 60.5 - 6.5, 13, 13));
    const auto fills = context.callsOfKind(TQGraphicsCallKind::setFillColor);
    // Counted from the end, since other fills may come first: the disc's blue is second to last
    // and the grip's white is last, so the grip lies on top of the disc.
    ASSERT_GE(fills.size(), 2u);
    EXPECT_TRUE(colourIs(fills[fills.size() - 2].color, 56 / 255.0, 117 / 255.0, 215 / 255.0));
    EXPECT_TRUE(colourIs(fills.back().color, 1, 1, 1));
    const auto grip = context.callsOfKind(TQGraphicsCallKind::fillRects);
    ASSERT_EQ(grip.size(), 1u);
    // Two bars 1 wide with a gap of 1 between them. Together they cover x from 19 to 22 and y from
    // 57 to 64, so they too are centred on (20.5, 60.5).
    EXPECT_EQ(grip[0].rects, (std::vector<Rect>{MakeRect(19, 57, 1, 7), MakeRect(21, 57, 1, 7)}));
}

TEST(PageWidgetBorder, TheThicknessComboReadsHairlinesAndRefusesText) {
    EXPECT_EQ(TQLineWeightFormatter::stringForValue(0.05), QStringLiteral("Hairline"));
    // A little above 0.05 still reads as a hairline, so the comparison allows for rounding errors
    // in a stored thickness.
    EXPECT_EQ(TQLineWeightFormatter::stringForValue(0.0500001), QStringLiteral("Hairline"));
    EXPECT_FALSE(TQLineWeightFormatter::valueForString(QStringLiteral("x2")));
}

class PageWidgetContentFrame : public PageWidgetTest {
protected:
    void SetUp() override {
        PageWidgetTest::SetUp();
        show(margins);
    }
    TQPageWidgetContentFrame& frame() { return picture->contentFrame(); }
    TQPageWidgetBorder& border(TQPageWidgetContentFrame::Side side) { return frame().border(side); }
    TQPageMargins margins{.top = 72, .innerOrLeft = 90, .bottom = 72, .outerOrRight = 54};
};

TEST_F(PageWidgetContentFrame, TheTextAreaIsWidenedToWholePointsWithTheLinesHalfAPointInside) {
    // The rectangle ends at x = 272 and y = 243. Each line lies half a point inside it, at 139.5,
    // 271.5, 39.5 or 242.5, so that a stroke 1 wide fills whole points. A line is therefore 1
    // shorter than its side: 132 for 133 and 203 for 204.
    EXPECT_EQ(frame().contentRect(), MakeRect(139, 39, 133, 204));
    const auto& top = border(TQPageWidgetContentFrame::top);
    EXPECT_EQ(top.startPoint(), MakePoint(139.5, 242.5));
    EXPECT_EQ(top.length(), 132);
    EXPECT_EQ(top.prefixLength(), 0);
    EXPECT_EQ(top.suffixLength(), 15);
    const auto& left = border(TQPageWidgetContentFrame::left);
    EXPECT_EQ(left.startPoint(), MakePoint(139.5, 39.5));
    EXPECT_EQ(left.length(), 203);
    EXPECT_EQ(left.suffixLength(), 21);
    const auto& right = border(TQPageWidgetContentFrame::right);
    EXPECT_EQ(right.startPoint(), MakePoint(271.5, 39.5));
    EXPECT_EQ(right.prefixLength(), 21);
    EXPECT_EQ(right.suffixLength(), 21);
}

TEST_F(PageWidgetContentFrame, ALineAtAReferencePointGivesWholeMargins) {
    // Called directly, without a drag. The point is in the picture, the margin in page points and
    // rounded: from y = 240 the top becomes 80, and the bottom stays at 72.
    frame().sendValueChangeOfBorder(border(TQPageWidgetContentFrame::top), MakePoint(200, 240));
    frame().sendValueChangeOfBorder(border(TQPageWidgetContentFrame::left), MakePoint(150, 100));
    // Past the page's edge: nothing left on that side.
    frame().sendValueChangeOfBorder(border(TQPageWidgetContentFrame::bottom), MakePoint(200, 5));
    ASSERT_EQ(owner.margins.size(), 3u);
    EXPECT_EQ(owner.margins[0].top, 80);
    EXPECT_EQ(owner.margins[0].bottom, 72);
    EXPECT_EQ(owner.margins[1].innerOrLeft, 125);
    EXPECT_EQ(owner.margins[2].bottom, 0);

    // With the inner side on the right the left line is the outer margin, the right one the inner.
    picture->setPageSize({.paperSize = MakeSize(595, 842), .innerSideOnLeft = false});
    owner.margins.clear();
    frame().sendValueChangeOfBorder(border(TQPageWidgetContentFrame::left), MakePoint(150, 100));
    frame().sendValueChangeOfBorder(border(TQPageWidgetContentFrame::right), MakePoint(250, 100));
    ASSERT_EQ(owner.margins.size(), 2u);
    EXPECT_EQ(owner.margins[0].outerOrRight, 125);
    // Still 90: the 125 sent for this margin further up was recorded but not shown, so each change
    // starts from the margins on the picture.
    EXPECT_EQ(owner.margins[0].innerOrLeft, 90);
    // x = 150 and x = 250 are equally far from the page's middle at 200, so both give 125, each
    // measured from its own edge.
    EXPECT_EQ(owner.margins[1].innerOrLeft, 125);
}

TEST_F(PageWidgetContentFrame, DraggingTheTopHandleFollowsThePointerAsTheOwnerAccepts) {
    // The picture has to be given each accepted margin, or the line would not follow the pointer.
    owner.handBack = true;
    const Point handle = border(TQPageWidgetContentFrame::top).referencePoint();
    drag({handle, MakePoint(handle.x, handle.y - 10), MakePoint(handle.x, handle.y - 20)});
    // One change for each of the two moves; neither the press nor the release sends one.
    ASSERT_EQ(owner.margins.size(), 2u);
    EXPECT_GT(owner.margins[1].top, owner.margins[0].top);
    EXPECT_GT(owner.margins[0].top, 72);
    EXPECT_EQ(frame().selectedBorder(), &border(TQPageWidgetContentFrame::top));
    EXPECT_EQ(owner.deselects, 1);
    // The line stands where the pointer let go.
    EXPECT_NEAR(border(TQPageWidgetContentFrame::top).referencePoint().y, handle.y - 20, 1);
}

TEST_F(PageWidgetContentFrame, ArrowKeysStepTheSelectedLineInTheUsersUnit) {
    struct Case {
        TQPageWidgetContentFrame::Side side;
        Qt::Key key;
        double TQPageMargins::*margin;
        double expected;
    } cases[] = {
        {TQPageWidgetContentFrame::top, Qt::Key_Up, &TQPageMargins::top, 71},
        {TQPageWidgetContentFrame::bottom, Qt::Key_Up, &TQPageMargins::bottom, 73},
        {TQPageWidgetContentFrame::right, Qt::Key_Left, &TQPageMargins::outerOrRight, 55},
        {TQPageWidgetContentFrame::left, Qt::Key_Right, &TQPageMargins::innerOrLeft, 91},
    };
    // The arrow moves the line, not the number: Up lifts the top line and takes 72 to 71, but
    // lifting the bottom line widens that margin to 73. On the sides, Left takes 54 to 55 and
    // Right takes 90 to 91.
    for (const Case& c : cases) {
        owner.margins.clear();
        frame().selectBorder(&border(c.side));
        key(c.key);
        ASSERT_EQ(owner.margins.size(), 1u) << c.side;
        EXPECT_EQ(owner.margins[0].*c.margin, c.expected) << c.side;
    }
    // An arrow across the line is not the frame's.
    owner.margins.clear();
    frame().selectBorder(&border(TQPageWidgetContentFrame::top));
    key(Qt::Key_Left);
    EXPECT_TRUE(owner.margins.empty());

    // In centimetres a step is 0.1 cm, an off-grid margin first going to the grid.
    useUnit(TQMeasureUnit::kCentimeters);
    // The top line is still selected. 72 is about 25.4 steps of 2.8346 points, so Up goes to step
    // 25 and not a full step down to 24.4.
    key(Qt::Key_Up);
    ASSERT_EQ(owner.margins.size(), 1u);
    EXPECT_NEAR(owner.margins[0].top, 25 * 2.8346456, 1e-4);  // 72 lies between 70.87 and 73.70
    // Now the margin starts on the grid, so the same key takes a whole step, from 25 to 24, about
    // 68.03 points.
    show({.top = 25 * 2.8346456, .innerOrLeft = 90, .bottom = 72, .outerOrRight = 54});
    frame().selectBorder(&border(TQPageWidgetContentFrame::top));
    key(Qt::Key_Up);
    EXPECT_NEAR(owner.margins.back().top, 24 * 2.8346456, 1e-4);
}

TEST_F(PageWidgetContentFrame, TheHandlesShowResizePointers) {
    const TQCursor* vertical = picture->cursorAtPoint(border(TQPageWidgetContentFrame::top).referencePoint());
    ASSERT_TRUE(vertical);
    EXPECT_EQ(vertical->cursorType, kTQCursorRowEdge);
    const TQCursor* horizontal = picture->cursorAtPoint(border(TQPageWidgetContentFrame::right).referencePoint());
    ASSERT_TRUE(horizontal);
    EXPECT_EQ(horizontal->cursorType, kTQCursorColumnEdge);
    // A point inside the text area, away from every handle, has no pointer of its own.
    EXPECT_FALSE(picture->cursorAtPoint(MakePoint(200, 100)));
}

TEST_F(PageWidgetContentFrame, AStepBelowZeroBeepsAndChangesNothing) {
    show({.top = 0, .innerOrLeft = 90, .bottom = 72, .outerOrRight = 54});
    // In place before the key is pressed, so that it counts that beep. The step would give -1; it
    // is refused as a whole and nothing is sent, not even the unchanged 0.
    const BeepCounter beeps;
    frame().selectBorder(&border(TQPageWidgetContentFrame::top));
    key(Qt::Key_Up);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_TRUE(owner.margins.empty());
}

}  // namespace
}  // namespace kavrit::pagewidgettest
