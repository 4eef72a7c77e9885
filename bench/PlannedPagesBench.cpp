// Page planning: random page-of-offset lookups over a 500-page plan; damage applied to a page map
// of 50 ranges and 500 page models, and page models found by offset; a 45-line column's addLine,
// pullLastParagraph and status rebuild; balancing a 3-column flachta of 150 lines; a header with
// a page-number field laid out (a cache miss) and taken from the cache (a hit).

#include "layout/TQPageMap.h"
#include "layout/TQPlannedPage.h"

#include "shaping/TQFontManager.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQPageStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/archive/TQColorValue.h"

#include <benchmark/benchmark.h>

#include <random>

namespace kavrit {

namespace {

// Times page planning on synthetic lines, so no text is shaped except for the header. The small
// builders make lines, page attributes and flachtas, and from these plan(), fillMap() and
// columnLines() put together the larger inputs with regular offsets that can be worked out by
// hand. Benchmarks that only read, or whose changes cancel out, build their input once before the
// loop. Those that use it up rebuild it on each pass, with the clock stopped where the building is
// not to be counted.
Ref<TQLineStrike> line(std::uint64_t offset, std::uint64_t length, double height, std::uint64_t index = 0) {
    auto l = makeRef<TQLineStrike>(
        TQLineStrikeSpec{.logicalRange = {offset, length}, .lineSpacingMethod = 1, .lineSpacingNumber = height});
    l->setIndexInParagraph(index);
    return l;
}

// Returns a new dictionary each time, so pageWithNumberedHeader can add its header overrides
// without changing the attributes of other pages.
Ref<Dictionary> pageAttributes() {
    auto d = Dictionary::make();
    d->setObjectForKey(TQPageStyle::defaultPageStyle(), kPageStyleKey);
    return d;
}

// The column count and balancing are given as overrides in a section dictionary, from which the
// effective attributes are made. nominalOffset is where the flachta's text starts in the whole
// document.
Ref<TQPlannedFlachta> flachta(std::uint64_t columns, double height, std::uint64_t nominalOffset) {
    auto section = Dictionary::make();
    section->setObjectForKey(Number::withInt(std::int64_t(columns)), kColumnCountOverride);
    section->setObjectForKey(ObjectRef(TQBool::yes()), kBalanceColumnOverride);
    auto attributes = makeRef<TQEffectiveSectionAttributesConcrete>(*section);
    // The attributes are fitted to the frame width before the flachta takes them. The 450 here has
    // to match the width of the bounding rectangle below.
    attributes->adjustAndLimitForFrameWidth(450);
    auto f = makeRef<TQPlannedFlachta>(TQPlannedFlachtaSpec{
        .sectionAttributes = attributes, .flippedBoundingRect = {{0, 0}, {450, height}}, .isTopFlachta = true});
    f->setNominalLogicalOffset(nominalOffset);
    return f;
}

// 500 pages of 40 lines of 50 characters.
TQPlannedPages plan() {
    TQPlannedPages pages;
    // One page model serves all 500 planned pages, which therefore differ only in their lines and
    // offsets.
    const Ref<TQNewPageModel> model = makeRef<TQNewPageModel>(
        Rect{{0, 0}, {612, 792}}, TQPageMargins{false, 90, 72, 90, 72}, false,
        makeRef<TQEffectivePageAttributesConcrete>(*pageAttributes()), TQPlannedFloatingElements{}, 0, true);
    for (std::uint64_t p = 0; p < 500; ++p) {
        auto page = makeRef<TQPlannedPage>(model);
        auto f = flachta(1, 600, p * 2000);
        for (std::uint64_t i = 0; i < 40; ++i) {
            const std::uint64_t at = p * 2000 + i * 50;
            f->columns()[0]->addLine(line(at, 50, 14), at, 0);
        }
        page->addFlachta(f);
        pages.push_back(page);
    }
    return pages;
}

void BM_PageIndexForOffset(benchmark::State& state) {
    const TQPlannedPages pages = plan();
    // The fixed seed gives the same offsets on every run. They are drawn before the loop, so the
    // generator's cost stays out of the timing, and the modulo keeps them within the plan's 0 to
    // 999,999.
    std::mt19937 random(62);
    std::vector<std::uint64_t> offsets(1 << 16);
    for (std::uint64_t& o : offsets) o = random() % 1000000;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(planned_page_index_for_offset_with_array(offsets[i], pages));
        // The mask wraps the index only because the table's size, 65,536, is a power of two. A
        // million iterations go through the table about 15 times.
        i = (i + 1) & (offsets.size() - 1);
    }
}
BENCHMARK(BM_PageIndexForOffset)->Iterations(1000000);

// 50 ranges of 10 pages, each range 10,000 characters.
void fillMap(TQPageMap& map) {
    map.setPaperSize({612, 792}, false);
    const Ref<Dictionary> a = pageAttributes();
    // Ranges and pages are added between startPageIteration and stopPageIteration, in rising order
    // of offset.
    map.startPageIteration();
    for (std::uint64_t r = 0; r < 50; ++r) {
        map.startNewPageRangeAt(r * 10000, *a);
        // Each page is told where the next one starts. In range 2, page 3 gets 20,000 + 3000 +
        // 1000 = 24,000, and the tenth page gets 30,000, exactly where range 3 begins.
        for (std::uint64_t p = 0; p < 10; ++p)
            map.getNextPage(nullptr)->setNextPageLogicalOffset(r * 10000 + p * 1000 + 1000);
    }
    // The closing offset is the end of the text, 50 * 10,000, and must change together with the
    // loop bounds above.
    map.stopPageIteration(500000);
}

void BM_PageMapApplyDemage(benchmark::State& state) {
    TQPageMap map;
    fillMap(map);
    for (auto _ : state) {
        // The insertion of one character is undone by the removal after it, so the text length
        // stays the same however many passes run. Offset 250,500 lies in the first page of its
        // range, which covers 250,000 to 251,000.
        map.applyDemage(250500, 250500, 1);  // typing inside range 25
        map.applyDemage(250500, 250501, -1);
    }
    state.counters["pages"] = double(map.pageCount());
}
BENCHMARK(BM_PageMapApplyDemage);

void BM_PageModelForOffset(benchmark::State& state) {
    TQPageMap map;
    fillMap(map);
    std::uint64_t offset = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.pageModelForOffset(offset));
        // 7919 has no factor in common with 500,000, so the steps reach every offset once before
        // any repeats, and neighbouring lookups fall on different pages.
        offset = (offset + 7919) % 500000;
    }
}
BENCHMARK(BM_PageModelForOffset);

std::vector<Ref<TQLineStrike>> columnLines() {
    std::vector<Ref<TQLineStrike>> lines;
    for (std::uint64_t i = 0; i < 45; ++i) lines.push_back(line(i * 50, 50, 14, i % 5));
    return lines;
}

void BM_ColumnAddLines(benchmark::State& state) {
    const auto lines = columnLines();
    for (auto _ : state) {
        // The column is made inside the timed loop, so its construction and destruction count
        // along with the 45 addLine calls.
        TQPlannedColumn column({.frameSize = {450, 700}});
        for (const Ref<TQLineStrike>& l : lines) column.addLine(l, l->logicalOffset(), 0);
        benchmark::DoNotOptimize(column.columnStatus().fAdvance);
    }
}
BENCHMARK(BM_ColumnAddLines)->Unit(benchmark::kMicrosecond);

void BM_ColumnPullLastParagraph(benchmark::State& state) {
    const auto lines = columnLines();
    for (auto _ : state) {
        // Pulling a paragraph changes the column, so each pass needs a full one. It is filled with
        // the clock stopped.
        state.PauseTiming();
        TQPlannedColumn column({.frameSize = {450, 700}});
        for (const Ref<TQLineStrike>& l : lines) column.addLine(l, l->logicalOffset(), 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(column.pullLastParagraph().removedLength);
    }
}
BENCHMARK(BM_ColumnPullLastParagraph)->Unit(benchmark::kMicrosecond);

void BM_ColumnRecalcStatus(benchmark::State& state) {
    TQPlannedColumn column({.frameSize = {450, 700}});
    for (const Ref<TQLineStrike>& l : columnLines()) column.addLine(l, l->logicalOffset(), 0);
    for (auto _ : state) {
        // The rebuild leaves the lines in place, so one column filled before the loop serves all
        // passes.
        column.recalcColumnStatusAndMore();
        benchmark::DoNotOptimize(column.columnStatus().fAdvance);
    }
}
BENCHMARK(BM_ColumnRecalcStatus)->Unit(benchmark::kMicrosecond);

void BM_BalanceThreeColumns(benchmark::State& state) {
    for (auto _ : state) {
        // Balancing moves lines between the columns, so an unbalanced flachta is built for each
        // pass outside the timing.
        state.PauseTiming();
        const Ref<TQPlannedFlachta> f = flachta(3, 720, 0);
        std::uint64_t at = 0;
        // The columns get 60, 60 and 30 lines of height 12, that is 720, 720 and 360. An even
        // share would be 50 lines, or 600, in each. at counts on through all three and ends at
        // 7500, the end of the text.
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < (c < 2 ? 60 : 30); ++i, at += 50)
                f->columns()[std::size_t(c)]->addLine(line(at, 50, 12), at, 0);
        state.ResumeTiming();
        double height = 0;
        // This call has to come first: it supplies both the first column to balance and the target
        // height that balancing_startAtColumn needs.
        const Range range = f->getRangeOfColumnsToBalanceAndCalculateHeight(&height, 2);
        f->balancing_startAtColumn(range.location, height, at);
        TQLineOffset offset{0, 0};
        while (const Ref<TQLineStrike> l = f->balancing_lineForOffset(offset)) {
            // A line is offered at most four times, stopping at the first success. The offset
            // moves on even if all four fail, so a line that fits nowhere cannot hold up the loop.
            for (int tries = 0; tries < 4 && !f->balancing_tryToPushLine(l, offset.location, 0); ++tries) {}
            offset.location += l->logicalLength();
        }
        f->balancing_finish();
        benchmark::DoNotOptimize(f->columns()[2]->countLines());
    }
}
BENCHMARK(BM_BalanceThreeColumns)->Unit(benchmark::kMicrosecond);

Ref<TQNewPageModel> pageWithNumberedHeader() {
    auto a = Dictionary::make();
    a->setObjectForKey(TQCharacterStyle::withMainFontFamilyFaceSizeColor(
                           QStringLiteral("DejaVu Serif"), QStringLiteral("Book"), 10, TQColorValue::blackColor()),
                       kCharacterStyleKey);
    a->setObjectForKey(TQParagraphStyle::make(QStringLiteral("h"), QStringLiteral("TQPS-h"), {}, nullptr),
                       xml_paragraph_style);
    // The direction is set explicitly as left to right, beside the character and paragraph styles
    // that the header text carries over its whole length.
    a->setObjectForKey(ObjectRef(TQParagraphDirection::paragraphDirectionWithIsRTL(false)), xml_direction);
    const auto text = makeRef<AttributedString>(
        QStringLiteral("Chapter one, page ") + QChar(TQPageNumberCharacter) + QChar(char16_t(TQEndOfTextCharacter)), a);
    Ref<Dictionary> page = pageAttributes();
    page->setObjectForKey(ObjectRef(TQBool::yes()), kOddHeaderVisibleOverride);
    page->setObjectForKey(TQFloat::floatWithNumber(30), kOddHeaderHeightOverride);
    page->setObjectForKey(text, kOddHeaderTextOverride);
    auto model = makeRef<TQNewPageModel>(Rect{{0, 0}, {612, 792}}, TQPageMargins{false, 90, 72, 90, 72}, false,
                                         makeRef<TQEffectivePageAttributesConcrete>(*page), TQPlannedFloatingElements{},
                                         0, true);
    model->setPageNumber(12);
    return model;
}

void BM_GenerateHeaderMiss(benchmark::State& state) {
    const Ref<TQNewPageModel> page = pageWithNumberedHeader();
    for (auto _ : state) {
        // Without clearing the cache on each pass, only the first would lay the header out and the
        // rest would measure the hit.
        page->clearHeaderAndFooterCache();
        benchmark::DoNotOptimize(page->generateHeader({.totalNumberOfPages = 40}));
    }
}
BENCHMARK(BM_GenerateHeaderMiss)->Unit(benchmark::kMicrosecond);

void BM_GenerateHeaderHit(benchmark::State& state) {
    const Ref<TQNewPageModel> page = pageWithNumberedHeader();
    // Fills the cache before timing starts. The page count of 40 is the same as in the loop, so
    // the timed calls ask for the very header laid out here.
    page->generateHeader({.totalNumberOfPages = 40});
    for (auto _ : state) benchmark::DoNotOptimize(page->generateHeader({.totalNumberOfPages = 40}));
}
BENCHMARK(BM_GenerateHeaderHit);

}  // namespace

}  // namespace kavrit
