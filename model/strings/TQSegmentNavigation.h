#pragma once
// Walking the texts of a model string in reading order without flattening it: the string's own
// text, the cells of its tables and, when asked, the texts of annotations, autotitles, citations,
// hyperlinks and text boxes. A walk is a series of segments, each a stretch of one string.
//
// Backward walks take and give locations in the backward-search form
// (TQTextLocationAdaptToBackwards / TQTextLocationAdaptFromBackwards). The end marker (all bits
// set) in a fine offset or cell index stands for the end of its text or the last cell.
//
// The walks never change the strings.

#include "model/strings/TQContentModelServices.h"

#include "model/vocabulary/TQTextLocation.h"

#include "platform/foundation/AttributedString.h"

#include <cstdint>

// All bits set: the end of a text or the last cell in a walk's location.
inline constexpr std::uint64_t kTQSegmentEndMarker = ~std::uint64_t{0};

// Forwards: the offset of the first character of the mask's digging places at or after offset;
// backwards: the position after the last such character before offset; kNotFound when none.
std::uint64_t searchForNextDigginingPlace(const AttributedString& s, std::uint32_t mask, std::uint64_t offset,
                                          bool backwards);

// The string that holds the next segment, with the segment's characters in segmentRange; null
// when the walk is over. On return location names the segment's start (forwards its first
// character, backwards its end). Tables are always entered; the other texts only when asked.
Ref<const AttributedString> nextSegmentWithTextLocation(const AttributedString& s, TQTextLocation& location,
                                                        Range& segmentRange, bool backwards, bool digInCitations,
                                                        bool digInHyperlinks, bool digInAutotitles,
                                                        bool digInAnnotations, bool digInTextBoxes,
                                                        const TQAutotitleSetup* autotitleSetup);
