// The palettes blocked while a modal editor runs.

#include "app/shell/TQKavritAppController.h"

#include "app/palettes/TQStatisticsPalette.h"

#include "app/services/TQAttributesUIRegistry.h"

namespace kavrit {

namespace {

// The character palette's client while the palettes are blocked: nothing to show, every change
// refused.
class BlockerCharacterClient final : public TQCharacterAttributesUIClient {
public:
    bool supportsNilCharacterAttributes() const override { return false; }
    Ref<const TQAppliedCharacterAttributes> getCurrentCharacterAttributes() override { return nullptr; }
    void setCurrentCharacterAttribute(const QString&, const ObjectRef&) override {}
    void setMainFontFamily(const QString&) override {}
    void setSecondaryFontFamily(const QString&) override {}
    void convertCurrentFontFaceToBold(bool) override {}
    void convertCurrentFontFaceToItalic(bool) override {}
    void setOpentypeFeatureBits(std::uint32_t, std::uint32_t) override {}
};

// Takes every client off the family's stack: its palette shows none.
void resignAll(TQAttributesUIRegistry& registry, TQFrontClientFamily family) {
    const std::vector<TQFrontClient*> clients = registry.clients(family);
    for (auto it = clients.rbegin(); it != clients.rend(); ++it) registry.resignFrontClient(family, *it);
}

}  // namespace

TQCharacterAttributesUIClient& TQKavritAppController::dummyBlockerEditor() {
    if (!blocker_) blocker_ = std::make_unique<BlockerCharacterClient>();
    return *blocker_;
}

void TQKavritAppController::blockAllManagersAndPalettes() {
    TQAttributesUIRegistry& registry = TQAttributesUIRegistry::shared();
    for (const TQFrontClientFamily family :
         {TQFrontClientFamily::Page, TQFrontClientFamily::Paragraph, TQFrontClientFamily::Table})
        resignAll(registry, family);
    resignAll(registry, TQFrontClientFamily::Character);
    registry.registerFrontClient(TQFrontClientFamily::Character, &dummyBlockerEditor());
    TQStatisticsPalette::sharedPalette().registerFrontClient(nullptr);
}

void TQKavritAppController::unblockAllManagersAndPalettes() {
    if (blocker_) TQAttributesUIRegistry::shared().resignFrontClient(TQFrontClientFamily::Character, blocker_.get());
}

}  // namespace kavrit
