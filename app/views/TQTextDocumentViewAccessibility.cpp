// The document view to assistive technology: an editable text whose characters, selection and
// caret are the current text editor's.

#include "app/views/TQTextAccessibility.h"
#include "app/views/TQTextDocumentView.h"

#include "editing/multipart/TQMultipartEditor.h"

#include <mutex>

namespace kavrit {

namespace {

QAccessibleInterface* documentViewAccessibleFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(TQTextDocumentView::staticMetaObject.className())) return nullptr;
    auto* view = qobject_cast<TQTextDocumentView*>(object);
    if (!view) return nullptr;
    return new TQTextAccessible(
        view, {.editor = [view] { return view->currentTextEditor(); },
               .firstRectForCharacterRange = [view](Range range) { return view->firstRectForCharacterRange(range); }});
}

}  // namespace

void TQTextDocumentView::installAccessibility() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&documentViewAccessibleFactory); });
}

TQTextEditor* TQTextDocumentView::currentTextEditor() const {
    return owner_ ? owner_->multipartEditor().currentEventResponderEditor() : nullptr;
}

}  // namespace kavrit
