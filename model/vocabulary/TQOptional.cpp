#include "model/vocabulary/TQOptional.h"

#include "base/xml/TQXMLObjectBuilder.h"

#include "platform/foundation/Exception.h"

namespace {

// Deep equality of the values an optional can hold: optionals and collections are compared
// member by member with the flag, every other value by its own equality.
bool deeplyEqual(const Object* a, const Object* b, bool ignoreStyleIDs) {
    if (a == b) return true;
    if (!a || !b) return false;
    if (const auto* optional = dynamic_cast<const TQOptional*>(a)) return optional->isDeeplyEqual(*b, ignoreStyleIDs);
    if (const auto* left = dynamic_cast<const Array*>(a)) {
        const auto* right = dynamic_cast<const Array*>(b);
        if (!right || left->count() != right->count()) return false;
        for (std::size_t i = 0; i < left->count(); ++i)
            if (!deeplyEqual(left->items()[i].get(), right->items()[i].get(), ignoreStyleIDs)) return false;
        return true;
    }
    if (const auto* left = dynamic_cast<const Dictionary*>(a)) {
        const auto* right = dynamic_cast<const Dictionary*>(b);
        if (!right || left->count() != right->count()) return false;
        for (const auto& [key, value] : *left) {
            const Object* other = right->rawObjectForKey(key);
            if (!other || !deeplyEqual(value.get(), other, ignoreStyleIDs)) return false;
        }
        return true;
    }
    return a->isEqual(*b);
}

}  // namespace

Ref<const TQOptional> TQOptional::optionalWithObjectOrNil(ObjectRef object) { return makeRef<TQOptional>(std::move(object)); }

bool TQOptional::isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const {
    const auto* optional = dynamic_cast<const TQOptional*>(&other);
    return optional && deeplyEqual(object_.get(), optional->object_.get(), ignoreStyleIDs);
}

bool TQOptional::isEqual(const Object& other) const { return isDeeplyEqual(other, false); }

void TQOptional::encodeWithTQXMLCoder(TQXMLEncoder& coder) const {
    if (object_) coder.encodeObjectWithTag(object_.get(), xml_object);
}

Ref<const TQOptional> TQOptional::withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>&) {
    return optionalWithObjectOrNil(coder.decodeObjectForKey(xml_object));
}

Ref<TQXMLObjectBuilding> TQOptional::xmlBuilderWithObjectBuilder(Ref<TQXMLObjectBuilding> builder) {
    TQXMLBuilderMap children;
    if (builder) children.insert(xml_object, std::move(builder));
    return TQXMLObjectBuilder::forClass<TQOptional>(std::move(children));
}

Ref<TQXMLObjectBuilding> TQOptional::xmlBuilder() {
    TQRaise(kInternalInconsistencyException, QStringLiteral("%1 should not be called").arg(QStringLiteral("+[TQOptional xmlBuilder]")));
}
