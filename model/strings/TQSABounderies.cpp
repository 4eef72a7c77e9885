/*
 * Finds the ranges that cutting, selecting or moving in a text has to respect: surrogate pairs,
 * tables, inlines of variable length, annotations, tracked changes and sections. The quantizing
 * functions take the character unit beside an offset and let widenQuantumAt grow it to the whole
 * table or inline. Functions that take a TQTextLocation first resolve the string concerned, work
 * on plain offsets there, and turn the result back into a location range. Offsets count UTF-16
 * units. Only verifySectionTagUniqueness changes the string.
 */
#include "model/strings/TQSABounderies.h"

#include "model/strings/TQModelString.h"
#include "model/strings/TQStringBoundaries.h"
#include "model/strings/TQTextLocationResolving.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQModelCharacterSetAdditions.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include <optional>

namespace kavrit {

namespace {

char16_t unitAt(const AttributedString& s, std::uint64_t i) { return s.unitAtIndex(i); }

bool isSurrogatePair(const AttributedString& s, std::uint64_t first) {
    // The bound is tested before any unit is read, so callers may ask about the last character;
    // the answer is then no.
    return first + 1 < s.length() && QChar::isHighSurrogate(unitAt(s, first)) &&
           QChar::isLowSurrogate(unitAt(s, first + 1));
}

bool isVariableLengthInlineCharacter(char16_t c) {
    return TQVariableLengthInlineTypeWithCharacter(c) != TQVariableLengthInlineType::None;
}

std::optional<std::uint64_t> tableIdentificationAt(const AttributedString& s, std::uint64_t i) {
    // A character without a table gives no value, which keeps it apart from a table whose
    // identification is 0.
    const auto* table = objectCast<const TQTable>(s.attributeAtIndex(kInlineTableKey, i).get());
    if (!table) return std::nullopt;
    return table->identification();
}

// The table or inline run the quantum at character i belongs to, else the quantum itself.
Range widenQuantumAt(const AttributedString& s, std::uint64_t i, Range quantum) {
    // Here i must lie within the text. The result can start before it: with a table over 3 to 6, i
    // at 4 gives location 3, length 3.
    const char16_t c = unitAt(s, i);
    if (c == TQTableCharacter) return getTableRangeAtOffset(s, i);
    if (isVariableLengthInlineCharacter(c)) return rangeOfVariableLengthInlineAtOffset(s, i);
    return quantum;
}

// The offset of a location in the string that holds it (its inline's offset for inline types).
std::uint64_t enclosingOffset(TQTextLocation location) {
    return TQTextLocationIsPlainLocation(location) ? TQTextLocationGetFineOffset(location)
                                                   : TQTextLocationGetInlineOffset(location);
}

// The location stepped out of its inline, its fine offset at the range's start.
TQTextLocationRange enclosingLocationRange(TQTextLocation location, Range range) {
    // The range was measured in the enclosing string, so an inner location has to leave its inline
    // before it takes the new offset. Set on the inner location, that offset would point into the
    // inline's own text.
    const TQTextLocation outer =
        TQTextLocationIsPlainLocation(location) ? location : TQTextLocationStepOutOfInline(location);
    return TQTextLocationRangeMake(range.length, TQTextLocationMakeByChangingFineOffset(range.location, outer));
}

TQTextLocationRange inlineRunLocationRange(const Ref<const AttributedString>& s, TQTextLocation location,
                                           Range (*run)(const AttributedString&, std::uint64_t)) {
    // The range function runs on the string around the inline, where its placeholder characters
    // stand. When that string cannot be resolved, the result is the empty range.
    const Ref<const AttributedString> enclosing = attributedStringEnclosingTextLocation(s, location);
    if (!enclosing) return TQTextLocationRangeMakeEmpty();
    return enclosingLocationRange(location, run(*enclosing, enclosingOffset(location)));
}

const TQAutotitle* autotitleAt(const AttributedString& s, std::uint64_t i) {
    return objectCast<const TQAutotitle>(s.attributeAtIndex(kInlineAutotitleKey, i).get());
}

bool isStructure(const TQAutotitle& autotitle) { return TQAutotitleFlowSpecIsStructure(autotitle.streamSpec()); }

bool setHolds(const Object* set, const TQAnnotation& annotation) {
    const auto* annotations = objectCast<const Set>(set);
    if (!annotations) return false;
    // Compares by identity: another annotation object with the same contents does not count.
    for (const ObjectRef& member : *annotations)
        if (member.get() == &annotation) return true;
    return false;
}

// The first and later sections of the string, each from its start to findSectionEnd.
template <class Visit>
void forEachSection(const AttributedString& s, Visit visit) {
    const std::uint64_t length = s.length();
    for (std::uint64_t start = 0; start < length;) {
        // The next section starts where this one ends, so the walk relies on an end past start. A
        // visitor returns false to stop early.
        const std::uint64_t end = findSectionEnd(s, start);
        if (!visit(Range{start, end - start})) return;
        start = end;
    }
}

bool sectionHasTag(const AttributedString& s, Range section, const QString& tag) {
    // The tag at the first character counts for the section. A section without a tag matches
    // nothing, not even an empty tag.
    const auto* value = s.attributeAtIndex(kSectionTagKey, section.location).get();
    const auto* text = objectCast<const String>(value);
    return text && text->string() == tag;
}

}  // namespace

Range getTableRangeAtOffset(const AttributedString& s, std::uint64_t offset) {
    if (unitAt(s, offset) != TQTableCharacter) return Range{offset, 0};
    const std::optional<std::uint64_t> identification = tableIdentificationAt(s, offset);
    // Without an identification there is nothing to compare the neighbours by, so the character
    // stands alone.
    if (!identification) return Range{offset, 1};
    // Tables that touch are kept apart by their identifications. With one table over 3 to 6 and
    // another from 6 on, offset 4 gives location 3, length 3.
    const auto sameTable = [&](std::uint64_t i) {
        return unitAt(s, i) == TQTableCharacter && tableIdentificationAt(s, i) == identification;
    };
    std::uint64_t start = offset;
    while (start > 0 && sameTable(start - 1)) --start;
    std::uint64_t end = offset + 1;
    while (end < s.length() && sameTable(end)) ++end;
    return Range{start, end - start};
}

TQTextLocationRange getCitationTextLocationRangeForTextLocation(const Ref<const AttributedString>& s,
                                                                TQTextLocation location) {
    return inlineRunLocationRange(s, location, &getCitationRangeAtOffset);
}

TQTextLocationRange getHyperlinkTextLocationRangeForTextLocation(const Ref<const AttributedString>& s,
                                                                 TQTextLocation location) {
    return inlineRunLocationRange(s, location, &getHyperlinkRangeAtOffset);
}

Range getQuantizedRangeForOffsetForward(const AttributedString& s, std::uint64_t offset, bool forward) {
    const std::uint64_t length = s.length();
    Range quantum;
    std::uint64_t at = 0;
    if (forward) {
        // A closing EOT character is never part of a forward quantum. In a text of 5 that ends
        // with one, offset 3 gives length 1 and offset 4 gives length 0; without it, offset 4
        // gives length 1. Adding e to the offset, rather than taking it from the length, also
        // keeps an empty text from wrapping below zero.
        const std::uint64_t e = length > 0 && TQUDB_IsEOT(unitAt(s, length - 1)) ? 1 : 0;
        if (offset + e + 1 >= length)
            quantum = Range{offset, offset + e < length ? 1u : 0u};
        else
            quantum = Range{offset, isSurrogatePair(s, offset) ? 2u : 1u};
        at = quantum.location;
    } else {
        // Fewer than two units lie before these offsets, so no pair can end here, and offset - 2
        // below cannot wrap.
        if (offset < 2)
            quantum = Range{0, offset == 1 ? 1u : 0u};
        else if (isSurrogatePair(s, offset - 2))
            quantum = Range{offset - 2, 2};
        else
            quantum = Range{offset - 1, 1};
        // Going backwards, the unit just before the offset decides about widening. At offset 0 the
        // quantum is empty and this index is not used.
        at = offset > 0 ? offset - 1 : 0;
    }
    return quantum.length > 0 ? widenQuantumAt(s, at, quantum) : quantum;
}

Range quantizeRange(const AttributedString& s, Range range) {
    // With a surrogate pair at 4 and 5, a range at 4 of length 1 becomes length 2: the backward
    // quantum ends at 5, the forward one at 6. An empty range in plain text stays empty, while one
    // strictly inside a table grows to the whole table.
    const Range start = getQuantizedRangeForOffsetForward(s, range.location, true);
    const Range end = getQuantizedRangeForOffsetForward(s, range.end(), false);
    // A non-empty range also takes the whole of its first quantum (which the backward quantum at
    // its end may cut, as inside a surrogate pair).
    std::uint64_t to = std::max(end.end(), start.location);
    if (range.length > 0) to = std::max(to, start.end());
    return Range{start.location, to - start.location};
}

TQTextLocationRange getQuantizedLocationRangeForTextLocationBackwards(const Ref<const AttributedString>& s,
                                                                      TQTextLocation location, bool backwards) {
    const Ref<const AttributedString> text = attributedStringAtTextLocation(s, location);
    if (!text) return TQTextLocationRangeMakeEmpty();
    // The flag is turned round for the call: backwards asks for the quantum that ends at the
    // location. The result stays in the location's own string, so only the fine offset changes.
    const Range quantum = getQuantizedRangeForOffsetForward(*text, TQTextLocationGetFineOffset(location), !backwards);
    return TQTextLocationRangeMake(quantum.length, TQTextLocationMakeByChangingFineOffset(quantum.location, location));
}

Range quantizeCharacterOffsetToRange(const AttributedString& s, std::uint64_t offset) {
    const std::uint64_t length = s.length();
    // An empty result means that the offset cuts nothing; a longer one is the unit it would cut.
    // With a surrogate pair at 4 and 5, offset 4 gives an empty range and offset 5 gives location
    // 4, length 2. The start and the end of the text cut nothing.
    if (offset == 0 || offset >= length) return Range{offset, 0};
    const char16_t c = unitAt(s, offset);
    if (c == TQTableCharacter || isVariableLengthInlineCharacter(c)) {
        const Range unit = widenQuantumAt(s, offset, Range{offset, 0});
        // An offset on the first character of a table or inline lies in front of it, so only a
        // unit that starts earlier counts as cut.
        return unit.location < offset ? unit : Range{offset, 0};
    }
    if (isSurrogatePair(s, offset - 1)) return Range{offset - 1, 2};
    return Range{offset, 0};
}

TQCharacterEdge quantizeCharacterEdgeDontTrailParagraphEnd(const AttributedString& s, TQCharacterEdge edge,
                                                           bool dontTrailParagraphEnd) {
    const std::uint64_t length = s.length();
    std::uint64_t p = edge.fOffset;
    if (length == 0) return TQCharacterEdgeMake(0, edge.fLeadingEdge);
    // An edge at or past the end becomes the leading edge of the last character: 5 in a text of 5
    // gives 4, leading.
    if (p >= length) return TQCharacterEdgeMake(length - 1, true);
    if (p == 0) return edge;

    TQCharacterEdge result = edge;
    // Between the halves of a pair the side decides: for a pair at 4 and 5, a leading edge at 5
    // moves to 6, trailing, and a trailing one to 4, leading. On request, a trailing edge behind a
    // paragraph break steps back before it, from 8 to 7 for a break at 7.
    if (isSurrogatePair(s, p - 1))
        result = edge.fLeadingEdge ? TQCharacterEdgeMake(p + 1, false) : TQCharacterEdgeMake(p - 1, true);
    else if (dontTrailParagraphEnd && !edge.fLeadingEdge && TQUDBCharacterIsParagraphBreak(unitAt(s, p - 1)))
        result = TQCharacterEdgeMake(p - 1, true);

    // The table and inline step starts from the edge as moved so far. Behind a pair that closes
    // the text p equals the length, and there is no character at p to read.
    p = result.fOffset;
    if (p == 0 || p >= length) return result;
    const char16_t before = unitAt(s, p - 1), at = unitAt(s, p);
    // Only like characters on both sides can put p inside a table or an inline; otherwise the edge
    // stands.
    Range unit;
    if (before == TQTableCharacter && at == TQTableCharacter)
        unit = getTableRangeAtOffset(s, p);
    else if (before == at && isVariableLengthInlineCharacter(at))
        unit = rangeOfVariableLengthInlineAtOffset(s, p);
    else
        return result;
    if (unit.location >= p) return result;  // p is where the unit starts
    // Goes to the nearer end, and to the far end on a tie. In a unit over 3 to 7, p at 4 gives 3,
    // leading, and p at 5 gives 7, trailing.
    const std::uint64_t toStart = p - unit.location, toEnd = unit.end() - p;
    return toStart < toEnd ? TQCharacterEdgeMake(unit.location, true) : TQCharacterEdgeMake(unit.end(), false);
}

Range rangeOfParagraphAtOffset(const AttributedString& s, std::uint64_t offset) {
    return getParagraphRangeAtOffset(s, offset, true);
}

Range getWordRangeAtOffsetExcludeEOT(const AttributedString& s, std::uint64_t offset, bool excludeEOT) {
    return getWordRangeAtOffset(s, offset, &s, excludeEOT);
}

std::uint64_t nextAutotitleFromOffsetBackWards(const AttributedString& s, std::uint64_t offset, bool backwards) {
    const TQCharacterSet& autotitles = diggingPlacesCharacterSetWithDiggingPlaceType(TQDiggingPlaceAutotitle);
    const std::uint64_t length = s.length();
    if (!backwards) {
        // Forward, the character at the offset counts too, and the index found is returned as it
        // is, even in the middle of an autotitle. Callers step past the whole autotitle before
        // they search again.
        for (std::uint64_t i = offset; i < length; ++i)
            if (autotitles.contains(unitAt(s, i))) return i;
        return kNotFound;
    }
    // Backwards, the character at the offset does not count, and the result is the start of the
    // autotitle found. With one over 4 to 7, searching from 10 gives 4, and searching from 4 looks
    // at 3 and below.
    for (std::uint64_t i = std::min(offset, length); i > 0; --i)
        if (autotitles.contains(unitAt(s, i - 1))) return getAutotitleRangeAtOffset(s, i - 1).location;
    return kNotFound;
}

Range rangeOfAutotitleSectionAtOffset(const AttributedString& s, std::uint64_t offset) {
    // The section starts behind the nearest structure autotitle before the offset and takes its
    // level as bound. Other autotitles are passed over. If there is none, start and bound both
    // stay 0.
    std::uint64_t start = 0;
    std::int64_t bound = 0;
    for (std::uint64_t from = offset;;) {
        const std::uint64_t at = nextAutotitleFromOffsetBackWards(s, from, true);
        if (at == kNotFound) break;
        const TQAutotitle* autotitle = autotitleAt(s, at);
        if (autotitle && isStructure(*autotitle)) {
            start = getAutotitleRangeAtOffset(s, at).end();
            bound = autotitle->streamSpec().level;
            break;
        }
        from = at;
    }
    std::uint64_t end = s.length();
    // For an offset inside the opening autotitle, start lies past the offset, and the search must
    // begin there so that the section is not ended by its own autotitle.
    for (std::uint64_t from = std::max(offset, start);;) {
        const std::uint64_t at = nextAutotitleFromOffsetBackWards(s, from, false);
        if (at == kNotFound) break;
        const TQAutotitle* autotitle = autotitleAt(s, at);
        // Deeper levels belong to the section. After an autotitle of level 1, one of level 2 is
        // passed and the next of level 1 ends the range.
        if (autotitle && isStructure(*autotitle) && autotitle->streamSpec().level <= bound) {
            end = at;
            break;
        }
        from = std::max(getAutotitleRangeAtOffset(s, at).end(), at + 1);
    }
    return Range{start, end > start ? end - start : 0};
}

Range quantizeRangeToBounderiesOfKey(const AttributedString& s, Range range, const QString& key) {
    const std::uint64_t length = s.length();
    const auto carries = [&](std::uint64_t i) { return bool(s.attributeAtIndex(key, i)); };
    // A non-empty range is judged by its first and last characters. An empty one lies inside only
    // when the characters on both sides carry the key, so at the edge of a keyed stretch it stays
    // empty.
    bool startsInside = false, endsInside = false;
    if (range.length > 0) {
        startsInside = carries(range.location);
        endsInside = carries(range.end() - 1);
    } else if (range.location > 0 && range.location < length) {
        startsInside = endsInside = carries(range.location) && carries(range.location - 1);
    }
    const Range whole{0, length};
    std::uint64_t start = range.location, end = range.end();
    // Runs that touch are joined even if their values differ; only a character without the key
    // stops the growth. With one value over 3 to 5 and another over 5 to 9, the range at 4 of
    // length 1 becomes location 3, length 6.
    if (endsInside)
        while (end < length) {
            Range run;
            if (!s.attributeAtIndexLongestEffectiveRangeInRange(key, end, &run, whole)) break;
            end = run.end();
        }
    if (startsInside)
        while (start > 0) {
            Range run;
            if (!s.attributeAtIndexLongestEffectiveRangeInRange(key, start - 1, &run, whole)) break;
            start = run.location;
        }
    return Range{start, end - start};
}

Range externCharacterInsertionDeletionKeyExtendBackExtendForward(const AttributedString& s, Range range,
                                                                 const QString& key, bool extendBack,
                                                                 bool extendForward) {
    const auto recordAt = [&](std::uint64_t i, Range* run) {
        return objectCast<const TQCharacterInsertionDeletion>(
            s.attributeAtIndexLongestEffectiveRangeInRange(key, i, run, Range{0, s.length()}).get());
    };
    Range run;
    const TQCharacterInsertionDeletion* first = range.location < s.length() ? recordAt(range.location, &run) : nullptr;
    if (!first) {
        TQLog_imp(1,
                  QStringLiteral("extendChangeRange:key:extendBack:extendForward: no change found in original range"));
        return range;
    }
    // Growth follows the author, not the single record, so touching records of one author are
    // joined. When the first record has no author, the range comes back as it was given.
    const Ref<const TQChangeAuthor> author = first->author();
    const auto sameAuthor = [&](const TQCharacterInsertionDeletion* record) {
        return record && author && TQObjectsOrNilsEqual(record->author(), author);
    };
    std::uint64_t start = range.location, end = range.end();
    // Each turn takes in the rest of the run at the current end. With one author's records over 4
    // to 8 and 8 to 12, the range at 6 of length 1 goes to 8, then 12, and backwards to 4.
    if (extendForward)
        while (end < s.length()) {
            const TQCharacterInsertionDeletion* record = recordAt(end, &run);
            if (!sameAuthor(record)) break;
            end = run.end();
        }
    if (extendBack)
        while (start > 0) {
            const TQCharacterInsertionDeletion* record = recordAt(start - 1, &run);
            if (!sameAuthor(record)) break;
            start = run.location;
        }
    return Range{start, end - start};
}

Range rangeOfSectionWithTag(const AttributedString& s, const QString& tag) {
    // Stays not found unless a section matches; the first match stops the walk.
    Range found = NotFoundRange();
    forEachSection(s, [&](Range section) {
        if (!sectionHasTag(s, section, tag)) return true;
        found = section;
        return false;
    });
    return found;
}

Range rangeOfAnnotationAtOffset(const AttributedString& s, const TQAnnotation& annotation, std::uint64_t offset) {
    const auto holds = [&](std::uint64_t i) {
        return setHolds(s.attributeAtIndex(kAnnotationsKey, i).get(), annotation);
    };
    // The offset must lie within the text and on the annotation itself.
    if (!holds(offset)) return NotFoundRange();
    std::uint64_t start = offset, end = offset;
    Range run;
    // Overlapping annotations split the attribute into runs with different sets, so runs are
    // joined as long as their set holds this one. With the annotation over 2 to 9 and a second
    // over 5 to 7, offset 6 gives location 2, length 7.
    while (end < s.length() && holds(end)) {
        s.attributeAtIndex(kAnnotationsKey, end, &run);
        end = run.end();
    }
    while (start > 0 && holds(start - 1)) {
        s.attributeAtIndex(kAnnotationsKey, start - 1, &run);
        start = run.location;
    }
    return Range{start, end - start};
}

Range rangeOfAnnotationWithIDAtOffset(const AttributedString& s, std::uint64_t annotationID, std::uint64_t offset) {
    // The ID is resolved among the attributes at the offset, which yields the very object that the
    // identity test above needs.
    const Ref<const TQAnnotation> annotation = annotationWithID(*s.attributesAtIndex(offset), annotationID);
    return annotation ? rangeOfAnnotationAtOffset(s, *annotation, offset) : NotFoundRange();
}

TQTextLocationRange rangeOfTextInlineAtLocation(const Ref<const AttributedString>& s, TQTextLocation location) {
    const Ref<const AttributedString> enclosing = attributedStringEnclosingTextLocation(s, location);
    if (!enclosing || TQTextLocationIsPlainLocation(location)) return TQTextLocationRangeMakeEmpty();
    const std::uint64_t offset = TQTextLocationGetInlineOffset(location);
    // Several annotations can cover one character, so the ID in the location picks the right one.
    // Other inline types are found by the placeholder character at the offset.
    const Range range = TQTextLocationInlineType(location) == TQInlineLocationType::Annotation
                            ? rangeOfAnnotationWithIDAtOffset(*enclosing, location.annotationID, offset)
                            : rangeOfVariableLengthInlineAtOffset(*enclosing, offset);
    return enclosingLocationRange(location, range);
}

Range verifySectionTagUniqueness(AttributedString& s, const QString& tag) {
    Range first = NotFoundRange();
    forEachSection(s, [&](Range section) {
        if (sectionHasTag(s, section, tag)) {
            // The first section with the tag keeps it and later ones lose it. With the tag on
            // sections at 0 and 15, the one at 15 is cleared and the one at 0 is returned.
            // Removing an attribute moves no characters, so the walk can go on.
            if (first.isNotFound())
                first = section;
            else
                s.removeAttributeRange(kSectionTagKey, section);
        }
        return true;
    });
    return first;
}

}  // namespace kavrit
