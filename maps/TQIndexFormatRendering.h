#pragma once
// Index formats turned into text: the heading of a letter group from a group format, and the
// text of an index cross reference from a record-reference format (a reference body, or the
// names of a record and its parents); and the format editor's strings of both, in which every
// element but free text and the end is one token U+F701 carrying the element under
// kCustomInlineKey, with their way back to formats.
//
// Texts given (bodies, record names, editor strings) end with their end-of-text character, as
// model text does; it is left out where they are put into a format. Pure functions of their
// arguments, safe on any thread; none fails.

#include "model/content/TQIndexGroupFormat.h"
#include "model/content/TQIndexRecordReferenceFormat.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

// ---- Group headings

// Free text its text, the group key the key, the end U+0003, other types nothing; each with the
// element's character attributes.
Ref<AttributedString> TQIndexGroupElementRenderedString(const TQIndexGroupFormatElement& element,
                                                        const QString& groupKey);
Ref<AttributedString> TQIndexGroupFormatRenderedString(const TQIndexGroupFormat& format, const QString& groupKey);
// Free text its text, the end U+0003, other types a token.
Ref<AttributedString> TQIndexGroupElementFormatEditorString(const TQIndexGroupFormatElement& element);
Ref<AttributedString> TQIndexGroupFormatEditorString(const TQIndexGroupFormat& format);
// The runs before the last character give tokens' elements and free texts; the last character
// gives the end element.
Ref<const TQIndexGroupFormat> TQIndexGroupFormatWithEditorString(const AttributedString& string);

// ---- Record-reference texts

using TQIndexRecordReferenceElements = TQIndexRecordReferenceFormat::Elements;

Ref<AttributedString>
TQIndexRecordReferenceElementFormatEditorString(const TQIndexRecordReferenceFormatElement& element);
// Every element's editor form, end elements only when asked: an element not replaced shows as
// its token.
Ref<AttributedString> TQIndexRecordReferenceFormatRenderedString(const TQIndexRecordReferenceFormat& format,
                                                                 bool withEOT);
Ref<AttributedString> TQIndexRecordReferenceFormatEditorString(const TQIndexRecordReferenceFormat& format);
// The elements of an editor string: a final U+0003 gives an end element.
TQIndexRecordReferenceElements TQIndexRecordReferenceFormatElementsWithAttributedString(const AttributedString& string);
Ref<const TQIndexRecordReferenceFormat> TQIndexRecordReferenceFormatWithEditorString(const AttributedString& string);

// Every element of the type replaced by the elements of the text (its runs over the replaced
// element's character attributes); the format itself when the text is at most one character or
// no element has the type.
Ref<const TQIndexRecordReferenceFormat>
TQIndexRecordReferenceFormatByReplacingElementOfType(const Ref<const TQIndexRecordReferenceFormat>& format,
                                                     std::int32_t type, const AttributedString& partialString);
Ref<const TQIndexRecordReferenceFormat>
TQIndexRecordReferenceFormatByReplacingElementOfType(const Ref<const TQIndexRecordReferenceFormat>& format,
                                                     std::int32_t type, const TQIndexRecordReferenceElements& elements);

// The format with its body replaced, without its end.
Ref<AttributedString>
TQIndexRecordReferenceRenderedStringWithReferenceBody(const Ref<const TQIndexRecordReferenceFormat>& format,
                                                      const AttributedString& body);
// The names outermost first: the innermost takes the record name, the one above it the super
// record name, deeper paths nest the format into its super record name; with its end.
Ref<AttributedString>
TQIndexRecordReferenceRenderedStringWithRecordHierarchy(const Ref<const TQIndexRecordReferenceFormat>& format,
                                                        const std::vector<Ref<const AttributedString>>& names);

}  // namespace kavrit
