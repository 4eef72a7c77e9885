#pragma once
// A size either in points (absolute) or relative to the font size, as one immutable value.

#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/Object.h"

namespace kavrit {

class TQAbsorelativeFloat final : public Object, public TQXMLCoding {
public:
    static inline const QString xml_absolute = QStringLiteral("absolute");
    static inline const QString xml_relative = QStringLiteral("relative");

    TQAbsorelativeFloat(double value, bool isAbsolute) : value_(value), isAbsolute_(isAbsolute) {}
    static Ref<const TQAbsorelativeFloat> absorelativeFloatWithValueIsAbsolute(double value, bool isAbsolute);

    double value() const { return value_; }
    bool isAbsolute() const { return isAbsolute_; }
    // One number for both: the value when absolute, its negation when relative.
    double encodedFloatValue() const { return isAbsolute_ ? value_ : -value_; }

    // Equal values (a NaN equals nothing) and equal flags.
    bool isEqualToAbsorelativeFloat(const TQAbsorelativeFloat& other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    bool isDeeplyEqual(const Object& other, bool /*ignoreStyleIDs*/) const override { return isEqual(other); }
    QString description() const override;

    // Attributes "type" ("absolute" or "relative") and "value".
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // "value" in single precision; relative only for the type "relative".
    static Ref<const TQAbsorelativeFloat> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    double value_;
    bool isAbsolute_;
};

}  // namespace kavrit
