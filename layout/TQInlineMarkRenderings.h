#pragma once
// The glyphers of a bookmark's and an index mark's character: neither takes any width. A bookmark
// shows, on screen only (render options 4 and 0x40), a blue lollipop marker that hit-tests itself
// and sets the arrow cursor over it; it is a cross-reference target (item type 3) and names a PDF
// destination by its target ID. An index mark draws nothing and names a PDF destination by its
// unique identification. Destinations lie at the run's origin raised by the marker height
// (ascent x scale); names are passed as the document holds them (the drawing layer encodes them).
// Both answer glyph 0xFFFE for every character through the shared single-glyph table.
//
// Renderings are shared and const; a bookmark's placement record is guarded state beside its
// value, set by the pass after layout.

#include "layout/TQPostRenderingMaps.h"

#include "strikes/TQStrikeContainer.h"

#include "shaping/TQGlypher.h"

#include "model/content/TQBookmark.h"
#include "model/content/TQIndexMark.h"

namespace kavrit {

class TQMarkerType;

inline constexpr TQRGBColor kTQBookmarkMarkerColor{0.0, 0.6, 1.0};

class TQBookmarkRendering final : public TQGlypher, public TQXRefTargetRendering, public TQRenderGlypherKindSource {
public:
    // metrics: of the font the character would have been drawn with (per unit of size).
    TQBookmarkRendering(Ref<const TQBookmark> bookmark, const TQFontMetrics& metrics, const TQMarkerType* marker);

    const TQBookmark* bookmarkObject() const { return bookmark_.get(); }
    const TQMarkerType* marker() const { return marker_; }

    // TQGlypher
    TQFontMetrics metrics() const override { return metrics_; }
    double getGlyphWidth(std::uint16_t) const override { return 0; }
    void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking) const override;
    std::uint16_t getGlyphID(std::uint32_t) const override { return kTQInlineGlyph; }
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override;
    bool isScaleable() const override { return true; }
    void drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const override;
    bool hitTestPoint(Point point, Point origin, double scale, bool rtl) const override;
    void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewOrigin, double scale,
                             TQRenderingDelegate* delegate) const override;
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, double scale, Point origin) const override;
    // Reports the bookmark to the cross-reference map.
    void reportToPostRenderingMaps(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                   TQStoryPointMapRecording* storyPointMap, std::uint64_t offset) const override;

    // TQXRefTargetRendering
    std::int32_t xRefItemType() const override { return kTQXRefItemBookmark; }
    QString xRefTargetID() const override;

    // TQRenderGlypherKindSource
    TQRenderGlypherKind renderGlypherKind() const override { return TQRenderGlypherKind::bookmark; }

    QString className() const override { return QStringLiteral("TQBookmarkRendering"); }

private:
    Ref<const TQBookmark> bookmark_;
    TQFontMetrics metrics_;
    const TQMarkerType* marker_;
};

class TQIndexMarkRendering final : public TQGlypher {
public:
    TQIndexMarkRendering(Ref<const TQIndexMark> indexMark, const TQFontMetrics& metrics);

    const TQIndexMark* indexMarkObject() const { return indexMark_.get(); }

    TQFontMetrics metrics() const override { return metrics_; }
    double getGlyphWidth(std::uint16_t) const override { return 0; }
    void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking) const override;
    std::uint16_t getGlyphID(std::uint32_t) const override { return kTQInlineGlyph; }
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override;
    bool isScaleable() const override { return true; }
    // Nothing without a unique identification.
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, double scale, Point origin) const override;

    QString className() const override { return QStringLiteral("TQIndexMarkRendering"); }

private:
    Ref<const TQIndexMark> indexMark_;
    TQFontMetrics metrics_;
};

}  // namespace kavrit
