/*
 * Reads and changes page attributes at the selection, either in the string or, for the height of a
 * hooter being edited, through the owner. Attribute and style changes meet in
 * setCurrentPageAttribute, which widens the selection to its page style range. The selected page
 * type is cached until an attribute that affects it changes. Saving or creating a style first
 * settles the revisions in the hooter texts, so the style receives the accepted text.
 */
#include "editing/TQPageEditorImp.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQString.h"
#include "model/strings/TQTrackChangesPasses.h"

#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

namespace kavrit {

namespace {

// Null when no layout services are installed, so callers must expect null even for valid
// attributes.
Ref<const TQEffectivePageAttributes> effectivePageAttributes(const Dictionary& attributes) {
    const TQLayoutServices* services = TQLayoutServices::installed();
    return services ? services->makeEffectivePageAttributes(attributes) : nullptr;
}

}  // namespace

Ref<const TQEffectivePageAttributes> TQPageEditorImp::getCurrentPageAttributes() {
    if (isBlocker()) return effectivePageAttributes(Dictionary{{kPageStyleKey, TQPageStyle::defaultPageStyle()}});
    const QString hooterKey = owner()->hooterHeightKeyForEditor(*this);
    // An empty key means the height is not the owner's to supply, and the attributes come straight
    // from the string.
    if (hooterKey.isEmpty()) {
        const TQString* string = stringModel(false);
        const Range range = selection();
        if (!string || range.location == kNotFound || range.location >= string->length()) return nullptr;
        return string->effectivePageAttributesAt(range.location);
    }
    // Works on a copy, so putting the owner's height in place of the stored one leaves the text's
    // attributes as they are.
    auto attributes = makeRef<Dictionary>(*attributesAtSelectionStart());
    attributes->setObjectForKey(TQFloat::floatWithNumber(owner()->hooterHeightOverrideValueForEditor(*this)),
                                hooterKey);
    return effectivePageAttributes(*attributes);
}

void TQPageEditorImp::setCurrentPageAttribute(const QString& key, const ObjectRef& value) {
    if (isBlocker()) return;
    const QString hooterKey = owner()->hooterHeightKeyForEditor(*this);
    // The height of the hooter being edited goes to the owner and not to the string, and the
    // method ends here. A value that is not a TQFloat, null included, counts as 0.0.
    if (!hooterKey.isEmpty() && key == hooterKey) {
        const auto* height = dynamic_cast<const TQFloat*>(value.get());
        owner()->setHooterHeightOverrideValueAutoHeightForEditor(height ? height->tqfloatValue() : 0.0, false, *this);
        return;
    }
    // These two keys change which page types exist, so the cached type is dropped and the next
    // selectedPageType asks the owner again.
    if (key == kDifferentFirstPageOverride || key == kDifferentOddAndEvenPagesOverride) pageTypeValid_ = false;
    TQString* string = stringModel(true);
    const Range range = selection();
    if (!string || range.location == kNotFound) return;
    // The attribute covers the full page style range around the selection, so a caret is enough to
    // change it.
    string->applyPageAttribute(key, value, string->extendRangeToPageStyleRangeBounderies(range),
                               owner()->changeAuthorForEditor(*this));
    owner()->adjustStatusForAttributeEditor(*this);
    owner()->clearTypingSequanceForAttributesEditor(*this);
    owner()->checkAndAbortDangelingHooterEditor(*this);
}

void TQPageEditorImp::setCurrentPageStyle(const TQPageStyle* style) {
    if (style) setCurrentPageAttribute(kPageStyleKey, ObjectRef(style));
}

std::int32_t TQPageEditorImp::selectedPageType() {
    if (isBlocker()) return 0;
    if (!pageTypeValid_) {
        pageType_ = owner()->selectedPageTypeForAttributesEditor(*this);
        pageTypeValid_ = true;
    }
    return pageType_;
}

void TQPageEditorImp::setSelectedPageType(std::int32_t type) {
    if (isBlocker()) return;
    // Stored before the owner is called, so a selectedPageType call made while the page is being
    // shown already returns the new type.
    pageType_ = type;
    pageTypeValid_ = true;
    owner()->showFirstPageOfTypeForAttributesEditor(type, *this);
}

std::optional<Size> TQPageEditorImp::paperSize() {
    if (isBlocker()) return std::nullopt;
    return owner()->paperSizeForAttributesEditor(*this);
}

TQSelectedStyles TQPageEditorImp::getSelectedPageStyles() {
    if (isBlocker()) return {};
    return selectedStyles(
        *attributesAtSelectionStart(),
        [](const TQString& string, Range range, std::vector<ObjectRef>& overridden) {
            return string.collectPageStylesInRange(range, overridden);
        },
        [](const Dictionary& d, bool& overridden) { return getPageStyle(d, overridden); });
}

AttributedString::Attributes TQPageEditorImp::attributesToSave() {
    if (isBlocker()) return nullptr;
    AttributedString::Attributes attributes = attributesAtSelectionStart();
    return hasPageStyleOverrides(*attributes) ? attributes : nullptr;
}

// Accepts all revisions in each hooter text override and copies the dictionary only at the first
// text that really changes. If none does, the same object is returned, and savePageStyleChanges
// relies on that identity.
Ref<const Dictionary> TQPageEditorImp::processAttributesForStyleInclusion(const Ref<const Dictionary>& attributes) {
    Ref<Dictionary> processed;
    // Without an owner the revisions are still accepted, just with a null style set.
    const TQStyleSet* styleSet = owner() ? owner()->styleSetForAttributesEditor(*this) : nullptr;
    for (const QString& key : allHooterTextOverrideKeys()) {
        Ref<const AttributedString> text = refCast<const AttributedString>(attributes->objectForKey(key));
        if (!text) continue;
        Ref<const AttributedString> accepted = attributedStringByAcceptingOrRejectingAllRevisions(
            text, true, kTQParagraphBreakMask, nullptr, nullptr, styleSet, {});
        // Skips a text that came back null, as the same object or with equal content, so an
        // unchanged text does not cause a copy.
        if (!accepted || accepted.get() == text.get() || accepted->isEqual(*text)) continue;
        if (!processed) processed = makeRef<Dictionary>(*attributes);
        processed->setObjectForKey(accepted, key);
    }
    return processed ? Ref<const Dictionary>(processed) : attributes;
}

QString TQPageEditorImp::getSavePageStyleChangesStyleName() {
    const AttributedString::Attributes attributes = attributesToSave();
    const auto* style = attributes ? attributes->valueForKey<TQPageStyle>(kPageStyleKey) : nullptr;
    return style ? style->name() : QString();
}

void TQPageEditorImp::savePageStyleChanges() {
    if (isBlocker()) return;
    const AttributedString::Attributes attributes = attributesToSave();
    saveStyle({.attributes = attributes,
               .style = attributes ? attributes->valueForKey<TQPageStyle>(kPageStyleKey) : nullptr,
               .noStyleMessage = QStringLiteral("savePageStyleChanges: no page style in text!"),
               .writeOverrides =
                   [&](TQStyle& style) {
                       const Ref<const Dictionary> processed = processAttributesForStyleInclusion(attributes);
                       auto& page = static_cast<TQPageStyle&>(style);
                       page.applyPageOverridesFromDictionaryForceNotification(*processed, true);
                       // Different pointers mean that accepting revisions altered a hooter text.
                       // Only then is the style set on the selection again, so the text follows
                       // the accepted version; otherwise saving leaves the text's page style
                       // attribute alone here.
                       if (processed.get() != attributes.get()) setCurrentPageStyle(&page);
                   },
               .followUp = [&] { owner()->scrollToSelectionForAttributesEditor(*this); }});
}

Ref<TQStyle> TQPageEditorImp::createNewPageStyle() {
    if (isBlocker()) return nullptr;
    const AttributedString::Attributes attributes = attributesAtSelectionStart();
    const auto* base = attributes->valueForKey<TQPageStyle>(kPageStyleKey);
    // A new page style is a copy of the one at the selection start, so there is nothing to make
    // without one.
    if (!base) return nullptr;
    return createStyle(
        *base,
        [&](TQStyle& style) {
            // The overrides at the selection start go into the copy, with revisions accepted as
            // when saving. The callback after this one then sets the new style on the selection.
            static_cast<TQPageStyle&>(style).applyPageOverridesFromDictionaryForceNotification(
                *processAttributesForStyleInclusion(attributes), false);
        },
        [&](const TQStyle& style) { setCurrentPageStyle(static_cast<const TQPageStyle*>(&style)); });
}

}  // namespace kavrit
