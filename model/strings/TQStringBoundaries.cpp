#include "model/strings/TQStringBoundaries.h"

#include "base/unicode/TQUDB.h"

std::uint64_t getNextParagraphBreakOffset(const QString& s, std::uint64_t offset) {
    const auto length = static_cast<std::uint64_t>(s.size());
    for (std::uint64_t i = offset; i < length; ++i)
        if (TQUDBCharacterIsParagraphBreak(s[static_cast<qsizetype>(i)].unicode())) return i;
    return kNotFound;
}
