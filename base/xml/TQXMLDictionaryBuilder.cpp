#include "base/xml/TQXMLDictionaryBuilder.h"

namespace kavrit {

TQXMLDictionaryBuilder::TQXMLDictionaryBuilder(TQXMLBuilderMap elementBuilders, TQXMLTagMappings tagMappings,
                                               Ref<TQXMLObjectBuilding> singleElementBuilder)
    : tagMappings_(std::move(tagMappings)), elementBuilders_(std::move(elementBuilders)),
      singleElementBuilder_(std::move(singleElementBuilder)) {}

Ref<TQXMLDictionaryBuilder> TQXMLDictionaryBuilder::builderWithElementBuilders(TQXMLBuilderMap elementBuilders) {
    return makeRef<TQXMLDictionaryBuilder>(std::move(elementBuilders), TQXMLTagMappings(), nullptr);
}

Ref<TQXMLDictionaryBuilder>
TQXMLDictionaryBuilder::builderWithElementBuildersTagMappings(TQXMLBuilderMap elementBuilders,
                                                              TQXMLTagMappings tagMappings) {
    return makeRef<TQXMLDictionaryBuilder>(std::move(elementBuilders), std::move(tagMappings), nullptr);
}

Ref<TQXMLDictionaryBuilder>
TQXMLDictionaryBuilder::builderWithSingleBuilder(Ref<TQXMLObjectBuilding> singleElementBuilder) {
    return makeRef<TQXMLDictionaryBuilder>(TQXMLBuilderMap(), TQXMLTagMappings(), std::move(singleElementBuilder));
}

void TQXMLDictionaryBuilder::attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>&) {
    dictionary_ = Dictionary::make();
    resetNesting();
    parser.setDelegate(this);
}

ObjectRef TQXMLDictionaryBuilder::makeObject(TQKavritObjectBuildingParserContext*) {
    Ref<Dictionary> result = dictionary_ ? std::move(dictionary_) : Dictionary::make();
    dictionary_.reset();
    return result;
}

TQXMLObjectBuilding* TQXMLDictionaryBuilder::builderForChild(const QString& tag) const {
    if (singleElementBuilder_) return singleElementBuilder_.get();
    const auto it = elementBuilders_.constFind(tag);
    return it == elementBuilders_.cend() ? nullptr : it->get();
}

bool TQXMLDictionaryBuilder::didBuildChild(const QString& tag, ObjectRef object) {
    if (!object) return false;
    if (!dictionary_) dictionary_ = Dictionary::make();
    dictionary_->setObjectForKey(std::move(object), tagMappings_.value(tag, tag));
    return true;
}

}  // namespace kavrit
