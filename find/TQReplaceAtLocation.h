#pragma once
// Replacing a match found by the segment search (TQAttributedSearch.h) where it lies: in plain
// text, in a table cell, or in the text of an autotitle, citation, hyperlink, inline text box or
// annotation, whose immutable element is rebuilt and put back (an autotitle with the model length
// its flow's format gives the new title). With a change author the replacement is tracked:
// the found text stays as a tracked deletion and the new text follows as a tracked insertion; a
// replace expression that only puts the found text back changes attributes, recorded for the
// author. Annotations are never tracked. Works on working copies of document texts.

#include "find/TQRegex.h"

#include "model/strings/TQTextLocationEditing.h"
#include "model/strings/TQXRefMap.h"
#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/AttributedString.h"

#include <cstdint>

namespace kavrit {

class TQAutotitleSetup;
class TQChangeAuthor;

// How a run of replacements replaces.
struct TQReplacement {
    const TQRegex* replaceRegex = nullptr;
    // Key to value given to the replacement text; null values leave the attribute alone, a marker
    // of value 0 removes the marker.
    const Dictionary* replaceAttributes = nullptr;
    // Ranging attributes disturbed by a replaced break are repaired with pages and sections.
    bool patchPagesAndSections = false;
    const TQAutotitleSetup* autotitleSetup = nullptr;
    // Null: untracked.
    Ref<const TQChangeAuthor> changeAuthor = nullptr;
    double timeStamp = 0;
    bool hideDeletions = false;
    // Receives what each autotitle whose title changed now shows, by target identifier (null: not
    // collected).
    TQXRefTargetInfos* xrefTargets = nullptr;
};

// What the replacements of one text share: the table copy they change (one for all cells of one
// table). Reset it between texts.
struct TQReplaceState {
    TQTextLocationAccessCache tableCache = TQTextLocationAccessCacheInit();
};

// Replaces the match (backreferences[0], counted in the string the location's fine offset counts
// in) at location in receiver. Gives the change of that string's length: the search goes on at the
// match start plus the match length plus the change.
std::int64_t replaceCharactersInLocation(const Ref<AttributedString>& receiver, TQTextLocation location,
                                         const TQRegexRanges& backreferences, const TQReplacement& replacement,
                                         TQReplaceState& state);

// The tracked replacement of range by replacement in s: the change of s's length.
std::int64_t trackChangesReplaceCharactersInRange(const Ref<AttributedString>& s, Range range,
                                                  const AttributedString& replacement,
                                                  const Ref<const TQChangeAuthor>& changeAuthor, bool hideDeletions,
                                                  const TQAutotitleSetup* autotitleSetup);

// The replace attributes applied over the whole replacement text.
void applyReplaceAttributes(AttributedString& text, const Dictionary& replaceAttributes,
                            const TQAutotitleSetup* autotitleSetup, const Ref<const TQChangeAuthor>& changeAuthor,
                            double timeStamp);

}  // namespace kavrit
