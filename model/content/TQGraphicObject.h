#pragma once
// Graphic objects: the objects that occupy a rectangle of their own, pictures (TQInlineImage) and
// text boxes (TQTextBox). In model text one stands as a TQGraphicObjectCharacter (U+FFFC) under
// kInlineElementObjectKey (inline when its wrap-around type is "none", else wrapped by layout);
// on a page a floating element holds it.
//
// The setters are for building an object and changing a fresh copy before it is placed; an object
// in a text or a floating element is never changed. A copy keeps the runtime identifier (editors
// follow an object across changes by it); a duplicate gets a new one. Runtime identifiers come
// from one atomic counter, are never 0 and are never stored.

#include "model/content/TQInlineElement.h"

#include "model/vocabulary/TQSmallEnums.h"

#include "base/archive/TQColorValue.h"
#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Geometry.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// Everything a graphic object holds but its runtime identifier.
struct TQGraphicFrameValues {
    // Without the frame line.
    Size frameSize{1, 1};
    // "none" (value 0) draws no frame line.
    const TQStrokeType* frameStrokeType = nullptr;
    double frameLineWidth = 0;
    double frameCornerRadius = 0;
    Ref<const TQColorValue> frameLineColor;
    const TQFillType* fillType = nullptr;
    Ref<const TQColorValue> fillColor;
    // The line holding the object takes its ascent and descent into its spacing.
    bool adjustLineToFit = false;
    // Offset from the baseline of its line.
    double verticalPosition = 0;
    // "none" (value 0) keeps the object inline.
    const TQWrapAroundType* wrapAroundType = nullptr;
    double wrapAroundExtraSpace = 0;
    double alpha = 1;
};

class TQGraphicObject : public TQInlineElement, public TQXMLCoding {
public:
    // Runtime identifier 0 takes a new one.
    TQGraphicObject(TQGraphicFrameValues values, std::uint64_t runtimeID);

    // The next value of the counter (1 first; 1 again after the largest value).
    static std::uint64_t generateRuntimeID();

    // Every field equal, the runtime identifier included.
    virtual Ref<TQGraphicObject> copy() const = 0;
    // A copy with a new runtime identifier.
    Ref<TQGraphicObject> duplicate() const;

    const TQGraphicFrameValues& frameValues() const { return values_; }
    Size frameSize() const { return values_.frameSize; }
    const TQStrokeType* frameStrokeType() const { return values_.frameStrokeType; }
    double frameLineWidth() const { return values_.frameLineWidth; }
    double frameCornerRadius() const { return values_.frameCornerRadius; }
    const Ref<const TQColorValue>& frameLineColor() const { return values_.frameLineColor; }
    const TQFillType* fillType() const { return values_.fillType; }
    const Ref<const TQColorValue>& fillColor() const { return values_.fillColor; }
    bool adjustLineToFit() const { return values_.adjustLineToFit; }
    double verticalPosition() const { return values_.verticalPosition; }
    const TQWrapAroundType* wrapAroundType() const { return values_.wrapAroundType; }
    double wrapAroundExtraSpace() const { return values_.wrapAroundExtraSpace; }
    double alpha() const { return values_.alpha; }
    std::uint64_t runtimeID() const { return runtimeID_; }

    void setFrameValues(TQGraphicFrameValues values) { values_ = std::move(values); }
    void setFrameSize(Size size) { values_.frameSize = size; }
    void setFrameStrokeType(const TQStrokeType* type) { values_.frameStrokeType = type; }
    void setFrameLineWidth(double width) { values_.frameLineWidth = width; }
    void setFrameCornerRadius(double radius) { values_.frameCornerRadius = radius; }
    void setFrameLineColor(Ref<const TQColorValue> color) { values_.frameLineColor = std::move(color); }
    void setFillType(const TQFillType* type) { values_.fillType = type; }
    void setFillColor(Ref<const TQColorValue> color) { values_.fillColor = std::move(color); }
    void setAdjustLineToFit(bool adjust) { values_.adjustLineToFit = adjust; }
    void setVerticalPosition(double position) { values_.verticalPosition = position; }
    void setWrapAroundType(const TQWrapAroundType* type) { values_.wrapAroundType = type; }
    void setWrapAroundExtraSpace(double space) { values_.wrapAroundExtraSpace = space; }
    void setAlpha(double alpha) { values_.alpha = alpha; }

    // The frame line width when the stroke is not "none", else 0.
    double bleed() const;
    // The frame size plus the bleed on each axis (half the line reaches out on each side).
    Size boundsWithBleed() const;
    void setBoundsWithBleed(Size bounds);
    // Shrinks the object in proportion so that its bounds with bleed fit the size.
    void limitSizeToContainerSize(Size container);

    // The cross-reference target the object is: none (pictures are one).
    virtual const Object* xrefTarget() const { return nullptr; }

    // One U+FFFC under kInlineElementObjectKey, the surrounding attributes less the inline ones,
    // tracked changes and annotations.
    Ref<AttributedString> modelString(const Dictionary& surroundingAttributes) const override;

    // Exactly the same class and equal frame values; not the runtime identifier.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;

    // The frame children: "frame-width", "frame-height", "frame-type", "frame-line-width",
    // "frame-corner-radius", "frame-line-color", "fill-type", "char-color",
    // "adjust-line-spacing", "vertical-position", "wrap-around-type", "wrap-around-extra-space",
    // "alpha". Subclasses write theirs after these.
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // The builders of the frame children, to which subclasses add theirs.
    static TQXMLBuilderMap builderDictionary();
    // The frame values read: sizes at least 1, a missing "fill-type" a solid fill of
    // "background-color", a missing wrap-around "none", a missing alpha 1.
    static TQGraphicFrameValues frameValuesWithTQXMLCoder(TQXMLDecoder& coder);

protected:
    TQGraphicObject(const TQGraphicObject&) = default;
    void setRuntimeID(std::uint64_t runtimeID) { runtimeID_ = runtimeID; }

private:
    TQGraphicFrameValues values_;
    std::uint64_t runtimeID_;
};

}  // namespace kavrit
