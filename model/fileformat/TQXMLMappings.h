#pragma once
// The document format's attribute names: per attribute family, the table from internal key to XML
// name, its reverse, and the builders of the values by XML name. Every table is built once, on
// first use, and kept (safe to read from any thread); a key without a mapping is written under its
// own name. The reverse tables are the forward tables reversed (every forward table maps distinct
// keys to distinct names). The document setup's tables are the style model's
// (model/styles/TQDocumentSetup.h).
//
// Also here: the key/value-array form of dictionaries and the two string conversions of the XML
// helper (four-character codes, "yes").

#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>

namespace kavrit {

// Character run attributes: the run keys (style, variation, language, marker), the override keys
// and the old language ("characterLanguage" written "language"; the text language is "lang").
const TQXMLTagMappings& character_internalToXMLMapping();
const TQXMLTagMappings& character_xmlToInternalMapping();
const TQXMLBuilderMap& character_attributeXMLBuilders();

// Paragraph attributes: the keys are the XML names, so there is no mapping.
const TQXMLBuilderMap& paragraph_attributeXMLBuilders();
// The character builders and the paragraph builders in one table (a paragraph entry wins).
const TQXMLBuilderMap& par_char_attributeXMLBuilders();

const TQXMLTagMappings& note_internalToXMLMapping();
const TQXMLTagMappings& note_xmlToInternalMapping();
const TQXMLBuilderMap& note_attributeXMLBuilders();

const TQXMLTagMappings& section_internalToXMLMapping();
const TQXMLTagMappings& section_xmlToInternalMapping();
const TQXMLBuilderMap& section_attributeXMLBuilders();

// The 38 page attributes; header and footer texts are model text read with flags 10.
const TQXMLTagMappings& page_internalToXMLMapping();
const TQXMLTagMappings& page_xmlToInternalMapping();
const TQXMLBuilderMap& page_attributeXMLBuilders();

// List style, list level, the nine start-at numbers and the nine level overrides.
const TQXMLTagMappings& list_internalToXMLMapping();
const TQXMLTagMappings& list_xmlToInternalMapping();
const TQXMLBuilderMap& list_attributeXMLBuilders();
// The nine start-at rows alone ("ListStartAt_1" "level-1-start" ...), in level order.
const TQXMLTagMappings& list_startAt_internalToXMLMapping();
const TQXMLTagMappings& list_startAt_xmlToInternalMapping();

// Table-cell attributes (the keys are the XML names).
const TQXMLBuilderMap& table_cell_attributeXMLBuilders();

// Index style attributes (the keys are the XML names): the index model's builders
// (TQIndexStyleServices::attributeBuilders) with the format's own for the texts (model text,
// flags 8) and the character, paragraph and section attribute dictionaries where it has none.
TQXMLBuilderMap index_attributeXMLBuilders();

// Builders of attribute dictionaries of one family: each child read by the family's builder and
// stored under its internal key.
Ref<TQXMLObjectBuilding> characterAttributesDictionaryXMLBuilder();
Ref<TQXMLObjectBuilding> paragraphAttributesDictionaryXMLBuilder();
Ref<TQXMLObjectBuilding> paragraphAndCharacterAttributesDictionaryXMLBuilder();
Ref<TQXMLObjectBuilding> sectionAttributesDictionaryXMLBuilder();

// A mapping with keys and values swapped (reversedDictionary).
TQXMLTagMappings TQReversedMapping(const TQXMLTagMappings& mapping);

// The key/value-array form: one {"key": key, "value": value} dictionary per entry, in the
// dictionary's order; null for an empty dictionary (encodableKeyValueArray).
Ref<const Array> TQEncodableKeyValueArray(const Dictionary& dictionary);
// The dictionary back from that form; entries without a string key are left out; null for an
// empty array (dictionaryWithEncodableKeyValueArray).
Ref<const Dictionary> TQDictionaryWithEncodableKeyValueArray(const Array* array);
// The builder of that form: an array of dictionaries whose "key" is read as a string and "value"
// by the given builder (xmlBuilderForEncodableKeyValueArrayWithValueBuilder).
Ref<TQXMLObjectBuilding> TQXMLBuilderForEncodableKeyValueArrayWithValueBuilder(Ref<TQXMLObjectBuilding> valueBuilder);

// The code of a four-character text, the first character in the highest byte (each UTF-16 unit
// shifted by 24, 16, 8 and 0 bits and added). Another length logs "illegal four char code: %@"
// and gives '????'.
std::uint32_t tqxml_FourCharCodeValue(const QString& string);
inline constexpr std::uint32_t kTQIllegalFourCharCode = 0x3F3F3F3Fu;
// True when the lower-cased text is "yes".
bool tqxml_boolValue(const QString& string);

}  // namespace kavrit
