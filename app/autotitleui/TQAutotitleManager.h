#pragma once
// The insert-autotitle menus: the shared manager fills the Insert menu's autotitle submenu (and,
// asked, the toolbar's and contextual menu's) for the front client, the document or rich-text
// field whose setup they show. One item a named structure flow, then after a separator one a tag
// flow (levels with a second flow only), then a separator and "Edit title flows...". Flow items
// are enabled when the client's editing is and a flow of their kind may be inserted; the edit item
// as the client says. Without a client the menu holds one disabled "Edit title flows...". Clients
// are not retained: each resigns before it goes. Main thread only.

#include "model/content/TQAutotitleSetup.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

namespace kavrit {

class TQAutotitleManagerClient {
public:
    virtual ~TQAutotitleManagerClient() = default;
    virtual const TQAutotitleSetup* autotitleSetup() const = 0;
    virtual bool canInsertAutotitleWithSpec(TQAutotitleFlowSpec spec) const = 0;
    virtual bool canEditAutotitleFlows() const = 0;
    virtual bool editingEnabled() const = 0;
    // Inserts an autotitle of the flow (one of the client's setup) at the selection.
    virtual void insertAutomaticNumber(const Ref<TQAutotitleFlow>& flow) = 0;
    // Opens the setup sheet, or beeps.
    virtual void editAutotitleFlows() = 0;
};

class TQAutotitleManager final : public QObject {
    Q_OBJECT
public:
    static TQAutotitleManager& sharedManager();

    // A client other than the front one becomes it, and the menu is rebuilt for it.
    void registerFrontClient(TQAutotitleManagerClient* client);
    // Only the front client resigns: the menu is rebuilt without one.
    void resignFrontClient(TQAutotitleManagerClient* client);
    // Rebuilds the menu when the client (null included) is the front one.
    void adjustForClient(TQAutotitleManagerClient* client);
    TQAutotitleManagerClient* frontClient() const { return front_; }

    // The application's submenu (numberMenu), rebuilt for the front client and each time it is
    // about to show; null forgets it.
    void setNumberMenu(QMenu* menu);
    QMenu* numberMenu() const { return menu_; }
    // Fills the menu for the front client (the toolbar's popup, the contextual submenu).
    void buildInsertAutotitleMenuInMenu(QMenu& menu);
    // Fills the menu for the client (null: the client-less form); its items act on the client.
    static void buildMenuForClient(QMenu& menu, TQAutotitleManagerClient* client);

private:
    TQAutotitleManagerClient* front_ = nullptr;
    QPointer<QMenu> menu_;
};

}  // namespace kavrit
