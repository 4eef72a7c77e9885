/*
 * Shows the find sets and their actions in two lists, edits one action, and runs actions against
 * the front client. The current set row gives a list of identifiers; reloadActionList filters it
 * into actionItems_, whose entries match the shown rows, and actionMapping_, their places in the
 * unfiltered list. The selection then becomes shownSelection_ and fills the editor. When unsaved
 * edits stand in the way of a new row or selection, the old one is put back and the save question
 * follows from the event loop. A non-null context_ means a run is on: playCurrentSetOrActions
 * starts it, and finishRun hands the result to the client and frees the window.
 */
#include "app/findui/TQFindSetWindow.h"

#include "app/findui/FindUITr.h"
#include "app/findui/TQFindActionEditor.h"
#include "app/findui/TQFindSetDragList.h"
#include "app/findui/TQFindStripPopups.h"
#include "app/findui/TQLoadFindActionPanel.h"

#include "base/TQValueTypes.h"
#include "findsets/TQFindActionManager.h"
#include "findsets/TQFindSetManager.h"

#include "base/Log.h"
#include "platform/foundation/FileWrapper.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>

namespace kavrit {

namespace {

// Stored in the library row's kIdRole, where a set row holds its set's identifier and a heading
// holds nothing. Code that works on a set therefore has to rule out both the empty identifier and
// this one.
const QString kAllActionsID = QStringLiteral("/all/");
constexpr int kIdRole = Qt::UserRole;
// Rows 0 and 2 are headings and row 1 is the library, so the set at index 0 sits in row 3. This
// must agree with the order in which refreshSetList fills the list and with the rows selectSetRow
// refuses.
constexpr int kFirstSetRow = 3;

// The selected rows, in row order.
std::vector<int> selectedRows(const QListWidget& list) {
    // selectedItems promises no row order, so the rows are sorted. Callers rely on it:
    // deleteSelectedActions takes the front as the lowest row and erases from the back.
    std::vector<int> rows;
    for (const QListWidgetItem* item : list.selectedItems()) rows.push_back(list.row(item));
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Made at first use, so it exists however early a client registers. The pointers are not owned,
// and a client has to unregister before it is destroyed. The front entry is the client that runs
// and "Open in Document" go to.
std::vector<TQFindSetWindowClient*>& clientList() {
    static std::vector<TQFindSetWindowClient*> list;
    return list;
}

}  // namespace

// ---- Clients

void TQFindSetClients::registerClient(TQFindSetWindowClient* client) {
    // A client already listed is not added again and keeps its place. A new one goes to the back,
    // so registering alone does not make it the front client unless the list was empty.
    auto& list = clientList();
    if (std::find(list.begin(), list.end(), client) == list.end()) list.push_back(client);
}

// An unknown client is ignored. When the front client leaves, the next in the list takes over.
void TQFindSetClients::unregisterClient(TQFindSetWindowClient* client) {
    auto& list = clientList();
    list.erase(std::remove(list.begin(), list.end(), client), list.end());
}

// Moves the client to the front and keeps the order of the others: with A, B, C listed, C becoming
// key gives C, A, B. A client that is not registered is ignored.
void TQFindSetClients::clientBecameKey(TQFindSetWindowClient* client) {
    auto& list = clientList();
    const auto at = std::find(list.begin(), list.end(), client);
    if (at != list.end()) std::rotate(list.begin(), at, at + 1);
}

// Null while no client is registered, so callers have to check.
TQFindSetWindowClient* TQFindSetClients::frontClient() { return clientList().empty() ? nullptr : clientList().front(); }

// This is the live list, not a copy: registering, unregistering or a change of key client alters
// it under a caller that is iterating.
const std::vector<TQFindSetWindowClient*>& TQFindSetClients::clients() { return clientList(); }

// ---- Questions

TQFindSetWindowQuestions::SaveAnswer TQFindSetWindowQuestions::askSaveChanges(const QString& actionName,
                                                                              QWidget* window) {
    // exec runs a nested event loop, so timers and notifications can be handled while the question
    // is open. Callers must expect the window's state to change before the answer comes.
    QMessageBox box(QMessageBox::Warning, FindUITr::tr("Find Sets"),
                    FindUITr::tr("Save Changes to \"%1\"?").arg(actionName), QMessageBox::NoButton, window);
    box.setObjectName(QStringLiteral("findSetSaveQuestion"));
    box.setInformativeText(FindUITr::tr("You've made changes to the selected Find Action, would you like to save it?"));
    QPushButton* save = box.addButton(FindUITr::tr("Save"), QMessageBox::AcceptRole);
    QPushButton* dontSave = box.addButton(FindUITr::tr("Don't Save"), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(save);
    box.exec();
    if (box.clickedButton() == save) return SaveAnswer::Save;
    if (box.clickedButton() == dontSave) return SaveAnswer::DontSave;
    // Escape and closing the box end here too, because the box has a Cancel button to stand for
    // them.
    return SaveAnswer::Cancel;
}

// Deletes nothing itself; anything other than a click on Delete counts as a refusal.
bool TQFindSetWindowQuestions::confirmDelete(const QString& message, const QString& informative, QWidget* window) {
    QMessageBox box(QMessageBox::Warning, FindUITr::tr("Find Sets"), message, QMessageBox::NoButton, window);
    box.setObjectName(QStringLiteral("findSetDeleteQuestion"));
    box.setInformativeText(informative);
    QPushButton* remove = box.addButton(FindUITr::tr("Delete"), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == remove;
}

void TQFindSetWindowQuestions::alert(const QString& message, const QString& informative, QWidget* window) {
    QMessageBox box(QMessageBox::Warning, FindUITr::tr("Find Sets"), message, QMessageBox::Ok, window);
    box.setObjectName(QStringLiteral("findSetAlert"));
    box.setInformativeText(informative);
    box.exec();
}

// ---- Window

TQFindSetWindow::TQFindSetWindow(TQFindActionManager& actions, TQFindSetManager& sets, QWidget* parent)
    : QMainWindow(parent), actions_(actions), sets_(sets), questions_(std::make_unique<TQFindSetWindowQuestions>()),
      dragToken_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    // The order matters: refreshSetList and selectSetRow use widgets that buildInterface makes,
    // and the observers come last, so their handlers find a filled window. Selecting row 1 loads
    // the whole action library.
    setWindowTitle(FindUITr::tr("Find Sets"));
    setObjectName(QStringLiteral("findSetWindow"));
    buildInterface();
    // Escape and the close keys close the window, whatever control has the focus; an edited name
    // takes its own Escape first.
    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("findSetWindowClose"));
    close->setShortcuts(QList<QKeySequence>{QKeySequence(Qt::Key_Escape)} +
                        QKeySequence::keyBindings(QKeySequence::Close));
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    // A shortcut works only once its action belongs to a widget; without this the keys would do
    // nothing.
    addAction(close);
    refreshSetList();
    selectSetRow(1);
    resize(1000, 560);
    observers_.observe(kTQFindActionManagerFindActionChanged, &actions_,
                       [this](const Notification&) { findActionChanged(); });
    observers_.observe(kTQFindSetManagerFindSetChanged, &sets_, [this](const Notification& notification) {
        const auto* id =
            notification.userInfo ? notification.userInfo->valueForKey<String>(QStringLiteral("id")) : nullptr;
        findSetChanged(id ? id->string() : QString());
    });
}

void TQFindSetWindow::findActionChanged() {
    // The list's names; an action shown unedited is read again.
    if (!refreshing_) reloadActionList();
}

// Renames the set's row in place, so the current row and any unsaved edits are left alone. The
// action list is read again just when the changed set is the one on show.
void TQFindSetWindow::findSetChanged(const QString& identifier) {
    if (refreshing_) return;
    for (int row = 0; row < setList_->count(); ++row) {
        QListWidgetItem* item = setList_->item(row);
        if (item->data(kIdRole).toString() != identifier) continue;
        // setText emits itemChanged, which the window would take for a rename by the user and send
        // back to the manager.
        const QSignalBlocker blocker(setList_);
        item->setText(sets_.findSetNameForIdentifier(identifier));
    }
    if (identifier == currentFindSetID()) reloadActionList();
}

TQFindSetWindow::~TQFindSetWindow() {
    // A run cut off by the end of the window still owes its client didRunFindSet, the partner of
    // willRunFindSet. runClient_ is a plain pointer, so it is used only while the client's window
    // is known to exist.
    if (context_) {
        context_->abort();
        delete context_;
        context_ = nullptr;
        blockOtherWindows(false);
        if (runClientWindow_ && runClient_) runClient_->didRunFindSet();
    }
}

// Takes ownership and destroys the previous object, so it must not be called while one of its
// questions is open. Null is not allowed: the questions are called without a check.
void TQFindSetWindow::setQuestions(std::unique_ptr<TQFindSetWindowQuestions> questions) {
    questions_ = std::move(questions);
}

TQFindSetWindow& TQFindSetWindow::sharedWindow() {
    // A QPointer turns null when the window is deleted, so the next call makes a new window
    // instead of returning a dangling one.
    static QPointer<TQFindSetWindow> shared;
    if (!shared) {
        shared = new TQFindSetWindow(TQFindActionManager::sharedManager(), TQFindSetManager::sharedManager());
        // An open find sets window does not keep the application running once its other windows
        // have been closed.
        shared->setAttribute(Qt::WA_QuitOnClose, false);
    }
    return *shared;
}

void TQFindSetWindow::showWindow() {
    // Nothing here tells the window that the front client has changed, so the caption and the Run
    // button are brought up to date each time it is shown.
    adjustControlView();
    show();
    raise();
    activateWindow();
}

void TQFindSetWindow::buildInterface() {
    QToolBar* toolbar = addToolBar(FindUITr::tr("Find Sets"));
    toolbar->setObjectName(QStringLiteral("find_set_window_toolbar"));
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    runAction_ = toolbar->addAction(style()->standardIcon(QStyle::SP_MediaPlay), FindUITr::tr("Run"));
    runAction_->setObjectName(QStringLiteral("findSetRunButton"));
    runAction_->setToolTip(FindUITr::tr("Run"));
    connect(runAction_, &QAction::triggered, this, [this] { playCurrentSetOrActions(); });
    progressDisplay_ = new TQFindSetProgressDisplay(toolbar);
    progressDisplay_->setCaption({});
    progressDisplay_->setDetail({});
    progressDisplay_->setInProcess(false);
    progressDisplay_->setProgress(0);
    toolbar->addWidget(progressDisplay_);

    auto* split = new QSplitter(Qt::Horizontal, this);

    auto* left = new QWidget(split);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    // The set list accepts both set rows and actions, while the action list below accepts actions
    // only.
    auto* setList = new TQFindSetDragList({kSetRowDragType, kActionIDsDragType}, left);
    setList->setHandlers(
        [this](const QList<QListWidgetItem*>& items) {
            // A set is dragged on its own; with any other number of rows there is no data and so
            // no drag.
            return items.size() == 1 ? mimeDataForSetRow(setList_->row(items.front())) : nullptr;
        },
        [this](const QMimeData* data, int row, bool onto) { return setListDropAction(data, row, onto); },
        [this](const QMimeData* data, int row, bool onto) { return dropOnSetList(data, row, onto); });
    // The handlers above read setList_ when a drag takes place, not when they are made, so it may
    // be assigned after them.
    setList_ = setList;
    setList_->setObjectName(QStringLiteral("findSetList"));
    setList_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    leftLayout->addWidget(setList_, 1);
    auto* leftBar = new QHBoxLayout;
    setAddButton_ = new QToolButton(left);
    setAddButton_->setObjectName(QStringLiteral("findSetAddButton"));
    setAddButton_->setText(QStringLiteral("+"));
    setAddButton_->setToolTip(FindUITr::tr("New Find Set"));
    // The question comes first because the new set becomes the current row and its actions replace
    // those on show. After Cancel no set is made.
    connect(setAddButton_, &QToolButton::clicked, this, [this] {
        if (askSaveChangesToCurrentAction()) addFindSet();
    });
    setOptions_ = new TQFindSetOptionsPopup(left);
    setOptions_->setObjectName(QStringLiteral("findSetOptions"));
    connect(setOptions_, &TQFindSetOptionsPopup::optionSelected, this, [this] { setOptionChosen(); });
    leftBar->addWidget(setAddButton_);
    leftBar->addWidget(setOptions_);
    leftBar->addStretch(1);
    leftLayout->addLayout(leftBar);

    auto* middle = new QWidget(split);
    auto* middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    header_ = new QLabel(middle);
    header_->setObjectName(QStringLiteral("findSetActionsHeader"));
    header_->setContentsMargins(6, 3, 6, 3);
    middleLayout->addWidget(header_);
    auto* actionList = new TQFindSetDragList({kActionIDsDragType}, middle);
    actionList->setHandlers(
        [this](const QList<QListWidgetItem*>& items) {
            std::vector<int> rows;
            for (QListWidgetItem* item : items) rows.push_back(actionList_->row(item));
            return mimeDataForActionRows(std::move(rows));
        },
        [this](const QMimeData* data, int row, bool onto) { return actionListDropAction(data, row, onto); },
        [this](const QMimeData* data, int row, bool onto) { return dropOnActionList(data, row, onto); });
    actionList_ = actionList;
    actionList_->setObjectName(QStringLiteral("findSetActionList"));
    actionList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    actionList_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    middleLayout->addWidget(actionList_, 1);
    auto* middleBar = new QHBoxLayout;
    actionAddButton_ = new QToolButton(middle);
    actionAddButton_->setObjectName(QStringLiteral("findActionAddButton"));
    actionAddButton_->setText(QStringLiteral("+"));
    actionAddButton_->setToolTip(FindUITr::tr("New Find Action"));
    connect(actionAddButton_, &QToolButton::clicked, this, [this] {
        if (askSaveChangesToCurrentAction()) addFindAction();
    });
    actionDuplicateButton_ = new QToolButton(middle);
    actionDuplicateButton_->setObjectName(QStringLiteral("findActionDuplicateButton"));
    actionDuplicateButton_->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    actionDuplicateButton_->setToolTip(FindUITr::tr("Duplicate Find Action"));
    connect(actionDuplicateButton_, &QToolButton::clicked, this, [this] {
        if (askSaveChangesToCurrentAction()) duplicateSelectedAction();
    });
    filter_ = new QLineEdit(middle);
    filter_->setObjectName(QStringLiteral("findActionFilter"));
    filter_->setPlaceholderText(FindUITr::tr("Filter"));
    filter_->setClearButtonEnabled(true);
    // textEdited reports typing but not setText or clear, so filter changes made in code do not
    // come back through here.
    connect(filter_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!askSaveChangesToCurrentAction()) {
            const QSignalBlocker blocker(filter_);
            // Cancel leaves the old filter in force, so the field has to show it again; otherwise
            // text and list would disagree.
            filter_->setText(actionFilter_);
            return;
        }
        setActionFilter(text);
    });
    middleBar->addWidget(actionAddButton_);
    middleBar->addWidget(actionDuplicateButton_);
    middleBar->addWidget(filter_, 1);
    middleLayout->addLayout(middleBar);

    auto* right = new QSplitter(Qt::Vertical, split);
    // Page 0 is the placeholder and page 1 the editor. The rest of the window reads currentIndex()
    // == 1 as "one stored action is shown", so the order in which the pages are added must not
    // change.
    editorStack_ = new QStackedWidget(right);
    placeholder_ = new QLabel(editorStack_);
    placeholder_->setObjectName(QStringLiteral("findActionEditorPlaceholder"));
    placeholder_->setAlignment(Qt::AlignCenter);
    placeholder_->setEnabled(false);
    editorStack_->addWidget(placeholder_);
    auto* editorPage = new QWidget(editorStack_);
    auto* editorLayout = new QVBoxLayout(editorPage);
    auto* optionRow = new QHBoxLayout;
    actionName_ = new QLabel(editorPage);
    actionName_->setObjectName(QStringLiteral("findActionEditorName"));
    QFont bold = actionName_->font();
    bold.setBold(true);
    actionName_->setFont(bold);
    saveAction_ = new QPushButton(FindUITr::tr("Save"), editorPage);
    saveAction_->setObjectName(QStringLiteral("findActionEditorSave"));
    revertAction_ = new QPushButton(FindUITr::tr("Revert"), editorPage);
    revertAction_->setObjectName(QStringLiteral("findActionEditorRevert"));
    openAction_ = new QPushButton(FindUITr::tr("Open in Document"), editorPage);
    openAction_->setObjectName(QStringLiteral("findActionEditorOpen"));
    connect(saveAction_, &QPushButton::clicked, this, [this] { saveChangesToCurrentAction(); });
    // Reverting is loading again: the stored action overwrites the edits and the modification
    // count goes back to zero.
    connect(revertAction_, &QPushButton::clicked, this, [this] { adjustToSelectedAction(); });
    connect(openAction_, &QPushButton::clicked, this, [this] { openCurrentActionInDocument(); });
    // The buttons stay right of the name, whatever its width.
    optionRow->addWidget(actionName_);
    optionRow->addWidget(saveAction_);
    optionRow->addWidget(revertAction_);
    optionRow->addWidget(openAction_);
    optionRow->addStretch(1);
    editorLayout->addLayout(optionRow);
    editor_ = new TQFindActionEditor(editorPage);
    // The first edit has to enable Save and Revert, which depend on the editor's modification
    // count.
    connect(editor_, &TQFindActionEditor::modified, this, [this] { adjustActionOptions(); });
    editorLayout->addWidget(editor_);
    editorLayout->addStretch(1);
    editorStack_->addWidget(editorPage);
    auto* logPane = new QWidget(right);
    auto* rightLayout = new QVBoxLayout(logPane);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    // The columns are the icon, the time, the title and the count; addLogLine fills them by these
    // positions.
    log_ = new QTableWidget(0, 4, logPane);
    log_->setObjectName(QStringLiteral("findSetLog"));
    log_->setHorizontalHeaderLabels({QString(), FindUITr::tr("Date"), FindUITr::tr("Action"), FindUITr::tr("Count")});
    log_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    log_->verticalHeader()->hide();
    log_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    log_->setSelectionMode(QAbstractItemView::NoSelection);
    rightLayout->addWidget(log_, 1);
    auto* clear = new QPushButton(FindUITr::tr("Clear Log"), logPane);
    connect(clear, &QPushButton::clicked, this, [this] { clearLog(); });
    rightLayout->addWidget(clear, 0, Qt::AlignRight);

    // constrainSplitter works with the same minimums, 150 for either list and 300 for the right
    // side. Change them together, or its corrections and Qt's own limits will pull against each
    // other.
    left->setMinimumWidth(150);
    middle->setMinimumWidth(150);
    right->setMinimumWidth(300);
    split->setChildrenCollapsible(false);
    split_ = split;
    // The last number is what must stay free to the right of the moved handle: 450 for the first,
    // which is 150 for the action list and 300 for the editor, and 300 for the second.
    connect(split, &QSplitter::splitterMoved, this,
            [this](int, int index) { constrainSplitter(split_, index == 1 ? 450 : 300, index); });
    // Lets eventFilter see the Delete and Backspace keys of both lists.
    setList_->installEventFilter(this);
    actionList_->installEventFilter(this);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setStretchFactor(2, 2);
    split->setSizes({200, 300, 500});
    setCentralWidget(split);

    // Refilling the list changes the current row too. Those signals are ignored, and whoever
    // refilled the list selects a row afterwards.
    connect(setList_, &QListWidget::currentRowChanged, this, [this] {
        if (!refreshing_) setRowChanged();
    });
    // A click on the current entry leaves the editor empty.
    connect(setList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (setList_->row(item) == shownSetRow_) actionList_->clearSelection();
    });
    connect(setList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (refreshing_) return;
        const QString identifier = item->data(kIdRole).toString();
        // Headings and the library row have no set behind them that could be renamed.
        if (identifier.isEmpty() || identifier == kAllActionsID) return;
        Error error;
        if (!sets_.setNameForFindSetID(item->text(), identifier, &error))
            QMessageBox::warning(this, FindUITr::tr("Find Sets"), error.text());
        // Read before refreshSetList, which clears the list and deletes this item. Refilling shows
        // the name the manager holds, so a refused name disappears. Selecting the same row again
        // brings no save question, since it equals shownSetRow_.
        const int row = setList_->row(item);
        refreshSetList();
        selectSetRow(row);
    });
    connect(actionList_, &QListWidget::itemSelectionChanged, this, [this] { actionSelectionChanged(); });
    connect(actionList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = actionList_->row(item);
        // Under a filter the names cannot be edited, so a change that arrives then is no rename.
        if (row < 0 || row >= static_cast<int>(actionItems_.size()) || !actionFilter_.isEmpty()) return;
        const QString identifier = actionItems_[static_cast<std::size_t>(row)];
        // itemChanged reports changes of icon, colour and flags as well as text; without a
        // different name there is nothing to store.
        if (item->text() == actions_.findActionNameWithID(identifier)) return;
        Error error;
        if (!actions_.setNameForFindActionWithID(item->text(), identifier, &error))
            QMessageBox::warning(this, FindUITr::tr("Find Sets"), error.text());
        // The library is sorted by name: the renamed action may have moved.
        QMetaObject::invokeMethod(
            this,
            [this, identifier] {
                // Runs from the event loop, because reloading deletes the items while itemChanged
                // is still being delivered for one of them. The action is then found again by its
                // identifier, as its row may be another one now.
                reloadActionList();
                const auto at = std::find(actionItems_.begin(), actionItems_.end(), identifier);
                if (at != actionItems_.end()) selectActionRow(static_cast<int>(at - actionItems_.begin()));
            },
            Qt::QueuedConnection);
    });
}

// Applies three rules in order: snap to the best width within 10 pixels, keep at least 150, then
// leave restMinimum and the handle free. The last one wins. With proposed 195, best 200, total
// 600, restMinimum 450 and handle 5, the position snaps to 200, but 400 is less than 455, so the
// result is 145.
int TQFindSetWindow::constrainSplitPosition(int proposed, int best, int total, int restMinimum, int handle) {
    int position = std::abs(proposed - best) <= 10 ? best : proposed;
    position = std::max(position, 150);
    if (total - position < restMinimum + handle) position = total - restMinimum - handle;
    return position;
}

void TQFindSetWindow::constrainSplitter(QSplitter* split, int restMinimum, int index) {
    QList<int> sizes = split->sizes();
    if (sizes.size() != 3) return;
    const int handle = split->handleWidth();
    const int total = split->width();
    // Moving the first handle keeps the action list's width and lets the editor side give or take,
    // until that reaches 300 and the action list has to shrink. With total 1000, handle 5, left
    // 200 and middle 300, rest is 795, right 490 and middle 300 again. Had the middle been 600,
    // right would be 300 and middle 490.
    if (index == 1) {
        const int left = constrainSplitPosition(sizes[0], optimalSetListWidth(), total, restMinimum, handle);
        const int rest = total - left - handle;
        const int right = std::max(300, rest - std::max(150, sizes[1]) - handle);
        sizes = {left, rest - right - handle, right};
    } else {
        // Moving the second handle leaves the set list alone and divides what lies to the right of
        // the first handle. With total 1000, handle 5 and a set list of 200, that is 795; a middle
        // of 300 leaves 490 for the editor.
        const int offset = sizes[0] + handle;
        const int width = total - offset;
        const int middle = constrainSplitPosition(sizes[1], optimalActionListWidth(), width, restMinimum, handle);
        sizes = {sizes[0], middle, width - middle - handle};
    }
    const QSignalBlocker blocker(split);
    split->setSizes(sizes);
}

// The width at which the longest name fits, to which the first handle snaps. Each row is measured
// in its own font because the headings are bold, and rows that carry an identifier get 7 pixels
// more than headings.
int TQFindSetWindow::optimalSetListWidth() const {
    int best = 0;
    for (int row = 0; row < setList_->count(); ++row) {
        const QListWidgetItem* item = setList_->item(row);
        const int extra = item->data(kIdRole).toString().isEmpty() ? 45 : 52;
        best = std::max(best, QFontMetrics(item->font()).horizontalAdvance(item->text()) + extra);
    }
    return best;
}

int TQFindSetWindow::optimalActionListWidth() const {
    const QFontMetrics metrics(actionList_->font());
    // An empty list gives 0; the snap then has no visible effect, because constrainSplitPosition
    // raises the result to 150.
    int best = 0;
    for (int row = 0; row < actionList_->count(); ++row)
        best = std::max(best, metrics.horizontalAdvance(actionList_->item(row)->text()) + 45);
    return best;
}

// Returning true keeps the key from the list; returning false lets the list handle it as usual.
bool TQFindSetWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == setList_ || watched == actionList_)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both keys delete, since keyboards differ in which of the two is at hand.
        const bool erase = key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace;
        // A name being edited takes its keys in its own editor, not here.
        if (erase) {
            if (watched == actionList_) {
                if (actionList_->selectedItems().isEmpty()) {
                    TQSystemBeep();
                    return false;
                }
                deleteSelectedActions();
                return true;
            }
            // With a heading, the library or nothing current there is no set to delete, so the key
            // goes on to the list.
            const QString current = currentFindSetID();
            if (current.isEmpty() || current == kAllActionsID) return false;
            askDeleteSelectedSet();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The flag silences the handlers of currentRowChanged and itemChanged, which clearing and filling
// would set off for each row. Clearing also loses the current row, so the caller has to select one
// afterwards.
void TQFindSetWindow::refreshSetList() {
    refreshing_ = true;
    setList_->clear();
    const auto heading = [this](const QString& name) {
        auto* item = new QListWidgetItem(name, setList_);
        // Without flags a heading can be neither selected nor edited. It gets no identifier
        // either, which is how other code recognises it.
        item->setFlags(Qt::NoItemFlags);
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    };
    heading(FindUITr::tr("ACTION LIBRARY"));
    auto* all = new QListWidgetItem(FindUITr::tr("All Actions"), setList_);
    all->setData(kIdRole, kAllActionsID);
    heading(FindUITr::tr("Find Sets"));
    for (const QString& identifier : sets_.allFindSets()) {
        auto* item = new QListWidgetItem(sets_.findSetNameForIdentifier(identifier), setList_);
        item->setData(kIdRole, identifier);
        // Only sets can be renamed in the list; the library row keeps its default flags, which do
        // not include editing.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    refreshing_ = false;
}

void TQFindSetWindow::selectSetRow(int row) {
    // A heading or a row out of range falls back to the library, so callers can pass a row that
    // may no longer exist.
    if (row < 1 || row >= setList_->count() || row == 2) row = 1;
    // Setting the row that is already current emits no signal, so the reload is called directly;
    // otherwise a refilled set could keep showing its old actions.
    if (setList_->currentRow() == row)
        setRowChanged();
    else
        setList_->setCurrentRow(row);
}

void TQFindSetWindow::setRowChanged() {
    const int row = setList_->currentRow();
    // Only a move to another row can lose edits. Selecting the same row again after a refresh goes
    // straight on, and reloadActionList then keeps the edits if their action is still listed.
    if (row != shownSetRow_ && haveModificationToCurrentAction()) {
        // The row the user asked for waits for the save question.
        {
            const QSignalBlocker blocker(setList_);
            setList_->setCurrentRow(shownSetRow_);
        }
        // One question at a time: while one is waiting or open, further clicks just put the old
        // row back.
        if (validating_) return;
        validating_ = true;
        // Asked from the event loop, since the question runs a loop of its own and must not do so
        // inside the list's signal. On a yes, selectSetRow comes back to this method with the
        // edits saved or given up. With the window as the timer's context, the call is dropped if
        // the window is gone.
        QTimer::singleShot(0, this, [this, row] {
            const bool go = askSaveChangesToCurrentAction();
            validating_ = false;
            if (go) selectSetRow(row);
            emit selectionValidated();
        });
        return;
    }
    shownSetRow_ = row;
    setOptions_->setActionsEnabled(row >= kFirstSetRow);
    // A filter belongs to the set it was typed for. Clearing the field sends no textEdited, so the
    // list is loaded once, by the call below.
    actionFilter_.clear();
    filter_->clear();
    reloadActionList();
}

// The identifiers of the selected rows, in row order. The list and actionItems_ must match row for
// row, which reloadActionList sees to.
std::vector<QString> TQFindSetWindow::selectedIdentifiers() const {
    std::vector<QString> identifiers;
    for (const int row : selectedRows(*actionList_))
        if (row < static_cast<int>(actionItems_.size()))
            identifiers.push_back(actionItems_[static_cast<std::size_t>(row)]);
    return identifiers;
}

// Selects every row with a matching identifier, so an action that a set lists twice gets both rows
// selected. Identifiers of actions no longer shown are passed over.
void TQFindSetWindow::selectIdentifiers(const std::vector<QString>& identifiers) {
    actionList_->clearSelection();
    for (int row = 0; row < static_cast<int>(actionItems_.size()); ++row)
        if (std::find(identifiers.begin(), identifiers.end(), actionItems_[static_cast<std::size_t>(row)]) !=
            identifiers.end())
            actionList_->item(row)->setSelected(true);
}

void TQFindSetWindow::actionSelectionChanged() {
    const std::vector<QString> now = selectedIdentifiers();
    // Compared by identifier, not by row: when the selection ends up on the same actions, loading
    // the editor again would throw away its edits.
    if (now == shownSelection_) return adjustControlView();
    if (haveModificationToCurrentAction()) {
        // The proposal waits for the save question; the edited action stays selected.
        std::vector<int> proposed = selectedRows(*actionList_);
        {
            // Unblocked, putting the old selection back would call this method again for each step
            // of the change.
            const QSignalBlocker blocker(actionList_);
            selectIdentifiers(shownSelection_);
        }
        adjustControlView();
        if (validating_) return;
        validating_ = true;
        // What is carried over to the later call is row numbers, not items, because saving can
        // rebuild the list and delete the items.
        QTimer::singleShot(0, this, [this, proposed = std::move(proposed)] {
            const bool go = askSaveChangesToCurrentAction();
            validating_ = false;
            if (go) {
                actionList_->clearSelection();
                // The list may be shorter by now, so rows past its end are left out.
                for (const int row : proposed)
                    if (row < actionList_->count()) actionList_->item(row)->setSelected(true);
            }
            emit selectionValidated();
        });
        return;
    }
    // From here on the editor belongs to these identifiers; saving and the save question go by
    // shownSelection_, not by what the list has selected at that moment.
    shownSelection_ = now;
    adjustToSelectedAction();
    adjustControlView();
}

bool TQFindSetWindow::haveModificationToCurrentAction() const {
    // On the placeholder page no action is open, so a count there would mean nothing.
    return editorStack_->currentIndex() == 1 && editor_->modificationCount() > 0;
}

QString TQFindSetWindow::editedActionName() const {
    // Uses shownSelection_ because the list may already have the newly clicked action selected,
    // while the question is about the one being left.
    return shownSelection_.empty() ? QString() : actions_.findActionNameWithID(shownSelection_.front());
}

// Tells the caller whether it may go on: at once when there are no edits, after Save or Don't
// Save, but not after Cancel. Callers put it before any change to the lists.
bool TQFindSetWindow::askSaveChangesToCurrentAction() {
    if (!haveModificationToCurrentAction()) return true;
    switch (questions_->askSaveChanges(editedActionName(), this)) {
    case TQFindSetWindowQuestions::SaveAnswer::Save: saveChangesToCurrentAction(); return true;
    case TQFindSetWindowQuestions::SaveAnswer::DontSave: editor_->resetModificationCount(); return true;
    case TQFindSetWindowQuestions::SaveAnswer::Cancel: break;
    }
    return false;
}

QString TQFindSetWindow::editorPlaceholderText() const {
    return editorStack_->currentIndex() == 1 ? QString() : placeholder_->text();
}

void TQFindSetWindow::adjustToSelectedAction() {
    const std::vector<QString> selected = selectedIdentifiers();
    shownSelection_ = selected;
    // The editor opens for exactly one action that the library still holds; several, none or an
    // unknown one give the placeholder with its own text.
    const Ref<const TQFindAction> action = selected.size() == 1 && actions_.hasFindActionWithID(selected.front())
                                               ? actions_.findActionWithID(selected.front())
                                               : Ref<const TQFindAction>();
    if (action) {
        TQFindSetWindowClient* client = TQFindSetClients::frontClient();
        // Styles are resolved in the front client's document, so the same action can look
        // different when another client is in front. Without a client an empty scope is used.
        editor_->pushFindAction(*action, client ? client->findSetStyleScope() : TQFindActionStyleScope{});
        editorStack_->setCurrentIndex(1);
    } else {
        placeholder_->setText(selected.size() >= 2   ? FindUITr::tr("Multiple Selection")
                              : selected.size() == 1 ? FindUITr::tr("Action Not Found")
                                                     : FindUITr::tr("No Action Selected"));
        editorStack_->setCurrentIndex(0);
    }
    // The placeholder branch does not go through pushFindAction, so the count is zeroed here for
    // both. It has to happen before adjustActionOptions, which reads it for Save and Revert.
    editor_->resetModificationCount();
    adjustActionOptions();
}

void TQFindSetWindow::adjustActionOptions() {
    const bool shown = editorStack_->currentIndex() == 1;
    actionName_->setText(editedActionName());
    const bool modified = shown && editor_->modificationCount() > 0;
    saveAction_->setEnabled(modified);
    revertAction_->setEnabled(modified);
    // Needs an open action and a document to open it in, and no run under way.
    openAction_->setEnabled(shown && TQFindSetClients::frontClient() != nullptr && !context_);
}

void TQFindSetWindow::saveChangesToCurrentAction() {
    if (!haveModificationToCurrentAction() || shownSelection_.empty()) return;
    // A copy, because storing the action may send a change notification that reloads the list and
    // sets shownSelection_ anew.
    const QString identifier = shownSelection_.front();
    Error error;
    // Replaces the action under its old identifier, so sets that list it get the new contents. On
    // failure the edits and their count stay, and Save remains enabled.
    if (!actions_.setFindAction(*editor_->pullFindAction(), identifier, &error)) {
        QMessageBox::warning(this, FindUITr::tr("Find Sets"), error.text());
        return;
    }
    // The stored action is shown again, without edits.
    adjustToSelectedAction();
}

void TQFindSetWindow::openCurrentActionInDocument() {
    TQFindSetWindowClient* client = TQFindSetClients::frontClient();
    if (!client || editorStack_->currentIndex() != 1 || shownSelection_.empty()) return;
    const QString set = currentFindSetID();
    // The client gets the action as the editor shows it, unsaved edits included, with its
    // identifier and that of its set. The library is passed as an empty set identifier, since its
    // marker means something only to this window.
    client->openFindActionInFindStrip(*editor_->pullFindAction(), shownSelection_.front(),
                                      set == kAllActionsID ? QString() : set);
}

// Empty when no row is current or the current one is a heading.
QString TQFindSetWindow::currentFindSetID() const {
    const QListWidgetItem* item = setList_->currentItem();
    return item ? item->data(kIdRole).toString() : QString();
}

// The full list of the current row, without the filter: the whole library, the set's own list, or
// nothing for a heading or an unknown set. The values in actionMapping_ are indexes into this
// list.
std::vector<QString> TQFindSetWindow::currentFindSetUnfilteredList() {
    const QString identifier = currentFindSetID();
    if (identifier.isEmpty()) return {};
    if (identifier == kAllActionsID) return actions_.allActions();
    const Ref<const TQFindSet> set = sets_.findSetWithID(identifier);
    return set ? set->findActions() : std::vector<QString>{};
}

// A null name means the library does not know the identifier, which is different from an empty
// name. The name remembered for a deleted action is tried next, so that a set can still say what
// it lost.
QString TQFindSetWindow::actionDisplayName(const QString& identifier) {
    QString name = actions_.findActionNameWithID(identifier);
    if (name.isNull()) name = actions_.deletedActionNameForID(identifier);
    return name.isNull() ? QStringLiteral("<missing>") : name;
}

bool TQFindSetWindow::actionPassesFilter(const QString& identifier) const {
    if (actionFilter_.isEmpty()) return true;
    const QString name = actions_.findActionNameWithID(identifier);
    // An action missing from the library has no text to search, so it is listed only while the
    // filter is empty.
    if (name.isNull()) return false;
    const auto holds = [this](const QString& text) { return text.contains(actionFilter_, Qt::CaseInsensitive); };
    if (holds(name)) return true;
    const Ref<const TQFindAction> action = actions_.findActionWithID(identifier);
    if (!action) return false;
    // Looks through the comment, the find text and the replace text, ignoring case; either
    // expression may be absent.
    return holds(action->comment()) ||
           (action->findExpression() && holds(action->findExpression()->plainTextRepresentation(true))) ||
           (action->replaceExpression() && holds(action->replaceExpression()->plainTextRepresentation(true)));
}

void TQFindSetWindow::reloadActionList() {
    const std::vector<QString> all = currentFindSetUnfilteredList();
    actionItems_.clear();
    actionMapping_.clear();
    // With a, b, c, d in the set and a filter that b and d pass, actionItems_ becomes b, d and
    // actionMapping_ becomes 1, 3. Removing the second shown row thus removes index 3 of the set,
    // not index 1.
    for (std::size_t index = 0; index < all.size(); ++index)
        if (actionPassesFilter(all[index])) {
            actionItems_.push_back(all[index]);
            actionMapping_.push_back(index);
        }
    // Clearing the list would otherwise report an empty selection, and actionSelectionChanged
    // would act on a list that is half rebuilt. The editor is brought into line by hand below.
    const QSignalBlocker blocker(actionList_);
    actionList_->clear();
    for (const QString& identifier : actionItems_) {
        auto* item = new QListWidgetItem(actionDisplayName(identifier), actionList_);
        const bool stored = actions_.hasFindActionWithID(identifier);
        if (!stored) item->setForeground(Qt::gray);
        item->setIcon(style()->standardIcon(stored ? QStyle::SP_FileIcon : QStyle::SP_MessageBoxWarning));
        // Names can be edited only without a filter, which matches the itemChanged handler: it
        // ignores changes while one is set.
        if (stored && actionFilter_.isEmpty()) item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    // Edits of an action still listed keep it selected; otherwise the editor follows the list.
    if (haveModificationToCurrentAction() &&
        std::all_of(shownSelection_.begin(), shownSelection_.end(), [this](const QString& identifier) {
            return std::find(actionItems_.begin(), actionItems_.end(), identifier) != actionItems_.end();
        })) {
        // Signals are still blocked, so the rows are marked again without the editor loading its
        // action anew.
        selectIdentifiers(shownSelection_);
    } else {
        // The new items start unselected, so the editor falls back to its placeholder, and edits
        // of an action no longer listed are dropped. Callers that want a row shown have to select
        // it after reloading.
        adjustToSelectedAction();
    }
    adjustControlView();
}

void TQFindSetWindow::setActionFilter(const QString& filter) {
    if (filter == actionFilter_) return;
    std::vector<QString> selected;
    // Remembered as identifiers, since the same action can move to another row or vanish under the
    // new filter.
    for (const int row : selectedRows(*actionList_)) selected.push_back(actionItems_[static_cast<std::size_t>(row)]);
    actionFilter_ = filter;
    // Needed when the filter is set in code; while the user types the texts are equal, and leaving
    // the field alone keeps its cursor in place.
    if (filter_->text() != filter) filter_->setText(filter);
    reloadActionList();
    for (int row = 0; row < static_cast<int>(actionItems_.size()); ++row)
        if (std::find(selected.begin(), selected.end(), actionItems_[static_cast<std::size_t>(row)]) != selected.end())
            actionList_->item(row)->setSelected(true);
    adjustControlView();
}

void TQFindSetWindow::selectActionRow(int row) {
    actionList_->clearSelection();
    // A row out of range leaves the list with nothing selected.
    if (row < 0 || row >= actionList_->count()) return;
    actionList_->setCurrentRow(row);
    actionList_->item(row)->setSelected(true);
}

// ---- Action commands

void TQFindSetWindow::addFindAction(const TQFindAction* action, const QString& originalName) {
    // Without an action a fresh one is made. The reference below points into it, so this Ref has
    // to live as long as the method does.
    const Ref<const TQFindAction> made = action ? Ref<const TQFindAction>() : TQFindAction::findAction();
    const TQFindAction& stored = action ? *action : *made;
    // The new action might not pass the old filter, and under a filter its name could not be
    // edited at the end.
    actionFilter_.clear();
    filter_->clear();
    const QString identifier = actions_.generateUniqueID();
    const QString name =
        originalName.isEmpty() ? FindUITr::tr("untitled Find Action") : FindUITr::tr("%1 copy").arg(originalName);
    Error error;
    if (!actions_.addFindAction(stored, identifier, name, &error)) {
        QMessageBox::warning(this, FindUITr::tr("Find Sets"), error.text());
        // An error can be reported although the action was stored; in that case it still has to be
        // put into the set and shown.
        if (!actions_.hasFindActionWithID(identifier)) return;
    }
    const QString current = currentFindSetID();
    if (!current.isEmpty() && current != kAllActionsID) {
        // The action is added to the whole list of the set, not to the filtered one, because
        // setFindSet replaces the entire list. In the library no such step is needed.
        std::vector<QString> list = currentFindSetUnfilteredList();
        list.push_back(identifier);
        if (!sets_.setFindSet(TQFindSet(std::move(list)), current, &error))
            QMessageBox::warning(this, FindUITr::tr("Find Sets"), error.text());
    }
    reloadActionList();
    const auto at = std::find(actionItems_.begin(), actionItems_.end(), identifier);
    if (at == actionItems_.end()) return;
    const int row = static_cast<int>(at - actionItems_.begin());
    selectActionRow(row);
    // Opens the name for typing at once, so the provisional name can be replaced directly.
    actionList_->editItem(actionList_->item(row));
}

void TQFindSetWindow::duplicateSelectedAction() {
    const std::vector<int> rows = selectedRows(*actionList_);
    if (rows.size() != 1) return;
    // A reference into actionItems_, which addFindAction refills at the end: do not use it after
    // that call.
    const QString& identifier = actionItems_[static_cast<std::size_t>(rows[0])];
    if (!actions_.hasFindActionWithID(identifier)) return;
    // As the editor shows it, unsaved edits included.
    const Ref<const TQFindAction> action =
        editorStack_->currentIndex() == 1 && shownSelection_ == std::vector{identifier}
            ? editor_->pullFindAction()
            : actions_.findActionWithID(identifier);
    if (!action) return;
    addFindAction(action.get(), actions_.findActionNameWithID(identifier));
}

void TQFindSetWindow::deleteSelectedActions() {
    const std::vector<int> rows = selectedRows(*actionList_);
    if (rows.empty()) {
        TQSystemBeep();
        return;
    }
    // Kept so that a neighbour can be selected once the rows are gone.
    const int first = rows.front();
    const QString current = currentFindSetID();
    Error error;
    // In the library the actions themselves are deleted, so the user is asked first. In a set only
    // the entries go, without a question, and the actions stay in the library.
    if (current == kAllActionsID) {
        if (!questions_->confirmDelete(FindUITr::tr("Are you sure you want to delete these Find Actions?"),
                                       FindUITr::tr("Deleting actions may affect other Find Sets that use them"), this))
            return;
        std::vector<QString> identifiers;
        // All identifiers are collected before the first deletion, since each one may notify the
        // window and reload actionItems_, which would make the row numbers wrong.
        for (const int row : rows) identifiers.push_back(actionItems_[static_cast<std::size_t>(row)]);
        for (const QString& identifier : identifiers)
            if (!actions_.deleteFindActionWithID(identifier, &error))
                QMessageBox::warning(this, FindUITr::tr("Find Sets"), error.text());
    } else if (!current.isEmpty()) {
        std::vector<QString> list = currentFindSetUnfilteredList();
        // Highest index first, so the lower ones stay where they are.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            // Turns the shown row into its place in the unfiltered list. Erasing by the row itself
            // would hit other actions under a filter, and erasing by identifier would also remove
            // further entries of the same action.
            const std::size_t index = actionMapping_[static_cast<std::size_t>(*row)];
            if (index < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        }
        if (!sets_.setFindSet(TQFindSet(std::move(list)), current, &error))
            QMessageBox::warning(this, FindUITr::tr("Find Sets"), error.text());
    }
    reloadActionList();
    // Selects the row that moved up into the gap, or the last one: with five rows and the last two
    // deleted, first is 3 and three rows remain, so row 2 is selected.
    if (actionList_->count() > 0) selectActionRow(std::min(first, actionList_->count() - 1));
}

void TQFindSetWindow::askDeleteSelectedSet() {
    if (questions_->confirmDelete(FindUITr::tr("Are you sure you want to delete this Find Set?"), {}, this))
        deleteSelectedFindSet(false);
}

QString TQFindSetWindow::headerText() const {
    // Counts what the filter lets through, not the whole set: 12 actions shown and 3 selected give
    // "3 of 12 selected", followed by the set's name when a set is current.
    const auto shown = static_cast<long>(actionItems_.size());
    const auto selected = static_cast<long>(actionList_->selectedItems().size());
    QString text = shown == 0     ? FindUITr::tr("no items")
                   : selected > 0 ? FindUITr::tr("%1 of %2 selected").arg(selected).arg(shown)
                                  : FindUITr::tr("%1 items").arg(shown);
    const QString identifier = currentFindSetID();
    if (!identifier.isEmpty() && identifier != kAllActionsID)
        text = FindUITr::tr("%1 in \"%2\"").arg(text, sets_.findSetNameForIdentifier(identifier));
    return text;
}

void TQFindSetWindow::adjustControlView() {
    header_->setText(headerText());
    // During a run the caption and the button, which then says Stop, belong to the run. finishRun
    // clears context_ before it calls this method, so that both are set again.
    if (context_) return;
    TQFindSetWindowClient* client = TQFindSetClients::frontClient();
    const std::vector<int> rows = selectedRows(*actionList_);
    const bool library = currentFindSetID() == kAllActionsID;
    QString caption;
    bool enabled = true;
    if (!client) {
        caption = FindUITr::tr("No Document to run Actions with");
        enabled = false;
    } else {
        const QString name = client->findSetClientName();
        // The cases follow the choice in playCurrentSetOrActions: selected actions first,
        // otherwise the whole set or library. Keep the two in step, or the caption will promise
        // something other than what runs.
        if (rows.size() >= 2)
            caption = FindUITr::tr("Run %1 Find Actions with \"%2\"").arg(rows.size()).arg(name);
        else if (rows.size() == 1 && actions_.hasFindActionWithID(actionItems_[rows[0]]))
            caption =
                FindUITr::tr("Run \"%1\" with \"%2\"").arg(actions_.findActionNameWithID(actionItems_[rows[0]]), name);
        else if (rows.size() == 1) {
            caption = FindUITr::tr("Find Action not found");
            enabled = false;
        } else if (actionItems_.empty()) {
            caption = FindUITr::tr("No Find Actions available");
            enabled = false;
        } else if (library)
            caption = FindUITr::tr("Run All Find Actions with \"%1\"").arg(name);
        else
            caption =
                FindUITr::tr("Run \"%1\" with \"%2\"").arg(sets_.findSetNameForIdentifier(currentFindSetID()), name);
    }
    progressDisplay_->setCaption(caption);
    runAction_->setEnabled(enabled);
    // Duplicating needs exactly one action that the library still holds; duplicateSelectedAction
    // makes the same check.
    actionDuplicateButton_->setEnabled(rows.size() == 1 &&
                                       actions_.hasFindActionWithID(actionItems_[static_cast<std::size_t>(rows[0])]));
}

// ---- Set commands

void TQFindSetWindow::addFindSet() {
    const QString identifier = sets_.generateUniqueID();
    Error error;
    if (!sets_.addFindSet(TQFindSet({}), identifier, FindUITr::tr("untitled Find Set"), std::nullopt, &error))
        QMessageBox::warning(this, FindUITr::tr("Find Sets"), error.text());
    refreshSetList();
    const auto all = sets_.allFindSets();
    const auto at = std::find(all.begin(), all.end(), identifier);
    // A set that could not be added is not in the manager's list, so there is no row to edit.
    if (at == all.end()) return;
    // Holds because refreshSetList lists the sets in the order of allFindSets: the set at index 2
    // is in row 5.
    const int row = kFirstSetRow + static_cast<int>(at - all.begin());
    selectSetRow(row);
    setList_->editItem(setList_->item(row));
}

void TQFindSetWindow::duplicateSelectedSet() {
    const QString current = currentFindSetID();
    if (current.isEmpty() || current == kAllActionsID) return;
    const QString identifier = sets_.generateUniqueID();
    Error error;
    // The copy lists the same action identifiers; the actions are not duplicated. Editing one of
    // them afterwards affects both sets.
    if (!sets_.addFindSet(TQFindSet(currentFindSetUnfilteredList()), identifier,
                          FindUITr::tr("%1 copy").arg(sets_.findSetNameForIdentifier(current)), std::nullopt, &error))
        QMessageBox::warning(this, FindUITr::tr("Find Sets"), error.text());
    refreshSetList();
    // Relies on the manager placing a set that is added without an index at the end.
    const int row = setList_->count() - 1;
    selectSetRow(row);
    setList_->editItem(setList_->item(row));
}

void TQFindSetWindow::deleteSelectedFindSet(bool deleteActions) {
    const QString current = currentFindSetID();
    if (current.isEmpty() || current == kAllActionsID) return;
    // Read before the refresh, which loses the current row.
    const int row = setList_->currentRow();
    Error error;
    if (!sets_.deleteSetWithID(current, deleteActions, &error))
        QMessageBox::warning(this, FindUITr::tr("Find Sets"), error.text());
    refreshSetList();
    // Just the headings and the library are left, so the library is shown. Otherwise the next set
    // moves into the row, or the last one is taken: deleting row 5 of sets in rows 3 to 5 selects
    // row 4.
    if (setList_->count() <= kFirstSetRow)
        selectSetRow(1);
    else
        selectSetRow(std::min(row, setList_->count() - 1));
}

bool TQFindSetWindow::exportCurrentFindSetToFile(const QString& path) {
    const QString current = currentFindSetID();
    const Ref<const TQFindSet> set =
        current.isEmpty() || current == kAllActionsID ? Ref<const TQFindSet>() : sets_.findSetWithID(current);
    // The pack carries the actions themselves, so the file does not depend on this library. The
    // library row is not a set and ends in the same alert as a set without usable actions.
    const Ref<const TQPackedFindSet> packed = set ? TQPackedFindSet::packing(*set, actions_) : nullptr;
    if (!packed || packed->findActions().empty()) {
        questions_->alert(FindUITr::tr("Find Set empty"),
                          FindUITr::tr("There are no valid Find Actions contained in the selected Find Set"), this);
        return false;
    }
    // Written aside and moved over the old file only when complete.
    Error failure;
    if (AtomicFileWriter::writeWhole(path, TQPackedFindSetFileData(*packed), &failure)) return true;
    questions_->alert(FindUITr::tr("The Find Set could not be exported"), failure.text(), this);
    return false;
}

namespace {

// Larger files are no packed find sets a person wrote.
constexpr qint64 kMaximumPackedFindSetBytes = 32 * 1024 * 1024;

// The file's name as a set name: one line without control characters, unique among the sets.
QString importedSetName(const QString& fileName, TQFindSetManager& sets) {
    QString name;
    // A tab or line break becomes a space, and simplified then trims the ends and joins runs of
    // spaces. A name with nothing left gets the default one.
    for (const QChar c : fileName) name += c.isPrint() ? c : QLatin1Char(' ');
    name = name.simplified();
    if (name.isEmpty()) name = FindUITr::tr("untitled Find Set");
    std::vector<QString> taken;
    for (const QString& identifier : sets.allFindSets()) taken.push_back(sets.findSetNameForIdentifier(identifier));
    const auto free = [&taken](const QString& candidate) {
        return std::find(taken.begin(), taken.end(), candidate) == taken.end();
    };
    QString unique = name;
    // Numbering starts at 2: when "Dates" and "Dates 2" are taken, the result is "Dates 3".
    for (int n = 2; !free(unique); ++n) unique = QStringLiteral("%1 %2").arg(name).arg(n);
    return unique;
}

}  // namespace

// Stores one set for each readable file and returns how many were stored. A file that cannot be
// used is passed over and does not stop the others.
int TQFindSetWindow::importFindSetsFromFiles(const QStringList& paths, std::optional<std::size_t> index) {
    QString last;
    int stored = 0;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // The extension is compared in lower case, so ".PFS" is accepted as well; folders are
        // skipped whatever their name.
        if (info.suffix().toLower() != kTQPackedFindSetExtension || !info.isFile()) continue;
        if (info.size() > kMaximumPackedFindSetBytes) {
            TQLog_imp(1, QStringLiteral("%1: not imported, larger than a packed find set can be"), path);
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        Error error;
        // The read is capped as well, so a file that grows after the size check does not bring in
        // more than the limit.
        const Ref<const TQPackedFindSet> packed =
            TQPackedFindSetWithFileData(file.read(kMaximumPackedFindSetBytes), &error);
        if (!packed) {
            TQLog_imp(1, QStringLiteral("%1: not imported: %2"), path, error.text());
            continue;
        }
        // The actions go into the library first, since the set made here refers to them by the
        // identifiers they have there.
        const Ref<const TQFindSet> set = packed->findSetByAddingPackedActionsToManager(actions_, false);
        if (!set) continue;
        const QString identifier = sets_.generateUniqueID();
        if (!sets_.addFindSet(*set, identifier, importedSetName(info.completeBaseName(), sets_), index, &error)) {
            QMessageBox::warning(this, FindUITr::tr("Find Sets"), error.text());
            continue;
        }
        last = identifier;
        ++stored;
        // Keeps the files in their given order: two sets dropped at index 2 end up at 2 and 3.
        // Without it the second would land before the first.
        if (index) ++*index;
    }
    refreshSetList();
    if (last.isEmpty()) {
        // Nothing was stored, but the refresh lost the current row, so the row shown before is
        // selected again.
        selectSetRow(shownSetRow_);
        return 0;
    }
    const auto all = sets_.allFindSets();
    const auto at = std::find(all.begin(), all.end(), last);
    selectSetRow(kFirstSetRow + static_cast<int>(at - all.begin()));
    return stored;
}

void TQFindSetWindow::setOptionChosen() {
    switch (setOptions_->lastActionType()) {
    case TQFindSetOptionsPopup::DeleteFindSet:
        if (askSaveChangesToCurrentAction()) deleteSelectedFindSet(false);
        break;
    case TQFindSetOptionsPopup::DeleteFindSetAndActions:
        // This choice has a question of its own, since it also removes actions that other sets may
        // use.
        if (questions_->confirmDelete(
                FindUITr::tr("Are you sure you want to delete the Find Set and its included Actions?"),
                FindUITr::tr("Deleting actions may affect other Find Sets that use them"), this))
            deleteSelectedFindSet(true);
        break;
    case TQFindSetOptionsPopup::DuplicateFindSet:
        if (askSaveChangesToCurrentAction()) duplicateSelectedSet();
        break;
    case TQFindSetOptionsPopup::ExportFindSet: {
        const QString current = currentFindSetID();
        if (current.isEmpty() || current == kAllActionsID) break;
        auto* panel = new QFileDialog(this, FindUITr::tr("Export Find Set"));
        panel->setAttribute(Qt::WA_DeleteOnClose);
        // open returns at once, and the export happens when a file is chosen. Being modal to the
        // window, the panel keeps the user from changing the current set in between, which
        // exportCurrentFindSetToFile reads only then.
        panel->setWindowModality(Qt::WindowModal);
        panel->setAcceptMode(QFileDialog::AcceptSave);
        panel->setNameFilter(FindUITr::tr("Packed Find Sets (*.pfs)"));
        panel->setDefaultSuffix(kTQPackedFindSetExtension);
        panel->selectFile(sets_.findSetNameForIdentifier(current) + QLatin1Char('.') + kTQPackedFindSetExtension);
        connect(panel, &QFileDialog::fileSelected, this,
                [this](const QString& path) { exportCurrentFindSetToFile(path); });
        panel->open();
        break;
    }
    case TQFindSetOptionsPopup::ImportFindSet: {
        // Asked before the panel opens, because a successful import moves the selection to the new
        // set.
        if (!askSaveChangesToCurrentAction()) break;
        auto* panel = new QFileDialog(this, FindUITr::tr("Import Find Set"));
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->setWindowModality(Qt::WindowModal);
        panel->setAcceptMode(QFileDialog::AcceptOpen);
        panel->setFileMode(QFileDialog::ExistingFile);
        panel->setNameFilter(FindUITr::tr("Packed Find Sets (*.pfs)"));
        connect(panel, &QFileDialog::fileSelected, this,
                [this](const QString& path) { importFindSetsFromFiles({path}); });
        panel->open();
        break;
    }
    default: break;
    }
}

// ---- Runs

void TQFindSetWindow::playCurrentSetOrActions() {
    // While a run is on, the same button stops it. There is at most one run per window, held in
    // context_.
    if (context_) {
        context_->abort();
        return;
    }
    TQFindSetWindowClient* client = TQFindSetClients::frontClient();
    if (!client || actionItems_.empty()) return;
    const std::vector<int> rows = selectedRows(*actionList_);
    // One action runs as the editor shows it, unsaved edits included.
    Ref<const TQFindAction> edited;
    std::vector<QString> identifiers;
    QString title;
    if (rows.size() == 1) {
        const QString& identifier = actionItems_[rows[0]];
        if (!actions_.hasFindActionWithID(identifier)) return;
        identifiers = {identifier};
        title = QStringLiteral("\"%1\"").arg(actions_.findActionNameWithID(identifier));
        // Handed to resolveSteps together with the identifier, so changes can be tried out before
        // they are saved.
        if (editorStack_->currentIndex() == 1) edited = editor_->pullFindAction();
    } else if (rows.size() > 1) {
        for (const int row : rows) identifiers.push_back(actionItems_[row]);
        title = FindUITr::tr("%1 Find Actions").arg(rows.size());
    } else if (currentFindSetID() == kAllActionsID) {
        // Without a selection the full list runs, whatever the filter hides, here as well as for a
        // set below. A filter that hides everything has already ended the method above.
        identifiers = actions_.allActions();
        title = FindUITr::tr("All Find Actions");
    } else {
        identifiers = currentFindSetUnfilteredList();
        title = QStringLiteral("\"%1\"").arg(sets_.findSetNameForIdentifier(currentFindSetID()));
    }
    const QString caption = FindUITr::tr("Running %1 with %2").arg(title, client->findSetClientName());
    progressDisplay_->setCaption(caption);
    progressDisplay_->setDetail({});
    progressDisplay_->setProgress(0);
    progressDisplay_->setInProcess(true);
    runAction_->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    runAction_->setText(FindUITr::tr("Stop"));
    runAction_->setEnabled(true);
    addLogLine(LogType::Started, caption, 0);

    // The client is a plain pointer, so its window, held by a QPointer, stands for its lifetime. A
    // client without a window is treated as gone: finishRun gives it neither the result nor
    // didRunFindSet.
    runClient_ = client;
    runClientWindow_ = client->findSetClientWindow();
    // Tells the client before its input is read; didRunFindSet follows in finishRun or, if the
    // window is destroyed first, in the destructor.
    client->willRunFindSet();
    std::vector<TQFindSetRunStep> steps =
        TQFindSetRunContext::resolveSteps(identifiers, actions_, edited, client->findSetStyleScope());
    for (const TQFindSetRunStep& step : steps)
        if (step.action && !step.skipReason.isEmpty())
            TQLog_imp(1, QStringLiteral("find set action %1 skipped: %2"), step.name, step.skipReason);
    // Has to be set before start, since the callbacks and adjustControlView take a non-null
    // context_ as the sign of a run.
    context_ = new TQFindSetRunContext(this);
    if (runClientWindow_)
        connect(runClientWindow_, &QObject::destroyed, context_, [this] {
            // Ends the run when the client's window goes away. The context is the receiver, so the
            // connection disappears with the run and cannot stop a later one.
            if (context_) context_->abort();
        });
    // Keeps the user from changing documents while their contents are being worked on; finishRun
    // lifts it.
    blockOtherWindows(true);
    context_->start(client->findSetRunInput(), std::move(steps),
                    {.willRun =
                         [this](std::size_t, const TQFindSetRunStep& step) {
                             // A step without a name is a missing action; the previous detail then
                             // stays on show.
                             if (!step.name.isNull()) progressDisplay_->setDetail(step.name);
                         },
                     .didRun =
                         [this](std::size_t, const TQFindSetRunStep& step, std::uint64_t count) {
                             // Three outcomes are told apart: no name means the action is missing,
                             // an action with a skip reason was left out, and anything else ran
                             // and is logged with its count.
                             if (step.name.isNull())
                                 addLogLine(LogType::Missing, FindUITr::tr("Missing Action"), count);
                             else if (step.action && !step.skipReason.isEmpty())
                                 addLogLine(LogType::Missing,
                                            FindUITr::tr("%1 (skipped: %2)").arg(step.name, step.skipReason), 0);
                             else
                                 addLogLine(LogType::Action, step.name, count);
                         },
                     .progress = [this](double fraction) { progressDisplay_->setProgress(fraction * 100); },
                     .finished = [this](const TQFindSetRunResult& result) { finishRun(result); }});
}

void TQFindSetWindow::finishRun(const TQFindSetRunResult& result) {
    // A client that went away gets nothing back.
    const bool clientAlive = !runClientWindow_.isNull();
    // A stopped run changes nothing in the document, because the result is handed over in one
    // piece and only at the end.
    const bool completed = result.completed && clientAlive;
    // A run without a document string has nothing to apply. The result goes to the client before
    // didRunFindSet, so the client is still in its running state when it receives it.
    if (completed && result.documentString) runClient_->applyFindSetResult(result);
    if (clientAlive) runClient_->didRunFindSet();
    blockOtherWindows(false);
    addLogLine(completed ? LogType::Done : LogType::Stopped, {}, 0);
    progressDisplay_->setDetail(completed ? FindUITr::tr("Done") : FindUITr::tr("Stopped"));
    progressDisplay_->setInProcess(false);
    // This method is called from the context itself, so the context must not be deleted until that
    // call has returned.
    context_->deleteLater();
    context_ = nullptr;
    runClient_ = nullptr;
    runClientWindow_.clear();
    runAction_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    runAction_->setText(FindUITr::tr("Run"));
    adjustControlView();
}

void TQFindSetWindow::blockOtherWindows(bool block) {
    // The window is made modal to the application for the run: the others are blocked, not
    // disabled. A shown window takes a change of modality only when it is shown again.
    const Qt::WindowModality modality = block ? Qt::ApplicationModal : Qt::NonModal;
    // Avoids hiding and showing the window again when nothing changes.
    if (windowModality() == modality) return;
    const bool shown = isVisible();
    // Hiding and showing can let the window manager choose a new place, so the old one is
    // restored.
    const QRect frame = geometry();
    if (shown) hide();
    setWindowModality(modality);
    if (shown) {
        setGeometry(frame);
        show();
        raise();
        activateWindow();
    }
}

// ---- Log

void TQFindSetWindow::addLogLine(LogType type, const QString& name, std::uint64_t count) {
    logLines_.push_back({type, name, count, QDateTime::currentDateTime()});
    // Valid until the next line is added, as growing the list may move its entries.
    const LogLine& line = logLines_.back();
    const int row = log_->rowCount();
    log_->insertRow(row);
    QString title = line.name;
    // Callers pass no name for the two closing lines; their titles are chosen here.
    if (type == LogType::Done) title = FindUITr::tr("Done");
    if (type == LogType::Stopped) title = FindUITr::tr("Stopped");
    auto* icon = new QTableWidgetItem;
    if (type == LogType::Action) icon->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    if (type == LogType::Missing) icon->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    log_->setItem(row, 0, icon);
    // The table shows the time alone, while the full date stays in logLines_.
    log_->setItem(row, 1, new QTableWidgetItem(QLocale().toString(line.date.time(), QLocale::ShortFormat)));
    log_->setItem(row, 2, new QTableWidgetItem(title));
    // A count is shown for actions that ran, zero included; the other kinds of line leave the cell
    // empty.
    log_->setItem(row, 3, new QTableWidgetItem(type == LogType::Action ? QString::number(count) : QString()));
    log_->scrollToBottom();
}

void TQFindSetWindow::clearLog() {
    // Lines and rows are cleared together, because each entry of logLines_ stands for one row of
    // the table.
    logLines_.clear();
    log_->setRowCount(0);
}

}  // namespace kavrit
