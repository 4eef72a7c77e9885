#include "app/window/TQNoteManager.h"

#include "app/services/TQCommands.h"

#include <QMenu>

namespace kavrit {

TQNoteManager& TQNoteManager::sharedManager() {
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
    for (const QPointer<QAction>& item : items_) delete item.data();
    items_.clear();
    delete separator_.data();
    if (menu_) disconnect(menu_, nullptr, this, nullptr);
    menu_ = menu;
    if (!menu_) return;
    separator_ = menu_->addSeparator();
    // Judged when the menu shows; enabled again when it hides, so that a key is judged by the
    // client when it is pressed.
    connect(menu_, &QMenu::aboutToShow, this, [this] { validate(); });
    connect(menu_, &QMenu::aboutToHide, this, [this] {
        for (const QPointer<QAction>& item : items_)
            if (item) item->setEnabled(true);
    });
    rebuild();
}

QList<QAction*> TQNoteManager::noteItems() const {
    QList<QAction*> items;
    for (const QPointer<QAction>& item : items_)
        if (item) items << item.data();
    return items;
}

QKeySequence TQNoteManager::keyForStream(const TQNoteStream& stream) {
    const QString key = stream.shortcut().trimmed().toLower();
    if (key.size() != 1) return {};
    return QKeySequence(QStringLiteral("Ctrl+Alt+%1").arg(key));
}

void TQNoteManager::rebuild() {
    for (const QPointer<QAction>& item : items_) delete item.data();
    items_.clear();
    if (!menu_ || !separator_ || !front_) return;
    // After the section's separator, before what follows it.
    const QList<QAction*> actions = menu_->actions();
    const qsizetype at = actions.indexOf(separator_.data());
    QAction* before = at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr;
    for (const Ref<TQNoteStream>& stream : front_->getNoteStreams()) {
        if (!stream) continue;
        QString title = stream->name();
        auto* item = new QAction(title.replace(u'&', QStringLiteral("&&")), menu_);
        item->setShortcut(keyForStream(*stream));
        item->setShortcutContext(Qt::WindowShortcut);
        TQSetActionCommand(*item, TQCommandId::InsertNoteForStream);
        connect(item, &QAction::triggered, this, [this, stream] {
            if (front_) front_->insertNoteForStream(stream);
        });
        menu_->insertAction(before, item);
        items_.emplace_back(item);
    }
}

void TQNoteManager::validate() {
    const bool enabled = front_ && front_->editingEnabled() && front_->canInsertNotes();
    for (const QPointer<QAction>& item : items_)
        if (item) item->setEnabled(enabled);
}

}  // namespace kavrit
