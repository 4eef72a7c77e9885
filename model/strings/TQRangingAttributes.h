#pragma once
// Repair of ranging attributes after an edit: the paragraph ranging attributes (paragraph style
// and overrides, list and continuation attributes) hold one value over a paragraph, the section
// ranging attributes over a section, the page ranging attributes over a page range.
//
// Units as the repair sees them: a paragraph ends just after a paragraph break (or at the end of
// the string); a section ends with a paragraph ending in U+F502, U+F501 or an end-of-text
// character; a page range with a paragraph ending in U+F501 or an end-of-text character.
// Paragraphs read the character database (TQUDB_Initialize must have run).

#include "model/strings/TQLayoutServices.h"

#include "platform/foundation/AttributedString.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include <cstdint>

namespace kavrit {

// Makes the ranging attributes uniform over the paragraphs the range touches (and, with
// doPagesAndSections, the sections and page ranges), the paragraph that starts at the range's end
// included. Inside a paragraph the text before the edit wins: the first paragraph takes the ranging
// attributes of the reference's character before referenceOffset when that character is no break;
// every other unit takes those of its own first character, and the units the range ends in carry
// them to their end. Without a reference string the receiver is its own reference at the range's
// start. The range must lie inside the string (kRangeException otherwise); a reference offset past
// the reference string gives no seed.
void fixRangingAttributesInRangeDoPagesAndSectionsStringToMatchStringLocation(AttributedString& s, Range range,
                                                                              bool doPagesAndSections,
                                                                              const AttributedString* stringToMatch,
                                                                              std::uint64_t stringLocation);
void fixRangingAttributesInRangeDoPagesAndSections(AttributedString& s, Range range, bool doPagesAndSections);

// The whole string gets the paragraph, section and page ranging attributes of the dictionary.
void matchRangingAttributesWithDict(AttributedString& s, const Dictionary& attributes);
// Removes every key of the group over the range, then adds the dictionary there.
void replaceAttributesFromGroupWithAttributesRange(AttributedString& s, const TQAttributeKeyGroup& group,
                                                   const Dictionary& attributes, Range range);

// The layout's resolved section (page) attributes of the run at offset. Raises
// kInternalInconsistencyException when no layout services are installed.
Ref<const TQEffectiveSectionAttributes> effectiveSectionAttributesAt(const AttributedString& s, std::uint64_t offset);
Ref<const TQEffectivePageAttributes> effectivePageAttributesAt(const AttributedString& s, std::uint64_t offset);

}  // namespace kavrit
