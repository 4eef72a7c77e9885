// kavrit-shape info FONT | map FONT TEXT | families | substitute FONT TEXT | shape [options] TEXT
// FONT is a PostScript name or the path of a font file. "info" prints the font's glyph count,
// units per em, metrics at size 1, OpenType flag, space and kashida glyphs; "map" prints each
// character of the text with its glyph (or special code) and advance; "families" prints the font
// manager's families with their default faces; "substitute" prints each character of the text
// with the font that draws it (the font itself, a substitute, or none); "shape" shapes a text as
// one paragraph of model text through glyph generation and prints its glyphs (shapeUsage below).

#include "startup/shaping/ShapingStartUp.h"

#include "startup/front/ProgramTexts.h"

#include "shaping/TQBidiAlgorithm.h"
#include "shaping/TQFont.h"
#include "shaping/TQFontManager.h"
#include "shaping/TQGlyphGeneration.h"
#include "shaping/TQOpenTypeShaping.h"
#include "shaping/TQRunResolution.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQColorValue.h"
#include "base/unicode/TQUDB.h"

#include "platform/fonts/TQFontconfigConfiguration.h"
#include "platform/foundation/FileWrapper.h"
#include "platform/foundation/ReadLimits.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using namespace kavrit;

// Returns 2, the status for a bad command line, so that callers can write "return usage()". A font
// or file that can't be used ends with 1 instead. The second argument is printed only together
// with the first.
int usage(const char* problem = nullptr, const char* what = nullptr) {
    if (problem) std::fprintf(stderr, "kavrit-shape: %s%s\n", problem, what ? what : "");
    std::fputs(kKavritShapeUsage, stderr);
    return 2;
}

const char* const shapeUsage =
    "usage: kavrit-shape shape [--font PSNAME|FILE | --family F --face S] [--size N] [--direction ltr|rtl]\n"
    "                          [--features liga,calt,...] [--language TAG] (TEXT | --text-file FILE)\n"
    "\n"
    "Shapes TEXT as one paragraph of model text, as a document's paragraph is shaped, and prints one\n"
    "line per glyph in logical order (the end of text that closes the paragraph left out):\n"
    "\n"
    "  GID cluster=C count=N x=X y=Y advance=A level=L [font=PSNAME]\n"
    "\n"
    "GID is the glyph (65507 and above are special codes: 65532 zero width, 65533 hidden); C the\n"
    "UTF-16 offset of the first character behind the glyph; N the UTF-16 units it covers (0 for a\n"
    "partial glyph, one of several a character became); X and Y the glyph's origin from the line's\n"
    "left end and baseline (y up); A the advance (0 for a mark); L the bidirectional level; font the\n"
    "PostScript name of a substitute font that draws the glyph. The size defaults to the font's units\n"
    "per em, so the values are design units. The default font is the font manager's default.\n"
    "\n"
    "--direction: the paragraph's direction (default ltr). --features: the optional OpenType\n"
    "features to apply, by tag (liga also clig; lnum, onum with tnum or pnum as lnum+pnum; \"none\"\n"
    "for none); without it ligatures are on. --language: an OpenType language tag (\"TRK\").\n"
    "--text-file: shapes each line of FILE (UTF-8) as its own paragraph, a blank line between the\n"
    "outputs of two lines.\n";

// Tries the argument as a file first, so a PostScript name that is also the name of a file in the
// working directory opens that file. The result can be null; main tests it before use.
Ref<TQFont> openFont(const QString& name) {
    if (QFileInfo(name).isFile()) return TQFont::fontWithPlatformFont(TQPlatformFont::fontWithFile(name));
    return TQFont::fontWithPostscriptName(name);
}

// The names of the font in a file (its first face), the file added to the program's own fonts
// (so that the font manager finds it even when it is not installed) without loading the
// installed fonts' configuration; all empty when the file holds no font or fontconfig refuses it.
struct FontFileNames {
    QString postscriptName, family, face;
};
FontFileNames addFontFile(const QString& path) {
    // The same absolute path is used to add the file and to find its patterns below, so a relative
    // argument still matches.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    TQFontconfigConfiguration& configuration = TQFontconfigConfiguration::shared();
    if (!configuration.addApplicationFontFile(absolute)) return {};
    // The faces the file added (read once): the first one's names.
    const QByteArray native = QFile::encodeName(absolute);
    // The names are copied into QStrings inside the callback because the strings fontconfig hands
    // out belong to their pattern.
    return configuration.withApplicationFonts([&](FcFontSet* own) {
        // The set can be null; the loop then doesn't run and the names come back empty.
        for (int i = 0; own && i < own->nfont; ++i) {
            FcPattern* pattern = own->fonts[i];
            FcChar8* file = nullptr;
            int index = -1;
            FcBool variable = FcFalse;
            // The set can hold faces of other files as well, so a pattern counts only when its
            // file is byte for byte this one and its index is 0. A pattern lacking either property
            // is skipped.
            if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch ||
                native != reinterpret_cast<const char*>(file) ||
                FcPatternGetInteger(pattern, FC_INDEX, 0, &index) != FcResultMatch || index != 0)
                continue;
            // A pattern marked variable describes a range of designs rather than one face, so its
            // names wouldn't identify a face. A pattern without the property is kept.
            if (FcPatternGetBool(pattern, FC_VARIABLE, 0, &variable) == FcResultMatch && variable) continue;
            // Reads the first value of a property and gives an empty string when the pattern has
            // none, which shapeCommand relies on to choose between PostScript name and family with
            // face.
            const auto text = [&](const char* object) {
                FcChar8* value = nullptr;
                return FcPatternGetString(pattern, object, 0, &value) == FcResultMatch
                           ? QString::fromUtf8(reinterpret_cast<const char*>(value))
                           : QString();
            };
            return FontFileNames{text(FC_POSTSCRIPT_NAME), text(FC_FAMILY), text(FC_STYLE)};
        }
        return FontFileNames{};
    });
}

// Spells a four-byte tag from its highest byte down: 0x6C61746E gives "latn". Zero is printed as a
// word, since it would otherwise become four NUL characters.
QString tagText(std::uint32_t tag) {
    if (tag == 0) return QStringLiteral("none");
    QString s;
    for (int shift = 24; shift >= 0; shift -= 8) s += QChar(char16_t((tag >> shift) & 0xFF));
    return s;
}

void printInfo(const TQFont& font) {
    const TQFontMetrics m = font.metrics();
    std::uint32_t script = 0;
    // The call also fills in script, so it has to come before the tagText call below. The script
    // starts at 0 and prints as "none" if it is left alone.
    const bool openType = font.glypherFlags(&script) & kTQGlypherOpenTypeFont;
    const QByteArray name = font.postscriptName().toUtf8();
    const QByteArray file = font.platformFont().filePath().toUtf8();
    std::printf("postscript name: %s\n", name.constData());
    std::printf("file: %s\n", file.isEmpty() ? "-" : file.constData());
    std::printf("glyphs: %u\nunits per em: %u\n", font.numOfGlyphs(), font.getUnitsPerEM());
    std::printf("ascent: %.4f\ndescent: %.4f\nleading: %.4f\n", m.ascent, m.descent, m.leading);
    std::printf("underline position: %.4f\nunderline thickness: %.4f\nx-height: %.4f\n", m.underlinePosition,
                m.underlineThickness, m.xHeight);
    std::printf("opentype: %s\ndefault script: %s\n", openType ? "yes" : "no", tagText(script).toUtf8().constData());
    std::printf("kern table: %s\n", TQKern_Valid(font.kernTable()) ? "yes" : "no");
    std::printf("space glyph: %u\n", font.spaceGlyph());
    if (font.kashidaGlyph())
        std::printf("kashida: glyph %u, advance %.4f\n", font.kashidaGlyph(), font.kashidaAdvance());
    else
        std::printf("kashida: none\n");
}

void printMap(const TQFont& font, const QString& text) {
    // Going through UTF-32 joins surrogate pairs, so a character beyond U+FFFF gets one line and
    // one lookup instead of two.
    for (char32_t c : text.toUcs4()) {
        const std::uint16_t glyph = font.getGlyphID(c);
        const double width = font.getGlyphWidth(glyph);
        // The order of these tests matters: 0xFFFF, no glyph, also lies in the range of special
        // codes from 0xFFE3 up, and would be printed as special if that range were tested first.
        if (glyph == 0xFFFF)
            std::printf("U+%04X  none\n", unsigned(c));
        else if (glyph >= 0xFFE3 || glyph >= font.numOfGlyphs())
            std::printf("U+%04X  special 0x%04X  advance %.4f\n", unsigned(c), glyph, width);
        else
            std::printf("U+%04X  glyph %u  advance %.4f  (%u units)\n", unsigned(c), glyph, width,
                        glyph < font.designUnitsWidths().size() ? font.designUnitsWidths()[glyph] : 0u);
    }
}

void printFamilies() {
    for (const Ref<const Dictionary>& family : TQFontManager::fontManager().systemFontList()) {
        // Both lookups can yield null: a family without a default face prints "-", one without a
        // member list prints 0 faces.
        const Dictionary* def = family->valueForKey<Dictionary>(kTQFontDefaultFaceDictionaryKey);
        const Array* members = family->valueForKey<Array>(kTQFontFamilyMembersKey);
        std::printf("%s\t%s\t%zu faces\n", family->stringForKey(kTQFontFamilyNameKey).toUtf8().constData(),
                    def ? def->stringForKey(kTQFontFaceNameKey).toUtf8().constData() : "-",
                    members ? members->count() : std::size_t(0));
    }
}

void printSubstitutes(const TQFont& font, const QString& text) {
    for (char32_t c : text.toUcs4()) {
        const QByteArray name = font.postscriptName().toUtf8();
        // The font itself comes first, and a substitute is asked for only when it has no glyph.
        // The substitute's own glyph is checked too, so a font that can't draw the character is
        // reported as "none".
        if (font.getGlyphID(c) != 0xFFFF) {
            std::printf("U+%04X  %s\n", unsigned(c), name.constData());
        } else if (Ref<TQFont> sub = TQFontManager::fontManager().substituteFontToFontWithCharacter(font, c);
                   sub && sub->getGlyphID(c) != 0xFFFF) {
            std::printf("U+%04X  %s (substitute)\n", unsigned(c), sub->postscriptName().toUtf8().constData());
        } else {
            std::printf("U+%04X  none\n", unsigned(c));
        }
    }
}

struct ShapeOptions {
    QString font;
    QString family;
    QString face;
    // Unset means the size follows the font's units per em, which isn't known until the font is
    // found. In the same way, unset features differ from an empty list, which turns ligatures off,
    // and hasText tells an empty TEXT from a missing one.
    std::optional<double> size;
    std::int32_t direction = 0;
    std::optional<QStringList> features;
    QString language;
    QString textFile;
    QString text;
    bool hasText = false;
};

// Packs up to four Latin-1 characters into a tag, first character highest, padded with spaces as
// OpenType tags are: "TRK" gives 0x54524B20. Longer text is cut to four characters.
std::uint32_t tagOf(const QString& text) {
    QByteArray bytes = text.toLatin1().left(4);
    while (bytes.size() < 4) bytes.append(' ');
    std::uint32_t tag = 0;
    // The cast to an unsigned byte keeps a character above 0x7F from being sign-extended over the
    // bytes already packed.
    for (char c : bytes) tag = (tag << 8) | std::uint8_t(c);
    return tag;
}

// The feature bits of the listed tags; false for a tag no row names.
bool featureBits(const QStringList& names, std::uint32_t* bits, bool* ligatures) {
    *bits = 0;
    *ligatures = false;
    // Each name adds its bit to the others. "none" adds nothing, so "none,liga" equals "liga", and
    // an empty list succeeds with no bits. On a false result the bits can be partly filled, and
    // the caller must not use them.
    for (const QString& name : names) {
        if (name == QLatin1String("none")) continue;
        const QStringList parts = name.split(QLatin1Char('+'));
        bool found = false;
        // Rows are tried in table order and the first match ends the search. A single tag can
        // match either tag of a row; a pair such as lnum+pnum must match both, in the row's order.
        for (const TQOptionalFeature& row : TQOptionalFeatureTable()) {
            const bool match = parts.size() == 1 ? (tagOf(parts[0]) == row.tag || tagOf(parts[0]) == row.secondTag)
                                                 : (tagOf(parts[0]) == row.tag && tagOf(parts[1]) == row.secondTag);
            if (!match) continue;
            // A bare lnum or onum takes its first row; clig is a second tag only of the liga row.
            if (parts.size() == 1 && tagOf(parts[0]) == row.secondTag && row.tag != TQOTTag("liga")) continue;
            *bits |= row.bit;
            // Bit 0x1 is reported separately because shapeCommand strips it from the feature value
            // and passes ligatures under a key of their own.
            if (row.bit == 0x1) *ligatures = true;
            found = true;
            break;
        }
        // A tag that occurs only as the second tag of a row other than liga ends here as well: on
        // its own it doesn't say which row is meant.
        if (!found) return false;
    }
    return true;
}

// Ten significant digits as "%.10g" gives them, except that a value exactly halfway between two
// results rounds away from zero (as the tool has always printed).
char* tenDigits(char* first, char* last, double v) {
    // Room to spare: the longest text is a sign, eleven digits, a point and an exponent of up to
    // three digits with its sign, 18 characters.
    char e11[40];
    const char* end11 = std::to_chars(e11, e11 + sizeof e11, v, std::chars_format::scientific, 10).ptr;
    // "-d.dddddddddde+XX": the eleventh significant digit is the last before the 'e'.
    const char* e = static_cast<const char*>(std::memchr(e11, 'e', std::size_t(end11 - e11)));
    // Only an eleventh digit of 5 can mean a tie, so other values skip the exact test. Infinity
    // and NaN print without an 'e' and are skipped too.
    if (e && e[-1] == '5') {
        std::uint64_t n = 0;
        for (const char* p = e11; p < e; ++p)
            if (*p >= '0' && *p <= '9') n = n * 10 + std::uint64_t(*p - '0');
        int exponent = 0;
        // from_chars accepts a minus sign but not a plus sign, so the plus is stepped over.
        std::from_chars(e + (e[1] == '+' ? 2 : 1), end11, exponent);
        // The eleven digits are n / 10^j; they are v exactly when they parse to v and, for j > 0,
        // 5^j divides n (a tie is then a fraction of a power of two).
        const int j = 10 - exponent;
        double parsed = 0;
        std::from_chars(e11, end11, parsed);
        bool tie = false;
        // For 1234567890.5 the digits are 1.2345678905e+09, so n is 12345678905 and j is 1; 5
        // divides n, so it is a tie and prints as 1234567891, where rounding to even would give
        // 1234567890. For 0.10000000005, j is 11 and 5^11 doesn't divide 10000000005: the double
        // only lies near the halfway point, and normal rounding is right.
        if (parsed == v && j <= 0) {
            tie = true;
        } else if (parsed == v && j <= 27) {
            // 5^27 is the highest power of 5 that fits in 64 bits, hence the limit on j. Nothing
            // is lost above it: n has eleven digits, and 5^16 is already larger than that.
            std::uint64_t power = 1;
            for (int k = 0; k < j; ++k) power *= 5;
            tie = n % power == 0;
        }
        // One step away from zero puts the value just past the halfway point, so the conversion
        // below rounds it outward for either sign.
        if (tie) v = std::nextafter(v, v < 0 ? -HUGE_VAL : HUGE_VAL);
    }
    return std::to_chars(first, last, v, std::chars_format::general, 10).ptr;
}

// Standard output through one buffer, written out when full and at the end.
class Output {
public:
    Output() = default;
    // A copy would hold the same pending bytes and write them a second time.
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    // The last part of the output is written here. In shapeCommand this happens on return, before
    // finish ends the process without running further destructors.
    ~Output() { flush(); }

    Output& text(std::string_view s) {
        // A text larger than the whole buffer also passes this test, so what is pending goes out
        // first and the direct write below keeps the order.
        if (s.size() > kSize - used_) flush();
        if (s.size() > kSize) {
            std::fwrite(s.data(), 1, s.size(), stdout);
            return *this;
        }
        std::memcpy(buffer_ + used_, s.data(), s.size());
        used_ += s.size();
        return *this;
    }
    // A text of known length, copied without a call.
    template <std::size_t N>
    Output& literal(const char (&s)[N]) {
        // N counts the terminating zero, which isn't copied. The check at compile time guarantees
        // that the room made by reserve is enough for the copy.
        static_assert(N - 1 <= kReserve);
        reserve();
        std::memcpy(buffer_ + used_, s, N - 1);
        used_ += N - 1;
        return *this;
    }
    template <class Integer>
    Output& integer(Integer v) {
        // A 64-bit integer takes at most 20 characters, so after reserve the conversion can't run
        // out of room and its error code isn't looked at.
        reserve();
        used_ = std::size_t(std::to_chars(buffer_ + used_, buffer_ + kSize, v).ptr - buffer_);
        return *this;
    }
    // A position: whole numbers without decimals, else ten significant digits (tenDigits).
    Output& number(double v) {
        // The limit keeps the conversion to a 64-bit integer in range, where it would otherwise be
        // undefined. NaN and infinity fail this test and the one in the other branch, and go to
        // tenDigits. A value within a millionth of a whole number prints as that number:
        // 599.9999999 gives 600.
        if (std::fabs(v) < 1e10) {
            // Rounded half away from zero, as std::round, without the library call.
            const auto whole = std::int64_t(v + (v < 0 ? -0.5 : 0.5));
            if (std::fabs(v - double(whole)) < 1e-6) return integer(whole);  // never "-0"
        } else if (const double whole = std::round(v); std::fabs(v - whole) < 1e-6) {
            v = whole;
        }
        reserve();
        used_ = std::size_t(tenDigits(buffer_ + used_, buffer_ + kSize, v) - buffer_);
        return *this;
    }
    void flush() {
        if (used_) std::fwrite(buffer_, 1, used_, stdout);
        used_ = 0;
        std::fflush(stdout);
    }

private:
    // Must stay larger than kReserve, since reserve counts on an emptied buffer having that much
    // room.
    static constexpr std::size_t kSize = 1 << 16;
    // Room every number or literal fits in.
    static constexpr std::size_t kReserve = 48;
    // Has to run before each write that doesn't check the room itself, as literal, integer and
    // number do.
    void reserve() {
        if (kSize - used_ < kReserve) flush();
    }
    char buffer_[kSize];
    std::size_t used_ = 0;
};

// What printing a paragraph needs, kept from one paragraph to the next.
struct PrintScratch {
    // Refilled on each call of printParagraph; only the allocated memory carries over. bases holds
    // the glyph index that starts each cluster and levels the level of that glyph, at the same
    // position. order lists cluster numbers from left to right, and x is indexed by glyph.
    std::vector<std::uint64_t> bases;
    std::vector<std::int16_t> levels;
    std::vector<std::uint64_t> order;
    std::vector<double> x;
};

void printParagraph(Output& out, const TQGlyphArray& glyphs, PrintScratch& scratch) {
    // The end of text that closes the paragraph is not the caller's.
    std::uint64_t count = glyphs.fCount;
    // Only the last glyph is tested, so an end of text character elsewhere in the paragraph is
    // still printed.
    if (count && glyphs.fGlyphs[count - 1].fGlyphUnicode == TQEndOfTextCharacter) --count;
    const TQGlyphRecord* g = glyphs.fGlyphs;
    // Meant for base glyphs, whose fGlyphX is their advance; tracking is added to it. In a mark
    // the same field is the offset from its base, so marks must not go through here.
    auto advanceOf = [](const TQGlyphRecord& r) { return r.fGlyphX.fFloat + r.fGlyphTrackingExtra.fFloat; };
    // Clusters of a base glyph and its marks, in visual order by the bases' levels.
    std::vector<std::uint64_t>& bases = scratch.bases;
    std::vector<std::int16_t>& levels = scratch.levels;
    bases.clear();
    levels.clear();
    // The first glyph opens a cluster even if it is a mark. Each glyph thus belongs to a cluster,
    // and the loop below gives each one a position.
    for (std::uint64_t i = 0; i < count; ++i)
        if (g[i].fOffsetInsideCluster == 0 || bases.empty()) {
            bases.push_back(i);
            levels.push_back(g[i].fGlyphDirLevel);
        }
    std::vector<std::uint64_t>& order = scratch.order;
    order.assign(bases.size(), 0);
    // Skipped for an empty paragraph, which has no levels to reorder. Whole clusters are
    // reordered, not glyphs, so marks stay with their base.
    if (!bases.empty()) ReorderElements(levels.data(), order.data(), bases.size());
    std::vector<double>& x = scratch.x;
    x.assign(count, 0);
    double pen = 0;
    // Walks the clusters from left to right. With advances of 500, 600 and 400 and the order 2, 1,
    // 0 of a right-to-left run, cluster 2 starts at 0, cluster 1 at 400 and cluster 0 at 1000.
    for (std::uint64_t v : order) {
        const std::uint64_t base = bases[v];
        // Clusters are contiguous in logical order, so one ends where the next in that order
        // starts, whichever is its neighbour on the line.
        const std::uint64_t end = v + 1 < bases.size() ? bases[v + 1] : count;
        x[base] = pen;
        // Marks sit relative to the base's origin and don't move the pen; only the base's advance
        // does.
        for (std::uint64_t m = base + 1; m < end; ++m) x[m] = pen + g[m].fGlyphX.fFloat;
        pen += advanceOf(g[base]);
    }
    // Printing goes back to logical order, which is why the positions had to be stored by glyph
    // index first.
    for (std::uint64_t i = 0; i < count; ++i) {
        const TQGlyphRecord& r = g[i];
        const bool mark = r.fOffsetInsideCluster != 0;
        out.integer(r.fGlyphGID).literal(" cluster=").integer(r.fGlyphOffset).literal(" count=");
        out.integer(r.fGlyphIsPartial ? 0u : unsigned(r.fGlyphCharacterCount)).literal(" x=").number(x[i]);
        out.literal(" y=").number(r.fGlyphY.fFloat).literal(" advance=").number(mark ? 0 : advanceOf(r));
        out.literal(" level=").integer(r.fGlyphDirLevel);
        // The glyph's source is cast to TQFont to get at its name; when it is something else, the
        // line goes without a font.
        if (r.fGlyphUsingSubstituteFont)
            if (const auto* font = dynamic_cast<const TQFont*>(r.fGlyphGlypher)) {
                const QByteArray name = font->postscriptName().toUtf8();
                out.literal(" font=").text(std::string_view(name.constData(), std::size_t(name.size())));
            }
        out.literal("\n");
    }
}

// Parses the options, settles on a family and face, builds one set of attributes and shapes each
// paragraph with it. Returns 0 on success, 1 when a font or the text file can't be used, and 2 for
// a bad command line.
int shapeCommand(int argc, char** argv) {
    ShapeOptions o;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // Takes the next argument whatever it looks like, even one starting with dashes, and moves
        // i on so that the loop doesn't read it again. False at the end of the command line.
        auto value = [&](QString* out) {
            if (i + 1 >= argc) return false;
            *out = QString::fromLocal8Bit(argv[++i]);
            return true;
        };
        QString v;
        if (arg == QLatin1String("--help")) {
            std::printf("%s", shapeUsage);
            return 0;
        } else if (arg == QLatin1String("--font")) {
            if (!value(&o.font)) return usage();
        } else if (arg == QLatin1String("--family")) {
            if (!value(&o.family)) return usage();
        } else if (arg == QLatin1String("--face")) {
            if (!value(&o.face)) return usage();
        } else if (arg == QLatin1String("--size")) {
            bool ok = false;
            // The comma stores the number before ok is tested, and the size is compared only after
            // a successful parse.
            if (!value(&v) || (o.size = v.toDouble(&ok), !ok) || *o.size <= 0) {
                std::fprintf(stderr, "kavrit-shape: --size needs a positive number\n");
                return 2;
            }
        } else if (arg == QLatin1String("--direction")) {
            if (!value(&v) || (v != QLatin1String("ltr") && v != QLatin1String("rtl"))) {
                std::fprintf(stderr, "kavrit-shape: --direction is ltr or rtl\n");
                return 2;
            }
            o.direction = v == QLatin1String("rtl") ? 3 : 0;
        } else if (arg == QLatin1String("--features")) {
            if (!value(&v)) return usage();
            // Empty parts are dropped, so an empty value leaves a list that is set but has no
            // entries, with the same effect as "none".
            o.features = v.split(QLatin1Char(','), Qt::SkipEmptyParts);
        } else if (arg == QLatin1String("--language")) {
            // tagOf would silently cut a longer tag to four characters, so it is refused here.
            if (!value(&o.language) || o.language.isEmpty() || o.language.size() > 4) {
                std::fprintf(stderr, "kavrit-shape: --language needs a tag of up to four letters\n");
                return 2;
            }
        } else if (arg == QLatin1String("--text-file")) {
            if (!value(&o.textFile)) return usage();
        } else if (arg.startsWith(QLatin1String("--")) || o.hasText) {
            // Reached by an unknown option and by a second TEXT. A text that starts with two
            // dashes is taken for an option, so it can be given only through --text-file.
            return usage();
        } else {
            o.text = arg;
            o.hasText = true;
        }
    }
    // The first comparison is true when both TEXT and a file are given and when neither is, so
    // exactly one is required. A font excludes a family, and family and face must come together.
    if (o.hasText == !o.textFile.isEmpty() || (!o.font.isEmpty() && !o.family.isEmpty()) ||
        o.family.isEmpty() != o.face.isEmpty())
        return usage();

    if (!o.font.isEmpty() && QFileInfo(o.font).isFile()) {
        // A file: the font it holds, by PostScript name, else by family and face.
        const FontFileNames names = addFontFile(o.font);
        // Either a PostScript name or a family with its face is enough to find the font again
        // through the font manager; with less, the file counts as having no font.
        if (names.postscriptName.isEmpty() && (names.family.isEmpty() || names.face.isEmpty())) {
            std::fprintf(stderr, "kavrit-shape: no font in %s\n", o.font.toUtf8().constData());
            return 1;
        }
        o.font = names.postscriptName;
        // With o.font left empty, the lookup below takes the family and face branch.
        if (o.font.isEmpty()) {
            o.family = names.family;
            o.face = names.face;
        }
    }
    kavrit::startUpForShaping();
    TQFontManager& manager = TQFontManager::fontManager();
    Ref<TQFont> font;
    // The attributes below need a family and face, so the lookups by PostScript name fill these in
    // as well, and fail if they can't.
    QString family = o.family, face = o.face;
    if (!o.font.isEmpty()) {
        font = manager.getFontWithPostscriptName(o.font);
        if (!font || !manager.getFontFamilyFaceWithPostscriptName(&family, &face, o.font)) {
            std::fprintf(stderr, "kavrit-shape: no font %s\n", o.font.toUtf8().constData());
            return 1;
        }
    } else if (!family.isEmpty()) {
        // The manager can answer with another face than the one asked for. That is treated as an
        // error, so the output doesn't silently describe a different font.
        bool substituted = false;
        font = manager.getFontWithFamilyFace(family, face, &substituted);
        if (!font || substituted) {
            std::fprintf(stderr, "kavrit-shape: no face %s of %s\n", face.toUtf8().constData(),
                         family.toUtf8().constData());
            return 1;
        }
    } else {
        font = manager.getDefaultFont();
        if (!font || !manager.getFontFamilyFaceWithPostscriptName(&family, &face, font->postscriptName())) {
            std::fprintf(stderr, "kavrit-shape: no default font\n");
            return 1;
        }
    }
    const double size = o.size ? *o.size : double(font->getUnitsPerEM());

    Ref<Dictionary> attributes = Dictionary::make();
    attributes->setObjectForKey(
        TQCharacterStyle::withMainFontFamilyFaceSizeColor(family, face, size, TQColorValue::blackColor()),
        kCharacterStyleKey);
    // Family, face and size are stored both in the style above and under keys of their own, so a
    // change to one has to be made to the other.
    attributes->setObjectForKey(TQCharacterFont::characterFontWithFamilyFace(family, face), kCharacterMainFontKey);
    attributes->setObjectForKey(Number::withDouble(size), kCharacterMainSizeKey);
    std::uint32_t bits = 0;
    // Ligatures are on only while --features is absent. Once it is given, featureBits decides:
    // "--features calt" turns them off unless liga or clig is listed too.
    bool ligatures = true;
    if (o.features && !featureBits(*o.features, &bits, &ligatures)) {
        std::fprintf(stderr, "kavrit-shape: unknown feature in %s\n", o.features->join(',').toUtf8().constData());
        return 2;
    }
    attributes->setObjectForKey(ObjectRef(ligatures ? TQBool::yes() : TQBool::no()), kCharacterLigaturesKey);
    attributes->setObjectForKey(TQOpenTypeFeatures::featuresWithValue(bits & ~0x1u), kCharacterOpenTypeFeatureKey);
    if (!o.language.isEmpty())
        attributes->setObjectForKey(makeRef<TQTextLanguage>(o.language, QStringLiteral("kavrit-shape"),
                                                            tagOf(o.language), QString(), std::nullopt),
                                    kTextLanguageKey);

    QStringList paragraphs;
    if (!o.textFile.isEmpty()) {
        Error error;
        const std::optional<QByteArray> data = FileWrapper::contentsOfRegularFile(o.textFile, kMaxReadFileSize, &error);
        if (!data) {
            std::fprintf(stderr, "kavrit-shape: %s\n", error.text().toLocal8Bit().constData());
            return 1;
        }
        QString all = QString::fromUtf8(*data);
        // Drops one final line end, so "a\nb\n" is two paragraphs and not three. Blank lines in
        // between remain as empty paragraphs, and an empty file gives one empty paragraph.
        if (all.endsWith(QLatin1Char('\n'))) all.chop(1);
        for (QString line : all.split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
            paragraphs.push_back(line);
        }
    } else {
        paragraphs.push_back(o.text);
    }

    // One array serves all paragraphs, so each has to be printed before the next is shaped.
    TQGlyphArrayRef glyphs(GG_Alloc());
    // Every paragraph holds the same attributes: resolved once for all of them.
    const TQRunResolutionScope runs;
    Output out;
    PrintScratch scratch;
    bool first = true;
    for (const QString& text : paragraphs) {
        // Paragraph breaks inside a case would end it early; they are shaped as spaces.
        QString paragraph = text;
        // Each break is replaced by a single UTF-16 unit, so the cluster offsets printed still fit
        // the text as given.
        for (QChar& c : paragraph)
            if (TQUDBCharacterIsParagraphBreak(c.unicode())) c = QLatin1Char(' ');
        // The closing character means that even an empty text is shaped as a paragraph of one
        // character; printParagraph leaves its glyph out.
        const AttributedString model(paragraph + QChar(TQEndOfTextCharacter), attributes);
        NEW_GetParagraphGlyphsAtOffset(model, 0, o.direction, glyphs.get(), nullptr, nullptr, nullptr, nullptr, 0,
                                       false);
        if (!first) out.text("\n");
        first = false;
        printParagraph(out, *glyphs, scratch);
    }
    return 0;
}

// Ends the program with its output written. Outside the sanitizer builds (whose leak check runs
// at exit) the process ends at once: tearing down the font catalogue and caches costs a shaping
// tool's run more than many lines of output.
[[noreturn]] void finish(int code) {
    // _Exit doesn't promise to flush the standard streams, so text printed with printf, such as
    // the help, could be lost without this.
    std::fflush(stdout);
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    // The conditions are nested because a compiler without __has_feature couldn't parse the inner
    // one. Such a compiler goes straight to _Exit below.
    std::exit(code);
#endif
#endif
    std::_Exit(code);
}

}  // namespace

// Checks the command line before any font set-up, so mistakes and requests for help are answered
// without it. The statuses are those of shapeCommand.
int main(int argc, char** argv) {
    if (argc < 2) return usage();
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kKavritShapeUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("kavrit-shape %s\n", KAVRIT_VERSION);
        return 0;
    }
    if (argv[1][0] == '-') return usage("unknown option ", argv[1]);
    const QString command = QString::fromLocal8Bit(argv[1]);
    // Handled before the set-up below because shapeCommand does its own, after adding a font file.
    // finish doesn't return, so nothing further down runs for this command.
    if (command == QLatin1String("shape")) finish(shapeCommand(argc, argv));
    // Each command needs its exact number of arguments, which makes the later reads of argv[2] and
    // argv[3] valid.
    if (!((command == QLatin1String("info") && argc == 3) || (command == QLatin1String("map") && argc == 4) ||
          (command == QLatin1String("families") && argc == 2) || (command == QLatin1String("substitute") && argc == 4)))
        return usage();
    kavrit::startUpForShaping();
    // Has to return before the font is opened: this command has no FONT argument, and argv[2] is
    // null here.
    if (command == QLatin1String("families")) {
        printFamilies();
        return 0;
    }
    const QString fontName = QString::fromLocal8Bit(argv[2]);
    const kavrit::Ref<kavrit::TQFont> font = openFont(fontName);
    if (!font) {
        std::fprintf(stderr, "kavrit-shape: no font %s\n", argv[2]);
        return 1;
    }
    if (command == QLatin1String("info"))
        printInfo(*font);
    else if (command == QLatin1String("map"))
        printMap(*font, QString::fromLocal8Bit(argv[3]));
    else
        printSubstitutes(*font, QString::fromLocal8Bit(argv[3]));
    return 0;
}
