/*
 * Keeps an editable string in step with the larger string it was taken from, by being a client of
 * both and telling them apart by address in the change callback. An edit of the copy is written
 * into the parent at once, while a change of the parent drops the copy, which is built again on
 * the next request. For autotitles a counter marks the adapter's own writes, so that they do not
 * drop the title being edited; for table cells the copy is dropped even after its own write-back.
 */
#include "editing/TQInlineElementAdapters.h"

#include "editing/TQEmbeddedTextAdapters.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQXRefMap.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/Exception.h"

namespace kavrit {

// ---- autotitles

TQAutotitleInlineEditorAdapter::TQAutotitleInlineEditorAdapter(Ref<TQString> parentString,
                                                               std::uint64_t autotitleOffset,
                                                               const TQStrikeContainerProvider* parentContainerProvider,
                                                               TQAutotitleInlineEditorAdapterDelegate* delegate)
    : delegate_(delegate), parentString_(std::move(parentString)), autotitleOffset_(autotitleOffset) {
    parentString_->registerClient(this);
    // The range passed here is a placeholder: the provider asks its delegate, this adapter, for
    // the range each time. The identification is read once, so the parent string and the offset
    // must already be set.
    containerProvider_ = makeRef<TQAutotitleContainerProvider>(parentContainerProvider, Range{kNotFound, 0},
                                                               autotitleIdentification(), this);
    // The insertion author is read once, from the character at the initial offset, and does not
    // follow later changes. It stays null when the offset lies past the end or the character
    // carries no insertion mark.
    if (autotitleOffset_ < parentString_->length())
        if (const auto* insertion = objectCast<const TQCharacterInsertionDeletion>(
                parentString_->attributesAtIndex(autotitleOffset_)->rawObjectForKey(kCharacterInsertionKey)))
            insertionAuthor_ = insertion->author();
}

TQAutotitleInlineEditorAdapter::~TQAutotitleInlineEditorAdapter() {
    // Both strings hold this adapter as a client and may live on through other references, so it
    // leaves each of them before it goes.
    clearEditableString();
    parentString_->unregisterClient(this);
}

Range TQAutotitleInlineEditorAdapter::autotitleRange() const {
    return parentString_->getAutotitleRangeAtOffset(autotitleOffset_);
}

std::uint64_t TQAutotitleInlineEditorAdapter::autotitleIdentification() const {
    // Zero stands for no autotitle, either because the offset is at or past the end or because the
    // character there has no autotitle attribute.
    if (autotitleOffset_ >= parentString_->length()) return 0;
    const auto* autotitle = objectCast<const TQAutotitle>(
        parentString_->attributedString().attributeAtIndex(kInlineAutotitleKey, autotitleOffset_).get());
    return autotitle ? autotitle->identification() : 0;
}

TQString* TQAutotitleInlineEditorAdapter::provideStringModelForObject(const Object*) {
    // The object argument is not used: the adapter serves one title, and repeated calls return the
    // same string until it is cleared. Without an autotitle, or with one that has no title, the
    // copy starts empty.
    if (!editableString_) {
        const auto* autotitle =
            autotitleOffset_ < parentString_->length()
                ? objectCast<const TQAutotitle>(
                      parentString_->attributedString().attributeAtIndex(kInlineAutotitleKey, autotitleOffset_).get())
                : nullptr;
        const Ref<AttributedString> title = makeRef<AttributedString>(
            autotitle && autotitle->attributedTitle() ? *autotitle->attributedTitle() : AttributedString());
        editableString_ = makeRef<TQString>(title, nullptr, false, true);
        // Registered after the string has its content, so filling it does not start a rebuild of
        // the autotitle.
        editableString_->registerClient(this);
    }
    return editableString_.get();
}

void TQAutotitleInlineEditorAdapter::clearEditableString() {
    if (editableString_) editableString_->unregisterClient(this);
    editableString_ = nullptr;
}

Ref<TQDocumentTextRange> TQAutotitleInlineEditorAdapter::getLengthChangeReferencePointRange() const {
    return TQDocumentTextRange::documentTextRangeWithDocumentPartLocation(TQDocumentPart::mainColumnPart(),
                                                                          TQTextLocationMakePlain(autotitleOffset_));
}

void TQAutotitleInlineEditorAdapter::setLengthChangeReferencePointRange(const TQDocumentTextRange& range) {
    const std::uint64_t offset = TQTextLocationGetFineOffset(range.location());
    if (offset != autotitleOffset_) autotitleOffset_ = offset;
}

void TQAutotitleInlineEditorAdapter::elementLengthChangedAtTextLocationRangeDelta(const TQDocumentTextRange& changed,
                                                                                  std::int64_t delta) {
    // The offset is turned into a text range, the range adjusts itself to the change, and the
    // offset is read back from it, so the rule for shifting positions stays in one place.
    const Ref<TQDocumentTextRange> reference = getLengthChangeReferencePointRange();
    reference->elementLengthChangedAtTextLocationRangeDelta(changed, delta);
    setLengthChangeReferencePointRange(*reference);
}

void TQAutotitleInlineEditorAdapter::buildAutotitle() {
    // Nothing is rebuilt unless a copy exists and the offset still points at an autotitle.
    if (autotitleOffset_ >= parentString_->length() || !editableString_) return;
    // The dictionary is held here because the autotitle taken from it is a plain pointer.
    const Ref<const Dictionary> attributes = parentString_->attributesAtIndex(autotitleOffset_);
    const auto* autotitle = objectCast<const TQAutotitle>(attributes->rawObjectForKey(kInlineAutotitleKey));
    if (!autotitle) return;
    // The new autotitle gets its own copy of the text, so later typing in the editable string does
    // not alter a title already stored in the parent.
    const auto title = makeRef<AttributedString>(editableString_->attributedString());
    TQAutotitleSetup* setup = delegate_ ? delegate_->autotitleSetup() : nullptr;
    const Ref<const TQAutotitleFlow> flow = setup ? setup->autotitleFlowForSpec(autotitle->streamSpec()) : nullptr;
    const std::uint64_t length = TQAutotitleCalculateStringModelLength(
        *title, flow ? flow->regularFormat().get() : nullptr, autotitle->modelStringLength());
    const Ref<const TQAutotitle> changed =
        autotitle->autotitleByReplacingAttributedTitleModelStringLength(title, length);
    // Both the replacement and the update of the reference lengths change the parent string, whose
    // callback would otherwise clear the editable string in the middle of its own change notice. A
    // counter rather than a flag keeps the block in force if rebuilds nest.
    ++inhibitStringUpdate_;
    // The old autotitle's whole range is replaced, as the new model string may be shorter or
    // longer. The attributes of its first character are handed on to the new one.
    parentString_->rawInsertAttributedCharactersRange(*changed->modelString(*attributes), autotitleRange());
    const TQXRefServices* services = TQXRefServices::installed();
    // References are updated after the new autotitle is in place, and skipped when it has no
    // target ID or no reference services are installed.
    if (!changed->xRefTargetID().isEmpty() && services)
        parentString_->updateXRefLengthsForTargets(
            {{changed->xRefTargetID(), services->kimboaInfoWithAutotitle(*changed)}}, setup, this);
    --inhibitStringUpdate_;
}

void TQAutotitleInlineEditorAdapter::tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage) {
    if (&string == parentString_.get()) {
        // A change made by anyone else may have altered the title, so the copy is out of date and
        // is dropped.
        if (inhibitStringUpdate_ == 0) clearEditableString();
    } else if (editableString_ && &string == editableString_.get()) {
        buildAutotitle();
    }
}

// ---- the string of an inline element

TQInlineElementAdaptor::TQInlineElementAdaptor(Ref<TQString> documentPartString,
                                               Ref<const TQDocumentTextRange> inlineElementLocation)
    : documentPartString_(std::move(documentPartString)), location_(std::move(inlineElementLocation)) {
    documentPartString_->registerClient(this);
}

TQInlineElementAdaptor::~TQInlineElementAdaptor() {
    clearCellString();
    documentPartString_->unregisterClient(this);
}

void TQInlineElementAdaptor::setDocumentPartString(Ref<TQString> documentPartString) {
    // The adaptor leaves the old string before the reference is replaced; otherwise that string
    // would go on calling it. The cell string was built from the old part, so it goes as well.
    documentPartString_->unregisterClient(this);
    documentPartString_ = std::move(documentPartString);
    documentPartString_->registerClient(this);
    clearCellString();
}

void TQInlineElementAdaptor::setInlineElementLocation(Ref<const TQDocumentTextRange> location) {
    location_ = std::move(location);
    clearCellString();
}

void TQInlineElementAdaptor::setDocumentPartStringInlineElementLocation(Ref<TQString> documentPartString,
                                                                        Ref<const TQDocumentTextRange> location) {
    // No cell string is built between the two calls, so the new string is not combined with the
    // old location.
    setDocumentPartString(std::move(documentPartString));
    setInlineElementLocation(std::move(location));
}

TQString& TQInlineElementAdaptor::containerString() {
    return inlineElementTextLocation().inTableCell ? cellString() : *documentPartString_;
}

TQString& TQInlineElementAdaptor::cellString() {
    if (!inlineElementTextLocation().inTableCell)
        TQRaise(kInternalInconsistencyException, QStringLiteral("TQInlineElementAdaptor: cellString not inside cell"));
    // The model is kept between calls, so editors share one string until the part's text or the
    // location changes. The returned reference should not be held across such a change.
    if (!cellString_) {
        cellString_ = TQCellStringModelAtTextLocation(*documentPartString_, inlineElementTextLocation());
        cellString_->registerClient(this);
    }
    return *cellString_;
}

void TQInlineElementAdaptor::clearCellString() {
    if (cellString_) cellString_->unregisterClient(this);
    // Parked instead of released because this can run inside the cell string's own callback: a
    // cell edit writes to the part, the part reports its change, and that report ends up here.
    droppedCellString_ = std::move(cellString_);
    cellString_ = nullptr;
}

void TQInlineElementAdaptor::tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage) {
    // A change anywhere in the part's text drops the cell string, without checking whether it
    // touched this cell.
    if (&string == documentPartString_.get()) {
        clearCellString();
    } else if (cellString_ && &string == cellString_.get()) {
        // The write-back changes the part's string, which drops the cell string: the next request
        // builds it from the updated table.
        TQWriteCellStringIntoTable(*documentPartString_, inlineElementTextLocation(), string.attributedString());
    }
}

}  // namespace kavrit
