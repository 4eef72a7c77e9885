#pragma once
// The controllers of the panes a document window's side pane offers (outline, story, index), in
// the order of the side-pane header's items, over `TQSidePaneController` of app/controls. Each
// keeps what the document restores into it and saves from it: the outline's state and direction,
// the story pane's selected subpane. The index pane is app/index's `TQIndexPaneViewController`;
// the others' contents are not built: each view is the base's empty pane with the pane's name.
//
// Main thread only.

#include "app/controls/TQSidePaneController.h"
#include "app/index/TQIndexPaneViewController.h"
#include "platform/foundation/Value.h"

#include <QString>

namespace kavrit {

class TQOutlinePaneViewController final : public TQSidePaneController {
public:
    TQOutlinePaneViewController();
    // The state saved with the document; an empty one until the pane has any.
    Ref<const Dictionary> stateDictionaryXML() const;
    void setStateFromDictionaryXML(Ref<const Dictionary> state) { state_ = std::move(state); }

private:
    Ref<const Dictionary> state_;
};

class TQStoryPaneViewController final : public TQSidePaneController {
public:
    TQStoryPaneViewController();
    const QString& selectedSubpane() const { return subpane_; }
    void selectSubpane(QString subpane) { subpane_ = std::move(subpane); }

private:
    QString subpane_;
};

}  // namespace kavrit
