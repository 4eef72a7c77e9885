/*
 * Draws one table row and keeps its content view and collapse button in place. Setters that change
 * geometry go through adjustContent, which places the child widgets from the computed frames;
 * those that change looks ask for a repaint. drawRect then paints in layers: background,
 * selection, the picture of the content if there is one, and the separator. In size transition
 * mode the live content leaves the widget tree and its picture is drawn instead; that picture
 * being non-null is what marks the mode.
 */
#include "app/controls/TQNewTableViewCellView.h"

#include "app/controls/TQImageAdditions.h"
#include "app/controls/TQInterfaceColors.h"
#include "app/controls/TQPlatformColors.h"
#include "app/controls/TQRolloverButtons.h"
#include "app/services/TQMainWindowTracker.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kavrit {
namespace {

constexpr TQContextColor kLightGrey{2.0 / 3, 2.0 / 3, 2.0 / 3, 1};
// Shared by the card outline and the collapse button, so that the button's lower corners follow
// the card's.
constexpr double kCardRadius = 6;

TQContextColor white(double w) { return {w, w, w, 1}; }

QColor qcolor(const TQContextColor& c) {
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

// Square top corners, bottom corners rounded at the card's radius; y down.
bool drawCollapseButton(QPainter& painter, const QRectF& bounds, int state) {
    // State 3 paints nothing and answers false. State 1 gets the grey fill and a white icon; other
    // states get the outline and the icon as it is.
    if (state == 3) return false;
    // The half-unit inset puts the one-unit outline on pixel centres at scale 1, where it stays
    // sharp.
    const QRectF r = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() + 1, r.top());
    path.lineTo(r.right(), r.bottom() - kCardRadius);
    // arcTo takes the box of the full circle and angles that grow counterclockwise from three
    // o'clock. Going from 0 by -90 turns the right side into the bottom edge; the second arc goes
    // on from -90 to the left side.
    path.arcTo(QRectF(r.right() - 2 * kCardRadius, r.bottom() - 2 * kCardRadius, 2 * kCardRadius, 2 * kCardRadius), 0,
               -90);
    path.lineTo(r.left() + kCardRadius, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * kCardRadius, 2 * kCardRadius, 2 * kCardRadius), -90, -90);
    path.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    if (state == 1) painter.fillPath(path, qcolor(kLightGrey));
    painter.setPen(qcolor(white(172.0f / 255)));
    painter.drawPath(path);
    TQInterfaceImage image = TQInterfaceImage::named(QStringLiteral("table_view_item_collapse_button"));
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    if (state == 1) image = TQImageTintedWithColor(image, white(1), scale);
    if (const QImage* pixels = image.bestRepresentation(scale)) {
        const QSizeF size(image.size().width, image.size().height);
        // Rounding keeps the icon on whole units: one 7 wide centred at 50 would start at 46.5 and
        // is drawn from 47.
        const QPointF at(std::round(bounds.center().x() - size.width() / 2),
                         std::round(bounds.center().y() - size.height() / 2));
        painter.drawImage(QRectF(at, size), *pixels);
    }
    return true;
}

}  // namespace

TQNewTableViewWidget* enclosingNewTableView(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* table = qobject_cast<TQNewTableViewWidget*>(const_cast<QWidget*>(w))) return table;
    return nullptr;
}

TQNewTableViewCellView* enclosingTableViewCellView(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* cell = qobject_cast<TQNewTableViewCellView*>(const_cast<QWidget*>(w))) return cell;
    return nullptr;
}

TQNewTableViewCellView::TQNewTableViewCellView(QWidget* parent) : TQView(parent) {
    TQMainWindowTracker::redrawOnMainChanges(this);
}

// Content that is still a child is deleted by QWidget along with the cell. Content held without a
// parent has to be deleted here, and a view that has been given another parent is left alone.
TQNewTableViewCellView::~TQNewTableViewCellView() {
    // During a size transition the content is held out of the widget tree; it is still the cell's.
    if (content_ && sizeTransitionMode() && !content_->parentWidget()) delete content_.data();
}

// Content 20 high needs a cell of 20 as a plain row and 32 as a card. The separator width is not
// counted here, although frameForContentView takes it off.
double TQNewTableViewCellView::cellHeightForContentHeight(double contentHeight, int type) {
    return type == 1 ? contentHeight + kCollapseStripHeight : contentHeight;
}

// The collapse button exists just while the type is 1. The content is laid out again because the
// strip takes height from it.
void TQNewTableViewCellView::setType(int type) {
    if (type == type_ || (type != 0 && type != 1)) return;
    type_ = type;
    if (type == 1 && !collapseButton_) {
        collapseButton_ = new TQBlockBasedButton(this);
        collapseButton_->setDrawBlock(drawCollapseButton);
        connect(collapseButton_, &QAbstractButton::clicked, this, &TQNewTableViewCellView::collapseClicked);
        collapseButton_->show();
    } else if (type == 0 && collapseButton_) {
        delete collapseButton_;
        collapseButton_ = nullptr;
    }
    adjustContent();
    update();
}

void TQNewTableViewCellView::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

void TQNewTableViewCellView::setMouseOver(bool on) {
    if (on == mouseOver_) return;
    mouseOver_ = on;
    update();
}

void TQNewTableViewCellView::setIndent(double indent) {
    if (indent == indent_) return;
    indent_ = indent;
    adjustContent();
}

void TQNewTableViewCellView::setSeparatorWidth(double width) {
    if (width == separatorWidth_) return;
    separatorWidth_ = width;
    adjustContent();
}

void TQNewTableViewCellView::setIsRTL(bool rtl) {
    if (rtl == rtl_) return;
    rtl_ = rtl;
    adjustContent();
}

void TQNewTableViewCellView::setSeparatorColor(std::optional<TQContextColor> color) {
    if (color == separatorColor_) return;
    separatorColor_ = color;
    update();
}

void TQNewTableViewCellView::setBackgroundColor(std::optional<TQContextColor> color) {
    if (color == backgroundColor_) return;
    backgroundColor_ = color;
    update();
}

void TQNewTableViewCellView::setMouseOverEnabled(bool on) {
    mouseOverEnabled_ = on;
    setAttribute(Qt::WA_Hover, on);
    // Leave events no longer clear the hover once it is disabled, so a highlight still showing is
    // removed here.
    if (!on) setMouseOver(false);
}

void TQNewTableViewCellView::setContentView(QWidget* view) {
    if (view == content_) return;
    // Only a view that is still this cell's child is detached. One that its owner has already
    // moved to another parent stays where it is.
    if (content_ && content_->parentWidget() == this) {
        content_->hide();
        content_->setParent(nullptr);
    }
    content_ = view;
    if (!view) return;
    view->setParent(this);
    setWidgetFrame(view, frameForContentView());
    // setParent hides a widget, so the view must be shown explicitly.
    view->show();
}

Rect TQNewTableViewCellView::frameForContentView() const {
    const Rect b = MakeRect(0, 0, width(), height());
    double i = indent_;
    // The indent gives way to the minimum content width. In a cell 100 wide with indent 30 and
    // minimum 80, the indent shrinks to 20; with minimum 120 it becomes 0. With minimum 0 and an
    // indent of 150 it stops at 100, so the content width does not go negative.
    if (minContentWidth_ > b.width() - i) i = std::max(0.0, b.width() - minContentWidth_);
    // Right to left, the frame starts at the left edge and the reduced width leaves the indent on
    // the right.
    double x = rtl_ ? b.minX() : b.minX() + i;
    double y = b.minY(), h = b.height();
    // With y up, raising the origin frees space at the bottom. A card 40 high with a separator of
    // 1 has its content from y 13 with height 27.
    if (separatorWidth_ > 0) {
        y += separatorWidth_;
        h -= separatorWidth_;
    }
    if (type_ == 1) {
        y += kCollapseStripHeight;
        h -= kCollapseStripHeight;
    }
    return MakeRect(x, y, b.width() - i, h);
}

Rect TQNewTableViewCellView::frameForCollapseButton() const { return MakeRect(0, 0, width(), kCollapseStripHeight); }

void TQNewTableViewCellView::setWidgetFrame(QWidget* widget, const Rect& frame) {
    // toAlignedRect rounds outwards, so a fractional frame is covered whole: an extent from 0.5 to
    // 20.5 becomes 0 to 21.
    widget->setGeometry(convertRectToWidget(frame).toAlignedRect());
}

// The count goes up on each call, even with no content. Content held out during a size transition
// is skipped and gets its frame when the mode ends.
void TQNewTableViewCellView::adjustContent() {
    ++layoutCount_;
    if (content_ && content_->parentWidget() == this) setWidgetFrame(content_, frameForContentView());
    if (collapseButton_) setWidgetFrame(collapseButton_, frameForCollapseButton());
}

bool TQNewTableViewCellView::isFocused() const {
    const QWidget* w = window();
    // A window that cannot become main skips this test and is judged by its focus alone.
    if (TQMainWindowTracker::canBecomeMain(w) && !TQMainWindowTracker::shared().isMainWindow(this)) return false;
    const TQNewTableViewWidget* table = enclosingNewTableView(this);
    // This is the window's own remembered focus widget, which stays set while another window is
    // active.
    const QWidget* focus = w ? w->focusWidget() : nullptr;
    if (!table || !focus) return false;
    // isAncestorOf does not count the widget itself, so a table that holds the focus directly is
    // compared separately.
    return table == focus || table->isAncestorOf(focus);
}

TQContextColor TQNewTableViewCellView::selectionColor() const {
    if (!isFocused()) return {0.831, 0.831, 0.831, 1};
    return useSystemSelectionColor_ ? TQAlternateSelectedControlColor() : kavritTableSelectionBackgroundColor();
}

// Replaces the context's current path and leaves the fill or stroke to the caller. With y up, it
// starts on the left side above the lower corner and runs along the bottom, up the right side and
// back over the top.
void TQNewTableViewCellView::addRoundRectPath(TQGraphicsContext& context) const {
    const Rect b = MakeRect(0, 0, width(), height());
    const Rect r = MakeRect(b.minX() + 0.5, b.minY() + 0.5, b.width(), b.height() - 1);
    const double x = r.minX(), y = r.minY(), w = r.width(), h = r.height(), k = kCardRadius;
    context.beginPath();
    context.moveTo(MakePoint(x, y + k));
    context.addArcToPoint(MakePoint(x, y), MakePoint(x + k, y), k);
    context.addArcToPoint(MakePoint(x + w, y), MakePoint(x + w, y + k), k);
    context.addArcToPoint(MakePoint(x + w, y + h), MakePoint(x + w - k, y + h), k);
    context.addArcToPoint(MakePoint(x, y + h), MakePoint(x, y), k);
    context.closePath();
}

// The dirty rectangle is ignored and the whole cell is painted. A card takes neither the hover nor
// the background colour, and on a plain row the hover replaces the background colour.
void TQNewTableViewCellView::drawRect(TQGraphicsContext& context, const Rect&) {
    const Rect b = MakeRect(0, 0, width(), height());
    if (type_ == 1) {
        context.setFillColor(white(236.0f / 255));
        context.fillRect(b);
        addRoundRectPath(context);
        context.setFillColor(white(1));
        context.fillPath();
    } else if (mouseOver_) {
        context.setFillColor(white(224.0f / 255));
        context.fillRect(b);
    } else if (backgroundColor_) {
        context.setFillColor(*backgroundColor_);
        context.fillRect(b);
    }
    if (selected_) {
        // A selected card gets an outline, while a plain row is filled over its hover or
        // background colour.
        if (type_ == 1) {
            addRoundRectPath(context);
            context.setStrokeColor(white(172.0f / 255));
            context.setLineWidth(1);
            context.strokePath();
        } else {
            context.setFillColor(selectionColor());
            context.fillRect(b);
        }
    }
    if (!cachedContent_.isNull()) {
        const Rect content = frameForContentView();
        const double dpr = cachedContent_.devicePixelRatio();
        // The image size is in pixels, so 200 pixels at a ratio of 2 take 100 units.
        const Size size = MakeSize(cachedContent_.width() / dpr, cachedContent_.height() / dpr);
        // The picture hangs from the top edge, so it keeps still there while the row height
        // changes. One 40 high starts at y 60 in a row of 100 and at -10 in a row of 30, where its
        // lower part is cut off.
        TQInterfaceImage::fromQImage(cachedContent_, dpr)
            .drawAtPoint(context, MakePoint(content.minX(), b.maxY() - size.height));
    }
    if (separatorWidth_ > 0) {
        context.setStrokeColor(separatorColor_.value_or(kLightGrey));
        context.setLineWidth(1);
        // The stroke adds half a unit on each side. Width 1 gives a rectangle of height 0, a
        // single line filling y 0 to 1; width 3 gives an outline that reaches from 0 to 3.
        context.strokeRect(MakeRect(b.minX() + 0.5, 0.5, b.width() - 1, separatorWidth_ - 1));
    }
}

QImage TQNewTableViewCellView::imageForDragging() { return grab().toImage(); }

void TQNewTableViewCellView::setSizeTransitionMode(bool on) {
    if (!content_ || on == sizeTransitionMode()) return;
    if (on) {
        // The picture is taken while the content is still visible and in its place, before it is
        // hidden and detached.
        cachedContent_ = content_->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        content_->hide();
        content_->setParent(nullptr);
    } else {
        cachedContent_ = QImage();
        // Content that found another parent in the meantime is not taken back. Otherwise its frame
        // is computed afresh, since the cell may have been resized while the content was out.
        if (!content_->parentWidget()) {
            content_->setParent(this);
            setWidgetFrame(content_, frameForContentView());
            content_->show();
        }
    }
    update();
}

void TQNewTableViewCellView::resizeEvent(QResizeEvent* event) {
    TQView::resizeEvent(event);
    adjustContent();
}

void TQNewTableViewCellView::enterEvent(QEnterEvent* event) {
    // The flag is tested here and not in setMouseOver, so callers can still set the highlight
    // themselves while tracking is off.
    if (mouseOverEnabled_) setMouseOver(true);
    TQView::enterEvent(event);
}

void TQNewTableViewCellView::mousePressEvent(QMouseEvent* event) { event->ignore(); }

void TQNewTableViewCellView::leaveEvent(QEvent* event) {
    if (mouseOverEnabled_) setMouseOver(false);
    TQView::leaveEvent(event);
}

}  // namespace kavrit
