#pragma once
// The characters that stand for inline elements, breaks and fields in model text (one UTF-16 unit
// each, private use unless noted), and the kinds of inline elements that passes over model text
// tell apart: variable-length inlines and digging places.
//
// A variable-length inline (autotitle, citation, hyperlink, live locator, cross reference, ...)
// repeats its character once per character of its displayed text, each copy carrying the same
// object; a table is a run of table characters.

#include "model/vocabulary/TQTextLocation.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// Ends every model string.
inline constexpr char16_t TQEndOfTextCharacter = 0x0003;
// The other two characters that end a text (those of citations and hyperlinks).
inline constexpr char16_t TQAlternateEndOfTextCharacter = 0xF41A;
inline constexpr char16_t TQSecondAlternateEndOfTextCharacter = 0xF41B;

// Inline elements; the object is under the key named.
inline constexpr char16_t TQTableCharacter = 0xF400;          // kInlineTableKey
inline constexpr char16_t TQNoteCharacter = 0xF600;           // kInlineNoteKey
inline constexpr char16_t TQReferenceCharacter = 0xF6FA;      // kInlineReferenceKey
inline constexpr char16_t TQBookmarkCharacter = 0xF6FB;       // kInlineBookmarkKey
inline constexpr char16_t TQDateCharacter = 0xF6FC;           // kInlineDateKey
inline constexpr char16_t TQAutotitleCharacter = 0xF6FD;      // kInlineAutotitleKey
inline constexpr char16_t TQCitationCharacter = 0xF6FE;       // kInlineExternalCitationKey
inline constexpr char16_t TQCustomInlineCharacter = 0xF701;   // kCustomInlineKey
inline constexpr char16_t TQHyperlinkCharacter = 0xF702;      // kHyperlinkKey
inline constexpr char16_t TQIndexMarkCharacter = 0xF703;      // kInlineIndexMarkKey
inline constexpr char16_t TQStoryPointCharacter = 0xF704;     // kInlineStoryPointKey
inline constexpr char16_t TQLiveLocatorCharacter = 0xF705;    // xml_live_locator
inline constexpr char16_t TQGraphicObjectCharacter = 0xFFFC;  // kInlineElementObjectKey (not private use)
// Stands for a hidden tracked insertion or deletion; its record carries the packed text.
inline constexpr char16_t TQPackedInsertionDeletionCharacter = 0xF40E;  // kCharacterInsertionKey, kCharacterDeletionKey

// Breaks.
inline constexpr char16_t TQDirectionBreakSpaceCharacter = 0xF500;
// Ends a page range.
inline constexpr char16_t TQPageStyleBreakCharacter = 0xF501;
inline constexpr char16_t TQSectionBreakCharacter = 0xF502;
inline constexpr char16_t TQColumnBreakCharacter = 0xF503;

// Fields.
inline constexpr char16_t TQTotalPagesCharacter = 0xF6FF;
inline constexpr char16_t TQPageNumberCharacter = 0xF800;
// Document variables 1-20 are U+F7FF down to U+F7EC.
inline constexpr int kTQDocumentVariableCount = 20;
inline constexpr char16_t TQFirstDocumentVariableCharacter = 0xF800 - kTQDocumentVariableCount;
inline constexpr char16_t TQLastDocumentVariableCharacter = 0xF7FF;
// The character of document variable n (1-20); 0 for any other n.
constexpr char16_t TQDocumentVariableCharacter(int n) {
    return n >= 1 && n <= kTQDocumentVariableCount ? static_cast<char16_t>(0xF800 - n) : char16_t(0);
}

// Selection sentinels, present only while saving (under kSelectionSentinelKey).
inline constexpr char16_t TQSelectionAnchorCharacter = 0xF300;
inline constexpr char16_t TQSelectionEndCharacter = 0xF301;
inline constexpr char16_t TQSelectionInsertionPointCharacter = 0xF302;

// Typed in place of a straight single or double quotation mark while typographer quotes are on.
inline constexpr char16_t TQTypographerSingleQuoteCharacter = 0xF41E;
inline constexpr char16_t TQTypographerDoubleQuoteCharacter = 0xF41F;

// Characters of the model's own that only a reader may place: arriving as text from outside they
// would stand for an element, a break or a field that is not there.
constexpr bool TQIsModelPlaceholderCharacter(char16_t c) {
    return c == TQEndOfTextCharacter || c == TQAlternateEndOfTextCharacter ||
           c == TQSecondAlternateEndOfTextCharacter || c == TQGraphicObjectCharacter || (c >= 0xF300 && c <= 0xF302) ||
           (c >= 0xF400 && c <= 0xF41F) || (c >= 0xF500 && c <= 0xF503) || (c >= 0xF600 && c <= 0xF8FF);
}

// The kinds of variable-length inline; 0 means none. Values above 12 can reach the functions.
enum class TQVariableLengthInlineType : std::uint32_t {
    None = 0,
    Autotitle = 1,
    Citation = 2,
    Hyperlink = 3,
    LiveLocator = 4,
    CrossReference = 5,
    Bookmark = 6,
    IndexMark = 7,
    StoryPoint = 8,
    Note = 9,
    Date = 10,
    GraphicObject = 11,
    CustomInline = 12,
};

// Places a scan may dig into, as bit flags; a mask of them fits in 10 bits.
enum TQDiggingPlaceType : std::uint32_t {
    TQDiggingPlaceNone = 0,
    TQDiggingPlaceTable = 1u << 0,
    TQDiggingPlaceNote = 1u << 1,
    TQDiggingPlaceAutotitle = 1u << 2,
    TQDiggingPlaceCitation = 1u << 3,
    TQDiggingPlaceHyperlink = 1u << 4,
    TQDiggingPlaceLiveLocator = 1u << 5,
    TQDiggingPlaceDate = 1u << 6,
    TQDiggingPlaceCrossReference = 1u << 7,
    TQDiggingPlaceStoryPoint = 1u << 8,
    TQDiggingPlaceGraphicObject = 1u << 9,
    TQDiggingPlaceAll = (1u << 10) - 1,
};

// The placeholder character of a type; none logs "TQVariableLengthInlineTypeCharacter, type must
// not be none" and gives 0; values above 12 give the autotitle character.
char16_t TQVariableLengthInlineTypeCharacter(TQVariableLengthInlineType type);
// The key of a type's object; none logs "TQVariableLengthInlineTypeKey, type must not be none"
// and gives a null string, as do values above 12.
QString TQVariableLengthInlineTypeKey(TQVariableLengthInlineType type);
// The type of a placeholder character; None for any other character (a table character too).
TQVariableLengthInlineType TQVariableLengthInlineTypeWithCharacter(char16_t c);
// The key that holds the object of an inline location type: "annotations" for annotations,
// kInlineElementObjectKey for inline elements, wrappable inlines and text boxes; a null string
// for plain locations and unknown types.
QString TQInlineLocationTypeAttributeKey(TQInlineLocationType type);
// The flag of a digging-place character; TQDiggingPlaceNone for any other character.
TQDiggingPlaceType TQDiggingPlaceTypeWithCharacter(char16_t c);

}  // namespace kavrit
