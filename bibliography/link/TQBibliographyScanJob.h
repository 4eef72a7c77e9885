#pragma once
// One exchange with the reference manager about a set of citations, carried to its end: a scan
// that resolves every citation and fetches the bibliography, a verification of temporary
// citations, the live bibliography's rescan, or a resolution through the older messages. A state
// machine that runs until it waits for an answer and resumes when its registry routes the answer
// to it by its tag (sent as the document ID of every message). It talks to its client (a document
// or the citation panel) and tells its registry when it is done. Main thread only.

#include "bibliography/TQBibliographyEvent.h"

#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace kavrit {

class TQBibliographyScanJob;
class TQExternalCitation;

enum class TQBibliographyScanJobType : std::int32_t {
    // Verify where needed, then ask for the resolved citations and the bibliography.
    Scan = 0,
    Verify = 1,
    // The live bibliography's rescan (answered at once).
    LiveRescan = 2,
    // The older messages (no verification protocol).
    Resolve = 3,
};

struct TQBibliographyScanJobOptions {
    // Citations marked don't-enclose are sent with a leading "*".
    bool partialEncloseEnabled = false;
    // The live bibliography is switched on once the result is applied.
    bool switchLiveBibliographyOn = false;
};

// What a job puts into its client's text.
struct TQBibliographyScanApplication {
    // Only when the manager changed the temporary texts and records.
    std::optional<QStringList> tempCitations;
    QStringList finalCitations;
    std::optional<QStringList> xmlRecords;
    char bracketCharacter = 0;
    bool superscript = false;
    bool partialEncloseEnabled = false;
    bool forceRenderAsFinal = false;
    bool applyBibliography = false;
    QByteArray bibliographyRTFData;
};

class TQBibliographyScanJobClient {
public:
    virtual ~TQBibliographyScanJobClient() = default;
    // The job waits on the manager: the client blocks its editing (counting the calls).
    virtual void startBlockForBibliographyScanJob(TQBibliographyScanJob& job) = 0;
    virtual void stopBlockingForBibliographyScanJob(TQBibliographyScanJob& job) = 0;
    // The citations in document order, and one pre-text each.
    virtual std::vector<Ref<const TQExternalCitation>> bibliographyScanJobCitations(TQBibliographyScanJob& job) = 0;
    virtual QStringList bibliographyScanJobCitationPreTexts(TQBibliographyScanJob& job) = 0;
    virtual QString bibliographyScanJobFormatName(TQBibliographyScanJob& job) = 0;
    virtual bool bibliographyScanJobShouldGenerateBibliography(TQBibliographyScanJob& job) = 0;
    virtual void bibliographyScanJobSetFormatName(TQBibliographyScanJob& job, const QString& name) = 0;
    virtual void bibliographyScanJobSetShouldGenerateBibliography(TQBibliographyScanJob& job, bool generate) = 0;
    virtual void bibliographyScanJobSetLiveBibliographyOn(TQBibliographyScanJob& job, bool on) = 0;
    virtual void bibliographyScanJobApply(TQBibliographyScanJob& job, const TQBibliographyScanApplication& result) = 0;
};

// What a job asks of the link that runs it.
class TQBibliographyScanJobServices {
public:
    virtual ~TQBibliographyScanJobServices() = default;
    // Sent without waiting; false when it cannot go.
    virtual bool postToManager(const TQBibliographyEvent& event) = 0;
    // Sent, the reply read by the event's reply layout handed to the job later (nothing when the
    // call fails, times out or the reply is rejected); false when it cannot go.
    virtual bool requestFromManager(TQBibliographyScanJob& job, const TQBibliographyEvent& event) = 0;
    virtual bool managerSwitchesItself() const = 0;
    virtual bool switchToManager() = 0;
    virtual void beep() = 0;
    // A warning alert with one "OK".
    virtual void scanAlert(const QString& title, const QString& text) = 0;
    // The job ended (done or aborted): its registry lets it go.
    virtual void scanJobDone(TQBibliographyScanJob& job) = 0;
};

class TQBibliographyScanJob {
public:
    // Reads the format name and the generate flag from the client.
    TQBibliographyScanJob(TQBibliographyScanJobType type, TQBibliographyScanJobClient& client,
                          TQBibliographyScanJobServices& services, TQBibliographyScanJobOptions options);
    TQBibliographyScanJob(const TQBibliographyScanJob&) = delete;
    TQBibliographyScanJob& operator=(const TQBibliographyScanJob&) = delete;

    TQBibliographyScanJobType type() const { return type_; }
    const TQBibliographyScanJobOptions& options() const { return options_; }
    std::uint32_t tag() const { return tag_; }
    void setTag(std::uint32_t tag) { tag_ = tag; }
    int state() const { return state_; }
    // Null once the job ended.
    TQBibliographyScanJobClient* client() const { return client_; }
    bool isDone() const { return done_; }
    std::int64_t blockingNesting() const { return blockingNesting_; }

    // From state 0 until it waits or ends.
    void run();
    // An answer of the manager with the job's tag; the reply of a request (nothing: it failed).
    void processBibliographyEvent(const TQBibliographyEvent& event);
    void processRequestReply(std::optional<TQBibliographyEvent> reply);
    // Ends every blocking it holds and tells its registry; nothing reaches the client afterwards.
    void abort();

    const QStringList& tempCitations() const { return tempCitations_; }
    const QStringList& recordIDs() const { return recordIDs_; }
    const QStringList& xmlRecords() const { return xmlRecords_; }
    const QString& bibliographyFormatName() const { return formatName_; }

private:
    bool processStage();
    void setCitations(const std::vector<Ref<const TQExternalCitation>>& citations);
    void setTempCitations(QStringList temp, QStringList xml, QStringList recordIDs);
    void startBlocking();
    void stopBlocking();
    void finish();
    bool failSend();

    TQBibliographyScanJobType type_;
    TQBibliographyScanJobOptions options_;
    TQBibliographyScanJobClient* client_;
    TQBibliographyScanJobServices& services_;
    std::uint32_t tag_ = 0;
    int state_ = 0;
    std::int64_t blockingNesting_ = 0;
    bool done_ = false;
    QString formatName_;
    bool shouldGenerateBibliography_ = false;
    char bracketCharacter_ = 0;
    bool superscript_ = false;
    QByteArray bibliographyRTFData_;
    QStringList citationPreTexts_;
    QStringList tempCitations_;
    QStringList xmlRecords_;
    QStringList recordIDs_;
    QStringList finalCitations_;
    bool didModifyTempCitations_ = false;
    bool hasUnverifiedCitations_ = false;
    bool didModifyFormatName_ = false;
    bool didModifyShouldGenerate_ = false;
    bool forceRenderAsFinal_ = false;
    bool applyBibliography_ = false;
    std::optional<TQBibliographyEvent> lastEvent_;
    // A live rescan's blocking while its request waits.
    bool requestBlocks_ = false;
};

}  // namespace kavrit
