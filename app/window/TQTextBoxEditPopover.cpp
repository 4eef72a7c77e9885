// The text-box popover: the shared controls and the padding.

#include "app/window/TQGraphicObjectEditPopover.h"

#include "app/window/TQPopoverFields.h"
#include "app/window/WindowTr.h"

#include "model/content/TQTextBox.h"

#include "model/vocabulary/TQMeasureUnitFormatter.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

#include <cmath>

namespace kavrit {

// Edits one text box's size and padding, writing accepted values straight into the model object.
// editorView builds the widgets on its first call and returns the same view afterwards; adjust
// calls it first because the padding pointers are set only there. Edits flow back through the
// actions, which change the text box and then call didChange.
TQTextBoxEditPopover::TQTextBoxEditPopover() = default;
TQTextBoxEditPopover::~TQTextBoxEditPopover() = default;

// The cast is unchecked, so graphicObject() must already hold a TQTextBox when adjust or an action
// runs.
TQTextBox& TQTextBoxEditPopover::textbox() const { return static_cast<TQTextBox&>(*graphicObject()); }

QWidget* TQTextBoxEditPopover::editorView() {
    if (view_) return view_;
    view_ = new QWidget;
    view_->setObjectName(QStringLiteral("TextBoxEditPopover"));
    auto* grid = new QGridLayout(view_);
    buildSharedControls(view_, 0, WindowTr::tr("Text box causes wrap"));
    // Read after the shared controls are built, so the padding row lands below them.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(WindowTr::tr("Padding:"), view_), row, 0);
    auto* paddingField = new TQPopoverField(view_);
    connect(paddingField, &TQPopoverField::committed, this, [this] {
        if (const std::optional<double> v = measureValue(paddingField_, true)) paddingAction(*v);
    });
    paddingField_ = paddingField;
    paddingStepper_ = new QDoubleSpinBox(view_);
    paddingStepper_->setRange(-1000, 1000);
    grid->addWidget(paddingField_, row, 1);
    grid->addWidget(paddingStepper_, row, 2);
    QObject::connect(paddingStepper_, &QDoubleSpinBox::editingFinished, this,
                     [this] { paddingAction(paddingStepper_->value()); });
    return view_;
}

void TQTextBoxEditPopover::adjust() {
    editorView();
    adjustSharedControls();
    const TQMeasureUnitFormatter position({.usesSingleUnit = true, .canBeNegative = true});
    paddingField_->setEnabled(true);
    paddingStepper_->setEnabled(true);
    paddingField_->setText(position.stringForPointValue(textbox().padding()));
    // setValue does not emit editingFinished, so loading the stepper does not run paddingAction.
    paddingStepper_->setValue(textbox().padding());
}

// A text box's sides are rounded to a tenth of a point; the other side stays.
void TQTextBoxEditPopover::widthAction() {
    // A width of 72.26 becomes round(722.6) / 10 = 72.3. Without a value the size stays, yet
    // didChange still runs.
    if (const std::optional<double> v = measureValue(controls_.width, false))
        textbox().setFrameSize(MakeSize(std::round(*v * 10) / 10, textbox().frameSize().height));
    didChange();
}

void TQTextBoxEditPopover::heightAction() {
    if (const std::optional<double> v = measureValue(controls_.height, false))
        textbox().setFrameSize(MakeSize(textbox().frameSize().width, std::round(*v * 10) / 10));
    didChange();
}

void TQTextBoxEditPopover::paddingAction(double value) {
    textbox().setPadding(value);
    didChange();
}

}  // namespace kavrit
