#include "shaping/TQOTScriptLookup.h"

#include "shaping/TQGlyphArray.h"

#include <iterator>

namespace kavrit {

namespace {

struct ScriptRow {
    std::uint32_t first, last, tag;
};

constexpr ScriptRow kScripts[] = {
    {0x0041, 0x005A, TQTag("latn")},   {0x0061, 0x007A, TQTag("latn")},   {0x00C0, 0x024F, TQTag("latn")},
    {0x0370, 0x03FF, TQTag("grek")},   {0x0400, 0x052F, TQTag("cyrl")},   {0x0530, 0x058F, TQTag("armn")},
    {0x0590, 0x05FF, TQTag("hebr")},   {0x0600, 0x06FF, TQTag("arab")},   {0x0700, 0x074F, TQTag("syrc")},
    {0x0780, 0x07BF, TQTag("thaa")},   {0x0900, 0x097F, TQTag("deva")},   {0x0980, 0x09FF, TQTag("beng")},
    {0x0A00, 0x0A7F, TQTag("guru")},   {0x0A80, 0x0AFF, TQTag("gujr")},   {0x0B00, 0x0B7F, TQTag("orya")},
    {0x0B80, 0x0BFF, TQTag("taml")},   {0x0C00, 0x0C7F, TQTag("telu")},   {0x0C80, 0x0CFF, TQTag("knda")},
    {0x0D00, 0x0D7F, TQTag("mlym")},   {0x0D80, 0x0DFF, TQTag("sinh")},   {0x0E00, 0x0E7F, TQTag("thai")},
    {0x0E80, 0x0EFF, TQTag("lao ")},   {0x0F00, 0x0FFF, TQTag("tibt")},   {0x1000, 0x109F, TQTag("mymr")},
    {0x10A0, 0x10FF, TQTag("geor")},   {0x1100, 0x11FF, TQTag("jamo")},   {0x1200, 0x137F, TQTag("ethi")},
    {0x13A0, 0x13FF, TQTag("cher")},   {0x1400, 0x167F, TQTag("cans")},   {0x1680, 0x169F, TQTag("ogam")},
    {0x16A0, 0x16FF, TQTag("runr")},   {0x1780, 0x17FF, TQTag("khmr")},   {0x1800, 0x18AF, TQTag("mong")},
    {0x19E0, 0x19FF, TQTag("khmr")},   {0x1D00, 0x1D7F, TQTag("latn")},   {0x1E00, 0x1EFF, TQTag("latn")},
    {0x1F00, 0x1FFF, TQTag("grek")},   {0x2E80, 0x2EFF, TQTag("hani")},   {0x2F00, 0x2FDF, TQTag("hani")},
    {0x2FF0, 0x2FFF, TQTag("hani")},   {0x3040, 0x309F, TQTag("kana")},   {0x30A0, 0x30FF, TQTag("kana")},
    {0x3100, 0x312F, TQTag("bopo")},   {0x3130, 0x318F, TQTag("jamo")},   {0x3190, 0x319F, TQTag("hani")},
    {0x31A0, 0x31BF, TQTag("bopo")},   {0x31F0, 0x31FF, TQTag("kana")},   {0x3200, 0x32FF, TQTag("hani")},
    {0x3300, 0x33FF, TQTag("hani")},   {0x3400, 0x4DBF, TQTag("hani")},   {0x4DC0, 0x4DFF, TQTag("yi  ")},
    {0x4E00, 0x9FFF, TQTag("hani")},   {0xA000, 0xA48F, TQTag("yi  ")},   {0xA490, 0xA4CF, TQTag("yi  ")},
    {0xAC00, 0xD7AF, TQTag("hang")},   {0xF900, 0xFAFF, TQTag("hani")},   {0xFB00, 0xFB06, TQTag("latn")},
    {0xFB13, 0xFB17, TQTag("latn")},   {0xFB00, 0xFB17, TQTag("armn")},   {0xFB18, 0xFB4F, TQTag("hebr")},
    {0xFB50, 0xFDFF, TQTag("arab")},   {0xFE30, 0xFE4F, TQTag("hani")},   {0xFE70, 0xFEFE, TQTag("arab")},
    {0xFF00, 0xFFEF, TQTag("hani")},   {0x1D000, 0x1D0FF, TQTag("byzm")}, {0x20000, 0x2A6DF, TQTag("hani")},
    {0x2F800, 0x2FA1F, TQTag("hani")},
};
static_assert(std::size(kScripts) == 67);

}  // namespace

std::uint32_t GetOTScript(std::uint32_t codePoint, std::uint32_t* outRangeFirst, std::uint32_t* outRangeLast) {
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
        if (outRangeFirst) *outRangeFirst = kScripts[mid].first;
        if (outRangeLast) *outRangeLast = kScripts[mid].last;
        return kScripts[mid].tag;
    }
    if (outRangeFirst) *outRangeFirst = 0;
    if (outRangeLast) *outRangeLast = 0;
    return TQTag("DFLT");
}

}  // namespace kavrit
