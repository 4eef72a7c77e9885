#pragma once
// The provider of a text box's text: the one container that shows it, found afresh on every call.
// A floating text box is the rendering of its floating element on the page of its location; a
// wrappable one the rendering of the wrappable element at its offset in the master's container;
// an inline one the glypher of its strike there (in the rendered cell when it sits in a table).
//
// The page container and the master provider are not owned: the one who makes the provider keeps
// them alive as long. Failures: null (no containers) when the box is not laid out. Main thread
// only.

#include "render/TQRenderTreeQueries.h"
#include "render/TQRenderedPageContainer.h"

#include "model/strings/TQDocumentTextRange.h"

#include <cstdint>

namespace kavrit {

struct TQTextBoxContainerProviderSources {
    // The pages, for a floating text box.
    TQRenderedPageContainer* pages = nullptr;
    // The provider of the text that holds the box; none for a floating text box.
    const TQStrikeContainerProvider* master = nullptr;
};

class TQTextBoxContainerProvider final : public Object, public TQStrikeContainerProvider {
public:
    // textBoxLocation: the plain location of the box's character (the range stepped out of it).
    TQTextBoxContainerProvider(Ref<const TQDocumentTextRange> textBoxLocation, std::uint64_t textBoxRuntimeID,
                               bool wrappableInline, TQTextBoxContainerProviderSources sources);

    const Ref<const TQDocumentTextRange>& textBoxLocation() const { return textBoxLocation_; }
    void setTextBoxLocation(Ref<const TQDocumentTextRange> location) { textBoxLocation_ = std::move(location); }
    void setMasterContainerProvider(const TQStrikeContainerProvider* master) { sources_.master = master; }
    std::uint64_t textBoxRuntimeID() const { return runtimeID_; }
    bool isWrappableInline() const { return wrappable_; }

    // Any offset: the box's rendering.
    const TQStrikeContainer* strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const override;
    const TQStrikeContainer* strikeContainerProviderGetContainerForWrappableInline(std::uint64_t) const override {
        return nullptr;
    }
    // A text box rendering of this box's runtime identifier.
    bool isRelevantContainer(const TQStrikeContainer& container) const override;
    std::vector<const TQStrikeContainer*> allContainers() const override;
    std::vector<Ref<const TQRenderedTable>> renderedTablesInRange(Range) const override { return {}; }

private:
    const TQStrikeContainer* floatingRendering() const;

    Ref<const TQDocumentTextRange> textBoxLocation_;
    std::uint64_t runtimeID_;
    bool wrappable_;
    TQTextBoxContainerProviderSources sources_;
};

}  // namespace kavrit
