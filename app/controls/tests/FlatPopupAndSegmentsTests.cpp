/*
 * Drives TQFlatPopupButton and TQSegmentedControl with synthetic mouse, key and hover events and
 * checks what they show, select and send. Each fixture makes its control as a child of a host
 * widget, which deletes it, and counts the control's signal in sent. The button tests press it and
 * read the menu that pops up, while the segment tests click at positions taken from the control's
 * own geometry. Since sent runs on through a test, later expectations are totals, not single
 * steps.
 */
#include "app/controls/TQFlatPopupButton.h"
#include "app/controls/TQSegmentedControl.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kavrit::flatpopuptest {
namespace {

class FlatPopup : public ::testing::Test {
protected:
    void SetUp() override {
        button = new TQFlatPopupButton(&host);
        button->resize(40, 20);
        QObject::connect(button, &TQFlatPopupButton::menuClosed, &host, [this] { ++sent; });
    }
    // Presses the button; the menu it pops up, if any, is read and closed with Escape.
    QStringList press() {
        QStringList offered;
        // Queued before the press, so it can run while an open menu is handling events and close
        // it. If no menu opens, processEvents below runs it at the latest; it must not outlive
        // this call, as it writes to the local list by reference.
        QTimer::singleShot(0, [&offered] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                for (QAction* action : popup->actions()) offered << action->text();
                QTest::keyClick(popup, Qt::Key_Escape);
            }
        });
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
        QCoreApplication::processEvents();
        return offered;
    }

    QWidget host;
    TQFlatPopupButton* button = nullptr;
    int sent = 0;
};

TEST_F(FlatPopup, OffersAllButTheTitleItemAndSendsAfterEscape) {
    QMenu menu;
    menu.addAction(QStringLiteral("Insert"));
    menu.addAction(QStringLiteral("Page Number"));
    menu.addAction(QStringLiteral("Date"));
    button->setPopupMenu(&menu);
    // Added after the menu was handed over and absent from the expected list: the button offers
    // the items as they were at setPopupMenu. "Insert", the first item, is the title and is not
    // offered either.
    menu.addAction(QStringLiteral("Added later"));
    EXPECT_EQ(press(), (QStringList{QStringLiteral("Page Number"), QStringLiteral("Date")}));
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(button->isPressed());
}

TEST_F(FlatPopup, WithoutAMenuOrWithAnEmptyOnePressesDoNothing) {
    QMenu empty;
    // The casts give both elements the same type, which the braced list needs. A null menu and one
    // without actions must behave alike: nothing pops up and menuClosed is not sent.
    for (const QMenu* menu : {static_cast<const QMenu*>(nullptr), static_cast<const QMenu*>(&empty)}) {
        button->setPopupMenu(menu);
        EXPECT_TRUE(press().isEmpty());
        EXPECT_EQ(sent, 0);
    }
}

TEST_F(FlatPopup, HoversOnlyWhenShowingMouseOver) {
    for (const bool shows : {false, true}) {
        button->setShowsMouseOver(shows);
        // The events are sent straight to the button, so the result does not depend on where the
        // real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(button, &enter);
        EXPECT_EQ(button->isMouseOver(), shows);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        EXPECT_FALSE(button->isMouseOver());
    }
}

class Segments : public ::testing::Test {
protected:
    void SetUp() override {
        control = new TQSegmentedControl(&host);
        control->resize(100, 24);
        QImage icon(8, 8, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::black);
        for (const char* name : {"points", "characters", "locations"})
            control->addItem(QString::fromLatin1(name), QString::fromLatin1(name), icon);
        QObject::connect(control, &TQSegmentedControl::selectionChanged, &host, [this] { ++sent; });
    }
    // Clicks the middle of a segment, asking the control for the rectangle so the helper works at
    // whatever width the control has.
    void click(std::size_t index) {
        const QPoint centre = control->rectForItemIndex(index).center().toPoint();
        QTest::mouseClick(control, Qt::LeftButton, {}, centre);
    }

    QWidget host;
    TQSegmentedControl* control = nullptr;
    int sent = 0;
};

TEST_F(Segments, EqualFlooredWidthsTheLastToTheEdge) {
    // A width of 100 over three segments gives 33.3, floored to 33; the last one starts at 66 and
    // takes the remaining 34, so no gap is left at the right edge.
    const std::pair<double, double> expected[] = {{0, 33}, {33, 33}, {66, 34}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(control->rectForItemIndex(i).x(), expected[i].first) << i;
        EXPECT_EQ(control->rectForItemIndex(i).width(), expected[i].second) << i;
    }
    // A shared edge belongs to the segment that starts there: 66 is in the third, not the second.
    // A point beyond the width of 100 hits none.
    EXPECT_EQ(control->hitTestItem(QPointF(66, 5)), 2u);
    EXPECT_EQ(control->hitTestItem(QPointF(150, 5)), TQSegmentedControl::kNotFound);
}

TEST_F(Segments, OnlyAChangedSelectionSends) {
    click(1);
    EXPECT_EQ(control->selectedItemIdentification(), QStringLiteral("characters"));
    EXPECT_EQ(sent, 1);
    click(1);
    EXPECT_EQ(sent, 1) << "the selected one again";

    // The press at 80 is in the third segment and the release at 10 in the first. Neither may
    // become selected, so the second one stays.
    QTest::mousePress(control, Qt::LeftButton, {}, QPoint(80, 10));
    // Built by hand so that the left button is reported as held during the move, which makes it a
    // drag.
    QMouseEvent away(QEvent::MouseMove, QPointF(10, 10), control->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &away);
    QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(control->selectedItemIndex(), 1u) << "dragged off before release";

    struct Key {
        Qt::Key key;
        std::size_t selected;
        int sent;
    };
    // Starting from segment 1 with one signal sent: Right goes to 2 and sends, Right again stays
    // at the end without sending, and Left returns to 1 and sends the third.
    for (const Key k : {Key{Qt::Key_Right, 2, 2}, Key{Qt::Key_Right, 2, 2}, Key{Qt::Key_Left, 1, 3}}) {
        QTest::keyClick(control, k.key);
        EXPECT_EQ(control->selectedItemIndex(), k.selected) << k.key;
        EXPECT_EQ(sent, k.sent) << k.key;
    }

    control->selectItemWithIdentification(QStringLiteral("points"));
    EXPECT_EQ(control->selectedItemIndex(), 0u);
    EXPECT_EQ(sent, 3) << "from code";
    // An identification that no segment has clears the selection instead of keeping the earlier
    // one.
    control->selectItemWithIdentification(QStringLiteral("nowhere"));
    EXPECT_EQ(control->selectedItemIndex(), TQSegmentedControl::kNotFound);
}

TEST_F(Segments, NarrowSegmentTruncatesItsTitleAtTheTail) {
    // At 300 each segment is 100 wide and the title fits; at 100 the second has 33, too little for
    // "characters", so its title ends in an ellipsis.
    control->resize(300, 24);
    EXPECT_EQ(control->displayedTitle(0), QStringLiteral("points"));
    control->resize(100, 24);
    EXPECT_TRUE(control->displayedTitle(1).endsWith(QChar(0x2026))) << control->displayedTitle(1).toStdString();
}

}  // namespace
}  // namespace kavrit::flatpopuptest
