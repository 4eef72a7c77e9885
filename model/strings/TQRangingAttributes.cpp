/*
 * Makes ranging attributes uniform around an edit in one forward walk over paragraphs. The
 * character before the edit seeds the first units, and later units read their own first character.
 * Paragraphs are written as they are met, while sections and page ranges are written once the
 * paragraph that closes them is found, or after the loop if still open. The remaining functions
 * apply a dictionary's ranging attributes to a whole string, swap a key group over a range, and
 * ask the installed layout services for resolved attributes.
 */
#include "model/strings/TQRangingAttributes.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQModelString.h"

#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/unicode/TQUDB.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/StringFormat.h"

namespace kavrit {

namespace {

using Attributes = Ref<const Dictionary>;

// Takes offsets, not a length: 5 and 12 give location 5, length 7. The end must not lie before the
// start, or the unsigned subtraction wraps.
Range spanning(std::uint64_t start, std::uint64_t end) { return Range{start, end - start}; }

bool closesPageRange(char16_t last) { return last == TQPageStyleBreakCharacter || TQUDB_IsEOT(last); }

Attributes paragraphRangingAt(const AttributedString& s, std::uint64_t i) {
    return dictionaryByExtractingParagraphRangingAttributes(*s.attributesAtIndex(i));
}
Attributes sectionRangingAt(const AttributedString& s, std::uint64_t i) {
    return dictionaryByExtractingSectionRangingAttributes(*s.attributesAtIndex(i));
}
Attributes pageRangingAt(const AttributedString& s, std::uint64_t i) {
    return dictionaryByExtractingPageRangingAttributes(*s.attributesAtIndex(i));
}

const TQLayoutServices& layoutServices(const char* function) {
    const TQLayoutServices* services = TQLayoutServices::installed();
    if (!services)
        TQRaise(kInternalInconsistencyException,
                TQFormat(QStringLiteral("%1: no layout services installed"), function));
    return *services;
}

}  // namespace

void fixRangingAttributesInRangeDoPagesAndSectionsStringToMatchStringLocation(AttributedString& s, Range range,
                                                                              bool doPagesAndSections,
                                                                              const AttributedString* stringToMatch,
                                                                              std::uint64_t stringLocation) {
    TQRaiseIfRangeOutsideString(s, range, "fixRangingAttributesInRange");
    const std::uint64_t length = s.length();
    const AttributedString& reference = stringToMatch ? *stringToMatch : s;
    // Without a reference string the passed location is ignored and the range's own start is used.
    const std::uint64_t seedOffset = stringToMatch ? stringLocation : range.location;

    // Seeds: the ranging attributes in force just before the edit.
    Attributes paragraphAttributes, sectionAttributes, pageAttributes;
    // Just the character before the offset is read, so an offset equal to the reference's length
    // still gives a seed, while offset 0 has nothing before it.
    if (seedOffset > 0 && seedOffset <= reference.length()) {
        const char16_t c = reference.unitAtIndex(seedOffset - 1);
        const bool pageBreak = TQUDB_IsPageStyleBreak(c);
        const bool sectionBreak = !pageBreak && TQUDB_IsSectionBreak(c);
        // A break means the next character starts a new paragraph, which must not inherit. Without
        // doPagesAndSections, page and section breaks count here only if the paragraph test
        // accepts them.
        if (!(doPagesAndSections && (pageBreak || sectionBreak)) && !TQUDBCharacterIsParagraphBreak(c))
            paragraphAttributes = paragraphRangingAt(reference, seedOffset - 1);
        // What is inherited depends on the break. After a page break neither attribute set is
        // seeded; after a section break the page range goes on, so only the page set is; after any
        // other character both are.
        if (doPagesAndSections && !pageBreak) {
            pageAttributes = pageRangingAt(reference, seedOffset - 1);
            if (!sectionBreak) sectionAttributes = sectionRangingAt(reference, seedOffset - 1);
        }
    }

    const AttributedString& text = s;
    const std::uint64_t rangeEnd = range.end();
    std::uint64_t position = range.location;
    // Both units are written from the start of the range, not from their true start: the text
    // before it is left as it is.
    std::uint64_t pageStart = position;
    std::uint64_t sectionStart = position;
    bool walked = false;
    bool closedPage = false;
    bool closedSection = false;
    while (position < length) {
        char16_t last = 0;
        const std::uint64_t end = findParagraphEnd(text, position, &last);
        // The seed serves only the first paragraph. With an edit at 5 inside a paragraph spanning
        // 0 to 10, 5 to 10 takes the attributes of character 4, and the next paragraph reads its
        // own at 10.
        if (walked || !paragraphAttributes) paragraphAttributes = paragraphRangingAt(s, position);
        if (doPagesAndSections) {
            // Null marks a unit that has just begun. A new page range also begins a section, so
            // both are read at the same offset; the section alone is missing after a section
            // break.
            if (!pageAttributes) {
                pageAttributes = pageRangingAt(s, pageStart);
                sectionAttributes = sectionRangingAt(s, pageStart);
            } else if (!sectionAttributes) {
                sectionAttributes = sectionRangingAt(s, sectionStart);
            }
        }
        matchParagraphRangingAttributesWithDictRange(s, *paragraphAttributes, spanning(position, end));
        closedPage = closedSection = false;
        if (doPagesAndSections) {
            // A page range's end closes its section too, so both are written and both starts move
            // on together.
            if (closesPageRange(last)) {
                matchPageRangingAttributesWithDictRange(s, *pageAttributes, spanning(pageStart, end));
                matchSectionRangingAttributesWithDictRange(s, *sectionAttributes, spanning(sectionStart, end));
                pageStart = sectionStart = end;
                pageAttributes.reset();
                sectionAttributes.reset();
                closedPage = closedSection = true;
            } else if (last == TQSectionBreakCharacter) {
                matchSectionRangingAttributesWithDictRange(s, *sectionAttributes, spanning(sectionStart, end));
                sectionStart = end;
                sectionAttributes.reset();
                closedSection = true;
            }
        }
        walked = true;
        position = end;
        // The comparison is strict so that the paragraph starting at the range's end is walked as
        // well. With range 0 to 10 and paragraphs ending at 10 and 18, the walk goes on past 10
        // and stops at 18.
        if (end > rangeEnd) break;
    }

    // Nothing is walked when the range starts at the string's end, and the attribute sets may then
    // be null, so the code below must not be reached.
    if (!doPagesAndSections || !walked) return;
    const std::uint64_t lastEnd = position;
    if (!closedPage) {
        matchPageRangingAttributesWithDictRange(s, *pageAttributes, spanning(pageStart, lastEnd));
        // The rest of the page range is rewritten only if its next character differs. When it is
        // equal, the remainder is left alone, which relies on it already holding one value.
        if (lastEnd < length && !pageRangingAt(s, lastEnd)->isEqual(*pageAttributes))
            matchPageRangingAttributesWithDictRange(s, *pageAttributes,
                                                    spanning(lastEnd, findPageRangeEnd(text, lastEnd)));
    }
    // After a section break the page range can still be open while its section is already written
    // and its attributes reset, so there is nothing left to carry on.
    if (!closedPage && !closedSection) {
        matchSectionRangingAttributesWithDictRange(s, *sectionAttributes, spanning(sectionStart, lastEnd));
        if (lastEnd < length && !sectionRangingAt(s, lastEnd)->isEqual(*sectionAttributes))
            matchSectionRangingAttributesWithDictRange(s, *sectionAttributes,
                                                       spanning(lastEnd, findSectionEnd(text, lastEnd)));
    }
}

void fixRangingAttributesInRangeDoPagesAndSections(AttributedString& s, Range range, bool doPagesAndSections) {
    fixRangingAttributesInRangeDoPagesAndSectionsStringToMatchStringLocation(s, range, doPagesAndSections, nullptr,
                                                                             range.location);
}

void matchRangingAttributesWithDict(AttributedString& s, const Dictionary& attributes) {
    const Range all{0, s.length()};
    // Each call gets only the keys extracted for its own kind, so other attributes in the
    // dictionary are not passed on.
    matchParagraphRangingAttributesWithDictRange(s, *dictionaryByExtractingParagraphRangingAttributes(attributes), all);
    matchSectionRangingAttributesWithDictRange(s, *dictionaryByExtractingSectionRangingAttributes(attributes), all);
    matchPageRangingAttributesWithDictRange(s, *dictionaryByExtractingPageRangingAttributes(attributes), all);
}

void replaceAttributesFromGroupWithAttributesRange(AttributedString& s, const TQAttributeKeyGroup& group,
                                                   const Dictionary& attributes, Range range) {
    // Removal comes first because adding replaces only the keys the dictionary holds; a group key
    // absent from it would otherwise keep its old value. Keys outside the group are added too.
    s.removeAttributesRange(group, range);
    s.addAttributesRange(attributes, range);
}

Ref<const TQEffectiveSectionAttributes> effectiveSectionAttributesAt(const AttributedString& s, std::uint64_t offset) {
    const TQLayoutServices& services = layoutServices("effectiveSectionAttributesAt");
    return services.makeEffectiveSectionAttributes(*s.attributesAtIndex(offset));
}

Ref<const TQEffectivePageAttributes> effectivePageAttributesAt(const AttributedString& s, std::uint64_t offset) {
    const TQLayoutServices& services = layoutServices("effectivePageAttributesAt");
    return services.makeEffectivePageAttributes(*s.attributesAtIndex(offset));
}

}  // namespace kavrit
