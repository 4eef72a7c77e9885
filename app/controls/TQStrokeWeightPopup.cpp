/*
 * Offers stroke weights in a menu and asks for others in a modal panel. The popup rebuilds its
 * whole menu from allowNilValue_ and otherValue_, so a weight without an item is shown by storing
 * it in otherValue_, rebuilding and then selecting it. Choosing the "Other..." marker does nothing
 * by itself: getStrokeWeightWithCurrentValue finds it selected, runs the panel and passes the
 * answer back through setStrokeWeight. Within the panel, lastIsAbsolute_ records the unit the
 * typed number is in, which tells unitChosen whether to convert.
 */
#include "app/controls/TQStrokeWeightPopup.h"

#include "app/controls/ControlsTr.h"
#include "app/controls/TQEnumPopups.h"
#include "model/vocabulary/TQEnum.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace kavrit {

namespace {

Ref<const TQAbsorelativeFloat> weight(double value, bool absolute) {
    return TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(value, absolute);
}

// Text that does not read as a number counts as 0. The value passes through float here and in
// putValue, so what is shown and what is read back have the same precision.
double fieldValue(const QLineEdit* field) { return double(float(TQPanelNumberFromText(field->text()).value_or(0))); }

void putValue(QLineEdit* field, double value) {
    field->setText(TQPanelNumberText(double(float(value))));
    field->selectAll();
}

}  // namespace

TQAbsorelativeGetterPanel::TQAbsorelativeGetterPanel(QWidget* parent) : TQModalPanel(parent) {
    auto* form = new QFormLayout(body());
    caption_ = new QLabel(body());
    field_ = new QLineEdit(body());
    field_->setObjectName(QStringLiteral("field"));
    unit_ = new QComboBox(body());
    unit_->setObjectName(QStringLiteral("unit"));
    // Two empty items fix the indexes, 0 absolute and 1 relative; each request fills in their
    // titles. They are added before the connection below, so the index change caused by the first
    // item does not reach unitChosen.
    unit_->addItem(QString());
    unit_->addItem(QString());
    form->addRow(caption_, field_);
    form->addRow(QString(), unit_);
    connect(unit_, &QComboBox::currentIndexChanged, this, [this](int unit) { unitChosen(unit); });
}

Ref<const TQAbsorelativeFloat> TQAbsorelativeGetterPanel::getAbsorelativeFloat(const TQAbsorelativeRequest& request) {
    referenceFontSize_ = request.referenceFontSize;
    conversionFactor_ = request.conversionFactor;
    setWindowTitle(request.title);
    caption_->setText(request.caption);
    unit_->setItemText(0, request.absoluteTitle);
    unit_->setItemText(1, request.relativeTitle);
    // Without an initial value the panel starts at 0 in the absolute unit.
    const bool absolute = !request.initialValue || request.initialValue->isAbsolute();
    {
        // Setting the unit for a new request is no conversion. Unblocked, the signal would make
        // unitChosen recalculate the number left in the field from before.
        const QSignalBlocker quiet(unit_);
        unit_->setCurrentIndex(absolute ? 0 : 1);
    }
    lastIsAbsolute_ = absolute;
    putValue(field_, request.initialValue ? request.initialValue->value() : 0);
    if (!runModal()) return {};
    return weight(fieldValue(field_), unit_->currentIndex() == 0);
}

void TQAbsorelativeGetterPanel::unitChosen(int unit) {
    const bool toAbsolute = unit == 0;
    if (toAbsolute == lastIsAbsolute_) return;
    // Updated even when the conversion below is skipped, since the number left in the field then
    // counts in the new unit.
    lastIsAbsolute_ = toAbsolute;
    const double points = referenceFontSize_ * conversionFactor_;
    if (points <= 0) return;  // nothing to convert by: the number stays
    const double value = fieldValue(field_);
    // With a reference size of 12 and a factor of 0.05, 100 percent is 0.6 points: 50 percent
    // becomes 50 / 100 * 0.6 = 0.3 points, and 0.3 points becomes 0.3 / 0.6 * 100 = 50 percent.
    putValue(field_, toAbsolute ? value / 100 * points : value / points * 100);
}

// otherValue_ must be set before buildMenu, which reads it without a null check; until another
// weight comes, the slot shows 112 percent.
TQStrokeWeightAbsorelativePopup::TQStrokeWeightAbsorelativePopup(QWidget* parent)
    : TQPopupButton(parent), otherValue_(weight(112, false)), otherMarker_(TQMakeActionItemMarker()) {
    buildMenu();
}

// Removes the items and with them the selection, so a caller that needs a certain item selected
// has to select it afterwards, as setStrokeWeight does.
void TQStrokeWeightAbsorelativePopup::buildMenu() {
    removeAllItems();
    if (allowNilValue_) {
        addItemWithTitle(ControlsTr::tr("<any stroke weight>"), nullMarker());
        addSeparatorItem();
    }
    addItemWithTitle(ControlsTr::tr("Hairline"), weight(0.05, true));
    addSeparatorItem();
    for (const double points : {0.1, 0.2, 0.3, 0.4, 0.5})
        addItemWithTitle(ControlsTr::tr("%1 pt").arg(points), weight(points, true));
    addSeparatorItem();
    for (const int points : {1, 2, 3, 4, 5})
        addItemWithTitle(ControlsTr::tr("%1 pt").arg(points), weight(points, true));
    addSeparatorItem();
    for (const int percent : {25, 50, 100, 125, 150, 200})
        addItemWithTitle(ControlsTr::tr("%1%").arg(percent), weight(percent, false));
    addSeparatorItem();
    // The slot's title follows the weight's unit: points get two decimals, percentages one.
    addItemWithTitle(TQEnumFillFormat(otherValue_->isAbsolute() ? ControlsTr::tr("%.2f pt") : ControlsTr::tr("%.1f%%"),
                                      {otherValue_->value()}),
                     otherValue_);
    addItemWithTitle(ControlsTr::tr("Other..."), otherMarker_);
}

void TQStrokeWeightAbsorelativePopup::setAllowNilValue(bool allow) {
    if (allow == allowNilValue_) return;
    allowNilValue_ = allow;
    buildMenu();
}

void TQStrokeWeightAbsorelativePopup::setStrokeWeight(const ObjectRef& value) {
    if (!value) return;
    if (value.get() == nullMarker().get()) {
        setCurrentIndex(indexOfItemWithRepresentedObject(value));
        return;
    }
    // Tried before otherValue_ is touched, so choosing a weight the menu already has, such as 100
    // percent, leaves the last other weight in its slot.
    if (selectItemWithRepresentedObject(value)) return;
    // The cast is unchecked: apart from null and the null marker, the object passed must be a
    // TQAbsorelativeFloat.
    otherValue_ = Ref<const TQAbsorelativeFloat>(static_cast<const TQAbsorelativeFloat*>(value.get()));
    buildMenu();
    selectItemWithRepresentedObject(value);
}

ObjectRef
TQStrokeWeightAbsorelativePopup::getStrokeWeightWithCurrentValue(const Ref<const TQAbsorelativeFloat>& current,
                                                                 double fontSize, double conversionFactor) {
    const ObjectRef chosen = selectedRepresentedObject();
    // The marker is told by identity. An ordinary weight or the null marker is returned at once,
    // without a panel.
    if (chosen.get() != otherMarker_.get()) return chosen;
    TQAbsorelativeGetterPanel panel;
    const Ref<const TQAbsorelativeFloat> answer =
        panel.getAbsorelativeFloat({.initialValue = current,
                                    .title = ControlsTr::tr("Other Stroke Weight"),
                                    .caption = ControlsTr::tr("Stroke Weight"),
                                    .absoluteTitle = ControlsTr::tr("Points"),
                                    .relativeTitle = ControlsTr::tr("Percent"),
                                    .referenceFontSize = fontSize,
                                    .conversionFactor = conversionFactor});
    // On cancel this moves the selection from "Other..." back to the current weight, while the
    // null answer tells the caller that nothing was chosen.
    setStrokeWeight(answer ? ObjectRef(answer) : ObjectRef(current));
    return answer;
}

}  // namespace kavrit
