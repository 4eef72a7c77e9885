// The scan job's states over a scripted link: what it sends, what its client is given, and that
// every end leaves the client unblocked.

#include "bibliography/link/TQBibliographyScanJob.h"

#include "model/content/TQExternalCitation.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavrit {

namespace {

// Plays a TQBibliographyScanJob by hand, with no manager process: a test calls run(), then gives
// each answer itself through processBibliographyEvent() or processRequestReply(). Client and
// Services mostly record what the job calls, and the tests read their members afterwards. What a
// job sends depends on its type and on whether its citation already holds kVerifiedRecord. A tag
// has to be set before run(), which sends the first event. However a job ends, Client::blocking
// must be back at 0.
const QString kVerifiedRecord =
    QStringLiteral("<xml><records><record><rec-number>7</rec-number></record></records></xml>");

// An empty record leaves the citation unverified, so a scan job sends "PRSQ" before its "SCNQ";
// with kVerifiedRecord it sends "SCNQ" at once.
Ref<const TQExternalCitation> citation(const char* temp, bool verified) {
    return TQExternalCitation::citationWithTempCitation(AttributedString(QString::fromUtf8(temp)),
                                                        verified ? kVerifiedRecord : QString());
}

// blocking counts starts less stops, so a missing stop leaves it above 0 and a stop too many below
// 0. applied shows both how often the job applied something and what it was.
struct Client final : TQBibliographyScanJobClient {
    std::vector<Ref<const TQExternalCitation>> citations;
    QString formatName;
    int blocking = 0;
    int maxBlocking = 0;
    std::vector<TQBibliographyScanApplication> applied;
    bool liveOn = false;
    QString storedFormat;

    void startBlockForBibliographyScanJob(TQBibliographyScanJob&) override {
        maxBlocking = std::max(maxBlocking, ++blocking);
    }
    void stopBlockingForBibliographyScanJob(TQBibliographyScanJob&) override { --blocking; }
    std::vector<Ref<const TQExternalCitation>> bibliographyScanJobCitations(TQBibliographyScanJob&) override {
        return citations;
    }
    QStringList bibliographyScanJobCitationPreTexts(TQBibliographyScanJob&) override {
        // One text for each citation, as the two lists go together by position; without citations
        // it is empty.
        return QStringList(qsizetype(citations.size()), QStringLiteral("before"));
    }
    QString bibliographyScanJobFormatName(TQBibliographyScanJob&) override { return formatName; }
    bool bibliographyScanJobShouldGenerateBibliography(TQBibliographyScanJob&) override { return true; }
    void bibliographyScanJobSetFormatName(TQBibliographyScanJob&, const QString& name) override { storedFormat = name; }
    void bibliographyScanJobSetShouldGenerateBibliography(TQBibliographyScanJob&, bool) override {}
    void bibliographyScanJobSetLiveBibliographyOn(TQBibliographyScanJob&, bool on) override { liveOn = on; }
    void bibliographyScanJobApply(TQBibliographyScanJob&, const TQBibliographyScanApplication& result) override {
        applied.push_back(result);
    }
};

// Posts and requests go to separate lists, so a test can tell by which route an event left.
struct Services final : TQBibliographyScanJobServices {
    std::vector<TQBibliographyEvent> sent;
    std::vector<TQBibliographyEvent> requested;
    QStringList alerts;
    int beeps = 0;
    int done = 0;
    bool sendFails = false;

    bool postToManager(const TQBibliographyEvent& event) override {
        sent.push_back(event);
        return !sendFails;
    }
    bool requestFromManager(TQBibliographyScanJob&, const TQBibliographyEvent& event) override {
        requested.push_back(event);
        return !sendFails;
    }
    bool managerSwitchesItself() const override { return true; }
    bool switchToManager() override { return true; }
    void beep() override { ++beeps; }
    void scanAlert(const QString& title, const QString& text) override {
        alerts << title + QStringLiteral(": ") + text;
    }
    void scanJobDone(TQBibliographyScanJob&) override { ++done; }
};

// The status decides what the job does with this answer: 0, 1 and 2 are applied, the last two with
// an alert as well, while 3 raises an alert and applies nothing.
TQBibliographyEvent scanResult(std::int32_t status, std::uint32_t tag) {
    TQBibliographyEvent answer(TQBibliographyEventID::ScanResult);
    answer.documentID = tag;
    answer.statusCode = status;
    answer.formatName = QStringLiteral("APA");
    answer.finalCitations = {QStringLiteral("(Smith, 2000)")};
    answer.bibliographyRTFData = "{\\rtf1 Smith. 2000.}";
    return answer;
}

// The record in citationsXML is what makes the citation verified: after this answer a verify job
// is done, and a scan job goes on to its scan request.
TQBibliographyEvent verifyResult(std::uint32_t tag) {
    TQBibliographyEvent answer(TQBibliographyEventID::VerifyResult);
    answer.documentID = tag;
    answer.tempCitations = {QStringLiteral("Smith 2000")};
    answer.citationsXML = {kVerifiedRecord};
    return answer;
}

QStringList ids(const std::vector<TQBibliographyEvent>& events) {
    QStringList out;
    for (const TQBibliographyEvent& e : events) {
        const auto c = std::uint32_t(e.eventID);
        // The ID holds four characters, the first in its top byte, and each cast to char keeps the
        // low 8 bits. 0x50525351 gives 0x50, 0x52, 0x53 and 0x51, which is "PRSQ".
        const char code[4] = {char(c >> 24), char(c >> 16), char(c >> 8), char(c)};
        // code has no terminating zero, so the length must be given.
        out << QString::fromLatin1(code, 4);
    }
    return out;
}

}  // namespace

// The row with two answers shows that a scan job does not apply the verification by itself: two
// requests go out, yet applied is 1.
TEST(ScanJob, JobsSendWhatTheirCitationsNeedAndApplyTheAnswers) {
    struct Case {
        const char* name;
        TQBibliographyScanJobType type;
        bool verified;
        // The answers given in turn, each after the job waits.
        std::vector<TQBibliographyEvent> answers;
        QStringList sent;
        int applied;
        bool forceFinal;
        QStringList alerts;
    };
    // Not 0, so the check of documentID below can tell a tag that was passed on from a field left
    // at 0.
    const std::uint32_t tag = 0x1234;
    const QString someNotFound = QStringLiteral(
        "Scan Problem: Some citations could not be found in the reference database. The bibliography may be "
        "incomplete.");
    const QString noneFound = QStringLiteral(
        "Scan Problem: No citation was found in the reference database. A bibliography was not created.");
    const Case cases[] = {
        {"verify, all verified", TQBibliographyScanJobType::Verify, true, {}, {}, 0, false, {}},
        {"verify", TQBibliographyScanJobType::Verify, false, {verifyResult(tag)}, {"PRSQ"}, 1, false, {}},
        {"scan, unverified",
         TQBibliographyScanJobType::Scan,
         false,
         {verifyResult(tag), scanResult(0, tag)},
         {"PRSQ", "SCNQ"},
         1,
         true,
         {}},
        {"scan, verified", TQBibliographyScanJobType::Scan, true, {scanResult(0, tag)}, {"SCNQ"}, 1, true, {}},
        {"status 1", TQBibliographyScanJobType::Scan, true, {scanResult(1, tag)}, {"SCNQ"}, 1, true, {someNotFound}},
        {"status 2", TQBibliographyScanJobType::Scan, true, {scanResult(2, tag)}, {"SCNQ"}, 1, true, {noneFound}},
        {"no library",
         TQBibliographyScanJobType::Scan,
         true,
         {scanResult(3, tag)},
         {"SCNQ"},
         0,
         false,
         {QStringLiteral("Live Bibliography Scan Problem: There is no open reference library")}},
        {"older protocol",
         TQBibliographyScanJobType::Resolve,
         false,
         {[&] {
             TQBibliographyEvent answer(TQBibliographyEventID::ResolveResult);
             answer.documentID = tag;
             answer.finalCitations = {QStringLiteral("(Smith, 2000)")};
             return answer;
         }()},
         {"Rmci"},
         1,
         true,
         {}},
    };
    for (const Case& c : cases) {
        Client client;
        client.citations = {citation("Smith 2000", c.verified)};
        Services services;
        TQBibliographyScanJob job(c.type, client, services, {});
        job.setTag(tag);
        job.run();
        for (const TQBibliographyEvent& answer : c.answers) {
            // Checked before the second answer too: after the verification the scan job must still
            // be waiting. The row without answers skips this loop, so its job must be done when
            // run() returns.
            ASSERT_FALSE(job.isDone()) << c.name;
            EXPECT_GT(client.blocking, 0) << c.name << ": blocked while it waits";
            job.processBibliographyEvent(answer);
        }
        EXPECT_TRUE(job.isDone()) << c.name;
        EXPECT_EQ(services.done, 1) << c.name;
        EXPECT_EQ(ids(services.sent), c.sent) << c.name;
        for (const TQBibliographyEvent& e : services.sent) EXPECT_EQ(e.documentID, tag) << c.name;
        // Stops the test on a mismatch, as the next line reads applied[0].
        ASSERT_EQ(int(client.applied.size()), c.applied) << c.name;
        if (c.applied) EXPECT_EQ(client.applied[0].forceRenderAsFinal, c.forceFinal) << c.name;
        EXPECT_EQ(services.alerts, c.alerts) << c.name;
        EXPECT_EQ(client.blocking, 0) << c.name << ": every end unblocks";
    }
}

// This job type asks through requestFromManager() and is answered through processRequestReply(). A
// reply is applied like a scan result; std::nullopt ends the job with a beep and nothing applied.
TEST(ScanJob, TheLiveRescanIsRequestedAndBlocksUntilItsReply) {
    Client client;
    client.citations = {citation("Smith 2000", true)};
    Services services;
    TQBibliographyScanJob job(TQBibliographyScanJobType::LiveRescan, client, services, {});
    job.setTag(9);
    job.run();
    EXPECT_EQ(ids(services.requested), QStringList{QStringLiteral("LVBQ")});
    EXPECT_EQ(client.blocking, 1);
    job.processRequestReply(scanResult(0, 9));
    ASSERT_EQ(client.applied.size(), 1u);
    EXPECT_TRUE(client.applied[0].applyBibliography);
    EXPECT_EQ(client.blocking, 0);

    // No reply in time: a failed send.
    Client late;
    late.citations = client.citations;
    TQBibliographyScanJob timedOut(TQBibliographyScanJobType::LiveRescan, late, services, {});
    timedOut.run();
    timedOut.processRequestReply(std::nullopt);
    EXPECT_TRUE(timedOut.isDone());
    // services has served both jobs, so a count of 1 also shows that the answered job did not
    // beep.
    EXPECT_EQ(services.beeps, 1);
    EXPECT_TRUE(late.applied.empty());
    EXPECT_EQ(late.blocking, 0);
}

TEST(ScanJob, AnAbortedJobIgnoresALateAnswerAndAWrongAnswerChangesNothing) {
    Client client;
    client.citations = {citation("Smith 2000", true)};
    Services services;
    TQBibliographyScanJob job(TQBibliographyScanJobType::Scan, client, services, {});
    job.run();
    job.processBibliographyEvent(verifyResult(0));  // not the answer it waits for
    EXPECT_FALSE(job.isDone());
    EXPECT_EQ(client.blocking, 1);
    // Aborting releases the block and lets go of the client without waiting for the answer, so the
    // scan result below, which the job would have applied before, has no client to reach.
    job.abort();
    EXPECT_EQ(client.blocking, 0);
    EXPECT_EQ(job.client(), nullptr);
    job.processBibliographyEvent(scanResult(0, 0));
    EXPECT_TRUE(client.applied.empty()) << "a late answer changes nothing";
    // The abort reports the end of the job once; the late answer must not report it again.
    EXPECT_EQ(services.done, 1);
}

// A scan result also names the format. With none stored, the job sends a scan request without
// citations, stores "APA" from the answer and turns the live bibliography on. With "Chicago"
// stored, it is done when run() returns, and the client's liveOn and storedFormat keep their first
// values.
TEST(ScanJob, SwitchingTheLiveBibliographyOnWithoutCitationsAsksForTheFormat) {
    for (const bool formatStored : {false, true}) {
        Client client;
        client.formatName = formatStored ? QStringLiteral("Chicago") : QString();
        Services services;
        TQBibliographyScanJob job(TQBibliographyScanJobType::Scan, client, services,
                                  {.switchLiveBibliographyOn = true});
        job.run();
        if (!formatStored) {
            ASSERT_EQ(ids(services.sent), QStringList{QStringLiteral("SCNQ")});
            EXPECT_TRUE(services.sent[0].tempCitations.isEmpty());
            job.processBibliographyEvent(scanResult(0, 0));
        }
        EXPECT_TRUE(job.isDone());
        EXPECT_EQ(client.liveOn, !formatStored);
        EXPECT_EQ(client.storedFormat, formatStored ? QString() : QStringLiteral("APA"));
    }
}

// The option and the citation's own flag together put the star before the text: "Lee" is sent as
// "*Lee".
TEST(ScanJob, DontEncloseCitationsAreSentWithAStarWhenPartialEnclosingIsOn) {
    Client client;
    const auto flags = TQExternalCitation::Flags{.dontEnclose = true};
    client.citations = {makeRef<TQExternalCitation>(makeRef<AttributedString>(QStringLiteral("Lee")), nullptr,
                                                    kVerifiedRecord, flags, 0)};
    Services services;
    TQBibliographyScanJob job(TQBibliographyScanJobType::Scan, client, services, {.partialEncloseEnabled = true});
    job.run();
    ASSERT_EQ(services.sent.size(), 1u);
    EXPECT_EQ(services.sent[0].tempCitations, QStringList{QStringLiteral("*Lee")});
    // The ID is the rec-number inside kVerifiedRecord.
    EXPECT_EQ(services.sent[0].recordIDs, QStringList{QStringLiteral("7")});
}

}  // namespace kavrit
