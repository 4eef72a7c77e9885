/*
 * Implements a line spacing as a method and a number, where method 0 counts lines and other
 * methods count points. The XML form keeps only that distinction, as a type word beside the
 * number, so a method other than 0 reads back as 1.
 */
#include "model/vocabulary/TQLineSpacing.h"

#include "model/vocabulary/TQEnum.h"

#include "base/TQStringValues.h"
#include "base/xml/TQXMLConstants.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include <functional>

namespace kavrit {

// Makes a new object on each call, so compare with isEqual, not by identity.
Ref<const TQLineSpacing> TQLineSpacing::defaultLineSpacing() { return makeRef<TQLineSpacing>(0, 1.0); }

void TQLineSpacing::methodNumber(std::int32_t* method, double* number) const {
    if (method) *method = method_;
    if (number) *number = number_;
}

bool TQLineSpacing::isEqualToLineSpacing(const TQLineSpacing& other) const {
    return other.method_ == method_ && other.number_ == number_;
}

bool TQLineSpacing::isEqual(const Object& other) const {
    return isMemberOfClassOf(other) && isEqualToLineSpacing(static_cast<const TQLineSpacing&>(other));
}

std::size_t TQLineSpacing::hash() const {
    // Zero and negative zero hash alike because they compare equal. Going through the unsigned
    // 32-bit type keeps a negative method from being sign-extended.
    return std::hash<double>()(number_ == 0 ? 0.0 : number_) ^ (std::size_t(std::uint32_t(method_)) << 1);
}

QString TQLineSpacing::stringDescription() const {
    // Method 0 with 1.5 gives "1.5 lines" when untranslated.
    return TQEnumFillFormat(TQEnumLocalizedString(method_ == 0 ? "%.1f lines" : "%.1f points"), {number_});
}

void TQLineSpacing::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.addAttributeStringValue(TQXMLType, method_ == 0 ? xml_auto : xml_fixed);
    coder.addAttributeFloatValue(TQXMLValue, number_);
}

Ref<const TQLineSpacing> TQLineSpacing::withTQXMLCoder(TQXMLDecoder&, const Ref<const Dictionary>& attributes) {
    const QString type = attributes ? attributes->stringForKey(TQXMLType) : QString();
    const QString value = attributes ? attributes->stringForKey(TQXMLValue) : QString();
    // A type other than the fixed word, or none, reads as method 0.
    return makeRef<TQLineSpacing>(type == xml_fixed ? 1 : 0, TQStringFloatValue(value));
}

Ref<TQXMLObjectBuilding> TQLineSpacing::xmlBuilder() { return TQXMLObjectBuilder::forClass<TQLineSpacing>(); }

}  // namespace kavrit
