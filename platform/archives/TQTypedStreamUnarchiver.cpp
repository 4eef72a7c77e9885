/*
 * Decodes a typed stream, a binary archive of an object graph, into value objects, and reports
 * malformed input as an Error. After the header one root object is read: its class name selects a
 * decoder, which calls back into the reader for each item it wants. Items are preceded by type
 * strings, and each decode call checks the stored type against the one it asks for. Strings go
 * into one table, classes and objects into another, and later bytes name them by position, so
 * everything has to be read or skipped in stream order. Errors are thrown from any depth and
 * caught in unarchive(); size and nesting are counted in a budget that several streams may share.
 */
#include "platform/archives/TQTypedStreamUnarchiver.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/ReadLimits.h"
#include "platform/foundation/Value.h"

#include <bit>
#include <cstring>

namespace kavrit {

namespace {

// Tags of the stream's numbers and references.
constexpr std::uint8_t kTagInt16 = 0x81;
constexpr std::uint8_t kTagInt32 = 0x82;
constexpr std::uint8_t kTagReal = 0x83;
// The thing follows in full and takes the next number in its table; later mentions are references
// to that number.
constexpr std::uint8_t kTagNew = 0x84;
constexpr std::uint8_t kTagNil = 0x85;
constexpr std::uint8_t kTagEndOfObject = 0x86;
constexpr std::uint8_t kTagInt64 = 0x87;
// Bytes from 0x80 up to this one do not stand for numbers by themselves. One-byte numbers thus run
// from 0x92, which is -110, over 0xff, which is -1, to 0x7f, which is 127.
constexpr std::uint8_t kLastTag = 0x91;
// Reference numbers are written offset by this much (the first is written as the byte 0x92).
constexpr std::int64_t kReferenceBase = -110;
// Bounds the recursion over type strings. Without it a type made of thousands of '^' would use up
// the stack.
constexpr int kMaxTypeNesting = 64;

// The text of a stored string. A NUL reads as U+FFFD, as in XML, which cannot hold one: a string
// read here and written to a package reads back as it was.
QString TQTypedStreamText(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    if (bytes.contains('\0')) text.replace(QChar(0), QChar(0xFFFD));
    return text;
}

// Thrown by fail() and turned into an Error in unarchive().
struct Failure {
    TQTypedStreamUnarchiver::ErrorCode code;
    QString why;
};

QString errorText(std::int64_t code) {
    switch (code) {
    case TQTypedStreamUnarchiver::kNotATypedStream: return QStringLiteral("Not a typed stream");
    case TQTypedStreamUnarchiver::kTruncated: return QStringLiteral("Typed stream ends early");
    case TQTypedStreamUnarchiver::kTypeMismatch: return QStringLiteral("Typed stream type mismatch");
    case TQTypedStreamUnarchiver::kTooDeep: return QStringLiteral("Typed stream nested too deeply");
    case TQTypedStreamUnarchiver::kTooLarge: return QStringLiteral("Typed stream too large");
    default: return QStringLiteral("Corrupt typed stream");
    }
}

// Qualifiers stand before a type and do not change how its value is stored, so the readers step
// over them.
bool isQualifier(char c) { return c == 'r' || c == 'n' || c == 'N' || c == 'o' || c == 'O' || c == 'R' || c == 'V'; }

// Integers of all these types are stored in the same variable-length form, so readInteger() serves
// for each of them.
bool isIntegerCode(char c) {
    switch (c) {
    case 'c':
    case 'C':
    case 's':
    case 'S':
    case 'i':
    case 'I':
    case 'l':
    case 'L':
    case 'q':
    case 'Q':
    case 'B': return true;
    default: return false;
    }
}

// 'B' is not among them, so decodeNumber() makes a signed integer of it.
bool isUnsignedCode(char c) { return c == 'C' || c == 'S' || c == 'I' || c == 'L' || c == 'Q'; }

// The end of the type element starting at `at` (qualifiers included); -1 when it is malformed.
qsizetype elementEnd(const QByteArray& type, qsizetype at, int depth = 0) {
    if (depth > kMaxTypeNesting) return -1;
    while (at < type.size() && isQualifier(type[at])) ++at;
    if (at >= type.size()) return -1;
    const char c = type[at];
    // The result is the index just past the element. For "{P=ff}i" from 0 the structure ends at 6,
    // where the next element, "i", begins.
    if (c == '{' || c == '(') {
        const char close = c == '{' ? '}' : ')';
        qsizetype i = at + 1;
        while (i < type.size() && type[i] != '=' && type[i] != close) ++i;
        if (i >= type.size()) return -1;
        // Without '=' the name runs up to the closing bracket, so "{P}" is a structure with no
        // members.
        if (type[i] == '=') ++i;
        while (i < type.size() && type[i] != close) {
            // Nested brackets are used up by the recursion, so the closing character that ends
            // this loop is the structure's own.
            i = elementEnd(type, i, depth + 1);
            if (i < 0) return -1;
        }
        return i < type.size() ? i + 1 : -1;
    }
    if (c == '[') {
        qsizetype i = at + 1;
        while (i < type.size() && type[i] >= '0' && type[i] <= '9') ++i;
        // An array needs its count: "[c]" is malformed. After the count comes exactly one element
        // type, then the bracket.
        if (i == at + 1) return -1;
        i = elementEnd(type, i, depth + 1);
        if (i < 0 || i >= type.size() || type[i] != ']') return -1;
        return i + 1;
    }
    // A pointer and the type it points to form one element, as in "^i".
    if (c == '^') return elementEnd(type, at + 1, depth + 1);
    // Any other character passes as an element of its own; whether it can be read is decided where
    // its value is.
    return at + 1;
}

}  // namespace

// ---- Registry ---------------------------------------------------------------------------------

void TQTypedStreamClassRegistry::registerClass(const QString& className, TQTypedStreamDecoder decoder) {
    // Registering a name again replaces its decoder.
    decoders_.insert(className, std::move(decoder));
}

const TQTypedStreamDecoder* TQTypedStreamClassRegistry::decoderForClassName(const QString& className) const {
    const auto it = decoders_.constFind(className);
    // The pointer leads into the registry's own table, so it must not be kept across a later
    // registerClass().
    return it == decoders_.constEnd() ? nullptr : &it.value();
}

namespace {

ObjectRef decodeString(TQTypedStreamUnarchiver& coder) { return String::with(TQTypedStreamText(coder.decodeBytes())); }

ObjectRef decodeAttributedString(TQTypedStreamUnarchiver& coder) {
    const Ref<const String> text = coder.decodeObjectOfKind<String>();
    if (!text) coder.failCorrupt(QStringLiteral("attributed string without its string"));
    // The string is followed by runs, each a dictionary number and a length, until the lengths add
    // up to the string's. A dictionary follows a run just where its number is new: for five units
    // the runs may be (1, 3) with a dictionary and then (1, 2) without one.
    auto result = makeRef<AttributedString>(text->string());
    const std::uint64_t length = result->length();
    std::vector<Ref<const Dictionary>> dictionaries;
    std::uint64_t done = 0;
    while (done < length) {
        const std::int32_t number = coder.decodeInt();
        const std::uint32_t runLength = coder.decodeUnsignedInt();
        // An empty run would make no progress and let the loop go on. The length is compared with
        // what remains, so no sum can overflow.
        if (runLength == 0 || runLength > length - done)
            coder.failCorrupt(QStringLiteral("attributed string run past its string"));
        Ref<const Dictionary> attributes;
        // Numbers start at 1, and a new one has to be the next in order; smaller ones mean a
        // dictionary already read.
        if (number >= 1 && static_cast<std::size_t>(number) == dictionaries.size() + 1) {
            attributes = coder.decodeObjectOfKind<Dictionary>();
            // A nil dictionary counts as an empty one and still takes its place in the list, or
            // the later numbers would point at the wrong entries.
            if (!attributes) attributes = makeRef<Dictionary>();
            dictionaries.push_back(attributes);
        } else if (number >= 1 && static_cast<std::size_t>(number) <= dictionaries.size()) {
            attributes = dictionaries[static_cast<std::size_t>(number) - 1];
        } else {
            coder.failCorrupt(
                QStringLiteral("attributed string run with attributes %1 of %2").arg(number).arg(dictionaries.size()));
        }
        result->setAttributesRange(attributes, Range{done, runLength});
        done += runLength;
    }
    return result;
}

std::int32_t decodeCount(TQTypedStreamUnarchiver& coder) {
    // Checked before the loops of the array and dictionary decoders begin, so a count of a billion
    // in a stream of a hundred bytes fails at once.
    const std::int32_t count = coder.decodeInt();
    // Every element takes at least one byte.
    if (count < 0 || count > coder.bytesLeft()) coder.failCorrupt(QStringLiteral("count %1").arg(count));
    return count;
}

ObjectRef decodeArray(TQTypedStreamUnarchiver& coder) {
    const std::int32_t count = decodeCount(coder);
    auto array = Array::make();
    // Nil elements, among them objects of classes without a decoder, are left out, so the array
    // may be shorter than its count.
    for (std::int32_t i = 0; i < count; ++i)
        if (ObjectRef element = coder.decodeObject()) array->addObject(std::move(element));
    return array;
}

ObjectRef decodeDictionary(TQTypedStreamUnarchiver& coder) {
    const std::int32_t count = decodeCount(coder);
    auto dictionary = Dictionary::make();
    for (std::int32_t i = 0; i < count; ++i) {
        const ObjectRef key = coder.decodeObject();
        ObjectRef value = coder.decodeObject();
        const auto* name = objectCast<const String>(key.get());
        // Key and value are both read before either is judged, which keeps the stream in step. A
        // pair is dropped when its key is not a string or its value is nil.
        if (name && value) dictionary->setObjectForKey(std::move(value), name->string());
    }
    return dictionary;
}

ObjectRef decodeNumber(TQTypedStreamUnarchiver& coder) {
    const QString type = coder.decodeCString();
    // The number's type comes first as a string of one code, then the value with its own stored
    // type, which the decode call below checks against that code.
    if (type.size() != 1) coder.failCorrupt(QStringLiteral("number of type \"%1\"").arg(type));
    const char code = type[0].toLatin1();
    if (code == 'f' || code == 'd') return Number::withDouble(coder.decodeReal(code));
    if (!isIntegerCode(code)) coder.failCorrupt(QStringLiteral("number of type \"%1\"").arg(type));
    const std::int64_t v = coder.decodeInteger(code);
    if (isUnsignedCode(code)) {
        // Short stored forms are sign-extended, so the value is cut back to its width: a 'C' of
        // 255 stored as the byte 0xff is read as -1 and becomes 255 again here.
        switch (code) {
        case 'C': return Number::withUInt(static_cast<std::uint8_t>(v));
        case 'S': return Number::withUInt(static_cast<std::uint16_t>(v));
        case 'I': return Number::withUInt(static_cast<std::uint32_t>(v));
        default: return Number::withUInt(static_cast<std::uint64_t>(v));
        }
    }
    return Number::withInt(v);
}

ObjectRef decodeValue(TQTypedStreamUnarchiver& coder) {
    const QString type = coder.decodeCString();
    // Structures are flattened: a type such as "{P=ff}" gives an array of two numbers, while a
    // single number comes back as itself. The structure's name is not kept.
    const std::vector<double> numbers = coder.decodeNumbersOfType(type.toLatin1());
    if (numbers.size() == 1) return Number::withDouble(numbers.front());
    auto array = Array::make();
    for (double n : numbers) array->addObject(Number::withDouble(n));
    return array;
}

ObjectRef decodeData(TQTypedStreamUnarchiver& coder) { return Data::with(coder.decodeCountedByteArray()); }

}  // namespace

const TQTypedStreamClassRegistry& TQTypedStreamClassRegistry::platformClasses() {
    // Built once, on first use, and shared as a constant from then on.
    static const TQTypedStreamClassRegistry registry = [] {
        TQTypedStreamClassRegistry r;
        // The reader looks up an object's own class and does not try its superclasses, so the
        // mutable variants need entries of their own.
        for (const char* name : {"NSString", "NSMutableString"})
            r.registerClass(QString::fromLatin1(name), decodeString);
        for (const char* name : {"NSAttributedString", "NSMutableAttributedString"})
            r.registerClass(QString::fromLatin1(name), decodeAttributedString);
        for (const char* name : {"NSArray", "NSMutableArray"}) r.registerClass(QString::fromLatin1(name), decodeArray);
        for (const char* name : {"NSDictionary", "NSMutableDictionary"})
            r.registerClass(QString::fromLatin1(name), decodeDictionary);
        r.registerClass(QStringLiteral("NSNumber"), decodeNumber);
        r.registerClass(QStringLiteral("NSValue"), decodeValue);
        for (const char* name : {"NSData", "NSMutableData"}) r.registerClass(QString::fromLatin1(name), decodeData);
        // Stores no items, so the decoder reads nothing; readObject() takes care of the end tag.
        r.registerClass(QStringLiteral("NSNull"), [](TQTypedStreamUnarchiver&) -> ObjectRef { return Null::null(); });
        return r;
    }();
    return registry;
}

// ---- Reader -----------------------------------------------------------------------------------

TQTypedStreamUnarchiver::TQTypedStreamUnarchiver(const QByteArray& data, const TQTypedStreamClassRegistry& registry,
                                                 TQTypedStreamReadBudget& budget, int startDepth)
    : data_(data), registry_(registry), budget_(budget), startDepth_(startDepth), depth_(startDepth) {}

bool TQTypedStreamUnarchiver::isTypedStream(const QByteArray& data) {
    // Two bytes before the signature and eleven for it. This looks at the same fields as
    // readHeader(), so the two have to change together.
    if (data.size() < 13) return false;
    const auto version = static_cast<std::uint8_t>(data[0]);
    if (version != 3 && version != 4) return false;
    if (data[1] != 11) return false;
    const QByteArray signature = data.mid(2, 11);
    return signature == "streamtyped" || signature == "typedstream";
}

ObjectRef TQTypedStreamUnarchiver::unarchiveObjectWithData(const QByteArray& data,
                                                           const TQTypedStreamClassRegistry& registry, Error* error) {
    // The budget lasts for this one call; the overload below shares the caller's among several
    // streams.
    TQTypedStreamReadBudget budget;
    return unarchive(data, registry, budget, 0, error);
}

ObjectRef TQTypedStreamUnarchiver::unarchiveObjectWithData(const QByteArray& data,
                                                           const TQTypedStreamClassRegistry& registry,
                                                           TQTypedStreamReadBudget& budget, Error* error) {
    return unarchive(data, registry, budget, 0, error);
}

ObjectRef TQTypedStreamUnarchiver::unarchiveNestedObjectWithData(const Data& data,
                                                                 const TQTypedStreamClassRegistry& registry,
                                                                 TQTypedStreamReadBudget& budget, Error* error) {
    // Starts at the depth where the data object itself was found, so archives within archives
    // count against one limit and cannot each start again from 0.
    return unarchive(data.bytes(), registry, budget, budget.depthOfData(data), error);
}

ObjectRef TQTypedStreamUnarchiver::unarchive(const QByteArray& data, const TQTypedStreamClassRegistry& registry,
                                             TQTypedStreamReadBudget& budget, int startDepth, Error* error) {
    // Cleared first, so after a success the caller does not see an older error.
    if (error) *error = Error();
    // Made outside the try block so that the handlers can report the position reached.
    TQTypedStreamUnarchiver coder(data, registry, budget, startDepth);
    try {
        if (data.size() > kMaxReadFileSize) coder.fail(kTooLarge, QStringLiteral("stream too large"));
        // Also keeps the subtraction below from going under 0.
        if (data.size() > budget.bytesLeft_)
            coder.fail(
                kTooLarge,
                QStringLiteral("%1 bytes past what is left of the input's %2").arg(data.size()).arg(budget.bytesLeft_));
        // Charged before anything is read and not given back on failure, so streams that fail use
        // up the budget too.
        budget.bytesLeft_ -= data.size();
        coder.readHeader();
        // Reads the root object alone; bytes after it are not looked at.
        return coder.decodeObject();
    } catch (const Failure& f) {
        TQSetError(error, Error(TQTypedStreamErrorDomain, f.code,
                                QStringLiteral("%1: %2 (at byte %3)").arg(errorText(f.code), f.why).arg(coder.pos_)));
    } catch (const Exception& e) {
        TQSetError(error,
                   Error(TQTypedStreamErrorDomain, kCorrupt,
                         QStringLiteral("%1: %2 (at byte %3)").arg(errorText(kCorrupt), e.reason()).arg(coder.pos_)));
    }
    return {};
}

// Leaves by throwing, and the callers count on it: the code after a failed check assumes that the
// check held.
void TQTypedStreamUnarchiver::fail(ErrorCode code, const QString& why) { throw Failure{code, why}; }

void TQTypedStreamUnarchiver::failCorrupt(const QString& why) { fail(kCorrupt, why); }

std::uint8_t TQTypedStreamUnarchiver::readByte() {
    if (pos_ >= data_.size()) fail(kTruncated, QStringLiteral("no more bytes"));
    return static_cast<std::uint8_t>(data_[static_cast<qsizetype>(pos_++)]);
}

std::uint8_t TQTypedStreamUnarchiver::peekByte() {
    // Looking past the end fails as well, so a stream cut off before an end tag is reported as
    // truncated.
    if (pos_ >= data_.size()) fail(kTruncated, QStringLiteral("no more bytes"));
    return static_cast<std::uint8_t>(data_[static_cast<qsizetype>(pos_)]);
}

QByteArray TQTypedStreamUnarchiver::readRaw(std::int64_t count) {
    // Compares with the bytes left and does not add to the position, so a huge count cannot
    // overflow. Negative counts from the stream are refused here too.
    if (count < 0 || count > bytesLeft()) fail(kTruncated, QStringLiteral("%1 bytes asked for").arg(count));
    QByteArray out = data_.mid(static_cast<qsizetype>(pos_), static_cast<qsizetype>(count));
    pos_ += count;
    return out;
}

namespace {
template <class T>
T fromStreamOrder(const QByteArray& raw, bool bigEndian) {
    // Copied through a byte array, since the stream gives no alignment. raw must hold at least
    // sizeof(T) bytes, which readRaw() makes sure of.
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, raw.constData(), sizeof(T));
    // Bytes are reversed when the stream's order differs from the machine's. The big-endian bytes
    // 01 02 mean 258, and on a little-endian machine they are swapped before the copy.
    if (bigEndian != (std::endian::native == std::endian::big))
        for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    T v;
    std::memcpy(&v, bytes, sizeof(T));
    return v;
}
}  // namespace

std::int64_t TQTypedStreamUnarchiver::readIntegerAfter(std::uint8_t first) {
    // Takes a byte that is already read, so a caller can test it for a tag of its own first. 0x05
    // is 5 and 0xff is -1, while 0x81 0x2c 0x01 in a little-endian stream is 300.
    switch (first) {
    case kTagInt16: return fromStreamOrder<std::int16_t>(readRaw(2), bigEndian_);
    case kTagInt32: return fromStreamOrder<std::int32_t>(readRaw(4), bigEndian_);
    case kTagInt64: return fromStreamOrder<std::int64_t>(readRaw(8), bigEndian_);
    default: break;
    }
    if (first >= 0x80 && first <= kLastTag) fail(kCorrupt, QStringLiteral("tag 0x%1 for a number").arg(first, 2, 16));
    return static_cast<std::int8_t>(first);
}

std::int64_t TQTypedStreamUnarchiver::readInteger() { return readIntegerAfter(readByte()); }

double TQTypedStreamUnarchiver::readReal(bool isDouble) {
    const std::uint8_t first = readByte();
    // Raw bits follow the tag, eight bytes or four by the item's type. Without the tag the value
    // is stored as an integer, so the byte 0x05 reads as 5.0.
    if (first == kTagReal)
        return isDouble ? fromStreamOrder<double>(readRaw(8), bigEndian_)
                        : static_cast<double>(fromStreamOrder<float>(readRaw(4), bigEndian_));
    return static_cast<double>(readIntegerAfter(first));
}

std::int64_t TQTypedStreamUnarchiver::readReference(std::uint8_t first, std::int64_t tableSize) {
    // Compared before the base is taken off: a number near the largest would overflow.
    const std::int64_t value = readIntegerAfter(first);
    // With three entries the values -110 to -108 are accepted and become 0 to 2; with an empty
    // table every value is refused.
    if (value < kReferenceBase || value >= tableSize + kReferenceBase)
        fail(kCorrupt, QStringLiteral("reference %1 of %2").arg(value).arg(tableSize));
    return value - kReferenceBase;
}

std::optional<QByteArray> TQTypedStreamUnarchiver::readSharedString() {
    const std::uint8_t first = readByte();
    if (first == kTagNil) return std::nullopt;
    if (first == kTagNew) {
        const std::int64_t length = readInteger();
        QByteArray s = readRaw(length);
        // Recorded in order of first appearance, because later references count on these
        // positions. A nil string takes no number.
        strings_.push_back(s);
        return s;
    }
    return strings_[static_cast<std::size_t>(readReference(first, static_cast<std::int64_t>(strings_.size())))];
}

void TQTypedStreamUnarchiver::readHeader() {
    const std::uint8_t version = readByte();
    if (version != 3 && version != 4) fail(kNotATypedStream, QStringLiteral("streamer version %1").arg(version));
    if (readByte() != 11) fail(kNotATypedStream, QStringLiteral("no signature"));
    const QByteArray signature = readRaw(11);
    // The byte order has to be settled before the next number is read, since the system version
    // may take more than one byte.
    if (signature == "streamtyped")
        bigEndian_ = false;
    else if (signature == "typedstream")
        bigEndian_ = true;
    else
        fail(kNotATypedStream, QStringLiteral("signature \"%1\"").arg(QString::fromLatin1(signature)));
    (void)readInteger();  // the system version
}

QByteArray TQTypedStreamUnarchiver::readTypeString() {
    // Gives a clear message when a decoder asks for more items than the object has; otherwise the
    // end tag would be taken for a reference number.
    if (peekByte() == kTagEndOfObject) fail(kCorrupt, QStringLiteral("items asked for past the end of the object"));
    const std::optional<QByteArray> type = readSharedString();
    if (!type || type->isEmpty()) fail(kCorrupt, QStringLiteral("empty type"));
    return *type;
}

QByteArray TQTypedStreamUnarchiver::peekType() {
    // Shows what is left of the current group or loads the next one, but takes no element from it,
    // so the following decode call still finds it. Empty at the end of the object.
    if (groupAt_ < group_.size()) return group_.mid(groupAt_);
    if (peekByte() == kTagEndOfObject) return {};
    group_ = readTypeString();
    groupAt_ = 0;
    return group_;
}

// The byte is looked at just when the group is used up. Before that it belongs to a pending value,
// where 0x86 could be plain data.
bool TQTypedStreamUnarchiver::atEndOfObject() { return groupAt_ >= group_.size() && peekByte() == kTagEndOfObject; }

QByteArray TQTypedStreamUnarchiver::nextElement() {
    // One type string may cover several items, whose values follow it in order. From "iI" the
    // first call returns "i" and the second "I", and a new type string is read after that.
    if (groupAt_ >= group_.size()) {
        group_ = readTypeString();
        groupAt_ = 0;
    }
    const qsizetype end = elementEnd(group_, groupAt_);
    if (end < 0) fail(kCorrupt, QStringLiteral("type \"%1\"").arg(QString::fromLatin1(group_)));
    QByteArray element = group_.mid(groupAt_, end - groupAt_);
    groupAt_ = end;
    return element;
}

void TQTypedStreamUnarchiver::expectElement(char code) {
    // Qualifiers are dropped, and then the code has to match exactly: an 'i' is not accepted where
    // 'I' is asked for.
    QByteArray element = nextElement();
    while (!element.isEmpty() && isQualifier(element[0])) element.remove(0, 1);
    if (element.size() != 1 || element[0] != code)
        fail(kTypeMismatch, QStringLiteral("\"%1\" stored where \"%2\" is read")
                                .arg(QString::fromLatin1(element), QChar::fromLatin1(code)));
}

std::int64_t TQTypedStreamUnarchiver::decodeInteger(char code) {
    expectElement(code);
    return readInteger();
}

double TQTypedStreamUnarchiver::decodeReal(char code) {
    expectElement(code);
    return readReal(code == 'd');
}

std::int32_t TQTypedStreamUnarchiver::decodeInt() { return static_cast<std::int32_t>(decodeInteger('i')); }
// The cast undoes sign extension: a stored -1 reads as 4294967295.
std::uint32_t TQTypedStreamUnarchiver::decodeUnsignedInt() { return static_cast<std::uint32_t>(decodeInteger('I')); }
std::uint16_t TQTypedStreamUnarchiver::decodeUnsignedShort() { return static_cast<std::uint16_t>(decodeInteger('S')); }
std::int16_t TQTypedStreamUnarchiver::decodeShort() { return static_cast<std::int16_t>(decodeInteger('s')); }
std::int8_t TQTypedStreamUnarchiver::decodeChar() { return static_cast<std::int8_t>(decodeInteger('c')); }
std::uint8_t TQTypedStreamUnarchiver::decodeUnsignedChar() { return static_cast<std::uint8_t>(decodeInteger('C')); }
float TQTypedStreamUnarchiver::decodeFloat() { return static_cast<float>(decodeReal('f')); }
double TQTypedStreamUnarchiver::decodeDouble() { return decodeReal('d'); }

ObjectRef TQTypedStreamUnarchiver::decodeObject() {
    // Takes the item's type off first; readObject() starts at the object's own tag.
    expectElement('@');
    return readObject();
}

QString TQTypedStreamUnarchiver::decodeCString() {
    expectElement('*');
    const std::optional<QByteArray> s = readSharedString();
    // A nil string gives a null QString, an empty one a string of length 0.
    return s ? TQTypedStreamText(*s) : QString();
}

QByteArray TQTypedStreamUnarchiver::decodeBytes() {
    expectElement('+');
    // The length and the bytes stand in place and are not entered in the shared string table, so
    // they take no reference number.
    return readRaw(readInteger());
}

QByteArray TQTypedStreamUnarchiver::decodeCountedByteArray() {
    const std::int32_t count = decodeInt();
    if (count < 0 || count > bytesLeft()) fail(kCorrupt, QStringLiteral("data of %1 bytes").arg(count));
    const QByteArray element = nextElement();
    // The count is stored twice, as an int and inside the type: five bytes have the type "[5c]" or
    // "[5C]", and both counts have to agree. The bytes follow raw, without tags.
    const QByteArray expected = "[" + QByteArray::number(count) + "c]";
    if (element != expected && element != "[" + QByteArray::number(count) + "C]")
        fail(kTypeMismatch, QStringLiteral("\"%1\" stored where \"%2\" is read")
                                .arg(QString::fromLatin1(element), QString::fromLatin1(expected)));
    return readRaw(count);
}

std::vector<double> TQTypedStreamUnarchiver::decodeNumbersOfType(const QByteArray& type) {
    std::vector<double> out;
    qsizetype at = 0;
    while (at < type.size()) {
        // The stored elements and the wanted type are walked together, so "ff" matches whether the
        // two floats were stored in one group or in two. Each element has to be the same text,
        // structure names included.
        const QByteArray element = nextElement();
        const qsizetype end = elementEnd(type, at);
        if (end < 0 || type.mid(at, end - at) != element)
            fail(kTypeMismatch, QStringLiteral("\"%1\" stored where \"%2\" is read")
                                    .arg(QString::fromLatin1(element), QString::fromLatin1(type)));
        qsizetype inElement = 0;
        readNumbersOfType(element, inElement, out, 0);
        at = end;
    }
    return out;
}

void TQTypedStreamUnarchiver::readNumbersOfType(const QByteArray& type, qsizetype& at, std::vector<double>& out,
                                                int depth) {
    // Reads one element and moves the position past it; members of structures come back here one
    // level deeper.
    if (depth > kMaxTypeNesting) fail(kCorrupt, QStringLiteral("type nested too deeply"));
    while (at < type.size() && isQualifier(type[at])) ++at;
    if (at >= type.size()) fail(kCorrupt, QStringLiteral("empty type"));
    const char c = type[at];
    if (isIntegerCode(c)) {
        ++at;
        const std::int64_t v = readInteger();
        out.push_back(isUnsignedCode(c) && c != 'Q' && c != 'L' ? static_cast<double>(static_cast<std::uint32_t>(v))
                                                                : static_cast<double>(v));
        return;
    }
    if (c == 'f' || c == 'd') {
        ++at;
        out.push_back(readReal(c == 'd'));
        return;
    }
    // Members go to the same list in order, so "{R={P=ff}{S=ff}}" yields four numbers.
    if (c == '{') {
        while (at < type.size() && type[at] != '=' && type[at] != '}') ++at;
        if (at < type.size() && type[at] == '=') ++at;
        while (at < type.size() && type[at] != '}') readNumbersOfType(type, at, out, depth + 1);
        if (at >= type.size()) fail(kCorrupt, QStringLiteral("unclosed structure"));
        ++at;
        return;
    }
    // Arrays, pointers and objects end here, although elementEnd() accepts them as elements.
    fail(kTypeMismatch, QStringLiteral("\"%1\" is not a numeric type").arg(QString::fromLatin1(type)));
}

Rect TQTypedStreamUnarchiver::decodeRect() {
    const QByteArray element = nextElement();
    if (element.isEmpty() || element[0] != '{')
        fail(kTypeMismatch,
             QStringLiteral("\"%1\" stored where a rectangle is read").arg(QString::fromLatin1(element)));
    QByteArray codes;
    for (qsizetype i = 0; i < element.size(); ++i) {
        const char c = element[i];
        // Names are stepped over so that an 'f' or 'd' in one is not taken for a type.
        // "{R={P=ff}{S=ff}}" is thus reduced to "ffff".
        if (c == '{') {
            while (i < element.size() && element[i] != '=') ++i;
        } else if (c != '}') {
            codes += c;
        }
    }
    // All four numbers share one precision; a mixture is refused.
    if (codes != "ffff" && codes != "dddd")
        fail(kTypeMismatch,
             QStringLiteral("\"%1\" stored where a rectangle is read").arg(QString::fromLatin1(element)));
    const bool isDouble = codes[0] == 'd';
    Rect r;
    r.origin.x = readReal(isDouble);
    r.origin.y = readReal(isDouble);
    r.size.width = readReal(isDouble);
    r.size.height = readReal(isDouble);
    return r;
}

std::int64_t TQTypedStreamUnarchiver::readClass() {
    // A class is followed by its superclasses, up to nil or a reference to a class already known.
    // The result is the index of the first class, or -1 when nil comes at once.
    std::int64_t first = -1;
    std::int64_t previous = -1;
    auto link = [&](std::int64_t index) {
        // Each class becomes the superclass of the one before it, and the first has none before
        // it. Indexes are used because entries_ grows meanwhile and may move its elements.
        if (previous >= 0)
            entries_[static_cast<std::size_t>(previous)].superclass = index;
        else
            first = index;
    };
    while (true) {
        const std::uint8_t tag = readByte();
        if (tag == kTagNil) break;
        if (tag == kTagNew) {
            const std::optional<QByteArray> name = readSharedString();
            if (!name || name->isEmpty()) fail(kCorrupt, QStringLiteral("class without a name"));
            const std::int64_t version = readInteger();
            // The version is kept as 32 bits, so a wider one is refused and not cut.
            if (version < INT32_MIN || version > INT32_MAX)
                fail(kCorrupt, QStringLiteral("class version %1").arg(version));
            Entry entry;
            entry.kind = Entry::Kind::Class;
            entry.finished = true;
            entry.className = QString::fromUtf8(*name);
            // If a name turns up again, the version read first stays.
            if (!versions_.contains(entry.className))
                versions_.insert(entry.className, static_cast<std::int32_t>(version));
            // Classes share this table and its numbering with objects, so each takes the next
            // number.
            entries_.push_back(std::move(entry));
            const auto index = static_cast<std::int64_t>(entries_.size()) - 1;
            link(index);
            previous = index;
            continue;
        }
        const std::int64_t index = readReference(tag, static_cast<std::int64_t>(entries_.size()));
        if (entries_[static_cast<std::size_t>(index)].kind != Entry::Kind::Class)
            fail(kCorrupt, QStringLiteral("class reference to an object"));
        // The referenced class already has its own superclasses linked, so the chain is complete.
        link(index);
        break;
    }
    return first;
}

ObjectRef TQTypedStreamUnarchiver::readObject() {
    const std::uint8_t tag = readByte();
    if (tag == kTagNil) return {};
    if (tag != kTagNew) {
        const std::int64_t index = readReference(tag, static_cast<std::int64_t>(entries_.size()));
        const Entry& entry = entries_[static_cast<std::size_t>(index)];
        if (entry.kind != Entry::Kind::Object) fail(kCorrupt, QStringLiteral("object reference to a class"));
        // An object that refers to itself or to one around it arrives here before the decoder has
        // returned anything to share.
        if (!entry.finished) fail(kCorrupt, QStringLiteral("reference to an unfinished object"));
        return entry.object;
    }
    // Checked before the count goes up: with a limit of 3 and a start of 0, three objects may lie
    // inside each other and a fourth fails. This bounds the recursion as well.
    if (depth_ >= budget_.maxDepth_)
        fail(kTooDeep, startDepth_ == 0
                           ? QStringLiteral("more than %1 objects inside each other").arg(budget_.maxDepth_)
                           : QStringLiteral("more than %1 objects inside each other, counting the %2 "
                                            "the archive lies in")
                                 .arg(budget_.maxDepth_)
                                 .arg(startDepth_));
    ++depth_;
    const std::size_t index = entries_.size();
    // The object takes its number before its class and its contents do: in a fresh stream the root
    // is 0, written as 0x92, and its class is 1. The index is kept, not a reference, because the
    // table grows while the contents are read.
    entries_.push_back(Entry{});
    const std::int64_t cls = readClass();
    if (cls < 0) fail(kCorrupt, QStringLiteral("object without a class"));
    std::vector<QString> chain;
    // The size check ends the walk if the superclass links form a loop, which a class chain that
    // refers back to itself can produce.
    for (std::int64_t c = cls; c >= 0 && chain.size() <= entries_.size();
         c = entries_[static_cast<std::size_t>(c)].superclass)
        chain.push_back(entries_[static_cast<std::size_t>(c)].className);
    // True for the object at the top level alone, also when the archive starts at a depth above 0.
    if (depth_ == startDepth_ + 1) rootClassName_ = chain.front();
    chains_.push_back(chain);

    // Each object's items form groups of their own.
    const QByteArray outerGroup = std::exchange(group_, QByteArray());
    // In a group such as "@i" the integer is still due after the object, so the outer group and
    // the position in it are set aside and put back after the end tag.
    const qsizetype outerAt = std::exchange(groupAt_, 0);

    ObjectRef result;
    if (const TQTypedStreamDecoder* decoder = registry_.decoderForClassName(chain.front())) {
        result = (*decoder)(*this);
    } else if (!skippedSet_.contains(chain.front())) {
        // An object without a decoder becomes nil, but its contents are still read past. Each such
        // class is noted and logged once.
        skippedSet_.insert(chain.front());
        skipped_.push_back(chain.front());
        if (registry_.log())
            registry_.log()(QStringLiteral("Typed stream: objects of class %1 are not read").arg(chain.front()));
    }
    // Reads past whatever the decoder left, so that strings, classes and objects in it still take
    // their numbers. It stops in front of the end tag, which the next line consumes.
    skipToEndOfObject();
    if (readByte() != kTagEndOfObject) fail(kCorrupt, QStringLiteral("object not ended"));

    group_ = outerGroup;
    groupAt_ = outerAt;
    chains_.pop_back();
    // Data may hold an archive of its own, read later under the same budget from this depth on.
    if (objectCast<const Data>(result.get()) && !budget_.dataDepths_.contains(result.get())) {
        budget_.dataDepths_.insert(result.get(), depth_);
        // The depth is filed under the object's address. Holding a reference keeps that address
        // from being reused by another object while the budget lives.
        budget_.dataKept_.push_back(result);
    }
    --depth_;
    entries_[index].object = std::move(result);
    // From here on references to this object are accepted.
    entries_[index].finished = true;
    return entries_[index].object;
}

void TQTypedStreamUnarchiver::skipValuesOfType(const QByteArray& type, qsizetype& at, int depth) {
    // Reads one element's value, drops it and moves the position past the type.
    if (depth > kMaxTypeNesting) fail(kCorrupt, QStringLiteral("type nested too deeply"));
    while (at < type.size() && isQualifier(type[at])) ++at;
    if (at >= type.size()) fail(kCorrupt, QStringLiteral("empty type"));
    const char c = type[at];
    if (isIntegerCode(c)) {
        ++at;
        (void)readInteger();
        return;
    }
    switch (c) {
    case 'f':
    case 'd':
        ++at;
        (void)readReal(c == 'd');
        return;
    case '@':
        // Called from skipToEndOfObject(), type and at are group_ and groupAt_ themselves.
        // readObject() swaps both out and puts them back, so they are unchanged after the call.
        // The object is decoded in full, since later references may name it.
        ++at;
        (void)readObject();
        return;
    case '#':
        ++at;
        (void)readClass();
        return;
    case ':':
    case '*':
    case '%':
        // All three codes store their value as a shared string, which may enter the table and so
        // must not be passed over as raw bytes.
        ++at;
        (void)readSharedString();
        return;
    case '+':
        ++at;
        (void)readRaw(readInteger());
        return;
    case '^':
        ++at;
        // The value pointed to stands in place, so it is skipped by the type after '^'.
        skipValuesOfType(type, at, depth + 1);
        return;
    case '[': {
        qsizetype i = at + 1;
        std::int64_t count = 0;
        while (i < type.size() && type[i] >= '0' && type[i] <= '9') {
            count = count * 10 + (type[i] - '0');
            // Checked after each digit, so a long row of digits stops before the count can
            // overflow.
            if (count > bytesLeft()) fail(kTruncated, QStringLiteral("array of %1 elements").arg(count));
            ++i;
        }
        const qsizetype elementStart = i;
        const qsizetype end = elementEnd(type, elementStart);
        if (end < 0 || end >= type.size() || type[end] != ']') fail(kCorrupt, QStringLiteral("malformed array type"));
        // Character arrays are raw bytes, one for each element, in which 0x85 is data and no tag.
        // Elements of other types are encoded one by one.
        if (end == elementStart + 1 && (type[elementStart] == 'c' || type[elementStart] == 'C')) {
            (void)readRaw(count);
        } else {
            for (std::int64_t n = 0; n < count; ++n) {
                // The position starts over for each element, because all of them share the one
                // type.
                qsizetype e = elementStart;
                skipValuesOfType(type, e, depth + 1);
            }
        }
        at = end + 1;
        return;
    }
    case '{': {
        while (at < type.size() && type[at] != '=' && type[at] != '}') ++at;
        if (at < type.size() && type[at] == '=') ++at;
        while (at < type.size() && type[at] != '}') skipValuesOfType(type, at, depth + 1);
        if (at >= type.size()) fail(kCorrupt, QStringLiteral("unclosed structure"));
        ++at;
        return;
    }
    // elementEnd() lets an unknown code pass, but its value has an unknown length, so nothing
    // after it could be found.
    default: fail(kCorrupt, QStringLiteral("type code '%1'").arg(QChar::fromLatin1(c)));
    }
}

void TQTypedStreamUnarchiver::skipToEndOfObject() {
    while (groupAt_ < group_.size()) skipValuesOfType(group_, groupAt_, 0);
    // With the current group used up, the next byte either starts another type string or ends the
    // object.
    while (peekByte() != kTagEndOfObject) {
        group_ = readTypeString();
        groupAt_ = 0;
        while (groupAt_ < group_.size()) skipValuesOfType(group_, groupAt_, 0);
    }
    // Leaves no group behind; readObject() then restores the one around the object.
    group_.clear();
    groupAt_ = 0;
}

std::optional<std::int32_t> TQTypedStreamUnarchiver::versionForClassName(const QString& className) const {
    const auto it = versions_.constFind(className);
    // Empty for a class the stream has not shown so far, so a decoder can ask for its own class
    // and superclasses but not for classes that come later.
    if (it == versions_.constEnd()) return std::nullopt;
    return it.value();
}

const std::vector<QString>& TQTypedStreamUnarchiver::currentClassChain() const {
    static const std::vector<QString> none;
    // The chain of the innermost object being decoded, its own class first. Copy it before
    // decoding another object, because chains_ then grows and may move its elements.
    return chains_.empty() ? none : chains_.back();
}

}  // namespace kavrit
