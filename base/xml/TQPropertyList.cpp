/*
 * Converts between XML property lists and boxed values. For reading, the parser sends its events
 * to Reader, which keeps a stack of open elements, turns an element's text into a value when the
 * element ends, and stores that value in the enclosing container or as the root. For writing,
 * Writer descends recursively through the values and appends to one buffer, which gets the
 * declaration and the <plist> element around it at the end. Both keep their first failure, and the
 * two public functions hand it to the caller. Spellings and encodings have to match on both sides
 * for written values to read back.
 */
#include "base/xml/TQPropertyList.h"

#include "base/xml/TQEXMParserDelegate.h"
#include "base/xml/TQXMLBuffer.h"
#include "base/xml/TQXMLParserImp.h"

#include "platform/foundation/StringFormat.h"

#include <QDateTime>
#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace kavrit {

namespace {

const QString kErrorCodeKey = QStringLiteral("TQXMLParserErrorCode");

Error plistError(int code, const QString& text) { return Error(TQPropertyListErrorDomain, code, text); }

enum class Kind { Plist, Dict, Array, Key, String, Integer, Real, True, False, Data, Date };

// Neither "key" nor "plist" is in the table, since Reader handles both before it asks here. A
// <key> outside a <dict> and a nested <plist> therefore count as unknown elements.
std::optional<Kind> valueKind(const QString& name) {
    static const std::pair<QString, Kind> kKinds[] = {
        {QStringLiteral("dict"), Kind::Dict},     {QStringLiteral("array"), Kind::Array},
        {QStringLiteral("string"), Kind::String}, {QStringLiteral("integer"), Kind::Integer},
        {QStringLiteral("real"), Kind::Real},     {QStringLiteral("true"), Kind::True},
        {QStringLiteral("false"), Kind::False},   {QStringLiteral("data"), Kind::Data},
        {QStringLiteral("date"), Kind::Date},
    };
    for (const auto& [text, kind] : kKinds)
        if (name == text) return kind;
    return std::nullopt;
}

// True for empty text as well, so whitespace used to lay out a file between elements passes.
bool isBlank(const QString& text) {
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') return false;
    return true;
}

// Returns null for anything but one whole decimal number. Characters outside Latin-1 turn into
// '?', which no number accepts.
ObjectRef integerValue(const QString& text) {
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    // std::from_chars takes no leading plus sign, so it is skipped by hand.
    if (first != last && *first == '+') ++first;
    std::int64_t signedValue = 0;
    // The end == last test refuses trailing text: "12x" stops after two characters and fails.
    if (auto [end, ec] = std::from_chars(first, last, signedValue); ec == std::errc() && end == last && first != last)
        return Number::withInt(signedValue);
    // Reached when the signed read fails. 9223372036854775808 is one above the signed maximum, so
    // it fails there and is read here; a number below the signed minimum fails here too, because
    // an unsigned read takes no minus sign.
    std::uint64_t unsignedValue = 0;
    if (auto [end, ec] = std::from_chars(first, last, unsignedValue); ec == std::errc() && end == last && first != last)
        return Number::withUInt(unsignedValue);
    return {};
}

ObjectRef realValue(const QString& text) {
    // Lower case makes the special names match in any case; an exponent written "1E5" becomes
    // "1e5", which reads the same.
    const QString trimmed = text.trimmed().toLower();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    if (trimmed == u"nan") return Number::withDouble(std::numeric_limits<double>::quiet_NaN());
    if (trimmed == u"+infinity" || trimmed == u"infinity" || trimmed == u"inf") return Number::withDouble(kInfinity);
    if (trimmed == u"-infinity" || trimmed == u"-inf") return Number::withDouble(-kInfinity);
    const QByteArray bytes = trimmed.toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    if (first != last && *first == '+') ++first;
    double value = 0;
    // std::from_chars ignores the locale, so the decimal separator is a point everywhere. A
    // magnitude out of range, such as 1e999, sets ec and gives null instead of infinity.
    if (auto [end, ec] = std::from_chars(first, last, value); ec == std::errc() && end == last && first != last)
        return Number::withDouble(value);
    return {};
}

// Decodes base64 that may be broken over indented lines; also used for utf-16 text. Null means the
// text is not base64.
ObjectRef dataValue(const QString& text) {
    QByteArray base64;
    base64.reserve(text.size());
    for (const QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') base64.append(static_cast<char>(c.unicode() & 0xFF));
    // Must come before decoding: the loop above keeps only the low byte, so U+0141 would have
    // become 0x41, a valid 'A'.
    for (const QChar c : text)
        if (c.unicode() > 0x7F) return {};
    // The abort option makes a bad character an error; Qt's default would skip it and return other
    // bytes.
    auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return {};
    return Data::with(*decoded);
}

// A <string> or <key> under encoding="utf-16": base64 of the UTF-16 units, little-endian.
std::optional<QString> utf16Value(const QString& text) {
    const ObjectRef data = dataValue(text);
    if (!data) return std::nullopt;
    const QByteArray& bytes = static_cast<const Data&>(*data).bytes();
    // An odd byte count cannot be split into 16-bit units.
    if (bytes.size() % 2) return std::nullopt;
    QString out(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = QChar(char16_t(std::uint8_t(bytes[2 * i]) | std::uint8_t(bytes[2 * i + 1]) << 8));
    return out;
}

// Whether XML 1.0 has every character of the text: a control but tab and line breaks, U+FFFE,
// U+FFFF and an unpaired surrogate it has none for.
bool xmlCarries(const QString& s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') return false;
        if (c == 0xFFFE || c == 0xFFFF || QChar::isLowSurrogate(c)) return false;
        // A high surrogate is accepted only with a low one right after it, and the pair is stepped
        // over together. The low one would otherwise be refused by the test above on the next
        // round.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 == s.size() || !QChar::isLowSurrogate(s[i + 1].unicode())) return false;
            ++i;
        }
    }
    return true;
}

const QString kEncodingAttribute = QStringLiteral("encoding");
const QString kUTF16Encoding = QStringLiteral("utf-16");

ObjectRef dateValue(const QString& text) {
    const QDateTime date = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    // A text Qt cannot read as a date gives null, which Reader reports as a bad value.
    if (!date.isValid()) return {};
    return Date::with(date.toUTC());
}

// The reader: one frame per open element; a finished value goes to the frame below it.
class Reader final : public TQEXMParserDelegate {
public:
    explicit Reader(const TQPropertyListLimits& limits) : limits_(limits) {}

    // May be set even when the parse failed later, for instance on a second root value, so
    // failure() has to be checked first.
    ObjectRef root() const { return root_; }
    const Error& failure() const { return failure_; }

    // Checks that the element may stand here and pushes its frame. Every refusal returns false,
    // which stops the parse.
    bool parserDidStartElementAttributes(TQXMLParser&, const QString& name,
                                         const Ref<const Dictionary>& attributes) override {
        // The stack is empty before the root and again after it has closed; sawPlist_ tells the
        // two apart.
        if (frames_.empty()) {
            if (name != u"plist" || sawPlist_) return refuse(kTQPropertyListNotAPropertyList, "root is not <plist>");
            sawPlist_ = true;
            frames_.emplace_back(Kind::Plist);
            return true;
        }
        // Refers into frames_, so it must not be used after a push, which may move the frames.
        Frame& parent = frames_.back();
        if (parent.kind == Kind::Dict && name == u"key") {
            if (parent.key) return refuse(kTQPropertyListNotAPropertyList, "<key> without a value");
            frames_.emplace_back(Kind::Key);
            // readEncoding marks the top frame, so the key's frame has to be pushed before this
            // call.
            return readEncoding(attributes);
        }
        const std::optional<Kind> kind = valueKind(name);
        if (!kind) return refuse(kTQPropertyListNotAPropertyList, "unknown element");
        switch (parent.kind) {
        case Kind::Plist:
            if (root_) return refuse(kTQPropertyListNotAPropertyList, "more than one root value");
            break;
        case Kind::Dict:
            // Each value in a <dict> uses up the key before it, so two values in a row fail at the
            // second.
            if (!parent.key) return refuse(kTQPropertyListNotAPropertyList, "value without <key>");
            break;
        case Kind::Array: break;
        default: return refuse(kTQPropertyListNotAPropertyList, "element inside a scalar value");
        }
        // Counts containers and scalars but not keys, over the whole document. The check precedes
        // the allocation of the container.
        if (++values_ > limits_.maximumValues) return refuse(kTQPropertyListTooLarge, "too many values");
        Frame frame(*kind);
        if (*kind == Kind::Dict || *kind == Kind::Array) {
            // Counts the containers open at this moment, since each one's end takes it off again.
            // A thousand sibling arrays in one array need a depth of 2 only.
            if (++containers_ > limits_.maximumDepth) return refuse(kTQPropertyListTooLarge, "nested too deeply");
            if (*kind == Kind::Dict)
                frame.dictionary = Dictionary::make();
            else
                frame.array = Array::make();
        }
        frames_.push_back(std::move(frame));
        // Only <string>, and <key> above, have their encoding attribute read; attributes of other
        // elements are ignored.
        return *kind != Kind::String || readEncoding(attributes);
    }

    // Relies on the parser to pair each end with a start that was accepted, as it neither checks
    // the name nor tests for an empty stack.
    bool parserDidEndElement(TQXMLParser&, const QString&) override {
        // Taken off the stack first, so that from here on frames_.back() is the enclosing element.
        Frame frame = std::move(frames_.back());
        frames_.pop_back();
        if (frame.kind == Kind::Plist) {
            if (!root_) return refuse(kTQPropertyListNotAPropertyList, "<plist> without a value");
            return true;
        }
        // Decoding waits for the end of the element because the text may arrive in several pieces,
        // and a piece of base64 need not decode by itself.
        if (frame.utf16) {
            std::optional<QString> text = utf16Value(frame.text);
            if (!text) return refuse(kTQPropertyListBadValue, "utf-16 text does not read");
            frame.text = std::move(*text);
        }
        if (frame.kind == Kind::Key) {
            // The frame below a key is always a <dict>, the only place where a Key frame is
            // pushed.
            frames_.back().key = frame.text;
            return true;
        }
        ObjectRef value;
        switch (frame.kind) {
        case Kind::Dict:
            // A key still waiting here had no value after it, as in <dict><key>a</key></dict>.
            if (frame.key) return refuse(kTQPropertyListNotAPropertyList, "<key> without a value");
            --containers_;
            value = frame.dictionary;
            break;
        case Kind::Array:
            --containers_;
            value = frame.array;
            break;
        case Kind::String: value = String::with(frame.text); break;
        case Kind::Integer: value = integerValue(frame.text); break;
        case Kind::Real: value = realValue(frame.text); break;
        case Kind::True: value = Number::withBool(true); break;
        case Kind::False: value = Number::withBool(false); break;
        case Kind::Data: value = dataValue(frame.text); break;
        case Kind::Date: value = dateValue(frame.text); break;
        default: break;
        }
        // The text readers above all signal failure by null, so this one test covers numbers, data
        // and dates.
        if (!value) return refuse(kTQPropertyListBadValue, "value does not read");
        Frame& parent = frames_.back();
        switch (parent.kind) {
        case Kind::Plist: root_ = std::move(value); break;
        case Kind::Dict:
            // The start of the value made sure that a key is waiting. Clearing it afterwards lets
            // the next <key> in.
            parent.dictionary->setObjectForKey(std::move(value), *parent.key);
            parent.key.reset();
            break;
        case Kind::Array: parent.array->addObject(std::move(value)); break;
        default: break;
        }
        return true;
    }

    // Appends, because the text of one element may come in more than one call. Between elements,
    // and inside <true/> or <false/>, only whitespace is accepted.
    bool parserFoundCharacters(TQXMLParser&, const QString& string) override {
        if (!frames_.empty()) {
            Frame& frame = frames_.back();
            switch (frame.kind) {
            case Kind::Key:
            case Kind::String:
            case Kind::Integer:
            case Kind::Real:
            case Kind::Data:
            case Kind::Date: frame.text += string; return true;
            default: break;
            }
        }
        return isBlank(string) || refuse(kTQPropertyListNotAPropertyList, "text outside a value");
    }

private:
    // The state of one open element. text serves scalars and keys, key and dictionary a <dict>,
    // array an <array>; the remaining members stay empty.
    struct Frame {
        explicit Frame(Kind k) : kind(k) {}
        Kind kind;
        bool utf16 = false;  // the text is base64 of UTF-16
        QString text;
        std::optional<QString> key;  // a <dict>'s key waiting for its value
        Ref<Dictionary> dictionary;
        Ref<Array> array;
    };

    bool refuse(int code, const char* reason) {
        // The first reason is kept, as it is the one that stopped the parse.
        if (!failure_.isSet()) failure_ = plistError(code, QString::fromLatin1(reason));
        return false;
    }

    // No encoding attribute means plain text. Any value but utf-16 is refused rather than read as
    // plain, since the content would come out wrong.
    bool readEncoding(const Ref<const Dictionary>& attributes) {
        const ObjectRef encoding = attributes ? attributes->objectForKey(kEncodingAttribute) : ObjectRef();
        if (!encoding) return true;
        if (attributes->stringForKey(kEncodingAttribute) != kUTF16Encoding)
            return refuse(kTQPropertyListNotAPropertyList, "unknown text encoding");
        frames_.back().utf16 = true;
        return true;
    }

    // A reference, so the limits must outlive the Reader; TQPropertyListWithData keeps its Reader
    // within the call that received them.
    const TQPropertyListLimits& limits_;
    std::vector<Frame> frames_;
    ObjectRef root_;
    Error failure_;
    bool sawPlist_ = false;
    std::size_t values_ = 0;
    std::size_t containers_ = 0;
};

// ---- Writing ------------------------------------------------------------------------------------

class Writer {
public:
    // Appends the value and everything in it, depth being its level of indentation. After false,
    // the buffer holds an unfinished piece that must not be used.
    bool write(const Object& value, std::size_t depth) {
        if (depth > TQPropertyListLimits{}.maximumDepth) return fail("nested too deeply", kTQPropertyListTooLarge);
        if (const auto* dictionary = dynamic_cast<const Dictionary*>(&value)) {
            open("<dict>", depth);
            for (const auto& [key, item] : *dictionary) {
                indent(depth + 1);
                element("key", key);
                // A nested write that fails has already recorded its own reason, and fail() keeps
                // the first one. This message therefore appears only when the item itself is null.
                if (!item || !write(*item, depth + 1)) return fail("a dictionary value is missing");
            }
            close("</dict>", depth);
            return true;
        }
        if (const auto* array = dynamic_cast<const Array*>(&value)) {
            open("<array>", depth);
            for (const ObjectRef& item : *array)
                if (!item || !write(*item, depth + 1)) return fail("an array value is missing");
            close("</array>", depth);
            return true;
        }
        // Containers indent their own tags through open() and close(); scalars share this one
        // call.
        indent(depth);
        if (const auto* string = dynamic_cast<const String*>(&value)) {
            element("string", string->string());
        } else if (const auto* number = dynamic_cast<const Number*>(&value)) {
            writeNumber(*number);
        } else if (const auto* data = dynamic_cast<const Data*>(&value)) {
            out_ += "<data>" + data->bytes().toBase64() + "</data>\n";
        } else if (const auto* date = dynamic_cast<const Date*>(&value)) {
            const QDateTime utc = date->dateTime().toUTC();
            // Milliseconds are written only when there are some: a time of 12:00:00.000 ends in
            // "12:00:00Z", one with 250 ms in "12:00:00.250Z".
            const auto format = utc.time().msec() ? Qt::ISODateWithMs : Qt::ISODate;
            out_ += "<date>" + utc.toString(format).toLatin1() + "</date>\n";
        } else {
            return fail("no property-list kind");
        }
        return true;
    }

    // Empties the buffer, so it is good for one call after a successful write.
    QByteArray take() { return std::move(out_); }
    const Error& failure() const { return failure_; }

private:
    void indent(std::size_t depth) { out_.append(QByteArray(static_cast<qsizetype>(depth), '\t')); }
    void open(const char* tag, std::size_t depth) {
        indent(depth);
        out_ += tag;
        out_ += '\n';
    }
    void close(const char* tag, std::size_t depth) { open(tag, depth); }

    void writeNumber(const Number& number) {
        switch (number.kind()) {
        case Number::Kind::Bool: out_ += number.boolValue() ? "<true/>\n" : "<false/>\n"; return;
        case Number::Kind::Int: out_ += "<integer>" + QByteArray::number(number.intValue()) + "</integer>\n"; return;
        case Number::Kind::UInt:
            out_ += "<integer>" + QByteArray::number(number.unsignedValue()) + "</integer>\n";
            return;
        case Number::Kind::Double: break;
        }
        const double value = number.doubleValue();
        out_ += "<real>";
        // These spellings are ones realValue accepts; "nan" loses any sign or payload.
        if (std::isnan(value))
            out_ += "nan";
        else if (std::isinf(value))
            out_ += value > 0 ? "+infinity" : "-infinity";
        else {
            char buffer[32];
            // Gives the shortest digits that read back as the same double, so 0.1 is written
            // "0.1". The longest result has 24 characters, so 32 are enough and the error code
            // needs no check.
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            out_.append(buffer, result.ptr - buffer);
        }
        out_ += "</real>\n";
    }

    // <name>text</name>; a text XML lacks a character for as base64 of its UTF-16 under
    // encoding="utf-16".
    void element(const char* name, const QString& s) {
        out_ += '<';
        out_ += name;
        if (xmlCarries(s)) {
            out_ += '>';
            text(s);
        } else {
            out_ += " encoding=\"utf-16\">";
            QByteArray units;
            units.reserve(s.size() * 2);
            for (const QChar c : s) {
                // Low byte first, the order utf16Value puts together again. U+0001 becomes the
                // bytes 01 00 and is written as "AQA=".
                units.append(char(c.unicode() & 0xFF));
                units.append(char(c.unicode() >> 8));
            }
            out_ += units.toBase64();
        }
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }

    // Escaped content; line breaks and tabs as character references.
    void text(const QString& s) {
        QString escaped;
        escaped.reserve(s.size());
        for (const QChar c : s) {
            switch (c.unicode()) {
            case u'&': escaped += u"&amp;"; break;
            case u'<': escaped += u"&lt;"; break;
            case u'>': escaped += u"&gt;"; break;
            default:
                if (c == u'\t' || c == u'\n' || c == u'\r')
                    escaped += QStringLiteral("&#%1;").arg(c.unicode());
                else
                    escaped += c;
            }
        }
        out_ += TQXMLUTF8FromString(escaped);
    }

    bool fail(const char* reason, int code = kTQPropertyListUnsupportedValue) {
        // Calls unwind from the innermost value outwards, each reporting a failure of its own;
        // keeping the first preserves the actual cause.
        if (!failure_.isSet()) failure_ = plistError(code, QString::fromLatin1(reason));
        return false;
    }

    QByteArray out_;
    Error failure_;
};

}  // namespace

ObjectRef TQPropertyListWithData(const QByteArray& data, Error* error, const TQPropertyListLimits& limits) {
    // Checked before a parser is set up, so an oversized document costs nothing more.
    if (static_cast<std::size_t>(data.size()) > limits.maximumLength) {
        TQSetError(error, plistError(kTQPropertyListTooLarge, QStringLiteral("property list too large")));
        return {};
    }
    Reader reader(limits);
    TQXMLParserImp parser(data);
    parser.setMaximumLength(limits.maximumLength);
    // <plist> and the scalar elements around the nested containers.
    parser.setMaximumDepth(limits.maximumDepth + 3);
    // The parser does not retain its delegate; reader is declared before it and so outlives it.
    parser.setDelegate(&reader);
    const bool parsed = parser.parse();
    // Asked before the parser's result: a refusal by Reader also makes the parse fail, and would
    // otherwise be reported as a syntax error with the parser's general abort message.
    if (reader.failure().isSet()) {
        TQSetError(error, reader.failure());
        return {};
    }
    if (!parsed) {
        const Error& cause = parser.error();
        // Both limits of the parser are reported under the same code as Reader's own limits, so a
        // caller has one code to test for.
        const bool tooLarge = cause.code() == TQXMLNestingTooDeepError || cause.code() == TQXMLDocumentTooLargeError;
        auto info = Dictionary::make();
        info->setObjectForKey(Number::withInt(cause.code()), kErrorCodeKey);
        TQSetError(error, Error(TQPropertyListErrorDomain,
                                tooLarge ? kTQPropertyListTooLarge : kTQPropertyListSyntaxError, cause.text(), info));
        return {};
    }
    // A <plist> without a value is refused at its end tag, so this is left for a parse that
    // succeeds without Reader having seen a root.
    if (!reader.root()) {
        TQSetError(error, plistError(kTQPropertyListNotAPropertyList, QStringLiteral("no <plist> element")));
        return {};
    }
    return reader.root();
}

QByteArray TQPropertyListXMLData(const Object& root, Error* error) {
    Writer writer;
    // Starts at depth 0, so the root value stands at the margin, level with <plist>.
    if (!writer.write(root, 0)) {
        TQSetError(error, writer.failure());
        return {};
    }
    QByteArray out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n");
    out += writer.take();
    out += "</plist>\n";
    return out;
}

}  // namespace kavrit
