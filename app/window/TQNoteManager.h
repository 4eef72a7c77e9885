#pragma once
// The notes menu: one item a note stream of the front client (the document whose window is key),
// titled with the stream's name and keyed Ctrl+Alt with the stream's shortcut letter, which
// inserts a note of that stream at the selection (or moves the note being edited to it), then
// "Edit note attributes...", which opens the client's note streams sheet. Without a client the
// menu holds only that item, disabled. The manager owns the whole of the menu it is given (the
// application's Notes menu) and rebuilds it whenever the front client changes or asks; the same
// items fill the menus clients ask for (the toolbar's note menu, the contextual Note submenu).
// While the application's menu shows, the stream items are enabled when the client can edit and
// insert a note; otherwise a key is the client's to judge (it beeps when it cannot). Main thread
// only; clients are not retained (each resigns before it goes).

#include "model/content/TQNoteStream.h"

#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>

#include <vector>

class QMenu;

namespace kavrit {

class TQNoteManagerClient {
public:
    virtual ~TQNoteManagerClient() = default;
    // The client's note streams, in their order.
    virtual std::vector<Ref<TQNoteStream>> getNoteStreams() = 0;
    // Inserts a note of the stream at the selection, moves the edited note to it, or beeps.
    virtual void insertNoteForStream(const Ref<TQNoteStream>& stream) = 0;
    // A note can be inserted now, or the selection is in a note whose stream can change.
    virtual bool canInsertNotes() = 0;
    virtual bool editingEnabled() = 0;
    // Opens the note streams sheet on the client.
    virtual void editNoteStreams() = 0;
};

class TQNoteManager final : public QObject {
    Q_OBJECT
public:
    static TQNoteManager& sharedManager();

    // A client other than the front one becomes it, and the menu is rebuilt for it.
    void registerFrontClient(TQNoteManagerClient* client);
    // Only the front client resigns: the menu is rebuilt without one.
    void resignFrontClient(TQNoteManagerClient* client);
    // Rebuilds the menu when the client (null included) is the front one.
    void adjustForClient(TQNoteManagerClient* client);
    TQNoteManagerClient* frontClient() const { return front_; }

    // The application's notes menu, rebuilt for the front client now; null forgets it.
    void setNoteMenu(QMenu* menu);
    QMenu* noteMenu() const { return menu_; }
    // The stream items of that menu now.
    QList<QAction*> noteItems() const;
    // How often the application's menu was rebuilt.
    int rebuildCount() const { return rebuilds_; }

    // Fills the menu for the front client.
    void buildInsertNoteMenuInMenu(QMenu& menu) { buildMenuForClient(menu, front_); }
    // Empties the menu and fills it for the client (null: the one disabled item), its items
    // enabled as the client answers now.
    static void buildMenuForClient(QMenu& menu, TQNoteManagerClient* client);

    // The stream's key: Ctrl+Alt and its shortcut in lower case; none without a shortcut.
    static QKeySequence keyForStream(const TQNoteStream& stream);

private:
    void rebuild();
    // Enables the stream items of the application's menu as the front client answers (all of
    // them when judge is off, so that their keys reach the client).
    void validate(bool judge);

    TQNoteManagerClient* front_ = nullptr;
    QPointer<QMenu> menu_;
    int rebuilds_ = 0;
};

}  // namespace kavrit
