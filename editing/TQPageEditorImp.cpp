#include "editing/TQPageEditorImp.h"

#include "model/strings/TQString.h"

#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

namespace kavrit {

namespace {

Ref<const TQEffectivePageAttributes> effectivePageAttributes(const Dictionary& attributes) {
    const TQLayoutServices* services = TQLayoutServices::installed();
    return services ? services->makeEffectivePageAttributes(attributes) : nullptr;
}

}  // namespace

Ref<const TQEffectivePageAttributes> TQPageEditorImp::getCurrentPageAttributes() {
    if (isBlocker()) return effectivePageAttributes(Dictionary{{kPageStyleKey, TQPageStyle::defaultPageStyle()}});
    const QString hooterKey = owner()->hooterHeightKeyForEditor(*this);
    if (hooterKey.isEmpty()) {
        const TQString* string = stringModel(false);
        const Range range = selection();
        if (!string || range.location == kNotFound || range.location >= string->length()) return nullptr;
        return string->effectivePageAttributesAt(range.location);
    }
    auto attributes = makeRef<Dictionary>(*attributesAtSelectionStart());
    attributes->setObjectForKey(TQFloat::floatWithNumber(owner()->hooterHeightOverrideValueForEditor(*this)),
                                hooterKey);
    return effectivePageAttributes(*attributes);
}

void TQPageEditorImp::setCurrentPageAttribute(const QString& key, const ObjectRef& value) {
    if (isBlocker()) return;
    const QString hooterKey = owner()->hooterHeightKeyForEditor(*this);
    if (!hooterKey.isEmpty() && key == hooterKey) {
        const auto* height = dynamic_cast<const TQFloat*>(value.get());
        owner()->setHooterHeightOverrideValueAutoHeightForEditor(height ? height->tqfloatValue() : 0.0, false, *this);
        return;
    }
    if (key == kDifferentFirstPageOverride || key == kDifferentOddAndEvenPagesOverride) pageTypeValid_ = false;
    TQString* string = stringModel(true);
    const Range range = selection();
    if (!string || range.location == kNotFound) return;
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

}  // namespace kavrit
