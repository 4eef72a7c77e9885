/*
 * Builds XML text in one byte array whose first logicalSize_ bytes are the document and whose rest
 * is spare room. Writers get a write position from reserve, put their bytes there and then advance
 * logicalSize_. insideOpenTag_ links the calls: openElement sets it, the attribute methods demand
 * it, and escaped content or a further element first writes the pending '>'. Callers must add
 * attributes directly after openElement and close elements in reverse order, since no stack of
 * names is kept. The namespace prefix is read anew for each tag and attribute, so changing it
 * while an element is open would make its two tags differ.
 */
#include "base/xml/TQXMLBuffer.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/FileWrapper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace kavrit {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// The longest escape of one UTF-16 unit: "&#x001F;".
constexpr std::size_t kMaxEscapeBytes = 8;

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Writes one code point as UTF-8 at p; answers the byte count.
std::size_t putUTF8(char* p, char32_t c) {
    if (c < 0x80) {
        p[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        p[0] = static_cast<char>(0xC0 | (c >> 6));
        p[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    // Surrogate values would pass through this branch as three bytes, which is not valid UTF-8, so
    // callers combine or replace them first. U+20AC ends up here as E2 82 AC: the top 4 bits, then
    // 6, then 6.
    if (c < 0x10000) {
        p[0] = static_cast<char>(0xE0 | (c >> 12));
        p[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        p[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    p[0] = static_cast<char>(0xF0 | (c >> 18));
    p[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    p[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    p[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// Leading zeros are kept, so the length is the same for any value: 0x0A gives &#x000A;. Callers
// need eight bytes of room at p.
std::size_t putEntity(char* p, std::uint16_t v) {
    p[0] = '&';
    p[1] = '#';
    p[2] = 'x';
    p[3] = kHexDigits[(v >> 12) & 0xF];
    p[4] = kHexDigits[(v >> 8) & 0xF];
    p[5] = kHexDigits[(v >> 4) & 0xF];
    p[6] = kHexDigits[v & 0xF];
    p[7] = ';';
    return 8;
}

// Escapes one byte below 0x80 (control characters and the five markup characters).
std::size_t putEscapedASCII(char* p, unsigned char c) {
    auto put = [p](const char* s, std::size_t n) {
        std::memcpy(p, s, n);
        return n;
    };
    // Tab, line feed and carriage return are escaped too. Written raw inside an attribute, an XML
    // parser would normalize them to spaces and the original value would be lost.
    if (c < 32) return putEntity(p, c);
    switch (c) {
    case '"': return put("&quot;", 6);
    case '&': return put("&amp;", 5);
    case '\'': return put("&apos;", 6);
    case '<': return put("&lt;", 4);
    case '>': return put("&gt;", 4);
    default: *p = static_cast<char>(c); return 1;
    }
}

// Escapes UTF-16 text into p (room for kMaxEscapeBytes per unit); answers the bytes written.
// A surrogate pair becomes one four-byte sequence, an unpaired surrogate U+FFFD.
std::size_t putEscapedUnits(char* p, const char16_t* units, std::size_t n) {
    char* const start = p;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t u = units[i];
        if (u < 0x80) {
            p += putEscapedASCII(p, static_cast<unsigned char>(u));
        } else if (isHighSurrogate(u) && i + 1 < n && isLowSurrogate(units[i + 1])) {
            // Each half carries 10 bits above 0x10000. D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600. The extra ++i below then skips the low half, which would otherwise
            // be written again as U+FFFD.
            const char32_t c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            p += putUTF8(p, c);
            ++i;
        } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
            p += putUTF8(p, 0xFFFD);
        } else {
            p += putUTF8(p, u);
        }
    }
    return static_cast<std::size_t>(p - start);
}

}  // namespace

namespace {

// The gaps between the ranges matter: 0xD7 and 0xF7, the multiplication and division signs, are
// not name characters. Surrogates are in none of the ranges, so pairs must be combined before the
// call.
bool isNameStartCodePoint(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameCodePoint(char32_t c) {
    return isNameStartCodePoint(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

}  // namespace

// Walks the text by code point and applies the stricter start rule to the first one only, so "a1"
// is a name and "1a" is not. An empty text or an unpaired surrogate is refused, where the
// conversion functions would substitute U+FFFD.
bool TQXMLIsName(QStringView name) {
    if (name.isEmpty()) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Taken before the index moves on, so a surrogate pair at the very front is still tested
        // as a start character.
        const bool first = i == 0;
        char32_t c = name[i].unicode();
        if (isLowSurrogate(char16_t(c))) return false;
        if (isHighSurrogate(char16_t(c))) {
            if (i + 1 == name.size() || !isLowSurrogate(name[i + 1].unicode())) return false;
            c = QChar::surrogateToUcs4(char16_t(c), name[++i].unicode());
        }
        if (!(first ? isNameStartCodePoint(c) : isNameCodePoint(c))) return false;
    }
    return true;
}

QByteArray TQXMLUTF8FromString(QStringView s) {
    QByteArray out;
    // Three bytes per unit is the upper bound: a single unit needs at most three, and a pair needs
    // four where six are set aside. The surplus is cut off at the end.
    out.resize(s.size() * 3);
    char* p = out.data();
    const auto* u = reinterpret_cast<const char16_t*>(s.utf16());
    const std::size_t n = static_cast<std::size_t>(s.size());
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = u[i];
        if (isHighSurrogate(u[i]) && i + 1 < n && isLowSurrogate(u[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            ++i;
        } else if (isHighSurrogate(u[i]) || isLowSurrogate(u[i])) {
            c = 0xFFFD;
        }
        p += putUTF8(p, c);
    }
    out.truncate(p - out.constData());
    return out;
}

TQXMLName::TQXMLName(const QString& s) {
    const auto n = static_cast<std::size_t>(s.size());
    const char16_t* u = reinterpret_cast<const char16_t*>(s.utf16());
    // A name of exactly 48 ASCII characters still fits, because no terminating zero is stored. A
    // single character from 0x80 up sends the whole name through the UTF-8 conversion instead.
    if (n <= kInline && std::all_of(u, u + n, [](char16_t c) { return c < 0x80; })) {
        for (std::size_t i = 0; i < n; ++i) inline_[i] = static_cast<char>(u[i]);
        // The view points into this very object, here or at owned_ below, which is why the class
        // cannot be copied and the view must not outlive it.
        view_ = std::string_view(inline_, n);
        return;
    }
    owned_ = TQXMLUTF8FromString(s);
    view_ = std::string_view(owned_.constData(), static_cast<std::size_t>(owned_.size()));
}

TQXMLBuffer::TQXMLBuffer() { data_.resize(kInitialSize); }

TQXMLBuffer::TQXMLBuffer(std::string_view namespacePrefix) : TQXMLBuffer() { setNamespacePrefix(namespacePrefix); }

void TQXMLBuffer::setNamespacePrefix(std::string_view prefix) {
    namespacePrefix_ = QByteArray(prefix.data(), static_cast<qsizetype>(prefix.size()));
}

// Makes room for n more bytes and answers where they go, without counting them: the caller adds
// what it really wrote to logicalSize_. The pointer holds only until the next reserve, which may
// move the storage.
char* TQXMLBuffer::reserve(std::size_t n) {
    const std::size_t physical = static_cast<std::size_t>(data_.size());
    // With 256 bytes of storage, 250 used and 300 requested, 550 are needed: growth starts at 512
    // and doubles once more to 1024. After detacheData the storage is empty, and the lower bound
    // of kInitialSize keeps the doubling from being stuck at zero.
    if (logicalSize_ + n > physical) {
        // Geometric growth keeps appending linear in the document's size.
        std::size_t grown = std::max(physical * 2, kInitialSize);
        while (grown < logicalSize_ + n) grown *= 2;
        // Reserved first: a plain resize would grow the storage geometrically once more.
        data_.reserve(static_cast<qsizetype>(grown));
        data_.resize(static_cast<qsizetype>(grown));
    }
    return data_.data() + logicalSize_;
}

void TQXMLBuffer::append(std::string_view bytes) {
    if (bytes.empty()) return;
    std::memcpy(reserve(bytes.size()), bytes.data(), bytes.size());
    logicalSize_ += bytes.size();
}

void TQXMLBuffer::appendByte(char c) {
    *reserve(1) = c;
    ++logicalSize_;
}

void TQXMLBuffer::closeOpenTag() {
    if (insideOpenTag_) {
        appendByte('>');
        insideOpenTag_ = false;
    }
}

void TQXMLBuffer::addXMLDeclaration() { append("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"); }

void TQXMLBuffer::openElement(TQXMLName name) {
    closeOpenTag();
    appendByte('<');
    append(std::string_view(namespacePrefix_.constData(), static_cast<std::size_t>(namespacePrefix_.size())));
    append(name.view());
    insideOpenTag_ = true;
}

void TQXMLBuffer::closeElement(TQXMLName name) {
    // The flag is still set only if nothing but attributes followed openElement, so the pending
    // '>' becomes "/>". In that case the name is not used; otherwise it must match the one given
    // to openElement, which is not checked here.
    if (insideOpenTag_) {
        append("/>");
        insideOpenTag_ = false;
        return;
    }
    append("</");
    append(std::string_view(namespacePrefix_.constData(), static_cast<std::size_t>(namespacePrefix_.size())));
    append(name.view());
    appendByte('>');
}

void TQXMLBuffer::ensureDocumentText() { closeOpenTag(); }

void TQXMLBuffer::requireOpenTag(const QString& reason) const {
    // Called before the first byte of an attribute is written, so a refused attribute leaves no
    // half-written name behind.
    if (!insideOpenTag_) TQRaise(kTQXMLWriteError, reason);
}

void TQXMLBuffer::writeAttributeName(std::string_view name) {
    appendByte(' ');
    append(std::string_view(namespacePrefix_.constData(), static_cast<std::size_t>(namespacePrefix_.size())));
    append(name);
    append("='");
}

void TQXMLBuffer::writeEscapedBytes(std::string_view bytes) {
    // Room for the worst case is taken once, so the loop can write through p without further
    // checks, and only the bytes really produced are counted afterwards.
    char* p = reserve(bytes.size() * kMaxEscapeBytes);
    char* const start = p;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes of multi-byte UTF-8 sequences are copied as they stand, so the value has to be
        // UTF-8 already.
        if (b >= 0x80)
            *p++ = c;
        else
            p += putEscapedASCII(p, b);
    }
    logicalSize_ += static_cast<std::size_t>(p - start);
}

void TQXMLBuffer::addStringAttributeValue(TQXMLName name, std::string_view value) {
    requireOpenTag(QStringLiteral("Added string attribute while not inside tag"));
    writeAttributeName(name.view());
    writeEscapedBytes(value);
    appendByte('\'');
}

void TQXMLBuffer::addStringAttributeValue(TQXMLName name, const char* value) {
    // A null value is written as an empty attribute, not left out.
    addStringAttributeValue(name.view(), value ? std::string_view(value) : std::string_view());
}

void TQXMLBuffer::addStringAttributeValue(TQXMLName name, const QString& value) {
    requireOpenTag(QStringLiteral("Added string attribute while not inside tag"));
    writeAttributeName(name.view());
    writeEscapedUnits(reinterpret_cast<const char16_t*>(value.utf16()), static_cast<std::size_t>(value.size()));
    appendByte('\'');
}

void TQXMLBuffer::addIntegerAttributeValue(TQXMLName name, std::int64_t value) {
    // Tested here instead of through requireOpenTag because the message contains the name and is
    // then built only on failure.
    if (!insideOpenTag_) {
        TQRaise(kTQXMLWriteError,
                QStringLiteral("Added integer attribute while not inside tag (%1)")
                    .arg(QString::fromUtf8(name.view().data(), static_cast<qsizetype>(name.view().size()))));
    }
    writeAttributeName(name.view());
    append(integerToString(value));
    appendByte('\'');
}

void TQXMLBuffer::addFloatAttributeValue(TQXMLName name, double value) {
    requireOpenTag(QStringLiteral("Added tqfloat_t attribute while not inside tag"));
    writeAttributeName(name.view());
    append(floatToString(value));
    appendByte('\'');
}

void TQXMLBuffer::addDoubleAttributeValue(TQXMLName name, double value) {
    requireOpenTag(QStringLiteral("Added double attribute while not inside tag"));
    writeAttributeName(name.view());
    append(doubleToString(value));
    appendByte('\'');
}

void TQXMLBuffer::writeEscapedUnits(const char16_t* units, std::size_t length) {
    while (length > 0) {
        // A chunk never ends between the two halves of a pair.
        std::size_t chunk = std::min<std::size_t>(length, 1024);
        if (chunk < length && isHighSurrogate(units[chunk - 1])) ++chunk;
        // The eightfold worst case is reserved for one chunk at a time. A plain text of 100,000
        // units thus asks for about 8 KB of headroom per round instead of 800,000 bytes at once.
        logicalSize_ += putEscapedUnits(reserve(chunk * kMaxEscapeBytes), units, chunk);
        units += chunk;
        length -= chunk;
    }
}

void TQXMLBuffer::pushUnishortBufferLength(const char16_t* units, std::size_t length) {
    // Returning before closeOpenTag keeps the start tag open, so an element given only empty text
    // still closes as "/>".
    if (length == 0) return;
    closeOpenTag();
    writeEscapedUnits(units, length);
}

void TQXMLBuffer::pushStringRange(const QString& string, Range range) {
    const auto size = static_cast<std::uint64_t>(string.size());
    // Subtracting instead of adding location and length avoids overflow for huge values. With size
    // 10, a range at 8 of length 3 fails because 3 > 2, while an empty range at 10 passes and
    // writes nothing.
    if (range.location > size || range.length > size - range.location)
        TQRaise(kRangeException, QStringLiteral("TQXMLBuffer pushString:range: range %1 beyond length %2")
                                     .arg(StringFromRange(range))
                                     .arg(size));
    pushUnishortBufferLength(reinterpret_cast<const char16_t*>(string.utf16()) + range.location,
                             static_cast<std::size_t>(range.length));
}

void TQXMLBuffer::pushString(const QString& string) {
    pushUnishortBufferLength(reinterpret_cast<const char16_t*>(string.utf16()),
                             static_cast<std::size_t>(string.size()));
}

void TQXMLBuffer::pushInteger(std::int64_t value) {
    closeOpenTag();
    append(integerToString(value));
}

void TQXMLBuffer::pushFloat(double value) {
    closeOpenTag();
    append(floatToString(value));
}

void TQXMLBuffer::pushHexByte(std::uint8_t byte) {
    closeOpenTag();
    char* p = reserve(2);
    p[0] = kHexDigits[byte >> 4];
    p[1] = kHexDigits[byte & 0xF];
    logicalSize_ += 2;
}

void TQXMLBuffer::pushCString(std::string_view bytes) { append(bytes); }

void TQXMLBuffer::pushHexEndcodedUnishortEntity(std::uint16_t value) {
    logicalSize_ += putEntity(reserve(kMaxEscapeBytes), value);
}

void TQXMLBuffer::appendXMLBuffer(const TQXMLBuffer& other) {
    // Only this buffer's start tag is closed. The other buffer's open-tag state is not taken over,
    // so its elements should be complete before it is appended.
    closeOpenTag();
    append(other.bytes());
}

void TQXMLBuffer::prependBytes(std::string_view head) {
    if (head.empty()) return;
    reserve(head.size());
    // Fetched after reserve, which may have moved the storage. The old bytes must then be shifted
    // before the head is copied over their place, and memmove is needed because the two areas can
    // overlap.
    char* p = data_.data();
    std::memmove(p + head.size(), p, logicalSize_);
    std::memcpy(p, head.data(), head.size());
    logicalSize_ += head.size();
}

std::string_view TQXMLBuffer::integerToString(std::int64_t value) {
    // The longest result, the smallest 64-bit value, has 20 characters, so the 40-byte scratch
    // space cannot run out. It is shared with the floating-point conversion, so a result must be
    // appended or copied before the next number is formatted.
    const auto r = std::to_chars(conversion_.data(), conversion_.data() + conversion_.size(), value);
    return {conversion_.data(), static_cast<std::size_t>(r.ptr - conversion_.data())};
}

std::string_view TQXMLBuffer::floatToString(double value) { return doubleToString(value); }

std::string_view TQXMLBuffer::doubleToString(double value) {
    if (!std::isfinite(value)) value = 0;
    // Precision 17 in general form is printf's "%.17g" in the C locale.
    const auto r = std::to_chars(conversion_.data(), conversion_.data() + conversion_.size(), value,
                                 std::chars_format::general, 17);
    return {conversion_.data(), static_cast<std::size_t>(r.ptr - conversion_.data())};
}

const char* TQXMLBuffer::asCString() {
    *reserve(1) = '\0';
    // The zero byte lies beyond the logical size, so the next append overwrites it. The pointer is
    // good only until the buffer is written to again.
    return data_.constData();
}

bool TQXMLBuffer::writeToFile(const QString& path) const {
    AtomicFileWriter file;
    if (!file.open(path, nullptr)) return false;
    (void)file.write(data_.constData(), logicalSize_);
    return file.commit(nullptr);
}

QByteArray TQXMLBuffer::detacheData() {
    // Cuts off the spare room first, so the receiver gets the document's bytes and nothing after
    // them. The namespace prefix stays set for further use of the buffer.
    data_.truncate(static_cast<qsizetype>(logicalSize_));
    QByteArray out = std::move(data_);
    data_ = QByteArray();
    logicalSize_ = 0;
    insideOpenTag_ = false;
    return out;
}

QByteArray TQXMLBuffer::makeDataYesCopy() const {
    return QByteArray(data_.constData(), static_cast<qsizetype>(logicalSize_));
}

}  // namespace kavrit
