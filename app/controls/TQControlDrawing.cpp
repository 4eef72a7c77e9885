/*
 * Draws rounded rectangles, ruler levels and badges straight into the caller's context.
 * TQDrawRulerTicks walks outward from zero on both sides at once and hands numbered positions to
 * TQDrawRulerNumber, which places the digits itself from glyph widths. TQDrawBadge sizes its box
 * with TQBadgeWidth, so the factors there and the offsets in the drawing must change together.
 */
#include "app/controls/TQControlDrawing.h"

#include "app/controls/TQImageAdditions.h"

#include "render/TQStringDrawing.h"
#include "shaping/TQGlypher.h"
#include "strikes/TQDrawingFunctions.h"

#include <cmath>
#include <vector>

namespace kavrit {

// Sums b and d because a unit square turned by 90 degrees has its height in b while d is 0.
double TQContextBackingScale(const TQGraphicsContext& context) {
    const AffineTransform& t = context.currentTransform();
    return (std::fabs(t.b) + std::fabs(t.d)) * context.pixelsPerPoint();
}

void TQStrokeRoundedRect(TQGraphicsContext& context, const Rect& rect, double radius) {
    context.beginPath();
    TQContextSetPathToRoundRect(&context, radius, rect);
    context.strokePath();
}

void TQFillRoundedRect(TQGraphicsContext& context, const Rect& rect, double radius) {
    context.beginPath();
    TQContextSetPathToRoundRect(&context, radius, rect);
    context.fillPath();
}

namespace {

// Rounds half-way positions down, as the ruler has always done: t + 1 only above t + 0.5.
double rulerRound(double position) {
    // 2.5 gives 2 and 2.6 gives 3; trunc drops the fraction of a negative position, so -2.7 gives
    // -2.
    const double t = std::trunc(position);
    return t + 0.5 < position ? t + 1 : t;
}

void strokeTick(TQGraphicsContext& context, double x, double baseline, double length) {
    context.beginPath();
    context.moveTo({x, baseline});
    context.lineTo({x, baseline - length});
    context.strokePath();
}

}  // namespace

void TQDrawRulerTicks(TQGraphicsContext& context, const TQRulerTicks& r) {
    // The negated test also turns away NaN. With a step of 0 the positions would never pass the
    // limits and the loop below would not end.
    if (!(r.step > 0) || !std::isfinite(r.step)) return;
    const bool rtl = r.rightToLeft;
    const double direction = rtl ? -1 : 1;
    double forward = rtl ? r.zeroRightToLeft - r.offset : r.zeroLeftToRight + r.offset;
    double backward = rtl ? r.zeroRightToLeft + r.offset : r.zeroLeftToRight - r.offset;
    // Moves a rounded position by half a unit, forward ticks one way and backward ticks the other,
    // so that a line one unit wide fills whole units.
    const double forwardCorrection = rtl ? -0.5 : 0.5;
    const int numberPeriod = r.numberPeriod > 0 ? r.numberPeriod : 1;
    std::uint32_t number = 0;
    int numberCounter = 0, skipCounter = 0;
    bool first = true;
    // Goes on until both sides are done, so the side that finishes first still draws ticks beyond
    // its own limit.
    auto more = [&] {
        return rtl ? backward < r.rightLimit || forward > r.leftLimit
                   : backward > r.leftLimit || forward < r.rightLimit;
    };
    while (more()) {
        const double x = rulerRound(forward) + forwardCorrection;
        // With skipPeriod 4 the counter runs from 0 to 4: four ticks are drawn, the fifth is left
        // out and the counter restarts.
        if (!(r.skipPeriod != 0 && skipCounter == r.skipPeriod)) {
            strokeTick(context, x, r.baseline, r.tickLength);
            // Without an offset the first forward and backward ticks both stand for zero, so one
            // is enough.
            if (!(first && r.offset == 0))
                strokeTick(context, rulerRound(backward) - forwardCorrection, r.baseline, r.tickLength);
        }
        if (r.numberIncrement > 0 && numberCounter == 0 && r.glypher) {
            if (rtl)
                TQDrawRulerNumber(number, context, *r.glypher, true, x - 3, r.numberY, (x - 3) - r.leftLimit,
                                  r.fontSize);
            else
                TQDrawRulerNumber(number, context, *r.glypher, false, x + 2, r.numberY, r.rightLimit - (x + 2),
                                  r.fontSize);
        }
        // Grows at each tick, numbered or not: increment 1 with period 5 shows 0, 5, 10.
        number += r.numberIncrement;
        numberCounter = (numberCounter + 1) % numberPeriod;
        skipCounter = skipCounter >= r.skipPeriod ? 0 : skipCounter + 1;
        forward += direction * r.step;
        backward -= direction * r.step;
        first = false;
    }
}

void TQDrawRulerNumber(std::uint32_t number, TQGraphicsContext& context, const TQGlypher& glypher, bool rightToLeft,
                       double x, double y, double availableWidth, double fontSize) {
    // Reused from number to number so that a ruler allocates nothing per number.
    thread_local std::vector<TQGraphicsGlyph> glyphs;
    const QString digits = QString::number(number);
    // The buffer grows but does not shrink: after 1000 it still has four entries when 7 is drawn,
    // so counts come from digits, not from its size.
    if (glyphs.size() < std::size_t(digits.size())) glyphs.resize(std::size_t(digits.size()));
    double width = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const std::uint16_t glyph = glypher.getGlyphID(digits.at(i).unicode());
        glyphs[std::size_t(i)] = {glyph, width, 0};
        width += glypher.getGlyphWidth(glyph) * fontSize;
    }
    if (width >= availableWidth) return;
    // Positions were built from 0 because a right-to-left number needs its full width first: 18
    // wide and ending at x = 100, it starts at 82.
    const double start = rightToLeft ? x - width : x;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        glyphs[std::size_t(i)].x += start;
        glyphs[std::size_t(i)].y = y;
    }
    context.showGlyphs(glyphs.data(), std::size_t(digits.size()));
}

TQFontMetrics TQBadgeMetricsDefault() {
    return {.ascent = 0.9,
            .descent = 0.3,
            .leading = 0.25,
            .underlinePosition = -0.1,
            .underlineThickness = 0.05,
            .xHeight = 0.9};
}

double TQBadgeWidth(const QString& string, bool arrows, const TQInterfaceImage* image) {
    // Measured at 100 and divided to get a factor free of the font size: text 250 wide gives 2.5 +
    // 0.97 = 3.47, or 41.64 at size 12.
    double width = sizeWithSystemFont(string, {.size = 100}).width / 100 + 0.97;
    if (arrows) width += 0.2 + 0.4;
    // Equals the shift of the text start in TQDrawBadge, from 0.45 to 1.52.
    if (image && !image->isEmpty()) width += 1.07;
    return width;
}

void TQDrawBadge(TQGraphicsContext& context, const QString& string, const TQBadgeOptions& o) {
    const double s = o.fontSize, x = o.baselineOrigin.x, y = o.baselineOrigin.y;
    const bool hasImage = o.image && !o.image->isEmpty();
    const double w = TQBadgeWidth(string, o.arrows, hasImage ? o.image : nullptr);
    const Rect box = MakeRect(x + 1, y - 0.3 * s, w * s - 2, 1.2 * s);
    context.setFillColor({203 / 255.0, 216 / 255.0, 232 / 255.0, 1});
    TQFillRoundedRect(context, box, 4);

    double textStart = x + 0.45 * s;
    if (hasImage) {
        const TQInterfaceImage tinted = TQImageTintedWithColor(*o.image, {0, 0, 0, 1}, TQContextBackingScale(context));
        tinted.drawInRect(context, MakeRect(x + 0.38 * s, box.midY() - 0.5 * s, s, s));
        textStart = x + 1.52 * s;
    }
    const TQInterfaceStringPlacement baseline{.extendLeft = false, .pointIsBaseline = true};
    drawStringAtPoint(string, {textStart, y}, &context,
                      {.size = s, .rightToLeft = o.rightToLeft, .color = TQColorValue::withWhiteAlpha(32 / 255.0)},
                      baseline);
    if (o.arrows) {
        // The alternate selected control text colour of the interface: white.
        const TQInterfaceStringStyle arrow{
            .size = s / 3, .rightToLeft = o.rightToLeft, .color = TQColorValue::withWhiteAlpha(1)};
        // Counted back from the full width, before the box is narrowed by 2. rightToLeft reaches
        // the strings but does not mirror the image or the arrows.
        const double ax = x + w * s - 0.92 * s;
        drawStringAtPoint(QString(QChar(0x25B2)), {ax, y + 0.42 * s}, &context, arrow, baseline);
        drawStringAtPoint(QString(QChar(0x25BC)), {ax, y - 0.08 * s}, &context, arrow, baseline);
    }
}

}  // namespace kavrit
