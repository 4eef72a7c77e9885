#pragma once
// What the views add to interface images and paths: drawing fitted into a rectangle, the
// representation of a backing scale, tinting, the round importance mark, the partially rounded
// rectangle and the file-extension test of dragged or pasted data. Main thread only.
#include "app/services/TQInterfaceImage.h"

#include "platform/foundation/Geometry.h"
#include "platform/graphics/TQGraphicsContext.h"

#include <QStringList>

class QMimeData;

namespace kavrit {

// How an image fills a frame: fit inside, or fill it (the caller clips), proportions kept.
enum class TQImageFitting { scale = 0, crop = 1 };

// The rectangle the image's size takes in the frame, centred on it.
Rect TQFittedImageRect(Size imageSize, const Rect& frame, TQImageFitting fitting);
// The whole image into that rectangle, source over, at the opacity; nothing for an empty image or
// frame.
void TQDrawImageFitting(TQGraphicsContext& context, const TQInterfaceImage& image, const Rect& frame,
                        TQImageFitting fitting, double alpha = 1);

// The representation whose pixels a point, times 100 and rounded, equal the scale's; null when
// none does.
const QImage* TQRepresentationForBackingScale(const TQInterfaceImage& image, double scale);
// An image of the same size holding only that representation; the image itself when there is
// none.
TQInterfaceImage TQImageByExtractingRepresentation(const TQInterfaceImage& image, double scale);

// The image's shape filled with the colour at width x scale by height x scale pixels (the
// representation of that scale, else the best one, resampled): dark and opaque parts become the
// colour, light or transparent parts transparent (the mask is the inverted luminance times the
// alpha). The empty image for an empty one.
TQInterfaceImage TQImageTintedWithColor(const TQInterfaceImage& image, const TQContextColor& color, double scale);

// The importance mark: a 16 x 16 point disc in the colour with the level (at most 10) in white
// 10-point interface text at its centre, drawn at the scale.
TQInterfaceImage TQImportanceImage(unsigned level, double scale, const TQContextColor& color);

// A rectangle with two corners rounded: edge 1 those at the maximum y, edge 4 those at the
// maximum x; added to the context's current path as a closed subpath. Any other edge raises
// kGenericException "bezierPathWithPartiallyRoundedRect edge value not implemented".
void TQAddPartiallyRoundedRect(TQGraphicsContext& context, const Rect& rect, int edge, double radius);

// Whether one of the file names (local file URLs) of the data has one of the lower-case
// extensions; false when it offers no file names.
bool TQMimeDataContainsFilesWithExtensions(const QMimeData& data, const QStringList& extensions);

}  // namespace kavrit
