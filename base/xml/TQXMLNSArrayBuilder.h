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

    void attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>&) override {
        members_ = Collection::make();
        resetNesting();
        parser.setDelegate(this);
    }
    // The members (an empty collection when there were none).
    ObjectRef makeObject(TQKavritObjectBuildingParserContext*) override {
        Ref<Collection> result = members_ ? std::move(members_) : Collection::make();
        members_.reset();
        return result;
    }

protected:
    TQXMLObjectBuilding* builderForChild(const QString& tag) const override {
        return tag == elementTag_ ? elementBuilder_.get() : nullptr;
    }
    bool didBuildChild(const QString&, ObjectRef object) override {
        if (!object) return false;
        if (!members_) members_ = Collection::make();
        members_->addObject(std::move(object));
        return true;
    }

private:
    Ref<TQXMLObjectBuilding> elementBuilder_;
    QString elementTag_;
    Ref<Collection> members_;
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
