#pragma once
// The style of a generated index: one dictionary of the forty index display attributes (language
// and sorting, grouping, the text's character, paragraph and section attributes, level layout,
// cross-reference wording and page locators). No modification tracking: brackets do nothing.
//
// The index enumerations, the group format and the record reference formats are values of the
// index model (model/content), which binds their makers, its conversion to encodable values and its
// attribute builders through TQIndexStyleServices at start-up. Without them (tests of this layer)
// enumerations are plain numbers, a group format is a dictionary holding its "character-style", a
// reference format an array of element dictionaries ("type", "text" for free text,
// "character-attributes"), and the XML form reads back only the attributes of plain kinds
// (strings, numbers, TQBool values, the language). The builders are taken when a style is read.

#include "model/styles/TQStyle.h"

#include "base/xml/TQXMLObjectBuilding.h"

#include "platform/foundation/Hook.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kavrit {

// The index model's enumerations the defaults use.
enum class TQIndexEnumKind {
    SortingType,                         // TQIndexSortingType
    NumbersAndSymbolsGroupHandlingType,  // TQIndexNumbersAndSymbolsGroupHandlingType
    LayoutType,                          // TQIndexLayoutType
    LocatorRangeAbbreviationType,        // TQIndexLocatorRangeAbbreviationType
};

class TQIndexStyleServices {
public:
    // One element of a record reference format: 0 free text, 1 reference body, 2 record name,
    // 3 super-record name, 4 end of text; only free text carries a text.
    struct ReferenceFormatElement {
        std::int32_t type;
        QString text;
    };
    struct Hooks {
        std::function<ObjectRef(TQIndexEnumKind kind, std::int32_t value)> enumValue;
        // TQIndexGroupFormat's default format with the character style.
        std::function<ObjectRef(const ObjectRef& characterStyle)> defaultGroupFormat;
        // A TQIndexRecordReferenceFormat of the elements, each with the character attributes.
        std::function<ObjectRef(const std::vector<ReferenceFormatElement>& elements,
                                const Ref<const Dictionary>& characterAttributes)>
            referenceFormat;
        // dictionaryByConvertingIndexAttributesToEncodableTypes.
        std::function<Ref<const Dictionary>(const Dictionary& attributes)> encodableAttributes;
        // The builders of the attributes by key (index_attributeXMLBuilders).
        std::function<TQXMLBuilderMap()> attributeBuilders;
    };
    // Empty members keep the stand-ins described above.
    static void setHooks(Hooks hooks);
    static Hook<Hooks>& servicesHook();

    static ObjectRef enumValue(TQIndexEnumKind kind, std::int32_t value);
    static ObjectRef defaultGroupFormat(const ObjectRef& characterStyle);
    static ObjectRef referenceFormat(const std::vector<ReferenceFormatElement>& elements,
                                     const Ref<const Dictionary>& characterAttributes);
    static Ref<const Dictionary> encodableAttributes(const Dictionary& attributes);
    static TQXMLBuilderMap attributeBuilders();
};

class TQIndexStyle final : public TQStyle, public TQStyleKindClassSide<TQStyleKind::Index> {
public:
    // Keeps the name and identifier; the attributes are copied into the style's own dictionary.
    TQIndexStyle(const QString& name, const QString& styleID, const Dictionary& attributes);
    // A new identifier and the defaults of the set.
    TQIndexStyle(const QString& name, const TQStyleSet& styleSet);
    // The other style's name and attributes; a new identifier when uniqueID is set.
    TQIndexStyle(const TQIndexStyle& other, bool uniqueID);

    // A new dictionary with the forty defaults over the set's default character, paragraph and
    // section styles.
    static Ref<Dictionary> defaultAttributesWithStyleSet(const TQStyleSet& styleSet);
    // Lets style sets without an index style make one ("Default index style"); bound by the
    // model's start-up (bindModelHooks).
    static void installDefaultIndexStyleFactory();

    static Ref<TQXMLObjectBuilding> xmlBuilder() { return styleReferenceXMLBuilder(); }
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder();

    TQStyleKind styleKind() const override { return TQStyleKind::Index; }
    const Ref<Dictionary>& attributes() const { return attributes_; }
    // Replaces the whole content of the style's dictionary.
    void setAttributes(const Dictionary& attributes);
    // Stores the value of every index display key the dictionary holds; other keys are ignored.
    void applyOverrides(const Dictionary& overrides);

    // No tracking: starting does nothing and ending answers false.
    void startModification() override {}
    bool endModification() override { return false; }

    using TQStyle::isEqualToStyle;
    bool isEqualToStyle(const TQStyle& other, bool ignoreName, bool ignoreID) const override;
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    bool applyStyle(const TQStyle& other) override;
    Ref<TQStyle> copyStyle(bool uniqueID) const override { return makeRef<TQIndexStyle>(*this, uniqueID); }
    void reloadInternalsWithEnvironment(TQStyleEnvironment& environment) override;

    QString className() const override { return QStringLiteral("TQIndexStyle"); }
    QString description() const override;

    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<TQIndexStyle> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);

protected:
    void addRelatedStylesOfContentToStyleSet(TQStyleSet& styleSet) const override;

private:
    Ref<Dictionary> attributes_;
};

}  // namespace kavrit
