/*
 * Reads and changes section attributes and section styles at the selection. Single values are read
 * from the selection start, while a write is widened to whole sections and then reported to the
 * owner. Tags, styles and other attributes all go through setCurrentSectionAttribute. Saving and
 * creating a style hand the base class callbacks that copy the overrides found in the text.
 */
#include "editing/TQSectionEditorImp.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQString.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

namespace kavrit {

Ref<const TQEffectiveSectionAttributes> TQSectionEditorImp::getCurrentSectionAttributes() {
    if (isBlocker()) return nullptr;
    const TQString* string = stringModel(false);
    const Range range = selection();
    // A caret behind the last character has nothing to read: in a text of length 10, location 9
    // still answers and location 10 gives null.
    if (!string || range.location == kNotFound || range.location >= string->length()) return nullptr;
    return string->effectiveSectionAttributesAt(range.location);
}

void TQSectionEditorImp::setCurrentSectionAttribute(const QString& key, const ObjectRef& value) {
    // Comes first because a blocker is made with a null owner, and the owner is dereferenced
    // below.
    if (isBlocker()) return;
    TQString* string = stringModel(true);
    const Range range = selection();
    if (!string || range.location == kNotFound) return;
    // The selection is extended to section bounds, so even a bare caret changes its whole section.
    string->applySectionAttribute(key, value, string->extendRangeToSectionBounderies(range),
                                  owner()->changeAuthorForEditor(*this));
    owner()->adjustStatusForAttributeEditor(*this);
    owner()->clearTypingSequanceForAttributesEditor(*this);
}

ObjectRef TQSectionEditorImp::getSectionTag() {
    return isBlocker() ? nullptr : attributesAtSelectionStart()->objectForKey(kSectionTagKey);
}

const TQColumnOrder* TQSectionEditorImp::defaultColumnOrder() {
    const auto* direction = attributesAtSelectionStart()->valueForKey<TQParagraphDirection>(xml_direction);
    // Text without a direction attribute counts as left to right.
    return direction && direction->isRTL() ? TQColumnOrder::rightToLeft() : TQColumnOrder::leftToRight();
}

void TQSectionEditorImp::setCurrentSectionStyle(const TQSectionStyle* style) {
    // A null style is ignored, so this call cannot remove the section style.
    if (style) setCurrentSectionAttribute(kSectionStyleKey, ObjectRef(style));
}

TQSelectedStyles TQSectionEditorImp::getSelectedSectionStyles() {
    if (isBlocker()) return {};
    return selectedStyles(
        *attributesAtSelectionStart(),
        [](const TQString& string, Range range, std::vector<ObjectRef>& overridden) {
            return string.collectSectionStylesInRange(range, overridden);
        },
        [](const Dictionary& d, bool& overridden) { return getSectionStyle(d, overridden); });
}

// Null has two meanings here, a blocker or text that matches its style; callers treat both as
// nothing to save.
AttributedString::Attributes TQSectionEditorImp::attributesToSave() {
    if (isBlocker()) return nullptr;
    AttributedString::Attributes attributes = attributesAtSelectionStart();
    return hasSectionStyleOverrides(*attributes) ? attributes : nullptr;
}

QString TQSectionEditorImp::getSaveSectionStyleChangesStyleName() {
    const AttributedString::Attributes attributes = attributesToSave();
    const auto* style = attributes ? attributes->valueForKey<TQSectionStyle>(kSectionStyleKey) : nullptr;
    return style ? style->name() : QString();
}

void TQSectionEditorImp::saveSectionStyleChanges() {
    if (isBlocker()) return;
    const AttributedString::Attributes attributes = attributesToSave();
    // When nothing is overridden, attributes and style are both null. writeOverrides dereferences
    // attributes, so it may run only with a style present. The callbacks capture locals by
    // reference and must run before this method returns.
    saveStyle({.attributes = attributes,
               .style = attributes ? attributes->valueForKey<TQSectionStyle>(kSectionStyleKey) : nullptr,
               .noStyleMessage = QStringLiteral("saveSectionStyleChanges: no section style in text!"),
               .writeOverrides =
                   [&](TQStyle& style) {
                       static_cast<TQSectionStyle&>(style).applySectionOverridesFromDictionaryForceNotification(
                           *attributes, true);
                   },
               .followUp = [&] { owner()->scrollToSelectionForAttributesEditor(*this); }});
}

Ref<TQStyle> TQSectionEditorImp::createNewSectionStyle() {
    if (isBlocker()) return nullptr;
    const AttributedString::Attributes attributes = attributesAtSelectionStart();
    const auto* base = attributes->valueForKey<TQSectionStyle>(kSectionStyleKey);
    // A new style is built from the one in the text, so text without a section style yields none.
    if (!base) return nullptr;
    return createStyle(
        *base,
        [&](TQStyle& style) {
            // Unlike attributesToSave, attributes here are taken whether or not they override the
            // base.
            static_cast<TQSectionStyle&>(style).applySectionOverridesFromDictionaryForceNotification(*attributes,
                                                                                                     false);
        },
        [&](const TQStyle& style) { setCurrentSectionStyle(static_cast<const TQSectionStyle*>(&style)); });
}

}  // namespace kavrit
