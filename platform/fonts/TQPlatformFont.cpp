/*
 * Opens platform fonts by PostScript name, file or bytes and answers metrics, widths, glyph names
 * and raw tables. The three fontWith functions end in openFont, which gives a font its own
 * FreeType library and face, or null on failure. Methods that touch that face hold mutex_. The
 * table readers further down work on plain byte ranges, and the font's methods feed them copies of
 * its tables. makeGraphicsFont opens a second face for drawing, so the two do not share FreeType
 * state.
 */
#include "platform/fonts/TQPlatformFont.h"

#include "platform/fonts/TQFontconfigConfiguration.h"
#include "platform/fonts/TQGraphicsFontMaking.h"
#include "platform/fonts/TQMappedFile.h"
#include "platform/fonts/TQPlatformFontManager.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_OUTLINE_H

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace kavrit {

namespace {

constexpr std::uint32_t kTagHead = TQFontTag("head");
constexpr std::uint32_t kTagHhea = TQFontTag("hhea");
constexpr std::uint32_t kTagHmtx = TQFontTag("hmtx");
constexpr std::uint32_t kTagPost = TQFontTag("post");
constexpr std::uint32_t kTagName = TQFontTag("name");
constexpr std::uint32_t kTagGSUB = TQFontTag("GSUB");
constexpr std::uint32_t kTagGPOS = TQFontTag("GPOS");

// A FreeType library and one face in it, with the bytes a memory face reads (a font's own, or its
// file's mapping).
struct FTFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // FreeType reads a memory face from these bytes without copying them. As members they are
    // released after the destructor's body, so they are still there when the face is closed.
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::shared_ptr<const TQMappedFile> mapped;

    ~FTFace() {
        // The face goes first: FT_Done_FreeType also frees the faces left in its library, which
        // would leave this pointer dangling.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    static std::unique_ptr<FTFace> open(const QString& file,
                                        const std::shared_ptr<const std::vector<std::uint8_t>>& bytes, int index) {
        auto f = std::make_unique<FTFace>();
        if (FT_Init_FreeType(&f->library) != 0) {
            // Keeps the destructor, which runs on this return, from releasing a library that was
            // never set up.
            f->library = nullptr;
            return nullptr;
        }
        FT_Error error;
        if (bytes) {
            f->bytes = bytes;
            error = FT_New_Memory_Face(f->library, bytes->data(), FT_Long(bytes->size()), index, &f->face);
        } else if ((f->mapped = TQMappedFile::shared(file))) {
            // One mapping for all the faces open over the file (a platform font's and its graphics
            // font's, the faces of a collection), so that its pages are entered once; FreeType
            // would map the file for each face. Without one FreeType opens the file itself.
            error = FT_New_Memory_Face(f->library, f->mapped->data(), FT_Long(f->mapped->size()), index, &f->face);
        } else {
            error = FT_New_Face(f->library, file.toLocal8Bit().constData(), index, &f->face);
        }
        if (error != 0) {
            f->face = nullptr;
            return nullptr;
        }
        return f;
    }
};

// The first call, without a buffer, asks for the length, and the second copies the table. A table
// the face lacks gives nullopt; a length of 0 gives an empty vector without a second call.
std::optional<std::vector<std::uint8_t>> loadTable(FT_Face face, std::uint32_t tag) {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(length);
    if (length && FT_Load_Sfnt_Table(face, tag, 0, bytes.data(), &length) != 0) return std::nullopt;
    return bytes;
}

// Has the signature TQGraphicsFontMaker wants for its release function; p must be the FTFace given
// as owner.
void destroyFTFace(void* p) { delete static_cast<FTFace*>(p); }

// The file and face index of the installed font with the PostScript name; false when none.
bool findInstalledFont(const QByteArray& name, QString* file, int* index) {
    // The program's own font of the exact name wins, then the installed one of the catalogue, both
    // found without loading the configuration; fontconfig is asked for what differs in case.
    const bool own = TQFontconfigConfiguration::shared().withApplicationFonts([&](FcFontSet* set) {
        // set is null when the program has no fonts of its own, and the loop then ends at once.
        // The names are compared byte for byte, and the first match in the set wins.
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* ps = nullptr;
            FcChar8* path = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_POSTSCRIPT_NAME, 0, &ps) != FcResultMatch ||
                FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) != FcResultMatch ||
                std::strcmp(reinterpret_cast<const char*>(ps), name.constData()) != 0)
                continue;
            int faceIndex = 0;
            // A pattern without an index means the file's first face. The mask below keeps the
            // face number alone: 0x00020001 gives face 1.
            if (FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &faceIndex) != FcResultMatch) faceIndex = 0;
            *file = QString::fromUtf8(reinterpret_cast<const char*>(path));
            *index = faceIndex & 0xFFFF;
            return true;
        }
        return false;
    });
    if (own) return true;
    if (TQInstalledFontFile installed;
        TQPlatformFontManager::sharedManager().installedFontFile(QString::fromUtf8(name), &installed)) {
        *file = installed.file;
        *index = installed.index;
        return true;
    }
    return TQFontconfigConfiguration::shared().withConfig([&](FcConfig* config) {
        if (!config) return false;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(name.constData()));
        // The listed patterns carry only the properties named here, so the PostScript name must be
        // among them for the exact comparison below.
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_POSTSCRIPT_NAME, nullptr);
        FcFontSet* set = FcFontList(config, pattern, objects);
        FcObjectSetDestroy(objects);
        // The listed set holds patterns of its own, so the query and the object set can go before
        // it is read.
        FcPatternDestroy(pattern);
        bool found = false;
        if (set) {
            const QSet<QString> applicationFiles = TQFontconfigConfiguration::applicationFontFiles(config);
            // An exact spelling first, the program's own fonts before installed ones; fontconfig
            // itself ignores case.
            for (int pass = 0; pass < 4 && !found; ++pass) {
                // Pass 0 takes the program's own fonts with the exact name, 1 installed ones with
                // the exact name, 2 own fonts in any case and 3 installed ones in any case.
                const bool exact = pass < 2, own = pass % 2 == 0;
                for (int i = 0; i < set->nfont && !found; ++i) {
                    // Both strings belong to the pattern and die with the set, so the path is
                    // copied into a QString before FcFontSetDestroy.
                    FcChar8* ps = nullptr;
                    FcChar8* path = nullptr;
                    if (FcPatternGetString(set->fonts[i], FC_POSTSCRIPT_NAME, 0, &ps) != FcResultMatch ||
                        FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) != FcResultMatch)
                        continue;
                    if (exact && std::strcmp(reinterpret_cast<const char*>(ps), name.constData()) != 0) continue;
                    if (own != applicationFiles.contains(QString::fromUtf8(reinterpret_cast<const char*>(path))))
                        continue;
                    int faceIndex = 0;
                    if (FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &faceIndex) != FcResultMatch) faceIndex = 0;
                    *file = QString::fromUtf8(reinterpret_cast<const char*>(path));
                    *index = faceIndex & 0xFFFF;  // the high bits name a variation instance
                    found = true;
                }
            }
            FcFontSetDestroy(set);
        }
        return found;
    });
}

}  // namespace

// What makeGraphicsFont needs to open the same face again. bytes is null for a font from a file,
// and file is empty for one from memory.
struct TQPlatformFont::Private {
    std::unique_ptr<FTFace> ft;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    QString file;
    int index = 0;
};

// Expects an open face, which openFont has checked. No lock is needed, as no other thread can know
// the object yet.
TQPlatformFont::TQPlatformFont(std::unique_ptr<Private> p, const QString& name) : p_(std::move(p)) {
    FT_Face face = p_->ft->face;
    file_ = p_->file;
    index_ = p_->index;
    // Glyph numbers are 16-bit here: a face reporting 70000 glyphs counts as 65535, which leaves
    // 0xFFFF free to mean no glyph.
    numberOfGlyphs_ = std::uint16_t(std::clamp<FT_Long>(face->num_glyphs, 0, 0xFFFF));
    if (auto head = loadTable(face, kTagHead)) unitsPerEM_ = TQUnitsPerEMFromHead(TQFontBytes(*head));
    postscriptName_ = name;
    // A font found by name keeps the spelling it was asked for, even if the face differs in case;
    // otherwise the face's own name is used, and stays empty if it has none.
    if (postscriptName_.isEmpty()) {
        const char* ps = FT_Get_Postscript_Name(face);
        if (ps) postscriptName_ = QString::fromLatin1(ps);
    }
}

TQPlatformFont::~TQPlatformFont() = default;

namespace {

Ref<TQPlatformFont> openFont(const QString& file, std::shared_ptr<const std::vector<std::uint8_t>> bytes, int index,
                             const QString& name) {
    // FreeType takes a negative index as a question about the file rather than as a face to load.
    if (index < 0) return nullptr;
    auto p = std::make_unique<TQPlatformFont::Private>();
    p->ft = FTFace::open(file, bytes, index);
    if (!p->ft || p->ft->face->num_glyphs <= 0) return nullptr;
    p->bytes = std::move(bytes);
    p->file = file;
    p->index = index;
    return makeRef<TQPlatformFont>(std::move(p), name);
}

}  // namespace

Ref<TQPlatformFont> TQPlatformFont::fontWithPostscriptName(const QString& name) {
    if (name.isEmpty()) return nullptr;
    QString file;
    int index = 0;
    // No lock of a font is involved here: the search runs on the font lists, and the face is
    // opened afterwards from the file and index found.
    if (!findInstalledFont(name.toUtf8(), &file, &index)) return nullptr;
    return openFont(file, nullptr, index, name);
}

Ref<TQPlatformFont> TQPlatformFont::fontWithFile(const QString& path, int index) {
    return openFont(path, nullptr, index, QString());
}

Ref<TQPlatformFont> TQPlatformFont::fontWithData(std::vector<std::uint8_t> bytes, int index) {
    // Shared ownership lets the graphics font read the same bytes later without a copy, even after
    // this font is gone.
    if (bytes.empty()) return nullptr;
    return openFont(QString(), std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), index, QString());
}

std::optional<std::vector<std::uint8_t>> TQPlatformFont::getTableWithTag(std::uint32_t tag) const {
    std::lock_guard lock(mutex_);
    return loadTable(p_->ft->face, tag);
}

bool TQPlatformFont::hasTable(std::uint32_t tag) const {
    std::lock_guard lock(mutex_);
    FT_ULong length = 0;
    // Asks for the length alone, so nothing is copied.
    return FT_Load_Sfnt_Table(p_->ft->face, tag, 0, nullptr, &length) == 0;
}

std::vector<double> TQPlatformFont::getWidthTable() const { return GetWidthsTable(*this); }

bool TQPlatformFont::isOpenTypeFont() const { return hasTable(kTagGSUB) || hasTable(kTagGPOS); }

TQFontMetrics TQPlatformFont::fontMetrics() const {
    // Needed although the method is const: FT_Load_Glyph below overwrites the face's one glyph
    // slot.
    std::lock_guard lock(mutex_);
    FT_Face face = p_->ft->face;
    const double em = unitsPerEM_ ? unitsPerEM_ : 2048;
    TQFontMetrics m;
    m.ascent = face->ascender / em;
    // FreeType counts the descender as negative below the baseline, while descent here is
    // positive: -200 in an em of 1000 gives 0.2.
    m.descent = -face->descender / em;
    // What the line height leaves beyond ascent and descent: with an em of 1000, height 1200,
    // ascender 800 and descender -200 give 200 / 1000 = 0.2. A negative rest becomes 0.
    m.leading = std::max(0.0, (face->height - face->ascender + face->descender) / em);
    // Positive means below the baseline, so -100 in an em of 1000 gives 0.1. A value of 0 is taken
    // as not set and gets a default.
    m.underlinePosition = face->underline_position == 0 ? 0.1 : -face->underline_position / em;
    m.underlineThickness = face->underline_thickness == 0 ? 0.05 : face->underline_thickness / em;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The sxHeight field exists only from version 2 of the table on. Without a usable value the
    // height of the letter x is measured instead.
    if (os2 && os2->version >= 2 && os2->sxHeight > 0) {
        m.xHeight = os2->sxHeight / em;
    } else {
        const FT_UInt x = FT_Get_Char_Index(face, 'x');
        // Unscaled loading leaves the outline in font units, so dividing by em is right. If there
        // is no x or it is not an outline, xHeight keeps its initial value.
        if (x && FT_Load_Glyph(face, x, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0 &&
            face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_BBox box;
            // This box is spanned by the control points, so it can reach a little above the curve
            // itself.
            FT_Outline_Get_CBox(&face->glyph->outline, &box);
            m.xHeight = std::max<FT_Pos>(0, box.yMax) / em;
        }
    }
    return m;
}

std::uint16_t TQPlatformFont::glyphWithName(std::string_view name) const {
    if (name.empty()) return 0xFFFF;
    {
        // The lock ends with this block because LookupGlyphName reads the 'post' table through
        // getTableWithTag, which takes mutex_ itself.
        std::lock_guard lock(mutex_);
        FT_Face face = p_->ft->face;
        if (FT_HAS_GLYPH_NAMES(face)) {
            // A string_view need not end in a null character, which FreeType expects.
            const std::string copy(name);
            const FT_UInt glyph = FT_Get_Name_Index(face, copy.c_str());
            // FreeType answers 0 for an unknown name, so 0 goes on to the search of the table
            // below.
            if (glyph != 0 && glyph < numberOfGlyphs_) return std::uint16_t(glyph);
        }
    }
    const std::uint16_t glyph = LookupGlyphName(*this, name);
    // Glyph 0 counts as not found here too, and so does a number past the face's glyphs.
    return glyph == 0 || glyph >= numberOfGlyphs_ ? 0xFFFF : glyph;
}

Hook<TQGraphicsFontMaker>& TQGraphicsFontMakerHook() {
    static Hook<TQGraphicsFontMaker> hook("TQGraphicsFontMaker");
    return hook;
}

Ref<const TQGraphicsFont> TQPlatformFont::makeGraphicsFont() const {
    const TQGraphicsFontMaker make = TQGraphicsFontMakerHook().get();
    if (!make) return nullptr;
    // A face separate from p_->ft, so that drawing with it does not need mutex_. It shares the
    // font's bytes, or the file's mapping when there is one.
    std::unique_ptr<FTFace> ft = FTFace::open(p_->file, p_->bytes, p_->index);
    if (!ft) return nullptr;
    Ref<const TQGraphicsFont> font = make(ft->face, ft.get(), destroyFTFace, postscriptName_);
    // Only a font that was made has taken the face over; after a refusal ft still owns it and
    // closes it on return.
    if (font) ft.release();
    return font;
}

// ---- table readers ----------------------------------------------------------------------------

std::uint16_t TQUnitsPerEMFromHead(TQFontBytes head) {
    // The units per em are at byte 18. A short table or a value of 0 gives 2048, so that callers
    // can divide by the result.
    if (!head.has(18, 2)) return 2048;
    const std::uint16_t units = head.u16(18);
    return units ? units : 2048;
}

std::vector<std::uint16_t> TQAdvancesFromMetrics(TQFontBytes hhea, TQFontBytes hmtx, std::uint16_t glyphCount) {
    if (!hhea.has(34, 2)) return {};
    // The count of full metrics is at byte 34 of 'hhea'. Each is 4 bytes, the advance first, and
    // the cap keeps the reads below inside 'hmtx'.
    const std::size_t longMetrics = std::min<std::size_t>(hhea.u16(34), hmtx.size / 4);
    if (longMetrics == 0) return {};
    std::vector<std::uint16_t> advances(glyphCount);
    // Glyphs past the last full metric repeat its advance: with 3 metrics, glyph 7 reads the one
    // at byte 8, as glyph 2 does.
    for (std::size_t g = 0; g < glyphCount; ++g) advances[g] = hmtx.u16(4 * std::min(g, longMetrics - 1));
    return advances;
}

std::vector<std::uint16_t> GetDesignUnitsWidthTable(const TQPlatformFont& font) {
    auto hhea = font.getTableWithTag(kTagHhea);
    auto hmtx = font.getTableWithTag(kTagHmtx);
    // An empty result means the widths are unknown, and GetWidthsTable passes it on as an empty
    // list.
    if (!hhea || !hmtx) return {};
    return TQAdvancesFromMetrics(TQFontBytes(*hhea), TQFontBytes(*hmtx), font.numberOfGlyphs());
}

std::vector<double> GetWidthsTable(const TQPlatformFont& font) {
    // The scale comes from 'head', so a font without it gets no widths. An advance of 500 in an em
    // of 1000 becomes 0.5.
    if (!font.hasTable(kTagHead)) return {};
    const std::vector<std::uint16_t> units = GetDesignUnitsWidthTable(font);
    std::vector<double> widths(units.size());
    const double em = font.getUnitesPerEM();
    for (std::size_t i = 0; i < units.size(); ++i) widths[i] = units[i] / em;
    return widths;
}

QString TQNameTableString(TQFontBytes name, std::uint16_t platformID, std::uint16_t encodingID,
                          std::uint16_t languageID, std::uint16_t nameID) {
    if (!name.has(0, 6) || name.u16(0) != 0) return QString();
    const std::size_t count = name.u16(2);
    const std::size_t strings = name.u16(4);
    for (std::size_t i = 0; i < count; ++i) {
        // A record is six 16-bit words: platform, encoding, language, name, length and offset, the
        // offset counted from the start of the string area.
        const std::size_t r = 6 + 12 * i;
        if (!name.has(r, 12)) break;
        if (name.u16(r) != platformID || name.u16(r + 2) != encodingID || name.u16(r + 4) != languageID ||
            name.u16(r + 6) != nameID)
            continue;
        const std::size_t length = name.u16(r + 8);
        const std::size_t offset = strings + name.u16(r + 10);
        // The first matching record decides: if its string does not fit the table, later records
        // are not tried.
        if (!name.has(offset, length)) return QString();
        // Each byte becomes one character, so this suits IDs that stand for a single-byte
        // encoding.
        return QString::fromLatin1(reinterpret_cast<const char*>(name.data + offset), qsizetype(length));
    }
    return QString();
}

QString GetNameTableString(const TQPlatformFont& font, std::uint16_t platformID, std::uint16_t encodingID,
                           std::uint16_t languageID, std::uint16_t nameID) {
    auto name = font.getTableWithTag(kTagName);
    return name ? TQNameTableString(TQFontBytes(*name), platformID, encodingID, languageID, nameID) : QString();
}

namespace {

// Version 2.0 'post': the glyph count and where the name strings start; false otherwise.
bool postV2(TQFontBytes post, std::size_t* glyphs, std::size_t* strings) {
    if (!post.has(0, 34) || post.u32(0) != 0x00020000) return false;
    *glyphs = post.u16(32);
    *strings = 34 + 2 * *glyphs;
    // Vouches for the index array alone; readers of the strings must check each one's bounds.
    return post.has(34, 2 * *glyphs);
}

}  // namespace

std::uint32_t POST_CountNames(TQFontBytes post) {
    std::size_t glyphs = 0, strings = 0;
    if (!postV2(post, &glyphs, &strings)) return 0;
    std::uint32_t highest = 0;
    for (std::size_t g = 0; g < glyphs; ++g) highest = std::max<std::uint32_t>(highest, post.u16(34 + 2 * g));
    // Indexes 0 to 257 stand for the standard Macintosh names and 258 is the table's first own
    // string, so a highest index of 260 means 3 strings.
    return highest >= 258 ? highest - 257 : 0;
}

std::int64_t POST_LookupGlyphName(TQFontBytes post, std::string_view name) {
    std::size_t glyphs = 0, offset = 0;
    if (!postV2(post, &glyphs, &offset)) return -1;
    const std::uint32_t count = POST_CountNames(post);
    // The strings have no directory: each is a length byte followed by its characters, so reaching
    // one means stepping over those before it. The result is a position counted from 0, not a
    // glyph.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!post.has(offset, 1)) return -1;
        const std::size_t length = post.u8(offset);
        if (!post.has(offset + 1, length)) return -1;
        if (length == name.size() && std::memcmp(post.data + offset + 1, name.data(), length) == 0) return i;
        offset += 1 + length;
    }
    return -1;
}

std::uint16_t POST_LookupGlyphIndex(TQFontBytes post, std::uint32_t nameIndex) {
    std::size_t glyphs = 0, strings = 0;
    if (!postV2(post, &glyphs, &strings)) return 0xFFFF;
    // Goes from name index back to glyph by a linear search, in which the lowest glyph wins. It
    // stops short of 0xFFFF, the answer for none.
    for (std::size_t g = 0; g < glyphs && g < 0xFFFF; ++g)
        if (post.u16(34 + 2 * g) == nameIndex) return std::uint16_t(g);
    return 0xFFFF;
}

std::uint16_t LookupGlyphName(const TQPlatformFont& font, std::string_view name) {
    auto post = font.getTableWithTag(kTagPost);
    if (!post) return 0xFFFF;
    const TQFontBytes bytes(*post);
    const std::int64_t position = POST_LookupGlyphName(bytes, name);
    // Own strings are numbered after the 258 standard names, so position 2 is looked up as name
    // index 260.
    return position < 0 ? 0xFFFF : POST_LookupGlyphIndex(bytes, std::uint32_t(258 + position));
}

std::uint64_t TQSFNTFile::getTable(std::uint32_t tag, std::uint8_t* buffer) const {
    const TQFontBytes file(file_);
    const std::size_t count = file.u16(4);
    for (std::size_t i = 0; i < count; ++i) {
        // After a 12-byte header come 16-byte records of tag, checksum, offset and length, with
        // offsets counted from the start of the file.
        const std::size_t r = 12 + 16 * i;
        if (!file.has(r, 16)) return 0;
        if (file.u32(r) != tag) continue;
        const std::size_t offset = file.u32(r + 8);
        const std::size_t length = file.u32(r + 12);
        if (!file.has(offset, length)) return 0;
        // A null buffer asks for the length only. Otherwise the buffer must have room for the
        // whole table, as its size is not passed in.
        if (buffer) std::memcpy(buffer, file.data + offset, length);
        return length;
    }
    return 0;
}

std::optional<std::vector<std::uint8_t>> TQSFNTFile::allocTable(std::uint32_t tag) const {
    const std::uint64_t length = getTable(tag, nullptr);
    // getTable answers 0 both for a missing table and for an empty one, so either gives nullopt.
    if (length == 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(length);
    getTable(tag, bytes.data());
    return bytes;
}

}  // namespace kavrit
