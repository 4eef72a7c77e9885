#pragma once
// The generic builder of an archivable class: it reads the element's direct children with the
// builders registered for their tags, collects the element's text, and at the end makes the
// object through the class's withTQXMLCoder(decoder, attributes), to which it is the decoder.
// A child whose builder gives nothing is left out; a class that answers null passes null on.

#include "base/xml/TQXMLDecoder.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include <QHash>

#include <functional>
#include <optional>

namespace kavrit {

class TQXMLObjectBuilder : public TQXMLNestingBuilder, public TQXMLDecoder {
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

    void attachToParserAttributes(TQXMLParser& parser, const Ref<const Dictionary>& attributes) override;
    bool parserFoundCharacters(TQXMLParser& parser, const QString& string) override;
    ObjectRef makeObject(TQKavritObjectBuildingParserContext* context) override;

    // TQXMLDecoder
    bool containsValueForKey(const QString& key) const override;
    ObjectRef decodeObjectForKey(const QString& key) const override;
    ObjectRef decodeObjectForKeyDefaultObject(const QString& key, ObjectRef defaultObject) const override;
    bool decodeBoolForKey(const QString& key) const override;
    std::int32_t decodeIntegerForKey(const QString& key) const override;
    float decodeFloatForKey(const QString& key) const override;
    std::optional<QString> contentsString() const override;
    ObjectRef contentsAttributedString() const override;
    ObjectRef decodePooledObjectForReference(const QString& reference) override;
    Ref<const Dictionary> decodeBinaryObjectForReference(const QString& reference) override;
    std::uint64_t archiveFormatVersion() const override;
    bool wantsUniqueObjects() const override;

protected:
    TQXMLObjectBuilding* builderForChild(const QString& tag) const override;
    bool didBuildChild(const QString& tag, ObjectRef object) override;

private:
    ObjectClass objectClass_;
    TQXMLBuilderMap subObjectsBuilders_;
    Ref<const Dictionary> attributes_;
    QHash<QString, ObjectRef> subObjects_;
    std::optional<QString> string_;
    TQKavritObjectBuildingParserContext* parserContext_ = nullptr;
};

}  // namespace kavrit
