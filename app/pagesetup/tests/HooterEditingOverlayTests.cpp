// The overlay over a header or footer edited in place: its tab, line, menus and buttons.
#include "app/pagesetup/TQHooterEditingOverlayImp.h"

#include "app/pagesetup/tests/PageWidgetTestSupport.h"

#include "app/controls/TQFlatPopupButton.h"
#include "app/services/TQView.h"

#include "strikes/TQViewFeatureZone.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include <QTest>
#include <QToolButton>

namespace kavrit::pagewidgettest {
namespace {

// Stands in for the document: heights go into one list and the other calls into a log, both in the
// order they came.
class Owner final : public TQHooterEditingOverlayOwner {
public:
    struct Sent {
        double height;
        bool autoHeight;
        TQHooterDragStep step;
    };
    void setHooterOverrideHeight(double height, bool autoHeight, TQHooterDragStep step) override {
        sent.push_back({height, autoHeight, step});
    }
    double fittingHooterHeight() override { return fitting; }
    void acceptHooter() override { log << QStringLiteral("accept"); }
    void rejectHooter() override { log << QStringLiteral("reject"); }
    const TQAutotitleSetup* autotitleSetup() override { return nullptr; }
    void performHooterCommand(TQCommandId command, const ObjectRef& object) override {
        const auto* s = objectCast<const String>(object.get());
        // Writes the command's number and the first UTF-16 unit of a string argument in hex, so
        // U+F800 ends the entry with "f800"; an argument that is no string gives "-". A string
        // passed here must not be empty.
        log << QStringLiteral("%1 %2")
                   .arg(int(command))
                   .arg(s ? QString::number(s->string().at(0).unicode(), 16) : "-");
    }
    std::vector<Sent> sent;
    QStringList log;
    // Equal to the fixture's box height in page points, so the text just fits unless a test
    // changes it.
    double fitting = 30;
};

class HooterEditingOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        host.resize(900, 700);
        host.setMouseLoopClock(clock);
        host.show();
        overlay = std::make_unique<TQHooterEditingOverlayImp>(host, owner);
        overlay->setIsHeaderHooterRectScale(true, box, 2);
    }
    // Rounded to whole widget pixels, so at zoom 2 a dragged height can be off by up to a quarter
    // of a page point.
    QPointF at(Point p) const { return QPointF(host.convertPointToWidget(p).toPoint()); }
    // The host is its own window.
    Point inWindow(Point p) const { return MakePoint(at(p).x(), at(p).y()); }
    // A press on the line's handle, moves to the points, the release at the last one.
    void drag(std::vector<Point> points, Qt::KeyboardModifiers modifiers = {}) {
        // The moves and the release are queued before trackMouse() gets the press, because the
        // call follows the drag from the event queue and needs them there. The list of points must
        // not be empty, as the release takes the last one. Qt deletes the posted events after
        // delivery.
        const Point start = overlay->border().referencePoint();
        for (const Point p : points)
            QCoreApplication::postEvent(&host, new QMouseEvent(QEvent::MouseMove, at(p), host.mapToGlobal(at(p)),
                                                               Qt::NoButton, Qt::LeftButton, modifiers));
        const Point end = points.back();
        QCoreApplication::postEvent(&host,
                                    new QMouseEvent(QEvent::MouseButtonRelease, at(end), host.mapToGlobal(at(end)),
                                                    Qt::LeftButton, Qt::NoButton, modifiers));
        TQMouseEvent down;
        down.locationInWindow = inWindow(start);
        overlay->trackMouse(down);
    }
    // The reference point giving the height in page points (zoom 2; the line half a point under).
    Point pointForHeight(double height) const { return MakePoint(box.midX(), box.maxY() - height * 2 - 0.5); }

    // The overlay is the last member and so is destroyed first, before the host and the owner it
    // was built with.
    TQView host;
    std::shared_ptr<ManualMouseClock> clock = std::make_shared<ManualMouseClock>();
    Owner owner;
    Rect box = MakeRect(100, 500, 600, 60);  // 30 page points high at zoom 2
    std::unique_ptr<TQHooterEditingOverlayImp> overlay;
};

// The y axis points up. A header's tab sits below the box, at 500 - 42 - 2 = 456, and a footer's
// above it, at 560 + 2 = 562. At zoom 1 the tab measures 287 x 21, half of 574 x 42.
TEST_F(HooterEditingOverlay, AtZoomTwoTheControlSurfaceIsTwiceAsLargeTwoViewPointsFromTheBox) {
    EXPECT_EQ(overlay->controlSurfaceRectInView(), MakeRect(100, 500 - 42 - 2, 574, 42));
    EXPECT_EQ(overlay->controlSurface()->size(), QSize(574, 42));
    EXPECT_EQ(overlay->acceptButton()->geometry(), QRect(42, 8, 26, 26));
    overlay->setIsHeaderHooterRectScale(false, box, 1);
    EXPECT_EQ(overlay->controlSurfaceRectInView(), MakeRect(100, 562, 287, 21));
}

// Over a page view that leaves its presses to the document view, the buttons take their clicks
// where they are drawn, and follow the page view when it moves.
TEST(HooterEditingOverlayOverAPage, TheButtonsOfAPageThatLeavesItsPressesTakeTheirClicksWhereTheyStand) {
    TQView document;
    document.resize(900, 900);
    auto* page = new TQView(&document);
    // Qt passes over a widget with this attribute, and over its children, when it looks for the
    // target of a press; the buttons can be hit only if they are not below the page in the widget
    // tree.
    page->setAttribute(Qt::WA_TransparentForMouseEvents);
    page->setGeometry(50, 40, 700, 800);
    document.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&document));
    Owner owner;
    TQHooterEditingOverlayImp overlay(*page, owner);
    overlay.setIsHeaderHooterRectScale(true, MakeRect(100, 600, 500, 30), 1);
    // Asks the document which widget lies under the button's centre and clicks that one. A click
    // sent straight to the button would pass even if it could not be reached.
    const auto clickAtTheCentreOf = [&](QToolButton* button) {
        const QPoint centre = button->mapTo(&document, button->rect().center());
        QWidget* hit = document.childAt(centre);
        EXPECT_EQ(hit, button) << "the widget under the button's centre";
        if (hit) QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&document, centre));
    };
    clickAtTheCentreOf(overlay.rejectButton());
    EXPECT_EQ(owner.log, QStringList{"reject"});
    // Measured from the page's corner, so the value stays the same only if the button moves by as
    // much as the page.
    const auto onThePage = [&] { return overlay.acceptButton()->mapTo(&document, QPoint()) - page->pos(); };
    const QPoint before = onThePage();
    page->move(60, 10);
    EXPECT_EQ(onThePage(), before) << "it moved with the page";
    clickAtTheCentreOf(overlay.acceptButton());
    EXPECT_EQ(owner.log, (QStringList{"reject", "accept"}));
}

TEST_F(HooterEditingOverlay, TheOverflowMarkShowsOnlyWhileTheTextNeedsMoreThanTheBox) {
    // Counts are compared and not fixed, since other parts of the overlay may stroke rectangles
    // too. The box holds 30 page points: a fitting height of 30 shows no mark, and 31 adds one.
    const auto marks = [&] {
        TQRecordingGraphicsContext context;
        overlay->drawInContext(context);
        return context.callsOfKind(TQGraphicsCallKind::strokeRect).size();
    };
    owner.fitting = 30;
    const std::size_t without = marks();
    owner.fitting = 31;
    EXPECT_EQ(marks(), without + 1);
}

TEST_F(HooterEditingOverlay, OnlyTheLineIsTakenNotTheTabsWhite) {
    const Rect tab = overlay->controlSurfaceRectInView();
    EXPECT_FALSE(overlay->hitTest(MakePoint(tab.maxX() - 20, tab.midY())));
    EXPECT_TRUE(overlay->hitTest(overlay->border().referencePoint()));
}

TEST_F(HooterEditingOverlay, ADragIsOneChangeWithItsHeightsSnappedRoundedAndNeverNegative) {
    struct Case {
        double height;
        Qt::KeyboardModifiers modifiers;
        double sent;
        bool autoHeight;
    };
    // The fitting height is 30. Drags to 32.8 and 33.2 snap back to it and turn auto height on,
    // while 33.6 is too far and is sent rounded to 34. Shift turns snapping off, so 31 stays 31
    // although it is only one point away. A line dragged past the box's top gives 0.
    for (const Case c : {Case{32.8, {}, 30, true}, Case{33.2, {}, 30, true}, Case{33.6, {}, 34, false},
                         Case{31, Qt::ShiftModifier, 31, false}, Case{-20, {}, 0, false}}) {
        SCOPED_TRACE(c.height);
        owner.sent.clear();
        drag({pointForHeight(c.height)}, c.modifiers);
        // The release adds no second report, so each drag of one move sends exactly one height.
        ASSERT_EQ(owner.sent.size(), 1u);
        EXPECT_EQ(owner.sent[0].height, c.sent);
        EXPECT_EQ(owner.sent[0].autoHeight, c.autoHeight);
        EXPECT_EQ(owner.sent[0].step, TQHooterDragStep::first);
    }
}

TEST_F(HooterEditingOverlay, EventsQueuedBeforeTheNextPassAreSentOnceAndLaterOnesContinueTheDrag) {
    drag({pointForHeight(40), pointForHeight(45), pointForHeight(50)});
    ASSERT_FALSE(owner.sent.empty());
    // Three queued moves may be merged, so one or two reports are accepted. What is fixed is that
    // the last height, 50, arrives and that only the first report is marked as the start of the
    // drag.
    EXPECT_LT(owner.sent.size(), 3u);
    EXPECT_EQ(owner.sent.back().height, 50);
    for (std::size_t i = 0; i < owner.sent.size(); ++i)
        EXPECT_EQ(owner.sent[i].step, i == 0 ? TQHooterDragStep::first : TQHooterDragStep::later);
}

TEST_F(HooterEditingOverlay, ADoubleClickFitsWithoutADrag) {
    TQMouseEvent down;
    down.locationInWindow = inWindow(overlay->border().referencePoint());
    // No move or release is queued, so the double click has to be handled without waiting for a
    // drag. The height sent is the owner's fitting one, marked with the step none.
    down.clickCount = 2;
    overlay->trackMouse(down);
    ASSERT_EQ(owner.sent.size(), 1u);
    EXPECT_EQ(owner.sent[0].height, 30);
    EXPECT_TRUE(owner.sent[0].autoHeight);
    EXPECT_EQ(owner.sent[0].step, TQHooterDragStep::none);
}

TEST_F(HooterEditingOverlay, TheMenusAndButtonsReachTheOwner) {
    const QList<QAction*> elements = overlay->insertElementPopup()->offeredActions();
    ASSERT_EQ(elements.size(), 4);
    // The first two entries send the same command and differ only in the character they pass,
    // U+F800 and U+F6FF.
    elements[0]->trigger();
    elements[1]->trigger();
    const int special = int(TQCommandId::InsertSpacialCharacter);
    EXPECT_EQ(owner.log, (QStringList{QStringLiteral("%1 f800").arg(special), QStringLiteral("%1 f6ff").arg(special)}));
    EXPECT_TRUE(overlay->insertMentionPopup()->offeredActions().isEmpty());  // no setup: the title only
    owner.log.clear();
    overlay->acceptButton()->click();
    overlay->rejectButton()->click();
    EXPECT_EQ(owner.log, (QStringList{QStringLiteral("accept"), QStringLiteral("reject")}));
}

TEST_F(HooterEditingOverlay, TheHandleHasTheVerticalResizeCursor) {
    std::vector<Ref<const TQViewFeatureZone>> zones;
    overlay->addViewFeatureZones(zones);
    ASSERT_EQ(zones.size(), 1u);
    // The cast is unchecked: it holds as long as the overlay's single zone is a cursor rectangle.
    const auto& zone = static_cast<const TQCursorRect&>(*zones[0]);
    EXPECT_EQ(zone.cursorType(), kTQCursorRowEdge);
    EXPECT_EQ(zone.rect(), overlay->border().handleFrame());
}

}  // namespace
}  // namespace kavrit::pagewidgettest
