/*
 * Keeps a stack of heaps in one frameless window and rebuilds its geometry whenever a heap, a
 * limit or the room changes. Nearly every change ends in layoutHeaps(), which fits the heights,
 * evens the widths, moves the frame and then places the heaps. A title-bar press may first split
 * the group, then runs a blocking mouse loop that moves the window and at the release may hand its
 * heaps to the group it snapped to. The delegate is told of groups that split off or empty out. A
 * separate stack of dialogs, shared by all groups, decides which window the palette windows are
 * transient for.
 */
#include "app/palettes/TQTPaletteHeapGroup.h"

#include "app/palettes/PalettesTr.h"
#include "app/palettes/TQTPaletteDrawing.h"
#include "app/services/TQMainWindowTracker.h"
#include "app/services/TQScreenAdditions.h"
#include "app/services/TQView.h"
#include "base/Log.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavrit {
namespace {

// The group's background, flipped: heaps are placed from the top.
class TQTPaletteHeapGroupBaseView final : public TQView {
    Q_OBJECT
public:
    using TQView::TQView;
    bool isFlipped() const override { return true; }
    void drawRect(TQGraphicsContext& context, const Rect&) override {
        TQDrawNinePartImage(context, MakeRect(0, 0, width(), height()),
                            TQTPaletteNinePartImagesNamed(QStringLiteral("tqtpalette_base")));
    }
};

// The group's window. An Escape its controls leave unanswered goes to the main window, active
// again: the document answers it (a note left, full screen left) as if the palette had not
// taken the keys.
class TQTPaletteWindow final : public QWidget {
    Q_OBJECT
public:
    TQTPaletteWindow() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {}

protected:
    // Without exactly a bare Escape, or without another window to hand it to, the key takes
    // QWidget's normal course. The test against this window keeps the key from being sent back
    // here.
    void keyPressEvent(QKeyEvent* event) override {
        QWidget* main = TQTPaletteOwnerWindow();
        if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier || !main || main == this)
            return QWidget::keyPressEvent(event);
        main->activateWindow();
        // The focus widget is the one the window remembers, so the key reaches the control that
        // was last in use there; the window itself takes it when there is none.
        QWidget* target = main->focusWidget() ? main->focusWidget() : main;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, event->text());
        QCoreApplication::sendEvent(target, &escape);
    }
};

}  // namespace

namespace {

// The dialogs the palettes live over, innermost last.
std::vector<QPointer<QWidget>>& liveOverDialogs() {
    // QPointers, because a dialog may be destroyed while its entry is still on the stack.
    static std::vector<QPointer<QWidget>> dialogs;
    return dialogs;
}

// Every palette window made transient for the owner window of now, the shown ones raised above it.
void reparentPaletteWindows() {
    QWidget* owner = TQTPaletteOwnerWindow();
    // winId() is called for its side effect: it makes Qt create the native window, before which
    // windowHandle() may be null.
    QWindow* handle = owner ? (owner->winId(), owner->windowHandle()) : nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // A palette window with no native handle yet is passed over; setVisible() gives it its
        // transient parent when it is shown.
        if (!qobject_cast<TQTPaletteWindow*>(top) || !top->windowHandle()) continue;
        top->windowHandle()->setTransientParent(handle);
        if (top->isVisible()) top->raise();
    }
}

}  // namespace

QWidget* TQTPaletteOwnerWindow() {
    std::vector<QPointer<QWidget>>& dialogs = liveOverDialogs();
    // Entries of destroyed dialogs are dropped here, so the last entry left is a living dialog and
    // back() never answers null.
    std::erase_if(dialogs, [](const QPointer<QWidget>& dialog) { return !dialog; });
    return dialogs.empty() ? TQMainWindowTracker::shared().mainWindow() : dialogs.back().data();
}

TQTPalettesLiveOver::TQTPalettesLiveOver(QWidget& dialog) : dialog_(&dialog) {
    liveOverDialogs().push_back(dialog_);
    reparentPaletteWindows();
}

TQTPalettesLiveOver::~TQTPalettesLiveOver() {
    std::vector<QPointer<QWidget>>& dialogs = liveOverDialogs();
    // Searched from the back, so that with the stack A, B, A the end of the inner scope for A
    // removes the last entry and not the first. The entry may already be gone when the dialog died
    // first and TQTPaletteOwnerWindow() pruned it.
    const auto it = std::find(dialogs.rbegin(), dialogs.rend(), dialog_);
    // erase() wants a forward iterator, and base() of a reverse iterator points one element behind
    // it; stepping on by one first makes it point at the element found.
    if (it != dialogs.rend()) dialogs.erase(std::next(it).base());
    reparentPaletteWindows();
}

Hook<std::function<void()>>& TQTPaletteDragStepHook() {
    static Hook<std::function<void()>> hook("TQTPaletteDragStepHook");
    return hook;
}

void TQTPaletteDragStep() {
    if (const auto& step = TQTPaletteDragStepHook().get()) step();
}

TQMouseEvent TQTPaletteNextCoalescedEvent(TQMouseLoop& loop, bool* pendingUp) {
    if (*pendingUp) {
        *pendingUp = false;
        // The release kept back by the last call is made up anew with only a type and a time. It
        // carries no mouse location, so callers must take the final place from the drag before it.
        return {.type = TQMouseEventType::leftMouseUp, .timestamp = loop.currentTime()};
    }
    TQMouseEvent event = loop.nextMouseEvent();
    // Takes what is already queued without waiting. With drag A, drag B, a periodic tick, drag C
    // and a release queued, the answer is C, the tick is dropped and the release comes with the
    // next call. Handing out C first lets the window reach its last place before the drag ends.
    while (event.type == TQMouseEventType::leftMouseDragged && loop.hasQueuedEvents()) {
        const TQMouseEvent next = loop.nextMouseEvent();
        if (next.type == TQMouseEventType::leftMouseDragged) {
            event = next;
        } else if (next.type == TQMouseEventType::leftMouseUp) {
            *pendingUp = true;
            break;
        }
    }
    return event;
}

std::vector<double> TQTPaletteFitHeapHeights(const std::vector<double>& wanted, const std::vector<double>& least,
                                             double room) {
    const std::size_t n = wanted.size();
    // The summed height when every heap is cut to the limit but held at its least height.
    const auto total = [&](double limit) {
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i) sum += std::max(least[i], std::min(wanted[i], limit));
        return sum;
    };
    const double none = std::numeric_limits<double>::infinity();
    // Also the way out for an empty list with a room of zero or more; max_element below needs at
    // least one height.
    if (total(none) <= room) return std::vector<double>(n, none);
    // The one limit that fills the room: total() grows with it, piecewise linearly.
    double low = 0, high = *std::max_element(wanted.begin(), wanted.end());
    // Bisection: low moves up only to limits whose total fits, so it stays on the fitting side.
    // Wanted heights 200, 500 and 600 with least heights of 150 in a room of 901 lead to 350.5, as
    // 200 + 2 * 350.5 = 901. When even the least heights do not fit, low stays 0.
    for (int step = 0; step < 60; ++step) {
        const double middle = (low + high) / 2;
        (total(middle) <= room ? low : high) = middle;
    }
    std::vector<double> limits(n, none);
    // Heaps that want no more than the limit stay unlimited. In the example above the limits
    // become none, 350 and 350: rounding down gives whole heights and keeps the sum, 900, within
    // the room. With low at 0 a cut heap falls back to its least height.
    for (std::size_t i = 0; i < n; ++i)
        if (wanted[i] > low) limits[i] = std::max(least[i], std::floor(low));
    return limits;
}

// A null window means the point is already in Qt's global coordinates. The conversion works on
// rectangles, so the point goes through as one of zero size, whose origin is the point itself.
Point TQTPaletteScreenPointFromWindow(const QWidget* window, Point p) {
    const QPointF global = window ? window->mapToGlobal(QPointF(p.x, p.y)) : QPointF(p.x, p.y);
    return TQScreenRectFromQt(QRectF(global, QSizeF(0, 0))).origin;
}

TQTPaletteHeapGroup::TQTPaletteHeapGroup() {
    window_ = std::make_unique<TQTPaletteWindow>();
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
    window_->setObjectName(QStringLiteral("TQTPaletteWindow"));
    // The base view is a child of the window and goes with it; the heaps in turn become children
    // of the base view in layoutHeaps().
    baseView_ = new TQTPaletteHeapGroupBaseView(window_.get());
}

TQTPaletteHeapGroup::~TQTPaletteHeapGroup() {
    if (fade_) fade_->stop();
    // The heaps are destroyed with window_, after this body has run. Cut off from their delegate
    // now, they cannot call into a group that is half destroyed.
    for (const QPointer<TQTPaletteHeap>& heap : heaps_)
        if (heap) heap->setDelegate(nullptr);
    window_->hide();
}

TQTPaletteHeapGroup* TQTPaletteHeapGroup::packHeap(std::unique_ptr<TQTPaletteHeap> heap, Point frameOrigin,
                                                   TQTPaletteHeapGroupDelegate* delegate) {
    auto* group = new TQTPaletteHeapGroup();
    // The unique_ptr gives up the heap here; from addHeap() on, its Qt parent owns it. Adding
    // comes before placing because the layout gives the frame its size, which setFrameOrigin()
    // then keeps.
    group->addHeap(heap.release());
    group->setFrameOrigin(frameOrigin);
    if (delegate) delegate->registerHeapGroup(group);
    return group;
}

void TQTPaletteHeapGroup::packHeap(std::unique_ptr<TQTPaletteHeap> heap, Point frameOrigin) {
    packHeap(std::move(heap), frameOrigin, delegate_);
}

// The frame is kept as given in y-up screen space, while the window gets it converted and rounded
// to whole pixels. The base view is resized along with it, as no Qt layout does that.
void TQTPaletteHeapGroup::setFrame(const Rect& frame) {
    frame_ = frame;
    window_->setGeometry(TQQtRectFromScreenRect(frame).toRect());
    baseView_->setGeometry(0, 0, int(frame.size.width), int(frame.size.height));
}

void TQTPaletteHeapGroup::setVisible(bool visible) {
    // A repeated call does nothing, so the signals come once for each real change.
    if (visible == visible_) return;
    visible_ = visible;
    if (visible) {
        // The heaps are laid out before the window appears, which also brings a frame set by
        // setFrameOrigin() alone back into the room.
        layoutHeaps();
        if (QWidget* owner = TQTPaletteOwnerWindow()) {
            // Forces the native window into being, so that there is a handle to make transient
            // before the first show.
            window_->winId();
            if (window_->windowHandle() && owner->windowHandle())
                window_->windowHandle()->setTransientParent(owner->windowHandle());
        }
        // One counter shared by all groups: each showing takes the next number, and
        // isOrderedBefore() compares them. A group never shown keeps 0.
        static std::uint64_t shown = 0;
        orderStamp_ = ++shown;
        emit willShow();
        window_->show();
        emit didShow();
    } else {
        emit willHide();
        window_->hide();
        emit didHide();
    }
}

void TQTPaletteHeapGroup::heapDidChangeSize(TQTPaletteHeap*) { layoutHeaps(); }

Rect TQTPaletteHeapGroup::room() const {
    if (room_) return *room_;
    // The screen is looked up by the middle of the frame, so a group lying across two screens
    // belongs to the one that holds its centre. Without any screen the current frame serves as the
    // room.
    const QScreen* screen = findMouseScreen({frame_.midX(), frame_.midY()});
    return screen ? TQScreenRectFromQt(screen->availableGeometry()) : frame_;
}

void TQTPaletteHeapGroup::setRoom(std::optional<Rect> room) {
    if (room == room_) return;
    room_ = room;
    layoutHeaps();
}

void TQTPaletteHeapGroup::layoutHeaps() {
    // A heap destroyed elsewhere leaves a null pointer behind; the loops below use the pointers
    // unchecked and rely on this cleanup.
    std::erase_if(heaps_, [](const QPointer<TQTPaletteHeap>& heap) { return !heap; });
    if (!heaps_.empty()) {
        const Rect inside = room();
        // As high as its heaps together but no higher than the room: the higher heaps scroll.
        std::vector<double> wanted, least;
        for (const QPointer<TQTPaletteHeap>& heap : heaps_) {
            // Asked with no limit, so that the limit of an earlier layout does not hold the heap
            // small after room has become free.
            wanted.push_back(heap->fittingSizeWithin(std::numeric_limits<double>::infinity()).height);
            least.push_back(TQTPaletteHeap::paletteHeapSizeForTabDisplayMode(heap->tabView()->displayMode(),
                                                                             heap->tabView()->displaySize())
                                .height);
        }
        const std::vector<double> limits = TQTPaletteFitHeapHeights(wanted, least, inside.size.height);
        // The limits must be set before the widths are measured, since fittingSize() works within
        // the heap's current limit.
        for (std::size_t i = 0; i < heaps_.size(); ++i) heaps_[i]->setHeightLimit(limits[i]);
        // As wide as its widest heap, every heap as wide.
        int width = 0, height = 0;
        for (const QPointer<TQTPaletteHeap>& heap : heaps_)
            width = std::max(width, int(std::ceil(heap->fittingSize().width)));
        for (const QPointer<TQTPaletteHeap>& heap : heaps_) {
            heap->setGroupWidth(width);
            height += heap->height();
        }
        // The top right corner kept, then the whole frame moved into the room.
        const Size size{double(width), double(height)};
        // A frame at (100, 200) of 300 by 400 that becomes 250 by 500 moves to (150, 100): its
        // right edge stays at 400 and its top at 600.
        Rect frame{
            {frame_.origin.x + frame_.size.width - size.width, frame_.origin.y + frame_.size.height - size.height},
            size};
        // The order of min and max settles what wins when the group is larger than the room: the
        // left edge here, the top edge on the next line, so that the top title bar stays inside.
        frame.origin.x = std::max(std::min(frame.origin.x, inside.maxX() - size.width), inside.origin.x);
        frame.origin.y = std::min(std::max(frame.origin.y, inside.origin.y), inside.maxY() - size.height);
        if (frame != frame_) setFrame(frame);
    }
    // Here y runs downwards in widget coordinates, so the first heap in the list is the top one.
    int y = 0;
    for (const QPointer<TQTPaletteHeap>& heap : heaps_) {
        if (heap->parentWidget() != baseView_) heap->setParent(baseView_);
        heap->move(0, y);
        heap->show();
        y += heap->height();
    }
    // A heap that has just been given its parent may lie above the frozen picture, which has to
    // cover the heaps.
    if (frozen_) frozen_->raise();
    updateWindowTitle();
    window_->update();
}

void TQTPaletteHeapGroup::updateWindowTitle() {
    QStringList titles;
    for (const QPointer<TQTPaletteHeap>& heap : heaps_)
        if (const TQTPalette* palette = heap ? heap->selectedPalette() : nullptr) titles << palette->paletteTitle();
    window_->setWindowTitle(titles.isEmpty() ? PalettesTr::tr("Palettes") : titles.join(QStringLiteral(", ")));
}

std::size_t TQTPaletteHeapGroup::indexOfHeap(const TQTPaletteHeap* heap) const {
    auto found = std::find(heaps_.begin(), heaps_.end(), heap);
    return found == heaps_.end() ? heaps_.size() : std::size_t(found - heaps_.begin());
}

void TQTPaletteHeapGroup::addHeap(TQTPaletteHeap* heap) {
    heaps_.push_back(heap);
    heap->setDelegate(this);
    layoutHeaps();
}

// Moves the heaps from the index downwards into a new visible group that takes over the old
// bottom-left corner. With heaps 200 and 300 high in a frame from 100 to 600, a split at 1 puts
// the lower one at 100 to 400, where it was, and this group shrinks to 400 to 600. That holds as
// long as the heights and the room do not force other sizes. An index past the end answers null.
TQTPaletteHeapGroup* TQTPaletteHeapGroup::splitGroupAtIndex(std::size_t index) {
    if (index >= heaps_.size()) return nullptr;
    const Point origin = frame_.origin;
    std::vector<QPointer<TQTPaletteHeap>> lower(heaps_.begin() + std::ptrdiff_t(index), heaps_.end());
    // The heaps leave this list before the new group lays them out, so that no heap is ever placed
    // by two groups.
    heaps_.erase(heaps_.begin() + std::ptrdiff_t(index), heaps_.end());
    auto* group = new TQTPaletteHeapGroup();
    for (const QPointer<TQTPaletteHeap>& heap : lower) {
        heap->setParent(nullptr);
        group->addHeap(heap);
    }
    group->setFrameOrigin(origin);
    group->setVisible(true);
    if (delegate_) delegate_->registerHeapGroup(group);
    layoutHeaps();
    return group;
}

// Leaves the heap alone in a group, which is the one answered and may be this one. From A, B, C,
// detaching B first splits off B, C and then C from that, giving three groups; detaching A keeps A
// here and moves B, C to a new group.
TQTPaletteHeapGroup* TQTPaletteHeapGroup::detachHeap(TQTPaletteHeap* heap) {
    const std::size_t index = indexOfHeap(heap);
    if (index == heaps_.size()) {
        TQLogMessage(1, QStringLiteral("TQTPaletteHeapGroup: detachHeap called with heap not belonging to group"));
        return nullptr;
    }
    TQTPaletteHeapGroup* group = index > 0 ? splitGroupAtIndex(index) : this;
    if (group->heaps_.size() >= 2) group->splitGroupAtIndex(1);
    return group;
}

void TQTPaletteHeapGroup::appendGroup(TQTPaletteHeapGroup* other) {
    // Appending a group to itself would grow the list while it is being walked.
    if (!other || other == this) return;
    other->setVisible(false);
    for (const QPointer<TQTPaletteHeap>& heap : other->heaps_) {
        if (!heap) continue;
        heap->setParent(nullptr);
        addHeap(heap);
    }
    // Must come before the group is let go: its destructor clears the delegate of every heap still
    // in its list, and these heaps now answer to this group.
    other->heaps_.clear();
    if (other->delegate_) other->delegate_->unregisterHeapGroup(other);
}

TQTPaletteHeap* TQTPaletteHeapGroup::heapForPalette(const TQTPalette* palette) const {
    for (const QPointer<TQTPaletteHeap>& heap : heaps_) {
        if (!heap) continue;
        const auto& palettes = heap->palettes();
        if (std::find(palettes.begin(), palettes.end(), palette) != palettes.end()) return heap;
    }
    return nullptr;
}

std::size_t TQTPaletteHeapGroup::paletteCount() const {
    std::size_t count = 0;
    for (const QPointer<TQTPaletteHeap>& heap : heaps_)
        if (heap) count += heap->palettes().size();
    return count;
}

QString TQTPaletteHeapGroup::firstPlatteIdentification() const {
    if (heaps_.empty() || !heaps_.front() || heaps_.front()->palettes().empty()) return {};
    return heaps_.front()->palettes().front()->paletteIdentification();
}

void TQTPaletteHeapGroup::refreshViews() {
    for (const QPointer<TQTPaletteHeap>& heap : heaps_)
        if (heap) heap->refreshViews();
}

void TQTPaletteHeapGroup::setTabDisplayMode(TQTPaletteTabDisplayMode mode, bool animate) {
    // The right edge is noted before the heaps change, since each change of size may already lay
    // the group out again. It is put back at the end, so a different strip width moves the left
    // edge only.
    const double right = frame_.maxX();
    for (const QPointer<TQTPaletteHeap>& heap : heaps_)
        if (heap) heap->setTabDisplayMode(mode, animate);
    layoutHeaps();
    setFrameOrigin({right - frame_.size.width, frame_.origin.y});
}

void TQTPaletteHeapGroup::setTabDisplaySize(TQTPaletteTabDisplaySize size, bool animate) {
    const double right = frame_.maxX();
    for (const QPointer<TQTPaletteHeap>& heap : heaps_)
        if (heap) heap->setTabDisplaySize(size, animate);
    layoutHeaps();
    setFrameOrigin({right - frame_.size.width, frame_.origin.y});
}

// ---- dragging

TQTPaletteHeapGroup* TQTPaletteHeapGroup::mouseDraggedWithDelta(Point mouse, Point delta) {
    Rect rect{{mouse.x - delta.x, mouse.y - delta.y}, frame_.size};
    if (QScreen* screen = findMouseScreen(mouse))
        rect = limitWindowFrameTitleBarHeight(screen, rect, TQTPaletteHeapMetricsGet().titleBarHeight);
    TQTPaletteHeapGroup* target = delegate_ ? delegate_->paletteHeapGroupToSnapFrameTo(rect, this) : nullptr;
    if (target) rect.origin = {target->frame().origin.x, target->frame().origin.y - frame_.size.height};
    if (rect.origin != frame_.origin) setFrameOrigin(rect.origin);
    return target;
}

void TQTPaletteHeapGroup::dragByTitleBarWithDelta(TQView& source, const TQMouseEvent& press, Point delta) {
    // A QPointer, because the target may be destroyed while the mouse loop runs.
    QPointer<TQTPaletteHeapGroup> target =
        mouseDraggedWithDelta(TQTPaletteScreenPointFromWindow(source.window(), press.locationInWindow), delta);
    TQMouseLoop& loop = source.mouseLoop();
    loop.startPeriodicEvents(0.1, 0.01);
    bool pendingUp = false;
    for (bool stepped = false;;) {
        // Once for each mouse event, not for the ticks between them.
        if (!stepped) TQTPaletteDragStep();
        const TQMouseEvent e = TQTPaletteNextCoalescedEvent(loop, &pendingUp);
        stepped = e.type == TQMouseEventType::periodic;
        if (e.type == TQMouseEventType::leftMouseUp) break;
        // Replaced on each drag, also by null, so pulling the group away from a target undoes the
        // snap and only the last place counts.
        if (e.type == TQMouseEventType::leftMouseDragged)
            target = mouseDraggedWithDelta(TQTPaletteScreenPointFromWindow(source.window(), e.locationInWindow), delta);
    }
    loop.stopPeriodicEvents();
    // Kept last: docking empties this group and unregisters it with the delegate.
    if (target) target->appendGroup(this);
}

void TQTPaletteHeapGroup::handleHeapTitleBarClick(TQTPaletteHeap* heap, const TQMouseEvent& event, Point delta) {
    if (isFullScreenGroup()) return;
    const std::size_t index = indexOfHeap(heap);
    if (index == heaps_.size()) return;
    // A press on the top heap drags the whole group; on a lower one, that heap and those below it
    // come off first.
    TQTPaletteHeapGroup* dragged = index == 0 ? this : splitGroupAtIndex(index);
    if (!dragged) return;
    // The grab point in the dragged window, y up from its bottom-left corner.
    const QPoint inWindow = heap->mapTo(heap->window(), heap->convertPointToWidget(delta).toPoint());
    const Point windowDelta{double(inWindow.x()), dragged->frame().size.height - double(inWindow.y())};
    dragged->dragByTitleBarWithDelta(*heap, event, windowDelta);
}

TQTPaletteHeapDropSpot TQTPaletteHeapGroup::heapDropSpotForMouseLocation(Point point) {
    // Window y-up coordinates to the base view's top-down ones.
    const QPoint inWindow(int(point.x), int(frame_.size.height - point.y));
    for (const QPointer<TQTPaletteHeap>& heap : heaps_) {
        if (!heap) continue;
        const QRect inBase = heap->geometry();
        if (!inBase.contains(inWindow)) continue;
        // The heap gets the point relative to its own top-left corner. In a frame 400 high, a
        // point at y 150 lies 250 from the top, which is 50 into a heap placed at 200.
        return heap->heapDropSpotForMouseLocation(
            heap->convertPointFromWidget(QPointF(point.x - inBase.x(), frame_.size.height - point.y - inBase.y())));
    }
    return {};
}

// ---- heaps asking

bool TQTPaletteHeapGroup::isFullScreenGroup() const {
    return delegate_ && delegate_->paletteHeapGroupBelongsToFullScreen(this);
}

bool TQTPaletteHeapGroup::heapIsTopmostInGroup(const TQTPaletteHeap* heap) const {
    return !heaps_.empty() && heaps_.front() == heap;
}

// Closes the whole group, not just the heap whose box was pressed.
void TQTPaletteHeapGroup::heapCloseButtonPressed(TQTPaletteHeap*) { setVisible(false); }

void TQTPaletteHeapGroup::killHeap(TQTPaletteHeap* heap) {
    if (indexOfHeap(heap) == heaps_.size()) {
        TQLogMessage(1, QStringLiteral("TQTPaletteHeapGroup: killHeap - heap not part of group"));
        return;
    }
    // The heap is first set apart in its own group, so that unregistering takes away that heap
    // alone and the others stay.
    TQTPaletteHeapGroup* holder = heaps_.size() > 1 ? detachHeap(heap) : this;
    if (holder && holder->delegate_) holder->delegate_->unregisterHeapGroup(holder);
}

void TQTPaletteHeapGroup::hideHeap(TQTPaletteHeap* heap) {
    if (indexOfHeap(heap) == heaps_.size()) {
        TQLogMessage(1, QStringLiteral("TQTPaletteHeapGroup: hideHeap - heap not part of group"));
        return;
    }
    // Set apart for the same reason as in killHeap(): hiding works on a whole window.
    TQTPaletteHeapGroup* holder = heaps_.size() >= 2 ? detachHeap(heap) : this;
    if (holder) holder->setVisible(false);
}

bool TQTPaletteHeapGroup::canDragPalettesOutOfHeap(const TQTPaletteHeap*) const { return !isFullScreenGroup(); }
bool TQTPaletteHeapGroup::canRemoveLastPaletteFromHeap(const TQTPaletteHeap*) const { return !isFullScreenGroup(); }

// ---- fading

void TQTPaletteHeapGroup::killAnimation() {
    if (!fade_) return;
    QPropertyAnimation* fade = fade_;
    // Cleared before stop(), so that nothing called from there finds a fade still running.
    fade_ = nullptr;
    const bool fadeIn = fade->endValue().toDouble() > 0.5;
    fade->stop();
    // A fade cut short jumps to its end: a fade-in to full opacity, a fade-out to hidden, with the
    // deletion that a released group is still waiting for.
    window_->setWindowOpacity(fadeIn ? 1.0 : 0.0);
    fade->deleteLater();
    if (!fadeIn) animationDidEnd(false);
}

void TQTPaletteHeapGroup::fadeOut() {
    killAnimation();
    freezeContentView();
    fade_ = new QPropertyAnimation(window_.get(), "windowOpacity", this);
    fade_->setDuration(int(kTQTPaletteFadeDuration * 1000));
    fade_->setEasingCurve(QEasingCurve::InOutQuad);
    fade_->setStartValue(window_->windowOpacity());
    fade_->setEndValue(0.0);
    QObject::connect(fade_, &QPropertyAnimation::finished, this, [this] {
        // The handler runs inside the animation's own signal, so the animation is deleted later
        // and not on the spot.
        if (fade_) fade_->deleteLater();
        fade_ = nullptr;
        animationDidEnd(false);
    });
    fade_->start();
}

void TQTPaletteHeapGroup::fadeIn() {
    killAnimation();
    // Made transparent before it is shown; otherwise the window would flash at full opacity ahead
    // of the fade.
    window_->setWindowOpacity(0.0);
    setVisible(true);
    fade_ = new QPropertyAnimation(window_.get(), "windowOpacity", this);
    fade_->setDuration(int(kTQTPaletteFadeDuration * 1000));
    fade_->setEasingCurve(QEasingCurve::InOutQuad);
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    QObject::connect(fade_, &QPropertyAnimation::finished, this, [this] {
        if (fade_) fade_->deleteLater();
        fade_ = nullptr;
    });
    fade_->start();
}

void TQTPaletteHeapGroup::animationDidEnd(bool fadeIn) {
    if (fadeIn) return;
    setVisible(false);
    if (released_) deleteLater();
}

void TQTPaletteHeapGroup::freezeContentView() {
    if (frozen_) {
        TQLogMessage(1, QStringLiteral("TQTPaletteHeapGroup:freezeView, called while in freeze mode"));
        return;
    }
    // A grabbed picture in front of the heaps, so they may leave while the window still shows them.
    frozen_ = new QLabel(window_.get());
    frozen_->setPixmap(baseView_->grab());
    frozen_->setGeometry(baseView_->geometry());
    frozen_->show();
    frozen_->raise();
}

void TQTPaletteHeapGroup::releaseGroup() {
    released_ = true;
    // A running fade-out, recognised by its end value of 0, puts the deletion off to
    // animationDidEnd(), which finds released_ set. With no fade, or during a fade-in, the group
    // goes at the next return to the event loop.
    if (!fade_ || fade_->endValue().toDouble() > 0.5) deleteLater();
}

}  // namespace kavrit

#include "TQTPaletteHeapGroup.moc"
