/*
 * Writes trees and single files into temporary folders through FileWrapper and AtomicFileWriter,
 * then inspects the disk with plain Qt and POSIX calls, so that an error common to the writing and
 * reading code cannot hide itself. A folder is flattened by listing into comparable lines, which
 * tests of failed writes take before and after the attempt. Situations that need other rights or
 * mounts are set up in a forked child by inChildProcess; the child sends back a text, mostly an
 * error code, and the parent does the asserting. Where the child cannot set up its situation, that
 * case or test is skipped. Many tests also list the surrounding folder with hidden entries, which
 * is how a forgotten temporary sibling would show.
 */
#include "platform/foundation/FileWrapper.h"

#include "platform/foundation/tests/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kavrit {

namespace {

// A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes on.
// The data is flushed and the file closed when f goes out of scope, so a read after the call sees
// all of it.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

// The marker text keeps a file that cannot be opened apart from an empty one, which gives an empty
// array.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every path below the folder (folders with a trailing slash) with file contents, for comparing trees.
QStringList listing(const QString& root, const QString& rel = {}) {
    QStringList out;
    const QDir dir(rel.isEmpty() ? root : root + QLatin1Char('/') + rel);
    // Sorting by name makes two listings comparable line by line. The Hidden flag brings in dot
    // files, and System brings in pipes and broken links, which Qt would otherwise leave out.
    for (const QFileInfo& fi :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString name = rel.isEmpty() ? fi.fileName() : rel + QLatin1Char('/') + fi.fileName();
        // The link test has to come first, because isDir follows links: a link to a parent folder
        // would otherwise be entered again and again.
        if (fi.isSymLink())
            out << name + QStringLiteral(" -> ") + fi.symLinkTarget();
        else if (fi.isDir())
            out << name + QLatin1Char('/') << listing(root, name);
        else
            out << name + QLatin1Char('=') + QString::fromLatin1(readFile(fi.filePath()).toHex());
    }
    return out;
}

// The tree covers a text file, an empty dot file and a subfolder with binary data. The subfolder
// needs its preferred name before it is added, as that becomes its name in the root. The image
// bytes carry an explicit length of 7, since a C string would end at the zero byte after "PNG".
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

// Runs the body in a child process and answers what it answered: a text to check, or nothing when
// the situation could not be set up there.
std::optional<QByteArray> inChildProcess(const std::function<std::optional<QByteArray>()>& body) {
    // The answer travels through a pipe with one leading character: '+' before a real answer, '-'
    // for nothing. An empty answer therefore still differs from none, and a child that dies before
    // writing sends neither and counts as nothing too.
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The body has to report through its answer, because a test assertion that fails in the
        // child changes only the child's memory and never reaches the parent's result. The child
        // then leaves through _exit, which skips destructors, so its copies of the QTemporaryDir
        // objects do not delete folders the parent still uses.
        const std::optional<QByteArray> answer = body();
        const QByteArray out = answer ? "+" + *answer : QByteArray("-");
        (void)!::write(fds[1], out.constData(), std::size_t(out.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray got;
    char buf[512];
    // Reading goes on until the end of the pipe, which comes only because the parent has closed
    // its own write end. It happens before the wait, so a child with more output than the pipe
    // holds cannot block forever.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        // A signal can interrupt the read without anything being wrong, so only this error is
        // retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        got.append(buf, n);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!got.startsWith('+')) return std::nullopt;
    return got.mid(1);
}

// The file is opened without O_CREAT, so a kernel that lacks it gives false. The text goes out in
// a single write because the kernel takes an id map only as a whole, and a short write counts as
// failure.
bool writeProcFile(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.constData(), std::size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

// In a child process: a mount namespace of its own (inside a user namespace when not root).
bool enterPrivateMounts() {
    // The ids are read before unshare: in a new user namespace that has no map yet, both calls
    // would return the overflow id instead of the real one.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // Root can take a mount namespace directly. Another user needs a user namespace as well, in
    // which a map such as "0 1000 1" makes the outer user 1000 appear as root, so that it may
    // mount. The kernel refuses an unprivileged gid map until setgroups has been denied, hence the
    // order of the three writes.
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0) return false;
    } else if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeProcFile("/proc/self/setgroups", "deny") ||
               !writeProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
               !writeProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1")) {
        return false;
    }
    // Mounts can be shared between namespaces. Making the whole tree private keeps the volumes
    // mounted by the child from showing up outside it.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// The volume holds 16 KiB in memory, far less than the one-megabyte items written to it. It needs
// no cleaning up: it goes away with the child's namespace.
bool mountTinyVolume(const QString& dir, unsigned long flags = 0) {
    return ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", flags, "size=16k") == 0;
}

// A sparse file of that size (no disk space taken).
bool makeSparseFile(const QString& path, std::int64_t size) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // Growing an empty file by ftruncate leaves a hole instead of writing blocks. It fails where
    // the file system does not allow files of that size, and the caller can then try a smaller
    // one.
    const bool ok = ::ftruncate(fd, off_t(size)) == 0;
    ::close(fd);
    return ok;
}

// Both the user info and the path in it may be absent; either way the result is an empty string,
// which no expected path matches.
QString errorPath(const Error& error) {
    const auto* path = error.userInfo() ? error.userInfo()->valueForKey<String>(QStringLiteral("NSFilePath")) : nullptr;
    return path ? path->string() : QString();
}

}  // namespace

TEST(FileWrapper, WritesAndReadsBackATree) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    for (bool atomically : {false, true}) {
        const QString path = tmp.filePath(atomically ? QStringLiteral("a.pkg") : QStringLiteral("n.pkg"));
        Error error;
        ASSERT_TRUE(sampleTree()->writeToPath(path, atomically, &error)) << error.description().toStdString();
        // The contents are in hex, so "<archive/>" reads 3c617263686976652f3e, and the dot file's
        // line ends right after its equals sign because the file is empty.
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
        // The empty file must come back as a child with empty contents, not be dropped from the
        // tree.
        EXPECT_TRUE(back->fileWrapperNamed(QStringLiteral(".wuntar"))->regularFileContents().isEmpty());
    }
}

TEST(FileWrapper, AtomicWriteReplacesTheOldItemWholeAndLeavesNothingBeside) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("doc.pkg"));
    // The extra subfolder has no counterpart in the new tree, so a write that merged into the old
    // folder instead of replacing it would leave it behind.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/old-only")));
    writeFile(path + QStringLiteral("/main.xml"), "old");

    ASSERT_TRUE(sampleTree()->writeToPath(path, true, nullptr));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("/old-only")));
    EXPECT_EQ(readFile(path + QStringLiteral("/main.xml")), "<archive/>");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("doc.pkg")});

    // A folder over a regular file, and a file over a folder.
    const QString file = tmp.filePath(QStringLiteral("single"));
    // One path goes from file to folder, back to file, and to another file. A plain rename cannot
    // put a file over a folder or a folder over a file, so the changes of kind need more than the
    // last step does.
    writeFile(file, "was a file");
    ASSERT_TRUE(sampleTree()->writeToPath(file, true, nullptr));
    EXPECT_TRUE(QFileInfo(file).isDir());
    ASSERT_TRUE(FileWrapper::regularFileWithContents("now a file")->writeToPath(file, true, nullptr));
    EXPECT_EQ(readFile(file), "now a file");
    ASSERT_TRUE(FileWrapper::regularFileWithContents("again")->writeToPath(file, true, nullptr));
    EXPECT_EQ(readFile(file), "again");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

TEST(FileWrapper, ACheckOfTheWrittenItemDecidesWhetherItTakesThePlace) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("doc.pkg"));
    ASSERT_TRUE(sampleTree()->writeToPath(path, true, nullptr));
    const QStringList before = listing(path);
    QByteArray checked;
    // The check gets the path of the finished copy, not of its final place. Reading "other" there,
    // while the old package still says "<archive/>", shows that the check sees the new content.
    // The error it fills in must reach the caller unchanged.
    const auto refuse = [&](const QString& written, Error* error) {
        checked = readFile(written + QStringLiteral("/main.xml"));
        *error = Error(QStringLiteral("test"), 1, QStringLiteral("refused"));
        return false;
    };
    Ref<FileWrapper> other = FileWrapper::directoryWithFileWrappers();
    other->addRegularFileWithContents("other", QStringLiteral("main.xml"));
    Error error;
    EXPECT_FALSE(other->writeToPath(path, true, &error, refuse));
    EXPECT_EQ(checked, "other");
    EXPECT_EQ(error.text(), QStringLiteral("refused"));
    EXPECT_EQ(listing(path), before);
    // The same refusal for a single file at a free path: no "f" may appear, and no temporary file
    // may stay next to the package.
    EXPECT_FALSE(FileWrapper::regularFileWithContents("x")->writeToPath(tmp.filePath(QStringLiteral("f")), true, &error,
                                                                        refuse));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("doc.pkg")});
    EXPECT_TRUE(other->writeToPath(path, true, &error, [](const QString&, Error*) { return true; }));
    EXPECT_EQ(readFile(path + QStringLiteral("/main.xml")), "other");
}

TEST(FileWrapper, AReleasingWriteLetsTheItemGoBeforeTheCheck) {
    QTemporaryDir tmp;
    // The child's holders tell whether the folder that holds it is still alive.
    const Ref<FileWrapper> main = FileWrapper::regularFileWithContents("main", QStringLiteral("main.xml"));
    // Each call makes a new folder around the same child. While such a folder lives, the child has
    // two holders, the test and the folder; once it is destroyed, only the test's own is left.
    const auto folder = [&] { return FileWrapper::directoryWithFileWrappers({{QStringLiteral("main.xml"), main}}); };
    for (const bool accept : {true, false}) {
        const QString path = tmp.filePath(accept ? QStringLiteral("kept.pkg") : QStringLiteral("refused.pkg"));
        // Starting from 0 also catches a check that was never called, as the expected count is 1.
        std::size_t holdersInCheck = 0;
        Error error;
        // The folder is passed as a temporary, so the writer has the only reference and can let it
        // go. It must do so after writing the copy, since the check still finds "main" on disk,
        // and before calling the check.
        const bool written = FileWrapper::writeToPathReleasing(
            folder(), path, true, &error, [&](const QString& writtenPath, Error* checkError) {
                holdersInCheck = main->retainCount();
                EXPECT_EQ(readFile(writtenPath + QStringLiteral("/main.xml")), "main");
                if (!accept) *checkError = Error(QStringLiteral("test"), 1, QStringLiteral("refused"));
                return accept;
            });
        EXPECT_EQ(written, accept);
        EXPECT_EQ(holdersInCheck, 1u) << "the folder was still held while the copy was checked";
        EXPECT_EQ(QFileInfo::exists(path), accept);
    }
    // An item the caller still holds is written as it is and stays whole.
    const Ref<FileWrapper> held = folder();
    // Here the caller keeps a reference, so giving up the writer's own must not take the tree
    // apart; the folder still returns the very same child object.
    EXPECT_TRUE(FileWrapper::writeToPathReleasing(held, tmp.filePath(QStringLiteral("held.pkg")), true, nullptr,
                                                  [](const QString&, Error*) { return true; }));
    EXPECT_EQ(held->fileWrapperNamed(QStringLiteral("main.xml")), main);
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
    // The raw pointer stays valid although sub ends with each round, because the folder that
    // received the wrapper holds it.
    FileWrapper* deepest = root.get();
    // Each name of 250 characters is allowed by itself, as the usual limit is 255. Twenty of them
    // with their slashes make 20 * 251 = 5020 characters, past the 4096 that Linux allows for a
    // path. The failure therefore comes deep in the tree, after part of the new package has been
    // written.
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
    // A path that is too long is reported as an invalid name, not as a general write failure.
    EXPECT_EQ(error.code(), FileWrapper::kFileWriteInvalidFileNameError);
    EXPECT_EQ(listing(path), before);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("doc.pkg")});

    // Root is not bound by permission bits, so this part would find no failure there. With mode
    // 0500 the folder can be listed and entered but takes no new entries. The mode is set back
    // before the comparison, which also lets the temporary folder be removed at the end.
    if (::geteuid() != 0) {
        // An unwritable parent: nothing can be made beside the old folder.
        ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0500), 0);
        EXPECT_FALSE(sampleTree()->writeToPath(path, true, &error));
        EXPECT_EQ(error.code(), FileWrapper::kFileWriteNoPermissionError);
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0700);
        EXPECT_EQ(listing(path), before);
    }
}

TEST(FileWrapper, NonAtomicWriteIntoAnUnwritableFolderLeavesTheOldPackage) {
    QTemporaryDir tmp;
    // QTemporaryDir makes its folder accessible to its owner only. The child may turn into another
    // user below and has to get through it to reach the package.
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
    const QString folder = tmp.filePath(QStringLiteral("locked"));
    const QString path = folder + QStringLiteral("/doc.pkg");
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/Images")));
    writeFile(path + QStringLiteral("/main.xml"), "old main");
    writeFile(path + QStringLiteral("/Images/IMG-0.png"), "old image");
    const QStringList before = listing(path);

    const std::optional<QByteArray> code = inChildProcess([&]() -> std::optional<QByteArray> {
        if (::geteuid() == 0) {
            // Root may write anywhere: the folder and the package become nobody's, and so does the child.
            for (const QString& item : {folder, path, path + QStringLiteral("/Images"),
                                        path + QStringLiteral("/main.xml"), path + QStringLiteral("/Images/IMG-0.png")})
                if (::chown(QFile::encodeName(item).constData(), 65534, 65534) != 0) return std::nullopt;
            // The group has to be given up first, because after setuid the process no longer has
            // the right to change it. The folder itself becomes 0555, which stops even its new
            // owner from adding or removing entries.
            if (::chmod(QFile::encodeName(folder).constData(), 0555) != 0 || ::setgid(65534) != 0 ||
                ::setuid(65534) != 0)
                return std::nullopt;
        } else if (::chmod(QFile::encodeName(folder).constData(), 0555) != 0) {
            return std::nullopt;
        }
        Error error;
        // Only the outer folder is locked: the package and its files stay writable for the child.
        // A write in place that began by emptying the old package would succeed in that and then
        // lose it, so the refusal must come before the old content is touched. If the write
        // succeeds, the text "written" shows up in the failed comparison.
        if (sampleTree()->writeToPath(path, false, &error)) return "written";
        return QByteArray::number(error.code());
    });
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    if (!code) GTEST_SKIP() << "no child process could lock the folder";
    EXPECT_EQ(code->toStdString(), std::to_string(FileWrapper::kFileWriteNoPermissionError));
    EXPECT_EQ(listing(path), before);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("doc.pkg")});
}

TEST(FileWrapper, ReadingTakesTheFilesFromTheDocumentsBudget) {
    QTemporaryDir tmp;
    const QString pkg = tmp.filePath(QStringLiteral("doc.pkg"));
    ASSERT_TRUE(QDir().mkpath(pkg));
    writeFile(pkg + QStringLiteral("/a"), QByteArray(1 << 20, 'a'));
    writeFile(pkg + QStringLiteral("/b"), QByteArray(1 << 20, 'b'));
    // The two files take 2 MiB of the 3 MiB budget, which leaves 1 MiB. The second read needs 2
    // MiB again and is refused, and the budget must still show 1 MiB, so a refused read takes
    // nothing from it.
    const auto budget = makeRef<DecodeBudget>(3 << 20);
    Error error;
    EXPECT_TRUE(FileWrapper::readFromPath(pkg, &error, {.budget = budget.get()}));
    EXPECT_EQ(budget->remaining(), 1 << 20);
    // The second read of the same document finds less left, and fails before reading anything.
    EXPECT_FALSE(FileWrapper::readFromPath(pkg, &error, {.budget = budget.get()}));
    EXPECT_EQ(error.code(), FileWrapper::kFileReadTooLargeError);
    EXPECT_EQ(budget->remaining(), 1 << 20);
}

TEST(FileWrapper, AWriteRemovesTheSiblingsOfWritesKilledHalfWay) {
    QTemporaryDir tmp;
    // The child ends at once and is waited for, which gives a process id that was real but no
    // longer belongs to a running process. Without the wait it would stay a zombie, and its id
    // would still count as in use.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const QByteArray dead = QByteArray::number(gone);
    const auto names = [&] {
        return QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    for (const char* item : {"doc.pkg", "single"}) {
        const QString name = QString::fromLatin1(item);
        // These names must survive the clean-up: the item itself, a sibling that carries the id of
        // process 1, which is always running, one with no process id after the prefix, and one
        // without the prefix.
        const QStringList kept{name, QStringLiteral(".%1.kavrit-1-abcdefghijkl").arg(name),  // a process that runs
                               QStringLiteral(".%1.kavrit-notes").arg(name), QStringLiteral(".%1.other").arg(name)};
        // The first round writes atomically and the second in place, and both have to clear the
        // leftovers. These are made anew each time, as the first round removes its own.
        for (int round = 0; round < 2; ++round) {
            // A folder and a file left by a killed write, and what is not ours to remove.
            ASSERT_TRUE(QDir().mkpath(tmp.filePath(
                QStringLiteral(".%1.kavrit-%2-abcdefghijkl/Images").arg(name, QString::fromLatin1(dead)))));
            writeFile(tmp.filePath(QStringLiteral(".%1.kavrit-%2-ABCDEFGHIJKL").arg(name, QString::fromLatin1(dead))),
                      "half");
            // The item itself is left out, since the write under test is what creates it.
            for (const QString& other : kept.mid(1)) writeFile(tmp.filePath(other), "keep");
            const Ref<FileWrapper> written =
                name == QLatin1String("single") ? FileWrapper::regularFileWithContents("new") : sampleTree();
            Error error;
            ASSERT_TRUE(written->writeToPath(tmp.filePath(name), round == 0, &error))
                << error.description().toStdString();
            QStringList expected = kept;
            expected.sort();
            // Both items share one temporary folder, so only entries containing the current name
            // are compared. Both lists go through the same sort, because a folder listing may be
            // ordered differently from a string list.
            QStringList got = names().filter(name);
            got.sort();
            EXPECT_EQ(got, expected) << item << " round " << round;
        }
    }
}

TEST(FileWrapper, ReadingRecordsLinksWithoutFollowingThemAndSkipsSpecialFiles) {
    QTemporaryDir tmp;
    const QString outside = tmp.filePath(QStringLiteral("secret"));
    writeFile(outside, "secret");
    const QString pkg = tmp.filePath(QStringLiteral("pkg"));
    ASSERT_TRUE(QDir().mkpath(pkg));
    writeFile(pkg + QStringLiteral("/main.xml"), "x");
    // One link points to a file outside the package and the other to the folder that contains the
    // package. Following the second would lead back into the package without end.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(pkg + "/file-link").constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(tmp.path()).constData(), QFile::encodeName(pkg + "/dir-link").constData()),
              0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pkg + "/fifo").constData(), 0600), 0);

    Error error;
    Ref<FileWrapper> w = FileWrapper::readFromPath(pkg, &error);
    ASSERT_TRUE(w) << error.description().toStdString();
    // The count is main.xml and the two links. The pipe is passed over without an error, and
    // opening it for reading could have waited forever for a writer.
    EXPECT_EQ(w->fileWrappers().size(), 3u);
    EXPECT_FALSE(w->fileWrapperNamed(QStringLiteral("fifo")));
    for (const char* name : {"file-link", "dir-link"}) {
        Ref<FileWrapper> link = w->fileWrapperNamed(QString::fromLatin1(name));
        ASSERT_TRUE(link);
        EXPECT_TRUE(link->isSymbolicLink());
        // A link gives neither the bytes of its target nor the target's children; only its
        // destination is kept.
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

    // Inside a package the pipe was skipped, but named as the item to read it leaves nothing to
    // return, so it is an error there, with another code than a missing path.
    EXPECT_FALSE(FileWrapper::readFromPath(tmp.filePath(QStringLiteral("missing")), &error));
    EXPECT_EQ(error.code(), FileWrapper::kFileReadNoSuchFileError);
    EXPECT_FALSE(FileWrapper::readFromPath(pkg + QStringLiteral("/fifo"), &error));
    EXPECT_EQ(error.code(), FileWrapper::kFileReadUnknownError);
}

// One file read on its own: only a regular file within the limit gives its bytes; a pipe is
// refused without waiting for a writer and a device without reading it.
TEST(FileWrapper, OnlyARegularFileWithinTheLimitIsReadOnItsOwn) {
    QTemporaryDir tmp;
    writeFile(tmp.filePath(QStringLiteral("file")), "contents");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tmp.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), tmp.filePath(QStringLiteral("zero"))));
    ASSERT_TRUE(QFile::link(tmp.filePath(QStringLiteral("file")), tmp.filePath(QStringLiteral("link"))));
    struct Case {
        const char* name;
        std::int64_t limit;
        const char* contents;  // null: refused
        const char* reason;
    };
    // The file holds 8 bytes, so a limit of 8 still reads it and 7 refuses it: the limit is
    // inclusive. A link is judged by what it leads to, which is why "link" gives the file's bytes
    // while "zero" is refused as a device. Each refusal must also name its reason.
    for (const Case& c :
         {Case{"file", 100, "contents", nullptr}, Case{"link", 100, "contents", nullptr},
          Case{"file", 8, "contents", nullptr}, Case{"file", 7, nullptr, "larger"},
          Case{"pipe", 100, nullptr, "a pipe, not a regular file"},
          Case{"zero", 100, nullptr, "a device, not a regular file"},
          Case{".", 100, nullptr, "a folder, not a regular file"}, Case{"missing", 100, nullptr, "No such file"}}) {
        Error error;
        const auto read =
            FileWrapper::contentsOfRegularFile(tmp.filePath(QString::fromLatin1(c.name)), c.limit, &error);
        EXPECT_EQ(read.has_value(), c.contents != nullptr) << c.name;
        if (c.contents && read) EXPECT_EQ(*read, QByteArray(c.contents)) << c.name;
        if (c.reason)
            EXPECT_TRUE(error.text().contains(QLatin1String(c.reason))) << c.name << ": " << error.text().toStdString();
    }
}

TEST(FileWrapper, ChildNamesAreKeptInsideTheFolder) {
    Ref<FileWrapper> root = FileWrapper::directoryWithFileWrappers();
    EXPECT_EQ(root->addRegularFileWithContents("1", QStringLiteral("a.txt")), QStringLiteral("a.txt"));
    // A name already taken gets a counting prefix, and the call returns the name actually used.
    // The first child keeps "a.txt", the second becomes "1__a.txt" and the third "2__a.txt", so
    // callers have to use the result and not the name they asked for.
    EXPECT_EQ(root->addRegularFileWithContents("2", QStringLiteral("a.txt")), QStringLiteral("1__a.txt"));
    EXPECT_EQ(root->addRegularFileWithContents("3", QStringLiteral("a.txt")), QStringLiteral("2__a.txt"));
    EXPECT_EQ(root->fileWrapperNamed(QStringLiteral("a.txt"))->regularFileContents(), "1");

    Ref<FileWrapper> b = root->fileWrapperNamed(QStringLiteral("1__a.txt"));
    EXPECT_EQ(root->keyForFileWrapper(b.get()), QStringLiteral("1__a.txt"));
    // The reference in b keeps the wrapper alive after its removal, so its pointer can still be
    // looked up; the answer is then an empty key.
    root->removeFileWrapper(b.get());
    EXPECT_FALSE(root->fileWrapperNamed(QStringLiteral("1__a.txt")));
    EXPECT_TRUE(root->keyForFileWrapper(b.get()).isEmpty());

    // Used as a path component, these names would mean the folder itself, its parent or something
    // in another folder. They are refused when the child is added, before a write can turn them
    // into paths.
    for (const char* bad : {"", ".", "..", "../x", "a/b"}) {
        EXPECT_THROW(root->addRegularFileWithContents("x", QString::fromLatin1(bad)), Exception) << bad;
    }
    // A regular file cannot hold children, so adding one throws instead of changing its kind.
    EXPECT_THROW(FileWrapper::regularFileWithContents("x")->addRegularFileWithContents("y", QStringLiteral("y")),
                 Exception);
}

}  // namespace kavrit

namespace kavrit {

TEST(FileWrapper, ReadingStopsAtTheSizeLimitsBeforeReadingAnyContents) {
    QTemporaryDir tmp;
    const QString pkg = tmp.filePath(QStringLiteral("huge.pkg"));
    ASSERT_TRUE(QDir().mkpath(pkg));
    writeFile(pkg + QStringLiteral("/main.xml"), "<archive/>");
    // A terabyte on paper, a few kilobytes on disk; read whole, it would take all memory.
    const QString huge = pkg + QStringLiteral("/stray.bin");
    // Some file systems do not allow a file of 2^40 bytes. The fallback is one byte past the
    // package limit, the smallest size that is still refused.
    ASSERT_TRUE(makeSparseFile(huge, std::int64_t(1) << 40) || makeSparseFile(huge, kMaxReadPackageSize + 1));

    Error error;
    EXPECT_FALSE(FileWrapper::readFromPath(pkg, &error));
    EXPECT_EQ(error.code(), FileWrapper::kFileReadTooLargeError);
    // The error points at the file that is too large and not at the package, so the user can find
    // it.
    EXPECT_EQ(errorPath(error), huge);
    EXPECT_FALSE(FileWrapper::readFromPath(huge, &error));
    EXPECT_EQ(error.code(), FileWrapper::kFileReadTooLargeError);

    // The first number limits each file in a folder and the second all of them together. Sizes of
    // 10, 10 and 5 add up to 25 and pass, while 10, 10 and 6 make 26 and fail, although no single
    // file is over 10. A file read by itself is held to the second limit only, so 25 passes there
    // and 26 does not.
    const ReadLimits small{10, 25};
    const struct {
        const char* what;
        std::vector<std::pair<const char*, int>> files;  // a single nameless entry: the root is a file
        const char* failing;                             // nullptr: read; "": the folder as a whole
    } cases[] = {
        {"within both limits", {{"a", 10}, {"b", 10}, {"c", 5}}, nullptr},
        {"one file past its limit", {{"a", 1}, {"b", 11}}, "b"},
        {"files past the limit together", {{"a", 10}, {"b", 10}, {"c", 6}}, ""},
        {"files in a subfolder past the limit together", {{"a", 10}, {"sub/b", 10}, {"sub/c", 6}}, ""},
        {"a file alone may be as large as a package", {{"", 25}}, nullptr},
        {"a file alone past the package limit", {{"", 26}}, ""},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const bool single = c.files.size() == 1 && !*c.files[0].first;
        const QString root = dir.filePath(QStringLiteral("item"));
        if (!single) {
            ASSERT_TRUE(QDir().mkpath(root));
        }
        for (const auto& [name, size] : c.files) {
            const QString path = single ? root : root + QLatin1Char('/') + QString::fromLatin1(name);
            // Making the parent folder first is what creates "sub" for the nested names; for the
            // others it already exists.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            writeFile(path, QByteArray(size, 'x'));
        }

        Error e;
        const Ref<FileWrapper> w = FileWrapper::readFromPath(root, &e, small);
        if (!c.failing) {
            ASSERT_TRUE(w) << c.what << ": " << e.description().toStdString();
            if (!single) {
                EXPECT_EQ(w->fileWrapperNamed(QStringLiteral("a"))->regularFileContents().size(), 10) << c.what;
            }
            continue;
        }
        EXPECT_FALSE(w) << c.what;
        EXPECT_EQ(e.code(), FileWrapper::kFileReadTooLargeError) << c.what;
        // When one file is at fault, its own path is expected. When only the sum is too large, or
        // the root is a single file, it is the root's.
        EXPECT_EQ(errorPath(e), *c.failing ? root + QLatin1Char('/') + QString::fromLatin1(c.failing) : root) << c.what;
    }
}

TEST(FileWrapper, WriteFailuresCarryTheSystemsCause) {
    QTemporaryDir tmp;
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
    const QString locked = tmp.filePath(QStringLiteral("locked"));
    const QString volume = tmp.filePath(QStringLiteral("volume"));
    ASSERT_TRUE(QDir().mkpath(locked) && QDir().mkpath(volume));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);

    Ref<FileWrapper> folder = FileWrapper::directoryWithFileWrappers();
    folder->addRegularFileWithContents(QByteArray(1 << 20, 'x'), QStringLiteral("main.xml"));
    const Ref<FileWrapper> file = FileWrapper::regularFileWithContents(QByteArray(1 << 20, 'x'));
    // Each situation is tried with a file and a folder, both atomically and in place, which makes
    // 3 * 2 * 2 = 12 children. The code must not depend on which of these ways hit the failure.
    enum class Situation { NoPermission, OutOfSpace, ReadOnly };
    const struct {
        const char* what;
        Situation situation;
        std::int64_t code;
    } cases[] = {
        {"permission denied", Situation::NoPermission, FileWrapper::kFileWriteNoPermissionError},
        {"out of space", Situation::OutOfSpace, FileWrapper::kFileWriteOutOfSpaceError},
        {"read-only volume", Situation::ReadOnly, FileWrapper::kFileWriteVolumeReadOnlyError},
    };
    int ran = 0;
    for (const auto& c : cases) {
        for (const Ref<FileWrapper>& item : {file, folder}) {
            for (bool atomically : {true, false}) {
                const std::optional<QByteArray> code = inChildProcess([&]() -> std::optional<QByteArray> {
                    QString dir = locked;
                    // The locked folder needs no mounts, only a user without root's rights. The
                    // other two situations use the tiny volume: mounted writable it runs out of
                    // space, as 1 MiB cannot fit in 16 KiB, and mounted read-only it refuses the
                    // first change.
                    if (c.situation == Situation::NoPermission) {
                        // Root may write anywhere: the child gives that up.
                        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return std::nullopt;
                    } else {
                        dir = volume;
                        if (!enterPrivateMounts() ||
                            !mountTinyVolume(volume, c.situation == Situation::ReadOnly ? MS_RDONLY : 0))
                            return std::nullopt;
                    }
                    Error error;
                    if (item->writeToPath(dir + QStringLiteral("/doc"), atomically, &error)) return "written";
                    return QByteArray::number(error.code());
                });
                const char* kind = item->isDirectory() ? "folder" : "file";
                if (!code) continue;  // no namespaces here
                // A case that could not be set up is passed over on its own. The test as a whole
                // counts as skipped only when none of them ran, so the permission cases still
                // count on a system without namespaces.
                ++ran;
                EXPECT_EQ(code->toStdString(), std::to_string(c.code))
                    << c.what << ", " << kind << ", atomically " << atomically;
            }
        }
    }
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    if (ran == 0) GTEST_SKIP() << "no child process could set up the failures";
}

TEST(FileWrapper, SingleFileWritesKeepTheLinkAndThePermissions) {
    QTemporaryDir tmp;
    const QString target = tmp.filePath(QStringLiteral("target.kavrit"));
    const QString link = tmp.filePath(QStringLiteral("link.kavrit"));
    writeFile(target, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    // The target is relative, so it has to be resolved against the link's own folder and not the
    // current directory.
    ASSERT_EQ(::symlink("target.kavrit", QFile::encodeName(link).constData()), 0);

    Error error;
    // Renaming a new file over the given path would put a regular file in place of the link. The
    // replacement therefore has to happen at the link's target, and the new file has to take over
    // the mode 0640 instead of the default one.
    ASSERT_TRUE(FileWrapper::regularFileWithContents("new")->writeToPath(link, true, &error))
        << error.description().toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(target), "new");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // The mask keeps the permission, set-id and sticky bits and drops the file type that st_mode
    // also carries.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(),
              2);
}

TEST(FileWrapper, AtomicWriteRemovesTheOldCopyOrSaysWhatIsLeftWhere) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("doc.pkg"));
    // Names whatever lies beside the package. The temporary names are not known in advance, so
    // everything except doc.pkg counts.
    auto hidden = [&] {
        QStringList names = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral("doc.pkg"));
        return names;
    };

    // Folders of the old copy that forbid changes are opened up and removed with it.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/Images/sub")));
    writeFile(path + QStringLiteral("/Images/IMG-0.png"), "old image");
    // Mode 0 forbids even listing the subfolder, and 0555 on its parent forbids removing entries
    // from it. For a user other than root, a plain recursive removal would fail at both.
    ASSERT_EQ(::chmod(QFile::encodeName(path + QStringLiteral("/Images/sub")).constData(), 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path + QStringLiteral("/Images")).constData(), 0555), 0);
    Error error;
    ASSERT_TRUE(sampleTree()->writeToPath(path, true, &error)) << error.description().toStdString();
    EXPECT_EQ(readFile(path + QStringLiteral("/main.xml")), "<archive/>");
    EXPECT_EQ(hidden(), QStringList());

    // A volume mounted inside the old copy cannot be removed: the write says what is left where.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/mounted")));
    const std::optional<QByteArray> answer = inChildProcess([&]() -> std::optional<QByteArray> {
        // A folder with a volume mounted on it cannot be removed, and this holds for root too. The
        // mount exists only in the child's namespace, so the write has to run there.
        if (!enterPrivateMounts() || !mountTinyVolume(path + QStringLiteral("/mounted"))) return std::nullopt;
        Ref<FileWrapper> next = sampleTree();
        next->addRegularFileWithContents("second", QStringLiteral("second.txt"));
        Error e;
        // The call answers false although the new package is already in place. The written path in
        // the user info lets a caller tell this from a write that did not happen, and the file
        // path names the old copy still lying there.
        if (next->writeToPath(path, true, &e)) return "written without a word";
        const auto* written = e.userInfo()->valueForKey<String>(FileWrapper::kWrittenPathKey);
        return QByteArray::number(e.code()) + ' ' + (written ? written->string() : QString()).toUtf8() + ' ' +
               errorPath(e).toUtf8() + ' ' + e.text().toUtf8();
    });
    if (!answer) GTEST_SKIP() << "no mount namespace here";
    const QList<QByteArray> parts = answer->split(' ');
    // The answer is the code, the written path, the leftover path and the message, joined by
    // spaces. The message may contain spaces itself, so there can be more parts, and only the two
    // paths are taken by position.
    ASSERT_GE(parts.size(), 3) << answer->toStdString();
    EXPECT_EQ(parts[1].toStdString(), path.toStdString());
    // The mount ended with the child, but the leftover folder is on the real disk. Its name is
    // found by listing and must be the one that the error gave.
    ASSERT_EQ(hidden().size(), 1);
    EXPECT_EQ(parts[2].toStdString(), tmp.filePath(hidden().first()).toStdString());
    EXPECT_TRUE(answer->contains("/mounted")) << answer->toStdString();
    EXPECT_EQ(readFile(path + QStringLiteral("/second.txt")), "second");  // the new item is in place
}

// A file written whole or in pieces that cannot be written whole (here past the file-size limit,
// as on a full disk), or that is dropped before its commit, leaves the old file as it was and
// nothing beside it; the commit says why. The short tail the buffered writers let through counts.
TEST(AtomicFileWriter, AFileNotWrittenWholeLeavesTheOldOne) {
    // The last field tells whether a commit is tried at all. Under the limit of 100 bytes, 1000
    // and 300000 bytes fail as one piece, and 40 pieces of 100 bytes fail on the way to 4000. The
    // three pieces of 10 bytes are written without a limit and then dropped.
    const struct {
        const char* what;
        int pieces;
        qsizetype pieceSize;
        bool committed;
    } cases[] = {
        {"whole, shorter than a write buffer", 1, 1000, true},
        {"whole, many blocks", 1, 300000, true},
        {"in pieces", 40, 100, true},
        {"dropped uncommitted", 3, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("store.plist"));
        writeFile(path, "the old file");
        Error error;
        bool committed = false;
        {
            // The limit holds only within this block, so the checks after it, and anything the
            // test prints, are not cut off. The writer is declared later and so destroyed earlier,
            // which means it cleans up while the limit is still in force.
            const ScopedFileSizeLimit limit(c.committed ? 100 : RLIM_INFINITY);
            ASSERT_TRUE(limit.isSet());
            const QByteArray piece(c.pieceSize, 'n');
            if (c.pieces == 1) {
                committed = AtomicFileWriter::writeWhole(path, piece, &error);
            } else {
                AtomicFileWriter writer;
                ASSERT_TRUE(writer.open(path, &error)) << error.text().toStdString();
                bool written = true;
                // The write stands before the "and", so each piece is really tried even after one
                // has failed, while a single failure keeps the result false.
                for (int i = 0; i < c.pieces; ++i) written = writer.write(piece) && written;
                EXPECT_EQ(written, !c.committed) << "a write past the limit answers false, and so do those after it";
                // The commit comes after failed writes and must remember them: it answers false
                // and leaves the old file alone. In the dropped case the writer simply goes out of
                // scope.
                if (c.committed) committed = writer.commit(&error);
            }
        }
        EXPECT_FALSE(committed);
        EXPECT_EQ(readFile(path), "the old file");
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("store.plist")});
        // Only a commit or a whole write has an error to give; the dropped writer was never asked
        // for one.
        if (c.committed) {
            EXPECT_EQ(error.domain(), FileWrapper::kErrorDomain);
            EXPECT_TRUE(error.text().contains(path)) << error.text().toStdString();
        }
    }
}

TEST(AtomicFileWriter, WritesInPiecesReplaceTheFileAndAFailedOpenSaysWhy) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("out.pdf"));
    writeFile(path, "old");
    AtomicFileWriter writer;
    Error error;
    ASSERT_TRUE(writer.open(path, &error));
    EXPECT_TRUE(writer.write("new ", 4) && writer.write(QByteArray("bytes")));
    EXPECT_EQ(readFile(path), "old") << "in place only at the commit";
    ASSERT_TRUE(writer.commit(&error)) << error.text().toStdString();
    EXPECT_EQ(readFile(path), "new bytes");
    // The same writer is opened again after its commit, now in a folder that does not exist. The
    // open itself fails, and from then on a write and a commit answer false, even with no place
    // given for the error.
    EXPECT_FALSE(writer.open(tmp.filePath(QStringLiteral("none/out.pdf")), &error));
    EXPECT_EQ(error.code(), FileWrapper::kFileNoSuchFileError);
    EXPECT_FALSE(writer.write("x", 1));
    EXPECT_FALSE(writer.commit(nullptr));
}

// A pipe, a folder or a link to a pipe at the path stays as it is: the write is refused with the
// path's kind, by the file writer and by a package written in place, and nothing is left beside it.
TEST(AtomicFileWriter, APipeOrAFolderAtThePathIsNeverReplaced) {
    QTemporaryDir tmp;
    const QString pipe = tmp.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString link = tmp.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(pipe, link));
    const QString folder = tmp.filePath(QStringLiteral("folder.txt"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const struct {
        const char* what;
        QString path;
        const char* kind;
        bool package;
    } cases[] = {
        {"a pipe", pipe, "a pipe", false},
        {"a link to a pipe", link, "a pipe", false},
        {"a folder", folder, "a folder", false},
        {"a pipe under a package", pipe, "a pipe", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Error error;
        if (c.package) {
            EXPECT_FALSE(sampleTree()->writeToPath(c.path, true, &error));
        } else {
            EXPECT_FALSE(AtomicFileWriter::writeWhole(c.path, "bytes", &error));
        }
        EXPECT_TRUE(error.text().contains(QLatin1String(c.kind))) << error.text().toStdString();
        // stat follows links, so the case of the link looks at the pipe behind it. A regular file
        // there would mean that the write had replaced the pipe or the link.
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(c.path).constData(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode));
        // The System flag is needed here, since Qt leaves pipes out of a listing without it. The
        // three names are exactly what the test set up, so a temporary file left by a refused
        // write would be a fourth.
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("folder.txt"), QStringLiteral("link.txt"), QStringLiteral("pipe")}));
    }
}

}  // namespace kavrit
