// Floating elements: adding and replacing them, converting between inline images and floating
// elements with the cross references that point at them, the elements a flow left on pages their
// page range no longer has, and the map of floating elements by text position.

#include "controller/TQDocumentFloaters.h"

#include "controller/TQDocumentTrackChanges.h"
#include "controller/TQKavritDocumentModel.h"

#include "document/TQEditableTextModel.h"

#include "strikes/TQRenderedPage.h"
#include "strikes/TQStrikeBox.h"

#include "model/strings/TQModelString.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQTextLocationEditing.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQTrackChangesDisplayMode.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/TQTriggersDisabled.h"

#include <algorithm>

namespace kavrit {

namespace {

// The picture a graphic object is when it is a cross-reference target.
const TQInlineImage* xrefTargetPicture(const TQGraphicObject* object) {
    // Null comes back for a null object, for an object without a target and for a target of
    // another class, so one null test at the call covers all three.
    return object ? dynamic_cast<const TQInlineImage*>(object->xrefTarget()) : nullptr;
}

// A graphic object that replaces another renames the references to the old target and gives
// those of the new one their lengths; position follows the length changes.
void followTargetChange(TQKavritDocumentModel& model, const TQGraphicObject* oldObject,
                        const TQGraphicObject* newObject, TQElementLengthChangeNotificationClient& position) {
    // An old object that is no picture target ends the work here, whatever the new one is: there
    // are no references under an old ID to carry over.
    const TQInlineImage* oldTarget = xrefTargetPicture(oldObject);
    if (!oldTarget) return;
    const TQInlineImage* newTarget = xrefTargetPicture(newObject);
    const QString oldID = oldTarget->xRefTargetID();
    const QString newID = newTarget ? newTarget->xRefTargetID() : QString();
    // The rename comes before the length update, since that update looks references up by the new
    // ID. It also comes before the exit for an empty new ID, so references to a target that went
    // away are still renamed.
    if (!oldID.isEmpty() && oldID != newID) model.textWrapper().changeXRefTargetIDsFrom(oldID, newID);
    if (newID.isEmpty()) return;
    // Lengths are worked out again when the title grew or the old target had no ID. With an old
    // title of 8 characters, a new one of 8 or 5 stops here and one of 9 goes on.
    if (newTarget->xrefTitle().length() <= oldTarget->xrefTitle().length() && !oldID.isEmpty()) return;
    // Without installed services, or without info for the target, the references keep the lengths
    // they have; the rename above stands either way.
    if (const TQXRefServices* services = TQXRefServices::installed())
        if (Ref<const TQXRefKimboaInfo> info = services->kimboaInfoWithXRefTarget(*newTarget))
            model.textWrapper().updateXRefLengthsForTargets(TQXRefTargetInfos{{newID, std::move(info)}},
                                                            model.autotitleSetup(), &position);
}

// The main text's offset under a point of the page's rendering coordinates: the main frame that
// holds the point, else the one nearest below or above it; kNotFound without main frames.
std::uint64_t mainFlowOffsetAtPoint(const TQRenderedPage& page, Point point) {
    // Stays null until a column with a main frame turns up, which is what tells a page without
    // main frames from one whose nearest frame is far away.
    const TQStrikeBox* best = nullptr;
    double bestDistance = 0;
    for (std::uint64_t c = 0; c < page.columnCount(); ++c) {
        const TQRenderedColumn* column = page.columnAtIndex(c);
        const TQStrikeBox* frame = column ? column->mainFrame().get() : nullptr;
        if (!frame) continue;
        const Rect box = frame->box();
        // The distance is measured along y and x plays no part. For a frame from y 100 to y 700, a
        // point at y 300 gives 0, one at y 60 gives 40 and one at y 720 gives 20.
        const double distance = point.y < box.origin.y                     ? box.origin.y - point.y
                                : point.y > box.origin.y + box.size.height ? point.y - box.origin.y - box.size.height
                                                                           : 0;
        // The strict comparison keeps the earlier column when two frames are equally near.
        if (!best || distance < bestDistance) best = frame, bestDistance = distance;
    }
    if (!best) return kNotFound;
    // A hit on a trailing edge is turned into the offset one lower: trailing at 12 answers 11.
    // Offset 0 is returned as it is, because subtracting from an unsigned 0 would wrap to a huge
    // offset.
    const TQCharacterEdge edge = best->hitTestContainer(point, false);
    return edge.fLeadingEdge || edge.fOffset == 0 ? edge.fOffset : edge.fOffset - 1;
}

// An empty range in the main text, used as a movable marker: it is handed to followTargetChange as
// the client for length changes, and its fineOffset is read afterwards to learn where the place
// has gone.
Ref<TQDocumentTextRange> mainPositionAt(std::uint64_t offset) {
    return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
        TQDocumentPart::mainColumnPart(), TQTextLocationRangeMake(0, TQTextLocationMakePlain(offset)));
}

}  // namespace

TQDocumentFloaters::TQDocumentFloaters(TQKavritDocumentModel& model) : model_(model) {}

// Adds the element and then puts the selection at the start of its own part. A null element
// changes neither the document nor the selection.
void TQDocumentFloaters::addFloatingElement(Ref<const TQFloatingElement> element, std::uint64_t pageRangeStart) {
    if (!element) return;
    // Copied before the move below, which may leave element empty, while the new part still has to
    // be found by this identification.
    const QString identification = element->identification();
    model_.textModel().addFloatingElement(std::move(element), pageRangeStart, &model_.editor());
    model_.selectTextLocationRange(
        TQTextLocationRangeMake(0, TQTextLocationMakePlain(0)),
        TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(pageRangeStart, identification),
        kTQScrollWhenHidden, false);
}

void TQDocumentFloaters::replaceFloatingElement(const TQFloatingElement& element, std::uint64_t pageRangeStart,
                                                Ref<const TQFloatingElement> newElement) {
    // Held until the method returns, so the whole replacement runs within its lifetime.
    TQTriggersDisabled triggers(model_);
    model_.textModel().replaceFloatingElement(element, pageRangeStart, std::move(newElement), &model_.editor());
}

// Null both when the page range has no container and when its container has no element of that
// identification.
Ref<const TQFloatingElement> TQDocumentFloaters::floatingElementWithIdentification(const QString& identification,
                                                                                   std::uint64_t pageRangeStart) const {
    const Ref<const TQFloatingElementsContainer> container =
        model_.textModel().getfloatingElementContainerForPageRangeStart(pageRangeStart);
    return container ? container->floatingElementWithIdentification(identification) : nullptr;
}

// Takes the element out of its page range's container, inserts the object as one character in the
// target part, then updates the references. Returns the offset of that character after any change
// in reference lengths, so callers should use the result and not the offset they passed.
std::uint64_t TQDocumentFloaters::convertFloatingGraphicObjectToInline(const TQDocumentPart& floatingPart,
                                                                       Ref<const TQGraphicObject> inlineObject,
                                                                       const TQDocumentPart& targetPart,
                                                                       std::uint64_t offset) {
    TQString& main = model_.textWrapper();
    const Range pageRange = main.extendRangeToPageStyleRangeBounderies({floatingPart.pageRangeStart(), 0});
    const Ref<const TQFloatingElementsContainer> container =
        model_.textModel().getfloatingElementContainerForPageRangeStart(floatingPart.pageRangeStart());
    const Ref<const TQFloatingElement> element =
        container ? container->floatingElementWithIdentification(floatingPart.uniqueID()) : nullptr;
    // Covers the removal, the insertion and the reference updates together; it ends after the
    // return value has been read.
    const TQModificationScope modification(main);
    if (container && element) {
        const Ref<const TQFloatingElementsContainer> rest =
            container->floatingElementsContainerByRemovingElementWithIdentification(element->identification());
        // A container that has become empty is not stored: the attribute is removed, so a range
        // without floating elements carries no container at all.
        if (rest->isEmpty())
            main.removePageAttribute(kFloatingElementsKey, pageRange);
        else
            main.applyPageAttribute(kFloatingElementsKey, rest, pageRange, nullptr);
    }
    const Ref<TQString> target = model_.editor().textWrapperForDocumentPart(targetPart);
    if (!target) return offset;
    // The new character takes the attributes of the one at the offset, or of the last one when
    // inserting at the end. In a text of 10 characters, offset 10 reads attributes at 9 but still
    // inserts at 10.
    const std::uint64_t at = std::min<std::uint64_t>(offset, target->length() - 1);
    // A copy is extended with the object, since the dictionary read here belongs to existing text
    // that must not gain the new object.
    auto attributes = makeRef<Dictionary>(*target->attributesAtIndex(at));
    attributes->setObjectForKey(inlineObject, kInlineElementObjectKey);
    target->rawInsertAttributedCharactersRange(
        AttributedString(QString(QChar(TQGraphicObjectCharacter)), Ref<const Dictionary>(attributes)), {offset, 0});
    // Made after the insertion, so the inserted character itself does not shift it. For an object
    // put at 40 in the main text, a reference before it that grows by 3 moves the result to 43.
    const Ref<TQDocumentTextRange> position = mainPositionAt(offset);
    followTargetChange(model_, element ? element->graphicObject().get() : nullptr, inlineObject.get(), *position);
    return position->fineOffset();
}

// Removes the image's character, appends the element to the container of the page range, then
// updates the references. The returned part is keyed by the start of the range as it is after all
// of this, which can differ from the pageRange passed in.
Ref<const TQDocumentPart> TQDocumentFloaters::convertInlineImageToFloatingElement(const TQDocumentPart& part,
                                                                                  TQTextLocation location,
                                                                                  Ref<const TQFloatingElement> element,
                                                                                  Range pageRange) {
    TQString& main = model_.textWrapper();
    std::uint64_t pageRangeStart = pageRange.location;
    {
        const TQModificationScope modification(main);
        const Ref<TQString> partString = model_.editor().textWrapperForDocumentPart(part);
        // Stays null when the part has no string; the removal is then skipped and oldObject stays
        // empty, so followTargetChange leaves the references alone.
        const Ref<TQString> s =
            partString ? oneOffAutoUpdatingTQStringEnclosingTextLocation(*partString, location) : nullptr;
        ObjectRef oldObject;
        if (s) {
            const std::uint64_t fine = TQTextLocationGetFineOffset(location);
            // Read before the removal, which takes the attribute away with its character; the
            // reference keeps the object alive for followTargetChange below.
            oldObject = s->attributedString().attributeAtIndex(kInlineElementObjectKey, fine);
            const bool hide =
                model_.trackChanges().displayMode() && model_.trackChanges().displayMode()->shouldHideDeletions();
            s->removeCharactersInRange({fine, 1}, model_.trackChanges().changeAuthor(), hide, false);
        }
        // Accounts for the image's character before the range start: with the image at 120, a
        // start of 500 becomes 499. An image at 500 itself, or in another part, leaves the start
        // as it is. The container lookup below depends on the adjusted value.
        if (part.isMainColumn() && pageRange.location > location.rootOffset) --pageRange.location;
        const Ref<const TQFloatingElementsContainer> container =
            model_.textModel().getfloatingElementContainerForPageRangeStart(pageRange.location);
        const Ref<const TQFloatingElementsContainer> grown =
            container ? container->floatingElementsContainerByAppendingElement(element)
                      : TQFloatingElementsContainer::floatingElementsContainerWithElement(element);
        // The attribute is applied over the bounds of the whole page range, found from an empty
        // range at its start.
        main.applyPageAttribute(kFloatingElementsKey, grown,
                                main.extendRangeToPageStyleRangeBounderies({pageRange.location, 0}), nullptr);
        const Ref<TQDocumentTextRange> position = mainPositionAt(pageRange.location);
        followTargetChange(model_, objectCast<const TQGraphicObject>(oldObject.get()), element->graphicObject().get(),
                           *position);
        // The reference updates can change text before the range, so the start is read back from
        // the marker and not from pageRange.
        pageRangeStart = position->fineOffset();
    }
    return TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(pageRangeStart, element->identification());
}

void TQDocumentFloaters::replaceInlineGraphicObjectAtLocation(const TQDocumentTextRange& location,
                                                              Ref<const TQGraphicObject> graphicObject) {
    // Such a location is logged and left alone, before any modification begins.
    if (TQTextLocationIsInlineLocation(location.location())) {
        TQLog_imp(3, QStringLiteral("%1 location is inline"), QStringLiteral("replaceInlineGraphicObjectAtLocation"));
        return;
    }
    TQString& main = model_.textWrapper();
    const Ref<TQString> partString = model_.editor().textWrapperForDocumentPart(*location.documentPart());
    if (!partString) return;
    const TQModificationScope modification(main);
    const Ref<TQString> s = editableTQStringEnclosingTextLocation(*partString, location.location(), nullptr);
    const std::uint64_t fine = location.fineOffset();
    // Fetched before the new object overwrites it, and held so that its target can still be
    // compared afterwards.
    const ObjectRef old = s->attributedString().attributeAtIndex(kInlineElementObjectKey, fine);
    // Swaps the attribute on the existing character, so the text keeps its length; only the
    // reference updates that follow can move offsets.
    s->applyInlineAttribute(kInlineElementObjectKey, graphicObject, {fine, 1});
    // Here the editor itself is told of length changes, where the conversions use a temporary
    // marker.
    followTargetChange(model_, objectCast<const TQGraphicObject>(old.get()), graphicObject.get(), model_.editor());
}

// ---- Elements on pages their range no longer has

bool TQDocumentFloaters::hasOutOfRangeFloaters() const {
    // A partial flow left the later pages of every range unmade.
    return !outOfRangeFloatersCleared_ && !model_.flowIsPartial() && model_.pageMap().hasOutOfRangeFloaters();
}

// Walks the page ranges in text order. With remove set, elements past the last page of their range
// are dropped. Otherwise they move on to the next range, and in the last range they end on its
// last page. An element with index 4 in a range of 3 pages goes on with index 1; if the next range
// is the last and has 1 page, it ends at index 0.
void TQDocumentFloaters::treatOutOfRangeFloaters(bool remove) {
    TQTriggersDisabled triggers(model_);
    TQString& main = model_.textWrapper();
    const TQModificationScope modification(main);
    // Elements on their way to a later range. Their page index is already counted from the first
    // page of the range visited next.
    TQFloatingElementArray carry;
    const auto byPage = [](const Ref<const TQFloatingElement>& a, const Ref<const TQFloatingElement>& b) {
        return a->indexInPageRange() < b->indexInPageRange();
    };
    // Into elements in page order, before the first one on a later page.
    const auto insertInOrder = [&](TQFloatingElementArray& elements, const Ref<const TQFloatingElement>& element) {
        // The binary search relies on elements already being in page order. An element goes behind
        // those of its own page, so the order of arrival is kept within a page.
        elements.insert(std::upper_bound(elements.begin(), elements.end(), element, byPage), element);
    };
    const TQOffsetMappedArray<TQPageRange>& ranges = model_.pageMap().pageRanges();
    for (std::uint64_t r = 0; r < ranges.count(); ++r) {
        const TQPageRange& range = *ranges.objectAtIndex(r);
        // A range without strays of its own is still visited while elements are being carried,
        // since it may be the one that takes them.
        if (!range.hasOutOfRangeFloaters() && carry.empty()) continue;
        const std::uint64_t start = ranges.offsetAtIndex(r);
        const std::uint64_t pages = range.pageModels().size();
        const Ref<const TQFloatingElementsContainer> container =
            model_.textModel().getfloatingElementContainerForPageRangeStart(start);
        // Kept unchanged for the comparison at the end, which decides whether the range is written
        // at all.
        const TQFloatingElementArray before = container ? container->allElements() : TQFloatingElementArray{};
        TQFloatingElementArray elements = before;
        const bool last = r + 1 == ranges.count();
        if (remove) {
            // Indexes count from 0, so a range of 3 pages holds 0 to 2 and index 3 is the first to
            // go.
            std::erase_if(elements,
                          [&](const Ref<const TQFloatingElement>& e) { return e->indexInPageRange() >= pages; });
        } else {
            TQFloatingElementArray stillCarried;
            for (const Ref<const TQFloatingElement>& e : carry) {
                if (e->indexInPageRange() < pages) {
                    insertInOrder(elements, e);
                } else if (!last) {
                    // The subtraction cannot go below zero, as this branch is reached with an
                    // index of at least pages.
                    stillCarried.push_back(e->floatingElementBySettingPageIndex(e->indexInPageRange() - pages));
                } else {
                    stillCarried.push_back(e);
                }
            }
            // Replaced before the range's own strays are added below, so they queue behind those
            // from earlier ranges and are not looked at twice in this round.
            carry = std::move(stillCarried);
            TQFloatingElementArray kept;
            for (const Ref<const TQFloatingElement>& e : elements) {
                if (e->indexInPageRange() < pages || last)
                    kept.push_back(e);
                else
                    carry.push_back(e->floatingElementBySettingPageIndex(e->indexInPageRange() - pages));
            }
            elements = std::move(kept);
            // No range follows, so kept and carried elements are put together and inserted afresh
            // in page order, with indexes past the end set to pages - 1. A range of 0 pages leaves
            // indexes as they are, because pages - 1 would wrap.
            if (last) {
                TQFloatingElementArray all = std::move(elements);
                all.insert(all.end(), carry.begin(), carry.end());
                carry.clear();
                elements.clear();
                for (const Ref<const TQFloatingElement>& e : all)
                    insertInOrder(elements, e->indexInPageRange() >= pages && pages > 0
                                                ? e->floatingElementBySettingPageIndex(pages - 1)
                                                : e);
            }
        }
        // The size test comes first because this form of std::equal reads as many elements from
        // before as elements has.
        const bool same = elements.size() == before.size() &&
                          std::equal(elements.begin(), elements.end(), before.begin(),
                                     [](const auto& a, const auto& b) { return a->isDeeplyEqual(*b, false); });
        // An unchanged range is not written, so it gets no needless attribute change.
        if (same) continue;
        const Range pageStyleRange = main.extendRangeToPageStyleRangeBounderies({start, 0});
        if (elements.empty())
            main.removePageAttribute(kFloatingElementsKey, pageStyleRange);
        else
            main.applyPageAttribute(kFloatingElementsKey, TQFloatingElementsContainer::withAllElements(elements),
                                    pageStyleRange, nullptr);
    }
}

// ---- The floater map

std::vector<TQDocumentFloaters::TQFloaterMapEntry> TQDocumentFloaters::buildFloaterMap() {
    // Goes through the text one page range at a time and gives each element the main-text offset
    // beside its bottom edge. Elements for which no page or no main frame can be found are left
    // out of the map.
    std::vector<TQFloaterMapEntry> map;
    const QString text = model_.textWrapper().getString();
    for (std::uint64_t start = 0; start < std::uint64_t(text.length());) {
        const std::uint64_t end = findPageRangeEnd(text, start);
        if (const Ref<const TQFloatingElementsContainer> container =
                model_.textModel().getfloatingElementContainerForPageRangeStart(start)) {
            for (const Ref<const TQFloatingElement>& element : container->allElements()) {
                const std::uint64_t pageIndex = model_.pageIndexForIndexInPageRange(element->indexInPageRange(), start);
                // The index can lie past the pages planned so far; this check keeps the subscript
                // below in bounds.
                if (pageIndex == kNotFound || pageIndex >= model_.plannedPages().size()) continue;
                const Ref<TQRenderedPage> page = model_.plannedPages()[std::size_t(pageIndex)]->makeRenderedPage();
                if (!page) continue;
                const Rect frame = element->frame();
                // The left end of the frame's bottom edge, one unit inside it, moved from page to
                // rendering coordinates. A frame at (50, 200) with height 80 on a page whose
                // bounds start at (0, 1000) gives (50, 1279).
                const Point point{frame.origin.x + page->pageBounds().origin.x,
                                  frame.origin.y + page->pageBounds().origin.y + frame.size.height - 1};
                const std::uint64_t offset = mainFlowOffsetAtPoint(*page, point);
                if (offset == kNotFound) continue;
                // The entry takes the start of the quantized range, so elements whose points fall
                // in the same range share one offset.
                const Range quantized = model_.textWrapper().quantizeCharacterOffsetToRange(offset);
                map.push_back({quantized.location, element});
            }
        }
        // Ends the walk if the range end does not advance, which would otherwise repeat the same
        // range forever.
        if (end <= start) break;
        start = end;
    }
    // Entries were added by page range and container order, not by offset. The stable sort keeps
    // that order among elements with equal offsets.
    std::stable_sort(map.begin(), map.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
    return map;
}

}  // namespace kavrit
