/*
 * Builds a button's icon from PNG resources found by name, giving up when the normal picture is
 * absent.
 */
#include "app/pagesetup/TQPageSetupImages.h"

#include <QFile>

namespace kavrit {

namespace {

QString pathOf(const QString& name) { return QStringLiteral(":/kavrit/images/%1.png").arg(name); }

}  // namespace

QIcon TQPageSetupButtonIcon(const QString& normalName, const QString& pressedName) {
    if (!QFile::exists(pathOf(normalName))) return {};
    QIcon icon;
    icon.addFile(pathOf(normalName), {}, QIcon::Normal, QIcon::Off);
    icon.addFile(pathOf(normalName), {}, QIcon::Normal, QIcon::On);
    // Active is Qt's mode for a pointed-at control; without this picture Qt falls back to the
    // normal one.
    if (QFile::exists(pathOf(pressedName)))
        for (const QIcon::State state : {QIcon::Off, QIcon::On})
            icon.addFile(pathOf(pressedName), {}, QIcon::Active, state);
    return icon;
}

}  // namespace kavrit
