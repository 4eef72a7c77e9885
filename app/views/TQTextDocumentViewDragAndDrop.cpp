// The document view as a drop target: what a drag holds, where its drop would land (shown by an
// indicator on whole points), text moved inside the document, pictures from elsewhere placed as
// floating elements on the page.

#include "app/views/TQTextDocumentView.h"

#include "app/services/TQAnalytics.h"

#include "controller/TQDocumentFloaters.h"
#include "controller/TQKavritDocumentModel.h"

#include "editing/TQKavritDocumentAccessor.h"
#include "editing/multipart/TQMultipartEditor.h"

#include "strikes/TQStrikeContainer.h"

#include "model/content/TQExternalCitation.h"
#include "model/content/TQFloatingElement.h"
#include "model/content/TQImageData.h"
#include "model/content/TQInlineImage.h"
#include "model/fileformat/TQKavritXMLAttributedStringWrapper.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/TQValueTypes.h"
#include "base/unicode/TQNormalizationFixup.h"

#include "platform/graphics/TQGraphicsContext.h"
#include "platform/graphics/TQGraphicsStateScope.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace kavrit {

namespace {

using Type = TQInlineLocationType;

const QStringList& citationDraggingTypes() {
    static const QStringList types{kTQKavritCitationPasteboardType, kTQKavritExternalCitationPasteboardType,
                                   kTQOutsideCitationPasteboardType};
    return types;
}

const QStringList& imageMimeTypes() {
    static const QStringList types{QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
                                   QStringLiteral("image/tiff"), QStringLiteral("image/bmp"),
                                   QStringLiteral("application/pdf")};
    return types;
}

bool hasAny(const QMimeData& data, const QStringList& pasteboardTypes) {
    return !TQMimeDataPasteboard(&data).availableTypeFromArray(pasteboardTypes).isEmpty();
}

// The broad tests come first; the listed formats then catch encoded pictures and PDF data offered
// under their own MIME type.
bool hasImage(const QMimeData& data) {
    if (data.hasImage() || TQImageData::pasteboardContainsImageFilename(data)) return true;
    for (const QString& mime : imageMimeTypes())
        if (data.hasFormat(mime)) return true;
    return false;
}

// A rounding of the indicator: the value truncated, plus 1 when it exceeds that by more than 0.5.
double roundIndicator(double v) {
    const double t = std::trunc(v);
    return v - t > 0.5 ? t + 1 : t;
}

// The caller's hold keeps the inline alive, so the returned pointer is good only as long as hold
// is left alone. An inline of another kind gives null.
const TQExternalCitation* citationAt(TQMultipartEditor& editor, const TQDocumentTextRange& location, ObjectRef& hold) {
    hold = editor.documentAccessor().inlineAtLocation(location);
    return objectCast<const TQExternalCitation>(hold.get());
}

// The dropped citation's groups go into the citation at the location, before the group nearest
// it: the whole citation is selected and replaced by the joined one.
bool dropCitationIntoCitation(TQMultipartEditor& editor, const TQDocumentTextRange& location,
                              TQPasteboard& pasteboard) {
    ObjectRef hold;
    const TQExternalCitation* citation = citationAt(editor, location, hold);
    const Ref<const TQDocumentTextRange> whole = editor.documentAccessor().rangeOfTextInlineAtLocation(location);
    if (!citation || !whole) return false;
    // Worked out before the selection changes, from the character edge of the drop location inside
    // the old citation.
    const std::uint64_t group = citation->closestComponentIndexForOffset(location.characterEdge().fOffset);
    // Selecting the citation means leaving it first: the location steps out to the surrounding
    // text and is then widened to the range the citation takes up there.
    const Ref<const TQDocumentTextRange> run =
        location.locationBySteppingOutOfInline()->locationBySettingFineRange(whole->fineRange());
    if (!editor.selectDocumentTextRange(run.get(), kTQScrollNone)) return false;
    // Fetched after the selection is set, because the editor that responds depends on where the
    // selection is.
    TQTextEditor* target = editor.currentEventResponderEditor();
    const Ref<const TQExternalCitation> dropped =
        target ? target->extractCitationFromPasteboard(pasteboard, nullptr, nullptr) : nullptr;
    if (!dropped) return false;
    target->insertExternalCitationAtSelection(*citation->citationByInsertingCitationAtIndex(*dropped, group), false);
    return true;
}

}  // namespace

// Black, without anti-aliasing, on whole points.
void TQTextDocumentView::drawDropSpot(TQGraphicsContext* context) const {
    // A zero height stands for no indicator, which is the state setDropSpotLocation leaves when it
    // finds no place to show one.
    if (!context || dropSpotIndicatorRect_.height() == 0) return;
    const TQGraphicsStateScope state(*context);
    context->setShouldAntialias(false);
    context->setFillColor({0, 0, 0, 1});
    context->fillRect(adjustIndicatorRect(dropSpotIndicatorRect_));
}

// Sums up the drag as bits that the later steps test instead of looking at the data again. Zero
// means there is nothing to drop here. Plain text gives just kTQDragHasDraggingType; a PNG from
// elsewhere gives that bit plus the image and outside image bits.
std::uint32_t TQTextDocumentView::evaluateDragContent(const QMimeData& data) {
    const bool image = hasImage(data);
    const bool textBox = hasAny(data, {kTQKavritTextBoxPasteboardType});
    const bool citation = hasAny(data, citationDraggingTypes());
    const bool other =
        hasAny(data, {kTQKavritAttributedStringPasteboardType, kTQRTFPasteboardType, kTQStringPasteboardType}) ||
        data.hasUrls();
    if (!image && !textBox && !citation && !other) return 0;
    std::uint32_t flags = kTQDragHasDraggingType;
    if (citation) flags |= kTQDragHasCitation;
    if (textBox) flags |= kTQDragHasTextBox;
    if (image) {
        flags |= kTQDragHasImage;
        // A picture without the Kavrit image type counts as coming from outside. This bit decides
        // the route in handleDrop, where such a picture becomes a floating element instead of
        // being pasted into text.
        if (!hasAny(data, {kTQKavritImagePasteboardType})) flags |= kTQDragHasOutsideImage;
    }
    return flags;
}

// The width is passed through unrounded. Position and height are rounded separately, so the bottom
// edge is the sum of two rounded values.
Rect TQTextDocumentView::adjustIndicatorRect(const Rect& rect) {
    return {{roundIndicator(rect.origin.x), roundIndicator(rect.origin.y)},
            {rect.size.width, roundIndicator(rect.size.height)}};
}

Ref<const TQDocumentTextRange> TQTextDocumentView::dropLocationAtPoint(Point point, std::uint32_t flags,
                                                                       bool fromSelf) {
    if (!owner_ || !(flags & kTQDragHasDraggingType)) return nullptr;
    return dropLocationForLocation(documentLocationAtPoint(point, nullptr), flags, fromSelf);
}

// Turns the place under the pointer into one where the drop may land, or null to refuse it. Plain
// text locations mostly pass unchanged; those inside an inline are refused, moved to an edge of
// the inline, or kept inside it, depending on its type and on what is dragged.
Ref<const TQDocumentTextRange> TQTextDocumentView::dropLocationForLocation(Ref<const TQDocumentTextRange> location,
                                                                           std::uint32_t flags, bool fromSelf) {
    if (!owner_ || !location || !(flags & kTQDragHasDraggingType)) return nullptr;
    TQMultipartEditor& editor = owner_->multipartEditor();
    const Ref<const TQDocumentTextRange> current = editor.currentDocumentTextRange();
    const Type type = location->inlineType();
    // Text dragged from this view can't be dropped into its own selection, since a move would
    // first delete the very text the location points at.
    if (fromSelf && current && current->length() > 0 && current->containsLocation(*location)) return nullptr;
    if (type == Type::InlineElement || type == Type::WrappableInline) return nullptr;
    // Text boxes and pictures are not taken into a text box, but other content, such as plain
    // text, is.
    if (type == Type::TextBox && (flags & (kTQDragHasTextBox | kTQDragHasImage))) return nullptr;
    const TQDocumentPart* part = location->documentPart().get();
    if (part && part->type() == kDP_FloatingElement && type == Type::Plain) return nullptr;
    // These inlines can't be split, so the drop goes to one of their ends. An autotitle in the
    // main column is not caught here and keeps its inner location.
    if (type == Type::CrossReference || (type == Type::Autotitle && part && !part->isMainColumn())) {
        const Ref<const TQDocumentTextRange> whole = editor.documentAccessor().rangeOfTextInlineAtLocation(*location);
        const std::uint64_t inner = location->location().offsetInsideInline;
        location = location->locationBySteppingOutOfInline();
        if (whole) {
            const Range fine = whole->fineRange();
            // The nearer end wins, with the middle going to the front. For an inline at 10 with
            // length 7 the half is 3, so inner offset 3 gives 10 and inner offset 4 gives 17.
            location = location->locationBySettingFineOffset(inner > fine.length / 2 ? fine.location + fine.length
                                                                                     : fine.location);
        }
    } else if (type == Type::Citation && (flags & kTQDragHasCitation)) {
        // A citation joins the nearest group boundary of the one it is dropped into, unless that
        // one shows its final text.
        ObjectRef hold;
        const TQExternalCitation* citation = citationAt(editor, *location, hold);
        if (citation && citation->renderAsFinal()) return nullptr;
        // If no citation object is found at the location, the drop falls back to the text around
        // it.
        location = citation ? location->locationBySettingCharacterEdge(
                                  citation->quantizeDropLocationCharacterEdge(location->characterEdge()))
                            : location->locationBySteppingOutOfInline();
    } else if (type == Type::Bookmark || type == Type::IndexMark || type == Type::StoryPoint ||
               type == Type::Citation) {
        location = location->locationBySteppingOutOfInline();
    } else if (type == Type::NoteReference) {
        // Read before stepping out, as the outer location no longer tells how far inside the
        // reference the pointer was. Any offset but 0 puts the drop behind the reference: one at
        // 12 gives 13.
        const bool inside = location->location().offsetInsideInline != 0;
        location = location->locationBySteppingOutOfInline();
        if (inside) location = location->locationBySettingFineOffset(location->fineOffset(false) + 1);
    }
    return location;
}

// Moves the indicator, or removes it when the location is null. The location is kept even if no
// container can show it, so a drop can still be carried out without a visible indicator.
void TQTextDocumentView::setDropSpotLocation(Ref<const TQDocumentTextRange> location) {
    // The old container is released and its area invalidated while the old container and rectangle
    // are still in the fields; once they are reset, the old mark could no longer be found and
    // would stay on screen.
    if (dropSpotContainer_) {
        const_cast<TQStrikeContainer*>(dropSpotContainer_)->setDrawingAttachment(nullptr);
        invalidateDropSpotIndicator();
    }
    dropSpotLocation_ = std::move(location);
    dropSpotContainer_ = nullptr;
    dropSpotIndicatorRect_ = {};
    if (!dropSpotLocation_) return;
    const TQStrikeContainerProvider* provider = containerProviderForDocumentTextRange(*dropSpotLocation_);
    const TQCharacterEdge edge = dropSpotLocation_->characterEdge();
    dropSpotContainer_ = provider ? provider->strikeContainerProviderGetContainerForOffset(edge.fOffset) : nullptr;
    if (!dropSpotContainer_) return;
    // One attachment is made on first use and then passed from container to container.
    if (!dropSpotAttachment_) dropSpotAttachment_ = std::make_unique<DropSpotAttachment>(*this);
    const_cast<TQStrikeContainer*>(dropSpotContainer_)->setDrawingAttachment(dropSpotAttachment_.get());
    // A range of length 0 asks for the caret at the edge. The leading edge flag matters where one
    // offset has two places, such as the end of a line and the start of the next. Only the first
    // rectangle is used.
    const std::vector<Rect> rects = dropSpotContainer_->getSelectionRectsForRange(
        {edge.fOffset, 0}, {.leadingEdge = edge.fLeadingEdge, .unifyHeight = true});
    dropSpotIndicatorRect_ = rects.empty() ? Rect{} : rects.front();
    invalidateDropSpotIndicator();
}

void TQTextDocumentView::invalidateDropSpotIndicator() {
    if (!dropSpotContainer_ || dropSpotIndicatorRect_.height() == 0) return;
    TQRenderingView* view = dropSpotContainer_->getView();
    if (!view) return;
    // Here the rectangle is rounded after conversion to view coordinates, while drawing rounds it
    // in the container's own.
    const Rect inView = adjustIndicatorRect(dropSpotContainer_->transRectToView(dropSpotIndicatorRect_, view));
    // The negative inset grows the area by 5 on each side, which leaves room for differences
    // between the two roundings.
    view->setNeedsDisplayInRect(RectInset(inView, -5, -5));
}

// ---- Qt's drag events

void TQTextDocumentView::dragEnterEvent(QDragEnterEvent* event) {
    setDropSpotLocation(nullptr);
    // The content is judged once on entry. Moves and the drop reuse the flags, so they must stay
    // set until the drag leaves or drops.
    dragContentFlags_ = event->mimeData() ? evaluateDragContent(*event->mimeData()) : 0;
    if (!(dragContentFlags_ & kTQDragHasDraggingType)) return event->ignore();
    const bool fromSelf = event->source() == this;
    // A move is offered only for a drag that began in this view and whose source allows it;
    // content from elsewhere is copied.
    event->setDropAction(fromSelf && (event->possibleActions() & Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void TQTextDocumentView::dragMoveEvent(QDragMoveEvent* event) {
    const bool fromSelf = event->source() == this;
    Ref<const TQDocumentTextRange> location =
        dropLocationAtPoint(convertPointFromWidget(event->position()), dragContentFlags_, fromSelf);
    if (!location) {
        setDropSpotLocation(nullptr);
        return event->ignore();
    }
    setDropSpotLocation(std::move(location));
    event->setDropAction(fromSelf && (event->possibleActions() & Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction);
    // Plain accept keeps the action set above, whereas acceptProposedAction would put back the one
    // Qt proposed.
    event->accept();
}

void TQTextDocumentView::dragLeaveEvent(QDragLeaveEvent*) {
    setDropSpotLocation(nullptr);
    dragContentFlags_ = 0;
}

// Lands where the indicator last stood instead of testing the pointer again, so the user gets the
// place that was shown.
void TQTextDocumentView::dropEvent(QDropEvent* event) {
    const Ref<const TQDocumentTextRange> location = dropSpotLocation_;
    const TQStrikeContainer* container = dropSpotContainer_;
    // The location and container are copied first because this call clears both fields. Clearing
    // now also takes the indicator away before the text changes.
    setDropSpotLocation(nullptr);
    const std::uint32_t flags = std::exchange(dragContentFlags_, 0);
    if (!location || !(flags & kTQDragHasDraggingType) || !event->mimeData()) return event->ignore();
    const bool fromSelf = event->source() == this;
    const bool move = fromSelf && (event->possibleActions() & Qt::MoveAction);
    TQMimeDataPasteboard pasteboard(event->mimeData());
    // A citation from another program is handed to the timer and the event is answered as a copy
    // at once. If its plain string is null, the drop goes on along the ordinary path below.
    if ((flags & kTQDragHasCitation) && !fromSelf && pasteboard.hasType(kTQOutsideCitationPasteboardType)) {
        const QString string = pasteboard.plainString();
        if (!string.isNull()) {
            deferOutsideCitationDrop(location, precomposedStringWithCanonicalMapping_WithAdditionalFixes(string),
                                     pasteboard.stringForType(kTQOutsideCitationRecordPasteboardType));
            event->setDropAction(Qt::CopyAction);
            return event->accept();
        }
    }
    // The page that showed the indicator is preferred. If its container has no page view, for
    // instance because none was found, the page at the pointer is taken.
    TQPageView* page = container ? dynamic_cast<TQPageView*>(container->getView()) : nullptr;
    if (!page) page = pageViewAtLocalPoint(convertPointFromWidget(event->position()), true);
    const bool done = handleDrop({.location = *location,
                                  .pageView = page,
                                  .flags = flags,
                                  .move = move,
                                  .pasteboard = pasteboard,
                                  .viewPoint = convertPointFromWidget(event->position())});
    if (!done) return event->ignore();
    event->setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

// Strings are passed in and captured by value because the event's MIME data can't be relied on
// after the event has been handled. The later request sets neither a page view nor a move, which
// the citation path doesn't need.
void TQTextDocumentView::deferOutsideCitationDrop(Ref<const TQDocumentTextRange> location, const QString& string,
                                                  const QString& record) {
    QTimer::singleShot(kOutsideCitationDropDelayMs, this,
                       [view = QPointer<TQTextDocumentView>(this), location = std::move(location), string, record] {
                           // Between the drop and the timer the view may have been destroyed, lost
                           // its owner or had its text edited, hence these tests and the check of
                           // the location that follows.
                           if (!view || !view->owner_ || !location) return;
                           if (!view->owner_->multipartEditor().documentAccessor().validateLocation(*location)) return;
                           TQPasteboard& pasteboard = TQPasteboard::privatePasteboard();
                           pasteboard.startAdd();
                           pasteboard.addString(string, kTQStringPasteboardType);
                           if (!record.isNull()) pasteboard.addString(record, kTQOutsideCitationRecordPasteboardType);
                           pasteboard.addString(QStringLiteral("hello"), kTQOutsideCitationPasteboardType);
                           pasteboard.endAdd();
                           view->handleDrop({.location = *location,
                                             .flags = kTQDragHasCitation | kTQDragHasDraggingType,
                                             .pasteboard = pasteboard});
                       });
}

// ---- the drop

bool TQTextDocumentView::handleDrop(const TQDropRequest& drop) {
    if (!owner_) return false;
    TQMultipartEditor& editor = owner_->multipartEditor();
    if (drop.flags & kTQDragHasOutsideImage) return dropOutsideImage(drop);
    Ref<const TQDocumentTextRange> location = drop.location.copy();
    if (drop.move) {
        // The selection goes first; the drop location follows the text it pointed at.
        const Ref<const TQDocumentTextRange> current = editor.currentDocumentTextRange();
        TQTextEditor* text = editor.currentEventResponderEditor();
        const Range deleted = text && current ? text->clear() : Range{kNotFound, 0};
        // Nothing is adjusted if the clear reports no deleted range. Otherwise the location is
        // told of the negative change: after 5 characters are removed the delta is -5, so a drop
        // at 40 behind them belongs at 35.
        if (deleted.location != kNotFound && deleted.length > 0) {
            const Ref<TQDocumentTextRange> follower = location->copy();
            follower->elementLengthChangedAtTextLocationRangeDelta(*current, -std::int64_t(deleted.length));
            location = follower;
        }
    }
    const bool citation = drop.flags & kTQDragHasCitation;
    bool done = false;
    // Joining needs a citation on both sides. A dragged citation that lands in ordinary text is
    // pasted like other content.
    if (citation && location->inlineType() == Type::Citation) {
        done = dropCitationIntoCitation(editor, *location, drop.pasteboard);
    } else {
        if (!editor.selectDocumentTextRange(location.get(), kTQScrollNone)) return false;
        // The selection may have moved to another part of the document, so the editor is asked for
        // again here and not reused from the deletion step.
        TQTextEditor* target = editor.currentEventResponderEditor();
        done = target && target->pasteFromPasteboard(drop.pasteboard, true);
    }
    if (done && citation) TQAnalyticsTrace::sharedTrace().logEvent(TQAnalyticsTraceKind::CitationsAdd);
    return done;
}

// Places the picture so that its centre is under the pointer, scaled down if needed to the page's
// content area. It gives up without changing the document when there is no page, no image data or
// no usable transform.
bool TQTextDocumentView::dropOutsideImage(const TQDropRequest& drop) {
    if (!drop.pageView) return false;
    const Ref<const TQImageData> data = drop.pasteboard.imageData();
    if (!data) return false;
    TQRenderedPage& rendering = drop.pageView->pageRendering();
    const Size size = TQLimitSize(data->imageSize(), rendering.contentBounds().size);
    const Ref<TQInlineImage> image = TQInlineImage::scalingInlineImage(data, size, 0);
    image->setWrapAroundType(TQWrapAroundType::wrapAroundTypeWithValue(3));

    TQRenderingView* pageRenderingView = nullptr;
    const AffineTransform transform = fetchTransformAndViewForPage(*drop.pageView, &pageRenderingView);
    // The transform leads from the page rendering to its view, and a point has to go the other
    // way. A transform that can't be inverted, such as a scale of zero, ends the drop.
    const std::optional<AffineTransform> inverse = TQAffineTransformInverse(transform);
    if (!inverse) return false;
    // The pointer travels from the document view to the widget, the window and then the page view.
    // The inverse transform and the subtraction of the page's origin finally make it relative to
    // the page's top left corner.
    const QPointF inWindow = mapTo(window(), convertPointToWidget(drop.viewPoint));
    const Point inPageView = drop.pageView->convertPointFromView({inWindow.x(), inWindow.y()}, nullptr);
    Point p = inverse->apply(inPageView);
    p.x -= rendering.pageBounds().origin.x;
    p.y -= rendering.pageBounds().origin.y;
    const Size page = rendering.pageBounds().size;
    // Centred, then held to the page. On a page 600 wide, a picture 200 wide dropped at x 550
    // starts at 450, would end at 650, and is moved to 400; dropped at x 50 it starts at 0 instead
    // of -50.
    Point origin{std::max(0.0, p.x - size.width / 2), std::max(0.0, p.y - size.height / 2)};
    if (page.width < origin.x + size.width) origin.x = page.width - size.width;
    if (page.height < origin.y + size.height) origin.y = page.height - size.height;
    // The element is tied to its page by the start of the page range and the index within that
    // range, not by a position in the text.
    owner_->documentModel().floaters().addFloatingElement(
        makeRef<TQFloatingElement>(image, TQFloatingElement::generateUniqueElementID(), rendering.indexInPageRange(),
                                   origin),
        rendering.pageRangeStart());
    return true;
}

// Asks the page view about its own main rendering; the view that goes with the transform is
// returned through the pointer.
AffineTransform TQTextDocumentView::fetchTransformAndViewForPage(TQPageView& page, TQRenderingView** view) {
    return page.fetchTransformAndViewForPageRendering(view, &page.pageRendering());
}

}  // namespace kavrit
