/*
 * Makes the submenus, with the Styles menu as their parent, and hands each to the shared style
 * manager of its kind. The constructor gives those managers a default-set source and the command
 * chain, and the destructor reaches the same managers again by kind to take both back, so the two
 * bodies must change together. The style-set manager must outlive the object, since the destructor
 * still calls it.
 */
#include "app/styleui/TQStylesMenu.h"

#include "app/styleui/StyleUITr.h"

#include "app/styleui/TQStyleManagers.h"
#include "app/styleui/TQStyleSetManager.h"

#include "app/services/TQNotifyingMenu.h"

namespace kavrit {

namespace {

struct Submenu {
    TQStyleMenuKind kind;
    const char* title;
};
// A row's place is also its index in submenus_, which the accessors in the header read by fixed
// number: moving the page row to the front would make characterStyleMenu() return the page menu.
constexpr std::array<Submenu, 4> kSubmenus = {{
    {TQStyleMenuKind::character, QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Character Style")},
    {TQStyleMenuKind::paragraph, QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Paragraph Style")},
    {TQStyleMenuKind::section, QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Section Style")},
    {TQStyleMenuKind::page, QT_TRANSLATE_NOOP("kavrit::StyleUITr", "Page Style")},
}};

}  // namespace

TQStylesMenu::TQStylesMenu(QMenu& styles, TQStyleSetManager& styleSets, const TQResponderChain& chain)
    : styleSets_(styleSets) {
    for (std::size_t i = 0; i < kSubmenus.size(); ++i) {
        auto* submenu = new TQNotifyingMenu(StyleUITr::tr(kSubmenus[i].title), nullptr, &styles);
        styles.addMenu(submenu);
        submenus_[i] = submenu;
        TQStyleMenuManager& manager = TQStyleMenuManager::shared(kSubmenus[i].kind);
        manager.setDefaultStyleSet([&styleSets] { return styleSets.getDefaultStyleSet(); });
        manager.setCommandChain(&chain);
        manager.setMenu(submenu);
    }
    TQStyleMenuManager& list = TQStyleMenuManager::shared(TQStyleMenuKind::list);
    list.setDefaultStyleSet([&styleSets] { return styleSets.getDefaultStyleSet(); });
    // No menu of its own; its style list palette performs through the chain.
    list.setCommandChain(&chain);
    styleSets.setCommandChain(&chain);
    styleSets.setStylesMenu(&styles);
}

TQStylesMenu::~TQStylesMenu() {
    for (const Submenu& submenu : kSubmenus) {
        TQStyleMenuManager& manager = TQStyleMenuManager::shared(submenu.kind);
        manager.setMenu(nullptr);
        manager.setCommandChain(nullptr);
        // The constructor's source holds a reference to the caller's set manager. This one
        // captures nothing, so the shared manager can call it after that object is gone.
        manager.setDefaultStyleSet([] { return TQStyleSetManager::sharedManager().getDefaultStyleSet(); });
    }
    TQStyleMenuManager::shared(TQStyleMenuKind::list).setCommandChain(nullptr);
    TQStyleMenuManager::shared(TQStyleMenuKind::list).setDefaultStyleSet([] {
        return TQStyleSetManager::sharedManager().getDefaultStyleSet();
    });
    styleSets_.setStylesMenu(nullptr);
    styleSets_.setCommandChain(nullptr);
}

}  // namespace kavrit
