/*
 * Collects the objects built from an element's children into one dictionary.
 * attachToParserAttributes creates a Reader for the element; builderForChild chooses how each
 * child is read, and didBuildChild stores the result. The builder itself is not changed by
 * reading, since the growing dictionary belongs to the Reader, so each element gets its own.
 */
#include "base/xml/TQXMLDictionaryBuilder.h"

namespace kavrit {

class TQXMLDictionaryBuilder::Reader final : public TQXMLNestingReader {
public:
    explicit Reader(Ref<const TQXMLDictionaryBuilder> builder) : TQXMLNestingReader(builder), builder_(*builder) {}
    // Gives the dictionary away, so it is to be called once, after the last child has been stored.
    ObjectRef makeObject(TQKavritObjectBuildingParserContext*) override { return std::move(dictionary_); }

protected:
    bool didBuildChild(const QString& tag, ObjectRef object) override {
        if (!object) return false;
        // With a mapping from "w" to "width", a child "w" is stored under "width", while an
        // unmapped "h" keeps its own tag as key.
        dictionary_->setObjectForKey(std::move(object), builder_.tagMappings_.value(tag, tag));
        return true;
    }

private:
    const TQXMLDictionaryBuilder& builder_;  // kept by the base
    Ref<Dictionary> dictionary_ = Dictionary::make();
};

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

std::unique_ptr<TQXMLElementReader>
TQXMLDictionaryBuilder::attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>&) const {
    // The Reader receives a counted reference, so the builder stays alive as long as the reading
    // goes on.
    return attach(parser, std::make_unique<Reader>(Ref<const TQXMLDictionaryBuilder>(this)));
}

const TQXMLObjectBuilding* TQXMLDictionaryBuilder::builderForChild(const QString& tag) const {
    // The single builder takes precedence for any tag, and the map is then not consulted at all.
    if (singleElementBuilder_) return singleElementBuilder_.get();
    const auto it = elementBuilders_.constFind(tag);
    return it == elementBuilders_.cend() ? nullptr : it->get();
}

}  // namespace kavrit
