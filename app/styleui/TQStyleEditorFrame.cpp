/*
 * Runs the modal editing of a style on a copy, so that a cancel needs no undoing. The window is
 * built on first use, and runEditingSession shows it, disables the other windows and waits in a
 * nested event loop until save or cancel calls stopSession. Edits change editedStyle_ only; save,
 * or saveChanges within a session, applies that copy to originalStyle_. Subclasses fill in the
 * body and the hooks, and their adjustToCurrentStyle is called after a change to bring the
 * controls in line with the copy.
 */
#include "app/styleui/TQStyleEditorFrame.h"

#include "app/controls/TQPlainTextWidgets.h"
#include "app/styleui/StyleUITr.h"
#include "app/styleui/TQStyleSetManager.h"

#include "editing/TQAttributesEditor.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kavrit {

// One table for the whole process, handed out by reference so that its entries can be replaced.
// Entries may be empty, as the blocking ones are here, so callers test them before the call.
TQStyleUIServices& TQStyleUIServices::shared() {
    static TQStyleUIServices services{
        .showLockedStyleAlert = [] { TQStyleSetManager::showLockedStyleAlert(); },
        .showLockedStyleSetAlert = [] { TQStyleSetManager::showLockedStyleSetAlert(); },
        .blockManagersAndPalettes = {},
        .unblockManagersAndPalettes = {},
        .blockDocumentEditing = {},
        .confirmStyleDeletion =
            [](const QString& title, const QString& message) {
                QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::NoButton,
                                QApplication::activeWindow());
                box.setInformativeText(message);
                TQShowPlainText(box);
                QPushButton* remove = box.addButton(StyleUITr::tr("Delete"), QMessageBox::DestructiveRole);
                box.addButton(StyleUITr::tr("Cancel"), QMessageBox::RejectRole);
                box.exec();
                // Compares with the button itself, so closing the box in another way than by
                // "Delete" counts as a refusal.
                return box.clickedButton() == remove;
            },
        // A4, as a document without paper of its own.
        .paperSize = [] { return MakeSize(595, 842); },
    };
    return services;
}

// ---- Window

TQStyleEditorWindow::TQStyleEditorWindow() { setObjectName(QStringLiteral("styleEditor")); }

// Does not hide the window itself: the signal leads to cancel, which ends the session and hides
// it, so Escape and the Cancel button take the same path.
void TQStyleEditorWindow::reject() { emit closing(); }

void TQStyleEditorWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closing();
}

// ---- Frame

TQStyleEditorFrame::TQStyleEditorFrame(Ref<TQStyle> style, Ref<TQStyleSet> styleSet, TQStyleEditorOwner* owner,
                                       UserDefaults* defaults)
    : editedStyle_(style->copyStyle(false)), originalStyle_(std::move(style)), styleSet_(std::move(styleSet)),
      owner_(owner), defaults_(defaults) {}

TQStyleEditorFrame::~TQStyleEditorFrame() {
    if (loop_) loop_->quit();
    if (blocked_ && TQStyleUIServices::shared().unblockManagersAndPalettes)
        TQStyleUIServices::shared().unblockManagersAndPalettes();
}

UserDefaults& TQStyleEditorFrame::defaults() const {
    return defaults_ ? *defaults_ : UserDefaults::standardUserDefaults();
}

// The window is made on the first call. Code that must not create it, such as adjustFrame, tests
// window_ instead.
TQStyleEditorWindow& TQStyleEditorFrame::window() {
    if (!window_) load();
    return *window_;
}

void TQStyleEditorFrame::load() {
    window_ = std::make_unique<TQStyleEditorWindow>();
    QObject::connect(window_.get(), &TQStyleEditorWindow::closing, window_.get(), [this] { cancel(); });
    auto* column = new QVBoxLayout(window_.get());

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(StyleUITr::tr("Name:"), window_.get()));
    nameField_ = new QLineEdit(window_.get());
    nameField_->setObjectName(QStringLiteral("styleName"));
    nameRow->addWidget(nameField_, 1);
    previousButton_ = new QPushButton(StyleUITr::tr("Previous"), window_.get());
    previousButton_->setObjectName(QStringLiteral("previousStyle"));
    nextButton_ = new QPushButton(StyleUITr::tr("Next"), window_.get());
    nextButton_->setObjectName(QStringLiteral("nextStyle"));
    nameRow->addWidget(previousButton_);
    nameRow->addWidget(nextButton_);
    column->addLayout(nameRow);

    // The subclass's controls go between the name row and the buttons. The Save and Cancel buttons
    // don't exist yet at this point, so buildBody must not call adjustFrame.
    buildBody(*column);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancelButton_ = new QPushButton(StyleUITr::tr("Cancel"), window_.get());
    cancelButton_->setObjectName(QStringLiteral("cancel"));
    saveButton_ = new QPushButton(StyleUITr::tr("&Save"), window_.get());
    saveButton_->setObjectName(QStringLiteral("save"));
    for (QPushButton* button : {previousButton_, nextButton_, cancelButton_, saveButton_}) {
        // Return in a field is the field's; no button takes it.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    buttons->addWidget(cancelButton_);
    buttons->addWidget(saveButton_);
    column->addLayout(buttons);

    // textEdited comes from the user's typing and not from setText, so adjustFrame can write the
    // name without coming back into styleNameEdited.
    QObject::connect(nameField_, &QLineEdit::textEdited, window_.get(), [this] { styleNameEdited(); });
    // Return ends the editing of the name: the window takes the focus.
    QObject::connect(nameField_, &QLineEdit::returnPressed, window_.get(), [this] { window_->setFocus(); });
    QObject::connect(saveButton_, &QPushButton::clicked, window_.get(), [this] { save(); });
    QObject::connect(cancelButton_, &QPushButton::clicked, window_.get(), [this] { cancel(); });
    QObject::connect(previousButton_, &QPushButton::clicked, window_.get(), [this] { previousStyle(); });
    QObject::connect(nextButton_, &QPushButton::clicked, window_.get(), [this] { nextStyle(); });

    const bool jumps = owner_ && owner_->styleEditorShouldSupportJumpToAdjacentStyle(*this);
    previousButton_->setVisible(jumps);
    nextButton_->setVisible(jumps);
    // Comes after the two jump buttons are shown or hidden, so that the size, and the centring
    // below that uses it, fits the buttons in view.
    window_->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window_->move(frame.topLeft());
    }
    // Last, because the hook may count on the body and all the frame's widgets being there.
    wakeUp();
}

bool TQStyleEditorFrame::styleBelongsToLockedSet() const {
    // Asks about the original, since the edited copy is not a member of the set. Without a set
    // nothing is locked.
    return styleSet_ && styleSet_->isLocked() && styleSet_->containsStyle(*originalStyle_);
}

// True means that the caller must drop the change. The controls have by then been set back to the
// edited style, because the one the user touched already shows the refused value.
bool TQStyleEditorFrame::refusedAsLocked() {
    if (!styleBelongsToLockedSet()) return false;
    const bool pressed = QGuiApplication::mouseButtons() != Qt::NoButton;
    if (!(pressed && lockedAlertInPress_) && TQStyleUIServices::shared().showLockedStyleAlert)
        TQStyleUIServices::shared().showLockedStyleAlert();
    lockedAlertInPress_ = pressed;
    if (window_) adjustToCurrentStyle();
    return true;
}

void TQStyleEditorFrame::adjustFrame() {
    if (!window_) return;
    const QString name = editedStyle_->name();
    window_->setWindowTitle(titleFormat().arg(name));
    // Set only when it differs, so the caret stays where the user types.
    if (nameField_->text() != name) nameField_->setText(name);
    // In a new style madeChanges_ starts as true, so the button works before anything is edited;
    // in an existing one it waits for the first change.
    saveButton_->setEnabled(madeChanges_ && !styleBelongsToLockedSet());
    nextButton_->setEnabled(owner_ && owner_->styleEditorCanJumpToAdjacentStyle(*this, true));
    previousButton_->setEnabled(owner_ && owner_->styleEditorCanJumpToAdjacentStyle(*this, false));
}

// Swaps the style under edit without ending the session. Changes not yet applied go with the old
// copy, so a caller that wants them kept calls saveChanges first. A null style leaves everything
// as it is.
void TQStyleEditorFrame::editStyle(Ref<TQStyle> style) {
    if (!style) return;
    originalStyle_ = std::move(style);
    editedStyle_ = originalStyle_->copyStyle(false);
    madeChanges_ = false;
    styleReplaced();
    if (window_) adjustToCurrentStyle();
}

void TQStyleEditorFrame::saveChanges() {
    if (!madeChanges_) return;
    applyEditedStyle();
    madeChanges_ = false;
}

void TQStyleEditorFrame::applyEditedStyle() {
    // originalStyle_ stays the same object and takes over what the copy holds; it is not replaced
    // by the copy.
    TQModifyStyle(this, *originalStyle_, [this] { return originalStyle_->applyStyle(*editedStyle_); });
}

bool TQStyleEditorFrame::runEditingSession(bool create) {
    // loop_ is set while a session runs, so a second call from within it returns false at once and
    // leaves the first alone.
    if (loop_) return false;
    TQStyleEditorWindow& shown = window();
    shown.show();
    shown.raise();
    shown.activateWindow();

    const TQStyleUIServices& services = TQStyleUIServices::shared();
    if (services.blockManagersAndPalettes) services.blockManagersAndPalettes();
    // Tells the destructor that an unblocking is still owed.
    blocked_ = true;
    registerFrontClients();
    sessionWillStart();

    if (create) {
        saveButton_->setText(StyleUITr::tr("&Create"));
        nameField_->setFocus(Qt::OtherFocusReason);
        madeChanges_ = true;
    } else {
        saveButton_->setText(StyleUITr::tr("&Save"));
        if (QWidget* focused = shown.focusWidget()) focused->clearFocus();
        shown.setFocus(Qt::OtherFocusReason);
        madeChanges_ = false;
    }
    // Must follow the setting of madeChanges_ above, from which adjustFrame decides whether the
    // save button is enabled.
    adjustToCurrentStyle();

    // The other windows refuse input; the palettes, tool windows, keep working.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // A window that is already disabled is left out of the list, or the end of the session
        // would enable it although something else had disabled it.
        if (top == &shown || !top->isVisible() || !top->isEnabled()) continue;
        const Qt::WindowType type = top->windowType();
        if (type == Qt::Tool || type == Qt::Popup || type == Qt::ToolTip) continue;
        // Disabling moves the focus out of the window: it is given back afterwards.
        disabledWindows_.push_back({top, top->focusWidget()});
        top->setEnabled(false);
    }

    finishedOK_ = false;
    ending_ = false;
    QEventLoop loop;
    loop_ = &loop;
    // Blocks here until stopSession quits the loop. finishedOK_ is false on entry and only save
    // sets it, so a cancelled session returns false.
    loop.exec();
    loop_ = nullptr;
    ending_ = false;

    for (const auto& [top, focus] : disabledWindows_) {
        if (!top) continue;
        top->setEnabled(true);
        // There is no widget to give the focus to when the window had none at the start.
        if (focus) focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    disabledWindows_.clear();
    resignFrontClients();
    // Cleared so that the destructor does not unblock a second time.
    blocked_ = false;
    if (services.unblockManagersAndPalettes) services.unblockManagersAndPalettes();
    // Reached after a cancel as well as after a save, so the event counts sessions and not saved
    // changes.
    if (countsFeature()) TQAnalyticsTrace::sharedTrace().logEvent(feature());
    return finishedOK_;
}

// quit only marks the loop to end, so control first goes back to save or cancel. The owner is
// therefore told of the result while the other windows are still disabled, before
// runEditingSession goes on.
void TQStyleEditorFrame::stopSession() {
    ending_ = true;
    if (window_) window_->hide();
    if (loop_) loop_->quit();
}

void TQStyleEditorFrame::styleNameEdited() {
    const QString name = nameField_->text();
    // An empty name is never stored; the adjusting below writes the last one back into the field.
    // Deleting "Ab" letter by letter stores "A", and deleting that too brings "A" back.
    if (!name.isEmpty()) {
        if (styleBelongsToLockedSet()) {
            if (TQStyleUIServices::shared().showLockedStyleAlert) TQStyleUIServices::shared().showLockedStyleAlert();
        } else if (name != editedStyle_->name()) {
            editedStyle_->setName(name);
            markChanged();
        }
    }
    adjustToCurrentStyle();
}

void TQStyleEditorFrame::save() {
    if (!inSession() || !saveButton_->isEnabled()) return;
    // A field being edited commits its value first.
    if (QWidget* focused = window_->focusWidget()) {
        if (auto* field = qobject_cast<QLineEdit*>(focused); field && field != nameField_)
            emit field->editingFinished();
    }
    finishedOK_ = true;
    storePreviewSettings();
    applyEditedStyle();
    madeChanges_ = false;
    stopSession();
    if (owner_) owner_->styleEditorDidModifyStyle(*this, true);
}

// The edited copy is just not applied, while what saveChanges has already applied stays in the
// original. Outside a session this only hides the window, and with loop_ still set it does
// nothing, as stopSession has hidden it.
void TQStyleEditorFrame::cancel() {
    if (!inSession()) {
        if (window_ && !loop_) window_->hide();
        return;
    }
    storeSettingsOnCancel();
    stopSession();
    if (owner_) owner_->styleEditorDidModifyStyle(*this, false);
}

// The flag gives the direction, false for back and true for forward, as in the calls by which
// adjustFrame enables the two buttons.
void TQStyleEditorFrame::previousStyle() {
    if (owner_) owner_->styleEditorJumpToAdjacentStyle(*this, false);
}

void TQStyleEditorFrame::nextStyle() {
    if (owner_) owner_->styleEditorJumpToAdjacentStyle(*this, true);
}

}  // namespace kavrit
