#pragma once
// The pictures of the program's own interface that the render tree draws by name: so far
// "text_box_overflow", the mark in the corner of a text box whose text does not fit (the overflow
// mark of the drawing functions, 12 x 12 points, drawn at 2 pixels a point). The missing-image
// picture is the content model's (TQMissingImage::sharedImage).
//
// Each picture is made on first use (safe from any thread) and kept for the program's life; an
// unknown name answers null (logged, level 1).

#include "model/content/TQImageData.h"

#include <QString>

namespace kavrit {

inline const QString kTQTextBoxOverflowImageName = QStringLiteral("text_box_overflow");

Ref<const TQImage> TQInterfaceImageNamed(const QString& name);

}  // namespace kavrit
