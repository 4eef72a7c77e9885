#include "app/shell/TQDocumentToolbarShellMenus.h"

#include "app/shell/TQSpecialCharacterMenus.h"
#include "app/window/TQDocumentAutotitleCommands.h"
#include "app/window/TQDocumentCommands.h"
#include "app/window/TQDocumentToolbar.h"
#include "app/window/TQKavritDocument.h"
#include "app/window/TQNoteManager.h"

#include "platform/foundation/Value.h"

namespace kavrit {

namespace {

class ShellToolbarMenus final : public TQDocumentToolbarMenus {
public:
    void buildInsertAutotitleMenu(QMenu& menu, TQKavritDocument& document) override {
        TQBuildInsertAutotitleMenuForDocument(menu, document);
    }
    // The notes menu's items for the toolbar's document.
    void buildInsertNoteMenu(QMenu& menu, TQKavritDocument& document) override {
        TQNoteManager::buildMenuForClient(menu, &document);
    }
    void buildBreaksMenu(QMenu& menu, TQKavritDocument& document) override {
        // Its items fire only while their window, and so the document, is there.
        kavrit::buildBreaksMenu(menu, [&document](TQCommandId command, QChar character) {
            document.commands().performCommandWithSender(command,
                                                         {.representedObject = String::with(QString(character))});
        });
    }
};

}  // namespace

void bindDocumentToolbarShellMenus() {
    static ShellToolbarMenus menus;
    TQDocumentToolbarMenus::hook().bind(&menus);
}

}  // namespace kavrit
