#pragma once
// A laid-out band of a table (TQRenderedTable) and its cells (TQRenderedTableCell). The band is
// the glypher of the one glyph that stands for it in its line: its glyph box (origin on the
// baseline, as wide as the frame) holds the grid at gridOrigin, and grid coordinates have their
// origin at the grid's lower-left corner, y up. Drawing: every cell's background and text, then
// every cell's borders and diagonals, so borders always lie over the contents. Hit tests answer
// a cell, a vertical cell edge (within 3 points) or a cell's bottom edge (within 5 points); the
// band also adds the cursor zones of its leading space, column and row edges, runs the pass after
// layout and the PDF set-up for its cells, and is their rendering container.
//
// A cell is a strike box of its line chunks stacked in a vertical cluster inside its paddings,
// aligned top, middle, bottom or justified (the lines of the chunks after the first spread over
// the room), with its background and its six borders by side on the page (left and right already
// resolved for the grid's direction). A border draws one stroke of its type, width and colour
// (read from its colour value; black without one); type 0 draws only the blue guide on screen
// with the invisible-table-lines view option, never for diagonals.
//
// Failures: a cell asked for its transform without a container logs "%s called while container
// == nil" (level 1) and answers the all-zero transform; a point that finds no cell is a miss
// (part 0; constrained, part 1 without a cell). Threads: a band is built by one thread, then only
// read; it may be cached in the table model and reused by later layouts, one at a time (the
// rendering container is a back link each layout sets).

#include "layout/TQLineChunk.h"
#include "layout/TQNoteState.h"
#include "layout/TQPostRenderingMaps.h"
#include "layout/TQTableLineStrike.h"

#include "strikes/TQStrikeBox.h"
#include "strikes/TQStrikeContainer.h"

#include "model/content/TQTable.h"
#include "model/content/TQTableGrid.h"
#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQCellBorder.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace kavrit {

// The line feature bits the pass after layout needs, and those PDF anchors and links need.
inline constexpr std::uint32_t kTQTablePostRenderingPassFlags = 0x81800;
inline constexpr std::uint32_t kTQTablePDFAnchorFlags = 0x150800;

// One border from start to end: a stroke of its type, width and colour; nothing for null.
void TQCellBorderDrawInContext(const TQCellBorder* border, TQGraphicsContext* context, Point start, Point end,
                               bool onScreen, std::uint32_t documentViewOptions);

struct TQRenderedTableCellSpec {
    TQGridRect gridRect{};
    TQLineChunks lineChunks;
    TQLineNotes cellNotes;
    Ref<const TQBackgroundColor> backgroundColor;
    Ref<const TQCellBorder> topLine, bottomLine, leftLine, rightLine;
    Ref<const TQCellBorder> rtlDiagonal;  // upper-left to lower-right
    Ref<const TQCellBorder> ltrDiagonal;  // lower-left to upper-right
    double strikeHeight = 0;              // vertical advance of the laid-out text
    double topPadding = 0, bottomPadding = 0, leftPadding = 0, rightPadding = 0;
    int verticalAlignment = 0;  // TQCellVerticalAlignment values: top, middle, bottom, justify
    std::uint32_t cellLineFeatureFlags = 0;
};

class TQRenderedTableCell final : public TQStrikeBox, public TQCachedCellRendering {
public:
    // The box (its height the text's plus the top and bottom padding) without text; layout (or
    // setCellHeight) sets the text.
    TQRenderedTableCell(Rect box, TQRenderedTableCellSpec spec);

    // The rendered table; not retained.
    void setContainer(const TQRenderingContainer* container) { container_ = container; }
    const TQRenderingContainer* container() const { return container_; }

    TQGridRect gridRect() const { return spec_.gridRect; }
    const TQLineChunks& lineChunks() const { return spec_.lineChunks; }
    const TQRenderedTableCellSpec& spec() const { return spec_; }
    double minimalHeight() const { return cellContentHeight_; }
    double nominalStrikeHeight() const { return spec_.strikeHeight; }
    bool didLayout() const { return didLayout_; }
    const TQLineNotes& cellNotes() const { return spec_.cellNotes; }
    std::uint32_t cellLineFeatureFlags() const { return spec_.cellLineFeatureFlags; }
    Size boxSize() const { return box().size; }

    // Sets the box height and lays the text out again when the height changed or the text was
    // never laid out; then moves the box to the origin.
    void setCellHeight(double height, Point origin);
    void stretchToFitHeight(double height) { setBoxHeight(height); }
    // The chunks' lines stacked in the box, placed by the alignment; wrappable inlines flipped.
    void layout();
    // Every wrappable inline's origin y becomes height - (y + its height).
    void flipWrappableInlinesForHeight(double height);

    // rect in the band's grid coordinates.
    void renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                      TQRenderingDelegate* delegate) const override;
    // The six borders, in the box.
    void drawFrameInContext(TQGraphicsContext* context, bool onScreen, std::uint32_t documentViewOptions) const;
    // The text's zones, then the trailing edge's column zone and the bottom's row zone.
    void addCellViewFeatureZones(TQViewFeatureZoneList& zones, Point translation, bool rtl,
                                 TQRenderingDelegate* delegate) const;
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const override;
    void performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                  TQStoryPointMapRecording* storyPointMap) const;
    void clearSpellingMarksRendering() const override { TQStrikeBox::clearSpellingMarksRendering(); }

    AffineTransform fetchTransformAndView(TQRenderingView** view) const override;
    std::uint64_t pageIndex() const override;

    QString className() const override { return QStringLiteral("TQRenderedTableCell"); }

private:
    TQRenderedTableCellSpec spec_;
    const TQRenderingContainer* container_ = nullptr;
    double cellContentHeight_;
    bool didLayout_ = false;
};

struct TQRenderedTableSpec {
    std::vector<Ref<TQRenderedTableCell>> cells;  // in the band's cell order
    Ref<TQTableGrid> grid;                        // fitted to the frame width (the band's own copy)
    Size size{};
    Point gridOrigin{};
    double leadingBleed = 0;
    double trailingBleed = 0;
    bool firstInTable = false;
    bool lastInTable = false;
    std::uint32_t tableLineFeatureFlags = 0;
    std::uint64_t identification = 0;
};

class TQRenderedTable final : public TQGlypher,
                              public TQRenderingContainer,
                              public TQRenderGlypherKindSource,
                              public TQRenderedTableGlypher,
                              public TQTableBandGlyphing {
public:
    // The band becomes the container of every cell.
    explicit TQRenderedTable(TQRenderedTableSpec spec);
    ~TQRenderedTable() override;

    const std::vector<Ref<TQRenderedTableCell>>& cells() const { return spec_.cells; }
    const TQTableGrid& grid() const { return *spec_.grid; }
    Size size() const { return spec_.size; }
    double leadingBleed() const { return spec_.leadingBleed; }
    double trailingBleed() const { return spec_.trailingBleed; }
    std::uint64_t identification() const { return spec_.identification; }
    Point addGridOrigin(Point p) const { return {p.x + spec_.gridOrigin.x, p.y + spec_.gridOrigin.y}; }
    Point subGridOrigin(Point p) const { return {p.x - spec_.gridOrigin.x, p.y - spec_.gridOrigin.y}; }
    // The first cell whose grid rect holds the point; null for none.
    const TQRenderedTableCell* getCellAtGridPoint(TQGridPoint point) const;
    // The cell at the location's cell index; null past the cells.
    const TQRenderedTableCell* cellAtTableTextLocation(TQTableCellLocation location) const;
    // The grid's rectangle of the block moved by the grid origin.
    Rect getCellRect(TQGridRect rect) const;
    // Every cell's notes in cell order, gathered on first call; empty when there are none.
    const TQLineNotes& collectNotes() const;

    // ---- TQGlypher: glyph 1 is the band
    TQFontMetrics metrics() const override;
    double getGlyphWidth(std::uint16_t) const override { return spec_.size.width; }
    void positionGlyphs(TQGlyphRecord* records, std::uint64_t count, std::int64_t tracking) const override;
    std::uint16_t getGlyphID(std::uint32_t) const override { return kTQInlineGlyph; }
    const TQUnicodeTable* unicodeTable() const override { return TQSharedSingleGlyphTable(kTQInlineGlyph); }
    std::uint32_t glypherFlags(std::uint32_t* defaultScript) const override;
    bool isScaleable() const override { return false; }
    void drawGlyphs(const TQStrikeGlyph* glyphs, std::uint64_t count, const TQGlyphRunDrawing& drawing) const override;
    // The band's zones; viewOrigin is where the glyph box stands in the view.
    void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewOrigin, double scale,
                             TQRenderingDelegate* delegate) const override;
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, double scale, Point translation) const override;
    void clearSpellingMarksRendering() const override;
    TQRenderingContainer* renderingContainer() const override { return renderingContainer_; }
    void setRenderingContainer(TQRenderingContainer* container) const override { renderingContainer_ = container; }

    // ---- TQRenderingContainer of the cells
    AffineTransform fetchTransformAndView(TQRenderingView** view) const override;
    std::uint64_t pageIndex() const override;

    // ---- what strike boxes and table lines ask
    TQRenderGlypherKind renderGlypherKind() const override { return TQRenderGlypherKind::renderedTable; }
    TQTableHitTestResult hitTestTable(Point point, bool constrain) const override;
    const TQStrikeBox* cellAtIndex(std::uint64_t cellIndex) const override;
    Point gridOrigin() const override { return spec_.gridOrigin; }
    bool pointForTextLocationInCell(TQCaretPoint* caret, TQTextLocation location,
                                    std::uint64_t cellIndex) const override;
    std::uint32_t tableLineFeatureFlags() const override { return spec_.tableLineFeatureFlags; }
    bool isRTLGrid() const override { return spec_.grid->isRTL(); }
    bool firstInTable() const override { return spec_.firstInTable; }
    bool lastInTable() const override { return spec_.lastInTable; }
    void performPostRenderingPass(TQXRefKimboaRecording* xrefMap, TQCitationMapRecording* citationMap,
                                  TQStoryPointMapRecording* storyPointMap, std::uint64_t offset) const override;

    QString className() const override { return QStringLiteral("TQRenderedTable"); }

private:
    TQRenderedTableSpec spec_;
    mutable TQRenderingContainer* renderingContainer_ = nullptr;
    mutable std::once_flag notesOnce_;
    mutable TQLineNotes notes_;
};

}  // namespace kavrit
