#pragma once
// The style managers: one a kind the user applies (character, paragraph, page, section, list),
// each following the front client of its kind, the attribute editor that has the focus
// (editing's TQStyleUIManager, bound at start-up), and keeping its menu of the Styles menu in step.
//
// Front clients: the character manager keeps a stack (the last registered is in front, resigning
// it gives the front back to the one below); the others keep one client, none after it resigns.
// A blocker (a client whose isBlocker answers true, pushed while a modal editor runs) shows the
// factory set's styles, every item disabled; null registered leaves the single-client kinds
// without a client, their menus disabled.
//
// A menu lists the null style (when the client offers one) and a separator, then the styles of
// the client's set (a style named "-" a separator; character styles keyed Ctrl with their
// shortcut, paragraph styles Ctrl+Alt), the client's private styles after a separator, and after
// a separator the save (tag 131), create (132) and edit (133) items. The selected styles are
// checked (mixed when more than one), an overridden one titled "NAME+"; without a name to save to
// (or the right to edit styles) the save item reads "Save changes to style" (page and section:
// "Save changes to Style") disabled. An item performs its command through the command chain with
// its style as sender and is enabled only while the chain would perform it; the edit item is the
// manager's own and is enabled only while the style editors are there. Menus are built again only
// when marked (registration, resignation, private styles, containment changes) and checked again
// when the selection changes, when a notifying menu is about to show, and at once when a client
// registers (page and section: only while their menu is disabled).
//
// Style editors: one editor a style at a time, made by the editor factory (the style editors of
// a later part); a save posts TQStylesHasBeenModifiedNotification once, a cancel nothing, and
// either way the editor is dropped.
//
// Main thread only. Clients are not retained: a client resigns before it goes.

#include "app/services/TQCommands.h"
#include "app/services/TQNotifyingMenu.h"

#include "editing/TQAttributesEditor.h"
#include "editing/TQAttributesUIManagers.h"

#include "model/styles/TQStyleSet.h"

#include <QKeySequence>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace kavrit {

class TQAutotitleSetup;
class TQStyleEnvironment;

enum class TQStyleMenuKind { character, paragraph, page, section, list };

inline constexpr int kTQSaveStyleChangesMenuItemTag = 131;
inline constexpr int kTQCreateNewStyleMenuItemTag = 132;
inline constexpr int kTQEditStyleMenuItemTag = 133;

class TQStyleEditor;

// What opened an editor hears from it.
class TQStyleEditorOwner {
public:
    virtual ~TQStyleEditorOwner() = default;
    // The session ended: with modified, the edited copy was applied onto the style.
    virtual void styleEditorDidModifyStyle(TQStyleEditor& editor, bool modified) = 0;
    virtual void styleEditorJumpToAdjacentStyle(TQStyleEditor&, bool /*next*/) {}
    virtual bool styleEditorCanJumpToAdjacentStyle(TQStyleEditor&, bool /*next*/) { return false; }
    virtual bool styleEditorShouldSupportJumpToAdjacentStyle(TQStyleEditor&) { return false; }
};

// A modal editor of one style.
class TQStyleEditor {
public:
    virtual ~TQStyleEditor() = default;
    virtual const TQStyle& originalStyle() const = 0;
    // Runs the modal session; create: of a style being made. Its end is told to the owner; true
    // when it ended with Save or Create.
    virtual bool runEditingSession(bool create) = 0;
};

struct TQStyleEditorRequest {
    Ref<TQStyle> style;
    // Of a character style: the variation edited (null: the base variation).
    ObjectRef variation;
    Ref<TQStyleSet> styleSet;
    TQStyleEditorOwner* owner = nullptr;
};
using TQStyleEditorFactory = std::function<std::shared_ptr<TQStyleEditor>(const TQStyleEditorRequest&)>;

class TQStyleMenuManager final : public QObject,
                                 public TQStyleUIManager,
                                 public TQNotifyingMenuClient,
                                 public TQStyleEditorOwner {
    Q_OBJECT
public:
    explicit TQStyleMenuManager(TQStyleMenuKind kind);
    ~TQStyleMenuManager() override;
    TQStyleMenuManager(const TQStyleMenuManager&) = delete;
    TQStyleMenuManager& operator=(const TQStyleMenuManager&) = delete;

    // The application's manager of the kind, made on first use; its factory set is the shared
    // style-set manager's.
    static TQStyleMenuManager& shared(TQStyleMenuKind kind);
    // The shared managers of the five families, as editing's managers take them.
    static TQAttributesUIManagers sharedUIManagers();

    // The kinds' differences (TQStyleManagers.cpp).
    struct Shown;

    TQStyleMenuKind kind() const { return kind_; }
    // The menu the manager fills whole (none for the list kind); not owned.
    void setMenu(QMenu* menu);
    QMenu* menu() const { return menu_; }
    void setCommandChain(const TQResponderChain* chain) { chain_ = chain; }
    // The set shown without a client or for a blocker.
    void setDefaultStyleSet(std::function<Ref<TQStyleSet>()> defaultStyleSet);
    void setEditorFactory(TQStyleEditorFactory factory) { editorFactory_ = std::move(factory); }
    const TQResponderChain* commandChain() const { return chain_; }
    // The set a list shows: the front client's, else the default set.
    Ref<TQStyleSet> shownStyleSetOfFrontClient() const;

    // ---- TQStyleUIManager
    void registerFrontClient(TQAttributesEditor* client) override;
    void resignFrontClient(TQAttributesEditor& client) override;
    void privateStylesChanged(TQAttributesEditor& client) override;
    void selectedStylesChanged(TQAttributesEditor& client) override;
    TQAttributesEditor* frontClient() const { return clients_.empty() ? nullptr : clients_.back(); }

    // ---- The menu
    void notifyingMenuClientUpdate() override;
    // The same items for the front client in another menu (the document's contextual menu), checked.
    void buildStyleMenuInMenu(QMenu& menu);
    // Whether the last update showed the menu for a client.
    bool menuActive() const { return menuActive_; }

    // ---- Style editors
    // The open editor of that very style; else, with create, a new one (null without a factory).
    std::shared_ptr<TQStyleEditor> styleEditorForStyle(TQStyle& style, ObjectRef variation, TQStyleSet& styleSet,
                                                       bool create);
    // The edit item's action: the editor of the first selected style (page and section: the
    // item's style, the first selected without one) in the front client's set, run for an
    // existing style.
    void editStyle(const ObjectRef& itemStyle);
    void styleEditorDidModifyStyle(TQStyleEditor& editor, bool modified) override;

signals:
    // What a style list palette hears: the front client or its styles changed, or only its
    // selection.
    void frontStylesChanged();
    void frontSelectionChanged();

private:
    Ref<TQStyleSet> shownStyleSet(TQStyleUIClient* client) const;
    void update(bool force);
    void buildMenu(QMenu& menu, const TQStyleSet& set, const TQStyleArray& privateStyles, const QString& nullName);
    void checkMenu(QMenu& menu, const TQStyleSet& set, TQStyleUIClient& client);
    void disableMenu(QMenu& menu);
    QAction* addStyleItem(QMenu& menu, const TQStyle& style, const TQStyleSet& set, bool keyed);
    void clearMenu(QMenu& menu);

    TQStyleMenuKind kind_;
    // The character kind's stack; at most one client for the others.
    std::vector<TQAttributesEditor*> clients_;
    bool needToRebuildMenu_ = true;
    bool needToAdjustMenu_ = false;
    bool menuActive_ = false;
    QPointer<QMenu> menu_;
    const TQResponderChain* chain_ = nullptr;
    std::function<Ref<TQStyleSet>()> defaultStyleSet_;
    TQStyleEditorFactory editorFactory_;
    std::vector<std::shared_ptr<TQStyleEditor>> editors_;
    std::vector<std::shared_ptr<TQStyleEditor>> retired_;
};

}  // namespace kavrit
