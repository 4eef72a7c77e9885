/*
 * Converts between a size value and an element with width and height attributes, one method for
 * each direction. Both share the two attribute names below, so a change to either name affects
 * reading and writing alike.
 */
#include "base/xml/TQXMLCGSizeBuilderAndEncoder.h"

#include "base/TQFoundationAdditions.h"
#include "base/TQStringValues.h"

#include "platform/foundation/Exception.h"

namespace kavrit {

namespace {
const QString kWidth = QStringLiteral("width");
const QString kHeight = QStringLiteral("height");
}  // namespace

Ref<TQXMLCGSizeBuilderAndEncoder> TQXMLCGSizeBuilderAndEncoder::builder() {
    return makeRef<TQXMLCGSizeBuilderAndEncoder>();
}

ObjectRef TQXMLCGSizeBuilderAndEncoder::makeObjectWithAttributes(const Ref<const Dictionary>& attributes,
                                                                 TQKavritObjectBuildingParserContext*) const {
    Size size;
    // Without a dictionary the size keeps its default, and an object is still returned.
    if (attributes) {
        size.width = TQStringDoubleValue(attributes->stringForKey(kWidth));
        size.height = TQStringDoubleValue(attributes->stringForKey(kHeight));
    }
    return TQGeometryValue::withSize(size);
}

void TQXMLCGSizeBuilderAndEncoder::encodeObjectWithTagToEncoder(const Object& value, const QString& tag,
                                                                TQXMLEncoder& encoder) const {
    const auto* size = dynamic_cast<const TQGeometryValue*>(&value);
    // Checked before the child is started, so a wrong value leaves no unfinished element in the
    // encoder. A TQSizeValue is refused too, as it is not a TQGeometryValue.
    if (!size)
        TQRaise(kInvalidArgumentException,
                QStringLiteral("TQXMLCGSizeBuilderAndEncoder: %1 is not a size").arg(value.className()));
    encoder.startChildWithTag(tag);
    encoder.addAttributeFloatValue(kWidth, size->sizeValue().width);
    encoder.addAttributeFloatValue(kHeight, size->sizeValue().height);
    encoder.endChild();
}

}  // namespace kavrit
