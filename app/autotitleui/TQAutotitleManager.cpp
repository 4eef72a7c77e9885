/*
 * Keeps track of one front client and rebuilds a menu of title flows from that client's setup and
 * permissions. Registering, resigning and the menu's own aboutToShow signal all lead to the same
 * static builder, which empties the menu and fills it afresh. Triggered items call back into the
 * client they were built for, held as a plain pointer.
 */
#include "app/autotitleui/TQAutotitleManager.h"

#include "app/autotitleui/AutotitleUITr.h"

#include "app/services/TQCommands.h"

#include <QAction>
#include <QMenu>

namespace kavrit {

TQAutotitleManager& TQAutotitleManager::sharedManager() {
    // Created at the first call and never deleted, so no destructor runs at program exit.
    static TQAutotitleManager* shared = new TQAutotitleManager;
    return *shared;
}

void TQAutotitleManager::registerFrontClient(TQAutotitleManagerClient* client) {
    if (client == front_) return;
    // Set before adjustForClient, which ignores a client that is not the front one.
    front_ = client;
    adjustForClient(client);
}

void TQAutotitleManager::resignFrontClient(TQAutotitleManagerClient* client) {
    // A late resignation is harmless: if A registers, then B, and A resigns afterwards, B stays in
    // front.
    if (client != front_) return;
    front_ = nullptr;
    adjustForClient(nullptr);
}

void TQAutotitleManager::adjustForClient(TQAutotitleManagerClient* client) {
    if (client != front_ || !menu_) return;
    buildMenuForClient(*menu_, front_);
}

void TQAutotitleManager::setNumberMenu(QMenu* menu) {
    // Cuts the old menu's aboutToShow connection; setting the same menu twice would otherwise
    // rebuild it twice at each showing.
    if (menu_) disconnect(menu_, nullptr, this, nullptr);
    menu_ = menu;
    if (!menu_) return;
    buildMenuForClient(*menu_, front_);
    // Built again as it shows, so that its items are enabled as the client is now.
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        if (menu_) buildMenuForClient(*menu_, front_);
    });
}

void TQAutotitleManager::buildInsertAutotitleMenuInMenu(QMenu& menu) { buildMenuForClient(menu, front_); }

void TQAutotitleManager::buildMenuForClient(QMenu& menu, TQAutotitleManagerClient* client) {
    // Deleted later: the item being triggered may be the one whose action rebuilds the menu.
    for (QAction* old : menu.actions()) {
        menu.removeAction(old);
        // Actions owned by something else are only taken out of the menu, not deleted.
        if (old->parent() == &menu) old->deleteLater();
    }
    const QString editTitle = AutotitleUITr::tr("Edit title flows...");
    if (!client || !client->autotitleSetup()) {
        menu.addAction(editTitle)->setEnabled(false);
        return;
    }
    // Asked once for each kind, with level 0 standing for all levels: index 0 for structure flows,
    // index 1 for tag flows.
    const bool structureAllowed = client->canInsertAutotitleWithSpec({0, 0});
    const bool tagAllowed = client->canInsertAutotitleWithSpec({0, 1});
    const bool editFlows = client->canEditAutotitleFlows();
    const bool editing = client->editingEnabled();
    const std::vector<TQAutotitleFlows>& levels = client->autotitleSetup()->levels();

    // The items carry their flow: the menu outlives no setup change (it is rebuilt on each).
    const auto addFlowItem = [&menu, client](const Ref<TQAutotitleFlow>& flow, bool enabled) {
        QString title = flow->name();
        // Qt reads a single ampersand as a shortcut mark, so "Q&A" is passed as "Q&&A" to show as
        // written.
        QAction* item = menu.addAction(title.replace(u'&', QStringLiteral("&&")));
        TQSetActionCommand(*item, TQCommandId::InsertAutomaticNumber);
        item->setEnabled(enabled);
        // The item is the connection's context, so the connection and its reference to the flow
        // end with the item.
        QObject::connect(item, &QAction::triggered, item, [client, flow] { client->insertAutomaticNumber(flow); });
    };
    bool anyTagFlow = false;
    for (const TQAutotitleFlows& flows : levels) {
        if (flows.size() >= 2) anyTagFlow = true;
        // Levels that are empty or whose first flow is null or unnamed get no item here.
        if (!flows.empty() && flows.front() && !flows.front()->name().isEmpty())
            addFlowItem(flows.front(), editing && structureAllowed);
    }
    if (anyTagFlow) {
        menu.addSeparator();
        for (const TQAutotitleFlows& flows : levels)
            for (std::size_t i = 1; i < flows.size(); ++i)
                if (flows[i]) addFlowItem(flows[i], editing && tagAllowed);
    }
    menu.addSeparator();
    QAction* edit = menu.addAction(editTitle);
    TQSetActionCommand(*edit, TQCommandId::EditAutotitleFlows);
    // Depends on canEditAutotitleFlows alone, not on editingEnabled.
    edit->setEnabled(editFlows);
    QObject::connect(edit, &QAction::triggered, edit, [client] { client->editAutotitleFlows(); });
}

}  // namespace kavrit
