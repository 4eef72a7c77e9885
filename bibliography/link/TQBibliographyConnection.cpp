/*
 * Ties scan jobs, their timers and the link to the manager together. Outgoing events pass through
 * postToManager or requestFromManager, which refuse while no manager runs; incoming ones arrive in
 * received, which hands them to the owner or to the job with the matching tag. A job can end
 * inside a call made on it, so ended jobs move from jobs_ to ended_ and are freed on a later pass
 * of the event loop, which keeps raw job pointers usable until then.
 */
#include "bibliography/link/TQBibliographyConnection.h"

#include "base/Log.h"

#include <QTimer>

namespace kavrit {

// Qt files connections under their names, so calls with the same address share one connection.
QDBusConnection TQBibliographyBus(const QString& address) {
    if (address.isEmpty()) return QDBusConnection::sessionBus();
    return QDBusConnection::connectToBus(address, QStringLiteral("kavrit-bibliography-") + address);
}

TQBibliographyConnection::TQBibliographyConnection(QDBusConnection bus, const QString& signature,
                                                   TQBibliographyConnectionOwner& owner)
    : bus_(std::move(bus)), signature_(signature), owner_(owner), tags_(std::random_device{}()) {
    // This can already call owner_.bibliographyConnectionChanged when the manager is running, so
    // the owner must be ready for it before the constructor returns.
    makeLink();
}

TQBibliographyConnection::~TQBibliographyConnection() {
    *alive_ = false;
    // No job outlives its connection; clients are not told any more.
    for (auto& [tag, entry] : jobs_) entry.timeout.reset();
    jobs_.clear();
}

void TQBibliographyConnection::makeLink() {
    // The old link goes first: both register the same object path, which must be free before the
    // new link's constructor claims it.
    link_.reset();
    link_ = std::make_unique<TQBibliographyLink>(bus_, signature_);
    link_->setHandler([this](std::uint32_t eventClass, std::uint32_t eventID, const QByteArray& payload) {
        received(eventClass, eventID, payload);
    });
    link_->setManagerRunningHandler([this](bool) { checkManager(); });
    // Starting from false makes a manager that is already running count as a change, so it gets a
    // handshake over the new link.
    managerRunning_ = false;
    checkManager();
}

void TQBibliographyConnection::setSignature(const QString& signature) {
    if (signature == signature_) return;
    signature_ = signature;
    // Jobs are aborted while the link they were started on still exists. The owner can then be
    // told twice, by checkManager when the new manager runs and by the last line here.
    scanCancelled();
    makeLink();
    owner_.bibliographyConnectionChanged();
}

void TQBibliographyConnection::checkManager() {
    const bool running = !link_->managerUniqueName().isEmpty();
    // Acts on changes only, so a repeated notice neither sends a second handshake nor drops
    // preferences already received.
    if (running == managerRunning_) return;
    managerRunning_ = running;
    preferences_ = {};
    if (running) {
        TQLog_imp(3, QStringLiteral("Sending bibliography handshake"));
        link_->post(TQBibliographyEvent(TQBibliographyEventID::Handshake));
    } else {
        // Nothing will answer the jobs of a manager that quit.
        scanCancelled();
    }
    owner_.bibliographyConnectionChanged();
}

std::uint32_t TQBibliographyConnection::newTag() {
    // Zero is outside the range and a tag in use is drawn again, so a tag names at most one
    // running job.
    std::uniform_int_distribution<std::uint32_t> any(1, UINT32_MAX);
    for (;;) {
        const std::uint32_t tag = any(tags_);
        if (!jobs_.contains(tag)) return tag;
    }
}

TQBibliographyScanJob* TQBibliographyConnection::startJob(TQBibliographyScanJobType type,
                                                          TQBibliographyScanJobClient& client,
                                                          TQBibliographyScanJobOptions options) {
    const std::uint32_t tag = newTag();
    Entry& entry = jobs_[tag];
    entry.job = std::make_unique<TQBibliographyScanJob>(type, client, *this, options);
    entry.job->setTag(tag);
    entry.timeout = std::make_unique<QTimer>();
    entry.timeout->setSingleShot(true);
    QObject::connect(entry.timeout.get(), &QTimer::timeout, [this, tag] {
        const auto found = jobs_.find(tag);
        if (found == jobs_.end()) return;
        TQLog_imp(1, QStringLiteral("bibliography: the job %1 had no answer in time; it is aborted"), tag);
        owner_.bibliographyBeep();
        found->second.job->abort();
    });
    entry.timeout->start(timeout_);
    // The pointer is taken before run because run may end the job at once: scanJobDone then erases
    // the entry, leaving the reference dangling, while ended_ still holds the job for the isDone
    // call.
    TQBibliographyScanJob* job = entry.job.get();
    job->run();
    return job->isDone() ? nullptr : job;
}

TQBibliographyScanJob* TQBibliographyConnection::scanJobWithTag(std::uint32_t tag) const {
    const auto found = jobs_.find(tag);
    return found == jobs_.end() ? nullptr : found->second.job.get();
}

void TQBibliographyConnection::scanJobDone(TQBibliographyScanJob& job) {
    const auto found = jobs_.find(job.tag());
    if (found == jobs_.end() || found->second.job.get() != &job) return;
    // Kept alive until the event that ended it has been handled.
    ended_.push_back(std::move(found->second.job));
    // Erasing the entry also destroys its timer, so no timeout can follow.
    jobs_.erase(found);
    QTimer::singleShot(0, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock() && *alive.lock()) ended_.clear();
    });
}

void TQBibliographyConnection::scanCancelled() {
    // Pointers are collected first because an abort that reaches scanJobDone erases from jobs_,
    // which would invalidate the iterator of a loop over it.
    std::vector<TQBibliographyScanJob*> running;
    for (const auto& [tag, entry] : jobs_) running.push_back(entry.job.get());
    for (TQBibliographyScanJob* job : running) job->abort();
}

void TQBibliographyConnection::removeClient(TQBibliographyScanJobClient& client) {
    std::vector<TQBibliographyScanJob*> theirs;
    for (const auto& [tag, entry] : jobs_)
        if (entry.job->client() == &client) theirs.push_back(entry.job.get());
    for (TQBibliographyScanJob* job : theirs) job->abort();
}

bool TQBibliographyConnection::postToManager(const TQBibliographyEvent& event) {
    return managerRunning_ && link_->post(event);
}

bool TQBibliographyConnection::requestFromManager(TQBibliographyScanJob& job, const TQBibliographyEvent& event) {
    if (!managerRunning_) return false;
    // The callback captures the tag and not the job, which may be freed before the manager
    // answers.
    const std::uint32_t tag = job.tag();
    return link_->requestAsync(
        event, [this, tag, alive = std::weak_ptr<bool>(alive_)](std::optional<TQBibliographyEvent> reply) {
            const auto living = alive.lock();
            if (!living || !*living) return;
            // The job may have ended meanwhile (cancelled, timed out): then the reply is dropped.
            if (TQBibliographyScanJob* waiting = scanJobWithTag(tag)) waiting->processRequestReply(std::move(reply));
        });
}

bool TQBibliographyConnection::switchToManager() { return managerRunning_ && link_->activate(); }

bool TQBibliographyConnection::sendFind(const QString& text) {
    TQBibliographyEvent find(TQBibliographyEventID::Find);
    if (!text.isEmpty()) find.tempCitations = {text};
    return postToManager(find);
}

bool TQBibliographyConnection::sendFindCitation(const QString& citation) {
    TQBibliographyEvent find(TQBibliographyEventID::FindCitation);
    find.tempCitations = {citation};
    return postToManager(find);
}

bool TQBibliographyConnection::sendSynchronize(const QStringList& xmlRecords) {
    TQBibliographyEvent sync(TQBibliographyEventID::Synchronize);
    sync.citationsXML = xmlRecords;
    return postToManager(sync);
}

void TQBibliographyConnection::received(std::uint32_t eventClass, std::uint32_t eventID, const QByteArray& payload) {
    using ID = TQBibliographyEventID;
    const auto id = ID(eventID);
    if (eventClass == kTQBibliographyPasteEventClass && id == ID::Paste) return owner_.bibliographyPaste();
    if (eventClass == kTQBibliographyCiteEventClass && id == ID::Cite) {
        const std::optional<TQBibliographyEvent> cite = TQBibliographyEvent::withData(payload, ID::Cite);
        if (!cite || cite->tempCitations.isEmpty() || cite->tempCitations.first().isEmpty())
            return owner_.bibliographyBeep();
        return owner_.bibliographyCite(*cite);
    }
    if (eventClass != kTQBibliographyEventClass) {
        TQLog_imp(1, QStringLiteral("bibliography: an event of an unknown class %1 dropped"), eventClass);
        return;
    }
    if (id == ID::Preferences) {
        TQLog_imp(3, QStringLiteral("Got prefs event"));
        // Unreadable preferences leave the earlier ones in force, and the owner is not told.
        if (const std::optional<TQBibliographyEvent> prefs = TQBibliographyEvent::withData(payload, id)) {
            preferences_ = prefs->preferences;
            owner_.bibliographyConnectionChanged();
        }
        return;
    }
    if (id != ID::VerifyResult && id != ID::ResolveResult && id != ID::ScanResult) {
        TQLog_imp(1, QStringLiteral("bibliography: an event %1 Kavrit does not take, dropped"), eventID);
        return;
    }
    const std::optional<TQBibliographyEvent> answer = TQBibliographyEvent::withData(payload, id);
    // Without a readable document ID the answer cannot be matched to a job, and any of them could
    // be waiting for it, so all are cancelled.
    if (!answer) return scanCancelled();
    TQBibliographyScanJob* job = scanJobWithTag(answer->documentID);
    if (!job) {
        TQLog_imp(1, QStringLiteral("bibliography: an answer for no running job (%1) dropped"), answer->documentID);
        return;
    }
    // The answer restarts the job's wait.
    if (const auto found = jobs_.find(answer->documentID); found != jobs_.end()) found->second.timeout->start(timeout_);
    // Must follow the timer's restart: handling the answer may end the job, and scanJobDone then
    // erases the entry together with its timer.
    job->processBibliographyEvent(*answer);
}

}  // namespace kavrit
