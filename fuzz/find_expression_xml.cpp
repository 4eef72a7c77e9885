// fuzz-libs: startup find
// Find expressions read from their XML form: what reads back writes and reads again to an equal
// expression, shows its representations, converts offsets of its string representation (all of a
// short one) to a path and back, and searches a short text with every option, within a small step
// budget.

#include "startup/KavritStartUp.h"

#include "fuzz/FuzzRepresentationOffsets.h"

#include "find/TQRegex.h"
#include "find/TQRegexXML.h"

#include "platform/foundation/Exception.h"

#include <cstdint>
#include <cstdlib>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Ref<const TQRegexGroup> expression = TQRegexWithXMLData(bytes, nullptr);
    if (!expression) return 0;

    const Ref<const TQRegexGroup> back = TQRegexWithXMLData(TQRegexXMLData(*expression), nullptr);
    // The one change a round trip makes: a special character U+F6FE comes back as a citation,
    // which reading already did.
    if (!back || !back->isEqual(*expression)) std::abort();

    (void)expression->description();
    const Ref<AttributedString> representation = expression->kavritStringRepresentation();
    if (representation->length() != expression->stringRepresentationLength(true)) std::abort();
    for (const std::uint64_t offset : fuzzRepresentationOffsets(representation->length())) {
        const TQRegexPosition position = expression->regexPositionForStringRepresentationOffset(offset, true);
        if (expression->stringRepresentationOffsetForRegexPosition(position, true) > representation->length())
            std::abort();
    }

    const QString text =
        QString::fromUtf16(u"Abc 12 \u00E9e\u0301 \u05E9\u05B8\u05DC\u05D5\u05DD \U0001F600 ab\rcd\u0003");
    for (std::uint16_t options : {0, 1, 2, 3, 8, 11}) {
        const auto ranges = expression->matchInString(text, nullptr, 0, MakeRange(0, text.size()), options, false,
                                                      {.stepsPerStart = 20'000, .stepBudget = 200'000});
        if (ranges && (*ranges)[0].end() > static_cast<std::uint64_t>(text.size())) std::abort();
        (void)expression->matchInString(text, nullptr, text.size(), MakeRange(0, text.size()), options, true,
                                        {.stepsPerStart = 20'000, .stepBudget = 200'000});
    }
    return 0;
}

}  // namespace kavrit
