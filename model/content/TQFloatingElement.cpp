/*
 * Holds pictures and text boxes placed on pages, and edits them by building new objects instead of
 * changing stored ones. A change to an element yields a new element with the same identification.
 * The container of the page range then finds the old one by that identification, rebuilds its page
 * container and finally itself, while untouched pages and elements are shared by reference.
 * Lookups, insertion and the highest page index rely on page containers standing in ascending page
 * order. XML stores a flat list of elements, and reading it groups neighbours with equal page
 * indexes again, so list order carries the stacking.
 */
#include "model/content/TQFloatingElement.h"

#include "model/content/TQInlineImage.h"
#include "model/content/TQTextBox.h"

#include "base/Log.h"
#include "base/TQValueTypes.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Hash.h"

#include <QHash>

namespace kavrit {

namespace {

const QString kIdentificationAttribute = QStringLiteral("identification");
const QString kIndexInPageRangeAttribute = QStringLiteral("index-in-page-range");
const QString kOriginXAttribute = QStringLiteral("origin-x");
const QString kOriginYAttribute = QStringLiteral("origin-y");
const QString kImageTag = QStringLiteral("image");
const QString kTextBoxTag = QStringLiteral("text-box");
const QString kElementTag = QStringLiteral("element");

// Doubles as the test for a picture: callers take null to mean another kind of object. The pointer
// is borrowed and lasts only as long as a reference to the object is held.
const TQInlineImage* pictureOf(const Ref<const TQGraphicObject>& object) {
    return objectCast<const TQInlineImage>(object.get());
}

double attributeNumber(const Dictionary* attributes, const QString& key) {
    if (!attributes) return 0;
    if (const auto* number = attributes->valueForKey<Number>(key)) return number->doubleValue();
    return attributes->stringForKey(key).trimmed().toDouble();
}

void notApplicable(const char* operation) {
    TQLog_imp(1, QStringLiteral("%1 not applicable to graphic object"), QString::fromLatin1(operation));
}

// The new page container list with the one at index replaced (null drops it).
TQPageFloatingElementsContainerArray replacingAt(const TQPageFloatingElementsContainerArray& pages, std::size_t index,
                                                 Ref<const TQPageFloatingElementsContainer> page) {
    // Copies references only, so the pages themselves stay shared with the old list. The index
    // must lie within the list.
    TQPageFloatingElementsContainerArray result = pages;
    // Dropping the entry rather than storing null matters because the loops over pages dereference
    // each entry without a check.
    if (page)
        result[index] = std::move(page);
    else
        result.erase(result.begin() + static_cast<std::ptrdiff_t>(index));
    return result;
}

// The result is signed so that -1 can mean not found; check it before casting to an index. With
// duplicates the first, rearmost match wins.
std::ptrdiff_t indexOfIdentification(const TQFloatingElementArray& elements, const QString& identification) {
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (elements[i]->identification() == identification) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

}  // namespace

// ---- Floating element

TQFloatingElement::TQFloatingElement(Ref<const TQGraphicObject> graphicObject, QString identification,
                                     std::uint64_t indexInPageRange, Point origin)
    : graphicObject_(std::move(graphicObject)), identification_(std::move(identification)),
      indexInPageRange_(indexInPageRange), origin_(origin) {
    // Tests the member because the parameter has already been moved from. The other methods
    // dereference graphicObject_ without a check and depend on this one.
    if (!graphicObject_)
        TQRaise(kInvalidArgumentException, QStringLiteral("-[TQFloatingElement init]: no graphic object"));
}

QString TQFloatingElement::generateUniqueElementID() { return generateUUIDWithFormat(QStringLiteral("FE-%1")); }

Rect TQFloatingElement::frame() const { return Rect{origin_, graphicObject_->boundsWithBleed()}; }

Point TQFloatingElement::offsetFromOrigin() const {
    const TQInlineImage* picture = pictureOf(graphicObject_);
    if (!picture) return MakePoint(0, 0);
    // Mirrors floatingElementBySettingOffsetFromOrigin, so both must use the same half bleed. With
    // bleed 4 a stored offset of 10 reads as 12, and setting 12 stores 10 again.
    const double half = picture->bleed() / 2;
    return MakePoint(picture->offsetFromOrigin().x + half, picture->offsetFromOrigin().y + half);
}

bool TQFloatingElement::isCropped() const {
    const TQInlineImage* picture = pictureOf(graphicObject_);
    return picture && picture->isCropped();
}

// An object without a wrap type reports 0.
std::int32_t TQFloatingElement::wrapAroundType() const {
    const TQWrapAroundType* type = graphicObject_->wrapAroundType();
    return type ? type->value() : 0;
}

// The methods that change an element end here and keep its identification, which is how a
// container later recognises the element to replace. Only duplicate builds its result without this
// helper, since it needs a new identification.
Ref<const TQFloatingElement> TQFloatingElement::withGraphicObject(Ref<const TQGraphicObject> graphicObject,
                                                                  Point origin, std::uint64_t index) const {
    return makeRef<TQFloatingElement>(std::move(graphicObject), identification_, index, origin);
}

// Page and origin are kept, so the duplicate lies exactly over the original until it is moved.
Ref<const TQFloatingElement> TQFloatingElement::duplicate() const {
    return makeRef<TQFloatingElement>(graphicObject_->duplicate(), generateUniqueElementID(), indexInPageRange_,
                                      origin_);
}

Ref<const TQFloatingElement>
TQFloatingElement::floatingElementByReplacingGraphicObject(Ref<const TQGraphicObject> graphicObject) const {
    Point origin = origin_;
    // Both bleeds are read before the new object is moved away, so it must not be null here. Going
    // from bleed 10 to 4 gives a shift of 3. With content 50 wide at x 100, the old frame is 60
    // wide and centred on 130; the new one starts at 103, is 54 wide and is centred on 130 too.
    const double shift = (graphicObject_->bleed() - graphicObject->bleed()) / 2;
    if (shift != 0) origin = MakePoint(origin.x + shift, origin.y + shift);
    return withGraphicObject(std::move(graphicObject), origin, indexInPageRange_);
}

Ref<const TQFloatingElement> TQFloatingElement::floatingElementBySettingPageIndex(std::uint64_t index) const {
    return withGraphicObject(graphicObject_, origin_, index);
}

Ref<const TQFloatingElement>
TQFloatingElement::floatingElementByChangingOriginIndexInPageRange(Point origin, std::uint64_t index) const {
    return withGraphicObject(graphicObject_, origin, index);
}

// The block runs before this method returns, so callers may capture locals by reference. It works
// on a private copy and a local origin, which leaves the receiver unchanged. The page index is not
// offered to it and stays the same.
Ref<const TQFloatingElement> TQFloatingElement::elementByApplyingBlock(const Change& change) const {
    Ref<TQGraphicObject> copy = graphicObject_->copy();
    Point origin = origin_;
    change(*copy, origin);
    return withGraphicObject(std::move(copy), origin, indexInPageRange_);
}

Ref<const TQFloatingElement> TQFloatingElement::floatingElementByChangingFrame(Rect frame) const {
    return elementByApplyingBlock([&](TQGraphicObject& object, Point& origin) {
        const double bleed = object.bleed();
        // The frame includes the bleed and the object's own size does not: a frame 110 wide with
        // bleed 10 sets a width of 100.
        object.setFrameSize(MakeSize(frame.size.width - bleed, frame.size.height - bleed));
        auto* picture = dynamic_cast<TQInlineImage*>(&object);
        // Moving the frame of a cropped picture moves the window over its content, so the offset
        // takes up the difference. With origin x 100 and offset 5 the content sits at 105; a new
        // origin of 80 makes the offset 5 + 100 - 80 = 25, again 105.
        if (picture && picture->isCropped() && frame.origin != origin) {
            const Point offset = picture->offsetFromOrigin();
            picture->setOffsetFromOrigin(
                MakePoint(offset.x + origin.x - frame.origin.x, offset.y + origin.y - frame.origin.y));
        }
        // Must come last, because the offset calculation above still needs the old origin.
        origin = frame.origin;
    });
}

Ref<const TQFloatingElement> TQFloatingElement::floatingElementBySettingOffsetFromOrigin(Point offset) const {
    // This test also guards the static_cast in the block below, which has no check of its own and
    // relies on the copy having the same type as the original.
    if (!pictureOf(graphicObject_)) {
        notApplicable("-[TQFloatingElement floatingElementBySettingOffsetFromOrigin:]");
        return Ref<const TQFloatingElement>(this);
    }
    return elementByApplyingBlock([&](TQGraphicObject& object, Point&) {
        auto& picture = static_cast<TQInlineImage&>(object);
        const double half = picture.bleed() / 2;
        picture.setOffsetFromOrigin(MakePoint(offset.x - half, offset.y - half));
    });
}

Ref<const TQFloatingElement> TQFloatingElement::floatingElementBySettingXrefTargetID(const QString& identifier) const {
    // As with the offset, the unchecked cast below depends on this early return for objects that
    // are not pictures.
    if (!pictureOf(graphicObject_)) {
        notApplicable("-[TQFloatingElement floatingElementBySettingXrefTargetID:]");
        return Ref<const TQFloatingElement>(this);
    }
    return elementByApplyingBlock(
        [&](TQGraphicObject& object, Point&) { static_cast<TQInlineImage&>(object).setXRefTargetID(identifier); });
}

// Origins are compared exactly, without tolerance. The style flag matters only to the graphic
// object, so it is passed on there.
bool TQFloatingElement::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* element = objectCast<const TQFloatingElement>(&other);
    return element && element->identification_ == identification_ && element->indexInPageRange_ == indexInPageRange_ &&
           element->origin_ == origin_ && graphicObject_->isDeeplyEqual(*element->graphicObject_, ignoreStyleIDs);
}

std::size_t TQFloatingElement::deepHash() const {
    // Uses only fields that isDeeplyEqual compares, so equal elements hash alike. Elements that
    // differ just in origin or graphic object share a hash and are told apart by the comparison. A
    // hash of the graphic object could be added only if it agreed with equality under both
    // settings of ignoreStyleIDs.
    return TQHashCombine(qHash(identification_), std::hash<std::uint64_t>()(indexInPageRange_));
}

void TQFloatingElement::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.addAttributeStringValue(kIdentificationAttribute, identification_);
    coder.addAttributeIntValue(kIndexInPageRangeAttribute, static_cast<std::int64_t>(indexInPageRange_));
    coder.addAttributeFloatValue(kOriginXAttribute, origin_.x);
    coder.addAttributeFloatValue(kOriginYAttribute, origin_.y);
    // Whatever is not a picture is written under the text box tag. The tag decides which type
    // withTQXMLCoder tries to read back.
    coder.encodeObjectWithTag(graphicObject_.get(), pictureOf(graphicObject_) ? kImageTag : kTextBoxTag);
}

Ref<const TQFloatingElement> TQFloatingElement::withTQXMLCoder(TQXMLDecoder& coder,
                                                               const Ref<const Dictionary>& attributes) {
    // The picture is tried first, so it wins if both children are present.
    Ref<const TQGraphicObject> object = refCast<const TQInlineImage>(coder.decodeObjectForKey(kImageTag));
    if (!object) object = refCast<const TQTextBox>(coder.decodeObjectForKey(kTextBoxTag));
    if (!object) {
        TQLog_imp(1, QStringLiteral("%1 floating element without picture or text box"),
                  QStringLiteral("+[TQFloatingElement initWithTQXMLCoder:attributes:]"));
        return nullptr;
    }
    // The index arrives as a double, and zero, negative values and NaN all fail the test below and
    // become 0. This matters because converting a negative double to an unsigned integer is
    // undefined. A fraction is cut off: "3.9" gives page 3 and "-2" gives page 0.
    const double index = attributeNumber(attributes.get(), kIndexInPageRangeAttribute);
    return makeRef<TQFloatingElement>(std::move(object),
                                      attributes ? attributes->stringForKey(kIdentificationAttribute) : QString(),
                                      index > 0 ? static_cast<std::uint64_t>(index) : 0,
                                      MakePoint(attributeNumber(attributes.get(), kOriginXAttribute),
                                                attributeNumber(attributes.get(), kOriginYAttribute)));
}

Ref<TQXMLObjectBuilding> TQFloatingElement::xmlBuilder() {
    // These tags must match the keys withTQXMLCoder asks for, or the child would not be found
    // there.
    return TQXMLObjectBuilder::forClass<TQFloatingElement>(
        {{kImageTag, TQInlineImage::xmlBuilder()}, {kTextBoxTag, TQTextBox::xmlBuilder()}});
}

// ---- Page container

TQPageFloatingElementsContainer::TQPageFloatingElementsContainer(TQFloatingElementArray elements)
    : indexInPageRange_(0), elements_(std::move(elements)) {
    // Has to run before front() below, which is undefined on an empty vector. It is also why the
    // page index starts as 0 and is set only afterwards.
    if (elements_.empty())
        TQRaise(kInvalidArgumentException,
                QStringLiteral("-[TQPageFloatingElementsContainer initWithElementArray:]: no element"));
    // Only the first element's page is read, so callers must pass elements that all lie on one
    // page.
    indexInPageRange_ = elements_.front()->indexInPageRange();
}

Ref<const TQPageFloatingElementsContainer>
TQPageFloatingElementsContainer::pageFloatingElementsContainerWithElement(Ref<const TQFloatingElement> element) {
    return makeRef<TQPageFloatingElementsContainer>(TQFloatingElementArray{std::move(element)});
}

Ref<const TQFloatingElement>
TQPageFloatingElementsContainer::elementWithIdentification(const QString& identification) const {
    const std::ptrdiff_t i = indexOfIdentification(elements_, identification);
    return i < 0 ? nullptr : elements_[static_cast<std::size_t>(i)];
}

Ref<const TQPageFloatingElementsContainer>
TQPageFloatingElementsContainer::pageFloatingElementsContainerByAddingElement(
    Ref<const TQFloatingElement> element) const {
    TQFloatingElementArray elements = elements_;
    // The end of the array is the front of the stack. The element's page is not compared with the
    // container's, so callers match the two first, as floatingElementsContainerByAppendingElement
    // does.
    elements.push_back(std::move(element));
    return makeRef<TQPageFloatingElementsContainer>(std::move(elements));
}

Ref<const TQPageFloatingElementsContainer>
TQPageFloatingElementsContainer::pageFloatingElementsContainerByRemovingElement(
    const TQFloatingElement& element) const {
    // Matches by identification and not by pointer, so a changed version of an element still
    // removes the stored one.
    const std::ptrdiff_t i = indexOfIdentification(elements_, element.identification());
    if (i < 0) return Ref<const TQPageFloatingElementsContainer>(this);
    // The constructor raises on an empty array, so removing the last element has to be reported as
    // null. The range container then drops the whole page.
    if (elements_.size() == 1) return nullptr;
    TQFloatingElementArray elements = elements_;
    elements.erase(elements.begin() + i);
    return makeRef<TQPageFloatingElementsContainer>(std::move(elements));
}

Ref<const TQPageFloatingElementsContainer>
TQPageFloatingElementsContainer::pageFloatingElementsContainerByReplacingElement(
    Ref<const TQFloatingElement> element) const {
    const std::ptrdiff_t i = indexOfIdentification(elements_, element->identification());
    if (i < 0) {
        TQLog_imp(1, QStringLiteral("pageFloatingElementsContainerByReplacingElement - element not found"));
        return Ref<const TQPageFloatingElementsContainer>(this);
    }
    TQFloatingElementArray elements = elements_;
    // Keeps the stacking position. The replacement must be on the same page, because the
    // constructor takes the page from the first element again.
    elements[static_cast<std::size_t>(i)] = std::move(element);
    return makeRef<TQPageFloatingElementsContainer>(std::move(elements));
}

// Works out the target position first, then moves the element by one erase and one insert. The
// argument supplies only the identification; the element that moves is the stored one.
Ref<const TQPageFloatingElementsContainer>
TQPageFloatingElementsContainer::pageFloatingElementsContainerByRearrangingElementOption(
    const TQFloatingElement& element, int option) const {
    const auto self = Ref<const TQPageFloatingElementsContainer>(this);
    const std::ptrdiff_t i = indexOfIdentification(elements_, element.identification());
    const auto n = static_cast<std::ptrdiff_t>(elements_.size());
    if (n < 2 || i < 0) return self;
    std::ptrdiff_t to = i;
    switch (option) {
    case TQBringForward: to = i + 1 < n ? i + 1 : i; break;
    case TQBringToFront: to = n - 1; break;
    case TQSendBackward: to = i > 0 ? i - 1 : i; break;
    case TQSendToBack: to = 0; break;
    // An unknown option leaves the target where it was, so the receiver is returned.
    default: break;
    }
    // Returning the same object signals that nothing moved; the range container compares pointers
    // to detect this.
    if (to == i) return self;
    TQFloatingElementArray elements = elements_;
    Ref<const TQFloatingElement> moved = elements[static_cast<std::size_t>(i)];
    // The target counts positions in the list after this erase. For A, B, C, bringing A forward
    // gives target 1: erasing leaves B, C and inserting at 1 gives B, A, C. Bringing A to the
    // front gives target 2, which is then the end of the shortened list and a valid place to
    // insert.
    elements.erase(elements.begin() + i);
    elements.insert(elements.begin() + to, std::move(moved));
    return makeRef<TQPageFloatingElementsContainer>(std::move(elements));
}

bool TQPageFloatingElementsContainer::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* page = objectCast<const TQPageFloatingElementsContainer>(&other);
    // The size test also keeps the index below within the other page's elements. Order counts, so
    // the same elements stacked differently are unequal.
    if (!page || page->indexInPageRange_ != indexInPageRange_ || page->elements_.size() != elements_.size())
        return false;
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (!elements_[i]->isDeeplyEqual(*page->elements_[i], ignoreStyleIDs)) return false;
    return true;
}

// ---- Container of a page range

TQFloatingElementsContainer::TQFloatingElementsContainer(TQPageFloatingElementsContainerArray pageContainers)
    : pageContainers_(std::move(pageContainers)) {}

// Starts a new page container whenever the page index changes, so the input should come page by
// page in ascending order. Pages 0, 0, 2 give two containers, whereas 0, 2, 0 would give three,
// with page 0 split. An empty input gives a container without pages.
Ref<const TQFloatingElementsContainer>
TQFloatingElementsContainer::withAllElements(const TQFloatingElementArray& elements) {
    TQPageFloatingElementsContainerArray pages;
    TQFloatingElementArray run;
    for (const Ref<const TQFloatingElement>& element : elements) {
        if (!run.empty() && run.front()->indexInPageRange() != element->indexInPageRange()) {
            pages.push_back(makeRef<TQPageFloatingElementsContainer>(std::move(run)));
            // The vector has just been moved from, and clear() brings it back to a known empty
            // state before the next run is collected.
            run.clear();
        }
        run.push_back(element);
    }
    // The loop stores a run only when the next one begins, so the last run is stored here.
    if (!run.empty()) pages.push_back(makeRef<TQPageFloatingElementsContainer>(std::move(run)));
    return makeRef<TQFloatingElementsContainer>(std::move(pages));
}

Ref<const TQFloatingElementsContainer>
TQFloatingElementsContainer::floatingElementsContainerWithElement(Ref<const TQFloatingElement> element) {
    return makeRef<TQFloatingElementsContainer>(TQPageFloatingElementsContainerArray{
        TQPageFloatingElementsContainer::pageFloatingElementsContainerWithElement(std::move(element))});
}

Ref<const TQFloatingElementsContainer> TQFloatingElementsContainer::duplicate() const {
    TQFloatingElementArray elements;
    // Duplicates keep their page index and order, so regrouping them gives the same pages and
    // stacking.
    for (const Ref<const TQFloatingElement>& element : allElements()) elements.push_back(element->duplicate());
    return withAllElements(elements);
}

Ref<const TQFloatingElementsContainer>
TQFloatingElementsContainer::floatingElementsContainerByAppendingElement(Ref<const TQFloatingElement> element) const {
    // Read up front, because the element is moved away in the branches below.
    const std::uint64_t page = element->indexInPageRange();
    TQPageFloatingElementsContainerArray pages = pageContainers_;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i]->indexInPageRange() == page) {
            pages[i] = pages[i]->pageFloatingElementsContainerByAddingElement(std::move(element));
            return makeRef<TQFloatingElementsContainer>(std::move(pages));
        }
        // The first later page marks the place for a new one: with pages 0 and 3, an element on
        // page 2 goes in at position 1. Returning at once means the loop never continues over the
        // changed list.
        if (pages[i]->indexInPageRange() > page) {
            pages.insert(pages.begin() + static_cast<std::ptrdiff_t>(i),
                         TQPageFloatingElementsContainer::pageFloatingElementsContainerWithElement(std::move(element)));
            return makeRef<TQFloatingElementsContainer>(std::move(pages));
        }
    }
    // Reached when the list is empty or ends before the element's page.
    pages.push_back(TQPageFloatingElementsContainer::pageFloatingElementsContainerWithElement(std::move(element)));
    return makeRef<TQFloatingElementsContainer>(std::move(pages));
}

Ref<const TQFloatingElementsContainer>
TQFloatingElementsContainer::floatingElementsContainerByRemovingElementWithIdentification(
    const QString& identification) const {
    for (std::size_t i = 0; i < pageContainers_.size(); ++i) {
        const Ref<const TQFloatingElement> element = pageContainers_[i]->elementWithIdentification(identification);
        if (!element) continue;
        // A null result, meaning the page lost its last element, makes replacingAt drop that page.
        return makeRef<TQFloatingElementsContainer>(replacingAt(
            pageContainers_, i, pageContainers_[i]->pageFloatingElementsContainerByRemovingElement(*element)));
    }
    return Ref<const TQFloatingElementsContainer>(this);
}

// Removes the old element and places the new one in a single pass, since either may come first in
// page order. Take pages 0 {A}, 1 {B}, 2 {C}. Moving A to page 1 removes A, erases page 0, then
// adds A behind B in the list: 1 {B, A}, 2 {C}. Moving C to page 1 places it there first, and the
// pass goes on to page 2 to remove the old C.
Ref<const TQFloatingElementsContainer>
TQFloatingElementsContainer::floatingElementsContainerByReplacingElement(Ref<const TQFloatingElement> element) const {
    // This reference points into the element, so the loop hands out copies of the Ref and the
    // element is moved only after the loop.
    const QString& identification = element->identification();
    const std::uint64_t p = element->indexInPageRange();
    TQPageFloatingElementsContainerArray pages = pageContainers_;
    bool placed = false;
    bool removed = false;
    for (std::size_t i = 0; i < pages.size() && !(placed && removed);) {
        // The first page beyond the target shows that the target page does not exist, so a new one
        // goes in before it.
        if (!placed && pages[i]->indexInPageRange() > p) {
            pages.insert(pages.begin() + static_cast<std::ptrdiff_t>(i),
                         TQPageFloatingElementsContainer::pageFloatingElementsContainerWithElement(element));
            placed = true;
            // Steps over the page just inserted. Otherwise the search below would find the new
            // element there, under the same identification, and take it for the old one.
            ++i;
            continue;
        }
        // The search for the old element comes before the add further down, for the same reason:
        // on the target page the new element must not be there yet.
        if (!removed) {
            if (const Ref<const TQFloatingElement> old = pages[i]->elementWithIdentification(identification)) {
                removed = true;
                // The element stays on its page, so it is replaced in place and keeps its stacking
                // position instead of going to the front.
                if (!placed && pages[i]->indexInPageRange() == p) {
                    pages[i] = pages[i]->pageFloatingElementsContainerByReplacingElement(element);
                    placed = true;
                    ++i;
                    continue;
                }
                Ref<const TQPageFloatingElementsContainer> rest =
                    pages[i]->pageFloatingElementsContainerByRemovingElement(*old);
                if (!rest) {
                    // The next page slides into position i, so the index must not advance or that
                    // page would be skipped.
                    pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                pages[i] = std::move(rest);
            }
        }
        if (!placed && pages[i]->indexInPageRange() == p) {
            pages[i] = pages[i]->pageFloatingElementsContainerByAddingElement(element);
            placed = true;
        }
        ++i;
    }
    // Covers a target page beyond the last one and an empty list. An element whose identification
    // is not found is still placed, so in that case this method acts like an append.
    if (!placed)
        pages.push_back(TQPageFloatingElementsContainer::pageFloatingElementsContainerWithElement(std::move(element)));
    return makeRef<TQFloatingElementsContainer>(std::move(pages));
}

Ref<const TQFloatingElementsContainer>
TQFloatingElementsContainer::floatingElementsContainerByRearrangingElementOption(const TQFloatingElement& element,
                                                                                 int option) const {
    for (std::size_t i = 0; i < pageContainers_.size(); ++i) {
        if (!pageContainers_[i]->elementWithIdentification(element.identification())) continue;
        const Ref<const TQPageFloatingElementsContainer> page =
            pageContainers_[i]->pageFloatingElementsContainerByRearrangingElementOption(element, option);
        // The page came back unchanged, so the container itself is returned and callers can see
        // that nothing moved.
        if (page.get() == pageContainers_[i].get()) return Ref<const TQFloatingElementsContainer>(this);
        // The page is not null here, so replacingAt swaps it in and drops nothing.
        return makeRef<TQFloatingElementsContainer>(replacingAt(pageContainers_, i, page));
    }
    return Ref<const TQFloatingElementsContainer>(this);
}

// Returns a copy of the list, rear to front, so the caller may change it without touching the
// page.
TQFloatingElementArray TQFloatingElementsContainer::floatingElementsForPageIndexInPageRange(std::uint64_t index) const {
    for (const Ref<const TQPageFloatingElementsContainer>& page : pageContainers_)
        if (page->indexInPageRange() == index) return page->elements();
    return {};
}

Ref<const TQFloatingElement>
TQFloatingElementsContainer::floatingElementWithIdentification(const QString& identification) const {
    for (const Ref<const TQPageFloatingElementsContainer>& page : pageContainers_)
        if (Ref<const TQFloatingElement> element = page->elementWithIdentification(identification)) return element;
    return nullptr;
}

std::uint64_t TQFloatingElementsContainer::count() const {
    std::uint64_t n = 0;
    for (const Ref<const TQPageFloatingElementsContainer>& page : pageContainers_) n += page->elements().size();
    return n;
}

std::uint64_t TQFloatingElementsContainer::maxIndexInPageRange() const {
    // The last page has the highest index only because page containers are kept in ascending
    // order.
    return pageContainers_.empty() ? 0 : pageContainers_.back()->indexInPageRange();
}

// Within a page the elements run from rear to front. Saving and duplicating both depend on this
// order.
TQFloatingElementArray TQFloatingElementsContainer::allElements() const {
    TQFloatingElementArray elements;
    for (const Ref<const TQPageFloatingElementsContainer>& page : pageContainers_)
        elements.insert(elements.end(), page->elements().begin(), page->elements().end());
    return elements;
}

TQFloatingElementArray TQFloatingElementsContainer::allTextBoxes() const {
    TQFloatingElementArray boxes;
    for (const Ref<const TQFloatingElement>& element : allElements())
        if (element->graphicObject()->isKindOf<TQTextBox>()) boxes.push_back(element);
    return boxes;
}

bool TQFloatingElementsContainer::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    const auto* container = objectCast<const TQFloatingElementsContainer>(&other);
    if (!container || container->pageContainers_.size() != pageContainers_.size()) return false;
    // Compares page containers in pairs, so the grouping into pages counts as well as the
    // elements.
    for (std::size_t i = 0; i < pageContainers_.size(); ++i)
        if (!pageContainers_[i]->isDeeplyEqual(*container->pageContainers_[i], ignoreStyleIDs)) return false;
    return true;
}

void TQFloatingElementsContainer::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    // Each element writes its own page index and the sequence gives the stacking, so pages can be
    // rebuilt from the flat list. Changing the order here would change what lies in front after
    // reading.
    for (const Ref<const TQFloatingElement>& element : allElements())
        coder.encodeObjectWithTag(element.get(), kElementTag);
}

namespace {

// Collects the element children of a container while parsing. The builder holds only the child
// builder, while the elements gathered so far live in a Reader made for each container being read.
class ContainerBuilder final : public TQXMLNestingBuilder {
public:
    std::unique_ptr<TQXMLElementReader> attachToParserAttributes(TQXMLParser& parser,
                                                                 const Ref<const Dictionary>&) const override {
        // A new Reader for each attach keeps the elements of different containers apart. It
        // receives a reference to this builder.
        return attach(parser, std::make_unique<Reader>(Ref<const TQXMLNestingBuilder>(this)));
    }
    const TQXMLObjectBuilding* builderForChild(const QString& tag) const override {
        // The pointer is borrowed from element_ and lasts as long as this builder. Other tags get
        // no builder.
        return tag == kElementTag ? element_.get() : nullptr;
    }

private:
    class Reader final : public TQXMLNestingReader {
    public:
        using TQXMLNestingReader::TQXMLNestingReader;
        // An empty container reads as nothing.
        ObjectRef makeObject(TQKavritObjectBuildingParserContext*) override {
            if (elements_.empty()) return nullptr;
            // Elements are passed in document order, which becomes their stacking order within a
            // page.
            return TQFloatingElementsContainer::withAllElements(elements_);
        }

    protected:
        bool didBuildChild(const QString&, ObjectRef object) override {
            // An object that is not a floating element is left out, and true is returned all the
            // same. This keeps null out of the list, which withAllElements dereferences without a
            // check.
            if (auto element = refCast<const TQFloatingElement>(object)) elements_.push_back(std::move(element));
            return true;
        }

    private:
        TQFloatingElementArray elements_;
    };

    Ref<TQXMLObjectBuilding> element_ = TQFloatingElement::xmlBuilder();
};

}  // namespace

Ref<TQXMLObjectBuilding> TQFloatingElementsContainer::xmlBuilder() { return makeRef<ContainerBuilder>(); }

}  // namespace kavrit
