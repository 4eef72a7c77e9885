/*
 * Shows one laid-out sample per list level and lets the mouse or the arrow keys pick one. Changes
 * of owner or style go through refresh to setupStrikes, which builds the sample boxes and then
 * calls positionStrikesAndAdjustFrame to stack them and size the view. Boxes are stored without
 * the spare height; strikeOffsets_ holds it, and drawing, hit testing and sampleRect each have to
 * apply it. Selection and focus changes only repaint, as they do not affect the layout.
 */
#include "app/styleui/TQListAttributesEditorView.h"

#include "app/styleui/StyleUITr.h"

#include "layout/TQSingleFrameLayoutEngine.h"

#include "model/styles/TQListLevel.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/TQSpecialStrings.h"
#include "platform/graphics/TQGraphicsStateScope.h"
#include "strikes/TQHooterColumn.h"

#include <QKeyEvent>
#include <QPalette>
#include <QScrollArea>

#include <cmath>

namespace kavrit {

namespace {

// Takes two opposite corners in either order. A conversion between y-down and y-up coordinates
// swaps top and bottom, so plain subtraction could give a negative height.
Rect spanning(Point a, Point b) {
    return MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

}  // namespace

TQListAttributesEditorView::TQListAttributesEditorView(QWidget* parent) : TQView(parent) {
    setObjectName(QStringLiteral("attributesEditor"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the background of an opaque widget, so drawRect has to fill the whole
    // bounds itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TQListAttributesEditorView::~TQListAttributesEditorView() = default;

QStringList TQListAttributesEditorView::levelNames() {
    return {StyleUITr::tr("Level one"),   StyleUITr::tr("Level two"),   StyleUITr::tr("Level three"),
            StyleUITr::tr("Level four"),  StyleUITr::tr("Level five"),  StyleUITr::tr("Level six"),
            StyleUITr::tr("Level seven"), StyleUITr::tr("Level eight"), StyleUITr::tr("Level nine")};
}

void TQListAttributesEditorView::setOwner(TQListAttributesEditorViewOwner* owner) {
    owner_ = owner;
    // Without an owner or a style set, the character and paragraph styles taken earlier stay. With
    // a set, its defaults replace styles given through setCharacterStyle or setParagraphStyle.
    const TQStyleSet* set = owner ? owner->listStyleSet() : nullptr;
    if (set) {
        characterStyle_ = TQStyleCast<const TQCharacterStyle>(ObjectRef(set->getDefaultCharacterStyle(true)));
        paragraphStyle_ = TQStyleCast<const TQParagraphStyle>(ObjectRef(set->getDefaultParagraphStyle(true)));
    }
    refresh();
}

void TQListAttributesEditorView::setSelectedLevel(std::uint64_t level) {
    // The range test also serves the stepping methods: from 8, Down asks for 9; from 0, Up wraps
    // the unsigned value to its maximum. Both are refused, so the selection stops at the ends.
    if (level >= kLevelCount || level == selectedLevel_) return;
    selectedLevel_ = level;
    if (owner_) owner_->selectedLeveleChanged();
    update();
}

void TQListAttributesEditorView::refresh() {
    setupStrikes();
    update();
}

void TQListAttributesEditorView::setCharacterStyle(Ref<const TQCharacterStyle> style) {
    characterStyle_ = std::move(style);
    refresh();
}

void TQListAttributesEditorView::setParagraphStyle(Ref<const TQParagraphStyle> style) {
    paragraphStyle_ = std::move(style);
    refresh();
}

void TQListAttributesEditorView::setIsFocused(bool focused) {
    if (focused == isFocused_) return;
    isFocused_ = focused;
    update();
}

// Uses the nearest scroll area's viewport rather than this view's own size, because the own size
// is derived from this result. Outside a scroll area the view's size is all there is.
Size TQListAttributesEditorView::enclosingContentSize() const {
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(up))
            return MakeSize(scroll->viewport()->width(), scroll->viewport()->height());
    return MakeSize(width(), height());
}

void TQListAttributesEditorView::setupStrikes() {
    // Measured first: the sample width here and the frame height in positionStrikesAndAdjustFrame
    // both come from this size.
    enclosingSize_ = enclosingContentSize();
    samples_.clear();
    const TQListStyle* list = owner_ ? owner_->listStyle() : nullptr;
    if (list) {
        const QStringList names = levelNames();
        // A viewport 300 wide gives samples 288 wide; one narrower than the inset still gives a
        // width of 1, never zero or less.
        const double width = std::max(1.0, enclosingSize_.width - kWidthInset);
        for (std::uint64_t n = 0; n < kLevelCount; ++n) {
            auto attributes = Dictionary::make();
            attributes->setObjectForKey(ObjectRef(list), kListStyleKey);
            // List levels count from 1 while samples_ and selectedLevel_ count from 0, so
            // samples_[0] is laid out at level 1.
            attributes->setObjectForKey(ObjectRef(TQListLevel::listLevelWithValue(std::int32_t(n + 1))), kListLevel);
            if (characterStyle_) attributes->setObjectForKey(characterStyle_, kCharacterStyleKey);
            if (paragraphStyle_) attributes->setObjectForKey(paragraphStyle_, xml_paragraph_style);
            if (const TQParagraphDirection* direction = owner_->paragraphDirection())
                attributes->setObjectForKey(ObjectRef(direction), xml_direction);
            const auto text = makeRef<AttributedString>(names[qsizetype(n)] + eotString(), attributes);
            const TQSingleFrameLayoutResult laid = TQSingleFrameLayoutEngine::layoutText(text, width, {});
            // The box takes the height the layout produced, so samples may differ in height. Its
            // origin is set afterwards, when the heights of the samples below it are known.
            samples_.push_back(makeRef<TQViewContainedStrikeBox>(MakeRect(0, 0, width, laid.frameHeight), this,
                                                                 laid.strike, TQWrappableInlines(laid.wrappableInlines),
                                                                 0));
        }
    }
    // Also run without a list, so that the frame shrinks to the viewport when the samples are
    // gone.
    positionStrikesAndAdjustFrame();
}

void TQListAttributesEditorView::positionStrikesAndAdjustFrame() {
    double y = kEdge;
    // Goes backwards because y points up: the last level is placed at the bottom edge first. With
    // nine samples 20 high, level nine sits at y 2 and level one at 162, and y ends at 182.
    for (auto it = samples_.rbegin(); it != samples_.rend(); ++it) {
        (*it)->setBoxOrigin(MakePoint(kSampleX, y));
        y += (*it)->box().size.height;
    }
    const double column = samples_.empty() ? 2 * kEdge : y + kEdge;
    const double height = enclosingSize_.height > column ? enclosingSize_.height : column;
    // Continuing that example, the column is 184; in a viewport 300 high the offset is 116, so
    // level one appears from 278 to 298, 2 below the top. When the column is the taller, the
    // offset is 0 and the view scrolls.
    strikeOffsets_ = height - column;
    const QSize size(int(std::ceil(enclosingSize_.width)), int(std::ceil(height)));
    if (this->size() != size) {
        // resize can deliver resizeEvent before it returns; the flag keeps that event from
        // starting another layout.
        laying_ = true;
        resize(size);
        laying_ = false;
    }
}

Rect TQListAttributesEditorView::sampleRect(std::size_t index) const {
    if (index >= samples_.size()) return {};
    Rect r = samples_[index]->box();
    // Returns the place where the sample is drawn, not the stored box, which lacks the offset.
    r.origin.y += strikeOffsets_;
    return r;
}

std::optional<std::uint64_t> TQListAttributesEditorView::hitTestLevel(Point point) const {
    // Removes the offset so the point can be compared with the stacked heights; a negative result
    // lies in the spare height. x is not tested, so a click beside a sample still selects it.
    const double y = point.y - strikeOffsets_;
    if (y < 0) return std::nullopt;
    double bottom = kEdge;
    for (std::size_t i = samples_.size(); i-- > 0;) {
        const double h = samples_[i]->box().size.height;
        // The bottom edge belongs to the sample and the top edge does not, so a shared edge hits
        // just one. With samples 20 high, y 22 is index 7, not 8.
        if (bottom <= y && y < bottom + h) return i;
        bottom += h;
    }
    return std::nullopt;
}

// Goes through global coordinates, so the two widgets need not be related.
Rect TQListAttributesEditorView::containerRectInView(const QWidget& view) const {
    const Rect local = MakeRect(kSampleX, 0, std::max(0.0, enclosingSize_.width - kWidthInset), height());
    const QRectF inWidget = convertRectToWidget(local);
    const QPointF topLeft = view.mapFromGlobal(mapToGlobal(inWidget.topLeft()));
    if (const auto* other = qobject_cast<const TQView*>(&view)) {
        const Point a = other->convertPointFromWidget(topLeft);
        const Point b = other->convertPointFromWidget(topLeft + QPointF(inWidget.width(), inWidget.height()));
        return spanning(a, b);
    }
    // A plain widget has y down, so the rectangle is flipped by hand: in a view 100 high, a top at
    // 30 and a height of 50 give a y of 20.
    return MakeRect(topLeft.x(), view.height() - topLeft.y() - inWidget.height(), inWidget.width(), inWidget.height());
}

void TQListAttributesEditorView::drawRect(TQGraphicsContext& context, const Rect&) {
    const Rect bounds = MakeRect(0, 0, width(), height());
    context.setFillColor({1, 1, 1, 1});
    context.fillRect(bounds);
    const TQGraphicsStateScope state(context);
    context.setTextMatrix(AffineTransform{});
    // From here on the stored boxes can be used as they are; the state scope above undoes the
    // shift at the end.
    context.translateCTM(0, strikeOffsets_);
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        const TQViewContainedStrikeBox& sample = *samples_[i];
        if (i == selectedLevel_) {
            if (isFocused_) {
                const QColor c = palette().color(QPalette::Active, QPalette::Highlight);
                context.setFillColor({c.redF(), c.greenF(), c.blueF(), 1});
            } else {
                context.setFillColor({kUnfocusedGrey, kUnfocusedGrey, kUnfocusedGrey, 1});
            }
            // Filled before the strikes are drawn, or it would cover the sample's text.
            context.fillRect(sample.box());
        }
        if (!sample.strikes()) continue;
        // The view's bounds seen from the sample's origin, matching the translations below. A box
        // at (10, 162) with offset 116 gives an origin of (-10, -278).
        const Rect local = MakeRect(-sample.box().origin.x, -sample.box().origin.y - strikeOffsets_, bounds.size.width,
                                    bounds.size.height);
        {
            const TQGraphicsStateScope background(context);
            context.translateCTM(sample.box().origin.x, sample.box().origin.y);
            sample.strikes()->drawStrikeBackgroundInContext(&context, local, 68, nullptr);
        }
        {
            const TQGraphicsStateScope text(context);
            context.translateCTM(sample.box().origin.x, sample.box().origin.y);
            sample.strikes()->drawStrikeInContext(&context, local, 5, nullptr);
        }
    }
}

void TQListAttributesEditorView::mouseDown(const TQMouseEvent& event) {
    setFocus(Qt::MouseFocusReason);
    // A click that hits no sample takes the focus but leaves the selection alone.
    if (const std::optional<std::uint64_t> level = hitTestLevel(convertPointFromWindow(event.locationInWindow)))
        setSelectedLevel(*level);
}

void TQListAttributesEditorView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up: decrementListLevel(); break;
    case Qt::Key_Down: incrementListLevel(); break;
    case Qt::Key_Tab: focusNextChild(); break;
    case Qt::Key_Backtab: focusPreviousChild(); break;
    // Returns without accepting, so the base class decides whether the key goes on to the parent.
    default: TQView::keyPressEvent(event); return;
    }
    event->accept();
}

void TQListAttributesEditorView::focusInEvent(QFocusEvent* event) {
    TQView::focusInEvent(event);
    setIsFocused(true);
}

void TQListAttributesEditorView::focusOutEvent(QFocusEvent* event) {
    TQView::focusOutEvent(event);
    setIsFocused(false);
}

// Compares widths because the samples' line layout depends on the width. laying_ excludes the
// resize made by positionStrikesAndAdjustFrame.
void TQListAttributesEditorView::resizeEvent(QResizeEvent* event) {
    TQView::resizeEvent(event);
    // A new viewport width lays the samples out again; the view's own sizing does not.
    if (!laying_ && enclosingContentSize().width != enclosingSize_.width) setupStrikes();
}

// ---- TQRenderingView

Point TQListAttributesEditorView::convertPointToView(Point point, const TQRenderingView* view) const {
    return convertPointToRenderingView(point, view);
}

Point TQListAttributesEditorView::convertPointFromView(Point point, const TQRenderingView* view) const {
    return convertPointFromRenderingView(point, view);
}

Rect TQListAttributesEditorView::convertRectToView(const Rect& rect, const TQRenderingView* view) const {
    return convertRectToRenderingView(rect, view);
}

Rect TQListAttributesEditorView::convertRectFromView(const Rect& rect, const TQRenderingView* view) const {
    return convertRectFromRenderingView(rect, view);
}

}  // namespace kavrit
