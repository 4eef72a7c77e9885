/*
 * Tests the editor of a whole table, from selecting cells to merging, deleting, formatting,
 * styling, sorting, copying and pasting them. The fixture builds a string with the table's run
 * after an "x", wraps both in a model and starts the editor on it. A test then selects by a click
 * and a drag, gives a command and reads the result from the table, the string or the recording
 * owner. Edits are announced through willPerformEdit, so the owner's counter shows whether a
 * command over many cells was one edit. Palettes, clipboard, beep and archiver are replaced
 * through scoped hooks, which have to be in place before the code that uses them runs.
 */
#include "editing/tables/TQTableEditorImp.h"

#include "editing/tables/tests/TableTestSupport.h"

#include "editing/TQAttributesArchiver.h"
#include "editing/TQEditingPlatform.h"
#include "editing/TQPasteboard.h"
#include "editing/TQTextEditorOwner.h"

#include "model/fileformat/TQKavritXMLAttributedStringWrapper.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQSAStatistics.h"
#include "model/strings/TQSpellCheckerService.h"

#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/TQUndoManager.h"
#include "base/TQValueTypes.h"
#include "base/unicode/TQUDB.h"
#include "platform/foundation/Hook.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace kavrit {
namespace {

using namespace tables_test;

// The owner of the editor: records the calls a test looks at.
class RecordingOwner final : public TQTableEditorOwner, public TQTrackChangesInfoProvider {
public:
    QStringList log;
    // Tests note this before a command and expect one more after it, which shows that a change to
    // several cells was announced once.
    int edits = 0;
    // Counts how often the editor reports a changed state, such as a new selection; tests compare
    // it with an earlier reading.
    int statusAdjustments = 0;
    TQSpellCheckerService* spellChecker = nullptr;
    // Set to false to see which commands the editor refuses while editing is off.
    bool editing = true;
    TQStyleSet* styles = nullptr;
    // Stands for the user's answer when asked to edit a style: false declines, and no new style is
    // made.
    bool acceptStyles = false;

    TQAutotitleSetup* autotitleSetup() override { return nullptr; }
    TQNoteStreamContainer* getNoteStreamContainer() override { return nullptr; }
    TQTextVariableProvider* getTextVariableProvider() override { return nullptr; }
    void splitCellHorizontallySender(const TQCellSpec&, bool, TQCurrentEditor&) override {}
    void setDirectionForCellSender(bool, const TQCellSpec&, TQCurrentEditor&) override {}
    void addRowToTableWithCellSender(const TQCellSpec&, TQCurrentEditor&) override {}
    void addColumnToTableWithCellSender(const TQCellSpec&, TQCurrentEditor&) override {}
    void setCellBorderTypeSelectedBordersCellSpec(std::int32_t, std::uint32_t, const TQCellSpec&) override {}
    void setCellBorderWidthSelectedBordersCellSpec(double, std::uint32_t, const TQCellSpec&) override {}
    void setCellBorderColorSelectedBordersCellSpec(const TQColorValue*, std::uint32_t, const TQCellSpec&) override {}
    void deleteAllMyCells(TQCurrentEditor&) override { log << QStringLiteral("deleteAllMyCells"); }
    void adjustForTableEditorStatus(TQCurrentEditor&) override { ++statusAdjustments; }
    void selectRowForCell(const TQCellSpec&) override {}
    void selectColumnForCell(const TQCellSpec&) override {}
    void selectAllForCell(const TQCellSpec&) override {}
    bool pasteFromPasteboardForCell(TQPasteboard&, const TQCellSpec&) override { return false; }
    TQStyleSet* styleSet() override { return styles; }
    TQStyleEnvironment* styleEnvironment() override { return nullptr; }
    const TQXRefMap* getReferenceResolver() override { return nullptr; }
    // The owner is its own provider of track changes, so a test turns tracking on by setting
    // author.
    TQTrackChangesInfoProvider* trackChangesInfoProvider() override { return this; }
    void willPerformEdit() override { ++edits; }
    bool editingEnabled() override { return editing; }
    void showLockedStyleSetAlertForTableEditor(TQCurrentEditor&) override { log << QStringLiteral("locked"); }
    bool editStyleStyleSetForTableEditor(TQStyle&, TQStyleSet&, TQCurrentEditor&) override {
        log << QStringLiteral("editStyle");
        return acceptStyles;
    }
    TQSpellCheckerService* spellCheckerForTableEditor(TQCurrentEditor&) override { return spellChecker; }
    bool expandStoryPointsInlineForTableEditor(TQCurrentEditor&) override { return false; }

    Ref<const TQChangeAuthor> changeAuthor() const override { return author; }
    // While this is null, deleting contents removes the text; once it is set, deleted text is
    // marked and stays in the cell.
    Ref<const TQChangeAuthor> author;
    const TQTrackChangesDisplayMode* trackChangesDisplayMode() const override { return nullptr; }
};

class Model final : public TQTableEditorModel {
public:
    // Shares ownership of the string with the fixture and keeps the range it was given.
    Model(Ref<TQString> s, Ref<const TQDocumentTextRange> r) : string_(std::move(s)), range_(std::move(r)) {}
    const Ref<const TQDocumentTextRange>& tableDocumentTextRange() const override { return range_; }
    // The method is const but hands out a changeable string: the editor makes its edits through
    // this reference.
    TQString& ownerString() const override { return *string_; }

private:
    Ref<TQString> string_;
    Ref<const TQDocumentTextRange> range_;
};

// Counts the redraws the highlight asks for.
class CountingSelectionOwner final : public TQTableSelectionOwner {
public:
    void selectionOwnerRefreshRendering() override { ++refreshes; }
    int refreshes = 0;
};

class TableEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TQUDB_Initialize(); }

    // "x", the table's run, the end of the text: the run starts at offset 1.
    void makeTable(const Picture& picture, const std::map<char, QString>& texts = {}) {
        auto text = AttributedString::make(QStringLiteral("x"));
        // In a picture each string is a row and each letter a cell; a letter repeated in
        // neighbouring slots is one merged cell. A cell without a given text holds its own letter.
        const auto run = textOfBands(TQTableRowGroupsByDecomposing(tableParts(picture, texts)));
        text->appendAttributedString(*run);
        string = makeRef<TQString>(text, undo.get(), false, false);
        // The last character of the run ends the text and isn't part of the table. Three rows
        // without merged cells give a run of 4 and the range {1, 3}.
        const auto bands = run->length() - 1;
        model = std::make_unique<Model>(string, TQDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
                                                    TQDocumentPart::mainColumnPart(), {1, bands}));
        // The editor gets its model before it starts working, as the table is built from the
        // model's string and range.
        editor.setModelPartContainerProvider(model.get(), nullptr);
        editor.startWorking();
    }
    // One table over all bands, so slots are counted from its top left corner and not from that of
    // a band.
    TQEditableTable& table() { return *editor.adapter()->tableRepresentation(); }
    // The absolute spec of the cell at the slot.
    Ref<const TQCellSpec> cellAt(std::int64_t x, std::int64_t y) {
        // Specs from the table count its bands from 0, while the editor's count from the start of
        // the string. Adding 1 for the "x" puts the second band at offset 2.
        return specAt(table(), x, y)->cellSpecByAdditingTableOffset(1);
    }
    void select(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
        // The click makes the cell both anchor and end, and the drag moves the end. With the same
        // slot twice, one cell is selected.
        editor.userClickedCell(*cellAt(x0, y0));
        editor.userDraggedToCell(cellAt(x1, y1).get());
    }
    std::vector<QString> texts() {
        std::vector<QString> out;
        // Cells that are listed but have no index in the table are skipped, so the result has one
        // text for each cell that can be found.
        for (const auto& cell : table().cells())
            if (table().indexOfCell(cell.get()) != kNotFound) out.push_back(textOf(cell.get()));
        return out;
    }

    // Destruction runs from the bottom up, so the editor goes while its owner, model and string
    // still exist. Keep the editor last.
    std::unique_ptr<TQUndoManager> undo = std::make_unique<TQUndoManager>(nullptr, false);
    Ref<TQString> string;
    std::unique_ptr<Model> model;
    RecordingOwner owner;
    TQTableEditorImp editor{&owner};
};

TEST_F(TableEditorTest, SelectedRangeRunsFromTheSmallerCellIndexAndSetsBack) {
    makeTable({"abc", "def", "ghi"});
    editor.userClickedCell(*cellAt(1, 2));         // index 7
    editor.userDraggedToCell(cellAt(0, 1).get());  // index 3
    // The length is the distance between the two indices, 7 - 3 = 4, and not the number of cells.
    // The upward drag makes no difference to the range.
    EXPECT_EQ(editor.selectedRange(), (Range{3, 4}));

    editor.setSelectedRange({3, 4});
    // Setting the range makes the smaller index the anchor, so the direction of the original drag
    // isn't restored.
    EXPECT_EQ(table().indexOfCellSpec(*editor.anchore()), 3u);
    EXPECT_EQ(table().indexOfCellSpec(*editor.end()), 7u);
    // The selection is a rectangle, columns 0 to 1 and rows 1 to 2. That is 4 cells; index 5, in
    // column 2, lies between 3 and 7 but outside it.
    EXPECT_EQ(editor.highlight().cellSpecs().size(), 4u);
}

TEST_F(TableEditorTest, DisabledTriggersHideTheSelectionAndDeferTheStoredOne) {
    makeTable({"abc", "def", "ghi"});
    select(0, 0, 1, 1);
    ASSERT_TRUE(editor.canMergeCells());
    const int adjustments = owner.statusAdjustments;

    editor.disableEditorTriggers();
    // While disabled the editor answers as if nothing were selected, though the selection itself
    // is kept.
    EXPECT_EQ(editor.selectedRange(), (Range{0, 0}));
    EXPECT_FALSE(editor.canMergeCells());
    // Stored for later: the range takes effect when the last disable has been matched.
    editor.setSelectedRange({0, 8});
    editor.disableEditorTriggers();
    // Two disables are open, so this first enable only lowers the level and reports nothing to the
    // owner.
    editor.enableEditorTriggers();
    EXPECT_EQ(owner.statusAdjustments, adjustments);
    editor.enableEditorTriggers();

    // The second enable brings the stored range into force: indices 0 to 8 are all 9 cells,
    // reported by a single status adjustment.
    EXPECT_EQ(editor.selectedRange(), (Range{0, 8}));
    EXPECT_EQ(editor.highlight().cellSpecs().size(), 9u);
    EXPECT_EQ(owner.statusAdjustments, adjustments + 1);
    EXPECT_TRUE(editor.highlight().renderingEnabled());
}

TEST_F(TableEditorTest, AnExtraEnableIsAFaultClampedAtZero) {
    makeTable({"ab"});
    // In a debug build the call dies in a child process and this editor isn't touched. With NDEBUG
    // it runs right here, so the level must stay at 0 for the lines below to hold.
    EXPECT_DEBUG_DEATH(editor.enableEditorTriggers(), "TQTableEditorImp: Illigal disabling level");
    // Were the level to fall to -1, this disable would only bring it back to 0 and the selection
    // would not be hidden.
    editor.disableEditorTriggers();
    EXPECT_EQ(editor.selectedRange(), (Range{0, 0}));
    editor.enableEditorTriggers();
    EXPECT_TRUE(editor.highlight().renderingEnabled());
}

TEST_F(TableEditorTest, SelectRowColumnAndAllFollowTheAnchorCellOnly) {
    // "a" spans rows 0-1.
    makeTable({"abc", "ade", "fgh"});
    struct Case {
        const char* name;
        void (TQTableEditorImp::*select)();
        TQGridRect rect;
    };
    // The anchor is "a", two rows high, so its row is 3 by 2 slots while its column is 1 by 3.
    const Case cases[] = {
        {"row", &TQTableEditorImp::selectRow, TQGridRectMake(0, 0, 3, 2)},
        {"column", &TQTableEditorImp::selectColumn, TQGridRectMake(0, 0, 1, 3)},
        {"all", &TQTableEditorImp::selectAllCells, TQGridRectMake(0, 0, 3, 3)},
    };
    for (const Case& c : cases) {
        // Selected again in each round, because the command before replaced the selection.
        // Dragging to the far corner shows that the end cell has no influence on the result.
        select(0, 0, 2, 2);
        (editor.*c.select)();
        EXPECT_TRUE(sameRect(table().getUnionGridRectForStart(*editor.anchore(), *editor.end()), c.rect)) << c.name;
    }
}

TEST_F(TableEditorTest, TheMenusSelectAllSelectsEveryCellOfTheTable) {
    makeTable({"abc", "ade", "fgh"});
    // Responding depends on the command alone; whether it can run now is asked through
    // validateAction, which needs a selection.
    EXPECT_TRUE(editor.respondsToAction(TQCommandId::SelectAll));
    EXPECT_FALSE(editor.validateAction(TQCommandId::SelectAll)) << "no selection";
    // Starts from two cells of the first row, so the 3 by 3 result can't be left over from the
    // selection before.
    select(1, 0, 2, 0);
    EXPECT_TRUE(editor.validateAction(TQCommandId::SelectAll));
    EXPECT_TRUE(editor.performAction(TQCommandId::SelectAll));
    EXPECT_TRUE(
        sameRect(table().getUnionGridRectForStart(*editor.anchore(), *editor.end()), TQGridRectMake(0, 0, 3, 3)));
}

TEST_F(TableEditorTest, DraggingBackToTheSameCellTriggersNothing) {
    makeTable({"ab"});
    editor.userClickedCell(*cellAt(0, 0));
    // Read after the click, which may itself adjust the status, so that only the drag is measured.
    const int adjustments = owner.statusAdjustments;
    editor.userDraggedToCell(cellAt(0, 0).get());
    EXPECT_EQ(owner.statusAdjustments, adjustments);
    EXPECT_EQ(editor.highlight().cellSpecs().size(), 1u);
}

TEST_F(TableEditorTest, PaletteQueriesAnswerNeutralValuesWithoutASelection) {
    makeTable({"ab"});
    // The palettes may ask at any time, so without a selection the queries give 0, the clear
    // colour, no border or false instead of reading an anchor that isn't there.
    EXPECT_EQ(editor.getCellPadding(), 0.0);
    EXPECT_EQ(editor.getCellVerticalAlignment(), 0);
    EXPECT_TRUE(editor.getCellBackgroundColor()->isEqual(*TQBackgroundColor::clearColor()));
    EXPECT_FALSE(editor.getCellBorders({.top = true}));
    EXPECT_FALSE(editor.canDeleteCells());
    EXPECT_FALSE(editor.canSplitCellsHorizontally());
    EXPECT_TRUE(editor.selectionAsAbsoluteSpecs().empty());
}

TEST_F(TableEditorTest, MergingLeavesAnchorAndEndOnTheMergedCellInOneUndoStep) {
    makeTable({"abc", "def"});
    // A copy made before the edit; a reference to the string's own text would change along with it
    // and the comparison would prove nothing.
    const auto original = makeRef<AttributedString>(string->attributedString());
    select(0, 0, 1, 1);
    editor.mergeCells(false);

    ASSERT_TRUE(editor.anchore());
    EXPECT_TRUE(editor.anchore()->isEqualToCellSpec(editor.end().get()));
    // The column line no cell uses any more goes.
    EXPECT_EQ(pictureOf(table()), (Picture{"ac", "af"}));
    // The merged cell first covers 2 by 2 slots. With no cell edge left between columns 0 and 1
    // they become one, so its rectangle ends up 1 wide and 2 high.
    EXPECT_TRUE(sameRect(editor.anchore()->gridRect(), TQGridRectMake(0, 0, 1, 2)));

    // One undo has to bring back both the four separate cells and the dropped column.
    undo->undo();
    EXPECT_TRUE(string->attributedString().isEqualToAttributedString(*original));
}

TEST_F(TableEditorTest, ARefusedMergeChangesNothing) {
    makeTable({"ab"});
    // One cell has nothing to merge with, so the command is refused; the text stays equal and the
    // selection survives.
    select(0, 0, 0, 0);
    const auto before = makeRef<AttributedString>(string->attributedString());
    editor.mergeCells(true);
    EXPECT_TRUE(string->attributedString().isEqualToAttributedString(*before));
    EXPECT_TRUE(editor.anchore());
}

TEST_F(TableEditorTest, DeletingEveryCellAsksTheOwnerToRemoveTheTable) {
    makeTable({"ab", "cd"});
    select(0, 0, 1, 1);
    editor.deleteSelectedCells();
    // The editor doesn't remove its own last cells. It hands the whole removal to the owner, which
    // has the text around the table.
    EXPECT_EQ(owner.log, QStringList{QStringLiteral("deleteAllMyCells")});
}

TEST_F(TableEditorTest, DeletingRowsSelectsTheRowThatTookTheirPlace) {
    makeTable({"ab", "cd", "ef"});
    // Both cells of row 0 are selected, so the row goes. The row "cd" moves up to its place and
    // becomes the selection, 2 by 1 slots.
    select(0, 0, 1, 0);
    editor.deleteSelectedCells();
    EXPECT_EQ(pictureOf(table()), (Picture{"cd", "ef"}));
    ASSERT_TRUE(editor.anchore());
    EXPECT_TRUE(
        sameRect(table().getUnionGridRectForStart(*editor.anchore(), *editor.end()), TQGridRectMake(0, 0, 2, 1)));
}

TEST_F(TableEditorTest, SettersChangeTheSelectionInOneReplacementOfTheRun) {
    makeTable({"abc"});
    select(0, 0, 1, 0);
    const int edits = owner.edits;
    editor.setCellPadding(5);
    // Two cells change but one edit is announced, and the single undo below takes the padding from
    // both.
    EXPECT_EQ(owner.edits, edits + 1);
    EXPECT_EQ(table().cellAtGridPoint({0, 0})->cellPadding(), 5.0);
    EXPECT_EQ(table().cellAtGridPoint({1, 0})->cellPadding(), 5.0);
    // The third cell is outside the selection and must not get the value.
    EXPECT_NE(table().cellAtGridPoint({2, 0})->cellPadding(), 5.0);
    EXPECT_EQ(editor.getCellPadding(), 5.0);
    undo->undo();
    EXPECT_NE(table().cellAtGridPoint({0, 0})->cellPadding(), 5.0);
}

TEST_F(TableEditorTest, AddRowGoesBelowAMergedCellReachingPastTheSelection) {
    makeTable({"ab", "ac", "de"});
    // The selected "b" ends at row 0, but "a" beside it reaches down to row 1. The new row goes
    // below row 1, so "a" isn't cut or stretched.
    select(1, 0, 1, 0);
    editor.addRow();
    EXPECT_EQ(table().gridSize().height, 4);
    EXPECT_EQ(pictureOf(table()), (Picture{"ab", "ac", "..", "de"}));
}

TEST_F(TableEditorTest, DeletingContentsSparesEachCellsEndCharacter) {
    makeTable({"ab"}, {{'a', QStringLiteral("one")}, {'b', QStringLiteral("two")}});
    select(0, 0, 1, 0);
    editor.deleteSelectedCellsContent();
    EXPECT_EQ(texts(), (std::vector<QString>{QString(), QString()}));
    // An emptied cell still has length 1: its end character stays, and textOf doesn't show it.
    EXPECT_EQ(table().cellAtGridPoint({0, 0})->contents()->length(), 1u);
}

TEST_F(TableEditorTest, CharacterAttributeOverSixCellsIsOneUndoStep) {
    makeTable({"abc", "def"});
    // Copied before the change, to be compared with the text after one undo.
    const auto original = makeRef<AttributedString>(string->attributedString());
    select(0, 0, 2, 1);
    const int edits = owner.edits;
    editor.setCurrentCharacterAttribute(kCharacterLineTypeKey, TQLineType::lineTypeWithValue(1));
    EXPECT_EQ(owner.edits, edits + 1);
    for (const auto& cell : table().cells()) {
        const auto& contents = *cell->contents();
        // Each cell holds its letter and the end character. The length of 2 shows that setting the
        // attribute added or lost nothing.
        EXPECT_EQ(contents.length(), 2u);
        EXPECT_TRUE(contents.attributesAtIndex(0)->valueForKey<TQLineType>(kCharacterLineTypeKey));
    }
    undo->undo();
    EXPECT_TRUE(string->attributedString().isEqualToAttributedString(*original));
}

TEST_F(TableEditorTest, CommandKeysToggleUnderlineBoldAndItalic) {
    makeTable({"ab"});
    select(0, 0, 1, 0);
    const auto lineType = [&] {
        const auto* line = editor.currentAttributes()->valueForKey<TQLineType>(kCharacterLineTypeKey);
        // No attribute counts as 0, so the toggle may either remove the attribute or store a line
        // type of 0.
        return line ? line->value() : 0;
    };
    // The key reads the state of the selection and flips it: 0 becomes 1, and the next press makes
    // it 0 again.
    EXPECT_TRUE(editor.performKeyEquivalent({.character = QLatin1Char('u'), .command = true}));
    EXPECT_EQ(lineType(), 1);
    EXPECT_TRUE(editor.performKeyEquivalent({.character = QLatin1Char('u'), .command = true}));
    EXPECT_EQ(lineType(), 0);
    // Without the command key the press isn't handled, and false tells the caller so.
    EXPECT_FALSE(editor.performKeyEquivalent({.character = QLatin1Char('u'), .command = false}));
    // Bold and italic change every selected cell in one edit each.
    for (const char key : {'b', 'i'}) {
        const int edits = owner.edits;
        EXPECT_TRUE(editor.performKeyEquivalent({.character = QLatin1Char(key), .command = true})) << key;
        EXPECT_EQ(owner.edits, edits + 1) << key;
    }
}

// The managers of the palettes: each family's front client.
struct FrontClients final : TQAttributesUIManager {
    void registerFrontClient(TQAttributesEditor* client) override { front = client; }
    void resignFrontClient(TQAttributesEditor& client) override {
        // Clears the front only for the client that holds it; a late resignation must not remove a
        // client that has registered since.
        if (front == &client) front = nullptr;
    }
    void adjustForClient(TQAttributesEditor&) override { ++adjustments; }
    TQAttributesEditor* front = nullptr;
    int adjustments = 0;
};

TEST_F(TableEditorTest, ThePalettesEditEverySelectedCellThroughTheCellsEditorsInOneEdit) {
    FrontClients character, paragraph;
    // Installed before the editor gets the focus, which is when it registers with the managers.
    // The first place in each pair is the attributes manager, the second the style manager.
    const ScopedHook<TQAttributesUIManagers> installed{
        TQAttributesUIManagersHook(),
        TQAttributesUIManagers{.character = {&character, nullptr}, .paragraph = {&paragraph, nullptr}}};
    makeTable({"abc", "def"});
    const auto original = makeRef<AttributedString>(string->attributedString());
    // Focus is what registers the front clients, so the pointers are checked directly after it.
    editor.setIsFocused(true);
    ASSERT_TRUE(character.front && character.front->characterTarget());
    ASSERT_TRUE(paragraph.front && paragraph.front->paragraphTarget());
    // Both references are taken before anything is selected. They stay in use afterwards, so a
    // target must look at the selection when it is called and not when it is fetched.
    TQCharacterAttributesTarget& characters = *character.front->characterTarget();
    TQParagraphAttributesTarget& paragraphs = *paragraph.front->paragraphTarget();
    EXPECT_EQ(paragraphs.getAverageTextHeight(), 14.0) << "no selection";
    EXPECT_EQ(paragraphs.paragraphAttributes(), nullptr) << "no selection";

    select(0, 0, 2, 1);
    EXPECT_GT(character.adjustments, 0) << "a new selection adjusts the palette";
    const int edits = owner.edits;
    // One call on the palette's target reaches all six cells but is announced as one edit and
    // undone in one step.
    characters.setOpentypeFeatureBits(1, 1);
    EXPECT_EQ(owner.edits, edits + 1);
    for (const auto& cell : table().cells()) {
        const auto& contents = *cell->contents();
        EXPECT_EQ(contents.length(), 2u);
        EXPECT_TRUE(contents.attributeAtIndex(kCharacterOpenTypeFeatureKey, 0));
    }
    undo->undo();
    EXPECT_TRUE(string->attributedString().isEqualToAttributedString(*original));

    // The managers are locals and die before the fixture's editor does. Stopping makes the editor
    // resign, so it keeps no pointer to them.
    editor.stopWorking();
    EXPECT_EQ(character.front, nullptr);
    EXPECT_EQ(paragraph.front, nullptr);
}

// The style managers: each family's front client and the selection reports it sent.
struct StyleFrontClients final : TQStyleUIManager {
    void registerFrontClient(TQAttributesEditor* client) override { front = client; }
    void resignFrontClient(TQAttributesEditor& client) override {
        if (front == &client) front = nullptr;
    }
    void privateStylesChanged(TQAttributesEditor&) override {}
    // Adds 1 if the reporting client is the front one and 0 for any other.
    void selectedStylesChanged(TQAttributesEditor& client) override { reports += &client == front; }
    TQAttributesEditor* front = nullptr;
    int reports = 0;
};

TEST_F(TableEditorTest, TheSelectedCellsAreTheStyleManagersClientToo) {
    const auto styles = makeRef<TQStyleSet>(QStringLiteral("Test"));
    const auto body = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body"));
    styles->addParagraphStyle(body);
    // Set before the editor starts, so that the style client finds this set through the owner.
    owner.styles = styles.get();
    StyleFrontClients character, paragraph;
    // Only the style managers are installed here; the attributes managers stay null, and the
    // editor has to cope with that.
    const ScopedHook<TQAttributesUIManagers> installed{
        TQAttributesUIManagersHook(),
        TQAttributesUIManagers{.character = {nullptr, &character}, .paragraph = {nullptr, &paragraph}}};
    makeTable({"ab"});
    editor.setIsFocused(true);
    ASSERT_TRUE(paragraph.front && paragraph.front->styleUIClient());
    ASSERT_TRUE(character.front && character.front->styleUIClient());
    TQStyleUIClient& cells = *paragraph.front->styleUIClient();
    EXPECT_EQ(cells.styleUIStyleSet(), styles.get());

    select(0, 0, 1, 0);
    EXPECT_GT(paragraph.reports, 0) << "a new selection reports the selected styles";
    // Both cells get the same paragraph style, and the client lists it once.
    editor.setCurrentParagraphStyle(body.get(), true);
    EXPECT_EQ(cells.styleUISelectedStyles().styles, std::vector<ObjectRef>{body});
    // The text matches its style, so there is nothing to save and the name is empty.
    EXPECT_TRUE(cells.styleUISaveChangesStyleName().isEmpty()) << "no overrides";
    // The alignment now differs from what "Body" says. That override is what makes the client
    // offer the style's name for saving.
    editor.setCurrentParagraphAttribute(xml_alignment, ObjectRef(TQParagraphAlignment::alignmentWithValue(1)));
    EXPECT_EQ(cells.styleUISaveChangesStyleName(), u"Body");

    editor.stopWorking();
    EXPECT_EQ(character.front, nullptr);
    EXPECT_EQ(paragraph.front, nullptr);
}

TEST_F(TableEditorTest, MarkersOfEachSelectedCellComeInCellOrderAndOnlyASelectionTakesOne) {
    makeTable({"ab"});
    const ObjectRef marker(TQMarkerType::markerTypeWithValue(2));
    // Without a selection there is no cell to take the marker, so the call does nothing.
    editor.setCurrentMarkerType(marker);
    EXPECT_TRUE(editor.getCurrentMarkerTypes().empty());
    EXPECT_EQ(editor.currentTextLanguage(), TQTextLanguage::noneLanguage());
    select(0, 0, 1, 0);
    editor.setCurrentMarkerType(marker);
    const std::vector<ObjectRef> markers = editor.getCurrentMarkerTypes();
    // Markers are listed cell by cell without merging equal ones, unlike the selected styles,
    // which name a shared style once.
    ASSERT_EQ(markers.size(), 2u) << "the same marker once a cell";
    EXPECT_EQ(markers[0], marker);
    // Null takes the marker away from every selected cell.
    editor.setCurrentMarkerType(nullptr);
    EXPECT_TRUE(editor.getCurrentMarkerTypes().empty());
}

TEST_F(TableEditorTest, StylesOverCellsAreCollectedOnceSavedFromTheAnchorAndCopiedWhenAccepted) {
    const auto styles = makeRef<TQStyleSet>(QStringLiteral("Test"));
    const auto body = TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body"));
    styles->addParagraphStyle(body);
    owner.styles = styles.get();
    // Static, so the lambda below reaches it without a capture. It keeps its value between
    // repeated runs and is therefore reset.
    static int beeps;
    beeps = 0;
    const ScopedHook<TQSystemBeepFunction> beep(TQSystemBeepHook(), [] { ++beeps; });
    makeTable({"ab"});
    select(0, 0, 1, 0);
    editor.setCurrentParagraphStyle(body.get(), true);
    EXPECT_EQ(editor.getSelectedParagraphStyles().styles, std::vector<ObjectRef>{body}) << "once for two cells";
    // The cells don't differ from "Body" yet, so saving changes nothing and beeps.
    editor.saveParagraphStyleChanges();
    EXPECT_EQ(beeps, 1) << "nothing to save";

    const ObjectRef right(TQParagraphAlignment::alignmentWithValue(1));
    editor.setCurrentParagraphAttribute(xml_alignment, right);
    EXPECT_EQ(editor.getSaveParagraphStyleChangesStyleName(), QStringLiteral("Body"));
    // The style is listed as overridden once, though both cells differ from it.
    EXPECT_EQ(editor.getSelectedParagraphStyles().overridden, std::vector<ObjectRef>{body});
    editor.saveParagraphStyleChanges();
    // Saving writes the cells' alignment into the style itself, so other text using "Body" would
    // follow.
    EXPECT_EQ(body->attributeForKey(xml_alignment).get(), right.get());

    const std::size_t count = styles->paragraphStyles().size();
    // The owner still declines, so no style comes back, and the unchanged count shows that no
    // draft was left in the set.
    EXPECT_EQ(editor.createNewParagraphStyle(), nullptr) << "declined";
    EXPECT_EQ(styles->paragraphStyles().size(), count);
    owner.acceptStyles = true;
    const Ref<TQStyle> made = editor.createNewParagraphStyle();
    ASSERT_TRUE(made);
    // The new style starts from the selection's own one, as its name "Body copy" shows, and is
    // applied to the cells straight away.
    EXPECT_EQ(made->name(), QStringLiteral("Body copy"));
    EXPECT_EQ(editor.getSelectedParagraphStyles().styles, std::vector<ObjectRef>{made}) << "applied to the cells";

    styles->setLockingState(TQStyleSetLockingState::lockingStateWithValue(1));
    // A locked set takes no new style even though the owner would accept; the owner is asked once
    // to say that the set is locked.
    EXPECT_EQ(editor.createNewParagraphStyle(), nullptr);
    EXPECT_EQ(owner.log.count(QStringLiteral("locked")), 1);
}

TEST_F(TableEditorTest, PastingRowsFillsOnlyTheSelectedCellsTheyReach) {
    // A 3 by 3 block into a 2 by 4 selection.
    makeTable({"abcd", "efgh", "ijkl"});
    // The selection is 4 wide and 2 high, so the block is one column too narrow and one row too
    // tall.
    select(0, 0, 3, 1);
    TQTableRowArray rows;
    for (int r = 0; r < 3; ++r) {
        rows.emplace_back();
        // Each text is its row and column in the block: "12" comes from row 1, column 2.
        for (int c = 0; c < 3; ++c) rows.back().push_back(cellText(QStringLiteral("%1%2").arg(r).arg(c)));
    }
    TQPasteboard& pasteboard = TQPasteboard::pasteboardWithName(QStringLiteral("table-editor-test"));
    pasteboard.setDataForType(TQTableCellArrayData(rows), kTQKavritTableCellArrayPasteboardType);
    EXPECT_TRUE(editor.pasteFromPasteboard(pasteboard, false));
    // "d" and "h" stay because the block has no fourth column. Its third row falls outside the
    // selection, so "i" to "l" stay as well.
    EXPECT_EQ(texts(), (std::vector<QString>{"00", "01", "02", "d", "10", "11", "12", "h", "i", "j", "k", "l"}));
}

TEST_F(TableEditorTest, RowsPastedIntoOneCellGoFromItAndTheCellsFilledAreSelected) {
    // A 2 by 3 block into the middle cell of a 3 by 3 table: the column past the table is dropped.
    makeTable({"abc", "def", "ghi"});
    select(1, 1, 1, 1);
    TQPasteboard& pasteboard = TQPasteboard::pasteboardWithName(QStringLiteral("table-editor-test"));
    // Tabs part the cells and line breaks the rows: 1 2 3 over 4 5 6.
    pasteboard.setStringForType(QStringLiteral("1\t2\t3\n4\t5\t6"), kTQStringPasteboardType);
    EXPECT_TRUE(editor.pasteFromPasteboard(pasteboard, false));
    // From slot (1, 1) there is room for two columns and two rows. 1, 2, 4 and 5 land there, while
    // 3 and 6 would fall into a column 3 that doesn't exist.
    EXPECT_EQ(texts(), (std::vector<QString>{"a", "b", "c", "d", "1", "2", "g", "4", "5"}));
    // Each row is a band of its own, after the "x" before the table.
    std::vector<std::pair<std::int64_t, std::uint64_t>> selected;
    // The offset less 1 is the number of the band, which equals the row in this table.
    for (const auto& spec : editor.selectionAsAbsoluteSpecs())
        selected.emplace_back(spec->gridRect().origin.x, spec->tableOffset() - 1);
    // The selection has grown from the one cell to the four that were filled, listed row by row.
    EXPECT_EQ(selected, (std::vector<std::pair<std::int64_t, std::uint64_t>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
}

TEST_F(TableEditorTest, PlainTextWinsOverAttributesAndBreaksAtTabsAndLines) {
    makeTable({"ab", "cd"});
    select(0, 0, 1, 1);
    TQPasteboard& pasteboard = TQPasteboard::pasteboardWithName(QStringLiteral("table-editor-test"));
    // Both types are added between startAdd and endAdd, so the pasteboard offers them side by side
    // and the editor has to choose.
    pasteboard.startAdd();
    pasteboard.addData(QByteArray("<attributes/>"), kTQKavritCharacterAttributesPasteboardType);
    pasteboard.addString(QStringLiteral("one\ttwo\nthree"), kTQStringPasteboardType);
    pasteboard.endAdd();
    EXPECT_TRUE(editor.pasteFromPasteboard(pasteboard, false));
    // The second line has a single field, so the fourth selected cell gets nothing and keeps its
    // "d".
    EXPECT_EQ(texts(), (std::vector<QString>{"one", "two", "three", "d"}));
}

TEST_F(TableEditorTest, CopiedCellsPasteBackAsCells) {
    makeTable({"ab", "cd"}, {{'a', QStringLiteral("one")}, {'b', QStringLiteral("two")}});
    TQPasteboard& pasteboard = TQPasteboard::pasteboardWithName(QStringLiteral("table-editor-test"));
    select(0, 0, 1, 0);
    editor.copyToPasteboard(pasteboard);
    // In the plain text the cells of a row are joined by a tab.
    EXPECT_EQ(pasteboard.plainString(), QStringLiteral("one\ttwo"));
    select(0, 1, 1, 1);
    EXPECT_TRUE(editor.pasteFromPasteboard(pasteboard, false));
    // The first row is unchanged and the second holds its copy, "one" and "two" as two cells and
    // not as one joined text.
    EXPECT_EQ(texts(), (std::vector<QString>{"one", "two", "one", "two"}));
}

// A platform whose clipboard is a pasteboard in memory of the test's own.
struct MemoryClipboard final : TQEditingPlatform {
    // Returns a changeable pasteboard from a const method, since the hook holds the platform as a
    // pointer to const; the member is mutable for this reason.
    TQPasteboard& clipboard() const override { return general; }
    QByteArray rtfDataWithPastedHTML(const QString&) const override { return {}; }
    std::unique_ptr<TQKeyboardLayout> serverKeyboardLayout() const override { return nullptr; }
    mutable TQMemoryPasteboard general;
};

TEST_F(TableEditorTest, MenuActionsAreValidatedAndRefusedOnesChangeNothing) {
    const MemoryClipboard platform;
    // Declared after the platform, so the hook is released before the object it points to is
    // destroyed.
    const ScopedHook<const TQEditingPlatform*> bound(TQEditingPlatformHook(), &platform);
    platform.general.setStringForType(QStringLiteral("text"), kTQStringPasteboardType);
    makeTable({"ab", "cd"});
    EXPECT_FALSE(editor.validateAction(TQCommandId::Cut)) << "no selection";
    EXPECT_FALSE(editor.validateAction(TQCommandId::Paste)) << "no selection";
    // Inserting a tab isn't a command of this editor at all, which is a different answer from
    // being invalid for now.
    EXPECT_FALSE(editor.respondsToAction(TQCommandId::InsertTab));
    select(0, 0, 1, 0);
    struct Case {
        TQCommandId command;
        bool editing, valid;
    };
    // With editing off, Cut, Clear and three of the paste commands are refused. Copy, Paste and
    // Delete still validate, as their answer doesn't depend on that flag.
    const Case cases[] = {
        {TQCommandId::Cut, true, true},
        {TQCommandId::Clear, true, true},
        {TQCommandId::PastePlainText, true, true},
        {TQCommandId::Cut, false, false},
        {TQCommandId::Clear, false, false},
        {TQCommandId::PasteCharacterAttributes, false, false},
        {TQCommandId::PasteParagraphAttributes, false, false},
        {TQCommandId::PastePlainText, false, false},
        {TQCommandId::Copy, false, true},
        {TQCommandId::Paste, false, true},
        {TQCommandId::Delete, false, true},
    };
    for (const Case& c : cases) {
        owner.editing = c.editing;
        EXPECT_EQ(editor.validateAction(c.command), c.valid) << TQCommandInfoOf(c.command).selector << " " << c.editing;
    }
    owner.editing = false;
    // The result true says that the editor took the command, not that it changed something: the
    // cells below are as before.
    EXPECT_TRUE(editor.performAction(TQCommandId::Cut));
    EXPECT_EQ(texts(), (std::vector<QString>{"a", "b", "c", "d"})) << "a refused cut";
    owner.editing = true;
    // With editing on again the two selected cells are emptied but stay in the table, and the
    // second row isn't touched.
    EXPECT_TRUE(editor.performAction(TQCommandId::DeleteBackward));
    EXPECT_EQ(texts(), (std::vector<QString>{"", "", "c", "d"}));
}

TEST_F(TableEditorTest, PasteCommandsAreEnabledOnlyByWhatTheClipboardHoldsThatTheyRead) {
    const MemoryClipboard platform;
    const ScopedHook<const TQEditingPlatform*> bound(TQEditingPlatformHook(), &platform);
    makeTable({"ab", "cd"});
    select(0, 0, 1, 0);
    // The paste commands a row enables.
    enum Enabled : unsigned { none = 0, paste = 1, plainText = 2, characterAttributes = 4, paragraphAttributes = 8 };
    // Each row sets one type on the clipboard and gives the commands it enables as a sum of bits:
    // plain text is 1 | 2 = 3, model text 1 | 4 | 8 = 13.
    const struct {
        const char* name;
        QString type;
        unsigned enabled;
    } cases[] = {
        {"nothing", {}, none},
        {"a type the cells do not read", kTQHTMLPasteboardType, none},
        {"a picture", QStringLiteral("image/png"), none},
        {"plain text", kTQStringPasteboardType, paste | plainText},
        {"RTF", kTQRTFPasteboardType, paste},
        {"copied cells", kTQKavritTableCellArrayPasteboardType, paste},
        {"model text", kTQKavritAttributedStringPasteboardType, paste | characterAttributes | paragraphAttributes},
        {"character attributes", kTQKavritCharacterAttributesPasteboardType, paste | characterAttributes},
        {"paragraph attributes", kTQKavritParagraphAttributesPasteboardType, paste | paragraphAttributes},
    };
    for (const auto& c : cases) {
        // An empty type stands for an empty clipboard. Otherwise setting the data leaves just that
        // one type, so nothing carries over from the row before.
        if (c.type.isEmpty())
            platform.general.clear();
        else
            platform.general.setDataForType("x", c.type);
        // The data is a mere "x" in every row, so the commands are enabled by the type on offer
        // and not by whether the data can be read.
        EXPECT_EQ(editor.validateAction(TQCommandId::Paste), (c.enabled & paste) != 0) << c.name;
        EXPECT_EQ(editor.validateAction(TQCommandId::PastePlainText), (c.enabled & plainText) != 0) << c.name;
        EXPECT_EQ(editor.validateAction(TQCommandId::PasteCharacterAttributes), (c.enabled & characterAttributes) != 0)
            << c.name;
        EXPECT_EQ(editor.validateAction(TQCommandId::PasteParagraphAttributes), (c.enabled & paragraphAttributes) != 0)
            << c.name;
    }
}

// Archives attributes by keeping them: the data names the kept dictionary.
struct KeepingArchiver final : TQAttributesArchiver {
    QByteArray archivedAttributes(const Dictionary& attributes, TQAttributesFamily) const override {
        // Keeps a copy, so later changes to the cell don't reach the archived attributes.
        kept.push_back(makeRef<Dictionary>(attributes));
        // The data is the position in the list written as a number: "0" for the first dictionary,
        // "1" for the second.
        return QByteArray::number(qsizetype(kept.size() - 1));
    }
    Ref<const Dictionary> unarchivedAttributes(const QByteArray& data, TQAttributesFamily,
                                               TQStyleEnvironment*) const override {
        bool ok = false;
        const qsizetype i = data.toLongLong(&ok);
        // Data that isn't a number, or is one outside the list, gives null instead of an entry.
        return ok && i >= 0 && i < qsizetype(kept.size()) ? Ref<const Dictionary>(kept[i]) : nullptr;
    }
    // Mutable because archiving is a const method and still has to add to the list.
    mutable std::vector<Ref<Dictionary>> kept;
};

TEST_F(TableEditorTest, TheAnchorCellsCopiedAttributesPasteOverTheSelectedCellsAnsweringNo) {
    const KeepingArchiver archiver;
    const ScopedHook<const TQAttributesArchiver*> installed{TQAttributesArchiverHook(), &archiver};
    makeTable({"ab", "cd"});
    const auto underlined = [&](std::int64_t x, std::int64_t y) {
        const TQTableCell* cell = table().cellAtGridPoint({x, y});
        // The character at index 0 is the cell's letter; the pointer found there becomes true or
        // false.
        return bool(cell->contents()->attributesAtIndex(0)->valueForKey<TQLineType>(kCharacterLineTypeKey));
    };
    // Only "a" gets the underline, so an underline found elsewhere later must come from the paste.
    select(0, 0, 0, 0);
    editor.setCurrentCharacterAttribute(kCharacterLineTypeKey, TQLineType::lineTypeWithValue(1));
    TQPasteboard& pasteboard = TQPasteboard::pasteboardWithName(QStringLiteral("table-editor-test"));
    // With true the attributes go out under the character type, as the next line makes sure before
    // anything is pasted.
    editor.copyAttributesToPasteboard(pasteboard, true);
    ASSERT_TRUE(pasteboard.hasType(kTQKavritCharacterAttributesPasteboardType));
    // Column 1, the cells "b" and "d", so the target shares no cell with the source.
    select(1, 0, 1, 1);
    const int edits = owner.edits;
    // False although the attributes were applied: the counter below shows the edit took place.
    // Don't read the result as "nothing changed".
    EXPECT_FALSE(editor.pasteFromPasteboard(pasteboard, false));
    EXPECT_EQ(owner.edits, edits + 1);
    EXPECT_TRUE(underlined(1, 0));
    EXPECT_TRUE(underlined(1, 1));
    EXPECT_FALSE(underlined(0, 1)) << "outside the selection";
}

TEST_F(TableEditorTest, CopiedCellsGoOutAsRTFThatPastesBackIntoCells) {
    makeTable({"ab", "cd"}, {{'a', QStringLiteral("one")}, {'b', QStringLiteral("two")}});
    TQPasteboard& copied = TQPasteboard::pasteboardWithName(QStringLiteral("table-editor-test"));
    select(0, 0, 1, 0);
    editor.copyToPasteboard(copied);
    const QByteArray rtf = copied.dataForType(kTQRTFPasteboardType);
    ASSERT_TRUE(rtf.startsWith("{\\rtf"));
    // A second pasteboard that gets nothing but the RTF. On the first one the cell array lies next
    // to it, and the paste could use that instead.
    TQPasteboard& pasteboard = TQPasteboard::pasteboardWithName(QStringLiteral("table-editor-rtf"));
    pasteboard.setDataForType(rtf, kTQRTFPasteboardType);
    select(0, 1, 1, 1);
    EXPECT_TRUE(editor.pasteFromPasteboard(pasteboard, false));
    // The RTF has kept the border between the cells: "one" and "two" arrive in two cells.
    EXPECT_EQ(texts(), (std::vector<QString>{"one", "two", "one", "two"}));
}

TEST_F(TableEditorTest, UnderTrackChangesCopiedTextHasTheChangesAcceptedAndNothingLeftClearsThePasteboard) {
    makeTable({"ab"}, {{'a', QStringLiteral("one")}, {'b', QStringLiteral("two")}});
    // Setting an author turns tracking on for the deletions that follow.
    owner.author = makeRef<TQChangeAuthor>(QStringLiteral("Ann"), nullptr, 1, true);
    TQPasteboard& pasteboard = TQPasteboard::pasteboardWithName(QStringLiteral("table-editor-test"));
    select(0, 0, 0, 0);
    editor.deleteSelectedCellsContent();  // marked deleted, still there
    select(0, 0, 1, 0);
    editor.copyToPasteboard(pasteboard);
    // The copy leaves out the text marked as deleted. The first cell is empty but still counts, so
    // the tab stays in front of "two".
    EXPECT_EQ(pasteboard.plainString(), QStringLiteral("\ttwo")) << "the deletion accepted";
    EXPECT_TRUE(pasteboard.hasType(kTQKavritTableCellArrayPasteboardType));

    select(1, 0, 1, 0);
    // Now the text of both cells is marked as deleted.
    editor.deleteSelectedCellsContent();
    select(0, 0, 1, 0);
    editor.copyToPasteboard(pasteboard);
    // The pasteboard still held the earlier copy. With no text left to copy it is emptied, so an
    // old copy can't be pasted by mistake.
    EXPECT_TRUE(
        pasteboard.availableTypeFromArray({kTQKavritTableCellArrayPasteboardType, kTQStringPasteboardType}).isEmpty());
}

TEST_F(TableEditorTest, CellArrayReaderRefusesWhatIsNotACellArray) {
    // Small limits, so that short data can break them: 3 rows against 2, and 5000 bytes against
    // 4096.
    const TQTableCellArrayLimits small{.maxBytes = 4096, .maxRows = 2, .maxCellsInRow = 2};
    const TQTableRowArray one{{cellText(QStringLiteral("x"))}};
    const TQTableRowArray threeRows{
        {cellText(QStringLiteral("x"))}, {cellText(QStringLiteral("y"))}, {cellText(QStringLiteral("z"))}};
    struct Case {
        const char* name;
        QByteArray data;
        bool readable;
    };
    // Only the first entry is a proper array within the limits. Empty data is refused too and not
    // read as an array without rows.
    const Case cases[] = {
        {"one cell", TQTableCellArrayData(one), true},
        {"too many rows", TQTableCellArrayData(threeRows), false},
        {"empty", QByteArray(), false},
        {"too large", QByteArray(5000, ' '), false},
        {"wrong root", "<rows><row/></rows>", false},
        {"too deep", "<cell-array><row><row/></row></cell-array>", false},
        {"text outside cells", "<cell-array>x<row/></cell-array>", false},
        {"unreadable cell", "<cell-array><row><cell>AAAA</cell></row></cell-array>", false},
        {"not well formed", "<cell-array><row>", false},
    };
    // A refusal is an empty optional, so has_value() tells it apart from an array that was read.
    for (const Case& c : cases)
        EXPECT_EQ(TQTableCellArrayFromData(c.data, nullptr, small).has_value(), c.readable) << c.name;
}

TEST_F(TableEditorTest, AOneColumnSelectionSortsItsRows) {
    makeTable({"ab", "cd", "ef"}, {{'a', QStringLiteral("pear")},
                                   {'b', QStringLiteral("1")},
                                   {'c', QStringLiteral("apple")},
                                   {'d', QStringLiteral("2")},
                                   {'e', QStringLiteral("fig")},
                                   {'f', QStringLiteral("3")}});
    // Only the first column is selected: its texts are the sort keys, but whole rows are moved.
    select(0, 0, 0, 2);
    // The options below use the same delimiter the editor prefers for this selection.
    ASSERT_EQ(editor.preferredSortItemDelimiter(), 5);
    TQSortingOptions options;
    options.sortItemDelimterType = 5;
    options.languageIdentifier = QStringLiteral("en");
    editor.sortSelectionWithOptions(options);
    // By key the order is apple, fig, pear, and the second column follows its rows: 2, 3, 1.
    EXPECT_EQ(texts(), (std::vector<QString>{"apple", "2", "fig", "3", "pear", "1"}));
}

TEST_F(TableEditorTest, StatisticsAndSpellingCoverTheSelectedCellsWhole) {
    makeTable({"ab", "cd"}, {{'a', QStringLiteral("one two")},
                             {'b', QStringLiteral("teh")},
                             {'c', QStringLiteral("three")},
                             {'d', QStringLiteral("teh end")}});
    TQGeneralStatistics none;
    // The counter is passed in and has to come back untouched when no cell is selected.
    editor.collectGeneralStatisticsInSelection(&none, nullptr, 0);
    EXPECT_EQ(none, TQGeneralStatistics{}) << "no selection counts nothing";

    select(0, 0, 0, 1);
    TQGeneralStatistics counted;
    editor.collectGeneralStatisticsInSelection(&counted, nullptr, 0);
    // "one two" and "three" make 3 words and, without the blank, 6 + 5 = 11 characters. The second
    // column isn't counted.
    EXPECT_EQ(counted.documentWordCount, 3u) << "the first column";
    EXPECT_EQ(counted.documentCharacterCount, 11u) << "blanks not counted";

    // Reports "teh" as the one misspelling, from the given start onwards. In "teh end" a search
    // from 0 gives {0, 3} and one from 3 gives kNotFound with length 0.
    struct : TQSpellCheckerService {
        Range checkSpellingOfStringStartingAtLanguage(const QString& string, std::uint64_t start,
                                                      const QString&) override {
            const qsizetype at = string.indexOf(QStringLiteral("teh"), qsizetype(start));
            return at < 0 ? Range{kNotFound, 0} : Range{std::uint64_t(at), 3};
        }
    } checker;
    owner.spellChecker = &checker;
    select(1, 0, 1, 1);
    editor.checkSpellingInSelection();
    const auto marked = [&](std::int64_t x, std::int64_t y) {
        const Ref<const TQCellSpec> spec = cellAt(x, y);
        // Reads the mark from the stored string. The spec's offset finds the band, and its
        // rectangle is counted within that band, so the cell is looked up there and not in the
        // whole table.
        const auto* band = objectCast<const TQTable>(
            string->attributedString().attributeAtIndex(kInlineTableKey, spec->tableOffset()).get());
        const Ref<const TQTableCell> cell = band->getCellAtGridPoint(spec->gridRect().origin);
        return bool(cell->contents()->attributeAtIndex(kCharacterSpellingKey, 0));
    };
    EXPECT_TRUE(marked(1, 0));
    // The checker's range starts at 0 in both texts, so index 0 carries the mark in each.
    EXPECT_TRUE(marked(1, 1));
    EXPECT_FALSE(marked(0, 0)) << "outside the selection";
}

TEST(TableSelectionTest, RedrawsOnlyWhenCellsComeOrGoAndRenderingIsOn) {
    CountingSelectionOwner owner;
    // Declared after its owner, so it is destroyed first and its pointer stays valid throughout.
    TQTableSelection selection(&owner);
    // Empty before and empty after, so nothing has to be drawn again.
    selection.setSelection({});
    EXPECT_EQ(owner.refreshes, 0);
    selection.setSelection({TQCellSpec::cellSpecWithTableOffset(1, TQGridRectMake(0, 0, 1, 1))});
    EXPECT_EQ(owner.refreshes, 1);
    // Taking the last cell away has to redraw as well, or the old highlight would stay on screen.
    selection.setSelection({});
    EXPECT_EQ(owner.refreshes, 2);

    // The calls nest. The first turns rendering off and redraws, the second only raises the level,
    // so the count goes from 2 to 3.
    selection.disableRendering();
    selection.disableRendering();
    EXPECT_EQ(owner.refreshes, 3);
    // One of two levels is taken back, so rendering stays off and nothing is redrawn.
    selection.enableRendering();
    EXPECT_FALSE(selection.renderingEnabled());
    selection.enableRendering();
    EXPECT_TRUE(selection.renderingEnabled());
    // Only the enable that reaches level 0 redraws, which makes one redraw for turning off and one
    // for turning on.
    EXPECT_EQ(owner.refreshes, 4);
    // One enable more than there were disables. It comes last, so the count above is not affected
    // where the call runs in this process.
    EXPECT_DEBUG_DEATH(selection.enableRendering(), "TQTableSelection: illegal nesting level");
}

}  // namespace
}  // namespace kavrit
