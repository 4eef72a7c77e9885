/*
 * Stores one dictionary of value objects in a single archive, reads it back and compares the
 * result entry by entry with isEqual. The reader is handed a table that names a builder for each
 * key, so that table has to carry the same keys as the stored dictionary. The file wrapper is the
 * only thing passed from the writing half to the reading half.
 */
#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQCellBorder.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"
#include "model/vocabulary/TQOptional.h"

#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/xml/TQXMLDictionaryBuilder.h"

#include <gtest/gtest.h>

namespace kavrit {

// Every value written by the archive writer into one document and read back by the reader.
TEST(ValueObjectArchive, RoundTripThroughTheArchive) {
    // The fractions here are exact in single precision too. That matters for the border width,
    // which comes back through float: 0.75 survives unchanged, while 0.1 would return as a
    // slightly different number.
    const auto values = makeRef<Dictionary>(Dictionary{
        {QStringLiteral("float"), TQFloat::floatWithNumber(12.5)},
        {QStringLiteral("size"), TQAbsorelativeFloat::absorelativeFloatWithValueIsAbsolute(80, false)},
        {QStringLiteral("spacing"), makeRef<TQLineSpacing>(1, 14)},
        {QStringLiteral("background"), makeRef<TQBackgroundColor>(TQColorValue::withRGBA(0.25, 0.5, 1, 1), false)},
        {QStringLiteral("border"),
         TQCellBorder::cellBorderWithBorderTypeWidthColor(1, 0.75, TQColorValue::withWhiteAlpha(0.5))},
        {QStringLiteral("optional"), TQOptional::optionalWithObjectOrNil(TQFloat::floatWithNumber(3))},
        {QStringLiteral("no-object"), TQOptional::optionalWithObjectOrNil(nullptr)},
        {QStringLiteral("features"), TQOpenTypeFeatures::featuresWithValue(0x100082)},
    });
    const auto wrapper = TQXMLArchiver::archivedSingleFileFileWrapperWithRootObject(*values);

    // An optional's builder has to be given the builder of the object inside it, here the one for
    // TQFloat. The entry without an object gets one as well.
    const auto builder = TQXMLDictionaryBuilder::builderWithElementBuilders({
        {QStringLiteral("float"), TQFloat::xmlBuilder()},
        {QStringLiteral("size"), TQAbsorelativeFloat::xmlBuilder()},
        {QStringLiteral("spacing"), TQLineSpacing::xmlBuilder()},
        {QStringLiteral("background"), TQBackgroundColor::xmlBuilder()},
        {QStringLiteral("border"), TQCellBorder::xmlBuilder()},
        {QStringLiteral("optional"), TQOptional::xmlBuilderWithObjectBuilder(TQFloat::xmlBuilder())},
        {QStringLiteral("no-object"), TQOptional::xmlBuilderWithObjectBuilder(TQFloat::xmlBuilder())},
        {QStringLiteral("features"), TQOpenTypeFeatures::xmlBuilder()},
    });
    const ObjectRef read =
        TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(wrapper, builder, nullptr);
    const auto* dictionary = objectCast<const Dictionary>(read.get());
    ASSERT_TRUE(dictionary) << wrapper->regularFileContents().toStdString();
    // Equal counts, together with the lookup of each written key below, rule out both lost and
    // additional entries.
    ASSERT_EQ(dictionary->count(), values->count());
    for (const auto& [key, value] : *values) {
        const Object* back = dictionary->rawObjectForKey(key);
        // A missing key ends the test here, before the pointer is dereferenced in the comparison.
        ASSERT_TRUE(back) << key.toStdString();
        EXPECT_TRUE(value->isEqual(*back)) << key.toStdString() << ": " << wrapper->regularFileContents().toStdString();
    }
}

}  // namespace kavrit
