/*
 * Walks a text in segments, the stretches between the places where nested content begins: table
 * cells, autotitles, citations, hyperlinks, text boxes and annotations. One scan over characters
 * and one over annotation runs tell where the next such place is. Walker rewrites the caller's
 * location until it stands at something to return, going into nested content and coming out on its
 * far side. That location is the whole state between calls and is left at the start of the
 * returned segment, backwards at its end, so the caller has to move it across the segment before
 * asking again.
 */
#include "model/strings/TQSegmentNavigation.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQModelString.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQModelCharacterSetAdditions.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"

#include <algorithm>

namespace kavrit {

std::uint64_t searchForNextDigginingPlace(const AttributedString& s, std::uint32_t mask, std::uint64_t offset,
                                          bool backwards) {
    return searchForNextDigginingPlaceBefore(s, mask, offset, backwards, kNotFound);
}

// Forwards the answer is the index of the character, backwards the position just after it. With a
// digging place at 4 in a text of 10, a forward scan from 0 answers 4 and a backward scan from 10
// answers 5. The limit is excluded and counts forwards only. The character alone is tested, so the
// caller has to check for the object that belongs to it.
std::uint64_t searchForNextDigginingPlaceBefore(const AttributedString& s, std::uint32_t mask, std::uint64_t offset,
                                                bool backwards, std::uint64_t limit) {
    const TQCharacterSet& places = diggingPlacesCharacterSetWithDiggingPlaceType(mask);
    const std::uint64_t length = s.length();
    if (backwards) {
        for (std::uint64_t i = std::min(offset, length); i > 0; --i)
            if (places.contains(s.unitAtIndex(i - 1))) return i;
        return kNotFound;
    }
    const std::uint64_t end = std::min(limit, length);
    for (std::uint64_t i = offset; i < end; ++i)
        if (places.contains(s.unitAtIndex(i))) return i;
    return kNotFound;
}

namespace {

using Type = TQInlineLocationType;

Ref<const Set> annotationsAt(const AttributedString& s, std::uint64_t offset) {
    if (offset >= s.length()) return {};
    return Ref<const Set>(s.attributesAtIndex(offset)->valueForKey<Set>(kAnnotationsKey));
}

}  // namespace

// Chooses among the annotations that begin at offset, those in the set there but not in the set
// one character earlier, in the order of their identifiers. If 2, 5 and 9 begin here, the answer
// is 5 both forwards after 2 and backwards before 9. Passing in the last identifier again lists
// them one by one until the answer is null.
Ref<const TQAnnotation> nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(const AttributedString& s,
                                                                                      std::uint64_t offset,
                                                                                      std::uint64_t prevAnnotationID,
                                                                                      bool backwards,
                                                                                      Range* attributeRange) {
    const std::uint64_t length = s.length();
    // The run reaches from offset onwards, or backwards up to offset, and stays empty when there
    // is no character on that side. The scan below uses it to jump ahead.
    if (attributeRange) {
        *attributeRange = Range{0, 0};
        if (!backwards && offset < length)
            s.attributeAtIndexLongestEffectiveRangeInRange(kAnnotationsKey, offset, attributeRange,
                                                           Range{offset, length - offset});
        else if (backwards && offset > 0 && offset <= length)
            s.attributeAtIndexLongestEffectiveRangeInRange(kAnnotationsKey, offset - 1, attributeRange,
                                                           Range{0, offset});
    }

    const Ref<const Set> here = annotationsAt(s, offset);
    if (!here) return {};
    const Ref<const Set> before = offset > 0 ? annotationsAt(s, offset - 1) : nullptr;
    const TQAnnotation* best = nullptr;
    for (const ObjectRef& member : *here) {
        const auto* annotation = objectCast<const TQAnnotation>(member.get());
        // An annotation that the previous character also carries began earlier and belongs to that
        // earlier offset.
        if (!annotation || (before && before->containsObject(*annotation))) continue;
        const std::uint64_t id = annotation->annotationID();
        if (backwards) {
            if (id < prevAnnotationID && (!best || id > best->annotationID())) best = annotation;
        } else if (id > prevAnnotationID && (!best || id < best->annotationID())) {
            best = annotation;
        }
    }
    return Ref<const TQAnnotation>(best);
}

// Moves from run to run of the annotations attribute, because an annotation can begin only where
// the set changes. With nothing on 0 to 7 and an annotation on 8 to 11, a forward scan from 0
// tests 0 and then 8. Unlike in the character scan, a position equal to the limit is still tested
// forwards.
std::uint64_t scanForNextAnnotationFromOffsetLimitBackwardsAnnotationID(const AttributedString& s, std::uint64_t offset,
                                                                        std::uint64_t limit, bool backwards,
                                                                        std::uint64_t* annotationID) {
    const std::uint64_t length = s.length();
    if (backwards) {
        if (limit == kNotFound) limit = 0;
        offset = std::min(offset, length);
    }
    for (;;) {
        // Backwards the scan gives up at 0 without testing it; Walker asks for the annotations
        // there itself.
        if (backwards ? (offset < limit || offset == 0) : (offset > limit || offset >= length)) return kNotFound;
        Range run;
        const Ref<const TQAnnotation> annotation = nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(
            s, offset, backwards ? kTQSegmentEndMarker : 0, backwards, &run);
        if (annotation) {
            if (annotationID) *annotationID = annotation->annotationID();
            return offset;
        }
        // The second operand forces a move of at least one position, so that an empty run cannot
        // stall the loop.
        offset = backwards ? std::min(run.location, offset - 1) : std::max(run.end(), offset + 1);
    }
}

namespace {

// Walker answers null for a bad location just as it does at the end of the walk; this log line
// tells the two apart.
void logBadLocation(const char* what, TQTextLocation l) {
    TQLog_imp(1, QStringLiteral("nextSegmentWithTextLocation %1 in location: %2"), what, TQTextLocationDescription(l));
}

std::uint64_t enclosingOffset(const TQTextLocation& l) {
    return l.inTableCell ? l.locationInTableCell.offsetInsideCell : l.rootOffset;
}

// The plain location at offset in the string that holds l (its cell kept).
TQTextLocation plainAt(TQTextLocation l, std::uint64_t offset) {
    if (TQTextLocationIsInlineLocation(l)) l = TQTextLocationInlineLoation(l);
    return TQTextLocationMakeByChangingFineOffset(offset, l);
}

Ref<const TQTable> tableAt(const AttributedString& s, std::uint64_t offset) {
    if (offset >= s.length() || s.unitAtIndex(offset) != TQTableCharacter) return {};
    return Ref<const TQTable>(s.attributesAtIndex(offset)->valueForKey<TQTable>(kInlineTableKey));
}

// The text of an inline and where the walk goes on once it is done or skipped.
struct InlineText {
    Ref<const AttributedString> text;  // null: skipped
    std::uint64_t leaveOffset = 0;
    // False makes next report a bad location. True with a null text means that the element is
    // there but is passed over.
    bool found = false;
};

// Serves one call and keeps nothing about the position. The root and the setup are borrowed and
// have to outlive it; without a setup the titles of autotitles are passed over.
class Walker {
public:
    Walker(const AttributedString& root, const TQSegmentWalkOptions& options, const TQAutotitleSetup* setup)
        : root_(root), backwards_(options.backwards), citations_(options.digInCitations),
          hyperlinks_(options.digInHyperlinks), autotitles_(options.digInAutotitles),
          annotations_(options.digInAnnotations), textBoxes_(options.digInTextBoxes), rootLimit_(options.rootLimit),
          setup_(setup) {}

    const AttributedString* next(TQTextLocation& l, Range& segment, Ref<const AttributedString>& holder);

private:
    // The string that holds l: the root, or the contents of the cell l is in. Leaves l where the
    // walk goes on when it has to leave the cell first (moved set); null on a bad location.
    const AttributedString* currentString(TQTextLocation& l, Ref<const AttributedString>& holder, bool& moved);
    std::uint32_t diggingMask(bool inCell) const;
    bool showsTitle(const TQAutotitle& autotitle) const;
    InlineText inlineText(const AttributedString& current, TQTextLocation l) const;

    const AttributedString& root_;
    const bool backwards_, citations_, hyperlinks_, autotitles_, annotations_, textBoxes_;
    const std::uint64_t rootLimit_;
    const TQAutotitleSetup* setup_;
};

// Tables are left out inside a cell, because next enters them from the root text alone. A table
// character within a cell is thus returned as part of the ordinary text.
std::uint32_t Walker::diggingMask(bool inCell) const {
    std::uint32_t mask = inCell ? 0u : TQDiggingPlaceTable;
    if (autotitles_) mask |= TQDiggingPlaceAutotitle;
    if (citations_) mask |= TQDiggingPlaceCitation;
    if (hyperlinks_) mask |= TQDiggingPlaceHyperlink;
    if (textBoxes_) mask |= TQDiggingPlaceGraphicObject;
    return mask;
}

// Needs a setup, a flow for the autotitle's stream and a format with a title element. If one is
// lacking, the walk passes over the autotitle.
bool Walker::showsTitle(const TQAutotitle& autotitle) const {
    if (!setup_) return false;
    const Ref<const TQAutotitleFlow> flow = setup_->autotitleFlowForSpec(autotitle.streamSpec());
    const Ref<const TQAutotitleFormat> format = flow ? flow->regularFormat() : nullptr;
    return format && format->containsTitleElement();
}

// Cell indexes work like text offsets: forwards the index names the cell to read, backwards the
// position after it. For a table character at 7 with three cells, the forward location 7 with
// index 3 leaves to plain 8. Backwards, location 8 with index 3 reads cell 2, and with index 0
// leaves to plain 7.
const AttributedString* Walker::currentString(TQTextLocation& l, Ref<const AttributedString>& holder, bool& moved) {
    moved = false;
    if (!l.inTableCell) return &root_;
    // Backwards the table offset is the position after the table character.
    if (backwards_ && l.rootOffset == 0) return logBadLocation("no table", l), nullptr;
    const std::uint64_t tableOffset = backwards_ ? l.rootOffset - 1 : l.rootOffset;
    const Ref<const TQTable> table = tableAt(root_, tableOffset);
    if (!table) return logBadLocation("no table", l), nullptr;
    const auto& cells = table->cells();
    const std::uint64_t count = cells.size();
    // A reference into l, so that resolving the end marker also stores the real index there.
    std::uint64_t& index = l.locationInTableCell.cellIndex;
    if (index == kTQSegmentEndMarker) index = count;
    if (index > count) return logBadLocation("no cell", l), nullptr;
    if (backwards_ ? index == 0 : index == count) {
        l = TQTextLocationMakePlain(backwards_ ? tableOffset : tableOffset + 1);
        moved = true;
        return nullptr;
    }
    const Ref<const TQTableCell>& cell = cells[static_cast<std::size_t>(backwards_ ? index - 1 : index)];
    holder = cell ? Ref<const AttributedString>(cell->contents()) : nullptr;
    if (!holder) return logBadLocation("no cell", l), nullptr;
    std::uint64_t& offset = l.locationInTableCell.offsetInsideCell;
    if (!TQTextLocationIsInlineLocation(l)) {
        if (offset == kTQSegmentEndMarker) offset = holder->length();
        if (offset > holder->length()) return logBadLocation("offset past the cell's text", l), nullptr;
        // Forwards an empty or finished cell gives way to the next one; index + 1 may equal the
        // count, which the next turn takes as the end of the table. Backwards this step is left to
        // next, because annotations beginning at the cell's offset 0 come first.
        if (!backwards_ && offset == holder->length()) {
            l = TQTextLocationMakeTableCell(l.rootOffset, index + 1, 0);
            moved = true;
            return nullptr;
        }
    }
    return holder.get();
}

// Finds the element the location names, the text to read in it and the far side of the range it
// covers. Without the expected object under the key, found stays false.
InlineText Walker::inlineText(const AttributedString& current, TQTextLocation l) const {
    InlineText result;
    const std::uint64_t at = enclosingOffset(l);
    // Backwards the enclosing offset is the position after the element's character.
    if (backwards_ && at == 0) return result;
    const std::uint64_t character = backwards_ ? at - 1 : at;
    if (character >= current.length()) return result;
    const Ref<const Dictionary> attributes = current.attributesAtIndex(character);
    Range run{character, 1};
    switch (l.inlineLocationType) {
    case Type::Autotitle: {
        const auto* autotitle = attributes->valueForKey<TQAutotitle>(kInlineAutotitleKey);
        if (!autotitle) return result;
        run = getAutotitleRangeAtOffset(current, character);
        // A hidden title leaves the text null but found is still set, so the autotitle is skipped
        // rather than reported as bad.
        if (showsTitle(*autotitle)) result.text = autotitle->attributedTitle();
        break;
    }
    case Type::Citation: {
        const auto* citation = attributes->valueForKey<TQExternalCitation>(kInlineExternalCitationKey);
        if (!citation) return result;
        run = getCitationRangeAtOffset(current, character);
        result.text = citation->renderedString();
        // A text of fewer than two characters is dropped, and the walk goes straight to the far
        // side of the citation.
        if (result.text && result.text->length() < 2) result.text.reset();
        break;
    }
    case Type::Hyperlink: {
        const auto* hyperlink = attributes->valueForKey<TQHyperlink>(kHyperlinkKey);
        if (!hyperlink) return result;
        run = getHyperlinkRangeAtOffset(current, character);
        result.text = hyperlink->renderedString();
        if (result.text && result.text->length() < 2) result.text.reset();
        break;
    }
    case Type::TextBox: {
        const auto* textBox = attributes->valueForKey<TQTextBox>(kInlineElementObjectKey);
        if (!textBox) return result;
        result.text = textBox->text();
        if (result.text && result.text->length() < 2) result.text.reset();
        break;
    }
    default: return result;
    }
    result.found = true;
    // For an element covering 12 to 14 the walk goes on at 15 forwards and at 12 backwards.
    result.leaveOffset = backwards_ ? run.location : run.end();
    return result;
}

const AttributedString* Walker::next(TQTextLocation& l, Range& segment, Ref<const AttributedString>& holder) {
    // Set right after the annotations anchored at l's offset have been walked.
    bool annotationsDone = false;
    // Each turn returns or rewrites l and starts again. The flag above lasts for one call, so a
    // caller that has read an annotation passes its annotation location back, moved to the end of
    // the content. A plain location at the anchor would lead into the same annotations again.
    for (;;) {
        Ref<const AttributedString> cellHolder;
        bool moved = false;
        const AttributedString* current = currentString(l, cellHolder, moved);
        if (moved) {
            annotationsDone = false;
            continue;
        }
        if (!current) return nullptr;
        const std::uint64_t length = current->length();

        switch (l.inlineLocationType) {
        case Type::Plain: {
            std::uint64_t offset = enclosingOffset(l);
            if (offset == kTQSegmentEndMarker) offset = length;
            if (offset > length) return logBadLocation("offset past the text", l), nullptr;
            l = TQTextLocationMakeByChangingFineOffset(offset, l);
            if (!backwards_ && offset == length) return nullptr;
            if (backwards_ && offset == 0) {
                // The backward scan does not test offset 0, so annotations beginning there are
                // picked up here, before the walk ends or goes to the previous cell.
                if (annotations_ && !annotationsDone) {
                    if (const auto annotation = nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(
                            *current, 0, kTQSegmentEndMarker, true, nullptr)) {
                        l = TQTextLocationMakeByMakingAnnotation(annotation->annotationID(), kTQSegmentEndMarker, l);
                        continue;
                    }
                }
                // In a cell the index is at least 1 here, as currentString leaves the table at 0,
                // so the subtraction cannot wrap.
                if (!l.inTableCell) return nullptr;
                // The previous cell, at its end.
                l.locationInTableCell =
                    TQTableCellLocationMake(l.locationInTableCell.cellIndex - 1, kTQSegmentEndMarker);
                annotationsDone = false;
                continue;
            }

            // Forwards in the root text the scan stops at the caller's limit, though it always looks
            // at the character at offset.
            const std::uint64_t scanEnd = backwards_ || current != &root_ || rootLimit_ == kNotFound
                                              ? length
                                              : std::clamp(rootLimit_, std::min(offset + 1, length), length);
            // In a root text of 100 with offset 40, a limit of 60 ends the scan at 60, while a
            // limit of 30 is raised to 41 so that one character is still looked at. An answer
            // equal to offset means that the walk stands at a digging place.
            const std::uint64_t place =
                searchForNextDigginingPlaceBefore(*current, diggingMask(l.inTableCell), offset, backwards_, scanEnd);
            std::uint64_t annotationPlace = kNotFound;
            std::uint64_t annotationID = 0;
            if (annotations_) {
                // An annotation beyond the next digging place cannot shorten this segment, so its
                // scan stops at that place, or at scanEnd when no place came before the caller's
                // limit.
                const std::uint64_t annotationLimit = place == kNotFound && scanEnd < length ? scanEnd : place;
                // Once the annotations at offset have been walked, the scan starts one position
                // further on, or they would be entered again. At a digging place it is left out,
                // as that character is dealt with alone.
                if (!annotationsDone)
                    annotationPlace = scanForNextAnnotationFromOffsetLimitBackwardsAnnotationID(
                        *current, offset, annotationLimit, backwards_, &annotationID);
                else if (place != offset)
                    annotationPlace = scanForNextAnnotationFromOffsetLimitBackwardsAnnotationID(
                        *current, backwards_ ? offset - 1 : offset + 1, annotationLimit, backwards_, &annotationID);
                // Annotations come before a digging place at the same offset.
                if (annotationPlace == offset) {
                    l = TQTextLocationMakeByMakingAnnotation(annotationID, backwards_ ? kTQSegmentEndMarker : 0, l);
                    continue;
                }
            }

            if (place == offset) {
                const std::uint64_t character = backwards_ ? offset - 1 : offset;
                const char16_t c = current->unitAtIndex(character);
                const Ref<const Dictionary> attributes = current->attributesAtIndex(character);
                const std::uint64_t start = backwards_ ? kTQSegmentEndMarker : 0;
                // The element is entered when its object is present. A placeholder without one
                // falls through and is returned as a segment of one character.
                if ((c == TQAutotitleCharacter && attributes->valueForKey<TQAutotitle>(kInlineAutotitleKey)) ||
                    (c == TQCitationCharacter &&
                     attributes->valueForKey<TQExternalCitation>(kInlineExternalCitationKey)) ||
                    (c == TQHyperlinkCharacter && attributes->valueForKey<TQHyperlink>(kHyperlinkKey))) {
                    const Type type = c == TQAutotitleCharacter  ? Type::Autotitle
                                      : c == TQCitationCharacter ? Type::Citation
                                                                 : Type::Hyperlink;
                    l = TQTextLocationMakeByMakingInline(type, start, l);
                    continue;
                }
                // The offset goes in unchanged; backwards it is the position after the table
                // character, as currentString expects. The start value opens the first cell at 0,
                // or backwards the last cell at its end.
                if (c == TQTableCharacter && !l.inTableCell && attributes->valueForKey<TQTable>(kInlineTableKey)) {
                    l = TQTextLocationMakeTableCell(offset, start, start);
                    continue;
                }
                if (c == TQGraphicObjectCharacter && attributes->valueForKey<TQTextBox>(kInlineElementObjectKey)) {
                    l = TQTextLocationMakeByMakingInline(Type::TextBox, start, l);
                    continue;
                }
                segment = Range{character, 1};
            } else if (backwards_) {
                // The nearer place bounds the segment. From 20, with a digging place answered as 5
                // and an annotation at 8, the segment starts at 8 and is 12 long.
                const std::uint64_t start =
                    std::max(place == kNotFound ? 0 : place, annotationPlace == kNotFound ? 0 : annotationPlace);
                segment = Range{start, offset - start};
            } else {
                // A place that was not found drops out of the minimum, and scanEnd bounds the
                // rest. From 10, with a digging place at 25 and an annotation at 18, the segment
                // is 8 characters long.
                const std::uint64_t end = std::min({place, annotationPlace, scanEnd});
                segment = Range{offset, end - offset};
            }
            // cellHolder ends with this turn, so a cell's text is handed to the caller; for the
            // root, holder stays empty.
            if (current != &root_) holder = std::move(cellHolder);
            return current;
        }

        case Type::Annotation: {
            // The anchor is the index where the annotation begins in both directions, unlike the
            // backward location of an inline element, which lies after its character.
            const std::uint64_t anchor = enclosingOffset(l);
            const Ref<const TQAnnotation> annotation =
                anchor < length ? annotationWithID(*current->attributesAtIndex(anchor), l.annotationID) : nullptr;
            const Ref<const AttributedString> content = annotation ? annotation->content() : nullptr;
            if (!content) return logBadLocation("no annotation", l), nullptr;
            std::uint64_t offset = l.offsetInsideInline;
            if (offset == kTQSegmentEndMarker) offset = content->length();
            if (offset > content->length()) return logBadLocation("offset past the annotation's text", l), nullptr;
            l.offsetInsideInline = offset;
            // Content of one character or none is passed over. Otherwise the remainder in the
            // walk's direction is returned, and a location at the far end of the content moves on
            // to the next annotation.
            if (content->length() > 1 && (backwards_ ? offset > 0 : offset < content->length())) {
                segment = backwards_ ? Range{0, offset} : Range{offset, content->length() - offset};
                holder = content;
                return holder.get();
            }
            // The next annotation anchored here whose content holds more than the end of text.
            std::uint64_t previous = annotation->annotationID();
            // Goes through the other annotations beginning at this anchor by identifier. previous
            // moves on before the content is tested, so one with nothing to read is not asked for
            // again.
            while (const auto next = nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(
                       *current, anchor, previous, backwards_, nullptr)) {
                previous = next->annotationID();
                Ref<const AttributedString> nextContent = next->content();
                if (!nextContent || nextContent->length() <= 1) continue;
                l.annotationID = previous;
                l.offsetInsideInline = backwards_ ? nextContent->length() : 0;
                segment = Range{0, nextContent->length()};
                holder = std::move(nextContent);
                return holder.get();
            }
            // Back at the anchor in the surrounding text, whose character is still to come
            // forwards. The flag keeps the next turn from entering the annotations just walked.
            l = plainAt(l, anchor);
            annotationsDone = true;
            continue;
        }

        case Type::Autotitle:
        case Type::Citation:
        case Type::Hyperlink:
        case Type::TextBox: {
            const InlineText inl = inlineText(*current, l);
            if (!inl.found) return logBadLocation("no inline element", l), nullptr;
            // An offset at the far end of the text falls through to the exit below, which is how a
            // caller that has read it all gets out of the element.
            if (inl.text) {
                const std::uint64_t textLength = inl.text->length();
                std::uint64_t offset = l.offsetInsideInline;
                if (offset == kTQSegmentEndMarker) offset = textLength;
                if (offset > textLength) return logBadLocation("offset past the inline's text", l), nullptr;
                l.offsetInsideInline = offset;
                if (backwards_ ? offset > 0 : offset < textLength) {
                    segment = backwards_ ? Range{0, offset} : Range{offset, textLength - offset};
                    holder = inl.text;
                    return holder.get();
                }
            }
            // The offset is a new one, so annotations beginning there have not been walked yet.
            l = plainAt(l, inl.leaveOffset);
            annotationsDone = false;
            continue;
        }

        default: {
            // An inline without a text of its own: one character on.
            const std::uint64_t at = enclosingOffset(l);
            if (backwards_ && at == 0) return logBadLocation("no inline element", l), nullptr;
            l = plainAt(l, backwards_ ? at - 1 : at + 1);
            annotationsDone = false;
            continue;
        }
        }
    }
}

}  // namespace

const AttributedString* nextSegmentWithTextLocation(const AttributedString& s, TQTextLocation& location,
                                                    Range& segmentRange, const TQSegmentWalkOptions& options,
                                                    const TQAutotitleSetup* autotitleSetup,
                                                    Ref<const AttributedString>& holder) {
    // Released before the walk, so something other than holder has to keep s alive. For a segment
    // of the root text holder stays empty and the answer points to s itself.
    holder.reset();
    segmentRange = Range{0, 0};
    Walker walker(s, options, autotitleSetup);
    return walker.next(location, segmentRange, holder);
}

namespace {

// The options of the selector-named forms, which take the flags one by one.
TQSegmentWalkOptions walkOptions(bool backwards, bool digInCitations, bool digInHyperlinks, bool digInAutotitles,
                                 bool digInAnnotations, bool digInTextBoxes) {
    // rootLimit is not named here and so keeps the struct's default.
    return {.backwards = backwards,
            .digInCitations = digInCitations,
            .digInHyperlinks = digInHyperlinks,
            .digInAutotitles = digInAutotitles,
            .digInAnnotations = digInAnnotations,
            .digInTextBoxes = digInTextBoxes};
}

}  // namespace

const AttributedString* nextSegmentWithTextLocation(const AttributedString& s, TQTextLocation& location,
                                                    Range& segmentRange, bool backwards, bool digInCitations,
                                                    bool digInHyperlinks, bool digInAutotitles, bool digInAnnotations,
                                                    bool digInTextBoxes, const TQAutotitleSetup* autotitleSetup,
                                                    Ref<const AttributedString>& holder) {
    return nextSegmentWithTextLocation(
        s, location, segmentRange,
        walkOptions(backwards, digInCitations, digInHyperlinks, digInAutotitles, digInAnnotations, digInTextBoxes),
        autotitleSetup, holder);
}

Ref<const AttributedString> nextSegmentWithTextLocation(const Ref<const AttributedString>& s, TQTextLocation& location,
                                                        Range& segmentRange, const TQSegmentWalkOptions& options,
                                                        const TQAutotitleSetup* autotitleSetup) {
    segmentRange = Range{0, 0};
    if (!s) return {};
    Ref<const AttributedString> holder;
    const AttributedString* segment =
        nextSegmentWithTextLocation(*s, location, segmentRange, options, autotitleSetup, holder);
    if (!segment) return {};
    // For the root text holder is empty, so the caller's own reference is returned; a nested text
    // comes back in the reference that the walk filled.
    return segment == s.get() ? s : holder;
}

Ref<const AttributedString> nextSegmentWithTextLocation(const Ref<const AttributedString>& s, TQTextLocation& location,
                                                        Range& segmentRange, bool backwards, bool digInCitations,
                                                        bool digInHyperlinks, bool digInAutotitles,
                                                        bool digInAnnotations, bool digInTextBoxes,
                                                        const TQAutotitleSetup* autotitleSetup) {
    return nextSegmentWithTextLocation(
        s, location, segmentRange,
        walkOptions(backwards, digInCitations, digInHyperlinks, digInAutotitles, digInAnnotations, digInTextBoxes),
        autotitleSetup);
}

}  // namespace kavrit
