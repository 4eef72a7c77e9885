// Accepting and rejecting one revision of a string model.

#include "model/strings/TQString.h"

#include "model/strings/TQAnnotationLocation.h"
#include "model/strings/TQContentModelServices.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQModificationScope.h"
#include "model/strings/TQSAList.h"
#include "model/strings/TQSATrackChanges.h"
#include "model/strings/TQTextLocationEditing.h"

#include "model/styles/TQListStyle.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"

#include <algorithm>

namespace kavrit {

namespace {

// Looks only at the first character of the range, so the record found there decides for the whole
// range. A range that starts at or past the end, as in an empty text, gives null, which the
// callers take as nothing to do.
Ref<const TQAttributesChange> changeAt(const TQString& s, Range range, const QString& key) {
    if (range.location >= s.length()) return nullptr;
    return Ref<const TQAttributesChange>(s.attributesAtIndex(range.location)->valueForKey<TQAttributesChange>(key));
}

// Null when there is no style set or when the style it answers is not a list style.
Ref<const TQListStyle> defaultListStyleOf(const TQStyleSet* styleSet) {
    if (!styleSet) return nullptr;
    const Ref<TQStyle> style = styleSet->getDefaultListStyle(true);
    return Ref<const TQListStyle>(objectCast<const TQListStyle>(style.get()));
}

}  // namespace

// Finds the string the range counts in, then hands the plain range to the flat method for the
// revision type. The modification scope on this text opens before the edits and closes after
// noteChanged, so a change inside a note and its report fall in one bracket. An unsuitable
// document part or a range past the end of its text is logged and ends the call before any flat
// method runs.
void TQString::acceptOrRejectRevisionAtDocumentTextRange(const TQDocumentTextRange* range, std::int32_t revisionType,
                                                         bool accept, const TQAutotitleSetup* autotitleSetup,
                                                         TQElementLengthChangeNotificationClient* lengthChangeClient,
                                                         const TQStyleSet* styleSet) {
    const TQTextLocationRange locationRange = range ? range->range() : TQTextLocationRangeMake(0, TQTextLocation{});
    // The string the location counts in: this text, or a note's text for a note's range.
    Ref<TQString> partString(this);
    const TQNote* note = nullptr;
    if (range && !range->documentPart()->isMainColumn()) {
        const TQDocumentPart& part = *range->documentPart();
        if (part.type() != kDP_Note || !part.note()) {
            TQLog_imp(1, QStringLiteral("acceptOrRejectRevisionAtDocumentTextRange: no revisions in %1"),
                      part.description());
            return;
        }
        note = part.note().get();
        partString = TQNoteStringModel(*note);
    }
    const Range r = TQTextLocationRangeGetRange(locationRange);
    // Silent without a client or a range. Only insertions, deletions and replacements report here,
    // a delta of 0 included; the attribute cases report none.
    const auto tell = [&](std::int64_t delta) {
        if (lengthChangeClient && range)
            lengthChangeClient->elementLengthChangedAtTextLocationRangeDelta(*range, delta);
    };
    const TQModificationScope<TQString> scope(*this);
    {
        const auto adapter = makeRef<TQTextLocationAdapter>(partString, locationRange.location, autotitleSetup);
        TQString& target = adapter->textWrapper();
        if (r.end() > target.length()) {
            TQLog_imp(1, QStringLiteral("acceptOrRejectRevisionAtDocumentTextRange: range %1 +%2 outside its text"),
                      TQTextLocationDescription(locationRange.location), locationRange.length);
            return;
        }
        switch (revisionType) {
        case TQRevisionTypeInsertion:
        case TQRevisionTypeDeletion:
            tell(target.flatAcceptOrRejectAtRange(r, accept, revisionType == TQRevisionTypeInsertion));
            break;
        case TQRevisionTypeReplacement: {
            // A replacement is the deleted text followed by the inserted text, split at this
            // offset. The deleted part goes first and may shrink the text, so the inserted part is
            // found again by adding that delta. For range 10 +8 with split 14, accepting removes
            // 10 to 14 (delta -4) and then clears the insertion mark on 10 +4; rejecting keeps the
            // first part and removes 14 +4. Either way the client hears one sum, -4.
            const std::uint64_t split = getInsertOffsetForReplaceInRange(target.attributedString(), r);
            const std::int64_t deleted =
                target.flatAcceptOrRejectAtRange(Range{r.location, split - r.location}, accept, false);
            const auto insertedStart = static_cast<std::uint64_t>(static_cast<std::int64_t>(split) + deleted);
            const std::int64_t inserted =
                target.flatAcceptOrRejectAtRange(Range{insertedStart, r.end() - split}, accept, true);
            tell(deleted + inserted);
            break;
        }
        case TQRevisionTypeCharacterAttributes:
            target.flatAcceptOrRejectCharacterAttributesChangeAtRange(r, accept);
            break;
        case TQRevisionTypeParagraphAttributes:
            target.flatAcceptOrRejectParagraphAttributesChangeAtRange(r, accept, styleSet);
            break;
        case TQRevisionTypeListAttributes:
            target.flatAcceptOrRejectListAttributesChangeAtRange(r, accept, styleSet);
            break;
        case TQRevisionTypeSectionAttributes:
            target.flatAcceptOrRejectSectionAttributesChangeAtRange(r, accept, styleSet);
            break;
        case TQRevisionTypePageAttributes:
            target.flatAcceptOrRejectPageAttributesChangeAtRange(r, accept, styleSet);
            break;
        default: break;
        }
    }
    // A note's text changes in place: this text's clients hear of it as a change of the note.
    if (note) noteChanged(note);
}

// Accepting a deletion and rejecting an insertion both remove the text, which is the case accept
// != insertion. The other two combinations keep the text and only take the revision record off it.
// The result is the change in length, which the replacement case needs to place its second part.
std::int64_t TQString::flatAcceptOrRejectAtRange(Range range, bool accept, bool insertion) {
    TQRaiseIfRangeOutsideString(*text_, range, "flatAcceptOrRejectAtRange:accept:insertion:");
    if (range.length == 0) return 0;
    if (accept != insertion) {
        const TQModificationScope<TQString> scope(*this);
        removeCharactersInRange(range);
        return -static_cast<std::int64_t>(range.length);
    }
    const QString& key = insertion ? kCharacterInsertionKey : kCharacterDeletionKey;
    const Ref<const TQCharacterInsertionDeletion> record(
        text_->attributesAtIndex(range.location)->valueForKey<TQCharacterInsertionDeletion>(key));
    if (!record) return 0;
    // Text that is not packed away keeps its characters, so clearing the attribute is enough and
    // the length stays the same. Past this point the range starts with a packed character that
    // must be expanded.
    if (!record->isHidden() || text_->unitAtIndex(range.location) != TQPackedInsertionDeletionCharacter) {
        applyAttributeShallowValueRange(key, nullptr, range);
        return 0;
    }
    std::uint64_t n = range.length;
    // When the record carries attributes for what follows, the next character is taken into the
    // copy as well, unless the range already ends the text.
    if (record->nextRangingAttributes() && range.end() < text_->length()) ++n;
    const Ref<AttributedString> copy = text_->attributedSubstringFromRange(Range{range.location, n});
    std::int64_t delta = 0;
    // The expansion happens in the copy, so the text itself sees just one removal and one
    // insertion. Section and page breaks are in the mask only for a string that has pages and
    // sections.
    const std::uint64_t packed = handleInsertionDeletionAtOffsetKeyPossibleBreakCharactersDelta(
        *copy, 0, key,
        hasPageAndSection_ ? (kTQParagraphBreakMask | kTQSectionBreakMask | kTQPageRangeBreakMask)
                           : kTQParagraphBreakMask,
        &delta);
    // The key has to go before the copy is put back, or the expanded text would return still
    // marked as a revision. The end is moved by delta because the expansion changed the length.
    copy->removeAttributeRange(key, Range{0, static_cast<std::uint64_t>(static_cast<std::int64_t>(packed) + delta)});
    const TQModificationScope<TQString> scope(*this);
    removeCharactersInRange(Range{range.location, n});
    insertAttributedCharactersOffset(*copy, range.location, {.respectRangingAttributes = true});
    // The extra character counts in both lengths and cancels out: one packed character and its
    // neighbour (n = 2) expanded to 6 units give a delta of 4.
    return static_cast<std::int64_t>(copy->length()) - static_cast<std::int64_t>(n);
}

void TQString::flatAcceptOrRejectCharacterAttributesChangeAtRange(Range range, bool accept) {
    const Ref<const TQAttributesChange> change = changeAt(*this, range, kCharacterAttributesChange);
    if (!change) return;
    if (accept) {
        applyAttributeShallowValueRange(kCharacterAttributesChange, nullptr, range);
        return;
    }
    // Rejecting clears the character attributes before the originals are added; otherwise an
    // attribute that the change introduced and the originals lack would survive.
    const Ref<AttributedString> copy = copyEffectedRangeForRange(range);
    const Range whole{0, copy->length()};
    removeCharacterAttributesInRange(*copy, whole);
    copy->addAttributesRange(*change->originalAttributes(), whole);
    applyEffectedRangeForRangeForceEOTDemage(*copy, range, false);
}

void TQString::flatAcceptOrRejectListAttributesChangeAtRange(Range range, bool accept, const TQStyleSet*) {
    const Ref<const TQAttributesChange> change = changeAt(*this, range, kListAttributesChange);
    if (!change) return;
    if (accept) {
        applyAttributeShallowValueRange(kListAttributesChange, nullptr, range);
        return;
    }
    const Dictionary& kept = *change->originalAttributes();
    const Ref<AttributedString> copy = copyEffectedRangeForRange(range);
    const Range whole{0, copy->length()};
    // The list level is removed too only when the originals are empty, that is, when there are no
    // list attributes to go back to.
    removeListAttributesInRangeRemoveLevel(*copy, whole, kept.isEmpty());
    copy->addAttributesRange(kept, whole);
    applyEffectedRangeForRangeForceEOTDemage(*copy, range, false);
}

// Accepting drops just the record. Rejecting restores the originals in a copy, one page range at a
// time, and also brings list membership back in line with them: the list attributes are touched
// only where the originals and the present text disagree about having a list level. The restored
// copy is applied in one step at the end.
void TQString::flatAcceptOrRejectParagraphAttributesChangeAtRange(Range range, bool accept,
                                                                  const TQStyleSet* styleSet) {
    const Ref<const TQAttributesChange> change = changeAt(*this, range, kParagraphAttributesChange);
    if (!change) return;
    if (accept) {
        applyAttributeShallowValueRange(kParagraphAttributesChange, nullptr, range);
        return;
    }
    const Dictionary& kept = *change->originalAttributes();
    const bool keptLevel = kept.containsKey(kListLevel);
    const Ref<AttributedString> copy = copyEffectedRangeForRange(range);
    // The copy's offset 0 lies at the range's start (at the end-of-text character for an empty range).
    const std::uint64_t base = range.length == 0 && range.location > 0 ? range.location - 1 : range.location;
    for (std::uint64_t start = 0; start < copy->length();) {
        // At least one character per turn keeps the loop moving, and the end never passes the
        // copy.
        const std::uint64_t end = std::min(std::max(findPageRangeEnd(*copy, start), start + 1), copy->length());
        const Range piece{start, end - start};
        const bool hasLevel = copy->attributesAtIndex(start)->containsKey(kListLevel);
        if (!keptLevel && hasLevel) {
            removeListAttributesInRangeRemoveLevel(*copy, piece, true);
        } else if (keptLevel && !hasLevel) {
            // The originals have a level but the text has lost its list, so list attributes are
            // taken from the surrounding text. The lookup needs offsets in the text, not the copy:
            // an empty range at 20 has base 19. The inner min keeps the unsigned subtraction from
            // wrapping when base + start lies past the end.
            const Range inText{base + start,
                               std::min(piece.length, text_->length() - std::min(base + start, text_->length()))};
            copy->addAttributesRange(*listAttributesAroundRange(*text_, inText, defaultListStyleOf(styleSet)), piece);
        }
        removeParagraphAttributesInRange(*copy, piece);
        // Added last, so the original values win over those taken from the surroundings.
        copy->addAttributesRange(kept, piece);
        start = end;
    }
    applyEffectedRangeForRangeForceEOTDemage(*copy, range, false);
}

namespace {

// Section or page changes, unit by unit from firstUnit, the start of the unit holding the range's start.
template <class Primitive, class UnitEnd>
void acceptOrRejectRangingChange(TQString& s, Range range, bool accept, const QString& key,
                                 const TQAttributeKeyGroup& keys, Primitive primitive, UnitEnd unitEnd,
                                 std::uint64_t firstUnit) {
    // Holding the record here keeps its original attributes alive while the loop clears the record
    // from the text. This one record serves all the units visited.
    const Ref<const TQAttributesChange> change = changeAt(s, range, key);
    if (!change) return;
    const TQModificationScope<TQString> scope(s);
    // An empty range still covers its unit: for 30 +0 with firstUnit 12, last is 31, so a unit
    // from 12 to 45 is handled and the loop then stops.
    const std::uint64_t last = std::max(range.end(), range.location + 1);
    for (std::uint64_t offset = firstUnit; offset < last && offset < s.length();) {
        const std::uint64_t end = std::min(std::max(unitEnd(offset), offset + 1), s.length());
        const Range unit{offset, end - offset};
        // Null clears a key. On rejection the whole key group is cleared first, then the record,
        // and the originals are set last so that nothing wipes them; on acceptance only the record
        // goes.
        if (!accept)
            for (const QString& k : keys) primitive(k, ObjectRef(Null::null()), unit);
        primitive(key, ObjectRef(Null::null()), unit);
        if (!accept)
            for (const auto& [k, value] : *change->originalAttributes()) primitive(k, value, unit);
        offset = end;
    }
}

}  // namespace

void TQString::flatAcceptOrRejectSectionAttributesChangeAtRange(Range range, bool accept, const TQStyleSet*) {
    TQRaiseIfRangeOutsideString(*text_, range, "flatAcceptOrRejectSectionAttributesChangeAtRange:accept:styleSet:");
    // The empty range at the start serves to find the beginning of its section. A range starting
    // at 50 in a section from 40 to 60 is therefore handled from 40, and the section changes as a
    // whole.
    acceptOrRejectRangingChange(
        *this, range, accept, kSectionAttributesChange, allSectionAttributeKeys(),
        [this](const QString& k, const ObjectRef& v, Range r) { applySectionAttributePrimitive(k, v, r); },
        [this](std::uint64_t offset) { return findSectionEnd(*text_, offset); },
        extendRangeToSectionBounderies(Range{range.location, 0}).location);
}

void TQString::flatAcceptOrRejectPageAttributesChangeAtRange(Range range, bool accept, const TQStyleSet*) {
    TQRaiseIfRangeOutsideString(*text_, range, "flatAcceptOrRejectPageAttributesChangeAtRange:accept:styleSet:");
    // Works as for sections, but with units that end only at page-style breaks, so one unit may
    // span several sections.
    acceptOrRejectRangingChange(
        *this, range, accept, kPageAttributesChange, allPageAttributeKeys(),
        [this](const QString& k, const ObjectRef& v, Range r) { applyPageAttributePrimitive(k, v, r); },
        [this](std::uint64_t offset) { return findPageRangeEnd(*text_, offset); },
        extendRangeToPageStyleRangeBounderies(Range{range.location, 0}).location);
}

}  // namespace kavrit
