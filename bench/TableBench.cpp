// A keystroke in a table cell: the table of a string model read into its editable model, one
// character added to one cell's text and the table written back as one replacement of its run
// (decomposed into one row group a row), as typing in a cell does at every key. The table is
// rows × columns cells of a few words each, in the run of one table character a row between two
// paragraphs; the edited cell is in the middle row.
//   BM_CellKeystroke/200/5 and BM_CellKeystroke/20/5: 1,000 keystrokes one by one (an idle beat
//     after each closes its undo group, as key presses come); counters "p50 us" and "p95 us" per
//     keystroke, "undo us" for undoing the last one.
//   BM_CellTypingThroughTheModel/200/5: a table of 200 rows of 5 cells put into the generated book
//     (tools/corpus, 20 pages, seed 1) on page 3 and 100 characters typed one by one into a cell
//     of its middle row through the cell editor, each key written back into the table and flowed
//     by the document model before it returns (an idle beat after each); counters "p50 us" and
//     "p95 us" per keystroke, "flows" per keystroke.

#include "editing/tables/TQTableStringAdapter.h"

#include "controller/TQInertPartEditors.h"
#include "controller/TQKavritDocumentModel.h"

#include "tools/corpus/CorpusTool.h"

#include "maps/TQDocumentFlow.h"

#include "layout/TQPlannedPage.h"

#include "model/fileformat/TQDocumentDictionary.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "editing/tables/tests/TableTestSupport.h"

#include "model/strings/TQDocumentPart.h"

#include "base/TQIdleBeatManager.h"
#include "base/TQUndoManager.h"
#include "base/unicode/TQUDB.h"

#include "bench/BenchStatistics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace kavrit {

namespace {

using Clock = std::chrono::steady_clock;

using kavrit::bench::percentile;

// "Before\r", the table's run, "After" and the end of the text.
Ref<AttributedString> textWithTable(std::int64_t rows, std::int64_t columns) {
    TQTableRowGroupParts table;
    for (std::int64_t y = 0; y < rows; ++y)
        for (std::int64_t x = 0; x < columns; ++x)
            table.cells.push_back(TQTableCell::cellWithGridRect(
                TQGridRectMake(x, y, 1, 1),
                *tables_test::cellText(QStringLiteral("row %1 column %2 of the table").arg(y).arg(x))));
    table.grid = makeRef<TQTableGrid>(std::vector<double>(std::size_t(columns), 90.0),
                                      std::vector<double>(std::size_t(rows), 20.0), 0, false);
    table.identification = TQTable::getUniqueIdentification();
    auto text = AttributedString::make(QStringLiteral("Before\r"));
    const auto run = tables_test::textOfBands(TQTableRowGroupsByDecomposing(table));
    text->appendAttributedString(*run->attributedSubstringFromRange({0, run->length() - 1}));
    text->appendAttributedString(AttributedString(QStringLiteral("After") + eotString()));
    return text;
}

void BM_CellKeystroke(benchmark::State& state) {
    TQUDB_Initialize();
    const std::int64_t rows = state.range(0), columns = state.range(1);
    TQUndoManager undo(nullptr, false);
    const Ref<TQString> string = makeRef<TQString>(textWithTable(rows, columns), &undo, false, false);
    TQTableStringAdapter adapter(string, TQDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
                                             TQDocumentPart::mainColumnPart(), {7, std::uint64_t(rows)}));
    TQIdleBeatManager& beats = *TQIdleBeatManager::sharedManager();
    const TQGridPoint edited{columns / 2, rows / 2};
    std::vector<double> keystrokes;
    double undoUs = 0;
    for (auto _ : state) {
        keystrokes.clear();
        for (int i = 0; i < 1000; ++i) {
            const auto start = Clock::now();
            const Ref<AttributedString> contents =
                adapter.tableRepresentation()->cellAtGridPoint(edited)->willChangeContents();
            contents->replaceCharactersInRangeWithString({contents->length() - 1, 0}, QStringLiteral("x"));
            adapter.madeChangesInTableRepresentation();
            keystrokes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            beats.idleBeat();
        }
        const auto start = Clock::now();
        undo.undo();
        undoUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        beats.idleBeat();
        if (adapter.tableDocumentTextRange()->length() != std::uint64_t(rows))
            state.SkipWithError("the run lost its row groups");
    }
    state.counters["p50 us"] = percentile(keystrokes, 0.50);
    state.counters["p95 us"] = percentile(keystrokes, 0.95);
    state.counters["undo us"] = undoUs;
}
BENCHMARK(BM_CellKeystroke)->Args({200, 5})->Args({20, 5})->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CellTypingThroughTheModel(benchmark::State& state) {
    TQUDB_Initialize();
    Error error;
    const Ref<Dictionary> book = makeCorpusDocument({.pages = 20, .seed = 1}, nullptr, &error);
    if (!book) {
        state.SkipWithError("no corpus");
        return;
    }
    auto setup = makeRef<TQKavritDocumentSetup>();
    setup->setPaperSize(MakeSize(595, 842));
    book->setObjectForKey(setup, kDocumentDictDocumentSetupKey);
    const auto model = makeRef<TQKavritDocumentModel>(AttributedString(QString(QChar(TQEndOfTextCharacter))),
                                                      TQInertPartEditorMakers());
    model->loadDocumentDictionary(*book, nullptr);
    model->textNeedsReflow();
    TQMultipartEditor& editor = model->editor();
    const TQPlannedPages& pages = model->plannedPages();
    const std::uint64_t at = pages[std::min<std::size_t>(2, pages.size() - 1)]->logicalOffset();
    editor.selectDocumentTextRange(
        TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            TQDocumentPart::mainColumnPart(), TQTextLocationRangeMake(0, TQTextLocationMakePlain(at)))
            .get(),
        kTQScrollNone);
    const std::int64_t rows = state.range(0), columns = state.range(1);
    const std::uint64_t table = editor.mainFlowEditor().insertTableAtSelection(rows, columns, false);
    model->textNeedsReflow();
    const Range run = model->textWrapper().getTableRangeAtOffset(table);
    // A cell of the middle row: its band's first cell.
    const auto cell = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        TQDocumentPart::mainColumnPart(),
        TQTextLocationRangeMake(0, TQTextLocationMakeTableCell(run.location + run.length / 2, 0, 0)));
    if (!editor.selectDocumentTextRange(cell.get(), kTQScrollNone) || !editor.isEditingTableCell()) {
        state.SkipWithError("no cell");
        return;
    }
    TQTextEditor& text = *editor.currentEventResponderEditor();
    TQIdleBeatManager& beats = *TQIdleBeatManager::sharedManager();
    std::vector<double> keystrokes;
    std::uint64_t flows = 0;
    for (auto _ : state) {
        keystrokes.clear();
        flows = 0;
        for (int i = 0; i < 100; ++i) {
            const auto start = Clock::now();
            text.typeStringAtSelection(QStringLiteral("x"), nullptr);
            keystrokes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            flows += model->documentFlow().flowCount();
            beats.idleBeat();
        }
    }
    const auto* typedInto =
        model->textWrapper().attributesAtIndex(run.location + run.length / 2)->valueForKey<TQTable>(kInlineTableKey);
    if (!typedInto || !typedInto->cells()[0]->contents()->string().startsWith(QString(100, QLatin1Char('x'))))
        state.SkipWithError("the keys did not reach the cell");
    state.counters["p50 us"] = percentile(keystrokes, 0.50);
    state.counters["p95 us"] = percentile(keystrokes, 0.95);
    state.counters["flows"] = double(flows) / 100.0;
}
BENCHMARK(BM_CellTypingThroughTheModel)->Args({200, 5})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
