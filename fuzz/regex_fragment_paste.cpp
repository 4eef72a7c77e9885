// fuzz-libs: startup app_findui find
// A pasted or dropped expression fragment as another program may offer it: the group-offset text
// (the first line) and the fragment's XML (the rest). What reads goes into an expression where a
// paste puts it, in front of, between and after existing elements, and the result keeps its
// representation and positions consistent; the offset always reads as a 32-bit number.

#include "startup/KavritStartUp.h"

#include "fuzz/FuzzRepresentationOffsets.h"

#include "app/findui/TQRegexFragments.h"

#include "find/TQRegex.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace kavrit {

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype newline = bytes.indexOf('\n');
    const QByteArray offsetText = newline < 0 ? QByteArray() : bytes.left(newline);
    const std::int64_t offset = TQRegexGroupOffsetFromString(QString::fromUtf8(offsetText));
    if (offset < std::numeric_limits<std::int32_t>::min() || offset > std::numeric_limits<std::int32_t>::max())
        std::abort();

    Error error;
    const Ref<const TQRegexGroup> fragment = TQRegexFragmentWithData(bytes.mid(newline + 1), &error);
    if (!fragment) {
        if (!error.isSet()) std::abort();
        return 0;
    }
    const Ref<const TQRegexGroup> root = TQRegexGroup::groupWithElements(
        {TQRegexLiteral::literalWithString(QStringLiteral("ab")), TQRegexDigit::make()});
    const std::uint64_t rootLength = root->stringRepresentationLength(true);
    for (const std::uint64_t at : {std::uint64_t(0), std::uint64_t(1), rootLength}) {
        const TQRegexPosition position = root->regexPositionForStringRepresentationOffset(at, true);
        const Ref<const TQRegex> pasted = root->regexByInsertingRegexElements(fragment->elements(), position);
        const auto* group = objectCast<const TQRegexGroup>(pasted.get());
        if (!group) std::abort();
        const std::uint64_t length = group->stringRepresentationLength(true);
        if (group->kavritStringRepresentation(true)->length() != length) std::abort();
        for (const std::uint64_t o : fuzzRepresentationOffsets(length)) {
            const TQRegexPosition p = group->regexPositionForStringRepresentationOffset(o, true);
            if (group->stringRepresentationOffsetForRegexPosition(p, true) > length) std::abort();
        }
        (void)group->regexGroupByConvertingToSearchExpression();
        (void)group->regexGroupByConvertingToReplaceExpression(offset);
    }
    return 0;
}

}  // namespace kavrit
