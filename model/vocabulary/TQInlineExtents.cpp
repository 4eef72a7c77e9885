/*
 * Finds how far an inline extends around an offset by walking the placeholder characters left and
 * right while the attribute still holds the same object. The functions named after a kind of
 * inline pass a fixed type, whereas rangeOfVariableLengthInlineAtOffset takes the type from the
 * character itself; all end in the one scan that is given a key and a character.
 */
#include "model/vocabulary/TQInlineExtents.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/StringFormat.h"

namespace kavrit {

// The offset must lie inside the text. Take "a##b" with "#" as the inline character and one object
// on both: offset 2 moves start to 1 and leaves end at 3, giving {1, 2}.
Range rangeOfVariableLengthInlineAtOffsetWithInlineKeyInlineCharacter(const AttributedString& s, std::uint64_t offset,
                                                                      const QString& key, char16_t inlineCharacter) {
    Range run;
    const ObjectRef object = s.attributeAtIndex(key, offset, &run);
    // An inline character without an object still goes on, and its range joins neighbours that
    // also lack one.
    if (!object && s.unitAtIndex(offset) != inlineCharacter) return Range{offset, 0};
    // The inline characters around the offset over the runs that hold the same object: each run
    // looked up once, its characters compared in place, so that a long inline takes linear time.
    const auto* units = reinterpret_cast<const char16_t*>(s.string().utf16());
    std::uint64_t start = offset;
    for (std::uint64_t runStart = run.location;;) {
        while (start > runStart && units[start - 1] == inlineCharacter) --start;
        // Stopping inside the run means another character was met; stopping at 0 leaves nothing to
        // look up. Only at a run's edge can the inline continue into the run before.
        if (start > runStart || start == 0) break;
        Range previous;
        // Comparing pointers keeps adjacent inlines with equal objects apart. The character at
        // start - 1 is not tested here but on the next pass.
        if (s.attributeAtIndex(key, start - 1, &previous).get() != object.get()) break;
        runStart = previous.location;
    }
    std::uint64_t end = offset + 1;
    for (std::uint64_t runEnd = run.end();;) {
        while (end < runEnd && units[end] == inlineCharacter) ++end;
        // The length test must precede the lookup, which would otherwise ask for an index past the
        // text.
        if (end < runEnd || end >= s.length()) break;
        Range next;
        if (s.attributeAtIndex(key, end, &next).get() != object.get()) break;
        runEnd = next.end();
    }
    return Range{start, end - start};
}

Range rangeOfVariableLengthInlineOfTypeAtOffset(const AttributedString& s, TQVariableLengthInlineType type,
                                                std::uint64_t offset) {
    return rangeOfVariableLengthInlineAtOffsetWithInlineKeyInlineCharacter(
        s, offset, TQVariableLengthInlineTypeKey(type), TQVariableLengthInlineTypeCharacter(type));
}

Range rangeOfVariableLengthInlineAtOffset(const AttributedString& s, std::uint64_t offset) {
    // Checked first, since the character at the offset is read next.
    if (offset >= s.length())
        TQRaise(kRangeException,
                TQFormat(QStringLiteral("rangeOfVariableLengthInlineAtOffset: offset %1 out of bounds; "
                                        "string length %2"),
                         offset, s.length()));
    const auto type = TQVariableLengthInlineTypeWithCharacter(s.unitAtIndex(offset));
    if (type == TQVariableLengthInlineType::None) return Range{offset, 0};
    return rangeOfVariableLengthInlineOfTypeAtOffset(s, type, offset);
}

Range getReferenceRangeAtOffset(const AttributedString& s, std::uint64_t offset) {
    return rangeOfVariableLengthInlineOfTypeAtOffset(s, TQVariableLengthInlineType::CrossReference, offset);
}
Range getAutotitleRangeAtOffset(const AttributedString& s, std::uint64_t offset) {
    return rangeOfVariableLengthInlineOfTypeAtOffset(s, TQVariableLengthInlineType::Autotitle, offset);
}
Range getCitationRangeAtOffset(const AttributedString& s, std::uint64_t offset) {
    return rangeOfVariableLengthInlineOfTypeAtOffset(s, TQVariableLengthInlineType::Citation, offset);
}
Range getHyperlinkRangeAtOffset(const AttributedString& s, std::uint64_t offset) {
    return rangeOfVariableLengthInlineOfTypeAtOffset(s, TQVariableLengthInlineType::Hyperlink, offset);
}
Range getLiveLocatorRangeAtOffset(const AttributedString& s, std::uint64_t offset) {
    return rangeOfVariableLengthInlineOfTypeAtOffset(s, TQVariableLengthInlineType::LiveLocator, offset);
}
Range getStoryPointRangeAtOffset(const AttributedString& s, std::uint64_t offset) {
    return rangeOfVariableLengthInlineOfTypeAtOffset(s, TQVariableLengthInlineType::StoryPoint, offset);
}

}  // namespace kavrit
