#include "app/services/TQAnalytics.h"

#include "base/Log.h"
#include "base/TQValueTypes.h"

#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QUrl>

#include <cmath>

namespace kavrit {

namespace {

constexpr double kSendTimeoutSeconds = 10.0;
// A request that has not ended by then is given up (failed), so no event lives on for ever.
constexpr int kTransferTimeoutMilliseconds = 60'000;
constexpr double kThirtyDays = 2'592'000;
constexpr double kOneWeek = 604'800;
constexpr std::uint64_t kUnknownIndex = 20;

// Seconds from the Unix epoch to 2001-01-01 UTC.
constexpr double kReferenceDateOffset = 978'307'200;

struct Dimension {
    const char* name;
    std::uint64_t index;
};
constexpr Dimension kDimensions[] = {
    {"client-type", 1},      {"session-frequency", 2},      {"document-type", 4}, {"week-of-operation", 5},
    {"an_autotitle_use", 6}, {"an_character_style_use", 7}, {"an_page_style", 8}, {"an_xref_use", 9},
    {"an_citation_use", 10}, {"an_track_changes_use", 11},  {"an_note_use", 12},  {"client-version", 13},
};

const char* const kTraceTexts[kTQAnalyticsTraceKindCount] = {
    "application launch",
    "find set",
    "style set configure",
    "outline navigation",
    "autotitle add edit",
    "autotitle configure",
    "character style apply",
    "character style configure",
    "paragraph style apply",
    "paragraph style configure",
    "list style apply",
    "list style configure",
    "section style apply",
    "section style configure",
    "page style apply",
    "page style configure",
    "note style apply",
    "note style configure",
    "xref add bookmark",
    "xref add xref",
    "citations add",
    "bibliography scan",
    "track changes accept reject",
    "track changes activate deactivate",
    "note add",
    "note configure",
    "line numbering apply",
    "kATK_hyperlink_add",
};

// HTTPS anywhere, plain HTTP only to a loopback host; anything else is no collection URL.
QUrl collectionURL() {
    const QUrl url(TQAnalyticsContext::currentDefaults().stringForKey(kTQAnalyticsCollectionURL));
    if (!url.isValid() || url.host().isEmpty()) return {};
    if (url.scheme() == u"https") return url;
    if (url.scheme() == u"http" && (url.host() == u"localhost" || QHostAddress(url.host()).isLoopback())) return url;
    return {};
}

}  // namespace

// ---- Context

Hook<TQAnalyticsContext*>& TQAnalyticsContext::hook() {
    static Hook<TQAnalyticsContext*> hook("TQAnalyticsContext::hook");
    return hook;
}

UserDefaults& TQAnalyticsContext::currentDefaults() {
    const TQAnalyticsContext* context = hook().get();
    return context && context->defaults ? *context->defaults : UserDefaults::standardUserDefaults();
}

double TQAnalyticsContext::currentTime() {
    const TQAnalyticsContext* context = hook().get();
    if (context && context->now) return context->now();
    return QDateTime::currentMSecsSinceEpoch() / 1000.0 - kReferenceDateOffset;
}

QNetworkAccessManager& TQAnalyticsContext::currentNetwork() {
    const TQAnalyticsContext* context = hook().get();
    if (context && context->network) return *context->network;
    static QNetworkAccessManager* const own = new QNetworkAccessManager;
    return *own;
}

// ---- Event

bool TQAnalyticsEvent::analyticsEnabled() {
    return TQAnalyticsContext::currentDefaults().boolForKey(kTQAnalyticsEventAnalyticsEnabled);
}

void TQAnalyticsEvent::setAnalyticsEnabled(bool enabled) {
    TQAnalyticsContext::currentDefaults().setBoolForKey(enabled, kTQAnalyticsEventAnalyticsEnabled);
}

std::shared_ptr<TQAnalyticsEvent> TQAnalyticsEvent::postEventWithCategoryActionLabelValueDimensionsMetrics(
    const QString& category, const QString& action, const QString& label, std::int64_t value,
    const Dictionary* dimensions, const Dictionary* metrics) {
    if (!analyticsEnabled()) return nullptr;
    auto event = std::make_shared<TQAnalyticsEvent>(category, action, label, value,
                                                    dimensions ? makeRef<const Dictionary>(*dimensions) : nullptr,
                                                    metrics ? makeRef<const Dictionary>(*metrics) : nullptr);
    TQAnalyticsEventQueue::sharedQueue().postEventForModal(event, label == u"quit");
    return event;
}

QString TQAnalyticsEvent::userAgentString() {
    static const QString agent = QStringLiteral("Mozilla/5.0 (X11; Linux %1) Kavrit/%2")
                                     .arg(QSysInfo::productVersion().replace(u'.', u'_'), getClientVersion());
    return agent;
}

QString TQAnalyticsEvent::uniqueClientID() {
    UserDefaults& defaults = TQAnalyticsContext::currentDefaults();
    QString identifier = defaults.stringForKey(kTQAnalyticsClientID);
    if (identifier.isEmpty()) {
        identifier = generateUUID();
        defaults.setStringForKey(identifier, kTQAnalyticsClientID);
    }
    return identifier;
}

QString TQAnalyticsEvent::getClientVersion() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("4.1.1") : version;
}

QString TQAnalyticsEvent::sessionFrequency() {
    const TQAnalyticsTrace& trace = TQAnalyticsTrace::sharedTrace();
    double rate = static_cast<double>(trace.launchCount());
    const double elapsed = TQAnalyticsContext::currentTime() - trace.firstLaunchDate();
    if (elapsed > kThirtyDays) rate = rate / (elapsed / kThirtyDays);
    const float bucket = std::floor(static_cast<float>(rate)) / 10.0f + 1.0f;
    return QString::number(static_cast<long>(bucket));
}

std::uint64_t TQAnalyticsEvent::weekOfOperation() {
    const double elapsed = TQAnalyticsContext::currentTime() - TQAnalyticsTrace::sharedTrace().firstLaunchDate();
    return elapsed > 0 ? static_cast<std::uint64_t>(std::floor(elapsed / kOneWeek)) : 0;
}

std::uint64_t TQAnalyticsEvent::dimensionIndexWithString(const QString& name) {
    for (const Dimension& d : kDimensions)
        if (name == QLatin1String(d.name)) return d.index;
    TQLog_imp(1, QStringLiteral("unknwon dimension type: %1"), name);
    return kUnknownIndex;
}

std::uint64_t TQAnalyticsEvent::metricIndexWithString(const QString& name) {
    TQLog_imp(1, QStringLiteral("unknown metric type: %1"), name);
    return kUnknownIndex;
}

TQAnalyticsEvent::TQAnalyticsEvent(QString category, QString action, QString label, std::int64_t value,
                                   Ref<const Dictionary> dimensions, Ref<const Dictionary> metrics)
    : category_(std::move(category)), action_(std::move(action)), label_(std::move(label)), value_(value),
      additionalDimensions_(std::move(dimensions)), additionalMetrics_(std::move(metrics)) {}

TQAnalyticsEvent::~TQAnalyticsEvent() = default;

QString TQAnalyticsEvent::composePayload() const {
    Dictionary dimensions;
    dimensions.setObjectForKey(String::with(getClientType()), QStringLiteral("client-type"));
    dimensions.setObjectForKey(String::with(getClientVersion()), QStringLiteral("client-version"));
    dimensions.setObjectForKey(String::with(sessionFrequency()), QStringLiteral("session-frequency"));
    dimensions.setObjectForKey(String::with(QString::number(weekOfOperation())), QStringLiteral("week-of-operation"));
    if (additionalDimensions_) dimensions.addEntriesFromDictionary(*additionalDimensions_);

    QString text = QStringLiteral("v=1&tid=%1&cid=%2&t=event&ec=%3&ea=%4")
                       .arg(TQAnalyticsContext::currentDefaults().stringForKey(kTQAnalyticsTrackingID),
                            uniqueClientID(), category_, action_);
    if (!label_.isEmpty()) text += QStringLiteral("&el=") + label_;
    text += QStringLiteral("&ev=%1").arg(static_cast<std::uint64_t>(value_));
    for (const auto& [name, value] : dimensions)
        text += QStringLiteral("&cd%1=%2")
                    .arg(dimensionIndexWithString(name))
                    .arg(value ? value->description() : QString());
    if (additionalMetrics_)
        for (const auto& [name, value] : *additionalMetrics_) {
            const auto* number = objectCast<const Number>(value.get());
            text +=
                QStringLiteral("&cm%1=%2").arg(metricIndexWithString(name)).arg(number ? number->unsignedValue() : 0);
        }
    // Escaped as a whole: what may not stand in a URL; the separators stay.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral(":/?#[]@!$&'()*+,;=")));
}

void TQAnalyticsEvent::sendHome(bool forModal) {
    if (status_ != NotSent) return;
    const QUrl url = collectionURL();
    if (url.isEmpty()) return;
    const QString payload = composePayload();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(kTransferTimeoutMilliseconds);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgentString());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    if (TQDiagnosticLoggingOn) {
        TQLog_imp(3, QStringLiteral("================ sending analytics: %1 ==================="), action_);
        TQLog_imp(3, QStringLiteral("url: %1"), url.toString());
        TQLog_imp(3, QStringLiteral("User-Agent: %1"), userAgentString());
        TQLog_imp(3, QStringLiteral("payload: %1"), payload);
    }
    QNetworkReply* reply = TQAnalyticsContext::currentNetwork().post(request, payload.toLatin1());
    reply_ = reply;
    forModal_ = forModal;
    status_ = Sending;
    sendStart_ = TQAnalyticsContext::currentTime();
    // The connection keeps the event alive until the request ends.
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [self = shared_from_this(), reply] { self->finished(reply); });
}

void TQAnalyticsEvent::finished(QNetworkReply* reply) {
    const bool failed = reply->error() != QNetworkReply::NoError;
    status_ = failed ? Failed : Sent;
    if (TQDiagnosticLoggingOn)
        TQLog_imp(3, failed ? QStringLiteral("(%1) event sent failed") : QStringLiteral("(%1) event sent OK"), label_);
    reply->deleteLater();
}

bool TQAnalyticsEvent::didTimeout() const {
    return status_ != NotSent && TQAnalyticsContext::currentTime() - sendStart_ > kSendTimeoutSeconds;
}

// ---- Queue

TQAnalyticsEventQueue& TQAnalyticsEventQueue::sharedQueue() {
    static TQAnalyticsEventQueue* const queue = new TQAnalyticsEventQueue;
    return *queue;
}

void TQAnalyticsEventQueue::postEventForModal(const std::shared_ptr<TQAnalyticsEvent>& event, bool forModal) {
    if (event && hasConnection()) event->sendHome(forModal);
}

// ---- Trace

TQAnalyticsTrace& TQAnalyticsTrace::sharedTrace() {
    static TQAnalyticsTrace* const trace = new TQAnalyticsTrace;
    return *trace;
}

QString TQAnalyticsTrace::logText(TQAnalyticsTraceKind kind) {
    const int index = static_cast<int>(kind);
    return index >= 0 && index < kTQAnalyticsTraceKindCount ? QString::fromLatin1(kTraceTexts[index]) : QString();
}

void TQAnalyticsTrace::logEvent(TQAnalyticsTraceKind kind) {
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= kTQAnalyticsTraceKindCount) return;
    UserDefaults& defaults = TQAnalyticsContext::currentDefaults();
    if (TQDiagnosticLoggingOn && defaults.boolForKey(kTQAnalyticsTraceLoggingEnabled))
        TQLog_imp(3, QStringLiteral("analytics trace: %1"), logText(kind));
    if (kind != TQAnalyticsTraceKind::ApplicationLaunch) {
        ++counters_[index];
        return;
    }
    launchDate_ = TQAnalyticsContext::currentTime();
    if (!defaults.hasStoredValueForKey(kTQAnalyticsFirstLaunchDate))
        defaults.setDoubleForKey(launchDate_, kTQAnalyticsFirstLaunchDate);
    defaults.setIntegerForKey(defaults.integerForKey(kTQAnalyticsLaunchCount) + 1, kTQAnalyticsLaunchCount);
}

double TQAnalyticsTrace::firstLaunchDate() const {
    return TQAnalyticsContext::currentDefaults().doubleForKey(kTQAnalyticsFirstLaunchDate);
}

std::int64_t TQAnalyticsTrace::launchCount() const {
    return TQAnalyticsContext::currentDefaults().integerForKey(kTQAnalyticsLaunchCount);
}

double TQAnalyticsTrace::sessionLength() const { return TQAnalyticsContext::currentTime() - launchDate_; }

QString TQAnalyticsTrace::yesNoForEvent(TQAnalyticsTraceKind kind) const {
    return counter(kind) ? QStringLiteral("YES") : QStringLiteral("NO");
}

Ref<Dictionary> TQAnalyticsTrace::quitDimensions() const {
    using K = TQAnalyticsTraceKind;
    struct Pair {
        const char* name;
        K first;
        K second;
    };
    static constexpr Pair kPairs[] = {
        {"an_autotitle_use", K::AutotitleAddEdit, K::AutotitleConfigure},
        {"an_character_style_use", K::CharacterStyleApply, K::CharacterStyleConfigure},
        {"an_page_style", K::PageStyleApply, K::PageStyleConfigure},
        {"an_xref_use", K::XRefAddBookmark, K::XRefAddXRef},
        {"an_citation_use", K::CitationsAdd, K::BibliographyScan},
        {"an_track_changes_use", K::TrackChangesAcceptReject, K::TrackChangesActivateDeactivate},
        {"an_note_use", K::NoteAdd, K::NoteConfigure},
    };
    Ref<Dictionary> dimensions = Dictionary::make();
    for (const Pair& p : kPairs)
        dimensions->setObjectForKey(String::with(yesNoForEvent(p.first) + u'-' + yesNoForEvent(p.second)),
                                    QString::fromLatin1(p.name));
    return dimensions;
}

}  // namespace kavrit
