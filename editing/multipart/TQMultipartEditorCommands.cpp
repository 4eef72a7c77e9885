// The text commands of the multipart editor that cross parts or change the current part editor:
// Return and Tab where they leave or open an inline text or a comment, Tab and Shift+Tab from
// cell to cell, the rewrite of the paragraph a Return starts after a numbered heading, the
// filtering of text inserted into a part, entering a note and moving the edited note to another
// stream.

#include "editing/multipart/TQMultipartEditor.h"

#include "editing/TQPasteboard.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleFormat.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQNote.h"
#include "model/content/TQTrackChangesDisplayMode.h"
#include "model/strings/TQAutotitleLevels.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQSAStatistics.h"
#include "model/strings/TQSAXRefAdditions.h"
#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQTrackChangesPasses.h"
#include "model/strings/TQXRefMap.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQTriggersDisabled.h"

namespace kavrit {

namespace {

// The length of an inline's shown text without its end character.
std::uint64_t shownLength(const AttributedString* shown) {
    // The stored text carries one end character, so "Intro" with a length of 6 gives 5. The test
    // for a length above zero matters because the length is unsigned: 0 - 1 would wrap to a huge
    // range. A null text gives 0 as well.
    return shown && shown->length() > 0 ? shown->length() - 1 : 0;
}

// Whether a paragraph break or the text's end stands at the offset.
bool endsParagraph(const AttributedString& text, std::uint64_t offset) {
    // This test has to come first: an offset at the length would be out of range for the character
    // read below.
    if (offset >= text.length()) return true;
    const char16_t c = text.string().at(qsizetype(offset)).unicode();
    return c == u'\r' || c == TQEndOfTextCharacter;
}

}  // namespace

// True means the command is dealt with, false that neither text nor selection was changed here.
// Return is passed on as a whole; Tab and Shift+Tab are decided here.
bool TQMultipartEditor::textEditorDoCommandBySelector(TQTextEditor& editor, TQTextCommand command) {
    TQTextEditor* e = currentEventResponderEditor();
    // The range and the part kind used below describe the current editor, so a command from a
    // different one is turned down.
    if (!e || e != &editor) return false;
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    if (!current) return false;
    switch (command) {
    case TQTextCommand::insertNewline: return insertNewlineAcrossParts(*e, *current);
    case TQTextCommand::insertTab:
        // Tab in a comment goes back to the text it covers.
        if (current_ == TQPartEditorKind::Annotation) {
            selectDocumentTextRange(current->locationBySteppingOutOfInline().get(), kTQScrollWhenHidden);
            return true;
        }
        // Only Tab leaves a comment. Shift+Tab in a comment enters at the next label and ends with
        // false, since the part kind there is not a table cell.
        [[fallthrough]];
    case TQTextCommand::insertBacktab: {
        // Tab and Shift+Tab in a cell go to the next and the previous cell.
        if (current_ != TQPartEditorKind::TableCell) return false;
        const Ref<const TQCellSpec> cell = getCurrentCellSpec();
        if (!cell) return false;
        command == TQTextCommand::insertTab ? switchToNextCell(*cell) : switchToPreviousCell(*cell);
        return true;
    }
    default: return false;
    }
}

// The order of the cases counts: a selected autotitle, then a caret inside an inline text, then a
// selected citation or hyperlink, and last a plain break in the main flow. The result is also true
// where nothing can be opened, as that ends the command.
bool TQMultipartEditor::insertNewlineAcrossParts(TQTextEditor& e, const TQDocumentTextRange& current) {
    // A selected autotitle opens its title, whole, when its format shows one.
    if (e.stringOptions().allowEditingAutotitleTitles) {
        if (const Ref<const TQAutotitle> autotitle = e.selectedAutotitle()) {
            const TQAutotitleSetup* setup = autotitleSetup();
            const Ref<const TQAutotitleFlow> flow =
                setup ? setup->autotitleFlowForSpec(autotitle->streamSpec()) : nullptr;
            // Without a setup there is no flow, so that case ends here too. A format without a
            // title element has no place where the title could be edited; the beep answers the key
            // and the selected autotitle stays as it is.
            if (!flow || !flow->regularFormat() || !flow->regularFormat()->containsTitleElement()) {
                TQSystemBeep();
                return true;
            }
            // The selection covers the autotitle from outside. Making the location inline moves it
            // into the title, where the fine range counts from the title's own start: a title of 5
            // characters plus its end gives {0, 5}.
            const Ref<const TQDocumentTextRange> title =
                current.locationByMakingInline(TQInlineLocationType::Autotitle)
                    ->locationBySettingFineRange({0, shownLength(autotitle->attributedTitle().get())});
            selectDocumentTextRange(title.get(), kTQScrollWhenHidden);
            return true;
        }
    }
    // Return in an inline text leaves it: the caret after the inline. A heading's title, an
    // autotitle that ends its paragraph, goes on to the next paragraph as Return at the end of the
    // heading does: the title edit ends where it shows.
    if (current_ == TQPartEditorKind::Autotitle || current_ == TQPartEditorKind::Citation ||
        current_ == TQPartEditorKind::Hyperlink) {
        // This has to be read before the selection changes, because selecting the location after
        // the inline can change the current part kind, which the condition further down reads
        // anew.
        const bool title = current_ == TQPartEditorKind::Autotitle;
        const Ref<const TQDocumentTextRange> inlineRange = documentAccessor().rangeOfTextInlineAtLocation(current);
        if (!inlineRange) return true;
        const Ref<const TQDocumentTextRange> after = inlineRange->endLocation();
        selectDocumentTextRange(after.get(), kTQScrollAlways);
        // The break is added only if leaving the title led to plain main flow text and the
        // paragraph ends there. With the caret now at offset 11, a '\r' at 11 brings the next
        // paragraph, while a letter at 11 leaves just the moved caret.
        if (title && current_ == TQPartEditorKind::MainFlow && textModel() &&
            !TQTextLocationIsInlineLocation(after->location()) &&
            endsParagraph(textModel()->textWrapper().attributedString(), after->fineRange().location))
            mainFlowEditor_->insertNewline();
        return true;
    }
    // A selected citation or hyperlink opens its text, all of it.
    const bool citation = e.selectionIsCitation();
    if (citation || e.selectionIsHyperlink()) {
        const Ref<const TQDocumentTextRange> l =
            current.locationByMakingInline(citation ? TQInlineLocationType::Citation : TQInlineLocationType::Hyperlink);
        // The shown text is read from the object at the new inline location. If it is neither a
        // citation nor a hyperlink, the text stays null and the range becomes {0, 0}, a caret at
        // the start.
        const ObjectRef object = documentAccessor().inlineAtLocation(*l);
        const AttributedString* shown = nullptr;
        if (const auto* c = objectCast<const TQExternalCitation>(object.get()))
            shown = c->renderedString().get();
        else if (const auto* h = objectCast<const TQHyperlink>(object.get()))
            shown = h->renderedString().get();
        selectDocumentTextRange(l->locationBySettingFineRange({0, shownLength(shown)}).get(), kTQScrollAlways);
        return true;
    }
    // Return in the other parts, such as notes, table cells and comments, is not handled here.
    if (current_ != TQPartEditorKind::MainFlow) return false;
    return insertBreakAfterHeading(current.fineRange());
}

// False is returned only before the break is inserted. Once it is in the text the result is true,
// even if the new paragraph needs no rewrite, so that no second break follows.
bool TQMultipartEditor::insertBreakAfterHeading(Range selected) {
    TQEditableTextModel* model = textModel();
    if (!model) return false;
    const TQAutotitleSetup* setup = autotitleSetup();
    std::int64_t level = -1;
    // The kind of rewrite must be found before the break goes in, since the selected range refers
    // to the text as it is now. The level is filled in by the same call and handed on with the
    // type.
    const int type = autotitleLevelManipulationTypeForParagraphBreakInsertionInRange(
        model->textWrapper().attributedString(), selected, setup, &level);
    if (type == kTQAutotitleLevelNone) return false;
    mainFlowEditor_->insertBreak(QString(QChar(u'\r')));
    TQString& wrapper = model->textWrapper();
    // The editor's selection has moved with the break, so its end lies in the paragraph to be
    // rewritten. If a break at offset 39 leaves the caret at 40, the range starts at 40, and this
    // start is the base for the offsets below.
    const Range p = rangeOfParagraphAtOffset(wrapper.attributedString(), mainFlowEditor_->selection().end());
    Ref<const TQDocumentTextRange> selection;
    std::uint64_t autotitleOffset = kNotFound;
    const Ref<AttributedString> paragraph = wrapper.attributedString().attributedSubstringFromRange(p);
    // The rewrite works on a copy of the paragraph alone, so the selection and the autotitle
    // offset it hands back count from the paragraph's start and not from that of the main text.
    const Ref<AttributedString> rewritten = attributedStringByApplyingAutotitleLevelManipulationType(
        *paragraph, type, level, setup, styleSet(), &selection, &autotitleOffset);
    if (!rewritten) return true;
    {
        // Triggers are switched off before the modification opens and, as locals are destroyed in
        // reverse order, come back only after it has closed.
        const TQTriggersDisabled triggers(*this);
        const TQModificationScope modification(*model);
        // The new text may differ in length from the old, so from here on only the start of the
        // range still holds, not its end.
        wrapper.rawInsertAttributedCharactersRange(*rewritten, p);
        if (selection) {
            // Only the offset that counts in the main text is shifted. With the paragraph at 40, a
            // caret in the title of an autotitle at 0 gets the inline offset 40 and keeps its fine
            // range, while a plain caret at 2 moves to 42.
            const Ref<const TQDocumentTextRange> moved =
                TQTextLocationIsInlineLocation(selection->location())
                    ? selection->locationBySettingInlineOffset(selection->inlineOffset() + p.location)
                    : selection->locationBySettingFineRange(
                          {selection->fineRange().location + p.location, selection->fineRange().length});
            selectDocumentTextRange(moved.get(), kTQScrollWhenHidden);
        }
        if (autotitleOffset != kNotFound) {
            const std::uint64_t at = autotitleOffset + p.location;
            // The autotitle is fetched from the main text after the replacement, at its shifted
            // offset, so that the lengths are updated from the object that now stands there.
            const auto* autotitle = objectCast<const TQAutotitle>(
                wrapper.attributedString().attributeAtIndex(kInlineAutotitleKey, at).get());
            const TQXRefServices* services = TQXRefServices::servicesHook().get();
            if (autotitle && services && !autotitle->xRefTargetID().isEmpty())
                wrapper.updateXRefLengthsForTargets(
                    {{autotitle->xRefTargetID(), services->kimboaInfoWithAutotitle(*autotitle)}}, setup, this);
        }
    }
    return true;
}

void TQMultipartEditor::filterMutableAttributedStringForInsertionInTextEditor(AttributedString& text,
                                                                              TQTextEditor& editor) {
    // The cell's own filter comes first and runs even if there is no current range, which would
    // end the steps that follow.
    if (tableCellEditor_ && &editor == tableCellEditor_->cellTextEditor()) tableCellEditor_->filterPastedText(text);
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    if (!current || !current->documentPart()) return;
    const TQDocumentPart& part = *current->documentPart();
    const TQXRefMap* xrefMap = getReferenceResolver();
    if (!part.isHooterType() && part.type() != kDP_FloatingElement &&
        !TQTextLocationIsInlineLocation(current->location()) && xrefMap) {
        // The identifiers of the replaced text may stay; the others are made unique.
        std::vector<QString> allowed;
        // A mere caret replaces nothing, so no identifier is exempt. With a selection, the scan
        // runs on the string that encloses the location, because the fine range counts from that
        // string's start.
        if (current->length() > 0) {
            if (const Ref<const AttributedString> s = stringForDocumentPart(part)) {
                const Ref<const AttributedString> enclosing =
                    attributedStringEnclosingTextLocation(s, current->location());
                if (enclosing) scanForXRefElementsIDsInRange(enclosing, current->fineRange(), allowed);
            }
        }
        // The identifiers are changed in a copy, which then replaces the whole content of the
        // caller's string; the caller holds that object, so the result must end up in it.
        const Ref<AttributedString> unique = makeRef<AttributedString>(text);
        ensureUniquenessInRange(unique, {0, unique->length()}, *xrefMap, allowed);
        text.replaceCharactersInRangeWithAttributedString({0, text.length()}, *unique);
    }
    // Notes hold no notes, and neither do headers and footers.
    if (part.type() == kDP_Note || part.isHooterType()) {
        const QChar note{TQNoteCharacter};
        // Each deletion shifts the characters behind it, so the string is searched again from the
        // start until no note character is left and the index is -1.
        for (qsizetype at = text.string().indexOf(note); at >= 0; at = text.string().indexOf(note))
            text.deleteCharactersInRange({std::uint64_t(at), 1});
    }
    // Inline texts carry no comments. This takes in the text of a comment itself, so comments do
    // not nest.
    if (current->inlineType() != TQInlineLocationType::Plain)
        text.removeAttributeRange(kAnnotationsKey, {0, text.length()});
    if (current->inlineType() == TQInlineLocationType::Annotation) {
        // Comments hold no tracked changes.
        const Ref<const AttributedString> accepted = attributedStringByAcceptingOrRejectingAllRevisions(
            makeRef<AttributedString>(text), true, 1, nullptr, nullptr, styleSet(), {});
        if (accepted) text.replaceCharactersInRangeWithAttributedString({0, text.length()}, *accepted);
    }
    if (!current->fitsWithDocumentTextRange(*TQDocumentTextRange::zeroRange())) {
        for (const QString& key : {xml_continuation_level, xml_continuation_indent, xml_continuation_margin})
            text.removeAttributeRange(key, {0, text.length()});
    }
}

// Only the three selection counts are written. Counting goes into a separate object so that the
// caller's document counts survive, and an early return leaves the statistics as they were.
void TQMultipartEditor::collectStatisticsInSelection(TQGeneralStatistics& statistics, std::uint64_t options) {
    if (!current_ || currentGraphicObjectEditor()) return;
    TQGeneralStatistics counted;
    if (current_ == TQPartEditorKind::Table) {
        tableEditor().collectGeneralStatisticsInSelection(&counted, autotitleSetup(), options | kTQStatisticsSkipNotes);
    } else {
        const Range selected = currentEditor()->selectedRange();
        const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
        if (selected.length == 0 || !current) return;
        const Ref<const AttributedString> s = currentAttributedStringAtLocation(*current);
        // The range comes from the editor and the string from the current location, so they are
        // checked against each other: a selection at 5 of length 10 needs at least 15 characters.
        if (!s || MaxRange(selected) > s->length()) return;
        collectGeneralStatisticsInRangeAutotitleSetupOptionsScanPageRanges(*s, &counted, selected, autotitleSetup(),
                                                                           options | kTQStatisticsSkipNotes, false);
    }
    statistics.selectionCharacterCount = counted.documentCharacterCount;
    statistics.selectionWordCount = counted.documentWordCount;
    statistics.selectionParagraphCount = counted.documentParagraphCount;
}

void TQMultipartEditor::checkSpellingInSelection() {
    if (current_ == TQPartEditorKind::Table) return tableEditor().checkSpellingInSelection();
    if (TQTextEditor* editor = currentEventResponderEditor()) editor->checkSpellingInSelection();
}

bool TQMultipartEditor::pasteFromPasteboard(TQPasteboard& pasteboard, bool select) {
    if (current_ == TQPartEditorKind::Table) return tableEditor().pasteFromPasteboard(pasteboard, select);
    if (current_ == TQPartEditorKind::TableCell) return cellEditor().pasteFromPasteboard(pasteboard, select);
    TQTextEditor* editor = currentEventResponderEditor();
    return editor && editor->pasteFromPasteboard(pasteboard, select);
}

// For a table or a cell this asks the same editor that would receive the content in
// pasteFromPasteboard, so changes to the choice there belong here too.
bool TQMultipartEditor::canPasteFromPasteboard(const TQPasteboard& pasteboard) {
    if (current_ == TQPartEditorKind::Table) return tableEditor().canPasteFromPasteboard(pasteboard);
    if (current_ == TQPartEditorKind::TableCell) return cellEditor().canPasteFromPasteboard(pasteboard);
    // While an image is being edited, either image data or one graphic object type is enough, and
    // no text editor is asked.
    if (isEditingImage())
        return pasteboard.hasImage() || !pasteboard.availableTypeFromArray(TQGraphicObjectPasteboardTypes()).isEmpty();
    const TQTextEditor* editor = currentEventResponderEditor();
    return editor && editor->canPasteFromPasteboard(pasteboard);
}

// A range of length zero at plain offset 0 puts the caret at the start of the note's text.
void TQMultipartEditor::switchToEditNote(const TQNote& note) {
    selectTextLocationRange(TQTextLocationRangeMake(0, TQTextLocationMakePlain(0)),
                            TQDocumentPart::documentPartWithNote(Ref<const TQNote>(&note)), kTQScrollAlways);
}

// The note is not altered in place: a new one with the same text and the other stream takes its
// position. Choosing the stream it already has changes nothing.
void TQMultipartEditor::changeStreamForEditedNote(const Ref<TQNoteStream>& stream) {
    const Ref<const TQNote> note = currentNote();
    TQEditableTextModel* model = textModel();
    if (!note || !model || note->stream() == stream.get()) return;
    // Selection and part are taken before the exchange, while they still describe the edited note;
    // the part is also what finds the note's anchor in the text.
    const Ref<const TQDocumentTextRange> selection = currentDocumentTextRange();
    const Ref<const TQDocumentPart> part = currentDocumentPart();
    if (!selection || !part) return;
    const TQTextLocation anchor = findNoteTextLocationWithDocumentPart(model->textWrapper().attributedString(), *part);
    const Ref<TQNote> replaced = TQNote::noteWithTextStream(*note->text(), stream);
    const TQTriggersDisabled triggers(*this);
    {
        const TQModificationScope modification(*model);
        const Ref<TQString> enclosing = editableTQStringEnclosingTextLocation(model->textWrapper(), anchor, nullptr);
        // Only the attribute on the single note character is exchanged. No character is added or
        // removed, so offsets in the enclosing text stay valid.
        enclosing->applyInlineAttribute(kInlineNoteKey, replaced, {TQTextLocationGetFineOffset(anchor), 1});
    }
    // The old selection names the part of the replaced note, so it is moved to the new note's
    // part. As the text is the same, a caret at 5 stays at 5.
    selectDocumentTextRange(
        selection->locationBySettingDocumentPart(TQDocumentPart::documentPartWithNote(replaced)).get(),
        kTQScrollAlways);
}

// ---- Deleting graphic elements

void TQMultipartEditor::deleteFloatingElementForEditor(TQCurrentEditor&) {
    const Ref<const TQDocumentPart> part = currentDocumentPart();
    TQEditableTextModel* model = textModel();
    if (!part || !model || part->type() != kDP_FloatingElement) return;
    // The identifier is looked up together with the start of the page range, and the deletion
    // below is given the same start.
    const Ref<const TQFloatingElement> element =
        model->floatingElementWithIDPageRangeStart(part->uniqueID(), part->pageRangeStart());
    if (!element) return;
    model->deleteFloatingElement(*element, part->pageRangeStart());
    // The selected part has just been deleted, so the selection is cleared instead of being left
    // on it.
    selectDocumentTextRange(nullptr, kTQScrollNone);
}

void TQMultipartEditor::deleteInlineElementForEditor(TQCurrentEditor&) {
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    const Ref<const TQDocumentPart> part = currentDocumentPart();
    if (!current || !part || !TQTextLocationIsInlineLocation(current->location())) return;
    const PartTextWrapper text = textWrapperForDocumentPart(*part, true);
    if (!text.wrapper) return;
    // The current location lies inside the inline element. One step out gives the position of the
    // character that holds it in the surrounding text, and that character is what gets removed.
    const TQTextLocation element = TQTextLocationStepOutOfInline(current->location());
    const TQTriggersDisabled triggers(*this);
    const Ref<TQString> enclosing = oneOffAutoUpdatingTQStringEnclosingTextLocation(*text.wrapper, element);
    const TQTrackChangesInfoProvider* tracking = trackChangesInfoProvider();
    const TQTrackChangesDisplayMode* mode = tracking ? tracking->trackChangesDisplayMode() : nullptr;
    // Without a provider for tracked changes there is no change author and deletions are not
    // hidden. The returned range, not the requested one, decides where the caret goes.
    const Range removed = enclosing->removeCharactersInRange(
        {TQTextLocationGetFineOffset(element), 1}, {.changeAuthor = tracking ? tracking->changeAuthor() : nullptr,
                                                    .hideDeletions = mode && mode->shouldHideDeletions()});
    // The caret goes to the end of the returned range: {12, 1} gives 13 and {12, 0} gives 12.
    const TQTextLocation after = TQTextLocationMakeByChangingFineOffset(removed.location + removed.length, element);
    selectDocumentTextRange(
        TQDocumentTextRange::documentTextRangeWithDocumentPartRange(part, TQTextLocationRangeMake(0, after)).get(),
        kTQScrollWhenHidden);
}

}  // namespace kavrit
