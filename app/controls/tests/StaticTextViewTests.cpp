/*
 * Sets a short text and checks the frame the view gives itself, alone and inside a scroll area.
 * Alone it takes the height of the text plus margins; in a taller scroll area it fills the
 * viewport and keeps the text at the top.
 */
#include "app/controls/TQStaticTextView.h"

#include "app/testing/TestGrab.h"

#include "render/TQStringDrawing.h"

#include <QScrollArea>

#include <gtest/gtest.h>

namespace kavrit::statictexttest {
namespace {

Ref<const AttributedString> sample() {
    return kavritAttributedStringWithSystemFont(QStringLiteral("Index preview"), {.size = 12});
}

// The first row from the top holding dark pixels; -1 when none does.
int firstInkRow(const QImage& image) {
    // Scans row by row and returns at the first hit; the alpha test keeps transparent pixels,
    // which read as black, from counting as ink.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128 && qAlpha(image.pixel(x, y)) > 128) return y;
    return -1;
}

TEST(StaticTextView, GrowsToItsTextOutsideAScrollArea) {
    TQStaticTextView view;
    view.resize(200, 10);
    view.setKavritAttributedString(sample());
    ASSERT_TRUE(view.strikeBox());
    const Rect box = view.strikeBox()->box();
    EXPECT_GT(box.height(), 0);
    // The margin is 2 on each side: the text's height plus 4, rounded up, and 200 - 4 = 196 for
    // the width.
    EXPECT_EQ(view.height(), int(std::ceil(box.height() + 4)));
    EXPECT_EQ(box.origin.x, 2);
    EXPECT_EQ(box.width(), 196);
}

TEST(StaticTextView, KeepsATallScrollAreasHeightWithTheTextAtTheTop) {
    QScrollArea area;
    area.resize(220, 300);
    auto* view = new TQStaticTextView;
    area.setWidget(view);
    view->adjustFrame();
    view->setKavritAttributedString(sample());
    EXPECT_EQ(view->height(), area.viewport()->height());
    const Rect box = view->strikeBox()->box();
    // The box's y axis points up, so a maxY of height - 2 puts the text 2 below the top edge.
    EXPECT_DOUBLE_EQ(box.maxY(), view->height() - 2);
    area.show();
    const int ink = firstInkRow(windowtest::grabRegion(*view));
    EXPECT_GE(ink, 2);
    EXPECT_LT(ink, int(box.height()) + 2);
}

}  // namespace
}  // namespace kavrit::statictexttest
