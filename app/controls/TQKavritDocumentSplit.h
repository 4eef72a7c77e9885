#pragma once
// The content of a document window: the side pane and the document area side by side with a
// 1-point divider the user drags, the margin ruler, the track-changes strip, the find strip and the
// bottom bars inserted into and taken out of them, a separator row under the toolbar and, in the
// platform's full-screen mode, a spacer at the right edge for the palettes. The document drives
// every switch and is the delegate. Geometry is y-up in each container's bounds; widget frames are
// converted at the edges. A view counts as shown exactly when it has a parent; the split keeps the
// views it takes out and deletes them with itself. Main thread only.
#include "app/controls/TQPaletteManagerAccess.h"

#include "platform/foundation/Geometry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/TQGraphicsContext.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace kavrit {

class TQKavritDocumentSplit;

// The find strip's calls to the view that holds it.
class TQFindStripContainer {
public:
    virtual ~TQFindStripContainer() = default;
    // Before the strip changes its own height.
    virtual void findStripWillChangeHeight(QWidget* findStrip, double newHeight) = 0;
    virtual void findStripWantsToClose(QWidget* findStrip, bool flag) = 0;
};

// What the split asks of the margin ruler.
class TQSplitRuler {
public:
    virtual ~TQSplitRuler() = default;
    virtual void setFrameColor(const TQContextColor& color) = 0;
    virtual void setFrameVertically(bool vertically) = 0;
};

// The document; every call optional (the defaults do nothing or give no answer).
class TQKavritDocumentSplitDelegate {
public:
    virtual ~TQKavritDocumentSplitDelegate() = default;
    virtual void splitDidResizeViews(TQKavritDocumentSplit*) {}
    virtual void splitDidChangeAuxVisibility(TQKavritDocumentSplit*) {}
    virtual void splitWillShowFindStrip(TQKavritDocumentSplit*) {}
    virtual std::optional<unsigned> minAuxViewWidthForDocumentSplit(TQKavritDocumentSplit*) { return std::nullopt; }
    virtual std::optional<unsigned> minDocViewWidthForDocumentSplit(TQKavritDocumentSplit*) { return std::nullopt; }
};

// The views the window's interface supplies. The containers are required; any other may be null.
struct TQKavritDocumentSplitViews {
    QWidget* auxView = nullptr;
    QWidget* documentView = nullptr;
    QWidget* ruler = nullptr;
    TQSplitRuler* rulerInterface = nullptr;
    QWidget* trackChangesStrip = nullptr;
    QWidget* documentScrollView = nullptr;
    QWidget* documentBottomBar = nullptr;
    QWidget* outlineScrollView = nullptr;
    QWidget* outlineBottomBar = nullptr;
    QWidget* findStrip = nullptr;
};

struct TQKavritDocumentSplitOptions {
    // The interface runs right to left; the application's layout direction when not given.
    std::optional<bool> rightToLeft;
};

class TQKavritDocumentSplit final : public QWidget, public TQFindStripContainer, public TQTPaletteFullScreenOwnerView {
    Q_OBJECT
public:
    explicit TQKavritDocumentSplit(QWidget* parent = nullptr, TQKavritDocumentSplitOptions options = {});
    ~TQKavritDocumentSplit() override;

    // The views loaded with the split (awakeFromNib): the ruler gets its frame colour and lies
    // horizontally, then the layout runs, detaching the side pane, which starts hidden.
    void setViews(const TQKavritDocumentSplitViews& views);
    void setDelegate(TQKavritDocumentSplitDelegate* delegate) { delegate_ = delegate; }
    bool isRightToLeft() const { return rtl_; }

    // ---- layout and side pane
    void adjustSubviews();
    void setAuxVisible(bool visible);
    bool auxVisible() const { return auxVisible_; }
    void toggleAuxDisplay();
    void setAuxWidth(double width);
    double auxWidth() const { return auxWidth_; }
    double dividerWidth() const { return dividerWidth_; }
    double spacerWidth() const { return spacerWidth_; }
    double constrainAuxWidth(double width, double boundsWidth) const;
    void adjustForChangeInMinWidth();
    double minAuxWidth() const;
    double minDocWidth() const;
    double minWidth() const;
    // y-up in the split's bounds.
    Rect dividerRect() const;
    // The divider widened by 2 points on each side: where presses and the cursor reach it.
    Rect dividerArea() const;
    Rect bounds() const { return MakeRect(0, 0, width(), height()); }

    // ---- strips and bars; each does nothing when the view is already in that state
    void setRulerVisible(bool visible);
    bool rulerVisible() const { return isShown(views_.ruler); }
    void setTrackChangesStripVisible(bool visible);
    bool trackChangesStripVisible() const { return isShown(views_.trackChangesStrip); }
    // The find strip of a split given none with its views (a window makes its strip when it first
    // shows it), kept and deleted as those views are.
    void setFindStrip(QWidget* findStrip);
    void setFindStripVisible(bool visible);
    bool findStripVisible() const { return isShown(views_.findStrip); }
    void setBottomBarVisibile(bool visible);
    bool bottomBarVisible() const { return isShown(views_.documentBottomBar); }
    void setToolbarVisible(bool visible);
    void findStripWillChangeHeight(QWidget* findStrip, double newHeight) override;
    void findStripWantsToClose(QWidget* findStrip, bool flag) override;

    // ---- platform full screen
    void setPaletteSpacerVisible(bool visible);
    void adjustPaletteSpacer();
    // The split's bounds on the screen (Qt's screen coordinates); empty without a window.
    QRect paletteAreaOnScreen() const override;

    // ---- the divider
    // A press in the divider area (y-up point); the click count as the window system counts it.
    // Only while the side pane is shown: a double click toggles it, then a press in the area
    // starts a drag that follows the mouse until the button is released.
    void dividerMouseDown(Point point, int clickCount);
    // Panes hand over a press of their resize button; the drag follows until the release.
    void handleExternalDividerDragWithMouseDown();
    void dividerDragTo(Point point);
    void endDividerDrag();
    bool isDraggingDivider() const { return dragging_; }

    // A frame of a view in its parent (y-up); the frame of a view without parent as it is.
    static Rect upFrame(const QWidget* view);
    static void setUpFrame(QWidget* view, const Rect& frame);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class DividerHandle;
    static bool isShown(const QWidget* view) { return view && view->parentWidget(); }
    void attach(QWidget* view, QWidget* container);
    void detach(QWidget* view);
    void placeDividerHandle();
    void fullScreenColorChanged();

    TQKavritDocumentSplitViews views_;
    std::vector<QPointer<QWidget>> kept_;
    TQKavritDocumentSplitDelegate* delegate_ = nullptr;
    DividerHandle* handle_ = nullptr;
    bool rtl_ = false;
    bool auxVisible_ = false;
    double auxWidth_ = 100;
    double dividerWidth_ = 1;
    double spacerWidth_ = 0;
    bool auxAttached_ = true;
    bool spacerVisible_ = false;
    bool toolbarVisible_ = false;
    bool dragging_ = false;
    double dragOffset_ = 0;
};

// The nearest split among the view and its ancestors; null outside any split.
TQKavritDocumentSplit* enclosingKavritDocumentSplit(QWidget* view);

}  // namespace kavrit
