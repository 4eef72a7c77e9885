// Menu and toolbar validation: a read-only document, the track-changes titles, deleting comments,
// the table of contents, check marks of full screen, invisibles and side panes, accepting a tracked
// change, and menus validated through the command registry.

#include "DocumentTestSupport.h"

#include "app/window/TQDocumentCommandMenus.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentValidation.h"

#include "app/testing/TestWindows.h"

#include "editing/multipart/TQMultipartEditor.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/strings/TQAnnotationLocation.h"

#include <QCoreApplication>
#include <QMenu>

namespace kavrit::documenttest {
namespace {

class FakeWindowState final : public TQDocumentValidationWindow {
public:
    bool fullScreen = false;
    bool system = true;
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
    TQCommandValidation menu(const char* selector, bool genericEnabled = true) {
        return validation().validateMenuItem(
            QString::fromLatin1(selector), [genericEnabled] { return TQCommandValidation{.enabled = genericEnabled}; });
    }
    void selectMain(std::uint64_t offset, std::uint64_t length = 0) {
        ASSERT_TRUE(
            model().selectDocumentTextRange(TQDocumentTextRange::plainRange(Range{offset, length}).get(), 0, false));
    }
    void addComment() {
        selectMain(0, 4);
        ASSERT_TRUE(document().commands().canInsertAnnotation());
        document().commands().performCommand(QStringLiteral("kavritAddAnnotation:"));
        type(document(), QStringLiteral("note"));
        selectMain(6);
    }

    std::unique_ptr<TQKavritDocumentWindow> window;
};

TEST_F(DocumentValidation, AReadOnlyDocumentKeepsExportsViewAndNavigationAndDisablesEveryInsertion) {
    addComment();
    model().setTrackChangesMode(1);
    struct Case {
        const char* selector;
        bool editable;
        bool readOnly;
    };
    const Case cases[] = {
        {"kavritExportPlainText:", true, true},
        {"kavritExportPDF:", true, true},
        {"selectAll:", true, true},
        {"showSpaces:", true, true},
        {"showAllHidden:", true, true},
        {"showBottomBar:", true, true},
        {"kavritGoToNextAnnotation:", true, true},
        {"kavritGoToPreviousAnnotation:", true, true},
        {"nextChange:", true, true},
        {"previousChange:", true, true},
        {"kavritInsertHyperlink:", true, false},
        {"kavritInsertImage:", true, false},
        {"kavritInsertFile:", true, false},
        {"kavritInsertTable:", true, false},
        {"kavritInsertDate:", true, false},
        {"kavritInsertBookmark:", true, false},
        {"kavritInsertReference:", true, false},
        {"kavritAddAnnotation:", true, false},
        {"kavritInsertTOC:", true, false},
        {"kavritInsertBreak:", true, false},
        {"kavritInsertSpacialCharacter:", true, false},
        {"kavritInsertCustomCharacter:", true, false},
        {"kavritSetDirectionRTL:", true, false},
        {"activateTrackChanges:", true, false},
        {"pauseTrackingChanges:", true, false},
    };
    for (const Case& c : cases) EXPECT_EQ(menu(c.selector).enabled, c.editable) << c.selector;
    document().blockEditing();
    for (const Case& c : cases) EXPECT_EQ(menu(c.selector).enabled, c.readOnly) << c.selector << " read-only";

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
    for (const char* item : {"print", "save", "export", "copy", "show", "spelling"})
        EXPECT_TRUE(validation().validateToolbarItem(QString::fromLatin1(item))) << item;
    document().unblockEditing();
    EXPECT_TRUE(validation().validateToolbarItem(QStringLiteral("find")));
}

TEST_F(DocumentValidation, TrackChangesTitlesAndEnablingFollowTheMode) {
    struct Case {
        std::int32_t mode;
        const char* activateTitle;
        bool pauseEnabled;
        const char* pauseTitle;
    };
    for (const Case& c : {Case{0, "Activate Track Changes", false, "Pause Tracking Changes"},
                          Case{1, "Turn Off Track Changes", true, "Pause Tracking Changes"},
                          Case{2, "Turn Off Track Changes", true, "Resume Tracking Changes"}}) {
        model().setTrackChangesMode(c.mode);
        const TQCommandValidation activate = menu("activateTrackChanges:");
        const TQCommandValidation pause = menu("pauseTrackingChanges:");
        EXPECT_TRUE(activate.enabled) << c.mode;
        EXPECT_EQ(activate.title, QString::fromLatin1(c.activateTitle)) << c.mode;
        EXPECT_EQ(pause.enabled, c.pauseEnabled) << c.mode;
        EXPECT_EQ(pause.title, QString::fromLatin1(c.pauseTitle)) << c.mode;
        EXPECT_EQ(menu("nextChange:").enabled, c.mode != 0) << c.mode;
    }
}

TEST_F(DocumentValidation, DeletingCommentsNeedsCommentsAndNamesASelection) {
    ASSERT_FALSE(model().hasAnnotations());
    selectMain(0);
    EXPECT_FALSE(menu("kavritDeleteAllComments:").enabled);
    EXPECT_EQ(menu("kavritDeleteAllComments:").title, QStringLiteral("Delete all Comments..."));
    EXPECT_FALSE(menu("kavritGoToNextAnnotation:").enabled);

    addComment();
    EXPECT_TRUE(menu("kavritDeleteAllComments:").enabled);
    EXPECT_EQ(menu("kavritDeleteAllComments:").title, QStringLiteral("Delete all Comments..."));
    selectMain(0, 10);
    ASSERT_TRUE(document().commands().canInsertAnnotation());
    EXPECT_TRUE(menu("kavritDeleteAllComments:").enabled);
    EXPECT_EQ(menu("kavritDeleteAllComments:").title, QStringLiteral("Delete Comments in Selection..."));
    // Inside the comment's own text no comment could be added.
    selectMain(1);
    document().commands().performCommand(QStringLiteral("kavritEditComment:"));
    ASSERT_EQ(model().currentDocumentTextRange()->inlineType(), TQInlineLocationType::Annotation);
    TQTextEditor* text = model().editor().currentEventResponderEditor();
    ASSERT_TRUE(text);
    text->setSelectedRange(Range{0, 2});
    ASSERT_FALSE(document().commands().canInsertAnnotation());
    EXPECT_FALSE(menu("kavritDeleteAllComments:").enabled);
    EXPECT_EQ(menu("kavritDeleteAllComments:").title, QStringLiteral("Delete Comments in Selection..."));
}

TEST_F(DocumentValidation, TheTableOfContentsNeedsTheCaretInTheMainTextWithoutASelection) {
    selectMain(3);
    EXPECT_TRUE(menu("kavritInsertTOC:").enabled);
    EXPECT_FALSE(menu("kavritTextToTable:").enabled) << "nothing to convert";
    EXPECT_FALSE(menu("delete:").enabled);
    selectMain(3, 5);
    EXPECT_FALSE(menu("kavritInsertTOC:").enabled) << "the editor can cut";
    EXPECT_TRUE(menu("kavritTextToTable:").enabled);
    EXPECT_TRUE(menu("delete:").enabled);
    addComment();
    selectMain(1);
    document().commands().performCommand(QStringLiteral("kavritEditComment:"));
    ASSERT_FALSE(model().editor().isEditingMainFlow());
    model().editor().currentEventResponderEditor()->setSelectedRange(Range{0, 0});
    EXPECT_FALSE(menu("kavritInsertTOC:").enabled) << "not in the main text";
}

TEST_F(DocumentValidation, CheckMarksOfFullScreenInvisiblesAndSidePanes) {
    FakeWindowState state;
    validation().setWindow(&state);
    const std::uint32_t normal = model().windowViewOptions(TQWindowKind::normal);
    model().setWindowViewOptions(normal | kTQWindowShowToolbar, TQWindowKind::normal);
    model().setWindowViewOptions(0, TQWindowKind::fullScreen);
    EXPECT_EQ(menu("kavritShowToolbar:").checked, true);
    state.fullScreen = true;
    EXPECT_TRUE(menu("kavritShowToolbar:").enabled) << "the platform's full screen";
    EXPECT_EQ(menu("kavritShowToolbar:").checked, false) << "the full-screen options";
    model().setWindowViewOptions(kTQWindowShowToolbar, TQWindowKind::fullScreen);
    state.system = false;
    EXPECT_FALSE(menu("kavritShowToolbar:").enabled) << "the own full-screen mode";
    EXPECT_EQ(menu("kavritShowToolbar:").checked, false);
    // Rows that only check leave the enabling to the responder.
    EXPECT_EQ(menu("kavritSwitchToFullScreen:").checked, true);
    EXPECT_FALSE(menu("kavritSwitchToFullScreen:", false).enabled);

    struct Invisibles {
        std::uint32_t bits;
        bool checked;
        bool mixed;
    };
    for (const Invisibles& c : {Invisibles{0, false, false}, Invisibles{0x5, false, true},
                                Invisibles{kTQShowAllHiddenCharacters, true, false}}) {
        model().setDocumentViewOptions((model().documentViewOptions() & ~kTQShowAllHiddenCharacters) | c.bits);
        const TQCommandValidation all = menu("showAllHidden:");
        EXPECT_EQ(all.checked, c.checked) << c.bits;
        EXPECT_EQ(all.mixed, c.mixed) << c.bits;
        EXPECT_EQ(menu("showTabs:").checked, (c.bits & 0x2) != 0) << c.bits;
    }

    state.sidePaneItem = QStringLiteral("index");
    EXPECT_EQ(menu("kavritToggleIndex:").checked, true);
    EXPECT_EQ(menu("kavritToggleOutline:").checked, false);
    state.sidePaneItem.clear();
    EXPECT_EQ(menu("kavritToggleIndex:").checked, false);
    validation().setWindow(nullptr);
}

TEST_F(DocumentValidation, AcceptingAndRejectingNeedTheSelectionOnATrackedChange) {
    auto shown = std::make_unique<TQKavritDocumentWindow>(newDocument());
    shown->resize(700, 800);
    ASSERT_TRUE(windowtest::showAndFocus(&shown->view()));
    TQKavritDocument& tracked = shown->document();
    TQKavritDocumentModel& trackedModel = tracked.documentModel();
    const auto settle = [&trackedModel] {
        TQIdleBeatManager::sharedManager()->idleBeat();
        trackedModel.reflowIfNeeded();
        QCoreApplication::processEvents();
    };
    type(tracked, QStringLiteral("Hello world"));
    trackedModel.setTrackChangesMode(1);
    trackedModel.selectDocumentTextRange(TQDocumentTextRange::plainLocation(6).get(), 0, true);
    type(tracked, QStringLiteral("big "));
    settle();
    const auto whole =
        TQDocumentTextRange::plainLocation(0)->locationBySettingRangeLength(trackedModel.textWrapper().length());
    const auto locations = tracked.collectAnnotationLocationsForDocumentTextRange(*whole);
    ASSERT_EQ(locations.size(), 1u);
    const auto accept = [&tracked] {
        return tracked.validation().validateMenuItem(QStringLiteral("acceptChange:"), {}).enabled;
    };
    EXPECT_FALSE(accept()) << "the caret after the change";
    tracked.selectAnnotationLocation(*locations[0]);
    settle();
    ASSERT_TRUE(tracked.currentAnnotationLocation());
    EXPECT_TRUE(accept());
    EXPECT_TRUE(tracked.validation().validateMenuItem(QStringLiteral("rejectChange:"), {}).enabled);
    tracked.blockEditing();
    EXPECT_FALSE(accept()) << "read-only";
    tracked.unblockEditing();
}

TEST_F(DocumentValidation, StackingCommandsNeedASelectedFloatingElementThatCanMoveSo) {
    for (const char* id : {"FE-back", "FE-front"}) {
        TQInlineImageValues picture;
        picture.imageData = TQImageData::missingImageData();
        model().addFloatingElement(
            makeRef<TQFloatingElement>(makeRef<TQInlineImage>(picture, TQGraphicFrameValues{}, 0),
                                       QString::fromUtf8(id), 0, Point{40, 200}),
            0);
    }
    model().textNeedsReflow();
    QCoreApplication::processEvents();
    struct Case {
        const char* selector;
        bool atTheBack;
        bool inFront;
    };
    const Case cases[] = {
        {"bringForward:", true, false},
        {"bringToFront:", true, false},
        {"sendBackward:", false, true},
        {"sendToBack:", false, true},
    };
    selectMain(0);
    for (const Case& c : cases) EXPECT_FALSE(menu(c.selector).enabled) << c.selector << " at a caret";

    const Ref<const TQDocumentTextRange> back = TQDocumentTextRange::documentTextRangeWithDocumentPart(
        TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(0, QStringLiteral("FE-back")));
    ASSERT_TRUE(model().selectDocumentTextRange(back.get(), 0, false));
    for (const Case& c : cases) EXPECT_EQ(menu(c.selector).enabled, c.atTheBack) << c.selector << " at the back";
    document().commands().performCommand(QStringLiteral("bringToFront:"));
    for (const Case& c : cases) EXPECT_EQ(menu(c.selector).enabled, c.inFront) << c.selector << " in front";
    document().blockEditing();
    for (const Case& c : cases) EXPECT_FALSE(menu(c.selector).enabled) << c.selector << " read-only";
    document().unblockEditing();
}

TEST_F(DocumentValidation, MenusValidateThroughTheRegistry) {
    // The application's chain: the front document's commands, and stand-ins of commands the
    // document does not answer yet, both through the document's table.
    TQFrontDocumentResponder front([this] { return &document(); });
    TQCommandTable later;
    for (const char* selector : {"activateTrackChanges:", "pauseTrackingChanges:"})
        later.addCommand(QString::fromLatin1(selector), [] {});
    TQValidatedResponder validatedLater(later, [this] { return &validation(); });
    TQResponderChain chain;
    chain.setResponder(TQResponderChain::Link::Document, &front);
    chain.setResponder(TQResponderChain::Link::Application, &validatedLater);
    TQCommandRegistry registry(chain);
    QMenu menu;
    for (const char* selector : {"kavritDeleteAllComments:", "selectAll:", "activateTrackChanges:",
                                 "pauseTrackingChanges:", "kavritInsertTOC:"})
        menu.addAction(registry.addCommand(QString::fromLatin1(selector), QStringLiteral("-")));
    const auto action = [&registry](const char* selector) {
        return registry.actionForCommand(QString::fromLatin1(selector));
    };

    selectMain(0, 4);
    registry.validateActions(menu.actions());
    EXPECT_FALSE(action("kavritDeleteAllComments:")->isEnabled());
    EXPECT_EQ(action("kavritDeleteAllComments:")->text(), QStringLiteral("Delete Comments in Selection..."));
    EXPECT_TRUE(action("selectAll:")->isEnabled());
    EXPECT_TRUE(action("activateTrackChanges:")->isEnabled());
    EXPECT_EQ(action("activateTrackChanges:")->text(), QStringLiteral("Activate Track Changes"));
    EXPECT_FALSE(action("pauseTrackingChanges:")->isEnabled());
    EXPECT_FALSE(action("kavritInsertTOC:")->isEnabled()) << "no document command answers it";
    model().setTrackChangesMode(2);
    registry.validateActions(menu.actions());
    EXPECT_EQ(action("pauseTrackingChanges:")->text(), QStringLiteral("Resume Tracking Changes"));
    EXPECT_TRUE(action("pauseTrackingChanges:")->isEnabled());

    // The window's chain: the View menu's check marks from the same table.
    model().setWindowViewOptions(0, TQWindowKind::normal);
    window->commands().validateActions(window->viewMenu().actions());
    QAction* toolbar = window->commands().actionForCommand(QStringLiteral("kavritShowToolbar:"));
    ASSERT_TRUE(toolbar);
    EXPECT_TRUE(toolbar->isCheckable());
    EXPECT_FALSE(toolbar->isChecked());
}

}  // namespace
}  // namespace kavrit::documenttest
