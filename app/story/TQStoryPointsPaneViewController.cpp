// The story points subpane.

#include "app/story/TQStoryPointsPaneViewController.h"

#include "app/controls/TQNewTableViewCellView.h"
#include "app/lists/TQNewTableView.h"
#include "app/lists/TQStoryElementView.h"
#include "app/story/StoryTr.h"
#include "app/story/TQStoryPointDetailsView.h"

#include "base/TQSpecialStrings.h"
#include "base/TQTriggersDisabled.h"
#include "base/TQValueTypes.h"
#include "controller/TQKavritDocumentModel.h"
#include "document/TQEditableTextModel.h"
#include "editing/TQEditorProtocols.h"
#include "editing/TQKavritDocumentAccessor.h"
#include "model/content/TQSoup.h"
#include "model/content/TQStoryElement.h"
#include "model/content/TQStorySortingType.h"
#include "model/vocabulary/TQMarkerType.h"

#include <QHBoxLayout>
#include <QMenu>

#include <algorithm>

namespace kavrit {

namespace {

QImage named(const QString& name) { return TQStoryPaneImage(name); }

const char* const kSortingIcons[] = {
    "story_sorting_type_alphabetically", "story_sorting_type_first_appearance", "story_sorting_type_chronologically",
    "story_sorting_type_importance",     "story_sorting_type_marker",           "story_sorting_type_character",
    "story_sorting_type_location",
};

// QT_TRANSLATE_NOOP only marks the tooltip for the translation tools under the context
// kavrit::StoryTr. The field holds the untranslated literal, so the text still has to be looked up
// when it is shown.
const TQStoryListKind kPointsKind{
    .viewName = "StoryPointsPaneView",
    .textFilterName = "storyPointsTextFilter",
    .scrollName = "storyPointsScrollView",
    .tableName = "storyPointsTable",
    .noticeName = "storyPointsNotice",
    .bottomBarName = "storyPointsBottomBar",
    .addButtonName = "addStoryPointButton",
    .addToolTip = QT_TRANSLATE_NOOP("kavrit::StoryTr", "Insert Story Point"),
    .sortingIcons = kSortingIcons,
    .nameRowType = 0,
};

}  // namespace

// The browser works out which items are listed, selected and expanded. It reports changes through
// the reload callbacks below, and the pane turns them into table updates. Those callbacks check
// table() because the browser exists from construction, while the view is made separately.
TQStoryPointsPaneViewController::TQStoryPointsPaneViewController(TQStorySubpaneOwner* owner)
    : TQStoryListPane(owner, kPointsKind) {
    browser_.setOwner(this);
}

// The order matters. The browser is detached first so that it can't call back into a pane that is
// going away. The editor and its cell go next. The view is torn down here and not left to the base
// destructor, where virtual calls would no longer reach this class's overrides.
TQStoryPointsPaneViewController::~TQStoryPointsPaneViewController() {
    browser_.setOwner(nullptr);
    editController_.reset();
    tearDownView();
}

void TQStoryPointsPaneViewController::arrangeBottomBar(QWidget& bar, QHBoxLayout& layout,
                                                       TQDocumentBottomBarButton& filler) {
    detailsButton_ = TQMakeBottomBarPushButton(&bar, QStringLiteral("detailsVisibilityButton"),
                                               StoryTr::tr("Toggle showing details"), this);
    // The filler is the one item with a stretch factor, so it takes all spare width and pushes the
    // buttons after it together at the end of the bar.
    layout.addWidget(&filler, 1);
    layout.addWidget(storyPointModeButton());
    layout.addWidget(addButton());
    layout.addWidget(detailsButton_);
}

// The story and the map go to the browser first, because the button and popup adjustments after it
// read their state back from the browser, for example showStoryPointDetails() and the sorting type
// of its story.
void TQStoryPointsPaneViewController::viewMade() {
    reloadStoryPoints();
    adjustBrowserBlocking();
    adjustDetailsVisibilityButton();
    adjustStoryPointModeButton();
    adjustSortingTypePopup();
}

void TQStoryPointsPaneViewController::reloadStoryPoints() {
    TQKavritDocumentModel* m = model();
    // A model without its text yet shows no story points.
    const TQEditableTextModel* text = m ? m->textModelForMultipartEditor(m->editor()) : nullptr;
    // Story and map are set or cleared together, so the browser doesn't pair the map of one
    // document with the story of another. A non-null text implies a non-null m, which is why the
    // next line can use m without a check.
    browser_.setStory(text ? text->story() : nullptr);
    browser_.setStoryPointMap(text ? Ref<const TQStoryPointMap>(m->storyPointsMap()) : nullptr);
}

// Commits what is still being typed: first the name edited in a row, then the expanded editor. A
// null nameField() means the editor's controls don't exist yet, so there is nothing to read from
// them. Both writes can replace story points in the document, so callers should look up rows and
// items after this call, not before.
void TQStoryPointsPaneViewController::flushSubpaneChanges() {
    finishNameEditing(true);
    if (editController_ && editController_->nameField()) editController_->writeStoryPoint();
}

// Returns null for a row past the end, including the "no row" value size_t(-1). The pointer leads
// into the browser's own list, so it must not be kept across anything that may rebuild that list,
// such as a write to the document.
const TQStoryPointBrowserItem* TQStoryPointsPaneViewController::itemAtRow(std::size_t row) const {
    const TQStoryPointBrowserItems& items = browser_.storyPointItems();
    return row < items.size() ? &items[row] : nullptr;
}

// Both "no item" and "item not listed" (a negative row from the browser) become size_t(-1). That
// is larger than any real row, so bounds checks of the form row < count reject it without a
// special case.
std::size_t TQStoryPointsPaneViewController::rowOf(const std::optional<TQStoryPointBrowserItem>& item) const {
    if (!item) return std::size_t(-1);
    const std::int64_t row = browser_.rowOfItem(*item);
    return row < 0 ? std::size_t(-1) : std::size_t(row);
}

// ---- Sorting, buttons, notice

std::int32_t TQStoryPointsPaneViewController::sortingValue() const {
    const TQStory* story = browser_.story().get();
    return story ? story->pointsSortingType()->value() : 1;
}

void TQStoryPointsPaneViewController::setSortingType(std::int32_t value) {
    // A name edit is written back by its row number (see writeName), so it has to be committed
    // before a new order moves the rows.
    flushSubpaneChanges();
    if (const TQStory* story = browser_.story().get())
        story->setPointsSortingType(TQStorySortingType::storySortingTypeWithValue(value));
}

void TQStoryPointsPaneViewController::adjustDetailsVisibilityButton() {
    if (!detailsButton_) return;
    const QString base = browser_.showStoryPointDetails() ? QStringLiteral("doc_bottom_story_points_details_showing")
                                                          : QStringLiteral("doc_bottom_story_points_details_hidden");
    detailsButton_->setImage(named(base + QStringLiteral("_n")), named(base + QStringLiteral("_h")));
    detailsButton_->setHilight(browser_.showStoryPointDetails());
    // Without the picture, the letter "i" keeps the button recognisable. The names are built from
    // state and suffix: with details showing, the normal picture is
    // "doc_bottom_story_points_details_showing_n".
    if (named(base + QStringLiteral("_n")).isNull()) detailsButton_->setStringValue(QStringLiteral("i"));
}

// Tells apart the two reasons for an empty list: the map has records but none is listed, or there
// are no records (or no map) at all.
QString TQStoryPointsPaneViewController::emptyCaption() const {
    const TQStoryPointMap* map = browser_.storyPointMap().get();
    return map && map->recordCount() > 0 ? StoryTr::tr("No Filter Results")
                                         : StoryTr::tr("No Story Points in Document");
}

// The two toggles store the opposite of the browser's current value in the story, and do nothing
// without a story. Inserting needs a model instead, which insertStoryPoint checks itself.
void TQStoryPointsPaneViewController::bottomBarButtonAction(TQDocumentBottomBarButton* button) {
    const TQStory* story = browser_.story().get();
    if (button == detailsButton_) {
        if (story) story->setShowStoryPointDetails(!browser_.showStoryPointDetails());
    } else if (button == storyPointModeButton()) {
        if (story) story->setExpandStoryPointsInline(!browser_.expandStoryPointsInline());
    } else if (button == addButton()) {
        insertStoryPoint();
    }
}

// Inserts at the text selection, selects the new inline in the document, then finds its row and
// opens it with the name ready for typing.
void TQStoryPointsPaneViewController::insertStoryPoint() {
    flushSubpaneChanges();
    TQKavritDocumentModel* m = model();
    if (!m) return;
    const Ref<const TQDocumentTextRange> at = m->insertStoryPointAtSelection();
    if (!at) return;
    if (const Ref<const TQDocumentTextRange> range = m->documentAccessor().rangeOfTextInlineAtLocation(*at))
        m->selectDocumentTextRange(range.get(), kTQScrollWhenHidden, true);
    // The inserted object is read back from the document because only its location is known so
    // far.
    const auto* point = objectCast<const TQStoryPoint>(m->inlineAtLocation(*at).get());
    if (!point) return;
    // The row is matched by runtime identification, since the position of the new point in the
    // list depends on sorting and grouping. If the point appears under several headers, the first
    // one is opened. If it isn't listed, for example because of a filter, nothing is expanded.
    for (const TQStoryPointBrowserItem& item : browser_.storyPointItems())
        if (item.type == TQStoryPointBrowserItem::kStoryPoint &&
            item.storyPoint->runtimeIdentification() == point->runtimeIdentification()) {
            // The editor is created when its row asks for a cell, so the name can't be focused
            // right away. This runs as the completion of the row reload and checks that the editor
            // exists by then.
            expandStoryPointItem(item, [this] {
                if (editController_) editController_->editName();
            });
            return;
        }
}

// ---- Browser callbacks

void TQStoryPointsPaneViewController::reloadStoryPointDisplay(TQStoryPointBrowserController&) {
    adjustBrowserBlocking();
    // The editor is kept here. When the expanded row asks for its cell again, cellViewForRow
    // decides whether the editor still matches. Scrolling comes after the reload so that it works
    // with the new rows.
    if (table()) table()->reloadData();
    scrollToShowRowOfInterest();
}

void TQStoryPointsPaneViewController::reloadStoryPointSelectionDisplay(TQStoryPointBrowserController&) {
    // While the pane itself is handing a selection to the browser, the browser's answer is
    // ignored. Otherwise the table's selection would be set again from inside its own change.
    if (selectionUpdateBlock_ > 0 || !table()) return;
    TQIndexSet rows;
    for (const std::size_t row : browser_.selectedStoryPointItemsIndexes()) rows.insert(row);
    table()->setSelection(rows, false);
}

void TQStoryPointsPaneViewController::reloadExpandedItem(TQStoryPointBrowserController&) {
    // The pane raises this counter when it changes the expanded item or writes the edited point
    // itself. In those cases it updates the rows on its own or must keep the editor, so the editor
    // must not be dropped here.
    if (blockReloadExpandedItem_ > 0) return;
    editController_.reset();
    if (table()) table()->reloadData();
}

void TQStoryPointsPaneViewController::reloadTagRepertoire(TQStoryPointBrowserController&) {
    if (tagFilter()) tagFilter()->reloadRepertoire();
}

void TQStoryPointsPaneViewController::tagFilterChanged(TQTagFilter& filter) { browser_.setTagFilter(filter.tagSet()); }

// ---- Rows

double TQStoryPointsPaneViewController::rowHeight(std::size_t row, TQNewTableView& table) {
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    if (!item) return TQStoryElementView::rowHeightForType(0);
    const double details = browser_.showStoryPointDetails() ? TQStoryPointDetailsView::kRowHeight : 0;
    if (browser_.expandedStoryPointItem() && *item == *browser_.expandedStoryPointItem())
        return TQStoryPointEditCellController::rowHeight();
    if (nameRowIndex() == row) {
        // An item under a header is indented, which leaves less width for the name and may need
        // more lines. The indent and the table's leading margin are therefore taken off before the
        // name is measured.
        const double indent = item->parent ? TQStoryElementView::kIndentForCollapsedView : 0;
        return nameRowHeight(table.width() - (table.leadingCellMargin() + indent)) + details;
    }
    if (item->isHeader()) return TQStoryElementView::rowHeightForType(0);
    return TQStoryElementView::rowHeightForType(0) + details;
}

std::size_t TQStoryPointsPaneViewController::indentLevelForRow(std::size_t row, TQNewTableView&) {
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    return item && item->parent ? 1 : 0;
}

// A story point has its own name. A header holds just a key, which is looked up in the story's
// soup. An empty key, a missing record or a record that isn't a TQStoryElement gives "No
// Character" or "No Location".
QString TQStoryPointsPaneViewController::titleOf(const TQStoryPointBrowserItem& item) const {
    if (item.type == TQStoryPointBrowserItem::kStoryPoint) return item.storyPoint->name();
    const TQStory* story = browser_.story().get();
    const TQSoup* soup = story ? story->soup() : nullptr;
    const Ref<const TQSoupModelObject> found =
        soup && !item.elementKey.isEmpty() ? soup->modelObjectForKey(item.elementKey) : nullptr;
    if (const auto* record = objectCast<const TQStoryElement>(found.get())) return record->name();
    return item.type == TQStoryPointBrowserItem::kCharacterHeader ? StoryTr::tr("No Character")
                                                                  : StoryTr::tr("No Location");
}

QImage TQStoryPointsPaneViewController::iconOf(const TQStoryPointBrowserItem& item) {
    if (item.type == TQStoryPointBrowserItem::kStoryPoint) return TQStoryPointIcon(*item.storyPoint);
    return named(item.type == TQStoryPointBrowserItem::kCharacterHeader
                     ? QStringLiteral("story_default_character_icon")
                     : QStringLiteral("story_default_location_icon"));
}

QString TQStoryPointsPaneViewController::displayTextForRow(std::size_t row, TQNewTableView&) {
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    return item ? titleOf(*item) : QString();
}

QVariant TQStoryPointsPaneViewController::decorationForRow(std::size_t row, TQNewTableView&) {
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    if (!item) return {};
    const QImage icon = iconOf(*item);
    // A null picture is returned as an invalid QVariant, since a QVariant holding a null QImage
    // would still count as a valid value.
    return icon.isNull() ? QVariant() : QVariant(icon);
}

// Builds the cell of a row that is neither expanded nor having its name edited. Marker and details
// are set for story points only, as a header has no story point to take them from.
TQNewTableViewCellView* TQStoryPointsPaneViewController::plainCell(const TQStoryPointBrowserItem& item,
                                                                   std::size_t row) {
    auto* element = new TQStoryElementView;
    element->setRowIndex(row);
    element->setType(0);
    element->setTitle(titleOf(item));
    element->setTagIcon(iconOf(item));
    if (item.type == TQStoryPointBrowserItem::kStoryPoint) {
        element->setMarker(TQMarkerType::markerTypeWithValue(item.marker));
        if (browser_.showStoryPointDetails()) {
            auto* details = new TQStoryPointDetailsView;
            details->setStoryPoint(item.storyPoint);
            details->setStory(browser_.story());
            element->setBottomView(details);
        }
    } else {
        element->setIsSectionHeader(item.type == TQStoryPointBrowserItem::kCharacterHeader);
    }
    auto* cell = new TQNewTableViewCellView;
    cell->resize(200, 30);
    cell->setContentView(element);
    return cell;
}

// A row past the end still gets an empty cell, not null. For the expanded row the item must be a
// story point, which holds because double click, menu and insertion don't expand headers.
TQNewTableViewCellView* TQStoryPointsPaneViewController::cellViewForRow(std::size_t row, TQNewTableView&) {
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    if (!item) return new TQNewTableViewCellView;
    const auto& expanded = browser_.expandedStoryPointItem();
    if (expanded && *item == *expanded) {
        // The editor is kept as long as its story point equals the listed one. After the editor's
        // own write the list holds what the editor already has, so the same cell returns and the
        // typing goes on. After a change from elsewhere, such as an undo, the points differ and a
        // new editor is made with the new values.
        if (!editController_ || !editController_->storyPoint() ||
            !editController_->storyPoint()->isDeeplyEqual(*item->storyPoint, false))
            editController_ = std::make_unique<TQStoryPointEditCellController>(
                this, item->storyPoint, TQMarkerType::markerTypeWithValue(item->marker), browser_.story());
        return editController_->cellView();
    }
    if (nameRowIndex() == row) return nameCell();
    return plainCell(*item, row);
}

void TQStoryPointsPaneViewController::cellRemoved(TQNewTableViewCellView* cell) {
    // The editors' cells stay with their controllers.
    if (editController_ && cell == editController_->cellView()) return;
    if (isNameCell(cell)) return;
    TQNewTableViewDataSource::cellRemoved(cell);
}

// ---- Selection

TQIndexSet TQStoryPointsPaneViewController::filterNewSelection(TQIndexSet selection, TQNewTableView&) {
    // Headers can't be selected. With a header in row 0 and points in rows 1 and 2, a proposed
    // selection of 0 to 2 becomes 1 and 2.
    TQIndexSet kept;
    for (const std::uint64_t row : selection)
        if (const TQStoryPointBrowserItem* item = itemAtRow(row); item && !item->isHeader()) kept.insert(row);
    return kept;
}

void TQStoryPointsPaneViewController::selectionChanged(TQNewTableView&, const TQIndexSet&, const TQIndexSet& to) {
    // The items are copied before the browser is told, so the list used below doesn't depend on
    // what the browser does with its own.
    TQStoryPointBrowserItems items;
    for (const std::uint64_t row : to)
        if (const TQStoryPointBrowserItem* item = itemAtRow(row)) items.push_back(*item);
    ++selectionUpdateBlock_;
    browser_.setSelectedStoryPointItems(items);
    --selectionUpdateBlock_;
    // Only a single selected point is shown in the text, and the keyboard focus stays in the list.
    // The markings client is told last because selectedMarkings() reads the selection stored in
    // the browser just before.
    if (items.size() == 1) selectStoryPointInDocument(items.front(), false);
    markingsClient_.selectionDidChange();
}

void TQStoryPointsPaneViewController::selectStoryPointInDocument(const TQStoryPointBrowserItem& item,
                                                                 bool makeFirstResponder) {
    TQKavritDocumentModel* m = model();
    if (!m || item.isHeader()) return;
    // Goes from the index in the story point map to the location in the text, and from there to
    // the range of the inline. If either step finds nothing, the document selection stays as it
    // is.
    const Ref<const TQDocumentTextRange> location = m->locationForStoryPointMapIndex(item.indexInStoryPointMap);
    if (!location) return;
    if (const Ref<const TQDocumentTextRange> range = m->documentAccessor().rangeOfTextInlineAtLocation(*location))
        m->selectDocumentTextRange(range.get(), kTQScrollWhenHidden, makeFirstResponder);
}

// ---- Mouse and keys

void TQStoryPointsPaneViewController::doubleClickRow(std::size_t row, const TQTableMouseEvent&, TQNewTableView&) {
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    if (!item || item->isHeader()) return;
    const auto& expanded = browser_.expandedStoryPointItem();
    if (expanded && *expanded == *item)
        collapseCurrentStoryPoint();
    else
        expandStoryPointItem(*item);
}

// An Alt click on a story point selects the row and starts editing its name. Other clicks, and
// clicks on headers, return false.
bool TQStoryPointsPaneViewController::handleClickOnRow(std::size_t row, const TQTableMouseEvent& event) {
    if (!(event.modifiers & Qt::AltModifier)) return false;
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    if (!item || item->isHeader() || !table()) return false;
    table()->setSelection({row}, false);
    // The browser gets the same selection as the table, and the raised counter keeps it from
    // setting the table's selection a second time.
    ++selectionUpdateBlock_;
    browser_.setSelectedStoryPointItems({*item});
    --selectionUpdateBlock_;
    startEditingStoryPointNameAtRow(row);
    return true;
}

bool TQStoryPointsPaneViewController::handleSoftClickOnRow(std::size_t row, const TQTableMouseEvent& event) {
    if (!table() || !table()->cellForRowIndex(row)) return false;
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    if (!item || item->isHeader()) return false;
    // A click on the title begins name editing. A click elsewhere in the row shows the point in
    // the text without moving the focus, and returns false.
    if (startEditingNameAtTitle(row, event.position)) return true;
    selectStoryPointInDocument(*item, false);
    return false;
}

std::unique_ptr<QMenu> TQStoryPointsPaneViewController::menuForRow(std::size_t row, TQNewTableView&) {
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    if (!item || item->isHeader()) return nullptr;
    auto menu = std::make_unique<QMenu>();
    // The actions run later, when the pointer from itemAtRow may be stale, so they capture a copy.
    // Open and Edit Name also look up the row again and do nothing if the item has left the list.
    const TQStoryPointBrowserItem picked = *item;
    const auto& expanded = browser_.expandedStoryPointItem();
    if (expanded && *expanded == picked) {
        menu->addAction(StoryTr::tr("Close Story Point"), [this] { collapseCurrentStoryPoint(); });
        menu->addSeparator();
    } else {
        menu->addAction(StoryTr::tr("Open Story Point"), [this, picked] {
            if (browser_.rowOfItem(picked) >= 0) expandStoryPointItem(picked);
        });
        menu->addSeparator();
        menu->addAction(StoryTr::tr("Edit Story Point Name"), [this, picked] {
            if (const std::int64_t at = browser_.rowOfItem(picked); at >= 0)
                startEditingStoryPointNameAtRow(std::size_t(at));
        });
        menu->addSeparator();
    }
    menu->addAction(StoryTr::tr("Delete Story Point"), [this, picked] {
        flushSubpaneChanges();
        if (TQKavritDocumentModel* m = model()) m->deleteStoryPointsAtIndexes({picked.indexInStoryPointMap});
    });
    menu->addSeparator();
    return menu;
}

void TQStoryPointsPaneViewController::deleteSelectedRows(TQNewTableView&) {
    std::vector<std::size_t> rows;
    if (table())
        for (const std::uint64_t row : table()->selection()) rows.push_back(std::size_t(row));
    deleteRows(rows);
}

// Rows are turned into map indexes before the flush, because committing an edit may rearrange the
// rows. A point listed under two characters has two rows but one index and is collected once: rows
// showing indexes 7, 3 and 7 give 7, 3, sorted to 3, 7. If only headers were picked, it beeps.
void TQStoryPointsPaneViewController::deleteRows(const std::vector<std::size_t>& rows) {
    std::vector<std::uint64_t> indexes;
    for (const std::size_t row : rows)
        if (const TQStoryPointBrowserItem* item = itemAtRow(row); item && !item->isHeader())
            if (std::find(indexes.begin(), indexes.end(), item->indexInStoryPointMap) == indexes.end())
                indexes.push_back(item->indexInStoryPointMap);
    if (indexes.empty()) {
        TQSystemBeep();
        return;
    }
    flushSubpaneChanges();
    std::sort(indexes.begin(), indexes.end());
    if (TQKavritDocumentModel* m = model()) m->deleteStoryPointsAtIndexes(indexes);
}

// ---- Expansion

void TQStoryPointsPaneViewController::expandStoryPointItem(const TQStoryPointBrowserItem& item,
                                                           std::function<void()> completion) {
    flushSubpaneChanges();
    // Collects the rows whose height changes: the one that closes and the one that opens. Going
    // from row 2 to row 5 gives 2 and 5; with nothing open before, just 5. The old row must be
    // found before the expanded item is replaced, the new one after.
    TQIndexSet rows;
    if (const std::size_t old = rowOf(browser_.expandedStoryPointItem()); old != std::size_t(-1)) rows.insert(old);
    ++blockReloadExpandedItem_;
    browser_.setExpandedStoryPointItem(item);
    --blockReloadExpandedItem_;
    if (const std::size_t now = rowOf(browser_.expandedStoryPointItem()); now != std::size_t(-1)) rows.insert(now);
    // Dropping the editor makes cellViewForRow create one for the new item. Without a table there
    // is no row to open, and the completion isn't called.
    editController_.reset();
    if (!table()) return;
    // The row is passed as a function, so it is worked out from the browser's current state at the
    // time of the call and not fixed now.
    reloadOpenedRows(
        rows, [this] { return rowOf(browser_.expandedStoryPointItem()); }, std::move(completion));
}

void TQStoryPointsPaneViewController::collapseCurrentStoryPoint() {
    flushSubpaneChanges();
    // Looked up after the flush, which may move rows, and before the expanded item is cleared,
    // since afterwards there is no item to look up.
    const std::size_t old = rowOf(browser_.expandedStoryPointItem());
    ++blockReloadExpandedItem_;
    browser_.setExpandedStoryPointItem(std::nullopt);
    --blockReloadExpandedItem_;
    // The editor may be the caller (its collapse button): it goes once control returns.
    if (TQStoryPointEditCellController* editor = editController_.release()) editor->deleteLater();
    if (table()) reloadClosedRow(old);
}

// Called by the expanded editor once it holds a new story point. The point and its marker replace
// the record at the expanded item's index in the map.
void TQStoryPointsPaneViewController::storyPointModifiedForStoryPointEditCellController(
    TQStoryPointEditCellController& editor) {
    TQKavritDocumentModel* m = model();
    const auto& expanded = browser_.expandedStoryPointItem();
    if (!m || !expanded || !editor.storyPoint()) return;
    // The editor is still running its own write at this point. If the replacement made the browser
    // report a new expanded item, reloadExpandedItem would destroy the editor in the middle of
    // that call, so it is held off.
    ++blockReloadExpandedItem_;
    m->replaceStoryPointAtIndex(expanded->indexInStoryPointMap, editor.storyPoint(), editor.marker());
    --blockReloadExpandedItem_;
}

// ---- Name editing

void TQStoryPointsPaneViewController::startEditingStoryPointNameAtRow(std::size_t row) {
    // Starting again on the same row would throw away the text typed so far.
    if (nameRowIndex() == row) return;
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    if (!item || item->isHeader() || !table()) return;
    // A name being edited elsewhere is committed first.
    finishNameEditing(true);
    // Committing the other name may have replaced a story point and rebuilt the list, so the
    // earlier pointer can't be used any more and the row may now hold a header or nothing.
    item = itemAtRow(row);
    if (!item || item->isHeader()) return;
    auto* element = new TQStoryElementView;
    element->setRowIndex(row);
    element->setType(0);
    element->setTagIcon(TQStoryPointIcon(*item->storyPoint));
    element->setMarker(TQMarkerType::markerTypeWithValue(item->marker));
    // The row looks like the one from plainCell, with marker, icon and details, but its title is
    // editable. The name is given to beginNameEditing and not set as a title here.
    element->setEditable(true);
    if (browser_.showStoryPointDetails()) {
        auto* details = new TQStoryPointDetailsView;
        details->setStoryPoint(item->storyPoint);
        details->setStory(browser_.story());
        element->setBottomView(details);
    }
    beginNameEditing(element, item->storyPoint->name());
}

void TQStoryPointsPaneViewController::writeName(std::size_t row, const QString& name) {
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    // An unchanged name is not written, so leaving the field without typing doesn't touch the
    // document.
    if (!item || item->isHeader() || name == item->storyPoint->name()) return;
    const TQStoryPoint& old = *item->storyPoint;
    // Story points are shared as const objects, so a rename builds a new one with the other values
    // copied. Keeping the runtime identification lets the new object still be recognised as the
    // same story point.
    auto renamed = makeRef<TQStoryPoint>(name, old.storyCharacters(), old.storyLocations(), old.time(),
                                         old.importance(), old.comment(), old.tags(), old.runtimeIdentification());
    const std::uint64_t index = item->indexInStoryPointMap;
    // The replacement takes a point together with its marker, so the current marker is passed
    // along to survive the rename.
    const TQMarkerType* marker = TQMarkerType::markerTypeWithValue(item->marker);
    if (TQKavritDocumentModel* m = model()) m->replaceStoryPointAtIndex(index, renamed, marker);
}

// Picks one row by priority: the expanded one, then the one whose name is edited, then the first
// selected. With row 4 expanded and rows 1 and 6 selected it shows row 4; with nothing expanded or
// edited, row 1. The last check skips rows the table doesn't have.
void TQStoryPointsPaneViewController::scrollToShowRowOfInterest() {
    TQNewTableView* list = table();
    if (!list) return;
    std::size_t row = rowOf(browser_.expandedStoryPointItem());
    if (row == std::size_t(-1)) row = nameRowIndex().value_or(std::size_t(-1));
    if (row == std::size_t(-1) && !list->selection().empty()) row = std::size_t(*list->selection().begin());
    if (row != std::size_t(-1) && row < list->rowCount()) list->scrollToShowRowAtIndex(row);
}

// ---- Markers

std::vector<const TQMarkerType*> TQStoryPointsPaneViewController::selectedMarkings() const {
    // Gathers the distinct markers in the order of selection. Marker 0 stands for no marker and is
    // left out: selected points with markers 3, 0, 3 and 5 give two entries, for 3 and 5.
    std::vector<const TQMarkerType*> markers;
    for (const TQStoryPointBrowserItem& item : browser_.selectedStoryPointItems()) {
        if (item.isHeader() || item.marker == 0) continue;
        const TQMarkerType* marker = TQMarkerType::markerTypeWithValue(item.marker);
        if (marker && std::find(markers.begin(), markers.end(), marker) == markers.end()) markers.push_back(marker);
    }
    return markers;
}

void TQStoryPointsPaneViewController::applyMarker(const TQMarkerType* marker) {
    TQKavritDocumentModel* m = model();
    if (!m) return;
    // Works on a copy, because each replacement may change the browser's items and selection while
    // the loop runs.
    const TQStoryPointBrowserItems selected = browser_.selectedStoryPointItems();
    // This object lives until the function returns, so it covers the whole loop.
    const TQTriggersDisabled triggers(*m);
    std::vector<std::uint64_t> done;
    for (const TQStoryPointBrowserItem& item : selected) {
        // A point selected under several headers is replaced once, by its map index. The same
        // story point object goes back in, so only the marker changes.
        if (item.isHeader() || std::find(done.begin(), done.end(), item.indexInStoryPointMap) != done.end()) continue;
        done.push_back(item.indexInStoryPointMap);
        m->replaceStoryPointAtIndex(item.indexInStoryPointMap, item.storyPoint, marker);
    }
}

}  // namespace kavrit
