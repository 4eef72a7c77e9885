#pragma once
// What a text editor asks of its owner (the multipart editor; the rich-text field), in the
// order owners answer it. Every call passes the asking editor last. The calls the editor of one
// string stands on are abstract; those of inline insertion, references, notes, spelling and
// paste that come with their commands answer nothing until an owner implements them.
//
// Also the track-changes side of an owner (TQTrackChangesInfoProvider): the change author edits
// are tracked with and how deletions show.
//
// Main thread only.

#include "editing/TQCommandIds.h"

#include "model/content/TQChangeAuthor.h"
#include "model/content/TQTrackChangesDisplayMode.h"

#include "model/vocabulary/TQTextLocation.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kavrit {

class AttributedString;
class TQAutotitleSetup;
class TQDocumentPart;
class TQNote;
class TQNoteStream;
class TQNoteStreamContainer;
class TQReference;
class TQStrikeContainerProvider;
class TQStyle;
class TQStyleEnvironment;
class TQStyleSet;
class TQExternalCitation;
class TQHyperlink;
class TQSpellChecker;
class TQTextEditor;
class TQTextVariableProvider;
class TQUndoManager;
class TQXReferenceResolver;

class TQTrackChangesInfoProvider {
public:
    virtual ~TQTrackChangesInfoProvider() = default;
    // Null when changes are not tracked.
    virtual Ref<const TQChangeAuthor> changeAuthor() const = 0;
    // The author new comments carry; null for none.
    virtual Ref<const TQChangeAuthor> annotationsAuthor() const { return nullptr; }
    // Null counts as the mode that shows deletions.
    virtual const TQTrackChangesDisplayMode* trackChangesDisplayMode() const = 0;
    // The authors of the tracked changes; empty when there are none to name.
    virtual std::vector<Ref<const TQChangeAuthor>> trackChangesAuthorTable() const { return {}; }
    // Fills the colour the author's changes are drawn in (color may be null); false when none.
    virtual bool getChangesAuthorColorForID(TQRGBColor*, std::uint64_t /*authorID*/) const { return false; }
};

// What text commands an owner may take over (textEditorDoCommandBySelector).
enum class TQTextCommand {
    insertNewline,
    insertTab,
    insertTabIgnoringFieldEditor,
    insertBacktab,
    deleteCommand,
    deleteBackward,
    deleteForward,
};

class TQTextEditorOwner {
public:
    virtual ~TQTextEditorOwner() = default;

    virtual TQStyleEnvironment* styleEnvironmentForTextEditor(TQTextEditor& editor) = 0;
    // Null: refresh, scrolling and drawing do nothing.
    virtual const TQStrikeContainerProvider* strikeContainerProviderForTextEditor(TQTextEditor& editor) = 0;
    virtual TQNoteStreamContainer* noteStreamContainerForTextEditor(TQTextEditor&) { return nullptr; }
    virtual const TQAutotitleSetup* autotitleSetupForTextEditor(TQTextEditor& editor) = 0;
    virtual TQTrackChangesInfoProvider* trackChangesInfoProviderForTextEditor(TQTextEditor& editor) = 0;
    // willChange before every change, leaveOpen for typing runs.
    virtual TQUndoManager* undoManagerForTextEditor(TQTextEditor& editor) = 0;
    // At the end of every status adjust.
    virtual void adjustStatusForTextEditor(TQTextEditor& editor) = 0;
    // Before every edit.
    virtual void willPerformEditForTextEditor(TQTextEditor& editor) = 0;
    virtual bool editingEnabledForTextEditor(TQTextEditor&) { return true; }
    // Where the string lies in the document text, and which part it is.
    virtual TQTextLocation baseTextLocationForTextEditor(TQTextEditor&) { return {}; }
    virtual Ref<const TQDocumentPart> documentPartForTextEditor(TQTextEditor&) { return nullptr; }
    // Page kinds: 0 first, 1 odd, 2 even.
    virtual std::int32_t selectedPageTypeForTextEditor(TQTextEditor&) { return 0; }
    // The paper of the document's pages in points; none when the owner lays out no pages.
    virtual std::optional<Size> paperSizeForTextEditor(TQTextEditor&) { return std::nullopt; }
    virtual void switchToEditNoteForTextEditor(const TQNote&, TQTextEditor&) {}
    virtual void changeStreamForEditedNoteForTextEditor(TQNoteStream&, TQTextEditor&) {}
    virtual void showFirstPageOfTypeForTextEditor(std::int32_t, TQTextEditor&) {}
    // May change attributed text in place before it is pasted or inserted.
    virtual void filterMutableAttributedStringForInsertionInTextEditor(AttributedString&, TQTextEditor&) {}
    virtual void showLockedStyleSetAlertForTextEditor(TQTextEditor&) {}
    virtual bool editStyleInStyleSetForTextEditor(TQStyle&, TQStyleSet&, TQTextEditor&) { return false; }
    // The selection range changed; a selection change is complete.
    virtual void selectionChangedForTextEditor(TQTextEditor& editor) = 0;
    virtual void selectionDidChangeForTextEditor(TQTextEditor& editor) = 0;
    // Largest size of an inserted inline graphic object.
    virtual Size limitingSizeForInlineObjectForTextEditor(TQTextEditor&) { return {}; }
    // Takes a text command over when it answers true (the table cell editor's Tab and Return).
    virtual bool textEditorDoCommandBySelector(TQTextEditor&, TQTextCommand) { return false; }

    // ---- Copy and paste, inline insertion, spelling
    // What copied RTF and plain text resolve variables and references with (null: none).
    virtual const TQTextVariableProvider* textVariableProviderForTextEditor(TQTextEditor&) { return nullptr; }
    virtual const TQXReferenceResolver* referenceResolverForTextEditor(TQTextEditor&) { return nullptr; }
    virtual bool expandStoryPointsInlineForTextEditor(TQTextEditor&) { return false; }
    // A pasted graphic object is selected: its editor takes over.
    virtual void switchToSelectedInlineForTextEditor(TQTextEditor&) {}
    virtual void noteInsertedCitationForTextEditor(const TQExternalCitation&, TQTextEditor&) {}
    // The element edited by the user (its dialog); null leaves it as it is.
    virtual Ref<const TQExternalCitation> editCitationForTextEditor(const TQExternalCitation&, TQTextEditor&) {
        return nullptr;
    }
    virtual Ref<const TQHyperlink> editHyperlinkForTextEditor(const TQHyperlink&, TQTextEditor&) { return nullptr; }
    virtual Ref<const TQReference> editReferenceForTextEditor(const TQReference&, TQTextEditor&) { return nullptr; }
    // A comment was added over the range: its editor takes over.
    virtual void switchToEditAnnotationForTextEditor(std::uint64_t /*annotationID*/, Range, TQTextEditor&) {}
    // Null: no spelling is checked.
    virtual TQSpellChecker* spellCheckerForTextEditor(TQTextEditor&) { return nullptr; }
    virtual void lookupSelectedWordInDictionaryForTextEditor(TQTextEditor&) {}
    // The contextual actions the document answers (EditSelectedAutotitle, JumpToXRefTarget, ...):
    // whether it does, and the action with its item's represented object.
    virtual bool respondsToContextualActionForTextEditor(TQCommandId /*action*/, TQTextEditor&) { return false; }
    virtual void performContextualActionForTextEditor(TQCommandId /*action*/, const Object* /*representedObject*/,
                                                      TQTextEditor&) {}
};

}  // namespace kavrit
