// The rich-text field's popover of an inline graphic (through its owner) and the overlay of the
// selected graphic's action buttons.

#include "app/views/TQHooterView.h"

#include "model/content/TQInlineImage.h"
#include "model/content/TQTextBox.h"
#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQTextLocationResolving.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/TQTriggersDisabled.h"

#include <cmath>

namespace kavrit {

namespace {

// Distance from the graphic's top edge up to the centre of the overlay, not to its bottom. With
// the top at y 100 the centre is at 80, so an overlay 30 high reaches from 65 to 95.
constexpr double kOverlayRise = 20;

using Type = TQInlineLocationType;

bool wraps(const TQGraphicObject& object) { return object.wrapAroundType() && object.wrapAroundType()->value() != 0; }

}  // namespace

// The location lies inside the inline, and other kinds of object return before anything is
// changed. It is remembered because applyGraphicObjectPopover and adjustGraphicObjectPopover later
// find the element through it.
void TQHooterView::editInlineElementInLocation(const TQDocumentTextRange& location) {
    const ObjectRef object = inlineAtTextLocation(text_->attributedString(), location.location());
    const auto* graphic = dynamic_cast<const TQGraphicObject*>(object.get());
    if (!graphic || !(dynamic_cast<const TQInlineImage*>(graphic) || dynamic_cast<const TQTextBox*>(graphic))) return;
    graphicObjectPopoverLocation_ = Ref<const TQDocumentTextRange>(&location);
    if (owner_)
        owner_->showGraphicObjectPopoverForHooterView(*this, {.location = graphicObjectPopoverLocation_,
                                                              .graphicObject = Ref<const TQGraphicObject>(graphic),
                                                              .rectInField = graphicObjectRectAtLocation(location)});
}

void TQHooterView::applyGraphicObjectPopover(Ref<TQGraphicObject> edited) {
    if (!graphicObjectPopoverLocation_ || !edited) return;
    // A reference of its own keeps the location alive when the member is reset further down. The
    // replacement works on the location outside the inline, where the element is a single
    // character.
    const Ref<const TQDocumentTextRange> location = graphicObjectPopoverLocation_;
    const Ref<const TQDocumentTextRange> outside = location->locationBySteppingOutOfInline();
    replaceInlineGraphicObjectAtLocation(*outside, edited);
    const Type type = location->inlineType();
    const bool nowWraps = wraps(*edited);
    // The remembered location still has the old kind, so comparing it with the edited object shows
    // a switch. Without one, the popover stays open on a location that is still right.
    if (!((type == Type::WrappableInline && !nowWraps) || (type == Type::InlineElement && nowWraps))) return;
    // The element changed kind: the popover opens again on it.
    const Ref<const TQDocumentTextRange> again = outside->documentTextRangeBySettingRange(TQTextLocationRangeMake(
        0, TQTextLocationMakeByMakingInline(nowWraps ? Type::WrappableInline : Type::InlineElement, 0,
                                            outside->location())));
    if (owner_) owner_->dismissGraphicObjectPopoverForHooterView(*this);
    graphicObjectPopoverLocation_ = nullptr;
    editor_->selectDocumentTextRange(again.get());
    editInlineElementInLocation(*again);
}

void TQHooterView::replaceInlineGraphicObjectAtLocation(const TQDocumentTextRange& location,
                                                        Ref<const TQGraphicObject> object) {
    const TQTriggersDisabled triggers(*this);
    // Sets the object as the attribute of the one character that stands for it, in the string that
    // encloses the location. If there is no such string, nothing changes.
    if (const Ref<TQString> s = oneOffAutoUpdatingTQStringEnclosingTextLocation(*text_, location.location()))
        s->applyInlineAttribute(kInlineElementObjectKey, ObjectRef(std::move(object)), {location.fineOffset(), 1});
}

// Returns the element's rectangle in the field's coordinates, or an empty one when it has no
// layout. A wrapping element has a frame of its own, while one in the line is measured as the
// selection of its single character.
Rect TQHooterView::graphicObjectRectAtLocation(const TQDocumentTextRange& location) {
    const Ref<const TQDocumentTextRange> outside = location.locationBySteppingOutOfInline();
    const TQStrikeContainerProvider* provider =
        editor_ ? containerProviderForDocumentTextRange(*outside, *editor_) : nullptr;
    if (!provider) return {};
    const std::uint64_t offset = outside->fineOffset();
    Rect rect;
    const TQStrikeContainer* container = nullptr;
    if (location.inlineType() == Type::WrappableInline) {
        container = provider->strikeContainerProviderGetContainerForWrappableInline(offset);
        const TQWrappableInlineElementRendering* element =
            container ? container->wrappableInlineForOffset(offset) : nullptr;
        if (!element) return {};
        rect = element->frame();
    } else {
        container = provider->strikeContainerProviderGetContainerForOffset(offset);
        if (!container) return {};
        const std::vector<Rect> rects =
            container->getSelectionRectsForRange({offset, 1}, {.leadingEdge = true, .unifyHeight = true});
        if (rects.empty()) return {};
        rect = rects.front();
    }
    return container->transRectToView(rect, this);
}

void TQHooterView::adjustGraphicObjectPopover() {
    if (graphicObjectPopoverLocation_ && owner_)
        owner_->moveGraphicObjectPopoverForHooterView(*this,
                                                      graphicObjectRectAtLocation(*graphicObjectPopoverLocation_));
}

void TQHooterView::adjustGraphicObjectOverlay() {
    // A block level above 0 is treated like having no selected graphic: the action list is empty
    // and the overlay is removed.
    TQInlineElementEditor* editor =
        graphicObjectOverlayBlockLevel_ == 0 && editor_ ? editor_->currentGraphicObjectEditor() : nullptr;
    Rect frame;
    const TQRenderingView* view = editor ? editor->getElementFrameAndView(&frame) : nullptr;
    if (!view) return setGraphicObjectOverlayActions({}, {});
    const QRectF element = convertRectToWidget(convertRectFromView(frame, view));
    setGraphicObjectOverlayActions(editor->overlayContextActions(),
                                   {element.center().x(), element.top() - kOverlayRise});
}

// Blocks nest, so the overlay returns only when each block has been matched by an unblock.
void TQHooterView::blockGraphicObjectOverlay() {
    ++graphicObjectOverlayBlockLevel_;
    adjustGraphicObjectOverlay();
}

void TQHooterView::unblockGraphicObjectOverlay() {
    --graphicObjectOverlayBlockLevel_;
    adjustGraphicObjectOverlay();
}

void TQHooterView::setGraphicObjectOverlayActions(const std::vector<Ref<TQContextualActionItem>>& actions,
                                                  QPointF centre) {
    if (actions.empty()) {
        // The creation test further down relies on the pointer reading as null once the overlay is
        // deleted.
        delete graphicObjectOverlay_.data();
        graphicObjectOverlayActions_.clear();
        return;
    }
    // With the same actions the existing overlay is kept and only moved, so it is not rebuilt on
    // each adjustment.
    if (!TQSameOverlayActions(actions, graphicObjectOverlayActions_)) {
        delete graphicObjectOverlay_.data();
        graphicObjectOverlayActions_ = actions;
    }
    // Qt clips a child to its parent, so placing the overlay in the field's parent lets it stand
    // above the field's top edge.
    QWidget* parent = parentWidget() ? parentWidget() : this;
    if (!graphicObjectOverlay_) {
        graphicObjectOverlay_ = new TQGraphicObjectOverlay(actions, false, parent);
        // Shown before its width and height are read below, since Qt gives a widget without an
        // explicit size its fitting size when it is shown.
        graphicObjectOverlay_->show();
    }
    const QPointF origin =
        centre - QPointF(graphicObjectOverlay_->width() / 2.0, graphicObjectOverlay_->height() / 2.0);
    // The centre comes in field widget coordinates and has to be mapped when the overlay belongs
    // to the parent. An overlay 81 wide centred on x 200 starts at 159.5, which rounds to 160.
    const QPointF at = parent == this ? origin : mapTo(parent, origin);
    graphicObjectOverlay_->move(int(std::lround(at.x())), int(std::lround(at.y())));
    graphicObjectOverlay_->raise();
}

}  // namespace kavrit
