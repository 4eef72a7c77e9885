/*
 * Answers container queries for text that may sit in a table cell by finding the laid-out cell
 * through a master provider. An inline element's provider forwards each query either to the master
 * or to a cell provider it owns. That cell provider has no fixed cell and asks its owner for one
 * on each lookup, so control runs from the owner to the cell provider, back to the owner's
 * cellSpec, and then to the master. Laid-out cells are not cached here.
 */
#include "editing/TQTableCellContainerProvider.h"

#include "render/TQRenderedTable.h"

#include "model/strings/TQTextLocationResolving.h"

#include "base/Log.h"

namespace kavrit {

// ---- one cell

TQTableCellContainerProvider::TQTableCellContainerProvider(const TQStrikeContainerProvider* master,
                                                           Ref<const TQCellSpec> cellSpec,
                                                           const TQTableCellContainerProviderDelegate* delegate)
    : master_(master), cellSpec_(std::move(cellSpec)), delegate_(delegate) {}

// The lookup uses the table's own offset, not one inside the cell: for a table at 120, the strike
// at 120 must have a rendered table as its glypher. Any cell of the table starts from that same
// strike, and the grid origin then picks the cell. The log is reached when the container, the
// strike or the table is missing; the table's own answer is returned as it is.
const TQRenderedTableCell*
TQTableCellContainerProvider::renderedTableCellWithMasterContainerProvider(const TQStrikeContainerProvider& master,
                                                                           const TQCellSpec& cellSpec) {
    const std::uint64_t offset = cellSpec.tableOffset();
    const TQStrikeContainer* container = master.strikeContainerProviderGetContainerForOffset(offset);
    const TQStrike* strike = container ? container->strikeAtOffset(offset) : nullptr;
    if (const auto* table = dynamic_cast<const TQRenderedTable*>(TQStrikeGlypher(strike)))
        return table->getCellAtGridPoint(cellSpec.gridRect().origin);
    TQLog_imp(1, QStringLiteral("%1: can't find table cell container"),
              QStringLiteral("+[TQTableCellContainerProvider renderedTableCellWithMasterContainerProvider:cellSpec:]"));
    return nullptr;
}

// A fixed cell spec wins over the delegate. With neither, the result is null and strikeContainer
// answers null without logging.
Ref<const TQCellSpec> TQTableCellContainerProvider::currentCellSpec() const {
    if (cellSpec_) return cellSpec_;
    return delegate_ ? delegate_->cellSpec() : nullptr;
}

const TQRenderedTableCell* TQTableCellContainerProvider::strikeContainer() const {
    const Ref<const TQCellSpec> spec = currentCellSpec();
    return spec && master_ ? renderedTableCellWithMasterContainerProvider(*master_, *spec) : nullptr;
}

const TQStrikeContainer*
TQTableCellContainerProvider::strikeContainerProviderGetContainerForOffset(std::uint64_t) const {
    return strikeContainer();
}

bool TQTableCellContainerProvider::isRelevantContainer(const TQStrikeContainer& container) const {
    const auto* cell = dynamic_cast<const TQRenderedTableCell*>(&container);
    const Ref<const TQCellSpec> spec = currentCellSpec();
    // The grid rectangle is compared first, which spares the lookup for cells elsewhere in the
    // grid. The pointer test then rules out a cell at the same place in another table.
    return cell && spec && TQGridRectsEqual(cell->gridRect(), spec->gridRect()) && cell == strikeContainer();
}

std::vector<const TQStrikeContainer*> TQTableCellContainerProvider::allContainers() const {
    const TQRenderedTableCell* cell = strikeContainer();
    if (!cell) return {};
    return {cell};
}

// ---- an inline element's text

TQInlineElementContainerProvider::TQInlineElementContainerProvider(const TQStrikeContainerProvider* master,
                                                                   Ref<const TQString> masterString,
                                                                   TQTextLocation textLocation)
    : master_(master), masterString_(std::move(masterString)), textLocation_(textLocation) {
    // Runs in the body because it reads the master and location set by the initialisers.
    setupContainerProvider();
}

void TQInlineElementContainerProvider::setTextLocation(TQTextLocation location) {
    textLocation_ = location;
    setupContainerProvider();
}

void TQInlineElementContainerProvider::setupContainerProvider() {
    masterUsed_ = master_;
    // The cell provider keeps an unretained pointer back to this object as its delegate, so a
    // reference to it held elsewhere must not be used after this object is gone. It also keeps the
    // master given here, as masterUsed_ does, until the next setup.
    cellProvider_ = textLocation_.inTableCell ? makeRef<TQTableCellContainerProvider>(master_, nullptr, this) : nullptr;
}

const TQStrikeContainerProvider* TQInlineElementContainerProvider::containerProvider() const {
    if (cellProvider_) return cellProvider_.get();
    return masterUsed_;
}

// Resolved from the string's present content on each call. The index is checked because the table
// may have fewer cells than when the location was made: index 6 in a table of 6 cells gives null.
Ref<const TQCellSpec> TQInlineElementContainerProvider::cellSpec() const {
    if (!masterString_ || !textLocation_.inTableCell) return nullptr;
    const Ref<const TQTable> table = tableAtTextLocation(masterString_->attributedString(), textLocation_);
    const std::uint64_t cellIndex = TQTextLocationGetCellIndex(textLocation_);
    if (!table || cellIndex >= table->cells().size()) return nullptr;
    return TQCellSpec::cellSpecWithTableOffset(TQTextLocationGetTableOffset(textLocation_),
                                               table->cells()[cellIndex]->gridRect());
}

const TQStrikeContainer*
TQInlineElementContainerProvider::strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const {
    // Null when the location is outside a cell and no master was set; the forwarding methods below
    // then answer null, false or an empty list.
    const TQStrikeContainerProvider* p = containerProvider();
    return p ? p->strikeContainerProviderGetContainerForOffset(offset) : nullptr;
}

const TQStrikeContainer*
TQInlineElementContainerProvider::strikeContainerProviderGetContainerForWrappableInline(std::uint64_t offset) const {
    const TQStrikeContainerProvider* p = containerProvider();
    return p ? p->strikeContainerProviderGetContainerForWrappableInline(offset) : nullptr;
}

bool TQInlineElementContainerProvider::isRelevantContainer(const TQStrikeContainer& container) const {
    const TQStrikeContainerProvider* p = containerProvider();
    return p && p->isRelevantContainer(container);
}

std::vector<const TQStrikeContainer*> TQInlineElementContainerProvider::allContainers() const {
    const TQStrikeContainerProvider* p = containerProvider();
    return p ? p->allContainers() : std::vector<const TQStrikeContainer*>{};
}

std::vector<Ref<const TQRenderedTable>> TQInlineElementContainerProvider::renderedTablesInRange(Range range) const {
    // For a location in a cell this reaches the base class's version, since the cell provider does
    // not override it.
    const TQStrikeContainerProvider* p = containerProvider();
    return p ? p->renderedTablesInRange(range) : std::vector<Ref<const TQRenderedTable>>{};
}

}  // namespace kavrit
