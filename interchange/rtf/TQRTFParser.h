#pragma once
// The RTF tokenizer: reads one RTF data object from its first byte to its last and sends the
// lexical events (groups, control words and symbols with their parameter, runs of text bytes with
// the \'hh escapes converted, the data of \binN) to a receiver that gives them their meaning
// (TQRTFParserOutput). parseRTF runs once; malformed input raises an Exception named
// kTQRTFInvalidException whose reason is one of "unexpected end of file", "invalid hex",
// "nestingLevel underflow", "unmached brace" or "group nesting deeper than 1000 levels";
// exceptions of the receiver leave parseRTF the same way, and nothing more is sent after one.
// Data byte 0xFF is data, never the end of the input. A tokenizer, its receiver and the hex buffer
// are used by one thread at a time.

#include "model/strings/TQRTFReading.h"

#include "platform/foundation/Object.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQOperationProgressNotifier;

// The exception names the RTF reader raises.
inline const QString kTQRTFInvalidException = QStringLiteral("TQRTFInvalid");
inline const QString kTQRTFUserCanceledException = QStringLiteral("TQRTFUserCaneled");

// Named budgets of the tokenizer.
inline constexpr std::int64_t kTQRTFMaximumGroupDepth = 1000;
// Letters of a control word kept; further letters of the same word are read and dropped.
inline constexpr std::size_t kTQRTFMaximumKeywordLength = 63;
inline constexpr std::uint64_t kTQRTFProgressInterval = 20000;

// Raises kTQRTFInvalidException with the reason.
[[noreturn]] void TQRTFRaiseInvalid(const QString& reason);

// What receives the tokenizer's events, in source order.
class TQRTFParserOutput {
public:
    virtual ~TQRTFParserOutput() = default;
    // One run of text bytes in the document's code page, never empty, without the source's CR and
    // LF; valid only during the call.
    virtual void pushRTFCharacters(const std::uint8_t* bytes, std::uint64_t length) = 0;
    virtual void pushGroup() = 0;
    virtual void popGroup() = 0;
    // A control word, or a control symbol as a one-character keyword with parameter 0 unused.
    // "bin" and "'" never arrive.
    virtual void keywordDispatch(const char* keyword, std::int32_t parameter, bool parameterUsed) = 0;
    // Once, after the last event, when every group was closed.
    virtual void finishedParsing() = 0;
    // The data of one \binN, valid only during the call.
    virtual void setBinaryBuffer(const std::uint8_t* bytes, std::uint64_t length) = 0;
    // Whether the receiver is skipping what it receives.
    virtual bool ignoringInput() const = 0;
};

// 0-9, a-f and A-F give 0 to 15; any other byte raises "invalid hex".
int TQRTFHexDigitValue(int byte);

// The data of a picture: hexadecimal digits or binary bytes.
class TQRTFHexBuffer final : public Object {
public:
    void clear();
    // A space is ignored; anything but a hexadecimal digit raises "unexpected non-hex character".
    void appendHexDigitToBinaryBuffer(char digit);
    void setBinaryBuffer(const std::uint8_t* bytes, std::uint64_t length);
    std::uint64_t length() const { return bytes_.size(); }
    const std::uint8_t* buffer() const { return bytes_.data(); }

private:
    char lastHexDigit_ = 0;
    std::vector<std::uint8_t> bytes_;
};

class TQRTFParserImp final : public TQRTFParser {
public:
    // The receiver is kept alive by keepAlive (may be null when the caller owns it); the notifier
    // (may be null) is not owned.
    TQRTFParserImp(QByteArray data, TQRTFParserOutput& output, ObjectRef keepAlive,
                   TQOperationProgressNotifier* progressNotifier);

    void parseRTF() override;

private:
    // -1 at the end of the input (sets eoi_).
    int readCharacter();
    int readCharacterOrFail();
    // Moves the read position forward to the byte (counting the bytes passed for the progress).
    void moveTo(const std::uint8_t* position);
    // The byte at a position, or "unexpected end of file" past the input's end.
    int byteOrFail(const std::uint8_t* at) const;
    void parseKeyword();
    void keywordDispatch(const char* keyword, std::int32_t parameter, bool parameterUsed);
    void pushRTFState();
    void popRTFState();
    void flushCharacters();
    void appendBinaryByteToBinaryBuffer(std::uint8_t byte);
    void readToken();

    TQOperationProgressNotifier* progressNotifier_;
    std::uint64_t progressCount_ = 0;
    TQRTFParserOutput& output_;
    ObjectRef keepAlive_;
    QByteArray input_;
    const std::uint8_t* bytes_;
    std::uint64_t inputLength_;
    std::uint64_t inputPosition_ = 0;
    bool eoi_ = false;
    std::int64_t nestingLevel_ = 0;
    std::int32_t parsingWhat_ = 0;
    std::int64_t binaryCount_ = 0;
    std::vector<std::int32_t> parsingWhatStack_;
    std::vector<std::uint8_t> binaryBuffer_;
    std::vector<std::uint8_t> characterBuffer_;
};

}  // namespace kavrit
