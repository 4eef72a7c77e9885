#pragma once
// The one rule of the styles' field setters: a null value or one the field already holds is
// ignored; anything else is stored and reported, so the setter can mark the change.
//
//     void TQSectionStyle::setGutterWidth(Ref<const TQFloat> v) {
//         if (setFieldIfChanged(a_.gutterWidth, std::move(v), TQFieldEquality::Identity)) markRenderingChanged();
//     }

#include "platform/foundation/Object.h"

#include <memory>
#include <utility>

namespace kavrit {

// How a setter tells the new value from the one held.
enum class TQFieldEquality {
    Identity,  // the same object (shared enumeration instances)
    Content,   // the same object or equal content (isEqual)
    Deep,      // the same object or deeply equal, style IDs compared (isDeeplyEqual)
};

// Stores value in field unless it is null or already held under the equality; true when stored.
template <class Field, class Value>
bool setFieldIfChanged(Field& field, Value&& value, TQFieldEquality equality) {
    if (!value) return false;
    switch (equality) {
    case TQFieldEquality::Identity:
        if (std::to_address(value) == std::to_address(field)) return false;
        break;
    case TQFieldEquality::Content:
        if (TQObjectsOrNilsEqual(std::to_address(value), std::to_address(field))) return false;
        break;
    case TQFieldEquality::Deep:
        if (field && value->isDeeplyEqual(*field, false)) return false;
        break;
    }
    field = std::forward<Value>(value);
    return true;
}

// A copy of fields with one member replaced: the changed copies of immutable values.
template <class Fields, class T, class Value>
Fields fieldsBySetting(Fields fields, T Fields::*member, Value&& value) {
    fields.*member = std::forward<Value>(value);
    return fields;
}

}  // namespace kavrit
