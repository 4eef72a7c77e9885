/*
 * Checks how the multipart editor moves between table cells, types over selected cells, deletes a
 * table and sets its column widths. A test puts a one-row table between two pieces of text, starts
 * the editor, usually selects a cell or the table, and then sends its commands. The outcome is
 * read from the current location, the model's text or the selection held by a cell or table
 * editor. Each row is one table character in the text, so counting these characters tells whether
 * rows came or went. Tests that need a particular cell or table editor have its maker set before
 * start().
 */
#include "editing/multipart/tests/MultipartTestSupport.h"

#include "editing/tables/TQTableCellEditor.h"
#include "editing/tables/TQTableEditorImp.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

namespace kavrit {
namespace {

using multiparttest::MultipartDocument;

class MultipartTables : public MultipartDocument {
protected:
    // "Body " + a table of one row of two cells ("one", "two") + " end".
    void mainTextWithTable() {
        add(QStringLiteral("Body "));
        tableAt = addInline(*table({styledText(QStringLiteral("one")), styledText(QStringLiteral("two"))}));
        add(QStringLiteral(" end"));
    }
    // The absolute spec of the cell in column x of the table's first row.
    Ref<const TQCellSpec> specOf(std::int64_t x) const {
        // A spec names the cell by its grid square, while inCell() names it by its index in the
        // row. With one row of cells one column wide the numbers agree: the second cell is x = 1
        // and index 1.
        return TQCellSpec::cellSpecWithTableOffset(tableAt, TQGridRectMake(x, 0, 1, 1));
    }
    Ref<const TQDocumentTextRange> inCell(std::uint64_t cellIndex) const {
        return at(TQDocumentPart::mainColumnPart(), TQTextLocationMakeTableCell(tableAt, cellIndex, 0));
    }
    bool selectTable() {
        // The offset is wrapped in a Table location to mean the table as a whole, which brings in
        // the table editor. inCell() instead leads to the editor of a single cell.
        return select(
            at(TQDocumentPart::mainColumnPart(),
               TQTextLocationMakeByMakingInline(TQInlineLocationType::Table, 0, TQTextLocationMakePlain(tableAt))));
    }
    int tableCharacters() const { return int(model->textWrapper().getString().count(QChar(TQTableCharacter))); }
    TQTextLocation current() const { return multipart->currentDocumentTextRange()->location(); }

    std::uint64_t tableAt = 0;
};

TEST_F(MultipartTables, TabInTheLastCellAddsARowAndSelectsItsFirstCell) {
    mainTextWithTable();
    start();
    ASSERT_TRUE(select(inCell(1)));
    multipart->switchToNextCell(*specOf(1));

    EXPECT_EQ(tableCharacters(), 2) << "a new row, a band of its own";
    ASSERT_TRUE(multipart->isEditingTableCell());
    // The new row's character directly follows the first row's, and cell indexes start again at 0
    // in each row. The new cell is therefore index 0 at tableAt + 1, not index 2 at tableAt.
    EXPECT_EQ(current().rootOffset, tableAt + 1);
    EXPECT_EQ(current().locationInTableCell.cellIndex, 0u);
    EXPECT_EQ(multipart->getCurrentCellSpec()->gridRect().origin.x, 0);
}

TEST_F(MultipartTables, TabInAnInnerCellMovesOnAndSelectsTheContents) {
    mainTextWithTable();
    start();
    ASSERT_TRUE(select(inCell(0)));
    multipart->switchToNextCell(*specOf(0));
    EXPECT_EQ(tableCharacters(), 1);
    ASSERT_TRUE(multipart->isEditingTableCell());
    EXPECT_EQ(current().locationInTableCell.cellIndex, 1u);
    // "two" has three letters, so {0, 3} covers the whole text of the cell moved to.
    EXPECT_EQ(cell->selection, (Range{0, 3}));
}

TEST_F(MultipartTables, ShiftTabInTheFirstCellWrapsToTheLastAddingNothing) {
    mainTextWithTable();
    start();
    // The whole text is kept for comparison, since an added row would put another table character
    // in it.
    const QString before = model->textWrapper().getString();
    ASSERT_TRUE(select(inCell(0)));
    multipart->switchToPreviousCell(*specOf(0));
    EXPECT_EQ(model->textWrapper().getString(), before);
    ASSERT_TRUE(multipart->isEditingTableCell());
    EXPECT_EQ(current().locationInTableCell.cellIndex, 1u);
    EXPECT_EQ(cell->selection, (Range{0, 3}));
}

TEST_F(MultipartTables, TabKeysInACellsTextGoFromCellToCell) {
    // With this maker a TQTableCellEditor edits the cells, so the tab keys below run through a
    // real text editor. Tests that keep the default maker read the result from cell->selection.
    cellEditorMaker = [](TQMultipartEditor& owner) {
        return std::unique_ptr<TQTableCellPartEditor>(std::make_unique<TQTableCellEditor>(&owner));
    };
    mainTextWithTable();
    start();
    const QString before = model->textWrapper().getString();
    ASSERT_TRUE(select(inCell(0)));
    TQTextEditor* text = multipart->currentEventResponderEditor();
    ASSERT_NE(text, nullptr);
    text->insertTab();
    ASSERT_TRUE(multipart->isEditingTableCell());
    EXPECT_EQ(current().locationInTableCell.cellIndex, 1u);
    // The responder is asked for again because the tab has moved editing to another cell; the
    // pointer in text was fetched for the cell before.
    multipart->currentEventResponderEditor()->insertBacktab();
    EXPECT_EQ(current().locationInTableCell.cellIndex, 0u);
    EXPECT_EQ(model->textWrapper().getString(), before) << "no tab typed";
}

// Over a row of four cells "a" to "d" with the second and third selected by the table editor.
class MultipartSelectedCells : public MultipartTables {
protected:
    void SetUp() override {
        MultipartTables::SetUp();
        // Only the maker and the text are prepared here. start() is left to each test, so that it
        // can still choose its own cell editor first.
        tableEditorMaker = [](TQMultipartEditor& owner) {
            return std::unique_ptr<TQTablePartEditor>(std::make_unique<TQTableEditorImp>(&owner));
        };
        add(QStringLiteral("Body "));
        tableAt = addInline(*table({styledText(QStringLiteral("a")), styledText(QStringLiteral("b")),
                                    styledText(QStringLiteral("c")), styledText(QStringLiteral("d"))}));
        add(QStringLiteral(" end"));
    }
    void selectMiddleCells() {
        ASSERT_TRUE(selectTable());
        ASSERT_TRUE(multipart->isEditingTable());
        // In the table editor's range the location is the first selected cell and the length is
        // how many cells follow it. {1, 1} is thus cells 1 and 2, "b" and "c", and {1, 2} would
        // take in "d" too.
        multipart->tableEditor().setSelectedRange({1, 1});
    }
    QString cellText(std::uint64_t index) const {
        const auto* t = model->textWrapper().attributesAtIndex(tableAt)->valueForKey<TQTable>(kInlineTableKey);
        // A cell's string has one character after its text, which chopped(1) drops, so a cell made
        // from "b" gives "b". The index has to be below the number of cells; with no table at
        // tableAt the answer is an empty string.
        return t ? t->cells()[index]->contents()->string().chopped(1) : QString();
    }
};

TEST_F(MultipartSelectedCells, TabShiftTabAndReturnGoIntoACellWithItsContentsSelected) {
    start();
    const QString before = model->textWrapper().getString();
    const struct {
        TQCommandId key;
        std::uint64_t cell;
    } cases[] = {
        {TQCommandId::InsertTab, 3},      // after the last selected cell
        {TQCommandId::InsertBacktab, 0},  // before the first
        {TQCommandId::InsertNewline, 1},  // the first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.key));
        // Each key ends with editing inside a cell, so the cells have to be selected again for the
        // next one.
        selectMiddleCells();
        // As in a batch of keys.
        multipart->disableTriggers();
        EXPECT_TRUE(multipart->performTableCommand(c.key));
        multipart->enableTriggers();
        ASSERT_TRUE(multipart->isEditingTableCell());
        EXPECT_EQ(current().locationInTableCell.cellIndex, c.cell);
        EXPECT_EQ(cell->selection, (Range{0, 1}));
    }
    EXPECT_EQ(model->textWrapper().getString(), before);
}

TEST_F(MultipartSelectedCells, TypingReplacesTheFirstCellsTextAndGoesOnThere) {
    cellEditorMaker = [](TQMultipartEditor& owner) {
        return std::unique_ptr<TQTableCellPartEditor>(std::make_unique<TQTableCellEditor>(&owner));
    };
    start();
    EXPECT_FALSE(multipart->typeStringOverSelectedCells(QStringLiteral("x"), nullptr)) << "no cells selected";
    selectMiddleCells();
    multipart->disableTriggers();
    EXPECT_TRUE(multipart->typeStringOverSelectedCells(QStringLiteral("xy"), nullptr));
    multipart->enableTriggers();
    ASSERT_TRUE(multipart->isEditingTableCell());
    EXPECT_EQ(current().locationInTableCell.cellIndex, 1u);
    // The "z" lands after "xy", which shows that typing over the cells leaves the caret behind the
    // new text and does not select it.
    multipart->currentEventResponderEditor()->typeStringAtSelection(QStringLiteral("z"), nullptr);
    EXPECT_EQ(cellText(1), QStringLiteral("xyz"));
    EXPECT_EQ(cellText(2), QStringLiteral("c")) << "the other selected cells keep their text";

    beat();
    // One step takes back both the typing over the cells and the "z" after it, from "xyz" to "b".
    recorder.undoStep();
    EXPECT_EQ(cellText(1), QStringLiteral("b"));
}

TEST_F(MultipartTables, DeletingTheTableRemovesItsCharactersInOneStep) {
    mainTextWithTable();
    start();
    const QString before = model->textWrapper().getString();
    ASSERT_TRUE(selectTable());
    multipart->deleteAllMyCells(multipart->tableEditor());
    EXPECT_EQ(tableCharacters(), 0);
    EXPECT_TRUE(multipart->isEditingMainFlow());
    // The caret stands where the table began, now directly before " end".
    EXPECT_EQ(current().rootOffset, tableAt);
    EXPECT_EQ(tableEditor->level, 0);

    beat();
    recorder.undoStep();
    EXPECT_EQ(model->textWrapper().getString(), before);
}

TEST_F(MultipartTables, UnderTrackChangesTheTableIsMarkedDeleted) {
    mainTextWithTable();
    start();
    // With an author set, the same deletion keeps the table's character in the text.
    recorder.author = makeRef<TQChangeAuthor>(QStringLiteral("A"), nullptr, 1, true);
    ASSERT_TRUE(selectTable());
    multipart->deleteAllMyCells(multipart->tableEditor());
    EXPECT_EQ(tableCharacters(), 1) << "kept, marked deleted";
    // As the character stays, the caret goes behind it, to tableAt + 1, and not to tableAt as
    // after a real removal.
    EXPECT_EQ(current().rootOffset, tableAt + 1);
}

TEST_F(MultipartTables, SelectingARowFromACellSwitchesToTheTableEditor) {
    TQTableEditorImp* editor = nullptr;
    tableEditorMaker = [&](TQMultipartEditor& owner) {
        auto e = std::make_unique<TQTableEditorImp>(&owner);
        // The pointer is taken before ownership moves to the caller. It stays null until the maker
        // has run and is good only as long as the multipart editor keeps this table editor.
        editor = e.get();
        return std::unique_ptr<TQTablePartEditor>(std::move(e));
    };
    mainTextWithTable();
    start();
    ASSERT_TRUE(select(inCell(0)));
    multipart->selectRowForCell(*specOf(0));
    ASSERT_TRUE(multipart->isEditingTable());
    // Location 0 with one more cell after it is the whole row of two cells, not just the first
    // cell.
    EXPECT_EQ(editor->selectedRange(), (Range{0, 1}));
}

TEST_F(MultipartTables, ColumnWidthsReachTheTableInOneEdit) {
    mainTextWithTable();
    start();
    // The list has one width for each of the two columns, and 5 is the leading space. The range
    // {tableAt, 1} covers the table's single row; a table of more rows would need a longer one.
    multipart->setTableColumnsLeadingSpaceTableRangeDocumentPart({40, 90}, 5, {tableAt, 1},
                                                                 *TQDocumentPart::mainColumnPart());
    // The table is read from the model after the edit, so the checks see what was stored there.
    const auto* table = model->textWrapper().attributesAtIndex(tableAt)->valueForKey<TQTable>(kInlineTableKey);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->grid()->columns(), (std::vector<double>{40, 90}));
    EXPECT_EQ(table->grid()->leadingSpace(), 5.0);
}

}  // namespace
}  // namespace kavrit
