#pragma once
// The "Characters" and "Locations" subpanes of the story pane, one design for both kinds: the
// story's elements of the kind as cards in the own table (sorted as the story record says,
// filtered by the text, tag and marker filters above the list), the notice "No Characters in
// Story" / "No Locations in Story" (or "No Filter Results"), and a bottom bar (inline mode, Add New
// Character / Location). A card opens in place into the element's editor (double click, context
// menu, a new element); its name is edited in place (context menu, Return on one selected row).
// The context menu's Delete takes the element out of the story's list only; Ctrl+Backspace on the
// selected rows removes the elements with their story point references in one step through the
// document model. Main thread only.

#include "app/story/TQStoryElementBrowserController.h"
#include "app/story/TQStoryElementEditController.h"
#include "app/story/TQStoryListPane.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kavrit {

class TQMarkerType;

// The browser's selection state as the pane's snapshot object.
class TQStoryElementSelectionStateObject final : public Object {
public:
    explicit TQStoryElementSelectionStateObject(TQStoryElementBrowserSelectionState state) : state(std::move(state)) {}
    TQStoryElementBrowserSelectionState state;
};

class TQStoryElementPaneViewController final : public TQStoryListPane,
                                               public TQStoryElementBrowserControllerOwner,
                                               public TQStoryElementEditControllerOwner {
public:
    // The kind's names, texts and pictures.
    struct Kind {
        bool isCharacter;
        TQStoryListKind list;
        const char* emptyNotice;
        const char* defaultName;
        const char* thumbnailFallback;
        const char* openItem;
        const char* editNameItem;
        const char* deleteItem;
        const char* closeItem;
    };
    static const Kind& characters();
    static const Kind& locations();

    TQStoryElementPaneViewController(TQStorySubpaneOwner* owner, const Kind& kind);
    ~TQStoryElementPaneViewController() override;

    const Kind& kind() const { return kind_; }

    // ---- TQStorySubpaneController
    double minWidthForView() const override { return editController_ ? kMinWidthExpanded : kMinWidth; }
    void reloadStoryPoints() override;
    // A name being edited, then the open editor, written.
    void flushSubpaneChanges() override;
    ObjectRef currentSelectionState() const override;
    void applySelectionState(const ObjectRef& state) override;

    TQStoryElementBrowserController& browser() { return browser_; }
    TQStoryElementEditController* storyElementEditController() const { return editController_.get(); }
    TQNewTableViewCellTitleEditController* storyElementNameEditController() const { return nameEditController(); }
    TQDocumentBottomBarButton* resizeButton() const { return resizeButton_; }

    // The add button: a new element named by the focused document's selection (else the kind's
    // default name), the text filter cleared, its row selected, opened and its name focused.
    void addStoryElement();
    // Closes the open row and opens the item's; the completion runs once the rows have reloaded.
    void expandStoryElementItem(const Ref<const TQHierarchicalFlatListItem>& item,
                                std::function<void()> completion = {});
    void collapseCurrentStoryElement();
    void startEditingStoryElementNameAtRow(std::size_t row);
    void setSortingType(std::int32_t value) override;
    // The context menu's delete: out of the story's list, the record and references kept.
    void deleteStoryElementFromStory(const Ref<const TQHierarchicalFlatListItem>& item);

    // ---- Markers (the markings palette's client while the list has the focus): the distinct
    // markers of the selected elements; applied to each of them.
    std::vector<const TQMarkerType*> selectedMarkings() const;
    void applyMarker(const TQMarkerType* marker);
    TQListMarkingsClient& markingsClient() { return markingsClient_; }

    // ---- TQStoryElementBrowserControllerOwner
    void refreshStoryElementDisplay(TQStoryElementBrowserController&) override;
    void reloadStoryElementDisplay(TQStoryElementBrowserController&) override;
    void reloadExpandedItem(TQStoryElementBrowserController&) override;
    void reloadTagRepertoireDisplay(TQStoryElementBrowserController&) override;
    void reloadFilterDisplay(TQStoryElementBrowserController&) override {
        showFilters(browser_.textFilter(), browser_.tagFilter(), browser_.markerFilter());
    }
    void reloadSortingTypeDisplay(TQStoryElementBrowserController&) override { adjustSortingTypePopup(); }
    void adjustExpandStoryPointInlineDisplay(TQStoryElementBrowserController&) override {
        adjustStoryPointModeButton();
    }
    UndoManager* undoManager() override;

    // ---- TQNewTableViewDataSource
    std::size_t rowCount(TQNewTableView&) override { return browser_.storyElementItems().size(); }
    double rowHeight(std::size_t row, TQNewTableView& table) override;
    TQNewTableViewCellView* cellViewForRow(std::size_t row, TQNewTableView& table) override;
    // The element's name and tag picture.
    QString displayTextForRow(std::size_t row, TQNewTableView&) override;
    QVariant decorationForRow(std::size_t row, TQNewTableView&) override;
    std::size_t indentLevelForRow(std::size_t, TQNewTableView&) override { return 0; }
    void cellRemoved(TQNewTableViewCellView* cell) override;
    void selectionChanged(TQNewTableView&, const TQIndexSet& from, const TQIndexSet& to) override;
    void doubleClickRow(std::size_t row, const TQTableMouseEvent& event, TQNewTableView&) override;
    // Alt-click, or a soft click on the title's text, edits the name in place.
    bool handleClickOnRow(std::size_t row, const TQTableMouseEvent& event) override;
    bool handleSoftClickOnRow(std::size_t row, const TQTableMouseEvent& event) override {
        return startEditingNameAtTitle(row, event.position);
    }
    std::unique_ptr<QMenu> menuForRow(std::size_t row, TQNewTableView&) override;
    void deleteSelectedRows(TQNewTableView&) override;

    // ---- TQTagFilterOwner
    Ref<const TQTagSet> tagRepertoireForTagFilter(TQTagFilter&) override { return browser_.tagRepertoire(); }
    void tagFilterChanged(TQTagFilter& filter) override { browser_.setTagFilter(filter.tagSet()); }

    // ---- TQStoryElementEditControllerOwner
    void storyElementEditControllerCollapse(TQStoryElementEditController&) override { collapseCurrentStoryElement(); }

    // ---- TQDocumentBottomBarButtonDelegate
    // A press on the resize button drags the side pane's divider.
    bool wantsToOverrideMouseDownForButton(QMouseEvent*, TQDocumentBottomBarButton* button) override {
        return button && button == resizeButton_ && TQTrackSidePaneResize(*button);
    }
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
    bool expandsStoryPointsInline() const override;
    bool hasRows() const override { return !browser_.storyElementItems().empty(); }
    QString emptyCaption() const override;
    void dropOpenEditor() override { editController_.reset(); }
    void purgeBrowser() override { browser_.purgeModel(); }
    TQListMarkingsClient& listMarkingsClient() override { return markingsClient_; }
    void startEditingNameAtRow(std::size_t row) override { startEditingStoryElementNameAtRow(row); }
    void writeName(std::size_t row, const QString& name) override;

    const TQStoryElement* elementAtRow(std::size_t row) const;
    std::size_t rowOf(const TQHierarchicalFlatListItem* item) const;
    TQNewTableViewCellView* plainCell(const TQStoryElement& element, std::size_t row);

    const Kind& kind_;
    TQStoryElementBrowserController browser_;
    QPointer<TQDocumentBottomBarButton> resizeButton_;
    std::unique_ptr<TQStoryElementEditController> editController_;
    // Last: it lets go of the palette before the rest goes.
    TQListMarkingsClient markingsClient_;
};

}  // namespace kavrit
