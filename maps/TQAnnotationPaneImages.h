#pragma once
// The named pictures of the annotations pane, built into the program: "annotation_pane_background",
// "AP_page_up", "AP_page_down", "annotation_bubble_reject" and "annotation_bubble_accept" (drawn
// by maps/resources/make_pictures.py). Decoded once, then shared and immutable; any thread.

#include "model/content/TQImageData.h"

#include <QString>

namespace kavrit {

// Null for a name that is not one of the five. A picture's size in points is half its pixels.
Ref<const TQImage> TQAnnotationPaneImageNamed(const QString& name);

}  // namespace kavrit
