#include "model/vocabulary/TQInlineExtents.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/StringFormat.h"

namespace kavrit {

Range rangeOfVariableLengthInlineAtOffsetWithInlineKeyInlineCharacter(const AttributedString& s, std::uint64_t offset,
                                                                      const QString& key, char16_t inlineCharacter) {
    const ObjectRef object = s.attributeAtIndex(key, offset);
    if (!object && s.unitAtIndex(offset) != inlineCharacter) return Range{offset, 0};
    const auto carriesObject = [&](std::uint64_t i) {
        return s.unitAtIndex(i) == inlineCharacter && s.attributeAtIndex(key, i).get() == object.get();
    };
    std::uint64_t start = offset;
    while (start > 0 && carriesObject(start - 1)) --start;
    std::uint64_t end = offset + 1;
    while (end < s.length() && carriesObject(end)) ++end;
    return Range{start, end - start};
}

Range rangeOfVariableLengthInlineOfTypeAtOffset(const AttributedString& s, TQVariableLengthInlineType type,
                                                std::uint64_t offset) {
    return rangeOfVariableLengthInlineAtOffsetWithInlineKeyInlineCharacter(
        s, offset, TQVariableLengthInlineTypeKey(type), TQVariableLengthInlineTypeCharacter(type));
}

Range rangeOfVariableLengthInlineAtOffset(const AttributedString& s, std::uint64_t offset) {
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
