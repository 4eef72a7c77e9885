/*
 * Shows a small tool window over a background image for editing its opacity and positioning. Each
 * edit fetches the owner's image, makes a copy with one property changed and hands that back; an
 * edit that changes nothing is dropped. After sending, the controls are not refreshed here, so
 * slider and field come into step at the next adjust.
 */
#include "app/pagesetup/TQPageBackgroundImageInspector.h"

#include "app/pagesetup/PageSetupTr.h"

#include "app/controls/TQEnumPopups.h"

#include "model/styles/TQPageBackgroundImage.h"
#include "model/vocabulary/TQSectionEnums.h"

#include <QDoubleValidator>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace kavrit {

// As a child of the parent's window the panel may already have been destroyed with it; the guarded
// pointer is then null.
TQPageBackgroundImageInspector::~TQPageBackgroundImageInspector() { delete panel_.data(); }

void TQPageBackgroundImageInspector::makePanel(QWidget* parent) {
    // The parent counts only when the window is made; later showings reuse the window whatever
    // parent they pass.
    auto* panel = new QWidget(parent ? parent->window() : nullptr, Qt::Tool);
    panel->setObjectName(QStringLiteral("PageBackgroundImageInspector"));
    panel->setWindowTitle(PageSetupTr::tr("Background Image"));
    panel->setAttribute(Qt::WA_ShowWithoutActivating, false);
    auto* form = new QFormLayout(panel);
    opacityField_ = new QLineEdit(panel);
    opacityField_->setObjectName(QStringLiteral("opacityField"));
    opacityField_->setValidator(new QDoubleValidator(0, 100, 1, opacityField_));
    opacitySlider_ = new QSlider(Qt::Horizontal, panel);
    opacitySlider_->setObjectName(QStringLiteral("opacitySlider"));
    opacitySlider_->setRange(0, 100);
    positioningPopup_ = new TQBackgroundImagePositioningPopup(panel);
    positioningPopup_->setObjectName(QStringLiteral("positioningPopup"));
    auto* opacity = new QHBoxLayout;
    opacity->addWidget(opacitySlider_, 1);
    opacity->addWidget(opacityField_);
    opacity->addWidget(new QLabel(QStringLiteral("%"), panel));
    opacityField_->setMaximumWidth(48);
    form->addRow(PageSetupTr::tr("Opacity:"), opacity);
    form->addRow(PageSetupTr::tr("Position:"), positioningPopup_);
    // This signal also comes when code sets the slider, which is why adjust blocks it.
    QObject::connect(opacitySlider_, &QSlider::valueChanged, panel, [this](int value) { opacityEdited(value); });
    QObject::connect(opacityField_, &QLineEdit::editingFinished, panel, [this] {
        bool ok = false;
        const double value = QLocale().toDouble(opacityField_->text(), &ok);
        if (ok)
            opacityEdited(value);
        else
            adjust();
    });
    QObject::connect(positioningPopup_, &TQEnumChoicePopupBase::activated, panel, [this] { positioningChosen(); });
    panel_ = panel;
}

// Centres the panel on the image, with its lower edge 10 above the image's. An image at (100, 200)
// of 400 by 300 and a panel of 200 by 80 give x 200 and y 490 - 80 = 410.
void TQPageBackgroundImageInspector::showWindowForImageRect(const Rect& imageRect, QWidget* parent) {
    if (!panel_) makePanel(parent);
    adjust();
    // The size is read just below to place the window, so it must first be fitted to its contents.
    panel_->adjustSize();
    const QSize size = panel_->size();
    const double x = imageRect.origin.x + imageRect.size.width / 2 - size.width() / 2.0;
    const double bottom = imageRect.origin.y + imageRect.size.height - 10;
    panel_->move(int(std::lround(x)), int(std::lround(bottom - size.height())));
    panel_->show();
    panel_->raise();
    panel_->activateWindow();
}

void TQPageBackgroundImageInspector::adjust() {
    if (!panel_) return;
    const Ref<const TQPageBackgroundImage> image = owner_.backgroundImageForInspector();
    // Without an image the controls keep what they last showed.
    if (!image) return;
    const double percent = image->alpha() * 100;
    {
        // The slider holds whole percents. Unblocked, an alpha of 0.126 would set it to 13 and
        // send 0.13 back to the owner, altering the image merely by showing it.
        const QSignalBlocker block(opacitySlider_);
        opacitySlider_->setValue(int(std::lround(percent)));
    }
    opacityField_->setText(QLocale().toString(percent, 'g', 4));
    const QSignalBlocker block(positioningPopup_);
    positioningPopup_->setSelectedValue(ObjectRef(image->positioning()));
}

void TQPageBackgroundImageInspector::hideWindow() {
    if (panel_) panel_->hide();
}

// Takes percent from the slider or the field and stores a fraction: 12.6 becomes 0.126, and
// anything outside 0 to 100 is brought to the nearer end.
void TQPageBackgroundImageInspector::opacityEdited(double percent) {
    const Ref<const TQPageBackgroundImage> image = owner_.backgroundImageForInspector();
    if (!image) return;
    const double alpha = std::clamp(percent, 0.0, 100.0) / 100;
    if (alpha == image->alpha()) return;
    owner_.setBackgroundImageFromInspector(image->imageBySettingAlpha(alpha));
}

void TQPageBackgroundImageInspector::positioningChosen() {
    const Ref<const TQPageBackgroundImage> image = owner_.backgroundImageForInspector();
    const auto* positioning =
        positioningPopup_ ? dynamic_cast<const TQBackgroundImagePositioning*>(positioningPopup_->selectedValue().get())
                          : nullptr;
    // Positionings are compared by address. A selection that is empty or of another type casts to
    // null and sends nothing.
    if (!image || !positioning || positioning == image->positioning()) return;
    owner_.setBackgroundImageFromInspector(image->imageBySettingPositioning(positioning));
}

}  // namespace kavrit
