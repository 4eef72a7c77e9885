#pragma once
// One cell of a table in an owner string presented as a string model of its own: the cell's text
// is a TQString made on first request (without an undo manager), and every change of it is written
// back into the owner string as one replacement of the table character's object, which the owner
// string's undo manager records. A change of the owner string by somebody else (an outside edit,
// an undo or a redo) drops the cell's string; the next request builds it again from the cell.
//
// The cell is named by a location in the owner string (its table character and cell index). A
// location that no longer names a cell (past the string, no table there, a cell index past the
// table's cells) is never looked up: there is no cell, no string and no write-back.
//
// Main thread only.

#include "editing/tables/TQTableEditorProtocols.h"

#include "editing/TQTableCellContainerProvider.h"

#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQString.h"

#include <cstdint>

namespace kavrit {

class TQTableCellStringModel final : public Object,
                                     public TQTableCellModel,
                                     public TQTableCellContainerProviderDelegate,
                                     public TQStringClient {
public:
    // location: a location in a cell of a table of ownerString. Registers with the owner string.
    TQTableCellStringModel(Ref<const TQDocumentTextRange> location, Ref<TQString> ownerString);
    ~TQTableCellStringModel() override;
    TQTableCellStringModel(const TQTableCellStringModel&) = delete;
    TQTableCellStringModel& operator=(const TQTableCellStringModel&) = delete;

    TQString& ownerString() const { return *ownerString_; }
    void setOwnerString(Ref<TQString> ownerString);
    std::uint64_t tableOffset() const { return location_->tableOffset(); }
    std::uint64_t cellIndex() const { return location_->cellIndex(); }
    const Ref<const TQDocumentTextRange>& tableCellLocation() const override { return location_; }
    // The table moved in the owner string.
    void setTableCellLocation(Ref<const TQDocumentTextRange> location) { location_ = std::move(location); }
    // The note holding the table was replaced by a new note object: its string and the location.
    void setOwnerStringTableCellLocation(Ref<TQString> ownerString, Ref<const TQDocumentTextRange> location);

    // The cell the location names now; null for none.
    const TQTableCell* cell() const override;
    // Absolute; null without a cell.
    Ref<const TQCellSpec> cellSpec() const override;
    bool tableIsRTL() const override;
    // The cell's own string, built on first request; null without a cell.
    TQString* provideStringModelForObject(const Object*) override;
    void clearString();

    // A change of the cell's own properties: the cell of a copy of the table to change, written
    // back by endCellModification as one replacement of the table's object (null without a cell).
    // Only one may be open; opening another drops the first (logged).
    TQTableCell* startCellModification() override;
    void endCellModification() override;

    void tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage demage) override;
    void tqStringClientflushChangesWithoutUndo(TQString& string) override;

private:
    const TQTable* table() const;
    void writeTable(const Ref<TQTable>& table);

    Ref<const TQDocumentTextRange> location_;
    Ref<TQString> ownerString_;
    Ref<TQString> string_;
    // Above zero while the model writes into the owner string itself.
    std::int64_t loopBlock_ = 0;
    Ref<TQTable> modifiedTable_;
    TQTableCell* modifiedCell_ = nullptr;
};

}  // namespace kavrit
