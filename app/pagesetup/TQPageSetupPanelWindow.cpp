/*
 * Shows the page set-up panels at the place they were last left, and turns their field texts and
 * well colours into model values and back. The placed_ flag ties showing to saving: until
 * showInFront has set the first position, move and resize events store nothing, and after that
 * each one rewrites the panel's entry in the frames dictionary.
 */
#include "app/pagesetup/TQPageSetupPanelWindow.h"

#include "app/services/TQScreenAdditions.h"

#include "model/vocabulary/TQMeasureUnitFormatter.h"

#include "base/TQValueTypes.h"
#include "platform/foundation/UserDefaults.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStringList>

namespace kavrit {

std::optional<double> TQPanelFieldPoints(const TQMeasureUnitFormatter& formatter, const QLineEdit& field) {
    ObjectRef value;
    QString error;
    // A text the formatter accepts but turns into something other than a Number is refused here
    // too, just like one it cannot read.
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
    return frames ? TQWindowFrameFromString(frames->stringForKey(frameName)) : std::nullopt;
}

void TQPageSetupPanelWindow::showInFront() {
    if (!placed_) {
        adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect centred(QPoint(), size());
            centred.moveCenter(screen->availableGeometry().center());
            move(centred.topLeft());
        }
        // A kept frame overrides both the centring and the adjusted size. placed_ turns true only
        // afterwards, so an event handled before that cannot overwrite the kept frame with the
        // provisional one.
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
    // The stored dictionary is const, so a copy is changed and put back whole; starting from it
    // keeps the entries of the other panels.
    auto frames = stored ? makeRef<Dictionary>(*stored) : makeRef<Dictionary>();
    frames->setObjectForKey(String::with(TQWindowFrameString(geometry())), frameName_);
    defaults_.setObjectForKey(frames, kTQPanelFramesKey);
}

}  // namespace kavrit
