#pragma once
// The settings of a section's line numbering: how lines are counted, which show a number, where
// and how the numbers and the separator rule are drawn. Immutable; changed by copies.

#include "base/archive/TQColorValue.h"
#include "base/xml/TQXMLCoding.h"

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQNumeralNotation.h"
#include "model/vocabulary/TQSectionEnums.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "platform/foundation/Value.h"

#include <mutex>

namespace kavrit {

class TQLineNumberingAttributes final : public Object, public TQXMLCoding {
public:
    // The eighteen settings in declaration order. Enumerations are shared instances.
    struct Fields {
        const TQLineNumberingRestartMode* restartMode = nullptr;
        Ref<const Number> increment;
        const TQNumericNotationType* numberingType = nullptr;
        const TQLineNumberingChannel* numberingChannel = nullptr;
        const TQLineNumberingWhat* numberWhat = nullptr;
        Ref<const Number> displayEvery;
        const TQBool* alwaysDisplayFirst = nullptr;
        const TQBool* alwaysDisplayLast = nullptr;
        const TQBool* onlyCountNumbered = nullptr;
        const TQBool* ignoreEmptyLines = nullptr;
        const TQLineNumberingPosition* numberingPosition = nullptr;
        Ref<const TQFloat> numberingDistanceFromLine;
        const TQLineNumberingAlignment* numberingAlignment = nullptr;
        const TQStrokeType* seperatorLineType = nullptr;
        Ref<const TQFloat> seperatorWeight;
        Ref<const TQColorValue> seperatorColor;
        Ref<const TQFloat> seperatorDistanceFromLine;
        Ref<const Dictionary> numberingCharacterAttributes;
    };

    // Missing values (null) take the defaults; the character attributes are copied.
    explicit TQLineNumberingAttributes(Fields fields);
    // Continuous, increment 1, arabic, channel "1", lines, every line, nothing forced, empty
    // lines ignored, before the column 12 points away, natural alignment, no rule (1 point,
    // black, 6 points away), no character attributes. A new value on each call.
    static Ref<const TQLineNumberingAttributes> defaultLineNumberingAttributes();
    static Fields defaultFields();

    const Fields& fields() const { return f_; }
    const TQLineNumberingRestartMode* restartMode() const { return f_.restartMode; }
    const Ref<const Number>& increment() const { return f_.increment; }
    const TQNumericNotationType* numberingType() const { return f_.numberingType; }
    const TQLineNumberingChannel* numberingChannel() const { return f_.numberingChannel; }
    const TQLineNumberingWhat* numberWhat() const { return f_.numberWhat; }
    const Ref<const Number>& displayEvery() const { return f_.displayEvery; }
    const TQBool* alwaysDisplayFirst() const { return f_.alwaysDisplayFirst; }
    const TQBool* alwaysDisplayLast() const { return f_.alwaysDisplayLast; }
    const TQBool* onlyCountNumbered() const { return f_.onlyCountNumbered; }
    const TQBool* ignoreEmptyLines() const { return f_.ignoreEmptyLines; }
    const TQLineNumberingPosition* numberingPosition() const { return f_.numberingPosition; }
    const Ref<const TQFloat>& numberingDistanceFromLine() const { return f_.numberingDistanceFromLine; }
    const TQLineNumberingAlignment* numberingAlignment() const { return f_.numberingAlignment; }
    const TQStrokeType* seperatorLineType() const { return f_.seperatorLineType; }
    const Ref<const TQFloat>& seperatorWeight() const { return f_.seperatorWeight; }
    const Ref<const TQColorValue>& seperatorColor() const { return f_.seperatorColor; }
    const Ref<const TQFloat>& seperatorDistanceFromLine() const { return f_.seperatorDistanceFromLine; }
    const Ref<const Dictionary>& numberingCharacterAttributes() const { return f_.numberingCharacterAttributes; }

    // The attributes the numbers are drawn with: the default line-numbering character style
    // under kCharacterStyleKey, overridden by every entry of the character attributes. Built once.
    Ref<const Dictionary> resolvedCharacterAttributes() const;

    Ref<const TQLineNumberingAttributes>
    lineNumberingAttributesBySettingRestartMode(const TQLineNumberingRestartMode* v) const;
    Ref<const TQLineNumberingAttributes> lineNumberingAttributesBySettingIncrement(Ref<const Number> v) const;
    Ref<const TQLineNumberingAttributes>
    lineNumberingAttributesBySettingNumberingType(const TQNumericNotationType* v) const;
    Ref<const TQLineNumberingAttributes>
    lineNumberingAttributesBySettingNumberingChannel(const TQLineNumberingChannel* v) const;
    Ref<const TQLineNumberingAttributes> lineNumberingAttributesBySettingNumberWhat(const TQLineNumberingWhat* v) const;
    Ref<const TQLineNumberingAttributes> lineNumberingAttributesBySettingDisplayEvery(Ref<const Number> v) const;
    Ref<const TQLineNumberingAttributes> lineNumberingAttributesBySettingAlwaysDisplayFirst(const TQBool* v) const;
    Ref<const TQLineNumberingAttributes> lineNumberingAttributesBySettingAlwaysDisplayLast(const TQBool* v) const;
    Ref<const TQLineNumberingAttributes> lineNumberingAttributesBySettingOnlyCountNumbered(const TQBool* v) const;
    Ref<const TQLineNumberingAttributes> lineNumberingAttributesBySettingIgnoreEmptyLines(const TQBool* v) const;
    Ref<const TQLineNumberingAttributes>
    lineNumberingAttributesBySettingNumberingPosition(const TQLineNumberingPosition* v) const;
    Ref<const TQLineNumberingAttributes>
    lineNumberingAttributesBySettingNumberingDistanceFromLine(Ref<const TQFloat> v) const;
    Ref<const TQLineNumberingAttributes>
    lineNumberingAttributesBySettingNumberingAlignment(const TQLineNumberingAlignment* v) const;
    Ref<const TQLineNumberingAttributes> lineNumberingAttributesBySettingSeperatorLineType(const TQStrokeType* v) const;
    Ref<const TQLineNumberingAttributes> lineNumberingAttributesBySettingSeperatorWeight(Ref<const TQFloat> v) const;
    Ref<const TQLineNumberingAttributes>
    lineNumberingAttributesBySettingSeperatorColor(Ref<const TQColorValue> v) const;
    Ref<const TQLineNumberingAttributes>
    lineNumberingAttributesBySettingSeperatorDistanceFromLine(Ref<const TQFloat> v) const;
    Ref<const TQLineNumberingAttributes>
    lineNumberingAttributesBySettingNumberingCharacterAttributes(Ref<const Dictionary> v) const;

    // Enumerations by identity, the other values by content; the flag plays no part.
    bool isDeeplyEqual(const Object& other, bool ignoreStyleIDs) const override;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    QString className() const override { return QStringLiteral("TQLineNumberingAttributes"); }

    void encodeWithTQXMLCoder(TQXMLEncoder& coder) const override;
    // Elements that are missing or of the wrong kind take the defaults.
    static Ref<const TQLineNumberingAttributes> withTQXMLCoder(TQXMLDecoder& coder,
                                                               const Ref<const Dictionary>& attributes);
    static Ref<TQXMLObjectBuilding> xmlBuilder();

private:
    Ref<const TQLineNumberingAttributes> with(Fields fields) const;
    Fields f_;
    mutable std::once_flag resolvedOnce_;
    mutable Ref<const Dictionary> resolved_;
};

}  // namespace kavrit
