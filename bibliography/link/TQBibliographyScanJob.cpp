/*
 * Carries one exchange with the reference manager from the client's citations to the applied
 * result, as a state machine driven by processStage(). A stage returns true when the next one can
 * run at once and false when the job waits or has ended. run() starts that loop;
 * processBibliographyEvent() and processRequestReply() store an answer in lastEvent_ and resume
 * it. A scan may pass through a verification first, and a usable answer leads in the end to
 * kApply, which hands the result to the client. Blockings are counted in blockingNesting_, so an
 * early end can release those still held.
 */
#include "bibliography/link/TQBibliographyScanJob.h"

#include "bibliography/BibliographyTr.h"

#include "model/content/TQExternalCitation.h"

#include "base/Log.h"

namespace kavrit {

namespace {

// A request state sends its message and moves to the matching answered state, where the loop stops
// until the answer is there. The numbers can be read from outside through state(), so renumbering
// them changes what callers see.
enum State : int {
    kStart = 0,
    kDecide = 1,
    kDone = 2,
    kVerificationAnswered = 3,
    kRequestVerification = 4,
    kRequestScan = 5,
    kScanAnswered = 6,
    kApply = 7,
    kRequestResolution = 8,
    kResolutionAnswered = 9,
};

// Gives the IDs in the order of the records, since after a verification they are derived from the
// returned XML instead of being asked of the citations.
QStringList recordIDsOf(const QStringList& xmlRecords) {
    QStringList ids;
    ids.reserve(xmlRecords.size());
    for (const QString& record : xmlRecords) ids << TQExternalCitation::extractRecordIDsFromXMLRecord(record);
    return ids;
}

}  // namespace

// The client is asked while tag_ is still 0, because setTag() can only follow construction. Both
// values are starting values that a scan answer replaces. The services are held by reference and
// must outlive the job.
TQBibliographyScanJob::TQBibliographyScanJob(TQBibliographyScanJobType type, TQBibliographyScanJobClient& client,
                                             TQBibliographyScanJobServices& services,
                                             TQBibliographyScanJobOptions options)
    : type_(type), options_(options), client_(&client), services_(services) {
    formatName_ = client.bibliographyScanJobFormatName(*this);
    shouldGenerateBibliography_ = client.bibliographyScanJobShouldGenerateBibliography(*this);
}

void TQBibliographyScanJob::setCitations(const std::vector<Ref<const TQExternalCitation>>& citations) {
    hasUnverifiedCitations_ = false;
    QStringList temp, xml, ids;
    for (const Ref<const TQExternalCitation>& citation : citations) {
        // A null entry is left out of the texts and the records alike, so the lists stay in step.
        if (!citation) continue;
        if (!citation->isVerified()) hasUnverifiedCitations_ = true;
        QString text = citation->tempCitation() ? citation->tempCitation()->string() : QString();
        // With partial enclosing on, "Smith 2000" marked don't-enclose goes out as "*Smith 2000";
        // with it off the mark is not sent.
        if (options_.partialEncloseEnabled && citation->dontEnclose()) text.prepend(u'*');
        temp << text;
        xml << citation->xmlRecord();
        ids << citation->recordIDs();
    }
    setTempCitations(std::move(temp), std::move(xml), std::move(ids));
    // setTempCitations() has just raised this flag, but these texts came from the client itself.
    // Left raised, kApply would hand the client its own texts back as if the manager had changed
    // them.
    didModifyTempCitations_ = false;
}

void TQBibliographyScanJob::setTempCitations(QStringList temp, QStringList xml, QStringList recordIDs) {
    tempCitations_ = std::move(temp);
    xmlRecords_ = std::move(xml);
    recordIDs_ = std::move(recordIDs);
    didModifyTempCitations_ = true;
}

void TQBibliographyScanJob::startBlocking() {
    ++blockingNesting_;
    if (client_) client_->startBlockForBibliographyScanJob(*this);
}

// A stop without a matching start returns before it reaches the client, so this job cannot push
// the client's own count below what it added.
void TQBibliographyScanJob::stopBlocking() {
    if (blockingNesting_ <= 0) return;
    --blockingNesting_;
    if (client_) client_->stopBlockingForBibliographyScanJob(*this);
}

// The done flag goes up before the registry is told, so a nested or second call returns at once.
// The client pointer is dropped here too, which is why blockings must be released before this
// call.
void TQBibliographyScanJob::finish() {
    if (done_) return;
    done_ = true;
    state_ = kDone;
    client_ = nullptr;
    services_.scanJobDone(*this);
}

void TQBibliographyScanJob::abort() {
    if (done_) return;
    while (blockingNesting_ > 0) stopBlocking();
    finish();
}

// Returns false so that a stage can end the job and stop the loop in one statement.
bool TQBibliographyScanJob::failSend() {
    services_.beep();
    abort();
    return false;
}

void TQBibliographyScanJob::run() {
    state_ = kStart;
    while (!done_ && processStage()) {}
}

void TQBibliographyScanJob::processBibliographyEvent(const TQBibliographyEvent& event) {
    if (done_) return;
    // Only the answer the job waits for; any other changes nothing.
    const TQBibliographyEventID expected = state_ == kVerificationAnswered ? TQBibliographyEventID::VerifyResult
                                           : state_ == kScanAnswered       ? TQBibliographyEventID::ScanResult
                                           : state_ == kResolutionAnswered ? TQBibliographyEventID::ResolveResult
                                                                           : TQBibliographyEventID::None;
    if (event.eventID != expected) {
        TQLog_imp(1, QStringLiteral("bibliography: an answer the job %1 does not wait for, dropped"), tag_);
        return;
    }
    lastEvent_ = event;
    while (!done_ && processStage()) {}
}

void TQBibliographyScanJob::processRequestReply(std::optional<TQBibliographyEvent> reply) {
    // Only a live rescan sets requestBlocks_, and the flag is cleared below, so a second reply to
    // the same request is ignored.
    if (done_ || state_ != kScanAnswered || !requestBlocks_) return;
    requestBlocks_ = false;
    // This undoes the one blocking taken in kRequestScan. kApply does not release any for a live
    // rescan, so it has to happen here, before the loop goes on.
    stopBlocking();
    // No readable reply in time counts as a send that failed.
    if (!reply) {
        failSend();
        return;
    }
    lastEvent_ = std::move(reply);
    while (!done_ && processStage()) {}
}

bool TQBibliographyScanJob::processStage() {
    if (!client_) return false;
    const bool scanType = type_ == TQBibliographyScanJobType::Scan;
    switch (state_) {
    case kStart: {
        const std::vector<Ref<const TQExternalCitation>> citations = client_->bibliographyScanJobCitations(*this);
        if (!citations.empty()) {
            setCitations(citations);
            if (scanType || type_ == TQBibliographyScanJobType::Verify)
                citationPreTexts_ = client_->bibliographyScanJobCitationPreTexts(*this);
            // Only Scan and Verify go through kDecide. A live rescan and a resolution send the
            // texts as they are, whether verified or not.
            state_ = type_ == TQBibliographyScanJobType::LiveRescan ? kRequestScan
                     : type_ == TQBibliographyScanJobType::Resolve  ? kRequestResolution
                                                                    : kDecide;
            return true;
        }
        if (scanType && options_.switchLiveBibliographyOn && formatName_.isEmpty()) {
            // A scan request without citations asks the manager for its format.
            startBlocking();
            state_ = kRequestScan;
            return true;
        }
        // With no citations left there is nothing to ask, yet the result is still applied: empty
        // final citations and empty bibliography data, with applyBibliography set.
        if (type_ == TQBibliographyScanJobType::LiveRescan) {
            forceRenderAsFinal_ = false;
            applyBibliography_ = true;
            state_ = kApply;
            return true;
        }
        // What is left has nothing to send: a Verify or Resolve without citations, or a Scan that
        // is not switching the live bibliography on or already has a format.
        abort();
        return false;
    }
    case kDecide:
        if (hasUnverifiedCitations_) {
            startBlocking();
            state_ = kRequestVerification;
            return true;
        }
        if (scanType) {
            startBlocking();
            state_ = kRequestScan;
            return true;
        }
        // A Verify whose citations are all verified ends here without a message and without
        // calling the client's apply.
        finish();
        return false;
    case kDone: return false;
    case kVerificationAnswered: {
        // Releases the blocking of kRequestVerification but keeps the one of kDecide. For a Scan
        // the count goes 1, 2, then 1 here, and the document stays blocked until the scan result
        // is applied.
        stopBlocking();
        const TQBibliographyEvent& answer = *lastEvent_;
        setTempCitations(answer.tempCitations, answer.citationsXML, recordIDsOf(answer.citationsXML));
        if (scanType) {
            state_ = kRequestScan;
        } else {
            forceRenderAsFinal_ = false;
            applyBibliography_ = false;
            state_ = kApply;
        }
        return true;
    }
    case kRequestVerification: {
        startBlocking();
        TQBibliographyEvent request(TQBibliographyEventID::VerifyRequest);
        request.documentID = tag_;
        request.tempCitations = tempCitations_;
        request.citationPreTexts = citationPreTexts_;
        // The old answer is cleared and the new state set before sending, so the job already
        // expects the right answer when the message leaves and cannot read a stale one.
        lastEvent_.reset();
        state_ = kVerificationAnswered;
        if (!services_.postToManager(request)) return failSend();
        return false;
    }
    case kRequestScan: {
        const bool live = type_ == TQBibliographyScanJobType::LiveRescan;
        TQBibliographyEvent request(live ? TQBibliographyEventID::LiveBibliographyRequest
                                         : TQBibliographyEventID::ScanRequest);
        request.documentID = tag_;
        request.tempCitations = tempCitations_;
        request.recordIDs = recordIDs_;
        request.formatName = formatName_;
        request.shouldGenerateBibliography = shouldGenerateBibliography_;
        lastEvent_.reset();
        state_ = kScanAnswered;
        if (live) {
            // Answered asynchronously: the document stays blocked until the reply comes or the
            // request times out.
            requestBlocks_ = true;
            startBlocking();
            // On failure the flag is cleared first and abort() releases the blocking, so a late
            // reply finds neither a flag nor a running job.
            if (!services_.requestFromManager(*this, request)) {
                requestBlocks_ = false;
                return failSend();
            }
            return false;
        }
        if (!services_.postToManager(request)) return failSend();
        return false;
    }
    case kScanAnswered: {
        if (!lastEvent_) return false;
        const TQBibliographyEvent& answer = *lastEvent_;
        // This status ends the job with nothing applied. Other problem statuses go on to kApply,
        // and a Scan reports them after its result is in the text.
        if (answer.statusCode == kTQBibliographyNoLibraryOpen) {
            services_.scanAlert(BibliographyTr::tr("Live Bibliography Scan Problem"),
                                BibliographyTr::tr("There is no open reference library"));
            abort();
            return false;
        }
        finalCitations_ = answer.finalCitations;
        formatName_ = answer.formatName;
        didModifyFormatName_ = true;
        shouldGenerateBibliography_ = answer.shouldGenerateBibliography;
        didModifyShouldGenerate_ = true;
        bracketCharacter_ = answer.bracketCharacter;
        superscript_ = answer.superscript;
        bibliographyRTFData_ = answer.bibliographyRTFData;
        forceRenderAsFinal_ = true;
        applyBibliography_ = true;
        state_ = kApply;
        return true;
    }
    case kApply: {
        TQBibliographyScanJobClient& client = *client_;
        // The format name and the generate flag are written back before the result is applied, and
        // only for a Scan; a live rescan reads the same fields from its answer but leaves the
        // client's settings alone.
        if (scanType) {
            if (didModifyFormatName_) client.bibliographyScanJobSetFormatName(*this, formatName_);
            if (didModifyShouldGenerate_)
                client.bibliographyScanJobSetShouldGenerateBibliography(*this, shouldGenerateBibliography_);
        }
        TQBibliographyScanApplication result;
        // Left unset, the two optionals tell the client that its temporary texts and records have
        // not changed.
        if (didModifyTempCitations_) {
            result.tempCitations = tempCitations_;
            result.xmlRecords = xmlRecords_;
        }
        result.finalCitations = finalCitations_;
        result.bracketCharacter = bracketCharacter_;
        result.superscript = superscript_;
        result.partialEncloseEnabled = options_.partialEncloseEnabled;
        result.forceRenderAsFinal = forceRenderAsFinal_;
        result.applyBibliography = applyBibliography_;
        result.bibliographyRTFData = bibliographyRTFData_;
        client.bibliographyScanJobApply(*this, result);
        if (options_.switchLiveBibliographyOn) client.bibliographyScanJobSetLiveBibliographyOn(*this, true);
        const std::int32_t status = lastEvent_ ? lastEvent_->statusCode : 0;
        // Blockings end only after the result is in the text. A live rescan has already given its
        // own back in processRequestReply().
        if (type_ != TQBibliographyScanJobType::LiveRescan)
            while (blockingNesting_ > 0) stopBlocking();
        finish();
        // Shown after finish(), so the document is unblocked and the job ended before the alert
        // appears.
        if (scanType && status != kTQBibliographyAllFound) {
            const QString text =
                status == kTQBibliographySomeNotFound
                    ? BibliographyTr::tr("Some citations could not be found in the reference database. The "
                                         "bibliography may be incomplete.")
                : status == kTQBibliographyNoneFound
                    ? BibliographyTr::tr("No citation was found in the reference database. A bibliography was "
                                         "not created.")
                    : BibliographyTr::tr("There were some problems scanning the document. Error code: %1.").arg(status);
            services_.scanAlert(BibliographyTr::tr("Scan Problem"), text);
        }
        return false;
    }
    case kRequestResolution: {
        TQBibliographyEvent request(TQBibliographyEventID::ResolveRequest);
        request.documentID = tag_;
        request.tempCitations = tempCitations_;
        lastEvent_.reset();
        state_ = kResolutionAnswered;
        // Sent before blocking, so a failed send has no blocking to undo. The blocking taken next
        // lasts until kApply releases it.
        if (!services_.postToManager(request)) return failSend();
        startBlocking();
        if (!services_.managerSwitchesItself()) services_.switchToManager();
        return false;
    }
    case kResolutionAnswered: {
        if (!lastEvent_) return false;
        const TQBibliographyEvent& answer = *lastEvent_;
        if (answer.isProofreadingScan) {
            const qsizetype n = answer.tempCitations.size();
            // This answer carries texts only, so records and IDs are filled with empty strings to
            // keep the lists equally long: two texts give two empty records and two empty IDs.
            setTempCitations(answer.tempCitations, QStringList(n, QString()), QStringList(n, QString()));
            forceRenderAsFinal_ = false;
            applyBibliography_ = false;
        } else {
            finalCitations_ = answer.finalCitations;
            bracketCharacter_ = answer.bracketCharacter;
            superscript_ = answer.superscript;
            bibliographyRTFData_ = answer.bibliographyRTFData;
            forceRenderAsFinal_ = true;
            applyBibliography_ = true;
        }
        state_ = kApply;
        return true;
    }
    // state_ is a plain int, so a value outside the enum stops the loop here.
    default: return false;
    }
}

}  // namespace kavrit
