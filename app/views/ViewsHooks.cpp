#include "app/views/ViewsHooks.h"

#include "app/views/TQTextDocumentView.h"

namespace kavrit {

void bindViewsHooks() { TQTextDocumentView::clickHandlersHook().bind(TQTextDocumentView::clickHandlers()); }

}  // namespace kavrit
