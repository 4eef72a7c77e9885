/*
 * Delegates that let a table view edit a cell through a popup. The view calls createEditor for a
 * new popup, setEditorData to load the cell's value into it and setModelData to write the choice
 * back. The delegates keep only the configuration for their popups, so the value being edited
 * lives in the editor and the model.
 */
#include "app/controls/TQPopupCells.h"

#include "app/controls/TQSmallPopups.h"

namespace kavrit {

TQEnumPopupCell::TQEnumPopupCell(TQEnumGetInstances theClass, const TQEnumPopupSetup& setup, QObject* parent)
    : QStyledItemDelegate(parent), theClass_(theClass), setup_(setup) {}

QWidget* TQEnumPopupCell::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* popup = new TQEnumPopup(parent);
    popup->setupWithEnumClass(theClass_, setup_);
    return popup;
}

void TQEnumPopupCell::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* popup = qobject_cast<TQEnumPopup*>(editor);
    const QVariant value = index.data(Qt::EditRole);
    if (!popup || !value.isValid()) return;
    // The model holds only an integer, so the matching instance is looked up first and its item is
    // then selected by the object it represents.
    for (const TQEnum* instance : TQEnum::allInstancesIn(theClass_))
        if (instance->value() == value.toInt()) {
            popup->selectItemWithRepresentedObject(ObjectRef(instance));
            return;
        }
}

void TQEnumPopupCell::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    const auto* popup = qobject_cast<TQEnumPopup*>(editor);
    if (!popup) return;
    const TQEnum* value = popup->enumValue();
    // Without an enumeration value an invalid QVariant is written, which stays distinct from an
    // instance whose integer is 0.
    model->setData(index, value ? QVariant(value->value()) : QVariant(), Qt::EditRole);
}

TQShortcutPopupCell::TQShortcutPopupCell(const QString& modifiers, const QStringList& characters, QObject* parent)
    : QStyledItemDelegate(parent), modifiers_(modifiers), characters_(characters) {}

QWidget* TQShortcutPopupCell::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    return new TQShortcutPopup(modifiers_, characters_, parent);
}

void TQShortcutPopupCell::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // An invalid model value converts to the empty string, so unlike the enumeration cell this one
    // needs no check for it.
    if (auto* popup = qobject_cast<TQShortcutPopup*>(editor))
        popup->setObjectValue(index.data(Qt::EditRole).toString());
}

void TQShortcutPopupCell::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (const auto* popup = qobject_cast<TQShortcutPopup*>(editor))
        model->setData(index, popup->objectValue(), Qt::EditRole);
}

}  // namespace kavrit
