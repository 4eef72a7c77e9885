// The hyperlink panel, the sort dialog and the cross-reference dialog block the palettes and attribute managers while they
// run, through the style services' nesting blocking, and unblock them however they end.
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentReferenceDialog.h"
#include "app/window/TQDocumentReviewCommands.h"
#include "app/window/TQKavritDocument.h"
#include "app/window/tests/DialogDriving.h"
#include "app/window/tests/DocumentTestSupport.h"

#include "app/styleui/TQStyleEditorFrame.h"

#include "model/content/TQHyperlink.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace kavrit::documenttest {
namespace {

// Counts block and unblock calls by swapping the shared style services' two callbacks for lambdas
// that raise and lower one counter. Each test arms cancelWhenModal first, because the run call
// returns only once its window has closed; the armed callback samples the counter and then
// cancels. The test then expects a false result, a sample of 1 and a final count of 0: a missing
// unblock would leave 1, a doubled one -1.
class PanelBlocking : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        TQStyleUIServices& services = TQStyleUIServices::shared();
        // The services object is shared beyond this fixture, so the callbacks found here are kept
        // for TearDown to put back. The lambdas below capture this and would dangle once the
        // fixture is destroyed.
        savedBlock = services.blockManagersAndPalettes;
        savedUnblock = services.unblockManagersAndPalettes;
        services.blockManagersAndPalettes = [this] { ++blocked; };
        services.unblockManagersAndPalettes = [this] { --blocked; };
    }
    void TearDown() override {
        TQStyleUIServices& services = TQStyleUIServices::shared();
        services.blockManagersAndPalettes = savedBlock;
        services.unblockManagersAndPalettes = savedUnblock;
    }
    // The block count while the modal window shows; it is cancelled then.
    void cancelWhenModal() {
        whenModal([this](QDialog& dialog) {
            blockedWhileShown = blocked;
            cancel(dialog);
        });
    }

    int blocked = 0;
    // Starts at -1, which balanced calls do not give, so a window that never showed is told apart
    // from one that showed with nothing blocked (0).
    int blockedWhileShown = -1;
    std::function<void()> savedBlock, savedUnblock;
};

TEST_F(PanelBlocking, TheHyperlinkPanelBlocksWhileItRuns) {
    TQDocumentCommandPanels panels;
    cancelWhenModal();
    const auto link = TQHyperlink::hyperlinkWithDisplayText(AttributedString(QStringLiteral("x")),
                                                            QStringLiteral("http://example.org/"));
    EXPECT_FALSE(panels.runHyperlinkPanel(*link, {}, nullptr));
    EXPECT_EQ(blockedWhileShown, 1);
    EXPECT_EQ(blocked, 0);
}

TEST_F(PanelBlocking, TheSortDialogBlocksWhileItRuns) {
    TQDocumentReviewPanels panels;
    cancelWhenModal();
    EXPECT_FALSE(panels.runSortDialog(TQSortingOptions::defaultAscendingSortOptions(), false, nullptr));
    EXPECT_EQ(blockedWhileShown, 1);
    EXPECT_EQ(blocked, 0);
}

TEST_F(PanelBlocking, TheCrossReferenceDialogBlocksWhileItRuns) {
    const std::unique_ptr<TQKavritDocument> document = newDocument();
    TQKavritDocumentModel& model = document->documentModel();
    cancelWhenModal();
    EXPECT_FALSE(TQRunReferenceDialog(model, *TQNewReferenceForInsertion(model), nullptr));
    EXPECT_EQ(blockedWhileShown, 1);
    EXPECT_EQ(blocked, 0);
}

}  // namespace
}  // namespace kavrit::documenttest
