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
// The key is compared exactly on the code points, the run table, the glyphers and the array's
// state, and on the remaining record fields by a 128-bit hash. Entries are held up to a budget in
// bytes, the least recently used dropped first.
//
// Thread-safe: lookups and stores are guarded, entries are immutable once stored and copied out.

#include "shaping/TQGlyphArray.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace kavrit {

class AttributedString;
class TQTextVariableProvider;
class TQXReferenceResolver;

struct TQShapedParagraphCacheCounters {
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;       // shaped and stored
    std::uint64_t uncacheable = 0;  // shaped, reading the text or providers
    std::uint64_t evicted = 0;
    std::uint64_t entries = 0;
    std::uint64_t bytes = 0;
};

class TQShapedParagraphCache final {
public:
    static constexpr std::uint64_t kDefaultBudgetBytes = std::uint64_t(256) << 20;

    explicit TQShapedParagraphCache(std::uint64_t budgetBytes = kDefaultBudgetBytes);
    ~TQShapedParagraphCache();
    TQShapedParagraphCache(const TQShapedParagraphCache&) = delete;
    TQShapedParagraphCache& operator=(const TQShapedParagraphCache&) = delete;

    // Shapes glyphs, pushed for the paragraph that starts at paragraphStart, as GG_ShapeGlyphs
    // does with the same arguments; true when the shaping came from the cache.
    bool shape(TQGlyphArray* glyphs, std::uint64_t paragraphStart, const AttributedString* string,
               const TQTextVariableProvider* variableProvider, const TQXReferenceResolver* xrefResolver);

    void clear();
    TQShapedParagraphCacheCounters counters() const;

private:
    struct Entry;
    using Entries = std::list<std::shared_ptr<const Entry>>;

    void evictOverBudget();

    const std::uint64_t budgetBytes_;
    mutable std::mutex mutex_;
    Entries entries_;  // most recently used first
    std::unordered_map<std::uint64_t, Entries::iterator> index_;
    TQShapedParagraphCacheCounters counters_;
};

}  // namespace kavrit
