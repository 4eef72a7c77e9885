#pragma once
// Packed hidden insertions and deletions: tracked text the display mode hides is packed into one
// placeholder character, TQPackedInsertionDeletionCharacter (U+F40E), whose record under the insertion or
// deletion key is hidden and carries the text. Packing keeps the ranging attributes right: when
// the packed text ends in a paragraph break, the text after it joins the paragraph (section, page
// range) before it and the record keeps its own ranging attributes, for unpacking.
//
// The possible-break mask names which ranging attributes an operation makes uniform at its seams:
// kTQParagraphBreakMask, kTQSectionBreakMask, kTQPageRangeBreakMask (TQModelString.h); 0 none. The
// main text uses 7, table cells, notes and text boxes 1.
//
// Where no record is under the key, the operations log and change nothing. They read the
// character database (TQUDB_Initialize must have run).

#include "model/content/TQCharacterInsertionDeletion.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// The stretch that the record under key at offset covers, from offset on: one placeholder character
// on its own (two placeholders side by side are two packed texts, even with equal records), else
// the longest run of the same record within offset to the end. Empty when there is no record.
Range rangeOfInsertionDeletionRecordAtOffset(const AttributedString& s, std::uint64_t offset, const QString& key);

// Packs the range into one placeholder carrying the record under key, hidden, with the packed
// text (the range without the key) and, when the range ends in a paragraph break before the end,
// the paragraph ranging attributes of the character after it (and its page ranging attributes
// for a page-style break with mask 4, its section ones for a section break with mask 2). The
// text after it then takes the placeholder's ranging attributes per the mask. Answers the
// range's new length: 1, or the old length when nothing was packed.
std::uint64_t packInsertionDeletionAtRangeKeyPossibleBreakCharacters(AttributedString& s, Range range,
                                                                     const QString& key, std::uint32_t mask);
// Puts the packed text of the placeholder at offset back, the characters keeping the hidden
// record; the next ranging attributes go onto the one character after it. Nothing else is evened
// out. Answers the text's length (0 when nothing was there).
std::uint64_t crudlyExpandInsertionDeletionAtOffsetKey(AttributedString& s, std::uint64_t offset, const QString& key);
// The string with every placeholder crudely unpacked (a hidden insertion before a hidden
// deletion); the text that comes out of a placeholder is not examined again. The receiver itself
// when it holds none.
Ref<const AttributedString> stringByCrudlyExpandingAllInsertionsDeletion(const Ref<const AttributedString>& s);
// The same, also unpacking the placeholders inside packed texts, at any depth (to 64 levels): what
// the model-text writer writes, since packed texts are never written themselves.
Ref<const AttributedString> stringByExpandingAllInsertionsDeletionsDeeply(const Ref<const AttributedString>& s);

}  // namespace kavrit
