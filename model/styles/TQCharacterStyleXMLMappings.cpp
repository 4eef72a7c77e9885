/*
 * Derives the name tables and the value builders from the attribute descriptors of
 * TQCharacterStyle. Both tables run through the same indices and take their names from
 * TQCharacterStyleAttributeXMLName, so they are made from the same pairs. The tables are built on
 * first use and shared, the builder map is made anew.
 */
#include "model/styles/TQCharacterStyleXMLMappings.h"

#include "model/styles/TQCharacterStyle.h"

namespace kavrit {

QString TQCharacterStyleAttributeXMLName(int index) {
    // The check comes before the cast: -1 turned into std::size_t would index far past the
    // descriptors.
    if (index < 0 || index >= TQCharacterStyle::kAttributeCount) return QString();
    return QString::fromLatin1(TQCharacterStyle::attributeDescriptors()[static_cast<std::size_t>(index)].xmlName);
}

const TQXMLTagMappings& TQCharacterStyleAttributeInternalToXMLMapping() {
    static const TQXMLTagMappings mapping = [] {
        TQXMLTagMappings m;
        for (int i = 0; i < TQCharacterStyle::kAttributeCount; ++i)
            m.insert(TQCharacterStyle::characterAttributeKeyForIndex(i), TQCharacterStyleAttributeXMLName(i));
        return m;
    }();
    return mapping;
}

const TQXMLTagMappings& TQCharacterStyleAttributeXMLToInternalMapping() {
    static const TQXMLTagMappings mapping = [] {
        TQXMLTagMappings m;
        // Names act as keys here, so an attribute needs an XML name of its own to be found again.
        for (int i = 0; i < TQCharacterStyle::kAttributeCount; ++i)
            m.insert(TQCharacterStyleAttributeXMLName(i), TQCharacterStyle::characterAttributeKeyForIndex(i));
        return m;
    }();
    return mapping;
}

TQXMLBuilderMap TQCharacterStyleAttributeXMLBuilders() {
    TQXMLBuilderMap builders;
    for (const TQCharacterStyle::AttributeDescriptor& attribute : TQCharacterStyle::attributeDescriptors())
        builders.insert(QString::fromLatin1(attribute.xmlName), attribute.xmlBuilder());
    return builders;
}

}  // namespace kavrit
