// The texts of parts as the rest of the system must see them while a header, footer or comment is
// edited in a copy, the points where those copies are written back, and the re-binding of the
// current part editor when an edit elsewhere moves its position.

#include "editing/multipart/TQMultipartEditor.h"

#include "editing/TQNoteEditingImp.h"
#include "editing/TQPageEditorImp.h"

#include "document/TQEditableTextModel.h"

#include "layout/TQLayoutStringAdditions.h"

#include "base/Log.h"

namespace kavrit {

// ---- Part strings and overrides

Ref<const AttributedString> TQMultipartEditor::stringForDocumentPart(const TQDocumentPart& part) const {
    TQEditableTextModel* model = const_cast<TQMultipartEditor*>(this)->textModel();
    switch (part.type()) {
    case kDP_MainColumn: return model ? Ref<const AttributedString>(&model->text()) : nullptr;
    case kDP_Header:
    case kDP_Footer:
        if (hooterAdaptor_ && hooterAdaptor_->documentPart()->isEqualToDocumentPart(part))
            return Ref<const AttributedString>(&hooterAdaptor_->textWrapper().attributedString());
        return model ? resolveHooterStringForHooterDocumentPart(model->text(), part, nullptr, nullptr) : nullptr;
    case kDP_Note: return part.note() ? Ref<const AttributedString>(part.note()->text()) : nullptr;
    case kDP_NoteSymbol:
    case kDP_FloatingElement:
        // Revision and comment walks reach these parts; they have no string of their own.
        TQLog_imp(1, QStringLiteral("stringForDocumentPart: bad document part type %1").arg(part.type()));
        return nullptr;
    default: return nullptr;
    }
}

TQEditableHooter TQMultipartEditor::getOverridingHooter() const {
    if (!hooterAdaptor_) return {};
    const TQDocumentPart& part = *hooterAdaptor_->documentPart();
    // A copy: the page models keep the text they were given beyond this flow.
    return {makeRef<AttributedString>(hooterAdaptor_->textWrapper().attributedString()), part.pageIndex(),
            part.type() == kDP_Header, hooterAdaptor_->hooterHeight()};
}

void TQMultipartEditor::flushDocumentPartOverride(bool returnToMainText) {
    if (hooterAdaptor_) {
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
    if (!hooterAdaptor_ || !dynamic_cast<TQPageEditorImp*>(&editor) || !owner_) return;
    if (owner_->verifyHooterExistsForDocumentPartForMultipartEditor(*hooterAdaptor_->documentPart(), *this)) return;
    hooterAdaptor_->applyChanges();
    selectTextLocationRange(TQTextLocationRangeMake(0, TQTextLocationMakePlain(0)), TQDocumentPart::mainColumnPart(),
                            kTQScrollWhenHidden);
}

// ---- Length changes

Ref<TQDocumentTextRange> TQMultipartEditor::getLengthChangeReferencePointRange() {
    if (current_ == TQPartEditorKind::Annotation && annotationAdapter_)
        return annotationAdapter_->annotationDocumentTextRange()->copy();
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    return current ? current->copy() : nullptr;
}

void TQMultipartEditor::setLengthChangeReferencePointRange(Ref<TQDocumentTextRange> range) {
    const Ref<TQDocumentTextRange> old = getLengthChangeReferencePointRange();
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

void TQMultipartEditor::setReferenceLocationRange(const TQDocumentTextRange& range, const TQDocumentTextRange& old) {
    if (!current_) return;
    const Ref<const TQDocumentTextRange> moved(&range);
    const Ref<const TQDocumentPart> part = currentDocumentPart();
    // The part: a header or footer of another page range, another note object.
    if (part && part->isHooterType() && hooterAdaptor_ && range.documentPart() && old.documentPart() &&
        range.documentPart()->pageRangeStart() != old.documentPart()->pageRangeStart())
        hooterAdaptor_->changeDocumentPart(
            part->documentPartByChangingPageRangeStart(range.documentPart()->pageRangeStart()));
    const auto inlineMoved = [&] {
        return !TQTextLocationsEqual(TQTextLocationInlineLoation(old.location()),
                                     TQTextLocationInlineLoation(range.location()));
    };
    switch (*current_) {
    case TQPartEditorKind::TableCell:
        if (currentTableCell_ && old.inTableCell() && range.inTableCell() && old.tableOffset() != range.tableOffset())
            currentTableCell_->setTableCellLocation(moved);
        break;
    case TQPartEditorKind::Autotitle:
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
        if (textBoxAdapter_) textBoxAdapter_->setTextBoxLocation(range.locationBySteppingOutOfInline());
        break;
    case TQPartEditorKind::Annotation:
        if (annotationAdapter_ && !range.isEqualToDocumentTextRange(&old))
            annotationAdapter_->setAnnotationDocumentTextRange(moved);
        return;
    default: break;
    }
    // The selection inside the part, when its fine range moved.
    TQTextEditor* editor = currentEventResponderEditor();
    const Range now = range.fineRange();
    if (editor && now != old.fineRange())
        editor->rawSetSelection(TQAnchoredSelectionSpecMake(now.location, now.location + now.length, true));
}

}  // namespace kavrit
