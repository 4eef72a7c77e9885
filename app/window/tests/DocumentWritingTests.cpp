// Writing the document: the package's form, undo after a save, backups, the autosave modes and a
// failed save.

#include "DocumentTestSupport.h"

#include "app/window/TQAllDocuments.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kavrit::documenttest {
namespace {

// An unreadable file gives the same empty array as an empty one. A document saved as a package is
// a folder, which QFile does not open, so the byte comparisons in these tests are made on the
// zipped form.
QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the event loop until the condition holds (or a generous deadline passes).
bool processEventsUntil(const std::function<bool()>& condition) {
    // The 20 seconds are an upper bound: the condition is tested between rounds of at most about
    // 20 ms of events, so a quick save ends the wait early.
    QDeadlineTimer deadline(20000);
    while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more because the last round of events may have made it true just as the deadline
    // passed.
    return condition();
}

// Adds to the common fixture a way to check what a save really put on disk.
class DocumentWriting : public DocumentTest {
protected:
    // Reads the file through a fresh document, so the text comes from disk and not from the
    // document under test. A failed read is recorded with EXPECT and not ASSERT, since an ASSERT
    // cannot leave a function that returns a value; the caller then compares whatever text the new
    // document holds.
    QString reopenedText(const QString& file) {
        const auto document = newDocument();
        Error error;
        EXPECT_TRUE(document->readFromPath(file, {}, &error)) << error.text().toStdString();
        return text(*document);
    }
};

// Runs the same edit and save once for each value of the preference; the type the document
// reports, the form on disk and the text read back must all agree with it.
TEST_F(DocumentWriting, ZippedByDefaultAFolderWithPackagesOn) {
    for (const bool packages : {false, true}) {
        TQKavritDocumentPreferences(defaults).setSaveDocumentsAsPackages(packages);
        const QString file = copyOfGenerated(QStringLiteral("Report.kavrit"));
        const auto window = openWindow(file);
        TQKavritDocument& document = window->document();
        EXPECT_EQ(document.writableType(),
                  packages ? TQKavritDocumentDocumentType : TQKavritZippedDocumentDocumentType);
        // The caret of a newly opened document is at the start, so the typed words become the
        // beginning of the text; the startsWith checks in these tests rest on that.
        type(document, QStringLiteral("Saved "));
        ASSERT_TRUE(document.saveToPath(file));
        EXPECT_EQ(QFileInfo(file).isDir(), packages);
        // These four bytes open a zip archive's first entry. A package has no such bytes to look
        // at, being a folder.
        if (!packages) EXPECT_TRUE(contents(file).startsWith("PK\x03\x04"));
        EXPECT_TRUE(reopenedText(file).startsWith(QStringLiteral("Saved ")));
        QDir(file).removeRecursively();
    }
    // A type the document does not write gives no wrapper and leaves the error unset, so the null
    // result is the sole sign of refusal and a caller must not wait for an error text.
    Error error;
    EXPECT_FALSE(newDocument()->fileWrapperOfType(kTQRTFType, nullptr, {}, &error));
    EXPECT_FALSE(error.isSet());
}

// Whatever the preference says, the save must mark the document as unedited; the undo stack alone
// differs. With the preference off, the saved state has to be remembered as a place in the undo
// history.
TEST_F(DocumentWriting, ASaveClearsUndoWhenThePreferenceSaysSo) {
    for (const bool clears : {true, false}) {
        TQKavritDocumentPreferences(defaults).setClearsWhenSaving(clears);
        const QString file = copyOfGenerated(QStringLiteral("Undo.kavrit"));
        const auto window = openWindow(file);
        TQKavritDocument& document = window->document();
        type(document, QStringLiteral("one "));
        type(document, QStringLiteral("two "));
        EXPECT_TRUE(document.isDocumentEdited());
        document.saveDocument();
        // Lets work that the save left in the event queue finish before the edited state and the
        // undo stack are read.
        QCoreApplication::processEvents();
        EXPECT_FALSE(document.isDocumentEdited());
        EXPECT_EQ(document.documentModel().undoManager().undoManager()->canUndo(), !clears) << clears;
        if (!clears) {
            // Undone back past the save: changed again; redone to it: saved.
            document.undo();
            EXPECT_TRUE(document.isDocumentEdited());
            document.redo();
            EXPECT_FALSE(document.isDocumentEdited());
        }
    }
}

// A revert has to undo three things at once: the text, the edited state and the undo stack. An
// undo step that survived would apply to text that is no longer there.
TEST_F(DocumentWriting, RevertingReadsTheFileAgainWithTheCaretAtTheStart) {
    const QString file = copyOfGenerated(QStringLiteral("Revert.kavrit"));
    const auto window = openWindow(file);
    TQKavritDocument& document = window->document();
    // Taken before typing, as the text the revert has to bring back.
    const QString saved = text(document);
    type(document, QStringLiteral("dropped "));
    ASSERT_TRUE(document.revertToSaved());
    EXPECT_EQ(text(document), saved);
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_FALSE(document.documentModel().undoManager().undoManager()->canUndo());
    // The view must have pages again after its text was replaced, not be left empty.
    EXPECT_FALSE(window->view().pageViews().empty());
    // Typing shows where the caret is. Had it stayed behind "dropped ", the new word would go in
    // eight characters from the start and the check would fail.
    type(document, QStringLiteral("first "));
    EXPECT_TRUE(text(document).startsWith(QStringLiteral("first "))) << "the caret at the start";
    // A document that was never saved has no file to read, so the revert reports false.
    EXPECT_FALSE(newDocument()->revertToSaved()) << "untitled";
}

// Follows the backup names through three situations in one folder: a single titled document, a
// second one with the same file name, and two untitled ones. The order matters, because the names
// taken earlier decide the later ones.
TEST_F(DocumentWriting, BackupsAreNamedAfterTheDocumentAndWrittenOnlyAfterChanges) {
    const QString report = copyOfGenerated(QStringLiteral("Report.kavrit"));
    QDir().mkpath(path(QStringLiteral("other")));
    const QString otherReport = path(QStringLiteral("other/Report.kavrit"));
    // Same file name, different folder: the two documents differ by their full path alone.
    ASSERT_TRUE(QFile::copy(report, otherReport));
    const QDir backups(host.backupFolder);

    const auto window = openWindow(report);
    window->document().performAutoBackup();
    EXPECT_FALSE(backups.exists(QStringLiteral("Report~.kavrit"))) << "no change, no backup";
    type(window->document(), QStringLiteral("first "));
    window->document().performAutoBackup();
    const QString backup = backups.filePath(QStringLiteral("Report~.kavrit"));
    // Checked with ASSERT since the steps below read this file and then remove it.
    ASSERT_TRUE(QFileInfo::exists(backup));
    EXPECT_TRUE(reopenedText(backup).startsWith(QStringLiteral("first ")));
    EXPECT_TRUE(window->document().isDocumentEdited()) << "a backup is a copy";
    EXPECT_EQ(window->document().filePath(), report);
    // With the first backup removed, the mere presence of the file tells whether the next call
    // wrote anything. The document is still edited at this point, so what counts is a change since
    // the last backup and not the edited state.
    ASSERT_TRUE(QFile::remove(backup));
    window->document().performAutoBackup();
    EXPECT_FALSE(QFileInfo::exists(backup)) << "a second beat without changes";

    // Another document of the same name keeps its own backup.
    const auto other = openWindow(otherReport);
    // "Report~" belongs to the first document, whose window is still open, so this one gets
    // "Report~2" even though the first backup has been deleted.
    type(other->document(), QStringLiteral("other "));
    other->document().performAutoBackup();
    EXPECT_TRUE(reopenedText(backups.filePath(QStringLiteral("Report~2.kavrit"))).startsWith(QStringLiteral("other ")));

    // Untitled documents share one, the later backup wins.
    const QString kavtem = copyOfGenerated(QStringLiteral("Form.kavtem"));
    // Opening the template file gives an untitled document, and doing it twice gives two of them
    // with no path to tell them apart.
    const auto untitled1 = openWindow(kavtem);
    const auto untitled2 = openWindow(kavtem);
    type(untitled1->document(), QStringLiteral("earlier "));
    type(untitled2->document(), QStringLiteral("later "));
    // The order of these two calls decides the result: both write "untitled~.kavrit", and the text
    // of the second call is what remains.
    untitled1->document().performAutoBackup();
    untitled2->document().performAutoBackup();
    EXPECT_EQ(untitled1->document().backupPath(), backups.filePath(QStringLiteral("untitled~.kavrit")));
    EXPECT_TRUE(
        reopenedText(backups.filePath(QStringLiteral("untitled~.kavrit"))).startsWith(QStringLiteral("later ")));
}

// A second process with a document of the same name (another folder) takes the next backup name
// rather than writing over this one's backups; the same document's own name stays its own.
TEST_F(DocumentWriting, BackupNamesAreClaimedAcrossProcesses) {
    // A name no other test of this program claims (the claims of a process last for its run).
    const QString folder = path(QStringLiteral("shared-backups"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The owner is passed as a path string and identifies the document. This process claims
    // "Ledger~" before any child is started, so the children meet a name that is already taken.
    EXPECT_EQ(TQClaimBackupName(folder, QStringLiteral("Ledger"), QStringLiteral("/a/Ledger.kavrit")), u"Ledger~");
    // The child answers the number of the name it got for its own Ledger (1 for "Ledger~").
    const auto claimInAnotherProcess = [&](const char* owner) {
        // The child has its own process id and claims the name under that. It must do nothing but
        // claim and exit, because it is a copy of the whole test program.
        const pid_t child = ::fork();
        // The child leaves by _exit, which skips exit handlers and the flushing of copied output
        // buffers; a normal return would go on running the remaining tests a second time.
        if (child == 0) {
            const QString name = TQClaimBackupName(folder, QStringLiteral("Ledger"), QString::fromLatin1(owner));
            ::_exit(name == u"Ledger~" ? 1 : name == u"Ledger~2" ? 2 : 9);
        }
        // Zero reads as exit code 0, which the child never answers, so a wait that fails cannot be
        // mistaken for a claimed name.
        int status = 0;
        ::waitpid(child, &status, 0);
        // The exit code carries the answer: 1 for "Ledger~", 2 for "Ledger~2", 9 for any other
        // name. A child ended by a signal gives -1, which matches no expectation.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(claimInAnotherProcess("/b/Ledger.kavrit"), 2) << "another document of the same name";
    EXPECT_EQ(claimInAnotherProcess("/a/Ledger.kavrit"), 1) << "the same document in another process";
}

// The same document opened by a second process (Exec=kavrit %F) is found by the lock file the
// first left beside it: the window asks before it opens; the lock of a process that is gone is
// taken over without asking, and closing removes this process's lock.
TEST_F(DocumentWriting, ADocumentOpenInAnotherProcessIsFoundByItsLock) {
    const QString file = copyOfGenerated(QStringLiteral("Locked.kavrit"));
    const QString lock = TQKavritDocument::fileLockPath(file);
    // The buffer is zeroed and the call gets one byte less than its size, so the name stays
    // terminated even if it is cut short.
    char hostName[256] = {};
    ASSERT_EQ(::gethostname(hostName, sizeof hostName - 1), 0);
    // Writes a lock in the form process id, space, host name, newline, for example "4321 myhost".
    // Truncating replaces what an earlier round left, and the file is closed when the lambda
    // returns, before the document is opened.
    const auto lockedBy = [&](qint64 pid) {
        QFile held(lock);
        ASSERT_TRUE(held.open(QIODevice::WriteOnly | QIODevice::Truncate));
        held.write(QByteArray::number(pid) + ' ' + QByteArray(hostName) + '\n');
    };
    // A real process that is alive during the test and is not this one; its id makes the lock look
    // held by somebody else.
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted());
    struct Case {
        const char* name;
        bool live;
        int answer;  // 0: no question
        bool opens;
    };
    // The first two cases differ in the answer alone: the second button cancels the opening, the
    // first goes on and takes over the lock.
    for (const Case& c :
         {Case{"live, cancelled", true, kTQAlertSecondButtonReturn, false},
          Case{"live, opened anyway", true, kTQAlertFirstButtonReturn, true}, Case{"gone", false, 0, true}}) {
        QProcess gone;
        gone.start(QStringLiteral("true"), {});
        ASSERT_TRUE(gone.waitForFinished());
        lockedBy(c.live ? other.processId() : gone.processId());
        // The host is shared by all three rounds, so alerts and answers of an earlier round would
        // falsify the count below.
        host.alerts.clear();
        host.answers.clear();
        if (c.answer) host.answers = {c.answer};
        Error error;
        auto window = TQKavritDocumentWindow::open(file, host, &error, options());
        EXPECT_EQ(window != nullptr, c.opens) << c.name;
        ASSERT_EQ(host.alerts.size(), c.answer ? 1u : 0u) << c.name;
        if (c.answer) EXPECT_EQ(host.alerts[0].title, u"Document Already Open") << c.name;
        if (!window) {
            // Cancelling gives no window and an error that is recognised as the user's own choice,
            // so a caller can stay silent instead of reporting a failure.
            EXPECT_TRUE(TQIsUserCancelledError(error)) << c.name;
            continue;
        }
        QFile held(lock);
        ASSERT_TRUE(held.open(QIODevice::ReadOnly));
        // The space after the number is part of the comparison: without it, process 12 would also
        // match a lock written by process 123.
        EXPECT_TRUE(held.readAll().startsWith(QByteArray::number(QCoreApplication::applicationPid()) + ' ')) << c.name;
        // The lock must go on this call, while the window object still exists, not first when it
        // is destroyed.
        window->document().windowWillClose();
        EXPECT_FALSE(QFileInfo::exists(lock)) << c.name << ": left after closing";
    }
    // Ends the helper long before its 60 seconds and waits for it, since a QProcess should not be
    // destroyed while its program runs.
    other.kill();
    other.waitForFinished();
}

TEST_F(DocumentWriting, TimedAutosaveSavesOnlyTitledChangedDocuments) {
    autosave = {.mode = TQAutosaveMode::timed, .intervalMinutes = 1};
    const QString file = copyOfGenerated(QStringLiteral("Timed.kavrit"));
    const auto titled = openWindow(file);
    const auto untitled = openWindow(copyOfGenerated(QStringLiteral("Timed.kavtem")));
    // A path stands ready should a save panel come up for the untitled document. The panel count
    // at the end must still be 0: a timed save may not interrupt with a question.
    host.savePath = path(QStringLiteral("never.kavrit"));
    const QByteArray before = contents(file);

    // Emitting the shared signal takes the place of the timer, so the test does not wait out the
    // one-minute interval.
    emit TQAllDocuments::shared().autosaveDue();
    QCoreApplication::processEvents();
    EXPECT_EQ(contents(file), before) << "unchanged";
    type(titled->document(), QStringLiteral("timed "));
    type(untitled->document(), QStringLiteral("timed "));
    emit TQAllDocuments::shared().autosaveDue();
    QCoreApplication::processEvents();
    // One beat has to treat the two documents differently: the titled one is written and becomes
    // unedited, the untitled one keeps its change unsaved.
    EXPECT_FALSE(titled->document().isDocumentEdited());
    EXPECT_TRUE(reopenedText(file).startsWith(QStringLiteral("timed ")));
    EXPECT_TRUE(untitled->document().isDocumentEdited());
    EXPECT_EQ(host.savePanels, 0);
}

TEST_F(DocumentWriting, AutosaveInPlaceWritesAfterTheLastChangeAndBeforeClosing) {
    autosave = {.mode = TQAutosaveMode::inPlace};
    const QString file = copyOfGenerated(QStringLiteral("InPlace.kavrit"));
    const QByteArray before = contents(file);
    // The local variable hides the fixture's method of the same name, hence the explicit this.
    auto options = this->options();
    // With no delay the save becomes due as soon as events run, not after the usual pause in
    // typing.
    options.autosaveDelayMilliseconds = 0;
    Error error;
    const auto window = TQKavritDocumentWindow::open(file, host, &error, options);
    ASSERT_TRUE(window);
    TQKavritDocument& document = window->document();
    type(document, QStringLiteral("kept "));
    // Both parts are needed: the document must count as saved, and the background write must have
    // ended before the file is read.
    EXPECT_TRUE(processEventsUntil([&] { return !document.isDocumentEdited() && !document.backgroundSaveRunning(); }));
    EXPECT_TRUE(reopenedText(file).startsWith(QStringLiteral("kept ")));
    EXPECT_TRUE(document.documentModel().undoManager().undoManager()->canUndo()) << "undo stays over an autosave";

    // Closing saves the change the timer has not reached.
    QObject::disconnect(&document, &TQKavritDocument::displayNameChanged, nullptr, nullptr);
    // Closing follows the typing directly, with no wait for the timer, so it is up to
    // windowWillClose to write this change.
    type(document, QStringLiteral("closing "));
    document.windowWillClose();
    EXPECT_FALSE(document.isDocumentEdited());
    // The caret stood behind "kept ", so the second word follows the first: "kept closing ".
    EXPECT_TRUE(reopenedText(file).startsWith(QStringLiteral("kept closing ")));
    EXPECT_NE(contents(file), before);
    // In this mode closing saves without a question, and neither save raised an alert.
    EXPECT_TRUE(host.alerts.empty());
}

TEST_F(DocumentWriting, AutosaveInPlaceWaitsWhileEditingIsBlocked) {
    autosave = {.mode = TQAutosaveMode::inPlace};
    const QString file = copyOfGenerated(QStringLiteral("Run.kavrit"));
    const QByteArray before = contents(file);
    auto options = this->options();
    options.autosaveDelayMilliseconds = 0;
    Error error;
    const auto window = TQKavritDocumentWindow::open(file, host, &error, options);
    ASSERT_TRUE(window);
    TQKavritDocument& document = window->document();
    type(document, QStringLiteral("waiting "));
    // As a find set run blocks it.
    document.blockEditing();
    // Called directly so that the refusal does not depend on a timer. The wait after it gives a
    // save that was started regardless the time to reach the disk, where the comparison would find
    // it.
    document.autosaveInPlace();
    document.waitForBackgroundSave();
    EXPECT_EQ(contents(file), before) << "saved during the run";
    document.unblockEditing();
    // The held-back change is still pending, and the same call that did nothing during the block
    // now writes it.
    document.autosaveInPlace();
    EXPECT_TRUE(processEventsUntil([&] { return !document.isDocumentEdited() && !document.backgroundSaveRunning(); }));
    EXPECT_TRUE(reopenedText(file).startsWith(QStringLiteral("waiting ")));
}

// The counterpart of the in-place mode: windowWillClose itself writes nothing, and the typed text
// is lost with the window.
TEST_F(DocumentWriting, ClosingWithoutAutosaveLeavesTheFile) {
    const QString file = copyOfGenerated(QStringLiteral("Off.kavrit"));
    const QByteArray before = contents(file);
    const auto window = openWindow(file);
    type(window->document(), QStringLiteral("dropped "));
    window->document().windowWillClose();
    EXPECT_EQ(contents(file), before);
}

TEST_F(DocumentWriting, AFailedSaveLeavesTheOldFileWhole) {
    const QString file = copyOfGenerated(QStringLiteral("Kept.kavrit"));
    const QByteArray before = contents(file);
    const auto window = openWindow(file);
    type(window->document(), QStringLiteral("lost "));
    // The folder refuses new files, or (for the superuser, whom permissions do not stop) the file
    // size limit refuses the bytes.
    const bool superuser = ::geteuid() == 0;
    // The present limit is kept whole, so that restore can put back exactly what was there.
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Undoes whichever obstacle was set up. It has to run before the checks that follow, which
    // read the file again and would otherwise work under the same obstacle.
    const auto restore = [&] {
        if (superuser) {
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_DFL);
        } else {
            QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    };
    if (superuser) {
        // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // leaves the write to fail with an error that the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The soft limit alone is lowered; the hard limit stays, so the soft one can be raised
        // again afterwards.
        rlimit small = limit;
        small.rlim_cur = 512;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    } else {
        // Without the write permission no entry can be created or replaced in the folder, while
        // reading and entering it still work.
        ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    }
    // The result is kept and judged after restore, so that a failed check cannot leave the
    // obstacle in place.
    const bool saved = window->document().saveToPath(file);
    restore();
    EXPECT_FALSE(saved);
    EXPECT_EQ(host.errors.size(), 1u);
    // The change is not on disk, so the document must go on counting as edited, and the user can
    // try again.
    EXPECT_TRUE(window->document().isDocumentEdited());
    EXPECT_EQ(contents(file), before);
    EXPECT_FALSE(reopenedText(file).startsWith(QStringLiteral("lost ")));
}

// The file changed on disk since it was opened (another program, or the same document saved in a
// second window or process): Save asks, and only Save Anyway writes over it; a save in place
// (mode 1) leaves it for the next Save to ask.
TEST_F(DocumentWriting, AFileChangedOnDiskIsNeverWrittenOverWithoutAsking) {
    // oursOnDisk tells whose text the file holds after the answer, stillEdited whether this window
    // has something left to save. Revert and cancel both leave the other text on disk and differ
    // in the second point.
    struct Case {
        const char* name;
        int answer;
        bool oursOnDisk;
        bool stillEdited;
    };
    for (const Case& c : {Case{"save anyway", kTQAlertFirstButtonReturn, true, false},
                          Case{"revert", kTQAlertSecondButtonReturn, false, false},
                          Case{"cancel", kTQAlertThirdButtonReturn, false, true}}) {
        const QString file = copyOfGenerated(QStringLiteral("Shared.kavrit"));
        const auto mine = openWindow(file);
        // Two windows of this process on one file: the second one's save is the change on disk
        // that the first does not know of.
        const auto theirs = openWindow(file);
        type(theirs->document(), QStringLiteral("theirs "));
        ASSERT_TRUE(theirs->document().saveToPath(file));
        type(mine->document(), QStringLiteral("mine "));
        // Noticed on being asked, before any save is tried.
        EXPECT_TRUE(mine->document().fileChangedOnDisk()) << c.name;
        host.alerts.clear();
        host.answers = {c.answer};
        mine->document().saveDocument();
        QCoreApplication::processEvents();
        ASSERT_EQ(host.alerts.size(), 1u) << c.name;
        EXPECT_EQ(host.alerts[0].title, u"Document Changed on Disk") << c.name;
        EXPECT_EQ(reopenedText(file).startsWith(u"mine "), c.oursOnDisk) << c.name;
        EXPECT_EQ(reopenedText(file).startsWith(u"theirs "), !c.oursOnDisk) << c.name;
        EXPECT_EQ(mine->document().isDocumentEdited(), c.stillEdited) << c.name;
        // Reverting also has to load the other window's text into this one, not just drop the
        // edit.
        if (c.answer == kTQAlertSecondButtonReturn)
            EXPECT_TRUE(text(mine->document()).startsWith(u"theirs ")) << c.name;
        EXPECT_TRUE(host.errors.empty()) << c.name;
    }

    autosave = {.mode = TQAutosaveMode::inPlace};
    const QString file = copyOfGenerated(QStringLiteral("Autosaved.kavrit"));
    // Asked for after the mode is set, so that the options are made with it in place.
    auto inPlace = options();
    inPlace.autosaveDelayMilliseconds = 0;
    Error error;
    const auto window = TQKavritDocumentWindow::open(file, host, &error, inPlace);
    ASSERT_TRUE(window);
    // Sixteen bytes longer than a generated copy, so the replaced file differs from that copy in
    // size as well as content.
    const QByteArray other = contents(copyOfGenerated(QStringLiteral("Other.kavrit"))) + QByteArray(16, '\0');
    QFile replaced(file);
    ASSERT_TRUE(replaced.open(QIODevice::WriteOnly | QIODevice::Truncate));
    replaced.write(other);
    // Closed here so that the bytes are on disk before the autosave looks at the file.
    replaced.close();
    type(window->document(), QStringLiteral("unsaved "));
    window->document().autosaveInPlace();
    // A save that was wrongly started would have finished by now and would show in the comparison.
    window->document().waitForBackgroundSave();
    EXPECT_EQ(contents(file), other) << "a save in place wrote over the changed file";
    EXPECT_TRUE(window->document().isDocumentEdited());
    // Closing in this mode saves what is pending, so the edit is given up before the window goes.
    window->document().discardChangesOnClose();
}

}  // namespace
}  // namespace kavrit::documenttest
