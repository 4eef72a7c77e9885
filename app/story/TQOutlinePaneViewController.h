#pragma once
// The outline side pane of a document window: the document's headings as an indented tree with
// disclosure, its tag-flow autotitles and bookmarks, filtered by text. It follows the document (a
// caret moved in the text selects its heading's row; one selected row moves the caret while the
// focus stays in the list), edits titles in place (Return a new heading, Ctrl+Return back to the
// list, Tab into the text, Escape the old title, Backspace in an empty title merges with the
// heading before), changes the structure (add sibling, child, aunt or next heading, level up or
// down with the subtree, delete with the subtree) and moves sections of text by dragging headings.
// Every change goes through the document model, one flow and one undo step each; the document
// reloads the pane after its flows.
//
// The three settings are the class's: "outline-font-size" (13), "truncate-outline-lines" (off),
// "force-outline-font" (on); the first two emit TQOutlinePaneSettings::changed, which every pane
// follows at once.
//
// Main thread only.

#include "app/controls/TQSidePaneController.h"
#include "app/lists/TQFilterButtons.h"
#include "app/lists/TQNewTableViewDataSource.h"
#include "app/services/TQCommands.h"
#include "app/services/TQListMarkingsClient.h"
#include "app/story/TQOutlineBrowserController.h"
#include "app/story/TQOutlineOpenItemEditor.h"
#include "app/story/TQOutlinePanePaletteClient.h"

#include "platform/foundation/Value.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace kavrit {

class TQAutotitleSetup;
class TQKavritDocumentModel;
class TQNewTableView;
class TQOutlineMap;
class TQOutlineTitleField;
class UserDefaults;

inline const QString kTQOutlineFontSizeKey = QStringLiteral("outline-font-size");
inline const QString kTQForceOutlineFontKey = QStringLiteral("force-outline-font");
inline const QString kTQTruncateOutlineLinesKey = QStringLiteral("truncate-outline-lines");
// The drag data: "{location, length}" of outline map indexes, then a line with the document's token.
inline const QString kTQOutlineRowsDragType = QStringLiteral("application/x-kavrit-outline-rows");

// Tells every pane that a setting of the class changed.
class TQOutlinePaneSettings final : public QObject {
    Q_OBJECT

public:
    static TQOutlinePaneSettings& shared();

signals:
    void changed();
};

class TQOutlinePaneViewControllerOwner {
public:
    virtual ~TQOutlinePaneViewControllerOwner() = default;
    virtual TQKavritDocumentModel& documentModelForOutlinePane() = 0;
    // An open item or title field changed the pane's least width.
    virtual void minWidthChangedForOutlinePane() {}
};

// The structure commands the pane validates.
enum class TQOutlineCommand { addSibling, addChild, addAunt, addNewElement, increaseLevel, decreaseLevel };

class TQOutlinePaneViewController final : public TQSidePaneController,
                                          public TQOutlineBrowserControllerOwner,
                                          public TQNewTableViewDataSource,
                                          public TQOutlineOpenItemEditorOwner,
                                          public TQTagFilterOwner {
public:
    TQOutlinePaneViewController();
    ~TQOutlinePaneViewController() override;

    // ---- Settings (the standard defaults unless given)
    static void registerDefaults(UserDefaults& defaults);
    static double outlineFontSize(const UserDefaults* defaults = nullptr);
    static void setOutlineFontSize(double size, UserDefaults* defaults = nullptr);
    static bool truncateOutlineLines(const UserDefaults* defaults = nullptr);
    static void setTruncateOutlineLines(bool on, UserDefaults* defaults = nullptr);
    static bool forceOutlineFontAndSize(const UserDefaults* defaults = nullptr);
    // No notice: the next title field follows.
    static void setForceOutlineFontAndSize(bool on, UserDefaults* defaults = nullptr);
    // The width of one level: min(size, 14) × 1.1 to the nearest point.
    static double indentWidthForFontSize(double size);

    // Not retained.
    void setOwner(TQOutlinePaneViewControllerOwner* owner) { owner_ = owner; }
    // 250 with an item open, else 170.
    unsigned minWidthForView() const override;
    void setIsRTL(bool rtl) override;
    void purgeModel() override;

    // ---- Following the document
    // After every text flow: the map is updated, the rows rebuilt when it changed.
    void reload();
    // After a selection change in the text: the rows of the headings holding it.
    void refreshSelection();
    // Writes a running title edit.
    void flushChanges();
    void focusOnItemsTable();

    Ref<const Dictionary> stateDictionaryXML() const { return browser_->stateDictionaryXML(); }
    void setStateFromDictionaryXML(const Ref<const Dictionary>& state) {
        browser_->setStateFromDictionaryXML(state.get());
    }

    // ---- Commands
    // The pane's commands by id (levels, adding headings, title, open item, display options),
    // validated by what the current item allows; the window puts them first in its chain while
    // the focus is inside the pane.
    TQCommandResponder& commands() { return commands_; }
    // The commands when the widget lies in the pane's view; else null.
    TQCommandResponder* commandsForFocusWidget(const QWidget* focus);
    bool validateCommand(TQOutlineCommand command) const;
    void outlineAddSibling();
    void outlineAddChild();
    void outlineAddAunt();
    void outlineAddNewElement();
    void plusButton();
    void increaseDecreaseLevel(bool increase);
    // The left button increases the level right to left.
    void levelLeft() { increaseDecreaseLevel(isRTL()); }
    void levelRight() { increaseDecreaseLevel(!isRTL()); }
    // Into the text at the current item, the focus in the text.
    void insertTab();

    // ---- Title editing
    void startEditingItemTitleAtRow(std::size_t row);
    void startEditingAutotitleTitleWithID(std::uint64_t uniqueID);
    bool isEditingTitle() const;
    // Ends the edit; with write, the typed title replaces the old one.
    void finishTitleEdit(bool write);

    TQOutlineBrowserController& browser() const { return *browser_; }
    TQOutlineMap& outlineMap() const { return *map_; }
    TQNewTableView* itemsTable() const;
    QString levelButtonToolTip(bool left) const;

    // ---- The open item (a bookmark or autotitle edited in its row)
    // Whether the row can open: a bookmark or autotitle whose editor maker is bound.
    bool canOpenRow(std::size_t row) const;
    bool isOpenRow(std::size_t row) const;
    void expandOrCollapseOutlineItemAtIndex(std::size_t row, bool expand);
    // On the first selected row.
    void openCloseSelectedItem(bool open);
    TQOutlineOpenItemEditor* openItemEditor() const { return openEditor_.get(); }

    // ---- The bottom bar's tag and marker filters
    Ref<const TQTagSet> tagRepertoireForTagFilter(TQTagFilter& filter) override;
    void tagFilterChanged(TQTagFilter& filter) override;
    void markerFilterChanged(const std::optional<TQMarkerFilter::MarkerSet>& markers);

    // ---- Markers (the markings palette's client while the list has the focus): the distinct
    // markers of the selected autotitles and bookmarks in row order; a marker applied to them all
    // in one text flow, headers left alone.
    TQListMarkingsClient& markingsClient() { return markingsClient_; }
    // The autotitle palette's client made through TQOutlineAutotitlePaletteClientMakerHook when the
    // list first takes the focus; null before and while the hook is unbound.
    TQOutlinePanePaletteClient* autotitleClient() const { return autotitleClient_.get(); }
    // The flows of the selected autotitles in row order.
    std::vector<TQAutotitleFlowSpec> selectedAutotitleFlows() const;
    const TQAutotitleSetup* autotitleSetup() const;
    std::vector<const TQMarkerType*> selectedMarkings() const;
    void applyMarker(const TQMarkerType* marker);

    // ---- TQOutlineOpenItemEditorOwner
    void openItemModified(TQOutlineOpenItemEditor& editor) override;
    void openItemEditorCollapse(TQOutlineOpenItemEditor& editor) override;

    // ---- TQOutlineBrowserControllerOwner
    void reloadOutlineTable(TQOutlineBrowserController&) override;
    void refreshDisplayOptionsDisplay(TQOutlineBrowserController&) override;
    TQIndexSet selectionIndexes(TQOutlineBrowserController&) override;
    void setSelectionIndexes(const TQIndexSet& rows, TQOutlineBrowserController&) override;
    void reloadExpandedItem(TQOutlineBrowserController&) override;
    QString outlineCaptionForAutotitleMapIndex(std::uint64_t index) override;
    QString flowNameForSpec(TQAutotitleFlowSpec spec) override;
    Ref<const TQBookmark> bookmarkAtMapIndex(std::uint64_t index) override;

    // ---- TQNewTableViewDataSource
    std::size_t rowCount(TQNewTableView&) override;
    double rowHeight(std::size_t row, TQNewTableView& table) override;
    TQNewTableViewCellView* cellViewForRow(std::size_t row, TQNewTableView& table) override;
    // The title; the tag's picture of an autotitle or bookmark.
    QString displayTextForRow(std::size_t row, TQNewTableView&) override;
    QVariant decorationForRow(std::size_t row, TQNewTableView&) override;
    // The open item's cell stays with its editor.
    void cellRemoved(TQNewTableViewCellView* cell) override;
    // Opens or closes a bookmark's or autotitle's row.
    void doubleClickRow(std::size_t row, const TQTableMouseEvent& event, TQNewTableView& table) override;
    std::size_t indentLevelForRow(std::size_t row, TQNewTableView&) override;
    TQIndexSet filterNewSelection(TQIndexSet selection, TQNewTableView&) override;
    void selectionChanged(TQNewTableView&, const TQIndexSet& from, const TQIndexSet& to) override;
    void tableViewDidBecomeFirstResponder(TQNewTableView&) override;
    void tableViewDidResignFirstResponder(TQNewTableView& table) override;
    bool handleSoftClickOnRow(std::size_t row, const TQTableMouseEvent& event) override;
    bool handleClickOnRow(std::size_t row, const TQTableMouseEvent& event) override;
    bool wantsSpringLoadedOpenForRow(std::size_t row) override;
    void springLoadOpenRow(TQNewTableView&, std::size_t row) override;
    // Changing the flow: the rows' order, the marks and the paragraphs; the "Change" items are
    // the setup's structure flows, then its tag flows, the row's own checked; the "Insert" items
    // the same, for one structure heading in the first section.
    std::unique_ptr<QMenu> menuForRow(std::size_t row, TQNewTableView&) override;
    void deleteSelectedRows(TQNewTableView&) override;
    TQIndexSet filterDragRows(TQNewTableView&, TQIndexSet rows) override;
    bool canDragRows() const override { return true; }
    std::unique_ptr<QMimeData> dragDataForRows(TQNewTableView&, const TQIndexSet& rows) override;
    bool acceptsDrops() const override { return true; }
    TQNewTableViewDragPosition validateDropPosition(TQNewTableViewDragPosition position,
                                                    const QMimeData& data) override;
    // The model's answer: false when the move was refused.
    bool acceptDrop(TQNewTableViewDragPosition position, const QMimeData& data) override;

    // The outline map index before which a drop above the row lands.
    std::uint64_t targetMapIndexForRowIndex(std::size_t row) const;
    // The dragged range of a drag from this pane; nothing from elsewhere or beyond the map.
    std::optional<Range> draggedRange(const QMimeData& data) const;

protected:
    QWidget* makeView() override;

private:
    friend class TQOutlineTitleField;
    TQKavritDocumentModel* model() const;
    std::optional<TQOutlineItem> currentOutlineItem() const;
    // A heading in a text box's text: listed and reached, but its title, level and flow are edited
    // in the box, not from the pane (the pane's edits address the main text): those commands are
    // disabled on its row and the Change submenu is left out.
    bool standsInTextBox(const TQOutlineItem& item) const;
    // Inserts a heading of that flow's level and index before the autotitle map's item at the index
    // and edits its title.
    void insertHeading(TQAutotitleFlowSpec spec, std::uint64_t autotitleIndex);

public:
    // Every selected autotitle of another flow takes the flow the description names (its paragraph
    // the flow's paragraph style), in one text flow.
    void changeSelectedAutotitlesToSpec(TQAutotitleFlowSpec spec);
    // An autotitle of the described flow right after the first selected one, shown and its title
    // edited.
    void insertAutotitleWithSpecAfterSelection(TQAutotitleFlowSpec spec);

private:
    // Fills the menu with one item a flow of the setup (structure flows, then tag flows); false
    // when it has none.
    bool addFlowItemsToMenu(QMenu& menu, std::optional<TQAutotitleFlowSpec> checked,
                            const std::function<void(TQAutotitleFlowSpec)>& action);
    void addHeading(TQOutlineCommand command);
    void navigateToItemAtIndex(std::size_t row, bool focus);
    void setupCommands();
    void addMenuCommand(QMenu& menu, TQCommandId command, const QString& title);
    void adjustButtons();
    // The palettes follow the list's selection.
    void adjustPaletteClients();
    void adjustBrowserBlocking();
    void outlineSettingsChanged();
    void toggleDisclosure(const TQOutlineItem& item, bool recursive);
    bool mergeEmptyTitleWithPreviousHeading();
    double availableWidth(std::size_t row) const;
    TQNewTableViewCellView* openItemCell(const TQOutlineItem& item);
    // A new cell showing the item (an empty one for none).
    TQNewTableViewCellView* makeRowCell(const std::optional<TQOutlineItem>& item);
    void disposeEditCellController();

    TQOutlinePaneViewControllerOwner* owner_ = nullptr;
    Ref<TQOutlineMap> map_;
    std::unique_ptr<TQOutlineBrowserController> browser_;
    TQCommandTable commands_;
    QPointer<QWidget> root_;
    QPointer<QObject> tableKeys_;
    QPointer<TQNewTableView> table_;
    QPointer<QScrollArea> scroll_;
    QPointer<QStackedWidget> browserPane_;
    QPointer<QLabel> blockCaption_;
    QPointer<QLineEdit> filterField_;
    QPointer<QToolButton> levelLeftButton_, levelRightButton_, plusButton_, displayModeButton_, remarksButton_;
    QPointer<TQTagFilter> tagFilter_;
    QPointer<TQMarkerFilter> markerFilter_;
    // Owned; deleted once control returns when the edit ends.
    TQOutlineTitleField* titleField_ = nullptr;
    std::size_t titleRow_ = 0;
    TQOutlineItem titleItem_;
    std::unique_ptr<TQOutlineOpenItemEditor> openEditor_;
    std::vector<std::unique_ptr<TQOutlineOpenItemEditor>> retiredEditors_;
    int blockSelectionRefresh_ = 0;
    int blockExpandedItemRefresh_ = 0;
    bool finishingTitle_ = false;
    QString token_;
    TQListMarkingsClient markingsClient_;
    std::unique_ptr<TQOutlinePanePaletteClient> autotitleClient_;
    // The context of the settings connection: dropped with the pane.
    QObject settingsContext_;
};

}  // namespace kavrit
