#pragma once
// The drop indicator of the own table view: on a row, the row's rectangle from the indent on,
// stroked round (filled faintly while `hilight` blinks for a spring-loaded opening); above or
// below a row, a circle of 8 points at the indent with a line to the right edge, in a strip 20
// points high centred on the row's edge. Drawn in (68, 103, 209), 2 points wide. Main thread
// only.

#include "app/lists/TQNewTableViewDataSource.h"

#include "app/services/TQView.h"

namespace kavrit {

class TQNewTableViewDragIndicatorView final : public TQView {
    Q_OBJECT
public:
    static constexpr double kStripHeight = 20;
    static constexpr double kCircleDiameter = 8;

    explicit TQNewTableViewDragIndicatorView(QWidget* parent = nullptr);

    double indent() const { return indent_; }
    void setIndent(double indent) { indent_ = indent; }
    TQNewTableViewDragPosition::Relative relativePosition() const { return relative_; }
    void setRelativePosition(TQNewTableViewDragPosition::Relative relative) { relative_ = relative; }
    bool hilight() const { return hilight_; }
    // A different value redraws.
    void setHilight(bool hilight);

    static TQContextColor indicatorColor() { return {68 / 255.0, 103 / 255.0, 209 / 255.0, 1}; }

    bool isFlipped() const override { return true; }
    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;

private:
    double indent_ = 0;
    TQNewTableViewDragPosition::Relative relative_ = TQNewTableViewDragPosition::Relative::none;
    bool hilight_ = false;
};

}  // namespace kavrit
