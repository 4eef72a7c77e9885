/*
 * Drives the find action store through its public calls and checks the files it leaves in a
 * temporary folder. The fixture builds the manager before the test body runs, yet files written by
 * the body are still found, so these cases depend on the store reading the disk at first use and
 * not in its constructor. What must survive a restart is checked with a second manager over the
 * same support folder. Failures are followed through the returned error, the list of problems and
 * the posted notifications.
 */
#include "findsets/TQFindActionManager.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "platform/foundation/NotificationCenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kavrit {
namespace {

// An empty text leaves that side null instead of making a group around an empty literal, so
// searching("") is an action without a find expression.
Ref<const TQFindAction> searching(const QString& find, const QString& replace = {}) {
    return makeRef<TQFindAction>(TQFindActionFields{
        .findExpression =
            find.isEmpty() ? nullptr : TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(find)}),
        .replaceExpression =
            replace.isEmpty() ? nullptr : TQRegexGroup::groupWithElements({TQRegexLiteral::literalWithString(replace)}),
        .matchLocation = kTQMatchLocationEverywhere});
}

class FindActionStore : public testing::Test {
protected:
    QString folder() const { return root.path() + "/New Find Actions"; }
    QString actionFile(const QString& identifier) const { return folder() + "/" + identifier + ".findact"; }
    // Makes the folders on the way, so a case can place files before the store has made its own
    // folder.
    void write(const QString& path, const QByteArray& data) const {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    // Saved and recent actions have their names looked up by separate calls; the flag picks the
    // one that fits the identifiers.
    std::vector<QString> names(const std::vector<QString>& identifiers, bool recent) {
        std::vector<QString> out;
        for (const QString& identifier : identifiers)
            out.push_back(recent ? manager.recentFindActionNameWithID(identifier)
                                 : manager.findActionNameWithID(identifier));
        return out;
    }
    // These three are built in this order, each from the one before, and destroyed in reverse, so
    // the folder is still there while the manager exists.
    QTemporaryDir root;
    TQApplicationSupportResourceManager support{root.path()};
    TQFindActionManager manager{support};
};

TEST_F(FindActionStore, FirstUseWritesAnEmptyIndex) {
    // This first query is what creates the index file checked next.
    EXPECT_TRUE(manager.allActions().empty());
    EXPECT_TRUE(QFileInfo::exists(folder() + "/data.data"));
    TQFindActionManager again(support);
    EXPECT_TRUE(again.allActions().empty());
    // The index written for an empty store must itself read back without a problem.
    EXPECT_TRUE(again.problems().isEmpty());
}

TEST_F(FindActionStore, OldActionsAreTakenOverSortedWithoutCaseAndSafelyNamed) {
    // All three files hold the same action, so the names expected below can only come from the
    // file names.
    const QByteArray data = TQFindActionFileData(*searching("x"));
    // Written out of order, and into the older folder beside the one the store uses now.
    for (const char* name : {"b", "A", "c d"}) write(root.path() + "/Find Actions/" + name + ".findact", data);

    const std::vector<QString> identifiers = manager.allActions();
    ASSERT_EQ(identifiers.size(), 3u);
    EXPECT_EQ(names(identifiers, false), (std::vector<QString>{"A", "b", "c d"}));
    EXPECT_EQ(identifiers[0], QStringLiteral("A"));
    EXPECT_EQ(identifiers[1], QStringLiteral("b"));
    // The space rules "c d" out as an identifier, so the file cannot keep its name as one. The
    // readable name stays "c d", as the comparison above shows.
    EXPECT_TRUE(identifiers[2].startsWith("FA-")) << "a name that cannot be an identifier gets a new one";
    // Each identifier, the new one included, must lead to an action that can be read.
    for (const QString& identifier : identifiers) EXPECT_TRUE(manager.findActionWithID(identifier));
}

TEST_F(FindActionStore, IdentifiersThatAreNotPlainFileNamesAreRefused) {
    struct Case {
        const char* identifier;
        bool valid;
    };
    // The one valid case mixes letters, digits, "-", "_" and an inner dot. The others are empty,
    // start with a dot, or hold a slash, a space or a letter outside ASCII.
    const Case cases[] = {{"FA-0A1B-c_d.e", true}, {"", false},    {".hidden", false}, {"../x", false},
                          {"a/b", false},          {"a b", false}, {"é", false},       {"..", false}};
    for (const Case& c : cases)
        EXPECT_EQ(TQFindActionManager::isValidIdentifier(c.identifier), c.valid) << c.identifier;

    // A readable action lies exactly where "../outside" would lead from the store's folder, so the
    // refusals below cannot come from a missing file.
    write(root.path() + "/outside.findact", TQFindActionFileData(*searching("x")));
    Error error;
    EXPECT_FALSE(manager.findActionWithID("../outside", &error));
    EXPECT_FALSE(error.text().isEmpty());
    EXPECT_FALSE(manager.hasFindActionWithID("../outside"));
    EXPECT_FALSE(manager.addFindAction(*searching("x"), "../outside", "Out", &error));
    // The refused add must not leave an entry in the list either.
    EXPECT_TRUE(manager.allActions().empty());
}

TEST_F(FindActionStore, SavedActionsRenameDeleteAndKeepDeletedNames) {
    int changes = 0;
    ObserverToken token;
    // Observes this manager only, so the second one made below does not add to the count.
    token.observe(kTQFindActionManagerActionsChanged, &manager, [&](const Notification&) { ++changes; });

    ASSERT_TRUE(manager.addFindAction(*searching("b"), "FA-1", "beta"));
    ASSERT_TRUE(manager.addFindAction(*searching("a"), "FA-2", "Alpha"));
    // Sorted by name, not by identifier or time of adding: "Alpha" (FA-2) comes before "beta"
    // (FA-1).
    EXPECT_EQ(manager.allActions(), (std::vector<QString>{"FA-2", "FA-1"}));
    ASSERT_TRUE(manager.setNameForFindActionWithID("Zeta", "FA-2"));
    // With "Alpha" now "Zeta", the order turns round to beta, Zeta.
    EXPECT_EQ(manager.allActions(), (std::vector<QString>{"FA-1", "FA-2"}));
    EXPECT_EQ(changes, 2) << "renaming posts nothing";

    ASSERT_TRUE(manager.deleteFindActionWithID("FA-1"));
    EXPECT_EQ(changes, 3);
    // Once deleted, the action gives a null name here; its old name is reached only through the
    // separate call for deleted names.
    EXPECT_TRUE(manager.findActionNameWithID("FA-1").isNull());
    EXPECT_EQ(manager.deletedActionNameForID("FA-1"), QStringLiteral("beta"));
    EXPECT_FALSE(QFileInfo::exists(actionFile("FA-1")));
    // Deleting an identifier the store does not know succeeds, but changes nothing and so posts
    // nothing.
    EXPECT_TRUE(manager.deleteFindActionWithID("FA-unknown"));
    EXPECT_EQ(changes, 3);

    // The rename and the deleted name must both have reached the disk, not just the first
    // manager's memory.
    TQFindActionManager restarted(support);
    EXPECT_EQ(restarted.allActions(), (std::vector<QString>{"FA-2"}));
    EXPECT_EQ(restarted.findActionNameWithID("FA-2"), QStringLiteral("Zeta"));
    EXPECT_EQ(restarted.deletedActionNameForID("FA-1"), QStringLiteral("beta"));
}

TEST_F(FindActionStore, RecentSearchesKeepTheNewestTen) {
    // Eleven searches, s1 to s11, are one more than the list holds, so exactly one has to go.
    for (int i = 1; i <= 11; ++i) ASSERT_TRUE(manager.addRecentFindAction(*searching(QString("s%1").arg(i))));
    const std::vector<QString> recent = manager.recentFindActions();
    ASSERT_EQ(recent.size(), 10u);
    // The newest stands first: s11 at the front, s2 at the back, and s1 dropped.
    EXPECT_EQ(manager.recentFindActionNameWithID(recent.front()), QStringLiteral("s11"));
    EXPECT_EQ(manager.recentFindActionNameWithID(recent.back()), QStringLiteral("s2"));
    EXPECT_EQ(QDir(folder()).entryList({"*.findact"}).size(), 10) << "the oldest search's file goes with it";
    // Recent searches can be found by identifier like saved ones, yet they stay out of the list of
    // saved actions checked below.
    EXPECT_TRUE(manager.hasFindActionWithID(recent.front()));
    EXPECT_TRUE(manager.findActionWithID(recent.front()));
    EXPECT_TRUE(manager.allActions().empty());
    EXPECT_EQ(TQFindActionManager(support).recentFindActions(), recent);
}

TEST_F(FindActionStore, RecentSearchesSkipRepeatsAndEmptyExpressions) {
    int changes = 0;
    ObserverToken token;
    token.observe(kTQFindActionManagerRecentFindActionsChanged, &manager, [&](const Notification&) { ++changes; });
    const struct {
        QString find;
        // Only the newest entry counts as a repeat. The first run is added, the second equals it
        // and is skipped, the third has no find expression, "grey" is added, and the last is added
        // again because "grey" now stands before it. That makes three entries and three
        // notifications.
        QString replace;
    } runs[] = {{"colour", "color"}, {"colour", "color"}, {"", "never"}, {"grey", ""}, {"colour", "color"}};
    // Skipped runs return true as well; leaving a search out is no failure.
    for (const auto& run : runs) ASSERT_TRUE(manager.addRecentFindAction(*searching(run.find, run.replace)));
    EXPECT_EQ(names(manager.recentFindActions(), true),
              (std::vector<QString>{"colour <=> color", "grey", "colour <=> color"}));
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(TQFindActionManager::generateNameForFindAction(*searching("")), QStringLiteral("empty Find Action"));
    ASSERT_TRUE(manager.lastRecentFindAction());
    EXPECT_TRUE(manager.lastRecentFindAction()->isEqualToFindAction(*searching("colour", "color")));
}

TEST_F(FindActionStore, UnreadableIndexIsSetAsideReportedOnceAndReplaced) {
    write(folder() + "/data.data", "not an index");
    // Starts as XML but breaks off inside an element, whereas the other index is no XML at all.
    write(folder() + "/recent actions.data", "<?xml version=\"1.0\"?><archive><root><element><name>x</name>");
    int reports = 0;
    ObserverToken token;
    // Registered before the first query, since reading the damaged files is what posts the
    // reports.
    token.observe(kTQFindActionManagerStoreFailedNotification, &manager, [&](const Notification&) { ++reports; });

    EXPECT_TRUE(manager.allActions().empty());
    EXPECT_TRUE(manager.recentFindActions().empty());
    // One report for each damaged file, matched by one entry each in the list of problems.
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(manager.problems().size(), 2);
    QFile aside(folder() + "/data (unreadable).data");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    // The damaged bytes are kept unchanged under the new name, so the user's data is not lost with
    // the replacement.
    EXPECT_EQ(aside.readAll(), QByteArray("not an index"));
    EXPECT_TRUE(QFileInfo::exists(folder() + "/recent actions (unreadable).data"));

    // Adding must work on the fresh index, and the restart below must read it without reporting
    // the old damage again.
    ASSERT_TRUE(manager.addFindAction(*searching("x"), "FA-1", "kept"));
    TQFindActionManager restarted(support);
    EXPECT_EQ(restarted.allActions(), (std::vector<QString>{"FA-1"}));
    EXPECT_TRUE(restarted.problems().isEmpty());
}

// A saved action whose file is now a pipe or a device reads as no action with the reason, at
// once: opening the pipe would wait for a writer, the device would never end.
TEST_F(FindActionStore, AnActionFileThatIsAPipeOrADeviceIsRefusedAtOnce) {
    // Both actions are saved properly first, so the store knows them and only their files are
    // exchanged afterwards.
    ASSERT_TRUE(manager.addFindAction(*searching("a"), "FA-1", "pipe"));
    ASSERT_TRUE(manager.addFindAction(*searching("b"), "FA-2", "zero"));
    // mkfifo and link both fail on a path that exists, so each saved file is removed first.
    ASSERT_TRUE(QFile::remove(actionFile("FA-1")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(actionFile("FA-1")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::remove(actionFile("FA-2")));
    ASSERT_TRUE(QFile::link("/dev/zero", actionFile("FA-2")));
    for (const char* identifier : {"FA-1", "FA-2"}) {
        Error error;
        // The same manager saved these actions a moment ago, so the refusal also shows that it
        // goes back to the file instead of answering from memory.
        EXPECT_FALSE(manager.findActionWithID(identifier, &error)) << identifier;
        EXPECT_TRUE(error.text().contains("not a regular file")) << error.text().toStdString();
    }
}

TEST_F(FindActionStore, FailedWritesAreReportedAndTheListKeepsTheChange) {
    // Lets the store finish its first use before the obstacle is put in place.
    EXPECT_TRUE(manager.allActions().empty());
    // A folder where the action file should be cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(actionFile("FA-1")));
    Error error;
    EXPECT_FALSE(manager.addFindAction(*searching("x"), "FA-1", "one", &error));
    EXPECT_FALSE(error.text().isEmpty());
    // Exactly one problem: only the write of the action file fails, and the index adds none.
    ASSERT_EQ(manager.problems().size(), 1);
    EXPECT_TRUE(manager.problems().front().startsWith("Failed to write find action to path: "));
    // The action stays listed although its file could not be written, so a listed identifier does
    // not guarantee a readable action.
    EXPECT_EQ(manager.allActions(), (std::vector<QString>{"FA-1"}));
    // The folder in the way must be left standing, not removed to make room for the file.
    EXPECT_TRUE(QFileInfo(actionFile("FA-1")).isDir());
}

}  // namespace
}  // namespace kavrit
