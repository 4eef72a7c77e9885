/*
 * Drives the manager that keeps an ordered list of find sets on disk, from its first start through
 * adding, moving, renaming and deleting. A test fills the temporary folder first where needed,
 * then builds the manager, because installing factory sets, taking over old ones and reading the
 * index happen by the time its list is first asked for. Several tests build a second manager over
 * the same folder to show that a result was stored and not just held in memory. The last test
 * needs no manager and checks the file form of one set.
 */
#include "findsets/TQFindSetManager.h"

#include "findsets/TQFindActionManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "platform/foundation/NotificationCenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

// The find text is the sole part that varies, so two actions made from different texts differ in
// content.
Ref<const TQFindAction> setAction(const QString& find) {
    return makeRef<TQFindAction>(
        TQFindActionFields{.findExpression = TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(find)}),
                           .matchLocation = kTQMatchLocationEverywhere});
}

// The action manager is shared with the set managers that tests create, since sets list actions by
// identifier and do not hold them. The folder is declared first so that it outlives both managers
// built on it.
class FindSetStore : public testing::Test {
protected:
    QString folder() const { return root.path() + "/New Find Sets"; }
    // Nothing creates this folder until a test writes into it. Tests that do not are therefore
    // starting from an empty list of sets.
    QString factory() const { return root.path() + "/factory"; }
    // QFile does not create missing folders, so the parent path is made first. The file is closed
    // when the function returns, which puts the data on disk before a manager looks for it. A
    // failed assertion leaves this helper but not the test that called it.
    void write(const QString& path, const QByteArray& data) const {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    // Names are collected in the order of the manager's list, so comparing the result checks order
    // as well as content.
    std::vector<QString> names(TQFindSetManager& sets) {
        std::vector<QString> out;
        for (const QString& identifier : sets.allFindSets()) out.push_back(sets.findSetNameForIdentifier(identifier));
        return out;
    }
    QTemporaryDir root;
    TQApplicationSupportResourceManager support{root.path()};
    TQFindActionManager actions{support};
};

TEST_F(FindSetStore, AFirstStartInstallsTheFactorySetsWithTheirActions) {
    const TQPackedFindSet packed({{.identifier = "FA-1", .name = "Double spaces", .action = setAction("  ")},
                                  {.identifier = "FA-2", .name = "Tabs", .action = setAction("\t")}});
    write(factory() + "/Cleanup.pfs", TQPackedFindSetFileData(packed));
    // A file in a subfolder is installed too, under its path relative to the factory folder
    // without the extension. A packed set with no actions still gets its place in the list.
    write(factory() + "/More/Quotes.pfs", TQPackedFindSetFileData(TQPackedFindSet({})));
    TQFindSetManager sets(support, actions, factory());
    EXPECT_EQ(names(sets), (std::vector<QString>{"Cleanup", "More/Quotes"}));
    const QString cleanup = sets.allFindSets().front();
    EXPECT_TRUE(cleanup.startsWith("FS-")) << cleanup.toStdString();
    // Skips the three characters of "FS-" and requires that the rest has no capitals.
    EXPECT_EQ(cleanup.mid(3), cleanup.mid(3).toLower());
    const Ref<const TQFindSet> set = sets.findSetWithID(cleanup);
    ASSERT_TRUE(set);
    ASSERT_EQ(set->findActions().size(), 2u);
    EXPECT_NE(set->findActions().front(), QStringLiteral("FA-1")) << "factory actions get new identifiers";
    EXPECT_EQ(actions.findActionNameWithID(set->findActions().front()), QStringLiteral("Double spaces"));
    // The second manager must read the stored list. Had it installed again, the sets would carry
    // newly made identifiers and the lists would differ.
    TQFindSetManager again(support, actions, factory());
    EXPECT_EQ(again.allFindSets(), sets.allFindSets()) << "installed once";
}

TEST_F(FindSetStore, TheShippedFactorySetsInstall) {
    // No folder is passed here, so the manager uses its default source for the factory sets.
    TQFindSetManager sets(support, actions);
    const std::vector<QString> installed = names(sets);
    // Checked before the list itself, so that a failed installation shows its reasons and not
    // merely a wrong count.
    EXPECT_TRUE(sets.problems().isEmpty()) << sets.problems().join("; ").toStdString();
    ASSERT_EQ(installed, (std::vector<QString>{"Cleanup"}));
    const Ref<const TQFindSet> set = sets.findSetWithID(sets.allFindSets().front());
    ASSERT_TRUE(set);
    ASSERT_EQ(set->findActions().size(), 3u);
    const Ref<const TQFindAction> first = actions.findActionWithID(set->findActions().front());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->findExpression()->plainTextRepresentation(true), QStringLiteral("  "));
    EXPECT_EQ(actions.findActionNameWithID(set->findActions().front()), QStringLiteral("Double spaces"));
}

TEST_F(FindSetStore, OldSetsAreTakenOverInNameOrderInsteadOfTheFactorySets) {
    const QByteArray data = TQFindSetFileData(TQFindSet({"FA-1"}));
    // The files are written in a different order from the one expected below. Cleanup, Quotes, bad
    // name is the order by character code, in which capitals come before small letters.
    for (const char* name : {"Quotes", "Cleanup", "bad name"})
        write(root.path() + "/FindSets/" + name + ".findset", data);
    // A factory set is available as well, and its absence from the list shows that finding old
    // sets suppresses the installation.
    write(factory() + "/Factory.pfs", TQPackedFindSetFileData(TQPackedFindSet({})));
    TQFindSetManager sets(support, actions, factory());
    EXPECT_EQ(names(sets), (std::vector<QString>{"Cleanup", "Quotes", "bad name"}));
    const std::vector<QString> identifiers = sets.allFindSets();
    // An old file name that is fit to be an identifier is kept as one, while the third set gets a
    // new identifier but still shows its old name.
    EXPECT_EQ(identifiers[0], QStringLiteral("Cleanup"));
    EXPECT_EQ(identifiers[1], QStringLiteral("Quotes"));
    EXPECT_TRUE(identifiers[2].startsWith("FS-")) << "a name that cannot be a file name gets a new identifier";
    // The set with the new identifier must be readable under it too, so its content has to be
    // moved or copied along.
    for (const QString& identifier : identifiers) EXPECT_TRUE(sets.findSetWithID(identifier));
}

TEST_F(FindSetStore, MovingCountsTheTargetBeforeTheRemoval) {
    struct Case {
        int from;
        std::size_t to;
        std::vector<QString> order;
    };
    // The target is a position in the list as it stands before the move. Moving A from 0 to 3
    // means in front of D; once A is taken out that is position 2, giving B, C, A, D. A target
    // past the end, such as 9, puts the set last.
    const Case cases[] = {{0, 3, {"B", "C", "A", "D"}},
                          {3, 0, {"D", "A", "B", "C"}},
                          {1, 1, {"A", "B", "C", "D"}},
                          {0, 9, {"B", "C", "D", "A"}}};
    for (const Case& c : cases) {
        // Each case gets its own store, so it starts from A, B, C, D and not from the order the
        // previous case left.
        QTemporaryDir caseRoot;
        TQApplicationSupportResourceManager caseSupport(caseRoot.path());
        TQFindSetManager sets(caseSupport, actions, factory());
        for (const char* name : {"A", "B", "C", "D"}) ASSERT_TRUE(sets.addFindSet(TQFindSet({}), name, name));
        ASSERT_TRUE(sets.moveSetWithIDToIndex(sets.allFindSets()[c.from], c.to));
        EXPECT_EQ(sets.allFindSets(), c.order) << c.from << " to " << c.to;
        TQFindSetManager again(caseSupport, actions, factory());
        EXPECT_EQ(again.allFindSets(), c.order) << "stored";
    }
}

TEST_F(FindSetStore, AddingAppendsOrInsertsAndOnlyWritingASetPostsItsChange) {
    TQFindSetManager sets(support, actions, factory());
    int changed = 0;
    QString changedID;
    // The callback writes to local variables by reference, so the observer has to be removed
    // before they go out of scope at the end of the test.
    NotificationCenter::defaultCenter().addObserver(this, kTQFindSetManagerFindSetChanged, nullptr,
                                                    [&](const Notification& n) {
                                                        ++changed;
                                                        changedID = n.userInfo->valueForKey<String>("id")->string();
                                                    });
    ASSERT_TRUE(sets.addFindSet(TQFindSet({}), "FS-a", "A"));
    // With a position the set is inserted there, here in front of FS-a; without one it goes to the
    // end.
    ASSERT_TRUE(sets.addFindSet(TQFindSet({}), "FS-b", "B", 0));
    EXPECT_EQ(sets.allFindSets(), (std::vector<QString>{"FS-b", "FS-a"}));
    EXPECT_EQ(changed, 0);
    ASSERT_TRUE(sets.setFindSet(TQFindSet({"FA-1"}), "FS-a"));
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(changedID, QStringLiteral("FS-a"));
    ASSERT_TRUE(sets.setNameForFindSetID("Renamed", "FS-a"));
    EXPECT_EQ(sets.findSetNameForIdentifier("FS-a"), QStringLiteral("Renamed"));
    // An unknown identifier gives a null string, which a caller can tell from a set whose name is
    // empty.
    EXPECT_TRUE(sets.findSetNameForIdentifier("FS-none").isNull());
    NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(FindSetStore, DeletingWithActionsKeepsThoseAnotherSetLists) {
    // One value serves as find text, identifier and name, so the three actions differ and can be
    // recognised by identifier.
    for (const char* id : {"FA-1", "FA-2", "FA-3"}) ASSERT_TRUE(actions.addFindAction(*setAction(id), id, id));
    TQFindSetManager sets(support, actions, factory());
    ASSERT_TRUE(sets.addFindSet(TQFindSet({"FA-1", "FA-2"}), "FS-a", "A"));
    ASSERT_TRUE(sets.addFindSet(TQFindSet({"FA-2", "FA-3"}), "FS-b", "B"));
    ASSERT_TRUE(sets.deleteSetWithID("FS-a", true));
    // FA-1 was listed by the deleted set alone and goes with it. FA-2 stays because FS-b lists it
    // as well.
    EXPECT_EQ(actions.allActions(), (std::vector<QString>{"FA-2", "FA-3"}));
    EXPECT_FALSE(QFileInfo::exists(folder() + "/FS-a.findset"));
    // With false the actions stay stored even though no set lists them any more, so the count
    // remains 2.
    ASSERT_TRUE(sets.deleteSetWithID("FS-b", false));
    EXPECT_EQ(actions.allActions().size(), 2u);
    EXPECT_TRUE(sets.allFindSets().empty());
}

TEST_F(FindSetStore, IdentifiersThatCannotNameAFileAreRefused) {
    TQFindSetManager sets(support, actions, factory());
    // A step to the parent folder, a separator, a leading dot and an empty text must all be
    // refused, since the identifier becomes part of a file name.
    for (const char* bad : {"../x", "a/b", ".hidden", ""}) {
        Error error;
        EXPECT_FALSE(sets.addFindSet(TQFindSet({}), bad, "X", std::nullopt, &error)) << bad;
        EXPECT_FALSE(error.text().isEmpty());
        // Looking up such an identifier must fail as well, not just adding a set under it.
        EXPECT_FALSE(sets.findSetWithID(bad));
    }
    EXPECT_TRUE(sets.allFindSets().empty());
}

TEST_F(FindSetStore, AnUnreadableIndexIsSetAsideAndReportedOnce) {
    // The index and a set file are both damaged before the manager starts, so it has neither a
    // usable list nor a readable set.
    write(folder() + "/data.data", "not an archive");
    write(folder() + "/FS-a.findset", "neither");
    TQFindSetManager sets(support, actions, factory());
    EXPECT_TRUE(sets.allFindSets().empty());
    EXPECT_EQ(sets.problems().size(), 1);
    // The damaged file is renamed and not deleted, so its content is still there to look at.
    EXPECT_TRUE(QFileInfo::exists(folder() + "/data (unreadable).data"));
    Error error;
    EXPECT_FALSE(sets.findSetWithID("FS-a", &error));
    EXPECT_FALSE(error.text().isEmpty());
    // With the bad index out of the way the second start finds nothing to complain about.
    TQFindSetManager again(support, actions, factory());
    EXPECT_TRUE(again.allFindSets().empty());
    EXPECT_TRUE(again.problems().isEmpty());
}

TEST(FindSetFile, ReadsBackAndRefusesOtherFilesWithAReason) {
    // The empty set is included because it must come back as a set without actions and not be
    // mistaken for a failed read.
    for (const TQFindSet& set : {TQFindSet({"FA-1", "FA-2"}), TQFindSet({})}) {
        Error error;
        const Ref<const TQFindSet> back = TQFindSetWithFileData(TQFindSetFileData(set), &error);
        ASSERT_TRUE(back) << error.text().toStdString();
        EXPECT_TRUE(back->isEqual(set));
    }
    // The third input is a valid file of a find action, so it has to be refused for its kind of
    // record and not for its syntax.
    for (const QByteArray& bad : {QByteArray(), QByteArray("<xml"), TQFindActionFileData(*setAction("x"))}) {
        Error refused;
        EXPECT_FALSE(TQFindSetWithFileData(bad, &refused)) << bad.left(40).toStdString();
        EXPECT_FALSE(refused.text().isEmpty());
    }
}

}  // namespace
}  // namespace kavrit
