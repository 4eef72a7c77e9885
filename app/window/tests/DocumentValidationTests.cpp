// Menu and toolbar validation: a read-only document, the track-changes titles, deleting comments,
// the table of contents, check marks of full screen, invisibles and side panes, accepting a tracked
// change, saving style changes, and menus validated through the command registry.

#include "controller/TQDocumentFloaters.h"
#include "controller/TQDocumentTrackChanges.h"

#include "DocumentTestSupport.h"

#include "app/window/TQDocumentCommandMenus.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentValidation.h"
#include "app/window/TQShowMenu.h"

#include "app/testing/TestWindows.h"

#include "editing/TQAttributesTargets.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/strings/TQAnnotationLocation.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <QCoreApplication>
#include <QMenu>

namespace kavrit::documenttest {
namespace {

// Puts a document into a known state and compares the enabling, titles and check marks its
// validation answers with. Most tests ask through the fixture's menu helper, which supplies a
// generic rule of its own; the last two go through the document's commands and through a command
// registry, to cover the path a menu takes. The answer is asked for again after each change of
// selection, editing lock, track-changes mode or view options. The check-mark test replaces the
// window's answers with a plain object whose fields it sets, so it needs no real switch to full
// screen.
class FakeWindowState final : public TQDocumentValidationWindow {
public:
    bool fullScreen = false;
    // Tells the platform's full screen, when true, from the window's own mode; the test relies on
    // it only while fullScreen is true.
    bool system = true;
    // Identifier of the open side pane, such as "index"; empty stands for no pane.
    QString sidePaneItem;
    bool inFullscreenMode() const override { return fullScreen; }
    bool systemFullScreen() const override { return system; }
    QString visibleSidePaneItem() const override { return sidePaneItem; }
};

class DocumentValidation : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        window = openWindow(copyOfGenerated(QStringLiteral("Validation.kavrit")));
        ASSERT_TRUE(window);
    }
    TQKavritDocument& document() { return window->document(); }
    TQKavritDocumentModel& model() { return document().documentModel(); }
    TQDocumentValidation& validation() { return document().validation(); }
    // The table's answer with a generic rule that enables.
    TQCommandValidation menu(TQCommandId command, bool genericEnabled = true) {
        // The rule passed here is for rows that do not decide the enabling themselves. With
        // genericEnabled true a disabled answer must come from the table; with false the test can
        // see whether a row left the decision to the rule.
        return validation().validateMenuItem(
            command, [genericEnabled] { return TQCommandValidation{.enabled = genericEnabled}; });
    }
    // A length of 0 places a caret. A failed ASSERT leaves only this helper and not the calling
    // test, which would go on with the earlier selection.
    void selectMain(std::uint64_t offset, std::uint64_t length = 0) {
        ASSERT_TRUE(
            model().selectDocumentTextRange(TQDocumentTextRange::plainRange(Range{offset, length}).get(), 0, false));
    }
    // Attaches a comment to the first four characters. The text typed next goes into the comment,
    // because AddAnnotation moves the editing there; the last step brings a bare caret back to the
    // main text, past those four characters.
    void addComment() {
        selectMain(0, 4);
        ASSERT_TRUE(document().commands().canInsertAnnotation());
        document().commands().performCommand(TQCommandId::AddAnnotation);
        type(document(), QStringLiteral("note"));
        selectMain(6);
    }

    std::unique_ptr<TQKavritDocumentWindow> window;
};

TEST_F(DocumentValidation, AReadOnlyDocumentKeepsExportsViewAndNavigationAndDisablesEveryInsertion) {
    // The comment and the tracking mode are preconditions of the table below: without a comment
    // GoToNextAnnotation would be disabled, and in mode 0 so would NextChange and
    // PauseTrackingChanges. The caret that addComment leaves also keeps InsertTOC enabled.
    addComment();
    model().trackChanges().setTrackChangesMode(1);
    // Holds the expected enabling before and after blockEditing. The editable column is true in
    // every row, so a false in the other one can only come from the lock.
    struct Case {
        TQCommandId command;
        bool editable;
        bool readOnly;
    };
    const Case cases[] = {
        {TQCommandId::ExportPlainText, true, true},
        {TQCommandId::ExportPDF, true, true},
        {TQCommandId::SelectAll, true, true},
        {TQCommandId::ShowSpaces, true, true},
        {TQCommandId::ShowAllHidden, true, true},
        {TQCommandId::ShowBottomBar, true, true},
        {TQCommandId::GoToNextAnnotation, true, true},
        {TQCommandId::GoToPreviousAnnotation, true, true},
        {TQCommandId::NextChange, true, true},
        {TQCommandId::PreviousChange, true, true},
        {TQCommandId::InsertHyperlink, true, false},
        {TQCommandId::InsertImage, true, false},
        {TQCommandId::InsertFile, true, false},
        {TQCommandId::InsertTable, true, false},
        {TQCommandId::InsertDate, true, false},
        {TQCommandId::InsertBookmark, true, false},
        {TQCommandId::InsertReference, true, false},
        {TQCommandId::AddAnnotation, true, false},
        {TQCommandId::InsertTOC, true, false},
        {TQCommandId::InsertBreak, true, false},
        {TQCommandId::InsertSpacialCharacter, true, false},
        {TQCommandId::InsertCustomCharacter, true, false},
        {TQCommandId::SetDirectionRTL, true, false},
        {TQCommandId::ActivateTrackChanges, true, false},
        {TQCommandId::PauseTrackingChanges, true, false},
    };
    // The first pass proves that the document's state allows each command; without it a command
    // disabled for another reason would pass as read-only.
    for (const Case& c : cases) EXPECT_EQ(menu(c.command).enabled, c.editable) << TQCommandInfoOf(c.command).selector;
    document().blockEditing();
    for (const Case& c : cases)
        EXPECT_EQ(menu(c.command).enabled, c.readOnly) << TQCommandInfoOf(c.command).selector << " read-only";

    // Wider than insertions: find, cut, paste and the style well are refused under the lock as
    // well.
    const char* const insertionItems[] = {"annotation",
                                          "reference",
                                          "insert-table",
                                          "insert-image",
                                          "insert-text-box",
                                          "insert-hyperlink",
                                          "date",
                                          "bookmark",
                                          "find",
                                          "track-changes",
                                          "note",
                                          "break",
                                          "cut",
                                          "paste",
                                          "style-well"};
    for (const char* item : insertionItems)
        EXPECT_FALSE(validation().validateToolbarItem(QString::fromLatin1(item))) << item;
    // Copy is expected to be enabled although there is only a caret at this point.
    for (const char* item : {"print", "save", "export", "copy", "show", "spelling"})
        EXPECT_TRUE(validation().validateToolbarItem(QString::fromLatin1(item))) << item;
    document().unblockEditing();
    // Find comes back once the lock is lifted, so its refusal above was due to the lock.
    EXPECT_TRUE(validation().validateToolbarItem(QStringLiteral("find")));
}

TEST_F(DocumentValidation, TrackChangesTitlesAndEnablingFollowTheMode) {
    // Mode 0 is off, 1 is tracking and 2 is paused. The pause command is disabled in mode 0 but
    // still has its "Pause" title; only mode 2 turns it into "Resume".
    struct Case {
        std::int32_t mode;
        const char* activateTitle;
        bool pauseEnabled;
        const char* pauseTitle;
    };
    for (const Case& c : {Case{0, "Activate Track Changes", false, "Pause Tracking Changes"},
                          Case{1, "Turn Off Track Changes", true, "Pause Tracking Changes"},
                          Case{2, "Turn Off Track Changes", true, "Resume Tracking Changes"}}) {
        model().trackChanges().setTrackChangesMode(c.mode);
        const TQCommandValidation activate = menu(TQCommandId::ActivateTrackChanges);
        const TQCommandValidation pause = menu(TQCommandId::PauseTrackingChanges);
        EXPECT_TRUE(activate.enabled) << c.mode;
        EXPECT_EQ(activate.title, QString::fromLatin1(c.activateTitle)) << c.mode;
        EXPECT_EQ(pause.enabled, c.pauseEnabled) << c.mode;
        EXPECT_EQ(pause.title, QString::fromLatin1(c.pauseTitle)) << c.mode;
        // Paused counts as on here: the command is enabled in modes 1 and 2 alike.
        EXPECT_EQ(menu(TQCommandId::NextChange).enabled, c.mode != 0) << c.mode;
    }
}

TEST_F(DocumentValidation, DeletingCommentsNeedsCommentsAndNamesASelection) {
    // The first half depends on a document without comments, so a generated file that had some
    // would make the checks below meaningless.
    ASSERT_FALSE(model().hasAnnotations());
    selectMain(0);
    EXPECT_FALSE(menu(TQCommandId::DeleteAllComments).enabled);
    EXPECT_EQ(menu(TQCommandId::DeleteAllComments).title, QStringLiteral("Delete all Comments..."));
    EXPECT_FALSE(menu(TQCommandId::GoToNextAnnotation).enabled);

    addComment();
    EXPECT_TRUE(menu(TQCommandId::DeleteAllComments).enabled);
    EXPECT_EQ(menu(TQCommandId::DeleteAllComments).title, QStringLiteral("Delete all Comments..."));
    // Ten characters from the start, which take in the commented ones.
    selectMain(0, 10);
    ASSERT_TRUE(document().commands().canInsertAnnotation());
    EXPECT_TRUE(menu(TQCommandId::DeleteAllComments).enabled);
    // The title follows the selection, and the enabling is decided apart from it: below, inside
    // the comment's text, the same title comes with a disabled command.
    EXPECT_EQ(menu(TQCommandId::DeleteAllComments).title, QStringLiteral("Delete Comments in Selection..."));
    // Inside the comment's own text no comment could be added.
    selectMain(1);
    // EditComment acts on the comment at the caret, so the caret was first put at 1, within the
    // commented characters.
    document().commands().performCommand(TQCommandId::EditComment);
    ASSERT_EQ(model().currentDocumentTextRange()->inlineType(), TQInlineLocationType::Annotation);
    TQTextEditor* text = model().editor().currentEventResponderEditor();
    ASSERT_TRUE(text);
    // The range counts from the start of the comment's own text, not the main text. A selection is
    // needed to get the title for selections.
    text->setSelectedRange(Range{0, 2});
    ASSERT_FALSE(document().commands().canInsertAnnotation());
    EXPECT_FALSE(menu(TQCommandId::DeleteAllComments).enabled);
    EXPECT_EQ(menu(TQCommandId::DeleteAllComments).title, QStringLiteral("Delete Comments in Selection..."));
}

TEST_F(DocumentValidation, TheTableOfContentsNeedsTheCaretInTheMainTextWithoutASelection) {
    selectMain(3);
    EXPECT_TRUE(menu(TQCommandId::InsertTOC).enabled);
    EXPECT_FALSE(menu(TQCommandId::TextToTable).enabled) << "nothing to convert";
    EXPECT_FALSE(menu(TQCommandId::Delete).enabled);
    // Selects characters 3 to 7. The three answers turn round together: the table of contents
    // needs a bare caret, while converting and deleting need something selected.
    selectMain(3, 5);
    EXPECT_FALSE(menu(TQCommandId::InsertTOC).enabled) << "the editor can cut";
    EXPECT_TRUE(menu(TQCommandId::TextToTable).enabled);
    EXPECT_TRUE(menu(TQCommandId::Delete).enabled);
    addComment();
    selectMain(1);
    document().commands().performCommand(TQCommandId::EditComment);
    ASSERT_FALSE(model().editor().isEditingMainFlow());
    // Collapses the selection to a caret, so that a possible cut cannot be the reason for the
    // refusal and only the place is left.
    model().editor().currentEventResponderEditor()->setSelectedRange(Range{0, 0});
    EXPECT_FALSE(menu(TQCommandId::InsertTOC).enabled) << "not in the main text";
}

TEST_F(DocumentValidation, CheckMarksOfFullScreenInvisiblesAndSidePanes) {
    FakeWindowState state;
    // The validation is handed the address of a local object, so it must be detached before the
    // test returns. The checks in between are non-fatal, which means the last line is reached even
    // after a failure.
    validation().setWindow(&state);
    const std::uint32_t normal = model().viewSettings().windowViewOptions(TQWindowKind::normal);
    // The toolbar bit is set for the normal mode and cleared for full screen, so the check mark
    // shows which of the two sets was read.
    model().setWindowViewOptions(normal | kTQWindowShowToolbar, TQWindowKind::normal);
    model().setWindowViewOptions(0, TQWindowKind::fullScreen);
    EXPECT_EQ(menu(TQCommandId::ShowToolbar).checked, true);
    state.fullScreen = true;
    EXPECT_TRUE(menu(TQCommandId::ShowToolbar).enabled) << "the platform's full screen";
    EXPECT_EQ(menu(TQCommandId::ShowToolbar).checked, false) << "the full-screen options";
    // Now the full-screen options do have the toolbar bit. The disabled and unchecked answer below
    // therefore comes from the window's own mode and not from the options.
    model().setWindowViewOptions(kTQWindowShowToolbar, TQWindowKind::fullScreen);
    state.system = false;
    EXPECT_FALSE(menu(TQCommandId::ShowToolbar).enabled) << "the own full-screen mode";
    EXPECT_EQ(menu(TQCommandId::ShowToolbar).checked, false);
    // Rows that only check leave the enabling to the responder.
    EXPECT_EQ(menu(TQCommandId::SwitchToFullScreen).checked, true);
    EXPECT_FALSE(menu(TQCommandId::SwitchToFullScreen, false).enabled);

    // Covers none, some and all of the bits for invisibles, where only "some" gives the mixed
    // state.
    struct Invisibles {
        std::uint32_t bits;
        bool checked;
        bool mixed;
    };
    for (const Invisibles& c : {Invisibles{0, false, false}, Invisibles{0x5, false, true},
                                Invisibles{kTQShowAllHiddenCharacters, true, false}}) {
        // Replaces just the bits for invisibles and keeps the other view options. For example, 0x5
        // sets 0x1 and 0x4 but not 0x2, so ShowAllHidden is mixed while ShowTabs is unchecked.
        model().setDocumentViewOptions((model().documentViewOptions() & ~kTQShowAllHiddenCharacters) | c.bits);
        const TQCommandValidation all = menu(TQCommandId::ShowAllHidden);
        EXPECT_EQ(all.checked, c.checked) << c.bits;
        EXPECT_EQ(all.mixed, c.mixed) << c.bits;
        EXPECT_EQ(menu(TQCommandId::ShowTabs).checked, (c.bits & 0x2) != 0) << c.bits;
    }

    state.sidePaneItem = QStringLiteral("index");
    EXPECT_EQ(menu(TQCommandId::ToggleIndex).checked, true);
    // Only the row whose pane is open gets the check mark; the outline's stays off while the index
    // shows.
    EXPECT_EQ(menu(TQCommandId::ToggleOutline).checked, false);
    state.sidePaneItem.clear();
    EXPECT_EQ(menu(TQCommandId::ToggleIndex).checked, false);
    validation().setWindow(nullptr);
}

TEST_F(DocumentValidation, AcceptingAndRejectingNeedTheSelectionOnATrackedChange) {
    // Uses a new document in a window of its own, shown and focused, so that the text positions
    // are known exactly and not those of the generated file.
    auto shown = std::make_unique<TQKavritDocumentWindow>(newDocument());
    shown->resize(700, 800);
    ASSERT_TRUE(windowtest::showAndFocus(&shown->view()));
    TQKavritDocument& tracked = shown->document();
    TQKavritDocumentModel& trackedModel = tracked.documentModel();
    // Runs the idle work, then the layout it may have made necessary, then the posted events, so
    // the checks see a settled document.
    const auto settle = [&trackedModel] {
        TQIdleBeatManager::sharedManager()->idleBeat();
        trackedModel.reflowIfNeeded();
        QCoreApplication::processEvents();
    };
    type(tracked, QStringLiteral("Hello world"));
    // Switched on only after the first text is typed, so that "big " is the single tracked change
    // and exactly one location is found.
    trackedModel.trackChanges().setTrackChangesMode(1);
    // "Hello " is six characters long, so 6 is the place just before "world".
    trackedModel.selectDocumentTextRange(TQDocumentTextRange::plainLocation(6).get(), 0, true);
    type(tracked, QStringLiteral("big "));
    settle();
    // Starts at 0 and takes the current text length, so the range also covers the characters just
    // inserted.
    const auto whole =
        TQDocumentTextRange::plainLocation(0)->locationBySettingRangeLength(trackedModel.textWrapper().length());
    const auto locations = tracked.collectAnnotationLocationsForDocumentTextRange(*whole);
    ASSERT_EQ(locations.size(), 1u);
    const auto accept = [&tracked] {
        // The empty braces pass no generic rule, so the answer rests on the table alone.
        return tracked.validation().validateMenuItem(TQCommandId::AcceptChange, {}).enabled;
    };
    EXPECT_FALSE(accept()) << "the caret after the change";
    // Selecting the location makes the change the current one; the caret left behind it by typing
    // was not enough.
    tracked.selectAnnotationLocation(*locations[0]);
    settle();
    ASSERT_TRUE(tracked.currentAnnotationLocation());
    EXPECT_TRUE(accept());
    EXPECT_TRUE(tracked.validation().validateMenuItem(TQCommandId::RejectChange, {}).enabled);
    tracked.blockEditing();
    EXPECT_FALSE(accept()) << "read-only";
    tracked.unblockEditing();
}

TEST_F(DocumentValidation, StackingCommandsNeedASelectedFloatingElementThatCanMoveSo) {
    // The order of adding is the stacking order: FE-back comes first and lies under FE-front, at
    // the same point of the page.
    for (const char* id : {"FE-back", "FE-front"}) {
        TQInlineImageValues picture;
        picture.imageData = TQImageData::missingImageData();
        model().floaters().addFloatingElement(
            makeRef<TQFloatingElement>(makeRef<TQInlineImage>(picture, TQGraphicFrameValues{}, 0),
                                       QString::fromUtf8(id), 0, Point{40, 200}),
            0);
    }
    // Lets the layout take in the new elements before one of them is selected by its page and
    // identifier.
    model().textNeedsReflow();
    QCoreApplication::processEvents();
    // Gives the expected enabling when the selected element is the lowest and when it is the
    // topmost. With two elements, one step and the whole way are possible in the same cases, so
    // the commands go in pairs.
    struct Case {
        TQCommandId command;
        bool atTheBack;
        bool inFront;
    };
    const Case cases[] = {
        {TQCommandId::BringForward, true, false},
        {TQCommandId::BringToFront, true, false},
        {TQCommandId::SendBackward, false, true},
        {TQCommandId::SendToBack, false, true},
    };
    selectMain(0);
    for (const Case& c : cases)
        EXPECT_FALSE(menu(c.command).enabled) << TQCommandInfoOf(c.command).selector << " at a caret";

    const Ref<const TQDocumentTextRange> back = TQDocumentTextRange::documentTextRangeWithDocumentPart(
        TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(0, QStringLiteral("FE-back")));
    ASSERT_TRUE(model().selectDocumentTextRange(back.get(), 0, false));
    for (const Case& c : cases)
        EXPECT_EQ(menu(c.command).enabled, c.atTheBack) << TQCommandInfoOf(c.command).selector << " at the back";
    // The same element stays selected but is now on top, so every expectation flips: it can only
    // go back.
    document().commands().performCommand(TQCommandId::BringToFront);
    for (const Case& c : cases)
        EXPECT_EQ(menu(c.command).enabled, c.inFront) << TQCommandInfoOf(c.command).selector << " in front";
    document().blockEditing();
    for (const Case& c : cases)
        EXPECT_FALSE(menu(c.command).enabled) << TQCommandInfoOf(c.command).selector << " read-only";
    document().unblockEditing();
}

TEST_F(DocumentValidation, SavingStyleChangesNeedsTheSelectionToOverrideItsStyle) {
    using C = TQCommandId;
    const TQCommandId saves[] = {C::SavePageStyleChanges, C::SaveSectionStyleChanges, C::SaveParagraphStyleChanges,
                                 C::SaveCharacterStyleChanges, C::SaveListStyleChanges};
    // Asks the document's commands and not the menu helper, whose generic rule enables and would
    // hide a command that leaves the decision to that rule.
    const auto enabled = [this](TQCommandId command) { return document().commands().validateCommand(command).enabled; };
    // A plain caret in untouched text is the baseline, where none of the five commands has
    // anything to save.
    selectMain(0);
    for (const TQCommandId command : saves)
        EXPECT_FALSE(enabled(command)) << TQCommandInfoOf(command).selector << " without overrides";
    TQParagraphAttributesTarget* paragraph = TQParagraphTargetOf(model().editor().paragraphEditor());
    ASSERT_TRUE(paragraph);
    // Set on the paragraph itself and not on its style, which is what makes it an override.
    paragraph->setCurrentParagraphAttribute(xml_alignment, ObjectRef(TQParagraphAlignment::alignmentWithValue(1)));
    EXPECT_TRUE(enabled(C::SaveParagraphStyleChanges)) << "the paragraph overrides its alignment";
    // The override stays at its own level: a changed paragraph attribute gives the character style
    // nothing to save.
    EXPECT_FALSE(enabled(C::SaveCharacterStyleChanges));
}

TEST_F(DocumentValidation, MenusValidateThroughTheRegistry) {
    // The application's chain: the front window's, whose document commands validate through the
    // document's table.
    TQChainForwardingResponder front([this] { return &window->responderChain(); });
    TQResponderChain chain;
    chain.setResponder(TQResponderChain::Link::View, &front);
    // A registry apart from the window's own, so its answers must travel through the forwarding
    // responder into the window's chain.
    TQCommandRegistry registry(chain);
    QMenu menu;
    using C = TQCommandId;
    for (const TQCommandId command :
         {C::DeleteAllComments, C::SelectAll, C::ActivateTrackChanges, C::PauseTrackingChanges, C::InsertTOC})
        menu.addAction(registry.action(command));
    const auto action = [&registry](TQCommandId command) { return registry.actionForCommand(command); };

    selectMain(0, 4);
    registry.validateActions(menu.actions());
    // No comment has been added in this test, so the command is disabled, while the four selected
    // characters still give it the title for selections.
    EXPECT_FALSE(action(C::DeleteAllComments)->isEnabled());
    EXPECT_EQ(action(C::DeleteAllComments)->text(), QStringLiteral("Delete Comments in Selection..."));
    EXPECT_TRUE(action(C::SelectAll)->isEnabled());
    EXPECT_TRUE(action(C::ActivateTrackChanges)->isEnabled());
    EXPECT_EQ(action(C::ActivateTrackChanges)->text(), QStringLiteral("Activate Track Changes"));
    EXPECT_FALSE(action(C::PauseTrackingChanges)->isEnabled());
    EXPECT_FALSE(action(C::InsertTOC)->isEnabled()) << "the editor can cut";
    model().trackChanges().setTrackChangesMode(2);
    // The actions keep the texts and states of the last pass, so a change of mode shows only after
    // another one.
    registry.validateActions(menu.actions());
    EXPECT_EQ(action(C::PauseTrackingChanges)->text(), QStringLiteral("Resume Tracking Changes"));
    EXPECT_TRUE(action(C::PauseTrackingChanges)->isEnabled());

    // The window's own registry: the View menu's check marks from the same table.
    model().setWindowViewOptions(0, TQWindowKind::normal);
    QMenu view;
    buildViewMenuInMenu(view, window->commands());
    // Building the menu only places the actions; this pass sets their check marks from the options
    // cleared above.
    window->commands().validateActions(view.actions());
    QAction* toolbar = window->commands().actionForCommand(C::ShowToolbar);
    ASSERT_TRUE(toolbar);
    // An action without a check mark also reports isChecked as false, so being checkable is
    // verified first.
    EXPECT_TRUE(toolbar->isCheckable());
    EXPECT_FALSE(toolbar->isChecked());
}

}  // namespace
}  // namespace kavrit::documenttest
