/*
 * Carries out the work attribute editors of different families share: reaching the family's UI
 * managers, reading the selection through the owner, copying and pasting attributes, and saving or
 * creating styles. The family record picks the managers and the style kind, so one implementation
 * serves the different kinds. Nothing about the text is cached; text, selection, style set and
 * environment are asked of the owner at each call. A blocker has a null owner, which is why most
 * paths test for it or return early. Style changes made by saving go through one function that
 * notifies observers with the state before and after.
 */
#include "editing/TQAttributesEditor.h"

#include "editing/EditingTr.h"
#include "editing/TQPasteboard.h"

#include "render/TQRenderTreeQueries.h"

#include "strikes/TQStrikeContainer.h"

#include "model/strings/TQModificationScope.h"
#include "model/styles/TQStyleEnvironment.h"
#include "model/styles/TQStyleSet.h"

#include "base/Log.h"
#include "base/TQValueTypes.h"

#include "platform/foundation/NotificationCenter.h"

#include <cmath>

namespace kavrit {

// The hook is built on the first call, so it can be used whatever the order of static
// initialization.
Hook<TQAttributesUIManagers>& TQAttributesUIManagersHook() {
    static Hook<TQAttributesUIManagers> hook("TQAttributesUIManagersHook");
    return hook;
}

bool TQModifyStyle(const void* poster, TQStyle& style, const std::function<bool()>& change) {
    // The copy has to be taken before the change runs, since the style is altered in place; if the
    // change answers false the copy is simply dropped.
    const Ref<TQStyle> before = style.copyStyle(false);
    if (!change()) return false;
    const Ref<Dictionary> info = Dictionary::make();
    info->setObjectForKey(Ref<TQStyle>(&style), kTQModifiedStyleKey);
    info->setObjectForKey(before, kTQStyleBeforeModificationKey);
    NotificationCenter::defaultCenter().postNotificationName(kTQStylesHasBeenModifiedNotification, poster, info);
    return true;
}

TQStyleModification TQStyleModificationOfNotification(const Dictionary* userInfo) {
    if (!userInfo) return {};
    auto* style = const_cast<TQStyle*>(userInfo->valueForKey<TQStyle>(kTQModifiedStyleKey));
    const TQStyle* before = userInfo->valueForKey<TQStyle>(kTQStyleBeforeModificationKey);
    // Both entries are required: a notification carrying only one of them, or no user info, yields
    // two nulls, so testing one member is enough.
    if (!style || !before) return {};
    return {Ref<TQStyle>(style), Ref<const TQStyle>(before)};
}

TQAttributesUIFamilyManagers TQAttributesEditorImp::managers() const {
    // The family holds a pointer to member that selects its managers within the hook's value. The
    // hook is read again on each call, and either manager may be null, so callers test both.
    return TQAttributesUIManagersHook().get().*(family().managers);
}

void TQAttributesEditorImp::registerWithManagers(const QString&) {
    const TQAttributesUIFamilyManagers m = managers();
    // For a blocker whose family does not register blockers the managers are still called, but
    // with null as the client.
    TQAttributesEditor* client = !isBlocker() || family().blockerRegisters ? this : nullptr;
    if (m.attributes) m.attributes->registerFrontClient(client);
    if (m.styles) m.styles->registerFrontClient(client);
}

void TQAttributesEditorImp::resignWithManagers(const QString&) {
    if (isBlocker() && !family().blockerResigns) return;
    const TQAttributesUIFamilyManagers m = managers();
    if (m.attributes) m.attributes->resignFrontClient(*this);
    if (m.styles) m.styles->resignFrontClient(*this);
}

// Runs the resignation without the blocker test above. It reaches the pure virtual family(), so it
// must be called from the derived destructor, while that override still exists; the base
// destructor would be too late.
void TQAttributesEditorImp::resignWhenDestroyed() {
    const TQAttributesUIFamilyManagers m = managers();
    if (m.attributes) m.attributes->resignFrontClient(*this);
    if (m.styles) m.styles->resignFrontClient(*this);
}

void TQAttributesEditorImp::statusAdjust(const QString&) {
    if (isBlocker()) return;
    const Family f = family();
    const TQAttributesUIFamilyManagers m = managers();
    if (m.styles) {
        const TQStyleEnvironment* environment = owner_->styleEnvironmentForAttributesEditor(*this);
        // Private styles are announced only when the environment reports a change for this kind,
        // unlike a string model change, which announces them unconditionally.
        if (!stylesBlocked() && environment && environment->privateStylesChangedOfKind(f.styleKind))
            m.styles->privateStylesChanged(*this);
        if (!stylesBlocked() || f.selectedStylesWhenBlocked) m.styles->selectedStylesChanged(*this);
    }
    if (m.attributes) m.attributes->adjustForClient(*this);
    didAdjustStatus();
}

void TQAttributesEditorImp::stringModelChanged(const QString&) {
    if (isBlocker() || stylesBlocked() || !family().hasPrivateStyles) return;
    if (TQStyleUIManager* styles = managers().styles) styles->privateStylesChanged(*this);
}

AttributedString::Attributes TQAttributesEditorImp::attributesAtSelectionStart() {
    const TQString* string = stringModel(false);
    const Range range = selection();
    // A caret at the very end has no character to read: in a text of length 5, location 5 gives an
    // empty dictionary, not null.
    if (!string || range.location == kNotFound || range.location >= string->length())
        return makeRef<const Dictionary>();
    return string->attributesAtIndex(range.location);
}

Range TQAttributesEditorImp::paragraphRange(const TQString& string) {
    const Range range = selection();
    // The not-found range is returned unchanged, so callers must test the location before using
    // the result.
    if (range.location == kNotFound) return range;
    return range.length == 0 ? string.getParagraphRangeAtOffset(range.location)
                             : string.extendRangeToParagraphBounderies(range);
}

void TQAttributesEditorImp::showIgnoredStyleAsNull(TQSelectedStyles& selected, const TQStyle* ignored) {
    if (!ignored) return;
    for (ObjectRef& style : selected.styles)
        if (style.get() == ignored) style = nullptr;
    std::erase_if(selected.overridden, [&](const ObjectRef& style) { return style.get() == ignored; });
}

const TQStrikeContainer* TQAttributesEditorImp::containerAtSelectionStart() {
    const TQStrikeContainerProvider* provider = owner_ ? owner_->containerProviderForAttributesEditor(*this) : nullptr;
    const Range range = selection();
    if (!provider || range.location == kNotFound) return nullptr;
    return provider->strikeContainerProviderGetContainerForOffset(range.location);
}

double TQAttributesEditorImp::viewScaleAtSelectionStart() {
    const TQStrikeContainer* container = containerAtSelectionStart();
    if (!container) return 1.0;
    const AffineTransform t = container->fetchTransformAndView(nullptr);
    // Taking both components keeps the scale right under rotation: a quarter turn at double size
    // has a = 0 and c = ±2, giving 2, where a alone would give 0.
    return std::sqrt(t.a * t.a + t.c * t.c);
}

TQStyleArray TQAttributesEditorImp::privateStyles(const TQStyle* ignored) {
    TQStyleEnvironment* environment = owner_ ? owner_->styleEnvironmentForAttributesEditor(*this) : nullptr;
    if (!environment) return {};
    TQStyleArray styles = environment->privateStylesOfKind(family().styleKind);
    std::erase_if(styles, [&](const Ref<TQStyle>& style) { return style.get() == ignored; });
    return styles;
}

bool TQAttributesEditorImp::saveStyle(const StyleSave& save) {
    if (!owner_) return false;
    if (!save.attributes) {
        if (save.beepWhenNothingToSave) TQSystemBeep();
        return false;
    }
    if (!save.style) {
        TQLog_imp(1, save.noStyleMessage);
        return false;
    }
    const TQStyleSet* styleSet = owner_->styleSetForAttributesEditor(*this);
    // A locked set only refuses styles it contains; a style from outside it can still be saved.
    if (styleSet && styleSet->isLocked() && styleSet->containsStyle(*save.style)) {
        owner_->showLockedStyleSetAlertForAttributesEditor(*this);
        return false;
    }
    // Triggers stay blocked through both the style change with its notification and the follow-up,
    // and are released before the typing sequence is cleared. The early returns above come before
    // the block, so they leave nothing to undo.
    owner_->blockTriggersForAttributesEditor(*this);
    // Styles are shared: the text refers to the style set's own objects, which saving changes.
    TQModifyStyle(this, const_cast<TQStyle&>(*save.style), [&] {
        save.writeOverrides(const_cast<TQStyle&>(*save.style));
        return true;
    });
    if (save.followUp) save.followUp();
    owner_->unblockTriggersForAttributesEditor(*this);
    owner_->clearTypingSequanceForAttributesEditor(*this);
    return true;
}

namespace {

const QString& pasteboardTypeOf(TQAttributesFamily family) {
    switch (family) {
    case TQAttributesFamily::Character: return kTQKavritCharacterAttributesPasteboardType;
    case TQAttributesFamily::Paragraph: return kTQKavritParagraphAttributesPasteboardType;
    // List leaves the switch for the final return, which gives every path a result.
    case TQAttributesFamily::List: break;
    }
    return kTQKavritListAttributesPasteboardType;
}

}  // namespace

void TQAttributesEditorImp::copyAttributesToPasteboard(const Dictionary& attributes, TQAttributesFamily family,
                                                       TQPasteboard& pasteboard) {
    if (!owner_) return;
    const TQAttributesArchiver* archiver = TQAttributesArchiverHook().get();
    const QByteArray data = archiver ? archiver->archivedAttributes(attributes, family) : QByteArray();
    // An empty archive, also the outcome without an archiver, leaves the pasteboard untouched, yet
    // the typing sequence still ends.
    if (!data.isEmpty()) pasteboard.setDataForType(data, pasteboardTypeOf(family));
    owner_->clearTypingSequanceForAttributesEditor(*this);
}

Ref<const Dictionary> TQAttributesEditorImp::attributesFromPasteboard(const TQPasteboard& pasteboard,
                                                                      TQAttributesFamily family) {
    const TQAttributesArchiver* archiver = TQAttributesArchiverHook().get();
    const QString& type = pasteboardTypeOf(family);
    // The type is looked up first, so the archiver is handed data only when the pasteboard offers
    // this family's type.
    if (!owner_ || !archiver || pasteboard.availableTypeFromArray({type}).isEmpty()) return nullptr;
    return archiver->unarchivedAttributes(pasteboard.dataForType(type), family,
                                          owner_->styleEnvironmentForAttributesEditor(*this));
}

Ref<TQStyle> TQAttributesEditorImp::createStyle(const TQStyle& base,
                                                const std::function<void(TQStyle&)>& writeOverrides,
                                                const std::function<void(const TQStyle&)>& apply) {
    if (!owner_) return nullptr;
    TQStyleSet* styleSet = owner_->styleSetForAttributesEditor(*this);
    if (!styleSet) return nullptr;
    if (styleSet->isLocked()) {
        owner_->showLockedStyleSetAlertForAttributesEditor(*this);
        return nullptr;
    }
    Ref<TQStyle> style = base.copyStyle(true);
    style->setName(EditingTr::tr("%1 copy").arg(base.name()));
    // The overrides are written before the owner's style editor opens, so the user edits the style
    // with them in place. It is not yet in the set, and declining therefore leaves the set as it
    // was.
    writeOverrides(*style);
    if (!owner_->editStyleInStyleSetForAttributesEditor(*style, *styleSet, *this)) return nullptr;
    {
        // The inner block ends the modification scope before apply runs, by which time the set
        // already holds the new style.
        const TQModificationScope modification(*styleSet);
        styleSet->addStyle(style);
    }
    apply(*style);
    return style;
}

}  // namespace kavrit
