#pragma once
// One laid-out line: the result of line building, the unit the layout places and measures (its
// height from the spacing rules, its space before collapsed with the line above), and the strike
// that draws, hit-tests and selects the line. Its children are the line's word strikes (glyph
// runs); it keeps margins, slop, spacing, the flags summarising what it holds, its notes,
// wrappable inlines, list symbol, spelling marks, divider and the wrap zones it was set in.
//
// The word strikes are placed lazily: any change of height clears the laid-out state, and the
// first drawing or hit test after it lays them out again. Measures are taken when the line is
// made and again by removeSlop. A fixed spacing of 0 points or less counts as automatic spacing
// of 1.0, so no height divides by it. lineAtIndex with an index other than 0 raises an internal
// inconsistency; the post-rendering pass reports to the maps of TQPostRenderingMaps.h.
//
// A line is built on one thread and then read, drawn and moved by one thread at a time (the line
// cache hands it to the next layout, which changes only its offset, index and height).

#include "layout/TQNoteState.h"

#include "strikes/TQContainerStrike.h"
#include "strikes/TQLineNumbers.h"

#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kavrit {

class TQDivider;
class TQListSymbol;
class TQSpellingMarkArray;
class TQLineNumberingAttributes;
class TQLineNumberRendering;
class TQXRefKimboaRecording;
class TQCitationMapRecording;
class TQStoryPointMapRecording;

// The bits of a line's layoutLineFlags.
enum TQLineFlags : std::uint32_t {
    kTQLineFirstOfParagraph = 0x1,
    kTQLineLastOfParagraph = 0x2,
    kTQLineEndsWithPageBreak = 0x4,
    kTQLineEndsWithPageStyleBreak = 0x8,
    kTQLineEndsWithSectionBreak = 0x10,
    kTQLineEndsWithColumnBreak = 0x20,
    kTQLineHasListSymbol = 0x40,
    kTQLineHasNotes = 0x80,
    kTQLineFirstTableBand = 0x100,
    kTQLineLastTableBand = 0x200,
    kTQLineSpaceAfterApplies = 0x400,
    kTQLineHasXRefItems = 0x800,
    kTQLineHasCitations = 0x1000,
    kTQLineHasWrappableInlines = 0x2000,
    kTQLineTableRefused = 0x4000,
    kTQLineTableLine = 0x8000,
    kTQLineHasHyperlinks = 0x10000,
    kTQLineMayHaveAnnotations = 0x20000,
    kTQLineHasIndexMarks = 0x40000,
    kTQLineHasStoryPoints = 0x80000,
    kTQLineHasAutotitles = 0x100000,
    kTQLineHasCollapsedStoryPoint = 0x200000,
};

// The flags that make the pass after layout visit a line.
inline constexpr std::uint32_t kTQLinePostRenderingPassFlags =
    kTQLineHasXRefItems | kTQLineHasCitations | kTQLineHasStoryPoints;

// The line's own state bits.
enum TQLineStateFlags : std::uint8_t {
    kTQLineStateSpaceBeforeAtTop = 0x1,
    kTQLineStateRTL = 0x2,
    kTQLineStateLaidOut = 0x4,
    kTQLineStateStoryPointBox = 0x8,
    kTQLineStateInlineAdjustsHeight = 0x10,
    kTQLineStateSpellingMarksChanged = 0x20,
    kTQLineStateAutomaticSpacing = 0x40,
    kTQLineStateSelfHitTestingFirst = 0x80,
};

// A line's text offset and the secondary offset that orders zero-length lines at one offset.
struct TQLineOffset {
    std::uint64_t location = 0;
    std::uint64_t secondaryOffset = 0;
    friend constexpr bool operator==(const TQLineOffset&, const TQLineOffset&) = default;
};

// Adopted by glyphers of inline objects (glypher flag 1) that make the line grow to fit them.
class TQLineAdjustingGlypher {
public:
    virtual ~TQLineAdjustingGlypher() = default;
    virtual bool adjustLineToFit() const = 0;
};

// Adopted by planned wrappable inline elements: the line tells them its offset.
class TQLineOffsetFollowing {
public:
    virtual ~TQLineOffsetFollowing() = default;
    virtual void setLineOffset(std::uint64_t offset) = 0;
};

class TQLineStrike;
class TQWrappableInlineElementRendering;

// A run of lines that the layout moves as one (layout/TQLineChunk.h): a line strike is a chunk of
// one line, a TQLineChunkImp holds lines beside wrappable inline elements.
class TQLineChunk {
public:
    virtual ~TQLineChunk() = default;
    virtual bool lastChunkOfParagraph() const = 0;
    virtual const TQLineStrike* lastLineOfChunk() const = 0;
    virtual std::uint32_t lineChunkFlags() const = 0;
    virtual double chunkHeight() const = 0;
    virtual double calcChunkHeight(bool first, double previousSpaceAfter) const = 0;
    virtual double calcAndSetChunkHeight(bool first, const TQDivider* divider, double previousSpaceAfter) = 0;
    virtual void setChunkHeight(double height) = 0;
    virtual double spaceAfter() const = 0;
    // Answers the chunk's length.
    virtual std::uint64_t setLogicalOffset(std::uint64_t offset) = 0;
    virtual void addChunkLinesToArray(std::vector<Ref<TQLineStrike>>& lines) const = 0;
    virtual void performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                          TQStoryPointMapRecording* storyPointMap, std::uint64_t logicalOffset,
                                          std::int64_t offsetTranslation) const = 0;
    virtual std::uint64_t chunkLineCount() const = 0;
    virtual std::uint64_t logicalLength() const = 0;
    virtual TQLineOffset startLineOffset() const = 0;
    virtual TQLineOffset endLineOffset() const = 0;
    virtual const TQLineStrike* lineAtIndex(std::uint64_t index) const = 0;
    virtual const TQLineStrike* lineForLineOffset(TQLineOffset offset) const = 0;
    virtual std::uint64_t logicalOffset() const = 0;
    virtual bool hasInlines() const = 0;
    // Appends the renderings of the chunk's inline elements with their tops moved from the
    // chunk's position to y; answers the lowest bottom (0 without elements).
    virtual double renderChunkInlinesToArray(std::vector<Ref<TQWrappableInlineElementRendering>>& renderings,
                                             double y) const = 0;
    // The object that owns the chunk.
    virtual const Object& chunkObject() const = 0;
};

// What a line is made of; fields not given are empty or 0.
struct TQLineStrikeSpec {
    std::vector<Ref<TQStrike>> words;
    ObjectRef wrappingZones;  // the wrap zones the line was set in
    double slop = 0;          // frame width - content advance, margins included
    double startMargin = 0;
    double endMargin = 0;
    Range logicalRange;
    std::uint64_t secondaryOffset = 0;
    bool lineIsRTL = false;
    std::uint8_t alignment = 0;  // 0 start, 1 centre, 2 end, 3 justified
    std::uint32_t lineFlags = 0;
    std::int32_t lineSpacingMethod = 0;  // 0 automatic, 1 fixed
    double lineSpacingNumber = 1.0;
    double spaceBefore = 0;
    double spaceAfter = 0;
    TQLineNotes lineNotes;
    std::vector<Ref<Object>> wrappableInlines;  // TQLineOffsetFollowing each
    double nextStartMargin = 0;
    std::uint32_t keepOptions = 0;
    std::uint8_t hyphenationLimitIndex = 0;
    bool spaceBeforeAtTop = false;
};

class TQLineStrike : public TQContainerStrike, public TQNumberedLine, public TQLineChunk {
public:
    explicit TQLineStrike(TQLineStrikeSpec spec);
    ~TQLineStrike() override;

    // A line standing wholly in a skip zone: no words, the column width as slop, fixed spacing of
    // the skip height, flag 0x4000 when a table would have started here.
    static Ref<TQLineStrike> buildSkipLineAtOffset(std::uint64_t offset, std::uint64_t secondaryOffset,
                                                   ObjectRef wrappingZones, double skipZoneHeight, double columnWidth,
                                                   const TQLineStrike* lastLine, bool wouldHaveBeenTable);

    // ---- as the layout sees it (TQLayoutLine)
    std::uint32_t layoutLineFlags() const { return lineFlags_; }
    std::uint32_t layoutLineKeepOptions() const { return settings_->keepOptions; }
    std::uint64_t layoutLineIndexInParagraph() const { return indexInParagraph_; }
    const TQListSymbol* listSymbol() const;
    double spaceAfter() const override { return settings_->spaceAfter; }
    double spaceBefore() const { return settings_->spaceBefore; }
    double effectiveSpaceBefore() const { return effectiveSpaceBefore_; }
    double lineHeight() const { return bounds().size.height; }
    virtual void setLineHeight(double height);
    // first: no line stands above this one in the column.
    virtual double calcLineHeight(bool first, double previousSpaceAfter, bool oldStyle) const;
    // The height plus the divider's; stores height, baseline, the collapsed space before and the
    // divider, and clears the laid-out state, unless nothing changed.
    virtual double calcAndSetLineHeight(bool first, const TQDivider* divider, double previousSpaceAfter, bool oldStyle);
    const TQLineNotes& getLineNotes() const;
    double nextStartMargin() const { return settings_->nextStartMargin; }
    std::uint8_t hyphenationLimitIndex() const { return settings_->hyphenationLimitIndex; }
    void performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                  TQStoryPointMapRecording* storyPointMap, std::uint64_t logicalOffset,
                                  std::int64_t offsetTranslation) const override;
    const ObjectRef& wrappingZones() const { return settings_->wrappingZones; }
    std::uint64_t secondaryOffset() const { return secondaryOffset_; }
    const std::vector<Ref<Object>>& layoutLineWrappableInlines() const;
    bool layoutLineRTL() const { return lineIsRTL(); }
    TQLineOffset lineOffset() const { return {logicalOffset(), secondaryOffset_}; }
    void setIndexInParagraph(std::uint64_t index) { indexInParagraph_ = std::uint32_t(index); }
    // Any note of the line in a stream whose notes may not be separated from their reference.
    bool hasMayNotSeparateNotes() const;
    // Answers whether the number changed.
    bool setLineNumber(std::uint64_t number) override;
    TQNumberedLineInfo numberedLineInfo() const override {
        return {firstOfParagraph(), lastOfParagraph(), logicalLength()};
    }
    std::uint64_t lineNumber() const { return lineNumber_; }
    void removeSlop();

    // ---- as a chunk of one line (TQLineChunk)
    bool lastChunkOfParagraph() const override { return lastOfParagraph(); }
    const TQLineStrike* lastLineOfChunk() const override { return this; }
    std::uint32_t lineChunkFlags() const override { return lineFlags_; }
    double chunkHeight() const override { return lineHeight(); }
    double calcChunkHeight(bool first, double previousSpaceAfter) const override {
        return calcLineHeight(first, previousSpaceAfter, false);
    }
    double calcAndSetChunkHeight(bool first, const TQDivider* divider, double previousSpaceAfter) override {
        return calcAndSetLineHeight(first, divider, previousSpaceAfter, false);
    }
    void setChunkHeight(double height) override { setLineHeight(height); }
    std::uint64_t setLogicalOffset(std::uint64_t offset) override {
        return TQContainerStrike::setLogicalOffset(offset);
    }
    void addChunkLinesToArray(std::vector<Ref<TQLineStrike>>& lines) const override;
    std::uint64_t logicalLength() const override { return TQContainerStrike::logicalLength(); }
    std::uint64_t logicalOffset() const override { return TQContainerStrike::logicalOffset(); }
    bool hasInlines() const override { return false; }
    double renderChunkInlinesToArray(std::vector<Ref<TQWrappableInlineElementRendering>>&, double) const override {
        return 0;
    }
    const Object& chunkObject() const override { return *this; }
    TQLineOffset startLineOffset() const override { return lineOffset(); }
    // location + length with secondary 0; for a line of length 0 the location with secondary + 1.
    TQLineOffset endLineOffset() const override;
    // Itself for 0; any other index raises an internal inconsistency.
    const TQLineStrike* lineAtIndex(std::uint64_t index) const override;
    const TQLineStrike* lineForLineOffset(TQLineOffset offset) const override {
        return offset == lineOffset() ? this : nullptr;
    }
    std::uint64_t chunkLineCount() const override { return 1; }

    // ---- accessors
    double baseline() const { return baseline_; }
    bool lineIsRTL() const { return (flags_ & kTQLineStateRTL) != 0; }
    bool firstOfParagraph() const { return (lineFlags_ & kTQLineFirstOfParagraph) != 0; }
    bool lastOfParagraph() const { return (lineFlags_ & kTQLineLastOfParagraph) != 0; }
    bool lastOfPage() const { return (lineFlags_ & kTQLineEndsWithPageBreak) != 0; }
    bool lastOfPageStyle() const { return (lineFlags_ & kTQLineEndsWithPageStyleBreak) != 0; }
    const TQLineNotes& lineNotes() const { return getLineNotes(); }
    std::int32_t lineSpacingMethod() const { return (flags_ & kTQLineStateAutomaticSpacing) ? 0 : 1; }
    double lineSpacingNumber() const { return settings_->lineSpacingNumber; }
    std::uint8_t alignment() const { return settings_->alignment; }
    std::uint8_t stateFlags() const { return flags_; }
    double slop() const { return slop_; }
    double lineAscent() const { return lineAscent_; }
    double lineAscentWithoutLeading() const { return lineAscentWithoutLeading_; }
    double lineDescent() const { return lineDescent_; }
    double maxAboveBaseline() const { return maxAboveBaseline_; }
    double maxBelowBaseline() const { return maxBelowBaseline_; }
    double maxInlineImageAscent() const;
    double maxInlineImageDescent() const;
    const TQDivider* divider() const;
    void getLeftSlop(double* left, double* right) const;
    void getNextStartMargin(double* margin, std::uint8_t* hyphenationLimitIndex) const;
    // The number under which the line provider keeps what the line was set from when an edit's
    // flow built it, for the next edit's flow to compare; 0 for a line of a flow from nothing.
    std::uint64_t keptInputs() const { return keptInputs_; }
    void setKeptInputs(std::uint64_t inputs) { keptInputs_ = inputs; }
    void setWrappableInlinesLineOffset(std::uint64_t offset) const;
    virtual bool isTableLineStrike() const { return false; }
    const TQLineStrike* lineStrikeAtOffset(std::uint64_t) const override { return this; }

    const TQSpellingMarkArray* spellingMarks() const;
    void setSpellingMarks(Ref<TQSpellingMarkArray> marks);
    void removeSpellingMarks();
    void clearSpellingMarksRendering() const override;
    // Sets or clears line flag 0x40.
    void setListSymbol(Ref<TQListSymbol> symbol);

    // ---- the strike
    void calculateMeasures() override;
    void layout() override;
    Rect refreshingBounds() const override;
    Rect calcRefreshRectWithOrigin(Point origin) const;
    std::vector<Rect> getSelectionRegion(Range range, TQSelectionRegionOptions options) const override;
    TQCharacterEdge hitTestStrike(Point point, bool adjustForClick) const override;
    void drawStrikeInContext(TQGraphicsContext* context, const Rect& rect, std::uint32_t renderOptions,
                             TQRenderingDelegate* delegate) const override;
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const override;
    // A line with a number adds its rendering at translation y + origin y + baseline.
    void renderLineNumbersWithAttributes(const TQLineNumberingAttributes& attributes,
                                         TQLineNumberRenderings& renderings, Point translation) const override;
    void renderGhostInlineIndicators(Point translation, const TQDocumentPart* baseDocumentPart, std::uint64_t offset,
                                     std::int64_t offsetCorrection, TQGhostInlineIndicators& indicators) const override;

    QString className() const override { return QStringLiteral("TQLineStrike"); }

protected:
    void setLineFlags(std::uint32_t flags) { lineFlags_ = flags; }
    void clearLaidOut() { flags_ &= std::uint8_t(~kTQLineStateLaidOut); }
    // Stores height and baseline (and the divider) and clears the laid-out state unless unchanged.
    bool storeHeight(double height, double baseline);
    void replaceDivider(const TQDivider* divider);
    // The word strikes in visual order.
    std::vector<const TQStrike*> visualOrder() const;

private:
    double contentWidth() const { return bounds().size.width - slop_; }
    void ensureLaidOut() const;
    // What few lines hold (notes, wrappable inlines, spelling marks, a list symbol, a divider,
    // pictures that grow the line), made when first needed: a document keeps every line.
    struct Extras;
    Extras& extras();

    // What the line was set with that its paragraph's other lines mostly share: a line keeps one
    // equal to one of the last few a thread made (a document keeps every line).
    struct Settings final : Object {
        ObjectRef wrappingZones;
        double startMargin = 0;
        double endMargin = 0;
        double nextStartMargin = 0;
        double lineSpacingNumber = 0;
        double spaceBefore = 0;
        double spaceAfter = 0;
        std::uint32_t keepOptions = 0;
        std::uint8_t hyphenationLimitIndex = 0;
        std::uint8_t alignment = 0;
        bool sameAs(const Settings& other) const;
    };
    static Ref<const Settings> shareSettings(const Settings& settings);

    double baseline_ = 0;
    double slop_;
    double lineAscent_ = 0;
    double lineAscentWithoutLeading_ = 0;
    double lineDescent_ = 0;
    double maxAboveBaseline_ = 0;
    double maxBelowBaseline_ = 0;
    double effectiveSpaceBefore_;
    Ref<const Settings> settings_;
    std::unique_ptr<Extras> extras_;
    std::uint64_t keptInputs_ = 0;
    std::uint64_t secondaryOffset_;
    std::uint64_t lineNumber_ = kTQNoLineNumber;
    std::uint32_t indexInParagraph_ = 0;  // a paragraph of 2^32 lines would take a terabyte
    std::uint32_t lineFlags_;
    mutable std::uint8_t flags_ = 0;
};

}  // namespace kavrit
