/*
 * Drives the editor of one table cell against a real string and checks what reaches that string,
 * the cell's own text and the table's owner. The fixture puts a table character at offset 1,
 * points a model at one cell of it and gives the editor that model and a recording owner. Typing
 * goes through the cell's string and comes back as a new table object, padding goes into the table
 * without a command to the owner, and row, border and split commands are sent to the owner. A test
 * calls makeCell first, since string and model are null until then.
 */
#include "editing/tables/TQTableCellArray.h"
#include "editing/tables/TQTableCellEditor.h"
#include "editing/tables/TQTableCellStringModel.h"

#include "editing/tables/tests/TableTestSupport.h"

#include "editing/TQPasteboard.h"

#include "model/strings/TQDocumentPart.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQUndoManager.h"
#include "base/unicode/TQUDB.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace kavrit {
namespace {

using namespace tables_test;

// Counts the changes of a string model.
class CountingStringClient final : public TQStringClient {
public:
    // Registration lasts as long as this object, so the string has to outlive it.
    explicit CountingStringClient(TQString& s) : s_(s) { s_.registerClient(this); }
    ~CountingStringClient() override { s_.unregisterClient(this); }
    // A copy would share s_ without having registered, and its destructor would then unregister a
    // client the string never got.
    CountingStringClient(const CountingStringClient&) = delete;
    CountingStringClient& operator=(const CountingStringClient&) = delete;
    // Counts notifications, not characters: one replacement of any size adds 1.
    void tqStringClientStringChangedDemage(TQString&, TQTextModelDemage) override { ++changes; }
    int changes = 0;

private:
    TQString& s_;
};

// The cell editor's owner: records the table commands it is sent.
class RecordingCellOwner final : public TQTableEditorOwner {
public:
    // Tests compare the whole list, so a new entry in any override below changes what they expect,
    // order included.
    QStringList log;

    TQAutotitleSetup* autotitleSetup() override { return nullptr; }
    TQNoteStreamContainer* getNoteStreamContainer() override { return nullptr; }
    TQTextVariableProvider* getTextVariableProvider() override { return nullptr; }
    void splitCellHorizontallySender(const TQCellSpec&, bool h, TQCurrentEditor&) override {
        log << (h ? QStringLiteral("split horizontally") : QStringLiteral("split vertically"));
    }
    void setDirectionForCellSender(bool, const TQCellSpec&, TQCurrentEditor&) override {}
    // Logs the offset of the table character in the outer string, which is 1 here because "x"
    // takes offset 0.
    void addRowToTableWithCellSender(const TQCellSpec& cell, TQCurrentEditor&) override {
        log << QStringLiteral("add row at %1").arg(cell.tableOffset());
    }
    void addColumnToTableWithCellSender(const TQCellSpec&, TQCurrentEditor&) override {}
    // The side flags arrive as a bit mask; the left flag alone comes in as 4.
    void setCellBorderTypeSelectedBordersCellSpec(std::int32_t type, std::uint32_t borders,
                                                  const TQCellSpec&) override {
        log << QStringLiteral("border type %1 of %2").arg(type).arg(borders);
    }
    void setCellBorderWidthSelectedBordersCellSpec(double, std::uint32_t, const TQCellSpec&) override {}
    void setCellBorderColorSelectedBordersCellSpec(const TQColorValue*, std::uint32_t, const TQCellSpec&) override {}
    void deleteAllMyCells(TQCurrentEditor&) override { log << QStringLiteral("deleteAllMyCells"); }
    void adjustForTableEditorStatus(TQCurrentEditor&) override {}
    void selectRowForCell(const TQCellSpec&) override { log << QStringLiteral("select row"); }
    void selectColumnForCell(const TQCellSpec&) override {}
    void selectAllForCell(const TQCellSpec&) override {}
    // The answer true is what the editor passes on as the result of its own paste.
    bool pasteFromPasteboardForCell(TQPasteboard&, const TQCellSpec&) override {
        log << QStringLiteral("paste cells");
        return true;
    }
    TQStyleSet* styleSet() override { return nullptr; }
    TQStyleEnvironment* styleEnvironment() override { return nullptr; }
    const TQXRefMap* getReferenceResolver() override { return nullptr; }
    TQTrackChangesInfoProvider* trackChangesInfoProvider() override { return nullptr; }
    // Logged like the commands, so a test can see that the announcement comes before the command
    // it belongs to.
    void willPerformEdit() override { log << QStringLiteral("willPerformEdit"); }
    bool editingEnabled() override { return true; }
    void showLockedStyleSetAlertForTableEditor(TQCurrentEditor&) override {}
    bool editStyleStyleSetForTableEditor(TQStyle&, TQStyleSet&, TQCurrentEditor&) override { return false; }
    TQSpellCheckerService* spellCheckerForTableEditor(TQCurrentEditor&) override { return nullptr; }
    bool expandStoryPointsInlineForTableEditor(TQCurrentEditor&) override { return false; }
};

class TableCellEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { TQUDB_Initialize(); }

    // "x" and one table character of one row, each cell's text given; the model on cell index.
    void makeCell(const std::map<char, QString>& texts, std::uint64_t cellIndex, bool isRTL = false) {
        auto parts = tableParts({"ab"}, texts, {}, {}, isRTL);
        // The leading and trailing lines tell themselves apart by their widths.
        auto first = parts.cells[0]->copy();
        first->setLeadingLine(TQCellBorder::cellBorderWithBorderTypeWidthColor(1, 1.0, nullptr));
        first->setTrailingLine(TQCellBorder::cellBorderWithBorderTypeWidthColor(1, 2.0, nullptr));
        // The changed copy has to be back in the parts before they are decomposed below, or the
        // text would be built from the cell without these lines.
        parts.cells[0] = first;
        auto text = AttributedString::make(QStringLiteral("x"));
        text->appendAttributedString(*textOfBands(TQTableRowGroupsByDecomposing(parts)));
        // The string gets the fixture's undo manager, which is what makes undo->undo() take back
        // edits made through the cell.
        string = makeRef<TQString>(text, undo.get(), false, false);
        // Offset 1 is the table character. The cell index is passed on unchecked, so a test can
        // ask for cell 5 of a table of two.
        model = makeRef<TQTableCellStringModel>(
            TQDocumentTextRange::documentTextRangeWithDocumentPartLocation(
                TQDocumentPart::mainColumnPart(), TQTextLocationMakeTableCell(1, cellIndex, 0)),
            string);
        editor.setTableOwnerCellStringModel(&owner, model.get(), false);
        editor.setStringModelProvider(model.get(), {});
    }
    // Looks the table up afresh on each call, because an edit puts another table object at offset
    // 1. Don't hold the reference across an edit.
    const TQTable& table() const { return *string->attributesAtIndex(1)->valueForKey<TQTable>(kInlineTableKey); }
    QString textOfCell(std::size_t index) const { return textOf(table().cells()[index].get()); }

    // Members are destroyed from the last to the first, so the editor goes before the owner,
    // model, string and undo manager it works with. Keep this order.
    std::unique_ptr<TQUndoManager> undo = std::make_unique<TQUndoManager>(nullptr, false);
    Ref<TQString> string;
    Ref<TQTableCellStringModel> model;
    RecordingCellOwner owner;
    TQTableCellEditor editor{nullptr};
};

TEST_F(TableCellEditorTest, TypingReplacesTheTableObjectOnceAndUndoRebuildsTheCellsString) {
    makeCell({{'a', QStringLiteral("one")}}, 0);
    // Registered after makeCell, so the count covers the typing and nothing from the setup.
    CountingStringClient changes(*string);
    TQString* cell = model->provideStringModelForObject(nullptr);
    ASSERT_TRUE(cell);
    // The insertion is made in the cell's string, yet the outer string reports one change: "z"
    // before "one" gives "zone" in a new table object.
    cell->insertCharactersAtOffset(QStringLiteral("z"), 0);
    EXPECT_EQ(changes.changes, 1);
    EXPECT_EQ(textOfCell(0), QStringLiteral("zone"));
    EXPECT_EQ(model->provideStringModelForObject(nullptr), cell) << "its own write-back keeps the string";

    // Undo acts on the outer string, behind the back of the cell's string. The test therefore asks
    // the model again and no longer touches the old pointer.
    undo->undo();
    EXPECT_EQ(textOfCell(0), QStringLiteral("one"));
    TQString* rebuilt = model->provideStringModelForObject(nullptr);
    ASSERT_TRUE(rebuilt);
    // The cell's string includes the end character that textOf leaves out, hence "one" plus
    // eotString() here and plain "one" above.
    EXPECT_EQ(rebuilt->getString(), QStringLiteral("one") + eotString());
}

TEST_F(TableCellEditorTest, PaddingFromThePaletteRebuildsTheStringFromTheChangedCell) {
    makeCell({{'a', QStringLiteral("one")}}, 0);
    TQString* before = model->provideStringModelForObject(nullptr);
    ASSERT_TRUE(before);
    // This changes the cell in the table, not its text, so the model has to supply a string that
    // matches the new cell.
    editor.setCellPadding(6);
    EXPECT_EQ(table().cells()[0]->cellPadding(), 6.0);
    EXPECT_EQ(editor.getCellPadding(), 6.0);
    // The announcement is the whole log: the editor sets padding itself and sends the owner no
    // command for it.
    EXPECT_EQ(owner.log, QStringList{QStringLiteral("willPerformEdit")});
    TQString* after = model->provideStringModelForObject(nullptr);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->getString(), QStringLiteral("one") + eotString());
}

TEST_F(TableCellEditorTest, ACellIndexPastTheTableIsNeverLookedUp) {
    // The table has cells 0 and 1, so index 5 names none of them. Every lookup has to answer null
    // instead of reading past the cells.
    makeCell({}, 5);
    EXPECT_EQ(model->cell(), nullptr);
    EXPECT_EQ(model->cellSpec(), nullptr);
    EXPECT_EQ(model->provideStringModelForObject(nullptr), nullptr);
    EXPECT_EQ(model->startCellModification(), nullptr);
    const QString before = string->getString();
    // With no cell to change, the setter leaves the string alone, and the queries below fall back
    // to 0 and the clear colour.
    editor.setCellPadding(3);
    EXPECT_EQ(string->getString(), before);
    EXPECT_EQ(editor.getCellPadding(), 0.0);
    EXPECT_TRUE(editor.getCellBackgroundColor()->isEqual(*TQBackgroundColor::clearColor()));
}

TEST_F(TableCellEditorTest, TheLeftFlagAnswersTheLeadingLineLeftToRightAndTheTrailingRightToLeft) {
    for (const bool rtl : {false, true}) {
        makeCell({}, 0, rtl);
        // The flag names the side as seen. Left to right that is the leading line, of width 1;
        // right to left it is the trailing line, of width 2.
        const Ref<const TQCellBorder> left = editor.getCellBorders({.left = true});
        ASSERT_TRUE(left) << rtl;
        EXPECT_EQ(left->width(), rtl ? 2.0 : 1.0) << rtl;
        // With no side flag set, these two find no line in a single cell and the answer is null.
        EXPECT_FALSE(editor.getCellBorders({.horizontal = true, .vertical = true})) << rtl;
    }
}

TEST_F(TableCellEditorTest, PastedTextKeepsNoTable) {
    makeCell({}, 0);
    auto pasted = AttributedString::make(QStringLiteral("before "));
    pasted->appendAttributedString(*textOfBands(TQTableRowGroupsByDecomposing(tableParts({"pq"}))));
    // Filters the text in place: the table character goes and the words before it stay.
    editor.filterPastedText(*pasted);
    EXPECT_FALSE(pasted->string().contains(QChar(TQTableCharacter)));
    EXPECT_TRUE(pasted->string().startsWith(QStringLiteral("before ")));
}

TEST_F(TableCellEditorTest, TableCommandsGoToTheOwnerAndRangeCommandsDoNothing) {
    makeCell({}, 1);
    // Commands that change the table are each announced first. selectRow changes no content, so it
    // is logged without an announcement.
    editor.setCellBorderTypeSelectedBorders(2, {.left = true});
    editor.splitCellsVertically();
    editor.addRow();
    editor.selectRow();
    // These four work on a range of cells, which an editor of one cell doesn't have; they add
    // nothing to the log, not even an announcement.
    editor.mergeCells(true);
    editor.deleteSelectedCells();
    editor.equalizeCells();
    editor.deleteSelectedCellsContent();
    EXPECT_EQ(owner.log, (QStringList{"willPerformEdit", "border type 2 of 4", "willPerformEdit", "split vertically",
                                      "willPerformEdit", "add row at 1", "select row"}));
    EXPECT_FALSE(editor.canMergeCells());
    EXPECT_FALSE(editor.canDeleteCells());
    EXPECT_FALSE(editor.canEqualizeCells());
    // Splitting needs just one cell, so it stays available where merging, deleting and equalizing
    // are not.
    EXPECT_TRUE(editor.canSplitCellsHorizontally());
    EXPECT_TRUE(editor.canSplitCellsVertically());
}

TEST_F(TableCellEditorTest, CopiedCellsArePastedAsCellsThroughTheOwner) {
    makeCell({}, 0);
    // A pasteboard with a name of its own keeps the test away from the one the user copies to.
    TQPasteboard& pasteboard = TQPasteboard::pasteboardWithName(QStringLiteral("table-cell-editor-test"));
    pasteboard.setDataForType(TQTableCellArrayData({{cellText(QStringLiteral("c"))}}),
                              kTQKavritTableCellArrayPasteboardType);
    // Copied cells are not inserted as text into this cell. The editor announces an edit and
    // leaves the paste to the owner, whose true it returns.
    EXPECT_TRUE(editor.pasteFromPasteboard(pasteboard, false));
    EXPECT_EQ(owner.log, (QStringList{"willPerformEdit", "paste cells"}));
}

}  // namespace
}  // namespace kavrit
