/*
 * Hands out the pages of a layout run and keeps them for the next one. The provider opens a range
 * at offset 0, and each getNextPageModel goes through the map to the current range, which answers
 * a stored page or makes one; the map then stamps it with the running number and index, and the
 * provider may swap in a copy. Opening another range or ending the run trims the range left behind
 * to the pages it handed out. The map's current range is a bare pointer into its array, so it is
 * cleared when ranges are dropped. Page lookups go through a table of first page indexes that is
 * rebuilt after a change.
 */
#include "layout/TQPageMap.h"

#include "model/content/TQTextModel.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"

#include "platform/foundation/StringFormat.h"

#include <algorithm>
#include <cmath>

namespace kavrit {

Ref<TQPlannedFloatingElement> TQMakePlannedFloatingElement(Ref<const TQFloatingElement> element,
                                                           const TQXReferenceResolver* resolver) {
    auto planned = makeRef<TQPlannedFloatingElement>(std::move(element), nullptr);
    // Read from the planned element, as the element itself has been moved into it.
    const QString target = planned->xRefTargetID();
    if (!target.isEmpty()) {
        const TQXRefItem* item = resolver ? resolver->xRefItemForKey(target) : nullptr;
        Ref<const TQXRefKimboaInfo> info = item ? item->kimboaInfo() : nullptr;
        planned->setKimboaInfo(info ? info : Ref<const TQXRefKimboaInfo>(TQXRefKimboaInfo::nullKimboaInfo()));
    }
    return planned;
}

// ---- TQPageRange

TQPageRange::TQPageRange(Rect pageBounds, bool rtlBinding, const Dictionary& attributes)
    : TQPageRange(pageBounds, rtlBinding, attributes, makeRef<TQEffectivePageAttributesConcrete>(attributes)) {}

TQPageRange::TQPageRange(Rect pageBounds, bool rtlBinding, const Dictionary& attributes,
                         Ref<const TQEffectivePageAttributesConcrete> effectiveAttributes)
    : pageBounds_(pageBounds), rtlBinding_(rtlBinding), effectiveAttributes_(std::move(effectiveAttributes)),
      floatingElements_(refCast<const TQFloatingElementsContainer>(attributes.objectForKey(kFloatingElementsKey))) {
    // The paper size comes without regard to orientation, so the sides are swapped when they
    // disagree with the page style: 600 x 800 under a landscape style becomes 800 x 600, while 800
    // x 600 stays. A square page counts as not wide, and swapping its sides changes nothing.
    const bool wide = pageBounds_.size.width > pageBounds_.size.height;
    if (landscapeOrientation() != wide) {
        std::swap(pageBounds_.size.width, pageBounds_.size.height);
        std::swap(pageBounds_.origin.x, pageBounds_.origin.y);
    }
    // A style without margins and orientation gets default margins and, through
    // landscapeOrientation, counts as portrait.
    const Ref<const TQPageMarginsAndOrientation>& m = effectiveAttributes_->marginsAndOrientation();
    margins_ = m ? m->pageMargins() : TQPageMargins{};
}

bool TQPageRange::landscapeOrientation() const {
    const Ref<const TQPageMarginsAndOrientation>& m = effectiveAttributes_->marginsAndOrientation();
    return m && m->landscapeOrientation();
}

// Measured against the pages held now: with 3 pages (indexes 0 to 2) an element on index 3 is out
// of range, and before the first page is made any element is.
bool TQPageRange::hasOutOfRangeFloaters() const {
    return floatingElements_ && !floatingElements_->isEmpty() &&
           floatingElements_->maxIndexInPageRange() >= pageModels_.size();
}

Ref<TQNewPageModel> TQPageRange::getNextPage(const TQXReferenceResolver* resolver) {
    // A stored page comes back with the planned elements it was made with; the resolver is asked
    // for new pages alone.
    if (pageIterator_ < pageModels_.size()) return pageModels_[pageIterator_++];
    const std::uint64_t n = pageModels_.size();
    TQPlannedFloatingElements planned;
    if (floatingElements_)
        for (const Ref<const TQFloatingElement>& element :
             floatingElements_->floatingElementsForPageIndexInPageRange(n))
            planned.push_back(TQMakePlannedFloatingElement(element, resolver));
    // The iterator equals the page count here, so n is the new page's index in the range, and the
    // increment below leaves the iterator at the new end.
    auto page = makeRef<TQNewPageModel>(pageBounds_, margins_, rtlBinding_, effectiveAttributes_, std::move(planned), n,
                                        n == 0);
    pageModels_.push_back(page);
    ++pageIterator_;
    return page;
}

bool TQPageRange::passThrough(const TQNewPageModel& first, const TQNewPageModel& last) {
    const std::uint64_t index = last.indexInPageRange();
    // Works from the start of the range alone, before any page of it was handed out in this run.
    if (pageIterator_ != 0 || first.indexInPageRange() != 0 || index >= pageModels_.size()) return false;
    // Compared by identity: a private copy made by the provider does not match, even with the same
    // indexes.
    if (pageModels_.front().get() != &first || pageModels_[index].get() != &last) return false;
    // With last at index 4 the iterator becomes 5, so getNextPage goes on with the sixth page,
    // stored or new.
    pageIterator_ = index + 1;
    return true;
}

void TQPageRange::stopPageIteration() {
    if (pageIterator_ < pageModels_.size())
        pageModels_.erase(pageModels_.begin() + std::ptrdiff_t(pageIterator_), pageModels_.end());
}

QString TQPageRange::description() const {
    return TQFormat(QStringLiteral("<TQPageRange %1 x %2, %3 pages>"), pageBounds_.size.width, pageBounds_.size.height,
                    std::uint64_t(pageModels_.size()));
}

// ---- TQPageMap

Rect TQPageMap::calculatePageBoundsWithPaperSize(Size paperSize) {
    // 595.28 becomes 595, and a width of 0 becomes 10.
    const float w = std::max(std::round(float(paperSize.width)), 10.0f);
    const float h = std::max(std::round(float(paperSize.height)), 10.0f);
    return {{0, 0}, {double(w), double(h)}};
}

TQPageMap::TQPageMap() : pageRanges_(makeRef<TQOffsetMappedArray<TQPageRange>>()) {}

void TQPageMap::setPaperSize(Size paperSize, bool rtlBinding) {
    const Rect bounds = calculatePageBoundsWithPaperSize(paperSize);
    // Compared after rounding, so a change from 595.1 to 595.3 keeps the ranges.
    if (bounds == pageBounds_ && rtlBinding == rtlBinding_) return;
    pageRanges_->removeAllObjects();
    pagesChanged();
    currPageRange_ = nullptr;
    pageBounds_ = bounds;
    rtlBinding_ = rtlBinding;
}

void TQPageMap::applyDemage(std::uint64_t damageStart, std::uint64_t damageEnd, std::int64_t delta) {
    // An end before the start counts as empty damage at the start; the unsigned subtraction below
    // would otherwise wrap to a huge length.
    const std::uint64_t end = std::max(damageStart, damageEnd);
    pageRanges_->demageRange(Range{damageStart, end - damageStart}, delta);
    pagesChanged();
    // The range may just have been removed from the array, and this pointer does not keep it
    // alive.
    currPageRange_ = nullptr;
    forgetResolved();
}

// Resets the counters but keeps the stored ranges and pages, which the run then meets again by
// offset.
void TQPageMap::startPageIteration() {
    currPageRange_ = nullptr;
    currPageRangeStart_ = 0;
    currPageNumber_ = 1;
    currPageIndex_ = 0;
    forgetResolved();
}

void TQPageMap::startNewPageRangeAt(std::uint64_t offset, const Dictionary& attributes) {
    // A range already starting at this offset is reused with its pages, and the attributes passed
    // in are not read for it.
    TQPageRange* range = pageRanges_->objectAtOffset(offset);
    pagesChanged();
    if (!range) {
        // The dictionary is compared by address, not by content, so successive new ranges opened
        // with the same one share a single resolved object.
        if (!resolved_ || resolvedFrom_ != &attributes) {
            resolvedFrom_ = &attributes;
            resolved_ = makeRef<TQEffectivePageAttributesConcrete>(attributes);
        }
        const auto made = makeRef<TQPageRange>(pageBounds_, rtlBinding_, attributes, resolved_);
        pageRanges_->setObjectForOffset(made.get(), offset);
        range = made.get();
    }
    // Trims the previous range to the pages handed out; this has to happen before the pointer
    // moves on.
    if (currPageRange_) currPageRange_->stopPageIteration();
    currPageRange_ = range;
    currPageRangeStart_ = offset;
    // Without a restart the numbers run on from the previous range. A restart at 5 makes the next
    // page number 5, but the page index still counts through the document.
    if (range->pageNumberingRestartOn()) currPageNumber_ = range->pageNumberingRestartOrigin();
    range->startPageIteration();
}

Ref<TQNewPageModel> TQPageMap::getNextPage(const TQXReferenceResolver* resolver) {
    if (!currPageRange_) return nullptr;
    Ref<TQNewPageModel> page = currPageRange_->getNextPage(resolver);
    pagesChanged();
    // Stored pages are stamped again too, since an edit in an earlier range can shift their
    // number, index and range start.
    page->setPageNumber(currPageNumber_);
    page->setPageIndex(currPageIndex_);
    page->setPageRangeStart(currPageRangeStart_);
    ++currPageNumber_;
    ++currPageIndex_;
    return page;
}

// The pages passed are not stamped again, so their stored index and range start must already be
// what this run would give. With first at index 7 and last fourth in its range, last must have
// index 10, and the run goes on at 11. On a refusal nothing has changed, and the caller can still
// take the pages one by one.
bool TQPageMap::passThrough(const TQNewPageModel& first, const TQNewPageModel& last) {
    if (!currPageRange_ || first.pageIndex() != currPageIndex_ || first.pageRangeStart() != currPageRangeStart_ ||
        last.pageRangeStart() != currPageRangeStart_ || last.pageIndex() != first.pageIndex() + last.indexInPageRange())
        return false;
    if (!currPageRange_->passThrough(first, last)) return false;
    pagesChanged();
    currPageNumber_ = last.pageNumber() + 1;
    currPageIndex_ = last.pageIndex() + 1;
    return true;
}

void TQPageMap::stopPageIteration(std::uint64_t endOffset, bool keepingPages) {
    pagesChanged();
    // Must come before the stop: it moves the iterator to the end, so that the stop finds nothing
    // to drop.
    if (currPageRange_ && keepingPages) currPageRange_->keepAllPages();
    if (currPageRange_) currPageRange_->stopPageIteration();
    currPageRange_ = nullptr;
    pageRanges_->setEndOffset(endOffset);
}

// Ranges of 3, 0 and 2 pages give 0, 3, 3, 5. The total is added even without ranges, so back() is
// valid. The caller holds firstPageIndexesLock_, as this fills the table from const lookups.
const std::vector<std::uint64_t>& TQPageMap::firstPageIndexes() const {
    if (!firstPageIndexesValid_) {
        firstPageIndexes_.clear();
        firstPageIndexes_.reserve(pageRanges_->count() + 1);
        std::uint64_t total = 0;
        for (const TQPageRange* range : *pageRanges_) {
            firstPageIndexes_.push_back(total);
            total += range->pageModels().size();
        }
        firstPageIndexes_.push_back(total);
        firstPageIndexesValid_ = true;
    }
    return firstPageIndexes_;
}

std::uint64_t TQPageMap::rangeIndexForPageIndex(std::uint64_t pageIndex, std::uint64_t* firstPageIndex) const {
    const std::lock_guard lock(firstPageIndexesLock_);
    const std::vector<std::uint64_t>& firsts = firstPageIndexes();
    if (pageIndex >= firsts.back()) return kNotFound;
    // The last range starting at or before the page; ranges without pages share their start with
    // the next range, which holds the page.
    const auto after = std::upper_bound(firsts.begin(), firsts.end() - 1, pageIndex);
    // The search leaves out the closing total. For page 3 in 0, 3, 3, 5 it ends past the third
    // range, and one step back gives that range, not the empty second. The first entry is 0, so
    // the step back cannot go below the beginning.
    const std::uint64_t i = std::uint64_t(after - firsts.begin()) - 1;
    if (firstPageIndex) *firstPageIndex = firsts[i];
    return i;
}

std::uint64_t TQPageMap::pageRangeIndexForPageIndex(std::uint64_t pageIndex) const {
    return rangeIndexForPageIndex(pageIndex, nullptr);
}

Ref<TQNewPageModel> TQPageMap::pageModelForPageIndex(std::uint64_t pageIndex) const {
    std::uint64_t first = 0;
    const std::uint64_t i = rangeIndexForPageIndex(pageIndex, &first);
    if (i == kNotFound) return nullptr;
    return pageRanges_->objectAtIndex(i)->pageModels()[pageIndex - first];
}

std::uint64_t TQPageMap::pageRangeStartForPageIndex(std::uint64_t pageIndex) const {
    const std::uint64_t i = rangeIndexForPageIndex(pageIndex, nullptr);
    // The 0 answered here is also the first range's real start, so a caller cannot tell the two
    // apart by the value.
    if (i == kNotFound) {
        TQLog_imp(1, QStringLiteral("%1 can't find page range start for page index %2"),
                  QStringLiteral("pageRangeStartForPageIndex:"), pageIndex);
        return 0;
    }
    return pageRanges_->offsetAtIndex(i);
}

Range TQPageMap::pageIndexRangeForPageIndex(std::uint64_t pageIndex) const {
    std::uint64_t first = 0;
    const std::uint64_t i = rangeIndexForPageIndex(pageIndex, &first);
    if (i == kNotFound) return {kNotFound, 0};
    return {first, pageRanges_->objectAtIndex(i)->pageModels().size()};
}

Ref<TQNewPageModel> TQPageMap::pageModelForOffset(std::uint64_t offset) const {
    if (const TQPageRange* range = pageRanges_->objectContainingOffset(offset))
        for (const Ref<TQNewPageModel>& page : range->pageModels())
            if (page->nextPageLogicalOffset() > offset) return page;
    TQLog_imp(1, QStringLiteral("pageModelForOffset: couldn't find page model for offset: %1"), offset);
    return nullptr;
}

std::uint64_t TQPageMap::pageCount() const {
    const std::lock_guard lock(firstPageIndexesLock_);
    return firstPageIndexes().back();
}

bool TQPageMap::hasOutOfRangeFloaters() const {
    for (const TQPageRange* range : *pageRanges_)
        if (range->hasOutOfRangeFloaters()) return true;
    return false;
}

QString TQPageMap::description() const {
    return Object::description() + QStringLiteral("\n") + pageRanges_->description();
}

// ---- TQPageProvider

TQPageProvider::TQPageProvider(const TQTextModel& textModel, TQPageMap& pageMap,
                               const TQXReferenceResolver* xrefResolver, TQEditableHooter editableHooter)
    : textModel_(&textModel), pageMap_(&pageMap), xrefResolver_(xrefResolver),
      editableHooter_(std::move(editableHooter)) {
    // The two out values say where the overridden element was taken from; they are used only when
    // there is an override.
    floatingElementOverride_ = textModel.getOverridingFloatingElementOverridenIndexInPageRangeOverridenPageRangeStart(
        &overridenFloatingElementIndexInPageRange_, &overridenFloatingElementPageRangeStart_);
}

const Dictionary& TQPageProvider::attributesAt(std::uint64_t offset) const {
    const AttributedString& text = textModel_->text();
    if (text.length() == 0) return *AttributedString::emptyAttributes();
    // An offset at the text end takes the last character's attributes: 10 in a text of length 10
    // reads index 9. The text's own dictionary is returned by reference, which lets the map
    // recognize it by address.
    return *text.attributesAtIndex(std::min(offset, text.length() - 1));
}

void TQPageProvider::pageProviderStart() {
    pageMap_->startPageIteration();
    pageMap_->startNewPageRangeAt(0, attributesAt(0));
}

void TQPageProvider::pageProviderEnd(bool keepingPages) {
    pageMap_->stopPageIteration(textModel_->text().length(), keepingPages);
}

void TQPageProvider::loadPageModelForOffset(std::uint64_t offset) {
    pageMap_->startNewPageRangeAt(offset, attributesAt(offset));
}

Ref<TQNewPageModel> TQPageProvider::getNextPageModel() {
    Ref<TQNewPageModel> page = pageMap_->getNextPage(xrefResolver_);
    if (!page) return page;
    const bool hooterMatch = editableHooter_.text && editableHooter_.pageIndex == page->pageIndex();
    // The override names the page it is dragged to by its index in the document (it may leave its
    // page range while dragged), the element it stands for by its index in its page range.
    const bool isTarget = floatingElementOverride_ && floatingElementOverride_->indexInPageRange() == page->pageIndex();
    const bool isSource = floatingElementOverride_ &&
                          page->pageRangeStart() == overridenFloatingElementPageRangeStart_ &&
                          overridenFloatingElementIndexInPageRange_ == page->indexInPageRange();
    if (!hooterMatch && !isTarget && !isSource) return page;

    // The stored page outlives the run, so the overrides go on a copy; set on the page itself,
    // they would still show after the edit is over.
    auto copy = makeRef<TQNewPageModel>(*page);
    if (hooterMatch) copy->setHooterOverride(editableHooter_.text, editableHooter_.isHeader, editableHooter_.height);
    if (isTarget || isSource) {
        TQPlannedFloatingElements elements = copy->plannedFloatingElements();
        // Removal comes before the addition: the override has the identification of the element it
        // replaces, so on a page that is both source and target the search could otherwise remove
        // the element just added.
        if (isSource) {
            const auto it = std::find_if(elements.begin(), elements.end(), [this](const auto& e) {
                return e->elementModel().identification() == floatingElementOverride_->identification();
            });
            if (it != elements.end()) elements.erase(it);
        }
        if (isTarget) elements.push_back(TQMakePlannedFloatingElement(floatingElementOverride_, xrefResolver_));
        copy->setPlannedFloatingElements(std::move(elements));
    }
    return copy;
}

}  // namespace kavrit
