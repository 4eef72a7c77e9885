#pragma once

namespace kavrit {

// The text editor's part in undo grouping of typing runs; the editing engine implements it.

class TQTypingRunEditor {
public:
    virtual ~TQTypingRunEditor() = default;
    // Before a change made by typing: when the editor is in a typing run and the caret is where the
    // typing left it, or when force is set, calls leaveOpen() on the TQUndoManager that its owner
    // names for it, so that the open undo group survives the idle beat; otherwise marks that typing
    // will start.
    virtual void willContinueTyping(bool force) = 0;
};

}  // namespace kavrit
