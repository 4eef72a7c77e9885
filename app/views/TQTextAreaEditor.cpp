// The text area editor: its six editors, switching, the current position and the editing state
// of undo and redo.

#include "app/views/TQTextAreaEditor.h"

#include "editing/TQCharacterEditorImp.h"
#include "editing/TQListEditorImp.h"
#include "editing/TQParagraphEditorImp.h"

#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQTextLocationResolving.h"

#include "model/content/TQTable.h"
#include "model/content/TQTextBox.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/TQUndoManager.h"
#include "base/unicode/TQUDB.h"

namespace kavrit {

namespace {

// The string model call of each editor.
constexpr TQTextEditorStringOptions kMainFlowOptions{.allowNormalInlines = true,
                                                     .allowParagraphs = true,
                                                     .pageAndSectionAttributes = true,
                                                     .allowEditingAutotitleTitles = true};
// Cells leave out page and section attributes and the editing of autotitle titles; text boxes go
// further and take no normal inlines. canInsertAutotitle reads allowNormalInlines from these sets.
constexpr TQTextEditorStringOptions kCellOptions{.allowNormalInlines = true, .allowParagraphs = true};
constexpr TQTextEditorStringOptions kTextBoxOptions{.allowParagraphs = true};

// The area edits a single string, so the document ranges made here lie in the main column part.
Ref<const TQDocumentTextRange> mainColumnRange(TQTextLocationRange range) {
    return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(TQDocumentPart::mainColumnPart(), range);
}

Ref<const TQDocumentTextRange> mainColumnLocation(TQTextLocation location) {
    return mainColumnRange(TQTextLocationRangeMake(0, location));
}

// The working editors of a text editor or cell editor (character, paragraph, list) over the owner.
void installTextAttributeEditors(TQTextEditor& editor, TQAttributesEditorOwner* owner) {
    // The owner passed in is the text editor itself, so the attribute editors work on that
    // editor's own selection and string.
    editor.setAttributeEditor(TQCharacterEditorImp::editorWithOwner(owner), kTQCharacterAttributesEditorKey);
    editor.setAttributeEditor(TQParagraphEditorImp::editorWithOwner(owner), kTQParagraphAttributesEditorKey);
    // Section and page attributes have no editor in a text area; the keys are set to null
    // explicitly.
    editor.setAttributeEditor(nullptr, kTQSectionAttributesEditorKey);
    editor.setAttributeEditor(nullptr, kTQPageAttributesEditorKey);
    editor.setAttributeEditor(TQListEditorImp::editorWithOwner(owner), kTQListAttributesEditorKey);
}

void installInlineAttributeEditors(TQInlineElementEditor& editor, TQAttributesEditorOwner* owner) {
    // An inline element gets a blocker for character attributes instead of null, so
    // characterEditor() still returns an object while such an element is current. Paragraph and
    // list attributes go through the given owner, here the text area editor.
    editor.setAttributeEditor(TQCharacterEditorImp::blockerEditor(), kTQCharacterAttributesEditorKey);
    editor.setAttributeEditor(TQParagraphEditorImp::editorWithOwner(owner), kTQParagraphAttributesEditorKey);
    editor.setAttributeEditor(nullptr, kTQSectionAttributesEditorKey);
    editor.setAttributeEditor(nullptr, kTQPageAttributesEditorKey);
    editor.setAttributeEditor(TQListEditorImp::editorWithOwner(owner), kTQListAttributesEditorKey);
}

}  // namespace

// The six editors are made once and kept until destruction; switching changes which one is current
// and what model it reads. The owner is asked for the text editor owner before the first of them
// exists, so that call must not reach back for an editor.
TQTextAreaEditor::TQTextAreaEditor(TQString& mainFlowString, TQTextAreaEditorOwner& owner)
    : mainFlowString_(mainFlowString), owner_(owner), nullStyle_(Dictionary::make()) {
    TQTextEditorOwner* textOwner = owner_.textEditorOwnerForTextAreaEditor(*this);
    mainFlowEditor_ = makeRef<TQTextEditor>(textOwner);
    // The main flow editor keeps this string until the destructor. The other five receive their
    // models when they are switched to and lose them in stopCurrentEditor.
    mainFlowEditor_->setStringModelProvider(&mainFlowString_, kMainFlowOptions);
    installTextAttributeEditors(*mainFlowEditor_, mainFlowEditor_.get());
    tableCellEditor_ = std::make_unique<TQTableCellEditor>(textOwner);
    {
        TQTextEditor& cell = tableCellEditor_->textEditor();
        installTextAttributeEditors(cell, &cell);
    }
    tableEditor_ = std::make_unique<TQTableEditorImp>(this);
    // No character or paragraph editor is set here: characterEditor() and paragraphEditor() ask
    // the table editor for its own editors of the cells.
    tableEditor_->setAttributeEditor(nullptr, kTQSectionAttributesEditorKey);
    tableEditor_->setAttributeEditor(nullptr, kTQPageAttributesEditorKey);
    wrappableInlineEditor_ = std::make_unique<TQInlineElementEditor>(*this, true);
    installInlineAttributeEditors(*wrappableInlineEditor_, this);
    inlineEditor_ = std::make_unique<TQInlineElementEditor>(*this, false);
    installInlineAttributeEditors(*inlineEditor_, this);
    textBoxEditor_ = makeRef<TQTextEditor>(textOwner);
    installTextAttributeEditors(*textBoxEditor_, textBoxEditor_.get());
    // Set directly rather than through becomeCurrent, so the owner gets no
    // editorChangedForTextAreaEditor call while this object is still being built.
    current_ = Kind::MainFlow;
}

TQTextAreaEditor::~TQTextAreaEditor() {
    // The models go before the editors that may still name them.
    current_.reset();
    tableCellEditor_->setStringModelProvider(nullptr, kCellOptions);
    tableCellEditor_->setTableOwnerCellStringModel(nullptr, nullptr, false);
    tableEditor_->setModelPartContainerProvider(nullptr, nullptr);
    // A plain location at kNotFound stands for "no element", here and in stopCurrentEditor.
    for (TQInlineElementEditor* e : {wrappableInlineEditor_.get(), inlineEditor_.get()})
        e->setTextLocationStringModelContainerProvider(TQTextLocationMakePlain(kNotFound), nullptr, nullptr);
    textBoxEditor_->setStringModelProvider(nullptr, {});
    mainFlowEditor_->setStringModelProvider(nullptr, {});
}

// ---- Editors

template <class Role>
Role* TQTextAreaEditor::currentPartEditorAs() const {
    // Role is a base class shared by the six editors, and each return converts to it. A new kind
    // needs a case here, in attributesEditorOf, in stopCurrentEditor and in
    // currentTextLocationRange.
    if (!current_) return nullptr;
    switch (*current_) {
    case Kind::MainFlow: return mainFlowEditor_.get();
    case Kind::TableCell: return tableCellEditor_.get();
    case Kind::Table: return tableEditor_.get();
    case Kind::WrappableInline: return wrappableInlineEditor_.get();
    case Kind::Inline: return inlineEditor_.get();
    case Kind::TextBox: return textBoxEditor_.get();
    }
    return nullptr;
}

TQCurrentEditor* TQTextAreaEditor::currentEditor() const { return currentPartEditorAs<TQCurrentEditor>(); }

TQBackgroundDrawer* TQTextAreaEditor::currentDrawer() const { return currentPartEditorAs<TQBackgroundDrawer>(); }

// The editor that holds a text selection. For a cell it is the text editor inside the cell editor,
// not the wrapper. A table or an inline element gives null, which selectTextLocationRange uses to
// leave out placing a selection.
TQTextEditor* TQTextAreaEditor::currentEventResponderEditor() const {
    if (current_ == Kind::MainFlow) return mainFlowEditor_.get();
    if (current_ == Kind::TableCell) return &tableCellEditor_->textEditor();
    if (current_ == Kind::TextBox) return textBoxEditor_.get();
    return nullptr;
}

TQInlineElementEditor* TQTextAreaEditor::currentGraphicObjectEditor() const {
    if (current_ == Kind::WrappableInline) return wrappableInlineEditor_.get();
    if (current_ == Kind::Inline) return inlineEditor_.get();
    return nullptr;
}

namespace {

TQAttributesEditor* attributesEditorOf(const TQTextAreaEditor& e, const QString& key) {
    // With no current kind, as in the middle of a switch, there is no attribute editor either.
    if (!e.currentKind()) return nullptr;
    switch (*e.currentKind()) {
    case TQTextAreaEditor::Kind::MainFlow: return e.mainFlowEditor().attributesEditorForKey(key);
    case TQTextAreaEditor::Kind::TableCell: return e.cellEditor().attributesEditorForKey(key);
    case TQTextAreaEditor::Kind::Table: return e.tableEditor().attributesEditorForKey(key);
    case TQTextAreaEditor::Kind::WrappableInline: return e.wrappableInlineEditor().attributesEditorForKey(key);
    case TQTextAreaEditor::Kind::Inline: return e.inlineEditor().attributesEditorForKey(key);
    case TQTextAreaEditor::Kind::TextBox: return e.textBoxEditor().attributesEditorForKey(key);
    }
    return nullptr;
}

}  // namespace

TQAttributesEditor* TQTextAreaEditor::characterEditor() const {
    // Over selected cells, the table editor's editor of the cells' characters.
    if (current_ == Kind::Table) return tableEditor_->cellsCharacterEditor();
    return attributesEditorOf(*this, kTQCharacterAttributesEditorKey);
}

// Over selected cells the change goes to the paragraphs inside the cells, so the table editor's
// own editor for them is returned instead of a lookup by key.
TQAttributesEditor* TQTextAreaEditor::paragraphEditor() const {
    if (current_ == Kind::Table) return tableEditor_->cellsParagraphEditor();
    return attributesEditorOf(*this, kTQParagraphAttributesEditorKey);
}

// A text box has a list editor installed under its key, but this accessor hides it, so lists are
// not offered in a box through here. Selected cells give null as well.
TQAttributesEditor* TQTextAreaEditor::listEditor() const {
    if (current_ == Kind::Table || current_ == Kind::TextBox) return nullptr;
    return attributesEditorOf(*this, kTQListAttributesEditorKey);
}

// Editors are matched by identity. A cell may be asked for by its wrapper or by its inner text
// editor, and both give the same provider. The cell and box providers are null while their kind is
// not current; the table and inline editors get null here because they receive their providers
// when switched to.
const TQStrikeContainerProvider* TQTextAreaEditor::getContainerProviderForEditor(const TQCurrentEditor* editor) {
    if (editor == mainFlowEditor_.get()) return owner_.mainFlowContainerProviderForTextAreaEditor(*this);
    if (editor == tableCellEditor_.get() || editor == &tableCellEditor_->textEditor())
        return tableCellContainerProvider_.get();
    if (editor == textBoxEditor_.get()) return textBoxContainerProvider_.get();
    return nullptr;
}

// The answer follows the options of the string being edited, so it changes with them. A table,
// inline element or text box as the current kind gives false.
bool TQTextAreaEditor::canInsertAutotitle() const {
    if (current_ == Kind::MainFlow) return mainFlowEditor_->stringOptions().allowNormalInlines;
    if (current_ == Kind::TableCell) return tableCellEditor_->textEditor().stringOptions().allowNormalInlines;
    return false;
}

// ---- Switching

void TQTextAreaEditor::becomeCurrent(Kind kind) {
    // The callers stop the old editor and install the new models before this. The kind is set
    // first because currentEditor() reads it; the owner is told last, when the editor is already
    // working and focused.
    current_ = kind;
    TQCurrentEditor* editor = currentEditor();
    editor->startWorking();
    editor->setIsFocused(true);
    owner_.editorChangedForTextAreaEditor(*this);
}

void TQTextAreaEditor::switchToMainFlow() {
    // Already there: the editor keeps its selection, and the owner is not notified.
    if (current_ == Kind::MainFlow) return;
    stopCurrentEditor();
    becomeCurrent(Kind::MainFlow);
}

void TQTextAreaEditor::switchToTableCellLocation(std::uint64_t tableOffset, std::uint64_t cellIndex) {
    // The same cell again keeps its editor and selection. With cell 3 of the table character at 12
    // current, a request for (12, 3) returns here, while (12, 4) builds a new model.
    if (current_ == Kind::TableCell && currentTableCell_ && currentTableCell_->tableOffset() == tableOffset &&
        currentTableCell_->cellIndex() == cellIndex)
        return;
    // This must come before the new model is made: when another cell is current, stopping it
    // clears currentTableCell_ and its provider and would wipe out the new ones.
    stopCurrentEditor();
    currentTableCell_ = makeRef<TQTableCellStringModel>(
        mainColumnLocation(TQTextLocationMakeTableCell(tableOffset, cellIndex, 0)), Ref<TQString>(&mainFlowString_));
    // The provider is given the cell model as a bare pointer, so the two members are replaced and
    // released together.
    tableCellContainerProvider_ = makeRef<TQTableCellContainerProvider>(
        owner_.mainFlowContainerProviderForTextAreaEditor(*this), nullptr, currentTableCell_.get());
    tableCellEditor_->setStringModelProvider(currentTableCell_.get(), kCellOptions);
    tableCellEditor_->setTableOwnerCellStringModel(this, currentTableCell_.get(), true);
    // One text editor serves cell after cell; it adapts once both the new string and the cell
    // model are in place.
    tableCellEditor_->adaptToNewString();
    becomeCurrent(Kind::TableCell);
}

void TQTextAreaEditor::switchToTableCell(const TQCellSpec& cell) {
    // The spec is resolved against the present text. If no cell answers to it, the current editor
    // stays as it is.
    if (const auto location = tableCellLocationForCellSpec(cell))
        switchToTableCellLocation(location->rootOffset, location->locationInTableCell.cellIndex);
}

void TQTextAreaEditor::switchToTableWithACellAtOffset(std::uint64_t offset) {
    // An offset anywhere in the edited table's run keeps the table editor. For a run of {40, 3}
    // the offsets 40 to 42 return here; 43 goes on to build another model.
    if (current_ == Kind::Table && tableModel_) {
        const Range run = tableModel_->tableDocumentTextRange()->fineRange();
        if (offset >= run.location && offset < MaxRange(run)) return;
    }
    stopCurrentEditor();
    // The model covers the whole run of table characters, whichever of them the offset named.
    tableModel_ =
        makeRef<TQEditedTable>(Ref<TQString>(&mainFlowString_),
                               TQDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
                                   TQDocumentPart::mainColumnPart(), mainFlowString_.getTableRangeAtOffset(offset)));
    tableEditor_->setModelPartContainerProvider(tableModel_.get(),
                                                owner_.mainFlowContainerProviderForTextAreaEditor(*this));
    becomeCurrent(Kind::Table);
}

void TQTextAreaEditor::switchToInline(bool wrappable, TQTextLocation location) {
    const Kind kind = wrappable ? Kind::WrappableInline : Kind::Inline;
    // A reference to the member, not a copy: stopCurrentEditor may set it to null below, and the
    // assignment after it then fills the same member.
    Ref<TQInlineElementAdaptor>& adaptor = wrappable ? wrappableInlineAdaptor_ : inlineAdaptor_;
    // The location is part of the test, so moving from one inline element to another of the same
    // kind still rebuilds the adaptor and the provider.
    if (current_ == kind && adaptor && TQTextLocationsEqual(adaptor->inlineElementTextLocation(), location)) return;
    stopCurrentEditor();
    adaptor = makeRef<TQInlineElementAdaptor>(Ref<TQString>(&mainFlowString_), mainColumnLocation(location));
    Ref<TQInlineElementContainerProvider>& provider =
        wrappable ? wrappableInlineContainerProvider_ : inlineContainerProvider_;
    provider = makeRef<TQInlineElementContainerProvider>(owner_.mainFlowContainerProviderForTextAreaEditor(*this),
                                                         Ref<const TQString>(&mainFlowString_), location);
    (wrappable ? wrappableInlineEditor_ : inlineEditor_)
        ->setTextLocationStringModelContainerProvider(location, adaptor.get(), provider.get());
    becomeCurrent(kind);
}

void TQTextAreaEditor::switchToWrappableInlineAtTextLocation(TQTextLocation location) {
    switchToInline(true, location);
}

void TQTextAreaEditor::switchToInlineAtTextLocation(TQTextLocation location) { switchToInline(false, location); }

void TQTextAreaEditor::switchToTextBoxAtTextLocation(TQTextLocation location) {
    // There is no early return for a box already being edited: its adapter and provider are built
    // afresh, and the owner is notified again.
    stopCurrentEditor();
    textBoxAdapter_ =
        makeRef<TQTextBoxEditorAdapter>(mainColumnLocation(location), owner_.documentEditorForTextAreaEditor(*this));
    // The box's rendering in the field's text (or in its cell there).
    const Ref<const TQTextBox> box = textBoxAdapter_->textBox();
    // A missing wrap type counts the same as value 0; another value sets the provider's flag.
    const TQWrapAroundType* wrap = box ? box->wrapAroundType() : nullptr;
    // Where the location holds no box, the provider is null, and getContainerProviderForEditor
    // passes that null on. The box editor becomes current all the same.
    textBoxContainerProvider_ =
        box ? makeRef<TQTextBoxContainerProvider>(
                  mainColumnLocation(location), box->runtimeID(), wrap && wrap->value() != 0,
                  TQTextBoxContainerProviderSources{.master = owner_.mainFlowContainerProviderForTextAreaEditor(*this)})
            : nullptr;
    textBoxEditor_->setStringModelProvider(textBoxAdapter_.get(), kTextBoxOptions);
    becomeCurrent(Kind::TextBox);
}

void TQTextAreaEditor::switchToTextLocation(TQTextLocation location) {
    // The inline type is looked at before the cell, so a text box or inline element that lies
    // inside a cell gets its own editor rather than the cell's.
    switch (location.inlineLocationType) {
    case TQInlineLocationType::InlineElement: switchToInlineAtTextLocation(location); return;
    case TQInlineLocationType::WrappableInline: switchToWrappableInlineAtTextLocation(location); return;
    case TQInlineLocationType::TextBox: switchToTextBoxAtTextLocation(TQTextLocationInlineLoation(location)); return;
    case TQInlineLocationType::Table: switchToTableWithACellAtOffset(TQTextLocationGetTableOffset(location)); return;
    default: break;
    }
    if (location.inTableCell) {
        // The index is checked against the table now in the string. A location whose table is gone
        // or has fewer cells falls through to the main flow.
        const Ref<const TQTable> table = tableAtTextLocation(mainFlowString_.attributedString(), location);
        const std::uint64_t index = location.locationInTableCell.cellIndex;
        if (table && index < table->cells().size()) {
            switchToTableCell(TQCellSpec(location.rootOffset, table->cells()[index]->gridRect()));
            return;
        }
    }
    switchToMainFlow();
}

void TQTextAreaEditor::stopCurrentEditor() {
    // The kind and the editor are read before the reset, since currentEditor() depends on
    // current_. From the reset until becomeCurrent no editor is current, and calls made by
    // stopWorking see that.
    const std::optional<Kind> kind = current_;
    TQCurrentEditor* old = currentEditor();
    current_.reset();
    if (!kind) return;
    // The editor stops while its model is still attached, so it can finish its work on the string
    // it was editing.
    old->stopWorking();
    // In each case the editor lets go of its model before the references are dropped; the other
    // order could leave it with pointers to destroyed objects. The main flow has nothing to
    // release, as its string outlasts the switch.
    switch (*kind) {
    case Kind::TableCell:
        tableCellEditor_->setStringModelProvider(nullptr, kCellOptions);
        tableCellEditor_->setTableOwnerCellStringModel(nullptr, nullptr, false);
        currentTableCell_ = nullptr;
        tableCellContainerProvider_ = nullptr;
        break;
    case Kind::Table:
        tableEditor_->setModelPartContainerProvider(nullptr, nullptr);
        tableModel_ = nullptr;
        break;
    case Kind::WrappableInline:
    case Kind::Inline: {
        const bool wrappable = *kind == Kind::WrappableInline;
        (wrappable ? wrappableInlineEditor_ : inlineEditor_)
            ->setTextLocationStringModelContainerProvider(TQTextLocationMakePlain(kNotFound), nullptr, nullptr);
        (wrappable ? wrappableInlineContainerProvider_ : inlineContainerProvider_) = nullptr;
        (wrappable ? wrappableInlineAdaptor_ : inlineAdaptor_) = nullptr;
        break;
    }
    case Kind::TextBox:
        textBoxEditor_->setStringModelProvider(nullptr, {});
        textBoxAdapter_ = nullptr;
        textBoxContainerProvider_ = nullptr;
        break;
    case Kind::MainFlow: break;
    }
}

void TQTextAreaEditor::switchToNextTableCell() {
    if (current_ != Kind::TableCell || !currentTableCell_) return;
    // The spec is held in a local reference because switching to the next cell releases
    // currentTableCell_, from which it came. switchToPreviousTableCell does the same.
    if (const Ref<const TQCellSpec> spec = currentTableCell_->cellSpec()) switchToNextCell(*spec);
}

void TQTextAreaEditor::switchToPreviousTableCell() {
    if (current_ != Kind::TableCell || !currentTableCell_) return;
    if (const Ref<const TQCellSpec> spec = currentTableCell_->cellSpec()) switchToPreviousCell(*spec);
}

// ---- Positions and selection

TQTextLocationRange TQTextAreaEditor::currentTextLocationRange() const {
    // With no current editor the answer is a caret at the start of the main flow; a kind whose
    // model is missing ends in the same value at the bottom.
    if (!current_) return TQTextLocationRangeMake(0, TQTextLocationMakePlain(0));
    // This selection counts in the current editor's own string; the cases below place it within
    // the main flow.
    const Range sel = currentEditor()->selectedRange();
    switch (*current_) {
    case Kind::MainFlow: return TQTextLocationRangeMake(sel.length, TQTextLocationMakePlain(sel.location));
    case Kind::TableCell:
        if (!currentTableCell_) break;
        // For cell 2 of the table character at 12 with the selection {3, 4}, the result has length
        // 4 and the location (12, 2, 3).
        return TQTextLocationRangeMake(sel.length,
                                       TQTextLocationMakeTableCell(currentTableCell_->tableOffset(),
                                                                   currentTableCell_->cellIndex(), sel.location));
    case Kind::Table:
        if (!tableModel_) break;
        // The location names the table and the length is 0: which cells are selected is not told
        // by this range. getEditingState adds the editor's snapshot for what the range leaves out.
        return TQTextLocationRangeMake(
            0, TQTextLocationMakeByMakingInline(
                   TQInlineLocationType::Table, 0,
                   TQTextLocationMakePlain(tableModel_->tableDocumentTextRange()->fineOffset(false))));
    case Kind::WrappableInline:
        if (!wrappableInlineAdaptor_) break;
        // An inline element is named by its location alone, so the length and the inner offset are
        // both 0.
        return TQTextLocationRangeMake(
            0, TQTextLocationMakeByMakingInline(TQInlineLocationType::WrappableInline, 0,
                                                wrappableInlineAdaptor_->inlineElementTextLocation()));
    case Kind::Inline:
        if (!inlineAdaptor_) break;
        return TQTextLocationRangeMake(0,
                                       TQTextLocationMakeByMakingInline(TQInlineLocationType::InlineElement, 0,
                                                                        inlineAdaptor_->inlineElementTextLocation()));
    case Kind::TextBox:
        if (!textBoxAdapter_) break;
        // The box's location is marked as lying inside the box, and the selection then becomes its
        // fine range. A selection {2, 5} in the box gives length 5 at inner offset 2.
        return textBoxAdapter_->textBoxLocation()
            ->locationByMakingInline(TQInlineLocationType::TextBox)
            ->locationBySettingFineRange(sel)
            ->range();
    }
    return TQTextLocationRangeMake(0, TQTextLocationMakePlain(0));
}

Ref<const TQDocumentTextRange> TQTextAreaEditor::currentDocumentTextRange() const {
    return mainColumnRange(currentTextLocationRange());
}

void TQTextAreaEditor::selectTextLocationRange(TQTextLocationRange range) {
    // The switch comes first because the selection goes to whichever editor is current afterwards.
    switchToTextLocation(range.location);
    const Range fine = TQTextLocationRangeGetRange(range);
    // A table's range belongs to the table editor, which is not among the event responder editors,
    // so it is handled apart.
    if (range.location.inlineLocationType == TQInlineLocationType::Table) {
        if (current_ == Kind::Table) tableEditor_->setSelectedRange(fine);
        return;
    }
    // Inline elements have no text selection to set; being current is what selects them.
    if (TQTextEditor* editor = currentEventResponderEditor()) editor->setSelectedRange(fine);
}

bool TQTextAreaEditor::selectDocumentTextRange(const TQDocumentTextRange* range) {
    // Null puts the caret at the start of the main flow. The result is true in either case.
    selectTextLocationRange(range ? range->range() : TQTextLocationRangeMake(0, TQTextLocationMakePlain(0)));
    return true;
}

Ref<const TQCellSpec> TQTextAreaEditor::getCurrentCellSpec() const {
    return current_ == Kind::TableCell && currentTableCell_ ? currentTableCell_->cellSpec() : nullptr;
}

Ref<const TQDocumentTextRange> TQTextAreaEditor::rangeOfTableAtLocation(const TQDocumentTextRange& location) const {
    // The location is first taken out of the table, so that the run's range counts in the string
    // that holds the table and not in the cell's text.
    return location.locationBySteppingOutOfTable()->locationBySettingFineRange(
        mainFlowString_.getTableRangeAtOffset(location.tableOffset()));
}

Ref<const AttributedString> TQTextAreaEditor::attributedStringAtLocation(const TQDocumentTextRange& location) const {
    return attributedStringAtTextLocation(mainFlowString_.text(), location.location());
}

std::optional<TQTextLocation> TQTextAreaEditor::tableCellLocationForCellSpec(const TQCellSpec& cell) const {
    return TQTableCellLocationForCellSpec(*mainFlowString_.text(), cell);
}

// Finds where the caret lands when it leaves a cell. A neighbouring cell in the given direction is
// tried first; if there is none, or it cannot be found in its table character, the result is a
// plain position just before or after the whole table.
TQTextLocationEdge
TQTextAreaEditor::textLocationEdgeForSteppingOutOfTableCellWithLocation(const TQDocumentTextRange& location,
                                                                        int direction) const {
    const TQTextLocation loc = location.location();
    const Ref<const AttributedString> s = attributedStringAtLocation(*location.locationBySteppingOutOfTable());
    const Range run = getTableRangeAtOffset(*s, loc.rootOffset);
    const std::uint64_t t = run.location;
    const TQEditableTable table(t, *s);
    const std::uint64_t index = cellIndexInTable(*s, t, loc);
    const TQCellSpecRef spec = table.cellSpecForCellIndex(index);
    const TQCellSpecRef neighbour = spec ? table.getNextCellWithDirection(*spec, direction) : nullptr;
    const bool rtl = table.grid() && table.grid()->isRTL();
    // Decides whether the caret enters the target from its end. Direction 3 does so in either
    // writing direction; direction 1 does in a right-to-left table, direction 2 in a left-to-right
    // one. The same flag picks the side of the table when no neighbour exists.
    const bool landAtEnd = direction == 3 || (direction == 1 && rtl) || (direction == 2 && !rtl);
    if (neighbour) {
        // The neighbour's offset counts from the start of the run, so t is added to reach the
        // string. With t = 40 and a neighbour at offset 1, the table character is at 41.
        const TQCellSpec absolute(neighbour->tableOffset() + t, neighbour->gridRect());
        const std::uint64_t bandOffset = absolute.tableOffset();
        const auto* band = s->attributesAtIndex(bandOffset)->valueForKey<TQTable>(kInlineTableKey);
        if (band)
            for (std::size_t i = 0; i < band->cells().size(); ++i)
                if (TQGridPointInRect(absolute.gridRect().origin, band->cells()[i]->gridRect())) {
                    // The last character of a cell's text ends it, so the last caret position is
                    // one less than the length. Contents of length 4 give 3 when landing at the
                    // end; a landing at the start, or empty contents, gives 0.
                    const std::uint64_t length = band->cells()[i]->contents()->length();
                    return TQTextLocationEdgeMake(
                        TQTextLocationMakeTableCell(bandOffset, i, landAtEnd && length > 0 ? length - 1 : 0), true);
                }
    }
    std::uint64_t p = 0;
    if (landAtEnd) {
        // A paragraph break right before the table is stepped over, so the caret lands at the end
        // of the preceding paragraph. With the table at 40 and a break at 39 the result is 39;
        // without the break it is 40, and for a table at 0 it is 0.
        p = t > 0 && TQUDBCharacterIsParagraphBreak(s->string().at(qsizetype(t - 1)).unicode()) ? t - 1 : t;
    } else {
        p = MaxRange(run);
        // After the table, a break is stepped over to reach the next paragraph: with the run
        // ending at 43 and a break there, the caret goes to 44. The string's last character is not
        // stepped over, so the position stays inside the string. The subtraction cannot wrap,
        // because the string holds at least the table.
        if (p < s->length() - 1 && TQUDBCharacterIsParagraphBreak(s->string().at(qsizetype(p)).unicode())) ++p;
    }
    return TQTextLocationEdgeMake(TQTextLocationMakePlain(p), true);
}

// ---- Triggers and editing state

void TQTextAreaEditor::disableTriggers() {
    // The six editors are switched off, not just the current one, because enableTriggers may make
    // another one current before the triggers return.
    mainFlowEditor_->disableEditorTriggers();
    tableCellEditor_->disableEditorTriggers();
    tableEditor_->disableEditorTriggers();
    wrappableInlineEditor_->disableEditorTriggers();
    inlineEditor_->disableEditorTriggers();
    textBoxEditor_->disableEditorTriggers();
}

void TQTextAreaEditor::enableTriggers() {
    // A state left by ensureState during undo or redo is applied here, while the triggers are
    // still off, so the switch and the restored selection do not set them off.
    if (const Ref<TQEditingState> state = std::move(lastState_)) setEditingState(*state);
    mainFlowEditor_->enableEditorTriggers();
    tableCellEditor_->enableEditorTriggers();
    tableEditor_->enableEditorTriggers();
    wrappableInlineEditor_->enableEditorTriggers();
    inlineEditor_->enableEditorTriggers();
    textBoxEditor_->enableEditorTriggers();
}

Ref<TQEditingState> TQTextAreaEditor::getEditingState() const {
    const TQCurrentEditor* editor = currentEditor();
    // The state pairs the location, which tells the editor to return to, with that editor's own
    // snapshot. setEditingState reads them back in that order. Without a current editor the
    // snapshot is null.
    return makeRef<TQEditingState>(currentDocumentTextRange(), editor ? editor->snapshotDictionary() : nullptr,
                                   TQCachedAdaptors{});
}

void TQTextAreaEditor::setEditingState(const TQEditingState& state) {
    // The location serves to pick the editor; its inner offset is not used for the selection,
    // which comes back through the snapshot below. A state without a range leads to the main flow.
    const TQTextLocation location =
        state.documentTextRange() ? state.documentTextRange()->location() : TQTextLocationMakePlain(0);
    if (location.inTableCell) {
        switchToTableCellLocation(location.rootOffset, location.locationInTableCell.cellIndex);
    } else {
        switch (location.inlineLocationType) {
        case TQInlineLocationType::Plain: switchToMainFlow(); break;
        case TQInlineLocationType::InlineElement:
            switchToInlineAtTextLocation(TQTextLocationInlineLoation(location));
            break;
        case TQInlineLocationType::WrappableInline:
            switchToWrappableInlineAtTextLocation(TQTextLocationInlineLoation(location));
            break;
        case TQInlineLocationType::TextBox: switchToTextBoxAtTextLocation(TQTextLocationInlineLoation(location)); break;
        case TQInlineLocationType::Table: switchToTableWithACellAtOffset(TQTextLocationGetTableOffset(location)); break;
        default: break;
        }
    }
    // This must follow the switch, since the snapshot belongs to the kind of editor that was
    // current when it was taken.
    if (TQCurrentEditor* editor = currentEditor()) editor->setSnapshotDictionary(state.selectionState().get());
}

void TQTextAreaEditor::ensureState(Ref<TQEditingState> state, UndoManager* undoManager, bool doIt) {
    // Without an undo manager nothing is registered, and the given state is dropped even when doIt
    // is true.
    if (!undoManager) return;
    // Registered during a change it joins the change's group; during an undo it goes to the redo
    // stack, during a redo to the undo stack.
    const Ref<TQEditingState> present = getEditingState();
    // The registered action may still be on a stack when this object is gone. The weak pointer
    // then fails to lock, and the action does nothing.
    const std::weak_ptr<TQTextAreaEditor*> life = life_;
    // When the action runs, it calls back with the state captured now. That call first registers
    // the state it finds at that moment, which is how undo and redo keep handing each other the
    // way back.
    undoManager->registerUndoWithTarget(this, [life, present, undoManager] {
        if (const auto self = life.lock()) (*self)->ensureState(present, undoManager, true);
    });
    // The state is kept, not applied: the strings may still be changing, and enableTriggers
    // applies it later. With doIt false the call just records the present state for undo.
    if (doIt) lastState_ = std::move(state);
}

// ---- TQBackgroundDrawer

void TQTextAreaEditor::drawBackgroundForObject(const Object& object, TQGraphicsContext* context,
                                               std::uint32_t options) {
    // Drawing goes to the current editor, so the other five add nothing to the background. The
    // foreground and the feature zones below follow the same rule, and with no current editor
    // nothing is drawn or added.
    if (TQBackgroundDrawer* drawer = currentDrawer()) drawer->drawBackgroundForObject(object, context, options);
}

void TQTextAreaEditor::drawForegroundForObject(const Object& object, TQGraphicsContext* context,
                                               std::uint32_t options) {
    if (TQBackgroundDrawer* drawer = currentDrawer()) drawer->drawForegroundForObject(object, context, options);
}

void TQTextAreaEditor::addViewFeatureZonesForObject(TQViewFeatureZoneList& zones, const Object& object,
                                                    Point translation) {
    if (TQBackgroundDrawer* drawer = currentDrawer()) drawer->addViewFeatureZonesForObject(zones, object, translation);
}

}  // namespace kavrit
