// The own table view: rows, layout, selection, clicks, keys and drag and drop.

#include "app/lists/TQNewTableView.h"

#include "app/lists/TQNewTableViewAccessible.h"
#include "app/lists/TQNewTableViewDragIndicatorView.h"
#include "app/lists/TQNewTableViewModel.h"

#include "base/Log.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// Adding a half rounds to the nearest millisecond instead of cutting off: 0.0126 seconds gives 13.
constexpr int milliseconds(double seconds) { return static_cast<int>(seconds * 1000 + 0.5); }

// Grows to whole pixels: a row from 10.5 to 30.5 becomes 10 to 31, so a fractional edge is covered
// and neighbours may share a pixel.
QRect pixelRect(const QRectF& r) { return r.toAlignedRect(); }

// The rows from first up to, but not including, first + count; a count of 0 gives an empty set.
TQIndexSet rangeSet(std::size_t first, std::size_t count) {
    TQIndexSet set;
    for (std::size_t r = first; r < first + count; ++r) set.insert(r);
    return set;
}

// Both ends included, in either order.
void insertClosedRange(TQIndexSet& set, std::int64_t a, std::int64_t b) {
    // Negative rows are skipped, as the cast would turn them into huge row numbers: -1 to 2
    // inserts 0, 1 and 2.
    for (std::int64_t r = std::min(a, b); r <= std::max(a, b); ++r)
        if (r >= 0) set.insert(static_cast<std::uint64_t>(r));
}

void eraseClosedRange(TQIndexSet& set, std::int64_t a, std::int64_t b) {
    for (std::int64_t r = std::min(a, b); r <= std::max(a, b); ++r)
        if (r >= 0) set.erase(static_cast<std::uint64_t>(r));
}

}  // namespace

TQNewTableView::TQNewTableView(QWidget* parent) : TQNewTableViewWidget(parent), model_(new TQNewTableViewModel(*this)) {
    TQNewTableViewAccessible::installFactory();
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // Both timers fire once per start; the spring timer is started again by each step that has
    // another to follow.
    softClickTimer_.setSingleShot(true);
    connect(&softClickTimer_, &QTimer::timeout, this, [this] { softClick(); });
    springTimer_.setSingleShot(true);
    connect(&springTimer_, &QTimer::timeout, this, [this] { springOpenItemStep(); });
    // Picks up the parent given to the constructor; later parents arrive through event().
    watchSuperview();
}

TQNewTableView::~TQNewTableView() {
    // No timer or animation may call back into a table being destroyed, and the superview can
    // outlive it, so the filter is taken off too.
    cancelDelayedRequests();
    if (animation_) animation_->stop();
    if (superview_) superview_->removeEventFilter(this);
}

// ---- properties

void TQNewTableView::setDataSource(TQNewTableViewDataSource* dataSource) {
    // Resets the model alone; row heights and cells stay as they are until a call such as
    // reloadData fetches them.
    dataSource_ = dataSource;
    model_->reload();
}

void TQNewTableView::setAllowMultipleSelection(bool on) {
    // Turning this off keeps the lowest selected row and tells the data source: {3, 5, 9} becomes
    // {3}.
    allowMultipleSelection_ = on;
    if (!on && selection_.size() >= 2) setSelection({*selection_.begin()}, true);
}

void TQNewTableView::setIsRTL(bool rtl) {
    // Cells are given their direction when they are fetched, so a change needs all of them built
    // anew.
    if (rtl == rtl_) return;
    rtl_ = rtl;
    reloadData();
}

// ---- superview

void TQNewTableView::watchSuperview() {
    // Keeps the event filter on the current parent alone, moving it when the table is reparented.
    // The same parent again changes nothing.
    QWidget* parent = parentWidget();
    if (parent == superview_) return;
    if (superview_) superview_->removeEventFilter(this);
    superview_ = parent;
    if (superview_) superview_->installEventFilter(this);
}

bool TQNewTableView::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) watchSuperview();
    return TQNewTableViewWidget::event(event);
}

// The rows take their width from the superview and the visible range its height, so a resize
// refits the table and then fetches the cells for the new range. The event itself is passed on.
bool TQNewTableView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == superview_ && event->type() == QEvent::Resize) {
        sizeToFit();
        refreshLayout();
    }
    return TQNewTableViewWidget::eventFilter(watched, event);
}

// Scrolling moves the table inside its superview, so a move is where rows coming into view get
// their cells.
void TQNewTableView::moveEvent(QMoveEvent* event) {
    TQNewTableViewWidget::moveEvent(event);
    refreshLayout();
}

double TQNewTableView::superviewWidth() const { return superview_ ? superview_->width() : 0; }

// The superview's area in the table's own coordinates: with the table at y -300 in a superview 200
// high, it is 300 to 500. Without a superview the whole table counts as visible.
QRectF TQNewTableView::visibleLayoutRect() const {
    if (!superview_) return QRectF(0, 0, width(), height());
    return QRectF(QPointF(-pos()), QSizeF(superview_->size()));
}

// ---- heights and geometry

float TQNewTableView::fetchRowHeights() {
    // The model's count is brought up to date first, because one height is fetched for each of its
    // rows. Without a data source the heights end up empty.
    model_->reloadIfCountChanged();
    std::vector<double> heights;
    if (TQNewTableViewDataSource* source = dataSource_) {
        const auto count = static_cast<std::size_t>(model_->rowCount());
        heights.reserve(count);
        for (std::size_t r = 0; r < count; ++r) heights.push_back(source->rowHeight(r, *this));
    }
    heights_ = TQRowHeights(std::move(heights), separatorWidth_);
    return heights_.total();
}

// Rounded up so that a fractional last row is not cut off: a total of 100.2 gives a height of 101.
void TQNewTableView::sizeToFit() {
    const float total = fetchRowHeights();
    resize(static_cast<int>(superviewWidth()), static_cast<int>(std::ceil(total)));
}

// A row past the end gets an empty rectangle at the bottom edge: with three rows totalling 60
// points, row 3 is at y 60 with height 0.
QRectF TQNewTableView::rowRectForRowIndex(std::size_t row) const {
    if (row >= heights_.count()) return QRectF(0, heights_.total(), superviewWidth(), 0);
    return QRectF(0, heights_.top(row), superviewWidth(), heights_.height(row));
}

// Spans from the lowest to the highest row, including those between that are not in the set: {2,
// 5} covers rows 2 to 5.
QRectF TQNewTableView::rectForRows(const TQIndexSet& rows) const {
    if (rows.empty()) return {};
    return rowRectForRowIndex(*rows.begin()).united(rowRectForRowIndex(*rows.rbegin()));
}

std::pair<std::size_t, std::size_t> TQNewTableView::visibleRowRange() const {
    // Also keeps count() - 1 below from wrapping round at zero.
    if (heights_.empty()) return {0, 0};
    const QRectF visible = visibleLayoutRect();
    const double y = visible.y(), h = visible.height();
    // Half a visible height is added above and below, so that cells exist before they scroll in: a
    // visible part from 400 to 600 fetches the rows from 300 to 700. The result is the first row
    // and a count, so rows 4 to 9 give {4, 6}.
    const std::size_t first = rowIndexForPosition(y - h / 2);
    const std::size_t last = std::min(rowIndexForPosition(y + h + h / 2), heights_.count() - 1);
    return {first, last >= first ? last - first + 1 : 0};
}

// Finds laid-out rows only; null means the row has no cell at the moment, not that it does not
// exist.
TQNewTableViewCellView* TQNewTableView::cellForRowIndex(std::size_t row) const {
    for (const TQNewTableViewLayoutData& d : layout_)
        if (d.rowIndex == row) return d.view;
    return nullptr;
}

// ---- views

TQNewTableViewCellView* TQNewTableView::fetchRowView(std::size_t row, bool forceReload) {
    // Hands back the cell already laid out for the row unless a reload is forced. A new cell is
    // fully set up here but not yet placed: the caller gives it a geometry and a parent, or hands
    // it to removeCell.
    TQNewTableViewCellView* cell = nullptr;
    if (!forceReload) cell = cellForRowIndex(row);
    if (!cell && dataSource_) {
        cell = dataSource_->cellViewForRow(row, *this);
        if (!cell) return nullptr;
        const std::size_t level = dataSource_->indentLevelForRow(row, *this);
        cell->setSeparatorWidth(separatorWidth_);
        cell->setSeparatorColor(separatorColor_);
        // With a margin of 10 and 16 points a level, a row at level 2 is indented by 42.
        cell->setIndent(leadingCellMargin_ + static_cast<double>(level) * indentLevelWidth_);
        cell->setSelected(selection_.count(row) > 0);
        cell->setIsRTL(rtl_);
    }
    // Reached by reused cells as well as new ones. Odd rows get the grey, even rows none.
    if (cell && alternateBackground_)
        cell->setBackgroundColor(row % 2 ? std::optional(TQContextColor{0.95, 0.95, 0.95, 1}) : std::nullopt);
    return cell;
}

// The range is a first row and a count, cut off at the last row. A row for which the data source
// gives no cell is left out of the result.
std::vector<TQNewTableViewLayoutData> TQNewTableView::fetchLayoutData(std::pair<std::size_t, std::size_t> range,
                                                                      const TQIndexSet& forced, bool forceAll) {
    std::vector<TQNewTableViewLayoutData> layout;
    for (std::size_t r = range.first; r < range.first + range.second && r < heights_.count(); ++r) {
        TQNewTableViewCellView* view = fetchRowView(r, forceAll || forced.count(r));
        if (view) layout.push_back({r, rowRectForRowIndex(r), view});
    }
    return layout;
}

void TQNewTableView::removeCell(TQNewTableViewCellView* cell) {
    if (!cell) return;
    cell->hide();
    // Detached before it is handed over, so the table's own destruction no longer deletes a cell
    // the data source may keep. With no data source the deletion waits for the event loop, as the
    // cell may still be handling an event.
    cell->setParent(nullptr);
    if (dataSource_)
        dataSource_->cellRemoved(cell);
    else
        cell->deleteLater();
}

void TQNewTableView::applyLayout(std::vector<TQNewTableViewLayoutData> layout, float totalHeight) {
    // A total of 0 means that the height has not changed and the table keeps its size.
    if (totalHeight > 0) resize(static_cast<int>(superviewWidth()), static_cast<int>(std::ceil(totalHeight)));
    for (const TQNewTableViewLayoutData& d : layout) {
        d.view->setGeometry(pixelRect(d.frame));
        // Changing the parent hides a widget, which is why show() follows.
        if (d.view->parentWidget() != this) d.view->setParent(this);
        d.view->show();
    }
    // The new layout is in place before old cells go, so a lookup made from cellRemoved does not
    // find a cell on its way out.
    std::vector<TQNewTableViewLayoutData> old = std::exchange(layout_, std::move(layout));
    for (const TQNewTableViewLayoutData& d : old) {
        // Compared by view and not by row: after a forced reload the same row can have a new cell,
        // and its old one must go.
        const bool kept = std::any_of(layout_.begin(), layout_.end(),
                                      [&](const TQNewTableViewLayoutData& n) { return n.view == d.view; });
        if (!kept) removeCell(d.view);
    }
    // Newly parented cells are stacked on top, so the indicator is brought back above them.
    if (indicator_) indicator_->raise();
}

void TQNewTableView::applyLayoutAnimated(std::vector<TQNewTableViewLayoutData> layout, float totalHeight,
                                         std::function<void()> completion) {
    // While this is set, reloadData and reloadRows only note that a reload is wanted; the finished
    // handler carries it out.
    inTransition_ = true;
    auto* group = new QParallelAnimationGroup(this);
    animation_ = group;
    const int duration = milliseconds(kDisclosureAnimationDuration);
    // No start value is given, so each animation begins at the value the property has when it
    // starts. Geometry set before the start is therefore where the motion begins.
    auto animate = [&](QObject* target, const char* property, const QVariant& to) {
        auto* a = new QPropertyAnimation(target, property, group);
        a->setDuration(duration);
        a->setEndValue(to);
        group->addAnimation(a);
    };
    if (totalHeight > 0)
        animate(this, "size", QSize(static_cast<int>(superviewWidth()), static_cast<int>(std::ceil(totalHeight))));
    // Guarded pointers, since a cell may be deleted before the animation ends.
    std::vector<QPointer<TQNewTableViewCellView>> inTransition;
    for (const TQNewTableViewLayoutData& d : layout) {
        const bool onScreen = d.view->parentWidget() == this && d.view->isVisible();
        // A cell already on screen glides to its new frame. A new cell for a row that had another
        // one takes over the old geometry and grows from there. A cell for a row not laid out
        // before is put at its final frame at once.
        if (onScreen) {
            animate(d.view, "geometry", pixelRect(d.frame));
            continue;
        }
        const auto old = std::find_if(layout_.begin(), layout_.end(),
                                      [&](const TQNewTableViewLayoutData& o) { return o.rowIndex == d.rowIndex; });
        if (old != layout_.end() && old->view && old->view != d.view) {
            d.view->setGeometry(old->view->geometry());
            d.view->setParent(this);
            d.view->setSizeTransitionMode(true);
            d.view->show();
            TQNewTableViewCellView* replaced = old->view;
            // Cleared so that the loop over the old layout below skips this cell, which is removed
            // right here.
            old->view = nullptr;
            removeCell(replaced);
            animate(d.view, "geometry", pixelRect(d.frame));
            inTransition.push_back(d.view);
        } else {
            d.view->setGeometry(pixelRect(d.frame));
            d.view->setParent(this);
            d.view->show();
        }
    }
    // Cells of rows that leave the layout stay visible until the animation is over and are removed
    // by the finished handler.
    std::vector<QPointer<TQNewTableViewCellView>> toRemove;
    for (const TQNewTableViewLayoutData& o : layout_) {
        if (!o.view) continue;
        const bool rowKept = std::any_of(layout.begin(), layout.end(),
                                         [&](const TQNewTableViewLayoutData& n) { return n.rowIndex == o.rowIndex; });
        const bool viewKept = std::any_of(layout.begin(), layout.end(),
                                          [&](const TQNewTableViewLayoutData& n) { return n.view == o.view; });
        if (!rowKept && !viewKept) toRemove.push_back(o.view);
    }
    layout_ = std::move(layout);
    if (indicator_) indicator_->raise();
    connect(group, &QParallelAnimationGroup::finished, this,
            [this, group, inTransition = std::move(inTransition), toRemove = std::move(toRemove),
             completion = std::move(completion)] {
                // Cleared before the postponed reload below, which would otherwise just be
                // postponed again.
                inTransition_ = false;
                for (const auto& v : inTransition)
                    if (v) v->setSizeTransitionMode(false);
                for (const auto& v : toRemove)
                    if (v && !cellForRowIndexIsView(v)) removeCell(v);
                group->deleteLater();
                // Reloads asked for during the animation are carried out as one, before the
                // completion runs.
                if (triggerReload_) {
                    triggerReload_ = false;
                    reloadData();
                }
                if (completion) completion();
            });
    group->start();
}

bool TQNewTableView::cellForRowIndexIsView(const TQNewTableViewCellView* view) const {
    return std::any_of(layout_.begin(), layout_.end(),
                       [&](const TQNewTableViewLayoutData& d) { return d.view == view; });
}

// The light update for scrolling and resizing: cells in range are reused, missing ones fetched and
// those out of range removed. Heights are not asked for again.
void TQNewTableView::refreshLayout() {
    if (!dataSource_) return;
    applyLayout(fetchLayoutData(visibleRowRange(), {}, false), 0);
    dataSource_->tableViewDidScroll(*this);
}

// Builds every cell in range anew but relies on the heights already fetched.
void TQNewTableView::reloadLayout() { applyLayout(fetchLayoutData(visibleRowRange(), {}, true), 0); }

// The order matters: the model first, then the heights, then the cells placed by them, and the
// selection last because it is checked against the new row count.
void TQNewTableView::reloadData() {
    if (inTransition_) {
        triggerReload_ = true;
        return;
    }
    model_->reload();
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent reset(this, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
    }
    sizeToFit();
    reloadLayout();
    // Drops selected rows that no longer exist without telling the data source: with five rows
    // left, {2, 7} becomes {2}.
    setSelection(selection_, false);
}

void TQNewTableView::reloadRows(const TQIndexSet& rows, std::function<void()> completion) {
    if (inTransition_) {
        triggerReload_ = true;
        return;
    }
    // Fetched before the visible range is worked out, which depends on the new heights.
    const float total = fetchRowHeights();
    model_->rowsChanged(rows);
    std::pair<std::size_t, std::size_t> range = visibleRowRange();
    // Joins the old and the new range, so that rows moving out of view and rows moving in both
    // take part in the animation. With rows 0 to 11 laid out and 4 to 17 in range now, it is {0,
    // 18}. When no row is in range, the old first row is kept.
    if (!layout_.empty()) {
        const std::size_t oldFirst = layout_.front().rowIndex, oldEnd = oldFirst + layout_.size();
        const std::size_t first = range.second ? std::min(range.first, oldFirst) : oldFirst;
        const std::size_t end = std::max(range.first + range.second, oldEnd);
        range = {first, end - first};
    }
    // Only the named rows get new cells; the others keep theirs and just move.
    applyLayoutAnimated(fetchLayoutData(range, rows, false), total, std::move(completion));
}

// ---- selection

void TQNewTableView::setSelection(const TQIndexSet& rows, bool notify) {
    // Every change of the selection passes through here. Rows past the end are dropped, then the
    // data source may alter the set, and the single-row rule comes last so that it also holds for
    // the data source's answer.
    TQIndexSet next;
    for (std::uint64_t r : rows)
        if (r < heights_.count()) next.insert(r);
    if (dataSource_) next = dataSource_->filterNewSelection(std::move(next), *this);
    if (!allowMultipleSelection_ && next.size() >= 2) next = {*next.begin()};
    // An unchanged set ends here, with no redraw and no notice.
    if (next == selection_) return;
    // The new selection is stored before anyone is told, so that listeners asking the table see
    // it.
    const TQIndexSet old = std::exchange(selection_, std::move(next));
    refreshVisibleSelection();
    notifyAccessibleSelection(old);
    if (notify && dataSource_) dataSource_->selectionChanged(*this, old, selection_);
}

void TQNewTableView::addSelectionRange(std::size_t first, std::size_t count) {
    // Adds to what is selected: first 4 and count 3 on {1} give {1, 4, 5, 6}.
    TQIndexSet s = selection_;
    s.merge(rangeSet(first, count));
    setSelection(s, true);
}

void TQNewTableView::removeSelectionRange(std::size_t first, std::size_t count) {
    TQIndexSet s = selection_;
    for (std::size_t r = first; r < first + count; ++r) s.erase(r);
    setSelection(s, true);
}

void TQNewTableView::setSelectionRange(std::size_t first, std::size_t count) {
    setSelection(rangeSet(first, count), true);
}

void TQNewTableView::setLastSelection(std::int64_t start, std::int64_t end) {
    // The start is the fixed anchor of a range and the end its moving side, so the end may be the
    // smaller one. Negative values count as not set.
    lastSelectionStart_ = start;
    lastSelectionEnd_ = end;
}

// The lower end and the distance to the upper one: start 7 and end 4 give {4, 3}.
std::pair<std::int64_t, std::int64_t> TQNewTableView::lastSelectionRange() const {
    const std::int64_t a = std::min(lastSelectionStart_, lastSelectionEnd_);
    return {a, std::max(lastSelectionStart_, lastSelectionEnd_) - a};
}

// The moving end of the last range while it is still selected, else the lowest selected row.
std::optional<std::size_t> TQNewTableView::focusRow() const {
    if (selection_.empty()) return std::nullopt;
    if (lastSelectionEnd_ >= 0 && selection_.count(static_cast<std::uint64_t>(lastSelectionEnd_)))
        return static_cast<std::size_t>(lastSelectionEnd_);
    return static_cast<std::size_t>(*selection_.begin());
}

// Reports the differences only: from {1, 2} to {2, 3}, row 1 is told as removed and row 3 as
// added. The focus row follows when the table has the keyboard focus.
void TQNewTableView::notifyAccessibleSelection(const TQIndexSet& from) {
    if (!QAccessible::isActive()) return;
    const auto tell = [this](std::uint64_t row, QAccessible::Event kind) {
        QAccessibleEvent event(this, kind);
        event.setChild(static_cast<int>(row));
        QAccessible::updateAccessibility(&event);
    };
    for (std::uint64_t r : from)
        if (!selection_.count(r)) tell(r, QAccessible::SelectionRemove);
    for (std::uint64_t r : selection_)
        if (!from.count(r)) tell(r, QAccessible::SelectionAdd);
    if (hasFocus())
        if (const std::optional<std::size_t> row = focusRow()) tell(*row, QAccessible::Focus);
}

void TQNewTableView::refreshVisibleSelection() {
    for (const TQNewTableViewLayoutData& d : layout_)
        if (d.view) d.view->setSelected(selection_.count(d.rowIndex) > 0);
}

// The last range moves to this row even if the data source filters it out of the selection.
void TQNewTableView::selectOnly(std::size_t row) {
    setSelection({row}, true);
    setLastSelection(static_cast<std::int64_t>(row), static_cast<std::int64_t>(row));
}

// Takes the old range out before putting the new one in, so a range can shrink as well as grow:
// with start 5 and end 8, extending to 7 leaves 5 to 7. Selected rows outside the old range stay.
void TQNewTableView::extendSelectionTo(std::int64_t end) {
    TQIndexSet s = selection_;
    eraseClosedRange(s, lastSelectionStart_, lastSelectionEnd_);
    insertClosedRange(s, lastSelectionStart_, end);
    // Set before the selection changes, because the focus row told to accessibility is read from
    // it.
    lastSelectionEnd_ = end;
    setSelection(s, true);
}

// ---- scrolling

void TQNewTableView::scrollToShowRowAtIndex(std::size_t row) {
    // Only logged: the scrolling goes ahead with the final row positions, whatever the animation
    // shows.
    if (inTransition_)
        TQLog_imp(1, QStringLiteral("%1 in transition"), QStringLiteral("TQNewTableView::scrollToShowRowAtIndex"));
    if (row >= heights_.count()) return;
    // Works when the superview is the viewport of a QScrollArea; in other parents nothing scrolls.
    auto* area = superview_ ? qobject_cast<QScrollArea*>(superview_->parentWidget()) : nullptr;
    if (!area) return;
    const QRectF r = rowRectForRowIndex(row);
    const QRectF visible = visibleLayoutRect();
    QScrollBar* bar = area->verticalScrollBar();
    // Scrolls no further than needed: in a view 200 high, a row from 500 to 540 below the visible
    // part gives 340. A row taller than the view is shown from its top, which is what the minimum
    // is for.
    if (r.top() < visible.top())
        bar->setValue(static_cast<int>(std::floor(r.top())));
    else if (r.bottom() > visible.bottom())
        bar->setValue(static_cast<int>(std::ceil(std::min(r.top(), r.bottom() - visible.height()))));
}

void TQNewTableView::scrollToShowSelection() {
    if (selection_.empty()) return;
    // The last row goes first, so that when the selection does not fit, the final scroll leaves
    // its first row in view.
    scrollToShowRowAtIndex(*selection_.rbegin());
    scrollToShowRowAtIndex(*selection_.begin());
}

// ---- mouse

TQTableMouseEvent TQNewTableView::tableEvent(const QMouseEvent& event, int clickCount) const {
    return {event.position(), event.globalPosition(), event.modifiers(), clickCount};
}

void TQNewTableView::cancelDelayedRequests() {
    softClickTimer_.stop();
    softClick_.reset();
    springTimer_.stop();
}

// Presses with a modifier change the selection at once, while a plain press is kept in
// pendingClick_ until it turns out to be a click, on release, or a drag, on a long enough move.
void TQNewTableView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    pendingClick_.reset();
    // A new press calls off the soft click still waiting from the previous one.
    cancelDelayedRequests();
    if (event->button() != Qt::LeftButton || !dataSource_ || heights_.empty()) return;
    const TQTableMouseEvent e = tableEvent(*event, 1);
    const std::size_t row = rowIndexForPosition(e.position.y());
    // True means that the data source has used the click, so neither selection nor drag follows.
    if (dataSource_->handleClickOnRow(row, e)) return;
    const bool command = e.modifiers & Qt::ControlModifier, shift = e.modifiers & Qt::ShiftModifier;
    const auto at = static_cast<std::int64_t>(row);
    if (allowMultipleSelection_) {
        if (command) {
            // Toggling a row off leaves the last range as it was; toggling one on makes that row
            // the new anchor.
            if (selection_.count(row)) {
                TQIndexSet s = selection_;
                s.erase(row);
                setSelection(s, true);
            } else {
                TQIndexSet s = selection_;
                s.insert(row);
                setSelection(s, true);
                setLastSelection(at, at);
            }
        } else if (shift) {
            // Without an anchor the range starts at row 0. With anchor 3 and end 6, a shift-click
            // on row 4 replaces rows 3 to 6 by 3 and 4, and the anchor stays.
            const std::int64_t anchor = lastSelectionStart_ >= 0 ? lastSelectionStart_ : 0;
            TQIndexSet s = selection_;
            if (lastSelectionStart_ >= 0 && lastSelectionEnd_ >= 0) eraseClosedRange(s, anchor, lastSelectionEnd_);
            insertClosedRange(s, anchor, at);
            lastSelectionEnd_ = at;
            setSelection(s, true);
        } else {
            // Not selected yet, so that pressing one of several selected rows can still drag them
            // all.
            pendingClick_ = PendingClick{row, e};
        }
        return;
    }
    // With single selection the modifier can only clear: on the selected row it empties the
    // selection, on another it acts as a plain press.
    if (command && !selection_.empty() && *selection_.begin() == row) {
        setSelection({}, true);
        return;
    }
    pendingClick_ = PendingClick{row, e};
}

// Qt sends the second press of a double click here instead of to mousePressEvent. The soft click
// begun by the first release is called off, and the second release finds no pending click.
void TQNewTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    pendingClick_.reset();
    cancelDelayedRequests();
    if (event->button() != Qt::LeftButton || !dataSource_ || heights_.empty()) return;
    const TQTableMouseEvent e = tableEvent(*event, 2);
    const std::size_t row = rowIndexForPosition(e.position.y());
    if (dataSource_->handleClickOnRow(row, e)) return;
    dataSource_->doubleClickRow(row, e, *this);
}

void TQNewTableView::mouseReleaseEvent(QMouseEvent* event) {
    (void)event;
    if (!pendingClick_) return;
    const PendingClick click = *pendingClick_;
    pendingClick_.reset();
    // A click on a selected row waits, as it may become a double click; on an unselected row it
    // selects at once.
    if (selection_.count(click.row)) {
        softClick_ = click;
        softClickTimer_.start(milliseconds(kSoftClickDelay));
    } else {
        selectOnly(click.row);
    }
}

void TQNewTableView::softClick() {
    if (!softClick_) return;
    const PendingClick click = *softClick_;
    softClick_.reset();
    // Offered to the data source only when the clicked row is the whole selection. Otherwise, or
    // when it declines, the selection shrinks to the row: with {2, 3, 4}, a click on 3 leaves {3}.
    if (selection_ == TQIndexSet{click.row} && dataSource_ && dataSource_->handleSoftClickOnRow(click.row, click.event))
        return;
    selectOnly(click.row);
}

void TQNewTableView::contextMenuEvent(QContextMenuEvent* event) {
    if (!dataSource_ || heights_.empty()) return;
    // The menu belongs to the row under the pointer, which need not be selected; the selection is
    // not touched.
    const std::size_t row = rowIndexForPosition(event->pos().y());
    if (std::unique_ptr<QMenu> menu = dataSource_->menuForRow(row, *this)) menu->exec(event->globalPos());
}

// ---- keys

void TQNewTableView::keyPressEvent(QKeyEvent* event) {
    const std::size_t count = heights_.count();
    if (event->matches(QKeySequence::MoveToPreviousLine)) {
        // Moves from the lowest selected row: {4, 7} becomes {3}. At row 0, or with nothing
        // selected, nothing moves.
        if (!selection_.empty() && *selection_.begin() > 0) selectOnly(*selection_.begin() - 1);
    } else if (event->matches(QKeySequence::MoveToNextLine)) {
        // Moves from the highest selected row: {4, 7} becomes {8}, if there is such a row.
        if (!selection_.empty() && *selection_.rbegin() + 1 < count) selectOnly(*selection_.rbegin() + 1);
    } else if (event->matches(QKeySequence::SelectPreviousLine)) {
        // An end of 0 stops here, since one less would be negative.
        if (!selection_.empty() && lastSelectionStart_ >= 0 && lastSelectionEnd_ > 0)
            extendSelectionTo(lastSelectionEnd_ - 1);
    } else if (event->matches(QKeySequence::SelectNextLine)) {
        if (!selection_.empty() && lastSelectionStart_ >= 0 && lastSelectionEnd_ >= 0 &&
            static_cast<std::size_t>(lastSelectionEnd_) + 1 < count)
            extendSelectionTo(lastSelectionEnd_ + 1);
    } else if (event->matches(QKeySequence::DeleteStartOfWord)) {
        if (dataSource_) dataSource_->deleteSelectedRows(*this);
    } else {
        // Keys not used here go on to the parent; those matched above count as handled even when
        // nothing could move.
        event->ignore();
        return;
    }
    event->accept();
}

void TQNewTableView::focusInEvent(QFocusEvent* event) {
    TQNewTableViewWidget::focusInEvent(event);
    // The focus event reaches the table alone, so its cells are repainted from here.
    for (const TQNewTableViewLayoutData& d : layout_)
        if (d.view) d.view->update();
    if (dataSource_) dataSource_->tableViewDidBecomeFirstResponder(*this);
}

void TQNewTableView::focusOutEvent(QFocusEvent* event) {
    TQNewTableViewWidget::focusOutEvent(event);
    for (const TQNewTableViewLayoutData& d : layout_)
        if (d.view) d.view->update();
    if (dataSource_) dataSource_->tableViewDidResignFirstResponder(*this);
}

// ---- dragging out

QImage TQNewTableView::imageForRows(const TQIndexSet& rows) {
    // The image spans the first to the last row; rows between that are not dragged stay
    // transparent.
    const QRectF all = rectForRows(rows);
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels to be sharp on dense screens, and at least one pixel each way,
    // because a null image cannot be painted on.
    QImage image((all.size() * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (std::uint64_t r : rows) {
        TQNewTableViewCellView* cell = fetchRowView(r, false);
        if (!cell) continue;
        // A row outside the layout gets a cell just for the picture: it has no geometry yet, so it
        // is sized here and removed again after drawing.
        const bool placed = cellForRowIndex(r) == cell;
        if (!placed) cell->resize(rowRectForRowIndex(r).size().toSize());
        const QImage picture = cell->imageForDragging();
        painter.drawImage(rowRectForRowIndex(r).translated(-all.topLeft()), picture);
        if (!placed) removeCell(cell);
    }
    return image;
}

// The default for a data source that does not keep its cells for reuse.
void TQNewTableViewDataSource::cellRemoved(TQNewTableViewCellView* cell) { cell->deleteLater(); }

std::unique_ptr<QMimeData> TQNewTableView::dragDataForPendingClick(TQIndexSet* rows) {
    if (!pendingClick_ || !dataSource_ || !dataSource_->canDragRows()) return nullptr;
    // A press on a selected row drags the whole selection, on another row that row alone: with {2,
    // 3} selected, pressing 3 drags both and pressing 5 drags {5}.
    TQIndexSet dragged = selection_.count(pendingClick_->row) ? selection_ : TQIndexSet{pendingClick_->row};
    // The data source may leave rows out; when none remain there is no drag.
    dragged = dataSource_->filterDragRows(*this, std::move(dragged));
    if (dragged.empty()) return nullptr;
    QModelIndexList indexes;
    for (std::uint64_t r : dragged) indexes.push_back(model_->index(static_cast<int>(r)));
    std::unique_ptr<QMimeData> data(model_->mimeData(indexes));
    if (data && rows) *rows = std::move(dragged);
    return data;
}

void TQNewTableView::mouseMoveEvent(QMouseEvent* event) {
    if (!pendingClick_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPointF delta = event->position() - pendingClick_->event.position;
    if (std::hypot(delta.x(), delta.y()) < kMinimumDragDistance) return;
    TQIndexSet rows;
    std::unique_ptr<QMimeData> data = dragDataForPendingClick(&rows);
    // The pending click is kept, so the release still counts as a click.
    if (!data) return;
    // Cleared before exec(), which runs until the drop, so that no click follows the drag.
    pendingClick_.reset();
    auto* drag = new QDrag(this);
    const QImage image = imageForRows(rows);
    const QRectF rect = rectForRows(rows);
    drag->setPixmap(QPixmap::fromImage(image));
    // The pointer's place within the dragged rows, so that the picture starts out exactly over
    // them.
    drag->setHotSpot((event->position() - rect.topLeft()).toPoint());
    // The drag takes ownership of the data.
    drag->setMimeData(data.release());
    drag->exec(Qt::MoveAction);
}

// ---- dropping

TQNewTableViewDragPosition TQNewTableView::dragPositionForPoint(QPointF point) const {
    if (heights_.empty()) return TQMakeEmptyDragPosition();
    const std::size_t row = rowIndexForPosition(point.y());
    const QRectF rect = rowRectForRowIndex(row);
    using Relative = TQNewTableViewDragPosition::Relative;
    Relative relative = Relative::on;
    if (rect.height() > 0) {
        // The row is cut into sixths: in one of 24 points the first 4 mean above, the last 4
        // below, and the 16 between mean on. A row without height stays at on.
        const double k = std::floor((point.y() - rect.top()) / (rect.height() / 6));
        if (k <= 0)
            relative = Relative::above;
        else if (k == 5)
            relative = Relative::below;
    }
    // The pointer's distance from the left sets the level: 40 points at 16 a level give level 2,
    // and a point left of the row gives 0.
    const double level = indentLevelWidth_ > 0 ? std::trunc((point.x() - rect.x()) / indentLevelWidth_) : 0;
    return {row, relative, level > 0 ? static_cast<std::size_t>(level) : 0};
}

bool TQNewTableView::acceptsDrag(const QMimeData* data) const {
    if (!data || !dataSource_ || !dataSource_->acceptsDrops()) return false;
    // One of the registered formats is enough.
    return std::any_of(dropFormats_.begin(), dropFormats_.end(), [&](const QString& f) { return data->hasFormat(f); });
}

bool TQNewTableView::processDrag(QPointF point, const QMimeData& data) {
    if (!dataSource_ || !dataSource_->acceptsDrops()) return false;
    TQNewTableViewDragPosition position = dragPositionForPoint(point);
    // The data source may move the position or turn it down. The answer is stored either way, so
    // that a refused position takes the indicator away.
    if (position.isDrop()) position = dataSource_->validateDropPosition(position, data);
    setDragPosition(position);
    return position.isDrop();
}

void TQNewTableView::setDragPosition(TQNewTableViewDragPosition position) {
    // Moves within the same position stop here; otherwise each of them would restart the spring
    // delay.
    if (position == dragPosition_) return;
    dragPosition_ = position;
    updateDragIndicator();
    cancelDelayedRequests();
    // The spring opening is for hovering on a row, not between rows, and starts after a longer
    // wait set apart from the blinking steps.
    if (position.relativePosition == TQNewTableViewDragPosition::Relative::on && dataSource_ &&
        dataSource_->wantsSpringLoadedOpenForRow(position.row)) {
        springStep_ = 0;
        springTimer_.start(milliseconds(kSpringLoadedFirstDelay));
    }
}

void TQNewTableView::springOpenItemStep() {
    ++springStep_;
    // Odd steps switch the highlight on and even ones off, which makes the row blink before it
    // opens.
    if (indicator_) indicator_->setHilight(springStep_ & 1);
    if (springStep_ < kSpringLoadedSteps) {
        springTimer_.start(milliseconds(kSpringLoadedStepDelay));
        return;
    }
    if (dataSource_) dataSource_->springLoadOpenRow(*this, dragPosition_.row);
    // Opening can put another row under a pointer that has not moved, so the position is worked
    // out again from the last point.
    if (lastDragData_) processDrag(lastDragPoint_, *lastDragData_);
}

void TQNewTableView::updateDragIndicator() {
    // The indicator is made anew for each position, and without a drop position none is left.
    delete indicator_;
    indicator_ = nullptr;
    using Relative = TQNewTableViewDragPosition::Relative;
    if (!dragPosition_.isDrop() || heights_.empty()) return;
    std::size_t row = dragPosition_.row, level = dragPosition_.indentLevel;
    Relative relative = dragPosition_.relativePosition;
    // A position past the end is shown as a line below the last row, without indent.
    if (row >= heights_.count()) {
        row = heights_.count() - 1;
        relative = Relative::below;
        level = 0;
    }
    const QRectF r = rowRectForRowIndex(row);
    const double strip = TQNewTableViewDragIndicatorView::kStripHeight;
    // Stays the whole row for a drop on it. For above and below it becomes a strip centred on the
    // row's edge: 6 points around an edge at 48 would run from 45 to 51. A drop on a row uses that
    // row's own level instead of the pointer's.
    QRectF frame = r;
    if (relative == Relative::above)
        frame = QRectF(r.x(), r.top() - strip / 2, r.width(), strip);
    else if (relative == Relative::below)
        frame = QRectF(r.x(), r.bottom() - strip / 2, r.width(), strip);
    else if (dataSource_)
        level = dataSource_->indentLevelForRow(row, *this);
    indicator_ = new TQNewTableViewDragIndicatorView(this);
    indicator_->setRelativePosition(relative);
    indicator_->setIndent(leadingCellMargin_ + static_cast<double>(level) * indentLevelWidth_);
    indicator_->setGeometry(pixelRect(frame));
    indicator_->show();
    indicator_->raise();
}

bool TQNewTableView::performDrop(const QMimeData& data) {
    if (!dataSource_ || !dataSource_->acceptsDrops()) return false;
    // Copied first, because clearing the drag position also loses the place to drop at.
    const TQNewTableViewDragPosition position = dragPosition_;
    clearDragPosition();
    if (!position.isDrop()) return false;
    return dataSource_->acceptDrop(position, data);
}

void TQNewTableView::dragEnterEvent(QDragEnterEvent* event) {
    if (!acceptsDrag(event->mimeData())) return event->ignore();
    // Kept so that a spring opening can evaluate the position again between drag events; leaving
    // and dropping reset it.
    lastDragData_ = const_cast<QMimeData*>(event->mimeData());
    lastDragPoint_ = event->position();
    event->setDropAction(Qt::MoveAction);
    // Accepted whatever the position, since Qt sends no move events after a refused enter. The
    // moves then decide place by place.
    event->accept();
    processDrag(event->position(), *event->mimeData());
}

void TQNewTableView::dragMoveEvent(QDragMoveEvent* event) {
    if (!acceptsDrag(event->mimeData())) return event->ignore();
    lastDragData_ = const_cast<QMimeData*>(event->mimeData());
    lastDragPoint_ = event->position();
    if (processDrag(event->position(), *event->mimeData())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TQNewTableView::dragLeaveEvent(QDragLeaveEvent* event) {
    (void)event;
    lastDragData_ = nullptr;
    clearDragPosition();
}

void TQNewTableView::dropEvent(QDropEvent* event) {
    // The data is forgotten before the drop is handled, as it does not outlast the drag.
    lastDragData_ = nullptr;
    if (!acceptsDrag(event->mimeData())) {
        clearDragPosition();
        return event->ignore();
    }
    // Without a valid position, or when the data source declines, the drop is ignored and the
    // drag's source sees no move.
    if (performDrop(*event->mimeData())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace kavrit
