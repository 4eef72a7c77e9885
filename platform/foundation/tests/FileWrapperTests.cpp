#include "platform/foundation/FileWrapper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace kavrit {

namespace {

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every path below the folder (folders with a trailing slash) with file contents, for comparing trees.
QStringList listing(const QString& root, const QString& rel = {}) {
    QStringList out;
    const QDir dir(rel.isEmpty() ? root : root + QLatin1Char('/') + rel);
    for (const QFileInfo& fi :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString name = rel.isEmpty() ? fi.fileName() : rel + QLatin1Char('/') + fi.fileName();
        if (fi.isSymLink())
            out << name + QStringLiteral(" -> ") + fi.symLinkTarget();
        else if (fi.isDir())
            out << name + QLatin1Char('/') << listing(root, name);
        else
            out << name + QLatin1Char('=') + QString::fromLatin1(readFile(fi.filePath()).toHex());
    }
    return out;
}

Ref<FileWrapper> sampleTree() {
    Ref<FileWrapper> root = FileWrapper::directoryWithFileWrappers();
    root->addRegularFileWithContents("<archive/>", QStringLiteral("main.xml"));
    root->addRegularFileWithContents({}, QStringLiteral(".wuntar"));
    Ref<FileWrapper> images = FileWrapper::directoryWithFileWrappers();
    images->setPreferredFilename(QStringLiteral("Images"));
    images->addRegularFileWithContents(QByteArray("\x89PNG\0\1\2", 7), QStringLiteral("IMG-0.png"));
    root->addFileWrapper(images);
    return root;
}

}  // namespace

TEST(FileWrapper, WritesAndReadsBackATree) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    for (bool atomically : {false, true}) {
        const QString path = tmp.filePath(atomically ? QStringLiteral("a.pkg") : QStringLiteral("n.pkg"));
        Error error;
        ASSERT_TRUE(sampleTree()->writeToPath(path, atomically, &error)) << error.description().toStdString();
        EXPECT_EQ(listing(path), (QStringList{QStringLiteral(".wuntar="), QStringLiteral("Images/"),
                                              QStringLiteral("Images/IMG-0.png=89504e47000102"),
                                              QStringLiteral("main.xml=3c617263686976652f3e")}));

        Ref<FileWrapper> back = FileWrapper::readFromURL(QUrl::fromLocalFile(path), &error);
        ASSERT_TRUE(back);
        ASSERT_TRUE(back->isDirectory());
        EXPECT_EQ(back->filename(), QFileInfo(path).fileName());
        EXPECT_EQ(back->fileWrappers().size(), 3u);
        Ref<FileWrapper> img =
            back->fileWrapperNamed(QStringLiteral("Images"))->fileWrapperNamed(QStringLiteral("IMG-0.png"));
        ASSERT_TRUE(img && img->isRegularFile());
        EXPECT_EQ(img->regularFileContents(), QByteArray("\x89PNG\0\1\2", 7));
        EXPECT_EQ(img->preferredFilename(), QStringLiteral("IMG-0.png"));
        EXPECT_TRUE(back->fileWrapperNamed(QStringLiteral(".wuntar"))->regularFileContents().isEmpty());
    }
}

TEST(FileWrapper, AtomicWriteReplacesTheOldItemWholeAndLeavesNothingBeside) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("doc.pkg"));
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/old-only")));
    writeFile(path + QStringLiteral("/main.xml"), "old");

    ASSERT_TRUE(sampleTree()->writeToPath(path, true, nullptr));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("/old-only")));
    EXPECT_EQ(readFile(path + QStringLiteral("/main.xml")), "<archive/>");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("doc.pkg")});

    // A folder over a regular file, and a file over a folder.
    const QString file = tmp.filePath(QStringLiteral("single"));
    writeFile(file, "was a file");
    ASSERT_TRUE(sampleTree()->writeToPath(file, true, nullptr));
    EXPECT_TRUE(QFileInfo(file).isDir());
    ASSERT_TRUE(FileWrapper::regularFileWithContents("now a file")->writeToPath(file, true, nullptr));
    EXPECT_EQ(readFile(file), "now a file");
    ASSERT_TRUE(FileWrapper::regularFileWithContents("again")->writeToPath(file, true, nullptr));
    EXPECT_EQ(readFile(file), "again");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

TEST(FileWrapper, FailedAtomicWriteLeavesTheOldFolderWhole) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("doc.pkg"));
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/Images")));
    writeFile(path + QStringLiteral("/main.xml"), "old main");
    writeFile(path + QStringLiteral("/Images/IMG-0.png"), "old image");
    const QStringList before = listing(path);

    // "a" is written first; the chain of long names then passes the longest path the system allows.
    Ref<FileWrapper> root = FileWrapper::directoryWithFileWrappers();
    root->addRegularFileWithContents("new", QStringLiteral("a"));
    FileWrapper* deepest = root.get();
    for (int i = 0; i < 20; ++i) {
        Ref<FileWrapper> sub = FileWrapper::directoryWithFileWrappers();
        sub->setPreferredFilename(QString(250, QLatin1Char('z')));
        deepest->addFileWrapper(sub);
        deepest = sub.get();
    }
    deepest->addRegularFileWithContents("never", QStringLiteral("leaf"));

    Error error;
    EXPECT_FALSE(root->writeToPath(path, true, &error));
    EXPECT_EQ(error.domain(), FileWrapper::kErrorDomain);
    EXPECT_EQ(error.code(), FileWrapper::kFileWriteInvalidFileNameError);
    EXPECT_EQ(listing(path), before);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("doc.pkg")});

    if (::geteuid() != 0) {
        // An unwritable parent: nothing can be made beside the old folder.
        ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0500), 0);
        EXPECT_FALSE(sampleTree()->writeToPath(path, true, &error));
        EXPECT_EQ(error.code(), FileWrapper::kFileWriteNoPermissionError);
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0700);
        EXPECT_EQ(listing(path), before);
    }
}

TEST(FileWrapper, ReadingRecordsLinksWithoutFollowingThemAndSkipsSpecialFiles) {
    QTemporaryDir tmp;
    const QString outside = tmp.filePath(QStringLiteral("secret"));
    writeFile(outside, "secret");
    const QString pkg = tmp.filePath(QStringLiteral("pkg"));
    ASSERT_TRUE(QDir().mkpath(pkg));
    writeFile(pkg + QStringLiteral("/main.xml"), "x");
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(pkg + "/file-link").constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(tmp.path()).constData(), QFile::encodeName(pkg + "/dir-link").constData()),
              0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pkg + "/fifo").constData(), 0600), 0);

    Error error;
    Ref<FileWrapper> w = FileWrapper::readFromPath(pkg, &error);
    ASSERT_TRUE(w) << error.description().toStdString();
    EXPECT_EQ(w->fileWrappers().size(), 3u);
    EXPECT_FALSE(w->fileWrapperNamed(QStringLiteral("fifo")));
    for (const char* name : {"file-link", "dir-link"}) {
        Ref<FileWrapper> link = w->fileWrapperNamed(QString::fromLatin1(name));
        ASSERT_TRUE(link);
        EXPECT_TRUE(link->isSymbolicLink());
        EXPECT_TRUE(link->regularFileContents().isEmpty());
        EXPECT_TRUE(link->fileWrappers().empty());
    }
    EXPECT_EQ(w->fileWrapperNamed(QStringLiteral("file-link"))->symbolicLinkDestination(), outside);

    // Links are written back as links.
    const QString copy = tmp.filePath(QStringLiteral("copy"));
    ASSERT_TRUE(w->writeToPath(copy, true, &error));
    EXPECT_EQ(QFileInfo(copy + QStringLiteral("/file-link")).symLinkTarget(), outside);

    // A link named as the root is followed.
    const QString rootLink = tmp.filePath(QStringLiteral("root-link"));
    ASSERT_EQ(::symlink(QFile::encodeName(pkg).constData(), QFile::encodeName(rootLink).constData()), 0);
    Ref<FileWrapper> viaLink = FileWrapper::readFromPath(rootLink, &error);
    ASSERT_TRUE(viaLink);
    EXPECT_TRUE(viaLink->isDirectory());

    EXPECT_FALSE(FileWrapper::readFromPath(tmp.filePath(QStringLiteral("missing")), &error));
    EXPECT_EQ(error.code(), FileWrapper::kFileReadNoSuchFileError);
    EXPECT_FALSE(FileWrapper::readFromPath(pkg + QStringLiteral("/fifo"), &error));
    EXPECT_EQ(error.code(), FileWrapper::kFileReadUnknownError);
}

TEST(FileWrapper, ChildNamesAreKeptInsideTheFolder) {
    Ref<FileWrapper> root = FileWrapper::directoryWithFileWrappers();
    EXPECT_EQ(root->addRegularFileWithContents("1", QStringLiteral("a.txt")), QStringLiteral("a.txt"));
    EXPECT_EQ(root->addRegularFileWithContents("2", QStringLiteral("a.txt")), QStringLiteral("1__a.txt"));
    EXPECT_EQ(root->addRegularFileWithContents("3", QStringLiteral("a.txt")), QStringLiteral("2__a.txt"));
    EXPECT_EQ(root->fileWrapperNamed(QStringLiteral("a.txt"))->regularFileContents(), "1");

    Ref<FileWrapper> b = root->fileWrapperNamed(QStringLiteral("1__a.txt"));
    EXPECT_EQ(root->keyForFileWrapper(b.get()), QStringLiteral("1__a.txt"));
    root->removeFileWrapper(b.get());
    EXPECT_FALSE(root->fileWrapperNamed(QStringLiteral("1__a.txt")));
    EXPECT_TRUE(root->keyForFileWrapper(b.get()).isEmpty());

    for (const char* bad : {"", ".", "..", "../x", "a/b"}) {
        EXPECT_THROW(root->addRegularFileWithContents("x", QString::fromLatin1(bad)), Exception) << bad;
    }
    EXPECT_THROW(FileWrapper::regularFileWithContents("x")->addRegularFileWithContents("y", QStringLiteral("y")),
                 Exception);
}

}  // namespace kavrit
