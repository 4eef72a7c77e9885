#pragma once
// The document as the insert-autotitle menu's client, and its setup sheet: the flows of its setup
// are inserted at the selection, and "Edit title flows..." runs the setup sheet on a deep copy of
// the setup. OK applies the copy as one undoable change (after the deleted-flows sheet settled the
// autotitles of flows it removes; restoring keeps them) and remembers the sheet's direction;
// Cancel changes nothing. The shell hands its Insert ▸ Auto-title submenu and the document's key
// and focus changes to the shared manager through the functions below. Main thread only.

#include "app/autotitleui/TQAutotitleManager.h"

#include "editing/TQContextualActionItem.h"

#include "base/TQObjectMap.h"

#include <functional>
#include <vector>

class QMenu;
class QWidget;

namespace kavrit {

class TQKavritDocument;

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

    // A deep copy of the document's setup (through the archive, its styles matched against the
    // document's) and the map of the setup's flows to the copy's; null without a setup.
    struct EditableCopy {
        Ref<TQAutotitleSetup> setup;
        Ref<TQObjectMap> map;
    };
    EditableCopy editableCopy() const;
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
// The document's window became key, the document's setup changed. The document's client resigns
// by itself when the document goes.
void TQRegisterAutotitleFrontClient(TQKavritDocument& document);
void TQAdjustAutotitleMenuForDocument(TQKavritDocument& document);
// The document's toolbar popup "Auto-title": the insert menu for the document.
void TQBuildInsertAutotitleMenuForDocument(QMenu& menu, TQKavritDocument& document);
// The contextual menu's "Auto-Title" submenu: the same items as the document's contextual items
// (a flow item inserts its flow, the last opens the setup sheet).
std::vector<Ref<TQContextualActionItem>> TQAutotitleContextualItems(TQKavritDocument& document,
                                                                    TQContextualActionTarget* target);

}  // namespace kavrit
