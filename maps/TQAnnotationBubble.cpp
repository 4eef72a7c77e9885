/*
 * Lays out, draws and hit-tests one bubble for an annotation or a revision. Construction lays out
 * an annotation's text first, since the frame's height depends on that strike; other locations
 * have no strike and draw their description as a plain string. The bubble's own geometry is
 * relative to its corner, and frame_.origin is added or subtracted where container coordinates are
 * used. Drawing, selection and text hit testing get the strike through annotationTextStrike(),
 * which places it beside the header lines first. View conversions go through
 * fetchTransformAndView(), which needs a super container.
 */
#include "maps/TQAnnotationBubble.h"

#include "maps/TQAnnotationPaneImages.h"

#include "render/TQStringDrawing.h"
#include "strikes/TQBaseImageAdditions.h"
#include "strikes/TQContainerStrike.h"
#include "strikes/TQDrawingFunctions.h"
#include "strikes/TQRenderOptions.h"

#include "layout/TQSingleFrameLayoutEngine.h"

#include "model/content/TQAuthorColor.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include <QDateTime>

#include <cmath>

namespace kavrit {

namespace {

// Shared by the frame's height, the text's position and the header baselines, so a change here
// moves all three together.
constexpr double kHeaderLine = 11;
constexpr double kFontSize = 9;
constexpr double kButtonSize = 13;
// Seconds from 1 January 1970 to 1 January 2001.
constexpr double kReferenceDateOffset = 978307200;

// Solves x' = a*x + c*y + tx and its y counterpart for the source point. For a scale of 2 with a
// shift of 10, a becomes 0.5 and tx becomes -5, so 14 maps back to 2. A zero or non-finite
// determinant has no usable inverse and gives a default transform instead of a division by zero.
AffineTransform inverted(const AffineTransform& t) {
    const double det = t.a * t.d - t.b * t.c;
    if (det == 0 || !std::isfinite(det)) return {};
    const double a = t.d / det, b = -t.b / det, c = -t.c / det, d = t.a / det;
    return {a, b, c, d, -(a * t.tx + c * t.ty), -(b * t.tx + d * t.ty)};
}

Rect offsetRect(Rect r, Point by) {
    r.origin.x += by.x;
    r.origin.y += by.y;
    return r;
}

// Colour components are given from 0 to 255 and scaled to 0 to 1, but alpha is already in the 0 to
// 1 range.
TQContextColor rgb255(double r, double g, double b, double alpha = 1) { return {r / 255, g / 255, b / 255, alpha}; }
TQRGBColor rgb255Plain(double r, double g, double b) { return {r / 255, g / 255, b / 255}; }
// The source colour's alpha is dropped: author colours are used fully opaque.
TQContextColor contextColor(const TQRGBAColor& c) { return {c.Red, c.Green, c.Blue, 1}; }
TQRGBColor plainColor(const TQRGBAColor& c) { return {c.Red, c.Green, c.Blue}; }

// The colours of the location's author; black where there is no colour.
struct AuthorColors {
    TQRGBAColor gradientStart{0, 0, 0, 1}, gradientEnd{0, 0, 0, 1}, button{0, 0, 0, 1}, buttonHilight{0, 0, 0, 1},
        frame{0, 0, 0, 1}, line{0, 0, 0, 1};
};

// Either the author or its colour may be null; both cases leave the black defaults, so callers
// need no check of their own.
AuthorColors authorColors(const TQAnnotationLocation& location) {
    AuthorColors colors;
    const TQAuthorColor* color = location.changeAuthor() ? location.changeAuthor()->color() : nullptr;
    if (!color) return colors;
    colors.gradientStart = color->bubbleGradientStart();
    colors.gradientEnd = color->bubbleGradientEnd();
    colors.button = color->bubbleButtonColor();
    colors.buttonHilight = color->bubbleButtonColorHilight();
    colors.frame = color->frameColor();
    colors.line = color->lineColor();
    return colors;
}

// Used both to measure a description and to draw it. The two must agree, or the frame would be
// sized for different text than is drawn.
TQInterfaceStringStyle descriptionStyle() { return {.size = kFontSize, .bold = true}; }

// The height of a description's line: 11 points, or one line of the interface font where that
// font sets its lines taller.
double oneDescriptionLineHeight() {
    // Measured once, on first use, and kept for the life of the program.
    static const double height =
        std::max(kHeaderLine, heightInWidth(QStringLiteral("x"), kTQAnnotationTextWidth, descriptionStyle()));
    return height;
}

// Returns null when there is nothing to lay out: another kind of location, no text, or text of
// length zero. Callers take null as a text height of 0 and skip text drawing and hit testing.
Ref<TQStrike> layoutAnnotationText(const TQAnnotationLocation& location, const TQLayoutProcessOwner* owner) {
    if (location.locationType() != TQAnnotationLocationAnnotation || !location.annotationText()) return nullptr;
    if (location.annotationText()->length() == 0) return nullptr;
    Ref<AttributedString> text = AttributedString::make(*location.annotationText());
    const Range all{0, text->length()};
    // The three annotation styles cover the full range, so the bubble's look comes from them from
    // the first character to the last.
    text->addAttributeValueRange(kCharacterStyleKey, TQCharacterStyle::annotationCharacterStyle(), all);
    text->addAttributeValueRange(xml_paragraph_style, TQParagraphStyle::annotationParagraphStyle(), all);
    text->addAttributeValueRange(kListStyleKey, TQListStyle::annotationListStyle(), all);
    TQSingleFrameLayoutOptions options;
    options.layoutOwner = owner;
    return TQSingleFrameLayoutEngine::layoutText(text, kTQAnnotationTextWidth, options).strike;
}

}  // namespace

TQAnnotationBubble::TQAnnotationBubble(Ref<const TQAnnotationLocation> location, TQAnnotationBubbleHeader header)
    : location_(std::move(location)), header_(header) {
    // The order matters: the strike is laid out at the fixed text width, and only then can the
    // frame be given a height that holds it.
    textStrike_ = layoutAnnotationText(*location_, this);
    if (textStrike_) textStrike_->setRenderingContainer(this);
    frame_ = calculateFrame(*location_, header_, textStrike_.get());
}

TQAnnotationBubble::~TQAnnotationBubble() = default;

// Works from its arguments alone, so it can be used before frame_ is set. The width is fixed and
// the origin is zero; only the height varies.
Rect TQAnnotationBubble::calculateFrame(const TQAnnotationLocation& location, TQAnnotationBubbleHeader header,
                                        const TQStrike* textStrike) {
    const int lines = (header.drawUserName ? 1 : 0) + (header.drawDate ? 1 : 0);
    float textHeight = 0;
    if (location.locationType() == TQAnnotationLocationAnnotation) {
        textHeight = textStrike ? float(textStrike->bounds().size.height) : 0.f;
    } else {
        // One line or two, each as tall as the description's font sets it: a last line whole.
        const double description =
            heightInWidth(location.revisionDescription(), kTQAnnotationTextWidth, descriptionStyle());
        const double line = oneDescriptionLineHeight();
        // A longer description is capped at two lines. With a line of 12 points, a description 36
        // points high gets 24, and drawing clips the rest.
        textHeight = float(description <= line ? line : 2 * line);
    }
    // The 5 points are the margins around the text, 3 on one side and 2 on the other. Two header
    // lines with text 12.4 high give 22 + 12.4 + 5 = 39.4, rounded up to 40. Rounding up keeps the
    // text from being cut, and 20 is the least height, as for one 12-point line without a header.
    const float height = std::ceil(std::max(20.f, float(kHeaderLine) * float(lines) + textHeight + 5.f));
    return MakeRect(0, 0, kTQAnnotationBubbleWidth, height);
}

// The area left once the header lines and margins are taken from the frame, relative to the
// bubble's corner. A frame 40 high with two header lines leaves 40 - 27 = 13. Drawing clips to
// this area, so its margins must stay in step with calculateFrame().
Rect TQAnnotationBubble::textContentRect() const {
    return MakeRect(5, 3, frame_.size.width - 10, frame_.size.height - (kHeaderLine * headerLines() + 5));
}

Rect TQAnnotationBubble::rejectButtonRect() const {
    return MakeRect(frame_.size.width - 16, frame_.size.height - 16, kButtonSize, kButtonSize);
}

// Accept spans width - 33 to width - 20 and reject spans width - 16 to width - 3, which leaves 4
// points between them. The offsets are written out, so a new kButtonSize would need new offsets
// here and in rejectButtonRect().
Rect TQAnnotationBubble::acceptButtonRect() const {
    return MakeRect(frame_.size.width - 33, frame_.size.height - 16, kButtonSize, kButtonSize);
}

// Puts the strike's upper edge at height - header lines - 2, exactly where textContentRect() ends.
// In a frame 40 high with two header lines and text 12 high, y is 40 - (12 + 22 + 2) = 4, and 4 +
// 12 = 16 equals the content area's 3 + 13.
void TQAnnotationBubble::positionStrike() const {
    if (!textStrike_) return;
    textStrike_->translateTo(5, frame_.size.height -
                                    (textStrike_->bounds().size.height + kHeaderLine * headerLines() + 2));
}

// Positions the strike on each access, so it follows the current frame size. Code that read
// textStrike_ directly for geometry could see an older position. Null when the location has no
// annotation text to show.
const TQStrike* TQAnnotationBubble::annotationTextStrike() const {
    positionStrike();
    return textStrike_.get();
}

// Reports whether the state changed and does not redraw; that is left to the caller, unlike
// setBubbleMouseOver(), which invalidates the bubble itself.
bool TQAnnotationBubble::setSelected(bool selected) {
    if (selected_ == selected) return false;
    selected_ = selected;
    return true;
}

void TQAnnotationBubble::setBubbleMouseOver(bool mouseOver) {
    if (mouseOver_ == mouseOver) return;
    mouseOver_ = mouseOver;
    invalidate();
}

// Compares the location and the frame only. Selection, mouse-over and highlight state don't count,
// so two bubbles that look different for the moment can still be equal.
bool TQAnnotationBubble::isEqualToAnnotationBubble(const TQAnnotationBubble* other) const {
    return other && location_->isEqualToAnnotaionLocation(other->location_.get()) && frame_ == other->frame_;
}

bool TQAnnotationBubble::isEqual(const Object& other) const {
    const auto* bubble = dynamic_cast<const TQAnnotationBubble*>(&other);
    return bubble && isEqualToAnnotationBubble(bubble);
}

// ---- elements

std::int32_t TQAnnotationBubble::hitTestPoint(Point point) const {
    if (!frame_.containsPoint(point)) return kTQAnnotationsPaneNothing;
    // The frame is in container coordinates but the button areas are relative to the bubble, so
    // the point is shifted first. Buttons are tested before the body because they lie inside it.
    const Point p{point.x - frame_.origin.x, point.y - frame_.origin.y};
    if (rejectButtonRect().containsPoint(p)) return kTQAnnotationsPaneRejectButton;
    if (acceptButtonRect().containsPoint(p)) return kTQAnnotationsPaneAcceptButton;
    return kTQAnnotationsPaneBubbleBody;
}

// Gives areas in the same coordinates that hitTestPoint() takes. An element that isn't part of a
// bubble gives an empty rectangle.
Rect TQAnnotationBubble::rectForElementType(std::int32_t type) const {
    switch (type) {
    case kTQAnnotationsPaneAcceptButton: return offsetRect(acceptButtonRect(), frame_.origin);
    case kTQAnnotationsPaneRejectButton: return offsetRect(rejectButtonRect(), frame_.origin);
    case kTQAnnotationsPaneBubbleBody: return frame_;
    default: return {};
    }
}

// Stores the state and returns the button's area in container coordinates, so the caller knows
// what to redraw. Nothing is invalidated here, and the area is returned even if the state was
// already the same. Other elements have no highlight and give an empty rectangle.
Rect TQAnnotationBubble::setHilightForElementType(bool hilight, std::int32_t type) {
    if (type == kTQAnnotationsPaneAcceptButton) {
        acceptHilight_ = hilight;
        return offsetRect(acceptButtonRect(), frame_.origin);
    }
    if (type == kTQAnnotationsPaneRejectButton) {
        rejectHilight_ = hilight;
        return offsetRect(rejectButtonRect(), frame_.origin);
    }
    return {};
}

bool TQAnnotationBubble::hilightForElementType(std::int32_t type) const {
    if (type == kTQAnnotationsPaneAcceptButton) return acceptHilight_;
    if (type == kTQAnnotationsPaneRejectButton) return rejectHilight_;
    return false;
}

// ---- drawing

QString TQAnnotationBubble::dateString(double timeStamp, const QLocale& locale) {
    // Time stamps count seconds from 2001, so the offset moves them to the 1970 epoch before the
    // conversion to milliseconds. A stamp of 0 is the start of 1 January 2001 in UTC, shown in
    // local time.
    const QDateTime when =
        QDateTime::fromMSecsSinceEpoch(std::int64_t(std::llround((timeStamp + kReferenceDateOffset) * 1000)));
    // The checks for longer patterns come first because replace() changes each occurrence: "yy"
    // inside "yyyy" would turn into eight letters, and "M" inside "MM" into six. As an example,
    // "M/d/yy" becomes "MMM/d/yyyy" and "dd/MM/yyyy" becomes "dd/MMM/yyyy".
    QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    // The medium style: the short one with the full year and the month's short name.
    if (!dateFormat.contains(QLatin1String("yyyy"))) dateFormat.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    if (!dateFormat.contains(QLatin1String("MMM"))) {
        if (dateFormat.contains(QLatin1String("MM")))
            dateFormat.replace(QLatin1String("MM"), QLatin1String("MMM"));
        else
            dateFormat.replace(QLatin1String("M"), QLatin1String("MMM"));
    }
    return locale.toString(when.date(), dateFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), QLocale::ShortFormat);
}

// Annotations use fixed brown tones, other locations the author's button colours. The 9-point
// image is centred in the circle, leaving 2 points on each side of a 13-point button; without an
// image only the circle is drawn.
void TQAnnotationBubble::drawTitleButton(TQGraphicsContext* context, const Rect& rect, const TQImage* image,
                                         bool hilighted) const {
    const AuthorColors colors = authorColors(*location_);
    if (isAnnotation())
        context->setFillColor(hilighted ? rgb255(64, 60, 39) : rgb255(86, 81, 52));
    else
        context->setFillColor(contextColor(hilighted ? colors.buttonHilight : colors.button));
    context->beginPath();
    context->addEllipseInRect(rect);
    context->fillPath();
    if (image)
        drawInRectAlpha(
            *image, context,
            MakeRect(rect.origin.x + rect.size.width * 0.5 - 4.5, rect.origin.y + rect.size.height * 0.5 - 4.5, 9, 9),
            1);
}

// Draws in layers: fill and selection tint, header, text, then buttons and border. The option bits
// choose the layers: the fill and the buttons need an on-screen pass, while the border is drawn in
// any pass with backgrounds.
void TQAnnotationBubble::renderInRect(const Rect& r, TQGraphicsContext* context, std::uint32_t o,
                                      TQRenderingDelegate* delegate) const {
    if (!context) return;
    const TQGraphicsStateScope state(*context);
    // From here on coordinates are relative to the bubble's corner, which is what
    // textContentRect() and the button areas expect.
    context->translateCTM(r.origin.x, r.origin.y);
    const double w = r.size.width, h = r.size.height;
    const Rect body = MakeRect(0, 1, w, h - 1);
    const bool annotation = isAnnotation();
    const AuthorColors colors = authorColors(*location_);
    const bool backgrounds = (o & kTQRenderBackgrounds) != 0;
    const bool onScreen = (o & kTQRenderOnScreen) != 0;
    const bool content = (o & kTQRenderContent) != 0;

    if (backgrounds && onScreen) {
        if (annotation)
            MYCGContextDrawGradientInRoundRect(context, 5, RectInset(body, 1, 1), rgb255Plain(252, 245, 192),
                                               rgb255Plain(252, 237, 174));
        else
            MYCGContextDrawGradientInRect(context, false, body, plainColor(colors.gradientStart),
                                          plainColor(colors.gradientEnd));
        // The tint lies over the gradient but under the text. An annotation's body has rounded
        // corners, so the fill is clipped to that shape; otherwise the tint would show in the
        // corners.
        if (selected_) {
            const TQGraphicsStateScope selectionState(*context);
            if (annotation) {
                context->beginPath();
                TQContextSetPathToRoundRect(context, 5, body);
                context->clipToPath();
            }
            context->setFillColor({0, 0, 0, annotation ? 0.03 : 0.1});
            context->fillRect(body);
        }
    }

    if (content) {
        const TQInterfaceStringStyle headerStyle{.size = kFontSize, .bold = annotation};
        if (header_.drawUserName && location_->changeAuthor())
            drawStringAtPoint(location_->changeAuthor()->name(), {5, h - kHeaderLine}, context, headerStyle,
                              {.pointIsBaseline = true});
        // The date's line depends on the drawUserName flag, not on whether an author exists, just
        // as the frame's height does. At a height of 60 the name's baseline is at 49 and the
        // date's at 38, or at 49 when no name is asked for.
        if (header_.drawDate)
            drawStringAtPoint(dateString(location_->timeStamp()),
                              {5, header_.drawUserName ? h - 2 * kHeaderLine : h - kHeaderLine}, context,
                              {.size = kFontSize}, {.pointIsBaseline = true});
    }

    {
        // The clip has its own scope so that it ends before the buttons and border, which lie
        // partly outside the text area.
        const TQGraphicsStateScope clipState(*context);
        const Rect contentRect = textContentRect();
        context->clipToRect(contentRect);
        if (annotation) {
            if (const TQStrike* strike = annotationTextStrike()) {
                if (content) strike->drawStrikeBackgroundInContext(context, contentRect, o, delegate);
                // The delegate's background goes between the strike's background and its glyphs,
                // so the glyphs stay readable on top of it; the foreground call follows the
                // glyphs. Both depend on the overlay bit alone and also run in a pass without
                // content.
                if ((o & kTQRenderEditorOverlays) && delegate) delegate->drawBackgroundForObject(this, context, o);
                if (content) strike->drawStrikeInContext(context, contentRect, o, delegate);
                if ((o & kTQRenderEditorOverlays) && delegate) delegate->drawForegroundForObject(this, context, o);
            }
        } else if (content) {
            drawStringInRect(location_->revisionDescription(), contentRect, context, descriptionStyle());
        }
    }

    if (backgrounds) {
        // Buttons appear only under the mouse and on screen. An annotation gets just the reject
        // button, as it has no change to accept.
        if (onScreen && mouseOver_) {
            drawTitleButton(context, rejectButtonRect(),
                            TQAnnotationPaneImageNamed(QStringLiteral("annotation_bubble_reject")).get(),
                            rejectHilight_);
            if (!annotation)
                drawTitleButton(context, acceptButtonRect(),
                                TQAnnotationPaneImageNamed(QStringLiteral("annotation_bubble_accept")).get(),
                                acceptHilight_);
        }
        // A stroke is centred on its path, so the path is inset by half the line width: 0.5 for a
        // 1-point line and 1 for the 2-point line of a selected annotation. This keeps the whole
        // border inside the body.
        if (!annotation) {
            context->setStrokeColor(contextColor(colors.frame));
            context->strokeRect(RectInset(body, 0.5, 0.5));
        } else {
            const TQGraphicsStateScope borderState(*context);
            context->setStrokeColor(rgb255(214, 195, 113));
            context->setLineWidth(selected_ ? 2 : 1);
            context->beginPath();
            TQContextSetPathToRoundRect(context, 5, selected_ ? RectInset(body, 1, 1) : RectInset(body, 0.5, 0.5));
            context->strokePath();
        }
        if (drawingAttachment_) drawingAttachment_->drawStrikeBoxAttachment(context);
    }
}

// Draws the line from the bubble to its place in the page's text, in view coordinates. Bubble
// positions are scaled by the bubble page's factor and text positions by the page's own, as the
// two can be shown at different scales.
void TQAnnotationBubble::drawConnectionsInContext(TQGraphicsContext* context,
                                                  const TQAnnotationConnectionGeometry& g) const {
    if (!context) return;
    const Rect& F = g.bubblePageFrameInView;
    const Rect& P = g.pageRectInView;
    const double sp = g.pageScaling, sb = g.bubblePageScaling;
    const Point q = location_->locationInPage();
    // The text's vertical position is rounded once and reused, so the points that share it lie at
    // one height and that stretch of the line is level.
    const double yq = std::round(float(q.y));
    const TQGraphicsStateScope state(*context);
    if (isAnnotation())
        context->setStrokeColor(rgb255(214, 195, 113));
    else
        context->setStrokeColor(contextColor(authorColors(*location_).line));
    std::vector<Point> points;
    points.push_back({F.maxX() - 1, F.origin.y + (frame_.origin.y + frame_.size.height - 10) * sb});
    // The bend is placed 10 points past the bubble in compact view, and otherwise halfway across
    // the page's left margin. With the page at 100, a margin of 72 and a scale of 0.5, it falls at
    // 100 + 18 = 118.
    if (g.compactViewMode)
        points.push_back({F.origin.x + (frame_.origin.x + frame_.size.width + 10) * sb, P.origin.y + yq * sp});
    else
        points.push_back({P.origin.x + g.pageLeftMargin * 0.5 * sp, P.origin.y + yq * sp});
    points.push_back({P.origin.x + q.x * sp, P.origin.y + yq * sp});
    const double descent = location_->descentHeight();
    // For locations other than annotations, a last stretch runs down the descent at the text
    // position; a descent of zero would add a stretch without length.
    if (!isAnnotation() && descent > 0) points.push_back({P.origin.x + q.x * sp, P.origin.y + (yq + descent) * sp});
    context->beginPath();
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Moves each point to the middle of a unit cell, 118.3 to 118.5, so that thin level and
        // upright stretches are drawn crisply instead of being spread over two rows or columns.
        const Point p{std::floor(points[i].x) + 0.5, std::floor(points[i].y) + 0.5};
        if (i == 0)
            context->moveTo(p);
        else
            context->lineTo(p);
    }
    context->setLineWidth(selected_ ? 1 : 0.5);
    context->strokePath();
}

// Annotations offer editable text, so they get the delegate's zones and a text cursor over the
// text area. Revisions get a tooltip over the whole frame, and any other kind adds nothing.
void TQAnnotationBubble::addViewFeatureZones(TQViewFeatureZoneList& zones, Point translation,
                                             TQRenderingDelegate* delegate) const {
    const Point o{translation.x + frame_.origin.x, translation.y + frame_.origin.y};
    if (isAnnotation()) {
        if (delegate) delegate->addViewFeatureZonesForObject(zones, this, o);
        zones.push_back(TQCursorRect::cursorRectWithCursorType(kTQCursorIBeam, offsetRect(textContentRect(), o)));
    } else if (location_->locationType() == TQAnnotationLocationRevision) {
        zones.push_back(TQTooltipRect::tooltipRectWithRect(Rect{o, frame_.size}, this));
    }
}

// Gives the full description, which the bubble itself may cut at two lines. The point is ignored
// because the tooltip is the same across the bubble.
QString TQAnnotationBubble::stringForToolTip(Point) const {
    return location_->locationType() == TQAnnotationLocationRevision ? location_->revisionDescription() : QString();
}

void TQAnnotationBubble::invalidate() const {
    TQRenderingView* view = nullptr;
    // Only the view is wanted here; transRectToView() fetches the transform again for itself.
    const AffineTransform t = fetchTransformAndView(&view);
    (void)t;
    if (view) view->setNeedsDisplayInRect(transRectToView(Rect{{0, 0}, frame_.size}, view));
}

// ---- text container

void TQAnnotationBubble::refreshRenderingOfRange(Range range) const {
    // Joins the selection areas into one rectangle, so the view gets a single request.
    Rect united{};
    for (Rect r : getSelectionRectsForRange(range, {.leadingEdge = true, .unifyHeight = true})) {
        // An insertion point has no width and would be lost in the union, so it is widened by 1
        // point on each side.
        if (r.size.width == 0) r = RectInset(r, -1, 0);
        // A width of zero marks a union that has not started yet; joining with the initial
        // rectangle at (0, 0) would stretch the area to the bubble's corner.
        united = united.size.width > 0 ? RectUnion(united, r) : r;
    }
    TQRenderingView* view = nullptr;
    const AffineTransform t = fetchTransformAndView(&view);
    if (view) view->setNeedsDisplayInRect(TQRectApplyAffineTransform(united, t));
}

// Gives the transform from the bubble's coordinates to those of the container's view. The view is
// cleared first, so a caller sees null and not a stale pointer if there is no container.
AffineTransform TQAnnotationBubble::fetchTransformAndView(TQRenderingView** view) const {
    if (view) *view = nullptr;
    if (!superContainer_) {
        TQLog_imp(1, QStringLiteral("%1: called while superContainer==nil"),
                  QStringLiteral("-[TQAnnotationBubble fetchTransformAndView:]"));
        return {};
    }
    const AffineTransform t = superContainer_->fetchTransformAndView(view);
    // The shift by the frame's origin applies before the container's transform, so the bubble's
    // (0, 0) lands on frame_.origin in the container.
    return TQTransformTranslate(t, frame_.origin.x, frame_.origin.y);
}

// Two steps in fixed order: from the given view to the bubble's own view, then back through the
// inverse transform. If the bubble has no view, the first step is skipped.
Point TQAnnotationBubble::transPointFromView(Point point, const TQRenderingView* view) const {
    TQRenderingView* own = nullptr;
    const AffineTransform t = fetchTransformAndView(&own);
    if (view != own && own) point = own->convertPointFromView(point, view);
    return inverted(t).apply(point);
}

// The reverse of transPointFromView(), so the steps swap: the transform first, then the change of
// view.
Point TQAnnotationBubble::transPointToView(Point point, const TQRenderingView* view) const {
    TQRenderingView* own = nullptr;
    const AffineTransform t = fetchTransformAndView(&own);
    point = t.apply(point);
    if (view != own && own) point = own->convertPointToView(point, view);
    return point;
}

Rect TQAnnotationBubble::transRectFromView(const Rect& rect, const TQRenderingView* view) const {
    TQRenderingView* own = nullptr;
    const AffineTransform t = fetchTransformAndView(&own);
    Rect r = rect;
    if (view != own && own) r = own->convertRectFromView(r, view);
    return TQRectApplyAffineTransform(r, inverted(t));
}

Rect TQAnnotationBubble::transRectToView(const Rect& rect, const TQRenderingView* view) const {
    TQRenderingView* own = nullptr;
    const AffineTransform t = fetchTransformAndView(&own);
    Rect r = TQRectApplyAffineTransform(rect, t);
    // Without a view of its own, a bubble asked about some other view returns an empty rectangle,
    // whereas transPointToView() still returns the transformed point.
    if (view != own) r = own ? own->convertRectToView(r, view) : Rect{};
    return r;
}

// Takes a point already relative to the bubble, unlike hitTestContainer(), which takes container
// coordinates and subtracts the frame's origin itself.
TQCharacterEdge TQAnnotationBubble::hitTestContainerPoint(Point point) const {
    const TQStrike* strike = annotationTextStrike();
    return strike ? strike->hitTestStrike(point, true) : TQCharacterEdge{};
}

std::vector<Rect> TQAnnotationBubble::getSelectionRectsForRange(Range range, TQSelectionRegionOptions options) const {
    const TQStrike* strike = annotationTextStrike();
    return strike ? strike->getSelectionRegion(range, options) : std::vector<Rect>{};
}

// Uses the first selection area of the one character at the offset. Heights are not unified here,
// so the origin is that character's own and not that of a levelled line. Without text the result
// is (0, 0).
Point TQAnnotationBubble::getGlyphOriginAtOffset(std::uint64_t offset) const {
    const std::vector<Rect> rects = getSelectionRectsForRange({offset, 1}, {.leadingEdge = true, .unifyHeight = false});
    return rects.empty() ? Point{} : rects.front().origin;
}

TQCharacterEdge TQAnnotationBubble::hitTestContainer(Point point, bool adjustForClick) const {
    const TQStrike* strike = annotationTextStrike();
    if (!strike) return {};
    return strike->hitTestStrike({point.x - frame_.origin.x, point.y - frame_.origin.y}, adjustForClick);
}

TQRenderingView* TQAnnotationBubble::getView() const {
    TQRenderingView* view = nullptr;
    fetchTransformAndView(&view);
    return view;
}

// Without a container the result is 0, which can't be told apart from page 0.
std::uint64_t TQAnnotationBubble::pageIndex() const { return superContainer_ ? superContainer_->pageIndex() : 0; }

std::uint64_t TQAnnotationBubble::logicalLength() const {
    return location_->annotationText() ? location_->annotationText()->length() : 0;
}

const TQStrike* TQAnnotationBubble::strikeAtOffset(std::uint64_t offset) const {
    const TQStrike* strike = annotationTextStrike();
    return strike ? strike->strikeAtOffset(offset) : nullptr;
}

// The strike is laid out from the location's text starting at 0, so offsets match and both
// corrections are zero. They are set before the strike is checked, so they are defined even when
// null is returned.
const TQStrike* TQAnnotationBubble::lineStrikeAtOffset(std::uint64_t offset, std::int64_t& offsetCorrection,
                                                       std::int64_t& lengthCorrection) const {
    offsetCorrection = 0;
    lengthCorrection = 0;
    const TQStrike* strike = annotationTextStrike();
    return strike ? strike->lineStrikeAtOffset(offset) : nullptr;
}

}  // namespace kavrit
