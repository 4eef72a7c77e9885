/*
 * Edits travel outward through change notifications. For a hyperlink or citation, a change of the
 * rendered copy rebuilds the element and replaces its run in the containing string; when that is a
 * cell string, its own notification carries the cell on into the parent's table. The base adapter
 * does this work and reaches the element's type through virtual methods, while the comment adapter
 * counts changes and writes them in applyChanges. The lock marks notifications caused by an
 * adapter's own writes, and the copies are built on demand from the location, so they are
 * discarded when the location moves.
 */
#include "editing/TQEmbeddedTextAdapters.h"

#include "model/content/TQCharacterInsertionDeletion.h"
#include "model/content/TQExternalCitation.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQInlineRunAttributes.h"
#include "model/content/TQTable.h"
#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQSAList.h"
#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "platform/foundation/Exception.h"

namespace kavrit {

Ref<TQString> TQCellStringModelAtTextLocation(const TQString& s, TQTextLocation location) {
    const Ref<const TQTable> table = tableAtTextLocation(s.attributedString(), location);
    const std::uint64_t cellIndex = TQTextLocationGetCellIndex(location);
    // A missing table and a cell index past the end both end as null here, which gives an empty
    // model instead of a failure.
    const Ref<const TQTableCell> cell =
        table && cellIndex < table->cells().size() ? table->cells()[cellIndex] : nullptr;
    return TQString::withTextString(cell && cell->contents() ? *cell->contents() : AttributedString(), nullptr, false,
                                    true);
}

void TQWriteCellStringIntoTable(TQString& s, TQTextLocation location, const AttributedString& contents) {
    const Ref<const TQTable> table = tableAtTextLocation(s.attributedString(), location);
    const std::uint64_t cellIndex = TQTextLocationGetCellIndex(location);
    // Without a matching cell the contents are dropped silently and s sends no change.
    if (!table || cellIndex >= table->cells().size()) return;
    // The table in the text is reached as const and stays untouched; the edit goes into a copy
    // that then takes its place.
    const Ref<TQTable> copy = table->copy();
    // The copy's cells are its own until it is put into the text.
    const_cast<TQTableCell&>(*copy->cells()[cellIndex]).setContents(contents);
    s.applyInlineAttribute(kInlineTableKey, copy, {TQTextLocationGetTableOffset(location), 1});
}

// ---- comments

TQAnnotationAdapter::TQAnnotationAdapter(Ref<TQString> documentPartWrapper,
                                         Ref<const TQDocumentTextRange> annotationDocumentTextRange,
                                         std::uint64_t annotationID, TQUndoManager* undoManager,
                                         TQAnnotationAdapterDelegate* delegate)
    : delegate_(delegate), annotationDocumentTextRange_(std::move(annotationDocumentTextRange)),
      documentPartWrapper_(std::move(documentPartWrapper)), annotationID_(annotationID), undoManager_(undoManager) {
    // The lookup uses the part's string, the range and the ID, all set by the initializer list
    // before this body runs.
    const Ref<const TQAnnotation> original = originalAnnotation();
    auto t = makeRef<AttributedString>(original && original->content() ? *original->content() : AttributedString());
    const Range all{0, t->length()};
    t->addAttributeValueRange(kCharacterStyleKey, TQCharacterStyle::annotationCharacterStyle(), all);
    t->addAttributeValueRange(xml_paragraph_style, TQParagraphStyle::annotationParagraphStyle(), all);
    ensureListStyleInRange(*t, all, TQListStyle::annotationListStyle());
    // The display styles are already in the text when the model is made, and the adapter registers
    // last, so this setup does not count as a change and textChangeCount_ starts at 0.
    annotationWrapper_ = makeRef<TQString>(t, undoManager_, false, false);
    annotationWrapper_->registerClient(this);
}

// Should someone else still hold the wrapper, it must not notify a destroyed adapter.
TQAnnotationAdapter::~TQAnnotationAdapter() { annotationWrapper_->unregisterClient(this); }

// Looks the annotation up afresh at each call, so it finds the object that a previous write put
// into the text. Null when the location has no attributes or they hold no annotation with this ID.
Ref<const TQAnnotation> TQAnnotationAdapter::originalAnnotation() const {
    const Ref<const Dictionary> attributes =
        attributesAtTextLocation(documentPartWrapper_->attributedString(), annotationDocumentTextRange_->location());
    return attributes ? annotationWithID(*attributes, annotationID_) : nullptr;
}

void TQAnnotationAdapter::applyChanges() {
    if (textChangeCount_ == 0) return;
    // The count restarts with each write, so a second call without an edit in between does
    // nothing. Three edits outside immediate mode give a count of 3 and a single write here.
    textChangeCount_ = 0;
    const Ref<const TQAnnotation> original = originalAnnotation();
    if (!original) return;
    // The styles are stripped from a copy; removing them from the wrapper would change the text on
    // display and count as another edit.
    auto t = makeRef<AttributedString>(annotationWrapper_->attributedString());
    // These are the three styles the constructor laid over the text. Left in, they would become
    // part of the annotation's stored content.
    for (const QString& key : {kCharacterStyleKey, xml_paragraph_style, kListStyleKey})
        t->removeAttributeRange(key, {0, t->length()});
    const Ref<TQString> s =
        editableTQStringEnclosingTextLocation(*documentPartWrapper_, annotationDocumentTextRange_->location(), nullptr);
    s->applyAnnotationToRange(original->annotationBySettingContent(*t), annotationDocumentTextRange_->fineRange());
}

// The count must rise before applyChanges, which returns at once on 0. In immediate mode the
// delegate is called after the write and sees a count of 0.
void TQAnnotationAdapter::tqStringClientStringChangedDemage(TQString&, TQTextModelDemage) {
    ++textChangeCount_;
    if (immediateMode_) applyChanges();
    if (delegate_) delegate_->annotationAdapterDidChange(*this);
}

// ---- hyperlinks and citations

TQInlineRunEditorAdapter::TQInlineRunEditorAdapter(Ref<TQString> parentString, Ref<const TQDocumentTextRange> location)
    : parentString_(std::move(parentString)), location_(std::move(location)) {
    // The base constructor must not call element() or elementRange(): they need the pure virtual
    // methods of the derived class, which is not constructed yet. It reads only the insertion
    // author, once; moving the adapter later does not refresh it.
    parentString_->registerClient(this);
    const Ref<const Dictionary> attributes =
        attributesAtTextLocation(parentString_->attributedString(), location_->location());
    if (const auto* insertion = attributes ? objectCast<const TQCharacterInsertionDeletion>(
                                                 attributes->rawObjectForKey(kCharacterInsertionKey))
                                           : nullptr)
        insertionAuthor_ = insertion->author();
}

TQInlineRunEditorAdapter::~TQInlineRunEditorAdapter() {
    // The copies and the parent string may outlive the adapter through other references, so it
    // leaves all of them as a client.
    dropCopies();
    parentString_->unregisterClient(this);
}

// Unregisters before letting go, so that a copy still held elsewhere can no longer write into the
// document through this adapter. Pointers and references obtained earlier from
// provideStringModelForObject or cellString may dangle afterwards.
void TQInlineRunEditorAdapter::dropCopies() {
    if (editableString_) editableString_->unregisterClient(this);
    if (cellString_) cellString_->unregisterClient(this);
    editableString_ = nullptr;
    cellString_ = nullptr;
}

void TQInlineRunEditorAdapter::moveTo(Ref<const TQDocumentTextRange> location) {
    location_ = std::move(location);
    // Runs after location_ is set, because the overrides read textLocation() to pass the new place
    // to their container provider.
    locationMoved();
    // No edit waits to be saved here, since changes of the copies are written back as they are
    // notified.
    dropCopies();
}

// Leaves the copies alone. Both callers also go through moveTo, which drops the ones made from the
// former parent.
void TQInlineRunEditorAdapter::replaceParentString(Ref<TQString> parentString) {
    parentString_->unregisterClient(this);
    parentString_ = std::move(parentString);
    parentString_->registerClient(this);
}

TQString& TQInlineRunEditorAdapter::cellString() {
    if (!textLocation().inTableCell) TQRaise(kInternalInconsistencyException, cellStringFault());
    if (!cellString_) {
        cellString_ = TQCellStringModelAtTextLocation(*parentString_, textLocation());
        // Registering is what makes an edit of the cell string reach the parent's table.
        cellString_->registerClient(this);
    }
    return *cellString_;
}

TQString& TQInlineRunEditorAdapter::containingString() {
    return textLocation().inTableCell ? cellString() : *parentString_;
}

const Object* TQInlineRunEditorAdapter::element() {
    const TQString& s = containingString();
    const std::uint64_t offset = TQTextLocationGetFineOffset(textLocation());
    // The offset counts within the containing string, so within the cell's text for a cell. An
    // offset equal to the length is already past the last character and gives null. The result is
    // borrowed, not retained.
    return offset < s.length() ? s.attributedString().attributeAtIndex(elementKey(), offset).get() : nullptr;
}

Range TQInlineRunEditorAdapter::elementRange() {
    return runRangeAtOffset(containingString().attributedString(), TQTextLocationGetFineOffset(textLocation()));
}

// For a link in a cell of a table at offset 40, elementRange gives the link's run in the cell's
// text, while this gives the table's range in the parent.
Range TQInlineRunEditorAdapter::parentStringRange() {
    if (!textLocation().inTableCell) return elementRange();
    return parentString_->getTableRangeAtOffset(TQTextLocationGetTableOffset(textLocation()));
}

Ref<AttributedString> TQInlineRunEditorAdapter::elementRenderedString() {
    const Object* e = element();
    const Ref<const AttributedString> rendered = e ? renderedStringOf(*e) : nullptr;
    // An empty text instead of null lets provideStringModelForObject hand out a model even when no
    // element is found.
    if (!rendered) return makeRef<AttributedString>();
    auto copy = makeRef<AttributedString>(*rendered);
    // Longer texts keep the attributes they were rendered with.
    if (copy->length() == 1) {
        const Ref<const Dictionary> around =
            containingString().attributesAtIndex(TQTextLocationGetFineOffset(textLocation()));
        if (around) copy->setAttributesRange(dictionaryByExtractingCharacterAttributes(*around), {0, 1});
    }
    return copy;
}

// The object argument is ignored, as an adapter serves a single element. The pointer stays owned
// by the adapter and is good until the copies are dropped.
TQString* TQInlineRunEditorAdapter::provideStringModelForObject(const Object*) {
    if (!editableString_) {
        editableString_ = makeRef<TQString>(elementRenderedString(), nullptr, false, true);
        editableString_->registerClient(this);
    }
    return editableString_.get();
}

// Does nothing until a cell string exists. The write notifies this adapter as a client of the
// parent, so the callers here hold the lock; at 0 that notification would drop the cell string and
// the rendered copy.
void TQInlineRunEditorAdapter::propagateCellChangesToParent() {
    if (cellString_) TQWriteCellStringIntoTable(*parentString_, textLocation(), cellString_->attributedString());
}

void TQInlineRunEditorAdapter::writeElement() {
    TQString& c = containingString();
    // The run is looked up again for each write, because the previous one may have changed its
    // length.
    const Range run = elementRange();
    const Object* e = element();
    if (!e || run.location == kNotFound) return;
    const Ref<const TQInlineElement> changed = bySettingRenderedString(*e, editableString_->attributedString());
    // Null means the element is not of the type this adapter handles; the text then stays as it
    // is.
    if (!changed) return;
    // Replacing the run notifies this adapter again before the lock falls. In the parent string,
    // the raised lock keeps the copies; in a cell string, it sends the change on to the table and
    // keeps the rendered copy being edited.
    ++lock_;
    // The replacement is built with the attributes at the start of the run, so it must be made
    // before the run is overwritten.
    const Ref<AttributedString> model = changed->modelString(*c.attributesAtIndex(run.location));
    c.rawInsertAttributedCharactersRange(*model, run);
    --lock_;
}

void TQInlineRunEditorAdapter::tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage) {
    if (&string == parentString_.get()) {
        // At 0 the change came from someone else and the copies may be out of date. The location
        // is not adjusted here; whoever owns the adapter moves it.
        if (lock_ == 0) dropCopies();
    } else if (editableString_ && &string == editableString_.get()) {
        writeElement();
    } else if (cellString_ && &string == cellString_.get()) {
        // A raised lock means writeElement changed the cell, so the rendered copy is the source of
        // the change and stays.
        if (lock_ != 0) {
            propagateCellChangesToParent();
        } else {
            // Someone edited the cell string directly. The lock goes from 0 to 1 for the write, so
            // the parent's notification does not drop the cell string in use, and then back to 0.
            lock_ = 1;
            propagateCellChangesToParent();
            --lock_;
            // The rendered copy was taken before this cell edit, so it is dropped and rebuilt from
            // the cell at the next request. The cell string stays.
            if (editableString_) editableString_->unregisterClient(this);
            editableString_ = nullptr;
        }
    }
}

TQHyperlinkEditorAdapter::TQHyperlinkEditorAdapter(Ref<TQString> parentString,
                                                   Ref<const TQDocumentTextRange> hyperlinkLocation,
                                                   const TQStrikeContainerProvider* masterContainerProvider)
    : TQInlineRunEditorAdapter(std::move(parentString), std::move(hyperlinkLocation)) {
    // The virtual methods behind element() work from here on, as the base is complete. In a table
    // cell this call already creates the cell string. Without a hyperlink at the location the
    // provider gets the ID 0.
    const auto* link = objectCast<const TQHyperlink>(element());
    containerProvider_ = makeRef<TQHyperlinkContainerProvider>(textLocation(), masterContainerProvider,
                                                               link ? link->identification() : 0);
}

void TQHyperlinkEditorAdapter::setParentStringHyperlinkLocationMasterContainerProvider(
    Ref<TQString> parentString, Ref<const TQDocumentTextRange> location, const TQStrikeContainerProvider* master) {
    // Moving first drops the copies taken from the former parent before the new one is put in
    // place.
    setHyperlinkLocation(std::move(location));
    replaceParentString(std::move(parentString));
    containerProvider_->setMasterContainerProvider(master);
}

const QString& TQHyperlinkEditorAdapter::elementKey() const { return kHyperlinkKey; }
Range TQHyperlinkEditorAdapter::runRangeAtOffset(const AttributedString& s, std::uint64_t offset) const {
    return getHyperlinkRangeAtOffset(s, offset);
}
Ref<const AttributedString> TQHyperlinkEditorAdapter::renderedStringOf(const Object& element) const {
    const auto* link = objectCast<const TQHyperlink>(&element);
    return link ? link->renderedString() : nullptr;
}
Ref<const TQInlineElement> TQHyperlinkEditorAdapter::bySettingRenderedString(const Object& element,
                                                                             const AttributedString& rendered) const {
    const auto* link = objectCast<const TQHyperlink>(&element);
    // A null result makes writeElement leave the text unchanged.
    return link ? Ref<const TQInlineElement>(link->hyperlinkBySettingRenderedString(rendered)) : nullptr;
}
void TQHyperlinkEditorAdapter::locationMoved() {
    if (containerProvider_) containerProvider_->setHyperlinkTextLocation(textLocation());
}

TQCitationEditorAdapter::TQCitationEditorAdapter(Ref<TQString> parentString,
                                                 Ref<const TQDocumentTextRange> citationLocation,
                                                 const TQStrikeContainerProvider* masterContainerProvider)
    : TQInlineRunEditorAdapter(std::move(parentString), std::move(citationLocation)) {
    // As for hyperlinks, the element can be read only once the base is constructed; a missing
    // citation gives the ID 0.
    const auto* cited = objectCast<const TQExternalCitation>(element());
    containerProvider_ = makeRef<TQCitationContainerProvider>(textLocation(), masterContainerProvider,
                                                              cited ? cited->identification() : 0);
}

void TQCitationEditorAdapter::setParentStringCitationLocationMasterContainerProvider(
    Ref<TQString> parentString, Ref<const TQDocumentTextRange> location, const TQStrikeContainerProvider* master) {
    replaceParentString(std::move(parentString));
    containerProvider_->setMasterContainerProvider(master);
    // Comes last here, so the copies of the former parent exist until this call drops them.
    setCitationLocation(std::move(location));
}

const QString& TQCitationEditorAdapter::elementKey() const { return kInlineExternalCitationKey; }
Range TQCitationEditorAdapter::runRangeAtOffset(const AttributedString& s, std::uint64_t offset) const {
    return getCitationRangeAtOffset(s, offset);
}
Ref<const AttributedString> TQCitationEditorAdapter::renderedStringOf(const Object& element) const {
    const auto* cited = objectCast<const TQExternalCitation>(&element);
    return cited ? cited->renderedString() : nullptr;
}
Ref<const TQInlineElement> TQCitationEditorAdapter::bySettingRenderedString(const Object& element,
                                                                            const AttributedString& rendered) const {
    const auto* cited = objectCast<const TQExternalCitation>(&element);
    // The citation gets its own copy of the text, so later edits of the editable string do not
    // reach into it.
    return cited ? Ref<const TQInlineElement>(
                       cited->citationBySettingNewRenderedString(makeRef<AttributedString>(rendered)))
                 : nullptr;
}
void TQCitationEditorAdapter::locationMoved() {
    // Tells the provider the place only; its master is replaced separately.
    if (containerProvider_) containerProvider_->setCitationTextLocation(textLocation());
}

}  // namespace kavrit
