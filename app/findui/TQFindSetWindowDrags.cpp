// The find sets window's drag and drop: sets reordered or dragged out as packed files, actions
// reordered in a set, dropped between sets as a new set or onto a set, packed files imported.

#include "app/findui/TQFindSetDragList.h"
#include "app/findui/TQFindSetWindow.h"

#include "app/findui/FindUITr.h"

#include "base/Log.h"
#include "findsets/TQFindAction.h"
#include "findsets/TQFindActionManager.h"
#include "findsets/TQFindSetManager.h"
#include "platform/foundation/FileWrapper.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIODevice>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

namespace kavrit {

// ---- The lists

TQFindSetDragList::TQFindSetDragList(QStringList types, QWidget* parent)
    : QListWidget(parent), types_(std::move(types)) {
    // Dragging out and dropping in are both on, and a drag without modifier keys proposes a move.
    // What a drop really does is settled by the handlers, not by these settings.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

// The three handlers hold all knowledge of what is dragged. Until they are set the list starts no
// drag, as mimeData() gives null, and refuses each drop, as a missing judge counts as
// Qt::IgnoreAction.
void TQFindSetDragList::setHandlers(MakeData makeData, Judge judge, Drop drop) {
    makeData_ = std::move(makeData);
    judge_ = std::move(judge);
    drop_ = std::move(drop);
}

// Null is a valid answer: Qt then starts no drag for these items.
QMimeData* TQFindSetDragList::mimeData(const QList<QListWidgetItem*>& items) const {
    return makeData_ ? makeData_(items) : nullptr;
}

// Gives a row and whether the drop is onto that row. With false the row is the place to insert at:
// below item 4 gives {5, false}, and the empty area gives {count(), false}. The indicator position
// is the one the base class worked out in its last dragMoveEvent().
std::pair<int, bool> TQFindSetDragList::dropPlace(const QPoint& at) const {
    const QModelIndex index = indexAt(at);
    switch (dropIndicatorPosition()) {
    case QAbstractItemView::AboveItem: return {index.row(), false};
    case QAbstractItemView::BelowItem: return {index.row() + 1, false};
    case QAbstractItemView::OnItem: return {index.row(), true};
    case QAbstractItemView::OnViewport: break;
    }
    return {count(), false};
}

// Looks at the formats only, not at the place or the content; the judge does that on each move.
// The accept() at the end stands whatever the base class decided, since without an accepted enter
// no move events would follow.
void TQFindSetDragList::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    const bool known =
        data->hasUrls() || std::ranges::any_of(types_, [data](const QString& t) { return data->hasFormat(t); });
    if (!known) return event->ignore();
    QListWidget::dragEnterEvent(event);
    event->accept();
}

void TQFindSetDragList::dragMoveEvent(QDragMoveEvent* event) {
    // The base class goes first, because it computes the indicator position that dropPlace() reads
    // and starts the automatic scrolling. Its own verdict is then replaced by the judge's.
    QListWidget::dragMoveEvent(event);
    const auto [row, onto] = dropPlace(event->position().toPoint());
    const Qt::DropAction action = judge_ ? judge_(event->mimeData(), row, onto) : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) return event->ignore();
    event->setDropAction(action);
    event->accept();
}

void TQFindSetDragList::dropEvent(QDropEvent* event) {
    const auto [row, onto] = dropPlace(event->position().toPoint());
    // The drop is judged afresh with the place of the release, so it does not rest on the answer
    // given to the last move.
    const Qt::DropAction action = judge_ ? judge_(event->mimeData(), row, onto) : Qt::IgnoreAction;
    // The window moves what it moves itself: the list removes nothing.
    if (action == Qt::IgnoreAction || !drop_ || !drop_(event->mimeData(), row, onto)) return event->ignore();
    // The drag's source sees this action as the result. After a MoveAction, Qt's item view would
    // delete the dragged rows, though the handler has already put the lists in order.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The base dropEvent() is not called, so its closing work is done here: without it the list
    // would stay in its dragging state with the indicator drawn.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
}

// ---- The window's side

namespace {

// Sets begin at this row of the set list, so row 3 is set index 0 and row 5 is index 2. Rows above
// it take no drops and start no drags.
constexpr int kFirstDropSetRow = 3;

// Writes the token first and the identifiers second; decode() must read them in the same order.
QByteArray encode(const QString& token, const QStringList& identifiers) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << token << identifiers;
    return bytes;
}

// The identifiers of a drag of that window; none for another's or malformed data.
std::optional<QStringList> decode(const QMimeData* data, const QString& type, const QString& token) {
    if (!data || !data->hasFormat(type)) return std::nullopt;
    QDataStream in(data->data(type));
    QString carried;
    QStringList identifiers;
    in >> carried >> identifiers;
    // One check is enough for both reads, because a QDataStream keeps its first error until it is
    // reset.
    if (in.status() != QDataStream::Ok || carried != token) return std::nullopt;
    return identifiers;
}

// A set's name as a file name of one folder.
QString fileNameForSet(QString name) {
    // Separators and unprintable characters become underscores, so "a/b" gives "a_b" and the name
    // can't lead into another folder.
    for (QChar& c : name)
        if (c == u'/' || c == u'\\' || !c.isPrint()) c = u'_';
    name = name.trimmed();
    // An empty name becomes "_" and ".x" becomes "_.x", so the file has a base name and doesn't
    // start with a dot.
    if (name.isEmpty() || name.startsWith(u'.')) name.prepend(u'_');
    return name + u'.' + kTQPackedFindSetExtension;
}

}  // namespace

// An empty list counts as no drag of actions, so a caller that gets a value has at least one
// identifier to insert.
std::optional<std::vector<QString>> TQFindSetWindow::draggedActions(const QMimeData* data) const {
    const std::optional<QStringList> ids = decode(data, kActionIDsDragType, dragToken_);
    if (!ids || ids->isEmpty()) return std::nullopt;
    return std::vector<QString>(ids->begin(), ids->end());
}

// A set drag carries exactly one identifier; with none or several the answer is empty, which
// callers read as "not a set".
QString TQFindSetWindow::draggedSet(const QMimeData* data) const {
    const std::optional<QStringList> ids = decode(data, kSetRowDragType, dragToken_);
    return ids && ids->size() == 1 ? ids->front() : QString();
}

// Judges by the file name alone: nothing is opened here, so a listed file can still fail to
// import.
QStringList TQFindSetWindow::packedFindSetFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).suffix().toLower() == kTQPackedFindSetExtension)
            paths << url.toLocalFile();
    return paths;
}

// The data has two sides: the identifier, which this window uses to reorder, and a file address
// for other receivers. A row without an identifier gives null, so it can't be dragged.
QMimeData* TQFindSetWindow::mimeDataForSetRow(int row) {
    QListWidgetItem* item = row >= kFirstDropSetRow && row < setList_->count() ? setList_->item(row) : nullptr;
    const QString identifier = item ? item->data(Qt::UserRole).toString() : QString();
    if (identifier.isEmpty()) return nullptr;
    auto* data = new QMimeData;
    data->setData(kSetRowDragType, encode(dragToken_, {identifier}));
    // Promised as a file: written now into the window's folder, offered as its address.
    const Ref<const TQFindSet> set = sets_.findSetWithID(identifier);
    const Ref<const TQPackedFindSet> packed = set ? TQPackedFindSet::packing(*set, actions_) : nullptr;
    if (packed && !packed->findActions().empty()) {
        // The folder is made at the first drag that needs it and kept in a member, as the receiver
        // may read the file after this method has returned. QTemporaryDir removes it when it is
        // destroyed.
        if (!dragFolder_) dragFolder_ = std::make_unique<QTemporaryDir>();
        if (dragFolder_->isValid()) {
            const QString path = dragFolder_->filePath(fileNameForSet(item->text()));
            Error failure;
            if (AtomicFileWriter::writeWhole(path, TQPackedFindSetFileData(*packed), &failure))
                data->setUrls({QUrl::fromLocalFile(path)});
            else
                TQLog_imp(1, QStringLiteral("the dragged find set is offered without its file: %1"), failure.text());
        }
    }
    return data;
}

// Sorting and removing repeats makes the identifiers follow the list and not the order of
// selection: rows {4, 1, 4} give those of 1 and 4.
QMimeData* TQFindSetWindow::mimeDataForActionRows(std::vector<int> rows) const {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList identifiers;
    for (const int row : rows)
        if (row >= 0 && std::size_t(row) < actionItems_.size()) identifiers << actionItems_[std::size_t(row)];
    if (identifiers.isEmpty()) return nullptr;
    auto* data = new QMimeData;
    data->setData(kActionIDsDragType, encode(dragToken_, identifiers));
    return data;
}

Qt::DropAction TQFindSetWindow::setListDropAction(const QMimeData* data, int row, bool onto) const {
    if (row < kFirstDropSetRow || row > setList_->count()) return Qt::IgnoreAction;
    if (onto) {
        const bool aSet = row < setList_->count() && !setList_->item(row)->data(Qt::UserRole).toString().isEmpty();
        // A drop onto a set adds actions to it, so only dragged actions qualify, and the set now
        // selected is no target.
        return aSet && row != setList_->currentRow() && draggedActions(data) ? Qt::CopyAction : Qt::IgnoreAction;
    }
    // A dragged set row carries a file address too. Without the format test it would be taken for
    // a file to import and copied instead of moved.
    if (!packedFindSetFiles(data).isEmpty() && !data->hasFormat(kSetRowDragType)) return Qt::CopyAction;
    if (!draggedSet(data).isEmpty()) return Qt::MoveAction;
    if (draggedActions(data)) return Qt::CopyAction;
    return Qt::IgnoreAction;
}

bool TQFindSetWindow::dropOnSetList(const QMimeData* data, int row, bool onto) {
    if (setListDropAction(data, row, onto) == Qt::IgnoreAction) return false;
    // The judge has refused rows below kFirstDropSetRow, so this can't go below zero.
    const std::size_t position = std::size_t(row - kFirstDropSetRow);
    if (onto) {
        const QString target = setList_->item(row)->data(Qt::UserRole).toString();
        const Ref<const TQFindSet> set = sets_.findSetWithID(target);
        if (!set) return false;
        std::vector<QString> ids = set->findActions();
        // Dereferenced without a test, since the judge accepts a drop onto a set only when
        // draggedActions() has a value.
        const std::vector<QString> dropped = *draggedActions(data);
        ids.insert(ids.end(), dropped.begin(), dropped.end());
        refreshing_ = true;
        const bool stored = sets_.setFindSet(TQFindSet(std::move(ids)), target);
        refreshing_ = false;
        return stored;
    }
    if (const QString moved = draggedSet(data); !moved.isEmpty()) {
        if (!sets_.moveSetWithIDToIndex(moved, position)) return false;
        refreshSetList();
        // The row to select is looked up by identifier: the position was counted with the moved
        // set still in its old place, so its final index may be another.
        const std::vector<QString> all = sets_.allFindSets();
        if (const auto at = std::find(all.begin(), all.end(), moved); at != all.end())
            selectSetRow(kFirstDropSetRow + int(at - all.begin()));
        return true;
    }
    if (const std::optional<std::vector<QString>> ids = draggedActions(data)) {
        addFindSetWithActions(*ids, position);
        return true;
    }
    return importFindSetsFromFiles(packedFindSetFiles(data), position) > 0;
}

Qt::DropAction TQFindSetWindow::actionListDropAction(const QMimeData* data, int row, bool onto) const {
    const QString current = currentFindSetID();
    // The row of a drop is used as an index into the unfiltered list of one set, so a filtered
    // view or the "/all/" entry can't take it.
    if (onto || !actionFilter_.isEmpty() || current.isEmpty() || current == QStringLiteral("/all/"))
        return Qt::IgnoreAction;
    if (row < 0 || std::size_t(row) > actionItems_.size()) return Qt::IgnoreAction;
    return draggedActions(data) ? Qt::MoveAction : Qt::IgnoreAction;
}

bool TQFindSetWindow::dropOnActionList(const QMimeData* data, int row, bool onto) {
    if (actionListDropAction(data, row, onto) == Qt::IgnoreAction) return false;
    const QString current = currentFindSetID();
    const std::vector<QString> dropped = *draggedActions(data);
    std::vector<QString> ids = currentFindSetUnfilteredList();
    std::size_t at = std::size_t(row);
    // Takes the dragged actions out before inserting them as one block. Dropping A at row 3 of A B
    // C D lowers the place to 2, leaves B C D and gives B C A D. An identifier the set doesn't
    // have yet is just inserted.
    for (const QString& id : dropped) {
        const auto found = std::find(ids.begin(), ids.end(), id);
        if (found == ids.end()) continue;
        if (std::size_t(found - ids.begin()) < at) --at;
        ids.erase(found);
    }
    // Keeps the place inside the list, as the row was checked against the shown items and not
    // against this list.
    at = std::min(at, ids.size());
    ids.insert(ids.begin() + std::ptrdiff_t(at), dropped.begin(), dropped.end());
    refreshing_ = true;
    const bool stored = sets_.setFindSet(TQFindSet(std::move(ids)), current);
    refreshing_ = false;
    if (!stored) return false;
    // Reloading comes before selecting, because the selection is made on the rows of the new
    // order.
    reloadActionList();
    actionList_->clearSelection();
    for (std::size_t r = at; r < at + dropped.size() && r < std::size_t(actionList_->count()); ++r)
        actionList_->item(int(r))->setSelected(true);
    return true;
}

void TQFindSetWindow::addFindSetWithActions(std::vector<QString> actionIDs, std::optional<std::size_t> index) {
    const QString identifier = sets_.generateUniqueID();
    Error error;
    if (!sets_.addFindSet(TQFindSet(std::move(actionIDs)), identifier, FindUITr::tr("untitled Find Set"), index,
                          &error))
        questions_->alert(FindUITr::tr("The Find Set could not be stored"), error.text(), this);
    refreshSetList();
    const std::vector<QString> all = sets_.allFindSets();
    const auto at = std::find(all.begin(), all.end(), identifier);
    // Decides whether there is a row to name: if the new identifier is not listed, as after a
    // failed store, no editor is opened.
    if (at == all.end()) return;
    const int row = kFirstDropSetRow + int(at - all.begin());
    selectSetRow(row);
    // Opens the name for editing at once, so that the user can replace the "untitled" one.
    setList_->editItem(setList_->item(row));
}

}  // namespace kavrit
