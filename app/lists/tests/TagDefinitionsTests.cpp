/*
 * Checks tag definitions from disk to screen: TQTagManager creates and lists them, TQTagInfo
 * loads, saves and deletes a single one, and TQTagInfoCellView edits one in a row. A user
 * definition is a folder holding a value file and perhaps a picture, so the tests compare the
 * objects with the files they leave behind. Managers work in a temporary folder, which keeps the
 * tests apart. Change signals go through one shared sender, so they are counted from the moment a
 * counter is made.
 */
#include "app/lists/TQTagInfo.h"
#include "app/lists/TQTagInfoCellView.h"
#include "app/lists/TQTagManager.h"

#include "app/controls/TQSimpleImageView.h"

#include "platform/foundation/Exception.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kavrit::tagdefinitionstest {
namespace {

// The marker for a file that can't be opened keeps a missing file distinct from an empty one,
// which reads as an empty string.
QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

// Counts the shared notifications from its construction on. The connections are tied to context,
// so they end when this object goes and the lambdas can't run on a dead one. The QObject member
// also prevents copying, which keeps the captured this valid.
struct Counts {
    Counts() {
        QObject::connect(&TQTagInfoChanges::shared(), &TQTagInfoChanges::tagInfoModified, &context,
                         [this] { ++modified; });
        QObject::connect(&TQTagInfoChanges::shared(), &TQTagInfoChanges::tagInfoDeleted, &context,
                         [this] { ++deleted; });
    }
    int modified = 0, deleted = 0;
    QObject context;
};

QImage solid(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(TagDefinitions, NewDefinitionSavedMakesItsFolderWithAnEmptyValueAndNoImage) {
    QTemporaryDir root;
    TQTagManager manager(root.path());
    Counts counts;
    // Adding already saves the definition, which is why the folder, the empty value file and one
    // modified signal exist before saveTag is called here.
    const TQTagInfoRef info = manager.addUserTagInfo();
    ASSERT_TRUE(info);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^TI-[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(info->identification())
                    .hasMatch())
        << info->identification().toStdString();
    const QString folder = root.path() + "/Tags/" + info->identification() + ".tag";
    EXPECT_EQ(readText(folder + "/tag.txt"), QString());
    EXPECT_FALSE(QFile::exists(folder + "/image.png"));
    EXPECT_EQ(counts.modified, 1);

    // Nothing changed: nothing written, nothing posted.
    QFile::remove(folder + "/tag.txt");
    // The value is already empty, so this is no change. The file was removed beforehand so that
    // any write would show by bringing it back.
    info->setTagValue(QString());
    info->saveTag();
    EXPECT_FALSE(QFile::exists(folder + "/tag.txt"));
    EXPECT_EQ(counts.modified, 1);

    info->setTagValue("plot");
    info->saveTag();
    EXPECT_EQ(readText(folder + "/tag.txt"), "plot");
    // Loading from the folder builds the definition from disk, so this proves the value was stored
    // and not just held in memory.
    EXPECT_EQ(TQTagInfo::stored(folder)->tagValue(), "plot");
}

TEST(TagDefinitions, PictureThatIsNotSquareFillsTheWholeStoredSquare) {
    QTemporaryDir root;
    TQTagManager manager(root.path());
    const TQTagInfoRef info = manager.addUserTagInfo();
    // The left 20 of 80 columns are blue. Filling a square from a picture 80 by 40 keeps the
    // middle 40 columns, 20 to 59, so no blue may remain.
    QImage wide = solid(80, 40, Qt::red);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x) wide.setPixelColor(x, y, Qt::blue);
    info->setTagImage(wide);
    info->saveTag();
    const QImage stored(info->imageStoragePath(), "PNG");
    ASSERT_EQ(stored.size(), QSize(40, 40));
    // Opaque corners show that the picture was cropped to fill the square; fitting it in whole
    // would leave empty bands above and below.
    for (QPoint p : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 39), QPoint(39, 39)})
        EXPECT_EQ(stored.pixelColor(p).alpha(), 255) << p.x() << "," << p.y();
    // The middle half of the width: the blue quarter is cut away.
    EXPECT_EQ(stored.pixelColor(2, 20), QColor(Qt::red));
    // The file has 40 pixels a side but the loaded image measures 20, so it carries a device pixel
    // ratio of 2.
    EXPECT_EQ(TQTagInfo::stored(info->storagePath())->tagImage().deviceIndependentSize(), QSizeF(20, 20));
}

TEST(TagDefinitions, BuiltInDefinitionsAreReadOnly) {
    const TQTagInfoRef builtIn = TQTagInfo::builtIn("plot");
    struct Case {
        const char* name;
        // A member pointer lets both operations run through the same try block and differ only in
        // the expected reason.
        void (TQTagInfo::*operation)();
        const char* reason;
    } cases[] = {
        {"save", &TQTagInfo::saveTag, "Trying to save built in extension"},
        {"delete", &TQTagInfo::deleteTag, "Trying to delete built in extension"},
    };
    for (const Case& c : cases) {
        try {
            ((*builtIn).*c.operation)();
            // Reached only when the call returns normally, so an operation that silently does
            // nothing fails the test too.
            ADD_FAILURE() << c.name << " did not raise";
        } catch (const Exception& e) {
            EXPECT_EQ(e.reason(), c.reason) << c.name;
            EXPECT_EQ(e.name(), kInternalInconsistencyException) << c.name;
        }
    }
    EXPECT_TRUE(builtIn->hasValidImage());
    EXPECT_FALSE(builtIn->tagImage().isNull());
}

TEST(TagDefinitions, UserPictureWinsOverTheBuiltInUntilDeleted) {
    QTemporaryDir root;
    TQTagManager manager(root.path());
    // The iterators come from separate calls, so builtInTags must hand out the same container each
    // time. The rest of the test needs "plot" to be built in, hence the assertion.
    ASSERT_NE(std::find(TQTagManager::builtInTags().begin(), TQTagManager::builtInTags().end(), "plot"),
              TQTagManager::builtInTags().end());
    const QImage builtIn = manager.tagImageForTagValue("plot");
    ASSERT_FALSE(builtIn.isNull());
    // Lookup is case-sensitive: "Plot" doesn't find the picture of "plot".
    EXPECT_TRUE(manager.tagImageForTagValue("Plot").isNull());

    Counts counts;
    const TQTagInfoRef user = manager.addUserTagInfo();
    user->setTagValue("plot");
    user->setTagImage(solid(40, 40, Qt::green));
    user->saveTag();
    EXPECT_EQ(manager.tagImageForTagValue("plot").pixelColor(20, 20), QColor(Qt::green));
    user->deleteTag();
    EXPECT_EQ(counts.deleted, 1);
    // The reference keeps the object alive after its files are gone, so holders of a deleted
    // definition see it as invalid, with no value and no picture.
    EXPECT_FALSE(user->isValid());
    EXPECT_TRUE(user->tagValue().isEmpty());
    EXPECT_TRUE(user->tagImage().isNull());
    // With the user definition gone the lookup falls back to the built-in picture, and the list
    // shrinks back to the built-ins alone.
    EXPECT_EQ(manager.tagImageForTagValue("plot").pixelColor(20, 20), builtIn.pixelColor(20, 20));
    EXPECT_EQ(manager.allTagInfos().size(), TQTagManager::builtInTags().size());
}

TEST(TagDefinitions, ValuesThatAreNoListedFileBuildNoPath) {
    QTemporaryDir outside;
    QFile picture(outside.path() + "/evil.png");
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    // A real, loadable picture is needed here: if a value were turned into a path, the lookup
    // would find this file and return an image instead of null.
    solid(4, 4, Qt::red).save(&picture, "PNG");
    picture.close();
    for (const QString& value :
         {QString("../../" + outside.path() + "/evil"), outside.path() + "/evil", QStringLiteral("plot/../plot")})
        EXPECT_TRUE(TQTagManager::builtInTagImageForTagValue(value).isNull()) << value.toStdString();
}

// A definition whose value file is a pipe or a device has no value, at once: the tag list
// reads every definition as the preferences open.
TEST(TagDefinitions, AValueFileThatIsAPipeOrADeviceReadsAsNoValue) {
    QTemporaryDir root;
    TQTagManager manager(root.path());
    for (const char* name : {"TI-pipe", "TI-zero"})
        ASSERT_TRUE(QDir(manager.tagsFolder()).mkpath(QString::fromLatin1(name) + ".tag"));
    const QString pipe = manager.tagsFolder() + "/TI-pipe.tag";
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here, so a plain read would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe + "/tag.txt").constData(), 0600), 0);
    const QString zero = manager.tagsFolder() + "/TI-zero.tag";
    // This device never reaches an end, so reading the whole file would never finish. It is
    // reached through a link, so the type that matters is that of the link's target.
    ASSERT_TRUE(QFile::link("/dev/zero", zero + "/tag.txt"));
    for (const QString& folder : {pipe, zero}) EXPECT_TRUE(TQTagInfo::stored(folder)->tagValue().isEmpty());
}

TEST(TagDefinitions, DeletingALinkedDefinitionUnlinksItAndLeavesItsTarget) {
    QTemporaryDir root, elsewhere;
    TQTagManager manager(root.path());
    ASSERT_TRUE(QDir(elsewhere.path()).mkdir("victim"));
    QFile keep(elsewhere.path() + "/victim/tag.txt");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("keep");
    keep.close();
    const QString link = manager.tagsFolder() + "/TI-linked.tag";
    // The definition's folder is itself a link. Loading follows it and reads "keep", but deletion
    // must remove just the link, as a recursive delete through it would empty the target folder.
    ASSERT_TRUE(QFile::link(elsewhere.path() + "/victim", link));
    const TQTagInfoRef linked = TQTagInfo::stored(link);
    EXPECT_EQ(linked->tagValue(), "keep");
    linked->deleteTag();
    // Both checks are needed: exists follows links and would also be false for a link left
    // dangling, which isSymLink still reports.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(link));
    EXPECT_EQ(readText(elsewhere.path() + "/victim/tag.txt"), "keep");
}

TEST(TagDefinitions, UserDefinitionsAreListedSortedAfterTheBuiltIns) {
    QTemporaryDir root;
    TQTagManager manager(root.path());
    // Created out of order, so a listing in creation order would fail. mkdir makes a single level,
    // so the manager must already have made the tags folder.
    for (const char* name : {"TI-c", "TI-a", "TI-b"})
        ASSERT_TRUE(QDir(manager.tagsFolder()).mkdir(QString(name) + ".tag"));
    const std::vector<TQTagInfoRef> all = manager.allTagInfos();
    const std::size_t builtIns = TQTagManager::builtInTags().size();
    ASSERT_EQ(all.size(), builtIns + 3);
    // Built-ins come first, so user definitions start at index builtIns, here with TI-a, and end
    // at builtIns + 2 with TI-c.
    EXPECT_TRUE(all[0]->isBuiltIn());
    EXPECT_EQ(all[builtIns]->identification(), "TI-a");
    EXPECT_EQ(all[builtIns + 2]->identification(), "TI-c");
    EXPECT_TRUE(std::is_sorted(TQTagManager::builtInTags().begin(), TQTagManager::builtInTags().end()));
}

TEST(TagDefinitions, RowStoresTheTypedValueInLowerCaseAndADroppedPicture) {
    QTemporaryDir root;
    TQTagManager manager(root.path());
    const TQTagInfoRef info = manager.addUserTagInfo();
    TQTagInfoCellView row(info);
    row.resize(300, 26);
    QLineEdit* field = row.tagValueField();
    QTest::keyClicks(field, QStringLiteral("Plot"));
    // Return commits the edit: the typed "Plot" reaches the file as "plot", without any explicit
    // save by the test.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(readText(info->tagValueStoragePath()), "plot");
    // An emptied field keeps the stored value.
    field->clear();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), "plot");
    EXPECT_EQ(readText(info->tagValueStoragePath()), "plot");

    const QString picture = root.path() + "/wide.png";
    ASSERT_TRUE(solid(80, 40, Qt::blue).save(picture, "PNG"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(picture)});
    TQSimpleImageView* well = row.tagImageView();
    // A drag enters before it drops, so both events are sent in that order. sendEvent delivers at
    // once, so the stored picture can be read straight after the drop.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(well, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(well, &drop);
    const QImage stored(info->imageStoragePath(), "PNG");
    // The dropped picture is 80 by 40 yet is stored as a square of 40, the same conversion as for
    // a picture set in code.
    ASSERT_EQ(stored.size(), QSize(40, 40));
    EXPECT_EQ(stored.pixelColor(0, 0), QColor(Qt::blue));
}

TEST(TagDefinitions, BuiltInRowsAreReadOnlyAndHeadingsHaveNoControls) {
    TQTagInfoCellView builtIn(TQTagInfo::builtIn("plot"));
    EXPECT_TRUE(builtIn.tagValueField()->isReadOnly());
    EXPECT_EQ(builtIn.deleteTagButton(), nullptr);
    TQTagInfoCellView heading(QStringLiteral("Default Tags"));
    EXPECT_TRUE(heading.isHeading());
    // A heading has no definition behind it, so the getters return null and callers must check
    // before using them.
    EXPECT_EQ(heading.tagValueField(), nullptr);
    EXPECT_EQ(heading.tagImageView(), nullptr);
}

}  // namespace
}  // namespace kavrit::tagdefinitionstest
