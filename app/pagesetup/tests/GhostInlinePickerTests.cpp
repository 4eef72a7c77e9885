// The ghost inline picker's list and rows driven by posted mouse events and a manual clock: the
// list's size and order, the guard against the opening click, a press tracked out and back, the
// delayed closing, the single report.
#include "app/pagesetup/TQGhostInlinePickerPopover.h"

#include "app/services/TQView.h"
#include "app/services/tests/ManualMouseClock.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

class GhostInlinePicker : public ::testing::Test {
protected:
    // The picker gets a manual clock, so each test decides how much time has passed. The
    // completion notes the picked title, or "none" when it is called with null.
    void SetUp() override {
        parent.resize(400, 300);
        parent.show();
        picker = std::make_unique<TQGhostInlinePickerPopover>(parent, clock);
        picker->setPickerItems({{nullptr, QStringLiteral("First"), {}, {}},
                                {nullptr, QStringLiteral("Second"), {}, {}},
                                {nullptr, QStringLiteral("Third"), {}, {}}});
        picker->setCompletion([this](const TQGhostInlinePickerItem* item) {
            reports.push_back(item ? item->title : QStringLiteral("none"));
        });
    }
    // Rows from top to bottom, so that index 0 is the first item; findChildren() promises nothing
    // about their place on screen.
    std::vector<TQGhostInlinePickerItemView*> rows() {
        std::vector<TQGhostInlinePickerItemView*> found;
        for (auto* row : picker->view().findChildren<TQGhostInlinePickerItemView*>()) found.push_back(row);
        std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        return found;
    }
    // Follows Qt's convention for the two button arguments: a move names no causing button but has
    // the left one held, while a release names the left one and has none held. sendEvent()
    // delivers at once, so the effect can be checked on the next line.
    static void mouse(QWidget* w, QEvent::Type type, QPointF at) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, w->mapToGlobal(at), button, buttons, {});
        QCoreApplication::sendEvent(w, &event);
    }
    static void hover(QWidget* w, bool in) {
        if (in) {
            QEnterEvent event({1, 1}, {1, 1}, w->mapToGlobal(QPointF(1, 1)));
            QCoreApplication::sendEvent(w, &event);
        } else {
            QEvent event(QEvent::Leave);
            QCoreApplication::sendEvent(w, &event);
        }
    }

    // Declared before the picker and so destroyed after it, since the picker is built on this
    // view.
    TQView parent;
    std::shared_ptr<ManualMouseClock> clock = std::make_shared<ManualMouseClock>();
    std::unique_ptr<TQGhostInlinePickerPopover> picker;
    std::vector<QString> reports;
};

// The height is 4 points above, three rows of 25 and 4 below: 4 + 75 + 4 = 83. Without items the
// two margins remain, 8 points, and the width is 0.
TEST_F(GhostInlinePicker, ThreeItemsMakeA300By83ListWithTheFirstOnTop) {
    EXPECT_EQ(picker->view().size(), QSize(300, 83));
    const auto list = rows();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->item().title, QStringLiteral("First"));
    EXPECT_EQ(list[0]->geometry(), QRect(0, 4, 300, 25));
    TQView other;
    TQGhostInlinePickerPopover empty(other, clock);
    EXPECT_EQ(empty.view().size(), QSize(0, 8));
}

TEST_F(GhostInlinePicker, APressBegunBeforeTheListPicksNothing) {
    const auto list = rows();
    // Only 0.05 seconds after the picker was made the click is ignored; the next test waits 0.5
    // seconds and its press is taken.
    clock->advance(0.05);
    mouse(list[1], QEvent::MouseButtonPress, {10, 10});
    mouse(list[1], QEvent::MouseButtonRelease, {10, 10});
    EXPECT_TRUE(reports.empty());
}

TEST_F(GhostInlinePicker, APressTrackedOutPicksNothingAndBackInPicksTheRow) {
    const auto list = rows();
    clock->advance(0.5);
    mouse(list[1], QEvent::MouseButtonPress, {10, 10});
    EXPECT_TRUE(list[1]->trackingClickIn());
    // At y = 60 the pointer is well below the row, which is 25 points high.
    mouse(list[1], QEvent::MouseMove, {10, 60});
    EXPECT_FALSE(list[1]->trackingClickIn());
    mouse(list[1], QEvent::MouseButtonRelease, {10, 60});
    EXPECT_TRUE(reports.empty());
    // The release outside ended the first press, so this one starts afresh; its release at y = 12
    // is inside the row and picks it.
    mouse(list[1], QEvent::MouseButtonPress, {10, 10});
    mouse(list[1], QEvent::MouseMove, {10, 60});
    mouse(list[1], QEvent::MouseMove, {10, 12});
    mouse(list[1], QEvent::MouseButtonRelease, {10, 12});
    EXPECT_EQ(reports, std::vector<QString>{QStringLiteral("Second")});
}

TEST_F(GhostInlinePicker, LeavingAndComingBackKeepsItOpenStayingOutClosesIt) {
    picker->showFromPoint({100, 100});
    QWidget& list = picker->view();
    hover(&list, false);
    // 0.1 seconds outside is short enough to come back. The 0.5 seconds that follow would bring a
    // report if the closing were still pending.
    clock->advance(0.1);
    hover(&list, true);
    clock->advance(0.5);
    EXPECT_TRUE(reports.empty());
    // A pick after coming back is the only report.
    hover(&list, false);
    clock->advance(0.1);
    hover(&list, true);
    mouse(rows()[0], QEvent::MouseButtonPress, {10, 10});
    mouse(rows()[0], QEvent::MouseButtonRelease, {10, 10});
    // Leaves time for a late closing, which would add "none" after the pick.
    clock->advance(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, std::vector<QString>{QStringLiteral("First")});
}

TEST_F(GhostInlinePicker, StayingOutReportsNoneOnceAndASecondShowDoesNothing) {
    picker->showFromPoint({100, 100});
    QWidget* shownIn = picker->view().window();
    picker->showFromPoint({50, 50});
    EXPECT_EQ(picker->view().window(), shownIn);
    hover(&picker->view(), false);
    // Staying out for 0.25 seconds is enough to close the list.
    clock->advance(0.25);
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, std::vector<QString>{QStringLiteral("none")});
}

TEST_F(GhostInlinePicker, ACompletionFreeingThePickerIsSafe) {
    picker->setCompletion([this](const TQGhostInlinePickerItem* item) {
        reports.push_back(item ? item->title : QStringLiteral("none"));
        // Frees the picker inside its own callback, then reads the item again: the item has to
        // outlive the picker until the completion returns, which the second "Third" shows.
        picker.reset();
        reports.push_back(item ? item->title : QStringLiteral("none"));
    });
    picker->showFromPoint({100, 100});
    clock->advance(0.5);
    const auto list = rows();
    mouse(list[2], QEvent::MouseButtonPress, {10, 10});
    mouse(list[2], QEvent::MouseButtonRelease, {10, 10});
    EXPECT_EQ(reports, (std::vector<QString>{QStringLiteral("Third"), QStringLiteral("Third")}));
}

}  // namespace
}  // namespace kavrit
