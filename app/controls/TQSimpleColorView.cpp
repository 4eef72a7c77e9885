/*
 * Keeps a set of optional decorations and paints those that are set, back to front, in drawRect.
 * The setters only change stored values, some of them also asking for a redraw, and drawRect reads
 * them all afresh. A separate background colour for windows that are not main ties the view to the
 * main window tracker, whose signals then cause the redraws.
 */
#include "app/controls/TQSimpleColorView.h"

#include "app/controls/TQControlDrawing.h"
#include "app/services/TQMainWindowTracker.h"

#include "strikes/TQDrawingFunctions.h"

namespace kavrit {

TQSimpleColorView::TQSimpleColorView(QWidget* parent) : TQView(parent) {}

TQSimpleColorView::~TQSimpleColorView() = default;

void TQSimpleColorView::setBackgroundColor(std::optional<TQContextColor> color) {
    backgroundColor_ = color;
    update();
}

void TQSimpleColorView::setBackgroundColorForBackgroundWindow(std::optional<TQContextColor> color) {
    backgroundColorForBackgroundWindow_ = color;
    // Clearing the colour also ends the following of the main state, even if
    // setDrawsDifferentlyOnBackgroundWindow had been turned on separately.
    setDrawsDifferentlyOnBackgroundWindow(color.has_value());
    update();
}

void TQSimpleColorView::setFrameColor(std::optional<TQContextColor> color) {
    frameColor_ = color;
    update();
}

void TQSimpleColorView::setFrameWidth(double width) {
    frameWidth_ = width;
    update();
}

void TQSimpleColorView::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    update();
}

void TQSimpleColorView::setTopBarColors(std::vector<TQContextColor> colors) {
    topBarColors_ = std::move(colors);
    update();
}

void TQSimpleColorView::setBackgroundGradient(TQContextColor from, TQContextColor to, bool horizontal) {
    gradientFrom_ = from;
    gradientTo_ = to;
    gradientHorizontal_ = horizontal;
}

void TQSimpleColorView::setThreeImagesBaseName(const QString& baseName, bool vertical) {
    hasThreeParts_ = !baseName.isEmpty();
    threeParts_ = hasThreeParts_ ? TQThreePartImagesNamed(baseName) : TQThreePartImages{};
    threePartVertical_ = vertical;
}

void TQSimpleColorView::setDrawsDifferentlyOnBackgroundWindow(bool on) {
    // Keeps a repeated call from connecting a second time and losing the handles of the first
    // connections.
    if (on == drawsDifferently_) return;
    drawsDifferently_ = on;
    if (!on) {
        for (QMetaObject::Connection& connection : mainStateConnections_) disconnect(connection);
        return;
    }
    const auto redrawForOwnWindow = [this](QWidget* changed) {
        // window() is looked up when the signal arrives, so the test stays right after the view
        // has moved to another window.
        if (changed == window()) update();
    };
    TQMainWindowTracker& tracker = TQMainWindowTracker::shared();
    mainStateConnections_ = {connect(&tracker, &TQMainWindowTracker::windowDidResignMain, this, redrawForOwnWindow),
                             connect(&tracker, &TQMainWindowTracker::windowDidBecomeMain, this, redrawForOwnWindow)};
}

namespace {

TQRGBColor rgb(const TQContextColor& c) { return {c.red, c.green, c.blue}; }

}  // namespace

void TQSimpleColorView::drawRect(TQGraphicsContext& context, const Rect& dirtyRect) {
    const Rect b = bounds();
    // A gradient hides the background colour altogether, the one for background windows included.
    if (gradientFrom_ && gradientTo_) {
        Rect g = b;
        if (bottomBorderColor_) {
            // The origin is at the bottom left, so moving up by 1 and shrinking by 1 leaves the
            // lowest row to the border drawn later.
            g.origin.y += 1;
            g.size.height -= 1;
        }
        MYCGContextDrawGradientInRect(&context, gradientHorizontal_, g, rgb(*gradientFrom_), rgb(*gradientTo_));
    } else if (backgroundColor_) {
        TQContextColor colour = *backgroundColor_;
        const TQMainWindowTracker& tracker = TQMainWindowTracker::shared();
        // A window that cannot become main keeps the normal colour; otherwise it would show the
        // background one permanently.
        if (drawsDifferently_ && backgroundColorForBackgroundWindow_ && TQMainWindowTracker::canBecomeMain(window()) &&
            !tracker.isMainWindow(this))
            colour = *backgroundColorForBackgroundWindow_;
        context.setFillColor(colour);
        if (cornerRadius_ > 0) {
            // The same inset as for the rounded frame below, so the fill ends on the middle of the
            // frame's line and does not show outside it.
            const double inset = frameWidth_ / 2;
            TQFillRoundedRect(context, MakeRect(inset, inset, b.size.width - 2 * inset, b.size.height - 2 * inset),
                              cornerRadius_);
        } else {
            context.fillRect(b);
        }
    }
    backgroundImage_.drawInRect(context, b);
    if (hasThreeParts_) TQDrawThreePartImage(context, b, threeParts_, threePartVertical_);
    if (bottomBorderColor_) {
        context.setFillColor(*bottomBorderColor_);
        context.fillRect(MakeRect(0, 0, b.size.width, 1));
    }
    if (frameColor_ && frameWidth_ > 0) {
        if (cornerRadius_ > 0) {
            // A stroke lies half on each side of its path; moving the path in by half the width
            // keeps the whole line within the bounds.
            const double inset = frameWidth_ / 2;
            context.setStrokeColor(*frameColor_);
            context.setLineWidth(frameWidth_);
            TQStrokeRoundedRect(context, MakeRect(inset, inset, b.size.width - 2 * inset, b.size.height - 2 * inset),
                                cornerRadius_);
        } else {
            const double w = frameWidth_, bw = b.size.width, bh = b.size.height;
            // The side strips stop short of the top and bottom ones, so a translucent colour is
            // not laid twice over the corners. For 100 by 50 and a width of 2, the sides run from
            // 2 to 48.
            const Rect edges[] = {MakeRect(0, 0, bw, w), MakeRect(0, bh - w, bw, w), MakeRect(0, w, w, bh - 2 * w),
                                  MakeRect(bw - w, w, w, bh - 2 * w)};
            context.setFillColor(*frameColor_);
            context.fillRects(edges, 4);
        }
    }
    // The first colour takes the topmost row: at a height of 50 the stripes lie at 49, 48 and so
    // on down.
    double top = b.maxY() - 1;
    for (const TQContextColor& colour : topBarColors_) {
        context.setFillColor(colour);
        context.fillRect(MakeRect(0, top, b.size.width, 1));
        top -= 1;
    }
    if (delegate_) delegate_->drawSimpleColorView(*this, context, dirtyRect);
}

}  // namespace kavrit
