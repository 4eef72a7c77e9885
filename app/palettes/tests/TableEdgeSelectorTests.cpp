/*
 * Checks the edge selector at two levels: single edges through their hit test and visibility
 * rules, and the whole widget through clicks, selection changes and grabbed pixels. An edge is
 * both visible or hidden and chosen or not, and the tests follow how a change of the first affects
 * the second. Widget tests start with all edges hidden and then show those that fit a selection of
 * cells. The chosen borders are compared as packed bits, and a counter tells which actions emit a
 * change signal.
 */
#include "app/palettes/TQTableEdgeSelector.h"

#include "app/testing/TestGrab.h"

#include "editing/tables/TQTableUIClient.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::edgeselectortest {
namespace {

using Edge = TQTableEdgeSelector::Edge;

// A 60-point selector: its square runs from 6 to 54 on both axes, the inner edges at 30.
class TableEdgeSelector : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&selector, &TQTableEdgeSelector::edgesChanged, [this] { ++changes; });
        // As the palette holds it before its first client.
        selector.hideAll();
        selector.show();
    }
    // At a point y up from the bottom edge.
    void clickAt(double x, double y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Turns the upward y into the widget's downward one: a y of 50 clicks at 10 from the top.
        QTest::mouseClick(&selector, Qt::LeftButton, modifiers, QPoint(int(x), int(60 - y)));
    }
    std::uint32_t chosen() const { return TQSelectedBorders::pack(selector.selectedBorders()); }

    TQTableEdgeSelector selector{QSize(60, 60)};
    int changes = 0;
};

// Five percent of this 100-point segment is 5 points, so x values of 104 and -4.9 still count as
// near, while 106 and -6 do not.
TEST(SelectorEdge, NearnessIsThreePointsBesideAndFivePercentPastEitherEnd) {
    struct Case {
        Point p;
        bool near;
    };
    // The segment from (0, 0) to (100, 0).
    for (const Case& c : {Case{{50, 3}, true}, Case{{50, -3}, true}, Case{{50, 4}, false}, Case{{104, 0}, true},
                          Case{{-4.9, 1}, true}, Case{{106, 0}, false}, Case{{-6, 0}, false}})
        EXPECT_EQ(TQSelectorEdge::isPointNearLine(c.p, {0, 0}, {100, 0}), c.near) << c.p.x << ", " << c.p.y;
    // A segment without length is never near, not even to a point lying exactly on it.
    EXPECT_FALSE(TQSelectorEdge::isPointNearLine({5, 5}, {5, 5}, {5, 5}));
}

TEST(SelectorEdge, VisibilityChangesChooseOnlyWhatNewlyAppearsWithAutoselect) {
    TQSelectorEdge edge;
    edge.setSelected(false);
    edge.setVisible(true, true);  // no change of visibility: the choice stays
    EXPECT_FALSE(edge.selected());
    edge.setVisible(false, true);
    EXPECT_FALSE(edge.selected());
    // The edge goes from hidden to visible with autoselect on, the one combination here that
    // chooses it.
    edge.setVisible(true, true);
    EXPECT_TRUE(edge.visibleAndSelected());
    edge.setVisible(false, true);
    // The same reappearance without autoselect leaves the edge unchosen. Hiding it had already
    // dropped the earlier choice.
    edge.setVisible(true, false);
    EXPECT_FALSE(edge.selected());

    edge.setStartEnd({0, 0}, {10, 0});
    EXPECT_TRUE(edge.hitTest({5, 0}));
    edge.setVisible(false, false);
    EXPECT_FALSE(edge.hitTest({5, 0}));
}

TEST_F(TableEdgeSelector, AClickThreePointsBesideAnEdgeHitsItAndFourDoesNot) {
    selector.setVisibleHorizontalVertical(false, false);
    clickAt(30, 50);  // 4 points below the top edge
    EXPECT_EQ(changes, 0);
    // The top edge lies at 54, so 51 is exactly 3 points away and hits. The click flips the edge
    // from chosen to not chosen.
    clickAt(30, 51);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(selector.edge(Edge::Top).selected());
}

TEST_F(TableEdgeSelector, TheCentreOfASingleCellTogglesBothDiagonals) {
    selector.setVisibleHorizontalVertical(false, false);
    // Showing a single cell after hideAll chooses the four outer edges but not the diagonals,
    // although a click can reach those too.
    ASSERT_EQ(chosen(),
              TQSelectedBorders::Top | TQSelectedBorders::Bottom | TQSelectedBorders::Left | TQSelectedBorders::Right);
    // The diagonals cross at (30, 30). Both change with this click, yet only one signal is sent.
    clickAt(30, 30);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(selector.edge(Edge::DiagonalLTR).visibleAndSelected());
    EXPECT_TRUE(selector.edge(Edge::DiagonalRTL).visibleAndSelected());
}

TEST_F(TableEdgeSelector, AltClickLeavesTheHitEdgeAloneChosen) {
    selector.setVisibleHorizontalVertical(false, false);
    // With the top edge unchosen beforehand, the Alt-click has to choose it as well as clear the
    // other three.
    selector.edge(Edge::Top).setSelected(false);
    clickAt(30, 54, Qt::AltModifier);
    EXPECT_EQ(chosen(), TQSelectedBorders::Top);
    EXPECT_EQ(changes, 1);
    clickAt(30, 54, Qt::AltModifier);  // already the only one
    EXPECT_EQ(changes, 1);
    // The point (20, 46) is 8 points below the top edge, 14 from the left one and off both
    // diagonals, so the choice must survive the miss.
    clickAt(20, 46, Qt::AltModifier);  // no edge there
    EXPECT_EQ(chosen(), TQSelectedBorders::Top);
}

TEST_F(TableEdgeSelector, SelectionChangesKeepTheChoiceOfEdgesThatStayShown) {
    selector.setVisibleHorizontalVertical(false, false);
    selector.edge(Edge::Left).setSelected(false);
    selector.edge(Edge::DiagonalLTR).setSelected(true);
    // Repeating the same visibility makes no edge newly visible, so Left stays off and the
    // diagonal stays on.
    selector.setVisibleHorizontalVertical(false, false);  // another single cell
    EXPECT_EQ(chosen(), TQSelectedBorders::Top | TQSelectedBorders::Bottom | TQSelectedBorders::Right |
                            TQSelectedBorders::DiagonalLTR);

    // The vertical inner edge newly appears and is chosen, while Left was visible all along and
    // stays off. The diagonal is hidden and loses its choice, so returning to a single cell does
    // not bring it back.
    selector.setVisibleHorizontalVertical(false, true);  // two cells side by side
    EXPECT_EQ(chosen(), TQSelectedBorders::Top | TQSelectedBorders::Bottom | TQSelectedBorders::Right |
                            TQSelectedBorders::Vertical);
    EXPECT_FALSE(selector.edge(Edge::DiagonalLTR).visible());
    EXPECT_FALSE(selector.edge(Edge::DiagonalLTR).selected());
    selector.setVisibleHorizontalVertical(false, false);
    EXPECT_FALSE(selector.edge(Edge::DiagonalLTR).selected());
    // Choices changed by these calls send no signal, unlike those made by clicks.
    EXPECT_EQ(changes, 0);
}

TEST_F(TableEdgeSelector, ChosenEdgesAreBlueAndDisabledTheOthersAllGreyTheChosenLeftOut) {
    const QColor blue = QColor::fromRgbF(0.18f, 0.45f, 0.77f);
    const QColor grey = QColor::fromRgbF(0.76f, 0.76f, 0.76f);
    // The tolerance of 2 per channel absorbs rounding: 0.45 of 255 is 114.75, for example.
    // Requiring full alpha rules out pixels that were only partly painted.
    auto near = [](QColor a, QColor b) {
        return a.alpha() == 255 && std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
               std::abs(a.blue() - b.blue()) <= 2;
    };
    selector.setVisibleHorizontalVertical(false, false);
    selector.edge(Edge::Bottom).setSelected(false);
    selector.edge(Edge::Right).setSelected(false);
    // Widget pixels (y down) inside each edge's line, clear of the others.
    const QPoint top(18, 6), left(6, 40), bottom(30, 54), horizontal(18, 30), vertical(30, 18);

    QImage image = windowtest::grabRegion(selector).convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(near(image.pixelColor(top), blue));
    EXPECT_TRUE(near(image.pixelColor(bottom), grey));
    EXPECT_FALSE(near(image.pixelColor(horizontal), grey));  // hidden: not drawn

    selector.setEnabled(false);
    image = windowtest::grabRegion(selector).convertToFormat(QImage::Format_ARGB32);
    // Disabled, the chosen edges show neither the blue nor the grey at their own place.
    for (QPoint chosenEdge : {top, left}) {
        EXPECT_FALSE(near(image.pixelColor(chosenEdge), blue));
        EXPECT_FALSE(near(image.pixelColor(chosenEdge), grey));
    }
    // Disabling also draws the inner edges that this single cell keeps hidden, in the same grey as
    // the unchosen bottom edge.
    for (QPoint other : {bottom, horizontal, vertical}) EXPECT_TRUE(near(image.pixelColor(other), grey));
}

}  // namespace
}  // namespace kavrit::edgeselectortest
