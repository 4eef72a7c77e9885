/*
 * Keeps the notes menu in step with the front client. A change of front client, or a request from
 * it, leads to rebuild(), which refills the menu and then enables the stream items. The menu's
 * show and hide signals run validate() again, so those items can be grey only while the menu is
 * open. Items are found by their command and not through stored pointers, so a rebuild leaves no
 * stale list behind.
 */
#include "app/window/TQNoteManager.h"

#include "app/window/WindowTr.h"

#include "app/services/TQCommands.h"

#include <QMenu>

namespace kavrit {

TQNoteManager& TQNoteManager::sharedManager() {
    // Never deleted, so it does not depend on the order in which statics are destroyed at exit.
    static TQNoteManager* shared = new TQNoteManager;
    return *shared;
}

void TQNoteManager::registerFrontClient(TQNoteManagerClient* client) {
    if (client == front_) return;
    front_ = client;
    rebuild();
}

void TQNoteManager::resignFrontClient(TQNoteManagerClient* client) {
    if (client != front_) return;
    front_ = nullptr;
    rebuild();
}

void TQNoteManager::adjustForClient(TQNoteManagerClient* client) {
    if (client == front_) rebuild();
}

void TQNoteManager::setNoteMenu(QMenu* menu) {
    // Without this a menu given before would go on triggering validate(), and the same menu given
    // twice would trigger it twice.
    if (menu_) disconnect(menu_, nullptr, this, nullptr);
    menu_ = menu;
    if (!menu_) return;
    // Judged when the menu shows; enabled again when it hides, so that a key is judged by the
    // client when it is pressed.
    connect(menu_, &QMenu::aboutToShow, this, [this] { validate(true); });
    connect(menu_, &QMenu::aboutToHide, this, [this] { validate(false); });
    rebuild();
}

QList<QAction*> TQNoteManager::noteItems() const {
    QList<QAction*> items;
    if (menu_)
        for (QAction* item : menu_->actions())
            if (TQCommandRegistry::commandOfAction(item) == TQCommandId::InsertNoteForStream) items << item;
    return items;
}

QKeySequence TQNoteManager::keyForStream(const TQNoteStream& stream) {
    const QString key = stream.shortcut().trimmed().toLower();
    if (key.size() != 1) return {};
    // A shortcut of " N " gives "Ctrl+Alt+n"; an empty or longer one gives no key.
    return QKeySequence(QStringLiteral("Ctrl+Alt+%1").arg(key));
}

void TQNoteManager::buildMenuForClient(QMenu& menu, TQNoteManagerClient* client) {
    const bool enabled = client && client->editingEnabled() && client->canInsertNotes();
    menu.clear();
    if (!client) {
        QAction* edit = menu.addAction(WindowTr::tr("Edit note attributes..."));
        edit->setEnabled(false);
        return;
    }
    for (const Ref<TQNoteStream>& stream : client->getNoteStreams()) {
        if (!stream) continue;
        QString title = stream->name();
        // Qt reads a single & as a mnemonic mark, so "Q&A" must be passed as "Q&&A".
        QAction* item = menu.addAction(title.replace(u'&', QStringLiteral("&&")));
        item->setShortcut(keyForStream(*stream));
        item->setShortcutContext(Qt::WindowShortcut);
        item->setEnabled(enabled);
        TQSetActionCommand(*item, TQCommandId::InsertNoteForStream);
        // The stream is kept alive by the captured reference, the client is not. The connection
        // ends with the item, which clear() deletes.
        QObject::connect(item, &QAction::triggered, item, [client, stream] { client->insertNoteForStream(stream); });
    }
    menu.addSeparator();
    QAction* edit = menu.addAction(WindowTr::tr("Edit note attributes..."));
    TQSetActionCommand(*edit, TQCommandId::EditNoteStreams);
    QObject::connect(edit, &QAction::triggered, edit, [client] { client->editNoteStreams(); });
}

void TQNoteManager::rebuild() {
    if (!menu_) return;
    ++rebuilds_;
    buildMenuForClient(*menu_, front_);
    // Undoes the enabled state just set from the client, because Qt does not fire the shortcut of
    // a disabled action.
    validate(false);
}

void TQNoteManager::validate(bool judge) {
    if (!menu_ || !front_) return;
    const bool enabled = !judge || (front_->editingEnabled() && front_->canInsertNotes());
    for (QAction* item : noteItems()) item->setEnabled(enabled);
}

}  // namespace kavrit
