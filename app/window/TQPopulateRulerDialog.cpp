// The populate-ruler dialog.

#include "app/window/TQPopulateRulerDialog.h"

#include "app/window/WindowTr.h"

#include "base/TQValueTypes.h"
#include "model/styles/TQTab.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace kavrit {

namespace {

// The types offered, in order (the indent half of a combination tab is not).
constexpr std::array<std::int32_t, 6> kOfferedTypes{0, 2, 3, 4, 5, 6};

// A measurement field in points: the number, a trailing "pt" allowed.
double points(const QLineEdit& field) {
    // "72 pt" loses its unit and reads as 72. Text that is not a number reads as 0, which accept
    // refuses for the distance only.
    QString text = field.text().trimmed();
    if (text.endsWith(QLatin1String("pt"))) text.chop(2);
    return text.trimmed().toDouble();
}
// Six significant digits and no unit, always with a decimal point, so points reads it back in any
// locale: 12.3456789 is shown as 12.3457.
void setPoints(QLineEdit& field, double value) { field.setText(QString::number(value, 'g', 6)); }

}  // namespace

TQPopulateRulerDialog::TQPopulateRulerDialog(UserDefaults& defaults, QWidget* parent)
    : QDialog(parent), defaults_(defaults) {
    // Registered before any run reads the values in adjustToDefault.
    registerDefaults(defaults_);
    setObjectName(QStringLiteral("populateRulerDialog"));
    setWindowTitle(WindowTr::tr("Populate Ruler"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    tabTypePopup_ = new QComboBox(this);
    tabTypePopup_->setObjectName(QStringLiteral("tabTypePopup"));
    form->addRow(WindowTr::tr("Tab type:"), tabTypePopup_);
    // Takes the member pointer by reference, so that one call makes the field, names it, adds its
    // row and stores it.
    const auto field = [&](QLineEdit*& edit, const char* name, const QString& title) {
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        form->addRow(title, edit);
    };
    field(firstTabPosition_, "firstTabPositionField", WindowTr::tr("First tab at:"));
    field(distanceBetweenTabs_, "distanceBetweenTabsField", WindowTr::tr("Distance between tabs:"));
    field(indentTabIndent_, "indentTabIndentField", WindowTr::tr("Indent of the second stop:"));
    field(decimalCharacter_, "decimalTabAlignmentCharacter", WindowTr::tr("Alignment character:"));
    tabLeaderPopup_ = new QComboBox(this);
    tabLeaderPopup_->setObjectName(QStringLiteral("tabLeadTypePopup"));
    // The leader's value travels as item data; tabLeaderType reads it back, so the order of the
    // items does not matter.
    for (const TQTabLeaderType* leader : TQTabLeaderType::allInstances())
        tabLeaderPopup_->addItem(leader->value() == 0 ? WindowTr::tr("None") : leader->description(), leader->value());
    form->addRow(WindowTr::tr("Leader:"), tabLeaderPopup_);
    cleanAllTabs_ = new QCheckBox(WindowTr::tr("Remove existing tabs of this type"), this);
    cleanAllTabs_->setObjectName(QStringLiteral("cleanAllTabsOfSameTypeCheckbox"));
    form->addRow(cleanAllTabs_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(WindowTr::tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    buttons->addButton(WindowTr::tr("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // activated is sent for the user's choice only, not for setCurrentIndex, which is why
    // adjustToDefault calls adjustToTabType itself.
    connect(tabTypePopup_, &QComboBox::activated, this, [this] { adjustToTabType(); });
    // A shorter distance can make the present indent too long, so a change of either field checks
    // the indent again.
    connect(distanceBetweenTabs_, &QLineEdit::editingFinished, this, [this] { limitIndent(); });
    connect(indentTabIndent_, &QLineEdit::editingFinished, this, [this] { limitIndent(); });
    connect(decimalCharacter_, &QLineEdit::editingFinished, this, [this] { validateDecimalCharacter(); });
}

void TQPopulateRulerDialog::registerDefaults(UserDefaults& defaults) {
    // Positions are in points, so 72 is one inch.
    defaults.registerDefaults(Dictionary{{kTQDefaultFirstTabPosition, Number::withDouble(72.0)},
                                         {kTQDefaultDistanceBetweenTabs, Number::withDouble(72.0)},
                                         {kTQDefaultComboTabIndent, Number::withDouble(6.0)},
                                         {kTQDefaultShouldClearTabs, Number::withBool(true)},
                                         {kTQDefaultTabLeaderType, Number::withInt(0)}});
}

// The order matters: the direction decides the images in the popup, and the popup must be filled
// before the type can be found in it. A cancelled run returns before anything is saved.
bool TQPopulateRulerDialog::runDialogWithTabType(std::int32_t tabType, bool rtl) {
    isRTL_ = rtl;
    setupTabTypePopup();
    adjustToDefault(tabType);
    setWindowModality(Qt::ApplicationModal);
    if (exec() == QDialog::Rejected) return false;
    saveDefaults();
    return true;
}

std::function<std::optional<TQPopulateRulerChoice>(std::int32_t, bool)>
TQPopulateRulerDialog::choiceFunction(UserDefaults& defaults) {
    // The returned function keeps a reference to the defaults, which must outlive it. Each call
    // builds a new dialog, and the choice is read from its controls before the dialog goes out of
    // scope.
    return [&defaults](std::int32_t kind, bool rtl) -> std::optional<TQPopulateRulerChoice> {
        TQPopulateRulerDialog dialog(defaults, QApplication::activeWindow());
        if (!dialog.runDialogWithTabType(kind, rtl)) return std::nullopt;
        return dialog.choice();
    };
}

void TQPopulateRulerDialog::setupTabTypePopup() {
    // Emptied first, so that a second run on the same dialog does not list the types twice.
    tabTypePopup_->clear();
    for (std::int32_t value : kOfferedTypes) {
        const TQTabType* type = TQTabType::tabTypeWithValue(value);
        // Right to left, the regular and reverse items show each other's image.
        std::int32_t imageValue = value;
        if (isRTL_ && value == 2) imageValue = 4;
        if (isRTL_ && value == 4) imageValue = 2;
        tabTypePopup_->addItem(type->stringDescription(), value);
        // The image goes under its own role because addItem already keeps the type value in
        // Qt::UserRole.
        tabTypePopup_->setItemData(tabTypePopup_->count() - 1,
                                   TQTabType::tabTypeWithValue(imageValue)->imageDescription(), Qt::UserRole + 1);
    }
}

void TQPopulateRulerDialog::adjustToDefault(std::int32_t tabType) {
    // Set before adjustToTabType, which shows this character when the type is 6.
    lastValidDecimalCharacter_ = QString(QChar(TQTab::defaultAlignmentCharacter()));
    const int index = tabTypePopup_->findData(tabType);
    // A type that is not offered leaves the popup on its first item: 1 is not found, so the dialog
    // starts with type 0.
    if (index >= 0) tabTypePopup_->setCurrentIndex(index);
    adjustToTabType();
    setPoints(*firstTabPosition_, defaults_.doubleForKey(kTQDefaultFirstTabPosition));
    setPoints(*distanceBetweenTabs_, defaults_.doubleForKey(kTQDefaultDistanceBetweenTabs));
    cleanAllTabs_->setChecked(defaults_.boolForKey(kTQDefaultShouldClearTabs));
    const int leader = tabLeaderPopup_->findData(int(defaults_.integerForKey(kTQDefaultTabLeaderType)));
    // A stored leader that is not in the list falls back to the first item.
    tabLeaderPopup_->setCurrentIndex(leader >= 0 ? leader : 0);
}

void TQPopulateRulerDialog::adjustToTabType() {
    const std::int32_t type = tabType();
    const bool combo = type == 0 || type == 1;
    // Changing the type replaces a typed indent: types 0 and 1 get the stored one back, the others
    // show 0 in a disabled field.
    setPoints(*indentTabIndent_, combo ? defaults_.doubleForKey(kTQDefaultComboTabIndent) : 0.0);
    indentTabIndent_->setEnabled(combo);
    // Other types show an empty field, but the last valid character is kept and returns when type
    // 6 is chosen again.
    decimalCharacter_->setText(type == 6 ? lastValidDecimalCharacter_ : QString());
    decimalCharacter_->setEnabled(type == 6);
}

double TQPopulateRulerDialog::limitIndentTabIndentValue() const {
    if (tabType() != 0) return 0;
    const double indent = points(*indentTabIndent_);
    const double distance = points(*distanceBetweenTabs_);
    // With a distance of 72, an indent of 90 becomes 72, -90 becomes -72 and 6 stays 6.
    return std::abs(indent) > distance ? std::copysign(distance, indent) : indent;
}

void TQPopulateRulerDialog::limitIndent() {
    // A disabled field is left alone and keeps the 0 that adjustToTabType put there.
    if (indentTabIndent_->isEnabled()) setPoints(*indentTabIndent_, limitIndentTabIndentValue());
}

void TQPopulateRulerDialog::validateDecimalCharacter() {
    const QString text = decimalCharacter_->text();
    if (text.size() == 1) {
        lastValidDecimalCharacter_ = text;
        return;
    }
    // Typing "ab" leaves "a" as the valid character; an empty field gets the former one back.
    if (text.size() > 1) lastValidDecimalCharacter_ = text.left(1);
    decimalCharacter_->setText(lastValidDecimalCharacter_);
    beep();
}

void TQPopulateRulerDialog::accept() {
    // Checks the fields once more, so the results are within limits however the dialog is
    // confirmed. A wrong character is corrected and does not stop the confirmation, whereas a
    // distance that is not above 0 keeps the dialog open.
    limitIndent();
    if (decimalCharacter_->isEnabled()) validateDecimalCharacter();
    if (distanceBetweenTabs() <= 0) {
        beep();
        return;
    }
    QDialog::accept();
}

void TQPopulateRulerDialog::saveDefaults() {
    const std::int32_t type = tabType();
    // Saved for the combination types only; the 0 shown for other types would otherwise overwrite
    // the remembered indent.
    if (type < 2) defaults_.setDoubleForKey(indentTabIndent(), kTQDefaultComboTabIndent);
    // The last valid character is used instead of the field's text, because accept has already
    // brought the two in line.
    if (type == 6 && !lastValidDecimalCharacter_.isEmpty())
        TQTab::setDefaultAlignmentCharacter(lastValidDecimalCharacter_.at(0).unicode());
    defaults_.setBoolForKey(shouldRemoveTabs(), kTQDefaultShouldClearTabs);
    defaults_.setDoubleForKey(firstTabPosition(), kTQDefaultFirstTabPosition);
    defaults_.setDoubleForKey(distanceBetweenTabs(), kTQDefaultDistanceBetweenTabs);
    defaults_.setIntegerForKey(tabLeaderType(), kTQDefaultTabLeaderType);
}

void TQPopulateRulerDialog::beep() const { TQSystemBeep(); }

// With nothing selected the data is invalid and this gives 0.
std::int32_t TQPopulateRulerDialog::tabType() const { return tabTypePopup_->currentData().toInt(); }
bool TQPopulateRulerDialog::shouldRemoveTabs() const { return cleanAllTabs_->isChecked(); }
double TQPopulateRulerDialog::firstTabPosition() const { return points(*firstTabPosition_); }
double TQPopulateRulerDialog::distanceBetweenTabs() const { return points(*distanceBetweenTabs_); }
double TQPopulateRulerDialog::indentTabIndent() const { return points(*indentTabIndent_); }
std::int32_t TQPopulateRulerDialog::tabLeaderType() const { return tabLeaderPopup_->currentData().toInt(); }

// Reads the controls as they are now, so it has to be called while the dialog still exists.
TQPopulateRulerChoice TQPopulateRulerDialog::choice() const {
    return {.firstPosition = firstTabPosition(),
            .distance = distanceBetweenTabs(),
            .indentTabIndent = indentTabIndent(),
            .leader = tabLeaderType(),
            .removeExisting = shouldRemoveTabs()};
}

}  // namespace kavrit
