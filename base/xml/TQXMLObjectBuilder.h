#pragma once
// The generic builder of an archivable class: its reader reads the element's direct children with
// the builders registered for their tags, collects the element's text, and at the end makes the
// object through the class's withTQXMLCoder(decoder, attributes), to which it is the decoder.
// A child whose builder gives nothing is left out; a class that answers null passes null on.

#include "base/xml/TQXMLDecoder.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include <functional>

namespace kavrit {

class TQXMLObjectBuilder : public TQXMLNestingBuilder {
public:
    // Makes an instance from the decoder and the element's attributes (null when it has none).
    using ObjectClass = std::function<ObjectRef(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes)>;

    TQXMLObjectBuilder(ObjectClass objectClass, TQXMLBuilderMap subObjectsBuilders = {});
    // The builder of a class T with static Ref<const T> withTQXMLCoder(TQXMLDecoder&, const Ref<const Dictionary>&).
    template <class T>
    static Ref<TQXMLObjectBuilder> forClass(TQXMLBuilderMap subObjectsBuilders = {}) {
        return makeRef<TQXMLObjectBuilder>(
            [](TQXMLDecoder& coder, const Ref<const Dictionary>& attributes) -> ObjectRef {
                return T::withTQXMLCoder(coder, attributes);
            },
            std::move(subObjectsBuilders));
    }

    std::unique_ptr<TQXMLElementReader>
    attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const override;
    const TQXMLObjectBuilding* builderForChild(const QString& tag) const override;

private:
    class Reader;

    ObjectClass objectClass_;
    TQXMLBuilderMap subObjectsBuilders_;
};

}  // namespace kavrit
