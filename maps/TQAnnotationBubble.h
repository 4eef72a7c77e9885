#pragma once
// One bubble of the annotations pane: a box 168 points wide that shows a comment's text (laid out
// by the single-frame engine in the annotation styles, 158 points wide) or a tracked change's
// description (one or two lines of bold 9-point interface text, clipped to two), headed by the
// author's name and the date when the pane asks for them. While the mouse is over it a reject
// button shows at the top right, for a change also an accept button; the buttons are hit whether
// or not they show. For a comment the bubble is the text container editors use (TQStrikeContainer)
// and the layout owner of its text.
//
// The text never changes (an edit makes a new pane), so it is laid out once, when the bubble is
// made; its size is fixed then. Heights are computed in single precision. Without a bubble page
// the transform is the identity (logged) and there is no view. Main thread only (drawing may run
// on any thread that owns the pane).

#include "layout/TQLineProvider.h"

#include "strikes/TQStrikeContainer.h"
#include "strikes/TQViewFeatureZone.h"

#include "model/strings/TQAnnotationLocation.h"

#include "platform/foundation/Geometry.h"
#include "platform/graphics/TQGraphicsContext.h"

#include <QLocale>
#include <QString>

#include <cstdint>

namespace kavrit {

class TQImage;
class TQRenderingDelegate;

// What a bubble's header shows.
struct TQAnnotationBubbleHeader {
    bool drawUserName = false;
    bool drawDate = false;
};

// The kinds of the clickable parts of a pane (TQAnnotationsPaneElementSpec's element type).
enum TQAnnotationsPaneElementType : std::int32_t {
    kTQAnnotationsPaneNothing = 0,
    kTQAnnotationsPaneBubbleBody = 1,
    kTQAnnotationsPaneRejectButton = 2,
    kTQAnnotationsPaneAcceptButton = 3,
    kTQAnnotationsPanePageUp = 4,
    kTQAnnotationsPanePageDown = 5,
};

// Where a location's point lies in the view, for connection lines.
struct TQAnnotationConnectionGeometry {
    Rect pageRectInView;
    double pageScaling = 1;
    Rect bubblePageFrameInView;
    double bubblePageScaling = 1;
    double pageLeftMargin = 0;
    bool compactViewMode = false;
};

inline constexpr double kTQAnnotationBubbleWidth = 168;
inline constexpr double kTQAnnotationTextWidth = 158;

class TQAnnotationBubble final : public Object,
                                 public TQStrikeContainer,
                                 public TQRenderingContainer,
                                 public TQLayoutProcessOwner,
                                 public TQTooltipOwner {
public:
    TQAnnotationBubble(Ref<const TQAnnotationLocation> location, TQAnnotationBubbleHeader header);
    ~TQAnnotationBubble() override;

    const Ref<const TQAnnotationLocation>& location() const { return location_; }
    const Rect& frame() const { return frame_; }
    void setFrame(const Rect& frame) { frame_ = frame; }
    // The bubble page; not retained.
    void setSuperContainer(TQRenderingContainer* container) { superContainer_ = container; }
    // True when the state changed.
    bool setSelected(bool selected);
    bool selected() const { return selected_; }
    // Repaints when the state changes.
    void setBubbleMouseOver(bool mouseOver);
    bool mouseOver() const { return mouseOver_; }

    // Equal locations and frames.
    bool isEqualToAnnotationBubble(const TQAnnotationBubble* other) const;
    bool isEqual(const Object& other) const override;
    QString className() const override { return QStringLiteral("TQAnnotationBubble"); }

    // ---- geometry (bubble coordinates)
    static Rect calculateFrame(const TQAnnotationLocation& location, TQAnnotationBubbleHeader header,
                               const TQStrike* textStrike);
    Rect textContentRect() const;
    Rect rejectButtonRect() const;
    Rect acceptButtonRect() const;
    // The laid-out comment text (null for a change), placed at its origin in the bubble.
    const TQStrike* annotationTextStrike() const;

    // ---- elements (bubble page coordinates)
    std::int32_t hitTestPoint(Point point) const;
    Rect rectForElementType(std::int32_t type) const;
    Rect setHilightForElementType(bool hilight, std::int32_t type);
    bool hilightForElementType(std::int32_t type) const;

    // ---- drawing; rect in bubble page coordinates, its width the drawing width
    void drawConnectionsInContext(TQGraphicsContext* context, const TQAnnotationConnectionGeometry& geometry) const;
    void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation, TQRenderingDelegate* delegate) const;
    QString stringForToolTip(Point point) const override;
    // Short time and medium date of a time stamp (seconds since 1 January 2001) in the locale.
    static QString dateString(double timeStamp, const QLocale& locale = QLocale());

    // ---- TQLayoutProcessOwner
    const TQAutotitleSetup* autotitleSetup() const override { return nullptr; }

    // ---- TQStrikeContainer (offsets in the comment text)
    void refreshRenderingOfRange(Range range) const override;
    AffineTransform fetchTransformAndView(TQRenderingView** view) const override;
    Point transPointFromView(Point point, const TQRenderingView* view) const override;
    Point transPointToView(Point point, const TQRenderingView* view) const override;
    Rect transRectFromView(const Rect& rect, const TQRenderingView* view) const override;
    Rect transRectToView(const Rect& rect, const TQRenderingView* view) const override;
    TQCharacterEdge hitTestContainerPoint(Point point) const override;
    std::vector<Rect> getSelectionRectsForRange(Range range, TQSelectionRegionOptions options) const override;
    Point getGlyphOriginAtOffset(std::uint64_t offset) const override;
    TQCharacterEdge hitTestContainer(Point point, bool adjustForClick) const override;
    TQRenderingView* getView() const override;
    std::uint64_t pageIndex() const override;
    std::uint64_t logicalOffset() const override { return 0; }
    std::uint64_t logicalLength() const override;
    Range logicalRange() const override { return {0, logicalLength()}; }
    Point getOrigin() const override { return frame_.origin; }
    Size getBounds() const override { return frame_.size; }
    Size getMaxBounds() const { return frame_.size; }
    const TQStrike* strikeAtOffset(std::uint64_t offset) const override;
    const TQStrike* lineStrikeAtOffset(std::uint64_t offset, std::int64_t& offsetCorrection,
                                       std::int64_t& lengthCorrection) const override;
    const TQWrappableInlineElementRendering* wrappableInlineForOffset(std::uint64_t) const override { return nullptr; }
    void renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                      TQRenderingDelegate* delegate) const override;
    bool pointForTextLocation(TQCaretPoint*, TQTextLocation) const override { return false; }
    void setDrawingAttachment(TQStrikeContainerDrawingAttachment* attachment) override {
        drawingAttachment_ = attachment;
    }

private:
    int headerLines() const { return (header_.drawUserName ? 1 : 0) + (header_.drawDate ? 1 : 0); }
    bool isAnnotation() const { return location_->locationType() == TQAnnotationLocationAnnotation; }
    void positionStrike() const;
    void invalidate() const;
    void drawTitleButton(TQGraphicsContext* context, const Rect& rect, const TQImage* image, bool hilighted) const;

    TQRenderingContainer* superContainer_ = nullptr;
    Rect frame_{};
    Ref<const TQAnnotationLocation> location_;
    bool rejectHilight_ = false;
    bool acceptHilight_ = false;
    bool selected_ = false;
    bool mouseOver_ = false;
    TQAnnotationBubbleHeader header_;
    Ref<TQStrike> textStrike_;  // laid out once at creation; moved into place before use
    TQStrikeContainerDrawingAttachment* drawingAttachment_ = nullptr;
};

}  // namespace kavrit
