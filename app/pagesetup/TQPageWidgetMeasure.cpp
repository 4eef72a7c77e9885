/*
 * Lays page lengths out as labelled bars and turns presses, drags and keys on those bars into a
 * new pair of lengths for the owner. Data runs one way: the setters of the measure store frame,
 * page length, lengths and margins, then positionBars and adjustBars push them down into the three
 * bars. An edit runs the other way, from a bar or a drag through sendValueChangeOfBar to the
 * owner, and changes nothing here by itself: a bar's value moves only when adjustBars runs again.
 * Whatever sets a bar's frame or range, or changes its selection, also drops its uncommitted typed
 * text.
 */
#include "app/pagesetup/TQPageWidgetMeasure.h"

#include "app/pagesetup/TQPageWidgetGeometry.h"

#include "app/services/TQKeyEvent.h"
#include "app/services/TQView.h"

#include "render/TQStringDrawing.h"
#include "strikes/TQBaseImageAdditions.h"

#include "model/content/TQImageData.h"
#include "model/vocabulary/TQMeasureUnit.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

constexpr double kLabelSize = 9;
// Depth of ticks and hatch across the axis. The joining line of a T-bar is drawn 4 in and 1 thick,
// so it sits in the middle of these 9; change the three together.
constexpr double kBarThickness = 9;

TQInterfaceStringStyle labelStyle(bool selected) {
    TQInterfaceStringStyle style;
    style.size = kLabelSize;
    style.alignment = 1;
    // White, because drawInContext puts a black box behind the label of a selected bar.
    if (selected) style.color = TQColorValue::withRGBA(1, 1, 1, 1);
    return style;
}

// The hatch: a 3 x 3 cell whose diagonal squares (0, 0), (1, 1) and (2, 2) are painted.
TQFillPattern hatchPattern(TQRGBColor color) {
    TQPixelImage pixels(3, 3);
    // Clamped before scaling, so a component outside 0 to 1 cannot spill into the neighbouring
    // channel's bits; 0.5 becomes 127.5 and rounds to 128.
    const auto channel = [](double c) { return std::uint32_t(std::lround(std::clamp(c, 0.0, 1.0) * 255)); };
    const std::uint32_t ink = 0xFF000000u | channel(color.Red) << 16 | channel(color.Green) << 8 | channel(color.Blue);
    // Rows from the top: y up puts (0, 0) on the last row.
    for (int i = 0; i < 3; ++i) pixels.row(2 - i)[i] = ink;
    const TQImage image(std::move(pixels), MakeSize(3, 3));
    return fillPatternWithImage(image, MakeRect(0, 0, 3, 3));
}

}  // namespace

// ---- TQMeasureBar

TQMeasureBar::TQMeasureBar(bool isT, bool horizontal, TQRGBColor patternColor, TQPageWidgetMeasure& owner)
    : owner_(owner), isT_(isT), horizontal_(horizontal), patternColor_(patternColor),
      hatch_(hatchPattern(patternColor)), formatter_(TQMeasureUnit::kPoints, false, false, 2, false) {}

// New geometry drops half-typed text, just as a new range does.
void TQMeasureBar::setFrame(const Rect& frame, double scale) {
    frame_ = frame;
    scale_ = scale;
    clearTyping();
}

void TQMeasureBar::setRange(TQFloatRange range, double value) {
    range_ = range;
    value_ = value;
    clearTyping();
}

// The early return matters: selectBar runs over all three bars, and a second click on the bar
// being typed in must not lose its text. Text of a bar that is deselected is dropped, not
// committed.
void TQMeasureBar::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    clearTyping();
}

QString TQMeasureBar::valueString() const {
    if (typedString_) return *typedString_;
    // Narrowed to single precision first, so rounding noise from the layout sums does not reach
    // the label: 71.99999999999 prints as 72.
    return formatter_.stringForPointValue(double(float(value_)));
}

// The range is in page points along the axis and the frame in view coordinates. With a scale of
// 0.5 and a horizontal frame starting at x = 10, the range {72, 144} begins at 10 + 36 = 46 and is
// 72 wide.
Rect TQMeasureBar::barRect() const {
    Rect r = horizontal_ ? MakeRect(frame_.origin.x + range_.location * scale_, frame_.origin.y, range_.length * scale_,
                                    frame_.size.height)
                         : MakeRect(frame_.origin.x, frame_.origin.y + range_.location * scale_, frame_.size.width,
                                    range_.length * scale_);
    // A bar without extent is left unrounded; it still has a position, on which valueRect centres
    // the label.
    if (r.size.width > 0 && r.size.height > 0) r = TQIntegralRect(r);
    return r;
}

// The label's box, centred on the bar and free to stick out of a short one. It is also the area
// that takes clicks, so its size has to follow the text as it is typed.
Rect TQMeasureBar::valueRect() const {
    const QString text = valueString();
    // The null test forces the first measurement, since an empty text would compare equal to the
    // null string the cache starts with.
    if (text != labelText_ || labelText_.isNull()) {
        labelText_ = text;
        // Measured in the unselected style whatever the state: the selected one differs in colour
        // alone, so the cached size serves both.
        labelSize_ = sizeWithSystemFont(text, labelStyle(false));
    }
    const double w = std::ceil(labelSize_.width), h = std::ceil(labelSize_.height);
    const Rect b = barRect();
    return MakeRect(std::floor(b.midX() - w / 2), std::floor(b.midY() - h / 2), w, h);
}

void TQMeasureBar::drawInContext(TQGraphicsContext& context) const {
    const Rect b = barRect(), r = valueRect();
    const double barLength = horizontal_ ? b.size.width : b.size.height;
    const double labelLength = horizontal_ ? r.size.width : r.size.height;
    const double barStart = horizontal_ ? b.origin.x : b.origin.y;
    const double labelStart = horizontal_ ? r.origin.x : r.origin.y;
    const double across = horizontal_ ? b.origin.y : b.origin.x;
    // A stretch along the axis, thick across it from an offset.
    const auto band = [&](double start, double length, double offset, double thickness) {
        return horizontal_ ? MakeRect(start, across + offset, length, thickness)
                           : MakeRect(across + offset, start, thickness, length);
    };
    // There must be room for the label and a tick of 1 at either end, else the label stands alone.
    // With a label 20 long, a bar of 21 draws no bar, one of 22 just the two ticks, and one of 30
    // the ticks plus a line of 4 on each side of the label.
    if (barLength >= labelLength + 2) {
        const TQGraphicsStateScope scope(context);
        if (isT_) {
            context.setFillColor({1, 0, 0, 1});
            std::vector<Rect> parts{band(barStart, 1, 0, kBarThickness)};
            if (barLength > labelLength + 2) {
                parts.push_back(band(barStart + 1, labelStart - (barStart + 1), 4, 1));
                const double labelEnd = labelStart + labelLength;
                parts.push_back(band(labelEnd, barStart + barLength - 1 - labelEnd, 4, 1));
            }
            parts.push_back(band(barStart + barLength - 1, 1, 0, kBarThickness));
            context.fillRects(parts.data(), parts.size());
        } else {
            context.setFillPattern(hatch_);
            // The hatch stops at both edges of the label, so the number is not printed over it.
            const double labelEnd = labelStart + labelLength;
            const Rect parts[] = {band(barStart, labelStart - barStart, 0, kBarThickness),
                                  band(labelEnd, barStart + barLength - labelEnd, 0, kBarThickness)};
            context.fillRects(parts, 2);
        }
    }
    if (selected_) {
        const TQGraphicsStateScope scope(context);
        context.setFillColor({0, 0, 0, 1});
        context.fillRect(r);
    }
    drawStringInRect(valueString(), r, &context, labelStyle(selected_));
}

// False means the key was not for this bar, which lets the measure try the next one. Characters
// are tested in order: arrows, digits and separators, delete, then Return and Enter.
bool TQMeasureBar::keyDown(const TQKeyEvent& event) {
    if (!selected_ || event.characters.isEmpty()) return false;
    const char16_t c = event.characters.at(0).unicode();
    const bool arrow = c >= kTQUpArrowFunctionKey && c <= kTQRightArrowFunctionKey;
    // Typed text is committed before the step, so the step starts from value_ as the owner has
    // left it by then. An arrow across the bar's axis commits too, but leaves count at 0 and ends
    // in the beep at the bottom.
    if (arrow) flushTyping();
    std::int64_t count = 0;
    if (!horizontal_ && c == kTQUpArrowFunctionKey) count = 1;
    if (!horizontal_ && c == kTQDownArrowFunctionKey) count = -1;
    if (horizontal_ && c == kTQRightArrowFunctionKey) count = 1;
    if (horizontal_ && c == kTQLeftArrowFunctionKey) count = -1;
    // Growth of a centred body is taken from both sides, so a double step moves each side by about
    // a single one.
    if (isComplement_) count *= 2;
    if (count != 0) {
        const double next = std::max(0.0, TQMeasureUnit::incrementPointValue(value_, count, !isComplement_));
        // Nothing is sent when the length stays put, as with the down arrow at 0, yet the key
        // still counts as taken.
        if (next != value_) owner_.sendValueChangeOfBar(*this, next);
        return true;
    }
    // Characters are collected unchecked, and both separators are let in; whether the text is a
    // number is decided in flushTyping. The first one replaces the printed value.
    if ((c >= u'0' && c <= u'9') || c == u',' || c == u'.') {
        if (!typedString_) typedString_ = QString();
        typedString_->append(QChar(c));
        owner_.refreshRendering();
        return true;
    }
    // A refused key beeps and is taken all the same, so a dialog's default button never fires.
    if (c == 0x7F) {
        if (!typedString_) {
            TQSystemBeep();
            return true;
        }
        typedString_->chop(1);
        // Text deleted to nothing becomes no text at all: the label shows the value again, and a
        // following Return beeps instead of parsing an empty string.
        if (typedString_->isEmpty()) typedString_.reset();
        owner_.refreshRendering();
        return true;
    }
    if (c == kTQEnterCharacter || c == u'\r') {
        if (!typedString_) {
            TQSystemBeep();
            return true;
        }
        flushTyping();
        return true;
    }
    TQSystemBeep();
    return true;
}

// Does nothing without typed text, so callers need not check. Zero is an accepted length.
void TQMeasureBar::flushTyping() {
    if (!typedString_) return;
    ObjectRef parsed;
    QString error;
    const bool read = formatter_.getObjectValue(&parsed, *typedString_, &error);
    const Number* number = read ? dynamic_cast<const Number*>(parsed.get()) : nullptr;
    // Cleared after parsing, which still reads it, and before the owner is told, so a redraw
    // caused by the edit already prints the value.
    typedString_.reset();
    if (!number || number->doubleValue() < 0) {
        // A typo keeps the length: nothing reaches the owner.
        TQSystemBeep();
        owner_.refreshRendering();
        return;
    }
    owner_.sendValueChangeOfBar(*this, number->doubleValue());
    // Needed even after a successful send: the owner may keep the old lengths, and the label must
    // still change from the typed text back to the value.
    owner_.refreshRendering();
}

// ---- TQPageWidgetMeasure

TQPageWidgetMeasure::TQPageWidgetMeasure(bool horizontal, bool alignToStart, TQRGBColor patternColor,
                                         TQPageWidgetElementOwner& owner)
    : owner_(owner), horizontal_(horizontal),
      alignToStart_(alignToStart), bars_{TQMeasureBar(true, horizontal, patternColor, *this),
                                         TQMeasureBar(false, horizontal, patternColor, *this),
                                         TQMeasureBar(true, horizontal, patternColor, *this)} {
    // The type starts as StartT and setType ignores an unchanged type, so the bars have to be
    // configured once here. Each bar holds a reference to this measure, which therefore must stay
    // at its address.
    configureBarsToType();
}

void TQPageWidgetMeasure::setType(TQPageWidgetMeasureType type) {
    if (type == type_) return;
    type_ = type;
    configureBarsToType();
}

void TQPageWidgetMeasure::configureBarsToType() {
    // A new start bar: its selection and typing go.
    bars_[startBar].setSelected(false);
    bars_[startBar].clearTyping();
    // StartT and Start show the same bar and differ in this flag alone.
    bars_[startBar].setIsT(type_ != TQPageWidgetMeasureType::Start);
    bars_[middleBar].setIsComplement(type_ == TQPageWidgetMeasureType::StartMiddleEnd);
    positionBars();
}

// The order counts: scale() needs both new members, and positionBars hands that scale to the bars
// before adjustBars sets ranges measured against the new page length.
void TQPageWidgetMeasure::setFrame(const Rect& frame, double pageLength) {
    frame_ = frame;
    pageLength_ = pageLength;
    positionBars();
    adjustBars();
}

double TQPageWidgetMeasure::scale() const {
    // Without a page length the scale is 0, which collapses the bars and makes trackMouse ignore
    // moves.
    if (pageLength_ <= 0) return 0;
    return (horizontal_ ? frame_.size.width : frame_.size.height) / pageLength_;
}

void TQPageWidgetMeasure::setFirstMeasure(double first, double second, double effectiveLimit) {
    firstMeasure_ = first;
    secondMeasure_ = second;
    effectiveLimit_ = effectiveLimit;
    adjustBars();
}

void TQPageWidgetMeasure::setStartMargin(double startMargin, double endMargin) {
    startMargin_ = startMargin;
    endMargin_ = endMargin;
    adjustBars();
}

void TQPageWidgetMeasure::setAlignToStart(bool alignToStart) {
    alignToStart_ = alignToStart;
    adjustBars();
}

void TQPageWidgetMeasure::positionBars() {
    for (TQMeasureBar& b : bars_) b.setFrame(frame_, scale());
}

// Computes each bar's range. Aligned to the start on a page of 792 with lengths 72 and 90 and no
// margins, the bars get {0, 72}, {72, 630} and {702, 90}. A limit of 60 shortens the outer two to
// 60 while their labels go on saying 72 and 90.
void TQPageWidgetMeasure::adjustBars() {
    const auto limited = [&](double v) { return effectiveLimit_ > 0 ? std::min(v, effectiveLimit_) : v; };
    const double first = limited(firstMeasure_), second = limited(secondMeasure_);
    if (alignToStart_) {
        const double middle = pageLength_ - first - second - startMargin_ - endMargin_;
        bars_[startBar].setRange({startMargin_, first}, firstMeasure_);
        bars_[middleBar].setRange({startMargin_ + first, middle}, middle);
        bars_[endBar].setRange({pageLength_ - endMargin_ - second, second}, secondMeasure_);
    } else {
        // Measured back from the far end: a length of 72 on a page of 612 without an end margin
        // gives {540, 72}.
        bars_[startBar].setRange({pageLength_ - endMargin_ - first, first}, firstMeasure_);
        bars_[middleBar].setRange({0, 0}, 0);
        // Not laid out, but it keeps its value, because an edit of the start bar sends that value
        // along as the second length.
        bars_[endBar].setRange({0, 0}, secondMeasure_);
    }
}

std::span<const TQPageWidgetMeasure::Bar> TQPageWidgetMeasure::visibleBarsOfType(TQPageWidgetMeasureType type) {
    // Static, because the returned span points into these arrays.
    static constexpr Bar start[] = {startBar}, startMiddle[] = {startBar, middleBar}, middleEnd[] = {middleBar, endBar},
                         middle[] = {middleBar}, all[] = {startBar, middleBar, endBar};
    switch (type) {
    case TQPageWidgetMeasureType::StartT:
    case TQPageWidgetMeasureType::Start: return start;
    case TQPageWidgetMeasureType::StartMiddle: return startMiddle;
    case TQPageWidgetMeasureType::MiddleEnd: return middleEnd;
    case TQPageWidgetMeasureType::Middle: return middle;
    case TQPageWidgetMeasureType::StartMiddleEnd: return all;
    }
    return {};
}

std::vector<TQMeasureBar*> TQPageWidgetMeasure::visibleBars() {
    std::vector<TQMeasureBar*> out;
    for (const Bar b : visibleBarsOfType(type_)) out.push_back(&bars_[b]);
    return out;
}

std::vector<const TQMeasureBar*> TQPageWidgetMeasure::visibleBars() const {
    std::vector<const TQMeasureBar*> out;
    for (const Bar b : visibleBarsOfType(type_)) out.push_back(&bars_[b]);
    return out;
}

// The label is what can be hit, not the bar around it. When labels of short bars overlap, the
// first in bar order wins, the same order hitTest uses.
TQMeasureBar* TQPageWidgetMeasure::getHitBar(Point point) {
    for (TQMeasureBar* b : visibleBars())
        if (b->valueRect().containsPoint(point)) return b;
    return nullptr;
}

void TQPageWidgetMeasure::selectBar(TQMeasureBar& bar) {
    for (TQMeasureBar& b : bars_) b.setSelected(&b == &bar);
}

// Finds out which bar was edited by its address, so the argument must be an element of bars_. An
// edit of an outer bar passes the other one's value through untouched; an edit of the middle is
// turned into the outer lengths that leave room for it.
void TQPageWidgetMeasure::sendValueChangeOfBar(const TQMeasureBar& bar, double value) {
    if (type_ == TQPageWidgetMeasureType::Middle) return;
    const double v = std::max(0.0, value);
    if (&bar == &bars_[startBar]) {
        owner_.setFirstMeasureValue(v, bars_[endBar].value(), *this);
        return;
    }
    if (&bar == &bars_[endBar]) {
        owner_.setFirstMeasureValue(bars_[startBar].value(), v, *this);
        return;
    }
    // Edits of the middle start from the lengths as drawn, limit included, cut to whole points.
    const double s = std::trunc(bars_[startBar].range().length), e = std::trunc(bars_[endBar].range().length);
    const double available = pageLength_ - startMargin_ - endMargin_;
    if (type_ == TQPageWidgetMeasureType::StartMiddle) {
        // With 792 available, a body of 600 makes the first length 192 and leaves the second as it
        // is.
        owner_.setFirstMeasureValue(std::max(0.0, std::trunc(available - v)), e, *this);
    } else if (type_ == TQPageWidgetMeasureType::MiddleEnd) {
        owner_.setFirstMeasureValue(s, std::max(0.0, std::trunc(available - v)), *this);
    } else if (type_ == TQPageWidgetMeasureType::StartMiddleEnd) {
        // The body stays centred: the halving and cutting leave what is over to the start side.
        const double m = std::min(available, v);
        // What is left to share out, negative when the body grows. With 792 available, sides of 72
        // and 90 and a body of 600 this is 30, and the sides become 87 and 105.
        const double d = std::trunc(available - s - e - m);
        const double s1 = std::max(0.0, s + double(std::int64_t(d) / 2));
        // Takes the whole remainder, the odd point included: a body of 601 leaves 29, so the start
        // gains 14 and the end 15.
        const double e1 = std::max(0.0, e + std::trunc(available - s1 - e - m));
        // Settles what the end could not give. Sides 90 and 10 with a body of 750 overshoot by 58:
        // the start drops to 61, the end stops at 0, and the missing 19 come off the start, giving
        // 42.
        const double s2 = s1 + std::trunc(available - s1 - e1 - m);
        owner_.setFirstMeasureValue(s2, e1, *this);
    }
}

void TQPageWidgetMeasure::drawInContext(TQGraphicsContext& context) {
    for (const TQMeasureBar* b : visibleBars()) b->drawInContext(context);
}

// Answers the area of the label under the point, 0 for a miss.
double TQPageWidgetMeasure::hitTest(Point point) const {
    for (const TQMeasureBar* b : visibleBars()) {
        const Rect r = b->valueRect();
        if (r.containsPoint(point)) return NSRectArea(r);
    }
    return 0;
}

void TQPageWidgetMeasure::trackMouse(const TQMouseEvent& event) {
    TQView& view = owner_.pictureView();
    const Point click = view.convertPointFromWindow(event.locationInWindow);
    TQMeasureBar* bar = getHitBar(click);
    if (!bar) return;
    selectBar(*bar);
    owner_.deselectAllButMe(*this);
    owner_.refreshRenderingForMeasure(*this);
    // Start value, press point and scale are taken once, and each move is worked out from them, so
    // changes made during the drag do not add up. From 72 at a scale of 0.5, moving up by 10 gives
    // 92. The closure refers to these locals and must not outlive this call.
    const double start = bar->value();
    const double s = scale();
    // Up makes a length longer, along either axis.
    TQTrackPageWidgetMouse(view, [&](Point p) {
        if (s > 0) sendValueChangeOfBar(*bar, start + (p.y - click.y) / s);
    });
}

void TQPageWidgetMeasure::resetSelection() {
    // Covers the bars the type hides as well; typed text goes without being committed.
    for (TQMeasureBar& b : bars_) b.setSelected(false);
}

// Unselected bars decline, so the key reaches the selected one if it is visible.
bool TQPageWidgetMeasure::keyDown(const TQKeyEvent& event) {
    for (TQMeasureBar* b : visibleBars())
        if (b->keyDown(event)) return true;
    return false;
}

}  // namespace kavrit
