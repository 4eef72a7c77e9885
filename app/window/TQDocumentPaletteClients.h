#pragma once
// The document as the front client of the autotitle palette (its setup, its selection's
// autotitles and paragraph levels, stored setups applied as one change) and of the cross-reference
// palette (its bookmark, reference and find-reference commands). Registered while its window is
// key, resigned when it goes. Main thread only.
#include "app/autotitleui/TQAutotitlePalette.h"
#include "app/autotitleui/TQCrossReferencePalette.h"

#include <functional>

namespace kavrit {

class TQKavritDocument;

class TQDocumentAutotitlePaletteClient final : public TQAutotitlePaletteClient {
public:
    explicit TQDocumentAutotitlePaletteClient(TQKavritDocument& document) : document_(document) {}
    ~TQDocumentAutotitlePaletteClient() override;

    const TQAutotitleSetup* autotitleSetup() override;
    bool setupIsModified() override;
    bool canEditAutotitleFlows() override { return true; }
    bool canInsertAutotitleWithSpec(TQAutotitleFlowSpec spec) override;
    bool canApplySetups() override;
    void editAutotitleFlows() override;
    // The stored setup replaces the document's; its flows take the autotitles of the flows at the
    // same level and index.
    void applySetupWithName(const QString& name) override;
    void insertAutomaticNumberForFlow(const Ref<TQAutotitleFlow>& flow) override;
    void applyAutotitleLevelManipulation(TQAutotitleLevelChange change) override;
    std::uint32_t autoindentStatus() override;
    // Every flow of the autotitles in a selection; at a caret the autotitle it is in.
    std::vector<TQAutotitleFlowSpec> selectedAutotitleFlows() override;
    void applyContinuationOverridesOnSetup() override;
    void applyIndentLevel(std::int64_t level) override;

    // The setup the palette last showed, to tell a setup change from a selection change.
    const TQAutotitleSetup* shownSetup = nullptr;

private:
    TQKavritDocument& document_;
};

class TQDocumentReferencePaletteClient final : public TQCrossReferencePaletteClient {
public:
    explicit TQDocumentReferencePaletteClient(TQKavritDocument& document) : document_(document) {}
    ~TQDocumentReferencePaletteClient() override;

    bool canInsertCrossReferences() override;
    void insertBookmark() override;
    void insertReference() override;
    void findNextReference(TQReferenceFindKind kind) override;
    void findPreviousReference(TQReferenceFindKind kind) override;

private:
    TQKavritDocument& document_;
};

void TQRegisterPaletteFrontClients(TQKavritDocument& document);
void TQResignPaletteFrontClients(TQKavritDocument& document);
// The selection or the setup changed: the autotitle palette refreshes fully for a new setup, else
// only its rows in use and level buttons.
void TQAdjustPalettesForDocument(TQKavritDocument& document);

// While an application-modal dialog runs: the autotitle, cross-reference and markings palettes
// without a front client (the document registers again when its window is key again).
void TQBlockDocumentPalettes();
// The Format menu's Auto Indent items, acting through the autotitle palette.
void TQPerformAutoindentCommand(TQCommandId command);
// Told whether the Auto Indent menu is wanted (the front client's setup has auto-indent on), while
// the receiver lives.
void TQConnectAutoindentMenuConfigurer(QObject& receiver, std::function<void(bool on)> configure);

}  // namespace kavrit
