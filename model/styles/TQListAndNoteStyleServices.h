#pragma once
// What the list levels and the note style need from layers that are not in the model library:
// the attribute-key mappings and value builders of the document format, its in-memory archive
// round trip (the model archiver writing a root, the model unarchiver reading it back inside a
// style environment), and the shared default paragraph style. The document format and the style
// model install them at start-up, on the main thread, before anything is read or written.
//
// Until installed: keys are written under their own names and nothing is read back for them; the
// round trip answers null (styles then keep the values they hold); the default paragraph style is
// null (list symbols carry no paragraph style).

#include "base/archive/TQXMLUnarchiverEnvironment.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Value.h"

#include <functional>

class TQListAndNoteStyleServices {
public:
    // One attribute family of the document format: key to XML name, XML name to key, and the
    // builder of each value by XML name. Keys without a mapping are their own XML names.
    struct AttributeCoding {
        TQXMLTagMappings internalToXML;
        TQXMLTagMappings xmlToInternal;
        TQXMLBuilderMap builders;
    };

    // Character attributes (character_internalToXMLMapping, character_xmlToInternalMapping,
    // character_attributeXMLBuilders).
    static const AttributeCoding& characterAttributeCoding();
    // Paragraph and character attributes together (par_char_attributeXMLBuilders; paragraph keys
    // are their own XML names, character keys take the character mapping).
    static const AttributeCoding& paragraphAndCharacterAttributeCoding();
    static void setAttributeCodings(AttributeCoding character, AttributeCoding paragraphAndCharacter);
    // Builders of an attribute dictionary element with the coding installed when the element is
    // read (so builders made and kept before start-up installed the codings still read right).
    static Ref<TQXMLObjectBuilding> characterAttributesDictionaryBuilder();
    static Ref<TQXMLObjectBuilding> paragraphAndCharacterAttributesDictionaryBuilder();

    // Writes root with the model archiver into an in-memory archive and reads it back with the
    // model unarchiver, rootBuilder reading the root's content and the environment (may be null)
    // bracketing the read. Null when the round trip fails or none is installed.
    using ArchiveRoundTrip = std::function<ObjectRef(const Object& root, const Ref<TQXMLObjectBuilding>& rootBuilder,
                                                     TQXMLUnarchiverEnvironment* environment)>;
    static ObjectRef archiveRoundTrip(const Object& root, const Ref<TQXMLObjectBuilding>& rootBuilder,
                                      TQXMLUnarchiverEnvironment* environment);
    static void setArchiveRoundTrip(ArchiveRoundTrip roundTrip);

    // The shared default paragraph style; null until a provider is installed.
    static ObjectRef defaultParagraphStyle();
    static void setDefaultParagraphStyleProvider(std::function<ObjectRef()> provider);
};

// A copy of a dictionary with its keys translated through a mapping (keys without a mapping stay);
// null for null (translatedDictionaryWithMapping).
Ref<const Dictionary> TQTranslatedDictionaryWithMapping(const Dictionary* dictionary, const TQXMLTagMappings& mapping);
