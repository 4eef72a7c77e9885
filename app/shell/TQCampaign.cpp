#include "app/shell/TQCampaign.h"

#include "app/shell/TQHTTPForm.h"
#include "app/shell/TQKavritUpdateInfo.h"
#include "app/shell/TQServiceRequest.h"
#include "base/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScreen>
#include <QXmlStreamReader>

#include <limits>
#include <utility>

namespace kavrit {

namespace {

using Limits = std::numeric_limits<std::int64_t>;

QJsonObject storedObject(const UserDefaults& defaults) {
    return QJsonDocument::fromJson(defaults.stringForKey(kTQCampaignConditionStorage).toUtf8()).object();
}

bool isOperator(const QString& token) { return token == u"+" || token == u"-" || token == u"*" || token == u"/"; }

std::int64_t operandValue(const QString& token, const TQCampaignConditionStorage& storage) {
    const bool number =
        (!token.isEmpty() && token[0].isDigit()) || (token.size() > 1 && token[0] == u'-' && token[1].isDigit());
    if (!number) return storage.storageValueForKey(token);
    qsizetype end = 1;
    while (end < token.size() && token[end].isDigit()) ++end;
    bool ok = false;
    const std::int64_t value = token.left(end).toLongLong(&ok);
    if (ok) return value;
    return token[0] == u'-' ? Limits::min() : Limits::max();
}

std::int64_t saturated(__int128 v) {
    if (v > Limits::max()) return Limits::max();
    if (v < Limits::min()) return Limits::min();
    return static_cast<std::int64_t>(v);
}

std::int64_t combine(std::int64_t a, QChar op, std::int64_t b) {
    const __int128 x = a;
    const __int128 y = b;
    switch (op.unicode()) {
    case u'+': return saturated(x + y);
    case u'-': return saturated(x - y);
    case u'*': return saturated(x * y);
    default: return b == 0 ? 0 : saturated(x / y);
    }
}

}  // namespace

std::int64_t TQCampaignConditionStorage::storageValueForKey(const QString& key) const {
    return storedObject(defaults_).value(key).toInteger();
}

void TQCampaignConditionStorage::setStorageValue(std::int64_t value, const QString& key) {
    QJsonObject object = storedObject(defaults_);
    object.insert(key, static_cast<qint64>(value));
    defaults_.setStringForKey(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)),
                              kTQCampaignConditionStorage);
}

void TQCampaignConditionStorage::incrementStorageValueForKey(const QString& key) {
    setStorageValue(combine(storageValueForKey(key), u'+', 1), key);
}

TQCampaignConditionSide::TQCampaignConditionSide(const QString& text)
    : elements_(text.isEmpty() ? QStringList() : text.split(u' ')) {}

std::int64_t TQCampaignConditionSide::evaluate(const TQCampaignConditionStorage& storage) const {
    std::int64_t running = 0;
    std::optional<QChar> pending;
    for (const QString& token : elements_) {
        if (isOperator(token)) {
            pending = token[0];
            continue;
        }
        const std::int64_t v = operandValue(token, storage);
        running = pending ? combine(running, *pending, v) : v;
    }
    return running;
}

QString TQCampaignConditionSide::description() const { return u'(' + elements_.join(u' ') + u')'; }

TQCampaignOperator TQCampaignCondition::operatorNamed(const QString& name) {
    static const char* const kNames[] = {
        "equal", "not-equal", "less-then", "less-then-or-equal", "greater-then", "greater-then-or-equal"};
    for (int i = 0; i < 6; ++i)
        if (name == QLatin1String(kNames[i])) return static_cast<TQCampaignOperator>(i);
    return TQCampaignOperator::Equal;
}

bool TQCampaignCondition::evaluate(const TQCampaignConditionStorage& storage) const {
    const std::int64_t l = left.evaluate(storage);
    const std::int64_t r = right.evaluate(storage);
    TQLogMessage(3, QStringLiteral("condition %1 left = %2, right = %3").arg(left.description()).arg(l).arg(r));
    switch (op) {
    case TQCampaignOperator::Equal: return l == r;
    case TQCampaignOperator::NotEqual: return l != r;
    case TQCampaignOperator::Less: return l < r;
    case TQCampaignOperator::LessOrEqual: return l <= r;
    case TQCampaignOperator::Greater: return l > r;
    case TQCampaignOperator::GreaterOrEqual: return l >= r;
    }
    return false;
}

QSize TQCampaign::parseWindowSize(const QString& text) {
    const QStringList parts = text.split(u'x');
    if (parts.size() != 2) return {};
    return {std::max(200, parts[0].trimmed().toInt()), std::max(200, parts[1].trimmed().toInt())};
}

bool TQCampaign::evaluate(const TQCampaignConditionStorage& storage) const {
    if (!category.isEmpty() && storage.storageValueForKey(category + QStringLiteral(":dont-show-again")) != 0) {
        TQLogMessage(3, QStringLiteral("campaign category (%1) is blocked").arg(category));
        return false;
    }
    for (const TQCampaignCondition& condition : conditions)
        if (!condition.evaluate(storage)) return false;
    return true;
}

void TQCampaign::didRun(TQCampaignConditionStorage& storage) const {
    storage.setStorageValue(storage.storageValueForKey(QStringLiteral("launch-count")),
                            name + QStringLiteral(":launch-count"));
    storage.setStorageValue(storage.storageValueForKey(QStringLiteral("day-count")),
                            name + QStringLiteral(":day-count"));
    storage.incrementStorageValueForKey(name + QStringLiteral(":show-count"));
}

void TQCampaign::dontShowAgain(TQCampaignConditionStorage& storage) const {
    if (category.isEmpty()) return;
    TQLogMessage(3, QStringLiteral("setting \"don't show\" for category: \"%1\"").arg(category));
    storage.setStorageValue(1, category + QStringLiteral(":dont-show-again"));
}

std::optional<std::vector<TQCampaign>> TQParseCampaigns(const QByteArray& data) {
    if (data.size() > kTQServiceDocumentLimits.mostBytes) {
        TQLogMessage(1, QStringLiteral("pull-notification data of %1 bytes, refused").arg(data.size()));
        return std::nullopt;
    }
    QXmlStreamReader xml(data);
    std::vector<TQCampaign> campaigns;
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) --depth;
        if (token != QXmlStreamReader::StartElement) continue;
        if (++depth > kTQServiceDocumentMostDepth) {
            xml.raiseError(QStringLiteral("elements nested deeper than %1").arg(kTQServiceDocumentMostDepth));
            break;
        }
        const QXmlStreamAttributes a = xml.attributes();
        const auto name = xml.name();
        if (name == u"campaign") {
            campaigns.push_back(
                TQCampaign{.name = a.value("name").toString(),
                           .category = a.value("category").toString(),
                           .url = {},
                           .conditions = {},
                           .windowSize = TQCampaign::parseWindowSize(a.value("window-size").toString())});
        } else if (name == u"condition") {
            if (!campaigns.empty())
                campaigns.back().conditions.push_back(
                    {.left = TQCampaignConditionSide(a.value("left").toString()),
                     .op = TQCampaignCondition::operatorNamed(a.value("operator").toString()),
                     .right = TQCampaignConditionSide(a.value("right").toString())});
        } else if (name == u"url") {
            if (!campaigns.empty()) campaigns.back().url = QUrl(a.value("value").toString());
        } else if (name != u"kavrit-campaigns") {
            TQLogMessage(3, QStringLiteral("unknown tag in campaign data xml: %1").arg(name.toString()));
        }
    }
    if (xml.hasError()) {
        TQLogMessage(1, QStringLiteral("failed to parse pull-notification data: %1").arg(xml.errorString()));
        return std::nullopt;
    }
    return campaigns;
}

const TQCampaign* TQEvaluateCampaigns(const std::vector<TQCampaign>& campaigns,
                                      const TQCampaignConditionStorage& storage) {
    for (const TQCampaign& campaign : campaigns)
        if (campaign.evaluate(storage)) return &campaign;
    return nullptr;
}

bool TQNoticePageIsAllowed(const QUrl& page, const QString& serverAddress) {
    const QUrl server(serverAddress);
    return TQIsAllowedServiceURL(page) && !server.host().isEmpty() &&
           page.host().compare(server.host(), Qt::CaseInsensitive) == 0 && page.scheme() == server.scheme();
}

bool TQNoticeLinkMayOpen(const QUrl& link) {
    return link.isValid() && (link.scheme() == u"https" || link.scheme() == u"http");
}

QImage TQNoticePagePicture(const QUrl& url) {
    if (url.scheme().compare(u"data", Qt::CaseInsensitive) != 0) return {};
    // data:[<type>][;base64],<data>
    const QByteArray encoded = url.toEncoded(QUrl::RemoveScheme);
    const qsizetype comma = encoded.indexOf(',');
    if (comma < 0) return {};
    const QByteArray header = encoded.left(comma);
    QByteArray data = QByteArray::fromPercentEncoding(encoded.mid(comma + 1));
    if (header.endsWith(";base64")) data = QByteArray::fromBase64(data);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kTQNoticePictureMostPixels) return {};
    return reader.read();
}

QSize TQNoticeWindowSize(QSize asked, const QScreen* screen) {
    const QSize available = screen ? screen->availableSize() : QSize(1024, 768);
    return asked.boundedTo(available).expandedTo(QSize(200, 200));
}

TQCampaignManager::TQCampaignManager(TQCampaignManagerOptions options)
    : options_(std::move(options)), storage_(*options_.defaults) {
    TQLogMessage(3, QStringLiteral("setting up basic values for campaign manager"));
    storage_.incrementStorageValueForKey(QStringLiteral("launch-count"));
    const double now =
        options_.now ? options_.now() : static_cast<double>(QDateTime::currentSecsSinceEpoch() - 978'307'200);
    storage_.setStorageValue(static_cast<std::int64_t>(now / 86'400), QStringLiteral("day-count"));
    for (const auto& [key, value] : options_.platform) storage_.setStorageValue(value, key);
}

TQCampaignManager::~TQCampaignManager() {
    if (QNetworkReply* reply = std::exchange(reply_, nullptr)) {
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    }
}

void TQCampaignManager::fetchNewCampaigns() {
    QString base = options_.defaults->stringForKey(kTQUpdateServerAddress);
    if (reply_ || base.isEmpty()) return;
    if (!base.endsWith(u'/')) base += u'/';
    const QUrl url(base +
                   (options_.defaults->boolForKey(kTQCampaignUseStaging) ? QStringLiteral("campaign_data_staging")
                                                                         : QStringLiteral("campaign_data_production")) +
                   QStringLiteral("/campaign_data.xml"));
    if (!TQIsAllowedServiceURL(url)) return;
    TQLogMessage(3, QStringLiteral("will fetch campaign data from url: %1").arg(url.toString()));
    reply_ = options_.network->get(TQServiceRequest(url, 30'000));
    TQLimitServiceReply(reply_, kTQServiceDocumentLimits);
    QObject::connect(reply_, &QNetworkReply::finished, reply_, [this] {
        QNetworkReply* reply = std::exchange(reply_, nullptr);
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError && TQServiceReplyFailure(reply).isEmpty() &&
            reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200 &&
            setCampaignsData(reply->readAll()))
            emit campaignsReady();
    });
}

bool TQCampaignManager::setCampaignsData(const QByteArray& data) {
    auto parsed = TQParseCampaigns(data);
    if (!parsed) return false;
    campaigns_ = std::move(*parsed);
    TQLogMessage(3, QStringLiteral("parsed pull-notification data successfuly"));
    return true;
}

const TQCampaign* TQCampaignManager::evaluateCampaigns() const { return TQEvaluateCampaigns(campaigns_, storage_); }

}  // namespace kavrit
