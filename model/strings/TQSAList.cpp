/*
 * Reads and changes the list attributes carried by the paragraphs of an attributed string. The
 * list level decides whether text is in a list; the style, the per-level overrides and the start
 * numbers are looked up beside it, an override going before the style's own level. Level steps are
 * made paragraph by paragraph. The other tracked changes go through listAttributesBottleneck,
 * which cuts the range into list and plain stretches, asks change tracking first and then edits,
 * mostly through the flat functions. Those and ensureListStyleInRange call no change tracking
 * themselves.
 */
#include "model/strings/TQSAList.h"

#include "model/strings/TQAttributeExtraction.h"
#include "model/strings/TQModelString.h"
#include "model/strings/TQSATrackChanges.h"
#include "model/strings/TQStringBoundaries.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"

#include <algorithm>

namespace kavrit {

namespace {

// An offset at or past the end reads as "not in a list", so the walks below may test the end of
// the string without a check of their own.
bool hasLevelAt(const AttributedString& s, std::uint64_t offset) {
    return offset < s.length() && s.attributeAtIndex(kListLevel, offset);
}

bool hasLevelAndStyle(const Dictionary& attributes) {
    return attributes.containsKey(kListLevel) && attributes.containsKey(kListStyleKey);
}

// The run over which the whole attribute set holds. The list walks can step by it because the
// level cannot change inside one.
Range runAt(const AttributedString& s, std::uint64_t offset) {
    Range run;
    s.attributesAtIndex(offset, &run);
    return run;
}

// Level 1 is at index 0. The clamp keeps the index within 0 to 8: level 0 gives the key of level
// 1, level 12 that of level 9.
const QString& overrideKeyForLevel(std::int32_t level) {
    return allListLevelOverrideKeys()[static_cast<std::size_t>(std::clamp(level, 1, 9) - 1)];
}

const QString& startKeyForLevel(std::int32_t level) {
    return allListStartAtKeys()[static_cast<std::size_t>(std::clamp(level, 1, 9) - 1)];
}

// An override is resolved against the style, which supplies what it is applied to; without one the
// style's own level is the answer.
Ref<const TQListLevelAttributes> levelAttributes(const Dictionary& attributes, const TQListStyle& style,
                                                 std::int32_t level) {
    if (const auto* override = attributes.valueForKey<TQListLevelAttributesOverride>(overrideKeyForLevel(level)))
        return override->resolveListLevelAttributesWithStyle(style, level);
    return style.listLevelAttributesForLevel(level);
}

}  // namespace

// ---- Reading

Range extendRangeToListBounds(const AttributedString& s, Range range) {
    TQRaiseIfRangeOutsideString(s, range, "extendRangeToListBounds:");
    const std::uint64_t length = s.length();
    // A start in plain text moves forward to the first list text, one inside a list moves back to
    // the list's beginning; the end does the reverse. With a list in 0 to 10 and plain text in 10
    // to 20, the range {12, 3} moves start to 20 and end to 10, which gives the not-found result
    // below.
    std::uint64_t start = range.location, end = range.end();
    if (!hasLevelAt(s, start)) {
        while (start < end && !hasLevelAt(s, start)) start = runAt(s, start).end();
    } else {
        while (start > 0 && hasLevelAt(s, start - 1)) start = runAt(s, start - 1).location;
    }
    // The test is on the character after the range, so a list beginning exactly at the end is
    // taken in: with plain text in 0 to 5 and a list in 5 to 10, {0, 5} gives 5 to 10 before the
    // paragraphs are completed.
    if (!hasLevelAt(s, end)) {
        while (end > range.location) {
            const Range before = runAt(s, end - 1);
            if (hasLevelAt(s, end - 1)) break;
            end = before.location;
        }
    } else {
        while (end < length && hasLevelAt(s, end)) end = runAt(s, end).end();
    }
    if (end <= start) return Range{kNotFound, 0};
    return extendRangeToParagraphBounderies(s, Range{start, end - start}, false);
}

Ref<const TQListLevelAttributes> listLevelAttributesAt(const AttributedString& s, std::uint64_t offset, bool* isRTL,
                                                       std::int64_t* startAtIndex) {
    // Set before the early returns, so the caller has a usable number even for plain text. The
    // direction, too, is written whether or not there is a level.
    if (startAtIndex) *startAtIndex = 1;
    const AttributedString::Attributes attributes = s.attributesAtIndex(offset);
    if (isRTL) {
        const auto* direction = attributes->valueForKey<TQParagraphDirection>(xml_direction);
        *isRTL = direction && direction->isRTL();
    }
    const auto* level = attributes->valueForKey<TQListLevel>(kListLevel);
    if (!level) return nullptr;
    // Read before the style is checked: a paragraph with a level but no style still reports its
    // start number, though the result is null.
    if (startAtIndex)
        if (const auto* start = attributes->valueForKey<Number>(startKeyForLevel(level->value())))
            *startAtIndex = start->intValue();
    const auto* style = attributes->valueForKey<TQListStyle>(kListStyleKey);
    if (!style) return nullptr;
    return levelAttributes(*attributes, *style, level->value());
}

const TQListLevel* listLevelAt(const AttributedString& s, std::uint64_t offset) {
    return s.attributesAtIndex(offset)->valueForKey<TQListLevel>(kListLevel);
}

// Element 0 is level 1. The test is on the style and not on the level, so text that has a style
// but no level gives nine entries as well.
std::vector<Ref<const TQListLevelAttributes>> resolvedListAttributesAt(const AttributedString& s,
                                                                       std::uint64_t offset) {
    std::vector<Ref<const TQListLevelAttributes>> levels;
    const AttributedString::Attributes attributes = s.attributesAtIndex(offset);
    const auto* style = attributes->valueForKey<TQListStyle>(kListStyleKey);
    if (!style) return levels;
    for (std::int32_t level = 1; level <= 9; ++level) levels.push_back(levelAttributes(*attributes, *style, level));
    return levels;
}

Ref<Dictionary> listAttributesAroundRange(const AttributedString& s, Range range,
                                          const Ref<const TQListStyle>& defaultListStyle) {
    TQRaiseIfRangeOutsideString(s, range, "listAttributesAroundRange:defaultListStyle:");
    if (range.location > 0) {
        const AttributedString::Attributes before = s.attributesAtIndex(range.location - 1);
        // Level and style are both required; a neighbour with just one of them is passed over.
        if (hasLevelAndStyle(*before)) return dictionaryByExtractingListAttributes(*before, false);
    }
    // The length test keeps the unsigned subtraction from wrapping on an empty string. With length
    // 10, a range ending at 8 reads the character there, one ending at 9 does not.
    if (s.length() > 0 && range.end() < s.length() - 1) {
        const AttributedString::Attributes after = s.attributesAtIndex(range.end());
        if (hasLevelAndStyle(*after)) return dictionaryByExtractingListAttributes(*after, false);
    }
    auto attributes = Dictionary::make();
    attributes->setObjectForKey(defaultListStyle, kListStyleKey);
    return attributes;
}

// ---- Changing

void changeListLevelInRange(AttributedString& s, Range range, std::int64_t step,
                            const Dictionary& defaultListAttributes, const Ref<const TQChangeAuthor>& changeAuthor,
                            double timeStamp) {
    // Pass a range that begins at a paragraph start: the first piece runs from range.location and
    // is not moved back. The last paragraph is changed up to its end even when the range stops
    // inside it.
    TQRaiseIfRangeOutsideString(s, range, "changeListLevelInRange:step:defaultListAttributes:changeAuthor:timeStamp:");
    for (std::uint64_t offset = range.location; offset < range.end();) {
        // At least one character further each time, so the loop ends even if the paragraph end
        // found is the offset itself.
        const std::uint64_t end = std::max(findParagraphEnd(s, offset), offset + 1);
        const Range paragraph{offset, end - offset};
        offset = end;
        // A copy, because the string is changed below while level still points into these
        // attributes and change tracking needs the old values.
        const Dictionary attributes(*s.attributesAtIndex(paragraph.location));
        const auto* level = attributes.valueForKey<TQListLevel>(kListLevel);
        const TQListLevel* newLevel = nullptr;
        if (step > 0)
            newLevel = level ? level->incrementListLevel() : TQListLevel::lowestLevel();
        else if (step < 0)
            newLevel = level ? level->decrementListLevel() : nullptr;
        // Compares objects, not numbers. It also covers a plain paragraph with step 0 or below,
        // where both are null, and so keeps a step without effect from being recorded as a change.
        if (newLevel == level) continue;
        // Must come before the edits, as it is given the attributes from before the change. When
        // it returns false the paragraph is left as it is.
        if (!doParagraphTrackChangesInRange(s, paragraph, attributes, changeAuthor, timeStamp)) continue;
        if (!newLevel) {
            s.removeAttributesRange(allListAttributeKeys(true), paragraph);
            continue;
        }
        // Paragraphs are handled front to back, so a plain one sees what its predecessor has just
        // been given. When the first of two plain paragraphs takes defaultListAttributes with a
        // style in them, the second copies from the first and both share one list style.
        if (!level) {
            Ref<Dictionary> joined;
            if (paragraph.location > 0) {
                const AttributedString::Attributes before = s.attributesAtIndex(paragraph.location - 1);
                if (before->containsKey(kListStyleKey)) joined = dictionaryByExtractingListAttributes(*before, false);
            }
            if (!joined && paragraph.end() < s.length()) {
                const AttributedString::Attributes after = s.attributesAtIndex(paragraph.end());
                if (after->containsKey(kListStyleKey)) joined = dictionaryByExtractingListAttributes(*after, false);
            }
            s.addAttributesRange(joined ? *joined : defaultListAttributes, paragraph);
        }
        // Set last, so that it wins over a level that came with the joined attributes.
        s.addAttributeValueRange(kListLevel, ObjectRef(newLevel), paragraph);
    }
}

void setListOverride(AttributedString& s, const Ref<const TQListLevelAttributesOverride>& override,
                     const QString& overrideKey, Range range, const Ref<const TQChangeAuthor>& changeAuthor,
                     double timeStamp) {
    listAttributesBottleneck(s, kTQListSetLevelOverride, override, String::with(overrideKey), range, changeAuthor,
                             timeStamp);
}

// A null value removes the key from the list text instead of setting it.
void setListAttribute(AttributedString& s, const ObjectRef& value, const QString& key, Range range,
                      const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp) {
    listAttributesBottleneck(s, kTQListSetAttribute, value, String::with(key), range, changeAuthor, timeStamp);
}

void replaceListAttributes(AttributedString& s, const Dictionary& attributes, Range range,
                           const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp) {
    listAttributesBottleneck(s, kTQListReplaceAttributes, makeRef<Dictionary>(attributes), nullptr, range, changeAuthor,
                             timeStamp);
}

void setListStyle(AttributedString& s, const Ref<const TQListStyle>& listStyle, Range range,
                  const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp) {
    listAttributesBottleneck(s, kTQListSetStyle, listStyle, nullptr, range, changeAuthor, timeStamp);
}

// The key travels as a String in andObject; operations 2 and 3 pass null there and leave it
// unread. The range picks the stretches but does not clip them: the last one may go on past
// range.end(), up to the boundary found.
void listAttributesBottleneck(AttributedString& s, TQListAttributeOperation operation, const ObjectRef& object,
                              const ObjectRef& andObject, Range range, const Ref<const TQChangeAuthor>& changeAuthor,
                              double timeStamp) {
    TQRaiseIfRangeOutsideString(s, range,
                                "listAttributesBottelneckWithOperation:Object:andObject:range:changeAuthor:timeStamp:");
    const auto* keyString = dynamic_cast<const String*>(andObject.get());
    const QString key = keyString ? keyString->string() : QString();
    for (std::uint64_t offset = range.location; offset < range.end() && offset < s.length();) {
        bool inList = false;
        // The boundary is where list text ends or, from plain text, where it starts. The maximum
        // guarantees progress and the minimum below keeps the stretch within the string.
        const std::uint64_t end = std::max(findListEndOrStart(s, offset, &inList), offset + 1);
        const Range stretch{offset, std::min(end, s.length()) - offset};
        offset = end;
        if (!inList && operation != kTQListSetStyle) continue;
        // The first character's attributes stand for the whole stretch, both for change tracking
        // and for merging overrides.
        const Dictionary attributes(*s.attributesAtIndex(stretch.location));
        if (!doListTrackChangesInRange(s, stretch, attributes, changeAuthor, timeStamp)) continue;
        switch (operation) {
        case kTQListSetLevelOverride:
            if (const auto override = refCast<const TQListLevelAttributesOverride>(object))
                flatSetListOverride(s, override, key, attributes, stretch);
            break;
        case kTQListSetAttribute:
            if (object)
                s.addAttributeValueRange(key, object, stretch);
            else
                s.removeAttributeRange(key, stretch);
            break;
        case kTQListReplaceAttributes:
            if (const auto* dictionary = dynamic_cast<const Dictionary*>(object.get()))
                flatReplaceListAttributesInRangeWithAttributes(s, stretch, *dictionary);
            break;
        case kTQListSetStyle: flatSetListStyle(s, refCast<const TQListStyle>(object), stretch); break;
        }
    }
}

// The override is merged with the one held in attributes, and the result is written over the whole
// range. A null merge result means nothing is written and the held override stays.
void flatSetListOverride(AttributedString& s, const Ref<const TQListLevelAttributesOverride>& override,
                         const QString& overrideKey, const Dictionary& attributes, Range range) {
    Ref<const TQListLevelAttributesOverride> value = override;
    if (const auto* held = attributes.valueForKey<TQListLevelAttributesOverride>(overrideKey)) {
        value = held->listLevelAttributeOverrideByAddingOverride(*override);
        if (!value) return;
    }
    s.addAttributeValueRange(overrideKey, value, range);
}

// Style and overrides are removed first because adding alone would leave those the dictionary
// lacks: an override for level 2 would outlive a replacement that brings just a style.
void flatReplaceListAttributesInRangeWithAttributes(AttributedString& s, Range range, const Dictionary& attributes) {
    s.removeAttributeRange(kListStyleKey, range);
    s.removeAttributesRange(allListLevelOverrideKeys(), range);
    s.addAttributesRange(attributes, range);
}

// The first character decides whether the range counts as having a level, so pass a range that is
// all list or all plain. Overrides of all levels are dropped, so the new style shows unmodified.
void flatSetListStyle(AttributedString& s, const Ref<const TQListStyle>& listStyle, Range range) {
    const bool hadLevel = range.length > 0 && s.attributeAtIndex(kListLevel, range.location);
    s.removeAttributesRange(allListLevelOverrideKeys(), range);
    if (listStyle)
        s.addAttributeValueRange(kListStyleKey, listStyle, range);
    else
        s.removeAttributeRange(kListStyleKey, range);
    if (!hadLevel) s.addAttributeValueRange(kListLevel, ObjectRef(TQListLevel::lowestLevel()), range);
}

// A style already present on list text is replaced as well. A null default changes nothing.
void ensureListStyleInRange(AttributedString& s, Range range, const Ref<const TQListStyle>& defaultListStyle) {
    TQRaiseIfRangeOutsideString(s, range, "ensureListStyleInRange:defaultListStyle:");
    if (!defaultListStyle) return;
    // The ranges are gathered first, since setting attributes during the enumeration would change
    // the runs being walked.
    std::vector<Range> listed;
    s.enumerateAttributeInRange(kListLevel, range, [&](const ObjectRef& value, Range r, bool&) {
        if (value) listed.push_back(r);
    });
    for (const Range& r : listed) s.addAttributeValueRange(kListStyleKey, defaultListStyle, r);
}

}  // namespace kavrit
