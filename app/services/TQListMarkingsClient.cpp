/*
 * Passes the palette's marker queries and choices to the pane's callbacks; an unset one yields an
 * empty list or applies nothing.
 */
#include "app/services/TQListMarkingsClient.h"

namespace kavrit {

std::vector<const TQMarkerType*> TQListMarkingsClient::selectedMarkings() {
    return answers_.selectedMarkings ? answers_.selectedMarkings() : std::vector<const TQMarkerType*>{};
}

void TQListMarkingsClient::applyMarker(const TQMarkerType* marker) {
    if (answers_.applyMarker) answers_.applyMarker(marker);
    selectionDidChange();
}

}  // namespace kavrit
