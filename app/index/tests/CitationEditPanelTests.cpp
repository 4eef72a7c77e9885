// The citation edit panel offscreen: typed option marks, text from an input method, the display
// popup following the final text, and the verify button against the test reference manager on a
// private bus (hidden, disabled, cancelling, verified).

#include "app/index/TQBibliographyPalette.h"
#include "app/index/TQCitationEditPanel.h"
#include "app/views/TQHooterView.h"

#include "model/content/TQExternalCitation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QInputMethodEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kavrit::citationpaneltest {

namespace {

// Processes events until the condition holds, 10 seconds at most by default. The palette and the
// panel live on this thread, so messages from the bus are delivered only while this loop runs.
template <class Condition>
bool waitFor(Condition condition, int milliseconds = 10000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        // Reached only after the condition has failed once more, so a result that arrives in the
        // last slice still counts even if the time has run out meanwhile.
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The tests here judge the panel by its controls and its citation, so beeps and alerts are
// dropped.
struct Signals final : TQBibliographyPaletteSignals {
    void beep() override {}
    void alert(const QString&, const QString&, QWidget*) override {}
};

// Strings as the manager's replies carry them: UTF-8, each closed by a zero byte, the whole in
// hex. "ab" and "c" give 6162006300, and an empty string still leaves its 00.
QString hexStrings(const QStringList& strings) {
    QByteArray bytes;
    for (const QString& s : strings) bytes += s.toUtf8() + QByteArray(1, '\0');
    return QString::fromLatin1(bytes.toHex());
}

// Preferences after which the palette reports support for citation verification. The two literals
// join into one run of 16 digits.
const QString kMarkII = QStringLiteral("000000020001"
                                       "0001");
// Compared as a whole string, so the panel has to keep the record unchanged.
const QString kRecord = QStringLiteral("<xml><records><record><rec-number>7</rec-number></record></records></xml>");

class CitationEditPanel : public ::testing::Test {
protected:
    void SetUp() override {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        ASSERT_TRUE(daemon_.waitForStarted(5000));
        ASSERT_TRUE(daemon_.waitForReadyRead(5000));
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        palette =
            std::make_unique<TQBibliographyPalette>(address_, QStringLiteral("BERB"), std::make_unique<Signals>());
    }
    void TearDown() override {
        // The panel refers to the palette and goes before it, and the palette goes before the bus
        // it is connected to.
        panel.reset();
        palette.reset();
        // Some tests never start a manager.
        if (manager_.state() != QProcess::NotRunning) {
            manager_.terminate();
            manager_.waitForFinished(5000);
        }
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }
    // The manager with its preferences and its further answers ("ID=REPLY").
    void startManager(const QString& preferences, const QStringList& answers = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        manager_.setProcessEnvironment(environment);
        QStringList arguments{QStringLiteral("--on"), QStringLiteral("IMHR=PREF:") + preferences};
        // Every further answer needs an --on of its own before it.
        for (const QString& answer : answers) arguments << QStringLiteral("--on") << answer;
        manager_.start(QStringLiteral(KAVRIT_FAKE_REFERENCE_MANAGER), arguments);
        ASSERT_TRUE(manager_.waitForStarted(5000));
        // Only the manager's presence is certain after this. Tests that need the protocol wait for
        // supportsCitationVerification too, as the preferences come in a separate message.
        ASSERT_TRUE(waitFor([&] { return palette->managerRunning(); }));
    }
    // The panel shown on the citation (a new one for null), its temporary field focused.
    void open(Ref<const TQExternalCitation> citation = nullptr) {
        // Each call makes a new panel and drops the one before, so nothing typed earlier carries
        // over.
        panel = std::make_unique<TQCitationEditPanel>(*palette);
        panel->load({.citation = std::move(citation),
                     .surroundingAttributes = nullptr,
                     .styleEnvironment = nullptr,
                     .preText = QStringLiteral("As shown by ")});
        panel->show();
        // Made active by hand, since focus is given only within the active window and offscreen
        // there is no window manager to activate it.
        QApplication::setActiveWindow(panel.get());
        panel->tempCitationField().setFocus();
        // Lets the show and focus events run before a test types or looks at a control.
        QCoreApplication::processEvents();
    }
    static Ref<const TQExternalCitation> citationOf(const QString& temp, const QString& final = {}) {
        return makeRef<TQExternalCitation>(AttributedString::make(temp),
                                           final.isEmpty() ? nullptr : AttributedString::make(final), QString(),
                                           TQExternalCitation::Flags{}, 0);
    }

    std::unique_ptr<TQBibliographyPalette> palette;
    std::unique_ptr<TQCitationEditPanel> panel;

private:
    QProcess daemon_;
    QProcess manager_;
    QString address_;
};

}  // namespace

TEST_F(CitationEditPanel, ATypedOptionMarkSetsItsOptionWhateverItsBoxSays) {
    open();
    // Makes sure that the option found set below can only have come from the typed mark.
    ASSERT_FALSE(panel->selfRemoveBox().isChecked());
    QTest::keyClicks(&panel->tempCitationField(), QStringLiteral("!Smith"));
    const Ref<const TQExternalCitation> typed = panel->citation();
    EXPECT_EQ(typed->tempCitation()->string(), QStringLiteral("Smith")) << "the mark is read out of the text";
    EXPECT_TRUE(typed->selfRemove());
    // The mark sets its own option and no other.
    EXPECT_FALSE(typed->dontEnclose());
    EXPECT_FALSE(typed->suppressSuperscript());
}

TEST_F(CitationEditPanel, TextFromAnInputMethodIsTheTemporaryText) {
    open();
    QInputMethodEvent commit;
    // Committed text comes in one event without key presses, so a field that follows only keys
    // would miss it. The right-to-left letters also show that the text is kept in the order it was
    // committed.
    commit.setCommitString(QStringLiteral("כהן 2001"));
    QCoreApplication::sendEvent(&panel->tempCitationField(), &commit);
    EXPECT_EQ(panel->citation()->tempCitation()->string(), QStringLiteral("כהן 2001"));
}

TEST_F(CitationEditPanel, TheDisplayPopupFollowsTheFinalText) {
    // The identification 42 differs from the 0 that citationOf() gives, so a citation rebuilt
    // without it would be noticed.
    const auto edited = makeRef<TQExternalCitation>(AttributedString::make(QStringLiteral("Lee 2001")),
                                                    AttributedString::make(QStringLiteral("(Lee, 2001)")), QString(),
                                                    TQExternalCitation::Flags{.renderAsFinal = true}, 42);
    open(edited);
    EXPECT_TRUE(panel->displayModePopup().isEnabled());
    // Item 1 shows the final text, item 0 the temporary one.
    EXPECT_EQ(panel->displayModePopup().currentIndex(), 1) << "the citation shows its final text";
    const Ref<const TQExternalCitation> kept = panel->citation();
    EXPECT_TRUE(kept->renderAsFinal());
    EXPECT_EQ(kept->finalCitation()->string(), QStringLiteral("(Lee, 2001)"));
    EXPECT_EQ(kept->identification(), 42u) << "the edit keeps the edited citation's identification";

    open(citationOf(QStringLiteral("Smith 2000")));
    EXPECT_FALSE(panel->displayModePopup().isEnabled()) << "no final text";
    EXPECT_EQ(panel->displayModePopup().currentIndex(), 0);
    panel->finalCitationField().setFocus();
    QTest::keyClicks(&panel->finalCitationField(), QStringLiteral("[1]"));
    // The popup is enabled while typing, without the field having to lose focus.
    EXPECT_TRUE(panel->displayModePopup().isEnabled()) << "typing a final text enables it";
    // A final text alone does not switch the citation over: the popup still stands on item 0.
    EXPECT_FALSE(panel->citation()->renderAsFinal()) << "until the final item is chosen";
}

TEST_F(CitationEditPanel, TheVerifyButtonIsHiddenWithoutTheProtocolAndDisabledWithoutTextOrManager) {
    open(citationOf(QStringLiteral("Smith 2000")));
    // isVisibleTo asks whether the button would show along with the panel, so the answer doesn't
    // depend on the offscreen window itself.
    EXPECT_FALSE(panel->verifyButton().isVisibleTo(panel.get())) << "no manager, no protocol";

    startManager(kMarkII);
    ASSERT_TRUE(waitFor([&] { return palette->supportsCitationVerification(); }));
    // A new panel, loaded once the protocol is known and without a citation, so the button is
    // present but has nothing to verify.
    open();
    EXPECT_TRUE(panel->verifyButton().isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->verifyButton().isEnabled()) << "an empty temporary text";
    QTest::keyClicks(&panel->tempCitationField(), QStringLiteral("Smith"));
    EXPECT_TRUE(panel->verifyButton().isEnabled());
    EXPECT_EQ(panel->verifyButton().toolTip(), QStringLiteral("Verify Citation"));
}

TEST_F(CitationEditPanel, AManagerWithoutTheProtocolHidesTheVerifyButton) {
    startManager(QStringLiteral("00000000"));
    open(citationOf(QStringLiteral("Smith 2000")));
    // A running manager is not enough. Its preferences must announce the verification protocol as
    // well.
    EXPECT_FALSE(panel->verifyButton().isVisibleTo(panel.get()));
}

TEST_F(CitationEditPanel, WhileVerifyingOkAndCancelAreDisabledAndTheButtonCancels) {
    // The manager never answers the verification.
    startManager(kMarkII);
    ASSERT_TRUE(waitFor([&] { return palette->supportsCitationVerification(); }));
    open(citationOf(QStringLiteral("Smith 2000")));
    panel->verifyOrCancel();
    ASSERT_TRUE(panel->isVerifying());
    EXPECT_FALSE(panel->okButton().isEnabled());
    EXPECT_FALSE(panel->cancelButton().isEnabled());
    EXPECT_FALSE(panel->selfRemoveBox().isEnabled());
    // The button stays enabled as the way out, since OK and Cancel are both disabled.
    EXPECT_TRUE(panel->verifyButton().isEnabled());
    EXPECT_EQ(panel->verifyButton().toolTip(), QStringLiteral("Cancel Verification"));
    // The same call that started the verification cancels it, because one is running now.
    panel->verifyOrCancel();
    EXPECT_FALSE(panel->isVerifying());
    EXPECT_TRUE(panel->okButton().isEnabled());
    EXPECT_TRUE(panel->cancelButton().isEnabled());
    // Cancelling must also remove the job from the connection; resetting the panel alone would
    // leave it waiting there.
    EXPECT_EQ(palette->connection().scanJobCount(), 0u);
}

TEST_F(CitationEditPanel, AVerifiedTextKeepsItsRecordOnlyWhileItIsTheVerifiedOne) {
    // The manager confirms "Smith, 2000" with its record.
    startManager(kMarkII, {QStringLiteral("PRSQ=PRSR:0000TTTTTTTT00000001") +
                           hexStrings({QStringLiteral("Smith, 2000"), kRecord})});
    ASSERT_TRUE(waitFor([&] { return palette->supportsCitationVerification(); }));
    open(citationOf(QStringLiteral("Smith 2000")));
    panel->verifyOrCancel();
    ASSERT_TRUE(waitFor([&] { return !panel->isVerifying(); }));
    // The comma shows whose text it is: "Smith 2000" was loaded and "Smith, 2000" came back.
    EXPECT_EQ(panel->tempCitationText(), QStringLiteral("Smith, 2000")) << "the manager's text replaces the typed";
    EXPECT_EQ(panel->verifyButton().toolTip(), QStringLiteral("Citation Verified"));
    EXPECT_FALSE(panel->verifyButton().isEnabled());
    EXPECT_EQ(panel->citation()->xmlRecord(), kRecord);

    // Puts the cursor at the end whatever the replacement did to it, so that the letter is
    // appended and Backspace removes just that letter.
    QTest::keyClick(&panel->tempCitationField(), Qt::Key_End);
    QTest::keyClicks(&panel->tempCitationField(), QStringLiteral("a"));
    EXPECT_EQ(panel->verifyButton().toolTip(), QStringLiteral("Verify Citation"));
    // The record belongs to "Smith, 2000" alone, so with "Smith, 2000a" in the field the citation
    // is returned without it.
    EXPECT_TRUE(panel->citation()->xmlRecord().isEmpty());
    QTest::keyClick(&panel->tempCitationField(), Qt::Key_Backspace);
    // Nothing is sent to the manager again. What counts is whether the text equals the verified
    // one, not whether it was edited, so taking the letter back restores both the state and the
    // record.
    EXPECT_EQ(panel->verifyButton().toolTip(), QStringLiteral("Citation Verified"));
    EXPECT_EQ(panel->citation()->xmlRecord(), kRecord) << "the verified text again";
}

}  // namespace kavrit::citationpaneltest
