// The link with a fake reference manager on a private bus of each test.

#include "bibliography/link/TQBibliographyConnection.h"
#include "bibliography/link/TQBibliographyLink.h"

#include "model/content/TQExternalCitation.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <memory>

namespace kavrit {

namespace {

// QCoreApplication keeps references to argc and argv, so they are static and last as long as it
// does. An instance made elsewhere is reused, because a process may have only one; app is null in
// that case.
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "bibliography_link_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// Turns the run loop until the condition holds, since messages from the bus are delivered only
// while events are processed. The condition is checked first, so one that already holds returns
// true without handling any event.
template <class Condition>
bool waitFor(Condition condition, int milliseconds = 10000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Gives each test its own bus daemon, connection and, on demand, fake manager process. A test
// calls makeLink() before startManager(), which reads the link to see when the manager's name is
// owned.
class Link : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        // With --nofork the daemon stays the child process itself, so terminate() in TearDown()
        // reaches it. With --print-address its address comes as a line on standard output, which
        // the next steps wait for and read.
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        ASSERT_TRUE(daemon_.waitForStarted(5000));
        ASSERT_TRUE(daemon_.waitForReadyRead(5000));
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        ASSERT_FALSE(address_.isEmpty());
        // Qt keeps connections by name and hands out an existing one for a known name. The counter
        // gives "kavrit-1", "kavrit-2" and so on, so no test picks up the connection of an earlier
        // one.
        name_ = QStringLiteral("kavrit-%1").arg(++connections_);
        bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, name_));
        ASSERT_TRUE(bus_->isConnected());
    }
    // Runs even when SetUp() failed part way, so each step must cope with what was never started.
    // The link goes before the connection it uses, and the daemon goes last so that the others can
    // leave a bus that still exists.
    void TearDown() override {
        link.reset();
        if (manager_.state() != QProcess::NotRunning) {
            manager_.terminate();
            manager_.waitForFinished(5000);
        }
        bus_.reset();
        // Resetting the pointer drops only this handle; the named connection is closed by this
        // call.
        QDBusConnection::disconnectFromBus(name_);
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }
    void startManager(const QStringList& script) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points the fake manager at the private bus instead of the session bus of whoever runs
        // the tests.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        manager_.setProcessEnvironment(environment);
        manager_.start(QStringLiteral(KAVRIT_FAKE_REFERENCE_MANAGER), script);
        ASSERT_TRUE(manager_.waitForStarted(5000));
        // A started process has not necessarily claimed its name yet, and a post before that would
        // find no manager. A failed check leaves only this function, not the test that called it.
        ASSERT_TRUE(waitFor([&] { return !link->managerUniqueName().isEmpty(); }))
            << "the manager never owned its name";
    }
    void makeLink(const QString& signature = QStringLiteral("BERB")) {
        link = std::make_unique<TQBibliographyLink>(*bus_, signature);
        // The handler writes into the fixture, which is fine because TearDown() destroys the link
        // while the fixture's members still exist.
        link->setHandler([this](std::uint32_t eventClass, std::uint32_t id, const QByteArray& payload) {
            received.push_back({eventClass, id, payload});
        });
    }

    struct Received {
        std::uint32_t eventClass;
        std::uint32_t id;
        QByteArray payload;
    };
    std::unique_ptr<TQBibliographyLink> link;
    std::vector<Received> received;
    QString address_;
    QProcess manager_;
    std::unique_ptr<QDBusConnection> bus_;

private:
    static inline int connections_ = 0;
    QProcess daemon_;
    QString name_;
};

}  // namespace

// The bare link does not greet the manager in this test, so the handshake is posted by hand. The
// script answers IMHR with PREF, which comes back as a separate call to Kavrit's object and not as
// a reply.
TEST_F(Link, TheHandshakeIsAnsweredWithThePreferences) {
    makeLink();
    ASSERT_TRUE(link->isListening());
    startManager({QStringLiteral("--on"), QStringLiteral("IMHR=PREF:0000000500010001000100000001")});
    ASSERT_TRUE(link->post(TQBibliographyEvent(TQBibliographyEventID::Handshake)));
    // A true result from post() says only that the message went out; the answer arrives while this
    // wait turns the run loop.
    ASSERT_TRUE(waitFor([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].eventClass, 0x6B567254u);
    EXPECT_EQ(received[0].id, std::uint32_t(TQBibliographyEventID::Preferences));
    const auto preferences = TQBibliographyEvent::withData(received[0].payload, TQBibliographyEventID::Preferences);
    ASSERT_TRUE(preferences);
    EXPECT_EQ(preferences->preferences, (TQBibliographyLinkPreferences{true, true, true, true}));
}

TEST_F(Link, TheLiveBibliographyWaitsForItsScanResult) {
    makeLink();
    startManager({QStringLiteral("--reply"), QStringLiteral("LVBQ=000200000000")});
    TQBibliographyEvent live(TQBibliographyEventID::LiveBibliographyRequest);
    const auto answer = link->request(live);
    ASSERT_TRUE(answer);
    // A manager without an open library still sends a readable reply, so the optional has a value
    // and the problem shows in the status code. An empty optional, as in the next check, means
    // there was no usable reply at all.
    EXPECT_EQ(answer->statusCode, kTQBibliographyNoLibraryOpen);
    EXPECT_FALSE(link->request(TQBibliographyEvent(TQBibliographyEventID::ScanRequest))) << "no reply scripted";
    EXPECT_TRUE(link->activate());
}

TEST_F(Link, CallsFromAnyoneButTheManagerAreRefused) {
    makeLink();
    // A real manager owns the name here, so the refusal below rests on who is calling and not on
    // the name having no owner.
    startManager({});
    {
        QDBusConnection stranger = QDBusConnection::connectToBus(address_, QStringLiteral("stranger"));
        // The call goes to the unique name of the fixture's connection, where the link has
        // registered Kavrit's object.
        QDBusMessage post = QDBusMessage::createMethodCall(bus_->baseService(), kTQKavritBibliographyPath,
                                                           kTQKavritBibliographyInterface, QStringLiteral("Post"));
        post << kTQBibliographyEventClass << std::uint32_t(TQBibliographyEventID::Preferences)
             << QByteArray::fromHex("0000000100010001");
        // Kavrit's side of this process answers while the call waits.
        const QDBusMessage reply = stranger.call(post, QDBus::BlockWithGui, 5000);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    }
    // The inner scope has already ended the stranger's handle, so closing the connection by name
    // leaves no open handle behind.
    QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
    // Delivers what may still be queued, so a message that slipped through would show up in the
    // next check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.empty());
}

TEST_F(Link, AManagerThatStartsOrQuitsIsNoticed) {
    makeLink();
    std::vector<bool> running;
    // Set before the manager starts, or its first notice could be missed.
    link->setManagerRunningHandler([&](bool on) { running.push_back(on); });
    startManager({});
    // startManager() returns once the name has an owner, which can be before the notice of that
    // change reaches the handler, so it is waited for separately.
    ASSERT_TRUE(waitFor([&] { return !running.empty(); }));
    EXPECT_TRUE(running.back());
    manager_.terminate();
    manager_.waitForFinished(5000);
    // The list must grow past the start notice before its last entry can stand for the quit.
    ASSERT_TRUE(waitFor([&] { return running.size() >= 2; }));
    EXPECT_FALSE(running.back());
    EXPECT_FALSE(link->post(TQBibliographyEvent(TQBibliographyEventID::Handshake)));
}

TEST_F(Link, OnlyTwoSignaturesNameAManager) {
    EXPECT_EQ(TQReferenceManagerServiceName(QStringLiteral("BERB")),
              QStringLiteral("org.kavrit.ReferenceManager.BERB"));
    EXPECT_EQ(TQReferenceManagerServiceName(QStringLiteral("SntE")),
              QStringLiteral("org.kavrit.ReferenceManager.SntE"));
    EXPECT_TRUE(TQReferenceManagerServiceName(QStringLiteral("ABCD")).isEmpty());
    // A link can be built for a signature without a manager; its service name is empty and post()
    // returns false.
    makeLink(QStringLiteral("ABCD"));
    EXPECT_FALSE(link->post(TQBibliographyEvent(TQBibliographyEventID::Handshake)));
}

namespace {

struct Owner final : TQBibliographyConnectionOwner {
    int changes = 0;
    int beeps = 0;
    std::vector<TQBibliographyEvent> cites;
    QStringList alerts;
    void bibliographyConnectionChanged() override { ++changes; }
    void bibliographyCite(const TQBibliographyEvent& cite) override { cites.push_back(cite); }
    void bibliographyPaste() override {}
    void bibliographyBeep() override { ++beeps; }
    void bibliographyAlert(const QString& title, const QString&) override { alerts << title; }
};

// A document of one verified citation.
struct Document final : TQBibliographyScanJobClient {
    // Starts count up and stops count down, so 0 after a job means that its blockings were all
    // given back.
    int blocking = 0;
    std::vector<TQBibliographyScanApplication> applied;
    void startBlockForBibliographyScanJob(TQBibliographyScanJob&) override { ++blocking; }
    void stopBlockingForBibliographyScanJob(TQBibliographyScanJob&) override { --blocking; }
    std::vector<Ref<const TQExternalCitation>> bibliographyScanJobCitations(TQBibliographyScanJob&) override {
        return {TQExternalCitation::citationWithTempCitation(
            AttributedString(QStringLiteral("Smith 2000")),
            QStringLiteral("<xml><records><record><rec-number>7</rec-number></record></records></xml>"))};
    }
    QStringList bibliographyScanJobCitationPreTexts(TQBibliographyScanJob&) override { return {QString()}; }
    QString bibliographyScanJobFormatName(TQBibliographyScanJob&) override { return {}; }
    bool bibliographyScanJobShouldGenerateBibliography(TQBibliographyScanJob&) override { return true; }
    void bibliographyScanJobSetFormatName(TQBibliographyScanJob&, const QString&) override {}
    void bibliographyScanJobSetShouldGenerateBibliography(TQBibliographyScanJob&, bool) override {}
    void bibliographyScanJobSetLiveBibliographyOn(TQBibliographyScanJob&, bool) override {}
    // Keeps a copy, since the result is a local of the job's apply stage and is gone once this
    // returns.
    void bibliographyScanJobApply(TQBibliographyScanJob&, const TQBibliographyScanApplication& result) override {
        applied.push_back(result);
    }
};

// SCNR version 0 for the request's tag: status 0, "(" bracket, format "APA", one final citation.
const QString kScanAnswer = QStringLiteral("SCNQ=SCNR:0000TTTTTTTT0000000028000000") +
                            QString::fromLatin1(QByteArray("APA\0", 4).toHex()) + QStringLiteral("00000001") +
                            QString::fromLatin1(QByteArray("{\\rtf1 Smith}\0", 14).toHex());

}  // namespace

// Unlike the bare link, the connection sends the handshake itself when the manager appears: the
// preferences arrive without a post by the test. Two scans then run side by side to show that each
// answer reaches the job whose tag it carries.
TEST_F(Link, TheConnectionGreetsTheManagerAndRoutesAnswersToTheirJobs) {
    // Declared before the connection that calls it, so it is destroyed after it.
    Owner owner;
    TQBibliographyConnection connection(*bus_, QStringLiteral("BERB"), owner);
    EXPECT_FALSE(connection.managerRunning());
    makeLink();  // the fixture's start waits for the name through a link of its own
    startManager({QStringLiteral("--on"), QStringLiteral("IMHR=PREF:00000002000100010000"), QStringLiteral("--on"),
                  kScanAnswer});
    ASSERT_TRUE(waitFor([&] { return connection.preferences().markIIProtocol; })) << "IMHR sent, PREF taken";
    EXPECT_TRUE(connection.managerRunning());
    EXPECT_TRUE(connection.preferences().bibAppIsResponsibleForSwitching);

    // Two documents' jobs at once get their own answers, under random tags.
    Document first, second;
    TQBibliographyScanJob* a = connection.startJob(TQBibliographyScanJobType::Scan, first, {});
    TQBibliographyScanJob* b = connection.startJob(TQBibliographyScanJobType::Scan, second, {});
    ASSERT_TRUE(a && b);
    // The jobs are read before the run loop turns again. Once an answer is applied the registry
    // lets its job go, and these pointers must no longer be used.
    EXPECT_NE(a->tag(), 0u);
    EXPECT_NE(a->tag(), b->tag());
    ASSERT_TRUE(waitFor([&] { return first.applied.size() == 1 && second.applied.size() == 1; }));
    // The scripted text is 14 bytes, 13 characters and a closing zero. The explicit length keeps
    // the zero in the message, and the citation read back is without it.
    EXPECT_EQ(first.applied[0].finalCitations, QStringList{QStringLiteral("{\\rtf1 Smith}")});
    EXPECT_EQ(first.blocking, 0);
    EXPECT_EQ(second.blocking, 0);
    EXPECT_EQ(connection.scanJobCount(), 0u);
}

// Goes through the ways a job can end without a result: an unreadable answer, a timeout and the
// removal of its client. In each case the blockings must return to 0 and nothing may be applied.
TEST_F(Link, AnUnreadableAnswerCancelsEveryJobAndAClosedDocumentsJobsEnd) {
    Owner owner;
    TQBibliographyConnection connection(*bus_, QStringLiteral("BERB"), owner);
    makeLink();
    // A verification answered by a 5-byte PRSR.
    startManager({QStringLiteral("--on"), QStringLiteral("PRSQ=PRSR:0000000000")});
    ASSERT_TRUE(waitFor([&] { return connection.managerRunning(); }));
    struct Unverified final : TQBibliographyScanJobClient {
        int blocking = 0;
        void startBlockForBibliographyScanJob(TQBibliographyScanJob&) override { ++blocking; }
        void stopBlockingForBibliographyScanJob(TQBibliographyScanJob&) override { --blocking; }
        std::vector<Ref<const TQExternalCitation>> bibliographyScanJobCitations(TQBibliographyScanJob&) override {
            // Made from text alone, without a record, so a Verify job has to ask the manager
            // instead of finishing at once.
            return {TQExternalCitation::citationWithTempCitation(AttributedString(QStringLiteral("Smith")))};
        }
        QStringList bibliographyScanJobCitationPreTexts(TQBibliographyScanJob&) override { return {QString()}; }
        QString bibliographyScanJobFormatName(TQBibliographyScanJob&) override { return {}; }
        bool bibliographyScanJobShouldGenerateBibliography(TQBibliographyScanJob&) override { return true; }
        void bibliographyScanJobSetFormatName(TQBibliographyScanJob&, const QString&) override {}
        void bibliographyScanJobSetShouldGenerateBibliography(TQBibliographyScanJob&, bool) override {}
        void bibliographyScanJobSetLiveBibliographyOn(TQBibliographyScanJob&, bool) override {}
        void bibliographyScanJobApply(TQBibliographyScanJob&, const TQBibliographyScanApplication&) override {
            ADD_FAILURE() << "nothing is applied";
        }
    } one, two;
    ASSERT_TRUE(connection.startJob(TQBibliographyScanJobType::Verify, one, {}));
    ASSERT_TRUE(connection.startJob(TQBibliographyScanJobType::Verify, two, {}));
    ASSERT_TRUE(waitFor([&] { return connection.scanJobCount() == 0; })) << "every job cancelled";
    // A manager that answers nothing from here on (a late answer of the old one would cancel).
    manager_.terminate();
    manager_.waitForFinished(5000);
    // The connection must first notice the quit. Otherwise the check after the restart could be
    // met by the old manager's state.
    ASSERT_TRUE(waitFor([&] { return !connection.managerRunning(); }));
    startManager({});
    ASSERT_TRUE(waitFor([&] { return connection.managerRunning(); }));
    // A waiting Verify holds two blockings, one from deciding and one from sending, so the count
    // has to come down from 2 to 0.
    EXPECT_EQ(one.blocking, 0);
    EXPECT_EQ(two.blocking, 0);

    // A job that waits too long (the scan request is not answered) is aborted with a beep.
    connection.setJobTimeout(std::chrono::milliseconds(50));
    Document waiting;
    ASSERT_TRUE(connection.startJob(TQBibliographyScanJobType::Scan, waiting, {}));
    // Its citation is verified, so the job goes straight to the scan request and holds only the
    // one blocking taken when deciding.
    EXPECT_EQ(waiting.blocking, 1);
    ASSERT_TRUE(waitFor([&] { return connection.scanJobCount() == 0; }));
    // The count runs from the start of the test, so it also shows that the jobs cancelled earlier
    // ended without a beep.
    EXPECT_EQ(owner.beeps, 1);
    EXPECT_EQ(waiting.blocking, 0);
    EXPECT_TRUE(waiting.applied.empty());
    // A closing document's jobs end at once.
    Unverified three;
    ASSERT_TRUE(connection.startJob(TQBibliographyScanJobType::Verify, three, {}));
    connection.removeClient(three);
    // Checked without turning the run loop in between, so the 50 ms timeout cannot be what ended
    // the job.
    EXPECT_EQ(connection.scanJobCount(), 0u);
    EXPECT_EQ(three.blocking, 0);
}

// Covers the request whose reply comes back to the job through a callback. The last scripted part
// is 18 bytes: 7 for "(Smith)", its closing zero, and 10 of bibliography. The explicit length
// matters because a plain C string would stop at that zero.
TEST_F(Link, TheLiveRescanIsAnsweredLaterAndBlocksItsDocumentMeanwhile) {
    Owner owner;
    TQBibliographyConnection connection(*bus_, QStringLiteral("BERB"), owner);
    makeLink();
    // The reply: SCNR version 0, document 0, status 0, no formatting hint, no format name, one
    // final citation, a bibliography.
    startManager({QStringLiteral("--reply"), QStringLiteral("LVBQ=0000000000000000000000000000") +
                                                 QString::fromLatin1(QByteArray("\0", 1).toHex()) +
                                                 QStringLiteral("00000001") +
                                                 QString::fromLatin1(QByteArray("(Smith)\0{\\rtf1 S.}", 18).toHex())});
    ASSERT_TRUE(waitFor([&] { return connection.managerRunning(); }));
    Document document;
    ASSERT_TRUE(connection.startJob(TQBibliographyScanJobType::LiveRescan, document, {}));
    EXPECT_EQ(document.blocking, 1) << "blocked while the request waits, the run loop turning";
    ASSERT_TRUE(waitFor([&] { return document.applied.size() == 1; }));
    EXPECT_EQ(document.applied[0].finalCitations, QStringList{QStringLiteral("(Smith)")});
    EXPECT_EQ(document.applied[0].bibliographyRTFData, QByteArray("{\\rtf1 S.}"));
    // The single blocking is given back when the reply arrives, before the result is applied, so
    // it is already 0 by now.
    EXPECT_EQ(document.blocking, 0);
    EXPECT_EQ(connection.scanJobCount(), 0u);
}

}  // namespace kavrit
