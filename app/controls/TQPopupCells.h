#pragma once
// Table-column cells over the popups: the generic enumeration popup (the model holds the value's
// integer in Qt::EditRole; no value for the nil and edit items) and the shortcut key (the model
// holds the key character; the empty string for none). A model value without an item leaves the
// editor's choice as it was. Main thread only.
#include "app/controls/TQEnumPopups.h"

#include <QStringList>
#include <QStyledItemDelegate>

namespace kavrit {

class TQEnumPopupCell final : public QStyledItemDelegate {
    Q_OBJECT
public:
    TQEnumPopupCell(TQEnumGetInstances theClass, const TQEnumPopupSetup& setup = {}, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    TQEnumGetInstances theClass_;
    TQEnumPopupSetup setup_;
};

class TQShortcutPopupCell final : public QStyledItemDelegate {
    Q_OBJECT
public:
    TQShortcutPopupCell(const QString& modifiers, const QStringList& characters, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QString modifiers_;
    QStringList characters_;
};

}  // namespace kavrit
