// The texts of parts as the rest of the system must see them while a header, footer or comment is
// edited in a copy, the points where those copies are written back, and the re-binding of the
// current part editor when an edit elsewhere moves its position.

#include "editing/multipart/TQMultipartEditor.h"

#include "editing/TQNoteEditingImp.h"
#include "editing/TQPageEditorImp.h"

#include "document/TQEditableTextModel.h"

#include "layout/TQLayoutStringAdditions.h"

#include "model/strings/TQTextLocationResolving.h"

#include "base/Log.h"

namespace kavrit {

// ---- Part strings and overrides

Ref<const AttributedString> TQMultipartEditor::stringForDocumentPart(const TQDocumentPart& part) const {
    // The cast is needed because textModel() is called here from a const method; the model is only
    // read.
    TQEditableTextModel* model = const_cast<TQMultipartEditor*>(this)->textModel();
    switch (part.type()) {
    case kDP_MainColumn: return model ? Ref<const AttributedString>(&model->text()) : nullptr;
    case kDP_Header:
    case kDP_Footer:
        // While this header or footer is open, its edits sit in the adaptor's copy until
        // applyChanges runs, so the copy must win over the main text. Any other header or footer,
        // even with one open, is still resolved from the model.
        if (hooterAdaptor_ && hooterAdaptor_->documentPart()->isEqualToDocumentPart(part))
            return Ref<const AttributedString>(&hooterAdaptor_->textWrapper().attributedString());
        return model ? resolveHooterStringForHooterDocumentPart(model->text(), part, nullptr, nullptr) : nullptr;
    // The part carries its own note object, so this works without a text model.
    case kDP_Note: return part.note() ? Ref<const AttributedString>(part.note()->text()) : nullptr;
    case kDP_NoteSymbol:
    case kDP_FloatingElement:
        // Revision and comment walks reach these parts; they have no string of their own.
        TQLog_imp(1, QStringLiteral("stringForDocumentPart: bad document part type %1").arg(part.type()));
        return nullptr;
    default: return nullptr;
    }
}

// An empty result means that no header or footer is open. The third value is true for a header and
// false for a footer.
TQEditableHooter TQMultipartEditor::getOverridingHooter() const {
    if (!hooterAdaptor_) return {};
    const TQDocumentPart& part = *hooterAdaptor_->documentPart();
    // A copy: the page models keep the text they were given beyond this flow.
    return {makeRef<AttributedString>(hooterAdaptor_->textWrapper().attributedString()), part.pageIndex(),
            part.type() == kDP_Header, hooterAdaptor_->hooterHeight()};
}

// Unlike getOverridingHooter, this refers to the adapter's own string instead of copying it. It
// depends only on the adapter being there, not on the annotation being the current part.
TQMultipartEditor::EditableAnnotation TQMultipartEditor::getOverridingAnnotation() const {
    if (!annotationAdapter_) return {};
    return {Ref<const AttributedString>(&annotationAdapter_->textWrapper().attributedString()),
            annotationAdapter_->annotationID()};
}

// The second member of the result keeps a temporary adaptor alive for as long as the caller holds
// the wrapper. It is null when the wrapper does not depend on an adaptor made here. With
// unsafeTemp false, a header or footer that is not open, and any floating element, give an empty
// result.
TQMultipartEditor::PartTextWrapper TQMultipartEditor::textWrapperForDocumentPart(const TQDocumentPart& part,
                                                                                 bool unsafeTemp) {
    switch (part.type()) {
    case kDP_Header:
    case kDP_Footer: {
        if (hooterAdaptor_ && hooterAdaptor_->documentPart()->isEqualToDocumentPart(part))
            return {Ref<TQString>(&hooterAdaptor_->textWrapper()), nullptr};
        TQEditableTextModel* model = textModel();
        if (!unsafeTemp || !model) return {};
        auto adaptor = makeRef<TQHooterAdaptor>(Ref<TQString>(&model->textWrapper()), Ref<const TQDocumentPart>(&part),
                                                nullptr, nullptr);
        // flushDocumentPartOverride only reaches hooterAdaptor_, so nothing here would later call
        // applyChanges on this temporary adaptor. It is put in immediate mode before its wrapper
        // is handed out.
        adaptor->setImmediateMode(true);
        return {Ref<TQString>(&adaptor->textWrapper()), adaptor};
    }
    case kDP_FloatingElement: {
        TQDocumentEditor* editor = owner_ && unsafeTemp ? owner_->documentEditorForMultipartEditor(*this) : nullptr;
        if (!editor) return {};
        auto adapter = makeRef<TQTextBoxEditorAdapter>(
            TQDocumentTextRange::documentTextRangeWithDocumentPart(Ref<const TQDocumentPart>(&part)), editor);
        // The adapter may have no wrapper to offer; the result is then wholly empty instead of an
        // adapter without a string.
        TQString* wrapper = adapter->textWrapper();
        return wrapper ? PartTextWrapper{Ref<TQString>(wrapper), adapter} : PartTextWrapper{};
    }
    default: return {Ref<TQString>(currentDocumentPartWrapperWithOverrideDocumentPart(&part)), nullptr};
    }
}

// Writes the open copy back. A header or footer takes precedence, and the annotation branch is
// reached only when none is open. returnToMainText has no effect on an annotation.
void TQMultipartEditor::flushDocumentPartOverride(bool returnToMainText) {
    if (hooterAdaptor_) {
        // Read before the write-back, so the target does not depend on what applyChanges leaves in
        // the adaptor. With a page range starting at 120, the selection becomes a caret, a range
        // of length 0, at 120 in the main column.
        const std::uint64_t start = hooterAdaptor_->documentPart()->pageRangeStart();
        hooterAdaptor_->applyChanges();
        if (returnToMainText)
            selectTextLocationRange(TQTextLocationRangeMake(0, TQTextLocationMakePlain(start)),
                                    TQDocumentPart::mainColumnPart(), kTQScrollWhenHidden);
    } else if (current_ == TQPartEditorKind::Annotation && annotationAdapter_) {
        annotationAdapter_->applyChanges();
    }
}

void TQMultipartEditor::checkAndAbortDangelingHooterEditor(TQAttributesEditor& editor) {
    // Only a change made through the page editor leads to the check; other attribute editors leave
    // the open header or footer alone, and without an owner there is nobody to ask.
    if (!hooterAdaptor_ || !dynamic_cast<TQPageEditorImp*>(&editor) || !owner_) return;
    if (owner_->verifyHooterExistsForDocumentPartForMultipartEditor(*hooterAdaptor_->documentPart(), *this)) return;
    hooterAdaptor_->applyChanges();
    selectTextLocationRange(TQTextLocationRangeMake(0, TQTextLocationMakePlain(0)), TQDocumentPart::mainColumnPart(),
                            kTQScrollWhenHidden);
}

// ---- Length changes

Ref<TQDocumentTextRange> TQMultipartEditor::getLengthChangeReferencePointRange() {
    // Both branches return a copy because callers shift the result in place. The setter below
    // reads the position again and needs to find the unshifted one to compare with.
    if (current_ == TQPartEditorKind::Annotation && annotationAdapter_)
        return annotationAdapter_->annotationDocumentTextRange()->copy();
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    return current ? current->copy() : nullptr;
}

void TQMultipartEditor::setLengthChangeReferencePointRange(Ref<TQDocumentTextRange> range) {
    const Ref<TQDocumentTextRange> old = getLengthChangeReferencePointRange();
    // An unchanged position ends here, so no editor is re-bound for an edit that did not move it.
    if (!range || !old || range->isEqualToDocumentTextRange(old.get())) return;
    setReferenceLocationRange(*range, *old);
}

void TQMultipartEditor::elementLengthChangedAtTextLocationRangeDelta(const TQDocumentTextRange& changed,
                                                                     std::int64_t delta) {
    const Ref<TQDocumentTextRange> point = getLengthChangeReferencePointRange();
    if (!point) return;
    point->elementLengthChangedAtTextLocationRangeDelta(changed, delta);
    setLengthChangeReferencePointRange(point);
}

// Works from the outside in: first the part itself, then the adapter of the current editor kind,
// then the selection. Each step compares old with range and acts on what differs, so old must be
// the position the editors are still bound to.
void TQMultipartEditor::setReferenceLocationRange(const TQDocumentTextRange& range, const TQDocumentTextRange& old) {
    if (!current_) return;
    const Ref<const TQDocumentTextRange> moved(&range);
    const Ref<const TQDocumentPart> part = currentDocumentPart();
    const TQDocumentPart* now = range.documentPart().get();
    const TQDocumentPart* was = old.documentPart().get();
    // False when either range lacks a part, which is why the next two conditions can use now
    // without testing it.
    const bool rangeStartMoved = now && was && now->pageRangeStart() != was->pageRangeStart();
    // The part: a header, footer or floating element of another page range, another note object.
    if (part && part->isHooterType() && hooterAdaptor_ && rangeStartMoved)
        hooterAdaptor_->changeDocumentPart(part->documentPartByChangingPageRangeStart(now->pageRangeStart()));
    // Only the page range start changes and the element keeps its id: a start moving from 100 to
    // 112 for id 7 sets the pair 112 and 7.
    if (part && part->type() == kDP_FloatingElement && rangeStartMoved &&
        range.inlineType() == TQInlineLocationType::Plain)
        floatingElementEditor_->setPageRangeStartFloatingElementID(now->pageRangeStart(),
                                                                   floatingElementEditor_->floatingElementID());
    // This comes before the switch, so nested editors are already attached to the new note's
    // string when their offsets are adjusted.
    if (part && part->type() == kDP_Note && now && now->note() && now->note() != part->note())
        adjustToNewNoteObject(now->note());
    const auto inlineMoved = [&] {
        return !TQTextLocationsEqual(TQTextLocationInlineLoation(old.location()),
                                     TQTextLocationInlineLoation(range.location()));
    };
    // Both positions must be in a table, as a cell or as the table itself. Going from a cell to
    // its whole table at the same offset therefore does not count as a move.
    const auto tableMoved = [&] {
        const auto inTable = [](const TQDocumentTextRange& r) {
            return r.inTableCell() || r.inlineType() == TQInlineLocationType::Table;
        };
        return inTable(old) && inTable(range) && old.tableOffset() != range.tableOffset();
    };
    switch (*current_) {
    case TQPartEditorKind::TableCell:
        if (currentTableCell_ && old.inTableCell() && range.inTableCell() && old.tableOffset() != range.tableOffset())
            currentTableCell_->setTableCellLocation(moved);
        break;
    case TQPartEditorKind::Table:
        if (tableModelAdapter_ && tableMoved()) {
            // The range may point inside the table, so it is stepped out to the table's own place.
            // The length comes from the adapter, so a table held with length 40 keeps 40 at its
            // new offset.
            tableModelAdapter_->setTableDocumentTextRange(
                range.locationBySteppingOutOfInline()->locationBySettingRangeLength(
                    tableModelAdapter_->tableDocumentTextRange()->length()));
            tableEditor_->setModelPartContainerProvider(tableModelAdapter_.get(), containerProviderForPart(now));
        }
        break;
    case TQPartEditorKind::Autotitle:
        // The autotitle adapter takes just the inline offset, while the citation and hyperlink
        // adapters take the whole stepped-out range.
        if (autotitleAdapter_ && inlineMoved())
            autotitleAdapter_->setAutotitleRangeOffset(TQTextLocationInlineOffset(range.location()));
        break;
    case TQPartEditorKind::Citation:
        if (citationAdapter_ && inlineMoved())
            citationAdapter_->setCitationLocation(range.locationBySteppingOutOfInline());
        break;
    case TQPartEditorKind::Hyperlink:
        if (hyperlinkAdapter_ && inlineMoved())
            hyperlinkAdapter_->setHyperlinkLocation(range.locationBySteppingOutOfInline());
        break;
    case TQPartEditorKind::TextBox:
        // There is no moved test here, so the location is set again on each call.
        if (textBoxAdapter_) textBoxAdapter_->setTextBoxLocation(range.locationBySteppingOutOfInline());
        break;
    case TQPartEditorKind::WrappableInline:
    case TQPartEditorKind::Inline: {
        const bool wrappable = *current_ == TQPartEditorKind::WrappableInline;
        TQInlineElementAdaptor* adaptor = (wrappable ? wrappableInlineAdaptor_ : inlineAdaptor_).get();
        TQInlineElementContainerProvider* provider =
            (wrappable ? wrappableInlineContainerProvider_ : inlineContainerProvider_).get();
        if (adaptor && provider && inlineMoved()) {
            // The element's own place, as the editor was given it.
            const Ref<const TQDocumentTextRange> at = range.locationBySteppingOutOfInline();
            // The adaptor and provider get the new place before the editor is handed both, so that
            // it does not read the old location through them.
            adaptor->setInlineElementLocation(at);
            provider->setTextLocation(at->location());
            (wrappable ? wrappableInlineEditor_ : inlineEditor_)
                ->setTextLocationStringModelContainerProvider(at->location(), adaptor, provider);
        }
        break;
    }
    case TQPartEditorKind::Annotation:
        // An annotation takes the moved range whole, and the return skips the selection step after
        // the switch.
        if (annotationAdapter_ && !range.isEqualToDocumentTextRange(&old))
            annotationAdapter_->setAnnotationDocumentTextRange(moved);
        return;
    default: break;
    }
    // The selection inside the part, when its fine range moved.
    TQTextEditor* editor = currentEventResponderEditor();
    // The selection spec takes two ends, not a start and a length: a fine range at 12 with length
    // 4 selects from 12 to 16.
    const Range fine = range.fineRange();
    if (editor && fine != old.fineRange())
        editor->rawSetSelection(TQAnchoredSelectionSpecMake(fine.location, fine.location + fine.length, true));
}

// Attaches the current editor to the string of another note object. Nested editors keep their
// location and only swap its part, so a hyperlink at offset 8 is looked for at offset 8 of the new
// note; setReferenceLocationRange handles any shift afterwards.
void TQMultipartEditor::adjustToNewNoteObject(const Ref<const TQNote>& note) {
    if (!current_ || !note) return;
    const Ref<const TQDocumentPart> part = TQDocumentPart::documentPartWithNote(note);
    const auto* editing = dynamic_cast<const TQNoteEditingImp*>(note.get());
    // Only a TQNoteEditingImp gives access to an editable string. For any other note the method
    // returns with the bindings untouched. The cast is needed because parts hold their notes as
    // const.
    TQString* wrapper = editing ? &const_cast<TQNoteEditingImp*>(editing)->tqStringWrapper() : nullptr;
    if (!wrapper) return;
    const Ref<TQString> string(wrapper);
    const TQStrikeContainerProvider* provider = containerProviderForPart(part.get());
    switch (*current_) {
    case TQPartEditorKind::Note:
        noteEditor_->setStringModelProvider(wrapper);
        if (noteContainerProvider_) noteContainerProvider_->setNoteObject(note);
        break;
    case TQPartEditorKind::TableCell:
        if (currentTableCell_) {
            currentTableCell_->setOwnerStringTableCellLocation(
                string, currentTableCell_->tableCellLocation()->locationBySettingDocumentPart(part));
            if (tableCellContainerProvider_) tableCellContainerProvider_->setMasterContainerProvider(provider);
        }
        break;
    case TQPartEditorKind::Table:
        if (tableModelAdapter_)
            tableModelAdapter_->setOwnerStringTableDocumentTextRange(
                string, tableModelAdapter_->tableDocumentTextRange()->locationBySettingDocumentPart(part));
        break;
    case TQPartEditorKind::Citation:
        if (citationAdapter_)
            citationAdapter_->setParentStringCitationLocationMasterContainerProvider(
                string, citationAdapter_->citationLocation()->locationBySettingDocumentPart(part), provider);
        break;
    case TQPartEditorKind::Hyperlink:
        if (hyperlinkAdapter_)
            hyperlinkAdapter_->setParentStringHyperlinkLocationMasterContainerProvider(
                string, hyperlinkAdapter_->hyperlinkLocation()->locationBySettingDocumentPart(part), provider);
        break;
    case TQPartEditorKind::WrappableInline:
    case TQPartEditorKind::Inline: {
        const bool wrappable = *current_ == TQPartEditorKind::WrappableInline;
        TQInlineElementAdaptor* adaptor = (wrappable ? wrappableInlineAdaptor_ : inlineAdaptor_).get();
        if (adaptor)
            adaptor->setDocumentPartStringInlineElementLocation(
                string, adaptor->inlineElementLocation()->locationBySettingDocumentPart(part));
        if (TQInlineElementContainerProvider* p =
                (wrappable ? wrappableInlineContainerProvider_ : inlineContainerProvider_).get())
            p->setMasterContainerProvider(provider);
        break;
    }
    default: break;
    }
}

TQLengthChangeProxy TQMultipartEditor::getLengthChangeProxy() {
    TQLengthChangeProxy proxy;
    proxy.referencePoint = getLengthChangeReferencePointRange();
    const TQDocumentPart* part = proxy.referencePoint ? proxy.referencePoint->documentPart().get() : nullptr;
    TQEditableTextModel* model = textModel();
    // A note is also recorded by its place in the main column, as a range of length 1, because the
    // note object itself may be replaced before the proxy is applied.
    if (part && part->type() == kDP_Note && model)
        proxy.noteAnchor = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
            TQDocumentPart::mainColumnPart(),
            TQTextLocationRangeMake(1, findNoteTextLocationWithDocumentPart(model->text(), *part)));
    return proxy;
}

// Counterpart of getLengthChangeProxy. The proxy's range is copied first, so the proxy stays as it
// was.
void TQMultipartEditor::applyLengthChangeProxy(const TQLengthChangeProxy& proxy) {
    if (!proxy.referencePoint) return;
    Ref<TQDocumentTextRange> point = proxy.referencePoint->copy();
    TQEditableTextModel* model = textModel();
    // If no note is found at the anchor, the recorded point is used with its old part. Otherwise
    // the range and leading edge carry over and only the part is rebuilt around the note found.
    if (proxy.noteAnchor && model) {
        // The note now at the anchor, a new object when the rewrite replaced it.
        if (const Ref<const TQNote> note = noteAtTextLocation(model->text(), proxy.noteAnchor->location()))
            point = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
                TQDocumentPart::documentPartWithNoteNoteTextLocationHint(note, proxy.noteAnchor->location()),
                point->range(), point->leadingEdge());
    }
    // Ends in the ordinary setter, so a replaced note reaches adjustToNewNoteObject through
    // setReferenceLocationRange.
    setLengthChangeReferencePointRange(point);
}

}  // namespace kavrit
