#pragma once
// Lists in model text. A paragraph is in a list exactly when it carries "listLevel" (1 to 9); it
// also carries its list style and, per level, an override of the level's attributes and a start
// number. All of these are paragraph attributes, uniform over a paragraph.
//
// Reading (the bounds of a list, the effective attributes of a level at an offset, what a
// paragraph joining a list takes from its neighbours) and changing (level steps, list style,
// overrides, single list attributes), the changes recording tracked changes for a change author;
// no undo is recorded here. Time stamps are seconds since 1 January 2001 00:00:00 UTC. Offsets
// and ranges outside the string raise kRangeException. The paragraph walks read the character
// database (TQUDB_Initialize must have run).

#include "model/content/TQChangeAuthor.h"

#include "model/styles/TQListLevel.h"
#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQListStyle.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

// ---- Reading

// The range grown to the whole list stretches it touches, then to whole paragraphs (the
// end-of-text character left out); {kNotFound, 0} when it holds no list paragraph.
Range extendRangeToListBounds(const AttributedString& s, Range range);
// The effective attributes of the list level at the offset (null outside a list); the paragraph's
// direction and the level's start number (1 when it has none) when asked for.
Ref<const TQListLevelAttributes> listLevelAttributesAt(const AttributedString& s, std::uint64_t offset, bool* isRTL,
                                                       std::int64_t* startAtIndex);
const TQListLevel* listLevelAt(const AttributedString& s, std::uint64_t offset);
// The nine levels' effective attributes; empty when the offset has no list style.
std::vector<Ref<const TQListLevelAttributes>> resolvedListAttributesAt(const AttributedString& s, std::uint64_t offset);
// The list attributes a paragraph joining a list at the range takes: those of the list paragraph
// before the range, else of the one at its end (never the end-of-text character), else just the
// default list style.
Ref<Dictionary> listAttributesAroundRange(const AttributedString& s, Range range,
                                          const Ref<const TQListStyle>& defaultListStyle);

// ---- Changing

enum TQListAttributeOperation : std::int32_t {
    kTQListSetLevelOverride = 0,
    kTQListSetAttribute = 1,
    kTQListReplaceAttributes = 2,
    kTQListSetStyle = 3,
};

// Raises (positive step), lowers (negative) or, with step 0, ends the list level of each paragraph
// in the range. A paragraph entering a list takes the list attributes of the list paragraph before
// it, else after it, else defaultListAttributes; one leaving a list loses all its list keys.
void changeListLevelInRange(AttributedString& s, Range range, std::int64_t step,
                            const Dictionary& defaultListAttributes, const Ref<const TQChangeAuthor>& changeAuthor,
                            double timeStamp);
// Code 0: the override is added to the one the paragraphs hold under the key. Only text in a list
// changes, except that code 3 also makes plain paragraphs level-1 list paragraphs.
void setListOverride(AttributedString& s, const Ref<const TQListLevelAttributesOverride>& override,
                     const QString& overrideKey, Range range, const Ref<const TQChangeAuthor>& changeAuthor,
                     double timeStamp);
void setListAttribute(AttributedString& s, const ObjectRef& value, const QString& key, Range range,
                      const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);
// The style and the level overrides are replaced by the dictionary; levels and start numbers not
// in it stay.
void replaceListAttributes(AttributedString& s, const Dictionary& attributes, Range range,
                           const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);
void setListStyle(AttributedString& s, const Ref<const TQListStyle>& listStyle, Range range,
                  const Ref<const TQChangeAuthor>& changeAuthor, double timeStamp);
void listAttributesBottleneck(AttributedString& s, TQListAttributeOperation operation, const ObjectRef& object,
                              const ObjectRef& andObject, Range range, const Ref<const TQChangeAuthor>& changeAuthor,
                              double timeStamp);

void flatSetListOverride(AttributedString& s, const Ref<const TQListLevelAttributesOverride>& override,
                         const QString& overrideKey, const Dictionary& attributes, Range range);
void flatReplaceListAttributesInRangeWithAttributes(AttributedString& s, Range range, const Dictionary& attributes);
void flatSetListStyle(AttributedString& s, const Ref<const TQListStyle>& listStyle, Range range);
// Every part of the range in a list takes the list style.
void ensureListStyleInRange(AttributedString& s, Range range, const Ref<const TQListStyle>& defaultListStyle);

}  // namespace kavrit
