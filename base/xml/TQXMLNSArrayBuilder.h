#pragma once
// Builders of arrays and sets: each direct child with the member tag is read by the element
// builder; other children are skipped. A member the element builder cannot build stops the parse.

#include "base/xml/TQXMLObjectBuilding.h"

class TQXMLNSArrayBuilder : public TQXMLNestingBuilder {
public:
    TQXMLNSArrayBuilder(Ref<TQXMLObjectBuilding> elementBuilder, QString elementTag);
    // Member tag "element".
    static Ref<TQXMLNSArrayBuilder> builderWithElementBuilder(Ref<TQXMLObjectBuilding> elementBuilder);
    static Ref<TQXMLNSArrayBuilder> builderWithElementBuilderElementTag(Ref<TQXMLObjectBuilding> elementBuilder,
                                                                        QString elementTag);

    void attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) override;
    // The members in document order (an empty array when there were none).
    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override;

protected:
    TQXMLObjectBuilding* builderForChild(const QString& tag) const override;
    bool didBuildChild(const QString& tag, ObjectRef object) override;

private:
    Ref<TQXMLObjectBuilding> elementBuilder_;
    QString elementTag_;
    Ref<Array> theArray_;
};

class TQXMLNSSetBuilder : public TQXMLNestingBuilder {
public:
    TQXMLNSSetBuilder(Ref<TQXMLObjectBuilding> elementBuilder, QString elementTag);
    static Ref<TQXMLNSSetBuilder> builderWithElementBuilder(Ref<TQXMLObjectBuilding> elementBuilder);
    static Ref<TQXMLNSSetBuilder> builderWithElementBuilderElementTag(Ref<TQXMLObjectBuilding> elementBuilder,
                                                                      QString elementTag);

    void attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) override;
    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override;

protected:
    TQXMLObjectBuilding* builderForChild(const QString& tag) const override;
    bool didBuildChild(const QString& tag, ObjectRef object) override;

private:
    Ref<TQXMLObjectBuilding> elementBuilder_;
    QString elementTag_;
    Ref<Set> theSet_;
};
