// The document model over small documents, its owner a recording stand-in for the document: flows
// per burst of edits, undo bracketing, settings, the document dictionary, header overrides and
// length changes around the current position.

#include "controller/TQDocumentTrackChanges.h"
#include "controller/tests/DocumentModelTestSupport.h"

#include "editing/TQAttributesEditor.h"

#include "model/content/TQAnnotation.h"
#include "model/content/TQAuthorColor.h"
#include "model/content/TQChangeAuthor.h"
#include "model/content/TQSoup.h"
#include "model/content/TQStory.h"
#include "model/content/TQTextBox.h"
#include "model/content/TQTrackChangesDisplayMode.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/fileformat/TQKavritDocumentOpening.h"
#include "model/fileformat/TQKavritDocumentXMLArchiver.h"
#include "model/fileformat/TQLegacySelection.h"
#include "model/strings/TQTextLocationResolving.h"

#include "base/archive/TQPrintInfo.h"
#include "layout/TQNewPageModel.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/TQTriggersDisabled.h"

#include <QTemporaryDir>

#include <functional>

namespace kavrit {
namespace {

using modeltest::DocumentModel;

// ---- Triggers and flows

TEST_F(DocumentModel, NestedDisablesFlowOnceAtTheOutermostEnable) {
    add(QStringLiteral("Some body text to flow."));
    open();
    // The level goes to 3, so the edit can just mark a flow as due. The first two enables bring it
    // to 2 and 1 without a flow, and the third brings it to 0 and runs the one that is due.
    for (int i = 0; i < 3; ++i) documentModel->disableTriggers();
    mainString().insertCharactersAtOffset(QStringLiteral("abc"), 2);
    documentModel->enableTriggers();
    documentModel->enableTriggers();
    EXPECT_EQ(document.count(QStringLiteral("flow")), 0);
    documentModel->enableTriggers();
    EXPECT_EQ(document.count(QStringLiteral("flow")), 1);
    EXPECT_EQ(documentModel->triggerNestingLevel(), 0);
    // Three disables and three enables report the nesting once each; the flow itself adds no
    // report.
    EXPECT_EQ(document.count(QStringLiteral("nesting")), 6);

    document.log.clear();
    // With the level at 0 there is no enable to wait for, so the flow runs inside the insertion
    // and nothing is pending when it returns.
    mainString().insertCharactersAtOffset(QStringLiteral("d"), 2);
    EXPECT_EQ(document.count(QStringLiteral("flow")), 1) << "at level 0 before the edit returns";
    EXPECT_FALSE(documentModel->textFlowPending());
}

TEST_F(DocumentModel, ATypingBurstAndItsUndoFlowOnceEach) {
    add(QStringLiteral("Some body text to flow."));
    open();
    {
        // The guard holds the triggers for the whole burst, and its end at the closing brace runs
        // the one flow. Without it each key would flow by itself, three in all.
        const TQTriggersDisabled triggers(*documentModel);
        for (const char* key : {"x", "y", "z"})
            editor().mainFlowEditor().typeStringAtSelection(QString::fromUtf8(key), nullptr);
    }
    EXPECT_EQ(document.count(QStringLiteral("flow")), 1);
    // Ends the undo group, so the undo below takes back all three letters together.
    beat();
    document.log.clear();
    documentModel->undoManager().undo();
    // Taking out three insertions gives one flow as well, so the undo has to hold the triggers
    // while it works and let them go at its end.
    EXPECT_EQ(document.count(QStringLiteral("flow")), 1);
    // The letters were typed at the caret open() left at offset 0, so the text began with them
    // until the undo.
    EXPECT_TRUE(mainString().getString().startsWith(QStringLiteral("Some")));
    EXPECT_EQ(documentModel->triggerNestingLevel(), 0);
}

// A new line in the header flows the text once. When the header then needs more height than it
// has, the body's room changes and a second flow follows. Were that one allowed to ask for
// another, the header and the body could chase each other without end, so two is the limit.
TEST_F(DocumentModel, AHeaderThatGrowsWhileTypedInGivesOneNestedFlow) {
    addOddHooter(true, QStringLiteral("Head"));
    add(QStringLiteral("Body text"));
    open();
    ASSERT_TRUE(select(at(oddHeader(), TQTextLocationMakePlain(4))));
    int grown = 0;
    for (int line = 0; line < 6; ++line) {
        // Cleared for each line, so the bounds below hold for a single key and not for a sum over
        // the loop.
        document.log.clear();
        editor().hooterEditor().insertNewline();
        const int flows = document.count(QStringLiteral("flow"));
        EXPECT_GE(flows, 1);
        EXPECT_LE(flows, 2) << "never a third flow from the nested one";
        if (flows == 2) ++grown;
        beat();
    }
    // At least one of the six lines has to give the second flow, or the limit of two would have
    // been tested by lines that all fitted.
    EXPECT_GT(grown, 0) << "the header outgrew its height";
    // 20 is the height that addOddHooter gave the header.
    EXPECT_GT(editor().hooterAdaptor()->hooterHeight(), 20);
}

// The in-page overlay's drag: the group is kept open after every height and before every later
// one, over the beats between the mouse events, so the whole drag undoes in one step.
TEST_F(DocumentModel, AHeaderHeightDragKeptOpenUndoesInOneStep) {
    addOddHooter(true, QStringLiteral("Head"));
    add(QStringLiteral("Body text"));
    open();
    ASSERT_TRUE(select(at(oddHeader(), TQTextLocationMakePlain(4))));
    // Ends whatever group is open, so the undo at the end has the drag alone to take back.
    beat();
    // The adaptor is there because the caret is in the header; a selection elsewhere would give
    // none to drag.
    TQHooterAdaptor* hooter = editor().hooterAdaptor();
    ASSERT_TRUE(hooter);
    const double before = hooter->hooterHeight();
    for (const double height : {40.0, 45.0, 50.0}) {
        // The first height has no group before it to keep open; 45 and 50 join the one that 40
        // began.
        if (height != 40) documentModel->continueHooterHeightDrag();
        hooter->setHooterHeightAutoHeight(height, false);
        // Needed before the beat, which would otherwise end the group here and leave the next
        // height in a group of its own.
        documentModel->continueHooterHeightDrag();
        beat();
    }
    EXPECT_EQ(hooter->hooterHeight(), 50);
    // One undo goes from 50 back past 45 and 40. Had a beat split the drag, it would stop at an
    // earlier height of the drag instead.
    documentModel->undoManager().undo();
    EXPECT_EQ(hooter->hooterHeight(), before);
}

// The notifier the document answers sees each flow as one operation around its layout's phases.
TEST_F(DocumentModel, AFlowIsOneOperationOfTheDocumentsProgressNotifier) {
    // Records the order of the calls. Progress within a phase is left out, since how often it is
    // updated is no part of what is checked.
    struct Recording final : TQOperationProgressNotifier {
        QStringList events;
        void operationDidStart(const QString& text) override { events << QStringLiteral("start ") + text; }
        void operationDidFinish() override { events << QStringLiteral("finish"); }
        void phaseDidStart(const QString&) override { events << QStringLiteral("phase"); }
        void updatePhaseProgress(double) override {}
        void phaseDidFinish() override { events << QStringLiteral("phase done"); }
    } notifier;
    add(QStringLiteral("Body text"));
    open();
    // Set after open(), so the flow of the opening is not among the events.
    document.progress = &notifier;
    mainString().insertCharactersAtOffset(QStringLiteral("more "), 0);
    EXPECT_EQ(document.count(QStringLiteral("flow")), 1);
    EXPECT_EQ(notifier.events, (QStringList{QStringLiteral("start Document rendering"), QStringLiteral("phase"),
                                            QStringLiteral("phase done"), QStringLiteral("finish")}));
    // The notifier is a local and the document outlives it, so the pointer is taken back before
    // the test ends.
    document.progress = nullptr;
}

TEST_F(DocumentModel, AFlowThatKeepsThePageCountReportsNothing) {
    add(QStringLiteral("Body text"));
    open();
    mainString().insertCharactersAtOffset(QStringLiteral("more "), 0);
    // Shows that a flow did run; without one, the missing page-count report would prove nothing.
    EXPECT_EQ(document.count(QStringLiteral("flow")), 1);
    EXPECT_EQ(document.changes(TQDocumentModelChangePageCount), 0);
}

// The view is told of each flow's pages from the first the flow changed; the pages before it are
// the objects it was given last.
TEST_F(DocumentModel, APagePlanListenerHearsOfThePagesFromTheFirstTheFlowChanged) {
    // Eighty paragraphs give the four pages or more asked for below, so that a change near the end
    // has pages before it to keep.
    for (int i = 0; i < 80; ++i) add(QStringLiteral("A paragraph of body text long enough to wrap once or twice.\r"));
    open();
    // A copy of the Refs and not of bare pointers: the old pages stay alive, so a new page cannot
    // turn up at an old address and pass for the same one.
    const std::vector<Ref<TQPlannedPage>> before = document.pages;
    ASSERT_GE(before.size(), 4u);
    const auto typeAt = [&](std::uint64_t offset) {
        document.planChanges.clear();
        // Flows before it returns, since no triggers are disabled, so the report is there to be
        // read on the next line.
        mainString().insertCharactersAtOffset(QStringLiteral("x"), offset);
        EXPECT_EQ(document.planChanges.size(), 1u) << "one report a flow";
        // The fallback keeps back() off an empty list when the check above has failed.
        return document.planChanges.empty() ? TQPagePlanChange{} : document.planChanges.back();
    };

    // Close to the end of the text, so the pages before the last ones are unchanged and may be
    // taken over.
    const TQPagePlanChange late = typeAt(mainString().length() - 2);
    EXPECT_EQ(late.pageCount, document.pages.size());
    EXPECT_GT(late.firstChangedIndex, 0u) << "a key on the last page keeps the pages before it";
    EXPECT_LT(late.firstChangedIndex, document.pages.size());
    // Compares the objects themselves: below the first changed index the flow has to hand over the
    // very pages of the plan before, not equal new ones.
    for (std::uint64_t i = 0; i < late.firstChangedIndex; ++i)
        EXPECT_EQ(document.pages[i], before[i]) << "page " << i << " is the one reported before";

    // The change lies on page 0, so there is no earlier page to keep and the whole plan counts as
    // changed.
    EXPECT_EQ(typeAt(0).firstChangedIndex, 0u) << "a key on the first page";

    // A listener that comes late has no earlier pages to keep, so it gets the whole plan at once
    // with 0 as the first changed index, without waiting for a flow.
    modeltest::RecordingDocument later;
    documentModel->setPagePlanListener(&later);
    ASSERT_EQ(later.planChanges.size(), 1u) << "a listener set after a flow takes the last plan at once";
    EXPECT_EQ(later.planChanges[0].firstChangedIndex, 0u);
    EXPECT_EQ(later.pages, document.pages);
    // later is destroyed at the end of the test, before the model is, so the model has to be
    // pointed back at the fixture's document.
    documentModel->setPagePlanListener(&document);
}

TEST_F(DocumentModel, CitationsChangedWhileTheLiveBibliographyIsOffRescanOnceItIsOn) {
    add(QStringLiteral("Cited here: "));
    open();
    // The citation goes into the text while the live bibliography is off: the change is remembered
    // in citationsChanged() but asks for no rescan yet.
    mainString().insertAttributedCharactersOffset(*citation(QStringLiteral("[1]"))->modelString(*attributes()), 2);
    EXPECT_TRUE(documentModel->citationsChanged());
    EXPECT_EQ(document.count(QStringLiteral("rescan")), 0);
    documentModel->setLiveBibliographyOn(true);
    mainString().insertCharactersAtOffset(QStringLiteral("x"), 0);
    // The switch and the next edit together give one rescan for the citation put in earlier.
    EXPECT_EQ(document.count(QStringLiteral("rescan")), 1);
    mainString().insertCharactersAtOffset(QStringLiteral("y"), 0);
    // The log was not cleared, so this is the total: the rescan used up the remembered change, and
    // an edit without a citation asks for no more.
    EXPECT_EQ(document.count(QStringLiteral("rescan")), 1);
}

TEST_F(DocumentModel, AnotherDocumentsUndoLeavesTheTriggersAlone) {
    add(QStringLiteral("Body text"));
    open();
    // A second undo manager of its own, with a target and an empty action, enough for a real undo
    // that has nothing to do with this model.
    embedtest::NoSnapshots none;
    TQUndoManager other(&none, false);
    // Held in a Ref for the length of the test, because the undo is registered with a bare
    // pointer.
    Ref<Object> target = makeRef<Dictionary>();
    other.willChange()->registerUndoWithTarget(target.get(), [] {});
    other.idleBeat();
    other.undo();
    // A disable or an enable would have left a "nesting" entry. None means that the model did not
    // take the other manager's undo for its own.
    EXPECT_EQ(document.count(QStringLiteral("nesting")), 0);
    EXPECT_EQ(documentModel->triggerNestingLevel(), 0);
}

TEST_F(DocumentModel, AnUnbalancedEnableStaysAtLevelZero) {
    add(QStringLiteral("Body text"));
    open();
    // A build that checks invariants stops at the unbalanced call. The death test runs it in a
    // child process, so the model in this one is untouched.
    if constexpr (kTQCheckInvariants) {
        EXPECT_DEATH(documentModel->enableTriggers(), "Illigal disabling level");
    } else {
        documentModel->enableTriggers();
        // The level stays at 0 and does not become -1, where a later disable would bring it just
        // to 0 and hold nothing back.
        EXPECT_EQ(documentModel->triggerNestingLevel(), 0);
        mainString().insertCharactersAtOffset(QStringLiteral("x"), 0);
        EXPECT_EQ(document.count(QStringLiteral("flow")), 1);
    }
}

// ---- Settings

TEST_F(DocumentModel, ChangedStylesOrLanguagesFlowTheWholeTextOnce) {
    add(QStringLiteral("Body text"));
    open();
    for (const QString& name : {kTQStylesHasBeenModifiedNotification, TQTextLanguageDidChangeRendering}) {
        SCOPED_TRACE(name.toStdString());
        document.log.clear();
        // The notices go out through the default centre and not through the model, which has to be
        // listening there for both names.
        NotificationCenter::defaultCenter().postNotificationName(name);
        EXPECT_EQ(document.count(QStringLiteral("flow")), 1);
        // A style or a language can change the breaks of lines whose text is the same, so lines
        // kept from the last flow must not be used again.
        EXPECT_FALSE(documentModel->documentFlow().counters().usedLineCache);
    }
}

// A style is changed through TQModifyStyle twice, first on a copy outside the document's set and
// then on the set's own style. The call looks the same; belonging to the set is what makes it an
// edit that flows and can be undone.
TEST_F(DocumentModel, AStyleOfTheDocumentsSetChangedInPlaceIsAnUndoableEdit) {
    add(QStringLiteral("Body text"));
    open();
    const Ref<TQStyleSet> set = documentModel->textModel().styleSet();
    ASSERT_TRUE(set);
    ASSERT_FALSE(set->paragraphStyles().empty());
    TQStyle& style = *set->paragraphStyles().front();
    auto& paragraph = static_cast<TQParagraphStyle&>(style);
    const ObjectRef before = paragraph.attributeForKey(xml_alignment);
    const ObjectRef centred(TQParagraphAlignment::alignmentWithValue(2));
    // Makes sure that the new alignment is a real change, since setting the present value could
    // not show whether undo works.
    ASSERT_NE(before.get(), centred.get());
    UndoManager& undo = *documentModel->undoManager().undoManager();
    // Nothing is undoable after the load, so a later canUndo() speaks of the style change alone.
    ASSERT_FALSE(undo.canUndo());

    // A copy outside the set is no edit of the document.
    const Ref<TQStyle> outside = style.copyStyle(true);
    TQModifyStyle(nullptr, *outside, [&] {
        static_cast<TQParagraphStyle&>(*outside).setAttributeForKey(centred, xml_alignment);
        return true;
    });
    EXPECT_FALSE(undo.canUndo());

    document.log.clear();
    TQModifyStyle(nullptr, style, [&] {
        paragraph.setAttributeForKey(centred, xml_alignment);
        return true;
    });
    EXPECT_EQ(document.count(QStringLiteral("flow")), 1);
    // No beat has passed since the change, so its group is still open and is closed here before it
    // is asked about and undone.
    documentModel->undoManager().closeAllOpenGroups();
    ASSERT_TRUE(undo.canUndo());
    documentModel->undoManager().undo();
    // Compares the pointers: undo has to put back the same value object, and null if the style had
    // no alignment of its own.
    EXPECT_EQ(paragraph.attributeForKey(xml_alignment).get(), before.get());
    ASSERT_TRUE(undo.canRedo());
    documentModel->undoManager().redo();
    EXPECT_EQ(paragraph.attributeForKey(xml_alignment).get(), centred.get());
}

TEST_F(DocumentModel, OnlyAChangedInlineDisplayOfTheTextsStoryPointsFlowsAgain) {
    add(QStringLiteral("Body text"));
    // The soup and the story are made before open(), which hands both to the text model; made
    // later they would not be the text's own.
    soup = makeRef<TQSoup>();
    story = TQStory::storyWithSoup(*soup);
    open();
    const auto otherSoup = makeRef<TQSoup>();
    const Ref<const TQStory> otherStory = TQStory::storyWithSoup(*otherSoup);
    struct Case {
        const char* change;
        std::function<void()> make;
        int flows;
    };
    // The cases run in order on one document. The last one depends on the one before it: showing
    // the points inline again is a change because they were just shown apart.
    const Case cases[] = {
        {"another document's story", [&] { otherStory->setExpandStoryPointsInline(false); }, 0},
        {"another setting of the text's story", [&] { story->setShowStoryPointDetails(true); }, 0},
        {"the text's story points shown apart", [&] { story->setExpandStoryPointsInline(false); }, 1},
        {"and inline again", [&] { story->setExpandStoryPointsInline(true); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        document.log.clear();
        c.make();
        EXPECT_EQ(document.count(QStringLiteral("flow")), c.flows);
    }
}

// While changes are tracked with insertions hidden, an edit first shows them: the display
// switches, the hidden insertion comes back into the text, and the edit is made.
TEST_F(DocumentModel, AnEditWhileInsertionsAreHiddenShowsThemFirst) {
    add(QStringLiteral("Body text"));
    open();
    // Mode 1 tracks changes, as 0 is the mode with tracking off. From here on typed text is an
    // insertion that the display can hide.
    documentModel->trackChanges().setTrackChangesMode(1);
    ASSERT_TRUE(select(main(4)));
    editor().mainFlowEditor().typeStringAtSelection(QStringLiteral("NEW"), nullptr);
    beat();
    ASSERT_TRUE(mainString().getString().contains(QStringLiteral("NEW")));
    // Taken while the insertion is shown, to measure below how much the hiding removes.
    const std::uint64_t shownLength = mainString().length();
    documentModel->trackChanges().setTrackChangesDisplayMode(
        TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(0));
    ASSERT_FALSE(mainString().getString().contains(QStringLiteral("NEW")));
    // The caret after the insertion followed the rewrite.
    EXPECT_EQ(editor().currentDocumentTextRange()->fineRange(), (Range{7 - (shownLength - mainString().length()), 0}));

    document.log.clear();
    editor().mainFlowEditor().typeStringAtSelection(QStringLiteral("x"), nullptr);
    // The edit has switched the display from 0 to 1, the value that shows changes, and the owner
    // hears of the switch once.
    EXPECT_EQ(documentModel->trackChanges().displayMode()->value(), 1);
    EXPECT_EQ(document.changes(TQDocumentModelChangeTrackChangesDisplayMode), 1);
    EXPECT_TRUE(mainString().getString().contains(QStringLiteral("NEW")));
    EXPECT_TRUE(mainString().getString().contains(QStringLiteral("x")));
}

TEST_F(DocumentModel, SettingsReportTheirChanges) {
    add(QStringLiteral("Body text"));
    open();
    EXPECT_FALSE(documentModel->undoManager().undoManager()->canUndo()) << "nothing to undo after loading";
    // The next three calls set the values that a document without view options loads with: 100,
    // 0xFF000000 and 7. Setting a value that is already there is not reported.
    documentModel->setNominalZoomValue(100);
    documentModel->setDocumentViewOptions(0xFF000000);
    documentModel->setWindowViewOptions(7, TQWindowKind::normal);
    EXPECT_TRUE(document.log.isEmpty()) << "the current values set again";
    documentModel->setCompactViewMode(false);
    // The spread mode is set to its own present value and is reported all the same, unlike the
    // settings above.
    documentModel->setSpreadMode(documentModel->viewSettings().spreadMode);
    EXPECT_EQ(document.changes(TQDocumentModelChangeCompactView), 1);
    EXPECT_EQ(document.changes(TQDocumentModelChangeSpreadMode), 1);
    documentModel->setNominalZoomValue(150);
    EXPECT_EQ(document.changes(TQDocumentModelChangeZoom), 1);

    // The whole value: each reported field that changed, once; the panes' fields report nothing.
    document.log.clear();
    // Handing back the whole value unchanged is silent, and that covers the spread mode too, whose
    // own setter does report.
    documentModel->setViewSettings(documentModel->viewSettings());
    EXPECT_TRUE(document.log.isEmpty()) << "the same value";
    // Four fields change. The zoom and the window options are reported, in that order; the outline
    // width and the pane name are stored without a report.
    TQDocumentViewSettings settings = documentModel->viewSettings();
    settings.nominalZoomPercent = 200;
    settings.fullscreenWindowViewOptions = 3;
    settings.outlineViewWidth = 320;
    settings.auxPaneName = QStringLiteral("story");
    documentModel->setViewSettings(settings);
    EXPECT_EQ(document.log, (QStringList{QStringLiteral("change %1").arg(TQDocumentModelChangeZoom),
                                         QStringLiteral("change %1").arg(TQDocumentModelChangeWindowViewOptions)}));
    EXPECT_EQ(documentModel->viewSettings().outlineViewWidth, 320);
    EXPECT_EQ(documentModel->viewSettings().windowViewOptions(TQWindowKind::fullScreen), 3u);
}

TEST_F(DocumentModel, TheDrawingStateFollowsTablesAndTheirCells) {
    add(QStringLiteral("Body text"));
    open();
    // The calls follow the drawing from the outside in: the part, its container, the table, the
    // cell, then the cell's container.
    documentModel->willRenderDocumentPart(TQDocumentPart::mainColumnPart().get());
    documentModel->willRenderContainerWithRange({10, 40}, 4);
    documentModel->willRenderTableAtOffset(24);
    documentModel->willRenderTableCellOfIndex(2);
    // Inside a cell the container call fills tableCellRange and leaves containerRange at {10, 40}.
    // Its correction of 99 does not reach the table offset, which was worked out when the table
    // began: 24 - 4 = 20.
    documentModel->willRenderContainerWithRange({3, 5}, 99);
    // A reference, so the checks after didRenderTable and didRenderDocumentPart see the state as
    // those calls left it.
    const TQKavritDocumentModel::DrawingState& state = documentModel->drawingState();
    EXPECT_TRUE(state.inTable);
    EXPECT_EQ(state.tableOffset, 20u) << "less the container's offset correction";
    EXPECT_EQ(state.tableCellIndex, 2u);
    EXPECT_EQ(state.tableCellRange, (Range{3, 5}));
    EXPECT_EQ(state.containerRange, (Range{10, 40})) << "a cell's container is the cell's range";
    documentModel->didRenderTable();
    EXPECT_FALSE(state.inTable);
    // The outer container is still being drawn after its table, so its range has to outlast the
    // table.
    EXPECT_EQ(state.containerRange, (Range{10, 40}));
    documentModel->didRenderDocumentPart(nullptr);
    EXPECT_FALSE(state.part);
    EXPECT_EQ(documentModel->screenBackgroundColor().Blue, 1.0) << "white without a background colour";
}

// ---- The document dictionary

// The comments over the container drawn, in the main text and in a table cell's text.
TEST_F(DocumentModel, TheAnnotationLevelsAreThoseOfTheContainerBeingDrawn) {
    const auto comment = TQAnnotation::annotationWithAuthorTimeStampContent(
        nullptr, 0, AttributedString(QStringLiteral("remark") + embedtest::kEOT, attributes()));
    // The remark covers s alone. With "two" it starts after the two characters of "a " and is
    // three long, which gives the range {2, 3} expected below.
    const auto commented = [&](const QString& s) {
        auto t = makeRef<AttributedString>(styled(QStringLiteral("a ")));
        t->appendAttributedString(AttributedString(s, attributes({{kAnnotationsKey, makeRef<Set>(Set{comment})}})));
        t->appendAttributedString(styled(embedtest::kEOT));
        return t;
    };
    add(QStringLiteral("Body "));
    add(QStringLiteral("noted"), {{kAnnotationsKey, makeRef<Set>(Set{comment})}});
    add(QStringLiteral(" "));
    const std::uint64_t tableAt =
        addInline(*table({styledText(QStringLiteral("one")), commented(QStringLiteral("two"))}));
    add(QStringLiteral(" after"));
    open();
    documentModel->willRenderDocumentPart(TQDocumentPart::mainColumnPart().get());
    documentModel->willRenderContainerWithRange({0, 11}, 0);
    // "Body " is five characters and "noted" five more, so the remark covers {5, 5} of the
    // container {0, 11}.
    EXPECT_EQ(documentModel->annotationLevelsForObject(nullptr), (std::vector<Range>{{5, 5}}));
    // From here the ranges count from the start of the cell's own text. The remark in the main
    // text must not show up, although its offsets would fit a container too.
    documentModel->willRenderTableAtOffset(tableAt);
    documentModel->willRenderTableCellOfIndex(1);
    documentModel->willRenderContainerWithRange({0, 5}, 0);
    EXPECT_EQ(documentModel->annotationLevelsForObject(nullptr), (std::vector<Range>{{2, 3}}));
    documentModel->didRenderTable();
    documentModel->didRenderDocumentPart(nullptr);
    // With the table and the part ended, there is no text left to look for remarks in.
    EXPECT_TRUE(documentModel->annotationLevelsForObject(nullptr).empty()) << "no part, no text";
}

TEST_F(DocumentModel, AnAuthorsColourIsAnsweredWhileTheDisplayShowsItsChanges) {
    add(QStringLiteral("Body text"));
    open();
    // Tracking gives the document a change author with a colour, the one the cases ask for.
    documentModel->trackChanges().setTrackChangesMode(1);
    const Ref<const TQChangeAuthor> author = documentModel->trackChanges().changeAuthor();
    ASSERT_TRUE(author && author->color());
    const TQRGBAColor canonic = author->color()->cannonicColor();
    struct Case {
        const char* name;
        std::int32_t display;
        bool markupVisible;
        std::uint64_t authorID;
        bool answered;
    };
    // A colour comes back if three things hold: the display is 1 or 3, the author's markup is
    // visible, and the ID belongs to an author of the document. The last four cases each break one
    // of them.
    const Case cases[] = {
        {"changes shown", 1, true, author->authorID(), true},
        {"changes shown with deletions hidden", 3, true, author->authorID(), true},
        {"insertions hidden", 0, true, author->authorID(), false},
        {"the original", 2, true, author->authorID(), false},
        {"the author's markup hidden", 1, false, author->authorID(), false},
        {"an unknown author", 1, true, author->authorID() + 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        documentModel->trackChanges().setTrackChangesDisplayMode(
            TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(c.display));
        // Set in each case, so the case with hidden markup does not carry over into the next.
        author->setMarkupVisible(c.markupVisible);
        // Starts as a grey that is neither answer, so the checks show that the colour is written
        // in both outcomes: the author's when there is one, the default colour when not.
        TQRGBColor color{0.5, 0.5, 0.5};
        EXPECT_EQ(documentModel->getChangesAuthorColorForID(&color, c.authorID), c.answered);
        const TQRGBColor expected = c.answered ? TQRGBColor{canonic.Red, canonic.Green, canonic.Blue} : TQRGBColor{};
        EXPECT_EQ(color.Red, expected.Red);
        EXPECT_EQ(color.Green, expected.Green);
        EXPECT_EQ(color.Blue, expected.Blue);
        // A caller that wants just the yes or no may pass null for the colour.
        EXPECT_EQ(documentModel->getChangesAuthorColorForID(nullptr, c.authorID), c.answered);
    }
}

// Each case opens a new document, brings it into some state, saves it to disk and looks at a
// second model made from the file. before works on the open document; check gets the fixture, the
// dictionary as read back and the second model.
TEST_F(DocumentModel, TheDocumentDictionarySavesAndLoads) {
    struct Case {
        const char* name;
        std::function<void(DocumentModel&)> before;
        std::function<void(DocumentModel&, const Dictionary& saved, TQKavritDocumentModel& read)> check;
    };
    // Looks at the kind of part and the offset in the part's own text. The parts themselves cannot
    // be compared, since a note read from disk is another object than the one that was saved.
    const auto selectionIs = [](TQKavritDocumentModel& read, std::int32_t partType, std::uint64_t offset) {
        const Ref<const TQDocumentTextRange>& s = read.initialSelection();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->documentPart()->type(), partType);
        EXPECT_EQ(s->rootOffset(), offset);
    };
    const Case cases[] = {
        {"the caret in a header saves the main text's start",
         [](DocumentModel& t) { ASSERT_TRUE(t.select(t.at(oddHeader(), TQTextLocationMakePlain(2)))); },
         [&](DocumentModel&, const Dictionary&, TQKavritDocumentModel& read) { selectionIs(read, kDP_MainColumn, 0); }},
        {"the caret in a floating element saves the main text's start",
         [](DocumentModel& t) {
             ASSERT_TRUE(
                 t.select(t.at(TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(0, QStringLiteral("f")),
                               TQTextLocationMakePlain(0))));
         },
         [&](DocumentModel&, const Dictionary&, TQKavritDocumentModel& read) { selectionIs(read, kDP_MainColumn, 0); }},
        {"a caret in the main text stays", [](DocumentModel& t) { ASSERT_TRUE(t.select(main(5, 2))); },
         [&](DocumentModel&, const Dictionary&, TQKavritDocumentModel& read) {
             selectionIs(read, kDP_MainColumn, 5);
             // The length is saved too, so a selection does not shrink to a caret.
             EXPECT_EQ(read.initialSelection()->fineRange(), (Range{5, 2}));
         }},
        {"a caret in a citation of the main text saves at the citation",
         [](DocumentModel& t) {
             // The caret stands at 1 inside the citation. What is saved is the citation's own
             // place in the main text; the offset within it is dropped.
             ASSERT_TRUE(t.select(t.at(TQDocumentPart::mainColumnPart(),
                                       TQTextLocationMakeByMakingInline(TQInlineLocationType::Citation, 1,
                                                                        TQTextLocationMakePlain(t.citationAt)))));
         },
         [&](DocumentModel& t, const Dictionary&, TQKavritDocumentModel& read) {
             selectionIs(read, kDP_MainColumn, t.citationAt);
         }},
        {"a caret in a text box of the main text saves at the box",
         [](DocumentModel& t) {
             // As with the citation: the 2 inside the box is dropped and the box's own offset is
             // saved.
             ASSERT_TRUE(t.select(t.at(TQDocumentPart::mainColumnPart(),
                                       TQTextLocationMakeByMakingInline(TQInlineLocationType::TextBox, 2,
                                                                        TQTextLocationMakePlain(t.textBoxAt)))));
         },
         [&](DocumentModel& t, const Dictionary&, TQKavritDocumentModel& read) {
             selectionIs(read, kDP_MainColumn, t.textBoxAt);
         }},
        {"a caret in a note stays in the note",
         [](DocumentModel& t) {
             ASSERT_TRUE(t.select(t.at(TQDocumentPart::documentPartWithNote(t.note), TQTextLocationMakePlain(3))));
         },
         [&](DocumentModel&, const Dictionary&, TQKavritDocumentModel& read) { selectionIs(read, kDP_Note, 3); }},
        {"zoom 2.0 reads back", [](DocumentModel& t) { t.documentModel->setNominalZoomValue(2.0); },
         [](DocumentModel&, const Dictionary&, TQKavritDocumentModel& read) {
             // The value is a percentage, so 2.0 has to come back as two percent and not be taken
             // for a factor of two.
             EXPECT_EQ(read.viewSettings().nominalZoomPercent, 2.0);
         }},
        {"zoom 137.5 reads back", [](DocumentModel& t) { t.documentModel->setNominalZoomValue(137.5); },
         [](DocumentModel&, const Dictionary&, TQKavritDocumentModel& read) {
             EXPECT_EQ(read.viewSettings().nominalZoomPercent, 137.5);
         }},
        {"track changes off writes no track-changes entry", [](DocumentModel&) {},
         [](DocumentModel&, const Dictionary& saved, TQKavritDocumentModel& read) {
             // With tracking off there is no entry at all, and a model that finds none has to
             // arrive at the same state by itself: mode 0, display 1 and no authors.
             EXPECT_FALSE(saved.containsKey(kDocumentDictTrackChangesKey));
             EXPECT_EQ(read.trackChanges().trackChangesMode(), 0);
             EXPECT_EQ(read.trackChanges().displayMode()->value(), 1);
             EXPECT_TRUE(read.trackChanges().changeAuthors().empty());
         }},
        {"a save leaves the text and the undo stack as they were",
         [](DocumentModel& t) {
             t.editor().mainFlowEditor().typeStringAtSelection(QStringLiteral("q"), nullptr);
             t.beat();
         },
         [](DocumentModel& t, const Dictionary&, TQKavritDocumentModel& read) {
             const QString live = t.mainString().getString();
             EXPECT_EQ(live, read.textWrapper().getString());
             // The save must leave none of these three characters behind in the text being edited.
             EXPECT_FALSE(live.contains(QChar(0xF300)) || live.contains(QChar(0xF301)) || live.contains(QChar(0xF302)));
             EXPECT_TRUE(t.documentModel->undoManager().undoManager()->canUndo());
             // One undo takes back the typed letter and leaves the stack empty, so saving has not
             // added a step of its own.
             t.documentModel->undoManager().undo();
             EXPECT_FALSE(t.documentModel->undoManager().undoManager()->canUndo()) << "the typing, nothing else";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The string and the attributes still hold the last case's text, its end and its header,
        // so each round starts from empty ones and puts the section and page styles back.
        text = AttributedString();
        pageAttributes = Dictionary::make();
        documentAttributes();
        // Comes before the first add(), so that the whole text carries the header.
        addOddHooter(true, QStringLiteral("Head"));
        add(QStringLiteral("Body text "));
        note = TQNote::noteWithTextStream(*styledText(QStringLiteral("A note.")), footnotes);
        addInline(*note);
        add(QStringLiteral(" and "));
        citationAt = addInline(*citation(QStringLiteral("[1]")));
        add(QStringLiteral(" more "));
        textBoxAt = addInline(*TQTextBox::textBoxWithText(styled(QStringLiteral("Boxed")), MakeSize(60, 20)));
        add(QStringLiteral("."));
        open();
        c.before(*this);
        const Ref<Dictionary> saved = savedAndRead();
        ASSERT_TRUE(saved);
        const Ref<TQKavritDocumentModel> read = reopened(*saved);
        c.check(*this, *saved, *read);
        documentModel = nullptr;
    }
}

TEST_F(DocumentModel, ADictionaryWithoutViewOptionsTakesTheViewDefaults) {
    add(QStringLiteral("Body text"));
    open();
    // Moves the four settings away from their defaults, so the checks can tell a reset from values
    // left alone.
    documentModel->setNominalZoomValue(250);
    documentModel->setWindowViewOptions(1, TQWindowKind::normal);
    documentModel->setWindowViewOptions(3, TQWindowKind::fullScreen);
    documentModel->setDocumentViewOptions(5);
    // Loads into the same model again, with a dictionary that holds no view options. What is
    // missing has to go back to its default and must not keep the value from before the load.
    ASSERT_TRUE(documentModel->loadDocumentDictionary(*dictionary, nullptr));
    EXPECT_EQ(documentModel->viewSettings().windowViewOptions(TQWindowKind::normal), 7u);
    EXPECT_EQ(documentModel->viewSettings().windowViewOptions(TQWindowKind::fullScreen), 0u);
    EXPECT_EQ(documentModel->documentViewOptions(), 0xFF000000u);
    EXPECT_EQ(documentModel->viewSettings().nominalZoomPercent, 100.0);
    EXPECT_FALSE(documentModel->undoManager().undoManager()->canUndo());
    // A dictionary without a text model is refused with false.
    EXPECT_FALSE(documentModel->loadDocumentDictionary(Dictionary(), nullptr)) << "no text model";
}

// Texts of encoded version 3 or less held no margins: they take the setup's at load, in the
// orientation of the print settings; an older document's selection comes under "new-selection".
TEST_F(DocumentModel, AnOlderDocumentTakesUpTheSetupsMarginsAndItsSelection) {
    // Returns a bare pointer into the model's text, which keeps the attribute alive: good for as
    // long as that model is there and its text unchanged. Null means that the text holds no
    // margins at its start.
    const auto margins = [](const TQKavritDocumentModel& model) {
        return objectCast<const TQPageMarginsAndOrientation>(
            model.textWrapper().attributedString().attributeAtIndex(kMarginsAndOrientationOverride, 0).get());
    };
    const auto selection = [](std::uint64_t anchor, std::uint64_t end) {
        auto d = Dictionary::make();
        d->setObjectForKey(Number::withUInt(anchor), kLegacySelectionAnchorKey);
        d->setObjectForKey(Number::withUInt(end), kLegacySelectionEndingKey);
        return d;
    };
    struct Case {
        std::uint64_t version;
        bool converted;
    };
    // 3 is the highest version that gets the setup's margins; the current version stands for texts
    // that keep what they have.
    for (const Case c : {Case{3, true}, Case{TQTextModel::kCurrentVersion, false}}) {
        SCOPED_TRACE(c.version);
        text = AttributedString();
        pageAttributes = Dictionary::make();
        documentAttributes();
        add(QStringLiteral("Body text of a document"));
        open(c.version);
        EXPECT_EQ(margins(*documentModel) != nullptr, c.converted);

        // Added to the dictionary after the first load, so the landscape orientation can show up
        // just in the model opened next.
        TQPrintInfo::Settings landscape = TQPrintInfo::defaultPrintInfo()->settings();
        landscape.orientation = TQPrintInfo::Orientation::Landscape;
        dictionary->setObjectForKey(TQPrintInfo::withSettings(landscape), kDocumentDictPrintInfoKey);
        // The anchor lies behind the end, as in a selection made backwards. It loads as the range
        // from the smaller offset, 4, with the length 9 - 4 = 5.
        dictionary->setObjectForKey(selection(9, 4), kDocumentDictNewSelectionKey);
        const Ref<TQKavritDocumentModel> read = reopened(*dictionary);
        ASSERT_EQ(margins(*read) != nullptr, c.converted);
        if (c.converted) EXPECT_TRUE(margins(*read)->landscapeOrientation());
        EXPECT_EQ(read->initialSelection()->fineRange(), (Range{4, 5}));
        // The text has 23 characters before its end, so an anchor of 900 cannot be kept and the
        // caret goes to the start.
        dictionary->setObjectForKey(selection(900, 4), kDocumentDictNewSelectionKey);
        EXPECT_EQ(reopened(*dictionary)->initialSelection()->fineRange(), (Range{0, 0})) << "outside the text";
        documentModel = nullptr;
    }
}

TEST_F(DocumentModel, LoadedValuesOutsideTheirRangeAreMended) {
    add(QStringLiteral("Body text"));
    open();
    auto view = Dictionary::make();
    // The zoom is far beyond what a view can use; loading succeeds and brings it down to 1600 or
    // less.
    view->setObjectForKey(Number::withDouble(1e9), kViewZoomKey);
    dictionary->setObjectForKey(view, kDocumentDictViewOptionsKey);
    dictionary->setObjectForKey(ObjectRef(TQDocumentPart::mainColumnPart()), kDocumentDictSelectionDocumentPartKey);
    // Three characters from offset 500 on, in a text of nine characters and its end. The load
    // still succeeds, with the caret at the start in place of the range.
    dictionary->setObjectForKey(
        dataWithDocumentSelectionRange(TQTextLocationRangeMake(3, TQTextLocationMakePlain(500))),
        kDocumentDictSelectionRangeKey);
    ASSERT_TRUE(documentModel->loadDocumentDictionary(*dictionary, nullptr));
    EXPECT_LE(documentModel->viewSettings().nominalZoomPercent, 1600.0);
    EXPECT_EQ(documentModel->initialSelection()->fineRange(), (Range{0, 0}));
}

// ---- Header and footer overrides

TEST_F(DocumentModel, AnEditedFootersStringIsItsCopyAndTheFlowLaysTheCopyOut) {
    addOddHooter(false, QStringLiteral("Foot"));
    add(QStringLiteral("Body text long enough to hold the start of another page range."));
    open();
    ASSERT_TRUE(select(at(oddFooter(), TQTextLocationMakePlain(0))));
    // The typing changes the editor's copy of the footer. The next two checks ask for the same
    // footer under two page range starts: 0 is the one being edited and gives the copy, 40 gives
    // the text as stored.
    editor().hooterEditor().typeStringAtSelection(QStringLiteral("New "), nullptr);
    EXPECT_TRUE(editor().stringForDocumentPart(*oddFooter())->string().startsWith(QStringLiteral("New Foot")));
    EXPECT_TRUE(editor().stringForDocumentPart(*oddFooter(40))->string().startsWith(QStringLiteral("Foot")))
        << "the same footer of another page range: the stored text";
    ASSERT_FALSE(document.pages.empty());
    // The plan of the flow that the typing caused: page 0 carries the copy as its override, so the
    // page shows the new text before it is written back.
    const TQNewPageModel& page = *document.pages[0]->pageModel();
    ASSERT_TRUE(page.hasFooterOverride());
    EXPECT_TRUE(page.hooterOverride()->string().startsWith(QStringLiteral("New Foot")));
    EXPECT_EQ(editor().getOverridingHooter().height, editor().hooterAdaptor()->hooterHeight());
    EXPECT_FALSE(editor().stringForDocumentPart(
        *TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(0, QStringLiteral("f"))))
        << "nothing, and logged";
}

TEST_F(DocumentModel, AHeaderNotEditedHasAStringModelOnlyAsAWriteThroughTemporary) {
    addOddHooter(true, QStringLiteral("Head"));
    add(QStringLiteral("Body"));
    open();
    // With false, the call makes no string model for a header that nobody edits and returns none.
    EXPECT_FALSE(editor().textWrapperForDocumentPart(*oddHeader(), false).wrapper);
    const TQMultipartEditor::PartTextWrapper temporary = editor().textWrapperForDocumentPart(*oddHeader(), true);
    ASSERT_TRUE(temporary.wrapper && temporary.writer);
    // The edit goes through to the stored header at once: the check below finds it in the main
    // text's attribute while temporary is still alive.
    temporary.wrapper->insertCharactersAtOffset(QStringLiteral("New "), 0);
    const auto* stored = objectCast<const AttributedString>(
        mainString().attributedString().attributeAtIndex(kOddHeaderTextOverride, 0).get());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->string().startsWith(QStringLiteral("New Head")));
    // While the header is edited, its string model is the editor's copy.
    ASSERT_TRUE(select(at(oddHeader(), TQTextLocationMakePlain(0))));
    // The same call with false now has an answer, because the header being edited has a string
    // model already; the addresses show that it is the adaptor's own and not a copy.
    EXPECT_EQ(editor().textWrapperForDocumentPart(*oddHeader(), false).wrapper.get(),
              &editor().hooterAdaptor()->textWrapper());
}

TEST_F(DocumentModel, ASaveWritesAnEditedHeaderFirstAndTheCaretStays) {
    addOddHooter(true, QStringLiteral("Head"));
    add(QStringLiteral("Body text"));
    open();
    ASSERT_TRUE(select(at(oddHeader(), TQTextLocationMakePlain(0))));
    editor().hooterEditor().typeStringAtSelection(QStringLiteral("Z"), nullptr);
    // Puts the editor's copy into the header attribute of the main text, where the saved document
    // is looked at below. With false the header stays under edit, as the last check shows.
    editor().flushDocumentPartOverride(false);
    const Ref<Dictionary> saved = savedAndRead();
    ASSERT_TRUE(saved);
    const Ref<TQKavritDocumentModel> read = reopened(*saved);
    const auto* header = objectCast<const AttributedString>(
        read->textWrapper().attributedString().attributeAtIndex(kOddHeaderTextOverride, 0).get());
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->string().startsWith(QStringLiteral("ZHead")));
    EXPECT_TRUE(editor().currentDocumentTextRange()->documentPart()->isHooterType());
}

TEST_F(DocumentModel, TheInlineLimitIsAThirdInAHeaderAndHalfInANote) {
    addOddHooter(true, QStringLiteral("Head"));
    add(QStringLiteral("Body "));
    note = TQNote::noteWithTextStream(*styledText(QStringLiteral("A note.")), footnotes);
    addInline(*note);
    add(QStringLiteral(" end."));
    open();
    // The height of the first page's content is what the limits are parts of. For a height of 300
    // they would be 300 in the main text, 100 in the header and 150 in the note.
    const double content = document.getRenderedPageWithIndex(0)->contentBounds().size.height;
    ASSERT_GT(content, 0);
    EXPECT_DOUBLE_EQ(documentModel->limitingSizeForInlineObjectForMultipartEditor(editor()).height, content);
    ASSERT_TRUE(select(at(oddHeader(), TQTextLocationMakePlain(1))));
    EXPECT_DOUBLE_EQ(documentModel->limitingSizeForInlineObjectForMultipartEditor(editor()).height, content / 3);
    ASSERT_TRUE(select(at(TQDocumentPart::documentPartWithNote(note), TQTextLocationMakePlain(1))));
    EXPECT_DOUBLE_EQ(documentModel->limitingSizeForInlineObjectForMultipartEditor(editor()).height, content / 2);
}

// ---- Length changes around the current position

TEST_F(DocumentModel, ANoticeThatDoesNotMoveTheReferencePointRebindsNothing) {
    add(QStringLiteral("Body text that is long enough"));
    open();
    ASSERT_TRUE(select(main(3, 2)));
    document.log.clear();
    // Just the notice is sent, without an edit. The change at 20 lies behind the selection, which
    // covers 3 and 4, so the selection stays and is not reported again.
    editor().elementLengthChangedAtTextLocationRangeDelta(*main(20, 1), 4);
    EXPECT_EQ(editor().currentDocumentTextRange()->fineRange(), (Range{3, 2}));
    EXPECT_FALSE(document.log.contains(QStringLiteral("selection")));
    editor().elementLengthChangedAtTextLocationRangeDelta(*main(0, 1), 4);
    // Four characters more at offset 0 push the start from 3 to 7; the length stays 2.
    EXPECT_EQ(editor().currentDocumentTextRange()->fineRange(), (Range{7, 2})) << "a change before it moves it";
}

TEST_F(DocumentModel, InsertingBeforeATableKeepsTheCaretsOffsetInTheEditedCell) {
    add(QStringLiteral("Body "));
    const std::uint64_t tableAt =
        addInline(*table({styledText(QStringLiteral("one")), styledText(QStringLiteral("two"))}));
    add(QStringLiteral(" after"));
    open();
    // The caret is at offset 2 in the text of cell 1, so its place has three parts: the table's
    // offset, the cell and the offset in the cell.
    ASSERT_TRUE(select(at(TQDocumentPart::mainColumnPart(), TQTextLocationMakeTableCell(tableAt, 1, 2))));
    ASSERT_TRUE(editor().isEditingTableCell());
    mainString().insertCharactersAtOffset(QStringLiteral("abc"), 0);
    // The insertion and the notice are separate steps. The table comes out moved by 3 and not by
    // 6, so the position is moved once for the two together.
    editor().elementLengthChangedAtTextLocationRangeDelta(*main(0, 0), 3);
    const Ref<const TQDocumentTextRange> now = editor().currentDocumentTextRange();
    EXPECT_EQ(now->tableOffset(), tableAt + 3);
    EXPECT_EQ(now->cellIndex(), 1u);
    // An offset in the cell counts from the cell's own start, so text put before the table leaves
    // it alone.
    EXPECT_EQ(now->fineRange().location, 2u);
}

TEST_F(DocumentModel, InsertingBeforeAnEditedTableMovesTheTableAdaptor) {
    add(QStringLiteral("Body "));
    const std::uint64_t tableAt =
        addInline(*table({styledText(QStringLiteral("one")), styledText(QStringLiteral("two"))}));
    add(QStringLiteral(" after"));
    open();
    ASSERT_TRUE(
        select(at(TQDocumentPart::mainColumnPart(),
                  TQTextLocationMakeByMakingInline(TQInlineLocationType::Table, 0, TQTextLocationMakePlain(tableAt)))));
    ASSERT_TRUE(editor().isEditingTable());
    // Copied before the edit, so the check below compares the moved range with the old numbers.
    const Range before = editor().tableModelAdapter()->tableDocumentTextRange()->fineRange();
    mainString().insertCharactersAtOffset(QStringLiteral("abc"), 0);
    editor().elementLengthChangedAtTextLocationRangeDelta(*main(0, 0), 3);
    EXPECT_EQ(editor().tableModelAdapter()->tableDocumentTextRange()->fineRange(),
              (Range{before.location + 3, before.length}));
    EXPECT_TRUE(editor().isEditingTable());
}

TEST_F(DocumentModel, InsertingBeforeAnEditedInlineElementMovesItsAdaptor) {
    add(QStringLiteral("Body "));
    const std::uint64_t boxAt =
        addInline(*TQTextBox::textBoxWithText(styled(QStringLiteral("Boxed")), MakeSize(60, 20)));
    add(QStringLiteral(" after"));
    open();
    // Selected as an inline element, the box gets an adaptor that remembers its own location
    // beside the editor's current position.
    ASSERT_TRUE(select(
        at(TQDocumentPart::mainColumnPart(),
           TQTextLocationMakeByMakingInline(TQInlineLocationType::InlineElement, 0, TQTextLocationMakePlain(boxAt)))));
    ASSERT_TRUE(editor().inlineAdaptor());
    mainString().insertCharactersAtOffset(QStringLiteral("abc"), 0);
    editor().elementLengthChangedAtTextLocationRangeDelta(*main(0, 0), 3);
    // Both places have to move by 3. If the adaptor's stayed behind, it would point at the
    // character three before the box while the position was right.
    EXPECT_EQ(TQTextLocationRootOffset(editor().inlineAdaptor()->inlineElementTextLocation()), boxAt + 3);
    EXPECT_EQ(editor().currentDocumentTextRange()->rootOffset(), boxAt + 3);
}

// A rewrite of the whole text that moves a note and makes a new note object of it: the proxy
// taken before finds the note at its moved character and the note editor edits the new object.
TEST_F(DocumentModel, AProxyBindsTheNoteEditorToTheNoteFoundAtItsMovedCharacter) {
    add(QStringLiteral("Body "));
    note = TQNote::noteWithTextStream(*styledText(QStringLiteral("A note.")), footnotes);
    const std::uint64_t noteAt = addInline(*note);
    add(QStringLiteral(" end."));
    open();
    ASSERT_TRUE(select(at(TQDocumentPart::documentPartWithNote(note), TQTextLocationMakePlain(2))));
    // Taken before the text changes, while the note can still be found. The proxy holds the note's
    // character, {noteAt, 1}, as its anchor.
    TQLengthChangeProxy proxy = editor().getLengthChangeProxy();
    ASSERT_TRUE(proxy.noteAnchor);
    EXPECT_EQ(proxy.noteAnchor->fineRange(), (Range{noteAt, 1}));

    {
        // Held over the whole rewrite, so no flow runs while the old note is out and the new one
        // not yet in.
        const TQTriggersDisabled triggers(*documentModel);
        mainString().insertCharactersAtOffset(QStringLiteral("abc"), 0);
        // The proxy is told and not the editor: its anchor moves to noteAt + 3, and the editor
        // keeps its place until the proxy is applied.
        proxy.elementLengthChangedAtTextLocationRangeDelta(*main(0, 0), 3);
        const Ref<TQNote> replacement = TQNote::noteWithTextStream(*styledText(QStringLiteral("A note.")), footnotes);
        // The new note goes in where the old one came out, one character for one, so the proxy
        // needs no further notice.
        mainString().removeCharactersInRange({noteAt + 3, 1});
        mainString().insertAttributedCharactersOffset(*replacement->modelString(*attributes()), noteAt + 3);
        // Applied before the triggers are let go, so that the editor is on the new note by the
        // time the flow runs.
        editor().applyLengthChangeProxy(proxy);
    }

    const Ref<const TQNote> now =
        noteAtTextLocation(mainString().attributedString(), TQTextLocationMakePlain(noteAt + 3));
    ASSERT_TRUE(now);
    // Makes sure that the rewrite did put another object there; with the old one, the checks below
    // would hold without any rebinding.
    ASSERT_NE(now, note);
    EXPECT_TRUE(editor().isEditingNote());
    EXPECT_EQ(editor().currentNote(), now);
    const auto* editing = dynamic_cast<const TQNoteEditingImp*>(now.get());
    ASSERT_TRUE(editing);
    // The note editor works on the string of the new note itself. The cast is needed because the
    // lookup returns a const note.
    EXPECT_EQ(editor().noteEditor().stringModel(), &const_cast<TQNoteEditingImp*>(editing)->tqStringWrapper());
    // The offset counts within the note, whose text is the same in both objects, so the caret
    // stays at 2 although the note moved by 3.
    EXPECT_EQ(editor().currentDocumentTextRange()->fineRange(), (Range{2, 0}));
}

}  // namespace
}  // namespace kavrit
