#pragma once
// The scrolling surface of a document window: one page view per planned page, placed by the page
// positioning map for the spread mode, zoom and view options, over a background with page
// shadows. It is the widget of a QScrollArea (the "clip view"); y grows downward.
//
// Page updates: the view is the document model's page plan listener: after every flow it takes the
// pages from the first the flow changed (those before it keep their plans and renderings); page
// views are reused by position, so a shorter document drops views only from the end.
//
// Keys (TQTextDocumentViewKeys.cpp): key presses are queued and interpreted in batches while the
// document model's triggers are disabled, so a burst of typing costs one text flow. A key after
// 0.01 s without keys is interpreted with the keys already queued behind it, as soon as the event
// loop has delivered them (a timer of no delay), so a lone key shows at once; a key within 0.01 s
// of the one before starts or joins a batch that waits 0.01 s for the next and is interpreted
// once it is 1 s old (0.1 s and 0.3 s for an auto-repeated Delete joining a batch);
// movement and function keys, keys with Ctrl (Command) and the keys the key table replaces by a
// command flush at once. The wait is a restartable timer of an injectable clock
// (TQKeyBatchClock), since Qt cannot peek at the event queue. Text goes straight to the current
// text editor of the multipart editor with the input-language switch's language; input methods
// compose through QInputMethodEvent. Ctrl+L toggles and Ctrl+Shift+L cycles the input language.
//
// Mouse (TQTextDocumentViewMouse.cpp): every press is handled inside mousePressEvent: the
// location under it decides by part and inline type what it means; text clicks select through
// the multipart editor and the editor extends the selection while the button is down, in the
// mouse loop of TQView, autoscrolling. A selection that fails while the button is down starts the
// press handling again, at most kMaxMouseDownRestarts times; then the press is dropped. Presses
// on tables and graphic elements go to the handlers of clickHandlersHook (bound by the views'
// binder, bindViewsHooks); while a handler is unbound such a press is a text click.
//
// Contextual menu (TQTextDocumentViewMenu.cpp): a right-click (and the page views' requests,
// which reach the view as their parent) first selects what it was on: a marker or text inline
// whole, else the word there as a double click would, unless the selection already holds the
// point; a failed selection starts again, at most kMaxMouseDownRestarts times. The menu holds the
// current text editor's items, then the owner's; there is none when the editor offers nothing.
//
// Containers (TQTextDocumentViewContainers.cpp): the view answers the rendered pages and the
// containers that show a position of the text: the main text's containers by offset (binary
// search over the pages, then the page's columns), the note frames, the providers of headers,
// footers and notes. Main thread only.

#include "app/views/TQDocumentViewGraphics.h"
#include "app/views/TQDocumentViewOwner.h"
#include "app/views/TQPagePositioningMap.h"
#include "app/views/TQPageView.h"
#include "app/views/TQRangeContainerProviders.h"

#include "app/services/TQKeyEvent.h"
#include "app/services/TQView.h"

#include "controller/TQPagePlanListener.h"

#include "editing/TQTextEditor.h"

#include "render/TQRenderTreeQueries.h"
#include "render/TQRenderedPageContainer.h"

#include "strikes/TQTableHitTestResult.h"

#include "platform/foundation/Hook.h"

#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QAbstractScrollArea;
class QMenu;
class QHelpEvent;
class QMimeData;
class QDragEnterEvent;
class QDragMoveEvent;
class QDragLeaveEvent;
class QDropEvent;

namespace kavrit {

class TQKavritDocumentModel;
class TQMultipartEditor;
class TQTextDocumentView;

// Time and the one timer of the key batching; tests inject a clock they advance and fire by hand.
class TQKeyBatchClock {
public:
    virtual ~TQKeyBatchClock() = default;
    virtual double now() const = 0;
    // fire once after the delay (seconds), replacing a timer not yet fired.
    virtual void startTimer(double delay, std::function<void()> fire) = 0;
    virtual void stopTimer() = 0;
};

// Monotonic time and a precise single-shot QTimer.
std::shared_ptr<TQKeyBatchClock> TQMakeSystemKeyBatchClock();

// The press handlers of tables and graphic elements, bound once by the views' binder.
// Each gets the view, the press and the location under it; reenter is set when a selection the
// press needed failed while the button was still down.
struct TQDocumentViewClickHandlers {
    using Handler =
        std::function<bool(TQTextDocumentView&, const TQMouseEvent&, const TQDocumentTextRange&, bool& reenter)>;
    // On a table's grid outside a cell's text: a column or row edge tracker; false when no edge
    // was hit.
    Handler tableEdgeClick;
    // Inside a table cell's text: the cell-selection tracker follows the press.
    std::function<void(TQTextDocumentView&, const TQMouseEvent&, const TQDocumentTextRange&, bool mouseWentUp)>
        tableCellClick;
    // An inline element, wrappable inline or text box.
    Handler graphicObjectClick;
    // A floating element's part.
    Handler floatingElementClick;
    // A press on the handles of the current graphic object editor; true when it took the press.
    std::function<bool(TQTextDocumentView&, const TQMouseEvent&)> graphicObjectHandleClick;
};

// Appends a menu item for each contextual action item, in order: separators, submenus of any
// depth, titles with the check state, disabled by the item's validation; choosing one performs
// the item's action.
void TQAddContextualActionItems(QMenu& menu, const std::vector<Ref<TQContextualActionItem>>& items);

struct TQDocumentViewOptions {
    std::int32_t spreadMode = kTQSpreadModeOneUp;
    double nominalZoomPercent = 100;
    bool compactViewMode = false;
    bool annotationsPaneVisible = false;
    bool revisionMarksVisible = false;
    bool sideMarksVisible = false;
    Size fittingSize;
};

class TQTextDocumentView final : public TQView,
                                 public TQPagePlanListener,
                                 public TQRenderedPageContainer,
                                 public TQStrikeContainerProvider,
                                 public TQCenteringView {
    Q_OBJECT
public:
    // The times a failed selection may start a press's handling again.
    static constexpr int kMaxMouseDownRestarts = 2;

    explicit TQTextDocumentView(QWidget* parent = nullptr);
    ~TQTextDocumentView() override;

    static Hook<TQDocumentViewClickHandlers>& clickHandlersHook();

    bool isFlipped() const override { return true; }

    TQDocumentViewOwner* owner() const { return owner_; }
    // Not retained; existing page views lose their owner, new ones get this one.
    void setOwner(TQDocumentViewOwner* owner);
    // Before the first key; the default is the system clock.
    void setKeyBatchClock(std::shared_ptr<TQKeyBatchClock> clock);

    // ---- TQPagePlanListener: the page plans of one layout result
    void pagePlansChanged(const TQPlannedPages& pages, TQPagePlanChange change) override;

    // ---- placement and view options
    // Nothing when every option is unchanged; otherwise the pages are placed again and the same
    // fraction of the slot at the top of the visible area stays at the top.
    void setViewOptions(const TQDocumentViewOptions& options);
    const TQPagePositioningMap& pagePositioningMap() const { return map_; }
    Size nominalSlotSize() const { return map_.nominalSlotSize(); }
    void positionPages();
    // Page views given a frame since the view was made; a layout that keeps the page blocks adds
    // only its new pages.
    std::uint64_t placedPageViewCount() const { return placedPageViewCount_; }
    // Every page view makes its annotations pane again (the comment being edited changed).
    void refreshAnnotationPane();
    // Every pane's bubbles selected as their text meets the selection; a page view whose pane
    // changes by it is drawn again, the others are left as they are.
    void refreshAnnotationPaneSelection();
    // The desk and every shown page drawn again: what they show follows settings the drawing
    // reads (the invisible characters, the author colours). The page views are opaque, so an
    // update of this view alone leaves them as they are.
    void setNeedsDisplay();

    // ---- scrolling and visible pages (view coordinates)
    Rect visibleRect() const;
    // Scrolls as little as shows the rectangle; a rectangle larger than the visible area shows
    // its top-left part.
    void scrollRectToVisible(const Rect& rect);
    void scrollToPage(std::uint64_t pageIndex, bool putCursor);
    void scrollToSlot(std::uint64_t slot);
    std::uint64_t visibleSlotIndex() const;
    std::uint64_t getVisiblePageIndex() const;
    void actualPageUp();
    void actualPageDown();
    void screenUp();
    void screenDown();
    void scrollToBeginningOfDocument();
    void scrollToEndOfDocument();
    void scrollToShowLocation(const TQDocumentTextRange& location, bool force);
    // location and length in slots.
    Range slotRangeForRect(const Rect& rect) const;
    Range pageIndexRangeInRect(const Rect& rect) const;
    Range visiblePageIndexesRange() const { return pageIndexRangeInRect(visibleRect()); }
    const std::vector<TQPageView*>& pageViews() const { return pageViews_; }
    TQPageView* getPageViewWithIndex(std::uint64_t index) const;
    TQPageView* pageViewAtLocalPoint(Point point, bool roundToNearest) const;
    // Whether Page Up and Page Down move by screen and the page commands by slot.
    static bool reversePageUpAndDownMethod();
    static void setReversePageUpAndDownMethod(bool reverse);

    // ---- keys and text input (TQTextDocumentViewKeys.cpp)
    void keyDown(const TQKeyEvent& event);
    void flushEventQueue();
    std::size_t queuedKeyCount() const { return keyEventQueue_.size(); }
    // Ctrl+L and Ctrl+Shift+L; otherwise the current editor's key equivalent.
    bool performKeyEquivalent(const TQKeyEvent& event);
    // replacementRange.location kNotFound: at the selection.
    void insertText(const QString& text, Range replacementRange = {kNotFound, 0});
    void setMarkedText(const QString& text, Range selectedRange, Range replacementRange = {kNotFound, 0});
    void unmarkText();
    bool hasMarkedText() const;
    // The view's own commands first (movement, breaks, undo, scrolling), then the text editor's
    // (deletion, copy:, cut:, paste:, selectAll:; a copy or cut without a selection beeps), then
    // the owner's.
    void doCommandBySelector(TQCommandId command);
    // The marked text ends when it no longer lies within the selection.
    void validateMarkedText();
    void resetMarkedText();
    void moveSelectionEndInDirection(std::int32_t direction, std::int32_t granularity, bool extend);
    // The caret rectangle, the text around the caret and the caret's place in it.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // The caret (or the selection's first rectangle) in view coordinates; zero without an editor.
    Rect firstRectForCharacterRange(Range range) const;

    // ---- mouse (TQTextDocumentViewMouse.cpp)
    void mouseDown(const TQMouseEvent& event) override;
    // point in view coordinates; with a limit, only the containers of the limit's text (the main
    // text's containers of the page at the point for the main text).
    Ref<const TQDocumentTextRange> documentLocationAtPoint(Point point, const TQDocumentTextRange* limit);
    // The table part under a view point, for a location on or in that table: the table's band
    // asked in its container (all zero without a table rendering). With constrain, always a cell.
    TQTableHitTestResult hitTestTableAtPoint(Point point, const TQDocumentTextRange& location, bool constrain);
    // How many times the last press's handling started (1 without a restart).
    int lastMouseDownAttempts() const { return lastMouseDownAttempts_; }
    // A text click at the location, the selection extended while the button is down (for the
    // press handlers); true when a selection it needed failed with the button still down.
    bool textClickAtLocation(const TQDocumentTextRange& location, bool mouseWentUp, const TQMouseEvent& event) {
        return handleTextClick(location, mouseWentUp, event);
    }

    // ---- contextual menu (TQTextDocumentViewMenu.cpp)
    // Selects for a menu at the point (view coordinates) and builds it; null where no location is
    // under the point, after the last restart and when the text editor offers no items.
    std::unique_ptr<QMenu> menuForPoint(Point point);
    // How many times the last menu's selection started (1 without a restart).
    int lastMenuAttempts() const { return lastMenuAttempts_; }
    // Shows a contextual menu at a global point; the default runs it modally (tests record).
    using MenuPresenter = std::function<void(QMenu& menu, QPoint globalPoint)>;
    void setMenuPresenter(MenuPresenter presenter) { menuPresenter_ = std::move(presenter); }

    // ---- drag and drop (TQTextDocumentViewDragAndDrop.cpp)
    // The drag content flags of a drag's data.
    enum TQDragContentFlags : std::uint32_t {
        kTQDragHasDraggingType = 1,
        kTQDragHasCitation = 2,
        kTQDragHasOutsideImage = 4,  // a picture that is not the program's own image
        kTQDragHasTextBox = 8,
        kTQDragHasImage = 16,  // a picture or a picture file
    };
    static std::uint32_t evaluateDragContent(const QMimeData& data);
    // x, y and height on whole points (a fraction above one half up), the width kept.
    static Rect adjustIndicatorRect(const Rect& rect);
    // Where a drop at the view point lands; none where it is refused (on the dragged selection,
    // on a picture, a picture or text box into a text box, beside a floating element's text).
    // Marks are left for the text around them, a cross reference for its nearer end, a citation
    // dropped into a citation goes to its nearest group boundary (refused on a final citation).
    Ref<const TQDocumentTextRange> dropLocationAtPoint(Point point, std::uint32_t flags, bool fromSelf);
    // The same for the location under the point.
    Ref<const TQDocumentTextRange> dropLocationForLocation(Ref<const TQDocumentTextRange> location, std::uint32_t flags,
                                                           bool fromSelf);
    // The indicator shows where the location lies; none removes it.
    void setDropSpotLocation(Ref<const TQDocumentTextRange> location);
    const Ref<const TQDocumentTextRange>& dropSpotLocation() const { return dropSpotLocation_; }
    // In the coordinates of the container that shows the drop spot.
    Rect dropSpotIndicatorRect() const { return dropSpotIndicatorRect_; }
    struct TQDropRequest {
        const TQDocumentTextRange& location;
        TQPageView* pageView = nullptr;
        std::uint32_t flags = 0;
        bool move = false;  // from this view, moving
        TQPasteboard& pasteboard;
        Point viewPoint;
    };
    // A picture from elsewhere becomes a floating element centred on the point, inside the page
    // and no larger than its content area; anything else is inserted at the location (a move
    // deletes the selection first).
    bool handleDrop(const TQDropRequest& drop);
    // A citation from an outside reference manager lands 0.1 s after its drop (the other program
    // finishes its drag first) through the private pasteboard, when the view still exists and the
    // location is still valid then.
    static constexpr int kOutsideCitationDropDelayMs = 100;
    void deferOutsideCitationDrop(Ref<const TQDocumentTextRange> location, const QString& string,
                                  const QString& record);

    // ---- graphic elements (TQTextDocumentViewGraphics.cpp)
    // The press handlers of graphic elements and tables, for clickHandlersHook.
    static TQDocumentViewClickHandlers clickHandlers();
    // The overlay of the selected graphic element's action buttons: beside the element, below it
    // when there is room in its page, while no tracker of graphic elements runs (the block level
    // is 0). adjust takes the current graphic object editor's actions, frame and page.
    void adjustGraphicObjectOverlay();
    void blockGraphicObjectOverlay();
    void unblockGraphicObjectOverlay();
    // rect in view coordinates; no actions remove the overlay. The buttons are kept while only
    // the place changes and the box keeps its width.
    void setGraphicObjectOverlayActions(const std::vector<Ref<TQContextualActionItem>>& actions, const Rect& rect,
                                        std::uint64_t pageIndex);
    TQGraphicObjectOverlay* graphicObjectOverlay() const { return graphicObjectOverlay_; }
    // The commands of a selected graphic element: copy:, cut:, paste:, delete: and the deletions
    // of keys on the element with the general pasteboard, the stacking commands of a floating
    // element (bringForward:, bringToFront:, sendBackward:, sendToBack:; a disabled one beeps).
    // False when no graphic element editor is current or the command is none of these.
    bool performGraphicElementCommand(TQCommandId command);
    // The snapping guides of a graphic tracker, shown on the page of the index plus one (0: on
    // none); the page view shown before loses its own, and a page view made later for that page
    // gets them.
    void setTrackingGuideLocations(const TQTrackingGuideLocations& guides, std::uint64_t pageIndexPlusOne);
    // Drags out of the view start through it; the default runs a QDrag (tests record).
    const TQDragStarter& dragStarter() const { return dragStarter_; }
    void setDragStarter(TQDragStarter starter) { dragStarter_ = std::move(starter); }

    // ---- containers (TQTextDocumentViewContainers.cpp)
    Ref<TQRenderedPage> getRenderedPageWithIndex(std::uint64_t index) override;
    std::uint64_t pageCount() const override { return pageViews_.size(); }
    TQStrikeContainerProvider* containerProviderForDocumentPart(const TQDocumentPart& part) override;
    void refresh() override { update(); }
    std::uint64_t pageIndexAtDocumentLocation(const TQDocumentTextRange& location) override;
    // A floating element's page is the multipart editor's; any other location's by its page index.
    Ref<TQRenderedPage> renderedPageAtDocumentLocation(const TQDocumentTextRange& location) override;
    const TQStrikeContainer* strikeContainerProviderGetContainerForOffset(std::uint64_t offset) const override;
    const TQStrikeContainer* strikeContainerProviderGetContainerForWrappableInline(std::uint64_t offset) const override;
    bool isRelevantContainer(const TQStrikeContainer& container) const override;
    std::vector<const TQStrikeContainer*> allContainers() const override { return {}; }
    // The provider of the range's text: its part's for a plain location, else the inline's or the
    // cell's (TQRangeContainerProviders.h, alive until the event loop turns); null for the inlines
    // that have none.
    const TQStrikeContainerProvider* containerProviderForDocumentTextRange(const TQDocumentTextRange& range);
    // The comment's bubble in the pane of the page that shows it (the comments' providers ask it).
    const TQStrikeContainer* bubbleForAnnotationLocation(const TQDocumentTextRange& location);
    TQAnnotationBubbleContainer* bubbleContainer();
    // The last page whose text starts at or before the offset; an empty page starting exactly
    // there gives way to the next pages. Null without pages.
    TQPageView* pageViewForOffset(std::uint64_t offset, std::uint64_t* pageIndex = nullptr) const;

    // ---- TQCenteringView
    void scrollToCenterRect(const Rect& rect, bool force) override;

    // The current text editor of the owner's multipart editor; null without one.
    TQTextEditor* currentTextEditor() const;

protected:
    void drawRect(TQGraphicsContext& context, const Rect& dirtyRect) override;
    // Counts clicks (within the double-click time and a few pixels of the last press).
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // The scroll area scrolls by moving the view: the owner hears of it.
    void moveEvent(QMoveEvent* event) override;
    // The scroll area's viewport resized: other pages may come into view.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The shadows are lighter while the window is not active.
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }
    // Tooltips and pointer shapes of the page view under the pointer (TQPageViewZones.cpp).
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The page view under the pointer loses its mouse-over highlight.
    void leaveEvent(QEvent* event) override;

private:
    bool showToolTipOfPageView(const QHelpEvent& help);
    void updateCursorOverPageView(QPointF position);
    // The accessible interface of document views, registered with Qt's accessibility once.
    static void installAccessibility();
    QAbstractScrollArea* scrollArea() const;
    // Only the page views near the visible area are shown: Qt's painting visits every shown
    // sibling.
    // Frames and visibility of the page views from index first on.
    void placePages(std::size_t first);
    void showPageViewsNearVisibleArea(std::size_t first = 0);
    // After a layout, once the event loop is idle: the owner's prepareForTyping.
    void prepareForTypingWhenIdle();
    bool typingPreparationPending_ = false;
    void scrollToVisibleOrigin(Point origin);
    TQKeyBatchClock& keyClock();
    void addEventToQueue(const TQKeyEvent& event);
    void interpretKeyEvents(const std::vector<TQKeyEvent>& events);
    bool performViewCommand(TQCommandId command);
    // One handling of a press; true when it must start again.
    bool handleMouseDown(const TQMouseEvent& event);
    bool handleTextClick(const TQDocumentTextRange& location, bool mouseWentUp, const TQMouseEvent& event);
    bool handleInlineClick(const TQDocumentTextRange& location, const TQMouseEvent& event);
    bool handleMarkerInlineClick(const TQDocumentTextRange& location, const TQMouseEvent& event);
    bool selectDocumentTextRange(const TQDocumentTextRange& range);
    // One selection for a menu: none where no location is under the point.
    enum class MenuSelection { selected, again, none };
    MenuSelection selectForMenu(Point point);
    const TQStrikeContainer* findPageColumnForOffset(std::uint64_t* pageIndex, std::uint64_t* columnIndex,
                                                     std::uint64_t offset) const;

    TQDocumentViewOwner* owner_ = nullptr;
    TQPagePositioningMap map_;
    std::vector<TQPageView*> pageViews_;
    // The direction the page views were last placed in.
    bool placedRtl_ = false;
    std::uint64_t placedPageViewCount_ = 0;
    TQRGBColor backgroundColor_{0.5, 0.5, 0.5};

    std::shared_ptr<TQKeyBatchClock> keyClock_;
    std::vector<TQKeyEvent> keyEventQueue_;
    double firstEventTimeStamp_ = 0;
    // The time of the last key pressed; -1 before the first.
    double lastKeyTimeStamp_ = -1;
    std::optional<TQCommandId> overridingCommand_;
    std::int64_t inhibitMarkedTextValidation_ = 0;

    QObject* watchedViewport_ = nullptr;
    int lastMouseDownAttempts_ = 0;
    int lastMenuAttempts_ = 0;
    MenuPresenter menuPresenter_;
    TQDragStarter dragStarter_;
    TQGraphicObjectOverlay* graphicObjectOverlay_ = nullptr;  // a child
    std::vector<Ref<TQContextualActionItem>> graphicObjectOverlayActions_;
    Rect graphicObjectOverlayFocusRect_{};
    std::uint64_t graphicObjectOverlayPageIndex_ = 0;
    int graphicObjectOverlayBlockLevel_ = 0;
    std::uint64_t trackingGuidesPageIndexPlusOne_ = 0;
    TQTrackingGuideLocations trackingGuides_;
    // Draws the drop spot's indicator into the container that shows it.
    class DropSpotAttachment final : public TQStrikeContainerDrawingAttachment {
    public:
        explicit DropSpotAttachment(TQTextDocumentView& view) : view_(view) {}
        void drawStrikeBoxAttachment(TQGraphicsContext* context) override { view_.drawDropSpot(context); }

    private:
        TQTextDocumentView& view_;
    };
    void drawDropSpot(TQGraphicsContext* context) const;
    void invalidateDropSpotIndicator();
    bool dropOutsideImage(const TQDropRequest& drop);
    static AffineTransform fetchTransformAndViewForPage(TQPageView& page, TQRenderingView** view);
    std::uint32_t dragContentFlags_ = 0;
    Ref<const TQDocumentTextRange> dropSpotLocation_;
    const TQStrikeContainer* dropSpotContainer_ = nullptr;  // not retained
    Rect dropSpotIndicatorRect_{};
    std::unique_ptr<DropSpotAttachment> dropSpotAttachment_;
    int clickCount_ = 0;
    double lastPressTime_ = -1e9;
    QPointF lastPressPoint_;
    std::map<std::pair<std::uint64_t, bool>, Ref<Object>> hooterProviders_;
    std::map<const TQNote*, Ref<Object>> noteProviders_;
    // The providers of inline texts and cells, made a request.
    TQProviderPool madeProviders_;
    Ref<Object> bubbleContainer_;  // answers bubbleForAnnotationLocation
    // The page view last told of the pointer's moves (TQPageViewZones.cpp).
    QPointer<TQPageView> mouseOverPage_;
};

}  // namespace kavrit
