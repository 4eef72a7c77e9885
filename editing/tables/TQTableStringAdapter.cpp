/*
 * Presents a run of table characters in a string as one editable table. The table is built from
 * the string when first asked for, changed by the caller, then split into bands and written back
 * over the run, one character per band. After a write-back, or after a change to the string from
 * elsewhere, the cached table is dropped and the next read builds a new one. Callers must
 * therefore fetch the table again and not hold on to an earlier one.
 */
#include "editing/tables/TQTableStringAdapter.h"

#include "model/strings/TQSAStatistics.h"
#include "model/strings/TQSpellingMarks.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "platform/foundation/ScopeGuard.h"

namespace kavrit {

TQTableStringAdapter::TQTableStringAdapter(Ref<TQString> ownerString,
                                           Ref<const TQDocumentTextRange> tableDocumentTextRange)
    : ownerString_(std::move(ownerString)), tableDocumentTextRange_(std::move(tableDocumentTextRange)) {
    if (ownerString_) ownerString_->registerClient(this);
}

// The string was given a plain pointer to this object, so it must be taken back before the object
// goes away.
TQTableStringAdapter::~TQTableStringAdapter() {
    if (ownerString_) ownerString_->unregisterClient(this);
}

void TQTableStringAdapter::setOwnerString(Ref<TQString> ownerString) {
    // Has to happen before the assignment, after which the old string can no longer be reached
    // from here.
    if (ownerString_) ownerString_->unregisterClient(this);
    ownerString_ = std::move(ownerString);
    if (ownerString_) ownerString_->registerClient(this);
}

void TQTableStringAdapter::setOwnerStringTableDocumentTextRange(Ref<TQString> ownerString,
                                                                Ref<const TQDocumentTextRange> range) {
    setOwnerString(std::move(ownerString));
    setTableDocumentTextRange(std::move(range));
}

// Returns a reference to the member itself, which turns null after a write-back; a caller that
// needs the table longer must copy the Ref.
const Ref<TQEditableTable>& TQTableStringAdapter::tableRepresentation() {
    if (!tableRepresentation_) buildTableRepresentationFromString();
    return tableRepresentation_;
}

void TQTableStringAdapter::buildTableRepresentationFromString() {
    tableRepresentation_ = nullptr;
    tableRepresentation_ =
        makeRef<TQEditableTable>(tableDocumentTextRange_->fineRange().location, ownerString_->attributedString());
}

Ref<AttributedString> TQTableStringAdapter::buildStringFromTableRepresentation() const {
    auto run = AttributedString::make();
    if (!tableRepresentation_) return run;
    // A table that decomposes into three bands gives a run of three characters, each with its own
    // band as its attribute.
    for (const Ref<const TQTable>& band : tableRepresentation_->decompose()) {
        auto attributes = Dictionary::make();
        attributes->setObjectForKey(band, kInlineTableKey);
        run->appendAttributedString(AttributedString(QString(QChar(TQTableCharacter)), attributes));
    }
    // The old run's first character gives every new one its other attributes.
    const std::uint64_t first = tableDocumentTextRange_->fineRange().location;
    const AttributedString& text = ownerString_->attributedString();
    if (first < text.length() && run->length() > 0) {
        auto surrounding = makeRef<Dictionary>(*text.attributesAtIndex(first));
        // Without this removal the old first band would be laid over every new character and
        // replace the bands just set.
        surrounding->removeObjectForKey(kInlineTableKey);
        run->addAttributesRange(*surrounding, MakeRange(0, run->length()));
    }
    return run;
}

void TQTableStringAdapter::madeChangesInTableRepresentation() {
    if (!tableRepresentation_) return;  // nothing read since the last write-back: the run stays
    const Ref<AttributedString> run = buildStringFromTableRepresentation();
    // An empty run is not written: the string and the changed table both stay as they are.
    if (run->length() == 0) return;
    {
        // The insertion notifies this object as a client of the string. The counter makes it
        // ignore its own change, and the guard lowers it again even if the insertion throws.
        ++inhibitStringUpdate_;
        const ScopeExit uninhibit([this] { --inhibitStringUpdate_; });
        ownerString_->rawInsertAttributedCharactersRange(*run, tableDocumentTextRange_->fineRange());
        // The number of bands can change: a run {10, 1} that now has three bands becomes {10, 3},
        // so that the next write-back replaces all of them.
        tableDocumentTextRange_ = tableDocumentTextRange_->locationBySettingRangeLength(run->length());
    }
    tableRepresentation_ = nullptr;
}

// Reads the cell from the string's own band, not from the editable table. The answer is null if
// the offset lies past the end of the text or the character there carries no table.
Ref<const TQTableCell> TQTableStringAdapter::cellForAbsoluteSpec(const TQCellSpec& spec) const {
    const AttributedString& text = ownerString_->attributedString();
    if (spec.tableOffset() >= text.length()) return nullptr;
    const auto* table = objectCast<const TQTable>(text.attributeAtIndex(kInlineTableKey, spec.tableOffset()).get());
    return table ? table->getCellAtGridPoint(spec.gridRect().origin) : nullptr;
}

// Puts the spelling marks straight into the cells held by the string, without a write-back. That
// is why the caches of cell and table are cleared by hand and the run is marked for rendering at
// the end.
void TQTableStringAdapter::checkSpellingInCellsSpellChecker(const std::vector<Ref<const TQCellSpec>>& cells,
                                                            TQSpellCheckerService* spellChecker) {
    const AttributedString& text = ownerString_->attributedString();
    for (const Ref<const TQCellSpec>& spec : cells) {
        const Ref<const TQTableCell> cell = spec ? cellForAbsoluteSpec(*spec) : nullptr;
        if (!cell) continue;
        const Ref<AttributedString> contents = cell->tableCellSkankyGetMutableAttributedString();
        if (contents->length() > 0)
            checkSpellingInRange(*contents, MakeRange(0, contents->length() - 1), spellChecker, {.digInInlines = true});
        cell->clearCache();
        if (const auto* table =
                objectCast<const TQTable>(text.attributeAtIndex(kInlineTableKey, spec->tableOffset()).get()))
            table->clearCache(false);
    }
    ownerString_->demageRenderingAtRange(tableDocumentTextRange_->fineRange());
}

void TQTableStringAdapter::collectGeneralStatisticsInCells(const std::vector<Ref<const TQCellSpec>>& cells,
                                                           TQGeneralStatistics* statistics,
                                                           const TQAutotitleSetup* autotitleSetup,
                                                           std::uint64_t options) const {
    // Null specs and specs that no longer lead to a cell are skipped, so a stale list does no more
    // than lower the counts.
    for (const Ref<const TQCellSpec>& spec : cells) {
        const Ref<const TQTableCell> cell = spec ? cellForAbsoluteSpec(*spec) : nullptr;
        if (!cell) continue;
        const AttributedString& contents = *cell->contents();
        collectGeneralStatisticsInRangeAutotitleSetupOptionsScanPageRanges(
            contents, statistics, MakeRange(0, contents.length()), autotitleSetup, options, false);
    }
}

void TQTableStringAdapter::tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage) {
    // Other strings are ignored, and so are notifications that arise while
    // madeChangesInTableRepresentation is inserting.
    if (&string != ownerString_.get() || inhibitStringUpdate_ > 0) return;
    tableRepresentation_ = nullptr;
    const std::uint64_t first = tableDocumentTextRange_->fineRange().location;
    // If the text has become too short to reach the start of the run, an empty range at that place
    // is kept and the string is not asked about an offset it does not have.
    const Range run = first < ownerString_->length() ? ownerString_->getTableRangeAtOffset(first) : Range{first, 0};
    tableDocumentTextRange_ = tableDocumentTextRange_->locationBySettingFineRange(run);
}

}  // namespace kavrit
