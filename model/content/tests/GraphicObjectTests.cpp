/*
 * Checks images and text boxes as graphic objects: their size arithmetic, which operations keep an
 * object's runtime identifier, how they sit in a text, and how they are written to and read from
 * XML. Each test makes its objects through two helpers or a factory call, changes one or a few
 * values, and compares with the untouched original. The XML tests share a builder map, first for a
 * full round trip and then for a sparse archive that shows the values used when children are
 * absent.
 */
#include "model/content/TQInlineImage.h"
#include "model/content/TQTextBox.h"

#include "model/content/tests/GraphicsTestSupport.h"
#include "model/styles/tests/PlainTextCoder.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using namespace graphicstest;

// A trailing U+F41D is added to each text, so tests that compare the readable part must cut off
// one character first.
Ref<AttributedString> text(const char* s) { return AttributedString::make(QString::fromUtf8(s) + QChar(0xF41D)); }

Ref<TQInlineImage> image(Size frame = MakeSize(80, 60)) {
    const auto data =
        makeRef<TQImageData>(encoded(picture(8, 6), "png"), QStringLiteral("png"), QStringLiteral("Photo"));
    return TQInlineImage::scalingInlineImage(data, frame, 0);
}

TEST(GraphicObject, BleedBoundsAndFitting) {
    auto object = image(MakeSize(200, 100));
    object->setFrameLineWidth(3);
    EXPECT_EQ(object->bleed(), 0);  // stroke "none"
    EXPECT_EQ(object->boundsWithBleed(), MakeSize(200, 100));
    object->setFrameStrokeType(TQStrokeType::strokeTypeWithValue(1));
    // With a visible stroke the width counts once per dimension, half on either side: 200 + 3 and
    // 100 + 3. Before the stroke type was set, the same width added nothing.
    EXPECT_EQ(object->boundsWithBleed(), MakeSize(203, 103));
    // A zero width removes the bleed, so the cases below deal in plain frame sizes.
    object->setFrameLineWidth(0);

    // The size is scaled by the smaller of the two ratios and never enlarged. For 100 by 300 in
    // 200 by 150 the ratios are 2 and 0.5, giving 50 by 150, while 50 by 40 already fits and
    // stays.
    struct Case {
        Size bounds;
        Size container;
        Size fitted;
    } cases[] = {
        {{200, 100}, {100, 100}, {100, 50}},
        {{100, 300}, {200, 150}, {50, 150}},
        {{50, 40}, {100, 100}, {50, 40}},
    };
    for (const Case& c : cases) {
        object->setBoundsWithBleed(c.bounds);
        object->limitSizeToContainerSize(c.container);
        EXPECT_EQ(object->boundsWithBleed(), c.fitted);
    }
}

TEST(GraphicObject, CopiesKeepTheRuntimeIdentifierDuplicatesDoNot) {
    const auto original = image();
    EXPECT_NE(original->runtimeID(), image()->runtimeID());
    EXPECT_EQ(original->copy()->runtimeID(), original->runtimeID());
    EXPECT_NE(original->duplicate()->runtimeID(), original->runtimeID());
    // Deep equality ignores the runtime identifier, so a duplicate still equals its source.
    EXPECT_TRUE(original->duplicate()->isDeeplyEqual(*original, false));
    // Replacing the image data yields a new identity even when the data is the same, whereas a new
    // cross-reference target keeps the old one.
    EXPECT_NE(original->inlineImageByReplacingImageDataAndAdjusting(original->imageData())->runtimeID(),
              original->runtimeID());
    const auto target = original->indlineImageWithNewXRefTargetID(QStringLiteral("fig-1"));
    EXPECT_EQ(target->runtimeID(), original->runtimeID());
    EXPECT_EQ(target->xRefTargetID(), QStringLiteral("fig-1"));
    EXPECT_EQ(original->xrefTarget(), original.get());
    EXPECT_EQ(original->imageTitle(), QStringLiteral("Photo"));

    // A text box and an image with the same frame values are not deeply equal.
    const auto box = makeRef<TQTextBox>(*text("box"), 2, original->frameValues(), 0);
    EXPECT_FALSE(box->isDeeplyEqual(*original, false));
    EXPECT_FALSE(box->xrefTarget());
}

TEST(GraphicObject, PlacedAsOneObjectCharacter) {
    const auto object = image();
    const auto surroundings =
        makeRef<Dictionary>(Dictionary{{kInlineTableKey, box("table")}, {QStringLiteral("font"), box("f")}});
    // The object becomes a single placeholder character that carries the object itself as an
    // attribute. Surrounding attributes such as the font are passed on, but the inline table is
    // left out.
    const auto run = object->modelString(*surroundings);
    EXPECT_EQ(run->string(), QString(QChar(TQGraphicObjectCharacter)));
    EXPECT_EQ(run->attributeAtIndex(kInlineElementObjectKey, 0).get(), object.get());
    EXPECT_FALSE(run->attributeAtIndex(kInlineTableKey, 0));
    EXPECT_TRUE(run->attributeAtIndex(QStringLiteral("font"), 0));
}

TEST(GraphicObject, TextBoxTexts) {
    const auto box = TQTextBox::textBoxWithText(*text("inside"), MakeSize(100, 50));
    // These are the factory's values. A text box read from XML without a padding child gets 0
    // instead.
    EXPECT_EQ(box->padding(), 2);
    EXPECT_EQ(box->wrapAroundType()->value(), 3);
    const auto replaced = box->textBoxByReplacingText(*text("other"));
    // Replacing the text returns another box with the same runtime identifier and leaves this
    // one's text alone. The chop removes the U+F41D added by the helper.
    EXPECT_EQ(box->text()->string().chopped(1), QStringLiteral("inside"));
    EXPECT_EQ(replaced->runtimeID(), box->runtimeID());
    const auto copy = refCast<TQTextBox>(box->copy());
    // Inserting at the empty range 0, 0 changes only the copy, which shows that a copy has its own
    // mutable text.
    copy->mutableTextString()->replaceCharactersInRangeWithString(MakeRange(0, 0), QStringLiteral(">"));
    EXPECT_EQ(box->text()->string().front(), QLatin1Char('i'));
    EXPECT_FALSE(copy->isDeeplyEqual(*box, false));
}

class GraphicObjectXML : public ::testing::Test {
protected:
    // The keys are both the dictionary keys used for archiving and the element names under the
    // root, so they must match in all three places.
    TQXMLBuilderMap builders() {
        return {{QStringLiteral("image"), TQInlineImage::xmlBuilder()},
                {QStringLiteral("text-box"), TQTextBox::xmlBuilder()}};
    }
    styletest::PlainTextCoderScope coder_;
};

TEST_F(GraphicObjectXML, RoundTrips) {
    auto picture = image();
    picture->setFittingType(TQImageFittingType::crop());
    picture->setOffsetFromOrigin(MakePoint(-3, 4));
    picture->setScaling(MakeSize(2, 0.5));
    // An empty title is not written at all, so it comes back as a null string.
    picture->setImageTitle(QString(""));
    const auto box = TQTextBox::textBoxWithText(*text("in a box"), MakeSize(100, 50));
    const Dictionary root{{QStringLiteral("image"), picture}, {QStringLiteral("text-box"), box}};
    const auto package = archive(root);
    const QByteArray xml = package->fileWrapperNamed(QStringLiteral("main.xml"))->regularFileContents();
    EXPECT_FALSE(xml.contains("target-id"));
    EXPECT_FALSE(xml.contains("image-title"));
    const auto back = unarchive(package, builders());
    ASSERT_TRUE(back);
    const auto* readPicture = back->valueForKey<TQInlineImage>(QStringLiteral("image"));
    ASSERT_TRUE(readPicture);
    EXPECT_TRUE(readPicture->imageTitle().isNull());
    // Set to null only after archiving, to match what was read before the two are compared.
    picture->setImageTitle(QString());
    EXPECT_TRUE(readPicture->isDeeplyEqual(*picture, false));
    // The runtime identifier does not survive the archive; reading gives the object a new one.
    EXPECT_NE(readPicture->runtimeID(), picture->runtimeID());
    const auto* readBox = back->valueForKey<TQTextBox>(QStringLiteral("text-box"));
    ASSERT_TRUE(readBox);
    EXPECT_TRUE(readBox->isDeeplyEqual(*box, false));
}

TEST_F(GraphicObjectXML, MissingChildrenReadAsTheirDefaults) {
    // The image has only a stroke width and a color, and the text box only its text.
    const QByteArray xml =
        "<?xml version='1.0' encoding='UTF-8'?><archive writer-version='20' compatibility-version='18'>"
        "<pooled-objects/><root>"
        "<image><frame-width value='0'/><background-color type='calibrated-white' white='0.5' alpha='1'/></image>"
        "<text-box><text>t</text></text-box>"
        "</root></archive>";
    auto package = FileWrapper::directoryWithFileWrappers(
        {{QStringLiteral("main.xml"), FileWrapper::regularFileWithContents(xml)}});
    const auto back = unarchive(package, builders());
    ASSERT_TRUE(back);
    const auto* picture = back->valueForKey<TQInlineImage>(QStringLiteral("image"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->frameSize(), MakeSize(1, 1));
    // No fill type is given, yet it reads as 1 alongside the background color.
    EXPECT_EQ(picture->fillType()->value(), 1);
    ASSERT_TRUE(picture->fillColor());
    EXPECT_EQ(picture->fillColor()->whiteComponent(), 0.5);
    EXPECT_EQ(picture->alpha(), 1.0);
    EXPECT_EQ(picture->wrapAroundType()->value(), 0);
    // An image without data is still built, so callers must expect a null here.
    EXPECT_FALSE(picture->imageData());
    const auto* box = back->valueForKey<TQTextBox>(QStringLiteral("text-box"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->padding(), 0);
}

}  // namespace
}  // namespace kavrit
