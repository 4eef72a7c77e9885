// The find strip of the document window (offscreen platform): Find... shows it and focuses its
// field, Return finds through the document, Escape closes it with the focus back in the text; the
// Edit commands follow the field while it has the focus; a find shows the count of matches;
// Replace All is one change; Use Selection for Find, disabled at a caret, fills the field and a
// window that becomes active takes up the search; the window's search serves Find Next before the
// strip is first shown and while it is hidden; a find set's run keeps the window open.

#include "DocumentTestSupport.h"

#include "app/findui/TQFindSetWindow.h"
#include "app/findui/TQFindStripController.h"
#include "app/window/TQKavritDocumentPreferences.h"

#include "app/testing/TestWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QToolButton>

namespace kavrit::documenttest {
namespace {

using DocumentFindStrip = DocumentTest;

TEST_F(DocumentFindStrip, FindsWithTheFieldAndEscapeHandsTheTextItsFocusBack) {
    TQKavritDocumentWindow window(newDocument());
    ASSERT_TRUE(windowtest::showAndFocus(&window.view()));
    QTest::keyClicks(&window.view(), QStringLiteral("Alpha Zqxw omega"));
    window.document().flushPendingEdits();
    ASSERT_TRUE(window.responderChain().performCommand(TQCommandId::ShowFindPanel));
    QApplication::processEvents();
    EXPECT_TRUE(window.split().findStripVisible());
    TQKavritRegexField& field = window.findStrip().findEditor();
    EXPECT_TRUE(field.hasFocus());
    QTest::keyClicks(&field, QStringLiteral("Zqxw"));
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(&field, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(window.split().findStripVisible());
    EXPECT_TRUE(window.view().hasFocus());
    QTest::keyClicks(&window.view(), QStringLiteral("Found"));
    window.document().flushPendingEdits();
    EXPECT_TRUE(text(window.document()).startsWith(QStringLiteral("Alpha Found omega")))
        << text(window.document()).toStdString();
    // Find Next from the menu goes on with the field's expression, the strip closed: nothing more.
    EXPECT_TRUE(window.responderChain().performCommand(TQCommandId::FindNext));
}

TEST_F(DocumentFindStrip, AFindShowsHowManyMatchesTheDocumentHolds) {
    TQKavritDocumentWindow window(newDocument());
    window.findStrip().setStores(nullptr, nullptr);
    ASSERT_TRUE(windowtest::showAndFocus(&window.view()));
    QTest::keyClicks(&window.view(), QStringLiteral("Zqxw one zqxw two Zqxw"));
    window.document().flushPendingEdits();
    ASSERT_TRUE(window.responderChain().performCommand(TQCommandId::ShowFindPanel));
    QApplication::processEvents();
    TQFindStripController& strip = window.findStrip();
    QTest::keyClicks(&strip.findEditor(), QStringLiteral("Zqxw"));
    QTest::keyClick(&strip.findEditor(), Qt::Key_Return);
    EXPECT_EQ(strip.statusText(), QStringLiteral("3 Found")) << "case ignored, as the strip's options say";
    QTest::keyClicks(&strip.findEditor(), QStringLiteral("q"));
    QTest::keyClick(&strip.findEditor(), Qt::Key_Return);
    EXPECT_EQ(strip.statusText(), QStringLiteral("Nothing Found"));
}

TEST_F(DocumentFindStrip, FindNextAndPreviousAreTheStripsButtonsAndAreDisabledWithNothingToFind) {
    TQKavritDocumentWindow window(newDocument());
    window.findStrip().setStores(nullptr, nullptr);
    ASSERT_TRUE(windowtest::showAndFocus(&window.view()));
    QTest::keyClicks(&window.view(), QStringLiteral("Zqxw one zqxw"));
    window.document().flushPendingEdits();
    ASSERT_TRUE(window.responderChain().performCommand(TQCommandId::ShowFindPanel));
    QApplication::processEvents();
    TQFindStripController& strip = window.findStrip();
    strip.setFindRegex(TQRegexGroup::groupWithElements({}), false);
    for (const TQFindStripController::Mode mode : {TQFindStripController::Normal, TQFindStripController::Expanded}) {
        strip.setMode(mode);
        SCOPED_TRACE(mode);
        for (const TQCommandId command : {TQCommandId::FindNext, TQCommandId::FindPrevious}) {
            QToolButton& button = command == TQCommandId::FindNext ? strip.nextButton() : strip.previousButton();
            EXPECT_EQ(button.defaultAction(), window.commands().action(command));
            EXPECT_EQ(button.text(),
                      command == TQCommandId::FindNext ? QStringLiteral("Next") : QStringLiteral("Previous"));
            EXPECT_FALSE(button.isEnabled()) << "nothing to find";
            EXPECT_FALSE(window.responderChain().validateCommand(command).enabled) << "the menu's item too";
        }
    }
    QTest::keyClicks(&strip.findEditor(), QStringLiteral("Zqxw"));
    EXPECT_TRUE(strip.nextButton().isEnabled());
    EXPECT_TRUE(strip.previousButton().isEnabled());
    EXPECT_TRUE(window.responderChain().validateCommand(TQCommandId::FindNext).enabled);
    strip.nextButton().click();
    EXPECT_EQ(strip.statusText(), QStringLiteral("2 Found")) << "the button ran the window's Find Next";
}

// Where the selection starts and how long it is.
std::pair<std::uint64_t, std::uint64_t> selected(const TQKavritDocumentWindow& window) {
    const Ref<const TQDocumentTextRange> range = window.document().documentModel().editor().currentDocumentTextRange();
    return range ? std::pair{range->rootOffset(), range->length()} : std::pair<std::uint64_t, std::uint64_t>{};
}

using At = std::pair<std::uint64_t, std::uint64_t>;

// The window's search is there before its strip: Find Next and Find Previous of the menus search
// with it, and the strip, shown for the first time, shows it with the status of the last find.
TEST_F(DocumentFindStrip, FindNextSearchesBeforeTheStripIsFirstShownAndTheStripThenShowsTheSearch) {
    TQKavritDocumentWindow window(newDocument());
    window.findSearch().setStores(nullptr, nullptr);
    ASSERT_TRUE(windowtest::showAndFocus(&window.view()));
    QTest::keyClicks(&window.view(), QStringLiteral("Zqxw one zqxw two"));
    QTest::keyClick(&window.view(), Qt::Key_Home, Qt::ControlModifier);
    window.document().flushPendingEdits();
    window.findSearch().loadFindString(QStringLiteral("zqxw"));
    const std::pair<TQCommandId, At> steps[] = {
        {TQCommandId::FindNext, {0, 4}}, {TQCommandId::FindNext, {9, 4}}, {TQCommandId::FindPrevious, {0, 4}}};
    for (const auto& [command, at] : steps) {
        EXPECT_TRUE(window.responderChain().validateCommand(command).enabled);
        ASSERT_TRUE(window.responderChain().performCommand(command));
        EXPECT_EQ(selected(window), at);
    }
    EXPECT_FALSE(window.split().findStripVisible());
    ASSERT_TRUE(window.responderChain().performCommand(TQCommandId::ShowFindPanel));
    QApplication::processEvents();
    TQFindStripController& strip = window.findStrip();
    ASSERT_EQ(strip.mode(), TQFindStripController::Expanded);
    EXPECT_TRUE(strip.findEditor().hasFocus());
    EXPECT_EQ(strip.findEditor().regex()->plainTextRepresentation(true), QStringLiteral("zqxw"));
    EXPECT_FALSE(strip.findEditor().canUndo());
    EXPECT_TRUE(strip.nextButton().isEnabled());
    EXPECT_EQ(strip.statusText(), QStringLiteral("2 Found"));
}

// The search outlasts the strip's hiding: Find Next of the menu goes on with it, and the strip shown
// again holds both expressions and the options.
TEST_F(DocumentFindStrip, TheSearchOutlastsHidingTheStripForFindNextAndTheStripShownAgain) {
    TQKavritDocumentWindow window(newDocument());
    window.findStrip().setStores(nullptr, nullptr);
    ASSERT_TRUE(windowtest::showAndFocus(&window.view()));
    QTest::keyClicks(&window.view(), QStringLiteral("Zqxw one zqxw two"));
    QTest::keyClick(&window.view(), Qt::Key_Home, Qt::ControlModifier);
    window.document().flushPendingEdits();
    ASSERT_TRUE(window.responderChain().performCommand(TQCommandId::ShowFindPanel));
    QApplication::processEvents();
    TQFindStripController& strip = window.findStrip();
    ASSERT_EQ(strip.mode(), TQFindStripController::Expanded);
    QTest::keyClicks(&strip.findEditor(), QStringLiteral("zqxw"));
    QTest::keyClick(&strip.findEditor(), Qt::Key_Tab);
    QTest::keyClicks(&strip.replaceEditor(), QStringLiteral("word"));
    strip.wholeWordsCheckbox().click();
    strip.doneButton().click();
    QApplication::processEvents();
    ASSERT_FALSE(window.split().findStripVisible());
    for (const At& at : {At{0, 4}, At{9, 4}}) {
        ASSERT_TRUE(window.responderChain().performCommand(TQCommandId::FindNext));
        EXPECT_EQ(selected(window), at);
    }
    ASSERT_TRUE(window.responderChain().performCommand(TQCommandId::ShowFindPanel));
    QApplication::processEvents();
    EXPECT_EQ(&window.findStrip(), &strip);
    EXPECT_EQ(strip.findEditor().regex()->plainTextRepresentation(true), QStringLiteral("zqxw"));
    EXPECT_EQ(strip.replaceEditor().regex()->plainTextRepresentation(true), QStringLiteral("word"));
    EXPECT_TRUE(strip.wholeWordsCheckbox().isChecked());
    EXPECT_TRUE(strip.ignoreCaseCheckbox().isChecked());
    EXPECT_EQ(strip.statusText(), QStringLiteral("2 Found"));
}

// The window with "colour colour" typed (its group of undo still open) and Replace All of
// "colour" by "color" done through the strip, closed again.
void replaceAllThroughTheStrip(TQKavritDocumentWindow& window) {
    window.findStrip().setStores(nullptr, nullptr);
    ASSERT_TRUE(windowtest::showAndFocus(&window.view()));
    QTest::keyClicks(&window.view(), QStringLiteral("colour colour"));
    ASSERT_TRUE(window.responderChain().performCommand(TQCommandId::ShowFindPanel));
    QApplication::processEvents();
    TQFindStripController& strip = window.findStrip();
    QTest::keyClicks(&strip.findEditor(), QStringLiteral("colour"));
    QTest::keyClick(&strip.findEditor(), Qt::Key_Tab);
    QTest::keyClicks(&strip.replaceEditor(), QStringLiteral("color"));
    strip.replaceAllButton().click();
    EXPECT_EQ(strip.statusText(), QStringLiteral("2 Replaced"));
    strip.replaceAllButton().click();
    EXPECT_EQ(strip.statusText(), QStringLiteral("Nothing Replaced"));
    strip.doneButton().click();
    QApplication::processEvents();
}

TEST_F(DocumentFindStrip, ReplaceAllReplacesEveryMatchAsOneUndoableChange) {
    TQKavritDocumentWindow window(newDocument());
    replaceAllThroughTheStrip(window);
    EXPECT_TRUE(text(window.document()).startsWith(QStringLiteral("color color")))
        << text(window.document()).toStdString();
    ASSERT_TRUE(window.responderChain().performCommand(TQCommandId::Undo));
    EXPECT_TRUE(text(window.document()).startsWith(QStringLiteral("colour colour")))
        << text(window.document()).toStdString();
}

// Undo is kept past a save only when the preference does not clear it (by default it does).
TEST_F(DocumentFindStrip, ReplaceAllIsUndoneAfterASave) {
    TQKavritDocumentPreferences(defaults).setClearsWhenSaving(false);
    TQKavritDocumentWindow window(newDocument());
    replaceAllThroughTheStrip(window);
    ASSERT_TRUE(window.document().saveToPath(path(QStringLiteral("Replaced.kavrit"))));
    ASSERT_TRUE(window.responderChain().performCommand(TQCommandId::Undo));
    EXPECT_TRUE(text(window.document()).startsWith(QStringLiteral("colour colour")))
        << text(window.document()).toStdString();
}

TEST_F(DocumentFindStrip, WhileTheFieldHasTheFocusTheEditCommandsAreItsOwn) {
    TQKavritDocumentWindow window(newDocument());
    ASSERT_TRUE(windowtest::showAndFocus(&window.view()));
    QTest::keyClicks(&window.view(), QStringLiteral("Some text"));
    window.document().flushPendingEdits();
    window.responderChain().performCommand(TQCommandId::ShowFindPanel);
    QApplication::processEvents();
    TQKavritRegexField& field = window.findStrip().findEditor();
    ASSERT_TRUE(field.hasFocus());
    // The field may hold the search of another window: a caret in it.
    field.setCaret({0, true});
    EXPECT_EQ(window.responderChain().targetForCommand(TQCommandId::Copy), &field.editCommands());
    EXPECT_FALSE(window.responderChain().validateCommand(TQCommandId::Copy).enabled);
    EXPECT_FALSE(window.responderChain().validateCommand(TQCommandId::Undo).enabled);
    QTest::keyClicks(&field, QStringLiteral("ab"));
    field.selectAll();
    EXPECT_TRUE(window.responderChain().validateCommand(TQCommandId::Copy).enabled);
    window.view().setFocus();
    QApplication::processEvents();
    EXPECT_NE(window.responderChain().targetForCommand(TQCommandId::Copy), &field.editCommands());
}

TEST_F(DocumentFindStrip, UseSelectionForFindFillsTheFieldAndAnotherWindowTakesItUpWhenActive) {
    TQKavritDocumentWindow first(newDocument());
    ASSERT_TRUE(windowtest::showAndFocus(&first.view()));
    QTest::keyClicks(&first.view(), QStringLiteral("Needle"));
    first.document().flushPendingEdits();
    EXPECT_FALSE(first.responderChain().validateCommand(TQCommandId::UseSelectionForFind).enabled)
        << "a caret: nothing to take";
    QTest::keyClick(&first.view(), Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    first.document().flushPendingEdits();
    EXPECT_TRUE(first.responderChain().validateCommand(TQCommandId::UseSelectionForFind).enabled);
    ASSERT_TRUE(first.responderChain().performCommand(TQCommandId::UseSelectionForFind));
    EXPECT_EQ(first.findStrip().findEditor().regex()->plainTextRepresentation(true), QStringLiteral("Needle"));
    EXPECT_FALSE(first.findStrip().findEditor().canUndo());
    TQKavritDocumentWindow second(newDocument());
    ASSERT_TRUE(windowtest::showAndFocus(&second.view()));
    QApplication::processEvents();
    EXPECT_EQ(second.findStrip().findEditor().regex()->plainTextRepresentation(true), QStringLiteral("Needle"));
}

// While a find set runs over the document its window does not close, whatever asks; after the run
// it does.
TEST_F(DocumentFindStrip, TheWindowOfAFindSetRunClosesOnlyAfterTheRun) {
    TQKavritDocumentWindow window(newDocument());
    ASSERT_TRUE(windowtest::showAndFocus(&window.view()));
    TQFindSetWindowClient* front = TQFindSetClients::frontClient();
    ASSERT_TRUE(front && front->findSetClientWindow() == &window);
    TQFindSetWindowClient& client = *front;
    client.willRunFindSet();
    QCloseEvent refused;
    QApplication::sendEvent(&window, &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_TRUE(window.isVisible());
    client.didRunFindSet();
    QCloseEvent taken;
    QApplication::sendEvent(&window, &taken);
    EXPECT_TRUE(taken.isAccepted());
}

}  // namespace
}  // namespace kavrit::documenttest
