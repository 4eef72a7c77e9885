#pragma once
// Images of the interface: a size in points with one or more pixel representations (one pixel a
// point, two on double-density screens), drawn whole through the graphics context with the
// representation that suits the context's pixels. Named images come from the shipped pictures
// (resources/images: NAME.png and NAME@2x.png, drawn by tools/images/generate_interface_images.py)
// and are read once, NAME@2x.png only when a scale other than 1 or the list of representations
// is first asked for. Three-part and nine-part drawing stretch the middle parts of a bar or a
// background between caps and corners of their natural size. Main thread only.
#include "platform/foundation/Geometry.h"
#include "platform/graphics/TQGraphicsContext.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

namespace kavrit {

class TQInterfaceImage {
public:
    // The empty image: no size, no representation; drawing it draws nothing.
    TQInterfaceImage() = default;
    // Representations are kept as premultiplied ARGB; null ones are dropped. The image is empty
    // without a representation or without a positive size.
    TQInterfaceImage(Size pointSize, std::vector<QImage> representations);
    // One representation of the given pixels a point.
    static TQInterfaceImage fromQImage(const QImage& image, double scale = 1);
    // The shipped picture of that name; the empty image when there is none.
    static TQInterfaceImage named(const QString& name);

    bool isEmpty() const { return !data_; }
    Size size() const;
    const std::vector<QImage>& representations() const;
    // Pixels a point of a representation (its pixel width over the point width).
    double scaleOf(const QImage& representation) const;
    // The representation for a scale: the one of that scale, else the largest; null when empty.
    const QImage* bestRepresentation(double scale) const;

    // The whole image scaled into the rectangle, source over, at the opacity.
    void drawInRect(TQGraphicsContext& context, const Rect& rect, double alpha = 1) const;
    // The whole image at its own size with its bottom-left corner at the point.
    void drawAtPoint(TQGraphicsContext& context, Point point, double alpha = 1) const {
        drawInRect(context, Rect{point, size()}, alpha);
    }

private:
    // A shipped picture's double-scale representation is read when a scale other than 1 or the
    // whole list is first asked for (the copies of the image share it).
    void readDoubleScale() const;

    struct Data {
        Size size;
        std::vector<QImage> representations;
        QString unreadDoubleScale;  // the file of a representation not read yet
    };
    std::shared_ptr<Data> data_;
};

// The pixels of an image representation as the graphics context takes them (borrowed: the image
// must outlive the call).
TQGraphicsPixels TQPixelsOfImage(const QImage& premultiplied);

struct TQThreePartImages {
    TQInterfaceImage start;  // left, or top when vertical
    TQInterfaceImage fill;
    TQInterfaceImage end;
};

// The caps at their own width (height when vertical), stretched across the rectangle's height,
// the fill stretched between them. When the rectangle is shorter than the two caps, each cap
// takes half of it and the fill is left out.
void TQDrawThreePartImage(TQGraphicsContext& context, const Rect& rect, const TQThreePartImages& parts, bool vertical,
                          double alpha = 1);
// The images "BASE_l", "BASE_m" and "BASE_r".
TQThreePartImages TQThreePartImagesNamed(const QString& baseName);

// Corners at their own size, edges stretched along the sides, the centre stretched over the rest;
// corners shrink proportionally when the rectangle is smaller than two of them.
struct TQNinePartImages {
    TQInterfaceImage topLeft, top, topRight;
    TQInterfaceImage left, centre, right;
    TQInterfaceImage bottomLeft, bottom, bottomRight;
};
void TQDrawNinePartImage(TQGraphicsContext& context, const Rect& rect, const TQNinePartImages& parts, double alpha = 1);
// The images "BASE_tl", "BASE_t", "BASE_tr", "BASE_l", "BASE_c", "BASE_r", "BASE_bl", "BASE_b",
// "BASE_br".
TQNinePartImages TQNinePartImagesNamed(const QString& baseName);

}  // namespace kavrit
