/*
 * Fills a popup with the manager's valid sets and finds items by object identity, so two sets of
 * the same name stay distinct.
 */
#include "app/styleui/TQStyleSetPopup.h"

#include "app/styleui/TQStyleSetManager.h"

namespace kavrit {

TQStyleSetPopup::TQStyleSetPopup(TQStyleSetManager& manager, QWidget* parent)
    : TQPopupButton(parent), manager_(manager) {
    connect(&manager_, &TQStyleSetManager::styleSetListChanged, this, &TQStyleSetPopup::styleSetManagerListChanged);
    buildMenu();
}

void TQStyleSetPopup::buildMenu() {
    removeAllItems();
    for (const Ref<TQStyleSet>& set : manager_.styleSets())
        if (set->isValidStyleSet()) addItemWithTitle(set->name(), set);
}

void TQStyleSetPopup::setStyleSet(const TQStyleSet* styleSet) {
    for (int i = 0; i < count(); ++i)
        if (styleSet && representedObjectAt(i).get() == styleSet) {
            setCurrentIndex(i);
            return;
        }
    setCurrentIndex(-1);
}

Ref<TQStyleSet> TQStyleSetPopup::styleSet() const { return TQStyleCast<TQStyleSet>(selectedRepresentedObject()); }

void TQStyleSetPopup::styleSetManagerListChanged() {
    // Taken before the rebuild, since buildMenu removes the items from which the selection is
    // read; the reference keeps the set at hand even when the manager no longer lists it.
    const Ref<TQStyleSet> selected = styleSet();
    buildMenu();
    setStyleSet(selected.get());
    if (currentIndex() < 0 && count() > 0) setCurrentIndex(0);
}

}  // namespace kavrit
