/*
 * Checks byte for byte what TQRTFBuffer writes. Most cases sit in a table that pairs a writing
 * function with its expected output, and one parameterized test runs each on a fresh buffer. Many
 * of them turn on the space that ends a control word: whether it is needed depends on what is
 * written next, so the outcome of one call depends on the call before it. The separate tests cover
 * the line breaks of hex data, a body joined to its head, a buffer nothing was written to, and a
 * long run of small writes.
 */
#include "interchange/rtf/TQRTFBuffer.h"

#include "base/encoding/TQEncodingNumbers.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace kavrit {
namespace {

struct BufferCase {
    const char* name;
    std::function<void(TQRTFBuffer&)> write;
    std::string expected;
    // Last and with a default, so just the cases that need another code page name one.
    std::int32_t encoding = TQEncodingNumber::RomanWindows;
};

// GoogleTest finds this by argument lookup and prints the case's name; otherwise it would dump the
// raw bytes of the struct.
void PrintTo(const BufferCase& c, std::ostream* os) { *os << c.name; }

class RTFBufferGolden : public testing::TestWithParam<BufferCase> {};

TEST_P(RTFBufferGolden, WritesTheExpectedBytes) {
    const BufferCase& c = GetParam();
    TQRTFBuffer buffer(c.encoding);
    c.write(buffer);
    EXPECT_EQ(buffer.bytes(), c.expected) << c.name;
}

const BufferCase kBufferCases[] = {
    {"word then text",
     [](TQRTFBuffer& b) {
         b.writeTag("b");
         b.appendString("Hello");
     },
     "\\b Hello"},
    {"word then space keeps the text's space",
     [](TQRTFBuffer& b) {
         b.writeTag("b");
         // Two spaces come out: a reader takes the first as the end of the word, and the second is
         // the text's own.
         b.writeUnicodeString(u" x");
     },
     "\\b  x"},
    {"parameter then digit",
     [](TQRTFBuffer& b) {
         b.writeTag("fs", 24);
         // Without the space this would read as \fs247. A letter, as in the next case, can't
         // continue a number and needs none.
         b.appendString("7");
     },
     "\\fs24 7"},
    {"parameter then letter",
     [](TQRTFBuffer& b) {
         b.writeTag("fs", 24);
         b.appendString("a");
     },
     "\\fs24a"},
    {"word then minus",
     [](TQRTFBuffer& b) {
         b.writeTag("b");
         // A minus right after the word would start a parameter, turning the text into \b-1.
         b.appendString("-1");
     },
     "\\b -1"},
    {"words and groups need no delimiter",
     [](TQRTFBuffer& b) {
         b.writeTag("b");
         b.writeTag("i", 0);
         b.openGroup();
         b.writeTag("f", 1);
         b.closeGroup();
     },
     "\\b\\i0{\\f1}"},
    {"parameters are 32-bit",
     [](TQRTFBuffer& b) {
         b.writeTag("paperw", 33680);
         // Both values lie outside the signed 16-bit range of -32768 to 32767, so narrowing either
         // would change the output.
         b.writeTag("shpbottom", -70000);
     },
     "\\paperw33680\\shpbottom-70000"},
    {"reserved characters", [](TQRTFBuffer& b) { b.writeUnicodeString(u"{a}\\"); }, "\\{a\\}\\\\"},
    {"tab and line feed", [](TQRTFBuffer& b) { b.writeUnicodeString(u"\tx\n"); }, "\\tab x\n"},
    {"paragraph end is backslash line feed", [](TQRTFBuffer& b) { b.writeUnicodeString(u"a\rb"); }, "a\\\nb"},
    {"code page byte", [](TQRTFBuffer& b) { b.writeUnicodeString(u"\u00e9"); }, "\\'e9"},
    {"unicode escape with fallback", [](TQRTFBuffer& b) { b.writeUnicodeString(u"\u05d0\uf8ff"); },
     "\\u1488?\\u-1793?"},
    {"code page of the buffer", [](TQRTFBuffer& b) { b.writeUnicodeString(u"\u05d0"); }, "\\'e0",
     TQEncodingNumber::HebrewWindows},
    {"dropped placeholders", [](TQRTFBuffer& b) { b.writeUnicodeString(u"a\uf703\u0003\uf6fb\uf704b"); }, "ab"},
    {"quotes and dashes", [](TQRTFBuffer& b) { b.writeUnicodeString(u"\u201cx\u201d\u2013"); },
     "\\ldblquote x\\rdblquote\\endash"},
    {"control symbols take no delimiter", [](TQRTFBuffer& b) { b.writeUnicodeString(u"\u00a0 \uf5001"); },
     "\\~ \\'201"},
    {"model breaks and fields", [](TQRTFBuffer& b) { b.writeUnicodeString(u"\uf502\uf503\uf800\uf6ff\u00ad"); },
     "\\sect\\column\\chpgn\\'3f\\-"},
    {"other buffer ending in a word",
     [](TQRTFBuffer& b) {
         TQRTFBuffer inner(TQEncodingNumber::RomanWindows);
         inner.writeTag("plain");
         // The inner buffer's unfinished word carries over: the outer one must still put a space
         // before the x.
         b.writeRTFBuffer(inner);
         b.appendString("x");
     },
     "\\plain x"},
    {"empty other buffer changes nothing",
     [](TQRTFBuffer& b) {
         b.writeTag("b");
         // Must leave the outer buffer's own state alone, as \b still needs its space before the
         // x.
         b.writeRTFBuffer(TQRTFBuffer(TQEncodingNumber::RomanWindows));
         b.appendString("x");
     },
     "\\b x"},
    {"binary data", [](TQRTFBuffer& b) { b.writeBinData(QByteArrayView("\x01{", 2)); }, "\\bin2 \x01{"},
    {"empty binary data", [](TQRTFBuffer& b) { b.writeBinData({}); }, ""},
    {"empty hex data", [](TQRTFBuffer& b) { b.writeHexData({}); }, "\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RTFBufferGolden, testing::ValuesIn(kBufferCases));

TEST(RTFBuffer, HexDataIs64BytesALine) {
    TQRTFBuffer buffer(TQEncodingNumber::RomanMac);
    QByteArray data(200, '\0');
    // Values from 128 up are negative where char is signed, so the high bytes also check that the
    // digits come from the unsigned value.
    for (int i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i);
    buffer.writeHexData(data);
    const std::string& out = buffer.bytes();
    // One leading line feed, three full lines of 128 digits and a line feed, then the remaining 8
    // bytes as 16 digits and a line feed: 1 + 387 + 17 = 405.
    ASSERT_EQ(out.size(), 1 + 129 * 3 + 17);
    EXPECT_EQ(out.substr(0, 9), "\n00010203");
    EXPECT_EQ(out[129], '\n');
    // The last line starts at byte 192, which is c0, and ends at 199, which is c7.
    EXPECT_EQ(out.substr(out.size() - 17), "c0c1c2c3c4c5c6c7\n");
}

// A head and a body joined in one array: as the body written into the head, then a closing brace.
TEST(RTFBuffer, ABodyAfterItsHeadJoinsAsWritingItThere) {
    struct Case {
        const char* name;
        std::function<void(TQRTFBuffer&)> head, body;
        QByteArray expected;
    };
    // Leaves its group open and ends in a parameter, so the join has to supply both the delimiter
    // and the closing brace.
    const auto word = [](TQRTFBuffer& b) {
        b.openGroup();
        b.writeTag("rtf", 1);
    };
    const Case cases[] = {
        {"a digit after a parameter is delimited", word, [](TQRTFBuffer& b) { b.appendString("7"); }, "{\\rtf1 7}"},
        {"a group after a word is not", word, [](TQRTFBuffer& b) { b.openGroup(); }, "{\\rtf1{}"},
        {"a body ending in a word closes without a delimiter", [](TQRTFBuffer& b) { b.appendString("{"); },
         [](TQRTFBuffer& b) { b.writeTag("par"); }, "{\\par}"},
        {"an empty body", word, [](TQRTFBuffer&) {}, "{\\rtf1}"},
    };
    for (const Case& c : cases) {
        TQRTFBuffer head(TQEncodingNumber::RomanWindows), body(TQEncodingNumber::RomanWindows);
        c.head(head);
        c.body(body);
        // Taken before the body is written into the head below, because that changes the head.
        const QByteArray joined = body.dataAfterHeadThenClose(head);
        EXPECT_EQ(joined, c.expected) << c.name;
        head.writeRTFBuffer(body);
        head.closeGroup();
        EXPECT_EQ(joined, head.data()) << c.name;
    }
}

TEST(RTFBuffer, NothingWrittenGivesNoData) {
    TQRTFBuffer buffer(TQEncodingNumber::RomanMac);
    // Null, not merely empty: QByteArray tells the two apart.
    EXPECT_TRUE(buffer.data().isNull());
    buffer.appendString("x");
    EXPECT_EQ(buffer.data(), QByteArray("x"));
}

TEST(RTFBuffer, LargeAppendsKeepEveryByte) {
    TQRTFBuffer buffer(TQEncodingNumber::RomanMac);
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        // Each word begins with a backslash, which ends the one before, so no spaces are expected
        // in the 28890 bytes.
        buffer.writeTag("f", i);
        expected += "\\f" + std::to_string(i);
    }
    EXPECT_EQ(buffer.bytes(), expected);
}

}  // namespace
}  // namespace kavrit
