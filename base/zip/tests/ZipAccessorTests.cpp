/*
 * Exercises the accessor from both of its sources, a path on disk and bytes in memory, and through
 * its static one-call helpers. An accessor remembers the entries it has read and the first failure
 * it met, so the order of requests inside a test is part of what is tested. Archives are built in
 * memory by the ziptest helpers, then damaged or read under tight limits to bring a request to one
 * particular error code.
 */
#include "base/zip/TQZipAccessor.h"

#include "base/zip/tests/ZipTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// The order counts, because file lists are compared with the names in exactly this sequence. The
// folder and the last entry both have no content, so only the trailing slash tells them apart.
const std::vector<ziptest::RawEntry> kEntries = {
    {"word/", ""},
    {"word/document.xml", "<w:document/>"},
    {"[Content_Types].xml", "<Types/>"},
    {"empty", ""},
};

}  // namespace

TEST(ZipAccessor, ListsAndReadsEntriesAndKeepsWhatItRead) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("doc.docx"));
    const QByteArray zip = ziptest::makeZip(kEntries);
    ASSERT_TRUE(ziptest::writeBytes(path, zip));
    const QStringList names{QStringLiteral("word/"), QStringLiteral("word/document.xml"),
                            QStringLiteral("[Content_Types].xml"), QStringLiteral("empty")};

    // Starts from a value other than NoError, so that a call which leaves the code untouched on
    // success does not pass the check.
    auto code = TQZipAccessor::ErrorCode(-1);
    EXPECT_EQ(TQZipAccessor::extractFileListFromArchive(path, &code), names);
    EXPECT_EQ(code, TQZipAccessor::ErrorCode::NoError);
    EXPECT_EQ(TQZipAccessor::extractFileAtPathFromArchive(QStringLiteral("[Content_Types].xml"), path, &code),
              QByteArray("<Types/>"));

    // The same expectations hold for both sources, and each accessor starts with nothing read.
    for (Ref<TQZipAccessor> accessor : {makeRef<TQZipAccessor>(path), TQZipAccessor::withZipData(zip)}) {
        Error error;
        EXPECT_EQ(accessor->fileList(&error), names);
        EXPECT_EQ(accessor->fileWithPath(QStringLiteral("word/document.xml"), &error), QByteArray("<w:document/>"));
        EXPECT_EQ(accessor->fileWithPath(QStringLiteral("empty"), &error), QByteArray());
        // A name that is not in the archive gives nullopt, where an empty entry gives an empty
        // array. It does not count as a failure: the accessor keeps NoError and goes on answering.
        EXPECT_EQ(accessor->fileWithPath(QStringLiteral("missing"), &error), std::nullopt);
        EXPECT_EQ(accessor->error(), TQZipAccessor::ErrorCode::NoError);
        EXPECT_FALSE(error.isSet());
        Ref<const Dictionary> dir = accessor->directory();
        ASSERT_TRUE(dir);
        // This accessor has not been asked for this entry, so looking it up gives null, while the
        // entry read above carries its bytes. Reading it earlier in the loop would break this
        // check.
        EXPECT_TRUE(isNull(dir->objectForKey(QStringLiteral("[Content_Types].xml"))));
        EXPECT_EQ(dir->valueForKey<Data>(QStringLiteral("word/document.xml"))->bytes(), "<w:document/>");
    }

    // An entry read once is answered from memory, even with the archive gone.
    TQZipAccessor accessor(path);
    EXPECT_TRUE(accessor.fileWithPath(QStringLiteral("word/document.xml"), nullptr));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(accessor.fileWithPath(QStringLiteral("word/document.xml"), nullptr), QByteArray("<w:document/>"));
    Error error;
    // This entry was not read before the file went away, so it needs the archive and fails on
    // opening it.
    EXPECT_FALSE(accessor.fileWithPath(QStringLiteral("[Content_Types].xml"), &error));
    EXPECT_EQ(error.code(), std::int64_t(TQZipAccessor::ErrorCode::CantOpenArchive));

    // An archive without entries is valid and lists as an empty list, not as nullopt.
    EXPECT_EQ(TQZipAccessor::withZipData(ziptest::makeZip({}))->fileList(nullptr), QStringList());
}

TEST(ZipAccessor, KeepsTheFirstFailure) {
    const struct {
        const char* what;
        QByteArray zip;
        const char* entry;
        TQZipAccessor::ErrorCode code;
    } cases[] = {
        {"not a zip", "PK but nothing more", "word/document.xml", TQZipAccessor::ErrorCode::CantOpenArchive},
        {"CRC mismatch", {}, "word/document.xml", TQZipAccessor::ErrorCode::CantCloseCurrentItem},
    };
    for (auto c : cases) {
        // An empty array marks the case whose bytes are built here. The entry is stored
        // uncompressed, so its text can be found in the archive. Offset 3 is the "d" of
        // "document": the length stays right and only the checksum is wrong, which shows when the
        // entry is closed after reading.
        if (c.zip.isEmpty()) {
            c.zip = ziptest::makeZip({{"word/document.xml", "<w:document/>", 0, 0}, {"other", "x"}});
            c.zip[c.zip.indexOf("<w:document/>") + 3] = 'X';
        }
        Ref<TQZipAccessor> accessor = TQZipAccessor::withZipData(c.zip);
        Error error;
        EXPECT_FALSE(accessor->fileWithPath(QString::fromLatin1(c.entry), &error)) << c.what;
        EXPECT_EQ(error.domain(), kTQZipAccessorErrorDomain);
        EXPECT_EQ(error.code(), std::int64_t(c.code)) << c.what;
        EXPECT_EQ(error.userInfo()->stringForKey(TQZipAccessor::kFailureReasonKey),
                  TQZipAccessor::errorStringFromErrorCode(c.code));
        // Every later request fails the same way.
        error = Error();
        EXPECT_FALSE(accessor->fileList(&error));
        EXPECT_EQ(error.code(), std::int64_t(c.code));
        // In the CRC case this entry is intact, yet it is refused because the accessor has already
        // failed.
        EXPECT_FALSE(accessor->fileWithPath(QStringLiteral("other"), &error));
        EXPECT_EQ(accessor->error(), c.code);
        EXPECT_FALSE(accessor->directory());
    }

    auto code = TQZipAccessor::ErrorCode::NoError;
    EXPECT_FALSE(TQZipAccessor::extractFileListFromArchive(QStringLiteral("/nonexistent.zip"), &code));
    EXPECT_EQ(code, TQZipAccessor::ErrorCode::CantOpenArchive);
    // The plain numbers are pinned because they reach callers as the code of an Error. A number
    // without a text, such as 9, gives an empty string.
    EXPECT_EQ(TQZipAccessor::errorStringFromErrorCode(TQZipAccessor::ErrorCode(1)),
              QStringLiteral("Can't open zip archive"));
    EXPECT_EQ(TQZipAccessor::errorStringFromErrorCode(TQZipAccessor::ErrorCode(7)),
              QStringLiteral("Cant close current zip item"));
    EXPECT_EQ(TQZipAccessor::errorStringFromErrorCode(TQZipAccessor::ErrorCode(9)), QString());
}

TEST(ZipAccessor, KeepsWithinItsLimitsAndRefusesEntriesSharingData) {
    constexpr std::int64_t kMiB = std::int64_t(1) << 20;
    using Code = TQZipAccessor::ErrorCode;
    // The copies are separate names over the same compressed data. They claim 100 MiB together,
    // below the 200 MiB allowed in their case, so only the sharing can be the reason for refusal.
    const QByteArray overlapping = ziptest::withDirectoryCopies(ziptest::zipOfZeros(kMiB, "e0000000"), 100);
    const QByteArray distinct = ziptest::makeZip({{"a", QByteArray(kMiB, 'a')}, {"b", QByteArray(kMiB, 'b')}});
    // Limits are given per entry, then for the entries together. Two entries of 1 MiB fit 2 MiB
    // exactly; with one byte less the first still fits and the second is refused.
    const struct {
        const char* what;
        QByteArray zip;
        ReadLimits limits;
        Code second;  // reading the second entry after the first
    } cases[] = {
        {"within the limits", distinct, {kMiB, 2 * kMiB}, Code::NoError},
        {"what is kept passes the limit", distinct, {kMiB, 2 * kMiB - 1}, Code::CantReadCurrentItem},
        {"entries sharing their data", overlapping, {kMiB, 200 * kMiB}, Code::CantReadCurrentItem},
    };
    for (const auto& c : cases) {
        Ref<TQZipAccessor> accessor = TQZipAccessor::withZipData(c.zip);
        // Set before the first read, so that both entries are counted against them.
        accessor->setReadLimits(c.limits);
        const std::optional<QStringList> names = accessor->fileList(nullptr);
        ASSERT_TRUE(names && names->size() >= 2) << c.what;
        // The first entry is readable in all three cases, since neither the total nor the shared
        // data can be exceeded or noticed until a second one is read.
        EXPECT_EQ(accessor->fileWithPath(names->at(0), nullptr)->size(), kMiB) << c.what;
        Error error;
        EXPECT_EQ(bool(accessor->fileWithPath(names->at(1), &error)), c.second == Code::NoError) << c.what;
        EXPECT_EQ(accessor->error(), c.second) << c.what;
        if (c.second != Code::NoError) {
            EXPECT_EQ(error.code(), std::int64_t(c.second)) << c.what;
        }
    }

    Ref<TQZipAccessor> small = TQZipAccessor::withZipData(distinct);
    // The total is ample here, so the refusal comes from the per-entry limit, one byte short of
    // the entry.
    small->setReadLimits({kMiB - 1, 4 * kMiB});
    EXPECT_FALSE(small->fileWithPath(QStringLiteral("a"), nullptr));
    EXPECT_EQ(small->error(), Code::CantReadCurrentItem);
}

}  // namespace kavrit
