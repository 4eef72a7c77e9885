#include "app/shell/TQShellDocumentManagers.h"

#include "app/window/TQKavritDocument.h"
#include "app/window/TQNoteManager.h"

#include "app/palettes/TQStatisticsPalette.h"

namespace kavrit {

void TQShellDocumentManagers::adjustNoteManager(TQKavritDocument& document) {
    TQNoteManager::sharedManager().adjustForClient(&document);
}

void TQShellDocumentManagers::adjustStatisticsPalette(TQKavritDocument& document) {
    TQStatisticsPalette::sharedPalette().adjustForClient(&document);
}

void TQShellDocumentManagers::documentBecameKey(TQKavritDocument& document) {
    TQStatisticsPalette::sharedPalette().registerFrontClient(&document);
    TQNoteManager::sharedManager().registerFrontClient(&document);
}

void TQShellDocumentManagers::resignDocument(TQKavritDocument& document) {
    TQStatisticsPalette::sharedPalette().resignFrontClient(&document);
    TQNoteManager::sharedManager().resignFrontClient(&document);
}

void bindShellDocumentManagers() {
    static TQShellDocumentManagers managers;
    TQKavritDocumentManagers::hook().bind(&managers);
}

}  // namespace kavrit
