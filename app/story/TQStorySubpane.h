#pragma once
// What the story pane and its subpanes (story points, characters, locations) ask of each other:
// the subpanes' names, the subpane's side and the pane's side. Main thread only.

#include "platform/foundation/Value.h"

#include <QString>

class QWidget;

namespace kavrit {

class TQFlatPopupButton;
class TQKavritDocumentModel;

inline const QString kTQStorySubpanePoints = QStringLiteral("points");
inline const QString kTQStorySubpaneCharacters = QStringLiteral("character");
inline const QString kTQStorySubpaneLocations = QStringLiteral("location");

// What a subpane offers the pane.
class TQStorySubpaneController {
public:
    virtual ~TQStorySubpaneController() = default;
    virtual QWidget* subpaneView() = 0;
    virtual double minWidthForView() const = 0;
    virtual void reloadStoryPoints() = 0;
    virtual void purgeSubpaneModel() = 0;
    virtual void flushSubpaneChanges() = 0;
    // The subpane's own selection for an undo snapshot; null for a subpane that keeps none.
    virtual ObjectRef currentSelectionState() const { return nullptr; }
    virtual void applySelectionState(const ObjectRef&) {}
};

// What the subpanes ask of the pane.
class TQStorySubpaneOwner {
public:
    virtual ~TQStorySubpaneOwner() = default;
    virtual TQKavritDocumentModel* documentModel() = 0;
    virtual TQFlatPopupButton* sortingPopupButton() = 0;
    virtual void minWidthChangedForSubpane(TQStorySubpaneController& subpane) = 0;
};

}  // namespace kavrit
