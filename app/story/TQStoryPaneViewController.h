#pragma once
// The story item of the document window's side pane: a segmented switch over one subpane at a
// time (story points, characters, locations), the sorting popup the shown subpane fills, and the container of the
// shown subpane's view. Each switch makes a fresh subpane controller; the same choice again
// rebuilds nothing. The pane forwards the document's requests to the shown subpane, takes undo
// snapshots of its choice (and of a subpane's own selection where it keeps one) and owns the
// preference "limit-story-element-image-sizes". Main thread only.

#include "app/controls/TQSidePaneController.h"
#include "app/story/TQStorySubpane.h"

#include "platform/foundation/Value.h"

#include <QPointer>
#include <QString>

#include <memory>

class QWidget;

namespace kavrit {

class TQSegmentedControl;
class UndoManager;
class UserDefaults;

inline const QString kTQLimitStoryElementImageSizesKey = QStringLiteral("limit-story-element-image-sizes");

// The document's side of the pane.
class TQStoryPaneViewControllerOwner {
public:
    virtual ~TQStoryPaneViewControllerOwner() = default;
    virtual TQKavritDocumentModel* documentModel() = 0;
    virtual void minWidthChangedForStoryPaneViewController() {}
};

// The pane's snapshot: the shown subpane and that subpane's own snapshot.
struct TQStoryPaneViewControllerSelectionState {
    QString subpaneID;
    ObjectRef subpaneSelectionState;
};

class TQStoryPaneViewController final : public TQSidePaneController, public TQStorySubpaneOwner {
public:
    TQStoryPaneViewController();
    ~TQStoryPaneViewController() override;

    // Registers "limit-story-element-image-sizes" = YES; done on first use of the pane too.
    static void registerDefaults();
    // In the given defaults (none: the program's); YES unless stored.
    static bool limitStoryElementsImageSizes(const UserDefaults* defaults = nullptr);
    static void setLimitStoryElementsImageSizes(bool limit, UserDefaults* defaults = nullptr);

    void setOwner(TQStoryPaneViewControllerOwner* owner) { owner_ = owner; }
    TQStoryPaneViewControllerOwner* owner() const { return owner_; }

    const QString& selectedSubpane() const { return selectedSubpaneID_; }
    // None or empty means "points"; the shown one again does nothing; an identifier without a
    // subpane shows none.
    void setSelectedSubpane(const QString& identifier);
    TQStorySubpaneController* selectedSubpaneController() const { return selectedSubpaneController_.get(); }
    TQSegmentedControl* subpaneSelectorControl() const { return selector_; }
    QWidget* subpaneContainer() const { return container_; }

    unsigned minWidthForView() const override;
    void refreshStoryPoints();
    void purgeModel() override;
    // The shown subpane's edits written.
    void flushChanges();
    // Registers on the undo manager an action that restores the present choice (and swaps again
    // on redo).
    void takeSnapshot(UndoManager* undoManager);
    TQStoryPaneViewControllerSelectionState currentSelectionState() const;
    void applySelectionState(const TQStoryPaneViewControllerSelectionState& state);

    // ---- TQStorySubpaneOwner
    TQKavritDocumentModel* documentModel() override { return owner_ ? owner_->documentModel() : nullptr; }
    TQFlatPopupButton* sortingPopupButton() override { return sortingPopup_; }
    void minWidthChangedForSubpane(TQStorySubpaneController&) override {
        if (owner_) owner_->minWidthChangedForStoryPaneViewController();
    }

protected:
    QWidget* makeView() override;

private:
    std::unique_ptr<TQStorySubpaneController> newSubpaneControllerWithID(const QString& identifier);
    void attachSelectedSubpaneView();
    void ensureState(UndoManager* undoManager, const TQStoryPaneViewControllerSelectionState* state);

    TQStoryPaneViewControllerOwner* owner_ = nullptr;
    QPointer<QWidget> view_;
    TQSegmentedControl* selector_ = nullptr;
    TQFlatPopupButton* sortingPopup_ = nullptr;
    QPointer<QWidget> container_;
    QString selectedSubpaneID_;
    bool hasSelection_ = false;
    std::unique_ptr<TQStorySubpaneController> selectedSubpaneController_;
};

}  // namespace kavrit
