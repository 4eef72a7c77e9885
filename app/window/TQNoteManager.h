#pragma once
// The notes menu: one item a note stream of the front client (the document whose window is key),
// titled with the stream's name and keyed Ctrl+Alt with the stream's shortcut letter, which
// inserts a note of that stream at the selection (or moves the note being edited to it). The
// manager keeps its items in a section of a menu it is given (the Insert menu), rebuilt whenever
// the front client changes or asks. While the menu shows, the items are enabled when the client
// can edit and insert a note; otherwise a key is the client's to judge (it beeps when it cannot). Main thread only; clients are not retained (each
// resigns before it goes).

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

    // The items go into a section of the menu, after a separator appended now; null forgets it.
    void setNoteMenu(QMenu* menu);
    // The items of the section now (none without a front client).
    QList<QAction*> noteItems() const;

    // The stream's key: Ctrl+Alt and its shortcut in lower case; none without a shortcut.
    static QKeySequence keyForStream(const TQNoteStream& stream);

private:
    void rebuild();
    void validate();

    TQNoteManagerClient* front_ = nullptr;
    QPointer<QMenu> menu_;
    QPointer<QAction> separator_;
    std::vector<QPointer<QAction>> items_;
};

}  // namespace kavrit
