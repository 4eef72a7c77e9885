// Jumps between cross references and their targets: from a reference to its target, from a
// target to its first reference, from a reference to the next one to the same target. Each jump
// selects the item in its own part (switching the part editor) and centres it.

#include "editing/multipart/TQMultipartNavigation.h"

#include "editing/multipart/TQMultipartEditor.h"

#include "editing/EditingTr.h"
#include "editing/multipart/TQXRefNavigationMap.h"

#include "layout/TQPostRenderingMaps.h"

#include "model/content/TQNote.h"
#include "model/content/TQReference.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQTextLocationResolving.h"

#include "base/Log.h"

namespace kavrit {

// Starts from an empty range at the item's location and widens or rewraps it according to the kind
// of part and item; the branches all meet in the one selection call at the end. An item without a
// part is dropped silently, since there is nothing to select in.
void TQMultipartNavigation::navigateToXRefItem(const TQXRefNavigationItem& item) {
    if (!item.part) return;
    TQTextLocationRange range = TQTextLocationRangeMake(0, item.location);
    // The part's type is tested before the item's, so an item in a floating element part is
    // selected with kNotFound as its location, whatever type and location it carries itself.
    if (item.part->type() == kDP_FloatingElement) {
        range = TQTextLocationRangeMake(0, TQTextLocationMakePlain(kNotFound));
    } else if (item.type == kTQXRefItemWrappableInlineImage) {
        // The item's plain location becomes the base of an inline location, with 0 as the offset
        // inside the inline.
        range.location = TQTextLocationMakeByMakingInline(TQInlineLocationType::WrappableInline, 0, item.location);
    } else if (item.type == kTQXRefItemInlineImage) {
        range.location = TQTextLocationMakeByMakingInline(TQInlineLocationType::InlineElement, 0, item.location);
    } else {
        // References, bookmarks and autotitles: the whole unit the item takes.
        const Ref<const AttributedString> text =
            item.part->type() == kDP_Note && item.part->note()
                ? Ref<const AttributedString>(item.part->note()->text())
                : (multipart_.textModel()
                       ? Ref<const AttributedString>(&multipart_.textModel()->textWrapper().attributedString())
                       : nullptr);
        // The location may lie deeper than the top level of that text, so the run is measured in
        // the string that encloses it, using the fine offset, which counts within that string.
        const Ref<const AttributedString> s =
            text ? attributedStringEnclosingTextLocation(text, item.location) : nullptr;
        // Without a string the length stays 0 and the jump still happens, with an empty range at
        // the item's location.
        if (s)
            range.length =
                getQuantizedRangeForOffsetForward(*s, TQTextLocationGetFineOffset(item.location), true).length;
    }
    multipart_.selectTextLocationRange(range, item.part, kTQScrollAlways);
}

// No owner, no map and no references all end in the same empty list, so each of them beeps.
void TQMultipartNavigation::navigateToReferenceToTarget(const QString& targetID) {
    const TQXRefNavigationMap* map =
        multipart_.owner() ? multipart_.owner()->xrefNavigationMapForMultipartEditor(multipart_) : nullptr;
    const std::vector<TQXRefNavigationItem> references =
        map ? map->sortedArrayOfReferencesToTarget(targetID) : std::vector<TQXRefNavigationItem>{};
    if (references.empty()) return TQSystemBeep();
    navigateToXRefItem(references.front());
}

// Looks the target up and lets its type decide what happens. Unlike the reference jumps, a missing
// map or an unknown key returns without a beep.
void TQMultipartNavigation::navigateToTarget(const QString& targetID) {
    const TQXRefNavigationMap* map =
        multipart_.owner() ? multipart_.owner()->xrefNavigationMapForMultipartEditor(multipart_) : nullptr;
    const std::optional<TQXRefNavigationItem> item = map ? map->xRefItemForKey(targetID) : std::nullopt;
    if (!item) return;
    switch (item->type) {
    case kTQXRefItemBookmark:
    case kTQXRefItemAutotitle:
    case kTQXRefItemInlineImage:
    case kTQXRefItemWrappableInlineImage:
    case kTQXRefItemFloatingElement: return navigateToXRefItem(*item);
    // 0 is the default type of TQXRefNavigationItem, so an item whose type was never set is logged
    // together with a reference, which is not a target.
    case 0:
    case kTQXRefItemReference: return TQLog_imp(1, QStringLiteral("navigateToTarget: bad target type"));
    case kTQXRefItemVirtualTarget:
        if (multipart_.owner())
            multipart_.owner()->showWarningAlertForMultipartEditor(
                EditingTr::tr("Reference without a Target"),
                EditingTr::tr("Cannot jump to target because this Reference points to a Target that "
                              "does not exist in the text (a Virtual Target)."),
                EditingTr::tr("OK"), multipart_);
        return;
    default: return;
    }
}

// Finds the given reference in the sorted list by its place in the document and selects the one
// after it. With three references and the given one at index 2, next becomes 3, which is past the
// end, so the jump goes to index 0.
void TQMultipartNavigation::navigateToNextReferenceForTargetWithReference(const TQReference& reference) {
    const TQXRefNavigationMap* map =
        multipart_.owner() ? multipart_.owner()->xrefNavigationMapForMultipartEditor(multipart_) : nullptr;
    const std::vector<TQXRefNavigationItem> references =
        map ? map->sortedArrayOfReferencesToTarget(reference.xRefTargetID()) : std::vector<TQXRefNavigationItem>{};
    // A single reference could only lead back to itself. This check also guards the dereference of
    // map below: a null map gives an empty list and returns here.
    if (references.size() < 2) return TQSystemBeep();
    const std::optional<TQXRefNavigationItem> own = map->xRefItemForKey(reference.uniqueID());
    // Stays 0 when the given reference is not in the map or not in the list, so the jump then goes
    // to the first reference.
    std::size_t next = 0;
    if (own) {
        for (std::size_t i = 0; i < references.size(); ++i) {
            // Equal locations are not enough: offset 4 in a note and offset 4 in the main text are
            // the same location in different parts. Both parts are tested for null before they are
            // compared.
            if (TQTextLocationsEqual(references[i].location, own->location) && references[i].part && own->part &&
                references[i].part->isEqualToDocumentPart(*own->part)) {
                next = i + 1;
                break;
            }
        }
    }
    navigateToXRefItem(references[next < references.size() ? next : 0]);
}

}  // namespace kavrit
