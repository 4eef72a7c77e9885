/*
 * Reads a combo box as text and works its open list by key events.
 */
#include "app/controls/tests/PopupTestSupport.h"

#include <QAbstractItemView>
#include <QTest>

namespace kavrit::popuptest {

QStringList entries(const QComboBox& popup) {
    QStringList out;
    for (int i = 0; i < popup.count(); ++i) {
        // Qt marks a separator row only by this role.
        const bool separator =
            popup.itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
        out << (separator ? QStringLiteral("-") : popup.itemText(i));
    }
    return out;
}

void chooseWithKeys(QComboBox& popup, int downs) {
    popup.showPopup();
    // The keys go to the list because the box itself would take Down as a change of choice.
    QWidget* list = popup.view();
    for (int i = 0; i < downs; ++i) QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
}

}  // namespace kavrit::popuptest
