#pragma once
// The glypher of one line's piece of an inline element's display text (autotitle, citation,
// hyperlink, live locator, story point, cross reference): it takes over the packed glyphs of the
// piece (offsets from the element's start), measures them at once (ascent, descent, leading and
// x-height the largest of its runs; underline -0.1 and 1.0 always; width the advances of glyphs
// that start clusters), and on first need builds its own one-line strike of glyph runs with the
// spelling marks of flagged runs, frees the glyphs, and draws that line where the placeholder
// glyph stands. It is the rendering container of its line: the transform is its own container's,
// lowered by the line's baseline; without a container the transform is zero and the page 0.
//
// The six kinds derive from it. Autotitles, citations and hyperlinks are also strike containers
// over the text an editor edits in them (a citation's and a hyperlink's whole text, an autotitle's
// title only, with one position more after its last character): caret, selection, hit tests and
// repaint of that text. Each kind draws its own frames on screen (render options 4 and 0x40 with
// its document view option), adds its zones and, on a PDF, its destinations and links; PDF names
// are passed as the document holds them and the drawing layer encodes them. A hyperlink links only
// http, https, mailto and ftp URLs; another URL is logged once per hyperlink and gets no link.
//
// Glyphers are shared and const: the private line, the freed glyphs, the container back link, the
// drawing attachment and the placement records are state outside the value, built and changed by
// the one thread that lays out, draws or hit-tests the line (placement records are guarded).

#include "layout/TQPostRenderingMaps.h"

#include "strikes/TQStrike.h"
#include "strikes/TQStrikeContainer.h"
#include "strikes/TQViewFeatureZone.h"

#include "shaping/TQGlyphArray.h"
#include "shaping/TQGlypher.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQLiveLocator.h"
#include "model/content/TQReference.h"
#include "model/content/TQStoryPoint.h"
#include "model/strings/TQXRefMap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kavrit {

class TQAutotitle;
class TQLineStrike;
class TQMarkerType;

// The colours of the frames, as they show over white.
inline constexpr TQRGBColor kTQFinalCitationFrameColor = TQRGBColorMakeInteger(179, 175, 254);
inline constexpr TQRGBColor kTQTemporaryCitationFrameColor = TQRGBColorMakeInteger(180, 214, 238);
inline constexpr TQRGBColor kTQHyperlinkFrameColor = TQRGBColorMakeInteger(200, 200, 220);
inline constexpr TQRGBColor kTQInlineWarningRed = TQRGBColorMakeInteger(187, 48, 48);
inline constexpr TQRGBColor kTQReferenceFrameColor{0.98, 0.802, 0.0};

// A piece's packed glyphs: an array taken over from the caller, or one shared, immutable, by the
// pieces that show the same glyphs (GG_BuildInlineContainers shares those of alike elements);
// with the element's text their offsets index (empty: each glyph shows its own character).
class TQSegmentGlyphs {
public:
    TQSegmentGlyphs() = default;
    TQSegmentGlyphs(TQGlyphArray* taken, QString text = {});  // NOLINT(google-explicit-constructor): takes it over
    explicit TQSegmentGlyphs(std::shared_ptr<const TQGlyphArray> shared, QString text = {})
        : glyphs_(std::move(shared)), text_(std::move(text)) {}
    const std::shared_ptr<const TQGlyphArray>& shared() const { return glyphs_; }
    const QString& text() const { return text_; }

private:
    std::shared_ptr<const TQGlyphArray> glyphs_;
    QString text_;
};

class TQInlineTextSegmentGlypher : public TQGlypher,
                                   public TQRenderingContainer,
                                   public TQRenderGlypherKindSource,
                                   public TQInlineTextSegment {
public:
    // Takes or shares the glyph array (may be null: an empty segment).
    TQInlineTextSegmentGlypher(TQSegmentGlyphs glyphs, std::int16_t paragraphLevel, std::uint64_t offsetInModel);
    ~TQInlineTextSegmentGlypher() override;

    std::int16_t paragraphLevel() const { return paragraphLevel_; }
    std::uint64_t offsetInModel() const override { return offsetInModel_; }
    std::uint64_t lineStartOffset() const { return lineStartOffset_; }
    double glyphAdvance() const { return glyphAdvance_; }
    // Null once the line is built.
    const TQGlyphArray* originalGlyphs() const { return originalGlyphs_.get(); }
    // Measures again, dropping a line built before, while the glyphs are still held.
    void recalculateWidth();
    // The private line, built on first use.
    TQLineStrike& strike() const;

    // TQGlypher
    TQFontMetrics metrics() const override { return metrics_; }
    double getGlyphWidth(std::uint16_t) const override { return glyphAdvance_; }
    void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking) const override;
    std::uint16_t getGlyphID(std::uint32_t) const override { return kTQInlineTextSegmentGlyph; }
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override;
    bool isScaleable() const override { return false; }
    const TQUnicodeTable* unicodeTable() const override;
    // The private line with its backgrounds, its origin at (at.x, at.y - baseline), where it stays.
    void drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const override;
    void clearSpellingMarksRendering() const override;
    TQRenderingContainer* renderingContainer() const override { return renderingContainer_; }
    void setRenderingContainer(TQRenderingContainer* container) const override { renderingContainer_ = container; }

    // TQRenderingContainer
    AffineTransform fetchTransformAndView(TQRenderingView** view) const override;
    std::uint64_t pageIndex() const override;

    // TQRenderGlypherKindSource
    TQRenderGlypherKind renderGlypherKind() const override { return TQRenderGlypherKind::inlineTextSegment; }

    // TQInlineTextSegment. Offsets of the element's text (an autotitle's: of its title).
    Kind segmentKind() const override { return Kind::other; }
    Range logicalRange() const override;
    // A point of the placeholder's glyph space (origin on its baseline).
    TQCharacterEdge hitTestContainer(Point glyphPoint, bool adjustForClick) const override {
        return hitTestContainerPoint(pixelToLocalPixel(glyphPoint), adjustForClick);
    }
    // The caret in the placeholder's glyph space (localCaretPoint lowered by the baseline).
    bool pointForTextLocation(TQCaretPoint* caret, TQTextLocation location) const final;

    // Glyph space (origin on the baseline at the placeholder) to the line's local space.
    Point pixelToLocalPixel(Point point) const;
    // The hit in the line's local space as an offset of the element's text.
    virtual TQCharacterEdge hitTestContainerPoint(Point local, bool adjustForClick) const;
    // Rectangles of the line's local space for a range of the element's text: nil (empty) outside
    // the logical range; a caret (length 0) only at an offset inside it.
    virtual std::vector<Rect> selectionRectsForRange(Range range, TQSelectionRegionOptions options) const;
    // The caret of a plain location in the line's local space: the bottom of the unified caret
    // rectangle, with the distances below and above the glyph baseline. False for other locations.
    bool localCaretPoint(TQCaretPoint* caret, TQTextLocation location) const;

    QString className() const override { return QStringLiteral("TQInlineTextSegmentGlypher"); }

protected:
    // An offset of the logical text as an offset of the private line.
    virtual std::uint64_t lineOffsetOf(std::uint64_t offset) const { return offset - lineStartOffset_; }
    // The line's bounds at (0, 0) and its baseline, the line built when needed.
    Rect localFrame() const;
    double baseline() const;

private:
    void calculateMeasures();
    void makeStrike() const;

    mutable std::shared_ptr<const TQGlyphArray> originalGlyphs_;
    mutable QString originalText_;  // what the glyphs' offsets index, held with them
    std::int16_t paragraphLevel_;
    std::uint64_t offsetInModel_;
    TQFontMetrics metrics_{};
    double glyphAdvance_ = 0;
    mutable Ref<TQLineStrike> strike_;
    std::uint64_t lineStartOffset_ = 0;
    mutable TQRenderingContainer* renderingContainer_ = nullptr;
};

// TQStrikeContainer with its caret point answered by localCaretPoint: the segment interface has a
// call of the same form that answers in glyph space.
class TQSegmentStrikeContainerSide : public TQStrikeContainer {
public:
    bool pointForTextLocation(TQCaretPoint* caret, TQTextLocation location) const final {
        return containerCaretPoint(caret, location);
    }

protected:
    virtual bool containerCaretPoint(TQCaretPoint* caret, TQTextLocation location) const = 0;
};

// The shared strike-container behaviour of autotitles, citations and hyperlinks. Points are in the
// line's local space (origin at the line's lower-left corner) unless a name says glyph space.
class TQInlineTextSegmentStrikeContainer : public TQInlineTextSegmentGlypher, public TQSegmentStrikeContainerSide {
public:
    using TQInlineTextSegmentGlypher::TQInlineTextSegmentGlypher;

    // Both bases ask these alike.
    AffineTransform fetchTransformAndView(TQRenderingView** view) const override {
        return TQInlineTextSegmentGlypher::fetchTransformAndView(view);
    }
    std::uint64_t pageIndex() const override { return TQInlineTextSegmentGlypher::pageIndex(); }
    Range logicalRange() const override { return TQInlineTextSegmentGlypher::logicalRange(); }
    TQCharacterEdge hitTestContainer(Point glyphPoint, bool adjustForClick) const override {
        return TQInlineTextSegmentGlypher::hitTestContainer(glyphPoint, adjustForClick);
    }
    const TQStrikeContainer* segmentStrikeContainer() const override { return this; }

    // TQStrikeContainer
    void refreshRenderingOfRange(Range range) const override;
    Point transPointFromView(Point point, const TQRenderingView* view) const override;
    Point transPointToView(Point point, const TQRenderingView* view) const override;
    Rect transRectFromView(const Rect& rect, const TQRenderingView* view) const override;
    Rect transRectToView(const Rect& rect, const TQRenderingView* view) const override;
    using TQInlineTextSegmentGlypher::hitTestContainerPoint;
    TQCharacterEdge hitTestContainerPoint(Point local) const override { return hitTestContainerPoint(local, true); }
    std::vector<Rect> getSelectionRectsForRange(Range range, TQSelectionRegionOptions options) const override {
        return selectionRectsForRange(range, options);
    }
    Point getGlyphOriginAtOffset(std::uint64_t offset) const override;
    TQRenderingView* getView() const override;
    std::uint64_t logicalOffset() const override { return logicalRange().location; }
    std::uint64_t logicalLength() const override { return logicalRange().length; }
    Point getOrigin() const override { return {}; }
    Size getBounds() const override;
    const TQStrike* strikeAtOffset(std::uint64_t offset) const override;
    const TQStrike* lineStrikeAtOffset(std::uint64_t offset, std::int64_t& offsetCorrection,
                                       std::int64_t& lengthCorrection) const override;
    const TQWrappableInlineElementRendering* wrappableInlineForOffset(std::uint64_t) const override { return nullptr; }
    // Its own drawing at (0, baseline) with no glyphs, scale 1; the rectangle is not used.
    void renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                      TQRenderingDelegate* delegate) const override;
    void setDrawingAttachment(TQStrikeContainerDrawingAttachment* attachment) override { attachment_ = attachment; }
    TQStrikeContainerDrawingAttachment* drawingAttachment() const { return attachment_; }
    // The delegate's zones for the container, at (x, y - baseline).
    void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewOrigin, double scale,
                             TQRenderingDelegate* delegate) const override;

protected:
    bool containerCaretPoint(TQCaretPoint* caret, TQTextLocation location) const override {
        return localCaretPoint(caret, location);
    }
    // The drawing the three share, the context translated to the line's frame F: the kind's fill
    // (before the line's backgrounds), the delegate's overlays with option 2, the line, the drawing
    // attachment with option 4.
    struct FrameDrawing {
        TQGraphicsContext* context;
        Rect frame;
        std::uint32_t renderOptions;
        TQRenderingDelegate& delegate;
    };
    void drawFramed(const TQGlyphRunDrawing& drawing, const std::function<void(const FrameDrawing&)>& fill) const;

private:
    TQStrikeContainerDrawingAttachment* attachment_ = nullptr;
};

class TQCitationStrikeContainer final : public TQInlineTextSegmentStrikeContainer {
public:
    TQCitationStrikeContainer(TQSegmentGlyphs glyphs, std::uint64_t offsetInModel, std::int16_t paragraphLevel,
                              bool isFirstChunk, Ref<const TQExternalCitation> citation);
    bool isFirstChunk() const { return isFirstChunk_; }
    const TQExternalCitation* citation() const { return citation_.get(); }
    Kind segmentKind() const override { return Kind::citation; }
    const void* inlineIdentity() const override { return citation_.get(); }
    // The first chunk adds the citation to the citation map.
    void reportToPostRenderingMaps(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                   TQStoryPointMapRecording* storyPointMap, std::uint64_t offset) const override;
    // On screen with "citation-frames": the frame (final or temporary colour, alpha 0.5), and
    // dashed red top and bottom lines when the citation is not verified.
    void drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const override;
    QString className() const override { return QStringLiteral("TQCitationStrikeContainer"); }

private:
    Ref<const TQExternalCitation> citation_;
    bool isFirstChunk_;
};

// Answers the text of the tooltip zone it owns (the URL).
class TQHyperlinkStrikeContainer final : public TQInlineTextSegmentStrikeContainer, public TQTooltipOwner {
public:
    TQHyperlinkStrikeContainer(TQSegmentGlyphs glyphs, std::uint64_t offsetInModel, std::int16_t paragraphLevel,
                               Ref<const TQHyperlink> hyperlink);
    const TQHyperlink* hyperlink() const { return hyperlink_.get(); }
    Kind segmentKind() const override { return Kind::hyperlink; }
    const void* inlineIdentity() const override { return hyperlink_.get(); }
    // On screen with "hyperlink-frame": the frame.
    void drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const override;
    // The pointing hand, the delegate's zones and the tooltip, over the line's rectangle.
    void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewOrigin, double scale,
                             TQRenderingDelegate* delegate) const override;
    // A URI link over the line's rectangle; a URL that is not http, https, mailto or ftp adds none.
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, double scale, Point origin) const override;
    QString stringForToolTip(Point point) const override;
    QString className() const override { return QStringLiteral("TQHyperlinkStrikeContainer"); }

    // The URL of a PDF link: http, https, mailto and ftp URLs in strict form; null for any other.
    static QString linkableURL(const QString& urlString);

private:
    Ref<const TQHyperlink> hyperlink_;
};

class TQLiveLocatorStrikeContainer final : public TQInlineTextSegmentGlypher {
public:
    TQLiveLocatorStrikeContainer(TQSegmentGlyphs glyphs, std::uint64_t offsetInModel, std::int16_t paragraphLevel,
                                 Ref<const TQLiveLocator> liveLocator);
    const TQLiveLocator* liveLocator() const { return liveLocator_.get(); }
    // A link to the target's destination; nothing (and no line built) without a target.
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, double scale, Point origin) const override;
    QString className() const override { return QStringLiteral("TQLiveLocatorStrikeContainer"); }

private:
    Ref<const TQLiveLocator> liveLocator_;
};

class TQStoryPointStrikeContainer final : public TQInlineTextSegmentGlypher {
public:
    TQStoryPointStrikeContainer(TQSegmentGlyphs glyphs, std::uint64_t offsetInModel, std::int16_t paragraphLevel,
                                Ref<const TQStoryPoint> storyPoint, const TQMarkerType* marker, bool expanded);
    const TQStoryPoint* storyPoint() const { return storyPoint_.get(); }
    const TQMarkerType* marker() const { return marker_; }
    bool expanded() const override { return expanded_; }
    Kind segmentKind() const override { return Kind::storyPoint; }
    // The first chunk adds the story point to the story point map.
    void reportToPostRenderingMaps(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                   TQStoryPointMapRecording* storyPointMap, std::uint64_t offset) const override;
    // Collapsed: nothing.
    void drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const override;
    QString className() const override { return QStringLiteral("TQStoryPointStrikeContainer"); }

private:
    Ref<const TQStoryPoint> storyPoint_;
    const TQMarkerType* marker_;
    bool expanded_;
};

class TQReferenceRendering final : public TQInlineTextSegmentGlypher {
public:
    // originalString: the display text, on the first chunk only (null otherwise).
    TQReferenceRendering(TQSegmentGlyphs glyphs, std::int16_t paragraphLevel, Ref<const TQReference> reference,
                         bool isFirstChunk, ObjectRef originalString, std::uint64_t offsetInModel);
    const TQReference* referenceObject() const { return reference_.get(); }
    bool isFirstChunk() const { return isFirstChunk_; }
    const ObjectRef& originalString() const { return originalString_; }
    Ref<const TQXRefKimboaInfo> kimboaInfo() const { return kimboaInfo_.get(); }
    // False when the record shows what the held one shows (text locations ignored).
    bool setKimboaInfo(Ref<const TQXRefKimboaInfo> info) const { return kimboaInfo_.set(std::move(info)); }
    Kind segmentKind() const override { return Kind::reference; }
    // The first chunk reports the reference to the cross-reference map.
    void reportToPostRenderingMaps(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                   TQStoryPointMapRecording* storyPointMap, std::uint64_t offset) const override;
    const void* inlineIdentity() const override { return reference_.get(); }
    // On screen with "reference-frame": the yellow box at alpha 0.4 behind the base drawing.
    void drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const override;
    // A link to the target's destination.
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, double scale, Point origin) const override;
    // Moves the line back to (0, 0) first (drawing leaves it where it was drawn).
    TQCharacterEdge hitTestContainerPoint(Point local, bool adjustForClick) const override;
    QString className() const override { return QStringLiteral("TQReferenceRendering"); }

private:
    Ref<const TQReference> reference_;
    ObjectRef originalString_;
    TQXRefKimboaSlot kimboaInfo_;
    bool isFirstChunk_;
};

// The title range's location is all ones when the autotitle has no title; with a title its length
// is one more than the title's (the position after the last character).
class TQAutotitleStrikeContainer final : public TQInlineTextSegmentStrikeContainer, public TQXRefTargetRendering {
public:
    struct Spec {
        Range titleRange{~std::uint64_t(0), 0};  // the title's own length
        QString xRefTargetID;                    // first chunk only
        Ref<const TQXRefKimboaInfo> kimboaInfo;
        std::uint64_t autotitleIdentification = 0;
        ObjectRef renderingInfo;  // adopts TQAutotitleRenderingIdentity for its destination
        const TQMarkerType* marker = nullptr;
    };
    TQAutotitleStrikeContainer(TQSegmentGlyphs glyphs, std::uint64_t offsetInModel, std::int16_t paragraphLevel,
                               Spec spec);
    bool hasTitle() const { return titleRange_.location != ~std::uint64_t(0); }
    Range titleRange() const override { return titleRange_; }
    std::uint64_t autotitleIdentification() const { return spec_.autotitleIdentification; }
    const ObjectRef& renderingInfo() const { return spec_.renderingInfo; }
    // The rendering info's unique identification; empty without one.
    QString renderingUniqueIdentification() const;
    const TQMarkerType* marker() const { return spec_.marker; }

    // TQXRefTargetRendering
    std::int32_t xRefItemType() const override { return kTQXRefItemAutotitle; }
    QString xRefTargetID() const override { return spec_.xRefTargetID; }
    // An autotitle with a target ID reports itself to the cross-reference map.
    void reportToPostRenderingMaps(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                   TQStoryPointMapRecording* storyPointMap, std::uint64_t offset) const override;

    // TQInlineTextSegment and the strike container: offsets of the title.
    Kind segmentKind() const override { return Kind::autotitle; }
    const void* inlineIdentity() const override;
    Range logicalRange() const override;
    // Offsets of the title: before it 0 (leading), after its last character N - 1 (leading).
    using TQInlineTextSegmentStrikeContainer::hitTestContainerPoint;
    TQCharacterEdge hitTestContainerPoint(Point local, bool adjustForClick) const override;
    std::vector<Rect> selectionRectsForRange(Range range, TQSelectionRegionOptions options) const override;
    const TQStrike* lineStrikeAtOffset(std::uint64_t offset, std::int64_t& offsetCorrection,
                                       std::int64_t& lengthCorrection) const override;
    // The red frame without rendering info on screen, the marker fill (or on screen with
    // "autotitle-frame" a 0.06 black tint), the line.
    void drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const override;
    // Destinations of the target ID and the rendering info's identification, at the line's top.
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, double scale, Point origin) const override;
    QString className() const override { return QStringLiteral("TQAutotitleStrikeContainer"); }

protected:
    std::uint64_t lineOffsetOf(std::uint64_t offset) const override {
        return offset + titleRange_.location - lineStartOffset();
    }

private:
    // The title's part on this line: (lineStartOffset, line length) meeting (L, N).
    Range titleOnLine() const;

    Spec spec_;
    Range titleRange_;
};

}  // namespace kavrit
