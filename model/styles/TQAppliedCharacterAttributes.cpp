/*
 * Flattens a run's attribute dictionary, and the character style it names, into one record. The
 * constructor reads the run's own values first, so that whatever is still empty afterwards can be
 * asked of the style in the run's variation. A record that allows nil attributes stops after that
 * first step and keeps its gaps. Both routes end by emptying the fields whose keys are mixed.
 * Equality then compares the finished fields together with the mode and the key sets that give an
 * empty field its meaning.
 */
#include "model/styles/TQAppliedCharacterAttributes.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQModelAttributeKeys.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"
#include "model/vocabulary/TQSmallEnums.h"

#include "base/archive/TQColorValue.h"

namespace kavrit {

namespace {

// The run's value under the key when it is a T.
template <class T>
Ref<const T> objectFor(const Dictionary& attributes, const QString& key) {
    // An empty Ref here is what later lets resolve ask the style.
    return Ref<const T>(attributes.valueForKey<T>(key));
}
template <class T>
const T* enumFor(const Dictionary& attributes, const QString& key) {
    // Enumeration values stay bare pointers with no reference held, so they must outlive the
    // record; equality compares them by address.
    return attributes.valueForKey<T>(key);
}

// Fills a missing field from the style.
template <class T, class Getter>
void resolve(Ref<const T>& field, const TQCharacterStyle* style, Getter getter, int variation) {
    // An override wins: a run with size 14 on a style with size 11 keeps 14, and a run without a
    // size gets 11. With no style the field stays empty.
    if (!field && style) field = (style->*getter)(variation);
}
template <class T, class Getter>
void resolve(const T*& field, const TQCharacterStyle* style, Getter getter, int variation) {
    // The same rule for enumeration fields, which are bare pointers and so cannot bind to the Ref
    // overload.
    if (!field && style) field = (style->*getter)(variation);
}

// Equal by content; two missing values are equal.
template <class A, class B>
bool sameValue(const Ref<A>& a, const Ref<B>& b) {
    return TQObjectsOrNilsEqual(a, b);
}

}  // namespace

Ref<const TQAppliedCharacterAttributes>
TQAppliedCharacterAttributes::appliedAttributesWithAttributes(const Dictionary& attributes) {
    return makeRef<TQAppliedCharacterAttributes>(attributes, false);
}

TQAppliedCharacterAttributes::TQAppliedCharacterAttributes(const Dictionary& a, bool allowNilAttributes,
                                                           QSet<QString> mixedKeys)
    : allowNilAttributes_(allowNilAttributes), mixedKeys_(std::move(mixedKeys)) {
    // Only asked of attributes that allow nil ones (isNotSet, equality).
    if (allowNilAttributes)
        for (const QString& key : a.allKeys()) heldKeys_.insert(key);
    // The style comes from the run alone, and no later step supplies one. A run without it keeps
    // only its overrides, and every other field stays empty or at its default.
    characterStyle_ = objectFor<TQCharacterStyle>(a, kCharacterStyleKey);
    styleVariation_ = enumFor<TQCharacterStyleVariation>(a, kCharacterStyleVariationKey);
    mainFont_ = objectFor<TQCharacterFont>(a, kCharacterMainFontKey);
    mainFontSize_ = objectFor<Number>(a, kCharacterMainSizeKey);
    secondaryFont_ = objectFor<TQCharacterFont>(a, kCharacterSecondaryFontKey);
    secondaryFontScript_ = enumFor<TQScript>(a, kCharacterSecondaryFontScriptKey);
    secondaryFontScale_ = objectFor<Number>(a, kCharacterSecondaryFontScaleKey);
    direction_ = enumFor<TQCharacterDirection>(a, kCharacterDirectionKey);
    fillType_ = enumFor<TQFillType>(a, kCharacterFillTypeKey);
    fillColor_ = objectFor<TQColorValue>(a, kCharacterColorKey);
    strokeType_ = enumFor<TQStrokeType>(a, kCharacterStrokeTypeKey);
    strokeColor_ = objectFor<TQColorValue>(a, kCharacterStrokeColorKey);
    strokeWeight_ = objectFor<TQAbsorelativeFloat>(a, kCharacterStrokeWeightKey);
    lineType_ = enumFor<TQLineType>(a, kCharacterLineTypeKey);
    lineStrokeType_ = enumFor<TQStrokeType>(a, kCharacterLineStrokeTypeKey);
    lineStrokeColor_ = objectFor<TQColorValue>(a, kCharacterLineStrokeColorKey);
    lineStrokeWeight_ = objectFor<TQAbsorelativeFloat>(a, kCharacterLineStrokeWeightKey);
    backgroundType_ = enumFor<TQFillType>(a, kCharacterBackgroundTypeKey);
    backgroundColor_ = objectFor<TQColorValue>(a, kCharacterBackgroundColorKey);
    supersubType_ = enumFor<TQSupersubType>(a, kCharacterSupersubKey);
    baselineShift_ = objectFor<TQFloat>(a, kCharacterBaselineShiftKey);
    tracking_ = objectFor<Number>(a, kCharacterTrackingKey);
    caseType_ = enumFor<TQCaseType>(a, kCharacterCaseTypeKey);
    if (allowNilAttributes) {
        // Partial attributes end here, before any style is asked, so an empty field still shows
        // that the run gave no usable value. Ligatures, kashida and the OpenType features are read
        // further down and keep their defaults of false, false and 0.
        clearMixedFields();
        return;
    }

    // Stored in the field and not just used locally, so styleVariation() also reports the base
    // variation for a run that names none.
    if (!styleVariation_) styleVariation_ = TQCharacterStyleVariation::characterStyleVariationWithValue(0);
    const int v = styleVariation_ ? styleVariation_->value() : 0;
    const TQCharacterStyle* s = characterStyle_.get();
    using S = TQCharacterStyle;
    // Each getter must answer the attribute of its field. The compiler does not catch every
    // mix-up: strokeType_ and lineStrokeType_ share a type, as do the four colours, so crossed
    // getters would still build.
    resolve(mainFont_, s, &S::mainFontInVariation, v);
    resolve(mainFontSize_, s, &S::mainFontSizeInVariation, v);
    resolve(secondaryFont_, s, &S::secondaryFontInVariation, v);
    resolve(secondaryFontScript_, s, &S::secondaryFontScriptInVariation, v);
    resolve(secondaryFontScale_, s, &S::secondaryFontScaleInVariation, v);
    resolve(direction_, s, &S::directionInVariation, v);
    resolve(fillType_, s, &S::fillTypeInVariation, v);
    resolve(fillColor_, s, &S::fillColorInVariation, v);
    resolve(strokeType_, s, &S::strokeTypeInVariation, v);
    resolve(strokeColor_, s, &S::strokeColorInVariation, v);
    resolve(strokeWeight_, s, &S::strokeWeightInVariation, v);
    resolve(lineType_, s, &S::lineTypeInVariation, v);
    resolve(lineStrokeType_, s, &S::lineStrokeTypeInVariation, v);
    resolve(lineStrokeColor_, s, &S::lineStrokeColorInVariation, v);
    resolve(lineStrokeWeight_, s, &S::lineStrokeWeightInVariation, v);
    resolve(backgroundType_, s, &S::backgroundTypeInVariation, v);
    resolve(backgroundColor_, s, &S::backgroundColorInVariation, v);
    resolve(supersubType_, s, &S::supersubTypeInVariation, v);
    resolve(baselineShift_, s, &S::baselineShiftInVariation, v);
    resolve(tracking_, s, &S::trackingInVariation, v);
    resolve(caseType_, s, &S::caseTypeInVariation, v);

    // Held as a pointer until the style has been asked, because a plain bool could not tell "off"
    // from "not given". A run that turns ligatures off has a non-null value, which keeps a style
    // with ligatures on from overriding it; only then is it reduced to a bool, with false when
    // neither side has one.
    const TQBool* ligatures = enumFor<TQBool>(a, kCharacterLigaturesKey);
    resolve(ligatures, s, &S::ligaturesInVariation, v);
    ligatures_ = ligatures && ligatures->boolValue();
    const TQBool* kashida = enumFor<TQBool>(a, kCharacterKashidaKey);
    resolve(kashida, s, &S::kashidaInVariation, v);
    kashida_ = kashida && kashida->boolValue();
    Ref<const TQOpenTypeFeatures> features = objectFor<TQOpenTypeFeatures>(a, kCharacterOpenTypeFeatureKey);
    resolve(features, s, &S::opentypeFeaturesInVariation, v);
    // Zero stands both for no features object at all and for one whose value is 0.
    opentypeFeatures_ = features ? features->value() : 0;
    // Has to come after the last resolve: a field emptied earlier would look like a missing
    // override and be filled from the style again.
    clearMixedFields();
}

// Shared by both constructor routes. Reads the member set, since the constructor's parameter has
// already been moved from.
void TQAppliedCharacterAttributes::clearMixedFields() {
    if (mixedKeys_.isEmpty()) return;
    // The generic parameter lets one lambda serve both kinds of field: assigning {} makes a Ref
    // empty and a bare pointer null. Each key below must be the one its field was read under in
    // the constructor.
    const auto clear = [this](const QString& key, auto& field) {
        if (mixedKeys_.contains(key)) field = {};
    };
    clear(kCharacterMainFontKey, mainFont_);
    clear(kCharacterMainSizeKey, mainFontSize_);
    clear(kCharacterSecondaryFontKey, secondaryFont_);
    clear(kCharacterSecondaryFontScriptKey, secondaryFontScript_);
    clear(kCharacterSecondaryFontScaleKey, secondaryFontScale_);
    clear(kCharacterDirectionKey, direction_);
    clear(kCharacterFillTypeKey, fillType_);
    clear(kCharacterColorKey, fillColor_);
    clear(kCharacterStrokeTypeKey, strokeType_);
    clear(kCharacterStrokeColorKey, strokeColor_);
    clear(kCharacterStrokeWeightKey, strokeWeight_);
    clear(kCharacterLineTypeKey, lineType_);
    clear(kCharacterLineStrokeTypeKey, lineStrokeType_);
    clear(kCharacterLineStrokeColorKey, lineStrokeColor_);
    clear(kCharacterLineStrokeWeightKey, lineStrokeWeight_);
    clear(kCharacterBackgroundTypeKey, backgroundType_);
    clear(kCharacterBackgroundColorKey, backgroundColor_);
    clear(kCharacterSupersubKey, supersubType_);
    clear(kCharacterBaselineShiftKey, baselineShift_);
    clear(kCharacterTrackingKey, tracking_);
    clear(kCharacterCaseTypeKey, caseType_);
}

bool TQAppliedCharacterAttributes::isEqualToAppliedCharacterAttributes(
    const TQAppliedCharacterAttributes* other) const {
    if (other == this) return true;
    if (!other) return false;
    const TQAppliedCharacterAttributes& o = *other;
    // Two records can have the same empty fields for different reasons, so the mode and the mixed
    // keys count as well. Held keys are compared only when nil attributes are allowed, as the set
    // is not filled otherwise; there they decide what isNotSet answers.
    return characterStyle_ == o.characterStyle_ && styleVariation_ == o.styleVariation_ &&
           secondaryFontScript_ == o.secondaryFontScript_ && direction_ == o.direction_ && fillType_ == o.fillType_ &&
           sameValue(fillColor_, o.fillColor_) && strokeType_ == o.strokeType_ &&
           sameValue(strokeColor_, o.strokeColor_) && sameValue(strokeWeight_, o.strokeWeight_) &&
           lineType_ == o.lineType_ && lineStrokeType_ == o.lineStrokeType_ &&
           sameValue(lineStrokeColor_, o.lineStrokeColor_) && sameValue(lineStrokeWeight_, o.lineStrokeWeight_) &&
           backgroundType_ == o.backgroundType_ && sameValue(backgroundColor_, o.backgroundColor_) &&
           supersubType_ == o.supersubType_ && sameValue(baselineShift_, o.baselineShift_) &&
           sameValue(tracking_, o.tracking_) && opentypeFeatures_ == o.opentypeFeatures_ && caseType_ == o.caseType_ &&
           ligatures_ == o.ligatures_ && kashida_ == o.kashida_ && sameValue(mainFont_, o.mainFont_) &&
           sameValue(mainFontSize_, o.mainFontSize_) && sameValue(secondaryFont_, o.secondaryFont_) &&
           sameValue(secondaryFontScale_, o.secondaryFontScale_) && allowNilAttributes_ == o.allowNilAttributes_ &&
           mixedKeys_ == o.mixedKeys_ && (!allowNilAttributes_ || heldKeys_ == o.heldKeys_);
}

}  // namespace kavrit
