#include "model/styles/TQCharacterStyleXMLMappings.h"

#include "model/styles/TQCharacterFont.h"
#include "model/styles/TQCharacterStyle.h"
#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"
#include "model/vocabulary/TQSmallEnums.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/archive/TQColorValue.h"
#include "base/archive/TQXMLCodingAdditions.h"

namespace kavrit {

namespace {

// In attribute index order.
constexpr const char* kXMLNames[TQCharacterStyle::kAttributeCount] = {
    "main-font",
    "main-font-size",
    "secondary-font-script",
    "secondary-font",
    "secondary-font-scale",
    "direction-override",
    "fill-type",
    "char-color",
    "stroke-type",
    "stroke-color",
    "stroke-weight",
    "line-type",
    "line-stroke-type",
    "line-stroke-color",
    "line-stroke-weight",
    "background-type",
    "background-color",
    "position",
    "baseline-shift",
    "tracking",
    "ligatures",
    "kashida",
    "opentype",
    "language",
    "case-type",
    "lang",
};

}  // namespace

QString TQCharacterStyleAttributeXMLName(int index) {
    if (index < 0 || index >= TQCharacterStyle::kAttributeCount) return QString();
    return QString::fromLatin1(kXMLNames[index]);
}

const TQXMLTagMappings& TQCharacterStyleAttributeInternalToXMLMapping() {
    static const TQXMLTagMappings mapping = [] {
        TQXMLTagMappings m;
        for (int i = 0; i < TQCharacterStyle::kAttributeCount; ++i)
            m.insert(TQCharacterStyle::characterAttributeKeyForIndex(i), TQCharacterStyleAttributeXMLName(i));
        return m;
    }();
    return mapping;
}

const TQXMLTagMappings& TQCharacterStyleAttributeXMLToInternalMapping() {
    static const TQXMLTagMappings mapping = [] {
        TQXMLTagMappings m;
        for (int i = 0; i < TQCharacterStyle::kAttributeCount; ++i)
            m.insert(TQCharacterStyleAttributeXMLName(i), TQCharacterStyle::characterAttributeKeyForIndex(i));
        return m;
    }();
    return mapping;
}

TQXMLBuilderMap TQCharacterStyleAttributeXMLBuilders() {
    using S = TQCharacterStyle;
    auto name = [](int index) { return TQCharacterStyleAttributeXMLName(index); };
    return TQXMLBuilderMap{
        {name(S::kMainFontIndex), TQCharacterFont::xmlBuilder()},
        {name(S::kMainSizeIndex), numberXMLBuilder()},
        {name(S::kSecondaryFontScriptIndex), TQScript::xmlBuilder()},
        {name(S::kSecondaryFontIndex), TQCharacterFont::xmlBuilder()},
        {name(S::kSecondaryFontScaleIndex), numberXMLBuilder()},
        {name(S::kDirectionIndex), TQCharacterDirection::xmlBuilder()},
        {name(S::kFillTypeIndex), TQFillType::xmlBuilder()},
        {name(S::kColorIndex), TQColorValue::xmlBuilder()},
        {name(S::kStrokeTypeIndex), TQStrokeType::xmlBuilder()},
        {name(S::kStrokeColorIndex), TQColorValue::xmlBuilder()},
        {name(S::kStrokeWeightIndex), TQAbsorelativeFloat::xmlBuilder()},
        {name(S::kLineTypeIndex), TQLineType::xmlBuilder()},
        {name(S::kLineStrokeTypeIndex), TQStrokeType::xmlBuilder()},
        {name(S::kLineStrokeColorIndex), TQColorValue::xmlBuilder()},
        {name(S::kLineStrokeWeightIndex), TQAbsorelativeFloat::xmlBuilder()},
        {name(S::kBackgroundTypeIndex), TQFillType::xmlBuilder()},
        {name(S::kBackgroundColorIndex), TQColorValue::xmlBuilder()},
        {name(S::kSupersubIndex), TQSupersubType::xmlBuilder()},
        {name(S::kBaselineShiftIndex), TQFloat::xmlBuilder()},
        {name(S::kTrackingIndex), numberXMLBuilder()},
        {name(S::kLigaturesIndex), TQBool::xmlBuilder()},
        {name(S::kKashidaIndex), TQBool::xmlBuilder()},
        {name(S::kOpenTypeFeatureIndex), TQOpenTypeFeatures::xmlBuilder()},
        {name(S::kLanguageIndex_deprecated), TQLanguage::xmlBuilder()},
        {name(S::kCaseTypeIndex), TQCaseType::xmlBuilder()},
        {name(S::kTextLanguageIndex), TQTextLanguage::xmlBuilder()},
    };
}

}  // namespace kavrit
