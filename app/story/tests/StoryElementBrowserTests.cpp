// The characters and locations lists' model: sorting and filtering the items, keeping the selection
// and expansion across rebuilds, selection states and the owner's coalesced redisplays.

#include "app/story/TQStoryElementBrowserController.h"

#include "base/TQUndoManager.h"
#include "model/content/TQMetadataComment.h"
#include "model/content/TQSoup.h"
#include "model/content/TQStoryPoint.h"
#include "model/content/TQStorySortingType.h"
#include "model/vocabulary/TQMarkerType.h"

#include <gtest/gtest.h>

namespace kavrit::storyelementbrowsertest {
namespace {

// Builds a small story, puts a browser controller over it and checks two things: the items the
// controller lists and the redisplays it asks its owner for. Recorder is that owner and turns a
// request into one word in calls, so a test empties it with take(), makes a change and compares
// the words and their order. The fixture holds the undo manager, soup, story and owner, and
// start() makes the controller once the characters are there. Tests then change a record, the
// story or the controller and read the outcome back as names through rows() and selected().
struct Recorder final : TQStoryElementBrowserControllerOwner {
    void refreshStoryElementDisplay(TQStoryElementBrowserController&) override { calls << QStringLiteral("refresh"); }
    void reloadStoryElementDisplay(TQStoryElementBrowserController&) override { calls << QStringLiteral("list"); }
    void reloadExpandedItem(TQStoryElementBrowserController&) override { calls << QStringLiteral("expanded"); }
    void reloadTagRepertoireDisplay(TQStoryElementBrowserController&) override { calls << QStringLiteral("tags"); }
    void reloadFilterDisplay(TQStoryElementBrowserController&) override { calls << QStringLiteral("filter"); }
    void reloadSortingTypeDisplay(TQStoryElementBrowserController&) override { calls << QStringLiteral("sorting"); }
    void adjustExpandStoryPointInlineDisplay(TQStoryElementBrowserController&) override {
        calls << QStringLiteral("inline");
    }
    UndoManager* undoManager() override { return undo; }
    // Borrowed, and null until the fixture's constructor fills it in.
    UndoManager* undo = nullptr;
    QStringList calls;
    // The calls so far, cleared.
    QStringList take() { return std::exchange(calls, {}); }
};

// Member order matters: browser is declared last, so it is destroyed first, while the owner, story
// and soup it was given still exist.
class StoryElementBrowser : public ::testing::Test {
protected:
    // The soup gets the undo manager before the story is made in it; the undo test relies on
    // changes to records reaching this manager.
    StoryElementBrowser() {
        soup->setUndoManager(&undo);
        story = TQStory::storyWithSoup(*soup);
        owner.undo = undo.undoManager();
    }
    // The destructor body runs before the members are destroyed, so the soup lets go of undo while
    // both still exist.
    ~StoryElementBrowser() override { soup->setUndoManager(nullptr); }

    // Name and importance are set before the character joins the story, so the story does not list
    // a half-made record. The record is returned for tests that rename it or need its soupKey().
    Ref<const TQStoryCharacter> character(const QString& name, std::uint64_t importance = 5) {
        const auto record = TQStoryCharacter::storyCharacterWithSoup(*soup);
        record->setName(name);
        record->setImportance(importance);
        story->addCharacter(*record);
        return record;
    }
    // The characters are soup keys, not names. Importance is fixed at 5, so the points differ just
    // in characters and time.
    Ref<const TQStoryPoint> point(std::vector<QString> characters, double time = 0) {
        return makeRef<TQStoryPoint>(QStringLiteral("p"), std::move(characters), std::nullopt, time, 5, nullptr,
                                     nullptr, 0);
    }
    // The offset is raised before it is used, so the points land at 10, 20, 30 and so on: their
    // place follows the vector's order, whatever their times.
    Ref<TQStoryPointMap> map(const std::vector<Ref<const TQStoryPoint>>& points) {
        auto made = makeRef<TQStoryPointMap>();
        std::uint64_t offset = 0;
        for (const auto& p : points) made->addStoryPoint(p.get(), nullptr, offset += 10);
        return made;
    }
    // The sorting type belongs to the story, so the controller has to notice the change by itself.
    // Tests read rows() straight afterwards, without an event loop turn.
    void sortBy(std::int32_t value) {
        story->setCharactersSortingType(TQStorySortingType::storySortingTypeWithValue(value));
    }
    // Expects the item's content to be a story element, as the name is read directly from the
    // cast's result.
    static QString nameOf(const TQHierarchicalFlatListItem& item) {
        return objectCast<const TQStoryElement>(item.content().get())->name();
    }
    QStringList rows() const {
        QStringList out;
        for (const auto& item : browser->storyElementItems()) out << nameOf(*item);
        return out;
    }
    QStringList selected() const {
        QStringList out;
        for (const auto& item : browser->selectedStoryElementItems()) out << nameOf(*item);
        return out;
    }
    // Setting the story already asks for displays. Those words are thrown away here, so that a
    // test's record starts with its own change.
    void start() {
        browser =
            std::make_unique<TQStoryElementBrowserController>(TQStoryElementBrowserController::kCharacters, &owner);
        browser->setStory(story);
        owner.take();
    }

    TQUndoManager undo{nullptr, false};
    Ref<TQSoup> soup = makeRef<TQSoup>();
    Ref<const TQStory> story;
    Recorder owner;
    // Null until start() has run, so rows() and selected() need that call first.
    std::unique_ptr<TQStoryElementBrowserController> browser;
};

TEST_F(StoryElementBrowser, NoCharactersGiveNoListYetTheStorysDisplaysAreAsked) {
    // Made here and not by start(), which would discard the very calls under test. The word "list"
    // is missing from the expected calls because the story has no characters and the list stays as
    // empty as it was.
    TQStoryElementBrowserController made(TQStoryElementBrowserController::kCharacters, &owner);
    made.setStory(story);
    EXPECT_TRUE(made.storyElementItems().empty());
    EXPECT_EQ(owner.take(), (QStringList{QStringLiteral("tags"), QStringLiteral("sorting"), QStringLiteral("inline")}));
}

TEST_F(StoryElementBrowser, SortingOrdersTheCharacters) {
    character(QStringLiteral("anna"), 3);
    character(QStringLiteral("Ben"), 9);
    // The unnamed character shows that an empty name sorts last, where a plain string comparison
    // would put it first.
    character(QString(), 3);
    const auto carl = character(QStringLiteral("Carl"), 7);
    const auto dora = character(QStringLiteral("Dora"), 5);
    start();
    // Carl named first; both are earliest in the second story point (time 10), so by name there;
    // anna, Ben and the unnamed one in none.
    const Ref<TQStoryPointMap> points =
        map({point({carl->soupKey()}, 50), point({dora->soupKey(), carl->soupKey()}, 10)});
    browser->setStoryPointMap(points);
    // Type 1 follows the first mention in the text, Carl at 10 and Dora at 20. Type 3 puts high
    // importance first: Ben 9, Carl 7, Dora 5, then anna and the unnamed one tie at 3 and fall
    // back to name order. Type 5 gives the order in which the characters were added.
    const struct {
        std::int32_t sorting;
        QStringList rows;
    } cases[] = {
        {0, {"anna", "Ben", "Carl", "Dora", ""}}, {1, {"Carl", "Dora", "anna", "Ben", ""}},
        {2, {"Carl", "Dora", "anna", "Ben", ""}}, {3, {"Ben", "Carl", "Dora", "anna", ""}},
        {5, {"anna", "Ben", "", "Carl", "Dora"}},
    };
    for (const auto& c : cases) {
        sortBy(c.sorting);
        EXPECT_EQ(rows(), c.rows) << c.sorting;
    }
    // Different earliest story points: the earlier time first.
    browser->setStoryPointMap(map({point({carl->soupKey()}, 50), point({dora->soupKey()}, 10)}));
    // The loop ended on type 5, so this is a real change. Dora's time 10 now beats Carl's 50,
    // although Carl's point stands first in the text.
    sortBy(2);
    EXPECT_EQ(rows(), (QStringList{"Dora", "Carl", "anna", "Ben", ""}));
    // An empty map leaves every character unmentioned: by name.
    browser->setStoryPointMap(makeRef<TQStoryPointMap>());
    sortBy(1);
    EXPECT_EQ(rows(), (QStringList{"anna", "Ben", "Carl", "Dora", ""}));
}

TEST_F(StoryElementBrowser, NamesDifferingInLetterCaseCompareEqual) {
    character(QStringLiteral("Anna"));
    character(QStringLiteral("anna"));
    character(QStringLiteral("Ånna"));
    start();
    // Sorting by name leaves Anna and anna tied, so their order rests on the sort being stable.
    sortBy(0);
    // Equal names keep the story's order; the accent still counts.
    EXPECT_EQ(rows(), (QStringList{"Anna", "anna", "Ånna"}));
}

TEST_F(StoryElementBrowser, FiltersByNameOrCommentTagsAndMarkers) {
    const auto anna = character(QStringLiteral("Anna"));
    anna->setComment(TQMetadataComment::metadataCommentWithContent(QStringLiteral("The Baker's daughter")));
    anna->setTags(TQTagSet::tagSetWithTags({TQTag::tagWithValue(QStringLiteral("family"))}));
    anna->setMarker(TQMarkerType::markerTypeWithValue(2));
    character(QStringLiteral("Ben"));
    start();
    // A case sets all three filters, so nothing is left over from the case before it; empty values
    // switch a filter off.
    const struct {
        const char* name;
        QString text;
        QStringList tags;
        // No value and an empty vector both let all items through; a vector with entries restricts
        // the list.
        TQStoryMarkerFilter markers;
        QStringList rows;
    } cases[] = {
        {"no filter", {}, {}, std::nullopt, {"Anna", "Ben"}},
        {"name", QStringLiteral("be"), {}, std::nullopt, {"Ben"}},
        {"comment, any case", QStringLiteral("BAKER"), {}, std::nullopt, {"Anna"}},
        {"tag", {}, {"family"}, std::nullopt, {"Anna"}},
        {"empty marker filter", {}, {}, std::vector<const TQMarkerType*>{}, {"Anna", "Ben"}},
        {"marker", {}, {}, std::vector<const TQMarkerType*>{TQMarkerType::markerTypeWithValue(2)}, {"Anna"}},
    };
    for (const auto& c : cases) {
        TQTagArray tags;
        for (const QString& t : c.tags) tags.push_back(TQTag::tagWithValue(t));
        // "be" finds Ben in spite of the capital, and leaves Anna out because neither her name nor
        // "The Baker's daughter" contains it. "BAKER" finds her through that comment.
        browser->setTextFilter(c.text);
        browser->setTagFilter(TQTagSet::tagSetWithTags(std::move(tags)));
        browser->setMarkerFilter(c.markers);
        EXPECT_EQ(rows(), c.rows) << c.name;
    }
    owner.take();
    // This is the filter the last case left in place, passed as a separate copy, so equality has
    // to be judged by value.
    browser->setMarkerFilter(cases[5].markers);
    EXPECT_TRUE(owner.calls.isEmpty()) << "an equal filter changes nothing";
    // The tags in use ignore the filter.
    browser->setTextFilter(QStringLiteral("Ben"));
    // Anna has the one tag in the story and does not match "Ben", so the tag counted comes from a
    // character that the filter hides.
    EXPECT_EQ(browser->tagRepertoire()->tags().size(), 1u);
    // Setting the story drops the filter without asking for the filter display.
    owner.take();
    // The same story is set again, so the reset must not be skipped when the story is unchanged.
    browser->setStory(story);
    EXPECT_EQ(rows(), (QStringList{"Anna", "Ben"}));
    EXPECT_FALSE(owner.calls.contains(QStringLiteral("filter")));
}

TEST_F(StoryElementBrowser, RenamingReSortsKeepingTheSelectionAndTheExpandedItem) {
    const auto anna = character(QStringLiteral("Anna"));
    character(QStringLiteral("Ben"));
    start();
    sortBy(0);
    browser->setSelectedStoryElementItems({browser->storyElementItems()[0]});
    browser->setExpandedStoryElementItem(browser->storyElementItems()[0]);
    owner.take();
    // The rename goes to the record and not to the browser, which has to hear of it and rebuild
    // before the next read.
    anna->setName(QStringLiteral("Zoe"));
    EXPECT_EQ(rows(), (QStringList{"Ben", "Zoe"}));
    EXPECT_EQ(selected(), QStringList{"Zoe"});
    // Zoe sorts behind Ben, so the selected item moves from index 0 to 1: the selection follows
    // the element and not the row number.
    EXPECT_EQ(browser->selectedStoryElementIndexes(), std::vector<std::size_t>{1});
    ASSERT_TRUE(browser->expandedStoryElementItem());
    EXPECT_EQ(nameOf(*browser->expandedStoryElementItem()), QStringLiteral("Zoe"));
    EXPECT_TRUE(owner.calls.contains(QStringLiteral("list")));
    // A rename that keeps the order rebuilds an equal list: no list reload, no row refresh.
    owner.take();
    anna->setName(QStringLiteral("Zora"));
    EXPECT_FALSE(owner.calls.contains(QStringLiteral("list")));
    EXPECT_FALSE(owner.calls.contains(QStringLiteral("refresh")));
    // A comment is no structural change: the row refresh only.
    owner.take();
    anna->setComment(TQMetadataComment::metadataCommentWithContent(QStringLiteral("new")));
    EXPECT_EQ(owner.take(), (QStringList{QStringLiteral("tags"), QStringLiteral("refresh")}));
}

TEST_F(StoryElementBrowser, AHiddenCharacterRenamedToMatchTheFilterAppears) {
    const auto anna = character(QStringLiteral("Anna"));
    character(QStringLiteral("Ben"));
    start();
    browser->setTextFilter(QStringLiteral("be"));
    ASSERT_EQ(rows(), QStringList{"Ben"});
    // Anna has no row while "be" filters the list, so the browser must watch the characters it
    // hides too. As Bella she matches, and stands before Ben both by name and by order of adding.
    anna->setName(QStringLiteral("Bella"));
    EXPECT_EQ(rows(), (QStringList{"Bella", "Ben"}));
}

TEST_F(StoryElementBrowser, AnUndoChangingThreeCharactersAsksForEachDisplayOnceAfterIt) {
    const auto a = character(QStringLiteral("a")), b = character(QStringLiteral("b")),
               c = character(QStringLiteral("c"));
    start();
    sortBy(0);
    // Closes the group that holds the set-up, so that the undo below takes back the three renames
    // and not the characters themselves.
    undo.closeAllOpenGroups();
    a->setName(QStringLiteral("z"));
    b->setName(QStringLiteral("y"));
    c->setName(QStringLiteral("x"));
    owner.take();
    // One step restores three names. The requests are held back until it is over, so a display is
    // asked for once and not three times.
    undo.undo();
    ASSERT_EQ(rows(), (QStringList{"a", "b", "c"}));
    QStringList calls = owner.take();
    // A count of exactly 1 also makes the index comparison below meaningful, as a missing word
    // would have index -1.
    for (const QString& kind : {QStringLiteral("list"), QStringLiteral("tags"), QStringLiteral("sorting")})
        EXPECT_EQ(calls.count(kind), 1) << kind.toStdString();
    // Highest priority first: the story's displays before the list.
    EXPECT_LT(calls.indexOf(QStringLiteral("tags")), calls.indexOf(QStringLiteral("list")));
}

TEST_F(StoryElementBrowser, ASelectionStateComesBackAndIgnoresRowsBeyondTheList) {
    character(QStringLiteral("Anna"));
    character(QStringLiteral("Ben"));
    character(QStringLiteral("Carl"));
    start();
    sortBy(0);
    // "n" keeps Anna and Ben and hides Carl, so the indexes in the saved state are positions in
    // the filtered list.
    browser->setTextFilter(QStringLiteral("n"));
    browser->setSelectedStoryElementItems({browser->storyElementItems()[1]});
    browser->setExpandedStoryElementItem(browser->storyElementItems()[0]);
    const TQStoryElementBrowserSelectionState state = browser->currentSelectionState();
    EXPECT_EQ(state.expandedStoryElementIndex, 0u);
    EXPECT_EQ(state.selectedStoryElementIndexes, std::vector<std::size_t>{1});

    // Drops the filter, so that applySelectionState() has to bring it back along with the rows the
    // indexes refer to.
    browser->setStory(story);
    owner.take();
    browser->applySelectionState(state);
    EXPECT_EQ(browser->textFilter(), QStringLiteral("n"));
    EXPECT_EQ(rows(), (QStringList{"Anna", "Ben"}));
    EXPECT_EQ(selected(), QStringList{"Ben"});
    EXPECT_EQ(nameOf(*browser->expandedStoryElementItem()), QStringLiteral("Anna"));
    EXPECT_EQ(owner.take(),
              (QStringList{QStringLiteral("list"), QStringLiteral("filter"), QStringLiteral("expanded")}));

    TQStoryElementBrowserSelectionState beyond = state;
    beyond.expandedStoryElementIndex = 7;
    // Two rows pass the filter, so 7 and 9 lie outside. The expansion becomes none instead of
    // staying on Anna, and of {0, 9} the 0 survives.
    beyond.selectedStoryElementIndexes = {0, 9};
    browser->applySelectionState(beyond);
    EXPECT_FALSE(browser->expandedStoryElementItem());
    EXPECT_EQ(selected(), QStringList{"Anna"});
}

TEST_F(StoryElementBrowser, LocationsListTheStorysLocations) {
    const auto place = TQStoryLocation::storyLocationWithSoup(*soup);
    place->setName(QStringLiteral("ירושלים"));
    story->addLocation(*place);
    // The character is there to show that a locations browser leaves characters out: the list
    // still has one item.
    character(QStringLiteral("Anna"));
    TQStoryElementBrowserController locations(TQStoryElementBrowserController::kLocations, &owner);
    locations.setStory(story);
    ASSERT_EQ(locations.storyElementItems().size(), 1u);
    EXPECT_TRUE(locations.storyElementItems()[0]->content()->isEqual(*place));
    EXPECT_TRUE(locations.storyElementItemForStoryElement(*place));
}

}  // namespace
}  // namespace kavrit::storyelementbrowsertest
