/*
 * Gives a note an editable string over its text and makes stream and text changes undoable. Each
 * undo step calls the same setter with the old value, so undoing registers the step for redo.
 */
#include "editing/TQNoteEditingImp.h"

#include "model/content/TQNoteStream.h"
#include "model/strings/TQModificationScope.h"

#include "base/TQUndoManager.h"

#include "platform/foundation/ScopeGuard.h"

namespace kavrit {

TQNoteEditingImp::TQNoteEditingImp(const AttributedString& text, Ref<TQNoteStream> stream)
    : TQNoteLayoutImp(text, std::move(stream)) {}

TQNoteEditingImp::~TQNoteEditingImp() {
    // The string may be held elsewhere and outlive the note, so it must not keep a pointer to it
    // as a client.
    if (stringWrapper_) stringWrapper_->unregisterClient(this);
}

Ref<TQNote> TQNoteEditingImp::make(const AttributedString& text, const Ref<TQNoteStream>& stream) {
    return makeRef<TQNoteEditingImp>(text, stream);
}

TQString& TQNoteEditingImp::tqStringWrapper() {
    if (!stringWrapper_) {
        stringWrapper_ = TQString::byAttachingMutableAttributedString(text(), false);
        stringWrapper_->registerClient(this);
    }
    // Set on every call because the note can move to another stream; without a stream the string
    // has no undo manager.
    stringWrapper_->setUndoManager(stream() ? stream()->undoManager() : nullptr);
    return *stringWrapper_;
}

void TQNoteEditingImp::setStreamWithUndo(Ref<TQNoteStream> newStream) {
    const Ref<TQNoteStream> old(stream());
    if (TQUndoManager* undo = old ? old->undoManager() : nullptr) {
        // The references in the step keep the note and its old stream alive for as long as the
        // step is stored.
        const Ref<TQNoteEditingImp> self(this);
        undo->willChange()->registerUndoWithTarget(this, [self, old] { self->setStreamWithUndo(old); });
    }
    setStream(newStream);
    flushCaches();
    if (newStream) newStream->noteChanged(*this);
}

void TQNoteEditingImp::setTextWithUndo(const AttributedString& newText) {
    // Copied before the change, as the string model edits this very text in place.
    const auto copy = makeRef<AttributedString>(*text());
    if (TQUndoManager* undo = stream() ? stream()->undoManager() : nullptr) {
        const Ref<TQNoteEditingImp> self(this);
        undo->willChange()->registerUndoWithTarget(this, [self, copy] { self->setTextWithUndo(*copy); });
    }
    TQString& string = tqStringWrapper();
    // The inverse is this class's own: the string records none.
    TQUndoManager* const kept = string.undoManager();
    string.setUndoManager(nullptr);
    const auto restore = ScopeExit([&] { string.setUndoManager(kept); });
    {
        // The inner block ends the modification before the line cache is cleared and the stream is
        // told.
        const TQModificationScope modification(string);
        string.setStringWithUndo(newText);
    }
    clearLineCache();
    if (stream()) stream()->noteChanged(*this);
}

void TQNoteEditingImp::tqStringClientStringChangedDemage(TQString&, TQTextModelDemage demage) {
    demageRendering(demage);
    if (stream()) stream()->noteChanged(*this);
}

}  // namespace kavrit
