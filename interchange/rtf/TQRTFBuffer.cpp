/*
 * Builds RTF output as one growing byte string, turning control words, text, hex and binary data
 * into bytes. The writers share one piece of state, lastWasTag_, which says that the bytes end in
 * a control word that may still need a delimiter. Text goes through append, which settles that
 * with a space only where one is needed, while appendTag sets the flag again. Code that adds to
 * bytes_ directly must keep the flag right itself.
 */
#include "interchange/rtf/TQRTFBuffer.h"

#include "base/encoding/TQTextEncodingConverters.h"

#include <charconv>
#include <cstring>

namespace kavrit {

namespace {

// The keyword is what follows the backslash, so it may be a word, a symbol or a hex escape: "'3f"
// comes out as \'3f, and a carriage return as a backslash and a newline.
struct SpecialCharacter {
    char16_t unit;
    const char* keyword;
};

// Characters written as a control word or symbol.
constexpr SpecialCharacter kSpecialCharacters[] = {
    {u'\r', "\n"},      {u'\t', "tab"},        {u'\\', "\\"},         {u'{', "{"},        {u'}', "}"},
    {0x2028, "line"},   {0x201C, "ldblquote"}, {0x201D, "rdblquote"}, {0x2022, "bullet"}, {0x2013, "endash"},
    {0x2014, "emdash"}, {0x2018, "lquote"},    {0x2019, "rquote"},    {0x00A0, "~"},      {0xF504, "~"},
    {0x2011, "_"},      {0x200B, "zwbo"},      {0x200D, "zwj"},       {0x200C, "zwnj"},   {0xF600, "chftn"},
    {0x00AD, "-"},      {0xF502, "sect"},      {0x000C, "page"},      {0xF501, "sect"},   {0xF503, "column"},
    {0xF800, "chpgn"},  {0xF6FF, "'3f"},       {0xF500, "'20"},
};
static_assert(std::size(kSpecialCharacters) == 28);

// Placeholders that have no RTF form: bookmark, index mark and story point characters and the
// end-of-text characters.
constexpr char16_t kDroppedCharacters[] = {0xF6FB, 0xF703, 0xF704, 0x0003, 0xF41A, 0xF41B};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A control word's last character then the first of what follows it: the delimiter it needs.
bool needsDelimiter(char last, char first) {
    // A reader swallows one space after a control word, so a real leading space needs another
    // before it. \fs24 then "5" would read as \fs245, and \b then "1" as \b1, but \fs24 then "a"
    // is already unambiguous.
    return first == ' ' || (isDigit(last) && isDigit(first)) ||
           (isLetter(last) && (isLetter(first) || isDigit(first) || first == '-'));
}

const char* specialKeyword(char16_t unit) {
    for (const SpecialCharacter& special : kSpecialCharacters)
        if (special.unit == unit) return special.keyword;
    return nullptr;
}

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr std::size_t kHexBytesPerLine = 64;

}  // namespace

TQRTFBuffer::TQRTFBuffer(std::int32_t encoding) : encoding_(encoding) { bytes_.reserve(4096); }

// Empty input returns early and leaves the flag alone, so a pending delimiter is still decided by
// the next real byte.
void TQRTFBuffer::append(const char* bytes, std::size_t length) {
    if (length == 0) return;
    if (lastWasTag_ && !bytes_.empty() && needsDelimiter(bytes_.back(), bytes[0])) bytes_.push_back(' ');
    bytes_.append(bytes, length);
    lastWasTag_ = false;
}

void TQRTFBuffer::appendString(const char* string) { append(string, std::strlen(string)); }

void TQRTFBuffer::appendTag(const char* keyword, std::size_t length, const char* parameter,
                            std::size_t parameterLength) {
    // A control word after a control word needs no delimiter: its backslash ends the first.
    lastWasTag_ = false;
    bytes_.push_back('\\');
    bytes_.append(keyword, length);
    bytes_.append(parameter, parameterLength);
    // Control symbols such as \~ or \'3f end by themselves, so only a keyword that starts with a
    // letter, or one with a parameter, leaves a delimiter pending.
    lastWasTag_ = parameterLength > 0 || (length > 0 && isLetter(keyword[0]));
}

void TQRTFBuffer::writeTag(const char* keyword) { appendTag(keyword, std::strlen(keyword), nullptr, 0); }

void TQRTFBuffer::writeTag(const char* keyword, std::int32_t parameter) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, parameter);
    appendTag(keyword, std::strlen(keyword), digits, static_cast<std::size_t>(result.ptr - digits));
}

void TQRTFBuffer::writeRTFBuffer(const TQRTFBuffer& other) {
    if (other.isEmpty()) return;
    append(other.bytes_.data(), other.bytes_.size());
    // append has just cleared the flag, so it is set again when the copied bytes end in a control
    // word.
    if (other.lastWasTag_) lastWasTag_ = true;
}

void TQRTFBuffer::writeUnicodeCharacter(char16_t c) {
    // Printable ASCII other than the reserved characters goes straight in.
    if (c >= 0x20 && c < 0x7F && c != u'\\' && c != u'{' && c != u'}') {
        const char byte = static_cast<char>(c);
        append(&byte, 1);
        return;
    }
    // Dropped characters write nothing and leave a pending delimiter as it was.
    for (const char16_t dropped : kDroppedCharacters)
        if (c == dropped) return;
    if (const char* keyword = specialKeyword(c)) {
        writeTag(keyword);
        return;
    }
    // What remains below 0x80 is control characters without a table entry, and 0x7F; they go out
    // as raw bytes.
    if (c < 0x80) {
        const char byte = static_cast<char>(c);
        append(&byte, 1);
        return;
    }
    std::uint8_t byte = 0;
    if (ConvertUnambiguouslyTo8Bit(c, &byte, encoding_)) {
        const char escape[4] = {'\\', '\'', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
        append(escape, sizeof escape);
        return;
    }
    char escape[16] = {'\\', 'u'};
    const auto result = std::to_chars(escape + 2, escape + sizeof escape - 1, static_cast<std::int16_t>(c));
    *result.ptr = '?';
    append(escape, static_cast<std::size_t>(result.ptr + 1 - escape));
}

void TQRTFBuffer::writeUnicodeString(QStringView string) {
    // Works by UTF-16 unit, so a surrogate pair is handled as two separate characters.
    for (const QChar c : string) writeUnicodeCharacter(c.unicode());
}

void TQRTFBuffer::writeHexData(QByteArrayView data) {
    insertNonTextLinebreak();
    // Two digits per byte plus the newline. 100 bytes give one line of 128 digits and one of 72.
    char line[kHexBytesPerLine * 2 + 1];
    for (qsizetype start = 0; start < data.size(); start += static_cast<qsizetype>(kHexBytesPerLine)) {
        const qsizetype count = std::min<qsizetype>(static_cast<qsizetype>(kHexBytesPerLine), data.size() - start);
        std::size_t n = 0;
        for (qsizetype i = 0; i < count; ++i) {
            const auto byte = static_cast<std::uint8_t>(data[start + i]);
            line[n++] = kHexDigits[byte >> 4];
            line[n++] = kHexDigits[byte & 0xF];
        }
        line[n++] = '\n';
        append(line, n);
    }
}

void TQRTFBuffer::writeBinData(QByteArrayView data) {
    if (data.isEmpty()) return;
    writeTag("bin", static_cast<std::int32_t>(data.size()));
    // Written whatever the first data byte is, because the reader takes exactly one space before
    // counting the raw bytes. append would add it only for some first bytes.
    bytes_.push_back(' ');  // the control word's delimiter
    bytes_.append(data.data(), static_cast<std::size_t>(data.size()));
    lastWasTag_ = false;
}

QByteArray TQRTFBuffer::data() const {
    if (bytes_.empty()) return {};
    return QByteArray(bytes_.data(), static_cast<qsizetype>(bytes_.size()));
}

// Joins head, this buffer and a closing brace without changing either buffer. The seam gets the
// same delimiter test as append, using the head's flag, and the two extra reserved bytes are for
// that space and the brace.
QByteArray TQRTFBuffer::dataAfterHeadThenClose(const TQRTFBuffer& head) const {
    const bool space = !bytes_.empty() && head.lastWasTag_ && !head.bytes_.empty() &&
                       needsDelimiter(head.bytes_.back(), bytes_.front());
    QByteArray data;
    data.reserve(static_cast<qsizetype>(head.bytes_.size() + bytes_.size() + 2));
    data.append(head.bytes_.data(), static_cast<qsizetype>(head.bytes_.size()));
    if (space) data.append(' ');
    data.append(bytes_.data(), static_cast<qsizetype>(bytes_.size()));
    data.append('}');
    return data;
}

}  // namespace kavrit
