// The style interface under the offscreen platform: one update of the character style menu of the
// Styles menu for a front client whose set holds 300 character styles (built anew, as after a
// change of the client's styles, and checked again only, as after a change of its selection),
// one store of 30 global style sets of 200 character styles each into a support folder of its
// own; a session of the character style editor, its window made anew (the first session of an
// editor) and made already (a later one), each ended as soon as it shows; one change applied in
// the paragraph attributes popover; and one rebuild of the character style list palette for a
// front client whose set holds 300 character styles.

#include "app/styleui/TQAttributesPopovers.h"
#include "app/styleui/TQCharacterStyleEditor.h"
#include "app/styleui/TQListAttributesEditorView.h"
#include "app/styleui/TQStyleListPalettes.h"
#include "app/styleui/TQStyleManagers.h"
#include "app/styleui/TQStyleSetManager.h"
#include "app/styleui/TQStyleSetsSession.h"
#include "app/styleui/tests/StyleUITestSupport.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "bench/BenchApplication.h"

#include <QScrollArea>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace kavrit {
namespace {

using namespace styleuitest;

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
    bool applicationMade = (bench::widgetApplication(), true);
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
    bench::widgetApplication();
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

// A session ended by Cancel once its loop runs.
void runOneSession(TQCharacterStyleEditor& editor) {
    QTimer::singleShot(0, [&editor] { editor.cancel(); });
    editor.runEditingSession(false);
}

struct EditedSet {
    bool applicationMade = (bench::widgetApplication(), true);
    Ref<TQStyleSet> set = validSet(QStringLiteral("Book"), styleNames(20));
    Ref<TQCharacterStyle> style() const { return TQStyleCast<TQCharacterStyle>(ObjectRef(set->characterStyles()[3])); }
};

void BM_CharacterStyleEditorFirstSession(benchmark::State& state) {
    EditedSet edited;
    for (auto _ : state) {
        TQCharacterStyleEditor editor(edited.style(), edited.set, nullptr);
        runOneSession(editor);
    }
}
BENCHMARK(BM_CharacterStyleEditorFirstSession)->Unit(benchmark::kMillisecond);

void BM_CharacterStyleEditorLaterSession(benchmark::State& state) {
    EditedSet edited;
    TQCharacterStyleEditor editor(edited.style(), edited.set, nullptr);
    runOneSession(editor);
    for (auto _ : state) runOneSession(editor);
}
BENCHMARK(BM_CharacterStyleEditorLaterSession)->Unit(benchmark::kMillisecond);

void BM_ParagraphPopoverChange(benchmark::State& state) {
    EditedSet edited;
    TQParagraphAttributesPopover popover;
    popover.setStyleSet(edited.set.get());
    popover.setAttributes(Dictionary{{xml_paragraph_style, edited.set->paragraphStyles()[0]}});
    int applied = 0;
    QObject::connect(&popover, &TQAttributesPopover::applied, [&applied] { ++applied; });
    popover.loadSurface();
    int alignment = 0;
    for (auto _ : state) {
        alignment = (alignment + 1) % 4;
        popover.setCurrentParagraphAttribute(xml_alignment,
                                             ObjectRef(TQParagraphAlignment::alignmentWithValue(alignment)));
    }
    state.counters["applied"] = double(applied);
}
BENCHMARK(BM_ParagraphPopoverChange)->Unit(benchmark::kMicrosecond);

void BM_CharacterStyleListRebuild(benchmark::State& state) {
    CharacterMenu menu;
    TQStyleListPalette palette(TQStyleMenuKind::character, menu.manager);
    palette.paletteSurface();
    palette.setActivated(true);
    for (auto _ : state) palette.rebuild();
    state.counters["rows"] = double(palette.rows().size());
}
BENCHMARK(BM_CharacterStyleListRebuild)->Unit(benchmark::kMicrosecond);

// A refresh of the list levels view: the nine samples laid out again and placed.
void BM_ListLevelsViewRefresh(benchmark::State& state) {
    bench::widgetApplication();
    struct Owner final : TQListAttributesEditorViewOwner {
        Ref<TQListStyle> style = TQListStyle::defaultListStyle();
        Ref<TQStyleSet> set = validSet(QStringLiteral("Levels"));
        const TQListStyle* listStyle() const override { return style.get(); }
        const TQParagraphDirection* paragraphDirection() const override {
            return TQParagraphDirection::paragraphDirectionWithIsRTL(false);
        }
        const TQStyleSet* listStyleSet() const override { return set.get(); }
        void selectedLeveleChanged() override {}
    } owner;
    QScrollArea scroll;
    scroll.resize(460, 260);
    auto* view = new TQListAttributesEditorView;
    scroll.setWidget(view);
    view->setOwner(&owner);
    for (auto _ : state) view->refresh();
    state.counters["samples"] = double(view->sampleCount());
}
BENCHMARK(BM_ListLevelsViewRefresh)->Unit(benchmark::kMicrosecond);

// A style-sets session over 30 global sets of 200 styles: its start (a deep copy of each) and its
// Save (each written back, the sets stored once).
struct ThirtySets {
    ThirtySets() {
        for (int i = 0; i < 30; ++i)
            support.storeSet(QStringLiteral("Set %1").arg(i),
                             *validSet(QStringLiteral("Set %1").arg(i), styleNames(100), styleNames(100)));
        manager.loadStyleSets();
    }
    bool applicationMade = (bench::widgetApplication(), true);
    Support support;
    TQStyleSetManager manager{{.supportFolder = &support.manager}};
};

void BM_StyleSetsSessionStart(benchmark::State& state) {
    ThirtySets sets;
    for (auto _ : state) {
        TQStyleSetsSession session(sets.manager);
        session.start(nullptr);
        state.PauseTiming();
        session.cancel();
        state.ResumeTiming();
    }
    state.counters["sets"] = double(sets.manager.styleSets().size());
}
BENCHMARK(BM_StyleSetsSessionStart)->Unit(benchmark::kMillisecond);

void BM_StyleSetsSessionSave(benchmark::State& state) {
    ThirtySets sets;
    for (auto _ : state) {
        state.PauseTiming();
        TQStyleSetsSession session(sets.manager);
        session.start(nullptr);
        state.ResumeTiming();
        session.save();
    }
}
BENCHMARK(BM_StyleSetsSessionSave)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavrit
