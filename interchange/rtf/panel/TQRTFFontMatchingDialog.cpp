/*
 * Builds and runs the modal dialog in which a user picks a replacement for the fonts of an RTF
 * document. A choice in a combo box or the check box reaches familyChosen(), faceChosen() or
 * defaultToggled(), which changes the selected row and then refills the table and the controls
 * from the rows, so the rows decide what is shown. The dialog edits the caller's vector in place
 * through a reference. runModal() therefore gives it a copy and moves that back only after OK.
 * bindRTFFontPanelHooks() makes the panel reachable through its hook.
 */
#include "interchange/rtf/panel/TQRTFFontMatchingDialog.h"

#include "shaping/TQFontManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kavrit {

namespace {

QString panelText(const char* text) { return QCoreApplication::translate("RTFFontMatchingPanel", text); }

QString familyOf(const TQRTFFontMatchingRow& row) {
    return row.font ? row.font->family().value_or(QString()) : QString();
}
QString faceOf(const TQRTFFontMatchingRow& row) { return row.font ? row.font->face().value_or(QString()) : QString(); }

// Families without a "familyName" string are skipped, so an index in this list need not match one
// in the system list.
QStringList familyNames() {
    QStringList names;
    for (const Ref<const Dictionary>& family : TQFontManager::fontManager().systemFontList())
        if (const auto* name = family->valueForKey<String>(QStringLiteral("familyName"))) names << name->string();
    return names;
}

// Gives an empty list for a family the font manager does not know. Members that are not
// dictionaries or have no "faceName" are skipped.
QStringList faceNames(const QString& family) {
    QStringList names;
    const Ref<const Dictionary> dictionary = TQFontManager::fontManager().getFamilyDictionary(family);
    const auto* members = dictionary ? dictionary->valueForKey<Array>(QStringLiteral("familyMembers")) : nullptr;
    if (!members) return names;
    for (const ObjectRef& member : *members)
        if (const auto* face = objectCast<const Dictionary>(member.get()))
            if (const auto* name = face->valueForKey<String>(QStringLiteral("faceName"))) names << name->string();
    return names;
}

}  // namespace

// Keeps a reference to rows, so the vector must outlive the dialog.
TQRTFFontMatchingDialog::TQRTFFontMatchingDialog(std::vector<TQRTFFontMatchingRow>& rows, QWidget* parent)
    : QDialog(parent), rows_(rows), table_(new QTableWidget(this)), familyPopup_(new QComboBox(this)),
      facePopup_(new QComboBox(this)),
      makeDefaultCheckbox_(new QCheckBox(panelText("Use as default for this font"), this)) {
    setObjectName(QStringLiteral("RTFFontMatchingPanel"));
    setWindowTitle(panelText("RTF Font Matching"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(panelText("Choose the fonts that replace the fonts of the RTF document."), this));
    table_->setColumnCount(2);
    table_->setHorizontalHeaderLabels({panelText("Font in Document"), panelText("Replaced With")});
    // The visible titles are translated, so the fixed key in UserRole is what identifies a column
    // in any language.
    table_->horizontalHeaderItem(0)->setData(Qt::UserRole, QStringLiteral("name"));
    table_->horizontalHeaderItem(1)->setData(Qt::UserRole, QStringLiteral("replace"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->hide();
    layout->addWidget(table_);
    auto* form = new QFormLayout;
    form->addRow(panelText("Family:"), familyPopup_);
    form->addRow(panelText("Face:"), facePopup_);
    layout->addLayout(form);
    layout->addWidget(makeDefaultCheckbox_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton_ = buttons->button(QDialogButtonBox::Ok);
    cancelButton_ = buttons->button(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    // The families are filled in once, before adjustToTableSelection() searches them; the faces
    // are refilled there because they depend on the family.
    familyPopup_->addItems(familyNames());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { adjustToTableSelection(); });
    // activated, like clicked below, reports user actions and not setCurrentIndex() or
    // setChecked(), so filling the controls does not edit a row.
    connect(familyPopup_, &QComboBox::activated, this, [this] { familyChosen(); });
    connect(facePopup_, &QComboBox::activated, this, [this] { faceChosen(); });
    connect(makeDefaultCheckbox_, &QCheckBox::clicked, this, [this] { defaultToggled(); });
    reloadTable();
    // The names and the column's title whole; the replacements take the rest.
    table_->resizeColumnToContents(0);
    adjustToTableSelection();
}

// Existing items are updated in place rather than replaced, which keeps the selection that the
// handlers read again right after this call.
void TQRTFFontMatchingDialog::reloadTable() {
    table_->setRowCount(static_cast<int>(rows_.size()));
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const TQRTFFontMatchingRow& row = rows_[i];
        const QString cells[] = {row.name, QStringLiteral("%1 %2").arg(familyOf(row), faceOf(row))};
        for (int column = 0; column < 2; ++column) {
            auto* item = table_->item(static_cast<int>(i), column);
            if (!item) {
                item = new QTableWidgetItem;
                table_->setItem(static_cast<int>(i), column, item);
            }
            item->setText(cells[column]);
            QFont font = item->font();
            font.setBold(row.isDefault());
            item->setFont(font);
            // The flag is set for a name that was not found, so true gives red.
            item->setForeground(row.nameMatched ? QBrush(Qt::red) : QBrush(Qt::black));
        }
    }
}

// Returns a pointer into rows_, good until the vector is resized, or nullptr with no selection.
// Whole rows are selected, one at a time, so the first item is enough to tell the row.
TQRTFFontMatchingRow* TQRTFFontMatchingDialog::selectedRow() const {
    const QList<QTableWidgetItem*> selected = table_->selectedItems();
    if (selected.isEmpty()) return nullptr;
    const int row = selected.front()->row();
    return row >= 0 && static_cast<std::size_t>(row) < rows_.size() ? &rows_[static_cast<std::size_t>(row)] : nullptr;
}

void TQRTFFontMatchingDialog::adjustToTableSelection() {
    adjusting_ = true;
    TQRTFFontMatchingRow* row = selectedRow();
    if (row) {
        // findText() gives -1 for a family that is not installed, which leaves the box without a
        // current entry instead of showing a wrong one.
        familyPopup_->setCurrentIndex(familyPopup_->findText(familyOf(*row)));
        facePopup_->clear();
        facePopup_->addItems(faceNames(familyOf(*row)));
        facePopup_->setCurrentIndex(facePopup_->findText(faceOf(*row)));
        makeDefaultCheckbox_->setChecked(row->isDefault());
    } else {
        // With no row selected the disabled boxes still show the first family and its first face,
        // or nothing if the lists are empty.
        familyPopup_->setCurrentIndex(familyPopup_->count() > 0 ? 0 : -1);
        facePopup_->clear();
        facePopup_->addItems(faceNames(familyPopup_->currentText()));
        facePopup_->setCurrentIndex(facePopup_->count() > 0 ? 0 : -1);
        makeDefaultCheckbox_->setChecked(false);
    }
    familyPopup_->setEnabled(row);
    facePopup_->setEnabled(row);
    makeDefaultCheckbox_->setEnabled(row);
    adjusting_ = false;
}

void TQRTFFontMatchingDialog::familyChosen() {
    TQRTFFontMatchingRow* row = selectedRow();
    if (adjusting_ || !row) return;
    row->chooseFamily(familyPopup_->currentText());
    reloadTable();
    adjustToTableSelection();
}

void TQRTFFontMatchingDialog::faceChosen() {
    TQRTFFontMatchingRow* row = selectedRow();
    if (adjusting_ || !row) return;
    // The family goes along because a face name such as "Bold" occurs in many families.
    row->chooseFace(familyPopup_->currentText(), facePopup_->currentText());
    reloadTable();
    adjustToTableSelection();
}

void TQRTFFontMatchingDialog::defaultToggled() {
    TQRTFFontMatchingRow* row = selectedRow();
    if (adjusting_ || !row) return;
    row->toggleDefault();
    reloadTable();
    adjustToTableSelection();
}

bool TQRTFFontMatchingDialogPanel::runModal(std::vector<TQRTFFontMatchingRow>& rows) {
    // The cast also gives null for a plain QCoreApplication or no application at all, where
    // widgets cannot be created.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    // The rows change only when the user confirms.
    std::vector<TQRTFFontMatchingRow> edited = rows;
    TQRTFFontMatchingDialog dialog(edited);
    if (dialog.exec() != QDialog::Accepted) return false;
    rows = std::move(edited);
    return true;
}

void bindRTFFontPanelHooks() {
    // Static because the hook is given its address, which must stay valid after this function
    // returns.
    static TQRTFFontMatchingDialogPanel panel;
    TQRTFFontMatchingPanelHook().bind(&panel);
}

}  // namespace kavrit
