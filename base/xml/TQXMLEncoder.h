#pragma once
// The writing operations of the object archive that every archivable class writes itself through.
// Tags and names are strings; attribute values are written as TQXMLBuffer writes them (floats and
// doubles "%0.17g", integers "%ld", booleans "yes"/"no", in single quotation marks).

#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Value.h"

#include <QHash>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace kavrit {

class TQXMLEncoder;

// Writes one dictionary value in a form of its own (encodeDictionary...EncoderHelpers).
class TQXMLEncoderHelper {
public:
    virtual ~TQXMLEncoderHelper() = default;
    virtual void encodeObjectWithTagToEncoder(const Object& value, const QString& tag, TQXMLEncoder& encoder) const = 0;
};

// Dictionary key to the helper that writes its value; the helpers are not owned.
using TQXMLEncoderHelpers = QHash<QString, const TQXMLEncoderHelper*>;

class TQXMLEncoder {
public:
    virtual ~TQXMLEncoder() = default;

    virtual void startChildWithTag(const QString& tag) = 0;
    virtual void endChild() = 0;
    virtual void addAttributeStringValue(const QString& name, const QString& value) = 0;
    virtual void addAttributeFloatValue(const QString& name, double value) = 0;
    virtual void addAttributeDoubleValue(const QString& name, double value) = 0;
    virtual void addAttributeIntValue(const QString& name, std::int64_t value) = 0;
    virtual void addAttributeBoolValue(const QString& name, bool value) = 0;
    // The code's four bytes as characters, most significant first; a code with a byte XML has no
    // character for as "0x" and eight hex digits (TQXMLFourCharCodeText of base/archive).
    virtual void addAttributeFourCharCodeValue(const QString& name, std::uint32_t code) = 0;
    virtual void standAloneTag(const QString& tag) = 0;
    virtual void standAloneTagAttributeStringValue(const QString& tag, const QString& attribute,
                                                   const QString& value) = 0;
    virtual void standAloneTagAttributeFloatValue(const QString& tag, const QString& attribute, double value) = 0;
    virtual void standAloneTagAttributeIntValue(const QString& tag, const QString& attribute, std::int64_t value) = 0;
    virtual void pushUnishortBufferLength(const char16_t* units, std::size_t length) = 0;
    virtual void pushString(const QString& string) = 0;
    virtual void encodeHexBytesLengthWithTag(const std::uint8_t* bytes, std::size_t length, const QString& tag) = 0;
    virtual void encodeStringWithTag(const QString& string, const QString& tag) = 0;
    virtual void encodeObjectWithTag(const Object* object, const QString& tag) = 0;
    virtual void encodeBoolWithTag(bool value, const QString& tag) = 0;
    virtual void encodeFloatWithTag(double value, const QString& tag) = 0;
    virtual void encodeIntegerWithTag(std::int64_t value, const QString& tag) = 0;
    virtual void encodeArrayWithTagElementTags(const Array& array, const QString& tag, const QString& memberTag) = 0;
    // Keys are written under their mapping, else under themselves, in the dictionary's order.
    virtual void encodeDictionaryKeyMappingsEncoderHelpers(const Dictionary& dictionary,
                                                           const TQXMLTagMappings& keyMappings,
                                                           const TQXMLEncoderHelpers& helpers) = 0;
    virtual void encodeDictionaryKeyMappings(const Dictionary& dictionary, const TQXMLTagMappings& keyMappings) = 0;
    virtual void encodeDictionaryWithTagKeyMappingsEncoderHelpers(const Dictionary& dictionary, const QString& tag,
                                                                  const TQXMLTagMappings& keyMappings,
                                                                  const TQXMLEncoderHelpers& helpers) = 0;
    virtual void encodeDictionaryWithTagKeyMappings(const Dictionary& dictionary, const QString& tag,
                                                    const TQXMLTagMappings& keyMappings) = 0;
    virtual QString getPooledObjectReferenceForType(const ObjectRef& object, const QString& type) = 0;
    virtual void encodePooledObjectReferenceForType(const ObjectRef& object, const QString& type) = 0;
    virtual void encodePooledObjectReferenceForTypeWithTag(const ObjectRef& object, const QString& type,
                                                           const QString& tag) = 0;
    virtual QString getBinaryObjectReferenceForTypeExtension(const Ref<const Data>& data, const QString& type,
                                                             const QString& extension) = 0;
    virtual void encodeBinaryObjectReferenceForTypeExtension(const Ref<const Data>& data, const QString& type,
                                                             const QString& extension) = 0;
    virtual void encodeBinaryObjectReferenceForTypeWithTagExtension(const Ref<const Data>& data, const QString& type,
                                                                    const QString& tag, const QString& extension) = 0;
    virtual void encodeNamedBinaryNameFolder(const Ref<const Data>& data, const QString& name,
                                             const QString& folder) = 0;
};

}  // namespace kavrit
