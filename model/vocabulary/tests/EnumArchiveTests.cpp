// Enumeration values through the real archive writer and reader.

#include "model/vocabulary/TQEncoding.h"
#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/tests/EnumTestsSupport.h"

#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/xml/TQXMLDictionaryBuilder.h"
#include "base/xml/TQXMLNSArrayBuilder.h"

#include <gtest/gtest.h>

namespace kavrit {

// Identity is checked by pointer: reading has to give back the very instance that was written, and
// an equal copy would fail.
TEST(EnumArchive, ValuesReadBackAsTheSharedInstances) {
    // The whole encoding table goes in as an array, so each of its entries makes the trip; the
    // other four classes send one value each.
    std::vector<ObjectRef> encodings;
    for (const TQEncoding* e : TQEncoding::allInstances()) encodings.push_back(ObjectRef(e));
    const Dictionary root{
        {QStringLiteral("alignment"), ObjectRef(TQParagraphAlignment::alignmentWithValue(3))},
        {QStringLiteral("marker"), ObjectRef(TQMarkerType::anyMarkerType())},
        {QStringLiteral("notation"), ObjectRef(TQNumericNotationType::numericNotationTypeWithValue(24))},
        {QStringLiteral("unit"), ObjectRef(TQMeasureUnit::measureUnitWithValue(TQMeasureUnit::kInches))},
        {QStringLiteral("encodings"), makeRef<Array>(encodings)},
    };
    const Ref<FileWrapper> package = TQXMLArchiver::archivedFileWrapperWithRootObject(root);
    const QByteArray xml = package->fileWrappers().at(QStringLiteral("main.xml"))->regularFileContents();
    // A value is written as an element named after its dictionary key, with the word in a value
    // attribute: alignment 3 becomes 'justify'. Array items have no key and are named element.
    EXPECT_TRUE(xml.contains("<alignment value='justify'/>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<marker value='any'/>"));
    EXPECT_TRUE(xml.contains("<element value='Auto-Detect'/>"));

    // These elements carry a word but no class name, so each key of root needs the builder of its
    // own class here.
    const Ref<TQXMLObjectBuilding> builder = TQXMLDictionaryBuilder::builderWithElementBuilders({
        {QStringLiteral("alignment"), TQParagraphAlignment::xmlBuilder()},
        {QStringLiteral("marker"), TQMarkerType::xmlBuilder()},
        {QStringLiteral("notation"), TQNumericNotationType::xmlBuilder()},
        {QStringLiteral("unit"), TQMeasureUnit::xmlBuilder()},
        {QStringLiteral("encodings"), TQXMLNSArrayBuilder::builderWithElementBuilder(TQEncoding::xmlBuilder())},
    });
    const ObjectRef read =
        TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(package, builder, nullptr);
    const auto* dictionary = objectCast<const Dictionary>(read.get());
    ASSERT_NE(dictionary, nullptr);
    // The array is skipped because it is a container built while reading; its items are compared
    // one by one below.
    for (const auto& [key, value] : root) {
        if (key == QStringLiteral("encodings")) continue;
        EXPECT_EQ(dictionary->rawObjectForKey(key), value.get()) << key.toStdString();
    }
    const auto* array = dictionary->valueForKey<Array>(QStringLiteral("encodings"));
    ASSERT_NE(array, nullptr);
    // This must stop the test on a mismatch, or the loop below could index past the end of the
    // array that was read.
    ASSERT_EQ(array->count(), encodings.size());
    for (std::size_t i = 0; i < encodings.size(); ++i) EXPECT_EQ(array->objectAtIndex(i), encodings[i]) << i;
}

}  // namespace kavrit
