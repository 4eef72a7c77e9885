/*
 * Edits style sets through a session object: the widgets pass commands to session_, and what they
 * show is then refilled from what the session holds. reload() refills the set list, the fields and
 * the style tables, and validate() sets the buttons; reloading_ keeps the signals raised by
 * refilling from being taken for edits. changed_ records that something was altered, so that
 * leaving by Escape or the title bar asks first. A dragged style is named by a token of this
 * window and a row, which draggedStyle() checks. The session starts in the constructor and ends by
 * save or cancel.
 */
#include "app/styleui/TQStyleSetsEditorWindow.h"

#include "app/styleui/StyleUITr.h"
#include "app/styleui/TQStyleEditors.h"

#include "app/controls/TQPopupCells.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kavrit {

namespace {

// Indexed by the kind's number, so the order must be that of TQStyleKind. The titles are only
// marked for translation here and translated when the tabs are added; the ampersand gives the tab
// its access key, such as Alt+H for "C&haracter".
const char* const kStyleKindTitles[kTQStyleKindCount] = {
    QT_TRANSLATE_NOOP("kavrit::StyleUITr", "C&haracter"), QT_TRANSLATE_NOOP("kavrit::StyleUITr", "&Paragraph"),
    QT_TRANSLATE_NOOP("kavrit::StyleUITr", "L&ist"),      QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Se&ction"),
    QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Pag&e"),      QT_TRANSLATE_NOOP("kavrit::StyleUITr", "N&ote"),
    QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Inde&x"),
};

// The kinds whose tables get a second column. shortcutOf has a case for the same two, so a kind
// added here needs one there, or its column stays empty.
bool hasShortcuts(TQStyleKind kind) { return kind == TQStyleKind::Character || kind == TQStyleKind::Paragraph; }

// The kind must be the style's own, because the casts are unchecked.
QString shortcutOf(TQStyleKind kind, const TQStyle& style) {
    if (kind == TQStyleKind::Character) return static_cast<const TQCharacterStyle&>(style).shortcut();
    if (kind == TQStyleKind::Paragraph) return static_cast<const TQParagraphStyle&>(style).shortcut();
    return {};
}

// Indexed by the kind's number like the titles. One name a kind lets a drop target tell the kind
// from the format alone, before it reads the data.
const char* const kStyleDragTypes[kTQStyleKindCount] = {
    "TQCharacterStyleDragData", "TQParagraphStyleDragData", "TQListStyleDragData",  "TQSectionStyleDragData",
    "TQPageStyleDragData",      "TQNoteStyleDragData",      "TQIndexStyleDragData",
};

QString dragFormat(TQStyleKind kind) {
    return QStringLiteral("application/x-kavrit-%1").arg(QLatin1String(kStyleDragTypes[std::size_t(kind)]));
}

// The row under the point of a vertical list: the gap before the row whose upper half holds the
// point, after it otherwise; past the last row, the end.
int gapAt(const QAbstractItemView& view, const QPoint& point, int rowCount) {
    // With rows 20 pixels high from y = 0, a point at y = 25 lies in the upper half of row 1 and
    // gives gap 1, and y = 35 gives gap 2. With three such rows, y = 70 is over no row and gives
    // 3, the gap at the end.
    const QModelIndex index = view.indexAt(point);
    if (!index.isValid()) return rowCount;
    return point.y() < view.visualRect(index).center().y() ? index.row() : index.row() + 1;
}

// A style table whose rows drag into its own gaps and onto the set list.
class StyleTable final : public QTableWidget {
    Q_OBJECT

public:
    StyleTable(TQStyleSetsEditorWindow& window, TQStyleKind kind, int columns, QWidget* parent)
        : QTableWidget(0, columns, parent), window_(window), kind_(kind) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDropIndicatorShown(false);
    }

protected:
    QStringList mimeTypes() const override { return {dragFormat(kind_)}; }
    // A selected row of a two-column table arrives as two items, hence the set of distinct rows.
    // The caller owns the result; for null, Qt starts no drag.
    QMimeData* mimeData(const QList<QTableWidgetItem*>& items) const override {
        QSet<int> rows;
        for (const QTableWidgetItem* item : items) rows.insert(item->row());
        // One row at a time.
        return rows.size() == 1 ? window_.styleDragData(kind_, *rows.begin()) : nullptr;
    }
    void dragEnterEvent(QDragEnterEvent* event) override { judge(*event); }
    void dragMoveEvent(QDragMoveEvent* event) override { judge(*event); }
    void dropEvent(QDropEvent* event) override {
        const int gap = gapAt(*this, event->position().toPoint(), rowCount());
        if (window_.dropInStyleTable(kind_, *event->mimeData(), gap)) {
            // The window moved the row itself: the source removes nothing.
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
    }

private:
    // Offers a move while the drag hovers, whereas dropEvent ends it as a copy: a Qt item view
    // removes the dragged rows at the source when a drag ends as a move, and by then the session
    // has already put the style in its new place.
    void judge(QDragMoveEvent& event) {
        if (window_.canDropInStyleTable(kind_, *event.mimeData())) {
            event.setDropAction(Qt::MoveAction);
            event.accept();
        } else {
            event.ignore();
        }
    }
    TQStyleSetsEditorWindow& window_;
    TQStyleKind kind_;
};

// The set list: style rows dropped on a set, or between two sets on the one below the gap.
class SetList final : public QListWidget {
    Q_OBJECT

public:
    SetList(TQStyleSetsEditorWindow& window, QWidget* parent) : QListWidget(parent), window_(window) {
        setAcceptDrops(true);
        setDropIndicatorShown(false);
    }

protected:
    // Takes the formats of all kinds, unlike a style table, which takes only its own.
    QStringList mimeTypes() const override {
        QStringList types;
        for (const TQStyleKind kind : kTQAllStyleKinds) types << dragFormat(kind);
        return types;
    }
    void dragEnterEvent(QDragEnterEvent* event) override { judge(*event); }
    void dragMoveEvent(QDragMoveEvent* event) override { judge(*event); }
    void dropEvent(QDropEvent* event) override {
        if (window_.dropOnSetRow(*event->mimeData(), targetRow(*event))) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->ignore();
        }
    }

private:
    // The result is a set's row and not a gap, so it never lies past the end: in a list of four
    // sets a point over no item gives row 3. An empty list gives -1, which is passed on to the
    // session as it is.
    int targetRow(const QDropEvent& event) const {
        const QModelIndex index = indexAt(event.position().toPoint());
        return index.isValid() ? index.row() : count() - 1;
    }
    // Judged again on each move, since the answer depends on the set under the pointer and can
    // change from row to row.
    void judge(QDragMoveEvent& event) {
        if (window_.canDropOnSetRow(*event.mimeData(), targetRow(event))) {
            event.setDropAction(Qt::CopyAction);
            event.accept();
        } else {
            event.ignore();
        }
    }
    TQStyleSetsEditorWindow& window_;
};

// Gives -1 when nothing is selected. The first item is enough, because the style tables select one
// whole row at a time.
int selectedRowOf(const QTableWidget& table) {
    const QList<QTableWidgetItem*> items = table.selectedItems();
    return items.isEmpty() ? -1 : items.front()->row();
}

}  // namespace

TQStyleSetsEditorWindow::TQStyleSetsEditorWindow(TQStyleSetManager& manager, TQStyleSetManagerClient* document,
                                                 QWidget* parent)
    : QDialog(parent), session_(manager) {
    setObjectName(QStringLiteral("styleSetsEditor"));
    setWindowTitle(StyleUITr::tr("Style Sets"));
    // Setting the lowest bit keeps the token from being 0, which is also what toULongLong returns
    // for text it cannot read. A generated 6, for example, becomes 7.
    dragToken_ = QRandomGenerator::global()->generate64() | 1;
    list_ = new SetList(*this, this);
    list_->setObjectName(QStringLiteral("styleSetsList"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    const auto button = [this](const QString& title, const char* name) {
        auto* b = new QPushButton(title, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default otherwise, and Enter typed elsewhere in the
        // dialog could then press one of these.
        b->setAutoDefault(false);
        return b;
    };
    add_ = button(StyleUITr::tr("&Add"), "addStyleSet");
    duplicate_ = button(StyleUITr::tr("&Duplicate"), "duplicateStyleSet");
    delete_ = button(StyleUITr::tr("Dele&te"), "deleteStyleSet");
    makeGlobal_ = button(StyleUITr::tr("Make &Global"), "makeGlobalStyleSet");
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("styleSetName"));
    locked_ = new QCheckBox(StyleUITr::tr("&Locked"), this);
    locked_->setObjectName(QStringLiteral("styleSetLocked"));
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("styleSetMessage"));
    message_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    save_ = buttons->addButton(QDialogButtonBox::Save);
    cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
    save_->setText(StyleUITr::tr("&Save"));
    save_->setObjectName(QStringLiteral("saveStyleSets"));
    cancel_->setObjectName(QStringLiteral("cancelStyleSets"));

    styleTabs_ = new QTabWidget(this);
    styleTabs_->setObjectName(QStringLiteral("styleTabs"));
    for (const TQStyleKind kind : kTQAllStyleKinds) {
        auto* table = new StyleTable(*this, kind, hasShortcuts(kind) ? 2 : 1, this);
        table->setObjectName(QStringLiteral("styleTable%1").arg(int(kind)));
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->verticalHeader()->hide();
        table->horizontalHeader()->setStretchLastSection(false);
        table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        QStringList headers{StyleUITr::tr("Name")};
        if (hasShortcuts(kind)) {
            headers << StyleUITr::tr("Shortcut");
            // Ctrl with 1-9 and 0; paragraph styles Ctrl+Alt without 8.
            const bool character = kind == TQStyleKind::Character;
            table->setItemDelegateForColumn(
                1, new TQShortcutPopupCell(character ? StyleUITr::tr("Ctrl+") : StyleUITr::tr("Ctrl+Alt+"),
                                           character ? QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}
                                                     : QStringList{"1", "2", "3", "4", "5", "6", "7", "9", "0"},
                                           table));
        }
        table->setHorizontalHeaderLabels(headers);
        styleTables_[std::size_t(kind)] = table;
        styleTabs_->addTab(table, StyleUITr::tr(kStyleKindTitles[std::size_t(kind)]));
        // itemChanged comes for cells filled by code as well as for cells typed in. Without the
        // reloading_ test, each refill would go to the session as an edit.
        connect(table, &QTableWidget::itemChanged, this, [this, kind](QTableWidgetItem* item) {
            if (!reloading_ && item) styleCellEdited(kind, *item);
        });
        // The row is ignored because editStyle works on the selected row, which the first click of
        // the double click has set.
        connect(table, &QTableWidget::cellDoubleClicked, this, [this, kind](int, int column) {
            // The shortcut column chooses a key; elsewhere a double click edits the style.
            if (hasShortcuts(kind) && column == 1) return;
            editStyle(kind);
        });
        connect(table, &QTableWidget::itemSelectionChanged, this, [this] { validateStyleButtons(); });
    }
    // The style buttons act on the shown tab, so their state is worked out again from that table's
    // own selection.
    connect(styleTabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        validateStyleButtons();
        // The shown table takes the keys: typing a name selects its row.
        if (QWidget* table = styleTabs_->widget(tab); table && isVisible()) table->setFocus(Qt::TabFocusReason);
    });
    addStyle_ = button(StyleUITr::tr("Ne&w Style"), "addStyle");
    duplicateStyle_ = button(StyleUITr::tr("D&uplicate Style"), "duplicateStyle");
    deleteStyle_ = button(StyleUITr::tr("Delete Style"), "deleteStyle");
    editStyle_ = button(StyleUITr::tr("Edit St&yle..."), "editStyle");
    connect(addStyle_, &QPushButton::clicked, this, [this] { addStyle(shownStyleKind()); });
    connect(duplicateStyle_, &QPushButton::clicked, this, [this] { duplicateStyle(shownStyleKind()); });
    connect(deleteStyle_, &QPushButton::clicked, this, [this] { deleteStyle(shownStyleKind()); });
    connect(editStyle_, &QPushButton::clicked, this, [this] { editStyle(shownStyleKind()); });
    auto* styleCommands = new QHBoxLayout;
    for (QPushButton* b : {addStyle_, duplicateStyle_, deleteStyle_, editStyle_}) styleCommands->addWidget(b);
    styleCommands->addStretch();

    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {add_, duplicate_, delete_, makeGlobal_}) commands->addWidget(b);
    commands->addStretch();
    auto* fields = new QGridLayout;
    auto* nameLabel = new QLabel(StyleUITr::tr("&Name:"), this);
    nameLabel->setBuddy(name_);
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(name_, 0, 1);
    fields->addWidget(locked_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(commands);
    layout->addLayout(fields);
    layout->addWidget(styleTabs_, 2);
    layout->addLayout(styleCommands);
    layout->addWidget(message_);
    layout->addWidget(buttons);

    // Refilling the list in reload() moves its current row too; without the test that would choose
    // other sets in the session and enter reload() again. The rename complaint is dropped because
    // it concerned the set being left.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (reloading_) return;
        renameProblem_.clear();
        session_.selectRow(row);
        reload();
    });
    connect(add_, &QPushButton::clicked, this, [this] { runCommand([this] { session_.addStyleSet(); }); });
    connect(duplicate_, &QPushButton::clicked, this, [this] { runCommand([this] { session_.duplicateStyleSet(); }); });
    connect(delete_, &QPushButton::clicked, this, [this] { runCommand([this] { session_.deleteStyleSet(); }); });
    connect(makeGlobal_, &QPushButton::clicked, this, [this] { runCommand([this] { session_.makeGlobal(); }); });
    // reload() sets the box from the current set, which emits toggled as well; only a change made
    // by the user may reach the session.
    connect(locked_, &QCheckBox::toggled, this, [this](bool on) {
        if (!reloading_) runCommand([this, on] { session_.setCurrentSetLocked(on); });
    });
    connect(name_, &QLineEdit::editingFinished, this, &TQStyleSetsEditorWindow::renameFromField);
    connect(save_, &QPushButton::clicked, this, &TQStyleSetsEditorWindow::saveSession);
    connect(cancel_, &QPushButton::clicked, this, &TQStyleSetsEditorWindow::cancelSession);

    // The session starts once all widgets exist, because reload() touches each of them. If it
    // starts with no current set, the first row is chosen so that the fields and tables have
    // something to show.
    session_.start(document);
    if (!session_.current() && session_.rowCount() > 0) session_.selectRow(0);
    reload();
}

// Runs after saveSession and cancelSession as well, so session_.cancel() must be harmless on a
// session that has already ended. It matters when the window is destroyed with the session still
// running.
TQStyleSetsEditorWindow::~TQStyleSetsEditorWindow() { session_.cancel(); }

// The common path of the set commands. A complaint about an earlier rename is cleared first, since
// reload() would otherwise leave the refused name in the field, possibly beside another set. Each
// command counts as a change, whatever the session made of it.
void TQStyleSetsEditorWindow::runCommand(const std::function<void()>& command) {
    renameProblem_.clear();
    command();
    changed_ = true;
    reload();
}

// editingFinished comes on Enter and again when the field loses the focus, so a name the set
// already has returns at once. Otherwise the session answers with an empty string when it took the
// name, or with the reason for its refusal.
void TQStyleSetsEditorWindow::renameFromField() {
    if (reloading_ || !session_.current()) return;
    const QString name = name_->text();
    if (name == session_.current()->editableSet()->name()) return;
    renameProblem_ = session_.renameCurrentSet(name);
    if (renameProblem_.isEmpty()) changed_ = true;
    reload();
}

void TQStyleSetsEditorWindow::reload() {
    reloading_ = true;
    list_->clear();
    // Rows below globalCount() are the global sets. With three global sets and five rows, rows 3
    // and 4 get the mark in front of their names.
    for (std::size_t row = 0; row < session_.rowCount(); ++row) {
        const QString name = session_.setAtRow(row)->editableSet()->name();
        // The documents' own sets are marked as in the style-set menu.
        list_->addItem(row < session_.globalCount() ? name : StyleUITr::tr("%1 %2").arg(QChar(0x25C6), name));
    }
    // clear() lost the list's current row, so it is set again from the session, which is the one
    // that knows the current set.
    list_->setCurrentRow(session_.rowOfSet(session_.current()));
    if (const TQEditableStyleSet* current = session_.current()) {
        // A refused name stays in the field with its reason.
        if (renameProblem_.isEmpty()) name_->setText(current->editableSet()->name());
        locked_->setChecked(current->isLocked());
    } else {
        name_->clear();
        locked_->setChecked(false);
    }
    reloading_ = false;
    reloadStyleTables();
    validate();
}

void TQStyleSetsEditorWindow::validate() {
    const TQEditableStyleSet* current = session_.current();
    const bool running = session_.inSession();
    const bool unlocked = current && !current->isLocked();
    // With no current set Add stays enabled, or an empty list could not get its first set from
    // here; a locked current set turns it off.
    add_->setEnabled(running && (!current || unlocked));
    duplicate_->setEnabled(running && unlocked);
    delete_->setEnabled(running && unlocked && session_.canDeleteCurrentSet());
    makeGlobal_->setEnabled(running && session_.canMakeCurrentSetGlobal());
    name_->setEnabled(running && unlocked);
    // Unlike the other controls for the current set, this one ignores the lock: disabled on a
    // locked set, it could not be used to unlock it.
    locked_->setEnabled(running && current);
    save_->setEnabled(running);
    validateStyleButtons();
    const QString message = session_.message();
    // When both texts exist, the refused rename stands on the first line and the session's message
    // below it; one alone is shown without a line break.
    message_->setText(renameProblem_.isEmpty() ? message
                      : message.isEmpty()      ? renameProblem_
                                               : renameProblem_ + u'\n' + message);
}

// The name field is read first because its text may not have reached the session yet, for instance
// when Save is pressed by its access key, which need not take the focus from the field. A refused
// name keeps the dialog open, with nothing saved.
void TQStyleSetsEditorWindow::saveSession() {
    renameFromField();
    if (!renameProblem_.isEmpty()) return;
    session_.save();
    changed_ = false;
    accept();
}

// The Cancel button comes here directly and drops the changes unasked; reject() comes here after
// its question.
void TQStyleSetsEditorWindow::cancelSession() {
    session_.cancel();
    changed_ = false;
    // The base's reject is named outright because this class's own reject() calls cancelSession,
    // and the two would call each other without end.
    QDialog::reject();
}

void TQStyleSetsEditorWindow::reject() {
    // Escape and the title bar's close: Cancel, asked first when something changed.
    if (changed_) {
        // confirmDiscardChanges, when set, answers in place of the message box. In the box, Cancel
        // is the default button, so a hasty Enter keeps the changes.
        const bool drop = confirmDiscardChanges
                              ? confirmDiscardChanges()
                              : QMessageBox::question(this, StyleUITr::tr("Style Sets"),
                                                      StyleUITr::tr("Discard the changes to the style sets?"),
                                                      QMessageBox::Discard | QMessageBox::Cancel,
                                                      QMessageBox::Cancel) == QMessageBox::Discard;
        if (!drop) return;
    }
    cancelSession();
}

// reject() ends the session unless the user chose to keep the changes, so a session still running
// after it means that the window must stay open. With the session already over, no question is
// asked.
void TQStyleSetsEditorWindow::closeEvent(QCloseEvent* event) {
    if (session_.inSession()) {
        reject();
        if (session_.inSession()) {
            event->ignore();
            return;
        }
    }
    QDialog::closeEvent(event);
}

// ---- The style tables

TQStyleKind TQStyleSetsEditorWindow::shownStyleKind() const {
    // The index is -1 when no tab is current; Character then stands in, so that callers can use
    // the result as an index at once.
    const int tab = styleTabs_->currentIndex();
    return tab >= 0 && tab < kTQStyleKindCount ? kTQAllStyleKinds[tab] : TQStyleKind::Character;
}

void TQStyleSetsEditorWindow::showStyleKind(TQStyleKind kind) {
    styleTabs_->setCurrentWidget(styleTables_[std::size_t(kind)]);
}

// The selection is kept by row number and not by style. After a change to another set, row 2 stays
// selected if that set has at least three styles of the kind; otherwise nothing is selected in
// that table.
void TQStyleSetsEditorWindow::reloadStyleTables() {
    for (const TQStyleKind kind : kTQAllStyleKinds) reloadStyleTable(kind, selectedRowOf(styleTable(kind)));
}

void TQStyleSetsEditorWindow::reloadStyleTable(TQStyleKind kind, int selectRow) {
    QTableWidget& table = styleTable(kind);
    // The former value is put back at the end instead of false, so that a call made during another
    // reload does not lower the guard too early.
    const bool wasReloading = std::exchange(reloading_, true);
    const TQStyleArray& styles = session_.stylesOfKind(kind);
    const bool editable = session_.current() && !session_.current()->isLocked();
    table.setRowCount(int(styles.size()));
    for (std::size_t row = 0; row < styles.size(); ++row) {
        auto* name = new QTableWidgetItem(styles[row]->styleName());
        // A locked set's rows lose only the editable flag. They stay selectable because Edit Style
        // needs a selected row and is offered for locked sets too.
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (editable) flags |= Qt::ItemIsEditable;
        name->setFlags(flags);
        table.setItem(int(row), 0, name);
        if (hasShortcuts(kind)) {
            // The key alone; empty for none.
            auto* shortcut = new QTableWidgetItem(shortcutOf(kind, *styles[row]));
            shortcut->setFlags(flags);
            table.setItem(int(row), 1, shortcut);
        }
    }
    // A click on the selected row renames; a double click edits the style.
    table.setEditTriggers(editable ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
    table.clearSelection();
    // -1 or a row past the end leaves the table without a selection, which callers use when there
    // is nothing to select.
    if (selectRow >= 0 && selectRow < table.rowCount()) table.selectRow(selectRow);
    reloading_ = wasReloading;
    validateStyleButtons();
}

void TQStyleSetsEditorWindow::styleCellEdited(TQStyleKind kind, QTableWidgetItem& item) {
    const int row = item.row();
    if (hasShortcuts(kind) && item.column() == 1) {
        // The cell holds the key alone, such as "3"; the prefix "Ctrl+" or "Ctrl+Alt+" is given to
        // the column's delegate and is not part of the data.
        const QString key = item.data(Qt::EditRole).toString();
        // Only a refusal leaves changed_ as it was; the other answers of the session count as a
        // change.
        if (session_.setStyleShortcut(kind, row, key) != TQStyleSetsSession::ShortcutChange::refused) changed_ = true;
    } else if (session_.renameStyle(kind, row, item.text())) {
        changed_ = true;
    }
    // Shown as the copy holds it now: a key taken from another style, a refused edit undone.
    QTimer::singleShot(0, this, [this, kind, row] { reloadStyleTable(kind, row); });
}

void TQStyleSetsEditorWindow::validateStyleButtons() {
    // The tables' signals are connected to this function before the style buttons are made, so a
    // call that comes earlier has nothing to set.
    if (!addStyle_) return;
    const TQEditableStyleSet* current = session_.current();
    const bool unlocked = session_.inSession() && current && !current->isLocked();
    const TQStyleKind kind = shownStyleKind();
    const bool selected = selectedRowOf(styleTable(kind)) >= 0;
    addStyle_->setEnabled(unlocked);
    duplicateStyle_->setEnabled(unlocked && selected);
    // Delete is off for the last style of a kind, so this button cannot leave a set without one.
    deleteStyle_->setEnabled(unlocked && selected && session_.stylesOfKind(kind).size() > 1);
    // The lock is not tested here, so a locked set's styles can be opened; a kind that has no
    // editor leaves the button off.
    editStyle_->setEnabled(session_.inSession() && current && selected && TQHasStyleEditorForKind(kind));
}

void TQStyleSetsEditorWindow::addStyle(TQStyleKind kind) {
    const int row = session_.addStyle(kind);
    if (row < 0) return;
    changed_ = true;
    reloadStyleTables();
    // The kind's tab must be in front before the cell editor opens below, since an editor on a
    // hidden tab could not take the typing.
    showStyleKind(kind);
    // reloadStyleTables restored the old selection; this second filling of the one table selects
    // the new row.
    reloadStyleTable(kind, row);
    QTableWidget& table = styleTable(kind);
    // The new style's name, selected for typing.
    table.setCurrentCell(row, 0);
    // Opened after the last refill, as a refill replaces the item and would end the editing.
    table.editItem(table.item(row, 0));
    validate();
}

void TQStyleSetsEditorWindow::duplicateStyle(TQStyleKind kind) {
    // With nothing selected, -1 goes to the session. A negative answer is taken as nothing done:
    // changed_ stays as it was and nothing is refilled.
    const int row = session_.duplicateStyle(kind, selectedRowOf(styleTable(kind)));
    if (row < 0) return;
    changed_ = true;
    reloadStyleTable(kind, row);
    QTableWidget& table = styleTable(kind);
    table.setCurrentCell(row, 0);
    table.editItem(table.item(row, 0));
    validate();
}

void TQStyleSetsEditorWindow::deleteStyle(TQStyleKind kind) {
    // The row that comes back is selected after the refill, so the style buttons still have a row
    // to act on.
    const int row = session_.deleteStyle(kind, selectedRowOf(styleTable(kind)));
    if (row < 0) return;
    changed_ = true;
    reloadStyleTable(kind, row);
    validate();
}

void TQStyleSetsEditorWindow::editStyle(TQStyleKind kind) {
    const int row = selectedRowOf(styleTable(kind));
    const TQStyleArray& styles = session_.stylesOfKind(kind);
    if (!session_.current() || row < 0 || std::size_t(row) >= styles.size()) return;
    // Held by reference for the whole editing run, so the style outlasts changes to the set's list
    // in the meantime.
    const Ref<TQStyle> style = styles[std::size_t(row)];
    // A style has at most one editor in the list: asking again for one that is already open does
    // nothing.
    for (const auto& open : editors_)
        if (&open->originalStyle() == style.get()) return;
    // editorFactory, when set, takes the place of TQMakeStyleEditor. Either may return null, in
    // which case no editing takes place.
    const auto& make = editorFactory ? editorFactory : &TQMakeStyleEditor;
    // Held here too: the editor's end drops it from the list while its run returns.
    const std::shared_ptr<TQStyleEditorFrame> editor =
        make({.style = style, .styleSet = session_.current()->editableSet(), .owner = this});
    if (!editor) return;
    editors_.push_back(editor);
    editor->runEditingSession(false);
    // Finds nothing when styleEditorDidModifyStyle has already removed the editor, and otherwise
    // covers a run that ended without that call. The refill then shows a name or shortcut changed
    // in the editor.
    std::erase(editors_, editor);
    reloadStyleTables();
}

TQStyleEditorFrame* TQStyleSetsEditorWindow::editorOf(const TQStyleEditor& editor) const {
    // Compared as TQStyleEditor pointers, because a frame's own address can differ from that of
    // its base. An editor that is not listed gives null.
    for (const auto& open : editors_)
        if (static_cast<const TQStyleEditor*>(open.get()) == &editor) return open.get();
    return nullptr;
}

void TQStyleSetsEditorWindow::styleEditorDidModifyStyle(TQStyleEditor& editor, bool modified) {
    // An editor closed without changes does not clear the flag, since earlier changes in the
    // window still count.
    if (modified) changed_ = true;
    std::erase_if(editors_, [&editor](const auto& open) { return static_cast<TQStyleEditor*>(open.get()) == &editor; });
}

// There is no wrapping round: in the order A, B, C the style after B is C, and there is none after
// C or before A. Styles are matched by object in the current set's list, so a style that is not in
// it has no neighbours.
Ref<TQStyle> TQStyleSetsEditorWindow::adjacentStyle(const TQStyleEditor& editor, bool next) const {
    const TQStyle& style = editor.originalStyle();
    const TQStyleArray& styles = session_.stylesOfKind(style.styleKind());
    const auto it = std::ranges::find_if(styles, [&style](const Ref<TQStyle>& s) { return s.get() == &style; });
    if (it == styles.end()) return nullptr;
    const std::size_t index = std::size_t(it - styles.begin());
    if (next) return index + 1 < styles.size() ? styles[index + 1] : nullptr;
    return index > 0 ? styles[index - 1] : nullptr;
}

bool TQStyleSetsEditorWindow::styleEditorCanJumpToAdjacentStyle(TQStyleEditor& editor, bool next) {
    return adjacentStyle(editor, next) != nullptr;
}

void TQStyleSetsEditorWindow::styleEditorJumpToAdjacentStyle(TQStyleEditor& editor, bool next) {
    TQStyleEditorFrame* frame = editorOf(editor);
    // Held by reference from here on, so the target stays valid through the question and the save.
    const Ref<TQStyle> target = adjacentStyle(editor, next);
    if (!frame || !target) return;
    if (frame->didMakeChanges()) {
        SaveChangesAnswer answer = SaveChangesAnswer::cancel;
        if (askSaveChanges) {
            answer = askSaveChanges(*frame);
        } else {
            QMessageBox box(QMessageBox::Warning, StyleUITr::tr("Style Sets"),
                            StyleUITr::tr("Would you like to save changes to the style"), QMessageBox::NoButton,
                            &frame->window());
            box.setInformativeText(StyleUITr::tr("Your changes will be lost if you don't save them"));
            QPushButton* save = box.addButton(StyleUITr::tr("Save Changes"), QMessageBox::AcceptRole);
            QPushButton* dontSave = box.addButton(StyleUITr::tr("Don't Save"), QMessageBox::DestructiveRole);
            box.addButton(StyleUITr::tr("Cancel"), QMessageBox::RejectRole);
            box.exec();
            // Closing the box without choosing a button counts as Cancel, and the editor stays on
            // its style with its changes.
            answer = box.clickedButton() == save       ? SaveChangesAnswer::save
                     : box.clickedButton() == dontSave ? SaveChangesAnswer::dontSave
                                                       : SaveChangesAnswer::cancel;
        }
        if (answer == SaveChangesAnswer::cancel) return;
        if (answer == SaveChangesAnswer::save) {
            frame->saveChanges();
            changed_ = true;
        }
    }
    // The same frame goes on with the neighbouring style, so editors_ stays as it is: it lists
    // frames and not styles. After "Don't Save" the changes are simply not written before the
    // switch.
    frame->editStyle(target);
}

// ---- Drags

QMimeData* TQStyleSetsEditorWindow::styleDragData(TQStyleKind kind, int row) const {
    auto* data = new QMimeData;
    // Token 7 and row 2 give the data "7:2". The row is a position in the current set's list of
    // the kind, so it has no meaning outside this window; the token lets draggedStyle recognise
    // its own data.
    data->setData(dragFormat(kind), QByteArray::number(dragToken_) + ':' + QByteArray::number(row));
    return data;
}

std::optional<std::pair<TQStyleKind, int>> TQStyleSetsEditorWindow::draggedStyle(const QMimeData& data) const {
    for (const TQStyleKind kind : kTQAllStyleKinds) {
        const QString format = dragFormat(kind);
        if (!data.hasFormat(format)) continue;
        const QList<QByteArray> parts = data.data(format).split(':');
        bool tokenOK = false, rowOK = false;
        // The order of the tests matters: the size guards the access to parts[0], and tokenOK is
        // read only after toULongLong has set it. A token other than this window's means a drag
        // from elsewhere, which is refused.
        if (parts.size() != 2 || parts[0].toULongLong(&tokenOK) != dragToken_ || !tokenOK) return std::nullopt;
        const int row = parts[1].toInt(&rowOK);
        // The row is checked against the list as it is now: with two styles of the kind, "7:2" is
        // refused even if the token fits.
        if (!rowOK || row < 0 || std::size_t(row) >= session_.stylesOfKind(kind).size()) return std::nullopt;
        return std::pair{kind, row};
    }
    return std::nullopt;
}

bool TQStyleSetsEditorWindow::canDropOnSetRow(const QMimeData& data, int setRow) const {
    return draggedStyle(data) && session_.canDropStyleOnSetRow(setRow);
}

bool TQStyleSetsEditorWindow::dropOnSetRow(const QMimeData& data, int setRow) {
    const auto dragged = draggedStyle(data);
    // The style is taken from the current set's list by kind and row, and the session decides
    // whether the target set accepts it.
    if (!dragged || !session_.dropStyleOnSetRow(dragged->first, dragged->second, setRow)) return false;
    // The current set's styles did not change.
    changed_ = true;
    return true;
}

// A row may only be moved within the table of its own kind, and only while the current set is
// unlocked.
bool TQStyleSetsEditorWindow::canDropInStyleTable(TQStyleKind kind, const QMimeData& data) const {
    const auto dragged = draggedStyle(data);
    const TQEditableStyleSet* current = session_.current();
    return dragged && dragged->first == kind && current && !current->isLocked();
}

bool TQStyleSetsEditorWindow::dropInStyleTable(TQStyleKind kind, const QMimeData& data, int dropRow) {
    // Asked again at the drop and not just while hovering; it also guarantees that draggedStyle
    // below holds a value.
    if (!canDropInStyleTable(kind, data)) return false;
    // dropRow is a gap counted before the move, from 0 to the row count: dropping row 0 of three
    // at the end passes 3. The session answers with a row, which is then selected, or a negative
    // number when nothing was moved.
    const int row = session_.moveStyle(kind, draggedStyle(data)->second, dropRow);
    if (row < 0) return false;
    changed_ = true;
    reloadStyleTable(kind, row);
    return true;
}

}  // namespace kavrit

#include "TQStyleSetsEditorWindow.moc"
