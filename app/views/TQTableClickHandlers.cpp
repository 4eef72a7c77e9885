/*
 * Runs one mouse press on a table from start to finish. TQTableEdgeClick hit-tests the point and,
 * on a column or row line, hands the event to an edge tracker; TQTableCellClick hands a press in a
 * cell to a cell tracker. The trackers know nothing of the document view: the two owner classes
 * here answer their questions about the point under the mouse and carry their results back. Owners
 * and trackers live on the stack and refer to one another, so tracking has to end before the
 * handler returns.
 */
#include "app/views/TQTableClickHandlers.h"

#include "app/views/TQDocumentViewOwner.h"
#include "app/views/TQTextDocumentView.h"

#include "editing/tables/TQTableEdgeTracker.h"
#include "editing/tables/TQTableTracker.h"
#include "editing/tables/TQTableUIClient.h"

#include "editing/multipart/TQMultipartEditor.h"

#include "model/strings/TQSABounderies.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

namespace kavrit {

namespace {

// The document view as the tracker's owner, for one press in a table of one part.
class DocumentViewTableTrackerOwner final : public TQTableTrackerOwner {
public:
    // Dereferences view.owner(), so the caller must have checked it first, as TQTableCellClick
    // does.
    DocumentViewTableTrackerOwner(TQTextDocumentView& view, Ref<const TQDocumentPart> part)
        : view_(view), editor_(view.owner()->multipartEditor()), part_(std::move(part)) {}

    Ref<const TQCellSpec> findTableCellAtWindowPoint(Point windowPoint) override {
        const Ref<const TQDocumentTextRange> at =
            view_.documentLocationAtPoint(view_.convertPointFromWindow(windowPoint), nullptr);
        // Parts are compared by value. A point in a cell of another part gives null, so a drag
        // that began in this part's table does not pick up cells elsewhere.
        if (!at || !at->inTableCell() || !at->documentPart()->isEqual(*part_)) return nullptr;
        return specOfCell(at->tableOffset(), at->cellIndex());
    }

    // The edge of the location under the point when it lies in that cell's text.
    std::optional<TQCharacterEdge> characterEdgeInCellAtWindowPoint(Point windowPoint,
                                                                    const TQCellSpec& cell) override {
        const Ref<const TQDocumentTextRange> at =
            view_.documentLocationAtPoint(view_.convertPointFromWindow(windowPoint), nullptr);
        // A point on an inline element or another non-plain location has no edge between
        // characters to offer.
        if (!at || !at->inTableCell() || at->inlineType() != TQInlineLocationType::Plain) return std::nullopt;
        // The tracker names cells by spec, not by index, so the hit is turned into a spec before
        // the two are compared.
        const Ref<const TQCellSpec> under = specOfCell(at->tableOffset(), at->cellIndex());
        if (!under || !under->isEqualToCellSpec(&cell)) return std::nullopt;
        return at->characterEdge();
    }

    void tableTrackerSwitchToCellEditor(TQTableTracker&, bool toCell, std::uint64_t tableOffset,
                                        std::uint64_t cellIndex) override {
        TQTextLocation location = TQTextLocationMakeTableCell(tableOffset, cellIndex, 0);
        // Leaving the cell selects the table as a whole, named by the first character of its run.
        // With table characters at 40 to 42 and the pressed cell in 41, the location becomes the
        // table at 40. Without a string the given offset serves.
        if (!toCell) {
            const Ref<const AttributedString> text = editor_.stringForDocumentPart(*part_);
            const std::uint64_t first = text ? getTableRangeAtOffset(*text, tableOffset).location : tableOffset;
            location = TQTextLocationMakeByMakingInline(TQInlineLocationType::Table, 0, TQTextLocationMakePlain(first));
        }
        editor_.selectTextLocationRange(TQTextLocationRangeMake(0, location), part_, kTQScrollNone);
    }

    // The absolute spec of a cell of the part's string: its table character and its rectangle.
    Ref<const TQCellSpec> specOfCell(std::uint64_t tableOffset, std::uint64_t cellIndex) const {
        const Ref<const AttributedString> text = editor_.stringForDocumentPart(*part_);
        // The offset must be checked before attributesAtIndex is asked. A character without a
        // table, or an index past the table's cells, gives null too.
        if (!text || tableOffset >= text->length()) return nullptr;
        const auto* table = text->attributesAtIndex(tableOffset)->valueForKey<TQTable>(kInlineTableKey);
        if (!table || cellIndex >= table->cells().size()) return nullptr;
        return TQCellSpec::cellSpecWithTableOffset(tableOffset, table->cells()[cellIndex]->gridRect());
    }

private:
    TQTextDocumentView& view_;
    TQMultipartEditor& editor_;
    Ref<const TQDocumentPart> part_;
};

// The document view as the edge tracker's owner: the results go to the document, into the table
// of the part.
class DocumentViewTableEdgeOwner final : public TQTableEdgeTrackerOwner {
public:
    // The tracker's results carry a table range but no part; this owner adds the part in which
    // that range counts.
    DocumentViewTableEdgeOwner(TQDocumentViewOwner& document, Ref<const TQDocumentPart> part)
        : document_(document), part_(std::move(part)) {}
    void setTableColumnsLeadingSpace(const std::vector<double>& widths, double leadingSpace,
                                     Range tableRange) override {
        document_.setTableColumnsLeadingSpaceTableRangeDocumentPart(widths, leadingSpace, tableRange, *part_);
    }
    void setTableRowHeightIndex(double height, std::uint64_t index, Range tableRange) override {
        document_.setTableRowHeightIndexTableRangeDocumentPart(height, index, tableRange, *part_);
    }

private:
    TQDocumentViewOwner& document_;
    Ref<const TQDocumentPart> part_;
};

}  // namespace

bool TQTableEdgeClick(TQTextDocumentView& view, const TQMouseEvent& event, const TQDocumentTextRange& location) {
    if (!view.owner() || !location.documentPart()) return false;
    const TQTableHitTestResult hit =
        view.hitTestTableAtPoint(view.convertPointFromWindow(event.locationInWindow), location, false);
    // On other parts of the table nothing has been tracked yet, and false leaves the press to the
    // caller.
    if (hit.tablePart != kTQTablePartColumnEdge && hit.tablePart != kTQTablePartRowEdge) return false;
    TQMultipartEditor& editor = view.owner()->multipartEditor();
    const Ref<const AttributedString> text = editor.stringForDocumentPart(*location.documentPart());
    if (!text) return false;
    // The location names one table character, while the run may hold several. With a run at 40 to
    // 42 and a press in the second, tableOffset is 41 and tableRange is {40, 3}.
    const std::uint64_t band = location.tableOffset();
    DocumentViewTableEdgeOwner owner(*view.owner(), location.documentPart());
    TQTableEdgeTracker tracker({.provider = view.containerProviderForDocumentPart(*location.documentPart()),
                                .tableRange = getTableRangeAtOffset(*text, band),
                                .tableOffset = band,
                                .hit = hit,
                                .owner = &owner,
                                .ruler = view.owner()->trackingRulerForDocumentView()});
    // Without a view there is nothing to track in, so the press counts as not handled.
    if (!tracker.view()) return false;
    trackEventWithTracker(event, tracker);
    return true;
}

void TQTableCellClick(TQTextDocumentView& view, const TQMouseEvent& event, const TQDocumentTextRange& location,
                      bool mouseWentUp) {
    if (!view.owner()) return;
    TQMultipartEditor& editor = view.owner()->multipartEditor();
    DocumentViewTableTrackerOwner owner(view, location.documentPart());
    // The spec is read from the part's current string; when the location no longer names a cell,
    // the press is dropped and the selection stays.
    const Ref<const TQCellSpec> cell = owner.specOfCell(location.tableOffset(), location.cellIndex());
    if (!cell) return;
    // Both editors are passed because one press can move between text and whole cells; the owner
    // makes the matching one current through tableTrackerSwitchToCellEditor.
    TQTableTracker tracker({.view = &view,
                            .tableEditor = editor.tableEditor().tableUIClient(),
                            .cellEditor = editor.cellEditor().cellTextEditor(),
                            .initialCellSpec = cell,
                            .cellIndex = location.cellIndex(),
                            .owner = &owner});
    tracker.trackMouseInTable(event, mouseWentUp);
}

}  // namespace kavrit
