// Adding, deleting, editing and visiting comments, and the annotations pane.

#include "app/window/TQDocumentCommands.h"

#include "app/window/WindowTr.h"

#include "app/window/TQKavritDocument.h"

#include "model/content/TQAnnotation.h"
#include "model/strings/TQAnnotationSearch.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQTextLocationEditing.h"

#include "base/Log.h"

#include <QCoreApplication>

namespace kavrit {

namespace {

// The comment at the start of the current range: the range's start, its comment and the comment's
// extent around it in the string that holds it.
struct CommentAtCaret {
    // Kept as a location, not just an offset, because editComment and deleteComment derive their
    // own ranges from it and so stay in the same document part.
    Ref<const TQDocumentTextRange> start;
    Ref<const TQAnnotation> annotation;
    // commentAtCaret never hands out a value that still holds kNotFound, so callers use the range
    // without testing it.
    Range range{kNotFound, 0};
};

// Both the validation of Edit and Delete Comment and the commands themselves go through this
// lookup, so an item is enabled by the same test that its action repeats. Nothing is cached: each
// call reads the current range again.
std::optional<CommentAtCaret> commentAtCaret(TQKavritDocumentModel& model) {
    const Ref<const TQDocumentTextRange> current = model.currentDocumentTextRange();
    if (!current) return std::nullopt;
    CommentAtCaret found{.start = current->startLocation()};
    const Ref<const AttributedString> string = model.documentAccessor().attributedStringAtLocation(*found.start);
    if (!string) return std::nullopt;
    const std::uint64_t offset = found.start->fineOffset();
    found.annotation = getMostRelevantAnnotationForOffset(*string, offset);
    if (!found.annotation) return std::nullopt;
    // The relevant comment is chosen first and its extent is then looked up by its ID around the
    // same offset. When no extent is found the whole lookup fails, since a comment without a range
    // could not be selected or deleted.
    found.range = rangeOfAnnotationWithIDAtOffset(*string, found.annotation->annotationID(), offset);
    if (found.range.location == kNotFound) return std::nullopt;
    return found;
}

}  // namespace

// The null test of the current range must come before its document part is read. The Plain test
// refuses a caret already inside a comment's text, and the part test admits only the main column
// and notes.
bool TQDocumentCommands::canInsertAnnotation() const {
    TQKavritDocumentModel& model = document_.documentModel();
    TQTextEditor* text = model.editor().currentEventResponderEditor();
    const Ref<const TQDocumentTextRange> current = model.currentDocumentTextRange();
    if (!document_.editingEnabled() || !text || !current || !text->canAddAnnotation()) return false;
    const int part = current->documentPart()->type();
    return current->inlineType() == TQInlineLocationType::Plain && (part == kDP_MainColumn || part == kDP_Note);
}

// The selection decides only the wording of the question. Either way the deletion is one call on
// the model, made only when the panel answers true.
void TQDocumentCommands::deleteAllComments() {
    TQTextEditor* text = document_.documentModel().editor().currentEventResponderEditor();
    const bool inSelection = text && text->hasSelection();
    const bool confirmed =
        inSelection ? panels_->confirmDeleteComments(
                          WindowTr::tr("Are you sure you want to delete comments in selection?"),
                          WindowTr::tr("Clicking \"Delete Comments\" will delete all the comments in the selection."),
                          WindowTr::tr("Delete Comments"), sheetWindow())
                    : panels_->confirmDeleteComments(
                          WindowTr::tr("Are you sure you want to delete all Comments?"),
                          WindowTr::tr("Click Delete All Comments to delete all the comments from the document \"%1\"")
                              .arg(document_.displayName()),
                          WindowTr::tr("Delete All Comments"), sheetWindow());
    if (confirmed) document_.documentModel().deleteAllAnnotations();
}

void TQDocumentCommands::editComment() {
    TQKavritDocumentModel& model = document_.documentModel();
    const std::optional<CommentAtCaret> comment = commentAtCaret(model);
    if (!comment) {
        TQLog_imp(1, QStringLiteral("kavritEditComment - can't find an apropriate comment"));
        return;
    }
    // The whole text but its end-of-text mark.
    const std::uint64_t contentLength = comment->annotation->content()->length();
    // Built in three steps: to the start of the comment's extent in the text, from there into the
    // comment with that ID, then over its content. With a content length of 6 the range is {0, 5}.
    // The test for 0 matters because the length is unsigned and 0 - 1 would wrap to a huge range.
    const Ref<const TQDocumentTextRange> inside =
        comment->start->locationBySettingFineOffset(comment->range.location)
            ->locationByMakingAnnotationWithID(comment->annotation->annotationID())
            ->locationBySettingFineRange(Range{0, contentLength > 0 ? contentLength - 1 : 0});
    model.selectDocumentTextRange(inside.get(), kTQScrollAlways, true);
}

void TQDocumentCommands::deleteComment() {
    TQKavritDocumentModel& model = document_.documentModel();
    const std::optional<CommentAtCaret> comment = commentAtCaret(model);
    if (!comment) {
        TQLog_imp(1, QStringLiteral("kavritDeleteComment - can't find an apropriate comment"));
        return;
    }
    // Only the fine range is replaced, so the document part of the caret carries over and picks
    // the text wrapper below: a comment in a note is deleted from that note's text. Without a
    // wrapper nothing happens.
    const Ref<const TQDocumentTextRange> over = comment->start->locationBySettingFineRange(comment->range);
    const TQMultipartEditor::PartTextWrapper wrapper =
        model.editor().textWrapperForDocumentPart(*over->documentPart(), true);
    if (wrapper.wrapper)
        deleteAnnotationWithIDAtTextLocationRange(*wrapper.wrapper, comment->annotation->annotationID(), over->range());
}

void TQDocumentCommands::toggleAnnotationsPane() {
    TQKavritDocumentModel& model = document_.documentModel();
    model.setAnnotationsPaneVisible(!model.viewSettings().annotationsPaneVisible);
    // The setting is read back from the model after the change, and only hiding the pane needs the
    // caret step below.
    if (model.viewSettings().annotationsPaneVisible) return;
    // The caret never stays in a hidden comment's text.
    const Ref<const TQDocumentTextRange> current = model.currentDocumentTextRange();
    if (current && current->inlineType() == TQInlineLocationType::Annotation)
        model.editor().selectDocumentTextRange(current->locationBySteppingOutOfInline().get(), kTQScrollWhenHidden);
}

// The performing lambdas look up the current editor when they run, not when they are registered,
// because it changes as the user moves about.
void TQDocumentCommands::registerCommentCommands() {
    TQKavritDocumentModel& model = document_.documentModel();
    addEditorCommand(
        TQCommandId::AddAnnotation,
        [&model] {
            if (TQTextEditor* text = model.editor().currentEventResponderEditor()) text->addAnnotation();
        },
        [this] { return canInsertAnnotation(); });
    addEditorCommand(
        TQCommandId::DeleteAllComments, [this] { deleteAllComments(); }, [this] { return document_.editingEnabled(); });
    // Without a comment at the caret there is nothing to edit or delete: the items are disabled.
    addEditorCommand(
        TQCommandId::EditComment, [this] { editComment(); }, [&model] { return commentAtCaret(model).has_value(); });
    // Deleting changes the document and so also needs editing to be enabled; editing a comment
    // only moves the selection into it and asks just for a comment at the caret.
    addEditorCommand(
        TQCommandId::DeleteComment, [this] { deleteComment(); },
        [this, &model] { return document_.editingEnabled() && commentAtCaret(model).has_value(); });
    // The argument is the direction: false goes forward, true goes back.
    addEditorCommand(TQCommandId::GoToNextAnnotation, [&model] { model.gotoNextAnnotation(false); });
    addEditorCommand(TQCommandId::GoToPreviousAnnotation, [&model] { model.gotoNextAnnotation(true); });
    // Registered with addCommand, not addEditorCommand, so the pane can be shown or hidden without
    // a current editor.
    addCommand(
        TQCommandId::ToggleAnnotationsPane, [this] { toggleAnnotationsPane(); },
        [&model] { return TQCommandValidation{.checked = model.viewSettings().annotationsPaneVisible}; });
}

}  // namespace kavrit
