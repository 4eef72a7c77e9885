#pragma once
// The front-client managers that the attribute editors register with: for each family an
// attributes manager (its palette) and a style manager, and the text-language manager. The
// clients are the attribute editors themselves. The application binds the managers once at
// start-up through TQAttributesUIManagersHook (the palettes' registries); without a binding the
// editors tell nobody. Tests install recording managers with a ScopedHook.
//
// Main thread only.

#include "platform/foundation/Hook.h"

namespace kavrit {

class TQAttributesEditor;
class TQTextLanguage;

class TQAttributesUIManager {
public:
    virtual ~TQAttributesUIManager() = default;
    // Null registers no client (the blocker of a family whose manager takes none).
    virtual void registerFrontClient(TQAttributesEditor* client) = 0;
    // A client that is not the front client is ignored.
    virtual void resignFrontClient(TQAttributesEditor& client) = 0;
    virtual void adjustForClient(TQAttributesEditor& client) = 0;
};

class TQStyleUIManager {
public:
    virtual ~TQStyleUIManager() = default;
    virtual void registerFrontClient(TQAttributesEditor* client) = 0;
    virtual void resignFrontClient(TQAttributesEditor& client) = 0;
    virtual void privateStylesChanged(TQAttributesEditor& client) = 0;
    virtual void selectedStylesChanged(TQAttributesEditor& client) = 0;
};

class TQTextLanguageUIManager {
public:
    virtual ~TQTextLanguageUIManager() = default;
    // Switches the keyboard's input method when keyboard synchronisation is on.
    virtual void setCurrentInputLanguage(const TQTextLanguage& language) = 0;
};

// The managers of one family; either may be absent.
struct TQAttributesUIFamilyManagers {
    TQAttributesUIManager* attributes = nullptr;
    TQStyleUIManager* styles = nullptr;
};

struct TQAttributesUIManagers {
    TQAttributesUIFamilyManagers character, paragraph, list, section, page;
    TQTextLanguageUIManager* textLanguage = nullptr;
};

Hook<TQAttributesUIManagers>& TQAttributesUIManagersHook();

}  // namespace kavrit
