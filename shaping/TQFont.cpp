/*
 * Wraps one platform font: it builds the font's tables on demand, positions glyph records with
 * them and draws runs of strike glyphs. Each lazy table has its own once flag, and the builders
 * call one another in order of need, the character map before the widths and the widths before the
 * leaders and the kashida. Glyph ids from drawableLimit_ up are not outlines but codes for tabs,
 * spaces and breaks, and widths and drawing treat them apart. drawGlyphs turns advances into
 * positions in scratch buffers, hands them to drawGlyphRun, then paints tab leaders and
 * hidden-character symbols over the same positions.
 */
#include "shaping/TQFont.h"

#include "shaping/TQGlyphArray.h"
#include "shaping/TQHiddenCharacterSymbols.h"

#include "base/TQScratchBufferPool.h"
#include "base/unicode/TQUDB.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kavrit {

namespace {

// Ids from here up are codes even in a font with enough glyphs to reach them. The bound 0xFFE2 in
// the hidden-character loop of drawGlyphs is this value less one and has to move with it.
constexpr std::uint16_t kFirstSpecialGlyph = 0xFFE3;
// A kashida narrower than this (in ems) counts as none: the fill would need unbounded glyphs.
constexpr double kMinimumKashidaAdvance = 1.0 / 1000;
// The most kashida or leader glyphs one glyph or tab draws.
constexpr std::uint64_t kMaximumFillGlyphs = 10000;

constexpr std::uint32_t kKeyGlyphs = bc_key("fogb");
constexpr std::uint32_t kKeyPositions = bc_key("fopb");

// The body runs once per process however many threads draw, and drawGlyphs calls this before it
// borrows a buffer.
void configureBuffers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::uint32_t key : {kKeyGlyphs, kKeyPositions}) bc_configure(key, 1);
    });
}

// A borrowed scratch buffer, given back at the end of its scope.
class ScratchBuffer {
public:
    // A request for 0 bytes is raised to 1. The pool may still answer null, so the owner tests the
    // buffer before using it.
    ScratchBuffer(std::uint64_t bytes, std::uint32_t key)
        : key_(key), data_(bc_get(std::max<std::uint64_t>(bytes, 1), key)) {}
    ~ScratchBuffer() {
        if (data_) bc_release(data_, key_);
    }
    // A copy would give the same buffer back twice.
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;
    template <class T>
    T* as() const {
        // Neither size nor type is checked: the caller must have asked for enough bytes for the
        // elements it stores.
        return static_cast<T*>(data_);
    }
    explicit operator bool() const { return data_ != nullptr; }

private:
    std::uint32_t key_;
    void* data_;
};

// A run to draw: its glyphs and positions, its strike glyphs, the kashida fill and the text.
struct RunToDraw {
    const std::uint16_t* ids = nullptr;      // visual order
    const Point* positions = nullptr;        // visual order
    // In a right-to-left run records[i] belongs to ids[count - 1 - i]; otherwise the indexes
    // agree.
    const TQStrikeGlyph* records = nullptr;  // logical order
    std::uint64_t count = 0;
    bool rtl = false;
    // Ids at or above this are codes and are not drawn as glyphs.
    std::uint16_t drawableLimit = 0;
    bool kashidaFill = false;
    std::uint16_t kashidaGlyph = 0;
    // Already multiplied by the font size, like extension, whereas TQFont::kashidaAdvance()
    // answers for size 1.
    double kashidaAdvance = 0;
    double extension = 0;
    const std::uint8_t* kashidaGlyphs = nullptr;  // as TQGlyphRunDrawing's
    QStringView text{};
    std::uint16_t spaceGlyph = 0;  // the font's; 0 when it has none
};

// Whether the run's kashida extension lengthens glyph g (logical order).
bool lengthenedByKashida(const std::uint8_t* kashidaGlyphs, std::uint64_t g) {
    // Without a bitmap the extension applies to all glyphs. Otherwise there is one bit a glyph,
    // lowest first: glyph 10 is bit 2 of byte 1.
    return !kashidaGlyphs || ((kashidaGlyphs[g / 8] >> (g % 8)) & 1) != 0;
}

// The leader codes are the tab range without its last value, the plain tab, so a leader code also
// counts as a tab.
bool isTabCode(std::uint16_t g) { return g >= kTQGIDFirstActiveTab && g <= kTQGIDActiveTab; }
bool isLeaderCode(std::uint16_t g) { return g >= kTQGIDFirstActiveTab && g < kTQGIDActiveTab; }
bool isSpaceCode(std::uint16_t g) { return g >= kTQGIDFirstFixedSpace && g <= kTQGIDSqueezed; }

// The UTF-8 of one code point appended.
void appendCodePoint(std::string& out, char32_t c) {
    // Surrogates are not filtered here; appendUTF8 joins or replaces them first. U+00E9 takes the
    // two-byte branch and gives C3 A9, and U+1F600 the last one, giving F0 9F 98 80.
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The UTF-8 of the characters appended (a lone surrogate as U+FFFD), right to left when asked;
// answers the bytes added.
int appendUTF8(std::string& out, QStringView characters, bool rightToLeft) {
    const std::size_t before = out.size();
    // One character outside the surrogates, most clusters: nothing to turn.
    if (characters.size() == 1 && !characters[0].isSurrogate()) {
        appendCodePoint(out, characters[0].unicode());
        return int(out.size() - before);
    }
    QVarLengthArray<char32_t, 8> codePoints;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        char32_t c = characters[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < characters.size() && characters[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), characters[++i].unicode());
        else if (QChar::isSurrogate(c))
            c = 0xFFFD;
        codePoints.push_back(c);
    }
    // The turn is made on whole code points. Reversing UTF-16 units or the finished bytes would
    // break surrogate pairs and multi-byte sequences.
    if (rightToLeft) std::reverse(codePoints.begin(), codePoints.end());
    for (const char32_t c : codePoints) appendCodePoint(out, c);
    return int(out.size() - before);
}

// The glyphs of one run in one call, with its text when it has one: a cluster a glyph with its
// characters (a glyph without characters, such as a partial glyph after its group's first, joins
// the cluster before it, but a mark without characters, whose base holds them, stands for no
// text: a reader spreads a cluster's characters from its first glyph's left
// edge to its last glyph's right edge), the kashida fill too (its letter's; in visual order the
// fill's glyphs left to right before the letter's, so that a reader's span of the cluster covers
// the whole stretch). White space drawn as room alone (a tab, a stretched or fixed space) is
// the font's space glyph there, with its characters or a space for a tab: a reader then breaks
// the words either side however close the room brings them.
// Right-to-left runs give their clusters backward, logical order from the rightmost glyph, and the
// characters of a cluster right to left: readers (poppler) spread a glyph's several characters
// across it from its left edge, then read the line's right-to-left letters from the right, so
// lam-alef, the lam-lam-heh ligature and a letter with its marks read as typed.
void drawGlyphRun(TQGraphicsContext* context, const RunToDraw& run) {
    struct Scratch {
        std::vector<TQGraphicsGlyph> glyphs;
        std::string utf8;
        std::vector<TQGraphicsTextCluster> clusters;
    };
    // Kept per thread so that the vectors hold on to their capacity from run to run. They still
    // contain the previous run on entry, hence the clearing, and the pointers handed to the
    // context hold good until the next run on this thread.
    thread_local Scratch scratch;
    Scratch& out = scratch;
    out.glyphs.clear();
    out.utf8.clear();
    out.clusters.clear();
    std::uint64_t kashidaCount = 0;
    double step = 0;
    bool kashidaFill = run.kashidaFill;
    if (kashidaFill) {
        // Rounding up makes the step no wider than the glyph, so the fill overlaps instead of
        // leaving gaps: an extension of 25 with an advance of 10 takes 3 glyphs at a step of 8.33.
        // At the cap of kMaximumFillGlyphs the step may grow wider than that. A count of 0 turns
        // the fill off before it can divide.
        kashidaCount =
            std::min<std::uint64_t>(std::uint64_t(std::ceil(run.extension / run.kashidaAdvance)), kMaximumFillGlyphs);
        if (kashidaCount == 0)
            kashidaFill = false;
        else
            step = run.extension / double(kashidaCount);
    }
    // White space drawn as room alone: a tab or a stretched or fixed space, the font's space
    // glyph standing in for it where a reader takes the text.
    auto roomAlone = [&](std::uint16_t id) {
        return id >= run.drawableLimit && run.spaceGlyph != 0 && (isTabCode(id) || isSpaceCode(id));
    };
    // A run without text still needs the text path when it holds a tab or space code, because that
    // code contributes a space of its own.
    const bool withText =
        context->keepsGlyphText() && (!run.text.isEmpty() || std::any_of(run.ids, run.ids + run.count, roomAlone));
    qsizetype textAt = 0;
    bool clusterOpen = false;  // the last cluster takes a following glyph without characters
    for (std::uint64_t i = 0; i < run.count; ++i) {
        // The walk is in logical order, as the text and the records are; j finds the same glyph in
        // the visual arrays. With 5 glyphs right to left, i = 0 reads j = 4.
        const std::uint64_t j = run.rtl ? run.count - 1 - i : i;
        // Limited to what is left of the text, so records that claim more characters than were
        // passed cannot read past its end.
        const qsizetype length = std::min<qsizetype>(run.records[i].textLength, run.text.size() - textAt);
        const QStringView characters = withText ? run.text.mid(textAt, length) : QStringView();
        // Moves on even for glyphs that are skipped below; otherwise the following glyphs would
        // take their characters.
        textAt += length;
        // Codes have no outline. Tabs and spaces leave a space glyph for text extraction, and
        // other codes, such as breaks, add neither glyph nor characters.
        if (run.ids[j] >= run.drawableLimit) {
            if (withText && roomAlone(run.ids[j])) {
                out.glyphs.push_back(TQGraphicsGlyph{run.spaceGlyph, run.positions[j].x, run.positions[j].y});
                out.clusters.push_back(
                    {appendUTF8(out.utf8, characters.isEmpty() ? QStringView(u" ") : characters, run.rtl), 1});
                clusterOpen = true;
            }
            continue;
        }
        out.glyphs.push_back(TQGraphicsGlyph{run.ids[j], run.positions[j].x, run.positions[j].y});
        if (withText) {
            const bool mark = run.records[i].insideCluster && !run.records[i].isPartial;
            // The clusterOpen test also guards clusters.back(): the first glyph opens a cluster
            // even when it has no characters. A mark without characters gets a cluster of 0 bytes,
            // which keeps it out of its base's cluster.
            if (!characters.isEmpty() || !clusterOpen || mark)
                out.clusters.push_back({appendUTF8(out.utf8, characters, run.rtl), 1});
            else
                ++out.clusters.back().glyphs;
            clusterOpen = true;
        }
        if (!kashidaFill || !lengthenedByKashida(run.kashidaGlyphs, i)) continue;
        // The fill covers the stretch just left of the letter, and each fill glyph is centred on
        // its step. For a letter at 100, an extension of 25, an advance of 10 and a step of 8.33,
        // the glyphs start at 74.17, 82.5 and 90.83, so the last one reaches slightly under the
        // letter.
        const double x0 = run.positions[j].x - ((run.kashidaAdvance - step) * 0.5 + run.extension);
        // Pushed in logical order: right to left in a right-to-left run, turned at the end.
        for (std::uint64_t k = 0; k < kashidaCount; ++k) {
            const std::uint64_t at = run.rtl ? kashidaCount - 1 - k : k;
            out.glyphs.push_back(TQGraphicsGlyph{run.kashidaGlyph, x0 + double(at) * step, run.positions[j].y});
        }
        // The fill belongs to the letter it lengthens: text extraction then sees the letter's
        // characters over the whole stretch, not a gap in its word.
        if (withText) out.clusters.back().glyphs += int(kashidaCount);
    }
    if (out.glyphs.empty()) return;
    // Logical order so far; the glyphs are drawn in visual order.
    if (run.rtl) std::reverse(out.glyphs.begin(), out.glyphs.end());
    if (!withText) {
        context->showGlyphs(out.glyphs.data(), out.glyphs.size());
        return;
    }
    // The clusters stay in logical order while the glyphs have been reversed, and the backward
    // flag tells the context so.
    context->showGlyphsWithText(out.glyphs.data(), out.glyphs.size(),
                                {.utf8 = out.utf8.data(),
                                 .bytes = out.utf8.size(),
                                 .clusters = out.clusters.data(),
                                 .clusterCount = out.clusters.size(),
                                 .backward = run.rtl});
}

}  // namespace

// Widths are in ems, to be multiplied by the font size: 0xFFF9 takes 6 units at size 12. Codes not
// listed, tabs and breaks among them, have no width of their own here.
double TQSpecialGlyphWidth(std::uint16_t glyph) {
    switch (glyph) {
    case 0xFFE6: return 0.25;
    case 0xFFF5: return 0.125;
    case 0xFFF6: return 0.04166;
    case 0xFFF7: return 0.125;
    case 0xFFF8: return 1.0;
    case 0xFFF9: return 0.5;
    default: return 0;
    }
}

double TQFont::getSpecialGlyphWidth(std::uint16_t glyph) { return TQSpecialGlyphWidth(glyph); }

Ref<TQFont> TQFont::fontWithPostscriptName(const QString& name) {
    return fontWithPlatformFont(TQPlatformFont::fontWithPostscriptName(name));
}

// The null test matters because the constructor dereferences the platform font straight away.
Ref<TQFont> TQFont::fontWithPlatformFont(Ref<TQPlatformFont> platformFont) {
    if (!platformFont) return nullptr;
    return makeRef<TQFont>(std::move(platformFont));
}

// tableSource_ is built from the member platformFont_, the parameter having been moved from, so
// platformFont_ must be declared before it in the class.
TQFont::TQFont(Ref<TQPlatformFont> platformFont)
    : platformFont_(std::move(platformFont)), tableSource_(*platformFont_) {
    numOfGlyphs_ = platformFont_->numberOfGlyphs();
    unitsPerEM_ = platformFont_->getUnitesPerEM();
    // A font of 300 glyphs gets a limit of 300, and one of 65,535 gets 0xFFE3, so its last ids
    // give way to the codes.
    drawableLimit_ = std::min(numOfGlyphs_, kFirstSpecialGlyph);
}

// kern_ is a raw pointer made by TQKern_New in kernTable() and has to be released by hand.
TQFont::~TQFont() { TQKern_Dispose(kern_); }

// ---- lazy tables ------------------------------------------------------------------------------

void TQFont::makeUnicodeTable() const {
    std::call_once(cmapOnce_, [this] {
        cmap_ = UnicodeTableCreate(*platformFont_);
        // A font without a usable character map gets a stand-alone table instead, so lookups can
        // go through cmap_ without a null test.
        if (!cmap_) cmap_ = UTAllocateSingleGIDTable(0xFFFF);
        spaceGlyph_ = UnicodeTableLookupGlyphID(cmap_.get(), 0x20);
    });
}

const TQUnicodeTable* TQFont::unicodeTable() const {
    makeUnicodeTable();
    return cmap_.get();
}

std::uint16_t TQFont::spaceGlyph() const {
    makeUnicodeTable();
    return spaceGlyph_;
}

std::uint16_t TQFont::getGlyphID(std::uint32_t character) const {
    return UnicodeTableLookupGlyphID(unicodeTable(), character);
}

// Some fonts give Hebrew points an advance, which would push the letters apart. Qamats, U+05B8, is
// the probe: if it is missing or already has no width, the tables are left alone. The members are
// read directly, since calling widthsTable() from here would enter widthsOnce_ again while it is
// still running.
void TQFont::zeroHebrewPointWidths() const {
    const std::uint16_t qamats = UnicodeTableLookupGlyphID(cmap_.get(), 0x05B8);
    if (qamats >= drawableLimit_ || qamats >= widthsTable_.size() || widthsTable_[qamats] == 0) return;
    for (std::uint32_t c = 0x0591; c <= 0x05C8; ++c) {
        // The range also holds punctuation such as maqaf, U+05BE, which is not a non-spacing mark
        // and keeps its width.
        if (!TQUDB_ISNonSpacingMark(c)) continue;
        const std::uint16_t g = UnicodeTableLookupGlyphID(cmap_.get(), c);
        if (g >= drawableLimit_) continue;
        // Both tables are changed together, because positionGlyphs measures with the first and
        // positionOTGlyphs with the second.
        if (g < widthsTable_.size()) widthsTable_[g] = 0;
        if (g < designUnitsWidths_.size()) designUnitsWidths_[g] = 0;
    }
}

void TQFont::makeWidths() const {
    std::call_once(widthsOnce_, [this] {
        // The character map must exist before zeroHebrewPointWidths looks up its characters, and
        // both width tables must be filled before it changes them.
        makeUnicodeTable();
        widthsTable_ = platformFont_->getWidthTable();
        designUnitsWidths_ = GetDesignUnitsWidthTable(*platformFont_);
        zeroHebrewPointWidths();
    });
}

const std::vector<double>& TQFont::widthsTable() const {
    makeWidths();
    return widthsTable_;
}

const std::vector<std::uint16_t>& TQFont::designUnitsWidths() const {
    makeWidths();
    return designUnitsWidths_;
}

const TQKern* TQFont::kernTable() const {
    std::call_once(kernOnce_, [this] {
        const auto table = platformFont_->getTableWithTag(TQFontTag("kern"));
        // A font without a kern table still gets a kern object, made from no data; positionGlyphs
        // asks TQKern_Valid before using it.
        kern_ = table ? TQKern_New(table->data(), table->size()) : TQKern_New(nullptr, 0);
    });
    return kern_;
}

// Answered by value, so a caller such as buildFontMetrics can scale its copy without touching the
// cached metrics.
TQFontMetrics TQFont::metrics() const {
    std::call_once(metricsOnce_, [this] { metrics_ = platformFont_->fontMetrics(); });
    return metrics_;
}

const Ref<const TQGraphicsFont>& TQFont::graphicsFont() const {
    std::call_once(graphicsFontOnce_, [this] { graphicsFont_ = platformFont_->makeGraphicsFont(); });
    return graphicsFont_;
}

std::vector<std::uint8_t> TQPlatformFontTableSource::copyTableWithTag(std::uint32_t tag) const {
    // An absent table is answered as an empty vector, so callers of this source cannot tell it
    // from a table of no bytes.
    return font_.getTableWithTag(tag).value_or(std::vector<std::uint8_t>());
}

QString TQPlatformFontTableSource::getNameTableString(std::uint16_t nameID, std::uint16_t platform,
                                                      std::uint16_t encoding, std::uint16_t language) const {
    return GetNameTableString(font_, platform, encoding, language, nameID);
}

void TQFont::loadOpenTypeTables() const {
    // This has its own flag, apart from openTypeOnce_, because makeOpenTypeFlags calls it from
    // inside its own once block; sharing one flag would deadlock.
    std::call_once(openTypeTablesOnce_, [this] {
        if (platformFont_->isOpenTypeFont()) openTypeTables_.initializeOpentypeTables(tableSource_);
    });
}

void TQFont::makeOpenTypeFlags() const {
    std::call_once(openTypeOnce_, [this] {
        isOpenType_ = platformFont_->isOpenTypeFont();
        if (!isOpenType_) return;
        loadOpenTypeTables();
        defaultOpentypeScript_ = openTypeTables_.figureOutDefaultOpenTypeScript(tableSource_);
    });
}

const TQGDEF* TQFont::gdef() const {
    loadOpenTypeTables();
    return openTypeTables_.gdef();
}

const TQGSUB* TQFont::gsub() const {
    loadOpenTypeTables();
    return openTypeTables_.gsub();
}

const TQGPOS* TQFont::gpos() const {
    loadOpenTypeTables();
    return openTypeTables_.gpos();
}

std::uint32_t TQFont::glypherFlags(std::uint32_t* defaultScript) const {
    makeOpenTypeFlags();
    if (defaultScript) *defaultScript = defaultOpentypeScript_;
    return isOpenType_ ? std::uint32_t(kTQGlypherOpenTypeFont) : 0u;
}

void TQFont::makeLeaders() const {
    std::call_once(leadersOnce_, [this] {
        // widthAtSize1 reads the width table without building it, so the widths have to come
        // first.
        makeWidths();
        // The order is tied to the indexes in leaderGlyph(). A character the font cannot draw is
        // entered as glyph 0 with an advance of 1 em.
        const std::uint32_t characters[6] = {0x002E, 0x002D, 0x002A, 0x00B7, 0x005F, 0x2026};
        for (int i = 0; i < 6; ++i) {
            const std::uint16_t g = getGlyphID(characters[i]);
            if (isDrawable(g))
                leaders_[i] = {g, widthAtSize1(g)};
            else
                leaders_[i] = {0, 1.0};
        }
    });
}

TQFont::LeaderGlyph TQFont::leaderGlyph(std::uint16_t code) const {
    makeLeaders();
    switch (code) {
    case 0xFFF3: return leaders_[0];  // dot
    case 0xFFF2: return leaders_[1];  // dash
    case 0xFFF1: return leaders_[2];  // star
    case 0xFFF0: return leaders_[3];  // bullet
    case 0xFFEF: return leaders_[4];  // underline
    case 0xFFEE: return leaders_[5];  // ellipsis
    default: return {0, 1.0};
    }
}

// Picks the narrowest usable glyph among the known names: with widths of 0.3, 0.1 and 0.2 em the
// second wins. Glyphs under kMinimumKashidaAdvance are passed over, and U+0640 is tried when no
// name gave a result.
void TQFont::makeKashida() const {
    std::call_once(kashidaOnce_, [this] {
        makeWidths();
        static constexpr std::string_view kNames[] = {"U0640ThreeQuart",
                                                      "U0640Quart",
                                                      "U0640Half",
                                                      "kashidaautonosidebearingarabic",
                                                      "u0640.kashidaAutoNoSidebearing",
                                                      "u0640.kashidaAuto",
                                                      "kashidaautoarabic",
                                                      "afii57440",
                                                      "tatweelarabic"};
        std::uint16_t best = 0;
        double bestWidth = 0;
        for (std::string_view name : kNames) {
            const std::uint16_t g = platformFont_->glyphWithName(name);
            if (!isDrawable(g)) continue;
            const double w = widthAtSize1(g);
            if (w < kMinimumKashidaAdvance) continue;
            if (best == 0 || w < bestWidth) {
                best = g;
                bestWidth = w;
            }
        }
        if (best == 0) {
            const std::uint16_t g = getGlyphID(0x0640);
            if (isDrawable(g) && widthAtSize1(g) >= kMinimumKashidaAdvance) {
                best = g;
                bestWidth = widthAtSize1(g);
            }
        }
        kashidaGlyphID_ = best;
        // The advance is never 0, even without a kashida, which keeps it fit as a divisor. Glyph 0
        // is what tells drawGlyphs that there is nothing to fill with.
        kashidaAdvance_ = best ? bestWidth : 1.0;
    });
}

std::uint16_t TQFont::kashidaGlyph() const {
    makeKashida();
    return kashidaGlyphID_;
}

double TQFont::kashidaAdvance() const {
    makeKashida();
    return kashidaAdvance_;
}

// ---- widths and positioning -------------------------------------------------------------------

double TQFont::widthAtSize1(std::uint16_t glyph) const {
    // Expects makeWidths() to have run. A drawable glyph beyond the end of the width table counts
    // as 0 wide.
    if (isDrawable(glyph)) return glyph < widthsTable_.size() ? widthsTable_[glyph] : 0;
    return TQSpecialGlyphWidth(glyph);
}

double TQFont::getGlyphWidth(std::uint16_t glyph) const {
    makeWidths();
    return widthAtSize1(glyph);
}

// The spans point into the font's own vectors, so they must not outlive the font. They stop at the
// drawable limit, which leaves the special codes without an entry.
TQFixedAdvances TQFont::fixedAdvances() const {
    makeWidths();
    const std::size_t drawable = drawableLimit_;
    return {.widths = std::span<const double>(widthsTable_).first(std::min(widthsTable_.size(), drawable)),
            .units =
                std::span<const std::uint16_t>(designUnitsWidths_).first(std::min(designUnitsWidths_.size(), drawable)),
            .unitsPerEm = double(unitsPerEM_)};
}

// Writes advances at the record's scale into fGlyphX, not pen positions, and adds kerning and
// tracking to them. positionOTGlyphs differs on both counts: it writes running positions, in whole
// design units.
void TQFont::positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking) const {
    if (!records) return;
    makeWidths();
    const TQKern* kern = kernTable();
    const bool kerns = TQKern_Valid(kern);
    double clusterExtra = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        TQGlyphRecord& r = records[i];
        const double scale = r.fGlyphScale;
        const double w = widthAtSize1(r.fGlyphGID) * scale;
        double k = 0;
        // A pair is kerned when both glyphs share a direction level, so nothing is kerned across a
        // change of direction or after the last record.
        if (kerns && i + 1 < count && records[i + 1].fGlyphDirLevel == r.fGlyphDirLevel) {
            const std::uint16_t next = records[i + 1].fGlyphGID;
            // Odd levels run right to left: the next record stands to the left of this one, so the
            // pair is looked up the other way round.
            const std::int16_t value =
                (r.fGlyphDirLevel & 1) ? TQKern_Kern(kern, next, r.fGlyphGID) : TQKern_Kern(kern, r.fGlyphGID, next);
            // Kern values are in design units: -100 at a scale of 12 in a font of 1,000 units per
            // em gives -1.2.
            k = value * scale / unitsPerEM_;
        }
        double advance;
        if (r.fOffsetInsideCluster == 0) {
            // Tracking is in thousandths of an em: 50 at a scale of 12 adds 0.6. Glyphs without
            // width get none, so marks stay on their base.
            double e = (tracking == 0 || w <= 0) ? k : scale * double(tracking) / 1000 + k;
            // The extra cannot take the advance below zero: a width of 5 with an extra of -7 is
            // held to -5, and the glyph advances by 0.
            if (e < 0 && w + e < 0) e = -w;
            clusterExtra = e;
            advance = w + e;
        } else {
            advance = w + k;
        }
        // Later glyphs of a cluster record the extra of its first glyph, though their own advance
        // includes just their kerning.
        r.fGlyphTrackingExtra.fFloat = clusterExtra;
        r.fGlyphX.fFloat = advance;
        // This adds to the Y already in the record, so running the method twice over the same
        // records would apply fGlyphYExtra twice.
        r.fGlyphY.fFloat = r.fGlyphY.fFloat + r.fGlyphYExtra;
    }
}

// Sets running pen positions from 0 and answers the final pen. Widths of 500 and 600 give X values
// 0 and 500 and a result of 1100 left to right, but -500 and -1100 and a result of -1100 right to
// left, where the pen moves before the glyph is placed.
std::int64_t TQFont::positionOTGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking,
                                      bool rtl) const {
    if (!records) return 0;
    makeWidths();
    auto width = [this](std::uint16_t g) -> std::int64_t {
        if (isDrawable(g)) return g < designUnitsWidths_.size() ? designUnitsWidths_[g] : 0;
        return std::int64_t(unitsPerEM_ * TQSpecialGlyphWidth(g));
    };
    std::int64_t pen = 0;
    // Integer division rounds toward zero: a tracking of 1 in a font of 500 units per em adds
    // nothing.
    const std::int64_t u = tracking * std::int64_t(unitsPerEM_) / 1000;
    std::int64_t clusterExtra = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        TQGlyphRecord& r = records[i];
        const std::int64_t w = width(r.fGlyphGID);
        if (tracking == 0) {
            if (rtl) pen -= w;
            r.fGlyphX.fInt = pen;
            r.fGlyphY.fInt = 0;
            r.fGlyphTrackingExtra.fInt = 0;
            if (!rtl) pen += w;
            continue;
        }
        if (r.fOffsetInsideCluster == 0) {
            std::int64_t e = w > 0 ? u : 0;
            // The first test holds exactly when u is -1 or less. The extra is then limited to the
            // glyph's width, so the pen does not move backward.
            if (tracking * std::int64_t(unitsPerEM_) < -999 && w + u < 0) e = -w;
            clusterExtra = e;
            if (rtl) pen -= w + e;
            r.fGlyphX.fInt = pen;
            r.fGlyphY.fInt = 0;
            r.fGlyphTrackingExtra.fInt = e;
            if (!rtl) pen += w + e;
        } else {
            // With tracking, later glyphs of a cluster are placed at the current pen and do not
            // move it; they carry the extra of the cluster's first glyph.
            r.fGlyphX.fInt = pen;
            r.fGlyphY.fInt = 0;
            r.fGlyphTrackingExtra.fInt = clusterExtra;
        }
    }
    return pen;
}

// ---- drawing ----------------------------------------------------------------------------------

void TQFont::drawTabLeader(std::uint16_t code, double x, double y, double tabWidth, double scale, bool rtl,
                           TQGraphicsContext* context) const {
    if (!context) return;
    const LeaderGlyph leader = leaderGlyph(code);
    const double g = leader.advance * scale;
    // Written as negated comparisons so that a NaN is turned away along with zero and negative
    // values.
    if (!(g > 0) || !(tabWidth > 0)) return;
    // The cap is applied while the count is still a double, since converting a huge quotient to an
    // integer would be undefined.
    const std::uint64_t n = std::uint64_t(std::min(tabWidth / g, double(kMaximumFillGlyphs)));
    if (n == 0 || leader.glyph >= drawableLimit_) return;
    // Whole glyphs rarely fill the tab, so the rest is left at the side where the tab begins. A
    // tab of 50 with leaders of 6 holds 8, and left to right they start 2 in; right to left they
    // start at x and the gap falls on the right.
    const double start = rtl ? x : x + (tabWidth - double(n) * g);
    std::vector<TQGraphicsGlyph> run(n);
    for (std::uint64_t i = 0; i < n; ++i) run[i] = TQGraphicsGlyph{leader.glyph, start + double(i) * g, y};
    // Filler: glyphs that stand for no text.
    const TQGraphicsTextCluster filler{0, int(n)};
    context->showGlyphsWithText(run.data(), run.size(), {.clusters = &filler, .clusterCount = 1});
}

// Works in visual order throughout: positions are computed first, then the run is drawn, then
// leaders, then hidden-character symbols. Without a rendering delegate no view options are set, so
// no symbols appear.
void TQFont::drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const {
    if (!(drawing.renderOptions & kTQRenderDrawGlyphs) || !glyphs || count == 0 || !drawing.context) return;
    TQGraphicsContext* context = drawing.context;
    configureBuffers();
    makeWidths();
    const std::uint32_t hidden = drawing.renderingDelegate ? drawing.renderingDelegate->documentViewOptions() : 0;
    const double scale = drawing.scale;

    const TQGraphicsStateScope state(*context);
    context->setFont(graphicsFont());
    context->setFontSize(scale);

    bool kashidaFill = false;
    double extension = drawing.kashidaExtension;
    double kashidaWidth = 0;
    std::uint16_t kashida = 0;
    // The fill needs the effect flag, a kashida glyph in the font and a positive extension. If one
    // is lacking, the extension is zeroed below so that it cannot shift the positions either.
    if (drawing.glyphEffect & kTQGlyphEffectKashida) {
        kashida = kashidaGlyph();
        if (kashida != 0 && extension > 0) {
            kashidaFill = true;
            kashidaWidth = kashidaAdvance() * scale;
        }
    }
    if (!kashidaFill) extension = 0;

    // Two bytes for each id and sixteen for each Point. If either buffer is refused, the run is
    // not drawn.
    ScratchBuffer glyphBuffer(count * 2, kKeyGlyphs);
    ScratchBuffer positionBuffer(count * 16, kKeyPositions);
    if (!glyphBuffer || !positionBuffer) return;
    std::uint16_t* ids = glyphBuffer.as<std::uint16_t>();
    Point* positions = positionBuffer.as<Point>();
    const double x = drawing.at.x;
    const double y = drawing.at.y;

    if (drawing.rtl) {
        // A lengthened letter stands at the right end of its advance, its fill to its left.
        const std::uint8_t* lengthened = kashidaFill ? drawing.kashidaGlyphs : nullptr;
        // The pen starts at the right edge, found by adding up the base advances, and moves left.
        // With a bitmap, a lengthened letter's advance already includes the extension, so it is
        // not added again: advances of 10 and 35 from x = 0, the second stretched by 25, put the
        // letters at 35 and 25 and leave 0 to 25 for the fill.
        double pen = x + (lengthened ? 0 : extension);
        for (std::uint64_t i = 0; i < count; ++i)
            if (!glyphs[i].insideCluster) pen += glyphs[i].advance;
        for (std::uint64_t i = 0; i < count; ++i) {
            const TQStrikeGlyph& g = glyphs[i];
            const TQStrikeGlyphShift shift = drawing.shifts ? drawing.shifts[i] : TQStrikeGlyphShift{};
            double gx;
            if (!g.insideCluster) {
                gx = pen - g.advance + shift.trackingExtra;
                if (lengthened && lengthenedByKashida(lengthened, i)) gx += extension;
                pen -= g.advance;
            } else {
                // Inside a cluster, advance is an offset from the base, whose left edge the pen
                // now marks, and it does not move the pen.
                gx = pen + g.advance + shift.trackingExtra;
            }
            // Filled from the back, so that the buffers run left to right while the records run in
            // logical order.
            ids[count - 1 - i] = g.glyph;
            positions[count - 1 - i] = Point{gx, y + shift.yOffset};
        }
    } else {
        double p = x;
        double a = 0;
        // The run opens with a mark whose base was drawn in the previous run. With x = 100 and a
        // base width of 8, p steps back to 92 so the mark lands on that base, and the next base
        // still starts at 92 + 8 = 100.
        if (glyphs[0].insideCluster && drawing.previousBaseWidth > 0) {
            p = x - drawing.previousBaseWidth;
            a = drawing.previousBaseWidth;
        }
        for (std::uint64_t i = 0; i < count; ++i) {
            const TQStrikeGlyph& g = glyphs[i];
            const TQStrikeGlyphShift shift = drawing.shifts ? drawing.shifts[i] : TQStrikeGlyphShift{};
            double gx;
            if (!g.insideCluster) {
                // p is the origin of the latest base and a its advance, so the next base starts at
                // their sum while marks are offset from p alone.
                gx = p + a;
                p = gx;
                a = g.advance;
            } else {
                gx = p + g.advance - shift.trackingExtra;
            }
            ids[i] = g.glyph;
            positions[i] = Point{gx, y + shift.yOffset};
        }
    }

    drawGlyphRun(context, {.ids = ids,
                           .positions = positions,
                           .records = glyphs,
                           .count = count,
                           .rtl = drawing.rtl,
                           .drawableLimit = drawableLimit_,
                           .kashidaFill = kashidaFill,
                           .kashidaGlyph = kashida,
                           .kashidaAdvance = kashidaWidth,
                           .extension = extension,
                           .kashidaGlyphs = drawing.kashidaGlyphs,
                           .text = drawing.text,
                           .spaceGlyph = spaceGlyph()});

    // The record of a buffer entry, in logical order.
    auto recordOf = [&](std::uint64_t j) -> const TQStrikeGlyph& { return glyphs[drawing.rtl ? count - 1 - j : j]; };
    // drawGlyphRun puts at most a space glyph where a leader tab stands; the visible leader is
    // painted here, across the advance of the tab's record.
    for (std::uint64_t j = 0; j < count; ++j)
        if (isLeaderCode(ids[j]))
            drawTabLeader(ids[j], positions[j].x, positions[j].y, recordOf(j).advance, scale, drawing.rtl, context);

    // The general bit must be set as well as the bit of a kind: a view option for tabs alone shows
    // nothing.
    if (!(drawing.renderOptions & kTQRenderShowHiddenCharacters) || !(hidden & kTQHiddenAllCharacters)) return;
    context->setFillColor(kTQHiddenCharacterColor);
    const std::uint16_t space = spaceGlyph();
    const bool rtl = drawing.rtl;
    for (std::uint64_t j = 0; j < count; ++j) {
        const std::uint16_t g = ids[j];
        // Ordinary glyphs are passed over. The font's space glyph is the exception, because an
        // unstretched space is a real glyph and still needs its symbol.
        if (g <= 0xFFE2 && g != space) continue;
        const double gx = positions[j].x;
        const double gy = positions[j].y;
        const double advance = recordOf(j).advance;
        // At most one symbol is drawn for a glyph, by the first test that matches. A code whose
        // own bit is off falls through the chain without a symbol.
        if ((hidden & kTQHiddenSpaces) && (isSpaceCode(g) || g == space))
            drawHiddenSpace(context, rtl, gx, gy, advance, scale);
        else if ((hidden & kTQHiddenTabs) && isTabCode(g))
            drawHiddenTab(context, rtl, gx, gy, advance, scale);
        else if ((hidden & kTQHiddenParagraphEnds) && g == kTQGIDParagraphEnd)
            drawHiddenReturn(context, rtl, gx, gy);
        else if ((hidden & kTQHiddenLineBreaks) && g == kTQGIDLineBreak)
            drawHiddenLineBreak(context, rtl, gx, gy, advance);
        else if ((hidden & kTQHiddenPageBreaks) && g == kTQGIDPageBreak)
            drawHiddenPageBreak(context, rtl, gx, gy, advance);
        else if ((hidden & kTQHiddenPageStyleBreaks) && g == kTQGIDSqueezedPageStyleBreak)
            drawHiddenPageStyleBreak(context, rtl, gx, gy, advance);
        else if ((hidden & kTQHiddenColumnBreaks) && g == kTQGIDSqueezedColumnBreak)
            drawHiddenColumnBreak(context, rtl, gx, gy, advance);
        else if ((hidden & kTQHiddenSectionBreaks) && g == kTQGIDSqueezedSectionBreak)
            drawHiddenSectionBreak(context, rtl, gx, gy, advance);
        else if (((hidden & kTQHiddenSoftHyphens) && g == kTQGIDSoftHyphen) ||
                 ((hidden & kTQHiddenSpaces) && g == kTQGIDZeroWidth))
            drawHiddenSoftHyphen(context, rtl, gx, gy, 0, scale);
    }
}

}  // namespace kavrit
