/*
 * Small modal panels share one base that owns the body widget, the OK and Cancel buttons and the
 * run. A panel's run method fills its controls first, then calls runModal, which returns once the
 * dialog closes. OK goes through the virtual approve, which can refuse and leave the dialog open.
 * After acceptance the run method reads the control again and turns it into the result. The
 * blocking sheet stands apart from these: a count of open blocks decides when it shows and hides.
 */
#include "app/controls/TQModalPanels.h"

#include "app/controls/ControlsTr.h"
#include "app/controls/TQPaletteManagerAccess.h"
#include "app/controls/TQPlainTextWidgets.h"

#include "model/vocabulary/TQEnum.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace kavrit {

TQPalettesDisabledScope::TQPalettesDisabledScope() { TQPaletteManagerAccessShared().setPalettesEnabled(false); }
TQPalettesDisabledScope::~TQPalettesDisabledScope() { TQPaletteManagerAccessShared().setPalettesEnabled(true); }

QString TQPanelNumberText(double number) { return QLocale::c().toString(number, 'g', QLocale::FloatingPointShortest); }

// The whole trimmed text must be a number: " 10.5 " gives 10.5, while "12 pt" and an empty text
// give nothing.
std::optional<double> TQPanelNumberFromText(const QString& text) {
    bool ok = false;
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

namespace {

// A float as the field holds it, widened back.
double asFloat(double number) { return double(float(number)); }

// The number passes through float here and again in fieldNumber, so what is shown and what is read
// back have the same precision.
void putNumber(QLineEdit* field, double number) {
    field->setText(TQPanelNumberText(asFloat(number)));
    field->selectAll();
}

// Unreadable text counts as 0. With limits 1 to 100, "abc" is therefore below the minimum and is
// refused like any low number.
double fieldNumber(const QLineEdit* field) { return asFloat(TQPanelNumberFromText(field->text()).value_or(0)); }

}  // namespace

TQModalPanel::TQModalPanel(QWidget* parent) : QDialog(parent), body_(new QWidget(this)) {
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(body_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    // OK is not wired straight to accept, because a subclass must be able to refuse the entry and
    // keep the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (approve()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool TQModalPanel::runModal() {
    // The scope lives until the function returns, after exec has ended, so the palettes come back
    // on OK and on Cancel alike.
    const TQPalettesDisabledScope palettesOff;
    // Typing replaces what the first field holds.
    if (auto* field = body_->findChild<QLineEdit*>()) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
    return exec() == QDialog::Accepted;
}

// Each call puts a new form layout on the body, and a widget holds one layout, so a panel calls
// this at most once and sets no other layout there.
QLineEdit* TQModalPanel::addField(const QString& caption, QLabel** captionLabel) {
    auto* form = new QFormLayout(body_);
    QLabel* label = TQPlainTextLabel(caption, body_);
    auto* field = new QLineEdit(body_);
    field->setObjectName(QStringLiteral("field"));
    form->addRow(label, field);
    label->setBuddy(field);
    // The field, not the buttons made before it, has the keys when the panel opens.
    field->setFocus(Qt::OtherFocusReason);
    if (captionLabel) *captionLabel = label;
    return field;
}

TQModalNumberGetterPanel::TQModalNumberGetterPanel(QWidget* parent) : TQModalPanel(parent) {
    field_ = addField(QString(), &caption_);
}

// A null title or caption leaves the text of the previous run in place, while an empty but
// non-null one clears it. The limits must be stored before runModal, since approve reads them
// while the dialog is open.
double TQModalNumberGetterPanel::runPanel(const TQNumberPanelRequest& request) {
    if (!request.title.isNull()) setWindowTitle(request.title);
    if (!request.caption.isNull()) caption_->setText(request.caption);
    minValue_ = request.minValue;
    maxValue_ = request.maxValue;
    putNumber(field_, request.initialNumber);
    return runModal() ? fieldNumber(field_) : -1.0;
}

bool TQModalNumberGetterPanel::approve() {
    if (minValue_ == maxValue_) return true;
    const double value = fieldNumber(field_);
    // Both limits are themselves allowed. With limits 1 to 100, an entry of 250 becomes 100 in the
    // field, selected for retyping, and the user has to press OK again.
    if (value < minValue_ || value > maxValue_) {
        putNumber(field_, value < minValue_ ? minValue_ : maxValue_);
        beep();
        return false;
    }
    return true;
}

TQModalStringGetterPanel::TQModalStringGetterPanel(QWidget* parent) : TQModalPanel(parent) {
    field_ = addField(ControlsTr::tr("Name:"));
}

std::optional<QString> TQModalStringGetterPanel::getName(const TQStringPanelRequest& request) {
    TQModalStringGetterPanel panel;
    return panel.runPanel(request);
}

// An accepted empty field gives an empty string, which callers must tell apart from the nullopt of
// a cancelled run.
std::optional<QString> TQModalStringGetterPanel::runPanel(const TQStringPanelRequest& request) {
    if (!request.title.isNull()) setWindowTitle(request.title);
    field_->setText(request.initialString);
    field_->selectAll();
    TQPaletteManagerAccessShared().centerOnVisibleFrameMinusPalettes(this);
    const bool ok = runModal();
    // This comes before the result is returned, so the parent window returns to the front after a
    // cancel too.
    if (request.parentWindow) {
        request.parentWindow->raise();
        request.parentWindow->activateWindow();
    }
    return ok ? std::optional<QString>(field_->text()) : std::nullopt;
}

// Without an approver any text passes, an empty one included.
bool TQModalStringGetterPanel::approve() { return !approver_ || approver_(field_->text()); }

TQOtherFontSizePanel::TQOtherFontSizePanel(QWidget* parent) : TQModalPanel(parent) {
    setWindowTitle(ControlsTr::tr("Other Font Size"));
    field_ = addField(ControlsTr::tr("Font Size:"));
}

double TQOtherFontSizePanel::getOtherSize(double currentSize) {
    putNumber(field_, currentSize);
    return runModal() ? fieldNumber(field_) : 0.0;
}

bool TQOtherFontSizePanel::approve() {
    // 0 is the cancelled answer, so only sizes above it are taken.
    const std::optional<double> size = TQPanelNumberFromText(field_->text());
    // The test is made on the float value that getOtherSize will return. A size such as 1e-50 is
    // above 0 as a double but becomes 0 as a float, and would read as a cancel.
    if (size && asFloat(*size) > 0) return true;
    beep();
    return false;
}

namespace {
// The position in this table is what the user default stores, so reordering the pairs changes the
// meaning of choices already saved. The popup is filled in the same order.
constexpr std::array<std::pair<const char*, const char*>, 3> kCitationDelimiters{{{"{", "}"}, {"[", "]"}, {"~", "~"}}};
}  // namespace

TQTextToCitationsDialog::TQTextToCitationsDialog(QWidget* parent) : TQModalPanel(parent) {
    setWindowTitle(ControlsTr::tr("Text to Citations"));
    auto* form = new QFormLayout(body());
    popup_ = new QComboBox(body());
    popup_->setObjectName(QStringLiteral("popup"));
    for (const auto& [opening, closing] : kCitationDelimiters)
        popup_->addItem(QStringLiteral("%1 %2").arg(QLatin1String(opening), QLatin1String(closing)));
    form->addRow(new QLabel(ControlsTr::tr("Citation delimiters:"), body()), popup_);
}

std::optional<std::pair<QString, QString>> TQTextToCitationsDialog::runTextToCitationDialog() {
    const std::int64_t remembered =
        UserDefaults::standardUserDefaults().integerForKey(kTQTextToCitationDefaultDelimiterKey);
    // The stored value is checked against the popup while still 64 bits wide, then narrowed. A
    // negative or too large index falls back to the first pair.
    popup_->setCurrentIndex(remembered >= 0 && remembered < popup_->count() ? int(remembered) : 0);
    TQPaletteManagerAccessShared().centerOnVisibleFrameMinusPalettes(this);
    if (!runModal()) return std::nullopt;
    const int index = popup_->currentIndex();
    const auto& [opening, closing] = kCitationDelimiters[index == 1 || index == 2 ? index : 0];
    return std::pair{QString::fromLatin1(opening), QString::fromLatin1(closing)};
}

// Runs on OK before the dialog closes, so a cancelled run leaves the remembered choice as it was.
bool TQTextToCitationsDialog::approve() {
    UserDefaults::standardUserDefaults().setIntegerForKey(popup_->currentIndex(), kTQTextToCitationDefaultDelimiterKey);
    return true;
}

TQDocumentBlockingSheet::TQDocumentBlockingSheet(QWidget* parentWindow)
    : sheet_(new QDialog(parentWindow, Qt::Sheet)), status_(new QLabel(sheet_)),
      progressBar_(new QProgressBar(sheet_)) {
    sheet_->setWindowModality(Qt::WindowModal);
    status_->setObjectName(QStringLiteral("status"));
    status_->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(sheet_);
    layout->addWidget(status_);
    layout->addWidget(progressBar_);
    auto* cancel = new QPushButton(ControlsTr::tr("Cancel"), sheet_);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        // The sheet is hidden and the count cleared before the signal, so a receiver sees no open
        // block and may begin a new one.
        hideSheet();
        emit cancelled();
    });
    layout->addWidget(cancel, 0, Qt::AlignRight);
    progressBar_->setRange(0, 1);
}

// If the parent window went first, it deleted the sheet and the QPointer is null, which makes this
// delete do nothing.
TQDocumentBlockingSheet::~TQDocumentBlockingSheet() { delete sheet_.data(); }

// Two nested calls with "A" and then "B" bring the count to 2 and leave "A" on the sheet. The
// first endBlocking lowers it to 1 and answers false; the second reaches 0, hides the sheet and
// answers true.
bool TQDocumentBlockingSheet::beginBlocking(const QString& status) {
    const bool first = blockNesting_ == 0;
    if (first) showSheet(status);
    ++blockNesting_;
    return first;
}

bool TQDocumentBlockingSheet::endBlocking() {
    // After a cancel the count is already 0, so the late ends of the cancelled work stop here.
    if (blockNesting_ == 0) return false;
    if (--blockNesting_ > 0) return false;
    hideSheet();
    return true;
}

// Called directly, this opens no block: endBlocking will not hide the sheet then, and hideSheet
// has to.
void TQDocumentBlockingSheet::showSheet(const QString& status) {
    status_->setText(status);
    sheet_->show();
    isShowingSheet_ = true;
    progressBar_->setRange(0, 0);  // spinning
}

void TQDocumentBlockingSheet::hideSheet() {
    if (!isShowingSheet_) return;
    sheet_->hide();
    isShowingSheet_ = false;
    // Blocks still open are dropped, so the next beginBlocking counts as the first and shows the
    // sheet again.
    blockNesting_ = 0;
    progressBar_->setRange(0, 1);
}

}  // namespace kavrit
