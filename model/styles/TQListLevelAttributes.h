#pragma once
// The layout and numbering of one list level (TQListLevelAttributes): where the text, the first
// line and the item symbol stand, the notation and format of the symbol, and the character
// attributes the symbol is drawn with; and the partial override of it a paragraph may carry for a
// level (TQListLevelAttributesOverride), whose bit set says which fields it sets. Both are
// immutable values held as Ref<const T>.
//
// XML (inside the element the owner opens): "margin-pos", "indent-pos", "symbol-pos" (floats),
// "symbol-type" (the TQNumericNotationType element), "symbol-format-type" (the
// TQListSymbolFormatType element), "symbol-character-attributes" (a dictionary under the
// character attributes' XML names). An override writes only the fields it sets.

#include "model/vocabulary/TQStringDescribing.h"

#include "model/styles/TQStyle.h"

#include "base/xml/TQXMLCoding.h"

#include "platform/foundation/AttributedString.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>

namespace kavrit {

class TQTypedStreamUnarchiver;

class TQListStyle;
class TQStyleSet;
class TQXMLObjectBuilding;

class TQListLevelAttributes : public Object, public TQXMLCoding, public TQStyleHolding {
public:
    // The dictionary is copied (null stays null).
    TQListLevelAttributes(double marginPosition, double indentPosition, double symbolPosition, std::int32_t symbolType,
                          std::int32_t symbolFormat, const Dictionary* symbolCharacterAttributes);
    static Ref<const TQListLevelAttributes> make(double marginPosition, double indentPosition, double symbolPosition,
                                                 std::int32_t symbolType, std::int32_t symbolFormat,
                                                 const Dictionary* symbolCharacterAttributes);
    // Every field of another (initWithListLevelAttributes).
    static Ref<const TQListLevelAttributes> withListLevelAttributes(const TQListLevelAttributes& other);

    double marginPosition() const { return marginPosition_; }
    double indentPosition() const { return indentPosition_; }
    double symbolPosition() const { return symbolPosition_; }
    // A TQNumericNotationType value.
    std::int32_t symbolType() const { return symbolType_; }
    // A TQListSymbolFormatType value.
    std::int32_t symbolFormat() const { return symbolFormat_; }
    // Normally "characterStyle" and "characterStyleVariation"; may be null.
    const Ref<const Dictionary>& symbolCharacterAttributes() const { return symbolCharacterAttributes_; }

    // Positions exactly equal, the two integers equal, the dictionaries equal by value.
    bool isEqualToListLevelAttributes(const TQListLevelAttributes& other) const;
    // Only for the very same class: a level is never equal to an override.
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // As isEqual, with the symbol dictionaries compared deeply under the flag.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;

    // The symbol of the item numbered index + startIndex: the number in the symbol notation,
    // wrapped by the symbol format, then the end-of-text character; over all of it the default
    // paragraph style, the direction and the symbol character attributes.
    Ref<AttributedString> symbolStringForIndex(std::int64_t index, bool isRTL, std::int64_t startIndex) const;

    // The symbol's character style (and what it refers to).
    void addRelatedStylesToStyleSet(TQStyleSet& styleSet) const override;

    QString description() const override;

    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQListLevelAttributes> withTQXMLCoder(TQXMLDecoder& coder,
                                                           const Ref<const Dictionary>& attributes);
    // The builder of a level element (a new object builder each time, over shared member builders).
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    // The legacy typed-stream form (TQStyleLegacyClasses.h); nothing is written in it.
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

protected:
    // The child builders of both classes.
    static TQXMLBuilderMap memberBuilders();
    void encodeFields(TQXMLEncoder& coder, std::uint32_t fields) const;

    double marginPosition_;
    double indentPosition_;
    double symbolPosition_;
    std::int32_t symbolType_;
    std::int32_t symbolFormat_;
    Ref<const Dictionary> symbolCharacterAttributes_;
};

// Bits of TQListLevelAttributesOverride::activeOverrides.
enum TQListLevelAttributesOverrideBits : std::uint32_t {
    kListLevelOverrideMarginPosition = 1u << 0,
    kListLevelOverrideIndentPosition = 1u << 1,
    kListLevelOverrideSymbolPosition = 1u << 2,
    kListLevelOverrideSymbolType = 1u << 3,
    kListLevelOverrideSymbolFormat = 1u << 4,
    kListLevelOverrideSymbolCharacterAttributes = 1u << 5,
    kListLevelOverrideAllFields = 0x3Fu,
};

// Bits 0 to 5 of two bit sets agree.
bool TQActiveListLevelAttributeOverridesEqual(std::uint32_t a, std::uint32_t b);

class TQListLevelAttributesOverride final : public TQListLevelAttributes, public TQStringDescribing {
public:
    TQListLevelAttributesOverride(double marginPosition, double indentPosition, double symbolPosition,
                                  std::int32_t symbolType, std::int32_t symbolFormat,
                                  const Dictionary* symbolCharacterAttributes, std::uint32_t activeOverrides);

    // The shared override that sets nothing (all values 0, no attributes).
    static Ref<const TQListLevelAttributesOverride> emptyOverride();

    std::uint32_t activeOverrides() const { return activeOverrides_; }

    // A copy with one field set and its bit added.
    Ref<const TQListLevelAttributesOverride> listLevelAttributesOverrideByAddingMarginPosition(double position) const;
    Ref<const TQListLevelAttributesOverride> listLevelAttributesOverrideByAddingIndentPosition(double position) const;
    Ref<const TQListLevelAttributesOverride> listLevelAttributesOverrideByAddingSymbolPosition(double position) const;
    Ref<const TQListLevelAttributesOverride> listLevelAttributesOverrideByAddingSymbolType(std::int32_t type) const;
    Ref<const TQListLevelAttributesOverride> listLevelAttributesOverrideByAddingSymbolFormat(std::int32_t format) const;
    Ref<const TQListLevelAttributesOverride>
    listLevelAttributesOverrideByAddingSymbolCharacterAttributes(const Dictionary* attributes) const;
    // A copy in which the first field other sets (in bit order) takes other's value, that bit
    // added; null when other sets no field.
    Ref<const TQListLevelAttributesOverride>
    listLevelAttributeOverrideByAddingOverride(const TQListLevelAttributesOverride& other) const;

    // The six bits equal, then every set field equal (attributes deeply under the flag).
    bool isEqualToListLevelAttributesOverride(const TQListLevelAttributesOverride& other, bool ignoreIDs) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;

    // The override's margin position when it sets one, else the style level's (level 1-9).
    double resolvedMarginPositionWithStyle(const TQListStyle& style, std::int32_t level) const;
    // A new level: each set field from the override, the others from the style level; see the
    // .cpp for the symbol attributes.
    Ref<const TQListLevelAttributes> resolveListLevelAttributesWithStyle(const TQListStyle& style,
                                                                         std::int32_t level) const;
    // Every set field equals the style level's (true also when none is set).
    bool isRedundantOverrideToStyle(const TQListStyle& style, std::int32_t level) const;

    // Only when the override sets the symbol attributes.
    using TQListLevelAttributes::addRelatedStylesToStyleSet;
    void addRelatedStylesToStyleSet(TQStyleSet& styleSet) const override;

    // The set fields, localized, joined by ", ".
    QString stringDescription() const override;
    QString description() const override;

    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    static Ref<const TQListLevelAttributesOverride> withTQXMLCoder(TQXMLDecoder& coder,
                                                                   const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();
    static ObjectRef initWithCoder(TQTypedStreamUnarchiver& coder);

private:
    Ref<TQListLevelAttributesOverride> mutableCopy() const;

    std::uint32_t activeOverrides_;
};

}  // namespace kavrit
