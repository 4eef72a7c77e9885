/*
 * Keeps a set of paragraph controls in step with the target's paragraph attributes and turns edits
 * into attribute changes on the target. adjust() takes the attributes once, resolves each key and
 * writes the controls; with no attributes it shows defaults and disables them. The actions set up
 * by connectActions() go the other way: they read a control, limit the value where there are
 * bounds, and end in send(). A measured field whose text cannot be read is answered with adjust(),
 * which puts the stored value back. Steppers are written with their signals blocked, so that
 * showing a value is not taken for an edit.
 */
#include "app/palettes/TQParagraphAttributesUIController.h"

#include "app/controls/TQEnumPopups.h"
#include "app/controls/TQStylePopups.h"
#include "app/palettes/PalettesTr.h"
#include "app/palettes/TQResolvedParagraphDirection.h"
#include "app/services/TQInterfaceIcon.h"

#include "base/TQValueTypes.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/styles/TQParagraphMargins.h"
#include "model/styles/TQTab.h"
#include "model/styles/TQTabGroup.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// Used by containerWidth() in place of a width of 0, so that the margin and tab limits still have
// something to count from.
constexpr double kContainerWidthWhenUnknown = 450;
// Keeps a margin just short of its limit and a tab just past the margins, so that the two never
// fall on the same position.
constexpr double kMarginGap = 0.01;

// Without attributes every key resolves to an empty reference, for which the helpers below have
// fallbacks. This is what lets adjust() run the same path with and without a target.
ObjectRef resolved(const Dictionary* a, const QString& key) {
    return a ? resolveParagraphAttribute(*a, key) : ObjectRef();
}

// A measure may be held as a Number or as a TQFloat, and both are read. An absent value or one of
// another type gives the fallback.
double numberOf(const ObjectRef& value, double fallback = 0) {
    if (const auto* n = objectCast<const Number>(value.get())) return n->doubleValue();
    if (const auto* f = objectCast<const TQFloat>(value.get())) return f->number();
    return fallback;
}

std::int32_t enumValueOf(const ObjectRef& value, std::int32_t fallback = 0) {
    if (const auto* e = objectCast<const TQEnum>(value.get())) return e->value();
    if (const auto* n = objectCast<const Number>(value.get())) return std::int32_t(n->intValue());
    return fallback;
}

// An absent value counts as false, because enumValueOf() falls back to 0.
bool boolOf(const ObjectRef& value) { return enumValueOf(value) != 0; }

// Callers use the result without a check, so an absent or differently typed value is replaced by
// the default margins. resolvedTabs() has no such default, and its callers have to test for an
// empty result.
Ref<const TQParagraphMargins> resolvedMargins(const Dictionary* a) {
    if (auto margins = refCast<const TQParagraphMargins>(resolved(a, xml_margins))) return margins;
    return TQParagraphMargins::margins();
}

Ref<const TQTabGroup> resolvedTabs(const Dictionary* a) {
    return refCast<const TQTabGroup>(resolved(a, xml_tab_stops));
}

Ref<const TQLineSpacing> resolvedLineSpacing(const Dictionary* a) {
    if (auto spacing = refCast<const TQLineSpacing>(resolved(a, xml_line_spacing))) return spacing;
    return TQLineSpacing::defaultLineSpacing();
}

// The object inside a resolved optional.
ObjectRef optionalObject(const Dictionary* a, const QString& key) {
    const auto* optional = objectCast<const TQOptional>(resolved(a, key).get());
    // An absent attribute and an optional with nothing inside both come out as an empty reference.
    return optional ? optional->object() : ObjectRef();
}

void setText(QLineEdit* field, const QString& text) {
    if (field) field->setText(text);
}
void enableControl(QWidget* control, bool enabled) {
    if (control) control->setEnabled(enabled);
}
void setStepper(QDoubleSpinBox* stepper, double value) {
    if (!stepper) return;
    // setValue() emits valueChanged, which the stepper actions turn into send(). Without the
    // blocker each adjust() would write the shown values back to the target.
    const QSignalBlocker block(stepper);
    stepper->setValue(value);
}
void setChecked(QAbstractButton* button, bool on) {
    // Needs no blocker for the actions here: setChecked() may emit toggled, but they listen to
    // clicked.
    if (button) button->setChecked(on);
}
void setImages(QAbstractButton* button, const char* normal, const char* alternate) {
    if (button) TQSetButtonImages(*button, QString::fromLatin1(normal), QString::fromLatin1(alternate));
}

// The whole number a field holds, its fraction dropped; 0 when it holds none.
std::int64_t integerOf(const QLineEdit* field) {
    // The user's locale is tried first, so with a decimal comma 3,7 gives 3. Text it rejects is
    // read once more with a decimal point, and 0 is the result if that fails as well.
    bool ok = false;
    const double value = QLocale().toDouble(field->text().trimmed(), &ok);
    if (ok) return std::int64_t(std::trunc(value));
    return std::int64_t(std::trunc(field->text().trimmed().toDouble()));
}

}  // namespace

TQParagraphAttributesUIController::TQParagraphAttributesUIController()
    : pointFormatter_(TQMeasureUnitFormatterOptions{.measureUnit = TQMeasureUnit::kPoints,
                                                    .usesSingleUnit = true,
                                                    .showsUnit = false,
                                                    .precision = 3,
                                                    .canBeNegative = false}),
      defaultDictionaryName_([] { return TQSharedHyphenationDictionaryCatalog().defaultName(); }),
      context_(std::make_unique<QObject>()) {
    unitsObserver_.observe(tqmeasureUnitsChanged, nullptr, [this](const Notification&) { measureUnitsChanged(); });
}

TQParagraphAttributesUIController::~TQParagraphAttributesUIController() = default;

void TQParagraphAttributesUIController::awakeFromNib(const TQParagraphAttributesOutlets& outlets) {
    o_ = outlets;
    for (QDoubleSpinBox* stepper : {o_.space_aboveStepper, o_.space_belowStepper})
        if (stepper) {
            // The same bounds as sendSpace() sets for typed values. A QDoubleSpinBox otherwise
            // stops at 99.99 and would show a larger stored space as that.
            stepper->setRange(0, 500);
            stepper->setSingleStep(1);
        }
    if (o_.whitespace_compression_stepper) {
        // The default maximum of 99.99 would not admit the 100 that adjust() shows for paragraphs
        // that are not justified.
        o_.whitespace_compression_stepper->setRange(0, 100);
        o_.whitespace_compression_stepper->setSingleStep(1);
    }
    // setChecked() has no effect on a button that is not checkable, and
    // adjustDirectionAndAlignment() marks the current alignment with it.
    for (QAbstractButton* button : {o_.align_left, o_.align_center, o_.align_right, o_.align_justify})
        if (button) button->setCheckable(true);
    if (o_.associatedCharacterStylePopup) o_.associatedCharacterStylePopup->setShowsNoneItem(true);
    // Connected after the ranges are set, since a change of range can move a stepper's value and
    // emit valueChanged.
    connectActions();
}

void TQParagraphAttributesUIController::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    adjust();
}

void TQParagraphAttributesUIController::measureUnitsChanged() {
    // Every measured field is written again in the new unit.
    adjust();
}

AttributedString::Attributes TQParagraphAttributesUIController::attributes() const {
    return target_ ? target_->paragraphAttributes() : AttributedString::Attributes();
}

void TQParagraphAttributesUIController::adjust() {
    // held keeps the dictionary alive for as long as the plain pointer a is in use below.
    const AttributedString::Attributes held = attributes();
    const Dictionary* a = held.get();
    const bool e = a && enabled_;

    adjustDirectionAndAlignment(a, e);

    const Ref<const TQParagraphMargins> margins = resolvedMargins(a);
    setText(o_.margin_start, measureFormatter_.stringForPointValue(margins->start()));
    setText(o_.margin_end, measureFormatter_.stringForPointValue(margins->end()));
    setText(o_.margin_indent, measureFormatter_.stringForPointValue(margins->indent()));
    for (QWidget* field : {o_.margin_start, o_.margin_end, o_.margin_indent}) enableControl(field, e);

    // Stays empty when no tab is selected (identification 0) and when the paragraph's tabs do not
    // include the selected one. adjustCurrentTab() then clears and disables the tab controls.
    Ref<const TQTab> tab;
    if (a && target_)
        if (const Ref<const TQTabGroup> tabs = resolvedTabs(a); tabs && target_->getSelectedTab() != 0)
            tab = tabs->tabWithIdentification(target_->getSelectedTab());
    adjustCurrentTab(tab.get());

    adjustLineSpacing(a, e);

    const double above = numberOf(resolved(a, xml_space_above));
    const double below = numberOf(resolved(a, xml_space_below));
    setText(o_.space_aboveNumber, measureFormatter_.stringForPointValue(above));
    setStepper(o_.space_aboveStepper, above);
    setText(o_.space_belowNumber, measureFormatter_.stringForPointValue(below));
    setStepper(o_.space_belowStepper, below);
    for (QWidget* control : std::initializer_list<QWidget*>{o_.space_aboveNumber, o_.space_aboveStepper,
                                                            o_.space_belowNumber, o_.space_belowStepper})
        enableControl(control, e);
    setChecked(o_.space_aboveAtColumnTop, boolOf(resolved(a, xml_space_above_top)));
    enableControl(o_.space_aboveAtColumnTop, e);

    // The limit is shown and can be edited only for alignment value 3. With 80 stored, a justified
    // paragraph shows 80; any other shows a disabled 100, while the stored 80 is left as it is.
    const bool justified = a && enumValueOf(resolved(a, xml_alignment)) == 3;
    const double compression = justified ? numberOf(resolved(a, xml_whitespace_compression_limit), 100) : 100;
    setText(o_.whitespace_compression_number, QLocale().toString(compression, 'g', 6));
    setStepper(o_.whitespace_compression_stepper, compression);
    enableControl(o_.whitespace_compression_number, e && justified);
    enableControl(o_.whitespace_compression_stepper, e && justified);

    if (auto* popup = o_.associatedCharacterStylePopup) {
        popup->setStyleSet(target_ && a ? target_->styleSet() : Ref<const TQStyleSet>());
        popup->setStyle(refCast<const TQStyle>(optionalObject(a, xml_x_associated_character_style)));
        popup->setEnabled(e);
    }

    adjustNextParagraphStyle(a, e);
    adjustKeepAndHyphenation(a, e);
}

void TQParagraphAttributesUIController::adjustDirectionAndAlignment(const Dictionary* a, bool e) {
    const std::int32_t d = resolvedParagraphDirection(a);
    if (d != 0)
        setImages(o_.align_direction, "button_direction_rtl_n", "button_direction_rtl_h");
    else
        setImages(o_.align_direction, "button_direction_ltr_n", "button_direction_ltr_h");
    if (d == 1)
        setImages(o_.align_justify, "button_align_block_rtl_n", "button_align_block_rtl_h");
    else
        setImages(o_.align_justify, "button_align_block_ltr_n", "button_align_block_ltr_h");
    const std::int32_t alignment = enumValueOf(resolved(a, xml_alignment));
    QAbstractButton* const buttons[] = {o_.align_left, o_.align_center, o_.align_right, o_.align_justify};
    // The button depends on the direction as well as on the stored alignment. On a match the loop
    // checks one button and unchecks the other three, so index 2 checks align_right; without a
    // match the buttons keep their state.
    if (const std::optional<TQAlignmentButton> on = alignmentButtonForValue(alignment, d))
        for (int i = 0; i < 4; ++i) setChecked(buttons[i], i == static_cast<int>(*on));
    enableControl(o_.align_direction, e);
    for (QAbstractButton* button : buttons) enableControl(button, e);
}

// Without a tab the controls show leader type 0, position 0 and no character. enabled_ alone is
// tested beside the tab, because adjust() finds a tab only when there are attributes and a target.
void TQParagraphAttributesUIController::adjustCurrentTab(const TQTab* tab) {
    if (auto* popup = o_.margin_tabLeaderType)
        popup->setSelectedValue(ObjectRef(tab ? tab->leaderType() : TQTabLeaderType::tabLeaderTypeWithValue(0)));
    setText(o_.margin_tabPosition, measureFormatter_.stringForPointValue(tab ? tab->position() : 0));
    setText(o_.margin_tabAlignmentCharacter,
            tab && tab->isDecimalTab() ? QString(QChar(tab->alignmentCharacter())) : QString());
    enableControl(o_.margin_tabLeaderType, tab && enabled_);
    enableControl(o_.margin_tabPosition, tab && enabled_);
    // Only a decimal tab has a character to align on; for other tabs the field is empty and
    // disabled.
    enableControl(o_.margin_tabAlignmentCharacter, tab && tab->isDecimalTab() && enabled_);
}

void TQParagraphAttributesUIController::adjustLineSpacing(const Dictionary* a, bool e) {
    const Ref<const TQLineSpacing> spacing = resolvedLineSpacing(a);
    if (o_.space_lineMethod) o_.space_lineMethod->setLineSpacingMethod(spacing->method());
    if (auto* stepper = o_.space_lineNumberStepper) {
        // Covers the change of range as well as the value. A stepper holding 12 that goes from the
        // range 1 to 255 to the range 0.5 to 7 jumps to 7 at once, and without the blocker that 7
        // would be sent as an edit.
        const QSignalBlocker block(stepper);
        // With method 0 the number is a multiple of the text height, with the other method a
        // height of its own, hence the different ranges and steps. The range must be set before
        // the value, or the old range would cut the value off.
        if (spacing->method() == 0) {
            stepper->setRange(0.5, 7);
            stepper->setSingleStep(0.5);
        } else {
            stepper->setRange(1, 255);
            stepper->setSingleStep(1);
        }
        stepper->setValue(spacing->number());
    }
    setText(o_.space_lineNumber, pointFormatter_.stringForPointValue(spacing->number()));
    for (QWidget* control :
         std::initializer_list<QWidget*>{o_.space_lineMethod, o_.space_lineNumber, o_.space_lineNumberStepper})
        enableControl(control, e);
}

void TQParagraphAttributesUIController::adjustNextParagraphStyle(const Dictionary* a, bool e) {
    TQPopupButton* popup = o_.nextParagraphStyle;
    if (!popup) return;
    // Brought up to date first, because the index looked up below is a position in the menu as it
    // then stands.
    setupNextStyleMenu(a);
    const auto* name = objectCast<const String>(optionalObject(a, xml_x_next_style_name).get());
    const int index = name ? popup->indexOfItemWithRepresentedObject(ObjectRef(name)) : -1;
    // A paragraph without a next style, or with one that is not in the menu, shows the first item,
    // "Same style".
    popup->setCurrentIndex(index < 0 ? 0 : index);
    popup->setEnabled(e);
}

void TQParagraphAttributesUIController::setupNextStyleMenu(const Dictionary* a) {
    const Ref<const TQStyleSet> set = target_ && a ? target_->styleSet() : Ref<const TQStyleSet>();
    // The paragraph's own style is left out of the list, as the "Same style" item already stands
    // for it. It is recognised by identity, not by name.
    const Object* own = a ? a->objectForKey(xml_paragraph_style).get() : nullptr;
    // The name is kept beside the pointer so that a renamed style also makes the lists differ and
    // rebuilds the menu. The pointers kept from the last build serve for comparison only.
    std::vector<std::pair<const TQStyle*, QString>> styles;
    if (set)
        for (const Ref<TQStyle>& style : set->paragraphStyles())
            if (style && style.get() != own) styles.emplace_back(style.get(), style->name());
    // Only a change of the listed styles rebuilds the menu.
    if (nextStyleMenuStyles_ && *nextStyleMenuStyles_ == styles) return;
    TQPopupButton* popup = o_.nextParagraphStyle;
    // Emptying and refilling the menu moves its current index; the blocker keeps these moves from
    // listeners. The caller chooses the index afterwards.
    const QSignalBlocker block(popup);
    popup->removeAllItems();
    popup->addItemWithTitle(PalettesTr::tr("Same style"));
    popup->addSeparatorItem();
    for (const auto& [style, name] : styles) {
        // A style named "-" is a divider in the list of styles: it becomes a separator and cannot
        // be chosen as the next style.
        if (name == QLatin1String("-"))
            popup->addSeparatorItem();
        else
            popup->addItemWithTitle(name, ObjectRef(String::with(name)));
    }
    nextStyleMenuStyles_ = std::move(styles);
    // Counts real rebuilds only, as an unchanged list has returned above.
    ++nextStyleMenuBuilds_;
}

void TQParagraphAttributesUIController::adjustKeepAndHyphenation(const Dictionary* a, bool e) {
    // The controls depend on each other in steps: the type needs keep, and the two line counts
    // need keep and type 1. With keep on and type 0 the type popup is enabled and both count
    // fields are disabled.
    const bool keep = boolOf(resolved(a, xml_keep_lines_together));
    const bool firstAndLast = enumValueOf(resolved(a, xml_keep_line_together_type)) == 1;
    setChecked(o_.keepLinesTogetherCheckbox, keep);
    enableControl(o_.keepLinesTogetherCheckbox, e);
    if (auto* type = o_.keepLinesTogetherType) {
        const QSignalBlocker block(type);
        type->setCurrentIndex(firstAndLast ? 1 : 0);
        type->setEnabled(keep && e);
    }
    // Drops a fraction and shows 0 for an absent value.
    const auto integerText = [a](const QString& key) {
        return QString::number(std::int64_t(numberOf(resolved(a, key))));
    };
    setText(o_.keepLinesAtStartField, integerText(xml_keep_first_lines_count));
    setText(o_.keepLinesAtEndField, integerText(xml_keep_last_lines_count));
    enableControl(o_.keepLinesAtStartField, keep && firstAndLast && e);
    enableControl(o_.keepLinesAtEndField, keep && firstAndLast && e);
    setText(o_.keepWithNumber, integerText(xml_keep_next_lines_count));
    enableControl(o_.keepWithNumber, e);

    // Everything below depends on this switch, and the three minimum fields on the custom one too.
    // With custom on and hyphenation off, the custom box stays checked but disabled, and so do its
    // fields keep their numbers.
    const bool hyphenate = boolOf(resolved(a, xml_hyphenate));
    const bool custom = boolOf(resolved(a, xml_use_custom_min_values));
    setChecked(o_.hyphenOn, hyphenate);
    enableControl(o_.hyphenOn, e);
    if (auto* popup = o_.hyphenDictionary) {
        const QSignalBlocker block(popup);
        const auto* name = objectCast<const String>(resolved(a, xml_hyphenation_dictionary_name).get());
        popup->setHyphenationDictionaryName(name ? name->string() : QString());
        popup->setEnabled(hyphenate && e);
    }
    setChecked(o_.hyphenCustomizeOn, custom);
    enableControl(o_.hyphenCustomizeOn, hyphenate && e);
    for (const auto& [field, key] : {std::pair{o_.hyphenMinWordLength, xml_custom_min_word_length},
                                     std::pair{o_.hyphenMinBeforeHyphen, xml_custom_min_before_hyphen},
                                     std::pair{o_.hyphenMinAfterHyphen, xml_custom_min_after_hyphen}}) {
        setText(field, integerText(key));
        enableControl(field, custom && hyphenate && e);
    }
    setText(o_.hyphenZone, pointFormatter_.stringForPointValue(numberOf(resolved(a, xml_hyphenation_zone))));
    enableControl(o_.hyphenZone, hyphenate && e);
    setText(o_.hyphenLimit, integerText(xml_hyphenation_limit));
    enableControl(o_.hyphenLimit, hyphenate && e);
}

// ---- the actions

void TQParagraphAttributesUIController::send(const QString& key, const ObjectRef& value) {
    // Every attribute change leaves through here, and without a target it is dropped. The controls
    // are not written, so what they show next is up to the following adjust().
    if (target_) target_->setCurrentParagraphAttribute(key, value);
}

void TQParagraphAttributesUIController::sendAlignment(std::int32_t button) {
    const AttributedString::Attributes a = attributes();
    // The value stored for a button depends on the paragraph's direction, which is read at the
    // time of the click. adjustDirectionAndAlignment() maps the value back to a button with the
    // same direction.
    send(xml_alignment,
         ObjectRef(alignmentForButton(static_cast<TQAlignmentButton>(button), resolvedParagraphDirection(a.get()))));
}

double TQParagraphAttributesUIController::containerWidth() const {
    const double width = target_ ? target_->paragraphContainerWidth() : 0;
    // A width of exactly 0, from the target or for want of one, means unknown and becomes 450.
    return width == 0 ? kContainerWidthWhenUnknown : width;
}

// Gives nothing for a missing field or for text the formatter refuses, and the formatter's message
// is not shown. Callers answer with adjust() to put the stored value back.
std::optional<double> TQParagraphAttributesUIController::measuredValue(QLineEdit* field,
                                                                       const TQMeasureUnitFormatter& formatter) const {
    ObjectRef value;
    QString error;
    if (!field || !formatter.getObjectValue(&value, field->text(), &error)) return std::nullopt;
    return numberOf(value);
}

void TQParagraphAttributesUIController::sendMargins(QLineEdit* field) {
    const AttributedString::Attributes held = attributes();
    if (!field || !target_ || !held) return;
    const Dictionary* a = held.get();
    const double w = containerWidth();
    // The three margins are stored as one object, so the current ones are read first, the edited
    // one is replaced, and all three are sent together.
    const Ref<const TQParagraphMargins> margins = resolvedMargins(a);
    double s = margins->start(), e = margins->end(), i = margins->indent();
    const Ref<const TQTabGroup> tabs = resolvedTabs(a);
    // The first tab in the group, if there is one, is the limit for the start margin and the
    // indent in place of the end margin.
    const std::optional<double> firstTab =
        tabs && tabs->count() > 0 ? std::optional(tabs->array().front()->position()) : std::nullopt;
    const std::optional<double> typed = measuredValue(field, measureFormatter_);
    if (!typed) return adjust();
    // With a width of 450, an end margin of 50 and no tabs the limit is 400: a typed 300 stays,
    // while 400 and 420 both become 399.99.
    const auto limited = [](double v, double limit) { return v + kMarginGap > limit ? limit - kMarginGap : v; };
    // The field itself tells which margin was edited. The end margin has to leave room for the
    // larger of start and indent: with a width of 450, a start of 20 and an indent of 60 its limit
    // is 390.
    if (field == o_.margin_start)
        s = limited(*typed, firstTab.value_or(w - e));
    else if (field == o_.margin_indent)
        i = limited(*typed, firstTab.value_or(w - e));
    else if (field == o_.margin_end)
        e = limited(*typed, w - std::max(s, i));
    // Raised to 0 last, which covers a negative entry as well as a limit that lies below 0 in a
    // narrow container.
    send(xml_margins, ObjectRef(TQParagraphMargins::marginsWithStartEndIndent(std::max(s, 0.0), std::max(e, 0.0),
                                                                              std::max(i, 0.0))));
}

void TQParagraphAttributesUIController::sendTabChange(
    const std::function<void(TQMutableTabGroup&, std::uint64_t)>& change) {
    const AttributedString::Attributes held = attributes();
    const std::uint64_t selected = target_ ? target_->getSelectedTab() : 0;
    const Ref<const TQTabGroup> tabs = resolvedTabs(held.get());
    // A change needs a selected tab that the current group still contains; otherwise nothing is
    // sent.
    if (!held || !tabs || selected == 0 || !tabs->tabWithIdentification(selected)) return;
    // The change is made to a copy and the whole new group is sent, so the group held by the
    // attributes is not altered.
    TQMutableTabGroup copy(*tabs);
    change(copy, selected);
    send(xml_tab_stops, ObjectRef(copy.immutableTabGroup()));
}

void TQParagraphAttributesUIController::sendTabPosition() {
    const std::optional<double> typed = measuredValue(o_.margin_tabPosition, measureFormatter_);
    if (!typed) return adjust();
    const AttributedString::Attributes held = attributes();
    const Ref<const TQParagraphMargins> margins = resolvedMargins(held.get());
    sendTabChange([&](TQMutableTabGroup& copy, std::uint64_t selected) {
        double lo = 0, hi = 0;
        copy.getTabMovementRangeStartLimitEndLimit(selected, &lo, &hi);
        // An upper end of -1 means that no tab follows to stop the movement, so the end margin is
        // the limit instead.
        if (hi == -1) hi = containerWidth() - margins->end();
        // The tab must also stay past both the start margin and the indent. With a start of 20, an
        // indent of 60, a width of 450, an end margin of 50 and no other tabs, the range is 60.01
        // to 400: 30 becomes 60.01 and 500 becomes 400.
        lo = std::max(lo, std::max(margins->start(), margins->indent()) + kMarginGap);
        // The upper limit is applied last and so wins if the margins leave no room between the
        // two.
        copy.setTabPosition(selected, std::min(std::max(*typed, lo), hi));
    });
}

void TQParagraphAttributesUIController::sendTabAlignmentCharacter() {
    const QString text = o_.margin_tabAlignmentCharacter->text();
    const std::uint64_t selected = target_ ? target_->getSelectedTab() : 0;
    // An empty field cannot name a character, so it beeps and gets the stored one back.
    if (text.isEmpty() || selected == 0) {
        TQSystemBeep();
        return adjust();
    }
    sendTabChange(
        [&](TQMutableTabGroup& copy, std::uint64_t id) { copy.setTabAlignmentCharacter(id, text[0].unicode()); });
}

void TQParagraphAttributesUIController::sendLineMethod() {
    const int method = o_.space_lineMethod->lineSpacingMethod();
    const AttributedString::Attributes held = attributes();
    const Ref<const TQLineSpacing> current = resolvedLineSpacing(held.get());
    // Choosing the method already in force sends nothing, so its number is not converted a second
    // time.
    if (!target_ || method == current->method()) return;
    const double h = target_->getAverageTextHeight();
    // Without a measured line there is nothing to convert by.
    if (!(h > 0)) return;
    const double n = current->number();
    // Converts the number so that the lines keep about the same distance. With an average text
    // height of 12, a multiple of 1.5 becomes 18 for method 1, and 18 goes back to 1.5. The
    // results are held to the ranges of the stepper, so 100 at a height of 12 gives 7 and not
    // 8.33.
    const double number = method == 1 ? std::clamp(h * n, 1.0, 255.0) : std::clamp(n / h, 0.5, 7.0);
    send(xml_line_spacing, ObjectRef(makeRef<const TQLineSpacing>(method, number)));
}

void TQParagraphAttributesUIController::sendLineNumber() {
    const std::optional<double> typed = measuredValue(o_.space_lineNumber, pointFormatter_);
    if (!typed) return adjust();
    const AttributedString::Attributes held = attributes();
    // The method stays as stored; only the number changes. Its bounds are those
    // adjustLineSpacing() gives the stepper for the same method, so typing and stepping reach the
    // same values.
    const int method = resolvedLineSpacing(held.get())->method();
    const double number = method == 0 ? TQLimitFloat(*typed, 0.5, 7, false) : TQLimitFloat(*typed, 1, 255, false);
    send(xml_line_spacing, ObjectRef(makeRef<const TQLineSpacing>(method, number)));
}

void TQParagraphAttributesUIController::sendSpace(QLineEdit* field, const QString& key) {
    const std::optional<double> typed = measuredValue(field, measureFormatter_);
    if (!typed) return adjust();
    send(key, ObjectRef(TQFloat::floatWithNumber(TQLimitFloat(float(*typed), 0, 500, false))));
}

void TQParagraphAttributesUIController::sendClampedInteger(QLineEdit* field, const QString& key, std::int64_t minimum,
                                                           std::int64_t maximum) {
    // Text without a number is not refused here as it is in the measured fields: integerOf() turns
    // it into 0, which then goes through the limit like a typed 0.
    send(key, ObjectRef(Number::withInt(TQLimitInteger(integerOf(field), minimum, maximum, true))));
}

void TQParagraphAttributesUIController::sendHyphenOn() {
    if (!o_.hyphenOn->isChecked()) return send(xml_hyphenate, ObjectRef(TQBool::no()));
    send(xml_hyphenate, ObjectRef(TQBool::yes()));
    // Read again after hyphenation has been switched on, to see whether a dictionary is named by
    // now. If none is, the default name follows as a second change; a name that is already there
    // is kept.
    const AttributedString::Attributes held = attributes();
    const auto* name = objectCast<const String>(resolved(held.get(), xml_hyphenation_dictionary_name).get());
    if ((!name || name->string().isEmpty()) && defaultDictionaryName_)
        send(xml_hyphenation_dictionary_name, ObjectRef(String::with(defaultDictionaryName_())));
}

void TQParagraphAttributesUIController::sendHyphenZone() {
    const std::optional<double> typed = measuredValue(o_.hyphenZone, pointFormatter_);
    if (!typed) return adjust();
    // The zone is a whole number of points although it is stored as a TQFloat: 12.8 is cut to 12
    // and then held between 0 and 3000.
    const std::int64_t whole = std::int64_t(std::trunc(*typed));
    send(xml_hyphenation_zone, ObjectRef(TQFloat::floatWithNumber(double(TQLimitInteger(whole, 0, 3000, true)))));
}

// A missing control is skipped when its action would be connected. An action can therefore use its
// own control without a check, but must test any other control it reads.
void TQParagraphAttributesUIController::connectActions() {
    QObject* context = context_.get();
    const auto onClick = [context](QAbstractButton* button, auto action) {
        if (button) QObject::connect(button, &QAbstractButton::clicked, context, action);
    };
    // Return, Tab or a click elsewhere: a typed value is sent as the field is left.
    const auto onReturn = [context](QLineEdit* field, auto action) {
        if (field) QObject::connect(field, &QLineEdit::editingFinished, context, action);
    };
    const auto onStep = [context](QDoubleSpinBox* stepper, auto action) {
        if (stepper) QObject::connect(stepper, &QDoubleSpinBox::valueChanged, context, action);
    };
    // activated comes from a choice by the user and not from setCurrentIndex(), so showing a value
    // in a popup does not send it.
    const auto onChoose = [context](QComboBox* popup, auto action) {
        if (popup) QObject::connect(popup, &QComboBox::activated, context, action);
    };

    onClick(o_.align_direction, [this] {
        const AttributedString::Attributes a = attributes();
        send(xml_direction, ObjectRef(toggledParagraphDirection(resolvedParagraphDirection(a.get()))));
    });
    // The numbers are positions in the button array of adjustDirectionAndAlignment(): left,
    // center, right, justify. Both places have to keep this order.
    onClick(o_.align_left, [this] { sendAlignment(0); });
    onClick(o_.align_center, [this] { sendAlignment(1); });
    onClick(o_.align_right, [this] { sendAlignment(2); });
    onClick(o_.align_justify, [this] { sendAlignment(3); });
    // The three fields share one method, and each action hands over its own field so that
    // sendMargins() can tell them apart.
    for (QLineEdit* field : {o_.margin_start, o_.margin_indent, o_.margin_end})
        onReturn(field, [this, field] { sendMargins(field); });

    onChoose(o_.margin_tabLeaderType, [this] {
        const auto* leader = objectCast<const TQTabLeaderType>(o_.margin_tabLeaderType->selectedValue().get());
        if (!leader) return;
        sendTabChange([leader](TQMutableTabGroup& copy, std::uint64_t id) { copy.setTabLeaderType(id, leader); });
    });
    onReturn(o_.margin_tabPosition, [this] { sendTabPosition(); });
    onReturn(o_.margin_tabAlignmentCharacter, [this] { sendTabAlignmentCharacter(); });

    onChoose(o_.space_lineMethod, [this] { sendLineMethod(); });
    onReturn(o_.space_lineNumber, [this] { sendLineNumber(); });
    onStep(o_.space_lineNumberStepper, [this](double value) {
        // The method popup is a control other than the stepper and may be missing, in which case
        // the stored method is used. The value needs no limit, as the stepper's range already
        // matches the method last shown.
        const int method = o_.space_lineMethod ? o_.space_lineMethod->lineSpacingMethod()
                                               : resolvedLineSpacing(attributes().get())->method();
        send(xml_line_spacing, ObjectRef(makeRef<const TQLineSpacing>(method, value)));
    });
    onReturn(o_.space_aboveNumber, [this] { sendSpace(o_.space_aboveNumber, xml_space_above); });
    onReturn(o_.space_belowNumber, [this] { sendSpace(o_.space_belowNumber, xml_space_below); });
    onStep(o_.space_aboveStepper,
           [this](double value) { send(xml_space_above, ObjectRef(TQFloat::floatWithNumber(value))); });
    onStep(o_.space_belowStepper,
           [this](double value) { send(xml_space_below, ObjectRef(TQFloat::floatWithNumber(value))); });
    onClick(o_.space_aboveAtColumnTop, [this] {
        send(xml_space_above_top, ObjectRef(o_.space_aboveAtColumnTop->isChecked() ? TQBool::yes() : TQBool::no()));
    });
    onReturn(o_.whitespace_compression_number, [this] {
        const double value = QLocale().toDouble(o_.whitespace_compression_number->text().trimmed());
        send(xml_whitespace_compression_limit, ObjectRef(TQFloat::floatWithNumber(value)));
    });
    onStep(o_.whitespace_compression_stepper, [this](double value) {
        send(xml_whitespace_compression_limit, ObjectRef(TQFloat::floatWithNumber(value)));
    });

    // The style goes out inside a TQOptional even when none is chosen. An empty optional then says
    // "no style", and optionalObject() reads it back as that.
    onChoose(o_.associatedCharacterStylePopup, [this] {
        send(xml_x_associated_character_style,
             ObjectRef(makeRef<const TQOptional>(ObjectRef(o_.associatedCharacterStylePopup->style()))));
    });
    // "Same style" was added without a name, so choosing it sends an optional with nothing inside,
    // which adjustNextParagraphStyle() shows as the first item again.
    onChoose(o_.nextParagraphStyle, [this] {
        send(xml_x_next_style_name,
             ObjectRef(makeRef<const TQOptional>(o_.nextParagraphStyle->selectedRepresentedObject())));
    });

    onClick(o_.keepLinesTogetherCheckbox, [this] {
        send(xml_keep_lines_together,
             ObjectRef(o_.keepLinesTogetherCheckbox->isChecked() ? TQBool::yes() : TQBool::no()));
    });
    // The second item of the popup is type 1, the one that makes the first and last line counts
    // editable; any other index sends 0.
    onChoose(o_.keepLinesTogetherType, [this] {
        send(xml_keep_line_together_type,
             ObjectRef(TQKeepLinesType::keepLinesTypeWithValue(o_.keepLinesTogetherType->currentIndex() != 0 ? 1 : 0)));
    });
    onReturn(o_.keepLinesAtStartField,
             [this] { sendClampedInteger(o_.keepLinesAtStartField, xml_keep_first_lines_count, 1, 50); });
    onReturn(o_.keepLinesAtEndField,
             [this] { sendClampedInteger(o_.keepLinesAtEndField, xml_keep_last_lines_count, 1, 50); });
    onReturn(o_.keepWithNumber, [this] { sendClampedInteger(o_.keepWithNumber, xml_keep_next_lines_count, 0, 10); });

    onClick(o_.hyphenOn, [this] { sendHyphenOn(); });
    onChoose(o_.hyphenDictionary, [this] {
        send(xml_hyphenation_dictionary_name,
             ObjectRef(String::with(o_.hyphenDictionary->hyphenationDictionaryName())));
    });
    onClick(o_.hyphenCustomizeOn, [this] {
        send(xml_use_custom_min_values, ObjectRef(o_.hyphenCustomizeOn->isChecked() ? TQBool::yes() : TQBool::no()));
    });
    // The field and the key are copied into each action, since the loop's bindings do not outlive
    // the pass. All three minimums share the bounds 0 to 15.
    for (const auto& [field, key] : {std::pair{o_.hyphenMinWordLength, xml_custom_min_word_length},
                                     std::pair{o_.hyphenMinBeforeHyphen, xml_custom_min_before_hyphen},
                                     std::pair{o_.hyphenMinAfterHyphen, xml_custom_min_after_hyphen}})
        onReturn(field, [this, f = field, k = key] { sendClampedInteger(f, k, 0, 15); });
    onReturn(o_.hyphenZone, [this] { sendHyphenZone(); });
    onReturn(o_.hyphenLimit, [this] { sendClampedInteger(o_.hyphenLimit, xml_hyphenation_limit, 1, 25); });
}

}  // namespace kavrit
