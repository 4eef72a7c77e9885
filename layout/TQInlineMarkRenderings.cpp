/*
 * Implements how bookmark and index mark characters behave as zero-width glyphs, on screen and in
 * PDF output. For a bookmark, drawing, hit testing, cursor zones and the PDF destination all take
 * their geometry from the lollipop functions with the same stored metrics, so they agree for a
 * given origin and scale. An index mark uses that geometry only for the height of its destination.
 */
#include "layout/TQInlineMarkRenderings.h"

#include "strikes/TQDrawingFunctions.h"
#include "strikes/TQRenderOptions.h"
#include "strikes/TQViewFeatureZone.h"

#include "shaping/TQGlyphArray.h"

namespace kavrit {

namespace {

// Clears only the x position; the other fields of each record stay as the caller left them.
void positionAtZero(TQGlyphRecord* records, std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) records[i].fGlyphX.fFloat = 0;
}

}  // namespace

// ---- bookmarks

TQBookmarkRendering::TQBookmarkRendering(Ref<const TQBookmark> bookmark, const TQFontMetrics& metrics,
                                         const TQMarkerType* marker)
    : bookmark_(std::move(bookmark)), metrics_(metrics), marker_(marker) {}

void TQBookmarkRendering::positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t) const {
    positionAtZero(records, count);
}

// The returned flag goes together with hitTestPoint below. The script output is optional and is
// set to 0 when asked for.
std::uint32_t TQBookmarkRendering::glypherFlags(std::uint32_t* defaultScript) const {
    if (defaultScript) *defaultScript = 0;
    return kTQGlypherSelfHitTestingMarker;
}

// Ignores the glyphs and their count: one call draws one marker at the run's position.
void TQBookmarkRendering::drawGlyphs(const TQStrikeGlyph*, std::uint64_t, const TQGlyphRunDrawing& drawing) const {
    if (!drawing.context || !TQRenderOnScreenContent(drawing.renderOptions)) return;
    Lollypop_DrawInContext(drawing.context, drawing.at.x, drawing.at.y, drawing.scale, metrics_,
                           kTQBookmarkMarkerColor);
}

// Tests the rectangle the lollipop function reports for this origin and scale, so the origin must
// be the one used for drawing. Direction plays no part.
bool TQBookmarkRendering::hitTestPoint(Point point, Point origin, double scale, bool) const {
    Rect hit;
    Lollypop_GetHeightAndCircleDiameter(nullptr, &hit, scale, origin.x, origin.y, metrics_);
    return hit.containsPoint(point);
}

// Adds the same rectangle that hitTestPoint tests, here placed from the view origin, so the arrow
// cursor appears just where the marker can be hit.
void TQBookmarkRendering::addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewOrigin, double scale,
                                              TQRenderingDelegate*) const {
    Rect hit;
    Lollypop_GetHeightAndCircleDiameter(nullptr, &hit, scale, viewOrigin.x, viewOrigin.y, metrics_);
    zones.push_back(TQCursorRect::cursorRectWithCursorType(kTQCursorArrow, hit));
}

void TQBookmarkRendering::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, double scale,
                                                             Point origin) const {
    const QString name = xRefTargetID();
    if (!context || name.isEmpty()) return;
    // Only the returned height is needed, so both outputs are passed as null.
    const double h = Lollypop_GetHeightAndCircleDiameter(nullptr, nullptr, scale, origin.x, origin.y, metrics_);
    context->addDestination(name, {origin.x, origin.y + h});
}

void TQBookmarkRendering::reportToPostRenderingMaps(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording*,
                                                    TQStoryPointMapRecording*, std::uint64_t offset) const {
    if (xrefMap) xrefMap->kambeaBookmark(*this, offset);
}

// Gives an empty string when there is no bookmark, which the PDF setup above relies on to skip the
// destination.
QString TQBookmarkRendering::xRefTargetID() const { return bookmark_ ? bookmark_->xRefTargetID() : QString(); }

// ---- index marks

TQIndexMarkRendering::TQIndexMarkRendering(Ref<const TQIndexMark> indexMark, const TQFontMetrics& metrics)
    : indexMark_(std::move(indexMark)), metrics_(metrics) {}

void TQIndexMarkRendering::positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t) const {
    positionAtZero(records, count);
}

// Returns no flags, so unlike a bookmark it does not ask to hit-test itself.
std::uint32_t TQIndexMarkRendering::glypherFlags(std::uint32_t* defaultScript) const {
    if (defaultScript) *defaultScript = 0;
    return 0;
}

void TQIndexMarkRendering::setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, double scale,
                                                              Point origin) const {
    // The null test on the mark must precede the identification test, which dereferences it.
    if (!context || !indexMark_ || indexMark_->uniqueIdentification().isEmpty()) return;
    const double h = Lollypop_GetHeightAndCircleDiameter(nullptr, nullptr, scale, origin.x, origin.y, metrics_);
    context->addDestination(indexMark_->uniqueIdentification(), {origin.x, origin.y + h});
}

}  // namespace kavrit
