// The palettes and the style managers blocked while a modal editor runs.

#include "app/shell/TQKavritAppController.h"

#include "app/palettes/TQStatisticsPalette.h"

#include "app/styleui/TQListSectionPalettes.h"
#include "app/styleui/TQStyleManagers.h"
#include "app/styleui/TQStyleSetManager.h"

#include "app/services/TQAttributesUIRegistry.h"

#include "app/window/TQDocumentPaletteClients.h"
#include "app/window/TQKavritDocument.h"
#include "app/window/TQKavritDocumentController.h"
#include "app/window/TQKavritDocumentWindow.h"

#include "editing/TQDummyBlockerEditor.h"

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

// The character style manager's client while the managers are blocked.
TQDummyBlockerEditor& styleBlocker() {
    static TQDummyBlockerEditor* blocker = makeImmortal(makeRef<TQDummyBlockerEditor>());
    return *blocker;
}

}  // namespace

TQCharacterAttributesUIClient& TQKavritAppController::dummyBlockerEditor() {
    if (!blocker_) blocker_ = std::make_unique<BlockerCharacterClient>();
    return *blocker_;
}

void TQKavritAppController::blockAllManagersAndPalettes() {
    // An editor opened from another blocking window blocks nothing more.
    if (blockNesting_++ > 0) return;
    // The document the palettes show, to be given them back.
    frontBeforeBlock_ = TQStatisticsPalette::sharedPalette().frontClient();
    TQAttributesUIRegistry& registry = TQAttributesUIRegistry::shared();
    for (const TQFrontClientFamily family :
         {TQFrontClientFamily::Page, TQFrontClientFamily::Paragraph, TQFrontClientFamily::Table})
        resignAll(registry, family);
    resignAll(registry, TQFrontClientFamily::Character);
    registry.registerFrontClient(TQFrontClientFamily::Character, &dummyBlockerEditor());
    TQStatisticsPalette::sharedPalette().registerFrontClient(nullptr);
    TQBlockDocumentPalettes();
    TQListPalette::sharedPalette().registerFrontListAttributesUIClient(nullptr);
    TQSectionPalette::sharedPalette().registerFrontSectionAttributesUIClient(nullptr);
    TQStyleMenuManager::shared(TQStyleMenuKind::character).registerFrontClient(&styleBlocker());
    for (const TQStyleMenuKind kind :
         {TQStyleMenuKind::paragraph, TQStyleMenuKind::page, TQStyleMenuKind::list, TQStyleMenuKind::section})
        TQStyleMenuManager::shared(kind).registerFrontClient(nullptr);
    if (TQStyleSetManager* sets = TQStyleSetManager::sharedManagerIfMade()) sets->registerFrontClient(nullptr);
}

void TQKavritAppController::unblockAllManagersAndPalettes() {
    if (blockNesting_ == 0 || --blockNesting_ > 0) return;
    if (blocker_) TQAttributesUIRegistry::shared().resignFrontClient(TQFrontClientFamily::Character, blocker_.get());
    TQStyleMenuManager::shared(TQStyleMenuKind::character).resignFrontClient(styleBlocker());
    // The document the palettes showed (else the front one) takes them back at once.
    TQKavritDocumentWindow* front = nullptr;
    for (const auto& window : documents_.documents())
        if (static_cast<const TQStatisticsPaletteClient*>(&window->document()) == frontBeforeBlock_)
            front = window.get();
    frontBeforeBlock_ = nullptr;
    if (!front) front = documents_.currentDocumentWindow();
    if (front) front->palettesUnblocked();
}

}  // namespace kavrit
