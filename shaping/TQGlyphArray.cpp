/*
 * Edits a growable array of glyph records in place, together with the table of run attributes that
 * the records name by index. Splitting and merging move whole records and rewrite their character
 * counts, so that characters can still be counted and found from the glyphs; edits that move
 * glyphs also drop the cached character-to-glyph pair. Positioning is lazy: GG_SetNextPos opens a
 * range, adjustments gather as pending sums, and GG_AdjustToPosition at the end of the range
 * writes them out. Buffers of disposed arrays wait on a stack of the disposing thread for the next
 * GG_Alloc.
 */
#include "shaping/TQGlyphArray.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Invariant.h"
#include "platform/foundation/StringFormat.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

namespace kavrit {

// Records are moved by realloc, memcpy and memmove, which is defined only for a trivially copyable
// type. A member with a destructor, such as an owning reference, would break these moves; hence
// the glyphers a record points to are held by the array instead.
static_assert(std::is_trivially_copyable_v<TQGlyphRecord>);
static_assert(sizeof(TQGlyphRecord) <= 112, "a glyph record without padding");
// The run table is made with calloc and grown with realloc, so the same holds for its entries;
// their inline dictionaries are kept by the table beside them.
static_assert(std::is_trivially_copyable_v<TQGlyphRunAttributes>);

namespace {

// ---- Spare buffers, one stack per thread ------------------------------------------------------

struct SpareBuffer {
    // Owned by the stack until GG_Alloc pops it or the thread ends.
    TQGlyphRecord* buffer;
    // Counted in records, not bytes.
    std::uint64_t capacity;
};

// Whether the thread's stack exists: arrays disposed by destructors that run after it (other
// thread-local objects, or static objects on the main thread) free their buffers directly.
enum class SpareStackState : unsigned char { unborn, alive, gone };
// A plain value with constant initialization and no destructor, so it can still be read while the
// thread's other objects are being destroyed.
thread_local constinit SpareStackState tSpareStackState = SpareStackState::unborn;

// Its constructor and destructor record its lifetime in tSpareStackState, which spareStack reads
// before it touches the object.
struct SpareBuffers {
    std::vector<SpareBuffer> stack;
    SpareBuffers() { tSpareStackState = SpareStackState::alive; }
    ~SpareBuffers() {
        // Set before the buffers go, so that an array disposed from here on frees its buffer
        // directly instead of pushing it onto a dying vector.
        tSpareStackState = SpareStackState::gone;
        for (const SpareBuffer& b : stack) std::free(b.buffer);
    }
};

thread_local SpareBuffers tSpareBuffers;

// The thread's stack of spare buffers; null once it has been destroyed.
std::vector<SpareBuffer>* spareStack() {
    // Naming tSpareBuffers after its destruction would be undefined, so the state is asked first.
    // In the unborn state the line below constructs the stack on its first use in the thread.
    if (tSpareStackState == SpareStackState::gone) return nullptr;
    return &tSpareBuffers.stack;
}

// Room for n records, left uninitialized: the caller must write a record before anything reads it.
// Zero gives null, so an empty packed array holds no buffer.
TQGlyphRecord* allocateRecords(std::uint64_t n) {
    if (n == 0) return nullptr;
    void* p = std::malloc(n * sizeof(TQGlyphRecord));
    if (!p) throw std::bad_alloc();
    return static_cast<TQGlyphRecord*>(p);
}

// Grows by half the capacity, or by kGGGrowth if that is more, which keeps repeated appends cheap.
// From 1000, with kGGGrowth no more than 500, a need of 1001 gives 1500, and a need of 3000 gives
// 3000 + kGGGrowth. The records may move, so pointers and references into fGlyphs must be taken
// again afterwards.
void reserveRecords(TQGlyphArray* array, std::uint64_t needed) {
    if (needed <= array->fCapacity) return;
    std::uint64_t capacity = array->fCapacity + std::max(kGGGrowth, array->fCapacity / 2);
    if (capacity < needed) capacity = needed + kGGGrowth;
    // Held in p first: when realloc fails the old block is still valid, and the array keeps its
    // buffer and capacity as the exception leaves.
    void* p = std::realloc(array->fGlyphs, capacity * sizeof(TQGlyphRecord));
    if (!p) throw std::bad_alloc();
    array->fGlyphs = static_cast<TQGlyphRecord*>(p);
    array->fCapacity = capacity;
}

// A caller's misuse of an array or table (an index outside it, a glyph naming a run it does not
// hold): debug builds stop on it; release builds go on, and the caller changes nothing.
template <class Describe>
void misused(Describe describe) {
    // The message is formatted only in builds that check invariants, so callers pass a lambda and
    // the others pay nothing for it.
    if constexpr (kTQCheckInvariants) TQInvariantViolated(describe().toUtf8().constData());
}

// Whether glyphs [index, index + n) lie inside the array.
bool inArray(const char* function, const TQGlyphArray* array, std::uint64_t index, std::uint64_t n) {
    // Compares n with the room left instead of testing index + n, which could wrap; the test
    // before it keeps the subtraction from going below zero. An index equal to fCount passes with
    // n = 0, which is how an insertion at the end is allowed.
    if (array && index <= array->fCount && n <= array->fCount - index) return true;
    misused([&] {
        return TQFormat(QStringLiteral("%1: glyphs %2 to %3 outside an array of %4"), function, index, index + n,
                        array ? array->fCount : 0);
    });
    return false;
}

// A structural edit moves glyphs under the cached character-to-glyph pair.
void invalidateCache(TQGlyphArray* array) {
    // Glyph 0 at character 0 is true of any array, so the next lookup simply walks from the start.
    array->fCachedGlyphOffset = 0;
    array->fCachedCharacterOffset = 0;
}

// Writes the pair that the character bookkeeping rests on. For an ordinary glyph the count is its
// number of characters; for a partial glyph it is the number of glyphs in its component, which
// together stand for one character. The count is kept to 31 bits.
void setCount(TQGlyphRecord& g, bool partial, std::uint64_t count) {
    g.fGlyphIsPartial = partial ? 1 : 0;
    g.fGlyphCharacterCount = static_cast<std::uint32_t>(count & 0x7FFFFFFF);
}

// Glyphs [from, to) become one component of their number, or one ordinary glyph of one character.
void makeComponent(TQGlyphArray* array, std::uint64_t from, std::uint64_t to) {
    const std::uint64_t size = to - from;
    // Three glyphs each become partial with count 3. Since every member carries the size,
    // GG_FindComponantStart can work from any of them.
    for (std::uint64_t i = from; i < to; ++i) setCount(array->fGlyphs[i], size > 1, size > 1 ? size : 1);
}

// One past the last glyph of the component holding index: for a component of 3 that starts at 4,
// index 5 gives 4 + 3 = 7. The result is held to fCount in case the count names more glyphs than
// the array has.
std::uint64_t componentEnd(const TQGlyphArray* array, std::uint64_t index) {
    const TQGlyphRecord& g = array->fGlyphs[index];
    if (!g.fGlyphIsPartial) return index + 1;
    return std::min<std::uint64_t>(array->fCount, GG_FindComponantStart(array, index) + g.fGlyphCharacterCount);
}

bool colorsEqual(const TQRGBColor& a, const TQRGBColor& b) { return TQGRBColorEqual(a, b); }

// Fields that both the ligature and the strike test compare.
bool sharedRunFieldsEqual(const TQGlyphRunAttributes& a, const TQGlyphRunAttributes& b) {
    // ligatures and caseType are left out on purpose of this comparison:
    // GRA_CanFormLigatureAcrossRuns adds them, so two runs that differ just there can share a
    // strike but not a ligature.
    return a.supersubType == b.supersubType && a.markerType == b.markerType && a.direction == b.direction &&
           a.baselineShift == b.baselineShift && a.inlineDictionary == b.inlineDictionary && a.fillType == b.fillType &&
           colorsEqual(a.fillColor, b.fillColor) && a.strokeType == b.strokeType && a.strokeWeight == b.strokeWeight &&
           colorsEqual(a.strokeColor, b.strokeColor) && a.lineType == b.lineType &&
           a.lineStrokeType == b.lineStrokeType && a.lineStrokeWeight == b.lineStrokeWeight &&
           colorsEqual(a.lineStrokeColor, b.lineStrokeColor) && a.backgroundType == b.backgroundType &&
           colorsEqual(a.backgroundColor, b.backgroundColor) &&
           a.characterInsertionDeletionType == b.characterInsertionDeletionType &&
           a.characterInsertionDeletionAuthorID == b.characterInsertionDeletionAuthorID &&
           EqualFontMetrics(a.fontMetrics, b.fontMetrics);
}

// Whether runs a and b lie inside the table.
bool runsInTable(const char* function, const TQGlyphRunAttributesTable* table, std::uint64_t a, std::uint64_t b) {
    // Callers with a single run pass its index twice. A null table fails like an index out of
    // range.
    if (table && a < table->fCount && b < table->fCount) return true;
    misused([&] {
        return TQFormat(QStringLiteral("%1: runs %2 and %3 outside a table of %4"), function, a, b,
                        table ? table->fCount : 0);
    });
    return false;
}

// Answers 0 both for a record without a glypher and for a character its glypher has no glyph for,
// so that kTQGIDNoGlyph is not stored in a record.
std::uint16_t glyphOf(const TQGlyphRecord& g, std::uint32_t codePoint) {
    if (!g.fGlyphGlypher) return 0;
    const std::uint16_t gid = g.fGlyphGlypher->getGlyphID(codePoint);
    return gid == kTQGIDNoGlyph ? std::uint16_t(0) : gid;
}

}  // namespace

// ---- Creation and buffers ---------------------------------------------------------------------

TQGlyphArray* GG_Alloc() {
    auto* array = new TQGlyphArray;
    // A reused buffer still holds the records of its former array; what lies at fCount and beyond
    // has no meaning and is never cleared.
    std::vector<SpareBuffer>* spares = spareStack();
    if (spares && !spares->empty()) {
        array->fGlyphs = spares->back().buffer;
        array->fCapacity = spares->back().capacity;
        spares->pop_back();
    } else {
        array->fGlyphs = allocateRecords(kGGInitialCapacity);
        array->fCapacity = kGGInitialCapacity;
    }
    array->fRunAttributes = GRA_Alloc();
    array->fOwnsRunAttributes = true;
    return array;
}

void GG_Dispose(TQGlyphArray* array) {
    if (!array) return;
    std::vector<SpareBuffer>* spares = spareStack();
    // Exactly sized buffers are not kept, since they may be too small to be worth reusing, and the
    // two limits bound what an idle thread holds. The buffer joins the stack of the disposing
    // thread, whichever thread allocated it.
    if (spares && !array->fExactBuffer && array->fGlyphs && spares->size() < kGGMaxSpareBuffers &&
        array->fCapacity <= kGGMaxSpareCapacity)
        spares->push_back({array->fGlyphs, array->fCapacity});
    else
        std::free(array->fGlyphs);
    // A borrowed table stays with its owner.
    if (array->fOwnsRunAttributes) GRA_Dispose(array->fRunAttributes);
    delete array;
}

std::uint64_t GG_SpareBufferCount() {
    const std::vector<SpareBuffer>* spares = spareStack();
    return spares ? spares->size() : 0;
}

// Passing the table the array already has changes just the ownership and does not dispose it. The
// run indices in the glyphs are not rewritten, so they must fit the new table; a table given with
// owns false must outlive its use by the array.
void GG_SetAttributes(TQGlyphArray* array, TQGlyphRunAttributesTable* table, bool owns) {
    if (!array) return;
    if (array->fOwnsRunAttributes && array->fRunAttributes != table) GRA_Dispose(array->fRunAttributes);
    array->fRunAttributes = table;
    array->fOwnsRunAttributes = owns;
}

// Records point to their glyphers without owning them, so the array holds the references. Just the
// last entry is compared: glyphs from A, B and A again leave three entries, which costs a little
// room and keeps nothing alive that would not be anyway.
void GG_RetainGlypher(TQGlyphArray* array, const TQGlypher* glypher) {
    if (!array || !glypher) return;
    // Glyphs arrive in runs of one glypher: the last entry is the usual match.
    if (!array->fGlyphers.empty() && array->fGlyphers.back().get() == glypher) return;
    array->fGlyphers.emplace_back(glypher);
}

// Copies glyphs [first, end) into a new array with its own exactly sized buffer, run table and
// glypher references, so that the source may change or go afterwards. A null array or a bad range
// gives null; an empty range gives an array without a buffer. The caller disposes the result.
TQGlyphArray* GG_PackRangeWithAttributes(const TQGlyphArray* array, std::uint64_t first, std::uint64_t end,
                                         bool dropInlineDictionaries) {
    if (!array || end < first || !inArray("GG_PackRangeWithAttributes", array, first, end - first)) return nullptr;
    auto* packed = new TQGlyphArray;
    const std::uint64_t n = end - first;
    packed->fGlyphs = allocateRecords(n);
    // For an empty range the destination is null, which memcpy must not be given even for zero
    // bytes.
    if (n) std::memcpy(packed->fGlyphs, array->fGlyphs + first, n * sizeof(TQGlyphRecord));
    packed->fCount = packed->fCapacity = n;
    // Keeps GG_Dispose from putting the buffer among the spares, and makes
    // GG_AssignStateWithAttributes grow it to just the size asked for.
    packed->fExactBuffer = true;
    packed->fOwnsRunAttributes = true;
    // A table of the runs the range uses and no more: an inline element's glyphs are packed
    // for each line that shows it, so the slack would be kept once for every one.
    std::vector<std::uint64_t> used;
    // The distinct runs in order of first use: glyphs of runs 7, 7, 3, 7 give {7, 3} and so a
    // table of two. The loop below then renumbers 7 to 0 and 3 to 1.
    for (std::uint64_t i = 0; i < n; ++i)
        if (std::find(used.begin(), used.end(), packed->fGlyphs[i].fGlyphRunIndex) == used.end())
            used.push_back(packed->fGlyphs[i].fGlyphRunIndex);
    packed->fRunAttributes = GRA_Alloc(used.size());
    packed->fBaseDirection = array->fBaseDirection;
    packed->fHasAnnotations = array->fHasAnnotations;
    packed->fScriptsResolved = array->fScriptsResolved;

    std::vector<std::pair<std::uint64_t, std::uint64_t>> renumbered;  // old run index, new one
    for (std::uint64_t i = 0; i < n; ++i) {
        TQGlyphRecord& g = packed->fGlyphs[i];
        auto found = std::find_if(renumbered.begin(), renumbered.end(),
                                  [&](const auto& p) { return p.first == g.fGlyphRunIndex; });
        if (found == renumbered.end()) {
            std::uint64_t newIndex = 0;
            if (array->fRunAttributes && g.fGlyphRunIndex < array->fRunAttributes->fCount) {
                // A copy, so dropping the dictionary leaves the source's table alone. It must be
                // dropped before GRA_Append, which would otherwise retain it in the packed table.
                TQGlyphRunAttributes entry = array->fRunAttributes->fRuns[g.fGlyphRunIndex];
                if (dropInlineDictionaries) {
                    entry.inlineDictionary = nullptr;
                    entry.inlineStartOffset = 0;
                }
                newIndex = GRA_Append(packed->fRunAttributes, entry);
            } else {
                misused([&] {
                    return TQFormat(QStringLiteral("GG_PackRangeWithAttributes: glyph %1 names run %2 of no table"),
                                    first + i, g.fGlyphRunIndex);
                });
            }
            found = renumbered.insert(renumbered.end(), {g.fGlyphRunIndex, newIndex});
        }
        g.fGlyphRunIndex = found->second;
        // Gathered from the records rather than from the source's list, so that glyphers used only
        // outside the range are not kept alive. The whole list is searched, so each is held once.
        if (g.fGlyphGlypher && std::none_of(packed->fGlyphers.begin(), packed->fGlyphers.end(),
                                            [&](const Ref<const TQGlypher>& r) { return r.get() == g.fGlyphGlypher; }))
            packed->fGlyphers.emplace_back(g.fGlyphGlypher);
    }
    return packed;
}

TQGlyphArray* GG_PackWithAttributes(const TQGlyphArray* array) {
    return array ? GG_PackRangeWithAttributes(array, 0, array->fCount, false) : nullptr;
}

namespace {

// The records' room for GG_AssignStateWithAttributes: an array marked fExactBuffer grows to
// exactly n.
void reserveAssigned(TQGlyphArray* array, std::uint64_t n) {
    // An ordinary array grows with slack. One marked exact grows to n and no further, and keeps
    // its buffer if it is already large enough.
    if (!array->fExactBuffer) {
        reserveRecords(array, n);
    } else if (array->fCapacity < n) {
        void* p = std::realloc(array->fGlyphs, n * sizeof(TQGlyphRecord));
        if (!p) throw std::bad_alloc();
        array->fGlyphs = static_cast<TQGlyphRecord*>(p);
        array->fCapacity = n;
    }
}

// Source's run table into the array's own (made to the size of source's for an array marked
// fExactBuffer); no runs for a source without one.
void assignRunTable(TQGlyphArray* array, const TQGlyphArray* source) {
    // A borrowed table must not be overwritten, since others may read it: the array gets one of
    // its own, and GG_SetAttributes leaves the borrowed one undisposed.
    if (!array->fRunAttributes || !array->fOwnsRunAttributes)
        GG_SetAttributes(array,
                         array->fExactBuffer && source->fRunAttributes ? GRA_Alloc(source->fRunAttributes->fCount)
                                                                       : GRA_Alloc(),
                         true);
    TQGlyphRunAttributesTable* table = array->fRunAttributes;
    // Empties the table but keeps its memory, so assigning to the same array again seldom
    // allocates.
    GRA_RemoveAllRuns(table);
    if (const TQGlyphRunAttributesTable* from = source->fRunAttributes) {
        // Runs are appended in their order into an empty table, so each keeps its index and
        // records copied from the source need no renumbering.
        for (std::uint64_t r = 0; r < from->fCount; ++r) GRA_Append(table, from->fRuns[r]);
        // The source may hold dictionaries that no run names, added through GRA_RetainInlineDict,
        // so its whole list replaces what the appends gathered. The set must come with it, as it
        // decides what is retained later.
        table->fInlineDictionaries = from->fInlineDictionaries;
        table->fInlineDictionarySet = from->fInlineDictionarySet;
        table->fLastTableRun = from->fLastTableRun;
    }
}

// Everything of source but its records: the run table (the array's own kept for a source without
// one), glyphers, state.
void assignState(TQGlyphArray* array, const TQGlyphArray* source) {
    if (source->fRunAttributes) assignRunTable(array, source);
    array->fBaseDirection = source->fBaseDirection;
    array->fPushedDirection = source->fPushedDirection;
    // The records the caller is about to copy point to these glyphers, so the references must come
    // along.
    array->fGlyphers = source->fGlyphers;
    array->fBreakBeforeNextCharacter = source->fBreakBeforeNextCharacter;
    array->fHasAnnotations = source->fHasAnnotations;
    array->fScriptsResolved = source->fScriptsResolved;
    array->fPositionAsRTL = source->fPositionAsRTL;
    // The unfinished positioning comes over whole: the range, the pending sums and how far they
    // were applied belong together, and a copy of some of them would move glyphs twice or not at
    // all.
    array->fRunAdvance = source->fRunAdvance;
    array->fRunRise = source->fRunRise;
    array->fPositionStart = source->fPositionStart;
    array->fPositionEnd = source->fPositionEnd;
    array->fAdjustedThrough = source->fAdjustedThrough;
    array->fPendingXAdjustment = source->fPendingXAdjustment;
    array->fPendingYAdjustment = source->fPendingYAdjustment;
    array->fGrowthAllowance = source->fGrowthAllowance;
    invalidateCache(array);
}

}  // namespace

// Prepares array to become a version of source: sets its count, copies the state, and answers the
// records for the caller to fill. The records themselves are not copied, so all count of them must
// be written before any other call reads the array. Assigning an array to itself is refused with
// null, since the run table is emptied before it is copied.
TQGlyphRecord* GG_AssignStateWithAttributes(TQGlyphArray* array, const TQGlyphArray* source, std::uint64_t count) {
    if (!array || !source || array == source) return nullptr;
    reserveAssigned(array, count);
    array->fCount = count;
    assignState(array, source);
    return array->fGlyphs;
}

// ---- Editing ----------------------------------------------------------------------------------

void GG_AppendGlyph(TQGlyphArray* array, const TQGlyphRecord& record) {
    if (!array) return;
    reserveRecords(array, array->fCount + 1);
    // The cached character-to-glyph pair can stay: a glyph added at the end moves none of those
    // before it.
    array->fGlyphs[array->fCount++] = record;
}

// Opens n default records before glyph index for the caller to fill; index may be fCount. With n =
// 0 nothing moves and the cache is kept.
void GG_InsertGlyphSlots(TQGlyphArray* array, std::uint64_t index, std::uint64_t n) {
    if (!inArray("GG_InsertGlyphSlots", array, index, 0) || n == 0) return;
    reserveRecords(array, array->fCount + n);
    std::memmove(array->fGlyphs + index + n, array->fGlyphs + index, (array->fCount - index) * sizeof(TQGlyphRecord));
    for (std::uint64_t i = index; i < index + n; ++i) array->fGlyphs[i] = TQGlyphRecord{};
    array->fCount += n;
    invalidateCache(array);
}

void GG_InsertGlyph(TQGlyphArray* array, const TQGlyphRecord& record, std::uint64_t index) {
    // Checked here as well, because GG_InsertGlyphSlots refuses a bad index without telling its
    // caller, and the store at the end would then write outside the array.
    if (!inArray("GG_InsertGlyph", array, index, 0)) return;
    const TQGlyphRecord copy = record;  // the record may live in the array
    GG_InsertGlyphSlots(array, index, 1);
    array->fGlyphs[index] = copy;
}

// Closes the hole but leaves the counts of the remaining glyphs alone. A caller that removes part
// of a component must rewrite the count in the rest of it, as GG_ManyToOne does, or the component
// can no longer be measured.
void GG_RemoveGlyphs(TQGlyphArray* array, std::uint64_t index, std::uint64_t n) {
    if (!inArray("GG_RemoveGlyphs", array, index, n) || n == 0) return;
    std::memmove(array->fGlyphs + index, array->fGlyphs + index + n,
                 (array->fCount - index - n) * sizeof(TQGlyphRecord));
    array->fCount -= n;
    invalidateCache(array);
}

void GG_ShortenToLength(TQGlyphArray* array, std::uint64_t length) {
    if (!array) return;
    // A greater length would expose records that were never written, so it is logged and ignored.
    if (length > array->fCount) {
        qWarning("GG_ShortenToLength: Bad length");
        TQLog_imp(1, QStringLiteral("GG_ShortenToLength: Bad length %1 for an array of %2"), length, array->fCount);
        return;
    }
    array->fCount = length;
    invalidateCache(array);
}

namespace {

// The buffer of the thread's tails, free while none holds it.
struct TailBuffer {
    // Empty while a tail holds it, as the tail swaps the storage out.
    std::vector<TQGlyphRecord> glyphs;
    // Lets one tail at a time borrow the storage; a second tail alive on the same thread allocates
    // its own.
    bool taken = false;
};
TailBuffer& tailBuffer() {
    thread_local TailBuffer buffer;
    return buffer;
}
// The most glyphs a tail's buffer keeps room for once the tail ends.
constexpr std::size_t kKeptTailGlyphs = 32 * 1024;

}  // namespace

// Keeps just the pointer: the array must outlive the tail, whose destructor appends to it.
TQGlyphTail::TQGlyphTail(TQGlyphArray* array) : array_(array) {}

TQGlyphTail::~TQGlyphTail() {
    // What is still set aside goes back first, so the array is whole again however the scope is
    // left.
    bringBack(remaining());
    if (!threadBuffer_) return;
    TailBuffer& buffer = tailBuffer();
    glyphs_.clear();
    // The glyphs were cleared, so what goes back is empty storage with its room. Larger storage is
    // not handed back and is freed with this object, leaving the thread's vector empty.
    if (glyphs_.capacity() <= kKeptTailGlyphs) buffer.glyphs.swap(glyphs_);
    buffer.taken = false;
}

// Takes the glyphs from index from onward out of the array, so that edits to the front need not
// move them each time. Glyphs still aside from an earlier call are brought back first, so from
// counts over the whole array. If from is at or past the end, nothing is set aside.
void TQGlyphTail::setAside(std::uint64_t from) {
    bringBack(remaining());
    glyphs_.clear();
    next_ = 0;
    if (!array_ || from >= array_->fCount) return;
    // Taken at most once by this tail and kept until its destructor, so later calls reuse the same
    // storage.
    if (TailBuffer& buffer = tailBuffer(); !threadBuffer_ && !buffer.taken) {
        buffer.taken = true;
        threadBuffer_ = true;
        glyphs_.swap(buffer.glyphs);
    }
    // Copied before the array is shortened: the shortened array may overwrite the old records as
    // soon as glyphs are appended.
    glyphs_.assign(array_->fGlyphs + from, array_->fGlyphs + array_->fCount);
    GG_ShortenToLength(array_, from);
}

// Appends the next n glyphs of the tail, or what is left of it if fewer. Of 10 glyphs, setAside(4)
// leaves 4 in the array and 6 aside; bringBack(2) makes the array 6 long with 4 still aside.
void TQGlyphTail::bringBack(std::uint64_t n) {
    n = std::min(n, remaining());
    if (n == 0) return;
    reserveRecords(array_, array_->fCount + n);
    std::memcpy(static_cast<void*>(array_->fGlyphs + array_->fCount), glyphs_.data() + next_,
                n * sizeof(TQGlyphRecord));
    array_->fCount += n;
    next_ += n;
    invalidateCache(array_);
}

void GG_RemoveAllGlyphs(TQGlyphArray* array) {
    if (!array) return;
    array->fCount = 0;
    // Back to the marker for no budget yet, so that the next GG_TakeGrowth sets one from the new
    // contents. The records' buffer is kept for reuse.
    array->fGrowthAllowance = kTQUnlimitedGlyphGrowth;
    array->fGlyphers.clear();
    if (array->fOwnsRunAttributes) GRA_RemoveAllRuns(array->fRunAttributes);
    invalidateCache(array);
}

void GG_InflateLastGlyph(TQGlyphArray* array, std::uint64_t n) {
    if (!array || array->fCount == 0)
        TQRaise(kInternalInconsistencyException, QStringLiteral("GG_InflateLastGlyph no glyph to inflate"));
    TQGlyphRecord& last = array->fGlyphs[array->fCount - 1];
    // A partial glyph's count is the size of its component, not a number of characters, so adding
    // characters to it would damage the component.
    if (last.fGlyphIsPartial)
        TQRaise(kInternalInconsistencyException, QStringLiteral("GG_InflateLastGlyph tried to inflate a partial"));
    setCount(last, false, last.fGlyphCharacterCount + n);
}

void GG_SetGlyphUnicode(TQGlyphArray* array, std::uint64_t index, std::uint32_t codePoint) {
    if (!inArray("GG_SetGlyphUnicode", array, index, 1)) return;
    TQGlyphRecord& g = array->fGlyphs[index];
    g.fGlyphUnicode = codePoint;
    g.fGlyphGID = glyphOf(g, codePoint);
}

// Unlike GG_SetGlyphUnicode, leaves fGlyphUnicode as it is: the record shows the glyph of
// codePoint but still stands for its own character.
void GG_OverrideGIDWithGIDOfUnicode(TQGlyphArray* array, std::uint64_t index, std::uint32_t codePoint) {
    if (!inArray("GG_OverrideGIDWithGIDOfUnicode", array, index, 1)) return;
    TQGlyphRecord& g = array->fGlyphs[index];
    g.fGlyphGID = glyphOf(g, codePoint);
}

namespace {

// The n copies of an ordinary glyph of c characters share its characters.
void shareCharacters(TQGlyphRecord* glyphs, std::uint64_t c, std::uint64_t n) {
    if (c == 0) {
        // A glyph without characters of its own: its copies have none either.
        for (std::uint64_t i = 0; i < n; ++i) setCount(glyphs[i], false, 0);
    } else if (c < n) {
        // Fewer characters than copies: the first c - 1 copies take one character each and the
        // rest form one component for the last. For c = 2 and n = 4 that is one ordinary glyph and
        // a component of 3; for c = 1 all the copies form one component.
        for (std::uint64_t i = 0; i < c - 1; ++i) setCount(glyphs[i], false, 1);
        for (std::uint64_t i = c - 1; i < n; ++i) setCount(glyphs[i], true, n - c + 1);
    } else {
        // Enough characters for each copy: the first takes the surplus. For c = 5 and n = 3 the
        // counts are 3, 1 and 1, which still add up to 5.
        setCount(glyphs[0], false, c - n + 1);
        for (std::uint64_t i = 1; i < n; ++i) setCount(glyphs[i], false, 1);
    }
}

}  // namespace

// Makes n copies of the glyph in its place while the array's number of characters stays the same.
// The copies carry its glyph id too, so the caller sets the substitutes. An n below 2 is logged
// and changes nothing.
void GG_OneToMany(TQGlyphArray* array, std::uint64_t index, std::uint64_t n) {
    if (!inArray("GG_OneToMany", array, index, 1)) return;
    if (n < 2) {
        TQLog_imp(1, QStringLiteral("GG_OneToMany ilegal count"));
        return;
    }
    // Copied out, since the insertion may move the records.
    const TQGlyphRecord original = array->fGlyphs[index];
    // Found before the insertion: the blank slots are not partial and would break the run of equal
    // counts the search walks over.
    const std::uint64_t componentStart = original.fGlyphIsPartial ? GG_FindComponantStart(array, index) : index;
    GG_InsertGlyphSlots(array, index + 1, n - 1);
    for (std::uint64_t i = index + 1; i < index + n; ++i) array->fGlyphs[i] = original;

    const std::uint64_t c = original.fGlyphCharacterCount;
    if (original.fGlyphIsPartial) {
        // The whole component grows by the new glyphs.
        const std::uint64_t size = c + n - 1;
        // Splitting one glyph of a component of 3 into 3 gives 3 + 3 - 1 = 5 glyphs, each
        // rewritten with count 5. The component still stands for one character.
        for (std::uint64_t i = componentStart; i < componentStart + size && i < array->fCount; ++i)
            setCount(array->fGlyphs[i], true, size);
    } else {
        shareCharacters(array->fGlyphs + index, c, n);
    }
}

// Gives what GG_OneToMany would for the expansions in turn, but moves each glyph at most once
// instead of once for each expansion before it. The indices are those of the array before the call
// and must rise strictly, with each n at least 2.
void GG_OneToManyEach(TQGlyphArray* array, const std::vector<TQGlyphExpansion>& expansions) {
    if (!array || expansions.empty()) return;
    std::uint64_t added = 0;
    for (std::size_t k = 0; k < expansions.size(); ++k) {
        const TQGlyphExpansion& e = expansions[k];
        const bool ordered = k == 0 || e.index > expansions[k - 1].index;
        // The list is checked whole before anything moves, so a bad entry leaves the array
        // untouched.
        if (!ordered || !inArray("GG_OneToManyEach", array, e.index, 1) || e.n < 2) {
            misused(
                [&] { return TQFormat(QStringLiteral("GG_OneToManyEach: expansion %1 out of order or range"), k); });
            return;
        }
        added += e.n - 1;
    }
    TQGlyphRecord* g = array->fGlyphs;
    // The components that partial glyphs grow, found in one pass before anything moves (as
    // GG_FindComponantStart finds them: runs of partial glyphs of one count b, in blocks of b):
    // each grows by the glyphs its expansions add, as the expansions in turn would make it.
    struct Grown {
        std::uint64_t start = 0;  // in the array as it is
        std::uint64_t size = 0;   // its glyphs now
        std::uint64_t extra = 0;  // glyphs its expansions add
        std::uint64_t shift = 0;  // glyphs the expansions before it add
    };
    std::vector<Grown> grown;
    {
        std::uint64_t runStart = 0, shift = 0;
        std::size_t k = 0;
        for (std::uint64_t i = 0; i < array->fCount && k < expansions.size(); ++i) {
            // Tells where a run of partial glyphs with one count begins. Such a run may hold
            // several components of equal size side by side, which the division below separates.
            const bool continues = i > 0 && g[i].fGlyphIsPartial && g[i - 1].fGlyphIsPartial &&
                                   g[i].fGlyphCharacterCount == g[i - 1].fGlyphCharacterCount;
            if (!continues) runStart = i;
            if (i != expansions[k].index) continue;
            const std::uint64_t extra = expansions[k].n - 1;
            if (g[i].fGlyphIsPartial) {
                const std::uint64_t b = g[i].fGlyphCharacterCount;
                // A count of 0 would divide by zero, so that glyph stands as its own start.
                const std::uint64_t start = b == 0 ? i : runStart + (i - runStart) / b * b;
                // Indices rise, so a component expanded before can only be the last entry. With a
                // component of 3 whose first glyph becomes 2 and whose last becomes 3, extra is 1
                // + 2 and the size 6; shift stays that of the first, as the later growth lies
                // inside the component.
                if (!grown.empty() && grown.back().start == start && b != 0)
                    grown.back().extra += extra;
                else
                    grown.push_back({start, b, extra, shift});
            }
            shift += extra;
            ++k;
        }
    }
    // From the back: each glyph after an expansion moves once, to its final place.
    reserveRecords(array, array->fCount + added);
    // Taken again, because reserving may have moved the records.
    g = array->fGlyphs;
    // source ends the glyphs not yet placed, target ends the room still to fill. For A B C D with
    // B into 3 they start at 4 and 6: C and D move to slots 4 and 5, the copies of B fill 1 to 3,
    // and A stays where it is.
    std::uint64_t source = array->fCount, target = array->fCount + added;
    for (std::size_t k = expansions.size(); k-- > 0;) {
        const TQGlyphExpansion& e = expansions[k];
        const std::uint64_t tail = source - (e.index + 1);
        target -= tail;
        std::memmove(g + target, g + e.index + 1, tail * sizeof(TQGlyphRecord));
        const TQGlyphRecord original = g[e.index];
        target -= e.n;
        for (std::uint64_t i = 0; i < e.n; ++i) g[target + i] = original;
        // Copies of a partial glyph keep the old count for now; the last loop writes the new size
        // over the whole component once its glyphs are in place.
        if (!original.fGlyphIsPartial) shareCharacters(g + target, original.fGlyphCharacterCount, e.n);
        source = e.index;
    }
    array->fCount += added;
    for (const Grown& c : grown) {
        // The starts were found in the old array, so they move by what the expansions before the
        // component added.
        const std::uint64_t start = c.start + c.shift, size = c.size + c.extra;
        for (std::uint64_t i = start; i < start + size && i < array->fCount; ++i) setCount(g[i], true, size);
    }
    invalidateCache(array);
}

// Draws n glyphs from the array's growth budget, all or nothing: a refusal takes none. The first
// call sets the budget from the count at that time, so an array of 10 glyphs may gain 10 ×
// (kGGMaxSubstitutionGrowth - 1); an empty array counts as one glyph. A null array is never
// refused.
bool GG_TakeGrowth(TQGlyphArray* array, std::uint64_t n) {
    if (!array) return true;
    if (array->fGrowthAllowance == kTQUnlimitedGlyphGrowth)
        array->fGrowthAllowance =
            std::int64_t((kGGMaxSubstitutionGrowth - 1) * std::max<std::uint64_t>(1, array->fCount));
    if (n > std::uint64_t(array->fGrowthAllowance)) return false;
    array->fGrowthAllowance -= std::int64_t(n);
    return true;
}

// Gives back growth that was taken but not used, or glyphs that have gone again. Without a budget
// there is nothing to add to, and adding would spoil the marker. Large values are held to half the
// signed range so that the cast cannot turn them negative.
void GG_ReturnGrowth(TQGlyphArray* array, std::uint64_t n) {
    if (!array || array->fGrowthAllowance == kTQUnlimitedGlyphGrowth) return;
    array->fGrowthAllowance +=
        std::int64_t(std::min<std::uint64_t>(n, std::uint64_t(std::numeric_limits<std::int64_t>::max() / 2)));
}

// Shortens each component of more than most glyphs to its first most, compacting the range in
// place, and answers the number of glyphs removed. With most = 2, a component of 5 and an ordinary
// glyph become a component of 2 and that glyph, so 3 are removed. The number of characters stays
// the same. start must be the start of a component, since sizes are read forward from it.
std::uint64_t GG_CutComponents(TQGlyphArray* array, std::uint64_t start, std::uint64_t end, std::uint64_t most) {
    if (!array || start >= end || end > array->fCount) return 0;
    // At least one glyph of each component stays, or its character would be lost.
    most = std::max<std::uint64_t>(1, most);
    TQGlyphRecord* g = array->fGlyphs;
    std::uint64_t w = start;
    for (std::uint64_t i = start; i < end;) {
        const std::uint64_t size =
            g[i].fGlyphIsPartial ? std::min<std::uint64_t>(g[i].fGlyphCharacterCount, end - i) : 1;
        if (size <= most) {
            // A partial glyph with count 0 still advances by one, as the loop would otherwise
            // never end. The write position w never passes i, so unread glyphs are not
            // overwritten.
            if (w != i) std::memmove(g + w, g + i, std::max<std::uint64_t>(1, size) * sizeof(TQGlyphRecord));
            w += std::max<std::uint64_t>(1, size);
            i += std::max<std::uint64_t>(1, size);
            continue;
        }
        if (w != i) std::memmove(g + w, g + i, most * sizeof(TQGlyphRecord));
        // Cut to one glyph, the component becomes an ordinary glyph of one character.
        for (std::uint64_t k = w; k < w + most; ++k) setCount(g[k], most > 1, most);
        w += most;
        i += size;
    }
    const std::uint64_t removed = end - w;
    if (removed == 0) return 0;
    std::memmove(g + w, g + end, (array->fCount - end) * sizeof(TQGlyphRecord));
    array->fCount -= removed;
    invalidateCache(array);
    return removed;
}

// Finds the largest cut, from most down to 1, at which GG_CutComponents would leave at most limit
// glyphs in the range. It answers 1 if no cut fits, so the caller may still be over the limit
// then. The sizes are counted once and the totals for all cuts follow from them, without a pass
// over the glyphs for each cut.
std::uint64_t GG_ComponentCutWithin(const TQGlyphArray* array, std::uint64_t start, std::uint64_t end,
                                    std::uint64_t most, std::uint64_t limit) {
    if (!array || start >= end || end > array->fCount) return std::max<std::uint64_t>(1, most);
    most = std::max<std::uint64_t>(1, most);
    // sizes[s]: components of s glyphs (s < most), sizes[most]: those of most or more.
    std::vector<std::uint64_t> sizes(most + 1, 0);
    const TQGlyphRecord* g = array->fGlyphs;
    for (std::uint64_t i = start; i < end;) {
        const std::uint64_t size =
            g[i].fGlyphIsPartial
                ? std::max<std::uint64_t>(1, std::min<std::uint64_t>(g[i].fGlyphCharacterCount, end - i))
                : 1;
        ++sizes[std::min(size, most)];
        i += size;
    }
    // Glyphs at a cut of k: components under k whole, the others k each.
    std::uint64_t whole = 0, cut = 0;
    for (std::uint64_t s = 1; s <= most; ++s) cut += sizes[s];
    std::vector<std::uint64_t> total(most + 1, 0);
    // Sizes 1, 3 and 5 with most = 4 give totals of 3, 5, 7 and 8 for cuts of 1 to 4. A limit of 7
    // then answers 3, at which the sizes are 1, 3 and 3.
    for (std::uint64_t k = 1; k <= most; ++k) {
        total[k] = whole + cut * k;
        whole += sizes[k] * k;
        cut -= sizes[k];
    }
    // The totals never fall as k rises, so the first that fits from above is the largest cut.
    for (std::uint64_t k = most; k > 1; --k)
        if (total[k] <= limit) return k;
    return 1;
}

// Merges glyphs [index, index + n) into the one at index, which keeps the first glyph's fields but
// the last one's contextual form. Components that the range cuts through at either side are
// repaired so that the array's number of characters does not change.
void GG_ManyToOne(TQGlyphArray* array, std::uint64_t index, std::uint64_t n) {
    if (!inArray("GG_ManyToOne", array, index, n) || n == 0) return;
    const std::uint64_t last = index + n - 1;
    // Read before any glyph is removed, as the last glyph is gone by the time it is stored.
    const std::uint16_t formType = array->fGlyphs[last].fGlyphContextualFormType;
    const bool firstPartial = array->fGlyphs[index].fGlyphIsPartial;
    const bool lastPartial = array->fGlyphs[last].fGlyphIsPartial;
    const std::uint64_t d = GG_FindComponantStart(array, index);
    const std::uint64_t e = std::max(index + n, componentEnd(array, last));
    // Characters from the start of the first glyph's component to the end of the last one's. d and
    // e may reach beyond the merged range; cutLeft and cutRight say on which side.
    std::uint64_t f = GG_CountCharactersInRange(array, d, e - d);
    const bool cutLeft = d<index, cutRight = e> index + n;

    // The range lies inside one component, which just gets smaller: merging glyphs 1 and 2 of a
    // component of 5 leaves 4 glyphs with count 4. No glyph may take the character for itself,
    // since the rest still share it.
    if (f == 1 && (cutLeft || cutRight)) {
        const std::uint64_t size = e - d - (n - 1);
        GG_RemoveGlyphs(array, index + 1, n - 1);
        for (std::uint64_t i = d; i < d + size; ++i) setCount(array->fGlyphs[i], true, size);
    } else if (f == 2 && cutLeft && cutRight) {
        // The range spans the border of two components and leaves part of both. Merging 2 and 3 in
        // components 0 to 2 and 3 to 5 leaves 0 and 1 as a component of 2, while the merged glyph
        // joins 4 and 5 as a component of 3. The counts are written before the removal, while the
        // old indices hold.
        makeComponent(array, d, index);
        const std::uint64_t size = e - (index + n) + 1;
        for (std::uint64_t i = index + n; i < e; ++i) setCount(array->fGlyphs[i], true, size);
        setCount(array->fGlyphs[index], true, size);
        GG_RemoveGlyphs(array, index + 1, n - 1);
    } else {
        // What is left of a cut component keeps its one character, and the merged glyph takes the
        // others. Merging 2 to 4, with a component at 0 to 2, an ordinary glyph of one character
        // at 3 and a component at 4 to 6, has f = 3; each remainder keeps one, so the merged glyph
        // gets 1.
        if (cutLeft && firstPartial) {
            makeComponent(array, d, index);
            --f;
        }
        if (cutRight && lastPartial) {
            makeComponent(array, index + n, e);
            --f;
        }
        setCount(array->fGlyphs[index], false, f);
        GG_RemoveGlyphs(array, index + 1, n - 1);
    }
    array->fGlyphs[index].fGlyphContextualFormType = formType;
}

// Merges must come front to back: glyphs before moved_ have been dealt with already. Partial
// glyphs are refused, because they need the component handling of GG_ManyToOne, which merge leaves
// out.
bool TQGlyphMergeGap::canMerge(std::uint64_t index, std::uint64_t n) const {
    if (!array_ || n == 0 || index < moved_ || index + n > array_->fCount) return false;
    for (std::uint64_t i = index; i < index + n; ++i)
        if (array_->fGlyphs[i].fGlyphIsPartial) return false;
    return true;
}

// Merges like GG_ManyToOne without closing the hole each time, so many merges in one pass move
// each glyph about once. index is a position in the array with the gap still open; the answer is
// the position in the compacted front part.
std::uint64_t TQGlyphMergeGap::merge(std::uint64_t index, std::uint64_t n) {
    if (!canMerge(index, n)) {
        misused([&] {
            return TQFormat(QStringLiteral("TQGlyphMergeGap: glyphs %1 to %2 cannot merge"), index, index + n);
        });
        return index - size_;
    }
    // In A B C D E, merge(0, 2) leaves a gap of 1 before C. merge(3, 2) first slides C down to
    // slot 1, then stores the second merged glyph at 3 - 1 = 2, and closeGap sets the count to 3.
    TQGlyphRecord* g = array_->fGlyphs;
    if (size_ > 0 && index > moved_)
        std::memmove(g + moved_ - size_, g + moved_, (index - moved_) * sizeof(TQGlyphRecord));
    // As GG_ManyToOne: the characters of all, the contextual form of the last.
    TQGlyphRecord merged = g[index];
    std::uint64_t characters = 0;
    // Counts can be added up because canMerge let no partial glyph through.
    for (std::uint64_t i = index; i < index + n; ++i) characters += g[i].fGlyphCharacterCount;
    setCount(merged, false, characters);
    merged.fGlyphContextualFormType = g[index + n - 1].fGlyphContextualFormType;
    const std::uint64_t at = index - size_;
    g[at] = merged;
    size_ += n - 1;
    moved_ = index + n;
    invalidateCache(array_);
    return at;
}

// Must follow the last merge: until then fCount still includes the gap, and the array holds stale
// records just before moved_. Answers the number of glyphs removed and resets the object for
// another pass.
std::uint64_t TQGlyphMergeGap::closeGap() {
    const std::uint64_t closed = size_;
    TQGlyphRecord* g = array_->fGlyphs;
    std::memmove(g + moved_ - size_, g + moved_, (array_->fCount - moved_) * sizeof(TQGlyphRecord));
    array_->fCount -= closed;
    invalidateCache(array_);
    size_ = 0;
    moved_ = 0;
    return closed;
}

// Joins glyph second onto first even when others, such as marks, lie between; those then follow
// the joined glyph in their old order. In A m L with 0 and 2, L moves to slot 1 and m to slot 2,
// and the merge of the first two leaves A, with two characters if each had one, and then m.
void GG_Ligate(TQGlyphArray* array, std::uint64_t first, std::uint64_t second) {
    if (!inArray("GG_Ligate", array, first, 1) || !inArray("GG_Ligate", array, second, 1)) return;
    if (second <= first) {
        misused(
            [&] { return TQFormat(QStringLiteral("GG_Ligate: glyph %1 does not follow glyph %2"), second, first); });
        return;
    }
    if (second > first + 1) {
        // The glyphs between move one slot later; each slot keeps its partial flag and count.
        const TQGlyphRecord joined = array->fGlyphs[second];
        // From the back, so that each record is read before its slot is overwritten. Counts stay
        // with the slots because components are found by their place in the array; moving them
        // along would tear components apart.
        for (std::uint64_t slot = second; slot > first + 1; --slot) {
            TQGlyphRecord moved = array->fGlyphs[slot - 1];
            moved.fGlyphIsPartial = array->fGlyphs[slot].fGlyphIsPartial;
            moved.fGlyphCharacterCount = array->fGlyphs[slot].fGlyphCharacterCount;
            array->fGlyphs[slot] = moved;
        }
        TQGlyphRecord& next = array->fGlyphs[first + 1];
        const std::uint32_t partial = next.fGlyphIsPartial, count = next.fGlyphCharacterCount;
        next = joined;
        next.fGlyphIsPartial = partial;
        next.fGlyphCharacterCount = count;
    }
    // Now that the two are neighbours, the character counts and any cut component are handled as
    // in any merge.
    GG_ManyToOne(array, first, 2);
}

void GG_ChangeOffsetsRelativeTo(TQGlyphArray* array, std::uint64_t delta) {
    if (!array) return;
    for (std::uint64_t i = 0; i < array->fCount; ++i) array->fGlyphs[i].fGlyphOffset -= delta;
}

// ---- Queries ----------------------------------------------------------------------------------

std::uint64_t GG_FindComponantStart(const TQGlyphArray* array, std::uint64_t index) {
    if (!inArray("GG_FindComponantStart", array, index, 1)) return index;
    const TQGlyphRecord* g = array->fGlyphs;
    // An ordinary glyph is a component of its own.
    if (!g[index].fGlyphIsPartial) return index;
    const std::uint32_t b = g[index].fGlyphCharacterCount;
    if (b == 0) return index;
    std::uint64_t n = index;
    while (n > 0 && g[n - 1].fGlyphIsPartial && g[n - 1].fGlyphCharacterCount == b) --n;
    // Equal components side by side form one run, so the start is found in blocks of b: a run from
    // 10 with count 3 and index 17 gives 10 + 7 / 3 * 3 = 16. This holds only while each component
    // has as many glyphs as its count says, which is why edits rewrite the count in the whole
    // component.
    const std::uint64_t start = n + (index - n) / b * b;
    if (start > index) {
        TQLog_imp(1, QStringLiteral("GG_FindComponantStart array damaged"));
        return index;
    }
    return start;
}

// A component counts as one character however much of it the range covers, so a range that cuts
// one still counts it in full. Adding up two ranges that meet inside a component counts its
// character twice.
std::uint64_t GG_CountCharactersInRange(const TQGlyphArray* array, std::uint64_t index, std::uint64_t n) {
    if (!inArray("GG_CountCharactersInRange", array, index, n)) return 0;
    std::uint64_t characters = 0;
    std::uint64_t i = index;
    // A range that starts inside a component counts it from its start.
    if (n > 0 && array->fGlyphs[i].fGlyphIsPartial) i = GG_FindComponantStart(array, i);
    while (i < index + n) {
        const TQGlyphRecord& g = array->fGlyphs[i];
        if (g.fGlyphIsPartial) {
            characters += 1;
            // Steps over the whole component, and by at least one glyph so that a count of 0
            // cannot stall the loop.
            i += std::max<std::uint32_t>(1, g.fGlyphCharacterCount);
        } else {
            characters += g.fGlyphCharacterCount;
            i += 1;
        }
    }
    return characters;
}

std::uint64_t GG_CharacterCount(const TQGlyphArray* array) {
    return array ? GG_CountCharactersInRange(array, 0, array->fCount) : 0;
}

namespace {

// Walks from (glyph, character) until the character offset reaches the wanted one.
std::pair<std::uint64_t, std::uint64_t> characterWalk(const TQGlyphArray* array, std::uint64_t glyph,
                                                      std::uint64_t character, std::uint64_t wanted) {
    // May overshoot: in a ligature of 3 characters, a wanted offset of 1 ends at the next glyph
    // with character 3. Callers compare the character with what they asked for to see this.
    while (character < wanted && glyph < array->fCount) {
        const TQGlyphRecord& g = array->fGlyphs[glyph];
        if (g.fGlyphIsPartial) {
            character += 1;
            glyph += std::max<std::uint32_t>(1, g.fGlyphCharacterCount);
        } else {
            character += g.fGlyphCharacterCount;
            glyph += 1;
        }
    }
    // A component's count may step past the end of the array, so the glyph is held to fCount.
    return {std::min(glyph, array->fCount), character};
}

}  // namespace

std::uint64_t GG_CharacterToGlyphOffset(TQGlyphArray* array, std::uint64_t characterOffset) {
    if (!array) return 0;
    std::uint64_t glyph = 0, character = 0;
    // Resumes from the last exact answer when it does not lie beyond the wanted offset, so that
    // rising lookups walk just the distance between them. An earlier offset starts again from 0.
    if (characterOffset >= array->fCachedCharacterOffset && array->fCachedGlyphOffset <= array->fCount) {
        glyph = array->fCachedGlyphOffset;
        character = array->fCachedCharacterOffset;
    }
    const auto [g, c] = characterWalk(array, glyph, character, characterOffset);
    // Only an exact border is cached. An offset inside a ligature gives a warning and the glyph
    // after the ligature, and leaves the cached pair as it was.
    if (c == characterOffset) {
        array->fCachedGlyphOffset = g;
        array->fCachedCharacterOffset = c;
    } else {
        qWarning("GG_CharacterToGlyphOffset: character to glyph misalignment");
    }
    return g;
}

// Walks from the start each time and leaves the cache alone, so it works on a const array. Where
// GG_CharacterToGlyphOffset would warn, as for an offset inside a ligature or past the last
// character, it answers kTQNoGlyphIndex.
std::uint64_t GG_CharacterToGlyphOffsetIgnoringLigatures(const TQGlyphArray* array, std::uint64_t characterOffset) {
    if (!array) return kTQNoGlyphIndex;
    const auto [g, c] = characterWalk(array, 0, 0, characterOffset);
    return c == characterOffset ? g : kTQNoGlyphIndex;
}

void GG_ResetCharacterToGlyphOffsetCache(TQGlyphArray* array) {
    if (array) invalidateCache(array);
}

double GG_CalcAdvance(const TQGlyphArray* array, bool* outHasRealGlyphs) {
    if (outHasRealGlyphs) *outHasRealGlyphs = false;
    if (!array) return 0;
    double advance = 0;
    for (std::uint64_t i = 0; i < array->fCount; ++i) {
        const TQGlyphRecord& g = array->fGlyphs[i];
        // Only glyphs at offset 0 of their cluster add width; the others of the cluster are passed
        // over.
        if (g.fOffsetInsideCluster == 0) advance += g.fGlyphX.fFloat;
        // Slop and spacer glyphs add their width but do not count as real, so a line of fillers
        // alone answers false.
        if (outHasRealGlyphs && g.fGlyphUnicode != kTQSlopGlyphCharacter && g.fGlyphUnicode != kTQSpacerGlyphCharacter)
            *outHasRealGlyphs = true;
    }
    return advance;
}

double GG_CalcAdvanceInRange(const TQGlyphArray* array, std::uint64_t index, std::uint64_t n) {
    if (!inArray("GG_CalcAdvanceInRange", array, index, n)) return 0;
    double advance = 0;
    for (std::uint64_t i = index; i < index + n; ++i)
        if (array->fGlyphs[i].fOffsetInsideCluster == 0) advance += array->fGlyphs[i].fGlyphX.fFloat;
    return advance;
}

// Asks whether glyph index may join the one before it, so the first glyph never can.
bool GG_CanLigateGlyph(const TQGlyphArray* array, std::uint64_t index) {
    if (!inArray("GG_CanLigateGlyph", array, index, 1) || index == 0) return false;
    const TQGlyphRecord& a = array->fGlyphs[index - 1];
    const TQGlyphRecord& b = array->fGlyphs[index];
    if (a.fGlyphDirLevel != b.fGlyphDirLevel || a.fGlyphScale != b.fGlyphScale) return false;
    if (a.fGlyphGlypher != b.fGlyphGlypher && !(b.fGlyphUsingSubstituteFont && b.fGlyphDirection == 13)) return false;
    // Within one run the run's ligatures flag is not asked here; it counts only when the two
    // glyphs come from different runs.
    if (a.fGlyphRunIndex == b.fGlyphRunIndex) return true;
    return GRA_CanFormLigatureAcrossRuns(array->fRunAttributes, a.fGlyphRunIndex, b.fGlyphRunIndex);
}

bool GG_ShouldBreakStyleBeforeGlyph(const TQGlyphArray* array, std::uint64_t index) {
    if (!inArray("GG_ShouldBreakStyleBeforeGlyph", array, index, 1)) return false;
    if (index == 0) return true;
    const TQGlyphRecord& a = array->fGlyphs[index - 1];
    const TQGlyphRecord& b = array->fGlyphs[index];
    if (a.fGlyphGlypher != b.fGlyphGlypher || a.fGlyphScale != b.fGlyphScale || a.fGlyphDirLevel != b.fGlyphDirLevel)
        return true;
    if (a.fGlyphUsingSubstituteFont != b.fGlyphUsingSubstituteFont) return true;
    // Compares neighbours that are both lengthened. Lengthened glyphs with others between them are
    // left to GG_StrikeRunEnd.
    if (GG_IsLengthenedByKashida(a) && GG_IsLengthenedByKashida(b) &&
        a.fGlyphKashidaExtension != b.fGlyphKashidaExtension)
        return true;
    if (a.fGlyphRunIndex == b.fGlyphRunIndex) return false;
    return !GRA_CanFormStrikeAcrossRuns(array->fRunAttributes, a.fGlyphRunIndex, b.fGlyphRunIndex);
}

// Answers one past the last glyph that can be drawn with start in one strike, so at least start +
// 1 for a valid index.
std::uint64_t GG_StrikeRunEnd(const TQGlyphArray* array, std::uint64_t start) {
    if (!inArray("GG_StrikeRunEnd", array, start, 1)) return start;
    // Remembers the first lengthened glyph of the run. With extensions 2, none and 3 each pair of
    // neighbours passes the style test, yet the third glyph must end the run, and just this
    // comparison notices it.
    const TQGlyphRecord* lengthened =
        GG_IsLengthenedByKashida(array->fGlyphs[start]) ? &array->fGlyphs[start] : nullptr;
    std::uint64_t end = start + 1;
    for (; end < array->fCount && !GG_ShouldBreakStyleBeforeGlyph(array, end); ++end) {
        const TQGlyphRecord& g = array->fGlyphs[end];
        if (!GG_IsLengthenedByKashida(g)) continue;
        if (!lengthened)
            lengthened = &g;
        else if (lengthened->fGlyphKashidaExtension != g.fGlyphKashidaExtension)
            break;
    }
    return end;
}

// ---- Glyph utilities of the line setter -------------------------------------------------------

double TQGGSqweeze(TQGlyphRecord* glyph) {
    switch (glyph->fGlyphUnicode) {
    case TQEndOfTextCharacter: glyph->fGlyphGID = kTQGIDHidden; break;
    case 0x000C: glyph->fGlyphGID = kTQGIDPageBreak; break;
    case 0x000D: glyph->fGlyphGID = kTQGIDParagraphEnd; break;
    case 0x2028: glyph->fGlyphGID = kTQGIDLineBreak; break;
    case TQPageStyleBreakCharacter: glyph->fGlyphGID = kTQGIDSqueezedPageStyleBreak; break;
    case TQSectionBreakCharacter: glyph->fGlyphGID = kTQGIDSqueezedSectionBreak; break;
    case TQColumnBreakCharacter: glyph->fGlyphGID = kTQGIDSqueezedColumnBreak; break;
    case kTQHiddenTextGlyphCharacter:
    case kTQSlopGlyphCharacter:
    case kTQSpacerGlyphCharacter: break;
    default: glyph->fGlyphGID = kTQGIDSqueezed; break;
    }
    // The advance includes the tracking extra, so both are cleared and just the advance is
    // answered; adding the extra to it would count that width twice.
    const double advance = glyph->fGlyphX.fFloat;
    glyph->fGlyphX.fFloat = 0;
    glyph->fGlyphTrackingExtra.fFloat = 0;
    return advance;
}

// Takes the extra out of the advance that contains it: an advance of 12 with an extra of 2 becomes
// 10. A second call finds an extra of 0 and changes nothing.
double TQGGRemoveTrackingExtra(TQGlyphRecord* glyph) {
    const double extra = glyph->fGlyphTrackingExtra.fFloat;
    glyph->fGlyphX.fFloat -= extra;
    glyph->fGlyphTrackingExtra.fFloat = 0;
    return extra;
}

bool TQGGIsActiveTab(const TQGlyphRecord* glyph) {
    // Relies on the active tab ids being one unbroken range of numbers.
    return glyph->fGlyphGID >= kTQGIDFirstActiveTab && glyph->fGlyphGID <= kTQGIDActiveTab;
}

// The leader is stored as the glyph id itself, so the tab is recognized by TQGGIsActiveTab only if
// leaderCode lies in that function's range.
void TQGGSetTabWidth(TQGlyphRecord* glyph, std::int16_t dirLevel, std::uint16_t leaderCode, double width) {
    glyph->fGlyphGID = leaderCode;
    glyph->fGlyphX.fFloat = width;
    glyph->fGlyphDirLevel = dirLevel;
}

void TQGGStreachLineBreak(TQGlyphRecord* glyph, double width) {
    glyph->fGlyphGID = kTQGIDLineBreak;
    glyph->fGlyphX.fFloat = width;
}

void TQGGStreachGlyph(TQGlyphRecord* glyph, double width) {
    // A line break keeps its own id when widened, so that it can still be told from other
    // stretched glyphs.
    if (glyph->fGlyphGID != kTQGIDLineBreak) glyph->fGlyphGID = kTQGIDStretched;
    glyph->fGlyphX.fFloat = width;
}

void TQGGMakeHidden(TQGlyphRecord* glyph) {
    glyph->fGlyphGID = kTQGIDHidden;
    glyph->fGlyphX.fFloat = 0;
    glyph->fGlyphY.fFloat = 0;
}

namespace {

void makeBlank(TQGlyphRecord* record, std::uint32_t codePoint, std::uint16_t gid, std::uint64_t offset,
               std::int16_t dirLevel, double width) {
    *record = TQGlyphRecord{};
    record->fGlyphUnicode = codePoint;
    record->fGlyphGID = gid;
    record->fGlyphOffset = offset;
    record->fGlyphScript = TQOTTag("DFLT");
    record->fGlyphGlypher = TQBlankGlypher::sharedBlankGlypher();
    record->fGlyphScale = 1.0;
    record->fGlyphX.fFloat = width;
    record->fGlyphDirection = 1;
    record->fGlyphJoiningClass = 4;
    // Stands for no character, so inserting a blank shifts glyph positions but no character
    // offsets.
    record->fGlyphCharacterCount = 0;
    record->fGlyphContextualFormType = kTQFormIsolated;
    record->fGlyphDirLevel = dirLevel;
}

}  // namespace

// Spacer and slop differ only in their character and glyph id, which is how GG_CalcAdvance and
// TQGGSqweeze recognize them.
void TQGGMakeSpacer(TQGlyphRecord* record, std::uint64_t offset, std::int16_t dirLevel, double width) {
    makeBlank(record, kTQSpacerGlyphCharacter, kTQGIDSpacer, offset, dirLevel, width);
}

void TQGGMakeSlop(TQGlyphRecord* record, std::uint64_t offset, std::int16_t dirLevel, double width) {
    makeBlank(record, kTQSlopGlyphCharacter, kTQGIDSlop, offset, dirLevel, width);
}

// Takes the white space at the end of [start, end) down to zero width, then removes the tracking
// after the last glyph that stays. Answers the width removed, and through outNewEnd where the
// squeezed glyphs begin.
double GG_SqueezeWhiteSpaceAndRemoveTrackingForSegment(TQGlyphArray* array, std::uint64_t start, std::uint64_t end,
                                                       std::int16_t dirLevel, std::uint64_t* outNewEnd, double limit) {
    // Set before the range is checked, so the caller has a usable end even when the call is
    // refused.
    if (outNewEnd) *outNewEnd = end;
    if (end < start || !inArray("GG_SqueezeWhiteSpaceAndRemoveTrackingForSegment", array, start, end - start)) return 0;
    TQUDB_Initialize();
    double sum = 0;
    std::uint64_t newEnd = end;
    while (newEnd > start && TQUDBCanSqueezeAtLineEnd(array->fGlyphs[newEnd - 1].fGlyphUnicode)) {
        TQGlyphRecord& g = array->fGlyphs[newEnd - 1];
        // A negative limit means none. Otherwise squeezing stops once the sum reaches it, and the
        // last glyph may carry the sum beyond: three spaces of 4 with a limit of 6 remove 8 and
        // leave the third its width. The glyphs left wide still get dirLevel and still lie past
        // the new end.
        if (limit < 0 || limit > sum) sum += TQGGSqweeze(&g);
        g.fGlyphDirLevel = dirLevel;
        --newEnd;
    }
    if (outNewEnd) *outNewEnd = newEnd;
    for (std::uint64_t i = newEnd; i > start; --i) {
        TQGlyphRecord& g = array->fGlyphs[i - 1];
        if (g.fGlyphTrackingExtra.fFloat == 0) {
            const std::uint32_t c = g.fGlyphUnicode;
            // Hyphens without tracking are passed over to reach the glyph before them; any other
            // glyph without tracking ends the search.
            if (c == '-' || c == 0x05BE || c == kTQRTLSoftHyphenCharacter || c == kTQRTLSoftHyphenAfterHebrewCharacter)
                continue;
            break;
        }
        sum += TQGGRemoveTrackingExtra(&g);
        // Goes back through the whole cluster, since each of its glyphs may carry the extra, and
        // stops after its first glyph.
        if (g.fOffsetInsideCluster == 0) break;
    }
    return sum;
}

// ---- Run attributes ---------------------------------------------------------------------------

TQGlyphRunAttributesTable* GRA_Alloc(std::uint64_t capacity) {
    // At least one entry, as calloc may answer null for zero entries, which would look like a
    // failure.
    capacity = std::max<std::uint64_t>(capacity, 1);
    auto* table = new TQGlyphRunAttributesTable;
    table->fCapacity = capacity;
    table->fRuns = static_cast<TQGlyphRunAttributes*>(std::calloc(capacity, sizeof(TQGlyphRunAttributes)));
    if (!table->fRuns) {
        // The table is not yet owned by anyone, so it must be deleted before the exception leaves.
        delete table;
        throw std::bad_alloc();
    }
    return table;
}

void GRA_Dispose(TQGlyphRunAttributesTable* table) {
    if (!table) return;
    std::free(table->fRuns);
    delete table;
}

// The set tells at once whether a dictionary is held already, so each is added to the list once
// however many runs name it.
void GRA_RetainInlineDict(TQGlyphRunAttributesTable* table, const Dictionary* dictionary) {
    if (!table || !dictionary || !table->fInlineDictionarySet.insert(dictionary).second) return;
    table->fInlineDictionaries.emplace_back(dictionary);
}

// Answers the index for fGlyphRunIndex, which stays valid until GRA_RemoveAllRuns because runs are
// added only at the end. Pointers to runs do not, since the array may move. A null table answers
// 0.
std::uint64_t GRA_Append(TQGlyphRunAttributesTable* table, const TQGlyphRunAttributes& entry) {
    if (!table) return 0;
    if (table->fCount == table->fCapacity) {
        // Grown by an eighth: a table paragraph appends a run for each of its rows, and the
        // slack of a long table's array stays small.
        const std::uint64_t capacity = table->fCapacity + std::max<std::uint64_t>(4, table->fCapacity / 8);
        // A capacity of 1 becomes 5 and one of 64 becomes 72. On failure the old runs are still in
        // place and the table is unchanged.
        void* p = std::realloc(table->fRuns, capacity * sizeof(TQGlyphRunAttributes));
        if (!p) throw std::bad_alloc();
        table->fRuns = static_cast<TQGlyphRunAttributes*>(p);
        table->fCapacity = capacity;
    }
    table->fRuns[table->fCount] = entry;
    GRA_RetainInlineDict(table, entry.inlineDictionary);
    return table->fCount++;
}

std::uint64_t GG_StartNewRun(TQGlyphArray* array, const TQGlyphRunAttributes& entry) {
    if (!array) return 0;
    if (!array->fRunAttributes) GG_SetAttributes(array, GRA_Alloc(), true);
    return GRA_Append(array->fRunAttributes, entry);
}

std::uint64_t GRA_DuplicateAttributesAtIndexWithFontMetrics(TQGlyphRunAttributesTable* table, std::uint64_t index,
                                                            const TQFontMetrics& metrics) {
    if (!runsInTable("GRA_DuplicateAttributesAtIndexWithFontMetrics", table, index, index)) return 0;
    // Copied out: GRA_Append may move the runs before it reads the entry, so a reference into the
    // table must not be passed. Run index itself is left alone, as glyphs may still use it.
    TQGlyphRunAttributes entry = table->fRuns[index];
    entry.fontMetrics = metrics;
    return GRA_Append(table, entry);
}

std::uint64_t GRA_AddTableRenderingRunAtIndex(TQGlyphRunAttributesTable* table, std::uint64_t index,
                                              const TQGlypher* glypher) {
    if (!runsInTable("GRA_AddTableRenderingRunAtIndex", table, index, index)) return 0;
    TQGlyphRunAttributes entry = table->fRuns[index];
    entry.fontMetrics = glypher ? glypher->metrics() : TQFontMetrics{};
    const TQRGBColor black{};
    // Resets how the run looks. Fields not set here come over from run index, so a field added to
    // the attributes is inherited unless it is reset here too.
    entry.fillType = 1;
    entry.fillColor = black;
    entry.strokeType = 0;
    entry.strokeColor = black;
    entry.strokeWeight = 1.0;
    entry.lineType = 0;
    entry.lineStrokeType = 0;
    entry.lineStrokeColor = black;
    entry.lineStrokeWeight = 1.0;
    entry.backgroundType = 0;
    entry.backgroundColor = black;
    entry.baselineShift = 0;
    entry.opentypeFeatures = 0;
    entry.markerType = 0;
    entry.spellingMark = false;
    entry.kashida = false;
    entry.ligatures = false;
    entry.direction = 0;
    entry.openTypeLanguage = kTQDefaultOpenTypeLanguage;
    entry.caseType = 0;
    entry.inlineDictionary = nullptr;
    entry.tracking = 0;
    entry.isHyperlink = false;
    entry.isExpandedStoryPoint = false;
    // Runs are never changed once added: bands of equal height share one.
    if (table->fLastTableRun < table->fCount && table->fRuns[table->fLastTableRun] == entry)
        return table->fLastTableRun;
    table->fLastTableRun = GRA_Append(table, entry);
    return table->fLastTableRun;
}

void GRA_FillDefaultAttributes(TQGlyphRunAttributes* entry, const TQFontMetrics& metrics) {
    if (!entry) return;
    // The one field that outlives the reset.
    const std::int32_t supersub = entry->supersubType;
    *entry = TQGlyphRunAttributes{};
    entry->fillType = 1;
    entry->strokeWeight = 1.0;
    entry->lineStrokeWeight = 1.0;
    entry->fontMetrics = metrics;
    entry->openTypeLanguage = kTQDefaultOpenTypeLanguage;
    entry->supersubType = supersub;
}

void GRA_RemoveAllRuns(TQGlyphRunAttributesTable* table) {
    if (!table) return;
    table->fCount = 0;
    table->fInlineDictionaries.clear();
    table->fInlineDictionarySet.clear();
    // No index can equal this count-wise limit, so the next table run is compared with nothing and
    // appended.
    table->fLastTableRun = UINT64_MAX;
}

bool GRA_CanFormLigatureAcrossRuns(const TQGlyphRunAttributesTable* table, std::uint64_t a, std::uint64_t b) {
    if (!runsInTable("GRA_CanFormLigatureAcrossRuns", table, a, b)) return false;
    const TQGlyphRunAttributes& x = table->fRuns[a];
    const TQGlyphRunAttributes& y = table->fRuns[b];
    // Both runs must allow ligatures: one that forbids them keeps its neighbour's glyphs out too.
    return x.ligatures && y.ligatures && x.caseType == y.caseType && sharedRunFieldsEqual(x, y);
}

bool GRA_CanFormStrikeAcrossRuns(const TQGlyphRunAttributesTable* table, std::uint64_t a, std::uint64_t b) {
    if (!runsInTable("GRA_CanFormStrikeAcrossRuns", table, a, b)) return false;
    return sharedRunFieldsEqual(table->fRuns[a], table->fRuns[b]);
}

// ---- Positioning support ----------------------------------------------------------------------

namespace {

// Adds the pending adjustments to glyphs (fAdjustedThrough, through].
void applyPending(TQGlyphArray* array, std::uint64_t through) {
    // A pending sum is owed to the glyphs after fAdjustedThrough. Gathering it and adding it here
    // in one pass avoids moving the rest of the run for each single adjustment.
    for (std::uint64_t i = array->fAdjustedThrough + 1; i <= through && i < array->fCount; ++i) {
        array->fGlyphs[i].fGlyphX.fInt += array->fPendingXAdjustment;
        array->fGlyphs[i].fGlyphY.fInt += array->fPendingYAdjustment;
    }
}

// Brings the pending adjustments up to date before glyph index changes.
void catchUp(TQGlyphArray* array, std::uint64_t index) {
    if (array->fPendingXAdjustment == 0 && array->fPendingYAdjustment == 0) return;
    // A glyph ahead first receives what is owed up to it. For a glyph behind, the whole range is
    // finished and the sums cleared, because glyphs between it and fAdjustedThrough already have
    // the old sum but not the change to come, and one mark cannot describe both.
    if (array->fAdjustedThrough < index)
        GG_AdjustToPosition(array, index);
    else if (array->fAdjustedThrough > index)
        GG_AdjustToPosition(array, array->fPositionEnd);
}

}  // namespace

void GG_AdjustToPosition(TQGlyphArray* array, std::uint64_t index) {
    if (!array) return;
    // Inside the range, just the glyphs through index are brought up to date and the sums stay
    // pending for the rest. With 5 glyphs and an advance of +10 on glyph 1, index 3 moves glyphs 2
    // and 3.
    if (index < array->fPositionEnd) {
        if (index <= array->fAdjustedThrough) return;
        applyPending(array, index);
        array->fAdjustedThrough = index;
        return;
    }
    // At or past the end the range is finished: in that example glyph 4 moves and the run's
    // advance grows by 10. Positions and totals are complete only after such a call. The test
    // keeps an end of 0 from wrapping.
    if (array->fPositionEnd > 0) applyPending(array, array->fPositionEnd - 1);
    array->fRunAdvance += array->fPendingXAdjustment;
    array->fRunRise += array->fPendingYAdjustment;
    array->fPendingXAdjustment = 0;
    array->fPendingYAdjustment = 0;
    array->fAdjustedThrough = array->fPositionStart;
}

// Applies one OpenType value record: its placement moves this glyph alone, its advance the glyphs
// after it, by way of the pending sums.
void GG_AdjustPositionAndAdvance(TQGlyphArray* array, std::uint64_t index, std::uint16_t formatBits,
                                 const std::int16_t* values) {
    if (!inArray("GG_AdjustPositionAndAdvance", array, index, 1) || !values) return;
    catchUp(array, index);
    std::int64_t field[8] = {};
    // The values are packed, with one present for each bit set: format 0x5 puts values[0] into
    // field 0, the x placement, and values[1] into field 2, the x advance. Fields 4 to 7 are read
    // past but not used.
    for (int bit = 0, at = 0; bit < 8; ++bit)
        if (formatBits & (1u << bit)) field[bit] = values[at++];
    TQGlyphRecord& g = array->fGlyphs[index];
    g.fGlyphX.fInt += field[0];
    g.fGlyphY.fInt += field[1];
    std::int64_t dx = field[2];
    const std::int64_t dy = field[3];
    // From right to left a wider advance pushes to the left, and the glyph itself moves too: +20
    // shifts it and those after it by -20.
    if (array->fPositionAsRTL && dx != 0) {
        dx = -dx;
        g.fGlyphX.fInt += dx;
    }
    if (dx != 0 || dy != 0) {
        // Brought up to date above: the glyphs through index have every earlier change.
        array->fAdjustedThrough = index;
        array->fPendingXAdjustment += dx;
        array->fPendingYAdjustment += dy;
    }
}

void GG_AlignAnchorPoints(TQGlyphArray* array, std::uint64_t baseIndex, std::uint64_t markIndex,
                          const std::uint16_t* baseAnchor, const std::uint16_t* markAnchor) {
    if (!inArray("GG_AlignAnchorPoints", array, baseIndex, 1) ||
        !inArray("GG_AlignAnchorPoints", array, markIndex, 1) || !baseAnchor || !markAnchor)
        return;
    // Reaching the farther of the two makes both positions current; otherwise the mark would be
    // set against a base still owed an adjustment.
    catchUp(array, std::max(baseIndex, markIndex));
    const TQGlyphRecord& base = array->fGlyphs[baseIndex];
    TQGlyphRecord& mark = array->fGlyphs[markIndex];
    // Puts the mark's anchor on the base's. Entry 0 of an anchor is its format, then x and y,
    // which are signed and so are cast. A base at 500 with anchor x 300 and a mark anchor x of 120
    // put the mark at 680.
    mark.fGlyphX.fInt = base.fGlyphX.fInt + std::int16_t(baseAnchor[1]) - std::int16_t(markAnchor[1]);
    mark.fGlyphY.fInt = base.fGlyphY.fInt + std::int16_t(baseAnchor[2]) - std::int16_t(markAnchor[2]);
}

// Opens [start, end) for positioning. Sums still pending from an earlier range are dropped, so
// that range must first be finished with GG_AdjustToPosition at its end.
void GG_SetNextPos(TQGlyphArray* array, std::int64_t advance, std::int64_t rise, std::uint64_t start,
                   std::uint64_t end) {
    if (!array) return;
    if (end < start || !inArray("GG_SetNextPos", array, start, end - start)) return;
    array->fRunAdvance = advance;
    array->fRunRise = rise;
    array->fPositionStart = start;
    array->fPositionEnd = end;
    // The first glyph counts as up to date, since no glyph before it in the range can push it.
    array->fAdjustedThrough = start;
    array->fPendingXAdjustment = 0;
    array->fPendingYAdjustment = 0;
}

// Affects later calls of GG_AdjustPositionAndAdvance; sums already pending keep their sign.
void GG_SetPositionAsRTL(TQGlyphArray* array, bool flag) {
    if (array) array->fPositionAsRTL = flag;
}

}  // namespace kavrit
