#pragma once
// Kavrit's end of the link with the chosen reference manager, without its interface: greets the
// manager when its name appears (preferences all NO until its PREF arrives), keeps its
// preferences, registers the running scan jobs under random non-zero tags and routes the
// manager's answers to the job of their document ID; answers to no job are dropped, an unreadable
// answer cancels every job. A waiting job times out (beep, abort). The owner (the palette) is told
// of changes, of citations to insert and of pastes. Main thread only.

#include "bibliography/TQBibliographyEvent.h"
#include "bibliography/link/TQBibliographyLink.h"
#include "bibliography/link/TQBibliographyScanJob.h"

#include <QDBusConnection>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>

class QTimer;

namespace kavrit {

class TQBibliographyConnectionOwner {
public:
    virtual ~TQBibliographyConnectionOwner() = default;
    // The manager started or quit, or its preferences arrived.
    virtual void bibliographyConnectionChanged() = 0;
    // A "cite" event that parsed: its temporary citation and, when sent, its XML record.
    virtual void bibliographyCite(const TQBibliographyEvent& cite) = 0;
    // A "past" event: the front document pastes the formatted citation of the clipboard.
    virtual void bibliographyPaste() = 0;
    virtual void bibliographyBeep() = 0;
    // A warning alert with one "OK".
    virtual void bibliographyAlert(const QString& title, const QString& text) = 0;
};

// The bus at the address, the session bus for an empty one.
QDBusConnection TQBibliographyBus(const QString& address);

// The default time a job waits for an answer.
inline constexpr std::chrono::milliseconds kTQBibliographyJobTimeout = std::chrono::minutes(10);

class TQBibliographyConnection final : public TQBibliographyScanJobServices {
public:
    TQBibliographyConnection(QDBusConnection bus, const QString& signature, TQBibliographyConnectionOwner& owner);
    ~TQBibliographyConnection() override;
    TQBibliographyConnection(const TQBibliographyConnection&) = delete;
    TQBibliographyConnection& operator=(const TQBibliographyConnection&) = delete;

    // Another manager: the link is made anew, its state checked again.
    void setSignature(const QString& signature);
    const QString& signature() const { return signature_; }
    bool managerRunning() const { return managerRunning_; }
    const TQBibliographyLinkPreferences& preferences() const { return preferences_; }

    // A registered job of the client, run; null when it ended at once.
    TQBibliographyScanJob* startJob(TQBibliographyScanJobType type, TQBibliographyScanJobClient& client,
                                    TQBibliographyScanJobOptions options);
    TQBibliographyScanJob* scanJobWithTag(std::uint32_t tag) const;
    std::size_t scanJobCount() const { return jobs_.size(); }
    // Aborts every job.
    void scanCancelled();
    // Aborts the client's jobs (a closing document, a cancelled blocking sheet).
    void removeClient(TQBibliographyScanJobClient& client);
    void setJobTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

    // FIND with the text as the only temporary citation (none for an empty text), FNDN with the
    // citation, SYNC with the records; false when the manager does not run.
    bool sendFind(const QString& text);
    bool sendFindCitation(const QString& citation);
    bool sendSynchronize(const QStringList& xmlRecords);
    // The preferences' scan of Scan Document and the live bibliography's checkbox.
    TQBibliographyScanJobOptions scanOptions(bool switchLiveOn) const {
        return {.partialEncloseEnabled = preferences_.partialEncloseEnabled, .switchLiveBibliographyOn = switchLiveOn};
    }

    // ---- TQBibliographyScanJobServices
    bool postToManager(const TQBibliographyEvent& event) override;
    bool requestFromManager(TQBibliographyScanJob& job, const TQBibliographyEvent& event) override;
    bool managerSwitchesItself() const override { return preferences_.bibAppIsResponsibleForSwitching; }
    bool switchToManager() override;
    void beep() override { owner_.bibliographyBeep(); }
    void scanAlert(const QString& title, const QString& text) override { owner_.bibliographyAlert(title, text); }
    void scanJobDone(TQBibliographyScanJob& job) override;

private:
    struct Entry {
        std::unique_ptr<TQBibliographyScanJob> job;
        std::unique_ptr<QTimer> timeout;
    };
    void makeLink();
    void checkManager();
    void received(std::uint32_t eventClass, std::uint32_t eventID, const QByteArray& payload);
    std::uint32_t newTag();

    QDBusConnection bus_;
    QString signature_;
    TQBibliographyConnectionOwner& owner_;
    std::unique_ptr<TQBibliographyLink> link_;
    bool managerRunning_ = false;
    TQBibliographyLinkPreferences preferences_;
    std::map<std::uint32_t, Entry> jobs_;
    // Jobs that ended, freed once the event that ended them has been handled.
    std::vector<std::unique_ptr<TQBibliographyScanJob>> ended_;
    std::chrono::milliseconds timeout_ = kTQBibliographyJobTimeout;
    std::mt19937 tags_;
    // Cleared on destruction, so that queued work of a connection gone does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kavrit
