#pragma once
// The character attributes that apply to a run, as one flat immutable record: each field is the
// run's override when it has one, else the value of the run's character style in the run's
// variation (the base variation when the run names none). With nil attributes allowed, only what
// the run itself holds is kept (editors showing partial attributes). A field whose key is mixed
// (the selected runs differ) stays empty and is not resolved; with nil attributes allowed, an empty
// field whose key is neither held nor mixed is not set.

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <QSet>
#include <QString>

#include <cstdint>

namespace kavrit {

class TQAbsorelativeFloat;
class TQCaseType;
class TQCharacterDirection;
class TQCharacterFont;
class TQCharacterStyle;
class TQCharacterStyleVariation;
class TQColorValue;
class TQFillType;
class TQFloat;
class TQLineType;
class TQScript;
class TQStrokeType;
class TQSupersubType;

class TQAppliedCharacterAttributes final : public Object {
public:
    // Resolved (nil attributes not allowed).
    static Ref<const TQAppliedCharacterAttributes> appliedAttributesWithAttributes(const Dictionary& attributes);
    explicit TQAppliedCharacterAttributes(const Dictionary& attributes, bool allowNilAttributes = false,
                                          QSet<QString> mixedKeys = {});

    const Ref<const TQCharacterStyle>& characterStyle() const { return characterStyle_; }
    const TQCharacterStyleVariation* styleVariation() const { return styleVariation_; }
    const Ref<const TQCharacterFont>& mainFont() const { return mainFont_; }
    const Ref<const Number>& mainFontSize() const { return mainFontSize_; }
    const Ref<const TQCharacterFont>& secondaryFont() const { return secondaryFont_; }
    const TQScript* secondaryFontScript() const { return secondaryFontScript_; }
    const Ref<const Number>& secondaryFontScale() const { return secondaryFontScale_; }
    const TQCharacterDirection* direction() const { return direction_; }
    const TQFillType* fillType() const { return fillType_; }
    const Ref<const TQColorValue>& fillColor() const { return fillColor_; }
    const TQStrokeType* strokeType() const { return strokeType_; }
    const Ref<const TQColorValue>& strokeColor() const { return strokeColor_; }
    const Ref<const TQAbsorelativeFloat>& strokeWeight() const { return strokeWeight_; }
    const TQLineType* lineType() const { return lineType_; }
    const TQStrokeType* lineStrokeType() const { return lineStrokeType_; }
    const Ref<const TQColorValue>& lineStrokeColor() const { return lineStrokeColor_; }
    const Ref<const TQAbsorelativeFloat>& lineStrokeWeight() const { return lineStrokeWeight_; }
    const TQFillType* backgroundType() const { return backgroundType_; }
    const Ref<const TQColorValue>& backgroundColor() const { return backgroundColor_; }
    const TQSupersubType* supersubType() const { return supersubType_; }
    const Ref<const TQFloat>& baselineShift() const { return baselineShift_; }
    const Ref<const Number>& tracking() const { return tracking_; }
    bool ligatures() const { return ligatures_; }
    bool kashida() const { return kashida_; }
    std::uint32_t opentypeFeatures() const { return opentypeFeatures_; }
    const TQCaseType* caseType() const { return caseType_; }

    bool allowsNilAttributes() const { return allowNilAttributes_; }
    // The selected runs differ under the key.
    bool isMixed(const QString& key) const { return mixedKeys_.contains(key); }
    // Nil attributes allowed and the key neither held nor mixed.
    bool isNotSet(const QString& key) const {
        return allowNilAttributes_ && !heldKeys_.contains(key) && !mixedKeys_.contains(key);
    }

    // Enumeration fields and the style by identity, value fields by content; two missing values
    // of a field count as equal.
    bool isEqualToAppliedCharacterAttributes(const TQAppliedCharacterAttributes* other) const;

private:
    void clearMixedFields();

    Ref<const TQCharacterStyle> characterStyle_;
    const TQCharacterStyleVariation* styleVariation_ = nullptr;
    Ref<const TQCharacterFont> mainFont_;
    Ref<const Number> mainFontSize_;
    Ref<const TQCharacterFont> secondaryFont_;
    const TQScript* secondaryFontScript_ = nullptr;
    Ref<const Number> secondaryFontScale_;
    const TQCharacterDirection* direction_ = nullptr;
    const TQFillType* fillType_ = nullptr;
    Ref<const TQColorValue> fillColor_;
    const TQStrokeType* strokeType_ = nullptr;
    Ref<const TQColorValue> strokeColor_;
    Ref<const TQAbsorelativeFloat> strokeWeight_;
    const TQLineType* lineType_ = nullptr;
    const TQStrokeType* lineStrokeType_ = nullptr;
    Ref<const TQColorValue> lineStrokeColor_;
    Ref<const TQAbsorelativeFloat> lineStrokeWeight_;
    const TQFillType* backgroundType_ = nullptr;
    Ref<const TQColorValue> backgroundColor_;
    const TQSupersubType* supersubType_ = nullptr;
    Ref<const TQFloat> baselineShift_;
    Ref<const Number> tracking_;
    bool ligatures_ = false;
    bool kashida_ = false;
    std::uint32_t opentypeFeatures_ = 0;
    const TQCaseType* caseType_ = nullptr;
    bool allowNilAttributes_ = false;
    QSet<QString> mixedKeys_;
    QSet<QString> heldKeys_;
};

}  // namespace kavrit
