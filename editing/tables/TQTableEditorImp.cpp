/*
 * Turns clicks, drags, cell indexes and saved snapshots into an anchor cell and an end cell, and
 * passes the cells they span on to the highlight, the palettes and the owner. The selection
 * commands store the pair and then fire triggers, which either work at once or leave a flag for
 * enableEditorTriggers to act on. Queries read the adapter's table, and many first ask
 * selectionEnumerationAllowed, which also guards their use of anchor and end. A model has to be
 * set before there is a table, and startWorking has to come before focus can be gained.
 */
#include "editing/tables/TQTableEditorImp.h"

#include "render/TQRenderedTable.h"

#include "strikes/TQRenderOptions.h"
#include "strikes/TQStrikeContainer.h"

#include "render/TQRenderTreeQueries.h"

#include "base/Log.h"
#include "platform/foundation/Invariant.h"

#include <algorithm>

namespace kavrit {

// The static is constructed at the first call, so callers do not depend on the initialisation
// order of globals. The reference lets a manager be installed through it, and the editor tests for
// null at each use.
Hook<TQTableUIManager*>& TQTableUIManagerHook() {
    static Hook<TQTableUIManager*> hook("TQTableUIManagerHook");
    return hook;
}

// The two cell editors receive *this while members declared after them, such as selection_ and
// triggerLevel_, are not yet initialised, so their constructors must not call back into the
// editor.
TQTableEditorImp::TQTableEditorImp(TQTableEditorOwner* owner)
    : owner_(owner), cellsCharacter_(makeRef<TQTableCellsCharacterEditor>(*this)),
      cellsParagraph_(makeRef<TQTableCellsParagraphEditor>(*this)) {}

TQTableEditorImp::~TQTableEditorImp() {
    // The manager was given a plain pointer to this editor when it gained focus, so it has to let
    // go before the object dies. This may follow the resignation in stopWorking, so resigning
    // twice has to be harmless.
    if (TQTableUIManager* ui = tableUI()) ui->resignFrontTableUIClient(*this);
}

void TQTableEditorImp::setModelPartContainerProvider(TQTableEditorModel* model,
                                                     const TQStrikeContainerProvider* partContainerProvider) {
    model_ = model;
    // The old adapter goes first, so a null model leaves no adapter and tableRepresentation then
    // answers null.
    adapter_.reset();
    if (model)
        adapter_ = std::make_unique<TQTableStringAdapter>(&model->ownerString(), model->tableDocumentTextRange());
    partContainerProvider_ = partContainerProvider;
    // The old specs are relative to the previous run and would name unrelated cells in the new
    // table.
    anchore_ = nullptr;
    end_ = nullptr;
}

// A second editor under the same key replaces the first, and a null editor removes the entry.
void TQTableEditorImp::setAttributeEditor(Ref<TQAttributesEditor> editor, const QString& key) {
    if (editor)
        attributeEditors_[key] = std::move(editor);
    else
        attributeEditors_.erase(key);
}

TQAttributesEditor* TQTableEditorImp::attributesEditorForKey(const QString& key) const {
    const auto found = attributeEditors_.find(key);
    return found == attributeEditors_.end() ? nullptr : found->second.get();
}

// ---- positions and table access

const TQStrikeContainerProvider* TQTableEditorImp::partContainerProvider() const {
    // With an owner its answer is final, even when null; the stored provider is not a fallback.
    return owner_ ? owner_->partContainerProviderForTableEditor(*this) : partContainerProvider_;
}

// The owner hears of an edit before the table is handed out, and only if there is an adapter. The
// result is a bare pointer that gives the caller no ownership, so fetch it again rather than keep
// it across a change of model.
TQEditableTable* TQTableEditorImp::tableRepresentation(bool willEdit) const {
    if (!adapter_) return nullptr;
    if (willEdit && owner_) owner_->willPerformEdit();
    return adapter_->tableRepresentation().get();
}

// Read from the adapter's range on each call instead of being cached here; 0 without an adapter.
std::uint64_t TQTableEditorImp::tableOffset() const {
    return adapter_ ? adapter_->tableDocumentTextRange()->fineRange().location : 0;
}

// With a run starting at 120, an absolute offset of 123 becomes band 3, and absolute() turns band
// 3 back into 123. Passing a spec that is already relative would subtract the offset twice.
TQCellSpecRef TQTableEditorImp::relative(const TQCellSpec& absolute) const {
    return absolute.cellSpecWithOffset(absolute.tableOffset() - tableOffset());
}

TQCellSpecRef TQTableEditorImp::absolute(const TQCellSpec& relative) const {
    return relative.cellSpecByAdditingTableOffset(tableOffset());
}

TQTableCell* TQTableEditorImp::anchorCell() const {
    if (!selectionEnumerationAllowed()) return nullptr;
    const TQEditableTable* table = tableRepresentation(false);
    return table ? table->tableCellWithSpec(anchore_.get()) : nullptr;
}

// ---- triggers

void TQTableEditorImp::disableEditorTriggers() {
    selection_.disableRendering();
    ++triggerLevel_;
}

void TQTableEditorImp::enableEditorTriggers() {
    if (triggerLevel_ <= 0) {
        TQLog_imp(1, QStringLiteral("TQTableEditorImp: Illigal disabling level"));
        if constexpr (kTQCheckInvariants) TQInvariantViolated("TQTableEditorImp: Illigal disabling level");
        triggerLevel_ = 0;
        return;
    }
    // The level has to reach zero before the deferred work starts, because
    // selectionAsAbsoluteSpecs answers an empty list at any higher level and the highlight would
    // be cleared. After two disables, the first enable goes from 2 to 1 and does nothing more; the
    // second reaches 0 and runs the work.
    if (--triggerLevel_ == 0) {
        // The stored selection comes first because applying a changed one also recalculates the
        // highlight and adjusts the status. Both clear their flags, so the two tests below do not
        // repeat them.
        if (settingSelection_) applyLastSelectionSpec();
        if (selectionCalculation_) calculateSelection();
        if (statusAdjustment_) doStatusAdjust();
    }
    // Rendering is given back last, once the highlight has its new cells.
    selection_.enableRendering();
}

void TQTableEditorImp::triggerSelectionCalculation() {
    selectionCalculation_ = true;
    if (triggerLevel_ == 0) calculateSelection();
}

void TQTableEditorImp::triggerStatusAdjust() {
    statusAdjustment_ = true;
    if (triggerLevel_ == 0) doStatusAdjust();
}

// Only the latest request is kept: a second one made while the triggers are disabled overwrites
// the first.
void TQTableEditorImp::triggerSettingSelection(TQTableEditorSelectionSpec spec) {
    lastSelectionSpec_ = std::move(spec);
    settingSelection_ = true;
    if (triggerLevel_ == 0) applyLastSelectionSpec();
}

void TQTableEditorImp::applyLastSelectionSpec() {
    // Cleared before anything else so that anchoreEndToCome answers from anchore_ and end_ again
    // during the recalculation below.
    settingSelection_ = false;
    TQCellSpecRef anchore, end;
    if (const auto* indexes = std::get_if<std::pair<std::uint64_t, std::uint64_t>>(&lastSelectionSpec_.value)) {
        // Indexes past the table's cells (after an outside edit) find no cell.
        const TQEditableTable* table = tableRepresentation(false);
        // Without a table the indexes cannot be turned into cells, so the request is dropped and
        // the present anchor and end stay.
        if (!table) return;
        anchore = table->cellSpecForCellIndex(indexes->first);
        end = table->cellSpecForCellIndex(indexes->second);
    } else if (const auto* specs = std::get_if<std::pair<TQCellSpecRef, TQCellSpecRef>>(&lastSelectionSpec_.value)) {
        anchore = specs->first;
        end = specs->second;
    }
    // An unchanged pair costs no recalculation. Work asked for separately keeps its own flag and
    // still runs from enableEditorTriggers.
    if (anchore == anchore_ && end == end_) return;
    anchore_ = std::move(anchore);
    end_ = std::move(end);
    calculateSelection();
    doStatusAdjust();
}

// The highlight is handed absolute specs, so it has to be recalculated when the table's offset
// moves even though anchor and end stay the same; adjustToNewTableOffset does that.
void TQTableEditorImp::calculateSelection() {
    selectionCalculation_ = false;
    selection_.setSelection(selectionAsAbsoluteSpecs());
}

void TQTableEditorImp::doStatusAdjust() {
    // Cleared before the calls, so a new request made by one of them under disabled triggers is
    // not wiped out afterwards.
    statusAdjustment_ = false;
    // An editor must not remove itself through setAttributeEditor from inside statusAdjust, since
    // erasing the current map entry invalidates this loop's iterator.
    for (const auto& [key, editor] : attributeEditors_) editor->statusAdjust(key);
    cellsCharacter_->statusAdjust(kTQCharacterAttributesEditorKey);
    cellsParagraph_->statusAdjust(kTQParagraphAttributesEditorKey);
    if (TQTableUIManager* ui = tableUI()) ui->adjustForTableUIClient(*this);
    if (owner_) owner_->adjustForTableEditorStatus(*this);
}

// ---- focus and rendering

void TQTableEditorImp::renderingWillBegin() {
    // Rendering passes are ignored while the editor is not working; startWorking invalidates the
    // highlight once to make up for them.
    if (working_) selection_.invalidate();
}

void TQTableEditorImp::renderingFinished() {
    if (working_) selection_.invalidate();
}

void TQTableEditorImp::setIsFocused(bool focused) {
    // Focus is refused before startWorking, and repeated focus does not register the editors
    // again.
    if (!working_ || focused == focused_) return;
    focused_ = focused;
    // Losing focus only clears the flag. The registrations stay in place until stopWorking resigns
    // them.
    if (!focused) return;
    for (const auto& [key, editor] : attributeEditors_) editor->registerWithManagers(key);
    cellsCharacter_->registerWithManagers(kTQCharacterAttributesEditorKey);
    cellsParagraph_->registerWithManagers(kTQParagraphAttributesEditorKey);
    if (TQTableUIManager* ui = tableUI()) ui->registerFrontTableUIClient(this);
}

void TQTableEditorImp::startWorking() {
    working_ = true;
    selection_.invalidate();
}

void TQTableEditorImp::stopWorking() {
    // Has to precede clearing working_, because setIsFocused returns early when the editor is not
    // working. In the other order focused_ would stay true, and the next gain of focus would look
    // like no change and register nothing.
    setIsFocused(false);
    working_ = false;
    if (TQTableUIManager* ui = tableUI()) ui->resignFrontTableUIClient(*this);
    for (const auto& [key, editor] : attributeEditors_) editor->resignWithManagers(key);
    cellsCharacter_->resignWithManagers(kTQCharacterAttributesEditorKey);
    cellsParagraph_->resignWithManagers(kTQParagraphAttributesEditorKey);
    // Empties the highlight only; anchore_ and end_ keep their values.
    selection_.setSelection({});
}

// Saves the current pair, not a selection still waiting for the triggers. A missing anchor or end
// is left out, while the inner dictionary is there in either case.
Ref<Dictionary> TQTableEditorImp::snapshotDictionary() const {
    auto selection = Dictionary::make();
    if (anchore_) selection->setObjectForKey(anchore_, QStringLiteral("anchor"));
    if (end_) selection->setObjectForKey(end_, QStringLiteral("end"));
    auto snapshot = Dictionary::make();
    snapshot->setObjectForKey(selection, QStringLiteral("selection"));
    return snapshot;
}

void TQTableEditorImp::setSnapshotDictionary(const Dictionary* snapshot) {
    const auto* selection = snapshot ? snapshot->valueForKey<Dictionary>(QStringLiteral("selection")) : nullptr;
    // A snapshot without a selection entry leaves the present selection alone.
    if (!selection) return;
    triggerSettingSelection(
        TQTableEditorSelectionSpec::withAnchoreEnd(selection->valueForKey<TQCellSpec>(QStringLiteral("anchor")),
                                                   selection->valueForKey<TQCellSpec>(QStringLiteral("end"))));
}

// ---- selection

Range TQTableEditorImp::selectedRange() const {
    if (!selectionEnumerationAllowed()) return {0, 0};
    const TQEditableTable* table = tableRepresentation(false);
    const std::uint64_t a = table->indexOfCellSpec(*anchore_);
    const std::uint64_t e = table->indexOfCellSpec(*end_);
    return {std::min(a, e), a > e ? a - e : e - a};
}

void TQTableEditorImp::setSelectedRange(Range range) {
    triggerSettingSelection(TQTableEditorSelectionSpec::withRange(range));
}

// The specs are taken by value, so a caller may pass anchore_ and end_ themselves, as
// markOffsetAsSelectionEnd does to swap them.
void TQTableEditorImp::setAnchoreEnd(TQCellSpecRef anchore, TQCellSpecRef end) {
    anchore_ = std::move(anchore);
    end_ = std::move(end);
    triggerSelectionCalculation();
    triggerStatusAdjust();
}

void TQTableEditorImp::userClickedCell(const TQCellSpec& cell) {
    anchore_ = relative(cell);
    end_ = anchore_;
    triggerSelectionCalculation();
    triggerStatusAdjust();
}

// A null cell clears the end but keeps the anchor, so no cells are selected until the drag reaches
// a cell again and continues from the same anchor. The two early returns skip the recalculation
// when the drag has not changed the end.
void TQTableEditorImp::userDraggedToCell(const TQCellSpec* cell) {
    TQCellSpecRef spec = cell ? relative(*cell) : nullptr;
    if (spec && end_ && spec->isEqualToCellSpec(end_.get())) return;
    if (!spec && !end_) return;
    end_ = std::move(spec);
    triggerSelectionCalculation();
    triggerStatusAdjust();
}

// Writes anchor and end directly and fires no trigger, so callers have to do that afterwards.
void TQTableEditorImp::selectGridRect(TQGridRect rect) {
    const TQEditableTable* table = tableRepresentation(false);
    if (!table) return;
    table->getSpecsForGridRect(rect, anchore_, end_);
}

void TQTableEditorImp::selectAllCellsStaringFrom(const TQCellSpec& cell) {
    const TQEditableTable* table = tableRepresentation(false);
    if (!table) return;
    const TQTableCell* found = table->tableCellWithSpec(relative(cell).get());
    TQGridRect rect = TQGridRectMake(0, 0, 0, 0);
    if (found) {
        const TQGridPoint origin = found->gridRect().origin;
        const TQGridSize size = table->gridSize();
        // The rectangle runs from the cell's origin to the table's last column and row: origin (2,
        // 1) in a grid 5 wide and 4 high gives a rectangle at (2, 1) that is 3 wide and 3 high.
        rect = TQGridRectMake(origin.x, origin.y, size.width - origin.x, size.height - origin.y);
    }
    selectGridRect(rect);
    triggerSelectionCalculation();
}

// Only the anchor cell decides the rows; the end cell is not considered. An anchor starting at row
// 1 and two rows high, in a table 6 columns wide, gives the rectangle (0, 1, 6, 2).
void TQTableEditorImp::selectRow() {
    const TQTableCell* cell = anchorCellForSelect();
    if (!cell) return;
    const TQGridRect r = cell->gridRect();
    selectGridRect(TQGridRectMake(0, r.origin.y, tableRepresentation(false)->gridSize().width, r.size.height));
    triggerSelectionCalculation();
    triggerStatusAdjust();
}

void TQTableEditorImp::selectColumn() {
    const TQTableCell* cell = anchorCellForSelect();
    if (!cell) return;
    const TQGridRect r = cell->gridRect();
    // A cell was found, so the table exists and can be used without another test. The full height
    // is combined with the anchor's own columns: column 2, one wide, in four rows gives (2, 0, 1,
    // 4).
    selectGridRect(TQGridRectMake(r.origin.x, 0, r.size.width, tableRepresentation(false)->gridSize().height));
    triggerSelectionCalculation();
    triggerStatusAdjust();
}

void TQTableEditorImp::selectAllCells() {
    if (!anchore_ || !end_ || !tableRepresentation(false)) return;
    const TQGridSize size = tableRepresentation(false)->gridSize();
    selectGridRect(TQGridRectMake(0, 0, size.width, size.height));
    triggerSelectionCalculation();
    triggerStatusAdjust();
}

// Unlike anchorCell this ignores the trigger level, so rows and columns can be selected while the
// triggers are disabled.
TQTableCell* TQTableEditorImp::anchorCellForSelect() const {
    if (!anchore_ || !end_) return nullptr;
    const TQEditableTable* table = tableRepresentation(false);
    return table ? table->tableCellWithSpec(anchore_.get()) : nullptr;
}

void TQTableEditorImp::markOffsetAsSelectionEnd(std::uint64_t cellIndex) {
    const TQEditableTable* table = tableRepresentation(false);
    const TQCellSpecRef spec = table ? table->cellSpecForCellIndex(cellIndex) : nullptr;
    if (spec && anchore_ && spec->isEqual(*anchore_)) {
        // The old end becomes the anchor, so a later extension moves the marked cell's side.
        setAnchoreEnd(end_, anchore_);
    } else if (!(spec && end_ && spec->isEqual(*end_))) {
        // Reached for an index without a cell and for a cell that is neither anchor nor end; the
        // selection stays as it is. An index already at the end needs no change and is not logged.
        TQLog_imp(1, QStringLiteral("%1 offset (%2) doesn't represent selection end or start"),
                  QStringLiteral("-[TQTableEditorImp markOffsetAsSelectionEnd:]"), cellIndex);
    }
}

// An index without a cell changes nothing, and extending without an anchor selects the one cell.
void TQTableEditorImp::setSelectionEndExtend(std::uint64_t cellIndex, bool extend) {
    const TQEditableTable* table = tableRepresentation(false);
    TQCellSpecRef spec = table ? table->cellSpecForCellIndex(cellIndex) : nullptr;
    if (!spec) return;
    if (!settingSelection_) return setAnchoreEnd(extend && anchore_ ? anchore_ : spec, spec);
    // A stored selection still waiting for the triggers: its anchor is the one kept, and the new
    // end waits with it.
    TQCellSpecRef anchore;
    // Say the range (2, 3) is waiting, which means anchor index 2 and end index 5. Extending to 7
    // stores the cells at 2 and 7; writing anchore_ and end_ instead would be undone when the
    // waiting range is applied.
    if (!extend)
        anchore = spec;
    else if (const auto* indexes = std::get_if<std::pair<std::uint64_t, std::uint64_t>>(&lastSelectionSpec_.value))
        anchore = table->cellSpecForCellIndex(indexes->first);
    else if (const auto* specs = std::get_if<std::pair<TQCellSpecRef, TQCellSpecRef>>(&lastSelectionSpec_.value))
        anchore = specs->first;
    triggerSettingSelection(TQTableEditorSelectionSpec::withAnchoreEnd(anchore ? anchore : spec, spec));
}

// Looks at the stored request without consuming it. Stored indexes are resolved against the table
// as it is now, and without a table both specs come back null.
std::pair<TQCellSpecRef, TQCellSpecRef> TQTableEditorImp::anchoreEndToCome() const {
    if (!settingSelection_) return {anchore_, end_};
    if (const auto* specs = std::get_if<std::pair<TQCellSpecRef, TQCellSpecRef>>(&lastSelectionSpec_.value))
        return *specs;
    const auto* indexes = std::get_if<std::pair<std::uint64_t, std::uint64_t>>(&lastSelectionSpec_.value);
    const TQEditableTable* table = indexes ? tableRepresentation(false) : nullptr;
    if (!table) return {};
    return {table->cellSpecForCellIndex(indexes->first), table->cellSpecForCellIndex(indexes->second)};
}

// Answers kNotFound when there is no table or no end cell.
std::uint64_t TQTableEditorImp::selectionEnd() const {
    const TQEditableTable* table = tableRepresentation(false);
    const TQCellSpecRef end = anchoreEndToCome().second;
    return table && end ? table->indexOfCellSpec(*end) : kNotFound;
}

std::vector<TQCellSpecRef> TQTableEditorImp::selectionAsAbsoluteSpecs() const {
    return selectionEnumerationAllowed() ? selectedCells() : std::vector<TQCellSpecRef>{};
}

std::vector<TQCellSpecRef> TQTableEditorImp::selectedCells() const {
    const auto [anchore, end] = anchoreEndToCome();
    const TQEditableTable* table = anchore && end ? tableRepresentation(false) : nullptr;
    if (!table) return {};
    std::vector<TQCellSpecRef> specs = table->getSelectionSpecsForStart(*anchore, *end);
    // The table answers relative specs, and each is replaced in its place by its absolute form, so
    // the order is kept.
    for (TQCellSpecRef& spec : specs) spec = absolute(*spec);
    return specs;
}

void TQTableEditorImp::collectGeneralStatisticsInSelection(TQGeneralStatistics* statistics,
                                                           const TQAutotitleSetup* autotitleSetup,
                                                           std::uint64_t options) const {
    if (adapter_)
        adapter_->collectGeneralStatisticsInCells(selectionAsAbsoluteSpecs(), statistics, autotitleSetup, options);
}

void TQTableEditorImp::checkSpellingInSelection() {
    if (!adapter_ || !anchore_ || !end_) return;
    adapter_->checkSpellingInCellsSpellChecker(selectionAsAbsoluteSpecs(),
                                               owner_ ? owner_->spellCheckerForTableEditor(*this) : nullptr);
}

std::vector<const TQRenderedTableCell*>
TQTableEditorImp::renderedCellsForSpecs(const std::vector<TQCellSpecRef>& specs) const {
    std::vector<const TQRenderedTableCell*> cells;
    if (!partContainerProvider()) return cells;
    const TQRenderedTable* table = nullptr;
    std::uint64_t tableAt = kNotFound;
    for (const TQCellSpecRef& spec : specs) {
        // The table is looked up again only when the offset changes. Specs at 120, 120 and 121
        // need two lookups, since another band may lie in another container.
        if (spec->tableOffset() != tableAt || !table) {
            tableAt = spec->tableOffset();
            const TQStrikeContainer* container =
                partContainerProvider()->strikeContainerProviderGetContainerForOffset(tableAt);
            table = container
                        ? dynamic_cast<const TQRenderedTable*>(TQStrikeGlypher(container->strikeAtOffset(tableAt)))
                        : nullptr;
            if (!table) {
                TQLog_imp(1, QStringLiteral("%1 find table"),
                          QStringLiteral("-[TQTableEditorImp renderedCellsForSpecs:]"));
                // One table that is not rendered discards the cells already found, so callers
                // never get part of a selection. A missing cell inside a rendered table is merely
                // skipped below.
                return {};
            }
        }
        const TQRenderedTableCell* cell = table->getCellAtGridPoint(spec->gridRect().origin);
        if (cell && std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.push_back(cell);
    }
    return cells;
}

// ---- palette queries

void TQTableEditorImp::hasEdgesVerticalHorizontal(bool& vertical, bool& horizontal) const {
    // Set before the tests so that the caller gets defined values even when there is no usable
    // selection or only one cell.
    vertical = horizontal = false;
    if (!selectionEnumerationAllowed() || anchore_->isEqualToCellSpec(end_.get())) return;
    tableRepresentation(false)->hasEdgesInSelectionStart(*anchore_, *end_, vertical, horizontal);
}

Ref<const TQCellBorder> TQTableEditorImp::getCellBorders(TQTableBorderSet borders) const {
    if (!selectionEnumerationAllowed()) return nullptr;
    return tableRepresentation(false)->getFirstEdgeInSelectionStart(*anchore_, *end_, borders);
}

double TQTableEditorImp::getCellPadding() const {
    const TQTableCell* cell = anchorCell();
    return cell ? cell->cellPadding() : 0.0;
}

std::int32_t TQTableEditorImp::getCellVerticalAlignment() const {
    const TQTableCell* cell = anchorCell();
    return cell && cell->verticalAlignment() ? cell->verticalAlignment()->value() : 0;
}

Ref<const TQBackgroundColor> TQTableEditorImp::getCellBackgroundColor() const {
    const TQTableCell* cell = anchorCell();
    return cell && cell->backgroundColor() ? cell->backgroundColor() : TQBackgroundColor::clearColor();
}

bool TQTableEditorImp::canMergeCells() const {
    // The left side has to come first: it ensures that anchor and end are set before they are
    // dereferenced.
    return selectionEnumerationAllowed() && tableRepresentation(false)->canMergeCellsFromStart(*anchore_, *end_);
}

// Needs no selection, as the direction belongs to the whole table; without a table it is left to
// right.
const TQParagraphDirection* TQTableEditorImp::getTableDirection() const {
    const TQEditableTable* table = tableRepresentation(false);
    return table ? table->getTableDirection() : TQParagraphDirection::leftToRight();
}

bool TQTableEditorImp::canDeleteCells() const {
    bool fullTable = false;
    return selectionEnumerationAllowed() &&
           tableRepresentation(false)->canDeleteCellsFromStart(*anchore_, *end_, &fullTable);
}

// ---- drawing

void TQTableEditorImp::selectionOwnerRefreshRendering() {
    if (!partContainerProvider() || !adapter_) return;
    const Range run = adapter_->tableDocumentTextRange()->fineRange();
    std::uint64_t offset = run.location;
    while (offset < MaxRange(run)) {
        const TQStrikeContainer* container =
            partContainerProvider()->strikeContainerProviderGetContainerForOffset(offset);
        // A container that does not reach past the offset ends the walk.
        if (!container || MaxRange(container->logicalRange()) <= offset) break;
        // Each step is cut at the nearer end of run and container. For a run from 120 up to 126
        // and containers ending at 123 and 200, the pieces are (120, 3) and (123, 3). The stop is
        // always past the offset, so the loop advances.
        const std::uint64_t stop = std::min(MaxRange(run), MaxRange(container->logicalRange()));
        container->refreshRenderingOfRange({offset, stop - offset});
        offset = stop;
    }
}

void TQTableEditorImp::drawForegroundForObject(const Object& object, TQGraphicsContext* context,
                                               std::uint32_t renderOptions) {
    if (!(renderOptions & kTQRenderOnScreen) || !working_ || !partContainerProvider()) return;
    // The cast gives null for objects that are not strike containers, and nothing is drawn for
    // them.
    const auto* container = dynamic_cast<const TQStrikeContainer*>(&object);
    if (container && partContainerProvider()->isRelevantContainer(*container))
        selection_.drawForegroundForContainer(*container, context);
}

}  // namespace kavrit
