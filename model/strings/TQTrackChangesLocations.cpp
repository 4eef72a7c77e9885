/*
 * Turns the tracked-change and comment attributes of model text into annotation locations, comment
 * stretches, revision marks, a yes or no, or a range moved out of a tracked run. The two
 * collectors that enter nested texts share walkCollecting, which hands one string and segment at a
 * time to a flat collector that appends to the caller's array. containsTrackedChanges does not use
 * that walk: it recurses through the nested texts itself, with a depth limit.
 * convertLocationByExitingInsertions first picks the text from the document part, then leaves the
 * move to convertLocationRange and wraps the answer back into a document range. Nothing is kept
 * between calls, and the record pointers used along the way are borrowed from the strings, which
 * must therefore stay unchanged during a call.
 */
#include "model/strings/TQTrackChangesLocations.h"

#include "model/strings/TQChangeDescriptions.h"
#include "model/strings/TQContentModelServices.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQSegmentNavigation.h"
#include "model/strings/TQStringBoundaries.h"
#include "model/strings/TQTextLocationResolving.h"

#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/Log.h"
#include "base/TQAttributedStringAdditions.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace kavrit {

namespace {

// Nested texts deeper than this are not looked into.
constexpr int kMaxNestingDepth = 64;

// Holds addresses, not copies, so the table does not depend on the key strings being constructed
// before it. Its order is the order in which changes starting at one offset are reported:
// character first, page last.
const QString* const kAttributeChangeKeys[] = {
    &kCharacterAttributesChange, &kParagraphAttributesChange, &kListAttributesChange,
    &kSectionAttributesChange,   &kPageAttributesChange,
};

// A change without an author counts as not visible and gets no annotation location. The revision
// marks and the tracked-change probe do not ask this, so they count such a change all the same.
bool markupVisible(const Ref<const TQChangeAuthor>& author) { return author && author->markupVisible(); }

// The pointer is borrowed: the reference it is taken from ends with this statement, so the record
// has to stay alive through s. Null in the middle of a record is what keeps a change from being
// reported again at a later run.
const TQCharacterInsertionDeletion* recordStartingAt(const AttributedString& s, const QString& key,
                                                     std::uint64_t offset) {
    return objectCast<const TQCharacterInsertionDeletion>(attributeStartingAtOffset(s, key, offset).get());
}

// The longest stretch of the value under key from offset to the end of s.
Range stretchFrom(const AttributedString& s, const QString& key, std::uint64_t offset) {
    // The limit begins at offset, so the stretch never reaches back before it, and runs to the end
    // of s: offset 4 in a text of 10 gives the limit {4, 6}. Callers check offset against the
    // length first, because the unsigned subtraction would wrap round for a larger one.
    Range range;
    s.attributeAtIndexLongestEffectiveRangeInRange(key, offset, &range, Range{offset, s.length() - offset});
    return range;
}

// The English format is itself the lookup key for the localized one, so rewording a literal at a
// call also changes what is looked up. The placeholders are filled after the lookup.
QString fill(const char* format, std::initializer_list<TQFormatArgument> arguments) {
    return TQEnumFillFormat(TQEnumLocalizedString(format), arguments);
}

// The text of a tracked insertion or deletion over range: its packed text when hidden.
QString changedText(const AttributedString& s, const TQCharacterInsertionDeletion& record, Range range) {
    // A hidden record carries its text itself and the string has just a placeholder there, so
    // reading s over range would describe the placeholder. A hidden record without contents gives
    // an empty text.
    if (record.isHidden()) {
        const Ref<const AttributedString>& contents = record.contents();
        return contents ? substringOfChangeDescriptionWithRange(*contents, Range{0, contents->length()}) : QString();
    }
    return substringOfChangeDescriptionWithRange(s, range);
}

// For a hidden record {12, 1} becomes {12, 0}: the place is kept, but the placeholder is not
// covered.
Range shownRange(const TQCharacterInsertionDeletion& record, Range range) {
    return record.isHidden() ? Range{range.location, 0} : range;
}

using Collect = std::function<void(const AttributedString& string, Range range, TQTextLocation location)>;

// The segment walk of the range widened to whole quanta, digging into everything but annotations:
// collect is given the own character of every element entered (a table once, before what is in
// it), then each segment.
void walkCollecting(const Ref<const AttributedString>& s, Range range, const TQAutotitleSetup* autotitleSetup,
                    const Collect& collect) {
    // Widening first means that a range touching part of a table or inline element takes in the
    // whole of it. That is why nested segments need no clipping further down.
    const Range widened = quantizeRange(*s, range);
    const TQSegmentWalkOptions options{.digInCitations = true,
                                       .digInHyperlinks = true,
                                       .digInAutotitles = true,
                                       .digInAnnotations = false,
                                       .digInTextBoxes = true,
                                       .rootLimit = widened.end()};
    TQTextLocation location = TQTextLocationMakePlain(widened.location);
    // kNotFound stands for "no table reported yet"; it equals no real offset.
    std::uint64_t lastTable = kNotFound;
    for (;;) {
        // Segment and holder are made anew in each round, so a text that holder keeps alive lives
        // through this round's collect calls and is let go before the next step.
        Range segment;
        Ref<const AttributedString> holder;
        const AttributedString* string =
            nextSegmentWithTextLocation(*s, location, segment, options, autotitleSetup, holder);
        // The walk ends when there is no further segment or when the next one has its root offset
        // outside the widened range.
        if (!string || !TQTextLocationInRootRange(widened, location)) return;
        if (TQTextLocationIsPlainLocation(location)) {
            // Clips a plain segment at the end of the widened range. Both ends are capped so that
            // the unsigned difference cannot wrap: with an end of 20, segment {15, 10} gets length
            // 5 and segment {20, 3} gets length 0.
            segment.length = std::min(segment.end(), widened.end()) - std::min(segment.location, widened.end());
        } else {
            // The cells of one table share its root offset and come one after another, so
            // remembering the last table is enough to report its character once. A table at 7 with
            // four cells gives {7, 1} first and then the segments of the cells.
            if (TQTextLocationInTableCell(location) && location.rootOffset != lastTable) {
                lastTable = location.rootOffset;
                collect(*s, Range{location.rootOffset, 1}, TQTextLocationMakePlain(location.rootOffset));
            }
            // Fine offset 0 means the inline text has just been entered; its later segments start
            // further in and do not report the element again. The element may itself sit in a cell
            // or another inline text, so its character is read from the enclosing string and not
            // from s.
            if (TQTextLocationIsInlineLocation(location) && TQTextLocationGetFineOffset(location) == 0) {
                const TQTextLocation outside = TQTextLocationStepOutOfInline(location);
                if (const Ref<const AttributedString> enclosing = attributedStringAtTextLocation(s, outside))
                    collect(*enclosing, Range{TQTextLocationGetFineOffset(outside), 1}, outside);
            }
        }
        collect(*string, segment, location);
        // Stepping on by zero characters would ask for the same place again without end.
        if (segment.length == 0) return;
        location = TQTextLocationStepCharacters(static_cast<std::int64_t>(segment.length), location);
    }
}

// ---- The tracked-change probe

bool containsTrackedChangesAtDepth(const AttributedString& s, bool digInHooters, bool digInFloatingTextBoxes,
                                   int depth);

// Both flags are dropped on the way down: header, footer and floating texts are looked for in the
// outermost string alone. A missing text holds nothing.
bool nestedHolds(const Ref<const AttributedString>& text, int depth) {
    return text && containsTrackedChangesAtDepth(*text, false, false, depth + 1);
}

// Asks the run's own attributes first, which needs no descent, and then the text of one nested
// element. The first element key found decides: a run with a table is answered from its cells and
// the keys below are not tried.
bool runHolds(const Dictionary& attributes, int depth) {
    // The mere presence of a key is enough. Neither the record nor its author is looked at, so
    // changes whose markup is not visible count too.
    for (const QString& key : allTrackChangesAttributes())
        if (attributes.rawObjectForKey(key)) return true;
    if (const auto* table = attributes.valueForKey<TQTable>(kInlineTableKey)) {
        for (const Ref<const TQTableCell>& cell : table->cells())
            if (cell && nestedHolds(cell->contents(), depth)) return true;
        return false;
    }
    if (const auto* note = attributes.valueForKey<TQNote>(kInlineNoteKey)) return nestedHolds(note->text(), depth);
    if (const auto* autotitle = attributes.valueForKey<TQAutotitle>(kInlineAutotitleKey))
        return nestedHolds(autotitle->attributedTitle(), depth);
    // A citation has two texts, and a change may be in either, so both are asked.
    if (const auto* citation = attributes.valueForKey<TQExternalCitation>(kInlineExternalCitationKey))
        return nestedHolds(citation->tempCitation(), depth) || nestedHolds(citation->finalCitation(), depth);
    if (const auto* hyperlink = attributes.valueForKey<TQHyperlink>(kHyperlinkKey))
        return nestedHolds(hyperlink->displayText(), depth);
    if (const auto* box = attributes.valueForKey<TQTextBox>(kInlineElementObjectKey))
        return nestedHolds(box->text(), depth);
    return false;
}

bool containsTrackedChangesAtDepth(const AttributedString& s, bool digInHooters, bool digInFloatingTextBoxes,
                                   int depth) {
    // The outermost text has depth 0 and each nested one adds 1, so depth 64 is still searched and
    // depth 65 gives false with a log line. The limit bounds the recursion, which takes several
    // stack frames per level; a false can thus also mean "not looked at".
    if (depth > kMaxNestingDepth) {
        TQLog_imp(1, QStringLiteral("containsTrackedChanges: texts nested deeper than %1 not looked into"),
                  kMaxNestingDepth);
        return false;
    }
    bool found = false;
    s.enumerateAttributesInRange(Range{0, s.length()},
                                 [&](const AttributedString::Attributes& attributes, Range, bool& stop) {
                                     // Setting stop along with found ends the enumeration at the
                                     // first run that holds a change.
                                     if (runHolds(*attributes, depth)) found = stop = true;
                                 });
    if (found || s.length() == 0) return found;
    // Goes from page range to page range and reads the override texts at the start of each one,
    // instead of at each run. Taking at least i + 1 keeps the loop moving even if the end found is
    // not beyond i.
    if (digInHooters)
        for (std::uint64_t i = 0; i < s.length();) {
            const AttributedString::Attributes attributes = s.attributesAtIndex(i);
            for (const QString& key : allHooterTextOverrideKeys())
                if (nestedHolds(Ref<const AttributedString>(attributes->valueForKey<AttributedString>(key)), depth))
                    return true;
            i = std::max(findPageRangeEnd(s, i), i + 1);
        }
    // Here the container is read at the start of the page range that holds i. Elements without a
    // graphic object, or with one that is not a text box, are passed over.
    if (digInFloatingTextBoxes)
        for (std::uint64_t i = 0; i < s.length();) {
            const Range pageRange = extendRangeToPageStyleRangeBounderies(s, Range{i, 0});
            if (const auto* container = s.attributesAtIndex(pageRange.location)
                                            ->valueForKey<TQFloatingElementsContainer>(kFloatingElementsKey))
                for (const Ref<const TQFloatingElement>& element : container->allTextBoxes())
                    if (const auto* box =
                            element ? dynamic_cast<const TQTextBox*>(element->graphicObject().get()) : nullptr)
                        if (nestedHolds(box->text(), depth)) return true;
            i = std::max(pageRange.end(), i + 1);
        }
    return false;
}

// ---- Leaving tracked text

// The converted range in t, as the algorithm of leaving tracked text gives it.
TQTextLocationRange convertLocationRange(const Ref<const AttributedString>& t, TQTextLocationRange searched,
                                         const QString& key) {
    // Works from the outside in: the table's character, then the inline element's character, then
    // the text itself. The outer run has to win, since leaving a run inside a cell would still be
    // inside tracked text when the whole table is tracked. A moved range has length 0; an unmoved
    // one comes back as it was, and callers compare the two to tell.
    const TQTextLocation l = searched.location;
    // The order matters: the range first grows to the bounds of the key's run and then to whole
    // quanta, so that the start used as the new position does not fall inside a table or inline
    // element.
    const auto widen = [&key](const AttributedString& s, Range r) {
        return quantizeRange(s, quantizeRangeToBounderiesOfKey(s, r, key));
    };
    // An offset at the end of the text is a valid caret position but has no character to read, so
    // it answers false.
    const auto carries = [&key](const AttributedString& s, std::uint64_t offset) {
        return offset < s.length() && s.attributesAtIndex(offset)->rawObjectForKey(key) != nullptr;
    };
    // With the table at 9 inside a tracked run {5, 10}, the answer is the plain location 5 with
    // length 0, outside both the table and the run.
    if (TQTextLocationInTableCell(l)) {
        const std::uint64_t table = TQTextLocationGetTableOffset(l);
        if (carries(*t, table))
            return TQTextLocationRangeMake(0, TQTextLocationMakePlain(widen(*t, Range{table, 1}).location));
    }
    // The same step for an inline element: own is the place of its character in the enclosing
    // text, and the new fine offset is set on the location of that enclosing text, so the result
    // is out of the element too.
    if (TQTextLocationIsInlineLocation(l)) {
        const Ref<const AttributedString> enclosing = attributedStringEnclosingTextLocation(t, l);
        const std::uint64_t own = TQTextLocationInlineOffset(l);
        if (enclosing && carries(*enclosing, own))
            return TQTextLocationRangeMake(
                0, TQTextLocationMakeByChangingFineOffset(widen(*enclosing, Range{own, 1}).location,
                                                          TQTextLocationInlineLoation(l)));
    }
    const Ref<const AttributedString> text = attributedStringAtTextLocation(t, l);
    if (!text) return searched;
    const Range fine{TQTextLocationGetFineOffset(l), searched.length};
    // The range is checked before widening, which reads the text at these offsets. A range that
    // does not fit is logged and given back unmoved.
    if (fine.location == kNotFound || fine.end() > text->length()) {
        TQLog_imp(1, QStringLiteral("convertLocation:byExitingInsertions: range %1 +%2 outside its text"),
                  TQTextLocationDescription(l), searched.length);
        return searched;
    }
    // Say the tracked run is {5, 6}. A caret {7, 0} widens to {5, 6}, differs from what was asked,
    // and becomes an empty range at 5.
    const Range widened = widen(*text, fine);
    if (widened.location != fine.location || widened.length != fine.length)
        return TQTextLocationRangeMake(0, TQTextLocationMakeByChangingFineOffset(widened.location, l));
    // A range that covers the run exactly, such as {5, 6} over the run {5, 6}, widens to itself
    // and shows no difference. Looking for the key at its start tells this case from a range in
    // untracked text.
    if (carries(*text, fine.location)) return TQTextLocationRangeMake(0, l);
    return searched;
}

}  // namespace

// ---- Annotation locations

Ref<const TQAnnotationLocation> annotationLocationForInsertItemAtOffset(const AttributedString& s, std::uint64_t offset,
                                                                        const TQDocumentTextRange& documentLocation) {
    if (offset >= s.length()) return nullptr;
    const TQCharacterInsertionDeletion* insertion = recordStartingAt(s, kCharacterInsertionKey, offset);
    if (!insertion) return nullptr;
    // The pair is already reported at the start of the deletion by
    // annotationLocationForDeletItemAtOffset; a second entry here would list one replacement
    // twice. An insertion marked as replace but with no matching deletion right before it goes on
    // as a plain insertion.
    if (insertion->isReplace() && offset > 0) {
        const auto* before =
            s.attributesAtIndex(offset - 1)->valueForKey<TQCharacterInsertionDeletion>(kCharacterDeletionKey);
        if (before && before->isReplace() && TQObjectsOrNilsEqual(before->author(), insertion->author()))
            return nullptr;
    }
    // The stretch is measured in the whole string, so the location can reach past the range that a
    // collector was asked for.
    const Range range = stretchFrom(s, kCharacterInsertionKey, offset);
    return TQAnnotationLocation::revisionAnnotaionLocationWithType(
        TQRevisionTypeInsertion, documentLocation.locationBySettingFineRange(shownRange(*insertion, range)),
        insertion->author(), insertion->timeStamp(), fill("Insert: %@", {changedText(s, *insertion, range)}),
        insertion->isHidden());
}

Ref<const TQAnnotationLocation> annotationLocationForDeletItemAtOffset(const AttributedString& s, std::uint64_t offset,
                                                                       const TQDocumentTextRange& documentLocation) {
    if (offset >= s.length()) return nullptr;
    const TQCharacterInsertionDeletion* deletion = recordStartingAt(s, kCharacterDeletionKey, offset);
    if (!deletion) return nullptr;
    // The end of the deletion is also where a matching insertion must start, so this stretch is
    // needed before the pair can be recognised. If the deletion reaches the end of s, nothing can
    // follow and it stays a deletion.
    const Range deleted = stretchFrom(s, kCharacterDeletionKey, offset);
    if (deletion->isReplace() && deleted.end() < s.length()) {
        const auto* insertion =
            s.attributesAtIndex(deleted.end())->valueForKey<TQCharacterInsertionDeletion>(kCharacterInsertionKey);
        if (insertion && insertion->isReplace() && TQObjectsOrNilsEqual(insertion->author(), deletion->author())) {
            // Deletion {3, 4} followed by insertion {7, 5} gives one location {3, 9}, as 12 - 3 =
            // 9. Author and time come from the deletion. This range is not emptied for hidden
            // records, unlike that of a single insertion or deletion.
            const Range inserted = stretchFrom(s, kCharacterInsertionKey, deleted.end());
            return TQAnnotationLocation::revisionAnnotaionLocationWithType(
                TQRevisionTypeReplacement,
                documentLocation.locationBySettingFineRange(Range{deleted.location, inserted.end() - deleted.location}),
                deletion->author(), deletion->timeStamp(),
                fill("Replaced: %@ | %@", {changedText(s, *deletion, deleted), changedText(s, *insertion, inserted)}),
                insertion->isHidden() && deletion->isHidden());
        }
    }
    return TQAnnotationLocation::revisionAnnotaionLocationWithType(
        TQRevisionTypeDeletion, documentLocation.locationBySettingFineRange(shownRange(*deletion, deleted)),
        deletion->author(), deletion->timeStamp(), fill("Delete: %@", {changedText(s, *deletion, deleted)}),
        deletion->isHidden());
}

Ref<const TQAnnotationLocation>
annotationLocationForAttributesChangeOfKeyAtOffset(const AttributedString& s, const QString& key, std::uint64_t offset,
                                                   const TQDocumentTextRange& documentLocation) {
    // Offset need not be the start of the change here: from the middle of one, the location begins
    // at offset. flatCollectAnnotationsInRange asks at starts alone and so gets the full stretch.
    if (offset >= s.length()) return nullptr;
    const auto* change = s.attributesAtIndex(offset)->valueForKey<TQAttributesChange>(key);
    if (!change) return nullptr;
    const Range range = stretchFrom(s, key, offset);
    const TQRevisionType type = TQRevisionTypeValueForChangeAttributeKey(key);
    using Describe = QString (*)(const AttributedString&, const TQAttributesChange&, std::uint64_t);
    // Pairs a revision type with its label and the function that describes it. A new kind of
    // attribute change needs a row here as well as a key in kAttributeChangeKeys.
    static const struct {
        TQRevisionType type;
        const char* format;
        Describe describe;
    } kDescriptions[] = {
        {TQRevisionTypeCharacterAttributes, "Character: %@", &descriptionForCharacterAttributesChangeAtOffset},
        {TQRevisionTypeParagraphAttributes, "Paragraph: %@", &descriptionForParagraphAttributesChangeAtOffset},
        {TQRevisionTypeListAttributes, "List: %@", &descriptionForListAttributesChangeAtOffset},
        {TQRevisionTypeSectionAttributes, "Section: %@", &descriptionForSectionAttributesChangeAtOffset},
        {TQRevisionTypePageAttributes, "Page: %@", &descriptionForPageAttributesChangeAtOffset},
    };
    // Stays empty when the type of the key has no row in the table; the location is still made.
    QString text;
    for (const auto& d : kDescriptions)
        if (d.type == type) text = fill(d.format, {d.describe(s, *change, offset)});
    // The closing false stands where insertions and deletions pass isHidden().
    return TQAnnotationLocation::revisionAnnotaionLocationWithType(
        type, documentLocation.locationBySettingFineRange(range), change->author(), change->timeStamp(), text, false);
}

// Steps through the runs of one string. At one offset the order is insertion or deletion,
// attribute changes, then comments, and the array keeps that order. A record starts where an
// attribute changes, which is a run start, so looking at run starts misses none.
void flatCollectAnnotationsInRange(const AttributedString& s, Range range, const TQDocumentTextRange& documentLocation,
                                   TQAnnotationLocationArray& array) {
    TQRaiseIfRangeOutsideString(s, range, "flatCollectAnnotationsInRange");
    const auto add = [&array](const Ref<const TQAnnotationLocation>& location) {
        if (location) array.push_back(location);
    };
    // The comments on the character before the range count as already seen. The walk can hand over
    // one string in several segments, and without this a comment running across a segment border
    // would be listed once per segment.
    Ref<const Set> previous;
    if (range.location > 0)
        previous = Ref<const Set>(s.attributesAtIndex(range.location - 1)->valueForKey<Set>(kAnnotationsKey));
    for (std::uint64_t offset = range.location; offset < range.end();) {
        Range run;
        const AttributedString::Attributes attributes = s.attributesAtIndex(offset, &run);
        if (const auto* insertion = recordStartingAt(s, kCharacterInsertionKey, offset);
            insertion && markupVisible(insertion->author()))
            add(annotationLocationForInsertItemAtOffset(s, offset, documentLocation));
        if (const auto* deletion = recordStartingAt(s, kCharacterDeletionKey, offset);
            deletion && markupVisible(deletion->author()))
            add(annotationLocationForDeletItemAtOffset(s, offset, documentLocation));
        for (const QString* key : kAttributeChangeKeys) {
            const auto* change = objectCast<const TQAttributesChange>(attributeStartingAtOffset(s, *key, offset).get());
            if (change && markupVisible(change->author()))
                add(annotationLocationForAttributesChangeOfKeyAtOffset(s, *key, offset, documentLocation));
        }
        const Ref<const Set> comments(attributes->valueForKey<Set>(kAnnotationsKey));
        // Equal sets mean that no comment starts here, which saves the scan. Otherwise the ones in
        // previous are skipped: going from {A} to {A, B} reports B alone.
        if (comments && !TQObjectsOrNilsEqual(comments, previous))
            for (const ObjectRef& item : *comments) {
                const auto* annotation = objectCast<const TQAnnotation>(item.get());
                if (!annotation || (previous && previous->containsObject(*annotation))) continue;
                const Range extent = rangeOfAnnotationWithIDAtOffset(s, annotation->annotationID(), offset);
                add(TQAnnotationLocation::annotationAnnotationLocationWithDocumentTextRange(
                    documentLocation.locationBySettingFineRange(extent), annotation->author(), annotation->timeStamp(),
                    annotation->content(), annotation->annotationID()));
            }
        // A run without comments clears previous, so a comment that goes on after a gap counts as
        // starting again.
        previous = comments;
        // The run may end beyond the range, which simply ends the loop; offset + 1 is the least
        // step forward.
        offset = std::max(run.end(), offset + 1);
    }
}

TQAnnotationLocationArray collectAnnotationLocationsInRange(const Ref<const AttributedString>& s, Range range,
                                                            const Ref<const TQDocumentPart>& documentPart,
                                                            const TQAutotitleSetup* autotitleSetup) {
    TQRaiseIfRangeOutsideString(*s, range, "collectAnnotationLocationsInRange");
    TQAnnotationLocationArray array;
    // The document range made for the call is a temporary that lives until the call returns. It
    // ties the segment to its part and nested place, and the flat collector sets the fine range of
    // each result on it.
    walkCollecting(s, range, autotitleSetup, [&](const AttributedString& string, Range r, TQTextLocation location) {
        flatCollectAnnotationsInRange(
            string, r, *TQDocumentTextRange::documentTextRangeWithDocumentPartLocation(documentPart, location), array);
    });
    return array;
}

// A sweep over the runs: a comment enters open at the first run that has it and is closed at the
// first run that lacks it. With A over {2, 6}, B over {5, 7} and the range {4, 10}, A opens at 4,
// B opens at 5, A closes at 8 as {4, 4} and B closes at 12 as {5, 7}.
std::vector<Range> collectAnnotationLevelInRange(const AttributedString& s, Range range) {
    TQRaiseIfRangeOutsideString(s, range, "collectAnnotationLevelInRange");
    // Identifier string and first offset, in the order first seen.
    std::vector<std::pair<QString, std::uint64_t>> open;
    std::vector<Range> levels;
    for (std::uint64_t offset = range.location; offset < range.end();) {
        Range run;
        const auto* comments = objectCast<const Set>(s.attributeAtIndex(kAnnotationsKey, offset, &run).get());
        // Counts the comments opened at this offset. They cannot end here too, so if open holds no
        // others, the search for ended ones is skipped.
        std::size_t entered = 0;
        if (comments)
            for (const ObjectRef& item : *comments) {
                const auto* annotation = objectCast<const TQAnnotation>(item.get());
                if (!annotation) continue;
                const QString& id = annotation->annotationIDString();
                if (std::none_of(open.begin(), open.end(), [&id](const auto& entry) { return entry.first == id; })) {
                    open.emplace_back(id, offset);
                    ++entered;
                }
            }
        if (open.size() > entered)
            std::erase_if(open, [&](const std::pair<QString, std::uint64_t>& entry) {
                // The test also does the reporting: an entry gone from the current set is written
                // to levels and then erased. This relies on std::erase_if asking once per entry.
                if (comments && annotationWithIDString(*comments, entry.first)) return false;
                levels.push_back(Range{entry.second, offset - entry.second});
                return true;
            });
        offset = std::max(run.end(), offset + 1);
    }
    // Comments still open run to the end of the range or past it, so they are cut at its end.
    for (const auto& [id, start] : open) levels.push_back(Range{start, range.end() - start});
    return levels;
}

// ---- Revision marks

void flatCollectRevisionMarkRangesInRange(const AttributedString& s, Range range, TQTextLocation baseLocation,
                                          TQRevisionMarkRangeArray& array) {
    TQRaiseIfRangeOutsideString(s, range, "flatCollectRevisionMarkRangesInRange");
    struct Mark {
        const QString* key;
        bool strong;
    };
    // The first key found in a run decides its mark, so the order is a priority: a run that is
    // both deleted and inserted counts as deleted, and a tracked insertion or deletion hides an
    // attribute change beneath it.
    static const Mark kMarks[] = {
        {&kCharacterDeletionKey, true},       {&kCharacterInsertionKey, true}, {&kCharacterAttributesChange, false},
        {&kParagraphAttributesChange, false}, {&kListAttributesChange, false}, {&kSectionAttributesChange, false},
        {&kPageAttributesChange, false},
    };
    const std::uint64_t end = range.end();
    for (std::uint64_t offset = range.location; offset < end;) {
        Range run;
        const AttributedString::Attributes attributes = s.attributesAtIndex(offset, &run);
        // A run can start before offset and end past the range. For range {10, 5} and run {8, 20}
        // this leaves {10, 5}, as min(28, 15) - 10 = 5.
        run = Range{offset, std::min(run.end(), end) - offset};
        const Mark* found = nullptr;
        for (const Mark& mark : kMarks)
            if (attributes->rawObjectForKey(*mark.key)) {
                found = &mark;
                break;
            }
        if (found) {
            // A deletion whose text changes font midway consists of several runs; taking the
            // longest stretch of the record makes it one mark. The loop then jumps behind that
            // stretch, so attribute changes inside it get no mark of their own.
            if (found->strong)
                s.attributeAtIndexLongestEffectiveRangeInRange(*found->key, offset, &run, Range{offset, end - offset});
            array.push_back(TQRevisionMarkRange::revisionMarkRangeWithTextLocationRange(
                TQTextLocationRangeMake(run.length, TQTextLocationMakeByChangingFineOffset(run.location, baseLocation)),
                found->strong));
        }
        offset = std::max(run.end(), offset + 1);
    }
}

TQRevisionMarkRangeArray collectRevisionMarkRangesInRange(const Ref<const AttributedString>& s, Range range,
                                                          const TQAutotitleSetup* autotitleSetup) {
    TQRaiseIfRangeOutsideString(*s, range, "collectRevisionMarkRangesInRange");
    TQRevisionMarkRangeArray marks;
    walkCollecting(s, range, autotitleSetup, [&](const AttributedString& string, Range r, TQTextLocation location) {
        flatCollectRevisionMarkRangesInRange(string, r, location, marks);
    });
    // The last table or inline run a mark was widened to: every offset inside it widens to it, so
    // the marks of one table's cells measure the table once.
    Range widened{0, 0};
    // The empty start range contains no offset, so the first call measures. A quantum of one or
    // two units is not remembered and so does not push out a larger one that later marks may still
    // need.
    const auto quantumAt = [&](std::uint64_t offset) {
        if (offset >= widened.location && offset < widened.end()) return widened;
        const Range quantum = getQuantizedRangeForOffsetForward(*s, offset, true);
        if (quantum.length > 2) widened = quantum;
        return quantum;
    };
    // One pass: a mark equal to the one before keeps the strong of the two, a mark of the same
    // strength that continues it joins it.
    TQRevisionMarkRangeArray joined;
    joined.reserve(marks.size());
    for (Ref<const TQRevisionMarkRange>& mark : marks) {
        const TQTextLocationRange current = mark->textLocationRange();
        // A mark in a cell or inline text is replaced by the whole element at root level. If a
        // table has the quantum {7, 3}, marks in two of its cells both become {7, 3} and fall
        // together below. Plain marks keep their range.
        if (!TQTextLocationIsPlainLocation(current.location) || TQTextLocationInTableCell(current.location))
            mark = TQRevisionMarkRange::revisionMarkRangeWithTextLocationRange(
                TQTextLocationRangeMakeFromNSRange(quantumAt(current.location.rootOffset)), mark->strong());
        if (joined.empty()) {
            // The marks are moved out of the list as the pass goes on, so marks must not be read
            // again afterwards.
            joined.push_back(std::move(mark));
            continue;
        }
        // The widening above has made both locations plain, so they can be compared as simple
        // ranges. Comparing with the last joined mark alone is enough for neighbours because the
        // walk delivers its segments in text order.
        const Range now = TQTextLocationRangeGetRange(mark->textLocationRange());
        const Range before = TQTextLocationRangeGetRange(joined.back()->textLocationRange());
        if (now.location == before.location && now.length == before.length) {
            if (mark->strong()) joined.back() = std::move(mark);
        } else if (before.end() == now.location && mark->strong() == joined.back()->strong()) {
            // Strong {3, 4} followed by strong {7, 2} becomes strong {3, 6}. A weak mark next to a
            // strong one is kept apart, since the joined mark could have just one strength.
            joined.back() = TQRevisionMarkRange::revisionMarkRangeWithTextLocationRange(
                TQTextLocationRangeMakeFromNSRange(Range{before.location, now.end() - before.location}),
                joined.back()->strong());
        } else {
            joined.push_back(std::move(mark));
        }
    }
    return joined;
}

bool containsTrackedChanges(const AttributedString& s, bool digInHooters, bool digInFloatingTextBoxes) {
    return containsTrackedChangesAtDepth(s, digInHooters, digInFloatingTextBoxes, 0);
}

// ---- Leaving tracked text

Ref<const TQDocumentTextRange> convertLocationByExitingInsertions(const Ref<const AttributedString>& mainText,
                                                                  const Ref<const TQDocumentTextRange>& range,
                                                                  bool exitInsertions) {
    const QString& key = exitInsertions ? kCharacterInsertionKey : kCharacterDeletionKey;
    const TQDocumentPart& part = *range->documentPart();
    Ref<const AttributedString> text;
    TQTextLocationRange searched = range->range();
    bool floating = false;
    switch (part.type()) {
    case kDP_MainColumn: text = mainText; break;
    case kDP_Note: {
        // The note's own character comes first: if it lies in a tracked run of the main text,
        // leaving the run inside the note would not be enough. The probe has length 1 and a moved
        // range has length 0, so the comparison cannot miss a move.
        const TQTextLocation noteLocation = findNoteTextLocationWithDocumentPart(*mainText, part);
        if (TQTextLocationNotFound(noteLocation) || !part.note()) return range;
        const TQTextLocationRange own = TQTextLocationRangeMake(1, noteLocation);
        const TQTextLocationRange left = convertLocationRange(mainText, own, key);
        if (!TQTextLocationRangesEqual(left, own))
            return TQDocumentTextRange::documentTextRangeWithDocumentPartRange(TQDocumentPart::mainColumnPart(), left);
        text = part.note()->text();
        break;
    }
    case kDP_FloatingElement: {
        if (range->inlineType() != TQInlineLocationType::TextBox) return range;
        // The start of the page range comes from the document part, so it is checked against the
        // main text before its attributes are read. If the container, the element or the box's
        // text is not found, the range goes back as it came.
        const auto* container = part.pageRangeStart() < mainText->length()
                                    ? mainText->attributesAtIndex(part.pageRangeStart())
                                          ->valueForKey<TQFloatingElementsContainer>(kFloatingElementsKey)
                                    : nullptr;
        const Ref<const TQFloatingElement> element =
            container ? container->floatingElementWithIdentification(part.uniqueID()) : nullptr;
        const auto* box = element ? dynamic_cast<const TQTextBox*>(element->graphicObject().get()) : nullptr;
        if (!box || !box->text()) return range;
        text = box->text();
        // The box's text is searched as a string of its own, so the fine range is turned into a
        // plain one; the floating flag has this undone at the end.
        searched = TQTextLocationRangeMakeFromNSRange(range->fineRange());
        floating = true;
        break;
    }
    default: return TQDocumentTextRange::zeroRange();
    }
    TQTextLocationRange converted = convertLocationRange(text, searched, key);
    // An unmoved range returns the very object passed in, without building a new one.
    if (TQTextLocationRangesEqual(converted, searched)) return range;
    // Puts the plain offset found in the box's text back into text box form: offset 5 becomes fine
    // offset 5 of an inline text box location at root 0, the kind of location this part was
    // accepted with.
    if (floating)
        converted = TQTextLocationRangeMake(
            converted.length, TQTextLocationMakeByMakingInline(TQInlineLocationType::TextBox,
                                                               TQTextLocationGetFineOffset(converted.location),
                                                               TQTextLocationMakePlain(0)));
    return range->documentTextRangeBySettingRange(converted);
}

}  // namespace kavrit
