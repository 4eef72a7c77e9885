/*
 * Collects where targets and references landed during a flow, then decides which references were
 * laid out with outdated information. The page set last is stamped on the targets reported after
 * it, so it has to be set before they are. References are only stored as they come, since one may
 * precede its target in the text; finishKimboa compares them once the targets are known, and its
 * list of offsets feeds processChangedItemsWithString.
 */
#include "plugins/preview/TQPreviewXRefMap.h"

#include "maps/TQXRefKimboaInfoConcrete.h"

#include "layout/TQInlineTextSegmentGlypher.h"
#include "layout/TQWrappableInlines.h"

#include "model/content/TQReference.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include <algorithm>

namespace kavrit::preview {

namespace {

Ref<const TQXRefKimboaInfo> nullInfo() { return Ref<const TQXRefKimboaInfo>(TQXRefKimboaInfo::nullKimboaInfo()); }

}  // namespace

void TQPreviewXRefMapImp::setCurrentPageNumberString(const QString& pageNumber, std::uint64_t pageIndex, bool isOdd) {
    pageNumber_ = pageNumber;
    pageIndex_ = pageIndex;
    isOdd_ = isOdd;
}

// Starts from the fields the target was rendered with, when they are concrete, and overwrites page
// and location with this flow's. A target without an identifier is ignored, and one met again
// keeps its first record.
void TQPreviewXRefMapImp::addTarget(const QString& targetID, std::uint64_t offset, Ref<const TQXRefKimboaInfo> shown) {
    if (targetID.isEmpty() || targets_.contains(targetID)) return;
    TQXRefKimboaInfoFields fields;
    if (const auto* concrete = dynamic_cast<const TQXRefKimboaInfoConcrete*>(shown.get())) fields = concrete->fields();
    fields.pageNumberString = pageNumber_;
    fields.pageIndex = pageIndex_;
    fields.isOnOddPage = isOdd_;
    fields.textLocation = TQTextLocationMakePlain(offset);
    targets_.emplace(targetID, Item(makeRef<TQXRefKimboaInfoConcrete>(std::move(fields))));
}

void TQPreviewXRefMapImp::kambeaFloatingElement(const TQPlannedFloatingElement& element, std::uint64_t offset,
                                                const TQDocumentPart&) {
    addTarget(element.xRefTargetID(), offset, element.kimboaInfo());
}

void TQPreviewXRefMapImp::kambeaReferenceRendering(const TQReferenceRendering& reference, std::uint64_t offset) {
    const TQReference* object = reference.referenceObject();
    if (!object) return;
    references_.push_back({object->xRefTargetID(), offset, reference.kimboaInfo()});
}

// Counts the bookmark even when it is no cross-reference target.
void TQPreviewXRefMapImp::kambeaBookmark(const TQGlypher& bookmark, std::uint64_t offset) {
    ++bookmarks_;
    if (const auto* target = dynamic_cast<const TQXRefTargetRendering*>(&bookmark))
        addTarget(target->xRefTargetID(), offset, target->kimboaInfo());
}

void TQPreviewXRefMapImp::kambeaAutotitle(const TQAutotitleStrikeContainer& autotitle, std::uint64_t offset) {
    addTarget(autotitle.xRefTargetID(), offset, autotitle.kimboaInfo());
}

void TQPreviewXRefMapImp::kambeaInline(const TQXRefTargetRendering& target, std::uint64_t offset) {
    addTarget(target.xRefTargetID(), offset, target.kimboaInfo());
}

void TQPreviewXRefMapImp::kambeaWrappableInline(const TQXRefTargetRendering& target, std::uint64_t offset) {
    addTarget(target.xRefTargetID(), offset, target.kimboaInfo());
}

const TQXRefItem* TQPreviewXRefMapImp::xRefItemForKey(const QString& key) const {
    const auto it = targets_.find(key);
    return it == targets_.end() ? nullptr : &it->second;
}

// A reference laid out showing page 3 whose target has now landed on page 4 is recorded as
// changed. A target missing on either side is replaced by the null record, so a reference still
// without its target is not changed by that alone.
void TQPreviewXRefMapImp::finishKimboa() {
    changed_.clear();
    for (const Reference& reference : references_) {
        const TQXRefItem* target = xRefItemForKey(reference.targetID);
        const Ref<const TQXRefKimboaInfo> now = target ? target->kimboaInfo() : nullInfo();
        const Ref<const TQXRefKimboaInfo> shown = reference.shown ? reference.shown : nullInfo();
        // Asked in both directions, so a difference that only one side's comparison reports still
        // counts.
        if (!now->isEqualToKimboaInfo(shown.get(), false) || !shown->isEqualToKimboaInfo(now.get(), false))
            changed_.push_back(reference.offset);
    }
}

std::vector<Range> TQPreviewXRefMapImp::processChangedItemsWithString(const AttributedString& text) {
    std::vector<Range> ranges;
    ranges.reserve(changed_.size());
    const std::uint64_t length = text.length();
    for (const std::uint64_t offset : changed_) {
        // An offset past the end has no character to look up, for instance when the given text is
        // shorter than the one flowed.
        if (offset >= length) continue;
        Range run{offset, 1};
        text.attributeAtIndex(kInlineReferenceKey, offset, &run);
        ranges.push_back(run);
    }
    // The offsets come in the order the references were reported, which need not be text order.
    // Equal ranges are not merged.
    std::sort(ranges.begin(), ranges.end(), [](Range a, Range b) { return a.location < b.location; });
    return ranges;
}

}  // namespace kavrit::preview
