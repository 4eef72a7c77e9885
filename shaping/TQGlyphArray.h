#pragma once
// The flat data structure of shaping: a growable array of glyph records plus a table of run
// attributes to which every glyph refers by index, and the module of plain functions that create,
// grow, edit and measure them (GG_ for glyph arrays, GRA_ for run-attribute tables, TQGG for single
// records). Arrays are made by GG_Alloc and freed by GG_Dispose (nothing for null); TQGlyphArrayRef
// holds one for a scope.
//
// Every function runs on the calling thread; the spare buffers that GG_Dispose keeps for the next
// GG_Alloc are per thread, so arrays may be made, edited and disposed on any thread (one thread
// at a time per array). An index outside the array or its run table, or a glyph naming a run the
// table does not hold, is the caller's fault: debug builds stop on it (TQInvariantViolated),
// release builds change nothing and answer 0, false or null. Three refusals are logged instead and
// change nothing: a length beyond the count (GG_ShortenToLength, also on the console), fewer than
// two glyphs for GG_OneToMany ("GG_OneToMany ilegal count") and a damaged component
// (GG_FindComponantStart, answering the glyph itself).

#include "shaping/TQGlypher.h"

#include "shaping/opentype/TQOpenTypeValues.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace kavrit {

// "All bits set": the none of glyph indexes.
inline constexpr std::uint64_t kTQNoGlyphIndex = ~std::uint64_t(0);

// Special code points of glyph records.
inline constexpr std::uint32_t kTQHiddenTextGlyphCharacter = 0xF40E;
inline constexpr std::uint32_t kTQSlopGlyphCharacter = 0xF40F;
inline constexpr std::uint32_t kTQSpacerGlyphCharacter = 0xF410;
inline constexpr std::uint32_t kTQStoryPointMarkerGlyphCharacter = 0xF41B;
inline constexpr std::uint32_t kTQRTLSoftHyphenCharacter = 0xF41C;
inline constexpr std::uint32_t kTQRTLSoftHyphenAfterHebrewCharacter = 0xF41D;
inline constexpr std::uint32_t kTQInlineStringGlyphCharacter = 0xF700;

// Special glyph identifiers; every other value is a glyph of the glypher.
enum : std::uint16_t {
    kTQGIDObject = 1,  // tab, U+FFFC, inline objects drawn whole by their glypher
    kTQGIDSlop = 0xFFE3,
    kTQGIDSpacer = 0xFFE4,
    kTQGIDInlineContainer = 0xFFE5,
    kTQGIDAlternateEndOfText = 0xFFE6,
    kTQGIDSqueezedColumnBreak = 0xFFE7,
    kTQGIDSqueezedSectionBreak = 0xFFE8,
    kTQGIDSqueezedPageStyleBreak = 0xFFE9,
    kTQGIDSoftHyphen = 0xFFEA,
    kTQGIDPageBreak = 0xFFEB,
    kTQGIDParagraphEnd = 0xFFEC,
    kTQGIDLineBreak = 0xFFED,
    kTQGIDFirstActiveTab = 0xFFEE,  // 0xFFF4 minus the leader type
    kTQGIDActiveTab = 0xFFF4,
    kTQGIDFirstFixedSpace = 0xFFF5,  // U+202F, U+200A, U+2009, U+2003, U+2002 up to 0xFFF9
    kTQGIDStretched = 0xFFFA,
    kTQGIDSqueezed = 0xFFFB,
    kTQGIDZeroWidth = 0xFFFC,
    kTQGIDHidden = 0xFFFD,
    kTQGIDNoteSymbol = 0xFFFE,
    kTQGIDNoGlyph = 0xFFFF,
};

// Contextual form types of fGlyphContextualFormType (4 to 6 are Syriac Alaph's).
enum : std::uint16_t {
    kTQFormInitial = 0,
    kTQFormMedial = 1,
    kTQFormFinal = 2,
    kTQFormIsolated = 3,
    kTQFormAlaphFinal2 = 4,
    kTQFormAlaphFinal3 = 5,
    kTQFormAlaphMedial2 = 6,
};

// Design units (fInt) while OpenType positioning runs, points (fFloat) afterwards.
union TQGlyphPosition {
    double fFloat;
    std::int64_t fInt;
};

// Fields by size, widest first, so that the record has no padding: a paragraph holds one a
// character. Indexes within an array and its run table are 32-bit (an array of four billion
// glyphs would take hundreds of gigabytes).
struct TQGlyphRecord {
    std::uint64_t fGlyphOffset = 0;            // model offset of the first character behind the glyph
    const TQGlypher* fGlyphGlypher = nullptr;  // kept alive by the glyph array (GG_RetainGlypher)
    double fGlyphScale = 0;
    double fGlyphKashidaExtension = 0;
    TQGlyphPosition fGlyphX{0};  // advance of a base glyph, offset from its base for a mark
    TQGlyphPosition fGlyphY{0};
    TQGlyphPosition fGlyphTrackingExtra{0};
    double fGlyphYExtra = 0;
    std::uint32_t fGlyphUnicode = 0;
    std::uint32_t fGlyphScript = 0;  // OpenType script tag
    std::uint32_t fGlyphRunIndex = 0;
    std::uint32_t fClusterSize = 0;
    std::uint32_t fOffsetInsideCluster = 0;  // 0 for a base glyph
    std::uint32_t fBaseIndex = 0;
    std::uint32_t fGlyphIsPartial : 1 = 0;
    // Ordinary glyph: UTF-16 units behind it; partial glyph: glyphs in its component.
    std::uint32_t fGlyphCharacterCount : 31 = 0;
    std::uint16_t fGlyphDefinition = 0;
    std::int16_t fGlyphDirection = 0;  // bidirectional class (TQBidiAlgorithm.h)
    std::int16_t fGlyphJoiningClass = 0;
    std::int16_t fGlyphDirLevel = 0;
    std::uint16_t fGlyphContextualFormType = kTQFormIsolated;
    std::uint16_t fGlyphGID = 0;
    std::uint8_t fGlyphCanBreakLineBefore : 1 = 0;
    std::uint8_t fGlyphIsMarker : 1 = 0;
    std::uint8_t fGlyphMarkedForStretch : 1 = 0;
    std::uint8_t fGlyphMarkedForKashida : 1 = 0;
    std::uint8_t fGlyphUsingSubstituteFont : 1 = 0;
    std::uint8_t fForceBreakBefore : 1 = 0;
};

// One entry of the run-attribute table, copied by value.
struct TQGlyphRunAttributes {
    std::int32_t fillType = 0;
    TQRGBColor fillColor;
    std::int32_t strokeType = 0;
    TQRGBColor strokeColor;
    double strokeWeight = 0;
    std::int32_t lineType = 0;
    std::int32_t lineStrokeType = 0;
    TQRGBColor lineStrokeColor;
    double lineStrokeWeight = 0;
    std::int32_t backgroundType = 0;
    TQRGBColor backgroundColor;
    std::uint64_t characterInsertionDeletionAuthorID = 0;
    std::int32_t characterInsertionDeletionType = 0;
    double baselineShift = 0;
    TQFontMetrics fontMetrics;
    std::int32_t direction = 0;  // 0 default, 1 left to right, 2 right to left
    std::int32_t supersubType = 0;
    std::int32_t markerType = 0;
    bool spellingMark = false;
    bool kashida = false;
    bool ligatures = false;
    std::uint32_t opentypeFeatures = 0;
    std::uint32_t openTypeLanguage = 0;  // "!!!!": the script's default language
    std::int32_t caseType = 0;
    // Attributes of the inline element whose display text the run is; retained by the table.
    const Dictionary* inlineDictionary = nullptr;
    std::uint64_t inlineStartOffset = 0;
    std::int64_t tracking = 0;
    bool isHyperlink = false;
    bool isExpandedStoryPoint = false;
    friend bool operator==(const TQGlyphRunAttributes&, const TQGlyphRunAttributes&) = default;
};

struct TQGlyphRunAttributesTable {
    TQGlyphRunAttributes* fRuns = nullptr;
    std::uint64_t fCount = 0;
    std::uint64_t fCapacity = 0;
    // Every inline dictionary an entry refers to, once, in the order of their first entries; the
    // set finds one in constant time (a paragraph of many inline elements has one each).
    std::vector<Ref<const Dictionary>> fInlineDictionaries;
    std::unordered_set<const Dictionary*> fInlineDictionarySet;
    // The last run GRA_AddTableRenderingRunAtIndex added (bands share it while it is equal).
    std::uint64_t fLastTableRun = UINT64_MAX;
};

struct TQGlyphArray {
    TQGlyphRecord* fGlyphs = nullptr;
    std::uint64_t fCapacity = 0;
    std::uint64_t fCount = 0;
    bool fExactBuffer = false;  // sized by packing; never returned to the spare buffers
    bool fOwnsRunAttributes = false;
    TQGlyphRunAttributesTable* fRunAttributes = nullptr;
    std::int32_t fBaseDirection = 0;    // 0 left to right, 3 right to left
    std::int32_t fPushedDirection = 0;  // override of the last pushed glyph: 0 none, 1 LTR, 2 RTL
    std::vector<Ref<const TQGlypher>> fGlyphers;
    bool fBreakBeforeNextCharacter = false;
    bool fHasAnnotations = false;
    bool fScriptsResolved = false;
    bool fPositionAsRTL = false;
    std::int64_t fRunAdvance = 0;
    std::int64_t fRunRise = 0;
    std::uint64_t fPositionStart = 0;
    std::uint64_t fPositionEnd = 0;
    std::uint64_t fAdjustedThrough = 0;
    std::int64_t fPendingXAdjustment = 0;
    std::int64_t fPendingYAdjustment = 0;
    std::uint64_t fCachedGlyphOffset = 0;
    std::uint64_t fCachedCharacterOffset = 0;
    // Glyphs that substitution may still add to the run being shaped, across all its features;
    // kTQUnlimitedGlyphGrowth until substitution first grows the array outside run shaping, which
    // then allows it kGGMaxSubstitutionGrowth times its length of then (until all glyphs go).
    std::int64_t fGrowthAllowance = -1;
};

inline constexpr std::int64_t kTQUnlimitedGlyphGrowth = -1;
inline constexpr std::uint64_t kGGMaxSubstitutionGrowth = 64;

// The attributes of the glyph's run; nullptr when the array has no table or no such run.
inline const TQGlyphRunAttributes* GG_RunAttributesOfGlyph(const TQGlyphArray* array, const TQGlyphRecord& glyph) {
    const TQGlyphRunAttributesTable* table = array->fRunAttributes;
    return table && glyph.fGlyphRunIndex < table->fCount ? &table->fRuns[glyph.fGlyphRunIndex] : nullptr;
}

// ---- Font metrics are in TQGlypher.h (ScaleMetrics, EqualFontMetrics). -------------------------

// ---- Creation and buffers ---------------------------------------------------------------------

// Records of a new buffer, and the least step by which arrays grow; a full array grows by half its
// capacity at least, so that appending and inserting take amortised constant time per glyph
// beyond the move of the glyphs after the insertion.
inline constexpr std::uint64_t kGGInitialCapacity = 1024;
inline constexpr std::uint64_t kGGGrowth = 256;
// Spare buffers kept per thread, and the largest kept (a long paragraph's buffer is freed, not
// held for arrays that need a fraction of it).
inline constexpr std::uint64_t kGGMaxSpareBuffers = 256;
inline constexpr std::uint64_t kGGMaxSpareCapacity = 16 * kGGInitialCapacity;

TQGlyphArray* GG_Alloc();
void GG_Dispose(TQGlyphArray* array);
// Spare buffers the calling thread holds.
std::uint64_t GG_SpareBufferCount();
// Disposes the current table if owned and installs another.
void GG_SetAttributes(TQGlyphArray* array, TQGlyphRunAttributesTable* table, bool owns);
void GG_RetainGlypher(TQGlyphArray* array, const TQGlypher* glypher);
// A new, independent array of copies of glyphs [first, end) with a compact table of the runs they
// use, in order of first use; dropInlineDictionaries clears the copied runs' inline dictionaries
// and start offsets (the element's own: pieces of alike elements are then equal).
TQGlyphArray* GG_PackRangeWithAttributes(const TQGlyphArray* array, std::uint64_t first, std::uint64_t end,
                                         bool dropInlineDictionaries);
TQGlyphArray* GG_PackWithAttributes(const TQGlyphArray* array);
// Makes array take source's run table (into the array's own, kept when source has none), its
// glyphers and its state, and count records whose contents are the caller's to write (answered;
// null for a null array); the array's cache of offsets is reset. An array marked fExactBuffer grows
// to exactly count records.
TQGlyphRecord* GG_AssignStateWithAttributes(TQGlyphArray* array, const TQGlyphArray* source, std::uint64_t count);

struct TQGlyphArrayDisposer {
    void operator()(TQGlyphArray* array) const { GG_Dispose(array); }
};
using TQGlyphArrayRef = std::unique_ptr<TQGlyphArray, TQGlyphArrayDisposer>;

// ---- Editing ----------------------------------------------------------------------------------

void GG_AppendGlyph(TQGlyphArray* array, const TQGlyphRecord& record);
void GG_InsertGlyphSlots(TQGlyphArray* array, std::uint64_t index, std::uint64_t n);
void GG_InsertGlyph(TQGlyphArray* array, const TQGlyphRecord& record, std::uint64_t index);
void GG_RemoveGlyphs(TQGlyphArray* array, std::uint64_t index, std::uint64_t n);
void GG_ShortenToLength(TQGlyphArray* array, std::uint64_t length);
void GG_RemoveAllGlyphs(TQGlyphArray* array);
// Adds n to the last glyph's character count; raises an internal inconsistency for an empty array
// or a partial last glyph.
void GG_InflateLastGlyph(TQGlyphArray* array, std::uint64_t n);
// Sets the code point and the glypher's glyph for it (0xFFFF becomes 0).
void GG_SetGlyphUnicode(TQGlyphArray* array, std::uint64_t index, std::uint32_t codePoint);
// Sets only the glyph, as the glypher maps the code point.
void GG_OverrideGIDWithGIDOfUnicode(TQGlyphArray* array, std::uint64_t index, std::uint32_t codePoint);
// One glyph becomes n (at least 2) glyphs; character counts are kept.
void GG_OneToMany(TQGlyphArray* array, std::uint64_t index, std::uint64_t n);
// Glyph index (of the array as it is) becomes n (at least 2) glyphs.
struct TQGlyphExpansion {
    std::uint64_t index = 0;
    std::uint64_t n = 0;
};
// Every expansion (indexes ascending) as GG_OneToMany of each in turn (at its index moved by the
// glyphs the ones before it added), in one pass over the array when no glyph is partial.
void GG_OneToManyEach(TQGlyphArray* array, const std::vector<TQGlyphExpansion>& expansions);
// Each component of partial glyphs in [start, end) keeps at most `most` (at least 1) of its
// glyphs, its first ones (one kept is an ordinary glyph of its character), in one pass; answers
// the glyphs removed.
std::uint64_t GG_CutComponents(TQGlyphArray* array, std::uint64_t start, std::uint64_t end, std::uint64_t most);
// The largest cut of at most `most` glyphs a component at which [start, end) would hold at most
// `limit` glyphs; 1 when none does.
std::uint64_t GG_ComponentCutWithin(const TQGlyphArray* array, std::uint64_t start, std::uint64_t end,
                                    std::uint64_t most, std::uint64_t limit);
// Glyphs [index, index + n) become one glyph; character counts are kept.
void GG_ManyToOne(TQGlyphArray* array, std::uint64_t index, std::uint64_t n);
// Joins glyph second to glyph first across the glyphs between them, which move one slot later.
void GG_Ligate(TQGlyphArray* array, std::uint64_t first, std::uint64_t second);
void GG_ChangeOffsetsRelativeTo(TQGlyphArray* array, std::uint64_t delta);
// Takes n glyphs of the run's growth allowance (made first when there is none, above): true when
// that many are left, else false and nothing is taken.
bool GG_TakeGrowth(TQGlyphArray* array, std::uint64_t n);
// Gives back n glyphs that substitution merged away.
void GG_ReturnGrowth(TQGlyphArray* array, std::uint64_t n);

// The glyphs of an array from an index on, set aside while the glyphs before them are edited, so
// that a glyph added or removed there moves only the glyphs left in the array. They come back in
// order at its end (bringBack), the rest when the tail is destroyed. Its buffer is the thread's,
// kept for the next tail when small.
class TQGlyphTail {
public:
    explicit TQGlyphTail(TQGlyphArray* array);
    ~TQGlyphTail();
    TQGlyphTail(const TQGlyphTail&) = delete;
    TQGlyphTail& operator=(const TQGlyphTail&) = delete;
    // Sets aside the glyphs from index on (after bringing back any still aside).
    void setAside(std::uint64_t from);
    // Appends the next n glyphs set aside (fewer when fewer are left).
    void bringBack(std::uint64_t n);
    std::uint64_t remaining() const { return glyphs_.size() - next_; }

private:
    TQGlyphArray* array_;
    std::vector<TQGlyphRecord> glyphs_;
    std::size_t next_ = 0;
    bool threadBuffer_ = false;
};

// A forward pass's merges of glyphs none of which is partial, each as GG_ManyToOne makes it, with
// the glyphs merged away left as a gap behind the pass that the glyphs after it close once (up to
// the next merge, and the rest at close), so that the pass's merges move each glyph once. While
// it is open the pass reads the array only from its position on, in indexes of the array as it
// was; the glyphs before that position are not yet in place.
class TQGlyphMergeGap {
public:
    explicit TQGlyphMergeGap(TQGlyphArray* array) : array_(array) {}
    ~TQGlyphMergeGap() { close(); }
    TQGlyphMergeGap(const TQGlyphMergeGap&) = delete;
    TQGlyphMergeGap& operator=(const TQGlyphMergeGap&) = delete;
    // Whether glyphs [index, index + n) may merge here: at or past the last merge, in the array,
    // none partial.
    bool canMerge(std::uint64_t index, std::uint64_t n) const;
    // Glyphs [index, index + n) become one glyph; answers its index in the array as it is once
    // the gap is closed.
    std::uint64_t merge(std::uint64_t index, std::uint64_t n);
    // Closes the gap: answers the glyphs it held, by which the indexes of the glyphs after it
    // move down.
    std::uint64_t close() { return size_ > 0 ? closeGap() : 0; }
    std::uint64_t size() const { return size_; }

private:
    std::uint64_t closeGap();

    TQGlyphArray* array_;
    std::uint64_t size_ = 0;   // glyphs merged away
    std::uint64_t moved_ = 0;  // glyphs from here on are where they were
};

// ---- Queries ----------------------------------------------------------------------------------

std::uint64_t GG_FindComponantStart(const TQGlyphArray* array, std::uint64_t index);
std::uint64_t GG_CountCharactersInRange(const TQGlyphArray* array, std::uint64_t index, std::uint64_t n);
std::uint64_t GG_CharacterCount(const TQGlyphArray* array);
std::uint64_t GG_CharacterToGlyphOffset(TQGlyphArray* array, std::uint64_t characterOffset);
// kTQNoGlyphIndex unless a glyph starts exactly at the character.
std::uint64_t GG_CharacterToGlyphOffsetIgnoringLigatures(const TQGlyphArray* array, std::uint64_t characterOffset);
void GG_ResetCharacterToGlyphOffsetCache(TQGlyphArray* array);
double GG_CalcAdvance(const TQGlyphArray* array, bool* outHasRealGlyphs);
double GG_CalcAdvanceInRange(const TQGlyphArray* array, std::uint64_t index, std::uint64_t n);
bool GG_CanLigateGlyph(const TQGlyphArray* array, std::uint64_t index);
// Whether glyph index starts another glyph-run strike than the glyph before it: another glypher,
// size, direction level, substitute font or drawn run attributes, or both lengthened by kashida by
// different extensions.
bool GG_ShouldBreakStyleBeforeGlyph(const TQGlyphArray* array, std::uint64_t index);
// A glyph the line's kashida justification lengthened: its fill is drawn over its extension.
inline bool GG_IsLengthenedByKashida(const TQGlyphRecord& glyph) {
    return glyph.fGlyphMarkedForKashida && glyph.fGlyphKashidaExtension != 0;
}
// The end of the glyph-run strike starting at glyph start: the next style break, or the next glyph
// lengthened by another extension than the run's lengthened glyphs, so that a run of a justified
// line of Arabic holds its lengthened letters with the others.
std::uint64_t GG_StrikeRunEnd(const TQGlyphArray* array, std::uint64_t start);

// ---- Glyph utilities of the line setter -------------------------------------------------------

double TQGGSqweeze(TQGlyphRecord* glyph);
double TQGGRemoveTrackingExtra(TQGlyphRecord* glyph);
bool TQGGIsActiveTab(const TQGlyphRecord* glyph);
void TQGGSetTabWidth(TQGlyphRecord* glyph, std::int16_t dirLevel, std::uint16_t leaderCode, double width);
void TQGGStreachLineBreak(TQGlyphRecord* glyph, double width);
void TQGGStreachGlyph(TQGlyphRecord* glyph, double width);
void TQGGMakeHidden(TQGlyphRecord* glyph);
void TQGGMakeSpacer(TQGlyphRecord* record, std::uint64_t offset, std::int16_t dirLevel, double width);
void TQGGMakeSlop(TQGlyphRecord* record, std::uint64_t offset, std::int16_t dirLevel, double width);
// Squeezes the white space before end (down to start) and removes the trailing tracking; answers
// the width freed and reports the new end. A negative limit squeezes all.
double GG_SqueezeWhiteSpaceAndRemoveTrackingForSegment(TQGlyphArray* array, std::uint64_t start, std::uint64_t end,
                                                       std::int16_t dirLevel, std::uint64_t* outNewEnd, double limit);

// ---- Run attributes ---------------------------------------------------------------------------

// Room for that many runs (at least one) before the table grows.
TQGlyphRunAttributesTable* GRA_Alloc(std::uint64_t capacity = 4);
void GRA_Dispose(TQGlyphRunAttributesTable* table);
void GRA_RetainInlineDict(TQGlyphRunAttributesTable* table, const Dictionary* dictionary);
std::uint64_t GRA_Append(TQGlyphRunAttributesTable* table, const TQGlyphRunAttributes& entry);
std::uint64_t GG_StartNewRun(TQGlyphArray* array, const TQGlyphRunAttributes& entry);
std::uint64_t GRA_DuplicateAttributesAtIndexWithFontMetrics(TQGlyphRunAttributesTable* table, std::uint64_t index,
                                                            const TQFontMetrics& metrics);
std::uint64_t GRA_AddTableRenderingRunAtIndex(TQGlyphRunAttributesTable* table, std::uint64_t index,
                                              const TQGlypher* glypher);
// Defaults of every field but supersubType, which keeps the entry's value.
void GRA_FillDefaultAttributes(TQGlyphRunAttributes* entry, const TQFontMetrics& metrics);
void GRA_RemoveAllRuns(TQGlyphRunAttributesTable* table);
bool GRA_CanFormLigatureAcrossRuns(const TQGlyphRunAttributesTable* table, std::uint64_t a, std::uint64_t b);
bool GRA_CanFormStrikeAcrossRuns(const TQGlyphRunAttributesTable* table, std::uint64_t a, std::uint64_t b);

// ---- Positioning support (design units) -------------------------------------------------------

void GG_AdjustToPosition(TQGlyphArray* array, std::uint64_t index);
// values: signed 16-bit numbers of an OpenType value record, present by format bit (1 x placement,
// 2 y placement, 4 x advance, 8 y advance, 0x10 to 0x80 device offsets, which are passed over).
void GG_AdjustPositionAndAdvance(TQGlyphArray* array, std::uint64_t index, std::uint16_t formatBits,
                                 const std::int16_t* values);
// Anchors are OpenType anchor tables in native byte order: format, then signed x and y.
void GG_AlignAnchorPoints(TQGlyphArray* array, std::uint64_t baseIndex, std::uint64_t markIndex,
                          const std::uint16_t* baseAnchor, const std::uint16_t* markAnchor);
void GG_SetNextPos(TQGlyphArray* array, std::int64_t advance, std::int64_t rise, std::uint64_t start,
                   std::uint64_t end);
void GG_SetPositionAsRTL(TQGlyphArray* array, bool flag);

}  // namespace kavrit
