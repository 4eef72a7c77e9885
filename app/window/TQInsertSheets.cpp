// The insert-date and insert-table sheets, the hyperlink panel and the match-styles sheet.

#include "app/window/TQInsertSheets.h"

#include "app/pagesetup/TQHooterTextEditorDialog.h"

#include "app/window/TQPopulateRulerDialog.h"
#include "app/window/WindowTr.h"

#include "base/TQValueTypes.h"
#include "model/content/TQInlineDate.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>

namespace kavrit {

namespace {

// The default button (objectName "ok") accepts, "cancel" rejects.
QDialogButtonBox* addButtons(QDialog& dialog, QLayout& layout, const QString& okTitle) {
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(okTitle, QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(WindowTr::tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    // accept() is virtual, so the sheets' own versions run from this connection: they store the
    // settings first, and the table sheet may refuse to close.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout.addWidget(buttons);
    return buttons;
}

// One entry of the format popup: a title whose %@ gives way to a sample date, the function that
// supplies the format string, and the name stored in the defaults in place of that string.
struct DateFormatItem {
    const char* title;
    QString (*format)(const QString&);
    const char* placeholder;
};
// The position in this array is also the index in the popup, and rememberSettings() and
// prepareForShow() translate between index and placeholder through it. Entry 0 is the registered
// default.
const std::array<DateFormatItem, 3> kDateFormats{{
    {QT_TRANSLATE_NOOP("kavrit::WindowTr", "Long date (%@)"), &TQInlineDate::formatStringForLongDate,
     "TQInsertDateSystemLongDateFormatPlaceholder"},
    {QT_TRANSLATE_NOOP("kavrit::WindowTr", "Short date (%@)"), &TQInlineDate::formatStringForShortDate,
     "TQInsertDateSystemShortDateFormatPlaceholder"},
    {QT_TRANSLATE_NOOP("kavrit::WindowTr", "Time (%@)"), &TQInlineDate::formatStringForTime,
     "TQInsertDateSystemTimeFormatPlaceholder"},
}};

// Radio rows in order, with the date type each stands for.
constexpr std::array<std::int32_t, 3> kDateTypeOfRow{1, 2, 0};

}  // namespace

// ---- Insert date

TQInsertDateSheet::TQInsertDateSheet(UserDefaults& defaults, QWidget* parent) : QDialog(parent), defaults_(defaults) {
    // Must precede prepareForShow(), which reads both settings.
    registerDefaults(defaults_);
    setObjectName(QStringLiteral("insertDateSheet"));
    setWindowTitle(WindowTr::tr("Insert Date"));
    auto* layout = new QVBoxLayout(this);
    types_ = new QButtonGroup(this);
    const std::array<std::pair<const char*, const char*>, 3> rows{
        {{"creationDate", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Document creation date")},
         {"openingDate", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Document opening date")},
         {"plainText", QT_TRANSLATE_NOOP("kavrit::WindowTr", "Current date as plain text")}}};
    for (int row = 0; row < 3; ++row) {
        auto* button = new QRadioButton(WindowTr::tr(rows[row].second), this);
        button->setObjectName(QString::fromLatin1(rows[row].first));
        // The row becomes the button's id, which dateType() looks up in kDateTypeOfRow: row 2,
        // plain text, gives type 0. The rows here and that table must keep the same order.
        types_->addButton(button, row);
        layout->addWidget(button);
    }
    formats_ = new QComboBox(this);
    formats_->setObjectName(QStringLiteral("dateFormat"));
    layout->addWidget(formats_);
    addButtons(*this, *layout, WindowTr::tr("Insert"));
    // Comes last because it fills the popup and checks one of the buttons made above.
    prepareForShow();
}

void TQInsertDateSheet::registerDefaults(UserDefaults& defaults) {
    defaults.registerDefaults(
        Dictionary{{kTQInsertDateDefaultDateType, Number::withInt(1)},
                   {kTQInsertDateDefaultDateFormat, String::with(QString::fromLatin1(kDateFormats[0].placeholder))}});
}

// May be called repeatedly on the same sheet: the popup is emptied first, so the formats are not
// doubled, and the stored settings are selected afresh.
void TQInsertDateSheet::prepareForShow() {
    formats_->clear();
    // Taken once, so the three titles show the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    for (const DateFormatItem& item : kDateFormats) {
        const QString format = item.format({});
        // The visible title holds the formatted sample, while the item's data holds the format
        // string that dateFormat() later returns.
        formats_->addItem(
            WindowTr::tr(item.title).replace(QStringLiteral("%@"), TQInlineDate::stringForDate(now, format)), format);
    }
    // A stored type outside the table checks no button here; on a new sheet no row is then
    // selected and dateType() gives -1.
    const std::int64_t type = defaults_.integerForKey(kTQInsertDateDefaultDateType);
    for (int row = 0; row < 3; ++row)
        if (kDateTypeOfRow[row] == type) types_->button(row)->setChecked(true);
    // Selected by name, not by format string. An unknown name leaves the first item current, as a
    // combo box selects it when it is filled from empty.
    const QString placeholder = defaults_.stringForKey(kTQInsertDateDefaultDateFormat);
    for (int index = 0; index < 3; ++index)
        if (placeholder == QLatin1String(kDateFormats[index].placeholder)) formats_->setCurrentIndex(index);
}

std::int32_t TQInsertDateSheet::dateType() const {
    // checkedId() is -1 while no button is checked, and the range test keeps that from indexing
    // the table.
    const int row = types_->checkedId();
    return row >= 0 && row < 3 ? kDateTypeOfRow[row] : -1;
}

QString TQInsertDateSheet::dateFormat() const { return formats_->currentData().toString(); }

std::int32_t TQInsertDateSheet::selectedFormatIndex() const { return formats_->currentIndex(); }

void TQInsertDateSheet::rememberSettings() {
    defaults_.setIntegerForKey(dateType(), kTQInsertDateDefaultDateType);
    // With no current item the index is -1 and the stored format is left as it was.
    const int index = formats_->currentIndex();
    if (index >= 0 && index < 3)
        defaults_.setStringForKey(QString::fromLatin1(kDateFormats[index].placeholder), kTQInsertDateDefaultDateFormat);
}

void TQInsertDateSheet::accept() {
    rememberSettings();
    QDialog::accept();
}

// ---- Insert table

TQInsertTableSheet::TQInsertTableSheet(UserDefaults& defaults, QWidget* parent) : QDialog(parent), defaults_(defaults) {
    registerDefaults(defaults_);
    setObjectName(QStringLiteral("insertTableSheet"));
    setWindowTitle(WindowTr::tr("Insert Table"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Builds one count row and hands its two widgets back through the pointer references, so the
    // same code serves rows and columns. It captures the constructor's locals by reference and is
    // only used inside the constructor.
    const auto countRow = [&](const char* name, const QString& title, const QString& key, QLineEdit*& field,
                              QSpinBox*& stepper) {
        field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(name));
        field->setValidator(new QIntValidator(0, 999, field));
        stepper = new QSpinBox(this);
        stepper->setObjectName(QString::fromLatin1(name) + QStringLiteral("Stepper"));
        // Has to be set before the value: a spin box starts with a range of 0 to 99 and clamps to
        // it, so a stored 150 would turn into 99.
        stepper->setRange(0, 999);
        // Clicked only: Tab goes from field to field.
        stepper->setFocusPolicy(Qt::ClickFocus);
        stepper->setValue(int(defaults_.integerForKey(key)));
        // Taken from the stepper, not from the defaults, so the field shows the clamped count: a
        // stored 5000 appears as 999 in both.
        field->setText(QString::number(stepper->value()));
        // The field and its stepper copy each other.
        connect(field, &QLineEdit::textEdited, stepper, [stepper](const QString& text) {
            // Without the blocker the stepper's valueChanged would write back into the field
            // during typing: emptying it would set the stepper to 0 and put a 0 under the user's
            // cursor.
            const QSignalBlocker block(stepper);
            stepper->setValue(text.toInt());
        });
        // setText() does not send textEdited, so this direction needs no blocker and the two
        // connections do not chase each other.
        connect(stepper, &QSpinBox::valueChanged, field,
                [field](int value) { field->setText(QString::number(value)); });
        auto* row = new QHBoxLayout;
        row->addWidget(field);
        row->addWidget(stepper);
        form->addRow(title, row);
    };
    countRow("rows", WindowTr::tr("Rows:"), kTQDefaultNumberOfTableRows, rows_, rowsStepper_);
    countRow("columns", WindowTr::tr("Columns:"), kTQDefaultNumberOfTableColumns, columns_, columnsStepper_);
    direction_ = new QComboBox(this);
    direction_->setObjectName(QStringLiteral("direction"));
    direction_->addItem(WindowTr::tr("Left to Right"));
    direction_->addItem(WindowTr::tr("Right to Left"));
    form->addRow(WindowTr::tr("Direction:"), direction_);
    addButtons(*this, *layout, WindowTr::tr("OK"));
}

void TQInsertTableSheet::registerDefaults(UserDefaults& defaults) {
    defaults.registerDefaults(Dictionary{{kTQDefaultNumberOfTableColumns, Number::withInt(4)},
                                         {kTQDefaultNumberOfTableRows, Number::withInt(4)}});
}

void TQInsertTableSheet::setTableDirection(const TQParagraphDirection* direction) {
    // Directions are compared by identity; whatever is not the right-to-left object, null
    // included, selects Left to Right.
    direction_->setCurrentIndex(direction == TQParagraphDirection::rightToLeft() ? 1 : 0);
}

// The field is read, not the stepper. Text that is no number, such as an emptied field, counts as
// 0, and accept() then refuses it.
std::int64_t TQInsertTableSheet::rowCount() const { return rows_->text().toLongLong(); }
std::int64_t TQInsertTableSheet::columnCount() const { return columns_->text().toLongLong(); }
// Item 1 is the second one the constructor adds, Right to Left.
bool TQInsertTableSheet::isRTL() const { return direction_->currentIndex() == 1; }

void TQInsertTableSheet::rememberSettings() {
    defaults_.setIntegerForKey(columnCount(), kTQDefaultNumberOfTableColumns);
    defaults_.setIntegerForKey(rowCount(), kTQDefaultNumberOfTableRows);
}

void TQInsertTableSheet::accept() {
    // No table of no rows or no columns.
    if (rowCount() < 1 || columnCount() < 1) {
        // Returning without QDialog::accept() keeps the sheet open with its entries, and no count
        // is stored.
        TQSystemBeep();
        return;
    }
    rememberSettings();
    QDialog::accept();
}

void bindInsertSheetHooks() {
    // Each function makes a new sheet on the stack for one question and answers nullopt when it is
    // cancelled. Only what the defaults hold passes from one use to the next.
    TQHooterInsertSheetsHook().bind(
        {.table = [](QWidget* parent, bool rightToLeft) -> std::optional<TQHooterViewOwner::TableChoice> {
             TQInsertTableSheet sheet(UserDefaults::standardUserDefaults(), parent);
             sheet.setWindowModality(Qt::ApplicationModal);
             sheet.setTableDirection(rightToLeft ? TQParagraphDirection::rightToLeft()
                                                 : TQParagraphDirection::leftToRight());
             if (sheet.exec() != QDialog::Accepted) return std::nullopt;
             // The getters read the sheet's widgets, so the choice is filled in before the sheet
             // goes out of scope.
             return TQHooterViewOwner::TableChoice{
                 .rows = sheet.rowCount(), .columns = sheet.columnCount(), .rightToLeft = sheet.isRTL()};
         },
         .date = [](QWidget* parent) -> std::optional<TQHooterViewOwner::DateChoice> {
             TQInsertDateSheet sheet(UserDefaults::standardUserDefaults(), parent);
             sheet.setWindowModality(Qt::ApplicationModal);
             sheet.prepareForShow();
             if (sheet.exec() != QDialog::Accepted) return std::nullopt;
             // The format goes out as the format string itself; the placeholder name is only for
             // the defaults.
             return TQHooterViewOwner::DateChoice{.dateType = sheet.dateType(), .format = sheet.dateFormat()};
         },
         .populateRuler = TQPopulateRulerDialog::choiceFunction(UserDefaults::standardUserDefaults())});
}

}  // namespace kavrit
