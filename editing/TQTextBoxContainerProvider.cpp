/*
 * Finds the rendering of one text box from its location in the document, along one of three paths:
 * floating, wrappable or inline. The document part's type is tested first, then the wrappable flag
 * decides how the holding container is searched. Nothing found is kept, so each query repeats the
 * lookup and follows a new layout.
 */
#include "editing/TQTextBoxContainerProvider.h"

#include "editing/TQInlineTextContainerProviders.h"

#include "render/TQTextBoxRendering.h"

#include "strikes/TQStrikeContainer.h"

namespace kavrit {

TQTextBoxContainerProvider::TQTextBoxContainerProvider(Ref<const TQDocumentTextRange> textBoxLocation,
                                                       std::uint64_t textBoxRuntimeID, bool wrappableInline,
                                                       TQTextBoxContainerProviderSources sources)
    : textBoxLocation_(std::move(textBoxLocation)), runtimeID_(textBoxRuntimeID), wrappable_(wrappableInline),
      sources_(sources) {}

// The caller has already checked that the location and its document part are not null. The part's
// unique identifier names the floating element on the page.
const TQStrikeContainer* TQTextBoxContainerProvider::floatingRendering() const {
    if (!sources_.pages) return nullptr;
    const Ref<TQRenderedPage> page = sources_.pages->renderedPageAtDocumentLocation(*textBoxLocation_);
    const TQFloatingElementRendering* element =
        page ? page->floatingElementWithID(textBoxLocation_->documentPart()->uniqueID()) : nullptr;
    return element ? element->textBoxRendering() : nullptr;
}

const TQStrikeContainer* TQTextBoxContainerProvider::strikeContainerProviderGetContainerForOffset(std::uint64_t) const {
    if (!textBoxLocation_) return nullptr;
    const TQDocumentPart* part = textBoxLocation_->documentPart().get();
    // Tested before the master, because a floating box is found through the pages and may have no
    // master.
    if (part && part->type() == kDP_FloatingElement) return floatingRendering();
    if (!sources_.master) return nullptr;
    const TQTextLocation location = textBoxLocation_->location();
    const std::uint64_t fine = TQTextLocationGetFineOffset(location);
    const TQStrikeContainer* container = nullptr;
    // A box in a table is searched for in its rendered cell, whether wrappable or not; the same
    // fine offset then finds it inside that container.
    if (location.inTableCell)
        container = TQRenderedTableCellForTextLocation(*sources_.master, location);
    else if (wrappable_)
        container = sources_.master->strikeContainerProviderGetContainerForWrappableInline(fine);
    else
        container = sources_.master->strikeContainerProviderGetContainerForOffset(fine);
    if (!container) return nullptr;
    if (wrappable_) {
        const TQWrappableInlineElementRendering* element = container->wrappableInlineForOffset(fine);
        return element ? element->textBoxRendering() : nullptr;
    }
    // The cast gives null when the strike at the offset shows something other than a text box.
    return dynamic_cast<const TQTextBoxRendering*>(TQStrikeGlypher(container->strikeAtOffset(fine)));
}

bool TQTextBoxContainerProvider::isRelevantContainer(const TQStrikeContainer& container) const {
    const auto* box = dynamic_cast<const TQTextBoxRendering*>(&container);
    // Compares identifiers, not pointers, so another rendering object of the same box also counts.
    return box && box->runtimeID() == runtimeID_;
}

std::vector<const TQStrikeContainer*> TQTextBoxContainerProvider::allContainers() const {
    // The offset is ignored by the lookup, so 0 stands for any.
    const TQStrikeContainer* container = strikeContainerProviderGetContainerForOffset(0);
    if (!container) return {};
    return {container};
}

}  // namespace kavrit
