#pragma once
// The note class of editing programs: the layout note with an editable string model over its
// text (made on first use, the note its client) whose changes damage the note's layout and are
// told to its stream, and undoable changes of the note's stream and text. Every change goes
// through the undo manager of the note's stream (its container's), taken when the change is made.
// The programs that edit bind it as the note class through bindEditingHooks (EditingHooks.h).
//
// Main thread only, as the text it belongs to.

#include "layout/TQNoteLayout.h"

#include "model/strings/TQString.h"

namespace kavrit {

class TQNoteEditingImp final : public TQNoteLayoutImp, public TQStringClient {
public:
    TQNoteEditingImp(const AttributedString& text, Ref<TQNoteStream> stream);
    ~TQNoteEditingImp() override;
    static Ref<TQNote> make(const AttributedString& text, const Ref<TQNoteStream>& stream);
    QString className() const override { return QStringLiteral("TQNoteEditingImp"); }

    // Attached to the note's text, not inside a table; its undo manager is set to the stream's at
    // every call.
    TQString& tqStringWrapper();
    // The stream replaced, the layout caches flushed, the new stream told.
    void setStreamWithUndo(Ref<TQNoteStream> stream);
    // The text replaced through the string model (so its clients and damage follow), the line
    // cache cleared, the stream told.
    void setTextWithUndo(const AttributedString& text);

    void tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage demage) override;
    void tqStringClientflushChangesWithoutUndo(TQString&) override {}

private:
    Ref<TQString> stringWrapper_;
};

}  // namespace kavrit
