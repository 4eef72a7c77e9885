#include "base/xml/TQXMLNSArrayBuilder.h"

#include "base/xml/TQXMLConstants.h"

TQXMLNSArrayBuilder::TQXMLNSArrayBuilder(Ref<TQXMLObjectBuilding> elementBuilder, QString elementTag)
    : elementBuilder_(std::move(elementBuilder)), elementTag_(std::move(elementTag)) {}

Ref<TQXMLNSArrayBuilder> TQXMLNSArrayBuilder::builderWithElementBuilder(Ref<TQXMLObjectBuilding> elementBuilder) {
    return makeRef<TQXMLNSArrayBuilder>(std::move(elementBuilder), TQGenericArrayAlementTag);
}

Ref<TQXMLNSArrayBuilder> TQXMLNSArrayBuilder::builderWithElementBuilderElementTag(
    Ref<TQXMLObjectBuilding> elementBuilder, QString elementTag) {
    return makeRef<TQXMLNSArrayBuilder>(std::move(elementBuilder), std::move(elementTag));
}

void TQXMLNSArrayBuilder::attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>&) {
    theArray_ = Array::make();
    resetNesting();
    parser.setDelegate(this);
}

ObjectRef TQXMLNSArrayBuilder::makeObject(TQKavritObjectBuildingParserContext*) {
    Ref<Array> result = theArray_ ? std::move(theArray_) : Array::make();
    theArray_.reset();
    return result;
}

TQXMLObjectBuilding* TQXMLNSArrayBuilder::builderForChild(const QString& tag) const {
    return tag == elementTag_ ? elementBuilder_.get() : nullptr;
}

bool TQXMLNSArrayBuilder::didBuildChild(const QString&, ObjectRef object) {
    if (!object) return false;
    if (!theArray_) theArray_ = Array::make();
    theArray_->addObject(std::move(object));
    return true;
}

TQXMLNSSetBuilder::TQXMLNSSetBuilder(Ref<TQXMLObjectBuilding> elementBuilder, QString elementTag)
    : elementBuilder_(std::move(elementBuilder)), elementTag_(std::move(elementTag)) {}

Ref<TQXMLNSSetBuilder> TQXMLNSSetBuilder::builderWithElementBuilder(Ref<TQXMLObjectBuilding> elementBuilder) {
    return makeRef<TQXMLNSSetBuilder>(std::move(elementBuilder), TQGenericArrayAlementTag);
}

Ref<TQXMLNSSetBuilder> TQXMLNSSetBuilder::builderWithElementBuilderElementTag(Ref<TQXMLObjectBuilding> elementBuilder,
                                                                              QString elementTag) {
    return makeRef<TQXMLNSSetBuilder>(std::move(elementBuilder), std::move(elementTag));
}

void TQXMLNSSetBuilder::attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>&) {
    theSet_ = Set::make();
    resetNesting();
    parser.setDelegate(this);
}

ObjectRef TQXMLNSSetBuilder::makeObject(TQKavritObjectBuildingParserContext*) {
    Ref<Set> result = theSet_ ? std::move(theSet_) : Set::make();
    theSet_.reset();
    return result;
}

TQXMLObjectBuilding* TQXMLNSSetBuilder::builderForChild(const QString& tag) const {
    return tag == elementTag_ ? elementBuilder_.get() : nullptr;
}

bool TQXMLNSSetBuilder::didBuildChild(const QString&, ObjectRef object) {
    if (!object) return false;
    if (!theSet_) theSet_ = Set::make();
    theSet_->addObject(std::move(object));
    return true;
}
