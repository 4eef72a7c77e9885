#pragma once
// The overlay over a header or footer edited in place on its page: a dashed line on the box's
// edge towards the body text, dragged to set the height (snapped to the fitting height within 3
// page points unless Shift is held; a double click fits) and a tab hanging from the line whose
// controls, child widgets of the page view scaled with its zoom, insert page numbers, page counts,
// tables, dates and autotitle mentions into the header or footer, and accept or reject it.
// One drag is one undoable change: every height after the first continues the drag's undo
// group, and the heights of the events that come in before the page is painted again are sent as
// one. Everything goes to the owner; the overlay never touches the text. Main thread only.

#include "app/pagesetup/TQPageWidgetBorder.h"

#include "app/views/TQPageViewOwner.h"

#include "editing/TQCommandIds.h"

#include "platform/foundation/Value.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QMenu;
class QToolButton;

namespace kavrit {
class TQFlatPopupButton;
}

namespace kavrit {

class TQAutotitleSetup;
class TQPageView;
class TQView;
class TQViewFeatureZone;

// Where a height stands in a drag of the line: a double click's is in none; a drag's heights are
// one undo step.
enum class TQHooterDragStep { none, first, later };

class TQHooterEditingOverlayOwner {
public:
    virtual ~TQHooterEditingOverlayOwner() = default;
    virtual void setHooterOverrideHeight(double height, bool autoHeight, TQHooterDragStep step) = 0;
    // Whole points up.
    virtual double fittingHooterHeight() = 0;
    virtual void acceptHooter() = 0;
    virtual void rejectHooter() = 0;
    virtual const TQAutotitleSetup* autotitleSetup() = 0;
    // An insert menu's command, to the header or footer being edited.
    virtual void performHooterCommand(TQCommandId command, const ObjectRef& representedObject) = 0;
};

inline constexpr double kTQHooterControlSurfaceWidth = 287;
inline constexpr double kTQHooterControlSurfaceHeight = 21;

class TQHooterEditingOverlayImp final : public TQHooterEditingOverlay {
public:
    // The view is the page view (y up) the controls stand over; neither is retained. A view that
    // leaves its presses to an ancestor (as a page view leaves them to its document view) would
    // leave its children's too, so the controls go into the nearest ancestor that takes presses,
    // over the view, and follow the view as it moves.
    TQHooterEditingOverlayImp(TQView& view, TQHooterEditingOverlayOwner& owner);
    ~TQHooterEditingOverlayImp() override;

    bool isHeader() const { return isHeader_; }
    const Rect& hooterRect() const { return hooterRect_; }
    // In the view's coordinates.
    Rect controlSurfaceRectInView() const;
    QWidget* controlSurface() const { return surface_; }
    TQFlatPopupButton* insertElementPopup() const { return insertElement_; }
    TQFlatPopupButton* insertMentionPopup() const { return insertMention_; }
    QToolButton* acceptButton() const { return accept_; }
    QToolButton* rejectButton() const { return reject_; }
    const TQPageWidgetBorder& border() const { return border_; }
    // The height a reference point of the line gives, the rules applied.
    struct Height {
        double height;
        bool autoHeight;
    };
    Height heightForReferencePoint(Point point, bool maySnap);
    // The 13 x 13 button picture: a blue disc with the named picture inset 2 points.
    static QImage acceptRejectButtonImage(const QString& name);
    void addViewFeatureZones(std::vector<Ref<const TQViewFeatureZone>>& zones) const override;

    // ---- TQHooterEditingOverlay
    void setIsHeaderHooterRectScale(bool isHeader, const Rect& hooterRect, double scale) override;
    void drawInContext(TQGraphicsContext& context) override;
    bool hitTest(Point point) const override;
    void trackMouse(const TQMouseEvent& event) override;

private:
    void positionControlSurface();
    void setupControls();
    // The height waiting for the next pass of the event loop, sent then or at the mouse-up.
    void sendPending();

    QPointer<TQView> view_;
    TQHooterEditingOverlayOwner& owner_;
    double scale_ = 1;
    bool isHeader_ = true;
    Rect hooterRect_{};
    TQPageWidgetBorder border_{true};
    QPointer<QWidget> surface_;
    QPointer<QObject> follower_;  // moves the surface with the view and the widgets up to its host
    QMenu* elementMenu_ = nullptr;
    QMenu* mentionMenu_ = nullptr;
    TQFlatPopupButton* insertElement_ = nullptr;
    TQFlatPopupButton* insertMention_ = nullptr;
    QToolButton* accept_ = nullptr;
    QToolButton* reject_ = nullptr;
    std::optional<Height> pending_;
    bool sentInDrag_ = false;
    bool flushScheduled_ = false;
};

// The overlay of a page view whose owner answers what the overlay asks.
std::unique_ptr<TQHooterEditingOverlay> TQMakeHooterEditingOverlay(TQPageView& view);

}  // namespace kavrit
