/*
 * Draws and runs one heap of palettes: a title bar on top, the selected palette's surface in a
 * scroll area below it, and the tab strip at the right edge. The palette list and the selected
 * index (-1 for none) are the shared state; list edits shift the index so that it keeps naming the
 * same palette, then reload the strip. A change of selection resigns the old palette, swaps the
 * surface and may resize the heap, which is reported to the delegate. Surfaces are only borrowed
 * from their palettes, so they have to be taken out of the scroll area before it replaces or
 * deletes its widget. Mouse presses go to the close box, the menu button, the title tabs or the
 * delegate, in that order, in y-up heap coordinates.
 */
#include "app/palettes/TQTPaletteHeap.h"

#include "app/controls/TQToolbarItems.h"
#include "app/palettes/PalettesTr.h"
#include "app/palettes/TQTPaletteDrawing.h"
#include "app/palettes/TQTPaletteHeapGroup.h"
#include "app/palettes/TQTPaletteTabDragSession.h"
#include "model/vocabulary/TQEnum.h"
#include "render/TQStringDrawing.h"

#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace kavrit {
namespace {

// Not owned here and null until set, so each use below tests it first.
TQTPaletteHeapServices* gServices = nullptr;

TQInterfaceImage image(const char* name) { return TQInterfaceImage::named(QLatin1String(name)); }
double bulgeWidth() { return image("tqtpalette_heap_title_left_bulge").size().width; }

void sendWillResign(TQTPalette* palette) { palette->willResignSelectedPalette(); }

}  // namespace

TQTPaletteHeapServices* TQTPaletteHeapServicesShared() { return gServices; }
void TQTPaletteSetHeapServices(TQTPaletteHeapServices* services) { gServices = services; }

// The strip is made before the surface area because placeSurfaceArea reads its width. Both are
// placed by hand, since Qt holds back the resize event of a hidden widget until it is shown.
TQTPaletteHeap::TQTPaletteHeap(TQTPaletteTabDisplayMode mode, TQTPaletteTabDisplaySize size, QWidget* parent)
    : TQView(parent) {
    const Size s = paletteHeapSizeForTabDisplayMode(mode, size);
    resize(int(s.width), int(s.height));
    tabView_ = new TQTPaletteTabStrip(mode, size, this);
    tabView_->setDelegate(this);
    placeTabStrip();
    // The heap draws the background under the surface.
    surfaceArea_ = new QScrollArea(this);
    surfaceArea_->setObjectName(QStringLiteral("palette_surface_area"));
    surfaceArea_->setFrameShape(QFrame::NoFrame);
    // There is no sideways scrolling: fittingSizeWithin widens the heap to the surface's minimum
    // width instead.
    surfaceArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    surfaceArea_->setAutoFillBackground(false);
    surfaceArea_->viewport()->setAutoFillBackground(false);
    placeSurfaceArea();
    // Without tracking, Qt sends moves only while a button is held, and the hover pictures of the
    // close box and menu button would not follow the pointer.
    setMouseTracking(true);
}

TQTPaletteHeap::~TQTPaletteHeap() {
    // The surface belongs to its palette, not to the heap.
    removeSelectedPaletteSurface();
}

// The standard size, without regard to a surface. It is the floor that fittingSizeWithin grows
// from.
Size TQTPaletteHeap::paletteHeapSizeForTabDisplayMode(TQTPaletteTabDisplayMode mode, TQTPaletteTabDisplaySize size) {
    const TQTPaletteHeapMetrics& m = TQTPaletteHeapMetricsGet();
    return {TQTPaletteTabItem::tabSizeForTabDisplayMode(mode, size).width + m.surfaceAreaWidth,
            m.titleBarHeight + m.surfaceY + m.surfaceAreaHeight};
}

void TQTPaletteHeap::placeSurfaceArea() {
    // Left of the tab strip, below the title bar.
    const TQTPaletteHeapMetrics& m = TQTPaletteHeapMetricsGet();
    // The left edge of the tab strip, where the surface area ends.
    const double right = width() - tabView_->frame().size.width;
    const QRect area = TQWidgetRectFromYUp(
        MakeRect(m.surfaceX, m.surfaceY, right - m.surfaceX, height() - m.titleBarHeight - m.surfaceY), height());
    surfaceArea_->setGeometry(area);
    // The surface as wide as the area (less the scroll bar when it is higher) and at least as high.
    QWidget* surface = shownSurface_.data();
    if (!surface) return;
    // In each dimension the larger of the surface's size hint and its explicit minimum.
    const QSize needed = surface->minimumSizeHint().expandedTo(surface->minimumSize());
    const bool scrolls = needed.height() > area.height();
    const int bar = scrolls ? surfaceArea_->verticalScrollBar()->sizeHint().width() : 0;
    // For an area of 200 by 300, a surface needing 180 by 500 and a bar 15 wide, the surface
    // becomes 185 by 500 and scrolls; one needing 180 by 250 fills the area at 200 by 300.
    surface->resize(std::max(area.width() - bar, needed.width()), std::max(area.height(), needed.height()));
}

void TQTPaletteHeap::placeTabStrip() {
    // Its top where it stands in a heap of the standard height.
    const TQTPaletteHeapMetrics& m = TQTPaletteHeapMetricsGet();
    const Rect f = tabView_->frame();
    // The distance from the heap's top to the strip's top. Say the title bar is 20, surfaceY 5,
    // the area 300, tabStripY 10 and the strip 200 high: the distance is 115. In a heap 325 high
    // the strip's y is 10, in one 425 high it is 110, so a growing heap leaves the tabs where they
    // were, seen from the top.
    const double standardTop = m.titleBarHeight + m.surfaceY + m.surfaceAreaHeight - m.tabStripY - f.size.height;
    tabView_->setFrame(
        MakeRect(width() - f.size.width, height() - standardTop - f.size.height, f.size.width, f.size.height));
}

// The size that shows the whole surface if it can, starting from the standard size. With no
// surface shown the standard size is returned and the limit plays no part.
Size TQTPaletteHeap::fittingSizeWithin(double heightLimit) const {
    const TQTPaletteHeapMetrics& m = TQTPaletteHeapMetricsGet();
    Size size = paletteHeapSizeForTabDisplayMode(tabView_->displayMode(), tabView_->displaySize());
    const QWidget* surface = shownSurface_.data();
    if (!surface) return size;
    const QSize needed = surface->minimumSizeHint().expandedTo(surface->minimumSize());
    // The height that the surface area cannot use: the title bar and the margin below the area.
    const double chrome = m.titleBarHeight + m.surfaceY;
    double areaHeight = std::max(size.height - chrome, double(needed.height()));
    // No higher than the screen's free height and the limit.
    const QScreen* shown = screen();
    // With no screen known, the wanted height stands in for the screen's, so that only heightLimit
    // can bound it.
    const double most =
        std::min(shown ? shown->availableGeometry().height() - chrome : areaHeight, heightLimit - chrome);
    const bool scrolls = areaHeight > most;
    // The standard height wins over the limit. With chrome 25 and a standard area of 300, a
    // surface 700 high on a screen with 600 free gets an area of 575 and a heap of 600; a
    // heightLimit of 200 would still give an area of 300 and a heap of 325.
    if (scrolls) areaHeight = std::max(size.height - chrome, most);
    const double scrollBar = scrolls ? surfaceArea_->verticalScrollBar()->sizeHint().width() : 0;
    const double tabs = tabView_->frame().size.width;
    // Room for the scroll bar is added only when the surface scrolls, so the bar does not cover
    // part of the surface's minimum width.
    size.width = std::max(size.width, m.surfaceX + needed.width() + scrollBar + tabs);
    size.height = chrome + areaHeight;
    return size;
}

// Keeps the width as a lower bound for later fits too. Unlike fitToSurface it does not report the
// new size to the delegate.
void TQTPaletteHeap::setGroupWidth(int groupWidth) {
    groupWidth_ = groupWidth;
    const Size fit = fittingSize();
    const QSize wanted(std::max(int(std::ceil(fit.width)), groupWidth_), int(std::ceil(fit.height)));
    if (size() != wanted) resize(wanted);
}

void TQTPaletteHeap::fitToSurface() {
    const Size fit = fittingSize();
    // Fractions round up, so the widget is not a pixel smaller than the surface needs.
    const QSize wanted(std::max(int(std::ceil(fit.width)), groupWidth_), int(std::ceil(fit.height)));
    // The delegate hears of real size changes only.
    if (size() == wanted) return;
    resize(wanted);
    if (delegate_) delegate_->heapDidChangeSize(this);
}

void TQTPaletteHeap::resizeEvent(QResizeEvent* event) {
    TQView::resizeEvent(event);
    placeTabStrip();
    placeSurfaceArea();
}

// ---- the list

TQTPalette* TQTPaletteHeap::selectedPalette() const {
    // Any index outside the list, such as -1, means no selection. Callers can therefore set such
    // an index and get an empty heap instead of a bad access.
    if (selectedPaletteIndex_ < 0 || selectedPaletteIndex_ >= std::int64_t(palettes_.size())) return nullptr;
    return palettes_[std::size_t(selectedPaletteIndex_)];
}

// Appending leaves the selection alone: a palette put into an empty heap shows its surface only
// once it is selected, as newDetachPalette does.
void TQTPaletteHeap::addPalette(TQTPalette* palette, bool animate) {
    palettes_.push_back(palette);
    tabView_->reload(animate);
}

void TQTPaletteHeap::insertPalette(TQTPalette* palette, std::int64_t index, bool animate) {
    index = std::clamp<std::int64_t>(index, 0, std::int64_t(palettes_.size()));
    // Inserting at or before the selected palette pushes it up by one. With A, B, C and B selected
    // at 1, an insertion at 1 makes the index 2, which is still B, so no palette has to resign.
    if (selectedPaletteIndex_ != -1 && selectedPaletteIndex_ >= index) ++selectedPaletteIndex_;
    palettes_.insert(palettes_.begin() + index, palette);
    tabView_->reload(animate);
}

// k is the selected palette's index, and the palette must still be in the list. The next one is
// chosen, or the previous one at the end of the list; for a lone palette that gives -1.
void TQTPaletteHeap::selectNeighbourOfSelected(std::int64_t k) {
    const auto count = std::int64_t(palettes_.size());
    setSelectedPaletteIndex(k + 1 < count ? selectedPaletteIndex_ + 1 : selectedPaletteIndex_ - 1);
}

void TQTPaletteHeap::removePalette(TQTPalette* palette, bool animate) {
    auto found = std::find(palettes_.begin(), palettes_.end(), palette);
    if (found == palettes_.end()) return;
    const auto k = std::int64_t(found - palettes_.begin());
    // The selection moves before the palette is erased, because the resign calls go to whatever
    // selectedPalette() finds at the old index; after the erase that would be a different palette.
    if (k == selectedPaletteIndex_) {
        if (palettes_.size() < 2) {
            sendWillResign(palette);
            removeSelectedPaletteSurface();
            // A lone palette has no neighbour to hand over to. The index is cleared before the
            // last call, so the heap already reports no selection when the palette hears that it
            // has resigned.
            selectedPaletteIndex_ = -1;
            palette->didResignSelectedPalette();
        } else {
            selectNeighbourOfSelected(k);
        }
    }
    palettes_.erase(palettes_.begin() + k);
    // Closes the gap left by the erase. Removing the selected B from A, B, C first selects C at 2,
    // then this makes it 1; removing the selected C selects B at 1, which stays.
    if (selectedPaletteIndex_ > k) --selectedPaletteIndex_;
    tabView_->reload(animate);
    update();
}

// Palettes that are not in this heap, or that share it with others, may go. For the last one the
// delegate decides, and without a delegate the answer is no.
bool TQTPaletteHeap::canRemovePalette(const TQTPalette* palette) const {
    if (std::find(palettes_.begin(), palettes_.end(), palette) == palettes_.end() || palettes_.size() != 1) return true;
    return delegate_ && delegate_->canRemoveLastPaletteFromHeap(this);
}

// Moves the palette into a new heap with the same tab mode and size, which the caller owns; null
// when the palette is not in this heap. This heap may be left empty, and it is up to the caller to
// deal with that.
std::unique_ptr<TQTPaletteHeap> TQTPaletteHeap::newDetachPalette(TQTPalette* palette) {
    auto found = std::find(palettes_.begin(), palettes_.end(), palette);
    if (found == palettes_.end()) return nullptr;
    const auto k = std::int64_t(found - palettes_.begin());
    // A lone palette selects index -1: none.
    if (k == selectedPaletteIndex_) selectNeighbourOfSelected(k);
    palettes_.erase(palettes_.begin() + k);
    if (selectedPaletteIndex_ > k) --selectedPaletteIndex_;
    tabView_->reload(true);
    update();
    auto heap = std::make_unique<TQTPaletteHeap>(tabView_->displayMode(), tabView_->displaySize());
    heap->addPalette(palette, false);
    // By now this heap has let go of the palette's surface, so the new heap can take it into its
    // own scroll area.
    heap->setSelectedPaletteIndex(0);
    return heap;
}

// The target is a gap counted before the palette is taken out, so it may equal the list's size;
// the result is the palette's index afterwards. Moving A in A, B, C, D from 0 to 3 gives B, C, A,
// D and returns 2. The source has to be a valid index.
std::int64_t TQTPaletteHeap::movePaletteFromIndex(std::int64_t from, std::int64_t to) {
    if (to == from) return to;
    // The selected index follows its palette, so no resign or become calls are sent. In that move
    // a selected A goes from 0 to 2 and a selected C from 2 to 1, while D stays at 3.
    std::int64_t& s = selectedPaletteIndex_;
    if (s == from)
        s = from >= to ? to : to - 1;
    else if (to <= s && s < from)
        ++s;
    else if (from < s && s < to)
        --s;
    const std::int64_t final = from < to ? to - 1 : to;
    TQTPalette* palette = palettes_[std::size_t(from)];
    palettes_.erase(palettes_.begin() + from);
    palettes_.insert(palettes_.begin() + final, palette);
    tabView_->reload(true);
    return final;
}

// The order matters to the palettes: the old one is told before and after its surface leaves,
// while it is still the selected one, and the new one before and after its surface arrives.
// Selecting the current index again does nothing.
void TQTPaletteHeap::setSelectedPaletteIndex(std::int64_t index) {
    if (index == selectedPaletteIndex_) return;
    if (TQTPalette* old = selectedPalette()) {
        old->willResignSelectedPalette();
        removeSelectedPaletteSurface();
        old->didResignSelectedPalette();
    }
    selectedPaletteIndex_ = index;
    if (TQTPalette* palette = selectedPalette()) {
        palette->willBecomeSelectedPalette();
        addSelectedPaletteSurface();
        palette->didBecomeSelectedPalette();
    }
    tabView_->reload(false);
    if (TQTPaletteHeapGroup* group = delegate_ ? delegate_->heapGroup() : nullptr) group->updateWindowTitle();
    // The title bar shows the selected palette's titles, so it has to be drawn again; the strip
    // was reloaded above.
    update(TQWidgetRectFromYUp(titleBarRect(), height()));
}

void TQTPaletteHeap::setSelectedPalette(TQTPalette* palette) {
    auto found = std::find(palettes_.begin(), palettes_.end(), palette);
    if (found != palettes_.end()) setSelectedPaletteIndex(std::int64_t(found - palettes_.begin()));
}

void TQTPaletteHeap::removeSelectedPaletteSurface() {
    if (!shownSurface_) return;
    // The area would delete a surface it still held; the palette owns it.
    if (surfaceArea_->widget() == shownSurface_) surfaceArea_->takeWidget();
    // Without a parent the surface would be a window of its own, so it is hidden until a heap
    // shows it again.
    shownSurface_->hide();
    shownSurface_->setParent(nullptr);
    shownSurface_ = nullptr;
}

void TQTPaletteHeap::addSelectedPaletteSurface() {
    TQTPalette* palette = selectedPalette();
    if (!palette) return;
    const std::vector<QWidget*> surfaces = palette->paletteSurfaces();
    const int index = palette->selectedSurfaceIndex();
    // Checked before the old surface is taken out, so a palette without a usable surface leaves
    // the area as it was.
    if (index < 0 || index >= int(surfaces.size()) || !surfaces[std::size_t(index)]) return;
    // QScrollArea::setWidget deletes the widget it held before, which belongs to a palette, so
    // that one has to be taken out first.
    removeSelectedPaletteSurface();
    QWidget* surface = surfaces[std::size_t(index)];
    surfaceArea_->setWidget(surface);
    surfaceArea_->verticalScrollBar()->setValue(0);
    // Needed because a surface taken out earlier was hidden explicitly and would not appear along
    // with its new parent.
    surface->show();
    shownSurface_ = surface;
    // Measures shownSurface_, so it has to follow the assignment.
    fitToSurface();
    // When the heap's size did not change there was no resize, and the new surface still needs its
    // own size.
    placeSurfaceArea();
}

void TQTPaletteHeap::killHeap() {
    if (delegate_) delegate_->killHeap(this);
}

// ---- display

void TQTPaletteHeap::setTabDisplayMode(TQTPaletteTabDisplayMode mode, bool animate) {
    tabView_->setDisplayMode(mode, animate);
    const Size s = paletteHeapSizeForTabDisplayMode(tabView_->displayMode(), tabView_->displaySize());
    // Back to the standard size for the new tabs first; fitToSurface then grows the heap again for
    // a larger surface or the group's width.
    resize(int(s.width), int(s.height));
    placeTabStrip();
    placeSurfaceArea();
    fitToSurface();
}

// Takes the same steps as setTabDisplayMode, since the tab size changes the strip's width as well.
void TQTPaletteHeap::setTabDisplaySize(TQTPaletteTabDisplaySize size, bool animate) {
    tabView_->setDisplaySize(size, animate);
    const Size s = paletteHeapSizeForTabDisplayMode(tabView_->displayMode(), tabView_->displaySize());
    resize(int(s.width), int(s.height));
    placeTabStrip();
    placeSurfaceArea();
    fitToSurface();
}

// ---- geometry

Rect TQTPaletteHeap::titleBarRect() const {
    const Rect b = bounds();
    const double h = TQTPaletteHeapMetricsGet().titleBarHeight;
    return MakeRect(b.origin.x, b.origin.y + b.size.height - h, b.size.width, h);
}

// Centred in the left bulge and in the height of the bar, rounded down to whole coordinates.
// Drawing and hit testing both use this rectangle.
Rect TQTPaletteHeap::closeBoxRect() const {
    const Size close = image("tqtpalette_close_box_n").size();
    const Rect tb = titleBarRect();
    return MakeRect(std::floor(bulgeWidth() / 2 - close.width / 2),
                    std::floor(tb.origin.y + tb.size.height / 2 - close.height / 2), close.width, close.height);
}

Rect TQTPaletteHeap::menuButtonRect() const {
    const Size menu = image("tqtpalette_menu_button_n").size();
    const Rect tb = titleBarRect();
    return MakeRect(tb.origin.x + tb.size.width - (menu.width + 3), tb.origin.y + 3, menu.width, menu.height);
}

Rect TQTPaletteHeap::titleTabRectForTabIndex(std::int64_t i, std::int64_t n) const {
    const Rect tb = titleBarRect();
    // Several tabs start one point inside the bulge; a single tab starts at the bar's left edge.
    const double left = n >= 2 ? bulgeWidth() - 1 : 0;
    const double W = tb.size.width - (tabView_->frame().size.width - 1 + left);
    const double x0 = tb.origin.x + left;
    if (n <= 1) return MakeRect(x0, tb.origin.y, W, tb.size.height);
    const double w = std::floor(W / double(n));
    // Tabs overlap their right neighbour by one point and the last takes the rounding remainder.
    // With a bar of 200, a strip of 41, a bulge of 21 and three tabs, W is 140 and w is 46: the
    // tabs start at 20, 66 and 112 and are 47, 47 and 48 wide, ending at 160, one point over the
    // strip.
    const double width = i + 1 == n ? W - double(n) * w + w : w + 1;
    return MakeRect(x0 + double(i) * w, tb.origin.y, width, tb.size.height);
}

std::int64_t TQTPaletteHeap::hitTestTitleTab(Point point) const {
    TQTPalette* palette = selectedPalette();
    const auto n = palette ? std::int64_t(palette->paletteSurfacesTitles().size()) : 0;
    // Where two tabs overlap, the left one takes the hit. The result is -1 beside the tabs or with
    // no palette selected.
    for (std::int64_t i = 0; i < n; ++i)
        if (titleTabRectForTabIndex(i, n).containsPoint(point)) return i;
    return -1;
}

// ---- tab drags

TQTPaletteHeapDropSpot TQTPaletteHeap::heapDropSpotForMouseLocation(Point point) {
    const Rect strip = tabView_->frame();
    if (!strip.containsPoint(point)) return {};
    // The strip counts from its own origin, so the heap point is shifted by the strip's position;
    // tabRectForPaletteIndex shifts the other way.
    return {this, tabView_->hitTestTabAtLocation({point.x - strip.origin.x, point.y - strip.origin.y})};
}

void TQTPaletteHeap::setDraggedTabLocation(Point point) {
    const Rect strip = tabView_->frame();
    tabView_->setDraggedTabLocation({point.x - strip.origin.x, point.y - strip.origin.y});
}

Rect TQTPaletteHeap::tabRectForPaletteIndex(std::int64_t index) const {
    Rect r = tabView_->tabRectForTabIndex(index);
    r.origin.x += tabView_->frame().origin.x;
    r.origin.y += tabView_->frame().origin.y;
    return r;
}

void TQTPaletteHeap::handleDragOfPaletteTabWithIndex(std::int64_t index, Point delta) {
    // The session lives only as long as this call. Without a delegate the tab may not be dragged
    // out of the heap.
    TQTPaletteTabDragSession session;
    session.startDragWithPaletteIndex(index, this, delta, delegate_ && delegate_->canDragPalettesOutOfHeap(this));
}

// ---- the heap menu

std::vector<TQTPalette*> TQTPaletteHeap::allOtherPalettes() const {
    std::vector<TQTPalette*> others;
    if (!gServices) return others;
    for (TQTPalette* palette : gServices->allAvailablePalettes()) {
        TQTPaletteHeap* heap = gServices->heapForPalette(palette);
        // Palettes that are in no heap are left out, and so are those whose heap may not give up
        // its last one.
        if (heap && heap != this && heap->canRemovePalette(palette)) others.push_back(palette);
    }
    return others;
}

// Built afresh for each opening, so the lists and check marks match the heap at that moment. The
// caller owns the menu.
std::unique_ptr<QMenu> TQTPaletteHeap::heapMenu() {
    auto menu = std::make_unique<QMenu>();
    auto paletteItem = [&](TQTPalette* palette, void (TQTPaletteHeap::*action)(TQTPalette*)) {
        // Indentation level 1.
        QAction* item = menu->addAction(QStringLiteral("    ") + palette->paletteTitle());
        QPointer<TQTPaletteHeap> heap(this);
        // The heap is tested when the item fires, but the palette is captured as a plain pointer
        // and has to outlive the menu.
        QObject::connect(item, &QAction::triggered, this, [heap, palette, action] {
            if (heap) (heap.data()->*action)(palette);
        });
    };
    const std::vector<TQTPalette*> others = allOtherPalettes();
    if (!others.empty()) {
        menu->addAction(NSLabeledSeperatorMenuItem::itemWithTitle(PalettesTr::tr("Add Palette"), menu.get()));
        for (TQTPalette* palette : others) paletteItem(palette, &TQTPaletteHeap::addPaletteAction);
    }
    // A lone palette is not offered for removal, so this section cannot empty the heap.
    if (palettes_.size() > 1) {
        if (!menu->actions().isEmpty()) menu->addSeparator();
        menu->addAction(NSLabeledSeperatorMenuItem::itemWithTitle(PalettesTr::tr("Remove Palette"), menu.get()));
        for (TQTPalette* palette : palettes_) paletteItem(palette, &TQTPaletteHeap::removePaletteAction);
    }
    menu->addSeparator();
    // The macro only marks the titles for translation; the lookup happens in tr() when the menu is
    // built.
    const std::pair<const char*, TQTPaletteTabDisplayMode> modes[] = {
        {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Icon and Text"), kTQTPaletteTabIconAndText},
        {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Icon Only"), kTQTPaletteTabIconOnly},
        {QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Text Only"), kTQTPaletteTabTextOnly}};
    for (const auto& [title, mode] : modes) {
        QAction* item = menu->addAction(PalettesTr::tr(title));
        item->setCheckable(true);
        item->setChecked(tabView_->displayMode() == mode);
        QObject::connect(item, &QAction::triggered, this, [mode = mode] {
            // The choice goes to the shared services and not straight to this heap's strip.
            if (gServices) gServices->setTabDisplayMode(mode, false);
        });
    }
    menu->addSeparator();
    QAction* small = menu->addAction(PalettesTr::tr("Use Small Size"));
    small->setCheckable(true);
    small->setChecked(tabView_->displaySize() == kTQTPaletteTabSmall);
    // Worked out while the menu is built: the item asks for the opposite of the size shown then.
    const TQTPaletteTabDisplaySize next = tabView_->displaySize() == kTQTPaletteTabSmall ? 1 : 0;
    QObject::connect(small, &QAction::triggered, this, [next] {
        if (gServices) gServices->setTabDisplaySize(next, false);
    });
    return menu;
}

void TQTPaletteHeap::addPaletteAction(TQTPalette* palette) {
    TQTPaletteHeap* old = gServices ? gServices->heapForPalette(palette) : nullptr;
    // Taken out of the old heap first, so that two heaps do not list the palette or hold its
    // surface at once.
    if (old) old->removePalette(palette, true);
    addPalette(palette, true);
    // Killing comes last, as the old heap must not be used after it. An old heap that still has
    // palettes stays.
    if (old && old->palettes().empty()) old->killHeap();
}

void TQTPaletteHeap::removePaletteAction(TQTPalette* palette) {
    if (palettes_.empty()) {
        if (delegate_) delegate_->hideHeap(this);
        return;
    }
    std::unique_ptr<TQTPaletteHeap> heap = newDetachPalette(palette);
    if (!heap || !delegate_) return;
    // The heap point (-20, -20) on the screen.
    const QPointF global = mapToGlobal(convertPointToWidget({-20, -20}));
    // A rectangle without size carries the point from Qt's y-down screen into the y-up one. The
    // detached heap is thus handed over with a point 20 to the left of and below this heap's
    // bottom left corner.
    const Rect screen = TQScreenRectFromQt(QRectF(global, QSizeF(0, 0)));
    delegate_->packHeap(std::move(heap), screen.origin);
}

void TQTPaletteHeap::handleMenuButtonClick() {
    menuButtonHilight_ = true;
    // Painted at once, so the pressed picture shows before the menu opens; exec returns only when
    // the menu has closed.
    repaint();
    std::unique_ptr<QMenu> menu = heapMenu();
    const Rect r = menuButtonRect();
    menu->exec(mapToGlobal(convertPointToWidget({r.origin.x + 1, r.origin.y - 5.5}).toPoint()));
    menuButtonHilight_ = false;
    repaint();
}

// ---- drawing

void TQTPaletteHeap::drawTitleTab(TQGraphicsContext& context, const Rect& rect, bool rightmost,
                                  const TQInterfaceImage* icon, const QString& title, bool selected, bool hilight) {
    const QString layer = selected ? QStringLiteral("front") : QStringLiteral("back");
    // A front tab has no highlighted picture, so the highlight counts for back tabs only. The
    // right part of a highlighted last tab is "tqtpalette_heap_title_tab_back_r_h_rightmost".
    const QString state = selected ? QStringLiteral("n") : hilight ? QStringLiteral("h") : QStringLiteral("n");
    auto part = [&](const char* side, const QString& extra) {
        return TQInterfaceImage::named(
            QStringLiteral("tqtpalette_heap_title_tab_%1_%2_%3%4").arg(layer, QLatin1String(side), state, extra));
    };
    TQDrawThreePartImage(
        context, rect, {part("l", {}), part("c", {}), part("r", rightmost ? QStringLiteral("_rightmost") : QString())},
        false);
    // The width the icon takes from the title, its left margin of 4 included.
    double a = 0;
    if (icon && !icon->isEmpty()) {
        const Size s = icon->size();
        icon->drawAtPoint(context,
                          {rect.origin.x + 4, std::floor(rect.origin.y + rect.size.height / 2 - s.height / 2)});
        a = s.width + 4;
    }
    if (title.isEmpty()) return;
    const TQInterfaceStringStyle style{.size = 10};
    const Size text = sizeWithSystemFont(title, style);
    const double x0 = rect.origin.x + a + 2;
    // Beside an icon the title starts right after it: at 22 for an icon 16 wide in a tab at 0.
    // Without one it is centred: in a tab 100 wide, a text of 40 starts at 2 + 48 - 20 = 30.
    const double x = icon && !icon->isEmpty() ? x0 : x0 + (rect.size.width - (a + 4)) / 2 - text.width / 2;
    drawStringAtPoint(title, {x, rect.origin.y + rect.size.height / 2 - text.height / 2}, &context, style, {});
}

void TQTPaletteHeap::drawRect(TQGraphicsContext& context, const Rect&) {
    const Rect tb = titleBarRect();
    const double stripWidth = tabView_->frame().size.width;
    image("tqtpalette_heap_title_left_bulge").drawAtPoint(context, tb.origin);
    image("tqtpalette_heap_title_right_shadow").drawAtPoint(context, {tb.maxX() - stripWidth - 4, tb.origin.y});
    if (TQTPalette* palette = selectedPalette()) {
        const QStringList titles = palette->paletteSurfacesTitles();
        const auto n = std::int64_t(titles.size());
        // A single surface shows the palette's own title, not the surface's, and no icon.
        if (n == 1) {
            drawTitleTab(context, titleTabRectForTabIndex(0, 1), true, nullptr, palette->paletteTitle(), true, false);
        } else if (n > 1) {
            const auto icons = palette->paletteSurfacesIcons();
            const std::int64_t selected = palette->selectedSurfaceIndex();
            auto iconAt = [&](std::int64_t i) -> const TQInterfaceImage* {
                // The icons are optional and may be fewer than the titles; a tab without one gets
                // a centred title.
                return icons && std::size_t(i) < icons->size() ? &(*icons)[std::size_t(i)] : nullptr;
            };
            for (std::int64_t i = 0; i < n; ++i) {
                if (i == selected) continue;
                drawTitleTab(context, titleTabRectForTabIndex(i, n), i + 1 == n, iconAt(i), titles[int(i)], false,
                             i == hilightedTitleTabIndex_);
            }
            // Drawn after the back tabs, so the front tab covers the points where its neighbours
            // overlap it. A selected index out of range leaves just the back tabs.
            if (selected >= 0 && selected < n)
                drawTitleTab(context, titleTabRectForTabIndex(selected, n), selected + 1 == n, iconAt(selected),
                             titles[int(selected)], true, false);
        }
    }
    // The pressed picture wins over the hover one.
    const char* menu = menuButtonHilight_     ? "tqtpalette_menu_button_h"
                       : menuButtonMouseOver_ ? "tqtpalette_menu_button_mo"
                                              : "tqtpalette_menu_button_n";
    image(menu).drawInRect(context, menuButtonRect());
    TQDrawNinePartImage(context, MakeRect(0, 0, tabView_->frame().origin.x + 6, tb.origin.y),
                        TQTPaletteNinePartImagesNamed(QStringLiteral("tqtpalette_front_background")));
    // Same condition as in mouseDown, so the close box takes clicks just where it is drawn.
    if (delegate_ && delegate_->heapIsTopmostInGroup(this)) {
        const char* close = closeBoxHilight_     ? "tqtpalette_close_box_h"
                            : closeBoxMouseOver_ ? "tqtpalette_close_box_mo"
                                                 : "tqtpalette_close_box_n";
        image(close).drawInRect(context, closeBoxRect());
    }
}

// ---- the mouse

void TQTPaletteHeap::mouseDown(const TQMouseEvent& event) {
    const Point p = convertPointFromWindow(event.locationInWindow);
    if (delegate_ && delegate_->heapIsTopmostInGroup(this) && closeBoxRect().containsPoint(p)) {
        // The delegate is tested again because tracking runs its own event loop, in which it may
        // have gone.
        if (trackCloseBoxClick(event) && delegate_) delegate_->heapCloseButtonPressed(this);
        return;
    }
    if (menuButtonRect().containsPoint(p)) {
        handleMenuButtonClick();
        return;
    }
    if (!titleBarRect().containsPoint(p)) return;
    const std::int64_t i = hitTestTitleTab(p);
    TQTPalette* palette = selectedPalette();
    const auto n = palette ? std::int64_t(palette->paletteSurfacesTitles().size()) : 0;
    // A press on the front tab or on a single tab selects nothing and goes on to the delegate as a
    // title bar click.
    if (palette && i != -1 && n != 1 && i != palette->selectedSurfaceIndex()) {
        hilightedTitleTabIndex_ = i;
        update(TQWidgetRectFromYUp(titleBarRect(), height()));
        // Tells a click from a drag: a release switches the surface, while a move falls through to
        // the delegate with the original press.
        const bool wentUp = waitForMouseUpOrMove(event);
        hilightedTitleTabIndex_ = -1;
        update(TQWidgetRectFromYUp(titleBarRect(), height()));
        if (wentUp) {
            // The old surface goes before the index changes, because addSelectedPaletteSurface
            // reads the new index. The palette itself stays selected, so it gets no resign or
            // become calls.
            removeSelectedPaletteSurface();
            palette->setSelectedSurfaceIndex(int(i));
            addSelectedPaletteSurface();
            return;
        }
    }
    if (delegate_) delegate_->handleHeapTitleBarClick(this, event, p);
}

void TQTPaletteHeap::setCloseBoxHilight(bool on) {
    if (on == closeBoxHilight_) return;
    closeBoxHilight_ = on;
    // Painted at once, since the tracking loop is still running when this is called.
    repaint(TQWidgetRectFromYUp(closeBoxRect(), height()));
}

bool TQTPaletteHeap::trackCloseBoxClick(const TQMouseEvent&) {
    setCloseBoxHilight(true);
    TQMouseLoop& loop = mouseLoop();
    loop.startPeriodicEvents(0.1, 0.01);
    for (bool stepped = false;;) {
        // The step runs before the first wait and after each event that is not periodic; a
        // periodic event skips it for the next round.
        if (!stepped) TQTPaletteDragStep();
        const TQMouseEvent e = loop.nextMouseEvent();
        stepped = e.type == TQMouseEventType::periodic;
        if (e.type == TQMouseEventType::leftMouseUp) break;
        if (e.type == TQMouseEventType::leftMouseDragged)
            setCloseBoxHilight(closeBoxRect().containsPoint(convertPointFromWindow(e.locationInWindow)));
    }
    loop.stopPeriodicEvents();
    // The highlight is the answer: it starts on and follows the drags, so a release without any
    // drag counts as a click, and one after dragging out of the box does not.
    if (!closeBoxHilight_) return false;
    setCloseBoxHilight(false);
    return true;
}

void TQTPaletteHeap::updateHover(Point p) {
    const bool overClose = closeBoxRect().containsPoint(p);
    const bool overMenu = menuButtonRect().containsPoint(p);
    // Only a button whose state changed is redrawn, as this runs on each mouse move.
    if (overClose != closeBoxMouseOver_) {
        closeBoxMouseOver_ = overClose;
        update(TQWidgetRectFromYUp(closeBoxRect(), height()));
    }
    if (overMenu != menuButtonMouseOver_) {
        menuButtonMouseOver_ = overMenu;
        update(TQWidgetRectFromYUp(menuButtonRect(), height()));
    }
}

void TQTPaletteHeap::enterEvent(QEnterEvent* event) {
    updateHover(convertPointFromWidget(event->position()));
    TQView::enterEvent(event);
}

void TQTPaletteHeap::leaveEvent(QEvent* event) {
    // A point far outside the heap turns both hover states off.
    updateHover({-1e9, -1e9});
    TQView::leaveEvent(event);
}

void TQTPaletteHeap::mouseMoveEvent(QMouseEvent* event) {
    // Hover only (the tracking areas); drags run in the mouse loop.
    updateHover(convertPointFromWidget(event->position()));
    TQView::mouseMoveEvent(event);
}

}  // namespace kavrit
