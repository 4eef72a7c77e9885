#pragma once
// Decoding helpers for typed-stream tests: a stream holding an array of the object under test and
// the string "end", so that an object that reads more or fewer items than were written shows.

#include "platform/archives/TQTypedStreamUnarchiver.h"
#include "platform/foundation/Value.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace kavrit::typedstreamtest {

// The first object of the array (expected to be followed by "end"); null when the stream fails.
template <class T>
Ref<T> decodeBeforeEnd(const QByteArray& bytes, const TQTypedStreamClassRegistry& registry) {
    Error error;
    const auto array = refCast<const Array>(TQTypedStreamUnarchiver::unarchiveObjectWithData(bytes, registry, &error));
    EXPECT_TRUE(array) << error.text().toStdString();
    if (!array || array->count() != 2) return {};
    const auto* end = objectCast<const String>(array->objectAtIndex(1).get());
    EXPECT_TRUE(end && end->string() == QStringLiteral("end"));
    return Ref<T>(const_cast<T*>(objectCast<const T>(array->objectAtIndex(0).get())));
}

}  // namespace kavrit::typedstreamtest
