#pragma once
// The "Points" subpane of the story pane: the document's story points in the own table (sorted or
// grouped as the story record says, filtered by the text, tag and marker filters above the list),
// a notice when there are none, and a bottom bar (details, inline mode, Insert Story Point). A row
// opens in place into the story point editor (double click, context menu), its name is edited in
// place (Alt-click, soft click on the title, Return), and selecting one row selects its story point
// in the text. Every change goes through the document model or the story record. Main thread only.

#include "app/controls/TQDocumentBottomBarButton.h"
#include "app/lists/TQFilterButtons.h"
#include "app/lists/TQNewTableViewDataSource.h"
#include "app/services/TQListMarkingsClient.h"
#include "app/story/TQStoryPointBrowserController.h"
#include "app/story/TQStoryPointEditController.h"
#include "app/story/TQStorySubpane.h"
#include "app/views/TQNewTableViewCellTitleEditController.h"

#include "platform/foundation/NotificationCenter.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QLineEdit;
class QMenu;
class QScrollArea;
class QStackedLayout;

namespace kavrit {

class TQMarkerType;
class TQNewTableView;

class TQStoryPointsPaneViewController final : public TQStorySubpaneController,
                                              public TQStoryPointBrowserControllerOwner,
                                              public TQNewTableViewDataSource,
                                              public TQTagFilterOwner,
                                              public TQStoryPointEditCellControllerOwner,
                                              public TQNewTableViewCellTitleEditControllerOwner,
                                              public TQDocumentBottomBarButtonDelegate {
public:
    static constexpr double kMinWidthExpanded = 265;
    static constexpr double kMinWidth = 170;

    explicit TQStoryPointsPaneViewController(TQStorySubpaneOwner* owner);
    ~TQStoryPointsPaneViewController() override;

    // ---- TQStorySubpaneController
    QWidget* subpaneView() override;
    double minWidthForView() const override { return editController_ ? kMinWidthExpanded : kMinWidth; }
    // The story and then the story point map to the browser.
    void reloadStoryPoints() override;
    void purgeSubpaneModel() override;
    // A name being edited, then the open editor, written.
    void flushSubpaneChanges() override;

    TQStoryPointBrowserController& browser() { return browser_; }
    TQNewTableView* table() const { return table_; }
    QLineEdit* textFilterField() const { return textFilterField_; }
    TQTagFilter* tagFilter() const { return tagFilter_; }
    TQMarkerFilter* markerFilter() const { return markerFilter_; }
    // The caption of the notice, empty while the list shows.
    const QString& browserBlockingCaption() const { return blockingCaption_; }
    bool isBrowserBlocked() const;
    TQStoryPointEditCellController* storyPointEditController() const { return editController_.get(); }
    TQNewTableViewCellTitleEditController* storyPointNameEditController() const { return nameEditor_.get(); }
    TQDocumentBottomBarButton* addStoryPointButton() const { return addButton_; }
    TQDocumentBottomBarButton* detailsVisibilityButton() const { return detailsButton_; }
    TQDocumentBottomBarButton* storyPointModeButton() const { return modeButton_; }

    // Closes the open row and opens the item's; the completion runs once the rows have reloaded.
    void expandStoryPointItem(const TQStoryPointBrowserItem& item, std::function<void()> completion = {});
    void collapseCurrentStoryPoint();
    void startEditingStoryPointNameAtRow(std::size_t row);
    // Escape: the name edit dropped unwritten.
    void cancelNameEditing();
    // Return with exactly one row selected edits its name.
    void insertNewline();
    void setSortingType(std::int32_t value);
    void insertStoryPoint();
    void deleteRows(const std::vector<std::size_t>& rows);

    // ---- Markers (the markings palette's client while the list has the focus): the distinct
    // markers of the selected points; one flow for all of them.
    std::vector<const TQMarkerType*> selectedMarkings() const;
    void applyMarker(const TQMarkerType* marker);
    TQListMarkingsClient& markingsClient() { return markingsClient_; }

    // ---- TQStoryPointBrowserControllerOwner
    void reloadStoryPointDisplay(TQStoryPointBrowserController&) override;
    void reloadStoryPointSelectionDisplay(TQStoryPointBrowserController&) override;
    void reloadSortingTypeDisplay(TQStoryPointBrowserController&) override { adjustSortingTypePopup(); }
    void adjustDisplayDetailsDisplay(TQStoryPointBrowserController&) override { adjustDetailsVisibilityButton(); }
    void adjustExpandStoryPointInlineDisplay(TQStoryPointBrowserController&) override { adjustStoryPointModeButton(); }
    void reloadExpandedItem(TQStoryPointBrowserController&) override;
    void reloadFilterDisplay(TQStoryPointBrowserController&) override;
    void reloadTagRepertoire(TQStoryPointBrowserController&) override;

    // ---- TQNewTableViewDataSource
    std::size_t rowCount(TQNewTableView&) override { return browser_.storyPointItems().size(); }
    double rowHeight(std::size_t row, TQNewTableView& table) override;
    TQNewTableViewCellView* cellViewForRow(std::size_t row, TQNewTableView& table) override;
    std::size_t indentLevelForRow(std::size_t row, TQNewTableView& table) override;
    void cellRemoved(TQNewTableViewCellView* cell) override;
    TQIndexSet filterNewSelection(TQIndexSet selection, TQNewTableView&) override;
    void selectionChanged(TQNewTableView&, const TQIndexSet& from, const TQIndexSet& to) override;
    void tableViewDidBecomeFirstResponder(TQNewTableView&) override { markingsClient_.listDidTakeFocus(); }
    void tableViewDidResignFirstResponder(TQNewTableView& table) override;
    void doubleClickRow(std::size_t row, const TQTableMouseEvent& event, TQNewTableView&) override;
    bool handleSoftClickOnRow(std::size_t row, const TQTableMouseEvent& event) override;
    bool handleClickOnRow(std::size_t row, const TQTableMouseEvent& event) override;
    std::unique_ptr<QMenu> menuForRow(std::size_t row, TQNewTableView&) override;
    void deleteSelectedRows(TQNewTableView&) override;

    // ---- TQTagFilterOwner
    Ref<const TQTagSet> tagRepertoireForTagFilter(TQTagFilter&) override { return browser_.tagRepertoire(); }
    void tagFilterChanged(TQTagFilter& filter) override;

    // ---- TQStoryPointEditCellControllerOwner
    void storyPointModifiedForStoryPointEditCellController(TQStoryPointEditCellController& editor) override;
    void storyPointEditControllerCollapse(TQStoryPointEditCellController&) override { collapseCurrentStoryPoint(); }

    // ---- TQNewTableViewCellTitleEditControllerOwner
    const TQStyleEnvironment*
    styleEnvironmentForCellTitleEditController(TQNewTableViewCellTitleEditController&) override;
    void flushEditingForCellTitleEditController(TQNewTableViewCellTitleEditController& editor) override;
    void adjustHeightForCellTitleEditController(TQNewTableViewCellTitleEditController&) override {}
    TQTrackChangesInfoProvider*
    trackChangesInfoProviderForCellTitleEditController(TQNewTableViewCellTitleEditController&) override {
        return nullptr;
    }
    std::optional<bool> cellTitleEditControllerDoCommandBySelector(TQNewTableViewCellTitleEditController& editor,
                                                                   TQCommandId command) override;

    // ---- TQDocumentBottomBarButtonDelegate
    bool wantsToOverrideMouseDownForButton(QMouseEvent*, TQDocumentBottomBarButton*) override { return false; }
    void bottomBarButtonAction(TQDocumentBottomBarButton* button) override;

private:
    class NameRow;

    TQKavritDocumentModel* model() const { return owner_ ? owner_->documentModel() : nullptr; }
    const TQStoryPointBrowserItem* itemAtRow(std::size_t row) const;
    std::size_t rowOf(const std::optional<TQStoryPointBrowserItem>& item) const;
    void setupSortingPopupButton();
    void adjustSortingTypePopup();
    void adjustDetailsVisibilityButton();
    void adjustStoryPointModeButton();
    void adjustBrowserBlocking();
    void selectStoryPointInDocument(const TQStoryPointBrowserItem& item, bool makeFirstResponder);
    void finishNameEditing(bool write);
    void dropNameEditor(std::unique_ptr<TQNewTableViewCellTitleEditController> editor, std::unique_ptr<NameRow> row);
    void scrollToShowRowOfInterest();
    TQNewTableViewCellView* plainCell(const TQStoryPointBrowserItem& item, std::size_t row);

    TQStorySubpaneOwner* owner_;
    TQStoryPointBrowserController browser_;
    QPointer<QWidget> view_;
    QPointer<TQNewTableView> table_;
    QPointer<QScrollArea> scroll_;
    QPointer<QStackedLayout> browserPane_;
    QPointer<QLineEdit> textFilterField_;
    QPointer<TQTagFilter> tagFilter_;
    QPointer<TQMarkerFilter> markerFilter_;
    QPointer<TQDocumentBottomBarButton> detailsButton_;
    QPointer<TQDocumentBottomBarButton> modeButton_;
    QPointer<TQDocumentBottomBarButton> addButton_;
    std::unique_ptr<QMenu> sortingMenu_;
    std::unique_ptr<TQStoryPointEditCellController> editController_;
    std::unique_ptr<TQNewTableViewCellTitleEditController> nameEditor_;
    std::unique_ptr<NameRow> nameRow_;
    QString blockingCaption_;
    int selectionUpdateBlock_ = 0;
    int blockReloadExpandedItem_ = 0;
    ObserverToken tagInfoObserver_;
    // Last: it lets go of the palette before the rest goes.
    TQListMarkingsClient markingsClient_{{.selectedMarkings = [this] { return selectedMarkings(); },
                                          .applyMarker = [this](const TQMarkerType* m) { applyMarker(m); }}};
};

}  // namespace kavrit
