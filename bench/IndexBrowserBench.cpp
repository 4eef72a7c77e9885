// The index record browser over 5,000 records in three levels (50 records, each with 9 children,
// each of those with 10: names from a fixed sequence of syllables):
//   BM_IndexBrowserFlatten: the rows under the text filter "ka" (sorting by the user's locale
//     included); counter "rows".
//   BM_IndexBrowserRenameRebuild: one record of the second level renamed, which rebuilds the rows
//     through the change notice; counter "rows".

#include "index/TQIndexRecordBrowserController.h"

#include "model/content/TQIndex.h"
#include "model/content/TQIndexRecord.h"
#include "model/content/TQSoup.h"
#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQStyleSet.h"

#include <benchmark/benchmark.h>

namespace kavrit {

namespace {

// Times the record browser on a tree of named records built in memory, with no document model or
// layout. Constructing Book fills one index, which both benchmarks then use. Flattening calls a
// static function on it directly, while renaming keeps a browser attached to the index and changes
// a record beneath it. Names in both go through modelText, which ends each string with the unit
// 0x0003.
Ref<const AttributedString> modelText(const QString& s) { return AttributedString::make(s + QChar(0x0003)); }

// Takes the last three decimal digits, lowest first, as positions in the table: 3429651764 gives
// 4, 6, 7 and so "luveno". Only 1000 names are possible, so the 5,000 records are certain to hold
// duplicates. A name contains "ka" just when one of those digits is 0.
QString syllables(std::uint32_t n) {
    static const char* const parts[] = {"ka", "ri", "mo", "te", "lu", "sa", "ve", "no", "di", "po"};
    QString out;
    for (int i = 0; i < 3; ++i, n /= 10) out += QString::fromLatin1(parts[n % 10]);
    return out;
}

struct Book {
    Book() {
        auto styleSet = makeRef<TQStyleSet>(QStringLiteral("Set"));
        auto style = makeRef<TQIndexStyle>(QStringLiteral("Index"), *styleSet);
        styleSet->addStyle(style);
        auto attributes = makeRef<Dictionary>();
        attributes->setObjectForKey(style, kTQIndexStyleDisplayAttributeKey);
        index = TQIndex::indexWithSoupNameIndexDisplayAttributes(*soup, modelText(QStringLiteral("Index")).get(),
                                                                 attributes.get());
        std::uint32_t n = 7;
        // Works for the index and for records alike, as both are passed as containers. The
        // sequence depends on call order, so reordering the loops gives records other names and
        // changes the row counts.
        const auto make = [&](const TQIndexRecordContainer& parent) {
            auto r = TQIndexRecord::indexRecordWithSoup(*soup);
            // Unsigned arithmetic wraps modulo 2^32, which keeps the sequence the same on each
            // run: the seed 7 becomes 3429651764 for the first record.
            r->setName(modelText(syllables(n = n * 1103515245u + 12345u)));
            parent.addRecord(*r);
            return r;
        };
        for (int a = 0; a < 50; ++a) {
            const auto top = make(*index);
            for (int b = 0; b < 9; ++b) {
                const auto mid = make(*top);
                // Keeps the first second-level record made, the first child of the first top
                // record.
                if (!renamed) renamed = mid;
                for (int c = 0; c < 10; ++c) make(*mid);
            }
        }
    }
    Ref<TQSoup> soup = makeRef<TQSoup>();
    Ref<const TQIndex> index;
    Ref<const TQIndexRecord> renamed;
};

// Does nothing on each notice and offers no undo manager, so the rename timing covers the
// browser's own work and no display refresh.
struct SilentOwner final : TQIndexRecordBrowserControllerOwner {
    void refreshDocumentIndexDisplay(TQIndexRecordBrowserController&) override {}
    void refreshRecordDisplay(TQIndexRecordBrowserController&) override {}
    void reloadDocumentIndexDisplay(TQIndexRecordBrowserController&) override {}
    void reloadRecordDisplay(TQIndexRecordBrowserController&) override {}
    void reloadFilterDisplay(TQIndexRecordBrowserController&) override {}
    void reloadExpandedItem(TQIndexRecordBrowserController&) override {}
    void reloadTagRepertoireDisplay(TQIndexRecordBrowserController&) override {}
    UndoManager* undoManager() override { return nullptr; }
};

// Needs no browser or owner. The list is made and destroyed in each iteration, so both are part of
// the time.
void BM_IndexBrowserFlatten(benchmark::State& state) {
    const Book book;
    std::size_t rows = 0;
    for (auto _ : state) {
        const TQIndexRecordItemList items =
            TQIndexRecordBrowserController::flatItemsForDocumentIndex(*book.index, QStringLiteral("ka"), nullptr, {});
        rows = items.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_IndexBrowserFlatten)->Unit(benchmark::kMillisecond);

void BM_IndexBrowserRenameRebuild(benchmark::State& state) {
    const Book book;
    // Declared before the browser, which is constructed on a reference to it, so that it is
    // destroyed after the browser.
    SilentOwner owner;
    TQIndexRecordBrowserController browser(owner);
    browser.setDocumentIndexes({book.index});
    browser.setCurrentDocumentIndex(book.index.get());
    bool flip = false;
    for (auto _ : state) {
        // The name alternates, "zz" first and then "aa", so each iteration is a real change and
        // never sets the name the record already has.
        book.renamed->setName(modelText((flip = !flip) ? QStringLiteral("zz") : QStringLiteral("aa")));
        benchmark::DoNotOptimize(browser.recordItems().size());
    }
    state.counters["rows"] = double(browser.recordItems().size());
}
BENCHMARK(BM_IndexBrowserRenameRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
