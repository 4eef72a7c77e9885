#pragma once
// Graphic elements in the document view: the view as the owner of the drag and resize trackers
// (pages under a point, their snapping guides shown on the page views), the interactions the
// editing views share (a press on a handle of the selected element resizes it, a text box's
// border, a cropped image's content moved inside its frame, an element dragged out of the view),
// the press handlers of inline and floating elements, and the overlay of the selected element's
// action buttons.
//
// Tracker points are the document view's (y down). Drags out of the view go through a drag
// starter (the default runs a QDrag; tests record). Main thread only.

#include "editing/graphics/TQGraphicObjectTrackers.h"

#include "editing/TQPasteboard.h"
#include "editing/TQTracker.h"

#include "platform/foundation/Geometry.h"

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;

namespace kavrit {

class TQDocumentTextRange;
class TQPageView;
class TQStrikeContainer;
class TQTextDocumentView;
struct TQDocumentViewClickHandlers;

class TQDocumentViewTrackerOwner final : public TQGraphicObjectTrackerOwner {
public:
    explicit TQDocumentViewTrackerOwner(TQTextDocumentView& view) : view_(view) {}

    TQTrackingView* trackerView() override;
    Point convertTrackerPointToView(Point point, const TQRenderingView* view) const override;
    Point convertTrackerPointFromView(Point point, const TQRenderingView* view) const override;
    // The page under the point; none over the gap between pages.
    const TQRenderedPage* pageRenderingAtPointForGraphicObjectTracker(Point point, TQTracker& tracker) override;
    TQTrackingGuideLocations possibleTrackingGuideLocationsForPageIndexExcludingFloaterWithID(std::uint64_t pageIndex,
                                                                                              const QString& floaterID,
                                                                                              TQTracker&) override;
    void setTrackingGuideLocationsForPageIndexPlusOne(const TQTrackingGuideLocations& guides,
                                                      std::uint64_t pageIndexPlusOne, TQTracker&) override;

private:
    TQTextDocumentView& view_;
};

// ---- interactions of the editing views

// The handle of the editor's element under the point (tracker coordinates); 0 without an editor.
TQRectPart TQHitTestGraphicObjectAtPoint(const TQGraphicObjectTrackerOwner& owner, Point point, Point* delta,
                                         const TQGraphicObjectEditor* editor);

// A press on one of the eight handles of the editor's element, where its resizing starts.
struct TQGraphicObjectHandlePress {
    TQRectPart part = kTQRectPartNone;
    Point delta;
};
// The handle under the press; none off the handles or without an editor.
std::optional<TQGraphicObjectHandlePress> TQGraphicObjectHandleUnderPress(TQGraphicObjectTrackerOwner& owner,
                                                                          const TQMouseEvent& event,
                                                                          const TQGraphicObjectEditor* editor);
// Resizes by the handle until the button goes up: proportions kept when the editor keeps them and
// Shift is not held, snapping to guides for a floating element. The views block their graphic
// object overlay around it.
void TQTrackGraphicObjectHandle(TQGraphicObjectTrackerOwner& owner, const TQMouseEvent& event,
                                TQGraphicObjectEditor& editor, const TQGraphicObjectHandlePress& press);

// The press lies on the border of the text box shown by the container: a band 2 points wide
// centred on it (point in the tracker's coordinates).
bool TQCheckTextBoxEdgeClick(const TQGraphicObjectTrackerOwner& owner, Point point, const TQStrikeContainer* box);
// Whether the point lies in the band 2 points wide centred on the rectangle's border.
bool TQPointIsOnRectBorder(Point point, const Rect& rect);

// Moves a cropped image's content with the mouse, its frame kept, until the button goes up; one
// direct-manipulation session.
void TQCroppingInteraction(TQGraphicObjectTrackerOwner& owner, const TQMouseEvent& event,
                           TQGraphicObjectEditor& editor);

// What a drag out of a view starts with.
struct TQDragRequest {
    std::unique_ptr<QMimeData> data;
    QPixmap pixmap;
    QPoint hotSpot;
    Qt::DropActions actions = Qt::CopyAction;
};
using TQDragStarter = std::function<void(TQDragRequest request)>;
// Runs a QDrag from the widget.
TQDragStarter TQMakeQtDragStarter(QWidget* source);

// Once the mouse moves more than 2 points, the element is copied (copy writes it to the
// pasteboard) and dragged out with a half-transparent image of its frame; nothing when the button
// goes up first. True when a drag started.
bool TQGraphicObjectDragInteraction(TQGraphicObjectTrackerOwner& owner, const TQMouseEvent& event,
                                    TQGraphicObjectEditor& editor, const std::function<void(TQPasteboard&)>& copy,
                                    const TQDragStarter& starter);

// ---- the overlay of the selected element's action buttons

// One 27 point button per action, 29 apart, in a box 4 points longer than the buttons and 29
// thick, with rounded corners, white at 0.9.
class TQGraphicObjectOverlay final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kButtonStep = 29;
    static constexpr double kButtonSize = 27;
    static constexpr double kBoxPadding = 4;
    static Size boxSizeForActionCount(std::size_t count, bool vertical) {
        const double length = double(count) * kButtonStep + kBoxPadding;
        return vertical ? Size{kButtonStep, length} : Size{length, kButtonStep};
    }

    TQGraphicObjectOverlay(const std::vector<Ref<TQContextualActionItem>>& actions, bool vertical, QWidget* parent);
    const std::vector<Ref<TQContextualActionItem>>& actions() const { return actions_; }
    bool isVertical() const { return vertical_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Ref<TQContextualActionItem>> actions_;
    bool vertical_;
};

// The same buttons: title, action, target and image alike, in order.
bool TQSameOverlayActions(const std::vector<Ref<TQContextualActionItem>>& a,
                          const std::vector<Ref<TQContextualActionItem>>& b);

// ---- the press handlers the document view's dispatch calls

// A selected element's Copy, Cut, Paste and deletions with the general pasteboard; false for
// any other command.
template <class Editor>
bool TQPerformGraphicPasteboardCommand(Editor& editor, TQCommandId command) {
    TQPasteboard& pasteboard = TQPasteboard::generalPasteboard();
    if (command == TQCommandId::Copy) {
        editor.copyToPasteboard(pasteboard);
    } else if (command == TQCommandId::Cut) {
        editor.cutToPasteboard(pasteboard);
    } else if (command == TQCommandId::Paste) {
        editor.pasteFromPasteboard(pasteboard);
    } else if (command == TQCommandId::Delete || command == TQCommandId::DeleteBackward ||
               command == TQCommandId::DeleteForward || command == TQCommandId::Clear) {
        editor.clear();
    } else {
        return false;
    }
    return true;
}

// Fills the graphic element handlers of the document view's press dispatch.
void TQAddGraphicElementClickHandlers(TQDocumentViewClickHandlers& handlers);

}  // namespace kavrit
