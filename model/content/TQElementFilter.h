#pragma once
// The filters of the outline, story and index panes: an element passes by its texts, its tags and
// its marker.

#include "model/content/TQTagSet.h"

#include "model/vocabulary/TQMarkerType.h"

#include "platform/foundation/Value.h"

#include <QString>

namespace kavrit {

// An empty filter passes everything; an empty text passes nothing else; otherwise the text must
// contain the filter text, ignoring case.
bool TQEvaluateTextFilter(const QString& filterText, const QString& text);

// All three must pass: the filter text is empty or one of the three texts passes
// TQEvaluateTextFilter; the tag filter has no tags or the element's tags intersect it; the marker
// filter (a set of markers) is empty or holds a marker equal to the element's in the markers' own
// sense ("any" matches every marker but none). A null filter counts as empty, a null tag set or
// marker of the element as none.
bool TQEvaluateFilter(const QString& filterText, const TQTagSet* tagFilter, const Set* markerFilter,
                      const QString& text1, const QString& text2, const QString& text3, const TQTagSet* tags,
                      const TQMarkerType* marker);

}  // namespace kavrit
