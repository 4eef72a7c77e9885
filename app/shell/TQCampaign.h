#pragma once
// Remote notices: the counters kept between launches, the notices file ("kavrit-campaigns") with
// its conditions, the small left-to-right integer expressions of a condition's sides, and the
// manager that fetches the file once a launch from the configured update server and picks the
// first notice whose conditions hold. Main thread only.

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

class QScreen;

namespace kavrit {

class UserDefaults;

inline const QString kTQCampaignConditionStorage = QStringLiteral("TQCampaignConditionStorage");
inline const QString kTQCampaignUseStaging = QStringLiteral("campaign-use-staging");

// The stored counters, one serialised value under "TQCampaignConditionStorage" (keys may hold
// "/" and ":"), written back after every change. A key never stored reads 0.
class TQCampaignConditionStorage {
public:
    explicit TQCampaignConditionStorage(UserDefaults& defaults) : defaults_(defaults) {}
    std::int64_t storageValueForKey(const QString& key) const;
    void setStorageValue(std::int64_t value, const QString& key);
    void incrementStorageValueForKey(const QString& key);

private:
    UserDefaults& defaults_;
};

// One side: tokens split at every single space; "+ - * /" operators, numbers ("-" and a digit
// counts), other tokens stored keys. Evaluated left to right; an operator stays pending for every
// following operand. Division by 0 gives 0 and overflow saturates.
class TQCampaignConditionSide {
public:
    explicit TQCampaignConditionSide(const QString& text = {});
    std::int64_t evaluate(const TQCampaignConditionStorage& storage) const;
    QString description() const;

private:
    QStringList elements_;
};

enum class TQCampaignOperator : int {
    Equal = 0,
    NotEqual = 1,
    Less = 2,
    LessOrEqual = 3,
    Greater = 4,
    GreaterOrEqual = 5
};

struct TQCampaignCondition {
    TQCampaignConditionSide left;
    TQCampaignOperator op = TQCampaignOperator::Equal;
    TQCampaignConditionSide right;

    // Operator names outside the table give "equal".
    static TQCampaignOperator operatorNamed(const QString& name);
    bool evaluate(const TQCampaignConditionStorage& storage) const;
};

struct TQCampaign {
    QString name;
    QString category;
    QUrl url;
    std::vector<TQCampaignCondition> conditions;
    QSize windowSize;  // empty when not given

    // "WxH", each raised to at least 200; anything but two parts gives an empty size.
    static QSize parseWindowSize(const QString& text);
    // False when the category was switched off, else whether every condition holds.
    bool evaluate(const TQCampaignConditionStorage& storage) const;
    // Records a showing: the launch and day counts, and one more show.
    void didRun(TQCampaignConditionStorage& storage) const;
    void dontShowAgain(TQCampaignConditionStorage& storage) const;
};

// The notices of a file, in order; nothing when it does not parse.
std::optional<std::vector<TQCampaign>> TQParseCampaigns(const QByteArray& xml);
// The first notice that holds.
const TQCampaign* TQEvaluateCampaigns(const std::vector<TQCampaign>& campaigns,
                                      const TQCampaignConditionStorage& storage);
// Notice pages load only over HTTPS from the host of the configured address (and loopback
// http for tests); links open only for http and https.
bool TQNoticePageIsAllowed(const QUrl& page, const QString& serverAddress);
bool TQNoticeLinkMayOpen(const QUrl& link);
// The pixels a picture of a notice page may have.
inline constexpr qint64 kTQNoticePictureMostPixels = qint64(4096) * 4096;
// A picture the page itself carries (a data URL of an image format Qt reads, of at most
// kTQNoticePictureMostPixels); a null image for every other URL, which names something outside.
QImage TQNoticePagePicture(const QUrl& url);
// The size a notice asks for, at most the screen's available area (at least 200 x 200).
QSize TQNoticeWindowSize(QSize asked, const QScreen* screen);

struct TQCampaignManagerOptions {
    UserDefaults* defaults = nullptr;
    QNetworkAccessManager* network = nullptr;
    // Seconds since 2001-01-01 UTC; the system clock when unset.
    std::function<double()> now;
    // The platform keys stored at every launch.
    std::vector<std::pair<QString, std::int64_t>> platform;
};

class TQCampaignManager final : public QObject {
    Q_OBJECT
public:
    // Counts the launch, stores the day count and the platform keys.
    explicit TQCampaignManager(TQCampaignManagerOptions options);
    ~TQCampaignManager() override;

    // Fetches the notices file ("campaign_data_production/campaign_data.xml", or the staging
    // folder, under the update server's address) unless a fetch runs or no address is set.
    void fetchNewCampaigns();
    bool isFetching() const { return reply_ != nullptr; }
    bool setCampaignsData(const QByteArray& data);
    const TQCampaign* evaluateCampaigns() const;
    const std::vector<TQCampaign>& campaigns() const { return campaigns_; }
    TQCampaignConditionStorage& storage() { return storage_; }

signals:
    // A fetched file has been parsed.
    void campaignsReady();

private:
    TQCampaignManagerOptions options_;
    TQCampaignConditionStorage storage_;
    std::vector<TQCampaign> campaigns_;
    QNetworkReply* reply_ = nullptr;
};

}  // namespace kavrit
