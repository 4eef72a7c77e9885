/*
 * Walks a document from a given location and cuts it into segments: stretches of text, and
 * one-character stops on elements whose inside is not text. nextSegmentWithLocation drives it:
 * scanForNextSegmentTypeFromOffset looks for the next element in one string,
 * digIntoSegmentTypeAtLocation goes into it, and stepLocationToNext leaves it for a sibling or for
 * what follows. The location alone says where the walk stands, so nothing is kept between calls.
 * At the start of a page range the order is headers and footers, floating elements, annotations,
 * then the text. Range processing, inline processing and the find functions are loops over these
 * segments.
 */
#include "model/strings/TQDocumentWalk.h"

#include "model/strings/TQAttributeResolution.h"
#include "model/strings/TQSegmentNavigation.h"
#include "model/strings/TQTextLocationResolving.h"

#include "model/content/TQFloatingElement.h"
#include "model/content/TQGraphicObject.h"
#include "model/content/TQNote.h"
#include "model/content/TQTable.h"
#include "model/content/TQTextBox.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQCharacterSet.h"
#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/unicode/TQUDB.h"

#include <algorithm>

namespace kavrit {

namespace {

using T = TQInlineLocationType;
using S = TQSegmentType;
using DTR = TQDocumentTextRange;

const QString kDigFunction =
    QStringLiteral("-[NSAttributedString(TQEditAttributedStringAdditions) digIntoSegmentType:atLocation:]");

// Built once; magic statics make the first use safe on any thread.
const TQCharacterSet& segmentPlaceholders() {
    // The page style break is in the set so that a scan stops at it, yet
    // TQSegmentTypeFromCharacter has no case for it. Code that tests this set has to sort the
    // break out before it asks for a segment type.
    static const TQCharacterSet set{TQTableCharacter,     TQNoteCharacter,          TQAutotitleCharacter,
                                    TQCitationCharacter,  TQHyperlinkCharacter,     TQDateCharacter,
                                    TQReferenceCharacter, TQGraphicObjectCharacter, TQBookmarkCharacter,
                                    TQIndexMarkCharacter, TQStoryPointCharacter,    TQPageStyleBreakCharacter};
    return set;
}

// Page attributes may hold a flag as a TQBool or as a Number; a value of another kind counts as
// no.
bool isYes(const ObjectRef& value) {
    if (const auto* b = objectCast<const TQBool>(value.get())) return b->boolValue();
    if (const auto* n = objectCast<const Number>(value.get())) return n->boolValue();
    return false;
}

// The result is a bare pointer that keeps nothing alive, so it can be used only while the
// attributes of s hold the container. Null past the end of s or where no container is set.
const TQFloatingElementsContainer* floatingElementsAt(const AttributedString& s, std::uint64_t offset) {
    if (offset >= s.length()) return nullptr;
    return objectCast<const TQFloatingElementsContainer>(
        s.attributesAtIndex(offset)->objectForKey(kFloatingElementsKey).get());
}

// Both conditions count: the offset is 0 or follows a page style break, and the character there
// carries a page style. Text without that attribute thus never offers headers or floating elements
// to the scan.
bool startsPageRange(const AttributedString& s, std::uint64_t offset) {
    if (offset >= s.length()) return false;
    if (offset > 0 && !TQUDB_IsPageStyleBreak(s.unitAtIndex(offset - 1))) return false;
    return s.attributesAtIndex(offset)->objectForKey(kPageStyleKey) != nullptr;
}

// The start of a floating element's part: a text box is addressed as a text-box location.
Ref<const DTR> floatingElementStart(std::uint64_t pageRangeStart, const TQFloatingElement& element) {
    const auto part =
        TQDocumentPart::documentPartWithFloatingElementAtPageRangeStart(pageRangeStart, element.identification());
    const bool textBox = objectCast<const TQTextBox>(element.graphicObject().get()) != nullptr;
    return DTR::documentTextRangeWithDocumentPartLocation(
        part, textBox ? TQTextLocationMakeByMakingInline(T::TextBox, 0, TQTextLocationMakePlain(0))
                      : TQTextLocationMakePlain(0));
}

// Table and Note have no entry because digIntoSegmentTypeAtLocation reads their keys directly;
// they would give an empty string here.
QString keyOfSegmentType(S type) {
    switch (type) {
    case S::Autotitle: return kInlineAutotitleKey;
    case S::Citation: return kInlineExternalCitationKey;
    case S::Hyperlink: return kHyperlinkKey;
    case S::Date: return kInlineDateKey;
    case S::CrossReference: return kInlineReferenceKey;
    case S::GraphicObject: return kInlineElementObjectKey;
    case S::Bookmark: return kInlineBookmarkKey;
    case S::IndexMark: return kInlineIndexMarkKey;
    case S::StoryPoint: return kInlineStoryPointKey;
    default: return {};
    }
}

const char* missingMessage(S type) {
    switch (type) {
    case S::Autotitle: return "%1 no autotitle in location: %2";
    case S::Citation: return "%1 no citaiton in location: %2";
    case S::Hyperlink: return "%1 no hyperlink in location: %2";
    case S::Date: return "%1 no date in location: %2";
    case S::CrossReference: return "%1 no reference in location: %2";
    case S::GraphicObject: return "%1 no graphic object in location: %2";
    case S::Bookmark: return "%1 no bookmark in location: %2";
    case S::IndexMark: return "%1 no index mark in location: %2";
    case S::StoryPoint: return "%1 no story point in location: %2";
    default: return "%1 nothing in location: %2";
    }
}

// GraphicObject is left out, since its inline type depends on the object itself: text box, wrapped
// or not. digIntoSegmentTypeAtLocation makes that choice.
T inlineTypeOfSegmentType(S type) {
    switch (type) {
    case S::Autotitle: return T::Autotitle;
    case S::Citation: return T::Citation;
    case S::Hyperlink: return T::Hyperlink;
    case S::Date: return T::Date;
    case S::CrossReference: return T::CrossReference;
    case S::Bookmark: return T::Bookmark;
    case S::IndexMark: return T::IndexMark;
    case S::StoryPoint: return T::StoryPoint;
    default: return T::Plain;
    }
}

// Logs and returns null in one step; format takes the function name as %1 and the location as %2.
Ref<const DTR> nothing(const char* format, const DTR& at) {
    TQLog_imp(1, QString::fromLatin1(format), kDigFunction, at.description());
    return {};
}

}  // namespace

// An unknown character is logged in hexadecimal and gives None, which a caller reads as no segment
// at all.
TQSegmentType TQSegmentTypeFromCharacter(char16_t c) {
    switch (c) {
    case TQTableCharacter: return S::Table;
    case TQNoteCharacter: return S::Note;
    case TQAutotitleCharacter: return S::Autotitle;
    case TQCitationCharacter: return S::Citation;
    case TQHyperlinkCharacter: return S::Hyperlink;
    case TQDateCharacter: return S::Date;
    case TQReferenceCharacter: return S::CrossReference;
    case TQGraphicObjectCharacter: return S::GraphicObject;
    case TQBookmarkCharacter: return S::Bookmark;
    case TQIndexMarkCharacter: return S::IndexMark;
    case TQStoryPointCharacter: return S::StoryPoint;
    default:
        TQLog_imp(1, QStringLiteral("%1 unexpected character %2"),
                  QStringLiteral("TQSegmentType TQSegmentTypeFromCharacter(unichar)"),
                  QString::number(static_cast<unsigned>(c), 16));
        return S::None;
    }
}

// The array index is the hooter type index used in document parts: first, odd and even pages in
// turn, the header before the footer. Walking up the index therefore gives the order of the walk.
// An offset past the end shows none.
std::array<bool, kTQHooterTypeCount> availableHooterTypesAtOffset(const AttributedString& s, std::uint64_t offset) {
    std::array<bool, kTQHooterTypeCount> shown{};
    if (offset >= s.length()) return shown;
    const Ref<const Dictionary> attributes = s.attributesAtIndex(offset);
    const auto yes = [&](const QString& key) { return isYes(resolvePageAttribute(*attributes, key)); };
    const bool differentFirst = yes(kDifferentFirstPageOverride);
    const bool differentOddEven = yes(kDifferentOddAndEvenPagesOverride);
    // First and even page texts also need their page setting, while the odd ones depend on their
    // own flag alone. With a different first page but no odd/even difference, only indexes 0 to 3
    // can be set.
    shown[0] = differentFirst && yes(kFirstPageHeaderVisibleOverride);
    shown[1] = differentFirst && yes(kFirstPageFooterVisibleOverride);
    shown[2] = yes(kOddHeaderVisibleOverride);
    shown[3] = yes(kOddFooterVisibleOverride);
    shown[4] = differentOddEven && yes(kEvenHeaderVisibleOverride);
    shown[5] = differentOddEven && yes(kEvenFooterVisibleOverride);
    return shown;
}

// Returns where the next segment starts and sets type; at the end it returns the length with None.
// The skipping level says what the walk has already done at the starting offset: 1 for headers and
// footers, 2 for floating elements too, 3 for annotations too. Without it, stepping back to a page
// range start would enter the same headers again and never end.
std::uint64_t scanForNextSegmentTypeFromOffset(const AttributedString& s, std::uint64_t offset, int skipping,
                                               TQSegmentType& type, bool skipAnnotations) {
    const std::uint64_t length = s.length();
    const TQCharacterSet& placeholders = segmentPlaceholders();
    int level = skipping;
    std::uint64_t position = offset;
    while (position < length) {
        // The tests run in walk order, and each one looks at the level, so a caller coming back
        // with 1 is offered the floating elements next, and with 2 the annotations.
        if (startsPageRange(s, position)) {
            if (level < 1) {
                const auto shown = availableHooterTypesAtOffset(s, position);
                if (std::find(shown.begin(), shown.end(), true) != shown.end()) {
                    type = S::HeadersAndFooters;
                    return position;
                }
            }
            if (level < 2) {
                const auto* elements = floatingElementsAt(s, position);
                if (elements != nullptr && !elements->allElements().empty()) {
                    type = S::FloatingElements;
                    return position;
                }
            }
        }
        std::uint64_t limit = length;
        if (!skipAnnotations && level < 3) {
            Range run{0, 0};
            if (nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(s, position, 0, false, &run)) {
                type = S::Annotation;
                return position;
            }
            // When no annotation is found at position, the run gives the stretch for which that
            // holds. The character scan stops at its end and the annotation test is made again
            // from there.
            if (run.length > 0) limit = std::min(length, run.location + run.length);
        }
        // The level covers the starting offset only; at a later position nothing has been visited
        // yet.
        level = 0;
        std::uint64_t i = position;
        for (; i < limit; ++i) {
            const char16_t c = s.unitAtIndex(i);
            if (!placeholders.contains(c)) continue;
            // A break is no segment. It stays in the text before it, and the next round tests the
            // character after it as a page range start: with a break at 2 and a visible header
            // after it, a scan from 0 returns 3.
            if (c == TQPageStyleBreakCharacter) break;
            type = TQSegmentTypeFromCharacter(c);
            return i;
        }
        // After a break the scan goes on behind it, otherwise at the end of the run just searched.
        position = i < limit ? i + 1 : limit;
    }
    type = S::None;
    return length;
}

// Returns the first location inside the element of the given type at this location, or null with a
// log entry when the element is not there. The location has to stand at the element's placeholder,
// or at the page range start for headers, footers and floating elements.
Ref<const TQDocumentTextRange> digIntoSegmentTypeAtLocation(const Ref<const AttributedString>& mainText,
                                                            TQSegmentType type, const TQDocumentTextRange& location) {
    const int value = static_cast<int>(type);
    // None and values outside the enumeration give null without a log entry.
    if (value < 1 || value > 14) return {};
    const Ref<const AttributedString> s = attributedStringAtDocumentTextRange(mainText, location);
    // This is the real offset, so a trailing caret at 5 looks at character 4.
    const std::uint64_t offset = location.fineOffset();
    switch (type) {
    case S::HeadersAndFooters: {
        const auto shown = s ? availableHooterTypesAtOffset(*s, offset) : std::array<bool, kTQHooterTypeCount>{};
        // Takes the lowest visible index; stepLocationToNext goes through the higher ones.
        for (int index = 0; index < kTQHooterTypeCount; ++index)
            if (shown[static_cast<std::size_t>(index)])
                return DTR::documentTextRangeWithDocumentPart(
                    TQDocumentPart::documentPartWithHooterTypeIndex(index, offset));
        TQLog_imp(1, QStringLiteral("%1 no hooter is actually visible here"), kDigFunction);
        return {};
    }
    case S::FloatingElements: {
        const auto* elements = s ? floatingElementsAt(*s, offset) : nullptr;
        const TQFloatingElementArray all = elements ? elements->allElements() : TQFloatingElementArray{};
        if (all.empty()) {
            TQLog_imp(1, QStringLiteral("%1 no floating elements in location: %2"), kDigFunction, offset);
            return {};
        }
        return floatingElementStart(offset, *all.front());
    }
    case S::Annotation: {
        // The previous ID is 0 here, where stepLocationToNext passes the ID it is leaving to get
        // the one after it.
        const auto annotation =
            s ? nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(*s, offset, 0, false, nullptr) : nullptr;
        if (!annotation) return nothing("%1 no annotations in location: %2", location);
        return location.locationByMakingAnnotationWithID(annotation->annotationID());
    }
    default: break;
    }
    const Ref<const Dictionary> attributes = attributesAtDocumentTextRange(mainText, location);
    if (type == S::Table) {
        if (!attributes || !attributes->valueForKey<TQTable>(kInlineTableKey))
            return nothing("%1 no table in location: %2", location);
        return location.locationByMakingTableCellWithIndex(0);
    }
    if (type == S::Note) {
        const auto* note = attributes ? attributes->valueForKey<TQNote>(kInlineNoteKey) : nullptr;
        if (note == nullptr) return nothing("%1 no note in location: %2", location);
        // The note's text is a part of its own, entered at 0. The hint records where the note's
        // character lies, and stepLocationToNext searches from it to find the way back.
        return DTR::documentTextRangeWithDocumentPart(TQDocumentPart::documentPartWithNoteNoteTextLocationHint(
            Ref<const TQNote>(note), location.locationBySettingFineOffset(offset)->location()));
    }
    const ObjectRef object = attributes ? attributes->objectForKey(keyOfSegmentType(type)) : nullptr;
    if (!object) return nothing(missingMessage(type), location);
    // Graphic objects go on below because their object decides the inline type; the other types
    // map directly.
    if (type != S::GraphicObject) return location.locationByMakingInline(inlineTypeOfSegmentType(type));
    if (objectCast<const TQTextBox>(object.get())) return location.locationByMakingInline(T::TextBox);
    const auto* graphic = objectCast<const TQGraphicObject>(object.get());
    // A missing wrap type or a wrap value of 0 makes it an InlineElement.
    const bool wraps = graphic && graphic->wrapAroundType() && graphic->wrapAroundType()->value() != 0;
    return location.locationByMakingInline(wraps ? T::WrappableInline : T::InlineElement);
}

// Leaves the text or element the location is in and returns the start of its next sibling, or the
// place just after it in the enclosing text. Null means that nothing follows. skip is set for the
// scan that comes next and must be handed to it unchanged.
Ref<const TQDocumentTextRange> stepLocationToNext(const Ref<const AttributedString>& mainText,
                                                  const TQDocumentTextRange& location, int& skip) {
    skip = 0;
    const TQDocumentPart& part = *location.documentPart();
    if (part.type() == kDP_FloatingElement) {
        const std::uint64_t start = part.pageRangeStart();
        const auto* elements = floatingElementsAt(*mainText, start);
        const TQFloatingElementArray all = elements ? elements->allElements() : TQFloatingElementArray{};
        const auto at =
            std::find_if(all.begin(), all.end(), [&](const auto& e) { return e->identification() == part.uniqueID(); });
        // An element that is no longer in the list is treated like the last one, and the walk
        // returns to the main column.
        if (at != all.end() && at + 1 != all.end()) return floatingElementStart(start, **(at + 1));
        // Headers, footers and floating elements at this start are done; its annotations and text
        // are still to come.
        skip = 2;
        return DTR::plainLocation(start);
    }
    switch (location.inlineType()) {
    case T::Plain: {
        if (location.inTableCell()) {
            const auto outside = location.locationBySteppingOutOfTableCell();
            const auto s = attributedStringAtDocumentTextRange(mainText, *outside);
            const auto table = s ? tableAtTextLocation(*s, location.location()) : nullptr;
            // Cells are visited by rising index: in a table of 4 cells, index 3 is the last, as 3
            // + 1 < 4 fails. The walk then goes on one character after the table's placeholder.
            if (table && location.cellIndex() + 1 < table->cells().size())
                return location.locationBySettingTableCellIndex(location.cellIndex() + 1);
            return outside->locationBySettingFineOffset(outside->fineOffset() + 1);
        }
        if (part.type() == kDP_Note || part.type() == kDP_NoteSymbol) {
            // A note's part does not contain its own anchor, so the note is looked up in the main
            // text. The walk resumes one character after it; a note that is not found ends the
            // walk.
            const TQTextLocation at = findNoteTextLocationWithDocumentPart(*mainText, part);
            if (TQTextLocationNotFound(at)) return {};
            return DTR::documentTextRangeWithDocumentPartLocation(TQDocumentPart::mainColumnPart(),
                                                                  TQTextLocationStepCharacters(1, at));
        }
        if (part.isHooterType()) {
            const auto shown = availableHooterTypesAtOffset(*mainText, part.pageRangeStart());
            for (int index = part.hooterTypeIndex() + 1; index < kTQHooterTypeCount; ++index)
                if (shown[static_cast<std::size_t>(index)])
                    return DTR::documentTextRangeWithDocumentPart(
                        TQDocumentPart::documentPartWithHooterTypeIndex(index, part.pageRangeStart()));
            // Back to the same page range start, where level 1 keeps the scan from entering the
            // headers again.
            skip = 1;
            return DTR::plainLocation(part.pageRangeStart());
        }
        // The end of plain text in a part with nothing to return to, such as the main column, ends
        // the walk.
        return {};
    }
    case T::Annotation: {
        const auto anchor = location.locationBySteppingOutOfInline();
        const auto s = attributedStringAtDocumentTextRange(mainText, *anchor);
        const auto next = s ? nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(
                                  *s, anchor->fineOffset(), location.annotationID(), false, nullptr)
                            : nullptr;
        if (next) return anchor->locationByMakingAnnotationWithID(next->annotationID());
        // The last annotation at this anchor is done. Level 3 sends the scan on to the characters,
        // which have not been walked yet.
        skip = 3;
        return anchor;
    }
    case T::Table: {
        const auto outside = location.locationBySteppingOutOfTable();
        const auto s = attributedStringAtDocumentTextRange(mainText, *outside);
        const auto table = s ? tableAtTextLocation(*s, location.location()) : nullptr;
        const std::uint64_t cell = location.cellIndex();
        if (table && cell + 1 < table->cells().size()) return outside->locationByMakingTableCellWithIndex(cell + 1);
        return outside->locationBySettingFineOffset(outside->fineOffset() + 1);
    }
    case T::InlineElement:
    case T::WrappableInline:
    case T::CustomInline:
    case T::TextBox: {
        // These elements take up one character in the enclosing text.
        const auto outside = location.locationBySteppingOutOfInline();
        return outside->locationBySettingFineOffset(outside->fineOffset() + 1);
    }
    case T::Autotitle:
    case T::Citation:
    case T::Hyperlink:
    case T::CrossReference:
    case T::Bookmark:
    case T::IndexMark:
    case T::StoryPoint:
    case T::NoteReference:
    case T::Date: {
        const auto outside = location.locationBySteppingOutOfInline();
        const auto s = attributedStringAtDocumentTextRange(mainText, *outside);
        const std::uint64_t offset = outside->fineOffset();
        // These inlines can cover several characters, and the walk has to pass the whole run: a
        // run of 4 starting at 10 resumes at 14. Starting from offset + 1 makes the step go
        // forward even when the run cannot be read.
        std::uint64_t end = offset + 1;
        if (s && offset < s->length()) {
            const Range run = rangeOfVariableLengthInlineAtOffset(*s, offset);
            end = std::max(end, run.location + run.length);
        }
        return outside->locationBySettingFineOffset(end);
    }
    default: return {};
    }
}

// Returns the first segment at or after the location, or null at the end of the walk. The length
// of the location passed in plays no part. To go on, pass the end location of the segment
// returned.
Ref<const TQDocumentTextRange> nextSegmentWithLocation(const Ref<const AttributedString>& mainText,
                                                       const TQDocumentTextRange& location, bool skipAnnotations) {
    Ref<const DTR> current(&location);
    int skip = 0;
    while (current) {
        if (current->isTextLocation()) {
            const auto s = attributedStringAtDocumentTextRange(mainText, *current);
            if (s) {
                const std::uint64_t offset = current->fineOffset();
                TQSegmentType type = S::None;
                const std::uint64_t start = scanForNextSegmentTypeFromOffset(*s, offset, skip, type, skipAnnotations);
                // Text before the element comes first as a segment of its own. With a table at 3,
                // a call from 0 gives {0, 3}, and the next call, from 3, goes into the table.
                if (start > offset) return current->locationBySettingFineRange(Range{offset, start - offset});
                if (type != S::None) {
                    // A location cannot name a table in a cell, nor anything inside an inline's text.
                    const bool nameable = !TQTextLocationIsInlineLocation(current->location()) &&
                                          !(type == S::Table && current->inTableCell());
                    // The placeholder itself becomes the segment, for instance {7, 1}. Its end is
                    // 8, so the next call continues behind it instead of meeting it again.
                    if (!nameable) return current->locationBySettingFineRange(Range{offset, 1});
                    // Setting the offset gives a leading edge, so that digging reads the very
                    // character the scan found, even if the walk started from a trailing caret.
                    current =
                        digIntoSegmentTypeAtLocation(mainText, type, *current->locationBySettingFineOffset(offset));
                    if (!current) return {};
                    skip = 0;
                    continue;
                }
            }
        } else {
            skip = 0;
            // Such an element is given once as {0, 1}; its end location has offset 1, so the next
            // call falls through to the step. A Table location gives no segment itself and moves
            // on at once.
            if (current->inlineType() != T::Table && current->fineOffset() == 0)
                return current->locationBySettingFineRange(Range{0, 1});
        }
        // Reached when the current text is used up or has no string. An empty cell, note or header
        // therefore yields no segment.
        current = stepLocationToNext(mainText, *current, skip);
    }
    return {};
}

// Calls block for the segments from the start of the range on, including those inside notes,
// tables and other elements whose place lies in the range. An empty range gives none.
void processSegmentsInRange(const Ref<const AttributedString>& mainText, const TQDocumentTextRange& range,
                            bool skipAnnotations, const std::function<void(const TQDocumentTextRange&)>& block) {
    if (range.length() == 0) return;
    const std::uint64_t end = range.fineOffset() + range.length();
    Ref<const DTR> position = range.startLocation();
    while (true) {
        Ref<const DTR> segment = nextSegmentWithLocation(mainText, *position, skipAnnotations);
        // A segment in another part is judged by where that part is anchored, so the walk can
        // leave the range's own text and return to it.
        if (!segment || !range.containsLocation(*segment->startLocation())) return;
        // Offsets can be compared only within the same text. For the range {2, 5} the end is 7, so
        // a segment {4, 6} is cut to {4, 3}.
        if (segment->fitsWithDocumentTextRange(range) && segment->fineOffset() + segment->length() > end)
            segment = segment->locationBySettingFineRange(Range{segment->fineOffset(), end - segment->fineOffset()});
        // A segment that starts right at the end is cut to nothing. Stopping here keeps empty
        // segments from block and makes the loop move forward each round.
        if (segment->length() == 0) return;
        block(*segment);
        // Goes on from the end of the cut segment, not from the end of the original one.
        position = segment->endLocation();
    }
}

// Reports inlines that carry an object, such as hyperlinks, dates and bookmarks, and skips
// annotations. block runs per segment, so an inline whose text yields several segments is reported
// for each of them.
void processInlinesInRange(const Ref<const AttributedString>& mainText, const TQDocumentTextRange& range,
                           const std::function<void(const TQWalkedInline&)>& block) {
    processSegmentsInRange(mainText, range, true, [&](const TQDocumentTextRange& segment) {
        const T type = segment.inlineType();
        if (type != T::TextBox) {
            // These types are text, containers or objects of fixed size, not the inlines reported
            // here.
            if (type == T::Plain || type == T::Annotation || type == T::Table || type == T::InlineElement ||
                type == T::WrappableInline || type == T::CustomInline || type == T::NoteReference)
                return;
            ObjectRef object = inlineAtDocumentTextRange(mainText, segment);
            if (!object) return;
            // The last value is false for an inline that has a location of its own and true for
            // one met inside a text box.
            block({type, std::move(object), segment.copy(), segment.locationBySteppingOutOfInline(), false});
            return;
        }
        // In a text box the walk gives a placeholder as one character of the box's text.
        if (segment.length() != 1) return;
        const Ref<const AttributedString> text = attributedStringAtDocumentTextRange(mainText, segment);
        const std::uint64_t at = segment.fineOffset();
        if (!text || at >= text->length()) return;
        const char16_t c = text->unitAtIndex(at);
        // A one-character segment can also be ordinary text, which the set test drops. The
        // remaining tests leave just the characters for which a segment type, a key and an inline
        // type exist below.
        if (!segmentPlaceholders().contains(c) || c == TQTableCharacter || c == TQNoteCharacter ||
            c == TQGraphicObjectCharacter || c == TQPageStyleBreakCharacter)
            return;
        const S segmentType = TQSegmentTypeFromCharacter(c);
        ObjectRef object = text->attributeAtIndex(keyOfSegmentType(segmentType), at);
        if (!object) return;
        // A variable-length inline is met once, at its first character.
        if (at > 0 && rangeOfVariableLengthInlineAtOffset(*text, at).location < at) return;
        // An inline in a text box has no inline location, so its place is given as an empty range
        // at its offset in the box's text.
        block({inlineTypeOfSegmentType(segmentType), std::move(object), segment.copy(),
               segment.locationBySettingFineRange({at, 0}), true});
    });
}

namespace {

// Only the start of range matters: the search runs on to the end of the walk, not to the end of
// the range. Starting inside a matching inline can return that same inline, so a caller looking
// for the next one passes the end location of the last hit. Placeholders in a text box come back
// with type TextBox and do not match.
Ref<const TQDocumentTextRange> findNextOfInlineType(const Ref<const AttributedString>& mainText,
                                                    const TQDocumentTextRange& range, T type) {
    Ref<const DTR> position(&range);
    while (auto segment = nextSegmentWithLocation(mainText, *position, true)) {
        if (segment->inlineType() == type) return segment;
        position = segment->endLocation();
    }
    return {};
}

}  // namespace

Ref<const TQDocumentTextRange> findNextIndexMarkStartingAt(const Ref<const AttributedString>& mainText,
                                                           const TQDocumentTextRange& range) {
    return findNextOfInlineType(mainText, range, T::IndexMark);
}

Ref<const TQDocumentTextRange> findNextStoryPointStartingAt(const Ref<const AttributedString>& mainText,
                                                            const TQDocumentTextRange& range) {
    return findNextOfInlineType(mainText, range, T::StoryPoint);
}

}  // namespace kavrit
