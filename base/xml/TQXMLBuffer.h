#pragma once
// The growing UTF-8 buffer every XML text of the program is written into. It tracks whether the
// last start tag is still open (attributes may be added; an element without content closes as an
// empty element), escapes text so that TQXMLSyntaxParser reads back exactly what was written, and
// formats numbers in the C locale: integers "%ld", floats and doubles "%0.17g".

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/foundation/Geometry.h"

namespace kavrit {

// A name or raw text given either as UTF-8 bytes or as a QString (converted once, unpaired
// surrogates as U+FFFD). Only used as a parameter type.
class TQXMLName {
public:
    TQXMLName(const char* s) : view_(s ? std::string_view(s) : std::string_view()) {}
    TQXMLName(std::string_view s) : view_(s) {}
    TQXMLName(const QByteArray& s) : view_(s.constData(), static_cast<std::size_t>(s.size())) {}
    TQXMLName(const QString& s);
    TQXMLName(const TQXMLName&) = delete;
    TQXMLName& operator=(const TQXMLName&) = delete;

    std::string_view view() const { return view_; }

private:
    // Short ASCII names (as every name the writers use) are kept here, without an allocation.
    static constexpr std::size_t kInline = 48;
    char inline_[kInline];
    QByteArray owned_;
    std::string_view view_;
};

// UTF-8 of a UTF-16 string with every unpaired surrogate written as U+FFFD.
QByteArray TQXMLUTF8FromString(QStringView s);

// Whether the string is an XML name (the Name production of XML 1.0): what may stand as an
// element or attribute name and be read back as that one name.
bool TQXMLIsName(QStringView name);

inline const QString kTQXMLWriteError = QStringLiteral("TQXMLWriteError");

class TQXMLBuffer {
public:
    static constexpr std::size_t kInitialSize = 256;

    TQXMLBuffer();
    explicit TQXMLBuffer(std::string_view namespacePrefix);
    TQXMLBuffer(const TQXMLBuffer&) = delete;
    TQXMLBuffer& operator=(const TQXMLBuffer&) = delete;
    TQXMLBuffer(TQXMLBuffer&&) noexcept = default;
    TQXMLBuffer& operator=(TQXMLBuffer&&) noexcept = default;

    // A prefix written in front of every element and attribute name ("" for none).
    void setNamespacePrefix(std::string_view prefix);

    // <?xml version="1.0" encoding="UTF-8" ?> and a line feed.
    void addXMLDeclaration();

    // Closes a start tag still open, then writes "<" prefix name; the start tag stays open.
    void openElement(TQXMLName name);
    // An empty element ("/>") while the start tag is open, else "</" prefix name ">".
    void closeElement(TQXMLName name);
    // Writes the ">" of a start tag that is still open.
    void ensureDocumentText();

    // Attributes of the open start tag; outside one they raise "TQXMLWriteError" and write nothing.
    // A byte value is escaped byte by byte; a QString value is escaped from its UTF-16 text.
    void addStringAttributeValue(TQXMLName name, std::string_view value);
    void addStringAttributeValue(TQXMLName name, const char* value);
    void addStringAttributeValue(TQXMLName name, const QString& value);
    void addIntegerAttributeValue(TQXMLName name, std::int64_t value);
    void addFloatAttributeValue(TQXMLName name, double value);
    void addDoubleAttributeValue(TQXMLName name, double value);

    // Escaped content text; each closes an open start tag first (an empty text writes nothing).
    void pushUnishortBufferLength(const char16_t* units, std::size_t length);
    void pushStringRange(const QString& string, Range range);
    void pushString(const QString& string);
    void pushInteger(std::int64_t value);
    void pushFloat(double value);
    // Two upper-case hexadecimal digits.
    void pushHexByte(std::uint8_t byte);
    // The bytes as they are: no escaping, an open start tag stays open.
    void pushCString(std::string_view bytes);
    // &#xHHHH; with four upper-case digits.
    void pushHexEndcodedUnishortEntity(std::uint16_t value);
    // Closes an open start tag, then appends the other buffer's bytes.
    void appendXMLBuffer(const TQXMLBuffer& other);
    // Puts the bytes in front of the buffer's own, in place when its storage has room for both.
    void prependBytes(std::string_view head);

    // Formatted text in the buffer's scratch space, valid until the next call.
    std::string_view integerToString(std::int64_t value);
    // "%0.17g" in the C locale, except that a value that is not finite is written "0": every reader
    // of these files takes "inf" and "nan" for 0, so a document read and written again keeps its
    // bytes.
    std::string_view floatToString(double value);
    std::string_view doubleToString(double value);

    // The bytes followed by a zero byte that is not counted in logicalSize().
    const char* asCString();
    std::string_view bytes() const { return {data_.constData(), logicalSize_}; }
    std::size_t logicalSize() const { return logicalSize_; }
    std::size_t physicalSize() const { return static_cast<std::size_t>(data_.size()); }
    bool insideOpenTag() const { return insideOpenTag_; }

    // Writes the bytes to the file atomically; false when it cannot be written.
    [[nodiscard]] bool writeToFile(const QString& path) const;
    // Hands the bytes over; the buffer is left empty with no storage.
    QByteArray detacheData();
    QByteArray makeDataYesCopy() const;

private:
    char* reserve(std::size_t n);
    void append(std::string_view bytes);
    void appendByte(char c);
    void closeOpenTag();
    void requireOpenTag(const QString& reason) const;
    void writeAttributeName(std::string_view name);
    void writeEscapedBytes(std::string_view bytes);
    void writeEscapedUnits(const char16_t* units, std::size_t length);

    QByteArray data_;  // its size is the physical size
    std::size_t logicalSize_ = 0;
    bool insideOpenTag_ = false;
    std::array<char, 40> conversion_{};
    QByteArray namespacePrefix_;
};

}  // namespace kavrit
