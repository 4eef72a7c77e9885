/*
 * Shows three radio buttons whose row numbers serve at once as button ids, as the stored default
 * and as the value of result. The constructor registers the default, builds the rows and checks
 * the stored one; accept writes the checked row back before the dialog closes. Values read from
 * the defaults pass isRow before they are used as an index or id.
 */
#include "app/styleui/TQMatchStylesSheet.h"

#include "app/styleui/StyleUITr.h"

#include "platform/foundation/UserDefaults.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace kavrit {

namespace {

constexpr int kRowCount = 3;

// Tested at 64 bits, before callers narrow the value: 4294967297 cut to 32 bits would pass as row
// 1.
bool isRow(std::int64_t value) { return value >= 0 && value < kRowCount; }

}  // namespace

void TQMatchStylesSheet::registerDefaults(UserDefaults& defaults) {
    std::int64_t choice = 0;
    // The older key counts only while the new one has no stored value. An old 2 becomes 1, while
    // an old 7 fails isRow and leaves 0.
    if (!defaults.hasStoredValueForKey(kTQMatchStylesSheetDefaultChoiceKey) &&
        defaults.hasStoredValueForKey(kTQMatchStylesSheetOldDefaultChoiceKey)) {
        static constexpr std::array<std::int64_t, kRowCount> oldToNew = {0, 0, 1};
        const std::int64_t old = defaults.integerForKey(kTQMatchStylesSheetOldDefaultChoiceKey);
        if (isRow(old)) choice = oldToNew[static_cast<std::size_t>(old)];
    }
    Dictionary registered;
    registered.setObjectForKey(Number::withInt(choice), kTQMatchStylesSheetDefaultChoiceKey);
    defaults.registerDefaults(registered);
}

// The defaults are kept by reference, so an object passed in must outlive the sheet.
TQMatchStylesSheet::TQMatchStylesSheet(QWidget* parent, UserDefaults* defaults)
    : QDialog(parent), defaults_(defaults ? *defaults : UserDefaults::standardUserDefaults()) {
    // Must come before the stored choice is read further down, or that read would miss a choice
    // carried over from the older key.
    registerDefaults(defaults_);
    setObjectName(QStringLiteral("matchStylesSheet"));
    setWindowTitle(StyleUITr::tr("Change Style Set"));
    // Window modality blocks the parent's window; with no parent there is none to block, so the
    // whole application is.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(StyleUITr::tr("How should the document's styles be matched with the new style set?"), this));
    methods_ = new QButtonGroup(this);
    // The order is fixed by the stored numbers: moving a title would change what a saved choice
    // means. The macro only marks the texts for translation, and tr in the loop looks them up.
    const std::array<const char*, kRowCount> titles{
        QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Use the style of the same name and identifier"),
        QT_TRANSLATE_NOOP("kavrit::StyleUITr",
                          "Use the style of the same name and identifier; keep a copy where the attributes differ"),
        QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Use the style of the same name and equal attributes")};
    for (int row = 0; row < kRowCount; ++row) {
        auto* button = new QRadioButton(StyleUITr::tr(titles[static_cast<std::size_t>(row)]), this);
        button->setObjectName(QStringLiteral("method%1").arg(row));
        methods_->addButton(button, row);
        layout->addWidget(button);
    }
    // Checked first so that a stored value out of range still leaves a row chosen. The group is
    // exclusive, so checking another row clears this one.
    methods_->button(0)->setChecked(true);
    const std::int64_t stored = defaults_.integerForKey(kTQMatchStylesSheetDefaultChoiceKey);
    if (isRow(stored)) methods_->button(static_cast<int>(stored))->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(StyleUITr::tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(StyleUITr::tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    // accept is virtual, so OK reaches the override below and stores the row.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Hides QDialog::result, which isn't virtual: through a QDialog pointer the caller gets the dialog
// code instead of the row. checkedId is -1 with nothing checked, which becomes 0.
int TQMatchStylesSheet::result() const {
    const int row = methods_->checkedId();
    return isRow(row) ? row : 0;
}

void TQMatchStylesSheet::accept() {
    // Stored before the base call, so slots run by the dialog's accepted or finished signals
    // already find the new choice.
    defaults_.setIntegerForKey(result(), kTQMatchStylesSheetDefaultChoiceKey);
    QDialog::accept();
}

}  // namespace kavrit
