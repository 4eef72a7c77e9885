#include "app/palettes/TQTPaletteTabStrip.h"

#include "app/palettes/TQTPaletteDrawing.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>

namespace kavrit {

const TQTPaletteHeapMetrics& TQTPaletteHeapMetricsGet() {
    static const TQTPaletteHeapMetrics metrics;
    return metrics;
}

QRect TQWidgetRectFromYUp(const Rect& frame, double parentHeight) {
    return QRect(int(std::lround(frame.origin.x)), int(std::lround(parentHeight - frame.maxY())),
                 int(std::lround(frame.size.width)), int(std::lround(frame.size.height)));
}

// ---- fitting

TQTPaletteTabMetrics TQTPaletteFitTabMetrics(TQTPaletteTabMetrics m, double height) {
    constexpr std::int64_t kFloor = 17;
    while (double(m.height()) > height && m.height() >= kFloor) {
        if (m.bottomMargin > m.topMargin) {
            --m.bottomMargin;
        } else if (m.topMargin >= 5) {
            if (m.height() - 1 < kFloor) break;
            --m.topMargin;
        } else if (m.iconHeight >= 14) {
            --m.iconHeight;
        } else if (m.iconTextGap > 0) {
            --m.iconTextGap;
        } else if (m.textHeight >= 12) {
            --m.textHeight;
            m.fontSize = 9;
        } else if (m.topMargin > 2) {
            if (m.height() - 1 < kFloor) break;
            --m.topMargin;
        } else if (m.iconHeight > 0) {
            --m.iconHeight;
        } else {
            break;
        }
    }
    return m;
}

TQTPaletteTitleFit TQTPaletteFitTitle(double contentWidth, double fontSize,
                                      const std::function<double(double, double)>& width) {
    TQTPaletteTitleFit fit{.fontSize = fontSize, .kerning = 0};
    while (width(fit.fontSize, fit.fontSize * fit.kerning / 1000) > contentWidth) {
        if (fit.kerning > -80)
            fit.kerning -= 4;
        else if (fit.fontSize > 7)
            fit.fontSize -= 1;
        else
            break;
    }
    return fit;
}

// ---- the tab item

TQTPaletteTabItem::TQTPaletteTabItem(QWidget* parent) : TQView(parent) {
    // The strip takes the presses.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    delayedRefresh_.setSingleShot(true);
    QObject::connect(&delayedRefresh_, &QTimer::timeout, this, [this] {
        inDelay_ = false;
        update();
    });
}

TQTPaletteTabItem::~TQTPaletteTabItem() { killDelayedRefresh(); }

TQTPaletteTabMetrics TQTPaletteTabItem::tabMeasurmentsWithDisplayMode(TQTPaletteTabDisplayMode mode,
                                                                      TQTPaletteTabDisplaySize size) {
    const bool knownSize = size == kTQTPaletteTabSmall || size == kTQTPaletteTabNormal;
    const std::int64_t icon = size == kTQTPaletteTabSmall ? 24 : 32;
    if (mode == kTQTPaletteTabIconOnly && knownSize)
        return {.leftMargin = 9,
                .contentWidth = icon,
                .rightMargin = 9,
                .topMargin = 5,
                .iconHeight = icon,
                .bottomMargin = 5};
    if (mode == kTQTPaletteTabTextOnly)
        return {.leftMargin = 5,
                .contentWidth = 73,
                .rightMargin = 5,
                .topMargin = 5,
                .textHeight = 13,
                .fontSize = 10,
                .bottomMargin = 7};
    if (mode == kTQTPaletteTabIconAndText && knownSize)
        return {.leftMargin = 5,
                .contentWidth = 73,
                .rightMargin = 5,
                .topMargin = 5,
                .iconHeight = icon,
                .iconTextGap = 1,
                .textHeight = 13,
                .fontSize = 10,
                .bottomMargin = 7};
    return {};
}

Size TQTPaletteTabItem::tabSizeForTabDisplayMode(TQTPaletteTabDisplayMode mode, TQTPaletteTabDisplaySize size) {
    const TQTPaletteTabMetrics m = tabMeasurmentsWithDisplayMode(mode, size);
    return {double(m.leftMargin + m.contentWidth + m.rightMargin), double(m.height())};
}

TQTPaletteTabItem::TabDrawing TQTPaletteTabItem::tabDrawing(const TQTPalette& palette, const Rect& rect,
                                                            const DrawOptions& options) {
    TabDrawing d;
    d.metrics = TQTPaletteFitTabMetrics(tabMeasurmentsWithDisplayMode(options.mode, options.size), rect.height());
    d.alpha = options.dragged ? 0.75 : 1.0;
    const TQTPaletteTabMetrics& m = d.metrics;
    if (options.mode != kTQTPaletteTabTextOnly) {
        const TQInterfaceImage icon = options.size == kTQTPaletteTabSmall ? palette.smallIcon() : palette.normalIcon();
        const Size natural = icon.size();
        const double h = double(m.iconHeight);
        const double w = natural.height > 0 ? natural.width * h / natural.height : h;
        d.iconRect = MakeRect(rect.origin.x + rect.size.width / 2 - w / 2,
                              rect.origin.y + double(m.bottomMargin + m.textHeight + m.iconTextGap), w, h);
    }
    if (options.mode != kTQTPaletteTabIconOnly) {
        d.textBox = MakeRect(rect.origin.x + double(m.leftMargin), rect.origin.y + double(m.bottomMargin),
                             double(m.contentWidth), double(m.textHeight));
        const QString title = palette.paletteShortTitle();
        d.title = TQTPaletteFitTitle(double(m.contentWidth), double(m.fontSize), [&](double size, double kerning) {
            return QFontMetricsF(TQTPaletteSystemFont(size, kerning)).horizontalAdvance(title);
        });
    }
    return d;
}

void TQTPaletteTabItem::setPalette(TQTPalette* palette) {
    palette_ = palette;
    setToolTip(palette ? palette->paletteTitle() : QString());
}

void TQTPaletteTabItem::setDisplayMode(TQTPaletteTabDisplayMode mode) {
    if (mode == displayMode_) return;
    displayMode_ = mode;
    update();
}

void TQTPaletteTabItem::setDisplaySize(TQTPaletteTabDisplaySize size) {
    if (size == displaySize_) return;
    displaySize_ = size;
    update();
}

void TQTPaletteTabItem::setIsSelected(bool selected) {
    if (selected == isSelected_) return;
    isSelected_ = selected;
    update();
}

void TQTPaletteTabItem::setIsBeingDragged(bool dragged, double delay) {
    killDelayedRefresh();
    if (dragged == isBeingDragged_) return;
    isBeingDragged_ = dragged;
    if (delay <= 0) {
        update();
        return;
    }
    inDelay_ = true;
    delayedRefresh_.start(int(std::lround(delay * 1000)));
}

void TQTPaletteTabItem::killDelayedRefresh() {
    if (!inDelay_) return;
    delayedRefresh_.stop();
    inDelay_ = false;
}

void TQTPaletteTabItem::setFrame(const Rect& frame, bool animate) {
    frame_ = frame;
    QWidget* strip = parentWidget();
    const QRect target = TQWidgetRectFromYUp(frame, strip ? strip->height() : frame.maxY());
    if (animate && strip) {
        auto* animation = new QPropertyAnimation(this, "geometry", this);
        animation->setDuration(250);
        animation->setEndValue(target);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        setGeometry(target);
    }
}

void TQTPaletteTabItem::drawRect(TQGraphicsContext& context, const Rect&) {
    if (!palette_) return;
    // The redraw of a tab no longer dragged waits for its delay.
    drawnDragged_ = isBeingDragged_ || inDelay_;
    const Rect rect = MakeRect(0, 0, width(), height());
    const TabDrawing d = tabDrawing(*palette_, rect, {displayMode_, displaySize_, isSelected_, drawnDragged_});
    const QString base = QStringLiteral("tqtpalette_tab_background") +
                         (isSelected_ ? QStringLiteral("_selected") : QStringLiteral("_unselected")) +
                         (drawnDragged_ ? QStringLiteral("_dragged") : QString());
    {
        const TQGraphicsStateScope state(context);
        context.setAlpha(d.alpha);
        context.beginTransparencyLayer();
        TQDrawNinePartImage(context, rect, TQTPaletteNinePartImagesNamed(base));
        context.endTransparencyLayer();
    }
    if (!d.iconRect.isEmpty()) {
        const TQInterfaceImage icon =
            displaySize_ == kTQTPaletteTabSmall ? palette_->smallIcon() : palette_->normalIcon();
        icon.drawInRect(context, d.iconRect, d.alpha);
    }
    if (palette_->paletteLocked()) {
        const TQInterfaceImage lock = TQInterfaceImage::named(QStringLiteral("tqtpalette_tab_lock_icon"));
        const Size s = lock.size();
        lock.drawAtPoint(context, {rect.maxX() - double(d.metrics.lockInsetX) - s.width,
                                   rect.maxY() - double(d.metrics.lockInsetY) - s.height});
    }
}

void TQTPaletteTabItem::paintEvent(QPaintEvent* event) {
    TQView::paintEvent(event);
    if (!palette_ || displayMode_ == kTQTPaletteTabIconOnly) return;
    // The title through the platform's text path (kerning and the system font).
    const Rect rect = MakeRect(0, 0, width(), height());
    const TabDrawing d = tabDrawing(*palette_, rect, {displayMode_, displaySize_, isSelected_, drawnDragged_});
    const QString title = palette_->paletteShortTitle();
    const QFont font = TQTPaletteSystemFont(d.title.fontSize, d.title.fontSize * d.title.kerning / 1000);
    const QFontMetricsF metrics(font);
    const double titleWidth = metrics.horizontalAdvance(title);
    QPainter painter(this);
    const QRectF box = convertRectToWidget(d.textBox);
    painter.setClipRect(box.adjusted(-1, -1, 1, 1));
    painter.setFont(font);
    QColor black(Qt::black);
    black.setAlphaF(float(d.alpha));
    painter.setPen(black);
    painter.drawText(QPointF(box.center().x() - titleWidth / 2, box.bottom() - metrics.descent()), title);
}

// ---- the strip

TQTPaletteTabStrip::TQTPaletteTabStrip(TQTPaletteTabDisplayMode mode, TQTPaletteTabDisplaySize size, QWidget* parent)
    : TQView(parent), displayMode_(mode), displaySize_(size) {
    const TQTPaletteHeapMetrics& hm = TQTPaletteHeapMetricsGet();
    const double h = hm.surfaceAreaHeight + hm.surfaceY - (hm.tabStripY + hm.tabStripTopInset);
    setFrame(MakeRect(0, 0, TQTPaletteTabItem::tabSizeForTabDisplayMode(mode, size).width, h));
}

TQTPaletteTabStrip::~TQTPaletteTabStrip() = default;

void TQTPaletteTabStrip::setFrame(const Rect& frame) {
    frame_ = frame;
    QWidget* heap = parentWidget();
    setGeometry(TQWidgetRectFromYUp(frame, heap ? heap->height() : frame.maxY()));
}

Size TQTPaletteTabStrip::effectiveTabSizeForPaletteCount(std::size_t count) const {
    Size size = TQTPaletteTabItem::tabSizeForTabDisplayMode(displayMode_, displaySize_);
    const double boundsHeight = frame_.size.height;
    if (count > 0 && size.height * double(count) > boundsHeight) size.height = std::floor(boundsHeight / double(count));
    return size;
}

Rect TQTPaletteTabStrip::tabRectForTabIndex(std::int64_t index) const {
    const double h = effectiveTabSizeForPaletteCount(tabItems_.size()).height;
    return MakeRect(0, bounds().maxY() - double(index + 1) * h, bounds().size.width, h);
}

std::int64_t TQTPaletteTabStrip::hitTestTabAtLocation(Point point) const {
    const double h = effectiveTabSizeForPaletteCount(tabItems_.size()).height;
    if (h <= 0) return 0;
    auto i = std::max<std::int64_t>(0, std::int64_t(std::floor((bounds().maxY() - point.y) / h)));
    const auto count = std::int64_t(tabItems_.size());
    if (i >= count) i = count - 1;
    return i;
}

void TQTPaletteTabStrip::reload(bool animate) {
    updateTabItemList();
    layoutTabItems(animate);
}

void TQTPaletteTabStrip::updateTabItemList() {
    if (!delegate_) return;
    const std::vector<TQTPalette*>& palettes = delegate_->palettes();
    const Size size = effectiveTabSizeForPaletteCount(palettes.size());
    std::vector<TQTPaletteTabItem*> old = tabItems_;
    std::vector<TQTPaletteTabItem*> items;
    for (TQTPalette* palette : palettes) {
        auto found = std::find_if(old.begin(), old.end(), [&](auto* item) { return item->palette() == palette; });
        TQTPaletteTabItem* item = nullptr;
        if (found != old.end()) {
            item = *found;
            old.erase(found);
            if (item->frame().size != size) item->setFrame(Rect{item->frame().origin, size}, false);
        } else {
            item = new TQTPaletteTabItem();
            item->setPalette(palette);
            item->setFrame(Rect{{0, 0}, size}, false);
        }
        item->setDisplayMode(displayMode_);
        item->setDisplaySize(displaySize_);
        item->setIsSelected(palette == delegate_->selectedPalette());
        items.push_back(item);
    }
    for (TQTPaletteTabItem* item : old) delete item;
    tabItems_ = std::move(items);
}

void TQTPaletteTabStrip::layoutTabItems(bool animate) {
    std::size_t n = std::size_t(
        std::count_if(tabItems_.begin(), tabItems_.end(), [](auto* item) { return !item->isBeingDragged(); }));
    if (cursorIndex_ != -1) ++n;
    if (n == 0) return;
    const Size size = effectiveTabSizeForPaletteCount(n);
    const double inset = TQTPaletteHeapMetricsGet().tabStripTopInset;
    std::size_t j = 0;
    for (std::size_t s = 0; s < n && j < tabItems_.size(); ++s) {
        if (std::int64_t(s) == cursorIndex_) continue;
        TQTPaletteTabItem* item = tabItems_[j];
        if (item->isBeingDragged()) {
            if (j + 1 >= tabItems_.size()) break;
            item = tabItems_[j + 1];
            j += 2;
        } else {
            ++j;
        }
        const Rect frame =
            MakeRect(0, bounds().maxY() - (double(s + 1) * size.height + inset), size.width, size.height);
        const bool placed = item->parentWidget() == this;
        if (!placed) {
            item->setParent(this);
            item->show();
        }
        item->setFrame(frame, animate && placed);
    }
    // Items the walk left out (the dragged one) still belong to the strip.
    for (TQTPaletteTabItem* item : tabItems_) {
        if (item->parentWidget() != this) {
            item->setParent(this);
            item->show();
        }
    }
}

void TQTPaletteTabStrip::setCursorIndex(std::int64_t index) {
    index = std::min<std::int64_t>(index, std::int64_t(tabItems_.size()));
    if (index == cursorIndex_) return;
    cursorIndex_ = index;
    layoutTabItems(true);
}

void TQTPaletteTabStrip::setDraggedTabIndex(std::int64_t index, double delay) {
    for (std::size_t i = 0; i < tabItems_.size(); ++i) tabItems_[i]->setIsBeingDragged(std::int64_t(i) == index, delay);
}

TQTPaletteTabItem* TQTPaletteTabStrip::draggedTabItem() const {
    auto found = std::find_if(tabItems_.begin(), tabItems_.end(), [](auto* item) { return item->isBeingDragged(); });
    return found == tabItems_.end() ? nullptr : *found;
}

void TQTPaletteTabStrip::setDraggedTabLocation(Point point) {
    if (TQTPaletteTabItem* item = draggedTabItem()) {
        item->setFrame(Rect{{0, point.y}, item->frame().size}, false);
        item->raise();
    }
}

void TQTPaletteTabStrip::setFrontView(QWidget* view) {
    if (view && view->parentWidget() == this) view->raise();
}

void TQTPaletteTabStrip::setDisplayMode(TQTPaletteTabDisplayMode mode, bool animate) {
    displayMode_ = mode;
    for (TQTPaletteTabItem* item : tabItems_) item->setDisplayMode(mode);
    finishDisplayChange(animate);
}

void TQTPaletteTabStrip::setDisplaySize(TQTPaletteTabDisplaySize size, bool animate) {
    displaySize_ = size;
    for (TQTPaletteTabItem* item : tabItems_) item->setDisplaySize(size);
    finishDisplayChange(animate);
}

void TQTPaletteTabStrip::finishDisplayChange(bool animate) {
    // The frame first, so that the tabs are laid out in the new width.
    const double width = TQTPaletteTabItem::tabSizeForTabDisplayMode(displayMode_, displaySize_).width;
    setFrame(Rect{frame_.origin, {width, frame_.size.height}});
    layoutTabItems(animate);
}

void TQTPaletteTabStrip::refreshViews() {
    for (TQTPaletteTabItem* item : tabItems_) item->update();
}

void TQTPaletteTabStrip::mouseDown(const TQMouseEvent& event) {
    const Point p = convertPointFromWindow(event.locationInWindow);
    const double h = effectiveTabSizeForPaletteCount(tabItems_.size()).height;
    if (h <= 0) return;
    const auto i = std::int64_t((bounds().maxY() - p.y) / h);
    if (i < 0 || i >= std::int64_t(tabItems_.size()) || bounds().maxY() - p.y < 0) return;
    TQTPaletteTabItem* item = tabItems_[std::size_t(i)];
    setFrontView(item);
    if (waitForMouseUpOrMove(event)) {
        if (delegate_) delegate_->setSelectedPaletteIndex(i);
    } else if (delegate_) {
        delegate_->handleDragOfPaletteTabWithIndex(i, {p.x - item->frame().origin.x, p.y - item->frame().origin.y});
    }
}

}  // namespace kavrit
