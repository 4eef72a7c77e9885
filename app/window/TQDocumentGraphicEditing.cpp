// The document's side of the graphic-object popovers: opening them, applying their changes,
// converting between the inline and the floating form, and where an element is shown.

#include "app/window/TQDocumentInplaceEditors.h"

#include "app/window/TQKavritDocument.h"

#include "app/views/TQPageView.h"
#include "app/views/TQTextDocumentView.h"

#include "controller/TQDocumentFloaters.h"
#include "controller/TQKavritDocumentModel.h"

#include "editing/graphics/TQGraphicObjectTrackers.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQTextBox.h"

#include "layout/TQNewPageModel.h"
#include "layout/TQPageMap.h"
#include "layout/TQPlannedPage.h"

#include "render/TQRenderTreeQueries.h"

#include "strikes/TQFloatingElementRendering.h"
#include "strikes/TQRenderedPage.h"
#include "strikes/TQStrikeContainer.h"

#include "base/Log.h"
#include "base/TQTriggersDisabled.h"

namespace kavrit {

namespace {

constexpr std::int32_t kScrollToCentre = 2;

using Type = TQInlineLocationType;

// Doubles as the filter for what can be edited here: an object that is neither an inline image nor
// a text box, or a null one, gives null, and both callers then open nothing.
std::unique_ptr<TQGraphicObjectEditPopover> popoverForObject(const Object* object, const TQXRefMapConcrete* map) {
    if (dynamic_cast<const TQInlineImage*>(object)) {
        auto popover = std::make_unique<TQImageEditPopover>();
        // The verifier captures a Ref instead of the raw pointer, so the map outlives the call for
        // as long as the popover may ask it. Without a map the popover gets no verifier.
        if (map)
            popover->setXrefVerifier([map = Ref<const TQXRefMapConcrete>(map)](const QString& id, const QString& old) {
                return map->verifyNewTargetIDUniqueness(id, old);
            });
        return popover;
    }
    if (dynamic_cast<const TQTextBox*>(object)) return std::make_unique<TQTextBoxEditPopover>();
    return nullptr;
}

// A rectangle of a page view's own coordinates in the document view's.
Rect pageRectInDocumentView(const TQPageView& page, const Rect& rect, const TQTextDocumentView& view) {
    // A null view asks for window coordinates, the common ground of the page view and the document
    // view.
    const Rect inWindow = page.convertRectToView(rect, nullptr);
    const Point a = view.convertPointFromWindow(inWindow.origin);
    const Point b = view.convertPointFromWindow({inWindow.maxX(), inWindow.maxY()});
    // The two views may run their axes in opposite directions, so the converted corners can arrive
    // swapped. Corners (10, 700) and (60, 660) give origin (10, 660) and size 50 by 40, never a
    // negative size.
    return MakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

}  // namespace

// A location without a document part counts as inline; only a floating element's own part takes
// the other way.
void TQDocumentInplaceEditors::editGraphicElementAtLocation(const TQDocumentTextRange& location) {
    if (location.documentPart() && location.documentPart()->type() == kDP_FloatingElement)
        editFloatingElementInLocation(location);
    else
        editInlineElementInLocation(location);
}

void TQDocumentInplaceEditors::editInlineElementInLocation(const TQDocumentTextRange& location) {
    TQKavritDocumentModel& model = document_.documentModel();
    const ObjectRef object = model.documentAccessor().inlineAtLocation(location);
    // Nothing at the location means a null object and so a null popover: past the check below, the
    // object is an image or a text box and can be dereferenced.
    std::unique_ptr<TQGraphicObjectEditPopover> popover = popoverForObject(object.get(), model.xrefMap().get());
    if (!popover) return;
    popover->setLocation(location.copy());
    popover->setGraphicObject(static_cast<const TQGraphicObject&>(*object));
    popover->setFloating(false);
    popover->setIsAllowedToFloat(true);
    connect(popover.get(), &TQGraphicObjectEditPopover::applied, this,
            [this](TQGraphicObjectEditPopover& p) { inlineApplied(p); });
    showGraphicObjectPopover(std::move(popover));
}

// Runs on each apply. The edited object is stored first, as both the wrap check and the conversion
// to floating read the element back from the model.
void TQDocumentInplaceEditors::inlineApplied(TQGraphicObjectEditPopover& popover) {
    TQKavritDocumentModel& model = document_.documentModel();
    // Held in a local Ref because it is still needed after dismiss(), which can make this class
    // let go of the popover.
    const Ref<const TQDocumentTextRange> location = popover.location();
    // The popover's location lies inside the inline element; the replacement and the wrap lookup
    // want the place in the surrounding text that holds it.
    const Ref<const TQDocumentTextRange> stepOut = location->locationBySteppingOutOfInline();
    model.floaters().replaceInlineGraphicObjectAtLocation(*stepOut, popover.graphicObject()->copy());
    // A changed wrap re-opens the element in the other inline element editor.
    const Ref<const TQDocumentTextRange> retyped = model.editor().inlineElementRangeForItsWrap(*stepOut);
    const Type type = location->inlineType();
    // Re-opens only on a switch between the two inline types. An element opened as InlineElement
    // and now found as WrappableInline qualifies; one whose type is unchanged leaves the popover
    // open.
    if (retyped && (type == Type::WrappableInline || type == Type::InlineElement) && retyped->inlineType() != type) {
        popover.dismiss();
        model.selectDocumentTextRange(retyped.get(), kScrollToCentre, true);
        editInlineElementInLocation(*retyped);
        return;
    }
    if (popover.floating()) {
        popover.dismiss();
        // Takes the inline location, not the stepped-out one: the conversion looks the object up
        // by it and steps out by itself. A null result means there is no floating element to edit,
        // so nothing is re-opened.
        if (const Ref<const TQDocumentTextRange> converted = convertGraphicElement(*location, true))
            editFloatingElementInLocation(*converted);
    }
}

void TQDocumentInplaceEditors::editFloatingElementInLocation(const TQDocumentTextRange& location) {
    TQKavritDocumentModel& model = document_.documentModel();
    const TQDocumentPart* part = location.documentPart().get();
    if (!part) return;
    // A floating element is found by two keys together, its part's unique ID and the start of its
    // page range; the same pair is used wherever this class looks one up.
    const Ref<const TQFloatingElement> element =
        model.floaters().floatingElementWithIdentification(part->uniqueID(), part->pageRangeStart());
    if (!element) return;
    std::unique_ptr<TQGraphicObjectEditPopover> popover =
        popoverForObject(element->graphicObject().get(), model.xrefMap().get());
    if (!popover) return;
    popover->setLocation(location.copy());
    popover->setGraphicObject(*element->graphicObject());
    popover->setFloating(true);
    popover->setIsAllowedToFloat(true);
    // The lambda keeps the element as it was at opening, and the Ref keeps it alive between
    // applies, even once the model holds a replacement.
    connect(popover.get(), &TQGraphicObjectEditPopover::applied, this,
            [this, element](TQGraphicObjectEditPopover& p) { floatingApplied(p, element); });
    showGraphicObjectPopover(std::move(popover));
}

void TQDocumentInplaceEditors::floatingApplied(TQGraphicObjectEditPopover& popover,
                                               const Ref<const TQFloatingElement>& opened) {
    TQKavritDocumentModel& model = document_.documentModel();
    const Ref<const TQDocumentTextRange> location = popover.location();
    const std::uint64_t start = location->documentPart()->pageRangeStart();
    // The model finds the stored element by its identification, whatever it holds now.
    model.floaters().replaceFloatingElement(
        *opened, start, opened->floatingElementByReplacingGraphicObject(popover.graphicObject()->copy()));
    // While the popover stays floating it remains open and can apply again. Otherwise the stored,
    // already edited element is converted and edited as inline.
    if (!popover.floating()) {
        popover.dismiss();
        if (const Ref<const TQDocumentTextRange> converted = convertGraphicElement(*location, false))
            editInlineElementInLocation(*converted);
    }
}

void TQDocumentInplaceEditors::showGraphicObjectPopover(std::unique_ptr<TQGraphicObjectEditPopover> popover) {
    TQGraphicObjectEditPopover* shown = popover.get();
    // The pointer comparison limits the release to the popover that sent the signal, so a late
    // completion cannot drop one that has since taken its place.
    connect(shown, &TQGraphicObjectEditPopover::completed, this, [this, shown] {
        if (graphicObjectPopover_.get() == shown) releaseGraphicObjectPopover();
    });
    // Must come before the assignment: assigning over a held popover would delete it at once,
    // possibly inside its own signal, whereas the release defers that.
    releaseGraphicObjectPopover();
    graphicObjectPopover_ = std::move(popover);
    TQTextDocumentView* view = document_.documentView();
    // Without a view the popover is still held, just not shown.
    if (!view) return;
    shown->showInParent(view, widgetRect(graphicObjectRectAtLocation(*shown->location())));
}

void TQDocumentInplaceEditors::setGraphicObjectPopover(std::unique_ptr<TQGraphicObjectEditPopover> popover) {
    releaseGraphicObjectPopover();
    graphicObjectPopover_ = std::move(popover);
}

void TQDocumentInplaceEditors::releaseGraphicObjectPopover() {
    // The popover may be running the action that closed it: it goes on the next turn.
    if (TQGraphicObjectEditPopover* old = graphicObjectPopover_.release()) {
        // Disconnected first, so that in the time until its deletion the old popover can no longer
        // call back into this object. release() has already emptied the member, which leaves
        // deleteLater() as the sole owner.
        old->disconnect(this);
        old->deleteLater();
    }
}

void TQDocumentInplaceEditors::adjustGraphicObjectPopover() {
    if (!graphicObjectPopover_ || !graphicObjectPopover_->popover()) return;
    // The rectangle is worked out anew from the location instead of being remembered, so the
    // popover follows its element when layout or view have changed.
    graphicObjectPopover_->setRectInParent(widgetRect(graphicObjectRectAtLocation(*graphicObjectPopover_->location())));
}

QRectF TQDocumentInplaceEditors::widgetRect(const Rect& viewRect) const {
    TQTextDocumentView* view = document_.documentView();
    return view ? view->convertRectToWidget(viewRect) : QRectF();
}

// Gives the container that shows the element, and the element's rectangle in that container's
// coordinates. Null means it is not shown; a container with an empty rectangle means the element
// itself was not found in it. Callers still have to convert the rectangle to the view.
const TQStrikeContainer* TQDocumentInplaceEditors::inlineElementRect(const TQDocumentTextRange& location, Rect* rect) {
    *rect = {};
    TQTextDocumentView* view = document_.documentView();
    if (!view) return nullptr;
    // Containers are looked up by offsets of the surrounding text, hence the step out before
    // asking the provider.
    const Ref<const TQDocumentTextRange> stepOut = location.locationBySteppingOutOfInline();
    const TQStrikeContainerProvider* provider = view->containerProviderForDocumentTextRange(*stepOut);
    if (!provider) return nullptr;
    const std::uint64_t offset = stepOut->fineOffset();
    // Wrappable elements have a rendering with a frame of their own; other inline elements are
    // measured below through the selection of their character.
    if (location.inlineType() == Type::WrappableInline) {
        const TQStrikeContainer* container = provider->strikeContainerProviderGetContainerForWrappableInline(offset);
        if (!container) return nullptr;
        if (const TQWrappableInlineElementRendering* element = container->wrappableInlineForOffset(offset))
            *rect = element->frame();
        return container;
    }
    const TQStrikeContainer* container = provider->strikeContainerProviderGetContainerForOffset(offset);
    if (!container) return nullptr;
    // The element takes up one character of the text: at offset 120 the range is {120, 1}. Only
    // the first rectangle counts.
    const std::vector<Rect> rects =
        container->getSelectionRectsForRange({offset, 1}, {.leadingEdge = true, .unifyHeight = false});
    if (!rects.empty()) *rect = rects.front();
    return container;
}

// The element's rectangle in document view coordinates, used to place the popover; empty when
// there is no view or the element's page is not available.
Rect TQDocumentInplaceEditors::graphicObjectRectAtLocation(const TQDocumentTextRange& location) {
    TQTextDocumentView* view = document_.documentView();
    if (!view) return {};
    TQKavritDocumentModel& model = document_.documentModel();
    const TQDocumentPart* part = location.documentPart().get();
    if (part && part->type() == kDP_FloatingElement) {
        const Ref<const TQFloatingElement> element =
            model.floaters().floatingElementWithIdentification(part->uniqueID(), part->pageRangeStart());
        if (!element) return {};
        // The element stores its page relative to its page range, while page views are looked up
        // by an index in the document.
        const std::uint64_t pageIndex =
            model.pageIndexForIndexInPageRange(element->indexInPageRange(), part->pageRangeStart());
        TQPageView* page = pageIndex == kNotFound ? nullptr : view->getPageViewWithIndex(pageIndex);
        if (!page) return {};
        const TQRenderedPage& rendering = page->pageRendering();
        const TQFloatingElementRendering* shown = rendering.floatingElementWithID(element->identification());
        // The page is there but does not render the element: an empty rectangle at the page view's
        // own zero point still gives the popover a place on the right page.
        if (!shown) return pageRectInDocumentView(*page, MakeRect(0, 0, 0, 0), *view);
        TQRenderingView* renderingView = nullptr;
        // The element's frame is in the coordinates it is drawn in, so its transform has to be
        // applied before the page conversion. The view handed back is not needed.
        const AffineTransform toPage = rendering.fetchTransformAndViewForFloater(&renderingView, shown);
        return pageRectInDocumentView(*page, TQRectApplyAffineTransform(shown->frame(), toPage), *view);
    }
    Rect rect;
    const TQStrikeContainer* container = inlineElementRect(location, &rect);
    if (!container) return {};
    TQRenderingView* pageView = container->getView();
    // Only a page view can be converted from; a container in another kind of view gives an empty
    // rectangle.
    const auto* page = dynamic_cast<const TQPageView*>(pageView);
    if (!page) return {};
    return pageRectInDocumentView(*page, container->transRectToView(rect, pageView), *view);
}

// Converts in the direction given by floating and returns the new location, selected, or null.
// Both directions take the position from what is rendered, so the element's page must have a view.
Ref<const TQDocumentTextRange> TQDocumentInplaceEditors::convertGraphicElement(const TQDocumentTextRange& location,
                                                                               bool floating) {
    TQKavritDocumentModel& model = document_.documentModel();
    TQTextDocumentView* view = document_.documentView();
    if (floating) {
        Rect rect;
        const TQStrikeContainer* container = inlineElementRect(location, &rect);
        auto* page = container ? dynamic_cast<TQPageView*>(container->getView()) : nullptr;
        if (!page || !view) {
            TQLog_imp(1, QStringLiteral("convertGraphicElement: the inline element is not shown"));
            return nullptr;
        }
        const TQRenderedPage& rendering = page->pageRendering();
        Rect inPage = container->transRectToView(rect, page);
        TQRenderingView* renderingView = nullptr;
        // Undoes the page's drawing transform, so that the position does not depend on how the
        // view shows the page. A transform without an inverse leaves the rectangle as it is.
        if (const std::optional<AffineTransform> inverse =
                TQAffineTransformInverse(rendering.fetchTransformAndView(&renderingView)))
            inPage = TQRectApplyAffineTransform(inPage, *inverse);
        // Moves from content to page coordinates: with the content starting at (72, 72), a
        // rectangle at (30, 40) gives the origin (102, 112).
        const Point origin{inPage.origin.x + rendering.contentBounds().origin.x,
                           inPage.origin.y + rendering.contentBounds().origin.y};
        const TQNewPageModel* pageModel = page->pagePlan() ? page->pagePlan()->pageModel().get() : nullptr;
        if (!pageModel) return nullptr;
        // Read before the conversion, since taking the element out of the text can change the
        // pages; the check after the conversion needs the old index.
        const std::uint64_t indexInPageRange = pageModel->indexInPageRange();
        const Ref<const TQDocumentTextRange> stepOut = location.locationBySteppingOutOfInline();
        const auto* object =
            dynamic_cast<const TQGraphicObject*>(model.documentAccessor().inlineAtLocation(location).get());
        if (!object) return nullptr;
        // The floating element gets its own copy of the object and a new ID, by which it is found
        // again below.
        auto element = makeRef<TQFloatingElement>(object->copy(), TQFloatingElement::generateUniqueElementID(),
                                                  indexInPageRange, origin);
        const std::uint64_t pageRangeStart = model.pageMap().pageRangeStartForPageIndex(pageModel->pageIndex());
        const Range pageRange = model.textWrapper().extendRangeToPageStyleRangeBounderies({pageRangeStart, 0});
        Ref<const TQDocumentPart> part;
        Ref<const TQDocumentTextRange> result;
        {
            // Covers the conversion and the selection together. The scope closes before the page
            // count is read below.
            const TQTriggersDisabled triggers(model);
            part = model.floaters().convertInlineImageToFloatingElement(*location.documentPart(), stepOut->location(),
                                                                        element, pageRange);
            if (part) {
                result = TQDocumentTextRange::documentTextRangeWithDocumentPart(part);
                model.selectDocumentTextRange(result.get(), kScrollToCentre, true);
            }
        }
        // The element leaves the text: when its page went, it moves to the last page of its range.
        if (part) {
            const TQPageRange* range = model.pageMap().pageRangeForOffset(part->pageRangeStart());
            const std::uint64_t pages = range ? range->pageModels().size() : 0;
            // Indexes start at 0: an element from index 3 of a range now 3 pages long goes to
            // index 2. The pages > 0 test also keeps the unsigned pages - 1 from wrapping.
            if (pages > 0 && indexInPageRange >= pages)
                if (const Ref<const TQFloatingElement> stored = model.floaters().floatingElementWithIdentification(
                        element->identification(), part->pageRangeStart()))
                    model.floaters().replaceFloatingElement(*stored, part->pageRangeStart(),
                                                            stored->floatingElementBySettingPageIndex(pages - 1));
        }
        return result;
    }

    const TQDocumentPart* part = location.documentPart().get();
    if (!part) return nullptr;
    const Ref<const TQFloatingElement> element =
        model.floaters().floatingElementWithIdentification(part->uniqueID(), part->pageRangeStart());
    if (!element) return nullptr;
    const std::uint64_t pageIndex =
        model.pageIndexForIndexInPageRange(element->indexInPageRange(), part->pageRangeStart());
    if (pageIndex == kNotFound || !view) return nullptr;
    TQPageView* page = view->getPageViewWithIndex(pageIndex);
    if (!page) return nullptr;
    const TQRenderedPage& rendering = page->pageRendering();
    const Rect frame = element->frame();
    const Rect bounds = rendering.pageBounds();
    // The lower left corner, moved up by one unit to stay inside the frame: origin (100, 200),
    // height 50 and page bounds at (0, 0) give (100, 249).
    const Point anchor{frame.origin.x + bounds.origin.x, frame.origin.y + bounds.origin.y + frame.size.height - 1.0};
    // Floating elements are ignored, as the point lies within the very element being converted and
    // would otherwise find it instead of the text beneath.
    Ref<const TQDocumentTextRange> target = rendering.documentLocationIgnoringFloatersAtPoint(anchor);
    // With no text at the point, or a part of hooter type there, the object goes to the page's
    // logical offset in the plain text.
    if (!target || (target->documentPart() && target->documentPart()->isHooterType()))
        target = TQDocumentTextRange::plainRange({rendering.logicalOffset(), 0});
    // The target may lie inside another inline element or a table cell; both are left, in this
    // order, so that the object lands in the text around them.
    target = target->locationBySteppingOutOfInline();
    target = target->locationBySteppingOutOfTableCell();
    const TQTriggersDisabled triggers(model);
    // The returned offset, not the requested one, says where the object ended up, so the range to
    // select is built from it.
    const std::uint64_t offset = model.floaters().convertFloatingGraphicObjectToInline(
        *location.documentPart(), element->graphicObject()->copy(), *target->documentPart(), target->fineOffset());
    const Ref<const TQDocumentTextRange> result =
        model.editor().inlineElementRangeForItsWrap(*target->locationBySettingFineOffset(offset));
    // The conversion has already happened here: a null result only means that no range was found
    // to select or edit.
    if (result) model.selectDocumentTextRange(result.get(), kScrollToCentre, true);
    return result;
}

void TQDocumentInplaceEditors::addFloatingElement(Ref<const TQFloatingElement> element, std::uint64_t pageRangeStart) {
    document_.documentModel().floaters().addFloatingElement(std::move(element), pageRangeStart);
}

}  // namespace kavrit
