#include "shaping/TQShapedParagraphCache.h"

#include <limits>

#include "shaping/TQGlyphGeneration.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

namespace kavrit {

namespace {

// A 128-bit digest of the record fields the key does not hold exactly: multiply-xorshift mixing
// in two families of four lanes. A record's words go to the lanes in turn, so the four chains
// of each family run side by side instead of one long chain of multiplications.
struct Digest {
    static constexpr unsigned kLanes = 4;
    std::uint64_t a[kLanes] = {0x243F6A8885A308D3ull, 0xA4093822299F31D0ull, 0x082EFA98EC4E6C89ull,
                               0x452821E638D01377ull};
    std::uint64_t b[kLanes] = {0x13198A2E03707344ull, 0xBE5466CF34E90C6Cull, 0xC0AC29B7C97C50DDull,
                               0x3F84D5B5B5470917ull};
    void add(unsigned lane, std::uint64_t w) {
        std::uint64_t& x = a[lane];
        x = (x ^ w) * 0x9E3779B97F4A7C15ull;
        x ^= x >> 29;
        b[lane] = std::rotl(b[lane] + w * 0xC2B2AE3D27D4EB4Full, 31) * 0x165667B19E3779F9ull;
    }
    static std::uint64_t mix(std::uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The lanes of one family folded in order, each through a full mix.
    static std::uint64_t fold(const std::uint64_t (&lanes)[kLanes], std::uint64_t seed) {
        std::uint64_t z = seed;
        for (const std::uint64_t lane : lanes) z = mix(z ^ lane) * 0x9E3779B97F4A7C15ull;
        return mix(z);
    }
    std::uint64_t finalA() const { return fold(a, fold(b, 0x6A09E667F3BCC908ull)); }
    std::uint64_t finalB() const { return fold(b, 0xBB67AE8584CAA73Bull); }
};

// The record's fields after its offset up to the flags' byte, in words, and that byte.
constexpr std::size_t kFlagsByte = offsetof(TQGlyphRecord, fGlyphGID) + sizeof(std::uint16_t);
constexpr std::size_t kRecordWords = (kFlagsByte - sizeof(std::uint64_t)) / sizeof(std::uint64_t);
static_assert((kFlagsByte - sizeof(std::uint64_t)) % sizeof(std::uint64_t) == 0,
              "the record's fields before its flags fill whole words");
static_assert(offsetof(TQGlyphRecord, fGlyphGlypher) == sizeof(std::uint64_t), "the offset comes first");

struct Key {
    std::uint64_t hashA = 0;
    std::uint64_t hashB = 0;
    std::vector<std::uint32_t> units;
    std::vector<TQGlyphRunAttributes> runs;
    std::vector<Ref<const Dictionary>> inlineDictionaries;
    std::vector<Ref<const TQGlypher>> glyphers;
    std::int32_t baseDirection = 0;
    std::int32_t pushedDirection = 0;
    bool breakBeforeNextCharacter = false;
    bool hasAnnotations = false;
    bool scriptsResolved = false;
    bool positionAsRTL = false;

    bool operator==(const Key& o) const {
        return hashA == o.hashA && hashB == o.hashB && baseDirection == o.baseDirection &&
               pushedDirection == o.pushedDirection && breakBeforeNextCharacter == o.breakBeforeNextCharacter &&
               hasAnnotations == o.hasAnnotations && scriptsResolved == o.scriptsResolved &&
               positionAsRTL == o.positionAsRTL && units == o.units && runs == o.runs && glyphers == o.glyphers;
    }
};

Key keyOf(const TQGlyphArray& glyphs, std::uint64_t paragraphStart) {
    Key key;
    Digest digest;
    key.units.reserve(glyphs.fCount);
    digest.add(0, glyphs.fCount);
    for (std::uint64_t i = 0; i < glyphs.fCount; ++i) {
        const TQGlyphRecord& g = glyphs.fGlyphs[i];
        key.units.push_back(g.fGlyphUnicode);
        if (g.fGlyphGlypher && (key.glyphers.empty() || key.glyphers.back().get() != g.fGlyphGlypher)) {
            bool known = false;
            for (const Ref<const TQGlypher>& r : key.glyphers) known = known || r.get() == g.fGlyphGlypher;
            if (!known) key.glyphers.emplace_back(g.fGlyphGlypher);
        }
        digest.add(0, g.fGlyphOffset - paragraphStart);
        // Every field after the offset, as words: they are packed without padding up to the flags'
        // byte, whose two spare bits are masked.
        std::uint64_t words[kRecordWords];
        std::memcpy(words, reinterpret_cast<const char*>(&g) + sizeof(g.fGlyphOffset), sizeof(words));
        for (unsigned w = 0; w < kRecordWords; ++w) digest.add((w + 1) % Digest::kLanes, words[w]);
        unsigned char flags = 0;
        std::memcpy(&flags, reinterpret_cast<const char*>(&g) + kFlagsByte, 1);
        digest.add((kRecordWords + 1) % Digest::kLanes, std::uint64_t(flags & 0x3F));
    }
    if (const TQGlyphRunAttributesTable* table = glyphs.fRunAttributes) {
        key.runs.assign(table->fRuns, table->fRuns + table->fCount);
        key.inlineDictionaries = table->fInlineDictionaries;
    }
    key.baseDirection = glyphs.fBaseDirection;
    key.pushedDirection = glyphs.fPushedDirection;
    key.breakBeforeNextCharacter = glyphs.fBreakBeforeNextCharacter;
    key.hasAnnotations = glyphs.fHasAnnotations;
    key.scriptsResolved = glyphs.fScriptsResolved;
    key.positionAsRTL = glyphs.fPositionAsRTL;
    key.hashA = digest.finalA();
    key.hashB = digest.finalB();
    return key;
}

}  // namespace

struct TQShapedParagraphCache::Entry {
    Key key;
    // The shaping, offsets from the paragraph's start.
    TQGlyphArrayRef shaped;
    std::uint64_t bytes = 0;
};

TQShapedParagraphCache::TQShapedParagraphCache(std::uint64_t budgetBytes) : budgetBytes_(budgetBytes) {}

TQShapedParagraphCache::~TQShapedParagraphCache() = default;

bool TQShapedParagraphCache::shape(TQGlyphArray* glyphs, std::uint64_t paragraphStart, const AttributedString* string,
                                   const TQTextProviders& providers) {
    if (!glyphs) return false;
    // The steps of shaping that read the text and the providers.
    const std::uint32_t needs = GG_ScanForShapingNeeds(glyphs);
    const bool readsText = string && ((providers.variableProvider && (needs & kTQNeedsVariables)) ||
                                      (needs & (kTQNeedsGraphicObjects | kTQNeedsCustomInlines)));
    if (readsText || budgetBytes() == 0) {
        GG_ShapeGlyphs(glyphs, string, providers);
        std::lock_guard lock(mutex_);
        ++counters_.uncacheable;
        return false;
    }
    Key key = keyOf(*glyphs, paragraphStart);
    std::shared_ptr<const Entry> found;
    bool declined = false;
    {
        std::lock_guard lock(mutex_);
        if (const auto at = index_.find(key.hashA); at != index_.end() && at->second->entry->key == key) {
            found = at->second->entry;
            at->second->run = run_;
            entries_.splice(entries_.begin(), entries_, at->second);
            ++counters_.hits;
        } else if (!entries_.empty() && entries_.back().run >= keptRun() &&
                   counters_.bytes + glyphs->fCount * sizeof(TQGlyphRecord) > budgetBytes()) {
            // Every entry is kept for this run and the glyphs alone do not fit: not worth copying.
            declined = true;
            ++counters_.misses;
            ++counters_.declined;
        }
    }
    if (found) {
        GG_AssignWithAttributes(glyphs, found->shaped.get(), std::int64_t(paragraphStart));
        return true;
    }

    GG_ShapeGlyphs(glyphs, string, providers);
    if (declined) return false;
    auto entry = std::make_shared<Entry>();
    entry->shaped.reset(new TQGlyphArray);
    entry->shaped->fExactBuffer = true;
    GG_AssignWithAttributes(entry->shaped.get(), glyphs, -std::int64_t(paragraphStart));
    const TQGlyphRunAttributesTable* runs = entry->shaped->fRunAttributes;
    entry->bytes = sizeof(Entry) + entry->shaped->fCapacity * sizeof(TQGlyphRecord) +
                   (runs ? runs->fCapacity * sizeof(TQGlyphRunAttributes) : 0) +
                   key.units.capacity() * sizeof(std::uint32_t) + key.runs.capacity() * sizeof(TQGlyphRunAttributes);
    entry->key = std::move(key);
    std::lock_guard lock(mutex_);
    ++counters_.misses;
    if (entry->bytes > budgetBytes()) return false;
    if (const auto at = index_.find(entry->key.hashA); at != index_.end()) {
        counters_.bytes -= at->second->entry->bytes;
        entries_.erase(at->second);
        index_.erase(at);
    }
    // Room is made from entries neither this run nor the one before used; when there are no more
    // (their paragraphs take more than the budget), the new entry is dropped rather than one the
    // next run is as likely to ask for.
    evictOverBudget(entry->bytes, keptRun());
    if (counters_.bytes + entry->bytes > budgetBytes()) {
        ++counters_.declined;
        counters_.entries = entries_.size();
        return false;
    }
    counters_.bytes += entry->bytes;
    const std::uint64_t hash = entry->key.hashA;
    entries_.push_front(Slot{std::move(entry), run_});
    index_.emplace(hash, entries_.begin());
    counters_.entries = entries_.size();
    return false;
}

void TQShapedParagraphCache::evictOverBudget(std::uint64_t incoming, std::uint64_t keptRun) {
    while (counters_.bytes + incoming > budgetBytes() && !entries_.empty() && entries_.back().run < keptRun) {
        const Slot& last = entries_.back();
        counters_.bytes -= last.entry->bytes;
        index_.erase(last.entry->key.hashA);
        entries_.pop_back();
        ++counters_.evicted;
    }
}

void TQShapedParagraphCache::startRun() {
    std::lock_guard lock(mutex_);
    ++run_;
}

void TQShapedParagraphCache::setBudgetBytes(std::uint64_t budgetBytes) {
    std::lock_guard lock(mutex_);
    budgetBytes_.store(budgetBytes, std::memory_order_relaxed);
    evictOverBudget(0, std::numeric_limits<std::uint64_t>::max());
    counters_.entries = entries_.size();
}

void TQShapedParagraphCache::clear() {
    std::lock_guard lock(mutex_);
    index_.clear();
    entries_.clear();
    counters_.bytes = 0;
    counters_.entries = 0;
}

TQShapedParagraphCacheCounters TQShapedParagraphCache::counters() const {
    std::lock_guard lock(mutex_);
    TQShapedParagraphCacheCounters c = counters_;
    c.entries = entries_.size();
    return c;
}

}  // namespace kavrit
