/*
 * Supplies the group heading format with its type names, menu titles, default format and XML
 * readers. Reading works from the inside out: the array builder makes each element through the
 * element's own builder, and the format then gathers the finished elements. Writing is inherited
 * from the shared base classes.
 */
#include "model/content/TQIndexGroupFormat.h"

#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQModelAttributeKeys.h"

#include "base/xml/TQXMLNSArrayBuilder.h"
#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/StringFormat.h"

namespace kavrit {

namespace {
// The order must follow the Type enumeration, because a name's position is its type number:
// group-letter is at 1, as is GroupLetter.
constexpr const char* kTypeNames[] = {"free-text", "group-letter", "eot"};
}  // namespace

QString TQIndexGroupFormatElement::menuTitle() const {
    switch (type()) {
    // Free text is its own title; an element without text gives an empty one.
    case FreeText: return text().value_or(QString());
    case GroupLetter: return TQEnumLocalizedString("Group Letter");
    case EndOfText: return QStringLiteral("eot");
    default: return QString();
    }
}

QString TQIndexGroupFormatElement::description() const {
    return TQFormat(QStringLiteral("element type: %1, text: %2, attributes: %3"), menuTitle(),
                    text().value_or(QString()),
                    characterAttributes() ? characterAttributes()->description() : QStringLiteral("(null)"));
}

QString TQIndexGroupFormatElement::indexGroupFormatElementTypeToString(std::int32_t type) {
    return typeToString(type, kTypeNames, "+[TQIndexGroupFormatElement indexGroupFormatElementTypeToString:]");
}

std::int32_t TQIndexGroupFormatElement::stringToIndexGroupFormatElementType(const QString& string) {
    return stringToType(string, kTypeNames, "+[TQIndexGroupFormatElement stringToIndexGroupFormatElementType:]");
}

Ref<const TQIndexGroupFormatElement> TQIndexGroupFormatElement::withTQXMLCoder(TQXMLDecoder& coder,
                                                                               const Ref<const Dictionary>&) {
    // A missing type name becomes an empty string, which matches no name, so it is logged and the
    // element is read as free text. Its text and attributes are kept either way.
    const Read read = readWithTQXMLCoder(coder);
    return makeRef<TQIndexGroupFormatElement>(stringToIndexGroupFormatElementType(read.typeName.value_or(QString())),
                                              read.characterAttributes.get(), read.text);
}

Ref<TQXMLObjectBuilding> TQIndexGroupFormatElement::xmlBuilder() {
    // Created on first use and then shared by later calls.
    static const Ref<TQXMLObjectBuilding> shared =
        TQXMLObjectBuilder::forClass<TQIndexGroupFormatElement>(childBuilders());
    return shared;
}

// With a null style the two elements are still made, just with empty attributes.
Ref<const TQIndexGroupFormat> TQIndexGroupFormat::defaultFormatWithCharacterStyle(const ObjectRef& characterStyle) {
    Dictionary attributes;
    if (characterStyle) attributes.setObjectForKey(characterStyle, kCharacterStyleKey);
    // Both elements are given the same local dictionary, which is fine because the element
    // constructor copies it.
    return makeRef<TQIndexGroupFormat>(
        Elements{makeRef<TQIndexGroupFormatElement>(TQIndexGroupFormatElement::GroupLetter, &attributes, std::nullopt),
                 makeRef<TQIndexGroupFormatElement>(TQIndexGroupFormatElement::EndOfText, &attributes, std::nullopt)});
}

QString TQIndexGroupFormat::description() const {
    QStringList parts;
    for (const auto& e : elements()) parts.append(e->description());
    return TQFormat(QStringLiteral("index group format: (%1)"), parts.join(QStringLiteral(", ")));
}

Ref<const TQIndexGroupFormat> TQIndexGroupFormat::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    return makeRef<TQIndexGroupFormat>(elementsWithTQXMLCoder(coder));
}

Ref<TQXMLObjectBuilding> TQIndexGroupFormat::xmlBuilder() {
    // The key must be the tag that the base class writes and that elementsWithTQXMLCoder() looks
    // up. An entry that doesn't cast to the element class is skipped there.
    static const Ref<TQXMLObjectBuilding> shared = TQXMLObjectBuilder::forClass<TQIndexGroupFormat>(
        {{QStringLiteral("elements"),
          TQXMLNSArrayBuilder::builderWithElementBuilder(TQIndexGroupFormatElement::xmlBuilder())}});
    return shared;
}

}  // namespace kavrit
