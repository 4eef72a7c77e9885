#pragma once
// What the story points, characters and locations subpanes share: their view (the text, tag and
// marker filters above the own table, the notice in place of an empty list, a bottom bar with the
// inline mode and add buttons and what the kind adds), the sorting popup's menu, the notice's
// caption, the in-place name edit's life (its row, its keys, the style it types in) and the open
// row's animated reload. The kind object says what differs in names, texts and pictures; the
// subclass answers for its browser and its records. Main thread only.

#include "app/controls/TQDocumentBottomBarButton.h"
#include "app/lists/TQFilterButtons.h"
#include "app/lists/TQNewTableViewDataSource.h"
#include "app/services/TQListMarkingsClient.h"
#include "app/story/TQStorySubpane.h"
#include "app/views/TQNewTableViewCellTitleEditController.h"

#include "platform/foundation/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <span>

class QHBoxLayout;
class QLineEdit;
class QMenu;
class QScrollArea;
class QStackedLayout;

namespace kavrit {

class TQNewTableView;
class TQStoryElementView;

// The names, texts and pictures of one kind of story list.
struct TQStoryListKind {
    // Object names of the view and its parts.
    const char* viewName;
    const char* textFilterName;
    const char* scrollName;
    const char* tableName;
    const char* noticeName;
    const char* bottomBarName;
    const char* addButtonName;
    // Translatable (StoryTr).
    const char* addToolTip;
    // The sortings' pictures, by sorting value from 0.
    std::span<const char* const> sortingIcons;
    // The row type of a name being edited (0 a plain row, 1 a card).
    int nameRowType;
};

// An interface picture at scale 1; null when there is none.
QImage TQStoryPaneImage(const QString& name);

class TQStoryListPane : public TQStorySubpaneController,
                        public TQNewTableViewDataSource,
                        public TQTagFilterOwner,
                        public TQNewTableViewCellTitleEditControllerOwner,
                        public TQDocumentBottomBarButtonDelegate {
public:
    static constexpr double kMinWidthExpanded = 265;
    static constexpr double kMinWidth = 170;

    ~TQStoryListPane() override;

    const TQStoryListKind& listKind() const { return kind_; }

    // ---- TQStorySubpaneController
    QWidget* subpaneView() override;
    // The browser's model let go of, a name edit and the open editor dropped, the rows reloaded.
    void purgeSubpaneModel() override;

    // ---- TQNewTableViewDataSource: the focused list is the markings palette's client.
    void tableViewDidBecomeFirstResponder(TQNewTableView&) override;
    void tableViewDidResignFirstResponder(TQNewTableView& table) override;

    TQNewTableView* table() const { return table_; }
    QLineEdit* textFilterField() const { return textFilterField_; }
    TQTagFilter* tagFilter() const { return tagFilter_; }
    TQMarkerFilter* markerFilter() const { return markerFilter_; }
    // The caption of the notice, empty while the list shows.
    const QString& browserBlockingCaption() const { return blockingCaption_; }
    bool isBrowserBlocked() const;
    TQNewTableViewCellTitleEditController* nameEditController() const { return nameEditor_.get(); }
    TQDocumentBottomBarButton* addButton() const { return addButton_; }
    TQDocumentBottomBarButton* storyPointModeButton() const { return modeButton_; }

    // Escape: the name edit dropped unwritten, the focus back in the list.
    void cancelNameEditing();
    // Return with exactly one row selected edits its name.
    void insertNewline();

    // ---- TQNewTableViewCellTitleEditControllerOwner
    const TQStyleEnvironment*
    styleEnvironmentForCellTitleEditController(TQNewTableViewCellTitleEditController&) override;
    void flushEditingForCellTitleEditController(TQNewTableViewCellTitleEditController&) override;
    void adjustHeightForCellTitleEditController(TQNewTableViewCellTitleEditController&) override {}
    TQTrackChangesInfoProvider*
    trackChangesInfoProviderForCellTitleEditController(TQNewTableViewCellTitleEditController&) override {
        return nullptr;
    }
    // Escape cancels, Return writes and goes back to the list.
    std::optional<bool> cellTitleEditControllerDoCommandBySelector(TQNewTableViewCellTitleEditController& editor,
                                                                   TQCommandId command) override;

protected:
    TQStoryListPane(TQStorySubpaneOwner* owner, const TQStoryListKind& kind);

    TQKavritDocumentModel* model() const { return owner_ ? owner_->documentModel() : nullptr; }
    TQStorySubpaneOwner* owner() const { return owner_; }
    // The name edit dropped, the list let go of and the view deleted: the subclass's destructor
    // calls it while the kind's answers still stand.
    void tearDownView();

    // ---- What the kind answers
    virtual void setTextFilter(const QString& text) = 0;
    virtual void setMarkerFilter(const std::optional<TQMarkerFilter::MarkerSet>& markers) = 0;
    // The kind's buttons put in the bottom bar, with the filler and the two shared buttons.
    virtual void arrangeBottomBar(QWidget& bar, QHBoxLayout& layout, TQDocumentBottomBarButton& filler) = 0;
    // After the view is made: the list filled, the buttons adjusted.
    virtual void viewMade() = 0;
    virtual std::int32_t sortingValue() const = 0;
    virtual void setSortingType(std::int32_t value) = 0;
    virtual bool expandsStoryPointsInline() const = 0;
    virtual bool hasRows() const = 0;
    // The notice's caption for an empty list.
    virtual QString emptyCaption() const = 0;
    // The open row's editor let go of (the tag definitions changed, the model purged).
    virtual void dropOpenEditor() = 0;
    virtual void purgeBrowser() = 0;
    virtual TQListMarkingsClient& listMarkingsClient() = 0;
    virtual void startEditingNameAtRow(std::size_t row) = 0;
    // The name typed in the row's edit, written when it changed.
    virtual void writeName(std::size_t row, const QString& name) = 0;
    // After a name edit ended and the rows reloaded.
    virtual void nameEditingFinished() {}

    // ---- For the kind
    void setupSortingPopupButton();
    void adjustSortingTypePopup();
    void adjustStoryPointModeButton();
    void adjustBrowserBlocking();
    // The filter controls show the browser's filters.
    void showFilters(const QString& text, const Ref<const TQTagSet>& tags,
                     const std::optional<TQMarkerFilter::MarkerSet>& markers);
    // The rows of the open item before and after reloaded with the animation; then the pane's
    // width asked again, the open row shown and the completion run.
    void reloadOpenedRows(const TQIndexSet& rows, std::function<std::size_t()> openRow,
                          std::function<void()> completion);
    // The closed row reloaded with the animation and shown.
    void reloadClosedRow(std::size_t row);
    // A name edit begins in the view (its title field typing the name), the rows reloaded; a
    // running one is written first.
    void beginNameEditing(TQStoryElementView* view, const QString& name);
    // Ends the name edit, with write through `writeName`; the rows reloaded.
    void finishNameEditing(bool write);
    // The name edit dropped unwritten, nothing reloaded.
    void discardNameEditing();
    // The row whose name is edited; none without an edit.
    std::optional<std::size_t> nameRowIndex() const;
    // The cell of the row whose name is edited.
    TQNewTableViewCellView* nameCell() const;
    // Whether the cell is the name edit's and stays with it.
    bool isNameCell(const TQNewTableViewCellView* cell) const;
    // The name edit's row height at the width.
    double nameRowHeight(double width) const;
    // A soft click on the row's title starts editing its name.
    bool startEditingNameAtTitle(std::size_t row, QPointF position);

    int selectionUpdateBlock_ = 0;

private:
    class NameRow;

    // The editor lets go of the row; the row's view, which may be handling the key that ended
    // the edit, goes once control returns.
    static void dropNameEditor(std::unique_ptr<TQNewTableViewCellTitleEditController> editor,
                               std::unique_ptr<NameRow> row);

    TQStorySubpaneOwner* owner_;
    const TQStoryListKind& kind_;
    QPointer<QWidget> view_;
    QPointer<TQNewTableView> table_;
    QPointer<QScrollArea> scroll_;
    QPointer<QStackedLayout> browserPane_;
    QPointer<QLineEdit> textFilterField_;
    QPointer<TQTagFilter> tagFilter_;
    QPointer<TQMarkerFilter> markerFilter_;
    QPointer<TQDocumentBottomBarButton> modeButton_;
    QPointer<TQDocumentBottomBarButton> addButton_;
    std::unique_ptr<TQNewTableViewCellTitleEditController> nameEditor_;
    std::unique_ptr<NameRow> nameRow_;
    std::unique_ptr<QMenu> sortingMenu_;
    QString blockingCaption_;
    // The context of the tag definitions' connections: dropped with the pane.
    QObject tagInfoContext_;
};

}  // namespace kavrit
