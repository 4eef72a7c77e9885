// What the story subpanes share.

#include "app/story/TQStoryListPane.h"

#include "app/controls/TQFlatPopupButton.h"
#include "app/controls/TQNewTableViewCellView.h"
#include "app/controls/TQSidePaneController.h"
#include "app/lists/TQListReturnKeyFilter.h"
#include "app/lists/TQNewTableView.h"
#include "app/lists/TQStoryElementView.h"
#include "app/lists/TQTagInfo.h"
#include "app/services/TQInterfaceImage.h"
#include "app/story/StoryTr.h"
#include "app/views/TQHooterRichTextField.h"

#include "base/TQSpecialStrings.h"
#include "controller/TQKavritDocumentModel.h"
#include "model/content/TQStorySortingType.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kavrit {

// Builds and runs the view that the story subpanes share: filter controls, a stacked list or
// notice, a bottom bar, the sorting menu and the in-place name edit. The widgets are made on the
// first `subpaneView()` call and held in QPointers, so most methods test them and do nothing
// before the view exists or after it is deleted. User input goes out through the subclass's
// virtuals (`setTextFilter`, `setSortingType`, `writeName`), and state comes back through
// `showFilters` and the `adjust...` methods. A name edit lives in the pair `nameEditor_` and
// `nameRow_`, which are set and dropped together. Missing pictures come back as null images, for
// which the buttons show text instead.
QImage TQStoryPaneImage(const QString& name) {
    const QImage* picture = TQInterfaceImage::named(name).bestRepresentation(1);
    return picture ? *picture : QImage();
}

// The row whose name is edited in place: a story element row with its title field.
class TQStoryListPane::NameRow final : public TQNewTableViewCellTitleEditControllerContentView {
public:
    // Takes the field from the view at once, so the view must be non-null and already have its
    // edit field. The view is only pointed to here; `dropNameEditor` disposes of it.
    NameRow(TQStoryElementView* view, int type) : view_(view), field_(*view->editField()), type_(type) {}
    QWidget* contentWidget() override { return view_; }
    TQRichTextField& editField() override { return field_; }
    // The height depends on the row type alone, so the width asked about is ignored.
    double rowHeightForWidth(double) override { return TQStoryElementView::rowHeightForType(type_); }
    double minWidth() override { return TQStoryElementView::kMinWidth; }
    TQStoryElementView* view() const { return view_; }

private:
    TQStoryElementView* view_;
    TQHooterRichTextField field_;
    int type_;
};

TQStoryListPane::TQStoryListPane(TQStorySubpaneOwner* owner, const TQStoryListKind& kind) : owner_(owner), kind_(kind) {
    // A tag definition changed: pending edits are written while their editors still exist, then
    // the open editor is dropped and the rows are made anew. Flushing after the drop would lose
    // what was typed.
    const auto changed = [this] {
        flushSubpaneChanges();
        dropOpenEditor();
        if (table_) table_->reloadData();
    };
    QObject::connect(&TQTagInfoChanges::shared(), &TQTagInfoChanges::tagInfoModified, &tagInfoContext_, changed);
    QObject::connect(&TQTagInfoChanges::shared(), &TQTagInfoChanges::tagInfoDeleted, &tagInfoContext_, changed);
}

// A repeat after the subclass's own call does nothing more: the moved-from pointers are null and
// the QPointers cleared themselves when the view was deleted.
TQStoryListPane::~TQStoryListPane() { tearDownView(); }

void TQStoryListPane::tearDownView() {
    dropNameEditor(std::move(nameEditor_), std::move(nameRow_));
    // The table loses its data source before it is deleted, so it can't ask a half-destroyed pane
    // for rows.
    if (table_) table_->setDataSource(nullptr);
    delete view_.data();
}

QWidget* TQStoryListPane::subpaneView() {
    // Made once and then handed out again. If a parent widget has deleted the view meanwhile, the
    // QPointer is null and a new one is built.
    if (view_) return view_;
    auto* root = new QWidget;
    view_ = root;
    auto* layout = TQMakeSidePaneRoot(root, QString::fromLatin1(kind_.viewName));

    // The filters.
    auto* filters = new QWidget(root);
    filters->setObjectName(QStringLiteral("filtersContainerView"));
    auto* filterLayout = new QHBoxLayout(filters);
    filterLayout->setContentsMargins(4, 4, 4, 4);
    textFilterField_ = new QLineEdit(filters);
    textFilterField_->setObjectName(QString::fromLatin1(kind_.textFilterName));
    textFilterField_->setPlaceholderText(StoryTr::tr("Filter"));
    textFilterField_->setClearButtonEnabled(true);
    QObject::connect(textFilterField_, &QLineEdit::textChanged, root, [this](const QString& text) {
        // Pending edits are written before the filter changes the rows, because a name edit is
        // written by row index and the index could then mean another element.
        flushSubpaneChanges();
        setTextFilter(text);
    });
    tagFilter_ = new TQTagFilter(filters);
    tagFilter_->setOwner(this);
    markerFilter_ = new TQMarkerFilter(filters);
    QObject::connect(markerFilter_, &TQMarkerFilter::markerSetChosen, markerFilter_,
                     [this] { setMarkerFilter(markerFilter_->markerSet()); });
    filterLayout->addWidget(textFilterField_, 1);
    filterLayout->addWidget(tagFilter_);
    filterLayout->addWidget(markerFilter_);
    layout->addWidget(filters);

    // The list, or the notice.
    auto* pane = new QWidget(root);
    pane->setObjectName(QStringLiteral("browserPane"));
    browserPane_ = new QStackedLayout(pane);
    scroll_ = new QScrollArea(pane);
    scroll_->setObjectName(QString::fromLatin1(kind_.scrollName));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    table_ = new TQNewTableView;
    table_->setObjectName(QString::fromLatin1(kind_.tableName));
    table_->setLeadingCellMargin(8.0);
    table_->setIndentLevelWidth(TQStoryElementView::kIndentForCollapsedView);
    table_->setAllowMultipleSelection(true);
    table_->setDataSource(this);
    auto* returnKey = new TQListReturnKeyFilter(table_);
    table_->installEventFilter(returnKey);
    QObject::connect(returnKey, &TQListReturnKeyFilter::returnPressed, table_, [this] { insertNewline(); });
    scroll_->setWidget(table_);
    // The order of adding matters: the list becomes index 0 and the notice index 1, and
    // `isBrowserBlocked` and `adjustBrowserBlocking` rely on these numbers.
    browserPane_->addWidget(scroll_);
    auto* notice = TQMakeSidePaneNotice(pane, QString::fromLatin1(kind_.noticeName));
    browserPane_->addWidget(notice);
    layout->addWidget(pane, 1);

    // The bottom bar.
    auto* bar = new QWidget(root);
    bar->setObjectName(QString::fromLatin1(kind_.bottomBarName));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    // The filler and the two shared buttons are only created here; `arrangeBottomBar` gives them
    // their places in the layout, so it has to run after all three exist.
    auto* filler = TQMakeBottomBarFiller(bar);
    modeButton_ = TQMakeBottomBarPushButton(bar, QStringLiteral("storyPointModeButton"),
                                            StoryTr::tr("Toggle expanding story point inline"), this);
    addButton_ =
        TQMakeBottomBarPushButton(bar, QString::fromLatin1(kind_.addButtonName), StoryTr::tr(kind_.addToolTip), this);
    addButton_->setImage(TQStoryPaneImage(QStringLiteral("doc_bottom_plus_n")),
                         TQStoryPaneImage(QStringLiteral("doc_bottom_plus_h")));
    if (TQStoryPaneImage(QStringLiteral("doc_bottom_plus_n")).isNull()) addButton_->setStringValue(QStringLiteral("+"));
    arrangeBottomBar(*bar, *barLayout, *filler);
    layout->addWidget(bar);

    // The sorting menu comes before `viewMade`, since `adjustSortingTypePopup` returns early
    // without it. `viewMade` is last so that the subclass finds every widget in place.
    setupSortingPopupButton();
    viewMade();
    return root;
}

void TQStoryListPane::purgeSubpaneModel() {
    // The browser goes first and the edits are discarded, not finished, so nothing is written back
    // to a model being let go of. The reload comes last and sees the emptied state.
    purgeBrowser();
    discardNameEditing();
    dropOpenEditor();
    if (table_) table_->reloadData();
}

void TQStoryListPane::tableViewDidBecomeFirstResponder(TQNewTableView&) { listMarkingsClient().listDidTakeFocus(); }

void TQStoryListPane::tableViewDidResignFirstResponder(TQNewTableView& table) {
    listMarkingsClient().listDidLoseFocus(table);
}

bool TQStoryListPane::isBrowserBlocked() const { return browserPane_ && browserPane_->currentIndex() == 1; }

// ---- Sorting, buttons, notice

void TQStoryListPane::setupSortingPopupButton() {
    sortingMenu_ = std::make_unique<QMenu>();
    // This first action has no text, data or handler. `adjustSortingTypePopup` passes over it
    // because its data is not valid.
    sortingMenu_->addAction(QString());
    // The sorting value serves as the icon index, the action's data and the argument of
    // `setSortingType`, so `sortingIcons` must be in value order with no gaps.
    for (std::int32_t value = 0; value < std::int32_t(kind_.sortingIcons.size()); ++value) {
        const TQStorySortingType* type = TQStorySortingType::storySortingTypeWithValue(value);
        QAction* action = sortingMenu_->addAction(type ? type->stringDescription() : QString());
        action->setIcon(QIcon(QPixmap::fromImage(TQStoryPaneImage(QString::fromLatin1(kind_.sortingIcons[value])))));
        action->setCheckable(true);
        action->setData(value);
        QObject::connect(action, &QAction::triggered, sortingMenu_.get(), [this, value] { setSortingType(value); });
    }
    // The popup gets a plain pointer; the menu stays owned by the pane.
    if (TQFlatPopupButton* popup = owner_ ? owner_->sortingPopupButton() : nullptr)
        popup->setPopupMenu(sortingMenu_.get());
}

void TQStoryListPane::adjustSortingTypePopup() {
    if (!sortingMenu_) return;
    const std::int32_t value = sortingValue();
    // The actions are not in an exclusive group, so each check mark is set or cleared here from
    // the current value.
    for (QAction* action : sortingMenu_->actions())
        if (action->data().isValid()) action->setChecked(action->data().toInt() == value);
    if (TQFlatPopupButton* popup = owner_ ? owner_->sortingPopupButton() : nullptr) {
        // Guards the icon lookup against values outside the table. With three icons, value 2 finds
        // the last one, while 3 or -1 gives a null image and the title "Sort".
        const bool known = value >= 0 && value < std::int32_t(kind_.sortingIcons.size());
        const QImage icon = known ? TQStoryPaneImage(QString::fromLatin1(kind_.sortingIcons[value])) : QImage();
        popup->setImage(icon);
        // Without the picture, a word stands for the sorting.
        popup->setTitle(icon.isNull() ? StoryTr::tr("Sort") : QString());
        const TQStorySortingType* type = TQStorySortingType::storySortingTypeWithValue(value);
        popup->setToolTip(type ? type->stringDescription() : QString());
    }
}

void TQStoryListPane::adjustStoryPointModeButton() {
    if (!modeButton_) return;
    const bool expanded = expandsStoryPointsInline();
    // The suffixes `_n` and `_h` are added to this base for the button's two pictures. If the `_n`
    // one is missing, an arrow character is shown.
    const QString base = expanded ? QStringLiteral("doc_bottom_story_points_mode_expanded_inline")
                                  : QStringLiteral("doc_bottom_story_points_mode_collapsed_inline");
    modeButton_->setImage(TQStoryPaneImage(base + QStringLiteral("_n")), TQStoryPaneImage(base + QStringLiteral("_h")));
    modeButton_->setHilight(expanded);
    if (TQStoryPaneImage(base + QStringLiteral("_n")).isNull()) modeButton_->setStringValue(QStringLiteral("\u2194"));
}

void TQStoryListPane::adjustBrowserBlocking() {
    if (!browserPane_) return;
    if (hasRows()) {
        blockingCaption_.clear();
        browserPane_->setCurrentIndex(0);
        return;
    }
    blockingCaption_ = emptyCaption();
    // The notice must stay a QLabel: with another widget the cast yields null, and the page is
    // shown without its caption being set.
    if (auto* notice = qobject_cast<QLabel*>(browserPane_->widget(1))) notice->setText(blockingCaption_);
    browserPane_->setCurrentIndex(1);
}

void TQStoryListPane::showFilters(const QString& text, const Ref<const TQTagSet>& tags,
                                  const std::optional<TQMarkerFilter::MarkerSet>& markers) {
    // Typing comes back here through the browser with the same text. Setting it again would move
    // the cursor to the end of the field, so equal text is left alone.
    if (textFilterField_ && textFilterField_->text() != text) {
        // Without the blocker `setText` would emit `textChanged`, which flushes the edits and sets
        // the filter a second time.
        const QSignalBlocker blocker(textFilterField_);
        textFilterField_->setText(text);
    }
    if (tagFilter_) tagFilter_->setTagSet(tags);
    if (markerFilter_) markerFilter_->setMarkerSet(markers);
}

// ---- The open row

void TQStoryListPane::reloadOpenedRows(const TQIndexSet& rows, std::function<std::size_t()> openRow,
                                       std::function<void()> completion) {
    // `openRow` is a function, not an index, because the row is looked up only after the reload,
    // when it may have moved; `size_t(-1)` means none is open. The table is used unchecked, so the
    // view must exist. The width is settled before scrolling, and the completion runs last.
    table_->reloadRows(rows, [this, openRow = std::move(openRow), completion = std::move(completion)] {
        if (owner_) owner_->minWidthChangedForSubpane(*this);
        if (const std::size_t now = openRow(); now != std::size_t(-1)) table_->scrollToShowRowAtIndex(now);
        if (completion) completion();
    });
}

void TQStoryListPane::reloadClosedRow(std::size_t row) {
    TQIndexSet rows;
    // `size_t(-1)` stands for no row: the set stays empty and nothing is scrolled to.
    if (row != std::size_t(-1)) rows.insert(row);
    table_->reloadRows(rows, [this, row] {
        // The list may have become shorter by the time the reload ends, so the index is checked
        // again.
        if (row != std::size_t(-1) && row < table_->rowCount()) table_->scrollToShowRowAtIndex(row);
    });
}

// ---- Name editing

void TQStoryListPane::insertNewline() {
    if (!table_ || table_->selection().size() != 1) return;
    startEditingNameAtRow(std::size_t(*table_->selection().begin()));
}

bool TQStoryListPane::startEditingNameAtTitle(std::size_t row, QPointF position) {
    TQNewTableViewCellView* cell = table_ ? table_->cellForRowIndex(row) : nullptr;
    auto* view = cell ? qobject_cast<TQStoryElementView*>(cell->contentView()) : nullptr;
    // The position is in table coordinates and has to be mapped into the row's view before the
    // title test. A row without a story element view, or a click beside the title, returns false
    // and starts nothing.
    if (!view || !view->hitTestTitle(view->mapFrom(table_, position.toPoint()), true)) return false;
    startEditingNameAtRow(row);
    return true;
}

void TQStoryListPane::beginNameEditing(TQStoryElementView* view, const QString& name) {
    auto editor = std::make_unique<TQNewTableViewCellTitleEditController>();
    editor->setOwner(this);
    // The edited text carries an end-of-text mark, which `finishNameEditing` strips before the
    // name is written.
    editor->setTitle(AttributedString::make(stringByAppendingEOTIfNeeded(name)));
    auto nameRow = std::make_unique<NameRow>(view, kind_.nameRowType);
    editor->setCellContentView(nameRow.get());
    // Both members are set before the reload, so that `nameCell` and `nameRowIndex` already answer
    // for the edit while the table asks for its rows. Editing starts only after the reload.
    nameEditor_ = std::move(editor);
    nameRow_ = std::move(nameRow);
    table_->reloadData();
    nameEditor_->startEditing();
}

void TQStoryListPane::finishNameEditing(bool write) {
    if (!nameEditor_ || !nameRow_) return;
    // Row and name are read first, while the editor and its view are still there.
    const std::size_t row = nameRow_->view()->rowIndex();
    const QString name = stringByDeletingEOTIfNeeded(nameEditor_->modifiedTitle()->string());
    // The pair is moved out before `writeName`, which may cause a flush or reload that leads back
    // here. The nested call then finds no edit and returns, so the name is written once. The
    // locals keep the view alive until the write is done.
    std::unique_ptr<TQNewTableViewCellTitleEditController> editor = std::move(nameEditor_);
    std::unique_ptr<NameRow> nameRow = std::move(nameRow_);
    if (write) writeName(row, name);
    dropNameEditor(std::move(editor), std::move(nameRow));
    if (table_) table_->reloadData();
    nameEditingFinished();
}

// Works without an edit too, since `dropNameEditor` accepts null pointers.
void TQStoryListPane::discardNameEditing() { dropNameEditor(std::move(nameEditor_), std::move(nameRow_)); }

void TQStoryListPane::cancelNameEditing() {
    if (!nameEditor_) return;
    dropNameEditor(std::move(nameEditor_), std::move(nameRow_));
    if (table_) {
        table_->reloadData();
        table_->setFocus(Qt::OtherFocusReason);
    }
}

void TQStoryListPane::dropNameEditor(std::unique_ptr<TQNewTableViewCellTitleEditController> editor,
                                     std::unique_ptr<NameRow> row) {
    // Taken before the row is destroyed, and as a QPointer in case the view is deleted along with
    // the editor.
    const QPointer<TQStoryElementView> view = row ? row->view() : nullptr;
    // The editor goes before the row because it holds a plain pointer to it, given in
    // `beginNameEditing`.
    editor.reset();
    row.reset();
    if (view) {
        // Hidden at once, as the deferred deletion would otherwise leave it visible until the
        // event loop runs.
        view->hide();
        view->deleteLater();
    }
}

std::optional<std::size_t> TQStoryListPane::nameRowIndex() const {
    if (!nameEditor_ || !nameRow_) return std::nullopt;
    return nameRow_->view()->rowIndex();
}

TQNewTableViewCellView* TQStoryListPane::nameCell() const { return nameEditor_ ? nameEditor_->cellView() : nullptr; }

bool TQStoryListPane::isNameCell(const TQNewTableViewCellView* cell) const {
    return nameEditor_ && cell == nameEditor_->cellView();
}

double TQStoryListPane::nameRowHeight(double width) const {
    return nameEditor_ ? nameEditor_->rowHeightForWidth(width) : 0;
}

const TQStyleEnvironment*
TQStoryListPane::styleEnvironmentForCellTitleEditController(TQNewTableViewCellTitleEditController&) {
    TQKavritDocumentModel* m = model();
    // Without an owner or a document model there is no style environment, and null is returned.
    return m ? m->styleEnvironmentForMultipartEditor(m->editor()) : nullptr;
}

void TQStoryListPane::flushEditingForCellTitleEditController(TQNewTableViewCellTitleEditController&) {
    // Writes like Return does, but leaves the focus where it is.
    finishNameEditing(true);
}

std::optional<bool> TQStoryListPane::cellTitleEditControllerDoCommandBySelector(TQNewTableViewCellTitleEditController&,
                                                                                TQCommandId command) {
    if (command == TQCommandId::CancelOperation) {
        cancelNameEditing();
        return true;
    }
    // Only Escape and Return are handled here; every other command gets false.
    if (command != TQCommandId::InsertNewline) return false;
    finishNameEditing(true);
    // `finishNameEditing` has destroyed the edit's controller by now, so only the table is used
    // from here on.
    if (table_) table_->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace kavrit
