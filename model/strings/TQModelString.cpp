#include "model/strings/TQModelString.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQModelCharacterSetAdditions.h"

#include "base/TQAttributedStringAdditions.h"
#include "base/TQSpecialStrings.h"
#include "base/unicode/TQUDB.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/StringFormat.h"

#include <initializer_list>

namespace kavrit {

namespace {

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

const TQAttributeKeyGroup& listKeys(bool withLevel) {
    static const TQAttributeKeyGroup withLevelKeys =
        TQAttributeKeyGroupJoining({allListAttributeKeys(true), {kListAttributesChange}});
    static const TQAttributeKeyGroup withoutLevelKeys =
        TQAttributeKeyGroupJoining({allListAttributeKeys(false), {kListAttributesChange}});
    return withLevel ? withLevelKeys : withoutLevelKeys;
}

Range wholeString(const AttributedString& s) { return Range{0, s.length()}; }

char16_t unitAt(const QString& text, std::uint64_t i) { return text.at(static_cast<qsizetype>(i)).unicode(); }

}  // namespace

void TQRaiseIfRangeOutsideString(const AttributedString& s, Range range, const char* function) {
    if (range.location > s.length() || range.length > s.length() - range.location)
        TQRaise(kRangeException, TQFormat(QStringLiteral("%1: range %2 out of bounds; string length %3"),
                                          QString::fromLatin1(function), StringFromRange(range), s.length()));
}

// ---- Plain text

std::uint64_t findParagraphEnd(const QString& text, std::uint64_t offset, char16_t* lastCharacter) {
    const auto length = static_cast<std::uint64_t>(text.size());
    for (std::uint64_t i = offset; i < length; ++i) {
        const char16_t c = unitAt(text, i);
        if (TQUDBCharacterIsParagraphBreak(c)) {
            if (lastCharacter) *lastCharacter = c;
            return i + 1;
        }
    }
    if (lastCharacter) *lastCharacter = TQEndOfTextCharacter;
    return length;
}

std::uint64_t findSectionEnd(const QString& text, std::uint64_t offset) {
    const TQCharacterSet& breaks = sectionBreaksCharacterSet();
    const auto length = static_cast<std::uint64_t>(text.size());
    for (std::uint64_t i = offset; i < length; ++i)
        if (breaks.contains(unitAt(text, i))) return i + 1;
    return length;
}

std::uint64_t findPageRangeEnd(const QString& text, std::uint64_t offset) {
    const auto length = static_cast<std::uint64_t>(text.size());
    for (std::uint64_t i = offset; i < length; ++i)
        if (unitAt(text, i) == TQPageStyleBreakCharacter) return i + 1;
    return length;
}

bool hasEOT(const QString& text) { return !text.isEmpty() && TQUDB_IsEOT(text.back().unicode()); }

// ---- New model strings

Ref<AttributedString> kavritAttributedStringWithPlainStringDefaultStyles(const QString& plainString,
                                                                         const TQDefaultStringStyles& styles,
                                                                         const TQParagraphDirection* direction,
                                                                         const TQTextLanguage* textLanguage,
                                                                         const TQNewTextAttributeOptions& options) {
    Ref<const Dictionary> attributes =
        kavritStringAttributesWithDefaultStyles(styles, direction, textLanguage, options);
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
    return AttributedString::make(eotString(), Ref<const Dictionary>(attributes));
}

Range rangeOfInsertionAtOffset(const AttributedString& s, std::uint64_t offset) {
    Range range;
    s.attributeAtIndexLongestEffectiveRangeInRange(kCharacterInsertionKey, offset, &range, wholeString(s));
    return range;
}

Range rangeOfDeletionAtOffset(const AttributedString& s, std::uint64_t offset) {
    Range range;
    s.attributeAtIndexLongestEffectiveRangeInRange(kCharacterDeletionKey, offset, &range, wholeString(s));
    return range;
}

std::uint64_t findListEndOrStart(const AttributedString& s, std::uint64_t offset, bool* isListEnd) {
    if (isListEnd) *isListEnd = false;
    const std::uint64_t length = s.length();
    if (offset >= length) return offset;
    Range run;
    if (!s.attributeAtIndexLongestEffectiveRangeInRange(kListLevel, offset, &run, wholeString(s))) return run.end();
    std::uint64_t pos = offset;
    while (pos < length && s.attributeAtIndex(kListLevel, pos, &run)) pos = run.end();
    if (isListEnd) *isListEnd = true;
    return pos;
}

// ---- Removal

void removeCharacterAttributesInRange(AttributedString& s, Range range) {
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
        if (variation && attributes.count() == 1) return {};
        auto kept = Dictionary::make();
        if (variation) kept->setObjectForKey(ObjectRef(variation), kCharacterStyleVariationKey);
        return kept;
    });
}

void matchParagraphRangingAttributesWithDictRange(AttributedString& s, const Dictionary& attributes, Range range) {
    removeParagraphAttributesInRange(s, range);
    removeListAttributesInRangeRemoveLevel(s, range, true);
    removeContinuationAttributesInRange(s, range);
    s.addAttributesRange(attributes, range);
}

void matchSectionRangingAttributesWithDictRange(AttributedString& s, const Dictionary& attributes, Range range) {
    removeSectionAttributesInRange(s, range);
    s.addAttributesRange(attributes, range);
}

void matchPageRangingAttributesWithDictRange(AttributedString& s, const Dictionary& attributes, Range range) {
    removePageAttributesInRange(s, range);
    s.addAttributesRange(attributes, range);
}

void fixRangingAttributesAtPossibleBreakCharacters(AttributedString& s, std::uint64_t offset, std::uint32_t mask) {
    const std::uint64_t length = s.length();
    if (offset == 0 || offset >= length) return;
    const QString& text = s.string();
    const char16_t before = unitAt(text, offset - 1);
    const auto rangeTo = [&](std::uint64_t end) { return Range{offset, end - offset}; };

    if ((mask & kTQPageRangeBreakMask) && before != TQPageStyleBreakCharacter) {
        const auto earlier = dictionaryByExtractingPageRangingAttributes(*s.attributesAtIndex(offset - 1));
        const auto here = dictionaryByExtractingPageRangingAttributes(*s.attributesAtIndex(offset));
        if (!earlier->isEqual(*here))
            matchPageRangingAttributesWithDictRange(s, *earlier, rangeTo(findPageRangeEnd(text, offset)));
    }
    if (mask & kTQSectionBreakMask) {
        if (TQUDB_IsSectionBreak(before)) {
            const ObjectRef tag = s.attributeAtIndex(kSectionTagKey, offset);
            if (tag && TQObjectsOrNilsEqual(tag, s.attributeAtIndex(kSectionTagKey, offset - 1)))
                s.removeAttributeRange(kSectionTagKey, rangeTo(findSectionEnd(text, offset)));
        } else {
            const auto earlier = dictionaryByExtractingSectionRangingAttributes(*s.attributesAtIndex(offset - 1));
            const auto here = dictionaryByExtractingSectionRangingAttributes(*s.attributesAtIndex(offset));
            if (!earlier->isEqual(*here))
                matchSectionRangingAttributesWithDictRange(s, *earlier, rangeTo(findSectionEnd(text, offset)));
        }
    }
    if ((mask & kTQParagraphBreakMask) && !TQUDBCharacterIsParagraphBreak(before)) {
        const auto earlier = dictionaryByExtractingParagraphRangingAttributes(*s.attributesAtIndex(offset - 1));
        const auto here = dictionaryByExtractingParagraphRangingAttributes(*s.attributesAtIndex(offset));
        if (!earlier->isEqual(*here))
            matchParagraphRangingAttributesWithDictRange(s, *earlier, rangeTo(findParagraphEnd(text, offset)));
    }
}

// ---- Floating elements

void removeFloatingElementsFromRange(AttributedString& s, Range range) {
    s.removeAttributeRange(kFloatingElementsKey, range);
}

void duplicateFloatingElementsOnRange(AttributedString& s, Range range) {
    if (range.length == 0) return;
    const auto container =
        refCast<const TQFloatingElementsContainer>(s.attributeAtIndex(kFloatingElementsKey, range.location));
    if (!container) return;
    Ref<const TQFloatingElementsContainer> copy = container->duplicate();
    if (copy) s.addAttributeValueRange(kFloatingElementsKey, copy, range);
}

}  // namespace kavrit
