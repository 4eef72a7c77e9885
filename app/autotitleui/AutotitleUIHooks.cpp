#include "app/autotitleui/AutotitleUIHooks.h"

#include "app/autotitleui/TQAutotitleSetupList.h"

namespace kavrit {

void bindAutotitleUIHooks() { (void)TQAutotitleSetupList::sharedList(); }

}  // namespace kavrit
