#include "model/content/TQIndexRecordReferenceFormat.h"

#include "model/vocabulary/TQEnum.h"

#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/StringFormat.h"

namespace kavrit {

namespace {
constexpr const char* kTypeNames[] = {"free-text", "reference-body", "record-name", "super-name", "eot"};
}  // namespace

QString TQIndexRecordReferenceFormatElement::menuTitle() const {
    switch (type()) {
    case ReferenceBody: return TQEnumLocalizedString("Reference Body");
    case RecordName: return TQEnumLocalizedString("Record Name");
    case SuperName: return TQEnumLocalizedString("Super Record Name");
    default: return QString(QStringLiteral(""));
    }
}

QString TQIndexRecordReferenceFormatElement::description() const {
    return TQFormat(QStringLiteral("element type: %1, text: %2, attributes: %3"), typeName(),
                    text().value_or(QString()),
                    characterAttributes() ? characterAttributes()->description() : QStringLiteral("(null)"));
}

QString TQIndexRecordReferenceFormatElement::indexRecordReferenceFormatElementTypeToString(std::int32_t type) {
    return typeToString(type, kTypeNames,
                        "+[TQIndexRecordReferenceFormatElement indexRecordReferenceFormatElementTypeToString:]");
}

std::int32_t TQIndexRecordReferenceFormatElement::stringToIndexGroupFormatElementType(const QString& string) {
    return stringToType(string, kTypeNames,
                        "+[TQIndexRecordReferenceFormatElement stringToIndexGroupFormatElementType:]");
}

Ref<const TQIndexRecordReferenceFormatElement>
TQIndexRecordReferenceFormatElement::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    const Read read = readWithTQXMLCoder(coder);
    return makeRef<TQIndexRecordReferenceFormatElement>(
        stringToIndexGroupFormatElementType(read.typeName.value_or(QString())), read.characterAttributes.get(),
        read.text);
}

Ref<TQXMLObjectBuilding> TQIndexRecordReferenceFormatElement::xmlBuilder() {
    static const Ref<TQXMLObjectBuilding> shared =
        TQXMLObjectBuilder::forClass<TQIndexRecordReferenceFormatElement>(childBuilders());
    return shared;
}

QString TQIndexRecordReferenceFormat::description() const {
    QStringList parts;
    for (const auto& e : elements()) parts.append(e->description());
    return TQFormat(QStringLiteral("index record reference format: (%1)"), parts.join(QStringLiteral(", ")));
}

Ref<const TQIndexRecordReferenceFormat> TQIndexRecordReferenceFormat::withTQXMLCoder(TQXMLDecoder& coder,
                                                                                     const Ref<const Dictionary>&) {
    return makeRef<TQIndexRecordReferenceFormat>(elementsWithTQXMLCoder(coder));
}

Ref<TQXMLObjectBuilding> TQIndexRecordReferenceFormat::xmlBuilder() {
    static const Ref<TQXMLObjectBuilding> shared = TQXMLObjectBuilder::forClass<TQIndexRecordReferenceFormat>(
        {{QStringLiteral("elements"),
          TQXMLNSArrayBuilder::builderWithElementBuilder(TQIndexRecordReferenceFormatElement::xmlBuilder())}});
    return shared;
}

}  // namespace kavrit
