/*
 * Edits one index mark in a popover and reports the outcome through a single completed() signal.
 * showInParent() builds the view on demand, fills it from the mark set beforehand and shows it;
 * when the popover hides, markFromUI() turns the controls back into a mark. Delete and abort
 * report their own outcome first and dismiss the popover afterwards, and complete() lets the first
 * report through and drops later ones.
 */
#include "app/index/TQEditIndexMarkPopover.h"

#include "app/index/IndexTr.h"

#include "app/controls/TQPopover.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kavrit {

namespace {

constexpr std::int32_t kParagraphScope = 1;

template <class E>
void fillPopup(QComboBox& popup) {
    for (const E* value : E::allInstances()) popup.addItem(value->stringDescription(), value->value());
}

void selectValue(QComboBox& popup, std::int32_t value) {
    // The blocker keeps a selection made by code from running markScopeChosen(), which treats a
    // change as the user's choice. A value the popup does not list falls back to the first entry.
    const QSignalBlocker block(&popup);
    const int at = popup.findData(value);
    popup.setCurrentIndex(at < 0 ? 0 : at);
}

}  // namespace

TQEditIndexMarkPopover::TQEditIndexMarkPopover() = default;

TQEditIndexMarkPopover::~TQEditIndexMarkPopover() {
    // Nothing may be reported from here on. The popover member is destroyed after this body, so
    // its hidden handler is disconnected as well; it would otherwise read the controls of a
    // half-destroyed object. Without a popover nothing has taken the view, so it is deleted here.
    completed_ = true;
    if (popover_)
        QObject::disconnect(popover_.get(), &TQPopover::hidden, nullptr, nullptr);
    else
        delete view_.data();
}

QWidget* TQEditIndexMarkPopover::view() {
    if (view_) return view_;
    view_ = new QWidget;
    view_->setObjectName(QStringLiteral("EditIndexMarkPopover"));
    auto* layout = new QVBoxLayout(view_);
    picker_ = new TQIndexRecordPickerController(view_);
    picker_->setOwner(this);
    layout->addWidget(picker_, 1);
    auto* separator = new QFrame(view_);
    separator->setFrameShape(QFrame::HLine);
    layout->addWidget(separator);
    // The mnemonics keep clear of the document window's menus, whose shortcuts reach this window.
    auto* form = new QFormLayout;
    typePopup_ = new QComboBox(view_);
    typePopup_->setObjectName(QStringLiteral("markTypePopup"));
    fillPopup<TQIndexMarkType>(*typePopup_);
    form->addRow(IndexTr::tr("&Type:"), typePopup_);
    scopePopup_ = new QComboBox(view_);
    scopePopup_->setObjectName(QStringLiteral("markScopePopup"));
    fillPopup<TQIndexMarkScope>(*scopePopup_);
    form->addRow(IndexTr::tr("S&cope:"), scopePopup_);
    countField_ = new QSpinBox(view_);
    countField_->setObjectName(QStringLiteral("scopeParagraphCountField"));
    // The range reaches below 1 because the other scopes show 0 here, and because a step down from
    // 1 must arrive in scopeCountChanged() as 0 to be put back to 1.
    countField_->setRange(-9999, 9999);
    form->addRow(IndexTr::tr("Cou&nt:"), countField_);
    prefixField_ = new QLineEdit(view_);
    prefixField_->setObjectName(QStringLiteral("prefixField"));
    form->addRow(IndexTr::tr("Prefi&x:"), prefixField_);
    suffixField_ = new QLineEdit(view_);
    suffixField_->setObjectName(QStringLiteral("suffixField"));
    form->addRow(IndexTr::tr("S&uffix:"), suffixField_);
    layout->addLayout(form);
    deleteButton_ = new QPushButton(IndexTr::tr("&Delete"), view_);
    deleteButton_->setObjectName(QStringLiteral("deleteButton"));
    deleteButton_->setAutoDefault(false);
    layout->addWidget(deleteButton_, 0, Qt::AlignRight);

    // Connected after the popups are filled: the first addItem() already changes the current
    // index, and markScopeChosen() needs the count field, which does not exist at that time.
    connect(scopePopup_, &QComboBox::currentIndexChanged, this, [this] { markScopeChosen(); });
    connect(countField_, &QSpinBox::valueChanged, this, [this](int value) { scopeCountChanged(value); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { deleteAction(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), view_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { abort(); });
    view_->resize(300, 420);
    return view_;
}

void TQEditIndexMarkPopover::showInParent(QWidget* parentView, const QRectF& rectInParent) {
    if (popover_ || !parentView) return;
    view();
    if (indexMark_) adjustToMark(*indexMark_);
    popover_ = std::make_unique<TQPopover>();
    popover_->setContentView(view_);
    connect(popover_.get(), &TQPopover::hidden, this, [this] {
        // A close without a picked record (the filter hid it) changes nothing: only Delete
        // removes the mark.
        Ref<const TQIndexMark> mark = markFromUI();
        // Read before the mark is moved from; afterwards the reference could no longer tell
        // whether there was one.
        const bool apply = bool(mark);
        complete(std::move(mark), apply);
    });
    popover_->setParentView(parentView);
    popover_->setRectInParent(rectInParent);
    popover_->show();
    // Named for the window system (and the end-to-end cases); the popover has no title bar.
    if (QWidget* window = popover_->window()) window->setWindowTitle(IndexTr::tr("Index Mark"));
    picker_->textFilterField()->setFocus();
}

void TQEditIndexMarkPopover::adjustToMark(const TQIndexMark& mark) {
    view();
    adjusting_ = true;
    const Ref<const TQSoupModelObject> found = soup_ ? soup_->modelObjectForKey(mark.recordID()) : nullptr;
    picker_->setDocumentIndexes(documentIndexes_);
    picker_->setTargetRecord(refCast<const TQIndexRecord>(found));
    picker_->reload();
    selectValue(*typePopup_, mark.type() ? mark.type()->value() : 0);
    selectValue(*scopePopup_, mark.scope() ? mark.scope()->value() : 0);
    adjustScopeSizeFieldsToValue(std::int64_t(mark.scopeSize()));
    adjustScopeSizeFieldsToScopeType();
    prefixField_->setText(mark.prefix().value_or(QString()));
    suffixField_->setText(mark.suffix().value_or(QString()));
    adjusting_ = false;
}

Ref<const TQIndexMark> TQEditIndexMarkPopover::markFromUI() const {
    const Ref<const TQIndexRecord> record = picker_ ? picker_->pickedIndexRecord() : nullptr;
    if (!record) return nullptr;
    const auto optionalText = [](const QLineEdit* field) {
        const QString text = field->text();
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    };
    // The unique identification comes from the mark given to setIndexMark(), not from one passed
    // to adjustToMark(). The count is clamped before the cast, since -1 as an unsigned 64-bit
    // number would become 18446744073709551615. Empty prefix and suffix fields become none, the
    // reverse of the value_or() in adjustToMark().
    return makeRef<TQIndexMark>(
        record->soupKey(), indexMark_ ? std::optional<QString>(indexMark_->uniqueIdentification()) : std::nullopt,
        TQIndexMarkType::indexMarkTypeWithValue(typePopup_->currentData().toInt()),
        TQIndexMarkScope::indexMarkScopeWithValue(scopePopup_->currentData().toInt()),
        std::uint64_t(std::max(0, countField_->value())), optionalText(prefixField_), optionalText(suffixField_));
}

void TQEditIndexMarkPopover::adjustScopeSizeFieldsToValue(std::int64_t value) {
    // Blocked so that writing 0 for a scope without a count does not reach scopeCountChanged(),
    // which would turn it into 1.
    const QSignalBlocker block(countField_);
    countField_->setValue(int(value));
}

void TQEditIndexMarkPopover::adjustScopeSizeFieldsToScopeType() {
    countField_->setEnabled(scopePopup_->currentData().toInt() == kParagraphScope);
}

void TQEditIndexMarkPopover::markScopeChosen() {
    if (scopePopup_->currentData().toInt() == kParagraphScope) {
        if (countField_->value() < 1) adjustScopeSizeFieldsToValue(1);
    } else {
        adjustScopeSizeFieldsToValue(0);
    }
    adjustScopeSizeFieldsToScopeType();
}

void TQEditIndexMarkPopover::scopeCountChanged(std::int64_t value) {
    if (value < 1) adjustScopeSizeFieldsToValue(1);
}

void TQEditIndexMarkPopover::deleteAction() {
    // Reported before the dismissal: hiding the popover runs its hidden handler, which would
    // otherwise come first and write the mark from the controls instead of removing it.
    complete(nullptr, true);
    if (popover_) popover_->dismiss();
}

void TQEditIndexMarkPopover::abort() {
    complete(nullptr, false);
    if (popover_) popover_->dismiss();
}

void TQEditIndexMarkPopover::complete(Ref<const TQIndexMark> mark, bool apply) {
    // The flag is set before the signal goes out, so a call that arrives while receivers are still
    // running is dropped too.
    if (!std::exchange(completed_, true)) emit completed(std::move(mark), apply);
}

}  // namespace kavrit
