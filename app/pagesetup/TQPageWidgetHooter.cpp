/*
 * Shows the header or footer area of the page picture and turns clicks, drags and keys in it into
 * requests to its owners. The text is laid out on first need in page points, kept in strikeBox_
 * and drawn scaled and clipped into the area; new geometry, text or margins drop it, a new height
 * does not. Height, text and on or off go out through hooterOwner_, and the picture changes once
 * setHooterOn brings them back. The page geometry has to be set before that call, which limits the
 * margins against it. Turned off, the area shows a prompt, and a click opens the editor just the
 * same.
 */
#include "app/pagesetup/TQPageWidgetHooter.h"

#include "app/pagesetup/PageSetupTr.h"
#include "app/pagesetup/TQPageWidgetGeometry.h"

#include "app/services/TQKeyEvent.h"
#include "app/services/TQView.h"

#include "layout/TQNewPageModel.h"
#include "layout/TQSingleFrameLayoutEngine.h"
#include "maps/TQDummyAutotitleMap.h"
#include "render/TQStringDrawing.h"
#include "strikes/TQViewFeatureZone.h"

#include "model/vocabulary/TQDocumentInfo.h"
#include "model/vocabulary/TQMeasureUnit.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <cmath>

namespace kavrit {

namespace {

// In view points: the empty area keeps this height on the screen at any scale, as long as a third
// of the content height allows it.
constexpr double kEmptyHooterViewHeight = 30;
// Text on a transparent ground, for the screen (the render options of the picture's areas).
constexpr std::uint32_t kHooterRenderOptions = 69;

}  // namespace

TQPageWidgetHooter::TQPageWidgetHooter(bool isHeader, TQPageWidgetElementOwner& owner,
                                       TQPageWidgetHooterOwner& hooterOwner)
    : owner_(owner), hooterOwner_(hooterOwner), isHeader_(isHeader),
      closeButton_(QStringLiteral("annotation_bubble_reject"), owner) {
    // Replaces the image's size with 11 x 11; positionElements later moves the origin and keeps
    // this size.
    closeButton_.setFrame(MakeRect(0, 0, 11, 11));
    border_.setColor({101 / 255.0, 97 / 255.0, 148 / 255.0, 1});
}

TQPageWidgetHooter::~TQPageWidgetHooter() = default;

void TQPageWidgetHooter::setPageRectInView(const Rect& pageRect, Size pageSize, bool innerSideOnLeft) {
    pageRectInView_ = pageRect;
    pageSize_ = pageSize;
    innerSideOnLeft_ = innerSideOnLeft;
    // The kept layout holds a width and an origin worked out from the old page size.
    clearStrike();
    positionElements();
}

void TQPageWidgetHooter::setHooterOn(bool on, Ref<const AttributedString> text, double height, bool autoHeight,
                                     const TQPageMargins& margins) {
    const TQPageMargins limited = TQNewPageModel::limitPageMargins(margins, pageSize_);
    // The laid-out text depends on the text and the margins, not on the height: a drag of the
    // edge, handed back at every step, keeps it.
    const bool sameText = text_ == text || (text_ && text && text_->isEqualToAttributedString(*text));
    // Has to run before the new text and margins overwrite the ones it compares with.
    if (!sameText || !TQPageMarginsEqual(limited, margins_)) clearStrike();
    hooterOn_ = on;
    text_ = std::move(text);
    hooterHeight_ = height;
    autoHeight_ = autoHeight;
    margins_ = limited;
    positionElements();
}

Point TQPageWidgetHooter::scale() const {
    if (pageSize_.width <= 0 || pageSize_.height <= 0) return {};
    return MakePoint(pageRectInView_.width() / pageSize_.width, pageRectInView_.height() / pageSize_.height);
}

// Works in page points and converts to the view at the end; drawing, hit tests and the edge's
// place all rest on this rectangle.
Rect TQPageWidgetHooter::effectiveHooterRect() const {
    const Point s = scale();
    if (s.y <= 0) return {};
    // At a scale of 0.5 the empty area is 30 / 0.5 = 60 page points high.
    double h = hooterOn_ ? hooterHeight_ : kEmptyHooterViewHeight / s.y;
    // Caps what is shown and leaves hooterHeight_ as it is: with 670 points of content, a height
    // of 300 is drawn as 223.
    h = std::min(h, TQFloorInSinglePrecision(contentHeight() / 3));
    // With y up, a header hangs from the top of the content and a footer stands on its bottom.
    const double y = isHeader_ ? margins_.bottom + contentHeight() - h : margins_.bottom;
    Rect r = MakeRect(pageRectInView_.minX() + leftMargin() * s.x, pageRectInView_.minY() + y * s.y,
                      contentWidth() * s.x, h * s.y);
    if (r.height() > 0) r = TQIntegralRect(r);
    return r;
}

// Null when there is no text or the layout gives no strike; in both cases nothing is kept, and the
// next call tries again.
TQViewContainedStrikeBox* TQPageWidgetHooter::strikeBox() {
    if (strikeBox_ || !text_ || text_->length() == 0) return strikeBox_.get();
    TQDummyAutotitleMap map;
    TQSingleFrameLayoutResult result = TQSingleFrameLayoutEngine::layoutText(
        text_, contentWidth(),
        {.autotitleMap = &map, .variableProvider = this, .pageInfoProvider = this, .doAutotitlesInTables = true});
    if (!result.strike) return nullptr;
    strikeBox_ = makeRef<TQViewContainedStrikeBox>(MakeRect(0, 0, contentWidth(), result.frameHeight), nullptr,
                                                   std::move(result.strike), std::move(result.wrappableInlines), 0);
    // Uses the full laid-out height, not the shown one: header text starts at the top margin and
    // footer text ends at the bottom margin, whatever the area's height. A header 40 points high
    // on an 800 point page with a top margin of 60 gets y = 800 - 100 = 700.
    const double y = isHeader_ ? pageSize_.height - (margins_.top + result.frameHeight) : margins_.bottom;
    strikeBox_->setBoxOrigin(MakePoint(leftMargin(), y));
    return strikeBox_.get();
}

double TQPageWidgetHooter::fittingHooterHeight() {
    const TQViewContainedStrikeBox* box = strikeBox();
    // Rounded up to a whole point so that the last line is not cut; 0 without text.
    return box ? std::ceil(float(box->box().height())) : 0;
}

void TQPageWidgetHooter::positionElements() {
    const Rect r = effectiveHooterRect();
    // The button sits just above the area's top left corner, outside the rectangle, which is why
    // it needs a hit test of its own.
    closeButton_.setFrame({MakePoint(r.minX() + 3, r.maxY() + 3), closeButton_.frame().size});
    // The movable edge is the one facing the body text: the bottom of a header, the top of a
    // footer.
    border_.setStart(isHeader_ ? MakePoint(r.minX(), r.minY() + 0.5) : MakePoint(r.minX(), r.maxY() - 0.5), r.width(),
                     0, 0);
    // The border's hit test ignores this flag, so hitTest and trackMouse ask hooterOn_ themselves.
    border_.setEnabled(hooterOn_);
}

void TQPageWidgetHooter::setPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    owner_.setNeedsDisplay();
}

void TQPageWidgetHooter::setMouseOver(bool over) {
    if (over == mouseOver_) return;
    mouseOver_ = over;
    owner_.setNeedsDisplay();
}

void TQPageWidgetHooter::drawInContext(TQGraphicsContext& context) {
    const TQGraphicsStateScope scope(context);
    const Rect r = effectiveHooterRect();
    // The press is painted under the text and the button, the hover tint at the end over
    // everything.
    if (pressed_) {
        context.setFillColor({0, 0, 0, 0.2});
        context.fillRect(r);
    }
    if (hooterOn_) {
        if (TQViewContainedStrikeBox* box = strikeBox()) {
            // A scope of its own, because the close button after it is drawn in view coordinates
            // and must not inherit the page's scale or the clip.
            const TQGraphicsStateScope text(context);
            // The clip comes before the move and the scaling, since r is in view coordinates.
            context.clipToRect(r);
            context.translateCTM(pageRectInView_.minX(), pageRectInView_.minY());
            const Point s = scale();
            context.scaleCTM(s.x, s.y);
            context.setTextMatrix({});
            box->renderInRect(MakeRect(0, 0, pageSize_.width, pageSize_.height), &context, kHooterRenderOptions,
                              nullptr);
        }
        closeButton_.drawInContext(context);
    } else {
        const TQInterfaceStringStyle style{
            .size = 10, .color = TQColorValue::withRGBA(163 / 255.0, 160 / 255.0, 195 / 255.0, 1), .alignment = 1};
        const QString prompt =
            isHeader_ ? PageSetupTr::tr("Click to create header") : PageSetupTr::tr("Click to create footer");
        const double height = heightInWidth(prompt, r.width(), style);
        drawStringInRect(prompt, MakeRect(r.minX(), r.midY() - height / 2, r.width(), height), &context, style);
    }
    border_.drawInContext(context);
    if (mouseOver_) {
        context.setFillColor({0, 0, 0, 0.05});
        context.fillRect(r);
    }
}

double TQPageWidgetHooter::hitTest(Point point) const {
    // The button and the handle come before the area and answer with their own small sizes, 121
    // and 55 square points. While the header or footer is off, neither can be hit.
    if (hooterOn_ && closeButton_.frame().containsPoint(point)) return NSRectArea(closeButton_.frame());
    if (hooterOn_ && border_.hitTest(point)) return NSRectArea(border_.handleFrame());
    const Rect r = effectiveHooterRect();
    if (r.containsPoint(point)) return NSRectArea(r);
    return 0;
}

void TQPageWidgetHooter::sendValueChangeOfBorder(Point p, bool maySnap) {
    const Point s = scale();
    if (s.y <= 0) return;
    const Rect r = effectiveHooterRect();
    // The height in view points, measured from the edge that stays put: the top of a header, the
    // bottom of a footer.
    const double v = isHeader_ ? r.maxY() - (p.y + 0.5) : (p.y - 0.5) - r.minY();
    const double fitting = fittingHooterHeight();
    // The distance is compared in view points, so the pull feels the same at every scale. With a
    // fitting height of 80 at scale 0.5, a drag to between 37 and 43 view points snaps to 80 and
    // turns automatic height on.
    if (maySnap && std::abs(s.y * fitting - v) <= 3) return hooterOwner_.setHooterHeight(fitting, true, *this);
    // A free drag gives whole page points, not below 0, and turns automatic height off. There is
    // no upper limit here; effectiveHooterRect caps what is shown.
    hooterOwner_.setHooterHeight(TQRoundInSinglePrecision(std::max(0.0, v / s.y)), false, *this);
}

void TQPageWidgetHooter::trackMouse(const TQMouseEvent& event) {
    TQView& view = owner_.pictureView();
    const Point click = view.convertPointFromWindow(event.locationInWindow);
    // The parts are tried in the same order as in hitTest, so the click goes to the part that won
    // it.
    if (hooterOn_ && closeButton_.frame().containsPoint(click)) {
        // A press let go outside the button changes nothing.
        if (closeButton_.trackMouse(event)) hooterOwner_.turnOffHooter(*this);
        return;
    }
    if (hooterOn_ && border_.hitTest(click)) {
        border_.setSelected(true);
        owner_.setNeedsDisplay();
        owner_.deselectAllButMe(*this);
        // A double click on the handle fits the height to the text, with automatic height on, and
        // starts no drag.
        if (event.clickCount == 2) return hooterOwner_.setHooterHeight(fittingHooterHeight(), true, *this);
        const Point reference = border_.referencePoint();
        const Point offset = MakePoint(reference.x - click.x, reference.y - click.y);
        // The area keeps its height until the owner hands the new one back: each step is measured
        // against the same grab offset.
        TQTrackPageWidgetMouseEvents(view, [&](Point p, const TQMouseEvent& drag) {
            // Shift is read from each drag event, so pressing or releasing it during the drag
            // switches the snapping at once.
            sendValueChangeOfBorder(MakePoint(p.x + offset.x, p.y + offset.y),
                                    !(drag.modifierFlags & kTQEventShiftMask));
        });
        return;
    }
    setPressed(true);
    owner_.deselectAllButMe(*this);
    const Point up = TQTrackPageWidgetMouse(view, [&](Point p) { setPressed(effectiveHooterRect().containsPoint(p)); });
    setPressed(false);
    // The place of the release decides: dragging out and back in still opens the editor.
    if (effectiveHooterRect().containsPoint(up)) editHooter();
}

void TQPageWidgetHooter::editHooter() {
    TQHooterTextEditorDialog dialog(*this, owner_.pictureView().window());
    dialog.setIsHeader(isHeader_, pageSize_, margins_, innerSideOnLeft_);
    // An area without text is edited as an empty string, and the dialog starts from the stored
    // height, not the capped one on show.
    dialog.setHooterText(text_ ? *text_ : AttributedString(), hooterHeight_, autoHeight_);
    // A runner that has been set takes the place of the dialog's own run; either way, false means
    // nothing is sent.
    const bool saved = dialogRunner_ ? dialogRunner_(dialog) : dialog.run();
    if (!saved) return;
    hooterOwner_.setHooterText(dialog.hooterText(), dialog.hooterHeight(), dialog.autoHeight(), *this);
}

void TQPageWidgetHooter::setupTrackingAreas() {
    // The areas are about to be replaced, so a hover from the old ones must not leave the tint
    // standing.
    mouseOver_ = false;
    std::vector<TQHoverArea> areas;
    // While on, just the close button reacts to the pointer; while off, the whole area does, to
    // invite the click.
    if (hooterOn_)
        areas.push_back({closeButton_.frame(), &closeButton_});
    else
        areas.push_back({effectiveHooterRect(), this});
    owner_.setHoverAreas(*this, std::move(areas));
}

void TQPageWidgetHooter::mouseEntered(const TQHoverArea& area) {
    // Areas of other elements arrive here too and are passed over by comparing the object they
    // name.
    if (area.object == this || area.object == &closeButton_) area.object->setMouseOver(true);
}

void TQPageWidgetHooter::mouseExited(const TQHoverArea& area) {
    if (area.object == this || area.object == &closeButton_) area.object->setMouseOver(false);
}

bool TQPageWidgetHooter::keyDown(const TQKeyEvent& event) {
    if (!border_.selected() || event.characters.isEmpty()) return false;
    const char16_t c = event.characters.at(0).unicode();
    if (c != kTQUpArrowFunctionKey && c != kTQDownArrowFunctionKey) return false;
    const bool up = c == kTQUpArrowFunctionKey;
    // The edge follows the arrow: up shrinks a header, whose edge is its bottom, and grows a
    // footer.
    const std::int64_t count = isHeader_ ? (up ? -1 : 1) : (up ? 1 : -1);
    // Steps from the stored height, which can be larger than the one shown.
    const double height = TQMeasureUnit::incrementPointValue(hooterHeight_, count, true);
    // An arrow that changes nothing still counts as used, so it does not travel on to other
    // elements.
    if (height == hooterHeight_) return true;
    if (height < 0) {
        TQSystemBeep();
        return true;
    }
    // A height set by key turns automatic height off, as a free drag does.
    hooterOwner_.setHooterHeight(height, false, *this);
    return true;
}

void TQPageWidgetHooter::addViewFeatureZones(std::vector<Ref<const TQViewFeatureZone>>& zones) const {
    zones.push_back(TQCursorRect::cursorRectWithCursorType(kTQCursorRowEdge, border_.handleFrame()));
}

QDateTime TQPageWidgetHooter::creationDate() const { return QDateTime::currentDateTime(); }

QDateTime TQPageWidgetHooter::openingDate() const { return QDateTime::currentDateTime(); }

QString TQPageWidgetHooter::getVariableStringWithIndex(std::uint64_t index) const {
    // Built at the first call and shared by all headers and footers from then on; an index past
    // the end gives an empty string.
    static const std::vector<QString> placeholders = TQKavritDocumentInfo::defaultDocumentVariableValues();
    return index < placeholders.size() ? placeholders[index] : QString();
}

}  // namespace kavrit
