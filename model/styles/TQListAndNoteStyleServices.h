#pragma once
// What the list levels and the note style need from the document format, which is above the
// style model: its attribute-key mappings and value builders, and its in-memory archive round
// trip (the model archiver writing a root, the model unarchiver reading it back inside a style
// environment). The document format installs them at start-up, on the main thread, before
// anything is read or written.
//
// Until installed: keys are written under their own names and nothing is read back for them; the
// round trip answers null and logs (styles then keep the values they hold).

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

    // Writes root with the model archiver into an in-memory archive and reads it back with the
    // model unarchiver, rootBuilder reading the root's content and the environment (may be null)
    // bracketing the read. Null when the round trip fails or none is installed.
    using ArchiveRoundTrip = std::function<ObjectRef(const Object& root, const Ref<TQXMLObjectBuilding>& rootBuilder,
                                                     TQXMLUnarchiverEnvironment* environment)>;
    static ObjectRef archiveRoundTrip(const Object& root, const Ref<TQXMLObjectBuilding>& rootBuilder,
                                      TQXMLUnarchiverEnvironment* environment);
    static void setArchiveRoundTrip(ArchiveRoundTrip roundTrip);
};

// A copy of a dictionary with its keys translated through a mapping (keys without a mapping stay);
// null for null (translatedDictionaryWithMapping).
Ref<const Dictionary> TQTranslatedDictionaryWithMapping(const Dictionary* dictionary, const TQXMLTagMappings& mapping);
