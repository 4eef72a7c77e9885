/*
 * Connects the model classes to the XML file format by handing them function pointers, coding
 * tables and a text coder at start-up. bindFileFormatHooks fills static hooks on the style
 * services, table cells, text models and paragraph styles, so it has to run before any of these
 * read or write a document through them. The text coder is one shared object, while each attribute
 * coding is registered as a function that builds its tables on the first request. Two hooks are
 * small lambdas that adapt a format function to the signature the model class expects.
 */
#include "model/fileformat/FileFormatHooks.h"

#include "model/fileformat/TQKavritXMLArchiver.h"
#include "model/fileformat/TQKavritXMLOverrideCollection.h"
#include "model/fileformat/TQKavritXMLStringDecoder.h"
#include "model/fileformat/TQKavritXMLStringEncoder.h"
#include "model/fileformat/TQModelTextUpgrade.h"
#include "model/fileformat/TQTextModelConversion.h"
#include "model/fileformat/TQXMLMappings.h"

#include "model/content/TQAutotitleSetup.h"
#include "model/content/TQTable.h"
#include "model/content/TQTextModel.h"

#include "model/styles/TQParagraphStyle.h"
#include "model/styles/TQStyleEnvironment.h"
#include "model/styles/TQStyleModelServices.h"

namespace kavrit {

namespace {

// Holds no state and forwards to the static encoder, decoder and compatibility functions, so one
// const instance can serve all callers.
class ModelTextCoder final : public TQModelTextCoder {
public:
    void encodeString(const AttributedString& text, TQXMLEncoder& coder, std::uint32_t flags) const override {
        TQKavritXMLStringEncoder::encodeStringWithEncoderFlags(text, coder, flags);
    }
    Ref<TQXMLObjectBuilding> decoderWithFlags(std::uint32_t flags) const override {
        return TQKavritXMLStringDecoder::decoderWithFlags(flags);
    }
    Ref<const AttributedString> compatibilityProcessText(Ref<const AttributedString> text, int textKind,
                                                         std::int64_t version,
                                                         const Object* autotitleSetup) const override {
        // The setup arrives as a plain Object. The cast gives null both for a null argument and
        // for an object of another class, so the conversion then runs without a setup.
        return TQCompatibilityProcessText(std::move(text), textKind, version,
                                          dynamic_cast<const TQAutotitleSetup*>(autotitleSetup));
    }
};

using Mappings = const TQXMLTagMappings& (*)();
using Builders = const TQXMLBuilderMap& (*)();

// A family's coding, its tables made when first asked.
template <Mappings internalToXML, Mappings xmlToInternal, Builders builders>
const TQStyleModelServices::AttributeCoding& madeCoding() {
    // Each distinct set of template arguments has its own static. The character and the
    // paragraph-and-character codings share both name mappings but differ in builders, so they get
    // separate tables. The language guarantees a single initialization even if two threads ask at
    // once.
    static const TQStyleModelServices::AttributeCoding coding{internalToXML(), xmlToInternal(), builders()};
    return coding;
}

template <Mappings internalToXML, Mappings xmlToInternal, Builders builders>
TQStyleModelServices::AttributeCoding lazyCoding() {
    TQStyleModelServices::AttributeCoding coding;
    // Stores just the address of the maker. The mapping and builder functions are template
    // arguments here and are not run while the hooks are bound.
    coding.made = &madeCoding<internalToXML, xmlToInternal, builders>;
    return coding;
}

}  // namespace

const TQModelTextCoder& TQKavritModelTextCoder() {
    // Lives until the program ends, which the binding below relies on: it passes on the bare
    // address and nobody owns the coder.
    static const ModelTextCoder coder;
    return coder;
}

void bindFileFormatHooks() {
    TQStyleModelServices::setModelTextCoder(&TQKavritModelTextCoder());
    TQStyleModelServices::setCharacterAttributeCoding(
        lazyCoding<character_internalToXMLMapping, character_xmlToInternalMapping, character_attributeXMLBuilders>());
    // Paragraph keys are their own XML names; the character keys take the character names.
    TQStyleModelServices::setParagraphAndCharacterAttributeCoding(
        lazyCoding<character_internalToXMLMapping, character_xmlToInternalMapping, par_char_attributeXMLBuilders>());
    TQStyleModelServices::setNoteAttributeCoding(
        lazyCoding<note_internalToXMLMapping, note_xmlToInternalMapping, note_attributeXMLBuilders>());
    TQStyleModelServices::setSectionAttributeCoding(
        lazyCoding<section_internalToXMLMapping, section_xmlToInternalMapping, section_attributeXMLBuilders>());
    TQStyleModelServices::setListAttributeCoding(
        lazyCoding<list_internalToXMLMapping, list_xmlToInternalMapping, list_attributeXMLBuilders>());
    TQStyleModelServices::setPageAttributeCoding(
        lazyCoding<page_internalToXMLMapping, page_xmlToInternalMapping, page_attributeXMLBuilders>());
    TQStyleModelServices::setArchiveRoundTrip(&TQKavritArchiveRoundTrip);
    // A cell's drawing values are written as the pooled "cell-attributes" collection.
    TQTableCell::setAttributesCollectionMaker([](const Dictionary& drawingValues) -> ObjectRef {
        return TQKavritXMLTableCellAttributeCollection::collectionWithAttributes(drawingValues);
    });
    TQTextModel::setOldFormatConverter(&TQConvertTextModelFromOldFormatIfNeeded);
    // Calls the services' archiveRoundTrip rather than TQKavritArchiveRoundTrip itself, because
    // that layer turns a failure into a null result. The caller's environment is passed along for
    // the trip.
    TQParagraphStyle::setCharacterAttributesReloader([](const Dictionary& attributes,
                                                        TQStyleEnvironment& environment) -> Ref<const Dictionary> {
        // The services' trip logs a failed archive and answers null; the style then keeps its own.
        const ObjectRef read =
            TQStyleModelServices::archiveRoundTrip(attributes, characterAttributesDictionaryXMLBuilder(), &environment);
        return refCast<const Dictionary>(read);
    });
}

}  // namespace kavrit
