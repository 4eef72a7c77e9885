#pragma once
// The frame around the program's own text fields: a white rectangle with a one-point border in
// the field border colour, its right-hand corners rounded when there is a right divider, and thin
// dividers that set an insert button (left) or an auxiliary button (right) apart from the text.
// Divider positions are distances from the left and the right edge, kept on whole points; 0 or
// less is none. A view inside a frame finds it with TQEnclosingKavritFieldFrameView. y up.
// Main thread only.
#include "app/controls/TQContainerViews.h"

namespace kavrit {

class TQKavritFieldFrameView final : public TQPseudoAutoresizingView {
    Q_OBJECT
public:
    explicit TQKavritFieldFrameView(QWidget* parent = nullptr);

    // Rounded in single precision, halves away from zero.
    void setLeftDividerPosition(double position);
    void setRightDividerPosition(double position);
    double leftDividerPosition() const { return leftDividerPosition_; }
    double rightDividerPosition() const { return rightDividerPosition_; }
    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;

signals:
    // After each resize, so that the parts of a field follow the frame.
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    double leftDividerPosition_ = 0;
    double rightDividerPosition_ = 0;
};

// The nearest frame view that is the widget or holds it; null outside every frame.
TQKavritFieldFrameView* TQEnclosingKavritFieldFrameView(QWidget* widget);

}  // namespace kavrit
