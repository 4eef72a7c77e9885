/*
 * Stores a run of glyphs with its text and styling in little memory, and draws, measures and
 * hit-tests it. Making a strike first computes a layout from the spec, then allocates one block of
 * that size, and the constructor fills the parts behind the object. Readers work out the same
 * offsets again from the part bits and counts, so the order and sizes of the parts must agree
 * between layout, constructor and accessors. Styling sits in a separate reference-counted record
 * whose sections are found from its flags. Recently made records and metrics are cached per
 * thread, as is the highlight switch.
 */
#include "strikes/TQCGStrike.h"

#include "strikes/TQStrokeDrawing.h"

#include "model/vocabulary/TQMarkerType.h"

#include "base/Log.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>

namespace kavrit {

// ---- the strike parameters record

namespace {

// One optional piece of a record: the bit that tells it is present and the bytes it then takes.
struct SectionSize {
    std::uint64_t flag;
    std::size_t bytes;
};
// In record order.
constexpr SectionSize kSections[] = {
    {kTQCGSPFillColor, sizeof(TQCGSPColor)},
    {kTQCGSPStroke, sizeof(TQCGSPStroke)},
    {kTQCGSPLine, sizeof(TQCGSPValue)},
    {kTQCGSPLineStroke, sizeof(TQCGSPStroke)},
    {kTQCGSPBackgroundColor, sizeof(TQCGSPColor)},
    {kTQCGSPMarker, sizeof(TQCGSPValue)},
    {kTQCGSPInsertionDeletion, sizeof(TQCGSPInsertionDeletion)},
};
// The header with every section present, which bounds the buffer a record is assembled in.
constexpr std::size_t kLargestRecord = [] {
    std::size_t n = sizeof(TQStrikeParameters);
    for (const SectionSize& s : kSections) n += s.bytes;
    return n;
}();
// The 20 words are 3 for each of two colours, 5 for each of two strokes, 1 each for line and
// marker and 2 for the insertion or deletion. Padding in a section would break this sum, and
// padding bytes would also spoil the memcmp that finds equal records.
static_assert(kLargestRecord == 16 + 20 * 8);

// The sections begin right behind the header in the same allocation.
unsigned char* sectionsStart(TQStrikeParameters* record) { return reinterpret_cast<unsigned char*>(record + 1); }
const unsigned char* sectionsStart(const TQStrikeParameters* record) {
    return reinterpret_cast<const unsigned char*>(record + 1);
}

// The byte distance of a present section from the end of the header.
std::size_t sectionOffset(std::uint64_t flags, std::uint64_t flag) {
    // Absent sections take no room. With a fill colour and a line but no stroke, the line stands
    // at 24, just after the colour's three words.
    std::size_t at = 0;
    for (const SectionSize& s : kSections) {
        if (s.flag == flag) break;
        if (flags & s.flag) at += s.bytes;
    }
    return at;
}

template <class T>
const T* section(const TQStrikeParameters* record, std::uint64_t flag) {
    // A null record and an absent section both give null, so the getters below need no test of
    // their own. The pointer leads into the record and lives as long as it does.
    if (!record || !(record->flags & flag)) return nullptr;
    return std::launder(reinterpret_cast<const T*>(sectionsStart(record) + sectionOffset(record->flags, flag)));
}

TQCGSPColor spColor(const TQRGBColor& c) { return {c.Red, c.Green, c.Blue}; }

}  // namespace

// Gives null when no attribute asks for a flag. Otherwise the caller receives one reference to
// release, whether the record is new or this thread's last one.
TQStrikeParameters* TQCGSP_AllocWithGlyphRunAttributes(const TQGlyphRunAttributes* a) {
    if (!a) return nullptr;
    std::uint64_t flags = 0;
    // Fill and background need exactly type 1, while the other kinds count with any type but 0.
    if (a->fillType == 1) flags |= kTQCGSPFillColor;
    if (a->strokeType != 0) flags |= kTQCGSPStroke;
    if (a->lineType != 0) flags |= kTQCGSPLine;
    if (a->lineStrokeType != 0) flags |= kTQCGSPLineStroke;
    if (a->backgroundType == 1) flags |= kTQCGSPBackgroundColor;
    if (a->markerType != 0) flags |= kTQCGSPMarker;
    if (a->characterInsertionDeletionType != 0) flags |= kTQCGSPInsertionDeletion;
    // A link is a bit without a section, so a record for a plain link is the header alone.
    if (a->isHyperlink) flags |= kTQCGSPHyperlink;
    if (flags == 0) return nullptr;

    // The sections are written to a buffer first: a record equal to this thread's last one is
    // shared rather than made again (runs of one style repeat from line to line).
    alignas(8) unsigned char sections[kLargestRecord - sizeof(TQStrikeParameters)];
    unsigned char* at = sections;
    // Appends one section. The calls below must keep the order of kSections, because readers find
    // a section by adding up the sizes before it.
    auto put = [&](auto value) {
        std::memcpy(at, &value, sizeof(value));
        at += sizeof(value);
    };
    if (flags & kTQCGSPFillColor) put(spColor(a->fillColor));
    if (flags & kTQCGSPStroke) put(TQCGSPStroke{a->strokeType, a->strokeWeight, spColor(a->strokeColor)});
    if (flags & kTQCGSPLine) put(TQCGSPValue{a->lineType});
    if (flags & kTQCGSPLineStroke)
        put(TQCGSPStroke{a->lineStrokeType, a->lineStrokeWeight, spColor(a->lineStrokeColor)});
    if (flags & kTQCGSPBackgroundColor) put(spColor(a->backgroundColor));
    if (flags & kTQCGSPMarker) put(TQCGSPValue{a->markerType});
    if (flags & kTQCGSPInsertionDeletion)
        put(TQCGSPInsertionDeletion{a->characterInsertionDeletionAuthorID, a->characterInsertionDeletionType});
    const std::size_t size = std::size_t(at - sections);

    // Holds the thread's own reference to its last record and gives it back when the thread ends.
    struct LastRecord {
        TQStrikeParameters* record = nullptr;
        ~LastRecord() { TQCGSP_Release(record); }
    };
    thread_local LastRecord last;
    // Equal flags mean equal section sizes, so the comparison stays inside the older record. It
    // compares bytes: 0.0 and -0.0 differ, which costs a second record but never merges two unlike
    // ones.
    if (last.record && last.record->flags == flags && std::memcmp(sectionsStart(last.record), sections, size) == 0)
        return TQCGSP_Retain(last.record);

    // Header and sections share one allocation, which is why release runs the destructor by hand
    // and then frees the raw memory.
    auto* record = new (::operator new(sizeof(TQStrikeParameters) + size)) TQStrikeParameters;
    record->flags = flags;
    std::memcpy(sectionsStart(record), sections, size);
    // Lets go of the older record, which lives on if strikes still hold it; the new one then has a
    // reference for the cache besides the caller's.
    TQCGSP_Release(last.record);
    last.record = TQCGSP_Retain(record);
    return record;
}

// Relaxed order is enough, as a caller who can retain a record already holds it. Null passes
// through.
TQStrikeParameters* TQCGSP_Retain(TQStrikeParameters* record) {
    if (record) record->count.fetch_add(1, std::memory_order_relaxed);
    return record;
}

// The subtraction returns the count before it, so 1 means this was the last reference. The
// acquire-release order makes what other threads did with the record happen before it is freed.
void TQCGSP_Release(TQStrikeParameters* record) {
    if (!record || record->count.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    // The sections are trivially destructible.
    record->~TQStrikeParameters();
    ::operator delete(record);
}

// Null reads as no flags, so a strike without styling needs no special case.
std::uint64_t TQCGSP_GetFlags(const TQStrikeParameters* record) { return record ? record->flags : 0; }

const TQCGSPColor* TQCGSP_GetFillColor(const TQStrikeParameters* r) {
    return section<TQCGSPColor>(r, kTQCGSPFillColor);
}
const TQCGSPStroke* TQCGSP_GetStroke(const TQStrikeParameters* r) { return section<TQCGSPStroke>(r, kTQCGSPStroke); }
const TQCGSPValue* TQCGSP_GetLine(const TQStrikeParameters* r) { return section<TQCGSPValue>(r, kTQCGSPLine); }
const TQCGSPStroke* TQCGSP_GetLineStroke(const TQStrikeParameters* r) {
    return section<TQCGSPStroke>(r, kTQCGSPLineStroke);
}
const TQCGSPColor* TQCGSP_GetBackgroundColor(const TQStrikeParameters* r) {
    return section<TQCGSPColor>(r, kTQCGSPBackgroundColor);
}
const TQCGSPValue* TQCGSP_GetMarkerType(const TQStrikeParameters* r) { return section<TQCGSPValue>(r, kTQCGSPMarker); }
// The author and the type share one section, so the two pointers are null together.
const std::uint64_t* TQCGSP_GetInsertionDeletionAuthorID(const TQStrikeParameters* r) {
    const auto* s = section<TQCGSPInsertionDeletion>(r, kTQCGSPInsertionDeletion);
    return s ? &s->authorID : nullptr;
}
const std::int64_t* TQCGSP_GetInsertionDeletionType(const TQStrikeParameters* r) {
    const auto* s = section<TQCGSPInsertionDeletion>(r, kTQCGSPInsertionDeletion);
    return s ? &s->type : nullptr;
}

// ---- the highlight switch

namespace {

// The highlight setting as one thread sees it. It is read from the defaults on the thread's first
// use and then kept, so a change made on another thread doesn't reach a thread that has already
// loaded it.
struct AntiCubeState {
    bool loaded = false;
    bool on = false;
    // How many blocks are in force; the highlight is drawn at exactly 0.
    int blocks = 0;
};
thread_local AntiCubeState tAntiCube;

// Each thread loads its own state, but the registration is needed once for the process.
void registerAntiCubeDefault() {
    static std::once_flag once;
    std::call_once(once, [] {
        UserDefaults::standardUserDefaults().registerDefaults(
            Dictionary{{kTQAntiCubeOnDefault, Number::withBool(false)}});
    });
}

// The default must be registered before it is read, so that the switch is off where nobody has set
// it.
AntiCubeState& antiCube() {
    if (!tAntiCube.loaded) {
        registerAntiCubeDefault();
        tAntiCube.on = UserDefaults::standardUserDefaults().boolForKey(kTQAntiCubeOnDefault);
        tAntiCube.loaded = true;
    }
    return tAntiCube;
}

TQContextColor opaque(const TQRGBColor& c) { return {c.Red, c.Green, c.Blue, 1}; }

}  // namespace

bool TQCGStrike::antiCubeOn() { return antiCube().on; }

// Setting the value it already has neither writes the default nor posts. The state changes before
// the notification goes out, so an observer on this thread already reads the new value.
void TQCGStrike::setAntiCubeOn(bool on) {
    AntiCubeState& state = antiCube();
    if (state.on == on) return;
    state.on = on;
    UserDefaults::standardUserDefaults().setBoolForKey(on, kTQAntiCubeOnDefault);
    NotificationCenter::defaultCenter().postNotificationName(kTQAnticubeSettingsChanged);
}

// The count belongs to the calling thread, so a block and its unblock must happen on the same one.
// Blocks nest, and counting them needs no loaded setting.
void TQCGStrike::blockAnticubeDrawing() { ++tAntiCube.blocks; }
void TQCGStrike::unblockAnticubeDrawing() { --tAntiCube.blocks; }

// ---- the strike

struct TQCGStrike::SharedMetrics final : Object {
    explicit SharedMetrics(const TQFontMetrics& m) : metrics(m) {}
    // Constant, because strikes with equal metrics point to the same object.
    const TQFontMetrics metrics;
};

// Looks among the thread's four latest metrics before making new ones, and replaces them in turn:
// a fifth distinct set takes the first slot. Strikes hold their own references, so a replaced
// entry stays valid for them.
Ref<const TQCGStrike::SharedMetrics> TQCGStrike::shareMetrics(const TQFontMetrics& metrics) {
    // A few sizes and fonts alternate from line to line (the cells of a row and its band).
    thread_local std::array<Ref<const SharedMetrics>, 4> recent;
    thread_local std::size_t next = 0;
    for (const Ref<const SharedMetrics>& r : recent)
        if (r && r->metrics == metrics) return r;
    Ref<const SharedMetrics> made = makeRef<SharedMetrics>(metrics);
    recent[next] = made;
    next = (next + 1) % recent.size();
    return made;
}

const TQFontMetrics& TQCGStrike::fontMetrics() const { return metrics_->metrics; }

namespace {

// Tests the bits rather than the value, so -0.0 counts as something to store and reads back with
// its sign.
bool nonZero(double v) { return std::bit_cast<std::uint64_t>(v) != 0; }

// Bitwise equality is the measure for lossless storage: 0.0 and -0.0 differ, while a NaN equals
// its own copy.
bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Whether glyph g is one of the lengthened glyphs of a kKashidaGlyphs part.
bool lengthenedGlyph(const std::vector<std::uint8_t>& kashidaGlyphs, std::size_t g) {
    // The list may be shorter than the glyphs; those past its end are not lengthened.
    return g < kashidaGlyphs.size() && kashidaGlyphs[g] != 0;
}

// Whether the strike keeps the glyphs kashida lengthens: some are, others not.
bool keepsKashidaGlyphs(const TQCGStrikeSpec& spec) {
    // When none or all glyphs are lengthened no bits are stored, and drawing then hands over a
    // null list.
    if (!(spec.glyphEffect & kTQGlyphEffectKashida) || spec.glyphs.empty()) return false;
    bool some = false, all = true;
    for (std::size_t g = 0; g < spec.glyphs.size(); ++g) {
        if (lengthenedGlyph(spec.kashidaGlyphs, g))
            some = true;
        else
            all = false;
    }
    return some && !all;
}

// The float a plain run keeps of glyph g's advance (a lengthened one's without the extension).
float plainAdvance(const TQCGStrikeSpec& spec, bool kashida, std::size_t g) {
    // The extension comes off before the rounding to float, since the reader adds it again in
    // double. An advance of 12.5 with an extension of 2.5 is kept as 10.
    const double advance = spec.glyphs[g].advance;
    return float(kashida && lengthenedGlyph(spec.kashidaGlyphs, g) ? advance - spec.kashidaExtension : advance);
}

// A plain run's glyph that is kept among its odd glyphs.
bool oddGlyph(const TQStrikeGlyph& g) { return g.characterCount != 1 || g.textLength != 1; }

// Glyph k's advance as a run kept with the font's advances reads it back (its width or units at the
// run's size, with a lengthened glyph's extension; a stretched space the run's stretched width),
// when the font's tables hold one.
bool fontAdvance(const TQCGStrikeSpec& spec, const TQFixedAdvances& fixed, bool kashida, TQAdvanceWay way,
                 double stretched, std::size_t k, double* advance) {
    const TQStrikeGlyph& g = spec.glyphs[k];
    // A stretched space has no width in the font's tables; its width belongs to the run.
    if (g.glyph == kTQGIDStretched) {
        *advance = stretched;
        return true;
    }
    // The caller takes false as a reason to store this glyph's advance itself.
    if (!fixed.advanceAtSize(g.glyph, spec.fontSize, way, advance)) return false;
    *advance += kashida && lengthenedGlyph(spec.kashidaGlyphs, k) ? spec.kashidaExtension : 0;
    return true;
}

// Whether the font's advance of glyph k is not its own: the run keeps it.
bool keptAdvance(const TQCGStrikeSpec& spec, const TQFixedAdvances& fixed, bool kashida, TQAdvanceWay way,
                 double stretched, std::size_t k) {
    double advance = 0;
    // Even a difference in the last bit makes the run keep the advance, so reading back gives
    // exactly what was put in.
    return !fontAdvance(spec, fixed, kashida, way, stretched, k, &advance) ||
           !sameBits(advance, spec.glyphs[k].advance);
}

// The units, of one block of 128 beginning at base beside ASCII, a byte each.
void encodeText(const char16_t* units, std::size_t count, char16_t base, unsigned char* bytes) {
    // Moves the block to the bytes from 0x80 up, working modulo 256. With base 0x0410 the shift is
    // 0x70, and unit 0x0430 becomes 0xA0; ASCII units stay as they are.
    const std::uint8_t shift = std::uint8_t(0x80 - base);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = std::uint8_t(units[i] < 0x80 ? units[i] : units[i] + shift);
}

// The storage form chosen for a run's glyphs, with the numbers the layout needs for it. No parts
// means whole TQStrikeGlyph records.
struct PlainForm {
    std::uint8_t parts = 0;  // kPlain, kPlainWide, kWidths (with kWidthsByUnits) or 0
    // The width given to stretched spaces on reading, 0 when there are none.
    double stretched = 0;
    // Glyphs whose character count or text length isn't 1; they go into a table of their own.
    std::size_t odd = 0;
    // Advances stored beside the font's; it stays 0 in the other forms.
    std::size_t kept = 0;
};

// Each glyph whole and starting its cluster, of one character of one unit but for at most one in
// eight (odd), else none; then kPlain when each advance is exactly a float (a lengthened one with
// the extension added) but for stretched spaces, which are all as wide (their width stretched),
// else kPlainWide; or kWidths when keeping the advances that are not the font's (kept) and the
// numbers takes less, by the way of the fewer such advances.
PlainForm plainForm(const TQCGStrikeSpec& spec, const TQFixedAdvances& fixed, bool kashida, std::uint8_t floats,
                    std::uint8_t doubles, std::uint8_t widths, std::uint8_t byUnits) {
    // Returns the empty form for a run without glyphs or one that needs whole records. Otherwise
    // it picks float or double advances and then tries whether the font's tables take fewer bytes.
    const std::vector<TQStrikeGlyph>& glyphs = spec.glyphs;
    PlainForm form;
    if (glyphs.empty()) return form;
    // Short runs may still have one odd glyph: 7 glyphs allow 1, 40 allow 5.
    const std::size_t mostOdd = std::max<std::size_t>(1, glyphs.size() / 8);
    std::optional<double> width;
    bool exact = true;
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        const TQStrikeGlyph& g = glyphs[k];
        // Partial glyphs and those inside a cluster can't be told by number and advance alone. The
        // fresh empty form also drops the odd count so far, so no odd table is laid out beside
        // whole records.
        if (g.isPartial || g.insideCluster || (oddGlyph(g) && ++form.odd > mostOdd)) return {};
        // Once floats are ruled out the loop goes on, since a later glyph can still rule out the
        // compact forms altogether.
        if (!exact) continue;
        if (g.glyph == kTQGIDStretched) {
            // The float form has room for one stretched width, so a second space of another width
            // rules it out.
            exact = !width || sameBits(*width, g.advance);
            width = g.advance;
        } else {
            const double added = kashida && lengthenedGlyph(spec.kashidaGlyphs, k) ? spec.kashidaExtension : 0;
            // Does what the reader will do and compares the bits: 7.5 survives the float, 7.1 does
            // not.
            exact = sameBits(double(plainAdvance(spec, kashida, k)) + added, g.advance);
        }
    }
    form.parts = exact ? floats : doubles;
    // The first stretched space's width when they differ.
    if (!width)
        for (const TQStrikeGlyph& g : glyphs)
            if (g.glyph == kTQGIDStretched) {
                width = g.advance;
                break;
            }
    // Stretched spaces that differ from this width are stored one by one in the kWidths form, so
    // the choice affects size and not the result.
    form.stretched = width.value_or(0);
    const std::size_t n = glyphs.size();
    // The size to beat. For 20 glyphs floats take 8 + 20 * 6 = 128 bytes and doubles 20 * 10 =
    // 200.
    std::size_t least = exact ? sizeof(double) + n * (sizeof(float) + sizeof(std::uint16_t))
                              : n * (sizeof(double) + sizeof(std::uint16_t));
    // What the font form costs before any kept advance: the stretched width, the count and the
    // glyph numbers, so 16 + 40 = 56 bytes for 20 glyphs.
    const std::size_t numbers = 2 * sizeof(std::uint64_t) + n * sizeof(std::uint16_t);
    for (const TQAdvanceWay way : {TQAdvanceWay::width, TQAdvanceWay::units}) {
        // The font offers no table of this kind.
        if ((way == TQAdvanceWay::width ? fixed.widths.empty() : fixed.units.empty())) continue;
        if ((form.parts & widths) && form.kept == 0) break;  // no way keeps fewer
        // Counted until the way takes as much as the least.
        std::size_t kept = 0, bytes = numbers;
        // Leaves off as soon as the size reaches the best so far, so long runs that don't fit the
        // font are given up early.
        for (std::size_t k = 0; k < n && bytes < least; ++k) {
            if (!keptAdvance(spec, fixed, kashida, way, form.stretched, k)) continue;
            bytes += sizeof(TQStrikeGlyphs::Kept);
            ++kept;
        }
        // Strictly smaller wins, so on a tie the earlier form stands and widths go before units.
        if (bytes < least) {
            least = bytes;
            form.parts = std::uint8_t(widths | (way == TQAdvanceWay::units ? byUnits : 0));
            form.kept = kept;
        }
    }
    return form;
}

}  // namespace

// Where the parts of a strike's block stand, from the start of the strike.
struct TQCGStrike::Layout {
    // Reads the spec without changing it and must run before the constructor, which moves the
    // glypher out of the spec.
    explicit Layout(const TQCGStrikeSpec& spec)
        : glyphs(spec.glyphs.size()),
          rare(nonZero(spec.kashidaExtension) || nonZero(spec.baselineShift) || nonZero(spec.lastBaseAdvance) ||
               spec.lastClusterSize != 0 || spec.lastClusterPosition != 0 || spec.nextClusterSize != 0),
          shifts(std::any_of(spec.shifts.begin(), spec.shifts.end(),
                             [](const TQStrikeGlyphShift& s) { return s != TQStrikeGlyphShift{}; })),
          kashida(keepsKashidaGlyphs(spec)), fixed(spec.glypher ? spec.glypher->fixedAdvances() : TQFixedAdvances{}),
          form(plainForm(spec, fixed, kashida, kPlain, kPlainWide, kWidths, kWidthsByUnits)), plain(form.parts),
          stretched(form.stretched), odd(form.odd) {
        // The strike's text is as long as its glyphs claim, cut to what the given text holds: with
        // 10 units, a start of 8 and glyphs claiming 5, 2 are kept.
        qsizetype length = 0;
        for (const TQStrikeGlyph& g : spec.glyphs) length += g.textLength;
        textStart = std::clamp<qsizetype>(spec.textStart, 0, spec.text.size());
        textLength = std::size_t(std::min(length, spec.text.size() - textStart));
        // Units of one block of 128 beside ASCII (a word of Latin, Greek, Cyrillic, Hebrew, Arabic)
        // are kept in a byte each after the block's first unit.
        const char16_t* units = reinterpret_cast<const char16_t*>(spec.text.constData()) + textStart;
        // The lowest unit is sought among those from 0x80 up, as ASCII is stored unshifted and
        // doesn't limit the block.
        char16_t least = 0xFFFF, most = 0;
        for (std::size_t i = 0; i < textLength; ++i) {
            most = std::max(most, units[i]);
            least = std::min(least, units[i] < 0x80 ? char16_t(0xFFFF) : units[i]);
        }
        // The base unit costs two bytes, so two units would gain nothing (4 bytes either way),
        // while three take 5 instead of 6.
        textInBytes = textLength > 2 && (most < 0x80 || most - least < 0x80);
        // For pure ASCII the base 0x80 makes the shift zero in both directions.
        textBase = most < 0x80 ? 0x80 : least;
        // From here each part starts where the one before ends: rare values, shifts, odd glyphs,
        // glyphs, text, kashida bits. The accessors repeat these sums. Parts with the stricter
        // alignment come first, so no padding is needed.
        shiftsAt = sizeof(TQCGStrike) + (rare ? sizeof(Rare) : 0);
        oddAt = shiftsAt + (shifts ? glyphs * sizeof(TQStrikeGlyphShift) : 0);
        // A count of eight bytes precedes the odd glyphs, so the reader can step over the table.
        glyphsAt = oddAt + (odd ? sizeof(std::uint64_t) + odd * sizeof(TQStrikeGlyphs::Odd) : 0);
        textAt = glyphsAt + glyphsBytes(plain, glyphs, form.kept);
        kashidaAt = textAt + (textInBytes ? sizeof(char16_t) + textLength : textLength * sizeof(char16_t));
        // One bit a glyph, rounded up to bytes: 10 glyphs take 2.
        bytes = kashidaAt + (kashida ? (glyphs + 7) / 8 : 0);
    }
    // Members are initialised in this order, whatever the constructor's list says: form reads
    // spec, fixed and kashida, and plain, stretched and odd are taken from form. Moving one of
    // them up would read an unset value.
    std::size_t glyphs;
    bool rare;
    bool shifts;
    bool kashida;
    TQFixedAdvances fixed;
    PlainForm form;
    std::uint8_t plain;
    double stretched;
    std::size_t odd;
    qsizetype textStart = 0;
    std::size_t textLength = 0;
    bool textInBytes = false;
    char16_t textBase = 0;
    std::size_t shiftsAt = 0;
    std::size_t oddAt = 0;
    std::size_t glyphsAt = 0;
    std::size_t textAt = 0;
    std::size_t kashidaAt = 0;
    std::size_t bytes = 0;
};
// These checks stand in for padding: the size of each part must keep the next one aligned, because
// the parts are placed back to back.
static_assert(sizeof(TQCGStrike) % alignof(TQStrikeGlyph) == 0 && alignof(TQCGStrike) >= alignof(TQStrikeGlyph));
static_assert(sizeof(TQStrikeGlyphShift) % alignof(TQStrikeGlyph) == 0);
// Eight-byte entries after an eight-byte count leave the glyphs behind them aligned for whatever
// number of odd ones.
static_assert(sizeof(TQStrikeGlyphs::Odd) == 8 && alignof(std::uint64_t) == alignof(TQStrikeGlyph));
static_assert(alignof(TQStrikeGlyph) >= alignof(float) && alignof(float) >= alignof(char16_t));

// Reserves the object and its parts together; the block's size comes from the layout.
void* TQCGStrike::operator new(std::size_t size, Block block) { return ::operator new(std::max(size, block.bytes)); }
// The counterpart of the operator above, which the language calls if the constructor throws.
void TQCGStrike::operator delete(void* p, Block) noexcept { ::operator delete(p); }
void TQCGStrike::operator delete(void* p) noexcept { ::operator delete(p); }

// The spec is taken by value because the constructor moves its glypher and parameters into the
// strike.
Ref<TQCGStrike> TQCGStrike::make(TQCGStrikeSpec spec) {
    const Layout layout(spec);
    return adoptNew(new (Block{layout.bytes}) TQCGStrike(spec, layout));
}

// The glypher and the parameters are moved out here, so the body below uses the tables saved in
// the layout and not the spec's glypher. A missing glypher becomes the shared blank one, which
// lets the methods call it without a test. The text length shares its field with the bit for byte
// storage.
TQCGStrike::TQCGStrike(TQCGStrikeSpec& spec, const Layout& layout)
    : TQStrike(spec.logicalRange),
      glypher_(spec.glypher ? std::move(spec.glypher) : Ref<const TQGlypher>(TQBlankGlypher::sharedBlankGlypher())),
      metrics_(shareMetrics(spec.fontMetrics)), parameters_(std::move(spec.strikeParameters)), fontSize_(spec.fontSize),
      glyphCount_(std::uint32_t(layout.glyphs)),
      textLength_(std::uint32_t(layout.textLength) | (layout.textInBytes ? kTextInBytes : 0)), dirLevel_(spec.dirLevel),
      glyphEffect_(spec.glyphEffect),
      parts_(std::uint8_t((layout.rare ? kRare : 0) | (layout.shifts ? kShifts : 0) |
                          (layout.kashida ? kKashidaGlyphs : 0) | (layout.odd ? kOddGlyphs : 0) | layout.plain)) {
    // The parts are constructed in the memory that operator new reserved behind the object.
    auto* block = reinterpret_cast<unsigned char*>(this);
    if (layout.rare)
        new (block + sizeof(TQCGStrike)) Rare{.kashidaExtension = spec.kashidaExtension,
                                              .baselineShift = spec.baselineShift,
                                              .lastBaseAdvance = spec.lastBaseAdvance,
                                              .lastClusterSize = spec.lastClusterSize,
                                              .lastClusterPosition = spec.lastClusterPosition,
                                              .nextClusterSize = spec.nextClusterSize};
    if (layout.shifts) {
        auto* shifts = reinterpret_cast<TQStrikeGlyphShift*>(block + layout.shiftsAt);
        // The spec may give fewer shifts than glyphs, in which case the rest are filled with empty
        // ones; surplus shifts are dropped.
        const std::size_t given = std::min(spec.shifts.size(), layout.glyphs);
        std::uninitialized_copy_n(spec.shifts.begin(), given, shifts);
        std::uninitialized_fill_n(shifts + given, layout.glyphs - given, TQStrikeGlyphShift{});
    }
    if (layout.odd) {
        new (block + layout.oddAt) std::uint64_t(layout.odd);
        // Written in rising glyph order, which the binary search in readOdd relies on.
        auto* odd = reinterpret_cast<TQStrikeGlyphs::Odd*>(block + layout.oddAt + sizeof(std::uint64_t));
        for (std::size_t g = 0; g < layout.glyphs; ++g)
            if (const TQStrikeGlyph& glyph = spec.glyphs[g]; oddGlyph(glyph))
                new (odd++) TQStrikeGlyphs::Odd{std::uint32_t(g), glyph.characterCount, glyph.textLength};
    }
    if (layout.plain) {
        unsigned char* at = block + layout.glyphsAt;
        // This form holds the stretched width, the count of kept advances, those advances and then
        // the glyph numbers.
        if (layout.plain & kWidths) {
            new (at) double(layout.stretched);
            new (at + sizeof(double)) std::uint64_t(layout.form.kept);
            auto* kept = reinterpret_cast<TQStrikeGlyphs::Kept*>(at + 2 * sizeof(std::uint64_t));
            const TQAdvanceWay way = (layout.plain & kWidthsByUnits) ? TQAdvanceWay::units : TQAdvanceWay::width;
            // Must ask exactly what plainForm asked, with the same stretched width and way: the
            // block has room for form.kept entries and no more. Rising order again serves a binary
            // search.
            for (std::size_t g = 0; g < layout.glyphs; ++g)
                if (keptAdvance(spec, layout.fixed, layout.kashida, way, layout.stretched, g))
                    new (kept++) TQStrikeGlyphs::Kept{g, spec.glyphs[g].advance};
            at = reinterpret_cast<unsigned char*>(kept);
        } else if (layout.plain & kPlain) {
            new (at) double(layout.stretched);
            auto* advances = reinterpret_cast<float*>(at + sizeof(double));
            for (std::size_t g = 0; g < layout.glyphs; ++g) advances[g] = plainAdvance(spec, layout.kashida, g);
            at = reinterpret_cast<unsigned char*>(advances + layout.glyphs);
        } else {
            auto* advances = reinterpret_cast<double*>(at);
            for (std::size_t g = 0; g < layout.glyphs; ++g) advances[g] = spec.glyphs[g].advance;
            at = reinterpret_cast<unsigned char*>(advances + layout.glyphs);
        }
        // The glyph numbers come last in all three compact forms, behind parts of stricter
        // alignment.
        auto* numbers = reinterpret_cast<std::uint16_t*>(at);
        for (std::size_t g = 0; g < layout.glyphs; ++g) numbers[g] = spec.glyphs[g].glyph;
    } else {
        std::uninitialized_copy_n(spec.glyphs.begin(), layout.glyphs,
                                  reinterpret_cast<TQStrikeGlyph*>(block + layout.glyphsAt));
    }
    const char16_t* units = reinterpret_cast<const char16_t*>(spec.text.constData()) + layout.textStart;
    if (layout.textInBytes) {
        // The base goes in front of the bytes, where decodeText reads it.
        new (block + layout.textAt) char16_t(layout.textBase);
        encodeText(units, layout.textLength, layout.textBase, block + layout.textAt + sizeof(char16_t));
    } else {
        std::uninitialized_copy_n(units, layout.textLength, reinterpret_cast<char16_t*>(block + layout.textAt));
    }
    if (layout.kashida) {
        auto* bits = block + layout.kashidaAt;
        // The memory is raw, and the loop below sets bits without clearing others. Glyph 10 is bit
        // 2 of byte 1.
        std::uninitialized_fill_n(bits, (layout.glyphs + 7) / 8, std::uint8_t(0));
        for (std::size_t g = 0; g < layout.glyphs; ++g)
            if (lengthenedGlyph(spec.kashidaGlyphs, g)) bits[g / 8] |= std::uint8_t(1u << (g % 8));
    }
    glypher_->setRenderingContainer(this);
    // Kept in the strike, as drawing, selection and hit testing consult the flags.
    glypherFlags_ = glypher_->glypherFlags(nullptr);
    // Its width the advances of the glyphs that start clusters, summed from the glyphs given (they
    // read back as they are); made once, as a run never changes.
    double width = 0;
    // Glyphs inside a cluster lie over its first glyph and add no width, in line with clusterAt.
    for (const TQStrikeGlyph& g : spec.glyphs)
        if (!g.insideCluster) width += g.advance;
    setAdvance({width, 0});
}

TQCGStrike::~TQCGStrike() = default;

// A strike whose rare values were all zero stores none and shares one constant of zeros.
const TQCGStrike::Rare& TQCGStrike::rare() const {
    static constexpr Rare kNone{};
    if (!(parts_ & kRare)) return kNone;
    return *std::launder(
        reinterpret_cast<const Rare*>(reinterpret_cast<const unsigned char*>(this) + sizeof(TQCGStrike)));
}

// Meaningful when the kShifts bit is set; otherwise the next part begins here.
const TQStrikeGlyphShift* TQCGStrike::shiftData() const {
    const std::size_t at = sizeof(TQCGStrike) + ((parts_ & kRare) ? sizeof(Rare) : 0);
    return std::launder(reinterpret_cast<const TQStrikeGlyphShift*>(reinterpret_cast<const unsigned char*>(this) + at));
}

// Where the odd table stands, or the glyphs themselves when there is no such table.
const unsigned char* TQCGStrike::oddBytes() const {
    const std::size_t at = sizeof(TQCGStrike) + ((parts_ & kRare) ? sizeof(Rare) : 0) +
                           ((parts_ & kShifts) ? glyphCount_ * sizeof(TQStrikeGlyphShift) : 0);
    return reinterpret_cast<const unsigned char*>(this) + at;
}

// Steps over the odd table by the count in its first word.
const unsigned char* TQCGStrike::glyphBytes() const {
    const unsigned char* at = oddBytes();
    if (!(parts_ & kOddGlyphs)) return at;
    return at + sizeof(std::uint64_t) +
           *std::launder(reinterpret_cast<const std::uint64_t*>(at)) * sizeof(TQStrikeGlyphs::Odd);
}

double TQStrikeGlyphs::fontAdvance(std::size_t g, std::uint16_t glyph) const {
    // A kept advance is looked for first because it is the whole value, extension included; adding
    // the extension to it would count it twice.
    if (keptCount_) {
        const Kept* end = kept_ + keptCount_;
        const Kept* at = std::lower_bound(kept_, end, g, [](const Kept& k, std::size_t i) { return k.glyph < i; });
        if (at != end && at->glyph == g) return at->advance;
    }
    // Must come before the tables, in which a stretched space has no entry.
    if (glyph == kTQGIDStretched) return stretched_;
    // Units are scaled by size over units per em: 1000 units at size 12 and 2000 to the em give 6.
    // Widths are for size 1, so 0.5 at size 12 gives 6 too.
    const double advance = unitTable_ ? double(unitTable_[glyph]) * factor_ : widthTable_[glyph] * factor_;
    return advance + kashidaExtensionOf(g);
}

// A glyph without an entry is left as the caller filled it in.
void TQStrikeGlyphs::readOdd(std::size_t g, TQStrikeGlyph& glyph) const {
    const Odd* end = odd_ + oddCount_;
    const Odd* at = std::lower_bound(odd_, end, g, [](const Odd& o, std::size_t i) { return o.glyph < i; });
    if (at == end || at->glyph != g) return;
    glyph.characterCount = at->characterCount;
    glyph.textLength = at->textLength;
}

// The bytes of each form, which must match what the constructor writes, because the text is found
// behind them. Ten glyphs with float advances take 8 + 10 * 6 = 68.
std::size_t TQCGStrike::glyphsBytes(std::uint8_t parts, std::size_t count, std::size_t kept) {
    if (parts & kWidths)
        return 2 * sizeof(std::uint64_t) + kept * sizeof(TQStrikeGlyphs::Kept) + count * sizeof(std::uint16_t);
    if (parts & kPlain) return sizeof(double) + count * (sizeof(float) + sizeof(std::uint16_t));
    if (parts & kPlainWide) return count * (sizeof(double) + sizeof(std::uint16_t));
    return count * sizeof(TQStrikeGlyph);
}

// The number of kept advances isn't a member; it is read from the second word of the glyph part.
std::size_t TQCGStrike::glyphsBytes() const {
    std::size_t kept = 0;
    if (parts_ & kWidths)
        kept = std::size_t(*std::launder(reinterpret_cast<const std::uint64_t*>(glyphBytes() + sizeof(double))));
    return glyphsBytes(parts_, glyphCount_, kept);
}

// Builds a light view whose pointers lead into this strike's block, and for font advances also
// into the glypher's tables, so it must not outlive the strike. Which pointers are set tells the
// view how the glyphs are stored.
TQStrikeGlyphs TQCGStrike::glyphs() const {
    TQStrikeGlyphs glyphs;
    glyphs.count_ = glyphCount_;
    if (parts_ & kOddGlyphs) {
        const unsigned char* odd = oddBytes();
        glyphs.oddCount_ = std::size_t(*std::launder(reinterpret_cast<const std::uint64_t*>(odd)));
        glyphs.odd_ = std::launder(reinterpret_cast<const TQStrikeGlyphs::Odd*>(odd + sizeof(std::uint64_t)));
    }
    const unsigned char* at = glyphBytes();
    if (parts_ & kWidths) {
        glyphs.stretched_ = *std::launder(reinterpret_cast<const double*>(at));
        // The tables the advances were found in when the strike was made.
        const TQFixedAdvances fixed = glypher_->fixedAdvances();
        glyphs.widths_ = true;
        if (parts_ & kWidthsByUnits) {
            glyphs.unitTable_ = fixed.units.data();
            // The table gives whole units, so the division by the em is folded into one factor for
            // the run.
            glyphs.factor_ = fontSize_ / fixed.unitsPerEm;
        } else {
            glyphs.widthTable_ = fixed.widths.data();
            glyphs.factor_ = fontSize_;
        }
        glyphs.keptCount_ = std::size_t(*std::launder(reinterpret_cast<const std::uint64_t*>(at + sizeof(double))));
        glyphs.kept_ = std::launder(reinterpret_cast<const TQStrikeGlyphs::Kept*>(at + 2 * sizeof(std::uint64_t)));
        glyphs.numbers_ = std::launder(reinterpret_cast<const std::uint16_t*>(glyphs.kept_ + glyphs.keptCount_));
        // The extension is set together with the bits. Without bits the stored advances already
        // include it, as when all glyphs are lengthened.
        if ((glyphs.kashida_ = kashidaData())) glyphs.kashidaExtension_ = rare().kashidaExtension;
    } else if (parts_ & kPlain) {
        glyphs.stretched_ = *std::launder(reinterpret_cast<const double*>(at));
        glyphs.advances_ = std::launder(reinterpret_cast<const float*>(at + sizeof(double)));
        glyphs.numbers_ = std::launder(reinterpret_cast<const std::uint16_t*>(glyphs.advances_ + glyphCount_));
        if ((glyphs.kashida_ = kashidaData())) glyphs.kashidaExtension_ = rare().kashidaExtension;
    } else if (parts_ & kPlainWide) {
        // Double advances are stored whole, so this form needs neither stretched width nor
        // extension.
        glyphs.wideAdvances_ = std::launder(reinterpret_cast<const double*>(at));
        glyphs.numbers_ = std::launder(reinterpret_cast<const std::uint16_t*>(glyphs.wideAdvances_ + glyphCount_));
    } else {
        glyphs.glyphs_ = std::launder(reinterpret_cast<const TQStrikeGlyph*>(at));
    }
    return glyphs;
}

// In byte storage the first unit here is the base of the block and the characters follow it as
// bytes.
const char16_t* TQCGStrike::textData() const {
    return std::launder(reinterpret_cast<const char16_t*>(glyphBytes() + glyphsBytes()));
}

QString TQCGStrike::text() const {
    const std::size_t length = textLength();
    if (!(textLength_ & kTextInBytes)) return QString(reinterpret_cast<const QChar*>(textData()), qsizetype(length));
    QString text(qsizetype(length), Qt::Uninitialized);
    decodeText(reinterpret_cast<char16_t*>(text.data()));
    return text;
}

// The view leads into the strike or into the caller's buffer, so it ends with either one. The
// buffer grows but doesn't shrink, which lets a caller reuse it over many strikes.
QStringView TQCGStrike::text(std::vector<char16_t>& buffer) const {
    const std::size_t length = textLength();
    if (!(textLength_ & kTextInBytes)) return {textData(), qsizetype(length)};
    if (buffer.size() < length) buffer.resize(length);
    decodeText(buffer.data());
    return {buffer.data(), qsizetype(length)};
}

// Valid for byte storage alone, as it takes the first unit for the base. It reverses encodeText:
// base 0x0410 gives a shift of 0x0390, and byte 0xA0 becomes 0x0430 again. The output needs room
// for textLength() units.
void TQCGStrike::decodeText(char16_t* units) const {
    const char16_t shift = char16_t(*textData() - 0x80);
    const auto* bytes = reinterpret_cast<const unsigned char*>(textData() + 1);
    const std::size_t length = textLength();
    for (std::size_t i = 0; i < length; ++i) units[i] = char16_t(bytes[i] < 0x80 ? bytes[i] : bytes[i] + shift);
}

const std::uint8_t* TQCGStrike::kashidaData() const {
    if (!(parts_ & kKashidaGlyphs)) return nullptr;
    // The bits follow the text, whose size depends on how it is stored; the two bytes of the base
    // count as well.
    const auto* text = reinterpret_cast<const std::uint8_t*>(textData());
    return (textLength_ & kTextInBytes) ? text + sizeof(char16_t) + textLength()
                                        : text + textLength() * sizeof(char16_t);
}

double TQCGStrike::lineWidth() const {
    const TQCGSPStroke* stroke = TQCGSP_GetLineStroke(parameters_.get());
    if (!stroke) return fontMetrics().underlineThickness;
    // A negative width is a percentage of the font's underline thickness: -50 with a thickness of
    // 2 gives 1.
    return stroke->width > 0 ? stroke->width : -stroke->width / 100 * fontMetrics().underlineThickness;
}

// A negative width is a percentage of a 72nd of the font size: -200 at size 36 gives 2 * 0.5 = 1.
double TQCGStrike::glyphStrokeWidth(double width) const { return width > 0 ? width : -width / 100 * (fontSize_ / 72); }

// The metrics come back unchanged; the out value alone is deepened by an underline and may be
// null.
TQFontMetrics TQCGStrike::fontMetricsWithDrawnDescent(double* drawnDescent) const {
    double descent = fontMetrics().descent;
    const TQCGSPValue* line = TQCGSP_GetLine(parameters_.get());
    const bool link = TQCGSP_GetFlags(parameters_.get()) & kTQCGSPHyperlink;
    // A link without lines of its own counts as underlined here, just as drawLineInContext draws
    // it.
    if ((line && (line->value & kTQLineUnder)) || (!line && link)) {
        const double w = lineWidth();
        // A double underline reaches three widths down, two lines and the gap between them. With a
        // position of 1 and a width of 0.5 the descent is at least 2.5.
        descent =
            std::max(descent, fontMetrics().underlinePosition + (line && (line->value & kTQLineDouble) ? 3 * w : w));
    }
    if (drawnDescent) *drawnDescent = descent;
    return fontMetrics();
}

void TQCGStrike::drawStrikeBackgroundInContext(TQGraphicsContext* context, const Rect&, std::uint32_t renderOptions,
                                               TQRenderingDelegate* delegate) const {
    if (!context || (glypherFlags_ & kTQGlypherBlank)) return;
    const TQStrikeParameters* p = parameters_.get();
    TQRGBColor color;
    const TQCGSPValue* marker = TQCGSP_GetMarkerType(p);
    const TQCGSPColor* background = TQCGSP_GetBackgroundColor(p);
    // A marker hides the run's own background on screen, and in print when the option asks for it.
    // Printed without the option, the run falls back to its background.
    if (marker && ((renderOptions & kTQRenderOnScreen) ||
                   (TQRenderingDelegate::orNone(delegate).documentPrintOptions() & kTQPrintRunMarkers)))
        color = TQMarkerType::rgbColorWithMarkerTypeValue(std::int32_t(marker->value));
    else if (background)
        color = background->rgb();
    else
        return;
    context->setFillColor(opaque(color));
    const Point o = origin();
    // Reaches half a point past both ends, so the backgrounds of adjoining runs overlap. The
    // baseline shift is left out, which keeps the band level along the line.
    context->fillRect(MakeRect(o.x - 0.5, o.y - fontMetrics().descent, advance().width + 1,
                               fontMetrics().ascent + fontMetrics().descent));
}

void TQCGStrike::drawStrikeInContext(TQGraphicsContext* context, const Rect&, std::uint32_t renderOptions,
                                     TQRenderingDelegate* delegate) const {
    if (!context) return;
    TQRenderingDelegate& owner = TQRenderingDelegate::orNone(delegate);
    const std::uint32_t viewOptions = owner.documentViewOptions();
    const TQStrikeParameters* p = parameters_.get();
    const std::uint64_t flags = TQCGSP_GetFlags(p);
    const bool content = renderOptions & kTQRenderContent;
    const bool onScreen = renderOptions & kTQRenderOnScreen;
    const Point base = origin();
    // Glyphs and lines follow the baseline shift, while the highlight below stays on the unshifted
    // base.
    const Point o{base.x, base.y + baselineShift()};
    const double width = advance().width;

    bool authorKnown = false;
    TQRGBColor author;
    // A link is drawn in the link colour the drawing has, over the run's own.
    std::optional<TQRGBColor> link;
    if (content && (flags & kTQCGSPHyperlink)) link = owner.getHyperlinkColor();
    if (content) {
        // A change counts as known when the owner has a colour for its author; without one the run
        // is drawn in its own colours.
        if (const std::uint64_t* id = TQCGSP_GetInsertionDeletionAuthorID(p))
            authorKnown = owner.getChangesAuthorColorForID(&author, *id);
        // The highlight is painted before the glyphs so that they stay on top. It marks runs set
        // in a substitute font.
        if (onScreen && antiCubeOn() && (glyphEffect_ & kTQGlyphEffectSubstituteFont) && tAntiCube.blocks == 0) {
            context->setFillColor({1, 0, 1, 0.2});
            context->fillRect(
                MakeRect(base.x, base.y - fontMetrics().descent, width, fontMetrics().ascent + fontMetrics().descent));
        }
    }

    // A run with no fill, stroke, known author or link colour draws no glyphs, yet its lines may
    // still be drawn further down.
    if ((flags & (kTQCGSPFillColor | kTQCGSPStroke)) || authorKnown || link) {
        // The author's colour wins over the link's, and that over the run's fill. Without the
        // content option the glypher is still called, but the context's colours and mode stay as
        // they were.
        if (content) {
            bool filled = false;
            if (authorKnown) {
                context->setFillColor(opaque(author));
                filled = true;
            } else if (link) {
                context->setFillColor(opaque(*link));
                filled = true;
            } else if (const TQCGSPColor* fill = TQCGSP_GetFillColor(p)) {
                context->setFillColor(opaque(fill->rgb()));
                filled = true;
            }
            const TQCGSPStroke* stroke = TQCGSP_GetStroke(p);
            if (stroke) {
                context->setStrokeColor(opaque(stroke->color.rgb()));
                TQCGContextSetStrokeType(context, std::int32_t(stroke->type), glyphStrokeWidth(stroke->width));
            }
            // A stroke alone gives outlines; with neither stroke nor fill colour of its own the
            // text is filled in the context's current colour, which can't happen past the test
            // above.
            context->setTextDrawingMode(filled && stroke ? TQTextDrawingMode::fillStroke
                                        : stroke         ? TQTextDrawingMode::stroke
                                                         : TQTextDrawingMode::fill);
        }
        // A plain run's glyphs are handed over whole, made on the stack when they fit.
        const TQStrikeGlyphs run = glyphs();
        std::array<TQStrikeGlyph, 64> onStack;
        std::vector<TQStrikeGlyph> onHeap;
        const TQStrikeGlyph* drawn = run.glyphs_;
        // Whole records can be passed as they lie in the block; the compact forms leave this
        // pointer null.
        if (!drawn) {
            TQStrikeGlyph* made =
                run.size() <= onStack.size() ? onStack.data() : (onHeap.resize(run.size()), onHeap.data());
            for (std::size_t g = 0; g < run.size(); ++g) made[g] = run[g];
            drawn = made;
        }
        // And its characters, made on the stack when they fit where they are kept in bytes.
        std::array<char16_t, 256> textOnStack;
        std::vector<char16_t> textOnHeap;
        QStringView characters(textData(), qsizetype(textLength()));
        if (textLength_ & kTextInBytes) {
            char16_t* units = textLength() <= textOnStack.size() ? textOnStack.data()
                                                                 : (textOnHeap.resize(textLength()), textOnHeap.data());
            decodeText(units);
            characters = QStringView(units, qsizetype(textLength()));
        }
        // The glyphs and characters passed may stand in the local buffers above, so they are valid
        // until this function ends.
        glypher_->drawGlyphs(drawn, glyphCount_,
                             {.at = o,
                              .context = context,
                              .rtl = isRightToLeft(),
                              .scale = fontSize_,
                              .previousBaseWidth = rare().lastBaseAdvance,
                              .kashidaExtension = rare().kashidaExtension,
                              .glyphEffect = glyphEffect_,
                              .renderOptions = renderOptions,
                              .renderingDelegate = delegate,
                              .shifts = (parts_ & kShifts) ? shiftData() : nullptr,
                              .kashidaGlyphs = kashidaData(),
                              .text = characters});
    }
    if (!content) return;
    // Lines come after the glyphs and so cover them; a blank glypher gets none.
    if ((flags & (kTQCGSPLine | kTQCGSPHyperlink)) && !(glypherFlags_ & kTQGlypherBlank))
        drawLineInContext(context, o, viewOptions, flags, onScreen, link);
    const std::int64_t* type = TQCGSP_GetInsertionDeletionType(p);
    // Insertions show by colour alone, while a deletion is also struck through in its author's
    // colour.
    if (authorKnown && type && *type == kTQCharacterDeletion)
        drawCharacterChangeDeletionLineInContext(context, o, viewOptions, onScreen, author);
}

void TQCGStrike::drawLineInContext(TQGraphicsContext* context, Point at, std::uint32_t documentViewOptions,
                                   std::uint64_t sectionFlags, bool onScreen,
                                   const std::optional<TQRGBColor>& linkColor) const {
    const TQStrikeParameters* p = parameters_.get();
    const TQCGSPValue* line = TQCGSP_GetLine(p);
    // Zero here means that the run has no line section.
    std::int64_t type = (sectionFlags & kTQCGSPLine) && line ? line->value : 0;
    // A link without lines of its own is underlined.
    if (type == 0 && (sectionFlags & kTQCGSPHyperlink)) type = kTQLineUnder;
    if (type == 0) return;
    TQRGBColor color{0, 0, 0};
    std::int32_t strokeType = 1;
    double w = fontMetrics().underlineThickness;
    // The line's own stroke sets colour, type and width. Without it the colour is the link's, then
    // the fill's, then the glyph stroke's, and black if there is none; the width stays the font's.
    if (const TQCGSPStroke* lineStroke = (sectionFlags & kTQCGSPLineStroke) ? TQCGSP_GetLineStroke(p) : nullptr) {
        color = lineStroke->color.rgb();
        strokeType = std::int32_t(lineStroke->type);
        w = lineWidth();
    } else if (linkColor) {
        color = *linkColor;
    } else if (const TQCGSPColor* fill = TQCGSP_GetFillColor(p)) {
        color = fill->rgb();
    } else if (const TQCGSPStroke* stroke = TQCGSP_GetStroke(p)) {
        color = stroke->color.rgb();
    }
    const TQStrokeDrawingOptions options{.onScreen = onScreen, .documentViewOptions = documentViewOptions};
    const double x2 = at.x + advance().width;
    // The height given is the middle of the line, hence the half widths in the positions below.
    auto draw = [&](double v) { TQDrawStroke(context, strokeType, color, options, w, {at.x, v}, {x2, v}); };
    const bool isDouble = type & kTQLineDouble;
    const TQFontMetrics& m = fontMetrics();
    if (type & kTQLineUnder) {
        // The first line's upper edge lies at the underline position. The second is two widths
        // lower, which leaves a gap of one: with position 1 and width 1 the middles are 1.5 and
        // 3.5 below the baseline.
        draw(at.y - (m.underlinePosition + 0.5 * w));
        if (isDouble) draw(at.y - (m.underlinePosition + 2.5 * w));
    }
    if (type & kTQLineAcross) {
        // Half the x-height is the middle of the lowercase letters; a double line lies one width
        // to either side of it.
        const double v = at.y + 0.5 * m.xHeight;
        if (isDouble) {
            draw(v + w);
            draw(v - w);
        } else {
            draw(v);
        }
    }
    // The line above is single even for a double type, with its upper edge at the ascent.
    if (type & kTQLineAbove) draw(at.y + m.ascent - 0.5 * w);
}

void TQCGStrike::drawCharacterChangeDeletionLineInContext(TQGraphicsContext* context, Point at,
                                                          std::uint32_t documentViewOptions, bool onScreen,
                                                          const TQRGBColor& color) const {
    const double v = at.y + 0.5 * fontMetrics().xHeight;
    TQDrawStroke(context, 1, color, {.onScreen = onScreen, .documentViewOptions = documentViewOptions},
                 fontMetrics().underlineThickness, {at.x, v}, {at.x + advance().width, v});
}

// Reads the cluster that begins at glyph g, which must be below the glyph count, and moves g past
// it.
TQCGStrike::Cluster TQCGStrike::clusterAt(std::size_t& g) const {
    const TQStrikeGlyphs run = glyphs();
    const std::size_t n = run.size();
    Cluster c;
    const TQStrikeGlyph first = run[g];
    if (first.isPartial) {
        // In a partial glyph the character count is the number of pieces, which together make one
        // character. Taking at least 1 guarantees that g moves on.
        const std::size_t end = std::min(n, g + std::max<std::size_t>(first.characterCount, 1));
        for (; g < end; ++g) c.width += run[g].advance;
        c.characters = 1;
    } else {
        c.width = first.advance;
        c.characters = first.characterCount;
        ++g;
    }
    // Glyphs inside the cluster bring characters but no width.
    while (g < n && run[g].insideCluster) {
        if (run[g].isPartial) {
            c.characters += 1;
            g = std::min(n, g + std::max<std::size_t>(run[g].characterCount, 1));
        } else {
            c.characters += run[g].characterCount;
            ++g;
        }
    }
    // The last cluster may go on in the next strike; the stored size then replaces the count found
    // here, so its width is divided among all its characters.
    if (g >= n && rare().nextClusterSize != 0) c.characters = rare().nextClusterSize;
    return c;
}

// Glyphs at the start that lie inside a cluster belong to one begun in the strike before. Returns
// the first glyph that begins a cluster of its own, adding the skipped characters to the given
// count, if there is one.
std::size_t TQCGStrike::skipLeadingInsideGlyphs(std::uint64_t* characters) const {
    const TQStrikeGlyphs run = glyphs();
    std::size_t g = 0;
    const std::size_t n = run.size();
    while (g < n && run[g].insideCluster) {
        const TQStrikeGlyph glyph = run[g];
        if (characters) *characters += glyph.isPartial ? 1 : glyph.characterCount;
        g = glyph.isPartial ? std::min(n, g + std::max<std::size_t>(glyph.characterCount, 1)) : g + 1;
    }
    return g;
}

// Walks the characters up to the edge, giving each an even share of its cluster's width, so a
// caret can stand within a ligature.
Point TQCGStrike::getCharacterEdgePosition(TQCharacterEdge edge) const {
    const TQStrikeGlyphs run = glyphs();
    const Rare& split = rare();
    const std::uint64_t location = logicalOffset();
    // An offset before the strike counts as its start, and one past the end is cut to its length.
    const std::uint64_t r = edge.fOffset > location ? edge.fOffset - location : 0;
    const std::uint64_t count = std::min(r, logicalLength());
    std::uint64_t left = 0;  // characters left in the current cluster
    double e = 0;            // the width of one of its characters
    double s = 0;
    std::size_t g = 0;
    // The strike begins within a cluster whose base glyph was drawn before it. With 3 characters,
    // position 1 and a base advance of 9, two characters of width 3 are left and the walk starts
    // at 3 - 9 = -6, reaching 0 where the next cluster begins.
    if (split.lastClusterSize != 0) {
        left =
            split.lastClusterSize > split.lastClusterPosition ? split.lastClusterSize - split.lastClusterPosition : 0;
        e = split.lastBaseAdvance / double(split.lastClusterSize);
        s = double(split.lastClusterPosition) * e - split.lastBaseAdvance;
        g = skipLeadingInsideGlyphs(nullptr);
    }
    const std::size_t n = run.size();
    for (std::uint64_t i = 0; i < count; ++i) {
        if (left == 0) {
            Cluster c;
            // A glyph without characters of its own (a hyphen at a line end) takes its width.
            while (g < n && (c = clusterAt(g)).characters == 0) s += c.width;
            // The glyphs have run out before the characters did, and the edge stays where it is.
            if (c.characters == 0) break;
            left = c.characters;
            e = c.width / double(c.characters);
        }
        s += e;
        --left;
    }
    // A closing glyph without characters, such as a hyphen, isn't reached by counting characters,
    // so its width is added once the walk stands before it.
    if (n > 0 && g == n - 1 && !run[g].isPartial && run[g].characterCount == 0) s += run[g].advance;
    const Point o = origin();
    // Right-to-left runs measure from the right end: with origin 10, width 30 and a walk of 12 the
    // edge is at 28, where a left-to-right run has 22.
    return isRightToLeft() ? Point{o.x + advance().width - s, o.y} : Point{o.x + s, o.y};
}

std::vector<Rect> TQCGStrike::getSelectionRegion(Range range, TQSelectionRegionOptions options) const {
    if (!rangeRelevantToStrike(range, options.leadingEdge)) return {};
    double x1, x2;
    if (range.length != 0) {
        x1 = getCharacterEdgePosition({range.location, true}).x;
        x2 = getCharacterEdgePosition({range.location + range.length, false}).x;
        // In a right-to-left run the later character lies further left, and the rectangle needs
        // its left side first.
        if (isRightToLeft()) std::swap(x1, x2);
    } else {
        if (logicalLength() == 0) return {};
        // An empty range gives a caret one point wide, on the side of the edge towards which the
        // text runs.
        const double p = getCharacterEdgePosition({range.location, options.leadingEdge}).x;
        x1 = isRightToLeft() ? p - 1 : p;
        x2 = isRightToLeft() ? p : p + 1;
    }
    const double y = origin().y;
    // Height 0 leaves the vertical extent to the caller; the baseline shift is left out for the
    // same reason.
    if (options.unifyHeight) return {MakeRect(x1, y, x2 - x1, 0)};
    if (glypherFlags_ & kTQGlypherGraphicObjectRendering) {
        // A graphic placed off the baseline starts at its own position, and the height shrinks by
        // as much, so the top stays at the ascent.
        const auto* placed = dynamic_cast<const TQVerticallyPlacedGlypher*>(glypher_.get());
        const double v = placed ? placed->verticalPosition() : 0;
        return {MakeRect(x1, y + baselineShift() + v, x2 - x1, fontMetrics().ascent - v)};
    }
    return {MakeRect(x1, y + baselineShift(), x2 - x1, fontMetrics().ascent)};
}

TQCharacterEdge TQCGStrike::hitTestStrike(Point point, bool) const {
    const TQStrikeGlyphs run = glyphs();
    const Point o = origin();
    const double width = advance().width;
    const std::uint64_t location = logicalOffset();
    if (glypherFlags_ & kTQGlypherSelfHitTestingMarker) {
        // The glypher gets the shifted origin, the place where it is drawn, and a miss is told
        // apart from an edge by kTQStrikeMiss.
        if (glypher_->hitTestPoint(point, {o.x, o.y + baselineShift()}, fontSize_, isRightToLeft()))
            return {location, true};
        return {kTQStrikeMiss, false};
    }
    // Turned into a distance from the start of the text, so the rest needs no regard for
    // direction.
    double d = point.x - o.x;
    if (isRightToLeft()) d = width - d;
    if (d < 0) return {location, true};
    if (d >= width) return {location + logicalLength(), false};
    std::uint64_t k = 0;
    // Characters of a cluster begun in the strike before are counted but have no width here.
    std::size_t g = skipLeadingInsideGlyphs(&k);
    const std::size_t n = run.size();
    double h = 0;
    while (g < n) {
        const Cluster c = clusterAt(g);
        // clusterAt has already moved g, so g >= n means the last cluster; it takes a point that
        // rounding in the sums has left over.
        if ((h <= d && d < h + c.width) || g >= n) {
            // The nearer side of the cluster wins: for one from 10 to 18, a distance of 13 gives
            // its leading edge and 15 its trailing one. A hit thus lands on a cluster's bounds,
            // not within it.
            if (d < h + c.width / 2) return {location + k, true};
            return {location + k + c.characters, false};
        }
        k += c.characters;
        h += c.width;
    }
    TQLog_imp(1, QStringLiteral("pixelToChar: Should Never get here"));
    return {location + k, false};
}

const TQStrike* TQCGStrike::lineStrikeAtOffset(std::uint64_t) const {
    TQLog_imp(1, QStringLiteral("TQCGStrike: lineStrikeAtOffset: should never get here"));
    return nullptr;
}

void TQCGStrike::addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                                     TQRenderingDelegate* delegate) const {
    // The strike's origin is relative to the translation, so the two are added; the baseline shift
    // is not included.
    glypher_->addViewFeatureZones(zones, {viewTranslation.x + origin().x, viewTranslation.y + origin().y}, fontSize_,
                                  delegate);
}

void TQCGStrike::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const {
    glypher_->setupPDFAnchorsAndLinksWithContext(context, fontSize_,
                                                 {translation.x + origin().x, translation.y + origin().y});
}

}  // namespace kavrit
