/*
 * Drives a document's auto-titles in a shown, focused window and reads the outcome back from the
 * model. A setup is changed by taking an editable copy, editing it and applying it with its map; a
 * title is put in through the insert call or the menu. The sheet is reached by a timer queued
 * ahead of the call that opens it, since that call returns only when the sheet has closed. The
 * manager and the palette are shared by the whole process, so the tests also check that a document
 * leaves no pointer behind in them.
 */
#include "DocumentTestSupport.h"
#include "app/autotitleui/TQAutotitleManager.h"
#include "app/autotitleui/TQAutotitleSheet.h"
#include "app/testing/TestWindows.h"
#include "app/window/TQDocumentAutotitleCommands.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentPaletteClients.h"
#include "app/window/TQDocumentReviewCommands.h"
#include "document/TQAutotitleSetupChange.h"
#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

namespace kavrit::documenttest {
namespace {

// Each test gets a window of its own on a new document. The accessors go through the window, so
// none of them may be called once a test has reset it.
class DocumentAutotitles : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        window = std::make_unique<TQKavritDocumentWindow>(newDocument());
        window->resize(700, 800);
        // A fatal failure in SetUp keeps the test body from running, so tests may count on the
        // focus and on a setup being there.
        ASSERT_TRUE(windowtest::showAndFocus(&window->view()));
        ASSERT_TRUE(model().autotitleSetup());
    }
    TQKavritDocument& document() { return window->document(); }
    TQKavritDocumentModel& model() { return document().documentModel(); }
    TQDocumentAutotitles& autotitles() { return document().commands().review().autotitles(); }
    // Counts the titles placed in the text, not the flows of the setup; no collection at all
    // counts as 0.
    std::uint64_t autotitleCount() {
        const auto used = collectUsedAutotitles(model().textWrapper().attributedString());
        return used ? used->count() : 0;
    }
    // A spec is level, then index within the level: {0, 0} is the first flow of level 0 and {0, 1}
    // the second.
    std::int64_t firstIndexOfLevel0() { return model().autotitleSetup()->autotitleFlowForSpec({0, 0})->firstIndex(); }
    // A copy of the setup with a tag flow "Figure" on level 0, applied.
    void applyWithFigureFlow() {
        // The copy comes with a map, and both go back together when it is applied.
        const TQDocumentAutotitles::EditableCopy copy = autotitles().editableCopy();
        ASSERT_TRUE(copy.setup);
        // The new flow goes in behind the one at {0, 0}. The tests below rely on that place when
        // they use {0, 1}, levels()[0][1] or flat index 1.
        ASSERT_TRUE(
            copy.setup->insertStreamAtSpec(makeRef<TQAutotitleFlow>(QStringLiteral("Figure"), nullptr, 0), {0, 1}));
        ASSERT_TRUE(autotitles().applyAutotitleSetup(copy.setup, *copy.map));
    }
    // Types and inserts at the current selection, so the caret must already stand at the end of
    // the text when this is called.
    void insertFlowAtEnd(TQAutotitleFlowSpec spec) {
        const Ref<TQAutotitleSetup> setup = model().textModel().autotitleSetup();
        type(document(), QStringLiteral("Text "));
        autotitles().insertAutomaticNumber(setup->autotitleFlowForSpec(spec));
        // The idle beat and the reflow come last so that callers look at a settled text.
        TQIdleBeatManager::sharedManager()->idleBeat();
        model().reflowIfNeeded();
    }

    std::unique_ptr<TQKavritDocumentWindow> window;
};

// Once the setup sheet runs: acts on it, then cancels it.
void onTheSheet(const std::function<void(TQAutotitleSheet&)>& act) {
    // Queue this before opening the sheet, as the opening call blocks. The timer sets itself again
    // every 50 ms until the active modal widget is the sheet. The action is captured by value
    // because this function has long returned when the timer fires.
    QTimer::singleShot(50, [act] {
        auto* sheet = qobject_cast<TQAutotitleSheet*>(QApplication::activeModalWidget());
        if (!sheet) return onTheSheet(act);
        act(*sheet);
        // Closing the sheet lets the blocked call that opened it return to the test.
        sheet->reject();
    });
}

// Every opening ends in a cancel, so the direction must be kept without the sheet being accepted.
TEST_F(DocumentAutotitles, TheSheetReopensInTheDirectionLastChosenForTheDocument) {
    QStringList shown;
    const auto chooseRightToLeft = [&shown](TQAutotitleSheet& sheet) {
        shown << sheet.directionPopup().currentText();
        sheet.directionPopup().setCurrentIndex(1);
        // Setting the index from code does not emit activated, which Qt keeps for a user's choice,
        // so the test emits it itself.
        emit sheet.directionPopup().activated(1);
    };
    onTheSheet(chooseRightToLeft);
    autotitles().editAutotitleFlows();
    onTheSheet([&shown](TQAutotitleSheet& sheet) { shown << sheet.directionPopup().currentText(); });
    autotitles().editAutotitleFlows();
    // Another document opens in its own direction.
    TQKavritDocumentWindow other(newDocument());
    onTheSheet([&shown](TQAutotitleSheet& sheet) { shown << sheet.directionPopup().currentText(); });
    other.document().commands().review().autotitles().editAutotitleFlows();
    // One entry per opening: the first direction, the one chosen during the first opening, then
    // that of the other document.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Left to right"), QStringLiteral("Right to left"),
                                  QStringLiteral("Left to right")}));
}

TEST_F(DocumentAutotitles, TheMenuListsTheDocumentsFlowsAndItsItemInsertsAnAutotitle) {
    applyWithFigureFlow();
    QMenu menu;
    TQBuildInsertAutotitleMenuForDocument(menu, document());
    QStringList titles;
    QAction* figure = nullptr;
    for (QAction* a : menu.actions()) {
        titles << (a->isSeparator() ? QStringLiteral("-") : a->text());
        // The item is found by its text, which is the flow's name.
        if (a->text() == u"Figure") figure = a;
    }
    EXPECT_EQ(titles.last(), "Edit title flows...");
    ASSERT_TRUE(figure);
    EXPECT_EQ(titles.count(QStringLiteral("-")), 2);
    type(document(), QStringLiteral("See "));
    // The title goes in at the caret, behind the typed "See ".
    figure->trigger();
    TQIdleBeatManager::sharedManager()->idleBeat();
    model().reflowIfNeeded();
    const auto used = collectUsedAutotitles(model().textWrapper().attributedString());
    ASSERT_TRUE(used);
    ASSERT_EQ(used->count(), 1u);
    // Index 1 shows that the item inserted its own flow and not the first one of the level.
    EXPECT_EQ(used->objectAtIndex(0)->streamSpec().index, 1);
}

TEST_F(DocumentAutotitles, AnAppliedCopyIsOneUndoableChange) {
    const std::int64_t before = firstIndexOfLevel0();
    const TQDocumentAutotitles::EditableCopy copy = autotitles().editableCopy();
    ASSERT_TRUE(copy.setup);
    EXPECT_NE(copy.setup.get(), model().autotitleSetup()) << "a copy, not the setup itself";
    // The edit is relative to the document's own value: a first index of 1 would become 5, then 1
    // again after the undo.
    copy.setup->autotitleFlowForSpec({0, 0})->setFirstIndex(before + 4);
    EXPECT_EQ(firstIndexOfLevel0(), before) << "the copy's edits stay in the copy";
    ASSERT_TRUE(autotitles().applyAutotitleSetup(copy.setup, *copy.map));
    EXPECT_EQ(firstIndexOfLevel0(), before + 4);
    document().undo();
    EXPECT_EQ(firstIndexOfLevel0(), before);
}

TEST_F(DocumentAutotitles, RemovingAUsedFlowAsksAndRestoringKeepsItWhileCancellingAppliesNothing) {
    applyWithFigureFlow();
    insertFlowAtEnd({0, 1});
    ASSERT_EQ(autotitleCount(), 1u);
    // Answer 0 in the first round makes the apply return false; answer 2 in the second makes it
    // return true with the used flow kept.
    std::vector<int> answers{0, 2};
    int asked = 0;
    // The counter also picks the answer, so each question takes the next entry of the list.
    autotitles().setDeletedFlowsQuestion([&](QWidget*) { return answers[std::size_t(asked++)]; });
    for (int round = 0; round < 2; ++round) {
        // The cancelled round changed nothing, so the second copy still holds the flow to remove.
        const TQDocumentAutotitles::EditableCopy copy = autotitles().editableCopy();
        copy.setup->removeStreamAtFlatIndex(1);
        // A second edit beside the removal shows that restoring the flow does not throw away the
        // rest of the copy.
        copy.setup->autotitleFlowForSpec({0, 0})->setFirstIndex(9);
        EXPECT_EQ(autotitles().applyAutotitleSetup(copy.setup, *copy.map), round == 1);
    }
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(firstIndexOfLevel0(), 9) << "applied after the restore";
    ASSERT_GE(model().autotitleSetup()->levels()[0].size(), 2u);
    EXPECT_EQ(model().autotitleSetup()->levels()[0][1]->name(), "Figure") << "the used flow is kept";
    EXPECT_EQ(autotitleCount(), 1u);
}

TEST_F(DocumentAutotitles, RemovingAnUnusedFlowAsksNothing) {
    applyWithFigureFlow();
    int asked = 0;
    // Counts the question and answers 0, which in the test above refuses the apply, so a needless
    // question would fail the next expectation too.
    autotitles().setDeletedFlowsQuestion([&](QWidget*) { return ++asked, 0; });
    const TQDocumentAutotitles::EditableCopy copy = autotitles().editableCopy();
    copy.setup->removeStreamAtFlatIndex(1);
    EXPECT_TRUE(autotitles().applyAutotitleSetup(copy.setup, *copy.map));
    EXPECT_EQ(asked, 0);
    // Only the flow the document began with is left on level 0.
    EXPECT_EQ(model().autotitleSetup()->levels()[0].size(), 1u);
}

TEST_F(DocumentAutotitles, TheDocumentIsTheManagersFrontClientUntilItGoes) {
    TQAutotitleManager& manager = TQAutotitleManager::sharedManager();
    TQRegisterAutotitleFrontClient(document());
    EXPECT_EQ(manager.frontClient(), &autotitles());
    // Destroys the document with its window; the shared manager outlives both and must not go on
    // pointing at the client.
    window.reset();
    EXPECT_EQ(manager.frontClient(), nullptr);
}

TEST_F(DocumentAutotitles, AnInsertedTitleIsSelectedSoThatTypingNamesIt) {
    type(document(), QStringLiteral("Text "));
    autotitles().insertAutomaticNumber(model().textModel().autotitleSetup()->autotitleFlowForSpec({0, 0}));
    // No selection is made in between: the typing lands in the title only because the insert left
    // it selected.
    type(document(), QStringLiteral("Last"));
    const auto used = collectUsedAutotitles(model().textWrapper().attributedString());
    ASSERT_TRUE(used && used->count() == 1);
    // The title holds its end-of-text character.
    QString title = used->objectAtIndex(0)->attributedTitle()->string();
    EXPECT_EQ(title.remove(QChar(3)), QStringLiteral("Last"));
}

TEST_F(DocumentAutotitles, ThePaletteClientNamesEveryFlowInTheSelection) {
    applyWithFigureFlow();
    const auto caretAtEnd = [this] {
        // The place just before the text's last character.
        const std::uint64_t end = model().textWrapper().length() - 1;
        model().selectDocumentTextRange(TQDocumentTextRange::plainLocation(end).get(), kTQScrollWhenHidden, true);
    };
    insertFlowAtEnd({0, 0});
    // Past the new title: an insert in an autotitle changes its flow instead.
    caretAtEnd();
    insertFlowAtEnd({0, 1});
    ASSERT_EQ(autotitleCount(), 2u);
    TQDocumentAutotitlePaletteClient& client = document().commands().review().autotitlePaletteClient();
    const std::uint64_t length = model().textWrapper().length();
    model().selectDocumentTextRange(TQDocumentTextRange::plainRange(Range{0, length - 1}).get(), kTQScrollWhenHidden,
                                    true);
    std::vector<std::pair<std::int64_t, std::int64_t>> specs;
    for (const TQAutotitleFlowSpec spec : client.selectedAutotitleFlows()) specs.emplace_back(spec.level, spec.index);
    // Both flows are named, level first, in the order in which their titles were inserted.
    EXPECT_EQ(specs, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 0}, {0, 1}}));

    // The palette follows the document until it goes.
    TQRegisterPaletteFrontClients(document());
    EXPECT_EQ(TQAutotitlePalette::sharedPalette().frontClient(), &client);
    window.reset();
    EXPECT_EQ(TQAutotitlePalette::sharedPalette().frontClient(), nullptr);
}

TEST_F(DocumentAutotitles, KeepSameLevelOnAnOwnContinuationIndentOffersToSaveItIntoTheFlowAsOneUndoStep) {
    // Looks the flow up anew at each call, so every reading comes from the setup the model holds
    // at that moment.
    const auto flow = [&] { return model().autotitleSetup()->autotitleFlowForSpec({0, 0}); };
    const double indent = flow()->continuationParagraphIndent();
    type(document(), QStringLiteral("continued"));
    TQIdleBeatManager::sharedManager()->idleBeat();
    TQString& main = model().textWrapper();
    const Range all{0, main.length()};
    main.applyParagraphAttribute(xml_continuation_level, Number::withInt(1), all, nullptr, false, false, nullptr);
    // Gives the paragraph an indent that differs from its flow's: with 20 in the flow, the
    // paragraph gets 50. That difference is what there is to save.
    main.applyParagraphAttribute(xml_continuation_indent, Number::withDouble(indent + 30), all, nullptr, false, false,
                                 nullptr);
    model().selectDocumentTextRange(TQDocumentTextRange::plainLocation(2).get(), kTQScrollWhenHidden, true);
    TQIdleBeatManager::sharedManager()->idleBeat();             // the paragraph's set-up is a step of its own
    model().textModel().autotitleSetup()->setAutoIndent(true);  // the level buttons show
    TQRegisterPaletteFrontClients(document());
    TQAutotitlePalette& palette = TQAutotitlePalette::sharedPalette();
    // The palette reads the selection here, so the caret has to be in the paragraph and the auto
    // indent on before this.
    palette.adjustForClient(palette.frontClient());
    palette.autoIndentKeepSameLevelButton()->click();
    QMenu* menu = palette.keepSameLevelMenu();
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (const QAction* item : menu->actions()) items << item->text();
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("Save Changes to Auto-Title Setup"), QStringLiteral("Toggle Continue")}));
    menu->actions().front()->trigger();
    menu->close();
    // Saving moves the value: the flow takes the larger indent and the paragraph loses its own
    // attribute.
    EXPECT_EQ(flow()->continuationParagraphIndent(), indent + 30);
    EXPECT_FALSE(main.attributesAtIndex(0)->containsKey(xml_continuation_indent)) << "the flow holds it now";
    // A single undo must bring back both halves, the flow's old indent and the paragraph's own
    // one.
    document().undo();
    EXPECT_EQ(flow()->continuationParagraphIndent(), indent);
    EXPECT_EQ(main.attributesAtIndex(0)->doubleForKey(xml_continuation_indent), indent + 30);
    EXPECT_EQ(model().textWrapper().getString().left(9), QStringLiteral("continued"))
        << "the typing is a step of its own";
}

}  // namespace
}  // namespace kavrit::documenttest
