#pragma once
// Builds a dictionary from the direct children of an element: each child is read by the single
// builder, else by the builder registered for its tag (a child without one is skipped), and stored
// under the tag's mapping, else under the tag. A value that cannot be built stops the parse.

#include "base/xml/TQXMLObjectBuilding.h"

namespace kavrit {

class TQXMLDictionaryBuilder : public TQXMLNestingBuilder {
public:
    TQXMLDictionaryBuilder(TQXMLBuilderMap elementBuilders, TQXMLTagMappings tagMappings,
                           Ref<TQXMLObjectBuilding> singleElementBuilder);
    static Ref<TQXMLDictionaryBuilder> builderWithElementBuilders(TQXMLBuilderMap elementBuilders);
    static Ref<TQXMLDictionaryBuilder> builderWithElementBuildersTagMappings(TQXMLBuilderMap elementBuilders,
                                                                             TQXMLTagMappings tagMappings);
    static Ref<TQXMLDictionaryBuilder> builderWithSingleBuilder(Ref<TQXMLObjectBuilding> singleElementBuilder);

    // Its reader makes the entries in the order their keys first occurred (an empty dictionary
    // when none).
    std::unique_ptr<TQXMLElementReader>
    attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const override;
    const TQXMLObjectBuilding* builderForChild(const QString& tag) const override;

private:
    class Reader;

    TQXMLTagMappings tagMappings_;
    TQXMLBuilderMap elementBuilders_;
    Ref<TQXMLObjectBuilding> singleElementBuilder_;
};

}  // namespace kavrit
