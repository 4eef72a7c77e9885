#pragma once
// The global style sets: loaded from the support folder's "Style Sets" (one ".sset" file a set,
// TQStyleSetFile.h) in the collator's case-insensitive order of their names, stored back after
// every change, the factory default set, the sets looked up by ID and name, the open documents,
// the style-set part of the Styles menu for the front client, and the relay of the sets'
// containment changes as the manager's own notices (posts: the style popups below observe them).
// The list and the open documents changing are the manager's signals.
//
// Loading: a file is named by its set (a set stored under another name takes the file's); a file
// whose data does not decode is logged ("unable to load style set from data: NAME, disabling
// style set") and moved to "Style Sets (Disabled)" once the folder is read; a file with no data of
// versions 1-5 (a later version alone, no property list) is left where it is. Only decoded sets
// are listed. Storing writes every set under its name (a set of an unusable name, or of a name an
// earlier set took, is not written), then deletes the files of sets that were loaded or written
// and are no longer listed under that name; other files stay. A store that fails in part says so
// once, naming each failure; the files it did not write are as they were.
//
// The Styles menu: items 0-3 are the style managers' submenus; from index 4 on the manager builds
// a separator, the caption "Style Sets", one item a valid set (SetStyleSet with the set as sender,
// checked for the front client's set), the front client's set after a separator when it is not
// global ("◆ NAME"), and after a separator "Edit style sets..." (tag 151). Items are enabled by
// the front client's canSetStyleSet (with none, only tag 151), and only while the command chain
// would perform their command. Rebuilt only when marked, when a notifying menu is about to show.
//
// Main thread only. Clients and documents are not retained: one destroyed leaves the lists.

#include "app/services/TQCommands.h"
#include "app/services/TQFrontClient.h"
#include "app/services/TQNotifyingMenu.h"

#include "model/fileformat/TQStyleSetResolver.h"
#include "model/styles/TQStyleSet.h"

#include "platform/foundation/NotificationCenter.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QMenu;

namespace kavrit {

class TQApplicationSupportResourceManager;

inline constexpr int kTQEditStyleSetsMenuItemTag = 151;
// The index of the Styles menu from which the manager owns the items.
inline constexpr int kTQStyleSetMenuFirstIndex = 4;

// The document or editor whose style set the Styles menu shows; its choice arrives as the
// SetStyleSet command with the set as sender.
class TQStyleSetManagerClient : public TQFrontClient {
public:
    virtual Ref<TQStyleSet> getSelectedStyleSet() = 0;
    // Whether the client takes another set now.
    virtual bool canSetStyleSet() = 0;
};

struct TQStyleSetManagerOptions {
    // Null: the shared support folder.
    const TQApplicationSupportResourceManager* supportFolder = nullptr;
    // The factory resource, a style-set file of which "StyleSet:5" is read; empty: the program's
    // own (TQProgramFactoryStyleSetResource).
    QByteArray factoryResource;
    // Shows a store that failed, once a store: the message and a line a failure (an alert when
    // unset).
    std::function<void(const QString& message, const QStringList& failures)> showStoreFailure;
};

// The program's factory resource: the style model's default styles, one of each kind, as the set
// "Default" of a style-set file.
QByteArray TQProgramFactoryStyleSetResource();

class TQStyleSetManager final : public QObject, public TQNotifyingMenuClient, public TQStyleSetResolver {
    Q_OBJECT
public:
    explicit TQStyleSetManager(TQStyleSetManagerOptions options = {});
    ~TQStyleSetManager() override;
    TQStyleSetManager(const TQStyleSetManager&) = delete;
    TQStyleSetManager& operator=(const TQStyleSetManager&) = delete;

    // The application's manager over the shared support folder, made and loaded on first use.
    static TQStyleSetManager& sharedManager();
    // Null while the shared manager is not made.
    static TQStyleSetManager* sharedManagerIfMade();

    // The two alerts titled "Locked style set": of a set, and of a style of a locked set.
    static void showLockedStyleSetAlert();
    static void showLockedStyleAlert();

    // ---- The sets
    void loadStyleSets();
    // False when some set was not written or some file not deleted (shown once). A set whose file
    // holds what it would write (as this manager read or wrote it) is not written again.
    bool storeStyleSets();
    // How many stores ran: a caller that changed the sets stores only when nothing else did.
    std::uint64_t storeCount() const { return storeCount_; }
    const std::vector<Ref<TQStyleSet>>& styleSets() const { return styleSets_; }
    // Replaces the list, marks the menu for rebuilding and tells styleSetListChanged; stores nothing.
    void setStyleSetArray(std::vector<Ref<TQStyleSet>> sets);
    // Whether that very object is listed.
    bool containsStyleSet(const TQStyleSet* set) const;
    // The first set of the name (exact).
    Ref<TQStyleSet> styleSetNamed(const QString& name) const;
    // The first of the name; none and mustReturn: the default set.
    Ref<TQStyleSet> styleSetWithNameMustReturn(const QString& name, bool mustReturn);
    Ref<TQStyleSet> styleSetWithID(const QString& styleSetID) const override;
    Ref<TQStyleSet> firstValidSet() const;
    // The factory set, decoded once (every style and the set a new ID), the same object after.
    Ref<TQStyleSet> getDefaultStyleSet() const;
    Ref<TQStyleSet> defaultStyleSet() const override;

    // ---- Documents (a document destroyed is unregistered)
    void registerDocument(TQStyleSetManagerClient* document);
    void unregisterDocument(TQStyleSetManagerClient* document);
    const std::vector<TQStyleSetManagerClient*>& openDocuments() const { return openDocuments_; }

    // ---- The front client (one at a time; null registers none)
    void registerFrontClient(TQStyleSetManagerClient* client);
    void resignFrontClient(TQStyleSetManagerClient* client);
    void adjustForClient(TQStyleSetManagerClient* client);
    TQStyleSetManagerClient* frontClient() const { return frontClient_; }

    // ---- Several changes stored once and announced once a kind (character, paragraph, list,
    // section, page, note); an end without its start logs "TQStyleSetManager: Ilegal modification
    // nesting" on the console and does nothing.
    void startModification();
    void endModification();

    // ---- The Styles menu
    void setStylesMenu(QMenu* menu);
    QMenu* stylesMenu() const { return stylesMenu_; }
    // The chain the items perform through and are validated by; null: none.
    void setCommandChain(const TQResponderChain* chain) { chain_ = chain; }
    void buildStyleSetMenu(const TQStyleSet* extraSet, QMenu& menu);
    void adjustStyleSetsMenu(QMenu& menu, const TQStyleSet* selectedSet, bool enableItems);
    void disableStyleSetsMenu(QMenu& menu);
    void notifyingMenuClientUpdate() override;

signals:
    void styleSetListChanged();
    void documentRegistered();
    void documentUnregistered();

private:
    const TQApplicationSupportResourceManager& support() const;
    void styleSetChanged(std::size_t kind);
    void reportStoreFailures(const QStringList& failures) const;
    void validateItems(QMenu& menu) const;
    void removeOwnItems(QMenu& menu);

    TQStyleSetManagerOptions options_;
    std::vector<Ref<TQStyleSet>> styleSets_;
    // The names of the files this manager read or wrote: the only ones a store deletes.
    QSet<QString> ownFiles_;
    // The digest of the data each of those files holds, where known.
    QHash<QString, QByteArray> storedDigests_;
    std::uint64_t storeCount_ = 0;
    TQStyleSetManagerClient* frontClient_ = nullptr;
    // The clients as the front-client base, which tells of their destruction.
    TQFrontClient* frontClientKey_ = nullptr;
    std::vector<TQStyleSetManagerClient*> openDocuments_;
    std::vector<TQFrontClient*> documentKeys_;
    // The watches of the front client's and each open document's going away.
    QMetaObject::Connection frontClientWatch_;
    std::vector<QMetaObject::Connection> documentWatches_;
    bool needToRebuildMenu_ = true;
    bool needToAdjustMenu_ = true;
    // The front client's set shown after the global ones when the menu was built.
    const TQStyleSet* builtExtraSet_ = nullptr;
    std::int64_t modificationNesting_ = 0;
    std::array<bool, 6> changed_{};
    mutable Ref<TQStyleSet> defaultFallbackSet_;
    QPointer<QMenu> stylesMenu_;
    const TQResponderChain* chain_ = nullptr;
    ObserverToken observers_;
};

}  // namespace kavrit
