#include "app/styleui/TQListLevelFields.h"

#include "app/controls/TQEnumPopups.h"
#include "app/palettes/TQAttributesButton.h"
#include "app/palettes/TQPaletteSurface.h"

#include "model/styles/TQListLevelAttributes.h"
#include "model/vocabulary/TQMeasureUnitFormatter.h"
#include "model/vocabulary/TQNumeralNotation.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace kavrit {

namespace {

// Put into the position fields on a unit change, so that each is formatted again.
constexpr double kListLevelUnitChangeDummy = 55555.0;

}  // namespace

TQListLevelFields::TQListLevelFields() : formatter_(std::make_unique<TQMeasureUnitFormatter>()) {}

TQListLevelFields::~TQListLevelFields() = default;

void TQListLevelFields::make(QWidget& parent, QObject& context, TQListLevelEdits edits) {
    edits_ = std::move(edits);
    margin = TQNamedControl(new QLineEdit(&parent), "marginPosition");
    indent = TQNamedControl(new QLineEdit(&parent), "indentPosition");
    symbol = TQNamedControl(new QLineEdit(&parent), "symbolPosition");
    symbolType = TQNamedControl(new TQNumericNotationTypePopupFull(&parent), "symbolType");
    symbolFormat = TQNamedControl(new TQListSymbolFormatTypePopup(&parent), "symbolFormat");
    symbolAttributes = TQNamedControl(new TQCharacterAttributesButton(&parent), "symbolCharacterAttributesButton");

    const auto onEdit = [&](QLineEdit* field, TQListLevelPosition which) {
        QObject::connect(field, &QLineEdit::editingFinished, &context, [this, field, which] {
            if (field->isModified()) positionEdited(which);
        });
    };
    onEdit(margin, TQListLevelPosition::margin);
    onEdit(indent, TQListLevelPosition::indent);
    onEdit(symbol, TQListLevelPosition::symbol);
    QObject::connect(symbolType, &QComboBox::activated, &context, [this] {
        if (const auto* type = objectCast<const TQEnum>(symbolType->selectedValue().get()))
            edits_.symbolType(type->value());
    });
    QObject::connect(symbolFormat, &QComboBox::activated, &context, [this] {
        if (const auto* format = objectCast<const TQEnum>(symbolFormat->selectedValue().get()))
            edits_.symbolFormat(format->value());
    });
    QObject::connect(symbolAttributes, &TQAttributesButton::attributesChosen, &context,
                     [this] { edits_.symbolAttributes(symbolAttributes->attributes()); });
}

void TQListLevelFields::positionEdited(TQListLevelPosition which) {
    QLineEdit* field = which == TQListLevelPosition::margin   ? margin
                       : which == TQListLevelPosition::indent ? indent
                                                              : symbol;
    ObjectRef value;
    QString error;
    const auto* number =
        formatter_->getObjectValue(&value, field->text(), &error) ? objectCast<const Number>(value.get()) : nullptr;
    if (!number) return edits_.unreadablePosition();
    edits_.position(which, number->doubleValue());
}

void TQListLevelFields::showPosition(QLineEdit& field, double points) {
    field.setText(formatter_->stringForPointValue(double(float(points))));
    field.setModified(false);
}

void TQListLevelFields::show(const TQListLevelAttributes& level) {
    showPosition(*margin, level.marginPosition());
    showPosition(*indent, level.indentPosition());
    showPosition(*symbol, level.symbolPosition());
    {
        const QSignalBlocker blockType(symbolType);
        const QSignalBlocker blockFormat(symbolFormat);
        symbolType->setSelectedValue(
            ObjectRef(TQNumericNotationType::numericNotationTypeWithValue(level.symbolType())));
        symbolFormat->setSelectedValue(
            ObjectRef(TQListSymbolFormatType::listSymbolFormatTypeWithValue(level.symbolFormat())));
    }
    symbolAttributes->setAttributes(level.symbolCharacterAttributes() ? *level.symbolCharacterAttributes()
                                                                      : Dictionary{});
}

void TQListLevelFields::renewFormatter() { formatter_ = std::make_unique<TQMeasureUnitFormatter>(); }

void TQListLevelFields::unitsChanged() {
    renewFormatter();
    if (!margin) return;
    for (QLineEdit* field : {margin, indent, symbol})
        field->setText(formatter_->stringForPointValue(kListLevelUnitChangeDummy));
}

}  // namespace kavrit
