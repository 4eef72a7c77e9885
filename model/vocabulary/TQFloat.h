#pragma once
// A number held as an immutable object, so that attribute dictionaries and styles can compare
// and archive it like every other value. Written as the attribute "value"; read back in single
// precision.

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLTagAttributesRetainer.h"

#include "platform/foundation/Object.h"

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQFloat final : public Object, public TQXMLCoding {
public:
    explicit TQFloat(double number) : number_(number) {}

    // The shared 0, made on first request.
    static Ref<const TQFloat> zero();
    static Ref<const TQFloat> floatWithNumber(double number);

    double number() const { return number_; }
    // The accessors numbers share, so callers can read either kind.
    double floatValue() const { return number_; }
    double tqfloatValue() const { return number_; }

    // A NaN equals nothing.
    bool isEqualToFloat(const TQFloat& other) const { return other.number_ == number_; }
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    bool isDeeplyEqual(const Object& other, bool /*ignoreStyleIDs*/) const override { return isEqual(other); }
    QString description() const override;
    // The number in single precision as a default measure-unit formatter shows it.
    QString stringValueWithMesureUnits() const;

    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Never used: floats are made by their builder.
    static Ref<const TQFloat> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    // The shared TQXMLTQFloatBuilder.
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // The legacy typed-stream form (TQVocabularyLegacyClasses.h); nothing is written in it.
    static Ref<const TQFloat> initWithCoder(TQTypedStreamUnarchiver& coder);

private:
    double number_;
};

// Reads the "value" attribute in single precision into a TQFloat.
class TQXMLTQFloatBuilder final : public TQXMLTagAttributesRetainer {
public:
    // One shared instance.
    static Ref<TQXMLTQFloatBuilder> builder();
    ObjectRef makeObjectWithAttributes(const Ref<const Dictionary>& attributes,
                                       TQKavritObjectBuildingParserContext* context) const override;
};

}  // namespace kavrit
