/*
 * Finds palettes by identification and starts the palette manager with them. The manager reaches
 * the application's palettes through the shared TQTPaletteApplicationPalettes object, whose lookup
 * asks the style provider first, then the registered makers, then the built-in palettes.
 * TQTPaletteStartPalettes sets that object as the delegate, adds the commands, fills the menu and
 * finally has the configuration loaded.
 */
#include "app/palettes/TQTPaletteApplication.h"

#include "app/palettes/PalettesTr.h"
#include "app/palettes/TQCharacterPalette.h"
#include "app/palettes/TQPagePalette.h"
#include "app/palettes/TQParagraphPalette.h"
#include "app/palettes/TQStatisticsPalette.h"
#include "app/palettes/TQTablePalette.h"
#include "model/vocabulary/TQEnum.h"

#include <QMenu>

#include <map>

namespace kavrit {

TQTPaletteApplicationPalettes& TQTPaletteApplicationPalettes::shared() {
    static TQTPaletteApplicationPalettes palettes;
    return palettes;
}

std::vector<QStringList> TQTPaletteApplicationPalettes::defaultPaletteTable() {
    return {{"character", "paragraph", "list", "section", "page", "table"},
            {"autotitle", "bibliography", "reference", "marker", "statistics"}};
}

// Keeps the order of the table and drops what paletteWithID does not find. If only "character" and
// "statistics" were found, the result would be two heaps of one palette each; a heap left empty is
// omitted altogether.
std::vector<QStringList> TQTPaletteApplicationPalettes::defaultPaletteGroups() const {
    std::vector<QStringList> heaps;
    for (const QStringList& heap : defaultPaletteTable()) {
        QStringList existing;
        for (const QString& id : heap)
            if (paletteWithID(id)) existing << id;
        if (!existing.isEmpty()) heaps.push_back(existing);
    }
    return heaps;
}

Hook<TQStylePaletteProvider>& TQStylePaletteProviderHook() {
    static Hook<TQStylePaletteProvider> hook("TQStylePaletteProviderHook");
    return hook;
}

namespace {

// The map is built on the first call, so it exists however early a palette is registered.
std::map<QString, TQTPaletteMaker>& registeredPalettes() {
    static std::map<QString, TQTPaletteMaker> palettes;
    return palettes;
}

}  // namespace

void TQTPaletteRegisterPalette(const QString& identification, TQTPaletteMaker maker) {
    // A second registration under the same identification replaces the first.
    registeredPalettes()[identification] = maker;
}

TQTPalette* TQTPaletteApplicationPalettes::paletteWithID(const QString& identification) const {
    // A provider that returns null for an identification lets the search go on, so it need only
    // answer for its own palettes.
    if (const TQStylePaletteProvider styles = TQStylePaletteProviderHook().get())
        if (TQTPalette* palette = styles(identification)) return palette;
    if (const auto found = registeredPalettes().find(identification); found != registeredPalettes().end())
        return &found->second();
    TQStatisticsPalette& statistics = TQStatisticsPalette::sharedPalette();
    // Compares with what the palette itself reports, so the identification is not repeated here.
    if (identification == statistics.paletteIdentification()) return &statistics;
    TQCharacterTPalette& character = TQCharacterTPalette::sharedPalette();
    if (identification == character.paletteIdentification()) return &character;
    TQParagraphTPalette& paragraph = TQParagraphTPalette::sharedPalette();
    if (identification == paragraph.paletteIdentification()) return &paragraph;
    TQPageTPalette& page = TQPageTPalette::sharedPalette();
    if (identification == page.paletteIdentification()) return &page;
    TQTablePalette& table = TQTablePalette::sharedPalette();
    if (identification == table.paletteIdentification()) return &table;
    return nullptr;
}

void TQTPaletteBindManager() {
    TQTPaletteManager& manager = TQTPaletteManager::sharedManager();
    TQPaletteManagerAccessHook().bind(&manager);
    TQTPaletteSetHeapServices(&manager);
    TQTableUIManagerHook().bind(&TQTablePalette::sharedPalette());
}

void TQTPaletteStartPalettes(QMenu& menu, TQCommandRegistry& registry, TQCommandTable& commands) {
    TQTPaletteManager& manager = TQTPaletteManager::sharedManager();
    // Set before allAvailablePalettes and loadDefaultConfiguration are called below, as the
    // manager learns of the application's palettes through its delegate.
    manager.setDelegate(&TQTPaletteApplicationPalettes::shared());
    commands.addCommand(TQCommandId::TogglePalettes, [] { TQTPaletteManager::sharedManager().togglePalettes(); });
    commands.addCommand(TQCommandId::ResetPalettePositions,
                        [] { TQTPaletteManager::sharedManager().resetPalettePositions(); });
    // Starts from an empty menu, so filling it again does not double the items.
    menu.clear();
    menu.addAction(registry.action(TQCommandId::TogglePalettes));
    menu.addAction(registry.action(TQCommandId::ResetPalettePositions));
    menu.addSeparator();
    for (TQTPalette* palette : manager.allAvailablePalettes()) {
        // The action outlives this loop, so it captures a copy of the identification and has the
        // manager show the palette by it when chosen.
        const QString id = palette->paletteIdentification();
        QAction* item =
            menu.addAction(palette->paletteTitle(), [id] { TQTPaletteManager::sharedManager().showPalette(id); });
        // Not validated: every palette can be shown.
        TQSetActionCommand(*item, TQCommandId::ShowPalette);
        // The palette items all stand for the same command; the identification in the data tells
        // them apart.
        item->setData(id);
    }
    manager.loadDefaultConfiguration();
}

}  // namespace kavrit
