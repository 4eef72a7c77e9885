#pragma once
// The document views' binding, for the programs that show documents in windows (kavrit,
// kavrit-view): the document view's press handlers of tables and graphic elements
// (TQTextDocumentView::clickHandlersHook with TQTextDocumentView::clickHandlers) and the beep of
// every refusal, the display's bell (TQSystemBeepHook with QApplication::beep). Call before
// startUp(), on the main thread.

namespace kavrit {

void bindViewsHooks();

}  // namespace kavrit
