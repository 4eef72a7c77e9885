// The story points list's model: building, sorting and grouping the rows, keeping the selection
// across rebuilds, coalescing the owner's redisplays, and shortening the details line.

#include "app/story/TQStoryPointBrowserController.h"

#include "base/TQUndoManager.h"
#include "model/content/TQSoup.h"
#include "model/content/TQStoryElement.h"
#include "model/vocabulary/TQMarkerType.h"

#include <gtest/gtest.h>

namespace kavrit::storybrowsertest {
namespace {

// Logs one word per callback in the order of arrival, so a test can check both how many redisplays
// came and which came first. The log grows until a test clears it.
struct Recorder final : TQStoryPointBrowserControllerOwner {
    void reloadStoryPointDisplay(TQStoryPointBrowserController&) override { calls << QStringLiteral("display"); }
    void reloadStoryPointSelectionDisplay(TQStoryPointBrowserController&) override {
        calls << QStringLiteral("selection");
    }
    void reloadSortingTypeDisplay(TQStoryPointBrowserController&) override { calls << QStringLiteral("sorting"); }
    void adjustDisplayDetailsDisplay(TQStoryPointBrowserController&) override { calls << QStringLiteral("details"); }
    void adjustExpandStoryPointInlineDisplay(TQStoryPointBrowserController&) override {
        calls << QStringLiteral("inline");
    }
    void reloadExpandedItem(TQStoryPointBrowserController&) override { calls << QStringLiteral("expanded"); }
    void reloadFilterDisplay(TQStoryPointBrowserController&) override { calls << QStringLiteral("filter"); }
    void reloadTagRepertoire(TQStoryPointBrowserController&) override { calls << QStringLiteral("tags"); }
    QStringList calls;
};

class StoryBrowser : public ::testing::Test {
protected:
    // The owner is set before the story, so whatever setStory sends is logged as well. The count
    // of 5 in RequestsReachTheOwnerOncePerKindHighestFirst therefore covers construction too.
    StoryBrowser() {
        soup->setUndoManager(&undo);
        story = TQStory::storyWithSoup(*soup);
        browser.setOwner(&owner);
        browser.setStory(story);
    }
    // The soup is reference counted and could outlive the fixture, so it lets go of the undo
    // manager while both still exist.
    ~StoryBrowser() override { soup->setUndoManager(nullptr); }

    // Returns the soup key, because points name their characters by key and a header row is looked
    // up by the same key.
    QString character(const QString& name) {
        const auto record = TQStoryCharacter::storyCharacterWithSoup(*soup);
        record->setName(name);
        story->addCharacter(*record);
        return record->soupKey();
    }
    // A rebuilt point is a new object. Tests that expect the browser to recognise it pass the same
    // nonzero identification both times, even when the name differs.
    Ref<const TQStoryPoint> point(const QString& name, std::uint64_t importance = 5,
                                  std::vector<QString> characters = {}, std::uint64_t identification = 0) {
        return makeRef<TQStoryPoint>(name, std::move(characters), std::nullopt, 0, importance, nullptr, nullptr,
                                     identification);
    }
    Ref<TQStoryPointMap> map(const std::vector<Ref<const TQStoryPoint>>& points) {
        auto made = makeRef<TQStoryPointMap>();
        std::uint64_t offset = 0;
        // Offsets run 10, 20, 30 in list order, so no two points share a position and the map
        // order is the order of the list.
        for (const auto& p : points) made->addStoryPoint(p.get(), nullptr, offset += 10);
        return made;
    }
    // Each row as its name, headers as "#name" ("#" for the group of none), indented rows with "  ".
    QStringList rows() const {
        QStringList out;
        for (const TQStoryPointBrowserItem& item : browser.storyPointItems()) {
            if (item.isHeader()) {
                // The group of none has a key that leads to no story element, so record is null
                // and the row is a bare "#".
                const Ref<const TQSoupModelObject> found = soup->modelObjectForKey(item.elementKey);
                const auto* record = objectCast<const TQStoryElement>(found.get());
                out << QStringLiteral("#") + (record ? record->name() : QString());
            } else {
                out << (item.parent ? QStringLiteral("  ") : QString()) + item.storyPoint->name();
            }
        }
        return out;
    }
    // The values used here are 0 for name order, 1 for map order, 3 for falling importance and 5
    // for groups by character. Tests set the map after this call, so the rows they check are built
    // under the new sorting.
    void sortBy(std::int32_t value) {
        story->setPointsSortingType(TQStorySortingType::storySortingTypeWithValue(value));
    }

    // Members are destroyed in reverse order: the browser goes before the owner it calls, and the
    // undo manager goes last, after the soup.
    TQUndoManager undo{nullptr, false};
    Ref<TQSoup> soup = makeRef<TQSoup>();
    Ref<const TQStory> story;
    Recorder owner;
    TQStoryPointBrowserController browser;
};

TEST_F(StoryBrowser, SortingOrdersTheRowsWithTiesInMapOrder) {
    struct Case {
        std::int32_t sorting;
        QStringList rows;
    };
    const Case cases[] = {
        {1, {QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}},
        {0, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        // Importance 10 before 3; c and d share 3 and keep their map order.
        {3, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
    };
    // This is an initializer_list whose backing array lives as long as the variable, so each case
    // can copy it into the vector that map() takes. The same point objects serve all three cases,
    // so the sorting alone changes the result.
    const auto points = {point(QStringLiteral("c"), 3), point(QStringLiteral("a"), 10), point(QStringLiteral("b"), 7),
                         point(QStringLiteral("d"), 3)};
    for (const Case& c : cases) {
        sortBy(c.sorting);
        browser.setStoryPointMap(map(points));
        EXPECT_EQ(rows(), c.rows) << c.sorting;
    }
}

TEST_F(StoryBrowser, GroupingByCharacterListsAPointUnderEachOfItsCharactersAndTheOthersLast) {
    const QString x = character(QStringLiteral("Xena")), y = character(QStringLiteral("Yann"));
    sortBy(5);
    // The first point lists y before x, yet Xena's group comes first: the groups do not follow the
    // point's own list. Three points give seven rows, three headers and four points, because
    // "both" appears twice.
    browser.setStoryPointMap(map({point(QStringLiteral("both"), 5, {y, x}), point(QStringLiteral("none")),
                                  point(QStringLiteral("only y"), 5, {y})}));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("#Xena"), QStringLiteral("  both"), QStringLiteral("#Yann"),
                                   QStringLiteral("  both"), QStringLiteral("  only y"), QStringLiteral("#"),
                                   QStringLiteral("  none")}));
    // One group still has its header first.
    browser.setStoryPointMap(map({point(QStringLiteral("none"))}));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("#"), QStringLiteral("  none")}));
}

TEST_F(StoryBrowser, TheSelectionFollowsItsStoryPointWhenItMovesOrChangesGroup) {
    sortBy(0);
    // Identifications 71 and 72 link these points to the ones in the next map, where 71 comes back
    // under another name.
    browser.setStoryPointMap(map({point(QStringLiteral("b"), 5, {}, 71), point(QStringLiteral("c"), 5, {}, 72)}));
    browser.setSelectedStoryPointItems({browser.storyPointItems()[0]});
    browser.setExpandedStoryPointItem(browser.storyPointItems()[0]);
    // Renamed, b moves after c.
    browser.setStoryPointMap(map({point(QStringLiteral("z"), 5, {}, 71), point(QStringLiteral("c"), 5, {}, 72)}));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("c"), QStringLiteral("z")}));
    // In name order c now precedes z, so point 71 has gone from row 0 to row 1. A selection kept
    // by row number would have landed on c.
    EXPECT_EQ(browser.selectedStoryPointItemsIndexes(), std::vector<std::size_t>{1});
    ASSERT_TRUE(browser.expandedStoryPointItem());
    // The name shows that the expanded item holds the new point object and not the old one named
    // b.
    EXPECT_EQ(browser.expandedStoryPointItem()->storyPoint->name(), QStringLiteral("z"));

    // Grouped: taken out of group X, the point stays selected under its other group.
    const QString x = character(QStringLiteral("X")), y = character(QStringLiteral("Y"));
    sortBy(5);
    browser.setStoryPointMap(map({point(QStringLiteral("p"), 5, {x, y}, 80)}));
    // The rows are #X, p, #Y, p, so index 1 is p under X. A selected item is thus a point together
    // with its group.
    browser.setSelectedStoryPointItems({browser.storyPointItems()[1]});
    ASSERT_EQ(browser.selectedStoryPointItems().front().parent, x);
    browser.setStoryPointMap(map({point(QStringLiteral("p"), 5, {y}, 80)}));
    ASSERT_EQ(browser.selectedStoryPointItems().size(), 1u);
    EXPECT_EQ(browser.selectedStoryPointItems().front().parent, y);
    // The rows are now #Y and p, so the index is 1 again although the group changed. The parent
    // check above is what tells the two apart.
    EXPECT_EQ(browser.selectedStoryPointItemsIndexes(), std::vector<std::size_t>{1});
}

TEST_F(StoryBrowser, RequestsReachTheOwnerOncePerKindHighestFirst) {
    browser.setStoryPointMap(map({point(QStringLiteral("a"))}));
    ASSERT_EQ(owner.calls.size(), 5);
    EXPECT_EQ(owner.calls.front(), QStringLiteral("display"));
    EXPECT_EQ(owner.calls.back(), QStringLiteral("tags"));

    // The same map again: only the three settings.
    owner.calls.clear();
    // Both the map and its point are new objects with equal contents, so the browser has to
    // compare contents, not pointers, to leave the display alone.
    browser.setStoryPointMap(map({point(QStringLiteral("a"))}));
    EXPECT_EQ(owner.calls.size(), 3);
    EXPECT_FALSE(owner.calls.contains(QStringLiteral("display")));

    // An equal filter sends nothing; another ends with the filter display.
    owner.calls.clear();
    // No text filter has been set so far, and a null string counts as no change from that.
    browser.setTextFilter(QString());
    EXPECT_TRUE(owner.calls.isEmpty());
    browser.setTextFilter(QStringLiteral("zz"));
    ASSERT_FALSE(owner.calls.isEmpty());
    EXPECT_EQ(owner.calls.back(), QStringLiteral("filter"));
    EXPECT_TRUE(browser.storyPointItems().empty());
    owner.calls.clear();
    browser.setTextFilter(QStringLiteral("zz"));
    EXPECT_TRUE(owner.calls.isEmpty());
}

TEST_F(StoryBrowser, FiltersByTextTagsAndMarkers) {
    // "night" occurs in the comment and not in the name, so the upper-case filter below finds this
    // point only if comments are searched and case is ignored.
    auto tagged = makeRef<TQStoryPoint>(QStringLiteral("Arrival"), std::nullopt, std::nullopt, 0, 5,
                                        TQMetadataComment::metadataCommentWithContent(QStringLiteral("at night")),
                                        TQTagSet::tagSetWithTags({TQTag::tagWithValue(QStringLiteral("plot"))}), 0);
    auto made = makeRef<TQStoryPointMap>();
    made->addStoryPoint(tagged.get(), TQMarkerType::markerTypeWithValue(2), 1);
    made->addStoryPoint(point(QStringLiteral("Departure")).get(), nullptr, 2);
    browser.setStoryPointMap(made);
    browser.setTextFilter(QStringLiteral("NIGHT"));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Arrival")});
    // The previous filter is taken off before the next is set, so each result comes from one
    // filter alone.
    browser.setTextFilter(QString());
    browser.setTagFilter(TQTagSet::tagSetWithTags({TQTag::tagWithValue(QStringLiteral("plot"))}));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Arrival")});
    browser.setTagFilter(nullptr);
    // Departure was added with a null marker and still matches the marker type of value 0, so
    // having no marker counts as that value.
    browser.setMarkerFilter(std::vector<const TQMarkerType*>{TQMarkerType::markerTypeWithValue(0)});
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Departure")});
    // Arrival carries the sole tag and is filtered out at this point, yet its tag is still
    // counted.
    EXPECT_EQ(browser.tagRepertoire()->tags().size(), 1u) << "filters do not narrow the repertoire";
}

TEST(StoryPointDetails, ANarrowLineDropsNamesThenListsButNeverImportanceOrTime) {
    std::vector<TQStoryPointDetailsEntry> entries = {
        {.kind = TQStoryPointDetailsEntry::kImportance, .locked = true},
        {.kind = TQStoryPointDetailsEntry::kCharacters, .text = QStringLiteral("Anna, Ben, Carl")},
        {.kind = TQStoryPointDetailsEntry::kLocations, .text = QStringLiteral("Home")},
        {.kind = TQStoryPointDetailsEntry::kTime, .text = QStringLiteral("1/1/01"), .locked = true},
    };
    // Captures entries by reference, so each call shows the line as the latest reduction left it.
    const auto shown = [&entries] {
        QStringList out;
        for (const auto& e : entries) out << e.shownText();
        return out;
    };
    // Each row is the result of one call: Carl goes, then Ben, then the whole characters entry,
    // then the locations. The leading empty string is the importance entry, which has no text.
    const QStringList steps[] = {
        {QString(), QStringLiteral("Anna, Ben..."), QStringLiteral("Home"), QStringLiteral("1/1/01")},
        {QString(), QStringLiteral("Anna..."), QStringLiteral("Home"), QStringLiteral("1/1/01")},
        {QString(), QStringLiteral("Home"), QStringLiteral("1/1/01")},
        {QString(), QStringLiteral("1/1/01")},
    };
    for (const QStringList& step : steps) {
        ASSERT_TRUE(TQReduceStoryPointDetails(entries));
        EXPECT_EQ(shown(), step);
    }
    // Just the two locked entries remain, so the call reports that it removed nothing.
    EXPECT_FALSE(TQReduceStoryPointDetails(entries));
    // Fitting stops when nothing more can go, however narrow.
    TQFitStoryPointDetails(entries, 1, [](const auto&) { return 100.0; });
    EXPECT_EQ(entries.size(), 2u);
}

TEST(StoryPointDetails, APointWithoutCharactersOrLocationsShowsImportanceAndTime) {
    // The point does have a location key, but with a null second argument no name is found for it.
    // The entry is then left out, not shown empty.
    const auto point = makeRef<TQStoryPoint>(QStringLiteral("p"), std::nullopt,
                                             std::vector<QString>{QStringLiteral("gone")}, 0, 5, nullptr, nullptr, 0);
    const auto entries = TQStoryPointDetailsEntries(*point, nullptr);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, TQStoryPointDetailsEntry::kImportance);
    EXPECT_EQ(entries[1].kind, TQStoryPointDetailsEntry::kTime);
}

}  // namespace
}  // namespace kavrit::storybrowsertest
