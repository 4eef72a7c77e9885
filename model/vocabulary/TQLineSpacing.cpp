#include "model/vocabulary/TQLineSpacing.h"

#include "base/TQStringValues.h"
#include "base/xml/TQXMLConstants.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include <QCoreApplication>

#include <charconv>
#include <functional>

namespace {

// The localized format with its "%.1f" filled; a translation without one is shown as it is.
QString fillOneDecimal(const char* english, double number) {
    QString format = QCoreApplication::translate("Localizable", english);
    const qsizetype at = format.indexOf(QLatin1String("%.1f"));
    if (at >= 0) {
        char text[400];
        const auto result = std::to_chars(text, text + sizeof text, number, std::chars_format::fixed, 1);
        format.replace(at, 4, QString::fromLatin1(text, result.ec == std::errc() ? result.ptr - text : 0));
    }
    return format;
}

}  // namespace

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
    return std::hash<double>()(number_ == 0 ? 0.0 : number_) ^ (std::size_t(std::uint32_t(method_)) << 1);
}

QString TQLineSpacing::stringDescription() const {
    return fillOneDecimal(method_ == 0 ? "%.1f lines" : "%.1f points", number_);
}

void TQLineSpacing::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    coder.addAttributeStringValue(TQXMLType, method_ == 0 ? xml_auto : xml_fixed);
    coder.addAttributeFloatValue(TQXMLValue, number_);
}

Ref<const TQLineSpacing> TQLineSpacing::withTQXMLCoder(TQXMLDecoder&, const Ref<const Dictionary>& attributes) {
    const QString type = attributes ? attributes->stringForKey(TQXMLType) : QString();
    const QString value = attributes ? attributes->stringForKey(TQXMLValue) : QString();
    return makeRef<TQLineSpacing>(type == xml_fixed ? 1 : 0, TQStringFloatValue(value));
}

Ref<TQXMLObjectBuilding> TQLineSpacing::xmlBuilder() { return TQXMLObjectBuilder::forClass<TQLineSpacing>(); }
