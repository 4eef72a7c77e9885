#pragma once
// Small readers shared by the typed-stream decoders of the style and content models.

#include "platform/archives/TQTypedStreamUnarchiver.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <cstdint>

namespace kavrit::legacy {

// The string an item holds, empty for anything else.
inline QString stringOf(const ObjectRef& o) {
    const auto* s = objectCast<const String>(o.get());
    return s ? s->string() : QString();
}

// The version the stream records for the class, 0 when it records none.
inline std::int32_t versionOf(TQTypedStreamUnarchiver& coder, const char* className) {
    return coder.versionForClassNameOrZero(QString::fromLatin1(className));
}

template <class T>
const T* enumOf(const ObjectRef& o) {
    return dynamic_cast<const T*>(o.get());
}

}  // namespace kavrit::legacy
