#pragma once
// The table palette's edge selector: a square standing for the selected cells with its four outer
// edges, the inner horizontal and vertical edges (shown when the selection has inner edges of that
// kind) and the two diagonals (shown for a single cell). A click chooses or unchooses the edges
// under the pointer; with Alt the edges under the pointer become the only chosen ones. Chosen
// edges (visible and selected) are drawn blue over the others, grey. Coordinates are y up from the
// bottom edge; the edges are placed once, in the size the selector is made with. Disabled (the
// widget's own state), it draws every edge but the chosen ones grey and takes no clicks.
// Main thread only.
#include "editing/tables/TQEditableTable.h"

#include "platform/foundation/Geometry.h"

#include <QWidget>

#include <array>
#include <functional>

class QPainter;

namespace kavrit {

class TQSelectorEdge {
public:
    Point start() const { return start_; }
    Point end() const { return end_; }
    void setStartEnd(Point start, Point end) {
        start_ = start;
        end_ = end;
    }
    bool visible() const { return visible_; }
    bool selected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }
    void toggleState() { selected_ = !selected_; }
    bool visibleAndSelected() const { return visible_ && selected_; }
    // A change of visibility selects the edge when it became visible with autoselect and
    // unselects it otherwise; no change keeps the selection.
    void setVisible(bool visible, bool autoselect);
    bool hitTest(Point point) const { return visible_ && isPointNearLine(point, start_, end_); }
    // Within 3 points of the segment from a to b, extended by 5 % of its length at both ends.
    static bool isPointNearLine(Point p, Point a, Point b);
    // Nothing for a hidden edge unless drawn disabled; grey when disabled or not selected.
    void draw(QPainter& painter, double height, bool mustDrawDisabled) const;

private:
    Point start_;
    Point end_;
    bool visible_ = true;
    bool selected_ = true;
};

class TQTableEdgeSelector final : public QWidget {
    Q_OBJECT
public:
    enum Edge { Top, Bottom, Left, Right, Horizontal, Vertical, DiagonalLTR, DiagonalRTL, EdgeCount };

    explicit TQTableEdgeSelector(QSize size, QWidget* parent = nullptr);

    TQSelectorEdge& edge(Edge which) { return edges_[which]; }
    const TQSelectorEdge& edge(Edge which) const { return edges_[which]; }
    // Shows a selection: newly shown outer and inner edges come chosen, newly shown diagonals
    // unchosen, hidden edges lose their choice, the others keep it.
    void setVisibleHorizontalVertical(bool horizontal, bool vertical);
    void hideAll();
    bool hasSelectedBorders() const;
    TQTableBorderSet selectedBorders() const;

signals:
    // After every change the user makes.
    void edgesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void positionEdges();

    std::array<TQSelectorEdge, EdgeCount> edges_;
};

}  // namespace kavrit
