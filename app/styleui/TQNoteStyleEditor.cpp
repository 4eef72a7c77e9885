/*
 * Builds the controls of the note style editor, turns user actions into changes of the edited
 * style and writes the style back into the controls. buildBody fills c_ and connects the signals
 * to the handlers. A handler reads its control, then hands a lambda to change(), which stops for a
 * locked style and otherwise applies it, marks the change and calls adjustToCurrentStyle. Input
 * that gives no value skips change() and goes straight to adjustToCurrentStyle, which shows the
 * stored value again. The dictionary helpers keep display-only values and redundant superscript
 * settings out of the style.
 */
#include "app/styleui/TQNoteStyleEditor.h"

#include "app/styleui/StyleUITr.h"

#include "app/controls/TQLineThicknessCombo.h"
#include "app/controls/TQSmallPopups.h"
#include "app/palettes/TQCharacterAttributesUIController.h"
#include "app/palettes/TQStyleAttributesButtons.h"

#include "model/content/TQInlineRunAttributes.h"
#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/styles/TQNoteSymbolAttributes.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQMeasureUnitFormatter.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/archive/TQColorValue.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kavrit {

namespace {

// A style without a separator colour is shown in black, the same colour adjustToCurrentStyle shows
// when there is no line at all.
QColor toQColor(const TQColorValue* color) {
    if (!color) return Qt::black;
    const TQRGBAColor c = color->rgba();
    return QColor::fromRgbF(float(c.Red), float(c.Green), float(c.Blue), float(c.Alpha));
}

// The attributes without a character style that is the null value ("<surrounding style>").
Ref<Dictionary> withoutNullStyle(const Dictionary& attributes) {
    // Works on a copy, so the dictionary handed in by the attributes button stays as it is. The
    // null entry stands for "no style of its own" in the button; in the style the same thing is
    // said by leaving the key out, and adjustToCurrentStyle puts the null back for display.
    auto out = makeRef<Dictionary>(attributes);
    if (isNull(out->objectForKey(kCharacterStyleKey))) out->removeObjectForKey(kCharacterStyleKey);
    return out;
}

// Tells whether the text ends up superscript, whether the position is set directly or comes from
// the character style, because the lookup goes through resolveCharacterAttribute. Null attributes
// count as not superscript.
bool resolvesToSuperscript(const Dictionary* attributes) {
    if (!attributes) return false;
    const auto* position =
        dynamic_cast<const TQSupersubType*>(resolveCharacterAttribute(*attributes, kCharacterSupersubKey).get());
    // Compares addresses, which relies on superscript() handing out one shared instance. A value
    // of another type has become null in the cast and compares unequal.
    return position == TQSupersubType::superscript();
}

// The attributes with the superscript position wanted, stored only where their character style
// does not already give it.
Ref<Dictionary> withSuperscript(const Dictionary* attributes, bool on) {
    // Starts from a copy, or from an empty dictionary when there are no attributes, so the caller
    // gets a new dictionary and the old one is untouched.
    auto out = attributes ? makeRef<Dictionary>(*attributes) : Dictionary::make();
    // The direct setting has to go before resolving; otherwise the lookup below would find the old
    // setting instead of what the character style gives.
    out->removeObjectForKey(kCharacterSupersubKey);
    const TQSupersubType* wanted = on ? TQSupersubType::superscript() : TQSupersubType::none();
    const auto* resolved =
        dynamic_cast<const TQSupersubType*>(resolveCharacterAttribute(*out, kCharacterSupersubKey).get());
    // No resolved position counts as none. With a style that is already superscript, on stores
    // nothing and off stores an explicit none; with a style that sets no position, on stores
    // superscript and off stores nothing.
    if ((resolved ? resolved : TQSupersubType::none()) != wanted)
        out->setObjectForKey(ObjectRef(wanted), kCharacterSupersubKey);
    return out;
}

// The associated character style a paragraph's attributes resolve to; null for none.
const Object* associatedCharacterStyle(const Dictionary& attributes) {
    // The resolved value can be the style itself, a null value or a TQOptional around the style.
    // The optional is unwrapped first, so callers compare styles and not their wrappers.
    const ObjectRef value = resolveParagraphAttribute(attributes, xml_x_associated_character_style);
    if (const auto* optional = dynamic_cast<const TQOptional*>(value.get())) return optional->object().get();
    return isNull(value) ? nullptr : value.get();
}

// Sets the object name and returns the control with its own type, so creation, naming and
// assignment to the typed member of Controls fit in one expression.
template <class Popup>
Popup* named(Popup* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

}  // namespace

// The formatter is made here and not in buildBody, so it exists before a handler or
// adjustToCurrentStyle can use it.
TQNoteStyleEditor::TQNoteStyleEditor(Ref<TQNoteStyle> style, Ref<TQStyleSet> styleSet, TQStyleEditorOwner* owner,
                                     UserDefaults* defaults)
    : TQStyleEditorFrame(std::move(style), std::move(styleSet), owner, defaults),
      formatter_(std::make_unique<TQMeasureUnitFormatter>()) {}

// Defined here because the header only forward-declares TQMeasureUnitFormatter, and unique_ptr
// needs the complete type to delete it.
TQNoteStyleEditor::~TQNoteStyleEditor() = default;

QString TQNoteStyleEditor::titleFormat() const { return StyleUITr::tr("Note style: %1"); }

// Runs in three steps: create the controls, connect them, lay them out. The popups stored as
// TQEnumChoicePopupBase must keep the concrete types created here, since the handlers and
// adjustToCurrentStyle cast them back with static_cast, which checks nothing at run time.
void TQNoteStyleEditor::buildBody(QVBoxLayout& body) {
    QWidget* parent = body.parentWidget();
    c_.position = named(new TQNotePositionPopup(parent), "positionPopup");
    c_.numbering = named(new TQNoteIndexingTypePopup(parent), "numberingPopup");
    c_.maySplit = named(new TQNoteSplittingPermissionPopup(parent), "maySplitPopup");
    c_.maySeparate =
        named(new QCheckBox(StyleUITr::tr("May be separated from its reference"), parent), "maySeparateCheckbox");
    c_.separatorPlacement = named(new TQNoteSeperatorPlacementPopup(parent), "separatorAlignment");
    c_.separatorLineType = named(new TQStrokeTypePopup(parent), "separatorLineType");
    // Having no line is expressed by the placement popup, whose none value adjustToCurrentStyle
    // tests, so the line type needs no such entry.
    c_.separatorLineType->setShowsNoneItem(false);
    c_.separatorWeight = named(new TQLineThicknessCombo(parent), "separatorWeight");
    c_.separatorCoverage = named(new QLineEdit(parent), "separatorWidth");
    c_.separatorColor = named(new TQColorSwatchButton(parent), "separatorColor");
    c_.spaceAbove = named(new QLineEdit(parent), "separatorSpaceAbove");
    c_.spaceBelow = named(new QLineEdit(parent), "separatorSpaceBelow");
    c_.referenceType = named(new TQNoteSymbolTypePopup(parent), "referenceNumberingType");
    c_.referenceFormat = named(new TQReferenceNoteSymbolFormatPopup(parent), "referenceNumberingFormat");
    c_.referenceAttributes = named(new TQCharacterAttributesButton(parent), "referenceCharacterAttributes");
    // Lets the button show a null character style under this name. adjustToCurrentStyle supplies
    // that null when the symbol has no style of its own, and withoutNullStyle takes it out again
    // when the choice is stored.
    c_.referenceAttributes->setOptions(
        {.supportsNullStyle = true, .nullStyleName = StyleUITr::tr("<surrounding style>")});
    c_.referenceSuperscript = named(new QCheckBox(StyleUITr::tr("Superscript"), parent), "referenceSuperScript");
    c_.symbolType = named(new TQNoteSymbolTypePopup(parent), "symbolNumberingType");
    c_.symbolFormat = named(new TQNoteNoteSymbolFormatPopup(parent), "symbolNumberingFormat");
    c_.symbolAttributes = named(new TQCharacterAttributesButton(parent), "symbolCharacterAttributes");
    c_.symbolSuperscript = named(new QCheckBox(StyleUITr::tr("Superscript"), parent), "symbolSuperScript");
    c_.textCharacterAttributes = named(new TQCharacterAttributesButton(parent), "noteTextCharacterAttributes");
    c_.textParagraphAttributes = named(new TQParagraphAttributesButton(parent), "noteTextParagraphAttributes");

    // Connects to activated, which QComboBox emits for a user's choice and not for a value set by
    // code, so adjustToCurrentStyle can fill the popups without starting a handler. The inner
    // lambda copies self and action because it outlives this call; parent as context object ends
    // the connection when the parent is destroyed.
    const auto onActivated = [parent](QComboBox* popup, void (TQNoteStyleEditor::*action)(), TQNoteStyleEditor* self) {
        QObject::connect(popup, &QComboBox::activated, parent, [self, action] { (self->*action)(); });
    };
    onActivated(c_.position, &TQNoteStyleEditor::positionChosen, this);
    onActivated(c_.numbering, &TQNoteStyleEditor::numberingChosen, this);
    onActivated(c_.maySplit, &TQNoteStyleEditor::maySplitChosen, this);
    onActivated(c_.separatorPlacement, &TQNoteStyleEditor::separatorPlacementChosen, this);
    onActivated(c_.separatorLineType, &TQNoteStyleEditor::separatorLineTypeChosen, this);
    onActivated(c_.referenceType, &TQNoteStyleEditor::referenceTypeChosen, this);
    onActivated(c_.referenceFormat, &TQNoteStyleEditor::referenceFormatChosen, this);
    onActivated(c_.symbolType, &TQNoteStyleEditor::symbolTypeChosen, this);
    onActivated(c_.symbolFormat, &TQNoteStyleEditor::symbolFormatChosen, this);
    QObject::connect(c_.separatorWeight, &TQLineThicknessCombo::lineThicknessChosen, parent,
                     [this] { separatorWeightChosen(); });
    QObject::connect(c_.separatorColor, &TQColorSwatchButton::colorChosen, parent, [this] { separatorColorChosen(); });
    // clicked is used instead of toggled for the same reason: setChecked in adjustToCurrentStyle
    // emits toggled but not clicked, so showing the style does not count as an edit.
    QObject::connect(c_.maySeparate, &QCheckBox::clicked, parent, [this] { maySeparateToggled(); });
    QObject::connect(c_.referenceSuperscript, &QCheckBox::clicked, parent, [this] { referenceSuperscriptToggled(); });
    QObject::connect(c_.symbolSuperscript, &QCheckBox::clicked, parent, [this] { symbolSuperscriptToggled(); });
    // The text fields report on editingFinished, so half-typed numbers are not stored while the
    // user is still typing.
    QObject::connect(c_.separatorCoverage, &QLineEdit::editingFinished, parent, [this] { separatorCoverageEdited(); });
    QObject::connect(c_.spaceAbove, &QLineEdit::editingFinished, parent, [this] { spaceAboveEdited(); });
    QObject::connect(c_.spaceBelow, &QLineEdit::editingFinished, parent, [this] { spaceBelowEdited(); });
    QObject::connect(c_.referenceAttributes, &TQAttributesButton::attributesChosen, parent,
                     [this] { referenceAttributesChosen(); });
    QObject::connect(c_.symbolAttributes, &TQAttributesButton::attributesChosen, parent,
                     [this] { symbolAttributesChosen(); });
    QObject::connect(c_.textCharacterAttributes, &TQAttributesButton::attributesChosen, parent,
                     [this] { textCharacterAttributesChosen(); });
    QObject::connect(c_.textParagraphAttributes, &TQAttributesButton::attributesChosen, parent,
                     [this] { textParagraphAttributesChosen(); });

    // The box joins the body at once, so the order of the group() calls is the order on screen.
    const auto group = [parent, &body](const QString& title) {
        auto* box = new QGroupBox(title, parent);
        auto* grid = new QGridLayout(box);
        body.addWidget(box);
        return grid;
    };
    // Column 0 opens a new row and another column continues the last one, so a call with column 2
    // must follow the call whose row it shares.
    const auto row = [parent](QGridLayout* grid, const QString& label, QWidget* control, int column = 0) {
        // An empty QGridLayout already reports one row. For the separator group the first call
        // therefore uses row 1, after which rowCount() is 2, and the following call with column 2
        // computes 2 - 1 = 1 and lands beside it. Labels take columns 0 and 2, controls 1 and 3.
        const int r = column == 0 ? grid->rowCount() : grid->rowCount() - 1;
        if (!label.isEmpty()) grid->addWidget(new QLabel(label, parent), r, column);
        grid->addWidget(control, r, column + 1);
    };
    QGridLayout* placement = group(StyleUITr::tr("Placement"));
    row(placement, StyleUITr::tr("Position:"), c_.position);
    row(placement, StyleUITr::tr("Numbering:"), c_.numbering);
    row(placement, StyleUITr::tr("May split:"), c_.maySplit);
    // An empty label adds no QLabel, but the control still goes into the control column, so the
    // checkbox lines up with the popups above it.
    row(placement, {}, c_.maySeparate);
    QGridLayout* separator = group(StyleUITr::tr("Separator"));
    row(separator, StyleUITr::tr("Line:"), c_.separatorPlacement);
    row(separator, StyleUITr::tr("Type:"), c_.separatorLineType, 2);
    row(separator, StyleUITr::tr("Weight:"), c_.separatorWeight);
    row(separator, StyleUITr::tr("Width (%):"), c_.separatorCoverage, 2);
    row(separator, StyleUITr::tr("Colour:"), c_.separatorColor);
    row(separator, StyleUITr::tr("Space above:"), c_.spaceAbove);
    row(separator, StyleUITr::tr("Space below:"), c_.spaceBelow, 2);
    QGridLayout* reference = group(StyleUITr::tr("Reference symbol"));
    row(reference, StyleUITr::tr("Numbering:"), c_.referenceType);
    row(reference, StyleUITr::tr("Format:"), c_.referenceFormat, 2);
    row(reference, StyleUITr::tr("Attributes:"), c_.referenceAttributes);
    row(reference, {}, c_.referenceSuperscript, 2);
    QGridLayout* symbol = group(StyleUITr::tr("Note symbol"));
    row(symbol, StyleUITr::tr("Numbering:"), c_.symbolType);
    row(symbol, StyleUITr::tr("Format:"), c_.symbolFormat, 2);
    row(symbol, StyleUITr::tr("Attributes:"), c_.symbolAttributes);
    row(symbol, {}, c_.symbolSuperscript, 2);
    QGridLayout* text = group(StyleUITr::tr("Note text"));
    row(text, StyleUITr::tr("Characters:"), c_.textCharacterAttributes);
    row(text, StyleUITr::tr("Paragraphs:"), c_.textParagraphAttributes, 2);
}

// The one route by which the handlers alter the style. The lambda runs before this function
// returns, so it may capture the handler's locals by reference.
void TQNoteStyleEditor::change(const std::function<void(TQNoteStyle&)>& apply) {
    // Must come first: a refused change neither touches the style nor marks it as changed.
    if (refusedAsLocked()) return;
    apply(editedNoteStyle());
    markChanged();
    // Runs after the change because one setting can alter the state of other controls; a new
    // position, for example, can disable the separate and split controls.
    adjustToCurrentStyle();
}

std::optional<double> TQNoteStyleEditor::pointsIn(QLineEdit* field, bool withUnit) const {
    if (!withUnit) {
        bool ok = false;
        const double value = field->text().trimmed().toDouble(&ok);
        return ok ? std::optional<double>(value) : std::nullopt;
    }
    ObjectRef value;
    QString error;
    // The formatter handles text with a unit. Both a failed parse and a result that is not a
    // Number end as no value, so callers have one failure to check.
    if (!formatter_->getObjectValue(&value, field->text(), &error)) return std::nullopt;
    const auto* number = dynamic_cast<const Number*>(value.get());
    return number ? std::optional<double>(number->doubleValue()) : std::nullopt;
}

// ---- Placement

void TQNoteStyleEditor::positionChosen() {
    // Reads the popup before change(), which ends by setting the popup again. Without a value
    // there is nothing to store, and the redisplay returns the popup to the style's position.
    const auto* value = static_cast<TQNotePositionPopup*>(c_.position)->value();
    if (!value) return adjustToCurrentStyle();
    change([value](TQNoteStyle& s) { s.setNotePosition(value); });
}

void TQNoteStyleEditor::numberingChosen() {
    const auto* value = static_cast<TQNoteIndexingTypePopup*>(c_.numbering)->value();
    if (!value) return adjustToCurrentStyle();
    change([value](TQNoteStyle& s) { s.setIndexingType(value); });
}

void TQNoteStyleEditor::maySplitChosen() {
    const auto* value = static_cast<TQNoteSplittingPermissionPopup*>(c_.maySplit)->value();
    if (!value) return adjustToCurrentStyle();
    change([value](TQNoteStyle& s) { s.setNoteSplittingPermission(value); });
}

void TQNoteStyleEditor::maySeparateToggled() {
    // The checkbox has already switched when clicked arrives, so isChecked() is the state the user
    // wants. It is read now because the redisplay in change() sets the box again.
    const bool on = c_.maySeparate->isChecked();
    change([on](TQNoteStyle& s) { s.setMaySeparate(on ? TQBool::yes() : TQBool::no()); });
}

// ---- Separator

void TQNoteStyleEditor::separatorPlacementChosen() {
    const auto* value = static_cast<TQNoteSeperatorPlacementPopup*>(c_.separatorPlacement)->value();
    if (!value) return adjustToCurrentStyle();
    change([value](TQNoteStyle& s) { s.setSeperatorPlacment(value); });
}

void TQNoteStyleEditor::separatorLineTypeChosen() {
    const TQStrokeType* value = c_.separatorLineType->strokeType();
    if (!value) return adjustToCurrentStyle();
    change([value](TQNoteStyle& s) { s.setSeperatorLineType(value); });
}

void TQNoteStyleEditor::separatorWeightChosen() {
    const double points = c_.separatorWeight->lineThickness();
    change([points](TQNoteStyle& s) { s.setSeperatorLineWidth(TQFloat::floatWithNumber(points)); });
}

void TQNoteStyleEditor::separatorCoverageEdited() {
    const std::optional<double> percent = pointsIn(c_.separatorCoverage, false);
    if (!percent) return adjustToCurrentStyle();
    // Pressing Return emits editingFinished even if the number is the stored one. Leaving here
    // keeps such a confirmation from marking the style as changed or from being refused as an edit
    // of a locked style.
    if (editedNoteStyle().seperatorCoverage() && editedNoteStyle().seperatorCoverage()->floatValue() == *percent)
        return;
    change([percent](TQNoteStyle& s) { s.setSeperatorCoverage(TQFloat::floatWithNumber(*percent)); });
}

void TQNoteStyleEditor::separatorColorChosen() {
    const QColor color = c_.separatorColor->color();
    change([color](TQNoteStyle& s) {
        // The components are fractions from 0 to 1, the same scale toQColor passes to fromRgbF on
        // the way back, and alpha is kept too.
        s.setSeperatorColor(TQColorValue::withRGBA(color.redF(), color.greenF(), color.blueF(), color.alphaF()));
    });
}

void TQNoteStyleEditor::spaceAboveEdited() {
    // Unlike the coverage, this is a length, so the text goes through the unit formatter. The
    // number it yields is stored and later given to stringForPointValue.
    const std::optional<double> points = pointsIn(c_.spaceAbove, true);
    if (!points) return adjustToCurrentStyle();
    // The same guard as for the coverage: confirming the stored value is no change.
    if (editedNoteStyle().spaceAboveSeperator() && editedNoteStyle().spaceAboveSeperator()->floatValue() == *points)
        return;
    change([points](TQNoteStyle& s) { s.setSpaceAboveSeperator(TQFloat::floatWithNumber(*points)); });
}

void TQNoteStyleEditor::spaceBelowEdited() {
    const std::optional<double> points = pointsIn(c_.spaceBelow, true);
    if (!points) return adjustToCurrentStyle();
    if (editedNoteStyle().spaceBelowSeperator() && editedNoteStyle().spaceBelowSeperator()->floatValue() == *points)
        return;
    // Dereferencing points is valid here because the empty case returned above; the lambda holds
    // its own copy of the optional.
    change([points](TQNoteStyle& s) { s.setSpaceBelowSeperator(TQFloat::floatWithNumber(*points)); });
}

// ---- The reference symbol and the note symbol

void TQNoteStyleEditor::referenceTypeChosen() {
    const auto* type = static_cast<TQNoteSymbolTypePopup*>(c_.referenceType)->value();
    if (!type) return adjustToCurrentStyle();
    // The symbol attributes are replaced as a whole. Character attributes and format are carried
    // over from the old object, which is read completely before the setter puts the new one in its
    // place.
    change([type](TQNoteStyle& s) {
        const TQNoteSymbolAttributes& r = *s.referenceSymbolAttributes();
        s.setReferenceSymbolAttributes(
            TQNoteSymbolAttributes::make(r.characterAttributes().get(), type, r.symbolFormat()));
    });
}

void TQNoteStyleEditor::referenceFormatChosen() {
    const TQNoteSymbolFormat* format = c_.referenceFormat->noteSymbolFormat();
    if (!format) return adjustToCurrentStyle();
    change([format](TQNoteStyle& s) {
        s.setReferenceSymbolAttributes(s.referenceSymbolAttributes()->noteSymbolAttributesWithSymbolFormat(format));
    });
}

void TQNoteStyleEditor::referenceAttributesChosen() {
    // A choice of the surrounding style arrives as a null character style and is stored as a
    // missing key. The local Ref keeps the dictionary alive until change() has run the lambda.
    const Ref<Dictionary> attributes = withoutNullStyle(c_.referenceAttributes->attributes());
    change([&attributes](TQNoteStyle& s) {
        s.setReferenceSymbolAttributes(
            s.referenceSymbolAttributes()->noteSymbolAttributesWithCharacterAttributes(attributes.get()));
    });
}

void TQNoteStyleEditor::referenceSuperscriptToggled() {
    const bool on = c_.referenceSuperscript->isChecked();
    change([on](TQNoteStyle& s) {
        const TQNoteSymbolAttributes& r = *s.referenceSymbolAttributes();
        // withSuperscript works on the attributes as stored in the style and not on the button's,
        // which may hold the null style added for display.
        s.setReferenceSymbolAttributes(
            r.noteSymbolAttributesWithCharacterAttributes(withSuperscript(r.characterAttributes().get(), on).get()));
    });
}

void TQNoteStyleEditor::symbolTypeChosen() {
    const auto* type = static_cast<TQNoteSymbolTypePopup*>(c_.symbolType)->value();
    if (!type) return adjustToCurrentStyle();
    change([type](TQNoteStyle& s) {
        // The same replacement as for the reference symbol, but on the note's own symbol, so the
        // two numberings can differ.
        const TQNoteSymbolAttributes& n = *s.noteSymbolAttributes();
        s.setNoteSymbolAttributes(TQNoteSymbolAttributes::make(n.characterAttributes().get(), type, n.symbolFormat()));
    });
}

void TQNoteStyleEditor::symbolFormatChosen() {
    const TQNoteSymbolFormat* format = c_.symbolFormat->noteSymbolFormat();
    // One popup supplies both format and suffix. They are read together before change(), whose
    // redisplay sets the popup again, and stored in one change so that the style is marked once.
    // Whether the choice counts depends on the format alone.
    const TQNoteSymbolSuffix* suffix = c_.symbolFormat->symbolSuffix();
    if (!format) return adjustToCurrentStyle();
    change([format, suffix](TQNoteStyle& s) {
        s.setNoteSymbolAttributes(s.noteSymbolAttributes()->noteSymbolAttributesWithSymbolFormat(format));
        s.setNoteSymbolSuffix(suffix);
    });
}

void TQNoteStyleEditor::symbolAttributesChosen() {
    // Handled like the reference symbol's attributes, so a null character style does not reach the
    // style here either.
    const Ref<Dictionary> attributes = withoutNullStyle(c_.symbolAttributes->attributes());
    change([&attributes](TQNoteStyle& s) {
        s.setNoteSymbolAttributes(
            s.noteSymbolAttributes()->noteSymbolAttributesWithCharacterAttributes(attributes.get()));
    });
}

void TQNoteStyleEditor::symbolSuperscriptToggled() {
    const bool on = c_.symbolSuperscript->isChecked();
    change([on](TQNoteStyle& s) {
        const TQNoteSymbolAttributes& n = *s.noteSymbolAttributes();
        s.setNoteSymbolAttributes(
            n.noteSymbolAttributesWithCharacterAttributes(withSuperscript(n.characterAttributes().get(), on).get()));
    });
}

// ---- The note text

void TQNoteStyleEditor::textCharacterAttributesChosen() {
    // The note text keeps character and paragraph attributes in one dictionary, while this button
    // handles the character part alone.
    const Dictionary& chosen = c_.textCharacterAttributes->attributes();
    change([&chosen](TQNoteStyle& s) {
        auto attributes = makeRef<Dictionary>(*s.noteTextAttributes());
        // Clears the old character attributes first, so one the user has removed in the button
        // really disappears; merging the chosen ones over the old would keep it. The paragraph
        // attributes stay in the copy.
        removeCharacterAttributes(*attributes);
        for (const auto& [key, value] : chosen) attributes->setObjectForKey(value, key);
        s.setNoteTextAttributes(attributes);
    });
}

void TQNoteStyleEditor::textParagraphAttributesChosen() {
    const Dictionary& chosen = c_.textParagraphAttributes->attributes();
    change([&chosen](TQNoteStyle& s) {
        // The old dictionary is left unaltered until the setter at the end, because its associated
        // character style is compared with the new one below.
        const Dictionary& old = *s.noteTextAttributes();
        auto attributes = makeRef<Dictionary>(old);
        removeParagraphAttributes(*attributes);
        for (const auto& [key, value] : chosen) attributes->setObjectForKey(value, key);
        // A paragraph style bringing another associated character style brings it whole.
        const Object* before = associatedCharacterStyle(old);
        const Object* after = associatedCharacterStyle(*attributes);
        // If the paragraph style changes the association from A to B, or from none to B, the
        // character attributes are dropped and B is set as character style. If it stays A, or the
        // new attributes have no association, the character attributes remain as they were.
        if (after && !(before && (before == after || before->isEqual(*after)))) {
            removeCharacterAttributes(*attributes);
            attributes->setObjectForKey(ObjectRef(after), kCharacterStyleKey);
        }
        s.setNoteTextAttributes(attributes);
    });
}

// ---- Display

void TQNoteStyleEditor::adjustToCurrentStyle() {
    // Before the window is loaded the pointers in c_ can still be null, so there is nothing to
    // fill in.
    if (!isWindowLoaded()) return;
    const TQNoteStyle& s = editedNoteStyle();
    TQStyleSet* set = styleSet().get();
    static_cast<TQNotePositionPopup*>(c_.position)->setValue(s.notePosition());
    static_cast<TQNoteIndexingTypePopup*>(c_.numbering)->setValue(s.indexingType());

    const bool atEnd = s.notePosition() == TQNotePosition::endOfText();
    const bool restartsEveryPage = s.indexingType() == TQNoteIndexingType::restartAtEveryPage();
    c_.maySeparate->setEnabled(!atEnd && !restartsEveryPage);
    // The end position wins over the numbering: at the end the box is checked even if numbering
    // restarts on every page. Otherwise restarting shows it unchecked, even if the style says yes,
    // and in the remaining cases the style's value is shown.
    c_.maySeparate->setChecked(atEnd || (!restartsEveryPage && s.maySeparate() == TQBool::yes()));
    c_.maySplit->setEnabled(!atEnd);
    static_cast<TQNoteSplittingPermissionPopup*>(c_.maySplit)
        ->setValue(atEnd ? TQNoteSplittingPermission::noteSplittingPermissionWithValue(2)
                         : s.noteSplittingPermission());

    static_cast<TQNoteSeperatorPlacementPopup*>(c_.separatorPlacement)->setValue(s.seperatorPlacment());
    // A missing placement counts as no line, just like an explicit none.
    const bool line = s.seperatorPlacment() && s.seperatorPlacment() != TQNoteSeperatorPlacement::none();
    // The list type is spelled out because the four controls have different classes and the
    // compiler could not deduce a common one. The two space fields are left out and stay usable
    // without a line.
    for (QWidget* control : std::initializer_list<QWidget*>{c_.separatorLineType, c_.separatorWeight,
                                                            c_.separatorCoverage, c_.separatorColor})
        control->setEnabled(line);
    const auto floatOr = [](const Ref<const TQFloat>& value, double fallback) {
        return value ? value->floatValue() : fallback;
    };
    // Without a line the fixed look replaces stored values on screen; the style is not written, so
    // they show again once a placement is chosen. With a line, the same numbers serve as fallbacks
    // for a missing weight or coverage.
    c_.separatorLineType->setStrokeType(line ? s.seperatorLineType() : TQStrokeType::strokeTypeWithValue(1));
    c_.separatorWeight->setLineThickness(line ? floatOr(s.seperatorLineWidth(), 1.0) : 1.0);
    c_.separatorCoverage->setText(QString::number(line ? floatOr(s.seperatorCoverage(), 50.0) : 50.0));
    c_.separatorColor->setColor(line ? toQColor(s.seperatorColor().get()) : QColor(Qt::black));
    c_.spaceAbove->setText(formatter_->stringForPointValue(floatOr(s.spaceAboveSeperator(), 0)));
    c_.spaceBelow->setText(formatter_->stringForPointValue(floatOr(s.spaceBelowSeperator(), 0)));

    const TQNoteSymbolAttributes& reference = *s.referenceSymbolAttributes();
    static_cast<TQNoteSymbolTypePopup*>(c_.referenceType)->setValue(reference.symbolType());
    c_.referenceFormat->setNoteSymbolFormat(reference.symbolFormat());
    c_.referenceAttributes->setStyleSet(set);
    // A copy, because the null style added below is meant for the button and must not get into the
    // style.
    auto shown =
        reference.characterAttributes() ? makeRef<Dictionary>(*reference.characterAttributes()) : Dictionary::make();
    // No style of its own: the surrounding style.
    if (!shown->objectForKey(kCharacterStyleKey)) shown->setObjectForKey(Null::null(), kCharacterStyleKey);
    c_.referenceAttributes->setAttributes(*shown);
    // Uses the stored attributes and not the copy shown in the button, so the added null style
    // plays no part in the result.
    c_.referenceSuperscript->setChecked(resolvesToSuperscript(reference.characterAttributes().get()));

    const TQNoteSymbolAttributes& symbol = *s.noteSymbolAttributes();
    static_cast<TQNoteSymbolTypePopup*>(c_.symbolType)->setValue(symbol.symbolType());
    c_.symbolFormat->setNoteSymbolFormat(symbol.symbolFormat(), s.noteSymbolSuffix());
    c_.symbolAttributes->setStyleSet(set);
    // No null style is added here, since this button was not given the surrounding-style option;
    // missing attributes are shown as an empty dictionary.
    c_.symbolAttributes->setAttributes(symbol.characterAttributes() ? *symbol.characterAttributes() : Dictionary());
    c_.symbolSuperscript->setChecked(resolvesToSuperscript(symbol.characterAttributes().get()));

    const Dictionary& text = s.noteTextAttributes() ? *s.noteTextAttributes() : Dictionary();
    c_.textCharacterAttributes->setStyleSet(set);
    // The one dictionary is split into a character part and a paragraph part for the two buttons.
    // Their handlers put a changed part back beside the other.
    c_.textCharacterAttributes->setAttributes(*dictionaryByExtractingCharacterAttributes(text));
    c_.textParagraphAttributes->setStyleSet(set);
    c_.textParagraphAttributes->setAttributes(*dictionaryByExtractingParagraphAttributes(text));
    adjustFrame();
}

}  // namespace kavrit
