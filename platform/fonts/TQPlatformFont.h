#pragma once
// The one place where a font's data comes from the system: a face opened through FreeType,
// found by PostScript name through fontconfig, or opened from a file or from bytes. It answers
// the glyph count, units per em, raw sfnt tables, advance widths, metrics at size 1, glyphs by
// name and a font of glyph runs for drawing contexts. The small readers of sfnt tables go with
// it: a whole font file (TQSFNTFile), advances from 'hhea' and 'hmtx', strings from 'name' and
// glyph names from 'post'. Every reader checks its offsets and counts; what does not fit is absent.
//
// A platform font is immutable once made and may be used from any thread: its FreeType face is
// used under the font's own lock.

#include "platform/fonts/TQFontBytes.h"
#include "platform/fonts/TQFontMetrics.h"

#include "platform/graphics/TQGraphicsFont.h"

#include "platform/foundation/Object.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace kavrit {

class TQPlatformFont final : public Object {
public:
    // Null when no installed font has the name or the font has no glyphs.
    static Ref<TQPlatformFont> fontWithPostscriptName(const QString& name);
    // The face at index of a font file or of font bytes; null when FreeType cannot open it.
    static Ref<TQPlatformFont> fontWithFile(const QString& path, int index = 0);
    static Ref<TQPlatformFont> fontWithData(std::vector<std::uint8_t> bytes, int index = 0);

    ~TQPlatformFont() override;

    // The face's own PostScript name (the name asked for when opened by name).
    const QString& postscriptName() const { return postscriptName_; }
    std::uint16_t numberOfGlyphs() const { return numberOfGlyphs_; }
    // 'head' units per em; 2048 without a usable 'head'.
    std::uint16_t getUnitesPerEM() const { return unitsPerEM_; }

    // A copy of the table, or nothing when the font lacks it.
    std::optional<std::vector<std::uint8_t>> getTableWithTag(std::uint32_t tag) const;
    bool hasTable(std::uint32_t tag) const;
    // Advances at size 1 per glyph; empty when the font has no horizontal metrics.
    std::vector<double> getWidthTable() const;
    // A 'GSUB' or a 'GPOS' table.
    bool isOpenTypeFont() const;
    TQFontMetrics fontMetrics() const;
    // The glyph of a glyph name, 0xFFFF when none (glyph 0 counts as none).
    std::uint16_t glyphWithName(std::string_view name) const;
    // There are no font family resources here.
    std::uint16_t getFontFamilyResourceID() const { return 0xFFFF; }

    // A new font of glyph runs for the drawing contexts, over its own FreeType face of the same
    // font (TQGraphicsFontMaking.h); null when it cannot be made or the program draws nothing.
    Ref<const TQGraphicsFont> makeGraphicsFont() const;

    const QString& filePath() const { return file_; }
    int faceIndex() const { return index_; }
    QString className() const override { return QStringLiteral("TQPlatformFont"); }

    struct Private;
    TQPlatformFont(std::unique_ptr<Private> p, const QString& name);

private:
    std::unique_ptr<Private> p_;
    mutable std::mutex mutex_;
    QString postscriptName_;
    QString file_;
    int index_ = 0;
    std::uint16_t numberOfGlyphs_ = 0;
    std::uint16_t unitsPerEM_ = 2048;
};

// Advances in design units from 'hhea' and 'hmtx' for glyphCount glyphs: a glyph beyond the
// long metrics takes the last one's advance. Empty when the tables hold no long metric.
std::vector<std::uint16_t> TQAdvancesFromMetrics(TQFontBytes hhea, TQFontBytes hmtx, std::uint16_t glyphCount);
// Units per em of a 'head' table, 2048 when it has none.
std::uint16_t TQUnitsPerEMFromHead(TQFontBytes head);

// Advances at size 1, or empty (needs 'hhea', 'hmtx' and 'head').
std::vector<double> GetWidthsTable(const TQPlatformFont& font);
// Advances in design units, or empty (needs 'hhea' and 'hmtx').
std::vector<std::uint16_t> GetDesignUnitsWidthTable(const TQPlatformFont& font);
// The first format 0 'name' record of the four IDs, its bytes as ASCII; a null string when none.
QString GetNameTableString(const TQPlatformFont& font, std::uint16_t platformID, std::uint16_t encodingID,
                           std::uint16_t languageID, std::uint16_t nameID);
QString TQNameTableString(TQFontBytes name, std::uint16_t platformID, std::uint16_t encodingID,
                          std::uint16_t languageID, std::uint16_t nameID);
// The glyph of a custom 'post' version 2.0 name, 0xFFFF when none.
std::uint16_t LookupGlyphName(const TQPlatformFont& font, std::string_view name);
// Version 2.0 'post' tables: the number of custom names (highest name index - 257, 0 when none),
// the position of a name among them (-1 when absent), the first glyph with a name index
// (0xFFFF when none).
std::uint32_t POST_CountNames(TQFontBytes post);
std::int64_t POST_LookupGlyphName(TQFontBytes post, std::string_view name);
std::uint16_t POST_LookupGlyphIndex(TQFontBytes post, std::uint32_t nameIndex);

// A whole font file's bytes with its sfnt table directory.
class TQSFNTFile {
public:
    explicit TQSFNTFile(std::vector<std::uint8_t> file) : file_(std::move(file)) {}
    // The table's length (0 when absent or outside the file); copies the table when buffer is
    // given.
    std::uint64_t getTable(std::uint32_t tag, std::uint8_t* buffer) const;
    std::optional<std::vector<std::uint8_t>> allocTable(std::uint32_t tag) const;

private:
    std::vector<std::uint8_t> file_;
};

}  // namespace kavrit
