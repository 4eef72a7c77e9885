/*
 * Keeps one table cell's text editable as a separate string by passing changes in both directions.
 * The object is a client of two strings: a notice from the cell's string puts a changed copy of
 * the table into the owner string, and a notice from the owner string drops the cell's string.
 * loopBlock_ tells the model's own text write-backs from other changes. Table and cell are looked
 * up afresh through location_, and pointers to them are kept only while a cell modification is
 * open.
 */
#include "editing/tables/TQTableCellStringModel.h"

#include "model/content/TQTableGrid.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"

namespace kavrit {

TQTableCellStringModel::TQTableCellStringModel(Ref<const TQDocumentTextRange> location, Ref<TQString> ownerString)
    : location_(std::move(location)), ownerString_(std::move(ownerString)) {
    ownerString_->registerClient(this);
}

TQTableCellStringModel::~TQTableCellStringModel() {
    if (string_) string_->unregisterClient(this);
    ownerString_->unregisterClient(this);
}

// The cell's string is kept across the switch, so its next change goes into the new owner string.
// The argument must not be null, as it is used at once.
void TQTableCellStringModel::setOwnerString(Ref<TQString> ownerString) {
    if (ownerString == ownerString_) return;
    ownerString_->unregisterClient(this);
    ownerString_ = std::move(ownerString);
    ownerString_->registerClient(this);
}

void TQTableCellStringModel::setOwnerStringTableCellLocation(Ref<TQString> ownerString,
                                                             Ref<const TQDocumentTextRange> location) {
    setOwnerString(std::move(ownerString));
    setTableCellLocation(std::move(location));
}

const TQTable* TQTableCellStringModel::table() const {
    const std::uint64_t offset = tableOffset();
    // An offset equal to the length is already past the end: in a string of 5 characters, offset 5
    // gives no table.
    if (offset >= ownerString_->length()) return nullptr;
    return ownerString_->attributesAtIndex(offset)->valueForKey<TQTable>(kInlineTableKey);
}

const TQTableCell* TQTableCellStringModel::cell() const {
    const TQTable* t = table();
    return t && cellIndex() < t->cells().size() ? t->cells()[cellIndex()].get() : nullptr;
}

Ref<const TQCellSpec> TQTableCellStringModel::cellSpec() const {
    const TQTableCell* c = cell();
    return c ? TQCellSpec::cellSpecWithTableOffset(tableOffset(), c->gridRect()) : nullptr;
}

bool TQTableCellStringModel::tableIsRTL() const {
    const TQTable* t = table();
    return t && t->grid()->isRTL();
}

TQString* TQTableCellStringModel::provideStringModelForObject(const Object*) {
    if (string_) return string_.get();
    const TQTableCell* c = cell();
    if (!c) return nullptr;
    string_ = TQString::withTextString(*c->contents(), nullptr, false, true);
    string_->registerClient(this);
    return string_.get();
}

void TQTableCellStringModel::clearString() {
    if (!string_) return;
    // Others may still hold the string; unregistering keeps their later edits from being written
    // into the table.
    string_->unregisterClient(this);
    string_ = nullptr;
}

void TQTableCellStringModel::writeTable(const Ref<TQTable>& table) {
    // This model is itself a client of the owner string. With the count at 0, the notice of this
    // write would clear string_ in the middle of its own edit.
    ++loopBlock_;
    ownerString_->applyInlineAttribute(kInlineTableKey, table, {tableOffset(), 1});
    --loopBlock_;
}

void TQTableCellStringModel::tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage) {
    if (string_ && &string == string_.get()) {
        const TQTable* t = table();
        if (!t || cellIndex() >= t->cells().size()) return;
        const Ref<TQTable> copy = t->copy();
        // The copy's cells are its own until it is put into the text.
        const_cast<TQTableCell&>(*copy->cells()[cellIndex()]).setContents(string_->attributedString());
        writeTable(copy);
    } else if (&string == ownerString_.get() && loopBlock_ == 0) {
        clearString();
    }
}

void TQTableCellStringModel::tqStringClientflushChangesWithoutUndo(TQString& string) {
    if (!string_ || &string != string_.get()) return;
    // Changes the live cell in place: no new table object is put into the owner string, so this
    // step gives its undo manager no replacement to record.
    if (const TQTableCell* c = cell()) c->willChangeContents()->setAttributedString(string_->attributedString());
}

// The returned pointer belongs to modifiedTable_ and is good only until endCellModification or
// another start.
TQTableCell* TQTableCellStringModel::startCellModification() {
    if (modifiedTable_ || modifiedCell_) {
        TQLog_imp(1, QStringLiteral("startCellModification called while modifing"));
        modifiedTable_ = nullptr;
        modifiedCell_ = nullptr;
    }
    const TQTable* t = table();
    if (!t || cellIndex() >= t->cells().size()) return nullptr;
    modifiedTable_ = t->copy();
    modifiedCell_ = const_cast<TQTableCell*>(modifiedTable_->cells()[cellIndex()].get());
    return modifiedCell_;
}

// After a start that returned null there is nothing to write, and this only resets the two
// members.
void TQTableCellStringModel::endCellModification() {
    if (modifiedTable_ && modifiedCell_)
        // Not under the loop block: the notice that follows rebuilds the cell's string from the
        // changed cell.
        ownerString_->applyInlineAttribute(kInlineTableKey, modifiedTable_, {tableOffset(), 1});
    modifiedTable_ = nullptr;
    modifiedCell_ = nullptr;
}

}  // namespace kavrit
