/*
 * Checks the CRC-32, the default deflate level and gzip coding against outside references: known
 * checksums, zlib itself and, where installed, the gzip tool. Inputs are random bytes, which
 * hardly compress, and repeated text, which compresses well. The failure tests start from one good
 * gzip stream and alter it at known places: a 10-byte header, the deflate data and an 8-byte
 * trailer.
 */
#include "base/zip/CRC32.h"
#include "base/zip/TQDeflateDefaultLevel.h"
#include "base/zip/TQNSDataZip.h"

#include "base/zip/tests/ZipTestSupport.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

namespace kavrit {

namespace {

// The same seed gives the same bytes on each run, so a failure can be repeated. The bound is
// exclusive, which makes the values 0 to 255.
QByteArray randomBytes(qsizetype n, quint32 seed) {
    QRandomGenerator gen(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) b[i] = char(gen.bounded(256));
    return b;
}

QByteArray repetitiveText(qsizetype n) {
    QByteArray b;
    while (b.size() < n) b += "<paragraph style='Body'>The quick brown fox. </paragraph>\n";
    b.truncate(n);
    return b;
}

// The leading colons select zlib's function. Without them the name would find the crc32 of this
// namespace, and the test would compare that with itself.
std::uint32_t zlibCRC(const QByteArray& b) {
    return std::uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size())));
}

// Lowest byte first, as the gzip trailer stores its numbers: 0x01020304 becomes 04 03 02 01.
QByteArray le32(std::uint32_t v) {
    QByteArray b;
    for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF);
    return b;
}

}  // namespace

TEST(ZipCRC32, MatchesTheStandardChecksum) {
    EXPECT_EQ(crc32(QByteArray()), 0u);
    EXPECT_EQ(crc32(QByteArray("123456789")), 0xCBF43926u);
    EXPECT_EQ(crc32(QByteArray("a")), 0xE8B7BE43u);
    const QByteArray data = randomBytes(100000, 7);
    EXPECT_EQ(crc32(data), zlibCRC(data));
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    // A checksum can be taken in pieces: the result for the first 12345 bytes is the starting
    // value for the remaining 87655, and the outcome equals that of one pass.
    EXPECT_EQ(update_crc(crc(p, 12345), p + 12345, std::size_t(data.size() - 12345)), crc32(data));
    EXPECT_EQ(crc_table()[1], 0x77073096u);
}

// A deflate stream started at zlib's default level is compressed at the programs' default; one
// started at a level of its own keeps it.
TEST(ZipDeflate, TheDefaultLevelIsTheProgramsOwn) {
    // The input has to compress differently at different levels, or the inequality below would
    // prove nothing.
    const QByteArray text = repetitiveText(200000) + randomBytes(2000, 7);
    auto compressed = [&](int level, bool withDefaults) {
        // Both branches set up the same stream except for the call used: deflateInit stands for
        // the window, memory and strategy values spelled out for deflateInit2. Any difference in
        // the output therefore comes from the level.
        z_stream stream{};
        const int started = withDefaults ? deflateInit(&stream, level)
                                         : deflateInit2(&stream, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        EXPECT_EQ(started, Z_OK);
        // deflateBound gives room for the worst case, so a single call with Z_FINISH reaches the
        // end of the stream.
        QByteArray out(int(deflateBound(&stream, uLong(text.size()))), Qt::Uninitialized);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        stream.avail_in = uInt(text.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
        out.truncate(qsizetype(stream.total_out));
        deflateEnd(&stream);
        return out;
    };
    const QByteArray byDefault = compressed(Z_DEFAULT_COMPRESSION, true);
    EXPECT_EQ(byDefault, compressed(kTQDeflateDefaultLevel, false));
    // Level 6 is what zlib itself takes for its default, so this shows that the replacement is in
    // effect.
    EXPECT_NE(byDefault, compressed(6, false));
    for (const int level : {1, 6, 9}) EXPECT_EQ(compressed(level, true), compressed(level, false)) << level;
}

TEST(ZipGzip, CompressWritesTheFixedHeaderAndTrailerAndRoundTrips) {
    // Empty input gives empty output in both directions, with no header or trailer around it.
    EXPECT_EQ(gzip_compress(QByteArray()), QByteArray());
    EXPECT_EQ(gzip_expand(QByteArray()), QByteArray());

    for (const QByteArray& data :
         {QByteArray("x"), randomBytes(16384, 1), randomBytes(70000, 2), repetitiveText(2 << 20)}) {
        const std::optional<QByteArray> gz = gzip_compress(data);
        ASSERT_TRUE(gz);
        EXPECT_EQ(gz->left(10), QByteArray("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10));
        // The trailer holds the checksum and then the length of the uncompressed data, four bytes
        // each.
        EXPECT_EQ(gz->right(8), le32(crc32(data)) + le32(std::uint32_t(data.size())));
        EXPECT_EQ(gzip_expand(*gz), data) << data.size();
    }
}

TEST(ZipGzip, ExpandsWhatTheGzipToolWritesWithAndWithoutAName) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("main.xml"));
    const QByteArray xml = repetitiveText(300000);
    ASSERT_TRUE(ziptest::writeBytes(path, xml));

    const std::optional<QByteArray> noName = ziptest::runTool(QStringLiteral("gzip"), {"-c", "-n", path});
    const std::optional<QByteArray> named = ziptest::runTool(QStringLiteral("gzip"), {"-c", "-9", path});
    if (!noName || !named) GTEST_SKIP() << "gzip is not installed";
    EXPECT_EQ(noName->at(3), 0);
    EXPECT_EQ(named->at(3) & 0x08, 0x08);  // the file name follows the fixed header
    EXPECT_TRUE(named->mid(10).startsWith("main.xml\0"));
    EXPECT_EQ(gzip_expand(*noName), xml);
    EXPECT_EQ(gzip_expand(*named), xml);

    // For an empty file the tool still writes a full header and trailer. Expanding that has to
    // give an empty array, not a failure.
    ASSERT_TRUE(ziptest::writeBytes(path, QByteArray()));
    const std::optional<QByteArray> empty = ziptest::runTool(QStringLiteral("gzip"), {"-c", path});
    ASSERT_TRUE(empty);
    EXPECT_EQ(gzip_expand(*empty), QByteArray());

    // And the tool reads what gzip_compress writes.
    ASSERT_TRUE(ziptest::writeBytes(path + QStringLiteral(".gz"), *gzip_compress(xml)));
    EXPECT_EQ(ziptest::runTool(QStringLiteral("gzip"), {"-d", "-c", path + QStringLiteral(".gz")}), xml);
}

TEST(ZipGzip, ExpandReadsOptionalHeaderFieldsAndConcatenatedMembers) {
    const QByteArray data = repetitiveText(5000);
    const QByteArray member = *gzip_compress(data);
    // Skips the fixed header, so that the same compressed data can follow a handmade one.
    const QByteArray body = member.mid(10);  // deflate data and trailer

    QByteArray header("\x1F\x8B\x08", 3);
    header += char(0x04 | 0x08 | 0x10 | 0x02);  // extra, name, comment, header CRC
    header += QByteArray("\x10\x32\x54\x76\x00\x0B", 6);
    // The extra field starts with its length, 3, low byte first. The literal is split because a, b
    // and c are hex digits and would otherwise be read as part of the escape before them. Explicit
    // sizes keep the zero bytes in this and the neighbouring fields.
    header += QByteArray("\x03\x00"
                         "abc",
                         5);
    // Nine bytes are the eight of the name and the zero that ends it; the comment below is closed
    // the same way.
    header += QByteArray("main.xml\0", 9);
    header += QByteArray("a comment\0", 10);
    // Covers all the header bytes before it, so it must be computed after the last field has been
    // added. Only the low 16 bits of the CRC-32 are stored, low byte first.
    const std::uint32_t hcrc = crc32(header) & 0xFFFF;
    header += char(hcrc & 0xFF);
    header += char(hcrc >> 8);
    EXPECT_EQ(gzip_expand(header + body), data);

    const QByteArray second = *gzip_compress("tail");
    // Members placed one after the other expand to their contents joined together.
    EXPECT_EQ(gzip_expand(member + second), data + "tail");
}

TEST(ZipGzip, ExpandFailsOnTruncatedOrDamagedInput) {
    const QByteArray data = repetitiveText(40000);
    const QByteArray gz = *gzip_compress(data);

    // Tries each proper prefix. It starts at 1 because empty input is accepted and expands to
    // nothing.
    for (qsizetype n = 1; n < gz.size(); ++n) EXPECT_FALSE(gzip_expand(gz.left(n))) << "truncated to " << n;

    // Works on a copy, so each case differs from the good stream in just one byte.
    auto damaged = [&](qsizetype at, char value) {
        QByteArray b = gz;
        b[at] = value;
        return b;
    };
    // The checksum starts here and the length four bytes later. Flipping one bit with the
    // exclusive or makes sure that the byte really changes.
    const qsizetype trailer = gz.size() - 8;
    QByteArray badHeaderCRC = gz;
    badHeaderCRC[3] = 0x02;
    // The flag set above announces a header checksum, and two zero bytes are put where it belongs,
    // ahead of the deflate data.
    badHeaderCRC.insert(10, QByteArray("\x00\x00", 2));
    const struct {
        const char* what;
        QByteArray input;
    } cases[] = {
        {"first magic byte", damaged(0, 0x1E)},
        {"second magic byte", damaged(1, 0x00)},
        {"method other than deflate", damaged(2, 7)},
        {"reserved flag", damaged(3, 0x20)},
        {"name flag over the deflate data", damaged(3, 0x08)},
        {"header CRC", badHeaderCRC},
        {"deflate data", damaged(12, char(gz[12] ^ 0xFF))},
        {"trailer CRC", damaged(trailer, char(gz[trailer] ^ 1))},
        {"trailer length", damaged(trailer + 4, char(gz[trailer + 4] ^ 1))},
        {"trailing garbage", gz + "garbage"},
        {"shorter than a header", QByteArray("\x1F\x8B\x08", 3)},
    };
    for (const auto& c : cases) EXPECT_FALSE(gzip_expand(c.input)) << c.what;

    // The limit is inclusive: output of exactly that size passes and one byte more is refused.
    EXPECT_EQ(gzip_expand(gz, data.size()), data);
    EXPECT_FALSE(gzip_expand(gz, data.size() - 1));
}

TEST(ZipGzip, ExpansionStopsAtItsLimit) {
    // A few kilobytes that expand to 64 MiB.
    const QByteArray bomb = ziptest::gzipOfZeros(std::int64_t(64) << 20);
    ASSERT_LT(bomb.size(), 100000);
    TQGzipExpandFailure failure = TQGzipExpandFailure::None;
    // The limit is 1 MiB against 64 MiB of output, and the reason tells input that is too large
    // apart from input that is damaged.
    EXPECT_FALSE(gzip_expand(bomb, qsizetype(1) << 20, &failure));
    EXPECT_EQ(failure, TQGzipExpandFailure::TooLarge);

    const QByteArray small = ziptest::gzipOfZeros(5000);
    EXPECT_EQ(gzip_expand(small, 5000, &failure), QByteArray(5000, '\0'));
    // The variable still held TooLarge from the call before, so this shows that success resets it.
    EXPECT_EQ(failure, TQGzipExpandFailure::None);
    EXPECT_FALSE(gzip_expand(small, 4999, &failure));
    EXPECT_EQ(failure, TQGzipExpandFailure::TooLarge);
    // The output would fit the limit, but the last byte of the trailer is missing, so the reason
    // is Damaged.
    EXPECT_FALSE(gzip_expand(small.left(small.size() - 1), 5000, &failure));
    EXPECT_EQ(failure, TQGzipExpandFailure::Damaged);
}

}  // namespace kavrit
