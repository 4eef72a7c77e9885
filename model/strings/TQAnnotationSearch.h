#pragma once
// Finding comments in model text in document order: one by one through the main text, its
// tables and its notes; whether there is any; the one a command at the caret means; and cutting
// the comments a copied piece of text splits.

#include "model/strings/TQDocumentTextRange.h"

#include "platform/foundation/AttributedString.h"

#include <cstdint>
#include <vector>

namespace kavrit {

class TQAnnotation;

// The comments that start at offset (in its set, not in the set of the character before), by
// ascending identifier; empty when none.
std::vector<Ref<const TQAnnotation>> annotationsStartingAtOffset(const AttributedString& s, std::uint64_t offset);

// The next comment at or after range's start in document order, with an identifier above
// annotationID at that very start; range becomes the found comment's range in its part (null
// when none). mainText is the document's main text; range may be in it, in one of its cells or
// in a note. Comments on a table's or note's character come before its cells or text; tables in
// cells are not entered.
Ref<const TQAnnotation> findNextAnnotation(const AttributedString& mainText, Ref<const TQDocumentTextRange>& range,
                                           std::uint64_t annotationID);
// Some comment is reachable from the start of the main column.
bool probeForAnnotations(const AttributedString& mainText);
// Of the comments over offset, the one starting closest before it; the newer one on a tie.
Ref<const TQAnnotation> getMostRelevantAnnotationForOffset(const AttributedString& s, std::uint64_t offset);

// s without the given comments where they touch its first (atStart) or last (atEnd) character;
// s itself when nothing is removed.
Ref<const AttributedString>
stringByRemovingSplitAnnotationsAtStartEnd(const Ref<const AttributedString>& s,
                                           const std::vector<Ref<const TQAnnotation>>& atStart,
                                           const std::vector<Ref<const TQAnnotation>>& atEnd);

}  // namespace kavrit
