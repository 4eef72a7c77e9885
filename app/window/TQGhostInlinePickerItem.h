#pragma once
// One row of the page view's picker of the inlines that take no room in the text (index marks,
// and story points while they are not shown inline): where it is, what it is called and the name
// of its picture.

#include "model/strings/TQDocumentTextRange.h"

#include <QString>

namespace kavrit {

struct TQGhostInlinePickerItem {
    Ref<const TQDocumentTextRange> documentTextRange;
    QString title;
    // The application image; the tags' own pictures come with the tag manager.
    QString imageName;
};

inline const QString TQIndexRecordDefaultIconName = QStringLiteral("index_default_record_icon");
inline const QString TQStoryPointDefaultIconName = QStringLiteral("story_default_story_point_icon");

}  // namespace kavrit
