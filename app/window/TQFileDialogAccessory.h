#pragma once
// The options view of an open or save dialog: Qt's own (non-native) dialog, the view in a row of
// its own below the file list. The view is not owned: taking it away (null) gives it back to no
// parent, so one view serves every run. Main thread only.

class QFileDialog;
class QWidget;

namespace kavrit {

void TQSetFileDialogAccessory(QFileDialog& dialog, QWidget* view);

}  // namespace kavrit
