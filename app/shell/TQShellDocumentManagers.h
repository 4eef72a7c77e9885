#pragma once
// The application-wide managers and palettes as the documents reach them
// (TQKavritDocumentManagers): the statistics palette and the note manager follow the document
// whose window is key and are told when its counts or its note streams change; the style-set
// manager lists every loaded document and follows the one whose view has the focus. Bound once at
// start-up (bindKavritShellHooks). Main thread only.

#include "app/window/TQKavritDocumentHost.h"

namespace kavrit {

class TQShellDocumentManagers final : public TQKavritDocumentManagers {
public:
    void adjustNoteManager(TQKavritDocument& document) override;
    void adjustNumberingManager(TQKavritDocument& document) override;
    void adjustStatisticsPalette(TQKavritDocument& document) override;
    void documentBecameKey(TQKavritDocument& document) override;
    void resignDocument(TQKavritDocument& document) override;
    void registerDocument(TQKavritDocument& document) override;
    void registerFrontClient(TQKavritDocument& document) override;
    void showLockedStyleSetAlert() override;
    // A just-made style in a Create session of its editor.
    bool editStyle(TQStyle& style, TQStyleSet& styleSet) override;
    void updateMenus() override;
};

// Binds TQKavritDocumentManagers::hook() to the shell's managers.
void bindShellDocumentManagers();

}  // namespace kavrit
