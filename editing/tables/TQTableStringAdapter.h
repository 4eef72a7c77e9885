#pragma once
// The way between a table's run of table characters in a string model and its editable model.
// The adapter reads the run into a TQEditableTable when asked (tableRepresentation), lets the
// caller change that model and writes the whole run back as one replacement of characters
// (madeChangesInTableRepresentation): one modification of the string, one undo step, one damage
// report. The editors never change the run themselves.
//
// Invariant: a cached model was built from the characters the range covers now. It is dropped
// at every write-back (a model obtained before must not be used after it) and at every change of
// the owner string made by somebody else, which also re-reads the run's extent around the range's
// first offset. The adapter is a client of its owner string for as long as it lives.
//
// The range is the document part and fine range of the run: its fine offset is the run's first
// table character. Main thread only.

#include "editing/tables/TQEditableTable.h"

#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQString.h"

#include "model/content/TQTable.h"

#include "platform/foundation/AttributedString.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQSpellCheckerService;
class TQAutotitleSetup;
struct TQGeneralStatistics;

class TQTableStringAdapter final : public TQStringClient {
public:
    // Registers with the string.
    TQTableStringAdapter(Ref<TQString> ownerString, Ref<const TQDocumentTextRange> tableDocumentTextRange);
    ~TQTableStringAdapter() override;
    TQTableStringAdapter(const TQTableStringAdapter&) = delete;
    TQTableStringAdapter& operator=(const TQTableStringAdapter&) = delete;

    const Ref<TQString>& ownerString() const { return ownerString_; }
    // Moves the registration to the new string; the cached model stays.
    void setOwnerString(Ref<TQString> ownerString);
    const Ref<const TQDocumentTextRange>& tableDocumentTextRange() const { return tableDocumentTextRange_; }
    void setTableDocumentTextRange(Ref<const TQDocumentTextRange> range) { tableDocumentTextRange_ = std::move(range); }
    void setOwnerStringTableDocumentTextRange(Ref<TQString> ownerString, Ref<const TQDocumentTextRange> range);

    // The cached model, built from the string first when there is none.
    const Ref<TQEditableTable>& tableRepresentation();
    bool hasTableRepresentation() const { return bool(tableRepresentation_); }
    // Drops the cached model and reads a new one from the run.
    void buildTableRepresentationFromString();
    // The cached model as table characters, one a band, each with its row group and the
    // attributes of the old run's first character (less its table). Empty without a cached model.
    Ref<AttributedString> buildStringFromTableRepresentation() const;
    // Writes the cached model back over the run, sets the range's length to the new run's and drops
    // the model. Without a cached model, or with one of no rows, nothing changes.
    void madeChangesInTableRepresentation();

    // Checks spelling inside the cells (specs with absolute table offsets) of the text's own table
    // objects: the marks go into the cells' texts in place, without undo or damage of the text;
    // the table run is then redrawn.
    void checkSpellingInCellsSpellChecker(const std::vector<Ref<const TQCellSpec>>& cells,
                                          TQSpellCheckerService* spellChecker);
    // Counts the whole contents of each of those cells into the record.
    void collectGeneralStatisticsInCells(const std::vector<Ref<const TQCellSpec>>& cells,
                                         TQGeneralStatistics* statistics, const TQAutotitleSetup* autotitleSetup,
                                         std::uint64_t options) const;

    void tqStringClientStringChangedDemage(TQString& string, TQTextModelDemage demage) override;

private:
    // The cell a spec names in the text's own table objects, or null.
    Ref<const TQTableCell> cellForAbsoluteSpec(const TQCellSpec& spec) const;

    Ref<TQString> ownerString_;
    Ref<const TQDocumentTextRange> tableDocumentTextRange_;
    Ref<TQEditableTable> tableRepresentation_;
    // Above zero while the adapter writes into its owner string.
    std::int64_t inhibitStringUpdate_ = 0;
};

}  // namespace kavrit
