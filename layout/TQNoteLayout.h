#pragma once
// The layout's note class (TQNoteLayoutImp, bound as the note class by bindLayoutHooks): a note
// that lays its own text out for a note number and a note-area width and keeps the result, so
// that an unchanged note is not laid out again on every pass. The text laid out is the generated
// note text: the stream's formatted symbol as one string glyph (U+F700 with kInlineStringGlyphKey),
// a tab or a space when the stream's symbol suffix asks for one, then the note's own text; offsets
// of the generated text are those of the note's text plus prefixCharacterCount (1 or 2).
//
// Two cached layouts (records keyed by number, width and the stream's change count), the most
// recently used first: a note alternating between two widths or numbers keeps both, a third
// replaces the least recently used. A damage of the note text (demageRendering, addRefreshRange)
// drops the chunks it touches and moves the later ones; the next request lays the note out again
// taking the surviving lines through a TQNoteLineCache. grabLastNoteChunkCache answers the latest
// layout's chunks (balancing), or nothing with "grabLastNoteCache: invalid or nil cache" logged.
// generateDividerForFrameWidth builds the divider above a stream's note area and caches it in the
// stream for the width (a change of the stream drops it).
//
// Threads: the records and the symbol cache are guarded by the note's lock, so copies of a text
// read on other threads may ask a note; the chunks handed out are shared and laid out by one
// thread at a time (one document's layout runs on one thread).

#include "layout/TQDivider.h"
#include "layout/TQLineChunk.h"
#include "layout/TQNoteState.h"

#include "model/content/TQNote.h"
#include "model/vocabulary/TQTextLocation.h"

#include "base/TQValueTypes.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace kavrit {

class TQLayoutProcessOwner;
class TQTextVariableProvider;
class TQXReferenceResolver;

// What the note layouts of the process have done; tests and benchmarks read it.
struct TQNoteLayoutCounters {
    std::uint64_t noteLayouts = 0;     // notes laid out (a record made anew)
    std::uint64_t linesBuilt = 0;      // note lines built by the line setter
    std::uint64_t linesFromCache = 0;  // note lines taken from a damaged layout
};
TQNoteLayoutCounters TQNoteLayoutCountersGet();

// generateChunksForIndex:frameWidth:variableProvider:...: what a chunk request names.
struct TQNoteChunksRequest {
    std::uint64_t noteIndex = 0;
    double frameWidth = 0;
    const TQTextVariableProvider* variableProvider = nullptr;
    const TQXReferenceResolver* xrefResolver = nullptr;
    const TQLayoutProcessOwner* layoutOwner = nullptr;
    bool oldStyleLineSpacing = false;
    bool expandStoryPointsInline = false;
};

struct TQNoteChunks {
    TQLineChunks chunks;  // shared with the note's cache
    double totalHeight = 0;
    double firstChunkHeight = 0;
    double firstParagraphHeight = 0;
};

// One cached layout; a cleared record has number all ones and needs a layout.
struct TQNoteLayoutCacheRecord {
    std::uint64_t fNoteIndex = ~std::uint64_t(0);
    double fFrameWidth = 0;
    std::uint64_t fStreamChangeCount = 0;
    bool fNeedToRecalc = true;
    bool fRenderingDamaged = false;
    bool fHasChunks = false;
    TQLineChunks fChunkArray;
    // While damaged: the changed ranges of the generated text, in its present offsets; a kept
    // chunk's line that overlaps one is built again rather than reused.
    std::vector<Range> fDamagedRanges;
    double fFirstChunkHeight = 0;
    double fFirstParagraphHeight = 0;
    double fTotalHeight = 0;
};

class TQNoteLayoutImp : public TQNote, public TQRenderedLineOffsetStamping {
public:
    TQNoteLayoutImp(const AttributedString& text, Ref<TQNoteStream> stream);
    ~TQNoteLayoutImp() override;

    // The maker bindLayoutHooks registers.
    static Ref<TQNote> make(const AttributedString& text, const Ref<TQNoteStream>& stream);

    void flushCaches() const override;
    void clearLineCache() const;

    // The stream's symbol for n without its format; cached for one number and stream state.
    QString noteSymbolNoFormatWithNoteIndex(std::uint64_t noteIndex) const;
    TQTextLocation lastRenderedTextLocation() const;
    void setRenderedLocalTextLocation(TQTextLocation location) const;
    void setRenderedGlobalLineOffset(std::uint64_t offset) const override;
    // 2 with a tab or space suffix, else 1.
    std::uint64_t prefixCharacterCount() const;
    Ref<Dictionary> referenceSymbolAttributesWithSurroundingAttributes(const Dictionary* attributes) const;
    Ref<AttributedString> generateReferenceSymbolStringWithIndex(std::uint64_t noteIndex,
                                                                 const Dictionary* baseAttributes) const;
    Ref<AttributedString> generateNoteTextWithIndex(std::uint64_t noteIndex) const;

    // The note laid out for the number and width (from the cache when it is valid).
    TQNoteChunks generateChunks(const TQNoteChunksRequest& request) const;
    // The note text changed (offsets of the note's own text).
    void demageRendering(const TQTextModelDemage& damage) const;
    // A range of the note text to lay out again without a change of length.
    void addRefreshRange(Range range) const;
    // The latest layout's chunks with their offsets renumbered; empty (logged) when there is none
    // or it is damaged.
    TQLineChunks grabLastNoteChunkCache() const;
    QString lastNoteSymbolNoFormat() const;
    Ref<AttributedString> lastFullNoteText() const;
    TQNoteSpec lastNoteSpec() const;

    // The records, most recently used first (tests).
    TQNoteLayoutCacheRecord cacheRecord(int index) const;

    QString className() const override { return QStringLiteral("TQNoteLayoutImp"); }

private:
    std::uint64_t streamChangeCount() const;
    void recalcLineCacheWithRecord(TQNoteLayoutCacheRecord& record, const TQNoteChunksRequest& request,
                                   std::uint64_t changeCount) const;
    void demageRendering(const TQTextModelDemage& damage, TQNoteLayoutCacheRecord& record) const;

    using CacheRecords = std::array<TQNoteLayoutCacheRecord, 2>;
    // The records, made at the first layout (the notes of a converted document never need them).
    CacheRecords& records() const;

    mutable std::mutex lock_;
    mutable std::unique_ptr<CacheRecords> records_;
    mutable std::uint64_t cacheSymbolNoteIndex_ = ~std::uint64_t(0);
    mutable std::uint64_t cacheSymbolStreamChangeCount_ = 0;
    mutable QString cacheSymbol_;
    mutable bool cacheSymbolValid_ = false;
    mutable TQTextLocation renderedLocalTextLocation_ = TQTextLocationMakePlain(0);
    mutable std::uint64_t renderedGlobalLineOffset_ = 0;
};

// Renumbers the chunks from 0 by their lengths.
void TQFixChunkOffsets(const TQLineChunks& chunks);

// The divider above a note area of the stream for the width; cached in the stream.
Ref<const TQDivider> generateDividerForFrameWidth(const TQNoteStream& stream, double frameWidth);

// The layout's note of a model note, or null for another class.
inline const TQNoteLayoutImp* TQNoteLayoutOf(const TQNote* note) { return dynamic_cast<const TQNoteLayoutImp*>(note); }

}  // namespace kavrit
