/*
 * Arranges a side pane and a document pane next to an optional palette spacer, and fits the ruler,
 * strips and bars around the scroll views. Frames are worked out with y pointing up and flipped
 * against the parent's height on the way to Qt, so a view has to be attached before its frame is
 * set. Changes of pane width, visibility, toolbar or spacer are stored first and then applied by
 * adjustSubviews. Divider events pass from the handle to dividerMouseDown, dividerDragTo and
 * endDividerDrag, and the drag sets the width through the same constraint as other callers.
 */
#include "app/controls/TQKavritDocumentSplit.h"

#include "app/controls/TQInterfaceColors.h"
#include "app/controls/TQKavritUIColorManager.h"
#include "app/controls/TQPaletteManagerAccess.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

#include <cmath>

namespace kavrit {
namespace {

QColor qtColor(const TQContextColor& c) { return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha); }

// Qt keeps no frame of negative size.
QRect widgetRect(const Rect& frame, double parentHeight) {
    const double w = std::max(0.0, frame.width()), h = std::max(0.0, frame.height());
    // Flips the vertical axis: a frame at y 10 with height 30 in a parent 100 high gets the top
    // 100 - 10 - 30 = 60.
    return QRect(static_cast<int>(std::lround(frame.minX())),
                 static_cast<int>(std::lround(parentHeight - frame.minY() - h)), static_cast<int>(std::lround(w)),
                 static_cast<int>(std::lround(h)));
}

}  // namespace

// The divider area above the panes, so the divider can be grabbed where the panes border it.
class TQKavritDocumentSplit::DividerHandle final : public QWidget {
    Q_OBJECT
public:
    explicit DividerHandle(TQKavritDocumentSplit* split) : QWidget(split), split_(split) {
        setCursor(Qt::SplitHCursor);
        // The handle overlaps the panes, so it must not paint a background over them and the
        // separator line.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // Qt reports no triple click, so a press soon after a double click is taken as the third.
        // With an interval of 400 ms and a double click at 1000, a press at 1300 counts as 3 and
        // one at 1500 as 1. The stamp is then reset, so a further press counts as 1 again.
        const bool third = doubleClickedAt_ >= 0 &&
                           event->timestamp() - static_cast<unsigned long>(doubleClickedAt_) <
                               static_cast<unsigned long>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        doubleClickedAt_ = -1;
        split_->dividerMouseDown(splitPoint(event), third ? 3 : 1);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        // Qt sends this event in place of the second press, so the time has to be noted here for
        // mousePressEvent to compare with.
        doubleClickedAt_ = static_cast<qint64>(event->timestamp());
        split_->dividerMouseDown(splitPoint(event), 2);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (split_->isDraggingDivider()) split_->dividerDragTo(splitPoint(event));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !split_->isDraggingDivider()) return;
        split_->endDividerDrag();
        // A drag begun by handleExternalDividerDragWithMouseDown holds an explicit grab; without
        // this release the handle would go on receiving the mouse input.
        if (QWidget::mouseGrabber() == this) releaseMouse();
    }

private:
    Point splitPoint(const QMouseEvent* event) const {
        const QPointF p = mapTo(split_, event->position());
        // Moves the position into the split's coordinates and turns y upwards, as dividerArea
        // expects: in a split 600 high, 100 from the top becomes 500.
        return MakePoint(p.x(), split_->height() - p.y());
    }

    TQKavritDocumentSplit* split_;
    // Timestamp of the last double click, or -1 when no third click is awaited.
    qint64 doubleClickedAt_ = -1;
};

// The direction is fixed here, from the option or else the application's layout direction; the
// layout and divider code read it from rtl_.
TQKavritDocumentSplit::TQKavritDocumentSplit(QWidget* parent, TQKavritDocumentSplitOptions options)
    : QWidget(parent), rtl_(options.rightToLeft.value_or(QGuiApplication::isRightToLeft())) {
    handle_ = new DividerHandle(this);
    handle_->hide();
    connect(&TQKavritUIColorManager::sharedManager(), &TQKavritUIColorManager::colorChanged, this,
            [this](const QString& type) {
                if (type == kTQKavritFullscreenBackgroundColorType) fullScreenColorChanged();
            });
}

TQKavritDocumentSplit::~TQKavritDocumentSplit() {
    // Override cursors are stacked for the whole application, so one pushed by an unfinished drag
    // would outlive the split.
    if (dragging_) QGuiApplication::restoreOverrideCursor();
    // Detached views have no parent to delete them, so the split does; attached ones go with their
    // parents. A view recorded twice is harmless, as its second QPointer reads null after the
    // first deletion.
    for (const QPointer<QWidget>& view : kept_)
        if (view && !view->parentWidget()) delete view.data();
}

void TQKavritDocumentSplit::setViews(const TQKavritDocumentSplitViews& views) {
    views_ = views;
    for (QWidget* view :
         {views.auxView, views.documentView, views.ruler, views.trackChangesStrip, views.documentScrollView,
          views.documentBottomBar, views.outlineScrollView, views.outlineBottomBar, views.findStrip})
        if (view) kept_.emplace_back(view);
    // Just the two panes are given a parent here. Ruler, strips and bars are attached when they
    // are made visible, and the scroll views stay where the caller put them.
    for (QWidget* container : {views.auxView, views.documentView})
        if (container && container->parentWidget() != this) attach(container, this);
    // Set before adjustSubviews, which compares it with auxVisible_ and takes the pane out again
    // if it should be hidden.
    auxAttached_ = views.auxView != nullptr;
    if (views.rulerInterface) {
        views.rulerInterface->setFrameColor(rulerSeperatorColor());
        views.rulerInterface->setFrameVertically(false);
    }
    adjustSubviews();
}

Rect TQKavritDocumentSplit::upFrame(const QWidget* view) {
    const QRect g = view->geometry();
    const double parentHeight = view->parentWidget() ? view->parentWidget()->height() : g.height();
    return MakeRect(g.x(), parentHeight - g.y() - g.height(), g.width(), g.height());
}

void TQKavritDocumentSplit::setUpFrame(QWidget* view, const Rect& frame) {
    const double parentHeight = view->parentWidget() ? view->parentWidget()->height() : frame.height();
    view->setGeometry(widgetRect(frame, parentHeight));
}

void TQKavritDocumentSplit::attach(QWidget* view, QWidget* container) {
    view->setParent(container);
    // setParent leaves a widget hidden, so it has to be shown again.
    view->show();
}

void TQKavritDocumentSplit::detach(QWidget* view) {
    view->hide();
    // From here on the view has no parent, and its entry in kept_ is what gets it deleted in the
    // end.
    view->setParent(nullptr);
}

// ---- layout and side pane

void TQKavritDocumentSplit::adjustSubviews() {
    // Attaches or detaches only when the wanted state differs from the actual one, so an ordinary
    // resize does not reparent the pane.
    if (QWidget* aux = views_.auxView) {
        if (auxVisible_ && !auxAttached_) {
            attach(aux, this);
            auxAttached_ = true;
        } else if (!auxVisible_ && auxAttached_) {
            detach(aux);
            auxAttached_ = false;
        }
    }
    const double w = width() - spacerWidth_;
    // The visible toolbar costs one point at the top, where paintEvent draws its separator line.
    const double h = height() - (toolbarVisible_ ? 1 : 0);
    // With w = 1000, a = 200 and d = 1, the side pane takes 0 to 200 and the document 201 to 1000.
    // Right to left, the document takes 0 to 799 and the side pane 800 to 1000.
    const double a = auxWidth_, d = dividerWidth_;
    if (views_.documentView) {
        if (!auxVisible_)
            setUpFrame(views_.documentView, MakeRect(0, 0, w, h));
        else
            setUpFrame(views_.documentView, MakeRect(rtl_ ? 0 : a + d, 0, w - a - d, h));
    }
    if (auxVisible_ && views_.auxView) setUpFrame(views_.auxView, MakeRect(rtl_ ? w - a : 0, 0, a, h));
    if (spacerVisible_) TQPaletteManagerAccessShared().positionFullScreenPalette();
    placeDividerHandle();
}

void TQKavritDocumentSplit::placeDividerHandle() {
    handle_->setVisible(auxVisible_);
    if (!auxVisible_) return;
    setUpFrame(handle_, dividerArea());
    // A pane that was just attached is stacked on top, so the handle has to be raised again to
    // stay reachable.
    handle_->raise();
}

void TQKavritDocumentSplit::resizeEvent(QResizeEvent*) {
    // A hidden pane keeps its width through resizes; setAuxVisible constrains it when the pane
    // comes back.
    if (auxVisible_) auxWidth_ = constrainAuxWidth(auxWidth_, width());
    adjustSubviews();
    if (delegate_) delegate_->splitDidResizeViews(this);
}

void TQKavritDocumentSplit::setAuxVisible(bool visible) {
    if (visible == auxVisible_) return;
    auxVisible_ = visible;
    if (visible) auxWidth_ = constrainAuxWidth(auxWidth_, width());
    adjustSubviews();
    update();
}

void TQKavritDocumentSplit::toggleAuxDisplay() {
    setAuxVisible(!auxVisible_);
    if (delegate_) delegate_->splitDidChangeAuxVisibility(this);
}

void TQKavritDocumentSplit::setAuxWidth(double width) {
    const double constrained = constrainAuxWidth(width, this->width());
    if (constrained == auxWidth_) return;
    auxWidth_ = constrained;
    // While the pane is hidden the width is merely remembered for the next time it is shown.
    if (!auxVisible_) return;
    adjustSubviews();
    update();
}

double TQKavritDocumentSplit::constrainAuxWidth(double width, double boundsWidth) const {
    const double minAux = std::trunc(minAuxWidth()), minDoc = std::trunc(minDocWidth());
    const double room = boundsWidth - spacerWidth_;
    // With bounds of 500, no spacer, a divider of 1 and a document minimum of 100, a wish for 450
    // leaves 49 and is cut to 399. If the bounds cannot hold both minimums, the side pane's wins,
    // since it is applied last.
    if (room - width - dividerWidth_ < minDoc) width = room - minDoc - dividerWidth_;
    return std::max(width, minAux);
}

void TQKavritDocumentSplit::adjustForChangeInMinWidth() {
    if (!auxVisible_) return;
    const double constrained = constrainAuxWidth(auxWidth_, width());
    if (constrained == auxWidth_) return;
    auxWidth_ = constrained;
    adjustSubviews();
    update();
    // The delegate hears of it only if the width really changed; both early returns stay silent.
    if (delegate_) delegate_->splitDidResizeViews(this);
}

double TQKavritDocumentSplit::minAuxWidth() const {
    const auto answer =
        delegate_ ? delegate_->minAuxViewWidthForDocumentSplit(const_cast<TQKavritDocumentSplit*>(this)) : std::nullopt;
    // 100 applies both without a delegate and when the delegate gives no answer.
    return answer.value_or(100);
}

double TQKavritDocumentSplit::minDocWidth() const {
    const auto answer =
        delegate_ ? delegate_->minDocViewWidthForDocumentSplit(const_cast<TQKavritDocumentSplit*>(this)) : std::nullopt;
    return answer.value_or(100);
}

double TQKavritDocumentSplit::minWidth() const {
    return minDocWidth() + (auxVisible_ ? dividerWidth_ + minAuxWidth() : 0);
}

Rect TQKavritDocumentSplit::dividerRect() const {
    // Right to left, the divider is measured back from the spacer's edge: 1000 - 200 - 1 gives
    // 799.
    const double x = rtl_ ? (width() - spacerWidth_) - auxWidth_ - dividerWidth_ : auxWidth_;
    return MakeRect(x, 0, dividerWidth_, height());
}

// Wider than the divider by 2 on each side, so a divider of 1 can be grabbed over 5 points.
Rect TQKavritDocumentSplit::dividerArea() const { return RectInset(dividerRect(), -2, 0); }

// ---- strips and bars

void TQKavritDocumentSplit::setRulerVisible(bool visible) {
    // From the top down the order is ruler, track changes strip, scroll view. With a scroll view
    // from 0 to 500, a strip of 20 above it and a ruler of 15, showing the ruler cuts the scroll
    // view to 485, drops the strip to 485 and puts the ruler at 505, so the total of 520 is kept.
    // Hiding reverses this.
    QWidget* ruler = views_.ruler;
    QWidget* scroll = views_.documentScrollView;
    if (!ruler || !scroll || !views_.documentView || visible == rulerVisible()) return;
    const double rulerHeight = ruler->height();
    Rect scrollFrame = upFrame(scroll);
    QWidget* strip = trackChangesStripVisible() ? views_.trackChangesStrip : nullptr;
    if (visible) {
        scrollFrame.size.height -= rulerHeight;
        setUpFrame(scroll, scrollFrame);
        double rulerY = scrollFrame.maxY();
        if (strip) {
            Rect stripFrame = upFrame(strip);
            stripFrame.origin.y -= rulerHeight;
            setUpFrame(strip, stripFrame);
            rulerY = stripFrame.maxY();
        }
        attach(ruler, views_.documentView);
        setUpFrame(ruler, MakeRect(scrollFrame.minX(), rulerY, scrollFrame.width(), rulerHeight));
    } else {
        scrollFrame.size.height += rulerHeight;
        setUpFrame(scroll, scrollFrame);
        if (strip) {
            Rect stripFrame = upFrame(strip);
            stripFrame.origin.y += rulerHeight;
            setUpFrame(strip, stripFrame);
        }
        detach(ruler);
    }
}

void TQKavritDocumentSplit::setTrackChangesStripVisible(bool visible) {
    QWidget* strip = views_.trackChangesStrip;
    QWidget* scroll = views_.documentScrollView;
    if (!strip || !scroll || !views_.documentView || visible == trackChangesStripVisible()) return;
    // The strip takes its room from the top of the scroll view and fills just that gap, so a ruler
    // above it need not move.
    const double stripHeight = strip->height();
    Rect scrollFrame = upFrame(scroll);
    if (visible) {
        scrollFrame.size.height -= stripHeight;
        setUpFrame(scroll, scrollFrame);
        attach(strip, views_.documentView);
        setUpFrame(strip, MakeRect(scrollFrame.minX(), scrollFrame.maxY(), scrollFrame.width(), stripHeight));
        // Asks for the minimum widths afresh with the strip in place and narrows the side pane if
        // the document now needs more room.
        adjustForChangeInMinWidth();
    } else {
        detach(strip);
        scrollFrame.size.height += stripHeight;
        setUpFrame(scroll, scrollFrame);
    }
}

void TQKavritDocumentSplit::setFindStrip(QWidget* findStrip) {
    views_.findStrip = findStrip;
    if (findStrip) kept_.emplace_back(findStrip);
}

void TQKavritDocumentSplit::setFindStripVisible(bool visible) {
    QWidget* strip = views_.findStrip;
    QWidget* scroll = views_.documentScrollView;
    if (!strip || !scroll || !views_.documentView || visible == findStripVisible()) return;
    const double stripHeight = strip->height();
    Rect scrollFrame = upFrame(scroll);
    if (visible) {
        if (delegate_) delegate_->splitWillShowFindStrip(this);
        // Taken before the scroll view moves, because the strip gets its old bottom edge. A strip
        // of 30 under a scroll view from 0 to 500 sits at 0, and the scroll view then runs from 30
        // to 500.
        const Rect stripFrame = MakeRect(scrollFrame.minX(), scrollFrame.minY(), scrollFrame.width(), stripHeight);
        scrollFrame.origin.y += stripHeight;
        scrollFrame.size.height -= stripHeight;
        setUpFrame(scroll, scrollFrame);
        attach(strip, views_.documentView);
        setUpFrame(strip, stripFrame);
    } else {
        scrollFrame.origin.y -= stripHeight;
        scrollFrame.size.height += stripHeight;
        setUpFrame(scroll, scrollFrame);
        detach(strip);
    }
}

void TQKavritDocumentSplit::findStripWillChangeHeight(QWidget*, double newHeight) {
    QWidget* scroll = views_.documentScrollView;
    if (!findStripVisible() || !scroll) return;
    // Must run before the strip changes its height, since the difference is taken from the present
    // one: going from 30 to 50 raises the scroll view's bottom by 20 and leaves its top in place.
    // The strip itself is not resized here.
    const double delta = newHeight - views_.findStrip->height();
    Rect scrollFrame = upFrame(scroll);
    scrollFrame.origin.y += delta;
    scrollFrame.size.height -= delta;
    setUpFrame(scroll, scrollFrame);
}

void TQKavritDocumentSplit::findStripWantsToClose(QWidget*, bool) { setFindStripVisible(false); }

void TQKavritDocumentSplit::setBottomBarVisibile(bool visible) {
    QWidget* bar = views_.documentBottomBar;
    QWidget* scroll = views_.documentScrollView;
    if (!bar || !scroll || !views_.documentView || visible == bottomBarVisible()) return;
    // Moves the content up by the bar's height (down when hiding) and shrinks it (or grows it).
    auto shift = [visible](QWidget* view, double by, bool resize) {
        Rect frame = upFrame(view);
        frame.origin.y += visible ? by : -by;
        if (resize) frame.size.height -= visible ? by : -by;
        setUpFrame(view, frame);
    };
    const double barHeight = bar->height();
    QWidget* outlineBar = views_.outlineBottomBar;
    if (visible) {
        shift(scroll, barHeight, true);
        // The find strip lies between bar and scroll view, so it moves along with its height
        // unchanged.
        if (findStripVisible()) shift(views_.findStrip, barHeight, false);
        attach(bar, views_.documentView);
        setUpFrame(bar, MakeRect(0, 0, views_.documentView->width(), barHeight));
        // The side pane's bar follows the document's bar but uses its own height, so the two may
        // differ.
        if (outlineBar && views_.auxView) {
            const double outlineHeight = outlineBar->height();
            if (views_.outlineScrollView) shift(views_.outlineScrollView, outlineHeight, true);
            attach(outlineBar, views_.auxView);
            setUpFrame(outlineBar, MakeRect(0, 0, views_.auxView->width(), outlineHeight));
        }
    } else {
        shift(scroll, barHeight, true);
        if (findStripVisible()) shift(views_.findStrip, barHeight, false);
        detach(bar);
        // The outline bar may never have been attached; shifting its scroll view then would take
        // back room that was never given.
        if (outlineBar && outlineBar->parentWidget()) {
            if (views_.outlineScrollView) shift(views_.outlineScrollView, outlineBar->height(), true);
            detach(outlineBar);
        }
    }
}

void TQKavritDocumentSplit::setToolbarVisible(bool visible) {
    if (visible == toolbarVisible_) return;
    toolbarVisible_ = visible;
    adjustSubviews();
    update();
}

// ---- platform full screen

// The platform's full-screen mode keeps 4 points from the palette area's top right corner.
constexpr double kTQPlatformFullScreenPadding = 4;

void TQKavritDocumentSplit::setPaletteSpacerVisible(bool visible) {
    if (visible == spacerVisible_) return;
    spacerVisible_ = visible;
    adjustPaletteSpacer();
}

void TQKavritDocumentSplit::adjustPaletteSpacer() {
    // The padding counts on both sides: a group width of 250.6 gives 258.6, cut to 258. The width
    // is stored before adjustSubviews, which subtracts it from the room for the panes.
    spacerWidth_ =
        spacerVisible_
            ? std::trunc(2 * kTQPlatformFullScreenPadding + TQPaletteManagerAccessShared().fullScreenHeapGroupWidth())
            : 0;
    adjustSubviews();
    update();
    if (delegate_) delegate_->splitDidResizeViews(this);
}

QRect TQKavritDocumentSplit::paletteAreaOnScreen() const {
    // Gives an empty rectangle while the split is its own window, that is, not yet placed in
    // another one.
    if (!window() || window() == this) return {};
    return QRect(mapToGlobal(QPoint(0, 0)), size());
}

void TQKavritDocumentSplit::fullScreenColorChanged() {
    if (spacerVisible_) update();
}

// ---- the divider

void TQKavritDocumentSplit::dividerMouseDown(Point point, int clickCount) {
    // A count of 2 toggles the pane, while 1 and 3 can only start a drag. The test is repeated
    // below because the toggle changes auxVisible_.
    if (!auxVisible_) return;
    if (clickCount == 2) toggleAuxDisplay();
    // A pane the double click hid leaves nothing to drag.
    if (!auxVisible_ || !dividerArea().containsPoint(point) || dragging_) return;
    // Remembers where the divider was gripped so it does not jump: with the divider at 200 and a
    // press at 202 the offset is -2, and moving to 250 puts it at 248.
    dragOffset_ = dividerRect().minX() - point.x;
    dragging_ = true;
    QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
}

void TQKavritDocumentSplit::handleExternalDividerDragWithMouseDown() {
    if (dragging_) return;
    const QPoint p = mapFromGlobal(QCursor::pos());
    dragOffset_ = dividerRect().minX() - p.x();
    dragging_ = true;
    QGuiApplication::setOverrideCursor(Qt::ClosedHandCursor);
    // The press went to another widget, so the handle must grab the mouse to receive the moves and
    // the release, and Qt lets only a visible widget do so.
    handle_->show();
    handle_->grabMouse();
}

void TQKavritDocumentSplit::dividerDragTo(Point point) {
    if (!dragging_) return;
    const int documentWidth = views_.documentView ? views_.documentView->width() : 0;
    const double x = std::round(point.x + dragOffset_);
    // Turns the divider's position back into a pane width, the reverse of dividerRect: right to
    // left, 1000 - (799 + 1) gives 200.
    setAuxWidth(rtl_ ? (width() - spacerWidth_) - (x + dividerWidth_) : x);
    // Compares the real widths, so dragging on against a minimum sends no further notices to the
    // delegate.
    if (views_.documentView && views_.documentView->width() != documentWidth && delegate_)
        delegate_->splitDidResizeViews(this);
}

void TQKavritDocumentSplit::endDividerDrag() {
    if (!dragging_) return;
    dragging_ = false;
    QGuiApplication::restoreOverrideCursor();
    // Hides the handle again if an external drag showed it while the side pane was hidden.
    placeDividerHandle();
}

// ---- drawing

void TQKavritDocumentSplit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Fills the whole widget, but the panes are children painted on top, so the colour or pattern
    // remains visible where they leave room, as in the spacer.
    if (spacerWidth_ > 0) {
        const TQInterfaceColor background =
            TQKavritUIColorManager::sharedManager().defaultColorForType(kTQKavritFullscreenBackgroundColorType);
        const QImage* pattern = background.isPattern() ? background.pattern.bestRepresentation(1) : nullptr;
        painter.fillRect(rect(), pattern ? QBrush(*pattern) : QBrush(qtColor(background.color)));
    }
    const QColor separator = qtColor(splitSeparatorColor());
    // Draws one point at the divider's left edge whatever its width; the toolbar line below uses
    // the row adjustSubviews left free.
    if (auxVisible_) painter.fillRect(widgetRect(MakeRect(dividerRect().minX(), 0, 1, height()), height()), separator);
    if (toolbarVisible_) painter.fillRect(QRect(0, 0, width(), 1), separator);
}

TQKavritDocumentSplit* enclosingKavritDocumentSplit(QWidget* view) {
    // The search starts with the view itself and ends at the nearest split; a null view gives
    // null.
    for (QWidget* w = view; w; w = w->parentWidget())
        if (auto* split = qobject_cast<TQKavritDocumentSplit*>(w)) return split;
    return nullptr;
}

}  // namespace kavrit

#include "TQKavritDocumentSplit.moc"
