#pragma once
// Walking every text of a document forwards in reading order, as document text ranges over the
// main text: each page range's headers and footers and floating elements where the range starts,
// annotations, tables, notes and inline elements. Inline elements without text give one-unit
// segments of their own. The walk never changes a string.
//
// Places that a location cannot name are not entered and come back as one character of text: a
// table inside a cell, and any element or annotation inside the text of an inline element.

#include "model/strings/TQDocumentTextRange.h"

#include "platform/foundation/AttributedString.h"

#include <array>
#include <cstdint>
#include <functional>

namespace kavrit {

enum class TQSegmentType : int {
    None = 0,
    HeadersAndFooters = 1,
    FloatingElements = 2,
    Annotation = 3,
    Table = 4,
    Note = 5,
    Autotitle = 6,
    Citation = 7,
    Hyperlink = 8,
    Date = 9,
    CrossReference = 10,
    GraphicObject = 11,
    Bookmark = 12,
    IndexMark = 13,
    StoryPoint = 14,
};

// The segment type of a placeholder; any other character logs and gives None.
TQSegmentType TQSegmentTypeFromCharacter(char16_t c);

// Which of the six header and footer texts (by hooter type index) are shown in the page range
// that starts at offset.
std::array<bool, kTQHooterTypeCount> availableHooterTypesAtOffset(const AttributedString& s, std::uint64_t offset);

// The offset of the next segment start at or after offset and its type; the length and None at
// the end. skipping tells what is already done at offset itself: 1 its headers and footers, 2
// also its floating elements, 3 also its annotations.
std::uint64_t scanForNextSegmentTypeFromOffset(const AttributedString& s, std::uint64_t offset, int skipping,
                                               TQSegmentType& type, bool skipAnnotations);

// The start of the first text or element inside the segment at location; null, logged, when
// the element is missing (a type outside 1-14 gives null silently).
Ref<const TQDocumentTextRange> digIntoSegmentTypeAtLocation(const Ref<const AttributedString>& mainText,
                                                            TQSegmentType type, const TQDocumentTextRange& location);

// Where the walk goes on after the text or element that location is at the end of; skip
// receives what is already done there (as for the scan). Null at the end of the document.
Ref<const TQDocumentTextRange> stepLocationToNext(const Ref<const AttributedString>& mainText,
                                                  const TQDocumentTextRange& location, int& skip);

// The next segment from location; null at the end of the document.
Ref<const TQDocumentTextRange> nextSegmentWithLocation(const Ref<const AttributedString>& mainText,
                                                       const TQDocumentTextRange& location, bool skipAnnotations);

// Calls block with each segment that starts inside range, in order, the last one cut at the
// range's end; nothing for an empty range.
void processSegmentsInRange(const Ref<const AttributedString>& mainText, const TQDocumentTextRange& range,
                            bool skipAnnotations, const std::function<void(const TQDocumentTextRange&)>& block);

// An inline element the walk meets, in the main text or in the text of a text box.
struct TQWalkedInline {
    TQInlineLocationType type = TQInlineLocationType::Plain;
    ObjectRef object;
    // The inline's segment; in a text box, whose location cannot name an inline, the box's
    // one-character segment of the placeholder.
    Ref<const TQDocumentTextRange> segment;
    // Where the placeholder stands in the text that holds it: the segment stepped out of its
    // inline, in a text box the box's location at the placeholder (length 0).
    Ref<const TQDocumentTextRange> location;
    bool inTextBox = false;
};

// Calls block with each autotitle, citation, hyperlink, date, cross reference, bookmark, index
// mark and story point that starts inside range, in walk order, also those in the text of inline
// and floating text boxes; annotations are skipped. An inline without its object is passed over.
void processInlinesInRange(const Ref<const AttributedString>& mainText, const TQDocumentTextRange& range,
                           const std::function<void(const TQWalkedInline&)>& block);

// The one-character segment of the next index mark, respectively story point, from range, with
// annotations skipped; null when none.
Ref<const TQDocumentTextRange> findNextIndexMarkStartingAt(const Ref<const AttributedString>& mainText,
                                                           const TQDocumentTextRange& range);
Ref<const TQDocumentTextRange> findNextStoryPointStartingAt(const Ref<const AttributedString>& mainText,
                                                            const TQDocumentTextRange& range);

}  // namespace kavrit
