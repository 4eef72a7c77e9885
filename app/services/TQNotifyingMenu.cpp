#include "app/services/TQNotifyingMenu.h"

#include "app/services/TQCommands.h"

#include <algorithm>
#include <vector>

namespace kavrit {

namespace {

std::vector<TQNotifyingMenuClient*>& clients() {
    static std::vector<TQNotifyingMenuClient*> list;
    return list;
}

}  // namespace

TQNotifyingMenu::TQNotifyingMenu(const QString& title, TQCommandRegistry* registry, QWidget* parent)
    : QMenu(title, parent) {
    // Connected first, so the clients rebuild before the registry validates.
    connect(this, &QMenu::aboutToShow, this, [] { sendNotification(); });
    if (registry) registry->attachMenu(this);
}

void TQNotifyingMenu::addClient(TQNotifyingMenuClient* client) {
    if (client && std::find(clients().begin(), clients().end(), client) == clients().end()) clients().push_back(client);
}

void TQNotifyingMenu::removeClient(TQNotifyingMenuClient* client) { std::erase(clients(), client); }

void TQNotifyingMenu::sendNotification() {
    // A copy: a client may add or remove clients while it rebuilds.
    const std::vector<TQNotifyingMenuClient*> current = clients();
    for (TQNotifyingMenuClient* client : current)
        if (std::find(clients().begin(), clients().end(), client) != clients().end())
            client->notifyingMenuClientUpdate();
}

}  // namespace kavrit
