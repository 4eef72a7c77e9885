#pragma once
// The shaping of paragraphs kept between layout runs. Shaping (GG_ShapeGlyphs) is a function of
// the pushed glyph array alone, save for variables, graphic objects and custom inlines, which read
// the model text and the providers: a paragraph whose pushed glyphs equal those of a paragraph
// shaped before (code points, character counts, offsets from the paragraph's start, glyphers,
// run attributes, inline dictionaries, base and pushed direction) takes that shaping, its offsets
// moved to where the paragraph now starts. Pushing resolves the effective character attributes
// and fonts, so the key holds the paragraph's text, its effective attributes and the font state;
// a paragraph whose text, style or font changed pushes other glyphs and is shaped anew. Nothing
// needs invalidating: an entry retains the glyphers and inline dictionaries its key names, so no
// other object can take their addresses while it lives.
//
// The key is compared exactly on the run table, the glyphers and the array's state, and on the
// record fields by a 128-bit hash; a hit is then proved on the code points, against those the
// entry's packed records show (an entry keeps a copy of them only where shaping changed them). Entries are held up to a budget in
// bytes, the least recently used dropped first, but never one used by the current run or the one
// before (startRun): runs whose paragraphs take more than the budget keep the first that fit, so
// each later run, or each other run when two alternate (a style switched and back), takes those
// rather than dropping every entry just before it would be asked for.
//
// An entry keeps the shaped records packed, each against the one before it (a Latin character
// takes about five bytes of its 112), and unpacks them into the asking array on a hit. Entries
// whose keys hold equal run tables share one.
//
// Thread-safe: lookups and stores are guarded; entries are immutable once stored, so a hit is
// proved and copied out after the lock, the entry kept alive by its shared pointer.

#include "shaping/TQGlyphArray.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace kavrit {

class AttributedString;
struct TQTextProviders;

struct TQShapedParagraphCacheCounters {
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;       // shaped and stored
    std::uint64_t uncacheable = 0;  // shaped, reading the text or providers
    std::uint64_t evicted = 0;
    std::uint64_t declined = 0;  // shaped and not stored: the entries kept for the run fill the budget
    std::uint64_t entries = 0;
    std::uint64_t bytes = 0;
};

using TQShapedRunTable = std::vector<TQGlyphRunAttributes>;

class TQShapedParagraphCache final {
public:
    // About two million characters of Latin text.
    static constexpr std::uint64_t kDefaultBudgetBytes = std::uint64_t(32) << 20;

    explicit TQShapedParagraphCache(std::uint64_t budgetBytes = kDefaultBudgetBytes);
    ~TQShapedParagraphCache();
    TQShapedParagraphCache(const TQShapedParagraphCache&) = delete;
    TQShapedParagraphCache& operator=(const TQShapedParagraphCache&) = delete;

    // Shapes glyphs, pushed for the paragraph that starts at paragraphStart, as GG_ShapeGlyphs
    // does with the same arguments; true when the shaping came from the cache.
    bool shape(TQGlyphArray* glyphs, std::uint64_t paragraphStart, const AttributedString* string,
               const TQTextProviders& providers);

    // Drops the least recently used entries until the rest fit in budgetBytes (0 keeps none).
    void setBudgetBytes(std::uint64_t budgetBytes);
    // A layout run starts: the entries the runs before used may make room for new ones.
    void startRun();
    std::uint64_t budgetBytes() const { return budgetBytes_.load(std::memory_order_relaxed); }
    void clear();
    TQShapedParagraphCacheCounters counters() const;

private:
    struct Entry;
    struct Slot {
        std::shared_ptr<const Entry> entry;
        std::uint64_t run = 0;  // the last run that used it
    };
    using Entries = std::list<Slot>;

    // Drops the least recently used entries of runs before keptRun until incoming bytes fit.
    void evictOverBudget(std::uint64_t incoming, std::uint64_t keptRun);
    // Under the lock: whether a miss of the glyph count is shaped and not stored, every entry kept
    // for this run and the glyphs alone not fitting (counted as declined).
    bool declines(std::uint64_t glyphCount);
    // Makes runs the kept table equal to it, if there is one (true), else keeps it.
    bool shareRuns(std::shared_ptr<const TQShapedRunTable>& runs);
    // The first run whose entries are not dropped to make room: the one before this.
    std::uint64_t keptRun() const { return run_ > 0 ? run_ - 1 : 0; }

    std::atomic<std::uint64_t> budgetBytes_;
    mutable std::mutex mutex_;
    Entries entries_;  // most recently used first
    std::unordered_map<std::uint64_t, Entries::iterator> index_;
    // The run tables entries hold, by a hash of their fields.
    std::unordered_multimap<std::uint64_t, std::weak_ptr<const TQShapedRunTable>> runTables_;
    TQShapedParagraphCacheCounters counters_;
    std::uint64_t run_ = 0;
};

}  // namespace kavrit
