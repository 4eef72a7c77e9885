/*
 * Makes changed copies of an immutable table cell border, compares and hashes borders, and reads
 * and writes them as XML. Equality, hash and the copying methods work on the same three fields, so
 * a new field has to enter all of them. Writing, reading and the builder use the same child tags,
 * which must stay in step.
 */
#include "model/vocabulary/TQCellBorder.h"

#include "model/vocabulary/TQSmallEnums.h"

#include "base/xml/TQXMLObjectBuilder.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include <functional>

namespace kavrit {

Ref<const TQCellBorder> TQCellBorder::cellBorderWithBorderTypeWidthColor(std::int32_t type, double width,
                                                                         Ref<const TQColorValue> color) {
    return makeRef<TQCellBorder>(type, width, std::move(color));
}

Ref<const TQCellBorder> TQCellBorder::borderWithNewType(std::int32_t type) const {
    if (type == type_) return Ref<const TQCellBorder>(this);
    return makeRef<TQCellBorder>(type, width_, color_);
}

Ref<const TQCellBorder> TQCellBorder::borderWithNewWidth(double width) const {
    // A NaN width equals nothing, so it gives a new border even when the receiver's width is NaN
    // too. A width of -0.0 equals 0.0 and returns a receiver of width 0.0.
    if (width == width_) return Ref<const TQCellBorder>(this);
    return makeRef<TQCellBorder>(type_, width, color_);
}

Ref<const TQCellBorder> TQCellBorder::borderWithNewColor(Ref<const TQColorValue> color) const {
    if (TQObjectsOrNilsEqual(color, color_)) return Ref<const TQCellBorder>(this);
    return makeRef<TQCellBorder>(type_, width_, std::move(color));
}

bool TQCellBorder::isEqualToCellBorder(const TQCellBorder& other) const {
    if (&other == this) return true;
    return other.type_ == type_ && other.width_ == width_ && TQObjectsOrNilsEqual(color_, other.color_);
}

bool TQCellBorder::isEqual(const Object& other) const {
    if (&other == this) return true;
    return isMemberOfClassOf(other) && isEqualToCellBorder(static_cast<const TQCellBorder&>(other));
}

std::size_t TQCellBorder::hash() const {
    // Borders with widths 0.0 and -0.0 are equal and must hash alike, so a zero width is replaced
    // by 0.0 first. The type is made unsigned before the shift: type 2 contributes 16. A missing
    // colour contributes 0.
    return std::hash<double>()(width_ == 0 ? 0.0 : width_) ^ (std::size_t(std::uint32_t(type_)) << 3) ^
           (color_ ? color_->hash() : 0);
}

QString TQCellBorder::description() const { return QStringLiteral("border: type: %1").arg(type_); }

void TQCellBorder::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.encodeObjectWithTag(TQStrokeType::strokeTypeWithValue(type_), xml_type);
    coder.encodeFloatWithTag(width_, xml_line_width);
    coder.encodeObjectWithTag(color_.get(), xml_line_color);
}

Ref<const TQCellBorder> TQCellBorder::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    // A missing type element, or a decoded object of another class, gives type 0, which is no
    // border.
    const auto* type = objectCast<const TQStrokeType>(coder.decodeObjectForKey(xml_type).get());
    return makeRef<TQCellBorder>(type ? type->value() : 0, coder.decodeFloatForKey(xml_line_width),
                                 refCast<const TQColorValue>(coder.decodeObjectForKey(xml_line_color)));
}

Ref<TQXMLObjectBuilding> TQCellBorder::xmlBuilder() {
    return TQXMLObjectBuilder::forClass<TQCellBorder>({
        {xml_type, TQStrokeType::xmlBuilder()},
        {xml_line_width, TQXMLNSNumberBuilder::builder()},
        {xml_line_color, TQColorValue::xmlBuilder()},
    });
}

}  // namespace kavrit
