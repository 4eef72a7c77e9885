// Keeping cross references and autotitles in step with what they show: reference runs take the
// length of their rendered text, references follow a renamed target, and structure autotitles
// move between levels.

#include "model/strings/TQString.h"

#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQSAXRefAdditions.h"
#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQTextLocationResolving.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQNote.h"
#include "model/content/TQReference.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

#include <algorithm>
#include <atomic>
#include <optional>

namespace kavrit {

namespace {

// A modification of the string opened at the first change and closed however the scope ends.
class LazyBracket {
public:
    explicit LazyBracket(TQString& string) : string_(string) {}
    ~LazyBracket() {
        if (open_) string_.endModification();
    }
    LazyBracket(const LazyBracket&) = delete;
    LazyBracket& operator=(const LazyBracket&) = delete;
    void open() {
        if (open_) return;
        string_.startModification();
        open_ = true;
    }

private:
    TQString& string_;
    bool open_ = false;
};

// Calls handle(range, part, reference) for every cross reference of the main text and its notes,
// in document order; handle answers the run's length after it is done.
template <class Handle>
void forEachReference(const Ref<const AttributedString>& mainText, Handle handle) {
    // The walk starts at offset 0 of the main column; location and part then carry it from one
    // reference to the next until the search finds no further one.
    TQTextLocation location = TQTextLocationMakePlain(0);
    Ref<const TQDocumentPart> part = TQDocumentPart::mainColumnPart();
    for (;;) {
        Ref<const TQDocumentPart> found;
        TQTextLocationRange range = findNextReferenceStartingAt(mainText, location, *part, &found, false);
        if (TQTextLocationNotFound(range.location) || !found) return;
        // The location counts in the text of the part that was found, so the attributes of a
        // reference in a note must be read from the note's own text and not from mainText.
        const Ref<const AttributedString> holder =
            found->type() == kDP_Note && found->note() ? Ref<const AttributedString>(found->note()->text()) : mainText;
        const Ref<const Dictionary> attributes = attributesAtTextLocation(*holder, range.location);
        // handle may change the run's length, so its answer replaces the length that was found:
        // when a run of 3 at offset 10 grows to 5, the search goes on at 15 and not at 13, inside
        // the new run. The Ref keeps the reference alive while its run is replaced.
        if (const auto* reference = attributes ? attributes->valueForKey<TQReference>(kInlineReferenceKey) : nullptr)
            range.length = handle(range, found, Ref<const TQReference>(reference));
        location = TQTextLocationRangeGetLocationAfter(range);
        // An empty range would leave location where it was, and the loop could find the same place
        // again without end.
        if (range.length == 0) location = TQTextLocationStepOneCharacter(location);
        part = found;
    }
}

// Replaces the reference run over range in the text of part (the main text, a note's, a cell's)
// by the reference's model string.
void replaceReferenceRun(TQString& s, const TQDocumentPart& part, TQTextLocationRange range,
                         const TQReference& reference, TQTextLocationAccessCache& cache) {
    // For a reference in a table cell this puts a copy of the table into the string and answers a
    // string over the cell's text; the cache saves further copies while references in the same
    // table follow one another. Null means that the table or cell isn't there.
    const Ref<TQString> target = editableTQStringEnclosingDocumentPart(s, part, range.location, &cache);
    if (!target) return;
    const std::uint64_t offset = TQTextLocationGetFineOffset(range.location);
    const Ref<AttributedString> run = reference.modelString(*target->attributesAtIndex(offset));
    if (!run) return;
    // target can be a string other than s, which the modification opened on s doesn't cover, so it
    // gets one of its own. In the main text outside tables target is s, and this pair nests in the
    // caller's.
    target->startModification();
    target->rawInsertAttributedCharactersRange(*run, Range{offset, range.length});
    target->endModification();
}

}  // namespace

// Walks all references once and rebuilds the run of each one whose target is in targets at the
// length the cross-reference services predict. A reference without target information or without a
// prediction keeps its run.
void TQString::updateXRefLengthsForTargets(const TQXRefTargetInfos& targets, const TQAutotitleSetup* autotitleSetup,
                                           TQElementLengthChangeNotificationClient* lengthChangeClient) {
    if (targets.empty()) return;
    const TQXRefServices* services = TQXRefServices::installed();
    if (!services) {
        static std::atomic_flag logged;
        if (!logged.test_and_set())
            TQLog_imp(1, QStringLiteral("updateXRefLengthsForTargets: no cross-reference services"));
        return;
    }
    LazyBracket bracket(*this);
    TQTextLocationAccessCache cache = TQTextLocationAccessCacheInit();
    forEachReference(
        Ref<const AttributedString>(text_),
        [&](TQTextLocationRange range, const Ref<const TQDocumentPart>& part, const Ref<const TQReference>& reference) {
            const auto target = targets.find(reference->xRefTargetID());
            if (target == targets.end() || !target->second) return range.length;
            const std::optional<std::uint64_t> predicted = services->calculateModelStringLengthWithTargetInfo(
                *target->second, reference->format().get(), autotitleSetup);
            if (!predicted) return range.length;
            // A run of no characters would drop the reference from the text.
            const std::uint64_t length = std::max<std::uint64_t>(1, *predicted);
            // A run that already has the predicted length is left alone: no modification is opened
            // and the client hears nothing.
            if (length == range.length) return range.length;
            bracket.open();
            replaceReferenceRun(*this, *part, range, *reference->referenceWithNewModelLength(length), cache);
            // The client is told after the replacement, but with the range as it was before it: a
            // run going from 5 to 3 characters is reported as a range of 5 with delta -2.
            if (lengthChangeClient)
                lengthChangeClient->elementLengthChangedAtTextLocationRangeDelta(
                    *TQDocumentTextRange::documentTextRangeWithDocumentPartRange(part, range),
                    static_cast<std::int64_t>(length) - static_cast<std::int64_t>(range.length));
            return length;
        });
}

// An empty newID changes nothing. The walk goes on by the old run length, so this relies on a
// reference with a new target ID rendering as many characters as before.
void TQString::changeXRefTargetIDsFrom(const QString& oldID, const QString& newID) {
    if (newID.isEmpty()) return;
    LazyBracket bracket(*this);
    TQTextLocationAccessCache cache = TQTextLocationAccessCacheInit();
    forEachReference(
        Ref<const AttributedString>(text_),
        [&](TQTextLocationRange range, const Ref<const TQDocumentPart>& part, const Ref<const TQReference>& reference) {
            if (reference->xRefTargetID() != oldID) return range.length;
            bracket.open();
            replaceReferenceRun(*this, *part, range, *reference->referenceWithNewTargetID(newID), cache);
            return range.length;
        });
}

// Moves the structure autotitles in the range by one level, rebuilding each run and then the
// attributes of its paragraph from the new level's format. References to the moved autotitles are
// fitted in one go at the end.
void TQString::promoteOrDemodeAutonumbersInRange(Range range, const TQAutotitleSetup* autotitleSetup,
                                                 TQElementLengthChangeNotificationClient* lengthChangeClient,
                                                 bool promote) {
    const std::uint64_t length = text_->length();
    std::uint64_t p = std::min(range.location, length);
    std::uint64_t e = std::min(range.end(), length);
    const TQXRefServices* services = TQXRefServices::installed();
    TQXRefTargetInfos targets;
    while (p < e) {
        const std::uint64_t at = text_->indexOfUnit(TQAutotitleCharacter, p);
        if (at >= e) break;
        Range run = getAutotitleRangeAtOffset(at);
        if (run.length == 0) run = Range{at, 1};
        // Set before the checks below, so that each continue passes over this run and doesn't find
        // it again.
        p = run.end();
        const Ref<const Dictionary> surrounding = text_->attributesAtIndex(run.location);
        const auto* autotitle = surrounding->valueForKey<TQAutotitle>(kInlineAutotitleKey);
        if (!autotitle || !TQAutotitleFlowSpecIsStructure(autotitle->streamSpec())) continue;
        const std::int64_t level = autotitle->streamSpec().level;
        // Promoting lowers the level number: level 2 becomes 1, and level 0 stays as it is.
        // Demoting raises it, and the last level, kTQAutotitleLevelCount - 1, stays.
        if (promote ? level < 1 : level + 1 >= kTQAutotitleLevelCount) continue;
        const TQAutotitleFlowSpec spec{promote ? level - 1 : level + 1, 0};
        // A level without a structure flow has no format to take: the autotitle stays.
        const Ref<const TQAutotitleFlow> flow = autotitleSetup ? autotitleSetup->autotitleFlowForSpec(spec) : nullptr;
        const Ref<const TQAutotitleFormat> format = flow ? flow->regularFormat() : nullptr;
        if (!format) continue;

        const std::uint64_t modelLength = TQAutotitleCalculateStringModelLength(
            *autotitle->attributedTitle(), format.get(), autotitle->modelStringLength());
        const Ref<const TQAutotitle> moved =
            autotitle->autotitleByReplacingSpec(spec, *surrounding, format.get(), modelLength);
        if (!moved->xRefTargetID().isEmpty() && services)
            if (Ref<const TQXRefKimboaInfo> info = services->kimboaInfoWithAutotitle(*moved))
                targets[moved->xRefTargetID()] = std::move(info);
        const Ref<AttributedString> movedRun = moved->modelString(*surrounding);
        if (!movedRun || movedRun->length() == 0) continue;
        rawInsertAttributedCharactersRange(*movedRun, run);
        const auto delta = static_cast<std::int64_t>(movedRun->length()) - static_cast<std::int64_t>(run.length);
        if (delta != 0) {
            // The end of the range moves with the text. With e at 40 and a run growing from 3 to 5
            // characters, e becomes 42, so autotitles near the end are still reached.
            e = static_cast<std::uint64_t>(static_cast<std::int64_t>(e) + delta);
            if (lengthChangeClient)
                lengthChangeClient->elementLengthChangedAtTextLocationRangeDelta(
                    *TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
                        TQDocumentPart::mainColumnPart(), TQTextLocationRangeMakeFromNSRange(run)),
                    delta);
        }
        p = run.location + movedRun->length();
        const Ref<const Dictionary> paragraphAttributes =
            format->paragraphAttributesWithDirection(surrounding->objectForKey(xml_direction));
        if (paragraphAttributes && !paragraphAttributes->isEmpty())
            replaceParagraphAttributes(*paragraphAttributes, getParagraphRangeAtOffset(run.location), autotitleSetup,
                                       true, true, nullptr);
    }
    // This waits until the loop is done because references can stand before or inside the range,
    // and a change of their length during the loop would make p and e point at the wrong
    // characters.
    if (!targets.empty()) updateXRefLengthsForTargets(targets, autotitleSetup, lengthChangeClient);
}

}  // namespace kavrit
