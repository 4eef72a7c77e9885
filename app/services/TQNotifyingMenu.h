#pragma once
// A menu that lets the managers rebuild their menus (style lists, markers, autotitle items) just
// in time: before any notifying menu shows, every client is told, in the order they were added;
// then the menu's command actions are validated (when a command registry is given). Clients are
// not retained and remove themselves before they go away. Main thread only.

#include <QMenu>

namespace kavrit {

class TQCommandRegistry;

class TQNotifyingMenuClient {
public:
    virtual ~TQNotifyingMenuClient() = default;
    virtual void notifyingMenuClientUpdate() = 0;
};

class TQNotifyingMenu : public QMenu {
    Q_OBJECT
public:
    explicit TQNotifyingMenu(const QString& title, TQCommandRegistry* registry = nullptr, QWidget* parent = nullptr);

    static void addClient(TQNotifyingMenuClient* client);
    static void removeClient(TQNotifyingMenuClient* client);
    static void sendNotification();
};

}  // namespace kavrit
