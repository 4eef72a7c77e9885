// Documents saved as one zipped file and opened again, end to end through the zip layer.
#include "base/archive/tests/ArchiveTestSupport.h"
#include "base/zip/tests/ZipTestSupport.h"

#include "base/zip/TQFileWrapperAdditions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {

using namespace archivetest;

namespace {

// Names listed by `unzip -l`, in archive order; nothing when unzip is not installed.
std::optional<QStringList> unzipListing(const QString& zipPath) {
    const std::optional<QByteArray> out = ziptest::runTool(QStringLiteral("unzip"), {"-l", zipPath});
    if (!out) return std::nullopt;
    QStringList names;
    for (const QString& line : QString::fromUtf8(*out).split(QLatin1Char('\n'))) {
        const QStringList cols = line.simplified().split(QLatin1Char(' '));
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

        const QString path = tmp.filePath(QStringLiteral("document.kavrit"));
        Error error;
        ASSERT_TRUE(zipped->writeToPath(path, true, &error)) << error.description().toStdString();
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

}  // namespace kavrit
