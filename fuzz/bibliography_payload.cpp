// fuzz-libs: startup bibliography
// The payloads the reference manager sends, read by every incoming layout: the first byte picks
// the layout, the rest is the payload. What is accepted never holds more strings than the payload
// has zero bytes, and a scan result written back as a scan request reads nothing past its end.

#include "startup/KavritStartUp.h"

#include "bibliography/TQBibliographyEvent.h"

#include <cstdint>
#include <cstdlib>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    using ID = TQBibliographyEventID;
    constexpr ID layouts[] = {ID::Preferences, ID::VerifyResult, ID::ResolveResult, ID::ScanResult, ID::Cite};
    const ID id = layouts[data[0] % std::size(layouts)];
    const QByteArray payload(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const auto event = TQBibliographyEvent::withData(payload, id);
    if (!event) return 0;
    const qsizetype strings = event->tempCitations.size() + event->finalCitations.size() + event->citationsXML.size();
    if (strings > payload.count('\0')) std::abort();
    TQBibliographyEvent request = *event;
    request.eventID = ID::ScanRequest;
    (void)request.data();
    return 0;
}

}  // namespace kavrit
