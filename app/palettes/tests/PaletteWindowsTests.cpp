// The palette windows on one offscreen screen of 1440 by 900 points (run by the PaletteWindows
// test with its configuration file): the manager's groups, title-bar and tab drags with mouse
// events posted to the view toolkit's mouse loop, one at a time where the windows then are.
#include "app/palettes/TQTPaletteManager.h"
#include "app/palettes/tests/FakePalettes.h"
#include "app/services/TQScreenAdditions.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <optional>

namespace kavrit::palettetest {
namespace {

// A y-up screen point in Qt's global coordinates.
QPointF global(Point p) { return TQQtRectFromScreenRect(Rect{p, {0, 0}}).topLeft(); }

// The point is turned into widget coordinates when the event is posted, not when it is delivered,
// so a target that moves in between would get a stale local position. The event queue takes
// ownership of the event, hence the plain new.
void post(QWidget* target, QEvent::Type type, Point screen) {
    const QPointF g = global(screen);
    const QPointF local = target->mapFromGlobal(g);
    // A move reports no button of its own but the left one as held; the release reports the left
    // button as its own and none as held. A drag loop that looks at the held buttons so sees a
    // consistent sequence.
    const bool release = type == QEvent::MouseButtonRelease;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QCoreApplication::postEvent(
        target, new QMouseEvent(type, local, g, button, release ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier));
}

// A press, moves and the release, posted to the widget: the first ones at once, each further one
// when the drag next waits for the mouse.
class MouseScript {
public:
    // The press and the first movesAtOnce events are queued before processEvents runs, so they are
    // there when the press handler starts its drag loop. That loop calls the step hook whenever it
    // waits, which feeds it the rest from inside the handler. The constructor therefore returns
    // after the drag, and a test can check the result on its next line.
    MouseScript(QWidget* target, Point press, std::vector<Point> moves, std::size_t movesAtOnce)
        : target_(target), step_(TQTPaletteDragStepHook(), [this] { postNext(); }) {
        for (const Point& p : moves) pending_.push_back({QEvent::MouseMove, p});
        // The release comes where the last move ended, or at the press when there are no moves,
        // which makes a plain click.
        pending_.push_back({QEvent::MouseButtonRelease, moves.empty() ? press : moves.back()});
        post(target_, QEvent::MouseButtonPress, press);
        // The count may reach past the moves: with no moves and a count of 1, the release itself
        // is queued together with the press.
        for (std::size_t i = 0; i < movesAtOnce; ++i) postNext();
        QCoreApplication::processEvents();
        // Deferred deletions are delivered explicitly, as processEvents alone does not carry them
        // out; groups given up during the drag are then gone before the test counts them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // True once the release has been posted. It stays false if the target died earlier, because
    // postNext then leaves the queue as it is.
    bool finished() const { return pending_.empty(); }

private:
    // Posts one event a call. The position is a screen point, so it stays right even when the
    // previous move has shifted the window under the mouse.
    void postNext() {
        if (pending_.empty() || !target_) return;
        post(target_, pending_.front().first, pending_.front().second);
        pending_.pop_front();
    }
    // A guarded pointer, since a drag may end with the target widget deleted while events are
    // still pending.
    QPointer<QWidget> target_;
    std::deque<std::pair<QEvent::Type, Point>> pending_;
    // Declared last, so it is set after the queue exists and destroyed before it; its lambda uses
    // both other members through this.
    ScopedHook<std::function<void()>> step_;
};

// Every test works on the one shared manager, which outlives the fixture. Whatever a test changes
// in it, such as groups, delegate or screen layout, has to be undone in TearDown or it would leak
// into the next test.
class PaletteWindows : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(QGuiApplication::screens().size(), 1) << "needs the one-screen offscreen platform";
        // Created here rather than as a plain member, so that the folder is known to be valid
        // first. From here on stored configurations go to this temporary file.
        standardDefaults.emplace(folder.filePath(QStringLiteral("defaults.ini")));
        manager.setDelegate(&app);
        TQTPaletteSetHeapServices(&manager);
    }
    // Full screen is left before the groups are disposed of, and the deferred deletions are
    // delivered while delegate and heap services are still set. Both pointers are cleared last,
    // before the fixture's members, the delegate among them, are destroyed.
    void TearDown() override {
        if (manager.inFullScreenMode()) manager.exitFullScreenMode();
        manager.disposeHeapGroups();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        manager.setScreenLayoutProvider({});
        manager.setDelegate(nullptr);
        TQTPaletteSetHeapServices(nullptr);
    }
    // The index is the current position in the manager's list and shifts when groups come or go,
    // so tests keep a pointer where they follow one group. A wrong index throws from at() and
    // fails the test instead of reading past the end.
    TQTPaletteHeapGroup* group(std::size_t i) const { return manager.paletteHeapGroups().at(i); }
    TQTPaletteHeap* heap(std::size_t g, std::size_t h) const { return group(g)->heaps().at(h); }
    QStringList ids(const TQTPaletteHeap* heap) const {
        QStringList list;
        for (TQTPalette* p : heap->palettes()) list << p->paletteIdentification();
        return list;
    }
    // One group a list of heaps, shown unless said otherwise, at the origin.
    void arrange(std::vector<std::pair<Point, std::vector<QStringList>>> groups, std::vector<bool> visible = {}) {
        // Only the origin of a group is given. Its size follows from its heaps: two heaps at
        // (1000, 100) come out as 318 by 752. Each list needs at least one identification because
        // front() is taken from it.
        TQTPaletteConfiguration c;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            TQTPaletteGroupConfiguration g{
                .visible = i < visible.size() ? bool(visible[i]) : true, .rect = {groups[i].first, {}}, .heaps = {}};
            for (const QStringList& heap : groups[i].second) g.heaps.push_back({heap.front(), heap});
            c.groups.push_back(g);
        }
        manager.setPaletteConfiguration(c);
    }
    // The screen point of a tab's centre, or of a point of a heap (y-up heap coordinates).
    Point tabCentre(TQTPaletteHeap* h, std::int64_t index) const {
        // The result holds for the present window position and tab order; it must be asked for
        // again once either has changed.
        const Rect r = h->tabRectForPaletteIndex(index);
        return heapPoint(h, {r.midX(), r.midY()});
    }
    // Goes from y-up heap coordinates to y-down widget coordinates, to Qt's global ones and back
    // to a y-up screen point. The rectangle of no size makes its origin the point itself.
    Point heapPoint(TQTPaletteHeap* h, Point p) const {
        return TQScreenRectFromQt(QRectF(h->mapToGlobal(h->convertPointToWidget(p)), QSizeF())).origin;
    }
    static Point plus(Point p, double dx, double dy) { return {p.x + dx, p.y + dy}; }

    QTemporaryDir folder;
    std::optional<ScopedStandardDefaultsFile> standardDefaults;
    FakeApplication app;
    TQTPaletteManager& manager = TQTPaletteManager::sharedManager();
};

TEST_F(PaletteWindows, FirstLaunchAndSmallScreens) {
    manager.loadDefaultConfiguration();
    ASSERT_EQ(manager.paletteHeapGroups().size(), 1u);
    // Two heaps of 376 make 752. With y pointing up, the origin is the lower left corner: (1122,
    // 148), so that the right edge is at 1440 and the top edge at 900.
    EXPECT_EQ(group(0)->frame(), MakeRect(1440 - 318, 900 - 752, 318, 752)) << "top right";
    EXPECT_TRUE(group(0)->isVisible());
    EXPECT_TRUE(group(0)->window()->isVisible());
    EXPECT_EQ(heap(0, 0)->selectedPalette(), app.palette("character"));
    EXPECT_EQ(heap(0, 1)->selectedPalette(), app.palette("autotitle"));
    EXPECT_EQ(manager.tabDisplayMode(), 2);
    EXPECT_EQ(manager.tabDisplaySize(), 1);

    // On a 1024 by 768 layout the default is one heap of eleven palettes instead of two heaps.
    // Loading again replaces the earlier group, hence still a count of one.
    manager.setScreenLayoutProvider([] {
        return TQTPaletteScreenLayout{.key = "small",
                                      .firstScreen = {MakeRect(0, 0, 1024, 768), MakeRect(0, 0, 1024, 768)}};
    });
    manager.loadDefaultConfiguration();
    ASSERT_EQ(manager.paletteHeapGroups().size(), 1u);
    ASSERT_EQ(group(0)->heaps().size(), 1u);
    EXPECT_EQ(heap(0, 0)->palettes().size(), 11u);
    EXPECT_EQ(heap(0, 0)->selectedPalette(), app.palette("character"));
}

TEST_F(PaletteWindows, StoredConfigurations) {
    const QString key = manager.screenLayout().key;
    TQTPaletteConfiguration c = manager.defaultConfiguration();
    ASSERT_FALSE(c.groups.empty());
    ASSERT_GE(c.groups[0].heaps.size(), 2u) << "the default layout of ctest's screen";
    c.groups[0].rect.origin = {100, 100};
    // A stored configuration that misses one of the application's palettes is not used at all; the
    // origin (100, 100) set above would show if it were.
    c.groups[0].heaps[1].paletteIDs.removeAll("statistics");
    manager.storePaletteConfiguration(c, key);
    manager.loadDefaultConfiguration();
    EXPECT_EQ(group(0)->frame().origin, (Point{1122, 148})) << "lacking a palette: the default";

    // With the missing palette back the configuration counts as complete, and a surplus
    // identification does not spoil it.
    c.groups[0].heaps[1].paletteIDs << "statistics"
                                    << "no such palette";
    manager.storePaletteConfiguration(c, key);
    manager.loadDefaultConfiguration();
    EXPECT_EQ(group(0)->frame().origin, (Point{100, 100}));
    EXPECT_EQ(heap(0, 1)->palettes().size(), 5u) << "the unknown identification is skipped";

    // Wrong value types fall back to the default.
    auto stored = Dictionary::make();
    // A string stands where the configuration for this layout is expected; loading has to survive
    // it.
    stored->setObjectForKey(String::with("not a configuration"), key);
    UserDefaults::standardUserDefaults().setObjectForKey(stored, kTQPaletteConfigurations);
    manager.loadDefaultConfiguration();
    EXPECT_EQ(group(0)->frame().origin, (Point{1122, 148}));

    // A new layout takes the last-used configuration, moved inside the screen.
    c.groups[0].rect.origin = {1300, -300};
    // The entry for the current layout must go first, or it would be found before the last-used
    // one. At x 1300 a group 318 wide would end at 1618, so it moves left to 1122; y goes from
    // -300 to 0. The default has y 148, so the two outcomes can be told apart.
    UserDefaults::standardUserDefaults().removeObjectForKey(kTQPaletteConfigurations);
    manager.storePaletteConfiguration(c, "another layout");
    manager.loadDefaultConfiguration();
    EXPECT_EQ(group(0)->frame().origin, (Point{1122, 0}));

    manager.disposeHeapGroups();
    UserDefaults::standardUserDefaults().removeObjectForKey(kTQPaletteConfigurations);
    manager.saveCurrentConfiguration();
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasStoredValueForKey(kTQPaletteConfigurations))
        << "quitting with no groups stores nothing";
}

TEST_F(PaletteWindows, ToggleHideAndReveal) {
    arrange({{{100, 100}, {{"character", "list"}}}, {{500, 100}, {{"page"}}}, {{900, 100}, {{"table"}}}},
            {true, false, true});
    // The manager relays its groups' showing and hiding.
    const QSignalSpy hidden(&manager, &TQTPaletteManager::heapGroupDidHide);
    // The spies start after arrange, so they count the toggles alone. The group that was hidden
    // from the start is not hidden again: two signals, not three.
    const QSignalSpy shown(&manager, &TQTPaletteManager::heapGroupWillShow);
    // The first toggle remembers the visible groups by the identification of their first palette,
    // and the second shows just those again, which leaves the page group hidden. Afterwards the
    // memory is empty.
    manager.togglePalettes();
    EXPECT_TRUE(manager.visibleGroups().empty());
    EXPECT_EQ(manager.toggledGroupIDs(), (QStringList{"character", "table"}));
    ASSERT_EQ(hidden.count(), 2);
    EXPECT_EQ(hidden.at(0).at(0).value<TQTPaletteHeapGroup*>(), group(0));
    manager.togglePalettes();
    EXPECT_EQ(manager.visibleGroups(), (std::vector<TQTPaletteHeapGroup*>{group(0), group(2)}));
    EXPECT_EQ(shown.count(), 2);
    EXPECT_FALSE(manager.toggledGroupIDs());

    // Hiding this way is a state laid over the groups' own visibility. Neither the reveal nor the
    // toggle made during it has an effect later: the same two groups return.
    manager.setPalettesHidden(true);
    EXPECT_TRUE(manager.visibleGroups().empty());
    manager.revealPalette(app.palette("page"));
    EXPECT_FALSE(group(1)->isVisible()) << "reveal while hidden only logs";
    manager.togglePalettes();
    EXPECT_TRUE(manager.visibleGroups().empty());
    manager.setPalettesHidden(false);
    EXPECT_EQ(manager.visibleGroups().size(), 2u);
    manager.revealPalette(app.palette("list"));
    EXPECT_EQ(heap(0, 0)->selectedPalette(), app.palette("list"));

    // The statistics palette is in none of the arranged heaps, so this shows that disabling
    // reaches palettes outside the heaps too.
    manager.setPalettesEnabled(false);
    EXPECT_FALSE(app.palette("statistics")->enabled_);
}

TEST_F(PaletteWindows, SplittingDetachingAndTheDisplayMode) {
    arrange({{{1000, 100}, {{"character"}, {"list"}}}});
    TQTPaletteHeap* first = heap(0, 0);
    const Rect before = group(0)->frame();
    ASSERT_EQ(before, MakeRect(1000, 100, 318, 752));
    // Heaps from index 1 on move to a new group. The old frame spans y 100 to 852; the first heap
    // keeps the upper half from 476, the new group gets the lower half from 100.
    TQTPaletteHeapGroup* lower = group(0)->splitGroupAtIndex(1);
    ASSERT_EQ(manager.paletteHeapGroups().size(), 2u);
    EXPECT_EQ(group(1), lower);
    EXPECT_EQ(group(0)->heaps().size(), 1u);
    EXPECT_EQ(group(0)->heaps()[0], first);
    EXPECT_EQ(group(0)->frame(), MakeRect(1000, 100 + 376, 318, 376)) << "the first heap stays in place";
    EXPECT_EQ(lower->frame(), MakeRect(1000, 100, 318, 376)) << "the other where it was";
    EXPECT_TRUE(lower->isVisible());

    // The top edge at 852 stays and the frame extends down to 100 again. The emptied group is
    // deleted later, so the deletion is delivered before the groups are counted.
    group(0)->appendGroup(lower);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(manager.paletteHeapGroups().size(), 1u);
    EXPECT_EQ(group(0)->heaps().size(), 2u);
    EXPECT_EQ(group(0)->frame(), before) << "a dock grows downwards";
    manager.disposeHeapGroups();

    arrange({{{1000, 100}, {{"character"}, {"list"}, {"page"}}}});
    TQTPaletteHeap* middle = heap(0, 1);
    // Taking out the middle heap leaves one above and one below it, which end up in separate
    // groups: three in all. The heap object itself moves, as the pointer comparison shows.
    TQTPaletteHeapGroup* alone = group(0)->detachHeap(middle);
    EXPECT_EQ(manager.paletteHeapGroups().size(), 3u);
    EXPECT_EQ(alone->heaps().size(), 1u);
    EXPECT_EQ(alone->heaps()[0], middle);
    manager.disposeHeapGroups();

    // The group touches the right and the top screen edge. When the narrower tabs shrink it from
    // 318 to 285, its origin has to go from x 1122 to 1155 to stay there.
    arrange({{{1440 - 318, 900 - 376}, {{"character", "list"}}}});
    const QSignalSpy changes(&manager, &TQTPaletteManager::tabDisplayDidChange);
    manager.setTabDisplaySize(kTQTPaletteTabNormal, false);
    EXPECT_EQ(changes.count(), 0) << "the current value changes nothing";
    manager.setTabDisplayMode(kTQTPaletteTabIconOnly, false);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(group(0)->frame(), MakeRect(1440 - 285, 900 - 376, 285, 376)) << "right and top edges stay";

    group(0)->fadeOut();
    ASSERT_TRUE(group(0)->fadeAnimation());
    EXPECT_EQ(group(0)->fadeAnimation()->duration(), 200);
    EXPECT_TRUE(group(0)->isFrozen());
    // Ending the animation takes the group straight to its final hidden state, so the test need
    // not wait out the 200 milliseconds.
    group(0)->killAnimation();
    EXPECT_FALSE(group(0)->isVisible());
}

TEST_F(PaletteWindows, SnappingAndDockingByTheTitleBar) {
    arrange({{{400, 500}, {{"character"}}}, {{900, 100}, {{"list"}}}, {{0, 0}, {{"page"}}}}, {true, true, false});
    TQTPaletteHeapGroup* dragged = group(1);
    // The dragged group's top-left corner against the other's bottom-left (400, 500).
    auto snapFor = [&](double dx) {
        // The candidate's top edge is at 124 + 376 = 500, level with the other group's bottom
        // edge, so dx is the whole distance between the corners. Ten points still snap, anything
        // more does not.
        return manager.paletteHeapGroupToSnapFrameTo(MakeRect(400 + dx, 500 - 376, 318, 376), dragged);
    };
    EXPECT_EQ(snapFor(10), group(0));
    EXPECT_EQ(snapFor(10.01), nullptr);
    // The candidate's top left corner is one point from the hidden group's bottom left at (0, 0),
    // well within reach, so only its being hidden can explain the null.
    EXPECT_EQ(manager.paletteHeapGroupToSnapFrameTo(MakeRect(0, 0, 318, 1), dragged), nullptr)
        << "a hidden group never attracts";

    TQTPaletteHeap* heap = dragged->heaps()[0];
    // The heap is 376 high, so y 368 is 8 points below its top edge, in the title bar.
    const Point press = heapPoint(heap, {150, 368});
    const Point offset{press.x - dragged->frame().origin.x, press.y - dragged->frame().origin.y};
    // The offset between mouse and frame origin is kept during the drag, so this mouse point puts
    // the frame at (404, 121), 4 and 3 points off the docked position (400, 124). The final frame
    // therefore proves that it snapped.
    const Point near{400 + 4 + offset.x, 500 - 376 - 3 + offset.y};
    MouseScript script(heap, press, {plus(press, -100, 50), near}, 0);
    EXPECT_TRUE(script.finished());
    // The two groups left are the one docked to and the hidden page group.
    ASSERT_EQ(manager.paletteHeapGroups().size(), 2u) << "docked: the dragged group is gone";
    EXPECT_EQ(group(0)->heaps().size(), 2u);
    EXPECT_EQ(group(0)->heaps()[1], heap);
    EXPECT_EQ(group(0)->frame(), MakeRect(400, 500 - 376, 318, 752));
}

TEST_F(PaletteWindows, CentringBesideThePalettes) {
    arrange({{{1440 - 318, 900 - 752}, {{"character"}, {"list"}}}});
    manager.setScreenLayoutProvider([] {
        return TQTPaletteScreenLayout{.key = "one",
                                      .firstScreen = {MakeRect(0, 0, 1440, 900), MakeRect(0, 148, 1440, 752)}};
    });
    QWidget window;
    window.resize(400, 300);
    // Across, the centre is 1122 / 2 = 561. Upwards it is 148 + 752 * 2 / 3, about 649, so the
    // window's top edge is at 799, which is y 101 in Qt's downward coordinates.
    manager.centerOnVisibleFrameMinusPalettes(&window);
    // The left strip (0, 148, 1122, 752): centred across, its centre at two thirds of its height.
    EXPECT_EQ(window.pos(), QPoint(561 - 200, 900 - (148 + 501 + 150)));
    EXPECT_EQ(manager.visibleFrameMinusPalettes(MakeRect(0, 148, 1440, 752)), MakeRect(0, 148, 1122, 752));
}

TEST_F(PaletteWindows, HeapMenuActionsAndSurfaces) {
    arrange({{{100, 100}, {{"character", "list"}}}, {{600, 100}, {{"page"}}}});
    TQTPaletteHeap* h = heap(0, 0);
    // Lists palettes that sit in other heaps, not those that are in no heap.
    EXPECT_EQ(h->allOtherPalettes(), (std::vector<TQTPalette*>{app.palette("page")}));
    // Adding a palette that another heap holds moves it here. That heap's group is then empty and
    // goes with the deferred deletions.
    h->addPaletteAction(app.palette("page"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ids(h), (QStringList{"character", "list", "page"}));
    ASSERT_EQ(manager.paletteHeapGroups().size(), 1u) << "the emptied heap's group goes";

    // Removing through the menu action does not drop the palette: it gets a group of its own.
    h->removePaletteAction(app.palette("list"));
    ASSERT_EQ(manager.paletteHeapGroups().size(), 2u);
    EXPECT_EQ(ids(heap(1, 0)), (QStringList{"list"}));
    EXPECT_EQ(ids(h), (QStringList{"character", "page"}));

    // A click on another surface's title tab switches to it; on a palette of one surface the
    // title bar only drags.
    FakePalette surfaces("surfaces", "Surfaces", 3);
    h->addPalette(&surfaces, false);
    h->setSelectedPalette(&surfaces);
    const Rect tab = h->titleTabRectForTabIndex(2, 3);
    EXPECT_EQ(h->hitTestTitleTab({tab.midX(), tab.midY()}), 2);
    const Point click = heapPoint(h, {tab.midX(), tab.midY()});
    MouseScript script(h, click, {}, 1);
    EXPECT_EQ(surfaces.selectedSurfaceIndex(), 2);
    EXPECT_TRUE(surfaces.paletteSurfaces()[2]->isVisible());
    EXPECT_FALSE(surfaces.paletteSurfaces()[0]->isVisible());
    // The palette is a local object while the heap lives on until TearDown, so the heap must let
    // go of it before the test returns.
    h->removePalette(&surfaces, false);
}

TEST_F(PaletteWindows, CloseBox) {
    arrange({{{400, 100}, {{"character"}}}});
    TQTPaletteHeap* h = heap(0, 0);
    const Rect box = h->closeBoxRect();
    const Point inside = heapPoint(h, {box.midX(), box.midY()});
    MouseScript out(h, inside, {plus(inside, 40, 0)}, 1);
    EXPECT_TRUE(group(0)->isVisible()) << "released outside";
    // Leaving the box and coming back before the release still counts as a click. The first script
    // closed nothing, so the point computed above is still right. The group is hidden, not
    // deleted, and can still be asked.
    MouseScript back(h, inside, {plus(inside, 40, 0), plus(inside, 1, 0)}, 2);
    EXPECT_FALSE(group(0)->isVisible());
}

TEST_F(PaletteWindows, FullScreenGroup) {
    arrange({{{400, 100}, {{"character", "list"}, {"page"}}}, {{0, 100}, {{"table"}}}});
    manager.loadDefaultConfiguration();
    manager.enterFullscreenForOwnerView(nullptr, false);
    ASSERT_TRUE(manager.inFullScreenMode());
    TQTPaletteHeapGroup* fullScreen = manager.fullScreenHeapGroup();
    ASSERT_TRUE(fullScreen);
    // The group sits in the top right corner with a gap of 4 points on both sides: (1118, 144).
    EXPECT_EQ(fullScreen->frame().origin, (Point{1440 - 4 - 318, 900 - 4 - 752}));
    const Rect before = fullScreen->frame();
    TQTPaletteHeap* top = fullScreen->heaps()[0];
    const Point press = heapPoint(top, {150, 368});
    MouseScript script(top, press, {plus(press, -200, -200)}, 0);
    EXPECT_EQ(fullScreen->frame(), before) << "the full-screen group is not dragged";
    EXPECT_FALSE(fullScreen->canDragPalettesOutOfHeap(top));
    manager.exitFullScreenMode();

    // A full-screen group of one heap takes a revealed palette into that heap.
    manager.storePaletteConfiguration({.tabDisplayMode = 2,
                                       .tabDisplaySize = 1,
                                       .groups = {{.visible = true,
                                                   .rect = MakeRect(0, 0, 0, 0),
                                                   .heaps = {{"character", app.defaultPaletteGroups()[0]}}},
                                                  {.visible = true,
                                                   .rect = MakeRect(500, 0, 0, 0),
                                                   .heaps = {{"autotitle", app.defaultPaletteGroups()[1]}}}},
                                       .toggledGroupIDs = std::nullopt},
                                      manager.fullScreenKey());
    // Here the second argument is true and the toolbar's 67 points are left free as well: the top
    // edge is at 829, against 896 after the call with false.
    manager.enterFullscreenForOwnerView(nullptr, true);
    TQTPaletteHeapGroup* one = manager.fullScreenHeapGroup();
    ASSERT_TRUE(one);
    EXPECT_EQ(one->frame().maxY(), 900 - 67 - 4) << "below the full-screen toolbar";
    manager.revealPalette(app.palette("statistics"));
    EXPECT_EQ(one->heaps()[0]->selectedPalette(), app.palette("statistics"));
}

// Heaps that want more than the screen's height: the group fits the screen, moved onto it, the
// higher heap scrolling; in full screen it fits below the toolbar.
TEST_F(PaletteWindows, AGroupHigherThanTheScreenScrollsItsHigherHeap) {
    // Makes the upper heap want more than the 524 points that a screen of 900 leaves beside a
    // lower heap of 376.
    app.palette("character")->paletteSurfaces().front()->setMinimumSize(235, 800);
    arrange({{{1000, 600}, {{"character", "paragraph"}, {"autotitle"}}}});
    const Rect screen = TQScreenRectFromQt(QGuiApplication::primaryScreen()->availableGeometry());
    const auto keptWhole = [&](const Rect& room) {
        const Rect frame = group(0)->frame();
        EXPECT_LE(frame.size.height, room.size.height);
        EXPECT_GE(frame.minY(), room.minY());
        EXPECT_LE(frame.maxY(), room.maxY());
        EXPECT_LE(frame.maxX(), room.maxX());
        EXPECT_EQ(heap(0, 1)->height(), 376) << "the lower heap keeps its height";
        const QScrollArea* area = heap(0, 0)->surfaceArea();
        EXPECT_TRUE(area->verticalScrollBar()->isVisible());
        // The real window must match the group's own idea of its frame, which is kept in y-up
        // coordinates.
        EXPECT_EQ(group(0)->window()->geometry(), TQQtRectFromScreenRect(frame).toRect());
    };
    ASSERT_TRUE(group(0)->window()->isVisible());
    EXPECT_EQ(group(0)->frame().size.height, 900);
    keptWhole(screen);
    manager.enterFullscreenForOwnerView(nullptr, true);
    ASSERT_EQ(manager.fullScreenHeapGroup(), group(0));
    // The room is 829 high. Its origin stays, since in y-up coordinates the toolbar takes its
    // space from the top; the upper heap is left with at most 453 points.
    keptWhole(Rect{screen.origin, {screen.size.width, screen.size.height - 67 - 4}});
}

TEST_F(PaletteWindows, TabDragsReorderAndTearOut) {
    arrange({{{900, 100}, {{"character", "paragraph", "list", "section", "page"}}}});
    TQTPaletteHeap* h = heap(0, 0);
    const Point third = tabCentre(h, 2);
    const Point belowFifth = heapPoint(h, {h->tabView()->frame().midX(), 20});
    // The small first move goes out with the press; the far one is posted once the drag waits for
    // it. The list palette goes from index 2 to the end, and the two behind it move up.
    MouseScript reorder(h->tabView(), third, {plus(third, 0, -5), belowFifth}, 1);
    EXPECT_EQ(ids(h), (QStringList{"character", "paragraph", "section", "page", "list"}));

    const Point second = tabCentre(h, 1);
    // The way leads far left of the heap, where the tab is torn out, and back to where it began.
    // Heap and tab count are then as before, so the same point serves the next drag.
    MouseScript back(h->tabView(), second, {plus(second, 0, -5), plus(second, -400, 0), plus(second, -500, 0), second},
                     1);
    ASSERT_EQ(manager.paletteHeapGroups().size(), 1u) << "back over its strip: the carried group goes";
    EXPECT_EQ(ids(h).size(), 5);

    MouseScript tear(h->tabView(), second, {plus(second, 0, -5), plus(second, -400, 0), plus(second, -500, 0)}, 1);
    ASSERT_EQ(manager.paletteHeapGroups().size(), 2u);
    TQTPaletteHeapGroup* torn = group(1);
    EXPECT_EQ(ids(torn->heaps()[0]), (QStringList{"paragraph"}));
    EXPECT_EQ(ids(h).size(), 4);
    EXPECT_TRUE(torn->isVisible());
    // The release has already been handled, yet the fade still runs; its end value tells that the
    // group is on its way to full opacity.
    ASSERT_TRUE(torn->fadeAnimation()) << "fading in";
    EXPECT_EQ(torn->fadeAnimation()->endValue().toDouble(), 1.0);
}

TEST_F(PaletteWindows, TheOnlyTabCarriesItsHeapAndDocks) {
    arrange({{{900, 100}, {{"character", "paragraph"}, {"statistics"}}}, {{300, 500}, {{"table"}}}});
    TQTPaletteHeap* lone = heap(0, 1);
    const Point press = tabCentre(lone, 0);
    // The lone heap is the lower one, so its origin is that of the group, (900, 100).
    const Point offset{press.x - 900, press.y - 100};
    // Puts the carried frame at (302, 126), 2 points each way from the docked place below the
    // table group at (300, 124).
    const Point dock{300 + 2 + offset.x, 500 - 376 + 2 + offset.y};
    MouseScript script(lone->tabView(), press, {plus(press, 0, -5), plus(press, -200, 0), dock}, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(manager.paletteHeapGroups().size(), 2u);
    EXPECT_EQ(group(0)->heaps().size(), 1u);
    // The heap is handed over as the same object, not built anew. The group it came from keeps its
    // other heap, so there are two groups as at the start.
    ASSERT_EQ(group(1)->heaps().size(), 2u);
    EXPECT_EQ(group(1)->heaps()[1], lone);
}

}  // namespace
}  // namespace kavrit::palettetest
