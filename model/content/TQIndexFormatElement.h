#pragma once
// What the two index formats share (TQIndexGroupFormat.h, TQIndexRecordReferenceFormat.h): an
// immutable element of a kind (a placeholder or free text) with optional text and character
// attributes, and an immutable format holding a list of elements of one class. Both are written
// alike: the element as "type" (its kind's name), "text" (when not empty) and
// "character-attributes" (when there are any, with the character key mapping), the format as
// "elements" holding one "element" per element.

#include "model/styles/TQStyle.h"

#include "model/vocabulary/TQFormatElement.h"

#include "base/xml/TQXMLCoding.h"
#include "base/xml/TQXMLDecoder.h"
#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kavrit {

class TQIndexFormatElement : public TQFormatElement, public TQXMLCoding, public TQStyleHolding {
public:
    // The attributes and the text are copied; null ones are none.
    TQIndexFormatElement(std::int32_t type, const Dictionary* characterAttributes, std::optional<QString> text);

    std::int32_t type() const { return type_; }
    const Ref<const Dictionary>& characterAttributes() const { return characterAttributes_; }
    const std::optional<QString>& text() const { return text_; }

    // The name of the element's kind in XML.
    virtual QString typeName() const = 0;

    // Equal types, texts and deeply equal character attributes (none and empty alike).
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    std::size_t deepHash() const override;
    void addRelatedStylesToStyleSet(TQStyleSet& styleSet) const override;
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;

protected:
    // The values an element builder read: type name (null when missing), text and attributes.
    struct Read {
        std::optional<QString> typeName;
        std::optional<QString> text;
        Ref<const Dictionary> characterAttributes;
    };
    static Read readWithTQXMLCoder(TQXMLDecoder& coder);
    static TQXMLBuilderMap childBuilders();

    // Names by type in a table of names; an unknown type logs (with the method) and gives "".
    static QString typeToString(std::int32_t type, std::span<const char* const> names, const char* method);
    // The first type whose name matches; none logs (with the method) and gives 0 (free text).
    static std::int32_t stringToType(const QString& string, std::span<const char* const> names, const char* method);

private:
    std::int32_t type_;
    Ref<const Dictionary> characterAttributes_;
    std::optional<QString> text_;
};

// A format of elements of class E.
template <class E>
class TQIndexFormatOf : public Object, public TQXMLCoding, public TQStyleHolding {
public:
    using Elements = std::vector<Ref<const E>>;
    explicit TQIndexFormatOf(Elements elements) : elements_(std::move(elements)) {}

    const Elements& elements() const { return elements_; }

    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override {
        if (&other == this) return true;
        const auto* f = dynamic_cast<const TQIndexFormatOf*>(&other);
        if (!f || f->elements_.size() != elements_.size()) return false;
        for (std::size_t i = 0; i < elements_.size(); ++i)
            if (!elements_[i]->isDeeplyEqual(*f->elements_[i], ignoreStyleIDs)) return false;
        return true;
    }
    std::size_t deepHash() const override { return elements_.size(); }
    void addRelatedStylesToStyleSet(TQStyleSet& styleSet) const override {
        for (const Ref<const E>& e : elements_) e->addRelatedStylesToStyleSet(styleSet);
    }
    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override {
        Array array;
        for (const Ref<const E>& e : elements_) array.addObject(e);
        coder.encodeArrayWithTagElementTags(array, QStringLiteral("elements"), QStringLiteral("element"));
    }

protected:
    static Elements elementsWithTQXMLCoder(TQXMLDecoder& coder);

private:
    Elements elements_;
};

template <class E>
typename TQIndexFormatOf<E>::Elements TQIndexFormatOf<E>::elementsWithTQXMLCoder(TQXMLDecoder& coder) {
    Elements out;
    if (const auto* array = objectCast<const Array>(coder.decodeObjectForKey(QStringLiteral("elements")).get()))
        for (const ObjectRef& o : *array)
            if (Ref<const E> e = refCast<const E>(o)) out.push_back(std::move(e));
    return out;
}

}  // namespace kavrit
