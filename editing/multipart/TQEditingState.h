#pragma once
// An editing position as undo brings it back: the document text range, the part editor's
// selection snapshot and the editable copies that must be edited again (a header or footer
// adaptor, a comment adapter; both for a comment inside a header or footer). Fixed when made;
// lives only inside registered undo and redo actions.
//
// Main thread only.

#include "editing/TQEmbeddedTextAdapters.h"
#include "editing/TQHooterAdaptor.h"

#include "model/strings/TQDocumentTextRange.h"

#include "platform/foundation/Value.h"

namespace kavrit {

// The editable copies a switch may take up instead of making new ones.
struct TQCachedAdaptors {
    Ref<TQHooterAdaptor> hooter;
    Ref<TQAnnotationAdapter> annotation;
    bool empty() const { return !hooter && !annotation; }
};

class TQEditingState final : public Object {
public:
    TQEditingState(Ref<const TQDocumentTextRange> documentTextRange, Ref<Dictionary> selectionState,
                   TQCachedAdaptors cachedAdaptors)
        : documentTextRange_(std::move(documentTextRange)), selectionState_(std::move(selectionState)),
          cachedAdaptors_(std::move(cachedAdaptors)) {}
    QString className() const override { return QStringLiteral("TQEditingState"); }

    // Null when there was no current editor.
    const Ref<const TQDocumentTextRange>& documentTextRange() const { return documentTextRange_; }
    // Null for the graphic element editors.
    const Ref<Dictionary>& selectionState() const { return selectionState_; }
    const TQCachedAdaptors& cachedAdaptors() const { return cachedAdaptors_; }

private:
    Ref<const TQDocumentTextRange> documentTextRange_;
    Ref<Dictionary> selectionState_;
    TQCachedAdaptors cachedAdaptors_;
};

}  // namespace kavrit
