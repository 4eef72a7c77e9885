/*
 * Checks the geometry and mouse or keyboard behaviour of the marker selector, the marker editor
 * and the reference target row. Widgets are resized by hand, so the expected rectangles follow
 * from plain arithmetic. Events go straight to the widgets, and signal counters show whether a
 * gesture or key had an effect.
 */
#include "app/lists/TQMarkerEditView.h"
#include "app/lists/TQMarkerSelectorView.h"
#include "app/lists/TQReferenceTargetView.h"

#include "model/vocabulary/TQMarkerType.h"

#include <QLineEdit>
#include <QTest>

#include <vector>

#include <gtest/gtest.h>

namespace kavrit::markerviewstest {
namespace {

TEST(MarkerSelector, GapsFollowTheWidthAndHitRectanglesTileTheStrip) {
    struct Case {
        int width;
        // The strip takes 16 gaps plus 117 points, and the gap is the largest whole number that
        // fits. At 181 that is 16 * 4 + 117 = 181, so 4 just fits; at 180 only 3 does, taking 165.
        double gap;
    } cases[] = {{181, 4}, {180, 3}, {165, 3}, {164, 2}, {149, 2}, {148, 1}, {133, 1}, {132, 0}};
    for (const Case& c : cases) {
        TQMarkerSelectorView selector;
        selector.resize(c.width, 20);
        EXPECT_EQ(selector.gap(), c.gap) << c.width;
        // Spare width stays on the left: at 180 the strip starts at 180 - 165 = 15 and ends at the
        // right edge.
        const double start = c.width - (16 * c.gap + 117);
        EXPECT_EQ(selector.markerBitRect(0).left(), start) << c.width;
        for (int value = 1; value <= 8; ++value)
            EXPECT_EQ(selector.markerBitRect(value).left(), selector.markerBitRect(value - 1).right()) << c.width;
        EXPECT_EQ(selector.markerBitRect(8).right(), c.width) << c.width;
    }
}

TEST(MarkerSelector, APickCountsOnlyWhenReleasedOverThePressedBit) {
    TQMarkerSelectorView selector;
    selector.resize(181, 20);
    std::vector<const TQMarkerType*> told;
    QObject::connect(&selector, &TQMarkerSelectorView::markerChosen, &selector,
                     [&](const TQMarkerType* marker) { told.push_back(marker); });
    const QPoint bit3 = selector.markerBitRect(3).center().toPoint(),
                 bit6 = selector.markerBitRect(6).center().toPoint();
    QTest::mousePress(&selector, Qt::LeftButton, {}, bit3);
    QTest::mouseMove(&selector, bit6);
    EXPECT_FALSE(selector.trackingIn());
    QTest::mouseRelease(&selector, Qt::LeftButton, {}, bit6);
    // The abandoned pick leaves the initial marker, value 0, and sends no signal.
    EXPECT_EQ(selector.marker(), TQMarkerType::markerTypeWithValue(0));
    EXPECT_TRUE(told.empty());

    QTest::mousePress(&selector, Qt::LeftButton, {}, bit3);
    QTest::mouseMove(&selector, bit6);
    // Leaving the pressed bit only suspends the pick; coming back before the release makes it
    // count.
    QTest::mouseMove(&selector, bit3);
    QTest::mouseRelease(&selector, Qt::LeftButton, {}, bit3);
    EXPECT_EQ(selector.marker(), TQMarkerType::markerTypeWithValue(3));
    // Compares pointers, so it relies on markerTypeWithValue returning the same object for the
    // same value.
    EXPECT_EQ(told, std::vector<const TQMarkerType*>{TQMarkerType::markerTypeWithValue(3)});
    EXPECT_EQ(selector.trackedMarker(), nullptr);
}

TEST(MarkerEditor, RenamingToTheSameNameAppliesNothing) {
    TQMarkerEditView editor;
    editor.resize(240, 24);
    editor.setMarkerName(QStringLiteral("Banana"));
    editor.adjust();
    int applied = 0;
    QObject::connect(&editor, &TQMarkerEditView::applied, &editor, [&] { ++applied; });
    QLineEdit* field = editor.nameTextField();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(applied, 0);
    // Selects the old name so that typing replaces it instead of adding to it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Mango"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(editor.markerName(), u"Mango");
    // A press on the swatch released outside it opens nothing.
    editor.setColorChooser([&](const QColor&, QWidget*) {
        ADD_FAILURE() << "chooser opened";
        return QColor();
    });
    QTest::mousePress(&editor, Qt::LeftButton, {}, editor.swatchRect().center().toPoint());
    // The point is outside the swatch but within the 240 by 24 editor, so the highlight must go
    // off while the button is still held.
    QTest::mouseMove(&editor, QPoint(120, 12));
    EXPECT_FALSE(editor.colorClickHilight());
    QTest::mouseRelease(&editor, Qt::LeftButton, {}, QPoint(120, 12));
}

TEST(ReferenceTarget, TitleLeavesRoomForTheIcons) {
    TQReferenceTargetView row;
    row.resize(300, 20);
    EXPECT_EQ(row.viewLayout().title.width(), 300 - 26);
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::black);
    row.setTagIcon(icon);
    // The tag icon costs the title 18 more points, 44 - 26: its own 16 and a gap of 2. It starts
    // at 300 - 18 = 282 and is centred vertically, (20 - 16) / 2 = 2.
    EXPECT_EQ(row.viewLayout().title.width(), 300 - 44);
    EXPECT_EQ(row.viewLayout().tagIcon, QRectF(282, 2, 16, 16));
}

}  // namespace
}  // namespace kavrit::markerviewstest
