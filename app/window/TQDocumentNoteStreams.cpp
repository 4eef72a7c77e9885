// The document's note streams sheet: a session over its streams, the sheet run over the window,
// the session applied on OK.
#include "app/window/TQDocumentReviewCommands.h"

#include "app/controls/TQDeletedStreamsDialog.h"
#include "app/story/TQStreamWindow.h"
#include "app/views/TQTextDocumentView.h"
#include "app/window/TQKavritDocument.h"

#include "controller/TQKavritDocumentModel.h"
#include "document/TQEditableTextModel.h"
#include "document/TQStreamChangeSession.h"
#include "model/content/TQNoteStreamContainer.h"
#include "model/strings/TQDocumentTextRange.h"

#include "base/TQValueTypes.h"

namespace kavrit {

// Runs the sheet modally over a private session and touches the document only after OK. Each early
// return before applyNoteStreamChanges leaves the streams as they were.
void TQDocumentReviewCommands::editNoteStreams() {
    TQKavritDocumentModel& model = this->model();
    TQEditableTextModel& text = model.textModel();
    const Ref<TQNoteStreamContainer> container = text.noteStreamContainer();
    const Ref<TQStyleSet> styleSet = text.styleSet();
    QWidget* window = this->window();
    if (!container || !styleSet) return TQSystemBeep();
    if (TQTextDocumentView* view = document_.documentView()) view->setFocus(Qt::OtherFocusReason);

    // One sheet a document window, kept for the document's lifetime.
    TQStreamWindow* sheet = window ? window->findChild<TQStreamWindow*>() : nullptr;
    if (!sheet) sheet = new TQStreamWindow(window);
    // The sheet gets plain pointers, so these local references must last until endSession. The
    // session is read again below for its deletions and its streams.
    const auto session = makeRef<TQStreamChangeSession>(container, styleSet);
    sheet->startSession(session.get(), styleSet.get());
    sheet->runSession();
    if (!sheet->endSession()) return;
    // Editing is tested only now, so a document closed to editing still opens the sheet, and its
    // OK just beeps.
    if (!document_.editingEnabled()) return TQSystemBeep();

    model.selectDocumentTextRange(TQDocumentTextRange::plainRange(MakeRange(0, 0)).get(), 0, false);
    // Where the notes of deleted streams go, when some still have notes.
    const TQNoteStreamList deleted = session->getActualDeletedStreams();
    // Borrowed pointers: the list in deleted keeps the streams alive while hasNotesOfStreams looks
    // for their notes.
    std::vector<const TQNoteStream*> deletedStreams;
    for (const Ref<TQNoteStream>& stream : deleted) deletedStreams.push_back(stream.get());
    bool needToReplace = false;
    Ref<TQNoteStream> replacement;
    if (!deletedStreams.empty() && text.hasNotesOfStreams(deletedStreams)) {
        // Two lists in step: remaining holds the session's streams for the dialog, originals their
        // counterparts by the same index. Picking remaining[1] therefore makes originals[1] the
        // replacement.
        std::vector<Ref<const TQNoteStream>> remaining;
        std::vector<Ref<TQNoteStream>> originals;
        for (std::uint64_t i = 0; i < session->countStreams(); ++i) {
            originals.push_back(session->originalStreamAtIndex(i));
            remaining.emplace_back(session->streamAtIndex(i));
        }
        TQDeletedStreamsDialog dialog(remaining, window);
        // Cancelling here drops the whole session, renames and additions included, not just the
        // deletions.
        if (!dialog.run()) return;
        needToReplace = true;
        // Streams are matched by identity, so two with equal contents are still told apart.
        for (std::size_t i = 0; i < remaining.size(); ++i)
            if (remaining[i].get() == dialog.selectedStream().get()) replacement = originals[i];
    }
    model.applyNoteStreamChanges(*session, needToReplace, replacement);
}

}  // namespace kavrit
