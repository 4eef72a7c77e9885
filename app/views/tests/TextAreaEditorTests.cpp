// The text area editor alone, without a field: switching between its editors by location, the
// models each switch keeps or drops, the editing position undo brings back, stepping out of cells,
// and the table commands it answers for its cell and table editors.

#include "app/views/TQTextAreaEditor.h"

#include "editing/tables/tests/TableTestSupport.h"

#include "editing/TQAttributesTargets.h"
#include "editing/TQPasteboard.h"

#include "base/TQTriggersDisabled.h"
#include "base/TQUndoManager.h"
#include "base/unicode/TQUDB.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace tables_test;

// Stands for the field: counts the switches, gives no containers and no styles.
class RecordingOwner final : public TQTextAreaEditorOwner, public TQTextEditorOwner, public TQUndoManagerOwner {
public:
    int editorChanges = 0;
    // Null until makeTextAround has built an editor, and pointed anew at each rebuild.
    TQTextAreaEditor* editor = nullptr;
    TQUndoManager* undo = nullptr;

    void editorChangedForTextAreaEditor(TQTextAreaEditor&) override { ++editorChanges; }
    TQStyleEnvironment* styleEnvironmentForTextAreaEditor(TQTextAreaEditor&) override { return nullptr; }
    const TQStrikeContainerProvider* mainFlowContainerProviderForTextAreaEditor(TQTextAreaEditor&) override {
        return nullptr;
    }
    const TQStrikeContainerProvider* containerProviderForDocumentTextRange(const TQDocumentTextRange&,
                                                                           TQTextAreaEditor&) override {
        return nullptr;
    }
    TQUndoManager* undoManagerForTextAreaEditor(TQTextAreaEditor&) override { return undo; }
    TQTrackChangesInfoProvider* trackChangesInfoProviderForTextAreaEditor(TQTextAreaEditor&) override {
        return nullptr;
    }
    TQTextEditorOwner* textEditorOwnerForTextAreaEditor(TQTextAreaEditor&) override { return this; }
    void willPerformEditForTextAreaEditor(TQTextAreaEditor&) override {}
    void adjustStatusForTextAreaEditor(TQTextAreaEditor&) override {}
    TQAutotitleSetup* autotitleSetupForTextAreaEditor(TQTextAreaEditor&) override { return nullptr; }

    TQStyleEnvironment* styleEnvironmentForTextEditor(TQTextEditor&) override { return nullptr; }
    const TQStrikeContainerProvider* strikeContainerProviderForTextEditor(TQTextEditor&) override { return nullptr; }
    const TQAutotitleSetup* autotitleSetupForTextEditor(TQTextEditor&) override { return nullptr; }
    TQTrackChangesInfoProvider* trackChangesInfoProviderForTextEditor(TQTextEditor&) override { return nullptr; }
    TQUndoManager* undoManagerForTextEditor(TQTextEditor&) override { return undo; }
    void adjustStatusForTextEditor(TQTextEditor&) override {}
    void willPerformEditForTextEditor(TQTextEditor&) override {}
    void selectionChangedForTextEditor(TQTextEditor&) override {}
    void selectionDidChangeForTextEditor(TQTextEditor&) override {}

    // The undo manager asks here for the editing position that belongs to a step. Passing the
    // request to the area editor is what lets undo lead back to a cell later; without it only the
    // text would return.
    void snapshotEditingState(UndoManager* manager) override {
        if (editor) editor->takeSnapshot(manager);
    }
};

// Holds one text with one table and the editor on it. The editor is null until a test calls
// makeText or makeTextAround, and the helpers below read the string anew at each call, so they
// show the state after an edit rather than the one built at first.
class TextAreaEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TQUDB_Initialize(); }

    // "x", the table's run from offset 1, the end of the text.
    void makeText(const Picture& picture, const std::map<char, QString>& texts = {}) {
        makeTextAround(QStringLiteral("x"), picture, texts, {});
    }
    // The text before, the table's run, the text after and the end of the text.
    void makeTextAround(const QString& before, const Picture& picture, const std::map<char, QString>& texts,
                        const QString& after) {
        auto text = AttributedString::make(before);
        auto run = textOfBands(TQTableRowGroupsByDecomposing(tableParts(picture, texts)));
        // The run's last character is the end of the text, so what follows the table goes in
        // before it. With "y" and a run of length n, y lands at n - 1 and the end moves to n.
        run->insertAttributedStringAtIndex(AttributedString(after), run->length() - 1);
        text->appendAttributedString(*run);
        tableStart = before.size();
        string = makeRef<TQString>(text, undo.get(), false, false);
        owner.undo = undo.get();
        editor = std::make_unique<TQTextAreaEditor>(*string, owner);
        // The assignment above has destroyed any earlier editor, so the owner must be given the
        // new one before the next snapshot.
        owner.editor = editor.get();
    }
    Range run() const { return string->getTableRangeAtOffset(tableStart); }
    TQEditableTable table() const { return TQEditableTable(tableStart, string->attributedString()); }
    // The absolute spec of the cell at the slot.
    Ref<const TQCellSpec> cellAt(std::int64_t x, std::int64_t y) const {
        // specAt counts from the table's own start, while the editor compares cells by their place
        // in the whole text, hence the added offset.
        return specAt(table(), x, y)->cellSpecByAdditingTableOffset(tableStart);
    }
    QString cellText(std::int64_t x, std::int64_t y) const {
        const TQEditableTable t = table();
        return textOf(t.cellAtGridPoint({x, y}));
    }
    // Reads the table back into the letters the tests write: a letter repeated over slots is one
    // merged cell, and a dot is an empty one.
    Picture picture() const {
        TQTableStringAdapter adapter(string, TQDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
                                                 TQDocumentPart::mainColumnPart(), run()));
        return pictureOf(*adapter.tableRepresentation());
    }

    std::unique_ptr<TQUndoManager> undo = std::make_unique<TQUndoManager>(&owner, false);
    RecordingOwner owner;
    Ref<TQString> string;
    std::uint64_t tableStart = 1;
    // Declared last, so destroyed first, while the string and the owner it refers to still exist.
    std::unique_ptr<TQTextAreaEditor> editor;
};

TEST_F(TextAreaEditorTest, SwitchingToTheCellAlreadyEditedRebuildsNothingAndTellsNoOwner) {
    makeText({"ab", "cd"});
    editor->switchToTableCell(*cellAt(1, 0));
    ASSERT_EQ(editor->currentKind(), TQTextAreaEditor::Kind::TableCell);
    const TQTableCellStringModel* model = editor->currentTableCell();
    const int changes = owner.editorChanges;
    editor->switchToTableCell(*cellAt(1, 0));
    EXPECT_EQ(editor->currentTableCell(), model);
    EXPECT_EQ(owner.editorChanges, changes);
    // Slot (0, 1) is column 0 of row 1, the cell c, so this is a real change and is told once.
    editor->switchToTableCell(*cellAt(0, 1));
    EXPECT_EQ(owner.editorChanges, changes + 1);
    EXPECT_TRUE(editor->getCurrentCellSpec()->isEqual(*cellAt(0, 1)));
}

TEST_F(TextAreaEditorTest, TheTableEditorKeepsItsTableForOffsetsInsideTheRunOnly) {
    makeText({"ab", "cd"});
    const Range r = run();
    editor->switchToTableWithACellAtOffset(r.location);
    ASSERT_NE(editor->tableModelAdapter(), nullptr);
    const int changes = owner.editorChanges;
    // The run is half open: MaxRange(r) - 1 is its last offset and still finds the same table,
    // MaxRange(r) is the first one beyond it and makes the editor switch, once.
    editor->switchToTableWithACellAtOffset(MaxRange(r) - 1);
    EXPECT_EQ(owner.editorChanges, changes);
    editor->switchToTableWithACellAtOffset(MaxRange(r));
    EXPECT_EQ(owner.editorChanges, changes + 1);
}

TEST_F(TextAreaEditorTest, AfterASwitchTheOtherEditorsModelsAreGone) {
    makeText({"ab", "cd"});
    editor->switchToTableCell(*cellAt(0, 0));
    // Offset 1 is the table's start after "x". Cell and table editing each have a model of the
    // table's content, and one left over after a switch would describe text that edits elsewhere
    // may have changed.
    editor->switchToTableWithACellAtOffset(1);
    EXPECT_EQ(editor->currentTableCell(), nullptr);
    EXPECT_EQ(editor->getCurrentCellSpec(), nullptr);
    editor->switchToTableCell(*cellAt(0, 0));
    EXPECT_EQ(editor->tableModelAdapter(), nullptr);
    editor->switchToMainFlow();
    EXPECT_TRUE(editor->isEditingMainFlow());
    EXPECT_EQ(editor->getCurrentCellSpec(), nullptr);
    EXPECT_EQ(editor->currentTableCell(), nullptr);
}

TEST_F(TextAreaEditorTest, UndoOfACellEditReturnsToThatCellWhenTriggersAreEnabledAgain) {
    makeText({"ab", "cd"});
    editor->switchToTableCell(*cellAt(1, 1));
    // The caret stands after d, at offset 1 of the cell. This is the position undo has to restore,
    // not the one after the typed z, which is 2.
    editor->cellEditor().textEditor().setSelectedRange({1, 0});
    editor->cellEditor().textEditor().insertStringAtSelection(QStringLiteral("z"));
    // Ends the group the typing opened, so that undo takes back the insertion as a finished step.
    undo->closeAllOpenGroups();
    EXPECT_EQ(picture(), (Picture{"ab", "cd"}));
    ASSERT_EQ(cellText(1, 1), QStringLiteral("dz"));
    editor->switchToMainFlow();

    {
        // While this object lives the text is undone but the editor stays where it is. Its
        // destructor at the end of the block enables the triggers again, and only then is the
        // saved position taken up, when the string has reached its final state.
        const TQTriggersDisabled triggers(*editor);
        undo->undo();
        EXPECT_TRUE(editor->isEditingMainFlow()) << "restored only when the triggers come back";
    }
    EXPECT_EQ(cellText(1, 1), QStringLiteral("d"));
    ASSERT_EQ(editor->currentKind(), TQTextAreaEditor::Kind::TableCell);
    EXPECT_TRUE(editor->getCurrentCellSpec()->isEqual(*cellAt(1, 1)));
    EXPECT_EQ(editor->cellEditor().selectedRange(), (Range{1, 0}));
}

TEST_F(TextAreaEditorTest, ARangeOfCellsMakesTheTableEditorCurrentWithThoseCells) {
    makeText({"ab", "cd"});
    // The location names the table at offset 1 and its cell 1, and the length is 2, which the
    // table editor holds as the range {1, 2}.
    editor->selectTextLocationRange(TQTextLocationRangeMake(2, TQTextLocationMakeTableInline(1, 1)));
    ASSERT_EQ(editor->currentKind(), TQTextAreaEditor::Kind::Table);
    EXPECT_EQ(editor->tableEditor().selectedRange(), (Range{1, 2}));
    EXPECT_EQ(editor->currentTextLocationRange().location.inlineLocationType, TQInlineLocationType::Table);
    // The palettes' character and paragraph editors are those of the selected cells.
    ASSERT_TRUE(editor->characterEditor() && editor->characterEditor()->characterTarget());
    ASSERT_TRUE(editor->paragraphEditor() && editor->paragraphEditor()->paragraphTarget());
    EXPECT_TRUE(editor->paragraphEditor()->paragraphTarget()->paragraphAttributes());
}

TEST_F(TextAreaEditorTest, SteppingOutOfACellLandsAtTheEndGoingUpAndAtTheStartGoingDown) {
    // The texts are longer than the letters so that the end of a cell, offset 3 in "top", can be
    // told from its start and from the end of a single letter.
    makeText({"ab", "cd"}, {{'a', QStringLiteral("top")}, {'c', QStringLiteral("low")}});
    struct Case {
        const char* name;
        std::int64_t x, y;
        // 3 goes up and 4 goes down, as the case names tell.
        int direction;
        std::int64_t toX, toY;
        std::uint64_t offset;
    } cases[] = {
        {"up from the lower cell", 0, 1, 3, 0, 0, 3},
        {"down from the upper cell", 0, 0, 4, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor->switchToTableCell(*cellAt(c.x, c.y));
        const TQTextLocationEdge edge = editor->textLocationEdgeForSteppingOutOfTableCellWithLocation(
            *editor->currentDocumentTextRange(), c.direction);
        ASSERT_TRUE(edge.location.inTableCell);
        editor->switchToTextLocation(edge.location);
        EXPECT_TRUE(editor->getCurrentCellSpec()->isEqual(*cellAt(c.toX, c.toY)));
        EXPECT_EQ(edge.location.locationInTableCell.offsetInsideCell, c.offset);
        EXPECT_TRUE(edge.leadingEdge);
    }
}

TEST_F(TextAreaEditorTest, SteppingOutOfTheTableLandsBesideItPastAParagraphBreak) {
    // The two cases with a carriage return hold only if the Unicode data counts it as a paragraph
    // break.
    ASSERT_TRUE(TQUDBCharacterIsParagraphBreak(u'\r'));
    struct Case {
        const char* name;
        QString before, after;
        std::int64_t x;
        int direction;
        // The one-row table takes a single root offset. With "x" before, it sits at 1, so text
        // after it starts at 2, and a break at 2 is skipped to reach 3. With "x\r" before, it sits
        // at 2 and the landing goes back over the break to 1.
        std::uint64_t offset;
    } cases[] = {
        {"right, text after", QStringLiteral("x"), QStringLiteral("y"), 1, 1, 2},
        {"right, a break after", QStringLiteral("x"), QStringLiteral("\ry"), 1, 1, 3},
        {"left, text before", QStringLiteral("x"), {}, 0, 2, 1},
        {"left, a break before", QStringLiteral("x\r"), {}, 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new string and editor, and tableStart moves with the text before, so
        // cellAt still finds the cells.
        makeTextAround(c.before, {"ab"}, {}, c.after);
        editor->switchToTableCell(*cellAt(c.x, 0));
        const TQTextLocationEdge edge = editor->textLocationEdgeForSteppingOutOfTableCellWithLocation(
            *editor->currentDocumentTextRange(), c.direction);
        EXPECT_FALSE(edge.location.inTableCell);
        EXPECT_EQ(edge.location.rootOffset, c.offset);
    }
}

TEST_F(TextAreaEditorTest, MovingByCellSelectsTheNeighboursTextAndNeverLeavesTheTable) {
    makeText({"ab"}, {{'b', QStringLiteral("bee")}});
    editor->switchToTableCell(*cellAt(0, 0));
    const Ref<const TQDocumentTextRange> next = editor->moveLocation(*editor->currentDocumentTextRange(), 1, 5, false);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->location().locationInTableCell.cellIndex, 1u);
    EXPECT_EQ(next->fineRange(), (Range{0, 3}));
    // b is the last cell, so the same move gives null. It adds no row, unlike
    // switchToNextTableCell.
    EXPECT_EQ(editor->moveLocation(*next, 1, 5, false), nullptr);
}

TEST_F(TextAreaEditorTest, ExtendingIntoAnotherCellSelectsTheCellsBetween) {
    // The cell where the text selection began stays the anchor, the one reached is the end.
    const struct {
        const char* what;
        std::int64_t from;
        std::uint64_t to;
    } cases[] = {{"forward", 0, 2}, {"backward", 2, 0}};
    for (const auto& c : cases) {
        makeText({"abc"});
        editor->switchToTableCell(*cellAt(c.from, 0));
        const auto reached = TQDocumentTextRange::documentTextRangeWithDocumentPartLocation(
            TQDocumentPart::mainColumnPart(), TQTextLocationMakeTableCell(1, c.to, 0));
        editor->setSelectionEndLocation(*reached, true);
        ASSERT_EQ(editor->currentKind(), TQTextAreaEditor::Kind::Table) << c.what;
        // Both directions select the same range {0, 2}. Only selectionEnd tells them apart: 2 when
        // going forward from cell 0, 0 when going backward from cell 2.
        EXPECT_EQ(editor->tableEditor().selectionEnd(), c.to) << c.what;
        EXPECT_EQ(editor->tableEditor().selectedRange(), (Range{0, 2})) << c.what;
    }
}

TEST_F(TextAreaEditorTest, TheListEditorIsNullForTextBoxesAndCellRanges) {
    makeText({"ab"});
    EXPECT_NE(editor->listEditor(), nullptr);
    editor->switchToTableCell(*cellAt(0, 0));
    EXPECT_NE(editor->listEditor(), nullptr);
    editor->switchToTableWithACellAtOffset(1);
    EXPECT_EQ(editor->listEditor(), nullptr);
    editor->switchToTextBoxAtTextLocation(TQTextLocationMakePlain(0));
    EXPECT_EQ(editor->currentKind(), TQTextAreaEditor::Kind::TextBox);
    // The text box's own editor does have a list editor, so the null below is the area editor's
    // decision and not a missing part.
    EXPECT_NE(editor->textBoxEditor().attributesEditorForKey(kTQListAttributesEditorKey), nullptr);
    EXPECT_EQ(editor->listEditor(), nullptr);
    EXPECT_FALSE(editor->canInsertTable());
}

// ---- The table commands it answers

TEST_F(TextAreaEditorTest, ARowAddedFromACellOverTwoRowsComesBelowItsLastRow) {
    // The cell e covers rows 2 and 3. The new row comes at index 4, under e, and not at 3, where
    // it would cut through the cell.
    makeText({"ab", "cd", "ef", "eg", "hi"});
    editor->addRowToTableWithCellSender(*cellAt(0, 2), editor->cellEditor());
    EXPECT_EQ(picture(), (Picture{"ab", "cd", "ef", "eg", "..", "hi"}));
}

TEST_F(TextAreaEditorTest, SplittingACellLeavesTheCellEditorOnTheFirstOfItsParts) {
    // b covers columns 1 and 2; split, it gives two cells beside a, three in all. cellAt builds
    // the spec afresh for the comparison at the end, when slot (1, 0) holds the first part.
    makeText({"abb"});
    editor->switchToTableCell(*cellAt(1, 0));
    editor->splitCellHorizontallySender(*cellAt(1, 0), true, editor->cellEditor());
    EXPECT_EQ(table().cells().size(), 3u);
    ASSERT_NE(editor->currentTableCell(), nullptr);
    const Ref<const TQCellSpec> edited = editor->currentTableCell()->cellSpec();
    ASSERT_NE(edited, nullptr);
    EXPECT_TRUE(edited->isEqual(*cellAt(1, 0)));
}

TEST_F(TextAreaEditorTest, TabSelectsTheNextCellsTextAndInTheLastCellAddsARow) {
    makeText({"ab"}, {{'b', QStringLiteral("bee")}});
    editor->switchToTableCell(*cellAt(0, 0));
    editor->switchToNextTableCell();
    EXPECT_TRUE(editor->getCurrentCellSpec()->isEqual(*cellAt(1, 0)));
    EXPECT_EQ(editor->cellEditor().selectedRange(), (Range{0, 3}));

    // b is the last cell, so this Tab appends a row, shown as two empty cells, and moves to its
    // first cell at (0, 1).
    editor->switchToNextTableCell();
    EXPECT_EQ(picture(), (Picture{"ab", ".."}));
    ASSERT_EQ(editor->currentKind(), TQTextAreaEditor::Kind::TableCell);
    EXPECT_TRUE(editor->getCurrentCellSpec()->isEqual(*cellAt(0, 1)));

    // Shift-Tab in the first cell changes nothing.
    editor->switchToTableCell(*cellAt(0, 0));
    const int changes = owner.editorChanges;
    editor->switchToPreviousTableCell();
    EXPECT_EQ(owner.editorChanges, changes);
}

TEST_F(TextAreaEditorTest, PastingCellsEndsWithTheCellEditorOnTheStartingCell) {
    makeText({"ab", "cd"});
    editor->switchToTableCell(*cellAt(1, 0));
    TQPasteboard& pasteboard = TQPasteboard::pasteboardWithName(QStringLiteral("TextAreaEditorTests"));
    pasteboard.startAdd();
    pasteboard.endAdd();
    editor->pasteFromPasteboardForCell(pasteboard, *cellAt(1, 0));
    ASSERT_EQ(editor->currentKind(), TQTextAreaEditor::Kind::TableCell);
    EXPECT_TRUE(editor->getCurrentCellSpec()->isEqual(*cellAt(1, 0)));
}

TEST_F(TextAreaEditorTest, DeletingAllCellsLeavesTheCaretInTheMainFlowAtTheRemovalsEnd) {
    makeText({"ab", "cd"});
    editor->switchToTableWithACellAtOffset(1);
    editor->deleteAllMyCells(editor->tableEditor());
    EXPECT_TRUE(editor->isEditingMainFlow());
    // Only "x" and the end of the text are left, and the caret stands at 1, where the table had
    // begun.
    EXPECT_EQ(string->length(), 2u);
    EXPECT_EQ(editor->mainFlowEditor().selectedRange(), (Range{1, 0}));
    // A field has no pages: its attribute editors see the odd page kind.
    EXPECT_EQ(editor->selectedPageTypeForAttributesEditor(*editor->paragraphEditor()), 1);
}

}  // namespace
}  // namespace kavrit
