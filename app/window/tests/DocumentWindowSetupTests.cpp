// The window's set-up and the View menu: saved view settings reopened as saved, the standard frame
// without a saved one, the strip of track changes, the style indicators, the View menu's commands
// through the command registry, fitting and the page indicator.

#include "controller/TQDocumentTrackChanges.h"

#include "document/TQEditableTextModel.h"

#include "maps/TQDocumentFlow.h"

#include "DocumentTestSupport.h"

#include "app/controls/TQKavritUIColorManager.h"
#include "app/palettes/TQParagraphToolbarController.h"
#include "app/styleui/TQStyleSetManager.h"
#include "app/testing/TestLayout.h"
#include "app/testing/TestWindows.h"
#include "app/views/TQMarginRulerView.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQKavritDocumentWindow.h"

#include "model/content/TQIndex.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQSoup.h"
#include "model/fileformat/TQDocumentDictionary.h"

#include "layout/TQNewPageModel.h"
#include "layout/TQPageMap.h"

#include "editing/TQCharacterEditorImp.h"
#include "editing/TQPageEditorImp.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include <QAction>
#include <QCoreApplication>
#include <QLayout>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

namespace kavrit::documenttest {
namespace {

using DocumentWindowSetup = DocumentTest;

// Triggers the command's action of the window's own registry.
void perform(TQKavritDocumentWindow& window, TQCommandId command) { window.commands().action(command)->trigger(); }

// Asks the responder chain, not the action, so the answer is current without an update of the
// menu. A command that reports no check state counts as unchecked, so a false result doesn't tell
// "off" from "has no check mark".
bool checked(TQKavritDocumentWindow& window, TQCommandId command) {
    return window.responderChain().validateCommand(command).checked.value_or(false);
}

// The range is a location and a length in the main column's text: Range{0, 0} puts the caret at
// the start, Range{0, 3} selects the first three characters. Scrolling is switched off, so a
// test's scroll position doesn't move with the selection.
void selectMainText(TQKavritDocument& document, Range range) {
    const auto selection = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        TQDocumentPart::mainColumnPart(), TQTextLocationRangeMakeFromNSRange(range));
    // ASSERT_TRUE returns from this helper alone: after a failure the calling test is marked
    // failed but runs on. It also needs the helper to return void.
    ASSERT_TRUE(document.documentModel().editor().selectDocumentTextRange(selection.get(), kTQScrollNone));
}

// The program's edit delegate gives new documents the factory style set and its default styles.
TEST_F(DocumentWindowSetup, ANewDocumentStartsInTheFactoryStyleSet) {
    TQKavritEditDelegate program;
    // Declared after the delegate and before the document, so destruction runs the other way: the
    // document goes first, then the hook, then the delegate the hook points to.
    const ScopedHook<TQEditGlobalDelegate*> programs{TQEditGlobalDelegateManager::delegateHook(), &program};
    const Ref<TQStyleSet> factory = TQStyleSetManager::sharedManager().getDefaultStyleSet();
    ASSERT_TRUE(factory);
    const Ref<TQStyle> body = factory->getDefaultParagraphStyle(true);
    ASSERT_TRUE(body);
    const auto document = newDocument();
    EXPECT_EQ(document->documentModel().textModel().styleSet(), factory);
    // Compares pointers: the first character must carry the very style object of the factory set,
    // not an equal copy of it.
    EXPECT_EQ(document->documentModel().textModel().text().attributeAtIndex(xml_paragraph_style, 0).get(), body.get());
}

// Links are drawn in the hyperlink colour of the preferences, and a change of it reaches an open
// document.
TEST_F(DocumentWindowSetup, LinksTakeTheHyperlinkColourOfThePreferences) {
    // The test writes colour preferences, so the defaults are set up before the colour manager is
    // first used here.
    useStandardDefaultsInFolder();
    TQKavritEditDelegate program;
    const ScopedHook<TQEditGlobalDelegate*> programs{TQEditGlobalDelegateManager::delegateHook(), &program};
    TQKavritUIColorManager& colors = TQKavritUIColorManager::sharedManager();
    // The colour manager is shared by the whole process. Choosing the default first makes the test
    // independent of what ran before it.
    colors.setDefaultColor(QStringLiteral("default"), kTQKavritHyperlinkColorType);
    const auto window = std::make_unique<TQKavritDocumentWindow>(newDocument());
    const TQKavritDocumentModel& model = window->document().documentModel();
    const std::optional<TQRGBColor> blue = model.getHyperlinkColor();
    ASSERT_TRUE(blue);
    EXPECT_EQ(*blue, (TQRGBColor{0, 0, 1}));
    // The custom colour is stored first and then chosen, and the same open model is asked again.
    // Nothing is called on the document in between, so the new colour has to reach it through the
    // preferences.
    colors.setCustomColor({1, 0.5, 0, 1}, kTQKavritHyperlinkColorType);
    colors.setDefaultColor(QStringLiteral("custom"), kTQKavritHyperlinkColorType);
    const std::optional<TQRGBColor> orange = model.getHyperlinkColor();
    ASSERT_TRUE(orange);
    // The custom colour need come back only to within a hundredth for each component, while the
    // default blue above is compared exactly.
    EXPECT_NEAR(orange->Red, 1, 1e-2);
    EXPECT_NEAR(orange->Green, 0.5, 1e-2);
    EXPECT_NEAR(orange->Blue, 0, 1e-2);
    // Puts the shared manager back to the default colour for the tests that follow.
    colors.setDefaultColor(QStringLiteral("default"), kTQKavritHyperlinkColorType);
}

// The first window changes the settings and saves them into the file it was opened from; a second
// window on that file must then come up with them. The expected values are those set in the first
// block, none of them read from the file by the test itself.
TEST_F(DocumentWindowSetup, SavedSidePaneZoomSpreadAndFrameReopenSo) {
    const QString file = copyOfGenerated(QStringLiteral("Settings.kavrit"));
    // Declared outside the block, as it is compared after the first window is gone.
    QRect frame;
    {
        // The block ends this window's life before the file is opened again, so nothing can be
        // carried over except through the file.
        const auto window = openWindow(file);
        ASSERT_TRUE(window);
        // ToggleIndex opens the pane only if it starts closed; with a pane already on the index it
        // would hide it, and the check after reopening would test the wrong thing.
        EXPECT_FALSE(window->split().auxVisible()) << "the generated document keeps its side pane closed";
        TQKavritDocumentModel& model = window->document().documentModel();
        perform(*window, TQCommandId::ToggleIndex);
        window->split().setAuxWidth(220);
        model.setNominalZoomValue(137);
        model.setSpreadMode(TQSpreadMode::spreadModeWithValue(1));
        window->setGeometry(60, 70, 900, 700);
        // Reads the geometry back instead of repeating 60, 70, 900, 700, so the later comparison
        // also holds if the window adjusts what it was given.
        frame = window->geometry();
        ASSERT_TRUE(window->document().saveToPath(file));
    }
    const auto window = openWindow(file);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->split().auxVisible());
    EXPECT_EQ(window->split().auxWidth(), 220);
    EXPECT_EQ(window->auxHeader().selectedItemID(), QStringLiteral("index"));
    // The zoom is checked in two places, the model's settings and the zoom button, and the spread
    // in the button and the page map: a setting that is read but not passed on to the controls or
    // the view fails here.
    EXPECT_EQ(window->document().documentModel().viewSettings().nominalZoomPercent, 137);
    EXPECT_EQ(window->zoomButton().getZoomPercent(), 137);
    EXPECT_EQ(window->zoomButton().getSpreadMode(), TQSpreadMode::spreadModeWithValue(1));
    EXPECT_EQ(window->view().pagePositioningMap().spreadMode(), 1);
    EXPECT_EQ(window->geometry(), frame);
    EXPECT_EQ(window->loadEventsPosted(), 1);
}

// An open makes the document's text model and its flow once: no starting text before the read,
// no text model archived and read again.
TEST_F(DocumentWindowSetup, AnOpenBuildsOneTextModelAndOneFlow) {
    const QString file = copyOfGenerated(QStringLiteral("Once.kavrit"));
    // The counters are running totals, so the test compares differences. They are read after the
    // file has been copied and just before the open, which keeps earlier text models and flows out
    // of the count.
    const std::uint64_t textModels = TQEditableTextModel::madeCount();
    const std::uint64_t flows = TQDocumentFlow::madeCount();
    const auto window = openWindow(file);
    ASSERT_TRUE(window);
    EXPECT_EQ(TQEditableTextModel::madeCount() - textModels, 1u);
    EXPECT_EQ(TQDocumentFlow::madeCount() - flows, 1u);
    EXPECT_FALSE(window->view().pageViews().empty()) << "and the window shows its pages";
}

// A long document shows its first pages before the rest are laid out, on the next turn of the
// event loop; a saved selection beyond them has every page laid out at once.
TEST_F(DocumentWindowSetup, ALongDocumentOpensAtItsFirstPagesAndTheRestFollow) {
    const QString file = path(QStringLiteral("Long.kavrit"));
    // runProgram answers with an empty string on success and with the failure's text otherwise, so
    // comparing with QString() prints the reason when the program fails.
    ASSERT_EQ(runProgram("tools/corpus/kavrit-corpus", {QStringLiteral("20"), file}), QString());
    std::uint64_t pages = 0;
    {
        const auto window = openWindow(file);
        ASSERT_TRUE(window);
        TQKavritDocumentModel& model = window->document().documentModel();
        // Looked at before the test lets the event loop run, while the remaining pages are still
        // waiting for their layout.
        EXPECT_TRUE(model.flowIsPartial());
        EXPECT_LE(window->view().pageViews().size(), 8u);
        // Gives the event loop the turn in which the rest of the document is laid out. The page
        // count is taken after it, since a partial flow doesn't know the full number.
        QCoreApplication::processEvents();
        EXPECT_FALSE(model.flowIsPartial());
        pages = model.plannedPages().size();
        EXPECT_GT(pages, 8u);
        EXPECT_EQ(window->view().pageViews().size(), pages);
        // A caret just before the last character: in a text of 5000 characters it stands at 4999.
        // It lies beyond the first pages, and saving the document stores it with the file.
        selectMainText(window->document(), Range{model.textWrapper().length() - 1, 0});
        ASSERT_TRUE(window->document().saveToPath(file));
    }
    const auto window = openWindow(file);
    ASSERT_TRUE(window);
    // This time no events are processed after opening: the flow must already be whole, with as
    // many page views as the first window had in the end.
    EXPECT_FALSE(window->document().documentModel().flowIsPartial()) << "the saved caret is on the last page";
    EXPECT_EQ(window->view().pageViews().size(), pages);
}

TEST_F(DocumentWindowSetup, WithoutASavedFrameTheWindowTakesTheStandardFrame) {
    const auto window = openWindow(copyOfGenerated(QStringLiteral("Zoomed.kavrit")));
    ASSERT_TRUE(window);
    const QRect area(0, 0, 1440, 875);
    // A fixed area of 1440 by 875 makes the result independent of the screen the test runs on.
    window->setAvailableScreenAreaForTesting(area);
    window->performZoom();
    const QRect zoomed = window->geometry();
    EXPECT_EQ(zoomed, window->windowWillUseStandardFrame(area));
    EXPECT_EQ(zoomed.top(), area.top()) << "the top at the top of the area";
    EXPECT_LT(zoomed.width(), area.width()) << "100 %: the pages' width, not the area's";
    // QRect::center() works in whole pixels. The area spans 0 to 1439 and gives 719; a window of
    // odd width can come out at 719 or 720, hence the tolerance of 1.
    EXPECT_NEAR(zoomed.center().x(), area.center().x(), 1);

    // Fit width goes through the same setter as a percentage. With it the page follows the
    // window's width, so there is no page width for the window to be fitted to.
    window->document().documentModel().setNominalZoomValue(kTQZoomFitWidth);
    EXPECT_EQ(window->windowWillUseStandardFrame(area), area) << "a fitted zoom fills the area";
    // Deliberately narrower than the standard width, so that the same call to fitWindow() shows a
    // difference between the two zooms: no change here, a wider window at 100 % below.
    window->setGeometry(100, 100, 400, 500);
    window->fitWindow();
    EXPECT_EQ(window->geometry(), QRect(100, 100, 400, 500)) << "fit width follows the window instead";

    window->document().documentModel().setNominalZoomValue(100);
    window->fitWindow();
    EXPECT_EQ(window->geometry().width(), zoomed.width()) << "widened to the standard width";
    // fitWindow() changes the width and nothing else: the left edge stays at 100 and the height at
    // 500.
    EXPECT_EQ(window->geometry().x(), 100);
    EXPECT_EQ(window->geometry().height(), 500);
}

TEST_F(DocumentWindowSetup, TheWindowIsLaidOutWholeInBothViewsAndWithItsPanes) {
    const auto window = openWindow(copyOfGenerated(QStringLiteral("Whole.kavrit")));
    ASSERT_TRUE(window);
    // As narrow as beside the palettes on a screen 1280 wide, with the menu bar the shell gives.
    window->resize(650, 1000);
    auto* bar = new QMenuBar(window.get());
    bar->addMenu(QStringLiteral("File"));
    window->layout()->setMenuBar(bar);
    // The window has to be shown before its layout can be judged, and the menu bar is given to the
    // layout before that so it takes its share of the height.
    ASSERT_TRUE(windowtest::showAndFocus(window.get()));
    TQKavritDocumentModel& model = window->document().documentModel();
    // The frame before any pane is opened, as the lower bound for the width at the end.
    const QRect frame = window->geometry();
    // Runs the waiting layout events first, then collects the widgets that are cut off. The
    // caller's words and the list of widgets go into the failure message, since one lambda serves
    // four states of the window.
    const auto expectWhole = [&](const char* what) {
        QCoreApplication::processEvents();
        const QStringList offenders = windowtest::widgetsNotShownWhole(*window);
        EXPECT_TRUE(offenders.isEmpty()) << what << ":\n" << offenders.join(QStringLiteral("\n")).toStdString();
    };
    expectWhole("page view");
    model.setCompactViewMode(true);
    expectWhole("compact view");
    // Back to the page view before the panes are opened. The side pane stays open when the
    // comments pane joins it, so the last check covers the narrowest case, with both shown.
    model.setCompactViewMode(false);
    perform(*window, TQCommandId::ToggleSidePane);
    ASSERT_TRUE(window->split().auxVisible());
    expectWhole("side pane");
    model.setAnnotationsPaneVisible(true);
    expectWhole("comments pane");
    // Widened to show the pane, at most to the free part of the screen (the end-to-end case
    // shows it left of the palettes).
    EXPECT_GE(window->geometry().width(), frame.width());
    EXPECT_LE(window->geometry().width(), window->availableScreenArea().width());
}

TEST_F(DocumentWindowSetup, ATemplatePostsNoLoadEvent) {
    const auto window = openWindow(copyOfGenerated(QStringLiteral("Letter.kavtem")));
    ASSERT_TRUE(window);
    // A document opened in the same way posts one load event, as the reopening test above expects;
    // for the template the count stays at 0.
    EXPECT_EQ(window->loadEventsPosted(), 0);
}

TEST_F(DocumentWindowSetup, TheTrackChangesStripAndTheDocumentWidthFollowTracking) {
    const auto window = openWindow(copyOfGenerated(QStringLiteral("Tracked.kavrit")));
    ASSERT_TRUE(window);
    TQKavritDocumentModel& model = window->document().documentModel();
    EXPECT_FALSE(window->split().trackChangesStripVisible());
    EXPECT_EQ(window->split().minDocWidth(), 455);
    // The order covers switching on (0 to 1), changing between two tracking modes with the strip
    // staying (1 to 2), and switching off (2 to 0). While the strip is shown the document's
    // minimum width is 25 more, 480 instead of 455.
    for (const std::int32_t mode : {1, 2, 0}) {
        model.trackChanges().setTrackChangesMode(mode);
        EXPECT_EQ(window->split().trackChangesStripVisible(), mode != 0) << mode;
        EXPECT_EQ(window->split().minDocWidth(), mode != 0 ? 480 : 455) << "the split asks the window";
    }
}

TEST_F(DocumentWindowSetup, ThePageButtonsScrollByPageOnlyWhileTheWindowIsActive) {
    const auto window = openWindow(copyOfGenerated(QStringLiteral("Paged.kavrit")));
    ASSERT_TRUE(window);
    window->resize(700, 500);
    ASSERT_TRUE(windowtest::showAndFocus(&window->view()));
    // With a single page the first and the last page would be the same, and the clicks below would
    // prove nothing.
    ASSERT_GT(window->view().pageCount(), 1u);
    // Unpacks the buttons by position, so the order up, down, home, end is part of what
    // pageButtons() promises. Changing it there would silently swap the names here.
    const auto [up, down, home, end] = window->pageButtons();
    ASSERT_TRUE(up && down && home && end);
    EXPECT_TRUE(end->isEnabled());
    end->click();
    // Page indexes start at 0, so the last page of three has index 2.
    EXPECT_EQ(window->view().getVisiblePageIndex(), window->view().pageCount() - 1);
    home->click();
    EXPECT_EQ(window->view().getVisiblePageIndex(), 0u);

    QWidget other;
    other.show();
    other.activateWindow();
    // Losing activation reaches the window through the event loop, so the test waits for it before
    // it looks at the buttons.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isActiveWindow(); }));
    for (TQDocumentBottomBarButton* button : window->pageButtons()) EXPECT_FALSE(button->isEnabled());
    // The view is on page 0 after the click on home, so a jump to the end would show in the index.
    end->click();
    EXPECT_EQ(window->view().getVisiblePageIndex(), 0u) << "a disabled button does nothing";
}

TEST_F(DocumentWindowSetup, TheStyleWellShowsOneStyleOrMultipleStyles) {
    const auto window = openWindow(copyOfGenerated(QStringLiteral("Styles.kavrit")));
    ASSERT_TRUE(window);
    TQKavritDocument& document = window->document();
    selectMainText(document, Range{0, 0});
    // Called directly to bring the style well up to date with the selection at once, here and
    // after the second selection below.
    window->doStatusAdjust();
    const QString caret = window->styleWell().characterStyleText();
    EXPECT_FALSE(caret.isEmpty());
    EXPECT_NE(caret, QStringLiteral("(multiple styles)"));
    EXPECT_NE(window->styleWell().paragraphStyleText(), QStringLiteral("(multiple styles)"));

    // Another character style on the first characters, then a selection over both.
    TQKavritDocumentModel& model = document.documentModel();
    // The editor is handed out by its interface; the cast reaches the implementation, whose calls
    // for reading and setting character styles are used below.
    auto* characters = dynamic_cast<TQCharacterEditorImp*>(model.editor().characterEditor());
    ASSERT_TRUE(characters);
    // With just a caret set, the first entry is the style at the start of the text. It is kept as
    // a pointer so that a different style can be found by identity.
    const TQStyle* current =
        dynamic_cast<const TQStyle*>(characters->getSelectedCharacterStyles().styles.front().get());
    const TQStyleArray& styles = model.textModel().styleSet()->characterStyles();
    const auto other =
        std::find_if(styles.begin(), styles.end(), [current](const Ref<TQStyle>& s) { return s.get() != current; });
    // The test needs a second character style in the set; without one, no selection could have
    // two.
    ASSERT_NE(other, styles.end());
    selectMainText(document, Range{0, 3});
    characters->setCurrentCharacterStyle(dynamic_cast<const TQCharacterStyle*>(other->get()), false);
    // Runs from the start to just before the last character, so it takes in the three restyled
    // characters and the text after them that kept its style.
    selectMainText(document, Range{0, model.textWrapper().length() - 1});
    window->doStatusAdjust();
    EXPECT_EQ(window->styleWell().characterStyleText(), QStringLiteral("(multiple styles)"));
    // The character style changed for three characters leaves the paragraph style alone, so this
    // part of the well must still show a single name.
    EXPECT_EQ(window->styleWell().paragraphStyleText(), QStringLiteral("Body")) << "one paragraph style throughout";
}

TEST_F(DocumentWindowSetup, ShowAllHiddenTurnsAllNineOnThenAllOff) {
    const auto window = openWindow(copyOfGenerated(QStringLiteral("Hidden.kavrit")));
    ASSERT_TRUE(window);
    TQKavritDocumentModel& model = window->document().documentModel();
    // Keeps the option bits that don't belong to the hidden characters. They must come through
    // both switches unchanged, so the expected values below are built on them.
    const std::uint32_t frames = model.documentViewOptions() & ~kTQShowAllHiddenCharacters;
    // Starts with two of the nine on. In this mixed state Show All is unchecked and its first use
    // turns the missing ones on; it doesn't turn the two off.
    model.setDocumentViewOptions(frames | 0x1 | 0x2);
    EXPECT_FALSE(checked(*window, TQCommandId::ShowAllHidden));
    EXPECT_TRUE(checked(*window, TQCommandId::ShowTabs));
    perform(*window, TQCommandId::ShowAllHidden);
    EXPECT_EQ(model.documentViewOptions(), frames | kTQShowAllHiddenCharacters);
    EXPECT_TRUE(checked(*window, TQCommandId::ShowAllHidden));
    perform(*window, TQCommandId::ShowAllHidden);
    // The second use clears all nine, including the two that were on at the start: the earlier
    // choice isn't remembered.
    EXPECT_EQ(model.documentViewOptions(), frames);
    perform(*window, TQCommandId::ShowPageMargins);
    // The page margins are the top bit, and the command flips it. The exclusive or gives the
    // expected value whether the bit was set or clear before.
    EXPECT_EQ(model.documentViewOptions(), frames ^ 0x80000000);
}

TEST_F(DocumentWindowSetup, SidePaneItemsToggleOrSwitch) {
    const auto window = openWindow(copyOfGenerated(QStringLiteral("Panes.kavrit")));
    ASSERT_TRUE(window);
    // The steps run in order on one window, and each starts from the state the step before it
    // left.
    struct Step {
        TQCommandId command;
        bool visible;
        const char* item;
    } steps[] = {
        {TQCommandId::ToggleOutline, true, "outline"},
        {TQCommandId::ToggleIndex, true, "index"},   // switches while shown
        {TQCommandId::ToggleIndex, false, "index"},  // hides on its own item
        {TQCommandId::ToggleStory, true, "story"},
        {TQCommandId::ToggleSidePane, false, "story"},
        {TQCommandId::ToggleSidePane, true, "story"},
    };
    // The item is checked even when the pane is hidden: after ToggleSidePane closes it, "story"
    // stays selected, which is why the next ToggleSidePane brings the story back.
    for (const Step& step : steps) {
        perform(*window, step.command);
        EXPECT_EQ(window->split().auxVisible(), step.visible) << TQCommandInfoOf(step.command).selector;
        EXPECT_EQ(window->auxHeader().selectedItemID(), QString::fromLatin1(step.item))
            << TQCommandInfoOf(step.command).selector;
    }
    // The check mark follows both the shown pane and its item: the pane is open on the story, so
    // the outline's command is unchecked although it was used first.
    EXPECT_TRUE(checked(*window, TQCommandId::ToggleStory));
    EXPECT_FALSE(checked(*window, TQCommandId::ToggleOutline));
}

TEST_F(DocumentWindowSetup, HidingTheSidePaneWithFocusInItsOutlineFocusesTheText) {
    const auto window = openWindow(copyOfGenerated(QStringLiteral("Focus.kavrit")));
    ASSERT_TRUE(window);
    perform(*window, TQCommandId::ToggleOutline);
    ASSERT_TRUE(windowtest::showAndFocus(window->outlinePaneController().view()));
    // The outline is the item shown, so its own command hides the pane. The focus was inside it
    // and must move to the text view, or typing would have no visible target.
    perform(*window, TQCommandId::ToggleOutline);
    EXPECT_FALSE(window->split().auxVisible());
    EXPECT_TRUE(window->view().hasFocus());
}

TEST_F(DocumentWindowSetup, WindowViewOptionsShowAndHideTheFurniture) {
    const auto window = openWindow(copyOfGenerated(QStringLiteral("Furniture.kavrit")));
    ASSERT_TRUE(window);
    TQKavritDocumentModel& model = window->document().documentModel();
    // 7 is all three parts: 1 for the toolbar, 2 for the ruler and 4 for the bottom bar. The table
    // below counts down from this value, so another start would make its numbers wrong.
    ASSERT_EQ(model.viewSettings().windowViewOptions(TQWindowKind::normal), 7u);
    EXPECT_TRUE(window->split().rulerVisible());
    EXPECT_TRUE(window->split().bottomBarVisible());
    EXPECT_FALSE(window->toolbar().isHidden());
    // Each command flips one bit of the value left by the step before: 7 without the ruler's 2 is
    // 5, without the bottom bar's 4 is 1, without the toolbar's 1 is 0, and the ruler again gives
    // 2.
    struct Step {
        TQCommandId command;
        std::uint32_t options;
    } steps[] = {{TQCommandId::ShowParagraphRuler, 5},
                 {TQCommandId::ShowBottomBar, 1},
                 {TQCommandId::ShowToolbar, 0},
                 {TQCommandId::ShowParagraphRuler, 2}};
    for (const Step& step : steps) {
        perform(*window, step.command);
        EXPECT_EQ(model.viewSettings().windowViewOptions(TQWindowKind::normal), step.options)
            << TQCommandInfoOf(step.command).selector;
        // The stored number alone isn't enough: each bit is also compared with the widget it
        // controls, so a setting that changes without its widget fails. The toolbar's test is
        // turned round because it asks isHidden().
        EXPECT_EQ(window->split().rulerVisible(), bool(step.options & 2)) << TQCommandInfoOf(step.command).selector;
        EXPECT_EQ(window->split().bottomBarVisible(), bool(step.options & 4)) << TQCommandInfoOf(step.command).selector;
        EXPECT_EQ(window->toolbar().isHidden(), !(step.options & 1)) << TQCommandInfoOf(step.command).selector;
    }
    EXPECT_EQ(model.viewSettings().windowViewOptions(TQWindowKind::fullScreen), 0u) << "the full-screen set is its own";
    perform(*window, TQCommandId::SwitchToCompactView);
    EXPECT_TRUE(model.viewSettings().compactViewMode);
    EXPECT_TRUE(checked(*window, TQCommandId::SwitchToCompactView));
    perform(*window, TQCommandId::SwitchToKavritView);
    EXPECT_FALSE(model.viewSettings().compactViewMode);
}

TEST_F(DocumentWindowSetup, TheParagraphButtonsFollowTheResolvedDirection) {
    const auto window = openWindow(copyOfGenerated(QStringLiteral("Paragraph.kavrit")));
    ASSERT_TRUE(window);
    TQKavritDocument& document = window->document();
    selectMainText(document, Range{0, 0});
    TQParagraphToolbarController& buttons = window->paragraphToolbar();
    TQParagraphAttributesUIClient* editor = window->paragraphUI().getParagraphAttributesEditor();
    ASSERT_TRUE(editor);
    // Reads the alignment after resolution, as the paragraph ends up with it, and not just an
    // override. The local reference keeps the value alive while its number is read.
    const auto alignment = [editor] {
        const ObjectRef value = resolveParagraphAttribute(*editor->paragraphAttributes(), xml_alignment);
        return dynamic_cast<const TQParagraphAlignment*>(value.get())->value();
    };
    // Alignment is stored relative to the direction: 0 is the start of the line and 2 its end.
    // Left is therefore 0 and right 2 in a left-to-right paragraph, and left is 2 and right 0 in a
    // right-to-left one, while the checked button stays the one that was clicked.
    for (const bool rtl : {false, true}) {
        // Sets the direction through the editor, not the direction button, so the buttons have to
        // pick it up from the paragraph.
        editor->setCurrentParagraphAttribute(xml_direction,
                                             ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(rtl)));
        buttons.alignLeftButton()->click();
        EXPECT_EQ(alignment(), rtl ? 2 : 0) << "left is the end of a right-to-left paragraph";
        EXPECT_TRUE(buttons.alignLeftButton()->isChecked());
        EXPECT_FALSE(buttons.alignRightButton()->isChecked());
        buttons.alignRightButton()->click();
        EXPECT_EQ(alignment(), rtl ? 0 : 2);
        EXPECT_TRUE(buttons.alignRightButton()->isChecked());
        EXPECT_EQ(TQParagraphToolbarController::imageNameOfButton(buttons.directionButton()),
                  rtl ? QStringLiteral("button_direction_rtl_n") : QStringLiteral("button_direction_ltr_n"));
    }
    // The loop ended with a right-to-left paragraph, so one click must bring back left-to-right
    // and its image.
    buttons.directionButton()->click();
    buttons.adjust();
    EXPECT_EQ(TQParagraphToolbarController::imageNameOfButton(buttons.directionButton()),
              QStringLiteral("button_direction_ltr_n"));
    buttons.setEnabled(false);
    EXPECT_FALSE(buttons.alignJustifyButton()->isEnabled());
}

TEST_F(DocumentWindowSetup, ThePageIndicatorNamesThePageStyleAndCountsThePages) {
    const QString file = path(QStringLiteral("Twelve.kavrit"));
    ASSERT_EQ(runProgram("tools/corpus/kavrit-corpus", {QStringLiteral("12"), file}), QString());
    const auto window = openWindow(file);
    ASSERT_TRUE(window);
    TQKavritDocumentModel& model = window->document().documentModel();
    // Every page style of the document named Standard.
    for (const Ref<TQStyle>& style : model.textModel().styleSet()->pageStyles())
        style->setName(QStringLiteral("Standard"));
    window->resize(800, 600);
    ASSERT_TRUE(windowtest::showAndFocus(window.get()));
    const std::uint64_t pages = model.pageMap().pageCount();
    // The page at index 2 is used below, and it must not be the last one.
    ASSERT_GE(pages, 4u);
    window->view().scrollToPage(2, false);
    window->updatePageIndicator();
    // The number printed on the page comes from its page model and may differ from its position,
    // so the expected text takes it from there. The position and the count are separate: index 2
    // reads as "3 of" the total.
    const QString number = model.pageMap().pageModelForPageIndex(2)->getPageNumberString();
    EXPECT_EQ(window->pageStatusButton().stringValue().toStdString(),
              QStringLiteral("Page: Standard %1 (3 of %2)").arg(number).arg(pages).toStdString());

    // An override of the page range's style marks it.
    selectMainText(window->document(), Range{model.pageMap().pageRangeStartForPageIndex(2), 0});
    // The cast reaches the implementation that can set an override on the page range in which the
    // caret has just been placed.
    auto* pageEditor = dynamic_cast<TQPageEditorImp*>(model.editor().pageEditor());
    ASSERT_TRUE(pageEditor);
    pageEditor->setCurrentPageAttribute(kPageNumberTypeOverride,
                                        ObjectRef(TQPageNumberType::pageNumberTypeWithValue(1)));
    // The override changes the pages, so the flow is brought up to date before the page is
    // scrolled to and the indicator is read again.
    model.reflowIfNeeded();
    window->view().scrollToPage(2, false);
    window->updatePageIndicator();
    // The plus sign stands directly after the style's name. The number between the two checked
    // ends is left open, because the override concerns how pages are numbered; the position and
    // the total must not change.
    EXPECT_TRUE(window->pageStatusButton().stringValue().startsWith(QStringLiteral("Page: Standard+ ")))
        << window->pageStatusButton().stringValue().toStdString();
    EXPECT_TRUE(window->pageStatusButton().stringValue().endsWith(QStringLiteral(" (3 of %1)").arg(pages)));
}

TEST_F(DocumentWindowSetup, TheFirstRecordOfAnIndexShowsTheSideMarksAtOnce) {
    const auto window = openWindow(copyOfGenerated(QStringLiteral("Marks.kavrit")));
    ASSERT_TRUE(window);
    TQKavritDocumentModel& model = window->document().documentModel();
    TQSoup& soup = *model.textModel().soup();
    const auto index = TQIndex::indexWithSoupNameIndexDisplayAttributes(soup, nullptr, nullptr);
    model.textModel().addDocumentIndex(index);
    // Brings the view in line with the options by hand. An index exists now but has no record, so
    // there is nothing to mark yet.
    window->syncDocumentViewToViewOptions();
    EXPECT_FALSE(window->view().pagePositioningMap().sideMarksVisible()) << "an index without records";
    // No sync follows this call: adding the record must by itself reach the window, and through it
    // the page map that places the pages.
    index->addRecord(*TQIndexRecord::indexRecordWithSoup(soup));
    EXPECT_TRUE(window->sideMarksVisible());
    EXPECT_TRUE(window->view().pagePositioningMap().sideMarksVisible());
}

TEST_F(DocumentWindowSetup, ARevertAppliesTheSettingsAgainButKeepsTheFrame) {
    const QString file = copyOfGenerated(QStringLiteral("Revert.kavrit"));
    const auto window = openWindow(file);
    ASSERT_TRUE(window);
    perform(*window, TQCommandId::ToggleStory);
    ASSERT_TRUE(window->document().saveToPath(file));
    // Both changes come after the save, so the file holds an open story pane and neither of them.
    // The revert must undo the first and leave the second.
    perform(*window, TQCommandId::ToggleSidePane);
    window->setGeometry(30, 40, 700, 650);
    ASSERT_TRUE(window->document().revertToSaved());
    EXPECT_TRUE(window->split().auxVisible());
    EXPECT_EQ(window->auxHeader().selectedItemID(), QStringLiteral("story"));
    EXPECT_EQ(window->geometry(), QRect(30, 40, 700, 650));
    // The load event belongs to the first open; reading the file again for the revert doesn't
    // count as another.
    EXPECT_EQ(window->loadEventsPosted(), 1) << "no second load event";
}

TEST_F(DocumentWindowSetup, EscapeInFullScreenLeavesIt) {
    const auto window = openWindow(copyOfGenerated(QStringLiteral("FullScreen.kavrit")));
    ASSERT_TRUE(window);
    window->showFullScreen();
    ASSERT_TRUE(window->isFullScreen());
    // The cancel command is called directly on the document's commands, with no key event
    // involved. It has to find its way from the document to the window showing it.
    window->document().commands().cancel();
    EXPECT_FALSE(window->isFullScreen());
}

TEST_F(DocumentWindowSetup, ADictionaryWithoutOutlineSettingsKeepsTheSidePaneShownAndItsWidth) {
    const auto window = openWindow(copyOfGenerated(QStringLiteral("NoOutline.kavrit")));
    ASSERT_TRUE(window);
    TQKavritDocument& document = window->document();
    TQKavritDocumentModel& model = document.documentModel();
    // Taken before the settings below are changed, so the dictionary can't carry the open pane or
    // its width of 220.
    const Ref<Dictionary> dictionary = model.documentDictionary(nullptr, false);
    dictionary->removeObjectForKey(kDocumentDictOutlineSettingsKey);
    TQDocumentViewSettings settings = model.viewSettings();
    settings.outlineViewOpen = true;
    settings.outlineViewWidth = 220;
    // The settings were copied into a local, so the changes take effect only once they are handed
    // back to the model.
    model.setViewSettings(settings);
    // Wide enough for the pane next to the document: 220 and the document's minimum of 455 make
    // 675 of the 1000.
    window->setGeometry(0, 0, 1000, 800);
    Error error;
    ASSERT_TRUE(document.loadDocumentDictionary(*dictionary, nullptr, &error)) << error.text().toStdString();
    // With the outline entry missing, the values must come from the model's present settings and
    // not fall back to a closed pane or another width.
    EXPECT_TRUE(window->split().auxVisible());
    EXPECT_EQ(window->split().auxWidth(), 220);
}

}  // namespace
}  // namespace kavrit::documenttest
