#pragma once
// A popup button whose items stand for values: each item carries its represented object, the
// getter answers the selected item's and the setter selects the first item whose object equals
// the value. The shared null object (Null::null()) is the marker of the any-item ("<any size>")
// of popups that allow no value; a null reference stands for no object (separators, plain
// items). The menu is whatever the combo box shows; subclasses rebuild it whole. A caption wider
// than the button is elided. Main thread only.
#include "platform/foundation/Value.h"

#include <QComboBox>

namespace kavrit {

class TQPopupButton : public QComboBox {
    Q_OBJECT
public:
    explicit TQPopupButton(QWidget* parent = nullptr);

    static ObjectRef nullMarker();

    void addItemWithTitle(const QString& title, ObjectRef representedObject = {});
    void addSeparatorItem();
    void removeAllItems() { clear(); }

    // Null for an index out of range or an item without one.
    ObjectRef representedObjectAt(int index) const;
    // The first item whose represented object equals the value (identity for the null marker,
    // content equality otherwise); -1 when none does or the value is null. A popup whose items'
    // objects are made when asked for answers without making them all.
    virtual int indexOfItemWithRepresentedObject(const ObjectRef& value) const;
    // Null when nothing is selected.
    ObjectRef selectedRepresentedObject() const { return representedObjectAt(currentIndex()); }
    // False, the selection left as it was, when no item stands for the value.
    bool selectItemWithRepresentedObject(const ObjectRef& value);

protected:
    // The caption elided ("Noto S…") where the button is narrower than it, never cut off.
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kavrit
