// Switching the current part editor by document text range, the current position in document
// terms, and the editing state that undo records and brings back.

#include "editing/multipart/TQMultipartEditor.h"
#include "model/strings/TQModificationScope.h"

#include "editing/TQNoteEditingImp.h"
#include "editing/TQPageEditorImp.h"
#include "editing/TQSectionEditorImp.h"

#include "document/TQEditableTextModel.h"

#include "model/content/TQTextBox.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/Log.h"

namespace kavrit {

namespace {

// Shared by the header and footer, note and table cell editors. stopCurrentEditor passes the same
// options again when it detaches the string, so attaching and detaching differ only in the
// provider.
constexpr TQTextEditorStringOptions kHeldTextOptions{.allowNormalInlines = true, .allowParagraphs = true};
constexpr TQTextEditorStringOptions kParagraphTextOptions{.allowParagraphs = true};

// The editable string of a note: the editing note class keeps one over the note's text.
TQString* noteStringWrapper(const TQNote* note) {
    // Null comes back both for a null note and for a note of another class, since dynamic_cast
    // yields null in either case. Callers pass that null on as "no string". The const_cast is
    // there because document parts hand out const notes while the part editors need a string they
    // can change.
    const auto* editing = dynamic_cast<const TQNoteEditingImp*>(note);
    return editing ? &const_cast<TQNoteEditingImp*>(editing)->tqStringWrapper() : nullptr;
}

// True for inline types that can hold a position but have no part editor of their own.
bool isInlineWithoutEditor(TQInlineLocationType type) {
    const int t = int(type);
    // This relies on the order of the enum: whatever is numbered from CrossReference through
    // NoteReference is covered, so a type inserted between the two is taken in here as well.
    // partEditorKindForRange asks only from its default branch, so a type with its own case there
    // wins over this interval.
    return (t >= int(TQInlineLocationType::CrossReference) && t <= int(TQInlineLocationType::NoteReference)) ||
           type == TQInlineLocationType::Date;
}

}  // namespace

// ---- Which part editor edits a range

std::optional<TQPartEditorKind> TQMultipartEditor::partEditorKindForRange(const TQDocumentTextRange& range) const {
    const TQDocumentPart* part = range.documentPart().get();
    const TQInlineLocationType type = range.inlineType();
    // This must come before the switch and must test for Plain. A plain range in a floating
    // element means the element as a whole, while a text box range in the same part has inline
    // type TextBox and falls through to the TextBox editor.
    if (part && part->type() == kDP_FloatingElement && type == TQInlineLocationType::Plain)
        return TQPartEditorKind::FloatingElement;
    // The inline type outranks the cell and the part. A citation inside a table cell of a header
    // gets the Citation editor, and not TableCell or Hooter.
    switch (type) {
    case TQInlineLocationType::Annotation: return TQPartEditorKind::Annotation;
    case TQInlineLocationType::Autotitle: return TQPartEditorKind::Autotitle;
    case TQInlineLocationType::Citation: return TQPartEditorKind::Citation;
    case TQInlineLocationType::InlineElement: return TQPartEditorKind::Inline;
    case TQInlineLocationType::WrappableInline: return TQPartEditorKind::WrappableInline;
    case TQInlineLocationType::Hyperlink: return TQPartEditorKind::Hyperlink;
    case TQInlineLocationType::Table: return TQPartEditorKind::Table;
    case TQInlineLocationType::TextBox: return TQPartEditorKind::TextBox;
    default:
        if (isInlineWithoutEditor(type)) return std::nullopt;
    }
    // Asked before the part's type, so a cell in a header or a note is edited by the cell editor
    // and not by the editor of the surrounding text.
    if (range.inTableCell()) return TQPartEditorKind::TableCell;
    if (!part) return std::nullopt;
    switch (part->type()) {
    case kDP_Header:
    case kDP_Footer: return TQPartEditorKind::Hooter;
    case kDP_Note:
    case kDP_NoteSymbol: return TQPartEditorKind::Note;
    case kDP_MainColumn: return TQPartEditorKind::MainFlow;
    // A range that ends here has no editor. selectDocumentTextRange then leaves current_ empty but
    // still completes the switch and returns true.
    default: return std::nullopt;
    }
}

// ---- Switching

bool TQMultipartEditor::selectTextLocationRange(TQTextLocationRange range, Ref<const TQDocumentPart> part,
                                                std::int32_t scroll) {
    const auto documentRange = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(std::move(part), range);
    return selectDocumentTextRange(documentRange.get(), scroll);
}

// Tells whether a range lies in another text than the current one. A change of selection within
// the same text is no switch.
bool TQMultipartEditor::needToSwitchForDocumentTextRange(const TQDocumentTextRange& range) const {
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    if (!current) return true;
    // Both sides get the fine range {0, 0}, which leaves only the part and the enclosing inline or
    // cell to compare. With the caret at 5 in the main column, a request for {12, 3} there
    // compares equal, so the editor stays and only its selection moves.
    return !range.documentTextRangeBySettingFineRange({0, 0})->isEqualToDocumentTextRange(
        current->documentTextRangeBySettingFineRange({0, 0}).get());
}

// Asks the owner whether the target still exists. Only headers, footers and floating elements are
// checked; without a part or an owner there is nothing to ask, and the answer is yes.
bool TQMultipartEditor::validateDocumentTextRangeForSwitching(const TQDocumentTextRange& range) {
    const TQDocumentPart* part = range.documentPart().get();
    if (!part || !owner_) return true;
    if (part->isHooterType()) return owner_->verifyHooterExistsForDocumentPartForMultipartEditor(*part, *this);
    // A floating element counts as present when the owner can give a rendered page for its ID and
    // page range start.
    if (part->type() == kDP_FloatingElement)
        return bool(owner_->pageRenderingForFloatingElementIDPageRangeStartForMultipartEditor(
            part->uniqueID(), part->pageRangeStart(), *this));
    return true;
}

// Finds the mutable string that holds the text of a part; a null argument stands for the current
// part. Null is a normal answer, for floating elements among others, and the set-up methods must
// cope with it.
TQString* TQMultipartEditor::currentDocumentPartWrapperWithOverrideDocumentPart(const TQDocumentPart* part) const {
    // Declared outside the if so that the reference outlives it: part points into this object for
    // the rest of the method.
    Ref<const TQDocumentPart> current;
    if (!part) {
        current = currentDocumentPart();
        part = current.get();
    }
    if (!part) return nullptr;
    switch (part->type()) {
    case kDP_Header:
    // The string comes from the present adaptor, whichever header or footer was passed in. A
    // switch therefore has to put the new adaptor in place before anything asks for this wrapper.
    case kDP_Footer: return hooterAdaptor_ ? &hooterAdaptor_->textWrapper() : nullptr;
    case kDP_Note:
    case kDP_NoteSymbol: return noteStringWrapper(part->note().get());
    case kDP_MainColumn: {
        TQEditableTextModel* model = const_cast<TQMultipartEditor*>(this)->textModel();
        return model ? &model->textWrapper() : nullptr;
    }
    default: return nullptr;
    }
}

// The rendered containers of a part's text, or null when there are no rendered pages or no part.
// The providers built on top of this take that null as it comes.
const TQStrikeContainerProvider* TQMultipartEditor::containerProviderForPart(const TQDocumentPart* part) const {
    TQRenderedPageContainer* pages = renderedPageContainer();
    return pages && part ? pages->containerProviderForDocumentPart(*part) : nullptr;
}

// Makes the editor for the range current, then selects the range's fine part in it and scrolls. It
// returns false in two cases, both before the old editor is stopped: a note symbol whose note is
// not found, and a target that fails validation after header or footer changes were applied.
bool TQMultipartEditor::selectDocumentTextRange(const TQDocumentTextRange* given, const SelectOptions& options) {
    // A null range means no part editor at all. The adaptor is dropped here explicitly because
    // stopCurrentEditor leaves it alone. Undo gets here when it restores a state recorded while
    // nothing was being edited.
    if (!given) {
        stopCurrentEditor();
        hooterAdaptor_ = nullptr;
        if (owner_) owner_->editorChangedForMultipartEditor(*this);
        return true;
    }
    Ref<const TQDocumentTextRange> range(given);
    // Read before stopCurrentEditor, which empties current_ and with it the current range. The
    // tests on the old part and the old annotation below depend on it.
    const Ref<const TQDocumentTextRange> old = currentDocumentTextRange();
    TQEditableTextModel* model = textModel();

    // A note's symbol: the caret right after the note's reference in the main text.
    if (const TQDocumentPart* part = range->documentPart().get(); part && part->type() == kDP_NoteSymbol) {
        // Without a text model the location is made kNotFound, so both failures leave through the
        // one test below. For a reference at offset 40 the range becomes the main column caret at
        // 41.
        const TQTextLocation at =
            model ? findNoteTextLocationWithDocumentPart(model->text(), *part) : TQTextLocationMakePlain(kNotFound);
        if (TQTextLocationNotFound(at)) {
            TQLog_imp(1, QStringLiteral("selectDocumentTextRange: trouble finding note location for note symbol"));
            return false;
        }
        range = TQDocumentTextRange::documentTextRangeWithDocumentPartLocation(TQDocumentPart::mainColumnPart(),
                                                                               TQTextLocationStepOneCharacter(at));
    }
    // Autotitle titles are edited only in the main column; elsewhere at the autotitle's character.
    if (range->inlineType() == TQInlineLocationType::Autotitle &&
        !(range->documentPart() && range->documentPart()->isMainColumn()))
        range = range->locationBySteppingOutOfInline();

    // When the target is in the current text this whole block is skipped: nothing is stopped or
    // set up and the owner gets no editorChanged call. Only the selection and scrolling at the end
    // are carried out.
    if (needToSwitchForDocumentTextRange(*range)) {
        const Ref<const TQDocumentPart> oldPart = old ? old->documentPart() : nullptr;
        const Ref<const TQDocumentPart>& newPart = range->documentPart();
        // False whenever either part is null. The case where both are null is added separately in
        // partsEqual below.
        const bool samePart = oldPart && newPart && oldPart->isEqualToDocumentPart(*newPart);
        // Leaving a header or footer for another part writes its changes back first. If
        // applyChanges returns true, the target is validated, since the write may have affected
        // it; on failure the old editor stays current. The order of the tests matters:
        // applyChanges has an effect and must run only when changes may be applied and the part
        // really changes.
        if (options.canApplyChanges && !samePart && oldPart && oldPart->isHooterType() && hooterAdaptor_ &&
            hooterAdaptor_->applyChanges() && !validateDocumentTextRangeForSwitching(*range))
            return false;
        // Collects whether this switch calls for a new flow. It is set by leaving or entering an
        // annotation and by dropping or making a header or footer adaptor; moving between the main
        // text and a table cell in it leaves it false.
        bool changed = false;
        if (old && old->inlineType() == TQInlineLocationType::Annotation) {
            changed = true;
            // This has to happen before stopCurrentEditor, which releases the annotation adapter
            // and the edited copy with it.
            if (options.canApplyChanges && annotationAdapter_) annotationAdapter_->applyChanges();
        }
        stopCurrentEditor();
        const bool partsEqual = (!oldPart && !newPart) || samePart;
        // The adaptor is kept while the part stays the same. Going from a header's text into a
        // table cell of that header stops one editor and starts another, but both work on the same
        // adaptor's string.
        if (!partsEqual) {
            if (hooterAdaptor_) {
                hooterAdaptor_ = nullptr;
                changed = true;
            }
            if (newPart && newPart->isHooterType() && model) {
                // Undo supplies the adaptor it recorded, so that editing resumes on the same
                // string; otherwise a new one is made over the main text. It must exist before
                // setUpPartEditor runs, which reads the header's or footer's string through
                // hooterAdaptor_.
                hooterAdaptor_ =
                    options.cachedAdaptors.hooter
                        ? options.cachedAdaptors.hooter
                        : makeRef<TQHooterAdaptor>(Ref<TQString>(&model->textWrapper()), newPart, undoManager(), this);
                changed = true;
            }
        }
        current_ = partEditorKindForRange(*range);
        if (current_) setUpPartEditor(*current_, *range, options.cachedAdaptors, changed);
        // The scope is opened and closed at once, with no edit inside; only its end matters. It
        // comes after the set-up because entering an annotation also sets changed.
        if (changed && model) {
            // At its outermost end the text model asks for a flow.
            const TQModificationScope modification(*model);
        }
        // Work begins once the strings and providers are attached, and focus is given only after
        // that and only if the owner agrees.
        if (TQCurrentEditor* editor = currentEditor()) {
            editor->startWorking();
            if (owner_ && owner_->shouldFocusEditorAfterSwitchForMultipartEditor(*this)) editor->setIsFocused(true);
        }
        // The owner is told even if the range has no editor, since the former one has been stopped
        // all the same.
        if (owner_) owner_->editorChangedForMultipartEditor(*this);
    }
    if (TQCurrentEditor* editor = currentEditor()) {
        // Reached with and without a switch. The fine range is counted in the editor's own string,
        // so it can be handed over without conversion.
        editor->setSelectedRange(range->fineRange());
        editor->scrollToShowSelection(options.scroll);
    }
    return true;
}

// Table and cell editors: blockers in a note, working ones in the main column, a section blocker
// and a working page editor in a header or footer; in other parts blockers when asked, else
// unchanged.
void TQMultipartEditor::setTableSectionAndPageEditors(TQPartEditorKind kind, const TQDocumentPart* part,
                                                      bool blockOtherParts) {
    // Without a part the table and cell editors keep the section and page editors they already
    // have.
    if (!part) return;
    if (part->isHooterType()) {
        setAttributeEditorOf(kind, TQSectionEditorImp::blockerEditor(), kTQSectionAttributesEditorKey);
        setAttributeEditorOf(kind, TQPageEditorImp::editorWithOwner(this), kTQPageAttributesEditorKey);
    } else if (part->isMainColumn() || part->type() == kDP_Note || part->type() == kDP_NoteSymbol || blockOtherParts) {
        setSectionAndPageEditorsByPart(kind, part);
    }
}

// Attaches the chosen editor to its string and makes the adapters and container providers that
// belong to it. The changed flag is only ever raised here, never cleared, so what the caller has
// already noted survives.
void TQMultipartEditor::setUpPartEditor(TQPartEditorKind kind, const TQDocumentTextRange& range,
                                        const TQCachedAdaptors& cached, bool& changed) {
    const TQDocumentPart* part = range.documentPart().get();
    // Fetched once for all cases and possibly null. Citation, hyperlink, inline, table and cell
    // set-ups then make no adapter, and the methods that report the current position test for
    // that.
    const Ref<TQString> wrapper(currentDocumentPartWrapperWithOverrideDocumentPart(part));
    switch (kind) {
    case TQPartEditorKind::FloatingElement:
        // The part is used without a test: partEditorKindForRange returns FloatingElement, Hooter
        // and Note only for a range that has a part.
        floatingElementEditor_->setPageRangeStartFloatingElementID(part->pageRangeStart(), part->uniqueID());
        break;
    case TQPartEditorKind::Annotation:
        setUpAnnotation(range, wrapper, cached.annotation);
        changed = true;
        break;
    case TQPartEditorKind::Autotitle: setUpAutotitle(range); break;
    case TQPartEditorKind::Citation:
        // The section and page editors are set before the test for a string, so they follow the
        // part even when no citation can be attached.
        setSectionAndPageEditorsByPart(kind, part);
        if (!wrapper) break;
        // Stepping out turns a position inside the citation into the position of the citation in
        // the surrounding text, which is what the adapter needs to find it.
        citationAdapter_ = makeRef<TQCitationEditorAdapter>(wrapper, range.locationBySteppingOutOfInline(),
                                                            containerProviderForPart(part));
        citationEditor_->setStringModelProvider(citationAdapter_.get(), {});
        break;
    case TQPartEditorKind::Hyperlink:
        setSectionAndPageEditorsByPart(kind, part);
        if (!wrapper) break;
        hyperlinkAdapter_ = makeRef<TQHyperlinkEditorAdapter>(wrapper, range.locationBySteppingOutOfInline(),
                                                              containerProviderForPart(part));
        hyperlinkEditor_->setStringModelProvider(hyperlinkAdapter_.get(), {});
        break;
    case TQPartEditorKind::Inline:
    case TQPartEditorKind::WrappableInline: setUpInlineElement(kind, range, wrapper); break;
    case TQPartEditorKind::Table: setUpTable(range, wrapper); break;
    case TQPartEditorKind::TextBox: setUpTextBox(range); break;
    case TQPartEditorKind::TableCell: setUpTableCell(range, wrapper); break;
    case TQPartEditorKind::Hooter:
        hooterEditor_->setStringModelProvider(hooterAdaptor_ ? &hooterAdaptor_->textWrapper() : nullptr,
                                              kHeldTextOptions);
        // The editor adapts only after its new string is attached; the note, annotation and cell
        // set-ups keep the same order.
        hooterEditor_->adaptToNewString();
        // The last argument tells the two kinds apart: true for a footer, false for a header.
        hooterContainerProvider_ =
            makeRef<TQHooterContainerProvider>(renderedPageContainer(), part->pageIndex(), part->type() == kDP_Footer);
        break;
    case TQPartEditorKind::Note:
        noteEditor_->setStringModelProvider(noteStringWrapper(part->note().get()), kHeldTextOptions);
        noteEditor_->adaptToNewString();
        noteContainerProvider_ = makeRef<TQNoteContainerProvider>(renderedPageContainer(), part->note());
        break;
    // The main flow has nothing attached per switch, and stopCurrentEditor has nothing to detach
    // for it.
    case TQPartEditorKind::MainFlow: break;
    }
}

void TQMultipartEditor::setUpAnnotation(const TQDocumentTextRange& range, const Ref<TQString>& wrapper,
                                        const Ref<TQAnnotationAdapter>& cached) {
    // A recorded adapter is used as it stands, without looking for the span again, so undo
    // continues in the same comment copy. A new one is made only when there is a string; with
    // neither, the editor gets no provider.
    if (cached) {
        annotationAdapter_ = cached;
    } else if (wrapper) {
        // The copy is of the span that carries this comment, in the string that holds it.
        const Ref<const TQDocumentTextRange> at = range.locationBySteppingOutOfInline();
        const Ref<const AttributedString> enclosing = attributedStringEnclosingTextLocation(
            Ref<const AttributedString>(&wrapper->attributedString()), at->location());
        // The anchor may lie anywhere in the commented text, so the whole span is looked up around
        // it. With a comment on characters 20 to 29 and an anchor at 25, the span is {20, 10}.
        const Range span = rangeOfAnnotationWithIDAtOffset(*enclosing, range.annotationID(), at->fineOffset(false));
        // Puts the span back into document terms: the anchor's location keeps its container and
        // only its fine offset moves to the start of the span. TQTextLocationRangeMake takes the
        // length first, then the location.
        const Ref<const TQDocumentTextRange> spanRange = at->documentTextRangeBySettingRange(TQTextLocationRangeMake(
            span.length, TQTextLocationMakeByChangingFineOffset(span.location, at->location())));
        annotationAdapter_ =
            makeRef<TQAnnotationAdapter>(wrapper, spanRange, range.annotationID(), undoManager(), this);
    }
    annotationEditor_->setStringModelProvider(annotationAdapter_ ? &annotationAdapter_->textWrapper() : nullptr,
                                              kParagraphTextOptions);
    annotationEditor_->adaptToNewString();
    annotationContainerProvider_ = makeRef<TQAnnotationContainerProvider>(
        Ref<const TQDocumentTextRange>(&range), owner_ ? owner_->bubbleContainerForMultipartEditor(*this) : nullptr);
}

// Works on the main text directly, because selectDocumentTextRange has already turned an autotitle
// range in any other part into a plain position.
void TQMultipartEditor::setUpAutotitle(const TQDocumentTextRange& range) {
    TQEditableTextModel* model = textModel();
    if (!model) return;
    TQString& main = model->textWrapper();
    // The adapter is tied to the start of the autotitle's run, whatever offset in the run was
    // asked for: with a run of {30, 12} and a position at 34 it gets 30.
    const Range run = main.getAutotitleRangeAtOffset(range.locationBySteppingOutOfInline()->fineOffset(false));
    autotitleAdapter_ = makeRef<TQAutotitleInlineEditorAdapter>(
        Ref<TQString>(&main), run.location, containerProviderForPart(TQDocumentPart::mainColumnPart().get()), this);
    autotitleEditor_->setStringModelProvider(autotitleAdapter_.get(), {});
}

void TQMultipartEditor::setUpInlineElement(TQPartEditorKind kind, const TQDocumentTextRange& range,
                                           const Ref<TQString>& wrapper) {
    const TQDocumentPart* part = range.documentPart().get();
    setSectionAndPageEditorsByPart(kind, part);
    if (!wrapper) return;
    const bool wrappable = kind == TQPartEditorKind::WrappableInline;
    const Ref<const TQDocumentTextRange> at = range.locationBySteppingOutOfInline();
    // The adaptor and provider are handed to the editor as plain pointers and then moved into the
    // members, which keep them alive. stopCurrentEditor therefore gives the editor nulls before it
    // lets the members go.
    auto adaptor = makeRef<TQInlineElementAdaptor>(wrapper, at);
    auto provider = makeRef<TQInlineElementContainerProvider>(containerProviderForPart(part), wrapper, at->location());
    (wrappable ? wrappableInlineEditor_ : inlineEditor_)
        ->setTextLocationStringModelContainerProvider(at->location(), adaptor.get(), provider.get());
    (wrappable ? wrappableInlineAdaptor_ : inlineAdaptor_) = std::move(adaptor);
    (wrappable ? wrappableInlineContainerProvider_ : inlineContainerProvider_) = std::move(provider);
}

void TQMultipartEditor::setUpTable(const TQDocumentTextRange& range, const Ref<TQString>& wrapper) {
    if (!wrapper) return;
    const TQDocumentPart* part = range.documentPart().get();
    const Ref<const TQDocumentTextRange> at = range.locationBySteppingOutOfInline();
    const Range table = wrapper->getTableRangeAtOffset(at->fineOffset(false));
    // The stored range is that of the table as a whole, not of the selection in it. Its fine
    // offset is later read as the table's position by currentTextLocationRange and
    // currentMainDocumentRange.
    tableModelAdapter_ = makeRef<TQEditedTable>(wrapper, at->locationBySettingFineRange(table));
    // With false, parts other than the main column, notes, headers and footers leave the table
    // editor's section and page editors as they are. setUpTableCell passes true and gets blockers
    // there.
    setTableSectionAndPageEditors(TQPartEditorKind::Table, part, false);
    tableEditor_->setModelPartContainerProvider(tableModelAdapter_.get(), containerProviderForPart(part));
    // It is started again with every other part editor.
    tableEditor_->startWorking();
}

void TQMultipartEditor::setUpTextBox(const TQDocumentTextRange& range) {
    const TQDocumentPart* part = range.documentPart().get();
    TQDocumentEditor* documentEditor = owner_ ? owner_->documentEditorForMultipartEditor(*this) : nullptr;
    // Unlike the other inline kinds, a text box is reached through the document editor and its
    // location, so this set-up needs no string wrapper.
    textBoxAdapter_ = makeRef<TQTextBoxEditorAdapter>(range.locationBySteppingOutOfInline(), documentEditor);
    // The box's rendering: on its page when floating, else in the text that holds it.
    const Ref<const TQTextBox> box = textBoxAdapter_->textBox();
    const bool floating = part && part->type() == kDP_FloatingElement;
    // No box, no provider. The wrap argument is true only for a box outside a floating element
    // whose wrap type is present and nonzero; a floating box also gets no master provider and is
    // looked up through the pages.
    textBoxContainerProvider_ =
        box ? makeRef<TQTextBoxContainerProvider>(
                  range.locationBySteppingOutOfInline(), box->runtimeID(),
                  !floating && box->wrapAroundType() && box->wrapAroundType()->value() != 0,
                  TQTextBoxContainerProviderSources{
                      .pages = owner_ ? owner_->renderedPageContainerForMultipartEditor(*this) : nullptr,
                      .master = floating ? nullptr : containerProviderForPart(part)})
            : nullptr;
    // Only the section editor follows the part; the page editor stays as made.
    setAttributeEditorOf(TQPartEditorKind::TextBox,
                         part && part->isMainColumn()
                             ? Ref<TQAttributesEditor>(TQSectionEditorImp::editorWithOwner(this))
                             : Ref<TQAttributesEditor>(TQSectionEditorImp::blockerEditor()),
                         kTQSectionAttributesEditorKey);
    textBoxEditor_->setStringModelProvider(textBoxAdapter_.get(), kParagraphTextOptions);
}

void TQMultipartEditor::setUpTableCell(const TQDocumentTextRange& range, const Ref<TQString>& wrapper) {
    if (!wrapper) return;
    const TQDocumentPart* part = range.documentPart().get();
    // The cell keeps the range and the string together. Its table offset and cell index are what
    // currentTextLocationRange later combines with the editor's selection.
    currentTableCell_ = makeRef<TQEditedTableCell>(Ref<const TQDocumentTextRange>(&range), wrapper);
    tableCellContainerProvider_ =
        makeRef<TQTableCellContainerProvider>(containerProviderForPart(part), nullptr, currentTableCell_.get());
    const bool known = part && (part->isMainColumn() || part->isHooterType() || part->type() == kDP_Note ||
                                part->type() == kDP_NoteSymbol);
    // An unexpected part is only logged. The set-up goes on, and the true passed below gives such
    // a cell blockers for section and page attributes.
    if (!known) TQLog_imp(1, QStringLiteral("selectDocumentTextRange: unexpected document part"));
    setTableSectionAndPageEditors(TQPartEditorKind::TableCell, part, true);
    tableCellEditor_->setStringModelProvider(currentTableCell_.get(), kHeldTextOptions);
    // Autotitles only in a header's or footer's cells.
    tableCellEditor_->setTableOwnerCellStringModel(this, currentTableCell_.get(), part && part->isHooterType());
    // Last on purpose: the string and the autotitle setting are both in place when the editor
    // adapts.
    tableCellEditor_->adaptToNewString();
}

// Stops the current part editor and takes its string, adapter and provider away. A second call
// does nothing, as current_ is already empty. hooterAdaptor_ is left to selectDocumentTextRange,
// which may keep it for the next editor in the same header or footer.
void TQMultipartEditor::stopCurrentEditor() {
    const std::optional<TQPartEditorKind> kind = current_;
    // Emptied before stopWorking, so whatever asks for the current position while the editor stops
    // is told that there is none. The local copy remembers what has to be taken down.
    current_.reset();
    if (!kind) return;
    // The editor stops while its string is still attached; the pages are refreshed next, and only
    // then is the string taken away.
    parts_[int(*kind)].editor->stopWorking();
    if (TQRenderedPageContainer* pages = renderedPageContainer()) pages->refresh();
    switch (*kind) {
    case TQPartEditorKind::Hooter:
        hooterEditor_->setStringModelProvider(nullptr, kHeldTextOptions);
        hooterContainerProvider_ = nullptr;
        break;
    case TQPartEditorKind::Note:
        noteContainerProvider_ = nullptr;
        noteEditor_->setStringModelProvider(nullptr, kHeldTextOptions);
        break;
    case TQPartEditorKind::TableCell:
        // The editor is cut off from the cell in both places before the reference is dropped,
        // since it was given plain pointers to it.
        tableCellEditor_->setStringModelProvider(nullptr, kHeldTextOptions);
        tableCellEditor_->setTableOwnerCellStringModel(nullptr, nullptr, false);
        currentTableCell_ = nullptr;
        tableCellContainerProvider_ = nullptr;
        break;
    case TQPartEditorKind::Table:
        tableEditor_->setModelPartContainerProvider(nullptr, nullptr);
        tableModelAdapter_ = nullptr;
        break;
    case TQPartEditorKind::Autotitle:
        autotitleEditor_->setStringModelProvider(nullptr, {});
        autotitleAdapter_ = nullptr;
        break;
    case TQPartEditorKind::Citation:
        citationEditor_->setStringModelProvider(nullptr, {});
        citationAdapter_ = nullptr;
        break;
    case TQPartEditorKind::Hyperlink:
        hyperlinkEditor_->setStringModelProvider(nullptr, {});
        hyperlinkAdapter_ = nullptr;
        break;
    case TQPartEditorKind::TextBox:
        textBoxEditor_->setStringModelProvider(nullptr, {});
        textBoxAdapter_ = nullptr;
        textBoxContainerProvider_ = nullptr;
        break;
    case TQPartEditorKind::Annotation:
        annotationEditor_->setStringModelProvider(nullptr, {});
        annotationContainerProvider_ = nullptr;
        annotationAdapter_ = nullptr;
        break;
    case TQPartEditorKind::FloatingElement:
        // The editor is never without a value here; kNotFound with an empty ID stands for no
        // element.
        floatingElementEditor_->setPageRangeStartFloatingElementID(kNotFound, {});
        break;
    case TQPartEditorKind::Inline:
        inlineEditor_->setTextLocationStringModelContainerProvider(TQTextLocationMakePlain(kNotFound), nullptr,
                                                                   nullptr);
        inlineContainerProvider_ = nullptr;
        inlineAdaptor_ = nullptr;
        break;
    case TQPartEditorKind::WrappableInline:
        wrappableInlineEditor_->setTextLocationStringModelContainerProvider(TQTextLocationMakePlain(kNotFound), nullptr,
                                                                            nullptr);
        wrappableInlineContainerProvider_ = nullptr;
        wrappableInlineAdaptor_ = nullptr;
        break;
    case TQPartEditorKind::MainFlow: break;
    }
}

// ---- The current position

Ref<const TQDocumentPart> TQMultipartEditor::currentDocumentPart() const {
    if (!current_) return nullptr;
    // The adaptor answers for any kind of editor, so a table cell or citation inside a header
    // reports the header as its part. This holds because a switch to another part drops the
    // adaptor.
    if (hooterAdaptor_) return hooterAdaptor_->documentPart();
    Ref<const TQDocumentPart> part;
    switch (*current_) {
    case TQPartEditorKind::MainFlow:
    case TQPartEditorKind::Autotitle: part = TQDocumentPart::mainColumnPart(); break;
    case TQPartEditorKind::Note:
        // Here and below, a missing adapter or provider leaves the part null instead of failing;
        // currentDocumentTextRange logs that.
        if (noteContainerProvider_) part = TQDocumentPart::documentPartWithNote(noteContainerProvider_->note());
        break;
    case TQPartEditorKind::Table:
        if (tableModelAdapter_) part = tableModelAdapter_->tableDocumentTextRange()->documentPart();
        break;
    case TQPartEditorKind::TableCell:
        if (currentTableCell_) part = currentTableCell_->tableCellLocation()->documentPart();
        break;
    case TQPartEditorKind::Annotation:
        if (annotationAdapter_) part = annotationAdapter_->annotationDocumentTextRange()->documentPart();
        break;
    case TQPartEditorKind::Citation:
        if (citationAdapter_) part = citationAdapter_->citationLocation()->documentPart();
        break;
    case TQPartEditorKind::Hyperlink:
        if (hyperlinkAdapter_) part = hyperlinkAdapter_->hyperlinkLocation()->documentPart();
        break;
    case TQPartEditorKind::TextBox:
        if (textBoxAdapter_) part = textBoxAdapter_->textBoxLocation()->documentPart();
        break;
    case TQPartEditorKind::FloatingElement:
        part = TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(
            floatingElementEditor_->pageRangeStart(), floatingElementEditor_->floatingElementID());
        break;
    case TQPartEditorKind::WrappableInline:
        if (wrappableInlineAdaptor_) part = wrappableInlineAdaptor_->inlineElementLocation()->documentPart();
        break;
    case TQPartEditorKind::Inline:
        if (inlineAdaptor_) part = inlineAdaptor_->inlineElementLocation()->documentPart();
        break;
    // Reached only without an adaptor, since the test at the top answers otherwise; there is then
    // no part to name.
    case TQPartEditorKind::Hooter: break;
    }
    return part;
}

// Turns the current editor's selection into a location in the part's text. current_ must be set,
// as it is dereferenced at once; currentDocumentTextRange tests it first.
TQTextLocationRange TQMultipartEditor::currentTextLocationRange() const {
    // Counted in the editor's own string, so each case has to add where that string sits.
    const Range sel = parts_[int(*current_)].editor->selectedRange();
    const auto made = [&](TQTextLocation location, std::uint64_t length) {
        return TQTextLocationRangeMake(length, location);
    };
    switch (*current_) {
    case TQPartEditorKind::MainFlow:
    case TQPartEditorKind::Hooter:
    case TQPartEditorKind::Note: return made(TQTextLocationMakePlain(sel.location), sel.length);
    case TQPartEditorKind::TableCell:
        if (!currentTableCell_) break;
        // For a table at offset 50, cell 3 and a selection of {4, 2}, the location is table 50,
        // cell 3, offset 4, and the length is 2.
        return made(
            TQTextLocationMakeTableCell(currentTableCell_->tableOffset(), currentTableCell_->cellIndex(), sel.location),
            sel.length);
    case TQPartEditorKind::Autotitle:
        if (!autotitleAdapter_) break;
        return made(TQTextLocationMakeAutotitle(autotitleAdapter_->autotitleOffset(), sel.location), sel.length);
    case TQPartEditorKind::Citation:
        if (!citationAdapter_) break;
        return made(TQTextLocationMakeByMakingInline(TQInlineLocationType::Citation, sel.location,
                                                     citationAdapter_->citationTextLocation()),
                    sel.length);
    case TQPartEditorKind::Hyperlink:
        if (!hyperlinkAdapter_) break;
        return made(TQTextLocationMakeByMakingInline(TQInlineLocationType::Hyperlink, sel.location,
                                                     hyperlinkAdapter_->hyperlinkTextLocation()),
                    sel.length);
    case TQPartEditorKind::TextBox:
        if (!textBoxAdapter_) break;
        return made(TQTextLocationMakeByMakingInline(TQInlineLocationType::TextBox, sel.location,
                                                     textBoxAdapter_->textBoxLocation()->location()),
                    sel.length);
    case TQPartEditorKind::Annotation:
        if (!annotationAdapter_) break;
        // The annotation's location needs the comment's ID as well as an offset, so it is built
        // from the adapter's span: first the ID, then the selection in the comment's text.
        return annotationAdapter_->annotationDocumentTextRange()
            ->locationByMakingAnnotationWithID(annotationAdapter_->annotationID())
            ->locationBySettingFineRange(sel)
            ->range();
    case TQPartEditorKind::Table:
        if (!tableModelAdapter_) break;
        return made(TQTextLocationMakeByMakingInline(
                        TQInlineLocationType::Table, sel.location,
                        TQTextLocationMakePlain(tableModelAdapter_->tableDocumentTextRange()->fineOffset(false))),
                    sel.length);
    // An element has no text position of its own. Plain 0 with length 0 in a floating element part
    // is also what partEditorKindForRange maps back to this editor, so a recorded state finds its
    // way back.
    case TQPartEditorKind::FloatingElement: return made(TQTextLocationMakePlain(0), 0);
    case TQPartEditorKind::WrappableInline:
        if (!wrappableInlineAdaptor_) break;
        return made(TQTextLocationMakeByMakingInline(TQInlineLocationType::WrappableInline, 0,
                                                     wrappableInlineAdaptor_->inlineElementTextLocation()),
                    0);
    case TQPartEditorKind::Inline:
        if (!inlineAdaptor_) break;
        return made(TQTextLocationMakeByMakingInline(TQInlineLocationType::InlineElement, 0,
                                                     inlineAdaptor_->inlineElementTextLocation()),
                    0);
    }
    // Cases whose adapter is missing break out of the switch to here and report kNotFound with
    // length 0.
    return made(TQTextLocationMakePlain(kNotFound), 0);
}

// Joins the part and the range into the form that selectDocumentTextRange accepts, which is how
// editing states and the switch test use it. It is null only when no editor is current; a missing
// part is logged and the range is still made.
Ref<const TQDocumentTextRange> TQMultipartEditor::currentDocumentTextRange() const {
    if (!current_) return nullptr;
    Ref<const TQDocumentPart> part = currentDocumentPart();
    if (!part)
        TQLog_imp(1, QStringLiteral("%1 can't find document part: %2"),
                  QStringLiteral("-[TQMultipartEditor currentDocumentTextRange]"), QString::number(int(*current_)));
    return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(std::move(part), currentTextLocationRange());
}

Ref<const TQDocumentPart> TQMultipartEditor::getCurrentEditorDocumentPart(TQTextLocationRange* range) const {
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    // The output is optional and is always written when given: with no current editor it becomes
    // an empty range, so the caller does not read an old value.
    if (range) *range = current ? current->range() : TQTextLocationRange{};
    return current ? current->documentPart() : nullptr;
}

// Maps the current position, whatever part it is in, to a place in the main text. {0, 0} is also
// the answer when no place can be found, so it does not by itself prove that the caret is at the
// start.
Range TQMultipartEditor::currentMainDocumentRange() const {
    const Ref<const TQDocumentPart> part = currentDocumentPart();
    if (!current_ || !part) return {0, 0};
    const auto rootOf = [](TQTextLocation l) { return Range{TQTextLocationRootOffset(l), 0}; };
    switch (part->type()) {
    case kDP_MainColumn:
        switch (*current_) {
        // Only the main flow reports its real selection. A cell of a table at offset 50 gives {50,
        // 1}, covering the table's character, while the table editor for the same table gives the
        // caret {50, 0}.
        case TQPartEditorKind::MainFlow: return mainFlowEditor_->selection().asNSRange();
        case TQPartEditorKind::TableCell:
            return currentTableCell_ ? Range{currentTableCell_->tableOffset(), 1} : Range{0, 0};
        case TQPartEditorKind::Table:
            return tableModelAdapter_ ? Range{tableModelAdapter_->tableDocumentTextRange()->fineOffset(false), 0}
                                      : Range{0, 0};
        case TQPartEditorKind::Autotitle:
            return autotitleAdapter_ ? Range{autotitleAdapter_->autotitleOffset(), 0} : Range{0, 0};
        case TQPartEditorKind::Citation:
            return citationAdapter_ ? rootOf(citationAdapter_->citationTextLocation()) : Range{0, 0};
        case TQPartEditorKind::Hyperlink:
            return hyperlinkAdapter_ ? rootOf(hyperlinkAdapter_->hyperlinkTextLocation()) : Range{0, 0};
        case TQPartEditorKind::WrappableInline:
            return wrappableInlineAdaptor_ ? rootOf(wrappableInlineAdaptor_->inlineElementTextLocation()) : Range{0, 0};
        case TQPartEditorKind::Inline:
            return inlineAdaptor_ ? rootOf(inlineAdaptor_->inlineElementTextLocation()) : Range{0, 0};
        case TQPartEditorKind::TextBox:
            return textBoxAdapter_ ? Range{textBoxAdapter_->textBoxLocation()->rootOffset(), 0} : Range{0, 0};
        case TQPartEditorKind::Annotation:
            return annotationAdapter_ ? Range{annotationAdapter_->annotationDocumentTextRange()->rootOffset(), 0}
                                      : Range{0, 0};
        default: return {0, 0};
        }
    case kDP_Header:
    // A header or footer is represented by the start of its page range, a note by its reference,
    // and a floating element by the start of its page's text.
    case kDP_Footer: return {part->pageRangeStart(), 0};
    case kDP_Note:
    case kDP_NoteSymbol: {
        TQEditableTextModel* model = const_cast<TQMultipartEditor*>(this)->textModel();
        if (!model) return {0, 0};
        const TQTextLocation at = findNoteTextLocationWithDocumentPart(model->text(), *part);
        return TQTextLocationNotFound(at) ? Range{0, 0} : rootOf(at);
    }
    case kDP_FloatingElement: {
        auto* self = const_cast<TQMultipartEditor*>(this);
        // Only the start of the page's range is used; its length is dropped, so the result is a
        // caret.
        return owner_ ? Range{owner_->getPageTextRangeForFloatingElementDocumentPartForMultipartEditor(*part, *self)
                                  .location,
                              0}
                      : Range{0, 0};
    }
    default: return {0, 0};
    }
}

Ref<const TQCellSpec> TQMultipartEditor::getCurrentCellSpec() const {
    return isEditingTableCell() && currentTableCell_ ? currentTableCell_->cellSpec() : nullptr;
}

// Works for any part editor of this object, current or not; one that kindOf does not know gets
// null. Providers built by a switch are null again once stopCurrentEditor has run, whereas the
// main flow's is looked up in the pages at each call.
const TQStrikeContainerProvider* TQMultipartEditor::getContainerProviderForEditor(const TQCurrentEditor* editor) const {
    const std::optional<TQPartEditorKind> kind = kindOf(editor);
    if (!kind) return nullptr;
    switch (*kind) {
    case TQPartEditorKind::MainFlow: return containerProviderForPart(TQDocumentPart::mainColumnPart().get());
    case TQPartEditorKind::Hooter: return hooterContainerProvider_.get();
    case TQPartEditorKind::Note: return noteContainerProvider_.get();
    case TQPartEditorKind::TableCell: return tableCellContainerProvider_.get();
    case TQPartEditorKind::Autotitle: return autotitleAdapter_ ? &autotitleAdapter_->containerProvider() : nullptr;
    case TQPartEditorKind::Citation: return citationAdapter_ ? &citationAdapter_->containerProvider() : nullptr;
    case TQPartEditorKind::Hyperlink: return hyperlinkAdapter_ ? &hyperlinkAdapter_->containerProvider() : nullptr;
    case TQPartEditorKind::TextBox: return textBoxContainerProvider_.get();
    case TQPartEditorKind::Annotation: return annotationContainerProvider_.get();
    case TQPartEditorKind::WrappableInline: return wrappableInlineContainerProvider_.get();
    case TQPartEditorKind::Inline: return inlineContainerProvider_.get();
    case TQPartEditorKind::Table:
    // These two editors have no provider to report here, although the table editor was given its
    // part's provider when it was set up.
    case TQPartEditorKind::FloatingElement: return nullptr;
    }
    return nullptr;
}

// ---- Editing state and undo

TQCachedAdaptors TQMultipartEditor::currentAdaptorForCacheing() const {
    // Collects the adaptors a recorded state must hold on to. They hold text being edited, and
    // building new ones on undo would lead to a different copy.
    TQCachedAdaptors cached;
    const Ref<const TQDocumentPart> part = currentDocumentPart();
    if (part && part->isHooterType()) cached.hooter = hooterAdaptor_;
    // Beside the header's or footer's adaptor too, so that undo edits the same comment copy.
    if (current_ == TQPartEditorKind::Annotation) cached.annotation = annotationAdapter_;
    return cached;
}

// A state is the document range, the editor's own snapshot and the adaptors. With no current
// editor the range and the snapshot are null, and setEditingState turns that into a deselection.
Ref<TQEditingState> TQMultipartEditor::getEditingState() const {
    const TQCurrentEditor* editor = currentEditor();
    return makeRef<TQEditingState>(currentDocumentTextRange(), editor ? editor->snapshotDictionary() : nullptr,
                                   currentAdaptorForCacheing());
}

// Only records: with doIt false the null state is never stored.
void TQMultipartEditor::takeSnapshot(UndoManager* undoManager) { ensureState(nullptr, undoManager, false); }

// Records the present state for the opposite direction and, when run by an undo or redo, keeps the
// given state in lastState_. It does not select anything itself. A snapshot at state A registers
// A; an undo from state B registers B for redo and stores A; the redo registers the state it finds
// and stores B.
void TQMultipartEditor::ensureState(Ref<TQEditingState> state, UndoManager* undoManager, bool doIt) {
    if (!undoManager) return;
    // Registered during a change it joins the change's group; during an undo it goes to the redo
    // stack, during a redo to the undo stack.
    Ref<TQEditingState> present = getEditingState();
    // The undo manager may keep the action longer than this editor lives. The action holds only a
    // weak reference, so after the editor is gone it does nothing.
    const std::weak_ptr<TQMultipartEditor*> life = life_;
    undoManager->registerUndoWithTarget(this, [life, present, undoManager] {
        if (const auto self = life.lock()) (*self)->ensureState(present, undoManager, true);
    });
    if (doIt) lastState_ = std::move(state);
}

// Brings back a recorded position together with the selection inside its editor.
void TQMultipartEditor::setEditingState(const TQEditingState& state) {
    // With canApplyChanges false, neither a header's or footer's nor an annotation's text is
    // written back while leaving it, so restoring a state makes no edit of its own. The recorded
    // adaptors are used in place of new ones.
    selectDocumentTextRange(state.documentTextRange().get(), SelectOptions{.scroll = kTQScrollWhenHidden,
                                                                           .cachedAdaptors = state.cachedAdaptors(),
                                                                           .canApplyChanges = false});
    // Done after the switch, since the snapshot belongs to the editor that has just become
    // current; it then refines the selection the switch has set.
    if (TQCurrentEditor* editor = currentEditor()) editor->setSnapshotDictionary(state.selectionState().get());
}

}  // namespace kavrit
