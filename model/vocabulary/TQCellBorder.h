#pragma once
// One border of a table cell: a stroke type (0: no border), a width in points and a colour.
// Written as the children "type" (the stroke type element), "line-width" and "line-color".

#include "base/archive/TQColorValue.h"
#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/Object.h"

#include <cstdint>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQCellBorder final : public Object, public TQXMLCoding {
public:
    static inline const QString xml_type = QStringLiteral("type");
    static inline const QString xml_line_width = QStringLiteral("line-width");
    static inline const QString xml_line_color = QStringLiteral("line-color");

    TQCellBorder(std::int32_t type, double width, Ref<const TQColorValue> color)
        : type_(type), width_(width), color_(std::move(color)) {}
    static Ref<const TQCellBorder> cellBorderWithBorderTypeWidthColor(std::int32_t type, double width,
                                                                      Ref<const TQColorValue> color);

    // The receiver when the value is its own, else a copy with that one field changed.
    Ref<const TQCellBorder> borderWithNewType(std::int32_t type) const;
    Ref<const TQCellBorder> borderWithNewWidth(double width) const;
    Ref<const TQCellBorder> borderWithNewColor(Ref<const TQColorValue> color) const;

    // A TQStrokeType value.
    std::int32_t type() const { return type_; }
    double width() const { return width_; }
    const Ref<const TQColorValue>& color() const { return color_; }

    // How far the border reaches beyond the cell edge: half the width, 0.5 without a border.
    double calculateBleed() const { return type_ != 0 ? width_ / 2 : 0.5; }

    // The same object, or equal types, widths (a NaN equals nothing) and colours.
    bool isEqualToCellBorder(const TQCellBorder& other) const;
    bool isEqual(const Object& other) const override;
    bool isDeeplyEqual(const Object& other, bool /*ignoreStyleIDs*/) const override { return isEqual(other); }
    std::size_t hash() const override;
    QString description() const override;

    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // The type is the decoded stroke type's value (0 when missing), the width single precision.
    static Ref<const TQCellBorder> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // The legacy typed-stream form (TQVocabularyLegacyClasses.h); nothing is written in it.
    static Ref<const TQCellBorder> initWithCoder(TQTypedStreamUnarchiver& coder);

private:
    std::int32_t type_;
    double width_;
    Ref<const TQColorValue> color_;
};

}  // namespace kavrit
