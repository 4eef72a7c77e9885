// The characters and locations subpanes.

#include "app/story/TQStoryElementPaneViewController.h"

#include "app/controls/TQFlatPopupButton.h"
#include "app/controls/TQNewTableViewCellView.h"
#include "app/controls/TQPixelImageConversion.h"
#include "app/controls/TQSidePaneController.h"
#include "app/lists/TQListReturnKeyFilter.h"
#include "app/lists/TQNewTableView.h"
#include "app/lists/TQStoryElementView.h"
#include "app/lists/TQTagInfo.h"
#include "app/services/TQInterfaceImage.h"
#include "app/story/StoryTr.h"
#include "app/views/TQHooterRichTextField.h"
#include "app/views/TQHooterView.h"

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

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kavrit {

namespace {

QImage paneImage(const QString& name) {
    const QImage* picture = TQInterfaceImage::named(name).bestRepresentation(1);
    return picture ? *picture : QImage();
}

// The five sortings of characters and locations, in menu order.
const char* const kElementSortingIcons[] = {
    "story_sorting_type_alphabetically", "story_sorting_type_first_appearance", "story_sorting_type_chronologically",
    "story_sorting_type_importance",     "story_sorting_type_marker",
};

const TQStoryElement* elementOf(const TQHierarchicalFlatListItem* item) {
    return item ? objectCast<const TQStoryElement>(item->content().get()) : nullptr;
}

}  // namespace

const TQStoryElementPaneViewController::Kind& TQStoryElementPaneViewController::characters() {
    static const Kind kind{
        .isCharacter = true,
        .viewName = "StoryCharacterPaneView",
        .addToolTip = QT_TRANSLATE_NOOP("kavrit::StoryTr", "Add New Character"),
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

const TQStoryElementPaneViewController::Kind& TQStoryElementPaneViewController::locations() {
    static const Kind kind{
        .isCharacter = false,
        .viewName = "StoryLocationPaneView",
        .addToolTip = QT_TRANSLATE_NOOP("kavrit::StoryTr", "Add New Location"),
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

// The card whose name is edited in place, with its title field.
class TQStoryElementPaneViewController::NameRow final : public TQNewTableViewCellTitleEditControllerContentView {
public:
    explicit NameRow(TQStoryElementView* view) : view_(view), field_(*view->editField()) {}
    QWidget* contentWidget() override { return view_; }
    TQRichTextField& editField() override { return field_; }
    double rowHeightForWidth(double) override { return TQStoryElementView::rowHeightForType(1); }
    double minWidth() override { return TQStoryElementView::kMinWidth; }
    TQStoryElementView* view() const { return view_; }

private:
    TQStoryElementView* view_;
    TQHooterRichTextField field_;
};

TQStoryElementPaneViewController::TQStoryElementPaneViewController(TQStorySubpaneOwner* owner, const Kind& kind)
    : owner_(owner), kind_(kind), browser_(kind.isCharacter ? TQStoryElementBrowserController::kCharacters
                                                            : TQStoryElementBrowserController::kLocations,
                                           this),
      markingsClient_({.selectedMarkings = [this] { return selectedMarkings(); },
                       .applyMarker = [this](const TQMarkerType* marker) { applyMarker(marker); }}) {
    const auto changed = [this](const Notification&) {
        flushSubpaneChanges();
        editController_.reset();
        if (table_) table_->reloadData();
    };
    tagInfoObserver_.observe(kTQTagInfoModifiedNotification, nullptr, changed);
    tagInfoObserver_.observe(kTQTagInfoDeletedNotification, nullptr, changed);
}

TQStoryElementPaneViewController::~TQStoryElementPaneViewController() {
    dropNameEditor();
    editController_.reset();
    if (table_) table_->setDataSource(nullptr);
    delete view_.data();
}

UndoManager* TQStoryElementPaneViewController::undoManager() {
    TQKavritDocumentModel* m = model();
    return m ? m->undoManager().undoManager() : nullptr;
}

QWidget* TQStoryElementPaneViewController::subpaneView() {
    if (view_) return view_;
    auto* root = new QWidget;
    view_ = root;
    root->setObjectName(QString::fromLatin1(kind_.viewName));
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, QColor(236, 236, 236));
    root->setPalette(palette);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The filters.
    auto* filters = new QWidget(root);
    filters->setObjectName(QStringLiteral("filtersContainerView"));
    auto* filterLayout = new QHBoxLayout(filters);
    filterLayout->setContentsMargins(4, 4, 4, 4);
    textFilterField_ = new QLineEdit(filters);
    textFilterField_->setObjectName(QStringLiteral("storyElementsTextFilter"));
    textFilterField_->setPlaceholderText(StoryTr::tr("Filter"));
    textFilterField_->setClearButtonEnabled(true);
    QObject::connect(textFilterField_, &QLineEdit::textChanged, root, [this](const QString& text) {
        flushSubpaneChanges();
        browser_.setTextFilter(text);
    });
    tagFilter_ = new TQTagFilter(filters);
    tagFilter_->setOwner(this);
    markerFilter_ = new TQMarkerFilter(filters);
    markerFilter_->setAction([this](TQMarkerFilter& filter) { browser_.setMarkerFilter(filter.markerSet()); });
    filterLayout->addWidget(textFilterField_, 1);
    filterLayout->addWidget(tagFilter_);
    filterLayout->addWidget(markerFilter_);
    layout->addWidget(filters);

    // The list, or the notice.
    auto* pane = new QWidget(root);
    pane->setObjectName(QStringLiteral("browserPane"));
    browserPane_ = new QStackedLayout(pane);
    scroll_ = new QScrollArea(pane);
    scroll_->setObjectName(QStringLiteral("storyElementsScrollView"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    table_ = new TQNewTableView;
    table_->setObjectName(kind_.isCharacter ? QStringLiteral("storyCharactersTable")
                                            : QStringLiteral("storyLocationsTable"));
    table_->setLeadingCellMargin(8.0);
    table_->setIndentLevelWidth(TQStoryElementView::kIndentForCollapsedView);
    table_->setAllowMultipleSelection(true);
    table_->setDataSource(this);
    table_->installEventFilter(new TQListReturnKeyFilter(table_, [this] { insertNewline(); }));
    scroll_->setWidget(table_);
    browserPane_->addWidget(scroll_);
    auto* notice = TQMakeSidePaneNotice(pane, QStringLiteral("storyElementsNotice"));
    browserPane_->addWidget(notice);
    layout->addWidget(pane, 1);

    // The bottom bar.
    auto* bar = new QWidget(root);
    bar->setObjectName(QStringLiteral("storyElementsBottomBar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    const auto button = [this, bar](const QString& name, const QString& toolTip) {
        return TQMakeBottomBarPushButton(bar, name, toolTip, this);
    };
    auto* middle = TQMakeBottomBarFiller(bar);
    modeButton_ = button(QStringLiteral("storyPointModeButton"), StoryTr::tr("Toggle expanding story point inline"));
    addButton_ =
        button(kind_.isCharacter ? QStringLiteral("newStoryCharacterButton") : QStringLiteral("newStoryLocationButton"),
               StoryTr::tr(kind_.addToolTip));
    addButton_->setImage(paneImage(QStringLiteral("doc_bottom_plus_n")),
                         paneImage(QStringLiteral("doc_bottom_plus_h")));
    if (paneImage(QStringLiteral("doc_bottom_plus_n")).isNull()) addButton_->setStringValue(QStringLiteral("+"));
    resizeButton_ = TQMakeBottomBarResizeButton(bar, this);
    barLayout->addWidget(modeButton_);
    barLayout->addWidget(resizeButton_);
    barLayout->addWidget(middle, 1);
    barLayout->addWidget(addButton_);
    layout->addWidget(bar);

    setupSortingPopupButton();
    reloadStoryPoints();
    adjustBrowserBlocking();
    adjustSortingTypePopup();
    adjustStoryPointModeButton();
    return root;
}

void TQStoryElementPaneViewController::reloadStoryPoints() {
    TQKavritDocumentModel* m = model();
    const TQEditableTextModel* text = m ? m->textModelForMultipartEditor(m->editor()) : nullptr;
    if (!browser_.story() || (text && browser_.story() != text->story()))
        browser_.setStory(text ? text->story() : nullptr);
    browser_.setStoryPointMap(text ? Ref<const TQStoryPointMap>(m->storyPointsMap()) : nullptr);
}

void TQStoryElementPaneViewController::purgeSubpaneModel() {
    browser_.purgeModel();
    dropNameEditor();
    editController_.reset();
    if (table_) table_->reloadData();
}

void TQStoryElementPaneViewController::flushSubpaneChanges() {
    if (nameEditor_) finishNameEditing(true);
    if (editController_) editController_->flushEditing();
}

ObjectRef TQStoryElementPaneViewController::currentSelectionState() const {
    return makeRef<TQStoryElementSelectionStateObject>(browser_.currentSelectionState());
}

void TQStoryElementPaneViewController::applySelectionState(const ObjectRef& state) {
    if (const auto* saved = objectCast<const TQStoryElementSelectionStateObject>(state.get()))
        browser_.applySelectionState(saved->state);
}

bool TQStoryElementPaneViewController::isBrowserBlocked() const {
    return browserPane_ && browserPane_->currentIndex() == 1;
}

const TQStoryElement* TQStoryElementPaneViewController::elementAtRow(std::size_t row) const {
    const TQStoryElementItems& items = browser_.storyElementItems();
    return row < items.size() ? elementOf(items[row].get()) : nullptr;
}

std::size_t TQStoryElementPaneViewController::rowOf(const TQHierarchicalFlatListItem* item) const {
    if (!item) return std::size_t(-1);
    const std::int64_t row = browser_.rowOfItem(*item);
    return row < 0 ? std::size_t(-1) : std::size_t(row);
}

// ---- Sorting, buttons, notice

void TQStoryElementPaneViewController::setupSortingPopupButton() {
    sortingMenu_ = std::make_unique<QMenu>();
    sortingMenu_->addAction(QString());
    for (std::int32_t value = 0; value <= 4; ++value) {
        const TQStorySortingType* type = TQStorySortingType::storySortingTypeWithValue(value);
        QAction* action = sortingMenu_->addAction(type ? type->stringDescription() : QString());
        action->setIcon(QIcon(QPixmap::fromImage(paneImage(QString::fromLatin1(kElementSortingIcons[value])))));
        action->setCheckable(true);
        action->setData(value);
        QObject::connect(action, &QAction::triggered, sortingMenu_.get(), [this, value] { setSortingType(value); });
    }
    if (TQFlatPopupButton* popup = owner_ ? owner_->sortingPopupButton() : nullptr)
        popup->setPopupMenu(sortingMenu_.get());
}

void TQStoryElementPaneViewController::adjustSortingTypePopup() {
    if (!sortingMenu_) return;
    const TQStory* story = browser_.story().get();
    const TQStorySortingType* stored =
        story ? (kind_.isCharacter ? story->charactersSortingType() : story->locationsSortingType()) : nullptr;
    const std::int32_t value = stored ? stored->value() : 0;
    for (QAction* action : sortingMenu_->actions())
        if (action->data().isValid()) action->setChecked(action->data().toInt() == value);
    if (TQFlatPopupButton* popup = owner_ ? owner_->sortingPopupButton() : nullptr) {
        const QImage icon =
            value >= 0 && value <= 4 ? paneImage(QString::fromLatin1(kElementSortingIcons[value])) : QImage();
        popup->setImage(icon);
        popup->setTitle(icon.isNull() ? StoryTr::tr("Sort") : QString());
        const TQStorySortingType* type = TQStorySortingType::storySortingTypeWithValue(value);
        popup->setToolTip(type ? type->stringDescription() : QString());
    }
}

void TQStoryElementPaneViewController::setSortingType(std::int32_t value) {
    flushSubpaneChanges();
    const TQStory* story = browser_.story().get();
    if (!story) return;
    const TQStorySortingType* type = TQStorySortingType::storySortingTypeWithValue(value);
    if (kind_.isCharacter)
        story->setCharactersSortingType(type);
    else
        story->setLocationsSortingType(type);
}

void TQStoryElementPaneViewController::adjustStoryPointModeButton() {
    if (!modeButton_) return;
    const TQStory* story = browser_.story().get();
    const bool inline_ = story && story->expandStoryPointsInline();
    const QString base = inline_ ? QStringLiteral("doc_bottom_story_points_mode_expanded_inline")
                                 : QStringLiteral("doc_bottom_story_points_mode_collapsed_inline");
    modeButton_->setImage(paneImage(base + QStringLiteral("_n")), paneImage(base + QStringLiteral("_h")));
    modeButton_->setHilight(inline_);
    if (paneImage(base + QStringLiteral("_n")).isNull()) modeButton_->setStringValue(QStringLiteral("\u2194"));
}

void TQStoryElementPaneViewController::adjustBrowserBlocking() {
    if (!browserPane_) return;
    if (!browser_.storyElementItems().empty()) {
        blockingCaption_.clear();
        browserPane_->setCurrentIndex(0);
        return;
    }
    const TQStory* story = browser_.story().get();
    const bool any = story && (kind_.isCharacter ? !story->characters().empty() : !story->locations().empty());
    blockingCaption_ = any ? StoryTr::tr("No Filter Results") : StoryTr::tr(kind_.emptyNotice);
    if (auto* notice = qobject_cast<QLabel*>(browserPane_->widget(1))) notice->setText(blockingCaption_);
    browserPane_->setCurrentIndex(1);
}

void TQStoryElementPaneViewController::bottomBarButtonAction(TQDocumentBottomBarButton* button) {
    if (button == modeButton_) {
        if (const TQStory* story = browser_.story().get())
            story->setExpandStoryPointsInline(!story->expandStoryPointsInline());
    } else if (button == addButton_) {
        addStoryElement();
    }
}

void TQStoryElementPaneViewController::addStoryElement() {
    flushSubpaneChanges();
    TQKavritDocumentModel* m = model();
    const TQStory* story = browser_.story().get();
    TQSoup* soup = story ? const_cast<TQSoup*>(story->soup()) : nullptr;
    if (!m || !soup) return;
    QString name;
    if (const TQCurrentEditor* editor = m->editor().currentEditor(); editor && editor->isFocused())
        name = m->selectionAsFlattenedString(32);
    if (name.isEmpty()) name = StoryTr::tr(kind_.defaultName);
    Ref<const TQStoryElement> element;
    if (kind_.isCharacter) {
        const Ref<const TQStoryCharacter> character = TQStoryCharacter::storyCharacterWithSoup(*soup);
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
    expandStoryElementItem(item, [this] {
        if (editController_) editController_->editName();
    });
}

// ---- Browser callbacks

void TQStoryElementPaneViewController::refreshStoryElementDisplay(TQStoryElementBrowserController&) {
    if (!table_) return;
    if (selectionUpdateBlock_ == 0) {
        TQIndexSet rows;
        for (const std::size_t row : browser_.selectedStoryElementIndexes()) rows.insert(row);
        table_->setSelection(rows, false);
    }
    if (editController_) editController_->adjustToStoryElement();
    table_->update();
    markingsClient_.selectionDidChange();
}

void TQStoryElementPaneViewController::reloadStoryElementDisplay(TQStoryElementBrowserController&) {
    adjustBrowserBlocking();
    if (editController_ && !browser_.expandedStoryElementItem()) {
        editController_.release()->deleteLater();
    } else if (editController_) {
        editController_->adjustToStoryElement();
    }
    if (!table_) return;
    table_->reloadData();
    TQIndexSet rows;
    for (const std::size_t row : browser_.selectedStoryElementIndexes()) rows.insert(row);
    ++selectionUpdateBlock_;
    table_->setSelection(rows, false);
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
    if (table_) table_->reloadData();
}

void TQStoryElementPaneViewController::reloadTagRepertoireDisplay(TQStoryElementBrowserController&) {
    if (tagFilter_) tagFilter_->reloadRepertoire();
}

void TQStoryElementPaneViewController::reloadFilterDisplay(TQStoryElementBrowserController&) {
    if (textFilterField_ && textFilterField_->text() != browser_.textFilter()) {
        const QSignalBlocker blocker(textFilterField_);
        textFilterField_->setText(browser_.textFilter());
    }
    if (tagFilter_) tagFilter_->setTagSet(browser_.tagFilter());
    if (markerFilter_) markerFilter_->setMarkerSet(browser_.markerFilter());
}

// ---- Rows

double TQStoryElementPaneViewController::rowHeight(std::size_t row, TQNewTableView& table) {
    const TQStoryElementItems& items = browser_.storyElementItems();
    const TQStoryElement* element = elementAtRow(row);
    const auto& expanded = browser_.expandedStoryElementItem();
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
    if (expanded && elementOf(expanded.get()) == element) {
        if (!editController_ || editController_->storyElement().get() != element)
            editController_ = std::make_unique<TQStoryElementEditController>(this, Ref<const TQStoryElement>(element),
                                                                             kind_.isCharacter);
        return editController_->cellView();
    }
    if (nameEditor_ && nameRow_ && nameRow_->view()->rowIndex() == row) return nameEditor_->cellView();
    return plainCell(*element, row);
}

void TQStoryElementPaneViewController::cellRemoved(TQNewTableViewCellView* cell) {
    // The editors' cells stay with their controllers.
    if (editController_ && cell == editController_->cellView()) return;
    if (nameEditor_ && cell == nameEditor_->cellView()) return;
    TQNewTableViewDataSource::cellRemoved(cell);
}

// ---- Selection, mouse and keys

void TQStoryElementPaneViewController::selectionChanged(TQNewTableView&, const TQIndexSet&, const TQIndexSet& to) {
    TQStoryElementItems items;
    const TQStoryElementItems& all = browser_.storyElementItems();
    for (const std::uint64_t row : to)
        if (row < all.size()) items.push_back(all[row]);
    ++selectionUpdateBlock_;
    browser_.setSelectedStoryElementItems(items);
    --selectionUpdateBlock_;
    markingsClient_.selectionDidChange();
}

void TQStoryElementPaneViewController::doubleClickRow(std::size_t row, const TQTableMouseEvent&, TQNewTableView&) {
    const TQStoryElementItems& items = browser_.storyElementItems();
    if (row >= items.size()) return;
    const auto& expanded = browser_.expandedStoryElementItem();
    if (expanded && elementOf(expanded.get()) == elementOf(items[row].get()))
        collapseCurrentStoryElement();
    else
        expandStoryElementItem(items[row]);
}

bool TQStoryElementPaneViewController::handleClickOnRow(std::size_t row, const TQTableMouseEvent& event) {
    if (!(event.modifiers & Qt::AltModifier) || !table_ || !elementAtRow(row)) return false;
    table_->setSelection({row}, false);
    ++selectionUpdateBlock_;
    browser_.setSelectedStoryElementItems({browser_.storyElementItems()[row]});
    --selectionUpdateBlock_;
    startEditingStoryElementNameAtRow(row);
    return true;
}

void TQStoryElementPaneViewController::tableViewDidResignFirstResponder(TQNewTableView& table) {
    markingsClient_.listDidLoseFocus(table);
}

bool TQStoryElementPaneViewController::handleSoftClickOnRow(std::size_t row, const TQTableMouseEvent& event) {
    TQNewTableViewCellView* cell = table_ ? table_->cellForRowIndex(row) : nullptr;
    auto* view = cell ? qobject_cast<TQStoryElementView*>(cell->contentView()) : nullptr;
    if (!view || !view->hitTestTitle(view->mapFrom(table_, event.position.toPoint()), true)) return false;
    startEditingStoryElementNameAtRow(row);
    return true;
}

void TQStoryElementPaneViewController::insertNewline() {
    if (!table_ || table_->selection().size() != 1) return;
    startEditingStoryElementNameAtRow(std::size_t(*table_->selection().begin()));
}

std::unique_ptr<QMenu> TQStoryElementPaneViewController::menuForRow(std::size_t row, TQNewTableView&) {
    const TQStoryElementItems& items = browser_.storyElementItems();
    if (row >= items.size()) return nullptr;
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
    if (kind_.isCharacter) {
        if (const auto* character = objectCast<const TQStoryCharacter>(element))
            story->removeCharacters({Ref<const TQStoryCharacter>(character)});
    } else if (const auto* location = objectCast<const TQStoryLocation>(element)) {
        story->removeLocations({Ref<const TQStoryLocation>(location)});
    }
}

void TQStoryElementPaneViewController::deleteSelectedRows(TQNewTableView&) {
    std::vector<Ref<const TQStoryElement>> elements;
    if (table_)
        for (const std::uint64_t row : table_->selection())
            if (const TQStoryElement* element = elementAtRow(std::size_t(row))) elements.emplace_back(element);
    TQKavritDocumentModel* m = model();
    if (elements.empty() || !m) {
        TQSystemBeep();
        return;
    }
    flushSubpaneChanges();
    m->removeStoryElements(elements, kind_.isCharacter);
}

// ---- Expansion

void TQStoryElementPaneViewController::expandStoryElementItem(const Ref<const TQHierarchicalFlatListItem>& item,
                                                              std::function<void()> completion) {
    flushSubpaneChanges();
    TQIndexSet rows;
    if (const std::size_t old = rowOf(browser_.expandedStoryElementItem().get()); old != std::size_t(-1))
        rows.insert(old);
    browser_.setExpandedStoryElementItemQuietly(item);
    if (const std::size_t now = rowOf(item.get()); now != std::size_t(-1)) rows.insert(now);
    editController_.reset();
    if (!table_) {
        if (completion) completion();
        return;
    }
    table_->reloadRows(rows, [this, completion = std::move(completion)] {
        if (owner_) owner_->minWidthChangedForSubpane(*this);
        if (const std::size_t now = rowOf(browser_.expandedStoryElementItem().get()); now != std::size_t(-1))
            table_->scrollToShowRowAtIndex(now);
        if (completion) completion();
    });
}

void TQStoryElementPaneViewController::collapseCurrentStoryElement() {
    flushSubpaneChanges();
    TQIndexSet rows;
    const std::size_t old = rowOf(browser_.expandedStoryElementItem().get());
    if (old != std::size_t(-1)) rows.insert(old);
    browser_.setExpandedStoryElementItemQuietly(nullptr);
    // The editor may be the caller (its collapse button): it goes once control returns.
    if (TQStoryElementEditController* editor = editController_.release()) editor->deleteLater();
    if (!table_) return;
    table_->reloadRows(rows, [this, old] {
        if (old != std::size_t(-1) && old < table_->rowCount()) table_->scrollToShowRowAtIndex(old);
    });
}

// ---- Name editing

void TQStoryElementPaneViewController::startEditingStoryElementNameAtRow(std::size_t row) {
    if (nameEditor_ && nameRow_ && nameRow_->view()->rowIndex() == row) return;
    if (!table_ || !elementAtRow(row)) return;
    if (nameEditor_) finishNameEditing(true);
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
    auto editor = std::make_unique<TQNewTableViewCellTitleEditController>();
    editor->setOwner(this);
    editor->setTitle(AttributedString::make(stringByAppendingEOTIfNeeded(element->name())));
    auto nameRow = std::make_unique<NameRow>(view);
    editor->setCellContentView(nameRow.get());
    nameEditor_ = std::move(editor);
    nameRow_ = std::move(nameRow);
    table_->reloadData();
    nameEditor_->startEditing();
}

void TQStoryElementPaneViewController::finishNameEditing(bool write) {
    if (!nameEditor_ || !nameRow_) return;
    const std::size_t row = nameRow_->view()->rowIndex();
    const QString name = stringByDeletingEOTIfNeeded(nameEditor_->modifiedTitle()->string());
    const TQStoryElement* element = elementAtRow(row);
    const Ref<const TQStoryElement> kept(element);
    dropNameEditor();
    // An unchanged name writes nothing.
    if (write && kept && name != kept->name()) kept->setName(name);
    if (table_) table_->reloadData();
}

void TQStoryElementPaneViewController::cancelNameEditing() {
    if (!nameEditor_) return;
    dropNameEditor();
    if (table_) {
        table_->reloadData();
        table_->setFocus(Qt::OtherFocusReason);
    }
}

void TQStoryElementPaneViewController::dropNameEditor() {
    // The editor lets go of the row; the row's view, which may be handling the key that ended the
    // edit, goes once control returns.
    const QPointer<TQStoryElementView> view = nameRow_ ? nameRow_->view() : nullptr;
    nameEditor_.reset();
    nameRow_.reset();
    if (view) {
        view->hide();
        view->deleteLater();
    }
}

const TQStyleEnvironment*
TQStoryElementPaneViewController::styleEnvironmentForCellTitleEditController(TQNewTableViewCellTitleEditController&) {
    TQKavritDocumentModel* m = model();
    return m ? m->styleEnvironmentForMultipartEditor(m->editor()) : nullptr;
}

std::optional<bool>
TQStoryElementPaneViewController::cellTitleEditControllerDoCommandBySelector(TQNewTableViewCellTitleEditController&,
                                                                             TQCommandId command) {
    if (command == TQCommandId::CancelOperation) {
        cancelNameEditing();
        return true;
    }
    if (command != TQCommandId::InsertNewline) return false;
    finishNameEditing(true);
    if (table_) table_->setFocus(Qt::OtherFocusReason);
    return true;
}

// ---- Markers

std::vector<const TQMarkerType*> TQStoryElementPaneViewController::selectedMarkings() const {
    std::vector<const TQMarkerType*> markers;
    for (const auto& item : browser_.selectedStoryElementItems()) {
        const TQStoryElement* element = elementOf(item.get());
        const TQMarkerType* marker = element ? element->marker() : nullptr;
        if (!marker || marker->value() == 0) continue;
        if (std::find(markers.begin(), markers.end(), marker) == markers.end()) markers.push_back(marker);
    }
    return markers;
}

void TQStoryElementPaneViewController::applyMarker(const TQMarkerType* marker) {
    for (const auto& item : browser_.selectedStoryElementItems())
        if (const TQStoryElement* element = elementOf(item.get())) element->setMarker(marker);
    if (table_) table_->reloadData();
}

}  // namespace kavrit
