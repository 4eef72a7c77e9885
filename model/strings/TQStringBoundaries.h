#pragma once
// Where paragraphs, page-style ranges, sections and words begin and end in the characters of a
// model text. Words of letters and digits are those of UAX #29 (letters of any script and digits
// join; mid-letter and mid-number punctuation inside; marks with their base), found from the
// word-break role of each character in the character database; other characters by their role
// (punctuation alone, runs of spaces, kana or ideographs). The Hebrew, Latin and Greek word
// functions keep the older rules of one script each.
//
// Pure functions over the string, each also over an attributed string's text (read a unit at a
// time, so a long text is never made whole); offsets are UTF-16 indexes. A surrogate pair is one character
// with the role of its code point. They read the character database (TQUDB_Initialize must have
// run). Offsets and ranges beyond the string are clamped or answered with an empty range (the
// paragraph and grouping functions log them); nothing reads past the end.

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Geometry.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// Break bits of scanForBreaksInRange.
enum : std::uint16_t {
    kTQBreakParagraph = 1,
    kTQBreakSection = 2,
    kTQBreakPageStyle = 4,
};

// Start of the paragraph that holds offset: just after the nearest paragraph break before it, or 0.
std::uint64_t getParagraphStart(const QString& s, std::uint64_t offset);
// The paragraph that holds offset, its closing break included. Without includeEOT the last
// character (the end-of-text character) is never part of a paragraph.
Range getParagraphRangeAtOffset(const QString& s, std::uint64_t offset, bool includeEOT);
// The range widened to whole paragraphs; a range that ends with a paragraph break keeps its end.
Range extendRangeToParagraphBounderies(const QString& s, Range range, bool includeEOT);
// The range widened to the page-style ranges (ended by U+F501) that hold it: from just after the
// last U+F501 before it (or 0) to just after the first U+F501 at or after its end, the
// end-of-text character not searched, else to the end of the text. A range that ends with
// U+F501 keeps its end; one that reaches the end of the text ends there.
Range extendRangeToPageStyleRangeBounderies(const QString& s, Range range);
// The same for sections (ended by U+F501 or U+F502).
Range extendRangeToSectionBounderies(const QString& s, Range range);
// Offset of the first paragraph break at or after offset; kNotFound when there is none.
std::uint64_t getNextParagraphBreakOffset(const QString& s, std::uint64_t offset);
// 7 when the range holds U+F501, else 3 when it holds U+F502, else 1 when it holds a paragraph
// break, else 0.
std::uint16_t scanForBreaksInRange(const QString& s, Range range);
std::uint16_t scanForBreaks(const QString& s);

// The word at offset ("word42x", "1,000.50", "e.g" are one word each); {offset, 0} at or past
// the end. With an attributed string, a variable-length inline is one word.
Range getWordRangeAtOffset(const QString& s, std::uint64_t offset, bool excludeEOT);
Range getWordRangeAtOffset(const QString& s, std::uint64_t offset, const AttributedString* attributedString,
                           bool excludeEOT);
Range getHebrewWordRangeAtOffset(const QString& s, std::uint64_t offset);
Range getRomanWordRangeAtOffset(const QString& s, std::uint64_t offset);
Range getGreekWordRangeAtOffset(const QString& s, std::uint64_t offset);
// The run of characters of the role around offset (the character at offset always included).
Range getRangeOfWordBreakRole(const QString& s, std::uint32_t role, std::uint64_t offset);
// The same run, the character at offset joining only when it has the role.
Range groupTogetherCharacterAtOffset(const QString& s, std::uint64_t offset, std::uint32_t role);

// Words whose first character has one of these roles are spell-checked: Hebrew, Greek, Cyrillic,
// Arabic-Indic digits and the letters of the other alphabetic scripts. Words of ASCII digits,
// punctuation, ideographs or kana are not.
bool isSpellCheckedWordBreakRole(std::uint32_t role);
// The word (a range getWordRangeAtOffset gave) is not empty and starts with a checked role.
bool isSpellCheckedWord(const QString& s, Range word);

// The same over an attributed string's text.
std::uint64_t getParagraphStart(const AttributedString& s, std::uint64_t offset);
Range getParagraphRangeAtOffset(const AttributedString& s, std::uint64_t offset, bool includeEOT);
Range extendRangeToParagraphBounderies(const AttributedString& s, Range range, bool includeEOT);
Range extendRangeToPageStyleRangeBounderies(const AttributedString& s, Range range);
Range extendRangeToSectionBounderies(const AttributedString& s, Range range);
std::uint64_t getNextParagraphBreakOffset(const AttributedString& s, std::uint64_t offset);
std::uint16_t scanForBreaksInRange(const AttributedString& s, Range range);
std::uint16_t scanForBreaks(const AttributedString& s);
Range getWordRangeAtOffset(const AttributedString& s, std::uint64_t offset, bool excludeEOT);
Range getWordRangeAtOffset(const AttributedString& s, std::uint64_t offset, const AttributedString* attributedString,
                           bool excludeEOT);
Range getHebrewWordRangeAtOffset(const AttributedString& s, std::uint64_t offset);
Range getRomanWordRangeAtOffset(const AttributedString& s, std::uint64_t offset);
Range getGreekWordRangeAtOffset(const AttributedString& s, std::uint64_t offset);
Range getRangeOfWordBreakRole(const AttributedString& s, std::uint32_t role, std::uint64_t offset);
Range groupTogetherCharacterAtOffset(const AttributedString& s, std::uint64_t offset, std::uint32_t role);
bool isSpellCheckedWord(const AttributedString& s, Range word);

}  // namespace kavrit
