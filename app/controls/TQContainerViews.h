#pragma once
// Small container views: the pseudo-autoresizing container that re-positions its subviews from
// frames recorded once, the background control that acts when clicked, the split view with the
// interface's divider colour and the tree view that offers typed keys to its delegate first.
// Main thread only.
#include "app/controls/TQSimpleColorView.h"

#include <QPointer>
#include <QSplitter>
#include <QTreeView>

#include <vector>

namespace kavrit {

// Autoresizing bits of a subview, as the interface files store them (y up: "bottom" is the edge
// at the container's minimum y).
enum TQAutoresizingMask : unsigned {
    kTQViewNotSizable = 0,
    kTQViewMinXMargin = 1,
    kTQViewWidthSizable = 2,
    kTQViewMaxXMargin = 4,
    kTQViewMinYMargin = 8,
    kTQViewHeightSizable = 16,
    kTQViewMaxYMargin = 32,
};
// Kept on the widget; 0 (everything fixed) when never set.
void TQSetAutoresizingMask(QWidget* view, unsigned mask);
unsigned TQAutoresizingMaskOf(const QWidget* view);

// The new frame (y up) of a subview from its mask, its recorded frame, the recorded bounds, the
// current bounds and its current frame: fixed margins and sizes keep their recorded values,
// flexible margins keep the current edge; squeezed past zero, the size is 0 at the lesser edge.
Rect TQPseudoAutoresizedFrame(unsigned mask, const Rect& recordedFrame, const Rect& recordedBounds, const Rect& bounds,
                              const Rect& currentFrame);

class TQPseudoAutoresizingView : public TQSimpleColorView {
    Q_OBJECT
public:
    explicit TQPseudoAutoresizingView(QWidget* parent = nullptr);

    // Records the bounds and the frame of every current subview, replacing any earlier record;
    // the owner calls it once its subviews are in place.
    void resetPseudoAutoresizing();
    // Enabling records the layout afresh; disabled, subviews are left where they are. A hidden
    // container lays its subviews out when it is shown (Qt sends resizes then).
    void setPseudoAutoresizingEnabled(bool enabled);
    bool pseudoAutoresizingEnabled() const { return !disabled_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Recorded {
        QPointer<QWidget> view;
        Rect frame;  // y up
    };
    Rect frameOf(const QWidget* subview) const;
    Rect initialBounds_{};
    std::vector<Recorded> initialLayout_;
    bool disabled_ = false;
};

// A control over an area that tells clicked: released inside after a press inside, however the
// pointer went in between.
class TQBackgroundControlView : public TQView {
    Q_OBJECT
public:
    explicit TQBackgroundControlView(QWidget* parent = nullptr);
    void mouseDown(const TQMouseEvent& event) override;

signals:
    void clicked();
};

// A split view whose dividers are drawn in splitSeparatorColor.
class TQSplitView : public QSplitter {
    Q_OBJECT
public:
    explicit TQSplitView(Qt::Orientation orientation, QWidget* parent = nullptr);
    static TQContextColor dividerColor();

protected:
    QSplitterHandle* createHandle() override;
};

class TQNSOutlineViewWithKeyDownOverride;

class TQOutlineViewKeyDownDelegate {
public:
    virtual ~TQOutlineViewKeyDownDelegate() = default;
    // True when the key is consumed.
    virtual bool outlineViewReceivedKeyDown(TQNSOutlineViewWithKeyDownOverride& view, QKeyEvent& event) = 0;
};

// Keys with characters go to the delegate first; the rest (and what it does not consume) to the
// tree view's own handling.
class TQNSOutlineViewWithKeyDownOverride : public QTreeView {
    Q_OBJECT
public:
    explicit TQNSOutlineViewWithKeyDownOverride(QWidget* parent = nullptr);
    void setKeyDownDelegate(TQOutlineViewKeyDownDelegate* delegate) { delegate_ = delegate; }  // not owned

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TQOutlineViewKeyDownDelegate* delegate_ = nullptr;
};

}  // namespace kavrit
