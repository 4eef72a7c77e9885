/*
 * Edits, measures and draws one selected inline element, which lives in the text as an attribute
 * on its placeholder character. The location, model and provider are set together, and each call
 * resolves them afresh to the element object and the container that renders it. Size, offset and
 * fitting changes go through applyChangeOnModel, which alters a copy, writes it back and groups
 * undo during a manipulation session; a paste writes directly. Drawing, feature zones and
 * invalidation each work out the element's rectangle on their own, so a change to what is drawn
 * has to be carried to the other two.
 */
#include "editing/graphics/TQInlineElementEditor.h"

#include "editing/TQEditingUtilities.h"
#include "editing/TQPasteboardObjects.h"
#include "editing/TQTextEditor.h"

#include "render/TQRenderTreeQueries.h"

#include "strikes/TQCGStrike.h"
#include "strikes/TQDrawingFunctions.h"
#include "strikes/TQRenderOptions.h"
#include "strikes/TQStrikeContainer.h"

#include "model/content/TQInlineImage.h"
#include "model/content/TQTextBox.h"
#include "model/strings/TQString.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/TQUndoManager.h"
#include "base/TQValueTypes.h"

#include "platform/foundation/Exception.h"

#include <algorithm>

namespace kavrit {

namespace {

// The height a text box may take where no page is rendered.
constexpr double kUnpagedHeightLimit = 200.0;

// The lollipop marking where a wrappable element is anchored in its text.
constexpr TQRGBColor kAnchorMarkColor{0, 0.4, 0.8};

}  // namespace

TQInlineElementEditor::TQInlineElementEditor(TQInlineElementEditorOwner& owner, bool wrappable)
    : TQGraphicPartEditorBase("TQInlineElementEditor"), owner_(owner), wrappable_(wrappable) {}

void TQInlineElementEditor::setTextLocationStringModelContainerProvider(TQTextLocation location,
                                                                        TQInlineElementEditorModel* model,
                                                                        const TQStrikeContainerProvider* provider) {
    // Model and provider are kept as bare pointers, so they must stay alive until others, or null,
    // are set here. With null the lookups below answer null instead of failing.
    location_ = location;
    model_ = model;
    provider_ = provider;
}

std::uint64_t TQInlineElementEditor::placeholderOffset() const { return TQTextLocationGetFineOffset(location_); }

// For a wrappable element this is the container of the element itself, looked up by a different
// provider call than the one for its placeholder's text. Code that needs the text around the
// anchor has to ask for that container separately, as invalidateSelection does.
const TQStrikeContainer* TQInlineElementEditor::strikeContainer() const {
    if (!provider_ || placeholderOffset() == kNotFound) return nullptr;
    return wrappable_ ? provider_->strikeContainerProviderGetContainerForWrappableInline(placeholderOffset())
                      : provider_->strikeContainerProviderGetContainerForOffset(placeholderOffset());
}

Ref<const TQGraphicObject> TQInlineElementEditor::elementModel() const {
    if (!model_ || placeholderOffset() == kNotFound) return nullptr;
    const AttributedString& text = model_->containerStringModel().attributedString();
    // The stored offset is not adjusted when the text changes, so it can lie past the end. In a
    // text of length 5, offset 4 is the last one accepted.
    if (placeholderOffset() >= text.length()) return nullptr;
    return refCast<const TQGraphicObject>(text.attributeAtIndex(kInlineElementObjectKey, placeholderOffset()));
}

// True means only that a container exists. An element without a rendering or selection rect in it
// gives true with an empty frame, so callers that care must test the size.
bool TQInlineElementEditor::frameInContainer(Rect* frame) const {
    const TQStrikeContainer* container = strikeContainer();
    if (!container) return false;
    if (wrappable_) {
        const TQWrappableInlineElementRendering* rendering = container->wrappableInlineForOffset(placeholderOffset());
        *frame = rendering ? rendering->frame() : Rect{};
    } else {
        const std::vector<Rect> rects =
            container->getSelectionRectsForRange({placeholderOffset(), 1}, {.leadingEdge = true, .unifyHeight = false});
        *frame = rects.empty() ? Rect{} : rects.front();
    }
    return true;
}

// ---- TQGraphicObjectEditor

TQRenderingView* TQInlineElementEditor::getElementFrameAndView(Rect* frame) const {
    // Without a container the result is null and the caller's frame is left untouched. Otherwise
    // the frame is converted from container to view coordinates; callers that want just the view
    // may pass null.
    Rect inContainer;
    if (!frameInContainer(&inContainer)) return nullptr;
    const TQStrikeContainer* container = strikeContainer();
    TQRenderingView* view = container->getView();
    if (frame) *frame = container->transRectToView(inContainer, view);
    return view;
}

// An uncropped image keeps its ratio, while a cropped one may change shape and pan instead (see
// canModifyOffsetFromOrigin). Text boxes do neither.
bool TQInlineElementEditor::shouldConstrainProportions() const {
    const auto* image = dynamic_cast<const TQInlineImage*>(elementModel().get());
    return image && !image->isCropped();
}

void TQInlineElementEditor::dragElementToPageIndexOrigin(std::uint64_t, Point) {
    TQRaise(kInternalInconsistencyException,
            QStringLiteral("%1 called for non floating image").arg(QStringLiteral("dragElementToPageIndexOrigin")));
}

// Offers the height at which the box just holds its text, for drags of the top or bottom side. A
// width of 0 means no snapping on that axis in TQRectResizeByPart. With a fitting height of 40 and
// a bleed of 6 the answer is {0, 46}, since reported frames include the bleed.
Size TQInlineElementEditor::snapToSizeForRectPart(TQRectPart part) const {
    const auto* box = dynamic_cast<const TQTextBox*>(elementModel().get());
    if (!box || (part != kTQRectPartTop && part != kTQRectPartBottom)) return {};
    return {0, TQTextBoxFittingSizeForWidth(*box, box->frameSize().width, {}).height + box->bleed()};
}

// Without a container the matrix is all zeros, not the identity: it sends every point to the
// origin and cannot be inverted. Check the view for null before using it.
AffineTransform TQInlineElementEditor::elementRootContainerTransformAndView(TQRenderingView** view) const {
    if (const TQStrikeContainer* container = strikeContainer()) return container->fetchTransformAndView(view);
    if (view) *view = nullptr;
    return AffineTransform{0, 0, 0, 0, 0, 0};
}

Rect TQInlineElementEditor::elementFrameInRootContainer() const {
    Rect frame;
    return frameInContainer(&frame) ? frame : Rect{};
}

// The answer is also 0 without a container, so 0 alone does not show that the element is rendered.
std::uint64_t TQInlineElementEditor::elementPageIndex() const {
    const TQStrikeContainer* container = strikeContainer();
    return container ? container->pageIndex() : 0;
}

bool TQInlineElementEditor::canModifyOffsetFromOrigin() const {
    const auto* image = dynamic_cast<const TQInlineImage*>(elementModel().get());
    return image && image->isCropped();
}

Point TQInlineElementEditor::offsetFromOrigin() const {
    const auto* image = dynamic_cast<const TQInlineImage*>(elementModel().get());
    return image ? image->offsetFromOrigin() : Point{};
}

// The type is tested first because the block casts to TQInlineImage unchecked. Half the bleed is
// taken off each coordinate: {10, 8} with a bleed of 4 is stored as {8, 6}.
void TQInlineElementEditor::setElementOffsetFromOrigin(Point offset) {
    if (!dynamic_cast<const TQInlineImage*>(elementModel().get())) return;
    applyChangeOnModel([offset](TQGraphicObject& object) {
        const double half = 0.5 * object.bleed();
        static_cast<TQInlineImage&>(object).setOffsetFromOrigin({offset.x - half, offset.y - half});
    });
}

// Takes a size that includes the bleed. With a bleed of 6, 100 by 50 is stored as 94 by 44, and a
// side of 4 would become -2 and is raised to 1.
void TQInlineElementEditor::setElementFrameSize(Size size) {
    applyChangeOnModel([size](TQGraphicObject& object) {
        const double bleed = object.bleed();
        object.setFrameSize({std::max(size.width - bleed, 1.0), std::max(size.height - bleed, 1.0)});
    });
}

// ---- changing the element

void TQInlineElementEditor::applyChangeOnModel(const std::function<void(TQGraphicObject&)>& change) {
    const Ref<const TQGraphicObject> element = elementModel();
    if (!element) return;
    // The object in the text is const and may be held elsewhere, so the change is made on a copy.
    // Writing that copy as a new attribute value is what makes the change an edit of the text.
    const Ref<TQGraphicObject> copy = element->copy();
    change(*copy);
    TQUndoManager* undo = owner_.undoManager();
    // The first change of a session opens the group the later ones join.
    if (inSession_ && changedInSession_ && undo) undo->leaveOpen();
    writeElement(copy);
    // The order around the write differs on purpose: the first change writes and then calls
    // leaveOpen, later ones call leaveOpen and then write. Three changes in a session run as
    // write, leave, leave, write, leave, write.
    if (inSession_ && !changedInSession_ && undo) undo->leaveOpen();
    // Must stay after both tests above, which need the old value. Setting it outside a session has
    // no effect, as beginDirectManipulationSession clears it.
    changedInSession_ = true;
}

// Does not check model_ or the offset. Both callers get here only after elementModel() returned an
// object, which proves that the model is set and the offset lies within the text.
void TQInlineElementEditor::writeElement(const Ref<const TQGraphicObject>& element) {
    model_->containerStringModel().applyInlineAttribute(kInlineElementObjectKey, element, {placeholderOffset(), 1});
}

void TQInlineElementEditor::fitSizeToAccomodateWidth(double width) {
    const Ref<const TQGraphicObject> element = elementModel();
    const auto* box = dynamic_cast<const TQTextBox*>(element.get());
    const TQStrikeContainer* container = strikeContainer();
    if (!box) return;
    // The page supplies the height limit. If the owner has none to give, kUnpagedHeightLimit
    // stands in: 200, or 194 after a bleed of 6.
    const Ref<TQRenderedPage> page =
        container ? owner_.renderedPageForIndexForInlineElementEditor(container->pageIndex(), *this) : nullptr;
    const double bleed = box->bleed();
    const Size limit{(container ? container->getBounds().width : 0) - bleed,
                     (page ? page->contentBounds().size.height : kUnpagedHeightLimit) - bleed};
    const Size size = TQTextBoxFittingSizeForWidth(*box, width, limit);
    // The fitting works without the bleed, but setElementFrameSize subtracts it, so it is added
    // here. A fitted 120 by 30 with a bleed of 6 is passed as 126 by 36 and stored as 120 by 30.
    setElementFrameSize({size.width + bleed, size.height + bleed});
}

// ---- pasteboard

bool TQInlineElementEditor::pasteFromPasteboard(TQPasteboard& pasteboard) {
    const Ref<const TQGraphicObject> element = elementModel();
    Ref<const TQGraphicObject> pasted;
    // Makes a pasted object fit the place of the old one: it takes over the wrap type and is
    // limited to the size the owner allows. It dereferences element, so call it only where a cast
    // has shown that element is not null.
    const auto fitted = [&](Ref<TQGraphicObject> copy) {
        copy->setWrapAroundType(element->wrapAroundType());
        copy->limitSizeToContainerSize(owner_.limitingSizeForInlineObjectForInlineElementEditor(*this));
        return Ref<const TQGraphicObject>(std::move(copy));
    };
    if (const auto* image = dynamic_cast<const TQInlineImage*>(element.get())) {
        // The first form that yields something wins. TQCopyGraphicObjectToPasteboard writes a
        // picture both as an archived object and as plain data, so the object must be tried first
        // or its other properties would be lost. The two data forms keep the current image and
        // replace just its data.
        if (const Ref<const TQInlineImage> fromOwnType = TQInlineImageWithPasteboard(pasteboard))
            pasted = fitted(fromOwnType->copy());
        else if (const Ref<const TQImageData> data = pasteboard.imageData())
            pasted = image->inlineImageByReplacingImageDataAndAdjusting(data);
        else if (const Ref<const TQImageData> archived = TQImageDataWithPasteboard(pasteboard))
            pasted = image->inlineImageByReplacingImageDataAndAdjusting(archived);
    } else if (dynamic_cast<const TQTextBox*>(element.get())) {
        if (const Ref<const TQTextBox> box = TQTextBoxWithPasteboard(pasteboard)) pasted = fitted(box->copy());
    }
    // Also reached when there is no element or the pasteboard holds another kind, such as a
    // picture pasted onto a text box. The text is unchanged then.
    if (!pasted) {
        TQSystemBeep();
        return false;
    }
    // Bypasses applyChangeOnModel, so a paste neither joins a session's undo group nor marks the
    // session as changed.
    writeElement(pasted);
    return true;
}

// ---- drawing and scrolling

void TQInlineElementEditor::drawForegroundForObject(const Object& object, TQGraphicsContext* context,
                                                    std::uint32_t renderOptions) {
    if (!context || !(renderOptions & kTQRenderOnScreen) || !isWorking()) return;
    if (wrappable_) {
        if (const auto* rendering = dynamic_cast<const TQWrappableInlineElementRendering*>(&object)) {
            // A rendering that belongs to another element draws nothing, and the return below
            // keeps it from reaching the container case.
            if (rendering->offset() == placeholderOffset())
                TQGraphicObjectResizeTracker::drawHandlesForRect(rendering->frame(), *context,
                                                                 context->currentTransform());
            return;
        }
    }
    const auto* container = dynamic_cast<const TQStrikeContainer*>(&object);
    if (!container || !provider_ || !provider_->isRelevantContainer(*container) ||
        !container->logicalRange().contains(placeholderOffset()))
        return;
    // A wrappable element is drawn over two calls: its handles when its own rendering is passed,
    // and this mark when the container holding the placeholder is passed.
    if (wrappable_) return drawAnchorMark(*container, *context);
    const std::vector<Rect> rects = container->getSelectionRectsForRange({placeholderOffset(), 1}, {});
    if (!rects.empty())
        TQGraphicObjectResizeTracker::drawHandlesForRect(rects.front(), *context, context->currentTransform());
}

// The zero-length range gives the caret position before the placeholder, and the strike there
// supplies the font metrics that size the mark. Keep these lookups in step with anchorMarkBounds,
// or parts of the mark will not be repainted.
void TQInlineElementEditor::drawAnchorMark(const TQStrikeContainer& container, TQGraphicsContext& context) const {
    const std::vector<Rect> rects =
        container.getSelectionRectsForRange({placeholderOffset(), 0}, {.leadingEdge = true});
    const auto* run = dynamic_cast<const TQCGStrike*>(container.strikeAtOffset(placeholderOffset()));
    if (rects.empty() || !run) return;
    Lollypop_DrawInContext(&context, rects.front().origin.x, rects.front().origin.y, 1.0, run->fontMetrics(),
                           kAnchorMarkColor);
}

std::optional<Rect> TQInlineElementEditor::anchorMarkBounds(const TQStrikeContainer& container) const {
    const std::vector<Rect> rects =
        container.getSelectionRectsForRange({placeholderOffset(), 0}, {.leadingEdge = true});
    const auto* run = dynamic_cast<const TQCGStrike*>(container.strikeAtOffset(placeholderOffset()));
    if (rects.empty() || !run) return std::nullopt;
    const Point at = rects.front().origin;
    double diameter = 0;
    // For an origin of (100, 50), a diameter of 6 and a height of 20 the mark covers x 97 to 103
    // and y 50 to 70. The negative inset grows that to 95 to 105 and 48 to 72.
    const double height = Lollypop_GetHeightAndCircleDiameter(&diameter, nullptr, 1.0, at.x, at.y, run->fontMetrics());
    // The stem up from the origin and the circle on it; the line and antialiasing two units around.
    return RectInset(MakeRect(at.x - diameter / 2, at.y, diameter, height), -2, -2);
}

void TQInlineElementEditor::addViewFeatureZonesForObject(TQViewFeatureZoneList& zones, const Object& object,
                                                         Point viewTranslation) {
    Rect frame;
    if (wrappable_) {
        const auto* rendering = dynamic_cast<const TQWrappableInlineElementRendering*>(&object);
        if (!isWorking() || !rendering || rendering->offset() != placeholderOffset()) return;
        frame = rendering->frame();
    } else {
        const auto* container = dynamic_cast<const TQStrikeContainer*>(&object);
        if (!container || !provider_ || !provider_->isRelevantContainer(*container) ||
            !container->logicalRange().contains(placeholderOffset()))
            return;
        const std::vector<Rect> rects = container->getSelectionRectsForRange({placeholderOffset(), 1}, {});
        if (rects.empty()) return;
        frame = rects.front();
    }
    // The frame is still in the coordinates of the rendered object, so the translation moves it
    // into the view: (20, 30) shifted by (100, 400) gives (120, 430).
    frame.origin.x += viewTranslation.x;
    frame.origin.y += viewTranslation.y;
    TQGraphicObjectResizeTracker::addViewFeatureZonesForHandlesWithRect(zones, frame);
}

void TQInlineElementEditor::invalidateSelection() {
    // What drawForegroundForObject draws: the handles around the element, and a wrappable
    // element's mark at its placeholder.
    Rect frame;
    // One nonzero side is enough, so a frame without width is still repainted. The all-zero frame
    // is skipped, as that is how frameInContainer reports an element it cannot place.
    if (TQRenderingView* view = getElementFrameAndView(&frame); view && (frame.width() > 0 || frame.height() > 0))
        view->setNeedsDisplayInRect(TQGraphicObjectResizeTracker::handlesBoundsForRect(frame, *view));
    if (!wrappable_ || !provider_ || placeholderOffset() == kNotFound) return;
    // strikeContainer() would give the element's own container here, but the mark stands in the
    // text.
    const TQStrikeContainer* text = provider_->strikeContainerProviderGetContainerForOffset(placeholderOffset());
    TQRenderingView* view = text ? text->getView() : nullptr;
    if (!view) return;
    if (const std::optional<Rect> mark = anchorMarkBounds(*text))
        view->setNeedsDisplayInRect(text->transRectToView(*mark, view));
}

void TQInlineElementEditor::scrollToSelection() {
    Rect frame;
    // The cast gives null for a missing view as well as for one that cannot centre, and then
    // nothing scrolls.
    if (auto* centering = dynamic_cast<TQCenteringView*>(getElementFrameAndView(&frame)))
        centering->scrollToCenterRect(frame, false);
}

}  // namespace kavrit
