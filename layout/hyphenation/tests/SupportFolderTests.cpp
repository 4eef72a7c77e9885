/*
 * Exercises the support folder on a real temporary directory: taking over an older folder, saving
 * and loading versioned resources, composing paths, listing and deleting. Test files are laid out
 * and read back by helpers that go to the disk directly, so what the manager reports is checked
 * against the actual files. Paths are given relative to the support root, and several calls create
 * folders as a side effect, which the tests check as well.
 */
#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "base/xml/TQPropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

class SupportFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(root.isValid()); }
    QString path(const QString& relative) const { return root.filePath("Kavrit 4/" + relative); }
    // Makes the parent folders first, because opening a file for writing doesn't create them. A
    // failed assertion leaves just this helper, not the test that called it.
    void touch(const QString& relative) const {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Reads past the manager, so a test sees what is really on disk. A missing file gives null.
    Ref<const Dictionary> fileContents(const QString& relative) const {
        QFile file(path(relative));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return refCast<const Dictionary>(TQPropertyListWithData(file.readAll(), nullptr));
    }

    // Declared before support, which needs its path when it is built.
    QTemporaryDir root;
    TQApplicationSupportResourceManager support{root.filePath("Kavrit 4")};
};

// The folder of the older name is taken over whole while the support folder is not there yet;
// once it is, the older one is left alone.
TEST_F(SupportFolder, TheFolderOfTheOlderNameBecomesTheSupportFolderOnce) {
    touch("Templates/Mine/Letter.kvt");
    const QString older = root.filePath("Kavrit 4"), folder = root.filePath("kavrit");
    EXPECT_TRUE(TQApplicationSupportResourceManager::takeOverOlderFolder(older, folder));
    EXPECT_TRUE(QFileInfo::exists(folder + "/Templates/Mine/Letter.kvt"));
    // The folder is moved, not copied: nothing is left under the older name.
    EXPECT_FALSE(QFileInfo::exists(older));
    // Makes the older folder anew, so the second call meets both folders and has to refuse.
    touch("Templates/Other.kvt");
    EXPECT_FALSE(TQApplicationSupportResourceManager::takeOverOlderFolder(older, folder));
    EXPECT_TRUE(QFileInfo::exists(older + "/Templates/Other.kvt"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/Templates/Other.kvt"));
}

TEST_F(SupportFolder, VersionsOfOneKeyShareTheFile) {
    EXPECT_EQ(TQApplicationSupportResourceManager::composeKeyVersion("RTFFontMappingTable", 1),
              "RTFFontMappingTable:1");
    EXPECT_FALSE(support.resourceFolderExistsWithFolder("Style Sets"));
    ASSERT_TRUE(support.saveResourceWithKeyVersionFolderFileExtension(String::with("two"), "K", 2, "Style Sets",
                                                                      "Legal", "sset", nullptr));
    // The second save goes to the same file and must keep the entry of the first. Versions 2 and 3
    // of "K" become the keys "K:2" and "K:3".
    ASSERT_TRUE(support.saveResourceWithKeyVersionFolderFileExtension(String::with("three"), "K", 3, "Style Sets",
                                                                      "Legal", "sset", nullptr));
    EXPECT_TRUE(support.resourceFolderExistsWithFolder("Style Sets"));
    EXPECT_TRUE(support.resourceFileExistsWithFolderFileExtension("Style Sets", "Legal", "sset"));
    const Ref<const Dictionary> top = fileContents("Style Sets/Legal.sset");
    ASSERT_TRUE(top);
    EXPECT_EQ(top->stringForKey("K:2"), "two");
    EXPECT_EQ(top->stringForKey("K:3"), "three");
    const ObjectRef two = support.loadResourceWithKeyVersionFolderFileExtensionCreateFile("K", 2, "Style Sets", "Legal",
                                                                                          "sset", false, nullptr);
    ASSERT_TRUE(objectCast<const String>(two.get()));
    EXPECT_EQ(objectCast<const String>(two.get())->string(), "two");
}

TEST_F(SupportFolder, LoadingAMissingFileCanCreateItEmpty) {
    EXPECT_FALSE(support.loadResourceWithKeyVersionFolderFileExtensionCreateFile("K", 1, "Font Mappings", "Map",
                                                                                 "plist", false, nullptr));
    EXPECT_FALSE(QFileInfo::exists(path("Font Mappings/Map.plist")));
    // Still gives nothing, since the new file has no entry for the key; the flag changes what is
    // on disk, not the answer.
    EXPECT_FALSE(support.loadResourceWithKeyVersionFolderFileExtensionCreateFile("K", 1, "Font Mappings", "Map",
                                                                                 "plist", true, nullptr));
    const Ref<const Dictionary> top = fileContents("Font Mappings/Map.plist");
    ASSERT_TRUE(top);
    // The new file holds an empty dictionary and not zero bytes, so it can be read back as a
    // property list.
    EXPECT_TRUE(top->isEmpty());

    const QString made = support.composeResourceFilePathWhileCreatingFoldersAndFilesWithFolderFileExtensionCreateFile(
        "Languages", "list", "settings", true);
    EXPECT_EQ(made, path("Languages/list.settings"));
    EXPECT_TRUE(fileContents("Languages/list.settings"));
    // Composing a path makes the folder, not the file.
    EXPECT_EQ(support.composeFullResourceFilePathWithFolderFileExtension("Tags", "a", "tag"), path("Tags/a.tag"));
    EXPECT_TRUE(QFileInfo(path("Tags")).isDir());
    EXPECT_FALSE(QFileInfo::exists(path("Tags/a.tag")));
}

TEST_F(SupportFolder, EmptyOrMissingFoldersListNothingAndAreMade) {
    EXPECT_FALSE(support.enumerateFilesInFolderExtension("Style Sets", "sset"));
    // The listing above found no folder and made it, though it had nothing to return.
    EXPECT_TRUE(QFileInfo(path("Style Sets")).isDir());
    touch("Style Sets/Other.txt");
    // A folder without a matching file gives the same answer as an empty one, not an empty list.
    EXPECT_FALSE(support.enumerateFilesInFolderExtension("Style Sets", "sset"));
}

TEST_F(SupportFolder, ListingsOfFilesAndItems) {
    touch("Style Sets/Plain.sset");
    touch("Style Sets/X.SSET");
    touch("Style Sets/Work/Legal.sset");
    touch("Style Sets/Work/Deep/Brief.sset");
    touch("Style Sets/Work/Notes.txt");
    // A directory whose name ends in the extension: the file listing skips it, while the item
    // listing shows it as an item and not as a folder.
    QDir().mkpath(path("Style Sets/Folder.sset"));

    // Stays on the top level and compares the extension with its case, so "X.SSET" and the files
    // under Work are missing.
    EXPECT_EQ(support.enumerateFilesInFolderExtension("Style Sets", "sset"), std::vector<QString>{"Plain"});

    // The order counts in the comparison. Inside Work the deeper file is flattened into the name
    // "Deep/Brief" instead of getting a folder item of its own, and "Notes.txt" is left out.
    const std::vector<TQApplicationSupportItem> expected = {
        {.name = "Folder", .fullPath = path("Style Sets/Folder.sset")},
        {.name = "Plain", .fullPath = path("Style Sets/Plain.sset")},
        {.name = "Work",
         .isFolder = true,
         .fullPath = path("Style Sets/Work"),
         .contents = {{.name = "Deep/Brief", .fullPath = path("Style Sets/Work/Deep/Brief.sset")},
                      {.name = "Legal", .fullPath = path("Style Sets/Work/Legal.sset")}}},
    };
    EXPECT_EQ(support.enumerateApplicationSupportItemsInFolderExtension("Style Sets", "sset"), expected);
}

TEST_F(SupportFolder, DeletingAndRefusedNames) {
    touch("Tags/a.tag");
    // Deleting a file that isn't there passes quietly.
    support.deleteResourceFileExtensionFolder("missing", "tag", "Tags");
    support.deleteResourceFileExtensionFolder("a", "tag", "Tags");
    EXPECT_FALSE(QFileInfo::exists(path("Tags/a.tag")));

    // Names that climb up, contain a separator or are empty are refused with an empty path, so
    // callers have to check for one before use.
    for (const QString& bad : {QString("../up"), QString(".."), QString("a/b"), QString()}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_TRUE(support.composeReasourceFolderPathWhileCreatingFolders(bad).isEmpty());
        EXPECT_TRUE(support.composeFullResourceFilePathWithFolderFileExtension("Tags", bad, "tag").isEmpty());
        EXPECT_FALSE(support.resourceFileExistsWithFolderFileExtension("Tags", bad, "tag"));
    }
    // "../up" would lead here, next to the support root; the refusal must come before a folder is
    // made.
    EXPECT_FALSE(QFileInfo::exists(root.filePath("up")));
}

}  // namespace
}  // namespace kavrit
