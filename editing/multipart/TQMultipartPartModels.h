#pragma once
// The models the multipart editor gives its table part editors while a table or one of its cells
// is edited: the edited cell (its contents as a string model of their own, written back into the
// table of the part's text after every change) and the edited table (its location over the whole
// table run in the part's text).
//
// Main thread only.

#include "editing/tables/TQTableCellStringModel.h"
#include "editing/tables/TQTableEditorProtocols.h"

#include "editing/TQTableCellContainerProvider.h"

#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQString.h"

namespace kavrit {

// The edited cell: the table editing's cell string model.
using TQEditedTableCell = TQTableCellStringModel;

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
