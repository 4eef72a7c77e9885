/*
 * Points two hooks at their implementations: the press handlers and the application's beep.
 */
#include "app/views/ViewsHooks.h"

#include "app/views/TQTextDocumentView.h"

#include "base/TQValueTypes.h"

#include <QApplication>

namespace kavrit {

void bindViewsHooks() {
    TQTextDocumentView::clickHandlersHook().bind(TQTextDocumentView::clickHandlers());
    TQSystemBeepHook().bind(&QApplication::beep);
}

}  // namespace kavrit
