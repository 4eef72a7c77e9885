#pragma once
// The view of one planned page inside the document view: it draws the page's rendering scaled
// into its frame (the paper white, the page's background band, the rendering with the on-screen
// render options) and, while the annotations pane is visible, the pane with its bubbles and
// connection lines at its left, top-aligned with the page. It converts between its coordinates
// (y up from its bottom edge) and the page's, answers the document location under a point and
// takes clicks on the pane's bubbles and buttons before the editors see them.
//
// The rendering and the pane are caches, made on first use and dropped when what they show
// changes (a new plan, the marks or the pane options). Mouse presses go through the page view to
// the document view, which dispatches every click. Main thread only.

#include "app/views/TQPageViewOwner.h"
#include "app/views/TQViewZones.h"

#include "app/services/TQView.h"

#include "editing/graphics/TQTrackingGuideLocation.h"

#include "editing/TQTextEditor.h"

#include "render/TQPageScriptSubstitutes.h"
#include "render/TQRenderedPageRecord.h"

#include "platform/graphics/TQRecordingGraphicsContext.h"

#include "strikes/TQRenderedPage.h"
#include "strikes/TQViewFeatureZone.h"

#include "model/strings/TQAnnotationLocation.h"
#include "model/strings/TQDocumentTextRange.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace kavrit {

class TQAnnotationsPane;
class TQPlannedPage;
struct TQAnnotationsPaneElementSpec;
class TQRenderingDelegate;
class TQRevisionMarksInfoProvider;

class TQPageView;

// The geometry of one page view, in its coordinates (y up).
struct TQPageViewMeasurements {
    Rect pageAreaRect;   // where the page shows; in compact view only its content area
    Rect pageFrameRect;  // the whole page at scale; its origin is the page's origin
    double pageScale = 0;
    Rect annotationsPaneRect;  // zero when the pane is hidden
    double annotationsPaneScale = 0;
    double annotationsPaneOffset = 0;  // the content area's y in compact view
};

struct TQPageViewMeasurementOptions {
    bool annotationsPaneVisible = false;
    bool marksStripVisible = false;
    bool compactViewMode = false;
};

// What the pointer is over: the annotations pane or a ghost-inline indicator, and its rectangle
// in the page view's coordinates.
struct TQPageViewMouseOverInfo {
    bool overAnnotationsPane = false;
    Ref<TQGhostInlineIndicator> indicator;
    Rect targetRect;
    bool operator==(const TQPageViewMouseOverInfo& other) const {
        return overAnnotationsPane == other.overAnnotationsPane && indicator == other.indicator &&
               targetRect == other.targetRect;
    }
};

class TQPageView final : public TQView,
                         public TQRenderingView,
                         public TQRenderedPageRenderingContainer,
                         public TQCenteringView {
    Q_OBJECT
public:
    // The owner is not retained.
    TQPageView(Ref<TQPlannedPage> plan, TQPageViewOwner* owner, QWidget* parent);
    ~TQPageView() override;

    static TQPageViewMeasurements measurementsForViewSize(Size viewSize, Size pageSize, const Rect& contentBounds,
                                                          const TQPageViewMeasurementOptions& options);
    // The pane's nominal width beside the page.
    static constexpr double kAnnotationsPaneWidth = 168;

    // ---- the bubbles' header lines, for every page view (TQPageViewMouseOver.cpp): the author's
    // name and the date (TQAnnotationBubbleOptions.h). A change emits TQAnnotationBubbleOptions's
    // changed.
    static bool showAnnotationBubbleUserName();
    static bool showAnnotationBubbleDate();
    static void setShowAnnotationBubbleUserName(bool show);
    static void setShowAnnotationBubbleDate(bool show);

    TQPageViewOwner* owner() const { return owner_; }
    void setOwner(TQPageViewOwner* owner) { owner_ = owner; }
    const Ref<TQPlannedPage>& pagePlan() const { return plan_; }
    // A new layout of the same page index. A shown page that was drawn is rendered at once and
    // only what differs from the rendering drawn is drawn again (the lines made or moved, see
    // TQRenderedPageRecord.h; a band of lines that only moved by whole pixels has its pixels
    // moved instead) and the parts of the annotations pane drawn differently (bubbles,
    // connection lines); the whole page when more changed, when the header and footer overlay
    // shows, or when the page is hidden (its rendering then waits for first use). The plan shown
    // (a page the flow took over whole) keeps the pixels, and the rendering only when the plan's
    // offsets did not move.
    void setPagePlan(Ref<TQPlannedPage> plan);
    // What the page shows changed beyond its plan (the page count of its header, say).
    void invalidateRendering();
    std::uint64_t pageIndex() const;
    bool hasRendering() const { return rendering_ != nullptr; }
    // Bands of lines whose pixels a new plan moved rather than drew again, since the view was made.
    std::uint64_t pixelMoves() const { return movesDone_; }

    // ---- view options (set by the document view)
    void setCompactViewMode(bool compact);
    void setAnnotationsPaneVisible(bool visible);
    void setRevisionMarksVisible(bool visible);
    void setSideMarksVisible(bool visible);
    bool annotationsPaneVisible() const { return annotationsPaneVisible_; }
    bool compactViewMode() const { return compactViewMode_; }

    // Made on first use; its rendering container is this view.
    TQRenderedPage& pageRendering();
    TQPageViewMeasurements measurements() const;
    // Rendering coordinates to this view's.
    AffineTransform pageRenderingTransform() const;
    // 0xC7 with the pane, 0x1C7 without, plus the compact-view bit, and the header or footer
    // line left out while the overlay edits it.
    std::uint32_t renderOptions() const;

    // ---- the header and footer editing overlay
    // Made, placed or released as the page's model has a header or footer override; after a new
    // plan and every change of the frame.
    void adjustHooterOverlay();
    TQHooterEditingOverlay* hooterOverlay() const { return hooterOverlay_.get(); }
    // The header's (else the footer's) frame height before adjustment, rounded up.
    double fittingHooterHeight();

    // point in this view's coordinates; null when no text lies there.
    Ref<TQDocumentTextRange> documentLocationAtPoint(Point point);
    std::vector<TQStrikeContainer*> mainFlowContainers();
    // True when the click was the page view's own (a bubble of a tracked change, a pane button).
    bool checkAndHandleDirectClickClick(const TQMouseEvent& event);

    // ---- annotations pane
    // Null while the pane is hidden.
    TQAnnotationsPane* annotationsPane();
    // The bubble of the comment at the location in the pane; null while hidden or not there.
    const TQStrikeContainer* annotationBubbleWithLocation(const TQDocumentTextRange& location);
    void clearAnnotationPane();
    void refreshAnnotationPane();
    // The pane's bubbles selected as their text meets the owner's selection; the view drawn
    // again when that changes any. Nothing without a pane made.
    void refreshAnnotationPaneSelection();
    // The body of a bubble of the pane's current bubble page, in this view's coordinates; zero
    // without the pane or the bubble.
    Rect annotationBubbleRect(std::uint64_t bubbleIndex);
    // The owner's locations of the rendering's text ranges with their points on the page.
    std::vector<Ref<const TQAnnotationLocation>> annotationLocations() {
        return annotationLocationsWithExtraLocation({});
    }
    // The same with the extra location (unplaced) among those of its part, before the first one
    // starting at or after it.
    std::vector<Ref<const TQAnnotationLocation>>
    annotationLocationsWithExtraLocation(const Ref<const TQAnnotationLocation>& extra);
    // Where a location of the range would stand among annotationLocations(): the index of the first
    // one starting at or after it; exactMatch tells whether that one has the range itself.
    std::uint64_t indexOfAnnotationLocationCorrespondingToDocumentTextRange(const Ref<const TQDocumentTextRange>& range,
                                                                            bool* exactMatch);

    // ---- drawing
    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;
    // The snapping guides a graphic element's tracker shows on the page (page coordinates); drawn
    // over the rendering until replaced by none.
    void setTrackingGuides(TQTrackingGuideLocations guides);
    const TQTrackingGuideLocations& trackingGuides() const { return trackingGuides_; }

    // ---- TQRenderingView
    Point convertPointFromView(Point point, const TQRenderingView* view) const override;
    Point convertPointToView(Point point, const TQRenderingView* view) const override;
    Rect convertRectFromView(const Rect& rect, const TQRenderingView* view) const override;
    Rect convertRectToView(const Rect& rect, const TQRenderingView* view) const override;
    void setNeedsDisplayInRect(const Rect& rect) override;
    // A pointer shape over a rectangle of this view (y up), kept until the rectangles are reset.
    void addCursorRect(const Rect& rect, const TQCursor& cursor) override;

    // ---- tooltips and pointer shapes (TQPageViewZones.cpp)
    // The rendering's and the pane's tooltip zones, collected again only after a change of size,
    // rendering or pane.
    void setupTooltips();
    // The rendering's, then the pane's pointer zones, then the I-beam over the page's content; the
    // first rectangle holding the pointer gives its shape.
    void resetCursorRects();
    // The tooltip's text at a point of this view; empty where none shows.
    QString toolTipAtPoint(Point point);
    // The shape the pointer takes at a point of this view: null outside every rectangle.
    const TQCursor* cursorAtPoint(Point point);

    // ---- the pointer over the page and the ghost-inline picker (TQPageViewMouseOver.cpp); points
    // in this view's coordinates. Page views let the mouse through: the document view passes on
    // the pointer's moves and its leaving.
    // The pane follows the pointer; an indicator under it is highlighted and, in the active
    // window, its picker scheduled; leaving it cancels the picker.
    void mouseOverUpdateWithPoint(Point point);
    // What lies under the point: the pane, else the first indicator of the page area holding it.
    std::optional<TQPageViewMouseOverInfo> mouseOverInfoWithPoint(Point point);
    const std::optional<TQPageViewMouseOverInfo>& mouseOverInfo() const { return mouseOverInfo_; }
    // The highlight goes off and the record is dropped.
    void clearMouseOverTracking();
    // An indicator's frame (rendering coordinates) in this view.
    Rect convertGhostInlineIndicatorFrame(const Rect& frame) const;
    // The picker of the indicator pops up after kGhostInlinePopupDelay unless cancelled first.
    void scheduleGhostInlineIndicatorPopup(const Ref<TQGhostInlineIndicator>& indicator);
    void cancelScheduledGhostInlineIndicatorPopup();
    const Ref<TQGhostInlineIndicator>& scheduledGhostInlineIndicator() const { return scheduledIndicator_; }
    // The owner's rows for the indicator's range, shown from the middle of its frame; a chosen
    // index mark or story point goes to the owner's editing.
    void popupGhostInlineIndicator(const Ref<TQGhostInlineIndicator>& indicator);
    TQGhostInlinePicker* ghostInlinePicker() const { return ghostInlinePicker_.get(); }
    static constexpr int kGhostInlinePopupDelayMs = 500;

    // ---- TQCenteringView: the enclosing document view scrolls.
    void scrollToCenterRect(const Rect& rect, bool force) override;

    // ---- TQRenderedPageRenderingContainer
    AffineTransform fetchTransformAndViewForPageRendering(TQRenderingView** view,
                                                          const TQRenderedPage* page) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class PaneOwner;

    void dropRendering();
    // The pixels of the view a rectangle of its coordinates covers, and one more around; null for
    // one outside the view.
    QRect widgetRect(const Rect& rect) const;
    // Renders the new plan at once and draws again what changed against the rendering recorded
    // and, with the pane, against the pane drawn; false when the page is not shown, shows the
    // header and footer overlay or a pane not drawn yet.
    bool refreshChangedLines();
    // The band's pixels moved to its new place in runs of lines whose pixels move alike
    // (TQRenderedPageRecord::pixelMoves); the lines that cannot move go to redrawn (rendering
    // coordinates), and all of them while the pane or guides are drawn across the page. The
    // rectangles the pixels moved to go to moved, with the rows at their edges to draw again.
    struct MovedPixels {
        QRect to;
        int edgeTop = 0, edgeBottom = 0, edgeLeft = 0, edgeRight = 0;  // rows and columns to draw again
    };
    void movePixelsOfLines(const TQRenderedPageRecord::Move& move, std::vector<Rect>& redrawn,
                           std::vector<MovedPixels>& moved);
    // What the pane draws: its bubble pages and, on the one shown, each bubble and each
    // connection line with the rectangle it covers in this view. Made with the pane.
    struct PaneRecord {
        // What the pane's drawing hangs on beside its bubbles' contents: the pane, the bubble
        // page shown, its buttons' highlights and each bubble with its own states.
        struct State {
            const void* pane = nullptr;
            std::vector<std::uint64_t> flags;
            std::vector<const void*> bubbles;
            bool operator==(const State&) const = default;
        };
        State state;
        std::array<std::uint64_t, 2> pages{};  // how many, the one shown
        struct Part {
            Rect bounds;
            std::vector<TQGraphicsCall> calls;
            bool operator==(const Part&) const = default;
        };
        std::vector<Part> parts;
    };
    std::optional<PaneRecord> recordPane();
    PaneRecord::State paneState() const;
    // The rectangles of this view the parts of either pane not drawn alike by the other cover;
    // nothing when the whole pane changed.
    static std::optional<std::vector<Rect>> changedPaneRects(const std::optional<PaneRecord>& before,
                                                             const std::optional<PaneRecord>& after);
    // After a change of what the zones come from.
    void invalidateFeatureZones();
    void drawTrackingGuides(TQGraphicsContext& context, Point pageOrigin) const;
    // A pane button pressed: the highlight follows the mouse until it goes up; true when it went
    // up on the button.
    bool trackPaneButton(const TQAnnotationsPaneElementSpec& element);
    Rect paneElementRectInView(const TQAnnotationsPaneElementSpec& element);
    void updateMouseOverTargetWithPoint(Point point);
    void clearGhostInlinePicker();

    TQPageViewOwner* owner_;
    Ref<TQPlannedPage> plan_;
    Ref<TQRenderedPage> rendering_;
    // The plan's range when the rendering was made.
    Range renderedRange_{0, 0};
    // What the pixels show outside the area waiting to be drawn: the last rendering made, kept
    // while a dropped rendering leaves the pixels as they are.
    std::optional<TQRenderedPageRecord> drawnRecord_;
    // The rendering a redraw of changed lines replaced, kept until its paint is done.
    struct Retired {
        Ref<TQRenderedPage> rendering;
        std::optional<TQRenderedPageRecord> record;
    };
    Retired retired_;
    // The drawn record's lines are yet to be recorded (when idle after its paint), so that the
    // first comparison after a new rendering costs what the others cost.
    bool lineDrawingsPending_ = false;
    void recordLineDrawingsAfterPaint();
    // The script substitutes a key typed on the drawn page may need (TQScriptSubstitutesToMake),
    // made when idle after its lines are recorded, one a turn of the event loop.
    std::vector<TQScriptSubstitute> substitutesToMake_;
    void makeScriptSubstitutesWhenIdle();
    // The pane as the last new plan drew it, while its state stays the same.
    std::optional<PaneRecord> drawnPane_;
    void freeRetiredRenderingAfterPaint();
    std::unique_ptr<PaneOwner> paneOwner_;
    std::unique_ptr<TQHooterEditingOverlay> hooterOverlay_;
    bool hooterOverlayIsHeader_ = false;
    Ref<TQAnnotationsPane> annotationsPane_;
    std::uint64_t lastAnnotationPaneBubblePageIndex_ = 0;
    bool compactViewMode_ = false;
    bool annotationsPaneVisible_ = false;
    bool revisionMarksVisible_ = false;
    bool sideMarksVisible_ = false;
    std::uint64_t movesDone_ = 0;
    TQTrackingGuideLocations trackingGuides_;

    TQViewZones zones_;

    std::optional<TQPageViewMouseOverInfo> mouseOverInfo_;
    Ref<TQGhostInlineIndicator> scheduledIndicator_;
    // A child of the view, made on first use.
    QTimer* ghostPopupTimer_ = nullptr;
    std::unique_ptr<TQGhostInlinePicker> ghostInlinePicker_;
    std::unique_ptr<TQGhostInlinePicker> retiredGhostInlinePicker_;
};

}  // namespace kavrit
