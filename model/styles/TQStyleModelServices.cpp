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

using S = TQStyleModelServices;

struct Services {
    Hook<const TQModelTextCoder*> textCoder{"TQStyleModelServices::modelTextCoder"};
    Hook<S::AttributeCoding> characterCoding{"TQStyleModelServices::characterAttributeCoding"};
    Hook<S::AttributeCoding> paragraphAndCharacterCoding{"TQStyleModelServices::paragraphAndCharacterAttributeCoding"};
    Hook<S::ImageDataBuilderMaker> imageDataBuilder{"TQStyleModelServices::imageDataBuilder"};
    Hook<S::StyleProvider> lineNumberingCharacterStyle{"TQStyleModelServices::defaultLineNumberingCharacterStyle"};
    Hook<S::DefaultStyles> defaultStyles{"TQStyleModelServices::defaultStyles"};
    Hook<S::EmptyTextMaker> emptyTextMaker{"TQStyleModelServices::emptyTextMaker"};
    Hook<S::ArchiveRoundTrip> roundTrip{"TQStyleModelServices::archiveRoundTrip"};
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

Hook<const TQModelTextCoder*>& TQStyleModelServices::modelTextCoderHook() { return services().textCoder; }
const TQModelTextCoder* TQStyleModelServices::modelTextCoder() { return services().textCoder.get(); }
void TQStyleModelServices::setModelTextCoder(const TQModelTextCoder* coder) { services().textCoder.bind(coder); }

Hook<S::AttributeCoding>& TQStyleModelServices::characterAttributeCodingHook() { return services().characterCoding; }
const S::AttributeCoding& TQStyleModelServices::characterAttributeCoding() { return services().characterCoding.get(); }
void TQStyleModelServices::setCharacterAttributeCoding(AttributeCoding coding) {
    services().characterCoding.bind(std::move(coding));
}

Hook<S::AttributeCoding>& TQStyleModelServices::paragraphAndCharacterAttributeCodingHook() {
    return services().paragraphAndCharacterCoding;
}
const S::AttributeCoding& TQStyleModelServices::paragraphAndCharacterAttributeCoding() {
    return services().paragraphAndCharacterCoding.get();
}
void TQStyleModelServices::setParagraphAndCharacterAttributeCoding(AttributeCoding coding) {
    services().paragraphAndCharacterCoding.bind(std::move(coding));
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
        if (const ArchiveRoundTrip& roundTrip = services().roundTrip.get())
            return roundTrip(root, rootBuilder, environment);
        const Ref<FileWrapper> wrapper = TQXMLArchiver::archivedFileWrapperWithRootObject(root);
        return TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(wrapper, rootBuilder,
                                                                                          environment);
    } catch (const std::exception& e) {
        TQLog_imp(1, QStringLiteral("archiveRoundTrip: the in-memory archive failed: %1"), QString::fromUtf8(e.what()));
        return nullptr;
    }
}

Hook<S::ArchiveRoundTrip>& TQStyleModelServices::archiveRoundTripHook() { return services().roundTrip; }
void TQStyleModelServices::setArchiveRoundTrip(ArchiveRoundTrip roundTrip) {
    services().roundTrip.bind(std::move(roundTrip));
}

Hook<S::ImageDataBuilderMaker>& TQStyleModelServices::imageDataBuilderHook() { return services().imageDataBuilder; }
Ref<TQXMLObjectBuilding> TQStyleModelServices::imageDataBuilder() {
    const ImageDataBuilderMaker& maker = services().imageDataBuilder.get();
    return maker ? maker() : nullptr;
}
void TQStyleModelServices::setImageDataBuilder(ImageDataBuilderMaker maker) {
    services().imageDataBuilder.bind(std::move(maker));
}

Hook<S::StyleProvider>& TQStyleModelServices::defaultLineNumberingCharacterStyleHook() {
    return services().lineNumberingCharacterStyle;
}
ObjectRef TQStyleModelServices::defaultLineNumberingCharacterStyle() {
    return call(services().lineNumberingCharacterStyle.get());
}
void TQStyleModelServices::setDefaultLineNumberingCharacterStyle(StyleProvider provider) {
    services().lineNumberingCharacterStyle.bind(std::move(provider));
}

Hook<S::DefaultStyles>& TQStyleModelServices::defaultStylesHook() { return services().defaultStyles; }
ObjectRef TQStyleModelServices::defaultCharacterStyle() { return call(services().defaultStyles.get().characterStyle); }
ObjectRef TQStyleModelServices::defaultParagraphStyle() { return call(services().defaultStyles.get().paragraphStyle); }
void TQStyleModelServices::setDefaultStyles(StyleProvider characterStyle, StyleProvider paragraphStyle) {
    services().defaultStyles.bind({std::move(characterStyle), std::move(paragraphStyle)});
}

Hook<S::EmptyTextMaker>& TQStyleModelServices::emptyTextMakerHook() { return services().emptyTextMaker; }
Ref<const AttributedString> TQStyleModelServices::emptyModelText(const ObjectRef& characterStyle,
                                                                 const ObjectRef& paragraphStyle) {
    if (const EmptyTextMaker& maker = services().emptyTextMaker.get()) return maker(characterStyle, paragraphStyle);
    auto attributes = Dictionary::make();
    if (characterStyle) attributes->setObjectForKey(characterStyle, kCharacterStyleKey);
    if (paragraphStyle) attributes->setObjectForKey(paragraphStyle, xml_paragraph_style);
    attributes->setObjectForKey(ObjectRef(TQParagraphDirection::leftToRight()), xml_direction);
    return AttributedString::make(QString(QChar(TQEndOfTextCharacter)), attributes);
}
void TQStyleModelServices::setEmptyTextMaker(EmptyTextMaker maker) { services().emptyTextMaker.bind(std::move(maker)); }

Ref<const Dictionary> TQTranslatedDictionaryWithMapping(const Dictionary* dictionary, const TQXMLTagMappings& mapping) {
    if (!dictionary) return nullptr;
    auto out = Dictionary::make();
    for (const auto& [key, value] : *dictionary) out->setObjectForKey(value, mapping.value(key, key));
    return out;
}

}  // namespace kavrit
