/*
 * Keeps each item's value in the combo box's own item data, as an ObjectRef inside a QVariant, so
 * inserting and clearing items carries the values along with no second list to keep in step.
 * Selection by value searches that data from the top, and painting draws the usual combo box with
 * a caption shortened beforehand.
 */
#include "app/services/TQPopupButton.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

#include <QVariant>

Q_DECLARE_METATYPE(kavrit::ObjectRef)

namespace kavrit {

TQPopupButton::TQPopupButton(QWidget* parent) : QComboBox(parent) {}

ObjectRef TQPopupButton::nullMarker() { return Null::null(); }

void TQPopupButton::addItemWithTitle(const QString& title, ObjectRef representedObject) {
    addItem(title, QVariant::fromValue(std::move(representedObject)));
}

void TQPopupButton::addSeparatorItem() { insertSeparator(count()); }

ObjectRef TQPopupButton::representedObjectAt(int index) const {
    if (index < 0 || index >= count()) return {};
    const QVariant data = itemData(index);
    // A separator has no ObjectRef in its data, so the conversion check turns it into a null
    // reference.
    return data.canConvert<ObjectRef>() ? data.value<ObjectRef>() : ObjectRef{};
}

int TQPopupButton::indexOfItemWithRepresentedObject(const ObjectRef& value) const {
    if (!value) return -1;
    for (int i = 0; i < count(); ++i) {
        const ObjectRef item = representedObjectAt(i);
        if (item && (item.get() == value.get() || item->isEqual(*value))) return i;
    }
    return -1;
}

bool TQPopupButton::selectItemWithRepresentedObject(const ObjectRef& value) {
    const int index = indexOfItemWithRepresentedObject(value);
    if (index < 0) return false;
    setCurrentIndex(index);
    return true;
}

void TQPopupButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The caption elided to the field where it does not fit, never cut off.
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // An icon takes its width plus a gap of 4: a field 100 wide with a 16 wide icon leaves 80 for
    // the caption. The max below keeps a very narrow field from asking for a negative width.
    const int room = field.width() - (option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4);
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, std::max(room, 0));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace kavrit
