#pragma once
// What a tracked change did, in a line for its bubble: the text inserted or deleted, with inline
// elements and breaks named, or the attributes a change gave the text. Texts shown go through the
// application's string table. Pure functions over the string; they read the character database
// (TQUDB_Initialize must have run).

#include "model/content/TQAttributesChange.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// At most this many characters of a changed range are described.
inline constexpr std::uint64_t kTQChangeDescriptionLimit = 2048;

// The plain text of the range's first 2048 characters, a table, note, citation, hyperlink,
// autotitle, cross reference, date, bookmark, index mark or story point as "<table>", "<note>",
// ...; each paragraph break in a longer text a pilcrow, a lone break named ("<Paragraph Break>",
// "<Section Break>", ...), a text of only whitespace "<hidden characters>".
QString substringOfChangeDescriptionWithRange(const AttributedString& s, Range range);

// The attributes of the kind at offset that differ from the record's original attributes (a key
// missing there counts as different), described with ", "; empty when none differ. Keys the
// record has and the text no longer has are not described. A font whose family did not change is
// described by its face; a secondary font equal to the main font is left out.
QString descriptionForCharacterAttributesChangeAtOffset(const AttributedString& s, const TQAttributesChange& change,
                                                        std::uint64_t offset);
QString descriptionForParagraphAttributesChangeAtOffset(const AttributedString& s, const TQAttributesChange& change,
                                                        std::uint64_t offset);
QString descriptionForListAttributesChangeAtOffset(const AttributedString& s, const TQAttributesChange& change,
                                                   std::uint64_t offset);
QString descriptionForSectionAttributesChangeAtOffset(const AttributedString& s, const TQAttributesChange& change,
                                                      std::uint64_t offset);
QString descriptionForPageAttributesChangeAtOffset(const AttributedString& s, const TQAttributesChange& change,
                                                   std::uint64_t offset);

}  // namespace kavrit
