#include "app/pagesetup/TQPageSetupPanelWindow.h"

#include "model/vocabulary/TQMeasureUnitFormatter.h"

#include "base/TQValueTypes.h"
#include "platform/foundation/UserDefaults.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStringList>

namespace kavrit {

namespace {

QString frameString(const QRect& r) {
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

std::optional<double> TQPanelFieldPoints(const TQMeasureUnitFormatter& formatter, const QLineEdit& field) {
    ObjectRef value;
    QString error;
    const auto* number =
        formatter.getObjectValue(&value, field.text(), &error) ? objectCast<const Number>(value.get()) : nullptr;
    if (!number) {
        TQSystemBeep();
        return std::nullopt;
    }
    return number->doubleValue();
}

QColor TQPanelColorOf(const TQColorValue* color, const QColor& fallback) {
    if (!color) return fallback;
    const TQRGBAColor c = color->rgba();
    return QColor::fromRgbF(float(c.Red), float(c.Green), float(c.Blue), float(c.Alpha));
}

Ref<const TQColorValue> TQPanelColorValueOf(const QColor& color) {
    return TQColorValue::withRGBA(color.redF(), color.greenF(), color.blueF(), color.alphaF());
}

TQPageSetupPanelWindow::TQPageSetupPanelWindow(QString frameName, const QString& title, UserDefaults& defaults)
    : QWidget(nullptr, Qt::Tool), frameName_(std::move(frameName)), defaults_(defaults) {
    setObjectName(frameName_);
    setWindowTitle(title);
}

std::optional<QRect> TQPageSetupPanelWindow::savedFrame(const UserDefaults& defaults, const QString& frameName) {
    const Ref<const Dictionary> frames = defaults.dictionaryForKey(kTQPanelFramesKey);
    const QStringList parts =
        frames ? frames->stringForKey(frameName).split(QLatin1Char(' '), Qt::SkipEmptyParts) : QStringList();
    if (parts.size() != 4) return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toInt(&ok);
        if (!ok) return std::nullopt;
    }
    if (v[2] <= 0 || v[3] <= 0) return std::nullopt;
    return QRect(v[0], v[1], v[2], v[3]);
}

void TQPageSetupPanelWindow::showInFront() {
    if (!placed_) {
        adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect centred(QPoint(), size());
            centred.moveCenter(screen->availableGeometry().center());
            move(centred.topLeft());
        }
        if (const std::optional<QRect> frame = savedFrame(defaults_, frameName_)) setGeometry(*frame);
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void TQPageSetupPanelWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    saveFrame();
}

void TQPageSetupPanelWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    saveFrame();
}

void TQPageSetupPanelWindow::saveFrame() {
    if (!placed_) return;
    const Ref<const Dictionary> stored = defaults_.dictionaryForKey(kTQPanelFramesKey);
    auto frames = stored ? makeRef<Dictionary>(*stored) : makeRef<Dictionary>();
    frames->setObjectForKey(String::with(frameString(geometry())), frameName_);
    defaults_.setObjectForKey(frames, kTQPanelFramesKey);
}

}  // namespace kavrit
