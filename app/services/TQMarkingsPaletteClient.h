#pragma once
// What the markings palette and the Markers menu ask of their front client (the document, the
// rich-text fields, the side panes' filters), and the hook through which clients register with the
// palette. A client that offers the any-marker choice (a filter) ends its selectedMarkings with a
// null entry while that choice is current. Without a binding registering does nothing. Main thread
// only.
#include "app/services/TQFrontClient.h"

#include "platform/foundation/Hook.h"

#include <vector>

namespace kavrit {

class TQMarkerType;

class TQMarkingsPaletteClient : public TQFrontClient {
public:
    virtual bool supportsAnyTextMarker() = 0;
    virtual bool canScanForMarkedText() = 0;
    // The markers in the selection, each once.
    virtual std::vector<const TQMarkerType*> selectedMarkings() = 0;
    // Null for the list's first row ("None" or the any-marker choice).
    virtual void applyMarker(const TQMarkerType* marker) = 0;
    // Null finds text of any marker.
    virtual void findMarkedTextOfType(const TQMarkerType* marker, bool backward) = 0;
    virtual bool editingEnabled() = 0;
};

class TQMarkingsPaletteClients {
public:
    virtual ~TQMarkingsPaletteClients() = default;
    virtual void registerFrontClient(TQMarkingsPaletteClient* client) = 0;
    // Only the front client resigns.
    virtual void resignFrontClient(TQMarkingsPaletteClient* client) = 0;
    // The client's selection may have changed; only the front client is heard.
    virtual void adjustForClient(TQMarkingsPaletteClient* client) = 0;
    virtual TQMarkingsPaletteClient* frontClient() const = 0;

    static TQMarkingsPaletteClients* shared() { return hook().get(); }
    static Hook<TQMarkingsPaletteClients*>& hook() {
        static Hook<TQMarkingsPaletteClients*> hook("TQMarkingsPaletteClients::shared");
        return hook;
    }
};

}  // namespace kavrit
