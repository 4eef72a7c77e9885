#pragma once
// The front-client registries of the attribute palettes: one stack of registered clients for each
// of the character, paragraph, page and table palettes, oldest first, the front client last. The
// stacks hold their clients without owning them; a client destroyed without resigning is dropped
// as if it had resigned. Each palette connects to the signals of its stack's family: the front
// client changed, the front client asked to be shown again. The attribute editors reach the stacks through
// editing's TQAttributesUIManagersHook, which bindAttributesUIRegistryHooks binds at start-up.
// Main thread only.
#include "app/services/TQCharacterAttributesUIClient.h"

#include <QObject>

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace kavrit {

class TQAttributesEditor;
struct TQAttributesUIManagers;

enum class TQFrontClientFamily { Character, Paragraph, Page, Table };

class TQAttributesUIRegistry : public QObject {
    Q_OBJECT
public:
    TQAttributesUIRegistry();
    ~TQAttributesUIRegistry() override;
    TQAttributesUIRegistry(const TQAttributesUIRegistry&) = delete;
    TQAttributesUIRegistry& operator=(const TQAttributesUIRegistry&) = delete;
    static TQAttributesUIRegistry& shared();

    // The character, paragraph and page stacks hold clients of their kind only.
    // Makes the client the front client; nothing when it already is. Null registers nothing.
    void registerFrontClient(TQFrontClientFamily family, TQFrontClient* client);
    // Takes the client off its stack; only a change of the front client is told.
    void resignFrontClient(TQFrontClientFamily family, TQFrontClient* client);
    // Told only for the front client (null matches an empty stack).
    void adjustForClient(TQFrontClientFamily family, TQFrontClient* client);
    TQFrontClient* frontClient(TQFrontClientFamily family) const;
    // Oldest first.
    const std::vector<TQFrontClient*>& clients(TQFrontClientFamily family) const;

    // The attribute editors of document text as front clients: the character, paragraph and page
    // editors as TQCharacterAttributesUIClient, TQParagraphAttributesUIClient and
    // TQPageAttributesUIClient.
    TQAttributesUIManagers editorManagers();
    // The client standing for a registered editor; null when it is not registered.
    TQFrontClient* clientForEditor(const TQAttributesEditor& editor) const;

    // Connects the family's two signals, while the context lives, to changed(front) and
    // adjust(front).
    template <class Changed, class Adjust>
    void connectFamily(TQFrontClientFamily family, const QObject* context, Changed changed, Adjust adjust) {
        connect(this, &TQAttributesUIRegistry::frontClientChanged, context,
                [family, changed](TQFrontClientFamily told, TQFrontClient* front) {
                    if (told == family) changed(front);
                });
        connect(this, &TQAttributesUIRegistry::frontClientAdjustRequested, context,
                [family, adjust](TQFrontClientFamily told, TQFrontClient* front) {
                    if (told == family) adjust(front);
                });
    }

signals:
    // The family's front client changed (null for an empty stack).
    void frontClientChanged(TQFrontClientFamily family, TQFrontClient* front);
    // The family's front client (null for an empty stack) asked to be shown again.
    void frontClientAdjustRequested(TQFrontClientFamily family, TQFrontClient* front);

private:
    class EditorManager;
    struct Stack {
        std::vector<TQFrontClient*> clients;
        // The watch of each client's going away.
        std::map<TQFrontClient*, QMetaObject::Connection> watches;
    };
    TQFrontClientFamily familyOf(const Stack& s) const { return static_cast<TQFrontClientFamily>(&s - stacks_.data()); }
    Stack& stack(TQFrontClientFamily family) { return stacks_[static_cast<std::size_t>(family)]; }
    const Stack& stack(TQFrontClientFamily family) const { return stacks_[static_cast<std::size_t>(family)]; }
    // Removes the client; tells the observer when it was the front client.
    void remove(Stack& stack, TQFrontClient* client);

    std::array<Stack, 4> stacks_;
    std::array<std::unique_ptr<EditorManager>, 3> editorManagers_;
};

// Binds editing's TQAttributesUIManagersHook to the shared registry's editor managers, the style
// managers of each family given (the style interface's), the attributes managers given for the
// families the registry has no stack for (the list and section palettes) and the shared text
// language manager; before start-up finishes.
void bindAttributesUIRegistryHooks(const TQAttributesUIManagers& styleManagers);

}  // namespace kavrit
