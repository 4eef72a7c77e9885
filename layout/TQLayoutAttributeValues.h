#pragma once
// Reading attribute values whatever kind of value a file gave them: numbers as TQFloat or Number,
// integers as Number or an enumeration instance, flags as TQBool or Number. A value of another kind
// reads as the fallback.

#include "model/vocabulary/TQCharacterEnums.h"
#include "model/vocabulary/TQEnum.h"
#include "model/vocabulary/TQFloat.h"
#include "model/vocabulary/TQOptional.h"

#include "platform/foundation/Value.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

namespace kavrit::layoutvalues {

// The value as a T when it is one: a class no other derives from is told by one type comparison,
// cheaper than a cast that walks the hierarchy (these run for every paragraph, section and page).
template <class T>
const T* exactly(const Object* value) {
    static_assert(std::is_final_v<T>);
    return value && typeid(*value) == typeid(T) ? static_cast<const T*>(value) : nullptr;
}

inline const Object* unwrapped(const Object* value) {
    if (const auto* optional = exactly<TQOptional>(value)) return optional->object().get();
    return value;
}

inline double doubleOf(const Object* value, double fallback = 0) {
    value = unwrapped(value);
    if (const auto* f = exactly<TQFloat>(value)) return f->number();
    if (const auto* n = exactly<Number>(value)) return n->doubleValue();
    return fallback;
}

inline std::int64_t integerOf(const Object* value, std::int64_t fallback = 0) {
    value = unwrapped(value);
    if (const auto* n = exactly<Number>(value)) return n->intValue();
    if (const auto* e = dynamic_cast<const TQEnum*>(value)) return e->value();
    if (const auto* f = exactly<TQFloat>(value)) {
        const double d = f->number();
        if (std::isnan(d)) return fallback;
        if (d >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
        if (d <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(d);
    }
    return fallback;
}

inline bool boolOf(const Object* value, bool fallback = false) {
    value = unwrapped(value);
    if (const auto* b = exactly<TQBool>(value)) return b->boolValue();
    if (const auto* n = exactly<Number>(value)) return n->boolValue();
    return fallback;
}

inline QString stringOf(const Object* value) {
    value = unwrapped(value);
    if (const auto* s = exactly<String>(value)) return s->string();
    return {};
}

}  // namespace kavrit::layoutvalues
