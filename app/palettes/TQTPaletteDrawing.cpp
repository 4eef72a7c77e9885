#include "app/palettes/TQTPaletteDrawing.h"

#include <QGuiApplication>
#include <QScreen>

namespace kavrit {

TQNinePartImages TQTPaletteNinePartImagesNamed(const QString& base) {
    auto n = [&](const char* suffix) { return TQInterfaceImage::named(base + QLatin1String(suffix)); };
    return {n("_tl"), n("_tc"), n("_tr"), n("_ml"), n("_mc"), n("_mr"), n("_bl"), n("_bc"), n("_br")};
}

QFont TQTPaletteSystemFont(double size, double letterSpacing, bool bold) {
    QFont font = QGuiApplication::font();
    // Pixel sizes are whole, so the size goes in as Qt points of the screen's logical resolution.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96;
    font.setPointSizeF(size > 0 ? size * 72.0 / dpi : 1);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setBold(bold);
    if (letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

}  // namespace kavrit
