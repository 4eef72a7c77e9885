/*
 * Keeps a menu of styles in step with whichever attribute editor is in front, and opens editors
 * for those styles. Registrations, resignations and client changes only set marks and emit
 * signals; update() later turns the marks into work, building the items if needed and then either
 * checking them against the client or disabling them all. What differs between the kinds is read
 * from one constant table through shownOfKind, so the methods hold few branches on the kind. Each
 * item carries its style as its object and, if it is a fixed item, a tag, and the checking pass
 * finds items again by these two alone. Editors are listed by the style they edit, from the
 * request that makes them until they report their end.
 */
#include "app/styleui/TQStyleManagers.h"

#include "app/styleui/StyleUITr.h"

#include "app/styleui/TQStyleMenuItems.h"
#include "app/styleui/TQStyleSetManager.h"

#include "app/controls/TQStylePopups.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"

#include "base/Log.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>

#include <algorithm>
#include <array>

namespace kavrit {

// What the kinds do differently.
struct TQStyleMenuManager::Shown {
    // What only a kind with a menu needs. The list kind has none, so code that reads these fields
    // must first know that its kind has a Menu.
    struct Menu {
        // Style items keyed with their shortcut and these modifiers (none: no key).
        Qt::KeyboardModifiers shortcutModifiers;
        // Character items whose style has substituted fonts get a warning icon; addStyleItem reads
        // this before it casts the style.
        bool missingFontImage;
        // The client's right to edit styles counts (character and paragraph); the others may always.
        bool mayEditCounts;
        // A registration updates the menu at once only while it is disabled (page and section).
        bool updateOnlyWhenInactive;
        // The commands of the four sorts of item. The first three go through the command chain,
        // while edit serves for the title and the action's command and the manager runs it itself.
        TQCommandId apply, save, create, edit;
        // The titles are untranslated source texts, marked for extraction in the table and
        // translated each time an item is titled.
        const char* saveTitle;
        const char* createTitle;
        const char* saveWithoutNameTitle;
    };
    // The model's kind, used to pick styles out of a set and to filter containment changes. It is
    // a separate enum from TQStyleMenuKind, so neither may be cast to the other.
    TQStyleKind styleKind;
    // True keeps earlier clients below the front one; false lets each registration replace the
    // client before it.
    bool stack;
    // None for the list kind.
    const Menu* menu;
};

namespace {

using Shown = TQStyleMenuManager::Shown;

// Looks the kind up by its number, so the rows of the table must stand in the order of
// TQStyleMenuKind: page is 2 and must be the third row. A new kind needs a row at its own place
// and a larger array, here and in shared(). The returned reference stays good for the whole run
// because everything it points to is static.
const Shown& shownOfKind(TQStyleMenuKind kind) {
    static const Shown::Menu character = {Qt::ControlModifier,
                                          true,
                                          true,
                                          false,
                                          TQCommandId::SetCharacterStyle,
                                          TQCommandId::SaveCharacterStyleChanges,
                                          TQCommandId::CreateNewCharacterStyle,
                                          TQCommandId::EditCharacterStyle,
                                          QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Save changes to character style"),
                                          QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Create new character style..."),
                                          QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Save changes to style")};
    static const Shown::Menu paragraph = {Qt::ControlModifier | Qt::AltModifier,
                                          false,
                                          true,
                                          false,
                                          TQCommandId::SetParagraphStyle,
                                          TQCommandId::SaveParagraphStyleChanges,
                                          TQCommandId::CreateNewParagraphStyle,
                                          TQCommandId::EditParagraphStyle,
                                          QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Save changes to paragraph style"),
                                          QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Create new paragraph style..."),
                                          QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Save changes to style")};
    static const Shown::Menu page = {Qt::NoModifier,
                                     false,
                                     false,
                                     true,
                                     TQCommandId::SetPageStyle,
                                     TQCommandId::SavePageStyleChanges,
                                     TQCommandId::CreateNewPageStyle,
                                     TQCommandId::EditPageStyle,
                                     QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Save changes to page style"),
                                     QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Create new page style..."),
                                     QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Save changes to Style")};
    static const Shown::Menu section = {Qt::NoModifier,
                                        false,
                                        false,
                                        true,
                                        TQCommandId::SetSectionStyle,
                                        TQCommandId::SaveSectionStyleChanges,
                                        TQCommandId::CreateNewSectionStyle,
                                        TQCommandId::EditSectionStyle,
                                        QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Save changes to section style"),
                                        QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Create new section style..."),
                                        QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Save changes to Style")};
    static const std::array<Shown, 5> table = {{
        {TQStyleKind::Character, true, &character},
        {TQStyleKind::Paragraph, false, &paragraph},
        {TQStyleKind::Page, false, &page},
        {TQStyleKind::Section, false, &section},
        {TQStyleKind::List, false, nullptr},
    }};
    return table[static_cast<std::size_t>(kind)];
}

// The key of a style's one-character shortcut with the modifiers; none without a shortcut.
QKeySequence styleItemKey(const QString& shortcut, Qt::KeyboardModifiers modifiers) {
    // An empty sequence leaves the item without a key. Of a longer shortcut only the first
    // character counts.
    if (shortcut.isEmpty()) return {};
    // Qt's keys of letters are their upper-case codes; an upper-case key would add Shift, the
    // shortcut is taken in lower case.
    const QChar key = shortcut.at(0).toLower().toUpper();
    // With Control, both "b" and "B" become Ctrl+B.
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key.unicode())));
}

// The casts rely on styleKind() telling the true class; the other kinds have no shortcut and give
// an empty string, hence no key.
QString styleShortcut(const TQStyle& style) {
    switch (style.styleKind()) {
    case TQStyleKind::Character: return static_cast<const TQCharacterStyle&>(style).shortcut();
    case TQStyleKind::Paragraph: return static_cast<const TQParagraphStyle&>(style).shortcut();
    default: return {};
    }
}

// Tells a real style from the two other values an entry may hold: a null reference, and the shared
// Null object that stands for the null style. Code that casts to TQStyle asks this first.
bool isStyleObject(const ObjectRef& object) { return object && object.get() != Null::null().get(); }

// Compares by identity, so an equal copy of a style does not count as the same one.
bool containsObject(const std::vector<ObjectRef>& list, const Object* object) {
    return std::ranges::any_of(list, [object](const ObjectRef& o) { return o.get() == object; });
}

// The item of the tag, null for none.
QAction* itemWithTag(const QMenu& menu, int tag) {
    // Style items and separators are never given a tag here and are told apart from the fixed
    // items by tag 0, so this is of use only for the tags 131 to 133.
    for (QAction* item : menu.actions())
        if (TQMenuItemTag(*item) == tag) return item;
    return nullptr;
}

}  // namespace

// A change in which styles a set contains only marks the menu; the items are built again at the
// next update. Changes to other kinds are ignored.
TQStyleMenuManager::TQStyleMenuManager(TQStyleMenuKind kind) : kind_(kind) {
    connect(&TQStyleContainmentChanges::shared(), &TQStyleContainmentChanges::containmentChanged, this,
            [this](TQStyleKind changed) {
                if (changed == shownOfKind(kind_).styleKind) needToRebuildMenu_ = true;
            });
}

// The items' callbacks capture this manager, so its own menu is emptied before the manager goes. A
// menu already destroyed reads as null through the QPointer and is skipped.
TQStyleMenuManager::~TQStyleMenuManager() {
    TQNotifyingMenu::removeClient(this);
    if (menu_) clearMenu(*menu_);
}

TQStyleMenuManager& TQStyleMenuManager::shared(TQStyleMenuKind kind) {
    // Kept for the rest of the run.
    static const std::array<TQStyleMenuManager*, 5> managers = [] {
        std::array<TQStyleMenuManager*, 5> made{};
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i] = new TQStyleMenuManager(static_cast<TQStyleMenuKind>(i));
            // The default set is asked for at each use rather than stored, so a later change of
            // the default is picked up by the next build.
            made[i]->setDefaultStyleSet([] { return TQStyleSetManager::sharedManager().getDefaultStyleSet(); });
        }
        return made;
    }();
    return *managers[static_cast<std::size_t>(kind)];
}

// Hands the five shared managers over as plain pointers. They stay valid because the shared
// managers are never deleted.
TQAttributesUIManagers TQStyleMenuManager::sharedUIManagers() {
    TQAttributesUIManagers managers;
    managers.character.styles = &shared(TQStyleMenuKind::character);
    managers.paragraph.styles = &shared(TQStyleMenuKind::paragraph);
    managers.page.styles = &shared(TQStyleMenuKind::page);
    managers.section.styles = &shared(TQStyleMenuKind::section);
    managers.list.styles = &shared(TQStyleMenuKind::list);
    return managers;
}

void TQStyleMenuManager::setMenu(QMenu* menu) {
    // The old menu is emptied first, since its items would otherwise go on calling this manager.
    if (menu_) clearMenu(*menu_);
    // The list kind drops the menu it is given. With menu_ null, update() returns at once, so the
    // code that needs a Menu record is not reached from there.
    menu_ = shownOfKind(kind_).menu ? menu : nullptr;
    needToRebuildMenu_ = true;
    if (menu_)
        TQNotifyingMenu::addClient(this);
    else
        TQNotifyingMenu::removeClient(this);
}

void TQStyleMenuManager::setDefaultStyleSet(std::function<Ref<TQStyleSet>()> defaultStyleSet) {
    defaultStyleSet_ = std::move(defaultStyleSet);
}

// ---- Front clients

void TQStyleMenuManager::registerFrontClient(TQAttributesEditor* client) {
    const Shown& shown = shownOfKind(kind_);
    // Nothing to do when the client is already in front, or when null is registered and there is
    // no client. Neither signal nor rebuild follows.
    if (client == frontClient() && (client || clients_.empty())) return;
    if (shown.stack) {
        if (!client) return;
        // Taking the client out before pushing it keeps it in the stack once. With A below B,
        // registering A gives B below A, and when A resigns B is in front again.
        std::erase(clients_, client);
        clients_.push_back(client);
    } else {
        clients_.clear();
        if (client) clients_.push_back(client);
    }
    // The mark must be set before update(true), as force only gets past the early return; without
    // the mark the old client's items would be checked for the new one. Listeners hear the signal
    // while the menu still shows its former state.
    needToRebuildMenu_ = true;
    emit frontStylesChanged();
    // For page and section an enabled menu keeps its old items until the notifying menu asks for
    // an update, while a disabled one is filled at once. The other kinds update on each change of
    // front client made here.
    if (!shown.menu || !shown.menu->updateOnlyWhenInactive || !menuActive_) update(true);
}

// Taking out a client from below the front changes nothing that is shown, so it is dropped
// silently. When the front one goes, the menu is only marked and keeps its items until the next
// update. A client that was never registered is ignored.
void TQStyleMenuManager::resignFrontClient(TQAttributesEditor& client) {
    const auto it = std::ranges::find(clients_, &client);
    if (it == clients_.end()) return;
    const bool wasFront = &client == frontClient();
    clients_.erase(it);
    if (!wasFront) return;
    needToRebuildMenu_ = true;
    emit frontStylesChanged();
}

void TQStyleMenuManager::privateStylesChanged(TQAttributesEditor& client) {
    // Clients lower in the stack may be ignored: a change of front marks a full rebuild, which
    // asks the new front client for its styles afresh.
    if (&client != frontClient()) return;
    needToRebuildMenu_ = true;
    emit frontStylesChanged();
}

void TQStyleMenuManager::selectedStylesChanged(TQAttributesEditor& client) {
    if (&client != frontClient()) return;
    // A new selection alters checks, titles and enabling but not which items exist, so the lighter
    // mark is enough and update() skips buildMenu.
    needToAdjustMenu_ = true;
    emit frontSelectionChanged();
}

Ref<TQStyleSet> TQStyleMenuManager::shownStyleSetOfFrontClient() const {
    TQAttributesEditor* front = frontClient();
    // A blocker is passed on as no client, which is what brings in the default set.
    return shownStyleSet(front && !front->isBlocker() ? front->styleUIClient() : nullptr);
}

// ---- The menu

Ref<TQStyleSet> TQStyleMenuManager::shownStyleSet(TQStyleUIClient* client) const {
    // Tries the client's own set, then the default, then a new unnamed set. The result is never
    // null, and the callers dereference it without asking. Holding it as a Ref keeps the set alive
    // while the menu is built from it.
    if (client)
        if (TQStyleSet* set = client->styleUIStyleSet()) return Ref<TQStyleSet>(set);
    Ref<TQStyleSet> fallback = defaultStyleSet_ ? defaultStyleSet_() : nullptr;
    return fallback ? fallback : makeRef<TQStyleSet>(QString());
}

void TQStyleMenuManager::notifyingMenuClientUpdate() { update(false); }

void TQStyleMenuManager::update(bool force) {
    QMenu* menu = menu_;
    if (!menu) return;
    // Without a mark an unforced call costs nothing, so it may be made each time a menu is about
    // to show.
    if (!force && !needToRebuildMenu_ && !needToAdjustMenu_) return;
    TQAttributesEditor* front = frontClient();
    TQStyleUIClient* client = front && !front->isBlocker() ? front->styleUIClient() : nullptr;
    const Ref<TQStyleSet> set = shownStyleSet(client);
    // Without a client the styles of the default set are still listed, without private styles or a
    // null style, and disableMenu then greys them.
    if (needToRebuildMenu_) {
        buildMenu(*menu, *set, client ? client->styleUIPrivateStyles() : TQStyleArray(),
                  client ? client->styleUINullStyleName() : QString());
    }
    if (client) {
        checkMenu(*menu, *set, *client);
        // registerFrontClient reads this at the next registration to decide whether page and
        // section update at once.
        menuActive_ = true;
    } else {
        disableMenu(*menu);
        menuActive_ = false;
    }
    needToRebuildMenu_ = false;
    needToAdjustMenu_ = false;
}

// Fills a menu other than the manager's own, always from scratch, and leaves the marks and
// menuActive_ alone, so the manager's own menu is still updated when due. Whatever the given menu
// held is removed. The kind must have a Menu record, so not the list kind, and the manager must
// outlive the items, which call back into it.
void TQStyleMenuManager::buildStyleMenuInMenu(QMenu& menu) {
    TQAttributesEditor* front = frontClient();
    TQStyleUIClient* client = front && !front->isBlocker() ? front->styleUIClient() : nullptr;
    const Ref<TQStyleSet> set = shownStyleSet(client);
    buildMenu(menu, *set, client ? client->styleUIPrivateStyles() : TQStyleArray(),
              client ? client->styleUINullStyleName() : QString());
    if (client)
        checkMenu(menu, *set, *client);
    else
        disableMenu(menu);
}

void TQStyleMenuManager::clearMenu(QMenu& menu) {
    // Works on a copy of the list, since removing actions changes the menu's own.
    const QList<QAction*> items = menu.actions();
    for (QAction* item : items) {
        menu.removeAction(item);
        // Taking an action out of a menu does not delete it. Those the menu owns are deleted here;
        // an action with another parent is only taken out and stays with its owner.
        if (item->parent() == &menu) delete item;
    }
}

QAction* TQStyleMenuManager::addStyleItem(QMenu& menu, const TQStyle& style, const TQStyleSet& set, bool keyed) {
    const Shown::Menu& shown = *shownOfKind(kind_).menu;
    // The style travels as the item's object, by which checkMenu finds the item again. The chain
    // is passed as a function, so items already built follow a later setCommandChain.
    QAction* item = TQAddCommandMenuItem(menu, style.uiName(&set), shown.apply, ObjectRef(const_cast<TQStyle*>(&style)),
                                         [this] { return chain_; });
    if (keyed && shown.shortcutModifiers != Qt::NoModifier)
        item->setShortcut(styleItemKey(styleShortcut(style), shown.shortcutModifiers));
    if (shown.missingFontImage && style.styleKind() == TQStyleKind::Character &&
        static_cast<const TQCharacterStyle&>(style).hasSubstitutedFonts()) {
        // The stand-in of the "missingfont" picture.
        item->setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
        // Marks the item by name as well, so that it can be recognised without comparing icons.
        item->setProperty("missingfont", true);
    }
    return item;
}

void TQStyleMenuManager::buildMenu(QMenu& menu, const TQStyleSet& set, const TQStyleArray& privateStyles,
                                   const QString& nullName) {
    const Shown::Menu& shown = *shownOfKind(kind_).menu;
    const TQStyleKind styleKind = shownOfKind(kind_).styleKind;
    clearMenu(menu);
    const auto chain = [this] { return chain_; };
    if (!nullName.isEmpty()) {
        // The item holds the Null object rather than a null reference. This sets it apart from the
        // save and create items, which have no object, and lets checkMenu match it to a null entry
        // in the selection.
        TQAddCommandMenuItem(menu, nullName, shown.apply, Null::null(), chain);
        menu.addSeparator();
    }
    for (const Ref<TQStyle>& style : set.stylesOfKind(styleKind)) {
        if (style->name() == u"-")
            menu.addSeparator();
        else
            addStyleItem(menu, *style, set, true);
    }
    if (!privateStyles.empty()) {
        menu.addSeparator();
        // Private styles get no key, even if they have a shortcut.
        for (const Ref<TQStyle>& style : privateStyles) addStyleItem(menu, *style, set, false);
    }
    menu.addSeparator();
    QAction* save = TQAddCommandMenuItem(menu, StyleUITr::tr(shown.saveTitle), shown.save, nullptr, chain);
    TQSetCommandItemTitle(*save, StyleUITr::tr(shown.saveTitle), shown.save);
    TQSetMenuItemTag(*save, kTQSaveStyleChangesMenuItemTag);
    QAction* create = TQAddCommandMenuItem(menu, StyleUITr::tr(shown.createTitle), shown.create, nullptr, chain);
    TQSetMenuItemTag(*create, kTQCreateNewStyleMenuItemTag);
    // Made directly and not through the command chain, because the manager does the editing
    // itself. Its style is read when it is triggered, so it is whichever one checkMenu last put
    // there.
    QAction* edit = menu.addAction(TQCommandTitleText(shown.edit));
    TQSetActionCommand(*edit, shown.edit);
    TQSetCommandItemTitle(*edit, TQCommandTitleText(shown.edit), shown.edit);
    TQSetMenuItemTag(*edit, kTQEditStyleMenuItemTag);
    QObject::connect(edit, &QAction::triggered, edit, [this, edit] { editStyle(TQMenuItemObject(*edit)); });
}

// Brings existing items in line with the client's selection. It may run many times on the same
// items without a rebuild, so it first resets all of them and then applies the selection. The
// later steps mostly take enabling away, and the chain's answer comes last.
void TQStyleMenuManager::checkMenu(QMenu& menu, const TQStyleSet& set, TQStyleUIClient& client) {
    const Shown::Menu& shown = *shownOfKind(kind_).menu;
    const TQSelectedStyles selected = client.styleUISelectedStyles();
    const bool mayEdit = !shown.mayEditCounts || client.styleUICanEditStyles();
    const bool enable = client.styleUIEditingEnabled();
    for (QAction* item : menu.actions()) {
        TQSetMenuItemState(*item, TQMenuItemState::off);
        const ObjectRef object = TQMenuItemObject(*item);
        // Restores the plain title, so a "+" from an earlier check goes away and a renamed style
        // shows its new name. The tag test spares the edit item, which also carries a style but
        // has a title of its own.
        if (isStyleObject(object) && TQMenuItemTag(*item) == 0)
            item->setText(static_cast<const TQStyle&>(*object).uiName(&set));
        item->setEnabled(!item->isSeparator() && enable);
    }
    for (const ObjectRef& style : selected.styles) {
        // A null entry in the selection means the null style, whose item holds the Null object.
        const Object* wanted = style ? style.get() : Null::null().get();
        const QList<QAction*> items = menu.actions();
        const auto it = std::ranges::find_if(items, [wanted](QAction* item) {
            // Without the tag test the edit item could match, since it still holds the style of
            // the last check.
            return TQMenuItemTag(*item) == 0 && TQMenuItemObject(*item).get() == wanted;
        });
        if (it == items.end()) {
            // Can happen when the null style is selected but the client gave it no name, so no
            // item was built. The other selected styles are still checked.
            TQLog_imp(1, QStringLiteral("No Menu item for style"));
            continue;
        }
        if (style && containsObject(selected.overridden, style.get()))
            (*it)->setText(StyleUITr::tr("%1+").arg(static_cast<const TQStyle&>(*style).uiName(&set)));
        // The count is of selected styles, not of items found: with two selected and one missing
        // from the menu, the other still shows as mixed.
        TQSetMenuItemState(**it, selected.styles.size() == 1 ? TQMenuItemState::on : TQMenuItemState::mixed);
    }
    if (QAction* save = itemWithTag(menu, kTQSaveStyleChangesMenuItemTag)) {
        const QString name = client.styleUISaveChangesStyleName();
        if (name.isEmpty() || !mayEdit) {
            TQSetCommandItemTitle(*save, StyleUITr::tr(shown.saveWithoutNameTitle), shown.save);
            save->setEnabled(false);
        } else {
            // The item is not enabled here; it keeps what the loop above gave it, so a client with
            // editing off still has it disabled.
            TQSetCommandItemTitle(*save, StyleUITr::tr("Save changes to \"%1\"").arg(name), shown.save);
        }
    }
    // Skips null entries and the null style, which have nothing to edit: for a selection of the
    // null style and then B, the edit item names B.
    const auto first = std::ranges::find_if(selected.styles, [](const ObjectRef& s) { return isStyleObject(s); });
    if (QAction* edit = itemWithTag(menu, kTQEditStyleMenuItemTag)) {
        if (mayEdit && first != selected.styles.end()) {
            TQSetCommandItemTitle(
                *edit, StyleUITr::tr("Edit \"%1\"...").arg(static_cast<const TQStyle&>(**first).displayName()),
                shown.edit);
            // This is the object that the item's triggered handler passes to editStyle.
            TQSetMenuItemObject(*edit, *first);
        } else {
            TQSetCommandItemTitle(*edit, TQCommandTitleText(shown.edit), shown.edit);
            TQSetMenuItemObject(*edit, nullptr);
            edit->setEnabled(false);
        }
        // Enabled only while the style editors are there.
        if (!editorFactory_) edit->setEnabled(false);
    }
    if (!mayEdit)
        if (QAction* create = itemWithTag(menu, kTQCreateNewStyleMenuItemTag)) create->setEnabled(false);
    // The chain can only disable what is still enabled. The edit item is exempt, as the manager
    // and not the chain carries it out.
    for (QAction* item : menu.actions())
        if (item->isEnabled() && !TQChainValidatesItem(*item, chain_) &&
            TQMenuItemTag(*item) != kTQEditStyleMenuItemTag)
            item->setEnabled(false);
}

// Takes away checks and enabling and puts back the neutral titles, so no name of a former
// selection remains on the save and edit items. Dropping the edit item's object also ends its hold
// on that style.
void TQStyleMenuManager::disableMenu(QMenu& menu) {
    const Shown::Menu& shown = *shownOfKind(kind_).menu;
    for (QAction* item : menu.actions()) {
        TQSetMenuItemState(*item, TQMenuItemState::off);
        item->setEnabled(false);
    }
    if (QAction* save = itemWithTag(menu, kTQSaveStyleChangesMenuItemTag))
        TQSetCommandItemTitle(*save, StyleUITr::tr(shown.saveWithoutNameTitle), shown.save);
    if (QAction* edit = itemWithTag(menu, kTQEditStyleMenuItemTag)) {
        TQSetCommandItemTitle(*edit, TQCommandTitleText(shown.edit), shown.edit);
        TQSetMenuItemObject(*edit, nullptr);
    }
}

// ---- Style editors

std::shared_ptr<TQStyleEditor> TQStyleMenuManager::styleEditorForStyle(TQStyle& style, ObjectRef variation,
                                                                       TQStyleSet& styleSet, bool create) {
    // Editors that ended earlier are let go here, at the next request, even one that only looks
    // for an open editor.
    retired_.clear();
    // The match is by the style's address. An open editor is returned as it is, and the variation
    // and set of the new request are then ignored.
    for (const std::shared_ptr<TQStyleEditor>& editor : editors_)
        if (&editor->originalStyle() == &style) return editor;
    if (!create || !editorFactory_) return nullptr;
    // With this manager as owner, the end of the session comes back to styleEditorDidModifyStyle,
    // which takes the editor off the list.
    std::shared_ptr<TQStyleEditor> editor = editorFactory_({.style = Ref<TQStyle>(&style),
                                                            .variation = std::move(variation),
                                                            .styleSet = Ref<TQStyleSet>(&styleSet),
                                                            .owner = this});
    // A factory may return null; that is passed on to the caller but not kept, so the list holds
    // only real editors.
    if (editor) editors_.push_back(editor);
    return editor;
}

void TQStyleMenuManager::editStyle(const ObjectRef& itemStyle) {
    TQAttributesEditor* front = frontClient();
    TQStyleUIClient* client = front && !front->isBlocker() ? front->styleUIClient() : nullptr;
    TQStyleSet* set = client ? client->styleUIStyleSet() : nullptr;
    // Unlike the menu, editing has no fallback to the default set: with no client, a blocker or a
    // client without a set, nothing happens.
    if (!set) return;
    Ref<TQStyle> style;
    ObjectRef variation;
    const Shown::Menu* shown = shownOfKind(kind_).menu;
    if (!shown) return;
    // Without the item's style (the edit key), the selection's first.
    if (shown->mayEditCounts || !isStyleObject(itemStyle)) {
        // Character and paragraph always take this way, even when the item carries a style. The
        // variation is the one at the same index: for the null style and then B, B is edited with
        // the second variation. If the list of variations is shorter, it stays null.
        const TQSelectedStyles selected = client->styleUISelectedStyles();
        for (std::size_t i = 0; i < selected.styles.size() && !style; ++i) {
            if (!isStyleObject(selected.styles[i])) continue;
            style = TQStyleCast<TQStyle>(selected.styles[i]);
            if (i < selected.variations.size()) variation = selected.variations[i];
        }
    } else {
        // Page and section edit the item's own style, with no variation.
        style = isStyleObject(itemStyle) ? TQStyleCast<TQStyle>(itemStyle) : nullptr;
    }
    if (!style) return;
    // Held while it runs: its end drops it from the open editors.
    const std::shared_ptr<TQStyleEditor> editor = styleEditorForStyle(*style, variation, *set, true);
    if (editor) editor->runEditingSession(false);
}

// Both endings are handled alike, so the flag is not read. An editor that is not on the list is
// ignored.
void TQStyleMenuManager::styleEditorDidModifyStyle(TQStyleEditor& editor, bool) {
    const auto it = std::ranges::find_if(editors_, [&](const auto& e) { return e.get() == &editor; });
    if (it != editors_.end()) {
        // Kept until the next editor is asked for: the editor is still in its call.
        retired_.push_back(*it);
        // Erased only after the copy in retired_ exists, so the editor's count of holders never
        // falls to zero in between.
        editors_.erase(it);
    }
    // A saved editor has posted the style's modification itself.
}

}  // namespace kavrit
