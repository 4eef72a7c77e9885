#include "base/xml/TQXMLObjectBuilder.h"

#include "base/Log.h"
#include "base/TQStringValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavrit {

namespace {

bool boolValueOf(const Object* o) {
    if (const auto* n = objectCast<const Number>(o)) return n->boolValue();
    if (const auto* s = objectCast<const String>(o)) return TQStringBoolValue(s->string());
    return false;
}

std::int32_t intValueOf(const Object* o) {
    if (const auto* n = objectCast<const Number>(o)) {
        // Numbers are read in 64 bits; the 32-bit value is clamped, as reading the text would be.
        if (n->kind() == Number::Kind::UInt)
            return static_cast<std::int32_t>(
                std::min<std::uint64_t>(n->unsignedValue(), std::numeric_limits<std::int32_t>::max()));
        if (n->kind() != Number::Kind::Double)
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(
                n->intValue(), std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        const double d = n->doubleValue();
        if (std::isnan(d)) return 0;
        if (d >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
        if (d <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(d);
    }
    if (const auto* s = objectCast<const String>(o)) return TQStringIntValue(s->string());
    return 0;
}

float floatValueOf(const Object* o) {
    if (const auto* n = objectCast<const Number>(o)) return TQFloatFromDouble(n->doubleValue());
    if (const auto* s = objectCast<const String>(o)) return TQStringFloatValue(s->string());
    return 0;
}

}  // namespace

TQXMLObjectBuilder::TQXMLObjectBuilder(ObjectClass objectClass, TQXMLBuilderMap subObjectsBuilders)
    : objectClass_(std::move(objectClass)), subObjectsBuilders_(std::move(subObjectsBuilders)) {}

void TQXMLObjectBuilder::attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) {
    attributes_ = attributes;
    subObjects_.clear();
    string_.reset();
    resetNesting();
    parser.setDelegate(this);
}

bool TQXMLObjectBuilder::parserFoundCharacters(TQXMLParser&, const QString& string) {
    if (string_)
        *string_ += string;
    else
        string_ = string;
    return true;
}

TQXMLObjectBuilding* TQXMLObjectBuilder::builderForChild(const QString& tag) const {
    const auto it = subObjectsBuilders_.constFind(tag);
    return it == subObjectsBuilders_.cend() ? nullptr : it->get();
}

bool TQXMLObjectBuilder::didBuildChild(const QString& tag, ObjectRef object) {
    if (object) subObjects_.insert(tag, std::move(object));
    return true;
}

ObjectRef TQXMLObjectBuilder::makeObject(TQKavritObjectBuildingParserContext* context) {
    struct Reset {
        TQXMLObjectBuilder& b;
        ~Reset() {
            b.parserContext_ = nullptr;
            b.attributes_.reset();
            b.subObjects_.clear();
            b.string_.reset();
        }
    } reset{*this};
    parserContext_ = context;
    return objectClass_ ? objectClass_(*this, attributes_) : ObjectRef();
}

bool TQXMLObjectBuilder::containsValueForKey(const QString& key) const { return subObjects_.contains(key); }

ObjectRef TQXMLObjectBuilder::decodeObjectForKey(const QString& key) const { return subObjects_.value(key); }

ObjectRef TQXMLObjectBuilder::decodeObjectForKeyDefaultObject(const QString& key, ObjectRef defaultObject) const {
    const auto it = subObjects_.constFind(key);
    return it == subObjects_.cend() ? defaultObject : *it;
}

bool TQXMLObjectBuilder::decodeBoolForKey(const QString& key) const {
    return boolValueOf(subObjects_.value(key).get());
}

std::int32_t TQXMLObjectBuilder::decodeIntegerForKey(const QString& key) const {
    return intValueOf(subObjects_.value(key).get());
}

float TQXMLObjectBuilder::decodeFloatForKey(const QString& key) const {
    return floatValueOf(subObjects_.value(key).get());
}

std::optional<QString> TQXMLObjectBuilder::contentsString() const { return string_; }

ObjectRef TQXMLObjectBuilder::contentsAttributedString() const {
    TQLog_imp(1, QStringLiteral("TQXMLObjectBuilder: contentsAttributedString returning nil"));
    return nullptr;
}

ObjectRef TQXMLObjectBuilder::decodePooledObjectForReference(const QString& reference) {
    return parserContext_ ? parserContext_->getPooledObjectForReference(reference) : ObjectRef();
}

Ref<const Dictionary> TQXMLObjectBuilder::decodeBinaryObjectForReference(const QString& reference) {
    return parserContext_ ? parserContext_->getBinaryObjectForReference(reference) : Ref<const Dictionary>();
}

std::uint64_t TQXMLObjectBuilder::archiveFormatVersion() const {
    return parserContext_ ? parserContext_->archiveFormatVersion() : 0;
}

bool TQXMLObjectBuilder::wantsUniqueObjects() const { return parserContext_ && parserContext_->wantsUniqueObjects(); }

}  // namespace kavrit
