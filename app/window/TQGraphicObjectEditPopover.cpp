// The base of the graphic-object popovers: showing, the shared controls and their actions.

#include "app/window/TQGraphicObjectEditPopover.h"

#include "app/window/TQPopoverFields.h"
#include "app/window/WindowTr.h"

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQInterfaceColors.h"

#include "model/vocabulary/TQMeasureUnitFormatter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// The key under which wrapButton stores a button's type and wrapAroundAction reads it back.
const char* const kWrapTypeProperty = "wrapAroundType";

// A missing type counts as 0, which the controls treat as no wrapping.
std::int32_t wrapValue(const TQWrapAroundType* type) { return type ? type->value() : 0; }

// The stored components are fractions from 0 to 1, as fromRgbF expects. The fallback stands in
// only for a missing colour.
QColor qColor(const TQColorValue* color, const QColor& fallback) {
    if (!color) return fallback;
    const TQRGBAColor c = color->rgba();
    return QColor::fromRgbF(float(c.Red), float(c.Green), float(c.Blue), float(c.Alpha));
}

// The property holds the whole colour and is what wellColor reads back. The style sheet gets only
// name(), which is #rrggbb without alpha, so the colour must not be recovered from it.
void showColor(QPushButton* well, const QColor& color) {
    well->setProperty("color", color);
    well->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
}

QColor wellColor(const QPushButton* well) { return well->property("color").value<QColor>(); }

// The buttons are checkable but belong to no button group, so Qt does not make them exclusive. The
// loop in adjustWrapAroundForFloating does that.
QToolButton* wrapButton(QWidget* pane, QHBoxLayout* row, const QString& title, std::int32_t type) {
    auto* button = new QToolButton(pane);
    button->setText(title);
    button->setCheckable(true);
    button->setProperty(kWrapTypeProperty, type);
    row->addWidget(button);
    return button;
}

}  // namespace

// The static is local to the function, so it is made on the first call and callers do not depend
// on the order in which globals are initialised.
Hook<TQVirtualTargetPopupMaker>& TQVirtualTargetPopupMakerHook() {
    static Hook<TQVirtualTargetPopupMaker> hook("TQVirtualTargetPopupMakerHook");
    return hook;
}

// A size with both sides at 2 or more passes unchanged, whatever its proportions. Otherwise an
// unconstrained 10 x 1 becomes 10 x 2, while a constrained one is rebuilt from the old size: with
// 200 x 100 it becomes 4 x 2, so the requested 10 is dropped. The constrained branches divide by a
// side of oldSize, which must not be zero.
Size TQLimitNewImageSize(Size newSize, Size oldSize, bool constrainProportions) {
    constexpr double kMinimum = 2.0;
    if (newSize.width >= kMinimum && newSize.height >= kMinimum) return newSize;
    if (!constrainProportions) return MakeSize(std::max(newSize.width, kMinimum), std::max(newSize.height, kMinimum));
    if (newSize.width > newSize.height) return MakeSize(kMinimum * oldSize.width / oldSize.height, kMinimum);
    return MakeSize(kMinimum, kMinimum * oldSize.height / oldSize.width);
}

TQGraphicObjectEditPopover::TQGraphicObjectEditPopover() = default;

// The body runs before popover_ itself is destroyed, so the signal is cut while the window still
// exists. view_ is a QPointer and reads null if the view has already gone, which makes the delete
// harmless.
TQGraphicObjectEditPopover::~TQGraphicObjectEditPopover() {
    // The window goes with the popover; its hiding must not call back into a half-destroyed
    // object.
    if (popover_)
        QObject::disconnect(popover_.get(), &TQPopover::hidden, nullptr, nullptr);
    else
        delete view_.data();  // never shown: no popover window took it
}

// Nothing here resets popover_ after it hides, so one object shows its editor once and later calls
// return at once. The content view comes first because editorView() builds the controls that
// adjust() fills and that get the focus at the end.
void TQGraphicObjectEditPopover::showInParent(QWidget* view, const QRectF& rectInParent) {
    if (popover_) return;
    popover_ = std::make_unique<TQPopover>();
    popover_->setContentView(editorView());
    popover_->setParentView(view);
    popover_->setRectInParent(rectInParent);
    // Connected before show(), so that no hiding is missed, whether it comes from dismiss() or
    // from the window itself.
    connect(popover_.get(), &TQPopover::hidden, this, [this] { doCompletion(); });
    adjust();
    popover_->show();
    // Escape closes, committing the field being typed in first.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), view_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, this, [this] {
        TQCommitFocusedPopoverField(view_);
        dismiss();
    });
    // Typing replaces the width at once.
    controls_.width->setFocus();
    controls_.width->selectAll();
}

// Has no effect before showInParent, and the rectangle is not remembered for it.
void TQGraphicObjectEditPopover::setRectInParent(const QRectF& rect) {
    if (popover_) popover_->setRectInParent(rect);
}

// The completion is not called here. It follows from the hidden signal, so each way of closing
// takes the same path.
void TQGraphicObjectEditPopover::dismiss() {
    if (popover_) popover_->dismiss();
}

// Does nothing in the base. Subclasses override it, and didChange relies on that to bring the
// controls back in line with the copy.
void TQGraphicObjectEditPopover::adjust() {}

void TQGraphicObjectEditPopover::doCompletion() { emit completed(); }

// The controls are refreshed before the owner hears of the change, so a slot on applied finds them
// already matching the copy. The refresh does not start another action, because the shared
// buttons, popups, slider and spin boxes are wired to signals that Qt sends for user input and not
// for setters such as setChecked or setValue.
void TQGraphicObjectEditPopover::didChange() {
    adjust();
    applyNow();
}

void TQGraphicObjectEditPopover::applyNow() { emit applied(*this); }

// With singlePointUnit the formatter also accepts negative numbers, so callers that need zero or
// more must clamp the result themselves. Text that does not parse, or that parses to something
// other than a Number, gives no value.
std::optional<double> TQGraphicObjectEditPopover::measureValue(QLineEdit* field, bool singlePointUnit) const {
    const TQMeasureUnitFormatter formatter =
        singlePointUnit ? TQMeasureUnitFormatter({.usesSingleUnit = true, .canBeNegative = true})
                        : TQMeasureUnitFormatter();
    ObjectRef parsed;
    QString error;
    if (!formatter.getObjectValue(&parsed, field->text(), &error)) return std::nullopt;
    const auto* number = dynamic_cast<const Number*>(parsed.get());
    if (!number) return std::nullopt;
    return number->doubleValue();
}

// The view must already have a QGridLayout, since the cast is unchecked. The controls take eleven
// rows, from row to row + 10: starting at 2, the extra space row is 12, and a caller adding more
// must go on from 13.
void TQGraphicObjectEditPopover::buildSharedControls(QWidget* view, int row, const QString& wrapLabel) {
    auto* grid = static_cast<QGridLayout*>(view->layout());
    TQGraphicObjectPopoverControls& c = controls_;
    const auto label = [&](const QString& text, int r) { grid->addWidget(new QLabel(text, view), r, 0); };

    label(WindowTr::tr("Size:"), row);
    // Width and height go to pure virtual actions, because the image and text box popovers each
    // have their own size rules.
    auto* width = new TQPopoverField(view);
    connect(width, &TQPopoverField::committed, this, [this] { widthAction(); });
    c.width = width;
    auto* height = new TQPopoverField(view);
    connect(height, &TQPopoverField::committed, this, [this] { heightAction(); });
    c.height = height;
    grid->addWidget(c.width, row, 1);
    grid->addWidget(c.height, row, 2);

    label(WindowTr::tr("Frame:"), ++row);
    c.frameStrokeTypePopup = new TQStrokeTypePopup(view);
    c.frameWeightCombo = new QDoubleSpinBox(view);
    c.frameWeightCombo->setRange(0, 100);
    c.frameColor = new QPushButton(view);
    grid->addWidget(c.frameStrokeTypePopup, row, 1);
    grid->addWidget(c.frameWeightCombo, row, 2);
    grid->addWidget(c.frameColor, row, 3);
    QObject::connect(c.frameStrokeTypePopup, &QComboBox::activated, this, [this] { frameStrokeTypeAction(); });
    QObject::connect(c.frameWeightCombo, &QDoubleSpinBox::editingFinished, this, [this] { frameWeightAction(); });
    QObject::connect(c.frameColor, &QPushButton::clicked, this, [this] {
        const QColor color = QColorDialog::getColor(wellColor(controls_.frameColor), view_);
        // getColor returns an invalid colour when the user cancels. The copy then stays as it is
        // and nothing is applied.
        if (color.isValid()) frameColorAction(color);
    });

    label(WindowTr::tr("Fill:"), ++row);
    c.fillTypePopup = new TQFillTypePopup(view);
    c.fillColor = new QPushButton(view);
    grid->addWidget(c.fillTypePopup, row, 1);
    grid->addWidget(c.fillColor, row, 3);
    QObject::connect(c.fillTypePopup, &QComboBox::activated, this, [this] { fillTypeAction(); });
    QObject::connect(c.fillColor, &QPushButton::clicked, this, [this] {
        const QColor color = QColorDialog::getColor(wellColor(controls_.fillColor), view_);
        if (color.isValid()) fillColorAction(color);
    });

    label(WindowTr::tr("Opacity:"), ++row);
    auto* alphaField = new TQPopoverField(view);
    connect(alphaField, &TQPopoverField::committed, this, [this] {
        // Text that is not a number is skipped without a didChange, so it stays in the field until
        // the next adjust.
        if (const std::optional<double> v = TQPopoverFieldNumber(controls_.alphaField)) alphaAction(*v);
    });
    c.alphaField = alphaField;
    c.alphaSlider = new QSlider(Qt::Horizontal, view);
    c.alphaSlider->setRange(0, 100);
    grid->addWidget(c.alphaField, row, 1);
    grid->addWidget(c.alphaSlider, row, 2, 1, 2);
    // Acting on release gives one change for a whole drag instead of one for each step on the way.
    QObject::connect(c.alphaSlider, &QSlider::sliderReleased, this,
                     [this] { alphaAction(controls_.alphaSlider->value()); });

    label(WindowTr::tr("Corner radius:"), ++row);
    auto* cornerRadiusField = new TQPopoverField(view);
    connect(cornerRadiusField, &TQPopoverField::committed, this, [this] {
        // Negative text can be read here. cornerRadiusAction raises it to 0, so -3 gives square
        // corners.
        if (const std::optional<double> v = measureValue(controls_.cornerRadiusField, true)) cornerRadiusAction(*v);
    });
    c.cornerRadiusField = cornerRadiusField;
    c.cornerRadiusStepper = new QDoubleSpinBox(view);
    c.cornerRadiusStepper->setRange(0, 100);
    c.cornerRadiusStepper->setSingleStep(1);
    grid->addWidget(c.cornerRadiusField, row, 1);
    grid->addWidget(c.cornerRadiusStepper, row, 2);
    QObject::connect(c.cornerRadiusStepper, &QDoubleSpinBox::editingFinished, this,
                     [this] { cornerRadiusAction(controls_.cornerRadiusStepper->value()); });

    c.adjustLineToFit = new QCheckBox(WindowTr::tr("Adjust line to fit"), view);
    grid->addWidget(c.adjustLineToFit, ++row, 1, 1, 2);
    QObject::connect(c.adjustLineToFit, &QCheckBox::clicked, this, [this] { adjustLineToFitAction(); });
    label(WindowTr::tr("Vertical position:"), ++row);
    auto* verticalPosition = new TQPopoverField(view);
    connect(verticalPosition, &TQPopoverField::committed, this, [this] { verticalPositionAction(); });
    c.verticalPosition = verticalPosition;
    grid->addWidget(c.verticalPosition, row, 1);

    label(WindowTr::tr("Placement:"), ++row);
    c.placementTypeRadio = new QButtonGroup(view);
    auto* inlineButton = new QRadioButton(WindowTr::tr("Inline"), view);
    auto* floatingButton = new QRadioButton(WindowTr::tr("Floating"), view);
    // The ids are the column values that placementTypeAction receives and the keys that
    // adjustSharedControls looks the buttons up by, so the three must change together.
    c.placementTypeRadio->addButton(inlineButton, 0);
    c.placementTypeRadio->addButton(floatingButton, 1);
    grid->addWidget(inlineButton, row, 1);
    grid->addWidget(floatingButton, row, 2);
    QObject::connect(c.placementTypeRadio, &QButtonGroup::idClicked, this, [this](int id) { placementTypeAction(id); });

    c.causesWrapCheckbox = new QCheckBox(wrapLabel, view);
    grid->addWidget(c.causesWrapCheckbox, ++row, 1, 1, 3);
    QObject::connect(c.causesWrapCheckbox, &QCheckBox::clicked, this, [this] { causesWrapAction(); });

    // Both wrap panes share this one grid cell, and adjustWrapAroundForFloating shows one of them
    // at a time.
    c.wrapAroundPane = new QWidget(view);
    auto* paneLayout = new QHBoxLayout(c.wrapAroundPane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    c.wrapAroundFloatingPane = new QWidget(c.wrapAroundPane);
    c.wrapAroundInlinePane = new QWidget(c.wrapAroundPane);
    paneLayout->addWidget(c.wrapAroundFloatingPane);
    paneLayout->addWidget(c.wrapAroundInlinePane);
    auto* floatingRow = new QHBoxLayout(c.wrapAroundFloatingPane);
    auto* inlineRow = new QHBoxLayout(c.wrapAroundInlinePane);
    floatingRow->setContentsMargins(0, 0, 0, 0);
    inlineRow->setContentsMargins(0, 0, 0, 0);
    QWidget* fp = c.wrapAroundFloatingPane;
    QWidget* ip = c.wrapAroundInlinePane;
    // The order matters, as adjustWrapAroundForFloating picks buttons by index. Left, both and
    // right must stay at 0, 1 and 2 in both lists, although their types are 1, 3 and 2.
    c.floatingWrapButtons = {
        wrapButton(fp, floatingRow, WindowTr::tr("Left"), 1), wrapButton(fp, floatingRow, WindowTr::tr("Both"), 3),
        wrapButton(fp, floatingRow, WindowTr::tr("Right"), 2), wrapButton(fp, floatingRow, WindowTr::tr("Bigger"), 4),
        wrapButton(fp, floatingRow, WindowTr::tr("Skip"), 5)};
    c.inlineWrapButtons = {wrapButton(ip, inlineRow, WindowTr::tr("Left"), 1),
                           wrapButton(ip, inlineRow, WindowTr::tr("Both"), 3),
                           wrapButton(ip, inlineRow, WindowTr::tr("Right"), 2),
                           wrapButton(ip, inlineRow, WindowTr::tr("Skip left"), 6),
                           wrapButton(ip, inlineRow, WindowTr::tr("Skip centre"), 5),
                           wrapButton(ip, inlineRow, WindowTr::tr("Skip right"), 7)};
    for (const auto& buttons : {c.floatingWrapButtons, c.inlineWrapButtons})
        for (QAbstractButton* button : buttons)
            QObject::connect(button, &QAbstractButton::clicked, this, [this, button] { wrapAroundAction(button); });
    // Matches the initial inline placement until the first adjust chooses the pane.
    c.wrapAroundFloatingPane->hide();
    grid->addWidget(c.wrapAroundPane, ++row, 1, 1, 3);

    label(WindowTr::tr("Extra space:"), ++row);
    auto* wrapAroundExtraSpaceField = new TQPopoverField(view);
    connect(wrapAroundExtraSpaceField, &TQPopoverField::committed, this, [this] {
        // The formatter lets negatives through, so they are raised to 0 here.
        // wrapAroundExtraSpaceAction stores what it is given.
        if (const std::optional<double> v = measureValue(controls_.wrapAroundExtraSpaceField, true))
            wrapAroundExtraSpaceAction(std::max(0.0, *v));
    });
    c.wrapAroundExtraSpaceField = wrapAroundExtraSpaceField;
    c.wrapAroundExtraSpaceStepper = new QDoubleSpinBox(view);
    c.wrapAroundExtraSpaceStepper->setRange(0, 200);
    c.wrapAroundExtraSpaceStepper->setSingleStep(1);
    grid->addWidget(c.wrapAroundExtraSpaceField, row, 1);
    grid->addWidget(c.wrapAroundExtraSpaceStepper, row, 2);
    QObject::connect(c.wrapAroundExtraSpaceStepper, &QDoubleSpinBox::editingFinished, this,
                     [this] { wrapAroundExtraSpaceAction(controls_.wrapAroundExtraSpaceStepper->value()); });
}

// Needs setGraphicObject to have been called and the controls to be built, since both are used
// without a check. It only reads the copy. Where a setting does not apply, the control shows a
// neutral value and the stored one is kept.
void TQGraphicObjectEditPopover::adjustSharedControls() {
    const TQGraphicObject& object = *graphicObject_;
    const TQGraphicObjectPopoverControls& c = controls_;
    const TQMeasureUnitFormatter sizes;
    const TQMeasureUnitFormatter position({.usesSingleUnit = true, .canBeNegative = true});
    const TQMeasureUnitFormatter spacing({.usesSingleUnit = true, .precision = 1});
    c.width->setText(sizes.stringForPointValue(object.frameSize().width));
    c.height->setText(sizes.stringForPointValue(object.frameSize().height));

    // Only an object in a line of text sits on its baseline.
    const bool inLine = !floating_ && wrapValue(object.wrapAroundType()) == 0;
    // For a floating or wrapped object the box is cleared and the position below shows 0, but the
    // copy keeps both values, and they show again once the object is back in a line.
    c.adjustLineToFit->setChecked(inLine && object.adjustLineToFit());
    c.adjustLineToFit->setEnabled(inLine);
    c.verticalPosition->setText(position.stringForPointValue(inLine ? object.verticalPosition() : 0));
    c.verticalPosition->setEnabled(inLine);

    c.frameStrokeTypePopup->setStrokeType(object.frameStrokeType());
    // A missing stroke type counts as no stroke, like type 0. Weight and colour are then disabled
    // and show 1 and black.
    const bool stroked = object.frameStrokeType() && object.frameStrokeType()->value() != 0;
    c.frameWeightCombo->setEnabled(stroked);
    c.frameColor->setEnabled(stroked);
    c.frameWeightCombo->setValue(stroked ? object.frameLineWidth() : 1.0);
    showColor(c.frameColor, stroked ? qColor(object.frameLineColor().get(), Qt::black) : QColor(Qt::black));

    c.fillTypePopup->setEnabled(true);
    c.fillTypePopup->setValue(object.fillType());
    // Only fill type 1 uses the single colour of this well. For other types, or none, it is
    // disabled and shows white.
    const bool solid = object.fillType() && object.fillType()->value() == 1;
    c.fillColor->setEnabled(solid);
    showColor(c.fillColor, solid ? qColor(object.fillColor().get(), Qt::white) : QColor(Qt::white));

    c.alphaField->setEnabled(true);
    c.alphaSlider->setEnabled(true);
    // The field keeps four significant digits and the slider whole percents, so an alpha of
    // 0.33333 shows as 33.33 and 33.
    c.alphaField->setText(QString::number(object.alpha() * 100, 'g', 4));
    // Rounded because the product can fall just short of a whole number: 0.29 * 100 is slightly
    // below 29, and plain truncation would give 28.
    c.alphaSlider->setValue(int(std::lround(object.alpha() * 100)));

    adjustWrapAroundForFloating(floating_, object.wrapAroundType(), object.wrapAroundExtraSpace());

    QAbstractButton* inlineButton = c.placementTypeRadio->button(0);
    QAbstractButton* floatingButton = c.placementTypeRadio->button(1);
    // An object that may not float shows as inline even if floating_ is set. The wrap panes above
    // follow floating_ alone.
    const bool showsFloating = isAllowedToFloat_ && floating_;
    // Exactly one of the two calls passes true, and in an exclusive group checking one button
    // unchecks the other.
    inlineButton->setChecked(!showsFloating);
    floatingButton->setChecked(showsFloating);
    inlineButton->setEnabled(isAllowedToFloat_);
    floatingButton->setEnabled(isAllowedToFloat_);

    c.cornerRadiusField->setText(spacing.stringForPointValue(object.frameCornerRadius()));
    c.cornerRadiusStepper->setValue(object.frameCornerRadius());
}

// Sets the wrap controls from its arguments and leaves the copy untouched. With type 0 or none, no
// button is selected, the buttons and extra space controls are disabled, and the space shows as 0.
void TQGraphicObjectEditPopover::adjustWrapAroundForFloating(bool floating, const TQWrapAroundType* type,
                                                             double extraSpace) {
    const TQGraphicObjectPopoverControls& c = controls_;
    c.wrapAroundFloatingPane->setVisible(floating);
    c.wrapAroundInlinePane->setVisible(!floating);
    const std::int32_t value = wrapValue(type);
    const std::vector<QAbstractButton*>& shown = floating ? c.floatingWrapButtons : c.inlineWrapButtons;
    QAbstractButton* selected = nullptr;
    // Left, both, right and skip(-centre) by type in the shown pane; the pane's own types else.
    switch (value) {
    case 1: selected = shown[0]; break;
    case 2: selected = shown[2]; break;
    case 3: selected = shown[1]; break;
    // Type 4 has a button only in the floating pane, and types 6 and 7 only in the inline one. If
    // such a type meets the other placement, the checked button sits in the hidden pane and the
    // visible one shows no choice.
    case 4: selected = c.floatingWrapButtons[3]; break;
    case 5: selected = floating ? c.floatingWrapButtons[4] : c.inlineWrapButtons[4]; break;
    case 6: selected = c.inlineWrapButtons[3]; break;
    case 7: selected = c.inlineWrapButtons[5]; break;
    default: break;
    }
    c.causesWrapCheckbox->setChecked(value != 0);
    // Goes through both panes, so the hidden one keeps no old check mark for the next switch.
    for (const auto& buttons : {c.floatingWrapButtons, c.inlineWrapButtons})
        for (QAbstractButton* button : buttons) {
            // A click toggles a checkable button, so clicking the selected one would leave it
            // unchecked. Setting the state of each button here checks it again.
            button->setChecked(button == selected);
            button->setEnabled(value != 0);
        }
    const TQMeasureUnitFormatter spacing({.usesSingleUnit = true, .precision = 1});
    c.wrapAroundExtraSpaceField->setEnabled(value != 0);
    c.wrapAroundExtraSpaceStepper->setEnabled(value != 0);
    c.wrapAroundExtraSpaceField->setText(spacing.stringForPointValue(value != 0 ? extraSpace : 0));
    c.wrapAroundExtraSpaceStepper->setValue(value != 0 ? extraSpace : 0);
}

// Writes only the type. The line weight and colour in the copy are left as they were, so turning
// the stroke off and on again does not reset them here.
void TQGraphicObjectEditPopover::frameStrokeTypeAction() {
    graphicObject_->setFrameStrokeType(controls_.frameStrokeTypePopup->strokeType());
    didChange();
}

void TQGraphicObjectEditPopover::frameWeightAction() {
    // editingFinished also comes when the box loses focus, so this can run, and tell the owner,
    // with an unchanged value.
    graphicObject_->setFrameLineWidth(controls_.frameWeightCombo->value());
    didChange();
}

// QColor hands out its components as fractions from 0 to 1, the same scale qColor reads back.
void TQGraphicObjectEditPopover::frameColorAction(const QColor& color) {
    graphicObject_->setFrameLineColor(
        TQColorValue::withRGBA(color.redF(), color.greenF(), color.blueF(), color.alphaF()));
    didChange();
}

void TQGraphicObjectEditPopover::fillTypeAction() {
    // The colour is not touched. The next adjust decides from the new type whether its well is
    // enabled.
    graphicObject_->setFillType(controls_.fillTypePopup->value());
    didChange();
}

void TQGraphicObjectEditPopover::fillColorAction(const QColor& color) {
    graphicObject_->setFillColor(TQColorValue::withRGBA(color.redF(), color.greenF(), color.blueF(), color.alphaF()));
    didChange();
}

void TQGraphicObjectEditPopover::adjustLineToFitAction() {
    // Qt toggles the box before it sends clicked, so isChecked() is already the new state.
    graphicObject_->setAdjustLineToFit(controls_.adjustLineToFit->isChecked());
    didChange();
}

// didChange runs even when the text does not read. The copy then keeps its old position, and the
// refresh puts that value back in the field.
void TQGraphicObjectEditPopover::verticalPositionAction() {
    if (const std::optional<double> v = measureValue(controls_.verticalPosition, true))
        graphicObject_->setVerticalPosition(*v);
    didChange();
}

// The column is the radio button's id, 0 for inline and 1 for floating. The placement lives in the
// popover and not in the copy, so a receiver of applied must ask floating() for it. It is set
// before the wrap type is converted, so the refresh sees a matching pair. A missing wrap type
// stays missing.
void TQGraphicObjectEditPopover::placementTypeAction(int column) {
    floating_ = column != 0;
    if (const TQWrapAroundType* type = graphicObject_->wrapAroundType())
        graphicObject_->setWrapAroundType(type->wrapAroundTypeSuitableForFloating(floating_));
    didChange();
}

// Ticking the box starts with type 3, the Both button, which exists in both panes. An earlier
// choice is not remembered: going from Left to off and on again gives Both.
void TQGraphicObjectEditPopover::causesWrapAction() {
    graphicObject_->setWrapAroundType(
        TQWrapAroundType::wrapAroundTypeWithValue(controls_.causesWrapCheckbox->isChecked() ? 3 : 0));
    didChange();
}

// The type comes from the button's property and not from its position, so one action serves both
// panes. A button without the property would read as 0 and turn wrapping off.
void TQGraphicObjectEditPopover::wrapAroundAction(QAbstractButton* button) {
    graphicObject_->setWrapAroundType(
        TQWrapAroundType::wrapAroundTypeWithValue(button->property(kWrapTypeProperty).toInt()));
    didChange();
}

// Expects a value of zero or more. The field's handler clamps before calling, and the stepper's
// range starts at 0.
void TQGraphicObjectEditPopover::wrapAroundExtraSpaceAction(double value) {
    graphicObject_->setWrapAroundExtraSpace(value);
    didChange();
}

// The controls work in percent and the copy in fractions, so 50 is stored as 0.5. No range is
// applied here: the slider stays within 0 to 100 by itself, while a typed number is passed on as
// read.
void TQGraphicObjectEditPopover::alphaAction(double percent) {
    graphicObject_->setAlpha(percent / 100);
    didChange();
}

// The clamp sits here, so it covers the field, the stepper and direct callers alike.
void TQGraphicObjectEditPopover::cornerRadiusAction(double value) {
    graphicObject_->setFrameCornerRadius(std::max(0.0, value));
    didChange();
}

}  // namespace kavrit
