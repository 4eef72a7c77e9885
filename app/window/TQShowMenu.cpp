// The View menu and its Show items.

#include "app/window/TQShowMenu.h"

#include "app/window/TQDocumentCommandMenus.h"

#include <QMenu>

namespace kavrit {

// Fills the View menu and its Show section by handing fixed, ordered lists of command ids to
// addCommandMenuItems with the caller's registry; each std::nullopt in a list stands for a
// separator. The Show list has its own function, so it can fill a menu alone or form the tail of
// the View menu.
void buildShowMenuInMenu(QMenu& menu, TQCommandRegistry& registry) {
    using C = TQCommandId;
    addCommandMenuItems(menu, registry,
                        {C::ShowSpaces,
                         C::ShowTabs,
                         C::ShowSoftHyphens,
                         std::nullopt,
                         C::ShowLineBreaks,
                         C::ShowParagraphBreaks,
                         C::ShowColumnBreaks,
                         C::ShowSectionBreaks,
                         C::ShowPageBreaks,
                         C::ShowPageStyleBreaks,
                         std::nullopt,
                         C::ShowAllHidden,
                         std::nullopt,
                         C::ShowPageMargins,
                         C::ShowHooterFrames,
                         std::nullopt,
                         C::ShowInvisibleTableLines,
                         C::ShowCitationFrames,
                         C::ShowAutotitleFrames,
                         C::ShowReferenceFrames,
                         C::ShowHyperlinkFrames});
}

void buildViewMenuInMenu(QMenu& menu, TQCommandRegistry& registry) {
    using C = TQCommandId;
    // The trailing std::nullopt separates full screen from the Show items, because the Show list
    // starts directly with ShowSpaces and brings no leading separator.
    addCommandMenuItems(menu, registry,
                        {C::SwitchToKavritView, C::SwitchToCompactView, std::nullopt, C::ShowToolbar,
                         C::ShowParagraphRuler, C::ShowBottomBar, std::nullopt, C::ToggleSidePane, C::ToggleOutline,
                         C::ToggleIndex, C::ToggleStory, std::nullopt, C::SwitchToFullScreen, std::nullopt});
    buildShowMenuInMenu(menu, registry);
}

}  // namespace kavrit
