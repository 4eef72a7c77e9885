/*
 * Runs three small popover editors: one for a record's sort string, one for the text of a generic
 * reference and one for a list of manual locators. Each builds its widgets on the first call of
 * view(), shows them through showPopover() and keeps the edited value in a member that the widget
 * signals update. The first two finish by their Set button or by the popover hiding, the locators
 * by hiding alone, and just the first outcome is reported. The destructors shut that reporting
 * path before they let go of the view.
 */
#include "app/index/TQIndexRecordPopovers.h"

#include "app/index/IndexTr.h"

#include "app/controls/TQPopover.h"
#include "app/views/TQHooterView.h"

#include "model/content/TQIndexEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <QComboBox>
#include <QDataStream>
#include <QDrag>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QUuid>
#include <QVBoxLayout>

namespace kavrit {

namespace {

// Shows the view once in a new popover at the anchor's bounds.
std::unique_ptr<TQPopover> showPopover(QWidget* view, QWidget* anchor, std::function<void()> abort) {
    auto popover = std::make_unique<TQPopover>();
    popover->setContentView(view);
    // The popover is its own context object, so the connection ends with it. The callback captures
    // the editor, which is why releaseView() has to cut it when the editor goes first.
    QObject::connect(popover.get(), &TQPopover::hidden, popover.get(), std::move(abort));
    popover->setParentView(anchor);
    popover->setRectInParent(QRectF(anchor->rect()));
    popover->show();
    return popover;
}

// Called from the destructors. Dropping every connection to hidden keeps a popover that hides
// while being torn down from calling into an editor already half destroyed.
void releaseView(std::unique_ptr<TQPopover>& popover, QPointer<QWidget>& view) {
    if (popover)
        QObject::disconnect(popover.get(), &TQPopover::hidden, nullptr, nullptr);
    else
        delete view.data();  // never shown: no popover window took it
}

}  // namespace

// ---- Sort string

TQIndexRecordSortStringEditController::TQIndexRecordSortStringEditController() = default;

// Emptying the completion first means that destruction is never reported as an outcome.
TQIndexRecordSortStringEditController::~TQIndexRecordSortStringEditController() {
    completion_ = {};
    releaseView(popover_, view_);
}

QWidget* TQIndexRecordSortStringEditController::view() {
    if (view_) return view_;
    view_ = new QWidget;
    view_->setObjectName(QStringLiteral("IndexRecordSortStringEdit"));
    auto* layout = new QVBoxLayout(view_);
    nameRadio_ = new QRadioButton(IndexTr::tr("Use record name"), view_);
    customRadio_ = new QRadioButton(IndexTr::tr("Use custom sort string:"), view_);
    customField_ = new QLineEdit(view_);
    auto* description =
        new QLabel(IndexTr::tr("The index is sorted by this text instead of the record's name."), view_);
    description->setWordWrap(true);
    setButton_ = new QPushButton(IndexTr::tr("Set"), view_);
    setButton_->setAutoDefault(false);
    for (QWidget* w : std::initializer_list<QWidget*>{nameRadio_, customRadio_, customField_, description})
        layout->addWidget(w);
    layout->addWidget(setButton_, 0, Qt::AlignRight);
    // The signals used here, clicked and textEdited, come from the user and not from setChecked()
    // or setText(), so adjust() can write to the widgets without setting off these handlers.
    connect(nameRadio_, &QRadioButton::clicked, this, [this] { useRecordName(); });
    connect(customRadio_, &QRadioButton::clicked, this, [this] { useCustom(); });
    connect(customField_, &QLineEdit::textEdited, this, [this](const QString& t) { customTextChanged(t); });
    connect(setButton_, &QPushButton::clicked, this, [this] { set(); });
    view_->resize(260, 150);
    return view_;
}

void TQIndexRecordSortStringEditController::showForView(QWidget* anchor, const QString& originalString,
                                                        std::optional<QString> overrideString, Completion completion) {
    // A second call while the popover exists changes nothing, and the completion passed with it is
    // dropped uncalled.
    if (popover_ || !anchor) return;
    originalString_ = originalString;
    overrideString_ = std::move(overrideString);
    completion_ = std::move(completion);
    // The widgets must exist before adjust() writes to them.
    view();
    adjust();
    popover_ = showPopover(view_, anchor, [this] { complete(std::nullopt); });
}

// An absent override and an empty one differ: absent checks the name radio and disables the field,
// while an empty string checks the custom radio and leaves the field open with Set disabled.
void TQIndexRecordSortStringEditController::adjust() {
    const QSignalBlocker block(customField_);
    nameRadio_->setChecked(!overrideString_);
    customRadio_->setChecked(bool(overrideString_));
    customField_->setEnabled(bool(overrideString_));
    customField_->setText(overrideString_.value_or(QString()));
    adjustSetButton();
}

// No override enables Set, "" disables it and "a" enables it. Nothing is trimmed, so a single
// space counts as text.
void TQIndexRecordSortStringEditController::adjustSetButton() {
    setButton_->setEnabled(!overrideString_ || !overrideString_->isEmpty());
}

void TQIndexRecordSortStringEditController::useRecordName() {
    overrideString_.reset();
    adjust();
}

// Each click starts again from the original string, replacing a custom text typed before.
void TQIndexRecordSortStringEditController::useCustom() {
    overrideString_ = originalString_;
    adjust();
    // This has to follow adjust(), which enables the field; a disabled widget does not take the
    // focus.
    customField_->setFocus();
    customField_->selectAll();
}

// Only the button is adjusted, because a full adjust() would set the text again and throw the
// cursor to the end at each keystroke.
void TQIndexRecordSortStringEditController::customTextChanged(const QString& text) {
    overrideString_ = text;
    adjustSetButton();
}

void TQIndexRecordSortStringEditController::set() {
    if (!setButton_->isEnabled()) return;
    // Choosing the record name reports the original string itself, since an empty optional already
    // means that the popover was dismissed.
    complete(overrideString_.value_or(originalString_));
}

// The completion is moved out before it is called. If it closes the popover, the hidden signal
// comes back here, finds nothing and is ignored, so Set followed by hiding reports once.
void TQIndexRecordSortStringEditController::complete(std::optional<QString> result) {
    if (const Completion block = std::exchange(completion_, {})) block(std::move(result));
}

// ---- Generic reference

TQGenericIndexRecordReferenceEditPopover::TQGenericIndexRecordReferenceEditPopover()
    : genericText_(AttributedString::make(QString(QChar(TQEndOfTextCharacter)))) {}

TQHooterView* TQGenericIndexRecordReferenceEditPopover::textField() { return view() ? textField_.data() : nullptr; }

// The order matters: completed_ silences complete(), the field forgets its owner while it still
// exists, and only then may releaseView() delete the view with the field in it.
TQGenericIndexRecordReferenceEditPopover::~TQGenericIndexRecordReferenceEditPopover() {
    completed_ = true;
    if (textField_) textField_->setOwner(nullptr);
    releaseView(popover_, view_);
}

// Null becomes the lone end-of-text character, as in the constructor, so showForView() can
// dereference the text. The field itself is filled only there, so the text must be set before
// showing.
void TQGenericIndexRecordReferenceEditPopover::setGenericText(Ref<const AttributedString> text) {
    genericText_ = text ? std::move(text) : AttributedString::make(QString(QChar(TQEndOfTextCharacter)));
}

QWidget* TQGenericIndexRecordReferenceEditPopover::view() {
    if (view_) return view_;
    view_ = new QWidget;
    view_->setObjectName(QStringLiteral("GenericIndexRecordReferenceEditPopover"));
    auto* layout = new QVBoxLayout(view_);
    textField_ = new TQHooterView(view_);
    textField_->setFlags({.allowEditingCharacterAttributes = true,
                          .partialCharacterAttributes = true,
                          .allowEditingParagraphAttributes = false,
                          .allowNormalInlines = false,
                          .allowCustomInlines = false,
                          .allowMultipleParagraphs = false,
                          .tabMovesToNextField = true,
                          .singleLine = true});
    textField_->setMinimumSize(240, 22);
    textField_->setEnabled(true);
    textField_->setOwner(this);
    layout->addWidget(textField_);
    setButton_ = new QPushButton(IndexTr::tr("Set"), view_);
    setButton_->setAutoDefault(false);
    layout->addWidget(setButton_, 0, Qt::AlignRight);
    connect(setButton_, &QPushButton::clicked, this, [this] { set(); });
    view_->resize(270, 80);
    return view_;
}

void TQGenericIndexRecordReferenceEditPopover::showForView(QWidget* anchor) {
    if (popover_ || !anchor) return;
    view();
    textField_->setText(*genericText_);
    adjustButton();
    popover_ = showPopover(view_, anchor, [this] { complete(false); });
    popover_->setAllowPaletteClicks(true);
    textField_->setFocus();
}

void TQGenericIndexRecordReferenceEditPopover::hooterViewTextDidChange(TQHooterView& field) {
    genericText_ = field.getText();
    adjustButton();
}

void TQGenericIndexRecordReferenceEditPopover::adjustButton() {
    // The end-of-text character counts: empty text has length 1 and disables Set, one typed letter
    // makes it 2 and enables it.
    setButton_->setEnabled(genericText_ && genericText_->length() > 1);
}

void TQGenericIndexRecordReferenceEditPopover::set() {
    if (setButton_->isEnabled()) complete(true);
}

// The flag is set before the signal goes out, so a popover hidden in response to completed(true)
// does not add a completed(false).
void TQGenericIndexRecordReferenceEditPopover::complete(bool set) {
    if (!std::exchange(completed_, true)) emit completed(set);
}

// ---- Manual locators

namespace {

// Replaces the item dragging of QTableWidget, which would move cells and leave the locator list
// behind. The drag carries a row number, and the drop changes the list through the popover, which
// then refills the table.
class LocatorsTable final : public QTableWidget {
    Q_OBJECT

public:
    LocatorsTable(TQManualLocatorsPopover& popover, QWidget* parent) : QTableWidget(0, 2, parent), popover_(popover) {
        setAcceptDrops(true);
        setDragEnabled(true);
        setDropIndicatorShown(true);
        setSelectionMode(SingleSelection);
        setSelectionBehavior(SelectRows);
    }

protected:
    void startDrag(Qt::DropActions) override {
        const int row = currentRow();
        if (row < 0) return;
        auto* drag = new QDrag(this);
        // QDrag takes ownership of the data, hence the release().
        drag->setMimeData(popover_.dragDataForRow(std::size_t(row)).release());
        // The result is not needed: the drop has already reordered the list, so no source row is
        // left to remove.
        drag->exec(Qt::MoveAction);
    }
    void dragEnterEvent(QDragEnterEvent* event) override {
        if (popover_.draggedRow(*event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (popover_.draggedRow(*event->mimeData()))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent* event) override {
        const std::optional<std::size_t> from = popover_.draggedRow(*event->mimeData());
        if (!from) return event->ignore();
        const QPoint at = event->position().toPoint();
        // The target is a gap between rows, counted before the move. The upper half of row 2 gives
        // 2, its lower half gives 3, and the space below the last row, where rowAt() returns -1,
        // gives the row count.
        int to = rowAt(at.y());
        if (to < 0)
            to = rowCount();
        else if (at.y() > visualRect(model()->index(to, 0)).center().y())
            ++to;
        popover_.moveLocator(*from, std::size_t(to));
        event->acceptProposedAction();
    }

private:
    TQManualLocatorsPopover& popover_;
};

}  // namespace

// The random token marks this popover's drags, so a row number from another popover's table is
// refused.
TQManualLocatorsPopover::TQManualLocatorsPopover() : token_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

TQManualLocatorsPopover::~TQManualLocatorsPopover() {
    completed_ = true;
    releaseView(popover_, view_);
}

void TQManualLocatorsPopover::setLocators(TQIndexManualLocatorList locators) {
    locators_ = std::move(locators);
    // Without a view the list is just stored; view() fills the table from it when built.
    if (view_) reload();
}

QWidget* TQManualLocatorsPopover::view() {
    if (view_) return view_;
    view_ = new QWidget;
    view_->setObjectName(QStringLiteral("ManualLocatorsPopover"));
    auto* layout = new QVBoxLayout(view_);
    table_ = new LocatorsTable(*this, view_);
    table_->setHorizontalHeaderLabels({IndexTr::tr("Type"), IndexTr::tr("Locator")});
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->hide();
    layout->addWidget(table_, 1);
    auto* buttons = new QHBoxLayout;
    addButton_ = new QPushButton(QStringLiteral("+"), view_);
    deleteButton_ = new QPushButton(QStringLiteral("\u2212"), view_);
    addButton_->setToolTip(IndexTr::tr("Add Locator"));
    deleteButton_->setToolTip(IndexTr::tr("Delete Locator"));
    for (QPushButton* b : {addButton_, deleteButton_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(addButton_, &QPushButton::clicked, this, [this] { addLocator(); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { deleteSelectedLocator(); });
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { adjustButtons(); });
    connect(table_, &QTableWidget::cellChanged, this, [this](int row, int column) { cellEdited(row, column); });
    view_->resize(280, 200);
    reload();
    return view_;
}

void TQManualLocatorsPopover::showForView(QWidget* anchor) {
    if (popover_ || !anchor) return;
    view();
    popover_ = showPopover(view_, anchor, [this] {
        // An open cell editor is committed before the popover reports.
        table_->setCurrentIndex(QModelIndex());
        // No result is passed, because edits go into the list as they are made. Clearing the
        // current cell comes first so that cellEdited() has stored the last text by now.
        if (!std::exchange(completed_, true)) emit completed();
    });
}

void TQManualLocatorsPopover::reload() {
    // Filling cells emits cellChanged; the counter makes cellEdited() ignore it.
    ++reloading_;
    table_->setRowCount(int(locators_.size()));
    for (std::size_t row = 0; row < locators_.size(); ++row) {
        auto* type = new QComboBox;
        for (const TQIndexMarkType* t : TQIndexMarkType::allInstances())
            type->addItem(t->stringDescription(), t->value());
        const TQIndexMarkType* current = locators_[row]->type();
        // A missing type is looked up as 0, and a value not found gives -1, which becomes entry 0.
        // This affects the display only; the locator keeps its type until the user picks one.
        type->setCurrentIndex(std::max(0, type->findData(current ? current->value() : 0)));
        connect(type, &QComboBox::activated, this, [this, type] {
            // The row is looked up when the choice is made, so a box no longer in the table
            // changes nothing.
            for (int r = 0; r < table_->rowCount(); ++r)
                if (table_->cellWidget(r, 0) == type && std::size_t(r) < locators_.size()) {
                    // Locators are shared as const, so an edit replaces the entry with a new one
                    // that keeps the other value.
                    locators_[std::size_t(r)] = makeRef<TQIndexManualLocator>(
                        TQIndexMarkType::indexMarkTypeWithValue(type->currentData().toInt()),
                        locators_[std::size_t(r)]->content());
                }
        });
        table_->setCellWidget(int(row), 0, type);
        table_->setItem(int(row), 1, new QTableWidgetItem(locators_[row]->content()));
    }
    --reloading_;
    adjustButtons();
}

void TQManualLocatorsPopover::cellEdited(int row, int column) {
    if (reloading_ || column != 1 || row < 0 || std::size_t(row) >= locators_.size()) return;
    const Ref<const TQIndexManualLocator>& old = locators_[std::size_t(row)];
    // The reference old points into the slot being assigned, which works because the new locator
    // is complete before the assignment.
    locators_[std::size_t(row)] = makeRef<TQIndexManualLocator>(old->type(), table_->item(row, 1)->text());
}

void TQManualLocatorsPopover::adjustButtons() {
    // The current row counts even when unselected, since deleteSelectedLocator() goes by the
    // current row.
    deleteButton_->setEnabled(!table_->selectedItems().isEmpty() || table_->currentRow() >= 0);
}

void TQManualLocatorsPopover::addLocator() {
    // Builds the table if needed, as reload() and the editing below use it.
    view();
    locators_.push_back(makeRef<TQIndexManualLocator>(nullptr, QString()));
    reload();
    const int row = int(locators_.size()) - 1;
    table_->setCurrentCell(row, 1);
    table_->editItem(table_->item(row, 1));
}

void TQManualLocatorsPopover::deleteSelectedLocator() {
    const int row = table_->currentRow();
    if (row < 0 || std::size_t(row) >= locators_.size()) return;
    locators_.erase(locators_.begin() + row);
    reload();
}

// Moves a locator to the gap before index to, counted with the moved one still in place. With A B
// C D, moving 1 to 3 removes B, lowers the target to 2 and gives A C B D; moving 3 to 1 gives A D
// B C. The gaps on either side of the row, from and from + 1, change nothing and return false.
bool TQManualLocatorsPopover::moveLocator(std::size_t from, std::size_t to) {
    if (from >= locators_.size() || to > locators_.size() || to == from || to == from + 1) return false;
    // A counted copy, not a reference, because erase() overwrites or ends this slot.
    const Ref<const TQIndexManualLocator> moved = locators_[from];
    locators_.erase(locators_.begin() + std::ptrdiff_t(from));
    const std::size_t at = to < from ? to : to - 1;
    locators_.insert(locators_.begin() + std::ptrdiff_t(at), moved);
    if (view_) {
        reload();
        table_->selectRow(int(at));
    }
    return true;
}

std::unique_ptr<QMimeData> TQManualLocatorsPopover::dragDataForRow(std::size_t row) const {
    auto data = std::make_unique<QMimeData>();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // draggedRow() must read the same types in the same order; quint64 fixes the width of the row.
    out << token_ << quint64(row);
    data->setData(TQManualLocatorDragType, bytes);
    return data;
}

std::optional<std::size_t> TQManualLocatorsPopover::draggedRow(const QMimeData& data) const {
    if (!data.hasFormat(TQManualLocatorDragType)) return std::nullopt;
    QDataStream in(data.data(TQManualLocatorDragType));
    QString token;
    quint64 row = 0;
    in >> token >> row;
    // Refuses truncated data, a foreign token and a row past the end of the list as it is now,
    // which may be shorter than when the drag began.
    if (in.status() != QDataStream::Ok || token != token_ || row >= locators_.size()) return std::nullopt;
    return std::size_t(row);
}

}  // namespace kavrit

#include "TQIndexRecordPopovers.moc"
