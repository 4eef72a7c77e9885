#include "app/autotitleui/AutotitleUIHooks.h"

#include "app/autotitleui/TQAutotitleEditController.h"
#include "app/autotitleui/TQAutotitleSetupList.h"
#include "app/autotitleui/TQXrefFormatManager.h"

namespace kavrit {

void bindAutotitleUIHooks() {
    (void)TQAutotitleSetupList::sharedList();
    (void)TQXrefFormatManager::sharedManager();
    bindAutotitleEditCellHooks();
}

}  // namespace kavrit
