// The record browser headless, with an owner that records the display calls.

#include "index/TQIndexRecordBrowserController.h"
#include "index/tests/IndexTestSupport.h"

#include "base/TQUndoManager.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using indextest::IndexFixture;
using indextest::modelText;

// Stands in for both the window and the document: it notes display calls by name, in order, and
// owns the undo manager that the soup reports to.
class RecordingOwner final : public TQIndexRecordBrowserControllerOwner, public TQUndoManagerOwner {
public:
    void refreshDocumentIndexDisplay(TQIndexRecordBrowserController&) override { calls.push_back("refreshIndex"); }
    void refreshRecordDisplay(TQIndexRecordBrowserController&) override { calls.push_back("refreshRecord"); }
    void reloadDocumentIndexDisplay(TQIndexRecordBrowserController&) override { calls.push_back("reloadIndex"); }
    void reloadRecordDisplay(TQIndexRecordBrowserController&) override { calls.push_back("reloadRecord"); }
    void reloadFilterDisplay(TQIndexRecordBrowserController&) override { calls.push_back("reloadFilter"); }
    void reloadExpandedItem(TQIndexRecordBrowserController&) override { calls.push_back("reloadExpanded"); }
    void reloadTagRepertoireDisplay(TQIndexRecordBrowserController&) override { calls.push_back("reloadTags"); }
    UndoManager* undoManager() override { return undo.undoManager(); }
    // As the document does: every change records the browser's state first.
    void snapshotEditingState(UndoManager* manager) override {
        // The pointer is null until SetUp connects the browser, so a snapshot asked for earlier
        // does nothing.
        if (browser && manager) browser->takeSnapshot(*manager);
    }

    TQUndoManager undo{this, false};
    TQIndexRecordBrowserController* browser = nullptr;
    std::vector<std::string> calls;
};

class IndexRecordBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        owner.browser = &browser;
        // Record changes reach the undo manager through the soup, which is what makes them
        // undoable in these tests.
        fx.soup->setUndoManager(&owner.undo);
    }
    // The fixture outlives the owner, as members are destroyed in reverse order, so the soup must
    // let go of the undo manager first.
    void TearDown() override { fx.soup->setUndoManager(nullptr); }
    // The records made so far are not part of the undo steps of a case.
    void show(const TQIndexList& indexes = {}) {
        endGroup();
        // Without an argument the fixture's own index is the only one; the first of the list
        // becomes current.
        browser.setDocumentIndexes(indexes.empty() ? TQIndexList{fx.index} : indexes);
        browser.setCurrentDocumentIndex(browser.documentIndexes().front().get());
        // Drops the calls caused by the setup, so a test sees only what its own steps bring about.
        owner.calls.clear();
    }
    // "name@level" per row.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (const TQIndexRecordItem& item : browser.recordItems())
            out.push_back((TQIndexRecordBrowserController::recordOfItem(*item)->plainName() + "@" +
                           QString::number(item->indentLevel()))
                              .toStdString());
        return out;
    }
    // Selection works on row items, so the record has to be visible under the current filter to
    // have one.
    void select(const TQIndexRecord& r) { browser.setSelectedRecordItems({browser.recordItemForRecord(r)}); }
    std::vector<std::string> selectedNames() const {
        std::vector<std::string> out;
        for (const TQIndexRecordItem& item : browser.selectedRecordItems())
            out.push_back(TQIndexRecordBrowserController::recordOfItem(*item)->plainName().toStdString());
        return out;
    }
    // Tests call this after changing records and before they look at the browser or undo, so that
    // the changes made so far form a finished step.
    void endGroup() { owner.undo.closeAllOpenGroups(); }

    // The order of these members matters: the browser refers to the owner and is destroyed before
    // it.
    IndexFixture fx;
    RecordingOwner owner;
    TQIndexRecordBrowserController browser{owner};
};

TEST_F(IndexRecordBrowser, FiltersKeepTheParentsOfMatchesAndSortSiblingsByName) {
    const auto animals = fx.record("Animals");
    fx.record("cat", animals.get());
    const auto dog = fx.record("dog", animals.get());
    fx.record("puppy", dog.get());
    fx.record("beta");
    fx.record("Alpha");
    fx.record("");
    show();
    // Siblings sort without regard to case, and children follow directly below their parent. The
    // record without a name goes last, although an empty text would compare first.
    EXPECT_EQ(rows(), (std::vector<std::string>{"Alpha@0", "Animals@0", "cat@1", "dog@1", "puppy@2", "beta@0", "@0"}));

    // "CAT" finds "cat", and Animals stays as its parent without matching itself; dog and puppy
    // go.
    browser.setTextFilter(QStringLiteral("CAT"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Animals@0", "cat@1"}));
    // A matching parent without matching children stands alone.
    browser.setTextFilter(QStringLiteral("animals"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Animals@0"}));
    browser.setTextFilter(QStringLiteral("nothing"));
    EXPECT_TRUE(rows().empty());
    // The filter counts as active even when no row is left.
    EXPECT_TRUE(browser.isFiltered());
}

TEST_F(IndexRecordBrowser, TheMarkerAndTagFiltersMatchAsThePanesDo) {
    fx.record("plain");
    const auto red = fx.record("red");
    red->setMarker(TQMarkerType::markerTypeWithValue(1));
    red->setTags(TQTagSet::tagSetWithTags(
        {TQTag::tagWithValue(QStringLiteral("zoo")), TQTag::tagWithValue(QStringLiteral("art"))}));
    const auto none = fx.record("none");
    // Marker value 0 is treated like having no marker: the "any" filter below passes over this
    // record as well as "plain".
    none->setMarker(TQMarkerType::markerTypeWithValue(0));
    show();
    browser.setMarkerFilter({TQMarkerType::anyMarkerType()});
    EXPECT_EQ(rows(), std::vector<std::string>{"red@0"});
    // Cleared first, so that the next result rests on the tag filter alone.
    browser.setMarkerFilter({});
    // One shared tag is enough; the record also has "zoo".
    browser.setTagFilter(TQTagSet::tagSetWithTags({TQTag::tagWithValue(QStringLiteral("art"))}));
    EXPECT_EQ(rows(), std::vector<std::string>{"red@0"});
    QStringList repertoire;
    const Ref<const TQTagSet> tags = browser.tagRepertoire();
    for (const auto& t : tags->tags()) repertoire << t->value();
    // The repertoire comes out sorted, although "zoo" was given before "art".
    EXPECT_EQ(repertoire, (QStringList{QStringLiteral("art"), QStringLiteral("zoo")}));
}

TEST_F(IndexRecordBrowser, NamesSortByTheUsersLocale) {
    // Under Arabic and Hebrew the locale's own script comes before Latin; the root order puts
    // Latin first.
    struct Case {
        const char* locale;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"en_US", {"Zeta@0", "אבג@0", "ابن سينا@0", "تمر@0"}},
        {"ar_EG", {"ابن سينا@0", "تمر@0", "Zeta@0", "אבג@0"}},
        {"he_IL", {"אבג@0", "Zeta@0", "ابن سينا@0", "تمر@0"}},
    };
    for (const char* name : {"تمر", "Zeta", "אבג", "ابن سينا"}) fx.record(QString::fromUtf8(name));
    // A default-constructed QLocale takes the current default, so this keeps the setting to be
    // restored at the end.
    const QLocale saved;
    for (const Case& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        // Leaves the index before show() selects it again, so the rows are built anew under the
        // locale just set.
        browser.setCurrentDocumentIndex(nullptr);
        show();
        EXPECT_EQ(rows(), c.expected) << c.locale;
    }
    // The default locale applies to the whole process and would otherwise change the sorting in
    // later tests.
    QLocale::setDefault(saved);
}

TEST_F(IndexRecordBrowser, TheSelectionFollowsRecordsThroughRebuilds) {
    const auto a = fx.record("apple");
    const auto b = fx.record("banana");
    fx.record("cherry");
    show();
    select(*a);
    browser.setExpandedRecordItem(browser.recordItemForRecord(*b));
    // The new name moves the record from row 0 to row 2, so a selection kept by row number would
    // end up on banana.
    a->setName(modelText(QStringLiteral("zucchini")));
    endGroup();
    EXPECT_EQ(rows(), (std::vector<std::string>{"banana@0", "cherry@0", "zucchini@0"}));
    EXPECT_EQ(selectedNames(), std::vector<std::string>{"zucchini"});
    EXPECT_EQ(browser.selectedRecordIndexesSet(), (TQIndexSet{2}));

    // Deleting the opened record closes it.
    fx.index->removeRecords({b});
    endGroup();
    EXPECT_FALSE(browser.expandedRecordItem());
    // The selection was on another record and survives the removal.
    EXPECT_EQ(selectedNames(), std::vector<std::string>{"zucchini"});
}

TEST_F(IndexRecordBrowser, ACommentChangeRefreshesWithoutRebuilding) {
    const auto a = fx.record("apple");
    show();
    const TQIndexRecordItemList before = browser.recordItems();
    a->setComment(makeRef<TQMetadataComment>(QStringLiteral("note")));
    endGroup();
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"reloadTags", "refreshRecord"}));
    // The same item object in row 0 before and after shows that the rows were not rebuilt; equal
    // content alone would not prove it.
    EXPECT_EQ(browser.recordItems().front().get(), before.front().get());
}

TEST_F(IndexRecordBrowser, AHiddenRecordRenamedToMatchTheFilterAppears) {
    fx.record("apple");
    const auto b = fx.record("banana");
    show();
    browser.setTextFilter(QStringLiteral("app"));
    ASSERT_EQ(rows(), std::vector<std::string>{"apple@0"});
    // Banana has no row at this point, so the browser has to follow changes of records it does not
    // show. The new name contains "app" and passes the filter.
    b->setName(modelText(QStringLiteral("applesauce")));
    endGroup();
    EXPECT_EQ(rows(), (std::vector<std::string>{"apple@0", "applesauce@0"}));
}

TEST_F(IndexRecordBrowser, ChangesInOneUndoCallEachOwnerSelectorOnceHighestPriorityFirst) {
    const auto a = fx.record("apple");
    const auto b = fx.record("banana");
    show();
    select(*a);
    // Three names for one record, then a name and a comment for the other: five changes that a
    // single undo takes back together.
    for (const char* name : {"a1", "a2", "a3"}) a->setName(modelText(QString::fromLatin1(name)));
    b->setName(modelText(QStringLiteral("b1")));
    b->setComment(makeRef<TQMetadataComment>(QStringLiteral("c")));
    endGroup();
    // Forgets the calls made while the changes were applied, so the list below holds those of the
    // undo alone.
    owner.calls.clear();
    owner.undo.undo();
    // All three renames are undone, back to the name from before the group and not to "a2".
    EXPECT_EQ(a->plainName(), QStringLiteral("apple"));
    // The snapshot first (priority 1000; it calls the owner directly), then each coalesced request
    // once by priority: the rows compare equal to the rebuilt ones, so only the refresh shows the
    // names again.
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"reloadIndex", "reloadRecord", "reloadFilter", "reloadExpanded",
                                                     "reloadTags", "reloadIndex", "refreshRecord"}));
}

// Undo restores the state of the browser along with the data, because the owner takes a snapshot
// whenever a change is recorded.
TEST_F(IndexRecordBrowser, UndoRestoresIndexFilterOpenedRowAndSelection) {
    const auto other = TQIndex::indexWithSoupNameIndexDisplayAttributes(
        *fx.soup, modelText(QStringLiteral("Other")).get(), fx.overrides.get());
    const auto apple = fx.record("apple");
    const auto apricot = fx.record("apricot");
    fx.record("banana");
    show({fx.index, other});
    browser.setTextFilter(QStringLiteral("ap"));
    select(*apricot);
    browser.setExpandedRecordItem(browser.recordItemForRecord(*apple));
    // This change is what stores the snapshot, so index, filter, selection and opened row must be
    // in place before it.
    apricot->setComment(makeRef<TQMetadataComment>(QStringLiteral("changed")));
    endGroup();

    // Moves away from the state in the snapshot; the other index has no records, hence no rows.
    browser.setCurrentDocumentIndex(other.get());
    ASSERT_TRUE(rows().empty());
    owner.undo.undo();
    EXPECT_EQ(browser.currentDocumentIndex().get(), fx.index.get());
    EXPECT_EQ(browser.textFilter(), QStringLiteral("ap"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"apple@0", "apricot@0"}));
    EXPECT_EQ(selectedNames(), std::vector<std::string>{"apricot"});
    // An assertion that ends the test, since the next line dereferences the item.
    ASSERT_TRUE(browser.expandedRecordItem());
    EXPECT_EQ(TQIndexRecordBrowserController::recordOfItem(*browser.expandedRecordItem())->plainName(),
              QStringLiteral("apple"));
}

TEST_F(IndexRecordBrowser, SelectionStatesBeyondTheListsAreSkipped) {
    fx.record("apple");
    show();
    TQIndexRecordBrowserSelectionState state = browser.currentSelectionState();
    // There is one row, so 7 and 9 point past the end while 0 is valid: the valid part of the
    // selection is applied and the rest ignored.
    state.expandedRecordIndex = 7;
    state.selectedRecordsIndexes = {0, 9};
    browser.applySelectionState(state);
    EXPECT_FALSE(browser.expandedRecordItem());
    EXPECT_EQ(selectedNames(), std::vector<std::string>{"apple"});
    // The list holds one index. A position past it leaves no current index, and with it no rows,
    // instead of keeping the former one.
    state.currentDocumentIndexIndex = 4;
    browser.applySelectionState(state);
    EXPECT_FALSE(browser.currentDocumentIndex());
    EXPECT_TRUE(rows().empty());
}

TEST_F(IndexRecordBrowser, SettersThatCompareDoNothingForTheSameValue) {
    fx.record("apple");
    show();
    browser.setTextFilter(QStringLiteral("a"));
    // The first call did change the filter; clearing here leaves just the effect of the repeated
    // one.
    owner.calls.clear();
    browser.setTextFilter(QStringLiteral("a"));
    EXPECT_TRUE(owner.calls.empty());
    // An index not in the list shows nothing.
    const auto stray = TQIndex::indexWithSoupNameIndexDisplayAttributes(*fx.soup, modelText(QStringLiteral("S")).get(),
                                                                        fx.overrides.get());
    // The index is in the same soup but was not passed to setDocumentIndexes, and membership in
    // that list is what decides.
    browser.setCurrentDocumentIndex(stray.get());
    EXPECT_FALSE(browser.currentDocumentIndex());
    EXPECT_TRUE(rows().empty());
}

}  // namespace
}  // namespace kavrit
