/*
 * Gives the items of the cross-reference map their type, record and description. A reference item
 * takes the reference and shown text from its rendering when it is made, and the record of the
 * pass is set on it afterwards. A target item starts out virtual and answers with a type and a
 * record once setRendering has run.
 */
#include "maps/TQXRefMapItems.h"

#include "layout/TQInlineTextSegmentGlypher.h"

#include "model/content/TQReference.h"
#include "model/content/TQReferenceFormat.h"

#include "base/Log.h"

namespace kavrit {

Ref<const TQXRefKimboaInfo> TQXRefMapItem::kimboaInfo() const {
    TQLogMessage(1, QStringLiteral("TQXrefMapItem: kimboaInfo not implemented by subclass"));
    return {};
}

std::int32_t TQXRefMapItem::xRefItemType() const {
    TQLogMessage(1, QStringLiteral("TQXrefMapItem: xRefItemType not implemented by subclass"));
    return 0;
}

bool TQXRefMapItem::isPotentiallyProblematicReference() const {
    TQLogMessage(1, QStringLiteral("TQXrefMapItem: isPotentiallyProblemetaicReference not implemented by subclass"));
    return false;
}

void TQXRefMapItem::setIsPotentiallyProblematicReference(bool) {
    TQLogMessage(1, QStringLiteral("TQXrefMapItem: setIsPotentiallyProblematicReference not implemented by subclass"));
}

TQXRefMapReferenceItem::TQXRefMapReferenceItem(const TQReferenceRendering& rendering, TQTextLocation textLocation,
                                               Ref<const TQDocumentPart> documentPart)
    : TQXRefMapItem(textLocation, std::move(documentPart)), reference_(rendering.referenceObject()),
      originalString_(rendering.originalString()) {}

bool TQXRefMapReferenceItem::isRelative() const {
    // An item with no reference, or whose reference has no format, counts as not relative.
    return reference_ && reference_->format() && reference_->format()->hasRelativeElements();
}

namespace {

QString infoDescription(const Ref<const TQXRefKimboaInfo>& info) {
    return info ? info->description() : QStringLiteral("-");
}

}  // namespace

QString TQXRefMapReferenceItem::description() const {
    return QStringLiteral("%1 Kimboa Info: %2").arg(Object::description(), infoDescription(kimboaInfo()));
}

void TQXRefMapTargetItem::setRendering(const TQXRefTargetRendering& rendering) {
    if (rendering_)
        TQLogMessage(1, QStringLiteral("TQXRefMapTargetItem: setRendering called while rendering is already set"));
    // The plain pointer owns nothing; the ObjectRef to the same object is what keeps it valid, so
    // the two must be replaced together. The cast is needed because the rendering is known here
    // only by its interface.
    rendering_ = &rendering;
    renderingObject_ = ObjectRef(dynamic_cast<const Object*>(&rendering));
}

Ref<const TQXRefKimboaInfo> TQXRefMapTargetItem::kimboaInfo() const {
    // A virtual target answers null even when a pass record has been set on it.
    if (!rendering_) return nullptr;
    return passInfo_ ? passInfo_ : rendering_->kimboaInfo();
}

std::int32_t TQXRefMapTargetItem::xRefItemType() const {
    return rendering_ ? rendering_->xRefItemType() : kTQXRefItemVirtualTarget;
}

QString TQXRefMapTargetItem::description() const {
    if (!rendering_) return QStringLiteral("%1 Virtual").arg(Object::description());
    return QStringLiteral("%1 Kimboa Info: %2").arg(Object::description(), infoDescription(kimboaInfo()));
}

}  // namespace kavrit
