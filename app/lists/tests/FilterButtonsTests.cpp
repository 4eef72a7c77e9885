/*
 * Exercises the marker and tag filter buttons through their menus, their setters and real mouse
 * events. Menu choices are made either by calling the action directly or by triggering items of a
 * freshly made popup menu, while counters record what the owner is told. Mouse tests post a whole
 * gesture first and then let the event loop run, since the press handler itself takes the later
 * events.
 */
#include "app/lists/TQFilterButtons.h"

#include "app/testing/TestGrab.h"
#include "app/testing/TestWindows.h"

#include "model/vocabulary/TQMarkerType.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace kavrit::filterbuttonstest {
namespace {

const TQMarkerType* marker(std::int32_t value) { return TQMarkerType::markerTypeWithValue(value); }

// Posted: the filter's mouse loop takes them after the press.
void post(QWidget* view, QEvent::Type type, QPoint local) {
    // Follows Qt's convention: a move names no button but reports the left one as held, and a
    // release names the left one but reports none held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // The event must come from the heap, as postEvent takes ownership and deletes it after
    // delivery.
    QCoreApplication::postEvent(view, new QMouseEvent(type, QPointF(local), view->mapToGlobal(QPointF(local)), button,
                                                      buttons, Qt::NoModifier));
}

// The popup menus shown now; each is closed.
int closeShownMenus() {
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) {
            ++shown;
            // Closing each menu keeps it from being counted again by the next case.
            menu->close();
        }
    return shown;
}

TEST(MarkerFilter, ChoicesToggleMarkersAndAnyClearsThem) {
    TQMarkerFilter filter;
    int actions = 0;
    QObject::connect(&filter, &TQMarkerFilter::markerSetChosen, &filter, [&] { ++actions; });
    filter.markerMenuAction(marker(1));
    filter.markerMenuAction(marker(2));
    ASSERT_TRUE(filter.markerSet());
    EXPECT_EQ(*filter.markerSet(), (TQMarkerFilter::MarkerSet{marker(1), marker(2)}));
    filter.markerMenuAction(marker(1));
    EXPECT_EQ(*filter.markerSet(), TQMarkerFilter::MarkerSet{marker(2)});
    filter.markerMenuAction(marker(2));
    // Removing the last marker leaves a set that is present but empty, unlike the null choice
    // further down, which leaves no set at all.
    EXPECT_TRUE(filter.markerSet()->empty());
    EXPECT_TRUE(filter.popupMenu()->actions().front()->isChecked()) << "an empty set is any marker";
    filter.markerMenuAction(marker(3));
    filter.markerMenuAction(nullptr);
    EXPECT_FALSE(filter.markerSet());
    // Each menu action counts once: markers 1, 2, 1, 2 and 3, then the null choice.
    EXPECT_EQ(actions, 6);
    filter.setMarkerSet(TQMarkerFilter::MarkerSet{marker(4)});
    EXPECT_EQ(actions, 6) << "the owner's value sends nothing";

    // "<any or no marker>", a separator, no marker and 1 to 8; never "any".
    const std::unique_ptr<QMenu> menu = filter.popupMenu();
    const QList<QAction*> items = menu->actions();
    // One item for any, one separator, one for no marker and eight markers make 11.
    ASSERT_EQ(items.size(), 11);
    EXPECT_EQ(items[0]->text(), u"<any or no marker>");
    EXPECT_TRUE(items[1]->isSeparator());
    // The item for no marker has index 2, so marker 4, set above, is at 2 + 4 = 6.
    EXPECT_TRUE(items[2 + 4]->isChecked());
}

TEST(MarkerFilter, SeveralMarkersShowTheFirstOnesColour) {
    TQMarkerFilter filter;
    filter.resize(28, 20);
    ASSERT_TRUE(windowtest::showAndFocus(&filter));
    filter.markerMenuAction(marker(1));
    filter.markerMenuAction(marker(2));
    const QImage image = windowtest::grabRegion(filter);
    // The grabbed image is in device pixels, so points are scaled: at a ratio of 2 the point (14,
    // 6) is read at (28, 12). The tolerance of 3 allows for small colour differences.
    const double ratio = image.devicePixelRatio();
    const TQRGBAColor c = marker(1)->nsColor();
    const QColor expected = QColor::fromRgbF(float(c.Red), float(c.Green), float(c.Blue));
    const QColor inside = image.pixelColor(QPointF(14 * ratio, 6 * ratio).toPoint());
    EXPECT_NEAR(inside.red(), expected.red(), 3);
    EXPECT_NEAR(inside.green(), expected.green(), 3);
    EXPECT_NEAR(inside.blue(), expected.blue(), 3);
}

// Counts the questions and change reports it gets, so tests can tell a kept repertoire from one
// asked for again.
class Owner final : public TQTagFilterOwner {
public:
    Ref<const TQTagSet> tagRepertoireForTagFilter(TQTagFilter&) override {
        ++asked;
        return repertoire;
    }
    void tagFilterChanged(TQTagFilter&) override { ++changes; }
    Ref<const TQTagSet> repertoire = TQTagSet::tagSet();
    int asked = 0, changes = 0;
};

TEST(TagFilter, WithoutTagsTheMenuHasOnlyAnyAndTheSeparatorAndChoicesToggle) {
    Owner owner;
    TQTagFilter filter;
    filter.setOwner(&owner);
    EXPECT_EQ(filter.popupMenu()->actions().size(), 2);
    owner.repertoire = TQTagSet::tagSetWithTags({TQTag::tagWithValue("plot"), TQTag::tagWithValue("twist")});
    EXPECT_EQ(filter.popupMenu()->actions().size(), 2) << "the repertoire is kept";
    filter.reloadRepertoire();
    const std::unique_ptr<QMenu> menu = filter.popupMenu();
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 4);
    // One question for the first menu and one for the reload; the second menu above was built from
    // the kept repertoire.
    EXPECT_EQ(owner.asked, 2);
    // The first two items are any and the separator, so "plot" is at 2 and "twist" at 3.
    items[3]->trigger();
    ASSERT_TRUE(filter.tagSet());
    EXPECT_EQ(filter.tagSet()->tags().front()->value(), u"twist");
    filter.popupMenu()->actions()[0]->trigger();
    EXPECT_FALSE(filter.tagSet());
    EXPECT_EQ(owner.changes, 2);
    filter.setTagSet(TQTagSet::tagSetWithTags({TQTag::tagWithValue("plot")}));
    // Still the two changes of the triggered items: setting the tags from outside isn't reported
    // back.
    EXPECT_EQ(owner.changes, 2);
}

TEST(TagFilter, ADisabledFilterIgnoresPressesAndAPressDraggedOutOpensNothing) {
    Owner owner;
    QWidget window;
    window.resize(200, 100);
    TQTagFilter filter(&window);
    filter.setOwner(&owner);
    filter.setGeometry(10, 10, 28, 20);
    ASSERT_TRUE(windowtest::showAndFocus(&window));
    struct Case {
        const char* name;
        bool enabled;
        // In the filter's coordinates, which is 28 by 20: (14, 10) is its centre, and (120, 60) is
        // outside it but still inside the window.
        QPoint release;
        int menus;
    } cases[] = {
        {"a click", true, {14, 10}, 1},
        {"dragged out", true, {120, 60}, 0},
        {"disabled", false, {14, 10}, 0},
    };
    for (const Case& c : cases) {
        filter.setFilterEnabled(c.enabled);
        post(&filter, QEvent::MouseButtonPress, {14, 10});
        if (c.release != QPoint(14, 10)) post(&filter, QEvent::MouseMove, c.release);
        post(&filter, QEvent::MouseButtonRelease, c.release);
        // Starts delivery with the press, once the whole gesture is queued; a press delivered
        // earlier could wait for a release that isn't there yet.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(closeShownMenus(), c.menus) << c.name;
    }
}

}  // namespace
}  // namespace kavrit::filterbuttonstest
