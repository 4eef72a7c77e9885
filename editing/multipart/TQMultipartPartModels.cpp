/*
 * Keeps an edited cell's string and the table in the owner's text in step: the string is built
 * from the table on construction, and each change it reports is written back at the stored
 * location.
 */
#include "editing/multipart/TQMultipartPartModels.h"

#include "editing/TQEmbeddedTextAdapters.h"

#include "model/strings/TQTextLocationResolving.h"

namespace kavrit {

// The cell string is built from the members, because the parameters have already been moved from.
TQEditedTableCell::TQEditedTableCell(Ref<const TQDocumentTextRange> location, Ref<TQString> ownerString)
    : location_(std::move(location)), ownerString_(std::move(ownerString)),
      cellString_(TQCellStringModelAtTextLocation(*ownerString_, location_->location())) {
    cellString_->registerClient(this);
}

// Ends the registration made in the constructor, so the string cannot call a client that is gone.
TQEditedTableCell::~TQEditedTableCell() { cellString_->unregisterClient(this); }

Ref<const TQCellSpec> TQEditedTableCell::cellSpec() const {
    const Ref<const TQTable> table = tableAtTextLocation(ownerString_->attributedString(), location_->location());
    // Null when the location has no table or the index is past its cells: with two cells, index 2
    // already gives null.
    const std::uint64_t index = location_->cellIndex();
    if (!table || index >= table->cells().size()) return nullptr;
    return TQCellSpec::cellSpecWithTableOffset(location_->tableOffset(), table->cells()[index]->gridRect());
}

// The kind of change is ignored; the whole cell string is written back each time.
void TQEditedTableCell::tqStringClientStringChangedDemage(TQString&, TQTextModelDemage) {
    TQWriteCellStringIntoTable(*ownerString_, location_->location(), cellString_->attributedString());
}

}  // namespace kavrit
