#pragma once
// The controllers of the panes a document window's side pane offers (outline, story, index), in
// the order of the side-pane header's items, over `TQSidePaneController` of app/controls. The
// outline and story panes are app/story's; the index pane keeps what the document restores into
// it and saves from it (its selected index); its contents are not built: its view is the base's
// empty pane with the pane's name.
//
// Main thread only.

#include "app/controls/TQSidePaneController.h"
#include "app/story/TQOutlinePaneViewController.h"
#include "app/story/TQStoryPaneViewController.h"
#include "platform/foundation/Value.h"

#include <QString>

namespace kavrit {

class TQIndexPaneViewController final : public TQSidePaneController {
public:
    TQIndexPaneViewController();
    const QString& selectedDocumentIndexID() const { return indexID_; }
    void selectDocumentIndexWithID(QString identifier) { indexID_ = std::move(identifier); }

private:
    QString indexID_;
};

}  // namespace kavrit
