/*
 * Two item-view delegates go through the editing cycle by hand: createEditor, setEditorData to
 * load the cell, a choice in the popup, then setModelData to write it back. No view takes part, so
 * each test asks the delegate for every step itself.
 */
#include "app/controls/TQPopupCells.h"
#include "app/controls/TQSmallPopups.h"

#include "model/vocabulary/TQSmallEnums.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <memory>

namespace kavrit::popupcelltest {
namespace {

TEST(PopupCells, EnumerationCellReadsAndWritesTheValueAndKeepsItsChoiceForAnUnlistedOne) {
    QStandardItemModel model(1, 1);
    const QModelIndex cell = model.index(0, 0);
    model.setData(cell, 1, Qt::EditRole);
    QWidget table;
    TQEnumPopupCell delegate(&TQFillType::getInstances, {.nilItem = "Mixed", .separateNilItem = true});
    // The table is the editor's parent, yet the unique_ptr owns it. Being declared later, the
    // editor is destroyed first and leaves its parent, so it isn't deleted twice.
    std::unique_ptr<QWidget> editor(delegate.createEditor(&table, {}, cell));
    auto& popup = static_cast<TQEnumPopup&>(*editor);
    delegate.setEditorData(editor.get(), cell);
    EXPECT_EQ(popup.currentText(), QStringLiteral("Solid"));
    model.setData(cell, 9, Qt::EditRole);
    delegate.setEditorData(editor.get(), cell);
    EXPECT_EQ(popup.currentText(), QStringLiteral("Solid")) << "no item for 9";
    popup.setCurrentIndex(0);  // the nil item
    // The nil item is written as an invalid variant, which clears the cell.
    delegate.setModelData(editor.get(), &model, cell);
    EXPECT_FALSE(model.data(cell, Qt::EditRole).isValid());
}

TEST(PopupCells, ShortcutCellEditsTheKeyCharacter) {
    QStandardItemModel model(1, 1);
    const QModelIndex cell = model.index(0, 0);
    model.setData(cell, QStringLiteral("2"), Qt::EditRole);
    QWidget table;
    TQShortcutPopupCell delegate(QStringLiteral("^"), {"1", "2"});
    std::unique_ptr<QWidget> editor(delegate.createEditor(&table, {}, cell));
    delegate.setEditorData(editor.get(), cell);
    auto& popup = static_cast<TQShortcutPopup&>(*editor);
    // The popup shows the prefix with the key, while the model holds the key alone.
    EXPECT_EQ(popup.currentText(), QStringLiteral("^2"));
    popup.setCurrentIndex(0);
    delegate.setModelData(editor.get(), &model, cell);
    EXPECT_EQ(model.data(cell, Qt::EditRole).toString(), QString());
}

}  // namespace
}  // namespace kavrit::popupcelltest
