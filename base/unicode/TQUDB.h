#pragma once
// The program's character database: its own property classes for every code point, read
// through a two-level table generated as constant data (a block number for every 256 code
// points, then the block's record index of each code point), so it is ready before any code
// runs and read from any thread. Code points without an entry, and values above 0x10FFFF, read
// the default record.

#include <cstddef>
#include <cstdint>

namespace kavrit {

struct TQUDBRecord {
    uint32_t script;     // TQScript value
    uint32_t direction;  // bidirectional class
    uint32_t lineBreakClass;
    uint32_t joiningClass;  // Arabic and Syriac joining; 5 is a non-spacing mark
    uint32_t wordBreakRole;
    uint32_t justificationType;
    uint32_t caseFolding;             // mapping values: 0 none, bit 31 clear a code point,
    uint32_t canonicalDecomposition;  // bit 31 set a pool offset (TQUDBCharacterPoolGetStringAtOffset)
    uint32_t uppercase;
    uint8_t flags;
};

// Flag bits of TQUDBRecord::flags.
enum : uint8_t {
    kTQUDBFlagParagraphBreak = 1 << 0,
    kTQUDBFlagSmartPasteSpaceAfter = 1 << 1,
    kTQUDBFlagSmartPasteSpaceBefore = 1 << 2,
    kTQUDBFlagSqueezeAtLineEnd = 1 << 3,
    kTQUDBFlagOpenQuoteAfter = 1 << 4,
    kTQUDBFlagDigit = 1 << 5,
    kTQUDBFlagWhitespace = 1 << 6,
    kTQUDBFlagLetter = 1 << 7,
};

// A mapping value with bit 31 set names a sequence in the character pool.
inline constexpr uint32_t kTQUDBPoolMappingBit = 0x80000000u;

// The record of every code point without an entry (the table's last record).
extern const TQUDBRecord& kTQUDBDefaultRecord;

// The table is constant data: nothing to build. Kept so that code can say it reads the database.
void TQUDB_Initialize();
// The bytes of the table's records and blocks.
size_t TQUDB_MemoryUsed();

namespace TQUDBDetail {
inline constexpr uint32_t kCodeSpaceEnd = 0x110000;
inline constexpr uint32_t kBlankBlock = 0;  // every entry the default record
extern const TQUDBRecord kRecordTable[];    // the records, then the default record
extern const uint16_t kBlocks[kCodeSpaceEnd >> 8];
extern const uint16_t kBlockRecords[];  // 256 record indexes a block
}  // namespace TQUDBDetail

inline const TQUDBRecord& TQUDBGetRecord(uint32_t codePoint) {
    using namespace TQUDBDetail;
    const uint32_t block = codePoint < kCodeSpaceEnd ? kBlocks[codePoint >> 8] : kBlankBlock;
    return kRecordTable[kBlockRecords[block * 256 + (codePoint & 0xFF)]];
}

inline uint32_t TQUDBGetCharacterScript(uint32_t c) { return TQUDBGetRecord(c).script; }
inline uint32_t TQUDBGetCharacaterDirection(uint32_t c) { return TQUDBGetRecord(c).direction; }
inline uint32_t TQUDBGetCharacterLineBreakClass(uint32_t c) { return TQUDBGetRecord(c).lineBreakClass; }
inline uint32_t TQUDBGetArabicJoiningClass(uint32_t c) { return TQUDBGetRecord(c).joiningClass; }
inline uint32_t TQUDBGetCharacterWordBreakRole(uint32_t c) { return TQUDBGetRecord(c).wordBreakRole; }
inline uint32_t TQUDBGetJustificationType(uint32_t c) { return TQUDBGetRecord(c).justificationType; }
inline uint32_t TQUDBGetCaseFolding(uint32_t c) { return TQUDBGetRecord(c).caseFolding; }
inline uint32_t TQUDBGetUppercase(uint32_t c) { return TQUDBGetRecord(c).uppercase; }
inline uint32_t TQUDBGetCanonicalDecomposition(uint32_t c) { return TQUDBGetRecord(c).canonicalDecomposition; }

// The pool entry at an offset (a mapping value with bit 31 cleared): code points ended by 0.
// An offset outside the pool answers an empty sequence.
const uint32_t* TQUDBCharacterPoolGetStringAtOffset(uint32_t offset);

inline bool TQUDBHasFlag(uint32_t c, uint8_t flag) { return (TQUDBGetRecord(c).flags & flag) != 0; }
inline bool TQUDBCharacterIsParagraphBreak(uint32_t c) { return TQUDBHasFlag(c, kTQUDBFlagParagraphBreak); }
inline bool TQUDBSmartPasteShouldAddSpaceAfterCharacter(uint32_t c) {
    return TQUDBHasFlag(c, kTQUDBFlagSmartPasteSpaceAfter);
}
inline bool TQUDBSmartPasteShouldAddSpaceBeforeCharacter(uint32_t c) {
    return TQUDBHasFlag(c, kTQUDBFlagSmartPasteSpaceBefore);
}
inline bool TQUDBCanSqueezeAtLineEnd(uint32_t c) { return TQUDBHasFlag(c, kTQUDBFlagSqueezeAtLineEnd); }
inline bool TQUDBShouldOpenQuoteAfter(uint32_t c) { return TQUDBHasFlag(c, kTQUDBFlagOpenQuoteAfter); }
inline bool TQUDBIsDigit(uint32_t c) { return TQUDBHasFlag(c, kTQUDBFlagDigit); }
inline bool TQUDBIsWhitespace(uint32_t c) { return TQUDBHasFlag(c, kTQUDBFlagWhitespace); }
inline bool TQUDBIsLetter(uint32_t c) { return TQUDBHasFlag(c, kTQUDBFlagLetter); }
inline bool TQUDBIsAlphanumeric(uint32_t c) { return TQUDBHasFlag(c, kTQUDBFlagDigit | kTQUDBFlagLetter); }
inline bool TQUDB_ISNonSpacingMark(uint32_t c) { return TQUDBGetRecord(c).joiningClass == 5; }

// Fixed characters, not table lookups.
inline bool TQUDB_IsSectionBreak(uint32_t c) { return c == 0xF501 || c == 0xF502 || c == 0x0003; }
inline bool TQUDB_IsPageStyleBreak(uint32_t c) { return c == 0x0003 || c == 0xF501; }
inline bool TQUDB_IsEOT(uint32_t c) { return c == 0xF41A || c == 0xF41B || c == 0x0003; }

// A character with a script stores it in lastScript and answers it; a character of script 0
// answers the remembered script when it is a non-spacing mark, else 0 (lastScript kept).
uint32_t TQUDBResolveCharacterScript(uint32_t codePoint, uint32_t* lastScript);

// For word and character counting: the word-break role, with whether the character is a mark,
// a paragraph break, or a separator inside a number (common or European separator).
uint32_t TQUDBGetStuffForStats(uint32_t codePoint, bool* isMark, bool* isParagraphBreak, bool* isSeparator);

}  // namespace kavrit
