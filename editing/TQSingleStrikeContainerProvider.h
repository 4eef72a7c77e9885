#pragma once
// A provider over one strike container: every offset and wrappable inline is shown by it, and it
// is the one relevant container (the paragraph attribute editor of an embedded text works on the
// enclosing paragraph's container this way). The container must outlive the provider.

#include "render/TQRenderTreeQueries.h"

namespace kavrit {

class TQSingleStrikeContainerProvider final : public TQStrikeContainerProvider {
public:
    explicit TQSingleStrikeContainerProvider(const TQStrikeContainer* container) : container_(container) {}

    const TQStrikeContainer* strikeContainerProviderGetContainerForOffset(std::uint64_t) const override {
        return container_;
    }
    const TQStrikeContainer* strikeContainerProviderGetContainerForWrappableInline(std::uint64_t) const override {
        return container_;
    }
    bool isRelevantContainer(const TQStrikeContainer& container) const override { return &container == container_; }
    std::vector<const TQStrikeContainer*> allContainers() const override {
        if (!container_) return {};
        return {container_};
    }
    const TQStrikeContainer* container() const { return container_; }

private:
    const TQStrikeContainer* container_;
};

}  // namespace kavrit
