// The style replace sheet and the document setup sheet.

#include "app/window/TQDocumentSheets.h"

#include "app/window/WindowTr.h"

#include "model/strings/TQAttributeReplaceItem.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQDocumentInfo.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "base/archive/TQColorValue.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kavrit {

namespace {

// The object name is fixed while the title is translated, so the button can be found by name in
// any language. The box owns the button.
QPushButton* addButton(QDialogButtonBox& box, const char* name, const QString& title,
                       QDialogButtonBox::ButtonRole role) {
    QPushButton* button = box.addButton(title, role);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The key under which a replacement dictionary holds its style. chooseReplacement() writes with it
// and adjust() reads with it, so both must go through this function.
const QString& styleKey(TQAttributeReplaceSheet::Side side) {
    return side == TQAttributeReplaceSheet::Side::character ? kCharacterStyleKey : xml_paragraph_style;
}
const QString& secondKey(TQAttributeReplaceSheet::Side side) {
    return side == TQAttributeReplaceSheet::Side::character ? kCharacterStyleVariationKey : xml_direction;
}

// The second popup's values: the eight variations, or the two directions.
const Object* secondValue(TQAttributeReplaceSheet::Side side, int index) {
    // The popup index is used directly as the variation's value, which works because the
    // constructor fills the popup in value order.
    if (side == TQAttributeReplaceSheet::Side::character)
        return TQCharacterStyleVariation::characterStyleVariationWithValue(index);
    // Index 1 is right to left; any other index falls back to left to right.
    return index == 1 ? TQParagraphDirection::rightToLeft() : TQParagraphDirection::leftToRight();
}
// The reverse of secondValue(). A missing value or one of another type gives 0, the first popup
// entry.
int secondIndex(TQAttributeReplaceSheet::Side side, const Object* value) {
    if (side == TQAttributeReplaceSheet::Side::character) {
        const auto* variation = dynamic_cast<const TQCharacterStyleVariation*>(value);
        return variation ? variation->value() : 0;
    }
    // Directions are compared by address, which relies on rightToLeft() handing out one shared
    // instance.
    return value == TQParagraphDirection::rightToLeft() ? 1 : 0;
}

// Gives null without a style set. The result points into the set, so it may be used just as long
// as the set is held.
const TQStyleArray* stylesOf(const TQStyleSet* set, TQAttributeReplaceSheet::Side side) {
    if (!set) return nullptr;
    return &set->stylesOfKind(side == TQAttributeReplaceSheet::Side::character ? TQStyleKind::Character
                                                                               : TQStyleKind::Paragraph);
}

// The source style's summary of one combination.
QString styleSummary(const TQAttributeReplaceItem& item, TQAttributeReplaceSheet::Side side) {
    // The item's actual type picks the branch, not the side. A combination without a style gives
    // an empty summary, and a missing variation counts as variation 0.
    if (const auto* character = dynamic_cast<const TQCharacterAttributeReplaceItem*>(&item)) {
        const auto* style = dynamic_cast<const TQCharacterStyle*>(character->characterStyle());
        const TQCharacterStyleVariation* variation = character->characterStyleVariation();
        return style ? style->summeryForVariation(variation ? variation->value() : 0) : QString();
    }
    (void)side;
    const auto* paragraph = dynamic_cast<const TQParagraphAttributeReplaceItem*>(&item);
    const auto* style = paragraph ? dynamic_cast<const TQParagraphStyle*>(paragraph->paragraphStyle()) : nullptr;
    return style ? style->summery() : QString();
}

}  // namespace

// ---- Style replace

TQAttributeReplaceSheet::TQAttributeReplaceSheet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("attributesReplaceSheet"));
    setWindowTitle(WindowTr::tr("Replace Styles"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // The side's number is both the index into sides_ and the grid column. setCombinations()
    // relies on character being 0 and paragraph being 1.
    for (Side side : {Side::character, Side::paragraph}) {
        Controls& c = sides_[int(side)];
        const QString prefix = side == Side::character ? QStringLiteral("character") : QStringLiteral("paragraph");
        const int column = int(side);
        c.list = new QListWidget(this);
        c.list->setObjectName(prefix + QStringLiteral("CombinationsList"));
        // Several rows can be selected, so one popup choice can apply to many combinations at
        // once.
        c.list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        c.title = new QLabel(this);
        c.title->setObjectName(prefix + QStringLiteral("CombinationTitle"));
        c.combinationDescription = new QPlainTextEdit(this);
        c.combinationDescription->setReadOnly(true);
        c.styleDescription = new QPlainTextEdit(this);
        c.styleDescription->setReadOnly(true);
        c.stylePopup = new QComboBox(this);
        c.stylePopup->setObjectName(prefix + QStringLiteral("StylePopup"));
        c.secondPopup = new QComboBox(this);
        c.secondPopup->setObjectName(side == Side::character ? QStringLiteral("characterStyleVariationPopup")
                                                             : QStringLiteral("paragraphDirectionPopup"));
        if (side == Side::character) {
            // The entries must stay in value order, because secondValue() and secondIndex() treat
            // the popup index as the variation's value.
            for (int v = 0; v < TQCharacterStyle::kVariationCount; ++v)
                c.secondPopup->addItem(TQCharacterStyleVariation::characterStyleVariationWithValue(v)->variationName());
        } else {
            c.secondPopup->addItem(WindowTr::tr("Left to Right"));
            c.secondPopup->addItem(WindowTr::tr("Right to Left"));
        }
        grid->addWidget(c.list, 0, column);
        grid->addWidget(c.title, 1, column);
        grid->addWidget(c.combinationDescription, 2, column);
        grid->addWidget(c.styleDescription, 3, column);
        grid->addWidget(c.stylePopup, 4, column);
        grid->addWidget(c.secondPopup, 5, column);
        // The side is captured by value, since the loop variable is gone when the signal fires.
        connect(c.list, &QListWidget::itemSelectionChanged, this, [this, side] { adjust(side); });
        // activated is sent for user choices but not for setCurrentIndex(). That lets adjust() set
        // the popups without setting off chooseReplacement() again.
        connect(c.stylePopup, &QComboBox::activated, this, [this, side] { chooseReplacement(side); });
        connect(c.secondPopup, &QComboBox::activated, this, [this, side] { chooseReplacement(side); });
    }
    auto* buttons = new QDialogButtonBox(this);
    ok_ = addButton(*buttons, "ok", WindowTr::tr("OK"), QDialogButtonBox::AcceptRole);
    ok_->setDefault(true);
    addButton(*buttons, "cancel", WindowTr::tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Brings the controls into their empty state. It must come after the OK button is created,
    // because it disables that button.
    setCombinations(nullptr, nullptr, nullptr);
}

TQAttributeReplaceSheet::~TQAttributeReplaceSheet() = default;

// Takes over a new set of combinations, or clears the sheet when given nulls. For each side the
// style popup is filled before adjust() runs, since adjust() selects a style by its position in
// that popup.
void TQAttributeReplaceSheet::setCombinations(Ref<TQAttributeReplaceItemArray> characterCombinations,
                                              Ref<TQAttributeReplaceItemArray> paragraphCombinations,
                                              Ref<const TQStyleSet> styleSet) {
    sides_[0].items = std::move(characterCombinations);
    sides_[1].items = std::move(paragraphCombinations);
    styleSet_ = std::move(styleSet);
    for (Side side : {Side::character, Side::paragraph}) {
        fillStylePopup(side);
        reload(side);
        adjust(side);
    }
    // OK stays disabled until chooseReplacement() finds at least one replacement.
    ok_->setEnabled(false);
}

void TQAttributeReplaceSheet::fillStylePopup(Side side) {
    QComboBox& popup = *sides_[int(side)].stylePopup;
    popup.clear();
    // Row 0 stands for no replacement, so the style at index i sits at popup row i + 1. The third
    // style, index 2, is at row 3. adjust() and chooseReplacement() both count on this shift.
    popup.addItem(WindowTr::tr("Don't Replace"));
    if (const TQStyleArray* styles = stylesOf(styleSet_.get(), side))
        for (const Ref<TQStyle>& style : *styles) popup.addItem(style->styleName());
}

// Rebuilds the rows from the items and restores the current row and the selection by position.
// That suits chooseReplacement(), which changes items but not their order.
void TQAttributeReplaceSheet::reload(Side side) {
    Controls& c = sides_[int(side)];
    // Clearing and reselecting would otherwise send selection changes and run adjust() on a
    // half-built list. Because the signals are held back, callers must run adjust() themselves
    // afterwards.
    const QSignalBlocker block(c.list);
    const int currentRow = c.list->currentRow();
    QList<int> selected;
    for (int row = 0; row < c.list->count(); ++row)
        if (c.list->item(row)->isSelected()) selected << row;
    c.list->clear();
    // Without items the list stays empty and the remembered selection is dropped. Clearing the
    // sheet when it ends therefore makes the next showing start with nothing selected.
    if (!c.items) return;
    for (const Ref<TQAttributeReplaceItem>& item : c.items->items()) {
        auto* row = new QListWidgetItem(item->title(), c.list);
        QFont font = row->font();
        // Bold marks a combination that has no replacement yet; it turns to normal weight once one
        // is chosen.
        font.setBold(!item->hasReplacement());
        row->setFont(font);
    }
    // NoUpdate moves the current row without touching the selection, which is restored separately
    // below.
    if (currentRow >= 0 && currentRow < c.list->count())
        c.list->setCurrentRow(currentRow, QItemSelectionModel::NoUpdate);
    // The new list may be shorter. With rows 1 and 4 selected before and three rows now, just row
    // 1 is selected again.
    for (int row : selected)
        if (row < c.list->count()) c.list->item(row)->setSelected(true);
}

QString TQAttributeReplaceSheet::title(Side side) const { return sides_[int(side)].title->text(); }

// Makes the title, the descriptions and the popups follow the list selection. It reads the items
// but does not change them, so it can be run at any time after the popups are filled.
void TQAttributeReplaceSheet::adjust(Side side) {
    Controls& c = sides_[int(side)];
    const int selected = int(c.list->selectedItems().size());
    // The current row when it is selected, else the first selected one.
    int row = c.list->currentRow();
    // The current row can be unselected, for instance after a Ctrl-click that removes it from the
    // selection.
    if (row < 0 || !c.list->item(row)->isSelected())
        row = selected > 0 ? c.list->row(c.list->selectedItems().front()) : -1;
    // The row is checked against the item count as well, so a null array or a row past its end
    // gives no item.
    const TQAttributeReplaceItem* item =
        c.items && row >= 0 && std::uint64_t(row) < c.items->count() ? c.items->objectAtIndex(row).get() : nullptr;
    // The texts describe a single combination. With three rows selected the title gives the number
    // 3 and both descriptions are empty, while the popups below still show the replacement of the
    // row picked above.
    if (selected == 1 && item) {
        c.title->setText(item->title());
        c.combinationDescription->setPlainText(item->stringDescription());
        c.styleDescription->setPlainText(styleSummary(*item, side));
    } else {
        c.title->setText(selected == 0 ? WindowTr::tr("nothing selected")
                                       : WindowTr::tr("%1 items selected").arg(selected));
        c.combinationDescription->clear();
        c.styleDescription->clear();
    }
    // With nothing to apply a choice to, both popups go back to their first entry and are
    // disabled.
    if (selected == 0 || !item) {
        c.stylePopup->setCurrentIndex(0);
        c.secondPopup->setCurrentIndex(0);
        c.stylePopup->setEnabled(false);
        c.secondPopup->setEnabled(false);
        return;
    }
    c.stylePopup->setEnabled(true);
    const Ref<const Dictionary> replacement = item->replacementAttributes();
    // The style is looked up by identity, not by name. If there is no replacement, or its style is
    // not in the current set, the index stays 0 and the popup shows "Don't Replace".
    const ObjectRef style = replacement ? replacement->objectForKey(styleKey(side)) : nullptr;
    int styleIndex = 0;
    if (const TQStyleArray* styles = stylesOf(styleSet_.get(), side))
        for (std::size_t i = 0; i < styles->size(); ++i)
            if ((*styles)[i].get() == style.get()) styleIndex = int(i) + 1;
    c.stylePopup->setCurrentIndex(styleIndex);
    // A variation or direction is stored together with a style, so the second popup is enabled
    // just when a style is chosen. An index above 0 also means that a replacement was found, so it
    // can be read here.
    c.secondPopup->setEnabled(styleIndex > 0);
    c.secondPopup->setCurrentIndex(styleIndex > 0 ? secondIndex(side, replacement->objectForKey(secondKey(side)).get())
                                                  : 0);
}

// Runs when the user picks from either popup. It builds one replacement from both popups, gives it
// to the selected items, then refreshes the list, the popups and the OK button.
void TQAttributeReplaceSheet::chooseReplacement(Side side) {
    Controls& c = sides_[int(side)];
    if (!c.items) return;
    const int styleIndex = c.stylePopup->currentIndex();
    const TQStyleArray* styles = stylesOf(styleSet_.get(), side);
    // Staying null means "Don't Replace", and the selected items then lose their replacement.
    Ref<Dictionary> replacement;
    // Undoes the shift made by the first popup row: popup row 3 takes the style at index 2. The
    // upper bound includes the size because of that shift.
    if (styles && styleIndex > 0 && std::size_t(styleIndex) <= styles->size()) {
        replacement = Dictionary::make();
        replacement->setObjectForKey(ObjectRef((*styles)[styleIndex - 1].get()), styleKey(side));
        // While no style was chosen the second popup is disabled, so a first choice of style
        // starts with entry 0: variation 0 or left to right.
        const int second = c.secondPopup->isEnabled() ? c.secondPopup->currentIndex() : 0;
        replacement->setObjectForKey(ObjectRef(secondValue(side, second)), secondKey(side));
    }
    for (int row = 0; row < c.list->count(); ++row) {
        // List rows and items share their positions; a row without a matching item is skipped.
        if (!c.list->item(row)->isSelected() || std::uint64_t(row) >= c.items->count()) continue;
        const Ref<TQAttributeReplaceItem>& item = c.items->objectAtIndex(row);
        if (replacement)
            item->setReplacementAttributes(*replacement);
        else
            item->clearReplacementAttributes();
    }
    // reload() updates the bold marks and restores the selection silently; adjust() then reads
    // that selection, so the order matters.
    reload(side);
    adjust(side);
    // One replacement on either side is enough for OK. Clearing the last one disables the button
    // again.
    ok_->setEnabled((sides_[0].items && sides_[0].items->hasReplacedItems()) ||
                    (sides_[1].items && sides_[1].items->hasReplacedItems()));
}

// ---- Document setup

TQDocumentSetupSheet::TQDocumentSetupSheet(UserDefaults& defaults, QWidget* parent)
    : QDialog(parent), defaults_(defaults), backgroundColor_(TQColorValue::withWhiteAlpha(1)) {
    // The color starts as a real object, because adjustBackgroundColor() at the end of the
    // constructor may read it before any setup is loaded.
    setObjectName(QStringLiteral("documentSetupSheet"));
    setWindowTitle(WindowTr::tr("Document Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    direction_ = new QComboBox(this);
    direction_->setObjectName(QStringLiteral("bindingDirectionPopup"));
    direction_->addItem(WindowTr::tr("Left to Right"));
    direction_->addItem(WindowTr::tr("Right to Left"));
    form->addRow(WindowTr::tr("Binding:"), direction_);
    backgroundOn_ = new QCheckBox(WindowTr::tr("Screen background color"), this);
    backgroundOn_->setObjectName(QStringLiteral("backgroundColorCheckbox"));
    backgroundWell_ = new QPushButton(this);
    backgroundWell_->setObjectName(QStringLiteral("backgroundColorWell"));
    backgroundWell_->setFixedWidth(44);
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(backgroundOn_);
    colorRow->addWidget(backgroundWell_);
    form->addRow(colorRow);
    // clicked comes from the user and not from setChecked(), so adjustBackgroundColor() can set
    // the box without coming back here.
    connect(backgroundOn_, &QCheckBox::clicked, this, [this](bool on) { setBackgroundColorOn(on); });
    connect(backgroundWell_, &QPushButton::clicked, this, [this] {
        const TQRGBAColor c = backgroundColor_->rgba();
        // The dialog returns an invalid color when cancelled, and the present color is then kept.
        const QColor chosen =
            QColorDialog::getColor(QColor::fromRgbF(float(c.Red), float(c.Green), float(c.Blue)), this);
        if (chosen.isValid())
            setBackgroundColor(TQColorValue::withRGBA(chosen.redF(), chosen.greenF(), chosen.blueF()));
    });
    // The number of rows is fixed. Column 0 holds the names and column 1 the values, and
    // setDocumentSetup() fills both.
    variables_ = new QTableWidget(kTQDocumentVariableCount, 2, this);
    variables_->setObjectName(QStringLiteral("variableList"));
    variables_->setHorizontalHeaderLabels({WindowTr::tr("Variable"), WindowTr::tr("Value")});
    variables_->horizontalHeader()->setStretchLastSection(true);
    variables_->verticalHeader()->hide();
    form->addRow(variables_);
    // The edit is taken by reference to the pointer, so the new field lands in the member passed
    // in.
    const auto field = [&](QLineEdit*& edit, const char* name, const QString& title) {
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        form->addRow(title, edit);
    };
    field(keywords_, "keywords", WindowTr::tr("Keywords:"));
    field(category_, "category", WindowTr::tr("Category:"));
    field(comments_, "comments", WindowTr::tr("Comments:"));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = addButton(*buttons, "save", WindowTr::tr("Save"), QDialogButtonBox::AcceptRole);
    save->setDefault(true);
    addButton(*buttons, "cancel", WindowTr::tr("Cancel"), QDialogButtonBox::RejectRole);
    // accept() and reject() are virtual, so these connections reach the overrides below, which
    // record whether the user saved.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    adjustBackgroundColor();
}

// Loads the controls from the document's setup and info. It is called before each showing and
// overwrites what an earlier run left behind.
void TQDocumentSetupSheet::setDocumentSetup(const TQKavritDocumentSetup& setup, const TQKavritDocumentInfo& info) {
    direction_->setCurrentIndex(setup.bindingDirection() == TQParagraphDirection::rightToLeft() ? 1 : 0);
    // A setup without a color gets a default one, so backgroundColor_ is not null when the sheet
    // reads it.
    backgroundColor_ = setup.backgroundColor() ? setup.backgroundColor() : TQColorValue::withWhiteAlpha(1);
    backgroundColorOn_ = setup.backgroundColorOn();
    // The paper size has no control here. It is kept so that documentSetup() can hand it back
    // unchanged; otherwise saving would lose it.
    paperWidth_ = setup.paperSize().width;
    paperHeight_ = setup.paperSize().height;
    QStringList labels;
    // The variable names come from the user defaults, while their values come from the document's
    // info.
    if (const Ref<const Array> names = defaults_.arrayForKey(kTQCustomVariableNamesDefault))
        for (std::size_t i = 0; i < names->count(); ++i)
            if (const auto* name = dynamic_cast<const String*>(names->objectAtIndex(i).get())) labels << name->string();
    const Ref<const Array> values = info.variablesArray();
    for (int row = 0; row < kTQDocumentVariableCount; ++row) {
        // Rows beyond the known names get an empty label but can still hold a value.
        auto* label = new QTableWidgetItem(row < labels.size() ? labels[row] : QString());
        // Names can't be edited in this table; the value column stays editable.
        label->setFlags(label->flags() & ~Qt::ItemIsEditable);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        // The table owns its items and deletes the one it replaces, so loading again does not pile
        // them up.
        variables_->setItem(row, 0, label);
        // A missing value, or one that is not a string, is shown as an empty cell.
        const auto* value = values && std::size_t(row) < values->count()
                                ? dynamic_cast<const String*>(values->objectAtIndex(row).get())
                                : nullptr;
        variables_->setItem(row, 1, new QTableWidgetItem(value ? value->string() : QString()));
    }
    keywords_->setText(info.keywords());
    category_->setText(info.category());
    comments_->setText(info.comments());
    // The sheet is reused, so a Save from an earlier run must not count for this one.
    setupSaved_ = false;
    adjustBackgroundColor();
}

// Builds a new setup from the present controls. The color is passed on even when it is switched
// off, so it is still there when the user switches it on again.
Ref<TQKavritDocumentSetup> TQDocumentSetupSheet::documentSetup() const {
    return makeRef<TQKavritDocumentSetup>(direction_->currentIndex() == 1 ? TQParagraphDirection::rightToLeft()
                                                                          : TQParagraphDirection::leftToRight(),
                                          backgroundColorOn_, backgroundColor_, Size{paperWidth_, paperHeight_});
}

Ref<TQKavritDocumentInfo> TQDocumentSetupSheet::documentInfo() const {
    auto info = makeRef<TQKavritDocumentInfo>();
    std::vector<ObjectRef> values;
    // One value is written per row, with an empty string for an empty cell. Skipping empty cells
    // would shift later values to the wrong variable: with only row 2 filled, its text must stay
    // at index 2.
    for (int row = 0; row < kTQDocumentVariableCount; ++row) {
        const QTableWidgetItem* item = variables_->item(row, 1);
        values.push_back(String::with(item ? item->text() : QString()));
    }
    info->setVariablesArray(Array(std::move(values)));
    info->setKeywords(keywords_->text());
    info->setCategory(category_->text());
    info->setComments(comments_->text());
    return info;
}

// Switches the use of the color without changing the color itself.
void TQDocumentSetupSheet::setBackgroundColorOn(bool on) {
    if (on == backgroundColorOn_) return;
    backgroundColorOn_ = on;
    adjustBackgroundColor();
}

void TQDocumentSetupSheet::setBackgroundColor(Ref<const TQColorValue> color) {
    // A null color leaves the present one in place, which keeps backgroundColor_ non-null.
    if (color) backgroundColor_ = std::move(color);
    adjustBackgroundColor();
}

// Brings the checkbox and the color button in line with the stored state. Both setters, the
// constructor and setDocumentSetup() end here, so changes to how the color is shown belong in this
// method.
void TQDocumentSetupSheet::adjustBackgroundColor() {
    backgroundOn_->setChecked(backgroundColorOn_);
    backgroundWell_->setEnabled(backgroundColorOn_);
    // While switched off, the button shows white, but the stored color is kept and returns when
    // switched on.
    const TQRGBAColor c = backgroundColorOn_ ? backgroundColor_->rgba() : TQRGBAColor{1, 1, 1, 1};
    const QColor shown = QColor::fromRgbF(float(c.Red), float(c.Green), float(c.Blue));
    // name() gives the form #rrggbb, so red 1, green 0 and blue 0 become #ff0000.
    backgroundWell_->setStyleSheet(QStringLiteral("background-color: %1").arg(shown.name()));
    // The shown color is also kept as a property, so it can be read without parsing the style
    // sheet.
    backgroundWell_->setProperty("shownColor", shown);
}

// Moving the focus to the table closes an open cell editor and commits its text, so documentInfo()
// will find it in the cell.
void TQDocumentSetupSheet::accept() {
    // The value being typed counts.
    if (QWidget* editor = variables_->focusWidget(); editor && variables_->isAncestorOf(editor)) variables_->setFocus();
    // The flag must be set before QDialog::accept(), which emits finished; the connected handler
    // reads the flag at that moment.
    setupSaved_ = true;
    QDialog::accept();
}

// Reached by Cancel, and by Escape or closing the window as well. The flag is cleared before
// finished is emitted, so the handler leaves the document unchanged.
void TQDocumentSetupSheet::reject() {
    setupSaved_ = false;
    QDialog::reject();
}

}  // namespace kavrit
