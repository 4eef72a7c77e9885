// The story pane, its story points subpane, the story point editor and its popover over a document
// model of story points, under the offscreen platform.

#include "app/story/TQNamedElementSetEditor.h"
#include "app/story/TQStoryElementEditController.h"
#include "app/story/TQStoryElementPaneViewController.h"
#include "app/story/TQStoryPaneViewController.h"
#include "app/story/TQStoryPointEditController.h"
#include "app/story/TQStoryPointsPaneViewController.h"

#include "app/controls/TQImageView.h"
#include "app/controls/TQKavritDocumentSplit.h"
#include "app/controls/TQNewTableViewCellView.h"
#include "app/controls/TQPixelImageConversion.h"
#include "app/controls/TQSegmentedControl.h"
#include "app/lists/TQMarkerSelectorView.h"
#include "app/lists/TQNewTableView.h"
#include "app/lists/TQStoryElementView.h"
#include "app/lists/TQTagManager.h"
#include "app/lists/TQTagSetEditor.h"

#include "editing/tests/EmbeddedTextTestSupport.h"

#include "controller/TQInertPartEditors.h"
#include "controller/TQKavritDocumentModel.h"
#include "document/TQEditableTextModel.h"
#include "editing/TQNoteEditingImp.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/content/TQSoup.h"
#include "model/content/TQStoryElement.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit::storypanestest {
namespace {

// Runs the story pane over a real document model: a test gathers text, story points and records,
// open() builds the model and shows the pane, and the test then works the subpanes' tables, fields
// and editors. Story points stand inline in the text, so changes to them go through the document
// and are read back from map(), often after refreshStoryPoints(). Characters and locations are
// records of the story and can be read from it directly. Document counts text flows and Panes
// counts width reports, which shows whether a step did more work than it should.
class Document final : public TQQuietDocumentModelOwner {
public:
    void documentModelWillFlowText(TQKavritDocumentModel&) override { ++flows; }
    // Tests set this to 0 right before the step they measure, because opening the document asks
    // for a reflow as well.
    int flows = 0;
};

class Panes final : public TQStoryPaneViewControllerOwner {
public:
    TQKavritDocumentModel* documentModel() override { return model; }
    void minWidthChangedForStoryPaneViewController() override { ++widthChanges; }
    // Borrowed. open() sets it before the pane gets its owner, so the pane finds a model from the
    // first time it asks.
    TQKavritDocumentModel* model = nullptr;
    int widthChanges = 0;
};

// The order of calls is character() and addPoint() as needed, then open(), then the subpanes.
// Tests of a single editor or of the defaults leave open() out.
class StoryPanes : public embedtest::EmbeddedTextDocument {
protected:
    void SetUp() override {
        EmbeddedTextDocument::SetUp();
        // A skip in the base's SetUp() returns from that function alone, so it has to be checked
        // again here before the members the base prepares are used.
        if (IsSkipped()) return;
        delegate.styleSet->addStyle(style);
        delegate.styleSet->addStyle(paragraph);
        pageAttributes->setObjectForKey(TQSectionStyle::defaultSectionStyle(), kSectionStyleKey);
        pageAttributes->setObjectForKey(ObjectRef(TQColumnOrder::leftToRight()), kColumnOrderKey);
        pageAttributes->setObjectForKey(TQPageStyle::defaultPageStyle(), kPageStyleKey);
        story = TQStory::storyWithSoup(*soup);
    }
    void TearDown() override {
        // The pane goes first because it works on the model. The model then loses its pointer to
        // document, which is a member of this fixture, and the base is torn down last. A test that
        // did not call open() has no model, hence the check.
        pane.reset();
        if (documentModel) documentModel->setOwner(nullptr);
        documentModel = nullptr;
        EmbeddedTextDocument::TearDown();
    }
    // Returns the soup key and not the name, because that is how a story point refers to its
    // characters.
    QString character(const QString& name) {
        const auto record = TQStoryCharacter::storyCharacterWithSoup(*soup);
        record->setName(name);
        story->addCharacter(*record);
        return record->soupKey();
    }
    // Puts some plain text in front of the point, so that several points stand at different
    // places. Call it before open(), which builds the model from the text gathered so far.
    void addPoint(const QString& name, std::uint64_t importance = 5, std::vector<QString> characters = {}) {
        add(QStringLiteral("Scene "));
        addInline(
            *makeRef<TQStoryPoint>(name, std::move(characters), std::nullopt, 0, importance, nullptr, nullptr, 0));
    }
    // A second call in the same test makes a new model and a new pane. Such a test must empty text
    // first, because the end mark has already been appended to it.
    void open() {
        text.appendAttributedString(AttributedString(embedtest::kEOT, attributes()));
        const auto container = makeRef<TQNoteStreamContainer>(TQNoteStreamList{footnotes}, TQFloat::floatWithNumber(80),
                                                              TQBool::yes(), TQBool::no(), nullptr, nullptr);
        const auto textModel =
            makeRef<TQTextModel>(text, container, setup, delegate.styleSet, nullptr, soup, TQIndexList{}, story, 0);
        auto pages = makeRef<TQKavritDocumentSetup>();
        pages->setPaperSize({300, 400});
        const auto dictionary = makeRef<Dictionary>(std::initializer_list<Dictionary::Entry>{
            {kDocumentDictTextModelKey, textModel}, {kDocumentDictDocumentSetupKey, pages}});
        // The model starts with nothing but an end mark; loading the dictionary below brings in
        // the text, the story and the 300 by 400 paper.
        documentModel = makeRef<TQKavritDocumentModel>(AttributedString(embedtest::kEOT), TQInertPartEditorMakers());
        documentModel->setOwner(&document);
        // ASSERT_TRUE returns from the function it stands in, so open() has to stay void.
        ASSERT_TRUE(documentModel->loadDocumentDictionary(*dictionary, nullptr));
        documentModel->textNeedsReflow();
        owner.model = documentModel.get();
        pane = std::make_unique<TQStoryPaneViewController>();
        // The owner is set before the view is first asked for, so that the view is built with a
        // document model at hand.
        pane->setOwner(&owner);
        paneView = pane->view();
        paneView->resize(300, 700);
        paneView->show();
        // Lets the pending show and layout events run, so that tests start from a pane that is
        // laid out.
        QCoreApplication::processEvents();
    }
    // The cast is unchecked, so the points subpane must be the selected one, as it is after
    // open().
    TQStoryPointsPaneViewController& points() {
        return *static_cast<TQStoryPointsPaneViewController*>(pane->selectedSubpaneController());
    }
    // Asks the model again on each call, so a test that calls it after a change sees the map the
    // model has by then.
    const TQStoryPointMap& map() const { return *documentModel->storyPointsMap(); }
    QStringList names() const {
        QStringList out;
        for (const auto& record : map().records()) out << record.storyPoint->name();
        return out;
    }
    // Used between two steps, so that a following undo takes back the later one alone.
    void beat() { documentModel->undoManager().idleBeat(); }
    // Switches first and casts afterwards, unchecked, so pass the characters or the locations
    // identifier. Do not keep the reference across a switch to another subpane, which makes a
    // fresh controller.
    TQStoryElementPaneViewController& elements(const QString& subpane) {
        pane->setSelectedSubpane(subpane);
        return *static_cast<TQStoryElementPaneViewController*>(pane->selectedSubpaneController());
    }
    // A picture of that size in points (72 dots an inch).
    static Ref<const TQImageData> picture(int width, int height) {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        // 72 dots an inch are 72 / 0.0254 = 2834.6 dots a metre, rounded to 2835. A picture of 400
        // by 200 pixels thus measures 400 by 200 points.
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return TQImageData::withImage(TQPixelsOfQImage(image), QStringLiteral("p.png"));
    }

    // As the first member it is made before the others and destroyed after them, so the hook is in
    // force for as long as any of them exists.
    const ScopedHook<TQNote::ConcreteSubclass> noteClass{TQNote::concreteSubclassHook(), &TQNoteEditingImp::make};
    Ref<TQSoup> soup = makeRef<TQSoup>();
    Ref<const TQStory> story;
    // This and owner are declared before the model and the pane, so they outlive the objects that
    // call them.
    Document document;
    Panes owner;
    Ref<TQKavritDocumentModel> documentModel;
    std::unique_ptr<TQStoryPaneViewController> pane;
    QWidget* paneView = nullptr;
};

TEST_F(StoryPanes, TheSwitchShowsPointsForNoneAndRebuildsNothingForTheShownOne) {
    open();
    ASSERT_EQ(pane->selectedSubpane(), kTQStorySubpanePoints);
    TQStorySubpaneController* shown = pane->selectedSubpaneController();
    ASSERT_TRUE(shown);
    // The widget is remembered as well as the controller, to show that neither is rebuilt when the
    // shown subpane is chosen again.
    QWidget* view = shown->subpaneView();
    pane->setSelectedSubpane(QString());
    EXPECT_EQ(pane->selectedSubpaneController(), shown) << "null is points, already shown";
    pane->setSelectedSubpane(QStringLiteral(""));
    EXPECT_EQ(pane->selectedSubpaneController(), shown) << "so is the empty identifier";
    EXPECT_EQ(shown->subpaneView(), view);
    EXPECT_EQ(pane->subpaneSelectorControl()->selectedItemIdentification(), kTQStorySubpanePoints);

    // A snapshot taken on points restores the choice only.
    UndoManager undo;
    // Without grouping by event, the group opened and closed by hand holds the snapshot and
    // nothing else.
    undo.setGroupsByEvent(false);
    undo.beginUndoGrouping();
    pane->takeSnapshot(&undo);
    undo.endUndoGrouping();
    // Unlike a null or empty identifier, an unknown one does not fall back to points: there is no
    // controller, and the minimum width is 0.
    pane->setSelectedSubpane(QStringLiteral("damaged"));
    EXPECT_FALSE(pane->selectedSubpaneController()) << "an identifier of no subpane shows none";
    EXPECT_EQ(pane->minWidthForView(), 0u);
    // No subpane exists at this moment, so restoring the choice also has to build one.
    undo.undo();
    EXPECT_EQ(pane->selectedSubpane(), kTQStorySubpanePoints);
    ASSERT_TRUE(pane->selectedSubpaneController());
    EXPECT_NE(pane->selectedSubpaneController(), shown) << "a fresh subpane";
}

TEST_F(StoryPanes, TheImageLimitIsOnInFreshDefaults) {
    QTemporaryDir folder;
    // A settings file in a new temporary folder has no entries, so the first read shows the
    // built-in value, and the user's own settings are left alone.
    UserDefaults defaults(folder.filePath(QStringLiteral("defaults.conf")));
    EXPECT_TRUE(TQStoryPaneViewController::limitStoryElementsImageSizes(&defaults));
    TQStoryPaneViewController::setLimitStoryElementsImageSizes(false, &defaults);
    EXPECT_FALSE(TQStoryPaneViewController::limitStoryElementsImageSizes(&defaults));
}

TEST_F(StoryPanes, TheNoticeSaysWhetherThereAreNoPointsOrTheFilterHidesThem) {
    open();
    EXPECT_TRUE(points().isBrowserBlocked());
    EXPECT_EQ(points().browserBlockingCaption(), QStringLiteral("No Story Points in Document"));
    EXPECT_EQ(points().textFilterField()->placeholderText(), QStringLiteral("Filter"));

    // Throws away the text with its end mark, so that the second open() starts from a document
    // holding one point.
    text = AttributedString();
    addPoint(QStringLiteral("Arrival"));
    open();
    EXPECT_FALSE(points().isBrowserBlocked());
    // Setting the text is enough to filter, without Return. "zz" occurs in no name, while "arr"
    // below finds "Arrival" in spite of its capital.
    points().textFilterField()->setText(QStringLiteral("zz"));
    EXPECT_EQ(points().browserBlockingCaption(), QStringLiteral("No Filter Results"));
    points().textFilterField()->setText(QStringLiteral("arr"));
    EXPECT_FALSE(points().isBrowserBlocked());
}

TEST_F(StoryPanes, RowsHaveTheirHeightsAndHeadersCannotBeSelected) {
    const QString anna = character(QStringLiteral("Anna"));
    addPoint(QStringLiteral("one"), 5, {anna});
    addPoint(QStringLiteral("two"));
    // This type groups the points under their characters, which gives four rows: 0 is Anna's
    // header, 1 is "one", 2 is the header for points without a character, 3 is "two".
    story->setPointsSortingType(TQStorySortingType::storySortingTypeWithValue(5));
    open();
    TQStoryPointsPaneViewController& p = points();
    TQNewTableView& table = *p.table();
    ASSERT_EQ(p.rowCount(table), 4u) << "Anna, one, No Character, two";
    // Rows 0 and 2 are headers and drop out, which leaves row 1.
    EXPECT_EQ(p.filterNewSelection({0, 1, 2}, table), TQIndexSet{1});
    EXPECT_FALSE(p.menuForRow(0, table));
    EXPECT_EQ(p.rowHeight(0, table), 32);
    EXPECT_EQ(p.rowHeight(1, table), 32);
    story->setShowStoryPointDetails(true);
    // The height is read straight after the story's setting changes, so it must be worked out from
    // the story and not from a stored value.
    EXPECT_EQ(p.rowHeight(1, table), 58);
    EXPECT_EQ(p.rowHeight(0, table), 32) << "headers have no details";

    EXPECT_EQ(p.minWidthForView(), 170);
    // The items include the headers, so an item's index is also its row: item 1 is the point
    // "one".
    p.expandStoryPointItem(p.browser().storyPointItems()[1]);
    EXPECT_EQ(p.rowHeight(1, table), 451);
    ASSERT_TRUE(p.storyPointEditController());
    EXPECT_EQ(p.minWidthForView(), 265);
    // The report arrives later than the expansion, so the test polls for it.
    QTRY_COMPARE(owner.widthChanges, 1);
    p.collapseCurrentStoryPoint();
    EXPECT_EQ(p.minWidthForView(), 170);
    // Waits for the closing animation, so that a report made during it would be counted by the
    // next check.
    QTRY_VERIFY(!table.inTransition());
    EXPECT_EQ(owner.widthChanges, 1) << "closing does not report";
}

TEST_F(StoryPanes, ANewNameKeepsEverythingElseOfTheStoryPoint) {
    const QString anna = character(QStringLiteral("Anna"));
    addPoint(QStringLiteral("old"), 8, {anna});
    open();
    TQStoryPointsPaneViewController& p = points();
    // Taken before the edits, to show that the renamed point still counts as the same one although
    // it has been replaced in the text.
    const std::uint64_t identification = map().records()[0].storyPoint->runtimeIdentification();
    // The marker is passed beside the story point and kept in the map's record, so a rename that
    // copied the point alone would lose it.
    documentModel->replaceStoryPointAtIndex(0, map().records()[0].storyPoint, TQMarkerType::markerTypeWithValue(3));
    // Brings the list up to date with the replaced point before one of its rows is edited.
    pane->refreshStoryPoints();
    p.startEditingStoryPointNameAtRow(0);
    ASSERT_TRUE(p.storyPointNameEditController());
    auto* row = qobject_cast<TQStoryElementView*>(p.storyPointNameEditController()->cellView()->contentView());
    ASSERT_TRUE(row && row->editField());
    // The field's text ends with an end mark, so the text put in its place has to carry one too.
    row->editField()->setText(*AttributedString::make(QStringLiteral("new") + embedtest::kEOT));
    // Commits the open name edit, as leaving the subpane would need; the refresh after it then
    // reads the new map.
    p.flushSubpaneChanges();
    pane->refreshStoryPoints();
    ASSERT_EQ(names(), QStringList{QStringLiteral("new")});
    const TQStoryPointMapRecord& record = map().records()[0];
    EXPECT_EQ(record.storyPoint->importance(), 8u);
    EXPECT_EQ(record.storyPoint->storyCharacters(), std::vector<QString>{anna});
    EXPECT_EQ(record.storyPoint->runtimeIdentification(), identification);
    EXPECT_EQ(record.marker, 3);
}

TEST_F(StoryPanes, AltClickEditsTheNameEscapeKeepsItAndTheSameNameWritesNothing) {
    addPoint(QStringLiteral("old"));
    open();
    TQStoryPointsPaneViewController& p = points();
    // A plain click is reported as not handled and opens no editor. With Alt the click is taken,
    // the row gets selected and its name opens for editing.
    EXPECT_FALSE(p.handleClickOnRow(0, {}));
    EXPECT_FALSE(p.storyPointNameEditController());
    ASSERT_TRUE(p.handleClickOnRow(0, {.modifiers = Qt::AltModifier}));
    ASSERT_TRUE(p.storyPointNameEditController());
    EXPECT_EQ(p.table()->selection(), TQIndexSet{0});
    auto* row = qobject_cast<TQStoryElementView*>(p.storyPointNameEditController()->cellView()->contentView());
    ASSERT_TRUE(row && row->editField());
    row->editField()->setText(*AttributedString::make(QStringLiteral("typed") + embedtest::kEOT));
    // The typed text must be dropped without reaching the document, which is why the name is still
    // "old" at the end.
    p.cancelNameEditing();
    EXPECT_FALSE(p.storyPointNameEditController());
    // Return on the list edits the selected row's name.
    QApplication::setActiveWindow(paneView);
    p.table()->setFocus();
    QTest::keyClick(p.table(), Qt::Key_Return);
    ASSERT_TRUE(p.storyPointNameEditController());
    // Reset after the editor has opened, so that the count covers the commit alone.
    document.flows = 0;
    p.flushSubpaneChanges();
    EXPECT_EQ(document.flows, 0) << "the same name";
    EXPECT_EQ(names(), QStringList{QStringLiteral("old")});
}

TEST_F(StoryPanes, StartingANameEditCommitsTheOneInProgress) {
    addPoint(QStringLiteral("a"));
    addPoint(QStringLiteral("b"));
    open();
    TQStoryPointsPaneViewController& p = points();
    p.startEditingStoryPointNameAtRow(0);
    auto* row = qobject_cast<TQStoryElementView*>(p.storyPointNameEditController()->cellView()->contentView());
    ASSERT_TRUE(row && row->editField());
    row->editField()->setText(*AttributedString::make(QStringLiteral("kept") + embedtest::kEOT));
    // The edit on row 0 still holds "kept". It has to be committed before row 1 takes over, or the
    // typed name would be lost.
    p.startEditingStoryPointNameAtRow(1);
    pane->refreshStoryPoints();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("kept"), QStringLiteral("b")}));
    EXPECT_TRUE(p.storyPointNameEditController());
    // The list has rows 0 and 1, so 7 is ignored, and the edit on row 1 stays open.
    p.startEditingStoryPointNameAtRow(7);
    EXPECT_TRUE(p.storyPointNameEditController()) << "a row beyond the list starts nothing";
}

TEST_F(StoryPanes, AMarkerOnThreePointsFlowsOnce) {
    for (const char* name : {"a", "b", "c"}) addPoint(QString::fromLatin1(name));
    open();
    TQStoryPointsPaneViewController& p = points();
    p.browser().setSelectedStoryPointItems(p.browser().storyPointItems());
    document.flows = 0;
    // Three points change, but the text may flow once: the changes have to be made together and
    // not point by point.
    p.applyMarker(TQMarkerType::markerTypeWithValue(2));
    EXPECT_EQ(document.flows, 1);
    pane->refreshStoryPoints();
    for (const auto& record : map().records()) EXPECT_EQ(record.marker, 2);
    // Selects the items as they are after the refresh, so that selectedMarkings() sees the new
    // markers. Three equal markers give one entry.
    p.browser().setSelectedStoryPointItems(p.browser().storyPointItems());
    EXPECT_EQ(p.selectedMarkings().size(), 1u);
}

// The cell owner's record of writes.
class Writes final : public TQStoryPointEditCellControllerOwner {
public:
    void storyPointModifiedForStoryPointEditCellController(TQStoryPointEditCellController&) override { ++writes; }
    // The editor stands alone here, without a list row to close.
    void storyPointEditControllerCollapse(TQStoryPointEditCellController&) override {}
    int writes = 0;
};

TEST_F(StoryPanes, TheEditorWritesAWholeStoryPointWhenAControlCommits) {
    Writes writes;
    // No characters, locations or marker, so the editor has to cope with absent values. Time 100
    // and the tag are there to show what a commit carries over.
    const auto point =
        makeRef<TQStoryPoint>(QStringLiteral("p"), std::nullopt, std::nullopt, 100, 2, nullptr,
                              TQTagSet::tagSetWithTags({TQTag::tagWithValue(QStringLiteral("plot"))}), 0);
    TQStoryPointEditCellController editor(&writes, point, nullptr, story);
    EXPECT_EQ(TQStoryPointEditCellController::rowHeight(), 451);
    TQNewTableViewCellView* cell = editor.cellView();
    cell->resize(300, 451);
    cell->show();
    EXPECT_EQ(editor.markerSelector()->marker()->value(), 0) << "no marker shows as 0";

    // Moving the slider commits at once, without a flush. The editor puts a whole new point in
    // place of the old one, so the unchanged time and the identification must be copied along.
    editor.importanceSlider()->setValue(7);
    EXPECT_EQ(writes.writes, 1);
    EXPECT_EQ(editor.importanceIndicator()->importance(), 7u);
    EXPECT_EQ(editor.storyPoint()->importance(), 7u);
    EXPECT_EQ(editor.storyPoint()->runtimeIdentification(), point->runtimeIdentification());
    EXPECT_EQ(editor.storyPoint()->time(), 100);

    // Losing the focus with the same tags writes nothing.
    editor.hooterViewDidLoseFocus(*editor.tagSetEditor());
    EXPECT_EQ(writes.writes, 1);

    // A new character confirmed: one record, listed by its key.
    const auto zoe = TQNamedElement::namedElementWithName(QStringLiteral("Zoe"), nullptr);
    // The field gets the element first and then reports that it needs a record. The editor makes a
    // character in the story and lists its soup key, not the name "Zoe", in the point.
    editor.charactersField()->setElementSet({zoe});
    editor.namedElementSetEditorCreateItemForElement(*editor.charactersField(), *zoe);
    ASSERT_EQ(story->characters().size(), 1u);
    EXPECT_EQ(story->characters()[0]->name(), QStringLiteral("Zoe"));
    EXPECT_EQ(editor.storyPoint()->storyCharacters(), std::vector<QString>{story->characters()[0]->soupKey()});
    cell->hide();
}

TEST_F(StoryPanes, ThePopoverWritesOnCloseAndNothingOnDelete) {
    addPoint(QStringLiteral("p"));
    open();
    QWidget parent;
    parent.resize(400, 400);
    parent.show();
    // Held by reference count and used for both popovers, and as the point that the result is
    // compared with.
    const Ref<const TQStoryPoint> opened = map().records()[0].storyPoint;
    struct Case {
        const char* name;
        std::function<void(TQStoryPointEditPopover&)> close;
        bool deleted;
    };
    const Case cases[] = {{"abort", [](TQStoryPointEditPopover& p) { p.abort(); }, false},
                          {"delete", [](TQStoryPointEditPopover& p) { p.deleteButton()->click(); }, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQStoryPointEditPopover popover;
        popover.setStoryPoint(opened);
        popover.setStory(story);
        // Counts the signal so that a close reported twice would fail the test as well as one not
        // reported.
        int completions = 0;
        QObject::connect(&popover, &TQStoryPointEditPopover::completed,
                         [&](TQStoryPointEditPopover&) { ++completions; });
        popover.showInParent(&parent, QRectF(10, 10, 40, 12));
        EXPECT_EQ(popover.markerSelector()->marker()->value(), 0);
        // The whole name is selected on opening, so typing replaces it.
        EXPECT_EQ(popover.nameField()->selectedText(), QStringLiteral("p"));
        c.close(popover);
        EXPECT_EQ(completions, 1);
        // On completion storyPoint() carries the answer: null stands for a deletion, anything else
        // is the point to write.
        if (c.deleted) {
            EXPECT_FALSE(popover.storyPoint());
        } else {
            ASSERT_TRUE(popover.storyPoint());
            EXPECT_TRUE(popover.storyPoint()->isDeeplyEqual(*opened, false)) << "unchanged, nothing to write";
        }
    }
}

// ---- The characters and locations subpanes

TEST_F(StoryPanes, EachKindSaysWhetherItHasNoneOrTheFilterHidesThem) {
    const struct {
        const QString subpane;
        const char* none;
    } kinds[] = {{kTQStorySubpaneCharacters, "No Characters in Story"},
                 {kTQStorySubpaneLocations, "No Locations in Story"}};
    open();
    for (const auto& kind : kinds) {
        TQStoryElementPaneViewController& p = elements(kind.subpane);
        EXPECT_TRUE(p.isBrowserBlocked()) << kind.none;
        EXPECT_EQ(p.browserBlockingCaption(), QString::fromLatin1(kind.none));
    }
    character(QStringLiteral("Anna"));
    // The loop ended on locations, so this switch builds the characters subpane afresh, now with
    // Anna in the story.
    TQStoryElementPaneViewController& p = elements(kTQStorySubpaneCharacters);
    EXPECT_FALSE(p.isBrowserBlocked());
    p.textFilterField()->setText(QStringLiteral("zz"));
    EXPECT_EQ(p.browserBlockingCaption(), QStringLiteral("No Filter Results"));
}

TEST_F(StoryPanes, AddingWithoutASelectionMakesAnUntitledElementOpenWithItsNameFocused) {
    const struct {
        const QString subpane;
        const char* name;
        double openHeight;
    } kinds[] = {{kTQStorySubpaneCharacters, "untitled character", 315},
                 {kTQStorySubpaneLocations, "untitled location", 325}};
    open();
    QApplication::setActiveWindow(paneView);
    for (const auto& kind : kinds) {
        TQStoryElementPaneViewController& p = elements(kind.subpane);
        // This filter would hide the new element, so addStoryElement() has to clear it for the row
        // to be seen, selected and opened.
        p.textFilterField()->setText(QStringLiteral("zz"));
        p.addStoryElement();
        EXPECT_TRUE(p.textFilterField()->text().isEmpty()) << kind.name;
        ASSERT_EQ(p.browser().storyElementItems().size(), 1u) << kind.name;
        TQStoryElementEditController* editor = p.storyElementEditController();
        ASSERT_TRUE(editor) << kind.name;
        EXPECT_EQ(editor->storyElement()->name(), QString::fromLatin1(kind.name));
        EXPECT_EQ(p.table()->selection(), TQIndexSet{0});
        EXPECT_EQ(p.rowHeight(0, *p.table()), kind.openHeight) << kind.name;
        EXPECT_EQ(p.minWidthForView(), 265);
        // The focus may arrive some events after the row has opened, hence the polling. The name
        // is selected whole, ready to be typed over.
        QTRY_VERIFY(editor->nameField()->hasFocus());
        EXPECT_EQ(editor->nameField()->selectedText(), QString::fromLatin1(kind.name));
        p.collapseCurrentStoryElement();
        // Closed rows of both kinds are 140 high, although their open heights differ by 10.
        EXPECT_EQ(p.rowHeight(0, *p.table()), 140);
    }
}

TEST_F(StoryPanes, ANameTypedThroughAnInputMethodIsWrittenOnReturn) {
    open();
    QApplication::setActiveWindow(paneView);
    TQStoryElementPaneViewController& p = elements(kTQStorySubpaneLocations);
    p.addStoryElement();
    ASSERT_TRUE(p.storyElementEditController());
    QLineEdit* field = p.storyElementEditController()->nameField();
    QTRY_VERIFY(field->hasFocus());
    // An input method delivers finished text as an event of its own and not as key presses, so key
    // clicks alone would not test this path.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral(u"ירושלים"));
    // The field opens with "untitled location" selected, so the committed text replaces it instead
    // of being added to it.
    QApplication::sendEvent(field, &commit);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_EQ(story->locations().size(), 1u);
    EXPECT_EQ(story->locations()[0]->name(), QStringLiteral(u"ירושלים"));
}

TEST_F(StoryPanes, MenuDeleteKeepsTheRecordAndReferencesCtrlBackspaceRemovesBothInOneStep) {
    const QString anna = character(QStringLiteral("Anna"));
    addPoint(QStringLiteral("one"), 5, {anna});
    open();
    TQStoryElementPaneViewController& p = elements(kTQStorySubpaneCharacters);
    ASSERT_EQ(p.browser().storyElementItems().size(), 1u);
    // Takes the character out of the story's list and no more: the record stays in the soup and
    // the point goes on listing its key. That is why the same record can be added again below.
    p.deleteStoryElementFromStory(p.browser().storyElementItems()[0]);
    EXPECT_TRUE(story->characters().empty());
    EXPECT_TRUE(soup->modelObjectForKey(anna)) << "the record stays";
    EXPECT_EQ(map().records()[0].storyPoint->storyCharacters(), std::vector<QString>{anna});

    story->addCharacter(*objectCast<const TQStoryCharacter>(soup->modelObjectForKey(anna).get()));
    // Closes the step that put Anna back, so that the undo at the end does not reach it.
    beat();
    QTRY_COMPARE(p.browser().storyElementItems().size(), std::size_t(1));
    p.table()->setSelection({0}, true);
    QApplication::setActiveWindow(paneView);
    p.table()->setFocus();
    // The key removes the list entry, the record and the key in the story point together.
    QTest::keyClick(p.table(), Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_TRUE(story->characters().empty());
    EXPECT_FALSE(soup->modelObjectForKey(anna)) << "the record goes";
    const TQStoryPoint::Identifications left = map().records()[0].storyPoint->storyCharacters();
    // No value and an empty vector both mean that the point has no characters.
    EXPECT_TRUE(!left || left->empty());
    beat();
    // A single undo must restore all three parts; split into several steps, it would bring back a
    // story point naming a record that does not exist, or the reverse.
    documentModel->undoManager().undoManager()->undo();
    EXPECT_EQ(story->characters().size(), 1u) << "one undo brings both back";
    EXPECT_TRUE(soup->modelObjectForKey(anna));
    EXPECT_EQ(map().records()[0].storyPoint->storyCharacters(), std::vector<QString>{anna});
}

TEST_F(StoryPanes, TheEditorWritesTheImportanceAndLimitsADroppedPicture) {
    character(QStringLiteral("Anna"));
    open();
    TQStoryElementPaneViewController& p = elements(kTQStorySubpaneCharacters);
    p.expandStoryElementItem(p.browser().storyElementItems()[0]);
    TQStoryElementEditController* editor = p.storyElementEditController();
    ASSERT_TRUE(editor);
    // The result is not needed; the call makes sure that the cell is there before its controls are
    // used.
    editor->cellView();
    // The editor changes the record in place, unlike a story point, which gets replaced. This
    // reference therefore sees the new importance and picture.
    const TQStoryElement& anna = *editor->storyElement();
    editor->importanceSlider()->setValue(7);
    EXPECT_EQ(anna.importance(), 7u);
    EXPECT_EQ(editor->importanceIndicator()->importance(), 7u);

    // The longer side is brought down to 720 and the other follows: 2000 x 0.36 = 720 and 1000 x
    // 0.36 = 360. Setting a picture also turns its display on.
    editor->imageView()->setImageData(picture(2000, 1000), true);
    ASSERT_TRUE(anna.image());
    EXPECT_EQ(anna.image()->imageSize().width, 720);
    EXPECT_EQ(anna.image()->imageSize().height, 360);
    EXPECT_TRUE(anna.showImage());
    EXPECT_FALSE(editor->imageView()->hideImage());
}

TEST_F(StoryPanes, TheOpenRowMakesRoomForTheShownPicture) {
    character(QStringLiteral("Anna"));
    open();
    // Keeps the record alive for as long as the plain reference below is in use.
    const Ref<const TQStoryCharacter> held = story->characters()[0];
    const TQStoryElement& anna = *held;
    // Extra height needs both a picture and showImage: the first case lacks the picture, the last
    // has it hidden, and both stay at 315. In the middle case 0.5 is the picture's height over its
    // width, 200 / 400, so 280 + 128 = 408.
    const struct {
        Ref<const TQImageData> image;
        bool shown;
        double height;
    } cases[] = {
        {nullptr, true, 315},
        {picture(400, 200), true, 408},  // 303 + 12 - 35 + ceil(0.5 x 256)
        {picture(400, 200), false, 315},
    };
    for (const auto& c : cases) {
        anna.setImage(c.image);
        anna.setShowImage(c.shown);
        EXPECT_EQ(TQStoryElementEditController::rowHeightForStoryElement(anna, 300, true), c.height);
    }
}

TEST_F(StoryPanes, AnElementsNameIsEditedInPlaceAndAnUnchangedOneWritesNothing) {
    character(QStringLiteral("Anna"));
    open();
    TQStoryElementPaneViewController& p = elements(kTQStorySubpaneCharacters);
    EXPECT_FALSE(p.handleClickOnRow(0, {}));
    ASSERT_TRUE(p.handleClickOnRow(0, {.modifiers = Qt::AltModifier}));
    ASSERT_TRUE(p.storyElementNameEditController());
    auto* row = qobject_cast<TQStoryElementView*>(p.storyElementNameEditController()->cellView()->contentView());
    ASSERT_TRUE(row && row->editField());
    row->editField()->setText(*AttributedString::make(QStringLiteral("typed") + embedtest::kEOT));
    p.cancelNameEditing();
    EXPECT_FALSE(p.storyElementNameEditController());
    EXPECT_EQ(story->characters()[0]->name(), QStringLiteral("Anna")) << "Escape drops the edit";

    p.startEditingStoryElementNameAtRow(0);
    // Fetched again because a new edit has a controller and a cell of its own; the earlier row
    // belonged to the cancelled edit.
    row = qobject_cast<TQStoryElementView*>(p.storyElementNameEditController()->cellView()->contentView());
    row->editField()->setText(*AttributedString::make(QStringLiteral("Hanna") + embedtest::kEOT));
    p.flushSubpaneChanges();
    // No refresh is needed here, unlike with story points, because the name is written to the
    // record itself.
    EXPECT_EQ(story->characters()[0]->name(), QStringLiteral("Hanna"));
}

}  // namespace
}  // namespace kavrit::storypanestest

namespace kavrit::storypanestest {
namespace {

TEST_F(StoryPanes, EachKindsResizeButtonDragsTheSidePanesDivider) {
    open();
    TQKavritDocumentSplit split;
    split.resize(800, 700);
    for (const QString& kind : {kTQStorySubpaneCharacters, kTQStorySubpaneLocations}) {
        SCOPED_TRACE(kind.toStdString());
        TQStoryElementPaneViewController& p = elements(kind);
        TQDocumentBottomBarButton* button = p.resizeButton();
        ASSERT_TRUE(button);
        EXPECT_EQ(button->toolTip(), QStringLiteral("Resize Side Pane"));
        // Outside a document window's split the press is the button's own, which does nothing.
        EXPECT_FALSE(p.wantsToOverrideMouseDownForButton(nullptr, button));
        EXPECT_FALSE(p.wantsToOverrideMouseDownForButton(nullptr, p.addButton()));

        // Moves the pane into a split, so that a press on the same button now drags the divider.
        paneView->setParent(&split);
        split.show();
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(split.isDraggingDivider());
        // The drag takes the mouse grab, so the release has to be sent to the grabbing widget and
        // not to the button.
        QWidget* grabber = QWidget::mouseGrabber();
        ASSERT_TRUE(grabber);
        QTest::mouseRelease(grabber, Qt::LeftButton);
        EXPECT_FALSE(split.isDraggingDivider());
        // A QWidget deletes its children, so the pane's view must be out of the split before the
        // split goes away. It also puts the next kind outside a split again for its first checks.
        paneView->setParent(nullptr);
    }
}

// The palette holding one front client, as the markings palette does.
class FrontClientHolder final : public TQMarkingsPaletteClients {
public:
    // Remembers one client and no predecessors, so resigning leaves null and not an earlier
    // client.
    void registerFrontClient(TQMarkingsPaletteClient* client) override { front = client; }
    void resignFrontClient(TQMarkingsPaletteClient* client) override {
        // A client that another has already replaced may resign late without pushing out its
        // successor.
        if (client == front) front = nullptr;
    }
    void adjustForClient(TQMarkingsPaletteClient*) override {}
    TQMarkingsPaletteClient* frontClient() const override { return front; }
    TQMarkingsPaletteClient* front = nullptr;
};

TEST_F(StoryPanes, TheFocusedElementListIsTheMarkersClientOfItsSelection) {
    FrontClientHolder palette;
    // Declared after palette and so destroyed before it: the hook does not point at a palette that
    // is gone.
    const ScopedHook<TQMarkingsPaletteClients*> bound{TQMarkingsPaletteClients::hook(), &palette};
    open();
    for (const char* name : {"Anna", "Boris", "Clara"}) character(QString::fromLatin1(name));
    QApplication::setActiveWindow(paneView);
    TQStoryElementPaneViewController& p = elements(kTQStorySubpaneCharacters);
    p.table()->setFocus();
    // The list becomes the front client by getting the focus, so the test waits for that before
    // looking at the palette.
    QTRY_VERIFY(p.table()->hasFocus());
    ASSERT_EQ(palette.front, &p.markingsClient());
    // Rows 0 and 2 are Anna and Clara. Boris between them must keep no marker, which the loop
    // below records as 0.
    p.table()->setSelection(TQIndexSet{0, 2}, true);
    palette.front->applyMarker(TQMarkerType::markerTypeWithValue(5));
    std::vector<std::int32_t> markers;
    for (const auto& c : story->characters()) markers.push_back(c->marker() ? c->marker()->value() : 0);
    EXPECT_EQ(markers, (std::vector<std::int32_t>{5, 0, 5}));
    // Two selected characters with the same marker give one entry.
    EXPECT_EQ(palette.front->selectedMarkings(),
              std::vector<const TQMarkerType*>{TQMarkerType::markerTypeWithValue(5)});
    p.textFilterField()->setFocus();
    EXPECT_EQ(palette.front, nullptr) << "handed back to the client before it, none here";
}

}  // namespace
}  // namespace kavrit::storypanestest

namespace kavrit::storypanestest {
namespace {

TEST_F(StoryPanes, TheFocusedStoryPointListIsTheMarkersClientToo) {
    FrontClientHolder palette;
    const ScopedHook<TQMarkingsPaletteClients*> bound{TQMarkingsPaletteClients::hook(), &palette};
    // Points are part of the text and must be there before open(), whereas the characters in the
    // test above could be added afterwards.
    for (const char* name : {"a", "b"}) addPoint(QString::fromLatin1(name));
    open();
    QApplication::setActiveWindow(paneView);
    TQStoryPointsPaneViewController& p = points();
    p.table()->setFocus();
    QTRY_VERIFY(p.table()->hasFocus());
    ASSERT_EQ(palette.front, &p.markingsClient());
    p.browser().setSelectedStoryPointItems(p.browser().storyPointItems());
    document.flows = 0;
    palette.front->applyMarker(TQMarkerType::markerTypeWithValue(4));
    // Both points take the marker in one flow through the palette too, as when the pane applies it
    // directly.
    EXPECT_EQ(document.flows, 1);
    // The markers are read from the map's records, so the pane is brought up to date first.
    pane->refreshStoryPoints();
    for (const auto& record : map().records()) EXPECT_EQ(record.marker, 4);
    // Moving the focus to the filter field, still inside the pane, is enough for the list to
    // resign.
    p.textFilterField()->setFocus();
    EXPECT_EQ(palette.front, nullptr);
}

TEST_F(StoryPanes, TheOpenRowsIconFollowsTheTypedTagsAndTheClosedRowKeepsIt) {
    open();
    QApplication::setActiveWindow(paneView);
    TQStoryElementPaneViewController& p = elements(kTQStorySubpaneCharacters);
    p.addStoryElement();
    TQStoryElementEditController* editor = p.storyElementEditController();
    ASSERT_TRUE(editor);
    // The icon of an element without tags, kept to show at the end that the picture really
    // changed.
    const QImage fallback = editor->storyElementView()->tagIcon();
    const QImage plot = TQTagManager::sharedManager().tagImageForTagValue(QStringLiteral("plot"));
    // Two null images would compare equal, so without this check the comparisons below could pass
    // with no picture at all.
    ASSERT_FALSE(plot.isNull()) << "a built-in tag with a picture";
    editor->tagsField()->setFocus();
    // A comma makes the typed word a tag.
    QTest::keyClicks(editor->tagsField(), QStringLiteral("plot,"));
    EXPECT_EQ(editor->storyElementView()->tagIcon(), plot) << "at once";
    p.collapseCurrentStoryElement();
    // Lets the closed row be laid out again before its cell is read.
    QCoreApplication::processEvents();
    // This view is the table's own cell and not the editor's, so the picture must have come
    // through the tags stored in the record.
    auto* row = qobject_cast<TQStoryElementView*>(p.table()->cellForRowIndex(0)->contentView());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->tagIcon(), plot);
    EXPECT_NE(row->tagIcon(), fallback);
}

}  // namespace
}  // namespace kavrit::storypanestest
