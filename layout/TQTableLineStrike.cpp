#include "layout/TQTableLineStrike.h"

#include "layout/TQDivider.h"

#include "strikes/TQCGStrike.h"

#include "base/Log.h"

namespace kavrit {

namespace {

TQLineStrikeSpec tableSpec(TQLineStrikeSpec spec) {
    TQLineStrikeSpec s;
    s.words = std::move(spec.words);
    s.wrappingZones = std::move(spec.wrappingZones);
    s.slop = spec.slop;
    s.startMargin = spec.startMargin;
    s.endMargin = spec.endMargin;
    s.logicalRange = spec.logicalRange;
    s.lineIsRTL = spec.lineIsRTL;
    s.alignment = spec.alignment;
    s.lineFlags = (spec.lineFlags & ~std::uint32_t(kTQLineFirstOfParagraph)) | kTQLineTableLine;
    s.lineSpacingMethod = spec.lineSpacingMethod;
    s.lineSpacingNumber = spec.lineSpacingNumber;
    s.lineNotes = std::move(spec.lineNotes);
    return s;
}

}  // namespace

TQTableLineStrike::TQTableLineStrike(TQLineStrikeSpec spec, TQTableBandPosition position)
    : TQLineStrike(tableSpec(std::move(spec))) {
    if (!strikes().empty())
        if (const auto* run = dynamic_cast<const TQCGStrike*>(strikes()[0].get())) renderedTable_ = &run->glypher();
    std::uint32_t flags = layoutLineFlags();
    const TQTableBandGlyphing* b = band();
    if (position.first || (b && b->firstInTable())) flags |= kTQLineFirstTableBand;
    if (position.last || (b && b->lastInTable())) flags |= kTQLineLastTableBand;
    if (b) flags |= b->tableLineFeatureFlags();
    setLineFlags(flags & ~std::uint32_t(kTQLineFirstOfParagraph));
}

void TQTableLineStrike::setLineHeight(double height) {
    TQLog_imp(1, QStringLiteral("TQTableLineStrike: setLineHeight should never be called for this class"));
    storeHeight(height, lineDescent());
}

double TQTableLineStrike::calcLineHeight(bool, double, bool) const {
    return lineAscent() + lineDescent() + heightRoundingExtra_;
}

double TQTableLineStrike::calcAndSetLineHeight(bool first, const TQDivider* divider, double, bool oldStyle) {
    if (oldStyle) return TQLineStrike::calcAndSetLineHeight(first, divider, 0, true);
    const double baseline = lineDescent() + heightRoundingExtra_;
    const double height = lineAscent() + baseline + (divider ? divider->height() : 0);
    if (height == lineHeight() && baseline == this->baseline()) return height;
    storeHeight(height, baseline);
    replaceDivider(divider);
    return height;
}

std::vector<Rect> TQTableLineStrike::getSelectionRegion(Range range, TQSelectionRegionOptions options) const {
    if (range.length == 0 || !options.unifyHeight || !rangeRelevantToStrike(range, options.leadingEdge))
        return TQLineStrike::getSelectionRegion(range, options);
    Rect r = bounds();
    if (divider()) r.size.height -= divider()->height();
    r.origin.x -= 5;
    r.size.width += 10;
    if (logicalLength() >= 2 && logicalOffset() < range.location) {
        const double half = r.size.width / 2;
        const TQTableBandGlyphing* b = band();
        const bool rtlGrid = b ? b->isRTLGrid() : lineIsRTL();
        if (!rtlGrid) r.origin.x += half;
        r.size.width = half;
    }
    return {r};
}

TQCharacterEdge TQTableLineStrike::hitTestStrike(Point point, bool) const {
    const double x = pointToLocalPoint(point).x;
    const double m = bounds().size.width / 2;
    const bool leadingHalf = lineIsRTL() ? x >= m : x < m;
    if (leadingHalf) return {logicalOffset(), true};
    return {logicalOffset() + 1, false};
}

void TQTableLineStrike::clearSpellingMarksRendering() const {
    if (renderedTable_) renderedTable_->clearSpellingMarksRendering();
}

void TQTableLineStrike::performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                                 TQStoryPointMapRecording* storyPointMap, std::uint64_t logicalOffset,
                                                 std::int64_t offsetTranslation) const {
    if (!(layoutLineFlags() & 0x81800)) return;
    if (const TQTableBandGlyphing* b = band())
        b->performPostRenderingPass(xrefMap, citationMap, storyPointMap,
                                    logicalOffset + std::uint64_t(offsetTranslation));
}

void TQTableLineStrike::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const {
    if (!(layoutLineFlags() & 0x150800) || !renderedTable_) return;
    renderedTable_->setupPDFAnchorsAndLinksWithContext(
        context, 0, {translation.x + origin().x, translation.y + origin().y + heightRoundingExtra_});
}

void TQTableLineStrike::drawStrikeInContext(TQGraphicsContext* context, const Rect& rect, std::uint32_t renderOptions,
                                            TQRenderingDelegate* delegate) const {
    TQRenderingDelegate& d = TQRenderingDelegate::orNone(delegate);
    d.willRenderTableAtOffset(logicalOffset());
    TQLineStrike::drawStrikeInContext(context, rect, renderOptions, delegate);
    d.didRenderTable();
}

}  // namespace kavrit
