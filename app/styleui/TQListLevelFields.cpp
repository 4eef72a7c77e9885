/*
 * Connects one list level's controls to signals carrying the chosen values; it keeps no copy of
 * the level itself. make has to run before show, which dereferences the controls. Values go in
 * through show without being reported as edits, and user edits come out as signals for the owner
 * to apply. The formatter converts both ways between points and the displayed unit, so it is
 * replaced when the unit changes.
 */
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

// The parent widget owns the controls; the members are plain pointers to them.
void TQListLevelFields::make(QWidget& parent) {
    margin = TQNamedControl(new QLineEdit(&parent), "marginPosition");
    indent = TQNamedControl(new QLineEdit(&parent), "indentPosition");
    symbol = TQNamedControl(new QLineEdit(&parent), "symbolPosition");
    symbolType = TQNamedControl(new TQNumericNotationTypePopupFull(&parent), "symbolType");
    symbolFormat = TQNamedControl(new TQListSymbolFormatTypePopup(&parent), "symbolFormat");
    symbolAttributes = TQNamedControl(new TQCharacterAttributesButton(&parent), "symbolCharacterAttributesButton");

    const auto onEdit = [&](QLineEdit* field, TQListLevelPosition which) {
        connect(field, &QLineEdit::editingFinished, this, [this, field, which] {
            // editingFinished also fires when a field merely loses focus. The modified flag tells
            // typing from that, so tabbing through the fields reports nothing.
            if (field->isModified()) readPosition(which);
        });
    };
    onEdit(margin, TQListLevelPosition::margin);
    onEdit(indent, TQListLevelPosition::indent);
    onEdit(symbol, TQListLevelPosition::symbol);
    // activated fires on a user's choice and not on a selection set by code. A selected value that
    // is no TQEnum is ignored.
    connect(symbolType, &QComboBox::activated, this, [this] {
        if (const auto* type = objectCast<const TQEnum>(symbolType->selectedValue().get()))
            emit symbolTypeChosen(type->value());
    });
    connect(symbolFormat, &QComboBox::activated, this, [this] {
        if (const auto* format = objectCast<const TQEnum>(symbolFormat->selectedValue().get()))
            emit symbolFormatChosen(format->value());
    });
    connect(symbolAttributes, &TQAttributesButton::attributesChosen, this,
            [this] { emit symbolAttributesChosen(symbolAttributes->attributes()); });
}

void TQListLevelFields::readPosition(TQListLevelPosition which) {
    QLineEdit* field = which == TQListLevelPosition::margin   ? margin
                       : which == TQListLevelPosition::indent ? indent
                                                              : symbol;
    ObjectRef value;
    QString error;
    // Both conditions are needed: the text has to parse and the result has to be a Number.
    // Otherwise the owner gets unreadablePosition and no value.
    const auto* number =
        formatter_->getObjectValue(&value, field->text(), &error) ? objectCast<const Number>(value.get()) : nullptr;
    if (!number) {
        emit unreadablePosition();
        return;
    }
    emit positionEdited(which, number->doubleValue());
}

void TQListLevelFields::showPosition(QLineEdit& field, double points) {
    // Passing through float drops digits beyond single precision before the text is made.
    field.setText(formatter_->stringForPointValue(double(float(points))));
    // Marks the text as shown rather than typed, so leaving the field afterwards does not send it
    // back as an edit.
    field.setModified(false);
}

void TQListLevelFields::show(const TQListLevelAttributes& level) {
    showPosition(*margin, level.marginPosition());
    showPosition(*indent, level.indentPosition());
    showPosition(*symbol, level.symbolPosition());
    {
        // Signals of both popups are held back while their selection is set, so showing a level
        // does not look like a change to listeners.
        const QSignalBlocker blockType(symbolType);
        const QSignalBlocker blockFormat(symbolFormat);
        symbolType->setSelectedValue(
            ObjectRef(TQNumericNotationType::numericNotationTypeWithValue(level.symbolType())));
        symbolFormat->setSelectedValue(
            ObjectRef(TQListSymbolFormatType::listSymbolFormatTypeWithValue(level.symbolFormat())));
    }
    // A level without character attributes is shown with an empty dictionary, which clears those
    // of the level shown before.
    symbolAttributes->setAttributes(level.symbolCharacterAttributes() ? *level.symbolCharacterAttributes()
                                                                      : Dictionary{});
}

void TQListLevelFields::renewFormatter() { formatter_ = std::make_unique<TQMeasureUnitFormatter>(); }

void TQListLevelFields::unitsChanged() {
    // Replaced first, so the text written below is already in the new unit.
    renewFormatter();
    // make creates the three fields together, so testing one tells whether they exist.
    if (!margin) return;
    for (QLineEdit* field : {margin, indent, symbol})
        field->setText(formatter_->stringForPointValue(kListLevelUnitChangeDummy));
}

}  // namespace kavrit
