#pragma once
// Update checking: the release version arithmetic, one parsed "update-info" description with
// its download mirrors, the automatic check rule, and the manager that fetches the description
// asynchronously from the configured update server and reports what it found. Main thread only.

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace kavrit {

class UserDefaults;

// The base address under which "kavritupdate/" lies ("https://host/"); empty: no check.
inline const QString kTQUpdateServerAddress = QStringLiteral("TQUpdateServerAddress");
inline const QString kTQCheckForUpdatesFrequencyKey = QStringLiteral("TQCheckForUpdatesFrequencyKey");
// Seconds since 1970-01-01 UTC of the last successful check.
inline const QString kTQLastCheckForUpdatesDateKey = QStringLiteral("TQLastCheckForUpdatesDateKey");

// The running release.
inline const QString kTQRunningReleaseVersion = QStringLiteral("4.1.1.41101");
inline const QString kTQRunningShortVersion = QStringLiteral("4.1.1");
// The lowest system level this build runs on, compared with "system-version".
inline constexpr double kTQRunningSystemLevel = 1.0;

// major × 1,000,000 + minor × 10,000 + patch × 100; 0 without exactly four parts.
std::int32_t TQBasicVersionNumber(const QString& version);
// The basic number plus the build; 0 without exactly four parts.
std::int32_t TQFullVersionNumber(const QString& version);
// "4.1" for 4.1.0.41000, "4" for 4.0.0.40000; "?" without four parts.
QString TQLocalizedBasicVersionString(const QString& version);
// "4.1.1 (Build 41101)".
QString TQLocalizedFullVersionString(const QString& version);

struct TQUpdateURL {
    QString urlName;
    QUrl url;
};

class TQKavritUpdateInfo {
public:
    // The description of an "update-info" document; nothing when it does not parse or its last
    // top-level element is another one. Mirrors lacking a name or a URL are skipped.
    static std::optional<TQKavritUpdateInfo> parse(const QByteArray& xml);

    // A full version, an info URL and at least one mirror.
    bool isComplete() const;
    bool isActuallyAnUpdate(const QString& running = kTQRunningReleaseVersion) const;
    bool updateCompatibleWithSystem(double running = kTQRunningSystemLevel) const;
    QString systemVersionString() const;

    QString fullVersion;
    QUrl infoURL;
    QString storedSystemVersionString;
    double systemVersion = 0;
    std::vector<TQUpdateURL> downloadURLs;
};

enum class TQUpdateCheckRule : int { Never = 0, Daily = 1, Weekly = 2, Monthly = 3 };

// Whether a whole day, week or month (Gregorian, local time) has passed since the last check;
// never for rule 0 or an unknown rule.
bool TQUpdateCheckIsDue(std::int64_t rule, const QDateTime& lastCheck, const QDateTime& now);
// The informative text of the up-to-date alert for a rule; empty for an unknown one.
QString TQUpdateRuleDescription(std::int64_t rule);

struct TQKavritUpdateManagerOptions {
    UserDefaults* defaults = nullptr;
    QNetworkAccessManager* network = nullptr;
    std::function<QDateTime()> now;  // the system clock when unset
    // Whether the update prompt shows (automatic checks wait).
    std::function<bool()> promptIsShowing;
};

class TQKavritUpdateManager final : public QObject {
    Q_OBJECT
public:
    explicit TQKavritUpdateManager(TQKavritUpdateManagerOptions options);
    ~TQKavritUpdateManager() override;

    // The places asked in order: in debug builds "/KavritDebugUpdate/info.xml" first, then the
    // server's "kavritupdate/update_for_version_<short>.xml" and "kavritupdate/latest_update.xml".
    std::vector<QUrl> updatePlaces() const;

    // Fetches the first complete description of the places (asynchronously) and reports it.
    void checkForUpdates(bool manual);
    bool isChecking() const { return reply_ != nullptr; }
    // The timer's action: checks when the rule says a check is due.
    void checkIfWeNeedToCheckForUpdates();

    std::int64_t automaticCheckForUpdatesRule() const;
    void setAutomaticCheckForUpdatesRule(std::int64_t rule);
    // 1970-01-01 UTC when none was stored (stored then), so a fresh install checks at once.
    QDateTime lastUpdateCheckDate();
    void setLastUpdateCheckDate(const QDateTime& date);

    // Starts the 300 s timer.
    void startTimer();

signals:
    // A newer release was found.
    void updateFound(const TQKavritUpdateInfo& info);
    // An alert to show: title and text.
    void alertWanted(const QString& title, const QString& text);

private:
    void tryPlace(std::size_t index);
    void finished(std::optional<TQKavritUpdateInfo> info);
    QDateTime now() const;

    TQKavritUpdateManagerOptions options_;
    std::vector<QUrl> places_;
    bool manual_ = false;
    QNetworkReply* reply_ = nullptr;
    std::unique_ptr<QTimer> timer_;
};

}  // namespace kavrit
