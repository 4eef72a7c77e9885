#pragma once
// The outline pane as the autotitle palette's front client while its list has the focus: the
// selected autotitles' flows shown as in use, Insert giving the selected autotitles the chosen flow,
// the setup the document's; editing the flows and applying a stored setup go to the client it
// displaced (the document), level changes and auto-indent do nothing. Registered when the list takes
// the focus; the displaced client comes back when the focus moves elsewhere in the list's window or
// the pane goes, not when it leaves for a popup or another window (the palette). Main thread only.
#include "app/autotitleui/TQAutotitlePalette.h"
#include "app/story/TQOutlinePanePaletteClient.h"

namespace kavrit {

class TQAutotitlePaletteOutlineClient final : public TQAutotitlePaletteClient, public TQOutlinePanePaletteClient {
public:
    explicit TQAutotitlePaletteOutlineClient(TQOutlinePaneViewController& pane) : pane_(pane) {}
    ~TQAutotitlePaletteOutlineClient() override;

    // ---- the pane's notices
    void listDidTakeFocus() override;
    void listDidLoseFocus(const QWidget& list) override;
    void selectionDidChange() override;
    void paneDidReload() override;

    // ---- the palette's questions and actions
    const TQAutotitleSetup* autotitleSetup() override;
    bool setupIsModified() override;
    bool canEditAutotitleFlows() override { return true; }
    bool canInsertAutotitleWithSpec(TQAutotitleFlowSpec) override { return true; }
    bool canApplySetups() override { return true; }
    void editAutotitleFlows() override;
    void applySetupWithName(const QString& name) override;
    void insertAutomaticNumberForFlow(const Ref<TQAutotitleFlow>& flow) override;
    void applyAutotitleLevelManipulation(TQAutotitleLevelChange) override {}
    std::uint32_t autoindentStatus() override { return 0; }
    std::vector<TQAutotitleFlowSpec> selectedAutotitleFlows() override;
    void applyContinuationOverridesOnSetup() override {}
    void applyIndentLevel(std::int64_t) override {}

private:
    void resignToPrevious();
    void setPrevious(TQAutotitlePaletteClient* client);

    TQOutlinePaneViewController& pane_;
    TQWeakFrontClient<TQAutotitlePaletteClient> previous_;
};

void bindAutotitlePaletteOutlineClientHooks();

}  // namespace kavrit
