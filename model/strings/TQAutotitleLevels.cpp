/*
 * Moves paragraphs between plain text, headings and continuations of a heading level. A structure
 * autotitle in the text makes a paragraph a heading; a stored continuation number makes it a
 * continuation. The main function reads that state, asks outcomeFor for the new one, rebuilds the
 * paragraph as a new string and then lays one set of paragraph, list, section and page attributes
 * over all of it. A companion function picks the type to use when a paragraph break is inserted.
 * Input strings are left unchanged, and a null result means the paragraph stays as it is.
 */
#include "model/strings/TQAutotitleLevels.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQDocumentWalk.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQSABounderies.h"
#include "model/strings/TQTextLocationEditing.h"

#include "model/content/TQAutotitle.h"
#include "model/content/TQAutotitleFlow.h"
#include "model/content/TQAutotitleFormat.h"
#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQInlineRunAttributes.h"

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleSet.h"

#include "model/vocabulary/TQInlineExtents.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/TQAttributedStringAdditions.h"
#include "base/unicode/TQUDB.h"

#include <optional>

namespace kavrit {

namespace {

enum class OutlineKind { Plain, Continuation, Heading };

// level counts from 0; it stays -1 for Plain, which has none.
struct Outcome {
    OutlineKind kind;
    std::int64_t level = -1;
};

// outcomeFor does not bound its levels, so a step deeper than the last level, or a negative level
// passed in, is caught by this test and leaves the paragraph alone.
bool validLevel(std::int64_t level) { return level >= 0 && level < kTQAutotitleLevelCount; }

// What the type makes of a paragraph of the kind and level; nothing when it stays as it is.
// Going shallower from level 0 is the body-text command.
std::optional<Outcome> outcomeFor(int type, OutlineKind kind, std::int64_t current, std::int64_t given) {
    using K = OutlineKind;
    switch (type) {
    case kTQAutotitleLevelDeeper:
        if (kind == K::Plain) return Outcome{K::Heading, 0};
        // The kind is kept: a continuation at level 2 becomes a continuation at level 3, not a
        // heading.
        return Outcome{kind, current + 1};
    case kTQAutotitleLevelShallower:
        if (kind == K::Plain) return std::nullopt;
        if (current == 0) return Outcome{K::Plain};
        return Outcome{kind, current - 1};
    case kTQAutotitleLevelBodyText: return Outcome{K::Plain};
    case kTQAutotitleLevelHeadingToBody:
        if (kind != K::Heading) return std::nullopt;
        return Outcome{K::Continuation, current};
    case kTQAutotitleLevelBodyToHeading:
        if (kind == K::Heading) return std::nullopt;
        // A level given by the caller wins. Without one, a continuation keeps its own level and
        // plain text starts at 0: with given -1, a continuation at 2 becomes a heading at 2.
        return Outcome{K::Heading, given >= 0 ? given : kind == K::Continuation ? current : 0};
    // Plain text becomes a heading here, while a continuation only changes its level.
    case kTQAutotitleLevelSet: return Outcome{kind == K::Continuation ? K::Continuation : K::Heading, given};
    case kTQAutotitleLevelNewContinuation: return Outcome{K::Continuation, given};
    case kTQAutotitleLevelNewHeading: return Outcome{K::Heading, given};
    default: return std::nullopt;
    }
}

// The stored number is one above the level, so 0 or a missing entry can mean no continuation: a
// stored 3 is level 2, a stored 0 gives -1. An offset at or past the end gives -1 too, which
// covers an empty string.
std::int64_t continuationLevelAt(const AttributedString& s, std::uint64_t offset) {
    if (offset >= s.length()) return -1;
    const auto* value = s.attributesAtIndex(offset)->valueForKey<Number>(xml_continuation_level);
    const std::int64_t n = value ? value->intValue() : 0;
    return n >= 1 ? n - 1 : -1;
}

// The style a paragraph style names to follow it, looked up by name in the style set; the set's
// default paragraph style when it names none or the set has no such style.
ObjectRef nextParagraphStyle(const Object* style, const TQStyleSet* styleSet) {
    if (!styleSet) return nullptr;
    if (const auto* paragraphStyle = dynamic_cast<const TQParagraphStyle*>(style)) {
        ObjectRef held = paragraphStyle->attributeForKey(xml_x_next_style_name);
        // The name may come wrapped in a TQOptional and is unwrapped before the string test;
        // anything but a non-empty string leads to the default style.
        if (const auto* optional = objectCast<const TQOptional>(held.get())) held = optional->object();
        if (const auto* name = objectCast<const String>(held.get()); name && !name->string().isEmpty())
            if (Ref<TQStyle> found = styleSet->matchParagraphStyleWithName(name->string())) return found;
    }
    return styleSet->getDefaultParagraphStyle(true);
}

// A missing style or direction is left out rather than stored as null.
Ref<Dictionary> paragraphAttributesWith(const ObjectRef& style, const ObjectRef& direction) {
    auto attributes = Dictionary::make();
    if (style) attributes->setObjectForKey(style, xml_paragraph_style);
    if (direction) attributes->setObjectForKey(direction, xml_direction);
    return attributes;
}

// The end-of-text character counts like a break, so neither is taken as title text or as content
// after an inserted break.
bool endsParagraph(char16_t c) { return TQUDBCharacterIsParagraphBreak(c) || TQUDB_IsEOT(c); }

// Where a title taken from the paragraph's text from offset ends: at the next segment start or
// the paragraph's break, white space at its end left out.
std::uint64_t takenTitleEnd(const AttributedString& paragraph, std::uint64_t from) {
    // White space is trimmed last, because cutting at a segment start can expose spaces before it.
    // For five letters, two spaces and a break, read from 0 with no segment start inside, the end
    // moves from 8 to 7 to 5. An end equal to from means there is no title to take.
    std::uint64_t end = paragraph.length();
    while (end > from && endsParagraph(paragraph.unitAtIndex(end - 1))) --end;
    TQSegmentType type = TQSegmentType::None;
    end = std::min(end, scanForNextSegmentTypeFromOffset(paragraph, from, 3, type, false));
    while (end > from && TQUDBIsWhitespace(paragraph.unitAtIndex(end - 1))) --end;
    return end;
}

}  // namespace

// Answers null for a null argument, for a style of another class and for a value that is not a
// character style; the paragraph builder then leaves the characters' styles alone.
ObjectRef TQAssociatedCharacterStyleOfParagraphStyle(const Object* paragraphStyle) {
    const auto* style = dynamic_cast<const TQParagraphStyle*>(paragraphStyle);
    if (!style) return nullptr;
    ObjectRef held = style->attributeForKey(xml_x_associated_character_style);
    if (const auto* optional = objectCast<const TQOptional>(held.get())) held = optional->object();
    return dynamic_cast<const TQCharacterStyle*>(held.get()) ? held : nullptr;
}

Ref<const TQAutotitle> firstStructureAutotitleInRange(const AttributedString& s, Range range, Range* autotitleRange) {
    // Set before the search, so that a null result comes with kNotFound.
    if (autotitleRange) *autotitleRange = Range{kNotFound, 0};
    const std::uint64_t end = std::min(range.end(), s.length());
    for (std::uint64_t i = s.indexOfUnit(TQAutotitleCharacter, range.location); i < end;
         i = s.indexOfUnit(TQAutotitleCharacter, i + 1)) {
        Range run = getAutotitleRangeAtOffset(s, i);
        // An autotitle character without a run around it is treated as a run of one, which keeps
        // the step at the end of the loop moving forward.
        if (run.length == 0) run = Range{i, 1};
        const auto* autotitle = s.attributesAtIndex(run.location)->valueForKey<TQAutotitle>(kInlineAutotitleKey);
        // A run that starts before the range is passed over even if it reaches into it, and an
        // autotitle of a flow that is not a structure flow makes no heading.
        if (run.location >= range.location && autotitle && TQAutotitleFlowSpecIsStructure(autotitle->streamSpec())) {
            if (autotitleRange) *autotitleRange = run;
            return Ref<const TQAutotitle>(autotitle);
        }
        // The loop goes on from i + 1, so this skips the rest of the run: for location 4 and
        // length 3, i becomes 6 and the search resumes at 7.
        i = run.end() - 1;
    }
    return nullptr;
}

bool isAutotitleLevelContinuationParagraphAtRange(const AttributedString& s, Range paragraphRange,
                                                  std::int64_t* level) {
    // Only the paragraph's first unit is read; the builder below puts the number on the whole
    // paragraph, so it is found there.
    const std::int64_t found = continuationLevelAt(s, paragraphRange.location);
    if (level) *level = found;
    return found >= 0;
}

Ref<AttributedString> attributedStringByConvertingToAutotitleFlow(const AttributedString& s,
                                                                  const TQAutotitleFlow& flow,
                                                                  const Dictionary& surroundingAttributes) {
    const auto title = makeRef<AttributedString>(s);
    // Comes before the range is measured, so that the end-of-text character gets the title
    // attributes as well.
    appendEOTIfNeeded(*title);
    const Range whole{0, title->length()};
    stripAllAttributesExceptVariationsInRange(*title, whole);
    const Ref<Dictionary> attributes =
        TQAutotitle::titleAttributesWithFormat(flow.regularFormat().get(), surroundingAttributes);
    // Without this, adding the title attributes would overwrite the variations that the strip
    // above left on the text.
    attributes->removeObjectForKey(kCharacterStyleVariationKey);
    title->addAttributesRange(*attributes, whole);
    return title;
}

// Levels come in text order and may repeat. The loop body runs before its test, so an empty range
// still reports the paragraph it stands in.
std::vector<TQAutotitleFlowSpec> collectAutotitleLevelsInRange(const AttributedString& s, Range range) {
    std::vector<TQAutotitleFlowSpec> levels;
    const std::uint64_t length = s.length();
    if (length == 0) return levels;
    // A location at or past the end is pulled back to the last unit, so a caret at the end of the
    // text reports the last paragraph.
    std::uint64_t p = rangeOfParagraphAtOffset(s, std::min(range.location, length - 1)).location;
    do {
        const Range paragraph = rangeOfParagraphAtOffset(s, p);
        if (const auto autotitle = firstStructureAutotitleInRange(s, paragraph, nullptr))
            levels.push_back({autotitle->streamSpec().level, 0});
        if (const std::int64_t level = continuationLevelAt(s, paragraph.location); level >= 0)
            levels.push_back({level, 0});
        p = paragraph.end();
        // A paragraph of length 0 would leave p where it is and repeat the loop forever.
        if (paragraph.length == 0) break;
    } while (p < std::min(range.end(), length));
    return levels;
}

// Looks at both sides of the break. A structure heading must start before it in the same
// paragraph; then text remaining after the range gives a new continuation, while only white space
// or a break gives a new heading. In both cases level is that of the heading.
int autotitleLevelManipulationTypeForParagraphBreakInsertionInRange(const AttributedString& s, Range range,
                                                                    const TQAutotitleSetup* autotitleSetup,
                                                                    std::int64_t* level) {
    if (level) *level = -1;
    const std::uint64_t length = s.length();
    if (length == 0 || range.location >= length || !autotitleSetup || !autotitleSetup->autoIndent())
        return kTQAutotitleLevelNone;
    const Range paragraph = rangeOfParagraphAtOffset(s, range.location);
    // Nothing precedes a break at the paragraph's start; returning here also keeps the length
    // computed below above zero.
    if (range.location <= paragraph.location) return kTQAutotitleLevelNone;
    const auto heading =
        firstStructureAutotitleInRange(s, Range{paragraph.location, range.location - paragraph.location}, nullptr);
    if (!heading) return kTQAutotitleLevelNone;
    if (level) *level = heading->streamSpec().level;
    const std::uint64_t from = std::min(range.end(), length);
    // The range may end in a later paragraph, so the remaining text is sought in the one holding
    // its end. When the range reaches the end of the string the loop does not run and the answer
    // is a new heading.
    const Range last = rangeOfParagraphAtOffset(s, std::min(from, length - 1));
    for (std::uint64_t i = from; i < last.end(); ++i) {
        const char16_t c = s.unitAtIndex(i);
        if (!endsParagraph(c) && !TQUDBIsWhitespace(c)) return kTQAutotitleLevelNewContinuation;
    }
    return kTQAutotitleLevelNewHeading;
}

// Assembles the result in a fixed order: the text ahead of the old autotitle, the new autotitle,
// the old title as ordinary text, then the rest. The offset and selection handed back count from
// the start of the returned paragraph; when the result is null they stay kNotFound and null.
Ref<AttributedString> attributedStringByApplyingAutotitleLevelManipulationType(
    const AttributedString& paragraph, int type, std::int64_t level, const TQAutotitleSetup* autotitleSetup,
    const TQStyleSet* styleSet, Ref<const TQDocumentTextRange>* newSelection, std::uint64_t* autotitleOffset) {
    if (newSelection) *newSelection = nullptr;
    if (autotitleOffset) *autotitleOffset = kNotFound;
    const std::uint64_t n = paragraph.length();
    if (n == 0) return nullptr;

    // The paragraph's kind; a new paragraph after a Return counts as plain.
    const bool asPlain = type == kTQAutotitleLevelNewContinuation || type == kTQAutotitleLevelNewHeading;
    Range oldRun{kNotFound, 0};
    const Ref<const TQAutotitle> old = asPlain ? nullptr : firstStructureAutotitleInRange(paragraph, {0, n}, &oldRun);
    OutlineKind kind = OutlineKind::Plain;
    std::int64_t current = -1;
    if (old) {
        kind = OutlineKind::Heading;
        current = old->streamSpec().level;
    } else if (!asPlain) {
        // Read only when no structure autotitle was found, so a paragraph with both counts as a
        // heading.
        current = continuationLevelAt(paragraph, 0);
        if (current >= 0) kind = OutlineKind::Continuation;
    }
    const std::optional<Outcome> outcome = outcomeFor(type, kind, current, level);
    if (!outcome) return nullptr;
    // Runs again as body text so that the caller also gets that command's selection; the selection
    // code at the end tests type, and the shallower type is not among its cases.
    if (type == kTQAutotitleLevelShallower && outcome->kind == OutlineKind::Plain)
        return attributedStringByApplyingAutotitleLevelManipulationType(
            paragraph, kTQAutotitleLevelBodyText, -1, autotitleSetup, styleSet, newSelection, autotitleOffset);

    // A level without a structure flow has no format to take: the paragraph stays.
    Ref<const TQAutotitleFlow> flow;
    if (outcome->kind != OutlineKind::Plain) {
        if (!validLevel(outcome->level) || !autotitleSetup) return nullptr;
        flow = autotitleSetup->autotitleFlowForSpec({outcome->level, 0});
        if (!flow || !flow->regularFormat()) return nullptr;
    }

    const Ref<const Dictionary> first = paragraph.attributesAtIndex(0);
    // Saved now because the paragraph attributes are removed from the result before the new ones
    // go on.
    const ObjectRef direction = first->objectForKey(xml_direction);
    const Ref<const Dictionary> place = old ? paragraph.attributesAtIndex(oldRun.location) : first;
    // The last unit of a title is its end-of-text character, so a length of 1 is an empty title
    // and 2 is the shortest one with text.
    const bool oldHasTitle = old && old->attributedTitle()->length() >= 2;

    auto result = makeRef<AttributedString>();
    if (old && oldRun.location > 0)
        result->appendAttributedString(*paragraph.attributedSubstringFromRange({0, oldRun.location}));
    // Where the untouched text resumes. It moves on when text is taken into a new title, or that
    // text would appear twice.
    std::uint64_t restStart = old ? oldRun.end() : 0;
    Ref<Dictionary> paragraphAttributes;
    bool resetCharacterStyle = true;
    bool keepOldTitle = false;
    Ref<const AttributedString> newTitle;
    std::uint64_t autotitleAt = kNotFound;
    std::uint64_t autotitleLength = 0;

    switch (outcome->kind) {
    case OutlineKind::Plain:
        paragraphAttributes = paragraphAttributesWith(
            styleSet ? ObjectRef(styleSet->getDefaultParagraphStyle(true)) : nullptr, direction);
        keepOldTitle = oldHasTitle;
        break;
    case OutlineKind::Continuation: {
        // The style to be followed is the one of the level's heading format; the paragraph's own
        // style serves only when the format names none.
        const Object* base = flow->regularFormat()->paragraphAttributes()->rawObjectForKey(xml_paragraph_style);
        if (!base) base = first->rawObjectForKey(xml_paragraph_style);
        paragraphAttributes = paragraphAttributesWith(nextParagraphStyle(base, styleSet), direction);
        // One above the level, as continuationLevelAt expects: level 0 is stored as 1.
        paragraphAttributes->setObjectForKey(Number::withInt(outcome->level + 1), xml_continuation_level);
        keepOldTitle = oldHasTitle;
        break;
    }
    case OutlineKind::Heading: {
        const Ref<const TQAutotitleFormat>& format = flow->regularFormat();
        Ref<AttributedString> title;
        // The title comes from the old autotitle if that has text, else from the paragraph's text
        // up to the next segment start, else it is compiled from an empty string.
        if (format->containsTitleElement()) {
            if (oldHasTitle) {
                title = makeRef<AttributedString>(*old->attributedTitle());
            } else {
                const std::uint64_t from = old ? oldRun.end() : 0;
                const std::uint64_t to = takenTitleEnd(paragraph, from);
                if (to > from) {
                    title = attributedStringByConvertingToAutotitleFlow(
                        *paragraph.attributedSubstringFromRange({from, to - from}), *flow, *place);
                    restStart = to;
                }
            }
        } else {
            // This format has no place for a title, so the old one is kept as ordinary text behind
            // the autotitle instead of being lost.
            keepOldTitle = oldHasTitle;
        }
        if (!title)
            title = TQAutotitle::compileAttributedTitleWithOptionalInitialString(QString(), format.get(), *place);
        const std::uint64_t modelLength = TQAutotitleCalculateStringModelLength(
            *title, format.get(), old ? old->modelStringLength() : TQAutotitle::defaultModelStringLength);
        // The old autotitle's target, comment, tags and identifications are passed on, so they
        // survive a change of level; a new heading starts without them.
        const auto autotitle =
            old ? makeRef<TQAutotitle>(TQAutotitleFlowSpec{outcome->level, 0}, title.get(), old->xRefTargetID(),
                                       old->comment(), old->tags(), old->identification(), old->uniqueIdentification(),
                                       modelLength)
                : makeRef<TQAutotitle>(TQAutotitleFlowSpec{outcome->level, 0}, title.get(), QString(), nullptr, nullptr,
                                       0, QString(), modelLength);
        const Ref<AttributedString> run = autotitle->modelString(*place);
        // Taken before the run is appended, so it is the offset of the run's first unit: 3 when
        // three units precede it.
        autotitleAt = result->length();
        if (run) {
            autotitleLength = run->length();
            result->appendAttributedString(*run);
        }
        newTitle = autotitle->attributedTitle();
        if (format->hasParagraphAttributes()) {
            paragraphAttributes = makeRef<Dictionary>(*format->paragraphAttributesWithDirection(direction));
        } else {
            paragraphAttributes = dictionaryByExtractingParagraphAttributes(*first);
            // The paragraph keeps its own style here, so its characters keep their styles and
            // overrides too.
            resetCharacterStyle = false;
        }
        break;
    }
    }

    // The old title as ordinary text, in the character attributes that follow the old autotitle.
    Range kept{kNotFound, 0};
    if (keepOldTitle) {
        const AttributedString& oldTitle = *old->attributedTitle();
        // Leaves out the end-of-text character: a title of length 6 gives 5 units. keepOldTitle is
        // set only for a length of at least 2, so this is never empty.
        const Range titleText{0, oldTitle.length() - 1};
        // When the autotitle ends the paragraph there is no unit after it, and the first unit's
        // attributes are used.
        const Ref<Dictionary> around = dictionaryByExtractingCharacterAttributes(
            *paragraph.attributesAtIndex(oldRun.end() < n ? oldRun.end() : 0));
        kept = Range{result->length(), titleText.length};
        oldTitle.enumerateAttributesInRange(
            titleText, [&](const AttributedString::Attributes& attributes, Range r, bool&) {
                // Each piece gets its own copy of the surrounding attributes; of the title's own
                // attributes only the variation is carried over.
                auto runAttributes = makeRef<Dictionary>(*around);
                if (const ObjectRef variation = attributes->objectForKey(kCharacterStyleVariationKey))
                    runAttributes->setObjectForKey(variation, kCharacterStyleVariationKey);
                result->appendAttributedString(AttributedString(oldTitle.substringFromRange(r), runAttributes));
            });
    }
    if (restStart < n)
        result->appendAttributedString(*paragraph.attributedSubstringFromRange({restStart, n - restStart}));

    const Range whole{0, result->length()};
    // The pieces come from different places and may differ in their attributes, so the old ones go
    // before one set is added. The continuation number is removed as well, or a heading made from
    // a continuation would still carry it.
    removeParagraphAttributesInRange(*result, whole);
    removeContinuationAttributesInRange(*result, whole);
    // Overrides are removed only when the new paragraph style names a character style to take
    // over; otherwise the characters stay as they are.
    if (resetCharacterStyle)
        if (const ObjectRef characterStyle =
                TQAssociatedCharacterStyleOfParagraphStyle(paragraphAttributes->rawObjectForKey(xml_paragraph_style))) {
            removeCharacterOverridesInRange(*result, whole);
            result->addAttributeValueRange(kCharacterStyleKey, characterStyle, whole);
        }
    result->addAttributesRange(*paragraphAttributes, whole);
    // Taken from the input's first unit and spread over the whole, so the new autotitle and title
    // text match the rest of the paragraph.
    result->addAttributesRange(*dictionaryByExtractingListAttributes(*first, true), whole);
    result->addAttributesRange(*dictionaryByExtractingSectionAttributes(*first), whole);
    result->addAttributesRange(*dictionaryByExtractingPageAttributes(*first), whole);

    if (autotitleOffset && autotitleAt != kNotFound) *autotitleOffset = autotitleAt;
    // Outcomes other than a heading get a caret at 0 only for the three types tested below;
    // others, such as moving a continuation deeper, leave the selection null.
    if (newSelection) {
        const Ref<const TQDocumentPart> main = TQDocumentPart::mainColumnPart();
        if (outcome->kind == OutlineKind::Heading) {
            // With a title element the caret goes inside the title before its end-of-text
            // character, at 5 for a length of 6. Otherwise the kept title text is selected, or,
            // without one, the caret stands right after the autotitle.
            if (flow->regularFormat()->containsTitleElement())
                *newSelection = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
                    main, TQTextLocationRangeMake(newTitle->length() - 1, TQTextLocationMakeAutotitle(autotitleAt, 0)));
            else if (kept.location != kNotFound)
                *newSelection = TQDocumentTextRange::documentTextRangeWithDocumentPartRange(
                    main, TQTextLocationRangeMakeFromNSRange(kept));
            else
                *newSelection = TQDocumentTextRange::documentTextRangeWithDocumentPartFineRange(
                    main, Range{autotitleAt + autotitleLength, 0});
        } else if (type == kTQAutotitleLevelBodyText || type == kTQAutotitleLevelHeadingToBody ||
                   type == kTQAutotitleLevelNewContinuation) {
            *newSelection = TQDocumentTextRange::documentTextRangeWithDocumentPartFineRange(main, Range{0, 0});
        }
    }
    return result;
}

}  // namespace kavrit
