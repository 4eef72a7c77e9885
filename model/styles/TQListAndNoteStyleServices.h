#pragma once
// What the list levels and the note style need from the document format, which is above the
// style model: its attribute-key mappings and value builders (its in-memory archive round trip is
// TQStyleModelServices'). The document format installs them at start-up, on the main thread,
// before anything is read or written.
//
// Until installed: keys are written under their own names and nothing is read back for them.

#include "model/styles/TQStyleModelServices.h"

#include "base/archive/TQXMLUnarchiverEnvironment.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Value.h"

#include <functional>

class TQListAndNoteStyleServices {
public:
    // One attribute family of the document format: key to XML name, XML name to key, and the
    // builder of each value by XML name. Keys without a mapping are their own XML names.
    using AttributeCoding = TQStyleModelServices::CharacterAttributeCoding;

    // Character attributes (character_internalToXMLMapping, character_xmlToInternalMapping,
    // character_attributeXMLBuilders): the coding installed with
    // TQStyleModelServices::setCharacterAttributeCoding.
    static const AttributeCoding& characterAttributeCoding() { return TQStyleModelServices::characterAttributeCoding(); }
    // Paragraph and character attributes together (par_char_attributeXMLBuilders; paragraph keys
    // are their own XML names, character keys take the character mapping).
    static const AttributeCoding& paragraphAndCharacterAttributeCoding();
    static void setParagraphAndCharacterAttributeCoding(AttributeCoding coding);
    // Builders of an attribute dictionary element with the coding installed when the element is
    // read (so builders made and kept before start-up installed the codings still read right).
    static Ref<TQXMLObjectBuilding> characterAttributesDictionaryBuilder();
    static Ref<TQXMLObjectBuilding> paragraphAndCharacterAttributesDictionaryBuilder();
};

// A copy of a dictionary with its keys translated through a mapping (keys without a mapping stay);
// null for null (translatedDictionaryWithMapping).
Ref<const Dictionary> TQTranslatedDictionaryWithMapping(const Dictionary* dictionary, const TQXMLTagMappings& mapping);
