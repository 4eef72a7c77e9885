/*
 * Shows the effective attributes of a section in a set of controls and passes the user's changes
 * to a client. Signals connected in awakeFromNib lead to the client's setCurrentSectionAttribute,
 * while adjust goes the other way and fills the controls from getCurrentSectionAttributes. Both
 * directions share adjusting_, which is set while adjust runs so that signals caused by filling a
 * control are not taken for edits. Sending a value does not refresh the controls; that takes a
 * call of adjust. adjust does nothing until awakeFromNib has made the formatter.
 */
#include "app/styleui/TQSectionAttributesUIController.h"

#include "app/styleui/StyleUITr.h"
#include "app/styleui/TQStyleEditorFrame.h"

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQLineThicknessCombo.h"
#include "app/palettes/TQCharacterAttributesUIController.h"
#include "app/palettes/TQPaletteSurface.h"
#include "app/services/TQAnalytics.h"

#include "base/TQValueTypes.h"
#include "layout/TQEffectiveSectionAttributesConcrete.h"

#include "model/styles/TQLineNumbering.h"
#include "model/styles/TQLineNumberingAttributes.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardItemModel>

#include <cmath>

namespace kavrit {

namespace {

// Largest count that setCurrentColumnCount accepts: 1023 passes, 1024 is refused.
constexpr std::int64_t kMaxColumnCount = 1023;
// Put into the measurement fields on a unit change, so that each is formatted again.
constexpr double kDummyLength = 55555;

// The fallback stands in only for a missing colour; a colour that is present keeps its own alpha.
QColor toQColor(const TQColorValue* color, const QColor& fallback) {
    if (!color) return fallback;
    const TQRGBAColor c = color->rgba();
    return QColor::fromRgbF(float(c.Red), float(c.Green), float(c.Blue), float(c.Alpha));
}

Ref<const TQColorValue> fromQColor(const QColor& color) {
    return TQColorValue::withRGBA(color.redF(), color.greenF(), color.blueF(), color.alphaF());
}

void enable(QWidget* control, bool on) { TQEnableControl(control, on); }

}  // namespace

// Makes and lays out the widgets but connects nothing; that is left to awakeFromNib. Each widget
// has the surface as its parent and is deleted with it, so the returned outlets are plain pointers
// that do not own anything.
TQSectionAttributesOutlets TQBuildSectionAttributesControls(QWidget& surface, QGridLayout& grid) {
    QWidget* s = &surface;
    int row = 0;
    // Adds one row to a grid of four columns, the label in column 0 and up to three controls after
    // it. The last control takes the columns that are left: one control spans three, two span one
    // and two, three span one each. An empty text leaves the label column free, as for the balance
    // checkbox.
    const auto line = [&](const QString& text, QWidget* a, QWidget* b = nullptr, QWidget* c = nullptr) {
        if (!text.isEmpty()) grid.addWidget(new QLabel(text, s), row, 0);
        grid.addWidget(a, row, 1, 1, b ? 1 : 3);
        if (b) grid.addWidget(b, row, 2, 1, c ? 1 : 2);
        if (c) grid.addWidget(c, row, 3);
        ++row;
    };
    const auto field = [&](const char* name) { return TQNamedControl(new QLineEdit(s), name); };
    TQSectionAttributesOutlets o;
    o.sectionStartOnPopup = TQNamedControl(new TQSectionStartOnPopup(s), "sectionStartOnPopup");
    line(StyleUITr::tr("Start:"), o.sectionStartOnPopup);
    o.columnCountField = field("columnCountField");
    o.columnCountStepper = TQNamedControl(new QSpinBox(s), "columnCountStepper");
    line(StyleUITr::tr("Columns:"), o.columnCountField, o.columnCountStepper);
    o.columnOrder = TQNamedControl(new TQColumnOrderPopup(s), "columnOrder");
    line(StyleUITr::tr("Order:"), o.columnOrder);
    o.balanceColumnsCheckbox =
        TQNamedControl(new QCheckBox(StyleUITr::tr("Balance columns"), s), "balanceColumnsCheckbox");
    line({}, o.balanceColumnsCheckbox);
    o.spaceAboveColumn = field("spaceAboveColumn");
    line(StyleUITr::tr("Space above:"), o.spaceAboveColumn);
    o.gutterWidthField = field("gutterWidthField");
    o.gutterWidthStepper = TQNamedControl(new QDoubleSpinBox(s), "gutterWidthStepper");
    // A QDoubleSpinBox stops at 99.99 unless told otherwise, so a wider gutter would be shown cut
    // down to that.
    o.gutterWidthStepper->setRange(0, 1000);
    line(StyleUITr::tr("Gutter:"), o.gutterWidthField, o.gutterWidthStepper);
    o.gutterLineTypePopup = TQNamedControl(new TQStrokeTypePopup(s), "gutterLineTypePopup");
    o.gutterLineWidthCombo = TQNamedControl(new TQLineThicknessCombo(s), "gutterLineWidthCombo");
    o.gutterLineColor = TQNamedControl(new TQColorSwatchButton(s), "gutterLineColor");
    line(StyleUITr::tr("Gutter line:"), o.gutterLineTypePopup, o.gutterLineWidthCombo, o.gutterLineColor);
    o.gutterLineTopDistance = field("gutterLineTopDistance");
    o.gutterLineBottomDistance = field("gutterLineBottomDistance");
    line(StyleUITr::tr("Top, bottom gap:"), o.gutterLineTopDistance, o.gutterLineBottomDistance);
    o.backgroundColorPopup = TQNamedControl(new QComboBox(s), "backgroundColorPopup");
    // The order matters: index 0 means not drawn and any other index drawn, both in
    // backgroundPopupChosen and in adjust.
    o.backgroundColorPopup->addItems({StyleUITr::tr("No background"), StyleUITr::tr("Background colour")});
    o.backgroundColor = TQNamedControl(new TQColorSwatchButton(s), "backgroundColor");
    line(StyleUITr::tr("Background:"), o.backgroundColorPopup, o.backgroundColor);
    // Left empty here, because its items depend on the client; setupLineNumberingPopup fills it.
    o.lineNumberingPopup = TQNamedControl(new TQEnumPopup(s), "lineNumberingPopup");
    line(StyleUITr::tr("Line numbers:"), o.lineNumberingPopup);
    // row is now the index after the last one used, so spare height gathers below the controls
    // instead of spreading them apart.
    grid.setRowStretch(row, 1);
    return o;
}

TQSectionAttributesUIController::TQSectionAttributesUIController() {
    // The notice may come before awakeFromNib; measureUnitsChanged then returns, as there is no
    // formatter to replace.
    observers_.observe(tqmeasureUnitsChanged, nullptr, [this](const Notification&) { measureUnitsChanged(); });
}

TQSectionAttributesUIController::~TQSectionAttributesUIController() = default;

void TQSectionAttributesUIController::beep() { TQSystemBeep(); }

// Takes over the outlets, prepares the controls and only then connects their signals. The
// formatter has to exist before any length is read or shown.
void TQSectionAttributesUIController::awakeFromNib(const TQSectionAttributesOutlets& outlets) {
    o_ = outlets;
    // The user's unit, shown, three places, never negative.
    formatter_ = std::make_unique<TQMeasureUnitFormatter>();
    if (o_.columnCountStepper) {
        // Raising the minimum moves a new spin box from 0 to 1 and fires valueChanged. Nothing is
        // connected yet, so this does not arrive as an edit.
        o_.columnCountStepper->setRange(1, 1024);
        o_.columnCountStepper->setSingleStep(1);
    }
    if (o_.gutterLineTypePopup) o_.gutterLineTypePopup->setShowsNoneItem(true);
    setupLineNumberingPopup();

    // The column count field serves as context for every connection below: they end when it is
    // destroyed, and without it no control is connected at all. The slots capture this, so the
    // controller has to live as long as the controls can still emit.
    QObject* context = o_.columnCountField ? static_cast<QObject*>(o_.columnCountField) : nullptr;
    if (!context) return;
    const auto onEdited = [&](QLineEdit* field, auto action) {
        if (field) QObject::connect(field, &QLineEdit::editingFinished, context, action);
    };
    // activated fires for a choice by the user and not for setCurrentIndex, so filling a popup
    // does not come back through here.
    const auto onActivated = [&](QComboBox* popup, auto action) {
        if (popup) QObject::connect(popup, &QComboBox::activated, context, action);
    };
    onEdited(o_.columnCountField, [this] {
        if (adjusting_) return;
        bool ok = false;
        const qlonglong count = o_.columnCountField->text().trimmed().toLongLong(&ok);
        // Text that is not a whole number becomes 0, which setCurrentColumnCount refuses with a
        // beep before showing the real count again.
        setCurrentColumnCount(ok ? count : 0);
    });
    if (o_.columnCountStepper)
        QObject::connect(o_.columnCountStepper, &QSpinBox::valueChanged, context, [this](int value) {
            // valueChanged also fires when adjust calls setValue. The flag is tested here because
            // setCurrentColumnCount does not look at it.
            if (!adjusting_) setCurrentColumnCount(value);
        });
    // clicked, unlike toggled, does not fire on setChecked, so adjust can set the box without
    // causing an edit.
    if (o_.balanceColumnsCheckbox)
        QObject::connect(o_.balanceColumnsCheckbox, &QCheckBox::clicked, context,
                         [this](bool on) { send(kBalanceColumnOverride, ObjectRef(TQBool::boolWithValue(on))); });
    onEdited(o_.gutterWidthField, [this] {
        if (!adjusting_) gutterWidthEntered();
    });
    if (o_.gutterWidthStepper)
        QObject::connect(o_.gutterWidthStepper, &QDoubleSpinBox::valueChanged, context, [this](double value) {
            if (!adjusting_) send(kColumnGutterWidthOverride, TQFloat::floatWithNumber(value));
        });
    onActivated(o_.gutterLineTypePopup,
                [this] { send(kColumnGutterLineTypeOverride, ObjectRef(o_.gutterLineTypePopup->strokeType())); });
    if (o_.gutterLineWidthCombo)
        QObject::connect(o_.gutterLineWidthCombo, &TQLineThicknessCombo::lineThicknessChosen, context, [this] {
            if (!adjusting_)
                send(kColumnGutterLineWidthOverride,
                     TQFloat::floatWithNumber(o_.gutterLineWidthCombo->lineThickness()));
        });
    if (o_.gutterLineColor)
        QObject::connect(o_.gutterLineColor, &TQColorSwatchButton::colorChosen, context,
                         [this] { send(kColumnGutterLineColorOverride, fromQColor(o_.gutterLineColor->color())); });
    onEdited(o_.gutterLineTopDistance,
             [this] { sendLength(o_.gutterLineTopDistance, kColumnGutterLineTopDistanceOverride); });
    onEdited(o_.gutterLineBottomDistance,
             [this] { sendLength(o_.gutterLineBottomDistance, kColumnGutterLineBottomDistanceOverride); });
    onEdited(o_.spaceAboveColumn, [this] { sendLength(o_.spaceAboveColumn, kSpaceAboveColumns); });
    if (o_.backgroundColor)
        QObject::connect(o_.backgroundColor, &TQColorSwatchButton::colorChosen, context, [this] {
            // The flag keeps the background drawn in its new colour; adjust enables this swatch
            // only while a background is drawn.
            send(kColumnBackColorOverride, makeRef<TQBackgroundColor>(fromQColor(o_.backgroundColor->color()), true));
        });
    onActivated(o_.backgroundColorPopup, [this] { backgroundPopupChosen(); });
    onActivated(o_.columnOrder, [this] { send(kColumnOrderKey, o_.columnOrder->selectedValue()); });
    onActivated(o_.sectionStartOnPopup, [this] { send(kSectionStartOnKey, o_.sectionStartOnPopup->selectedValue()); });
    onActivated(o_.lineNumberingPopup, [this] { lineNumberingChosen(); });
}

// The client is not owned, so it must be replaced or set to null before it goes away. The popup is
// filled again because its edit item depends on the client. The other controls keep their old
// values until adjust is called.
void TQSectionAttributesUIController::setTargetEditor(TQSectionAttributesUIClient* client) {
    client_ = client;
    setupLineNumberingPopup();
}

// Goes through adjust rather than switching the widgets directly, because whether a control is
// enabled also depends on the column count, the gutter line and the background.
void TQSectionAttributesUIController::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    adjust();
}

// The gate for single edits: a value is dropped while adjust is filling the controls or when there
// is no client.
void TQSectionAttributesUIController::send(const QString& key, const ObjectRef& value) {
    if (adjusting_ || !client_) return;
    client_->setCurrentSectionAttribute(key, value);
}

// Reads the field in the user's unit and sends the number the formatter returns. Unreadable text
// or a null result sends nothing; after the beep, adjust puts the section's value back into the
// field. A result that is not a Number is sent as 0.
void TQSectionAttributesUIController::sendLength(QLineEdit* field, const QString& key) {
    if (adjusting_ || !client_) return;
    ObjectRef value;
    QString error;
    if (!formatter_->getObjectValue(&value, field->text(), &error) || !value) {
        beep();
        adjust();
        return;
    }
    const auto* number = dynamic_cast<const Number*>(value.get());
    send(key, TQFloat::floatWithNumber(number ? number->doubleValue() : 0));
}

// Stricter than sendLength: a result that is not a Number is refused instead of becoming 0. A
// width of 0 is accepted, -1 is not.
void TQSectionAttributesUIController::gutterWidthEntered() {
    if (!client_) return;
    ObjectRef value;
    QString error;
    const bool read = formatter_->getObjectValue(&value, o_.gutterWidthField->text(), &error);
    const auto* number = read ? dynamic_cast<const Number*>(value.get()) : nullptr;
    // NaN needs its own test, since comparing it with 0 is false and would let it through.
    if (!number || std::isnan(number->doubleValue()) || number->doubleValue() < 0) {
        beep();
        adjust();
        return;
    }
    send(kColumnGutterWidthOverride, TQFloat::floatWithNumber(number->doubleValue()));
}

// Changes the count and, when leaving a single column, also sends the client's default column
// order. Going from 1 to 3 sends the count 3 and then the order; going from 2 to 3 sends the count
// alone, so the order already chosen stays. A section without attributes counts as one column.
void TQSectionAttributesUIController::setCurrentColumnCount(std::int64_t count) {
    if (!client_) return;
    const Ref<const TQEffectiveSectionAttributesConcrete> attributes = client_->getCurrentSectionAttributes();
    const std::int64_t current = attributes ? std::int64_t(attributes->columnCount()) : 1;
    // The current count is refused like one out of range, so nothing is sent for it. adjust then
    // brings field and stepper back to the same number.
    if (count < 1 || count > kMaxColumnCount || count == current) {
        beep();
        adjust();
        return;
    }
    // Asked for before the count is changed, while the section still has its single column.
    const TQColumnOrder* order = current == 1 ? client_->defaultColumnOrder() : nullptr;
    client_->setCurrentSectionAttribute(kColumnCountOverride, Number::withUInt(std::uint64_t(count)));
    // The client is tested again because the call above may lead back into this controller and
    // replace it.
    if (order && client_) client_->setCurrentSectionAttribute(kColumnOrderKey, ObjectRef(order));
}

// Starts from the section's present background and changes only whether it is drawn, so the popup
// needs no colour of its own. A section without a background starts from the clear colour.
void TQSectionAttributesUIController::backgroundPopupChosen() {
    if (!client_) return;
    const Ref<const TQEffectiveSectionAttributesConcrete> attributes = client_->getCurrentSectionAttributes();
    Ref<const TQBackgroundColor> current = attributes ? attributes->backgroundColor() : nullptr;
    if (!current) current = TQBackgroundColor::clearColor();
    send(kColumnBackColorOverride, current->backgroundColorWithIsDrawn(o_.backgroundColorPopup->currentIndex() != 0));
}

// Rounds to float precision before formatting: 12.3 becomes about 12.30000019. A missing field is
// skipped, so callers need not test for it.
void TQSectionAttributesUIController::setLength(QLineEdit* field, double points) {
    if (field) field->setText(formatter_->stringForPointValue(double(float(points))));
}

// Fills every control from one reading of the attributes, in three steps of dependence. Start,
// count and space above need only attributes; order, gutter and balance need two columns or more;
// width, colour and gaps of the gutter line also need a line type other than 0. A control whose
// condition fails gets a neutral value and is disabled. With one column, for example, the gutter
// shows 0 and the balance box is checked.
void TQSectionAttributesUIController::adjust() {
    if (!formatter_) return;
    // Has to be set before the first control is filled, because the spin boxes emit valueChanged
    // from setValue. It is cleared only after adjustLineNumbering, so a value sent from there is
    // dropped as well.
    adjusting_ = true;
    const Ref<const TQEffectiveSectionAttributesConcrete> a =
        client_ ? client_->getCurrentSectionAttributes() : nullptr;
    const bool on = enabled_;
    const bool many = a && a->columnCount() >= 2;
    const bool gutterLine = many && a->gutterLineType() != 0;

    if (o_.sectionStartOnPopup) {
        o_.sectionStartOnPopup->setSelectedValue(
            ObjectRef(TQSectionStartOn::sectionStartOnWithValue(a ? a->sectionStartOn() : 0)));
        enable(o_.sectionStartOnPopup, a && on);
    }
    // Without attributes the field and stepper show 1, the same count that setCurrentColumnCount
    // assumes.
    const std::uint64_t count = a ? a->columnCount() : 1;
    if (o_.columnCountField) {
        o_.columnCountField->setText(QString::number(count));
        enable(o_.columnCountField, a && on);
    }
    if (o_.columnCountStepper) {
        o_.columnCountStepper->setValue(int(count));
        enable(o_.columnCountStepper, a && on);
    }
    setLength(o_.spaceAboveColumn, a ? a->spaceAboveColumn() : 0);
    enable(o_.spaceAboveColumn, a && on);
    if (o_.columnOrder) {
        o_.columnOrder->setSelectedValue(ObjectRef(TQColumnOrder::columnOrderWithValue(many ? a->columnOrder() : 0)));
        enable(o_.columnOrder, many && on);
    }
    setLength(o_.gutterWidthField, many ? a->gutterWidth() : 0);
    enable(o_.gutterWidthField, many && on);
    if (o_.gutterWidthStepper) {
        o_.gutterWidthStepper->setValue(many ? a->gutterWidth() : 0);
        enable(o_.gutterWidthStepper, many && on);
    }
    if (o_.gutterLineTypePopup) {
        o_.gutterLineTypePopup->setStrokeType(TQStrokeType::strokeTypeWithValue(many ? a->gutterLineType() : 0));
        enable(o_.gutterLineTypePopup, many && on);
    }
    if (o_.balanceColumnsCheckbox) {
        o_.balanceColumnsCheckbox->setChecked(many ? a->balanceColumns() : true);
        enable(o_.balanceColumnsCheckbox, many && on);
    }
    if (o_.gutterLineWidthCombo) {
        o_.gutterLineWidthCombo->setLineThickness(gutterLine ? a->gutterLineWidth() : 1.0);
        enable(o_.gutterLineWidthCombo, gutterLine && on);
    }
    if (o_.gutterLineColor) {
        o_.gutterLineColor->setColor(gutterLine ? toQColor(a->gutterLineColor().get(), Qt::black) : QColor(Qt::black));
        enable(o_.gutterLineColor, gutterLine && on);
    }
    setLength(o_.gutterLineTopDistance, gutterLine ? a->gutterLineTopDistance() : 0);
    enable(o_.gutterLineTopDistance, gutterLine && on);
    setLength(o_.gutterLineBottomDistance, gutterLine ? a->gutterLineBottomDistance() : 0);
    enable(o_.gutterLineBottomDistance, gutterLine && on);
    const TQBackgroundColor* background = a ? a->backgroundColor().get() : nullptr;
    // A background may exist without being drawn. The popup then shows its first item and the
    // swatch turns white and is disabled, whatever colour the background holds.
    const bool drawn = background && background->isDrawn();
    if (o_.backgroundColorPopup) {
        o_.backgroundColorPopup->setCurrentIndex(drawn ? 1 : 0);
        enable(o_.backgroundColorPopup, a && on);
    }
    if (o_.backgroundColor) {
        o_.backgroundColor->setColor(drawn ? toQColor(background->color().get(), Qt::white) : QColor(Qt::white));
        enable(o_.backgroundColor, drawn && on);
    }
    adjustLineNumbering(a.get());
    adjusting_ = false;
}

// ---- Line numbering

void TQSectionAttributesUIController::setupLineNumberingPopup() {
    if (!o_.lineNumberingPopup) return;
    // Called both from awakeFromNib and from setTargetEditor, so popup and client may arrive in
    // either order. Without a client that can edit the attributes, the edit item gets an empty
    // title.
    const bool editable = client_ && client_->canEditLineNumberingAttributes();
    o_.lineNumberingPopup->setupWithEnumClass(&TQLineNumberingRestartMode::getInstances,
                                              {.nilItem = StyleUITr::tr("None"),
                                               .separateNilItem = true,
                                               .editItem = editable ? StyleUITr::tr("Edit Attributes...") : QString()});
    if (editable && !TQLineNumberingAttributesPanelMakerHook().get()) {
        // No panel until the page set-up interface makes one: its item is there, disabled.
        auto* model = qobject_cast<QStandardItemModel*>(o_.lineNumberingPopup->model());
        // Relies on the edit item being the last row of the popup. With a model of another kind
        // the cast gives null and the item is left alone.
        if (model && model->rowCount() > 0)
            if (QStandardItem* item = model->item(model->rowCount() - 1)) item->setEnabled(false);
    }
}

void TQSectionAttributesUIController::adjustLineNumbering(const TQEffectiveSectionAttributesConcrete* attributes) {
    if (o_.lineNumberingPopup) {
        const TQLineNumberingAttributes* numbering = attributes ? attributes->lineNumberAttributes().get() : nullptr;
        // A section without line numbering passes null, which stands for the None item set up
        // above.
        o_.lineNumberingPopup->setEnumValue(numbering ? numbering->restartMode() : nullptr);
        o_.lineNumberingPopup->setEnabled(true);
    }
    if (panel_) panel_->adjust(attributes && enabled_);
}

// Handles three kinds of choice: the edit item opens the panel, a restart mode turns numbering on
// or changes it, and anything else turns it off. The choice is logged in all three cases.
void TQSectionAttributesUIController::lineNumberingChosen() {
    TQEnumPopup* popup = o_.lineNumberingPopup;
    if (popup->editItemSelected()) {
        // The edit item is a command and not a value, so the popup is first put back to the
        // section's real mode.
        adjust();
        showEditLineNumberingAttributesWindow();
    } else if (const auto* mode = dynamic_cast<const TQLineNumberingRestartMode*>(popup->enumValue())) {
        const Ref<const TQEffectiveSectionAttributesConcrete> a =
            client_ ? client_->getCurrentSectionAttributes() : nullptr;
        Ref<const TQLineNumberingAttributes> current = a ? a->lineNumberAttributes() : nullptr;
        // A section without numbering starts from the default attributes; otherwise only the
        // restart mode is replaced and the other attributes carry over.
        if (!current) current = TQLineNumberingAttributes::defaultLineNumberingAttributes();
        send(kLineNumbering,
             TQLineNumbering::lineNumberingWithAttributes(current->lineNumberingAttributesBySettingRestartMode(mode)));
    } else {
        send(kLineNumbering, TQLineNumbering::noLineNumbering());
    }
    TQAnalyticsTrace::sharedTrace().logEvent(TQAnalyticsTraceKind::LineNumberingApply);
}

// The panel is made on first use and kept, and from then on adjust updates it too. If no maker is
// installed nothing happens, and if the maker returns null the next call tries again.
void TQSectionAttributesUIController::showEditLineNumberingAttributesWindow() {
    if (!panel_) {
        const TQLineNumberingAttributesPanelMaker maker = TQLineNumberingAttributesPanelMakerHook().get();
        if (!maker) return;
        panel_ = maker(*this);
    }
    if (panel_) panel_->showPanel();
}

void TQSectionAttributesUIController::measureUnitsChanged() {
    if (!formatter_) return;
    // The formatter is replaced before any field is written, so both the placeholder and the final
    // values are formatted by the new one. setText does not emit editingFinished, so the
    // placeholder is never sent to the client.
    formatter_ = std::make_unique<TQMeasureUnitFormatter>();
    for (QLineEdit* field :
         {o_.gutterWidthField, o_.gutterLineTopDistance, o_.gutterLineBottomDistance, o_.spaceAboveColumn})
        setLength(field, kDummyLength);
    adjust();
}

Ref<const TQLineNumbering> TQSectionAttributesUIController::getCurrentLineNumbering() {
    const Ref<const TQEffectiveSectionAttributesConcrete> a =
        client_ ? client_->getCurrentSectionAttributes() : nullptr;
    // Without a client or attributes this passes null attributes on, so callers still go through
    // the same factory call.
    return TQLineNumbering::lineNumberingWithAttributes(a ? a->lineNumberAttributes() : nullptr);
}

// The use is logged even when send drops the value for want of a client.
void TQSectionAttributesUIController::setCurrentLineNumbering(const Ref<const TQLineNumbering>& numbering) {
    send(kLineNumbering, numbering);
    TQAnalyticsTrace::sharedTrace().logEvent(TQAnalyticsTraceKind::LineNumberingApply);
}

void TQSectionAttributesUIController::setCurrentLineNumberingStartAt(std::int64_t startAt) {
    // Keeps the low 32 bits and reads them as signed: 5 stays 5, 4294967297 becomes 1 and
    // 2147483648 becomes -2147483648.
    send(kLineNumberingStartAt, Number::withInt(std::int32_t(std::uint32_t(std::uint64_t(startAt)))));
}

std::int64_t TQSectionAttributesUIController::lineNumberingStartAt() {
    const Ref<const TQEffectiveSectionAttributesConcrete> a =
        client_ ? client_->getCurrentSectionAttributes() : nullptr;
    // Numbering starts at 1 when there is no client or it has no attributes to give.
    return a ? a->lineNumberingStartAt() : 1;
}

}  // namespace kavrit
