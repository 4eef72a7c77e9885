#pragma once
// An object or nothing, for places that cannot hold nothing (a dictionary value that must say
// "no style here"). Written as the child "object" holding the object, or as an empty element.

#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/Value.h"

namespace kavrit {

class TQOptional final : public Object, public TQXMLCoding {
public:
    static inline const QString xml_object = QStringLiteral("object");

    explicit TQOptional(ObjectRef object) : object_(std::move(object)) {}
    static Ref<const TQOptional> optionalWithObjectOrNil(ObjectRef object);

    const ObjectRef& object() const { return object_; }

    // Both hold nothing, the same object, or deeply equal objects.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    // Other is an optional (of any subclass) and deeply equal with style identifiers compared.
    bool isEqual(const Object& other) const override;
    // The deep hash of the object, as isEqual compares deeply.
    std::size_t hash() const override;
    std::size_t deepHash() const override { return hash(); }

    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // The child "object", or nothing.
    static Ref<const TQOptional> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);
    // Reads an optional whose object the given builder reads.
    static Ref<TQXMLObjectBuilding> xmlBuilderWithObjectBuilder(Ref<TQXMLObjectBuilding> builder);
    // Must not be used (the wrapped kind is unknown): raises kInternalInconsistencyException.
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    ObjectRef object_;
};

}  // namespace kavrit
