/*
 * Connects a header or footer style field view to the autotitle palette and the autotitle manager
 * through two thin adapters that forward to the same TQHooterView. One client object owns both
 * adapters, registers them together and withdraws them together, handing the palette back to the
 * client it displaced. The maker at the end creates such a client for a given field, and the bind
 * function installs that maker in the hook.
 */
#include "app/autotitleui/TQFieldAutotitleClients.h"

#include "app/autotitleui/TQAutotitleManager.h"
#include "app/autotitleui/TQAutotitlePalette.h"

namespace kavrit {

namespace {

// Holds the field by reference, so the field has to outlive it. Level changes, indents and
// continuation overrides have no effect here, and the indent status is 0.
class PaletteFace final : public TQAutotitlePaletteClient {
public:
    explicit PaletteFace(TQHooterView& field) : field_(field) {}

    const TQAutotitleSetup* autotitleSetup() override { return field_.autotitleSetup(); }
    bool setupIsModified() override { return field_.setupIsModified(); }
    bool canEditAutotitleFlows() override { return field_.canEditAutotitleFlows(); }
    bool canInsertAutotitleWithSpec(TQAutotitleFlowSpec spec) override {
        // The palette interface gets the enabled state folded into this answer; MenuFace reports
        // it separately through editingEnabled().
        return field_.isEnabled() && field_.canInsertAutotitleWithSpec(spec);
    }
    bool canApplySetups() override { return field_.canApplySetups(); }
    void editAutotitleFlows() override { field_.editAutotitleFlows(); }
    void applySetupWithName(const QString& name) override { field_.applySetupWithName(name); }
    void insertAutomaticNumberForFlow(const Ref<TQAutotitleFlow>& flow) override {
        if (flow) field_.insertAutomaticNumberForFlow(*flow);
    }
    void applyAutotitleLevelManipulation(TQAutotitleLevelChange) override {}
    std::uint32_t autoindentStatus() override { return 0; }
    std::vector<TQAutotitleFlowSpec> selectedAutotitleFlows() override { return field_.selectedAutotitleFlows(); }
    void applyContinuationOverridesOnSetup() override {}
    void applyIndentLevel(std::int64_t) override {}

private:
    TQHooterView& field_;
};

class MenuFace final : public TQAutotitleManagerClient {
public:
    explicit MenuFace(TQHooterView& field) : field_(field) {}

    const TQAutotitleSetup* autotitleSetup() const override { return field_.autotitleSetup(); }
    bool canInsertAutotitleWithSpec(TQAutotitleFlowSpec spec) const override {
        return field_.canInsertAutotitleWithSpec(spec);
    }
    bool canEditAutotitleFlows() const override { return field_.canEditAutotitleFlows(); }
    bool editingEnabled() const override { return field_.isEnabled(); }
    void insertAutomaticNumber(const Ref<TQAutotitleFlow>& flow) override {
        if (flow) field_.insertAutomaticNumberForFlow(*flow);
    }
    void editAutotitleFlows() override { field_.editAutotitleFlows(); }

private:
    TQHooterView& field_;
};

class FieldAutotitleClient final : public TQHooterViewPaletteClient {
public:
    explicit FieldAutotitleClient(TQHooterView& field) : field_(field), palette_(field), menu_(field) {}
    // Both adapters are members, so they must be withdrawn before they are destroyed, or the
    // shared objects could be left pointing at them.
    ~FieldAutotitleClient() override { resignWithManagers(); }

    void registerWithManagers() override {
        if (!field_.flags().allowAutotitles) return;
        TQAutotitlePalette& palette = TQAutotitlePalette::sharedPalette();
        // Remembered on the first registration only. If A is in front, it is stored; registering
        // again while holding keeps A, and the second test keeps the field's own adapter from
        // being stored.
        if (!holding_ && palette.frontClient() != &palette_) displaced_.reset(palette.frontClient());
        holding_ = true;
        palette.registerFrontClient(&palette_);
        TQAutotitleManager::sharedManager().registerFrontClient(&menu_);
    }

    void resignWithManagers() override {
        // Clears the flag while testing it, so a second resignation, such as the destructor's
        // after an explicit one, does nothing.
        if (!std::exchange(holding_, false)) return;
        TQAutotitleManager::sharedManager().resignFrontClient(&menu_);
        TQAutotitlePalette& palette = TQAutotitlePalette::sharedPalette();
        TQAutotitlePaletteClient* displaced = displaced_.get();
        displaced_.reset(nullptr);
        // If another client has taken the palette meanwhile, it stays in front and the displaced
        // one is not restored.
        if (palette.frontClient() != &palette_) return;
        palette.resignFrontClient(&palette_);
        // The weak holder gives null if the displaced client has gone, and the palette is then
        // left without a client.
        if (displaced) palette.registerFrontClient(displaced);
    }

    void adjustForField() override {
        if (holding_) TQAutotitlePalette::sharedPalette().smallAdjustForClient(&palette_);
    }

private:
    TQHooterView& field_;
    PaletteFace palette_;
    MenuFace menu_;
    TQWeakFrontClient<TQAutotitlePaletteClient> displaced_;
    bool holding_ = false;
};

}  // namespace

TQHooterViewPaletteClientMaker TQFieldAutotitleClientMaker() {
    return [](TQHooterView& field) -> std::unique_ptr<TQHooterViewPaletteClient> {
        // The client keeps a reference to the field, so whoever owns the client must release it
        // before the field dies.
        return std::make_unique<FieldAutotitleClient>(field);
    };
}

void bindFieldAutotitleClients() { TQHooterViewPaletteClientHook().bind(TQFieldAutotitleClientMaker()); }

}  // namespace kavrit
