// The characters and locations subpanes.

#include "app/story/TQStoryElementPaneViewController.h"

#include "app/controls/TQNewTableViewCellView.h"
#include "app/controls/TQPixelImageConversion.h"
#include "app/lists/TQNewTableView.h"
#include "app/lists/TQStoryElementView.h"
#include "app/story/StoryTr.h"

#include "base/TQSpecialStrings.h"
#include "base/TQUndoManager.h"
#include "base/TQValueTypes.h"
#include "controller/TQKavritDocumentModel.h"
#include "document/TQEditableTextModel.h"
#include "editing/TQEditorProtocols.h"
#include "editing/multipart/TQMultipartEditor.h"
#include "model/content/TQMetadataComment.h"
#include "model/content/TQSoup.h"
#include "model/content/TQStorySortingType.h"
#include "model/vocabulary/TQMarkerType.h"

#include <QHBoxLayout>
#include <QMenu>

#include <algorithm>

namespace kavrit {

namespace {

// The five sortings of characters and locations, in menu order.
const char* const kElementSortingIcons[] = {
    "story_sorting_type_alphabetically", "story_sorting_type_first_appearance", "story_sorting_type_chronologically",
    "story_sorting_type_importance",     "story_sorting_type_marker",
};

// Gives null both for a null item and for one whose content is no story element, so callers test
// the element alone. Two null results also compare equal, which is why the expansion checks first
// make sure that there is an item or an element.
const TQStoryElement* elementOf(const TQHierarchicalFlatListItem* item) {
    return item ? objectCast<const TQStoryElement>(item->content().get()) : nullptr;
}

}  // namespace

// Built on the first call and shared from then on. The texts are only marked for translation here;
// StoryTr::tr translates them at each use, so the record itself holds the untranslated strings.
const TQStoryElementPaneViewController::Kind& TQStoryElementPaneViewController::characters() {
    static const Kind kind{
        .isCharacter = true,
        .list =
            {
                .viewName = "StoryCharacterPaneView",
                .textFilterName = "storyElementsTextFilter",
                .scrollName = "storyElementsScrollView",
                .tableName = "storyCharactersTable",
                .noticeName = "storyElementsNotice",
                .bottomBarName = "storyElementsBottomBar",
                .addButtonName = "newStoryCharacterButton",
                .addToolTip = QT_TRANSLATE_NOOP("kavrit::StoryTr", "Add New Character"),
                .sortingIcons = kElementSortingIcons,
                .nameRowType = 1,
            },
        .emptyNotice = QT_TRANSLATE_NOOP("kavrit::StoryTr", "No Characters in Story"),
        .defaultName = QT_TRANSLATE_NOOP("kavrit::StoryTr", "untitled character"),
        .thumbnailFallback = "story_thumbnail_character",
        .openItem = QT_TRANSLATE_NOOP("kavrit::StoryTr", "Open Character"),
        .editNameItem = QT_TRANSLATE_NOOP("kavrit::StoryTr", "Edit Character Name"),
        .deleteItem = QT_TRANSLATE_NOOP("kavrit::StoryTr", "Delete Character"),
        .closeItem = QT_TRANSLATE_NOOP("kavrit::StoryTr", "Close Character"),
    };
    return kind;
}

// The counterpart of characters(). The filter, scroll, notice and bottom bar names are the same in
// both kinds; the view, table and add button names differ.
const TQStoryElementPaneViewController::Kind& TQStoryElementPaneViewController::locations() {
    static const Kind kind{
        .isCharacter = false,
        .list =
            {
                .viewName = "StoryLocationPaneView",
                .textFilterName = "storyElementsTextFilter",
                .scrollName = "storyElementsScrollView",
                .tableName = "storyLocationsTable",
                .noticeName = "storyElementsNotice",
                .bottomBarName = "storyElementsBottomBar",
                .addButtonName = "newStoryLocationButton",
                .addToolTip = QT_TRANSLATE_NOOP("kavrit::StoryTr", "Add New Location"),
                .sortingIcons = kElementSortingIcons,
                .nameRowType = 1,
            },
        .emptyNotice = QT_TRANSLATE_NOOP("kavrit::StoryTr", "No Locations in Story"),
        .defaultName = QT_TRANSLATE_NOOP("kavrit::StoryTr", "untitled location"),
        .thumbnailFallback = "story_thumbnail_location",
        .openItem = QT_TRANSLATE_NOOP("kavrit::StoryTr", "Open Location"),
        .editNameItem = QT_TRANSLATE_NOOP("kavrit::StoryTr", "Edit Location Name"),
        .deleteItem = QT_TRANSLATE_NOOP("kavrit::StoryTr", "Delete Location"),
        .closeItem = QT_TRANSLATE_NOOP("kavrit::StoryTr", "Close Location"),
    };
    return kind;
}

// The pane hands itself to the browser to receive its callbacks. The markings client gets
// functions rather than values, so the selection is read when it asks and not as it was at
// construction.
TQStoryElementPaneViewController::TQStoryElementPaneViewController(TQStorySubpaneOwner* owner, const Kind& kind)
    : TQStoryListPane(owner, kind.list), kind_(kind),
      browser_(kind.isCharacter ? TQStoryElementBrowserController::kCharacters
                                : TQStoryElementBrowserController::kLocations,
               this),
      markingsClient_({.selectedMarkings = [this] { return selectedMarkings(); },
                       .applyMarker = [this](const TQMarkerType* marker) { applyMarker(marker); }}) {}

TQStoryElementPaneViewController::~TQStoryElementPaneViewController() {
    // The editor goes before the view is torn down, so cellRemoved finds no controller to compare
    // with during the teardown. The teardown is called here, while this class's overrides are
    // still in effect.
    editController_.reset();
    tearDownView();
}

UndoManager* TQStoryElementPaneViewController::undoManager() {
    TQKavritDocumentModel* m = model();
    return m ? m->undoManager().undoManager() : nullptr;
}

void TQStoryElementPaneViewController::arrangeBottomBar(QWidget& bar, QHBoxLayout& layout,
                                                        TQDocumentBottomBarButton& filler) {
    resizeButton_ = TQMakeBottomBarResizeButton(&bar, this);
    layout.addWidget(storyPointModeButton());
    layout.addWidget(resizeButton_);
    // The filler is the one item added with a stretch factor, so it takes the spare width and
    // keeps the add button at the far end.
    layout.addWidget(&filler, 1);
    layout.addWidget(addButton());
}

void TQStoryElementPaneViewController::viewMade() {
    // The story has to be in the browser before the controls are adjusted: sortingValue and
    // expandsStoryPointsInline both read it from there and fall back to 0 and false without one.
    reloadStoryPoints();
    adjustBrowserBlocking();
    adjustSortingTypePopup();
    adjustStoryPointModeButton();
}

void TQStoryElementPaneViewController::reloadStoryPoints() {
    TQKavritDocumentModel* m = model();
    const TQEditableTextModel* text = m ? m->textModelForMultipartEditor(m->editor()) : nullptr;
    // The story is set only when the browser has none or the text model has a different one, so
    // repeated calls for the same story leave it alone. Without a text model a story already set
    // stays, while the story point map below is cleared.
    if (!browser_.story() || (text && browser_.story() != text->story()))
        browser_.setStory(text ? text->story() : nullptr);
    // The map is passed on every call, even for an unchanged story. A text model is found only
    // through a document model, so m is not null in the first branch.
    browser_.setStoryPointMap(text ? Ref<const TQStoryPointMap>(m->storyPointsMap()) : nullptr);
}

// Brings both kinds of pending input to an end: the name typed in a row and the controls of the
// open editor. The methods that sort, add, delete, expand or collapse call it before they change
// anything, because writeName finds its element by row and the rows may move afterwards.
void TQStoryElementPaneViewController::flushSubpaneChanges() {
    finishNameEditing(true);
    if (editController_) editController_->flushEditing();
}

ObjectRef TQStoryElementPaneViewController::currentSelectionState() const {
    return makeRef<TQStoryElementSelectionStateObject>(browser_.currentSelectionState());
}

// Takes back what currentSelectionState wrapped; a state object of another type is ignored.
void TQStoryElementPaneViewController::applySelectionState(const ObjectRef& state) {
    if (const auto* saved = objectCast<const TQStoryElementSelectionStateObject>(state.get()))
        browser_.applySelectionState(saved->state);
}

// A row past the end gives null, so callers may pass an index that went stale after the list
// shrank, or the "no row" value of rowOf.
const TQStoryElement* TQStoryElementPaneViewController::elementAtRow(std::size_t row) const {
    const TQStoryElementItems& items = browser_.storyElementItems();
    return row < items.size() ? elementOf(items[row].get()) : nullptr;
}

// "No row" is std::size_t(-1), the largest index, for a null item as well as for one the browser
// does not list. Callers compare with it before they put the row into an index set.
std::size_t TQStoryElementPaneViewController::rowOf(const TQHierarchicalFlatListItem* item) const {
    if (!item) return std::size_t(-1);
    const std::int64_t row = browser_.rowOfItem(*item);
    return row < 0 ? std::size_t(-1) : std::size_t(row);
}

// ---- Sorting, buttons, notice

std::int32_t TQStoryElementPaneViewController::sortingValue() const {
    // The value comes from the story itself, characters and locations each having their own.
    // Without a story or a stored type it is 0.
    const TQStory* story = browser_.story().get();
    const TQStorySortingType* stored =
        story ? (kind_.isCharacter ? story->charactersSortingType() : story->locationsSortingType()) : nullptr;
    return stored ? stored->value() : 0;
}

void TQStoryElementPaneViewController::setSortingType(std::int32_t value) {
    // Pending edits are written while the rows still stand in the old order.
    flushSubpaneChanges();
    const TQStory* story = browser_.story().get();
    if (!story) return;
    const TQStorySortingType* type = TQStorySortingType::storySortingTypeWithValue(value);
    if (kind_.isCharacter)
        story->setCharactersSortingType(type);
    else
        story->setLocationsSortingType(type);
}

bool TQStoryElementPaneViewController::expandsStoryPointsInline() const {
    const TQStory* story = browser_.story().get();
    return story && story->expandStoryPointsInline();
}

QString TQStoryElementPaneViewController::emptyCaption() const {
    const TQStory* story = browser_.story().get();
    // Asks the story and not the filtered list. With three characters in the story and a filter
    // that hides them all, the caption is "No Filter Results"; with none in the story, or no
    // story, it is the notice of the kind.
    const bool any = story && (kind_.isCharacter ? !story->characters().empty() : !story->locations().empty());
    return any ? StoryTr::tr("No Filter Results") : StoryTr::tr(kind_.emptyNotice);
}

void TQStoryElementPaneViewController::bottomBarButtonAction(TQDocumentBottomBarButton* button) {
    // The mode button flips a flag kept in the story, not in the pane. Buttons other than these
    // two are ignored here.
    if (button == storyPointModeButton()) {
        if (const TQStory* story = browser_.story().get())
            story->setExpandStoryPointsInline(!story->expandStoryPointsInline());
    } else if (button == addButton()) {
        addStoryElement();
    }
}

void TQStoryElementPaneViewController::addStoryElement() {
    flushSubpaneChanges();
    TQKavritDocumentModel* m = model();
    const TQStory* story = browser_.story().get();
    // The story gives out its soup as const, while creating an element in it needs a mutable one.
    TQSoup* soup = story ? const_cast<TQSoup*>(story->soup()) : nullptr;
    if (!m || !soup) return;
    QString name;
    // Text selected in a focused editor becomes the name: with "Anna" selected, the new character
    // is called Anna. Without focus or with an empty selection the default name of the kind is
    // used.
    if (const TQCurrentEditor* editor = m->editor().currentEditor(); editor && editor->isFocused())
        name = m->selectionAsFlattenedString(32);
    if (name.isEmpty()) name = StoryTr::tr(kind_.defaultName);
    Ref<const TQStoryElement> element;
    if (kind_.isCharacter) {
        const Ref<const TQStoryCharacter> character = TQStoryCharacter::storyCharacterWithSoup(*soup);
        // The element gets its name before it joins the story, so it does not enter the list
        // unnamed. The text filter is cleared before the element is added too, as a filter text
        // that does not match the name would hide the new row.
        character->setName(name);
        browser_.setTextFilter(QString());
        story->addCharacter(*character);
        element = character;
    } else {
        const Ref<const TQStoryLocation> location = TQStoryLocation::storyLocationWithSoup(*soup);
        location->setName(name);
        browser_.setTextFilter(QString());
        story->addLocation(*location);
        element = location;
    }
    // A tag or marker filter may hide it: then it stays in the story, unselected and closed.
    const Ref<const TQHierarchicalFlatListItem> item = browser_.storyElementItemForStoryElement(*element);
    if (!item) return;
    browser_.setSelectedStoryElementItems({item});
    // The editor controller is made when the table asks for the cell of the expanded row, hence
    // the name is focused in the completion and not right here. Without a table the completion
    // runs with no controller, which the check covers.
    expandStoryElementItem(item, [this] {
        if (editController_) editController_->editName();
    });
}

// ---- Browser callbacks

void TQStoryElementPaneViewController::refreshStoryElementDisplay(TQStoryElementBrowserController&) {
    if (!table()) return;
    // The block is above zero while the pane itself is passing a selection between table and
    // browser. Setting the table's selection again at that point would answer the change with
    // another one.
    if (selectionUpdateBlock_ == 0) {
        TQIndexSet rows;
        for (const std::size_t row : browser_.selectedStoryElementIndexes()) rows.insert(row);
        table()->setSelection(rows, false);
    }
    if (editController_) editController_->adjustToStoryElement();
    table()->update();
    markingsClient_.selectionDidChange();
}

void TQStoryElementPaneViewController::reloadStoryElementDisplay(TQStoryElementBrowserController&) {
    adjustBrowserBlocking();
    // With no expanded item left the editor has to go, but its own write may have led here, so it
    // is deleted from the event loop instead of under its caller.
    if (editController_ && !browser_.expandedStoryElementItem()) {
        editController_.release()->deleteLater();
    } else if (editController_) {
        editController_->adjustToStoryElement();
    }
    if (!table()) return;
    table()->reloadData();
    // The selection is kept by the browser, and its rows are worked out again after the reload,
    // since the same elements may now stand at other indexes. The block keeps a refresh that
    // arrives meanwhile from setting the table's selection a second time.
    TQIndexSet rows;
    for (const std::size_t row : browser_.selectedStoryElementIndexes()) rows.insert(row);
    ++selectionUpdateBlock_;
    table()->setSelection(rows, false);
    --selectionUpdateBlock_;
}

void TQStoryElementPaneViewController::reloadExpandedItem(TQStoryElementBrowserController&) {
    // The editor of the element still open stays (it may be the one writing); another goes once
    // control returns.
    const TQStoryElement* open = elementOf(browser_.expandedStoryElementItem().get());
    if (editController_ && editController_->storyElement().get() == open) {
        editController_->adjustToStoryElement();
    } else if (TQStoryElementEditController* editor = editController_.release()) {
        editor->deleteLater();
    }
    // This comes after the controller is settled, because cellViewForRow reuses a controller that
    // matches the expanded element and makes a new one otherwise.
    if (table()) table()->reloadData();
}

void TQStoryElementPaneViewController::reloadTagRepertoireDisplay(TQStoryElementBrowserController&) {
    if (tagFilter()) tagFilter()->reloadRepertoire();
}

// ---- Rows

double TQStoryElementPaneViewController::rowHeight(std::size_t row, TQNewTableView& table) {
    const TQStoryElementItems& items = browser_.storyElementItems();
    const TQStoryElement* element = elementAtRow(row);
    const auto& expanded = browser_.expandedStoryElementItem();
    // The match is by element, so a different item for the same element counts as expanded as
    // well. The height is asked for the width right of the leading margin: a table 500 wide with a
    // margin of 20 passes 480.
    if (element && expanded && row < items.size() && elementOf(expanded.get()) == element)
        return TQStoryElementEditController::rowHeightForStoryElement(
            *element, table.width() - table.leadingCellMargin(), kind_.isCharacter);
    return TQStoryElementView::rowHeightForType(1);
}

TQNewTableViewCellView* TQStoryElementPaneViewController::plainCell(const TQStoryElement& element, std::size_t row) {
    auto* view = new TQStoryElementView;
    view->setRowIndex(row);
    view->setType(1);
    view->setTitle(element.name());
    view->setTagIcon(TQStoryElementIcon(element, kind_.isCharacter));
    view->setMarker(element.marker());
    view->setImportance(element.importance());
    const Ref<const TQMetadataComment> comment = element.comment();
    view->setComment(comment ? comment->content() : QString());
    // The thumbnail shows even when the picture is set not to show in the editor.
    QImage thumbnail;
    // A picture without width or height leaves the thumbnail null, as does an element without a
    // picture, and both get the fallback image of the kind below.
    if (const Ref<const TQImageData> image = element.image()) {
        const Size size = image->imageSize();
        if (size.width > 0 && size.height > 0) thumbnail = TQQImageOfPixels(image->bitmapRepresentationWithSize(size));
    }
    if (thumbnail.isNull())
        view->setThumbnailFallbackImageName(QString::fromLatin1(kind_.thumbnailFallback));
    else
        view->setThumbnail(thumbnail);
    auto* cell = new TQNewTableViewCellView;
    cell->resize(200, 140);
    cell->setContentView(view);
    return cell;
}

TQNewTableViewCellView* TQStoryElementPaneViewController::cellViewForRow(std::size_t row, TQNewTableView&) {
    const TQStoryElement* element = elementAtRow(row);
    if (!element) return new TQNewTableViewCellView;
    const auto& expanded = browser_.expandedStoryElementItem();
    // The expanded row comes first, then the row whose name is being edited, then plain cells. If
    // a row were both, it would show the editor.
    if (expanded && elementOf(expanded.get()) == element) {
        // A controller already editing this element is kept, so a table reload gives back the same
        // cell and controls instead of new ones. Assigning a new controller destroys the previous
        // one at once.
        if (!editController_ || editController_->storyElement().get() != element)
            editController_ = std::make_unique<TQStoryElementEditController>(this, Ref<const TQStoryElement>(element),
                                                                             kind_.isCharacter);
        return editController_->cellView();
    }
    if (nameRowIndex() == row) return nameCell();
    return plainCell(*element, row);
}

QString TQStoryElementPaneViewController::displayTextForRow(std::size_t row, TQNewTableView&) {
    const TQStoryElement* element = elementAtRow(row);
    return element ? element->name() : QString();
}

QVariant TQStoryElementPaneViewController::decorationForRow(std::size_t row, TQNewTableView&) {
    const TQStoryElement* element = elementAtRow(row);
    return element ? QVariant(TQStoryElementIcon(*element, kind_.isCharacter)) : QVariant();
}

void TQStoryElementPaneViewController::cellRemoved(TQNewTableViewCellView* cell) {
    // The editors' cells stay with their controllers.
    if (editController_ && cell == editController_->cellView()) return;
    if (isNameCell(cell)) return;
    // What is left are cells made anew for each request, which the pane does not hold on to.
    TQNewTableViewDataSource::cellRemoved(cell);
}

// ---- Selection, mouse and keys

void TQStoryElementPaneViewController::selectionChanged(TQNewTableView&, const TQIndexSet&, const TQIndexSet& to) {
    TQStoryElementItems items;
    const TQStoryElementItems& all = browser_.storyElementItems();
    // Rows at or past the end of the list are dropped: with three items, row 3 is skipped.
    for (const std::uint64_t row : to)
        if (row < all.size()) items.push_back(all[row]);
    // The change came from the table, so the block keeps refreshStoryElementDisplay from writing
    // the selection back into it while the browser takes it over. The markings client is told
    // afterwards, when selectedMarkings already sees the new selection.
    ++selectionUpdateBlock_;
    browser_.setSelectedStoryElementItems(items);
    --selectionUpdateBlock_;
    markingsClient_.selectionDidChange();
}

void TQStoryElementPaneViewController::doubleClickRow(std::size_t row, const TQTableMouseEvent&, TQNewTableView&) {
    const TQStoryElementItems& items = browser_.storyElementItems();
    if (row >= items.size()) return;
    const auto& expanded = browser_.expandedStoryElementItem();
    // A double click toggles the row. The browser holds one expanded item, so opening another row
    // closes the one open before.
    if (expanded && elementOf(expanded.get()) == elementOf(items[row].get()))
        collapseCurrentStoryElement();
    else
        expandStoryElementItem(items[row]);
}

bool TQStoryElementPaneViewController::handleClickOnRow(std::size_t row, const TQTableMouseEvent& event) {
    // A click with Alt on a row that has an element starts editing its name; for other clicks the
    // method returns false and changes nothing.
    if (!(event.modifiers & Qt::AltModifier) || !table() || !elementAtRow(row)) return false;
    table()->setSelection({row}, false);
    // Table and browser are both given the single row, and the block stops the browser's refresh
    // from setting the table again.
    ++selectionUpdateBlock_;
    browser_.setSelectedStoryElementItems({browser_.storyElementItems()[row]});
    --selectionUpdateBlock_;
    startEditingStoryElementNameAtRow(row);
    return true;
}

std::unique_ptr<QMenu> TQStoryElementPaneViewController::menuForRow(std::size_t row, TQNewTableView&) {
    const TQStoryElementItems& items = browser_.storyElementItems();
    if (row >= items.size()) return nullptr;
    // The actions capture the item and not the row, because the list may change while the menu is
    // open. The reference also keeps the item alive until the menu is gone.
    const Ref<const TQHierarchicalFlatListItem> picked = items[row];
    auto menu = std::make_unique<QMenu>();
    const auto& expanded = browser_.expandedStoryElementItem();
    if (expanded && elementOf(expanded.get()) == elementOf(picked.get())) {
        menu->addAction(StoryTr::tr(kind_.closeItem), [this] { collapseCurrentStoryElement(); });
    } else {
        menu->addAction(StoryTr::tr(kind_.openItem), [this, picked] {
            if (browser_.rowOfItem(*picked) >= 0) expandStoryElementItem(picked);
        });
        menu->addAction(StoryTr::tr(kind_.editNameItem), [this, picked] {
            // The row is looked up when the action runs: an item picked at row 4 that has moved to
            // row 2 is edited at row 2, and one no longer listed is left alone.
            if (const std::int64_t at = browser_.rowOfItem(*picked); at >= 0)
                startEditingStoryElementNameAtRow(std::size_t(at));
        });
    }
    menu->addSeparator();
    menu->addAction(StoryTr::tr(kind_.deleteItem), [this, picked] { deleteStoryElementFromStory(picked); });
    return menu;
}

void TQStoryElementPaneViewController::deleteStoryElementFromStory(const Ref<const TQHierarchicalFlatListItem>& item) {
    flushSubpaneChanges();
    const TQStory* story = browser_.story().get();
    const TQStoryElement* element = elementOf(item.get());
    if (!story || !element) return;
    // The element has to be of the pane's own kind; if the cast fails, nothing is removed.
    if (kind_.isCharacter) {
        if (const auto* character = objectCast<const TQStoryCharacter>(element))
            story->removeCharacters({Ref<const TQStoryCharacter>(character)});
    } else if (const auto* location = objectCast<const TQStoryLocation>(element)) {
        story->removeLocations({Ref<const TQStoryLocation>(location)});
    }
}

void TQStoryElementPaneViewController::deleteSelectedRows(TQNewTableView&) {
    // The elements are collected, with a reference to each, before the flush below. Writing a name
    // can reorder the list, after which the selected row numbers could stand for other elements.
    std::vector<Ref<const TQStoryElement>> elements;
    if (table())
        for (const std::uint64_t row : table()->selection())
            if (const TQStoryElement* element = elementAtRow(std::size_t(row))) elements.emplace_back(element);
    TQKavritDocumentModel* m = model();
    // With nothing to delete the user hears a beep, and the pending edits stay unwritten.
    if (elements.empty() || !m) {
        TQSystemBeep();
        return;
    }
    flushSubpaneChanges();
    // The whole selection goes to the model in one call, unlike the menu's delete, which removes
    // one element through the story.
    m->removeStoryElements(elements, kind_.isCharacter);
}

// ---- Expansion

void TQStoryElementPaneViewController::expandStoryElementItem(const Ref<const TQHierarchicalFlatListItem>& item,
                                                              std::function<void()> completion) {
    flushSubpaneChanges();
    // Collects the rows whose height and cell change. The old row is read before the browser gets
    // the new item, because afterwards it no longer tells which one was open. With row 2 open and
    // row 5 expanding, the set is 2 and 5.
    TQIndexSet rows;
    if (const std::size_t old = rowOf(browser_.expandedStoryElementItem().get()); old != std::size_t(-1))
        rows.insert(old);
    browser_.setExpandedStoryElementItemQuietly(item);
    if (const std::size_t now = rowOf(item.get()); now != std::size_t(-1)) rows.insert(now);
    // The previous editor is destroyed at once, after its input was flushed, so this must not be
    // called from inside that editor. Collapsing, which the editor can ask for itself, defers the
    // deletion instead.
    editController_.reset();
    if (!table()) {
        if (completion) completion();
        return;
    }
    // The row is passed as a function, so a caller that uses it later gets the row the expanded
    // item has then.
    reloadOpenedRows(
        rows, [this] { return rowOf(browser_.expandedStoryElementItem().get()); }, std::move(completion));
}

void TQStoryElementPaneViewController::collapseCurrentStoryElement() {
    flushSubpaneChanges();
    // The row has to be read before the expanded item is cleared, since rowOf gives "no row" for
    // null.
    const std::size_t old = rowOf(browser_.expandedStoryElementItem().get());
    browser_.setExpandedStoryElementItemQuietly(nullptr);
    // The editor may be the caller (its collapse button): it goes once control returns.
    if (TQStoryElementEditController* editor = editController_.release()) editor->deleteLater();
    if (table()) reloadClosedRow(old);
}

// ---- Name editing

void TQStoryElementPaneViewController::startEditingStoryElementNameAtRow(std::size_t row) {
    // A row already in editing is left as it is, so starting again does not discard what has been
    // typed.
    if (nameRowIndex() == row) return;
    if (!table() || !elementAtRow(row)) return;
    finishNameEditing(true);
    // Finishing the edit of another row can change the list, so the element is read again and
    // checked a second time.
    const TQStoryElement* element = elementAtRow(row);
    if (!element) return;
    auto* view = new TQStoryElementView;
    view->setRowIndex(row);
    view->setType(1);
    view->setTagIcon(TQStoryElementIcon(*element, kind_.isCharacter));
    view->setMarker(element->marker());
    view->setImportance(element->importance());
    view->setThumbnailFallbackImageName(QString::fromLatin1(kind_.thumbnailFallback));
    view->setEditable(true);
    beginNameEditing(view, element->name());
}

// A row that no longer has an element writes nothing. The reference holds the element while
// setName runs, even if the list drops it in response.
void TQStoryElementPaneViewController::writeName(std::size_t row, const QString& name) {
    // An unchanged name writes nothing.
    if (const Ref<const TQStoryElement> element(elementAtRow(row)); element && name != element->name())
        element->setName(name);
}

// ---- Markers

std::vector<const TQMarkerType*> TQStoryElementPaneViewController::selectedMarkings() const {
    std::vector<const TQMarkerType*> markers;
    for (const auto& item : browser_.selectedStoryElementItems()) {
        const TQStoryElement* element = elementOf(item.get());
        const TQMarkerType* marker = element ? element->marker() : nullptr;
        // Elements without a marker, or with one of value 0, add nothing. The rest are listed once
        // each in the order of the selection, compared by pointer: red, none, blue, red gives red,
        // blue.
        if (!marker || marker->value() == 0) continue;
        if (std::find(markers.begin(), markers.end(), marker) == markers.end()) markers.push_back(marker);
    }
    return markers;
}

void TQStoryElementPaneViewController::applyMarker(const TQMarkerType* marker) {
    for (const auto& item : browser_.selectedStoryElementItems())
        if (const TQStoryElement* element = elementOf(item.get())) element->setMarker(marker);
    // Plain cells take over the marker when they are built, so the table has to rebuild them to
    // show the new one.
    if (table()) table()->reloadData();
}

}  // namespace kavrit
