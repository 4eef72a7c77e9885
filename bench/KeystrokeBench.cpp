// What a user waits for after a key: one character typed through the editable text model in the
// middle of a paragraph of page 250 of the generated book with notes and sections (tools/corpus
// --sections --notes, seed 1), the relayout through the flow runner (damage, page map, line
// cache, layout, the pass after layout) and the changed page drawn as the page view draws it,
// at 144 dpi. BM_KeystrokeDrawn/500 and /2000: 100 keystrokes at seeded places of that page;
// counters "p50 ms" and "p95 ms" of the whole, "flow p95 ms" and "draw p95 ms" of its parts, and
// "lines reused", "pages changed" and "pages read in pass" (by the pass after layout) of the last flow. BM_TypingRun/Latin, /Arabic and /Hebrew:
// 100 letters of one script typed one after another at one caret in a paragraph of that script on page
// 250 of 500, the flow keeping the shaping of paragraphs as the document model's does, so each Arabic
// letter changes the joining form of the one before; the same counters and "paragraphs shaped anew"
// (not taken from the kept shaping), "lines built" a key and "lines kept in paragraph" (old lines of
// the edited paragraph taken again) a key. BM_KeystrokeReviewDrawn/500/1: the same
// keystrokes tracked, each shown with a revision bar beside its line, and only the rectangles the
// page changed in drawn again (TQRenderedPageRecord), as the page view draws them; /500/0 draws
// the whole page, as it did beside revision marks before; counters "draw p95 ms" and "drawn %"
// (p95, the rectangles' areas summed) of the page drawn. BM_ParagraphBrokenDrawn/0 and /1: a
// paragraph broken, the lines below pushed down, drawn again where they moved (/0) or their
// pixels moved (/1); "drawn px" the pixels drawn a key (p95).

#include "document/TQTextFlowRunner.h"
#include "layout/TQLineProvider.h"

#include "platform/graphics/TQGraphicsStateScope.h"

#include "tools/corpus/CorpusTool.h"

#include "render/TQPageScriptSubstitutes.h"
#include "render/TQRenderedPageRecord.h"

#include "strikes/TQRenderOptions.h"
#include "strikes/TQRenderedPage.h"

#include "model/content/TQTextModel.h"
#include "model/fileformat/TQDocumentDictionary.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQStringBoundaries.h"

#include "platform/fonts/TQPlatformFontManager.h"
#include "platform/graphics/TQGraphicsContext.h"

#include "bench/BenchStatistics.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string_view>

namespace kavrit {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The page faults of the calling thread so far.
double pageFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_minflt + usage.ru_majflt);
}

using kavrit::bench::percentile;

Ref<TQEditableTextModel> corpusModel(int pages) {
    Error error;
    const Ref<Dictionary> d =
        makeCorpusDocument({.pages = pages, .seed = 1, .sections = true, .notes = true}, nullptr, &error);
    if (!d) {
        std::fprintf(stderr, "no corpus: %s\n", qPrintable(error.text()));
        std::abort();
    }
    return TQEditableTextModel::withTextModel(*TQTextModelCast(d->rawObjectForKey(kDocumentDictTextModelKey)));
}

constexpr std::size_t kPage = 249;
constexpr double kScale = 2;  // 144 dpi

// A place in the middle of a paragraph of at least 20 characters on the page.
std::uint64_t placeOnPage(const TQPlannedPage& page, const AttributedString& text, std::mt19937& random) {
    for (int tries = 0; tries < 1000; ++tries) {
        const std::uint64_t probe =
            page.logicalOffset() + std::uniform_int_distribution<std::uint64_t>(
                                       0, std::max<std::uint64_t>(page.logicalLength(), 1) - 1)(random);
        const Range p = getParagraphRangeAtOffset(text, probe, false);
        if (p.length >= 20 && p.location >= page.logicalOffset()) return p.location + p.length / 2;
    }
    return page.logicalOffset();
}

// The letters typed, each a strong revision mark (inserted text).
class TypedRevisions final : public TQRevisionMarksInfoProvider {
public:
    void typed(std::uint64_t at) {
        for (Range& r : typed_)
            if (r.location >= at) ++r.location;
        typed_.push_back({at, 1});
    }
    TQRevisionMarkRanges revisionMarksRangesForDocumentTextRange(const TQDocumentTextRange& range) const override {
        const Range in = range.fineRange();
        TQRevisionMarkRanges marks;
        for (const Range& r : typed_)
            if (r.location >= in.location && r.location < in.location + in.length)
                marks.push_back(TQRevisionMarkRange::revisionMarkRangeWithTextLocationRange(
                    TQTextLocationRangeMake(r.length, TQTextLocationMakePlain(r.location)), true));
        return marks;
    }

private:
    std::vector<Range> typed_;
};

// One letter typed at the offset, the text flowed and the page drawn whole, as the page view
// draws it; each key's times, in ms.
struct KeyTimes {
    std::vector<double> total, flow, draw, faults, substitutes, built;

    // into: the pixels drawn into, kept as a view keeps them; a new image a key when null.
    void type(TQEditableTextModel& model, TQTextFlowRunner& runner, const QString& letter, std::uint64_t at,
              const TQDocumentFlow::Options& options = {}, TQGraphicsContext* into = nullptr) {
        const double faultsBefore = pageFaults();
        const std::uint64_t substitutesBefore = TQPlatformFontManager::sharedManager().substituteRequestCount();
        const auto start = Clock::now();
        model.textWrapper().insertCharactersAtOffset(letter, at);
        runner.flowText(options);
        const double flowed = msSince(start);
        built.push_back(double(runner.counters().linesBuilt()));
        const TQPlannedPages& pages = runner.plannedPages();
        const Ref<TQRenderedPage> rendered = pages[std::min(kPage, pages.size() - 1)]->makeRenderedPage();
        const Size size = rendered->pageBounds().size;
        std::unique_ptr<TQGraphicsContext> made;
        if (!into) {
            made = TQGraphicsContext::makeImage(int(size.width * kScale) + 1, int(size.height * kScale) + 1, kScale);
            into = made.get();
        }
        rendered->renderInRect(rendered->pageBounds(), into, kTQRenderPageView, nullptr);
        benchmark::DoNotOptimize(into->pixelAt(10, 10));
        const double whole = msSince(start);
        faults.push_back(pageFaults() - faultsBefore);
        substitutes.push_back(
            double(TQPlatformFontManager::sharedManager().substituteRequestCount() - substitutesBefore));
        total.push_back(whole);
        flow.push_back(flowed);
        draw.push_back(whole - flowed);
    }
    // The manual time of the last key.
    double lastSeconds() const { return total.back() / 1000; }
    void report(benchmark::State& state) const {
        state.counters["p50 ms"] = percentile(total, 0.50);
        state.counters["p95 ms"] = percentile(total, 0.95);
        state.counters["flow p95 ms"] = percentile(flow, 0.95);
        state.counters["draw p95 ms"] = percentile(draw, 0.95);
    }
};

void BM_KeystrokeDrawn(benchmark::State& state) {
    const Ref<TQEditableTextModel> model = corpusModel(int(state.range(0)));
    TQTextFlowRunner runner(*model, MakeSize(595, 842));
    runner.flowText();
    std::mt19937 random(250);
    KeyTimes times;
    for (auto _ : state) {
        const TQPlannedPages& before = runner.plannedPages();
        const std::uint64_t at = placeOnPage(*before[std::min(kPage, before.size() - 1)], model->text(), random);
        times.type(*model, runner, QStringLiteral("x"), at);
        state.SetIterationTime(times.lastSeconds());
    }
    times.report(state);
    const TQTextFlowCounters& c = runner.counters();
    state.counters["lines reused"] = double(c.linesReused());
    state.counters["pages changed"] = double(c.pagesChanged);
    state.counters["pages read in pass"] = double(c.pagesReadInPass);
}
BENCHMARK(BM_KeystrokeDrawn)->Arg(500)->Arg(2000)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// The letters typed, as tools/e2e/cases/typing.py types them.
constexpr char16_t kLatin[] = u"etaoinshrdlucmfwypvbgk";
constexpr char16_t kArabic[] =
    u"\u0627\u0644\u0645\u0646\u0648\u064a\u0647\u0631\u062a\u0628\u0633\u0639\u0642\u0641\u062f\u0643";
constexpr char16_t kHebrew[] =
    u"\u05d4\u05d5\u05d9\u05dc\u05de\u05e8\u05d1\u05e9\u05ea\u05d0\u05e0\u05e2\u05d3\u05e7\u05db\u05e4";

void BM_TypingRun(benchmark::State& state, std::u16string_view letters) {
    const Ref<TQEditableTextModel> model = corpusModel(500);
    TQTextFlowRunner runner(*model, MakeSize(595, 842));
    const TQDocumentFlow::Options options{.keepShaping = true};
    runner.flowText(options);
    // The caret in the middle of the page's first paragraph mostly of the letters' script.
    const auto sameScript = [&](char16_t c) { return (c >> 7) == (letters[0] >> 7); };
    const TQPlannedPage& first = *runner.plannedPages()[kPage];
    const std::uint64_t pageEnd = first.logicalOffset() + first.logicalLength();
    std::uint64_t at = first.logicalOffset() + first.logicalLength() / 2;
    for (std::uint64_t probe = first.logicalOffset(); probe < pageEnd;) {
        const Range p = getParagraphRangeAtOffset(model->text(), probe, false);
        std::uint64_t same = 0;
        for (std::uint64_t i = p.location; i < p.location + p.length; ++i)
            same += sameScript(model->text().unitAtIndex(i)) ? 1 : 0;
        if (p.length >= 20 && p.location >= first.logicalOffset() && 2 * same > p.length) {
            at = p.location + p.length / 2;
            break;
        }
        probe = p.location + std::max<std::uint64_t>(p.length, 1);
    }
    KeyTimes times;
    std::size_t typed = 0;
    std::uint64_t shaped = 0;
    std::uint64_t built = 0;
    std::uint64_t insideDemage = 0;
    for (auto _ : state) {
        times.type(*model, runner, QString(QChar(letters[typed++ % letters.size()])), at++, options);
        state.SetIterationTime(times.lastSeconds());
        shaped += runner.counters().paragraphsShaped() - runner.counters().lines.paragraphsFromShapingCache;
        built += runner.counters().linesBuilt();
        insideDemage += runner.counters().lines.linesFromInsideDemage;
    }
    times.report(state);
    state.counters["lines reused"] = double(runner.counters().linesReused());
    const auto perKey = [&](std::uint64_t count) { return double(count) / double(std::max<std::size_t>(typed, 1)); };
    state.counters["paragraphs shaped anew"] = perKey(shaped);
    state.counters["lines built"] = perKey(built);
    state.counters["lines kept in paragraph"] = perKey(insideDemage);
}
BENCHMARK_CAPTURE(BM_TypingRun, Latin, kLatin)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypingRun, Arabic, kArabic)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypingRun, Hebrew, kHebrew)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_KeystrokeReviewDrawn(benchmark::State& state) {
    const Ref<TQEditableTextModel> model = corpusModel(int(state.range(0)));
    const bool byLine = state.range(1) != 0;
    TQTextFlowRunner runner(*model, MakeSize(595, 842));
    runner.flowText();
    TypedRevisions revisions;
    constexpr std::uint32_t kOptions = kTQRenderPageView;  // revision bars included
    const auto render = [&] {
        const TQPlannedPages& pages = runner.plannedPages();
        Ref<TQRenderedPage> page = pages[std::min(kPage, pages.size() - 1)]->makeRenderedPage();
        page->renderRevisionMarks(revisions);
        return page;
    };
    Ref<TQRenderedPage> shown = render();
    TQRenderedPageRecord drawn = TQRenderedPageRecord::of(*shown);
    const Size size = shown->pageBounds().size;
    auto image = TQGraphicsContext::makeImage(int(size.width * kScale) + 1, int(size.height * kScale) + 1, kScale);
    shown->renderInRect(shown->pageBounds(), image.get(), kOptions, nullptr);
    std::mt19937 random(250);
    std::vector<double> total, draw, share;
    for (auto _ : state) {
        const TQPlannedPages& before = runner.plannedPages();
        const std::uint64_t at = placeOnPage(*before[std::min(kPage, before.size() - 1)], model->text(), random);
        const auto start = Clock::now();
        model->textWrapper().insertCharactersAtOffset(QStringLiteral("x"), at);
        revisions.typed(at);
        runner.flowText();
        shown = render();
        TQRenderedPageRecord now = TQRenderedPageRecord::of(*shown);
        const std::optional<std::vector<Rect>> changed =
            byLine ? TQRenderedPageRecord::changedRects(drawn, now, {.renderOptions = kOptions}) : std::nullopt;
        const double compared = msSince(start);
        double area = 0;
        if (changed && !changed->empty()) {
            // One paint clipped to the rectangles, as the page view paints its damaged region.
            Rect around = changed->front();
            for (const Rect& rect : *changed) {
                around = RectUnion(around, rect);
                area += rect.size.width * rect.size.height;
            }
            const TQGraphicsStateScope clipped(*image);
            image->clipToRects(changed->data(), changed->size());
            shown->renderInRect(around, image.get(), kOptions, nullptr);
        } else if (!changed) {
            shown->renderInRect(shown->pageBounds(), image.get(), kOptions, nullptr);
            area = size.width * size.height;
        }
        benchmark::DoNotOptimize(image->pixelAt(10, 10));
        const double whole = msSince(start);
        drawn = std::move(now);
        state.SetIterationTime(whole / 1000);
        total.push_back(whole);
        share.push_back(100 * area / (size.width * size.height));
        draw.push_back(whole - compared);
    }
    state.counters["p50 ms"] = percentile(total, 0.50);
    state.counters["p95 ms"] = percentile(total, 0.95);
    state.counters["draw p95 ms"] = percentile(draw, 0.95);
    state.counters["drawn %"] = percentile(share, 0.95);
}
BENCHMARK(BM_KeystrokeReviewDrawn)
    ->Args({500, 0})
    ->Args({500, 1})
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Each kind of key apart, so that callgrind counts it alone (--toggle-collect='*typeFirstKey*').
template <class Type>
[[gnu::noinline]] void typeProcessFirstKey(const Type& type) {
    type();
}
template <class Type>
[[gnu::noinline]] void typeFirstKey(const Type& type) {
    type();
}
template <class Type>
[[gnu::noinline]] void typeNextKey(const Type& type) {
    type();
}

// BM_FirstKeyAfterOpen: the first letter typed after the document is opened, flowed and its page
// drawn (as the window shows it before the first key), against the letters after it, each page
// drawn whole into the pixels of the one before, as the page view keeps them: each iteration
// opens the 500-page book again and types 10 letters at one place of page 250; counters
// "first p50 ms" and "rest p50 ms", the whole (typing, flow, page drawn) of the first letter (the
// first iteration's left out) and of the others, "first flow ms" and "rest flow ms" the flow's
// part, "first compare ms" and "rest compare ms" the page's record taken and compared with the
// one drawn (not in the whole), the lines of the drawn one recorded beforehand, as the page view
// records them when idle; "first faults" and "rest faults" the page faults of a key (p50).
// /1: the script substitutes of the drawn page made beforehand, as the page view makes them when
// idle (TQScriptSubstitutesToMake), and the text made ready for typing at the caret
// (TQString::prepareForEditsAtOffset), as the document view's owner does when idle after a
// layout, and each flow given the caret (Options::keepLineInputsAt), as the document model's are,
// so the open keeps the inputs of the caret paragraph's lines; /0 none of these. "first lines
// built" and "rest lines built" the lines a key's flow builds (p50), "open kept KiB" the line
// inputs the open's flow keeps (p50; TQKeptLineInputsBytes). "process first ms", "process first faults" and "process first substitutes"
// (the fonts asked of fontconfig for a character the font lacks): the first letter of the first
// iteration, the process's first key (the substitutes are kept for the process: run /0 and /1
// apart); "substitutes walk ms" the finding of the page's pairs, done when idle.
void BM_FirstKeyAfterOpen(benchmark::State& state) {
    const bool prepared = state.range(0) != 0;
    std::vector<double> first, rest, firstFlow, restFlow, firstCompare, restCompare, firstFaults, restFaults;
    std::vector<double> firstBuilt, restBuilt, openKept;
    std::optional<double> processFirst, processFirstFaults, processFirstSubstitutes;
    std::vector<double> walks;
    // The caret's place, the same in each opening: known before the open, as the window's is.
    const std::uint64_t caret = [] {
        const Ref<TQEditableTextModel> model = corpusModel(500);
        TQTextFlowRunner runner(*model, MakeSize(595, 842));
        runner.flowText();
        const TQPlannedPages& pages = runner.plannedPages();
        std::mt19937 random(250);
        return placeOnPage(*pages[std::min(kPage, pages.size() - 1)], model->text(), random);
    }();
    for (auto _ : state) {
        const Ref<TQEditableTextModel> model = corpusModel(500);
        TQTextFlowRunner runner(*model, MakeSize(595, 842));
        // As the document model flows: the caret's paragraph keeps its lines' inputs (/1).
        const TQDocumentFlow::Options options{.keepShaping = true, .keepLineInputsAt = prepared ? caret : kNotFound};
        const std::size_t keptBefore = TQKeptLineInputsBytes();
        runner.flowText(options);
        openKept.push_back(double(TQKeptLineInputsBytes()) - double(keptBefore));
        const TQPlannedPages& pages = runner.plannedPages();
        const Ref<TQRenderedPage> shown = pages[std::min(kPage, pages.size() - 1)]->makeRenderedPage();
        const Size size = shown->pageBounds().size;
        auto image = TQGraphicsContext::makeImage(int(size.width * kScale) + 1, int(size.height * kScale) + 1, kScale);
        shown->renderInRect(shown->pageBounds(), image.get(), kTQRenderPageView, nullptr);
        std::uint64_t at = caret;
        KeyTimes times;
        // What the page view compares after each key: the page's record against the one drawn.
        TQRenderedPageRecord drawn = TQRenderedPageRecord::of(*shown);
        // As the page view does when idle after a paint.
        const TQRenderedPageRecord::Drawing drawing{.renderOptions = kTQRenderPageView};
        drawn.recordLineDrawings(drawing);
        if (prepared) {
            // As the window does when idle: the page view and the document view's owner.
            const auto walk = Clock::now();
            const std::vector<TQScriptSubstitute> substitutes = TQScriptSubstitutesToMake(drawn);
            walks.push_back(msSince(walk));
            for (const TQScriptSubstitute& substitute : substitutes) TQMakeScriptSubstitute(substitute);
            model->textWrapper().prepareForEditsAtOffset(at);
        }
        std::vector<double> compared;
        for (int key = 0; key < 10; ++key) {
            const auto type = [&] { times.type(*model, runner, QStringLiteral("e"), at++, options, image.get()); };
            if (key > 0)
                typeNextKey(type);
            else if (processFirst)
                typeFirstKey(type);
            else
                typeProcessFirstKey(type);
            const auto start = Clock::now();
            TQRenderedPageRecord now =
                TQRenderedPageRecord::of(*runner.plannedPages()[std::min(kPage, pages.size() - 1)]->makeRenderedPage());
            benchmark::DoNotOptimize(TQRenderedPageRecord::changes(drawn, now, drawing));
            compared.push_back(msSince(start));
            drawn = std::move(now);
            drawn.recordLineDrawings(drawing);
        }
        firstCompare.push_back(compared.front());
        restCompare.insert(restCompare.end(), compared.begin() + 1, compared.end());
        if (!processFirst) {
            processFirst = times.total.front();
            processFirstFaults = times.faults.front();
            processFirstSubstitutes = times.substitutes.front();
        } else {
            // The process's first key apart: it is the only one to meet what the process makes once.
            first.push_back(times.total.front());
            firstFaults.push_back(times.faults.front());
        }
        rest.insert(rest.end(), times.total.begin() + 1, times.total.end());
        restFaults.insert(restFaults.end(), times.faults.begin() + 1, times.faults.end());
        firstFlow.push_back(times.flow.front());
        firstBuilt.push_back(times.built.front());
        restBuilt.insert(restBuilt.end(), times.built.begin() + 1, times.built.end());
        restFlow.insert(restFlow.end(), times.flow.begin() + 1, times.flow.end());
        state.SetIterationTime(times.total.front() / 1000);
    }
    state.counters["first p50 ms"] = percentile(first, 0.50);
    state.counters["rest p50 ms"] = percentile(rest, 0.50);
    state.counters["first flow ms"] = percentile(firstFlow, 0.50);
    state.counters["rest flow ms"] = percentile(restFlow, 0.50);
    state.counters["first compare ms"] = percentile(firstCompare, 0.50);
    state.counters["rest compare ms"] = percentile(restCompare, 0.50);
    state.counters["first faults"] = percentile(firstFaults, 0.50);
    state.counters["first lines built"] = percentile(firstBuilt, 0.50);
    state.counters["rest lines built"] = percentile(restBuilt, 0.50);
    state.counters["open kept KiB"] = percentile(openKept, 0.50) / 1024;

    state.counters["rest faults"] = percentile(restFaults, 0.50);
    state.counters["process first ms"] = processFirst.value_or(0);
    state.counters["process first faults"] = processFirstFaults.value_or(0);
    state.counters["process first substitutes"] = processFirstSubstitutes.value_or(0);
    if (prepared) state.counters["substitutes walk ms"] = percentile(walks, 0.50);
}
BENCHMARK(BM_FirstKeyAfterOpen)->Arg(0)->Arg(1)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

// A paragraph broken at a place of the page: the page drawn as the page view draws it, in the
// device pixels of its kept image.
class DrawnPage {
public:
    explicit DrawnPage(const TQRenderedPage& page)
        : size_(page.pageBounds().size), width_(int(size_.width * kScale) + 1), height_(int(size_.height * kScale) + 1),
          pixels_(std::size_t(width_) * std::size_t(height_)),
          context_(TQGraphicsContext::makeImageOnPixels({pixels_.data(), width_, height_, std::ptrdiff_t(width_) * 4},
                                                        kScale)) {
        page.renderInRect(page.pageBounds(), context_.get(), kTQRenderPageView, nullptr);
    }
    // Drawn as the page view draws an exposure: clipped to each rectangle, each made whole
    // device pixels, when a few cover less than half of the one around them, else that one.
    std::vector<Rect> draw(const TQRenderedPage& page, std::vector<Rect> rects) {
        if (rects.empty()) return rects;
        Rect around = rects.front();
        double sum = 0;
        for (const Rect& r : rects) {
            around = RectUnion(around, r);
            sum += r.size.width * r.size.height;
        }
        if (rects.size() > 8 || 2 * sum >= around.size.width * around.size.height) rects = {around};
        for (const Rect& r : rects) {
            const double x0 = std::floor(r.minX() * kScale) / kScale, x1 = std::ceil(r.maxX() * kScale) / kScale;
            const double y0 = std::floor(r.minY() * kScale) / kScale, y1 = std::ceil(r.maxY() * kScale) / kScale;
            const Rect rect = MakeRect(x0, y0, x1 - x0, y1 - y0);
            const TQGraphicsStateScope clipped(*context_);
            context_->clipToRect(rect);
            page.renderInRect(rect, context_.get(), kTQRenderPageView, nullptr);
        }
        benchmark::DoNotOptimize(pixels_.data());
        return rects;
    }
    // The pixels the rectangles cover, each counted once.
    double area(const std::vector<Rect>& rects) const {
        std::vector<bool> covered(pixels_.size(), false);
        double area = 0;
        for (const Rect& rect : rects) {
            const int top = std::max(0, int(std::floor(double(height_) - rect.maxY() * kScale)));
            const int bottom = std::min(height_, int(std::ceil(double(height_) - rect.minY() * kScale)));
            const int left = std::max(0, int(std::floor(rect.minX() * kScale)));
            const int right = std::min(width_, int(std::ceil(rect.maxX() * kScale)));
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) {
                    const std::size_t at = std::size_t(y) * std::size_t(width_) + std::size_t(x);
                    area += covered[at] ? 0 : 1;
                    covered[at] = true;
                }
        }
        return area;
    }
    // The pixels of a rectangle (rendering coordinates) moved by whole rows down (up when
    // negative), as the page view moves them.
    void moveRows(const Rect& from, int rows) {
        const int top = std::max(0, int(std::floor(double(height_) - from.maxY() * kScale)));
        const int bottom = std::min(height_, int(std::ceil(double(height_) - from.minY() * kScale)));
        const int left = std::max(0, int(std::floor(from.minX() * kScale)));
        const int right = std::min(width_, int(std::ceil(from.maxX() * kScale)));
        if (left >= right) return;
        const auto row = [&](int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_) + left; };
        const std::size_t bytes = std::size_t(right - left) * 4;
        if (rows > 0)
            for (int y = std::min(bottom, height_ - rows) - 1; y >= top; --y)
                std::memmove(row(y + rows), row(y), bytes);
        else
            for (int y = std::max(top, -rows); y < bottom; ++y) std::memmove(row(y + rows), row(y), bytes);
    }
    int height() const { return height_; }

private:
    Size size_;
    int width_, height_;
    std::vector<std::uint32_t> pixels_;
    std::unique_ptr<TQGraphicsContext> context_;
};

// BM_ParagraphBrokenDrawn/0 and /1: a paragraph broken at seeded places of page 250 of 500, the
// lines below pushed down, and the page drawn as the page view draws it: /0 as before, every
// moved line again at its old and new place in the one rectangle around what changed; /1 the
// pixels of the moved lines moved (TQRenderedPageRecord::pixelMoves: runs of lines whose pixels
// move by the same whole rows), and each rectangle of what is left drawn (what is uncovered, the
// new lines, the runs' edges). Counters "p50 ms" and "p95 ms" of
// the whole, "drawn px" and "drawn px p50" (p95 and p50, device pixels at 144 dpi) and "runs
// moved" a key.
void BM_ParagraphBrokenDrawn(benchmark::State& state) {
    const Ref<TQEditableTextModel> model = corpusModel(500);
    const bool moves = state.range(0) != 0;
    TQTextFlowRunner runner(*model, MakeSize(595, 842));
    runner.flowText();
    const auto render = [&] {
        const TQPlannedPages& pages = runner.plannedPages();
        return pages[std::min(kPage, pages.size() - 1)]->makeRenderedPage();
    };
    Ref<TQRenderedPage> shown = render();
    TQRenderedPageRecord drawn = TQRenderedPageRecord::of(*shown);
    DrawnPage pixels(*shown);
    const Rect page = shown->pageBounds();
    std::mt19937 random(250);
    std::vector<double> total, area, draw;
    double moved = 0;
    for (auto _ : state) {
        const TQPlannedPages& before = runner.plannedPages();
        const std::uint64_t at = placeOnPage(*before[std::min(kPage, before.size() - 1)], model->text(), random);
        const auto start = Clock::now();
        model->textWrapper().insertCharactersAtOffset(QStringLiteral("\r"), at);
        runner.flowText();
        shown = render();
        TQRenderedPageRecord now = TQRenderedPageRecord::of(*shown);
        std::optional<TQRenderedPageRecord::Changes> changes =
            TQRenderedPageRecord::changes(drawn, now, {.renderOptions = kTQRenderPageView});
        std::vector<Rect> rects;
        if (!changes) {
            rects.push_back(page);
        } else {
            rects = changes->rects;
            constexpr int kEdgeRows = 2;
            constexpr std::size_t kMostRuns = 3;  // as the page view
            constexpr double kEdge = kEdgeRows / kScale;
            for (const TQRenderedPageRecord::Move& move : changes->moves) {
                if (!moves) {
                    rects.push_back(move.from);
                    rects.push_back(move.to());
                    continue;
                }
                const auto before = [&](const TQRenderedPageRecord::Line& line) {
                    return MakeRect(line.bounds.minX(), line.bounds.minY() - move.dy, line.bounds.width(),
                                    line.bounds.height());
                };
                const TQRenderedPageRecord::PixelMoves runs = TQRenderedPageRecord::pixelMoves(
                    move, {.top = double(pixels.height()), .scale = kScale, .glyphRows = true}, kEdgeRows, kMostRuns,
                    {.renderOptions = kTQRenderPageView});
                for (const TQRenderedPageRecord::Line* line : runs.redrawn) {
                    rects.push_back(before(*line));
                    rects.push_back(line->bounds);
                }
                if (runs.runs.empty()) continue;
                // As the page view moves them: all by the rows most lines move, then the others on.
                std::map<int, std::size_t> counts;
                Rect all = before(*runs.runs.front().lines.front());
                for (const TQRenderedPageRecord::PixelRun& run : runs.runs) {
                    counts[run.rows] += run.lines.size();
                    for (const TQRenderedPageRecord::Line* line : run.lines) all = RectUnion(all, before(*line));
                }
                const int most =
                    std::ranges::max_element(counts, {}, &std::pair<const int, std::size_t>::second)->first;
                const auto uncovered = [](const Rect& from, double dy) {
                    return dy < 0 ? MakeRect(from.minX(), from.maxY() + dy, from.width(), -dy)
                                  : MakeRect(from.minX(), from.minY(), from.width(), dy);
                };
                pixels.moveRows(all, most);
                rects.push_back(uncovered(all, -most / kScale));
                ++moved;
                for (const TQRenderedPageRecord::PixelRun& run : runs.runs) {
                    Rect from = before(*run.lines.front());
                    for (const TQRenderedPageRecord::Line* line : run.lines) from = RectUnion(from, before(*line));
                    const Rect at = MakeRect(from.minX(), from.minY() - most / kScale, from.width(), from.height());
                    if (run.rows != most) {
                        pixels.moveRows(at, run.rows - most);
                        rects.push_back(uncovered(at, -(run.rows - most) / kScale));
                    }
                    const Rect to = MakeRect(from.minX(), from.minY() - run.rows / kScale, from.width(), from.height());
                    // The moved pixels' edges.
                    const double top = run.edgeTop / kScale, bottom = run.edgeBottom / kScale;
                    rects.push_back(MakeRect(to.minX() - kEdge, to.maxY() - top, to.width() + 2 * kEdge, top + kEdge));
                    rects.push_back(
                        MakeRect(to.minX() - kEdge, to.minY() - kEdge, to.width() + 2 * kEdge, bottom + kEdge));
                    const double left = run.edgeLeft / kScale, right = run.edgeRight / kScale;
                    rects.push_back(MakeRect(to.minX() - kEdge, to.minY(), left + kEdge, to.height()));
                    rects.push_back(MakeRect(to.maxX() - right, to.minY(), right + kEdge, to.height()));
                }
            }
            if (!moves && !rects.empty()) {
                Rect around = rects.front();
                for (const Rect& rect : rects) around = RectUnion(around, rect);
                rects = {around};
            }
        }
        const double prepared = msSince(start);
        const std::vector<Rect> drawnRects = pixels.draw(*shown, rects);
        const double whole = msSince(start);
        draw.push_back(whole - prepared);
        area.push_back(pixels.area(drawnRects));
        drawn = std::move(now);
        state.SetIterationTime(whole / 1000);
        total.push_back(whole);
    }
    state.counters["p50 ms"] = percentile(total, 0.50);
    state.counters["p95 ms"] = percentile(total, 0.95);
    state.counters["drawn px"] = percentile(area, 0.95);
    state.counters["drawn px p50"] = percentile(area, 0.50);
    state.counters["draw p95 ms"] = percentile(draw, 0.95);
    state.counters["runs moved"] = moved / double(std::max<std::size_t>(total.size(), 1));
}
BENCHMARK(BM_ParagraphBrokenDrawn)->Arg(0)->Arg(1)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace kavrit
