/*
 * Builds the Sort dialog, edits a copy of the sorting options in it, and gives that copy back only
 * when the Sort button was used. The copy in options_ is the truth and the widgets are a view of
 * it: beginEditing loads it and adjust shows it, and most handlers then write one option and rerun
 * the adjusters of the widgets depending on it. The buttons and popups are wired to clicked,
 * idClicked and activated, which Qt emits for the user's actions and not for setChecked or
 * setCurrentIndex, so adjusters do not call handlers back. The word list has no such signal and is
 * guarded by adjusting_ instead.
 */
#include "app/pagesetup/TQSortingDialog.h"

#include "app/pagesetup/PageSetupTr.h"
#include "app/pagesetup/TQPageSetupImages.h"

#include "base/TQValueTypes.h"

#include "model/vocabulary/TQSmallEnums.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace kavrit {

namespace {

// A popup row as data; an item written as {} is a separator.
struct PopupItem {
    const char* title = nullptr;  // null: a separator
    QVariant value;
};

void setupPopup(QComboBox* popup, const std::vector<PopupItem>& items) {
    // Emptied first, so that the unit popup can be filled again for each editing session.
    popup->clear();
    for (const PopupItem& item : items) {
        // A separator takes up an index like any row, which is why handlers read the item's data
        // and not its position: Custom is row 6 of the text units but has the value 7.
        if (!item.title)
            popup->insertSeparator(popup->count());
        else
            popup->addItem(PageSetupTr::tr(item.title), item.value);
    }
}

// The numbers are what options_.sortItemDelimterType stores. Other methods test them directly (1
// for paragraphs, 5 and 6 for tables, 7 for custom), so a change here has to be made there too.
std::vector<PopupItem> unitItems(bool forTable) {
    if (forTable)
        return {{QT_TRANSLATE_NOOP("kavrit::PageSetupTr", "Table rows"), 5},
                {QT_TRANSLATE_NOOP("kavrit::PageSetupTr", "Table columns"), 6}};
    return {{QT_TRANSLATE_NOOP("kavrit::PageSetupTr", "Words"), 0},
            {QT_TRANSLATE_NOOP("kavrit::PageSetupTr", "Paragraphs"), 1},
            {QT_TRANSLATE_NOOP("kavrit::PageSetupTr", "Sections"), 2},
            {QT_TRANSLATE_NOOP("kavrit::PageSetupTr", "Tab delimited items"), 3},
            {QT_TRANSLATE_NOOP("kavrit::PageSetupTr", "Comma delimited items"), 4},
            {},
            {QT_TRANSLATE_NOOP("kavrit::PageSetupTr", "Custom"), 7}};
}

// The item of a string value; -1 when none has it (the separators have none).
int indexOfPrefix(const QComboBox* popup, const QString& prefix) {
    for (int i = 0; i < popup->count(); ++i) {
        const QVariant data = popup->itemData(i);
        // Custom carries an empty string and is passed over, so an empty prefix also yields -1 and
        // the caller turns to indexOfCustomPrefix.
        if (data.isValid() && !data.toString().isEmpty() && data.toString() == prefix) return i;
    }
    return -1;
}

// Valid but empty data marks the Custom item; a separator's data is not valid, which keeps the two
// apart.
int indexOfCustomPrefix(const QComboBox* popup) {
    for (int i = 0; i < popup->count(); ++i)
        if (popup->itemData(i).isValid() && popup->itemData(i).toString().isEmpty()) return i;
    return -1;
}

// A field out of use is emptied, disabled and hidden together. commitSecondaryPrefixField relies
// on the disabled state to tell that its field is not in use.
void showField(QLineEdit* field, bool shown, const QString& text) {
    field->setText(shown ? text : QString());
    field->setEnabled(shown);
    field->setVisible(shown);
}

}  // namespace

// Creates and wires the widgets without showing any options; the unit popup stays empty until
// beginEditing. Widgets are children of the dialog, which deletes them.
TQSortingDialog::TQSortingDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(PageSetupTr::tr("Sort"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    auto* order = new QHBoxLayout;
    ascending_ = new QToolButton(this);
    ascending_->setObjectName(QStringLiteral("sortOrder_ascending"));
    ascending_->setText(PageSetupTr::tr("&Ascending"));
    descending_ = new QToolButton(this);
    descending_->setObjectName(QStringLiteral("sortOrder_descending"));
    descending_->setText(PageSetupTr::tr("&Descending"));
    for (QToolButton* b : {ascending_, descending_}) {
        // The two buttons are in no exclusive group; adjustSortDirection keeps exactly one of them
        // checked.
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        order->addWidget(b);
    }
    order->addStretch();
    form->addRow(PageSetupTr::tr("Order:"), order);
    connect(ascending_, &QToolButton::clicked, this, [this] {
        if (!options_.sortAscending) options_.sortAscending = true;
        // Run even when the order did not change: the click has already toggled the button, and a
        // click on the checked one would otherwise leave neither checked.
        adjustSortDirection();
    });
    connect(descending_, &QToolButton::clicked, this, [this] {
        if (options_.sortAscending) options_.sortAscending = false;
        adjustSortDirection();
    });

    auto* unit = new QHBoxLayout;
    unitPopup_ = new QComboBox(this);
    unitPopup_->setObjectName(QStringLiteral("sortDelimiterPopup"));
    delimiterField_ = new QLineEdit(this);
    delimiterField_->setObjectName(QStringLiteral("sortDelimiterField"));
    delimiterField_->setMaximumWidth(80);
    unit->addWidget(unitPopup_);
    unit->addWidget(delimiterField_);
    unit->addStretch();
    form->addRow(PageSetupTr::tr("Sort by:"), unit);
    connect(unitPopup_, &QComboBox::activated, this, &TQSortingDialog::setUnit);
    connect(delimiterField_, &QLineEdit::editingFinished, this, &TQSortingDialog::commitDelimiterField);

    auto* methods = new QHBoxLayout;
    method_ = new QButtonGroup(this);
    auto* alphabetical = new QRadioButton(PageSetupTr::tr("Alphabetical"), this);
    alphabetical->setObjectName(QStringLiteral("alphabetical"));
    auto* numerical = new QRadioButton(PageSetupTr::tr("Numerical"), this);
    numerical->setObjectName(QStringLiteral("numerical"));
    // The button ids double as the stored sorting method, 0 for alphabetical and 1 for numerical.
    method_->addButton(alphabetical, 0);
    method_->addButton(numerical, 1);
    languagePopup_ = new QComboBox(this);
    languagePopup_->setObjectName(QStringLiteral("sortLanguagePopup"));
    for (const QString& id : languageList()) {
        const QLocale locale(id);
        // An identifier Qt has no locale for comes back as the C locale and is shown as it is.
        // Identifiers that differ only by country, such as en_US and en_GB, get the same title but
        // keep their own data.
        const QString name = locale.language() == QLocale::C ? id : QLocale().languageToString(locale.language());
        languagePopup_->addItem(name.isEmpty() ? id : name, id);
    }
    methods->addWidget(alphabetical);
    methods->addWidget(languagePopup_);
    methods->addWidget(numerical);
    methods->addStretch();
    form->addRow(PageSetupTr::tr("Method:"), methods);
    connect(method_, &QButtonGroup::idClicked, this, &TQSortingDialog::setMethod);
    // No adjuster follows, since no other widget depends on the language.
    connect(languagePopup_, &QComboBox::activated, this,
            [this](int index) { options_.languageIdentifier = languagePopup_->itemData(index).toString(); });

    auto* secondary = new QHBoxLayout;
    secondaryCheckbox_ = new QCheckBox(PageSetupTr::tr("Sort secondary items beginning with"), this);
    secondaryCheckbox_->setObjectName(QStringLiteral("secondarySortCheckbox"));
    prefixPopup_ = new QComboBox(this);
    prefixPopup_->setObjectName(QStringLiteral("secondaryItemPrefixPopup"));
    // The data is the prefix itself. Custom has an empty string instead of no data, so that it can
    // be told from the separator.
    setupPopup(prefixPopup_, {{QT_TRANSLATE_NOOP("kavrit::PageSetupTr", "Tab"), QStringLiteral("\t")},
                              {QT_TRANSLATE_NOOP("kavrit::PageSetupTr", "Space"), QStringLiteral(" ")},
                              {QT_TRANSLATE_NOOP("kavrit::PageSetupTr", "#"), QStringLiteral("#")},
                              {},
                              {QT_TRANSLATE_NOOP("kavrit::PageSetupTr", "Custom"), QString()}});
    prefixField_ = new QLineEdit(this);
    prefixField_->setObjectName(QStringLiteral("secondaryItemPrefixField"));
    prefixField_->setMaximumWidth(80);
    secondary->addWidget(secondaryCheckbox_);
    secondary->addWidget(prefixPopup_);
    secondary->addWidget(prefixField_);
    secondary->addStretch();
    layout->addLayout(secondary);
    connect(secondaryCheckbox_, &QCheckBox::clicked, this, [this](bool on) {
        options_.secondarySortActive = on;
        adjustSecondarySortItems();
    });
    connect(prefixPopup_, &QComboBox::activated, this, &TQSortingDialog::setSecondaryPrefixItem);
    connect(prefixField_, &QLineEdit::editingFinished, this, &TQSortingDialog::commitSecondaryPrefixField);

    ignoreCheckbox_ = new QCheckBox(PageSetupTr::tr("Ignore leading words:"), this);
    ignoreCheckbox_->setObjectName(QStringLiteral("sortIgnoringCheckbox"));
    layout->addWidget(ignoreCheckbox_);
    auto* ignoring = new QHBoxLayout;
    ignoreList_ = new QListWidget(this);
    ignoreList_->setObjectName(QStringLiteral("sortIgnoringList"));
    ignoreList_->setMaximumHeight(90);
    auto* listButtons = new QVBoxLayout;
    addButton_ = new QPushButton(QStringLiteral("+"), this);
    addButton_->setObjectName(QStringLiteral("sortIgnoringListAddButton"));
    // Push buttons in a QDialog are auto-default, so Return could press this one when it has the
    // focus; switched off, Return stays with Sort.
    addButton_->setAutoDefault(false);
    deleteButton_ = new QPushButton(QStringLiteral("\u2212"), this);
    deleteButton_->setObjectName(QStringLiteral("sortIgnoringListDeleteButton"));
    deleteButton_->setAutoDefault(false);
    listButtons->addWidget(addButton_);
    listButtons->addWidget(deleteButton_);
    listButtons->addStretch();
    ignoring->addWidget(ignoreList_);
    ignoring->addLayout(listButtons);
    layout->addLayout(ignoring);
    connect(ignoreCheckbox_, &QCheckBox::clicked, this, [this](bool on) {
        options_.ignoreActive = on;
        adjustSortIgnoring();
    });
    connect(addButton_, &QPushButton::clicked, this, &TQSortingDialog::addIgnoreEntry);
    connect(deleteButton_, &QPushButton::clicked, this, &TQSortingDialog::deleteIgnoreEntry);
    connect(ignoreList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // itemChanged also fires when code changes an item, for instance through setFlags while
        // adjustSortIgnoring refills the list. The flag keeps those calls from being taken for
        // edits. List rows and ignoreList indices match one to one.
        if (!adjusting_) ignoreEntryEdited(ignoreList_->row(item), item->text());
    });

    auto* enclosure = new QHBoxLayout;
    alsoIgnoreCheckbox_ = new QCheckBox(PageSetupTr::tr("Also ignore text enclosed in"), this);
    alsoIgnoreCheckbox_->setObjectName(QStringLiteral("alsoIgnoreCheckbox"));
    alsoIgnorePopup_ = new QComboBox(this);
    alsoIgnorePopup_->setObjectName(QStringLiteral("alsoIgnorePopup"));
    for (const auto& [title, value] :
         std::vector<std::pair<const char*, int>>{{"( )", 0}, {"[ ]", 1}, {"{ }", 2}, {"< >", 3}})
        alsoIgnorePopup_->addItem(QString::fromLatin1(title), value);
    removeEnclosingCheckbox_ = new QCheckBox(PageSetupTr::tr("Remove after sorting"), this);
    removeEnclosingCheckbox_->setObjectName(QStringLiteral("removeEnclosingCheckbox"));
    enclosure->addWidget(alsoIgnoreCheckbox_);
    enclosure->addWidget(alsoIgnorePopup_);
    enclosure->addWidget(removeEnclosingCheckbox_);
    enclosure->addStretch();
    layout->addLayout(enclosure);
    connect(alsoIgnoreCheckbox_, &QCheckBox::clicked, this, &TQSortingDialog::toggleEnclosure);
    connect(alsoIgnorePopup_, &QComboBox::activated, this, [this](int index) {
        // The popup's data is the numeric value of the enclosure type, which is looked up here and
        // stored as a pointer.
        options_.ignoreEnclosure =
            TQIgnoreEnclosureType::ignoreEnclosureTypeWithValue(alsoIgnorePopup_->itemData(index).toInt());
        adjustSortIgnoring();
    });
    connect(removeEnclosingCheckbox_, &QCheckBox::clicked, this, [this](bool on) {
        options_.removeIgnoreEnclosure = on;
        adjustSortIgnoring();
    });

    auto* buttons = new QDialogButtonBox(this);
    sortButton_ = buttons->addButton(PageSetupTr::tr("Sort"), QDialogButtonBox::AcceptRole);
    sortButton_->setObjectName(QStringLiteral("sortButton"));
    sortButton_->setDefault(true);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(buttons);
    connect(sortButton_, &QPushButton::clicked, this, &TQSortingDialog::sortClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Blocks in exec until the dialog closes. Cancel, Escape and closing the window all return
// nullopt, and the caller's options are left unchanged in each case.
std::optional<TQSortingOptions> TQSortingDialog::runDialog(const TQSortingOptions& options, bool forTable,
                                                           QWidget* parent) {
    TQSortingDialog dialog(parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.beginEditing(options, forTable);
    dialog.exec();
    // This is the dialog's own result(), which hides QDialog's integer result code.
    return dialog.result();
}

QStringList TQSortingDialog::languageList() {
    QStringList list;
    for (QString id : QLocale::system().uiLanguages()) {
        // Replaced before the duplicate check, so that en-US and en_US count as one language. The
        // system's order of preference is kept.
        id.replace(u'-', u'_');
        if (!list.contains(id)) list.append(id);
    }
    return list;
}

// Starts a session on a copy of the options. A unit that does not fit the target is replaced: for
// a table all but 6 become 5 (rows), and for text 5 and 6 become 1 (paragraphs), so the popup has
// an item to show.
void TQSortingDialog::beginEditing(const TQSortingOptions& options, bool forTable) {
    options_ = options;
    const std::int32_t unit = options_.sortItemDelimterType;
    if (forTable && unit != 6) options_.sortItemDelimterType = 5;
    if (!forTable && (unit == 5 || unit == 6)) options_.sortItemDelimterType = 1;
    forTable_ = forTable;
    // Cleared each time, so an earlier acceptance does not count for this session.
    finishedOK_ = false;
    // Last, because filling the unit popup reads forTable_ and the corrected unit.
    adjust();
}

std::optional<TQSortingOptions> TQSortingDialog::result() const {
    if (!finishedOK_) return std::nullopt;
    return options_;
}

void TQSortingDialog::adjust() {
    adjustSortDirection();
    adjustSortDelimiterPopup();
    adjustSortDelimiterField();
    // A method other than 0 is shown as numerical. setChecked does not emit idClicked, so
    // setMethod is not called from here.
    method_->button(options_.sortingMethod != 0 ? 1 : 0)->setChecked(true);
    adjustLanguagePopup();
    adjustSecondarySortItems();
    adjustSortIgnoring();
}

void TQSortingDialog::adjustSortDirection() {
    ascending_->setChecked(options_.sortAscending);
    descending_->setChecked(!options_.sortAscending);
    // The chosen order's picture is its highlighted one.
    const bool up = options_.sortAscending;
    ascendingImage_ = up ? QStringLiteral("sort_order_ascendingH") : QStringLiteral("sort_order_ascendingN");
    descendingImage_ = up ? QStringLiteral("sort_order_descendingN") : QStringLiteral("sort_order_descendingH");
    ascending_->setIcon(TQPageSetupButtonIcon(ascendingImage_, QStringLiteral("sort_order_ascendingH")));
    descending_->setIcon(TQPageSetupButtonIcon(descendingImage_, QStringLiteral("sort_order_descendingH")));
}

void TQSortingDialog::adjustSortDelimiterPopup() {
    // Refilled because the items for a table and for text differ.
    setupPopup(unitPopup_, unitItems(forTable_));
    unitPopup_->setCurrentIndex(unitPopup_->findData(options_.sortItemDelimterType));
}

void TQSortingDialog::adjustSortDelimiterField() {
    // The field belongs to unit 7 alone; for the others the custom delimiter stays in options_
    // unseen and is back when Custom is chosen again.
    showField(delimiterField_, options_.sortItemDelimterType == 7, options_.customSortItemDelimiter);
}

void TQSortingDialog::adjustLanguagePopup() {
    // A language that is not in the list gives -1 and a blank popup, while the stored identifier
    // is kept until the user picks another.
    languagePopup_->setCurrentIndex(languagePopup_->findData(options_.languageIdentifier));
    languagePopup_->setEnabled(options_.sortingMethod == 0);
}

// Secondary items exist for paragraphs only; with any other unit this whole row is off.
void TQSortingDialog::adjustSecondarySortItems() {
    const bool paragraphs = options_.sortItemDelimterType == 1;
    secondaryCheckbox_->setEnabled(paragraphs);
    // The display is switched off, not the option: going from paragraphs to words and back brings
    // the tick and the prefix back.
    const bool on = paragraphs && options_.secondarySortActive;
    secondaryCheckbox_->setChecked(on);
    prefixPopup_->setEnabled(on);
    if (!on) {
        prefixPopup_->setCurrentIndex(0);
        showField(prefixField_, false, {});
        return;
    }
    const int index = indexOfPrefix(prefixPopup_, options_.secondarySortPrefix);
    // A prefix of # matches row 2 and hides the field. One of ~ matches nothing, so the popup goes
    // to Custom and the field shows ~.
    prefixPopup_->setCurrentIndex(index >= 0 ? index : indexOfCustomPrefix(prefixPopup_));
    showField(prefixField_, index < 0, options_.secondarySortPrefix);
}

void TQSortingDialog::adjustSortIgnoring() {
    const bool active = options_.ignoreActive;
    ignoreCheckbox_->setChecked(active);
    ignoreList_->setEnabled(active);
    addButton_->setEnabled(active);
    deleteButton_->setEnabled(active);
    // Rebuilding the list sets off itemChanged; the flag has to be up from before the clear until
    // the last item has its flags.
    adjusting_ = true;
    // The items are deleted and made anew, so item pointers, the current row and the selection do
    // not survive this method.
    ignoreList_->clear();
    for (const QString& entry : options_.ignoreList) {
        // Constructed with the list as parent, the item appends itself and is owned by the list.
        auto* item = new QListWidgetItem(entry, ignoreList_);
        item->setFlags(active ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags);
    }
    adjusting_ = false;
    const TQIgnoreEnclosureType* enclosure = options_.ignoreEnclosure;
    alsoIgnoreCheckbox_->setChecked(enclosure != nullptr);
    alsoIgnorePopup_->setEnabled(enclosure != nullptr);
    // No enclosure is a null pointer, shown as the first item of a disabled popup. A value without
    // an item also falls back to the first one.
    alsoIgnorePopup_->setCurrentIndex(enclosure ? std::max(0, alsoIgnorePopup_->findData(enclosure->value())) : 0);
    removeEnclosingCheckbox_->setEnabled(enclosure != nullptr);
    // Shown unticked without an enclosure, though the stored flag is kept and shows again once one
    // is chosen.
    removeEnclosingCheckbox_->setChecked(enclosure != nullptr && options_.removeIgnoreEnclosure);
}

void TQSortingDialog::setUnit(int index) {
    const QVariant value = unitPopup_->itemData(index);
    // Separators have no value, and picking the current unit again changes nothing.
    if (!value.isValid() || value.toInt() == options_.sortItemDelimterType) return;
    options_.sortItemDelimterType = value.toInt();
    const bool custom = options_.sortItemDelimterType == 7;
    // Custom starts with a space, because an empty delimiter is not accepted; an earlier custom
    // delimiter is used again.
    if (custom && options_.customSortItemDelimiter.isEmpty()) options_.customSortItemDelimiter = QStringLiteral(" ");
    adjustSortDelimiterField();
    // Whether the secondary row is available depends on the unit.
    adjustSecondarySortItems();
    if (custom) {
        // Comes after the field has been shown and enabled, so that it can take the focus; with
        // its text selected, typing replaces it.
        delimiterField_->setFocus();
        delimiterField_->selectAll();
    }
}

void TQSortingDialog::commitDelimiterField() {
    // editingFinished also arrives when the field loses the focus because another unit hides it.
    // The unit has been changed by then, so the emptied text is neither read nor beeped at.
    if (options_.sortItemDelimterType != 7) return;
    const QString text = delimiterField_->text();
    if (text.isEmpty())
        TQSystemBeep();
    else
        options_.customSortItemDelimiter = text;
    // Puts the last accepted delimiter back after an empty entry.
    adjustSortDelimiterField();
}

void TQSortingDialog::setMethod(int row) {
    options_.sortingMethod = row == 0 ? 0 : 1;
    // The language popup is enabled for the alphabetical method alone.
    adjustLanguagePopup();
}

void TQSortingDialog::setSecondaryPrefixItem(int index) {
    const QVariant value = prefixPopup_->itemData(index);
    if (!value.isValid()) return;
    const bool custom = value.toString().isEmpty();
    // The placeholder must be neither empty nor one of the listed prefixes, or the adjuster below
    // would select that item instead of Custom and hide the field. Choosing Custom again resets a
    // typed prefix to it.
    options_.secondarySortPrefix = custom ? QStringLiteral("~") : value.toString();
    adjustSecondarySortItems();
    if (custom) {
        prefixField_->setFocus();
        prefixField_->selectAll();
    }
}

void TQSortingDialog::commitSecondaryPrefixField() {
    // showField disables the field when it is not in use; its emptied text must not be taken as an
    // entry.
    if (!prefixField_->isEnabled()) return;
    const QString text = prefixField_->text();
    if (text.isEmpty())
        TQSystemBeep();
    else
        options_.secondarySortPrefix = text;
    // May move the popup as well: typing # as a custom prefix selects the # item and hides the
    // field.
    adjustSecondarySortItems();
}

void TQSortingDialog::addIgnoreEntry() {
    options_.ignoreList.append(QString());
    adjustSortIgnoring();
    // Fetched after the rebuild, which replaced all the items. The editor opened on it reports its
    // text through itemChanged, which ends in ignoreEntryEdited.
    QListWidgetItem* last = ignoreList_->item(ignoreList_->count() - 1);
    ignoreList_->setCurrentItem(last);
    ignoreList_->editItem(last);
}

void TQSortingDialog::deleteIgnoreEntry() {
    // A field or row being typed in is taken first.
    if (QWidget* focus = focusWidget()) focus->clearFocus();
    const int row = ignoreList_->currentRow();
    // The row test comes first because a row of -1 means there is no current item to ask. A
    // current row that is not selected is not deleted.
    if (row < 0 || !ignoreList_->currentItem()->isSelected() || row >= options_.ignoreList.size()) return;
    options_.ignoreList.removeAt(row);
    adjustSortIgnoring();
}

// Turning the option on starts with value 0, the round brackets; the enclosure chosen before it
// was turned off is not remembered.
void TQSortingDialog::toggleEnclosure() {
    options_.ignoreEnclosure =
        options_.ignoreEnclosure ? nullptr : TQIgnoreEnclosureType::ignoreEnclosureTypeWithValue(0);
    adjustSortIgnoring();
}

void TQSortingDialog::ignoreEntryEdited(int row, const QString& text) {
    // Edits are ignored while the list is inactive, and the row is checked against the options
    // before it is used as an index.
    if (!options_.ignoreActive || row < 0 || row >= options_.ignoreList.size()) return;
    if (options_.ignoreList.at(row) != text) options_.ignoreList[row] = text;
}

void TQSortingDialog::sortClicked() {
    // Taking the focus away makes a field being typed in emit editingFinished, so its text reaches
    // options_ before the result is read. Return presses this default button without moving the
    // focus, and the text would be lost otherwise. An empty field beeps and keeps its previous
    // value, and the dialog closes all the same.
    if (QWidget* focus = focusWidget()) focus->clearFocus();
    // Set here and nowhere else, which is what makes result() tell Sort from every other way of
    // closing.
    finishedOK_ = true;
    accept();
}

}  // namespace kavrit
