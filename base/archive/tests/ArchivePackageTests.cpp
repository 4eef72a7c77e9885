// Documents saved as one zipped file and opened again, end to end through the zip layer.
#include "base/archive/tests/ArchiveTestSupport.h"
#include "base/zip/tests/ZipTestSupport.h"

#include "base/zip/TQFileWrapperAdditions.h"
#include "base/zip/ZipEntries.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {

using namespace archivetest;

namespace {

// Names listed by `unzip -l`, in archive order; nothing when unzip is not installed.
std::optional<QStringList> unzipListing(const QString& zipPath) {
    // runTool gives no value when the tool cannot be run; that is passed on as nullopt, so a
    // caller can tell "not listed" from an empty listing.
    const std::optional<QByteArray> out = ziptest::runTool(QStringLiteral("unzip"), {"-l", zipPath});
    if (!out) return std::nullopt;
    QStringList names;
    for (const QString& line : QString::fromUtf8(*out).split(QLatin1Char('\n'))) {
        const QStringList cols = line.simplified().split(QLatin1Char(' '));
        // An entry row reads size, date, time, name, as in "120 2024-01-02 10:30 main.xml". Asking
        // for a dash in the second column and a colon in the third drops the heading, the ruled
        // lines and the totals. The name is everything from the fourth column on, joined again
        // because it may hold spaces.
        if (cols.size() >= 4 && cols[1].contains(QLatin1Char('-')) && cols[2].contains(QLatin1Char(':')))
            names << cols.mid(3).join(QLatin1Char(' '));
    }
    return names;
}

}  // namespace

TEST(ArchivePackage, ZipsIntoOneFileAndOpensAgain) {
    QTemporaryDir tmp;
    struct Case {
        const char* what;
        Ref<TestDocument> document;
        QStringList listing;
    };
    auto plain = sampleDocument();
    plain->images.clear();
    const Case cases[] = {
        // The package of main.xml alone gets the empty ".wuntar" beside it.
        {"no images", plain, {QStringLiteral(".wuntar"), QStringLiteral("main.xml")}},
        {"images",
         sampleDocument(),
         {QStringLiteral("Images/"), QStringLiteral("Images/IMG-0.png"), QStringLiteral("Images/IMG-1.png"),
          QStringLiteral("main.xml")}},
    };
    for (const Case& c : cases) {
        const Ref<FileWrapper> package = TQXMLArchiver::archivedFileWrapperWithRootObject<TestArchiver>(*c.document);
        const Ref<FileWrapper> zipped = fileWrapperByZipping(*package);
        ASSERT_TRUE(zipped->isRegularFile()) << c.what;

        // Both cases use this one path, so the second also checks saving over an existing file.
        const QString path = tmp.filePath(QStringLiteral("document.kavrit"));
        Error error;
        ASSERT_TRUE(zipped->writeToPath(path, true, &error)) << error.description().toStdString();
        // Without unzip only the listing check is skipped; the round trip below still runs.
        if (const std::optional<QStringList> listed = unzipListing(path)) {
            EXPECT_EQ(*listed, c.listing) << c.what;
        }

        const Ref<FileWrapper> opened = FileWrapper::readFromPath(path, &error);
        ASSERT_TRUE(opened) << c.what;
        const ObjectRef root = readPackage(fileWrapperByUnzipping(*opened), &error);
        ASSERT_TRUE(root) << c.what << ": " << error.description().toStdString();
        EXPECT_TRUE(root->isEqual(*c.document)) << c.what;
    }
}

TEST(ArchivePackage, AZippedPackagesBinaryFilesAreExpandedOnceAskedFor) {
    constexpr qsizetype kMiB = qsizetype(1) << 20;
    // The edit runs on the folder package before it is zipped, so whatever it adds becomes an
    // ordinary entry of the zip.
    const auto zippedPackageOf = [](const TestDocument& document, const std::function<void(FileWrapper&)>& edit = {}) {
        const Ref<FileWrapper> package = TQXMLArchiver::archivedFileWrapperWithRootObject<TestArchiver>(document);
        if (edit) edit(*package);
        return fileWrapperByZipping(*package);
    };

    // Read as it is, a zipped package gives what its folder gives.
    const Ref<TestDocument> document = sampleDocument();
    Error error;
    // Unlike the test above, this hands over the zip itself, without fileWrapperByUnzipping.
    const ObjectRef root = readPackage(zippedPackageOf(*document), &error);
    ASSERT_TRUE(root) << error.description().toStdString();
    EXPECT_TRUE(root->isEqual(*document));

    // A document that asks for no binary file leaves one in its folder unexpanded.
    const Ref<TestDocument> plain = sampleDocument();
    plain->images.clear();
    const Ref<FileWrapper> unused = zippedPackageOf(*plain, [&](FileWrapper& package) {
        const Ref<FileWrapper> images = FileWrapper::directoryWithFileWrappers();
        images->setPreferredFilename(QStringLiteral("Images"));
        images->addRegularFileWithContents(QByteArray(8 * kMiB, 'x'), QStringLiteral("IMG-9.png"));
        package.addFileWrapper(images);
    });
    // The counter keeps running across reads, so only the difference over this one read counts.
    // Expanding IMG-9.png would add 8 MiB, far above the 1 MiB allowed below, while main.xml alone
    // stays well under it.
    const std::uint64_t before = TQZipBytesExpanded();
    const ObjectRef plainRoot = readPackage(unused, &error);
    ASSERT_TRUE(plainRoot) << error.description().toStdString();
    EXPECT_TRUE(plainRoot->isEqual(*plain));
    EXPECT_LT(TQZipBytesExpanded() - before, std::uint64_t(kMiB));

    // One asked for whose data is damaged fails the read, naming it.
    QByteArray bytes = zippedPackageOf(*document)->regularFileContents();
    const QByteArray name = "Images/IMG-0.png";
    // In a zip the name follows 30 fixed bytes in the local header and 46 in the central directory
    // record. The first match is the local one, and the second search starts just past it. A name
    // that is not found gives -1 - 30 = -31, which the assertions below stop before any byte is
    // touched.
    const qsizetype local = bytes.indexOf(name) - 30;
    const qsizetype central = bytes.indexOf(name, local + 30 + name.size()) - 46;
    ASSERT_GT(local, 0);
    ASSERT_GT(central, local);
    // The CRC-32 starts at byte 14 of the local header and byte 16 of the central record. Both
    // copies get the same change, so they still agree with each other and only the comparison with
    // the expanded data can fail. XOR with a nonzero value is certain to alter the byte.
    for (const qsizetype crc : {local + 14, central + 16}) bytes[crc] = char(bytes[crc] ^ 0x5A);
    EXPECT_FALSE(readPackage(FileWrapper::regularFileWithContents(bytes), &error));
    EXPECT_EQ(error.text(),
              QStringLiteral("Could not read \"Images/IMG-0.png\": its data in the package is damaged (error = 7)"));
}

}  // namespace kavrit
