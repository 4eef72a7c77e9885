#pragma once
// Additions to attributed strings: the end-of-text character, splitting by a separator, run
// starts and mapping attributes over runs.

#include "platform/foundation/AttributedString.h"

#include <functional>
#include <vector>

namespace kavrit {

// ---- End of text and splitting

// The receiver without its last character, whatever it is (a copy of the receiver when empty).
Ref<AttributedString> attributedStringByDeletingEOT(const AttributedString& s);
// The ranges of the parts between literal occurrences of separator; a separator at the very end
// gives a last, empty range; no occurrence (or an empty string) gives one range over everything.
std::vector<Range> rangesOfComponantsSeperatedByString(const AttributedString& s, const QString& separator);
// The attributed substrings of those ranges; a single part is the receiver itself.
std::vector<Ref<const AttributedString>> componentsSeparatedByString(const Ref<const AttributedString>& s,
                                                                     const QString& separator);
Ref<AttributedString> attributedStringByAppendingAttributedString(const AttributedString& s,
                                                                  const AttributedString& other);
// A copy with U+0003 appended, or the receiver when it already ends with U+0003.
Ref<const AttributedString> attributedStringByAppendingEOTIfNeeded(const Ref<const AttributedString>& s);

// Appends U+0003 with the attributes of the last character (none when the string is empty).
void appendEOT(AttributedString& s);
void appendEOTIfNeeded(AttributedString& s);
void deleteEOTifNeeded(AttributedString& s);
// Replaces a final U+0003 by text, or appends text when the string does not end with one.
void replaceEOTWithString(AttributedString& s, const QString& text);

// ---- Runs

// The value of key at offset, but null when the character before has an equal value (so only
// where a run of that value starts); at offset 0, or for a null value, the value itself.
ObjectRef attributeStartingAtOffset(const AttributedString& s, const QString& key, std::uint64_t offset);

// Walks the runs that meet range, each cut to it; fn gets the run's attributes and range and
// answers new attributes or null to keep them. A returned dictionary replaces the run's attributes.
using TQAttributeMapBlock = std::function<Ref<const Dictionary>(const Dictionary& attributes, Range range)>;
void mapAttributesInRange(AttributedString& s, Range range, const TQAttributeMapBlock& fn);

}  // namespace kavrit
