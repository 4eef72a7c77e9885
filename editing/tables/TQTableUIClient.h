#pragma once
// The table palette's view of the editor in front: a selection of whole cells (the table editor)
// or the text of one cell (the table cell editor) answers the same calls, the queries that fill
// the palette and the commands its controls send. The palette itself registers and adjusts
// through the TQTableUIManager that start-up binds (TQTableUIManagerHook); without a binding the
// editors tell nobody.
//
// Main thread only.

#include "editing/tables/TQEditableTable.h"

#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQCellBorder.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include "platform/foundation/Hook.h"

#include <cstdint>

namespace kavrit {

class TQColorValue;

// The border edges the palette chooses, packed into the word the owners pass on (one bit a
// flag, in the order of TQTableBorderSet).
struct TQSelectedBorders {
    enum : std::uint32_t {
        Top = 1u << 0,
        Bottom = 1u << 1,
        Left = 1u << 2,
        Right = 1u << 3,
        Horizontal = 1u << 4,
        Vertical = 1u << 5,
        DiagonalLTR = 1u << 6,
        DiagonalRTL = 1u << 7,
    };
    static std::uint32_t pack(const TQTableBorderSet& set) {
        return (set.top ? Top : 0u) | (set.bottom ? Bottom : 0u) | (set.left ? Left : 0u) | (set.right ? Right : 0u) |
               (set.horizontal ? Horizontal : 0u) | (set.vertical ? Vertical : 0u) |
               (set.diagonalLTR ? DiagonalLTR : 0u) | (set.diagonalRTL ? DiagonalRTL : 0u);
    }
    static TQTableBorderSet unpack(std::uint32_t bits) {
        return {.top = (bits & Top) != 0,
                .bottom = (bits & Bottom) != 0,
                .left = (bits & Left) != 0,
                .right = (bits & Right) != 0,
                .horizontal = (bits & Horizontal) != 0,
                .vertical = (bits & Vertical) != 0,
                .diagonalLTR = (bits & DiagonalLTR) != 0,
                .diagonalRTL = (bits & DiagonalRTL) != 0};
    }
};

// Cell specs in and out are absolute (their table offset is an offset in the part's text).
class TQTableUIClient {
public:
    virtual ~TQTableUIClient() = default;

    virtual void userClickedCell(const TQCellSpec& cell) = 0;
    virtual void userDraggedToCell(const TQCellSpec* cell) = 0;
    virtual void selectAllCellsStaringFrom(const TQCellSpec& cell) = 0;

    virtual void hasEdgesVerticalHorizontal(bool& vertical, bool& horizontal) const = 0;
    virtual Ref<const TQCellBorder> getCellBorders(TQTableBorderSet borders) const = 0;
    virtual double getCellPadding() const = 0;
    // 0 top, 1 middle, 2 bottom, 3 justify.
    virtual std::int32_t getCellVerticalAlignment() const = 0;
    virtual Ref<const TQBackgroundColor> getCellBackgroundColor() const = 0;
    virtual bool canMergeCells() const = 0;
    virtual bool canSplitCellsHorizontally() const = 0;
    virtual bool canSplitCellsVertically() const = 0;
    virtual const TQParagraphDirection* getTableDirection() const = 0;
    virtual bool canDeleteCells() const = 0;
    virtual bool canEqualizeCells() const = 0;

    virtual void setCellBorderTypeSelectedBorders(std::int32_t type, TQTableBorderSet borders) = 0;
    virtual void setCellBorderWidthSelectedBorders(double width, TQTableBorderSet borders) = 0;
    virtual void setCellBorderColorSelectedBorders(Ref<const TQColorValue> color, TQTableBorderSet borders) = 0;
    virtual void setCellPadding(double padding) = 0;
    virtual void setCellVerticalAlignment(std::int32_t alignment) = 0;
    virtual void setBackgroundColor(Ref<const TQBackgroundColor> color) = 0;

    virtual void mergeCells(bool mergeContents) = 0;
    virtual void splitCellsHorizontally() = 0;
    virtual void splitCellsVertically() = 0;
    virtual void setTableDirection(const TQParagraphDirection* direction) = 0;
    virtual void deleteSelectedCells() = 0;
    virtual void equalizeCells() = 0;
    virtual void addRow() = 0;
    virtual void addColumn() = 0;
    virtual void deleteSelectedCellsContent() = 0;

    virtual void selectRow() = 0;
    virtual void selectColumn() = 0;
    virtual void selectAllCells() = 0;
};

// The table palette as its clients see it.
class TQTableUIManager {
public:
    virtual ~TQTableUIManager() = default;
    virtual void registerFrontTableUIClient(TQTableUIClient* client) = 0;
    // A client that is not the front client is ignored.
    virtual void resignFrontTableUIClient(TQTableUIClient& client) = 0;
    virtual void adjustForTableUIClient(TQTableUIClient& client) = 0;
};

Hook<TQTableUIManager*>& TQTableUIManagerHook();

}  // namespace kavrit
