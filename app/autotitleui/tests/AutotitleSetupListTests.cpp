/*
 * Runs a folder-backed store of autotitle setups against real files in a temporary directory, from
 * listing and saving to version choice, refused names, first-run filling and the factory default.
 * The fixture gives a test its own root, so the store starts empty unless the test puts files
 * there first. readFile and writeFile go round the store, straight to the property list, to plant
 * old contents and to look at what a save left behind. Posts counts the change signal from the
 * moment it is built, so where a test builds it decides which operations are counted.
 */
#include "app/autotitleui/TQAutotitleSetupList.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "model/content/tests/LegacyContentStreams.h"

#include "base/xml/TQPropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using legacystreams::writeAutonumFlow;
using typedstreamtest::TypedStreamWriter;

// The lambda captures this, so a Posts has to stay where it was built; its QObject member already
// rules out copies. context is the receiver of the connection, which therefore ends when the Posts
// is destroyed, even if the list lives on.
struct Posts {
    explicit Posts(const TQAutotitleSetupList& list) {
        QObject::connect(&list, &TQAutotitleSetupList::setupsChanged, &context, [this] { ++count; });
    }
    int count = 0;
    QObject context;
};

// Marks a fresh setup with a number that a test can look for after a round trip through a file.
// The flow at {0, 0} is edited in place, so the returned setup carries the change.
Ref<TQAutotitleSetup> setupWithFirstIndex(std::int64_t first) {
    auto setup = makeRef<TQAutotitleSetup>(nullptr);
    setup->autotitleFlowForSpec({0, 0})->setFirstIndex(first);
    return setup;
}

// Answers null when the file can't be opened. The const is cast away so that a caller can set a
// key in the tree it read and write the whole tree back, as the mixed-version test does.
Ref<Dictionary> readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return nullptr;
    Error error;
    const ObjectRef root = TQPropertyListWithData(f.readAll(), &error);
    auto* top = const_cast<Dictionary*>(objectCast<const Dictionary>(root.get()));
    return Ref<Dictionary>(top);
}

// Creates the parent folders too, so a test can plant a file before any list has made the folder.
// ASSERT_TRUE needs a function returning void and leaves only this helper: after a failed open the
// calling test carries on.
void writeFile(const Dictionary& top, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    Error error;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TQPropertyListXMLData(top, &error));
}

// An old setup file: only a version-3 value, the typed-stream archive of a one-flow setup.
void writeVersion3File(const QString& path) {
    // The order of the calls is the format. Three begins are matched by three endObject calls; the
    // first two close the inner and the outer array, so the name that follows belongs to the
    // structure object itself.
    TypedStreamWriter w;
    w.beginObject({{"TQAutonumFlowStructure", 0}, {"NSObject", 0}});
    w.beginArray(1);
    w.beginArray(1);
    writeAutonumFlow(w, 2);
    w.endObject();
    w.endObject();
    // Differs from the file names the tests use, so a check of name() after loading tells whether
    // the archive or the file name won.
    w.string(QStringLiteral("stored name"));
    w.endObject();
    auto top = makeRef<Dictionary>();
    top->setObjectForKey(Data::with(w.bytes()), QStringLiteral("TQAutonumberingSetupData:3"));
    writeFile(*top, path);
}

class AutotitleSetupListTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    // Built from root's path, so it has to be declared after root.
    TQApplicationSupportResourceManager support{root.path()};
    QString folder() const { return root.path() + QStringLiteral("/Autotitle Setups"); }
};

TEST_F(AutotitleSetupListTest, NamesSortIgnoringCaseWithDigitRunsByValueAndSkipSubfolders) {
    TQAutotitleSetupList list(support);
    EXPECT_TRUE(list.setupNamesArray().empty());
    // saveSetup answers an optional error, so false means the file was written. Compared by
    // character codes, "B" would come before "a" and "Setup 10" before "setup 2"; the expected
    // order needs both case folding and the comparison 2 < 10.
    for (const char* name : {"Setup 10", "B", "setup 2", "a"})
        ASSERT_FALSE(list.saveSetup(*setupWithFirstIndex(1), name));
    // The subfolder carries the setups' own suffix, so only a look at the kind of entry keeps
    // "inner" out of the names.
    QDir().mkpath(folder() + QStringLiteral("/inner.asup"));
    EXPECT_EQ(list.setupNamesArray(), (std::vector<QString>{"a", "B", "setup 2", "Setup 10"}));
}

TEST_F(AutotitleSetupListTest, SavedSetupLoadsUnderItsFileNameAndEveryChangePosts) {
    TQAutotitleSetupList list(support);
    Posts posts(list);
    const Ref<TQAutotitleSetup> setup = setupWithFirstIndex(5);
    // The setup's own name disagrees with the name it is saved under; on loading, the file name
    // "Book" wins.
    setup->setName(QStringLiteral("not the file's name"));
    ASSERT_FALSE(list.saveSetup(*setup, QStringLiteral("Book")));
    EXPECT_EQ(posts.count, 1);
    ASSERT_TRUE(list.setupExists(QStringLiteral("Book")));
    const Ref<TQAutotitleSetup> read = list.setupWithName(QStringLiteral("Book"), nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name(), "Book");
    EXPECT_EQ(read->autotitleFlowForSpec({0, 0})->firstIndex(), 5);

    // Renamed by the user: the new base name.
    ASSERT_TRUE(QFile::rename(folder() + "/Book.asup", folder() + "/Novel.asup"));
    // The rename went past the list, which finds the file under its new name all the same: a
    // lookup goes by what the folder holds now, not by names remembered from the save.
    const Ref<TQAutotitleSetup> renamed = list.setupWithName(QStringLiteral("Novel"), nullptr);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name(), "Novel");

    list.deleteSetup(QStringLiteral("Novel"));
    EXPECT_FALSE(list.setupExists(QStringLiteral("Novel")));
    list.deleteSetup(QStringLiteral("never stored"));
    // One post for the save, one for deleting "Novel" and one for deleting a name that was not
    // there. The loads and the rename on disk add none.
    EXPECT_EQ(posts.count, 3) << "a delete of a missing setup posts too";
    EXPECT_FALSE(list.setupWithName(QStringLiteral("never stored"), nullptr));
}

TEST_F(AutotitleSetupListTest, AnOldVersionLoadsAndSavingAgainAddsVersion5BesideIt) {
    writeVersion3File(folder() + QStringLiteral("/Old.asup"));
    TQAutotitleSetupList list(support);
    // Only the version-3 key is in the file, so that is the version found.
    EXPECT_EQ(list.readableVersion(QStringLiteral("Old"), nullptr), 3u);
    const Ref<TQAutotitleSetup> old = list.setupWithName(QStringLiteral("Old"), nullptr);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->name(), "Old");
    // "Chapter" and 3 come from the flow that writeAutonumFlow put into the archive, not from a
    // fresh setup's defaults.
    EXPECT_EQ(old->autotitleFlowForSpec({0, 0})->name(), "Chapter");
    EXPECT_EQ(old->autotitleFlowForSpec({0, 0})->firstIndex(), 3);

    old->autotitleFlowForSpec({0, 0})->setFirstIndex(8);
    // The save adds its key to the dictionary already in the file instead of replacing the file's
    // contents. Afterwards two versions stand side by side, and the reader has to prefer the
    // newer: version 5 gives first index 8, where the old archive gave 3.
    ASSERT_FALSE(list.saveSetup(*old, QStringLiteral("Old")));
    const Ref<Dictionary> file = readFile(folder() + QStringLiteral("/Old.asup"));
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->containsKey(QStringLiteral("TQAutonumberingSetupData:3")));
    EXPECT_TRUE(file->containsKey(QStringLiteral("TQAutonumberingSetupData:5")));
    EXPECT_EQ(list.readableVersion(QStringLiteral("Old"), nullptr), 5u);
    EXPECT_EQ(list.setupWithName(QStringLiteral("Old"), nullptr)->autotitleFlowForSpec({0, 0})->firstIndex(), 8);
}

TEST_F(AutotitleSetupListTest, AVersion5ThatReadsAsNothingFallsBackToTheOlderValue) {
    writeVersion3File(folder() + QStringLiteral("/Mixed.asup"));
    // Reading the planted file back and adding a key keeps the version-3 value next to the new
    // version-5 one.
    const Ref<Dictionary> file = readFile(folder() + QStringLiteral("/Mixed.asup"));
    ASSERT_TRUE(file);
    // What an old program wrote under version 5: a file wrapper as a typed stream.
    TypedStreamWriter wrapper;
    // This is a well-formed typed stream, but of an object that is no setup. The version-5 key is
    // therefore present, and only an attempt to decode its value shows that version 3 has to be
    // used.
    wrapper.beginObject({{"NSFileWrapper", 0}, {"NSObject", 0}});
    wrapper.endObject();
    file->setObjectForKey(Data::with(wrapper.bytes()), QStringLiteral("TQAutonumberingSetupData:5"));
    writeFile(*file, folder() + QStringLiteral("/Mixed.asup"));
    TQAutotitleSetupList list(support);
    EXPECT_EQ(list.readableVersion(QStringLiteral("Mixed"), nullptr), 3u);
    EXPECT_TRUE(list.setupWithName(QStringLiteral("Mixed"), nullptr));
}

TEST_F(AutotitleSetupListTest, NamesThatAreNoPlainFileNameAreRefusedAndNothingIsPosted) {
    TQAutotitleSetupList list(support);
    Posts posts(list);
    // The same bad names go through save, lookup, load and delete, as each of these would
    // otherwise build a path from the name.
    for (const QString& name : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                                QStringLiteral("\\x"), QStringLiteral("../escape")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(TQAutotitleSetupList::setupNameProblem(name).isEmpty());
        EXPECT_TRUE(list.saveSetup(*setupWithFirstIndex(1), name).has_value());
        EXPECT_FALSE(list.setupExists(name));
        EXPECT_FALSE(list.setupWithName(name, nullptr));
        // Deleting a name that is merely not stored does post, so a count of 0 below shows that a
        // refused name is turned away before that point.
        list.deleteSetup(name);
    }
    EXPECT_EQ(posts.count, 0);
    // Joined to the setups folder, "../escape" would have landed one level up, directly in the
    // root.
    EXPECT_FALSE(QFile::exists(root.path() + QStringLiteral("/escape.asup")));
    // A dot inside a name is allowed; "." and ".." are refused as whole names.
    EXPECT_TRUE(TQAutotitleSetupList::setupNameProblem(QStringLiteral("Book.v2")).isEmpty());
}

TEST_F(AutotitleSetupListTest, AFailedSaveAnswersItsReasonAndPostsNothing) {
    TQAutotitleSetupList list(support);
    // A file can't be opened for writing where a folder stands, so the save fails without relying
    // on access rights.
    QDir().mkpath(folder() + QStringLiteral("/Busy.asup"));  // a folder in the file's place
    Posts posts(list);
    EXPECT_TRUE(list.saveSetup(*setupWithFirstIndex(1), QStringLiteral("Busy")).has_value());
    EXPECT_EQ(posts.count, 0);
}

TEST_F(AutotitleSetupListTest, FirstRunCopiesTheOldFolderOrElseAddsTheFactorySetups) {
    QTemporaryDir factory;
    // A list over another root writes the factory file, so it has the same format as a user's.
    // Both temporaries live until the end of the full expression, so the resource manager still
    // exists while the save runs.
    TQAutotitleSetupList(TQApplicationSupportResourceManager(factory.path()))
        .saveSetup(*setupWithFirstIndex(1), QStringLiteral("Factory"));
    const QString factoryFolder = factory.path() + QStringLiteral("/Autotitle Setups");

    // An old folder with a setup: copied, no factory setups added; the old folder stays.
    writeVersion3File(root.path() + QStringLiteral("/Autonumbering Setups/Mine.asup"));
    {
        // The support folder has no setups of its own yet, which is what makes this a first run.
        // "Mine" alone in the result shows that the old folder took precedence over the factory
        // one.
        TQAutotitleSetupList list(support, factoryFolder);
        EXPECT_EQ(list.setupNamesArray(), std::vector<QString>{"Mine"});
        EXPECT_TRUE(QFile::exists(root.path() + QStringLiteral("/Autonumbering Setups/Mine.asup")));
    }
    // An old folder without setups: the factory setups are added.
    QTemporaryDir second;
    QDir().mkpath(second.path() + QStringLiteral("/Autonumbering Setups"));
    // Named rather than passed as a temporary, because the list below is used in later statements.
    TQApplicationSupportResourceManager secondSupport(second.path());
    TQAutotitleSetupList list(secondSupport, factoryFolder);
    EXPECT_EQ(list.setupNamesArray(), std::vector<QString>{"Factory"});
}

TEST_F(AutotitleSetupListTest, TheFactoryDefaultIsReadFromItsFileAndNamedUntitled) {
    QTemporaryDir factory;
    // Only the path is formed here; the folder does not exist until saveAsFactoryDefault has
    // written into it.
    const QString factoryFolder = factory.path() + QStringLiteral("/Autotitle Setups");
    // No default file, or no factory at all: none.
    EXPECT_FALSE(TQAutotitleSetupList(support, factoryFolder).getDefaultSetup(nullptr));
    EXPECT_FALSE(TQAutotitleSetupList(support).getDefaultSetup(nullptr));

    // nullopt is the answer for success, as with saveSetup.
    ASSERT_EQ(TQAutotitleSetupList(TQApplicationSupportResourceManager(factory.path()))
                  .saveAsFactoryDefault(*setupWithFirstIndex(7)),
              std::nullopt);
    const TQAutotitleSetupList list(support, factoryFolder);
    const Ref<TQAutotitleSetup> setup = list.getDefaultSetup(nullptr);
    ASSERT_TRUE(setup);
    // Unlike a user's setup, the default does not take its name from the file it was read from.
    EXPECT_EQ(setup->name(), QStringLiteral("untitled setup"));
    EXPECT_EQ(setup->autotitleFlowForSpec({0, 0})->firstIndex(), 7);
    // It is not one of the user's setups.
    EXPECT_TRUE(list.setupNamesArray().empty());
}

}  // namespace
}  // namespace kavrit
