// The page view's geometry: where the page, the annotations pane and the marks strip sit in a
// view of the nominal size.

#include "app/views/TQPageView.h"

#include "app/views/TQPagePositioningMapLayoutBlock.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// Each case feeds one set of options through two functions in turn. TQNominalPageViewSize gives
// the size the view wants at scale 1, the case's scale shrinks it, and measurementsForViewSize
// must then recover that scale and the rectangles from the size alone. The two are thus checked
// against each other as well as against fixed numbers.
TEST(PageViewMeasurements, ThePageSitsRightOfThePaneOrTheStripTopAligned) {
    const Size page{600, 800};
    const Rect content = MakeRect(50, 60, 500, 700);
    struct Case {
        const char* name;
        TQPageViewMeasurementOptions options;
        double scale;  // of the view against its nominal size
        Rect pageArea;
        Rect paneRect;
    } cases[] = {
        {"alone", {}, 1, MakeRect(0, 0, 600, 800), {}},
        {"with the pane", {.annotationsPaneVisible = true}, 1, MakeRect(168, 0, 600, 800), MakeRect(0, 0, 168, 800)},
        {"with the pane at half size",
         {.annotationsPaneVisible = true},
         0.5,
         MakeRect(84, 0, 300, 400),
         MakeRect(0, 0, 84, 400)},
        {"compact with the marks strip",
         {.marksStripVisible = true, .compactViewMode = true},
         1,
         MakeRect(20, 0, 500, 700),
         {}},
        {"marks outside compact view take no room", {.marksStripVisible = true}, 1, MakeRect(0, 0, 600, 800), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Size nominal = TQNominalPageViewSize(page, content.size,
                                                   {.annotationsPaneVisible = c.options.annotationsPaneVisible,
                                                    .marksStripVisible = c.options.marksStripVisible,
                                                    .compactViewMode = c.options.compactViewMode});
        // At scale 0.5 the pane's 168 and the page's 600 points are expected as 84 and 300: the
        // pane shrinks with the page instead of keeping its width.
        const Size view{nominal.width * c.scale, nominal.height * c.scale};
        const TQPageViewMeasurements m = TQPageView::measurementsForViewSize(view, page, content, c.options);
        EXPECT_EQ(m.pageAreaRect, c.pageArea);
        EXPECT_EQ(m.annotationsPaneRect, c.paneRect);
        EXPECT_DOUBLE_EQ(m.pageScale, c.scale);
        EXPECT_EQ(m.pageAreaRect.maxY(), view.height);
        // Compact view shows only the content rectangle, 500 by 700 behind a strip of 20, while
        // the page frame keeps its full 600 by 800 and so starts left of and above the view.
        if (c.options.compactViewMode) {
            // The whole page reaches beyond the view by its margins.
            EXPECT_EQ(m.pageFrameRect.origin, (Point{20 - 50, -60}));
            EXPECT_EQ(m.pageFrameRect.size, page);
        } else {
            EXPECT_EQ(m.pageFrameRect, m.pageAreaRect);
        }
    }
}

}  // namespace
}  // namespace kavrit
