// fuzz-libs: startup shaping fonts
// Font files through every table reader: the sfnt directory, 'cmap' with its repairs and
// lookups, 'kern', 'hhea' and 'hmtx', 'post' and 'name', directly and through a FreeType face
// and the font glypher. No read may leave its table.
#include "startup/KavritStartUp.h"

#include "shaping/TQFont.h"
#include "shaping/TQGlyphArray.h"

#include "platform/fonts/TQCharacterMap.h"
#include "platform/fonts/TQKernTable.h"
#include "platform/fonts/TQPlatformFont.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavrit {

namespace {

// Code points from several ranges: Latin, Hebrew and Arabic, private use, the last 16-bit value,
// and two past 16 bits, up to 0x10FFFF, the highest there is.
constexpr std::uint32_t kProbe[] = {0x0020, 0x0041, 0x00A0, 0x05BE, 0x05D0,  0x0640,  0x2011,
                                    0xE810, 0xF041, 0xFBE8, 0xFFFF, 0x1F600, 0x10FFFF};

// Looks up each table by tag and skips those not found, so a file with a single table still gets
// that one read. Results are dropped: a bad read shows only as a crash or a sanitizer report.
void readTables(const TQSFNTFile& file) {
    if (auto cmap = file.allocTable(TQFontTag("cmap"))) {
        auto table = UnicodeTableCreateFromCmap(TQFontBytes(*cmap), 18500);
        for (std::uint32_t c : kProbe) UnicodeTableLookupGlyphID(table.get(), c);
        TQCmapChoice choice;
        ChooseBestTable(TQFontBytes(*cmap), &choice);
    }
    if (auto kern = file.allocTable(TQFontTag("kern"))) {
        TQKern* k = TQKern_New(kern->data(), kern->size());
        TQKern_Kern(k, 1, 2);
        TQKern_Dispose(k);
    }
    const auto hhea = file.allocTable(TQFontTag("hhea"));
    const auto hmtx = file.allocTable(TQFontTag("hmtx"));
    // Both are needed, because the count of full entries in 'hmtx' is stored in 'hhea'.
    if (hhea && hmtx) TQAdvancesFromMetrics(TQFontBytes(*hhea), TQFontBytes(*hmtx), 300);
    if (auto post = file.allocTable(TQFontTag("post"))) {
        // The name lookup's result feeds the index lookup. The cast makes the sum unsigned, so a
        // result of -1 would wrap round to 257.
        POST_LookupGlyphIndex(TQFontBytes(*post), 258 + std::uint32_t(POST_LookupGlyphName(TQFontBytes(*post), "a")));
    }
    if (auto name = file.allocTable(TQFontTag("name"))) TQNameTableString(TQFontBytes(*name), 3, 1, 0x409, 6);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    readTables(TQSFNTFile(bytes));

    // Moving the bytes gives them up, so the direct table reads have to come first.
    Ref<TQFont> font = TQFont::fontWithPlatformFont(TQPlatformFont::fontWithData(std::move(bytes)));
    if (!font) return 0;
    for (std::uint32_t c : kProbe) font->getGlyphWidth(font->getGlyphID(c));
    font->metrics();
    font->kashidaGlyph();
    font->glypherFlags(nullptr);
    font->platformFont().glyphWithName("tatweelarabic");
    GetNameTableString(font->platformFont(), 1, 0, 0, 6);
    TQGlyphRecord records[3];
    for (int i = 0; i < 3; ++i) {
        // Takes probes 1 to 3: 0x0041, 0x00A0 and 0x05BE. Only the last, a Hebrew mark, gets level
        // 1, so the run mixes directions.
        records[i].fGlyphGID = font->getGlyphID(kProbe[i + 1]);
        records[i].fGlyphScale = 12;
        records[i].fGlyphDirLevel = std::int16_t(i == 2);
    }
    font->positionGlyphs(records, 3, -50);
    font->positionOTGlyphs(records, 3, 20, true);
    return 0;
}

}  // namespace kavrit
