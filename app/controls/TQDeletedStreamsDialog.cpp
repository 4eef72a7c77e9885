/*
 * Builds a window-modal sheet whose radio buttons decide whether the stream popup is live, and
 * turns the outcome into two stored answers. run blocks in exec until a button leads to finish,
 * which writes resultOK_ and selectedStream_ before closing, so both are to be read after run
 * returns.
 */
#include "app/controls/TQDeletedStreamsDialog.h"

#include "app/controls/ControlsTr.h"
#include "app/controls/TQStylePopups.h"

#include "model/content/TQNoteStream.h"
#include "model/vocabulary/TQEnum.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kavrit {

TQDeletedStreamsDialog::TQDeletedStreamsDialog(const std::vector<Ref<const TQNoteStream>>& availableStreams,
                                               QWidget* documentWindow)
    : QDialog(documentWindow, Qt::Sheet), availableStreams_(availableStreams) {
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    deleteNotes_ = new QRadioButton(ControlsTr::tr("Delete the notes of the deleted streams"), this);
    deleteNotes_->setObjectName(QStringLiteral("delete"));
    moveNotes_ = new QRadioButton(ControlsTr::tr("Move the notes to:"), this);
    moveNotes_->setObjectName(QStringLiteral("move"));
    streamPopup_ = new TQNoteStreamPopup(this);
    streamPopup_->setObjectName(QStringLiteral("streams"));
    streamPopup_->setStreams(availableStreams_);
    deleteNotes_->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{deleteNotes_, moveNotes_, streamPopup_}) layout->addWidget(w);
    // Both radio buttons share this parent, so Qt makes them exclusive and watching one covers
    // both choices.
    connect(moveNotes_, &QRadioButton::toggled, this, [this] { adjust(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { finish(true); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { finish(false); });
    layout->addWidget(buttons);
    // The initial check toggled deleteNotes_, not moveNotes_, so the popup has to be disabled here
    // once.
    adjust();
}

TQDeletedStreamsDialog::~TQDeletedStreamsDialog() = default;

bool TQDeletedStreamsDialog::run() {
    exec();
    return resultOK_;
}

void TQDeletedStreamsDialog::adjust() { streamPopup_->setEnabled(moveNotes_->isChecked()); }

void TQDeletedStreamsDialog::finish(bool ok) {
    resultOK_ = ok;
    // A stream left selected in the popup counts only if "move" is still chosen when OK is
    // pressed.
    selectedStream_ = ok && moveNotes_->isChecked() ? streamPopup_->noteStream() : Ref<const TQNoteStream>();
    // done ends exec, so the answers above must be set first.
    done(ok ? QDialog::Accepted : QDialog::Rejected);
}

}  // namespace kavrit
