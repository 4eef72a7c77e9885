#pragma once
// Shipped pictures on buttons: an icon holding every representation of a named picture at its own
// pixels a point, so a double-density screen gets the @2x pixels, with the alternate (highlighted)
// picture for the active and selected modes, and a button showing a picture by its name. Main
// thread only.
#include <QIcon>
#include <QString>

class QAbstractButton;

namespace kavrit {

class TQInterfaceImage;

// The image's representations at their scales; the null icon for an empty image.
QIcon TQInterfaceIconOfImage(const TQInterfaceImage& image, const TQInterfaceImage* alternate = nullptr);
// The named picture and, when named, its alternate; the null icon when there is no such picture.
QIcon TQInterfaceIcon(const QString& name, const QString& alternateName = {});

// The property holding the name of the picture a button shows, and of its alternate.
inline constexpr const char* kTQButtonImageNameProperty = "tqImageName";
inline constexpr const char* kTQButtonAlternateImageNameProperty = "tqAlternateImageName";

// Shows the named picture (and its alternate) on the button and records the names; nothing when
// the button shows them already. A missing picture leaves no icon, so the button shows its text.
void TQSetButtonImages(QAbstractButton& button, const QString& name, const QString& alternateName = {});
// The name of the picture the button shows; empty for none.
QString TQButtonImageName(const QAbstractButton& button);

}  // namespace kavrit
