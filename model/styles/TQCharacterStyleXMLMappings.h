#pragma once
// The XML names of the 26 character style attributes and the builders of their values, as the
// character style's archive form uses them inside each "variation" element. The document format's
// character mappings hold the same pairs among the other character run keys.

#include "base/xml/TQXMLObjectBuilding.h"

#include <QString>

namespace kavrit {

// The XML name of an attribute index 0-25 (TQCharacterStyle::characterAttributeKeyForIndex);
// the empty string otherwise.
QString TQCharacterStyleAttributeXMLName(int index);
// Attribute key to XML name, and back; built once.
const TQXMLTagMappings& TQCharacterStyleAttributeInternalToXMLMapping();
const TQXMLTagMappings& TQCharacterStyleAttributeXMLToInternalMapping();
// XML name to the builder of the value; new builders on each call.
TQXMLBuilderMap TQCharacterStyleAttributeXMLBuilders();

}  // namespace kavrit
