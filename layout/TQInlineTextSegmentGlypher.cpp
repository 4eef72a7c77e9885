#include "layout/TQInlineTextSegmentGlypher.h"

#include "layout/TQLineStrike.h"
#include "layout/TQSingleLineStrike.h"

#include "render/core/TQRenderOptions.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQLiveLocator.h"
#include "model/content/TQReference.h"
#include "model/content/TQStoryPoint.h"

#include "platform/foundation/ScopeGuard.h"

#include <algorithm>

namespace kavrit {

TQInlineTextSegmentGlypher::TQInlineTextSegmentGlypher(TQGlyphArray* glyphs, std::int16_t paragraphLevel,
                                                       std::uint64_t offsetInModel)
    : originalGlyphs_(glyphs), paragraphLevel_(paragraphLevel), offsetInModel_(offsetInModel) {
    if (originalGlyphs_ && originalGlyphs_->fCount) lineStartOffset_ = originalGlyphs_->fGlyphs[0].fGlyphOffset;
    calculateMeasures();
}

TQInlineTextSegmentGlypher::~TQInlineTextSegmentGlypher() { GG_Dispose(originalGlyphs_); }

void TQInlineTextSegmentGlypher::calculateMeasures() {
    TQFontMetrics m{0, 0, 0, -0.1, 1.0, 0};
    double width = 0;
    const TQGlyphArray* glyphs = originalGlyphs_;
    const std::uint64_t n = glyphs ? glyphs->fCount : 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        const TQGlyphRecord& g = glyphs->fGlyphs[i];
        if (i == 0 || g.fGlyphRunIndex != glyphs->fGlyphs[i - 1].fGlyphRunIndex)
            if (const TQGlyphRunAttributes* entry = GG_RunAttributesOfGlyph(glyphs, g)) {
                m.ascent = std::max(m.ascent, entry->fontMetrics.ascent);
                m.descent = std::max(m.descent, entry->fontMetrics.descent);
                m.leading = std::max(m.leading, entry->fontMetrics.leading);
                m.xHeight = std::max(m.xHeight, entry->fontMetrics.xHeight);
            }
        if (g.fOffsetInsideCluster == 0) width += g.fGlyphX.fFloat;
    }
    metrics_ = m;
    glyphAdvance_ = width;
}

void TQInlineTextSegmentGlypher::recalculateWidth() {
    if (!originalGlyphs_) return;
    strike_ = {};
    calculateMeasures();
}

void TQInlineTextSegmentGlypher::makeStrike() const {
    if (!originalGlyphs_) return;
    strike_ = TQBuildLineStrikeFromGlyphs(originalGlyphs_,
                                          {.rightToLeft = (paragraphLevel_ & 1) != 0, .spellingMarks = true});
    strike_->setRenderingContainer(const_cast<TQInlineTextSegmentGlypher*>(this));
    GG_Dispose(originalGlyphs_);
    originalGlyphs_ = nullptr;
    strike_->translateTo(0, 0);
}

TQLineStrike& TQInlineTextSegmentGlypher::strike() const {
    if (!strike_) {
        makeStrike();
        // An array given up before the line was built (never: only recalculateWidth drops a line,
        // and only while the glyphs are held) still yields an empty line.
        if (!strike_) strike_ = TQBuildLineStrikeFromGlyphs(nullptr, {});
    }
    return *strike_;
}

void TQInlineTextSegmentGlypher::positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t) const {
    for (std::uint64_t i = 0; i < count; ++i) records[i].fGlyphX.fFloat = glyphAdvance_ * records[i].fGlyphScale;
}

std::uint32_t TQInlineTextSegmentGlypher::glypherFlags(std::uint32_t* defaultScript) const {
    if (defaultScript) *defaultScript = 0;
    return 0;
}

const TQUnicodeTable* TQInlineTextSegmentGlypher::unicodeTable() const {
    return TQSharedSingleGlyphTable(kTQInlineTextSegmentGlyph);
}

void TQInlineTextSegmentGlypher::drawGlyphs(const TQStrikeGlyph*, std::uint64_t,
                                            const TQGlyphRunDrawing& drawing) const {
    TQGraphicsContext* context = drawing.context;
    if (!context) return;
    TQLineStrike& line = strike();
    line.translateTo(drawing.at.x, drawing.at.y - line.baseline());
    context->saveState();
    ScopeExit restore([&] { context->restoreState(); });
    if (drawing.renderOptions & kTQRenderContent)
        line.drawStrikeBackgroundInContext(context, line.bounds(), drawing.renderOptions, drawing.renderingDelegate);
    line.drawStrikeInContext(context, line.bounds(), drawing.renderOptions, drawing.renderingDelegate);
}

void TQInlineTextSegmentGlypher::clearSpellingMarksRendering() const {
    if (strike_) strike_->clearSpellingMarksRendering();
}

AffineTransform TQInlineTextSegmentGlypher::fetchTransformAndView(TQRenderingView** view) const {
    if (view) *view = nullptr;
    if (!renderingContainer_) return AffineTransform{0, 0, 0, 0, 0, 0};
    const AffineTransform t = renderingContainer_->fetchTransformAndView(view);
    return TQTransformTranslate(t, 0, -strike().baseline());
}

std::uint64_t TQInlineTextSegmentGlypher::pageIndex() const {
    return renderingContainer_ ? renderingContainer_->pageIndex() : 0;
}

Point TQInlineTextSegmentGlypher::pixelToLocalPixel(Point point) const {
    return {point.x, point.y + strike().baseline()};
}

TQCharacterEdge TQInlineTextSegmentGlypher::hitTestContainerPoint(Point local, bool adjustForClick) const {
    TQCharacterEdge hit = strike().hitTestStrike(local, adjustForClick);
    if (hit.fOffset != kTQStrikeMiss) hit.fOffset += lineStartOffset_;
    return hit;
}

// ---- the six kinds

TQCitationStrikeContainer::TQCitationStrikeContainer(TQGlyphArray* glyphs, std::uint64_t offsetInModel,
                                                     std::int16_t paragraphLevel, bool isFirstChunk,
                                                     Ref<const TQExternalCitation> citation)
    : TQInlineTextSegmentGlypher(glyphs, paragraphLevel, offsetInModel), citation_(std::move(citation)),
      isFirstChunk_(isFirstChunk) {}

TQHyperlinkStrikeContainer::TQHyperlinkStrikeContainer(TQGlyphArray* glyphs, std::uint64_t offsetInModel,
                                                       std::int16_t paragraphLevel, Ref<const TQHyperlink> hyperlink)
    : TQInlineTextSegmentGlypher(glyphs, paragraphLevel, offsetInModel), hyperlink_(std::move(hyperlink)) {}

TQLiveLocatorStrikeContainer::TQLiveLocatorStrikeContainer(TQGlyphArray* glyphs, std::uint64_t offsetInModel,
                                                           std::int16_t paragraphLevel,
                                                           Ref<const TQLiveLocator> liveLocator)
    : TQInlineTextSegmentGlypher(glyphs, paragraphLevel, offsetInModel), liveLocator_(std::move(liveLocator)) {}

TQStoryPointStrikeContainer::TQStoryPointStrikeContainer(TQGlyphArray* glyphs, std::uint64_t offsetInModel,
                                                         std::int16_t paragraphLevel,
                                                         Ref<const TQStoryPoint> storyPoint, const TQMarkerType* marker,
                                                         bool expanded)
    : TQInlineTextSegmentGlypher(glyphs, paragraphLevel, offsetInModel), storyPoint_(std::move(storyPoint)),
      marker_(marker), expanded_(expanded) {}

TQReferenceRendering::TQReferenceRendering(TQGlyphArray* glyphs, std::int16_t paragraphLevel,
                                           Ref<const TQReference> reference, bool isFirstChunk,
                                           ObjectRef originalString, std::uint64_t offsetInModel)
    : TQInlineTextSegmentGlypher(glyphs, paragraphLevel, offsetInModel), reference_(std::move(reference)),
      originalString_(std::move(originalString)), isFirstChunk_(isFirstChunk) {}

TQAutotitleStrikeContainer::TQAutotitleStrikeContainer(TQGlyphArray* glyphs, std::uint64_t offsetInModel,
                                                       std::int16_t paragraphLevel, Spec spec)
    : TQInlineTextSegmentGlypher(glyphs, paragraphLevel, offsetInModel), spec_(std::move(spec)) {}

TQCharacterEdge TQAutotitleStrikeContainer::hitTestContainerPoint(Point local, bool adjustForClick) const {
    if (!hasTitle()) return {0, true};
    const TQCharacterEdge hit = strike().hitTestStrike(local, adjustForClick);
    const std::uint64_t l = spec_.titleRange.location, n = spec_.titleRange.length;
    const std::uint64_t h = hit.fOffset + lineStartOffset();
    if (hit.fOffset == kTQStrikeMiss || h <= l) return {0, true};
    if (h - l < n) return {h - l, hit.fLeadingEdge};
    return {n > 0 ? n - 1 : 0, true};
}

}  // namespace kavrit
