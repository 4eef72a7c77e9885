/*
 * Finds the laid-out pieces of an autotitle, citation or hyperlink by walking the strikes of a
 * master provider from the element's first offset, moving on by each strike's logical length.
 * Lookups by offset search the list that such a walk yields. The pieces are not cached, so every
 * request follows the current layout and costs a new walk. The autotitle walk is bounded by a
 * range, whereas the other one ends at the first strike that does not belong to the element.
 */
#include "editing/TQInlineTextContainerProviders.h"

#include "render/TQRenderedTable.h"

#include "layout/TQInlineTextSegmentGlypher.h"

namespace kavrit {

namespace {

// The end is exclusive: a range at 10 with length 5 holds 10 to 14 but not 15. The first test must
// come first, since the subtraction is unsigned and 8 - 10 would wrap to a huge number; comparing
// the difference also avoids an overflow of location plus length.
bool holds(Range range, std::uint64_t offset) {
    return offset >= range.location && offset - range.location < range.length;
}

}  // namespace

const TQRenderedTableCell* TQRenderedTableCellForTextLocation(const TQStrikeContainerProvider& master,
                                                              TQTextLocation location) {
    if (!location.inTableCell) return nullptr;
    // The lookup has two levels: the table's offset in the surrounding text finds the rendered
    // table, then the location inside the table finds the cell. Null means that the location is
    // not in a cell or that no rendered table was found there.
    const std::uint64_t tableOffset = TQTextLocationGetTableOffset(location);
    const TQStrikeContainer* container = master.strikeContainerProviderGetContainerForOffset(tableOffset);
    if (!container) return nullptr;
    const auto* table = dynamic_cast<const TQRenderedTable*>(TQStrikeGlypher(container->strikeAtOffset(tableOffset)));
    return table ? table->cellAtTableTextLocation(location.locationInTableCell) : nullptr;
}

// ---- autotitles

TQAutotitleContainerProvider::TQAutotitleContainerProvider(const TQStrikeContainerProvider* master,
                                                           Range autotitleRange, std::uint64_t autotitleIdentification,
                                                           const TQAutotitleContainerProviderDelegate* delegate)
    : master_(master), autotitleRange_(autotitleRange), autotitleIdentification_(autotitleIdentification),
      delegate_(delegate) {}

Range TQAutotitleContainerProvider::autotitleRange() const {
    // The delegate's range wins over the stored one, so the provider follows an autotitle that
    // moves or changes its length.
    return delegate_ ? delegate_->getAutotitleRange() : autotitleRange_;
}

std::vector<const TQStrikeContainer*> TQAutotitleContainerProvider::allContainers() const {
    std::vector<const TQStrikeContainer*> pieces;
    const Range range = autotitleRange();
    if (!master_ || range.location == kNotFound) return pieces;
    // For a range at 20 with length 10 and strikes of 4 and 6, the offset goes 20, 24, 30 and the
    // loop ends, because 30 - 20 is no longer below 10.
    for (std::uint64_t offset = range.location; offset - range.location < range.length;) {
        const TQStrikeContainer* container = master_->strikeContainerProviderGetContainerForOffset(offset);
        const TQStrike* strike = container ? container->strikeAtOffset(offset) : nullptr;
        // A gap in the layout ends the walk with the pieces found so far; a strike of length zero
        // would repeat forever.
        if (!strike || strike->logicalLength() == 0) break;
        // The type is enough here because the range already limits the walk; other strikes inside
        // it are passed over. isRelevantContainer has no range to go by and compares the
        // identification.
        if (const auto* piece = dynamic_cast<const TQAutotitleStrikeContainer*>(TQStrikeGlypher(strike)))
            pieces.push_back(piece);
        offset += strike->logicalLength();
    }
    return pieces;
}

const TQStrikeContainer*
TQAutotitleContainerProvider::strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const {
    for (const TQStrikeContainer* piece : allContainers())
        if (holds(piece->logicalRange(), offset)) return piece;
    return nullptr;
}

bool TQAutotitleContainerProvider::isRelevantContainer(const TQStrikeContainer& container) const {
    const auto* piece = dynamic_cast<const TQAutotitleStrikeContainer*>(&container);
    return piece && piece->autotitleIdentification() == autotitleIdentification_;
}

std::unique_ptr<TQSingleStrikeContainerProvider>
TQAutotitleContainerProvider::strikeContainerProviderForParagraphEditor() const {
    const Range range = autotitleRange();
    // The paragraph editor gets the master's container around the autotitle's start, not one of
    // the pieces. The container is null without a master or a range.
    return std::make_unique<TQSingleStrikeContainerProvider>(
        master_ && range.location != kNotFound ? master_->strikeContainerProviderGetContainerForOffset(range.location)
                                               : nullptr);
}

// ---- citations and hyperlinks

TQInlineSegmentContainerProvider::Walk TQInlineSegmentContainerProvider::startWalk() const {
    // Inside a table the cell is looked up once and offsets count from the cell's start; elsewhere
    // the cell stays null and offsets are those of the master.
    return {location_.inTableCell && master_ ? TQRenderedTableCellForTextLocation(*master_, location_) : nullptr,
            TQTextLocationGetFineOffset(location_)};
}

const TQStrikeContainer* TQInlineSegmentContainerProvider::step(Walk& walk) const {
    const TQStrike* strike = nullptr;
    if (location_.inTableCell) {
        if (!walk.tableCell || walk.fineOffset >= walk.tableCell->logicalLength()) return nullptr;
        strike = walk.tableCell->strikeAtOffset(walk.fineOffset);
    } else {
        // The container is fetched anew at each step, so an element may continue from one
        // container into the next. The range check guards against a container that does not cover
        // the offset.
        const TQStrikeContainer* container =
            master_ ? master_->strikeContainerProviderGetContainerForOffset(walk.fineOffset) : nullptr;
        if (!container || !holds(container->logicalRange(), walk.fineOffset)) return nullptr;
        strike = container->strikeAtOffset(walk.fineOffset);
    }
    // A strike of no length would hold the walk in place.
    if (!strike || strike->logicalLength() == 0) return nullptr;
    // The walk moves on before the strike is judged, so a null result for a foreign strike leaves
    // the walk already past it. Callers should stop at the first null.
    walk.fineOffset += strike->logicalLength();
    return ownPiece(TQStrikeGlypher(strike));
}

// This iteration has its own state, so allContainers and the offset lookups can be called in
// between without disturbing it.
void TQInlineSegmentContainerProvider::startContainerIteration() { iterator_ = startWalk(); }

const TQStrikeContainer* TQInlineSegmentContainerProvider::nextContainer() { return step(iterator_); }

std::vector<const TQStrikeContainer*> TQInlineSegmentContainerProvider::allContainers() const {
    std::vector<const TQStrikeContainer*> pieces;
    Walk walk = startWalk();
    while (const TQStrikeContainer* piece = step(walk)) pieces.push_back(piece);
    return pieces;
}

const TQStrikeContainer*
TQInlineSegmentContainerProvider::strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const {
    for (const TQStrikeContainer* piece : allContainers())
        if (holds(piece->logicalRange(), offset)) return piece;
    return nullptr;
}

bool TQInlineSegmentContainerProvider::isRelevantContainer(const TQStrikeContainer& container) const {
    const auto* glypher = dynamic_cast<const TQGlypher*>(&container);
    // The subclass's ownPiece makes the decision, so this test and the walk agree on what belongs
    // to the element.
    return glypher && ownPiece(glypher) == &container;
}

std::unique_ptr<TQSingleStrikeContainerProvider>
TQInlineSegmentContainerProvider::strikeContainerProviderForParagraphEditor() const {
    const TQStrikeContainer* container = nullptr;
    if (master_) {
        if (location_.inTableCell)
            container = TQRenderedTableCellForTextLocation(*master_, location_);
        else
            container = master_->strikeContainerProviderGetContainerForOffset(TQTextLocationGetFineOffset(location_));
    }
    return std::make_unique<TQSingleStrikeContainerProvider>(container);
}

const TQStrikeContainer* TQCitationContainerProvider::ownPiece(const TQGlypher* glypher) const {
    const auto* piece = dynamic_cast<const TQCitationStrikeContainer*>(glypher);
    // Pieces are matched by identification, not by object address, so separate citation objects
    // with the same identification count as one element, and a neighbouring citation with another
    // one ends the walk.
    return piece && piece->citation() && piece->citation()->identification() == identification() ? piece : nullptr;
}

const TQStrikeContainer* TQHyperlinkContainerProvider::ownPiece(const TQGlypher* glypher) const {
    const auto* piece = dynamic_cast<const TQHyperlinkStrikeContainer*>(glypher);
    return piece && piece->hyperlink() && piece->hyperlink()->identification() == identification() ? piece : nullptr;
}

}  // namespace kavrit
