#pragma once
// Tables in model text. A table is a run of table characters (U+F400), each carrying one row
// group (TQTable) under kInlineTableKey: a band of consecutive rows that no cell crosses. The row
// groups of one table share its identification, its column widths, leading space and direction and
// its bleeds; neighbouring row groups of one identification form one table.
//
// A row group's cells (TQTableCell) cover its grid exactly once, stand in the order of the first
// grid point each covers (row by row, then by column) and are at least one grid cell large; a row
// group breaking that is refused. A cell holds its own model text (ending with the end-of-text
// character), its grid rectangle and its drawing values.
//
// The model part of a row group never changes after it is made. The rendering caches of row
// groups and cells are filled and read by the render tree and cleared when a cell's values change;
// they are guarded, so copies of a text may be read on other threads. Operations that edit a
// cell's text put a copy of the row group in the text first and change the copy's cells.

#include "model/content/TQCellVerticalAlignment.h"
#include "model/content/TQInlineElement.h"
#include "model/content/TQTableGrid.h"

#include "model/styles/TQStyle.h"
#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQCellBorder.h"
#include "model/vocabulary/TQTextLocation.h"

#include "base/TQValueTypes.h"
#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Hook.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kavrit {

class TQTypedStreamUnarchiver;

// The last rendering of a row group or a cell and what it was made for. The rendering is the
// render tree's own object.
struct TQRenderingCacheEntry {
    static constexpr std::uint64_t kNoChangeCount = std::numeric_limits<std::uint64_t>::max();
    ObjectRef rendering;
    double width = -1;
    std::uint64_t variableProviderChangeCount = kNoChangeCount;
    QString pageNumberString;
    QString totalPageNumberString;
};

// What the model asks of a cached rendering of a cell (the render tree's cells adopt it).
class TQCachedCellRendering {
public:
    virtual ~TQCachedCellRendering() = default;
    virtual void clearSpellingMarksRendering() const = 0;
};

// Eight bytes until something is cached: every cell of a long table holds one. The entry is
// guarded by one of a few locks shared by all caches.
class TQRenderingCache {
public:
    TQRenderingCacheEntry entry() const;
    void set(TQRenderingCacheEntry entry) const;
    // No rendering, width -1, all bits of the change count set.
    void clear() const;

private:
    std::mutex& lock() const;

    mutable std::unique_ptr<TQRenderingCacheEntry> entry_;
};

// The grid rectangle as the attributes "x", "y", "w", "h" of the element being written.
void TQGridRectXMLEncode(TQXMLEncoder& coder, TQGridRect rect);
// From the integer values of "x", "y", "w", "h"; a missing one counts 0.
TQGridRect TQGridRectFromDictionary(const Dictionary* attributes);
// The one shared builder of an element holding a grid rectangle (its attributes).
Ref<TQXMLObjectBuilding> TQGridRectDictionaryBuilder();

class TQTableCell : public Object, public TQStyleHolding, public TQXMLCoding {
public:
    // Keeps a mutable copy of the contents; cleanupContents removes every page attribute from it.
    TQTableCell(TQGridRect gridRect, const AttributedString& contents, const TQCellVerticalAlignment* verticalAlignment,
                double cellPadding, Ref<const TQBackgroundColor> backgroundColor, Ref<const TQCellBorder> topLine,
                Ref<const TQCellBorder> bottomLine, Ref<const TQCellBorder> leadingLine,
                Ref<const TQCellBorder> trailingLine, Ref<const TQCellBorder> ascendingDiagonal,
                Ref<const TQCellBorder> descendingDiagonal, bool cleanupContents = true);
    // A cell of the contents with the usual drawing values: top alignment, padding 2, the clear
    // background, solid black borders of width 1, no diagonals.
    static Ref<TQTableCell> cellWithGridRect(TQGridRect gridRect, const AttributedString& contents);
    // The same, taking the string itself as the cell's contents (nothing removed).
    TQTableCell(TQGridRect gridRect, Ref<AttributedString> contentsNoCopy);
    // The same values (contents copied as they are) and the same rendering cache.
    Ref<TQTableCell> copy() const;

    TQGridRect gridRect() const { return gridRect_; }
    // The cell's model text; callers that change it in place use willChangeContents.
    Ref<AttributedString> contents() const { return contents_; }
    const TQCellVerticalAlignment* verticalAlignment() const { return drawing_->verticalAlignment; }
    double cellPadding() const { return drawing_->cellPadding; }
    const Ref<const TQBackgroundColor>& backgroundColor() const { return drawing_->backgroundColor; }
    const Ref<const TQCellBorder>& topLine() const { return drawing_->topLine; }
    const Ref<const TQCellBorder>& bottomLine() const { return drawing_->bottomLine; }
    const Ref<const TQCellBorder>& leadingLine() const { return drawing_->leadingLine; }
    const Ref<const TQCellBorder>& trailingLine() const { return drawing_->trailingLine; }
    const Ref<const TQCellBorder>& ascendingDiagonal() const { return drawing_->ascendingDiagonal; }
    const Ref<const TQCellBorder>& descendingDiagonal() const { return drawing_->descendingDiagonal; }

    // Setters of fresh copies: a value equal to the current one changes nothing; any other clears
    // the rendering cache first.
    void setGridRect(TQGridRect gridRect);
    void setVerticalAlignment(const TQCellVerticalAlignment* verticalAlignment);
    void setCellPadding(double cellPadding);
    void setBackgroundColor(Ref<const TQBackgroundColor> backgroundColor);
    void setTopLine(Ref<const TQCellBorder> line);
    void setBottomLine(Ref<const TQCellBorder> line);
    void setLeadingLine(Ref<const TQCellBorder> line);
    void setTrailingLine(Ref<const TQCellBorder> line);
    void setAscendingDiagonal(Ref<const TQCellBorder> line);
    void setDescendingDiagonal(Ref<const TQCellBorder> line);
    // Clears the cache and takes a copy of the text without its page attributes.
    void setContents(const AttributedString& contents);

    // The contents for a change in place, after clearing the cache.
    Ref<AttributedString> willChangeContents() const;
    // The contents for a change in place, the cache left alone.
    Ref<AttributedString> tableCellSkankyGetMutableAttributedString() const { return contents_; }
    Ref<AttributedString> skankyGetMutableAttributedString() const { return contents_; }

    // The render tree's cache.
    const TQRenderingCache& renderingCache() const { return cache_; }
    void setRenderingCache(ObjectRef rendering, double originalWidth, std::uint64_t variableProviderChangeCount,
                           QString pageNumberString, QString totalPageNumberString) const;
    // Virtual for the render tree's notice and the tests' counting.
    virtual void clearCache() const { cache_.clear(); }
    // Drops the spelling marks of the cached rendering (a TQCachedCellRendering); the rendering
    // stays cached. Nothing without one.
    virtual void removeSpellingMarkRenderingFromCache() const;

    // How far the lines reach beyond each edge: the largest of 0 and the bleeds of the edge's line
    // and the two lines meeting it.
    double calculateTopBleed() const;
    double calculateBottomBleed() const;
    double calculateLeadBleed() const;
    double calculateTrailBleed() const;

    // The styles of the contents, without pages and sections.
    void addRelatedStylesToStyleSet(TQStyleSet& styleSet) const override;
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;
    QString className() const override { return QStringLiteral("TQTableCell"); }
    // "<address>: grid:<rect>, <contents>".
    QString description() const override;

    // Children "grid-rect", "contents" (model text, flags 2) and "attributes" (the pooled
    // "cell-attributes" of the drawing values, when the document format has bound their maker).
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Missing drawing values read as nothing, a missing padding as 0.
    static Ref<const TQTableCell> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // Legacy archives, by the class version: the grid rectangle, contents, alignment, background
    // (a colour before version 2: white is the clear background), six lines and padding; the
    // contents are upgraded as a cell text of that version.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

    // The pooled object the drawing values are written as (the document format's
    // "cell-attributes" collection); without one the cell writes no "attributes".
    using AttributesCollectionMaker = std::function<ObjectRef(const Dictionary& drawingValues)>;
    static void setAttributesCollectionMaker(AttributesCollectionMaker maker);
    static Hook<AttributesCollectionMaker>& attributesCollectionMakerHook();
    // The drawing values as the cell writes them: "vertical-alignment", "padding",
    // "background-color", "top-border", "bottom-border", "leading-border", "trailing-border",
    // "ascending-diagonal", "descending-diagonal" (absent values left out).
    Ref<const Dictionary> drawingValues() const;

private:
    // The nine drawing values, never changed once made: cells made one after another with equal
    // values share one (the cells of a long table mostly have the same), and a setter gives its
    // cell a changed copy.
    struct DrawingValues final : Object {
        const TQCellVerticalAlignment* verticalAlignment = nullptr;
        double cellPadding = 0;
        Ref<const TQBackgroundColor> backgroundColor;
        Ref<const TQCellBorder> topLine, bottomLine, leadingLine, trailingLine, ascendingDiagonal, descendingDiagonal;
        bool isSameAs(const DrawingValues& other) const;
    };
    // The values of the cell made last on this thread when they are the same, else the new ones.
    static Ref<const DrawingValues> shared(Ref<DrawingValues> values);
    template <class Change>
    void changeDrawing(Change&& change);

    TQGridRect gridRect_;
    Ref<AttributedString> contents_;
    Ref<const DrawingValues> drawing_;
    TQRenderingCache cache_;
};

class TQTable : public TQInlineElement, public TQStyleHolding {
public:
    // Keeps the cells (shared) and a copy of the grid. Cells breaking the invariants above raise
    // kInvalidArgumentException naming the fault.
    TQTable(std::vector<Ref<const TQTableCell>> cells, const TQTableGrid& grid, double leadingBleed,
            double trailingBleed, std::uint64_t identification);
    // The same, sharing the grid, which nobody changes any more: the row groups of a long table
    // read from a file then hold one grid.
    TQTable(std::vector<Ref<const TQTableCell>> cells, Ref<const TQTableGrid> sharedGrid, double leadingBleed,
            double trailingBleed, std::uint64_t identification);

    // Why the cells cannot be a row group of the grid; empty when they can.
    static QString rowGroupFault(const std::vector<Ref<const TQTableCell>>& cells, const TQTableGrid& grid);

    // A new identification: a process-wide atomic counter seeded with the seconds since 1 January
    // 2001 and kept above every identification read from a file; the first is the seed plus 1.
    static std::uint64_t getUniqueIdentification();
    // The identification of a row group read from a file: the stored one (the counter then stays
    // above it), or a new one when unique objects are wanted (pasted copies never join).
    static std::uint64_t identificationForReading(std::uint64_t stored, bool wantsUniqueObjects);

    const std::vector<Ref<const TQTableCell>>& cells() const { return cells_; }
    const Ref<const TQTableGrid>& grid() const { return grid_; }
    std::uint64_t identification() const { return identification_; }
    double leadingBleed() const { return leadingBleed_; }
    double trailingBleed() const { return trailingBleed_; }

    // The first cell holding the point; null when none does.
    Ref<const TQTableCell> getCellAtGridPoint(TQGridPoint point) const;
    // The cell at the location's cell index (cellIndex in a cell, offsetInsideInline for a table
    // location); any other location raises kInternalInconsistencyException, an index past the
    // cells kRangeException.
    Ref<const TQTableCell> cellAtTextLocation(TQTextLocation location) const;
    // {last cell, its contents' length}.
    TQTableCellLocation lastTableTextLocation() const;
    // The first match from the location, literal (case ignored unless caseSensitive); cell index
    // kNotFound without one.
    TQTableCellLocation searchString(const QString& string, TQTableCellLocation location, bool searchBack,
                                     bool caseSensitive) const;

    // One row: the table's character under kInlineTableKey with the surrounding attributes less
    // the inline ones.
    Ref<AttributedString> modelString(const Dictionary& surroundingAttributes) const override;
    void addRelatedStylesToStyleSet(TQStyleSet& styleSet) const override;
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;
    QString className() const override { return QStringLiteral("TQTable"); }
    QString description() const override;

    // Copies of every cell, a copy of the grid, the same bleeds and identification, no rendering.
    Ref<TQTable> copy() const;

    const TQRenderingCache& renderingCache() const { return cache_; }
    void clearRenderingCache() const { cache_.clear(); }
    // clearRenderingCache, and with alsoCells every cell's clearCache.
    virtual void clearCache(bool alsoCells) const;
    // clearRenderingCache and the clearCache of the cell at the index (none past the cells): a
    // cross-reference target inside that cell changed.
    void flushCacheForCellAtIndex(std::uint64_t index) const;
    // Legacy archives: cells, grid, the bleeds ("f") and the identification ("I").
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

private:
    std::vector<Ref<const TQTableCell>> cells_;
    Ref<const TQTableGrid> grid_;
    double leadingBleed_;
    double trailingBleed_;
    std::uint64_t identification_;
    TQRenderingCache cache_;
};

// Names one cell to the editors: the offset of the table character it is counted from and its
// block in that row group's grid.
class TQCellSpec final : public Object {
public:
    TQCellSpec(std::uint64_t tableOffset, TQGridRect gridRect) : tableOffset_(tableOffset), gridRect_(gridRect) {}
    static Ref<const TQCellSpec> cellSpecWithTableOffset(std::uint64_t tableOffset, TQGridRect gridRect) {
        return makeRef<TQCellSpec>(tableOffset, gridRect);
    }
    std::uint64_t tableOffset() const { return tableOffset_; }
    TQGridRect gridRect() const { return gridRect_; }
    Ref<const TQCellSpec> cellSpecByAdditingTableOffset(std::uint64_t n) const;
    Ref<const TQCellSpec> cellSpecBySubtractingTableOffset(std::uint64_t n) const;
    Ref<const TQCellSpec> cellSpecWithOffset(std::uint64_t n) const;
    bool isEqualToCellSpec(const TQCellSpec* other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQCellSpec"); }
    QString description() const override;

private:
    std::uint64_t tableOffset_;
    TQGridRect gridRect_;
};

// The location in the string of the cell an absolute spec names: its band's table character and
// the index of the cell at the cell's origin in that band, at the cell's start; none when there is
// no such band or cell.
std::optional<TQTextLocation> TQTableCellLocationForCellSpec(const AttributedString& string, const TQCellSpec& cell);

// Whether the table whose first table character stands at tableStart runs right to left: its
// first row group's grid answers for the whole table, as the table editors take it; false where
// no table character stands there.
bool TQTableIsRTLAtOffset(const AttributedString& string, std::uint64_t tableStart);

// A table as the editors hold it: all its rows in one grid. Cut into row groups, each row group
// runs from its first row r to the smallest row boundary no cell crosses; its cells are copies
// moved up by r.
struct TQTableRowGroupParts {
    std::vector<Ref<const TQTableCell>> cells;
    Ref<const TQTableGrid> grid;
    double leadingBleed = 0;
    double trailingBleed = 0;
    std::uint64_t identification = 0;
};
// Cuts a whole table into its row groups (the cells must satisfy the invariants over the grid).
std::vector<Ref<const TQTable>> TQTableRowGroupsByDecomposing(const TQTableRowGroupParts& table);
// Joins consecutive row groups of one identification back into one table: the first grid set,
// the others' rows added, cells copied and moved down; differing identifications or columns
// raise kInvalidArgumentException.
TQTableRowGroupParts TQTableByJoiningRowGroups(const std::vector<Ref<const TQTable>>& rowGroups);

}  // namespace kavrit
