/*
 * Turns a byte buffer of RTF into a stream of calls on a receiver. parseRTF loops over readToken,
 * which gathers text in characterBuffer_ and hands escapes to parseKeyword and braces to
 * pushRTFState and popRTFState. Pending text is flushed before each of those events, so the
 * receiver sees everything in source order. parsingWhat_ decides whether the next byte is markup
 * or \bin data, and its value is saved and restored with each group. Reads go through moveTo,
 * which also drives the progress reports.
 */
#include "interchange/rtf/TQRTFParser.h"

#include "model/strings/TQOperationProgressNotifier.h"

#include "platform/foundation/Exception.h"

#include <QCoreApplication>

#include <array>
#include <cstring>

namespace kavrit {

namespace {

constexpr std::int32_t kTextMode = 0;
constexpr std::int32_t kBinaryMode = 1;

bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

// The bytes that end a run of text: an escape, a brace, a line end.
constexpr auto kStopsText = [] {
    // Indexed by byte value, so bytes of 0x80 and above need an unsigned index; they are ordinary
    // text here.
    std::array<bool, 256> stops{};
    for (const unsigned char c : {'\\', '{', '}', '\r', '\n'}) stops[c] = true;
    return stops;
}();

}  // namespace

void TQRTFRaiseInvalid(const QString& reason) { TQRaise(kTQRTFInvalidException, reason); }

int TQRTFHexDigitValue(int byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    TQRTFRaiseInvalid(QStringLiteral("invalid hex"));
}

// ---- TQRTFHexBuffer

void TQRTFHexBuffer::clear() {
    bytes_.clear();
    lastHexDigit_ = 0;
}

// Digits arrive one at a time and are paired, high half first: '4' is held in lastHexDigit_, then
// '1' completes the byte 0x41. Zero can mark "nothing held" because the character is stored, not
// its value, and '0' is 0x30. A held digit adds nothing to length() until its partner comes.
void TQRTFHexBuffer::appendHexDigitToBinaryBuffer(char digit) {
    if (digit == ' ') return;
    if (digit >= 'A' && digit <= 'Z') digit = static_cast<char>(digit - 'A' + 'a');
    if (!((digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f')))
        TQRTFRaiseInvalid(QStringLiteral("unexpected non-hex character"));
    if (!lastHexDigit_) {
        lastHexDigit_ = digit;
        return;
    }
    bytes_.push_back(static_cast<std::uint8_t>(TQRTFHexDigitValue(lastHexDigit_) * 16 + TQRTFHexDigitValue(digit)));
    lastHexDigit_ = 0;
}

void TQRTFHexBuffer::setBinaryBuffer(const std::uint8_t* bytes, std::uint64_t length) {
    bytes_.assign(bytes, bytes + length);
}

// ---- TQRTFParserImp

TQRTFParserImp::TQRTFParserImp(QByteArray data, TQRTFParserOutput& output, ObjectRef keepAlive,
                               TQOperationProgressNotifier* progressNotifier)
    : progressNotifier_(progressNotifier), output_(output), keepAlive_(std::move(keepAlive)), input_(std::move(data)),
      bytes_(reinterpret_cast<const std::uint8_t*>(input_.constData())),
      inputLength_(static_cast<std::uint64_t>(input_.size())) {
    parsingWhatStack_.reserve(256);
    characterBuffer_.reserve(512);
}

int TQRTFParserImp::readCharacter() {
    // The end is detected by position, not by a byte value: 0xFF comes back as 255 and stays
    // distinct from -1.
    if (inputPosition_ >= inputLength_) {
        eoi_ = true;
        return -1;
    }
    moveTo(bytes_ + inputPosition_ + 1);
    return bytes_[inputPosition_ - 1];
}

// The position must not lie before the current one, because the distance is computed unsigned. The
// count restarts at zero after passing kTQRTFProgressInterval, so one long run of text gives a
// single report however many intervals it spans.
void TQRTFParserImp::moveTo(const std::uint8_t* position) {
    const auto next = static_cast<std::uint64_t>(position - bytes_);
    progressCount_ += next - inputPosition_;
    inputPosition_ = next;
    if (progressCount_ < kTQRTFProgressInterval) return;
    progressCount_ = 0;
    if (progressNotifier_)
        progressNotifier_->updatePhaseProgress(static_cast<double>(inputPosition_) / static_cast<double>(inputLength_) *
                                               100.0);
}

int TQRTFParserImp::readCharacterOrFail() {
    const int c = readCharacter();
    if (eoi_) TQRTFRaiseInvalid(QStringLiteral("unexpected end of file"));
    return c;
}

// The receiver may keep no pointer into the buffer, which is cleared and reused after the call.
void TQRTFParserImp::flushCharacters() {
    if (characterBuffer_.empty()) return;
    output_.pushRTFCharacters(characterBuffer_.data(), characterBuffer_.size());
    characterBuffer_.clear();
}

void TQRTFParserImp::pushRTFState() {
    // Tested before anything is pushed: the 1000th nested group is accepted and the 1001st raises.
    if (nestingLevel_ >= kTQRTFMaximumGroupDepth)
        TQRTFRaiseInvalid(QStringLiteral("group nesting deeper than %1 levels").arg(kTQRTFMaximumGroupDepth));
    parsingWhatStack_.push_back(parsingWhat_);
    ++nestingLevel_;
    output_.pushGroup();
}

void TQRTFParserImp::popRTFState() {
    // Must come before back(), which is undefined on an empty stack; the stack holds one entry per
    // open group.
    if (nestingLevel_ <= 0) TQRTFRaiseInvalid(QStringLiteral("nestingLevel underflow"));
    --nestingLevel_;
    parsingWhat_ = parsingWhatStack_.back();
    parsingWhatStack_.pop_back();
    output_.popGroup();
}

void TQRTFParserImp::keywordDispatch(const char* keyword, std::int32_t parameter, bool parameterUsed) {
    if (std::strcmp(keyword, "bin") == 0) {
        // The published format: \bin without a positive count has no data.
        if (parameter <= 0) return;
        // Only the mode is switched here. parseKeyword has already moved past the delimiter, so
        // for "\bin3 abc" the next three readToken calls take a, b and c as data, even if they
        // were braces or backslashes.
        parsingWhat_ = kBinaryMode;
        binaryBuffer_.clear();
        binaryCount_ = parameter;
        return;
    }
    output_.keywordDispatch(keyword, parameter, parameterUsed);
}

void TQRTFParserImp::appendBinaryByteToBinaryBuffer(std::uint8_t byte) {
    --binaryCount_;
    binaryBuffer_.push_back(byte);
    if (binaryCount_ <= 0) {
        // Back to text before the data is delivered, so the byte after the last counted one is
        // read as markup again.
        parsingWhat_ = kTextMode;
        output_.setBinaryBuffer(binaryBuffer_.data(), binaryBuffer_.size());
        binaryBuffer_.clear();
    }
}

int TQRTFParserImp::byteOrFail(const std::uint8_t* at) const {
    if (at >= bytes_ + inputLength_) TQRTFRaiseInvalid(QStringLiteral("unexpected end of file"));
    return *at;
}

// Called with the position just after the backslash. For "\li-720 x" it dispatches "li" with -720
// and leaves the position at x; for "\b\i" the second backslash is left for the next token.
void TQRTFParserImp::parseKeyword() {
    // The word and its delimiter are read in place.
    const std::uint8_t* p = bytes_ + inputPosition_;
    int c = byteOrFail(p++);
    if (!isLetter(c)) {
        moveTo(p);
        const char symbol[2] = {static_cast<char>(c), 0};
        keywordDispatch(symbol, 0, false);
        return;
    }
    char keyword[kTQRTFMaximumKeywordLength + 1];
    std::size_t length = 0;
    while (isLetter(c)) {
        // Excess letters are still consumed, otherwise they would show up as text; the array's
        // extra element holds the terminator.
        if (length < kTQRTFMaximumKeywordLength) keyword[length++] = static_cast<char>(c);
        c = byteOrFail(p++);
    }
    keyword[length] = 0;
    bool negative = false;
    if (c == '-') {
        negative = true;
        c = byteOrFail(p++);
    }
    std::int32_t parameter = 0;
    bool parameterUsed = false;
    if (isDigit(c)) {
        // Wraps like a 64-bit number whose low 32 bits are kept.
        std::uint64_t value = 0;
        while (isDigit(c)) {
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
            c = byteOrFail(p++);
        }
        // Negation in unsigned arithmetic has no overflow case: 720 becomes a value whose low 32
        // bits read as -720. Likewise 4294967297 is kept as 1.
        if (negative) value = ~value + 1;
        parameter = static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFFu));
        parameterUsed = true;
    }
    // A space delimiter belongs to the word; any other delimiter is read again.
    moveTo(c == ' ' ? p : p - 1);
    keywordDispatch(keyword, parameter, parameterUsed);
}

void TQRTFParserImp::readToken() {
    if (parsingWhat_ == kBinaryMode) {
        appendBinaryByteToBinaryBuffer(static_cast<std::uint8_t>(readCharacterOrFail()));
        return;
    }
    const std::uint8_t* const end = bytes_ + inputLength_;
    for (;;) {
        // The bytes up to the next one with a meaning of its own go in at once.
        const std::uint8_t* const run = bytes_ + inputPosition_;
        const std::uint8_t* stop = run;
        while (stop != end && !kStopsText[*stop]) ++stop;
        characterBuffer_.insert(characterBuffer_.end(), run, stop);
        // Also reached with an empty run, as when the input is empty or ends right after a token;
        // flushCharacters then sends nothing.
        if (stop == end) {
            moveTo(end);
            eoi_ = true;
            flushCharacters();
            return;
        }
        switch (*stop) {
        case '\\': {
            // A hex escape joins the pending run instead of ending it, so "caf\'e9" reaches the
            // receiver as one run of four bytes.
            if (byteOrFail(stop + 1) == '\'') {
                const int high = TQRTFHexDigitValue(byteOrFail(stop + 2));
                const int low = TQRTFHexDigitValue(byteOrFail(stop + 3));
                characterBuffer_.push_back(static_cast<std::uint8_t>(high * 16 + low));
                moveTo(stop + 4);
                continue;
            }
            moveTo(stop + 1);
            flushCharacters();
            parseKeyword();
            return;
        }
        case '{':
            moveTo(stop + 1);
            flushCharacters();
            pushRTFState();
            return;
        case '}':
            moveTo(stop + 1);
            flushCharacters();
            popRTFState();
            return;
        // No flush here: text split over source lines stays one run, "ab" and "cd" arriving as
        // "abcd".
        default:
            // A line end.
            moveTo(stop + 1);
        }
    }
}

void TQRTFParserImp::parseRTF() {
    if (progressNotifier_)
        progressNotifier_->phaseDidStart(QCoreApplication::translate("TQRTFParser", "Reading RTF..."));
    nestingLevel_ = 0;
    parsingWhat_ = kTextMode;
    binaryCount_ = 0;
    progressCount_ = 0;
    characterBuffer_.clear();
    // Each token reads at least one byte, so the loop is bounded by the input's length.
    while (!eoi_) readToken();
    if (nestingLevel_ < 0) TQRTFRaiseInvalid(QStringLiteral("nestingLevel underflow"));
    // Checked once the input is used up, so finishedParsing is reached only with balanced groups.
    if (nestingLevel_ > 0) TQRTFRaiseInvalid(QStringLiteral("unmached brace"));
    output_.finishedParsing();
    if (progressNotifier_) progressNotifier_->phaseDidFinish();
}

}  // namespace kavrit
