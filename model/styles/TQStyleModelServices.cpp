#include "model/styles/TQStyleModelServices.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/xml/TQXMLDictionaryBuilder.h"

#include "platform/foundation/Exception.h"

#include <exception>

namespace kavrit {

namespace {

struct Services {
    const TQModelTextCoder* textCoder = nullptr;
    TQStyleModelServices::AttributeCoding characterCoding;
    TQStyleModelServices::AttributeCoding paragraphAndCharacterCoding;
    std::function<Ref<TQXMLObjectBuilding>()> imageDataBuilder;
    std::function<ObjectRef()> lineNumberingCharacterStyle;
    std::function<ObjectRef()> characterStyle;
    std::function<ObjectRef()> paragraphStyle;
    TQStyleModelServices::EmptyTextMaker emptyTextMaker;
    TQStyleModelServices::ArchiveRoundTrip roundTrip;
};

Services& services() {
    static Services shared;
    return shared;
}

ObjectRef call(const std::function<ObjectRef()>& f) { return f ? f() : ObjectRef(); }

// Reads one dictionary element through a dictionary builder made, when the element starts, from
// the coding installed at that time (its reader keeps it).
class CodingDictionaryBuilder final : public TQXMLObjectBuilding {
public:
    using CodingGetter = const TQStyleModelServices::AttributeCoding& (*)();
    explicit CodingDictionaryBuilder(CodingGetter coding) : coding_(coding) {}

    std::unique_ptr<TQXMLElementReader>
    attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const override {
        const TQStyleModelServices::AttributeCoding& coding = coding_();
        return TQXMLDictionaryBuilder::builderWithElementBuildersTagMappings(coding.builders, coding.xmlToInternal)
            ->attachToParserAttributes(parser, attributes);
    }

private:
    CodingGetter coding_;
};

}  // namespace

const TQModelTextCoder* TQStyleModelServices::modelTextCoder() { return services().textCoder; }
void TQStyleModelServices::setModelTextCoder(const TQModelTextCoder* coder) { services().textCoder = coder; }

const TQStyleModelServices::AttributeCoding& TQStyleModelServices::characterAttributeCoding() {
    return services().characterCoding;
}
void TQStyleModelServices::setCharacterAttributeCoding(AttributeCoding coding) {
    services().characterCoding = std::move(coding);
}

const TQStyleModelServices::AttributeCoding& TQStyleModelServices::paragraphAndCharacterAttributeCoding() {
    return services().paragraphAndCharacterCoding;
}
void TQStyleModelServices::setParagraphAndCharacterAttributeCoding(AttributeCoding coding) {
    services().paragraphAndCharacterCoding = std::move(coding);
}

Ref<TQXMLObjectBuilding> TQStyleModelServices::characterAttributesDictionaryBuilder() {
    return makeRef<CodingDictionaryBuilder>(&TQStyleModelServices::characterAttributeCoding);
}

Ref<TQXMLObjectBuilding> TQStyleModelServices::paragraphAndCharacterAttributesDictionaryBuilder() {
    return makeRef<CodingDictionaryBuilder>(&TQStyleModelServices::paragraphAndCharacterAttributeCoding);
}

ObjectRef TQStyleModelServices::archiveRoundTrip(const Object& root, const Ref<TQXMLObjectBuilding>& rootBuilder,
                                                 TQXMLUnarchiverEnvironment* environment) {
    try {
        if (services().roundTrip) return services().roundTrip(root, rootBuilder, environment);
        const Ref<FileWrapper> wrapper = TQXMLArchiver::archivedFileWrapperWithRootObject(root);
        return TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(wrapper, rootBuilder,
                                                                                          environment);
    } catch (const std::exception& e) {
        TQLog_imp(1, QStringLiteral("archiveRoundTrip: the in-memory archive failed: %1"), QString::fromUtf8(e.what()));
        return nullptr;
    }
}

void TQStyleModelServices::setArchiveRoundTrip(ArchiveRoundTrip roundTrip) {
    services().roundTrip = std::move(roundTrip);
}

Ref<TQXMLObjectBuilding> TQStyleModelServices::imageDataBuilder() {
    return services().imageDataBuilder ? services().imageDataBuilder() : nullptr;
}
void TQStyleModelServices::setImageDataBuilder(std::function<Ref<TQXMLObjectBuilding>()> maker) {
    services().imageDataBuilder = std::move(maker);
}

ObjectRef TQStyleModelServices::defaultLineNumberingCharacterStyle() {
    return call(services().lineNumberingCharacterStyle);
}
void TQStyleModelServices::setDefaultLineNumberingCharacterStyle(std::function<ObjectRef()> provider) {
    services().lineNumberingCharacterStyle = std::move(provider);
}

ObjectRef TQStyleModelServices::defaultCharacterStyle() { return call(services().characterStyle); }
ObjectRef TQStyleModelServices::defaultParagraphStyle() { return call(services().paragraphStyle); }
void TQStyleModelServices::setDefaultStyles(std::function<ObjectRef()> characterStyle,
                                            std::function<ObjectRef()> paragraphStyle) {
    services().characterStyle = std::move(characterStyle);
    services().paragraphStyle = std::move(paragraphStyle);
}

Ref<const AttributedString> TQStyleModelServices::emptyModelText(const ObjectRef& characterStyle,
                                                                 const ObjectRef& paragraphStyle) {
    if (services().emptyTextMaker) return services().emptyTextMaker(characterStyle, paragraphStyle);
    auto attributes = Dictionary::make();
    if (characterStyle) attributes->setObjectForKey(characterStyle, kCharacterStyleKey);
    if (paragraphStyle) attributes->setObjectForKey(paragraphStyle, xml_paragraph_style);
    attributes->setObjectForKey(ObjectRef(TQParagraphDirection::leftToRight()), xml_direction);
    return AttributedString::make(QString(QChar(TQEndOfTextCharacter)), attributes);
}
void TQStyleModelServices::setEmptyTextMaker(EmptyTextMaker maker) { services().emptyTextMaker = std::move(maker); }

Ref<const Dictionary> TQTranslatedDictionaryWithMapping(const Dictionary* dictionary, const TQXMLTagMappings& mapping) {
    if (!dictionary) return nullptr;
    auto out = Dictionary::make();
    for (const auto& [key, value] : *dictionary) out->setObjectForKey(value, mapping.value(key, key));
    return out;
}

}  // namespace kavrit
