/*
 * Checks the update download from the mirrors through signature and unpacking to the cleanup of
 * the work folder. Zip archives are built in memory and signed with an Ed25519 key made for the
 * test, and a loopback server publishes each archive with its signature beside it. The downloader
 * tries mirrors until one yields a verified archive and reports once through a callback. The tests
 * then look at that result, the error text, the requests received and what is left on disk.
 */
#include "app/shell/TQUpdateDownloader.h"
#include "app/shell/tests/LoopbackServer.h"

#include "base/zip/CRC32.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

#include <openssl/evp.h>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using nettest::LoopbackReply;
using nettest::LoopbackServer;

// A stored (uncompressed) zip of the entries, names written as given.
QByteArray storedZip(const std::vector<std::pair<QByteArray, QByteArray>>& entries) {
    // Writes the low byte first, as zip requires: 0x04034b50 comes out as 50 4b 03 04. The comma
    // operators below run from left to right, so the order of the calls is the order of the
    // fields.
    const auto le = [](QByteArray& out, std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    // Local headers and data go straight into zip, while the central directory grows beside it and
    // is appended after the last entry.
    QByteArray zip;
    QByteArray directory;
    for (const auto& [name, data] : entries) {
        const std::uint32_t crc = kavrit::crc(reinterpret_cast<const unsigned char*>(data.constData()),
                                              static_cast<std::size_t>(data.size()));
        // Taken before the entry is written, because the directory record must point to the start
        // of the local header.
        const auto offset = static_cast<std::uint64_t>(zip.size());
        // These 26 bytes are the same in the local header and the directory record, so they are
        // built once. The size is written twice since stored data is as large packed as unpacked.
        QByteArray common;
        le(common, 20, 2), le(common, 0, 2), le(common, 0, 2), le(common, 0, 4);
        le(common, crc, 4), le(common, data.size(), 4), le(common, data.size(), 4);
        le(common, name.size(), 2), le(common, 0, 2);
        le(zip, 0x04034b50, 4);
        zip += common + name + data;
        // The high byte 3 marks a Unix host, which makes the upper half of the attributes below a
        // Unix file mode. That is why the modes are shifted by 16 bits.
        le(directory, 0x02014b50, 4), le(directory, 0x031e, 2);
        directory += common;
        le(directory, 0, 2), le(directory, 0, 2), le(directory, 0, 2);
        le(directory, name.endsWith('/') ? 040755ull << 16 : 0100644ull << 16, 4), le(directory, offset, 4);
        directory += name;
    }
    // The closing record needs the position where the directory begins, so it is taken before the
    // directory is appended.
    const auto start = static_cast<std::uint64_t>(zip.size());
    zip += directory;
    le(zip, 0x06054b50, 4), le(zip, 0, 2), le(zip, 0, 2), le(zip, entries.size(), 2), le(zip, entries.size(), 2);
    le(zip, directory.size(), 4), le(zip, start, 4), le(zip, 0, 2);
    return zip;
}

// Holds a fresh Ed25519 key pair, owned by the object and freed in its destructor. Two signers
// have different keys, which gives a test a signature by a stranger.
class Signer {
public:
    Signer() {
        EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(context);
        EVP_PKEY_keygen(context, &key_);
        EVP_PKEY_CTX_free(context);
    }
    ~Signer() { EVP_PKEY_free(key_); }
    // Returns the raw 32 key bytes, without PEM or DER wrapping, in the form the downloader
    // options take.
    QByteArray publicKey() const {
        QByteArray raw(32, 0);
        size_t size = 32;
        EVP_PKEY_get_raw_public_key(key_, reinterpret_cast<unsigned char*>(raw.data()), &size);
        return raw;
    }
    QByteArray sign(const QByteArray& data) const {
        QByteArray signature(64, 0);
        size_t size = 64;
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        // Ed25519 does its own hashing, so no digest is named here, and the data must be passed in
        // one call instead of in pieces. The signature is 64 bytes long.
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_);
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(data.constData()), static_cast<size_t>(data.size()));
        EVP_MD_CTX_free(context);
        return signature;
    }

private:
    EVP_PKEY* key_ = nullptr;
};

TEST(UpdateDownloadTexts, RemainingTimeAndProgress) {
    struct Case {
        double seconds;
        const char* text;
    };
    // 3700 seconds leave 100 after the hour, shown as 2 minutes, yet 90 seconds show as one
    // minute. 59.6 is still below a minute and rounds to 60 seconds. The texts with hours end in a
    // space, which belongs to the expected value.
    for (const Case c : {Case{3700, "one hour and 2 minutes remaining "}, Case{90, "one minute remaining"},
                         Case{7260, "2 hours and 1 minutes remaining "}, Case{59.6, "60 seconds remaining"},
                         Case{600, "10 minutes remaining"}}) {
        EXPECT_EQ(TQDownloadTimeEstimationString(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
    }
    EXPECT_EQ(TQDownloadProgressString(5, std::nullopt, 2), u"?");
    // 1,048,576 bytes in 2 seconds are 524,288 a second, or 512 KB. With no time elapsed the rate
    // shows as 0, so there is no division by zero.
    EXPECT_EQ(TQDownloadProgressString(1048576, 4194304, 2), u"1.0 of 4.0 MB (512 KB/sec)");
    EXPECT_EQ(TQDownloadProgressString(0, 100, 0), u"0.0 of 0.0 MB (0 KB/sec)");
    // 25 bytes in 5 seconds make 5 a second, and the 75 left need 15 seconds. Without bytes so far
    // there is no rate, and without a total no remainder; both give -1.
    EXPECT_EQ(TQRemainingDownloadTime(25, 100, 5), 15);
    EXPECT_EQ(TQRemainingDownloadTime(0, 100, 5), -1);
    EXPECT_EQ(TQRemainingDownloadTime(25, std::nullopt, 5), -1);
}

TEST(UpdateArchive, UnpackingRefusesEntriesOutsideTheFolder) {
    QTemporaryDir root;
    struct Case {
        QByteArray name;
        bool unpacks;
    };
    // The third name starts inside the expected folder and climbs two levels, which would put it
    // next to the output folder, where the last check looks.
    for (const Case& c : {Case{"kavrit_update/bin/kavrit", true}, Case{"../evil", false},
                          Case{"kavrit_update/../../evil", false}, Case{"/tmp/evil", false}}) {
        const QString zipPath = root.filePath("a.zip");
        QFile zip(zipPath);
        ASSERT_TRUE(zip.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Each archive starts with a harmless folder entry. The output must still be empty after a
        // refusal, so a bad later entry may not leave that folder behind.
        zip.write(storedZip({{"kavrit_update/", {}}, {c.name, "payload"}}));
        zip.close();
        const QString folder = root.filePath("out");
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkdir(folder));
        EXPECT_EQ(TQUnpackUpdateArchive(zipPath, folder), c.unpacks) << c.name.toStdString();
        EXPECT_EQ(QDir(folder).isEmpty(), !c.unpacks) << "a refused archive leaves nothing";
        EXPECT_FALSE(QFileInfo::exists(root.filePath("evil")));
    }
}

class UpdateDownload : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(work.isValid()); }
    // The signature is served at the archive's path with ".sig" added, where the downloader looks
    // for it.
    void publish(const QByteArray& path, const QByteArray& archive, const QByteArray& signature) {
        server.reply(path, {.body = archive});
        server.reply(path + ".sig", {.body = signature});
    }
    TQKavritUpdateInfo mirrors(const QStringList& paths) const {
        TQKavritUpdateInfo info;
        // The path doubles as the mirror's name, so tests can recognise it in triedMirrors and in
        // the status message.
        for (const QString& path : paths) info.downloadURLs.push_back({.urlName = path, .url = server.url(path)});
        return info;
    }
    // Runs the event loop until the callback has set the result. If the wait times out the result
    // stays empty, which equals neither true nor false, so the caller's check fails as well.
    std::optional<bool> run(TQUpdateDownloader& downloader, const TQKavritUpdateInfo& info) {
        std::optional<bool> result;
        downloader.downloadUpdateWithInfo(info, [&](bool ready) { result = ready; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
        return result;
    }
    TQUpdateDownloaderOptions options() {
        return {.network = &network, .publicKey = signer.publicKey(), .temporaryParent = work.path(), .now = {}};
    }

    QTemporaryDir work;
    QNetworkAccessManager network;
    LoopbackServer server;
    Signer signer;
    const QByteArray archive = storedZip({{"kavrit_update/", {}}, {"kavrit_update/kavrit", "new program"}});
};

TEST_F(UpdateDownload, TwoFailingMirrorsOfThreeStillSucceedInAnyOrder) {
    publish("/good.zip", archive, signer.sign(archive));
    server.reply("/broken.zip", {.status = 500});
    for (int round = 0; round < 6; ++round) {
        TQUpdateDownloader downloader(options());
        ASSERT_EQ(run(downloader, mirrors({"/missing.zip", "/broken.zip", "/good.zip"})), true)
            << downloader.lastError().toStdString();
        // Success ends the search, so whatever order the mirrors are tried in, the good one must
        // be the last.
        EXPECT_EQ(downloader.triedMirrors().last(), u"/good.zip");
        // The reported path is the kavrit_update folder itself, so the program is found directly
        // below it.
        QFile program(downloader.expandedArchiveFolderPath() + "/kavrit");
        ASSERT_TRUE(program.open(QIODevice::ReadOnly));
        EXPECT_EQ(program.readAll(), "new program");
    }
}

TEST_F(UpdateDownload, NothingUnverifiedIsKept) {
    Signer stranger;
    const QByteArray noFolder = storedZip({{"other/kavrit", "x"}});
    struct Case {
        const char* label;
        QByteArray archive;
        QByteArray signature;
    };
    // The first three have a good archive and a wrong signature, the last a good signature and the
    // wrong content. Cutting the signature to 40 of its 64 bytes tests its length.
    const Case cases[] = {
        {"signed by another key", archive, stranger.sign(archive)},
        {"signature of other data", archive, signer.sign(noFolder)},
        {"truncated signature", archive, signer.sign(archive).left(40)},
        {"no kavrit_update folder", noFolder, signer.sign(noFolder)},
    };
    for (const Case& c : cases) {
        publish("/u.zip", c.archive, c.signature);
        TQUpdateDownloader downloader(options());
        EXPECT_EQ(run(downloader, mirrors({"/u.zip"})), false) << c.label;
        EXPECT_EQ(downloader.lastError(), u"The update could not be verified") << c.label;
        EXPECT_TRUE(downloader.expandedArchiveFolderPath().isEmpty());
        // The downloader still exists here, so the files must have been removed on failure and not
        // by its destructor.
        EXPECT_TRUE(QDir(work.path()).isEmpty()) << c.label;
    }
}

TEST_F(UpdateDownload, CancelDuringTheFirstMirrorTriesNoOtherAndLeavesNothing) {
    server.reply("/slow.zip", {.hang = true});
    server.reply("/slow2.zip", {.hang = true});
    TQUpdateDownloader downloader(options());
    std::optional<bool> result;
    downloader.downloadUpdateWithInfo(mirrors({"/slow.zip", "/slow2.zip"}), [&](bool ready) { result = ready; });
    // Waiting for the first request makes sure that cancel strikes a download already under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }));
    EXPECT_TRUE(downloader.progressBar().indeterminate) << "waiting for the response";
    downloader.cancel();
    // No event loop runs in between, so the callback has to be called before cancel returns.
    EXPECT_EQ(result, false);
    EXPECT_TRUE(downloader.wasCanceled());
    // Gives a wrongly started second mirror time to reach the server before the requests are
    // counted.
    QTest::qWait(50);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(QDir(work.path()).isEmpty());
}

// An archive past the size limit, announced or without end, is refused on the way in and nothing
// of it is left in the work folder.
TEST_F(UpdateDownload, AnArchiveOverTheLimitIsRefusedAndRemoved) {
    const QByteArray big = archive + QByteArray(200'000, 'z');
    server.reply("/announced.zip", {.body = big});
    server.reply("/endless.zip", {.body = big, .sendLength = false});
    for (const char* path : {"/announced.zip", "/endless.zip"}) {
        // The signature matches the oversized archive, so the size limit is the one reason left to
        // refuse it.
        server.reply(QByteArray(path) + ".sig", {.body = signer.sign(big)});
        TQUpdateDownloaderOptions limited = options();
        limited.archiveLimits.mostBytes = 100'000;
        TQUpdateDownloader downloader(limited);
        EXPECT_EQ(run(downloader, mirrors({QString::fromLatin1(path)})), false) << path;
        EXPECT_TRUE(downloader.lastError().contains(u"more than 100000 bytes")) << downloader.lastError().toStdString();
        EXPECT_TRUE(QDir(work.path()).isEmpty()) << path;
    }
}

TEST_F(UpdateDownload, WithoutALengthTheBarStaysIndeterminate) {
    server.reply("/u.zip", {.body = archive, .sendLength = false});
    server.reply("/u.zip.sig", {.body = signer.sign(archive)});
    std::vector<TQUpdateProgressBar> bars;
    QStringList messages;
    TQUpdateDownloader downloader(options());
    QObject::connect(&downloader, &TQUpdateDownloader::changed, &downloader, [&] {
        // The signal also comes in other states, so bars and messages are collected during
        // Receiving alone.
        if (downloader.status() == TQUpdateDownloaderStatus::Receiving) {
            bars.push_back(downloader.progressBar());
            messages << downloader.statusMessage();
        }
    });
    EXPECT_EQ(run(downloader, mirrors({"/u.zip"})), true);
    // Without this check the loop below could pass on an empty list, and last() needs at least one
    // message.
    ASSERT_FALSE(bars.empty());
    for (const TQUpdateProgressBar& bar : bars) EXPECT_TRUE(bar.indeterminate);
    EXPECT_TRUE(messages.last().startsWith(u"Downloading update from \"/u.zip\", ? - "))
        << messages.last().toStdString();
}

}  // namespace
}  // namespace kavrit
