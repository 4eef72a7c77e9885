// The palette system without windows: tab and heap measurements, tab fitting, the strip's layout,
// the heap's list and menu, stored configurations, snapping and the free part of a screen.
#include "app/palettes/TQTPaletteConfiguration.h"
#include "app/palettes/TQTPaletteHeap.h"
#include "app/palettes/TQTPaletteHeapGroup.h"
#include "app/palettes/TQTPaletteManager.h"
#include "app/palettes/TQTPaletteTabStrip.h"
#include "app/palettes/tests/FakePalettes.h"
#include "app/services/TQScreenAdditions.h"

#include <QMenu>

#include <limits>

#include <gtest/gtest.h>

namespace kavrit::palettetest {
namespace {

// A heap is 235 points wider than its tabs, the width of a palette surface: 50 + 235 = 285, 42 +
// 235 = 277, 83 + 235 = 318. The height of 376 depends on neither mode nor size.
TEST(PaletteTabs, SizesOfTabsAndHeaps) {
    struct Case {
        TQTPaletteTabDisplayMode mode;
        TQTPaletteTabDisplaySize size;
        Size tab, heap;
    };
    const Case cases[] = {
        {kTQTPaletteTabIconOnly, kTQTPaletteTabNormal, {50, 42}, {285, 376}},
        {kTQTPaletteTabIconOnly, kTQTPaletteTabSmall, {42, 34}, {277, 376}},
        {kTQTPaletteTabTextOnly, kTQTPaletteTabNormal, {83, 25}, {318, 376}},
        {kTQTPaletteTabIconAndText, kTQTPaletteTabNormal, {83, 58}, {318, 376}},
        {kTQTPaletteTabIconAndText, kTQTPaletteTabSmall, {83, 50}, {318, 376}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " size " << c.size);
        EXPECT_EQ(TQTPaletteTabItem::tabSizeForTabDisplayMode(c.mode, c.size), c.tab);
        EXPECT_EQ(TQTPaletteHeap::paletteHeapSizeForTabDisplayMode(c.mode, c.size), c.heap);
    }
    // 7 is no display mode, and the answer is an empty size.
    EXPECT_EQ(TQTPaletteTabItem::tabSizeForTabDisplayMode(7, 1), Size{});
    EXPECT_EQ(TQTPaletteTabStrip(2, 1).frame().size.height, 354);
}

// The parts of a row add up to its height, as in 4 + 13 + 0 + 11 + 4 = 32, until they reach their
// least sizes. With icon and text the margins give way first, then the icon drops from 32 to 13,
// then the gap goes, then the text shrinks with its font, then the margins go down to 2 and at
// last the icon shrinks again. The text-only tab of height 12 still gets 3 + 11 + 3 = 17, and the
// icon-only one of height 10 gets 2 + 12 + 2 = 16, so a result can be higher than the height asked
// for.
TEST(PaletteTabs, FittingATabIntoItsHeight) {
    struct Case {
        TQTPaletteTabDisplayMode mode;
        double height;
        std::int64_t top, icon, gap, text, bottom, font;
    };
    const Case cases[] = {
        {2, 58, 5, 32, 1, 13, 7, 10}, {2, 56, 5, 32, 1, 13, 5, 10}, {2, 54, 4, 32, 1, 13, 4, 10},
        {2, 35, 4, 13, 1, 13, 4, 10}, {2, 34, 4, 13, 0, 13, 4, 10}, {2, 33, 4, 13, 0, 12, 4, 9},
        {2, 32, 4, 13, 0, 11, 4, 9},  {2, 28, 2, 13, 0, 11, 2, 9},  {2, 20, 2, 5, 0, 11, 2, 9},
        {1, 21, 4, 0, 0, 13, 4, 10},  {1, 17, 3, 0, 0, 11, 3, 9},   {1, 12, 3, 0, 0, 11, 3, 9},
        {0, 21, 4, 13, 0, 0, 4, 0},   {0, 16, 2, 12, 0, 0, 2, 0},   {0, 10, 2, 12, 0, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " height " << c.height);
        const TQTPaletteTabMetrics m =
            TQTPaletteFitTabMetrics(TQTPaletteTabItem::tabMeasurmentsWithDisplayMode(c.mode, 1), c.height);
        EXPECT_EQ((std::vector<std::int64_t>{m.topMargin, m.iconHeight, m.iconTextGap, m.textHeight, m.bottomMargin,
                                             m.fontSize}),
                  (std::vector<std::int64_t>{c.top, c.icon, c.gap, c.text, c.bottom, c.font}));
    }
}

// The result is one upper limit per heap, infinity where the heap may have the height it wants. A
// sum equal to the room still fits: 585 + 376 = 961. With 900 the first heap gets what the second
// leaves, 900 - 376 = 524, and two heaps that both want more than half get 450 each. In the last
// case 3 * 376 = 1128 exceeds 900, and the limits stay at the least heights all the same.
TEST(PaletteTabs, HeapHeightsInTheGroupsRoom) {
    const double none = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<double> wanted, least;
        double room;
        std::vector<double> limits;
    };
    const Case cases[] = {
        {{376, 376}, {376, 376}, 900, {none, none}},
        {{585, 376}, {376, 376}, 961, {none, none}},
        // The higher heap alone is cut.
        {{585, 376}, {376, 376}, 900, {524, none}},
        // Both higher than their share: one limit.
        {{700, 600}, {376, 376}, 900, {450, 450}},
        // Not even the least heights fit.
        {{400, 400, 390}, {376, 376, 376}, 900, {376, 376, 376}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "room " << c.room << ", wanted " << c.wanted.front());
        EXPECT_EQ(TQTPaletteFitHeapHeights(c.wanted, c.least, c.room), c.limits);
    }
}

TEST(PaletteTabs, TighteningATitle) {
    // A title 100 points wide at size 10 without kerning, narrower by its kerning and size.
    auto width = [](double size, double kerningPoints) { return 10 * size + 10 * kerningPoints; };
    const TQTPaletteTitleFit fits = TQTPaletteFitTitle(120, 10, width);
    EXPECT_EQ(fits.kerning, 0);
    EXPECT_EQ(fits.fontSize, 10);
    // Kerning counts in thousandths of the font size. At -28 the title is 100 - 2.8 = 97.2 wide,
    // still over 97; at -32 it is 96.8.
    const TQTPaletteTitleFit kerned = TQTPaletteFitTitle(97, 10, width);
    EXPECT_EQ(kerned.kerning, -32) << "steps of 4/1000 until 100 - 3.2 fits";
    // Kerning goes to its limit of -80 first, which leaves 92 at size 10. The size then falls in
    // whole points, and 9 is still too wide. Kerning stays at -80 at size 8, though 80 would fit
    // there without it.
    const TQTPaletteTitleFit shrunk = TQTPaletteFitTitle(80, 10, width);
    EXPECT_EQ(shrunk.kerning, -80);
    EXPECT_EQ(shrunk.fontSize, 8);
    EXPECT_EQ(TQTPaletteFitTitle(10, 10, width).fontSize, 7) << "never below 7 points";
}

// A heap of the fake palettes, alone.
class PaletteHeap : public testing::Test {
protected:
    // Replaces the heap of an earlier call. The palettes belong to app, which is declared before
    // heap and so is destroyed after it.
    TQTPaletteHeap* heapOf(std::initializer_list<const char*> ids, TQTPaletteTabDisplayMode mode = 2) {
        heap = std::make_unique<TQTPaletteHeap>(mode, 1);
        for (const char* id : ids) heap->addPalette(app.palette(id), false);
        return heap.get();
    }
    FakeApplication app;
    std::unique_ptr<TQTPaletteHeap> heap;
};

TEST_F(PaletteHeap, ElevenTabsShareTheStrip) {
    heapOf({"character", "paragraph", "list", "section", "page", "table", "autotitle", "bibliography", "reference",
            "marker", "statistics"});
    TQTPaletteTabStrip* strip = heap->tabView();
    ASSERT_EQ(strip->tabItems().size(), 11u);
    // 354 / 11 is 32.18, taken down to whole points. The metrics below are those of the row for
    // height 32 in the fitting test.
    EXPECT_EQ(strip->effectiveTabSizeForPaletteCount(11), (Size{83, 32}));
    const auto drawing = TQTPaletteTabItem::tabDrawing(*app.palette("list"), MakeRect(0, 0, 83, 32), {});
    EXPECT_EQ(drawing.metrics.topMargin, 4);
    EXPECT_EQ(drawing.metrics.iconHeight, 13);
    EXPECT_EQ(drawing.metrics.iconTextGap, 0);
    EXPECT_EQ(drawing.metrics.textHeight, 11);
    EXPECT_EQ(drawing.metrics.bottomMargin, 4);
    EXPECT_EQ(drawing.metrics.fontSize, 9);
    // The y axis points up and tabs are laid out from the top, so the second tab's origin lies two
    // tab heights below 354.
    EXPECT_EQ(strip->tabItems()[1]->frame(), MakeRect(0, 354 - 64, 83, 32));
    // Eleven tabs of 32 take 352 of the 354 points, so y = -30 is below the strip itself, and the
    // hit goes to the last index.
    EXPECT_EQ(strip->hitTestTabAtLocation({10, -30}), 10) << "below the last tab";
}

TEST_F(PaletteHeap, DropGapAndDraggedTab) {
    heapOf({"character", "paragraph", "list", "section"});
    TQTPaletteTabStrip* strip = heap->tabView();
    strip->setCursorIndex(2);
    // Five slots of 58 points; slot 2 stays empty.
    const double top = 354;
    // These are the origins, the lower edges of the slots: 296, 238, 122 and 64. The one left out,
    // 354 - 174 = 180, is the gap. Five slots of 58 need 290 of 354, so no tab has to shrink.
    const double slotTops[] = {top - 58, top - 116, top - 232, top - 290};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(strip->tabItems()[i]->frame().origin.y, slotTops[i]) << i;
    strip->setCursorIndex(9);
    EXPECT_EQ(strip->cursorIndex(), 4) << "an index past the tabs leaves the gap after the last";

    // -1 takes the gap away before the dragging starts; the same value ends the dragging further
    // down.
    strip->setCursorIndex(-1);
    strip->setDraggedTabIndex(1, 0);
    TQTPaletteTabItem* dragged = strip->draggedTabItem();
    ASSERT_EQ(dragged, strip->tabItems()[1]);
    // Has to be set before grab(), which paints the tab at once; backingImage() is read after each
    // painting.
    dragged->setKeepsBackingImage(true);
    heap->show();
    dragged->grab();
    // A QImage copy of its own, so the second painting doesn't alter it.
    const QImage picture = dragged->backingImage();
    strip->setDraggedTabIndex(-1, 0);
    dragged->grab();
    const QImage opaque = dragged->backingImage();
    const QPoint edge(0, picture.height() / 2);
    // 0.75 * 255 = 191.25; the tolerance of 2 allows for rounding.
    EXPECT_NEAR(qAlpha(picture.pixel(edge)), 191, 2) << "75 % of the background";
    EXPECT_EQ(qAlpha(opaque.pixel(edge)), 255);
}

TEST_F(PaletteHeap, MovingAndRemovingPalettes) {
    heapOf({"character", "paragraph", "list", "section", "page"});
    heap->setSelectedPaletteIndex(2);
    // The target is the gap before index 4, counted before the palette is taken out. Taking it
    // from index 1 moves the later ones down, so "paragraph" ends at 3, ahead of "page". The
    // selection stays with "list", which slips from 2 to 1.
    EXPECT_EQ(heap->movePaletteFromIndex(1, 4), 3);
    EXPECT_EQ(heap->palettes()[3], app.palette("paragraph"));
    EXPECT_EQ(heap->selectedPaletteIndex(), 1);
    EXPECT_EQ(heap->selectedPalette(), app.palette("list"));

    heap->setSelectedPalette(app.palette("page"));
    ASSERT_EQ(heap->selectedPaletteIndex(), 4);
    heap->removePalette(app.palette("page"), false);
    EXPECT_EQ(heap->selectedPaletteIndex(), 3) << "the last removed: the one before it";
    heap->setSelectedPaletteIndex(1);
    // Fetched before the removal, because the indexes after the removed palette shift by one.
    TQTPalette* following = heap->palettes()[2];
    heap->removePalette(heap->palettes()[1], false);
    EXPECT_EQ(heap->selectedPalette(), following) << "a middle one: the one that followed, at the same index";
    EXPECT_EQ(heap->selectedPaletteIndex(), 1);
}

TEST_F(PaletteHeap, TitleTabs) {
    heapOf({"character"});
    const double x0 = 6;  // one point left of the 7-point bulge's right edge
    // W = 318 - (83 - 1 + 6) = 230.
    const double widths[] = {77, 77, 78};
    for (int i = 0; i < 3; ++i) {
        const Rect r = heap->titleTabRectForTabIndex(i, 3);
        EXPECT_EQ(r.origin.x, x0 + 76 * i);
        EXPECT_EQ(r.size.width, widths[i]);
    }
    EXPECT_EQ(heap->titleTabRectForTabIndex(0, 1), MakeRect(0, 360, 236, 16)) << "one surface: from the left edge";
}

TEST_F(PaletteHeap, HeapMenu) {
    heapOf({"character"});
    auto titles = [](QMenu& menu) {
        QStringList t;
        for (QAction* a : menu.actions()) t << (a->isSeparator() ? QStringLiteral("-") : a->text().trimmed());
        return t;
    };
    std::unique_ptr<QMenu> menu = heap->heapMenu();
    // With one palette there is neither a remove entry nor a list of names, so the menu begins
    // with a separator. The indexes checked next count separators too.
    EXPECT_EQ(titles(*menu), (QStringList{"-", "Icon and Text", "Icon Only", "Text Only", "-", "Use Small Size"}));
    EXPECT_TRUE(menu->actions()[1]->isChecked());
    EXPECT_FALSE(menu->actions()[2]->isChecked());
    EXPECT_FALSE(menu->actions()[5]->isChecked());

    heap->addPalette(app.palette("list"), false);
    // The earlier menu is a snapshot owned by the test, so a new one is built to see the added
    // palette.
    menu = heap->heapMenu();
    EXPECT_EQ(titles(*menu).mid(0, 3), (QStringList{"Remove Palette", "Character", "List"}));
}

// ---- configurations

const TQTPaletteScreen kLaptop{MakeRect(0, 0, 1440, 900), MakeRect(0, 0, 1440, 878)};

TEST(PaletteConfigurations, DefaultsAndTheMoveOntoTheScreen) {
    const std::vector<QStringList> heaps = {{"a", "b"}, {"c"}};
    const TQTPaletteConfiguration c = TQTPaletteDefaultConfiguration(heaps, std::nullopt, 2, 1, kLaptop);
    ASSERT_EQ(c.groups.size(), 1u);
    // Two heaps of 376 make 752. The group sits in the upper right corner of the visible frame, at
    // x = 1122 and y = 126, below the 22 points that frame leaves out at the top.
    EXPECT_EQ(c.groups[0].rect, MakeRect(1440 - 318, 878 - 752, 318, 752));
    EXPECT_EQ(c.groups[0].heaps[1].selectedPaletteID, "c");
    EXPECT_FALSE(c.toggledGroupIDs);
    EXPECT_EQ(
        TQTPaletteDefaultConfiguration(heaps, QStringList{"b"}, 2, 1, kLaptop).groups[0].heaps[0].selectedPaletteID,
        "a")
        << "a selection of the wrong count is ignored";

    TQTPaletteConfiguration off = c;
    // Off at the right and at the bottom: x comes back to 1122 and y to 0, while the size is kept.
    off.groups[0].rect = MakeRect(2000, -50, 318, 752);
    off.groups.push_back({.visible = false, .rect = MakeRect(-10, 10, 2000, 100), .heaps = {{"d", {"d"}}}});
    const TQTPaletteConfiguration moved = TQTPaletteConvertConfigurationToMainScreen(off, kLaptop);
    EXPECT_EQ(moved.groups[0].rect, MakeRect(1440 - 318, 0, 318, 752));
    EXPECT_EQ(moved.groups[1].rect, MakeRect(0, 10, 2000, 100)) << "wider than the frame: at its left edge";
    EXPECT_FALSE(moved.groups[1].visible);

    const TQTPaletteScreen small{MakeRect(0, 0, 1024, 800), MakeRect(0, 0, 1024, 800)};
    const TQTPaletteConfiguration one = TQTPaletteConvertConfigurationToMainScreen(off, small);
    ASSERT_EQ(one.groups.size(), 1u);
    ASSERT_EQ(one.groups[0].heaps.size(), 1u);
    // On this screen the groups are merged instead of moved: one heap holds the palettes of both
    // in their order, with "d" from the hidden group included.
    EXPECT_EQ(one.groups[0].heaps[0].paletteIDs, (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(one.groups[0].heaps[0].selectedPaletteID, "a");
}

TEST(PaletteConfigurations, ReadingStoredDictionaries) {
    TQTPaletteConfiguration c = TQTPaletteDefaultConfiguration({{"a", "b"}, {"c"}}, std::nullopt, 0, 0, kLaptop);
    // Sets the optional list, so that the round trip covers its key as well.
    c.toggledGroupIDs = QStringList{"a"};
    const Ref<Dictionary> stored = TQTPaletteConfigurationDictionary(c);
    EXPECT_EQ(TQTPaletteConfigurationFromDictionary(stored.get()), c);
    // Mode 0 with size 0 gives the heap width 277, hence x = 1440 - 277 = 1163.
    EXPECT_EQ(TQStringFromRect(c.groups[0].rect), "{{1163, 126}, {277, 752}}");

    // Starts from a newly written dictionary on each call, so one damage doesn't carry over into
    // the next.
    auto damaged = [&](const std::function<void(Dictionary&)>& change) {
        auto copy = TQTPaletteConfigurationDictionary(c);
        change(*copy);
        return TQTPaletteConfigurationFromDictionary(copy.get());
    };
    // Returns a reference into the dictionary passed in, not a copy. The const_cast lets a test
    // change the nested group where it is stored.
    auto group = [&](Dictionary& d) -> Dictionary& {
        auto groups = d.valueForKey<Array>("TQTPConfigurationHeapGroupsArray");
        return const_cast<Dictionary&>(static_cast<const Dictionary&>(*groups->objectAtIndex(0)));
    };
    // A value of the wrong type makes the reader refuse the whole configuration; it doesn't fall
    // back to a default for that key. The rectangle with a missing number and the number in place
    // of a list end the same way.
    EXPECT_FALSE(
        damaged([](Dictionary& d) { d.setObjectForKey(String::with("2"), "TQTPConfigurationTabDisplayMode"); }));
    EXPECT_FALSE(damaged([&](Dictionary& d) {
        group(d).setObjectForKey(String::with("{{1, 2}, {3}}"), "TQTPalettesConfigurationHeapGroupRect");
    }));
    EXPECT_FALSE(
        damaged([](Dictionary& d) { d.setObjectForKey(Number::withInt(1), "TQTPConfigurationToggledGroups"); }));
    const auto emptyHeap = damaged([&](Dictionary& d) {
        auto heaps = group(d).valueForKey<Array>("TQTPalettesConfigurationHeapGroupHeapsArray");
        // Index 1 is the heap holding "c", so "a" and "b" remain in the other one.
        auto& heap = const_cast<Dictionary&>(static_cast<const Dictionary&>(*heaps->objectAtIndex(1)));
        heap.setObjectForKey(Array::make(), "TQTPalettesConfigurationHeapPalettesArray");
    });
    ASSERT_TRUE(emptyHeap);
    EXPECT_EQ(emptyHeap->groups[0].heaps.size(), 1u) << "a heap naming no palette is dropped";
    // Validity is measured against the identifications passed in: "c" is asked for but is in no
    // heap, so the same configuration fails here and passes with "a" and "b".
    EXPECT_FALSE(TQTPaletteConfigurationValid(*emptyHeap, {"a", "b", "c"}));
    EXPECT_TRUE(TQTPaletteConfigurationValid(*emptyHeap, {"a", "b"}));
    // Signs, decimals and exponents are read, 4e1 as 40, while a letter in place of a number gives
    // no rectangle.
    EXPECT_EQ(TQRectFromString("{{-1.5, 2}, {3, 4e1}}"), MakeRect(-1.5, 2, 3, 40));
    EXPECT_FALSE(TQRectFromString("{{1, 2}, {3, x}}"));
}

TEST(PaletteConfigurations, FreePartOfAScreen) {
    const Rect V = MakeRect(0, 0, 1440, 878);
    struct Case {
        const char* what;
        std::vector<Rect> groups;
        Rect forRect;
        Rect free;
    };
    const Case cases[] = {
        {"no group", {}, {}, V},
        {"full height at the right edge", {MakeRect(1122, 0, 318, 878)}, {}, MakeRect(0, 0, 1122, 878)},
        {"a popover over the top strip only",
         {MakeRect(400, 0, 318, 700)},
         MakeRect(500, 750, 100, 50),
         MakeRect(0, 700, 1440, 178)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TQTPaletteVisibleFrameMinusGroups(V, c.groups, c.forRect), c.free);
    }
}

}  // namespace
}  // namespace kavrit::palettetest
