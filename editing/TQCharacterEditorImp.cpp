/*
 * Turns character commands into edits at the owner's selection. Setters mostly run through
 * change(), which picks between the string model for a range and the owner's null style dictionary
 * for a caret. A change to the null style is followed by didModifyNullStyle(), which brings an
 * empty paragraph's mark into line and has the owner adjust the status. Getters read from the same
 * two places: the attributes at the selection start, or the null style. A blocker has no owner, so
 * public entry points that need the owner test isBlocker() first, directly or through a helper.
 */
#include "editing/TQCharacterEditorImp.h"

#include "editing/TQPasteboard.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQEditMutableDictionaryAdditions.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQString.h"

#include "model/content/TQInlineRunAttributes.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

namespace kavrit {

namespace {

constexpr std::int32_t kLineTypeNone = 0;
constexpr std::int32_t kLineTypeUnder = 1;

}  // namespace

// The two callbacks are exclusive: onRange sees only ranges of length above zero, and onNullStyle
// gets the owner's live dictionary to change in place. A blocker, a selection at kNotFound or a
// missing editable string ends the call before a callback runs and before the typing sequence is
// cleared.
template <class OnRange, class OnNullStyle>
bool TQCharacterEditorImp::change(OnRange onRange, OnNullStyle onNullStyle) {
    if (isBlocker()) return false;
    const Range range = selection();
    if (range.location == kNotFound) return false;
    if (range.length > 0) {
        TQString* string = stringModel(true);
        if (!string) return false;
        onRange(*string, range);
    } else {
        // The dictionary must be changed before didModifyNullStyle() runs, because that method
        // copies the new values from it into an empty paragraph's mark.
        onNullStyle(owner()->nullStyleMutableDictionaryForAttributesEditor(*this));
        didModifyNullStyle();
    }
    owner()->clearTypingSequanceForAttributesEditor(*this);
    return true;
}

// A paragraph of length 1 holds nothing but its mark. In "ab\n\ncd" a caret at offset 3 lies in
// such a paragraph, so the mark takes the typing attributes; at offset 4 the paragraph is "cd", of
// length 2, and the text stays as it is. A caret at the very end of the string has no character
// behind it to carry attributes, hence the test against length().
void TQCharacterEditorImp::didModifyNullStyle() {
    const Range range = selection();
    const TQString* string = stringModel(false);
    if (string && range.length == 0 && range.location < string->length() &&
        rangeOfParagraphAtOffset(string->attributedString(), range.location).length == 1) {
        // The editable model is requested only once the read-only one has shown that there is a
        // mark to change. Only the character attributes are extracted, so other entries of the
        // null style do not reach the text.
        if (TQString* edited = stringModel(true))
            edited->applyCharacterAttributesOnEmptyParagraphAtOffset(
                *dictionaryByExtractingCharacterAttributes(nullStyle()), range.location);
    }
    // Runs even if no mark was changed, since the null style itself is different now.
    owner()->adjustStatusForAttributeEditor(*this);
}

// The smart flag, the autotitle setup and the change author matter only to the range path; at a
// caret the value goes straight into the null style.
void TQCharacterEditorImp::applyAttributeAtSelection(const QString& key, const ObjectRef& value, bool smart) {
    change(
        [&](TQString& string, Range range) {
            string.applyCharacterAttribute(key, value, range, owner()->autotitleSetupForEditor(*this), smart,
                                           owner()->changeAuthorForEditor(*this));
        },
        [&](Dictionary& nullStyle) {
            nullStyle.setObjectForKey(value, key);
            // Other keys are finished here. A new style or variation goes on to clear the
            // overrides, so that the text typed next looks as the style defines it.
            if (key != kCharacterStyleKey && key != kCharacterStyleVariationKey) return;
            removeCharacterOverrides(nullStyle);
            // Both are read back from the dictionary after the new value is stored. A change of
            // the variation alone therefore finds the style that was already there, and a new
            // style is looked up with the variation in force. A missing variation counts as 0.
            const auto* style = nullStyle.valueForKey<TQCharacterStyle>(kCharacterStyleKey);
            const auto* variation = nullStyle.valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey);
            Ref<const TQTextLanguage> language =
                style ? style->textLanguageInVariation(variation ? variation->value() : 0) : nullptr;
            // A style without a language of its own, or with the none language, must not overwrite
            // the language entry, so nothing is written then.
            if (language && !language->isNone()) nullStyle.setObjectForKey(language, kTextLanguageKey);
        });
}

void TQCharacterEditorImp::removeAttributeAtSelection(const QString& key) {
    if (isBlocker()) return;
    const Range range = selection();
    if (range.location == kNotFound) return;
    if (range.length > 0) {
        if (TQString* string = stringModel(true))
            string->removeAttribute(key, range, owner()->autotitleSetupForEditor(*this),
                                    owner()->changeAuthorForEditor(*this));
        return;
    }
    owner()->nullStyleMutableDictionaryForAttributesEditor(*this).removeObjectForKey(key);
    didModifyNullStyle();
}

Ref<const TQAppliedCharacterAttributes> TQCharacterEditorImp::getCurrentCharacterAttributes() {
    if (isBlocker()) return nullptr;
    const Range range = selection();
    if (range.location == kNotFound) return nullptr;
    // At a caret the result is built from a new dictionary made from the null style, so it does
    // not follow later edits of the typing attributes.
    const AttributedString::Attributes attributes =
        range.length == 0 ? makeRef<const Dictionary>(owner()->nullStyleMutableDictionaryForAttributesEditor(*this))
                          : attributesAtSelectionStart();
    auto applied = makeRef<const TQAppliedCharacterAttributes>(*attributes, partialAttributes_);
    // The styles are compared by identity. The test for a set ignoredStyle_ has to come first:
    // without it, text with no character style would match the null pointer and be reported as
    // having no attributes.
    if (ignoredStyle_ && applied->characterStyle().get() == ignoredStyle_.get()) return nullptr;
    return applied;
}

void TQCharacterEditorImp::setCurrentCharacterAttribute(const QString& key, const ObjectRef& value) {
    if (partialAttributes_ && TQUnsetAttribute::isUnset(value.get()))
        removeAttributeAtSelection(key);
    else
        applyAttributeAtSelection(key, value, false);
}

void TQCharacterEditorImp::setMainFontFamily(const QString& family) {
    const bool resolve = !partialAttributes_;
    change(
        [&](TQString& string, Range range) {
            string.applyMainFontFamily(family, range, resolve, owner()->autotitleSetupForEditor(*this),
                                       owner()->changeAuthorForEditor(*this));
        },
        [&](Dictionary& typing) { applyMainFontFamilyApplyByResolving(typing, family, resolve); });
}

void TQCharacterEditorImp::setSecondaryFontFamily(const QString& family) {
    const bool resolve = !partialAttributes_;
    change(
        [&](TQString& string, Range range) {
            string.applySecondaryFontFamily(family, range, resolve, owner()->autotitleSetupForEditor(*this),
                                            owner()->changeAuthorForEditor(*this));
        },
        [&](Dictionary& typing) { applySecondaryFontFamilyApplyByResolving(typing, family, resolve); });
}

// Bits outside the mask keep their state. With bits 0x1 and mask 0x3, bit 0 is switched on, bit 1
// is switched off and the others stay as they are.
void TQCharacterEditorImp::setOpentypeFeatureBits(std::uint32_t bits, std::uint32_t mask) {
    change(
        [&](TQString& string, Range range) {
            string.applyOpentypeFeatureBits(bits, mask, range, owner()->autotitleSetupForEditor(*this),
                                            owner()->changeAuthorForEditor(*this));
        },
        [&](Dictionary& typing) { applyOpentypeFeatureBitsMask(typing, bits, mask); });
}

std::vector<ObjectRef> TQCharacterEditorImp::getCurrentMarkerTypes() {
    if (isBlocker()) return {};
    const Range range = selection();
    if (range.location == kNotFound) return {};
    if (range.length > 0) {
        const TQString* string = stringModel(false);
        return string ? string->markersInRange(range) : std::vector<ObjectRef>();
    }
    // A caret yields one marker at most, while a range can yield several.
    if (ObjectRef marker = nullStyle().objectForKey(kMarkerKey)) return {marker};
    return {};
}

void TQCharacterEditorImp::setCurrentMarkerType(const ObjectRef& marker) {
    // Unlike setCurrentCharacterAttribute(), the unset value means removal here whether or not
    // partialAttributes_ is on.
    if (!marker || TQUnsetAttribute::isUnset(marker.get()))
        removeAttributeAtSelection(kMarkerKey);
    else
        applyAttributeAtSelection(kMarkerKey, marker, false);
}

void TQCharacterEditorImp::convertCurrentFontFaceToBold(bool bold) {
    const bool resolve = !partialAttributes_;
    change(
        [&](TQString& string, Range range) {
            string.convertFontFaceToBold(bold, range, resolve, owner()->autotitleSetupForEditor(*this),
                                         owner()->changeAuthorForEditor(*this));
        },
        [&](Dictionary& nullStyle) { convertFontFaceToBoldApplyByResolving(nullStyle, bold, resolve); });
}

void TQCharacterEditorImp::convertCurrentFontFaceToItalic(bool italic) {
    const bool resolve = !partialAttributes_;
    change(
        [&](TQString& string, Range range) {
            string.convertFontFaceToItalic(italic, range, resolve, owner()->autotitleSetupForEditor(*this),
                                           owner()->changeAuthorForEditor(*this));
        },
        [&](Dictionary& nullStyle) { convertFontFaceToItalicApplyByResolving(nullStyle, italic, resolve); });
}

void TQCharacterEditorImp::setCurrentCharacterStyle(const TQCharacterStyle* style, bool smart) {
    if (isBlocker() || blockStyles_) return;
    // Null is replaced by the ignored style, which is then applied like any other style. With no
    // ignored style set there is nothing to apply, and the call leaves the selection alone.
    const ObjectRef value = style ? ObjectRef(style) : ObjectRef(ignoredStyle_);
    if (!value) return;
    applyAttributeAtSelection(kCharacterStyleKey, value, smart);
}

void TQCharacterEditorImp::setCurrentTextLanguage(const ObjectRef& language) {
    if (isBlocker()) return;
    if (!language || TQUnsetAttribute::isUnset(language.get()))
        removeAttributeAtSelection(kTextLanguageKey);
    else
        applyAttributeAtSelection(kTextLanguageKey, language, false);
}

// Uses the owner without testing for a blocker, so callers must check styleEditingRefused() first.
// Null stands both for no selection and for attributes that match their style.
AttributedString::Attributes TQCharacterEditorImp::attributesToSave() {
    const Range range = selection();
    if (range.location == kNotFound) return nullptr;
    AttributedString::Attributes attributes =
        range.length == 0 ? makeRef<const Dictionary>(nullStyle()) : attributesAtSelectionStart();
    return hasCharacterStyleOverrides(*attributes) ? attributes : nullptr;
}

QString TQCharacterEditorImp::getSaveCharacterStyleChangesStyleName() {
    if (styleEditingRefused()) return {};
    const AttributedString::Attributes attributes = attributesToSave();
    const auto* style = attributes ? attributes->valueForKey<TQCharacterStyle>(kCharacterStyleKey) : nullptr;
    return style ? style->name() : QString();
}

void TQCharacterEditorImp::saveCharacterStyleChanges() {
    if (styleEditingRefused()) return;
    const AttributedString::Attributes attributes = attributesToSave();
    const auto* variation =
        attributes ? attributes->valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey) : nullptr;
    // The callbacks capture locals by reference and are valid only during this call. With nothing
    // to save, attributes and style are both null, and writeOverrides must not run then because it
    // dereferences attributes.
    saveStyle({.attributes = attributes,
               .style = attributes ? attributes->valueForKey<TQCharacterStyle>(kCharacterStyleKey) : nullptr,
               .noStyleMessage = QStringLiteral("saveCharacterStyleChanges: no character style in text!"),
               .writeOverrides =
                   [&](TQStyle& style) {
                       // The overrides go into the variation in use at the selection, or into
                       // variation 0 if none is set.
                       static_cast<TQCharacterStyle&>(style).applyCharacterOverridesFromDictionaryVariation(
                           *attributes, variation ? variation->value() : 0);
                   },
               .followUp =
                   [&] {
                       // At a caret the style now contains what the null style overrode, so the
                       // overrides are dropped and an empty paragraph's mark is updated to match.
                       if (selection().length != 0) return;
                       removeCharacterOverrides(nullStyle());
                       didModifyNullStyle();
                   }});
}

Ref<TQStyle> TQCharacterEditorImp::createNewCharacterStyle() {
    if (styleEditingRefused()) return nullptr;
    const AttributedString::Attributes attributes = attributesAtSelectionStart();
    const auto* base = attributes->valueForKey<TQCharacterStyle>(kCharacterStyleKey);
    // A new style is always made from an existing one; text without a character style gives no
    // base and no result.
    if (!base) return nullptr;
    const auto* variation = attributes->valueForKey<TQCharacterStyleVariation>(kCharacterStyleVariationKey);
    return createStyle(
        *base,
        [&](TQStyle& style) {
            auto& character = static_cast<TQCharacterStyle&>(style);
            // The new style must not share a keyboard shortcut with its base.
            character.setShortcut({});
            character.applyCharacterOverridesFromDictionaryVariation(*attributes, variation ? variation->value() : 0);
        },
        [&](const TQStyle& style) { setCurrentCharacterStyle(static_cast<const TQCharacterStyle*>(&style), true); });
}

TQSelectedStyles TQCharacterEditorImp::getSelectedCharacterStyles() {
    if (isBlocker()) return {};
    const Range range = selection();
    TQSelectedStyles selected;
    if (range.length > 0) {
        if (const TQString* string = stringModel(false))
            selected.styles = string->collectCharacterStylesInRange(range, selected.overridden, selected.variations,
                                                                    partialAttributes_);
    } else if (range.location != kNotFound) {
        const Dictionary& typing = nullStyle();
        // Only the dictionary callback has work to do at a caret; the one for ranges returns an
        // empty list.
        selected = selectedStyles(
            typing, [](const TQString&, Range, std::vector<ObjectRef>&) { return std::vector<ObjectRef>(); },
            [](const Dictionary& d, bool& overridden) { return getCharacterStyle(d, overridden); });
        ObjectRef variation = typing.objectForKey(kCharacterStyleVariationKey);
        // A missing variation is reported as unset in a partial set, where absence has a meaning
        // of its own, and as variation 0 otherwise.
        if (!variation)
            variation = partialAttributes_ ? TQUnsetAttribute::unset()
                                           : ObjectRef(TQCharacterStyleVariation::characterStyleVariationWithValue(0));
        selected.variations.push_back(std::move(variation));
    }
    // The variations collected above are kept on purpose; only the styles and their override flags
    // are withheld.
    if (blockStyles_) {
        selected.styles.clear();
        selected.overridden.clear();
    }
    showIgnoredStyleAsNull(selected, ignoredStyle_.get());
    return selected;
}

TQStyleArray TQCharacterEditorImp::getPrivateCharacterStyles() {
    if (isBlocker() || blockStyles_) return {};
    return privateStyles(ignoredStyle_.get());
}

Ref<const TQTextLanguage> TQCharacterEditorImp::currentTextLanguage() {
    if (isBlocker()) return nullptr;
    const Range range = selection();
    if (range.location == kNotFound) return nullptr;
    const AttributedString::Attributes attributes =
        range.length == 0 ? makeRef<const Dictionary>(nullStyle()) : attributesAtSelectionStart();
    // A partial set reports just the language entry it holds, without falling back on what the
    // style would supply.
    if (partialAttributes_) return Ref<const TQTextLanguage>(attributes->valueForKey<TQTextLanguage>(kTextLanguageKey));
    return resolveTextLanguage(*attributes);
}

void TQCharacterEditorImp::didAdjustStatus() {
    TQTextLanguageUIManager* manager = TQAttributesUIManagersHook().get().textLanguage;
    if (!manager) return;
    const Ref<const TQTextLanguage> language = currentTextLanguage();
    // The manager takes a reference, so a null language, as from a blocker or without a selection,
    // is passed on as the none language.
    manager->setCurrentInputLanguage(language ? *language : *TQTextLanguage::noneLanguage());
}

void TQCharacterEditorImp::copyRelevantAttributesToPasteboard(TQPasteboard& pasteboard, const QString&) {
    if (isBlocker()) return;
    copyAttributesToPasteboard(*dictionaryByExtractingCharacterAttributes(*attributesAtSelectionStart()),
                               TQAttributesFamily::Character, pasteboard);
}

bool TQCharacterEditorImp::tryToPasteRelevantAttributesFromPasteboard(const TQPasteboard& pasteboard, const QString&) {
    if (isBlocker()) return false;
    const Ref<const Dictionary> pasted = attributesFromPasteboard(pasteboard, TQAttributesFamily::Character);
    // Without character attributes on the pasteboard the selection is not touched and the typing
    // sequence goes on.
    if (!pasted) return false;
    return change(
        [&](TQString& string, Range range) {
            string.replaceCharacterAttributes(*pasted, range, owner()->autotitleSetupForEditor(*this),
                                              owner()->changeAuthorForEditor(*this));
            owner()->scrollToSelectionForAttributesEditor(*this);
        },
        [&](Dictionary& typing) {
            // Removing first keeps old character attributes that the pasted set lacks from
            // surviving; entries of other families remain.
            removeCharacterAttributes(typing);
            typing.addEntriesFromDictionary(*pasted);
        });
}

// Matches lower-case letters only. Once a key is recognised the result is true, even if the
// selection allowed no change.
bool TQCharacterEditorImp::performKeyEquivalent(const TQKeyEquivalent& key) {
    if (isBlocker() || !key.command) return false;
    const QChar c = key.character;
    if (c != u'u' && c != u'b' && c != u'i') return false;
    const Ref<const TQAppliedCharacterAttributes> current = getCurrentCharacterAttributes();
    if (c == u'u') {
        // Only value 1 counts as underlined: 1 becomes 0, while 0, another line type or no known
        // attributes become 1.
        const bool under = current && current->lineType() && current->lineType()->value() == kLineTypeUnder;
        setCurrentCharacterAttribute(kCharacterLineTypeKey,
                                     ObjectRef(TQLineType::lineTypeWithValue(under ? kLineTypeNone : kLineTypeUnder)));
        return true;
    }
    const std::uint32_t trait = c == u'b' ? kTQCharacterFontBoldTrait : kTQCharacterFontItalicTrait;
    // The main font at the selection start decides for the whole range. If the range begins bold
    // and continues plain, Command-B removes bold throughout; if it begins plain, it makes
    // everything bold.
    const bool has = current && current->mainFont() && (current->mainFont()->fontTraits() & trait);
    if (c == u'b')
        convertCurrentFontFaceToBold(!has);
    else
        convertCurrentFontFaceToItalic(!has);
    return true;
}

}  // namespace kavrit
