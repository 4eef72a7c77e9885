// fuzz-libs: startup base_xml
// Feeds arbitrary bytes to the property-list reader; a list that reads must write back to XML that
// reads as an equal list and writes the same bytes again.

#include "startup/KavritStartUp.h"

#include "base/xml/TQPropertyList.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const QByteArray data(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    Error error;
    const ObjectRef root = TQPropertyListWithData(data, &error, {.maximumDepth = 32, .maximumValues = 4096});
    if (!root) {
        if (!error.isSet()) std::abort();
        return 0;
    }
    const QByteArray written = TQPropertyListXMLData(*root, &error);
    if (written.isEmpty()) std::abort();
    const ObjectRef again = TQPropertyListWithData(written, &error);
    if (!again || !again->isEqual(*root)) {
        std::fprintf(stderr, "property list does not survive writing: %s\n", written.constData());
        std::abort();
    }
    if (TQPropertyListXMLData(*again, nullptr) != written) std::abort();
    return 0;
}

}  // namespace kavrit
