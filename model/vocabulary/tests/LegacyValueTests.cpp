// The typed-stream forms of enumerations and value objects.

#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQCellBorder.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQDocumentInfo.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQVocabularyLegacyClasses.h"

#include "base/archive/TQColorValue.h"

#include "platform/archives/tests/TypedStreamWriter.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using typedstreamtest::TypedStreamWriter;

// The error code must be 0 even when the object is null. A null result in the enumeration cases is
// thus a stream that decoded properly and named no known value, not a decoding error.
ObjectRef decode(const TypedStreamWriter& w) {
    Error error;
    ObjectRef o = TQTypedStreamUnarchiver::unarchiveObjectWithData(w.bytes(), TQVocabularyLegacyClasses(), &error);
    EXPECT_EQ(error.code(), 0) << error.text().toStdString();
    return o;
}

TEST(LegacyValues, EnumerationsGiveTheSharedInstanceOrNothing) {
    struct Case {
        const char* className;
        std::int32_t value;
        const Object* expected;
    };
    // The expected pointers are the shared instances themselves, so decoding must end in the table
    // lookup and not create a new object.
    const Case cases[] = {
        {"TQBool", 1, TQBool::yes()},
        {"TQLineType", 1, TQLineType::lineTypeWithValue(1)},
        // The legacy decoder takes no fallback: no "arabic" for an unknown numeral notation.
        {"TQNumericNotationType", 9999, nullptr},
        // A cell-border type is read as the stroke type: 1 solid, any other none.
        {"TQCellBorderType", 1, TQStrokeType::strokeTypeWithValue(1)},
        {"TQCellBorderType", 2, TQStrokeType::strokeTypeWithValue(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // A new writer for each case, so that every stream holds a single value.
        TypedStreamWriter w;
        w.enumValue(c.className, c.value);
        EXPECT_EQ(decode(w).get(), c.expected);
    }
}

TEST(LegacyValues, SmallValueObjects) {
    TypedStreamWriter features;
    features.beginObject({{"TQOpenTypeFeatures", 0}, {"NSObject", 0}});
    features.I(0x82);
    features.endObject();
    // The stored 0x82 comes back with one more bit set: 0x82 | 0x100000 = 0x100082.
    EXPECT_EQ(refCast<const TQOpenTypeFeatures>(decode(features))->value(), 0x100082u);

    TypedStreamWriter border;
    border.beginObject({{"TQCellBorder", 0}, {"NSObject", 0}});
    // The fields are untagged, so they must be written in the order and with the types the decoder
    // reads: an integer, a float, then the colour.
    border.i(1);
    border.f(0.5f);
    border.rgbColor(0, 0, 1);
    border.endObject();
    const auto b = refCast<const TQCellBorder>(decode(border));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->type(), 1);
    // 0.5 is exact in single precision, so the widened value can be compared with ==. The same
    // goes for 14.5 below.
    EXPECT_EQ(b->width(), 0.5);
    // Only three components were written; the colour read back is opaque, with alpha 1.
    EXPECT_TRUE(b->color()->isEqual(*TQColorValue::withRGBA(0, 0, 1, 1)));

    TypedStreamWriter background;
    background.beginObject({{"TQBackgroundColor", 0}, {"NSObject", 0}});
    background.rgbColor(1, 1, 0);
    // The flag follows the colour, and 0 makes isDrawn() false.
    background.c(0);
    background.endObject();
    const auto bg = refCast<const TQBackgroundColor>(decode(background));
    ASSERT_TRUE(bg);
    EXPECT_FALSE(bg->isDrawn());

    TypedStreamWriter spacing;
    spacing.beginObject({{"TQLineSpacing", 0}, {"NSObject", 0}});
    spacing.i(1);
    spacing.f(14.5f);
    spacing.endObject();
    const auto ls = refCast<const TQLineSpacing>(decode(spacing));
    ASSERT_TRUE(ls);
    EXPECT_EQ(ls->method(), 1);
    EXPECT_EQ(ls->number(), 14.5);
}

TEST(LegacyValues, DocumentInformationPadsAShortVariableList) {
    TypedStreamWriter w;
    w.beginObject({{"TQKavritDocumentInfo", 1}, {"NSObject", 0}});
    w.beginObject({{"NSNull", 0}, {"NSObject", 0}});
    w.endObject();
    // The count is the number of pairs. Two pairs follow, each a key and then its value, the first
    // value being an array of one string.
    w.beginDictionary(2);
    w.string(kDIDocumentVariables);
    w.beginArray(1);
    w.string(QStringLiteral("Title"));
    w.endObject();
    w.string(kDIKeywords);
    w.string(QStringLiteral("old, stored"));
    // This closes the dictionary and the next call the document information itself; the array was
    // closed right after its only string.
    w.endObject();
    w.endObject();
    const auto info = refCast<const TQKavritDocumentInfo>(decode(w));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->variableWithIndex(0), QStringLiteral("Title"));
    // One variable was stored and 20 come back, so 19 were added behind it. The stored one keeps
    // index 0.
    EXPECT_EQ(info->variablesArray()->count(), 20u);
    EXPECT_EQ(info->keywords(), QStringLiteral("old, stored"));
    EXPECT_FALSE(info->templateImage());
}

}  // namespace
}  // namespace kavrit
