#pragma once
// The floating palettes in the program: the palettes the application has (the palette manager's
// delegate), the start-up binding of the manager, the Palettes menu and the palette commands.
// Main thread only.
#include "app/palettes/TQTPaletteManager.h"

#include "app/services/TQCommands.h"

#include "platform/foundation/Hook.h"

class QMenu;

namespace kavrit {

// The application's palettes: the default heaps of the palettes that exist, in the table's order
// (the heaps left without one are left out).
class TQTPaletteApplicationPalettes final : public TQTPaletteManagerDelegate {
public:
    static TQTPaletteApplicationPalettes& shared();
    // Every palette the program will have, heap by heap.
    static std::vector<QStringList> defaultPaletteTable();

    std::vector<QStringList> defaultPaletteGroups() const override;
    TQTPalette* paletteWithID(const QString& identification) const override;
    Size topRightFullScreenPadding() const override { return {4, 4}; }
};

// The palettes of the style interface ("character" and "paragraph" with their style lists), which
// stand before the attribute palettes of the same identification; bound by the style interface.
using TQStylePaletteProvider = TQTPalette* (*)(const QString& identification);
Hook<TQStylePaletteProvider>& TQStylePaletteProviderHook();

// The palettes of the rows above this one (the bibliography's), by identification, registered by
// their rows' binders before start-up finishes; the maker is called when the palette is first
// asked for.
using TQTPaletteMaker = TQTPalette& (*)();
void TQTPaletteRegisterPalette(const QString& identification, TQTPaletteMaker maker);

// Binds the palette manager for the controls and the heaps, and the table palette for the table
// editors; before start-up finishes.
void TQTPaletteBindManager();
// At launch: the application's palettes as the manager's delegate, TogglePalettes and
// ResetPalettePositions added to the application's commands, the Palettes menu filled (their
// items from the registry, then one item a palette revealing it, standing for ShowPalette), and
// the groups built from the stored configuration.
void TQTPaletteStartPalettes(QMenu& palettesMenu, TQCommandRegistry& registry, TQCommandTable& commands);

}  // namespace kavrit
