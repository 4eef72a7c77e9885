#pragma once
// The "Points" subpane of the story pane: the document's story points in the own table (sorted or
// grouped as the story record says, filtered by the text, tag and marker filters above the list),
// a notice when there are none, and a bottom bar (details, inline mode, Insert Story Point). A row
// opens in place into the story point editor (double click, context menu), its name is edited in
// place (Alt-click, soft click on the title, Return), and selecting one row selects its story point
// in the text. Every change goes through the document model or the story record. Main thread only.

#include "app/story/TQStoryListPane.h"
#include "app/story/TQStoryPointBrowserController.h"
#include "app/story/TQStoryPointEditController.h"

#include <QString>

#include <memory>
#include <vector>

namespace kavrit {

class TQMarkerType;

class TQStoryPointsPaneViewController final : public TQStoryListPane,
                                              public TQStoryPointBrowserControllerOwner,
                                              public TQStoryPointEditCellControllerOwner {
public:
    explicit TQStoryPointsPaneViewController(TQStorySubpaneOwner* owner);
    ~TQStoryPointsPaneViewController() override;

    // ---- TQStorySubpaneController
    double minWidthForView() const override { return editController_ ? kMinWidthExpanded : kMinWidth; }
    // The story and then the story point map to the browser.
    void reloadStoryPoints() override;
    // A name being edited, then the open editor, written.
    void flushSubpaneChanges() override;

    TQStoryPointBrowserController& browser() { return browser_; }
    TQStoryPointEditCellController* storyPointEditController() const { return editController_.get(); }
    TQNewTableViewCellTitleEditController* storyPointNameEditController() const { return nameEditController(); }
    TQDocumentBottomBarButton* addStoryPointButton() const { return addButton(); }
    TQDocumentBottomBarButton* detailsVisibilityButton() const { return detailsButton_; }

    // Closes the open row and opens the item's; the completion runs once the rows have reloaded.
    void expandStoryPointItem(const TQStoryPointBrowserItem& item, std::function<void()> completion = {});
    void collapseCurrentStoryPoint();
    void startEditingStoryPointNameAtRow(std::size_t row);
    void setSortingType(std::int32_t value) override;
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
    void reloadFilterDisplay(TQStoryPointBrowserController&) override {
        showFilters(browser_.textFilter(), browser_.tagFilter(), browser_.markerFilter());
    }
    void reloadTagRepertoire(TQStoryPointBrowserController&) override;

    // ---- TQNewTableViewDataSource
    std::size_t rowCount(TQNewTableView&) override { return browser_.storyPointItems().size(); }
    double rowHeight(std::size_t row, TQNewTableView& table) override;
    TQNewTableViewCellView* cellViewForRow(std::size_t row, TQNewTableView& table) override;
    // The story point's name and tag picture; a group header's element name.
    QString displayTextForRow(std::size_t row, TQNewTableView&) override;
    QVariant decorationForRow(std::size_t row, TQNewTableView&) override;
    std::size_t indentLevelForRow(std::size_t row, TQNewTableView& table) override;
    void cellRemoved(TQNewTableViewCellView* cell) override;
    TQIndexSet filterNewSelection(TQIndexSet selection, TQNewTableView&) override;
    void selectionChanged(TQNewTableView&, const TQIndexSet& from, const TQIndexSet& to) override;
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

    // ---- TQDocumentBottomBarButtonDelegate
    bool wantsToOverrideMouseDownForButton(QMouseEvent*, TQDocumentBottomBarButton*) override { return false; }
    void bottomBarButtonAction(TQDocumentBottomBarButton* button) override;

private:
    // ---- TQStoryListPane
    void setTextFilter(const QString& text) override { browser_.setTextFilter(text); }
    void setMarkerFilter(const std::optional<TQMarkerFilter::MarkerSet>& markers) override {
        browser_.setMarkerFilter(markers);
    }
    void arrangeBottomBar(QWidget& bar, QHBoxLayout& layout, TQDocumentBottomBarButton& filler) override;
    void viewMade() override;
    std::int32_t sortingValue() const override;
    bool expandsStoryPointsInline() const override { return browser_.expandStoryPointsInline(); }
    bool hasRows() const override { return !browser_.storyPointItems().empty(); }
    QString emptyCaption() const override;
    void dropOpenEditor() override { editController_.reset(); }
    void purgeBrowser() override { browser_.purgeModel(); }
    TQListMarkingsClient& listMarkingsClient() override { return markingsClient_; }
    void startEditingNameAtRow(std::size_t row) override { startEditingStoryPointNameAtRow(row); }
    void writeName(std::size_t row, const QString& name) override;
    void nameEditingFinished() override { scrollToShowRowOfInterest(); }

    const TQStoryPointBrowserItem* itemAtRow(std::size_t row) const;
    std::size_t rowOf(const std::optional<TQStoryPointBrowserItem>& item) const;
    void adjustDetailsVisibilityButton();
    void selectStoryPointInDocument(const TQStoryPointBrowserItem& item, bool makeFirstResponder);
    void scrollToShowRowOfInterest();
    TQNewTableViewCellView* plainCell(const TQStoryPointBrowserItem& item, std::size_t row);
    // A story point's name, or a group header's element name ("No Character" without one).
    QString titleOf(const TQStoryPointBrowserItem& item) const;
    static QImage iconOf(const TQStoryPointBrowserItem& item);

    TQStoryPointBrowserController browser_;
    QPointer<TQDocumentBottomBarButton> detailsButton_;
    std::unique_ptr<TQStoryPointEditCellController> editController_;
    int blockReloadExpandedItem_ = 0;
    // Last: it lets go of the palette before the rest goes.
    TQListMarkingsClient markingsClient_{{.selectedMarkings = [this] { return selectedMarkings(); },
                                          .applyMarker = [this](const TQMarkerType* m) { applyMarker(m); }}};
};

}  // namespace kavrit
