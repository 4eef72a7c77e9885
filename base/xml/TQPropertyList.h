#pragma once
// XML property lists (the "plist" document type, version 1.0): reads one into boxed values and
// writes boxed values as one. Kinds: <dict> a Dictionary (keys in file order; a repeated key keeps
// its last value), <array> an Array, <string> a String, <integer> a Number of kind Int (UInt above
// the signed range), <real> a Number of kind Double, <true/> and <false/> Numbers of kind Bool,
// <data> Data (base64), <date> a Date (ISO 8601, UTC).
//
// Reading is bounded (TQPropertyListLimits: bytes, nesting, values) and refuses what is no
// property list (another root, an unknown element, text outside values, a <dict> key without a
// value, a malformed number, base64 or date) with an Error of TQPropertyListErrorDomain; an XML
// syntax error keeps the parser's code in the user info under "TQXMLParserErrorCode". Line breaks
// and tabs inside a <string> are dropped by the tokenizer (TQXMLSyntaxParser); the writer writes
// them as character references. A <key> or <string> holding a character XML has none for (a
// control but tab and line breaks, U+FFFE, U+FFFF, an unpaired surrogate) is written as base64 of
// its UTF-16 units, little-endian, under encoding="utf-16"; so what the writer writes is XML and
// reads back equal. References to controls (older files) read as the characters, &#0; as U+FFFD;
// another encoding is no property list. Writing fails only for a value of another kind or a
// non-string key (kTQPropertyListUnsupportedValue).
//
// Both functions keep no state: any thread, any number at once.

#include "platform/foundation/Exception.h"
#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace kavrit {

inline const QString TQPropertyListErrorDomain = QStringLiteral("TQPropertyListErrorDomain");

enum TQPropertyListErrorCode : int {
    kTQPropertyListSyntaxError = 1,       // not well-formed XML
    kTQPropertyListNotAPropertyList = 2,  // well-formed, but not the property-list vocabulary
    kTQPropertyListBadValue = 3,          // a number, date or base64 text that does not read
    kTQPropertyListTooLarge = 4,          // a limit of TQPropertyListLimits passed
    kTQPropertyListUnsupportedValue = 5,  // writing: a value no property list can hold
};

struct TQPropertyListLimits {
    std::size_t maximumLength = std::size_t(64) << 20;  // bytes of the document
    std::size_t maximumDepth = 64;                      // nested <dict> and <array>
    std::size_t maximumValues = std::size_t(1) << 20;   // values of every kind
};

// The root value, or null with the error.
[[nodiscard]] ObjectRef TQPropertyListWithData(const QByteArray& data, Error* error,
                                               const TQPropertyListLimits& limits = {});
// The XML document (declaration, then <plist version="1.0">), or empty with the error.
[[nodiscard]] QByteArray TQPropertyListXMLData(const Object& root, Error* error);

}  // namespace kavrit
