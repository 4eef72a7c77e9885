/*
 * Checks TQStoryElementView in two forms, a card with a framed thumbnail and a plain row with a
 * title and icon. The card is tested by rendering it and sampling pixels, the row by reading its
 * computed layout and hit-testing points in it. Both set a size first, because the expected
 * positions depend on it.
 */
#include "app/lists/TQStoryElementView.h"

#include "app/testing/TestGrab.h"

#include <gtest/gtest.h>

namespace kavrit::storyelementviewtest {
namespace {

TEST(StoryElementView, CardFramesItsThumbnailFullyUnlessAFallbackIsNamed) {
    struct Case {
        const char* name;
        QString fallback;
        bool full;
    } cases[] = {{"no pictures", {}, true}, {"a missing fallback", QStringLiteral("no_such_picture"), false}};
    for (const Case& c : cases) {
        TQStoryElementView card;
        card.setType(1);
        card.resize(300, static_cast<int>(TQStoryElementView::rowHeightForType(1)));
        card.setThumbnailFallbackImageName(c.fallback);
        card.setTitle(QStringLiteral("Anna"));
        EXPECT_EQ(card.thumbnailFrameOpacity(), c.full ? 1.0 : 0.4) << c.name;
        // The grabbed image is in device pixels, so the logical positions below are multiplied by
        // its ratio.
        QImage image = windowtest::grabRegion(card);
        const double ratio = image.devicePixelRatio();
        // The frame's left edge, half way down the thumbnail (6 to 134 below the top).
        QColor edge = Qt::white;
        // Two neighbouring columns are sampled and the darker kept, so the check holds whichever
        // of them carries the line.
        for (double x : {24.0, 25.0}) {
            const QColor at = image.pixelColor(QPointF(x * ratio, 70 * ratio).toPoint());
            if (at.red() < edge.red()) edge = at;
        }
        // At opacity 0.4 a grey of 74 over white comes out near 255 - 0.4 * 181 = 183, well above
        // the limit of 114.
        if (c.full)
            EXPECT_EQ(edge, QColor(74, 74, 74)) << c.name;
        else
            EXPECT_GT(edge.red(), 74 + 40) << c.name;
        // Inside the frame nothing is drawn.
        const QColor inside = image.pixelColor(QPointF(80 * ratio, 70 * ratio).toPoint());
        EXPECT_GT(inside.red(), 150) << c.name;
    }
}

TEST(StoryElementView, RowLayoutKeepsTheHeightOfXAndHitsOnlyTheTitleText) {
    TQStoryElementView row;
    row.resize(300, 32);
    const double x = row.titleHeight();
    row.setTitle(QStringLiteral("X"));
    EXPECT_EQ(row.titleHeight(), x);
    row.setTitle(QString());
    const TQStoryElementView::Layout empty = row.viewLayout();
    EXPECT_EQ(empty.title.height(), x);
    EXPECT_DOUBLE_EQ(empty.title.y() + empty.title.height() / 2, 16) << "the block is centred";
    EXPECT_EQ(empty.tagIcon.y(), std::round(16 - 8.0));
    row.setTitle(QStringLiteral("Act one"));
    const QPointF rightOfText(200, 16);
    EXPECT_TRUE(row.hitTestTitle(rightOfText, false));
    EXPECT_FALSE(row.hitTestTitle(rightOfText, true));
    EXPECT_TRUE(row.hitTestTitle(QPointF(30, 16), true));
    // The offset runs from the bottom edge to the icon's centre: 32 - 10 = 22, less half the
    // icon's 16, puts its top at 14.
    row.setIconVerticalOffset(10);
    EXPECT_EQ(row.viewLayout().tagIcon.y(), 32 - 10 - 8);
    EXPECT_EQ(row.editField(), nullptr) << "not editable";
}

}  // namespace
}  // namespace kavrit::storyelementviewtest
