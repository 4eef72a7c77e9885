/*
 * Loads named pictures from the program's resources and draws them whole, as three-part strips or
 * as nine-part grids. An image is a handle to shared data: the cache in named and the copies it
 * returns see the same representations, so a deferred @2x file is read once for all of them. The
 * part functions work out the rectangles and leave each to drawInRect, which picks a
 * representation for the context's scale. The cache and the deferred read take no lock, so calls
 * must stay on one thread.
 */
#include "app/services/TQInterfaceImage.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <map>

namespace kavrit {

TQInterfaceImage::TQInterfaceImage(Size pointSize, std::vector<QImage> representations) {
    std::vector<QImage> kept;
    for (QImage& rep : representations) {
        if (rep.isNull()) continue;
        // TQPixelsOfImage reads pixels as 32-bit words, so every representation is brought to one
        // 32-bit format here.
        kept.push_back(rep.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    // Returning early leaves data_ null, which is the empty image. Data that exists therefore has
    // at least one representation and a positive size, and scaleOf and drawInRect rely on both.
    // The negated comparisons also turn away NaN.
    if (kept.empty() || !(pointSize.width > 0) || !(pointSize.height > 0)) return;
    data_ = std::make_shared<Data>(Data{pointSize, std::move(kept), {}});
}

TQInterfaceImage TQInterfaceImage::fromQImage(const QImage& image, double scale) {
    if (image.isNull() || !(scale > 0)) return {};
    return TQInterfaceImage({image.width() / scale, image.height() / scale}, {image});
}

TQInterfaceImage TQInterfaceImage::named(const QString& name) {
    static std::map<QString, TQInterfaceImage> cache;
    const auto found = cache.find(name);
    if (found != cache.end()) return found->second;
    const QString base = QStringLiteral(":/kavrit/images/") + name;
    const QImage one(base + QStringLiteral(".png"));
    TQInterfaceImage image;
    if (!one.isNull()) {
        image = TQInterfaceImage({double(one.width()), double(one.height())}, {one});
        if (image.data_) {
            // Room for the second, so that a representation handed out stays where it is.
            image.data_->representations.reserve(2);
            image.data_->unreadDoubleScale = base + QStringLiteral("@2x.png");
        }
    } else {
        // With only the @2x file, the point size is half its pixels: 40 pixels wide makes 20
        // points.
        const QImage two(base + QStringLiteral("@2x.png"));
        if (!two.isNull()) image = TQInterfaceImage({two.width() / 2.0, two.height() / 2.0}, {two});
    }
    // Missing pictures are cached too, as empty images, so the resources are searched once a name.
    cache.emplace(name, image);
    return image;
}

void TQInterfaceImage::readDoubleScale() const {
    if (!data_ || data_->unreadDoubleScale.isEmpty()) return;
    const QImage two(data_->unreadDoubleScale);
    // Cleared before the result is looked at, so a missing @2x file is not tried again.
    data_->unreadDoubleScale.clear();
    if (!two.isNull()) data_->representations.push_back(two.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

Size TQInterfaceImage::size() const { return data_ ? data_->size : Size{}; }

const std::vector<QImage>& TQInterfaceImage::representations() const {
    static const std::vector<QImage> none;
    // Callers get the whole set, so the deferred file has to be read first.
    readDoubleScale();
    return data_ ? data_->representations : none;
}

double TQInterfaceImage::scaleOf(const QImage& representation) const {
    // Pixels a point, taken from the width alone: 48 pixels over 24 points give 2.
    return data_ ? representation.width() / data_->size.width : 0;
}

const QImage* TQInterfaceImage::bestRepresentation(double scale) const {
    if (!data_) return nullptr;
    // A scale of 1 is served by the picture already loaded, so the @2x file stays unread until
    // another scale is asked for.
    if (std::fabs(scale - 1) >= 0.01) readDoubleScale();
    const QImage* largest = nullptr;
    for (const QImage& rep : data_->representations) {
        if (std::fabs(scaleOf(rep) - scale) < 0.01) return &rep;
        if (!largest || rep.width() > largest->width()) largest = &rep;
    }
    // Without a match within 0.01 the widest is used: at scale 1.5, a picture with 1x and 2x
    // pixels gives the 2x ones. Not null here, as the data is never without a representation.
    return largest;
}

// Borrows the pixels without copying, so the result is good only while the image lives unchanged.
TQGraphicsPixels TQPixelsOfImage(const QImage& image) {
    return {reinterpret_cast<const std::uint32_t*>(image.constBits()), image.width(), image.height(),
            std::ptrdiff_t(image.bytesPerLine())};
}

void TQInterfaceImage::drawInRect(TQGraphicsContext& context, const Rect& rect, double alpha) const {
    if (!data_ || rect.isEmpty()) return;
    const AffineTransform& t = context.currentTransform();
    // In an upright or quarter-turned transform one of b and d is 0, so the sum is the vertical
    // scale: d = -1 at 2 pixels a point gives 2.
    const double scale = (std::fabs(t.b) + std::fabs(t.d)) * context.pixelsPerPoint();
    const QImage* rep = bestRepresentation(scale);
    context.drawImage(TQPixelsOfImage(*rep), rect, MakeRect(0, 0, rep->width(), rep->height()), alpha);
}

void TQDrawThreePartImage(TQGraphicsContext& context, const Rect& rect, const TQThreePartImages& parts, bool vertical,
                          double alpha) {
    if (rect.isEmpty()) return;
    const double length = vertical ? rect.size.height : rect.size.width;
    double startLength = vertical ? parts.start.size().height : parts.start.size().width;
    double endLength = vertical ? parts.end.size().height : parts.end.size().width;
    // Ends that do not fit are squeezed to half each, whatever their own lengths: two ends of 10
    // in a length of 14 become 7 and 7, and no fill is drawn.
    if (startLength + endLength > length) startLength = endLength = length / 2;
    const double fillLength = length - startLength - endLength;
    if (vertical) {
        // The start part goes at maxY and the end part at minY.
        const double x = rect.minX(), w = rect.size.width, top = rect.maxY();
        parts.start.drawInRect(context, MakeRect(x, top - startLength, w, startLength), alpha);
        if (fillLength > 0) parts.fill.drawInRect(context, MakeRect(x, rect.minY() + endLength, w, fillLength), alpha);
        parts.end.drawInRect(context, MakeRect(x, rect.minY(), w, endLength), alpha);
    } else {
        const double y = rect.minY(), h = rect.size.height;
        parts.start.drawInRect(context, MakeRect(rect.minX(), y, startLength, h), alpha);
        if (fillLength > 0)
            parts.fill.drawInRect(context, MakeRect(rect.minX() + startLength, y, fillLength, h), alpha);
        parts.end.drawInRect(context, MakeRect(rect.maxX() - endLength, y, endLength, h), alpha);
    }
}

// The "_l" picture is the start, so a vertical strip drawn with these parts has it at maxY.
TQThreePartImages TQThreePartImagesNamed(const QString& baseName) {
    return {TQInterfaceImage::named(baseName + QStringLiteral("_l")),
            TQInterfaceImage::named(baseName + QStringLiteral("_m")),
            TQInterfaceImage::named(baseName + QStringLiteral("_r"))};
}

void TQDrawNinePartImage(TQGraphicsContext& context, const Rect& rect, const TQNinePartImages& parts, double alpha) {
    if (rect.isEmpty()) return;
    // Three corners set the widths and heights of the borders; the other parts are stretched or
    // squeezed to the cells these make.
    double left = parts.topLeft.size().width, right = parts.topRight.size().width;
    double top = parts.topLeft.size().height, bottom = parts.bottomLeft.size().height;
    // Borders too wide shrink in proportion, unlike the equal halves of a three-part strip: 6 and
    // 12 in a width of 9 become 3 and 6, leaving the middle column no width.
    if (left + right > rect.size.width) {
        const double f = rect.size.width / (left + right);
        left *= f;
        right *= f;
    }
    if (top + bottom > rect.size.height) {
        const double f = rect.size.height / (top + bottom);
        top *= f;
        bottom *= f;
    }
    const double xs[] = {rect.minX(), rect.minX() + left, rect.maxX() - right, rect.maxX()};
    // Runs downwards from maxY so that row 0 is the top row; a cell's origin is therefore ys[row +
    // 1] and its height the upper value less the lower.
    const double ys[] = {rect.maxY(), rect.maxY() - top, rect.minY() + bottom, rect.minY()};
    const TQInterfaceImage* grid[3][3] = {{&parts.topLeft, &parts.top, &parts.topRight},
                                          {&parts.left, &parts.centre, &parts.right},
                                          {&parts.bottomLeft, &parts.bottom, &parts.bottomRight}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const Rect cell = MakeRect(xs[column], ys[row + 1], xs[column + 1] - xs[column], ys[row] - ys[row + 1]);
            if (cell.size.width > 0 && cell.size.height > 0) grid[row][column]->drawInRect(context, cell, alpha);
        }
}

TQNinePartImages TQNinePartImagesNamed(const QString& b) {
    auto n = [&](const char* suffix) { return TQInterfaceImage::named(b + QLatin1String(suffix)); };
    // Filled by position, so the suffixes must keep the order of the struct's fields.
    return {n("_tl"), n("_t"), n("_tr"), n("_l"), n("_c"), n("_r"), n("_bl"), n("_b"), n("_br")};
}

}  // namespace kavrit
