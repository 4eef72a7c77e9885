#pragma once
// The root builder of the stored value document: a dictionary of the vocabulary's value objects
// and a pooled text language under fixed element names.

#include "model/vocabulary/TQAbsorelativeFloat.h"
#include "model/vocabulary/TQBackgroundColor.h"
#include "model/vocabulary/TQCellBorder.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQLineSpacing.h"
#include "model/vocabulary/TQOpenTypeFeatures.h"
#include "model/vocabulary/TQOptional.h"
#include "model/vocabulary/TQTextLanguage.h"

#include "base/xml/TQXMLDictionaryBuilder.h"

namespace kavrit {

namespace testxml {

inline const Ref<TQXMLObjectBuilding>& valueDocumentBuilder() {
    static const Ref<TQXMLObjectBuilding> builder = TQXMLDictionaryBuilder::builderWithElementBuilders({
        {QStringLiteral("float"), TQFloat::xmlBuilder()},
        {QStringLiteral("size"), TQAbsorelativeFloat::xmlBuilder()},
        {QStringLiteral("spacing"), TQLineSpacing::xmlBuilder()},
        {QStringLiteral("background"), TQBackgroundColor::xmlBuilder()},
        {QStringLiteral("border"), TQCellBorder::xmlBuilder()},
        {QStringLiteral("optional"), TQOptional::xmlBuilderWithObjectBuilder(TQLineSpacing::xmlBuilder())},
        {QStringLiteral("features"), TQOpenTypeFeatures::xmlBuilder()},
        {QStringLiteral("language"), TQTextLanguage::xmlBuilder()},
    });
    return builder;
}

}  // namespace testxml

}  // namespace kavrit
