#pragma once
// The list kind of style: a name, an ID and the attributes of the nine list levels (index 0 for
// level 1). Model text carries it under "listStyle" beside the paragraph's list level and its
// per-level overrides (TQListLevelAttributesOverride).
//
// A list style always holds at least nine levels: level arrays with fewer (from a file or a
// caller) are filled up with the default level (margin 9, indent 9, symbol 0, bullet, no format)
// drawn with the symbol attributes of the last level given.
//
// Pooled element "list-style": "name", "unique-id", then "levels" with one "level-attributes"
// element per level.

#include "model/styles/TQCharacterStyle.h"
#include "model/styles/TQListLevelAttributes.h"
#include "model/styles/TQStyle.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQStyleContext;

class TQListStyle final : public TQStyle, public TQStyleKindClassSide<TQStyleKind::List> {
public:
    using LevelArray = std::vector<Ref<const TQListLevelAttributes>>;
    static constexpr std::int32_t kLevelCount = 9;

    // initWithNamee:styleID:levelAttributes:
    TQListStyle(const QString& name, const QString& styleID, LevelArray levelAttributes);
    // initWithListStyle:uniqueID: (a new ID when uniqueID).
    TQListStyle(const TQListStyle& other, bool uniqueID);
    // initWithListStyleName:characterStyle: nine default levels whose symbols are drawn in the
    // character style (may be null), and a new ID.
    static Ref<TQListStyle> withListStyleNameCharacterStyle(const QString& name,
                                                            const Ref<TQCharacterStyle>& characterStyle);

    // Shared, made on first request: the localized "Default" over the default character style,
    // and "annotationListStyle" over the annotation character style.
    static Ref<TQListStyle> defaultListStyle();
    static Ref<TQListStyle> annotationListStyle();

    // The default level, drawn with the given symbol attributes (may be null).
    static Ref<const TQListLevelAttributes> defaultLevelAttributes(const Dictionary* symbolCharacterAttributes);

    TQStyleKind styleKind() const override { return TQStyleKind::List; }

    const LevelArray& levelAttributes() const { return levelAttributes_; }
    // Nothing when equal element by element; else takes a copy and marks rendering changed.
    void setLevelAttributes(LevelArray levelAttributes);
    // Level 1-9; another level raises NSRangeException.
    Ref<const TQListLevelAttributes> listLevelAttributesForLevel(std::int32_t level) const;
    // Replaces one level in place without marking rendering changed (editors and importers
    // building a style). Level 1-9; another level raises NSRangeException.
    void setListLevelAttributesForLevel(Ref<const TQListLevelAttributes> attributes, std::int32_t level);

    // The level override keys of a paragraph's list attributes whose overrides are redundant to
    // this style; empty unless the attributes hold "listLevel".
    std::vector<QString> collectRedundentOverrideKeys(const Dictionary& listAttributes) const;

    bool applyStyle(const TQStyle& other) override;
    Ref<TQStyle> copyStyle(bool uniqueID) const override;
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    using TQStyle::isEqualToStyle;
    bool isEqualToStyle(const TQStyle& other, bool ignoreName, bool ignoreID) const override;
    void reloadInternalsWithEnvironment(TQStyleEnvironment& environment) override;

    QString description() const override;

    void encodeAsPooledObjectWithTQXMLCoder(TQXMLEncoder& coder) const override;

    // ---- Class side ----
    static Ref<TQXMLObjectBuilding> pooledObjectXMLBuilder();
    // The legacy typed-stream form (TQStyleLegacyClasses.h); nothing is written in it.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);
    static Ref<TQXMLObjectBuilding> xmlBuilder() { return styleReferenceXMLBuilder(); }
    // Builds the style from its pooled element and matches it in the installed context.
    static Ref<TQListStyle> withTQXMLCoder(TQXMLDecoder& coder, const Ref<const Dictionary>& attributes);

protected:
    void addRelatedStylesOfContentToStyleSet(TQStyleSet& styleSet) const override;

private:
    static LevelArray normalized(LevelArray levels);
    static std::size_t indexForLevel(std::int32_t level, const char* method);

    LevelArray levelAttributes_;
};

}  // namespace kavrit
