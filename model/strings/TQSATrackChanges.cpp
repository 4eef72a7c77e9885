/*
 * Records who changed attributes and when, and switches an insertion or deletion between its
 * visible text and its packed placeholder. The attribute-change functions put one record on the
 * range, renewing the one in the passed attributes or making a new one from them. The toggle edits
 * the string, reports through delta how far later offsets shift, and repairs the ranging
 * attributes around text it puts back.
 */
#include "model/strings/TQSATrackChanges.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQModelTrackChangesStringAdditions.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include <algorithm>

namespace kavrit {

namespace {

char16_t unitAt(const AttributedString& s, std::uint64_t i) { return s.unitAtIndex(i); }

Ref<const TQAttributesChange> recordFor(const Dictionary& attributes, const QString& key, TQAttributesChangeMaker make,
                                        const Ref<const TQChangeAuthor>& author, double timeStamp) {
    // An existing record is copied with the new author and time, so the original attributes it was
    // made with stay. A new one would take the already changed attributes as the original.
    if (const auto* existing = attributes.valueForKey<TQAttributesChange>(key))
        return existing->copyBySettingAuthorTimeStamp(author, timeStamp);
    return make(author, timeStamp, attributes);
}

}  // namespace

bool doCharacterTrackChangesInRange(AttributedString& s, Range range, const Dictionary& attributes,
                                    const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp) {
    // Without an author nothing is recorded and the answer is still true; false means that a
    // deletion kept the record from being made.
    if (!changeAuthor) return true;
    // Only the passed dictionary is asked, not the string, so it must hold for the whole range.
    if (attributes.containsKey(kCharacterDeletionKey)) return false;
    s.addAttributeValueRange(kCharacterAttributesChange,
                             recordFor(attributes, kCharacterAttributesChange,
                                       &TQCharacterAttributesChange::makeWithOriginalFullAttributes, changeAuthor,
                                       timeStamp),
                             range);
    return true;
}

bool doRangingTrackChangesInRange(AttributedString& s, Range range, const QString& trackChangesKey,
                                  TQAttributesChangeMaker trackChangesClass, const Dictionary& attributes,
                                  const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp) {
    if (!changeAuthor) return true;
    // The passed attributes show a deletion at the start; the string tells how far it reaches. For
    // range {10, 20} a deletion over all 20 units refuses the record, one over the first 8 does
    // not.
    if (attributes.containsKey(kCharacterDeletionKey) && range.length > 0) {
        Range deleted;
        s.attributeAtIndexLongestEffectiveRangeInRange(kCharacterDeletionKey, range.location, &deleted, range);
        if (deleted.location == range.location && deleted.length >= range.length) return false;
    }
    s.addAttributeValueRange(trackChangesKey,
                             recordFor(attributes, trackChangesKey, trackChangesClass, changeAuthor, timeStamp), range);
    return true;
}

bool doParagraphTrackChangesInRange(AttributedString& s, Range range, const Dictionary& attributes,
                                    const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp) {
    return doRangingTrackChangesInRange(s, range, kParagraphAttributesChange,
                                        &TQParagraphAttributesChange::makeWithOriginalFullAttributes, attributes,
                                        changeAuthor, timeStamp);
}

bool doListTrackChangesInRange(AttributedString& s, Range range, const Dictionary& attributes,
                               const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp) {
    return doRangingTrackChangesInRange(s, range, kListAttributesChange,
                                        &TQListAttributesChange::makeWithOriginalFullAttributes, attributes,
                                        changeAuthor, timeStamp);
}

// The result is the length replaced and delta the growth: 12 units packed into 1 give 12 and -11,
// and unpacking them gives 1 and 11. For a run that starts at offset, offset + result + delta is
// the end of the toggled text. A refusal gives 0 for both.
std::uint64_t handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(AttributedString& s, std::uint64_t offset,
                                                                             const QString& key, std::uint32_t mask,
                                                                             std::int64_t* delta) {
    if (delta) *delta = 0;
    const auto* found = objectCast<const TQCharacterInsertionDeletion>(s.attributeAtIndex(key, offset).get());
    const bool placeholder = unitAt(s, offset) == TQPackedInsertionDeletionCharacter;
    // A hidden record must stand on the packed placeholder, since otherwise ordinary text would be
    // replaced by its contents.
    if (!found || (found->isHidden() && !placeholder)) {
        TQLog_imp(1,
                  QStringLiteral("handleInsertionDeletionAtOffset:key:possibleBreakCharacters:delta: no %1 record "
                                 "to toggle at offset %2"),
                  key, offset);
        return 0;
    }
    // This reference keeps the record alive: the edits below can drop the string's own reference
    // while the contents and the next ranging attributes are still to be read.
    const Ref<const TQCharacterInsertionDeletion> record(found);
    const Range replaced = rangeOfInsertionDeletionRecordAtOffset(s, offset, key);
    std::int64_t change = 0;
    if (!record->isHidden()) {
        const std::uint64_t packed = packInsertionDeletionAtRangeKeyPossibleBreakCharacters(s, replaced, key, mask);
        change = static_cast<std::int64_t>(packed) - static_cast<std::int64_t>(replaced.length);
    } else {
        const Ref<const AttributedString> contents =
            record->contents() ? record->contents() : Ref<const AttributedString>(AttributedString::make());
        s.replaceCharactersInRangeWithAttributedString(replaced, *contents);
        const std::uint64_t n = contents->length();
        if (n > 0) s.addAttributeValueRange(key, record->copyByRemovingContents(), Range{offset, n});
        fixRangingAttributesAtPossibleBreakCharacters(s, offset, mask);
        std::uint64_t end = offset + n;
        // The character after the text gets its ranging attributes back. It first takes the page
        // and section attributes of the character before it, unless a break there separates them;
        // the record's stored values go on last, so they win where a key is in both.
        if (const Ref<const Dictionary>& next = record->nextRangingAttributes(); next && end > 0 && end < s.length()) {
            const Range at{end, 1};
            const char16_t before = unitAt(s, end - 1);
            const AttributedString::Attributes previous = s.attributesAtIndex(end - 1);
            if (!TQUDB_IsPageStyleBreak(before))
                matchPageRangingAttributesWithDictRange(s, *dictionaryByExtractingPageRangingAttributes(*previous), at);
            if (!TQUDB_IsSectionBreak(before))
                matchSectionRangingAttributesWithDictRange(
                    s, *dictionaryByExtractingSectionRangingAttributes(*previous), at);
            s.addAttributesRange(*next, at);
            ++end;
        }
        fixRangingAttributesAtPossibleBreakCharacters(s, end, mask);
        change = static_cast<std::int64_t>(n) - static_cast<std::int64_t>(replaced.length);
    }
    if (delta) *delta = change;
    return replaced.length;
}

std::uint64_t getInsertOffsetForReplaceInRange(const AttributedString& s, Range range) {
    if (range.location >= s.length()) return range.location;
    Range deleted;
    s.attributeAtIndexLongestEffectiveRangeInRange(kCharacterDeletionKey, range.location, &deleted,
                                                   Range{range.location, s.length() - range.location});
    // The answer is the end of the first stretch with one deletion value, capped at the range. For
    // range {5, 4} a deletion over {5, 2} gives 7 and one over {5, 10} gives 9. The attribute
    // found is not looked at, so a stretch without a deletion is measured the same way.
    return std::min(range.end(), deleted.end());
}

}  // namespace kavrit
