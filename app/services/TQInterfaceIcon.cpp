// Shipped pictures on buttons.

#include "app/services/TQInterfaceIcon.h"

#include "app/services/TQInterfaceImage.h"

#include <QAbstractButton>
#include <QPixmap>

namespace kavrit {

namespace {

void addRepresentations(QIcon& icon, const TQInterfaceImage& image, QIcon::Mode mode) {
    for (const QImage& representation : image.representations()) {
        QPixmap pixmap = QPixmap::fromImage(representation);
        // The ratio makes Qt measure the pixmap in points: 32 pixels for a 16 point picture give a
        // ratio of 2.
        pixmap.setDevicePixelRatio(image.scaleOf(representation));
        // Both states take the same pixmap, so a checked button keeps its picture.
        icon.addPixmap(pixmap, mode, QIcon::Off);
        icon.addPixmap(pixmap, mode, QIcon::On);
    }
}

}  // namespace

QIcon TQInterfaceIconOfImage(const TQInterfaceImage& image, const TQInterfaceImage* alternate) {
    QIcon icon;
    if (image.isEmpty()) return icon;
    addRepresentations(icon, image, QIcon::Normal);
    // Without an alternate, the active and selected modes are left for Qt to fill from the normal
    // pixmaps.
    if (alternate && !alternate->isEmpty()) {
        addRepresentations(icon, *alternate, QIcon::Active);
        addRepresentations(icon, *alternate, QIcon::Selected);
    }
    return icon;
}

QIcon TQInterfaceIcon(const QString& name, const QString& alternateName) {
    const TQInterfaceImage alternate =
        alternateName.isEmpty() ? TQInterfaceImage() : TQInterfaceImage::named(alternateName);
    return TQInterfaceIconOfImage(TQInterfaceImage::named(name), &alternate);
}

void TQSetButtonImages(QAbstractButton& button, const QString& name, const QString& alternateName) {
    // An unset property reads as an empty string, so empty names leave a fresh button untouched.
    if (button.property(kTQButtonImageNameProperty).toString() == name &&
        button.property(kTQButtonAlternateImageNameProperty).toString() == alternateName)
        return;
    // The names are recorded even when the picture is missing, so asking again for the same one
    // returns early.
    button.setProperty(kTQButtonImageNameProperty, name);
    button.setProperty(kTQButtonAlternateImageNameProperty, alternateName);
    const QIcon icon = TQInterfaceIcon(name, alternateName);
    button.setIcon(icon);
    // The null icon has already replaced the old one; only the icon size stays as it was.
    if (icon.isNull()) return;
    const Size size = TQInterfaceImage::named(name).size();
    button.setIconSize(QSize(int(size.width), int(size.height)));
}

QString TQButtonImageName(const QAbstractButton& button) {
    return button.property(kTQButtonImageNameProperty).toString();
}

}  // namespace kavrit
