#pragma once
// What the multipart editor asks of its owner (the document model), in declaration order. Every
// call but containerProviderForDocumentTextRange passes the asking multipart editor last. The
// multipart editor answers every callback of its part editors, adaptors and attribute editors
// from its own state or through these calls; nothing below it talks to the document model.
//
// Main thread only.

#include "editing/TQCommandIds.h"

#include "base/TQValueTypes.h"

#include "platform/foundation/Geometry.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQAnnotationBubbleContainer;
class TQAutotitleSetup;
class TQDocumentEditor;
class TQDocumentPart;
class TQDocumentTextRange;
class TQEditableTextModel;
class TQExternalCitation;
class TQHyperlink;
class TQMultipartEditor;
class TQNoteStreamContainer;
class TQReference;
class TQRenderedPage;
class TQRenderedPageContainer;
class TQSpellChecker;
class TQStrikeContainerProvider;
class TQXRefNavigationMap;
class TQStyle;
class TQStyleEnvironment;
class TQStyleSet;
class TQTextVariableProvider;
class TQTrackChangesInfoProvider;
class TQUndoManager;
class TQXRefMap;
class TQXReferenceResolver;

class TQMultipartEditorOwner {
public:
    virtual ~TQMultipartEditorOwner() = default;

    virtual TQDocumentEditor* documentEditorForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual TQUndoManager* undoManagerForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual TQAutotitleSetup* autotitleSetupForMultipartEditor(TQMultipartEditor& editor) = 0;
    // Before an edit.
    virtual void willPerformEditForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual const TQXRefMap* xrefMapForMultipartEditor(TQMultipartEditor& editor) = 0;
    // Page kinds: 0 first, 1 odd, 2 even.
    virtual std::int32_t selectedPageTypeForMultipartEditor(TQMultipartEditor& editor) = 0;
    // The document's paper in points.
    virtual Size paperSizeForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual void adjustToStatusForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual TQStyleEnvironment* styleEnvironmentForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual TQNoteStreamContainer* noteStreamContainerForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual TQTextVariableProvider* textVariableProviderForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual TQTrackChangesInfoProvider* trackChangesInfoProviderForMultipartEditor(TQMultipartEditor& editor) = 0;
    // After the current part editor changed.
    virtual void editorChangedForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual TQRenderedPageContainer* renderedPageContainerForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual TQEditableTextModel* textModelForMultipartEditor(TQMultipartEditor& editor) = 0;
    // Whether a part editor made current takes the keyboard focus.
    virtual bool shouldFocusEditorAfterSwitchForMultipartEditor(TQMultipartEditor& editor) = 0;
    // The main-text range of the page that holds the floating element.
    virtual Range getPageTextRangeForFloatingElementDocumentPartForMultipartEditor(const TQDocumentPart& part,
                                                                                   TQMultipartEditor& editor) = 0;
    virtual Ref<TQRenderedPage> pageRenderingForFloatingElementIDPageRangeStartForMultipartEditor(
        const QString& elementID, std::uint64_t pageRangeStart, TQMultipartEditor& editor) = 0;
    virtual Ref<TQRenderedPage> pageRenderingForPageIndexForMultipartEditor(std::uint64_t pageIndex,
                                                                            TQMultipartEditor& editor) = 0;
    virtual void insertImageForMultipartEditor(TQMultipartEditor& editor) = 0;
    // Whether the header or footer of the part still exists.
    virtual bool verifyHooterExistsForDocumentPartForMultipartEditor(const TQDocumentPart& part,
                                                                     TQMultipartEditor& editor) = 0;
    virtual void showFirstPageOfTypeForMultipartEditor(std::int32_t pageType, TQMultipartEditor& editor) = 0;
    virtual bool editingEnabledForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual ObjectRef editReferenceForMultipartEditor(const TQReference& reference, TQMultipartEditor& editor) = 0;
    virtual ObjectRef editCitationForMultipartEditor(const TQExternalCitation& citation, TQMultipartEditor& editor) = 0;
    virtual ObjectRef editHyperlinkForMultipartEditor(const TQHyperlink& hyperlink, TQMultipartEditor& editor) = 0;
    virtual void noteInsertedCitationForMultipartEditor(const TQExternalCitation& citation,
                                                        TQMultipartEditor& editor) = 0;
    virtual void showLockedStyleSetAlertForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual bool editStyleInStyleSetForMultipartEditor(TQStyle& style, TQStyleSet& styleSet,
                                                       TQMultipartEditor& editor) = 0;
    virtual TQAnnotationBubbleContainer* bubbleContainerForMultipartEditor(TQMultipartEditor& editor) = 0;
    // The annotation being edited changed.
    virtual void refreshAnnotationsForMultipartEditor(TQMultipartEditor& editor) = 0;
    // Null: no spelling is checked.
    virtual TQSpellChecker* spellCheckerForMultipartEditor(TQMultipartEditor& editor) = 0;
    // The current editor's selection range changed; its selection change is complete.
    virtual void selectionChangedForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual void selectionDidChangeForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual void lookupSelectedWordInDictionaryForMultipartEditor(TQMultipartEditor& editor) = 0;
    // The rendered containers of the string that holds the range.
    virtual const TQStrikeContainerProvider*
    containerProviderForDocumentTextRange(const TQDocumentTextRange& range) = 0;
    virtual void editGraphicElementAtLocationForMultipartEditor(const TQDocumentTextRange& location,
                                                                TQMultipartEditor& editor) = 0;
    virtual std::uint64_t pageCountForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual Size limitingSizeForInlineObjectForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual void editSelectedBookmarkForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual void editSelectedAutotitleForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual void editSelectedStoryPointForMultipartEditor(TQMultipartEditor& editor) = 0;
    virtual bool expandStoryPointsInlineForMultipartEditor(TQMultipartEditor& editor) = 0;

    // ---- Copied text and contextual actions
    // What copied RTF and plain text resolve cross references with (null: none).
    virtual const TQXReferenceResolver* referenceResolverForMultipartEditor(TQMultipartEditor&) { return nullptr; }
    // The contextual actions of the document (JumpToXRefTarget, ChangeAutotitleSpec, ...) that the
    // multipart editor does not answer itself: whether the owner does, and the action with its
    // item's represented object.
    virtual bool respondsToContextualActionForMultipartEditor(TQCommandId /*action*/, TQMultipartEditor&) {
        return false;
    }
    virtual void performContextualActionForMultipartEditor(TQCommandId /*action*/, const Object* /*representedObject*/,
                                                           TQMultipartEditor&) {}

    // ---- Cross-reference jumps
    // The map jumps read, asked anew for every jump; null: no jumps.
    virtual const TQXRefNavigationMap* xrefNavigationMapForMultipartEditor(TQMultipartEditor&) { return nullptr; }
    // A modal warning alert with one button.
    virtual void showWarningAlertForMultipartEditor(const QString& /*message*/, const QString& /*informativeText*/,
                                                    const QString& /*button*/, TQMultipartEditor&) {}
};

}  // namespace kavrit
