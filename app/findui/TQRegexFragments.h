#pragma once
// The expression editor's fragments on pasteboards and drags: "TQRegexXMLType", the copied
// elements as one group in the XML form of find (TQRegexXML.h, the root element "regex"), and
// "TQRegexGroupOffsetType", the decimal count of capturing groups before the copied range in its
// expression. On the system clipboard they travel as "application/x-kavrit-regex-xml" and
// "application/x-kavrit-regex-group-offset" (TQPasteboard's table).
//
// Both come from other programs as well: the XML is read with the form's limits (length, depth)
// and refused with a reason otherwise; an offset that is no decimal number reads as 0, logged.
// Pure functions; any thread.

#include "editing/TQPasteboard.h"

#include "find/TQRegex.h"

#include "platform/foundation/Exception.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kavrit {

QByteArray TQRegexFragmentData(const TQRegexGroup& fragment);
// The fragment of pasted data; null with the reason for data that is not one.
[[nodiscard]] Ref<const TQRegexGroup> TQRegexFragmentWithData(const QByteArray& data, Error* error);
QString TQRegexGroupOffsetString(std::int64_t offset);
// A signed 32-bit decimal number, blanks around it allowed; anything else is 0, logged.
std::int64_t TQRegexGroupOffsetFromString(const QString& text);

}  // namespace kavrit
