// The side panes' controllers over the base's empty panes.

#include "app/window/TQSidePanes.h"

#include "app/window/WindowTr.h"

namespace kavrit {

TQStoryPaneViewController::TQStoryPaneViewController()
    : TQSidePaneController(kTQSidePaneStory, QStringLiteral("aux_header_story"), WindowTr::tr("Story")) {}

TQIndexPaneViewController::TQIndexPaneViewController()
    : TQSidePaneController(kTQSidePaneIndex, QStringLiteral("aux_header_index"), WindowTr::tr("Index")) {}

}  // namespace kavrit
