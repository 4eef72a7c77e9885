#pragma once
// A horizontal band of a rendered page holding the columns of one section (TQRenderedColumn), side
// by side in the section's column order with the gutter between them. The band places its
// columns (all as wide as the first; the width they leave free widens the first gutters one point
// each), draws the gutter lines and the line numbers of its columns, and hands every question of
// the render tree to the column concerned: the column under a point (outside the band the first
// or last by the column order, in a gutter the one whose centre is nearest), caret points, ranges,
// revision marks, ghost indicators, spelling marks, zones, PDF anchors.
//
// A leftover width below 0 (columns wider than the band) counts as 0 for the gutter lines. The
// band is the super container of its columns (not retained by them); its own is the page (not
// retained). Made once per rendering of its page, then drawn and asked by one thread at a time.

#include "strikes/TQRenderedColumn.h"

#include "base/archive/TQColorValue.h"

#include "model/styles/TQLineNumberingAttributes.h"

#include <cstdint>
#include <vector>

namespace kavrit {

using TQRenderedColumns = std::vector<Ref<TQRenderedColumn>>;

// TQColumnOrder values.
enum : std::int32_t { kTQColumnOrderLeftToRight = 0, kTQColumnOrderRightToLeft = 1 };

struct TQRenderedFlachtaSpec {
    TQRenderedColumns columns;  // planned order; at least one
    Rect bounds{};              // origin set by the page; size the planned band's
    std::int32_t columnOrder = kTQColumnOrderLeftToRight;
    double gutterWidth = 0;
    std::int32_t gutterLineType = 0;          // a TQStrokeType value; 0 none
    Ref<const TQColorValue> gutterLineColor;  // null: black
    double gutterLineWidth = 0;
    double gutterLineTopDistance = 0;
    double gutterLineBottomDistance = 0;
    Ref<const TQLineNumberingAttributes> lineNumberAttributes;  // null: the section numbers no lines
    bool containsNumberingChanges = false;
};

class TQRenderedFlachta final : public Object, public TQSuperContainer {
public:
    explicit TQRenderedFlachta(TQRenderedFlachtaSpec spec);
    ~TQRenderedFlachta() override;

    // The x of a column's origin: column 0 at the left edge (at the right in right-to-left
    // order), the free width W - ((n - 1) g + n w) spread one point per gutter, first gutters first.
    static double columnPositionForColumnIndex(std::uint64_t index, std::uint64_t columnCount, double flachtaWidth,
                                               std::int32_t columnOrder, double columnWidth, double gutterWidth);

    const TQRenderedColumns& columns() const { return columns_; }
    // Makes the band the super container of every column.
    void setColumns(TQRenderedColumns columns);
    const Rect& bounds() const { return bounds_; }
    void setBoundsOrigin(Point origin) { bounds_.origin = origin; }
    // Not retained.
    void setSuperContainer(TQSuperContainer* container) { superContainer_ = container; }
    std::int32_t columnOrder() const { return columnOrder_; }
    std::int64_t leftoverWidth() const { return leftoverWidth_; }
    const Ref<const TQLineNumberingAttributes>& lineNumberAttributes() const { return lineNumberAttributes_; }
    bool containsNumberingChanges() const { return containsNumberingChanges_; }

    // ---- TQSuperContainer
    std::uint64_t pageIndex() const override;
    AffineTransform fetchTransformAndView(TQRenderingView** view) const override;
    void positionSubContainers() override;
    // point in the page's content coordinates.
    Ref<TQDocumentTextRange> documentLocationAtPoint(Point point) const override;
    std::vector<TQStrikeContainer*> mainFlowContainers() const override;
    void clearSpellingMarksRendering() override;
    void addViewFeatureZones(TQViewFeatureZoneList& zones, Point viewTranslation,
                             TQRenderingDelegate* delegate) const override;
    std::uint64_t logicalOffset() const override;
    std::uint64_t logicalLength() const override;
    void setupPDFAnchorsAndLinksWithContext(TQGraphicsContext* context, Point translation) const override;

    // ---- drawing: rect in the page's content coordinates; leaves the context translated to the
    // band's origin.
    void renderInRect(const Rect& rect, TQGraphicsContext* context, std::uint32_t renderOptions,
                      TQRenderingDelegate* delegate) const;
    void drawGutterLinesInContext(TQGraphicsContext* context, bool onScreen, std::uint32_t viewOptions) const;
    // In the band's coordinates.
    void drawLineNumbersInRect(const Rect& rect, TQGraphicsContext* context) const;

    // ---- questions
    // point in the page's content coordinates; null only for a band without columns.
    const TQRenderedColumn* pixelToColumn(Point point) const;
    // The caret in the band's coordinates.
    bool pointForDocumentLocation(TQCaretPoint* caret, const TQDocumentTextRange& location) const;
    void collectDocumentTextRanges(TQDocumentTextRanges& ranges) const;
    void renderRevisionMarks(const TQRevisionMarksInfoProvider& provider);
    void clearRevisionMarks();
    void renderGhostInlineIndicators(Point translation, TQGhostInlineIndicators& indicators) const;

    QString className() const override { return QStringLiteral("TQRenderedFlachta"); }

private:
    TQRenderedColumns columns_;
    Rect bounds_;
    TQSuperContainer* superContainer_ = nullptr;
    std::int32_t columnOrder_;
    double gutterWidth_;
    std::int64_t leftoverWidth_ = 0;
    std::int32_t gutterLineType_;
    Ref<const TQColorValue> gutterLineColor_;
    double gutterLineWidth_;
    double gutterLineTopDistance_;
    double gutterLineBottomDistance_;
    Ref<const TQLineNumberingAttributes> lineNumberAttributes_;
    bool containsNumberingChanges_;
};

}  // namespace kavrit
