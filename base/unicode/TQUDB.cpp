/*
 * Answers the character queries that combine several record fields, and reads the mapping pool
 * behind a bounds check. The tables are constant; the one running state is lastScript, which the
 * caller owns and passes along in text order.
 */
#include "base/unicode/TQUDB.h"

#include "base/unicode/TQUDBTables.h"

namespace kavrit {

void TQUDB_Initialize() {}

size_t TQUDB_MemoryUsed() {
    using namespace TQUDBTables;
    // The extra record is the default one, stored after the others; the character pool is not
    // counted.
    return (kRecordCount + 1) * sizeof(TQUDBRecord) + sizeof(TQUDBDetail::kBlocks) +
           kBlockCount * 256 * sizeof(uint16_t);
}

const uint32_t* TQUDBCharacterPoolGetStringAtOffset(uint32_t offset) {
    static const uint32_t kEmpty = 0;
    if (offset >= TQUDBTables::kPoolSize) return &kEmpty;
    return &TQUDBTables::kPool[offset];
}

uint32_t TQUDBResolveCharacterScript(uint32_t codePoint, uint32_t* lastScript) {
    const TQUDBRecord& record = TQUDBGetRecord(codePoint);
    if (record.script != 0) {
        *lastScript = record.script;
        return record.script;
    }
    return record.joiningClass == 5 ? *lastScript : 0;
}

uint32_t TQUDBGetStuffForStats(uint32_t codePoint, bool* isMark, bool* isParagraphBreak, bool* isSeparator) {
    const TQUDBRecord& record = TQUDBGetRecord(codePoint);
    *isMark = record.joiningClass == 5;
    *isParagraphBreak = (record.flags & kTQUDBFlagParagraphBreak) != 0;
    *isSeparator = record.direction == 12 || record.direction == 9;
    return record.wordBreakRole;
}

}  // namespace kavrit
