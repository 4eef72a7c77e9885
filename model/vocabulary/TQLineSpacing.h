#pragma once
// The spacing of the lines of a paragraph: automatic, counted in lines (method 0), or fixed in
// points (method 1).

#include "model/vocabulary/TQStringDescribing.h"

#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/Object.h"

#include <cstdint>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQLineSpacing final : public Object, public TQXMLCoding, public TQStringDescribing {
public:
    static inline const QString xml_auto = QStringLiteral("auto");
    static inline const QString xml_fixed = QStringLiteral("fixed");

    TQLineSpacing(std::int32_t method, double number) : method_(method), number_(number) {}
    // A new instance of single automatic spacing (method 0, 1 line).
    static Ref<const TQLineSpacing> defaultLineSpacing();

    std::int32_t method() const { return method_; }
    double number() const { return number_; }
    void methodNumber(std::int32_t* method, double* number) const;

    bool isEqualToLineSpacing(const TQLineSpacing& other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    bool isDeeplyEqual(const Object& other, bool /*ignoreStyleIDs*/) const override { return isEqual(other); }
    // "1.5 lines" for method 0, "12.0 points" for any other, localized.
    QString stringDescription() const override;

    // Attributes "type" ("auto" for method 0, else "fixed") and "value".
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Method 1 only for the type "fixed"; "value" in single precision.
    static Ref<const TQLineSpacing> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // The legacy typed-stream form (TQVocabularyLegacyClasses.h); nothing is written in it.
    static Ref<const TQLineSpacing> initWithCoder(TQTypedStreamUnarchiver& coder);

private:
    std::int32_t method_;
    double number_;
};

}  // namespace kavrit
