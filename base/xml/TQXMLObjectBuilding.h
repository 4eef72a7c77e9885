#pragma once
// Builders read elements back into objects. A builder is an immutable description of how one kind
// of element is read (the builders of its children, its keys, the class it makes), shared by any
// number of parses on any threads. Each element read gets a reader of its own: the delegate that
// receives the element's start asks the element's builder for a fresh reader, which becomes the
// parser's delegate and so receives everything inside the element; that delegate keeps the reader
// until the element's end has come back to it and then asks it for the object.

#include "base/xml/TQEXMParserDelegate.h"
#include "base/xml/TQKavritObjectBuildingParserContext.h"

#include "platform/foundation/Value.h"

#include <QHash>
#include <QString>

#include <cstddef>
#include <memory>

namespace kavrit {

// What is read of one element so far.
class TQXMLElementReader : public TQEXMParserDelegate {
public:
    // The object built from the element, or null; called once, after the element's end.
    virtual ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) = 0;
};

class TQXMLObjectBuilding : public Object {
public:
    // A fresh reader of one element, already the parser's delegate; attributes is null when the
    // element has none.
    virtual std::unique_ptr<TQXMLElementReader>
    attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const = 0;

protected:
    // Makes the reader the parser's delegate and answers it.
    static std::unique_ptr<TQXMLElementReader> attach(TQXMLParser& parser, std::unique_ptr<TQXMLElementReader> reader);
};

using TQXMLBuilderMap = QHash<QString, Ref<TQXMLObjectBuilding>>;
// Element tag to dictionary key (reading) or key to tag (writing).
using TQXMLTagMappings = QHash<QString, QString>;

// Base of the builders whose object comes from the element's attributes alone; whatever is inside
// the element is passed over.
class TQXMLAttributesBuilding : public TQXMLObjectBuilding {
public:
    std::unique_ptr<TQXMLElementReader> attachToParserAttributes(TQXMLParser& parser,
                                                                 const Ref<const Dictionary>& attributes) const final;
    // attributes is null when the element has none.
    virtual ObjectRef makeObjectWithAttributes(const Ref<const Dictionary>& attributes,
                                               TQKavritObjectBuildingParserContext* context) const = 0;
};

// Base of the builders that give their direct children to other builders.
class TQXMLNestingBuilder : public TQXMLObjectBuilding {
public:
    // The builder of a direct child with that tag; null skips the child with everything inside it.
    virtual const TQXMLObjectBuilding* builderForChild(const QString& tag) const = 0;
};

// Reader of a nesting builder's element: it reads each direct child with a reader of the child's
// builder and hands over what that one made.
class TQXMLNestingReader : public TQXMLElementReader {
public:
    explicit TQXMLNestingReader(Ref<const TQXMLNestingBuilder> builder) : builder_(std::move(builder)) {}

    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

protected:
    // The child's reader has made object (maybe null); false stops the parse.
    virtual bool didBuildChild(const QString& tag, ObjectRef object) = 0;

private:
    Ref<const TQXMLNestingBuilder> builder_;
    std::unique_ptr<TQXMLElementReader> child_;
    std::size_t skipDepth_ = 0;
};

}  // namespace kavrit
