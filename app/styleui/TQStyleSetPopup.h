#pragma once
// A popup of the global style sets: one item a valid set of the style-set manager, in its order,
// titled with the set's name and standing for the set. When the manager's list changes it is built
// again and keeps its set selected, else selects the first item. Main thread only.

#include "app/services/TQPopupButton.h"

#include "model/styles/TQStyleSet.h"

namespace kavrit {

class TQStyleSetManager;

class TQStyleSetPopup final : public TQPopupButton {
    Q_OBJECT
public:
    // Not retained: the manager outlives the popup.
    explicit TQStyleSetPopup(TQStyleSetManager& manager, QWidget* parent = nullptr);

    void buildMenu();
    // Selects the set's item; none selected when it has none.
    void setStyleSet(const TQStyleSet* styleSet);
    // Null when nothing is selected.
    Ref<TQStyleSet> styleSet() const;

private:
    void styleSetManagerListChanged();

    TQStyleSetManager& manager_;
};

}  // namespace kavrit
