#pragma once
// Reads the platform's typed-stream archives (the unkeyed archives of older files), read only.
//
// A stream starts with the streamer version (3 or 4), the signature ("streamtyped" for
// little-endian, "typedstream" for big-endian numbers) and the system version, then holds groups
// of values, each group led by its type string (the platform's type codes: "i", "f", "@" ...).
// Objects carry their class chain (name and version of each class, most derived first); classes,
// objects and strings seen once are referred to later by number.
//
// Outside input never chooses a class: an object is made only by the decoder a registry holds
// for its class name (`initWithCoder`); an object of any other class is skipped by the type codes
// of its items, decodes as nothing, and is logged once per class and stream. Everything is
// bounded by the bytes left: counts, lengths, class chains and nesting (at most kMaxDepth objects
// inside each other); a reference goes only to an object already finished. A truncated or corrupt
// stream fails as a whole with an error (TQTypedStreamErrorDomain), never with half an object.
// Archives nested in an archive (data holding a stream of its own) are read under the budget of
// the outer one (TQTypedStreamReadBudget), so archives inside archives cannot multiply the work.

#include "platform/foundation/Exception.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/ReadLimits.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kavrit {

inline const QString TQTypedStreamErrorDomain = QStringLiteral("TQTypedStreamErrorDomain");

class TQTypedStreamUnarchiver;
class TQTypedStreamReadBudget;

// Makes one object from its items in the stream; answers null when the items make nothing.
using TQTypedStreamDecoder = std::function<ObjectRef(TQTypedStreamUnarchiver& coder)>;

// The classes a reader may make, by archived class name. Built once per layer and then only read
// (safe from any thread); a higher layer copies a lower one and adds or replaces classes.
class TQTypedStreamClassRegistry {
public:
    TQTypedStreamClassRegistry() = default;

    void registerClass(const QString& className, TQTypedStreamDecoder decoder);
    // The decoder for the class name, or null.
    const TQTypedStreamDecoder* decoderForClassName(const QString& className) const;
    bool containsClassName(const QString& className) const { return decoders_.contains(className); }

    // Where skipped classes are reported (once per class and stream); none by default.
    void setLog(std::function<void(const QString& message)> log) { log_ = std::move(log); }
    const std::function<void(const QString&)>& log() const { return log_; }

    // The platform's own classes: strings, attributed strings, arrays, dictionaries, numbers,
    // values (numbers, or arrays of numbers for structures), data and null, with their mutable
    // variants.
    static const TQTypedStreamClassRegistry& platformClasses();

private:
    QHash<QString, TQTypedStreamDecoder> decoders_;
    std::function<void(const QString&)> log_;
};

class TQTypedStreamUnarchiver {
public:
    enum ErrorCode : std::int64_t {
        kNotATypedStream = 1,  // "Not a typed stream"
        kTruncated = 2,        // "Typed stream ends early"
        kCorrupt = 3,          // "Corrupt typed stream"
        kTypeMismatch = 4,     // "Typed stream type mismatch"
        kTooDeep = 5,          // "Typed stream nested too deeply"
        kTooLarge = 6,         // "Typed stream too large"
    };
    static constexpr int kMaxDepth = 200;

    // The root object of the data, decoded with the registry's classes; null with the error set
    // when the stream is bad, null without error when the root is nil or of a skipped class. The
    // stream has a budget of its own.
    [[nodiscard]] static ObjectRef
    unarchiveObjectWithData(const QByteArray& data, const TQTypedStreamClassRegistry& registry, Error* error = nullptr);
    // The same under the budget of one input from outside (its outermost stream).
    [[nodiscard]] static ObjectRef unarchiveObjectWithData(const QByteArray& data,
                                                           const TQTypedStreamClassRegistry& registry,
                                                           TQTypedStreamReadBudget& budget, Error* error);
    // An archive nested in one read under the budget: the data's bytes count against the same
    // bytes, and its objects lie as deep as the data object lay in the stream that held it, plus
    // their own depth (from 0 for data the budget has not seen).
    [[nodiscard]] static ObjectRef unarchiveNestedObjectWithData(const Data& data,
                                                                 const TQTypedStreamClassRegistry& registry,
                                                                 TQTypedStreamReadBudget& budget, Error* error);
    // True when the data starts like a typed stream (version and signature).
    static bool isTypedStream(const QByteArray& data);

    // ---- What decoders read, in the order they were written ----
    // The next object ("@"); null for nil and for an object of a skipped class.
    ObjectRef decodeObject();
    // The next object when it is of type T (else null; a value of another kind reads as nothing).
    template <class T>
    Ref<const T> decodeObjectOfKind() {
        return refCast<const T>(decodeObject());
    }
    // The next plain value of the type code: "i" signed 32-bit, "I" unsigned 32-bit, "S" unsigned
    // 16-bit, "s" signed 16-bit, "c" signed 8-bit, "C" unsigned 8-bit, "f" 32-bit float, "d"
    // 64-bit float. The stored type must be the one asked for.
    std::int32_t decodeInt();
    std::uint32_t decodeUnsignedInt();
    std::uint16_t decodeUnsignedShort();
    std::int16_t decodeShort();
    std::int8_t decodeChar();
    // The next value of any one integer code, or of "f" or "d".
    std::int64_t decodeInteger(char code);
    double decodeReal(char code);
    std::uint8_t decodeUnsignedChar();
    float decodeFloat();
    double decodeDouble();
    // A rectangle as the platform stores it: a structure of four floats (or doubles), origin then
    // size.
    Rect decodeRect();
    // A C string ("*"); a null string for nil.
    QString decodeCString();
    // Bytes written as a counted run ("+").
    QByteArray decodeBytes();
    // Data written as a count ("i") and then an array of that many bytes ("[nc]").
    QByteArray decodeCountedByteArray();
    // The numbers of the next value group whose type holds only numeric codes (structures of them
    // included), in order; fails on any other type.
    std::vector<double> decodeNumbersOfType(const QByteArray& type);
    // The next type string, without consuming it; empty at the end of the object.
    QByteArray peekType();
    // True when the current object has no items left.
    bool atEndOfObject();

    // The version the stream records for the class name (any class of any chain read so far,
    // superclasses included), or nothing when the stream holds no such class.
    std::optional<std::int32_t> versionForClassName(const QString& className) const;
    // The version recorded for the class name, 0 when the stream holds none.
    std::int32_t versionForClassNameOrZero(const QString& className) const {
        return versionForClassName(className).value_or(0);
    }
    // The class chain of the object being decoded, most derived first.
    const std::vector<QString>& currentClassChain() const;
    // The class name of the root object (empty before it is read or when it is nil).
    const QString& rootClassName() const { return rootClassName_; }
    // Class names skipped so far, in the order first met.
    const std::vector<QString>& skippedClassNames() const { return skipped_; }
    // Bytes not read yet.
    std::int64_t bytesLeft() const { return static_cast<std::int64_t>(data_.size()) - pos_; }

    // Fails the whole stream (for a decoder that meets items it cannot accept).
    [[noreturn]] void failCorrupt(const QString& why);

private:
    TQTypedStreamUnarchiver(const QByteArray& data, const TQTypedStreamClassRegistry& registry,
                            TQTypedStreamReadBudget& budget, int startDepth);
    static ObjectRef unarchive(const QByteArray& data, const TQTypedStreamClassRegistry& registry,
                               TQTypedStreamReadBudget& budget, int startDepth, Error* error);

    struct Entry {
        enum class Kind { Class, Object } kind = Kind::Object;
        bool finished = false;
        ObjectRef object;   // objects
        QString className;  // classes
        std::int64_t superclass = -1;
    };

    [[noreturn]] void fail(ErrorCode code, const QString& why);
    std::uint8_t readByte();
    std::uint8_t peekByte();
    QByteArray readRaw(std::int64_t count);
    std::int64_t readIntegerAfter(std::uint8_t first);
    std::int64_t readInteger();
    double readReal(bool isDouble);
    std::int64_t readReference(std::uint8_t first, std::int64_t tableSize);
    std::optional<QByteArray> readSharedString();
    QByteArray readTypeString();
    QByteArray nextElement();
    void expectElement(char code);
    std::int64_t readClass();
    ObjectRef readObject();
    void skipValuesOfType(const QByteArray& type, qsizetype& at, int depth);
    void skipToEndOfObject();
    void readNumbersOfType(const QByteArray& type, qsizetype& at, std::vector<double>& out, int depth);
    void readHeader();

    QByteArray data_;
    std::int64_t pos_ = 0;
    bool bigEndian_ = false;
    const TQTypedStreamClassRegistry& registry_;
    TQTypedStreamReadBudget& budget_;
    int startDepth_ = 0;
    std::vector<QByteArray> strings_;
    std::vector<Entry> entries_;
    QHash<QString, std::int32_t> versions_;
    std::vector<std::vector<QString>> chains_;
    QSet<QString> skippedSet_;
    std::vector<QString> skipped_;
    QString rootClassName_;
    int depth_ = 0;
    // The type string of the current value group and how far its elements have been read.
    QByteArray group_;
    qsizetype groupAt_ = 0;
};

// The limits one input from outside is read under, shared by every archive nested inside it (a
// document whose entries are archives of their own): the bytes of all its streams together, and
// the nesting of objects counted on through the nested archives. One budget serves one read on
// one thread.
class TQTypedStreamReadBudget {
public:
    explicit TQTypedStreamReadBudget(std::int64_t bytes = kMaxReadFileSize,
                                     int depth = TQTypedStreamUnarchiver::kMaxDepth)
        : bytesLeft_(bytes), maxDepth_(depth) {}
    TQTypedStreamReadBudget(const TQTypedStreamReadBudget&) = delete;
    TQTypedStreamReadBudget& operator=(const TQTypedStreamReadBudget&) = delete;

    std::int64_t bytesLeft() const { return bytesLeft_; }
    int maxDepth() const { return maxDepth_; }
    // The depth at which a stream read under this budget held the data object; 0 for any other.
    int depthOfData(const Object& data) const { return dataDepths_.value(&data, 0); }

private:
    friend class TQTypedStreamUnarchiver;
    std::int64_t bytesLeft_;
    int maxDepth_;
    // Data objects as read, with their depth; kept so that an address stays theirs.
    QHash<const Object*, int> dataDepths_;
    std::vector<ObjectRef> dataKept_;
};

}  // namespace kavrit
