/*
 * Tests zipping and unzipping of whole folders, held as file wrappers in memory or lying on disk,
 * along with single-entry extraction, the entry-by-entry reader and the temporary path. Results
 * are flattened by tree() so that one list comparison covers names, nesting and contents, and
 * failures go through reasonOf(), which turns an exception into its text so that the error number
 * and the entry at fault can be compared. Where the unzip and zip tools are installed they
 * cross-check the archives from outside; otherwise those checks are skipped.
 */
#include "base/zip/TQFileWrapperAdditions.h"
#include "base/zip/TQTemporaryPath.h"
#include "base/zip/TQZipReader.h"
#include "base/zip/Zip.h"

#include "base/zip/tests/ZipTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace kavrit {

using ziptest::RawEntry;

namespace {

// Every path below a folder wrapper (folders with a trailing slash) with the file contents.
QStringList tree(const FileWrapper& folder, const QString& prefix = {}) {
    // A folder Images holding IMG-0.png with the bytes "png" gives "Images/" and then
    // "Images/IMG-0.png=png". The list follows the order of fileWrappers(), and the expected lists
    // below depend on that order.
    QStringList out;
    for (const auto& [name, child] : folder.fileWrappers()) {
        if (child->isDirectory())
            out << prefix + name + QLatin1Char('/') << tree(*child, prefix + name + QLatin1Char('/'));
        else
            out << prefix + name + QLatin1Char('=') + QString::fromLatin1(child->regularFileContents());
    }
    return out;
}

Ref<FileWrapper> readTree(const QString& path) {
    Error error;
    Ref<FileWrapper> w = FileWrapper::readFromPath(path, &error);
    EXPECT_TRUE(w) << error.description().toStdString();
    return w;
}

// Names listed by `unzip -l`, in archive order; nothing when unzip is not installed.
std::optional<QStringList> unzipListing(const QString& zipPath) {
    const std::optional<QByteArray> out = ziptest::runTool(QStringLiteral("unzip"), {"-l", zipPath});
    if (!out) return std::nullopt;
    QStringList names;
    const QStringList lines = QString::fromUtf8(*out).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // simplified() reduces the padding between columns to single spaces, so that split()
        // yields one item per column. The dash and the colon are both needed: the ruler under the
        // heading has dashes in its second column but no colon in its third, and the heading has
        // neither. The totals line for one file has too few columns. A name with single spaces in
        // it is put together again from the fourth column on.
        const QStringList cols = line.simplified().split(QLatin1Char(' '));
        // "  Length      Date    Time    Name" rows: length, date, time, name
        if (cols.size() >= 4 && cols[1].contains(QLatin1Char('-')) && cols[2].contains(QLatin1Char(':')))
            names << cols.mid(3).join(QLatin1Char(' '));
    }
    return names;
}

// Returns a marker when nothing is thrown, so success and failure can both be compared as strings.
// The exception name is checked here for all callers, which leaves them only the reason to
// compare. Exceptions of another type pass through and fail the test.
QString reasonOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), kTQZipGenericException);
        return e.reason();
    }
    return QStringLiteral("<no exception>");
}

Ref<FileWrapper> package(std::initializer_list<std::pair<const char*, QByteArray>> files) {
    Ref<FileWrapper> root = FileWrapper::directoryWithFileWrappers();
    for (const auto& [name, data] : files) root->addRegularFileWithContents(data, QString::fromLatin1(name));
    return root;
}

}  // namespace

TEST(ZipFileWrapper, PackageZipsIntoOneFileAndBack) {
    QTemporaryDir tmp;

    // One item: the dummy is added.
    Ref<FileWrapper> single = package({{"main.xml", "<archive/>"}});
    Ref<FileWrapper> zipped = fileWrapperByZipping(*single);
    ASSERT_TRUE(zipped->isRegularFile());
    // Zipping adds the dummy to the package that was passed in, not just to the archive, so the
    // source is checked after the call and then serves as the expected result of unzipping.
    EXPECT_EQ(tree(*single), (QStringList{QStringLiteral(".wuntar="), QStringLiteral("main.xml=<archive/>")}));
    EXPECT_EQ(tree(*fileWrapperByUnzipping(*zipped)), tree(*single));

    const QString zipPath = tmp.filePath(QStringLiteral("doc.kavrit"));
    ASSERT_TRUE(zipped->writeToPath(zipPath, true, nullptr));
    // Also tells the later part of the test whether the tool is there: the second listing is
    // dereferenced only when this one gave a result.
    const std::optional<QStringList> listed = unzipListing(zipPath);
    if (listed) {
        EXPECT_EQ(*listed, (QStringList{QStringLiteral(".wuntar"), QStringLiteral("main.xml")}));
        EXPECT_TRUE(ziptest::runTool(QStringLiteral("unzip"), {"-tq", zipPath}));
    }

    // Two items and a folder: no dummy, folders before their content.
    Ref<FileWrapper> pkg = package({{"main.xml", "<archive/>"}, {"other", ""}});
    Ref<FileWrapper> images = package({{"IMG-0.png", "png"}, {"IMG-1.jpg", "jpg"}});
    images->setPreferredFilename(QStringLiteral("Images"));
    pkg->addFileWrapper(images);
    // The link is expected to be left out: neither the unzipped tree nor the listing below names
    // it.
    Ref<FileWrapper> link = FileWrapper::symbolicLinkWithDestination(QStringLiteral("/etc/passwd"));
    link->setPreferredFilename(QStringLiteral("link"));
    pkg->addFileWrapper(link);
    zipped = fileWrapperByZipping(*pkg);
    const QStringList expected{QStringLiteral("Images/"), QStringLiteral("Images/IMG-0.png=png"),
                               QStringLiteral("Images/IMG-1.jpg=jpg"), QStringLiteral("main.xml=<archive/>"),
                               QStringLiteral("other=")};
    EXPECT_EQ(tree(*fileWrapperByUnzipping(*zipped)), expected);
    ASSERT_TRUE(zipped->writeToPath(zipPath, true, nullptr));
    if (listed) {
        EXPECT_EQ(*unzipListing(zipPath), (QStringList{QStringLiteral("Images/"), QStringLiteral("Images/IMG-0.png"),
                                                       QStringLiteral("Images/IMG-1.jpg"), QStringLiteral("main.xml"),
                                                       QStringLiteral("other")}));
    }

    // An empty folder makes an archive of no entries, which unzips to an empty folder.
    Ref<FileWrapper> empty = FileWrapper::directoryWithFileWrappers();
    Ref<FileWrapper> unzippedEmpty = fileWrapperByUnzipping(*fileWrapperByZipping(*empty));
    EXPECT_TRUE(unzippedEmpty->isDirectory());
    EXPECT_TRUE(unzippedEmpty->fileWrappers().empty());

    // A regular file is not a package, so zipping it is refused. Only the start of the message is
    // compared.
    EXPECT_TRUE(reasonOf([&] {
                    fileWrapperByZipping(*FileWrapper::regularFileWithContents("x"));
                }).startsWith(QStringLiteral("fileWrapperByZipping could not write original package: ")));
    // Number 2 is also what the tests on disk expect for a file that does not open as a zip
    // archive.
    EXPECT_TRUE(reasonOf([&] {
                    fileWrapperByUnzipping(*FileWrapper::regularFileWithContents("not a zip"));
                }).startsWith(QStringLiteral("fileWrapperByUnzipping could not create package wrapper: error = 2")));
}

TEST(ZipFolder, ZipsAFolderOnDiskAndUnzipsItBack) {
    QTemporaryDir tmp;
    const QString src = tmp.filePath(QStringLiteral("pkg"));
    ASSERT_TRUE(QDir().mkpath(src + QStringLiteral("/Images/Deeper")));
    ASSERT_TRUE(ziptest::writeBytes(src + QStringLiteral("/main.xml"), "<archive/>"));
    ASSERT_TRUE(ziptest::writeBytes(src + QStringLiteral("/Images/Deeper/IMG-0.png"), QByteArray(100000, 'p')));
    ASSERT_TRUE(ziptest::writeBytes(tmp.filePath(QStringLiteral("secret")), "secret"));
    // The link points at a file outside the folder. Neither the link nor the contents of its
    // target may turn up in the archive.
    ASSERT_EQ(::symlink(QFile::encodeName(tmp.filePath(QStringLiteral("secret"))).constData(),
                        QFile::encodeName(src + QStringLiteral("/link")).constData()),
              0);

    const QString zipPath = tmp.filePath(QStringLiteral("pkg.zip"));
    // Something already lies at the target path, so zipping has to replace it.
    ASSERT_TRUE(ziptest::writeBytes(zipPath, "an older file"));
    EXPECT_NO_THROW(zipFolderFromTo(src, zipPath));
    if (const std::optional<QStringList> listed = unzipListing(zipPath)) {
        // Each folder is listed before what it holds. Unzipping depends on this, since it refuses
        // a file whose folder has had no entry yet.
        EXPECT_EQ(*listed, (QStringList{QStringLiteral("Images/"), QStringLiteral("Images/Deeper/"),
                                        QStringLiteral("Images/Deeper/IMG-0.png"), QStringLiteral("main.xml")}));
    }

    const QString dest = tmp.filePath(QStringLiteral("out"));
    // The destination exists and holds a folder that is not in the archive. The exact tree
    // comparison below passes only if unzipping clears it first.
    ASSERT_TRUE(QDir().mkpath(dest + QStringLiteral("/stale")));
    EXPECT_NO_THROW(extractZipFromTo(zipPath, dest));
    Ref<FileWrapper> original = readTree(src);
    // The link was not archived, so it is taken out of the original before the two trees are
    // compared.
    original->removeFileWrapper(original->fileWrapperNamed(QStringLiteral("link")).get());
    EXPECT_EQ(tree(*readTree(dest)), tree(*original));

    EXPECT_EQ(extractFileFromZip(QStringLiteral("main.xml"), zipPath), QByteArray("<archive/>"));
    EXPECT_EQ(extractFileFromZip(QStringLiteral("Images/Deeper/IMG-0.png"), zipPath), QByteArray(100000, 'p'));
    // A missing entry is an ordinary answer and gives nullopt, whereas an archive that cannot be
    // opened throws, as checked below.
    EXPECT_EQ(extractFileFromZip(QStringLiteral("missing"), zipPath), std::nullopt);
    EXPECT_NO_THROW(logFilesInZip(zipPath));

    // The text file that the link pointed to doubles as a file that is not a zip.
    const QString notZip = tmp.filePath(QStringLiteral("secret"));
    EXPECT_EQ(reasonOf([&] { (void)extractFileFromZip(QStringLiteral("main.xml"), notZip); }),
              QStringLiteral("extractFileFromZip failed error = 2, archivePath = %1, fileName = main.xml, more = -")
                  .arg(notZip));
    EXPECT_EQ(reasonOf([&] { logFilesInZip(notZip); }), QStringLiteral("could not open zip file"));
    // A failed unzip removes the destination as well, even what the successful run above had put
    // there, and even though the archive was not opened. A dash after "more" means that no entry
    // is to blame.
    EXPECT_EQ(reasonOf([&] { extractZipFromTo(notZip, dest); }),
              QStringLiteral("extractZipFromTo failed error = 2, dest = %1, more = -").arg(dest));
    EXPECT_FALSE(QFileInfo::exists(dest));
    // In the same way a failed zip leaves no file at the target path, so the good archive from
    // above is gone. Here "more" carries the source folder that could not be read.
    EXPECT_EQ(reasonOf([&] { zipFolderFromTo(tmp.filePath(QStringLiteral("missing")), zipPath); }),
              QStringLiteral("zipFolderFromTo failed error = 6, dest = %1, more = %2")
                  .arg(zipPath, tmp.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(QFileInfo::exists(zipPath));
}

TEST(ZipFolder, UnzipRefusesEntriesThatWouldLeaveTheFolderOrAreNotPlainFiles) {
    QTemporaryDir tmp;
    // The destination lies one level down in a folder of its own. Both "../evil" and
    // "ok/../../evil" would land in box, where the listing after each case would show them.
    const QString dest = tmp.filePath(QStringLiteral("box/out"));
    ASSERT_TRUE(QDir().mkpath(tmp.filePath(QStringLiteral("box"))));
    // The optional third field of an entry is a Unix mode in octal, whose upper digits give the
    // file type: 0120777 is a symbolic link and 0010644 a named pipe. A refused file entry reports
    // 12 and a refused folder entry 9, with the stored name of the entry after "more". The
    // "inner/file" case shows that missing parent folders are not created on the way.
    const struct {
        const char* what;
        std::vector<RawEntry> entries;
        int number;
        const char* more;
    } cases[] = {
        {"parent folder", {{"../evil", "x"}}, 12, "../evil"},
        {"parent folder inside", {{"ok/", ""}, {"ok/../../evil", "x"}}, 12, "ok/../../evil"},
        {"parent folder entry", {{"../up/", ""}}, 9, "../up/"},
        {"absolute", {{"/tmp/evil", "x"}}, 12, "/tmp/evil"},
        {"backslash", {{"..\\evil", "x"}}, 12, "..\\evil"},
        {"current folder", {{"./x", "x"}}, 12, "./x"},
        {"empty component", {{"a//b", "x"}}, 12, "a//b"},
        {"symbolic link", {{"link", "/etc/passwd", 0120777}}, 12, "link"},
        {"named pipe", {{"fifo", "", 0010644}}, 12, "fifo"},
        {"no folder entry first", {{"inner/file", "x"}}, 12, "inner/file"},
        {"same name twice", {{"a", "1"}, {"a", "2"}}, 12, "a"},
        {"file over a folder", {{"a/", ""}, {"a", "2"}}, 12, "a"},
    };
    // Each archive is unzipped to disk and into file wrappers, and both must refuse it with the
    // same number and the same entry.
    for (const auto& c : cases) {
        const QByteArray zip = ziptest::makeZip(c.entries);
        const QString zipPath = tmp.filePath(QStringLiteral("case.zip"));
        ASSERT_TRUE(ziptest::writeBytes(zipPath, zip));
        // The arg() with two strings fills both places in one pass, so a percent sign in the path
        // is not taken for another place marker.
        EXPECT_EQ(reasonOf([&] { extractZipFromTo(zipPath, dest); }),
                  QStringLiteral("extractZipFromTo failed error = %1, dest = %2, more = %3")
                      .arg(c.number)
                      .arg(dest, QString::fromUtf8(c.more)))
            << c.what;
        EXPECT_EQ(reasonOf([&] { fileWrapperByUnzipping(*FileWrapper::regularFileWithContents(zip)); }),
                  QStringLiteral("fileWrapperByUnzipping could not create package wrapper: error = %1, more = %2")
                      .arg(c.number)
                      .arg(QString::fromUtf8(c.more)))
            << c.what;
        // Some cases fail only on their second entry, after "ok/" or "a" has been accepted, so
        // this also checks that partial output is removed.
        EXPECT_FALSE(QFileInfo::exists(dest)) << c.what;
        EXPECT_EQ(QDir(tmp.filePath(QStringLiteral("box"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList())
            << c.what;
        EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("evil"))));
    }

    // A plain Unix file mode is fine.
    const QByteArray ok = ziptest::makeZip({{"dir/", "", 0040755}, {"dir/file", "data", 0100644}});
    EXPECT_EQ(tree(*fileWrapperByUnzipping(*FileWrapper::regularFileWithContents(ok))),
              (QStringList{QStringLiteral("dir/"), QStringLiteral("dir/file=data")}));
}

TEST(ZipFolder, UnzipFailsOnDamagedOrOversizedEntries) {
    const QByteArray payload = "the stored bytes of main.xml";
    const QByteArray good = ziptest::makeZip({{"main.xml", payload, 0, 0}});
    QByteArray badCRC = good;
    // The payload is stored uncompressed, so it can be found and changed in place. Offset 4 is the
    // "s" of "stored"; the length stays right and only the checksum fails.
    badCRC[badCRC.indexOf(payload) + 4] = 'X';
    QByteArray huge = good;
    // Only the declared size changes: the entry claims 2 GiB less one byte while it still holds
    // the 28 bytes of the payload.
    ziptest::setFirstUncompressedSize(huge, 0x7FFFFFFF);
    QByteArray shorter = good;
    // Claims 38 bytes where 28 are stored, so reading ends 10 bytes early.
    ziptest::setFirstUncompressedSize(shorter, std::uint32_t(payload.size() + 10));

    QTemporaryDir tmp;
    const QString zipPath = tmp.filePath(QStringLiteral("case.zip"));
    // The first number is for reading one entry, the second for unzipping the whole archive. Where
    // a case leaves out the second it takes the value of the first, because members are
    // initialized in order. Only the oversized entry differs: 11 when read alone, 15 when the
    // archive is checked as a whole.
    const struct {
        const char* what;
        QByteArray zip;
        int number;
        // Unzipping the whole archive refuses past the limits before expanding anything.
        int wholeNumber = number;
    } cases[] = {
        {"CRC mismatch", badCRC, 7},
        {"larger than the entry limit", huge, 11, 15},
        {"shorter than declared", shorter, 11},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ziptest::writeBytes(zipPath, c.zip));
        EXPECT_TRUE(reasonOf([&] {
                        extractZipFromTo(zipPath, tmp.filePath(QStringLiteral("out")));
                    }).startsWith(QStringLiteral("extractZipFromTo failed error = %1,").arg(c.wholeNumber)))
            << c.what;
        EXPECT_TRUE(reasonOf([&] {
                        (void)extractFileFromZip(QStringLiteral("main.xml"), zipPath);
                    }).startsWith(QStringLiteral("extractFileFromZip failed error = %1,").arg(c.number)))
            << c.what;
    }
    // The archive without changes still reads, so the failures above come from the altered bytes
    // alone.
    ASSERT_TRUE(ziptest::writeBytes(zipPath, good));
    EXPECT_EQ(extractFileFromZip(QStringLiteral("main.xml"), zipPath), payload);
}

TEST(ZipFolder, UnzipStopsAtTheLimitsAndRefusesEntriesSharingData) {
    constexpr std::int64_t kMiB = std::int64_t(1) << 20;
    constexpr const char* kTooLarge = "it expands to more than a document may hold (error = 15, more = %1)";
    const QByteArray one = ziptest::zipOfZeros(kMiB, "e0000000");
    // A hundred directory entries of one compressed mebibyte: a hundred mebibytes from 1 KiB.
    const QByteArray overlapping = ziptest::withDirectoryCopies(one, 100);
    // Makes sure the archive is as small as intended: less than 20000 bytes that claim 100 MiB.
    ASSERT_LT(overlapping.size(), 20000);
    const QByteArray three =
        ziptest::makeZip({{"a", QByteArray(kMiB, 'a')}, {"b", QByteArray(kMiB, 'b')}, {"c", QByteArray(kMiB, 'c')}});
    // Limits are given per entry, then together. The shared data is reported for e0000001, the
    // second entry, because the first has the data to itself until then. An entry over its own
    // limit is named, while a total over the limit belongs to no single entry and gives a dash.
    const struct {
        const char* what;
        QByteArray zip;
        ReadLimits limits;
        const char* more;       // nullptr: unzips
        const char* says = "";  // %1: more
    } cases[] = {
        {"within the limits", three, {kMiB, 3 * kMiB}, nullptr},
        {"entries sharing their data", overlapping, {kMiB, 200 * kMiB}, "e0000001", "error = 11, more = %1"},
        {"an entry past its limit", one, {kMiB - 1, 200 * kMiB}, "e0000000", kTooLarge},
        {"entries past the limit together, before any is read", three, {kMiB, 3 * kMiB - 1}, "-", kTooLarge},
    };
    for (const auto& c : cases) {
        const QString reason =
            reasonOf([&] { (void)fileWrapperByUnzipping(*FileWrapper::regularFileWithContents(c.zip), c.limits); });
        // With no expected text the archive must unzip: three entries of 1 MiB fit a total of
        // exactly 3 MiB.
        if (!c.more) {
            EXPECT_EQ(reason, QStringLiteral("<no exception>")) << c.what << ": " << reason.toStdString();
            continue;
        }
        EXPECT_EQ(reason.toStdString(), (QStringLiteral("fileWrapperByUnzipping could not create package wrapper: ") +
                                         QString::fromLatin1(c.says).arg(QString::fromLatin1(c.more)))
                                            .toStdString())
            << c.what;
    }

    // Unzipping to disk refuses shared data too, and leaves nothing.
    QTemporaryDir tmp;
    const QString zipPath = tmp.filePath(QStringLiteral("bomb.zip"));
    ASSERT_TRUE(ziptest::writeBytes(zipPath, overlapping));
    // No limits are passed here. The 100 MiB that the entries claim do not exceed the default
    // ones, so the number is 11 for shared data and not 15 for size.
    EXPECT_TRUE(reasonOf([&] {
                    extractZipFromTo(zipPath, tmp.filePath(QStringLiteral("out")));
                }).startsWith(QStringLiteral("extractZipFromTo failed error = 11,")));
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath(QStringLiteral("out"))));
}

TEST(ZipFolder, ADocumentsBudgetCapsItsEntriesTogether) {
    constexpr std::int64_t kMiB = std::int64_t(1) << 20;
    // Five entries of 200 MiB, each under the per-entry limit, 1000 MiB under the archive's.
    const QByteArray five = ziptest::zipOfZeroEntries(5, 200 * kMiB, 1);
    // Keeps the archive itself small, so that the refusal below is about the expanded size.
    ASSERT_LT(five.size(), 8 * kMiB);
    const Ref<DecodeBudget> budget = DecodeBudget::forDocument();
    ASSERT_EQ(budget->total(), kDefaultDocumentDecodeBudget);
    // Only the budget is set, and the other limits keep their defaults. Those would let the
    // archive through, so it is the document's budget that refuses it. The budget is passed as a
    // plain pointer, so the Ref has to live until the call returns.
    EXPECT_EQ(reasonOf([&] {
                  (void)fileWrapperByUnzipping(*FileWrapper::regularFileWithContents(five), {.budget = budget.get()});
              }).toStdString(),
              "fileWrapperByUnzipping could not create package wrapper: it expands to more than a document may "
              "hold (error = 15, more = -)");
    EXPECT_EQ(budget->remaining(), budget->total());  // refused before anything was expanded

    // What is read is taken from the budget, so the next read of the same document has less.
    const QByteArray small = ziptest::makeZip({{"a", QByteArray(kMiB, 'a')}, {"b", QByteArray(kMiB, 'b')}});
    // Of 3 MiB the first unzip takes 2 and leaves 1. The second needs 2 again and is refused,
    // although the archive is the same one that was just accepted.
    const auto tight = makeRef<DecodeBudget>(3 * kMiB);
    EXPECT_EQ(reasonOf([&] {
                  (void)fileWrapperByUnzipping(*FileWrapper::regularFileWithContents(small), {.budget = tight.get()});
              }),
              QStringLiteral("<no exception>"));
    EXPECT_EQ(tight->remaining(), kMiB);
    EXPECT_NE(reasonOf([&] {
                  (void)fileWrapperByUnzipping(*FileWrapper::regularFileWithContents(small), {.budget = tight.get()});
              }),
              QStringLiteral("<no exception>"));
}

TEST(ZipReader, ReadsEntriesInOrderWithTheirStoredNames) {
    QTemporaryDir tmp;
    const QString zipPath = tmp.filePath(QStringLiteral("names.zip"));
    // A name that is no UTF-8 is given as stored (the strict walk refuses it), then the next entry.
    ASSERT_TRUE(ziptest::writeBytes(zipPath, ziptest::makeZip({{"\xFF\xFE.xml", "x"}, {"main.xml", "payload"}})));
    TQZipReader reader(QFile::encodeName(zipPath));
    ASSERT_TRUE(reader.isOpen());
    TQZipEntryInfo info;
    QByteArray name;
    // Describes the entry the reader stands on, so it has to be called again after each move
    // before the info is used for reading.
    ASSERT_TRUE(reader.currentEntry(&info, &name));
    EXPECT_EQ(name, QByteArray("\xFF\xFE.xml"));
    ASSERT_EQ(reader.goToNextEntry(), TQZipReader::Step::Moved);
    ASSERT_TRUE(reader.currentEntry(&info, &name));
    EXPECT_EQ(name, QByteArray("main.xml"));
    EXPECT_EQ(info.uncompressedSize, 7u);
    QByteArray data;
    // The last argument is the most bytes to accept. The entry has 7, so 7 succeeds and 6 is
    // refused below. The second call also shows that an entry can be read again without moving.
    EXPECT_EQ(reader.readCurrentEntry(info, &data, 7), TQUnzipReadResult::Ok);
    EXPECT_EQ(data, QByteArray("payload"));
    EXPECT_EQ(reader.readCurrentEntry(info, &data, 6), TQUnzipReadResult::ReadFailed);
    // Running out of entries is reported as End, apart from Failed, so that a loop can tell a
    // finished archive from a broken one.
    EXPECT_EQ(reader.goToNextEntry(), TQZipReader::Step::End);

    ASSERT_TRUE(ziptest::writeBytes(zipPath, "not a zip"));
    // A reader that could not open its file may still be called: each call reports failure, so
    // isOpen() need not be asked first.
    TQZipReader closed(QFile::encodeName(zipPath));
    EXPECT_FALSE(closed.isOpen());
    EXPECT_FALSE(closed.currentEntry(&info, &name));
    EXPECT_EQ(closed.goToNextEntry(), TQZipReader::Step::Failed);
}

TEST(ZipFolder, ReadsArchivesOfTheZipTool) {
    QTemporaryDir tmp;
    const QString src = tmp.filePath(QStringLiteral("pkg"));
    ASSERT_TRUE(QDir().mkpath(src + QStringLiteral("/Images")));
    ASSERT_TRUE(ziptest::writeBytes(src + QStringLiteral("/main.xml"), "<archive/>"));
    ASSERT_TRUE(ziptest::writeBytes(src + QStringLiteral("/Images/IMG-0.png"), "png"));
    ASSERT_EQ(::symlink("main.xml", QFile::encodeName(src + QStringLiteral("/link")).constData()), 0);

    const QString withFolders = tmp.filePath(QStringLiteral("a.zip"));
    const QString noFolders = tmp.filePath(QStringLiteral("b.zip"));
    const QString withLink = tmp.filePath(QStringLiteral("c.zip"));
    // With -r the zip tool descends into folders, -D leaves out the entries for the folders
    // themselves, and -y stores a link as a link instead of the file it points to. If one of the
    // three runs gives no result, the whole test is skipped.
    if (!ziptest::runTool(QStringLiteral("zip"), {"-q", "-r", withFolders, "main.xml", "Images"}, src) ||
        !ziptest::runTool(QStringLiteral("zip"), {"-q", "-r", "-D", noFolders, "main.xml", "Images"}, src) ||
        !ziptest::runTool(QStringLiteral("zip"), {"-q", "-y", withLink, "link"}, src))
        GTEST_SKIP() << "zip is not installed";

    const QString dest = tmp.filePath(QStringLiteral("out"));
    EXPECT_NO_THROW(extractZipFromTo(withFolders, dest));
    EXPECT_EQ(tree(*readTree(dest)), (QStringList{QStringLiteral("Images/"), QStringLiteral("Images/IMG-0.png=png"),
                                                  QStringLiteral("main.xml=<archive/>")}));
    // Without an entry for Images/ its file is refused, just like "inner/file" in the handmade
    // archives.
    EXPECT_EQ(reasonOf([&] { extractZipFromTo(noFolders, dest); }),
              QStringLiteral("extractZipFromTo failed error = 12, dest = %1, more = Images/IMG-0.png").arg(dest));
    EXPECT_EQ(reasonOf([&] { extractZipFromTo(withLink, dest); }),
              QStringLiteral("extractZipFromTo failed error = 12, dest = %1, more = link").arg(dest));
}

// The path is only a name inside a new folder. No file exists there until the caller writes one,
// and the folder goes away with the object.
TEST(ZipTemporaryPath, IsInAFreshPrivateFolderRemovedAfterUse) {
    QString folder;
    {
        TQTemporaryPath a(QStringLiteral("zip"));
        TQTemporaryPath b;
        ASSERT_TRUE(a.isValid() && b.isValid());
        // The argument becomes the file extension; without one the extension is literally
        // "extension".
        EXPECT_TRUE(a.path().endsWith(QStringLiteral("/kavrit_temp.zip")));
        EXPECT_TRUE(b.path().endsWith(QStringLiteral("/kavrit_temp.extension")));
        EXPECT_NE(QFileInfo(a.path()).path(), QFileInfo(b.path()).path());
        EXPECT_FALSE(QFileInfo::exists(a.path()));
        // Kept in a variable outside the block, since the object that knows the folder is
        // destroyed before the last check.
        folder = QFileInfo(a.path()).path();
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
        // The mask drops the file type bits and leaves the permissions: full access for the owner
        // and none for others.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // Leaves a file in the folder, so that the removal has to cope with a folder that is not
        // empty.
        ASSERT_TRUE(ziptest::writeBytes(a.path(), "x"));
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
}

}  // namespace kavrit
