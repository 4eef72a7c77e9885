#pragma once
// XML coding of the foundation values, so that any class can write them with encodeObjectWithTag
// and read them back with their builders. Each writes into the element its caller opened:
//   Number      one attribute "value": "yes"/"no" for a boolean, the exact integer text for an
//               integer, "%0.17g" of the single-precision value for a floating number
//   String      the escaped text
//   Array, Set  one child "element" per member, in order, holding the member's coding
//   Dictionary  one child per entry, named by the key, holding the value's coding
// Numbers and strings are read by the shared number and string builders; collections have no
// builder of their own (callers give a TQXMLNSArrayBuilder, TQXMLNSSetBuilder or
// TQXMLDictionaryBuilder with the members' builders).

#include "base/xml/TQXMLEncoder.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Value.h"

#include <cstdint>
#include <optional>

namespace kavrit {

void encodeWithTQXMLCoder(const Number& number, TQXMLEncoder& coder);
void encodeWithTQXMLCoder(const String& string, TQXMLEncoder& coder);
void encodeWithTQXMLCoder(const Array& array, TQXMLEncoder& coder);
void encodeWithTQXMLCoder(const Set& set, TQXMLEncoder& coder);
void encodeWithTQXMLCoder(const Dictionary& dictionary, TQXMLEncoder& coder);
// Writes a foundation value of one of the kinds above; false for any other object.
[[nodiscard]] bool TQXMLEncodeFoundationValue(const Object& value, TQXMLEncoder& coder);

// The builders the classes' xmlBuilder answer: the shared number and string builders; null for
// the collections.
Ref<TQXMLObjectBuilding> numberXMLBuilder();
Ref<TQXMLObjectBuilding> stringXMLBuilder();

// A four-character code as an attribute's text: its four bytes as the characters U+0000..U+00FF,
// most significant first, when XML carries all four; else "0x" and eight upper-case hex digits
// (a byte below 0x20 other than tab, line feed and return has no XML character).
QString TQXMLFourCharCodeText(std::uint32_t code);
// The code of such a text (four characters, each unit in its byte as written before; or the hex
// form); nullopt for any other text.
std::optional<std::uint32_t> TQXMLFourCharCodeFromText(const QString& text);

}  // namespace kavrit
