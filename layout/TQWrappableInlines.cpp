/*
 * Turns inline and floating graphics that text wraps around into planned elements, places them in
 * a column and produces their renderings. A glypher first becomes a planned image or text box; the
 * container then sizes it to the column, finds it a row and records a wrap zone, which the caller
 * holds through a shared zones reference. The auxiliary zones run parallel to the container's
 * list, index for index, so additions and removals must change both. An element needs its
 * effective size and flipped origin set before its rendering is made, and the container sets both
 * while placing it. Floating elements skip the container and make their renderings straight from
 * their model.
 */
#include "layout/TQWrappableInlines.h"

#include "layout/TQLayoutRenderingFactory.h"

#include "strikes/TQGraphicElementRenderings.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQGraphicObject.h"
#include "model/content/TQInlineImage.h"
#include "model/content/TQTextBox.h"

#include "platform/foundation/Exception.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

namespace {

// The place in the column an element is pushed to, which is the side opposite the text when the
// text runs along one side.
enum class Edge { Centered, Right, Left };

// A type that keeps text on the left sends the element to the right edge. Values not listed,
// unknown ones included, fall to the left edge.
Edge edgeOf(std::int32_t type) {
    switch (type) {
    case kTQWrapAroundNone:
    case kTQWrapAroundLeftAndRight:
    case kTQWrapAroundBiggerSide:
    case kTQWrapAroundSkipCenter: return Edge::Centered;
    case kTQWrapAroundLeft:
    case kTQWrapAroundSkipAlignRight: return Edge::Right;
    default: return Edge::Left;
    }
}

// Reads the frame as it stands, so the element's size and flipped origin must already be final; a
// later move needs a new zone.
TQWrapZone zoneOf(const TQWrapableInlineElement& element) {
    return {element.flippedFrame(), element.wrapAroundExtraSpace(), element.wrapAroundTypeValue()};
}

}  // namespace

// Answers null for a glypher that is not wrappable, one without a graphic object, and an object
// that is neither an inline image nor a text box, so callers must test the result. The offset is
// relative to the line; the line's own offset is added when the rendering is made.
Ref<TQWrapableInlineElement> TQMakePlannedWrappableInline(const TQGlypher* glypher, std::uint64_t offsetInLine) {
    const auto* wrappable = dynamic_cast<const TQWrapableInlineGraphicObjectGlypher*>(glypher);
    if (!wrappable) return {};
    const TQGraphicObject* object = wrappable->wrappableGraphicObject();
    if (!object) return {};
    if (object->isKindOf<TQInlineImage>())
        return makeRef<TQPlannedWrappableInlineImage>(Ref<const TQGraphicObject>(object), offsetInLine,
                                                      wrappable->wrappableKimboaInfo());
    if (object->isKindOf<TQTextBox>())
        return makeRef<TQPlannedWrappableInlineTextBox>(Ref<const TQGraphicObject>(object), offsetInLine,
                                                        wrappable->wrappableTextProviders());
    return {};
}

// ---- planned elements

TQPlannedWrappableInlineGraphicObject::TQPlannedWrappableInlineGraphicObject(Ref<const TQGraphicObject> graphicObject,
                                                                             std::uint64_t offsetInLine)
    : graphicObject_(std::move(graphicObject)), offsetInLine_(offsetInLine) {}

// An object without a wrap type counts as kTQWrapAroundNone, which edgeOf centres.
std::int32_t TQPlannedWrappableInlineGraphicObject::wrapAroundTypeValue() const {
    const TQWrapAroundType* type = graphicObject_->wrapAroundType();
    return type ? type->value() : kTQWrapAroundNone;
}

double TQPlannedWrappableInlineGraphicObject::wrapAroundExtraSpace() const {
    return graphicObject_->wrapAroundExtraSpace();
}

// Shrinks an object wider than the column and keeps its proportions; a narrower one is not
// enlarged. Bounds of 400 by 200 in a column of 300 become 300 by 150. The width test against zero
// keeps the division defined.
Size TQPlannedWrappableInlineGraphicObject::calculateAndSetEffectiveSizeWithColumnWidth(double columnWidth) {
    Size size = graphicObject_->boundsWithBleed();
    if (size.width > columnWidth && size.width > 0) {
        size.height *= columnWidth / size.width;
        size.width = columnWidth;
    }
    // Kept because row building, zones and renderings read this size later instead of asking the
    // graphic object again.
    effectiveSize_ = size;
    return size;
}

Ref<TQWrappableInlineElementRendering>
TQPlannedWrappableInlineGraphicObject::newRenderingWithContainerHeight(double height) const {
    // Converts the top-down origin to a bottom-up one: in a container 500 high, an element at y
    // 100 with height 150 gets 500 - (100 + 150) = 250.
    return newRenderingWithOrigin({flippedOrigin_.x, height - (flippedOrigin_.y + effectiveSize_.height)});
}

// The base has no rendering of its own and raises; a concrete kind must override this, since
// newRenderingWithContainerHeight ends here.
Ref<TQWrappableInlineElementRendering> TQPlannedWrappableInlineGraphicObject::newRenderingWithOrigin(Point) const {
    TQRaise(kInternalInconsistencyException, QStringLiteral("%1 not implemented by subcless").arg(className()));
}

Ref<TQWrappableInlineElementRendering>
TQPlannedWrappableInlineGraphicObject::makeRendering(Point origin, const TQInnerTextRequest* request) const {
    // The content size leaves the bleed out, while the frame passed beside it keeps the full
    // effective size.
    const double bleed = graphicObject_->bleed();
    const Size content{effectiveSize_.width - bleed, effectiveSize_.height - bleed};
    return TQLayoutRenderingFactory::factory().makeWrappableInlineRendering(
        *graphicObject_, content, Rect{origin, effectiveSize_}, lineOffset_ + offsetInLine_, request);
}

TQPlannedWrappableInlineTextBox::TQPlannedWrappableInlineTextBox(Ref<const TQGraphicObject> textBox,
                                                                 std::uint64_t offsetInLine,
                                                                 const TQTextProviders& providers)
    : TQPlannedWrappableInlineGraphicObject(std::move(textBox), offsetInLine), providers_(providers) {}

Ref<TQWrappableInlineElementRendering> TQPlannedWrappableInlineTextBox::newRenderingWithOrigin(Point origin) const {
    // The inner text gets the providers captured from the glypher and the element's position as
    // line offset plus offset in line. The request is a local, passed by pointer for the duration
    // of this call.
    const TQInnerTextRequest request{.providers = providers_, .offset = lineOffset() + offsetInLine()};
    return makeRendering(origin, &request);
}

TQPlannedWrappableInlineImage::TQPlannedWrappableInlineImage(Ref<const TQGraphicObject> image,
                                                             std::uint64_t offsetInLine,
                                                             Ref<const TQXRefKimboaInfo> kimboaInfo)
    : TQPlannedWrappableInlineGraphicObject(std::move(image), offsetInLine) {
    setKimboaInfo(std::move(kimboaInfo));
}

const TQInlineImage* TQPlannedWrappableInlineImage::image() const {
    return objectCast<const TQInlineImage>(&graphicObject());
}

QString TQPlannedWrappableInlineImage::xRefTargetID() const {
    const TQInlineImage* i = image();
    return i ? i->xRefTargetID() : QString();
}

QString TQPlannedWrappableInlineImage::imageTitle() const {
    const TQInlineImage* i = image();
    return i ? i->imageTitle() : QString();
}

Ref<TQWrappableInlineElementRendering> TQPlannedWrappableInlineImage::newRenderingWithOrigin(Point origin) const {
    return makeRendering(origin);
}

// ---- container

void TQWrappableInlinesContainer::addSingleWrappableInline(const Ref<TQWrapableInlineElement>& element, double top,
                                                           Size size, Ref<TQColumnWrappingZones>& zones) {
    // The element goes in first, because the zone's index below is taken from the new list size.
    inlines_.push_back(element);
    double x = 0;
    switch (edgeOf(element->wrapAroundTypeValue())) {
    case Edge::Centered: x = (columnWidth_ - size.width) / 2; break;
    case Edge::Right: x = columnWidth_ - size.width; break;
    case Edge::Left: x = 0; break;
    }
    element->setFlippedOrigin({x, top});
    // Zones are made at the first element that needs them, so a column without wrappable inlines
    // can keep a null reference.
    if (!zones) zones = makeRef<TQColumnWrappingZones>(nullptr, 0, columnWidth_);
    const TQWrapZone zone{Rect{{x, top}, size}, element->wrapAroundExtraSpace(), element->wrapAroundTypeValue()};
    // The zero-length range makes this an insertion at the new element's index, which keeps zones
    // and inlines parallel.
    zones->replaceAuxWrappingZonesInRange(Range{inlines_.size() - 1, 0}, &zone, 1);
    maxInlineExtent_ = std::max(maxInlineExtent_, top + size.height);
}

// Tries to join the current row, then to open a new row, and with force falls back to the text
// position whatever the height. False means the element was not added and the zones are unchanged,
// though its effective size has been set. Its line offset must be set beforehand, since rows are
// told apart by it.
bool TQWrappableInlinesContainer::addWrapableInline(const Ref<TQWrapableInlineElement>& element, bool rtl, bool force,
                                                    double fittingHeight, double textAdvance,
                                                    Ref<TQColumnWrappingZones>& zones) {
    const Size size = element->calculateAndSetEffectiveSizeWithColumnWidth(columnWidth_);
    const double e = element->wrapAroundExtraSpace();
    // A fitting height of 0 means no limit.
    const auto fits = [&](double top) { return fittingHeight == 0 || fittingHeight >= top + size.height; };
    const auto placeAlone = [&](double top) {
        addSingleWrappableInline(element, top, size, zones);
        return true;
    };
    if (inlines_.empty()) {
        if (force || fits(textAdvance + e)) return placeAlone(textAdvance + e);
        return false;
    }

    // The current row: the last elements of one line at one top.
    const TQWrapableInlineElement& last = *inlines_.back();
    // Taking the extra space off gives the row's own top, which members with different extra space
    // share: origins 110 and 105 with spaces 10 and 5 both give 100.
    const double rowTop = last.flippedOrigin().y - last.wrapAroundExtraSpace();
    std::size_t rowStart = inlines_.size();
    double rowWidth = 0;
    double rowBottom = rowTop;
    // Walks back from the last element while the line and row top match. The last element matches
    // itself, so the row has at least one member; rowBottom ends at the lowest member frame.
    while (rowStart > 0) {
        const TQWrapableInlineElement& candidate = *inlines_[rowStart - 1];
        if (candidate.lineOffset() != last.lineOffset() ||
            std::fabs(candidate.flippedOrigin().y - candidate.wrapAroundExtraSpace() - rowTop) >
                kTQWrappableRowTolerance)
            break;
        --rowStart;
        rowWidth += candidate.effectiveSize().width;
        rowBottom = std::max(rowBottom, rowTop + candidate.effectiveSize().height + candidate.wrapAroundExtraSpace());
    }
    const bool sameLine = element->lineOffset() == last.lineOffset();

    // Only the widths are summed, without extra space, and an exact fit is accepted: with 220 used
    // in a column of 300, a width of 80 joins and 81 does not.
    if (sameLine && rowWidth + size.width <= columnWidth_ && fits(rowTop + e)) {
        inlines_.push_back(element);
        double left = 0;
        double right = columnWidth_;
        double centred = 0;
        std::vector<TQWrapableInlineElement*> centredOnes;
        // The whole row is laid out again, since a newcomer can move the others: left members
        // stack from the left edge, right members from the right edge, and centred ones wait until
        // the gap between is known.
        for (std::size_t i = rowStart; i < inlines_.size(); ++i) {
            TQWrapableInlineElement& member = *inlines_[i];
            const double width = member.effectiveSize().width;
            const double top = rowTop + member.wrapAroundExtraSpace();
            switch (edgeOf(member.wrapAroundTypeValue())) {
            case Edge::Right:
                right -= width;
                member.setFlippedOrigin({right, top});
                break;
            case Edge::Left:
                member.setFlippedOrigin({left, top});
                left += width;
                break;
            case Edge::Centered:
                centredOnes.push_back(&member);
                centred += width;
                break;
            }
        }
        // Centres the group in the remaining gap. In a column of 300 with 60 taken on the left and
        // 40 on the right, the gap's middle is 160; centred widths 40 and 60 start at 110, giving
        // origins 110 and 150. Right to left starts at 210 and steps back, giving 170 and 110.
        double position = (left + right) / 2 + (rtl ? centred / 2 : -centred / 2);
        for (TQWrapableInlineElement* member : centredOnes) {
            const double width = member->effectiveSize().width;
            const double top = rowTop + member->wrapAroundExtraSpace();
            if (rtl) {
                position -= width;
                member->setFlippedOrigin({position, top});
            } else {
                member->setFlippedOrigin({position, top});
                position += width;
            }
        }
        std::vector<TQWrapZone> rowZones;
        for (std::size_t i = rowStart; i < inlines_.size(); ++i) rowZones.push_back(zoneOf(*inlines_[i]));
        if (!zones) zones = makeRef<TQColumnWrappingZones>(nullptr, 0, columnWidth_);
        // Replaces the zones of the old row members with one more than before, as the newcomer is
        // already in the list. With rowStart 2 and five inlines, the range is two zones from index
        // 2 and three go in.
        zones->replaceAuxWrappingZonesInRange(Range{rowStart, inlines_.size() - 1 - rowStart}, rowZones.data(),
                                              rowZones.size());
        maxInlineExtent_ = std::max(maxInlineExtent_, rowTop + e + size.height);
        return true;
    }
    // An element of the same line that could not join goes under the lowest member of the row. One
    // from another line goes below all earlier inlines or at the text position, whichever is
    // lower: with an extent of 200 and extra space 10, a text advance of 230 gives 240 and one of
    // 150 gives 200.
    if (sameLine) {
        if (const double top = rowBottom + e; fits(top)) return placeAlone(top);
    } else if (const double top = std::max(maxInlineExtent_, textAdvance + e); fits(top)) {
        return placeAlone(top);
    }
    if (force) return placeAlone(textAdvance + e);
    return false;
}

// Drops elements from the end together with their zones. The count must not exceed the number of
// inlines, because the subtraction is unsigned. The maximum extent is left as it was, so callers
// have to bring it up to date.
void TQWrappableInlinesContainer::removeLast(std::uint64_t count, Ref<TQColumnWrappingZones>& zones) {
    if (count == 0) return;
    const std::uint64_t keep = inlines_.size() - count;
    if (zones) {
        const std::uint64_t aux = zones->auxZones().size();
        if (aux > keep) zones->replaceAuxWrappingZonesInRange(Range{keep, aux - keep}, nullptr, 0);
        // A reference left with no zones goes back to null, the state it had before the first
        // element.
        if (zones->isEmpty()) zones.reset();
    }
    inlines_.resize(keep);
    if (inlines_.empty()) inlines_.shrink_to_fit();
}

void TQWrappableInlinesContainer::removeAllInlines(Ref<TQColumnWrappingZones>& zones) {
    removeLast(inlines_.size(), zones);
    maxInlineExtent_ = 0;
}

// Removes elements whose line starts at or after the offset, the offset itself included. It stops
// at the first earlier line from the end, so it relies on inlines being in line order: with line
// offsets 0, 40, 40, 90 and offset 40, three go and one stays.
void TQWrappableInlinesContainer::pullWrappableInlinesAfter(std::uint64_t offset, Ref<TQColumnWrappingZones>& zones) {
    std::uint64_t count = 0;
    while (count < inlines_.size() && inlines_[inlines_.size() - 1 - count]->lineOffset() >= offset) ++count;
    removeLast(count, zones);
    // Any of the removed elements may have been the lowest, so the extent is computed again from
    // those left.
    recalcMaxWrappableInlineExtent();
}

void TQWrappableInlinesContainer::recalcMaxWrappableInlineExtent() {
    maxInlineExtent_ = 0;
    for (const auto& element : inlines_) {
        const Rect frame = element->flippedFrame();
        maxInlineExtent_ = std::max(maxInlineExtent_, frame.origin.y + frame.size.height);
    }
}

// Cuts the height into bands from top to bottom, each named by its bottom; a band without inlines
// is plain text space. Frames spanning 50–100, 90–150 and 200–240 in a height of 300 give bottoms
// 50 (empty), 150 (two inlines), 200 (empty), 240 (one) and 300 (empty), provided the tolerance is
// smaller than those gaps. Inlines are taken in list order and not sorted.
std::vector<TQWrappingSection> TQWrappableInlinesContainer::wrappingSectionsWithHeight(double frameHeight) const {
    std::vector<TQWrappingSection> sections;
    double previousBottom = 0;
    for (std::size_t i = 0; i < inlines_.size();) {
        const Rect first = inlines_[i]->flippedFrame();
        const double top = first.origin.y;
        double bottom = top + first.size.height;
        TQWrappingSection section;
        section.inlines.push_back(inlines_[i]);
        for (++i; i < inlines_.size(); ++i) {
            const Rect next = inlines_[i]->flippedFrame();
            // Compares with the lowest bottom so far, not the first frame's, so a chain of
            // overlapping frames becomes one section.
            if (next.origin.y > bottom + kTQWrappingSectionTolerance) break;
            bottom = std::max(bottom, next.origin.y + next.size.height);
            section.inlines.push_back(inlines_[i]);
        }
        if (top > previousBottom + kTQWrappingSectionTolerance) sections.push_back({float(top), {}});
        section.bottom = float(bottom);
        sections.push_back(std::move(section));
        previousBottom = bottom;
    }
    // Without inlines this leaves a single empty section for a positive height, and no section at
    // all for a height of zero.
    if (frameHeight > previousBottom) sections.push_back({float(frameHeight), {}});
    return sections;
}

// Reports elements that have a cross-reference target with a non-empty ID, in list order, at line
// offset plus offset in line; the others are skipped.
void TQWrappableInlinesContainer::kambeaWithXRefMap(TQXRefKimboaRecording& xrefMap) const {
    for (const auto& element : inlines_)
        if (const TQXRefTargetRendering* target = element->xrefTarget(); target && !target->xRefTargetID().isEmpty())
            xrefMap.kambeaWrappableInline(*target, element->lineOffset() + element->offsetInLine());
}

// ---- floating element

TQPlannedFloatingElement::TQPlannedFloatingElement(Ref<const TQFloatingElement> element,
                                                   Ref<const TQXRefKimboaInfo> kimboaInfo)
    : elementModel_(std::move(element)),
      isInlineImage_(elementModel_->graphicObject() && elementModel_->graphicObject()->isKindOf<TQInlineImage>()) {
    setKimboaInfo(std::move(kimboaInfo));
}

// Makes a new rendering at each call, or answers an empty reference when the graphic object is
// absent or is neither an image nor a text box.
ObjectRef TQPlannedFloatingElement::copyRendering(const TQTextProviders& providers, std::uint64_t pageStart) const {
    const TQGraphicObject* object = elementModel_->graphicObject().get();
    if (!object || !(object->isKindOf<TQInlineImage>() || object->isKindOf<TQTextBox>())) return {};
    // The story value is a hash of the element's identification, so repeated calls for the same
    // element ask with the same one.
    const TQInnerTextRequest request{
        .providers = providers, .offset = pageStart, .story = qHash(elementModel_->identification())};
    return TQLayoutRenderingFactory::factory().makeFloatingElementRendering(*elementModel_, &request);
}

// Makes a text box's rendering once and keeps it; std::call_once lets concurrent callers wait for
// the same result. Later calls get that first rendering even if they bring other providers or
// another page start. For other kinds of object the answer is null. The element owns the result,
// so the pointer must not outlive it.
const TQGlypher* TQPlannedFloatingElement::passRendering(const TQTextProviders& providers,
                                                         std::uint64_t pageStart) const {
    std::call_once(passRenderingOnce_, [&] {
        if (!objectCast<const TQTextBox>(elementModel_->graphicObject().get())) return;
        const ObjectRef rendering = copyRendering(providers, pageStart);
        if (const auto* floating = objectCast<const TQFloatingElementRenderingImp>(rendering.get()))
            passRendering_ = floating->graphicObjectRendering();
    });
    return passRendering_.get();
}

// The flag set at construction spares the cast for other objects; null tells the two methods below
// to answer an empty string.
const TQInlineImage* TQPlannedFloatingElement::inlineImageModel() const {
    return isInlineImage_ ? objectCast<const TQInlineImage>(elementModel_->graphicObject().get()) : nullptr;
}

QString TQPlannedFloatingElement::xRefTargetID() const {
    const TQInlineImage* image = inlineImageModel();
    return image ? image->xRefTargetID() : QString();
}

QString TQPlannedFloatingElement::imageTitle() const {
    const TQInlineImage* image = inlineImageModel();
    return image ? image->imageTitle() : QString();
}

}  // namespace kavrit
