#pragma once
// The models the multipart editor gives its table part editors while a table or one of its cells
// is edited: the edited cell (its contents as a string model of their own, written back into the
// table of the part's text after every change) and the edited table (its location over the whole
// table run in the part's text).
//
// Main thread only.

#include "editing/tables/TQTableEditorProtocols.h"

#include "editing/TQTableCellContainerProvider.h"

#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQString.h"

namespace kavrit {

class TQEditedTableCell final : public Object,
                                public TQTableCellModel,
                                public TQTableCellContainerProviderDelegate,
                                public TQStringClient {
public:
    // location: a plain location in a cell of a table of ownerString.
    TQEditedTableCell(Ref<const TQDocumentTextRange> location, Ref<TQString> ownerString);
    ~TQEditedTableCell() override;
    TQEditedTableCell(const TQEditedTableCell&) = delete;
    TQEditedTableCell& operator=(const TQEditedTableCell&) = delete;

    TQString& cellString() const { return *cellString_; }
    TQString& ownerString() const { return *ownerString_; }
    // The table's offset in the part's text and the cell's index in the table.
    std::uint64_t tableOffset() const { return location_->tableOffset(); }
    std::uint64_t cellIndex() const { return location_->cellIndex(); }

    TQString* provideStringModelForObject(const Object*) override { return cellString_.get(); }
    Ref<const TQCellSpec> cellSpec() const override;
    const Ref<const TQDocumentTextRange>& tableCellLocation() const override { return location_; }
    // The table moved in the part's text.
    void setTableCellLocation(Ref<const TQDocumentTextRange> location) { location_ = std::move(location); }
    // The note holding the table was replaced by a new note object: its string and the location
    // in the new note's part; the cell's string stays.
    void setOwnerStringTableCellLocation(Ref<TQString> ownerString, Ref<const TQDocumentTextRange> location) {
        ownerString_ = std::move(ownerString);
        location_ = std::move(location);
    }
    void tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage demage) override;

private:
    Ref<const TQDocumentTextRange> location_;
    Ref<TQString> ownerString_;
    Ref<TQString> cellString_;
};

class TQEditedTable final : public Object, public TQTableEditorModel {
public:
    TQEditedTable(Ref<TQString> ownerString, Ref<const TQDocumentTextRange> tableDocumentTextRange)
        : ownerString_(std::move(ownerString)), tableDocumentTextRange_(std::move(tableDocumentTextRange)) {}

    const Ref<const TQDocumentTextRange>& tableDocumentTextRange() const override { return tableDocumentTextRange_; }
    TQString& ownerString() const override { return *ownerString_; }
    // The table moved in the part's text.
    void setTableDocumentTextRange(Ref<const TQDocumentTextRange> range) { tableDocumentTextRange_ = std::move(range); }
    // The note holding the table was replaced by a new note object.
    void setOwnerStringTableDocumentTextRange(Ref<TQString> ownerString, Ref<const TQDocumentTextRange> range) {
        ownerString_ = std::move(ownerString);
        tableDocumentTextRange_ = std::move(range);
    }

private:
    Ref<TQString> ownerString_;
    Ref<const TQDocumentTextRange> tableDocumentTextRange_;
};

}  // namespace kavrit
