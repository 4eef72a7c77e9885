#pragma once
// Which styles, variations or values of one attribute a range of model text uses, looking also
// into the texts of its cross references (their format's styled components), autotitles,
// citations and hyperlinks (texts of one character are not searched), and with digInTables into
// table cells, where those inlines are searched too. Paragraph styles are collected only in the
// receiver and in table cells. Text boxes and notes are not entered.
//
// Results hold each distinct object once (by isEqual), in the order of first occurrence. Nothing
// here changes the string.

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

using TQCollectedObjects = std::vector<ObjectRef>;

// The operations of the collection bottleneck.
enum TQDeepCollectOperation : std::int32_t {
    kTQDeepCollectGenericAttribute = 0,
    kTQDeepCollectCharacterStyles = 1,
    kTQDeepCollectParagraphStyles = 2,
};

// ---- Flat collection over the runs of the range

void collectGenericAttributeInRange(const AttributedString& s, const QString& key, Range range,
                                    TQCollectedObjects& values);
// A run without a style logs and adds nothing unless partialAttributes, which counts a missing
// style or variation as the null object; without it a missing variation is the base variation.
void collectCharacterStylesInRange(const AttributedString& s, Range range, TQCollectedObjects& characterStyles,
                                   TQCollectedObjects& overridenStyles, TQCollectedObjects& variations,
                                   bool partialAttributes);
void collectParagraphStylesInRange(const AttributedString& s, Range range, TQCollectedObjects& paragraphStyles,
                                   TQCollectedObjects& overridenStyles);

// ---- Deep collection

// The results the bottleneck fills: A, B and C of the operation.
struct TQDeepCollectResults {
    TQCollectedObjects* a = nullptr;
    TQCollectedObjects* b = nullptr;
    TQCollectedObjects* c = nullptr;
};
void deepCollectBottleneck(const AttributedString& s, TQDeepCollectOperation operation, const QString& key,
                           const TQDeepCollectResults& results, Range range, bool dig, bool digInTables,
                           bool partialAttributes);

TQCollectedObjects deepCollectGenericAttribute(const AttributedString& s, const QString& key, Range range,
                                               bool digInTables);
TQCollectedObjects deepCollectCharacterStylesInRange(const AttributedString& s, Range range,
                                                     TQCollectedObjects& overridenStyles,
                                                     TQCollectedObjects& variations, bool digInTables,
                                                     bool partialAttributes);
TQCollectedObjects deepCollectParagraphStylesInRange(const AttributedString& s, Range range,
                                                     TQCollectedObjects& overridenStyles, bool digInTables);

}  // namespace kavrit
