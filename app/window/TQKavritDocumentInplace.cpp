// The document's answers that open the in-place editors.

#include "app/window/TQDocumentInplaceEditors.h"
#include "app/window/TQKavritDocument.h"

namespace kavrit {

TQDocumentInplaceEditors& TQKavritDocument::inplaceEditors() {
    // Made on first use and kept in inplace_, so every answer below reaches the same object, which
    // works on this document.
    if (!inplace_) inplace_ = std::make_unique<TQDocumentInplaceEditors>(*this);
    return *inplace_;
}

void TQKavritDocument::editGraphicElementAtLocationForDocumentModel(const TQDocumentTextRange& location,
                                                                    TQKavritDocumentModel&) {
    // The model argument is unused here and in the answers below, since the editors were given the
    // document itself.
    inplaceEditors().editGraphicElementAtLocation(location);
}

void TQKavritDocument::editSelectedBookmarkForDocumentModel(TQKavritDocumentModel&) {
    inplaceEditors().editSelectedBookmark();
}

void TQKavritDocument::editSelectedStoryPointForDocumentModel(TQKavritDocumentModel&) {
    inplaceEditors().editSelectedStoryPoint();
}

void TQKavritDocument::editSelectedAutotitleForDocumentModel(TQKavritDocumentModel&) {
    inplaceEditors().editSelectedAutotitle();
}

void TQKavritDocument::handleInlineClick(const TQDocumentTextRange& inlineRange, int clickCount,
                                         std::uint32_t modifierFlags) {
    inplaceEditors().handleInlineClick(inlineRange, clickCount, modifierFlags);
}

void TQKavritDocument::navigateToReferenceToTargetInlineInDocumentPart(const TQDocumentPart& part,
                                                                       TQTextLocation location) {
    inplaceEditors().navigateToReferenceToTargetInlineInDocumentPart(part, location);
}

void TQKavritDocument::navigateToReferenceToTargetFloatingInDocumentPart(const TQDocumentPart& part) {
    inplaceEditors().navigateToReferenceToTargetFloatingInDocumentPart(part);
}

void TQKavritDocument::documentViewScrolled(TQTextDocumentView&) {
    // While text is flowing, a scroll is dropped entirely: neither the signal nor the editors hear
    // of it.
    if (isFlowingText_) return;
    emit documentViewMoved();
    // Tests inplace_ directly instead of calling inplaceEditors(), so that scrolling never creates
    // the editors. The signal has already gone out, so its directly connected slots run before the
    // editors react.
    if (inplace_) inplace_->documentViewScrolled();
}

void TQKavritDocument::addItemsForContextualActions(std::vector<Ref<TQContextualActionItem>>& items) {
    // Unlike scrolling, asking for actions does create the editors when there are none yet; they
    // append to the caller's list.
    inplaceEditors().addItemsForContextualActions(items);
}

}  // namespace kavrit
