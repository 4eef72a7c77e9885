#pragma once
// A small URL-encoded HTTP form: a subclass gives the fields and the target; the form posts them
// and reads the service's "code:message" reply. The support form is the one subclass.
// Only HTTPS is posted to, and plain HTTP to the loopback host (tests). Main thread only.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <utility>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace kavrit {

class UserDefaults;

// The settings of the support service: its address ("https://host"; empty: nothing is sent) and
// the key that signs each form.
inline const QString kTQSupportServiceAddress = QStringLiteral("TQSupportServiceAddress");
inline const QString kTQSupportFormKey = QStringLiteral("TQSupportFormKey");

// Outcome codes beyond the HTTP statuses: no HTTP response, an empty reply (plus the service's
// refusal code), no connection.
inline constexpr int kTQHTTPFormNotHTTP = 600;
inline constexpr int kTQHTTPFormEmptyReply = 700;
inline constexpr int kTQHTTPFormNoConnection = 799;

using TQFormFields = std::vector<std::pair<QString, QString>>;

// True for an https URL, and for an http URL to the loopback host.
bool TQIsAllowedServiceURL(const QUrl& url);

// The form encoding of the text's UTF-8 bytes: letters, digits and "-._~" kept, the space "+",
// every other byte "%XX".
QString TQApplyHTTPFormEncoding(const QString& text);

class TQHTTPForm {
public:
    // Told the outcome once per send: an empty message on success.
    using Completion = std::function<void(const QString& failure)>;

    explicit TQHTTPForm(QNetworkAccessManager* network);
    virtual ~TQHTTPForm();
    TQHTTPForm(const TQHTTPForm&) = delete;
    TQHTTPForm& operator=(const TQHTTPForm&) = delete;

    virtual TQFormFields buildFormFields() const = 0;
    virtual QUrl postURL() const = 0;

    // "name=value" pairs in order joined by "&", the values encoded.
    static QString encodeForm(const TQFormFields& fields);
    // Now in UTC as "yyyy-MM-dd HH:mm:ss".
    static QString datetimeStringUTC();

    void setCompletion(Completion completion) { completion_ = std::move(completion); }
    // Posts the fields; a URL that is not allowed fails at once (no connection).
    void send();
    void abort();
    bool busy() const { return reply_ != nullptr; }
    int statusCode() const { return statusCode_; }
    const QByteArray& rawResponseData() const { return rawResponseData_; }

private:
    void post(const QByteArray& body, const QUrl& url);
    void finished();
    void fail(int status);

    QNetworkAccessManager* network_;
    QNetworkReply* reply_ = nullptr;
    int statusCode_ = 0;
    QByteArray rawResponseData_;
    Completion completion_;
};

struct TQSupportFormContent {
    bool isBeta = false;
    QString name;
    QString email;
    QString subject;
    QString description;
    QString reproductionSteps;
    QString expectedResult;
    QString actualResult;
};

class TQSupportForm final : public TQHTTPForm {
public:
    TQSupportForm(QNetworkAccessManager* network, UserDefaults& defaults, TQSupportFormContent content);

    // email, subject, content, datetime and hmac: the upper-case hex HMAC-MD5, with the support
    // key, of the datetime, a line feed and the encoded body of the four fields before it.
    TQFormFields buildFormFields() const override;
    // "<address>/postmail/".
    QUrl postURL() const override;
    // The report text: client type, version, system, then the description lines.
    QString contentText() const;

private:
    UserDefaults& defaults_;
    TQSupportFormContent content_;
};

}  // namespace kavrit
