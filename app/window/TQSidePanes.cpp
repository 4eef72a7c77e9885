// The index pane's controller over the base's empty pane.

#include "app/window/TQSidePanes.h"

#include "app/window/WindowTr.h"

namespace kavrit {

TQIndexPaneViewController::TQIndexPaneViewController()
    : TQSidePaneController(kTQSidePaneIndex, QStringLiteral("aux_header_index"), WindowTr::tr("Index")) {}

}  // namespace kavrit
