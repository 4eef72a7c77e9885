/*
 * Walks a value tree and lets the style holders in it fill one shared set. The dispatcher sends
 * dictionaries and arrays to the container overloads, which call it back for each value, so
 * nesting of any depth is covered; dictionary keys are not looked at.
 */
#include "model/strings/TQRelatedStylesAdding.h"

void TQAddRelatedStylesOfValue(const Object* value, TQStyleSet* styleSet) {
    if (!value || !styleSet) return;
    if (const auto* adding = dynamic_cast<const TQRelatedStylesAdding*>(value)) {
        adding->addRelatedStylesToStyleSet(styleSet);
    } else if (const auto* dictionary = objectCast<const Dictionary>(value)) {
        addRelatedStylesToStyleSet(*dictionary, styleSet);
    } else if (const auto* array = objectCast<const Array>(value)) {
        addRelatedStylesToStyleSet(*array, styleSet);
    }
}

void addRelatedStylesToStyleSet(const Dictionary& attributes, TQStyleSet* styleSet) {
    for (const auto& [key, value] : attributes) TQAddRelatedStylesOfValue(value.get(), styleSet);
}

void addRelatedStylesToStyleSet(const Array& values, TQStyleSet* styleSet) {
    for (const ObjectRef& value : values) TQAddRelatedStylesOfValue(value.get(), styleSet);
}
