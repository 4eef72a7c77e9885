#pragma once
// Reading the tracked changes and comments of model text for the annotation pane, the revision
// bars and the selection: the annotation locations of a range (one per comment and per visible
// tracked change), the stretches of comments in a range, the revision mark ranges of a range,
// whether a text holds a tracked change at all, and a position moved out of tracked text.
//
// Pure functions that only read the strings; safe on a worker thread for texts no one changes.
// An answer with nothing in it is the empty list. The character database must be initialised
// (TQUDB_Initialize).

#include "model/strings/TQAnnotationLocation.h"
#include "model/strings/TQDocumentPart.h"
#include "model/strings/TQDocumentTextRange.h"
#include "model/strings/TQRevisionMarkRange.h"

#include "platform/foundation/AttributedString.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace kavrit {

class TQAutotitleSetup;

using TQAnnotationLocationArray = std::vector<Ref<const TQAnnotationLocation>>;
using TQRevisionMarkRangeArray = std::vector<Ref<const TQRevisionMarkRange>>;

// ---- Annotation locations

// The locations of the range (widened to whole tables and inline elements) of the part's text s,
// entering tables, autotitles (as the setup shows them), citations, hyperlinks and text boxes; the
// comments and changes on an entered element's own character come before its text's, once.
TQAnnotationLocationArray collectAnnotationLocationsInRange(const Ref<const AttributedString>& s, Range range,
                                                            const Ref<const TQDocumentPart>& documentPart,
                                                            const TQAutotitleSetup* autotitleSetup);
// Appends the locations of the range of s alone; documentLocation names the part and where s lies
// in it, each location is it with another fine range. A change counts where its record starts and
// only when its author's markup is visible; a comment counts where it starts (not on the character
// before the range), with its whole extent, whatever its author's markup.
void flatCollectAnnotationsInRange(const AttributedString& s, Range range, const TQDocumentTextRange& documentLocation,
                                   TQAnnotationLocationArray& array);
// The insertion starting at offset (null for none, and for a replace insertion that follows the
// replace deletion of its author: that pair is the deletion's); its range is empty at its
// placeholder when hidden.
Ref<const TQAnnotationLocation> annotationLocationForInsertItemAtOffset(const AttributedString& s, std::uint64_t offset,
                                                                        const TQDocumentTextRange& documentLocation);
// The deletion starting at offset, or the replacement of a replace deletion followed at once by a
// replace insertion of the same author (one location over both, hidden when both are); null for
// none.
Ref<const TQAnnotationLocation> annotationLocationForDeletItemAtOffset(const AttributedString& s, std::uint64_t offset,
                                                                       const TQDocumentTextRange& documentLocation);
// The attribute change under key at offset, over its run from offset; null where there is none.
Ref<const TQAnnotationLocation>
annotationLocationForAttributesChangeOfKeyAtOffset(const AttributedString& s, const QString& key, std::uint64_t offset,
                                                   const TQDocumentTextRange& documentLocation);

// The stretch of each comment inside the range, clipped to it, in the order they end (those that
// end at one offset in the order they were first seen).
std::vector<Range> collectAnnotationLevelInRange(const AttributedString& s, Range range);

// ---- Revision marks

// The marks of the range of s, walked as the annotation locations are; a mark inside a table or an
// inline element covers the whole element. Neighbouring marks of one strength merge; of two
// marks over one range the strong one stays. All at plain locations of s.
TQRevisionMarkRangeArray collectRevisionMarkRangesInRange(const Ref<const AttributedString>& s, Range range,
                                                          const TQAutotitleSetup* autotitleSetup);
// Appends the marks of the range of s alone, at baseLocation with the mark's fine offset: per run
// a deletion or insertion (strong, over the whole record within the range), else a character,
// paragraph, list, section or page change (weak, the run).
void flatCollectRevisionMarkRangesInRange(const AttributedString& s, Range range, TQTextLocation baseLocation,
                                          TQRevisionMarkRangeArray& array);

// Whether s or a text nested in it (cells, notes, autotitle titles, citation and hyperlink texts,
// text boxes) holds a tracked change; the header and footer texts and the floating text boxes
// stored in s are asked only when the flags say so.
bool containsTrackedChanges(const AttributedString& s, bool digInHooters, bool digInFloatingTextBoxes);

// ---- Leaving tracked text

// The range moved out of the tracked insertion (exitInsertions) or deletion that holds it: an
// empty range just before the tracked run; the range itself when it is not inside one. A note's
// range leaves for the main column when the note's character is inside such a run; a header or
// footer range gives the zero range. mainText is the document's main text.
Ref<const TQDocumentTextRange> convertLocationByExitingInsertions(const Ref<const AttributedString>& mainText,
                                                                  const Ref<const TQDocumentTextRange>& range,
                                                                  bool exitInsertions);

}  // namespace kavrit
