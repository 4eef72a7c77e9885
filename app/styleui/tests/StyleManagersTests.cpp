/*
 * Runs a style menu manager against a real QMenu and checks the titles, check states, enabled
 * flags and keys of its items and the commands they send. The fixture registers stub clients, the
 * manager fills the menu from the front client's style set, and a triggered item passes through a
 * responder chain to a responder that records it. After changing a registered client's fields, the
 * tests call selectedStylesChanged and then notifyingMenuClientUpdate before they read the menu
 * again. Derived fixtures reuse the same setup for the paragraph and page kinds.
 */
#include "app/styleui/TQStyleManagers.h"
#include "app/styleui/tests/StyleUITestSupport.h"

#include "base/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace kavrit::styleuitest {

namespace {

// Makes a new client per call, so two clients can share one set and still be told apart by
// pointer. The set may be null, as for the blocker.
Ref<StyleClient> clientOf(const Ref<TQStyleSet>& set) {
    auto client = makeRef<StyleClient>();
    client->set = set;
    return client;
}

// A manager of the kind filling its own menu, performing through a chain that answers every
// command but the style editors'.
class StyleMenus : public testing::Test {
protected:
    // The body runs once the members below are built, so the addresses given to the manager are
    // already valid. The style-set lambda reads factory through this when it is called, not here.
    explicit StyleMenus(TQStyleMenuKind kind = TQStyleMenuKind::character) : manager(kind) {
        for (const TQCommandInfo& info : TQAllCommands()) responder.answered.push_back(info.id);
        chain.setResponder(TQResponderChain::Link::Document, &responder);
        manager.setMenu(&menu);
        manager.setCommandChain(&chain);
        manager.setDefaultStyleSet([this] { return factory; });
    }
    // Takes both clients off the manager while it and they are still alive. Tests that registered
    // one of them, or neither, need no special case, because resigning an unregistered client
    // changes nothing.
    ~StyleMenus() override {
        for (const Ref<StyleClient>& client : {a, b}) manager.resignFrontClient(*client);
    }
    // The index counts the dash as a style: 0 is Plain, 1 the dash, 2 Bold and 3 Italic.
    const Ref<TQStyle>& character(std::size_t i) const { return set->characterStyles()[i]; }
    // Keeps menu order and skips separators, so an empty list means that no real item can be
    // chosen.
    QStringList enabledItems() const {
        QStringList out;
        for (QAction* action : menu.actions())
            if (!action->isSeparator() && action->isEnabled()) out << titleOf(*action);
        return out;
    }

    // Its one style has a name that the other set lacks, so the first title in the menu tells
    // which of the two sets filled it.
    Ref<TQStyleSet> factory = validSet(QStringLiteral("Factory"), {QStringLiteral("Factory style")});
    Ref<TQStyleSet> set = validSet(QStringLiteral("Book"), {QStringLiteral("Plain"), QStringLiteral("-"),
                                                            QStringLiteral("Bold"), QStringLiteral("Italic")});
    // Both are initialised from set, which must therefore stay declared above them.
    Ref<StyleClient> a = clientOf(set), b = clientOf(set);
    RecordingResponder responder;
    TQResponderChain chain;
    QMenu menu;
    // Declared last and so destroyed first, before the menu, chain and responder whose addresses
    // it was given.
    TQStyleMenuManager manager;
};

// Registering a client again moves it to the front instead of adding a second entry. From bottom
// to top the stack goes a; a, b; b, a; then b once a resigns. A duplicate entry would show at the
// second resignation of a, which has to leave b in front.
TEST_F(StyleMenus, TheCharacterClientsStack) {
    manager.registerFrontClient(a.get());
    manager.registerFrontClient(b.get());
    EXPECT_EQ(manager.frontClient(), b.get());
    manager.registerFrontClient(a.get());
    EXPECT_EQ(manager.frontClient(), a.get());
    manager.resignFrontClient(*a);
    EXPECT_EQ(manager.frontClient(), b.get()) << "the one below is front again";
    manager.resignFrontClient(*a);
    EXPECT_EQ(manager.frontClient(), b.get()) << "a client that is not registered changes nothing";
    manager.resignFrontClient(*b);
    EXPECT_EQ(manager.frontClient(), nullptr);
    manager.notifyingMenuClientUpdate();
    EXPECT_EQ(enabledItems(), QStringList{}) << "no client: the menu disabled";
}

// The expected order is the null style's item, the set's styles, the private styles with a diamond
// before their names, and the commands, with separators between the groups. The separator between
// Plain and Bold comes from the style named with a dash.
TEST_F(StyleMenus, TheSetsStylesASeparatorForDashPrivateStylesAndTheCommands) {
    a->privateStyles = {TQCharacterStyle::withCharacterStyleName(QStringLiteral("Own"))};
    a->nullName = QStringLiteral("No style");
    manager.registerFrontClient(a.get());
    EXPECT_EQ(titles(menu),
              (QStringList{"No style", "-", "Plain", "-", "Bold", "Italic", "-", QString::fromUtf8("\u25C6 Own"), "-",
                           "Save changes to style", "Create new character style...", "Edit character style..."}));
    EXPECT_EQ(TQMenuItemTag(*item(menu, QStringLiteral("Save changes to style"))), kTQSaveStyleChangesMenuItemTag);
    EXPECT_EQ(TQMenuItemTag(*item(menu, QStringLiteral("Create new character style..."))),
              kTQCreateNewStyleMenuItemTag);
    EXPECT_EQ(TQMenuItemTag(*item(menu, QStringLiteral("Edit character style..."))), kTQEditStyleMenuItemTag);

    item(menu, QStringLiteral("Bold"))->trigger();
    item(menu, QStringLiteral("No style"))->trigger();
    ASSERT_EQ(responder.performed.size(), 2u);
    // Bold is style 2 although it is the second named style of the set, since the dash takes index
    // 1.
    EXPECT_EQ(responder.performed[0], std::pair(TQCommandId::SetCharacterStyle, ObjectRef(character(2))));
    // Compares pointers: the command has to carry the shared Null object itself, which keeps "no
    // style" distinct from an empty reference.
    EXPECT_EQ(responder.performed[1].second.get(), Null::null().get()) << "the null style's marker";
}

// One selected style gives its item the state on. With two selected, both items become mixed, and
// the overridden one also gets a plus sign after its title, so from then on it has to be looked up
// as "Italic+".
TEST_F(StyleMenus, SelectedStylesAreCheckedMixedAndMarkedOverridden) {
    a->selected.styles = {character(2)};
    manager.registerFrontClient(a.get());
    EXPECT_EQ(TQMenuItemStateOf(*item(menu, QStringLiteral("Bold"))), TQMenuItemState::on);
    EXPECT_TRUE(item(menu, QStringLiteral("Bold"))->isChecked());

    a->selected.styles = {character(2), character(3)};
    a->selected.overridden = {character(3)};
    manager.selectedStylesChanged(*a);
    manager.notifyingMenuClientUpdate();
    EXPECT_EQ(TQMenuItemStateOf(*item(menu, QStringLiteral("Bold"))), TQMenuItemState::mixed);
    // A mixed item is not a checked QAction; the third state can be read only through
    // TQMenuItemStateOf.
    EXPECT_FALSE(item(menu, QStringLiteral("Bold"))->isChecked());
    ASSERT_TRUE(item(menu, QStringLiteral("Italic+")));
    EXPECT_EQ(TQMenuItemStateOf(*item(menu, QStringLiteral("Italic+"))), TQMenuItemState::mixed);

    // A selection report of another client is not heard; a style without an item is logged.
    LogCapture log;
    // The new selection names a style found neither in the set nor among the private styles. The
    // initialiser also empties overridden, which is why the plus sign is gone once the report of a
    // is heard.
    a->selected = {.styles = {TQCharacterStyle::withCharacterStyleName(QStringLiteral("Lost"))}};
    // The report comes from b while a is in front, so the menu has to keep showing the earlier
    // selection, even though the fields of a have already changed.
    manager.selectedStylesChanged(*b);
    manager.notifyingMenuClientUpdate();
    EXPECT_TRUE(item(menu, QStringLiteral("Italic+")));
    manager.selectedStylesChanged(*a);
    manager.notifyingMenuClientUpdate();
    EXPECT_EQ(TQMenuItemStateOf(*item(menu, QStringLiteral("Italic"))), TQMenuItemState::off);
    EXPECT_TRUE(log.messages().contains(u"No Menu item for style"));
}

TEST_F(StyleMenus, TheSaveAndEditItemsFollowTheClient) {
    a->selected.styles = {character(0)};
    manager.registerFrontClient(a.get());
    // The pointers to this item and the edit item are kept through the updates below, so an update
    // has to change these actions in place; replacing them would leave the test with dangling
    // pointers. Finding them by tag avoids depending on titles that change.
    QAction* save = itemWithTag(menu, kTQSaveStyleChangesMenuItemTag);
    EXPECT_EQ(titleOf(*save), u"Save changes to style");
    EXPECT_FALSE(save->isEnabled()) << "no name to save to";
    // The keys shown; the commands' actions in the windows bind them.
    EXPECT_EQ(shownKey(*save),
              QKeySequence(Qt::CTRL | Qt::META | Qt::SHIFT | Qt::Key_T).toString(QKeySequence::NativeText));
    EXPECT_TRUE(save->shortcut().isEmpty());
    QAction* edit = itemWithTag(menu, kTQEditStyleMenuItemTag);
    EXPECT_EQ(titleOf(*edit), u"Edit \"Plain\"...");
    EXPECT_FALSE(edit->isEnabled()) << "no style editors yet";
    EXPECT_EQ(shownKey(*edit),
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_T).toString(QKeySequence::NativeText));
    EXPECT_TRUE(edit->shortcut().isEmpty());

    // A name to save to turns the title from the general wording into one that quotes the name,
    // and enables the item.
    a->saveName = QStringLiteral("Plain");
    manager.selectedStylesChanged(*a);
    manager.notifyingMenuClientUpdate();
    EXPECT_EQ(titleOf(*save), u"Save changes to \"Plain\"");
    EXPECT_TRUE(save->isEnabled());

    // The save name and the selected style are still set here. Without the right to edit, both
    // titles fall back to their general wording, and creating a character style is disabled as
    // well.
    a->canEdit = false;
    manager.selectedStylesChanged(*a);
    manager.notifyingMenuClientUpdate();
    EXPECT_EQ(titleOf(*save), u"Save changes to style");
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(titleOf(*edit), u"Edit character style...");
    EXPECT_FALSE(itemWithTag(menu, kTQCreateNewStyleMenuItemTag)->isEnabled());

    // An item whose command the chain does not answer is disabled.
    a->canEdit = true;
    // Takes one command away from the responder. Save becomes disabled while Create stays enabled,
    // so the chain is asked per command and not once for the whole menu.
    std::erase(responder.answered, TQCommandId::SaveCharacterStyleChanges);
    manager.selectedStylesChanged(*a);
    manager.notifyingMenuClientUpdate();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(itemWithTag(menu, kTQCreateNewStyleMenuItemTag)->isEnabled());
}

// The blocker has no set of its own, so the titles come from the set given by setDefaultStyleSet,
// and none of those items can be chosen. The client below keeps its place in the stack and returns
// when the blocker resigns.
TEST_F(StyleMenus, ABlockerShowsTheFactorySetDisabled) {
    manager.registerFrontClient(a.get());
    const Ref<StyleClient> blocker = clientOf(nullptr);
    blocker->blocker = true;
    manager.registerFrontClient(blocker.get());
    EXPECT_EQ(titles(menu).front(), u"Factory style");
    EXPECT_EQ(enabledItems(), QStringList{});
    manager.resignFrontClient(*blocker);
    manager.notifyingMenuClientUpdate();
    EXPECT_EQ(titles(menu).front(), u"Plain") << "the client below the blocker is front again";
    EXPECT_FALSE(enabledItems().isEmpty());
}

TEST_F(StyleMenus, ACharacterStyleIsKeyedWithCtrlAndItsShortcut) {
    // The shortcuts are set before the client registers, so the items already find them when the
    // menu is filled.
    TQStyleCast<TQCharacterStyle>(ObjectRef(character(2)))->setShortcut(QStringLiteral("3"));
    TQStyleCast<TQCharacterStyle>(ObjectRef(character(3)))->setShortcut(QStringLiteral("I"));
    manager.registerFrontClient(a.get());
    EXPECT_EQ(item(menu, QStringLiteral("Bold"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_3));
    EXPECT_EQ(item(menu, QStringLiteral("Italic"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I))
        << "taken in lower case: no Shift";
    EXPECT_TRUE(item(menu, QStringLiteral("Plain"))->shortcut().isEmpty());
}

// The editors of a later part stand as recording editors: a save posts the notice once, a
// cancel nothing, and either way the next request makes a new editor.
class RecordingEditor final : public TQStyleEditor {
public:
    RecordingEditor(const TQStyleEditorRequest& request, bool saves) : request_(request), saves_(saves) {}
    const TQStyle& originalStyle() const override { return *request_.style; }
    // Reports the outcome to the owner before returning the same value, so the manager hears of it
    // twice: through the callback and through the result. The argument is ignored.
    bool runEditingSession(bool) override {
        request_.owner->styleEditorDidModifyStyle(*this, saves_);
        return saves_;
    }

private:
    TQStyleEditorRequest request_;
    bool saves_;
};

// The editor announces its own save (TQModifyStyle); the manager adds no announcement of its own.
TEST_F(StyleMenus, AnEditorsEndIsNoAnnouncementOfTheManager) {
    int notices = 0;
    ObserverToken observer;
    observer.observe(kTQStylesHasBeenModifiedNotification, &manager, [&notices](const Notification&) { ++notices; });
    // The factory captures this by reference, so setting it to false later changes what the next
    // editor does without installing another factory.
    bool saves = true;
    std::vector<ObjectRef> edited;
    manager.setEditorFactory([&](const TQStyleEditorRequest& request) {
        edited.push_back(request.style);
        return std::make_shared<RecordingEditor>(request, saves);
    });
    // The variations list has one entry for the one selected style; null stands in it for no
    // variation.
    a->selected = {.styles = {character(2)}, .overridden = {}, .variations = {nullptr}};
    manager.registerFrontClient(a.get());
    QAction* edit = itemWithTag(menu, kTQEditStyleMenuItemTag);
    // The item is enabled here because an editor factory is installed; without one it stays
    // disabled even when a style is selected.
    ASSERT_TRUE(edit->isEnabled());
    edit->trigger();
    EXPECT_EQ(notices, 0);
    saves = false;
    edit->trigger();
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(edited, (std::vector<ObjectRef>{character(2), character(2)})) << "a new editor each time";
}

class ParagraphMenus : public StyleMenus {
protected:
    ParagraphMenus() : StyleMenus(TQStyleMenuKind::paragraph) {}
};

// The same shortcut text gives Ctrl+Alt+3 for a paragraph style where a character style gets
// Ctrl+3, so the two kinds can use one digit without a clash.
TEST_F(ParagraphMenus, AParagraphStyleIsKeyedWithCtrlAltAndNullLeavesNoClient) {
    TQStyleCast<TQParagraphStyle>(ObjectRef(set->paragraphStyles().front()))->setShortcut(QStringLiteral("3"));
    manager.registerFrontClient(a.get());
    EXPECT_EQ(item(menu, QStringLiteral("Text"))->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_3));
    // Skips the two entries ahead of the commands and compares the rest.
    EXPECT_EQ(titles(menu).mid(2),
              (QStringList{"Save changes to style", "Create new paragraph style...", "Edit paragraph style..."}));

    // The modal editors' block: none registered, the menu disabled until a client registers.
    manager.registerFrontClient(nullptr);
    // Registering null differs from resigning: it leaves no front client although a had not
    // resigned. Registering a again brings the menu back.
    EXPECT_EQ(manager.frontClient(), nullptr);
    EXPECT_EQ(enabledItems(), QStringList{});
    manager.registerFrontClient(a.get());
    EXPECT_FALSE(enabledItems().isEmpty());
}

class PageMenus : public StyleMenus {
protected:
    PageMenus() : StyleMenus(TQStyleMenuKind::page) {}
};

TEST_F(PageMenus, TheEditKeyEditsTheSelectedStyle) {
    std::vector<ObjectRef> edited;
    manager.setEditorFactory([&](const TQStyleEditorRequest& request) {
        edited.push_back(request.style);
        return std::make_shared<RecordingEditor>(request, false);
    });
    a->selected.styles = {set->pageStyles().front()};
    manager.registerFrontClient(a.get());
    // The key's command names no item: the selection's style is edited.
    manager.editStyle(nullptr);
    // Exactly one entry, so one call makes one editor.
    EXPECT_EQ(edited, std::vector<ObjectRef>{set->pageStyles().front()});
}

// The page kind departs from the character kind in three ways: its general save title spells Style
// with a capital, creating stays enabled without the right to edit, and the edit title still names
// the selected style.
TEST_F(PageMenus, PageStylesHaveNoKeysAndKeepCreatingWithoutARightToEdit) {
    a->canEdit = false;
    a->selected.styles = {set->pageStyles().front()};
    manager.registerFrontClient(a.get());
    EXPECT_EQ(titleOf(*itemWithTag(menu, kTQSaveStyleChangesMenuItemTag)), u"Save changes to Style");
    EXPECT_TRUE(itemWithTag(menu, kTQCreateNewStyleMenuItemTag)->isEnabled());
    EXPECT_EQ(titleOf(*itemWithTag(menu, kTQEditStyleMenuItemTag)),
              QStringLiteral("Edit \"%1\"...").arg(set->pageStyles().front()->name()));
    // Tag 0 picks the entries that are not tagged commands, so the keys shown on the command items
    // do not enter into this check.
    for (QAction* action : menu.actions())
        if (TQMenuItemTag(*action) == 0) EXPECT_TRUE(action->shortcut().isEmpty());
}

}  // namespace

}  // namespace kavrit::styleuitest
