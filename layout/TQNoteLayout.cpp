/*
 * Lays a note's text out for a note number and area width, and holds the last two layouts so that
 * repeated requests are cheap. generateChunks picks a record, recalcLineCacheWithRecord fills it
 * if needed, and the record used ends in slot 0, where the methods about the last layout look.
 * Text changes go through demageRendering, which keeps what it can for the next request. The
 * stream supplies the symbol, and its change count makes records and the cached symbol stale.
 * lock_ is not recursive, so code holding it must not call a method that takes it.
 */
#include "layout/TQNoteLayout.h"

#include "layout/TQNoteFrame.h"
#include "layout/TQSingleFrameLayoutEngine.h"

#include "shaping/TQGlyphArray.h"

#include "model/content/TQNoteStreamContainer.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"

#include <algorithm>

namespace kavrit {

namespace {

// Process-wide totals, bumped by notes that may be on different threads. Relaxed order is enough
// because they guard no other data; the three values read together need not belong to one moment.
std::atomic<std::uint64_t> gNoteLayouts{0};
std::atomic<std::uint64_t> gNoteLinesBuilt{0};
std::atomic<std::uint64_t> gNoteLinesFromCache{0};

// Must stay equal to the default fNoteIndex of TQNoteLayoutCacheRecord, since an unused record is
// recognised by this number.
constexpr std::uint64_t kEmptyRecord = ~std::uint64_t(0);

void clearRecord(TQNoteLayoutCacheRecord& record) { record = TQNoteLayoutCacheRecord{}; }

}  // namespace

TQNoteLayoutCounters TQNoteLayoutCountersGet() {
    return {gNoteLayouts.load(std::memory_order_relaxed), gNoteLinesBuilt.load(std::memory_order_relaxed),
            gNoteLinesFromCache.load(std::memory_order_relaxed)};
}

// Sums what setLogicalOffset returns, so chunks of lengths 10, 5 and 7 get the offsets 0, 10 and
// 15. The chunks are shared, so other holders see the new offsets too.
void TQFixChunkOffsets(const TQLineChunks& chunks) {
    std::uint64_t offset = 0;
    for (const TQLineChunkRef& chunk : chunks) offset += chunk->setLogicalOffset(offset);
}

TQNoteLayoutImp::TQNoteLayoutImp(const AttributedString& text, Ref<TQNoteStream> stream)
    : TQNote(text, std::move(stream)) {}

TQNoteLayoutImp::~TQNoteLayoutImp() = default;

Ref<TQNote> TQNoteLayoutImp::make(const AttributedString& text, const Ref<TQNoteStream>& stream) {
    return makeRef<TQNoteLayoutImp>(text, stream);
}

// Call with lock_ held: the first call allocates the pair, and the reference is dead once
// clearLineCache drops it.
TQNoteLayoutImp::CacheRecords& TQNoteLayoutImp::records() const {
    if (!records_) records_ = std::make_unique<CacheRecords>();
    return *records_;
}

void TQNoteLayoutImp::clearLineCache() const {
    const std::lock_guard guard(lock_);
    records_.reset();
}

void TQNoteLayoutImp::flushCaches() const {
    // Runs before the guard below because it takes the lock itself; one thread must not lock a
    // std::mutex twice.
    clearLineCache();
    const std::lock_guard guard(lock_);
    cacheSymbol_.clear();
    cacheSymbolValid_ = false;
}

std::uint64_t TQNoteLayoutImp::streamChangeCount() const { return stream() ? stream()->changeCount() : 0; }

QString TQNoteLayoutImp::noteSymbolNoFormatWithNoteIndex(std::uint64_t noteIndex) const {
    // Read before the symbol is generated: if the stream changes in between, the symbol is filed
    // under the old count and the next call makes it again.
    const std::uint64_t changeCount = streamChangeCount();
    {
        const std::lock_guard guard(lock_);
        if (cacheSymbolValid_ && cacheSymbolNoteIndex_ == noteIndex && cacheSymbolStreamChangeCount_ == changeCount)
            return cacheSymbol_;
    }
    // The fallback without a stream, or when the stream returns no string; index 0 gives "1".
    QString symbol = QString::number(noteIndex + 1);
    if (stream())
        if (const Ref<AttributedString> s = stream()->generateNoteSymbolStringWithIndex(noteIndex, false))
            symbol = s->string();
    // The stream was asked without the lock, so two threads may both build the symbol. The later
    // one overwrites the entry, and its four fields change under one guard.
    const std::lock_guard guard(lock_);
    cacheSymbol_ = symbol;
    cacheSymbolNoteIndex_ = noteIndex;
    cacheSymbolStreamChangeCount_ = changeCount;
    cacheSymbolValid_ = true;
    return symbol;
}

TQTextLocation TQNoteLayoutImp::lastRenderedTextLocation() const {
    const std::lock_guard guard(lock_);
    return TQTextLocationMakeByOffsettingEnclosingOffset(std::int64_t(renderedGlobalLineOffset_),
                                                         renderedLocalTextLocation_);
}

void TQNoteLayoutImp::setRenderedLocalTextLocation(TQTextLocation location) const {
    const std::lock_guard guard(lock_);
    renderedLocalTextLocation_ = location;
    // A new location drops the stamped line offset, so the location has to be set first and the
    // offset stamped afterwards.
    renderedGlobalLineOffset_ = 0;
}

void TQNoteLayoutImp::setRenderedGlobalLineOffset(std::uint64_t offset) const {
    const std::lock_guard guard(lock_);
    renderedGlobalLineOffset_ = offset;
}

// Has to agree with the prefix generateNoteTextWithIndex inserts, because demageRendering shifts
// damage offsets by this count.
std::uint64_t TQNoteLayoutImp::prefixCharacterCount() const {
    const std::int32_t suffix = stream() ? stream()->noteSymbolSuffix() : 0;
    return suffix == 1 || suffix == 2 ? 2 : 1;
}

Ref<Dictionary>
TQNoteLayoutImp::referenceSymbolAttributesWithSurroundingAttributes(const Dictionary* attributes) const {
    return stream() ? stream()->referenceSymbolAttributesWithSurroundingAttributes(attributes) : nullptr;
}

Ref<AttributedString> TQNoteLayoutImp::generateReferenceSymbolStringWithIndex(std::uint64_t noteIndex,
                                                                              const Dictionary* baseAttributes) const {
    return stream() ? stream()->generateReferenceSymbolStringWithIndex(noteIndex, baseAttributes) : nullptr;
}

Ref<AttributedString> TQNoteLayoutImp::generateNoteTextWithIndex(std::uint64_t noteIndex) const {
    // A copy, so the insertion below leaves the note's own text and its offsets alone.
    auto result = makeRef<AttributedString>(*text());
    Ref<AttributedString> symbol = stream() ? stream()->generateNoteSymbolStringWithIndex(noteIndex, true) : nullptr;
    const QString symbolText = symbol && symbol->length() > 0 ? symbol->string() : QString::number(noteIndex + 1);
    const std::int32_t suffix = stream() ? stream()->noteSymbolSuffix() : 0;
    QString prefix = QString(QChar(char16_t(kTQInlineStringGlyphCharacter)));
    if (suffix == 1) prefix += QChar(u'\t');
    if (suffix == 2) prefix += QChar(u' ');
    const Range range{0, std::uint64_t(prefix.size())};

    // Read before the insertion, while index 0 is still the note's own first character; an empty
    // note has none to read.
    AttributedString::Attributes first =
        result->length() > 0 ? result->attributesAtIndex(0) : AttributedString::emptyAttributes();
    result->insertAttributedStringAtIndex(AttributedString(prefix, first), 0);
    // The prefix must not keep overrides, spelling marks or language picked up from the note's
    // first character. The symbol's attributes are added after the removals, which could otherwise
    // take them out again.
    result->removeAttributesRange(allCharacterOverrideKeys(), range);
    result->removeAttributesRange({kCharacterSpellingKey, kCharacterStyleVariationKey, kMarkerKey, kTextLanguageKey},
                                  range);
    if (range.length > 1) {
        result->removeAttributesRange(allInlineAttributes(), range);
        result->removeAttributeRange(kAnnotationsKey, range);
    }
    if (symbol && symbol->length() > 0) result->addAttributesRange(*symbol->attributesAtIndex(0), range);
    // Only the glyph character carries the symbol text, whatever its length: "12" with a tab
    // suffix still makes a prefix of two characters.
    result->addAttributeValueRange(kInlineStringGlyphKey, String::with(symbolText), {0, 1});
    return result;
}

// The record that served the request ends in slot 0. For one number and an unchanged stream,
// widths 300 then 200 leave the slots as 200, 300. Asking for 300 again only swaps them, and 250
// then overwrites the 200 in slot 1 and moves to the front.
TQNoteChunks TQNoteLayoutImp::generateChunks(const TQNoteChunksRequest& request) const {
    const std::uint64_t c = streamChangeCount();
    const std::lock_guard guard(lock_);
    const auto matches = [&](const TQNoteLayoutCacheRecord& r) {
        return r.fNoteIndex == request.noteIndex && r.fFrameWidth == request.frameWidth && r.fStreamChangeCount == c;
    };
    bool swap = false;
    CacheRecords& held = records();
    TQNoteLayoutCacheRecord* record = &held[0];
    if (!matches(held[0])) {
        if (matches(held[1])) {
            record = &held[1];
            swap = true;
        } else if (held[0].fNoteIndex == kEmptyRecord && held[1].fNoteIndex == kEmptyRecord) {
            record = &held[0];
        } else {
            // Slot 1 was used longer ago. Its chunks belong to another key, so
            // recalcLineCacheWithRecord clears them before laying out.
            held[1].fNeedToRecalc = true;
            record = &held[1];
            swap = true;
        }
    }
    // The layout runs with the lock held. The swap has to wait for it, since record points into
    // the array and would otherwise refer to the other layout.
    recalcLineCacheWithRecord(*record, request, c);
    if (swap) std::swap(held[0], held[1]);
    const TQNoteLayoutCacheRecord& r = held[0];
    return {r.fChunkArray, r.fTotalHeight, r.fFirstChunkHeight, r.fFirstParagraphHeight};
}

void TQNoteLayoutImp::recalcLineCacheWithRecord(TQNoteLayoutCacheRecord& record, const TQNoteChunksRequest& request,
                                                std::uint64_t changeCount) const {
    if (record.fHasChunks) {
        // Lines made for another width, number or stream state cannot be reused, not even through
        // the line cache, so the chunks go.
        if (record.fFrameWidth != request.frameWidth || record.fNoteIndex != request.noteIndex ||
            record.fStreamChangeCount != changeCount) {
            record.fChunkArray.clear();
            record.fHasChunks = false;
            record.fNeedToRecalc = true;
        } else if (!record.fRenderingDamaged) {
            // Handed-out chunks are shared and may have been renumbered since. A damaged record is
            // not renumbered, because that would close the gaps left by dropped chunks and shift
            // the lines the cache looks up.
            TQFixChunkOffsets(record.fChunkArray);
        }
    }
    if (!record.fNeedToRecalc && record.fHasChunks) return;

    // The lines that survived a damage serve the new layout.
    std::unique_ptr<TQNoteLineCache> lineCache;
    // Made only for a damaged record that kept some chunks; otherwise the provider gets a null
    // cache and the whole note is laid out.
    if (record.fHasChunks) lineCache = std::make_unique<TQNoteLineCache>(record.fChunkArray, record.fDamagedRanges);

    TQLineProviderImp provider(TQLineProviderSpec{
        .text = generateNoteTextWithIndex(request.noteIndex),
        .lineCache = lineCache.get(),
        .layoutOwner = request.layoutOwner,
        .variableProvider = request.variableProvider,
        .xrefResolver = request.xrefResolver,
        .useOldStyleLineSpacing = request.oldStyleLineSpacing,
        .expandStoryPointsInline = request.expandStoryPointsInline,
        .baseTextLocationForLines = TQTextLocationMakePlain(0),
    });
    TQSingleFrameLayoutEngine engine(request.frameWidth, &provider, nullptr);
    engine.runLayout(nullptr);
    TQLineChunks chunks = engine.buildLineChunks();
    gNoteLayouts.fetch_add(1, std::memory_order_relaxed);
    gNoteLinesBuilt.fetch_add(provider.counters().linesBuilt, std::memory_order_relaxed);
    gNoteLinesFromCache.fetch_add(provider.counters().linesFromCache, std::memory_order_relaxed);
    // The provider was given this raw pointer, so no line may be requested from it after this.
    lineCache.reset();

    // Taken before chunks is moved into the record; a layout without chunks has a first height of
    // 0.
    record.fFirstChunkHeight = chunks.empty() ? 0 : chunks.front()->chunkHeight();
    record.fFirstParagraphHeight = engine.firstParagraphHeight();
    record.fTotalHeight = engine.verticalAdvance();
    record.fChunkArray = std::move(chunks);
    record.fHasChunks = true;
    record.fNoteIndex = request.noteIndex;
    record.fFrameWidth = request.frameWidth;
    // This count was read before the layout, so a stream change meanwhile makes the record stale
    // at the next request.
    record.fStreamChangeCount = changeCount;
    record.fNeedToRecalc = false;
    record.fRenderingDamaged = false;
    record.fDamagedRanges.clear();
}

// With prefix 1 and chunks at 0, 10 and 20, damage 5 to 15 with delta 2 becomes 6 to 16 in
// generated text. The chunk at 0 stays, the one at 10 is dropped, the one at 20 moves to 22, and
// the changed range is 6 to 18.
void TQNoteLayoutImp::demageRendering(const TQTextModelDemage& damage, TQNoteLayoutCacheRecord& record) const {
    if (damage.start == 0 && damage.end == 0 && damage.delta == 0) return;
    if (record.fHasChunks) {
        const std::uint64_t prefix = prefixCharacterCount();
        // A change at the very start also covers the prefix, so the first chunk is dropped instead
        // of passing as text before the change.
        const std::uint64_t start = damage.start == 0 ? 0 : damage.start + prefix;
        const std::uint64_t end = damage.end + prefix;
        const auto moved = [&](std::uint64_t o) { return std::uint64_t(std::int64_t(o) + damage.delta); };
        TQLineChunks kept;
        std::uint64_t running = 0;
        for (const TQLineChunkRef& chunk : record.fChunkArray) {
            // In an undamaged record the lengths give the position, whatever offset the shared
            // chunk holds. After a damage dropped chunks leave gaps, so only the stored offsets
            // are right.
            const std::uint64_t o = record.fRenderingDamaged ? chunk->logicalOffset() : running;
            const std::uint64_t length = chunk->logicalLength();
            // A chunk that starts before the change may run into it; it is kept, and the damaged
            // range bars its touched lines from reuse.
            if (o < start) {
                if (!record.fRenderingDamaged) chunk->setLogicalOffset(o);
                kept.push_back(chunk);
            } else if (o >= end) {
                chunk->setLogicalOffset(moved(o));
                kept.push_back(chunk);
            }
            running += length;
        }
        record.fChunkArray = std::move(kept);
        record.fHasChunks = !record.fChunkArray.empty();
        // Earlier changes after this one move with it; this one covers its new text.
        if (!record.fRenderingDamaged) record.fDamagedRanges.clear();
        // Ranges from earlier damages must follow the text like the chunks do, or they would
        // exclude the wrong lines.
        for (Range& r : record.fDamagedRanges)
            if (r.location >= end) r.location = moved(r.location);
        // Compared as signed numbers and held at start or above, so the unsigned length below
        // cannot wrap.
        const std::uint64_t newEnd = std::max<std::int64_t>(std::int64_t(end) + damage.delta, std::int64_t(start));
        record.fDamagedRanges.push_back({start, newEnd - start});
    }
    // Set even when no chunks are left, so the next request lays out and grabLastNoteChunkCache
    // answers nothing until then.
    record.fNeedToRecalc = true;
    record.fRenderingDamaged = true;
}

void TQNoteLayoutImp::demageRendering(const TQTextModelDemage& damage) const {
    const std::lock_guard guard(lock_);
    CacheRecords& held = records();
    demageRendering(damage, held[0]);
    demageRendering(damage, held[1]);
}

void TQNoteLayoutImp::addRefreshRange(Range range) const {
    const std::lock_guard guard(lock_);
    CacheRecords& held = records();
    // A refresh on top of a damaged layout gives up reuse: both records are cleared and the next
    // request starts from nothing.
    if (held[0].fRenderingDamaged) {
        clearRecord(held[0]);
        clearRecord(held[1]);
        return;
    }
    // Still in offsets of the note's own text; demageRendering adds the prefix. An empty range at
    // 0 has no effect.
    const TQTextModelDemage damage{range.location, range.location + range.length, 0, true};
    demageRendering(damage, held[0]);
    demageRendering(damage, held[1]);
}

TQLineChunks TQNoteLayoutImp::grabLastNoteChunkCache() const {
    const std::lock_guard guard(lock_);
    const TQNoteLayoutCacheRecord& r = records()[0];
    if (!r.fHasChunks || r.fRenderingDamaged) {
        TQLog_imp(1, QStringLiteral("grabLastNoteCache: invalid or nil cache"));
        return {};
    }
    TQFixChunkOffsets(r.fChunkArray);
    return r.fChunkArray;
}

QString TQNoteLayoutImp::lastNoteSymbolNoFormat() const {
    std::uint64_t index = 0;
    {
        const std::lock_guard guard(lock_);
        // Looks at records_ directly, so that asking does not allocate them. The guard ends before
        // the call below, which locks again.
        index = records_ ? (*records_)[0].fNoteIndex : kEmptyRecord;
    }
    return noteSymbolNoFormatWithNoteIndex(index);
}

Ref<AttributedString> TQNoteLayoutImp::lastFullNoteText() const {
    std::uint64_t index = 0;
    {
        const std::lock_guard guard(lock_);
        // Without a layout the index is all ones, and the fallback number in the generated text
        // then wraps round to "0".
        index = records_ ? (*records_)[0].fNoteIndex : kEmptyRecord;
    }
    return generateNoteTextWithIndex(index);
}

TQNoteSpec TQNoteLayoutImp::lastNoteSpec() const {
    const std::int64_t streamIndex = stream() ? stream()->streamIndex() : -1;
    const std::lock_guard guard(lock_);
    // The -1 of a note without a stream turns into all ones here, the same pattern as an unused
    // note number.
    return TQNoteSpecMake(std::uint64_t(streamIndex), records_ ? (*records_)[0].fNoteIndex : kEmptyRecord);
}

TQNoteLayoutCacheRecord TQNoteLayoutImp::cacheRecord(int index) const {
    const std::lock_guard guard(lock_);
    // Copied under the lock, but the chunks in the copy are still shared with the note.
    return records_ ? (*records_)[index == 0 ? 0 : 1] : TQNoteLayoutCacheRecord{};
}

Ref<const TQDivider> generateDividerForFrameWidth(const TQNoteStream& stream, double frameWidth) {
    // The width must match exactly, and a cached object of another class counts as no divider.
    if (const ObjectRef cached = stream.cachedDivider(); cached && stream.cachedDividerFrameWidth() == frameWidth)
        if (const auto* divider = objectCast<const TQDivider>(cached.get())) return Ref<const TQDivider>(divider);
    const double above = stream.spaceAboveSeperator();
    const double below = stream.spaceBelowSeperator();
    const std::int32_t placement = stream.seperatorPlacment();
    const double w = frameWidth;
    // A percentage of the width: 25 of a 400 wide frame gives 100, drawn from 0 to 100 for
    // placement 1, 300 to 400 for 2 and 150 to 250 for 3.
    const double coverage = w * stream.seperatorCoverage() / 100;
    TQDividerSpec spec{.height = above + below, .linePosition = below};
    switch (placement) {
    case 1:
        spec.strokeStart = 0;
        spec.strokeEnd = coverage;
        break;
    case 2:
        spec.strokeStart = w - coverage;
        spec.strokeEnd = w;
        break;
    case 3:
        spec.strokeStart = w * 0.5 - 0.5 * coverage;
        spec.strokeEnd = spec.strokeStart + coverage;
        break;
    // Other placements set no stroke, but the divider still takes the height of both spaces.
    default: break;
    }
    if (placement >= 1 && placement <= 3) {
        spec.drawesLine = true;
        spec.strokeType = stream.seperatorLineType();
        spec.strokeWidth = stream.seperatorLineWidth();
        spec.strokeColor = stream.seperatorColor();
    }
    auto divider = makeRef<TQDivider>(std::move(spec));
    stream.setCachedDividerForFrameWidth(divider, frameWidth);
    return divider;
}

}  // namespace kavrit
