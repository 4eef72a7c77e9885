/*
 * Records headings and bookmarks at chosen text offsets in an autotitle map and a bookmarks map,
 * then merges the two into the rows of an outline map. A row refers back to its source by index,
 * so names are read through the source maps. The tests record their items first and update the
 * outline before they look at its rows, index translations, open states or section ranges.
 */
#include "maps/TQOutlineMap.h"
#include "maps/tests/MapsTestSupport.h"

#include "model/content/TQBookmark.h"

#include "platform/foundation/Invariant.h"

#include <gtest/gtest.h>

namespace kavrit {

using namespace mapstest;

namespace {

// The render tree's bookmark rendering, until it is written.
class FakeBookmarkRendering final : public Object {};

class OutlineMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        autotitles->setScheme(numberedSetup());
        // The offsets used in the tests stay below this length.
        autotitles->setTotalTextLength(200);
        autotitles->resetPointers();
    }
    // Asking for the string is what records the heading; the string itself is dropped. The
    // autotitle is kept so that a test can use its identification later.
    void heading(std::int64_t level, const QString& title, std::uint64_t offset) {
        headings.push_back(autotitle({level, 0}, title));
        autotitles->getStringForAutotitle(*headings.back(), Dictionary(), offset, nullptr, nullptr, nullptr, 0);
    }
    // For a bookmark in a note, offset is its place within the note and noteAt the place in the
    // text where the note is referenced.
    Ref<const TQBookmark> bookmark(const QString& name, std::uint64_t offset, bool inNote = false,
                                   std::uint64_t noteAt = 0) {
        auto b = TQBookmark::bookmarkWithTargetID(name);
        bookmarks->addBookmark(makeRef<FakeBookmarkRendering>(), b, TQTextLocationMakePlain(offset), inNote,
                               TQTextLocationMakePlain(noteAt), 0);
        return b;
    }
    // "A" for an autotitle row of title A, "#name" for a bookmark row.
    std::vector<QString> rows() const {
        std::vector<QString> out;
        for (const TQOutlineMapElement& e : outline->elements()) {
            // fOriginalIndex counts within the map that fIsAutotitle selects. The title ends with
            // an end-of-text character, which chopped removes.
            if (e.fIsAutotitle)
                out.push_back(autotitles->elements()[e.fOriginalIndex].title->string().chopped(1));
            else
                out.push_back(QStringLiteral("#") + bookmarks->items()[e.fOriginalIndex].bookmark->xRefTargetID());
        }
        return out;
    }

    Ref<TQAutotitleMap> autotitles = makeRef<TQAutotitleMap>();
    Ref<TQBookmarksMap> bookmarks = makeRef<TQBookmarksMap>();
    Ref<TQOutlineMap> outline = makeRef<TQOutlineMap>();
    std::vector<Ref<const TQAutotitle>> headings;
};

}  // namespace

TEST_F(OutlineMapTest, MergesInDocumentOrder) {
    heading(0, "A", 10);
    heading(1, "B", 40);
    bookmark("in-note", 3, true, 30);  // its note is referenced at 30, before B
    bookmark("with-a", 10);            // at A's offset: the heading first
    bookmark("late", 90);
    bookmark("", 50);  // no name: not recorded
    EXPECT_EQ(bookmarks->count(), 3u);
    EXPECT_TRUE(outline->updateWithAutotitleMap(autotitles.get(), bookmarks.get(), false));
    // The sorting positions are 10, 10, 30, 40 and 90.
    EXPECT_EQ(rows(), (std::vector<QString>{"A", "#with-a", "#in-note", "B", "#late"}));
    // Row 1 is "#with-a". It is item 0 of the bookmarks map although "in-note" was added before
    // it, so the items too are in document order.
    const TQOutlineMapElement& row = outline->elements()[1];
    EXPECT_EQ(row.fSpec.level, kTQOutlineBookmarkSpec.level);
    EXPECT_EQ(row.fObjectIdentification, bookmarks->items()[0].bookmark->runtimeIdentification());
    EXPECT_EQ(row.fObject.get(), bookmarks->items()[0].rendering.get()) << "the item keeps its rendering";
    EXPECT_FALSE(outline->updateWithAutotitleMap(autotitles.get(), bookmarks.get(), false)) << "nothing changed";
    // A true last argument makes the update report a change even when the sources are the same.
    EXPECT_TRUE(outline->updateWithAutotitleMap(autotitles.get(), bookmarks.get(), true));

    // Row 3 is B, the second autotitle, so its index there is 1; row 2 is "#in-note", the second
    // bookmark.
    EXPECT_EQ(outline->autotitleMapIndexWithOutlineMapIndex(3), 1u);
    EXPECT_EQ(outline->bookmarkMapIndexWithOutlineMapIndex(2), 1u);
    EXPECT_EQ(outline->autotitleMapIndexWithOutlineMapIndex(9), 2u) << "past the rows: the count";
    EXPECT_EQ(outline->outlineMapIndexWithAutotitleMapIndex(1), 3u);
    // The row is found although the last argument names a different one.
    EXPECT_EQ(outline->outlineMapIndexWithObjectUniqueID(headings[0]->identification(), true, 4), 0u);
    const std::uint64_t inNote = bookmarks->items()[1].bookmark->runtimeIdentification();
    EXPECT_EQ(outline->outlineMapIndexWithObjectUniqueID(inNote, false, 3), 2u);
    EXPECT_EQ(outline->outlineMapIndexWithObjectUniqueID(inNote + 1000, false, 0), std::uint64_t(kNotFound));
}

TEST_F(OutlineMapTest, OpenStatesSurviveANewHeading) {
    heading(0, "A", 10);
    heading(1, "B", 20);
    heading(0, "C", 30);
    outline->updateWithAutotitleMap(autotitles.get(), bookmarks.get(), false);
    // Two values for three rows are refused as a whole, and the rows keep their initial open
    // state.
    outline->setDisclosureStates({false, true});
    EXPECT_EQ(outline->disclosureStates(), (std::vector<bool>{true, true, true})) << "one value short: nothing";
    outline->setDisclosureStates({false, true, false});

    heading(1, "N", 25);
    EXPECT_TRUE(outline->updateWithAutotitleMap(autotitles.get(), bookmarks.get(), false));
    EXPECT_EQ(rows(), (std::vector<QString>{"A", "B", "N", "C"}));
    // States follow the headings, not the row numbers: C was closed at row 2 and is still closed
    // at row 3, and the new N starts open.
    EXPECT_EQ(outline->disclosureStates(), (std::vector<bool>{false, true, true, false}));
}

TEST_F(OutlineMapTest, QuantizeCoversAHeadingsSection) {
    heading(0, "A", 10);
    heading(1, "B", 20);
    bookmark("m", 25);
    heading(0, "C", 30);
    heading(1, "D", 40);
    heading(2, "E", 50);
    bookmark("z", 60);
    outline->updateWithAutotitleMap(autotitles.get(), bookmarks.get(), false);
    ASSERT_EQ(rows(), (std::vector<QString>{"A", "B", "#m", "C", "D", "E", "#z"}));
    struct Case {
        std::uint64_t row, location, length;
    };
    // A heading's range runs up to the next heading of the same or a higher level. A at level 0
    // stops before C and covers rows 0 to 2; B covers itself and "#m"; D covers E and "#z" up to
    // the end. A bookmark covers just its own row.
    for (const Case c : {Case{0, 0, 3}, Case{1, 1, 2}, Case{2, 2, 1}, Case{3, 3, 4}, Case{4, 4, 3}, Case{6, 6, 1}}) {
        const Range r = outline->quantizeMapIndex(c.row);
        EXPECT_EQ(r.location, c.location) << c.row;
        EXPECT_EQ(r.length, c.length) << c.row;
    }
    // Rows 3 to 6 are C, D, E and "#z". The bookmark adds nothing, which leaves autotitles 2 to 4.
    const Range range = outline->autotitleMapRangeWithOutlineMapRange(Range{3, 4});
    EXPECT_EQ(range.location, 2u);
    EXPECT_EQ(range.length, 3u);
}

TEST_F(OutlineMapTest, IndexesPastTheRowsOrItems) {
    heading(0, "A", 10);
    outline->updateWithAutotitleMap(autotitles.get(), bookmarks.get(), false);
    // With invariant checks built in, a bad index ends the process with a message; without them
    // the calls return kNotFound or null. Index 1 equals the row count, so it is the first one out
    // of range.
    if constexpr (kTQCheckInvariants) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(outline->quantizeMapIndex(1), "index 1 out of bounds: 1");
        EXPECT_DEATH(bookmarks->itemAtIndex(0), "TQBookmarksMap: index 0 outside bounds");
    } else {
        EXPECT_EQ(outline->quantizeMapIndex(1).location, std::uint64_t(kNotFound));
        EXPECT_FALSE(bookmarks->itemAtIndex(0));
    }
}

}  // namespace kavrit
