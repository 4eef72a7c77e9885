/*
 * Maps a code point to an OpenType script tag by a binary search over a constant table of
 * inclusive ranges. The matching row's range goes back with the tag, which lets GG_ResolveScripts
 * keep the answer for the following characters while they stay inside it. A code point that no
 * probe hits gets DFLT, and the caller then decides which script it takes.
 */
#include "shaping/TQOTScriptLookup.h"

#include "shaping/opentype/TQOpenTypeValues.h"

#include <iterator>

namespace kavrit {

namespace {

struct ScriptRow {
    std::uint32_t first, last, tag;
};

constexpr ScriptRow kScripts[] = {
    {0x0041, 0x005A, TQOTTag("latn")},   {0x0061, 0x007A, TQOTTag("latn")},   {0x00C0, 0x024F, TQOTTag("latn")},
    {0x0370, 0x03FF, TQOTTag("grek")},   {0x0400, 0x052F, TQOTTag("cyrl")},   {0x0530, 0x058F, TQOTTag("armn")},
    {0x0590, 0x05FF, TQOTTag("hebr")},   {0x0600, 0x06FF, TQOTTag("arab")},   {0x0700, 0x074F, TQOTTag("syrc")},
    {0x0780, 0x07BF, TQOTTag("thaa")},   {0x0900, 0x097F, TQOTTag("deva")},   {0x0980, 0x09FF, TQOTTag("beng")},
    {0x0A00, 0x0A7F, TQOTTag("guru")},   {0x0A80, 0x0AFF, TQOTTag("gujr")},   {0x0B00, 0x0B7F, TQOTTag("orya")},
    {0x0B80, 0x0BFF, TQOTTag("taml")},   {0x0C00, 0x0C7F, TQOTTag("telu")},   {0x0C80, 0x0CFF, TQOTTag("knda")},
    {0x0D00, 0x0D7F, TQOTTag("mlym")},   {0x0D80, 0x0DFF, TQOTTag("sinh")},   {0x0E00, 0x0E7F, TQOTTag("thai")},
    {0x0E80, 0x0EFF, TQOTTag("lao ")},   {0x0F00, 0x0FFF, TQOTTag("tibt")},   {0x1000, 0x109F, TQOTTag("mymr")},
    {0x10A0, 0x10FF, TQOTTag("geor")},   {0x1100, 0x11FF, TQOTTag("jamo")},   {0x1200, 0x137F, TQOTTag("ethi")},
    {0x13A0, 0x13FF, TQOTTag("cher")},   {0x1400, 0x167F, TQOTTag("cans")},   {0x1680, 0x169F, TQOTTag("ogam")},
    {0x16A0, 0x16FF, TQOTTag("runr")},   {0x1780, 0x17FF, TQOTTag("khmr")},   {0x1800, 0x18AF, TQOTTag("mong")},
    {0x19E0, 0x19FF, TQOTTag("khmr")},   {0x1D00, 0x1D7F, TQOTTag("latn")},   {0x1E00, 0x1EFF, TQOTTag("latn")},
    {0x1F00, 0x1FFF, TQOTTag("grek")},   {0x2E80, 0x2EFF, TQOTTag("hani")},   {0x2F00, 0x2FDF, TQOTTag("hani")},
    {0x2FF0, 0x2FFF, TQOTTag("hani")},   {0x3040, 0x309F, TQOTTag("kana")},   {0x30A0, 0x30FF, TQOTTag("kana")},
    {0x3100, 0x312F, TQOTTag("bopo")},   {0x3130, 0x318F, TQOTTag("jamo")},   {0x3190, 0x319F, TQOTTag("hani")},
    {0x31A0, 0x31BF, TQOTTag("bopo")},   {0x31F0, 0x31FF, TQOTTag("kana")},   {0x3200, 0x32FF, TQOTTag("hani")},
    {0x3300, 0x33FF, TQOTTag("hani")},   {0x3400, 0x4DBF, TQOTTag("hani")},   {0x4DC0, 0x4DFF, TQOTTag("yi  ")},
    {0x4E00, 0x9FFF, TQOTTag("hani")},   {0xA000, 0xA48F, TQOTTag("yi  ")},   {0xA490, 0xA4CF, TQOTTag("yi  ")},
    {0xAC00, 0xD7AF, TQOTTag("hang")},   {0xF900, 0xFAFF, TQOTTag("hani")},   {0xFB00, 0xFB06, TQOTTag("latn")},
    {0xFB13, 0xFB17, TQOTTag("latn")},   {0xFB00, 0xFB17, TQOTTag("armn")},   {0xFB18, 0xFB4F, TQOTTag("hebr")},
    {0xFB50, 0xFDFF, TQOTTag("arab")},   {0xFE30, 0xFE4F, TQOTTag("hani")},   {0xFE70, 0xFEFE, TQOTTag("arab")},
    {0xFF00, 0xFFEF, TQOTTag("hani")},   {0x1D000, 0x1D0FF, TQOTTag("byzm")}, {0x20000, 0x2A6DF, TQOTTag("hani")},
    {0x2F800, 0x2FA1F, TQOTTag("hani")},
};
// Probe positions follow from the row count, so a row added or removed shifts them and may change
// which of the overlapping rows near 0xFB00 answers.
static_assert(std::size(kScripts) == 67);

}  // namespace

std::uint32_t GetOTScript(std::uint32_t codePoint, std::uint32_t* outRangeFirst, std::uint32_t* outRangeLast) {
    // hi is exclusive. 0xFB13 probes rows 33, 50, 59, 55 and 57 in turn, and row 57, latn from
    // 0xFB13 to 0xFB17, answers.
    std::uint64_t lo = 0, hi = std::size(kScripts);
    while (lo < hi) {
        const std::uint64_t mid = (lo + hi) / 2;
        if (kScripts[mid].first > codePoint) {
            hi = mid;
            continue;
        }
        if (kScripts[mid].last < codePoint) {
            lo = mid + 1;
            continue;
        }
        // Both range pointers are optional and are tested separately, so a caller may ask for the
        // tag alone.
        if (outRangeFirst) *outRangeFirst = kScripts[mid].first;
        if (outRangeLast) *outRangeLast = kScripts[mid].last;
        return kScripts[mid].tag;
    }
    // (0, 0) can't be a real row, since the lowest one starts at 0x0041; GG_ResolveScripts reads
    // it as no range and searches again for the next character.
    if (outRangeFirst) *outRangeFirst = 0;
    if (outRangeLast) *outRangeLast = 0;
    return TQOTTag("DFLT");
}

}  // namespace kavrit
