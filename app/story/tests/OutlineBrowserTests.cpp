/*
 * Headings and bookmarks are placed at rising text offsets, collected in an outline map and turned
 * by the outline browser into a flat list of rows, which the tests compare as indented text. The
 * fixture acts as the browser's owner: it supplies captions and flow names, keeps the selection
 * and counts reloads. Content has to be added before update(), which refreshes the map first and
 * the browser after it. The remaining tests need no map; they check row geometry, presses on the
 * disclosure triangle, the stored settings and the level buttons.
 */
#include "app/story/TQOutlineBrowserController.h"
#include "app/story/TQOutlineItemView.h"
#include "app/story/TQOutlinePaneViewController.h"

#include "maps/TQOutlineMap.h"
#include "maps/tests/MapsTestSupport.h"
#include "model/content/TQBookmark.h"
#include "model/content/TQTagSet.h"

#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include <gtest/gtest.h>

namespace kavrit::outlinebrowsertest {
namespace {

using namespace mapstest;

// Filing a bookmark takes an object as its first argument, and the tests need nothing from it. A
// new one is made for each bookmark.
class FakeRendering final : public Object {};

// An outline over headings and bookmarks at given offsets; it answers as the pane does.
class OutlineBrowserTest : public ::testing::Test, public TQOutlineBrowserControllerOwner {
protected:
    // The flows have to exist in the scheme before headings are filed under them, so the scheme is
    // complete before the map gets it. The total length of 10000 leaves ample room, as the offsets
    // grow by 10 for each entry.
    void SetUp() override {
        const Ref<TQAutotitleSetup> setup = numberedSetup();
        // Tag flows 0:1 to 0:10 and 1:1.
        for (std::int64_t index = 1; index <= 10; ++index)
            setup->insertStreamAtSpec(makeRef<TQAutotitleFlow>(QStringLiteral("t%1").arg(index), nullptr, 0),
                                      {0, index});
        setup->insertStreamAtSpec(makeRef<TQAutotitleFlow>(QStringLiteral("u"), nullptr, 1), {1, 1});
        autotitles->setScheme(setup);
        autotitles->setTotalTextLength(10000);
        autotitles->resetPointers();
    }
    // A spec is the level followed by the flow index, so {1, 0} is a second-level heading in flow
    // 0. The offset grows before it is used: the first entry lies at 10, the next at 20, and the
    // order of calls is the order in the text.
    void add(TQAutotitleFlowSpec spec, const QString& title) {
        offset += 10;
        // The headings are kept so that a test can later ask for one by its identification.
        headings.push_back(autotitle(spec, title));
        autotitles->getStringForAutotitle(*headings.back(), Dictionary(), offset, nullptr, nullptr, nullptr, 0);
    }
    void bookmark(const QString& name) {
        // Bookmarks use the same counter as headings, so a bookmark added between two headings
        // also lies between them in the outline.
        offset += 10;
        bookmarks->addBookmark(makeRef<FakeRendering>(), TQBookmark::bookmarkWithTargetID(name),
                               TQTextLocationMakePlain(offset), false, TQTextLocationMakePlain(0), 0);
    }
    void update() {
        // The browser reads from the map, so the map is brought up to date first. In the opposite
        // order the rows would show the previous content.
        map->updateWithAutotitleMap(autotitles.get(), bookmarks.get(), true);
        browser.reloadFromMap();
    }
    // Each row as its title, indented by its level; headers in brackets.
    std::vector<QString> rows() const {
        std::vector<QString> out;
        for (std::size_t r = 0; r < browser.itemCount(); ++r) {
            const TQOutlineItem item = *browser.itemAtIndex(r);
            // A header appears as its section ID, such as "[0:]". A title gets one space for each
            // level, so a heading of level 2 reads "  One.a.i".
            out.push_back(item.isHeader() ? QStringLiteral("[%1]").arg(item.sectionID)
                                          : QString(int(item.indentLevel), QLatin1Char(' ')) + item.title);
        }
        return out;
    }

    // Counting the reloads is how the filter test sees whether setting a filter rebuilt the rows.
    void reloadOutlineTable(TQOutlineBrowserController&) override { ++reloads; }
    void refreshDisplayOptionsDisplay(TQOutlineBrowserController&) override {}
    // The selection lives in the fixture as it would in a table. The browser reads it here and
    // writes it back through the next method when rows move.
    TQIndexSet selectionIndexes(TQOutlineBrowserController&) override { return selection; }
    void setSelectionIndexes(const TQIndexSet& rows, TQOutlineBrowserController&) override { selection = rows; }
    void reloadExpandedItem(TQOutlineBrowserController&) override {}
    QString outlineCaptionForAutotitleMapIndex(std::uint64_t index) override {
        // The stored title ends in one extra character, which is cut off so that captions compare
        // equal to the plain titles the tests passed in.
        return autotitles->elements()[index].autotitle->attributedTitle()->string().chopped(1);
    }
    QString flowNameForSpec(TQAutotitleFlowSpec spec) override { return QStringLiteral("flow %1").arg(spec.index); }
    Ref<const TQBookmark> bookmarkAtMapIndex(std::uint64_t index) override {
        return bookmarks->items()[index].bookmark;
    }

    Ref<TQAutotitleMap> autotitles = makeRef<TQAutotitleMap>();
    Ref<TQBookmarksMap> bookmarks = makeRef<TQBookmarksMap>();
    Ref<TQOutlineMap> map = makeRef<TQOutlineMap>();
    // The browser is built from a reference to the map, so the map has to stay declared above it.
    TQOutlineBrowserController browser{*this, *map};
    std::vector<Ref<const TQAutotitle>> headings;
    std::uint64_t offset = 0;
    TQIndexSet selection;
    int reloads = 0;
};

}  // namespace

TEST_F(OutlineBrowserTest, AnEmptyMapGivesNoSections) {
    update();
    EXPECT_TRUE(browser.outlineSections().empty());
    EXPECT_EQ(browser.itemCount(), 0u);
    // An index past the end gives an empty result, so callers can test the item before using it.
    EXPECT_FALSE(browser.itemAtIndex(0));
}

TEST_F(OutlineBrowserTest, HeadingsFormATreeThatClosesAndKeepsTheSelectionByIdentity) {
    add({0, 0}, "One");
    add({1, 0}, "One.a");
    add({2, 0}, "One.a.i");
    add({0, 0}, "Two");
    update();
    EXPECT_EQ(rows(), (std::vector<QString>{"[0:]", "One", " One.a", "  One.a.i", "Two"}));
    EXPECT_TRUE(browser.itemAtIndex(1)->hasSubnodes);
    EXPECT_FALSE(browser.itemAtIndex(4)->hasSubnodes);
    // Row 1 is "One" with two rows below it, giving location 1 and length 3. A header yields
    // length 0 even though the whole section follows it.
    EXPECT_EQ(browser.quantizeIndexToIncludeSubelements(1), (Range{1, 3}));
    EXPECT_EQ(browser.quantizeIndexToIncludeSubelements(0), (Range{0, 0})) << "the header";

    // "Two" is in row 4 now. Closing "One" hides the two rows below it, so the selection has to
    // move to row 2 to stay on the same heading.
    selection = {4};
    browser.setDisclosureState(false, *browser.itemAtIndex(1), false);
    EXPECT_EQ(rows(), (std::vector<QString>{"[0:]", "One", "Two"}));
    EXPECT_EQ(selection, (TQIndexSet{2})) << "Two is still selected in its new row";
    EXPECT_EQ(browser.indexOfOutlineItem(*browser.itemAtIndex(0)), 0u) << "a header item made anew is found";

    // The third heading is hidden inside the closed "One". Revealing it brings back both hidden
    // rows, so it is found at row 3 again.
    EXPECT_EQ(browser.revealItemWithID(headings[2]->identification(), true), 3u);
    EXPECT_EQ(rows().size(), 5u) << "revealing opened the closed ancestor";
}

TEST_F(OutlineBrowserTest, AFilterShowsTheMatchesAncestorsOnceAndOpensEverySection) {
    add({0, 0}, "Part");
    add({1, 0}, "Chapter");
    add({2, 0}, "apple one");
    add({2, 0}, "apple two");
    add({0, 0}, "Other");
    // While tags are not shown apart, a bookmark sits among the headings of the structure section.
    // It disappears with them when the section is closed, and it does not match the filter below.
    bookmark("mark");
    update();
    browser.setDisclosureState(false, *browser.itemAtIndex(0), false);
    EXPECT_EQ(rows(), (std::vector<QString>{"[0:]"})) << "the closed structure section";
    // The match ignores case. "Part" and "Chapter" do not match themselves but are kept to lead to
    // the two matches, while "Other" has no match and is left out.
    browser.setTextFilter(QStringLiteral("APPLE"));
    EXPECT_TRUE(browser.isFiltered());
    EXPECT_EQ(rows(), (std::vector<QString>{"[0:]", "Part", " Chapter", "  apple one", "  apple two"}));
    // The item is copied out of the optional result, and both flags are then read from that copy.
    const TQOutlineItem chapter = *browser.itemAtIndex(2);
    EXPECT_TRUE(chapter.hasSubnodes && chapter.isExpanded);

    const int before = reloads;
    browser.setTextFilter(QStringLiteral("APPLE"));
    EXPECT_EQ(reloads, before) << "the same filter rebuilds nothing";
    browser.setTagFilter(TQTagSet::tagSetWithTags({TQTag::tagWithValue("x")}));
    const int tagged = reloads;
    // This is a second tag set with the same content, so the comparison goes by content and not by
    // address.
    browser.setTagFilter(TQTagSet::tagSetWithTags({TQTag::tagWithValue("x")}));
    EXPECT_EQ(reloads, tagged) << "an equal tag set rebuilds nothing";
}

TEST_F(OutlineBrowserTest, SectionsComeInTheirOrderWhileTagsAreShownApart) {
    add({0, 0}, "Head");
    // The heading with spec {1, 1} comes first in the text, but its section is listed after those
    // of level 0. Order in the text does not decide the order of the sections.
    add({1, 1}, "a");
    add({0, 2}, "b");
    add({0, 9}, "c");
    bookmark("mark");
    update();
    browser.setDisplayTagsSeparately(true);
    std::vector<QString> ids;
    for (const TQOutlineBrowserSection& s : browser.outlineSections()) ids.push_back(s.sectionID);
    // The structure comes first, then the tag flows by level and index, and the bookmarks last.
    // Flows without headings, such as 0:1, get no section.
    EXPECT_EQ(ids, (std::vector<QString>{"0:", "1:0:2", "1:0:9", "1:1:1", "2:"}));
    EXPECT_EQ(browser.outlineSections()[1].sectionTitle, QStringLiteral("flow 2"));
}

TEST_F(OutlineBrowserTest, AClosedStructureSectionSurvivesSavingAndReading) {
    add({0, 0}, "One");
    add({1, 0}, "Two");
    update();
    browser.setDisclosureState(false, *browser.itemAtIndex(0), false);
    // Closing the section a second time must leave a single entry in the saved state, which the
    // count below checks.
    browser.setDisclosureState(false, *browser.itemAtIndex(0), false);
    const Ref<const Dictionary> state = browser.stateDictionaryXML();
    const auto* tags = state->valueForKey<Array>(QStringLiteral("tag-dictionaries"));
    ASSERT_TRUE(tags);
    ASSERT_EQ(tags->count(), 1u);
    const auto& entry = static_cast<const Dictionary&>(*tags->objectAtIndex(0));
    // The structure section is not a tag flow, so it is stored with -1 for both level and index.
    EXPECT_EQ(entry.valueForKey<Number>(QStringLiteral("tag-level"))->intValue(), -1);
    EXPECT_EQ(entry.valueForKey<Number>(QStringLiteral("tag-index"))->intValue(), -1);

    // The second browser has its own map built from the same content. The closed section can
    // therefore reach it only through the saved dictionary.
    Ref<TQOutlineMap> otherMap = makeRef<TQOutlineMap>();
    otherMap->updateWithAutotitleMap(autotitles.get(), bookmarks.get(), true);
    TQOutlineBrowserController other(*this, *otherMap);
    other.setStateFromDictionaryXML(state.get());
    EXPECT_FALSE(other.disclosureStateForSectionID(kTQOutlineStructureSectionID));
    // One item remains, the header of the closed section.
    EXPECT_EQ(other.itemCount(), 1u);
}

TEST_F(OutlineBrowserTest, TheCaretRangeSelectsTheRowAtOrBeforeIt) {
    add({0, 0}, "One");
    bookmark("m");
    add({1, 0}, "Two");
    update();
    // The map holds One, m and Two at 0, 1 and 2, and the header takes row 0, so map index 1 is
    // row 2. An empty range still selects the entry at its position.
    EXPECT_EQ(browser.indexesOfOutlineItemsWithOutlineMapRange({1, 0}), (TQIndexSet{2}));
    // The entry at the range's end counts as well: 0 + 2 is 2, which adds row 3 for "Two".
    EXPECT_EQ(browser.indexesOfOutlineItemsWithOutlineMapRange({0, 2}), (TQIndexSet{1, 2, 3}));
}

// Row geometry.
TEST(OutlineItemViewTest, InsetsColumnsAndHeightsFollowTheFontSize) {
    EXPECT_EQ(TQOutlineItemView::titleFont(13, true).pointSizeF(), 14.5);
    EXPECT_TRUE(TQOutlineItemView::titleFont(13, true).bold());
    EXPECT_EQ(TQOutlineItemView::topInset(TQOutlineItemView::sectionHeader, 13), 13);
    EXPECT_EQ(TQOutlineItemView::bottomInset(TQOutlineItemView::sectionHeader, 13), 7);
    struct Case {
        double size, column;
    };
    // The first three cases fit the size plus one, while 20 gives 15 and not 21, so the column
    // stops growing for large fonts.
    for (const Case c : {Case{9, 10}, Case{10, 11}, Case{13, 14}, Case{20, 15}})
        EXPECT_EQ(TQOutlineItemView::iconColumnWidth(c.size), c.column) << c.size;
    EXPECT_EQ(TQOutlineItemView::tagColumnWidth(true), 32);
    EXPECT_EQ(TQOutlineItemView::tagColumnWidth(false), 16);
    const QString title = QStringLiteral("A title long enough to wrap in a narrow row");
    EXPECT_EQ(TQOutlineItemView::heightForViewWithTitle(title, {}, false, 1, 20, 13, false),
              TQOutlineItemView::heightForViewWithTitle(title, {}, false, 1, 60, 13, false))
        << "widths below 60 count as 60";
    // At equal width, a true last argument gives a lower row than the wrapped title needs.
    EXPECT_LT(TQOutlineItemView::heightForViewWithTitle(title, {}, false, 1, 60, 13, true),
              TQOutlineItemView::heightForViewWithTitle(title, {}, false, 1, 60, 13, false));
}

TEST(OutlineItemViewTest, OnlyAToggleableTrianglePressTellsAndOtherPressesGoOnToTheRow) {
    // Qt passes a press on to the parent when the child does not accept it. Counting presses in
    // the parent shows which presses the item view left alone.
    struct Row final : QWidget {
        void mousePressEvent(QMouseEvent*) override { ++presses; }
        int presses = 0;
    };
    struct Case {
        const char* name;
        int type;
        bool hasSubnodes;
        bool connected;
        bool onTriangle;
        Qt::KeyboardModifiers modifiers;
        std::vector<bool> told;
    };
    // Fields left out of a case take their defaults: no modifier keys and an empty list of calls.
    // An empty list means that the press is expected to reach the row.
    const Case cases[] = {
        {.name = "header",
         .type = TQOutlineItemView::sectionHeader,
         .hasSubnodes = false,
         .connected = true,
         .onTriangle = true,
         .told = {false}},
        {.name = "subtree with Alt",
         .type = TQOutlineItemView::structure,
         .hasSubnodes = true,
         .connected = true,
         .onTriangle = true,
         .modifiers = Qt::AltModifier,
         .told = {true}},
        {.name = "no subnodes",
         .type = TQOutlineItemView::structure,
         .hasSubnodes = false,
         .connected = true,
         .onTriangle = true},
        {.name = "no receiver",
         .type = TQOutlineItemView::sectionHeader,
         .hasSubnodes = false,
         .connected = false,
         .onTriangle = true},
        {.name = "the title",
         .type = TQOutlineItemView::structure,
         .hasSubnodes = true,
         .connected = true,
         .onTriangle = false},
    };
    for (const Case& c : cases) {
        Row row;
        // The row is the parent and deletes the view at the end of each round.
        auto* view = new TQOutlineItemView(&row);
        // The size is set before the rectangles are read, since the position of the press is taken
        // from them.
        view->resize(200, 30);
        view->setType(c.type);
        view->setHasSubnodes(c.hasSubnodes);
        std::vector<bool> told;
        // In the case without a receiver the signal stays unconnected. The view is then expected
        // to let the press through even though it hits the triangle of a header.
        if (c.connected)
            QObject::connect(view, &TQOutlineItemView::disclosureClicked, view,
                             [&](bool recursive) { told.push_back(recursive); });
        const QPointF at = c.onTriangle ? view->disclosureButtonRect().center() : view->titleRect().center();
        QTest::mousePress(view, Qt::LeftButton, c.modifiers, at.toPoint());
        EXPECT_EQ(told, c.told) << c.name;
        // The press goes one way or the other: either the signal is sent and the row sees nothing,
        // or the row gets exactly one press.
        EXPECT_EQ(row.presses, c.told.empty() ? 1 : 0) << c.name;
    }
}

TEST(OutlineSettingsTest, DefaultsAreThirteenPointsWrappedInTheOutlineFont) {
    QTemporaryDir dir;
    // The settings go to a file in a temporary folder, so the test neither reads nor changes the
    // user's own.
    UserDefaults defaults(QDir(dir.path()).filePath(QStringLiteral("defaults.plist")));
    TQOutlinePaneViewController::registerDefaults(defaults);
    EXPECT_EQ(TQOutlinePaneViewController::outlineFontSize(&defaults), 13);
    EXPECT_EQ(TQOutlinePaneViewController::indentWidthForFontSize(13), 14);
    EXPECT_FALSE(TQOutlinePaneViewController::truncateOutlineLines(&defaults));
    EXPECT_TRUE(TQOutlinePaneViewController::forceOutlineFontAndSize(&defaults));
    int notices = 0;
    // The connection ends together with this object. It is declared after the counter and so
    // destroyed before it, and the lambda cannot run on a counter that is gone.
    QObject context;
    QObject::connect(&TQOutlinePaneSettings::shared(), &TQOutlinePaneSettings::changed, &context, [&] { ++notices; });
    // Two settings are changed, but only the font size sends a notice.
    TQOutlinePaneViewController::setOutlineFontSize(20, &defaults);
    TQOutlinePaneViewController::setForceOutlineFontAndSize(false, &defaults);
    EXPECT_EQ(notices, 1) << "the forced font posts nothing";
    // The indent follows the same limit as the icon column: 14 at size 13 and 15 at size 20.
    EXPECT_EQ(TQOutlinePaneViewController::indentWidthForFontSize(20), 15);
}

TEST(OutlinePaneTest, LevelButtonsFollowTheDirection) {
    TQOutlinePaneViewController pane;
    EXPECT_EQ(pane.levelButtonToolTip(true), QStringLiteral("Decrease Level \u2318["));
    pane.setIsRTL(true);
    // The same button changes its meaning in right-to-left layout, from decreasing to increasing
    // the level. The bracket key in its text stays the same.
    EXPECT_EQ(pane.levelButtonToolTip(true), QStringLiteral("Increase Level \u2318["));
    EXPECT_EQ(pane.minWidthForView(), 170u);
}

}  // namespace kavrit::outlinebrowsertest
