#pragma once
// Model text as plain running text, and the one place where annotations enter and leave the
// annotation sets of the text.
//
// Flattening reads the character database (TQUDB_Initialize must have run). A range outside the
// string raises kRangeException.

#include "model/strings/TQContentModelServices.h"

#include "platform/foundation/AttributedString.h"

#include <cstdint>

namespace kavrit {

// Replaces every inline element of the kinds in the TQDiggingPlaceType mask by its text or a
// placeholder word: a table by its rows of tab-separated cell texts, a note or text box by its text
// with a space for its end-of-text character, an autotitle, citation or hyperlink by its shown
// text, a live locator by its display text, a date by today's date in its format, a story point by
// its name, a cross reference by "<ref>", another graphic by "<graphic>". The replacement takes
// the attributes of the element's run less the inline ones (and less the character ones for
// tables, citations and hyperlinks, and the paragraph ones for notes). A placeholder without its
// object, or an autotitle, hyperlink, live locator or story point with nothing to show, stays, as
// do tables and notes nested more than 64 deep.
// Then, as the options ask, the normal inlines (bookmarks, index marks, story points) and the
// custom inlines are deleted, and every paragraph break, the final end-of-text character included,
// becomes a space.
struct TQFlatteningOptions {
    bool removeNormalInlines = false;
    bool removeCustomInlines = false;
    bool flattenParagraphs = false;
};
void flattenDiggingPlaces(AttributedString& s, std::uint32_t diggingPlaces, const TQFlatteningOptions& options);
void flattenDiggingPlacesRemoveNormalInlinesRemoveCustomInlinesFlattenParagraphs(AttributedString& s,
                                                                                 std::uint32_t diggingPlaces,
                                                                                 bool removeNormalInlines,
                                                                                 bool removeCustomInlines,
                                                                                 bool flattenParagraphs);

enum TQAnnotationOperation : int {
    kTQAnnotationOperationAdd = 0,
    kTQAnnotationOperationRemove = 1,
    // Replaces the member with the annotation's identifier; runs without one stay as they are.
    kTQAnnotationOperationUpdate = 2,
};

// Adds the annotation to, removes it from, or updates it in the "annotations" set of every run
// over range. A run left without members loses the attribute. Removing from a run that does not
// hold the annotation logs and leaves the run as it is; other operations change nothing.
void annotationBottleneckWithAnnotationOperationRange(AttributedString& s, const Ref<const TQAnnotation>& annotation,
                                                      int operation, Range range);

}  // namespace kavrit
