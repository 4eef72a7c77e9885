#include "base/xml/TQXMLObjectBuilding.h"

namespace kavrit {

bool TQXMLNestingBuilder::parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                                          const Ref<const Dictionary>& attributes) {
    if (skipDepth_ > 0) {
        ++skipDepth_;
        return true;
    }
    TQXMLObjectBuilding* builder = builderForChild(name);
    if (!builder) {
        skipDepth_ = 1;
        return true;
    }
    builder->attachToParserAttributes(parser, attributes);
    return true;
}

bool TQXMLNestingBuilder::parserDidEndElement(TQXMLParser& parser, const QString& name) {
    if (skipDepth_ > 0) {
        --skipDepth_;
        return true;
    }
    TQXMLObjectBuilding* builder = builderForChild(name);
    if (!builder) return true;
    return didBuildChild(name, builder->makeObject(parser.context()));
}

}  // namespace kavrit
