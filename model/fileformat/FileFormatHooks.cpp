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
        return TQCompatibilityProcessText(std::move(text), textKind, version,
                                          dynamic_cast<const TQAutotitleSetup*>(autotitleSetup));
    }
};

TQStyleModelServices::AttributeCoding codingOf(const TQXMLTagMappings& internalToXML,
                                               const TQXMLTagMappings& xmlToInternal, const TQXMLBuilderMap& builders) {
    return {internalToXML, xmlToInternal, builders};
}

}  // namespace

const TQModelTextCoder& TQKavritModelTextCoder() {
    static const ModelTextCoder coder;
    return coder;
}

void bindFileFormatHooks() {
    TQStyleModelServices::setModelTextCoder(&TQKavritModelTextCoder());
    TQStyleModelServices::setCharacterAttributeCoding(
        codingOf(character_internalToXMLMapping(), character_xmlToInternalMapping(), character_attributeXMLBuilders()));
    // Paragraph keys are their own XML names; the character keys take the character names.
    TQStyleModelServices::setParagraphAndCharacterAttributeCoding(
        codingOf(character_internalToXMLMapping(), character_xmlToInternalMapping(), par_char_attributeXMLBuilders()));
    TQStyleModelServices::setNoteAttributeCoding(
        codingOf(note_internalToXMLMapping(), note_xmlToInternalMapping(), note_attributeXMLBuilders()));
    TQStyleModelServices::setSectionAttributeCoding(
        codingOf(section_internalToXMLMapping(), section_xmlToInternalMapping(), section_attributeXMLBuilders()));
    TQStyleModelServices::setListAttributeCoding(
        codingOf(list_internalToXMLMapping(), list_xmlToInternalMapping(), list_attributeXMLBuilders()));
    TQStyleModelServices::setPageAttributeCoding(
        codingOf(page_internalToXMLMapping(), page_xmlToInternalMapping(), page_attributeXMLBuilders()));
    TQStyleModelServices::setArchiveRoundTrip(&TQKavritArchiveRoundTrip);
    // A cell's drawing values are written as the pooled "cell-attributes" collection.
    TQTableCell::setAttributesCollectionMaker([](const Dictionary& drawingValues) -> ObjectRef {
        return TQKavritXMLTableCellAttributeCollection::collectionWithAttributes(drawingValues);
    });
    TQTextModel::setOldFormatConverter(&TQConvertTextModelFromOldFormatIfNeeded);
    TQParagraphStyle::setCharacterAttributesReloader([](const Dictionary& attributes,
                                                        TQStyleEnvironment& environment) -> Ref<const Dictionary> {
        // The services' trip logs a failed archive and answers null; the style then keeps its own.
        const ObjectRef read =
            TQStyleModelServices::archiveRoundTrip(attributes, characterAttributesDictionaryXMLBuilder(), &environment);
        return refCast<const Dictionary>(read);
    });
}

}  // namespace kavrit
