#pragma once
// Line chunks: runs of lines that move as one between columns. A line strike is a chunk of one
// line itself; lines beside wrappable inline elements form one TQLineChunkImp with those elements,
// whose height is the larger of the lines' heights and the elements' extent below the chunk's top.
// When the first line changes height the chunk's top moves by the difference while the elements'
// bottom stays (TQCalculateChunkParams). Chunks are held by TQLineChunkRef (the owning object and
// its chunk interface). Made once per layout of their text, then only their offsets and first-line
// height change; one thread at a time.

#include "layout/TQLineStrike.h"

#include "strikes/TQStrikeContainer.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQDivider;
class TQWrapableInlineElement;
class TQXRefKimboaRecording;
class TQCitationMapRecording;
class TQStoryPointMapRecording;

// The line flags a chunk gathers from its lines (cross references to collapsed story points).
inline constexpr std::uint32_t kTQLineFeatureFlagsMask = 0x3F3800;
// Chunk flag: the chunk's first line starts its paragraph.
inline constexpr std::uint32_t kTQChunkStartsParagraph = 0x1;

// The larger of the lines' height and the inlines' extent below the chunk's top.
constexpr double TQResolveChunkHeight(double position, double inlinesBottom, double linesHeight) {
    return linesHeight > inlinesBottom - position ? linesHeight : inlinesBottom - position;
}

// The first line's height becomes newFirstLineHeight: the top moves by what it shrank.
constexpr void TQCalculateChunkParams(double* linesHeight, double* firstLineHeight, double* position,
                                      double newFirstLineHeight) {
    *position += *firstLineHeight - newFirstLineHeight;
    *linesHeight = *linesHeight - *firstLineHeight + newFirstLineHeight;
    *firstLineHeight = newFirstLineHeight;
}

class TQLineChunkImp final : public Object, public TQLineChunk {
public:
    TQLineChunkImp(double position, std::vector<Ref<TQWrapableInlineElement>> inlines, double inlinesBottom,
                   TQLineOffset nominalLineOffset);
    ~TQLineChunkImp() override;

    void addLine(const Ref<TQLineStrike>& line);

    bool lastChunkOfParagraph() const override;
    const TQLineStrike* lastLineOfChunk() const override;
    std::uint32_t lineChunkFlags() const override { return flags_; }
    double chunkHeight() const override { return TQResolveChunkHeight(position_, inlinesBottom_, linesHeight_); }
    double calcChunkHeight(bool first, double previousSpaceAfter) const override;
    double calcAndSetChunkHeight(bool first, const TQDivider* divider, double previousSpaceAfter) override;
    void setChunkHeight(double height) override;
    double spaceAfter() const override;
    std::uint64_t setLogicalOffset(std::uint64_t offset) override;
    void addChunkLinesToArray(std::vector<Ref<TQLineStrike>>& lines) const override;
    void performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                  TQStoryPointMapRecording* storyPointMap, std::uint64_t logicalOffset,
                                  std::int64_t offsetTranslation) const override;
    std::uint64_t chunkLineCount() const override { return lines_.size(); }
    std::uint64_t logicalLength() const override { return logicalLength_; }
    TQLineOffset startLineOffset() const override { return nominalLineOffset_; }
    TQLineOffset endLineOffset() const override;
    // Raises past the lines.
    const TQLineStrike* lineAtIndex(std::uint64_t index) const override;
    const TQLineStrike* lineForLineOffset(TQLineOffset offset) const override;
    std::uint64_t logicalOffset() const override;
    bool hasInlines() const override { return !inlines_.empty(); }
    double renderChunkInlinesToArray(std::vector<Ref<TQWrappableInlineElementRendering>>& renderings,
                                     double y) const override;
    const Object& chunkObject() const override { return *this; }

    double position() const { return position_; }
    double firstLineHeight() const { return firstLineHeight_; }
    double linesHeight() const { return linesHeight_; }
    double inlinesBottom() const { return inlinesBottom_; }
    const std::vector<Ref<TQWrapableInlineElement>>& inlines() const { return inlines_; }

    QString className() const override { return QStringLiteral("TQLineChunkImp"); }

private:
    std::uint64_t logicalLength_ = 0;
    TQLineOffset nominalLineOffset_;
    std::vector<Ref<TQWrapableInlineElement>> inlines_;
    double position_;
    double firstLineHeight_ = 0;
    double linesHeight_ = 0;
    double inlinesBottom_;
    std::vector<Ref<TQLineStrike>> lines_;
    std::uint32_t flags_ = 0;
};

// A chunk with the object that owns it.
class TQLineChunkRef {
public:
    TQLineChunkRef() = default;
    TQLineChunkRef(Ref<TQLineStrike> line) : owner_(line), chunk_(line.get()) {}       // NOLINT: a line is a chunk
    TQLineChunkRef(Ref<TQLineChunkImp> chunk) : owner_(chunk), chunk_(chunk.get()) {}  // NOLINT

    TQLineChunk* get() const { return chunk_; }
    TQLineChunk* operator->() const { return chunk_; }
    TQLineChunk& operator*() const { return *chunk_; }
    explicit operator bool() const { return chunk_ != nullptr; }
    const Ref<Object>& owner() const { return owner_; }

private:
    Ref<Object> owner_;
    TQLineChunk* chunk_ = nullptr;
};

using TQLineChunks = std::vector<TQLineChunkRef>;

}  // namespace kavrit
