#include "model/styles/TQStyleModelServices.h"

#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQParagraphEnums.h"
#include "model/vocabulary/TQPlaceholderCharacters.h"

#include "base/Log.h"
#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"

#include "platform/foundation/Exception.h"

#include <exception>

namespace {

struct Services {
    const TQModelTextCoder* textCoder = nullptr;
    TQStyleModelServices::CharacterAttributeCoding characterCoding;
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

}  // namespace

const TQModelTextCoder* TQStyleModelServices::modelTextCoder() { return services().textCoder; }
void TQStyleModelServices::setModelTextCoder(const TQModelTextCoder* coder) { services().textCoder = coder; }

const TQStyleModelServices::CharacterAttributeCoding& TQStyleModelServices::characterAttributeCoding() {
    return services().characterCoding;
}
void TQStyleModelServices::setCharacterAttributeCoding(CharacterAttributeCoding coding) {
    services().characterCoding = std::move(coding);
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

void TQStyleModelServices::setArchiveRoundTrip(ArchiveRoundTrip roundTrip) { services().roundTrip = std::move(roundTrip); }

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
