#pragma once
// The sheet that asks what happens to the notes of deleted note streams: delete them (the first
// choice) or move them to one of the streams that remain. The caller runs it over the document
// window and hands the chosen stream, or none, to the model's change; Cancel abandons the change.
// The choices carry the object names "delete" and "move", the popup "streams". Main thread only.
#include "platform/foundation/Object.h"

#include <QDialog>

#include <vector>

class QRadioButton;

namespace kavrit {

class TQNoteStream;
class TQNoteStreamPopup;

class TQDeletedStreamsDialog final : public QDialog {
    Q_OBJECT
public:
    TQDeletedStreamsDialog(const std::vector<Ref<const TQNoteStream>>& availableStreams, QWidget* documentWindow);
    ~TQDeletedStreamsDialog() override;

    // Runs the sheet modally over the document window; answers resultOK.
    bool run();
    bool resultOK() const { return resultOK_; }
    // Null when the notes are to be deleted, or after Cancel.
    const Ref<const TQNoteStream>& selectedStream() const { return selectedStream_; }

private:
    // The stream popup is enabled exactly while "move" is chosen.
    void adjust();
    void finish(bool ok);

    std::vector<Ref<const TQNoteStream>> availableStreams_;
    QRadioButton* deleteNotes_;
    QRadioButton* moveNotes_;
    TQNoteStreamPopup* streamPopup_;
    bool resultOK_ = false;
    Ref<const TQNoteStream> selectedStream_;
};

}  // namespace kavrit
