#include "base/xml/TQXMLObjectBuilder.h"

#include "base/Log.h"
#include "base/TQStringValues.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

// What is read of one element: the decoder the class reads it through.
class TQXMLObjectBuilder::Reader final : public TQXMLNestingReader, public TQXMLDecoder {
public:
    Reader(Ref<const TQXMLObjectBuilder> builder, Ref<const Dictionary> attributes)
        : TQXMLNestingReader(builder), builder_(*builder), attributes_(std::move(attributes)) {}

    bool parserFoundCharacters(TQXMLParser&, const QString& string) override {
        if (string_)
            *string_ += string;
        else
            string_ = string;
        return true;
    }
    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override {
        parserContext_ = context;
        return builder_.objectClass_ ? builder_.objectClass_(*this, attributes_) : ObjectRef();
    }

    // TQXMLDecoder
    bool containsValueForKey(const QString& key) const override { return subObjects_.contains(key); }
    ObjectRef decodeObjectForKey(const QString& key) const override { return subObjects_.value(key); }
    ObjectRef decodeObjectForKeyDefaultObject(const QString& key, ObjectRef defaultObject) const override {
        const auto it = subObjects_.constFind(key);
        return it == subObjects_.cend() ? defaultObject : *it;
    }
    bool decodeBoolForKey(const QString& key) const override { return boolValueOf(subObjects_.value(key).get()); }
    std::int32_t decodeIntegerForKey(const QString& key) const override {
        return intValueOf(subObjects_.value(key).get());
    }
    float decodeFloatForKey(const QString& key) const override { return floatValueOf(subObjects_.value(key).get()); }
    std::optional<QString> contentsString() const override { return string_; }
    ObjectRef contentsAttributedString() const override {
        TQLog_imp(1, QStringLiteral("TQXMLObjectBuilder: contentsAttributedString returning nil"));
        return nullptr;
    }
    ObjectRef decodePooledObjectForReference(const QString& reference) override {
        return parserContext_ ? parserContext_->getPooledObjectForReference(reference) : ObjectRef();
    }
    Ref<const Dictionary> decodeBinaryObjectForReference(const QString& reference) override {
        return parserContext_ ? parserContext_->getBinaryObjectForReference(reference) : Ref<const Dictionary>();
    }
    std::uint64_t archiveFormatVersion() const override {
        return parserContext_ ? parserContext_->archiveFormatVersion() : 0;
    }
    bool wantsUniqueObjects() const override { return parserContext_ && parserContext_->wantsUniqueObjects(); }
    DecodeBudget* decodeBudget() const override { return parserContext_ ? parserContext_->decodeBudget() : nullptr; }

protected:
    bool didBuildChild(const QString& tag, ObjectRef object) override {
        if (object) subObjects_.insert(tag, std::move(object));
        return true;
    }

private:
    const TQXMLObjectBuilder& builder_;  // kept by the base
    Ref<const Dictionary> attributes_;
    QHash<QString, ObjectRef> subObjects_;
    std::optional<QString> string_;
    TQKavritObjectBuildingParserContext* parserContext_ = nullptr;
};

TQXMLObjectBuilder::TQXMLObjectBuilder(ObjectClass objectClass, TQXMLBuilderMap subObjectsBuilders)
    : objectClass_(std::move(objectClass)), subObjectsBuilders_(std::move(subObjectsBuilders)) {}

std::unique_ptr<TQXMLElementReader>
TQXMLObjectBuilder::attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) const {
    return attach(parser, std::make_unique<Reader>(Ref<const TQXMLObjectBuilder>(this), attributes));
}

const TQXMLObjectBuilding* TQXMLObjectBuilder::builderForChild(const QString& tag) const {
    const auto it = subObjectsBuilders_.constFind(tag);
    return it == subObjectsBuilders_.cend() ? nullptr : it->get();
}

}  // namespace kavrit
