#pragma once
// The protocols between the multipart editor and its two table part editors: what the table
// editor (a selection of whole cells) and the table cell editor (the text of one cell) ask of
// their owner (TQTableEditorOwner), and what their owner drives them with (TQTablePartEditor,
// TQTableCellPartEditor) on top of the part-editor protocols.
//
// Main thread only.

#include "editing/TQAttributesEditor.h"
#include "editing/TQCommandIds.h"
#include "editing/TQEditorProtocols.h"
#include "editing/TQTextEditor.h"

#include "model/content/TQTable.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQString.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kavrit {

class TQAutotitleSetup;
struct TQGeneralStatistics;
class TQColorValue;
class TQNoteStreamContainer;
class TQPasteboard;
class TQSpellCheckerService;
class TQStrikeContainerProvider;
class TQStyle;
class TQStyleEnvironment;
class TQStyleSet;
class TQTableUIClient;
class TQTextVariableProvider;
class TQTrackChangesInfoProvider;
class TQXRefMap;

class TQTableEditorOwner {
public:
    virtual ~TQTableEditorOwner() = default;

    virtual TQAutotitleSetup* autotitleSetup() = 0;
    virtual TQNoteStreamContainer* getNoteStreamContainer() = 0;
    virtual TQTextVariableProvider* getTextVariableProvider() = 0;
    // Structure and borders of the cells; the sender is the asking editor.
    virtual void splitCellHorizontallySender(const TQCellSpec& cell, bool horizontally, TQCurrentEditor& sender) = 0;
    virtual void setDirectionForCellSender(bool rightToLeft, const TQCellSpec& cell, TQCurrentEditor& sender) = 0;
    virtual void addRowToTableWithCellSender(const TQCellSpec& cell, TQCurrentEditor& sender) = 0;
    virtual void addColumnToTableWithCellSender(const TQCellSpec& cell, TQCurrentEditor& sender) = 0;
    virtual void setCellBorderTypeSelectedBordersCellSpec(std::int32_t type, std::uint32_t borders,
                                                          const TQCellSpec& cell) = 0;
    virtual void setCellBorderWidthSelectedBordersCellSpec(double width, std::uint32_t borders,
                                                           const TQCellSpec& cell) = 0;
    virtual void setCellBorderColorSelectedBordersCellSpec(const TQColorValue* color, std::uint32_t borders,
                                                           const TQCellSpec& cell) = 0;
    virtual void deleteAllMyCells(TQCurrentEditor& sender) = 0;
    virtual void adjustForTableEditorStatus(TQCurrentEditor& editor) = 0;
    virtual void selectRowForCell(const TQCellSpec& cell) = 0;
    virtual void selectColumnForCell(const TQCellSpec& cell) = 0;
    virtual void selectAllForCell(const TQCellSpec& cell) = 0;
    virtual bool pasteFromPasteboardForCell(TQPasteboard& pasteboard, const TQCellSpec& cell) = 0;
    virtual TQStyleSet* styleSet() = 0;
    virtual TQStyleEnvironment* styleEnvironment() = 0;
    virtual const TQXRefMap* getReferenceResolver() = 0;
    virtual TQTrackChangesInfoProvider* trackChangesInfoProvider() = 0;
    // Before every edit.
    virtual void willPerformEdit() = 0;
    virtual bool editingEnabled() = 0;
    virtual void showLockedStyleSetAlertForTableEditor(TQCurrentEditor& editor) = 0;
    virtual bool editStyleStyleSetForTableEditor(TQStyle& style, TQStyleSet& styleSet, TQCurrentEditor& editor) = 0;
    virtual TQSpellCheckerService* spellCheckerForTableEditor(TQCurrentEditor& editor) = 0;
    virtual bool expandStoryPointsInlineForTableEditor(TQCurrentEditor& editor) = 0;
    // The rendered containers of the part that holds the table now (they are remade with every
    // layout); null for none.
    virtual const TQStrikeContainerProvider* partContainerProviderForTableEditor(const TQCurrentEditor&) {
        return nullptr;
    }
};

// What the table editor edits: one table character of a part's text.
class TQTableEditorModel {
public:
    virtual ~TQTableEditorModel() = default;
    // The table's location with its fine range over the whole table run.
    virtual const Ref<const TQDocumentTextRange>& tableDocumentTextRange() const = 0;
    virtual TQString& ownerString() const = 0;
};

// The part editor of a selection of whole cells. Its selection (selectedRange) is its own: the
// cells selected. It keeps section and page attribute editors under their keys and is its own
// character and paragraph editor over the selected cells.
class TQTablePartEditor : public TQCurrentEditor, public TQBackgroundDrawer {
public:
    // Null model and provider: the table is taken away.
    virtual void setModelPartContainerProvider(TQTableEditorModel* model,
                                               const TQStrikeContainerProvider* partContainerProvider) = 0;
    virtual void setAttributeEditor(Ref<TQAttributesEditor> editor, const QString& key) = 0;
    virtual TQAttributesEditor* attributesEditorForKey(const QString& key) const = 0;
    // The attribute editors through which palettes change the selected cells' text.
    virtual TQAttributesEditor* cellsCharacterEditor() const = 0;
    virtual TQAttributesEditor* cellsParagraphEditor() const = 0;
    // The selection and structure commands (null for an editor without them).
    virtual TQTableUIClient* tableUIClient() { return nullptr; }
    // The index in the table of the end cell, the one the selection's end moves from (kNotFound
    // without one); by default the end of the selected range.
    virtual std::uint64_t selectionEnd() const { return MaxRange(selectedRange()); }
    // The selected cells, absolute, by rows from the first, also while the triggers are disabled
    // (a batch of keys); empty without a selection.
    virtual std::vector<Ref<const TQCellSpec>> selectedCells() const { return {}; }
    // The cell at the index made the selection's end: with extend the anchor cell stays, else the
    // cell is selected alone. By default a range from the selected range's start.
    virtual void setSelectionEndExtend(std::uint64_t cellIndex, bool extend) {
        const std::uint64_t anchor = extend ? selectedRange().location : cellIndex;
        setSelectedRange({std::min(anchor, cellIndex), std::max(anchor, cellIndex) - std::min(anchor, cellIndex)});
    }
    // Copied cells, model text or plain text into the selected cells; false when nothing was pasted.
    virtual bool pasteFromPasteboard(TQPasteboard&, bool /*select*/) { return false; }
    // Whether pasteFromPasteboard would read a type the pasteboard holds, by its types alone.
    virtual bool canPasteFromPasteboard(const TQPasteboard&) const { return false; }
    // The menu actions the editor answers, their validation, and performing one (false for an
    // action it does not answer).
    virtual bool respondsToAction(TQCommandId) const { return false; }
    virtual bool validateAction(TQCommandId) const { return true; }
    virtual bool performAction(TQCommandId) { return false; }
    // Statistics and spelling over the selected cells (nothing for an editor without cells).
    virtual void collectGeneralStatisticsInSelection(TQGeneralStatistics*, const TQAutotitleSetup*,
                                                     std::uint64_t /*options*/) const {}
    virtual void checkSpellingInSelection() {}
};

// What the table cell editor edits: the text of one cell, written back into its table.
class TQTableCellModel : public TQStringModelProvider {
public:
    // The cell, absolute in the part's text.
    virtual Ref<const TQCellSpec> cellSpec() const = 0;
    // The cell's location (a plain location in the cell) in its part.
    virtual const Ref<const TQDocumentTextRange>& tableCellLocation() const = 0;
    // The cell now; null when the location names none.
    virtual const TQTableCell* cell() const { return nullptr; }
    virtual bool tableIsRTL() const { return false; }
    // A change of the cell's own properties (padding, alignment, background): the cell to change,
    // written back by endCellModification; null when there is none.
    virtual TQTableCell* startCellModification() { return nullptr; }
    virtual void endCellModification() {}
};

// The part editor of the text of one table cell: a text editor whose owner is also asked the
// table commands.
class TQTableCellPartEditor : public TQCurrentEditor, public TQBackgroundDrawer {
public:
    virtual void setStringModelProvider(TQStringModelProvider* provider, const TQTextEditorStringOptions& options) = 0;
    // Null owner and model: the cell is taken away.
    virtual void setTableOwnerCellStringModel(TQTableEditorOwner* owner, TQTableCellModel* cell,
                                              bool allowAutotitles) = 0;
    virtual void adaptToNewString() = 0;
    virtual void setAttributeEditor(Ref<TQAttributesEditor> editor, const QString& key) = 0;
    virtual TQAttributesEditor* attributesEditorForKey(const QString& key) const = 0;
    virtual bool canCut() const = 0;
    // The text editor of the cell (null for an editor without one).
    virtual TQTextEditor* cellTextEditor() { return nullptr; }
    virtual TQTableUIClient* tableUIClient() { return nullptr; }
    // What may stay of text pasted into the cell (no table; autotitles only where allowed).
    virtual void filterPastedText(AttributedString&) {}
    // Pastes into the cell; by default through the cell's text editor.
    virtual bool pasteFromPasteboard(TQPasteboard& pasteboard, bool select);
    // Whether pasteFromPasteboard would read a type the pasteboard holds, by its types alone; by
    // default the cell's text editor's answer.
    virtual bool canPasteFromPasteboard(const TQPasteboard& pasteboard);
};

}  // namespace kavrit
