/*
 * Hands out interface pictures by name, drawing each one offscreen at its first request. The
 * finished bitmap is copied pixel by pixel into a TQImage that states its size in points, so it no
 * longer depends on the context it was drawn in.
 */
#include "strikes/TQInterfaceImages.h"

#include "strikes/TQDrawingFunctions.h"

#include "base/Log.h"

namespace kavrit {

namespace {

constexpr double kOverflowSide = 12;
constexpr double kPixelsPerPoint = 2;

Ref<const TQImage> overflowImage() {
    const int side = int(kOverflowSide * kPixelsPerPoint);
    const std::unique_ptr<TQGraphicsContext> context = TQGraphicsContext::makeImage(side, side, kPixelsPerPoint);
    if (!context) return nullptr;
    // A white ground so that the mark reads over text.
    context->setFillColor({1, 1, 1, 0.85});
    // Inset by half a point on each side, so the ground covers 0.5 to 11.5 of the 12 points.
    context->fillRect(MakeRect(0.5, 0.5, kOverflowSide - 1, kOverflowSide - 1));
    context->setLineWidth(1);
    DrawOverflowIndicatorAroundPoint(context.get(), {kOverflowSide / 2, kOverflowSide / 2});
    TQPixelImage pixels(side, side);
    for (int y = 0; y < side; ++y) {
        std::uint32_t* row = pixels.row(y);
        for (int x = 0; x < side; ++x) row[x] = context->pixelAt(x, y);
    }
    return makeRef<TQImage>(std::move(pixels), Size{kOverflowSide, kOverflowSide});
}

}  // namespace

Ref<const TQImage> TQInterfaceImageNamed(const QString& name) {
    if (name == kTQTextBoxOverflowImageName) {
        // Initialised once, even with several threads calling. A null from a failed context is
        // kept too, so the drawing is not tried again.
        static const Ref<const TQImage> image = overflowImage();
        return image;
    }
    TQLog_imp(1, QStringLiteral("TQInterfaceImageNamed: no interface picture named \"%1\""), name);
    return nullptr;
}

}  // namespace kavrit
