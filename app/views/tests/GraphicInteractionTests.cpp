// The shared graphic interactions against a scripted mouse and a recording editor (one flat view,
// window and view coordinates the same), and the action overlay's geometry.

#include "app/views/TQDocumentViewGraphics.h"

#include "strikes/TQRenderedPage.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <deque>

namespace kavrit {
namespace {

// Plays the event source, the tracking view and the rendering view at once. Every conversion hands
// its argument back, so positions in the scripted events can be compared directly with element
// frames, and scrolling, pinning and redrawing do nothing.
class ScriptedMouse final : public TQMouseEventSource, public TQTrackingView, public TQRenderingView {
public:
    std::deque<TQMouseEvent> events;
    TQMouseEvent nextMouseEvent() override {
        // An empty script answers with a release, so that a tracking loop waiting for the end of
        // the drag comes to it and does not run forever. Events still queued afterwards show where
        // the loop stopped reading.
        if (events.empty()) return {.type = TQMouseEventType::leftMouseUp};
        const TQMouseEvent event = events.front();
        events.pop_front();
        return event;
    }
    // No timer runs; a periodic event arrives only when a test puts one into the script.
    void startPeriodicEvents(double, double) override {}
    void stopPeriodicEvents() override {}
    double currentTime() const override { return 0; }
    TQMouseEventSource& mouseEventSource() override { return *this; }
    Point convertPointFromWindow(Point p) const override { return p; }
    void autoscroll(const TQMouseEvent&) override {}
    void pinMouseToPoint(Point) override {}
    Point convertPointFromView(Point p, const TQRenderingView*) const override { return p; }
    Point convertPointToView(Point p, const TQRenderingView*) const override { return p; }
    Rect convertRectFromView(const Rect& r, const TQRenderingView*) const override { return r; }
    Rect convertRectToView(const Rect& r, const TQRenderingView*) const override { return r; }
    void setNeedsDisplayInRect(const Rect&) override {}
    void addCursorRect(const Rect&, const TQCursor&) override {}
};

// Offers no page under any point and no guides, so an interaction depends only on the mouse and
// the editor.
class FlatOwner final : public TQGraphicObjectTrackerOwner {
public:
    ScriptedMouse mouse;
    TQTrackingView* trackerView() override { return &mouse; }
    Point convertTrackerPointToView(Point p, const TQRenderingView*) const override { return p; }
    Point convertTrackerPointFromView(Point p, const TQRenderingView*) const override { return p; }
    const TQRenderedPage* pageRenderingAtPointForGraphicObjectTracker(Point, TQTracker&) override { return nullptr; }
    TQTrackingGuideLocations possibleTrackingGuideLocationsForPageIndexExcludingFloaterWithID(std::uint64_t,
                                                                                              const QString&,
                                                                                              TQTracker&) override {
        return {};
    }
    void setTrackingGuideLocationsForPageIndexPlusOne(const TQTrackingGuideLocations&, std::uint64_t,
                                                      TQTracker&) override {}
};

// An element whose root container is the flat view flipped at y 1000: frame (100, 100, 200, 100)
// in the view is (100, 800, 200, 100) in its container.
class CroppedImage final : public TQGraphicObjectEditor {
public:
    explicit CroppedImage(FlatOwner& o) : owner(o) {}
    FlatOwner& owner;
    Rect frameInContainer = MakeRect(100, 800, 200, 100);
    // Changed by a crop drag while the frame stays the same; the crop test reads both.
    Point offset{10, 20};
    bool constrains = true;
    // sessions counts the sessions begun and open those not yet ended, so open has to be back at 0
    // after each interaction.
    int sessions = 0, open = 0;

    TQRenderingView* getElementFrameAndView(Rect* frame) const override {
        if (frame)
            *frame = MakeRect(frameInContainer.origin.x, 1000 - frameInContainer.maxY(), frameInContainer.width(),
                              frameInContainer.height());
        return &owner.mouse;
    }
    void beginDirectManipulationSession() override { ++sessions, ++open; }
    void endDirectManipulationSession() override { --open; }
    bool wantsToPinMouseWhenTrackingCorner() const override { return false; }
    bool shouldConstrainProportions() const override { return constrains; }
    void dragElementToPageIndexOrigin(std::uint64_t, Point) override {}
    bool isFloatingImageEditor() const override { return false; }
    std::vector<Ref<TQContextualActionItem>> overlayContextActions() override { return {}; }
    Size snapToSizeForRectPart(TQRectPart) const override { return {}; }
    AffineTransform elementRootContainerTransformAndView(TQRenderingView** view) const override {
        if (view) *view = &owner.mouse;
        // Takes (x, y) to (x, 1000 - y), the same flip as in getElementFrameAndView; the two have
        // to change together, or handles and frame would no longer meet.
        return {.a = 1, .b = 0, .c = 0, .d = -1, .tx = 0, .ty = 1000};
    }
    Rect elementFrameInRootContainer() const override { return frameInContainer; }
    void setElementFrameInRootContainer(const Rect& frame) override { frameInContainer = frame; }
    std::uint64_t elementPageIndex() const override { return 0; }
    QString floatingObjectID() const override { return {}; }
    bool canModifyOffsetFromOrigin() const override { return true; }
    Point offsetFromOrigin() const override { return offset; }
    void setElementOffsetFromOrigin(Point p) override { offset = p; }
};

TQMouseEvent at(TQMouseEventType type, double x, double y, std::uint32_t flags = 0) {
    return {.type = type, .locationInWindow = {x, y}, .modifierFlags = flags};
}

TEST(GraphicInteractions, ABorderClickIsWithinAPointOfTheBorder) {
    const Rect box = MakeRect(100, 100, 200, 100);
    struct Case {
        Point point;
        bool onBorder;
    };
    // The box runs from 100 to 300 across and from 100 to 200 down. A point 1 away counts on
    // either side of an edge, as 99 and 201 show; at 1.5, as for 101.5 and 198.5, it no longer
    // does, inside the box included.
    for (const Case& c : {Case{{100, 150}, true}, Case{{99, 150}, true}, Case{{101.5, 150}, false},
                          Case{{200, 201}, true}, Case{{200, 198.5}, false}, Case{{97, 150}, false}})
        EXPECT_EQ(TQPointIsOnRectBorder(c.point, box), c.onBorder) << c.point.x << "," << c.point.y;
}

// A press resizes by the handle under it as the views do; false off the handles.
bool pressHandle(TQGraphicObjectTrackerOwner& owner, const TQMouseEvent& event, TQGraphicObjectEditor* editor) {
    const std::optional<TQGraphicObjectHandlePress> press = TQGraphicObjectHandleUnderPress(owner, event, editor);
    // Returning here also keeps a null editor from being dereferenced below, as no handle is found
    // for one.
    if (!press) return false;
    TQTrackGraphicObjectHandle(owner, event, *editor, *press);
    return true;
}

TEST(GraphicInteractions, AHandlePressResizesAndShiftFreesKeptProportions) {
    struct Case {
        std::uint32_t flags;
        Size expected;
    };
    // The bottom-right handle (300, 200) dragged to (400, 220): 300 by 120 free, 240 by 120 kept.
    for (const Case& c : {Case{0, {240, 120}}, Case{kTQEventShiftMask, {300, 120}}}) {
        FlatOwner owner;
        CroppedImage editor(owner);
        owner.mouse.events = {at(TQMouseEventType::leftMouseDragged, 400, 220),
                              at(TQMouseEventType::leftMouseUp, 400, 220)};
        // The modifier is given only on the press; the scripted drag and release carry no flags,
        // so Shift has to be read from the press.
        EXPECT_TRUE(pressHandle(owner, at(TQMouseEventType::leftMouseDown, 300, 200, c.flags), &editor));
        EXPECT_EQ(editor.frameInContainer.size, c.expected) << c.flags;
        EXPECT_EQ(editor.open, 0);
    }
    FlatOwner owner;
    CroppedImage editor(owner);
    // No events are scripted here: a press off the handles has to be turned down without starting
    // to track.
    EXPECT_FALSE(pressHandle(owner, at(TQMouseEventType::leftMouseDown, 200, 150), &editor))
        << "the centre is no handle";
    EXPECT_FALSE(pressHandle(owner, at(TQMouseEventType::leftMouseDown, 300, 200), nullptr));
}

TEST(GraphicInteractions, ACropDragMovesTheContentAndKeepsTheFrame) {
    FlatOwner owner;
    CroppedImage editor(owner);
    // The periodic event at the press position moves nothing, and the drag after the release is
    // there to be left unread.
    owner.mouse.events = {at(TQMouseEventType::periodic, 150, 150), at(TQMouseEventType::leftMouseDragged, 170, 140),
                          at(TQMouseEventType::leftMouseUp, 170, 140), at(TQMouseEventType::leftMouseDragged, 0, 0)};
    TQCroppingInteraction(owner, at(TQMouseEventType::leftMouseDown, 150, 150), editor);
    // The mouse goes 20 right and 10 up, so (10, 20) becomes (30, 10). The offset follows the
    // view's directions and is not flipped as the frame is.
    EXPECT_EQ(editor.offset, (Point{30, 10}));
    EXPECT_EQ(editor.frameInContainer, MakeRect(100, 800, 200, 100));
    EXPECT_EQ(editor.sessions, 1);
    EXPECT_EQ(editor.open, 0) << "the release ends the session";
    // Only the drag to (0, 0) remains: the loop read nothing past the release.
    EXPECT_EQ(owner.mouse.events.size(), 1u);
}

TEST(GraphicInteractions, ADragOutStartsOnlyOnceTheMouseMoves) {
    FlatOwner owner;
    CroppedImage editor(owner);
    std::vector<QStringList> started;
    // Starts no real drag; it notes the formats of the data, which is enough to tell what would
    // have been offered.
    const TQDragStarter record = [&](TQDragRequest request) { started.push_back(request.data->formats()); };
    int copies = 0;
    const auto copy = [&](TQPasteboard& pasteboard) {
        ++copies;
        pasteboard.setDataForType("x", kTQKavritImagePasteboardType);
    };
    // A move of one point each way is still a click: the interaction returns false and, as the
    // count below shows, the content was not even copied.
    owner.mouse.events = {at(TQMouseEventType::leftMouseDragged, 151, 151),
                          at(TQMouseEventType::leftMouseUp, 151, 151)};
    EXPECT_FALSE(
        TQGraphicObjectDragInteraction(owner, at(TQMouseEventType::leftMouseDown, 150, 150), editor, copy, record));
    EXPECT_EQ(copies, 0);
    // Ten points are enough to start. No release is scripted, as the interaction ends by handing
    // the drag over to the starter.
    owner.mouse.events = {at(TQMouseEventType::leftMouseDragged, 160, 150)};
    EXPECT_TRUE(
        TQGraphicObjectDragInteraction(owner, at(TQMouseEventType::leftMouseDown, 150, 150), editor, copy, record));
    ASSERT_EQ(started.size(), 1u);
    // The type that copy wrote to the pasteboard arrives in the drag's data under its MIME name,
    // as the only format.
    EXPECT_EQ(started[0], QStringList{TQMimeTypeForPasteboardType(kTQKavritImagePasteboardType)});
}

TEST(GraphicInteractions, TheOverlayBoxGrowsByTwentyNinePointsAnAction) {
    // Three times 29 plus 4 makes 91; the upright box has the same two numbers swapped.
    EXPECT_EQ(TQGraphicObjectOverlay::boxSizeForActionCount(3, false), (Size{91, 29}));
    EXPECT_EQ(TQGraphicObjectOverlay::boxSizeForActionCount(3, true), (Size{29, 91}));
    std::vector<Ref<TQContextualActionItem>> actions;
    for (const char* name : {"delete", "edit", "fit width"})
        actions.push_back(TQContextualActionItem::contextualActionItem(QString::fromUtf8(name), nullptr, {}));
    // Built without a parent and never shown: its size and its children are set by the constructor
    // alone.
    const TQGraphicObjectOverlay overlay(actions, false, nullptr);
    EXPECT_EQ(overlay.size(), QSize(91, 29));
    // One child for each action, and no other objects beside them.
    EXPECT_EQ(overlay.children().size(), 3);
}

}  // namespace
}  // namespace kavrit
