/*
 * Keeps one editor for each kind of document part and routes every request to the one named by
 * current_. The constructor makes the part editors, enters them in parts_ by kind and then gives
 * them their attribute editors. Part and attribute editors call back through the owner methods
 * here, which answer from the current text range, from the adapter of the open part or from this
 * object's own owner. That owner may be null, and then the services answer null, false, zero or an
 * empty value. Disabling and enabling triggers must be paired, and a pending editing state is
 * applied on enabling.
 */
#include "editing/multipart/TQMultipartEditor.h"

#include "editing/graphics/TQFloatingElementEditor.h"
#include "editing/graphics/TQInlineElementEditor.h"

#include "editing/TQCharacterEditorImp.h"
#include "editing/TQListEditorImp.h"
#include "editing/TQNoteEditingImp.h"
#include "editing/TQPageEditorImp.h"
#include "editing/TQParagraphEditorImp.h"
#include "editing/TQSectionEditorImp.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQTextLocationResolving.h"

#include "document/TQEditableTextModel.h"

#include "spelling/TQSpellChecker.h"

#include "layout/TQEffectiveSectionAttributesConcrete.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQGraphicObject.h"
#include "model/content/TQHyperlink.h"
#include "model/content/TQReference.h"
#include "model/styles/TQListStyle.h"
#include "model/styles/TQStyleEnvironment.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"

#include "platform/foundation/Invariant.h"

namespace kavrit {

namespace {

// The one break that canInsertBreak() accepts outside the main flow.
constexpr char16_t kLineSeparator = 0x2028;

// Only the main text gets page and section attributes and the editing of autotitle titles through
// these options; headers and footers start with the smaller set below.
constexpr TQTextEditorStringOptions kMainTextOptions{.allowNormalInlines = true,
                                                     .allowParagraphs = true,
                                                     .pageAndSectionAttributes = true,
                                                     .allowEditingAutotitleTitles = true};
constexpr TQTextEditorStringOptions kInlinesAndParagraphs{.allowNormalInlines = true, .allowParagraphs = true};

// A working attribute editor of the key's kind with the given owner, or the kind's blocker.
Ref<TQAttributesEditor> attributeEditorFor(const QString& key, TQAttributesEditorOwner* owner) {
    // A null owner is the request for a blocker, so a caller that passes its owner on unchecked
    // would silently get an editor that blocks.
    if (key == kTQCharacterAttributesEditorKey)
        return owner ? Ref<TQAttributesEditor>(TQCharacterEditorImp::editorWithOwner(owner))
                     : Ref<TQAttributesEditor>(TQCharacterEditorImp::blockerEditor());
    if (key == kTQParagraphAttributesEditorKey)
        return owner ? Ref<TQAttributesEditor>(TQParagraphEditorImp::editorWithOwner(owner))
                     : Ref<TQAttributesEditor>(TQParagraphEditorImp::blockerEditor());
    if (key == kTQSectionAttributesEditorKey)
        return owner ? Ref<TQAttributesEditor>(TQSectionEditorImp::editorWithOwner(owner))
                     : Ref<TQAttributesEditor>(TQSectionEditorImp::blockerEditor());
    if (key == kTQPageAttributesEditorKey)
        return owner ? Ref<TQAttributesEditor>(TQPageEditorImp::editorWithOwner(owner))
                     : Ref<TQAttributesEditor>(TQPageEditorImp::blockerEditor());
    // Whatever key matched none of the tests above ends here, so a new kind of attribute editor
    // needs its own branch, or its key would yield a list editor.
    return owner ? Ref<TQAttributesEditor>(TQListEditorImp::editorWithOwner(owner))
                 : Ref<TQAttributesEditor>(TQListEditorImp::blockerEditor());
}

// Takes the optional as it is: an empty one equals none of the kinds, so "no current editor" gives
// false without a test of its own.
bool isGraphicKind(std::optional<TQPartEditorKind> kind) {
    return kind == TQPartEditorKind::FloatingElement || kind == TQPartEditorKind::WrappableInline ||
           kind == TQPartEditorKind::Inline;
}

}  // namespace

// The owner is already asked for its text model in here, so it must be able to answer while this
// object is still being built. The steps depend on each other: the part editors come first, then
// their attribute editors, then the main text, and current_ is set last.
TQMultipartEditor::TQMultipartEditor(TQMultipartEditorOwner* owner, const TQPartEditorMakers& makers)
    : owner_(owner), navigation_(std::make_unique<TQMultipartNavigation>(*this)),
      movement_(std::make_unique<TQMultipartMovement>(*this)) {
    // The Ref field owns the editor; parts_ holds plain pointers to it, once as editor and once as
    // drawer. Replacing a field later without renewing its entry in parts_ would leave the entry
    // pointing at the old editor.
    const auto text = [this](Ref<TQTextEditor>& field, TQPartEditorKind kind) {
        field = makeRef<TQTextEditor>(this);
        parts_[int(kind)] = {field.get(), field.get()};
    };
    text(mainFlowEditor_, TQPartEditorKind::MainFlow);
    text(hooterEditor_, TQPartEditorKind::Hooter);
    text(noteEditor_, TQPartEditorKind::Note);
    // The two table makers are called without a test, so the caller must supply them. The makers
    // for graphic elements may be left empty and then fall back to the standard editors.
    tableCellEditor_ = makers.tableCellEditor(*this);
    parts_[int(TQPartEditorKind::TableCell)] = {tableCellEditor_.get(), tableCellEditor_.get()};
    tableEditor_ = makers.tableEditor(*this);
    parts_[int(TQPartEditorKind::Table)] = {tableEditor_.get(), tableEditor_.get()};
    text(autotitleEditor_, TQPartEditorKind::Autotitle);
    text(citationEditor_, TQPartEditorKind::Citation);
    text(hyperlinkEditor_, TQPartEditorKind::Hyperlink);
    text(textBoxEditor_, TQPartEditorKind::TextBox);
    text(annotationEditor_, TQPartEditorKind::Annotation);
    floatingElementEditor_ = makers.floatingElementEditor ? makers.floatingElementEditor(*this)
                                                          : std::make_unique<TQFloatingElementEditor>(*this);
    parts_[int(TQPartEditorKind::FloatingElement)] = {floatingElementEditor_.get(), floatingElementEditor_.get()};
    // One maker serves both inline editors, and the flag tells it which is wanted. They remain
    // separate objects with separate entries, so the two kinds can be told apart by editor.
    const auto inlineEditor = [&](bool wrappable) -> std::unique_ptr<TQInlineElementPartEditor> {
        if (makers.inlineEditor) return makers.inlineEditor(*this, wrappable);
        return std::make_unique<TQInlineElementEditor>(*this, wrappable);
    };
    wrappableInlineEditor_ = inlineEditor(true);
    parts_[int(TQPartEditorKind::WrappableInline)] = {wrappableInlineEditor_.get(), wrappableInlineEditor_.get()};
    inlineEditor_ = inlineEditor(false);
    parts_[int(TQPartEditorKind::Inline)] = {inlineEditor_.get(), inlineEditor_.get()};
    // Has to wait until all part editors exist, since it reaches them through their fields and
    // parts_ without testing for null.
    installAttributeEditors();

    // Without an owner or a text model the main flow editor is left without a text, though it
    // still becomes the current editor below.
    if (TQEditableTextModel* model = textModel())
        mainFlowEditor_->setStringModelProvider(&model->textWrapper(), kMainTextOptions);
    // No header or footer is open yet: the editor gets its options, but no text.
    hooterEditor_->setStringModelProvider(nullptr, kInlinesAndParagraphs);
    current_ = TQPartEditorKind::MainFlow;
}

// Clearing current_ first also silences the editors: the selection callbacks compare the sender
// with currentEditor() and pass nothing on to the owner while the texts are being taken away.
TQMultipartEditor::~TQMultipartEditor() {
    // The adaptors and providers go before the editors that may still name them.
    current_.reset();
    documentAccessor_ = nullptr;
    // The editor lets go of its text before the adapter that provides it is released. The other
    // order could leave the editor naming a text that is already gone. The header editor and its
    // adaptor follow the same order.
    annotationEditor_->setStringModelProvider(nullptr, {});
    annotationAdapter_ = nullptr;
    annotationContainerProvider_ = nullptr;
    hooterEditor_->setStringModelProvider(nullptr, {});
    hooterAdaptor_ = nullptr;
    // A pending state holds references to adaptors of its own, so it has to go too, or it would
    // keep them alive beyond this point.
    lastState_ = nullptr;
    noteEditor_->setStringModelProvider(nullptr, {});
    tableCellEditor_->setStringModelProvider(nullptr, {});
    tableCellEditor_->setTableOwnerCellStringModel(nullptr, nullptr, false);
    tableEditor_->setModelPartContainerProvider(nullptr, nullptr);
    for (TQTextEditor* e :
         {autotitleEditor_.get(), citationEditor_.get(), hyperlinkEditor_.get(), textBoxEditor_.get()})
        e->setStringModelProvider(nullptr, {});
    // A location at kNotFound together with null providers means that no element is being edited.
    inlineEditor_->setTextLocationStringModelContainerProvider(TQTextLocationMakePlain(kNotFound), nullptr, nullptr);
    wrappableInlineEditor_->setTextLocationStringModelContainerProvider(TQTextLocationMakePlain(kNotFound), nullptr,
                                                                        nullptr);
}

// Applies a table of letters, so that which part may edit which attributes can be read in one
// place. The part editors must exist, and the editors they made themselves stay wherever the table
// says so.
void TQMultipartEditor::installAttributeEditors() {
    const QString keys[] = {kTQCharacterAttributesEditorKey, kTQParagraphAttributesEditorKey,
                            kTQSectionAttributesEditorKey, kTQPageAttributesEditorKey, kTQListAttributesEditorKey};
    // Per kind and key: o own (kept as the part editor made it), m owned by the multipart editor,
    // b blocker, - nothing.
    struct Row {
        TQPartEditorKind kind;
        // One letter for each key, in the order of keys. "oobmo" for a header or footer reads:
        // character and paragraph its own, section blocked, page owned by the multipart editor,
        // list its own.
        const char* plan;
    };
    // Reordering keys means reordering the letters in every row. A kind without a row would keep
    // just what its part editor made.
    static constexpr Row rows[] = {
        {TQPartEditorKind::MainFlow, "ooooo"},
        {TQPartEditorKind::Hooter, "oobmo"},
        {TQPartEditorKind::Note, "oobbo"},
        {TQPartEditorKind::TableCell, "oommo"},
        {TQPartEditorKind::Table, "--mm-"},
        {TQPartEditorKind::Autotitle, "ommmm"},
        {TQPartEditorKind::Citation, "ommmm"},
        {TQPartEditorKind::Hyperlink, "ommmm"},
        {TQPartEditorKind::TextBox, "oommo"},
        {TQPartEditorKind::Annotation, "oobbo"},
        {TQPartEditorKind::FloatingElement, "---m-"},
        {TQPartEditorKind::WrappableInline, "bmmmm"},
        {TQPartEditorKind::Inline, "bmmmm"},
    };
    // Only 'm' and 'b' cause work; 'o' and '-' both leave the part editor as it is and differ for
    // the reader alone. The bound of 5 has to match both the number of keys and the length of each
    // plan.
    for (const Row& row : rows)
        for (int k = 0; k < 5; ++k) {
            if (row.plan[k] == 'm') setAttributeEditorOf(row.kind, attributeEditorFor(keys[k], this), keys[k]);
            if (row.plan[k] == 'b') setAttributeEditorOf(row.kind, attributeEditorFor(keys[k], nullptr), keys[k]);
        }
    // A comment takes attributes but no styles; its lists show the comment list style.
    annotationEditor_->attributesEditorOfKind<TQCharacterEditorImp>(kTQCharacterAttributesEditorKey)
        ->setBlockStyles(true);
    // These editors are the comment editor's own, 'o' in its row, and are used without a null
    // test. The comment editor must therefore have made them, each of the expected class.
    annotationEditor_->attributesEditorOfKind<TQParagraphEditorImp>(kTQParagraphAttributesEditorKey)
        ->setBlockStyles(true);
    auto* list = annotationEditor_->attributesEditorOfKind<TQListEditorImp>(kTQListAttributesEditorKey);
    list->setBlockStyles(true);
    list->setPlaceholderListStyle(TQListStyle::annotationListStyle());
}

// Replaces the editor for one key in one part. The part editors share no common type for this
// call, hence the switch over the kinds.
void TQMultipartEditor::setAttributeEditorOf(TQPartEditorKind kind, Ref<TQAttributesEditor> editor,
                                             const QString& key) {
    switch (kind) {
    case TQPartEditorKind::TableCell: tableCellEditor_->setAttributeEditor(std::move(editor), key); return;
    case TQPartEditorKind::Table: tableEditor_->setAttributeEditor(std::move(editor), key); return;
    case TQPartEditorKind::FloatingElement: floatingElementEditor_->setAttributeEditor(std::move(editor), key); return;
    case TQPartEditorKind::WrappableInline: wrappableInlineEditor_->setAttributeEditor(std::move(editor), key); return;
    case TQPartEditorKind::Inline: inlineEditor_->setAttributeEditor(std::move(editor), key); return;
    // The cast holds because the kinds left over are those the constructor made with its text
    // helper, all of them TQTextEditor. A new kind with another editor class needs its own case
    // here, in currentAttributesEditor() and in currentEventResponderEditor(), or it would be cast
    // to the wrong type.
    default: static_cast<TQTextEditor*>(parts_[int(kind)].editor)->setAttributeEditor(std::move(editor), key);
    }
}

// The reading counterpart of setAttributeEditorOf(), with the same cases and the same cast at the
// end. Without a current editor the answer is null, which characterEditor() and its siblings hand
// on to their callers.
TQAttributesEditor* TQMultipartEditor::currentAttributesEditor(const QString& key) const {
    if (!current_) return nullptr;
    switch (*current_) {
    case TQPartEditorKind::TableCell: return tableCellEditor_->attributesEditorForKey(key);
    case TQPartEditorKind::Table: return tableEditor_->attributesEditorForKey(key);
    case TQPartEditorKind::FloatingElement: return floatingElementEditor_->attributesEditorForKey(key);
    case TQPartEditorKind::WrappableInline: return wrappableInlineEditor_->attributesEditorForKey(key);
    case TQPartEditorKind::Inline: return inlineEditor_->attributesEditorForKey(key);
    default: return static_cast<TQTextEditor*>(parts_[int(*current_)].editor)->attributesEditorForKey(key);
    }
}

// Section and page attributes can be edited from a part that lies in the main column; any other
// part, or null, gets blockers. Both editors are made anew on every call, so a pointer from
// sectionEditor() or pageEditor() should not be kept across it.
void TQMultipartEditor::setSectionAndPageEditorsByPart(TQPartEditorKind kind, const TQDocumentPart* part) {
    TQAttributesEditorOwner* owner = part && part->isMainColumn() ? this : nullptr;
    setAttributeEditorOf(kind, attributeEditorFor(kTQSectionAttributesEditorKey, owner), kTQSectionAttributesEditorKey);
    setAttributeEditorOf(kind, attributeEditorFor(kTQPageAttributesEditorKey, owner), kTQPageAttributesEditorKey);
}

// ---- Triggers

void TQMultipartEditor::disableTriggers() {
    // Calls may nest. All part editors are told, not just the current one, because the current
    // part may change before the triggers are enabled again.
    ++triggerLevel_;
    for (const PartEditor& part : parts_) part.editor->disableEditorTriggers();
}

// Ends one level of disabling. A pending state is applied before the level goes down, so the
// switch it causes still runs with the triggers off. This happens at the next call, even if outer
// levels remain open.
void TQMultipartEditor::enableTriggers() {
    // Taken out first: applying it may enable again.
    if (const Ref<TQEditingState> state = std::move(lastState_)) setEditingState(*state);
    // Tested only now, because applying the state may itself have disabled and enabled. Without a
    // matching disable the part editors are not told, so their own counts stay in step, and the
    // level is kept from going below 0.
    if (triggerLevel_ <= 0) {
        TQLog_imp(1, QStringLiteral("TQMultipartEditor: unbalanced enableTriggers"));
        if constexpr (kTQCheckInvariants) TQInvariantViolated("TQMultipartEditor: unbalanced enableTriggers");
        triggerLevel_ = 0;
        return;
    }
    --triggerLevel_;
    for (const PartEditor& part : parts_) part.editor->enableEditorTriggers();
}

// ---- Accessors

TQCurrentEditor* TQMultipartEditor::currentEditor() const { return current_ ? parts_[int(*current_)].editor : nullptr; }

// Returns a reference without a test, relying on the constructor having filled the entry.
// currentEditor() is the one that can be null.
TQCurrentEditor& TQMultipartEditor::partEditor(TQPartEditorKind kind) const { return *parts_[int(kind)].editor; }

// The way back from an editor to its kind, by comparing addresses. A null pointer or an editor
// that is not entered in parts_ gives an empty result.
std::optional<TQPartEditorKind> TQMultipartEditor::kindOf(const TQCurrentEditor* editor) const {
    for (int i = 0; i < kTQPartEditorKindCount; ++i)
        if (editor && parts_[i].editor == editor) return TQPartEditorKind(i);
    return std::nullopt;
}

// The text editor that takes typing, or null for a graphic element, a whole table or no current
// part. The cell case comes first because its entry in parts_ is a table cell editor, which has to
// be asked for the text editor inside it. The kinds left at the end are plain text editors, which
// makes the cast valid.
TQTextEditor* TQMultipartEditor::currentEventResponderEditor() const {
    if (current_ == TQPartEditorKind::TableCell) return tableCellEditor_->cellTextEditor();
    if (!current_ || isGraphicKind(current_) || current_ == TQPartEditorKind::Table) return nullptr;
    return static_cast<TQTextEditor*>(parts_[int(*current_)].editor);
}

TQCurrentEditor* TQMultipartEditor::currentGraphicObjectEditor() const {
    return isGraphicKind(current_) ? currentEditor() : nullptr;
}

// A table has no character editor of its own, '-' in its row of the plan, so the table editor
// supplies the one that works on its cells. Paragraph attributes are handled in the same way.
TQAttributesEditor* TQMultipartEditor::characterEditor() const {
    if (isEditingTable()) return tableEditor_->cellsCharacterEditor();
    return currentAttributesEditor(kTQCharacterAttributesEditorKey);
}

TQAttributesEditor* TQMultipartEditor::paragraphEditor() const {
    if (isEditingTable()) return tableEditor_->cellsParagraphEditor();
    return currentAttributesEditor(kTQParagraphAttributesEditorKey);
}

// Null for a whole table: unlike character and paragraph attributes, lists get no substitute that
// works on the cells.
TQAttributesEditor* TQMultipartEditor::currentListEditor() const {
    return isEditingTable() ? nullptr : currentAttributesEditor(kTQListAttributesEditorKey);
}

TQAttributesEditor* TQMultipartEditor::sectionEditor() const {
    return currentAttributesEditor(kTQSectionAttributesEditorKey);
}

TQAttributesEditor* TQMultipartEditor::pageEditor() const {
    return currentAttributesEditor(kTQPageAttributesEditorKey);
}

// ---- Queries

bool TQMultipartEditor::isEditingImage() const { return isGraphicKind(current_); }

// Goes by the document part and not by current_, so a hyperlink or a table cell inside a note
// counts as editing the note, although another part editor is current then.
bool TQMultipartEditor::isEditingNote() const {
    const Ref<const TQDocumentTextRange> range = currentDocumentTextRange();
    return range && range->documentPart() && range->documentPart()->type() == kDP_Note;
}

Ref<const TQNote> TQMultipartEditor::currentNote() const {
    const Ref<const TQDocumentTextRange> range = currentDocumentTextRange();
    return range && range->documentPart() ? range->documentPart()->note() : nullptr;
}

// The basis of the other insertion tests. It goes by the kind of editor alone: a table cell
// qualifies whatever part its table stands in, so tests that care about the part have to look at
// it themselves.
bool TQMultipartEditor::canInsertInlines() const {
    return current_ == TQPartEditorKind::MainFlow || current_ == TQPartEditorKind::TableCell ||
           current_ == TQPartEditorKind::Hooter || current_ == TQPartEditorKind::Note;
}

// Notes need the main column, but not the main flow editor: a cell of a table in the main text
// passes, a cell in a header does not.
bool TQMultipartEditor::canInsertNote() const {
    const Ref<const TQDocumentPart> part = currentDocumentPart();
    return canInsertInlines() && part && part->isMainColumn();
}

// Excluding the cell keeps tables from being nested.
bool TQMultipartEditor::canInsertTable() const { return canInsertInlines() && current_ != TQPartEditorKind::TableCell; }

bool TQMultipartEditor::canInsertImage() const { return canInsertInlines() || isEditingImage(); }

// Looks at the part as well as the kind, so a table cell within a header or footer is refused just
// like the header's own text.
bool TQMultipartEditor::canInsertBookmark() const {
    const Ref<const TQDocumentPart> part = currentDocumentPart();
    return canInsertInlines() && !(part && part->isHooterType());
}

// Allowed in the main text and in notes, table cells within them included, but not in a
// bibliography section.
bool TQMultipartEditor::canInsertExternalCitation() const {
    const Ref<const TQDocumentPart> part = currentDocumentPart();
    if (!canInsertInlines() || !part || (part->type() != kDP_MainColumn && part->type() != kDP_Note)) return false;
    // Either cast may give null, for instance when there is no section editor. The section then
    // cannot be recognised as a bibliography, and the insertion is allowed.
    auto* sections = dynamic_cast<TQSectionEditorImp*>(sectionEditor());
    const Ref<const TQEffectiveSectionAttributes> attributes =
        sections ? sections->getCurrentSectionAttributes() : nullptr;
    const auto* concrete = dynamic_cast<const TQEffectiveSectionAttributesConcrete*>(attributes.get());
    return !(concrete && concrete->isBibliographySection());
}

// Tests the range and not canInsertInlines(), because the text of an existing autotitle is a valid
// place too, while that test would refuse it.
bool TQMultipartEditor::canInsertAutotitleWithSpec(TQAutotitleFlowSpec spec) const {
    const Ref<const TQDocumentTextRange> range = currentDocumentTextRange();
    const TQDocumentPart* part = range ? range->documentPart().get() : nullptr;
    if (!part || !(part->isMainColumn() || part->isHooterType())) return false;
    const TQInlineLocationType type = range->inlineType();
    if (type != TQInlineLocationType::Plain && type != TQInlineLocationType::Autotitle) return false;
    // Cells are refused in the main column but accepted in a header or footer.
    if (range->inTableCell() && !part->isHooterType()) return false;
    // A header or footer takes a spec only with an index of 0 or below; the main column takes any
    // index.
    return part->isMainColumn() || spec.index <= 0;
}

bool TQMultipartEditor::canMakeSectionFromSelection() const {
    return isEditingMainFlow() && mainFlowEditor_->hasSelection();
}

// A graphic element takes no break at all. In the other parts a string that starts with the line
// separator is accepted, and all other breaks need the main flow. The test for emptiness guards
// at(0); an empty string is judged by the main flow alone.
bool TQMultipartEditor::canInsertBreak(const QString& breakString) const {
    if (isEditingImage()) return false;
    return (!breakString.isEmpty() && breakString.at(0) == QChar(kLineSeparator)) || isEditingMainFlow();
}

// ---- Services

TQUndoManager* TQMultipartEditor::undoManager() {
    // Null without an owner, so callers test the result, as
    // leaveUndoManagerOpenForAttributesEditor() does.
    return owner_ ? owner_->undoManagerForMultipartEditor(*this) : nullptr;
}

TQEditableTextModel* TQMultipartEditor::textModel() {
    return owner_ ? owner_->textModelForMultipartEditor(*this) : nullptr;
}

void TQMultipartEditor::willPerformEdit() {
    if (owner_) owner_->willPerformEditForMultipartEditor(*this);
}

bool TQMultipartEditor::editingEnabled() { return owner_ && owner_->editingEnabledForMultipartEditor(*this); }

// The owner's interface takes a non-const editor. The const is cast away merely to pass this
// object along, so that const queries such as changeAuthor() can use the provider.
TQTrackChangesInfoProvider* TQMultipartEditor::ownerTrackChangesInfoProvider() const {
    auto* self = const_cast<TQMultipartEditor*>(this);
    return owner_ ? owner_->trackChangesInfoProviderForMultipartEditor(*self) : nullptr;
}

// Hands out the owner's provider unfiltered. Where the inserting author has to be left out, this
// object serves as the provider itself, see changeAuthor().
TQTrackChangesInfoProvider* TQMultipartEditor::trackChangesInfoProvider() { return ownerTrackChangesInfoProvider(); }

TQStyleEnvironment* TQMultipartEditor::styleEnvironment() {
    return owner_ ? owner_->styleEnvironmentForMultipartEditor(*this) : nullptr;
}

TQStyleSet* TQMultipartEditor::styleSet() {
    TQStyleEnvironment* environment = styleEnvironment();
    return environment ? environment->styleSet().get() : nullptr;
}

TQAutotitleSetup* TQMultipartEditor::autotitleSetup() {
    return owner_ ? owner_->autotitleSetupForMultipartEditor(*this) : nullptr;
}

// Made on first use and kept until the destructor drops it. It is given this object to work with
// and should not be used after it.
TQKavritDocumentAccessor& TQMultipartEditor::documentAccessor() {
    if (!documentAccessor_) documentAccessor_ = makeRef<TQKavritDocumentAccessor>(this);
    return *documentAccessor_;
}

// The offset counts within the text of the given part, which need not be the current one. If that
// part has no text, the result is an empty range at kNotFound, the same marker that stands for "no
// location" elsewhere here.
Range TQMultipartEditor::getTableRangeForOffsetDocumentPart(std::uint64_t offset, const TQDocumentPart& part) {
    const TQString* s = currentDocumentPartWrapperWithOverrideDocumentPart(&part);
    return s ? s->getTableRangeAtOffset(offset) : Range{kNotFound, 0};
}

TQRenderedPageContainer* TQMultipartEditor::renderedPageContainer() const {
    auto* self = const_cast<TQMultipartEditor*>(this);
    return owner_ ? owner_->renderedPageContainerForMultipartEditor(*self) : nullptr;
}

// ---- Text editor owner

TQNoteStreamContainer* TQMultipartEditor::noteStreamContainerForTextEditor(TQTextEditor&) {
    return getNoteStreamContainer();
}

TQTrackChangesInfoProvider* TQMultipartEditor::trackChangesInfoProviderForTextEditor(TQTextEditor& editor) {
    // Edits inside comments are never tracked; inside an inline's text, the inserting author's
    // own edits are not tracked again.
    if (&editor == annotationEditor_.get()) return nullptr;
    // These editors get this object as their provider, so their question for the author goes
    // through changeAuthor(), which compares the author with the one who inserted the inline. The
    // owner's provider would skip that comparison.
    if (&editor == autotitleEditor_.get() || &editor == citationEditor_.get() || &editor == hyperlinkEditor_.get())
        return this;
    return ownerTrackChangesInfoProvider();
}

void TQMultipartEditor::adjustStatusForTextEditor(TQTextEditor&) {
    if (owner_) owner_->adjustToStatusForMultipartEditor(*this);
}

// Tells a text editor where its text begins in the document: the current location with its fine
// offset set to 0. The current range describes the current part alone, so any other editor gets
// kNotFound.
TQTextLocation TQMultipartEditor::baseTextLocationForTextEditor(TQTextEditor& editor) {
    if (currentEditor() != &editor) return TQTextLocationMakePlain(kNotFound);
    const Ref<const TQDocumentTextRange> range = currentDocumentTextRange();
    // A current editor without a range gets a default location, which is not the kNotFound answer
    // above.
    return range ? TQTextLocationMakeByChangingFineOffset(0, range->location()) : TQTextLocation{};
}

// Bound to the current editor for the same reason as the base location; any other editor gets null
// and not the part of its neighbour.
Ref<const TQDocumentPart> TQMultipartEditor::documentPartForTextEditor(TQTextEditor& editor) {
    if (currentEditor() != &editor) return nullptr;
    const Ref<const TQDocumentTextRange> range = currentDocumentTextRange();
    return range ? range->documentPart() : nullptr;
}

std::int32_t TQMultipartEditor::selectedPageTypeForTextEditor(TQTextEditor&) {
    return owner_ ? owner_->selectedPageTypeForMultipartEditor(*this) : 0;
}

std::optional<Size> TQMultipartEditor::paperSizeForTextEditor(TQTextEditor&) {
    if (!owner_) return std::nullopt;
    return owner_->paperSizeForMultipartEditor(*this);
}

void TQMultipartEditor::showFirstPageOfTypeForTextEditor(std::int32_t pageType, TQTextEditor&) {
    if (owner_) owner_->showFirstPageOfTypeForMultipartEditor(pageType, *this);
}

void TQMultipartEditor::showLockedStyleSetAlertForTextEditor(TQTextEditor&) {
    if (owner_) owner_->showLockedStyleSetAlertForMultipartEditor(*this);
}

bool TQMultipartEditor::editStyleInStyleSetForTextEditor(TQStyle& style, TQStyleSet& styleSet, TQTextEditor&) {
    return owner_ && owner_->editStyleInStyleSetForMultipartEditor(style, styleSet, *this);
}

// Selection changes also arise in editors that are being filled or emptied during a switch. Only
// those of the current editor reach the owner, which would otherwise look up a selection in the
// wrong part.
void TQMultipartEditor::selectionChangedForTextEditor(TQTextEditor& editor) {
    if (owner_ && currentEditor() == &editor) owner_->selectionChangedForMultipartEditor(*this);
}

void TQMultipartEditor::selectionDidChangeForTextEditor(TQTextEditor& editor) {
    if (owner_ && currentEditor() == &editor) owner_->selectionDidChangeForMultipartEditor(*this);
}

Size TQMultipartEditor::limitingSizeForInlineObjectForTextEditor(TQTextEditor&) {
    return owner_ ? owner_->limitingSizeForInlineObjectForMultipartEditor(*this) : Size{};
}

const TQTextVariableProvider* TQMultipartEditor::textVariableProviderForTextEditor(TQTextEditor&) {
    return getTextVariableProvider();
}

const TQXReferenceResolver* TQMultipartEditor::referenceResolverForTextEditor(TQTextEditor&) {
    return owner_ ? owner_->referenceResolverForMultipartEditor(*this) : nullptr;
}

bool TQMultipartEditor::expandStoryPointsInlineForTextEditor(TQTextEditor&) {
    return owner_ && owner_->expandStoryPointsInlineForMultipartEditor(*this);
}

void TQMultipartEditor::noteInsertedCitationForTextEditor(const TQExternalCitation& citation, TQTextEditor&) {
    if (owner_) owner_->noteInsertedCitationForMultipartEditor(citation, *this);
}

Ref<const TQExternalCitation> TQMultipartEditor::editCitationForTextEditor(const TQExternalCitation& citation,
                                                                           TQTextEditor&) {
    const ObjectRef edited = owner_ ? owner_->editCitationForMultipartEditor(citation, *this) : nullptr;
    // The owner answers with a general object. The cast turns one of another class into null, so
    // the caller sees the same result as without an owner. Hyperlinks and references are treated
    // alike.
    return Ref<const TQExternalCitation>(objectCast<const TQExternalCitation>(edited.get()));
}

Ref<const TQHyperlink> TQMultipartEditor::editHyperlinkForTextEditor(const TQHyperlink& hyperlink, TQTextEditor&) {
    const ObjectRef edited = owner_ ? owner_->editHyperlinkForMultipartEditor(hyperlink, *this) : nullptr;
    return Ref<const TQHyperlink>(objectCast<const TQHyperlink>(edited.get()));
}

void TQMultipartEditor::switchToEditAnnotationForTextEditor(std::uint64_t annotationID, Range range, TQTextEditor&) {
    const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
    if (!current) return;
    // First the current range is narrowed to the commented text, then a location inside the
    // comment with this identifier is derived from it. Selecting that location leads to the
    // comment, and without a current range there is nothing to derive it from.
    const Ref<const TQDocumentTextRange> annotation =
        current->locationBySettingFineRange(range)->locationByMakingAnnotationWithID(annotationID);
    selectDocumentTextRange(annotation.get(), kTQScrollWhenHidden);
}

TQSpellChecker* TQMultipartEditor::spellCheckerForTextEditor(TQTextEditor&) {
    return owner_ ? owner_->spellCheckerForMultipartEditor(*this) : nullptr;
}

void TQMultipartEditor::lookupSelectedWordInDictionaryForTextEditor(TQTextEditor&) {
    if (owner_) owner_->lookupSelectedWordInDictionaryForMultipartEditor(*this);
}

Ref<const TQReference> TQMultipartEditor::editReferenceForTextEditor(const TQReference& reference, TQTextEditor&) {
    const ObjectRef edited = owner_ ? owner_->editReferenceForMultipartEditor(reference, *this) : nullptr;
    return Ref<const TQReference>(objectCast<const TQReference>(edited.get()));
}

// Has to agree with performContextualActionForTextEditor(). The jumps are carried out by
// navigation_ and are offered even without an owner, the three edit actions need one, and the
// owner is asked about everything else.
bool TQMultipartEditor::respondsToContextualActionForTextEditor(TQCommandId action, TQTextEditor&) {
    if (action == TQCommandId::JumpToXRefTarget || action == TQCommandId::JumpToXRefReference ||
        action == TQCommandId::JumpToNextSimilarReference)
        return true;
    if (action == TQCommandId::EditSelectedBookmark || action == TQCommandId::EditSelectedAutotitle ||
        action == TQCommandId::EditSelectedStoryPoint)
        return owner_ != nullptr;
    return owner_ && owner_->respondsToContextualActionForMultipartEditor(action, *this);
}

// The jumps' items carry the target's identifier, the next reference's the reference.
void TQMultipartEditor::performContextualActionForTextEditor(TQCommandId action, const Object* representedObject,
                                                             TQTextEditor&) {
    // Null when the item carries something other than a string. The first two jumps then do
    // nothing, while the jump to the next similar reference expects a TQReference and casts the
    // object again.
    const auto* targetID = objectCast<const String>(representedObject);
    if (action == TQCommandId::JumpToXRefTarget || action == TQCommandId::JumpToXRefReference) {
        if (!targetID) return;
        return action == TQCommandId::JumpToXRefTarget ? navigation_->navigateToTarget(targetID->string())
                                                       : navigation_->navigateToReferenceToTarget(targetID->string());
    }
    if (action == TQCommandId::JumpToNextSimilarReference) {
        if (const auto* reference = objectCast<const TQReference>(representedObject))
            navigation_->navigateToNextReferenceForTargetWithReference(*reference);
        return;
    }
    if (!owner_) return;
    if (action == TQCommandId::EditSelectedBookmark)
        owner_->editSelectedBookmarkForMultipartEditor(*this);
    else if (action == TQCommandId::EditSelectedAutotitle)
        owner_->editSelectedAutotitleForMultipartEditor(*this);
    else if (action == TQCommandId::EditSelectedStoryPoint)
        owner_->editSelectedStoryPointForMultipartEditor(*this);
    else
        owner_->performContextualActionForMultipartEditor(action, representedObject, *this);
}

// ---- Attributes editor owner

void TQMultipartEditor::adjustStatusForAttributeEditor(TQAttributesEditor&) {
    if (TQCurrentEditor* editor = currentEditor()) editor->triggerStatusAdjust();
}

void TQMultipartEditor::clearTypingSequanceForAttributesEditor(TQAttributesEditor&) {
    // Nothing happens for a graphic element or a whole table, since neither has a text editor that
    // takes typing.
    if (TQTextEditor* editor = currentEventResponderEditor()) editor->clearTypingSequance();
}

void TQMultipartEditor::scrollToSelectionForAttributesEditor(TQAttributesEditor& editor) {
    if (TQTextEditor* current = currentEventResponderEditor()) current->scrollToSelectionForAttributesEditor(editor);
}

// Decides whether an attribute editor works on the page range of a header, a footer or a floating
// element, and returns that part, or null for the ordinary case. The text and the range handed to
// the editor both depend on this answer. If they decided differently, an offset of the main text
// would be applied to the text of the part.
Ref<const TQDocumentPart> TQMultipartEditor::pageRangePartForAttributesEditor(TQAttributesEditor& editor) const {
    if (!editor.editsPageAttributes()) return nullptr;
    Ref<const TQDocumentPart> part = currentDocumentPart();
    return part && (part->isHooterType() || part->type() == kDP_FloatingElement) ? part : nullptr;
}

// Returns the text whose attributes the editor reads or changes, or null. With willEdit set it
// also announces the edit, so it must be called that way before a change and not for mere reading.
TQString* TQMultipartEditor::stringModelForAttributesEditorWillEdit(TQAttributesEditor& editor, bool willEdit) {
    // The page attributes of a header, a footer or a floating element live in the main text,
    // which takes a header's pending changes before it is edited.
    if (pageRangePartForAttributesEditor(editor)) {
        if (willEdit) {
            // The announcement comes before applyChanges(), since putting the header's changes
            // into the main text is already an edit.
            willPerformEdit();
            if (hooterAdaptor_) hooterAdaptor_->applyChanges();
        }
        return textModel() ? &textModel()->textWrapper() : nullptr;
    }
    // The text that holds the current part: the part's text for a table, an inline, a cell's
    // table; the main text for an autotitle.
    TQString* s = nullptr;
    // Without a current editor the switch takes the default branch, where current_ is tested once
    // more and gives null. The main flow stands in for the missing kind and is not really assumed.
    switch (current_.value_or(TQPartEditorKind::MainFlow)) {
    case TQPartEditorKind::Autotitle: s = textModel() ? &textModel()->textWrapper() : nullptr; break;
    case TQPartEditorKind::Citation: s = citationAdapter_ ? &citationAdapter_->parentString() : nullptr; break;
    case TQPartEditorKind::Hyperlink: s = hyperlinkAdapter_ ? &hyperlinkAdapter_->parentString() : nullptr; break;
    default: s = current_ ? currentDocumentPartWrapperWithOverrideDocumentPart(nullptr) : nullptr;
    }
    // An edit is announced only if there is a text to change.
    if (s && willEdit) willPerformEdit();
    return s;
}

// The range belongs to the text that stringModelForAttributesEditorWillEdit() returns, so the
// cases of the two methods have to be changed together.
Range TQMultipartEditor::selectionRangeForAttributesEditor(TQAttributesEditor& editor) {
    // The page editor of a header, a footer or a floating element: the start of its page range.
    if (const Ref<const TQDocumentPart> part = pageRangePartForAttributesEditor(editor))
        return {part->pageRangeStart(), 0};
    // The range around the part in that text.
    const Ref<const TQDocumentTextRange> range = currentDocumentTextRange();
    // An empty range at the start and not kNotFound; it does not tell the caller that there is no
    // selection.
    if (!range) return {0, 0};
    // Inside an inline the current range counts within the inline's own text. The adapters know
    // where the inline stands in its parent string, and that is the range needed here.
    if (current_ == TQPartEditorKind::Citation && citationAdapter_) return citationAdapter_->parentStringRange();
    if (current_ == TQPartEditorKind::Hyperlink && hyperlinkAdapter_) return hyperlinkAdapter_->parentStringRange();
    if (current_ == TQPartEditorKind::Autotitle && autotitleAdapter_) return autotitleAdapter_->autotitleRange();
    if (current_ == TQPartEditorKind::Table && tableModelAdapter_)
        return tableModelAdapter_->tableDocumentTextRange()->fineRange();
    // Plain text outside a cell already counts in the text of the part, so its range can be used
    // unchanged.
    if (range->inlineType() == TQInlineLocationType::Plain && !range->inTableCell()) return range->fineRange();
    const TQTextLocation location = range->location();
    // What remains lies inside a table or an inline element, which takes up one character in the
    // surrounding text. A cell whose table stands at root offset 40 gives {40, 1}. An inline
    // outside a cell is left first, so that the offset is that of the element and not one within
    // it.
    return {location.inTableCell ? location.rootOffset : TQTextLocationStepOutOfInline(location).rootOffset, 1};
}

// Every call gives an empty dictionary, so nothing written into an earlier one carries over. The
// member keeps it alive for the returned reference, which holds until the next call.
Dictionary& TQMultipartEditor::nullStyleMutableDictionaryForAttributesEditor(TQAttributesEditor&) {
    noNullStyle_ = Dictionary::make();
    return *noNullStyle_;
}

void TQMultipartEditor::leaveUndoManagerOpenForAttributesEditor(TQAttributesEditor&) {
    if (TQUndoManager* undo = undoManager()) undo->leaveOpen();
}

// Asks the owner's provider directly. The exception that changeAuthor() makes for the inserting
// author does not apply to attribute changes made this way.
Ref<const TQChangeAuthor> TQMultipartEditor::changeAuthorForEditor(TQAttributesEditor&) {
    TQTrackChangesInfoProvider* provider = ownerTrackChangesInfoProvider();
    return provider ? provider->changeAuthor() : nullptr;
}

// The three height methods act only while a header or footer is open and the editor is one for
// page attributes. Otherwise the height reads as 0.0, the key is empty and a new height is
// ignored.
double TQMultipartEditor::hooterHeightOverrideValueForEditor(TQAttributesEditor& editor) {
    return hooterAdaptor_ && editor.editsPageAttributes() ? hooterAdaptor_->hooterHeight() : 0.0;
}

QString TQMultipartEditor::hooterHeightKeyForEditor(TQAttributesEditor& editor) {
    if (!hooterAdaptor_ || !editor.editsPageAttributes()) return {};
    const TQDocumentPart& part = *hooterAdaptor_->documentPart();
    // The key depends on the page type as well as on header or footer, so each combination can
    // have a height of its own.
    return hooterHeightOverrideKeyForPageTypeHeader(part.pageType(), part.type() == kDP_Header);
}

void TQMultipartEditor::setHooterHeightOverrideValueAutoHeightForEditor(double height, bool autoHeight,
                                                                        TQAttributesEditor& editor) {
    if (hooterAdaptor_ && editor.editsPageAttributes()) hooterAdaptor_->setHooterHeightAutoHeight(height, autoHeight);
}

void TQMultipartEditor::showFirstPageOfTypeForAttributesEditor(std::int32_t pageType, TQAttributesEditor&) {
    if (owner_) owner_->showFirstPageOfTypeForMultipartEditor(pageType, *this);
}

std::int32_t TQMultipartEditor::selectedPageTypeForAttributesEditor(TQAttributesEditor&) {
    const Ref<const TQDocumentPart> part = currentDocumentPart();
    // An open header or footer is tied to its own page type, which takes precedence over the page
    // type selected in the owner.
    if (part && part->isHooterType()) return part->pageType();
    return owner_ ? owner_->selectedPageTypeForMultipartEditor(*this) : 0;
}

std::optional<Size> TQMultipartEditor::paperSizeForAttributesEditor(TQAttributesEditor&) {
    if (!owner_) return std::nullopt;
    return owner_->paperSizeForMultipartEditor(*this);
}

void TQMultipartEditor::showLockedStyleSetAlertForAttributesEditor(TQAttributesEditor&) {
    if (owner_) owner_->showLockedStyleSetAlertForMultipartEditor(*this);
}

bool TQMultipartEditor::editStyleInStyleSetForAttributesEditor(TQStyle& style, TQStyleSet& styleSet,
                                                               TQAttributesEditor&) {
    return owner_ && owner_->editStyleInStyleSetForMultipartEditor(style, styleSet, *this);
}

// ---- Table editor owner

TQNoteStreamContainer* TQMultipartEditor::getNoteStreamContainer() {
    return owner_ ? owner_->noteStreamContainerForMultipartEditor(*this) : nullptr;
}

TQTextVariableProvider* TQMultipartEditor::getTextVariableProvider() {
    return owner_ ? owner_->textVariableProviderForMultipartEditor(*this) : nullptr;
}

void TQMultipartEditor::adjustForTableEditorStatus(TQCurrentEditor&) {
    if (owner_) owner_->adjustToStatusForMultipartEditor(*this);
}

const TQXRefMap* TQMultipartEditor::getReferenceResolver() {
    return owner_ ? owner_->xrefMapForMultipartEditor(*this) : nullptr;
}

void TQMultipartEditor::showLockedStyleSetAlertForTableEditor(TQCurrentEditor&) {
    if (owner_) owner_->showLockedStyleSetAlertForMultipartEditor(*this);
}

bool TQMultipartEditor::editStyleStyleSetForTableEditor(TQStyle& style, TQStyleSet& styleSet, TQCurrentEditor&) {
    return owner_ && owner_->editStyleInStyleSetForMultipartEditor(style, styleSet, *this);
}

TQSpellCheckerService* TQMultipartEditor::spellCheckerForTableEditor(TQCurrentEditor&) {
    return owner_ ? owner_->spellCheckerForMultipartEditor(*this) : nullptr;
}

bool TQMultipartEditor::expandStoryPointsInlineForTableEditor(TQCurrentEditor&) {
    return owner_ && owner_->expandStoryPointsInlineForMultipartEditor(*this);
}

// ---- Graphic element editor owners

Ref<TQRenderedPage> TQMultipartEditor::pageRenderingForFloatingElementIDPageRangeStart(const QString& elementID,
                                                                                       std::uint64_t pageRangeStart) {
    return owner_ ? owner_->pageRenderingForFloatingElementIDPageRangeStartForMultipartEditor(elementID, pageRangeStart,
                                                                                              *this)
                  : nullptr;
}

Ref<TQRenderedPage> TQMultipartEditor::pageRenderingForPageIndex(std::uint64_t pageIndex) {
    return owner_ ? owner_->pageRenderingForPageIndexForMultipartEditor(pageIndex, *this) : nullptr;
}

void TQMultipartEditor::adjustToEditorStatus(TQCurrentEditor&) {
    if (owner_) owner_->adjustToStatusForMultipartEditor(*this);
}

void TQMultipartEditor::insertImageForEditor(TQCurrentEditor&) {
    if (owner_) owner_->insertImageForMultipartEditor(*this);
}

// Reads as 0 pages without an owner, so callers must not take at least one page for granted.
std::uint64_t TQMultipartEditor::pageCountForFloatingElementEditor(TQCurrentEditor&) {
    return owner_ ? owner_->pageCountForMultipartEditor(*this) : 0;
}

Size TQMultipartEditor::limitingSizeForInlineObjectForInlineElementEditor(TQCurrentEditor&) {
    return owner_ ? owner_->limitingSizeForInlineObjectForMultipartEditor(*this) : Size{};
}

// Needs a current range as well as an owner, because the owner is told the location to edit and
// not the editor.
void TQMultipartEditor::editGraphicElementAtCurrentRange() {
    const Ref<const TQDocumentTextRange> range = currentDocumentTextRange();
    if (owner_ && range) owner_->editGraphicElementAtLocationForMultipartEditor(*range, *this);
}

// ---- Drawing

void TQMultipartEditor::drawBackgroundForObject(const Object& object, TQGraphicsContext* context,
                                                std::uint32_t renderOptions) {
    // The drawer entry of the current part does the work, so selections and handles of other parts
    // stay invisible, and without a current part nothing is added. The foreground and the feature
    // zones follow the same rule.
    if (current_) parts_[int(*current_)].drawer->drawBackgroundForObject(object, context, renderOptions);
}

void TQMultipartEditor::drawForegroundForObject(const Object& object, TQGraphicsContext* context,
                                                std::uint32_t renderOptions) {
    if (current_) parts_[int(*current_)].drawer->drawForegroundForObject(object, context, renderOptions);
}

void TQMultipartEditor::addViewFeatureZonesForObject(TQViewFeatureZoneList& zones, const Object& object,
                                                     Point viewTranslation) {
    if (current_) parts_[int(*current_)].drawer->addViewFeatureZonesForObject(zones, object, viewTranslation);
}

// ---- Track changes

Ref<const TQChangeAuthor> TQMultipartEditor::changeAuthor() const {
    // The author to record for edits in the current part; null means that they are not tracked. If
    // A edits the text of a hyperlink that A inserted, the result is null; if B inserted it, the
    // result is A.
    TQTrackChangesInfoProvider* provider = ownerTrackChangesInfoProvider();
    Ref<const TQChangeAuthor> author = provider ? provider->changeAuthor() : nullptr;
    // A plain pointer is enough, because it is compared and never dereferenced. It stays null
    // outside an inline's text, so the author is then returned unchanged.
    const TQChangeAuthor* inserted = nullptr;
    if (current_ == TQPartEditorKind::Autotitle && autotitleAdapter_)
        inserted = autotitleAdapter_->autotitleInsertionAuthor().get();
    else if (current_ == TQPartEditorKind::Citation && citationAdapter_)
        inserted = citationAdapter_->citationInsertionAuthor().get();
    else if (current_ == TQPartEditorKind::Hyperlink && hyperlinkAdapter_)
        inserted = hyperlinkAdapter_->hyperlinkInsertionAuthor().get();
    // The same author object: what that author inserted is not tracked a second time.
    return author && author.get() == inserted ? nullptr : author;
}

// Passed on without the filter of changeAuthor(): inside an inline the display of changes stays
// the same even when an author's edits go untracked.
const TQTrackChangesDisplayMode* TQMultipartEditor::trackChangesDisplayMode() const {
    TQTrackChangesInfoProvider* provider = ownerTrackChangesInfoProvider();
    return provider ? provider->trackChangesDisplayMode() : nullptr;
}

// ---- Adaptors

void TQMultipartEditor::hooterAdapterDidChange(TQHooterAdaptor&) {
    if (TQEditableTextModel* model = textModel()) {
        // An empty modification: at its end the text model asks for a flow.
        const TQModificationScope modification(*model);
    }
}

void TQMultipartEditor::stylesChangedRendering() {
    if (hooterAdaptor_) {
        // The header's text is an editable copy with caches of its own, so these are cleared
        // before the flow is requested; otherwise the new flow could still use the old rendering.
        // Without an open header the empty modification below is enough.
        hooterAdaptor_->textWrapper().removeRedundantOverridesAndClearRenderingCaches();
        hooterAdapterDidChange(*hooterAdaptor_);
    } else if (TQEditableTextModel* model = textModel()) {
        // Works through its lifetime: the modification begins here and ends at the closing brace.
        const TQModificationScope modification(*model);
    }
}

// Asks the owner to refresh the comments and, unlike a change in a header, starts no modification
// of the text model, so no flow is requested here.
void TQMultipartEditor::annotationAdapterDidChange(TQAnnotationAdapter&) {
    if (owner_) owner_->refreshAnnotationsForMultipartEditor(*this);
}

Ref<const AttributedString> TQMultipartEditor::attributedStringForDocumentPart(const TQDocumentPart& part) {
    const TQString* s = currentDocumentPartWrapperWithOverrideDocumentPart(&part);
    // Refers to the string the text itself holds and makes no copy. It is null when the part has
    // no text.
    return s ? Ref<const AttributedString>(&s->attributedString()) : nullptr;
}

Ref<TQString> TQMultipartEditor::textWrapperForDocumentPart(const TQDocumentPart& part) {
    return textWrapperForDocumentPart(part, false).wrapper;
}

// A comment that is being edited is read from the adapter's text, which holds the edits made so
// far. Any other location, another comment included, goes to the document accessor.
Ref<const AttributedString> TQMultipartEditor::currentAttributedStringAtLocation(const TQDocumentTextRange& location) {
    if (current_ == TQPartEditorKind::Annotation && annotationAdapter_ &&
        location.inlineType() == TQInlineLocationType::Annotation) {
        const Ref<const TQDocumentTextRange> current = currentDocumentTextRange();
        // Both ranges are taken out of the inline before they are compared, so the position within
        // the comment does not matter, just the place in the document it is attached to.
        if (current && location.locationBySteppingOutOfInline()->isEqualToDocumentTextRange(
                           current->locationBySteppingOutOfInline().get()))
            return Ref<const AttributedString>(&annotationAdapter_->textWrapper().attributedString());
    }
    return documentAccessor().attributedStringAtLocation(location);
}

}  // namespace kavrit
