/*
 * Fetches an XML description of a release from a list of places, decides whether it is newer than
 * the running version and reports the outcome by signals. A check starts in checkForUpdates, by
 * hand or from the timer once the stored rule makes it due; tryPlace then goes down the list until
 * a place yields complete information, and finished records the date and emits. The reply pointer
 * is the shared state: it is set while a request runs and keeps a second check from starting.
 * Helpers turn four-part version strings into comparable numbers and display text.
 */
#include "app/shell/TQKavritUpdateInfo.h"

#include "app/shell/ShellTr.h"
#include "app/shell/TQHTTPForm.h"
#include "app/shell/TQServiceRequest.h"
#include "base/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QTimer>
#include <QXmlStreamReader>

#include <utility>

namespace kavrit {

namespace {

// Exactly four parts are required; the caller's name serves only the log line.
std::optional<std::vector<std::int32_t>> versionParts(const QString& version, const char* caller) {
    const QStringList parts = version.split(u'.');
    if (parts.size() != 4) {
        TQLogMessage(1, QStringLiteral("%1: bad update string value '%2'").arg(QLatin1String(caller), version));
        return std::nullopt;
    }
    std::vector<std::int32_t> numbers;
    // toInt gives 0 for a part that is not a number, so "1.2.x.4" becomes 1, 2, 0, 4 and is not
    // refused.
    for (const QString& part : parts) numbers.push_back(part.toInt());
    return numbers;
}

// One element: its name, child elements and its last text piece.
struct Element {
    // With mixed content the text is the last run that isn't white space; earlier runs are
    // overwritten, not joined.
    QString name;
    QString text;
    std::vector<Element> children;
};

// Deeper than kTQServiceDocumentMostDepth the reader stops with an error.
Element readElement(QXmlStreamReader& xml, int depth) {
    Element element{.name = xml.name().toString(), .text = {}, .children = {}};
    if (depth > kTQServiceDocumentMostDepth) {
        xml.raiseError(QStringLiteral("elements nested deeper than %1").arg(kTQServiceDocumentMostDepth));
        return element;
    }
    // Entered on the element's start tag and left on its own end tag: the recursive call consumes
    // the child's end tag, so the one seen here belongs to this element. An error also makes atEnd
    // true, which ends the loop at each level when the depth limit or malformed XML stops the
    // reader.
    while (xml.readNext() != QXmlStreamReader::EndElement && !xml.atEnd()) {
        if (xml.isStartElement())
            element.children.push_back(readElement(xml, depth + 1));
        else if (xml.isCharacters() && !xml.isWhitespace())
            element.text = xml.text().toString();
    }
    return element;
}

// Both children must be present, in either order; the last of a repeated one counts. Strict
// parsing and the required scheme drop relative or malformed addresses, and the caller then skips
// just this mirror.
std::optional<TQUpdateURL> mirrorOf(const Element& element) {
    std::optional<QString> name;
    std::optional<QString> data;
    for (const Element& child : element.children) {
        if (child.name == u"url-name")
            name = child.text;
        else if (child.name == u"url-data")
            data = child.text;
    }
    if (!name || !data) return std::nullopt;
    const QUrl url(data->trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    return TQUpdateURL{.urlName = *name, .url = url};
}

}  // namespace

std::int32_t TQBasicVersionNumber(const QString& version) {
    const auto parts = versionParts(version, "kavritBasicVersionNumberValue");
    return parts ? (*parts)[0] * 1'000'000 + (*parts)[1] * 10'000 + (*parts)[2] * 100 : 0;
}

std::int32_t TQFullVersionNumber(const QString& version) {
    const auto parts = versionParts(version, "kavritFullVersionNumberValue");
    return parts ? (*parts)[0] * 1'000'000 + (*parts)[1] * 10'000 + (*parts)[2] * 100 + (*parts)[3] : 0;
}

QString TQLocalizedBasicVersionString(const QString& version) {
    QStringList parts = version.split(u'.');
    if (parts.size() != 4) {
        TQLogMessage(1, QStringLiteral("bad version string '%1'").arg(version));
        return QStringLiteral("?");
    }
    parts.removeLast();
    while (parts.size() > 1 && parts.last().toInt() == 0) parts.removeLast();
    return parts.join(u'.');
}

QString TQLocalizedFullVersionString(const QString& version) {
    const QStringList parts = version.split(u'.');
    // Left to the basic version, which logs the bad string and answers "?", so no build number is
    // shown for it.
    if (parts.size() != 4) return TQLocalizedBasicVersionString(version);
    return ShellTr::tr("%1 (Build %2)").arg(TQLocalizedBasicVersionString(version), parts[3]);
}

std::optional<TQKavritUpdateInfo> TQKavritUpdateInfo::parse(const QByteArray& data) {
    // Checked before the reader is made, so that an oversized document is never parsed.
    if (data.size() > kTQServiceDocumentLimits.mostBytes) {
        TQLogMessage(1, QStringLiteral("update information of %1 bytes, refused").arg(data.size()));
        return std::nullopt;
    }
    QXmlStreamReader xml(data);
    std::optional<Element> last;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) last = readElement(xml, 1);
    }
    // Tested before the tree is used: after an error the tree may be cut off part way, and a
    // truncated list of mirrors would look like a whole one.
    if (xml.hasError()) {
        TQLogMessage(1, QStringLiteral("update information not read: %1").arg(xml.errorString()));
        return std::nullopt;
    }
    if (!last || last->name != u"update-info") return std::nullopt;
    TQKavritUpdateInfo info;
    // Unknown elements are ignored and absent ones leave their field as it was made; whether
    // enough was found is for isComplete to say.
    for (const Element& child : last->children) {
        if (child.name == u"full-version") {
            info.fullVersion = child.text.trimmed();
        } else if (child.name == u"info-url") {
            info.infoURL = QUrl(child.text.trimmed());
        } else if (child.name == u"system-version-string") {
            info.storedSystemVersionString = child.text;
        } else if (child.name == u"system-version") {
            // Text that is not a number becomes 0, which updateCompatibleWithSystem takes as no
            // requirement.
            info.systemVersion = child.text.trimmed().toFloat();
        } else if (child.name == u"download-urls") {
            // A repeated list replaces the earlier one instead of adding to it.
            info.downloadURLs.clear();
            for (const Element& mirror : child.children)
                if (auto url = mirrorOf(mirror)) info.downloadURLs.push_back(std::move(*url));
        }
    }
    return info;
}

bool TQKavritUpdateInfo::isComplete() const {
    return !fullVersion.isEmpty() && infoURL.isValid() && !infoURL.isEmpty() && !downloadURLs.empty();
}

bool TQKavritUpdateInfo::isActuallyAnUpdate(const QString& running) const {
    return TQFullVersionNumber(running) < TQFullVersionNumber(fullVersion);
}

bool TQKavritUpdateInfo::updateCompatibleWithSystem(double running) const {
    return systemVersion == 0 || running >= systemVersion;
}

QString TQKavritUpdateInfo::systemVersionString() const {
    return storedSystemVersionString.isEmpty() ? QSysInfo::prettyProductName() : storedSystemVersionString;
}

bool TQUpdateCheckIsDue(std::int64_t rule, const QDateTime& lastCheck, const QDateTime& now) {
    // Local time makes the additions follow the user's calendar. A month is a calendar month, cut
    // to the last day where needed: a check on the 31st at 10:00 is due again at 10:00 on the 30th
    // of a 30-day month.
    const QDateTime last = lastCheck.toLocalTime();
    switch (static_cast<TQUpdateCheckRule>(rule)) {
    case TQUpdateCheckRule::Daily: return last.addDays(1) <= now;
    case TQUpdateCheckRule::Weekly: return last.addDays(7) <= now;
    case TQUpdateCheckRule::Monthly: return last.addMonths(1) <= now;
    case TQUpdateCheckRule::Never: break;
    }
    // Reached for Never and for a stored number that matches no rule, so an unknown value means no
    // automatic check.
    return false;
}

QString TQUpdateRuleDescription(std::int64_t rule) {
    switch (rule) {
    case 0:
        return ShellTr::tr("Kavrit will not check for updates automatically. You can set it to check for updates "
                           "automatically in the Preferences.");
    case 1:
        return ShellTr::tr(
            "Kavrit will check for updates every day. You can change the settings for automatic check for "
            "updates in the Preferences.");
    case 2:
        return ShellTr::tr(
            "Kavrit will check for updates once a week. You can change the settings for automatic check for "
            "updates in the Preferences.");
    case 3:
        return ShellTr::tr(
            "Kavrit will check for updates once a month. You can change the settings for automatic check for "
            "updates in the Preferences.");
    default: return {};
    }
}

TQKavritUpdateManager::TQKavritUpdateManager(TQKavritUpdateManagerOptions options) : options_(std::move(options)) {
    // A registered default answers only while nothing is stored, so without a user's choice the
    // rule is 2, once a week. The defaults pointer is used unchecked and must be set.
    options_.defaults->registerDefaults(Dictionary{{kTQCheckForUpdatesFrequencyKey, Number::withInt(2)}});
}

TQKavritUpdateManager::~TQKavritUpdateManager() {
    if (QNetworkReply* reply = std::exchange(reply_, nullptr)) {
        // Disconnected before the abort, because abort emits finished: the handler would otherwise
        // go on to the next place and start a request from an object being destroyed.
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    }
}

QDateTime TQKavritUpdateManager::now() const { return options_.now ? options_.now() : QDateTime::currentDateTime(); }

std::vector<QUrl> TQKavritUpdateManager::updatePlaces() const {
    std::vector<QUrl> places;
#ifndef NDEBUG
    places.push_back(QUrl::fromLocalFile(QStringLiteral("/KavritDebugUpdate/info.xml")));
#endif
    // Without a server address a release build has no places at all, and a check then ends at once
    // as failed.
    QString base = options_.defaults->stringForKey(kTQUpdateServerAddress);
    if (base.isEmpty()) return places;
    if (!base.endsWith(u'/')) base += u'/';
    // Order is priority: the file made for the running version is asked before the general one.
    for (const QString& file : {QStringLiteral("update_for_version_%1.xml").arg(kTQRunningShortVersion),
                                QStringLiteral("latest_update.xml")}) {
        const QUrl url(base + QStringLiteral("kavritupdate/") + file);
        if (TQIsAllowedServiceURL(url)) places.push_back(url);
    }
    return places;
}

void TQKavritUpdateManager::checkForUpdates(bool manual) {
    // A request is under way, so this call is dropped, and the running check keeps its own manual
    // or automatic manner of reporting.
    if (reply_) return;
    TQLogMessage(3, QStringLiteral("Checking for updates, Manual: %1").arg(manual ? "YES" : "NO"));
    manual_ = manual;
    places_ = updatePlaces();
    tryPlace(0);
}

void TQKavritUpdateManager::tryPlace(std::size_t index) {
    // The end of the list, reached after every place has failed or at once when the list is empty.
    if (index >= places_.size()) {
        finished(std::nullopt);
        return;
    }
    reply_ = options_.network->get(TQServiceRequest(places_[index], 30'000));
    TQLimitServiceReply(reply_, kTQServiceDocumentLimits);
    QObject::connect(reply_, &QNetworkReply::finished, reply_, [this, index] {
        // Cleared before anything else, so that the next place can store its reply and a listener
        // of the final signals can start a new check. Deletion is deferred because this runs
        // inside the reply's own signal.
        QNetworkReply* reply = std::exchange(reply_, nullptr);
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A local file has no HTTP status, so a missing one is accepted; when there is one it must
        // be 200.
        const bool fetched = reply->error() == QNetworkReply::NoError && TQServiceReplyFailure(reply).isEmpty() &&
                             (!status.isValid() || status.toInt() == 200);
        if (fetched) {
            // Complete information ends the search even if it turns out to be no update;
            // unreadable or incomplete information counts as a failed place and the next one is
            // tried.
            if (auto info = TQKavritUpdateInfo::parse(reply->readAll()); info && info->isComplete()) {
                finished(std::move(info));
                return;
            }
        }
        tryPlace(index + 1);
    });
}

void TQKavritUpdateManager::finished(std::optional<TQKavritUpdateInfo> info) {
    const auto alert = [this](const QString& title, const QString& text) { emit alertWanted(title, text); };
    if (!info) {
        if (manual_)
            alert(ShellTr::tr("Check for Updates failed"),
                  ShellTr::tr("Check for updates failed because a server connection couldn't be "
                              "established. Please try again later."));
        else
            TQLogMessage(1, QStringLiteral("Check for update failed"));
        return;
    }
    // Dated only when information was obtained. A failed check leaves the old date, so an
    // automatic one stays due and is tried again at a later timer pass.
    setLastUpdateCheckDate(now());
    if (info->isActuallyAnUpdate()) {
        TQLogMessage(3, QStringLiteral("Found an update"));
        emit updateFound(*info);
        return;
    }
    TQLogMessage(3, QStringLiteral("no updates available"));
    // An automatic check that finds nothing stays silent; only the user who asked is told.
    if (manual_)
        alert(ShellTr::tr("Your version of Kavrit is up to date"),
              TQUpdateRuleDescription(automaticCheckForUpdatesRule()));
}

void TQKavritUpdateManager::checkIfWeNeedToCheckForUpdates() {
    const std::int64_t rule = automaticCheckForUpdatesRule();
    if (rule == 0 || (options_.promptIsShowing && options_.promptIsShowing())) return;
    if (TQUpdateCheckIsDue(rule, lastUpdateCheckDate(), now())) checkForUpdates(false);
}

std::int64_t TQKavritUpdateManager::automaticCheckForUpdatesRule() const {
    return options_.defaults->integerForKey(kTQCheckForUpdatesFrequencyKey);
}

void TQKavritUpdateManager::setAutomaticCheckForUpdatesRule(std::int64_t rule) {
    options_.defaults->setIntegerForKey(rule, kTQCheckForUpdatesFrequencyKey);
}

QDateTime TQKavritUpdateManager::lastUpdateCheckDate() {
    // The first reading stores the epoch as the last check, which makes a daily, weekly or monthly
    // check due at once.
    if (!options_.defaults->hasStoredValueForKey(kTQLastCheckForUpdatesDateKey))
        setLastUpdateCheckDate(QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    return QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(options_.defaults->doubleForKey(kTQLastCheckForUpdatesDateKey) * 1000), Qt::UTC);
}

void TQKavritUpdateManager::setLastUpdateCheckDate(const QDateTime& date) {
    // Stored as seconds with the milliseconds as a fraction, the unit lastUpdateCheckDate
    // multiplies back by 1000.
    options_.defaults->setDoubleForKey(static_cast<double>(date.toMSecsSinceEpoch()) / 1000,
                                       kTQLastCheckForUpdatesDateKey);
}

void TQKavritUpdateManager::startTimer() {
    timer_ = std::make_unique<QTimer>();
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
        // Timers fire in nested event loops too; no check starts during a modal session.
        if (!QApplication::activeModalWidget()) checkIfWeNeedToCheckForUpdates();
    });
    // Every five minutes, the first time five minutes after the start. The tick only asks whether
    // a check is due; the rule and the stored date decide.
    timer_->start(300'000);
}

}  // namespace kavrit
