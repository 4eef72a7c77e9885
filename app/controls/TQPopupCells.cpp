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
    auto* popup = static_cast<TQEnumPopup*>(editor);
    const QVariant value = index.data(Qt::EditRole);
    if (!value.isValid()) return;
    for (const TQEnum* instance : TQEnum::allInstancesIn(theClass_))
        if (instance->value() == value.toInt()) {
            popup->selectItemWithRepresentedObject(ObjectRef(instance));
            return;
        }
}

void TQEnumPopupCell::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    const TQEnum* value = static_cast<TQEnumPopup*>(editor)->enumValue();
    model->setData(index, value ? QVariant(value->value()) : QVariant(), Qt::EditRole);
}

TQShortcutPopupCell::TQShortcutPopupCell(const QString& modifiers, const QStringList& characters, QObject* parent)
    : QStyledItemDelegate(parent), modifiers_(modifiers), characters_(characters) {}

QWidget* TQShortcutPopupCell::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    return new TQShortcutPopup(modifiers_, characters_, parent);
}

void TQShortcutPopupCell::setEditorData(QWidget* editor, const QModelIndex& index) const {
    static_cast<TQShortcutPopup*>(editor)->setObjectValue(index.data(Qt::EditRole).toString());
}

void TQShortcutPopupCell::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    model->setData(index, static_cast<TQShortcutPopup*>(editor)->objectValue(), Qt::EditRole);
}

}  // namespace kavrit
