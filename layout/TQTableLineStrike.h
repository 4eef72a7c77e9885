#pragma once
// The line that holds one band of a table: a line strike whose first strike's glypher is the
// band's rendering. It is marked a table line (never first of its paragraph), first or last band,
// and with the band's own flags; its height is ascent + descent + the layout's rounding extra
// (old style keeps the line rule with no space from above); it has no slop; a selection that
// starts after the band takes its trailing half; a point in the band's leading half hits its
// offset, in the other half the offset + 1. Drawing is bracketed by the delegate's table notices.
// setLineHeight is a misuse, logged and then obeyed. One thread at a time, as every line.

#include "layout/TQLineStrike.h"

namespace kavrit {

// What a table band's rendering answers its line (the rendered table adopts it).
class TQTableBandGlyphing {
public:
    virtual ~TQTableBandGlyphing() = default;
    virtual std::uint32_t tableLineFeatureFlags() const = 0;
    virtual bool isRTLGrid() const = 0;
    // The band is the table's first, last band (the line is marked so even when the line builder
    // gives no position).
    virtual bool firstInTable() const { return false; }
    virtual bool lastInTable() const { return false; }
    virtual void performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                          TQStoryPointMapRecording* storyPointMap, std::uint64_t offset) const = 0;
};

struct TQTableBandPosition {
    bool first = false;
    bool last = false;
};

class TQTableLineStrike final : public TQLineStrike {
public:
    // spec: the words, zones, slop, margins, range, direction, alignment, flags, spacing and notes
    // of the band; the rest of it is ignored.
    TQTableLineStrike(TQLineStrikeSpec spec, TQTableBandPosition band);

    const TQGlypher* renderedTable() const { return renderedTable_; }
    void setHeightRoundingExtra(double extra) { heightRoundingExtra_ = extra; }
    double heightRoundingExtra() const { return heightRoundingExtra_; }

    bool isTableLineStrike() const override { return true; }
    void setLineHeight(double height) override;
    double calcLineHeight(bool first, double previousSpaceAfter, bool oldStyle) const override;
    double calcAndSetLineHeight(bool first, const TQDivider* divider, double previousSpaceAfter,
                                bool oldStyle) override;
    std::vector<Rect> getSelectionRegion(Range range, TQSelectionRegionOptions options) const override;
    TQCharacterEdge hitTestStrike(Point point, bool adjustForClick) const override;
    void clearSpellingMarksRendering() const override;
    void performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                  TQStoryPointMapRecording* storyPointMap, std::uint64_t logicalOffset,
                                  std::int64_t offsetTranslation) const override;
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const override;
    void drawStrikeInContext(TQGraphicsContext* context, const Rect& rect, std::uint32_t renderOptions,
                             TQRenderingDelegate* delegate) const override;

    QString className() const override { return QStringLiteral("TQTableLineStrike"); }

private:
    const TQTableBandGlyphing* band() const { return dynamic_cast<const TQTableBandGlyphing*>(renderedTable_); }

    const TQGlypher* renderedTable_ = nullptr;  // the first strike's glypher, kept alive by it
    double heightRoundingExtra_ = 0;
};

}  // namespace kavrit
