// Index generation on the generated book (tools/corpus, 500 pages, seed 1, with --index, on A4)
// through the document model:
//   BM_IndexMarkMap/500: the locators of every index mark from the last flow's pages; counter
//     "records" located.
//   BM_IndexGeneration/500: the first index's text from those locators; counter "characters".
//   BM_InsertIndex/500: Insert Index at the end of the text (generate, map again, regenerate when
//     pages moved), with the flow that follows; counter "characters" inserted.
//   BM_IndexPreviewSample/N: one keystroke's preview: the N-th sample of the display attributes
//     previews (sorting_and_grouping, layout, see_and_see_also, locators) read from the program's
//     resources and generated under a default index style; counter "characters".

#include "controller/TQDocumentIndexRecords.h"
#include "controller/TQInertPartEditors.h"
#include "controller/TQKavritDocumentModel.h"

#include "index/TQIndexDocumentMarkMap.h"
#include "index/TQIndexGenerator.h"
#include "index/TQIndexPreviewDataBuilder.h"

#include "tools/corpus/CorpusTool.h"

#include "editing/TQEditorProtocols.h"

#include "layout/TQPlannedPage.h"

#include "model/content/TQIndex.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQDocumentSetup.h"
#include "model/styles/TQIndexStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQSectionStyle.h"
#include "model/styles/TQStyleSet.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace kavrit {

namespace {

// Times four stages of index work, three of them on a generated book and the fourth on small
// samples under a style set built in place. Constructing IndexedBook generates the book, loads it
// into a document model and lays it out before the timed loop starts, so that pages and index
// records are there to read. Marks, generation and insertion each construct a book of their own;
// the first two leave its text alone, while insertion makes it longer with each iteration. A
// counter holds the last iteration's result, not a sum.
struct IndexedBook {
    explicit IndexedBook(int pageCount) {
        Error error;
        const Ref<Dictionary> book =
            makeCorpusDocument({.pages = pageCount, .seed = 1, .index = true}, nullptr, &error);
        // Without a book the load below would dereference null, so the whole process ends here,
        // not just this benchmark.
        if (!book) {
            std::fprintf(stderr, "no corpus: %s\n", qPrintable(error.text()));
            std::abort();
        }
        // The setup must be in the dictionary before loadDocumentDictionary is called, since the
        // model gets the paper size from there; 595 by 842 points is A4.
        auto setup = makeRef<TQKavritDocumentSetup>();
        setup->setPaperSize(MakeSize(595, 842));
        book->setObjectForKey(setup, kDocumentDictDocumentSetupKey);
        model = makeRef<TQKavritDocumentModel>(AttributedString(QString(QChar(TQEndOfTextCharacter))),
                                               TQInertPartEditorMakers());
        model->loadDocumentDictionary(*book, nullptr);
        // Marking the text first makes reflowIfNeeded lay it out now, so that the first flow is
        // not counted in a benchmark's timed loop.
        model->textNeedsReflow();
        model->reflowIfNeeded();
    }
    Ref<TQKavritDocumentModel> model;
};

void BM_IndexMarkMap(benchmark::State& state) {
    IndexedBook book(int(state.range(0)));
    std::size_t records = 0;
    for (auto _ : state)
        records =
            TQIndexDocumentMarkMap(book.model->textWrapper().text(), book.model->plannedPages()).buildMap().size();
    state.counters["records"] = double(records);
}
BENCHMARK(BM_IndexMarkMap)->Arg(500)->Iterations(3)->Unit(benchmark::kMillisecond);

// Locators and index are fetched once, outside the timing, so that the loop measures only
// constructing a generator and producing the text.
void BM_IndexGeneration(benchmark::State& state) {
    IndexedBook book(int(state.range(0)));
    const TQIndexLocatorsMap locators = book.model->indexRecords().indexLocatorsMap();
    // front() needs at least one index in the text, which is why the corpus is requested with
    // .index = true.
    const Ref<const TQIndex> index = book.model->textModel().documentIndexes().front();
    std::uint64_t characters = 0;
    for (auto _ : state) {
        TQIndexGenerator generator(index, locators, nullptr);
        characters = generator.generateIndex()->length();
    }
    state.counters["characters"] = double(characters);
}
BENCHMARK(BM_IndexGeneration)->Arg(500)->Iterations(5)->Unit(benchmark::kMillisecond);

// Inserted indexes are not removed, so the third iteration works on a text that already holds the
// output of the first two.
void BM_InsertIndex(benchmark::State& state) {
    IndexedBook book(int(state.range(0)));
    TQKavritDocumentModel& model = *book.model;
    const Ref<const TQIndex> index = model.textModel().documentIndexes().front();
    double inserted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Measured anew in each iteration because the text grows; the difference taken after the
        // reflow is then this insertion alone.
        const std::uint64_t before = model.textWrapper().length();
        // insertIndexForDocumentIndex is given no place, so the selection is set first, untimed.
        // With a length of 1000 the caret goes to 999, before the last character.
        model.editor().selectDocumentTextRange(TQDocumentTextRange::plainLocation(before - 1).get(), kTQScrollNone);
        state.ResumeTiming();
        model.indexRecords().insertIndexForDocumentIndex(*index);
        model.reflowIfNeeded();
        inserted = double(model.textWrapper().length() - before);
    }
    state.counters["characters"] = inserted;
}
// The count is fixed because the cost depends on how many indexes were inserted before; a count
// chosen by elapsed time would change what is measured.
BENCHMARK(BM_InsertIndex)->Arg(500)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_IndexPreviewSample(benchmark::State& state) {
    auto set = makeRef<TQStyleSet>(QStringLiteral("Set"));
    set->addStyle(TQCharacterStyle::withCharacterStyleName(QStringLiteral("Body text")));
    set->addStyle(TQParagraphStyle::withParagraphStyleName(QStringLiteral("Body")));
    set->addStyle(TQSectionStyle::defaultSectionStyle());
    const auto style = makeRef<TQIndexStyle>(QStringLiteral("Index"), *set);
    const Ref<const Dictionary> attributes = makeRef<Dictionary>(*style->attributes());
    // The benchmark's argument is used as a position in the ID list without a range check, so
    // DenseRange(0, 3) needs at least four IDs.
    const QString id = TQIndexPreviewIDs()[std::size_t(state.range(0))];
    std::uint64_t characters = 0;
    for (auto _ : state) {
        // Reading the sample is inside the loop on purpose: a preview pays for it at each
        // keystroke, along with the generation.
        const std::optional<TQIndexPreviewData> data =
            TQIndexPreviewDataWithData(TQIndexPreviewSampleData(id), attributes);
        // SkipWithError only records the failure, so the return is needed to keep the empty
        // optional from being dereferenced below.
        if (!data) {
            state.SkipWithError("the sample does not read");
            return;
        }
        TQIndexGenerator generator(data->index, data->locatorsMap, TQParagraphDirection::leftToRight());
        characters = generator.generateIndex()->length();
    }
    state.counters["characters"] = double(characters);
}
BENCHMARK(BM_IndexPreviewSample)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace kavrit
