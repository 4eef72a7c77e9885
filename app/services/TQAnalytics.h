#pragma once
// Usage analytics: small anonymous event records (measurement protocol version 1) posted to one
// collection URL, only while the user allows it. Off by default, and the collection URL and the
// tracking id are settings that are empty by default, so a fresh install contacts no server. The
// URL must be HTTPS; plain HTTP is accepted only for a loopback host (tests). The client id is a
// random UUID kept in the defaults.
//
// TQAnalyticsEvent builds its payload and sends itself with one POST; TQAnalyticsEventQueue is the
// one sender; TQAnalyticsTrace counts feature use for the session and keeps the launch dates and
// count. Main thread only. Qt has no run-loop modes: the quit event's modal flag is kept
// (sentForModal) but every event proceeds in any event loop, modal ones included.

#include "platform/foundation/Hook.h"
#include "platform/foundation/Value.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace kavrit {

class UserDefaults;

inline const QString kTQAnalyticsEventAnalyticsEnabled = QStringLiteral("TQAnalyticsEventAnalyticsEnabled");
inline const QString kTQAnalyticsClientID = QStringLiteral("analytics client id");
inline const QString kTQAnalyticsTraceLoggingEnabled = QStringLiteral("at_logging_enabled");
inline const QString kTQAnalyticsFirstLaunchDate = QStringLiteral("at_first_launch_date");
inline const QString kTQAnalyticsLaunchCount = QStringLiteral("at_launch_count");
// The settings of the collection: the full URL ("https://host/collect") and the tracking id.
inline const QString kTQAnalyticsCollectionURL = QStringLiteral("TQAnalyticsCollectionURL");
inline const QString kTQAnalyticsTrackingID = QStringLiteral("TQAnalyticsTrackingID");

// What analytics read: the defaults, the clock (seconds since 2001-01-01 UTC) and the network.
// Unset members are the standard defaults, the system clock and a network manager of their own.
// Tests install their own with a ScopedHook.
struct TQAnalyticsContext {
    UserDefaults* defaults = nullptr;
    std::function<double()> now;
    QNetworkAccessManager* network = nullptr;

    static Hook<TQAnalyticsContext*>& hook();
    static UserDefaults& currentDefaults();
    static double currentTime();
    static QNetworkAccessManager& currentNetwork();
};

class TQAnalyticsEvent final : public std::enable_shared_from_this<TQAnalyticsEvent> {
public:
    enum Status : std::int32_t { NotSent = 0, Sending = 1, Sent = 2, Failed = 3 };

    // Unset, analytics are off and the trace does not log.
    static bool analyticsEnabled();
    static void setAnalyticsEnabled(bool enabled);

    // Nothing when analytics are off; otherwise the event, handed to the queue (the modal flag set
    // exactly for the label "quit"). A caller that must know when it has gone keeps it and polls
    // isSending and didTimeout.
    static std::shared_ptr<TQAnalyticsEvent> postEventWithCategoryActionLabelValueDimensionsMetrics(
        const QString& category, const QString& action, const QString& label, std::int64_t value,
        const Dictionary* dimensions = nullptr, const Dictionary* metrics = nullptr);

    static QString userAgentString();
    static QString uniqueClientID();
    static QString getClientType() { return QStringLiteral("full-retail"); }
    static QString getClientVersion();
    static QString sessionFrequency();
    static std::uint64_t weekOfOperation();
    // The custom dimension's index; 20 (logged) for a name outside the table.
    static std::uint64_t dimensionIndexWithString(const QString& name);
    // Always 20, logged: no metric name is known.
    static std::uint64_t metricIndexWithString(const QString& name);

    TQAnalyticsEvent(QString category, QString action, QString label, std::int64_t value,
                     Ref<const Dictionary> dimensions, Ref<const Dictionary> metrics);
    ~TQAnalyticsEvent();
    TQAnalyticsEvent(const TQAnalyticsEvent&) = delete;
    TQAnalyticsEvent& operator=(const TQAnalyticsEvent&) = delete;

    QString composePayload() const;
    // Sends once (status 0 only), to the collection URL; without a usable URL nothing is sent and
    // the status stays 0. The request keeps the event alive until it ends.
    void sendHome(bool forModal);

    Status status() const { return status_; }
    bool isSending() const { return status_ == Sending; }
    // More than 10 seconds since sending began.
    bool didTimeout() const;
    bool sentForModal() const { return forModal_; }
    const QString& label() const { return label_; }

private:
    void finished(QNetworkReply* reply);

    Status status_ = NotSent;
    QString category_;
    QString action_;
    QString label_;
    std::int64_t value_;
    Ref<const Dictionary> additionalDimensions_;
    Ref<const Dictionary> additionalMetrics_;
    QPointer<QNetworkReply> reply_;
    double sendStart_ = 0;
    bool forModal_ = false;
};

class TQAnalyticsEventQueue {
public:
    static TQAnalyticsEventQueue& sharedQueue();
    bool hasConnection() const { return true; }
    void postEventForModal(const std::shared_ptr<TQAnalyticsEvent>& event, bool forModal);
};

// The trace kinds: the counter index. Kind 0 marks the launch and is never counted.
enum class TQAnalyticsTraceKind : int {
    ApplicationLaunch = 0,
    FindSet,
    StyleSetConfigure,
    OutlineNavigation,
    AutotitleAddEdit,
    AutotitleConfigure,
    CharacterStyleApply,
    CharacterStyleConfigure,
    ParagraphStyleApply,
    ParagraphStyleConfigure,
    ListStyleApply,
    ListStyleConfigure,
    SectionStyleApply,
    SectionStyleConfigure,
    PageStyleApply,
    PageStyleConfigure,
    NoteStyleApply,
    NoteStyleConfigure,
    XRefAddBookmark,
    XRefAddXRef,
    CitationsAdd,
    BibliographyScan,
    TrackChangesAcceptReject,
    TrackChangesActivateDeactivate,
    NoteAdd,
    NoteConfigure,
    LineNumberingApply,
    HyperlinkAdd,
};
inline constexpr int kTQAnalyticsTraceKindCount = 28;

class TQAnalyticsTrace {
public:
    static TQAnalyticsTrace& sharedTrace();
    // The log text of a kind ("application launch").
    static QString logText(TQAnalyticsTraceKind kind);

    // Kinds 1-27 count one; kind 0 sets the launch date, the first launch date when there is none,
    // and counts the launch in the defaults.
    void logEvent(TQAnalyticsTraceKind kind);
    double firstLaunchDate() const;
    std::int64_t launchCount() const;
    double sessionLength() const;
    std::uint64_t counter(TQAnalyticsTraceKind kind) const { return counters_[static_cast<int>(kind)]; }
    // "YES" when the kind was counted this session.
    QString yesNoForEvent(TQAnalyticsTraceKind kind) const;
    // The quit event's dimensions: "an_autotitle_use" "YES-NO" and the others.
    Ref<Dictionary> quitDimensions() const;

private:
    std::array<std::uint64_t, kTQAnalyticsTraceKindCount> counters_{};
    double launchDate_ = 0;
};

}  // namespace kavrit
