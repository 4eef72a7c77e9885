/*
 * Checks an element against the text, tag and marker filters in turn and rejects it at the first
 * one it fails. A null or empty filter rejects nothing.
 */
#include "model/content/TQElementFilter.h"

namespace kavrit {

bool TQEvaluateTextFilter(const QString& filterText, const QString& text) {
    if (filterText.isEmpty()) return true;
    if (text.isEmpty()) return false;
    return text.contains(filterText, Qt::CaseInsensitive);
}

bool TQEvaluateFilter(const QString& filterText, const TQTagSet* tagFilter, const Set* markerFilter,
                      const QString& text1, const QString& text2, const QString& text3, const TQTagSet* tags,
                      const TQMarkerType* marker) {
    // Filter text "ab" with the texts "x", "Cab" and "" passes through the second one.
    const bool textPasses = filterText.isEmpty() || TQEvaluateTextFilter(filterText, text1) ||
                            TQEvaluateTextFilter(filterText, text2) || TQEvaluateTextFilter(filterText, text3);
    if (!textPasses) return false;

    if (tagFilter && !tagFilter->tags().empty() && !(tags && tags->intersectsWithSet(*tagFilter))) return false;

    // Members that are not a TQMarkerType are skipped, so a set holding nothing else leaves found
    // false and rejects the element.
    if (markerFilter && markerFilter->count() > 0) {
        if (!marker) return false;
        bool found = false;
        for (const ObjectRef& member : *markerFilter)
            if (const auto* filterMarker = objectCast<const TQMarkerType>(member.get()))
                found = found || filterMarker->matches(marker);
        if (!found) return false;
    }
    return true;
}

}  // namespace kavrit
