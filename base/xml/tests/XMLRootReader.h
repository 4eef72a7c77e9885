#pragma once
// A parser delegate that gives the document element to one builder and keeps what it makes.
// Shared by the XML tests and the fuzz targets (no test framework inside).

#include "base/xml/TQXMLObjectBuilding.h"
#include "base/xml/TQXMLParserImp.h"

#include <memory>
#include <utility>

namespace kavrit {

namespace xmltest {

class RootReader : public TQEXMParserDelegate {
public:
    explicit RootReader(Ref<TQXMLObjectBuilding> builder) : builder_(std::move(builder)) {}
    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString&, const Ref<const Dictionary>& a) override {
        reader_ = builder_->attachToParserAttributes(parser, a);
        return true;
    }
    bool parserDidEndElement(TQXMLParser& parser, const QString&) override {
        if (reader_) result = std::exchange(reader_, nullptr)->makeObject(parser.context());
        return true;
    }
    ObjectRef result;

private:
    Ref<TQXMLObjectBuilding> builder_;
    std::unique_ptr<TQXMLElementReader> reader_;
};

}  // namespace xmltest

}  // namespace kavrit
