#include "app/controls/TQPageSetupPanels.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace kavrit {

// The new values are stored before pageChanged runs, so an override that reads paperSize() or
// landscape() gets the new paper.
void TQPageWidget::setPageSize(const TQPageWidgetPaper& paper) {
    if (paper.paperSize == paperSize_ && paper.landscape == landscape_ && paper.innerSideOnLeft == innerSideOnLeft_ &&
        paper.reduceInnerSide == reduceInnerSide_)
        return;
    paperSize_ = paper.paperSize;
    landscape_ = paper.landscape;
    innerSideOnLeft_ = paper.innerSideOnLeft;
    reduceInnerSide_ = paper.reduceInnerSide;
    pageChanged(TQPageWidgetChange::placement);
}

void TQPageWidget::setPageType(std::int32_t type) {
    if (type == pageType_) return;
    pageType_ = type;
    pageChanged(TQPageWidgetChange::pageType);
}

void TQPageWidget::setSpreadPartAttributes(Ref<const TQSpreadPartAttributes> attributes, const TQPageMargins& margins) {
    // The pointer test also covers two nulls; a null against a set value counts as different. Two
    // separate objects with equal content count as the same, so setting them again causes no
    // repaint.
    const bool sameAttributes =
        attributes == attributes_ || (attributes && attributes_ && attributes->isEqual(*attributes_));
    if (sameAttributes && TQPageMarginsEqual(margins, margins_)) return;
    attributes_ = std::move(attributes);
    margins_ = margins;
    pageChanged(TQPageWidgetChange::values);
}

class TQPageOutlineWidget::View final : public QWidget {
public:
    explicit View(TQPageOutlineWidget& picture) : picture_(picture) {
        setObjectName(QStringLiteral("pageOutline"));
        setMinimumSize(120, 160);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF page = picture_.pageRect();
        // The page is empty when the paper has no size or the view is too small; nothing is drawn
        // then, and the bands below need not handle an empty page.
        if (page.isEmpty()) return;
        painter.fillRect(page, Qt::white);
        painter.setPen(QPen(QColor(90, 90, 90), 1));
        painter.drawRect(page);
        const QRectF text = picture_.textRect();
        const TQSpreadPartAttributes* part = picture_.spreadPartAttributes().get();
        const auto band = [&](bool on, bool header) {
            if (!on) return;
            // A band is a sixth of the text height, at most 12: a text area 60 high gives 10, one
            // 120 high gives 12. It lies outside the text area with a gap of 2.
            const double h = std::min(12.0, text.height() / 6);
            const QRectF r = header ? QRectF(text.left(), text.top() - h - 2, text.width(), h)
                                    : QRectF(text.left(), text.bottom() + 2, text.width(), h);
            painter.fillRect(r, QColor(225, 232, 242));
        };
        if (part) {
            // A flag that is absent counts as off, hence the test before boolValue().
            band(part->hasHeader() && part->hasHeader()->boolValue(), true);
            band(part->hasFooter() && part->hasFooter()->boolValue(), false);
        }
        painter.setPen(QPen(QColor(120, 140, 180), 1, Qt::DashLine));
        painter.drawRect(text);
        // The inner side, where the pages are bound.
        painter.setPen(QPen(QColor(90, 90, 90), 2));
        // The pen is 2 wide and centred on x, so moving it 1 inwards keeps the whole line within
        // the page.
        const double x = picture_.innerSideOnLeft() ? page.left() + 1 : page.right() - 1;
        painter.drawLine(QPointF(x, page.top()), QPointF(x, page.bottom()));
    }

private:
    TQPageOutlineWidget& picture_;
};

TQPageOutlineWidget::TQPageOutlineWidget(TQPageWidgetOwner& owner) : TQPageWidget(owner) {}

// Once a parent has taken the view, that parent deletes it. If it already has, the QPointer reads
// null and nothing is deleted twice.
TQPageOutlineWidget::~TQPageOutlineWidget() {
    if (view_ && !view_->parent()) delete view_.data();
}

QWidget* TQPageOutlineWidget::view() {
    // Made on first use without a parent; made again if a parent has destroyed the earlier one.
    if (!view_) view_ = new View(*this);
    return view_;
}

// The kind of change does not matter here, because painting recomputes everything from the stored
// state.
void TQPageOutlineWidget::pageChanged(TQPageWidgetChange) {
    if (view_) view_->update();
}

// Fits the paper into the view with 8 units free on each side and keeps its proportions. For A4
// portrait in a 120 x 160 view the scales are 104 / 595 = 0.175 and 144 / 842 = 0.171; the smaller
// wins, giving a page of about 102 x 144 at (9, 8).
QRectF TQPageOutlineWidget::pageRect() const {
    Size paper = paperSize();
    if (landscape()) std::swap(paper.width, paper.height);
    if (!view_ || paper.width <= 0 || paper.height <= 0) return {};
    const double inset = 8;
    const double scale =
        std::min((view_->width() - 2 * inset) / paper.width, (view_->height() - 2 * inset) / paper.height);
    // Reached when the view is 16 units or less in either direction, where the insets leave no
    // room.
    if (scale <= 0) return {};
    const QSizeF size(paper.width * scale, paper.height * scale);
    // A page of a spread lies against the other at its inner side.
    double left = (view_->width() - size.width()) / 2;
    // With the inner side on the left the page starts at 0, otherwise it ends at the view's right
    // edge; the inset is given up on that side only.
    if (reduceInnerSide()) left = innerSideOnLeft() ? 0 : view_->width() - size.width();
    return {QPointF(left, (view_->height() - size.height()) / 2), size};
}

QRectF TQPageOutlineWidget::textRect() const {
    const QRectF page = pageRect();
    Size paper = paperSize();
    // Must match the swap in pageRect, since the scale is recovered below by dividing the drawn
    // width by this paper width.
    if (landscape()) std::swap(paper.width, paper.height);
    if (page.isEmpty()) return {};
    const double scale = page.width() / paper.width;
    const TQPageMargins& m = pageMargins();
    // Without facing pages the margins are left and right.
    const bool innerLeft = !m.facingPages || innerSideOnLeft();
    // With facing pages, an inner margin of 72, an outer of 36 and the inner side on the right,
    // the left margin is 36 and the right 72, before scaling.
    const double left = (innerLeft ? m.innerOrLeft : m.outerOrRight) * scale;
    const double right = (innerLeft ? m.outerOrRight : m.innerOrLeft) * scale;
    // adjusted() adds to the edges, so the right and bottom margins are negated to move those
    // edges inwards.
    return page.adjusted(left, m.top * scale, -right, -m.bottom * scale);
}

Hook<TQPageWidgetMaker>& TQPageWidgetMakerHook() {
    // Built on the first call, so binding does not depend on the initialisation order of other
    // static objects.
    static Hook<TQPageWidgetMaker> hook("TQPageWidgetMakerHook");
    return hook;
}

std::unique_ptr<TQPageWidget> TQMakePageWidget(TQPageWidgetOwner& owner) {
    if (const TQPageWidgetMaker maker = TQPageWidgetMakerHook().get()) return maker(owner);
    return std::make_unique<TQPageOutlineWidget>(owner);
}

TQPlaceholderSpreadPartController::~TQPlaceholderSpreadPartController() {
    // A view no tab took is the controller's.
    if (view_ && !view_->parent()) delete view_.data();
}

QWidget* TQPlaceholderSpreadPartController::view() {
    if (!view_) view_ = new QWidget;
    return view_;
}

// Only records the values; the view stays empty and is not repainted.
void TQPlaceholderSpreadPartController::setSpreadPartAttributes(Ref<const TQSpreadPartAttributes> attributes,
                                                                bool separateOddEven, bool enable) {
    attributes_ = std::move(attributes);
    separateOddEven_ = separateOddEven;
    enabled_ = enable;
}

Hook<TQSpreadPartControllerMaker>& TQSpreadPartControllerMakerHook() {
    static Hook<TQSpreadPartControllerMaker> hook("TQSpreadPartControllerMakerHook");
    return hook;
}

std::unique_ptr<TQSpreadPartAttributesUIController>
TQMakeSpreadPartController(TQSpreadPartAttributesUIControllerOwner& owner) {
    if (const TQSpreadPartControllerMaker maker = TQSpreadPartControllerMakerHook().get()) return maker(owner);
    return std::make_unique<TQPlaceholderSpreadPartController>(owner);
}

Hook<TQMarginsAndOrientationPanelMaker>& TQMarginsAndOrientationPanelMakerHook() {
    static Hook<TQMarginsAndOrientationPanelMaker> hook("TQMarginsAndOrientationPanelMakerHook");
    return hook;
}

Hook<TQLineNumberingAttributesPanelMaker>& TQLineNumberingAttributesPanelMakerHook() {
    static Hook<TQLineNumberingAttributesPanelMaker> hook("TQLineNumberingAttributesPanelMakerHook");
    return hook;
}

}  // namespace kavrit
