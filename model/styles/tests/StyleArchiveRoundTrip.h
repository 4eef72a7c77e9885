#pragma once
// Round trips of values through the archive writer and reader, for the style tests.

#include "base/archive/TQXMLArchiver.h"
#include "base/archive/TQXMLUnarchiver.h"
#include "base/xml/TQXMLDictionaryBuilder.h"

#include "platform/foundation/Value.h"

namespace kavrit {

namespace styletest {

// Writes the value under "value" of a one-entry root dictionary and reads it back with the builder.
inline ObjectRef roundTrip(const ObjectRef& value, const Ref<TQXMLObjectBuilding>& builder, QByteArray* xml = nullptr) {
    const auto root = makeRef<Dictionary>(Dictionary{{QStringLiteral("value"), value}});
    const auto wrapper = TQXMLArchiver::archivedSingleFileFileWrapperWithRootObject(*root);
    if (xml) *xml = wrapper->regularFileContents();
    const ObjectRef read = TQXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(
        wrapper, TQXMLDictionaryBuilder::builderWithElementBuilders({{QStringLiteral("value"), builder}}), nullptr);
    const auto* dictionary = objectCast<const Dictionary>(read.get());
    return dictionary ? dictionary->objectForKey(QStringLiteral("value")) : nullptr;
}

}  // namespace styletest

}  // namespace kavrit
