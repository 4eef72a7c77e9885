/*
 * Finds, manipulates and replaces one floating element without holding on to it: storedElement
 * looks it up by page range start and ID on each call, and renderedPage finds the page that
 * displays it. Dragging, resizing and panning need beginDirectManipulationSession first, because
 * their setters work on the model's override and do nothing when there is none. Those setters
 * raise changedInSession_, which endDirectManipulationSession requires before it writes to the
 * document. Stacking, width fitting and pasting bypass the override and change the document at
 * once.
 */
#include "editing/graphics/TQFloatingElementEditor.h"

#include "editing/TQEditingUtilities.h"
#include "editing/TQPasteboardObjects.h"
#include "editing/TQTextEditor.h"

#include "document/TQEditableTextModel.h"

#include "strikes/TQRenderOptions.h"
#include "strikes/TQRenderedPage.h"

#include "model/content/TQInlineImage.h"
#include "model/content/TQTextBox.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQModificationScope.h"

#include "base/Log.h"
#include "base/TQValueTypes.h"

namespace kavrit {

namespace {

// Clears the caller's view first, so a page without a rendering container leaves it null rather
// than unset. The transform is then all zeros, not the identity: it collapses any rectangle to
// nothing, so callers go by the view.
AffineTransform pageTransform(const TQRenderedPage& page, TQRenderingView** view) {
    if (view) *view = nullptr;
    if (TQRenderedPageRenderingContainer* container = page.renderingContainer())
        return container->fetchTransformAndViewForPageRendering(view, &page);
    return AffineTransform{0, 0, 0, 0, 0, 0};
}

}  // namespace

TQFloatingElementEditor::TQFloatingElementEditor(TQFloatingElementEditorOwner& owner)
    : TQGraphicPartEditorBase("TQFloatingElementEditor"), owner_(owner) {}

// Only records the name. Nothing is looked up here, so an element that does not exist shows up
// later, as a null storedElement.
void TQFloatingElementEditor::setPageRangeStartFloatingElementID(std::uint64_t pageRangeStart,
                                                                 const QString& elementID) {
    pageRangeStart_ = pageRangeStart;
    elementID_ = elementID;
}

// Elements are replaced rather than changed in place, so the lookup runs afresh on each call and
// finds the current one after a commit. Null without a model, an ID, a page range start or a
// container there.
Ref<const TQFloatingElement> TQFloatingElementEditor::storedElement() const {
    TQEditableTextModel* m = model();
    if (!m || elementID_.isEmpty() || pageRangeStart_ == kNotFound) return nullptr;
    const Ref<const TQFloatingElementsContainer> container =
        m->getfloatingElementContainerForPageRangeStart(pageRangeStart_);
    return container ? container->floatingElementWithIdentification(elementID_) : nullptr;
}

Ref<const TQGraphicObject> TQFloatingElementEditor::graphicObject() const {
    const Ref<const TQFloatingElement> element = storedElement();
    return element ? element->graphicObject() : nullptr;
}

Ref<TQRenderedPage> TQFloatingElementEditor::renderedPage() const {
    if (elementID_.isEmpty()) return nullptr;
    // In a session the override may be on another page than the stored element, so the page is
    // asked for by the override's index. A session whose override is gone has no page.
    if (inSession_) {
        TQEditableTextModel* m = model();
        return m && m->getFloatingElementOverride()
                   ? owner_.pageRenderingForPageIndex(m->pageIndexForOverrideFloatingElement())
                   : nullptr;
    }
    return owner_.pageRenderingForFloatingElementIDPageRangeStart(elementID_, pageRangeStart_);
}

const TQFloatingElementRendering* TQFloatingElementEditor::elementRendering() const {
    const Ref<TQRenderedPage> page = renderedPage();
    return page ? page->floatingElementWithID(elementID_) : nullptr;
}

// ---- TQGraphicObjectEditor

TQRenderingView* TQFloatingElementEditor::getElementFrameAndView(Rect* frame) const {
    // Without a page the frame is left untouched, so callers test the returned view before they
    // use it.
    const Ref<TQRenderedPage> page = renderedPage();
    if (!page) return nullptr;
    const TQFloatingElementRendering* rendering = page->floatingElementWithID(elementID_);
    // The rendering's frame is relative to its page; adding the page's origin puts it in the space
    // the transform expects. A frame at (10, 20) on a page whose bounds start at (0, 800) becomes
    // (10, 820).
    Rect r = rendering ? rendering->frame() : Rect{};
    r.origin.x += page->pageBounds().origin.x;
    r.origin.y += page->pageBounds().origin.y;
    TQRenderingView* view = nullptr;
    const AffineTransform transform = pageTransform(*page, &view);
    if (frame) *frame = TQRectApplyAffineTransform(r, transform);
    return view;
}

void TQFloatingElementEditor::beginDirectManipulationSession() {
    if (inSession_) {
        TQLog_imp(1, QStringLiteral("beginDirectManipulationSession: called while in session"));
        return;
    }
    const Ref<const TQFloatingElement> stored = storedElement();
    const Ref<TQRenderedPage> page =
        stored ? owner_.pageRenderingForFloatingElementIDPageRangeStart(elementID_, pageRangeStart_) : nullptr;
    // Covers a missing stored element too, since no page is asked for then. The session flag is
    // still false here, so a matching end call does nothing.
    if (!page) {
        TQLog_imp(1,
                  QStringLiteral("beginDirectManipulationSession: could not find page rendering for floating element"));
        return;
    }
    inSession_ = true;
    changedInSession_ = false;
    // The stored element counts its page from the start of its page range. The override gets the
    // page's absolute index instead, which dragElementToPageIndexOrigin compares and replaces
    // directly.
    setOverride(stored->floatingElementBySettingPageIndex(page->pageIndex()));
}

void TQFloatingElementEditor::setOverride(Ref<const TQFloatingElement> element) {
    if (TQEditableTextModel* m = model()) m->setFloatingElementOverride(std::move(element), pageRangeStart_);
}

void TQFloatingElementEditor::endDirectManipulationSession() {
    if (!inSession_) return;
    // Cleared before the commit, so that renderedPage goes by the stored element again if it is
    // called while the model changes.
    inSession_ = false;
    TQEditableTextModel* m = model();
    if (!m) return;
    const Ref<const TQFloatingElement> override = m->getFloatingElementOverride();
    // Despite its name, indexInPageRange here yields the absolute index that the session put into
    // the override, so it can be looked up as a page index.
    const Ref<TQRenderedPage> target =
        changedInSession_ && override ? owner_.pageRenderingForPageIndex(override->indexInPageRange()) : nullptr;
    const Ref<const TQFloatingElement> stored = storedElement();
    if (!target || !stored) {
        // Nothing changed, or the page it went to cannot be named: the document keeps the element.
        if (changedInSession_ && override)
            TQLog_imp(1,
                      QStringLiteral("endDirectManipulationSession: no rendered page for the floating element's page"));
        m->setFloatingElementOverride(nullptr, 0);
        return;
    }
    // Turns the absolute index back into one within the page range before anything is stored. For
    // a page range that begins on absolute page 4, an override on page 6 is stored with index 2.
    const Ref<const TQFloatingElement> element =
        override->floatingElementBySettingPageIndex(target->indexInPageRange());
    // Open until the method returns, so the delete and the add below fall into the same
    // modification.
    const TQModificationScope modification(*m);
    if (target->pageRangeStart() == pageRangeStart_) {
        m->replaceFloatingElement(*stored, pageRangeStart_, element, this);
    } else {
        m->deleteFloatingElement(*stored, pageRangeStart_);
        m->addFloatingElement(element, target->pageRangeStart(), this);
        // The element now lives under the target's page range start. With the old value
        // storedElement would search the container it was just deleted from.
        pageRangeStart_ = target->pageRangeStart();
    }
    // Comes after the document has taken the new element, so the override is in force until there
    // is something to replace it.
    m->setFloatingElementOverride(nullptr, 0);
}

// Holds for uncropped images only: cropped images and text boxes may change their proportions.
bool TQFloatingElementEditor::shouldConstrainProportions() const {
    const auto* image = dynamic_cast<const TQInlineImage*>(graphicObject().get());
    return image && !image->isCropped();
}

void TQFloatingElementEditor::dragElementToPageIndexOrigin(std::uint64_t pageIndex, Point origin) {
    TQEditableTextModel* m = model();
    const Ref<const TQFloatingElement> override = m ? m->getFloatingElementOverride() : nullptr;
    if (!override) return;
    const Point before = override->origin();
    // A repeated position returns before the session is marked as changed, so a click without
    // movement commits nothing.
    if (override->indexInPageRange() == pageIndex && override->origin() == origin) return;
    const std::uint64_t pageCount = owner_.pageCountForFloatingElementEditor(*this);
    // Beyond the last page the element goes to the last page and keeps its previous origin,
    // because the given origin belongs to a page that does not exist. With 3 pages, index 3
    // becomes page 2. The test for a count of 0 keeps the unsigned subtraction from wrapping.
    if (pageIndex >= pageCount)
        setOverride(
            override->floatingElementByChangingOriginIndexInPageRange(before, pageCount > 0 ? pageCount - 1 : 0));
    else
        setOverride(override->floatingElementByChangingOriginIndexInPageRange(origin, pageIndex));
    changedInSession_ = true;
}

// Offers a height only for the top and bottom edges of a text box: the height its text needs at
// the present width, plus the bleed. A fitted height of 120 with a bleed of 6 gives {0, 126}.
// Everything else gets a zero size.
Size TQFloatingElementEditor::snapToSizeForRectPart(TQRectPart part) const {
    const auto* box = dynamic_cast<const TQTextBox*>(graphicObject().get());
    if (!box || (part != kTQRectPartTop && part != kTQRectPartBottom)) return {};
    return {0, TQTextBoxFittingSizeForWidth(*box, box->frameSize().width, {}).height + box->bleed()};
}

AffineTransform TQFloatingElementEditor::elementRootContainerTransformAndView(TQRenderingView** view) const {
    const Ref<TQRenderedPage> page = renderedPage();
    if (!page) {
        if (view) *view = nullptr;
        return AffineTransform{0, 0, 0, 0, 0, 0};
    }
    return pageTransform(*page, view);
}

// Relative to the page, unlike getElementFrameAndView, which adds the page's origin and
// transforms. It reads the rendering and not the override, so a frame just set appears here only
// once the rendering has it.
Rect TQFloatingElementEditor::elementFrameInRootContainer() const {
    const TQFloatingElementRendering* rendering = elementRendering();
    return rendering ? rendering->frame() : Rect{};
}

void TQFloatingElementEditor::setElementFrameInRootContainer(const Rect& frame) {
    TQEditableTextModel* m = model();
    const Ref<const TQFloatingElement> override = m ? m->getFloatingElementOverride() : nullptr;
    // An equal frame must not mark the session as changed, or its end would write a replacement
    // that alters nothing.
    if (!override || override->frame() == frame) return;
    setOverride(override->floatingElementByChangingFrame(frame));
    changedInSession_ = true;
}

// A result of 0 means either the first page or no rendered page.
std::uint64_t TQFloatingElementEditor::elementPageIndex() const {
    const Ref<TQRenderedPage> page = renderedPage();
    return page ? page->pageIndex() : 0;
}

bool TQFloatingElementEditor::canModifyOffsetFromOrigin() const {
    const Ref<const TQFloatingElement> element = storedElement();
    return element && element->isCropped();
}

// Reads the stored element even in a session, so it keeps answering the offset from before the
// drag while setElementOffsetFromOrigin changes the override.
Point TQFloatingElementEditor::offsetFromOrigin() const {
    const Ref<const TQFloatingElement> element = storedElement();
    return element ? element->offsetFromOrigin() : Point{};
}

void TQFloatingElementEditor::setElementOffsetFromOrigin(Point offset) {
    TQEditableTextModel* m = model();
    const Ref<const TQFloatingElement> override = m ? m->getFloatingElementOverride() : nullptr;
    if (!override || override->offsetFromOrigin() == offset) return;
    setOverride(override->floatingElementBySettingOffsetFromOrigin(offset));
    changedInSession_ = true;
}

// ---- stacking

bool TQFloatingElementEditor::validateRearrangement(TQFloatingElementRearrangement option) const {
    TQEditableTextModel* m = model();
    const Ref<const TQFloatingElement> element = storedElement();
    const Ref<const TQFloatingElementsContainer> container =
        m && element ? m->getfloatingElementContainerForPageRangeStart(pageRangeStart_) : nullptr;
    if (!container) return false;
    // The stored element's index counts within the page range, as this call expects. Only elements
    // on the same page count as neighbours in the stack.
    const TQFloatingElementArray onPage =
        container->floatingElementsForPageIndexInPageRange(element->indexInPageRange());
    if (onPage.size() < 2) return false;
    const bool first = onPage.front()->identification() == elementID_;
    const bool last = onPage.back()->identification() == elementID_;
    // The array runs from back to front. For A, B, C on a page, C cannot go further forward and A
    // cannot go further back, while B can do both.
    return option == TQBringForward || option == TQBringToFront ? !last : !first;
}

void TQFloatingElementEditor::rearrange(TQFloatingElementRearrangement option) {
    TQEditableTextModel* m = model();
    const Ref<const TQFloatingElement> element = storedElement();
    const Ref<const TQFloatingElementsContainer> container =
        m && element ? m->getfloatingElementContainerForPageRangeStart(pageRangeStart_) : nullptr;
    if (!container) return;
    // The container is not edited in place: a rearranged one is built and set for the whole page
    // range.
    m->setFloatingElementContainerPageRangeStart(
        container->floatingElementsContainerByRearrangingElementOption(*element, option), pageRangeStart_);
}

// ---- fitting and pasting

void TQFloatingElementEditor::fitSizeToAccomodateWidth(double width) {
    TQEditableTextModel* m = model();
    const Ref<const TQFloatingElement> element = storedElement();
    const auto* box = element ? dynamic_cast<const TQTextBox*>(element->graphicObject().get()) : nullptr;
    if (!m || !box) return;
    const Ref<TQRenderedPage> page = renderedPage();
    const Size content = page ? page->contentBounds().size : Size{};
    const double bleed = box->bleed();
    // The bleed is taken off the limits here and added back to the result below, so the full
    // frame, not just the text, is measured against the page's content size.
    const Size fitting = TQTextBoxFittingSizeForWidth(*box, width, {content.width - bleed, content.height - bleed});
    const Rect old = element->frame();
    const Size size{fitting.width + bleed, fitting.height + bleed};
    // Keeps the edge at y + height in place and lets the box grow or shrink at its origin. With y
    // 100 and height 80 that edge is at 180; a new height of 50 gives y 130, again ending at 180.
    const Rect frame{{old.origin.x, old.origin.y + old.size.height - size.height}, size};
    m->replaceFloatingElement(*element, pageRangeStart_, element->floatingElementByChangingFrame(frame), this);
}

bool TQFloatingElementEditor::pasteFromPasteboard(TQPasteboard& pasteboard) {
    TQEditableTextModel* m = model();
    const Ref<const TQFloatingElement> element = storedElement();
    const Ref<const TQGraphicObject> object = element ? element->graphicObject() : nullptr;
    Ref<const TQGraphicObject> pasted;
    // Works on a copy, so the object read from the pasteboard stays as it was, and gives it the
    // wrapping of the object it replaces so that the surrounding text keeps flowing the same way.
    const auto keepingWrap = [&](Ref<TQGraphicObject> copy) {
        copy->setWrapAroundType(object->wrapAroundType());
        return Ref<const TQGraphicObject>(std::move(copy));
    };
    // The program's own image type is tried first because it brings a complete image object. Plain
    // image data and archived data supply only the picture, which is put into the existing image.
    if (const auto* image = dynamic_cast<const TQInlineImage*>(object.get())) {
        if (const Ref<const TQInlineImage> fromOwnType = TQInlineImageWithPasteboard(pasteboard))
            pasted = keepingWrap(fromOwnType->copy());
        else if (const Ref<const TQImageData> data = pasteboard.imageData())
            pasted = image->inlineImageByReplacingImageDataAndAdjusting(data);
        else if (const Ref<const TQImageData> archived = TQImageDataWithPasteboard(pasteboard))
            pasted = image->inlineImageByReplacingImageDataAndAdjusting(archived);
    } else if (dynamic_cast<const TQTextBox*>(object.get())) {
        if (const Ref<const TQTextBox> box = TQTextBoxWithPasteboard(pasteboard)) pasted = keepingWrap(box->copy());
    }
    // A missing element also ends here: its object is null, neither cast matches and pasted stays
    // null. The dereference of element below relies on this.
    if (!m || !pasted) {
        TQSystemBeep();
        return false;
    }
    m->replaceFloatingElement(*element, pageRangeStart_, element->floatingElementByReplacingGraphicObject(pasted),
                              this);
    return true;
}

// ---- drawing, scrolling, length changes

void TQFloatingElementEditor::invalidateSelection() {
    // The area comes from the resize tracker because it must cover the handles, not just the
    // element's frame.
    Rect frame;
    if (TQRenderingView* view = getElementFrameAndView(&frame))
        view->setNeedsDisplayInRect(TQGraphicObjectResizeTracker::handlesBoundsForRect(frame, *view));
}

// The behaviour is kept in a field because scrollToSelection, which does the scrolling, takes no
// arguments.
void TQFloatingElementEditor::scrollToShowSelection(std::int32_t behaviour) {
    scrollBehaviour_ = behaviour;
    triggerScrollToSelection();
}

void TQFloatingElementEditor::scrollToSelection() {
    Rect frame;
    // The cast also yields null when there is no view, so an element without a rendered page does
    // not scroll.
    if (auto* centering = dynamic_cast<TQCenteringView*>(getElementFrameAndView(&frame)))
        centering->scrollToCenterRect(frame, scrollBehaviour_ == kTQScrollAlways);
}

void TQFloatingElementEditor::drawForegroundForObject(const Object& object, TQGraphicsContext* context,
                                                      std::uint32_t renderOptions) {
    const auto* rendering = dynamic_cast<const TQFloatingElementRendering*>(&object);
    // Handles are drawn only when rendering for the screen, and only around the rendering that
    // carries this editor's ID; other objects passed in are ignored.
    if (!context || !(renderOptions & kTQRenderOnScreen) || !isWorking() || !rendering ||
        rendering->identification() != elementID_ || !renderedPage())
        return;
    TQGraphicObjectResizeTracker::drawHandlesForRect(rendering->frame(), *context, context->currentTransform());
}

void TQFloatingElementEditor::addViewFeatureZonesForObject(TQViewFeatureZoneList& zones, const Object& object,
                                                           Point viewTranslation) {
    const auto* rendering = dynamic_cast<const TQFloatingElementRendering*>(&object);
    if (!isWorking() || !rendering || rendering->identification() != elementID_) return;
    // Moves a copy of the frame by the view's translation, so the zones lie where the handles
    // appear: (10, 20) with a translation of (100, 50) gives (110, 70).
    Rect frame = rendering->frame();
    frame.origin.x += viewTranslation.x;
    frame.origin.y += viewTranslation.y;
    TQGraphicObjectResizeTracker::addViewFeatureZonesForHandlesWithRect(zones, frame);
}

void TQFloatingElementEditor::elementLengthChangedAtTextLocationRangeDelta(const TQDocumentTextRange& changed,
                                                                           std::int64_t delta) {
    // Without a page range start there is no position to move.
    if (pageRangeStart_ == kNotFound) return;
    const Ref<TQDocumentTextRange> reference = TQDocumentTextRange::documentTextRangeWithDocumentPart(
        TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(pageRangeStart_, elementID_));
    // A temporary range in the element's document part takes the change, and the moved start is
    // read back from it. The start thus follows the same rules as other document ranges, and
    // storedElement still finds the element after text is inserted or removed.
    reference->elementLengthChangedAtTextLocationRangeDelta(changed, delta);
    pageRangeStart_ = reference->documentPart()->pageRangeStart();
}

}  // namespace kavrit
