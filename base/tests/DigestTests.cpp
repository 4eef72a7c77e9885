/*
 * Compares TQHmacMd5 with known digests, then checks how a key is read: up to its first zero byte,
 * and as UTF-8 when it comes as a string.
 */
#include "base/TQDigest.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

TEST(Digest, HmacMd5OfTheStandardVectors) {
    struct Case {
        QByteArray key;
        QByteArray data;
        const char* digest;
    };
    // The 80-byte keys exceed MD5's 64-byte block, so HMAC hashes them before use. The last case
    // also has data longer than one block.
    const Case cases[] = {
        {QByteArray(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
        {QByteArray(16, '\xaa'), QByteArray(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6"},
        {QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), QByteArray(50, '\xcd'),
         "697eaf0aca3a3aea3a75164746ffaa79"},
        {QByteArray(16, '\x0c'), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c"},
        {QByteArray(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {QByteArray(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "6f630fad67cda0ee1fb1f562db3aa53e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        // The call takes the data first and the key second, the reverse of the Case fields.
        EXPECT_EQ(TQHmacMd5(c.data, c.key).toHex().toStdString(), c.digest);
    }
}

TEST(Digest, TheKeyEndsAtItsFirstZeroByte) {
    const QByteArray data("what do ya want for nothing?");
    // The explicit length 9 keeps the zero and the tail in the array. Without it QByteArray itself
    // would stop at the zero and the cut in TQHmacMd5 would go untested.
    EXPECT_EQ(TQHmacMd5(data, QByteArray("Jefe\0tail", 9)), TQHmacMd5(data, "Jefe"));
    EXPECT_EQ(TQHmacMd5WithKeyString(data, QStringLiteral("Jefe") + QChar(0) + QStringLiteral("x")),
              TQHmacMd5(data, "Jefe"));
    EXPECT_EQ(TQHmacMd5WithKeyString(data, QStringLiteral("\u00e9")), TQHmacMd5(data, "\xc3\xa9")) << "UTF-8";
    EXPECT_EQ(TQHmacMd5(data, "").size(), 16);
}

}  // namespace
}  // namespace kavrit
