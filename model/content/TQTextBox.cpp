/*
 * Builds, copies, compares and archives a framed box of text on top of what the graphic object
 * base does for the frame. Comparison and encoding run the base part first, then add the text and
 * the padding; the copies pass the base's frame values through unchanged. The XML side is a pair:
 * the encoder writes the children whose builders the dictionary registers, and the decoder picks
 * the built values up under the same tags. The text itself is left to the model text coder, which
 * may be absent.
 */
#include "model/content/TQTextBox.h"

#include "model/styles/TQStyleModelServices.h"
#include "model/vocabulary/TQDeepComparison.h"

#include "base/archive/TQXMLCodingAdditions.h"
#include "base/xml/TQXMLObjectBuilder.h"

namespace kavrit {

namespace {

const QString kTextTag = QStringLiteral("text");
const QString kPaddingTag = QStringLiteral("padding");
// Box texts are written with their paragraph attributes and read as a box's text.
constexpr std::uint32_t kTextWritingFlags = 2;
constexpr std::uint32_t kTextReadingFlags = 10;

}  // namespace

TQTextBox::TQTextBox(const AttributedString& text, double padding, TQGraphicFrameValues frame, std::uint64_t runtimeID)
    : TQGraphicObject(std::move(frame), runtimeID), text_(makeRef<AttributedString>(text)), padding_(padding) {}

TQTextBox::TQTextBox(Ref<AttributedString> textNoCopy, double padding, TQGraphicFrameValues frame,
                     std::uint64_t runtimeID)
    : TQGraphicObject(std::move(frame), runtimeID), text_(std::move(textNoCopy)), padding_(padding) {}

Ref<TQTextBox> TQTextBox::textBoxWithText(const AttributedString& text, Size frameSize) {
    TQGraphicFrameValues frame;
    frame.frameSize = frameSize;
    frame.frameStrokeType = TQStrokeType::strokeTypeWithValue(1);
    frame.frameLineWidth = 1.0;
    frame.frameLineColor = TQColorValue::blackColor();
    frame.fillType = TQFillType::fillTypeWithValue(1);
    frame.fillColor = TQColorValue::withWhiteAlpha(1.0);
    frame.adjustLineToFit = true;
    frame.wrapAroundType = TQWrapAroundType::wrapAroundTypeWithValue(3);
    frame.wrapAroundExtraSpace = 1.0;
    frame.alpha = 1.0;
    return makeRef<TQTextBox>(text, 2.0, std::move(frame), 0);
}

Ref<TQGraphicObject> TQTextBox::copy() const {
    // Dereferencing picks the constructor that copies the string. Passing text_ itself would pick
    // the one that keeps the given string, and an edit in the copy would then show in this box
    // too.
    return makeRef<TQTextBox>(*text_, padding_, frameValues(), runtimeID());
}

Ref<const TQTextBox> TQTextBox::textBoxByReplacingText(const AttributedString& text) const {
    return makeRef<TQTextBox>(text, padding_, frameValues(), runtimeID());
}

void TQTextBox::addRelatedStylesToStyleSet(TQStyleSet& styleSet) const {
    addRelatedStylesToStyleSetDoPagesAndSections(*text_, &styleSet, false);
}

bool TQTextBox::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    if (&other == this) return true;
    if (!TQGraphicObject::isDeeplyEqual(other, ignoreStyleIDs)) return false;
    // The cast is unchecked: it relies on the base comparison having turned away an object that is
    // no text box.
    const auto& box = static_cast<const TQTextBox&>(other);
    return box.padding_ == padding_ && TQAttributedStringIsDeeplyEqual(*text_, *box.text_, ignoreStyleIDs);
}

void TQTextBox::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    TQGraphicObject::encodeWithTQXMLCoder(coder);
    // The child is opened and closed even when no text coder is installed, so the element is then
    // written without content.
    coder.startChildWithTag(kTextTag);
    if (const TQModelTextCoder* textCoder = TQStyleModelServices::modelTextCoder())
        textCoder->encodeString(*text_, coder, kTextWritingFlags);
    coder.endChild();
    coder.encodeFloatWithTag(padding_, kPaddingTag);
}

TQXMLBuilderMap TQTextBox::builderDictionary() {
    TQXMLBuilderMap builders = TQGraphicObject::builderDictionary();
    if (const TQModelTextCoder* textCoder = TQStyleModelServices::modelTextCoder())
        builders.insert(kTextTag, textCoder->decoderWithFlags(kTextReadingFlags));
    builders.insert(kPaddingTag, numberXMLBuilder());
    return builders;
}

Ref<const TQTextBox> TQTextBox::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    TQGraphicFrameValues frame = frameValuesWithTQXMLCoder(coder);
    // Without a decoded text, as when no coder was there to register its builder, the box gets an
    // empty string rather than failing.
    const auto text = refCast<const AttributedString>(coder.decodeObjectForKey(kTextTag));
    return makeRef<TQTextBox>(text ? *text : AttributedString(), coder.decodeFloatForKey(kPaddingTag), std::move(frame),
                              0);
}

Ref<TQXMLObjectBuilding> TQTextBox::xmlBuilder() {
    return TQXMLObjectBuilder::forClass<TQTextBox>(builderDictionary());
}

}  // namespace kavrit
