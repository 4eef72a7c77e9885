/*
 * Passes what happens to a document on to the shared managers and palettes, holding no state of
 * its own. documentBecameKey makes a document the front client of the statistics, notes,
 * autotitle, markings and other palettes, and the adjust methods refresh them afterwards. The
 * style-set manager has its own entries, registerDocument and registerFrontClient. Documents get
 * here only through the hook that bindShellDocumentManagers sets.
 */
#include "app/shell/TQShellDocumentManagers.h"

#include "app/window/TQDocumentAutotitleCommands.h"
#include "app/window/TQDocumentMarkingsClient.h"
#include "app/window/TQDocumentPaletteClients.h"
#include "app/window/TQKavritDocument.h"
#include "app/window/TQNoteManager.h"

#include "app/palettes/TQStatisticsPalette.h"
#include "app/shell/TQAutoindentMenus.h"
#include "app/styleui/TQStyleEditors.h"
#include "app/styleui/TQStyleSetManager.h"

namespace kavrit {

void TQShellDocumentManagers::adjustNoteManager(TQKavritDocument& document) {
    TQNoteManager::sharedManager().adjustForClient(&document);
}

void TQShellDocumentManagers::adjustNumberingManager(TQKavritDocument& document) {
    // One call refreshes three things: the autotitle menu, the markings and the palettes.
    TQAdjustAutotitleMenuForDocument(document);
    // The selection's markers change with it.
    TQAdjustMarkingsForDocument(document);
    TQAdjustPalettesForDocument(document);
}

void TQShellDocumentManagers::adjustStatisticsPalette(TQKavritDocument& document) {
    TQStatisticsPalette::sharedPalette().adjustForClient(&document);
}

void TQShellDocumentManagers::documentBecameKey(TQKavritDocument& document) {
    TQStatisticsPalette::sharedPalette().registerFrontClient(&document);
    TQNoteManager::sharedManager().registerFrontClient(&document);
    TQRegisterAutotitleFrontClient(document);
    TQRegisterMarkingsFrontClient(document);
    TQRegisterPaletteFrontClients(document);
}

void TQShellDocumentManagers::resignDocument(TQKavritDocument& document) {
    TQStatisticsPalette::sharedPalette().resignFrontClient(&document);
    TQNoteManager::sharedManager().resignFrontClient(&document);
    TQResignMarkingsFrontClient(document);
    TQResignPaletteFrontClients(document);
}

void TQShellDocumentManagers::registerDocument(TQKavritDocument& document) {
    TQStyleSetManager::sharedManager().registerDocument(&document);
}

void TQShellDocumentManagers::registerFrontClient(TQKavritDocument& document) {
    TQStyleSetManager::sharedManager().registerFrontClient(&document);
}

void TQShellDocumentManagers::showLockedStyleSetAlert() { TQStyleSetManager::showLockedStyleSetAlert(); }

bool TQShellDocumentManagers::editStyle(TQStyle& style, TQStyleSet& styleSet) {
    // The editor's own result goes back to the document unchanged.
    return TQRunNewStyleEditor(style, styleSet);
}

void TQShellDocumentManagers::updateMenus() {
    // Asks only for a manager that exists, so a menu update never creates one; until then this
    // does nothing. It adjusts for the manager's own front client, not for a document passed in.
    if (TQStyleSetManager* sets = TQStyleSetManager::sharedManagerIfMade()) sets->adjustForClient(sets->frontClient());
}

void bindShellDocumentManagers() {
    // Static because the hook is given its address, which must stay valid after this function
    // returns.
    static TQShellDocumentManagers managers;
    TQKavritDocumentManagers::hook().bind(&managers);
    // The Format menu's Auto Indent items act through the autotitle palette.
    TQAutoindentTargetHook().bind(TQPerformAutoindentCommand);
}

}  // namespace kavrit
