// fuzz-libs: startup interchange_open interchange_rtf
// HTML read as rich text and written as RTF, as an import reads it: any input gives runs of some
// text each, whose RTF the RTF reader takes without an error.
#include "startup/KavritStartUp.h"

#include "interchange/open/TQHTMLReading.h"

#include "interchange/rtf/TQRTFDocumentBuilder.h"
#include "interchange/rtf/TQRTFParser.h"

#include "fuzz/FuzzEditDelegate.h"
#include "model/strings/TQEditGlobalDelegate.h"

#include "platform/foundation/Exception.h"

#include <cstdint>
#include <cstdlib>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static FuzzEditDelegate delegate;
    TQEditGlobalDelegateManager::setDelegate(&delegate);
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (std::size_t(1) << 18)) return 0;
    const TQRichText runs =
        richTextOfHTML(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (const TQRichTextRun& run : runs)
        if (run.text.isEmpty()) std::abort();
    const auto builder = makeRef<TQRTFDocumentBuilderImp>(nullptr);
    try {
        TQRTFParserImp parser(rtfDataWithRichText(runs, QStringLiteral("DejaVu Serif")), *builder, nullptr, nullptr);
        parser.parseRTF();
    } catch (const Exception&) {
        std::abort();
    }
    builder->buildStyles(nullptr);
    return 0;
}

}  // namespace kavrit
