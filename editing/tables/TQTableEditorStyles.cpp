// The styles of the selected cells' text: choosing a style applies it to every selected cell in
// one write-back; saving takes the anchor cell's overrides into its style; a new style is a copy
// of the anchor cell's style with its overrides.

#include "editing/tables/TQTableEditorImp.h"

#include "editing/EditingTr.h"
#include "editing/TQAttributesEditor.h"
#include "editing/TQTextEditorOwner.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQSADeepAttributeCollection.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleEnvironment.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"

#include "base/Log.h"
#include "base/TQValueTypes.h"
#include "platform/foundation/NotificationCenter.h"

namespace kavrit {

namespace {

// Appends the values not yet in the list (by isEqual).
void appendDistinct(std::vector<ObjectRef>& into, const std::vector<ObjectRef>& values) {
    // Each value is tested against the growing list, so duplicates within values are dropped too:
    // [A] with [B, A, B] becomes [A, B]. The order of first appearance is kept. Values must not be
    // null, since they are dereferenced for the comparison.
    for (const ObjectRef& value : values)
        if (std::none_of(into.begin(), into.end(), [&](const ObjectRef& v) { return v->isEqual(*value); }))
            into.push_back(value);
}

}  // namespace

// A null style is ignored; it does not remove the style from the text.
void TQTableEditorImp::setCurrentParagraphStyle(const TQParagraphStyle* style, bool smart) {
    if (style) setCurrentParagraphAttribute(xml_paragraph_style, ObjectRef(style), smart);
}

void TQTableEditorImp::setCurrentCharacterStyle(const TQCharacterStyle* style, bool smart) {
    if (style) setCurrentCharacterAttribute(kCharacterStyleKey, ObjectRef(style), smart);
}

// There is no smart choice for a variation: false is passed on in every case.
void TQTableEditorImp::setCurrentCharacterStyleVariation(const ObjectRef& variation) {
    if (variation) setCurrentCharacterAttribute(kCharacterStyleVariationKey, variation, false);
}

// Collects the styles cell by cell and merges them by isEqual, so a style used in several cells is
// listed once, in the order in which the cells are visited.
TQSelectedStyles TQTableEditorImp::getSelectedParagraphStyles() const {
    TQSelectedStyles selected;
    // This check has to come first: the lines below dereference the anchor, the end and the table
    // without testing them.
    if (!selectionEnumerationAllowed()) return selected;
    for (const TQTableCell* cell : tableRepresentation(false)->getSelectionCellsForStart(*anchore_, *end_)) {
        const AttributedString& contents = *cell->contents();
        // Declared inside the loop so that each cell starts with an empty list; the results are
        // joined by appendDistinct.
        TQCollectedObjects overridden;
        appendDistinct(selected.styles,
                       deepCollectParagraphStylesInRange(contents, {0, contents.length()}, overridden, false));
        appendDistinct(selected.overridden, overridden);
    }
    return selected;
}

// The character form of getSelectedParagraphStyles, which also gathers the variations. It depends
// on the same check before the selection is dereferenced.
TQSelectedStyles TQTableEditorImp::getSelectedCharacterStyles() const {
    TQSelectedStyles selected;
    if (!selectionEnumerationAllowed()) return selected;
    for (const TQTableCell* cell : tableRepresentation(false)->getSelectionCellsForStart(*anchore_, *end_)) {
        const AttributedString& contents = *cell->contents();
        TQCollectedObjects overridden, variations;
        appendDistinct(selected.styles, deepCollectCharacterStylesInRange(contents, {0, contents.length()}, overridden,
                                                                          variations, false, false));
        appendDistinct(selected.overridden, overridden);
        appendDistinct(selected.variations, variations);
    }
    return selected;
}

// Without an owner or a style environment the answer is an empty array, so callers need no null
// test.
TQStyleArray TQTableEditorImp::getPrivateParagraphStyles() const {
    TQStyleEnvironment* environment = owner_ ? owner_->styleEnvironment() : nullptr;
    return environment ? environment->privateParagraphStyles() : TQStyleArray();
}

TQStyleArray TQTableEditorImp::getPrivateCharacterStyles() const {
    TQStyleEnvironment* environment = owner_ ? owner_->styleEnvironment() : nullptr;
    return environment ? environment->privateCharacterStyles() : TQStyleArray();
}

namespace {

// The attributes to save when they override their style; null otherwise.
Ref<const Dictionary> attributesToSave(const Ref<const Dictionary>& attributes, bool paragraph) {
    // Missing attributes and attributes without overrides give the same null, so callers need a
    // single test for "nothing to save".
    if (!attributes) return nullptr;
    return (paragraph ? hasParagraphStyleOverrides(*attributes) : hasCharacterStyleOverrides(*attributes)) ? attributes
                                                                                                           : nullptr;
}

}  // namespace

// The name is empty when there are no attributes, when nothing overrides the style, or when the
// text has no paragraph style. It uses the same test as saveStyleOverrides, so a name is given
// just where that method gets past its beep.
QString TQTableEditorImp::getSaveParagraphStyleChangesStyleName() const {
    const Ref<const Dictionary> attributes = attributesToSave(currentAttributes(), true);
    const auto* style = attributes ? attributes->valueForKey<TQParagraphStyle>(xml_paragraph_style) : nullptr;
    return style ? style->name() : QString();
}

QString TQTableEditorImp::getSaveCharacterStyleChangesStyleName() const {
    const Ref<const Dictionary> attributes = attributesToSave(currentAttributes(), false);
    const auto* style = attributes ? attributes->valueForKey<TQCharacterStyle>(kCharacterStyleKey) : nullptr;
    return style ? style->name() : QString();
}

// The common path of both save commands. It leaves early, with false, for a missing selection or
// owner, for nothing to save, for a missing style and for a locked style set; true means that the
// overrides were written into the style. The two callers supply the log message and the function
// that does the writing.
bool TQTableEditorImp::saveStyleOverrides(const StyleSave& save) {
    if (!anchore_ || !end_ || !owner_) return false;
    const Ref<const Dictionary> attributes = attributesToSave(currentAttributes(), save.paragraph);
    if (!attributes) {
        TQSystemBeep();
        return false;
    }
    const TQStyle* style =
        save.paragraph ? static_cast<const TQStyle*>(attributes->valueForKey<TQParagraphStyle>(xml_paragraph_style))
                       : attributes->valueForKey<TQCharacterStyle>(kCharacterStyleKey);
    const TQStyleSet* styles = owner_->styleSet();
    // A lock stops the save if the style belongs to the locked set; a style outside that set can
    // still be changed. A missing style counts as locked too, which is what makes the character
    // form show the alert before it reports the missing style.
    const bool locked = styles && styles->isLocked() && (!style || styles->containsStyle(*style));
    // The paragraph form looks for its style first, the character form at the lock first.
    if (save.paragraph && !style) return TQLog_imp(1, save.noStyleMessage), false;
    if (locked) return owner_->showLockedStyleSetAlertForTableEditor(*this), false;
    // Just the character form can arrive here without a style, and then only with an unlocked set;
    // the paragraph form has already returned.
    if (!style) return TQLog_imp(1, save.noStyleMessage), false;
    disableEditorTriggers();
    // Styles are shared: the text refers to the style set's own objects, which saving changes.
    TQModifyStyle(this, const_cast<TQStyle&>(*style), [&] {
        // The attributes were read before the change began, so what is written is the state of the
        // text as it was when the command was given.
        save.writeOverrides(const_cast<TQStyle&>(*style), *attributes);
        return true;
    });
    triggerStatusAdjust();
    enableEditorTriggers();
    return true;
}

void TQTableEditorImp::saveParagraphStyleChanges() {
    saveStyleOverrides({.paragraph = true,
                        .noStyleMessage = QStringLiteral("saveParagraphStyleChanges: no paragraph style in text!"),
                        .writeOverrides = [](TQStyle& style, const Dictionary& attributes) {
                            // The cast holds because saveStyleOverrides looks the style up as a
                            // TQParagraphStyle when paragraph is true; the two settings must stay
                            // in agreement.
                            static_cast<TQParagraphStyle&>(style).applyOverridesFromDictionary(attributes);
                        }});
}

void TQTableEditorImp::saveCharacterStyleChanges() {
    saveStyleOverrides({.paragraph = false,
                        .noStyleMessage = QStringLiteral("saveCharacterStyleChanges: no character style in text!"),
                        .writeOverrides = [](TQStyle& style, const Dictionary& attributes) {
                            // The variation is optional in the text; without one, 0 is passed.
                            const auto* variation =
                                attributes.valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey);
                            static_cast<TQCharacterStyle&>(style).applyCharacterOverridesFromDictionaryVariation(
                                attributes, variation ? variation->value() : 0);
                        }});
}

// Copies the anchor cell's style, folds the cell's overrides into the copy, lets the owner edit
// it, and only then adds it to the style set and applies it. Every failure before that point
// returns null and leaves both the set and the text unchanged.
Ref<TQStyle> TQTableEditorImp::createStyleFromAnchorCell(bool paragraph) {
    if (!anchore_ || !end_ || !owner_) return nullptr;
    TQStyleSet* styles = owner_->styleSet();
    if (!styles) return nullptr;
    // Tested before any work, as the new style could not be added to a locked set; the user is
    // told at once and not after editing.
    if (styles->isLocked()) {
        owner_->showLockedStyleSetAlertForTableEditor(*this);
        return nullptr;
    }
    const Ref<const Dictionary> attributes = currentAttributes();
    const TQStyle* base =
        !attributes ? nullptr
        : paragraph ? static_cast<const TQStyle*>(attributes->valueForKey<TQParagraphStyle>(xml_paragraph_style))
                    : attributes->valueForKey<TQCharacterStyle>(kCharacterStyleKey);
    // Text without a style of the wanted kind has nothing to copy from, so no style is created.
    if (!base) return nullptr;
    // All later changes go to this copy; the base style is shared with other text and must stay as
    // it is.
    Ref<TQStyle> style = base->copyStyle(true);
    // In the untranslated form a style named "Body" gives "Body copy".
    style->setName(EditingTr::tr("%1 copy").arg(base->name()));
    if (paragraph) {
        auto& p = static_cast<TQParagraphStyle&>(*style);
        // The copy would otherwise carry the same shortcut as its base, and one shortcut would
        // stand for two styles.
        p.setShortcut({});
        p.applyOverridesFromDictionary(*attributes);
        const ObjectRef associated = p.attributeForKey(xml_x_associated_character_style);
        const auto* optional = objectCast<const TQOptional>(associated.get());
        const Object* characterStyle = attributes->rawObjectForKey(kCharacterStyleKey);
        // The associated character style is replaced only if the copy already has one and the
        // cell's text has a character style. A missing attribute or an empty optional is left
        // alone, so no association is created where there was none.
        if (optional && optional->object() && characterStyle)
            p.setAttributeForKey(TQOptional::optionalWithObjectOrNil(ObjectRef(characterStyle)),
                                 xml_x_associated_character_style);
    } else {
        auto& c = static_cast<TQCharacterStyle&>(*style);
        c.setShortcut({});
        // As when saving, a missing variation is passed as 0.
        const auto* variation = attributes->valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey);
        c.applyCharacterOverridesFromDictionaryVariation(*attributes, variation ? variation->value() : 0);
    }
    // If the owner answers false, the copy is simply released; it has not been added anywhere yet.
    if (!owner_->editStyleStyleSetForTableEditor(*style, *styles, *this)) return nullptr;
    {
        // The scope closes with the inner block, so the change to the set is finished before the
        // style is applied to the text below.
        const TQModificationScope modification(*styles);
        styles->addStyle(style);
    }
    // The set holds the style by now, so the text never refers to a style that is missing from it.
    if (paragraph)
        setCurrentParagraphAttribute(xml_paragraph_style, style, true);
    else
        setCurrentCharacterAttribute(kCharacterStyleKey, style, true);
    return style;
}

Ref<TQStyle> TQTableEditorImp::createNewParagraphStyle() { return createStyleFromAnchorCell(true); }

Ref<TQStyle> TQTableEditorImp::createNewCharacterStyle() { return createStyleFromAnchorCell(false); }

}  // namespace kavrit
