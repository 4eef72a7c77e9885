#pragma once
// Lays any model text into one frame of a width: one stack of lines from a line provider, with
// the text's own wrappable inline elements placed beside the lines (a line whose element is placed
// for the first time is built again in the new zones; the element is not added again). A width of
// 0 or less is the largest single-precision value and single-line mode (every line loses its slop).
// The results: the lines as a vertical strike cluster (buildFrameStrike) or handed out
// (detacheLines), the chunks of lines and elements (buildLineChunks), the sum of line heights
// (verticalAdvance), the frame height (which also covers elements below the last line), the first
// paragraph's height and the renderings of the elements.
//
// An empty text gives no lines, no strike, height 0 and no chunks. The class operations make a
// line provider without a line cache each time. An engine serves one layout on one thread.

#include "layout/TQLineChunk.h"
#include "layout/TQLineProvider.h"
#include "layout/TQWrappableInlines.h"
#include "layout/TQWrappingZones.h"

#include "strikes/TQContainerStrike.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kavrit {

class TQAutotitleResolver;
class TQNoteState;
class TQPageInfoProvider;
class TQTextVariableProvider;
class TQXReferenceResolver;

// The width a frame of width 0 or less gets.
inline constexpr double kTQSingleFrameUnlimitedWidth = 3.4028234663852886e38;

// layoutText:inFrameWidth:autotitleMap:layoutOwner:...: what the one-call layout takes.
struct TQSingleFrameLayoutOptions {
    TQAutotitleResolver* autotitleMap = nullptr;
    const TQLayoutProcessOwner* layoutOwner = nullptr;
    const TQTextVariableProvider* variableProvider = nullptr;
    const TQXReferenceResolver* xrefResolver = nullptr;
    const TQPageInfoProvider* pageInfoProvider = nullptr;
    TQNoteState* noteState = nullptr;
    bool doAutotitlesInTables = false;
    bool expandStoryPointsInline = false;
};

struct TQSingleFrameLayoutResult {
    Ref<TQVerticalStrikeCluster> strike;  // null for an empty text
    // The strike's lines, in order, and the union of their layoutLineFlags.
    std::vector<Ref<TQLineStrike>> lines;
    std::uint32_t lineFeatureFlags = 0;
    std::vector<Ref<TQWrappableInlineElementRendering>> wrappableInlines;
    double frameHeight = 0;
};

class TQSingleFrameLayoutEngine final {
public:
    TQSingleFrameLayoutEngine(double frameWidth, TQLineProvider* lineProvider,
                              const TQPageInfoProvider* pageInfoProvider);
    ~TQSingleFrameLayoutEngine();
    TQSingleFrameLayoutEngine(const TQSingleFrameLayoutEngine&) = delete;
    TQSingleFrameLayoutEngine& operator=(const TQSingleFrameLayoutEngine&) = delete;

    static TQSingleFrameLayoutResult layoutText(const Ref<const AttributedString>& text, double frameWidth,
                                                const TQSingleFrameLayoutOptions& options);
    static double frameHeightForText(const Ref<const AttributedString>& text, double frameWidth);

    void setUseOldStyleLineSpacing(bool on) { useOldStyleLineSpacing_ = on; }
    void startColumn();
    void runLayout(TQNoteState* noteState);
    void pushLine(const Ref<TQLineStrike>& line, std::uint32_t lineFlags, double lineHeight);
    // The lines as one cluster of logical range {0, characters}, laid out (stacked from the last
    // line up); the engine keeps none. Null without lines.
    Ref<TQVerticalStrikeCluster> buildFrameStrike();
    std::vector<Ref<TQLineStrike>> detacheLines();
    TQLineChunks buildLineChunks() const;

    double frameWidth() const { return frameWidth_; }
    bool singleLineMode() const { return singleLineMode_; }
    double frameHeight() const;
    double verticalAdvance() const { return verticalAdvance_; }
    double firstParagraphHeight() const { return firstParagraphHeight_; }
    std::uint32_t lineFeatureFlagsUnion() const { return lineFeatureFlagsUnion_; }
    std::uint64_t frameCharacterCount() const { return frameCharacterCount_; }
    const std::vector<Ref<TQLineStrike>>& lines() const { return lines_; }
    const TQWrappableInlinesContainer* wrappingInlines() const { return wrappingInlines_.get(); }
    // Renderings of the placed elements for the frame height; empty without elements.
    std::vector<Ref<TQWrappableInlineElementRendering>> renderedWrappableInlines() const;
    Ref<TQLineWrappingZones> probeForWrappingZone(double y, double height) const;
    // True when an element of the line not placed before was placed.
    bool handleWrappableInlinesWithLine(const TQLineStrike& line, std::uint32_t lineFlags, std::uint64_t lineOffset);

private:
    double frameWidth_;
    TQLineProvider* lineProvider_;
    const TQPageInfoProvider* pageInfoProvider_;
    std::vector<Ref<TQLineStrike>> lines_;
    double verticalAdvance_ = 0;
    bool insideFirstParagraph_ = true;
    double firstParagraphHeight_ = 0;
    double previousSpaceAfter_ = 0;
    std::uint64_t frameCharacterCount_ = 0;
    std::unique_ptr<TQWrappableInlinesContainer> wrappingInlines_;
    Ref<TQColumnWrappingZones> wrappingZones_;
    std::uint64_t lastWrappableInlineOffsetPlusOne_ = 0;
    std::uint32_t lineFeatureFlagsUnion_ = 0;
    bool singleLineMode_;
    bool useOldStyleLineSpacing_ = false;
};

}  // namespace kavrit
