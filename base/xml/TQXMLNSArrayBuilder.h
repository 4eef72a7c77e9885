#pragma once
// Builders of arrays and sets: each direct child with the member tag is read by the element
// builder; other children are skipped. A member the element builder cannot build stops the parse.

#include "base/xml/TQXMLObjectBuilding.h"

namespace kavrit {

// The members of one collection kind (Array or Set), in document order.
template <class Collection>
class TQXMLMemberCollectionBuilder : public TQXMLNestingBuilder {
public:
    TQXMLMemberCollectionBuilder(Ref<TQXMLObjectBuilding> elementBuilder, QString elementTag)
        : elementBuilder_(std::move(elementBuilder)), elementTag_(std::move(elementTag)) {}

    // Its reader makes the members (an empty collection when there were none).
    std::unique_ptr<TQXMLElementReader> attachToParserAttributes(TQXMLParser& parser,
                                                                 const Ref<const Dictionary>&) const override {
        return attach(parser, std::make_unique<Reader>(Ref<const TQXMLNestingBuilder>(this)));
    }
    const TQXMLObjectBuilding* builderForChild(const QString& tag) const override {
        return tag == elementTag_ ? elementBuilder_.get() : nullptr;
    }

private:
    class Reader final : public TQXMLNestingReader {
    public:
        using TQXMLNestingReader::TQXMLNestingReader;
        ObjectRef makeObject(TQKavritObjectBuildingParserContext*) override { return std::move(members_); }

    protected:
        bool didBuildChild(const QString&, ObjectRef object) override {
            if (!object) return false;
            members_->addObject(std::move(object));
            return true;
        }

    private:
        Ref<Collection> members_ = Collection::make();
    };

    Ref<TQXMLObjectBuilding> elementBuilder_;
    QString elementTag_;
};

class TQXMLNSArrayBuilder : public TQXMLMemberCollectionBuilder<Array> {
public:
    using TQXMLMemberCollectionBuilder::TQXMLMemberCollectionBuilder;
    // Member tag "element".
    static Ref<TQXMLNSArrayBuilder> builderWithElementBuilder(Ref<TQXMLObjectBuilding> elementBuilder);
    static Ref<TQXMLNSArrayBuilder> builderWithElementBuilderElementTag(Ref<TQXMLObjectBuilding> elementBuilder,
                                                                        QString elementTag);
};

class TQXMLNSSetBuilder : public TQXMLMemberCollectionBuilder<Set> {
public:
    using TQXMLMemberCollectionBuilder::TQXMLMemberCollectionBuilder;
    // Member tag "element".
    static Ref<TQXMLNSSetBuilder> builderWithElementBuilder(Ref<TQXMLObjectBuilding> elementBuilder);
    static Ref<TQXMLNSSetBuilder> builderWithElementBuilderElementTag(Ref<TQXMLObjectBuilding> elementBuilder,
                                                                      QString elementTag);
};

}  // namespace kavrit
