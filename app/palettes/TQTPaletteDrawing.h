#pragma once
// Drawing shared by the palette heaps, their tabs and groups: the nine-part pictures named with
// the palettes' suffixes and the system font measured in points. Main thread only.
#include "app/services/TQInterfaceImage.h"

#include <QFont>
#include <QString>

namespace kavrit {

// The pictures "BASE_tl", "BASE_tc", "BASE_tr", "BASE_ml", "BASE_mc", "BASE_mr", "BASE_bl",
// "BASE_bc" and "BASE_br".
TQNinePartImages TQTPaletteNinePartImagesNamed(const QString& base);
// The application's font at a size in points (one point a logical pixel), with the spacing in
// points added after each character.
QFont TQTPaletteSystemFont(double size, double letterSpacing = 0, bool bold = false);

}  // namespace kavrit
