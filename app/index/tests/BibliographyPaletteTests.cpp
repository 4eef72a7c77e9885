// The bibliography palette against the test reference manager on a private bus: which commands
// the manager's presence enables, the greeting, the preferences, and citations the manager sends.

#include "app/index/TQBibliographyPalette.h"
#include "app/index/TQBibliographyTPalette.h"

#include "model/content/TQExternalCitation.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace kavrit {

namespace {

// Runs the event loop until the condition holds and returns false once the time is up. The
// palette's messages and the manager's output reach this thread through that loop, so a plain
// sleep would see none of them. The condition is tested before the deadline, so one that already
// holds returns without processing an event.
template <class Condition>
bool waitFor(Condition condition, int milliseconds = 10000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        // The 20 ms is a ceiling, not a pause: the call returns sooner when no events are pending,
        // and the loop then polls again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Counts beeps into an integer the fixture owns, because the palette takes ownership of this
// object and the tests could not ask it later. The integer has to outlive the palette. Alerts are
// swallowed, so none can hold up a test.
struct Signals final : TQBibliographyPaletteSignals {
    int* beeps;
    explicit Signals(int* b) : beeps(b) {}
    void beep() override { ++*beeps; }
    void alert(const QString&, const QString&, QWidget*) override {}
};

// A document with no citations that records what it is asked to insert.
struct Document final : TQBibliographyPaletteClient {
    QStringList inserted;
    QStringList found;
    QStringList used;
    // The tests flip live and editing directly between two checks, and validateCommand is expected
    // to see the new value on the next call.
    bool live = false;
    bool editing = true;
    int setupEdits = 0;
    bool canInsertCitations() override { return true; }
    void insertExternalCitation(const TQExternalCitation& citation, bool, const QString& prefix,
                                const QString& suffix) override {
        // Prefix and suffix are joined into the recorded text, so a comparison with the bare
        // citation also proves that both were empty.
        inserted << prefix + citation.tempCitation()->string() + suffix;
    }
    void enterCitationManually() override {}
    void convertTextToCitations() override {}
    QStringList usedCitations() override { return used; }
    void refreshUsedCitationsList() override {}
    void pasteFormattedCitation() override {}
    QString selectionAsString() override { return {}; }
    void findNextCitation(const QString& citation) override { found << citation; }
    // An empty dictionary rather than null: the selection has no attributes.
    Ref<const Dictionary> characterAttributesAtSelection() override { return makeRef<Dictionary>(); }
    void unscanDocument() override {}
    void setLiveBibliographyOn(bool on) override { live = on; }
    bool liveBibliographyOn() override { return live; }
    bool hasCitations() override { return false; }
    bool hasUnverifiedCitations() override { return false; }
    QStringList citationXMLRecords() override { return {}; }
    bool editingEnabled() override { return editing; }
    QWidget* bibliographyWindow() override { return nullptr; }
    void editBibliographySetup() override { ++setupEdits; }
    void startBlockForBibliographyScanJob(TQBibliographyScanJob&) override {}
    void stopBlockingForBibliographyScanJob(TQBibliographyScanJob&) override {}
    std::vector<Ref<const TQExternalCitation>> bibliographyScanJobCitations(TQBibliographyScanJob&) override {
        return {};
    }
    QStringList bibliographyScanJobCitationPreTexts(TQBibliographyScanJob&) override { return {}; }
    QString bibliographyScanJobFormatName(TQBibliographyScanJob&) override { return {}; }
    bool bibliographyScanJobShouldGenerateBibliography(TQBibliographyScanJob&) override { return true; }
    void bibliographyScanJobSetFormatName(TQBibliographyScanJob&, const QString&) override {}
    void bibliographyScanJobSetShouldGenerateBibliography(TQBibliographyScanJob&, bool) override {}
    void bibliographyScanJobSetLiveBibliographyOn(TQBibliographyScanJob&, bool) override {}
    void bibliographyScanJobApply(TQBibliographyScanJob&, const TQBibliographyScanApplication&) override {}
};

// Each test gets its own bus daemon, palette and, on demand, manager process, so neither a
// reference manager on the user's session bus nor another test can change what the palette sees.
class BibliographyPalette : public ::testing::Test {
protected:
    void SetUp() override {
        // With --nofork the daemon stays the child process that TearDown terminates. With
        // --print-address it writes the address of its bus to standard output, where it is read
        // below.
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        ASSERT_TRUE(daemon_.waitForStarted(5000));
        // The address line also tells that the bus is listening, so the palette is made only after
        // it. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(daemon_.waitForReadyRead(5000));
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        palette = std::make_unique<TQBibliographyPalette>(address_, QStringLiteral("BERB"),
                                                          std::make_unique<Signals>(&beeps));
    }
    void TearDown() override {
        // The palette goes first, while its bus still exists; then the manager, and the daemon
        // last, since both others are connected to it.
        palette.reset();
        stopManager();
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }
    // The manager, greeting back with the preferences; "post ID" lines counted in posts().
    void startManager(const QString& preferences) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the bus address is changed in the copied environment, which puts the manager on the
        // private bus the palette listens to.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        manager_.setProcessEnvironment(environment);
        // Each --on pair gives a message and the reply to it. The reply to FIND is spelled in hex:
        // "{Smith 2000}" has 12 characters, and the explicit length 13 takes in the zero byte
        // after them, giving 26 hex digits.
        manager_.start(QStringLiteral(KAVRIT_FAKE_REFERENCE_MANAGER),
                       {QStringLiteral("--on"), QStringLiteral("IMHR=PREF:") + preferences, QStringLiteral("--on"),
                        QStringLiteral("FIND=cite:") + QString::fromLatin1(QByteArray("{Smith 2000}\0", 13).toHex())});
        ASSERT_TRUE(manager_.waitForStarted(5000));
        // This waits for the manager's presence only. Its preferences arrive in a later message,
        // so a test that depends on them waits for supportsCitationVerification or
        // supportsLiveBibliography as well.
        ASSERT_TRUE(waitFor([&] { return palette->managerRunning(); }));
    }
    void stopManager() {
        // TearDown calls this after every test, including those that never started a manager or
        // have stopped it already.
        if (manager_.state() == QProcess::NotRunning) return;
        manager_.terminate();
        manager_.waitForFinished(5000);
        // What a manager printed is its own: the next one's greetings are counted afresh.
        manager_.readAllStandardOutput();
        output_.clear();
    }
    int handshakes() {
        // Reading drains the process's buffer, so the output is collected and the whole of it
        // counted each time. A line split over two reads is still counted once it is complete.
        output_ += QString::fromLatin1(manager_.readAllStandardOutput());
        // 494d4852 is IMHR in hex, the greeting that startManager has the manager answer with
        // PREF.
        return int(output_.count(QStringLiteral("post 494d4852")));
    }

    // Stands before the palette, whose Signals object holds a pointer to it, and so is destroyed
    // after it.
    int beeps = 0;
    std::unique_ptr<TQBibliographyPalette> palette;

private:
    QProcess daemon_;
    QProcess manager_;
    QString address_;
    QString output_;

protected:
    // Takes the message ID in hex, as the manager prints it. It shares the collected output with
    // handshakes(), so calling one never loses lines for the other.
    int posts(const char* id) {
        output_ += QString::fromLatin1(manager_.readAllStandardOutput());
        return int(output_.count(QStringLiteral("post ") + QLatin1String(id)));
    }
};

}  // namespace

TEST_F(BibliographyPalette, TheManagersCommandsNeedItRunningAndItsPreferencesComeWithItsGreeting) {
    using C = TQCommandId;
    Document document;
    palette->registerFrontClient(document);
    // Asks the palette anew on each call, so the same check can be repeated after the document or
    // the manager has changed.
    const auto enabled = [&](C command) { return palette->validateCommand(command, document); };
    const C needManager[] = {C::SwitchToReferenceDatabase, C::FindInReferenceDatabase, C::ScanDocument,
                             C::VerifyCitations, C::SynchronizeDatabase};
    for (const C command : needManager) EXPECT_FALSE(enabled(command)) << int(command);
    EXPECT_TRUE(enabled(C::ConvertTextToCitations));
    EXPECT_TRUE(enabled(C::EnterCitationManually)) << "a citation written by hand needs no manager";
    EXPECT_TRUE(enabled(C::UnscanDocument));
    palette->performCommand(C::ScanDocument, document);
    EXPECT_EQ(beeps, 1) << "a disabled command beeps";
    // The style mapping sheet needs no manager, only a document that can be edited.
    palette->performCommand(C::EditBibliographyStyleMappings, document);
    EXPECT_EQ(document.setupEdits, 1);
    document.editing = false;
    EXPECT_FALSE(enabled(C::EditBibliographyStyleMappings));
    EXPECT_FALSE(enabled(C::UnscanDocument));
    document.editing = true;

    // Preferences: switching by itself, the verification protocol.
    startManager(QStringLiteral("000000020001"
                                "0001"));
    ASSERT_TRUE(waitFor([&] { return palette->supportsCitationVerification(); })) << "NO until PREF";
    // The greeting is waited for although the preferences are already in: the palette can have its
    // answer before the manager's printed line has been read. Exactly one also shows that the
    // palette did not greet twice.
    ASSERT_TRUE(waitFor([&] { return handshakes() == 1; }));
    for (const C command : needManager) EXPECT_TRUE(enabled(command)) << int(command);
    document.live = true;
    EXPECT_FALSE(enabled(C::ScanDocument)) << "the live bibliography scans by itself";
    EXPECT_FALSE(enabled(C::UnscanDocument));
    document.live = false;

    // Find sends FIND; the manager answers with a cite, inserted once the event is handled.
    palette->performCommand(C::FindInReferenceDatabase, document);
    ASSERT_TRUE(waitFor([&] { return !document.inserted.isEmpty(); }));
    // The manager sent the citation in braces and the document gets it without them.
    EXPECT_EQ(document.inserted, QStringList{QStringLiteral("Smith 2000")});

    // Quitting disables the commands; a new start greets anew with the preferences reset.
    stopManager();
    // The process has ended by now, but the palette learns of it from the bus, which takes a turn
    // of the event loop.
    ASSERT_TRUE(waitFor([&] { return !palette->managerRunning(); }));
    EXPECT_FALSE(palette->supportsCitationVerification());
    for (const C command : needManager) EXPECT_FALSE(enabled(command)) << int(command);
    startManager(QStringLiteral("00000000"));
    // One and not two, because stopManager() threw away the first manager's output.
    ASSERT_TRUE(waitFor([&] { return handshakes() == 1; })) << "the new manager's own greeting";
    EXPECT_FALSE(palette->supportsCitationVerification());
    EXPECT_FALSE(enabled(C::VerifyCitations));
    // Scanning needs a running manager but not the verification protocol, unlike VerifyCitations
    // just above.
    EXPECT_TRUE(enabled(C::ScanDocument)) << "through the older messages";
}

TEST_F(BibliographyPalette, ACitationWithoutAFrontDocumentBeeps) {
    Document document;
    // Added but not registered as front: the palette knows the document, yet has no front document
    // to hand a citation to.
    palette->addClient(document);
    startManager(QStringLiteral("000000020001"
                                "0001"));
    // Once the preferences are in, the greeting has been answered, so the beep counted below
    // belongs to the citation.
    ASSERT_TRUE(waitFor([&] { return palette->supportsCitationVerification(); }));
    // The command acts on its document; the cite that answers it finds no front document.
    palette->performCommand(TQCommandId::FindInReferenceDatabase, document);
    ASSERT_TRUE(waitFor([&] { return beeps == 1; }));
    // The citation is not handed to the document that gave the command either.
    EXPECT_TRUE(document.inserted.isEmpty());
}

TEST_F(BibliographyPalette, TheListedCitationsInsertFindAndDragByTheirRow) {
    TQBibliographyTPalette window(*palette);
    Document document;
    document.used = {QStringLiteral("Smith and Jones 1987 #102"), QStringLiteral("Lee 2001")};
    // The window is brought up before a document is registered, so the list is first seen disabled
    // and then filled by the registration.
    window.surface();
    EXPECT_FALSE(window.citationList()->isEnabled()) << "no front document";
    palette->registerFrontClient(document);
    // No events are processed in between: registering the front document fills the list at once.
    ASSERT_EQ(window.citationList()->count(), 2);
    // The row shows a shortened label: "and" becomes "&", 1987 becomes '87 and "#102" is left out.
    // The insertion below must still yield the full citation, so a row has to lead back to the
    // document's own string and not to its label.
    EXPECT_EQ(window.citationList()->item(0)->text(), QStringLiteral("Smith & Jones '87"));
    EXPECT_FALSE(window.liveBibliographyCheckbox()->isEnabled()) << "no manager";

    window.activateRow(0, Qt::NoModifier);
    EXPECT_EQ(document.inserted, QStringList{QStringLiteral("Smith and Jones 1987 #102")});
    // Control turns the same activation into a search in the document, which needs no manager.
    window.activateRow(1, Qt::ControlModifier);
    EXPECT_EQ(document.found, QStringList{QStringLiteral("Lee 2001")});

    // A dragged row carries its text.
    QListWidgetItem* row = window.citationList()->item(1);
    // The model hands over a new object that belongs to the caller, hence the unique_ptr.
    const std::unique_ptr<QMimeData> data(
        window.citationList()->model()->mimeData({window.citationList()->indexFromItem(row)}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), QStringLiteral("Lee 2001"));

    // With Alt the manager finds it (FNDN); live bibliography support enables the checkbox.
    startManager(QStringLiteral("0000000500010001000000000001"));
    ASSERT_TRUE(waitFor([&] { return palette->supportsLiveBibliography(); }));
    EXPECT_TRUE(window.liveBibliographyCheckbox()->isEnabled());
    window.activateRow(1, Qt::AltModifier);
    // The count is waited for, since the message crosses the bus and comes back as printed output
    // of another process.
    EXPECT_TRUE(waitFor([&] { return posts("464e444e") == 1; }));
    palette->resignFrontClient(document);
    // Resigning empties the list at once, as registering filled it.
    EXPECT_EQ(window.citationList()->count(), 0);
}

}  // namespace kavrit
