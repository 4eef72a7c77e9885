#pragma once
// The controllers of the panes a document window's side pane offers, in the order of the
// side-pane header's items: the outline and story panes of app/story and the index pane of
// app/index, each over `TQSidePaneController` of app/controls.
//
// Main thread only.

#include "app/controls/TQSidePaneController.h"
#include "app/index/TQIndexPaneViewController.h"
#include "app/story/TQOutlinePaneViewController.h"
#include "app/story/TQStoryPaneViewController.h"
