#include "app/shell/TQHTTPForm.h"

#include "app/shell/ShellTr.h"
#include "app/shell/TQServiceRequest.h"

#include "app/services/TQAnalytics.h"
#include "base/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QDateTime>
#include <QHostAddress>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>

namespace kavrit {

bool TQIsAllowedServiceURL(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    if (url.scheme() == u"https") return true;
    return url.scheme() == u"http" && (url.host() == u"localhost" || QHostAddress(url.host()).isLoopback());
}

QString TQApplyHTTPFormEncoding(const QString& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString out;
    for (const char c : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
            b == '_' || b == '~')
            out += QChar(b);
        else if (b == ' ')
            out += u'+';
        else {
            out += u'%';
            out += QLatin1Char(kHex[b >> 4]);
            out += QLatin1Char(kHex[b & 15]);
        }
    }
    return out;
}

TQHTTPForm::TQHTTPForm(QNetworkAccessManager* network) : network_(network) {}

TQHTTPForm::~TQHTTPForm() { abort(); }

QString TQHTTPForm::encodeForm(const TQFormFields& fields) {
    QStringList pairs;
    for (const auto& [key, value] : fields) pairs << key + u'=' + TQApplyHTTPFormEncoding(value);
    return pairs.join(u'&');
}

QString TQHTTPForm::datetimeStringUTC() {
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void TQHTTPForm::send() {
    const QByteArray body = encodeForm(buildFormFields()).toLatin1();
    TQLogMessage(3, QStringLiteral("will post: %1 bytes").arg(body.size()));
    post(body, postURL());
}

void TQHTTPForm::post(const QByteArray& body, const QUrl& url) {
    abort();
    if (!TQIsAllowedServiceURL(url)) {
        fail(kTQHTTPFormNoConnection);
        return;
    }
    QNetworkRequest request = TQServiceRequest(url, 30'000);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("charset", "UTF-8");
    reply_ = network_->post(request, body);
    TQLimitServiceReply(reply_, kTQServiceDocumentLimits);
    QObject::connect(reply_, &QNetworkReply::finished, reply_, [this] { finished(); });
}

void TQHTTPForm::abort() {
    if (QNetworkReply* reply = std::exchange(reply_, nullptr)) {
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    }
}

void TQHTTPForm::fail(int status) {
    statusCode_ = status;
    if (completion_) completion_(ShellTr::tr("Failed to connect (%1)").arg(status));
}

void TQHTTPForm::finished() {
    QNetworkReply* reply = std::exchange(reply_, nullptr);
    reply->deleteLater();
    const QVariant http = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!TQServiceReplyFailure(reply).isEmpty()) {
        fail(kTQHTTPFormNoConnection);
        return;
    }
    if (!http.isValid()) {
        fail(reply->error() == QNetworkReply::NoError ? kTQHTTPFormNotHTTP : kTQHTTPFormNoConnection);
        return;
    }
    statusCode_ = http.toInt();
    const QByteArray body = reply->readAll();
    if (statusCode_ == 200 && !body.isEmpty()) {
        rawResponseData_ = body;
        const QString text = QString::fromUtf8(body);
        const int code = text.section(u':', 0, 0).trimmed().toInt();
        if (code != 0) statusCode_ = kTQHTTPFormEmptyReply + code;
    } else if (statusCode_ == 200) {
        statusCode_ = kTQHTTPFormEmptyReply;
    }
    if (statusCode_ == 200) {
        if (completion_) completion_(QString());
    } else {
        fail(statusCode_);
    }
}

TQSupportForm::TQSupportForm(QNetworkAccessManager* network, UserDefaults& defaults, TQSupportFormContent content)
    : TQHTTPForm(network), defaults_(defaults), content_(std::move(content)) {}

QString TQSupportForm::contentText() const {
    QString text = QStringLiteral("Client Type: %1\n").arg(TQAnalyticsEvent::getClientType());
    text += QStringLiteral("Kavrit Version: %1\n").arg(TQAnalyticsEvent::getClientVersion());
    text += QStringLiteral("System Version: %1\n").arg(QSysInfo::prettyProductName());
    if (content_.isBeta) {
        text += QStringLiteral("Description: %1\n").arg(content_.description);
        text += QStringLiteral("Reproduction Steps: %1\n").arg(content_.reproductionSteps);
        text += QStringLiteral("Expected Result: %1\n").arg(content_.expectedResult);
        text += QStringLiteral("Actual result: %1\n").arg(content_.actualResult);
    } else {
        text += QStringLiteral("Description:%1\n").arg(content_.description);
    }
    return text;
}

TQFormFields TQSupportForm::buildFormFields() const {
    const QString datetime = datetimeStringUTC();
    TQFormFields fields{
        {QStringLiteral("email"), QStringLiteral("\"%1\" <%2>").arg(content_.name, content_.email)},
        {QStringLiteral("subject"),
         content_.isBeta ? QStringLiteral("[BETA] %1").arg(content_.subject) : content_.subject},
        {QStringLiteral("content"), contentText()},
        {QStringLiteral("datetime"), datetime},
    };
    const QByteArray signedText = datetime.toLatin1() + '\n' + encodeForm(fields).toLatin1();
    const QByteArray mac = QMessageAuthenticationCode::hash(
        signedText, defaults_.stringForKey(kTQSupportFormKey).toUtf8(), QCryptographicHash::Md5);
    fields.emplace_back(QStringLiteral("hmac"), QString::fromLatin1(mac.toHex().toUpper()));
    return fields;
}

QUrl TQSupportForm::postURL() const {
    const QString address = defaults_.stringForKey(kTQSupportServiceAddress);
    if (address.isEmpty()) return {};
    QUrl url(address);
    url.setPath(QStringLiteral("/postmail/"));
    return url;
}

}  // namespace kavrit
