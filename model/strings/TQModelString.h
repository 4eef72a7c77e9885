#pragma once
// Model strings: attributed strings that end with one end-of-text character (U+0003), whose runs
// carry the model's attribute keys, in which a variable-length inline repeats its placeholder once
// per shown character, and in which paragraph, section and page-range attributes hold one value
// over the whole unit.
//
// Units: a paragraph ends after a character the character database flags as a paragraph break; a
// section after U+F501 or U+F502; a page range after U+F501; the end of the string closes all
// three. The paragraph functions read the character database (TQUDB_Initialize must have run).
//
// Offsets are UTF-16 indexes. An offset or range outside the string raises kRangeException, as the
// attributed string does.

#include "model/strings/TQAttributeExtraction.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// ---- Plain text

// Just after the first paragraph break at or after offset; the length when there is none. The
// last character receives the break, or U+0003 when the end was reached without one.
std::uint64_t findParagraphEnd(const QString& text, std::uint64_t offset, char16_t* lastCharacter = nullptr);
// Just after the first U+F501 or U+F502 at or after offset; the length when there is none.
std::uint64_t findSectionEnd(const QString& text, std::uint64_t offset);
// Just after the first U+F501 at or after offset; the length when there is none.
std::uint64_t findPageRangeEnd(const QString& text, std::uint64_t offset);
// Not empty, and the last character ends a text (U+0003, U+F41A or U+F41B).
bool hasEOT(const QString& text);
// The same over an attributed string's text, read a unit at a time.
std::uint64_t findParagraphEnd(const AttributedString& text, std::uint64_t offset, char16_t* lastCharacter = nullptr);
std::uint64_t findSectionEnd(const AttributedString& text, std::uint64_t offset);
std::uint64_t findPageRangeEnd(const AttributedString& text, std::uint64_t offset);
bool hasEOT(const AttributedString& text);

// Raises kRangeException ("<function>: range ... out of bounds; string length ...") when the range
// does not lie inside the string.
void TQRaiseIfRangeOutsideString(const AttributedString& s, Range range, const char* function);

// ---- New model strings

// The plain string with U+0003 appended, all of it with the attributes of new text.
Ref<AttributedString> kavritAttributedStringWithPlainStringDefaultStyles(const QString& plainString,
                                                                         const TQDefaultStringStyles& styles,
                                                                         const TQParagraphDirection* direction,
                                                                         const TQTextLanguage* textLanguage,
                                                                         const TQNewTextAttributeOptions& options);
Ref<AttributedString> kavritAttributedStringWithPlainStringDefaultStyles(const QString& plainString,
                                                                         const TQDefaultStringStyles& styles,
                                                                         const TQParagraphDirection* direction,
                                                                         const TQTextLanguage* textLanguage,
                                                                         bool pageAndSection, bool paragraph);
template <class StyleSet>
Ref<AttributedString> kavritAttributedStringWithPlainStringStyleSet(const QString& plainString, StyleSet& styleSet,
                                                                    const TQParagraphDirection* direction,
                                                                    const TQTextLanguage* textLanguage,
                                                                    const TQNewTextAttributeOptions& options) {
    return kavritAttributedStringWithPlainStringDefaultStyles(
        plainString, TQDefaultStringStylesOfStyleSet(styleSet, options), direction, textLanguage, options);
}
template <class StyleSet>
Ref<AttributedString> kavritAttributedStringWithPlainStringStyleSetDirectionTextLanguagePageAndSectionParagraph(
    const QString& plainString, StyleSet& styleSet, const TQParagraphDirection* direction,
    const TQTextLanguage* textLanguage, bool pageAndSection, bool paragraph) {
    return kavritAttributedStringWithPlainStringStyleSet(plainString, styleSet, direction, textLanguage,
                                                         {.pageAndSection = pageAndSection, .paragraph = paragraph});
}
// Only the end-of-text character, with "paragraph-style", "direction" and "characterStyle".
Ref<AttributedString> emptyKavritAttributedStringWithCharacterStyleParagraphStyleDirection(
    const ObjectRef& characterStyle, const ObjectRef& paragraphStyle, const TQParagraphDirection* direction);

// ---- Extents of tracked changes and lists (the inline extents are in TQInlineExtents.h)

// The longest range around offset of one tracked insertion (deletion), or of none.
Range rangeOfInsertionAtOffset(const AttributedString& s, std::uint64_t offset);
Range rangeOfDeletionAtOffset(const AttributedString& s, std::uint64_t offset);

// Inside a list: the start of the first run after it without "listLevel" (or the length), with
// isListEnd set. Outside: the start of the next list (or the length), isListEnd clear. An offset
// at or past the end is answered unchanged.
std::uint64_t findListEndOrStart(const AttributedString& s, std::uint64_t offset, bool* isListEnd);

// ---- Removal over a range (or the whole string)

void removeCharacterAttributesInRange(AttributedString& s, Range range);
void removeCharacterOverridesInRange(AttributedString& s, Range range);
void removeCharacterOverrides(AttributedString& s);
void removeParagraphAttributesInRange(AttributedString& s, Range range);
void removeParagraphAttributes(AttributedString& s);
void removeParagraphOverridesInRange(AttributedString& s, Range range);
void removeParagraphOverrides(AttributedString& s);
void removeContinuationAttributesInRange(AttributedString& s, Range range);
void removeContinuationAttributes(AttributedString& s);
// "listStyle", the level overrides and start-at keys, "listAttributesChange", and "listLevel"
// when asked.
void removeListAttributesInRangeRemoveLevel(AttributedString& s, Range range, bool removeLevel);
void removeSectionAttributesInRange(AttributedString& s, Range range);
void removePageAttributesInRange(AttributedString& s, Range range);
void removePageOverrides(AttributedString& s);
// allInlineAttributes; tracked insertions, deletions and annotations stay.
void removeInlineAttributesInRange(AttributedString& s, Range range);
// Each run keeps only its "characterStyleVariation".
void stripAllAttributesExceptVariationsInRange(AttributedString& s, Range range);

// Give the range exactly the attributes of one ranging group: the group's keys are removed over
// the range, then the dictionary is added there.
void matchParagraphRangingAttributesWithDictRange(AttributedString& s, const Dictionary& attributes, Range range);
void matchSectionRangingAttributesWithDictRange(AttributedString& s, const Dictionary& attributes, Range range);
void matchPageRangingAttributesWithDictRange(AttributedString& s, const Dictionary& attributes, Range range);

// Break mask of fixRangingAttributesAtPossibleBreakCharacters.
enum : std::uint32_t {
    kTQParagraphBreakMask = 1,
    kTQSectionBreakMask = 2,
    kTQPageRangeBreakMask = 4,
};
// After an edit at offset that may have inserted or removed a break: the unit that now starts at
// offset without a break before it takes the ranging attributes of the character before, for each
// unit kind in the mask (page range, section, paragraph). A section tag does not repeat across a
// section break. Nothing happens at offset 0 or at or past the end.
void fixRangingAttributesAtPossibleBreakCharacters(AttributedString& s, std::uint64_t offset, std::uint32_t mask);
// Just after the last character that repair would change; offset when it changes nothing.
std::uint64_t rangingAttributesRepairEndAt(const AttributedString& s, std::uint64_t offset, std::uint32_t mask);

// ---- Rendering caches

// Tells every table of the string to drop its rendering caches (clearCache with false).
void clearCachesInAttributes(const AttributedString& s);

// ---- Floating elements of page ranges

void removeFloatingElementsFromRange(AttributedString& s, Range range);
// When the run at the range's start holds floating elements, the whole range gets a duplicate of
// them (new identities).
void duplicateFloatingElementsOnRange(AttributedString& s, Range range);

}  // namespace kavrit
