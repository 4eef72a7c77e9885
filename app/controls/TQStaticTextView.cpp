/*
 * Turns a text into one strike box and keeps the view high enough for it.
 * setKavritAttributedString stores a copy and calls flowText, which lays it out at the current
 * width and builds a new box; positionStrikeBox then sizes the view and places the box, and
 * drawRect renders what is there without any layout. textHeight_ carries the height from layout to
 * placing, so a new text or width has to go through flowText first.
 */
#include "app/controls/TQStaticTextView.h"

#include "layout/TQSingleFrameLayoutEngine.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace kavrit {
namespace {

constexpr std::uint32_t kStaticTextRenderOptions = 69;

QScrollArea* enclosingScrollArea(const QWidget* widget) {
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
    return nullptr;
}

// Window coordinates: y down from the window's top-left corner.
}  // namespace

TQStaticTextView::TQStaticTextView(QWidget* parent) : TQView(parent) {}

TQStaticTextView::~TQStaticTextView() = default;

void TQStaticTextView::adjustFrame() {
    // flowText is not called here and reads width(), so the layout follows the viewport's width
    // only when flowText runs after this.
    if (const QScrollArea* area = enclosingScrollArea(this)) resize(area->viewport()->size());
}

void TQStaticTextView::setKavritAttributedString(const Ref<const AttributedString>& text) {
    // The copy keeps later changes to the caller's string from making text_ differ from the box
    // already laid out.
    text_ = text ? makeRef<AttributedString>(*text) : nullptr;
    flowText();
}

void TQStaticTextView::flowText() {
    const double width = this->width() - 2 * horizontalMargin_;
    TQSingleFrameLayoutResult result;
    if (text_) result = TQSingleFrameLayoutEngine::layoutText(text_, width, {.doAutotitlesInTables = true});
    textHeight_ = result.frameHeight;
    // A box is made for null text too, from the default result, so the old text's box does not
    // stay on display.
    strikeBox_ = makeRef<TQViewContainedStrikeBox>(MakeRect(0, 0, width, result.frameHeight), this, result.strike,
                                                   std::move(result.wrappableInlines), 0);
    positionStrikeBox();
    update();
}

void TQStaticTextView::positionStrikeBox() {
    const QScrollArea* area = enclosingScrollArea(this);
    const double contentHeight = area ? area->viewport()->height() : 0;
    const double height = std::max(textHeight_ + 2 * verticalMargin_, contentHeight);
    // Rounded up so that the last fraction of a point has room: 40.3 of text with margins of 2
    // needs 44.3, which gives 45 without a scroll area and 300 in a viewport 300 high.
    resize(width(), int(std::ceil(height)));
    // Reads height(), so it must follow the resize. At height 300 with 40.3 of text the origin is
    // 257.7 and the box ends at 298, one margin short of the view's height.
    if (strikeBox_)
        strikeBox_->setBoxOrigin(MakePoint(horizontalMargin_, this->height() - textHeight_ - verticalMargin_));
}

void TQStaticTextView::drawRect(TQGraphicsContext& context, const Rect& dirtyRect) {
    if (!strikeBox_) return;
    const TQGraphicsStateScope state(context);
    context.setTextMatrix(AffineTransform{});
    strikeBox_->renderInRect(dirtyRect, &context, kStaticTextRenderOptions, nullptr);
}

Point TQStaticTextView::convertPointToView(Point point, const TQRenderingView* view) const {
    return convertPointToRenderingView(point, view);
}

Point TQStaticTextView::convertPointFromView(Point point, const TQRenderingView* view) const {
    return convertPointFromRenderingView(point, view);
}

Rect TQStaticTextView::convertRectToView(const Rect& rect, const TQRenderingView* view) const {
    return convertRectToRenderingView(rect, view);
}

Rect TQStaticTextView::convertRectFromView(const Rect& rect, const TQRenderingView* view) const {
    return convertRectFromRenderingView(rect, view);
}

// toAlignedRect rounds outwards, so pixels the rectangle only partly covers are repainted as well.
void TQStaticTextView::setNeedsDisplayInRect(const Rect& rect) { update(convertRectToWidget(rect).toAlignedRect()); }

}  // namespace kavrit
