// The side panes' controllers over the base's empty panes.

#include "app/window/TQSidePanes.h"

#include "app/window/WindowTr.h"

namespace kavrit {

// Passes the outline and story panes' identifier, header name and translated title to the base
// constructor, and supplies the outline's state.
TQOutlinePaneViewController::TQOutlinePaneViewController()
    : TQSidePaneController(kTQSidePaneOutline, QStringLiteral("aux_header_outline"), WindowTr::tr("Outline")) {}

Ref<const Dictionary> TQOutlinePaneViewController::stateDictionaryXML() const {
    // Without a stored state the caller gets a new empty dictionary instead of null.
    return state_ ? state_ : Ref<const Dictionary>(Dictionary::make());
}

TQStoryPaneViewController::TQStoryPaneViewController()
    : TQSidePaneController(kTQSidePaneStory, QStringLiteral("aux_header_story"), WindowTr::tr("Story")) {}

}  // namespace kavrit
