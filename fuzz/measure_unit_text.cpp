// fuzz-libs: startup model_vocabulary base_xml
// Typed lengths read by the measurement formatter, in the C and a comma-decimal locale, and
// written back; enumeration elements of any content read by the enumeration builder.

#include "startup/KavritStartUp.h"

#include "model/vocabulary/TQMarkerType.h"
#include "model/vocabulary/TQMeasureUnit.h"
#include "model/vocabulary/TQMeasureUnitFormatter.h"

#include "base/xml/TQXMLParserImp.h"
#include "base/xml/tests/XMLRootReader.h"

#include <QLocale>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    // Two input bytes make one UTF-16 unit, so 5 bytes give 2 characters and the odd last byte is
    // left out here, though the XML parser below still gets it.
    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, (size / 2) * 2);

    // German writes the decimal comma, so the same text can read as a number in one pass and fail
    // in the other.
    static const QLocale locales[] = {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)};
    for (const QLocale& locale : locales) {
        QLocale::setDefault(locale);
        for (bool showsUnit : {false, true}) {
            // The parity of the input's size decides whether negative lengths are allowed, so no
            // input byte is spent on the choice.
            const TQMeasureUnitFormatter f({.measureUnit = TQMeasureUnit::kCentimeters,
                                            .usesSingleUnit = true,
                                            .showsUnit = showsUnit,
                                            .canBeNegative = size % 2 == 0});
            ObjectRef object;
            QString error;
            // Success must come with an object and an empty error, failure with an error and no
            // object; a mix of the two aborts.
            if (f.getObjectValue(&object, text, &error)) {
                if (!object || !error.isEmpty()) std::abort();
                (void)f.stringForObjectValue(object.get());
            } else if (error.isEmpty() || object) {
                std::abort();
            }
        }
    }

    xmltest::RootReader root(TQMarkerType::xmlBuilder());
    TQXMLParserImp parser(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    parser.setDelegate(&root);
    // A failed parse or a null result is accepted; only a result of another type aborts.
    if (parser.parse() && root.result && !objectCast<const TQMarkerType>(root.result.get())) std::abort();
    return 0;
}

}  // namespace kavrit
