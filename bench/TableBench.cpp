// A keystroke in a table cell: the table of a string model read into its editable model, one
// character added to one cell's text and the table written back as one replacement of its run
// (decomposed into one row group a row), as typing in a cell does at every key. The table is
// rows × columns cells of a few words each, in the run of one table character a row between two
// paragraphs; the edited cell is in the middle row.
//   BM_CellKeystroke/200/5 and BM_CellKeystroke/20/5: 1,000 keystrokes one by one (an idle beat
//     after each closes its undo group, as key presses come); counters "p50 us" and "p95 us" per
//     keystroke, "undo us" for undoing the last one.

#include "editing/tables/TQTableStringAdapter.h"

#include "editing/tables/tests/TableTestSupport.h"

#include "model/strings/TQDocumentPart.h"

#include "base/TQIdleBeatManager.h"
#include "base/TQUndoManager.h"
#include "base/unicode/TQUDB.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace kavrit {

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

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

}  // namespace

}  // namespace kavrit
