#pragma once
// The document as the insert-autotitle menu's client, and its setup sheet: the flows of its setup
// are inserted at the selection, and "Edit title flows..." runs the setup sheet on a deep copy of
// the setup. OK applies the copy as one undoable change (after the deleted-flows sheet settled the
// autotitles of flows it removes; restoring keeps them) and remembers the sheet's direction;
// Cancel changes nothing. The shell hands its Insert ▸ Auto-title submenu and the document's key
// and focus changes to the shared manager through the functions below. Main thread only.

#include "app/autotitleui/TQAutotitleManager.h"

#include <functional>

class QMenu;
class QWidget;

namespace kavrit {

class TQAutotitleSetupChange;
class TQKavritDocument;
class TQObjectMap;

class TQDocumentAutotitles final : public TQAutotitleManagerClient {
public:
    explicit TQDocumentAutotitles(TQKavritDocument& document);
    ~TQDocumentAutotitles() override;
    TQDocumentAutotitles(const TQDocumentAutotitles&) = delete;
    TQDocumentAutotitles& operator=(const TQDocumentAutotitles&) = delete;

    // ---- TQAutotitleManagerClient
    const TQAutotitleSetup* autotitleSetup() const override;
    bool canInsertAutotitleWithSpec(TQAutotitleFlowSpec spec) const override;
    bool canEditAutotitleFlows() const override { return true; }
    bool editingEnabled() const override;
    void insertAutomaticNumber(const Ref<TQAutotitleFlow>& flow) override;
    void editAutotitleFlows() override;

    // Applies an edited copy of the setup; map takes the current setup's flows to the copy's. The
    // deleted-flows sheet is asked when autotitles of the text use a removed flow. False when
    // nothing was applied.
    bool applyAutotitleSetup(const Ref<TQAutotitleSetup>& edited, const TQObjectMap& map);

    // The deleted-flows sheet: 0 cancel, 1 delete the autotitles, 2 restore the flows. Tests
    // answer it.
    using DeletedFlowsQuestion = std::function<int(QWidget* window)>;
    void setDeletedFlowsQuestion(DeletedFlowsQuestion question) { deletedFlowsQuestion_ = std::move(question); }

private:
    QWidget* window() const;

    TQKavritDocument& document_;
    DeletedFlowsQuestion deletedFlowsQuestion_;
};

// The shell's Insert ▸ Auto-title submenu, filled for the front client.
void TQSetAutotitleNumberMenu(QMenu* menu);
// The document's window became key, the document's setup changed, the document goes.
void TQRegisterAutotitleFrontClient(TQKavritDocument& document);
void TQAdjustAutotitleMenuForDocument(TQKavritDocument& document);
void TQResignAutotitleFrontClient(TQKavritDocument& document);

}  // namespace kavrit
