/*
 * Checks the update search: turning version texts into comparable numbers, parsing the XML
 * description, deciding when a check is due, and running the manager against a loopback server.
 * The fixture gives the manager temporary defaults and a fixed clock, and records its signals in
 * two lists. A check asks the update places in turn until one gives a complete description, so the
 * tests judge it by the lists, the requests received and the stored date.
 */
#include "app/shell/TQKavritUpdateInfo.h"
#include "app/shell/tests/LoopbackServer.h"

#include "platform/foundation/UserDefaults.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kavrit {
namespace {

using nettest::LoopbackServer;

// The arguments go in as raw markup, without escaping. The extra part comes after the first
// full-version element, which lets a test add a second one that replaces it.
QByteArray description(const QByteArray& version, const QByteArray& mirrors, const QByteArray& extra = {}) {
    return "<?xml version=\"1.0\"?><update-info><full-version>" + version +
           "</full-version><info-url>https://example.test/notes</info-url>" + extra + "<download-urls>" + mirrors +
           "</download-urls></update-info>";
}
// A complete mirror has both a name and an address; leaving either out makes the parser skip it.
const QByteArray kMirror = "<m><url-name>One</url-name><url-data>https://example.test/u.zip</url-data></m>";

TEST(UpdateVersion, NumbersAndTheirTexts) {
    EXPECT_EQ(TQFullVersionNumber(kTQRunningReleaseVersion), 4'051'201);
    EXPECT_EQ(TQBasicVersionNumber(QStringLiteral("4.1.2.0")), 4'010'200);
    EXPECT_EQ(TQFullVersionNumber(QStringLiteral("4.1.2")), 0);
    struct Case {
        const char* version;
        const char* basic;
        const char* full;
    };
    // Zeros at the end of the basic version are dropped, so 4.1.0 shows as 4.1 and 4.0.0 as 4. A
    // text without four parts shows as a question mark.
    for (const Case c : {Case{"4.1.0.41000", "4.1", "4.1 (Build 41000)"}, Case{"4.0.0.40000", "4", "4 (Build 40000)"},
                         Case{"4.1.1.41101", "4.1.1", "4.1.1 (Build 41101)"}, Case{"4.1", "?", "?"}}) {
        EXPECT_EQ(TQLocalizedBasicVersionString(QString::fromLatin1(c.version)), QString::fromLatin1(c.basic));
        EXPECT_EQ(TQLocalizedFullVersionString(QString::fromLatin1(c.version)), QString::fromLatin1(c.full));
    }
}

TEST(UpdateVersion, OnlyAHigherFullNumberIsAnUpdate) {
    struct Case {
        const char* offered;
        bool update;
    };
    for (const Case c : {Case{"4.1.2.0", false}, Case{"4.1.1.41102", true}, Case{"4.2.0.42000", true},
                         Case{"4.1.1.41101", false}, Case{"9.9.9", false}}) {
        TQKavritUpdateInfo info;
        info.fullVersion = QString::fromLatin1(c.offered);
        EXPECT_EQ(info.isActuallyAnUpdate(), c.update) << c.offered;
    }
}

TEST(UpdateDescription, ParsesMirrorsAndSkipsIncompleteOnes) {
    const auto info = TQKavritUpdateInfo::parse(description(
        "4.2.0.42000", kMirror + "<m><url-name>No data</url-name></m><m><url-data>https://x.test/a</url-data></m>",
        "<system-version>2.5</system-version><full-version>4.2.0.42001</full-version>"));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isComplete());
    EXPECT_EQ(info->fullVersion, u"4.2.0.42001") << "a later element replaces an earlier one";
    ASSERT_EQ(info->downloadURLs.size(), 1u);
    EXPECT_EQ(info->downloadURLs[0].urlName, u"One");
    // The system-version element is an inclusive minimum: 2.0 is too old for 2.5, while 2.5 itself
    // will do.
    EXPECT_FALSE(info->updateCompatibleWithSystem(2.0));
    EXPECT_TRUE(info->updateCompatibleWithSystem(2.5));
    EXPECT_EQ(info->systemVersionString(), QSysInfo::prettyProductName()) << "no stored name: the running system";

    // Parsing and completeness are separate answers. A well-formed description without a usable
    // mirror still parses, and the caller has to ask isComplete before offering it.
    const auto noData = TQKavritUpdateInfo::parse(description("4.2.0.42000", "<m><url-name>A</url-name></m>"));
    ASSERT_TRUE(noData);
    EXPECT_FALSE(noData->isComplete());
    EXPECT_TRUE(noData->updateCompatibleWithSystem()) << "no system-version: any system";
    // Text after the root element and an unclosed element are both malformed XML, so parse returns
    // nothing at all.
    EXPECT_FALSE(TQKavritUpdateInfo::parse("<update-info></update-info><other/>"));
    EXPECT_FALSE(TQKavritUpdateInfo::parse("<update-info><unclosed>"));
}

// The description comes from outside: nesting past the limit (a recursion that overflowed the
// stack from 60,000 levels) and sizes past the limit are refused, not read.
TEST(UpdateDescription, DeepOrHugeDescriptionsAreRefused) {
    struct Case {
        const char* name;
        QByteArray data;
    };
    // The closed case is well formed, so its depth alone can make it fail; with the 20 levels
    // accepted below, the limit lies between the two. The run of 100,000 open tags is malformed
    // anyway and shows that such input ends in a refusal, not a crash. In the last case the x
    // bytes alone fill a mebibyte, and the markup goes past it.
    const Case cases[] = {
        {"nested 100,000 deep", "<update-info>" + QByteArray("<a>").repeated(100'000)},
        {"nested past the limit, closed",
         description("4.2.0.42000", kMirror, QByteArray("<a>").repeated(40) + QByteArray("</a>").repeated(40))},
        {"over a mebibyte", description("4.2.0.42000", kMirror, "<x>" + QByteArray(1 << 20, 'x') + "</x>")},
    };
    for (const Case& c : cases) EXPECT_FALSE(TQKavritUpdateInfo::parse(c.data)) << c.name;
    EXPECT_TRUE(TQKavritUpdateInfo::parse(
        description("4.2.0.42000", kMirror, QByteArray("<a>").repeated(20) + QByteArray("</a>").repeated(20))))
        << "nesting within the limit";
}

TEST(UpdateRule, AWholePeriodMustHavePassed) {
    const QDateTime yesterday2300(QDate(2026, 3, 9), QTime(23, 0));
    const QDateTime today(QDate(2026, 3, 10), QTime(0, 0));
    struct Case {
        std::int64_t rule;
        QDateTime now;
        bool due;
    };
    // The last check was on 9 March at 23:00. Under rule 1, 22:59 the next day is 23 hours 59
    // minutes later and too early, while 23:01 is due, so a new calendar day is not enough. Rule 2
    // needs seven days. Rule 3 needs a calendar month, here 9 April at 23:00, and the exact end of
    // a period counts as due. Rules 0 and 7 are not due even after a year.
    const Case cases[] = {
        {1, today.addSecs(22 * 3600 + 59 * 60), false},
        {1, today.addSecs(23 * 3600 + 60), true},
        {2, yesterday2300.addDays(6), false},
        {2, yesterday2300.addDays(7), true},
        {3, QDateTime(QDate(2026, 4, 9), QTime(22, 0)), false},
        {3, QDateTime(QDate(2026, 4, 9), QTime(23, 0)), true},
        {0, yesterday2300.addYears(1), false},
        {7, yesterday2300.addYears(1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQUpdateCheckIsDue(c.rule, yesterday2300, c.now), c.due)
            << c.rule << " " << c.now.toString().toStdString();
    EXPECT_TRUE(TQUpdateRuleDescription(7).isEmpty());
    EXPECT_FALSE(TQUpdateRuleDescription(3).isEmpty());
}

class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        defaults.setStringForKey(server.address(), kTQUpdateServerAddress);
    }
    // The clock callback reads the fixture's now at the moment of the call, so a test can move
    // time after making the manager. The manager is also the context object of both connections,
    // which therefore end with it. Of an alert only the title is kept.
    std::unique_ptr<TQKavritUpdateManager> makeManager() {
        auto manager = std::make_unique<TQKavritUpdateManager>(TQKavritUpdateManagerOptions{
            .defaults = &defaults, .network = &network, .now = [this] { return now; }, .promptIsShowing = {}});
        QObject::connect(manager.get(), &TQKavritUpdateManager::updateFound, manager.get(),
                         [this](const TQKavritUpdateInfo& i) { shown.push_back(i); });
        QObject::connect(manager.get(), &TQKavritUpdateManager::alertWanted, manager.get(),
                         [this](const QString& t, const QString&) { alerts << t; });
        return manager;
    }

    QTemporaryDir root;
    UserDefaults defaults{root.filePath("defaults.ini")};
    QNetworkAccessManager network;
    LoopbackServer server;
    // A fixed time lets the stored check date be compared exactly and keeps the real date out of
    // the due rule.
    QDateTime now{QDate(2026, 3, 10), QTime(12, 0)};
    std::vector<TQKavritUpdateInfo> shown;
    QStringList alerts;
};

TEST_F(UpdateCheck, AFreshInstallContactsNoServer) {
    defaults.removeObjectForKey(kTQUpdateServerAddress);
    const auto manager = makeManager();
    for (const QUrl& place : manager->updatePlaces())
        EXPECT_TRUE(place.isLocalFile()) << place.toString().toStdString();
    // The address is stored after the manager was made, so updatePlaces has to read the defaults
    // again to see it, and then reject it.
    defaults.setStringForKey(QStringLiteral("http://updates.example.test"), kTQUpdateServerAddress);
    for (const QUrl& place : manager->updatePlaces())
        EXPECT_TRUE(place.isLocalFile()) << "plain http off the loopback host is refused";
}

TEST_F(UpdateCheck, TheVersionFileIsTriedBeforeTheLatestOne) {
    // This description parses but its mirror is empty, so it is incomplete and the search goes on
    // to the latest file. That accounts for the two requests expected below.
    server.reply("/kavritupdate/update_for_version_4.1.1.xml", {.body = description("4.2.0.42000", "<m/>")});
    server.reply("/kavritupdate/latest_update.xml", {.body = description("4.2.0.42000", kMirror)});
    const auto manager = makeManager();
    // With no stored date the last check counts as the epoch, which makes the first automatic
    // check due under rule 1. The second one comes zero seconds after the stored date and does not
    // start.
    EXPECT_EQ(manager->lastUpdateCheckDate(), QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    manager->setAutomaticCheckForUpdatesRule(1);
    manager->checkIfWeNeedToCheckForUpdates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->isChecking(); }));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].fullVersion, u"4.2.0.42000");
    EXPECT_EQ(server.requests().size(), 2);
    EXPECT_EQ(manager->lastUpdateCheckDate(), now);
    manager->checkIfWeNeedToCheckForUpdates();
    EXPECT_FALSE(manager->isChecking()) << "checked today";
}

// A redirect to another host (here the same server under another name) is not followed; one
// within the server is.
TEST_F(UpdateCheck, ARedirectIsFollowedOnlyWithinTheServer) {
    // Both names reach the same server, so only the comparison of hosts can stop this redirect.
    // The line ends with CR LF because it goes into the reply as a raw header line.
    const QByteArray elsewhere =
        "Location: " + server.url("/moved.xml").toString().replace("127.0.0.1", "localhost").toUtf8() + "\r\n";
    server.reply("/kavritupdate/latest_update.xml", {.status = 302, .headers = elsewhere});
    server.reply("/moved.xml", {.body = description("4.2.0.42000", kMirror)});
    const auto manager = makeManager();
    manager->checkForUpdates(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->isChecking(); }));
    EXPECT_TRUE(shown.empty()) << "another host";
    // An empty result could also come from a bad download; the request list proves that the target
    // was not even asked for.
    for (const auto& request : server.requests()) EXPECT_NE(request.path, "/moved.xml");

    server.reply("/kavritupdate/latest_update.xml",
                 {.status = 302, .headers = "Location: " + server.url("/moved.xml").toString().toUtf8() + "\r\n"});
    manager->checkForUpdates(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->isChecking(); }));
    ASSERT_EQ(shown.size(), 1u) << "the same server";
}

TEST_F(UpdateCheck, AManualCheckAlertsWhenUpToDateOrFailed) {
    const auto manager = makeManager();
    // No reply has been set up yet, so no place gives a description and the check fails. Leaving
    // the date unstored keeps the next automatic check due.
    manager->checkForUpdates(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->isChecking(); }));
    EXPECT_EQ(alerts, QStringList{"Check for Updates failed"});
    EXPECT_FALSE(defaults.hasStoredValueForKey(kTQLastCheckForUpdatesDateKey)) << "a failed check is not stored";

    server.reply("/kavritupdate/latest_update.xml", {.body = description("4.1.2.0", kMirror)});
    manager->checkForUpdates(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager->isChecking(); }));
    EXPECT_EQ(alerts.last(), u"Your version of Kavrit is up to date");
    EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace kavrit
