#pragma once
// The pictures of the page view's ghost-inline picker rows the document makes.

#include "app/views/TQGhostInlinePicker.h"

#include <QString>

namespace kavrit {

inline const QString TQIndexRecordDefaultIconName = QStringLiteral("index_default_record_icon");
inline const QString TQStoryPointDefaultIconName = QStringLiteral("story_default_story_point_icon");

}  // namespace kavrit
