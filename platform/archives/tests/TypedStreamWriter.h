#pragma once
// A small typed-stream writer for tests and fuzz seeds: writes the header, value groups led by
// their (shared) type strings, objects with their class chains (a class written once is referred
// to by number afterwards), references and nil. Numbers use the stream's compact forms: an
// integer from -110 to 127 is one byte, else a tagged 16-, 32- or 64-bit number; a float that is
// not a whole number in that range is tagged and written in full.
//
//     TypedStreamWriter w;                       // little-endian, "streamtyped"
//     w.beginObject({{"TQFloat", 0}, {"NSObject", 0}});
//     w.f(1.5f);
//     w.endObject();
//     QByteArray bytes = w.bytes();

#include <QByteArray>
#include <QHash>
#include <QString>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kavrit::typedstreamtest {

class TypedStreamWriter {
public:
    struct ClassName {
        const char* name;
        std::int32_t version;
    };

    explicit TypedStreamWriter(bool bigEndian = false) : bigEndian_(bigEndian) {
        out_.append(char(4));
        out_.append(char(11));
        out_.append(bigEndian ? "typedstream" : "streamtyped");
        integer(1000);
    }

    const QByteArray& bytes() const { return out_; }

    // ---- Value groups ----
    // The type string of the next group (new, or a reference to the same string written before).
    TypedStreamWriter& type(const QByteArray& codes) {
        sharedString(codes);
        return *this;
    }
    // Values without their type string, for groups of several codes ("iI").
    void integer(std::int64_t v) {
        if (v >= -110 && v <= 127) {
            out_.append(static_cast<char>(static_cast<std::int8_t>(v)));
        } else if (v >= INT16_MIN && v <= INT16_MAX) {
            out_.append(char(0x81));
            raw(static_cast<std::int16_t>(v));
        } else if (v >= INT32_MIN && v <= INT32_MAX) {
            out_.append(char(0x82));
            raw(static_cast<std::int32_t>(v));
        } else {
            out_.append(char(0x87));
            raw(static_cast<std::int64_t>(v));
        }
    }
    void real(double v, bool isDouble) {
        if (v == std::floor(v) && v >= -110 && v <= 127) {
            integer(static_cast<std::int64_t>(v));
            return;
        }
        out_.append(char(0x83));
        if (isDouble)
            raw(v);
        else
            raw(static_cast<float>(v));
    }
    void rawBytes(const QByteArray& b) { out_.append(b); }

    void i(std::int32_t v) { type("i").integer(v); }
    void I(std::uint32_t v) { type("I").integer(static_cast<std::int32_t>(v)); }
    void S(std::uint16_t v) { type("S").integer(v); }
    void c(std::int8_t v) { type("c").integer(v); }
    void f(float v) { type("f").real(v, false); }
    void d(double v) { type("d").real(v, true); }
    // A rectangle as four floats.
    void rect(float x, float y, float w, float h) {
        type("{_NSRect={_NSPoint=ff}{_NSSize=ff}}");
        for (float v : {x, y, w, h}) real(v, false);
    }
    // Counted bytes ("+").
    void plusBytes(const QByteArray& b) {
        type("+");
        integer(b.size());
        out_.append(b);
    }
    // A C string ("*"), shared.
    void cString(const QByteArray& s) {
        type("*");
        sharedString(s);
    }

    // ---- Objects ----
    // Starts an object ("@" group): its class chain, most derived first; the classes from the
    // first one written before on are one reference. Answers the object's number.
    int beginObject(std::initializer_list<ClassName> chain) {
        type("@");
        return beginObjectValue(chain);
    }
    // The same inside a group already led by its type string.
    int beginObjectValue(std::initializer_list<ClassName> chain) {
        out_.append(char(0x84));
        const int number = next_++;
        for (const ClassName& c : chain) {
            const auto it = classes_.constFind(QString::fromLatin1(c.name));
            if (it != classes_.constEnd()) {
                reference(it.value());
                return number;
            }
            out_.append(char(0x84));
            sharedString(c.name);
            integer(c.version);
            classes_.insert(QString::fromLatin1(c.name), next_++);
        }
        out_.append(char(0x85));
        return number;
    }
    void endObject() { out_.append(char(0x86)); }
    void nil() {
        type("@");
        out_.append(char(0x85));
    }
    // An object written before, by its number.
    void objectReference(int number) {
        type("@");
        reference(number);
    }

    // ---- Platform objects ----
    void string(const QString& s) {
        beginObject({{"NSString", 1}, {"NSObject", 0}});
        plusBytes(s.toUtf8());
        endObject();
    }
    void number(std::int32_t v) {
        beginObject({{"NSNumber", 0}, {"NSValue", 0}, {"NSObject", 0}});
        cString("i");
        i(v);
        endObject();
    }
    void numberDouble(double v) {
        beginObject({{"NSNumber", 0}, {"NSValue", 0}, {"NSObject", 0}});
        cString("d");
        d(v);
        endObject();
    }
    void data(const QByteArray& b) {
        beginObject({{"NSData", 0}, {"NSObject", 0}});
        i(static_cast<std::int32_t>(b.size()));
        type("[" + QByteArray::number(b.size()) + "c]");
        out_.append(b);
        endObject();
    }
    void beginArray(std::int32_t count) {
        beginObject({{"NSArray", 0}, {"NSObject", 0}});
        i(count);
    }
    void beginDictionary(std::int32_t count) {
        beginObject({{"NSDictionary", 0}, {"NSObject", 0}});
        i(count);
    }
    // A plain attributed string with one run of empty attributes (none for an empty text).
    void attributedString(const QString& s) {
        beginObject({{"NSAttributedString", 0}, {"NSObject", 0}});
        string(s);
        if (!s.isEmpty()) {
            type("iI");
            integer(1);
            integer(s.size());
            beginDictionary(0);
            endObject();
        }
        endObject();
    }
    // A colour of calibrated RGB.
    void rgbColor(float r, float g, float b, float a = 1) {
        beginObject({{"NSColor", 0}, {"NSObject", 0}});
        c(1);
        type("ffff");
        for (float v : {r, g, b, a}) real(v, false);
        endObject();
    }
    // An enumeration value of the class.
    void enumValue(const char* className, std::int32_t v) {
        beginObject({{className, 0}, {"TQEnum", 0}, {"NSObject", 0}});
        i(v);
        endObject();
    }
    void tqFloat(float v) {
        beginObject({{"TQFloat", 0}, {"NSObject", 0}});
        f(v);
        endObject();
    }
    void tqBool(bool v) { enumValue("TQBool", v ? 1 : 0); }

private:
    template <class T>
    void raw(T v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        if (bigEndian_ != (std::endian::native == std::endian::big))
            for (std::size_t k = 0; k < sizeof(T) / 2; ++k) std::swap(b[k], b[sizeof(T) - 1 - k]);
        out_.append(b, sizeof(T));
    }
    void reference(int number) { integer(number - 110); }

public:
    // A shared string without its type string (inside a group holding "*").
    void sharedString(const QByteArray& s) {
        const auto it = strings_.constFind(s);
        if (it != strings_.constEnd()) {
            reference(it.value());
            return;
        }
        out_.append(char(0x84));
        integer(s.size());
        out_.append(s);
        strings_.insert(s, nextString_++);
    }

private:
    bool bigEndian_;
    QByteArray out_;
    QHash<QByteArray, int> strings_;
    int nextString_ = 0;
    QHash<QString, int> classes_;
    int next_ = 0;
};

}  // namespace kavrit::typedstreamtest
