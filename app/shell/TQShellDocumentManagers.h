#pragma once
// The application-wide managers and palettes as the documents reach them
// (TQKavritDocumentManagers): the statistics palette and the note manager follow the document
// whose window is key and are told when its counts or its note streams change. Bound once at
// start-up (bindKavritShellHooks). Main thread only.

#include "app/window/TQKavritDocumentHost.h"

namespace kavrit {

class TQShellDocumentManagers final : public TQKavritDocumentManagers {
public:
    void adjustNoteManager(TQKavritDocument& document) override;
    void adjustStatisticsPalette(TQKavritDocument& document) override;
    void documentBecameKey(TQKavritDocument& document) override;
    void resignDocument(TQKavritDocument& document) override;
};

// Binds TQKavritDocumentManagers::hook() to the shell's managers.
void bindShellDocumentManagers();

}  // namespace kavrit
