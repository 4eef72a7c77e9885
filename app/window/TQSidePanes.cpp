// The side panes' controllers over the base's empty panes.

#include "app/window/TQSidePanes.h"

#include "app/window/WindowTr.h"

namespace kavrit {

TQOutlinePaneViewController::TQOutlinePaneViewController()
    : TQSidePaneController(kTQSidePaneOutline, QStringLiteral("aux_header_outline"), WindowTr::tr("Outline")) {}

Ref<const Dictionary> TQOutlinePaneViewController::stateDictionaryXML() const {
    return state_ ? state_ : Ref<const Dictionary>(Dictionary::make());
}

TQIndexPaneViewController::TQIndexPaneViewController()
    : TQSidePaneController(kTQSidePaneIndex, QStringLiteral("aux_header_index"), WindowTr::tr("Index")) {}

}  // namespace kavrit
