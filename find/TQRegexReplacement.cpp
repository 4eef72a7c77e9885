// Replacement: the attributed text a replace expression makes of a match, element by element.

#include "find/TQRegex.h"

#include "model/content/TQInlineRunAttributes.h"
#include "platform/foundation/CodePointString.h"

namespace kavrit {

namespace {

// The substring of the original in the range, or an empty text when the range lies outside it.
Ref<AttributedString> substringOrEmpty(const AttributedString& original, Range range) {
    if (range.isNotFound() || range.end() > original.length()) return AttributedString::make();
    return original.attributedSubstringFromRange(range);
}

// What created text takes at the start of a group's result: the attributes of the original at the
// start of the match (of the character before it when the match starts at the end).
Ref<const Dictionary> attributesAtMatchStart(const AttributedString& original, const TQRegexRanges& backreferences) {
    const std::uint64_t location = backreferences[0].location;
    if (location < original.length()) return original.attributesAtIndex(location);
    if (original.length() > 0) return original.attributesAtIndex(original.length() - 1);
    return AttributedString::emptyAttributes();
}

}  // namespace

Ref<AttributedString>
TQRegex::compileReplacmentWithOriginalString(const AttributedString& original, const TQRegexRanges& backreferences,
                                             const TQRegexReplaceAttributesApplier& applyReplaceAttributes) const {
    Ref<AttributedString> result = compileReplacmentPiece(original, backreferences, nullptr);
    // Only the root applies the replace attributes, once, over everything.
    if (applyReplaceAttributes) applyReplaceAttributes(*result);
    return result;
}

Ref<AttributedString> TQRegexGroup::compileReplacmentPiece(const AttributedString& original,
                                                           const TQRegexRanges& backreferences,
                                                           const Ref<const Dictionary>&) const {
    auto result = AttributedString::make();
    for (const Element& element : elements_) {
        const Ref<const Dictionary> source = result->length() > 0 ? result->attributesAtIndex(result->length() - 1)
                                                                  : attributesAtMatchStart(original, backreferences);
        // Created text never carries an inline object.
        const Ref<const Dictionary> atLocation = dictionaryByRemovingInlineAttributes(*source, false);
        result->appendAttributedString(*element->compileReplacmentPiece(original, backreferences, atLocation));
    }
    return result;
}

Ref<AttributedString> TQRegexLiteral::compileReplacmentPiece(const AttributedString&, const TQRegexRanges&,
                                                             const Ref<const Dictionary>& attributesAtLocation) const {
    return AttributedString::make(characters_,
                                  attributesAtLocation ? attributesAtLocation : AttributedString::emptyAttributes());
}

Ref<AttributedString>
TQRegexSpecialCharacter::compileReplacmentPiece(const AttributedString&, const TQRegexRanges&,
                                                const Ref<const Dictionary>& attributesAtLocation) const {
    return AttributedString::make(TQCodePointString(character_),
                                  attributesAtLocation ? attributesAtLocation : AttributedString::emptyAttributes());
}

Ref<AttributedString>
TQRegexFieldless::compileReplacmentPiece(const AttributedString& original, const TQRegexRanges& backreferences,
                                         const Ref<const Dictionary>& attributesAtLocation) const {
    if (kind_ != Kind::FoundExpression)
        return TQRegex::compileReplacmentPiece(original, backreferences, attributesAtLocation);
    return substringOrEmpty(original, backreferences[0]);
}

Ref<AttributedString> TQRegexBackreference::compileReplacmentPiece(const AttributedString& original,
                                                                   const TQRegexRanges& backreferences,
                                                                   const Ref<const Dictionary>&) const {
    // An index outside 1-9 has no range: its piece is empty.
    if (backreferenceIndex_ < 1 || backreferenceIndex_ > 9) return AttributedString::make();
    return substringOrEmpty(original, backreferences[static_cast<std::size_t>(backreferenceIndex_)]);
}

}  // namespace kavrit
