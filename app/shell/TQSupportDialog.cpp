/*
 * Builds a form window and drives one submission at a time through a TQSupportForm it owns. Edits
 * to the name, e-mail and subject fields run adjust(), which enables the send button; send()
 * stores name and address in the defaults, copies the texts into a new form and waits for its
 * completion, which arrives in sent(). setSendingStatus() is the one place where a status becomes
 * visible text, progress and enabled fields. Closing goes through terminate().
 */
#include "app/shell/TQSupportDialog.h"

#include "app/shell/ShellTr.h"
#include "app/shell/TQHTTPForm.h"
#include "platform/foundation/UserDefaults.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavrit {

namespace {
// The QPointer turns null by itself when the dialog is destroyed, so a closed dialog is never
// handed out as a dangling pointer.
QPointer<TQSupportDialog>& currentDialog() {
    static QPointer<TQSupportDialog> dialog;
    return dialog;
}
}  // namespace

TQSupportDialog::TQSupportDialog(UserDefaults& defaults, QNetworkAccessManager* network, bool betaMode)
    : defaults_(defaults), network_(network), beta_(betaMode), name_(new QLineEdit), email_(new QLineEdit),
      subject_(new QLineEdit), statusField_(new QLabel), progress_(new QProgressBar),
      send_(new QPushButton(ShellTr::tr("Send"))), cancel_(new QPushButton(ShellTr::tr("Cancel"))) {
    setWindowTitle(ShellTr::tr("Feedback and Support"));
    auto* form = new QFormLayout;
    form->addRow(ShellTr::tr("Name:"), name_);
    form->addRow(ShellTr::tr("E-mail:"), email_);
    form->addRow(ShellTr::tr("Subject:"), subject_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // addTextView() appends to the layout in call order, so these calls stand after the form rows
    // and before the button row.
    description_ = addTextView(ShellTr::tr("Description:"));
    if (beta_) {
        steps_ = addTextView(ShellTr::tr("Reproduction steps:"));
        expected_ = addTextView(ShellTr::tr("Expected result:"));
        actual_ = addTextView(ShellTr::tr("Actual result:"));
    }
    // An empty range makes the bar a busy indicator without a percentage.
    progress_->setRange(0, 0);
    progress_->setMaximumWidth(60);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(progress_);
    buttons->addWidget(statusField_, 1);
    buttons->addWidget(cancel_);
    buttons->addWidget(send_);
    layout->addLayout(buttons);
    send_->setDefault(true);
    connect(send_, &QPushButton::clicked, this, [this] { send(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
    for (QLineEdit* field : {name_, email_, subject_})
        connect(field, &QLineEdit::textChanged, this, [this] { adjust(); });

    // A stored text that is empty changes nothing and emits no textChanged, so adjust() is also
    // called directly below.
    name_->setText(defaults_.stringForKey(kTQSupportFormName));
    email_->setText(defaults_.stringForKey(kTQSupportFormEmail));
    // status_ starts as Unset, so this first call isn't skipped as a repeat and hides the progress
    // bar.
    setSendingStatus(TQSupportSendingStatus::Idle);
    adjust();
    name_->setFocus();
}

TQSupportDialog::~TQSupportDialog() = default;

// Needs the dialog's QVBoxLayout to be installed already, since it casts layout() to that type.
// Tab leaves the view instead of inserting a tab character.
QPlainTextEdit* TQSupportDialog::addTextView(const QString& label) {
    auto* view = new QPlainTextEdit;
    view->setTabChangesFocus(true);
    static_cast<QVBoxLayout*>(layout())->addWidget(new QLabel(label));
    static_cast<QVBoxLayout*>(layout())->addWidget(view);
    return view;
}

TQSupportDialog* TQSupportDialog::current() { return currentDialog(); }

// The arguments and the beta setting count only when a dialog is created; a call while one exists
// just brings that one to the front.
TQSupportDialog* TQSupportDialog::runSupportDialog(UserDefaults& defaults, QNetworkAccessManager* network) {
    if (!currentDialog()) {
        currentDialog() = new TQSupportDialog(defaults, network, defaults.boolForKey(kTQShowBetaSupportForm));
        currentDialog()->setAttribute(Qt::WA_DeleteOnClose);
    }
    currentDialog()->show();
    currentDialog()->raise();
    currentDialog()->activateWindow();
    return currentDialog();
}

// For example "a@b" splits into two filled parts and passes, "@b" has an empty first part and
// "a@b@c" gives three parts, so both fail.
bool TQSupportDialog::validate() const {
    const QStringList parts = email_->text().split(u'@');
    return !subject_->text().isEmpty() && !name_->text().isEmpty() && parts.size() == 2 && !parts[0].isEmpty() &&
           !parts[1].isEmpty();
}

void TQSupportDialog::adjust() { send_->setEnabled(validate()); }

QString TQSupportDialog::statusText() const { return statusField_->text(); }

void TQSupportDialog::send() {
    // The send button stays enabled while a form is under way, so a second click has to be ignored
    // here.
    if (form_ && form_->busy()) return;
    defaults_.setStringForKey(name_->text(), kTQSupportFormName);
    defaults_.setStringForKey(email_->text(), kTQSupportFormEmail);
    form_.reset();
    sendingError_.clear();
    setSendingStatus(TQSupportSendingStatus::Sending);
    // Outside the beta variant the three extra views are null and their texts are sent as empty
    // strings.
    const auto text = [](const QPlainTextEdit* view) { return view ? view->toPlainText() : QString(); };
    form_ = std::make_unique<TQSupportForm>(network_, defaults_,
                                            TQSupportFormContent{.isBeta = beta_,
                                                                 .name = name_->text(),
                                                                 .email = email_->text(),
                                                                 .subject = subject_->text(),
                                                                 .description = text(description_),
                                                                 .reproductionSteps = text(steps_),
                                                                 .expectedResult = text(expected_),
                                                                 .actualResult = text(actual_)});
    form_->setCompletion([this](const QString& failure) { sent(failure); });
    form_->send();
}

void TQSupportDialog::cancel() {
    // The button has two roles: during sending it aborts and leaves the dialog open with its
    // texts, otherwise it closes the dialog.
    if (!form_ || !form_->busy()) {
        terminate();
        return;
    }
    form_->abort();
    sendingError_.clear();
    setSendingStatus(TQSupportSendingStatus::Cancelled);
}

// Runs inside the completion callback of form_, so form_ is left in place here and replaced only
// by the next send().
void TQSupportDialog::sent(const QString& failure) {
    if (failure.isEmpty()) {
        terminate();
        return;
    }
    // Set before the status change, because the message is built from it there.
    sendingError_ = failure;
    setSendingStatus(TQSupportSendingStatus::Failed);
}

void TQSupportDialog::terminate() {
    if (form_) form_->abort();
    close();
    // Qt clears WA_DeleteOnClose once close() has scheduled the deletion. Dropping the pointer
    // then makes the next runSupportDialog() create a new dialog instead of showing one about to
    // be deleted.
    if (currentDialog() == this && !testAttribute(Qt::WA_DeleteOnClose)) currentDialog() = nullptr;
}

void TQSupportDialog::setSendingStatus(TQSupportSendingStatus status) {
    // A repeated status changes nothing. A second failure still shows its new error, as send()
    // passes through Sending in between.
    if (status == status_) return;
    status_ = status;
    const bool sending = status == TQSupportSendingStatus::Sending;
    const bool failed = status == TQSupportSendingStatus::Failed;
    statusField_->setText(sending  ? ShellTr::tr("Sending Data...")
                          : failed ? ShellTr::tr("Couldn't send data (%1)").arg(sendingError_)
                                   : QString());
    statusField_->setStyleSheet(failed ? QStringLiteral("color: red") : QString());
    progress_->setVisible(sending);
    for (QWidget* field :
         std::initializer_list<QWidget*>{name_, email_, subject_, description_, steps_, expected_, actual_})
        if (field) field->setEnabled(!sending);
}

}  // namespace kavrit
