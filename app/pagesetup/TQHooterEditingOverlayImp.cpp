/*
 * Lets the user edit a header or footer box on a page view: a dashed border that can be dragged to
 * change the height, a tab beside it, and on the tab Qt widgets for removing, finishing and
 * inserting. setIsHeaderHooterRectScale supplies the side, box and zoom that placement, drawing
 * and dragging all read. trackMouse runs its own mouse loop, turns pointer positions into heights
 * and sends them to the owner at most once per pass of the event loop, plus once at the release.
 * For a page view, that owner is an adapter that passes requests on to the page view's own owner.
 */
#include "app/pagesetup/TQHooterEditingOverlayImp.h"

#include "app/pagesetup/PageSetupTr.h"
#include "app/pagesetup/TQHooterTextEditorDialog.h"
#include "app/pagesetup/TQPageWidgetGeometry.h"

#include "app/controls/TQFlatPopupButton.h"
#include "app/services/TQInterfaceImage.h"
#include "app/services/TQView.h"
#include "app/views/TQPageView.h"

#include "strikes/TQDrawingFunctions.h"
#include "strikes/TQViewFeatureZone.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace kavrit {

namespace {

constexpr double kSurfaceGap = 2;    // view points between the box and the surface
constexpr double kSnapDistance = 3;  // page points
constexpr double kMiniFontSize = 9;

// The page view as the overlay's owner: what it asks goes to the page view's own owner.
class PageViewOverlayOwner final : public TQHooterEditingOverlayOwner {
public:
    explicit PageViewOverlayOwner(TQPageView& view) : view_(view) {}
    // A first height gives set, then continue; a later one gives continue, set, continue; a height
    // outside a drag gives only the set. Without an owner the height is dropped.
    void setHooterOverrideHeight(double height, bool autoHeight, TQHooterDragStep step) override {
        TQPageViewOwner* owner = view_.owner();
        if (!owner) return;
        // The drag's undo group stays open into this height and over the beat after it.
        if (step == TQHooterDragStep::later) owner->continueHooterHeightDrag();
        owner->setHooterOverrideHeightAutoHeight(height, autoHeight);
        if (step != TQHooterDragStep::none) owner->continueHooterHeightDrag();
    }
    double fittingHooterHeight() override { return view_.fittingHooterHeight(); }
    void acceptHooter() override {
        if (TQPageViewOwner* owner = view_.owner()) owner->acceptHooter();
    }
    void rejectHooter() override {
        if (TQPageViewOwner* owner = view_.owner()) owner->rejectHooter();
    }
    const TQAutotitleSetup* autotitleSetup() override {
        TQPageViewOwner* owner = view_.owner();
        return owner ? owner->hooterAutotitleSetup() : nullptr;
    }
    void performHooterCommand(TQCommandId command, const ObjectRef& object) override {
        if (TQPageViewOwner* owner = view_.owner()) owner->performHooterCommand(command, object);
    }

private:
    TQPageView& view_;
};

// The overlay and the owner it answers through.
class PageViewOverlay final : public TQHooterEditingOverlay {
public:
    explicit PageViewOverlay(TQPageView& view) : owner_(view), overlay_(view, owner_) {}
    void setIsHeaderHooterRectScale(bool isHeader, const Rect& rect, double scale) override {
        overlay_.setIsHeaderHooterRectScale(isHeader, rect, scale);
    }
    void drawInContext(TQGraphicsContext& context) override { overlay_.drawInContext(context); }
    bool hitTest(Point point) const override { return overlay_.hitTest(point); }
    void trackMouse(const TQMouseEvent& event) override { overlay_.trackMouse(event); }

private:
    // Declared before overlay_, whose constructor already asks it for the autotitle setup while
    // filling the mention menu; members are built in this order and destroyed in reverse.
    PageViewOverlayOwner owner_;
    TQHooterEditingOverlayImp overlay_;
};

// The nearest of the widget and its ancestors in its window that takes presses.
QWidget* pressTaker(QWidget& widget) {
    // A widget that is transparent for mouse events keeps presses from its children too, so the
    // controls need a parent that is not. The climb ends at the window or at a widget without a
    // parent, so the result is never null.
    QWidget* w = &widget;
    while (w->testAttribute(Qt::WA_TransparentForMouseEvents) && w->parentWidget() && !w->isWindow())
        w = w->parentWidget();
    return w;
}

// Calls its function when a watched widget moves, is resized, shown or hidden.
class GeometryFollower final : public QObject {
    Q_OBJECT

public:
    GeometryFollower(QObject* parent, std::function<void()> moved) : QObject(parent), moved_(std::move(moved)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide: moved_(); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> moved_;
};

}  // namespace

std::unique_ptr<TQHooterEditingOverlay> TQMakeHooterEditingOverlay(TQPageView& view) {
    return std::make_unique<PageViewOverlay>(view);
}

TQHooterEditingOverlayImp::TQHooterEditingOverlayImp(TQView& view, TQHooterEditingOverlayOwner& owner)
    : view_(&view), owner_(owner) {
    border_.setIsDashed(true);
    border_.setColor({0, 0, 0, 0.5});
    setupControls();
}

TQHooterEditingOverlayImp::~TQHooterEditingOverlayImp() {
    // The follower calls back into this object, so it goes before the surface. Both have the host
    // as Qt parent; if the host went first, the guarded pointers are null and the deletes do
    // nothing.
    delete follower_.data();
    delete surface_.data();
}

QImage TQHooterEditingOverlayImp::acceptRejectButtonImage(const QString& name) {
    constexpr int kPixels = 2;  // pixels a point
    // 26 x 26 pixels at two pixels a point, so the painting below works in a square of 13 points,
    // where the 9-point picture leaves 2 on each side.
    QImage image(13 * kPixels, 13 * kPixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kPixels);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.282f, 0.482f, 0.882f));
    painter.drawEllipse(QRectF(0, 0, 13, 13));
    const TQInterfaceImage named = TQInterfaceImage::named(name);
    if (const QImage* picture = named.bestRepresentation(kPixels)) painter.drawImage(QRectF(2, 2, 9, 9), *picture);
    return image;
}

void TQHooterEditingOverlayImp::setupControls() {
    QWidget* host = pressTaker(*view_);
    surface_ = new QWidget(host);
    surface_->setObjectName(QStringLiteral("hooterControlSurface"));
    if (host != view_) {
        // On another host the surface is no child of the view and does not move or hide with it,
        // so the view and its ancestors below the host are watched. The host's own moves carry the
        // surface along.
        follower_ = new GeometryFollower(host, [this] { positionControlSurface(); });
        for (QWidget* w = view_; w && w != host; w = w->parentWidget()) w->installEventFilter(follower_);
    }
    surface_->setAttribute(Qt::WA_TranslucentBackground);
    const auto button = [this](const QString& name, const QString& image,
                               void (TQHooterEditingOverlayOwner::*action)()) {
        auto* b = new QToolButton(surface_);
        b->setObjectName(name);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIcon(QIcon(QPixmap::fromImage(acceptRejectButtonImage(image))));
        b->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
        QObject::connect(b, &QToolButton::clicked, surface_, [this, action] { (owner_.*action)(); });
        return b;
    };
    reject_ = button(QStringLiteral("rejectHooterButton"), QStringLiteral("annotation_bubble_reject"),
                     &TQHooterEditingOverlayOwner::rejectHooter);
    reject_->setToolTip(PageSetupTr::tr("Remove"));
    accept_ = button(QStringLiteral("acceptHooterButton"), QStringLiteral("annotation_bubble_accept"),
                     &TQHooterEditingOverlayOwner::acceptHooter);
    accept_->setToolTip(PageSetupTr::tr("Done"));
    const TQHooterInsertAction send = [this](TQCommandId command, const ObjectRef& object) {
        owner_.performHooterCommand(command, object);
    };
    elementMenu_ = new QMenu(surface_);
    TQFillHooterInsertElementMenu(*elementMenu_, send);
    mentionMenu_ = new QMenu(surface_);
    // Built once: later changes of the setup do not reach it.
    TQFillHooterInsertMentionMenu(*mentionMenu_, owner_.autotitleSetup(), send);
    const auto popup = [this](const QString& name, const QString& title, QMenu* menu) {
        auto* p = new TQFlatPopupButton(surface_);
        p->setObjectName(name);
        p->setTitle(title);
        p->setPopupMenu(menu);
        return p;
    };
    insertElement_ = popup(QStringLiteral("insertElementPopup"), PageSetupTr::tr("Insert element"), elementMenu_);
    insertMention_ = popup(QStringLiteral("insertMentionPopup"), PageSetupTr::tr("Insert Mention"), mentionMenu_);
}

Rect TQHooterEditingOverlayImp::controlSurfaceRectInView() const {
    // The surface lies beyond the movable edge: before minY for a header, after maxY for a footer.
    // At zoom 2 the 287 x 21 surface becomes 574 x 42, so a header box with minY 700 puts it at y
    // 656 (700 - 42 - 2). The gap does not scale.
    const double w = kTQHooterControlSurfaceWidth * scale_, h = kTQHooterControlSurfaceHeight * scale_;
    const Rect& box = hooterRect_;
    return MakeRect(box.minX(), isHeader_ ? box.minY() - h - kSurfaceGap : box.maxY() + kSurfaceGap, w, h);
}

void TQHooterEditingOverlayImp::positionControlSurface() {
    if (!surface_ || !view_) return;
    const Rect r = controlSurfaceRectInView();
    const QRect inView = view_->convertRectToWidget(r).toRect();
    QWidget* host = surface_->parentWidget();
    surface_->setGeometry(host == view_ ? inView : QRect(view_->mapTo(host, inView.topLeft()), inView.size()));
    surface_->raise();
    // The controls in the surface's 287 x 21 bounds (y up), scaled with the zoom.
    const double s = scale_;
    const auto place = [&](QWidget* w, double x, double y, double width, double height) {
        // Turns y around, as Qt's runs down: an insert button at y 2 with height 16 gets the top
        // 21 - 2 - 16 = 3, and at zoom 2 the first one becomes (78, 6, 240, 32).
        const QRectF f(x * s, (kTQHooterControlSurfaceHeight - y - height) * s, width * s, height * s);
        w->setGeometry(f.toRect());
    };
    place(reject_, 4, 4, 13, 13);
    place(accept_, 21, 4, 13, 13);
    place(insertElement_, 39, 2, 120, 16);
    place(insertMention_, 163, 2, 120, 16);
    for (QToolButton* b : {reject_, accept_}) b->setIconSize(QSize(int(std::lround(13 * s)), int(std::lround(13 * s))));
    QFont font = surface_->font();
    font.setPointSizeF(kMiniFontSize * s);
    for (TQFlatPopupButton* p : {insertElement_, insertMention_}) {
        p->setFont(font);
        p->setTitleLook({.font = font, .color = std::nullopt});
    }
    // A child of the view shares its visibility by itself; on another host the surface has to copy
    // it, which is why the follower also reacts to Show and Hide.
    if (host == view_)
        surface_->show();
    else
        surface_->setVisible(view_->isVisible());
}

void TQHooterEditingOverlayImp::setIsHeaderHooterRectScale(bool isHeader, const Rect& hooterRect, double scale) {
    isHeader_ = isHeader;
    hooterRect_ = hooterRect;
    // A zero or negative scale becomes 1, because heights are later divided by scale_.
    scale_ = scale > 0 ? scale : 1;
    positionControlSurface();
    const Rect& b = hooterRect_;
    // The line runs half a point outside the box's movable edge: minY 700 puts a header's line at
    // 699.5. heightForReferencePoint takes this half off again.
    border_.setStart(isHeader_ ? MakePoint(b.minX(), b.minY() - 0.5) : MakePoint(b.minX(), b.maxY() + 0.5), b.width(),
                     0, 0);
}

void TQHooterEditingOverlayImp::drawInContext(TQGraphicsContext& context) {
    const TQGraphicsStateScope scope(context);
    const Rect s = controlSurfaceRectInView();
    // The tab: the surface grown by 1 towards the line, by a half on the far side and the right.
    const double nearY = isHeader_ ? s.maxY() + 1 : s.minY() - 1;
    const double farY = isHeader_ ? s.minY() - 0.5 : s.maxY() + 0.5;
    const double left = s.minX(), right = s.maxX() + 0.5, radius = 3;
    const auto outline = [&](bool forLine) {
        context.beginPath();
        // The stroke leaves out the left side and the side towards the box, where the dashed
        // border runs; the fill needs the closed shape.
        if (forLine) {
            context.moveTo({left, farY});
        } else {
            context.moveTo({left, nearY});
            context.lineTo({left, farY});
        }
        context.addArcToPoint({right, farY}, {right, nearY}, radius);
        context.lineTo({right, nearY});
        if (!forLine) context.closePath();
    };
    outline(false);
    context.setFillColor({1, 1, 1, 1});
    context.fillPath();
    outline(true);
    context.setStrokeColor({0.5, 0.5, 0.5, 1});
    context.strokePath();
    border_.drawInContext(context);
    // The fitting height is in page points, the box in view points: a box 60 high at zoom 2 counts
    // as 30, so a fitting height of 36 shows the indicator.
    if (scale_ > 0 && owner_.fittingHooterHeight() > hooterRect_.height() / scale_)
        DrawOverflowIndicatorAroundPoint(&context, MakePoint(hooterRect_.maxX() - 4.5, hooterRect_.minY() - 0.5));
}

bool TQHooterEditingOverlayImp::hitTest(Point point) const { return border_.hitTest(point); }

TQHooterEditingOverlayImp::Height TQHooterEditingOverlayImp::heightForReferencePoint(Point p, bool maySnap) {
    // With a header box of maxY 760, zoom 2 and the line at 699.5, the height is (760 - 700) / 2 =
    // 30. A fitting height of 32 is within 3, so the result is 32 with autoHeight on; without
    // snapping it stays 30.
    const Rect& b = hooterRect_;
    // The far edge stays where it is, whether or not the box of the last change came back yet.
    double height = isHeader_ ? (b.maxY() - (p.y + 0.5)) / scale_ : ((p.y - 0.5) - b.minY()) / scale_;
    height = TQRoundInSinglePrecision(height);
    bool autoHeight = false;
    if (maySnap) {
        const double fitting = owner_.fittingHooterHeight();
        if (std::abs(height - fitting) <= kSnapDistance) {
            height = fitting;
            autoHeight = true;
        }
    }
    // Dragging past the far edge gives a negative height, which becomes 0.
    return {std::max(0.0, height), autoHeight};
}

void TQHooterEditingOverlayImp::sendPending() {
    flushScheduled_ = false;
    // Both the timer and the release come here; the one that finds nothing pending sends nothing,
    // as does a press without a drag.
    if (!pending_) return;
    const Height h = *pending_;
    pending_.reset();
    owner_.setHooterOverrideHeight(h.height, h.autoHeight,
                                   sentInDrag_ ? TQHooterDragStep::later : TQHooterDragStep::first);
    sentInDrag_ = true;
}

void TQHooterEditingOverlayImp::trackMouse(const TQMouseEvent& event) {
    if (!view_) return;
    TQView& view = *view_;
    const Point click = view.convertPointFromWindow(event.locationInWindow);
    if (!border_.hitTest(click)) return;
    // A double click sets the fitting height with autoHeight on, as one change outside any drag,
    // and starts no tracking.
    if (event.clickCount == 2)
        return owner_.setHooterOverrideHeight(owner_.fittingHooterHeight(), true, TQHooterDragStep::none);
    const Point reference = border_.referencePoint();
    // Keeps the grab distance, so the line does not jump to the pointer: grabbed at y 701 with the
    // line at 699.5, the offset is -1.5, and a drag to 690 puts the line at 688.5.
    const Point offset = MakePoint(reference.x - click.x, reference.y - click.y);
    sentInDrag_ = false;
    pending_.reset();
    TQMouseLoop& loop = view.mouseLoop();
    for (;;) {
        const TQMouseEvent next = loop.nextMouseEvent();
        if (next.type == TQMouseEventType::leftMouseUp) break;
        if (next.type != TQMouseEventType::leftMouseDragged) continue;
        const Point q = view.convertPointFromWindow(next.locationInWindow);
        // Replaces a height not sent yet, so only the newest goes out. Shift is read at each
        // event, so snapping can be switched off and on within one drag.
        pending_ = heightForReferencePoint(MakePoint(q.x + offset.x, q.y + offset.y),
                                           !(next.modifierFlags & kTQEventShiftMask));
        // The events queued before the next pass of the event loop make one change and one layout.
        if (!flushScheduled_) {
            flushScheduled_ = true;
            // With surface_ as the timer's context, deleting the surface drops a flush that is
            // still waiting.
            QTimer::singleShot(0, surface_, [this] { sendPending(); });
        }
    }
    // Sends the last height at the release instead of leaving it to the timer.
    sendPending();
}

void TQHooterEditingOverlayImp::addViewFeatureZones(std::vector<Ref<const TQViewFeatureZone>>& zones) const {
    // Takes the frame from the same border that hitTest asks, so the cursor zone follows the box
    // last set.
    zones.push_back(TQCursorRect::cursorRectWithCursorType(kTQCursorRowEdge, border_.handleFrame()));
}

}  // namespace kavrit

#include "TQHooterEditingOverlayImp.moc"
