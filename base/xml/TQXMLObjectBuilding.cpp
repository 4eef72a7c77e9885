/*
 * Connects readers to the parser's current delegate and routes a nesting element's children to
 * their builders. A reader attached at an element's start receives what is inside it, and the
 * parser puts the earlier delegate back before it reports the end. So a nesting reader sees the
 * starts and ends of its direct children, and the insides only of those it skips.
 */
#include "base/xml/TQXMLObjectBuilding.h"

namespace kavrit {

std::unique_ptr<TQXMLElementReader> TQXMLObjectBuilding::attach(TQXMLParser& parser,
                                                                std::unique_ptr<TQXMLElementReader> reader) {
    parser.setDelegate(reader.get());
    return reader;
}

namespace {

class AttributesReader final : public TQXMLElementReader {
public:
    AttributesReader(Ref<const TQXMLAttributesBuilding> builder, Ref<const Dictionary> attributes)
        : builder_(std::move(builder)), attributes_(std::move(attributes)) {}
    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override {
        return builder_->makeObjectWithAttributes(attributes_, context);
    }

private:
    Ref<const TQXMLAttributesBuilding> builder_;
    // The parser never changes an element's attributes once its start is reported.
    Ref<const Dictionary> attributes_;
};

}  // namespace

std::unique_ptr<TQXMLElementReader>
TQXMLAttributesBuilding::attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const {
    return attach(parser, std::make_unique<AttributesReader>(Ref<const TQXMLAttributesBuilding>(this), attributes));
}

bool TQXMLNestingReader::parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                                         const Ref<const Dictionary>& attributes) {
    // A skipped child installs no delegate, so its descendants report here too. Counting them
    // finds the end that belongs to the child: for an unknown a in <a><b/></a> the depth goes 1,
    // 2, 1, 0.
    if (skipDepth_ > 0) {
        ++skipDepth_;
        return true;
    }
    const TQXMLObjectBuilding* builder = builder_->builderForChild(name);
    if (!builder) {
        skipDepth_ = 1;
        return true;
    }
    child_ = builder->attachToParserAttributes(parser, attributes);
    return true;
}

bool TQXMLNestingReader::parserDidEndElement(TQXMLParser& parser, const QString& name) {
    if (skipDepth_ > 0) {
        --skipDepth_;
        return true;
    }
    if (!child_) return true;
    // Moved out first, so that child_ is already null while the object is made and handed over;
    // the reader itself lives until the return.
    const std::unique_ptr<TQXMLElementReader> child = std::move(child_);
    return didBuildChild(name, child->makeObject(parser.context()));
}

}  // namespace kavrit
