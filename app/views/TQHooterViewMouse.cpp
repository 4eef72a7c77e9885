// The rich-text field's clicks, text selection by dragging, graphic objects and custom inlines
// under the mouse, the table edge tracker, and drags in and out of the field.

#include "app/views/TQHooterView.h"

#include "app/views/TQTextDocumentView.h"

#include "editing/tables/TQTableEdgeTracker.h"
#include "editing/tables/TQTableStringAdapter.h"

#include "model/content/TQGraphicObject.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "render/TQRenderTreeQueries.h"

#include "base/TQTriggersDisabled.h"

#include "platform/graphics/TQGraphicsContext.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <cmath>

namespace kavrit {

namespace {

using Type = TQInlineLocationType;

// The field's widget coordinates (y down) for the graphic trackers, which hit handles and pin
// the mouse with y growing downward.
class FieldFlippedTrackingView final : public TQTrackingView {
public:
    explicit FieldFlippedTrackingView(TQHooterView& field) : field_(field) {}
    TQMouseEventSource& mouseEventSource() override { return field_.mouseEventSource(); }
    // Maps from the top-level window straight into the widget's own y-down coordinates, without
    // going through the field's convertPointFromWindow, which mouseDown uses for hit testing.
    // Points from here must not be handed to the strike box unconverted.
    Point convertPointFromWindow(Point pointInWindow) const override {
        const QPointF p = field_.mapFrom(field_.window(), QPointF(pointInWindow.x, pointInWindow.y));
        return {p.x(), p.y()};
    }
    void autoscroll(const TQMouseEvent& event) override { field_.autoscroll(event); }
    // The trackers pin in widget coordinates while the field pins in its own, so the point is
    // converted first. This is the reverse direction of convertPointFromWindow above.
    void pinMouseToPoint(Point point) override {
        field_.pinMouseToPoint(field_.convertPointFromWidget(QPointF(point.x, point.y)));
    }

private:
    TQHooterView& field_;
};

// The field as the graphic trackers' owner: one view, no pages and no guides.
class FieldGraphicTrackerOwner final : public TQGraphicObjectTrackerOwner {
public:
    // The tracking view is a member, so the pointer that trackerView hands out stays valid as long
    // as this owner does. The owner lives in Interaction and so outlasts a single drag.
    explicit FieldGraphicTrackerOwner(TQHooterView& field) : field_(field), view_(field) {}
    TQTrackingView* trackerView() override { return &view_; }
    // Tracker points are widget points. They pass through the field's own coordinates before going
    // to the rendering view, and convertTrackerPointFromView takes the same two steps in reverse.
    // The two must stay inverses, or a dragged graphic would jump away from the mouse.
    Point convertTrackerPointToView(Point point, const TQRenderingView* view) const override {
        return field_.convertPointToView(field_.convertPointFromWidget(QPointF(point.x, point.y)), view);
    }
    Point convertTrackerPointFromView(Point point, const TQRenderingView* view) const override {
        const QPointF p = field_.convertPointToWidget(field_.convertPointFromView(point, view));
        return {p.x(), p.y()};
    }
    const TQRenderedPage* pageRenderingAtPointForGraphicObjectTracker(Point, TQTracker&) override { return nullptr; }
    // With no guides to offer, the result is empty and the setter below does nothing, so a graphic
    // dragged in the field gets no guide positions from its owner.
    TQTrackingGuideLocations possibleTrackingGuideLocationsForPageIndexExcludingFloaterWithID(std::uint64_t,
                                                                                              const QString&,
                                                                                              TQTracker&) override {
        return {};
    }
    void setTrackingGuideLocationsForPageIndexPlusOne(const TQTrackingGuideLocations&, std::uint64_t,
                                                      TQTracker&) override {}

private:
    TQHooterView& field_;
    FieldFlippedTrackingView view_;
};

// The edge tracker's results written into the table of the field's text.
class FieldTableEdgeOwner final : public TQTableEdgeTrackerOwner {
public:
    explicit FieldTableEdgeOwner(TQString& text) : text_(text) {}
    // Column i takes widths[i], so the vector has to be in column order. Columns beyond its end
    // keep their width. The edits go to the adapter's table representation, and the closing
    // madeChangesInTableRepresentation call tells the adapter about them, so it has to come after
    // the last edit.
    void setTableColumnsLeadingSpace(const std::vector<double>& widths, double leadingSpace,
                                     Range tableRange) override {
        TQTableStringAdapter adapter(Ref<TQString>(&text_), TQDocumentTextRange::plainRange(tableRange));
        TQEditableTable& table = *adapter.tableRepresentation();
        for (std::size_t i = 0; i < widths.size(); ++i) table.setColumnWidthIndex(widths[i], std::int64_t(i));
        table.grid()->setLeadingSpace(leadingSpace);
        adapter.madeChangesInTableRepresentation();
    }
    // Works like the column method for a single row: a fresh adapter over the table's range, one
    // change, then the notice to the adapter.
    void setTableRowHeightIndex(double height, std::uint64_t index, Range tableRange) override {
        TQTableStringAdapter adapter(Ref<TQString>(&text_), TQDocumentTextRange::plainRange(tableRange));
        adapter.tableRepresentation()->setRowHeightIndex(height, std::int64_t(index));
        adapter.madeChangesInTableRepresentation();
    }

private:
    TQString& text_;
};

// Null when the offset is at or past the end of the text, when there is no inline element there,
// or when the element is of another kind. The pointer is borrowed from the string's attribute, so
// use it before the text is edited.
const TQGraphicObject* graphicObjectAt(const AttributedString& s, std::uint64_t offset) {
    if (offset >= s.length()) return nullptr;
    return dynamic_cast<const TQGraphicObject*>(s.attributeAtIndex(kInlineElementObjectKey, offset).get());
}

// Accepts null. A missing wrap type counts the same as the value 0: not wrapping.
bool isWrapping(const TQGraphicObject* object) {
    return object && object->wrapAroundType() && object->wrapAroundType()->value() != 0;
}

// Rounds to a whole point with an exact half going down: 10.5 gives 10 and 10.6 gives 11.
// std::round would give 11 for both and could put the indicator one point off.
double roundIndicator(double v) {
    const double t = std::trunc(v);
    return v - t > 0.5 ? t + 1 : t;
}

}  // namespace

// State that has to survive between separate Qt events: the click counter between presses, and the
// drag's content flags and drop place between enter, move and drop. It is made on first use by
// interaction().
struct TQHooterView::Interaction {
    explicit Interaction(TQHooterView& field) : trackerOwner(field), dragStarter(TQMakeQtDragStarter(&field)) {}
    FieldGraphicTrackerOwner trackerOwner;
    TQDragStarter dragStarter;
    int clickCount = 0;
    // Negative means that no press has happened yet, so the first press cannot count as a repeat.
    double lastPressTime = -1;
    QPointF lastPressPoint;
    // What a drag over the field holds (the document view's content flags) and where it drops.
    std::uint32_t dragFlags = 0;
    // The edge and the rectangle are set together by setDropSpot. The edge can be present while
    // the rectangle is empty, when no indicator could be worked out for it.
    std::optional<TQTextLocationEdge> dropEdge;
    Rect dropSpotRect;
};

// The deletion has to stand here, where Interaction is a complete type. Code that sees only its
// forward declaration could not run its destructor.
void TQHooterView::InteractionDeleter::operator()(Interaction* interaction) const { delete interaction; }

TQHooterView::Interaction& TQHooterView::interaction() {
    if (!interaction_) interaction_.reset(new Interaction(*this));
    return *interaction_;
}

// Replaces the starter that Interaction was built with. Since interaction() creates the state on
// demand, this also works before the first mouse event.
void TQHooterView::setDragStarter(TQDragStarter starter) { interaction().dragStarter = std::move(starter); }

// ---- Clicks

void TQHooterView::mousePressEvent(QMouseEvent* event) {
    // Other buttons and a disabled field go to the base class and leave the click counter
    // untouched.
    if (event->button() != Qt::LeftButton || !enabled_) return TQView::mousePressEvent(event);
    Interaction& state = interaction();
    TQMouseEvent down =
        mouseLoop().mouseEventFromQt(*this, event->position(), TQMouseEventType::leftMouseDown, event->modifiers());
    const QPointF moved = event->position() - state.lastPressPoint;
    // A press continues the series when it comes within the system's double click time and at most
    // 4 units away on each axis. Both are measured from the previous press, not the first. With an
    // interval of 400 ms, presses at 0, 0.3 and 0.6 s on one spot count 1, 2 and 3, while a next
    // one at 1.2 s starts again at 1.
    const bool again = state.lastPressTime >= 0 &&
                       down.timestamp - state.lastPressTime <= QApplication::doubleClickInterval() / 1000.0 &&
                       std::abs(moved.x()) <= 4 && std::abs(moved.y()) <= 4;
    state.clickCount = again ? state.clickCount + 1 : 1;
    state.lastPressTime = down.timestamp;
    state.lastPressPoint = event->position();
    // The count must be filled in before mouseDown, whose handlers choose between selecting,
    // dragging and editing by it.
    down.clickCount = state.clickCount;
    mouseDown(down);
}

// Tries the possible targets in a fixed order: a handle of the selected graphic, then a graphic or
// text box, a custom inline, a table edge, and at last plain text. Each earlier case returns once
// it has dealt with the press, so moving one changes what wins where targets overlap.
void TQHooterView::mouseDown(const TQMouseEvent& event) {
    if (!enabled_) return;
    setFocus(Qt::MouseFocusReason);
    if (TQInlineElementEditor* graphic = editor_->currentGraphicObjectEditor()) {
        TQGraphicObjectTrackerOwner& owner = interaction().trackerOwner;
        if (const std::optional<TQGraphicObjectHandlePress> press =
                TQGraphicObjectHandleUnderPress(owner, event, graphic)) {
            // The overlay is taken away while the handle is tracked and put back at the graphic's
            // new place afterwards. The two calls must stay paired, as they count a nesting level.
            blockGraphicObjectOverlay();
            TQTrackGraphicObjectHandle(owner, event, *graphic, *press);
            unblockGraphicObjectOverlay();
            return;
        }
    }
    // Without a strike box there is nothing to hit test. The field has still taken the focus by
    // now.
    if (!strikeBox_) return;
    const Point point = convertPointFromWindow(event.locationInWindow);
    TQTableHitTestResult hit;
    TQTextLocationEdge edge = strikeBox_->deepHitTestContainer(point, &hit, nullptr);
    const TQTextLocationRange current = editor_->currentTextLocationRange();
    if (edge.location.inlineLocationType == Type::TextBox) {
        // A click in the text box being edited places the caret in its text; elsewhere the text
        // box is taken as an object.
        const TQTextLocation box = TQTextLocationStepOutOfInline(edge.location);
        // Comparing the locations outside the inline tells whether both lie in the same text box,
        // whatever the positions inside it. The caret being in another text box does not count as
        // editing this one.
        const bool editingIt = current.location.inlineLocationType == Type::TextBox &&
                               TQTextLocationsEqual(box, TQTextLocationStepOutOfInline(current.location));
        if (!editingIt) {
            const bool wrapping = isWrapping(graphicObjectAt(text_->attributedString(), box.rootOffset));
            // Rewrites the hit from a place in the box's text to the box itself, with offset 0
            // inside the inline. The kind depends on wrapping, so the check below sends the box
            // down the same path as any other graphic.
            edge = TQTextLocationEdgeMake(
                TQTextLocationMakeByMakingInline(wrapping ? Type::WrappableInline : Type::InlineElement, 0, box), true);
        }
    }
    const Type type = edge.location.inlineLocationType;
    if (type == Type::WrappableInline || type == Type::InlineElement)
        return handleInlineClick(event, edge.location, type == Type::WrappableInline);
    // Set when handleCustomInlineClick has already consumed the release. The table tracker and the
    // drag loop are then skipped, since they would wait for a release that has already come.
    bool mouseWentUp = false;
    if (type == Type::CustomInline && flags_.allowCustomInlines) {
        if (handleCustomInlineClick(event, edge.location, &mouseWentUp)) return;
        // Beside the custom inline: before it for a click on its start, after it otherwise.
        const TQTextLocation outside = TQTextLocationStepOutOfInline(edge.location);
        // For a custom inline at fine offset 7, a hit at its start gives 7 and any other hit gives
        // 8, so the caret never lands inside the element.
        edge = TQTextLocationEdgeMake(
            edge.location.offsetInsideInline == 0
                ? outside
                : TQTextLocationMakeByChangingFineOffset(TQTextLocationGetFineOffset(outside) + 1, outside),
            false);
    }
    if (!mouseWentUp && tryToHandleTableClick(edge, hit, event)) return;
    handleTextAreaClickOnEdge(edge, event, mouseWentUp);
}

// Returns true only when the double click was used up by the inline's edit panel, even if the
// panel gave no result. On false the caller goes on with a text click and must look at
// mouseWentUp, because the release may have been consumed here.
bool TQHooterView::handleCustomInlineClick(const TQMouseEvent& event, TQTextLocation location, bool* mouseWentUp) {
    if (mouseWentUp) *mouseWentUp = false;
    if (!flags_.allowCustomInlines || event.clickCount != 2) return false;
    // The panel opens only when the button comes up within the wait. If it is still held, the
    // press may be a selection drag and is left to the text code.
    if (waitForMouseWithEvent(mouseEventSource(), event, 0.5) != kTQMouseWaitWentUp) return false;
    if (mouseWentUp) *mouseWentUp = true;
    // Looks up the inline by the location inside it, whereas the replacement further down needs
    // the location outside, where the element is one character of the text.
    const Ref<const Dictionary> attributes = attributesAtTextLocation(text_->attributedString(), location);
    const ObjectRef customInline = attributes ? attributes->objectForKey(kCustomInlineKey) : nullptr;
    auto* editing = dynamic_cast<TQCustomInlineEditing*>(const_cast<Object*>(customInline.get()));
    if (!editing || !editing->shouldEditOnDoubleClick()) return false;
    if (const ObjectRef edited = editing->runEditPanel())
        replaceCustomInlineInLocation(TQTextLocationStepOutOfInline(location), edited);
    return true;
}

void TQHooterView::replaceCustomInlineInLocation(TQTextLocation location, const ObjectRef& customInline) {
    if (!flags_.allowCustomInlines) return;
    // Selecting the one element first makes the insertion replace it. With an empty selection the
    // new inline would be added beside the old one.
    editor_->selectTextLocationRange(TQTextLocationRangeMake(1, location));
    if (TQTextEditor* text = editor_->currentEventResponderEditor())
        text->insertCustomInlineAtSelection(customInline, true);
}

// The first click on an element selects it, and a press on the already selected element crops or
// drags it. The location given lies inside the inline, as does the current one it is compared
// with, while the switch calls take the location outside.
void TQHooterView::handleInlineClick(const TQMouseEvent& event, TQTextLocation location, bool wrappable) {
    // The second press of a double click neither selects nor drags. A third press is handled like
    // a single one.
    if (event.clickCount == 2) return;
    if (!TQTextLocationsEqual(location, editor_->currentTextLocationRange().location)) {
        const TQTextLocation outside = TQTextLocationStepOutOfInline(location);
        if (wrappable)
            editor_->switchToWrappableInlineAtTextLocation(outside);
        else
            editor_->switchToInlineAtTextLocation(outside);
        return;
    }
    // A second click on the selected element: crop with Alt when it can, else drag it.
    TQInlineElementEditor& element = wrappable ? editor_->wrappableInlineEditor() : editor_->inlineEditor();
    blockGraphicObjectOverlay();
    if ((event.modifierFlags & kTQEventOptionMask) && element.canModifyOffsetFromOrigin())
        TQCroppingInteraction(interaction().trackerOwner, event, element);
    else
        TQGraphicObjectDragInteraction(
            interaction().trackerOwner, event, element,
            [&element](TQPasteboard& pasteboard) { element.copyToPasteboard(pasteboard); }, interaction().dragStarter);
    unblockGraphicObjectOverlay();
}

// Without a limit, the hit may be anywhere in the main column, including inside inlines and table
// cells. With a limit, only the containers of that text are tested, which keeps a selection drag
// inside the cell or text box where it began. Null means no layout, no container or a miss.
Ref<const TQDocumentTextRange> TQHooterView::documentLocationAtPoint(Point point, const TQDocumentTextRange* limit) {
    if (!strikeBox_) return nullptr;
    if (!limit)
        return TQDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(
            TQDocumentPart::mainColumnPart(), strikeBox_->deepHitTestContainer(point, nullptr, nullptr));
    const TQStrikeContainerProvider* provider = containerProviderForDocumentTextRange(*limit, *editor_);
    if (!provider) return nullptr;
    const TQCharacterEdge edge = TQHitTestPointInContainersWithParentView(provider->allContainers(), this, point);
    if (edge.fOffset == kNotFound || edge.fOffset == kTQStrikeMiss) return nullptr;
    return limit->locationBySettingCharacterEdge(edge);
}

// Moves the selection to the clicked text if needed, then handles the press as a drag of the
// selection or as a click with an optional selecting drag. With mouseWentUp set, only the click
// part runs.
void TQHooterView::handleTextAreaClickOnEdge(TQTextLocationEdge edge, const TQMouseEvent& event, bool mouseWentUp) {
    const Ref<const TQDocumentTextRange> clicked =
        TQDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(TQDocumentPart::mainColumnPart(), edge);
    Ref<const TQDocumentTextRange> current = editor_->currentDocumentTextRange();
    // When the click falls in other text than the current selection, that text is selected first,
    // so that currentEventResponderEditor returns the editor for it. The current range is read
    // again because edgeUnder uses it as its limit.
    if (!current || !current->fitsWithDocumentTextRange(*clicked)) {
        editor_->selectDocumentTextRange(clicked.get());
        current = editor_->currentDocumentTextRange();
    }
    TQTextEditor* text = editor_->currentEventResponderEditor();
    if (!text || !current) return;
    const auto edgeUnder = [&](const TQMouseEvent& e) -> std::optional<TQCharacterEdge> {
        const Ref<const TQDocumentTextRange> at =
            documentLocationAtPoint(convertPointFromWindow(e.locationInWindow), current.get());
        if (!at) return std::nullopt;
        return at->characterEdge();
    };
    const std::optional<TQCharacterEdge> at = edgeUnder(event);
    if (!at) return;
    // A single press inside the selection is undecided until the mouse moves or comes up.
    // userClickedEdge waits for that, as it would otherwise act on the selection before it could
    // be copied for the drag.
    if (event.clickCount == 1 && !mouseWentUp && text->characterEdgeInsideSelection(*at)) {
        bool wentUp = false;
        if (!waitMouseMovedMouseWentUp(event, &wentUp)) {
            // The selection is dragged out (or moved within the field).
            TQMemoryPasteboard pasteboard;
            text->copyToPasteboard(pasteboard);
            TQDragRequest request{.data = TQMimeDataWithPasteboardItems(pasteboard.items()),
                                  .actions = Qt::CopyAction | Qt::MoveAction};
            if (const TQStrikeContainer* container = text->getContainerForOffset(text->selectedRange().location)) {
                Point origin;
                // The QImage only borrows the pixel memory, so copy() makes a deep copy before the
                // image reference is released. No stride is passed, so rows must be width times 4
                // bytes with no padding.
                if (const Ref<const TQGraphicsImage> image =
                        TQImageForRangeInContainer(text->selectedRange(), *container, &origin, 1.0))
                    request.pixmap =
                        QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(image->pixels().data), image->width(),
                                                  image->height(), QImage::Format_ARGB32_Premultiplied)
                                               .copy());
            }
            interaction().dragStarter(std::move(request));
            return;
        }
        mouseWentUp = wentUp;
    }
    // The click sets the start of the selection that userDraggedToEdge then extends. Points that
    // hit no text of the current range are skipped, so the selection stays as it was. The release
    // is reported whether or not a drag was tracked.
    text->userClickedEdge(*at, event.clickCount, false, event.modifierFlags);
    if (!mouseWentUp)
        trackDragWithAutoscroll(*this, event, [&](const TQMouseEvent& e) {
            if (const std::optional<TQCharacterEdge> to = edgeUnder(e)) text->userDraggedToEdge(*to);
        });
    text->userReleasedMouseButton();
}

// Returns true only when a column or row edge was tracked. False leaves the press to the text
// code, so clicks on cell contents still place the caret.
bool TQHooterView::tryToHandleTableClick(TQTextLocationEdge edge, const TQTableHitTestResult& hit,
                                         const TQMouseEvent& event) {
    const bool inTable = edge.location.inTableCell || edge.location.inlineLocationType == Type::Table;
    if (!inTable || hit.tablePart == kTQTablePartNone) return false;
    if (hit.tablePart != kTQTablePartColumnEdge && hit.tablePart != kTQTablePartRowEdge) return false;
    // The table's top border is not tracked.
    if (hit.tablePart == kTQTablePartRowEdge && hit.leadingEdge && hit.cellGridRect.origin.y == 0) return false;
    // A hit in a cell carries its table's offset within the cell location, while a hit on the
    // table itself has it as the root offset. Both lead to the same table range.
    const std::uint64_t tableOffset =
        edge.location.inTableCell ? TQTextLocationGetTableOffset(edge.location) : edge.location.rootOffset;
    // Owner and tracker live on the stack and the tracker holds a pointer to the owner, so
    // tracking must be over before this method returns.
    FieldTableEdgeOwner owner(*text_);
    TQTableEdgeTracker tracker({.provider = this,
                                .tableRange = text_->getTableRangeAtOffset(tableOffset),
                                .tableOffset = tableOffset,
                                .hit = hit,
                                .owner = &owner,
                                .ruler = owner_ ? owner_->trackingRulerForHooterView(*this) : nullptr});
    if (!tracker.view()) return false;
    trackEventWithTracker(event, tracker);
    return true;
}

// ---- Drops

Rect TQHooterView::dropSpotRect() const { return interaction_ ? interaction_->dropSpotRect : Rect{}; }

// Gives no edge over a graphic, or over the field's own selection when that is being dragged,
// since a move deletes the selection and the target would go with it. Drags from elsewhere may
// drop inside the selection.
std::optional<TQTextLocationEdge> TQHooterView::dropEdgeAtPoint(Point point, bool fromSelf) {
    if (!strikeBox_) return std::nullopt;
    const TQTextLocationEdge edge = strikeBox_->deepHitTestContainer(point, nullptr, nullptr);
    const Type type = edge.location.inlineLocationType;
    if (type == Type::InlineElement || type == Type::WrappableInline) return std::nullopt;
    const TQTextLocationRange current = editor_->currentTextLocationRange();
    if (fromSelf && current.length > 0 && TQTextLocationWithinRange(edge.location, current)) return std::nullopt;
    return edge;
}

void TQHooterView::setDropSpot(std::optional<TQTextLocationEdge> edge) {
    Interaction& state = interaction();
    // Repaints the old indicator before its rectangle is overwritten, with a margin of 5 on each
    // side: one at x 100 and 1 wide repaints from 95 to 106. The new one gets the same margin at
    // the end.
    if (!state.dropSpotRect.isEmpty())
        update(convertRectToWidget(RectInset(state.dropSpotRect, -5, -5)).toAlignedRect());
    // The edge is stored and the rectangle emptied before the layout lookups. An early return
    // below then leaves a usable drop place without an indicator, rather than a stale rectangle.
    state.dropEdge = edge;
    state.dropSpotRect = {};
    if (!edge || !strikeBox_) return;
    const Ref<const TQDocumentTextRange> at =
        TQDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(TQDocumentPart::mainColumnPart(), *edge);
    const TQStrikeContainerProvider* provider = containerProviderForDocumentTextRange(*at, *editor_);
    const TQCharacterEdge character = at->characterEdge();
    const TQStrikeContainer* container =
        provider ? provider->strikeContainerProviderGetContainerForOffset(character.fOffset) : nullptr;
    if (!container) return;
    // A range of length 0 asks for the caret's rectangle at the edge. The width is later raised to
    // at least 1 so that the indicator has something to draw.
    const std::vector<Rect> rects = container->getSelectionRectsForRange(
        {character.fOffset, 0}, {.leadingEdge = character.fLeadingEdge, .unifyHeight = true});
    if (rects.empty()) return;
    const Rect r = container->transRectToView(rects.front(), this);
    // On whole points, as the document view draws its indicator.
    state.dropSpotRect = {{roundIndicator(r.origin.x), roundIndicator(r.origin.y)},
                          {std::max(r.size.width, 1.0), roundIndicator(r.size.height)}};
    update(convertRectToWidget(RectInset(state.dropSpotRect, -5, -5)).toAlignedRect());
}

bool TQHooterView::dropPasteboardAtEdge(TQPasteboard& pasteboard, TQTextLocationEdge edge, bool move) {
    Ref<const TQDocumentTextRange> location =
        TQDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(TQDocumentPart::mainColumnPart(), edge);
    // Stays in force until the method returns, so the deletion and the paste both happen under it.
    const TQTriggersDisabled triggers(*this);
    if (move) {
        // The selection goes first; the drop location follows the text it pointed at.
        const Ref<const TQDocumentTextRange> current = editor_->currentDocumentTextRange();
        TQTextEditor* text = editor_->currentEventResponderEditor();
        const Range deleted = text && current ? text->clear() : Range{kNotFound, 0};
        if (deleted.location != kNotFound && deleted.length > 0) {
            const Ref<TQDocumentTextRange> follower = location->copy();
            // Deleting 4 characters passes a delta of -4 for the range they were in. The change is
            // made on a copy, as the location itself is const. Without it, a drop after the
            // selection would land 4 characters too far on.
            follower->elementLengthChangedAtTextLocationRangeDelta(*current, -std::int64_t(deleted.length));
            location = follower;
        }
    }
    editor_->selectDocumentTextRange(location.get());
    TQTextEditor* target = editor_->currentEventResponderEditor();
    return target && target->pasteFromPasteboard(pasteboard, true);
}

void TQHooterView::dragEnterEvent(QDragEnterEvent* event) {
    Interaction& state = interaction();
    setDropSpot(std::nullopt);
    // The content is judged once on entry and kept, so the many move events only test the flags. A
    // disabled field gets 0, which also turns down the moves and the drop that follow.
    state.dragFlags = enabled_ && event->mimeData() ? TQTextDocumentView::evaluateDragContent(*event->mimeData()) : 0;
    if (!(state.dragFlags & TQTextDocumentView::kTQDragHasDraggingType)) return event->ignore();
    // A drag from elsewhere is a copy; from the field itself a move when the drag allows it.
    const bool fromSelf = event->source() == this;
    event->setDropAction(fromSelf && (event->possibleActions() & Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void TQHooterView::dragMoveEvent(QDragMoveEvent* event) {
    Interaction& state = interaction();
    const bool fromSelf = event->source() == this;
    const std::optional<TQTextLocationEdge> edge =
        state.dragFlags & TQTextDocumentView::kTQDragHasDraggingType
            ? dropEdgeAtPoint(convertPointFromWidget(event->position()), fromSelf)
            : std::nullopt;
    // Called for a missing edge too, so that the indicator disappears as soon as the mouse is over
    // a place that takes no drop.
    setDropSpot(edge);
    if (!edge) return event->ignore();
    event->setDropAction(fromSelf && (event->possibleActions() & Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void TQHooterView::dragLeaveEvent(QDragLeaveEvent*) {
    setDropSpot(std::nullopt);
    interaction().dragFlags = 0;
}

void TQHooterView::dropEvent(QDropEvent* event) {
    Interaction& state = interaction();
    // Copied out first, because setDropSpot(std::nullopt) clears the stored edge. The drop uses
    // the edge of the last move event, so it lands where the indicator was shown.
    const std::optional<TQTextLocationEdge> edge = state.dropEdge;
    setDropSpot(std::nullopt);
    const std::uint32_t flags = std::exchange(state.dragFlags, 0);
    if (!edge || !(flags & TQTextDocumentView::kTQDragHasDraggingType) || !event->mimeData()) return event->ignore();
    // The same rule as for the action shown while dragging. It makes dropPasteboardAtEdge delete
    // the selection itself before pasting.
    const bool move = event->source() == this && (event->possibleActions() & Qt::MoveAction);
    TQMimeDataPasteboard pasteboard(event->mimeData());
    if (!dropPasteboardAtEdge(pasteboard, *edge, move)) return event->ignore();
    event->setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

}  // namespace kavrit
