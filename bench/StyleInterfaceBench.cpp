// The style interface under the offscreen platform: one update of the character style menu of the
// Styles menu for a front client whose set holds 300 character styles (built anew, as after a
// change of the client's styles, and checked again only, as after a change of its selection),
// and one store of 30 global style sets of 200 character styles each into a support folder of
// its own.

#include "app/styleui/TQStyleManagers.h"
#include "app/styleui/TQStyleSetManager.h"
#include "app/styleui/tests/StyleUITestSupport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace kavrit {
namespace {

using namespace styleuitest;

struct Application {
    Application() {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance()) application = std::make_unique<QApplication>(argc, argv);
    }
    int argc = 1;
    char name[24] = "StyleInterfaceBench";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QApplication> application;
};

void ensureApplication() { static Application shared; }

QStringList styleNames(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) names << QStringLiteral("Style %1").arg(i);
    return names;
}

// The menu of a character manager whose client has a set of 300 styles, two of them selected.
struct CharacterMenu {
    CharacterMenu() : manager(TQStyleMenuKind::character) {
        client->set = validSet(QStringLiteral("Large"), styleNames(300));
        client->selected.styles = {client->set->characterStyles()[10], client->set->characterStyles()[200]};
        client->saveName = QStringLiteral("Style 10");
        manager.setMenu(&menu);
        manager.setDefaultStyleSet([this] { return client->set; });
        manager.registerFrontClient(client.get());
    }
    ~CharacterMenu() { manager.resignFrontClient(*client); }
    // The application before the menu.
    bool applicationMade = (ensureApplication(), true);
    Ref<StyleClient> client = makeRef<StyleClient>();
    QMenu menu;
    TQStyleMenuManager manager;
};

void BM_CharacterStyleMenuRebuild(benchmark::State& state) {
    CharacterMenu menu;
    for (auto _ : state) {
        menu.manager.privateStylesChanged(*menu.client);
        menu.manager.notifyingMenuClientUpdate();
    }
    state.counters["items"] = double(menu.menu.actions().size());
}
BENCHMARK(BM_CharacterStyleMenuRebuild)->Unit(benchmark::kMicrosecond);

void BM_CharacterStyleMenuCheck(benchmark::State& state) {
    CharacterMenu menu;
    for (auto _ : state) {
        menu.manager.selectedStylesChanged(*menu.client);
        menu.manager.notifyingMenuClientUpdate();
    }
    state.counters["items"] = double(menu.menu.actions().size());
}
BENCHMARK(BM_CharacterStyleMenuCheck)->Unit(benchmark::kMicrosecond);

void BM_StoreStyleSets(benchmark::State& state) {
    ensureApplication();
    Support support;
    TQStyleSetManager sets({.supportFolder = &support.manager});
    std::vector<Ref<TQStyleSet>> list;
    for (int i = 0; i < 30; ++i) list.push_back(validSet(QStringLiteral("Set %1").arg(i), styleNames(200)));
    sets.setStyleSetArray(list);
    for (auto _ : state)
        if (!sets.storeStyleSets()) state.SkipWithError("a store failed");
    state.counters["files"] = double(support.files().size());
}
BENCHMARK(BM_StoreStyleSets)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavrit
