#pragma once
// The support dialog: name, e-mail address, subject and description (in the beta variant also
// reproduction steps, expected and actual result) sent as one support form. One dialog at a
// time; it closes when the service accepts the form, a failure shows under the fields in red and
// keeps the texts. Tab in a text view moves to the next field. Main thread only.

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kavrit {

class TQSupportForm;
class UserDefaults;

inline const QString kTQShowBetaSupportForm = QStringLiteral("TQShowBetaSupportForm");
inline const QString kTQSupportFormName = QStringLiteral("TQSupportFormName");
inline const QString kTQSupportFormEmail = QStringLiteral("TQSupportFormEmail");

enum class TQSupportSendingStatus : int { Unset = -1, Idle = 0, Sending = 1, Failed = 2, Cancelled = 3 };

class TQSupportDialog final : public QDialog {
    Q_OBJECT
public:
    TQSupportDialog(UserDefaults& defaults, QNetworkAccessManager* network, bool betaMode);
    ~TQSupportDialog() override;

    // Shows the one dialog (made with the beta mode of the defaults when none exists).
    static TQSupportDialog* runSupportDialog(UserDefaults& defaults, QNetworkAccessManager* network);
    static TQSupportDialog* current();

    // Subject, name and e-mail not empty; the address is two non-empty parts around one "@".
    bool validate() const;
    TQSupportSendingStatus sendingStatus() const { return status_; }
    QString statusText() const;

    void send();
    void cancel();

    QLineEdit* nameField() const { return name_; }
    QLineEdit* emailField() const { return email_; }
    QLineEdit* subjectField() const { return subject_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    QPushButton* sendButton() const { return send_; }

private:
    void adjust();
    void setSendingStatus(TQSupportSendingStatus status);
    void sent(const QString& failure);
    void terminate();
    QPlainTextEdit* addTextView(const QString& label);

    UserDefaults& defaults_;
    QNetworkAccessManager* network_;
    bool beta_;
    TQSupportSendingStatus status_ = TQSupportSendingStatus::Unset;
    QString sendingError_;
    std::unique_ptr<TQSupportForm> form_;
    QLineEdit* name_;
    QLineEdit* email_;
    QLineEdit* subject_;
    QPlainTextEdit* description_ = nullptr;
    QPlainTextEdit* steps_ = nullptr;
    QPlainTextEdit* expected_ = nullptr;
    QPlainTextEdit* actual_ = nullptr;
    QLabel* statusField_;
    QProgressBar* progress_;
    QPushButton* send_;
    QPushButton* cancel_;
};

}  // namespace kavrit
