#pragma once
// The floating paragraph palette: a paragraph attributes controller whose target is always the
// front client of the paragraph registry (TQAttributesUIRegistry), the topmost registered
// TQParagraphAttributesUIClient. Its surface, built on the first request, holds every control;
// before that, adjusting reaches no control. TQParagraphTPalette places the surface in the palette
// system as the palette "paragraph". Main thread only.
#include "app/palettes/PalettesTr.h"
#include "app/palettes/TQOneSurfaceTPalette.h"
#include "app/palettes/TQParagraphAttributesUIController.h"
#include "app/palettes/TQTPalette.h"

#include <QPointer>
#include <QWidget>

class QGridLayout;

namespace kavrit {

class TQAttributesUIRegistry;

class TQParagraphPalette final : public TQParagraphAttributesUIController {
public:
    static constexpr TQOneSurfaceTPaletteIdentity kTPaletteIdentity{
        "paragraph", QT_TRANSLATE_NOOP("kavrit::PalettesTr", "Paragraph"), "palette_icon_paragraph"};
    // Observes the registry's paragraph stack for its whole life.
    explicit TQParagraphPalette(TQAttributesUIRegistry& registry);
    ~TQParagraphPalette() override;
    // Over the shared registry.
    static TQParagraphPalette& sharedPalette();

    // The protocol of the paragraph clients; registering null registers nothing.
    void registerFrontParagraphAttributesUIClient(TQParagraphAttributesUIClient* client);
    void resignFrontParagraphAttributesUIClient(TQParagraphAttributesUIClient* client);
    // Shows the client's attributes when it is the front client.
    void adjustForParagraphAttributesUIClient(TQParagraphAttributesUIClient* client);
    TQParagraphAttributesUIClient* frontClient() const;

    // Built on the first call; owned by the palette while no heap shows it.
    QWidget* paletteSurface();

private:
    void frontClientChanged(TQFrontClient* front);
    void buildSurface();

    TQAttributesUIRegistry& registry_;
    // The context of the registry's connections: they end with the palette.
    QObject registryContext_;
    QPointer<QWidget> surface_;
};

// The palette's controls, made on the surface in rows of its grid (the popover views of the
// character controls apart); the owner hands the outlets to its controller.
TQParagraphAttributesOutlets TQBuildParagraphAttributesControls(QWidget& surface, QGridLayout& grid);

using TQParagraphTPalette = TQOneSurfaceTPalette<TQParagraphPalette>;

}  // namespace kavrit
