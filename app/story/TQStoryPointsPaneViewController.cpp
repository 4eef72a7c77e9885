// The story points subpane.

#include "app/story/TQStoryPointsPaneViewController.h"

#include "app/controls/TQFlatPopupButton.h"
#include "app/controls/TQNewTableViewCellView.h"
#include "app/controls/TQSidePaneController.h"
#include "app/lists/TQNewTableView.h"
#include "app/lists/TQStoryElementView.h"
#include "app/lists/TQTagInfo.h"
#include "app/services/TQInterfaceImage.h"
#include "app/story/StoryTr.h"
#include "app/story/TQStoryPointDetailsView.h"
#include "app/views/TQHooterRichTextField.h"
#include "app/views/TQHooterView.h"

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

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kavrit {

namespace {

QImage named(const QString& name) {
    const QImage* picture = TQInterfaceImage::named(name).bestRepresentation(1);
    return picture ? *picture : QImage();
}

const char* const kSortingIcons[] = {
    "story_sorting_type_alphabetically", "story_sorting_type_first_appearance", "story_sorting_type_chronologically",
    "story_sorting_type_importance",     "story_sorting_type_marker",           "story_sorting_type_character",
    "story_sorting_type_location",
};

// Return and Enter on the list, which reach the pane rather than the table.
class ListKeys final : public QObject {
    Q_OBJECT

public:
    ListKeys(QObject* parent, std::function<void()> returnPressed)
        : QObject(parent), returnPressed_(std::move(returnPressed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the list's own keys: Return in a field of the open row is the field's.
        if (event->type() == QEvent::KeyPress && static_cast<QWidget*>(watched)->hasFocus()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
                static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
                returnPressed_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> returnPressed_;
};

}  // namespace

// The row whose name is edited in place: a story element row with its title field.
class TQStoryPointsPaneViewController::NameRow final : public TQNewTableViewCellTitleEditControllerContentView {
public:
    explicit NameRow(TQStoryElementView* view) : view_(view), field_(*view->editField()) {}
    QWidget* contentWidget() override { return view_; }
    TQRichTextField& editField() override { return field_; }
    double rowHeightForWidth(double) override { return TQStoryElementView::rowHeightForType(0); }
    double minWidth() override { return TQStoryElementView::kMinWidth; }
    TQStoryElementView* view() const { return view_; }

private:
    TQStoryElementView* view_;
    TQHooterRichTextField field_;
};

TQStoryPointsPaneViewController::TQStoryPointsPaneViewController(TQStorySubpaneOwner* owner) : owner_(owner) {
    browser_.setOwner(this);
    const auto changed = [this](const Notification&) {
        flushSubpaneChanges();
        editController_.reset();
        if (table_) table_->reloadData();
    };
    tagInfoObserver_.observe(kTQTagInfoModifiedNotification, nullptr, changed);
    tagInfoObserver_.observe(kTQTagInfoDeletedNotification, nullptr, changed);
}

TQStoryPointsPaneViewController::~TQStoryPointsPaneViewController() {
    browser_.setOwner(nullptr);
    dropNameEditor(std::move(nameEditor_), std::move(nameRow_));
    editController_.reset();
    if (table_) table_->setDataSource(nullptr);
    delete view_.data();
}

QWidget* TQStoryPointsPaneViewController::subpaneView() {
    if (view_) return view_;
    auto* root = new QWidget;
    view_ = root;
    root->setObjectName(QStringLiteral("StoryPointsPaneView"));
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
    textFilterField_->setObjectName(QStringLiteral("storyPointsTextFilter"));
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
    scroll_->setObjectName(QStringLiteral("storyPointsScrollView"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    table_ = new TQNewTableView;
    table_->setObjectName(QStringLiteral("storyPointsTable"));
    table_->setLeadingCellMargin(8.0);
    table_->setIndentLevelWidth(TQStoryElementView::kIndentForCollapsedView);
    table_->setAllowMultipleSelection(true);
    table_->setDataSource(this);
    table_->installEventFilter(new ListKeys(table_, [this] { insertNewline(); }));
    scroll_->setWidget(table_);
    browserPane_->addWidget(scroll_);
    auto* notice = TQMakeSidePaneNotice(pane, QStringLiteral("storyPointsNotice"));
    browserPane_->addWidget(notice);
    layout->addWidget(pane, 1);

    // The bottom bar.
    auto* bar = new QWidget(root);
    bar->setObjectName(QStringLiteral("storyPointsBottomBar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    const auto button = [this, bar](const QString& name, const QString& toolTip) {
        return TQMakeBottomBarPushButton(bar, name, toolTip, this);
    };
    auto* middle = TQMakeBottomBarFiller(bar);
    modeButton_ = button(QStringLiteral("storyPointModeButton"), StoryTr::tr("Toggle expanding story point inline"));
    addButton_ = button(QStringLiteral("addStoryPointButton"), StoryTr::tr("Insert Story Point"));
    addButton_->setImage(named(QStringLiteral("doc_bottom_plus_n")), named(QStringLiteral("doc_bottom_plus_h")));
    if (named(QStringLiteral("doc_bottom_plus_n")).isNull()) addButton_->setStringValue(QStringLiteral("+"));
    detailsButton_ = button(QStringLiteral("detailsVisibilityButton"), StoryTr::tr("Toggle showing details"));
    barLayout->addWidget(middle, 1);
    barLayout->addWidget(modeButton_);
    barLayout->addWidget(addButton_);
    barLayout->addWidget(detailsButton_);
    layout->addWidget(bar);

    setupSortingPopupButton();
    reloadStoryPoints();
    adjustBrowserBlocking();
    adjustDetailsVisibilityButton();
    adjustStoryPointModeButton();
    adjustSortingTypePopup();
    return root;
}

void TQStoryPointsPaneViewController::reloadStoryPoints() {
    TQKavritDocumentModel* m = model();
    // A model without its text yet shows no story points.
    const TQEditableTextModel* text = m ? m->textModelForMultipartEditor(m->editor()) : nullptr;
    browser_.setStory(text ? text->story() : nullptr);
    browser_.setStoryPointMap(text ? Ref<const TQStoryPointMap>(m->storyPointsMap()) : nullptr);
}

void TQStoryPointsPaneViewController::purgeSubpaneModel() {
    browser_.purgeModel();
    dropNameEditor(std::move(nameEditor_), std::move(nameRow_));
    editController_.reset();
    if (table_) table_->reloadData();
}

void TQStoryPointsPaneViewController::flushSubpaneChanges() {
    if (nameEditor_) finishNameEditing(true);
    if (editController_ && editController_->nameField()) editController_->writeStoryPoint();
}

bool TQStoryPointsPaneViewController::isBrowserBlocked() const {
    return browserPane_ && browserPane_->currentIndex() == 1;
}

const TQStoryPointBrowserItem* TQStoryPointsPaneViewController::itemAtRow(std::size_t row) const {
    const TQStoryPointBrowserItems& items = browser_.storyPointItems();
    return row < items.size() ? &items[row] : nullptr;
}

std::size_t TQStoryPointsPaneViewController::rowOf(const std::optional<TQStoryPointBrowserItem>& item) const {
    if (!item) return std::size_t(-1);
    const std::int64_t row = browser_.rowOfItem(*item);
    return row < 0 ? std::size_t(-1) : std::size_t(row);
}

// ---- Sorting, buttons, notice

void TQStoryPointsPaneViewController::setupSortingPopupButton() {
    sortingMenu_ = std::make_unique<QMenu>();
    sortingMenu_->addAction(QString());
    for (std::int32_t value = 0; value <= 6; ++value) {
        const TQStorySortingType* type = TQStorySortingType::storySortingTypeWithValue(value);
        QAction* action = sortingMenu_->addAction(type ? type->stringDescription() : QString());
        action->setIcon(QIcon(QPixmap::fromImage(named(QString::fromLatin1(kSortingIcons[value])))));
        action->setCheckable(true);
        action->setData(value);
        QObject::connect(action, &QAction::triggered, sortingMenu_.get(), [this, value] { setSortingType(value); });
    }
    if (TQFlatPopupButton* popup = owner_ ? owner_->sortingPopupButton() : nullptr)
        popup->setPopupMenu(sortingMenu_.get());
}

void TQStoryPointsPaneViewController::adjustSortingTypePopup() {
    if (!sortingMenu_) return;
    const TQStory* story = browser_.story().get();
    const std::int32_t value = story ? story->pointsSortingType()->value() : 1;
    for (QAction* action : sortingMenu_->actions())
        if (action->data().isValid()) action->setChecked(action->data().toInt() == value);
    if (TQFlatPopupButton* popup = owner_ ? owner_->sortingPopupButton() : nullptr) {
        const QImage icon = value >= 0 && value <= 6 ? named(QString::fromLatin1(kSortingIcons[value])) : QImage();
        popup->setImage(icon);
        // Without the picture, a word stands for the sorting.
        popup->setTitle(icon.isNull() ? StoryTr::tr("Sort") : QString());
        const TQStorySortingType* type = TQStorySortingType::storySortingTypeWithValue(value);
        popup->setToolTip(type ? type->stringDescription() : QString());
    }
}

void TQStoryPointsPaneViewController::setSortingType(std::int32_t value) {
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
    if (named(base + QStringLiteral("_n")).isNull()) detailsButton_->setStringValue(QStringLiteral("i"));
}

void TQStoryPointsPaneViewController::adjustStoryPointModeButton() {
    if (!modeButton_) return;
    const QString base = browser_.expandStoryPointsInline()
                             ? QStringLiteral("doc_bottom_story_points_mode_expanded_inline")
                             : QStringLiteral("doc_bottom_story_points_mode_collapsed_inline");
    modeButton_->setImage(named(base + QStringLiteral("_n")), named(base + QStringLiteral("_h")));
    modeButton_->setHilight(browser_.expandStoryPointsInline());
    if (named(base + QStringLiteral("_n")).isNull()) modeButton_->setStringValue(QStringLiteral("\u2194"));
}

void TQStoryPointsPaneViewController::adjustBrowserBlocking() {
    if (!browserPane_) return;
    if (!browser_.storyPointItems().empty()) {
        blockingCaption_.clear();
        browserPane_->setCurrentIndex(0);
        return;
    }
    const TQStoryPointMap* map = browser_.storyPointMap().get();
    blockingCaption_ =
        map && map->recordCount() > 0 ? StoryTr::tr("No Filter Results") : StoryTr::tr("No Story Points in Document");
    if (auto* notice = qobject_cast<QLabel*>(browserPane_->widget(1))) notice->setText(blockingCaption_);
    browserPane_->setCurrentIndex(1);
}

void TQStoryPointsPaneViewController::bottomBarButtonAction(TQDocumentBottomBarButton* button) {
    const TQStory* story = browser_.story().get();
    if (button == detailsButton_) {
        if (story) story->setShowStoryPointDetails(!browser_.showStoryPointDetails());
    } else if (button == modeButton_) {
        if (story) story->setExpandStoryPointsInline(!browser_.expandStoryPointsInline());
    } else if (button == addButton_) {
        insertStoryPoint();
    }
}

void TQStoryPointsPaneViewController::insertStoryPoint() {
    flushSubpaneChanges();
    TQKavritDocumentModel* m = model();
    if (!m) return;
    const Ref<const TQDocumentTextRange> at = m->insertStoryPointAtSelection();
    if (!at) return;
    if (const Ref<const TQDocumentTextRange> range = m->documentAccessor().rangeOfTextInlineAtLocation(*at))
        m->selectDocumentTextRange(range.get(), kTQScrollWhenHidden, true);
    const auto* point = objectCast<const TQStoryPoint>(m->inlineAtLocation(*at).get());
    if (!point) return;
    for (const TQStoryPointBrowserItem& item : browser_.storyPointItems())
        if (item.type == TQStoryPointBrowserItem::kStoryPoint &&
            item.storyPoint->runtimeIdentification() == point->runtimeIdentification()) {
            expandStoryPointItem(item, [this] {
                if (editController_) editController_->editName();
            });
            return;
        }
}

// ---- Browser callbacks

void TQStoryPointsPaneViewController::reloadStoryPointDisplay(TQStoryPointBrowserController&) {
    adjustBrowserBlocking();
    if (table_) table_->reloadData();
    scrollToShowRowOfInterest();
}

void TQStoryPointsPaneViewController::reloadStoryPointSelectionDisplay(TQStoryPointBrowserController&) {
    if (selectionUpdateBlock_ > 0 || !table_) return;
    TQIndexSet rows;
    for (const std::size_t row : browser_.selectedStoryPointItemsIndexes()) rows.insert(row);
    table_->setSelection(rows, false);
}

void TQStoryPointsPaneViewController::reloadExpandedItem(TQStoryPointBrowserController&) {
    if (blockReloadExpandedItem_ > 0) return;
    editController_.reset();
    if (table_) table_->reloadData();
}

void TQStoryPointsPaneViewController::reloadFilterDisplay(TQStoryPointBrowserController&) {
    if (textFilterField_ && textFilterField_->text() != browser_.textFilter()) {
        const QSignalBlocker blocker(textFilterField_);
        textFilterField_->setText(browser_.textFilter());
    }
    if (tagFilter_) tagFilter_->setTagSet(browser_.tagFilter());
    if (markerFilter_) markerFilter_->setMarkerSet(browser_.markerFilter());
}

void TQStoryPointsPaneViewController::reloadTagRepertoire(TQStoryPointBrowserController&) {
    if (tagFilter_) tagFilter_->reloadRepertoire();
}

void TQStoryPointsPaneViewController::tagFilterChanged(TQTagFilter& filter) { browser_.setTagFilter(filter.tagSet()); }

// ---- Rows

double TQStoryPointsPaneViewController::rowHeight(std::size_t row, TQNewTableView& table) {
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    if (!item) return TQStoryElementView::rowHeightForType(0);
    const double details = browser_.showStoryPointDetails() ? TQStoryPointDetailsView::kRowHeight : 0;
    if (browser_.expandedStoryPointItem() && *item == *browser_.expandedStoryPointItem())
        return TQStoryPointEditCellController::rowHeight();
    if (nameEditor_ && nameRow_ && nameRow_->view()->rowIndex() == row) {
        const double indent = item->parent ? TQStoryElementView::kIndentForCollapsedView : 0;
        return nameEditor_->rowHeightForWidth(table.width() - (table.leadingCellMargin() + indent)) + details;
    }
    if (item->isHeader()) return TQStoryElementView::rowHeightForType(0);
    return TQStoryElementView::rowHeightForType(0) + details;
}

std::size_t TQStoryPointsPaneViewController::indentLevelForRow(std::size_t row, TQNewTableView&) {
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    return item && item->parent ? 1 : 0;
}

TQNewTableViewCellView* TQStoryPointsPaneViewController::plainCell(const TQStoryPointBrowserItem& item,
                                                                   std::size_t row) {
    auto* element = new TQStoryElementView;
    element->setRowIndex(row);
    element->setType(0);
    const TQStory* story = browser_.story().get();
    const TQSoup* soup = story ? story->soup() : nullptr;
    if (item.type == TQStoryPointBrowserItem::kStoryPoint) {
        element->setTitle(item.storyPoint->name());
        element->setTagIcon(TQStoryPointIcon(*item.storyPoint));
        element->setMarker(TQMarkerType::markerTypeWithValue(item.marker));
        if (browser_.showStoryPointDetails()) {
            auto* details = new TQStoryPointDetailsView;
            details->setStoryPoint(item.storyPoint);
            details->setStory(browser_.story());
            element->setBottomView(details);
        }
    } else {
        const bool characters = item.type == TQStoryPointBrowserItem::kCharacterHeader;
        const Ref<const TQSoupModelObject> found =
            soup && !item.elementKey.isEmpty() ? soup->modelObjectForKey(item.elementKey) : nullptr;
        const auto* record = objectCast<const TQStoryElement>(found.get());
        if (record) {
            element->setTitle(record->name());
        } else {
            element->setTitle(characters ? StoryTr::tr("No Character") : StoryTr::tr("No Location"));
        }
        element->setTagIcon(named(characters ? QStringLiteral("story_default_character_icon")
                                             : QStringLiteral("story_default_location_icon")));
        element->setIsSectionHeader(characters);
    }
    auto* cell = new TQNewTableViewCellView;
    cell->resize(200, 30);
    cell->setContentView(element);
    return cell;
}

TQNewTableViewCellView* TQStoryPointsPaneViewController::cellViewForRow(std::size_t row, TQNewTableView&) {
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    if (!item) return new TQNewTableViewCellView;
    const auto& expanded = browser_.expandedStoryPointItem();
    if (expanded && *item == *expanded) {
        if (!editController_ || !editController_->storyPoint() ||
            !editController_->storyPoint()->isDeeplyEqual(*item->storyPoint, false))
            editController_ = std::make_unique<TQStoryPointEditCellController>(
                this, item->storyPoint, TQMarkerType::markerTypeWithValue(item->marker), browser_.story());
        return editController_->cellView();
    }
    if (nameEditor_ && nameRow_ && nameRow_->view()->rowIndex() == row) return nameEditor_->cellView();
    return plainCell(*item, row);
}

void TQStoryPointsPaneViewController::cellRemoved(TQNewTableViewCellView* cell) {
    // The editors' cells stay with their controllers.
    if (editController_ && cell == editController_->cellView()) return;
    if (nameEditor_ && cell == nameEditor_->cellView()) return;
    TQNewTableViewDataSource::cellRemoved(cell);
}

// ---- Selection

TQIndexSet TQStoryPointsPaneViewController::filterNewSelection(TQIndexSet selection, TQNewTableView&) {
    TQIndexSet kept;
    for (const std::uint64_t row : selection)
        if (const TQStoryPointBrowserItem* item = itemAtRow(row); item && !item->isHeader()) kept.insert(row);
    return kept;
}

void TQStoryPointsPaneViewController::selectionChanged(TQNewTableView&, const TQIndexSet&, const TQIndexSet& to) {
    TQStoryPointBrowserItems items;
    for (const std::uint64_t row : to)
        if (const TQStoryPointBrowserItem* item = itemAtRow(row)) items.push_back(*item);
    ++selectionUpdateBlock_;
    browser_.setSelectedStoryPointItems(items);
    --selectionUpdateBlock_;
    if (items.size() == 1) selectStoryPointInDocument(items.front(), false);
    markingsClient_.selectionDidChange();
}

void TQStoryPointsPaneViewController::tableViewDidResignFirstResponder(TQNewTableView& table) {
    markingsClient_.listDidLoseFocus(table);
}

void TQStoryPointsPaneViewController::selectStoryPointInDocument(const TQStoryPointBrowserItem& item,
                                                                 bool makeFirstResponder) {
    TQKavritDocumentModel* m = model();
    if (!m || item.isHeader()) return;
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

bool TQStoryPointsPaneViewController::handleClickOnRow(std::size_t row, const TQTableMouseEvent& event) {
    if (!(event.modifiers & Qt::AltModifier)) return false;
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    if (!item || item->isHeader() || !table_) return false;
    table_->setSelection({row}, false);
    ++selectionUpdateBlock_;
    browser_.setSelectedStoryPointItems({*item});
    --selectionUpdateBlock_;
    startEditingStoryPointNameAtRow(row);
    return true;
}

bool TQStoryPointsPaneViewController::handleSoftClickOnRow(std::size_t row, const TQTableMouseEvent& event) {
    TQNewTableViewCellView* cell = table_ ? table_->cellForRowIndex(row) : nullptr;
    if (!cell) return false;
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    if (!item || item->isHeader()) return false;
    if (auto* element = qobject_cast<TQStoryElementView*>(cell->contentView())) {
        const QPointF at = element->mapFrom(table_, event.position.toPoint());
        if (element->hitTestTitle(at, true)) {
            startEditingStoryPointNameAtRow(row);
            return true;
        }
    }
    selectStoryPointInDocument(*item, false);
    return false;
}

void TQStoryPointsPaneViewController::insertNewline() {
    if (!table_ || table_->selection().size() != 1) return;
    startEditingStoryPointNameAtRow(std::size_t(*table_->selection().begin()));
}

void TQStoryPointsPaneViewController::cancelNameEditing() {
    if (!nameEditor_) return;
    dropNameEditor(std::move(nameEditor_), std::move(nameRow_));
    if (table_) {
        table_->reloadData();
        table_->setFocus(Qt::OtherFocusReason);
    }
}

std::unique_ptr<QMenu> TQStoryPointsPaneViewController::menuForRow(std::size_t row, TQNewTableView&) {
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    if (!item || item->isHeader()) return nullptr;
    auto menu = std::make_unique<QMenu>();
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
    if (table_)
        for (const std::uint64_t row : table_->selection()) rows.push_back(std::size_t(row));
    deleteRows(rows);
}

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
    TQIndexSet rows;
    if (const std::size_t old = rowOf(browser_.expandedStoryPointItem()); old != std::size_t(-1)) rows.insert(old);
    ++blockReloadExpandedItem_;
    browser_.setExpandedStoryPointItem(item);
    --blockReloadExpandedItem_;
    if (const std::size_t now = rowOf(browser_.expandedStoryPointItem()); now != std::size_t(-1)) rows.insert(now);
    editController_.reset();
    if (!table_) return;
    table_->reloadRows(rows, [this, completion = std::move(completion)] {
        if (owner_) owner_->minWidthChangedForSubpane(*this);
        if (const std::size_t now = rowOf(browser_.expandedStoryPointItem()); now != std::size_t(-1))
            table_->scrollToShowRowAtIndex(now);
        if (completion) completion();
    });
}

void TQStoryPointsPaneViewController::collapseCurrentStoryPoint() {
    flushSubpaneChanges();
    TQIndexSet rows;
    const std::size_t old = rowOf(browser_.expandedStoryPointItem());
    if (old != std::size_t(-1)) rows.insert(old);
    ++blockReloadExpandedItem_;
    browser_.setExpandedStoryPointItem(std::nullopt);
    --blockReloadExpandedItem_;
    // The editor may be the caller (its collapse button): it goes once control returns.
    if (TQStoryPointEditCellController* editor = editController_.release()) editor->deleteLater();
    if (!table_) return;
    table_->reloadRows(rows, [this, old] {
        if (old != std::size_t(-1) && old < table_->rowCount()) table_->scrollToShowRowAtIndex(old);
    });
}

void TQStoryPointsPaneViewController::storyPointModifiedForStoryPointEditCellController(
    TQStoryPointEditCellController& editor) {
    TQKavritDocumentModel* m = model();
    const auto& expanded = browser_.expandedStoryPointItem();
    if (!m || !expanded || !editor.storyPoint()) return;
    ++blockReloadExpandedItem_;
    m->replaceStoryPointAtIndex(expanded->indexInStoryPointMap, editor.storyPoint(), editor.marker());
    --blockReloadExpandedItem_;
}

// ---- Name editing

void TQStoryPointsPaneViewController::startEditingStoryPointNameAtRow(std::size_t row) {
    if (nameEditor_ && nameRow_ && nameRow_->view()->rowIndex() == row) return;
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    if (!item || item->isHeader() || !table_) return;
    // A name being edited elsewhere is committed first.
    if (nameEditor_) finishNameEditing(true);
    item = itemAtRow(row);
    if (!item || item->isHeader()) return;
    auto* element = new TQStoryElementView;
    element->setRowIndex(row);
    element->setType(0);
    element->setTagIcon(TQStoryPointIcon(*item->storyPoint));
    element->setMarker(TQMarkerType::markerTypeWithValue(item->marker));
    element->setEditable(true);
    if (browser_.showStoryPointDetails()) {
        auto* details = new TQStoryPointDetailsView;
        details->setStoryPoint(item->storyPoint);
        details->setStory(browser_.story());
        element->setBottomView(details);
    }
    auto editor = std::make_unique<TQNewTableViewCellTitleEditController>();
    editor->setOwner(this);
    editor->setTitle(AttributedString::make(stringByAppendingEOTIfNeeded(item->storyPoint->name())));
    auto nameRow = std::make_unique<NameRow>(element);
    editor->setCellContentView(nameRow.get());
    nameEditor_ = std::move(editor);
    nameRow_ = std::move(nameRow);
    table_->reloadData();
    nameEditor_->startEditing();
}

void TQStoryPointsPaneViewController::finishNameEditing(bool write) {
    if (!nameEditor_ || !nameRow_) return;
    const std::size_t row = nameRow_->view()->rowIndex();
    const QString name = stringByDeletingEOTIfNeeded(nameEditor_->modifiedTitle()->string());
    std::unique_ptr<TQNewTableViewCellTitleEditController> editor = std::move(nameEditor_);
    std::unique_ptr<NameRow> nameRow = std::move(nameRow_);
    const TQStoryPointBrowserItem* item = itemAtRow(row);
    if (write && item && !item->isHeader() && name != item->storyPoint->name()) {
        const TQStoryPoint& old = *item->storyPoint;
        auto renamed = makeRef<TQStoryPoint>(name, old.storyCharacters(), old.storyLocations(), old.time(),
                                             old.importance(), old.comment(), old.tags(), old.runtimeIdentification());
        const std::uint64_t index = item->indexInStoryPointMap;
        const TQMarkerType* marker = TQMarkerType::markerTypeWithValue(item->marker);
        if (TQKavritDocumentModel* m = model()) m->replaceStoryPointAtIndex(index, renamed, marker);
    }
    dropNameEditor(std::move(editor), std::move(nameRow));
    if (table_) table_->reloadData();
    scrollToShowRowOfInterest();
}

void TQStoryPointsPaneViewController::dropNameEditor(std::unique_ptr<TQNewTableViewCellTitleEditController> editor,
                                                     std::unique_ptr<NameRow> row) {
    // The editor lets go of the row (its cell goes with it); the row's view, which may be handling
    // the key that ended the edit, goes once control returns.
    const QPointer<TQStoryElementView> view = row ? row->view() : nullptr;
    editor.reset();
    row.reset();
    if (view) {
        view->hide();
        view->deleteLater();
    }
}

const TQStyleEnvironment*
TQStoryPointsPaneViewController::styleEnvironmentForCellTitleEditController(TQNewTableViewCellTitleEditController&) {
    TQKavritDocumentModel* m = model();
    return m ? m->styleEnvironmentForMultipartEditor(m->editor()) : nullptr;
}

void TQStoryPointsPaneViewController::flushEditingForCellTitleEditController(TQNewTableViewCellTitleEditController&) {
    finishNameEditing(true);
}

std::optional<bool>
TQStoryPointsPaneViewController::cellTitleEditControllerDoCommandBySelector(TQNewTableViewCellTitleEditController&,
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

void TQStoryPointsPaneViewController::scrollToShowRowOfInterest() {
    if (!table_) return;
    std::size_t row = rowOf(browser_.expandedStoryPointItem());
    if (row == std::size_t(-1) && nameRow_) row = nameRow_->view()->rowIndex();
    if (row == std::size_t(-1) && !table_->selection().empty()) row = std::size_t(*table_->selection().begin());
    if (row != std::size_t(-1) && row < table_->rowCount()) table_->scrollToShowRowAtIndex(row);
}

// ---- Markers

std::vector<const TQMarkerType*> TQStoryPointsPaneViewController::selectedMarkings() const {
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
    const TQStoryPointBrowserItems selected = browser_.selectedStoryPointItems();
    const TQTriggersDisabled triggers(*m);
    std::vector<std::uint64_t> done;
    for (const TQStoryPointBrowserItem& item : selected) {
        if (item.isHeader() || std::find(done.begin(), done.end(), item.indexInStoryPointMap) != done.end()) continue;
        done.push_back(item.indexInStoryPointMap);
        m->replaceStoryPointAtIndex(item.indexInStoryPointMap, item.storyPoint, marker);
    }
}

}  // namespace kavrit

#include "TQStoryPointsPaneViewController.moc"
