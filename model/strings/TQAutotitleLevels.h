#pragma once
// The outline kind of paragraphs: a heading (its first structure autotitle gives its level), a
// continuation paragraph (body text of a level, "continuation-level" n >= 1 meaning level n - 1)
// or plain body text; and the replacement text of one paragraph for an outline command or for
// the paragraph a Return starts. Operations on attributed strings; none changes its receiver.

#include "model/strings/TQDocumentTextRange.h"

#include "platform/foundation/AttributedString.h"

#include "base/TQValueTypes.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQAutotitle;
class TQAutotitleFlow;
class TQAutotitleSetup;
class TQStyleSet;

// What an outline command asks of a paragraph.
enum TQAutotitleLevelManipulationType : int {
    kTQAutotitleLevelNone = 0,
    kTQAutotitleLevelDeeper = 1,
    kTQAutotitleLevelShallower = 2,
    kTQAutotitleLevelBodyText = 3,
    kTQAutotitleLevelHeadingToBody = 4,
    kTQAutotitleLevelBodyToHeading = 5,
    kTQAutotitleLevelSet = 6,
    kTQAutotitleLevelNewContinuation = 7,
    kTQAutotitleLevelNewHeading = 8,
};

// The first structure autotitle whose run starts in range, with its run; null and
// {kNotFound, 0} when there is none.
Ref<const TQAutotitle> firstStructureAutotitleInRange(const AttributedString& s, Range range, Range* autotitleRange);

// Whether the paragraph is a continuation paragraph, read from its first character; level
// (may be null) receives its level, else -1.
bool isAutotitleLevelContinuationParagraphAtRange(const AttributedString& s, Range paragraphRange, std::int64_t* level);

// The text made into a title of the flow: ended by the end-of-text character, only its style
// variations kept, under the title attributes of the flow's main format over the surroundings
// (without their variation).
Ref<AttributedString> attributedStringByConvertingToAutotitleFlow(const AttributedString& s,
                                                                  const TQAutotitleFlow& flow,
                                                                  const Dictionary& surroundingAttributes);

// The structure flow specs the paragraphs touched by range use: the level of each one's first
// structure autotitle and of each continuation paragraph, in order. An empty range stands for
// the paragraph at its location.
std::vector<TQAutotitleFlowSpec> collectAutotitleLevelsInRange(const AttributedString& s, Range range);

// The type for the paragraph a break typed over range starts: 0 at a paragraph's start, without
// a structure autotitle before the range in its paragraph or without the setup's auto-indent;
// otherwise 7 (a continuation of the heading's level) when text follows the range in its
// paragraph, 8 (a new heading of that level) when only white space does. level (may be null)
// receives the heading's level, else -1.
int autotitleLevelManipulationTypeForParagraphBreakInsertionInRange(const AttributedString& s, Range range,
                                                                    const TQAutotitleSetup* autotitleSetup,
                                                                    std::int64_t* level);

// The new text of one paragraph (its break included) for the type and level (-1 for none); null
// when the type leaves the paragraph as it is, also when the level asked for is outside 0-9 or
// has no structure flow in the setup. newSelection (may be null) receives the selection to make,
// relative to the paragraph's start, or null; autotitleOffset (may be null) the offset of the new
// autotitle in the result, kNotFound when it has none.
Ref<AttributedString> attributedStringByApplyingAutotitleLevelManipulationType(
    const AttributedString& paragraph, int type, std::int64_t level, const TQAutotitleSetup* autotitleSetup,
    const TQStyleSet* styleSet, Ref<const TQDocumentTextRange>* newSelection, std::uint64_t* autotitleOffset);

// The character style a paragraph style names as its associated one; null when none.
ObjectRef TQAssociatedCharacterStyleOfParagraphStyle(const Object* paragraphStyle);

}  // namespace kavrit
