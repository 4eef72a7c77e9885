// The page style editor's page picture under the offscreen platform, 400 by 300 points, A4 with
// margins of 72 points, over an owner that hands every change back as the editor does: the top
// margin line dragged up and down as at 100 Hz, each event turned into margins, handed back and
// painted (the view repainted at once). Counters "p50 us" and "p95 us" of the events.
// The header area's edge of the same picture with a 20-line header, dragged the same way: each event
// a height handed back, the text laid out again and painted. The in-page overlay's line over a
// 20-line header at zoom 1.5: each event a height for an owner that lays the text out again and
// hands the new box back, the page view (a plain view here) painted. "p50 us" and "p95 us".
// The track-changes strip's adjust with 50 authors, all showing their markup, and nothing changed
// since the last (as at every status adjustment while typing): "p50 us" and "p95 us" of the calls.

#include "app/pagesetup/TQHooterEditingOverlayImp.h"
#include "app/pagesetup/TQPageWidgetImp.h"
#include "app/pagesetup/TQTrackChangesStrip.h"

#include "model/content/TQAuthorColor.h"
#include "model/content/TQChangeAuthor.h"
#include "model/content/TQTrackChangesDisplayMode.h"

#include "model/styles/TQSpreadPartAttributes.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "app/services/TQView.h"
#include "bench/BenchApplication.h"
#include "bench/BenchStatistics.h"
#include "layout/TQSingleFrameLayoutEngine.h"
#include "render/TQStringDrawing.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace kavrit {
namespace {

class HandingBackOwner final : public TQPageWidgetOwner {
public:
    void setPageAttribute(const QString& key, const ObjectRef& value) override {
        part = part->spreadPartAttributesBySettingValueForKey(value, key);
        picture->setSpreadPartAttributes(part, margins);
    }
    void setMargins(const TQPageMargins& m) override {
        margins = m;
        picture->setSpreadPartAttributes(part, margins);
    }
    void deselectAllButMe(TQPageWidget&) override {}
    bool pageWidgetIsForAllPages(const TQPageWidget&) const override { return true; }
    QString pageWidgetStyleName() const override { return QStringLiteral("Page"); }
    const TQStyleSet* pageWidgetStyleSet() const override { return nullptr; }
    const TQStyleEnvironment* pageWidgetStyleEnvironment() const override { return nullptr; }
    const TQAutotitleSetup* pageWidgetAutotitleSetup() const override { return nullptr; }

    TQPageWidget* picture = nullptr;
    Ref<const TQSpreadPartAttributes> part = makeRef<TQSpreadPartAttributes>();
    TQPageMargins margins{.top = 72, .innerOrLeft = 72, .bottom = 72, .outerOrRight = 72};
};

using Clock = std::chrono::steady_clock;

using kavrit::bench::percentile;

void BM_PageSetupBorderDrag(benchmark::State& state) {
    bench::widgetApplication();
    HandingBackOwner owner;
    TQPageWidgetImp picture(owner);
    owner.picture = &picture;
    picture.pageView().resize(400, 300);
    picture.pageView().show();
    picture.setSpreadPartAttributes(owner.part, owner.margins);
    QCoreApplication::processEvents();
    TQPageWidgetContentFrame& frame = picture.contentFrame();
    TQPageWidgetBorder& top = frame.border(TQPageWidgetContentFrame::top);
    frame.selectBorder(&top);
    const Point start = top.referencePoint();
    std::vector<double> us;
    std::size_t step = 0;
    for (auto _ : state) {
        // Up and down over 60 view points, one event every 10 ms of a steady drag.
        const double phase = double(step++ % 120);
        const double y = start.y - (phase < 60 ? phase : 120 - phase);
        const auto begin = Clock::now();
        frame.sendValueChangeOfBorder(top, MakePoint(start.x, y));
        picture.pageView().repaint();
        const double elapsed = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
        state.SetIterationTime(elapsed / 1e6);
        us.push_back(elapsed);
    }
    benchmark::DoNotOptimize(owner.margins.top);
    state.counters["p50 us"] = percentile(us, 0.50);
    state.counters["p95 us"] = percentile(us, 0.95);
}
BENCHMARK(BM_PageSetupBorderDrag)->UseManualTime()->Iterations(1000);

Ref<const AttributedString> twentyLines() {
    QStringList lines;
    for (int i = 1; i <= 20; ++i) lines << QStringLiteral("Header line %1 of the running head").arg(i);
    return kavritAttributedStringWithSystemFont(lines.join(QChar(0x2029)), {.size = 10});
}

void BM_PageSetupHooterEdgeDrag(benchmark::State& state) {
    bench::widgetApplication();
    HandingBackOwner owner;
    TQPageWidgetImp picture(owner);
    owner.picture = &picture;
    picture.pageView().resize(400, 300);
    picture.pageView().show();
    owner.part =
        owner.part->spreadPartAttributesBySettingValueForKey(ObjectRef(TQBool::yes()), kOddHeaderVisibleOverride)
            ->spreadPartAttributesBySettingValueForKey(ObjectRef(twentyLines()), kOddHeaderTextOverride)
            ->spreadPartAttributesBySettingValueForKey(ObjectRef(TQFloat::floatWithNumber(150)),
                                                       kOddHeaderHeightOverride);
    picture.setSpreadPartAttributes(owner.part, owner.margins);
    QCoreApplication::processEvents();
    TQPageWidgetHooter& header = picture.headerArea();
    const Point start = header.border().referencePoint();
    std::vector<double> us;
    std::size_t step = 0;
    for (auto _ : state) {
        const double phase = double(step++ % 40);
        const double y = start.y + (phase < 20 ? phase : 40 - phase);
        const auto begin = Clock::now();
        header.sendValueChangeOfBorder(MakePoint(start.x, y), false);
        picture.pageView().repaint();
        const double elapsed = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
        state.SetIterationTime(elapsed / 1e6);
        us.push_back(elapsed);
    }
    state.counters["p50 us"] = percentile(us, 0.50);
    state.counters["p95 us"] = percentile(us, 0.95);
}
BENCHMARK(BM_PageSetupHooterEdgeDrag)->UseManualTime()->Iterations(1000);

// Lays the header out again for every height, as the document does, and hands the box back.
class LayingOutOverlayOwner final : public TQHooterEditingOverlayOwner {
public:
    void setHooterOverrideHeight(double height, bool, TQHooterDragStep) override {
        fitting = std::ceil(TQSingleFrameLayoutEngine::frameHeightForText(text, 451));
        box.origin.y = box.maxY() - height * kZoom;
        box.size.height = height * kZoom;
        overlay->setIsHeaderHooterRectScale(true, box, kZoom);
    }
    double fittingHooterHeight() override { return fitting; }
    void acceptHooter() override {}
    void rejectHooter() override {}
    const TQAutotitleSetup* autotitleSetup() override { return nullptr; }
    void performHooterCommand(TQCommandId, const ObjectRef&) override {}

    static constexpr double kZoom = 1.5;
    Ref<const AttributedString> text = twentyLines();
    double fitting = 0;
    Rect box = MakeRect(108, 700, 451 * kZoom, 200 * kZoom);
    TQHooterEditingOverlayImp* overlay = nullptr;
};

void BM_PageSetupHooterOverlayLineDrag(benchmark::State& state) {
    bench::widgetApplication();
    TQView view;
    view.resize(1000, 1100);
    view.show();
    LayingOutOverlayOwner owner;
    TQHooterEditingOverlayImp overlay(view, owner);
    owner.overlay = &overlay;
    overlay.setIsHeaderHooterRectScale(true, owner.box, LayingOutOverlayOwner::kZoom);
    QCoreApplication::processEvents();
    const Point start = overlay.border().referencePoint();
    std::vector<double> us;
    std::size_t step = 0;
    for (auto _ : state) {
        const double phase = double(step++ % 60);
        const double y = start.y + (phase < 30 ? phase : 60 - phase);
        const auto begin = Clock::now();
        const TQHooterEditingOverlayImp::Height h = overlay.heightForReferencePoint(MakePoint(start.x, y), false);
        owner.setHooterOverrideHeight(h.height, h.autoHeight, TQHooterDragStep::later);
        view.repaint();
        const double elapsed = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
        state.SetIterationTime(elapsed / 1e6);
        us.push_back(elapsed);
    }
    state.counters["p50 us"] = percentile(us, 0.50);
    state.counters["p95 us"] = percentile(us, 0.95);
}
BENCHMARK(BM_PageSetupHooterOverlayLineDrag)->UseManualTime()->Iterations(1000);

class AuthorsOwner final : public TQTrackChangesStripOwner {
public:
    AuthorsOwner() {
        for (std::uint64_t i = 0; i < 50; ++i)
            authors.push_back(TQChangeAuthor::changeAuthorWithNameColorAuthorIDMarkupVisible(
                QStringLiteral("Author %1").arg(i), TQAuthorColor::authorColorWithValue(std::int32_t(1 + i % 8)), i + 1,
                true));
    }
    std::int32_t trackChangesMode() const override { return 1; }
    void setTrackChangesMode(std::int32_t) override {}
    const TQTrackChangesDisplayMode* trackChangesDisplayMode() const override {
        return TQTrackChangesDisplayMode::trackChangesDisplayModeWithValue(1);
    }
    void setTrackChangesDisplayMode(const TQTrackChangesDisplayMode*) override {}
    std::vector<Ref<const TQChangeAuthor>> changeAuthorsList(bool) override { return authors; }
    void setMarkupVisibleForAuthor(const TQChangeAuthor*) override {}
    bool jumpToNextRevisionOfAuthor(const TQChangeAuthor*, bool) override { return true; }
    bool annotationsPaneVisible() const override { return false; }
    void setAnnotationsPaneVisible(bool) override {}

    std::vector<Ref<const TQChangeAuthor>> authors;
};

void BM_PageSetupTrackChangesStripAdjust(benchmark::State& state) {
    bench::widgetApplication();
    AuthorsOwner owner;
    TQTrackChangesStrip strip(owner);
    strip.resize(800, 24);
    strip.show();
    strip.adjust();
    QCoreApplication::processEvents();
    std::vector<double> us;
    for (auto _ : state) {
        const auto begin = Clock::now();
        strip.adjust();
        const double elapsed = std::chrono::duration<double, std::micro>(Clock::now() - begin).count();
        state.SetIterationTime(elapsed / 1e6);
        us.push_back(elapsed);
    }
    state.counters["p50 us"] = percentile(us, 0.50);
    state.counters["p95 us"] = percentile(us, 0.95);
}
BENCHMARK(BM_PageSetupTrackChangesStripAdjust)->UseManualTime()->Iterations(2000);

}  // namespace
}  // namespace kavrit
