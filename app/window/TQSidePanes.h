#pragma once
// The controllers of the panes a document window's side pane offers (outline, story, index), in
// the order of the side-pane header's items, over `TQSidePaneController` of app/controls. The
// outline pane is app/story's; the others keep what the document restores into them and saves
// from them: the index pane's selected index, the story pane's selected subpane. Their contents
// are not built: each view is the base's empty pane with the pane's name.
//
// Main thread only.

#include "app/controls/TQSidePaneController.h"
#include "app/story/TQOutlinePaneViewController.h"
#include "platform/foundation/Value.h"

#include <QString>

namespace kavrit {

class TQStoryPaneViewController final : public TQSidePaneController {
public:
    TQStoryPaneViewController();
    const QString& selectedSubpane() const { return subpane_; }
    void selectSubpane(QString subpane) { subpane_ = std::move(subpane); }

private:
    QString subpane_;
};

class TQIndexPaneViewController final : public TQSidePaneController {
public:
    TQIndexPaneViewController();
    const QString& selectedDocumentIndexID() const { return indexID_; }
    void selectDocumentIndexWithID(QString identifier) { indexID_ = std::move(identifier); }

private:
    QString indexID_;
};

}  // namespace kavrit
