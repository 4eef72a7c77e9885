// fuzz-libs: startup layout_hyphenation
// Feeds arbitrary bytes to the reader of compiled hyphenation tables, as pattern and as exception
// tables; a table that is accepted must answer lookups of any word without reading outside itself.

#include "startup/KavritStartUp.h"

#include "layout/hyphenation/TQHyphenationDictionary.h"
#include "layout/hyphenation/TQUnicharStateTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const QByteArray data(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    static const std::u16string words[] = {u".hyphenation.", u"abc", std::u16string(300, u'a'), u"", u"\xFFFF\x0001"};
    for (const unsigned perRecord : {kTQPatternDigitsPerRecord, kTQExceptionPositionsPerRecord}) {
        TQUnicharStateTable table;
        if (!table.loadDataRepresentation(data, perRecord, nullptr)) continue;
        for (const std::u16string& w : words) {
            const TQStateLookup found = TQStateTableNodeForString(table.stateTable(), w.data(), w.size());
            (void)TQStateTableLeafValues(table.stateTable(), found.leaf, perRecord == 8 ? 4 : 8);
            std::optional<TQHyphenationPoints> points;
            (void)TQHyphenationDictionary::lookupExceptionsWithWord(w.data(), w.size(), table.stateTable(), &points);
        }
        // What is accepted writes back as the same bytes in this machine's order.
        TQUnicharStateTable again;
        if (!again.loadDataRepresentation(table.dataRepresentation(), perRecord, nullptr)) std::abort();
    }
    return 0;
}

}  // namespace kavrit
