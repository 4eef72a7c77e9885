// The autotitle setup sheet, offscreen:
//   BM_AutotitleFormatKeystroke: one character typed into the regular format's field, through the
//   sheet's text-changed notice to the five previews rendered and laid out again (µs);
//   BM_AutotitleSetupNames/200: the stored setup names of a folder of 200 setup files, read and
//   sorted (ms);
//   BM_DocumentImageMap: the image map of a 500-page text with 1,000 inline images (100 of them in
//   notes) and 200 notes (ms);
//   BM_ReferenceDialogFirstPreview: the cross-reference dialog made over that text and set up for a
//   new reference, its Images view shown to the first image's preview (ms);
//   BM_AutotitlePaletteSmallAdjust: the autotitle palette after a selection change (a setup of ten
//   structure and ten tag flows, two flows in use, auto-indent on): its level buttons and rows in
//   use, the list reloaded (µs);
//   BM_MarkersMenuRebuild: the Markers menu rebuilt after the front client changed (µs).

#include "app/autotitleui/TQAutotitleFormatEditor.h"
#include "app/autotitleui/TQAutotitleFormatPreview.h"
#include "app/autotitleui/TQAutotitlePalette.h"
#include "app/autotitleui/TQAutotitleSetupList.h"
#include "app/autotitleui/TQAutotitleSheet.h"
#include "app/autotitleui/TQDocumentImageMap.h"
#include "app/autotitleui/TQMarkingsPalette.h"
#include "app/autotitleui/TQReferenceEditDialog.h"

#include "bench/BenchApplication.h"

#include "layout/hyphenation/TQApplicationSupportResourceManager.h"

#include "maps/TQAutotitleMap.h"
#include "maps/TQXRefMapConcrete.h"

#include "model/content/TQAutotitleFlow.h"

#include "model/content/TQImageData.h"
#include "model/content/TQNote.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>

#include <memory>

namespace kavrit {

namespace {

// Makes the QApplication that a benchmark needs unless the process already has one, in which case
// the pointer stays null and nothing is owned. Each benchmark below keeps its own as a
// function-local static, so the first to run creates the application and the later ones find it.
// The argument members are declared before the pointer because QApplication keeps a reference to
// argc and uses argv for its whole life; in this order they are destroyed after it.
struct Application {
    Application() {
        // Qt picks its platform plugin while the application is constructed, so this has to come
        // first. A platform already set in the environment wins.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance()) application = std::make_unique<QApplication>(argc, argv);
    }
    int argc = 1;
    // The name has 23 characters, so 24 bytes hold it with its terminating null.
    char name[24] = "AutotitleInterfaceBench";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;
};

void BM_AutotitleFormatKeystroke(benchmark::State& state) {
    bench::widgetApplication();
    QTemporaryDir root;
    TQApplicationSupportResourceManager support(root.path());
    TQAutotitleSetupList store(support);
    TQAutotitleSheet sheet(store);
    sheet.resize(700, 560);
    sheet.startSession(makeRef<TQAutotitleSetup>(nullptr), nullptr, false);
    TQAutotitleFormatEditor& field = sheet.formatField(TQAutotitleSheet::Main);
    TQTextEditor& editor = field.editor().mainFlowEditor();
    // An empty range at 0 puts the insertion point before the first character, so the first key
    // inserts and replaces nothing.
    editor.setSelectedRange({0, 0});
    std::uint64_t layouts = 0;
    for (auto _ : state) {
        // The counter is read just before and just after the insertion, so only layouts done
        // inside that call are counted. The loop does not run the event loop itself, so work left
        // for later would not show here.
        const std::uint64_t before = sheet.preview(TQAutotitleSheet::Main).layoutCount();
        editor.insertStringAtSelection(QStringLiteral("x"));
        layouts += sheet.preview(TQAutotitleSheet::Main).layoutCount() - before;
    }
    // With 200 iterations and 200 layouts this reports 1. The lower bound of 1 on the divisor
    // avoids a division by zero.
    state.counters["main preview layouts per key"] =
        double(layouts) / double(std::max<std::int64_t>(1, state.iterations()));
}
// Each key lengthens the same field, so the cost may depend on how many came before. The fixed
// count keeps the growth at 200 characters and the runs comparable.
BENCHMARK(BM_AutotitleFormatKeystroke)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The files are written before the timed loop, so only the listing is measured. The temporary
// directory is declared first and so is removed last, after the store and the manager that use its
// path.
void BM_AutotitleSetupNames(benchmark::State& state) {
    QTemporaryDir root;
    TQApplicationSupportResourceManager support(root.path());
    TQAutotitleSetupList store(support);
    const auto setup = makeRef<TQAutotitleSetup>(nullptr);
    // Names run from "Setup 0" to "Setup 199" for an argument of 200. The result of each save is
    // dropped; the names counter shows how many the listing returned.
    for (std::int64_t i = 0; i < state.range(0); ++i) (void)store.saveSetup(*setup, QStringLiteral("Setup %1").arg(i));
    std::size_t count = 0;
    for (auto _ : state) count = store.setupNamesArray().size();
    state.counters["names"] = double(count);
}
BENCHMARK(BM_AutotitleSetupNames)->Arg(200)->Unit(benchmark::kMillisecond);

// Gives the benchmark a public way to build a note straight from finished text, by passing the
// base class its AdoptText tag.
class BenchNote final : public TQNote {
public:
    explicit BenchNote(Ref<AttributedString> text) : TQNote(AdoptText{}, std::move(text), nullptr) {}
};

// Appends a single character whose attributes carry the picture, so the object character and its
// dictionary entry have to go in together. Each call makes its own picture and 64 by 48 image, so
// no two entries in the document share one.
void appendImage(AttributedString& s, int number) {
    auto picture = makeRef<TQInlineImage>(TQInlineImageValues{}, TQGraphicFrameValues{}, 0);
    picture->setImageTitle(QStringLiteral("Figure %1").arg(number));
    picture->setImageData(TQImageData::withImage(TQPixelImage(64, 48)));
    s.appendAttributedString(AttributedString(
        QString(QChar(TQGraphicObjectCharacter)),
        makeRef<Dictionary>(std::initializer_list<Dictionary::Entry>{{kInlineElementObjectKey, picture}})));
}

// 500 page ranges of text, each with two images; every 5th image stands in one of 200 notes.
const Ref<const AttributedString>& imageDocument() {
    // Built on the first call and then shared by both benchmarks that use it. They fetch it before
    // their timed loops, so the building is not measured.
    static const Ref<const AttributedString> document = [] {
        auto s = AttributedString::make(QString());
        const QString words = QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit. ");
        int image = 0;
        for (int page = 0; page < 500; ++page) {
            for (int i = 0; i < 2; ++i) {
                // The sentence has 57 characters, so 342 precede each image or note. With 900
                // images, 200 note characters and 500 page endings, the main text comes to 343,600
                // units.
                s->appendAttributedString(AttributedString(words.repeated(6), AttributedString::emptyAttributes()));
                // Images 5, 10, ... 1000 each bring a note, numbered image / 5 from 1 to 200. Up
                // to note 100 the image goes inside the note: image 500 is in note 100. From image
                // 505, note 101, it follows the note character in the main text. That leaves 900
                // images in the main text and 100 in notes.
                if (++image % 5 == 0 && image / 5 <= 200) {
                    auto noteText = AttributedString::make(QStringLiteral("note "));
                    if (image / 5 <= 100) appendImage(*noteText, image);
                    // The note's text gets its own end mark, as the main text does, and is
                    // complete before the note takes it.
                    noteText->appendAttributedString(
                        AttributedString(QString(QChar(TQEndOfTextCharacter)), AttributedString::emptyAttributes()));
                    s->appendAttributedString(AttributedString(
                        QString(QChar(TQNoteCharacter)), makeRef<Dictionary>(std::initializer_list<Dictionary::Entry>{
                                                             {kInlineNoteKey, makeRef<BenchNote>(noteText)}})));
                    if (image / 5 > 100) appendImage(*s, image);
                } else {
                    appendImage(*s, image);
                }
            }
            // Pages 0 to 498 close with the page character and page 499 with the end mark, so the
            // main text has one end mark, at its very end.
            s->appendAttributedString(AttributedString(QString(QChar(page == 499 ? TQEndOfTextCharacter : 0xF501)),
                                                       AttributedString::emptyAttributes()));
        }
        // Returned as a reference to const, since a change made by one benchmark would alter what
        // the other measures.
        return Ref<const AttributedString>(s);
    }();
    return document;
}

void BM_DocumentImageMap(benchmark::State& state) {
    static Application application;
    const Ref<const AttributedString>& document = imageDocument();
    std::uint64_t count = 0;
    // A new map is built in each iteration, so the whole scan is timed. A count of 1,000 includes
    // the images in notes; the main text alone would give 900.
    for (auto _ : state) count = TQDocumentImageMap(document).count();
    state.counters["images"] = double(count);
}
BENCHMARK(BM_DocumentImageMap)->Unit(benchmark::kMillisecond);

// The dialog is constructed, filled and destroyed within each iteration, so all three are timed.
// The maps and the reference are made once outside the loop, and the maps outlive each dialog,
// which gets plain pointers to them.
void BM_ReferenceDialogFirstPreview(benchmark::State& state) {
    static Application application;
    const Ref<const AttributedString>& document = imageDocument();
    TQXRefMapConcrete map(nullptr, 0);
    const auto autotitles = makeRef<TQAutotitleMap>();
    // The empty target ID makes this a reference that points at nothing yet.
    const auto reference = TQReference::referenceWithTargetIDFormatUniqueIDModelStringLength(
        QString(),
        TQReferenceFormat::referenceFormatWithElements({TQReferenceFormatElement::pageNumberElement()}, std::nullopt),
        TQReference::generateReferenceUniqueID(), 2);
    int rows = 0;
    for (auto _ : state) {
        TQReferenceEditDialog dialog({.xrefMap = &map, .autotitleMap = autotitles.get(), .documentString = document});
        dialog.startWithReference(*reference, false);
        dialog.setCurrentTargetType(TQReferenceTargetType::Images);
        rows = dialog.targetList(TQReferenceTargetType::Images)->count();
    }
    state.counters["image rows"] = rows;
}
BENCHMARK(BM_ReferenceDialogFirstPreview)->Unit(benchmark::kMillisecond);

// The Markers menu rebuilt and adjusted as it is about to show after the front client changed.
void BM_MarkersMenuRebuild(benchmark::State& state) {
    static Application application;
    // Both clients give the same answers, with no markings selected, so the iterations differ only
    // in which object is registered. They are declared before the palette, which receives their
    // addresses, and so outlive it.
    struct Client final : TQMarkingsPaletteClient {
        bool supportsAnyTextMarker() override { return false; }
        bool canScanForMarkedText() override { return true; }
        std::vector<const TQMarkerType*> selectedMarkings() override { return {}; }
        void applyMarker(const TQMarkerType*) override {}
        void findMarkedTextOfType(const TQMarkerType*, bool) override {}
        bool editingEnabled() override { return true; }
    } first, second;
    TQMarkingsPalette palette;
    QMenu menu;
    palette.setMarkerMenu(&menu);
    bool flip = false;
    for (auto _ : state) {
        // The flag turns true on the first pass, registering the first client, then false for the
        // second, and so on. Each registration therefore brings a different client from the one
        // before it.
        palette.registerFrontClient((flip = !flip) ? &first : &second);
        palette.notifyingMenuClientUpdate();
    }
    benchmark::DoNotOptimize(menu.actions().size());
}
BENCHMARK(BM_MarkersMenuRebuild)->Unit(benchmark::kMicrosecond);

void BM_AutotitlePaletteSmallAdjust(benchmark::State& state) {
    static Application application;
    // Answers from one setup that stays the same during the loop; only the status changes. The two
    // flows reported as in use are {2, 0} and {5, 1}, the latter being "Tag 5" as inserted below.
    struct Client final : TQAutotitlePaletteClient {
        Ref<TQAutotitleSetup> setup = makeRef<TQAutotitleSetup>(nullptr);
        std::uint32_t status = 0;
        const TQAutotitleSetup* autotitleSetup() override { return setup.get(); }
        bool setupIsModified() override { return false; }
        bool canEditAutotitleFlows() override { return true; }
        bool canInsertAutotitleWithSpec(TQAutotitleFlowSpec) override { return true; }
        bool canApplySetups() override { return true; }
        void editAutotitleFlows() override {}
        void applySetupWithName(const QString&) override {}
        void insertAutomaticNumberForFlow(const Ref<TQAutotitleFlow>&) override {}
        void applyAutotitleLevelManipulation(TQAutotitleLevelChange) override {}
        std::uint32_t autoindentStatus() override { return status; }
        std::vector<TQAutotitleFlowSpec> selectedAutotitleFlows() override { return {{2, 0}, {5, 1}}; }
        void applyContinuationOverridesOnSetup() override {}
        void applyIndentLevel(std::int64_t) override {}
    } client;
    // Fills second index 1 for levels 0 to 9. The setup is completed before the client is
    // registered, so the palette never sees it half filled.
    for (std::int64_t level = 0; level < 10; ++level)
        client.setup->insertStreamAtSpec(makeRef<TQAutotitleFlow>(QStringLiteral("Tag %1").arg(level), nullptr, -1),
                                         {level, 1});
    client.setup->setAutoIndent(true);
    QTemporaryDir root;
    TQApplicationSupportResourceManager support(root.path());
    TQAutotitleSetupList setups(support);
    TQAutotitlePalette palette(setups);
    // Called for its effect, with the result unused, before the client is registered and outside
    // the timed loop.
    palette.paletteSurface();
    palette.registerFrontClient(&client);
    for (auto _ : state) {
        // Each selection change moves between a left-to-right and a right-to-left paragraph.
        client.status ^= kTQAutoindentRightToLeft;
        // The palette is told after the bit has been flipped, so autoindentStatus() gives a
        // different answer from the previous pass and the adjustment has a real change to handle.
        palette.smallAdjustForClient(&client);
    }
    state.counters["rows"] = double(palette.numberOfRowsForTQTableView(*palette.flowsList()));
}
BENCHMARK(BM_AutotitlePaletteSmallAdjust)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace kavrit
