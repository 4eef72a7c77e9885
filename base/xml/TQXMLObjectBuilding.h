#pragma once
// A builder reads one element back into an object: the delegate that receives the element's start
// attaches it to the parser, so that it receives everything inside the element, and asks it for
// the object when the element's end has come back to that delegate. Builders nest; one builder
// instance serves any number of elements one after another, one at a time.

#include "base/xml/TQEXMParserDelegate.h"
#include "base/xml/TQKavritObjectBuildingParserContext.h"

#include "platform/foundation/Value.h"

#include <QHash>
#include <QString>

#include <cstddef>

namespace kavrit {

class TQXMLObjectBuilding : public Object, public TQEXMParserDelegate {
public:
    // Forgets what it built before, keeps what it needs of the attributes (null when the element
    // has none) and makes itself the parser's delegate.
    virtual void attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) = 0;
    // The object built from the element, or null; leaves the builder ready for the next element.
    virtual ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) = 0;
};

using TQXMLBuilderMap = QHash<QString, Ref<TQXMLObjectBuilding>>;
// Element tag to dictionary key (reading) or key to tag (writing).
using TQXMLTagMappings = QHash<QString, QString>;

// Base of the builders that give their direct children to other builders. A child without a
// builder is skipped together with everything inside it.
class TQXMLNestingBuilder : public TQXMLObjectBuilding {
public:
    bool parserDidStartElementAttributes(TQXMLParser& parser, const QString& name,
                                         const Ref<const Dictionary>& attributes) override;
    bool parserDidEndElement(TQXMLParser& parser, const QString& name) override;

protected:
    void resetNesting() { skipDepth_ = 0; }
    virtual TQXMLObjectBuilding* builderForChild(const QString& tag) const = 0;
    // The child's builder has made object (maybe null); false stops the parse.
    virtual bool didBuildChild(const QString& tag, ObjectRef object) = 0;

private:
    std::size_t skipDepth_ = 0;
};

}  // namespace kavrit
