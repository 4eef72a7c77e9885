#pragma once
// The floating character palette: a character attributes controller whose target is always the
// front client of the character registry (TQAttributesUIRegistry), the topmost registered
// TQCharacterAttributesUIClient. Its surface, built on the first request, holds every control.
// Each change of the front client through the palette emits frontClientDidChange. Clients ask to
// be shown again after each change of their selection; an equal snapshot redraws nothing.
// TQCharacterTPalette places the surface in the palette system as the palette "character".
// Main thread only.
#include "app/palettes/PalettesTr.h"
#include "app/palettes/TQCharacterAttributesUIController.h"
#include "app/palettes/TQOneSurfaceTPalette.h"
#include "app/palettes/TQTPalette.h"

#include <QPointer>
#include <QWidget>

class QGridLayout;

namespace kavrit {

class TQAttributesUIRegistry;

class TQCharacterPalette final : public QObject, public TQCharacterAttributesUIController {
    Q_OBJECT

public:
    static constexpr TQOneSurfaceTPaletteIdentity kTPaletteIdentity{
        "character", QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Character"), "palette_icon_character"};
    // Observes the registry's character stack for its whole life.
    explicit TQCharacterPalette(TQAttributesUIRegistry& registry);
    ~TQCharacterPalette() override;
    // Over the shared registry.
    static TQCharacterPalette& sharedPalette();

    // The protocol of the character clients.
    void registerFrontCharacterAttributesUIClient(TQCharacterAttributesUIClient* client);
    void resignFrontCharacterAttributesUIClient(TQCharacterAttributesUIClient* client);
    // Shows the client's attributes when it is the front client (null matches no client).
    void adjustForCharacterAttributesUIClient(TQCharacterAttributesUIClient* client);
    void adjust() { adjustForCharacterAttributesUIClient(frontClient()); }
    TQCharacterAttributesUIClient* frontClient() const;

    // Built on the first call; owned by the palette while no heap shows it.
    QWidget* paletteSurface();
    bool isSurfaceBuilt() const { return bool(surface_); }

signals:
    void frontClientDidChange();

private:
    void frontClientChanged(TQCharacterAttributesUIClient* front);
    void showFrontClient();
    void buildSurface();

    TQAttributesUIRegistry& registry_;
    QPointer<QWidget> surface_;
};

// The palette's controls, made on the surface in rows of its grid (the popover views of the
// character controls apart); the owner hands the outlets to its controller.
TQCharacterAttributesOutlets TQBuildCharacterAttributesControls(QWidget& surface, QGridLayout& grid);

using TQCharacterTPalette = TQOneSurfaceTPalette<TQCharacterPalette>;

}  // namespace kavrit
