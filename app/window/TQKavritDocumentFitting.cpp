// The window's standard frame, its widening to the pages, and the split's least widths.

#include "app/window/TQKavritDocumentFrame.h"
#include "app/window/TQKavritDocumentWindow.h"

#include "app/palettes/TQTPaletteHeapGroup.h"
#include "app/palettes/TQTPaletteManager.h"
#include "app/views/TQMarginRulerView.h"

#include "controller/TQDocumentTrackChanges.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// An empty rectangle when there is no screen. The result is the reference for turning screen
// rectangles into upward ones and back, so both directions of one calculation must use the same
// one.
QRect firstScreenGeometry() {
    const QScreen* first = QGuiApplication::primaryScreen();
    return first ? first->geometry() : QRect();
}

}  // namespace

// A set screenArea_ wins over the real screens. Otherwise it is the window's screen, then the
// primary one, less the room the system keeps for itself.
QRect TQKavritDocumentWindow::availableScreenArea() const {
    if (screenArea_) return *screenArea_;
    const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    return on ? on->availableGeometry() : QRect();
}

// Adds up what the window needs besides the page area. With a spacer of 10, a side pane of 200 and
// a divider of 1 the width is 211; with the pane hidden it is 10.
Size TQKavritDocumentWindow::windowChrome() const {
    double width = split_->spacerWidth();
    if (split_->auxVisible()) width += split_->auxWidth() + split_->dividerWidth();
    double height = 0;
    if (const QWidget* bar = layout() ? layout()->menuBar() : nullptr) height += bar->sizeHint().height();
    // isHidden is false for a toolbar not yet on screen but not hidden explicitly, so its height
    // also counts before the window first shows.
    if (!toolbar_->isHidden()) height += toolbar_->sizeHint().height() + 1;
    // A band without a parent is not placed in the window and adds nothing.
    for (const QWidget* band : {static_cast<const QWidget*>(ruler_), static_cast<const QWidget*>(trackChangesStrip_),
                                static_cast<const QWidget*>(bottomBar_)})
        if (band->parentWidget()) height += band->height();
    return {width, height};
}

void TQKavritDocumentWindow::layOutNow() {
    // Through activate, which leaves the menu bar its room above the toolbar.
    if (!layout()) return;
    // activate does nothing on a layout that still counts as current, so it is marked stale first.
    layout()->invalidate();
    layout()->activate();
}

QRect TQKavritDocumentWindow::windowWillUseStandardFrame(const QRect& defaultFrame) const {
    const QRect firstScreen = firstScreenGeometry();
    // Stays empty without visible palettes, which differs from a width of 0.
    std::optional<double> paletteWidth;
    const std::vector<TQTPaletteHeapGroup*> groups = TQTPaletteManager::sharedManager().visibleGroups();
    if (!groups.empty()) paletteWidth = groups.back()->frame().width();
    const double zoom = document_->documentModel().viewSettings().nominalZoomPercent;
    // Both scrollers and the frame around them.
    const Size extra{double(scroll_->verticalScrollBar()->sizeHint().width() + 2 * scroll_->frameWidth()),
                     double(scroll_->horizontalScrollBar()->sizeHint().height() + 2 * scroll_->frameWidth())};
    // The larger value is taken for each side separately: a hint of 400 by 200 with no minimum
    // size set gives 400 by 240.
    const QSize minimum = minimumSizeHint().expandedTo(minimumSize()).expandedTo(QSize(320, 240));
    const Rect frame = TQStandardWindowFrame({.defaultFrame = TQUpRectFromScreenRect(defaultFrame, firstScreen),
                                              .lastPaletteGroupWidth = paletteWidth,
                                              .fittedZoom = zoom == 1 || zoom == 2,
                                              .slotSize = view_->nominalSlotSize(),
                                              .scrollViewFrameExtra = extra,
                                              .chrome = windowChrome(),
                                              .minimumSize = {double(minimum.width()), double(minimum.height())}});
    return TQScreenRectFromUpRect(frame, firstScreen);
}

void TQKavritDocumentWindow::performZoom() {
    setGeometry(windowWillUseStandardFrame(availableScreenArea()));
    layOutNow();
}

// Does nothing at nominal zoom 1 or 2, the values the standard frame treats as fitted; the layout
// is not redone then either.
void TQKavritDocumentWindow::fitWindow() {
    const double zoom = document_->documentModel().viewSettings().nominalZoomPercent;
    if (zoom == 1 || zoom == 2) return;
    const QRect firstScreen = firstScreenGeometry();
    const QRect visible = availableScreenArea();
    const Rect standard = TQUpRectFromScreenRect(windowWillUseStandardFrame(visible), firstScreen);
    const Rect window = TQUpRectFromScreenRect(geometry(), firstScreen);
    // A pane that opens widens the window up to the palettes, never over them.
    QRect free = visible;
    const std::vector<TQTPaletteHeapGroup*> groups = TQTPaletteManager::sharedManager().visibleGroups();
    // Rounded up so that a fraction never reaches under the palettes: a group 220.5 wide takes 221
    // + 2, leaving 1217 of 1440.
    if (!groups.empty()) free.setWidth(free.width() - int(std::ceil(groups.back()->frame().width())) - 2);
    const Rect fitted = TQFittedWindowFrame(window, TQUpRectFromScreenRect(free, firstScreen), standard);
    // Only the left edge and the width decide; a frame that differs just vertically is not
    // applied.
    if (fitted.width() != window.width() || fitted.minX() != window.minX())
        setGeometry(TQScreenRectFromUpRect(fitted, firstScreen));
    // Needed even when the frame stays, since the panes inside may have changed.
    layOutNow();
}

// The header's own minimum is the floor; without a pane for the selected item it is the whole
// answer.
unsigned TQKavritDocumentWindow::minAuxViewWidth() {
    const TQSidePaneController* pane = sidePaneController(auxHeader_->selectedItemID());
    return std::max(pane ? pane->minWidthForView() : 0u, auxHeader_->minWidthForView());
}

unsigned TQKavritDocumentWindow::minDocViewWidth() const {
    // A nonzero track changes mode asks for 25 more.
    return document_->documentModel().trackChanges().trackChangesMode() != 0 ? 480 : 455;
}

}  // namespace kavrit
