#pragma once
// Walking the texts of a model string in reading order without flattening it: the string's own
// text, the cells of its tables and, when asked, the texts of annotations, autotitles, citations,
// hyperlinks and text boxes. A walk is a series of segments, each a stretch of one string.
//
// Backward walks take and give locations in the backward-search form
// (TQTextLocationAdaptToBackwards / TQTextLocationAdaptFromBackwards). The end marker (all bits
// set) in a fine offset or cell index stands for the end of its text or the last cell.
//
// The walks never change the strings. A location that points past its string or at an object
// that is not there logs one line at level 1 and ends the walk.

#include "model/strings/TQContentModelServices.h"

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/AttributedString.h"

#include <cstdint>

namespace kavrit {

// All bits set: the end of a text or the last cell in a walk's location.
inline constexpr std::uint64_t kTQSegmentEndMarker = ~std::uint64_t{0};

// Forwards: the offset of the first character of the mask's digging places at or after offset
// (and before end); backwards: the position after the last such character before offset;
// kNotFound when none.
std::uint64_t searchForNextDigginingPlace(const AttributedString& s, std::uint32_t mask, std::uint64_t offset,
                                          bool backwards, std::uint64_t end = kNotFound);

// How a walk goes: its direction and the texts it enters besides table cells.
struct TQSegmentWalkOptions {
    bool backwards = false;
    bool digInCitations = false;
    bool digInHyperlinks = false;
    bool digInAutotitles = false;
    bool digInAnnotations = false;
    bool digInTextBoxes = false;
    // Forwards: the walk's segments of the root text end at this offset, and no digging place at
    // or after it is looked for (a walk over a range then costs the range, not the rest of the
    // text); kNotFound: the root's end.
    std::uint64_t rootEnd = kNotFound;
};

// The string that holds the next segment, with the segment's characters in segmentRange; null
// when the walk is over. On return location names the segment's start (forwards its first
// character, backwards its end). The caller steps the fine offset by the segment's length (or
// sets it inside the segment) and calls again. Tables are always entered (not from inside a
// cell); the other texts only when asked. An autotitle is entered only when the setup gives its
// flow a regular format with the title element; without a setup autotitles are passed over.
Ref<const AttributedString> nextSegmentWithTextLocation(const Ref<const AttributedString>& s, TQTextLocation& location,
                                                        Range& segmentRange, const TQSegmentWalkOptions& options,
                                                        const TQAutotitleSetup* autotitleSetup);
Ref<const AttributedString> nextSegmentWithTextLocation(const Ref<const AttributedString>& s, TQTextLocation& location,
                                                        Range& segmentRange, bool backwards, bool digInCitations,
                                                        bool digInHyperlinks, bool digInAutotitles,
                                                        bool digInAnnotations, bool digInTextBoxes,
                                                        const TQAutotitleSetup* autotitleSetup);
// The same walk over a string held by reference: answers s itself or a nested text (kept alive by
// holder), null when the walk is over.
const AttributedString* nextSegmentWithTextLocation(const AttributedString& s, TQTextLocation& location,
                                                    Range& segmentRange, const TQSegmentWalkOptions& options,
                                                    const TQAutotitleSetup* autotitleSetup,
                                                    Ref<const AttributedString>& holder);
const AttributedString* nextSegmentWithTextLocation(const AttributedString& s, TQTextLocation& location,
                                                    Range& segmentRange, bool backwards, bool digInCitations,
                                                    bool digInHyperlinks, bool digInAutotitles, bool digInAnnotations,
                                                    bool digInTextBoxes, const TQAutotitleSetup* autotitleSetup,
                                                    Ref<const AttributedString>& holder);

// The annotations anchored at offset (in the set of the character there, not in that of the
// character before), in identifier order: forwards the one with the smallest identifier above
// prevAnnotationID (pass 0 to start), backwards the largest below it (pass kTQSegmentEndMarker).
// attributeRange, when given, receives forwards the run from offset over which the annotation set
// stays the same, backwards the run ending at offset over which the set of the character before
// stays the same; {0, 0} when there is no such character.
Ref<const TQAnnotation> nextAnnotationAtOffsetPrevAnnotationIDBackwardsAttributeRange(const AttributedString& s,
                                                                                      std::uint64_t offset,
                                                                                      std::uint64_t prevAnnotationID,
                                                                                      bool backwards,
                                                                                      Range* attributeRange);

// The next offset at which an annotation is anchored, from offset up to limit forwards (kNotFound:
// the end) or down to limit backwards (kNotFound: 0), with the first annotation's identifier;
// kNotFound when none. The backward scan never reports offset 0.
std::uint64_t scanForNextAnnotationFromOffsetLimitBackwardsAnnotationID(const AttributedString& s, std::uint64_t offset,
                                                                        std::uint64_t limit, bool backwards,
                                                                        std::uint64_t* annotationID);

}  // namespace kavrit
