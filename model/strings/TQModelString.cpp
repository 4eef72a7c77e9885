/*
 * Builds new model strings, finds where paragraphs, sections, page ranges and lists end, and
 * removes or repairs groups of attributes. The repair keeps one rule: paragraph, section and page
 * attributes change only behind the matching break character. rangingRepairAt looks at the
 * characters on both sides of an offset and works out what the rule asks for, without touching the
 * string. fixRangingAttributesAtPossibleBreakCharacters carries that out, mostly through the match
 * functions, which remove a group before adding the new values; rangingAttributesRepairEndAt only
 * reports how far the change would reach.
 */
#include "model/strings/TQModelString.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQModelCharacterSetAdditions.h"

#include "base/TQAttributedStringAdditions.h"
#include "base/TQSpecialStrings.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/StringFormat.h"

#include <algorithm>
#include <initializer_list>

namespace kavrit {

namespace {

// The key of the recorded change is joined to the group so that removing the attributes removes
// the record with them. The group is built on first use and shared from then on.
const TQAttributeKeyGroup& characterKeysWithChange() {
    static const TQAttributeKeyGroup keys =
        TQAttributeKeyGroupJoining({allCharacterAttributeKeys(), {kCharacterAttributesChange}});
    return keys;
}

const TQAttributeKeyGroup& paragraphKeysWithChange() {
    static const TQAttributeKeyGroup keys =
        TQAttributeKeyGroupJoining({allParagraphAttributeKeys(), {kParagraphAttributesChange}});
    return keys;
}

// Both groups are built on the first call, whichever is asked for. The one without the level
// serves callers that clear the list attributes but want the text to keep its place in the list.
const TQAttributeKeyGroup& listKeys(bool withLevel) {
    static const TQAttributeKeyGroup withLevelKeys =
        TQAttributeKeyGroupJoining({allListAttributeKeys(true), {kListAttributesChange}});
    static const TQAttributeKeyGroup withoutLevelKeys =
        TQAttributeKeyGroupJoining({allListAttributeKeys(false), {kListAttributesChange}});
    return withLevel ? withLevelKeys : withoutLevelKeys;
}

Range wholeString(const AttributedString& s) { return Range{0, s.length()}; }

}  // namespace

void TQRaiseIfRangeOutsideString(const AttributedString& s, Range range, const char* function) {
    // Compares without adding location and length, because that sum can wrap around. For a string
    // of length 10, location 4 with length 2^64 - 1 would add up to 3 and pass; here the length is
    // compared with 6 and raises. An empty range at the very end is allowed.
    if (range.location > s.length() || range.length > s.length() - range.location)
        TQRaise(kRangeException, TQFormat(QStringLiteral("%1: range %2 out of bounds; string length %3"),
                                          QString::fromLatin1(function), StringFromRange(range), s.length()));
}

// ---- Plain text

namespace {

// These overloads give QString and AttributedString the same two operations, so the search
// templates below are written once for both.
std::uint64_t textLength(const QString& text) { return static_cast<std::uint64_t>(text.size()); }
std::uint64_t textLength(const AttributedString& text) { return text.length(); }
char16_t textUnit(const QString& text, std::uint64_t i) { return text.at(static_cast<qsizetype>(i)).unicode(); }
char16_t textUnit(const AttributedString& text, std::uint64_t i) { return text.unitAtIndex(i); }

template <class Text>
std::uint64_t paragraphEnd(const Text& text, std::uint64_t offset, char16_t* lastCharacter) {
    // The answer is the offset just behind the break: in a text of 5 units with a break at index
    // 2, offset 0 gives 3 and offset 3 gives 5. An offset at or past the end gives the length.
    const std::uint64_t length = textLength(text);
    for (std::uint64_t i = offset; i < length; ++i) {
        const char16_t c = textUnit(text, i);
        if (TQUDBCharacterIsParagraphBreak(c)) {
            if (lastCharacter) *lastCharacter = c;
            return i + 1;
        }
    }
    // A paragraph that runs to the end without a break is reported as if the end-of-text character
    // closed it, so the caller gets a value either way.
    if (lastCharacter) *lastCharacter = TQEndOfTextCharacter;
    return length;
}

template <class Text>
std::uint64_t sectionEnd(const Text& text, std::uint64_t offset) {
    const TQCharacterSet& breaks = sectionBreaksCharacterSet();
    const std::uint64_t length = textLength(text);
    // The break belongs to the section it ends, hence i + 1; without a break the section runs to
    // the end of the text.
    for (std::uint64_t i = offset; i < length; ++i)
        if (breaks.contains(textUnit(text, i))) return i + 1;
    return length;
}

template <class Text>
std::uint64_t pageRangeEnd(const Text& text, std::uint64_t offset) {
    const std::uint64_t length = textLength(text);
    // Only the page style break ends a page range; other section or paragraph breaks are passed
    // over.
    for (std::uint64_t i = offset; i < length; ++i)
        if (textUnit(text, i) == TQPageStyleBreakCharacter) return i + 1;
    return length;
}

}  // namespace

std::uint64_t findParagraphEnd(const QString& text, std::uint64_t offset, char16_t* lastCharacter) {
    return paragraphEnd(text, offset, lastCharacter);
}
std::uint64_t findParagraphEnd(const AttributedString& text, std::uint64_t offset, char16_t* lastCharacter) {
    return paragraphEnd(text, offset, lastCharacter);
}
std::uint64_t findSectionEnd(const QString& text, std::uint64_t offset) { return sectionEnd(text, offset); }
std::uint64_t findSectionEnd(const AttributedString& text, std::uint64_t offset) { return sectionEnd(text, offset); }
std::uint64_t findPageRangeEnd(const QString& text, std::uint64_t offset) { return pageRangeEnd(text, offset); }
std::uint64_t findPageRangeEnd(const AttributedString& text, std::uint64_t offset) {
    return pageRangeEnd(text, offset);
}

// The test for emptiness must come first, since back() needs at least one character.
bool hasEOT(const QString& text) { return !text.isEmpty() && TQUDB_IsEOT(text.back().unicode()); }
bool hasEOT(const AttributedString& text) {
    return text.length() > 0 && TQUDB_IsEOT(text.unitAtIndex(text.length() - 1));
}

// ---- New model strings

Ref<AttributedString> kavritAttributedStringWithPlainStringDefaultStyles(const QString& plainString,
                                                                         const TQDefaultStringStyles& styles,
                                                                         const TQParagraphDirection* direction,
                                                                         const TQTextLanguage* textLanguage,
                                                                         const TQNewTextAttributeOptions& options) {
    Ref<const Dictionary> attributes =
        kavritStringAttributesWithDefaultStyles(styles, direction, textLanguage, options);
    // One dictionary covers the whole text, its end-of-text character included, so the new string
    // starts out as a single run.
    return AttributedString::make(stringByAppendingEOT(plainString), attributes);
}

Ref<AttributedString> kavritAttributedStringWithPlainStringDefaultStyles(const QString& plainString,
                                                                         const TQDefaultStringStyles& styles,
                                                                         const TQParagraphDirection* direction,
                                                                         const TQTextLanguage* textLanguage,
                                                                         bool pageAndSection, bool paragraph) {
    return kavritAttributedStringWithPlainStringDefaultStyles(
        plainString, styles, direction, textLanguage, {.pageAndSection = pageAndSection, .paragraph = paragraph});
}

Ref<AttributedString> emptyKavritAttributedStringWithCharacterStyleParagraphStyleDirection(
    const ObjectRef& characterStyle, const ObjectRef& paragraphStyle, const TQParagraphDirection* direction) {
    auto attributes = Dictionary::make();
    attributes->setObjectForKey(paragraphStyle, xml_paragraph_style);
    attributes->setObjectForKey(ObjectRef(direction), xml_direction);
    attributes->setObjectForKey(characterStyle, kCharacterStyleKey);
    // Attributes need a character to sit on; the end-of-text string provides it, so even an empty
    // text remembers its styles and direction.
    return AttributedString::make(eotString(), Ref<const Dictionary>(attributes));
}

Range rangeOfInsertionAtOffset(const AttributedString& s, std::uint64_t offset) {
    Range range;
    // The longest range joins neighbouring runs that share the insertion but differ in other
    // attributes. Where there is no insertion, the answer is the stretch without one rather than
    // an empty range, so callers must check the attribute themselves. The offset must be that of a
    // character.
    s.attributeAtIndexLongestEffectiveRangeInRange(kCharacterInsertionKey, offset, &range, wholeString(s));
    return range;
}

Range rangeOfDeletionAtOffset(const AttributedString& s, std::uint64_t offset) {
    Range range;
    // Works as for insertions: outside a deletion this is the stretch of text that has none.
    s.attributeAtIndexLongestEffectiveRangeInRange(kCharacterDeletionKey, offset, &range, wholeString(s));
    return range;
}

std::uint64_t findListEndOrStart(const AttributedString& s, std::uint64_t offset, bool* isListEnd) {
    if (isListEnd) *isListEnd = false;
    const std::uint64_t length = s.length();
    // Nothing can be looked up at or past the end, so the offset comes back unchanged and
    // isListEnd stays false.
    if (offset >= length) return offset;
    Range run;
    // Outside a list, the end of the stretch without a level is where the next list starts, or the
    // end of the text.
    if (!s.attributeAtIndexLongestEffectiveRangeInRange(kListLevel, offset, &run, wholeString(s))) return run.end();
    // Inside a list, runs are crossed as long as they have a level, whatever its value. With level
    // 1 on 0-4, level 2 on 4-9 and none on 9-12, offset 2 goes to 4, then to 9, and answers 9 as a
    // list end; offset 10 answers 12 as no list end.
    std::uint64_t pos = offset;
    while (pos < length && s.attributeAtIndex(kListLevel, pos, &run)) pos = run.end();
    if (isListEnd) *isListEnd = true;
    return pos;
}

// ---- Removal

void removeCharacterAttributesInRange(AttributedString& s, Range range) {
    // The whole group goes, recorded change included; removeCharacterOverridesInRange takes only
    // the override keys.
    s.removeAttributesRange(characterKeysWithChange(), range);
}
void removeCharacterOverridesInRange(AttributedString& s, Range range) {
    s.removeAttributesRange(allCharacterOverrideKeys(), range);
}
void removeCharacterOverrides(AttributedString& s) { removeCharacterOverridesInRange(s, wholeString(s)); }

void removeParagraphAttributesInRange(AttributedString& s, Range range) {
    s.removeAttributesRange(paragraphKeysWithChange(), range);
}
void removeParagraphAttributes(AttributedString& s) { removeParagraphAttributesInRange(s, wholeString(s)); }

void removeParagraphOverridesInRange(AttributedString& s, Range range) {
    s.removeAttributesRange(allParagraphOverrideKeys(), range);
}
void removeParagraphOverrides(AttributedString& s) { removeParagraphOverridesInRange(s, wholeString(s)); }

void removeContinuationAttributesInRange(AttributedString& s, Range range) {
    s.removeAttributesRange(allContinuationAttributeKeys(), range);
}
void removeContinuationAttributes(AttributedString& s) { removeContinuationAttributesInRange(s, wholeString(s)); }

void removeListAttributesInRangeRemoveLevel(AttributedString& s, Range range, bool removeLevel) {
    // Passing false selects the group without the level, so findListEndOrStart still counts the
    // text as part of a list.
    s.removeAttributesRange(listKeys(removeLevel), range);
}

void removeSectionAttributesInRange(AttributedString& s, Range range) {
    s.removeAttributesRange(sectionRangingAttributeKeys(), range);
}

void removePageAttributesInRange(AttributedString& s, Range range) {
    s.removeAttributesRange(pageRangingAttributeKeys(), range);
}

void removePageOverrides(AttributedString& s) { s.removeAttributesRange(allPageOverrideKeys(), wholeString(s)); }

void removeInlineAttributesInRange(AttributedString& s, Range range) {
    s.removeAttributesRange(allInlineAttributes(), range);
}

void stripAllAttributesExceptVariationsInRange(AttributedString& s, Range range) {
    mapAttributesInRange(s, range, [](const Dictionary& attributes, Range) -> Ref<const Dictionary> {
        const Object* variation = attributes.rawObjectForKey(kCharacterStyleVariationKey);
        // A run that holds nothing but the variation is already in its final state; the null
        // answer leaves it as it is.
        if (variation && attributes.count() == 1) return {};
        // Starts from an empty dictionary and carries over the one key, so {variation, x} becomes
        // {variation}, and a run without a variation loses all its attributes.
        auto kept = Dictionary::make();
        if (variation) kept->setObjectForKey(ObjectRef(variation), kCharacterStyleVariationKey);
        return kept;
    });
}

void matchParagraphRangingAttributesWithDictRange(AttributedString& s, const Dictionary& attributes, Range range) {
    // Removal has to come first: adding only overwrites the keys it is given, so a key the run has
    // and the new attributes lack would linger. List attributes, level included, and continuation
    // attributes are cleared as well, because they belong to the paragraph too. All of the given
    // attributes are added, so they should hold paragraph-ranging keys only.
    removeParagraphAttributesInRange(s, range);
    removeListAttributesInRangeRemoveLevel(s, range, true);
    removeContinuationAttributesInRange(s, range);
    s.addAttributesRange(attributes, range);
}

void matchSectionRangingAttributesWithDictRange(AttributedString& s, const Dictionary& attributes, Range range) {
    // Cleared before adding, so section keys missing from the given attributes do not survive.
    removeSectionAttributesInRange(s, range);
    s.addAttributesRange(attributes, range);
}

void matchPageRangingAttributesWithDictRange(AttributedString& s, const Dictionary& attributes, Range range) {
    removePageAttributesInRange(s, range);
    s.addAttributesRange(attributes, range);
}

namespace {

// What the repair at offset changes, unit by unit, and where each changed stretch ends.
struct RangingRepair {
    // Ends are offsets into the text, not lengths. A null dictionary means that the unit is left
    // alone.
    std::uint64_t pageEnd = 0, sectionEnd = 0, paragraphEnd = 0;  // offset: nothing to change
    bool removeSectionTag = false;
    Ref<Dictionary> page, section, paragraph;  // the ranging attributes the stretches take
};

// Only reads the text, so the same call serves to predict a repair and to make it. Example: the
// break between "ab" and "cd" is deleted and offset is 2. The character before is "b", no break,
// and the paragraph attributes on both sides differ, so the stretch from 2 to the end of the
// paragraph is to take those of "b".
RangingRepair rangingRepairAt(const AttributedString& s, std::uint64_t offset, std::uint32_t mask) {
    RangingRepair repair;
    repair.pageEnd = repair.sectionEnd = repair.paragraphEnd = offset;
    const std::uint64_t length = s.length();
    // A repair needs a character on each side of the offset; at the start or the end there is
    // nothing to compare.
    if (offset == 0 || offset >= length) return repair;
    const AttributedString& text = s;
    const char16_t before = s.unitAtIndex(offset - 1);
    const AttributedString::Attributes earlierAttributes = s.attributesAtIndex(offset - 1);
    const AttributedString::Attributes hereAttributes = s.attributesAtIndex(offset);

    // Behind a page style break other page attributes are legitimate, so they are compared only
    // when the character before is something else.
    if ((mask & kTQPageRangeBreakMask) && before != TQPageStyleBreakCharacter) {
        auto earlier = dictionaryByExtractingPageRangingAttributes(*earlierAttributes);
        // Only the page-ranging keys are compared, so a difference in, say, character attributes
        // starts no repair.
        if (!earlier->isEqual(*dictionaryByExtractingPageRangingAttributes(*hereAttributes))) {
            repair.pageEnd = findPageRangeEnd(text, offset);
            repair.page = std::move(earlier);
        }
    }
    if (mask & kTQSectionBreakMask) {
        // A section break allows new attributes but not the same tag on both sides, as happens
        // when a break is inserted into a tagged section. The part behind the break then loses its
        // tag; the part before keeps it. A missing tag needs no repair.
        if (TQUDB_IsSectionBreak(before)) {
            const ObjectRef tag = hereAttributes->objectForKey(kSectionTagKey);
            if (tag && TQObjectsOrNilsEqual(tag, earlierAttributes->objectForKey(kSectionTagKey))) {
                repair.sectionEnd = findSectionEnd(text, offset);
                repair.removeSectionTag = true;
            }
        } else {
            auto earlier = dictionaryByExtractingSectionRangingAttributes(*earlierAttributes);
            // Without a break, offset lies inside the section of the character before it, so the
            // rest of that section takes the earlier attributes.
            if (!earlier->isEqual(*dictionaryByExtractingSectionRangingAttributes(*hereAttributes))) {
                repair.sectionEnd = findSectionEnd(text, offset);
                repair.section = std::move(earlier);
            }
        }
    }
    if ((mask & kTQParagraphBreakMask) && !TQUDBCharacterIsParagraphBreak(before)) {
        auto earlier = dictionaryByExtractingParagraphRangingAttributes(*earlierAttributes);
        if (!earlier->isEqual(*dictionaryByExtractingParagraphRangingAttributes(*hereAttributes))) {
            // The stretch ends behind the next paragraph break, so later paragraphs keep their own
            // attributes.
            repair.paragraphEnd = findParagraphEnd(text, offset);
            repair.paragraph = std::move(earlier);
        }
    }
    return repair;
}

}  // namespace

void fixRangingAttributesAtPossibleBreakCharacters(AttributedString& s, std::uint64_t offset, std::uint32_t mask) {
    // Everything is decided before the first edit, so no change made below can affect the test for
    // another unit. The edits touch attributes only, so the computed ends stay valid throughout.
    const RangingRepair repair = rangingRepairAt(s, offset, mask);
    // Called only for units that need a repair; their end is at least offset + 1, so the range is
    // never empty.
    const auto rangeTo = [&](std::uint64_t end) { return Range{offset, end - offset}; };
    if (repair.page) matchPageRangingAttributesWithDictRange(s, *repair.page, rangeTo(repair.pageEnd));
    if (repair.removeSectionTag) s.removeAttributeRange(kSectionTagKey, rangeTo(repair.sectionEnd));
    if (repair.section) matchSectionRangingAttributesWithDictRange(s, *repair.section, rangeTo(repair.sectionEnd));
    if (repair.paragraph)
        matchParagraphRangingAttributesWithDictRange(s, *repair.paragraph, rangeTo(repair.paragraphEnd));
}

std::uint64_t rangingAttributesRepairEndAt(const AttributedString& s, std::uint64_t offset, std::uint32_t mask) {
    const RangingRepair repair = rangingRepairAt(s, offset, mask);
    // Answers offset itself when nothing needs repair. With offset 10, a page end of 10, a section
    // end of 40 and a paragraph end of 18, the answer is 40. It holds only as long as the text and
    // the mask stay the same.
    return std::max({repair.pageEnd, repair.sectionEnd, repair.paragraphEnd});
}

// ---- Rendering caches

void clearCachesInAttributes(const AttributedString& s) {
    // The text is const and keeps its attributes; only what the table objects have cached is
    // cleared. Runs without a table are skipped by the cast.
    s.enumerateAttributeInRange(kInlineTableKey, wholeString(s), [](const ObjectRef& value, Range, bool&) {
        if (const auto* table = objectCast<const TQTable>(value.get())) table->clearCache(false);
    });
}

// ---- Floating elements

void removeFloatingElementsFromRange(AttributedString& s, Range range) {
    s.removeAttributeRange(kFloatingElementsKey, range);
}

void duplicateFloatingElementsOnRange(AttributedString& s, Range range) {
    // An empty range has no character to read the container from.
    if (range.length == 0) return;
    // Only the container at the start of the range is read, and its one copy is set on all of it,
    // replacing whatever later runs held. Callers should therefore pass a range that lies within a
    // single container.
    const auto container =
        refCast<const TQFloatingElementsContainer>(s.attributeAtIndex(kFloatingElementsKey, range.location));
    if (!container) return;
    Ref<const TQFloatingElementsContainer> copy = container->duplicate();
    // The copy gives this range a container of its own, so it no longer shares one with the text
    // it was copied from. If no copy is made, the old container stays.
    if (copy) s.addAttributeValueRange(kFloatingElementsKey, copy, range);
}

}  // namespace kavrit
