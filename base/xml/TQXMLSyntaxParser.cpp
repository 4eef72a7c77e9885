/*
 * Splits the bytes of an XML document into tokens and reports them to the delegate, leaving
 * nesting and the matching of tags to it. parse() walks a window of bytes: tokenIsWhole() tells
 * whether the token at p ends inside it, refill() keeps the unread rest and reads more, and then
 * the method for that kind of token reads it and sets skip to its length. Data in memory is a
 * single window that is final from the start. Syntax errors leave through
 * parseErrorErrorLocation() and refusals through deliver(); both answer false, which ends the
 * parse.
 */
#include "base/xml/TQXMLSyntaxParser.h"

#include "base/xml/TQXMLSameBytes.h"
#include "platform/foundation/CodePointString.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string_view>

namespace kavrit {

namespace {

inline bool isWhite(unsigned char c) { return c == 9 || c == 10 || c == 13 || c == 32; }
inline bool isLineBreakOrTab(unsigned char c) { return c == 9 || c == 10 || c == 13; }
// A space is not among these: it stays part of the text, while line breaks and tabs end a run and
// are dropped by parse().
inline bool isTextTerminator(unsigned char c) { return isLineBreakOrTab(c) || c == '&' || c == '<'; }
// Setting bit 0x20 turns 'A' into 'a', so one range covers both cases.
constexpr bool isLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
// Bytes from 0x80 up belong to longer UTF-8 sequences and are all taken as name characters,
// whatever code point they form.
constexpr bool isNameStart(unsigned char c) { return c >= 0x80 || isLetter(c) || c == ':' || c == '_'; }
constexpr bool isNameCharacter(unsigned char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
// Read a byte of every name: looked up.
constexpr auto kNameCharacters = [] {
    std::array<bool, 256> table{};
    for (unsigned c = 0; c < 256; ++c) table[c] = isNameCharacter(static_cast<unsigned char>(c));
    return table;
}();
inline bool isNameChar(unsigned char c) { return kNameCharacters[c]; }

// The hash that finds a short text among those decoded before.
constexpr std::uint32_t kShortHashStart = 2166136261u;
// The product wraps modulo 2^32. Every place that hashes must start from kShortHashStart and step
// over the same bytes in the same order, or equal texts would land in different slots.
inline std::uint32_t shortHashStep(std::uint32_t hash, unsigned char c) { return (hash ^ c) * 16777619u; }

// UTF-8 to a string: invalid sequences and NUL bytes become U+FFFD, never a missing string. A
// U+FEFF that starts the bytes is text (QString::fromUtf8 would drop it as a byte order mark).
QString stringFromUTF8(const char* p, std::size_t n) {
    const QByteArrayView bytes(p, static_cast<qsizetype>(n));
    QString s = bytes.startsWith("\xEF\xBB\xBF")
                    ? QStringDecoder(QStringDecoder::Utf8,
                                     QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
                          .decode(bytes)
                    : QString::fromUtf8(bytes);
    if (std::memchr(p, 0, n)) s.replace(QChar(0), QChar(0xFFFD));
    return s;
}

// One code point as text; NUL, surrogates and values above U+10FFFF give U+FFFD.
QString stringFromScalar(std::uint32_t v) {
    if (v == 0 || (v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF) v = 0xFFFD;
    return TQCodePointString(char32_t(v));
}

// p must not lie past end, since the distance is turned into an unsigned length; callers check how
// many bytes they have first.
const char* find(const char* p, const char* end, std::string_view needle) {
    const std::string_view hay(p, static_cast<std::size_t>(end - p));
    const auto i = hay.find(needle);
    return i == std::string_view::npos ? nullptr : p + i;
}

// Whether the bytes begin with the byte order mark of UTF-16.
bool isMarkedUTF16(const QByteArray& bytes) {
    if (bytes.size() < 2) return false;
    const auto first = static_cast<unsigned char>(bytes[0]), second = static_cast<unsigned char>(bytes[1]);
    return (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF);
}

// Text of UTF-16 that begins with its byte order mark as UTF-8, the mark left out.
QByteArray utf8FromMarkedUTF16(const QByteArray& bytes) {
    const bool little = static_cast<unsigned char>(bytes[0]) == 0xFF;
    // Seven bytes give (7 - 2) / 2 = 2 units: a single byte left at the end is not read.
    QString text(static_cast<qsizetype>((bytes.size() - 2) / 2), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto a = static_cast<unsigned char>(bytes[2 + 2 * i]), b = static_cast<unsigned char>(bytes[3 + 2 * i]);
        // For the bytes FF FE 41 00 little is true, a is 0x41 and b is 0, which gives 0x0041, an
        // 'A'.
        text[i] = QChar(char16_t(little ? a | b << 8 : b | a << 8));
    }
    return text.toUtf8();
}

const char* skipWhite(const char* p, const char* end) {
    while (p < end && isWhite(static_cast<unsigned char>(*p))) ++p;
    return p;
}

}  // namespace

const char* TQXMLSharedErrorCodeText(int code) {
    static const char* const kTexts[] = {
        "No error",
        "Illegal whitespace after gt",
        "Empty tag",
        "Unexpected character after slash",
        "Illegal character at close tag",
        "Unexpected end of file",
        "Missing equal sign after attribute name",
        "Unexpected character after gt and exclaim",
        "Bad processing instruction",
        "Bad comment",
        "Bad_cdata",
        "Bad close element tag",
        "Aborted",
        "Illegal character at name start",
        "Attribute value missing quote",
        "Tag not terminated properly",
        "Bad ampersand entity",
        "Bad Doctype",
        "Unbalanced open close element",
        "Mismatch open close element",
        "Attribute added while not in tag",
        "Chatacters outside tag",
        "Delegate aborted",
    };
    // A text's position is its error code, so a new code needs its text at the same place in the
    // table.
    static_assert(std::size(kTexts) == TQXMLDelegateAbortedError + 1);
    return code >= 0 && code < int(std::size(kTexts)) ? kTexts[code] : nullptr;
}

// length is the number of bytes available, so a word cut off by the end of the data does not match
// and is not read past.
bool matchString(const char* bytes, std::size_t length, const char* s) {
    const std::size_t n = std::strlen(s);
    return n <= length && std::memcmp(bytes, s, n) == 0;
}

std::uint64_t TQXMLSyntaxParser::inputOffset(Byte at) const {
    if (!fromUTF16_) return base_ + static_cast<std::uint64_t>(at - begin_);
    // The mark, then two bytes a UTF-16 unit: a four-byte UTF-8 sequence was a pair of units.
    std::uint64_t units = 0;
    // Starting from begin_ works because a UTF-16 document is converted whole and its window never
    // moves. After an 'A' and one four-byte sequence the count is 1 + 2 = 3 units, so the offset
    // is 2 + 2 * 3 = 8.
    for (Byte p = begin_; p < at; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
    }
    return 2 + 2 * units;
}

bool TQXMLSyntaxParser::parseErrorErrorLocation(int code, Byte at) {
    lastOffset_ = inputOffset(at);
    // Keeps deliver() from replacing this offset with the start of the token while the false
    // answer travels up.
    offsetSet_ = true;
    if (delegate_) delegate_->syntaxParserParseErrorOccurredOffset(*this, code, lastOffset_);
    return false;
}

bool TQXMLSyntaxParser::textFits(std::size_t bytes, Byte at) {
    // UTF-8 never makes more UTF-16 units than it has bytes.
    const std::uint64_t decoded = 2 * std::uint64_t(bytes);
    // Comparing with what is left avoids a sum that could overflow, and the min keeps the
    // difference from going below zero. With a limit of 100 and 90 used, 10 are left: five bytes
    // count as 10 and fit, six count as 12 and fail.
    if (decoded > textLimit_ - std::min(textLimit_, decodedText_))
        return parseErrorErrorLocation(TQXMLDocumentTooLargeError, at);
    decodedText_ += decoded;
    return true;
}

// Passes the delegate's answer on. A refusal is not reported back to the delegate as a syntax
// error; only the start of the refused token is kept as the offset, unless one was set already.
bool TQXMLSyntaxParser::deliver(bool accepted, Byte token) {
    if (!accepted && !offsetSet_) {
        lastOffset_ = inputOffset(token);
        offsetSet_ = true;
    }
    return accepted;
}

// Looks ahead without consuming anything. True means that the token can be read without more
// input, not that it is well formed, which the parse methods decide. These tests have to agree
// with those methods on where a token ends, or a token cut by the window's edge would be reported
// as an error.
bool TQXMLSyntaxParser::tokenIsWhole(Byte p) const {
    // Nothing more will come, so a cut-off token goes to its parse method, which reports the
    // error.
    if (final_) return true;
    const Byte end = end_;
    const auto n = static_cast<std::size_t>(end - p);
    if (n == 0) return false;
    const auto c = static_cast<unsigned char>(*p);
    if (isLineBreakOrTab(c)) return true;
    if (c == '&') return n > 2 && std::memchr(p + 2, ';', n - 2);
    if (c != '<') {
        // A run that touches the end of the window may go on in the next piece. Waiting for its
        // terminator keeps the run in one event and never cuts a UTF-8 sequence in two.
        Byte q = p;
        while (q < end && !isTextTerminator(static_cast<unsigned char>(*q))) ++q;
        return q < end;
    }
    // Each check below looks no further than the tokenizer does, and finds the end it stops at.
    if (n < 3) return false;
    switch (p[1]) {
    case '!':
        // Twelve bytes are the shortest CDATA section, <![CDATA[]]>, and cover each fixed
        // beginning tested below. A shorter comment just waits until more bytes arrive or the
        // input ends.
        if (n < 12) return false;
        if (p[2] == '-') return find(p + 4, end, "-->");
        if (p[2] == '[') return find(p + 9, end, "]]>");
        if (matchString(p + 2, n - 2, "DOCTYPE")) {
            Byte q = p + 9;
            while (q < end && *q != '>' && *q != '[') ++q;
            if (q == end) return false;
            if (*q == '>') return true;
            q = static_cast<Byte>(std::memchr(q, ']', static_cast<std::size_t>(end - q)));
            // The byte after ']' must be there too, since parseDoctypeLengthSkipCount() tests it
            // for '>'.
            return q && q + 1 < end;
        }
        // Other beginnings are refused by parseTagLengthSkipCount() on their first bytes, so no
        // more are needed.
        return true;
    case '?': return find(p + 2, end, "?>");
    case '/': return std::memchr(p + 2, '>', n - 2);
    default: {
        // Outside values a quote only ever opens one.
        char quote = 0;
        // In <a b="x>y"> the first '>' is passed over because quote is set, and the second one
        // ends the tag.
        for (Byte q = p + 1; q < end; ++q) {
            if (quote) {
                if (*q == quote) quote = 0;
            } else if (*q == '"' || *q == '\'') {
                quote = *q;
            } else if (*q == '>') {
                return true;
            }
        }
        return false;
    }
    }
}

// Keeps the bytes from p on, drops those before it and reads the next piece behind them. The
// buffer may move, so p is set anew and no other pointer into the window may be used after the
// call. False means that an error has been reported.
bool TQXMLSyntaxParser::refill(Byte& p) {
    constexpr std::size_t kPiece = std::size_t(256) << 10;
    const auto keep = static_cast<std::size_t>(end_ - p);
    const bool first = read_ == 0;
    // Counts the bytes dropped, so that inputOffset() still gives offsets in the whole document;
    // it needs the old begin_.
    base_ += static_cast<std::uint64_t>(p - begin_);
    // Done before the resize, which may reallocate and leave p dangling. The ranges can overlap,
    // hence memmove. On the first call nothing is kept and p is null.
    if (keep != 0 && p != window_.constData()) std::memmove(window_.data(), p, keep);
    // A token longer than a piece doubles the window, so that it is looked through a few times only.
    const std::size_t piece = std::max(kPiece, keep);
    window_.resize(static_cast<qsizetype>(keep + piece));
    // The whole piece, however little the input gives at a time.
    std::size_t got = 0;
    std::int64_t n = 0;
    // Ends with a full piece, with 0 at the end of the input or with a negative number on failure.
    // Only the end can leave a shorter piece without an error, which is what final_ relies on
    // below.
    while (got < piece && (n = input_->read(window_.data() + keep + got, std::int64_t(piece - got))) > 0)
        got += std::size_t(n);
    window_.resize(static_cast<qsizetype>(keep + got));
    begin_ = p = window_.constData();
    end_ = begin_ + window_.size();
    // Tested after begin_ and end_ are set, because the offset is computed from them.
    if (n < 0) return parseErrorErrorLocation(TQXMLInputFailedError, end_);
    read_ += got;
    // Reported directly and not through parseErrorErrorLocation(), as the offset is the limit
    // itself and not a place in the window. A document of exactly lengthLimit_ bytes passes.
    const auto fits = [this] {
        if (read_ <= lengthLimit_) return true;
        lastOffset_ = lengthLimit_;
        offsetSet_ = true;
        if (delegate_) delegate_->syntaxParserParseErrorOccurredOffset(*this, TQXMLDocumentTooLargeError, lastOffset_);
        return false;
    };
    if (!fits()) return false;
    // When the input ends exactly with a full piece this stays false, and the next call reads
    // nothing and sets it.
    if (got < piece) final_ = true;
    // The mark counts only at the start of the document, so later pieces that happen to begin with
    // these bytes are left as they are.
    if (first && isMarkedUTF16(window_)) {
        // UTF-16 is read whole, as its UTF-8.
        while (!final_) {
            const qsizetype size = window_.size();
            window_.resize(size + qsizetype(kPiece));
            n = input_->read(window_.data() + size, std::int64_t(kPiece));
            window_.resize(size + std::max<qsizetype>(n, 0));
            if (n < 0) {
                // The resizes may have moved the buffer, so both pointers are set again before an
                // offset is computed from them.
                begin_ = end_ = window_.constData();
                return parseErrorErrorLocation(TQXMLInputFailedError, begin_);
            }
            read_ += std::uint64_t(n);
            if (!fits()) return false;
            if (n == 0) final_ = true;
        }
        window_ = utf8FromMarkedUTF16(window_);
        // Set only now that the window holds UTF-8: until here offsets are plain byte counts, and
        // from here inputOffset() converts them.
        fromUTF16_ = true;
        begin_ = p = window_.constData();
        end_ = begin_ + window_.size();
    }
    return true;
}

bool TQXMLSyntaxParser::parse() {
    lastOffset_ = 0;
    offsetSet_ = false;
    decodedText_ = 0;
    base_ = 0;
    read_ = 0;
    window_.clear();
    fromUTF16_ = false;
    if (input_) {
        // An empty window that is not final is never whole, so the loop begins with a refill().
        begin_ = end_ = nullptr;
        final_ = false;
        if (!input_->rewind()) return parseErrorErrorLocation(TQXMLInputFailedError, begin_);
    } else {
        fromUTF16_ = isMarkedUTF16(xmlData_);
        if (fromUTF16_) window_ = utf8FromMarkedUTF16(xmlData_);
        // begin_ and end_ point into one of these two arrays, so neither may change until the
        // parse is over.
        const QByteArray& bytes = fromUTF16_ ? window_ : xmlData_;
        begin_ = bytes.constData();
        end_ = begin_ + bytes.size();
        final_ = true;
    }
    Byte p = begin_;
    for (;;) {
        if (!tokenIsWhole(p)) {
            if (!refill(p)) return false;
            continue;
        }
        // Reached with nothing left only when final_ is set; otherwise the empty rest has led to
        // refill() above.
        if (p == end_) break;
        // The byte order mark of UTF-8 is no text.
        if (base_ == 0 && p == begin_ && end_ - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) {
            // begin_ stays where it is, so later offsets still count the three bytes of the mark.
            p += 3;
            continue;
        }
        const auto c = static_cast<unsigned char>(*p);
        if (!isTextTerminator(c)) {
            Byte q = p;
            while (q < end_ && !isTextTerminator(static_cast<unsigned char>(*q))) ++q;
            // Charged before the text is decoded, so a run beyond the limit is never made into a
            // string.
            if (!textFits(static_cast<std::size_t>(q - p), p)) return false;
            const bool ok = !delegate_ || delegate_->syntaxParserPushCharacters(
                                              *this, stringFromUTF8(p, static_cast<std::size_t>(q - p)));
            if (!deliver(ok, p)) return false;
            p = q;
            continue;
        }
        std::size_t skip = 0;
        // Dropped without an event: "a", a line break and " b" arrive as the two texts "a" and "
        // b".
        if (isLineBreakOrTab(c)) {
            while (p < end_ && isLineBreakOrTab(static_cast<unsigned char>(*p))) ++p;
            continue;
        }
        if (c == '&') {
            // An entity is an event of its own: a&lt;b gives "a", "<" and "b", which the delegate
            // has to join.
            QString text;
            if (!parseEntityLengthSkipCount(p, static_cast<std::size_t>(end_ - p), skip, text, false)) return false;
            if (!deliver(!delegate_ || delegate_->syntaxParserPushCharacters(*this, text), p)) return false;
        } else if (!parseTagLengthSkipCount(p, static_cast<std::size_t>(end_ - p), skip)) {
            return false;
        }
        p += skip;
    }
    // From here begin_ and end_ may point to freed memory; the next parse() sets them before they
    // are read.
    window_ = QByteArray();
    return true;
}

bool TQXMLSyntaxParser::parseTagLengthSkipCount(Byte p, std::size_t n, std::size_t& skip) {
    // The cases below read p[1] and p[2], so three bytes must be there.
    if (n <= 2) return parseErrorErrorLocation(TQXMLUnexpectedEndOfFileError, p + n);
    switch (p[1]) {
    case '!':
        if (matchString(p + 2, n - 2, "DOCTYPE")) return parseDoctypeLengthSkipCount(p, n, skip);
        if (p[2] == '[') return parseCDATALengthSkipCount(p, n, skip);
        if (p[2] == '-') return parseCommentLengthSkipCount(p, n, skip);
        return parseErrorErrorLocation(TQXMLUnexpectedCharacterAfterGTExclaimError, p + 1);
    case '?': return parseProcessingInstructionLengthSkipCount(p, n, skip);
    case '/': return parseCloseElementTagLengthSkipCount(p, n, skip);
    // Whatever else follows '<' is taken for a name, so "< a>" fails in parseNameLengthSkipCount()
    // at the space.
    default: return parseOpenElementTagLengthSkipCount(p, n, skip);
    }
}

QString TQXMLSyntaxParser::decodedShort(Byte p, std::size_t n) {
    if (n > kLongestShort) return stringFromUTF8(p, n);
    // The same steps as the scans of names and attribute values, so that a text finds the same
    // slot on either way.
    std::uint32_t hash = kShortHashStart;
    for (std::size_t i = 0; i < n; ++i) hash = shortHashStep(hash, static_cast<unsigned char>(p[i]));
    return decodedShort(p, n, hash);
}

QString TQXMLSyntaxParser::decodedShort(Byte p, std::size_t n, std::uint32_t hash) {
    constexpr std::size_t kSlots = 256;
    if (n > kLongestShort) return stringFromUTF8(p, n);
    if (decoded_.empty()) decoded_.resize(kSlots);
    Decoded& slot = decoded_[hash % kSlots];
    // The bytes are compared because different texts can share a slot; the later one then replaces
    // the earlier. With n = 0 an unused slot matches and its text is already the empty string.
    if (slot.bytes.size() != n || !TQXMLSameBytes(slot.bytes.data(), p, n)) {
        slot.bytes.assign(p, n);
        slot.text = stringFromUTF8(p, n);
    }
    // The copy shares its characters with the slot. TQXMLParserImp::valueObject() depends on this,
    // since it recognizes a repeated value by their address.
    return slot.text;
}

bool TQXMLSyntaxParser::parseNameLengthSkipCount(Byte p, std::size_t n, std::size_t& skip, QString& name) {
    if (n == 0) return parseErrorErrorLocation(TQXMLUnexpectedEndOfFileError, p);
    if (!isNameStart(static_cast<unsigned char>(*p)))
        return parseErrorErrorLocation(TQXMLIllegalCharacterAtNameStartError, p);
    // Hashed as it is scanned, for the names decoded before.
    std::uint32_t hash = shortHashStep(kShortHashStart, static_cast<unsigned char>(*p));
    std::size_t k = 1;
    // Stops at the first other byte without judging it; the caller checks what may follow the
    // name.
    for (; k < n && isNameChar(static_cast<unsigned char>(p[k])); ++k)
        hash = shortHashStep(hash, static_cast<unsigned char>(p[k]));
    // A name counts toward the limit each time it is read, also when its string is found among
    // those decoded before.
    if (!textFits(k, p)) return false;
    name = decodedShort(p, k, hash);
    skip = k;
    return true;
}

bool TQXMLSyntaxParser::parseOpenElementTagLengthSkipCount(Byte p, std::size_t n, std::size_t& skip) {
    Byte const end = p + n;
    Byte q = p + 1;
    std::size_t k = 0;
    QString name;
    if (!parseNameLengthSkipCount(q, static_cast<std::size_t>(end - q), k, name)) return false;
    // Reported before the attributes are read, so an error further on in the tag reaches a
    // delegate that already knows of the element.
    if (!deliver(!delegate_ || delegate_->syntaxParserOpenTagWithName(*this, name), p)) return false;
    q = skipWhite(q + k, end);
    for (;;) {
        if (q == end) return parseErrorErrorLocation(TQXMLUnexpectedEndOfFileError, end);
        if (*q == '>') {
            ++q;
            break;
        }
        if (*q == '/') {
            if (q + 1 == end) return parseErrorErrorLocation(TQXMLUnexpectedEndOfFileError, end);
            if (q[1] == '>') {
                // An empty element gives both events from one token: <a/> opens a and closes it
                // here, and a refusal of either points at its '<'.
                if (!deliver(!delegate_ || delegate_->syntaxParserCloseTagWithName(*this, name), p)) return false;
                q += 2;
                break;
            }
        }
        // A '/' without '>' behind it also comes here and fails as the start of a name. White
        // space between attributes is not required: a="1"b="2" is read as two.
        Byte const attributeStart = q;
        QString attributeName;
        if (!parseNameLengthSkipCount(q, static_cast<std::size_t>(end - q), k, attributeName)) return false;
        q = skipWhite(q + k, end);
        if (q == end) return parseErrorErrorLocation(TQXMLUnexpectedEndOfFileError, end);
        if (*q != '=') return parseErrorErrorLocation(TQXMLMissingEqualSignError, q);
        q = skipWhite(q + 1, end);
        QString value;
        if (!parseAttributeValueLengthSkipCount(q, static_cast<std::size_t>(end - q), k, value)) return false;
        q = skipWhite(q + k, end);
        const bool ok = !delegate_ || delegate_->syntaxParserAddAttributeValue(*this, attributeName, value);
        // A refused attribute is located by its own start, not by that of the tag.
        if (!deliver(ok, attributeStart)) return false;
    }
    skip = static_cast<std::size_t>(q - p);
    return true;
}

bool TQXMLSyntaxParser::parseCloseElementTagLengthSkipCount(Byte p, std::size_t n, std::size_t& skip) {
    Byte const end = p + n;
    Byte q = p + 2;
    std::size_t k = 0;
    QString name;
    if (!parseNameLengthSkipCount(q, static_cast<std::size_t>(end - q), k, name)) return false;
    // White space may stand before '>' but not after "</", where the name has to begin at once.
    q = skipWhite(q + k, end);
    if (q == end) return parseErrorErrorLocation(TQXMLUnexpectedEndOfFileError, end);
    if (*q != '>') return parseErrorErrorLocation(TQXMLTagNotTerminatedError, q);
    if (!deliver(!delegate_ || delegate_->syntaxParserCloseTagWithName(*this, name), p)) return false;
    skip = static_cast<std::size_t>(q + 1 - p);
    return true;
}

bool TQXMLSyntaxParser::parseAttributeValueLengthSkipCount(Byte p, std::size_t n, std::size_t& skip, QString& value) {
    if (n == 0) return parseErrorErrorLocation(TQXMLUnexpectedEndOfFileError, p);
    const char quote = *p;
    if (quote != '"' && quote != '\'') return parseErrorErrorLocation(TQXMLAttributeValueMissingQuoteError, p);
    // A short value is scanned for its end and hashed in one pass; a longer one is searched.
    Byte close = nullptr;
    Byte amp = nullptr;
    std::uint32_t hash = kShortHashStart;
    // The + 1 leaves room for the closing quote: a value of exactly kLongestShort bytes has it one
    // place further.
    const Byte shortEnd = p + 1 + std::min(n - 1, kLongestShort + 1);
    for (Byte c = p + 1; c < shortEnd; ++c) {
        if (*c == quote) {
            close = c;
            break;
        }
        if (*c == '&' && !amp) amp = c;
        hash = shortHashStep(hash, static_cast<unsigned char>(*c));
    }
    Byte q = p + 1;
    // When the scan found the quote, hash and amp cover the whole value; otherwise the hash is of
    // no use, and an ampersand behind the scanned part would have been missed.
    const bool hashed = close != nullptr;
    if (!close) {
        close = static_cast<Byte>(std::memchr(q, quote, n - 1));
        if (!close) return parseErrorErrorLocation(TQXMLUnexpectedEndOfFileError, p + n);
    }
    // Counts the raw bytes with the opening quote. An entity is longer than the one or two units
    // it gives, so the decoded value never exceeds the charge.
    if (!textFits(static_cast<std::size_t>(close - p), p)) return false;
    if (!hashed) amp = static_cast<Byte>(std::memchr(q, '&', static_cast<std::size_t>(close - q)));
    if (!amp) {
        // Unlike in text between tags, line breaks and tabs inside a value stay in it.
        value = hashed ? decodedShort(q, static_cast<std::size_t>(close - q), hash)
                       : stringFromUTF8(q, static_cast<std::size_t>(close - q));
    } else {
        value.clear();
        // Each round adds the plain part before an ampersand and then the entity's character: for
        // a&lt;b the loop adds "a" and "<", and the line after it adds "b".
        while (amp) {
            value += stringFromUTF8(q, static_cast<std::size_t>(amp - q));
            QString text;
            std::size_t k = 0;
            // The length ends at the closing quote, so an entity cannot take its semicolon from
            // behind the value.
            if (!parseEntityLengthSkipCount(amp, static_cast<std::size_t>(close - amp), k, text, true)) return false;
            value += text;
            q = amp + k;
            amp = static_cast<Byte>(std::memchr(q, '&', static_cast<std::size_t>(close - q)));
        }
        value += stringFromUTF8(q, static_cast<std::size_t>(close - q));
    }
    skip = static_cast<std::size_t>(close + 1 - p);
    return true;
}

bool TQXMLSyntaxParser::parseEntityLengthSkipCount(Byte p, std::size_t n, std::size_t& skip, QString& text,
                                                   bool inValue) {
    // Inside an attribute value the data does not end: a cut-off entity is a bad entity.
    auto truncated = [&] {
        return inValue ? parseErrorErrorLocation(TQXMLBadAmpersandEntityError, p)
                       : parseErrorErrorLocation(TQXMLUnexpectedEndOfFileError, p + n);
    };
    if (n < 3) return truncated();
    if (p[1] == '#') {
        Byte const semicolon = static_cast<Byte>(std::memchr(p + 2, ';', n - 2));
        if (!semicolon) return truncated();
        Byte d = p + 2;
        unsigned base = 10;
        // Only a small x is accepted; in &#X41; the X is tested as a decimal digit and fails.
        if (*d == 'x') {
            base = 16;
            ++d;
        }
        // Refuses &#; and &#x;, which have no digits and would otherwise read as 0.
        if (d == semicolon) return parseErrorErrorLocation(TQXMLBadAmpersandEntityError, p);
        std::uint32_t v = 0;
        // For &#x41; v becomes 4 and then 4 * 16 + 1 = 65, an 'A'. As v is at most 0x110000 before
        // each step, v * 16 + 15 stays within 32 bits however many digits follow.
        for (; d < semicolon; ++d) {
            const auto c = static_cast<unsigned char>(*d);
            unsigned digit = 0;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (base == 16 && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                digit = (c | 0x20) - 'a' + 10;
            else
                return parseErrorErrorLocation(TQXMLBadAmpersandEntityError, p);
            // Saturates just above the last code point, which reads as U+FFFD.
            v = std::min<std::uint32_t>(v * base + digit, 0x110000);
        }
        text = stringFromScalar(v);
        skip = static_cast<std::size_t>(semicolon + 1 - p);
        return true;
    }
    // The names include the semicolon, so one comparison also checks the end: &ltx; does not match
    // "lt;".
    static constexpr struct {
        const char* name;
        char16_t character;
    } kEntities[] = {{"lt;", u'<'}, {"gt;", u'>'}, {"amp;", u'&'}, {"apos;", u'\''}, {"quot;", u'"'}};
    for (const auto& e : kEntities) {
        if (matchString(p + 1, n - 1, e.name)) {
            text = QString(QChar(e.character));
            // The 1 is for the ampersand: "lt;" has 3 bytes, so &lt; skips 4.
            skip = 1 + std::strlen(e.name);
            return true;
        }
    }
    // Other names fail even if the document declares them, as what a DOCTYPE contains is passed
    // over unread.
    return parseErrorErrorLocation(TQXMLBadAmpersandEntityError, p);
}

bool TQXMLSyntaxParser::parseProcessingInstructionLengthSkipCount(Byte p, std::size_t n, std::size_t& skip) {
    Byte const end = p + n;
    Byte q = p + 2;
    std::size_t k = 0;
    QString target;
    if (!parseNameLengthSkipCount(q, static_cast<std::size_t>(end - q), k, target)) return false;
    q = skipWhite(q + k, end);
    // An XML declaration comes this way too: <?xml version="1.0"?> gives the target xml and the
    // content version="1.0". White space before the content is left out, while any before "?>"
    // stays.
    Byte const close = find(q, end, "?>");
    if (!close) return parseErrorErrorLocation(TQXMLBadProcessingInstructionError, p);
    if (!textFits(static_cast<std::size_t>(close - q), q)) return false;
    const QString content = stringFromUTF8(q, static_cast<std::size_t>(close - q));
    const bool ok = !delegate_ || delegate_->syntaxParserProcessingInstructionWithTargetContent(*this, target, content);
    if (!deliver(ok, p)) return false;
    skip = static_cast<std::size_t>(close + 2 - p);
    return true;
}

bool TQXMLSyntaxParser::parseCommentLengthSkipCount(Byte p, std::size_t n, std::size_t& skip) {
    // The shortest comment, <!---->, has 7 bytes.
    if (n <= 6 || p[3] != '-') return parseErrorErrorLocation(TQXMLBadCommentError, p);
    // Searched from behind the opening, so that its two dashes cannot count as those of the end:
    // <!--> is not a comment.
    Byte const close = find(p + 4, p + n, "-->");
    if (!close) return parseErrorErrorLocation(TQXMLBadCommentError, p);
    if (!textFits(static_cast<std::size_t>(close - (p + 4)), p)) return false;
    const QString contents = stringFromUTF8(p + 4, static_cast<std::size_t>(close - (p + 4)));
    if (!deliver(!delegate_ || delegate_->syntaxParserCommentWithContents(*this, contents), p)) return false;
    skip = static_cast<std::size_t>(close + 3 - p);
    return true;
}

bool TQXMLSyntaxParser::parseCDATALengthSkipCount(Byte p, std::size_t n, std::size_t& skip) {
    if (n <= 11 || !matchString(p + 3, n - 3, "CDATA[")) return parseErrorErrorLocation(TQXMLBadCDATAError, p);
    Byte const close = find(p + 9, p + n, "]]>");
    if (!close) return parseErrorErrorLocation(TQXMLBadCDATAError, p);
    // Copies the bytes, so the delegate may keep them after the window has moved. They are not
    // decoded, and line breaks stay in them.
    const QByteArray data(p + 9, static_cast<qsizetype>(close - (p + 9)));
    if (!deliver(!delegate_ || delegate_->syntaxParserCdataWithData(*this, data), p)) return false;
    skip = static_cast<std::size_t>(close + 3 - p);
    return true;
}

bool TQXMLSyntaxParser::parseDoctypeLengthSkipCount(Byte p, std::size_t n, std::size_t& skip) {
    Byte const end = p + n;
    if (n < 10) return parseErrorErrorLocation(TQXMLUnexpectedEndOfFileError, end);
    Byte q = p + 9;
    while (q < end && *q != '>' && *q != '[') ++q;
    if (q == end) return parseErrorErrorLocation(TQXMLUnexpectedEndOfFileError, end);
    if (*q == '[') {
        // Goes straight to the first ']', so that a '>' inside the bracketed declarations does not
        // end the DOCTYPE.
        q = static_cast<Byte>(std::memchr(q, ']', static_cast<std::size_t>(end - q)));
        if (!q || q + 1 == end) return parseErrorErrorLocation(TQXMLUnexpectedEndOfFileError, end);
        if (q[1] != '>') return parseErrorErrorLocation(TQXMLBadDoctypeError, p);
        ++q;
    }
    // q is at the closing '>' in both forms. The delegate gets no event for a DOCTYPE.
    skip = static_cast<std::size_t>(q + 1 - p);
    return true;
}

}  // namespace kavrit
