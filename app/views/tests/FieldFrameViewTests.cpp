/*
 * Checks the field frame's dividers and rounded corners by recording its drawing calls instead of
 * comparing pixels, and checks the lookup of the frame around a nested widget.
 */
#include "app/views/TQKavritFieldFrameView.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

struct FrameDrawing {
    std::vector<double> verticalLines;  // x of every line stroked from the bottom
    int curves = 0;
};

FrameDrawing draw(TQKavritFieldFrameView& frame) {
    TQRecordingGraphicsContext context;
    frame.drawRect(context, MakeRect(0, 0, frame.width(), frame.height()));
    FrameDrawing out;
    for (const TQGraphicsCall& call : context.calls()) {
        // A divider is recognised by its path starting at y 0; the x of that start is its
        // position.
        if (call.kind == TQGraphicsCallKind::moveTo && call.points[0].y == 0)
            out.verticalLines.push_back(call.points[0].x);
        // Rounding may be drawn with arcs or curves, so each kind counts.
        if (call.kind == TQGraphicsCallKind::addArcToPoint || call.kind == TQGraphicsCallKind::addArc ||
            call.kind == TQGraphicsCallKind::curveTo)
            ++out.curves;
    }
    return out;
}

TEST(FieldFrameView, DividersOnWholePointsAndRoundedRightCorners) {
    TQKavritFieldFrameView frame;
    frame.resize(200, 22);
    struct Case {
        double left, right;
        double storedLeft, storedRight;
        std::vector<double> lines;
        bool rounded;
    };
    // Positions are rounded to whole points, 20.4 to 20 and 20.5 to 21, and the line is drawn half
    // a point further on. The right divider is measured from the right edge: 200 - 24 - 0.5 =
    // 175.5. Zero and negative positions draw no line, though -3 is stored as given.
    const Case cases[] = {
        {20.4, 0, 20, 0, {20.5}, false},
        {20.5, 0, 21, 0, {21.5}, false},
        {0, 24.4, 0, 24, {175.5}, true},
        {-3, 0, -3, 0, {}, false},
    };
    for (const Case& c : cases) {
        frame.setLeftDividerPosition(c.left);
        frame.setRightDividerPosition(c.right);
        EXPECT_DOUBLE_EQ(frame.leftDividerPosition(), c.storedLeft) << c.left;
        EXPECT_DOUBLE_EQ(frame.rightDividerPosition(), c.storedRight);
        const FrameDrawing drawn = draw(frame);
        EXPECT_EQ(drawn.verticalLines, c.lines) << c.left << " " << c.right;
        EXPECT_EQ(drawn.curves > 0, c.rounded);
    }
}

// The search begins with the widget itself and climbs through its parents, giving null when no
// frame is among them.
TEST(FieldFrameView, NestedViewsFindTheirFrame) {
    QWidget outside;
    auto* frame = new TQKavritFieldFrameView(&outside);
    auto* middle = new QWidget(frame);
    auto* inner = new QWidget(middle);
    EXPECT_EQ(TQEnclosingKavritFieldFrameView(inner), frame);
    EXPECT_EQ(TQEnclosingKavritFieldFrameView(frame), frame);
    EXPECT_EQ(TQEnclosingKavritFieldFrameView(&outside), nullptr);
}

}  // namespace
}  // namespace kavrit
