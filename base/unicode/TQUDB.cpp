#include "base/unicode/TQUDB.h"

#include "base/unicode/TQUDBTables.h"

#include <atomic>
#include <bitset>
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>

namespace kavrit {

using TQUDBDetail::Block2;
using TQUDBDetail::Block3;

// Script 0, direction 0, line-break 0, joining 4, word-break 15, justification 0, no mappings;
// smart-paste spaces after and before, letter.
constinit const TQUDBRecord kTQUDBDefaultRecord = {
    0, 0, 0, 4, 15, 0, 0, 0, 0, kTQUDBFlagSmartPasteSpaceAfter | kTQUDBFlagSmartPasteSpaceBefore | kTQUDBFlagLetter};

namespace {

consteval Block3 makeBlank3() {
    Block3 b{};
    for (auto& e : b.entries) e = &kTQUDBDefaultRecord;
    return b;
}

// The shared blank blocks: every read before and after the build goes through them.
constinit Block3 gBlank3 = makeBlank3();

consteval Block2 makeBlank2() {
    Block2 b{};
    for (auto& e : b.entries) e = &gBlank3;
    return b;
}

constinit Block2 gBlank2 = makeBlank2();

std::atomic<size_t> gMemoryUsed{0};
TQUDBRecord* gRecords = nullptr;
std::once_flag gInitOnce;

}  // namespace

namespace TQUDBDetail {

constinit Block2* gLevel1[257] = {
#define TQUDB_B4 &gBlank2, &gBlank2, &gBlank2, &gBlank2
#define TQUDB_B16 TQUDB_B4, TQUDB_B4, TQUDB_B4, TQUDB_B4
#define TQUDB_B64 TQUDB_B16, TQUDB_B16, TQUDB_B16, TQUDB_B16
    TQUDB_B64, TQUDB_B64, TQUDB_B64, TQUDB_B64, &gBlank2
#undef TQUDB_B64
#undef TQUDB_B16
#undef TQUDB_B4
};

}  // namespace TQUDBDetail

using TQUDBDetail::gLevel1;

void* TQUDB_Malloc(size_t size) {
    void* p = std::calloc(1, size);
    if (!p) throw std::bad_alloc();
    gMemoryUsed += size;
    return p;
}

size_t TQUDB_MemoryUsed() { return gMemoryUsed; }

namespace {

// Slots (code point >> 8) whose level-3 block is a uniform one that other slots share.
std::bitset<0x10000> gSharedSlots;

Block3*& level3Slot(uint32_t codePoint) {
    Block2*& level2 = gLevel1[codePoint >> 16];
    if (level2 == &gBlank2) level2 = static_cast<Block2*>(TQUDB_Malloc(sizeof(Block2)));
    return level2->entries[(codePoint >> 8) & 0xFF];
}

// A whole block of 256 code points with one record shares one level-3 block per record.
void addUniformBlock(uint32_t first, const TQUDBRecord* record,
                     std::unordered_map<const TQUDBRecord*, Block3*>& uniform) {
    Block3*& block = uniform[record];
    if (!block) {
        block = static_cast<Block3*>(TQUDB_Malloc(sizeof(Block3)));
        for (auto& entry : block->entries) entry = record;
    }
    level3Slot(first) = block;
    gSharedSlots.set(first >> 8);
}

}  // namespace

void TQUDB_AddCharacter(uint32_t codePoint, const TQUDBRecord* record) {
    if ((codePoint >> 16) > 255) return;
    Block3*& level3 = level3Slot(codePoint);
    if (!level3) {
        level3 = static_cast<Block3*>(TQUDB_Malloc(sizeof(Block3)));
    } else if (gSharedSlots.test(codePoint >> 8)) {
        // A shared block is copied before one of its entries changes.
        auto* own = static_cast<Block3*>(TQUDB_Malloc(sizeof(Block3)));
        *own = *level3;
        level3 = own;
        gSharedSlots.reset(codePoint >> 8);
    }
    level3->entries[codePoint & 0xFF] = record;
}

void TQUDB_FillBlanks() {
    for (int i = 0; i < 256; ++i) {
        Block2* level2 = gLevel1[i];
        if (level2 == &gBlank2) continue;
        for (int j = 0; j < 256; ++j) {
            Block3*& level3 = level2->entries[j];
            if (!level3) {
                level3 = &gBlank3;
                continue;
            }
            if (gSharedSlots.test((i << 8) | j)) continue;
            for (auto& entry : level3->entries) {
                if (!entry) entry = &kTQUDBDefaultRecord;
            }
        }
    }
}

void TQUDB_Initialize() {
    std::call_once(gInitOnce, [] {
        using namespace TQUDBTables;
        gRecords = static_cast<TQUDBRecord*>(TQUDB_Malloc(sizeof(TQUDBRecord) * kRecordCount));
        for (uint32_t i = 0; i < kRecordCount; ++i) {
            const uint32_t* f = &kRecords[i * kRecordFields];
            gRecords[i] = TQUDBRecord{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], static_cast<uint8_t>(f[9])};
        }
        std::unordered_map<const TQUDBRecord*, Block3*> uniform;
        for (uint32_t r = 0; r < kRangeCount; ++r) {
            const uint32_t* range = &kRanges[r * kRangeFields];
            const TQUDBRecord* record = &gRecords[range[2]];
            for (uint32_t c = range[0]; c < range[1];) {
                if ((c & 0xFF) == 0 && range[1] - c >= 256 && (c >> 16) <= 255 && !level3Slot(c)) {
                    addUniformBlock(c, record, uniform);
                    c += 256;
                } else {
                    TQUDB_AddCharacter(c++, record);
                }
            }
        }
        TQUDB_FillBlanks();
    });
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
