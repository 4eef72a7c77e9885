#pragma once
// The closed vocabulary of the RTF reader: 259 control words and symbols, each with the class of
// handler that acts on it, the action within that class and a fixed value (a font family, an
// underline kind, a tab type...). The table is constant; look-ups go through a hash map built on
// first use (function-local static, safe from any thread).

#include <cstdint>
#include <span>
#include <string_view>

namespace kavrit {

enum class TQRTFKeywordClass : std::int32_t {
    DocumentHeader = 0,
    Destination = 1,
    SpecialCharacter = 2,
    Table = 3,
    CharacterFormatting = 4,
    Revision = 5,
    ShapePosition = 6,
    ColorTable = 7,
    ParagraphFormatting = 8,
    DocumentPage = 9,
    Section = 10,
    CellBorder = 11,
    FacingPages = 12,
    Picture = 13,
    Notes = 14,
};

struct TQRTFKeyword {
    const char* keyword;
    TQRTFKeywordClass keywordClass;
    // For destinations the output type, for special characters the UTF-16 unit.
    std::int32_t action;
    std::int64_t value;
};

// Every row, in table order.
std::span<const TQRTFKeyword> rtfKeywordTable();
// The row of a keyword (compared whole), or nullptr.
const TQRTFKeyword* TQRTFLookUpKeyword(std::string_view keyword);
// The note numbering word of a note symbol type, from the same rows the reader reads them by, so
// the types round-trip: footnote words, or the endnote ones. A type without a word takes the
// nearest (the asterisk the Chicago sequence, the other scripts' numerals the arabic); nullptr
// for values that are no symbol type.
const char* TQRTFNoteNumberingKeyword(std::int32_t symbolType, bool endnotes);

}  // namespace kavrit
