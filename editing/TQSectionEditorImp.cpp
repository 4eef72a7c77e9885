#include "editing/TQSectionEditorImp.h"

#include "model/strings/TQString.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

namespace kavrit {

Ref<const TQEffectiveSectionAttributes> TQSectionEditorImp::getCurrentSectionAttributes() {
    if (isBlocker()) return nullptr;
    const TQString* string = stringModel(false);
    const Range range = selection();
    if (!string || range.location == kNotFound || range.location >= string->length()) return nullptr;
    return string->effectiveSectionAttributesAt(range.location);
}

void TQSectionEditorImp::setCurrentSectionAttribute(const QString& key, const ObjectRef& value) {
    if (isBlocker()) return;
    TQString* string = stringModel(true);
    const Range range = selection();
    if (!string || range.location == kNotFound) return;
    string->applySectionAttribute(key, value, string->extendRangeToSectionBounderies(range),
                                  owner()->changeAuthorForEditor(*this));
    owner()->adjustStatusForAttributeEditor(*this);
    owner()->clearTypingSequanceForAttributesEditor(*this);
}

void TQSectionEditorImp::setCurrentSectionStyle(const TQSectionStyle* style) {
    if (style) setCurrentSectionAttribute(kSectionStyleKey, ObjectRef(style));
}

}  // namespace kavrit
