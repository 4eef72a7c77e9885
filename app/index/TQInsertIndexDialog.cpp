/*
 * Asks in a modal dialog which index to insert and returns it, or null. The popup mirrors the
 * stored index list: each item carries its position in that list, and the selection is mapped back
 * through that position, not through the name.
 */
#include "app/index/TQInsertIndexDialog.h"

#include "app/index/IndexTr.h"

#include "model/content/TQIndex.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavrit {

namespace {

// The name as plain text, without its end-of-text character.
QString plainName(const TQIndex& index) {
    const Ref<const AttributedString> name = index.name();
    QString text = name ? name->string() : QString();
    if (text.endsWith(QChar(0x0003))) text.chop(1);
    return text;
}

}  // namespace

TQInsertIndexDialog::TQInsertIndexDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(IndexTr::tr("Insert Index"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    popup_ = new QComboBox(this);
    popup_->setObjectName(QStringLiteral("indexesPopup"));
    popup_->setMinimumWidth(220);
    form->addRow(IndexTr::tr("Index:"), popup_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    insert_ = buttons->addButton(IndexTr::tr("Insert"), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(QDialogButtonBox::Cancel);
    insert_->setDefault(true);
    layout->addWidget(buttons);
    connect(insert_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

TQInsertIndexDialog::~TQInsertIndexDialog() = default;

void TQInsertIndexDialog::setDocumentIndexes(std::vector<Ref<const TQIndex>> indexes) {
    indexes_ = std::move(indexes);
    buildIndexesPopup();
}

void TQInsertIndexDialog::buildIndexesPopup() {
    popup_->clear();
    // Two indexes may share a name, so the position is what tells their items apart.
    for (std::size_t i = 0; i < indexes_.size(); ++i) popup_->addItem(plainName(*indexes_[i]), qulonglong(i));
}

Ref<const TQIndex> TQInsertIndexDialog::selectedIndex() const {
    const int current = popup_->currentIndex();
    // An empty popup has current index -1, so accepting the dialog with no indexes still gives
    // null.
    if (current < 0) return nullptr;
    const qulonglong at = popup_->itemData(current).toULongLong();
    return at < indexes_.size() ? indexes_[at] : nullptr;
}

Ref<const TQIndex> TQInsertIndexDialog::run() {
    // Rebuilding drops any earlier choice: each run starts on the first index, as a combo box
    // selects the first item added to it when empty.
    buildIndexesPopup();
    popup_->setFocus();
    return exec() == QDialog::Accepted ? selectedIndex() : nullptr;
}

}  // namespace kavrit
