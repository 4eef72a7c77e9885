// The tokenizer's events for small inputs, its failures, and the picture data buffer.
#include "interchange/rtf/TQRTFParser.h"

#include "platform/foundation/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavrit {

namespace {

// Writes every event as a line: "{", "}", "\word N" (N only when used), "text:BYTES", "bin:BYTES", "end".
class Recorder final : public TQRTFParserOutput {
public:
    void pushRTFCharacters(const std::uint8_t* bytes, std::uint64_t length) override {
        // The bytes come with a length and no promise of a terminator, so the string is built from
        // both. Zero bytes and bytes above 0x7F are kept unchanged.
        events.push_back("text:" + std::string(reinterpret_cast<const char*>(bytes), length));
    }
    void pushGroup() override { events.push_back("{"); }
    void popGroup() override { events.push_back("}"); }
    // The used flag, not the value, tells whether a parameter was written, which keeps \b (on)
    // apart from \b0 (off).
    void keywordDispatch(const char* keyword, std::int32_t parameter, bool used) override {
        events.push_back("\\" + std::string(keyword) + (used ? " " + std::to_string(parameter) : ""));
    }
    void finishedParsing() override { events.push_back("end"); }
    void setBinaryBuffer(const std::uint8_t* bytes, std::uint64_t length) override {
        events.push_back("bin:" + std::string(reinterpret_cast<const char*>(bytes), length));
    }
    // Nothing is ever skipped here, so the tests see all the events the tokenizer produces.
    bool ignoringInput() const override { return false; }
    std::vector<std::string> events;
};

std::vector<std::string> tokens(const std::string& rtf) {
    Recorder recorder;
    TQRTFParserImp(QByteArray::fromStdString(rtf), recorder, nullptr, nullptr).parseRTF();
    return recorder.events;
}

// Returns the reason of the exception raised for the input. The fixed text for input that parses
// matches no expected reason, so a missing failure shows up as a plain mismatch.
QString failure(const std::string& rtf) {
    try {
        tokens(rtf);
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), kTQRTFInvalidException);
        return e.reason();
    }
    return QStringLiteral("(no failure)");
}

using Events = std::vector<std::string>;

}  // namespace

TEST(RTFTokenizer, EventsOfSmallInputs) {
    // Long enough to show that a long stretch of text still arrives as one event and is not split.
    const std::string longRun(20000, 'x');
    // One space after a control word ends it and is swallowed, so "\b0  x" with two spaces keeps
    // the second as text. A hyphen without digits gives no parameter and is dropped. Bare line
    // breaks vanish without splitting the text, while a backslash before one makes it a control
    // symbol. A \' byte joins the text around it.
    const struct {
        std::string rtf;
        Events events;
    } cases[] = {
        {"", {"end"}},
        {"{\\rtf1 A}", {"{", "\\rtf 1", "text:A", "}", "end"}},
        {"{\\b0 x}", {"{", "\\b 0", "text:x", "}", "end"}},
        {"{\\b0  x}", {"{", "\\b 0", "text: x", "}", "end"}},
        {"{\\fs-24 }", {"{", "\\fs -24", "}", "end"}},
        {"{\\li-x}", {"{", "\\li", "text:x", "}", "end"}},
        {"{\\u-4064?}", {"{", "\\u -4064", "text:?", "}", "end"}},
        {"{\\par}", {"{", "\\par", "}", "end"}},
        {"{a\r\nb\\\nc}", {"{", "text:ab", "\\\n", "text:c", "}", "end"}},
        {"{caf\\'e9 au lait}", {"{", "text:caf\xe9 au lait", "}", "end"}},
        {"{\\*\\foo \\{}", {"{", "\\*", "\\foo", "\\{", "}", "end"}},
        {"{\\bin3 a}c}", {"{", "bin:a}c", "}", "end"}},
        // Data byte 0xFF is data, not the end of the input.
        {"{\xff\xfe}", {"{", "text:\xff\xfe", "}", "end"}},
        // \bin without a positive count has no data.
        {"{\\bin0 a}", {"{", "text:a", "}", "end"}},
        {"{" + longRun + "}", {"{", "text:" + longRun, "}", "end"}},
    };
    for (const auto& c : cases) EXPECT_EQ(tokens(c.rtf), c.events) << c.rtf.substr(0, 40);
}

TEST(RTFTokenizer, MalformedInputRaisesItsReason) {
    // Reasons are compared in full, so they must match the parser's wording letter for letter.
    // "{\rtf1}\par" fails although its braces balance, because the input stops inside a control
    // word.
    const struct {
        std::string rtf;
        const char* reason;
    } cases[] = {
        {"{\\'4g}", "invalid hex"},
        {"{\\'g", "invalid hex"},
        {"{\\'4", "unexpected end of file"},
        {"{\\'", "unexpected end of file"},
        {"{\\rtf1}\\par", "unexpected end of file"},
        {"{\\", "unexpected end of file"},
        {"{\\bin5 ab", "unexpected end of file"},
        {"{a}}", "nestingLevel underflow"},
        {"{{a}", "unmached brace"},
        {std::string(1001, '{'), "group nesting deeper than 1000 levels"},
    };
    for (const auto& c : cases) EXPECT_EQ(failure(c.rtf), QString::fromUtf8(c.reason)) << c.rtf.substr(0, 20);
    // The deepest allowed nesting is read.
    EXPECT_EQ(tokens(std::string(1000, '{') + std::string(1000, '}')).size(), 2001u);
}

TEST(RTFTokenizer, LongControlWordsAreCutAndParametersKeepTheirLow32Bits) {
    // Letters beyond the maximum length are dropped and do not turn into text: only "x" follows
    // the cut word.
    EXPECT_EQ(tokens("\\" + std::string(100, 'a') + " x"),
              (Events{"\\" + std::string(kTQRTFMaximumKeywordLength, 'a'), "text:x", "end"}));
    // 4294967297 is 2^32 + 1, so its low 32 bits are 1. The trailing space is needed to finish the
    // control word before the input ends.
    EXPECT_EQ(tokens("\\fs4294967297 "), (Events{"\\fs 1", "end"}));
}

TEST(RTFHexBuffer, CollectsPairsOfDigits) {
    TQRTFHexBuffer buffer;
    // The space is skipped even between the two digits of a pair, and both letter cases count: "4
    // 1" gives 0x41 and "aB" gives 0xAB.
    for (const char c : std::string("4 1aB")) buffer.appendHexDigitToBinaryBuffer(c);
    ASSERT_EQ(buffer.length(), 2u);
    EXPECT_EQ(buffer.buffer()[0], 0x41);
    EXPECT_EQ(buffer.buffer()[1], 0xAB);
    buffer.clear();
    // Kept outside the try block so that only the second digit of the pair can raise the expected
    // exception.
    buffer.appendHexDigitToBinaryBuffer('4');
    try {
        buffer.appendHexDigitToBinaryBuffer('G');
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.reason(), QStringLiteral("unexpected non-hex character"));
    }
}

}  // namespace kavrit
